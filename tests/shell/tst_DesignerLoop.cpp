// The designer's step loop with fake windows.
#include "data/store/KFields.h"
#include "shell/DesignerLoop.h"

#include <QList>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

/// Windows that answer from a script and record what they were shown.
class ScriptedDesignerSteps : public IDesignerSteps
{
public:
    explicit ScriptedDesignerSteps(QList<int> results, QList<bool> saves = {})
        : fResults(std::move(results)), fSaves(std::move(saves))
    {
    }
    void Prepare() override { ++prepared; }
    int RunInput(TFormSizeAndStateRec &placement) override
    {
        shown << 1;
        supportsAtInput << KFields.K_LFD_NR;
        placement.Width += 1;
        // takeFirst needs a non-empty list, so a script must hold one result for each window the
        // loop shows, the ending one included.
        return fResults.takeFirst();
    }
    int RunDrawing(TFormSizeAndStateRec &placement, bool &saved) override
    {
        shown << 2;
        placement.Width += 1;
        // Assigned on each call, so an earlier save cannot linger; once fSaves has run out, the
        // drawing counts as not saved.
        saved = !fSaves.isEmpty() && fSaves.takeFirst();
        return fResults.takeFirst();
    }
    void Free() override { ++freed; }

    int prepared = 0;
    int freed = 0;
    QList<int> shown;
    QList<int> supportsAtInput;

private:
    QList<int> fResults;
    QList<bool> fSaves;
};

} // namespace

TEST(DesignerLoop, ResultsMoveBetweenTheSteps)
{
    KFields.K_LFD_NR = 7;
    // Next, back to the input (same support), next, saved and new, next,
    // same step again, then closed.
    ScriptedDesignerSteps steps({1245, 1244, 1245, 1234, 1245, 1246, 0}, {false, true, false});
    TFormSizeAndStateRec placement;
    placement.Width = 800;
    RunDesignerLoop(steps, placement);
    // Seven results, seven windows: 1245 leads from 1 to 2, 1244 and 1234 lead back to 1, 1246
    // shows 2 again and 0 ends the loop.
    EXPECT_EQ(steps.shown, (QList<int>{1, 2, 1, 2, 1, 2, 2}));
    EXPECT_EQ(steps.supportsAtInput, (QList<int>{7, 7, 8})) << "1244 keeps the support, 1234 after a save raises it";
    // Each window adds 1 to the width it receives: 800 + 7 = 807.
    EXPECT_EQ(placement.Width, 807) << "each window gets the last one's placement";
    EXPECT_EQ(steps.prepared, 1);
    EXPECT_EQ(steps.freed, 1);
}

TEST(DesignerLoop, LeavingTheStepsRaisesAndFreesTheWindows)
{
    const struct
    {
        // The last result is the one that leaves the steps: 1244 in step 1 and 1243 in step 2 lead
        // below 1, 1245 in step 2 leads to 3.
        QList<int> results;
        const char *message;
    } cases[] = {
        {{1244}, "Step is less than min = 1"},
        {{1245, 1243}, "Step is less than min = 1"},
        {{1245, 1245}, "Step is greater than max = 2"},
    };
    for (const auto &c : cases) {
        ScriptedDesignerSteps steps(c.results);
        TFormSizeAndStateRec placement;
        try {
            RunDesignerLoop(steps, placement);
            ADD_FAILURE() << c.message;
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        // Checked after the catch, so the windows must be freed exactly once even when the loop
        // throws.
        EXPECT_EQ(steps.freed, 1) << c.message;
    }
    // 1234 without a save keeps the running number.
    KFields.K_LFD_NR = 3;
    // The drawing reports no save, so 1234 returns to the input with the number still 3; -1 then
    // ends the loop without an exception.
    ScriptedDesignerSteps steps({1245, 1234, -1}, {false});
    TFormSizeAndStateRec placement;
    RunDesignerLoop(steps, placement);
    EXPECT_EQ(KFields.K_LFD_NR, 3);
}
