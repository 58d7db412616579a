#pragma once

// The small edit dialogs of the drawing windows:
// - TFKDN_REVIS: the revision of the customer drawing number, asked when a
//   stored drawing is saved; KDM_REV_STR in and out; it closes only with
//   "Ok" (Escape is refused).
// - TFUPOSEDIT: the hanger mark K_POS_NR, trimmed and padded or cut to 32.
// - TFPRJDATAMOD and TFPRJDATAMOD_: a one-field text editor of the
//   project-data popup; made with its caption and the text it edits, which
//   gets the edited text back when the dialog closes ("ok" or Escape).

#include "common/gui/TemplateFormMultiLang.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class TFKDN_REVIS : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFKDN_REVIS(QWidget *owner = nullptr);

    QLabel *Label1;
    QLineEdit *KDN_REV;
    QPushButton *Bok;
    /// The revision handed in and, after closing, out.
    QString KDM_REV_STR;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

/// The hanger mark K_POS_NR of the support in work as the hanger-mark
/// dialog shows it: without the blanks and NULs around it.
QString SupportHangerMark();

class TFUPOSEDIT : public TTemplateFormMultiLang
{
    Q_OBJECT
public:
    explicit TFUPOSEDIT(QWidget *owner = nullptr);

    QLineEdit *UPOS;
    QPushButton *Button1;

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};

class TFPRJDATAMOD : public QDialog
{
    Q_OBJECT
public:
    /// The dialog to use: its caption and the text it edits.
    TFPRJDATAMOD(QWidget *owner, const QString &NewCaption, QString *pEditText);
    /// Refused: "This call isn't allowed, use Create with additional
    /// Parameter!".
    explicit TFPRJDATAMOD(QWidget *owner = nullptr);

    QLineEdit *Edit1;
    QPushButton *Button1;

    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Build();

    QString *fpEditText = nullptr;
    QString fEditText;
};

/// The same dialog under its second name.
class TFPRJDATAMOD_ : public TFPRJDATAMOD
{
    Q_OBJECT
public:
    using TFPRJDATAMOD::TFPRJDATAMOD;
};
