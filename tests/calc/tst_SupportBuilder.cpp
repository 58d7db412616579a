// The configuration builder over test rows: the dispatch by the
// configuration's letters, the pass set-up, a hanger walked slot by slot
// with its rod section and nuts, and the configurations it refuses.
//
// Rows of load group 13: seated spring hanger 250 13 2 18 (E 388), hanging
// spring 210 13 2 18 (E 400), seat 720 13 000 (E 42), section opener
// 620 13 000 (E 0), rods 660 13 c 00 of 1500..3000 mm and 670 13 c 00 of
// 500/1000 mm (two nuts each), coupling 640 13 000, nuts 630 13 000.

#include "CalcTestSupport.h"

#include "calc/uSupportBuilder.h"

#include <algorithm>
#include <vector>

using namespace zapra::test;

namespace {

class SupportBuilder : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        addGroup(13);
        addStandardParts({{25013218, "250132", {}, 388, 0, 0, 0, 0, 15.87}, {72013000, "720130", {}, 42, 0, 0, 0, 0, 2.2}});
    }

    /// Section opener, rods, coupling and nuts of load group `g`, and a
    /// hanging spring 210 g 2 18 of E 400.
    void addGroup(int g)
    {
        const double k = g * 1000.0;
        const QString n = QString::number(g);
        addStandardParts({
            {21000018 + k + 200, "210" + n + "2", {}, 400, 0, 0, 0, 0, 12.0},
            {62000000 + k, "620" + n + "0", {}, 0},
            {66000400 + k, "660" + n + "4", {}, 1500, 0, 2, 0, 0, 0, 3.05},
            {66000500 + k, "660" + n + "5", {}, 2000, 0, 2, 0, 0, 0, 3.05},
            {66000600 + k, "660" + n + "6", {}, 2500, 0, 2, 0, 0, 0, 3.05},
            {66000700 + k, "660" + n + "7", {}, 3000, 0, 2, 0, 0, 0, 3.05},
            {67000200 + k, "670" + n + "2", {}, 500, 0, 2, 0, 0, 0, 3.05},
            {67000300 + k, "670" + n + "3", {}, 1000, 0, 2, 0, 0, 0, 3.05},
            {64000000 + k, "640" + n + "0", {}, 0, 0, 0, 0, 0, 0.37},
            {63000000 + k, "630" + n + "0", {}, 0, 0, 0, 0, 0, 0.1},
        });
    }

    /// A support of load group 13 under configuration `name` with `slotCodes`.
    void support(const QString &name, std::initializer_list<const char *> slotCodes, char area = 'A')
    {
        SetConfigurationName(name);
        MoveStr2Chars(T_ABHG_Rec.A_BER, QString(QLatin1Char(area)));
        int slot = 0;
        for (const char *code : slotCodes)
            MoveStr2Chars(T_ABHG_Rec.Slot(++slot), QString::fromLatin1(code));
        while (slot < 16)
            MoveStr2Chars(T_ABHG_Rec.Slot(++slot), QStringLiteral("000"));
        Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = 13;
        Calc.SelectedHangerKey = 25013218;
        Calc.TravelRange = 2;
        KFields.K_ZUGST_ST = 3000;
        KFields.K_AUFLAGER_KZ = true;
    }

    std::vector<std::pair<double, int>> parts() const
    {
        std::vector<std::pair<double, int>> list;
        for (int i = 1; i <= 30 && KFields.K_BTL_8[i] != 0.0; ++i)
            list.emplace_back(KFields.K_BTL_8[i], KFields.K_ANZ[i]);
        return list;
    }
};

