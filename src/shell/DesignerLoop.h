#pragma once

// The designer: a loop between the support input (step 1) and the drawing
// window (step 2). The windows answer with results that move the loop:
// 1234 a new support (back to step 1), 1235..1244 that many steps back,
// 1245 the next step, 1246 the same step again; anything else ends it.

#include "common/gui/FormUtils.h"

#include <QString>

/// The two windows of the designer as the loop uses them; the input and
/// drawing modules provide the real ones.
class IDesignerSteps
{
public:
    virtual ~IDesignerSteps() = default;
    /// Makes both windows and prepares a new support.
    virtual void Prepare() = 0;
    /// Shows the input window at `placement` (updated to where it was left);
    /// its result.
    virtual int RunInput(TFormSizeAndStateRec &placement) = 0;
    /// Shows the drawing window at `placement`; its result, and in `saved`
    /// whether it stored the support.
    virtual int RunDrawing(TFormSizeAndStateRec &placement, bool &saved) = 0;
    /// Frees both windows (called in every case).
    virtual void Free() = 0;
};

/// Runs the loop from step 1; `placement` is the main window's on entry and
/// the last window's on return. A saved support followed by 1234 raises the
/// running number K_LFD_NR. A result that would leave steps 1 to 2 throws
/// std::runtime_error "Step is less than min = 1" or "Step is greater than
/// max = 2". The windows are freed in every case.
void RunDesignerLoop(IDesignerSteps &steps, TFormSizeAndStateRec &placement);
