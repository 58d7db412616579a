#pragma once

// "Add HD-Design (hot-dip galvanized) to components" and "Remove HD-Design
// (hot-dip galvanized) from components": the chosen drawings switched into
// or out of hot-dip design, their galvanizable parts re-priced, each
// drawing in one transaction (zapra::lists::SwitchHdDesign).

#include "common/diafeld.h"
#include "forms/FtemplateSelGo.h"

class QLabel;

class TFMIVS20 : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit TFMIVS20(QWidget *owner = nullptr);

    QLabel *StaticText1;
    /// The mode of this window: HdSwitchToHd (set by the menu command) when
    /// it was made.
    const bool AddMode;

    void ToDoAfterNewSelction(QObject *Sender) override;
    void STARTClick() override;

protected:
    void FormCreate() override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void FormActivate();
    bool MessageShown = false;
};
