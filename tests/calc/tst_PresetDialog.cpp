// The preset-position window, driven offscreen through its named controls.

#include "CalcTestSupport.h"

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "calc/gui/KH_INP_MSG.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace zapra::test;

namespace {

// Runs the preset-position window against globals that SetUp fills with a position, its reserves,
// the allowed range and a display number. Showing the window reads them into its controls, leaving
// the entry checks the typed value, and only Save writes it back to K_BLOCKIER. Beeps are counted
// through a replaced handler, so a rejected value can be told from an accepted one without sound.
// The globals have to be set before the window is shown.
class PresetDialog : public CalcTest
{
protected:
    void SetUp() override
    {
        CalcTest::SetUp();
        previousBeep = SetBeepHandler([this] { ++beeps; });
        KFields.K_BLOCKIER = 150;
        KFields.K_RES_ACTUAL_S_TOP = 20;
        KFields.K_RES_ACTUAL_S_BUT = 30;
        Calc.PresetRangeMin = 30;
        Calc.PresetRangeMax = 300;
        Calc.DisplayNumber = QStringLiteral("110123");
    }
    void TearDown() override
    {
        // The handler captures this fixture, so it must be gone before the fixture is destroyed.
        SetBeepHandler(previousBeep);
        CalcTest::TearDown();
    }

    /// Types a position and leaves the entry as the user does.
    static void Enter(TFKH_INP_MSG &dialog, double value)
    {
        dialog.FloatEdit1->SetValue(value);
        dialog.FloatEdit1Exit();
    }

    int beeps = 0;
    TBeepHandler previousBeep;
};

} // namespace

TEST_F(PresetDialog, ShowsTheHangerTheOptimizedPositionAndItsRange)
{
    TFKH_INP_MSG dialog;
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ZAPRA"));
    EXPECT_EQ(dialog.StaticText1->text(), QStringLiteral("Selected constant hanger type 110123"));
    EXPECT_EQ(dialog.StaticText2->text(), QStringLiteral("Optimierte Blockierposition = 150 mm"));
    // The lower limit is padded to three characters, hence the two spaces before 30.
    EXPECT_EQ(dialog.StaticText3->text(), QStringLiteral("Arbeitsbereich von  30 bis 300 mm"));
    EXPECT_EQ(dialog.StaticText4->text(), QStringLiteral("Change preset position to:"));
    EXPECT_EQ(dialog.Label1->text(), QStringLiteral("mm"));
    EXPECT_EQ(dialog.FloatEdit1->text(), QStringLiteral("150"));
    EXPECT_EQ(dialog.Abbruch->text(), QStringLiteral("Abort"));
    EXPECT_EQ(dialog.SPEICHERN->text(), QStringLiteral("Save"));
    for (const char *name : {"Panel1", "Label1", "FloatEdit1", "StaticText1", "StaticText2", "StaticText3",
                             "StaticText4", "ToolBar1", "ToolButton2", "Abbruch", "ToolButton1", "SPEICHERN",
                             "StatusBar1"})
        EXPECT_NE(dialog.findChild<QWidget *>(QString::fromLatin1(name)), nullptr) << name;

    // A second activation shows each value once.
    dialog.hide();
    // Showing again fills the texts a second time, so they must be replaced and not appended to.
    dialog.show();
    EXPECT_EQ(dialog.StaticText1->text(), QStringLiteral("Selected constant hanger type 110123"));
    EXPECT_EQ(dialog.StaticText2->text(), QStringLiteral("Optimierte Blockierposition = 150 mm"));
}

TEST_F(PresetDialog, APositionOutsideTheRangeBeepsAndRestores)
{
    TFKH_INP_MSG dialog;
    dialog.show();
    Enter(dialog, 400);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(dialog.FloatEdit1->text(), QStringLiteral("150"));
    // 29 lies just under the lower limit of 30, while 300 below is the upper limit itself and is
    // accepted without a beep.
    Enter(dialog, 29);
    EXPECT_EQ(beeps, 2);
    Enter(dialog, 300);
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(KFields.K_BLOCKIER, 150) << "nothing is stored before Save";

    // Save checks the range too.
    dialog.FloatEdit1->SetValue(400);
    // The value was set without leaving the entry, so this beep can only come from the check in
    // Save.
    QTest::mouseClick(dialog.SPEICHERN, Qt::LeftButton);
    EXPECT_EQ(beeps, 3);
    EXPECT_EQ(KFields.K_BLOCKIER, 150);
    EXPECT_EQ(dialog.Abbruch->text(), QStringLiteral("Abort"));
}

TEST_F(PresetDialog, SaveStoresThePositionAndClearsTheReserves)
{
    TFKH_INP_MSG dialog;
    dialog.show();
    Enter(dialog, 200);
    EXPECT_EQ(dialog.FloatEdit1->text(), QStringLiteral("200"));
    QTest::mouseClick(dialog.SPEICHERN, Qt::LeftButton);
    EXPECT_EQ(KFields.K_BLOCKIER, 200);
    // The reserves were worked out for the old position of 150 and no longer fit 200, so Save sets
    // both to zero.
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 0);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 0);
    // The same button that aborts before a save closes the window after it; the changed caption
    // marks that the value was stored.
    EXPECT_EQ(dialog.Abbruch->text(), QStringLiteral("Fertig"));
    EXPECT_TRUE(dialog.isVisible()) << "the window stays open after Save";
    QTest::mouseClick(dialog.Abbruch, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(PresetDialog, InchesAreStoredAsWholeMillimetres)
{
    KFields.K_EINH_KZ = true;
    // Both entries, 25 and 13 mm, would fall below the fixture's lower limit of 30.
    Calc.PresetRangeMin = 0;
    struct Case
    {
        double inches;
        int stored;
        const char *shown;
    };
    // 1.0 inch is 25.4 mm, stored as 25 and shown as 25 / 25.4 = 0.984. 0.5 inch is 12.7 mm, which
    // becomes 13 and so proves rounding, not truncation.
    const Case cases[] = {{1.0, 25, "0.984"}, {0.5, 13, "0.512"}};
    for (const Case &c : cases) {
        TFKH_INP_MSG dialog;
        dialog.show();
        EXPECT_EQ(dialog.Label1->text(), QStringLiteral("inch"));
        EXPECT_EQ(dialog.StaticText3->text(), QStringLiteral("Arbeitsbereich von 0.000 bis 11.811 inch"));
        Enter(dialog, c.inches);
        // The entry already shows the rounded value on exit, before Save stores it.
        EXPECT_EQ(dialog.FloatEdit1->text(), QString::fromLatin1(c.shown));
        QTest::mouseClick(dialog.SPEICHERN, Qt::LeftButton);
        EXPECT_EQ(KFields.K_BLOCKIER, c.stored) << c.inches;
        // Puts the starting position back so that the next case does not open with the one just
        // saved.
        KFields.K_BLOCKIER = 150;
    }
}
