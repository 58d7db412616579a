#include "shell/InputDesignerSteps.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "input/gui/MIV100.h"
#include "shell/MIVM.h"

#include <QLabel>
#include <QLineEdit>

TInputDesignerSteps::TInputDesignerSteps(TDrawingStep drawing) : fDrawing(std::move(drawing)) {}

TInputDesignerSteps::~TInputDesignerSteps() = default;

void TInputDesignerSteps::Prepare()
{
    fForm = std::make_unique<TFMIV100>();
    fForm->ABHG_GROUP_100 = 100;
    ClearSupportRecord();
    ClearPartList();
    ClearExtraItems();
    LoadUserDefaults();
    ClearPartBuffer();
    ClearConfigurationRecord();
    fForm->SetGuiDataFromKfields();
}

int TInputDesignerSteps::RunInput(TFormSizeAndStateRec &placement)
{
    if (!fForm)
        Prepare();
    fForm->SetSizeAndState(placement);
    fForm->SetDataSubTitle(ProjectName());
    // The user's defaults as they are now (the options dialog may have
    // changed them since the last input).
    bool unc = KFields.K_KATA_KZ;
    bool nuclear = KFields.K_KERNTECH;
    if (DM_ZAPRA_GLOBDAT != nullptr && DM_ZAPRA_GLOBDAT->FIRDAT.isActive()) {
        // The counter as the database holds it: a drawing stored meanwhile
        // elsewhere (the automation, another start) took its number.
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    }
    if (DM_ZAPRA_GLOBDAT != nullptr && !DM_ZAPRA_GLOBDAT->FIRDAT.isEmpty()) {
        DM_ZAPRA_GLOBDAT->FIRDAT.first();
        unc = DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_KATA_KZ")).asBoolean();
        nuclear = DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_KERNTECH")).asBoolean();
        KFields.K_LFD_NR = DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_LFD_NR")).asInteger();
    }
    fForm->LStrCataloginUse->setText(LoadResString(unc ? SCatalogUnc : SCatalogMetric));
    fForm->LStrNuclear->setText(LoadResString(nuclear ? SIncreasedRequirements : SStandardDesign));
    const int result = ShowModal ? ShowModal(*fForm) : fForm->exec();
    placement = GetFormSizeAndState(fForm.get());
    if (result == ModalResultNext)
        fHangerMark = fForm->UPOS->text();
    return result;
}

int TInputDesignerSteps::RunDrawing(TFormSizeAndStateRec &placement, bool &saved)
{
    saved = false;
    // Without a drawing step the loop ends after the input.
    return fDrawing ? fDrawing(placement, saved, fHangerMark) : 0;
}

void TInputDesignerSteps::Free()
{
    fForm.reset();
}
