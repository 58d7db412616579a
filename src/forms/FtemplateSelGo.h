#pragma once

// A drawing selection window with a start button: "GO" is enabled only
// while drawings are selected; the derived form's start action does the
// work, the work panel and the status bar show its progress.

#include "forms/FtemplateSelGrids.h"

class QStatusBar;
class QToolButton;

class T_FtemplateSelGo : public T_TemplateFormSelGrids
{
    Q_OBJECT
public:
    explicit T_FtemplateSelGo(QWidget *owner = nullptr);

    QStatusBar *StatusBar1;
    QFrame *Panel6;
    QFrame *PanelToolBar;
    QToolButton *BitBtn1;
    QToolButton *START;

    /// Then "GO" is enabled exactly when the right list is not empty.
    void ToDoAfterNewSelction(QObject *Sender) override;

protected:
    void FormResize() override;
    void SingelRechtsClick() override;
    void NachRechtsClick() override;
    void NachLinksClick() override;
    void SingleLinksClick() override;
    /// The derived form's start action.
    virtual void STARTClick() {}
    void BitBtn1Click() { close(); }
    /// Adds a button to the tool bar (after the ones there).
    QToolButton *AddToolButton(const char *name, const QString &caption, const QString &hint);
};