TEST_F(SupportBuilder, TheLettersChooseTheWalk)
{
    // The dynamic families start with the element by width (none in this
    // catalogue: 2718); a base-mounted support without a body walks on to
    // its end; a cold part outside its installation range is refused.
    const struct
    {
        const char *name;
        const char *slot1;
        int status, message;
    } cases[] = {
        {"DXHYSSXX", "340", 1, 2718}, // strut
        {"SXHFSSXX", "340", 1, 2718}, // angulation
        {"GXHGSSXX", "340", 1, 2718}, // sway brace
        {"SXHRSLXS", "291", 0, 0},    // standing on a base
        {"CXHASSAH", "520", 6, 0},    // cold part
        {"CXHRSSAH", "000", 0, 0},    // cold before base: an empty cold support
    };
    for (const auto &c : cases) {
        ResetCalcGlobals();
        support(QString::fromLatin1(c.name), {c.slot1});
        KFields.K_BTL_8[1] = 12345678; // a list from before must not survive a transfer
        BuildSupportParts();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadStatus, c.status);
        EXPECT_EQ(CalcMessage.NR, c.message);
        if (c.status == 0) {
            EXPECT_TRUE(parts().empty());
        }
    }
}

TEST_F(SupportBuilder, AColdSupportWithoutSlotsTransfersAnEmptyList)
{
    support(QStringLiteral("CXHASSAH"), {"000"});
    Calc.LevelDistance[1] = 1200;
    KFields.K_BTL_8[3] = 12345678;
    BuildSupportParts();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_TRUE(parts().empty());
    EXPECT_EQ(KFields.K_BTL_8[3], 0.0);
    EXPECT_EQ(Calc.ChainTotal, 0);
    EXPECT_EQ(Calc.SectionLength[1], 1200);
}

TEST_F(SupportBuilder, EveryPassTakesTheRestLengthsOfItsLetterEight)
{
    support(QStringLiteral("SXHASSAH"), {"250"});
    SetUpBuilderPass();
    EXPECT_EQ(Calc.MinRestLength[1], 80);
    EXPECT_EQ(Calc.MinRestLength[5], 102);
    EXPECT_EQ(Calc.MinRestLength[16], 440);
    SetConfigurationName(QStringLiteral("SXHASSAS"));
    Calc.InsulationAllowance = 40;
    Calc.PtfeRetryCount = 2;
    SetUpBuilderPass();
    EXPECT_EQ(Calc.MinRestLength[1], 87);
    EXPECT_EQ(Calc.MinRestLength[5], 125);
    EXPECT_EQ(Calc.MinRestLength[16], 512);
    EXPECT_EQ(Calc.InsulationAllowance, 0);
    EXPECT_EQ(Calc.PtfeRetryCount, 0);
}

TEST_F(SupportBuilder, ASeatedSpringHangerGetsItsRodAndNuts)
{
    // Chain: hanger 388 + seat 42 = 430, standing on the steel (blocking 0);
    // the rod reaches from the seat's top through them and 2570 below the
    // steel: 2570 + 430 = 3000, one standard rod as the rest piece; its two
    // nuts under group 13.
    support(QStringLiteral("SXHASSAH"), {"250", "620"});
    Calc.LevelDistance[1] = 2570;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
    using List = std::vector<std::pair<double, int>>;
    EXPECT_EQ(parts(), (List{{25013218, 1}, {72013000, 1}, {66013700, 1}, {63013000, 2}}));
    EXPECT_EQ(Calc.ChainTotal, 430);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 3000);
    EXPECT_EQ(Calc.LevelDistance[1] + Calc.ChainTotal, KFields.K_RESTLAENGE_1);
    EXPECT_EQ(Calc.SectionRecord[1][1], 3);
    EXPECT_EQ(Calc.SectionRecord[1][4], 13);
    // The own weight starts counting after the hanger's slot: only the 3 m
    // rod at 3.05 kg/m.
    EXPECT_NEAR(OwnWeight, 3.0 * 3.05, 1e-9);
}

