#pragma once

// "Design for increased requirments -> Standard": chosen drawings for
// increased requirements turned into standard drawings, each in one
// transaction (zapra::lists::TransformToStandard); the run stops at a
// drawing that cannot be transformed and names it.

#include "forms/FtemplateSelGo.h"

class QCheckBox;
class QTimer;
class TFPROGRESS;

class TFMIVS71 : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit TFMIVS71(QWidget *owner = nullptr);

    QCheckBox *TN2S;
    QTimer *Timer1;

    void ToDoAfterNewSelction(QObject *Sender) override;
    void STARTClick() override;

protected:
    void FormCreate() override;

private:
    void CBclick();
    void Timer1Timer();
    TFPROGRESS *fProgress = nullptr;
};
