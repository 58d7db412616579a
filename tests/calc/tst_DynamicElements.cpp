// Shock absorbers, struts, energy absorbers, the strut angle check, the
// angulation extension, the sway brace and the angled load check, each over
// the few catalogue rows a test puts in place (values worked out by hand in
// the comments).

#include "CalcTestSupport.h"

#include "calc/uCalcMessages.h"
#include "calc/uChainState.h"
#include "calc/uDynamicElements.h"

#include <cmath>

using namespace zapra::test;

namespace {

/// One row of the dynamic-part table.
struct TDynRow
{
    double Key;
    int E = 0;
    int EMin = 0;
    int EMax = 0;
    int Stroke = 0;
    int Lambda = 0;
    double ParaA = 0.0;
    double ParaB = 0.0;
    int MMin = 0;
    int MMax = 0;
    int Verst = 0;
};

class DynamicElements : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        SetConfigurationName(QStringLiteral("DXHYSSXH"));
        InteractiveMessages = true;
    }

    void addDynRows(std::initializer_list<TDynRow> rows)
    {
        for (const TDynRow &r : rows)
            catalogue().exec(QStringLiteral("INSERT INTO PGDYNA (DYN_NRN, DYN_L_NR, DYN_E, DYN_GEW, DYN_E_MIN, DYN_E_MAX, "
                                            "DYN_HUB, DYN_LAMBDA, DYN_PARA_A, DYN_PARA_B, DYN_M_MIN, DYN_M_MAX, DYN_VERST) "
                                            "VALUES (?, '300000', ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {r.Key, r.E, r.EMin, r.EMax, r.Stroke, r.Lambda, r.ParaA, r.ParaB, r.MMin, r.MMax, r.Verst});
        zapra::data::ReleaseCatalogueTables();
    }

    /// A selection list [100 11 11 00, placeholder, 36 15 02 10 x count].
    void placeholderList(std::int16_t clampCount = 1)
    {
        Calc.SelectionList[1] = TSelectionEntry{35001100, 1};
        Calc.SelectionList[2] = TSelectionEntry{DynamicElementPlaceholder, 0};
        Calc.SelectionList[3] = TSelectionEntry{36150210, clampCount};
        Calc.SelectionCount = 3;
        Calc.RodBlockStart = 3;
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

// ---------------------------------------------------------------------------
// Shock absorbers

TEST_F(DynamicElements, ShockAbsorberTravelLimitsAnswerTheSizeToTry)
{
    // Needed travel 2 R + W against 100 (size < 2), 200 (2, 3), 300 (> 3).
    struct Case
    {
        int size;
        double travel; // W, with R = 0
        int status;
    };
    const Case cases[] = {{1, 101, 2}, {2, 201, 3}, {3, 201, 4}, {4, 301, 1}, {0, 101, 2}};
    for (const Case &c : cases) {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("DXHYSSXH"));
        Calc.TallyCode = static_cast<std::int16_t>(c.size);
        KFields.K_WEG_EFF = c.travel;
        SelectShockAbsorber();
        EXPECT_EQ(ReadStatus, c.status) << c.size;
        EXPECT_EQ(CalcMessage.NR, 2741) << c.size;
    }

    // 2 R + W = 2 x 10 + 81 = 101 on size 1 fails; on size 4 an absorber of
    // stroke 150, length 400..600 is taken for L 500.
    addDynRows({{30004201, 0, 400, 600, 150}});
    ResetCalcGlobals();
    SetConfigurationName(QStringLiteral("DXHYSSXH"));
    KFields.K_WR_SB = 10;
    KFields.K_WEG_EFF = 81;
    Calc.TallyCode = 1;
    SelectShockAbsorber();
    EXPECT_EQ(ReadStatus, 2);
    Calc.TallyCode = 4;
    ClearTxtFmt(CalcMessage);
    ReadStatus = 0;
    Calc.RodLength = 500;
    placeholderList();
    SelectShockAbsorber();
    ASSERT_EQ(ReadStatus, 0) << lastMessage().toStdString();
    EXPECT_EQ(Calc.SelectionList[2].Key, 30004201);
    EXPECT_EQ(Calc.SelectedHangerKey, 30004201);
    // K_BLOCKIER = L - E_MIN = 100; top reserve H - (100 + X) = 50.
    EXPECT_EQ(KFields.K_BLOCKIER, 100);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 500);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 50);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 100);
    EXPECT_EQ(KFields.K_ARBWEG, 150);
}

