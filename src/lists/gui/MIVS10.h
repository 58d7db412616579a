#pragma once

// "Add additional feats" and "Delete of additional feats": the service
// items of preassembly, presetting and surface preparation added to or
// removed from the chosen drawings, each drawing with its flags in one
// transaction (zapra::lists::AddAdditionalFeats, RemoveAdditionalFeats).

#include "forms/FtemplateSelGo.h"

class QCheckBox;
class QLabel;

class TFMIVS10 : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    explicit TFMIVS10(QWidget *owner = nullptr);

    QLabel *ToDoLabel;
    QCheckBox *CBpreassembly;
    QCheckBox *CBpreset;
    QCheckBox *CBpainting;
    /// The mode of this window: AdditionalFeatsDelete (set by the menu
    /// command) when it was made.
    const bool DeleteMode;

    void ToDoAfterNewSelction(QObject *Sender) override;
    void STARTClick() override;

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void CBclick();
    void DeleteFeats();
    void BrecalcFeatsClick();
};