TEST_F(SupportBuilder, ARodReachesUpThroughASeatedSpringButHangsUnderAHangingOne)
{
    // Letter 7 "A": the hanger is the first part, its seat 42 on it. A
    // spring seated on the steel (250, E 388) stands above the level: its rod
    // is the level + the spring's height above the steel (E - blocking) + the
    // seat. A hanging spring (210, E 400) hangs in the level: its rod is the
    // level - E - blocking - seat. The section length is the level less the
    // chain for both. At 100 mm the seated spring's check still accepts the
    // level (51 + 430 - 388 = 93 below it), where the rod used to be -330.
    const struct
    {
        const char *slot;
        double hanger;
        int blocking, level, chain, rod;
    } cases[] = {
        {"250", 25013218, 0, 2570, 430, 3000},  {"250", 25013218, 24, 2570, 454, 2976},
        {"250", 25013218, 0, 100, 430, 530},    {"210", 21013218, 0, 3442, 442, 3000},
        {"210", 21013218, 24, 3466, 466, 3000},
    };
    for (const auto &c : cases) {
        ResetCalcGlobals();
        support(QStringLiteral("SXHASSAH"), {c.slot, "620"});
        Calc.SelectedHangerKey = c.hanger;
        KFields.K_BLOCKIER = static_cast<std::int16_t>(c.blocking);
        Calc.LevelDistance[1] = c.level;
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 blocking %2 level %3").arg(c.hanger).arg(c.blocking).arg(c.level).toStdString());
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
        EXPECT_EQ(Calc.ChainTotal, c.chain);
        EXPECT_EQ(Calc.SectionLength[1], c.level - c.chain);
        EXPECT_EQ(KFields.K_RESTLAENGE_1, c.rod);
    }
}

TEST_F(SupportBuilder, AConfigurationThatOpensNoRodSectionIsRefused)
{
    support(QStringLiteral("SXHASSAH"), {"250"});
    Calc.LevelDistance[1] = 3430;
    BuildSupportParts();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2859);
    EXPECT_TRUE(parts().empty());
}

TEST_F(SupportBuilder, ARodLengthOfNoneIsAcceptedAndOneMillimetreShortIsRefused)
{
    // Hanging spring (E 400, no seat), section 1 from 400 mm: the rods need
    // the smallest rest piece 102 (group 13, letter 8 "H") below it.
    struct Case
    {
        const char *name;
        double level;
        bool distances;
        bool vgb;
        int status;
        const char *field;
        double value;
    };
    const Case cases[] = {
        {"SXHASSAH", 502, false, false, 0, "", 0},
        {"SXHASSAH", 501, false, false, 6, "DimEdit_2", 4000.0 - 502},
        {"SXHASSAH", 501, true, false, 6, "DimEdit_1", 502},
        {"SXHAESAH", 501, false, false, 0, "", 0},     // E: only with one of its conditions
        {"SXHAESAH", 501, true, true, 6, "DimEdit_1", 502}, // the preselected hanger is one
        {"SXHAESAS", 501, true, false, 6, "DimEdit_1", 502 - 102 + 125}, // letter 8 "S" another
    };
    for (const Case &c : cases) {
        ResetCalcGlobals();
        support(QString::fromLatin1(c.name), {"210", "620"});
        Calc.SelectedHangerKey = 21013218;
        KFields.K_AUFLAGER_KZ = false;
        KFields.K_ST_E_6 = c.distances;
        KFields.K_VGB_KZ = c.vgb;
        KFields.K_HM_Q_1 = 4000;
        KFields.K_HM_Q_2 = 4000 - c.level;
        Calc.LevelDistance[1] = static_cast<std::int32_t>(c.level);
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.name).arg(c.level).arg(c.distances).toStdString());
        EXPECT_EQ(ReadStatus, c.status) << CalcMessage.NR;
        EXPECT_EQ(Calc.CorrectionField, QString::fromLatin1(c.field));
        if (c.status == 6) {
            EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), c.value);
            EXPECT_TRUE(parts().empty());
            const QString expected = c.distances ? QStringLiteral("1. Input value too small!\r\nAt least %1 mm required!")
                                                 : QStringLiteral("2. Input value too big!\r\nNot more than %1 mm allowed!");
            EXPECT_EQ(messages.Requests().back().text, expected.arg(c.value));
        } else {
            EXPECT_EQ(Calc.ChainTotal + KFields.K_RESTLAENGE_1, static_cast<int>(c.level));
        }
    }
}