TEST_F(DynamicElements, NoShockAbsorberFitsShowsTheLengthsMetPlusTheChain)
{
    // Size 2, class 2 (W < 101), R 10, X 20, Y 10.
    //   30002201 alone, H 100, 300..450: lowest A = 300 + 10 + 10 = 320,
    //     highest A = 450 - 10 - 20 = 420; L 700 too long.
    //   30002202 with extension, H 100: highest B = 800 + 50 - 10 - 20 = 820
    //     (Pmax 840 < 900).
    //   30002204 with extension, H 60: stroke 60 < X + Y + 2R = 50? no: taken
    //     unless its range misses: Pmin = 200 - 30 + 10 = 180, lowest B =
    //     200 + 10 - 30 + 10 = 190; Pmax = 250 + 30 - 10 = 270 < 900.
    //   30002301 (class 3) ends the search? no: size digits 4-5 still 02,
    //     but 30003201 (size 3) ends it.
    addDynRows({{30002201, 0, 300, 450, 100}, {30002202, 0, 600, 800, 100}, {30002204, 0, 200, 250, 60},
                {30003201, 0, 300, 450, 100}});
    KFields.K_WR_SB = 10;
    KFields.K_WEG_X_N = 20;
    KFields.K_WEG_Y_N = 10;
    KFields.K_WEG_EFF = 30;
    Calc.TallyCode = 2;
    Calc.RodLength = 900;
    Calc.ChainTotal = 250;
    placeholderList();
    SelectShockAbsorber();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Shock absorber selection requires different headroom dimension.\r\n"
                                            "Min.  440 mm or max. 1070 mm required!"));
    EXPECT_EQ(Calc.ShockLowestA, 320);
    EXPECT_EQ(Calc.ShockLowestB, 190);
    EXPECT_EQ(Calc.ShockHighestA, 420);
    EXPECT_EQ(Calc.ShockHighestB, 820);
    EXPECT_EQ(Calc.SelectionList[2].Key, DynamicElementPlaceholder);
}

TEST_F(DynamicElements, ShockAbsorberWithExtensionIsInsertedAndTheTwinsKeepTheirCount)
{
    // Size 3, H 200, E 400..700, M_MIN 300; R 0, X 0, Y 20, L 800:
    // Pmin = 400 - 100 = 300, Pmax = 700 + 100 = 800 -> L fits; window of q
    // 100..400; s = round((200 - 20) / 2) = 90; X = 0: q = trunc(800 - 300
    // - 10) = 490 >= 400 -> 490 - 90 = 400, inside. Rest 1 = 800 - 400 = 400,
    // K_BLOCKIER = 100 - (300 - 400) = 200.
    addDynRows({{30003202, 0, 400, 700, 200, 0, 0, 0, 300}});
    KFields.K_WEG_Y_N = 20;
    KFields.K_WEG_EFF = 20;
    Calc.TallyCode = 3;
    Calc.RodLength = 800;
    placeholderList(2);
    Calc.SelectionList[4] = TSelectionEntry{63009000, 4};
    Calc.SelectionCount = 4;
    Calc.RodBlockStart = 4;
    SelectShockAbsorber();
    ASSERT_EQ(ReadStatus, 0) << lastMessage().toStdString();
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 400);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 400);
    EXPECT_EQ(KFields.K_BLOCKIER, 200);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 0);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 180);
    EXPECT_EQ(Calc.SelectionList[2].Key, 30003201);
    EXPECT_EQ(Calc.SelectionList[3].Key, 30003202);
    EXPECT_EQ(Calc.SelectionList[4].Key, 36150210);
    EXPECT_EQ(Calc.SelectionList[4].Count, 2);
    EXPECT_EQ(Calc.SelectionList[5].Key, 63009000);
    EXPECT_EQ(Calc.SelectionList[5].Count, 4);
    EXPECT_EQ(Calc.SelectionCount, 5);
    EXPECT_EQ(Calc.RodBlockStart, 5);

    // Without extensions wanted the same row is passed over.
    ResetCalcGlobals();
    SetConfigurationName(QStringLiteral("DXHYSSXH"));
    KFields.K_SB_OHNE_V = true;
    KFields.K_WEG_Y_N = 20;
    KFields.K_WEG_EFF = 20;
    Calc.TallyCode = 3;
    Calc.RodLength = 800;
    placeholderList();
    SelectShockAbsorber();
    EXPECT_EQ(ReadStatus, 6);
}

