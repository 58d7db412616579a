// The location plan dialog offscreen: loading the K fields, the movement
// pad by orientation and unit, the steel attachment, storing on "Fertig",
// cancelling, the six-digit notice.

#include "SheetsTestSupport.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KFields.h"
#include "sheets/SheetPrimitives.h"
#include "sheets/gui/Lageplan.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zapra;

// Opens the location plan dialog on the global KFields, works its controls and checks what is left
// in the fields afterwards. A test sets its fields before Open, because the dialog takes its
// contents from them. Weiter stores and accepts, while Escape rejects, though some controls write
// to global state as soon as they are used. KFields and sheets::PlanAngle outlive the dialog, so
// SetUp resets the drawing state first.
class LocationPlanTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::ResetDrawingState();
        // Blanked after the reset, so distances, movements and axis names start empty whatever the
        // reset puts there. A braced list in a range-for takes a single pointer type, so a field
        // of another type cannot join it.
        for (auto *f : {&KFields.K_OMASS_A_I, &KFields.K_OMASS_B_I, &KFields.K_OMASS_C_I, &KFields.K_OMASS_D_I,
                        &KFields.K_OMASS_X_I, &KFields.K_OMASS_Y_I, &KFields.K_OMASS_U_I, &KFields.K_OMASS_V_I})
            test::SetChars(*f, QString());
        for (auto *f : {&KFields.K_KOOR_MOV_N, &KFields.K_KOOR_MOV_E, &KFields.K_KOOR_MOV_S, &KFields.K_KOOR_MOV_W,
                        &KFields.K_ORT_1, &KFields.K_ORT_2, &KFields.K_ORT_3, &KFields.K_ORT_4})
            test::SetChars(*f, QString());
        m_messages = std::make_unique<TScopedMessagePresenter>(&m_presenter);
    }
    void TearDown() override { m_messages.reset(); }

    /// The dialog made, shown (activated) and left open.
    std::unique_ptr<TFLageplan> Open()
    {
        auto plan = std::make_unique<TFLageplan>();
        plan->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(plan.get()));
        return plan;
    }

    TScriptedMessagePresenter m_presenter;
    std::unique_ptr<TScopedMessagePresenter> m_messages;
};

TEST_F(LocationPlanTest, AnUnusedAxisOpensUncheckedAndStaysUnused)
{
    // The flag works the other way round from its name: true opens the axis unchecked and hides
    // its edit field. On storing, the checked axis 1 gives false.
    KFields.K_SHOW_KOOR_AX3 = true;
    test::SetChars(KFields.K_ORT_3, QStringLiteral("  C7"));
    auto plan = Open();
    EXPECT_FALSE(plan->KOOR3CHK->isChecked());
    EXPECT_FALSE(plan->KOOR3->isVisible());
    EXPECT_TRUE(plan->KOOR1CHK->isChecked());
    // The leading blanks of the stored text are dropped for editing.
    EXPECT_EQ(plan->KOOR3->text(), QStringLiteral("C7"));
    QTest::mouseClick(plan->Weiter, Qt::LeftButton);
    EXPECT_TRUE(KFields.K_SHOW_KOOR_AX3);
    EXPECT_FALSE(KFields.K_SHOW_KOOR_AX1);
    EXPECT_EQ(plan->result(), QDialog::Accepted);
}

TEST_F(LocationPlanTest, TheMovementPadFollowsTheOrientation)
{
    KFields.K_WEG_X = 20;
    KFields.K_WEG_Y = -10;
    auto plan = Open();
    // The sign picks the side and the box shows the amount. At 90 degrees X = 20 points east and Y
    // = -10 becomes 10 north; at 0 the same values read 20 north and 10 west.
    plan->SpinEdit2->setValue(90);
    EXPECT_EQ(plan->Edit12->text(), QStringLiteral("20")); // east
    EXPECT_EQ(plan->Edit11->text(), QStringLiteral("10")); // north
    EXPECT_TRUE(plan->Edit13->text().isEmpty());
    EXPECT_TRUE(plan->Edit14->text().isEmpty());

    // One step beyond the ends is 0 again.
    plan->SpinEdit2->setValue(360);
    plan->SpinEdit2->stepUp();
    EXPECT_EQ(plan->SpinEdit2->value(), 0);
    EXPECT_EQ(plan->Edit11->text(), QStringLiteral("20"));
    EXPECT_EQ(plan->Edit13->text(), QStringLiteral("10")); // west
}