TEST_F(SupportBuilder, UnderASeatedSpringTheFirstSectionNeedsOnlyPartOfTheRestPiece)
{
    // Chain 430 (hanger 388 + seat 42); allowance Trunc(102 x 0.5) = 51;
    // required 51 + 430 - 388 - 0 = 93. Equal is enough in E and D, not in S.
    struct Case
    {
        const char *name;
        int level;
        bool imperial;
        int status;
        const char *text;
    };
    const Case cases[] = {
        {"SXHASSAH", 94, false, 0, ""},
        {"SXHASSAH", 93, false, 6, "2. Input value too big!\r\nNot more than 3907 mm allowed!"},
        {"SXHASSAH", 93, true, 6, "2. Input value too big!\r\nNot more than 12'-9.819\" allowed!"},
        {"SXHAESAH", 93, false, 0, ""},
        {"SXHADSAH", 93, false, 0, ""},
    };
    for (const Case &c : cases) {
        ResetCalcGlobals();
        support(QString::fromLatin1(c.name), {"250", "620"});
        KFields.K_EINH_KZ = c.imperial;
        KFields.K_HM_Q_1 = 4000;
        Calc.LevelDistance[1] = c.level;
        Calc.LevelDistance[2] = 3000; // the second rod of the twin
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.name).arg(c.level).arg(c.imperial).toStdString());
        EXPECT_EQ(ReadStatus, c.status) << CalcMessage.NR;
        if (c.status == 6) {
            EXPECT_EQ(Calc.CorrectionField, QStringLiteral("DimEdit_2"));
            EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), 3907.0); // mm also in feet and inches
            EXPECT_EQ(messages.Requests().back().text, QString::fromLatin1(c.text));
        } else {
            EXPECT_TRUE(Calc.CorrectionField.isEmpty());
        }
    }
}

TEST_F(SupportBuilder, TwinRodsHangSideBySideFromOneMarker)
{
    // Two seated springs (count 2) with their seats; both sections open at
    // entry 3; each rod from its own level, up through its spring and seat:
    // 2570 + 430 and 1570 + 430.
    support(QStringLiteral("SXHADSAH"), {"250", "620"}, 'I');
    Calc.LevelDistance[1] = 2570;
    Calc.LevelDistance[2] = 1570;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
    using List = std::vector<std::pair<double, int>>;
    // nuts: 2 per rod, one rod per section
    EXPECT_EQ(parts(), (List{{25013218, 2}, {72013000, 2}, {66013700, 1}, {66013500, 1}, {63013000, 4}}));
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 3000);
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 2000);
    EXPECT_EQ(Calc.SectionRecord[1][1], 3);
    EXPECT_EQ(Calc.SectionRecord[2][1], 3);
    EXPECT_EQ(Calc.SectionRecord[1][5], 1);
    EXPECT_EQ(Calc.SectionRecord[2][5], 1);
}

TEST_F(SupportBuilder, ConnectionType74RaisesTheFirstRestPieceOnlyInVariantE)
{
    // Group 22 (column 14): rest piece 366, +93 with connection 74 in E.
    addGroup(22);
    struct Case
    {
        const char *name;
        int connection;
        int status;
    };
    const Case cases[] = {{"SXHAESAH", 74, 6}, {"SXHAESAH", 66, 0}, {"SXHASSAH", 74, 0}};
    for (const Case &c : cases) {
        ResetCalcGlobals();
        support(QString::fromLatin1(c.name), {"210", "620"});
        Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = 22;
        Calc.SelectedHangerKey = 21022218;
        KFields.K_AUFLAGER_KZ = false;
        KFields.K_AN_GEB = static_cast<std::int16_t>(c.connection);
        KFields.K_ST_E_6 = true;
        Calc.OwnWeightAdded = true; // E refuses too short rods then
        Calc.LevelDistance[1] = 400 + 366;
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.name).arg(c.connection).toStdString());
        EXPECT_EQ(ReadStatus, c.status) << CalcMessage.NR;
        if (c.status == 6) {
            EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), 400 + 366 + 93);
        }
    }
}

