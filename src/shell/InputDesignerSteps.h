#pragma once

// The input half of the designer loop: step 1 is the support input form,
// made once per run of the loop with a new support prepared as the main
// window's designer command does (support record, parts lists and buffer
// cleared, the user's defaults loaded, the form filled from them). Step 2,
// the drawing window, is handed in by whoever builds the loop; without one
// the loop ends after the input. The hanger mark of the last accepted input
// (UPOS) is kept for the drawing step.

#include "shell/DesignerLoop.h"

#include <QString>

#include <functional>
#include <memory>

class TFMIV100;

class TInputDesignerSteps : public IDesignerSteps
{
public:
    /// The drawing step: placement, saved flag and the hanger mark; its result.
    using TDrawingStep = std::function<int(TFormSizeAndStateRec &placement, bool &saved, const QString &hangerMark)>;

    explicit TInputDesignerSteps(TDrawingStep drawing = {});
    ~TInputDesignerSteps() override;

    void Prepare() override;
    int RunInput(TFormSizeAndStateRec &placement) override;
    int RunDrawing(TFormSizeAndStateRec &placement, bool &saved) override;
    void Free() override;

    TFMIV100 *Form() const { return fForm.get(); }
    QString HangerMark() const { return fHangerMark; }
    /// Shows the form modally (its result); tests answer in its place.
    std::function<int(TFMIV100 &form)> ShowModal;

private:
    TDrawingStep fDrawing;
    std::unique_ptr<TFMIV100> fForm;
    QString fHangerMark;
};
