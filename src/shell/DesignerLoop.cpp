/*
 * Runs the input and drawing windows in turn, with each window's result choosing the next step,
 * until a result outside 1234 to 1246 ends the loop.
 */
#include "shell/DesignerLoop.h"

#include "data/store/KFields.h"

#include <stdexcept>

void RunDesignerLoop(IDesignerSteps &steps, TFormSizeAndStateRec &placement)
{
    // A destructor does the freeing, so it also happens when Prepare() or a window throws.
    struct TFreeAlways
    {
        IDesignerSteps &steps;
        ~TFreeAlways() { steps.Free(); }
    } freeAlways{steps};

    steps.Prepare();
    int step = 1;
    int result = 0;
    do {
        if (step == 1) {
            result = steps.RunInput(placement);
        } else {
            bool saved = false;
            result = steps.RunDrawing(placement, saved);
            // Only the drawing step sets saved, so 1234 from the input window leaves the number
            // alone.
            if (result == 1234 && saved)
                KFields.K_LFD_NR += 1;
        }
        if (result == 1234) {
            step = 1;
        } else if (result >= 1235 && result <= 1244) {
            // 1244 goes back one step, from 2 to 1; 1243 would go back two, to 0, and throws. 1246
            // matches no branch, so the same step runs again.
            step -= 1245 - result;
            if (step < 1)
                throw std::runtime_error(QStringLiteral("Step is less than min = %1").arg(1).toStdString());
        } else if (result == 1245) {
            step += 1;
            if (step > 2)
                throw std::runtime_error(QStringLiteral("Step is greater than max = %1").arg(2).toStdString());
        }
    } while (result >= 1234 && result <= 1246);
}