TEST_F(SupportBuilder, TrapezeBodiesByLoadGroupAndWidth)
{
    // Rigid trapeze 792 under the seated spring: up to group 19; the first
    // body at least K_BREITE wide.
    addStandardParts({{79219000, "792190", {}, 120, 80, 4, 400, 400, 3.0, 8.0},
                      {79219001, "792190", {}, 120, 80, 4, 600, 600, 3.0, 8.0},
                      {79213000, "792130", {}, 110, 80, 4, 400, 400, 3.0, 8.0},
                      {79213001, "792130", {}, 110, 80, 4, 600, 600, 3.0, 8.0},
                      {63019000, "630190", {}, 0, 0, 0, 0, 0, 0.2}});
    struct Case
    {
        int size2;
        double width;
        bool laterRow;
        int status, message;
        double body;
    };
    const Case cases[] = {
        {19, 500, false, 0, 0, 79219001},  {20, 500, false, 1, 2613, 0},   {13, 400, false, 0, 0, 79213000},
        {13, 700, false, 6, 0, 0}, {13, 700, true, 6, 0, 0},
    };
    for (const Case &c : cases) {
        ResetCalcGlobals();
        if (c.laterRow)
            addStandardParts({{79300000, "793000", {}, 100}});
        support(QStringLiteral("SXHASSAH"), {"250", "620", "792"});
        Calc.SizeCode2 = static_cast<std::int16_t>(c.size2);
        KFields.K_BREITE = c.width;
        Calc.LevelDistance[1] = 3000;
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.size2).arg(c.width).arg(c.laterRow).toStdString());
        EXPECT_EQ(ReadStatus, c.status);
        EXPECT_EQ(CalcMessage.NR, c.message);
        if (c.status == 0) {
            const auto list = parts();
            ASSERT_GE(list.size(), 3u);
            EXPECT_EQ(static_cast<int>(list[2].first) / 100000, 660) << "the marker's rods";
            EXPECT_NE(std::find(list.begin(), list.end(), std::make_pair(c.body, 1)), list.end());
            EXPECT_EQ(Calc.ChainTotal, 430 + (c.size2 == 19 ? 120 : 110)) << "hanger, seat and body";
        }
        if (c.status == 6) {
            EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Width"));
            EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), 600.0);
            EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Max. width of trapeze is 600 mm!"));
        }
    }
}

TEST_F(SupportBuilder, EachTallySlotInUseGetsItsNutEntry)
{
    addGroup(14);
    addGroup(15);
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    Calc.TallyCodes[1] = 13;
    Calc.TallyAmounts[1] = 2;
    Calc.TallyCodes[2] = 14;
    Calc.TallyAmounts[2] = 4;
    Calc.TallyCodes[3] = 15;
    Calc.TallyAmounts[3] = 6;
    AppendAccessoryParts();
    ASSERT_EQ(ReadStatus, 0);
    using List = std::vector<std::pair<double, int>>;
    EXPECT_EQ(parts(), (List{{63013000, 2}, {63014000, 4}, {63015000, 6}}));
}

TEST_F(SupportBuilder, ARodInTheSlotListIsARigidPartOfTheChain)
{
    // Variant E: hanging spring (400), a listed rod 660 13 (the first of the
    // group: 1500 mm, two nuts) as the lowest rigid part, then the section:
    // 2400 - 1900 = 500, a short rest rod.
    support(QStringLiteral("SXHAESAH"), {"210", "660", "620"});
    Calc.SelectedHangerKey = 21013218;
    KFields.K_AUFLAGER_KZ = false;
    Calc.LevelDistance[1] = 2400;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
    using List = std::vector<std::pair<double, int>>;
    EXPECT_EQ(parts(), (List{{21013218, 1}, {66013400, 1}, {67013200, 1}, {63013000, 4}}));
    EXPECT_EQ(Calc.ChainTotal, 1900);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 500);
    EXPECT_EQ(Calc.BottomPartKey, 66013400);
    EXPECT_EQ(Calc.BottomPartE, 1500);
    EXPECT_EQ(Calc.TopConnectionKey, 21013218);
    EXPECT_EQ(Calc.TopConnectionE, 400);
}