TEST_F(DynamicElements, ShockAbsorberInsertionIntoAFullListIsARangeError)
{
    addDynRows({{30003202, 0, 400, 700, 200, 0, 0, 0, 300}});
    KFields.K_WEG_Y_N = 20;
    KFields.K_WEG_EFF = 20;
    Calc.TallyCode = 3;
    Calc.RodLength = 800;
    for (int i = 1; i <= SelectionListSize; ++i)
        Calc.SelectionList[i] = TSelectionEntry{61113000, 1};
    Calc.SelectionList[2] = TSelectionEntry{DynamicElementPlaceholder, 0};
    Calc.SelectionCount = SelectionListSize;
    EXPECT_THROW(SelectShockAbsorber(), ECalcRangeError);
}

// ---------------------------------------------------------------------------
// Struts

TEST_F(DynamicElements, StrutIsTakenByLengthWindowAndLoadLine)
{
    // Size 5, K_WR_GS 25, L 1000: window 975..1025.
    //   39050001: 600..1000, too short at the top.
    //   39050002: 900..1500, load line -0.02 L + 40 = 20 < K_LAST 25.
    //   39050003: 900..1500, lambda 150: no load check -> taken.
    addDynRows({{39050001, 0, 600, 1000, 0, 0, 0.0, 100.0},
                {39050002, 0, 900, 1500, 0, 0, 0.02, 40.0},
                {39050003, 0, 900, 1500, 0, 150, 0.02, 40.0}});
    SetConfigurationName(QStringLiteral("DXHYDSXX"));
    KFields.K_WR_GS = 25;
    KFields.K_LAST = 25;
    Calc.TallyCode = 5;
    Calc.RodLength = 1000.7L;
    placeholderList();
    SelectStrut();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SelectionList[2].Key, 39050003);
    EXPECT_EQ(Calc.SelectionList[2].Count, 2); // letter 5 "D"
    EXPECT_EQ(Calc.StrutLength, 1000);
    EXPECT_EQ(ChainInputs.DynamicInstallLength, 1000);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 1000);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 500);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, -100);
    EXPECT_EQ(Calc.LengthFoundMin, 625);
    EXPECT_EQ(Calc.LengthFoundMax, 1475);
    // The window stays in its own fields; the rod block is untouched.
    EXPECT_EQ(Calc.StrutWindowMin, 975);
    EXPECT_EQ(Calc.StrutWindowMax, 1025);
    EXPECT_EQ(Calc.RodBlockStart, 3);

    // With the load line lifted (-0.02 x 1000.7 + 46 = 25.99) the second
    // row carries 25 and is taken.
    catalogue().exec(QStringLiteral("UPDATE PGDYNA SET DYN_PARA_B = 46 WHERE DYN_NRN = 39050002"));
    zapra::data::ReleaseCatalogueTables();
    Calc.TallyCode = 5;
    placeholderList();
    SelectStrut();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.SelectionList[2].Key, 39050002);
}