TEST_F(LocationPlanTest, InchesOnThePadAreStoredBackAsMillimetres)
{
    KFields.K_EINH_KZ = true;
    test::SetChars(KFields.K_KOOR_MOV_N, QStringLiteral("25.4"));
    auto plan = Open();
    EXPECT_EQ(plan->Edit11->text(), QStringLiteral("1.00"));
    EXPECT_EQ(plan->UnitLabel->text(), QStringLiteral("[Units: inch]"));
    QTest::mouseClick(plan->Weiter, Qt::LeftButton);
    // 25.4 mm is shown as 1.00 inch and goes back as 1.00 × 25.4, written with two decimals, so
    // the stored text changes from "25.4" to "25.40".
    EXPECT_EQ(test::CharsText(KFields.K_KOOR_MOV_N), QStringLiteral("25.40"));
}

TEST_F(LocationPlanTest, TheSteelAttachmentOffsets)
{
    KFields.K_SHOW_STEEL_ATTA = true;
    KFields.K_ST_ATTA_POS1 = 30;
    KFields.K_ST_ATTA_POS2 = -20;
    auto plan = Open();
    EXPECT_TRUE(plan->ScrollBar1->isEnabled());
    EXPECT_EQ(plan->ScrollBar1->value(), 30);
    plan->LineSAcheck->click();
    EXPECT_FALSE(plan->ScrollBar1->isEnabled());
    QTest::mouseClick(plan->Weiter, Qt::LeftButton);
    EXPECT_FALSE(KFields.K_SHOW_STEEL_ATTA);
    // Unchecking the box in the open dialog makes Weiter store both positions as 0.
    EXPECT_EQ(KFields.K_ST_ATTA_POS1, 0);
    EXPECT_EQ(KFields.K_ST_ATTA_POS2, 0);

    // Opened with the box unchecked the positions stay.
    KFields.K_ST_ATTA_POS1 = 12;
    KFields.K_ST_ATTA_POS2 = 5;
    // K_SHOW_STEEL_ATTA is still false from the first round, so the box opens unchecked. Storing
    // in that state must not clear the positions; unchecking it by hand does.
    auto again = Open();
    QTest::mouseClick(again->Weiter, Qt::LeftButton);
    EXPECT_EQ(KFields.K_ST_ATTA_POS1, 12);
    EXPECT_EQ(KFields.K_ST_ATTA_POS2, 5);
}

TEST_F(LocationPlanTest, CancelStoresNothingButTheVerticalPipe)
{
    KFields.K_RICHTG_KZ = 1;
    KFields.K_ALPHA = 30;
    auto plan = Open();
    EXPECT_FALSE(plan->PipeStyle->isChecked());
    EXPECT_EQ(KFields.K_RICHTG_KZ, 1); // loading is no click
    EXPECT_DOUBLE_EQ(sheets::PlanAngle, 30.0);
    // The click writes K_RICHTG_KZ at once, from 1 to 2, so Escape comes too late to keep it out.
    plan->PipeStyle->click();
    plan->ScrollBar3->setValue(45);
    // Scrolling moves the global PlanAngle straight away, while K_ALPHA keeps its 30 because the
    // dialog is cancelled.
    EXPECT_DOUBLE_EQ(sheets::PlanAngle, 45.0);
    EXPECT_EQ(plan->ScrollBar3->toolTip(), QStringLiteral("45°"));
    QTest::keyClick(plan.get(), Qt::Key_Escape);
    EXPECT_EQ(plan->result(), QDialog::Rejected);
    EXPECT_EQ(KFields.K_RICHTG_KZ, 2);
    EXPECT_EQ(KFields.K_ALPHA, 30);
}

TEST_F(LocationPlanTest, DistancesWarnPastSixCharactersAndAreCutWhenStored)
{
    auto plan = Open();
    // Drops anything reported while opening, so the count below covers the typing alone.
    m_presenter.Clear();
    // Typed key by key, because the notice comes with each change past six characters; setting the
    // text in one go would be a single change.
    QTest::keyClicks(plan->Edit5, QStringLiteral("12345678"));
    // The seventh and the eighth character each bring the notice.
    ASSERT_EQ(m_presenter.Requests().size(), 2u);
    EXPECT_EQ(m_presenter.Requests()[0].text, QStringLiteral("Max. size : six digits"));
    plan->KOOR1->setText(QStringLiteral("ABCDE"));
    plan->Edit1->setText(QStringLiteral("1234567"));
    plan->Edit9->setText(QStringLiteral("N"));
    QTest::mouseClick(plan->Weiter, Qt::LeftButton);
    // The notice does not shorten the input: all eight characters are stored, filled up with
    // blanks to the 14 of this field.
    EXPECT_EQ(test::CharsText(KFields.K_OMASS_1), QStringLiteral("12345678      "));
    // This field is shorter, so "1234567" is cut to its first five characters.
    EXPECT_EQ(test::CharsText(KFields.K_OMASS_X), QStringLiteral("12345"));
    EXPECT_EQ(test::CharsText(KFields.K_ORT_1), QStringLiteral("ABCDE"));
    EXPECT_EQ(test::CharsText(KFields.K_BESCHRI_1), QStringLiteral("N "));
}

} // namespace