TEST_F(SupportBuilder, ASpringTrapezeTakesTheChosenHangersPlaceBetweenTwoSections)
{
    // Rods from the steel to a spring trapeze 798 13 2 (the chosen spring's
    // group and travel range; 400 and 600 mm wide, E 150, four nuts), then
    // rods in the connection group 14 below it.
    addGroup(14);
    addStandardParts({{79813200, "798132", {}, 150, 90, 4, 400, 400, 5.0, 10.0},
                      {79813201, "798132", {}, 150, 90, 4, 600, 600, 5.0, 10.0}});
    support(QStringLiteral("SXHASXAH"), {"620", "798", "620"});
    Calc.SizeCode2 = 14;
    Calc.SelectedHangerKey = 21013218;
    KFields.K_BLOCKIER = 15;
    KFields.K_BREITE = 500;
    // Section 1: 2165 - 165 (blocking + body) = 2000 mm; section 2: 1000 mm.
    Calc.LevelDistance[1] = 2165;
    Calc.LevelDistance[2] = 1000;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
    using List = std::vector<std::pair<double, int>>;
    EXPECT_EQ(parts(),
              (List{{66013500, 1}, {79813201, 1}, {67014300, 1}, {63013000, 6}, {63014000, 2}}));
    EXPECT_EQ(Calc.ChainTotal, 165);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 2000);
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 1000);
    EXPECT_EQ(Calc.HangerBodyE, 150);
    EXPECT_EQ(Calc.SectionRecord[2][4], 14);
    // The body: 0.5 m at 10 kg/m and its 5 kg end plates; the rest rods at
    // 3.05 kg/m, the second section's twice (letter 7 "A" counts it under
    // "any section" and again under "section 2").
    EXPECT_NEAR(OwnWeight, 5.0 + 5.0 + 2.0 * 3.05 + 2 * 1.0 * 3.05, 1e-9);
}

TEST_F(SupportBuilder, ThePipeMustNotReachBelowTheLowestLevel)
{
    // Clamp base configuration without clamp rows: half the pipe + 25 must
    // stay within the rigid part and the rods (430 + 3000).
    struct Case
    {
        double diameter;
        bool distances;
        int status;
        const char *field;
        double value;
    };
    const Case cases[] = {{6810, false, 0, "", 0}, {6812, false, 6, "DimEdit_2", 1000 - 1}, {6812, true, 6, "DimEdit_1", 3430 + 1}};
    for (const Case &c : cases) {
        ResetCalcGlobals();
        support(QStringLiteral("SXHASLAH"), {"250", "620"});
        KFields.K_RDM = c.diameter;
        KFields.K_ST_E_6 = c.distances;
        KFields.K_HM_Q_2 = 1000;
        KFields.K_HM_D_1 = 3430;
        Calc.LevelDistance[1] = 3430;
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.diameter).arg(c.distances).toStdString());
        EXPECT_EQ(ReadStatus, c.status);
        EXPECT_EQ(Calc.CorrectionField, QString::fromLatin1(c.field));
        if (c.status == 6) {
            EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), c.value);
        }
    }
}

