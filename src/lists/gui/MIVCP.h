#pragma once

// "Copy / Move drawings": drawings of a source project copied into the
// current project under new numbers, or moved there keeping their numbers.

#include "forms/FtemplateSelGrids.h"

#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class TFMIVP_SELECT;

class TFMIVCP : public T_TemplateFormSelGrids
{
    Q_OBJECT
public:
    explicit TFMIVCP(QWidget *owner = nullptr);

    QFrame *Panel6;
    QPushButton *btnSelectSourceProject;
    QPushButton *btnCopy;
    QPushButton *btnMove;
    QPushButton *btnCancel;
    QFrame *Panel8;
    QLabel *lblSourceProject;
    QFrame *Panel7;
    QLabel *lblCurrentProject;

    qint64 GetProjectId() const override { return fSourcePrjId; }
    void FormCreate() override;
    void btnSelectSourceProjectClick();
    void btnCopyClick();
    void btnMoveClick();
    /// "%s (ID = %d)" of a project; empty when it cannot be read.
    static QString ProjectText(qint64 id);

    /// Shows the project selection dialog (tests answer it instead).
    std::function<int(TFMIVP_SELECT &)> RunProjectDialog;
    /// The copy's statements as a script text go to the clipboard.
    QString LastCopyScript() const { return fLastScript; }

protected:
    void SingelRechtsClick() override;
    void NachRechtsClick() override;
    void NachLinksClick() override;
    void SingleLinksClick() override;
    void ToDoAfterNewSelction(QObject *Sender) override;

private:
    void EnableButtons();
    void AfterRun();
    qint64 fSourcePrjId = 0;
    bool bMovePossible = true;
    QString fLastScript;
};
