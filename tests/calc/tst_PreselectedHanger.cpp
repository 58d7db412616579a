// The check of a preselected hanger and the offer of the preset position.

#include "CalcTestSupport.h"

#include "calc/uHangerSelect.h"
#include "calc/uPresetPosition.h"

using namespace zapra::test;

namespace {

// Drives the check of a preselected hanger and the offer of its preset position through the
// calculation's globals. The fixture loads a small catalogue, Prepare resets the globals, and
// Preselect writes one hanger with its load and movement. SelectConstantHangerRange then either
// fills KFields and Calc or leaves ReadStatus at 1 with a message number. Later tests set the
// globals by hand, call OpenPresetPositionDialog and count its offers through a hook. The last
// test carries the selection on into SelectSpringOrConstantHanger.
TStdPartRow PresetHangerRow(double key)
{
    TStdPartRow row{key};
    // The part number is the key's first six digits, 21012318 giving 210123. The cast matters:
    // QString::number on the double itself would produce 2.10123e+07.
    row.PartNr = QString::number(static_cast<qint64>(key)).left(6);
    return row;
}

/// Counts the offers of the preset-position window for a test's lifetime.
struct TDialogCounter
{
    int shown = 0;
    // Initialising this member installs the hook, so shown has to be declared before it. The
    // lambda holds this, which is why the destructor puts the previous hook back before the
    // counter goes away.
    TPresetPositionDialogHook previous = SetPresetPositionDialogHook([this] { ++shown; });
    ~TDialogCounter() { SetPresetPositionDialogHook(previous); }
};

} // namespace

class PreselectedHanger : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        setLoadGroups(QStringLiteral("LGH"), {{11, 6.5}, {12, 15.0}});
        setLoadGroups(QStringLiteral("LGK"), {{12, 12.0}});
        // The low-profile row carries two groups: a hanger numbered with 12 is expected back with
        // LowProfileGroup 12 and SizeCode1 13.
        setLoadGroups(QStringLiteral("LGI"), {{12, 10.0, 13, 2.0}});
        addStandardParts({PresetHangerRow(21012318), PresetHangerRow(11012315), PresetHangerRow(18012111)});
        Prepare();
    }

    // The loops call this again for each case so that values left by the previous one do not carry
    // over. The reset has to come first, or it would wipe the fields set after it.
    void Prepare()
    {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHAESBH"));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("B"));
        KFields.K_VGB_KZ = true;
        KFields.K_FDIFF = 15;
    }

    // Call this after Prepare, which would otherwise discard the inputs. partNo repeats the first
    // six digits of key: in 210123 the 012 is the group and the last 3 the travel range.
    void Preselect(const char *partNo, std::int32_t key, double load, double movement)
    {
        CalcInputs.PreselectedHangerPartNo = QString::fromLatin1(partNo);
        CalcInputs.PreselectedHangerKey = key;
        KFields.K_LAST = load;
        Calc.DesignLoad = load;
        KFields.K_WEG_EFF = movement;
    }
};

TEST_F(PreselectedHanger, ASpringIsAcceptedWhateverItsDeviation)
{
    // Group 12 (15 kN), range 3 (200 mm, c = 50): 10 kN hot, -40 mm gives
    // 8 kN cold, 20 % (above the 15 % allowed, only reported).
    Preselect("210123", 21012318, 10.0, -40.0);
    SelectConstantHangerRange();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Calc.SelectedHangerKey, 21012318.0);
    // The deviation is taken against the hot load: (10 - 8) / 10 is 20 %, whereas the cold load as
    // base would give 25 %.
    EXPECT_EQ(KFields.K_FDIFF_EFF, 20);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_KALT_RES, 8.0);
    EXPECT_EQ(KFields.K_LR_VGB, 33); // 100 - 10000 x 100 / 15000
    EXPECT_EQ(KFields.K_WR_VGB, 0);
    // 200 x 8000 x 1.5 / 15000 - 100 = 60; bottom 200 x 10000 x 1.5 / 15000 - 100 = 100.
    EXPECT_EQ(KFields.K_BLOCKIER, 60);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 100);
    // 60 is the cold position itself, not the travel left beyond it, which would be 200 - 60 =
    // 140.
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 60);
    EXPECT_EQ(KFields.K_ARBWEG, 200);
    // The rate follows from the group load and the range, 15000 / (200 x 1.5) = 50 N/mm, and turns
    // 40 mm of movement into 2 kN.
    EXPECT_DOUBLE_EQ(KFields.K_FDR_RATE, 50.0);
    EXPECT_EQ(Calc.SizeCode1, 12);
}

