#pragma once

// "Set 'Ckecked by' flag": a checker's name and a date written into all
// chosen drawings with one statement.

#include "forms/FtemplateSelGo.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TCalendarGroup;

class TFMIVS12 : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit TFMIVS12(QWidget *owner = nullptr);

    QLineEdit *Edit1;
    QFrame *Panel8;
    TCalendarGroup *Calendar;
    QPlainTextEdit *Memo1;
    QLabel *Image1;

    void ToDoAfterNewSelction(QObject *Sender) override;
    void STARTClick() override;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void SetStartEnabled();
};
