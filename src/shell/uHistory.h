#pragma once

// The change history window: the program's change log, read only.

#include <QDialog>

class QPushButton;
class QTextEdit;

class TFHistory : public QDialog
{
    Q_OBJECT
public:
    explicit TFHistory(QWidget *owner = nullptr);

    QTextEdit *RichEdit1;
    QPushButton *btnOk;

    /// The change log shipped inside the program.
    static QString ChangeLogText();

protected:
    void FormCreate();
};

/// Shows the history modally and frees it.
void ShowHistory(QWidget *owner);