TEST_F(PreselectedHanger, AConstantIsTestedAgainstTheMovementItself)
{
    // Group 12 (12 kN), range 3 (300 mm): 9 kN uses 300 x (1.5 - 0.75) = 225 mm.
    Preselect("110123", 11012315, 9.0, 200.0);
    // Adding 100 mm to the movement of 200 would exceed the 225 mm available and end in a refusal,
    // so acceptance shows that the reserve is left out.
    KFields.K_WR_KH_MM = 100; // reserves do not apply to a preselected hanger
    KFields.K_LR_KH = 30;
    SelectConstantHangerRange();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Calc.SelectedHangerKey, 11012315.0);
    EXPECT_EQ(KFields.K_ARBWEG, 225);
    EXPECT_EQ(KFields.K_ARBWEG_EFF, 225);
    EXPECT_EQ(Calc.TravelRange, 3);
    EXPECT_DOUBLE_EQ(Calc.PresetNominalTravel, 300.0);
    // Half of the group's 12 kN.
    EXPECT_DOUBLE_EQ(Calc.PresetMidLoad, 6.0);
}

TEST_F(PreselectedHanger, ALowProfileConstant)
{
    Preselect("180121", 18012111, 6.0, 10.0);
    KFields.K_CONSTANT_DESIGN_KZ = true;
    SelectConstantHangerRange();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Calc.SelectedHangerKey, 18012111.0);
    // This travel does not shrink with the load; the formula for the 110123 hanger would give 75 x
    // (1.5 - 0.6) = 67.5 mm here.
    EXPECT_EQ(KFields.K_ARBWEG, 75);
    EXPECT_EQ(KFields.K_BLOCKIER, 42); // (75 + 10) / 2
    EXPECT_EQ(Calc.SizeCode1, 13);
    EXPECT_EQ(Calc.LowProfileGroup, 12);
    EXPECT_FALSE(KFields.K_PTFE_KZ);
}

TEST_F(PreselectedHanger, RefusalsOfThePreselection)
{
    struct Case
    {
        const char *what;
        const char *partNo;
        std::int32_t key;
        double load, movement;
        bool lowProfile;
        int message;
    };
    // Limits behind the rows: the 15 kN spring starts at 5 kN, and -120 mm takes 10 kN hot down to
    // 4 kN cold. The 12 kN constant starts at 4.8 kN and has 225 mm at 9 kN, so 230 mm fails. The
    // low-profile hanger has 75 mm, so 80 mm fails.
    const Case cases[] = {
        {"spring group not in the table", "210143", 21014318, 10.0, 0.0, false, 2714},
        {"spring load below a third of the group", "210123", 21012318, 4.0, 0.0, false, 2814},
        {"spring load above the group", "210123", 21012318, 16.0, 0.0, false, 2814},
        {"cold load below the group", "210123", 21012318, 10.0, -120.0, false, 2814},
        {"spring without load", "210123", 21012318, 0.0, 0.0, false, 2814},
        {"constant load below 40 %", "110123", 11012315, 4.0, 10.0, false, 2815},
        {"constant load above the group", "110123", 11012315, 13.0, 10.0, false, 2815},
        {"constant travel too short", "110123", 11012315, 9.0, 230.0, false, 2816},
        {"constant travel digit without a range", "110128", 11012815, 9.0, 10.0, false, 2714},
        {"constant travel digit 1", "110121", 11012115, 9.0, 10.0, false, 2714},
        {"constant group not in the table", "110133", 11013315, 9.0, 10.0, false, 2714},
        {"low-profile load below its minimum", "180121", 18012111, 1.0, 10.0, true, 2815},
        {"low-profile travel too short", "180121", 18012111, 6.0, 80.0, true, 2816},
        {"low-profile travel digit without a range", "180124", 18012411, 6.0, 10.0, true, 2714},
    };
    for (const Case &c : cases) {
        Prepare();
        KFields.K_CONSTANT_DESIGN_KZ = c.lowProfile;
        Preselect(c.partNo, c.key, c.load, c.movement);
        SelectConstantHangerRange();
        EXPECT_EQ(ReadStatus, 1) << c.what;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.what;
    }
}

