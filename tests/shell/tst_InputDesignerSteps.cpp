// The input half of the designer loop over fresh demo databases: a new
// support prepared, the form shown as step 1, its hanger mark handed to the
// drawing step, and the loop ending after the input while no drawing step
// is given.
#include "data/CatalogueFixture.h"
#include "data/store/KONBTL.h"
#include "input/InputFormTyping.h"
#include "input/gui/MIV100.h"
#include "input/gui/ufrmConfigOptions.h"
#include "shell/InputDesignerSteps.h"
#include "shell/MIVM.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class InputDesignerSteps : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        RegisterConfigurationFrames();
    }
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scopedBoxes{&boxes};
};

TEST_F(InputDesignerSteps, ANewSupportIsPreparedAndTheMarkGoesToTheDrawingStep)
{
    KFields.K_A_NR = 303;
    KFields.K_LFD_NR = 41;
    QString markAtDrawing;
    TInputDesignerSteps steps([&](TFormSizeAndStateRec &, bool &saved, const QString &mark) {
        markAtDrawing = mark;
        saved = false;
        return 0;
    });
    int shown = 0;
    steps.ShowModal = [&](TFMIV100 &form) {
        ++shown;
        // A new support: the static condition, no configuration of the last one.
        EXPECT_TRUE(form.rbStatic->isChecked());
        EXPECT_EQ(form.ABHG_GROUP_100, 100);
        EXPECT_FALSE(form.LStrCataloginUse->text().isEmpty());
        form.UPOS->setText(QStringLiteral("PS-7"));
        return ModalResultNext;
    };
    TFormSizeAndStateRec placement{0, 0, 1024, 700, Qt::WindowNoState};
    RunDesignerLoop(steps, placement);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(markAtDrawing, QStringLiteral("PS-7"));
    EXPECT_EQ(steps.Form(), nullptr) << "freed at the end";
}

// A drawing stored meanwhile elsewhere (the automation's server is another
// process on the same databases) took the number the input showed: the next
// input shows the number the counter holds now.
TEST_F(InputDesignerSteps, EveryInputShowsTheNumberTheCounterHoldsNow)
{
    int drawings = 0;
    TInputDesignerSteps steps([&](TFormSizeAndStateRec &, bool &saved, const QString &) {
        saved = false;
        return ++drawings == 1 ? 1244 : 0; // back to the input once, then out
    });
    QStringList shown;
    steps.ShowModal = [&](TFMIV100 &form) {
        form.UpdateGuiDataFromKfields(); // as at the form's activation
        shown << form.LFD_NR->text();
        if (shown.size() == 1)
            connection(zapra::data::DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = F_LFD_NR + 5"));
        return ModalResultNext;
    };
    TFormSizeAndStateRec placement{0, 0, 1024, 700, Qt::WindowNoState};
    RunDesignerLoop(steps, placement);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_GT(shown[0].toInt(), 0);
    EXPECT_EQ(shown[1].toInt(), shown[0].toInt() + 5);
}

TEST_F(InputDesignerSteps, WithoutADrawingStepTheLoopEndsAfterTheInput)
{
    TInputDesignerSteps steps;
    int shown = 0;
    steps.ShowModal = [&](TFMIV100 &) {
        ++shown;
        return ModalResultNext;
    };
    TFormSizeAndStateRec placement{0, 0, 1024, 700, Qt::WindowNoState};
    RunDesignerLoop(steps, placement);
    EXPECT_EQ(shown, 1);
    // Cancelled input ends the loop too, without a mark.
    TInputDesignerSteps cancelled;
    cancelled.ShowModal = [](TFMIV100 &) { return 2; };
    RunDesignerLoop(cancelled, placement);
    EXPECT_TRUE(cancelled.HangerMark().isEmpty());
}

TEST_F(InputDesignerSteps, FromTheMainWindowsDesignerThroughNextToTheDrawingStep)
{
    QTemporaryDir graphics;
    ASSERT_TRUE(graphics.isValid());
    for (const char *file : {"graphic.dat", "graphic.idx"}) {
        QFile f(graphics.filePath(QLatin1String(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TFMIVM window;
    window.ProgramFolder = graphics.path();
    window.FirstActivation();
    QString markAtDrawing;
    double firstSlot = 0;
    int parts = 0;
    int inputs = 0;
    window.DesignerSteps = [&] {
        auto steps = std::make_unique<TInputDesignerSteps>([&](TFormSizeAndStateRec &, bool &saved, const QString &mark) {
            markAtDrawing = mark;
            firstSlot = KFields.K_BTL_8[1];
            parts = PartList.Count;
            saved = false;
            return 0;
        });
        steps->ShowModal = [&](TFMIV100 &form) {
            ++inputs;
            form.show();
            EXPECT_TRUE(zapra::test::TypeStaticSupport101(form, QStringLiteral("MW-1")));
            QTest::mouseClick(form.Weiter, Qt::LeftButton);
            return form.result();
        };
        return std::unique_ptr<IDesignerSteps>(std::move(steps));
    };
    window.EnableMainFunctions(true);
    window.show();
    TFMIVM::TCommand *designer = window.Command(QStringLiteral("RUNMIV1"));
    ASSERT_NE(designer, nullptr);
    ASSERT_NE(designer->button, nullptr);
    ASSERT_TRUE(designer->button->isEnabled());
    QTest::mouseClick(designer->button, Qt::LeftButton);
    EXPECT_EQ(inputs, 1);
    EXPECT_EQ(markAtDrawing, QStringLiteral("MW-1"));
    EXPECT_NE(firstSlot, 0.0) << "the support was calculated before the drawing step";
    EXPECT_GT(parts, 0);
    EXPECT_EQ(KFields.K_A_NR, 101);
    EXPECT_FALSE(window.isHidden());
}

} // namespace