TEST_F(DynamicElements, StrutSearchAnswersNextSizeBelowEveryStrutOrEndOfTable)
{
    addDynRows({{39050001, 0, 600, 1000, 0, 150}, {39060001, 0, 600, 1000, 0, 150}});
    struct Case
    {
        int size;
        double length;
        int foundMin;
        int status;
        int tally;
    };
    const Case cases[] = {
        {5, 1100, 999999, 2, 6}, // too long for size 5: try size 6
        {5, 400, 999999, 3, 5},  // window 400 below the 600 seen: below every strut
        {6, 1100, 999999, 9, 6}, // the table ends
    };
    for (const Case &c : cases) {
        Calc.LengthFoundMin = c.foundMin;
        Calc.LengthFoundMax = 0;
        Calc.TallyCode = static_cast<std::int16_t>(c.size);
        Calc.RodLength = c.length;
        placeholderList();
        SelectStrut();
        EXPECT_EQ(ReadStatus, c.status) << c.size << " " << c.length;
        EXPECT_EQ(Calc.TallyCode, c.tally) << c.size << " " << c.length;
    }
}

TEST_F(DynamicElements, StrutAngleCheckUsesTheSeriesAndRefusesAStrutWithoutLength)
{
    // 105 mm on 1000 mm: 6.027 degrees (too large); 104 mm: 5.970.
    struct Case
    {
        double lateral, horizontal;
        int status;
    };
    const Case cases[] = {{105, 0, 6}, {104, 0, 0}, {0, 105, 7}, {0, -104, 0}, {-105, 105, 7}, {-105, 0, 6}};
    for (const Case &c : cases) {
        ReadStatus = 0;
        Calc.SectionLength[1] = 1000;
        KFields.K_WEG_DYN_LAT = c.lateral;
        KFields.K_WEG_DYN_HOR = c.horizontal;
        CheckStrutAngles();
        EXPECT_EQ(ReadStatus, c.status) << c.lateral << " " << c.horizontal;
    }
    // The angle kept is the last one taken, the horizontal.
    KFields.K_WEG_DYN_LAT = 0;
    KFields.K_WEG_DYN_HOR = 105;
    CheckStrutAngles();
    EXPECT_NEAR(Calc.StrutAngle, 6.0273, 0.0001);
    EXPECT_EQ(Calc.StrutAngleLength, 1000);

    ReadStatus = 0;
    Calc.SectionLength[1] = 0;
    CheckStrutAngles();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2845);
}

// ---------------------------------------------------------------------------
// Energy absorbers

TEST_F(DynamicElements, EnergyAbsorberChecksMovementsAndLength)
{
    // 32004000: E 500, adjustment 50, M_MIN 300 / M_MAX 400 (tenths): the
    // movements allowed are 60 (X) and 80 (Y); length = X - 40 + 500 -/+ 50.
    addDynRows({{32004000, 500, 0, 0, 0, 0, 0, 0, 300, 400, 50}, {32006000, 500}});
    struct Case
    {
        double x, y, length;
        int status;
        const char *routed;
    };
    const Case cases[] = {
        {20, 30, 480, 0, nullptr},
        {61, 30, 480, 6, "Movement t1 or t2 out of range = 80 mm max."},
        {20, 81, 480, 6, "Movement t1 or t2 out of range = 80 mm max."},
        {20, 30, 531, 6,
         "Energy absorber with input data not available!\r\nPossible headroom dimensions are from 530 mm to 630 mm!"},
    };
    for (const Case &c : cases) {
        messages.Clear();
        KFields.K_WEG_X_N = c.x;
        KFields.K_WEG_Y_N = c.y;
        Calc.TallyCode = 4;
        Calc.RodLength = c.length;
        Calc.ChainTotal = 100;
        placeholderList();
        SelectEnergyAbsorber();
        EXPECT_EQ(ReadStatus, c.status) << c.x << " " << c.y << " " << c.length;
        if (c.routed) {
            EXPECT_EQ(lastMessage(), QString::fromUtf8(c.routed));
        } else {
            EXPECT_EQ(Calc.SelectionList[2].Key, 32004000);
        }
    }
    // No absorber of size 5: the next row is of size 6.
    Calc.TallyCode = 5;
    SelectEnergyAbsorber();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2770);
}

// ---------------------------------------------------------------------------
// Angulation extension

