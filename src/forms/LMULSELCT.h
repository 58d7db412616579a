#pragma once

// The multi-selection dialog of the parts-list printing and another list
// window: the user moves drawings to the right list; however the dialog is
// closed, the support keys of the right list are appended to
// MultiSelectionKeys, top to bottom.

#include "forms/FtemplateSelGrids.h"

#include <QStringList>

#include <memory>

class QStatusBar;

/// The keys chosen in TFMULSELECT. The window that uses the dialog creates
/// the list when it is created, clears it before showing the dialog and
/// reads it afterwards; no list: nothing is kept.
inline std::unique_ptr<QStringList> MultiSelectionKeys;

class TFMULSELECT : public T_TemplateFormSelGrids
{
    Q_OBJECT
public:
    explicit TFMULSELECT(QWidget *owner = nullptr);

    QFrame *Panel6;
    QPushButton *WEITER;
    QStatusBar *StatusBar1;

    void ToDoAfterNewSelction(QObject *Sender) override;

protected:
    void FormClose() override;
    void FormResize() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
};