TEST_F(SupportBuilder, TrapezeLimitsByTheBodysLastDigit)
{
    // The limits are checked before any body is looked up: a body within
    // its limit goes on to the search (no rows here: 2718).
    addGroup(20);
    struct Case
    {
        const char *name;
        const char *code;
        int size, travelRange, message;
    };
    const Case cases[] = {
        {"SXHASXAH", "791", 14, 2, 2718}, {"SXHASXAH", "791", 15, 2, 2612},
        {"SXHASXAH", "792", 19, 2, 2718}, {"SXHASXAH", "792", 20, 2, 2613},
        {"SXHASXAH", "793", 21, 2, 2718}, {"SXHASXAH", "793", 22, 2, 2618},
        {"SXHASXAH", "795", 20, 2, 2619}, {"SXHASXAH", "796", 24, 2, 2718},
        {"SXHASXAH", "798", 20, 2, 2619}, {"SXHADXAH", "798", 13, 4, 2723},
        {"SXHASXAH", "798", 13, 4, 2718}, {"SXHADXAH", "798", 13, 3, 2718},
    };
    for (const Case &c : cases) {
        ResetCalcGlobals();
        support(QString::fromLatin1(c.name), {"620", c.code});
        // The opener in the hanger's group (SizeCode1; in D SizeCode3), the
        // body in the connection group (SizeCode2) or, for 798, the hanger's.
        Calc.SizeCode2 = static_cast<std::int16_t>(c.size);
        if (QLatin1String(c.code) == QLatin1String("798")) {
            Calc.SizeCode1 = static_cast<std::int16_t>(c.size);
            Calc.SizeCode2 = 13;
            Calc.SizeCode3 = 13;
        }
        Calc.TravelRange = static_cast<std::int16_t>(c.travelRange);
        Calc.LevelDistance[1] = 3000;
        BuildSupportParts();
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.name, c.code).arg(c.size).arg(c.travelRange).toStdString());
        EXPECT_EQ(ReadStatus, 1);
        EXPECT_EQ(CalcMessage.NR, c.message);
    }
}

TEST_F(SupportBuilder, TwinRodsAreRefusedWithTheFieldsOfTheTwinLevels)
{
    // Section 2 (the second rod) one millimetre short: 501 - 400 - 102.
    for (bool distances : {false, true}) {
        ResetCalcGlobals();
        support(QStringLiteral("SXHADSAH"), {"210", "620"}, 'I');
        Calc.SelectedHangerKey = 21013218;
        KFields.K_AUFLAGER_KZ = false;
        KFields.K_ST_E_6 = distances;
        KFields.K_HM_Q_2 = 3000;
        Calc.LevelDistance[1] = 3000;
        Calc.LevelDistance[2] = 501;
        BuildSupportParts();
        SCOPED_TRACE(distances);
        EXPECT_EQ(ReadStatus, 6);
        EXPECT_EQ(Calc.CorrectionField, distances ? QStringLiteral("DimEdit_1") : QStringLiteral("DimEdit_3"));
        EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), distances ? 102 + 400 + 3000 : 3000 - 502);
    }
}

TEST_F(SupportBuilder, ACrossBeamHangsTwoRodsInTheThirdLoadGroup)
{
    // Cross beam 794 13 (E 160, X 120, 600 wide, four nuts) under the first
    // section; the section below it holds two rods (multiplier 2) in group
    // SizeCode3 = 14: rods 1160 - 160 = 1000 (at least the rest piece 120).
    // The first rod reaches up through the seated spring: 2570 + 430.
    addGroup(14);
    addStandardParts({{79413000, "794130", {}, 160, 120, 4, 600, 600, 6.0, 12.0}});
    support(QStringLiteral("SXHASXAH"), {"250", "620", "794", "620"});
    Calc.SizeCode3 = 14;
    KFields.K_BREITE = 500;
    Calc.LevelDistance[1] = 2570;
    Calc.LevelDistance[2] = 1160;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
    using List = std::vector<std::pair<double, int>>;
    EXPECT_EQ(parts(), (List{{25013218, 1}, {72013000, 1}, {66013700, 1}, {79413000, 1}, {67014300, 1},
                             {63013000, 6}, {63014000, 4}}));
    EXPECT_EQ(Calc.ChainTotal, 590);
    EXPECT_EQ(Calc.InsulationAllowance, 140); // Round((120 + 160) / 2)
    EXPECT_EQ(Calc.SectionRecord[2][5], 2);
    EXPECT_EQ(Calc.SectionRecord[2][4], 14);
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 1000);
}

} // namespace