TEST_F(DynamicElements, AngulationUnderAHangerTypeBelow200TakesTwoHundredMillimetres)
{
    // Hanger type 162: chain 1000 - 2 x 50 = 900; 900..1100 fit.
    struct Case
    {
        int headroom;
        int status;
    };
    const Case cases[] = {{900, 0}, {1100, 0}, {899, 6}, {1101, 6}};
    for (const Case &c : cases) {
        ReadStatus = 0;
        Calc.SelectedHangerKey = 16213415;
        Calc.ChainLength = 1000;
        KFields.K_BLOCKIER = 50;
        Calc.LevelDistance[1] = c.headroom;
        messages.Clear();
        SelectAngulationExtension();
        EXPECT_EQ(ReadStatus, c.status) << c.headroom;
        if (c.status == 6) {
            EXPECT_EQ(lastMessage(), QStringLiteral("Angulation support not available!\r\n"
                                                    "Possible headroom dimensions are from 900 mm to 1100 mm!"));
        }
    }
}

TEST_F(DynamicElements, AngulationUsesTheHangersAdjustmentOrAnExtension)
{
    // Hanger 20213113 (E 600, adjustment X 50); extension 20913113 (E 100,
    // X 50, lengths 300 (BREITE) / 100 (BREITE_M)).
    addStandardParts({{20213113, "202131", "", 600, 50}, {20913113, "209131", "", 100, 50, 0, 300, 100}});
    const auto run = [&](int headroom) {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("DXHFSSXX"));
        Calc.SelectedHangerKey = 20213113;
        Calc.ChainLength = 1000;
        Calc.LevelDistance[1] = headroom;
        CalcInputs.UserVorkosSetting = true;
        placeholderList();
        messages.Clear();
        SelectAngulationExtension();
    };

    run(1030); // within the adjustment: 30 left, note 2747
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 30);
    EXPECT_EQ(CalcMessage.NR, 2747);
    EXPECT_EQ(Calc.SelectionList[3].Key, 36150210);

    run(1000); // exactly the chain: no note
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(CalcMessage.NR, 0);

    // 1000 - 600 + 100 + 300 = 800 < 1420 <= 850? no: 1420 > 850 -> upper
    // limit 850, range message from 1000 to 850.
    run(1420);
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Range"));
    EXPECT_EQ(Calc.CorrectionValue, 1000);
    EXPECT_EQ(Calc.CorrectionValue2, 850);

    run(999); // below the chain: minimum dimension
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("DimEdit_1"));
    EXPECT_EQ(Calc.CorrectionValue, 1000);
    EXPECT_EQ(lastMessage(), QStringLiteral("Angulation support not available!\r\nMin. dimension of 1000 mm required!"));
}

TEST_F(DynamicElements, AngulationExtensionIsInsertedAsEntryThree)
{
    // Extension E 100, BREITE 300, BREITE_M 100, X 500: chain 1000 - 600 +
    // 100 + 300 = 800 < 1100 <= 1300: rest 2 = 300, rod length 300; the
    // extension goes in as entry 3, the clamp and the nuts move on.
    addStandardParts({{20213113, "202131", "", 600, 50}, {20913113, "209131", "", 100, 500, 0, 300, 100}});
    Calc.SelectedHangerKey = 20213113;
    Calc.ChainLength = 1000;
    Calc.LevelDistance[1] = 1100;
    CalcInputs.UserVorkosSetting = true;
    placeholderList(2);
    Calc.SelectionList[4] = TSelectionEntry{63009000, 4};
    Calc.SelectionCount = 4;
    Calc.RodBlockStart = 4;
    SelectAngulationExtension();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 300);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 300);
    EXPECT_EQ(CalcMessage.NR, 2747);
    EXPECT_TRUE(KFields.K_VORKOS_KZ);
    EXPECT_EQ(Calc.SelectionList[3].Key, 20913113);
    EXPECT_EQ(Calc.SelectionList[4].Key, 36150210);
    EXPECT_EQ(Calc.SelectionList[4].Count, 2);
    EXPECT_EQ(Calc.SelectionList[5].Key, 63009000);
    EXPECT_EQ(Calc.SelectionCount, 5);

    // An extension longer than the gap (E 500): 1000 - 600 + 500 + 300 =
    // 1200 >= 1060; shortest 1200 - 300 + 250 = 1150 > 1060 -> 2746; rod
    // length 1060 - (1150 - 250) = 160.
    catalogue().exec(QStringLiteral("UPDATE PGSTAT SET STA_E = 500, STA_BREITE_M = 250 WHERE STA_NRN = 20913113"));
    zapra::data::ReleaseCatalogueTables();
    ResetCalcGlobals();
    SetConfigurationName(QStringLiteral("DXHFSSXX"));
    Calc.SelectedHangerKey = 20213113;
    Calc.ChainLength = 1000;
    Calc.LevelDistance[1] = 1060;
    placeholderList();
    SelectAngulationExtension();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(CalcMessage.NR, 2746);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 160);
    EXPECT_EQ(Calc.SelectionList[3].Key, 20913113);
}

