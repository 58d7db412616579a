#include "shell/InputDesignerSteps.h"

#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "input/gui/MIV100.h"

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
    ClearPartBuffer();
    LoadUserDefaults();
    fForm->SetGuiDataFromKfields();
    fForm->LStrCataloginUse->setText(KFields.K_KATA_KZ ? QStringLiteral("Catalog: UNC") : QStringLiteral("Catalog: Metric"));
    fForm->LStrNuclear->setText(KFields.K_KERNTECH ? QStringLiteral("Design for increased requirments")
                                                   : QStringLiteral("Standard design"));
}

int TInputDesignerSteps::RunInput(TFormSizeAndStateRec &placement)
{
    if (!fForm)
        Prepare();
    fForm->SetSizeAndState(placement);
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
