#pragma once

// The information dialogs a reader shows before it reads a file, and the
// implementation of the readers' dialog interface that opens them.

#include "import/ImportObject.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QFormLayout;

/// File name, file type and date, then the format's own controls.
class TImportInfoDialog : public QDialog
{
    Q_OBJECT
public:
    TImportInfoDialog(const QString &objectName, const QString &caption, QWidget *parent = nullptr);

    QLineEdit *Efilename;
    QLineEdit *Efiletype;
    QLineEdit *Ecreatedate;
    QPushButton *Bok;
    QPushButton *Bcancel;
    /// Widens the read-only boxes to their whole values (at most half the
    /// screen) once they are filled.
    void ShowValuesWhole();

protected:
    QLineEdit *addReadOnly(const char *name, const QString &label);
    QFormLayout *m_form;
};

class TFExclImpOpt : public TImportInfoDialog
{
    Q_OBJECT
public:
    explicit TFExclImpOpt(QWidget *parent = nullptr);
    QComboBox *CBsheetName;
    QCheckBox *CBfirstRow;
};

class TFAliasImpOpt : public TImportInfoDialog
{
    Q_OBJECT
public:
    explicit TFAliasImpOpt(QWidget *parent = nullptr);
    QLineEdit *Eversion;
};

class TFSigmaImpOpt : public TImportInfoDialog
{
    Q_OBJECT
public:
    explicit TFSigmaImpOpt(QWidget *parent = nullptr);
    QLineEdit *Eversion;
    QLineEdit *EsysName;
    QLineEdit *EcalcDate;
};

class TFBentleyImpOpt : public TImportInfoDialog
{
    Q_OBJECT
public:
    explicit TFBentleyImpOpt(QWidget *parent = nullptr);
    QLineEdit *Eversion;
};

class TFTxtImpInfo : public TImportInfoDialog
{
    Q_OBJECT
public:
    explicit TFTxtImpInfo(QWidget *parent = nullptr);
    QCheckBox *CBfirstRow;
};

class TFCaesarImpOpt : public TImportInfoDialog
{
    Q_OBJECT
public:
    explicit TFCaesarImpOpt(QWidget *parent = nullptr);
    QComboBox *CBjobname;
};

/// Opens the information dialog of a file modally, centred over the
/// active window.
class TQtImportDialogs : public IImportDialogs
{
public:
    bool ShowInformation(TImportInformation &information) override;
    /// Called with each dialog before it is shown (tests answer it).
    std::function<void(TImportInfoDialog &)> BeforeShow;
};