// ---------------------------------------------------------------------------
// Sway brace

class SwayBrace : public DynamicElements
{
protected:
    void SetUp() override
    {
        DynamicElements::SetUp();
        // Brace of group 12: E 400, rate 5000 N/mm x 10; extendable 279 with
        // lengths 400 + 100 .. 400 + 300.
        TStdPartRow brace{27212000, "272120", "", 400};
        TStdPartRow extendable{27912000, "279120", "", 400, 0, 0, 300, 100};
        addStandardParts({brace, extendable});
        catalogue().exec(QStringLiteral("UPDATE PGSTAT SET STA_BTL_ZUS = '50000' WHERE STA_NRN IN (27212000, 27912000)"));
        zapra::data::ReleaseCatalogueTables();
    }

    void design(double travel, bool coldAndWarm, bool pullPush = false)
    {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("DXHGSSXX"));
        Calc.SizeCode1 = 12;
        KFields.K_LAST = 10;
        KFields.K_WEG_EFF = travel;
        KFields.K_KALWAR_KZ = coldAndWarm;
        KFields.K_ZUG_DRUCK_KZ = pullPush;
        KFields.K_FDIFF = 25;
        Calc.SectionLength[1] = 400;
        Calc.ChainTotal = 300;
        Calc.ChainLength = 300;
        placeholderList();
        messages.Clear();
    }
};

TEST_F(SwayBrace, TravelUpTo25MillimetresAndTheSpringLoads)
{
    design(25, false);
    SelectSwayBrace();
    ASSERT_EQ(ReadStatus, 0);
    // Rate 50000 / 10 = 5000 N/mm; 10 kN + 5000 x 25 = 135 kN on both.
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BLOK, 135.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_AUSG, 135.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BERW, 10.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_KALT_RES, 135.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_WARM_RES, 10.0);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 1250);
    EXPECT_EQ(Calc.SelectionList[2].Key, 27212000);
    EXPECT_TRUE(Calc.SwayBraceWarningArmed);
    // The warning was not armed at the start: no box.
    EXPECT_TRUE(messages.Requests().empty());

    design(-26, false);
    SelectSwayBrace();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2637);
    EXPECT_EQ(lastMessage(), QStringLiteral("Total travel  = 26 > 25 mm (1\")"));
    EXPECT_TRUE(Calc.SwayBraceWarningArmed);
}

TEST_F(SwayBrace, ColdAndWarmLoadsAndABraceThatCarriesNothing)
{
    // 10 kN hot, 5000 N/mm x 1 mm: low 5 kN, difference 100 %.
    design(1, true);
    Calc.SwayBraceWarningArmed = true;
    SelectSwayBrace();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BLOK, 10.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_AUSG, 5.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BERW, 5.0);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 100);
    EXPECT_EQ(lastMessage(), QStringLiteral("Zulässige Kraftdifferenz bei Federhängern > = 25 %"));

    // 2 mm: the low load 0 would divide by zero.
    design(2, true);
    SelectSwayBrace();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2637);
}