TEST_F(PreselectedHanger, ThePresetPositionIsOfferedOnlyWhereItApplies)
{
    struct Case
    {
        const char *what;
        double counter;
        bool shownBefore, option;
        int preset;
        double key;
        bool interactive;
        int shown;
    };
    // The first row meets every condition and each later row changes exactly one of them, so a
    // count of zero points to that condition alone.
    const Case cases[] = {
        {"all conditions hold", 1, false, true, 120, 11012315, true, 1},
        {"first pass of the calculation", 0, false, true, 120, 11012315, true, 0},
        {"offered before", 1, true, true, 120, 11012315, true, 0},
        {"no special preset position wanted", 1, false, false, 120, 11012315, true, 0},
        {"no preset position", 1, false, true, 0, 11012315, true, 0},
        {"a spring hanger", 1, false, true, 120, 21012318, true, 0},
        {"a batch run", 1, false, true, 120, 11012315, false, 0},
    };
    for (const Case &c : cases) {
        TDialogCounter dialog;
        Prepare();
        Calc.OffsetCounterH = c.counter;
        Calc.PresetDialogShown = c.shownBefore;
        KFields.K_BLOCK_VOR = c.option;
        KFields.K_BLOCKIER = static_cast<std::int16_t>(c.preset);
        Calc.SelectedHangerKey = c.key;
        InteractiveMessages = c.interactive;
        OpenPresetPositionDialog();
        EXPECT_EQ(dialog.shown, c.shown) << c.what;
        // Offering the window must leave the position alone; the hook only counts and stores
        // nothing.
        EXPECT_EQ(KFields.K_BLOCKIER, c.preset) << c.what;
    }
}

TEST_F(PreselectedHanger, TheWorkingRangeOfThePresetPosition)
{
    struct Case
    {
        double load, mid;
        int low, high;
    };
    // Nominal travel 300, usable 270.
    const Case cases[] = {{4.0, 5.0, 30, 300}, {5.0, 5.0, 0, 270}, {6.0, 5.0, 0, 270}};
    // Below the mid load the 270 mm sit at the upper end, from 300 - 270 = 30 to 300. From the mid
    // load upwards they start at 0, and the 5.0 row pins the equal case to that side.
    for (const Case &c : cases) {
        TDialogCounter dialog;
        Prepare();
        Calc.OffsetCounterH = 1;
        KFields.K_BLOCK_VOR = true;
        KFields.K_BLOCKIER = 135;
        Calc.SelectedHangerKey = 11012315;
        Calc.PresetLoad = c.load;
        Calc.PresetMidLoad = c.mid;
        Calc.PresetNominalTravel = 300;
        Calc.PresetEffectiveTravel = 270;
        OpenPresetPositionDialog();
        EXPECT_EQ(dialog.shown, 1);
        EXPECT_EQ(Calc.PresetRangeMin, c.low) << c.load;
        EXPECT_EQ(Calc.PresetRangeMax, c.high) << c.load;
        EXPECT_EQ(Calc.DisplayNumber, QStringLiteral("110123"));
        EXPECT_TRUE(Calc.PresetDialogShown);
    }
    // The display number of a hanger the catalogue lacks.
    TDialogCounter dialog;
    // The last pass of the loop left this flag true, which would suppress the offer. The other
    // conditions still hold from that pass.
    Calc.PresetDialogShown = false;
    Calc.SelectedHangerKey = 11099915;
    OpenPresetPositionDialog();
    EXPECT_EQ(Calc.DisplayNumber, QStringLiteral("000000"));
    // A missing part number falls back to zeros and must not surface as a read error.
    EXPECT_EQ(ReadStatus, 0);
}

// A hanger of a group below 9 (a catalogue that has such groups) keeps its
// own group for the parts that connect it; nothing raises it to group 9.
TEST_F(PreselectedHanger, AHangerBelowGroupNineKeepsItsOwnGroup)
{
    setLoadGroups(QStringLiteral("LGH"), {{8, 1.6}, {9, 2.5}, {11, 6.5}, {12, 15.0}});
    addStandardParts({PresetHangerRow(21008318)});
    Prepare();
    Preselect("210083", 21008318, 1.0, 0.0);
    SelectConstantHangerRange();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    // This step works on the globals the range selection filled, so that status is checked first.
    // Group 9 is in the table too, so a raise would show as 9 in the size codes.
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Calc.SizeCode1, 8);
    EXPECT_EQ(Calc.SizeCode2, 8);
}