TEST_F(SwayBrace, HeadroomFollowsTheBraceOrItsRange)
{
    design(5, false);
    Calc.SectionLength[1] = 380;
    KFields.K_HM_Q_2 = 1000;
    SelectSwayBrace();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(Calc.LevelDistance[1], 700);
    EXPECT_EQ(KFields.K_HM_D_1, 700);
    EXPECT_EQ(KFields.K_HOEHE_GES, 700);
    EXPECT_EQ(KFields.K_HM_Q_1, 1700);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("DimEdit_1"));
    EXPECT_EQ(Calc.CorrectionValue, 1700);
    EXPECT_EQ(lastMessage(), QStringLiteral("Only headroom dimension of 700 mm possible!"));

    // Pull/push brace: lengths 500..700 (+ chain 300 in the message).
    design(5, false, true);
    Calc.RodLength = 701;
    SelectSwayBrace();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Range"));
    EXPECT_EQ(Calc.CorrectionValue, 800);
    EXPECT_EQ(Calc.CorrectionValue2, 1000);

    design(5, false, true);
    Calc.RodLength = 650.5L;
    placeholderList(2);
    SelectSwayBrace();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 250);
    EXPECT_EQ(Calc.SelectionList[2].Key, 27912000);
    EXPECT_EQ(Calc.SelectionList[3].Key, 27212000);
    EXPECT_EQ(Calc.SelectionList[4].Key, 36150210);
    EXPECT_EQ(Calc.SelectionList[4].Count, 2);
    EXPECT_EQ(Calc.SelectionCount, 4);
}

// ---------------------------------------------------------------------------
// Angled load

class AngledLoad : public DynamicElements
{
protected:
    void SetUp() override
    {
        DynamicElements::SetUp();
        // Size 3: 100 kN in LGC, 200 in LGP; limit 85 % of it.
        setLoadGroups(QStringLiteral("LGC"), {{3, 100.0}});
        setLoadGroups(QStringLiteral("LGP"), {{3, 200.0}});
    }

    void run(int headroom, int e, double angle, double load, const QString &loadKind = QString())
    {
        ReadStatus = 0;
        Calc.SizeCode4 = 3;
        Calc.LevelDistance[1] = headroom;
        Calc.ChainLength = 2000;
        Calc.ArrangementAngle = angle;
        T_DYN_Rec.DYN_E = static_cast<std::int16_t>(e);
        KFields.K_LAST = load;
        KFields.K_DYNLOAD_KZ = loadKind;
        CheckAngledLoad();
    }
};

TEST_F(AngledLoad, GeometryAndTheLoadLimit)
{
    // 90 degrees: d = T + a = 1200; correction a + d - T = 400.
    run(1000, 200, 90.0, 1.0);
    EXPECT_DOUBLE_EQ(Calc.AngleLengthCorrection, 400.0);
    EXPECT_EQ(Calc.ChainLength, 1600);
    EXPECT_DOUBLE_EQ(Calc.StrutInclination, 180.0);
    EXPECT_EQ(ReadStatus, 0);

    struct Case
    {
        double load;
        const char *kind;
        int status;
    };
    // Inclination 180 > 45: LGC 85 kN, LGP 170 kN.
    const Case cases[] = {{85.0, "", 0}, {85.1, "", 8}, {85.1, "P", 0}, {170.1, "P", 8}, {85.1, "E", 8}};
    for (const Case &c : cases) {
        run(1000, 200, 90.0, c.load, QString::fromLatin1(c.kind));
        EXPECT_EQ(ReadStatus, c.status) << c.load << " " << c.kind;
    }

    // An inclination of exactly 45 degrees never gives 8; a little more does.
    run(121, 50, 28.01071346211625, 1000.0);
    EXPECT_EQ(Calc.StrutInclination, 45.0);
    EXPECT_EQ(ReadStatus, 0);
    run(121, 50, 28.2, 1000.0);
    EXPECT_GT(Calc.StrutInclination, 45.0);
    EXPECT_EQ(ReadStatus, 8);

    // No part length: no triangle, no inclination, no division by zero.
    run(1000, 0, 30.0, 1000.0);
    EXPECT_EQ(Calc.StrutInclination, 0.0);
    EXPECT_EQ(ReadStatus, 0);
    // A straight line (angle 0, a = T): d = 0.
    run(500, 500, 0.0, 1000.0);
    EXPECT_EQ(Calc.StrutInclination, 0.0);
    EXPECT_EQ(ReadStatus, 0);
}

} // namespace
