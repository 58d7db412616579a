// Spring, constant and low-profile constant hanger selection over small
// load-group tables and hanger rows of each test's own; the expected values
// are worked out by hand in the comments.

#include "CalcTestSupport.h"

#include "calc/uHangerSelect.h"
#include "calc/uPresetPosition.h"
#include "data/catalogue/TXTTAB.h"

#include <cmath>

using namespace zapra::test;

namespace {

/// A standard-part row for a hanger key (part number: its first six digits).
TStdPartRow HangerRow(double key)
{
    TStdPartRow row{key};
    row.PartNr = QString::number(static_cast<qint64>(key)).left(6);
    row.PartNrK = QStringLiteral("K") + row.PartNr.mid(1);
    return row;
}

} // namespace

class HangerSelection : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        for (const char *kind : {"LGH", "LGK", "LGI"})
            catalogue().exec(QStringLiteral("DELETE FROM TXTTAB WHERE TXT_KZ = ?"), {QString::fromLatin1(kind)});
        zapra::data::ReleaseCatalogueTables();
        // A hanging spring support; no reserves unless a test sets them.
        SetConfigurationName(QStringLiteral("SXHAESBH"));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("B"));
        KFields.K_BEWEGBER = 300;
        KFields.K_FDIFF = 25;
    }

    /// DesignLoad and the input load in kN, the movement in mm.
    void Design(double load, double movement)
    {
        KFields.K_LAST = load;
        Calc.DesignLoad = load;
        KFields.K_WEG_EFF = movement;
    }

    QString Key() const { return QString::number(static_cast<qint64>(Calc.SelectedHangerKey)); }
};

TEST_F(HangerSelection, TheWorkedSpringExample)
{
    // Group 12 (15 kN), input hot load 10 kN, movement -20 mm. Range 1
    // (c = 200) and 2 (c = 100) deviate 40 % and 20 % > 15 %; range 3:
    // c = 15000 / 200 / 1.5 = 50 N/mm, cold 10000 - 50 x 20 = 9000 N, 10 %.
    setLoadGroups(QStringLiteral("LGH"), {{11, 6.5}, {12, 15.0}});
    addStandardParts({HangerRow(21012318)});
    KFields.K_FDIFF = 15;
    Design(10.0, -20.0);

    SelectSpringOrConstantHanger();

    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Key(), QStringLiteral("21012318"));
    EXPECT_EQ(T_STA_Rec.STA_NRN, 21012318.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_WARM_RES, 10.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_KALT_RES, 9.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_AUSG, 9.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BLOK, 9.0);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BERW, 10.0);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 10);
    EXPECT_DOUBLE_EQ(KFields.K_FDR_RATE, 50.0);
    EXPECT_EQ(KFields.K_ARBWEG, 200);
    // Positions: 200 x 9000 x 1.5 / 15000 - 100 = 80, 200 x 10000 x 1.5 / 15000 - 100 = 100.
    EXPECT_EQ(KFields.K_BLOCKIER, 80);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 100);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 80);
    EXPECT_EQ(Calc.TravelRange, 3);
    EXPECT_FALSE(Calc.ConstantHangerChosen);
    // Connection groups: full load 10 kN -> 12; half load 5 kN -> 11 (12 - 11 <= 2).
    EXPECT_EQ(Calc.SizeCode1, 12);
    EXPECT_EQ(Calc.SizeCode2, 12);
    EXPECT_EQ(Calc.SizeCode3, 11);
    EXPECT_DOUBLE_EQ(Calc.DesignLoad, 5.0);
}

TEST_F(HangerSelection, TheNextGroupIsTakenWithAShorterRange)
{
    // Travel reserve 20 mm: group 12 (12 kN) range 1 (c = 160) leaves 8800 N
    // below the 10000 N load, range 2 (c = 80) passes. Group 13 (15 kN)
    // range 1: c = 200, reserve 4000, band 9000..11000 holds 10000 and
    // 10000 - 200 x 4 = 9200 (8 %): taken.
    setLoadGroups(QStringLiteral("LGH"), {{11, 6.5}, {12, 12.0}, {13, 15.0}});
    addStandardParts({HangerRow(21012218), HangerRow(21013118)});
    KFields.K_WR_FH_MM = 20;
    Design(10.0, -4.0);

    SelectSpringOrConstantHanger();

    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Key(), QStringLiteral("21013118"));
    EXPECT_EQ(Calc.SizeCode1, 13);
    EXPECT_EQ(Calc.TravelRange, 1);
    EXPECT_EQ(KFields.K_ARBWEG, 50);
    EXPECT_DOUBLE_EQ(KFields.K_FDR_RATE, 200.0);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 8);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_KALT_RES, 9.2);
    // 50 x 9200 x 1.5 / 15000 - 25 = 21; bottom 50 x 10000 x 1.5 / 15000 - 25 = 25.
    EXPECT_EQ(KFields.K_BLOCKIER, 21);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 25);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 21);
}

TEST_F(HangerSelection, TheSmallestSpringKeyIsNeverReplaced)
{
    // Group 9 serves only range 2 (100 mm): 21009218. Group 10 would pass
    // with range 1, but that key is kept.
    setLoadGroups(QStringLiteral("LGH"), {{9, 2.5}, {10, 4.0}});
    addStandardParts({HangerRow(21009218), HangerRow(21010118)});
    Design(2.0, -2.0);
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Key(), QStringLiteral("21009218"));
    EXPECT_EQ(KFields.K_ARBWEG, 100);
    // Group 9 skips both connection searches.
    EXPECT_EQ(Calc.SizeCode2, 9);
    EXPECT_EQ(Calc.SizeCode3, 9);
}

TEST_F(HangerSelection, FirstRangesByGroupAndConfiguration)
{
    struct Case
    {
        const char *name;
        const char *key;
        int travel;
    };
    // Group 10, 3 kN without movement: the first range tried is taken.
    const Case cases[] = {
        {"SXHAESBH", "21010218", 100}, // groups below 11 start at 100 mm
        {"SXHRESBH", "29010118", 50},  // base-mounted: group 10 at 50 mm
        {"SXHAESAH", "25010218", 100}, // seated on steel
    };
    setLoadGroups(QStringLiteral("LGH"), {{10, 4.0}});
    addStandardParts({HangerRow(21010218), HangerRow(29010118), HangerRow(25010218)});
    for (const Case &c : cases) {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(c.name));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("B"));
        KFields.K_BEWEGBER = 300;
        KFields.K_FDIFF = 25;
        Design(3.0, 0.0);
        SelectSpringOrConstantHanger();
        ASSERT_EQ(ReadStatus, 0) << c.name << " " << CalcMessage.Msg.toStdString();
        EXPECT_EQ(Key(), QString::fromLatin1(c.key)) << c.name;
        EXPECT_EQ(KFields.K_ARBWEG, c.travel) << c.name;
    }
}

TEST_F(HangerSelection, LongSpringsOnlyWithTheirOption)
{
    // Group 15 (40 kN), 30 kN hot, -60 mm: ranges 1 to 3 fail (cold load
    // below 0, 53 %, 27 %); range 4 (300 mm, c = 88.9): 17.8 %.
    setLoadGroups(QStringLiteral("LGH"), {{15, 40.0}});
    setLoadGroups(QStringLiteral("LGK"), {{16, 63.0}});
    addStandardParts({HangerRow(21015418), HangerRow(11016215), HangerRow(11016315)});
    Design(30.0, -60.0);
    KFields.K_WEG_KZ = true;
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Key(), QStringLiteral("21015418"));
    EXPECT_EQ(KFields.K_ARBWEG, 300);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 18);

    // Without the option the springs stop at range 3: constant hanger.
    KFields.K_WEG_KZ = false;
    Design(30.0, -60.0);
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_TRUE(Calc.ConstantHangerChosen);
    EXPECT_TRUE(Key().startsWith(QStringLiteral("110")));
}

TEST_F(HangerSelection, OnlyTwoSpringGroupsAreTriedThenConstant)
{
    // Load reserve 50 %: group 11 (6.5 kN) and 12 (10 kN) cannot carry 5.5 kN
    // within their bands; group 13 could, but is never tried.
    setLoadGroups(QStringLiteral("LGH"), {{11, 6.5}, {12, 10.0}, {13, 16.0}});
    setLoadGroups(QStringLiteral("LGK"), {{12, 10.0}});
    addStandardParts({HangerRow(21013118), HangerRow(11012215)});
    KFields.K_LR_FH = 50;
    Design(5.5, 0.0);
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_TRUE(Calc.ConstantHangerChosen);
    EXPECT_TRUE(Calc.ConstantRouteTaken);
    EXPECT_EQ(Key(), QStringLiteral("11012215"));
    EXPECT_EQ(CalcMessage.NR, 0);
}

TEST_F(HangerSelection, AMovementBeyondTheSpringsGoesToConstantsAndKeepsTheNote)
{
    // 6 kN, 100 mm: band 6000, required travel 100; group 12 (8 kN): 150 mm
    // gives 150 x (1.5 - 0.75) = 112 >= 100.
    setLoadGroups(QStringLiteral("LGH"), {{12, 8.0}});
    setLoadGroups(QStringLiteral("LGK"), {{12, 8.0}});
    addStandardParts({HangerRow(11012215)});
    KFields.K_BEWEGBER = 99;
    Design(6.0, 100.0);
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(CalcMessage.NR, 5171);
    EXPECT_EQ(Key(), QStringLiteral("11012215"));
    EXPECT_EQ(KFields.K_ARBWEG, 112);
    EXPECT_EQ(KFields.K_ARBWEG_EFF, 112);
    EXPECT_DOUBLE_EQ(KFields.K_FDR_RATE, 0.0);
    // Positions A with the 4 kN mid load below the 6 kN design load:
    // (112 + 100) / 2 = 106, top (112 - 100) / 2 = 6, bottom 112 - 106.
    EXPECT_EQ(KFields.K_BLOCKIER, 106);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 6);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 6);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BLOK, 6.0);
    EXPECT_DOUBLE_EQ(Calc.PresetMidLoad, 4.0);
    EXPECT_DOUBLE_EQ(Calc.PresetNominalTravel, 150.0);
}

TEST(ConstantTravel, UsableTravelIsNominalAtHalfTheMaximumAndHalfAtTheEnds)
{
    EXPECT_EQ(ConstantUsableTravel(300, 5000, 10000), 300);
    EXPECT_EQ(ConstantUsableTravel(300, 10000, 10000), 150);
    EXPECT_EQ(ConstantUsableTravel(300, 0, 10000), 150);
    EXPECT_EQ(ConstantUsableTravel(150, 6000, 10000), 135);
    EXPECT_EQ(ConstantUsableTravel(150, 4000, 10000), 135);
}

TEST_F(HangerSelection, TheNextConstantGroupOnlyWhenStrictlyCheaper)
{
    // 9 kN, 120 mm: group 12 (12 kN) needs range 3 (150 mm gives 112,
    // 300 mm 225); group 13 (16 kN) gives 140 with range 2.
    struct Case
    {
        double secondPrice; // < 0: the second hanger has no catalogue row
        const char *key;
    };
    const Case cases[] = {{90.0, "11013215"}, {100.0, "11012315"}, {110.0, "11012315"}, {-1.0, "11012315"}};
    setLoadGroups(QStringLiteral("LGK"), {{12, 12.0}, {13, 16.0}});
    addStandardParts({HangerRow(11012315)});
    // The demo catalogue prices both hangers: this test sets its own prices.
    catalogue().exec(QStringLiteral("DELETE FROM PGCURE WHERE CUR_L_NR IN ('110123', '110132')"));
    addPrice(QStringLiteral("110123"), 100.0);
    bool secondAdded = false;
    for (const Case &c : cases) {
        if (c.secondPrice >= 0 && !secondAdded) {
            addStandardParts({HangerRow(11013215)});
            secondAdded = true;
        }
        if (c.secondPrice >= 0) {
            catalogue().exec(QStringLiteral("DELETE FROM PGCURE WHERE CUR_L_NR = '110132'"));
            addPrice(QStringLiteral("110132"), c.secondPrice);
        } else {
            catalogue().exec(QStringLiteral("DELETE FROM PGSTAT WHERE STA_NRN = 11013215"));
            zapra::data::ReleaseCatalogueTables();
        }
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHAESBH"));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("B"));
        Design(9.0, 120.0);
        SelectSpringOrConstantHanger();
        ASSERT_EQ(ReadStatus, 0) << c.secondPrice << " " << CalcMessage.Msg.toStdString();
        EXPECT_EQ(Key(), QString::fromLatin1(c.key)) << c.secondPrice;
        EXPECT_EQ(T_STA_Rec.STA_NRN, Calc.SelectedHangerKey);
        if (Key() == QLatin1String("11012315")) {
            EXPECT_EQ(KFields.K_ARBWEG, 225); // 300 x (1.5 - 0.75)
            EXPECT_EQ(Calc.SizeCode1, 12);
        } else {
            EXPECT_EQ(KFields.K_ARBWEG, 140); // 150 x (1.5 - 0.5625)
            EXPECT_EQ(Calc.SizeCode1, 13);
        }
    }
}

TEST_F(HangerSelection, SeatedConstantHangersReadTheirBasicPart)
{
    // Seventh letter "A" with brackets: 715GGi65; the completion reads
    // 110GGi15 and places it like a low-profile hanger.
    SetConfigurationName(QStringLiteral("SXHAESAH"));
    KFields.K_AUFLAGER_KZ = true;
    setLoadGroups(QStringLiteral("LGK"), {{12, 8.0}});
    addStandardParts({HangerRow(71512265), HangerRow(11012215)});
    KFields.K_BEWEGBER = 0;
    Design(6.0, 100.0);
    SelectSpringOrConstantHanger();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Key(), QStringLiteral("71512265"));
    EXPECT_EQ(T_STA_Rec.STA_NRN, 11012215.0);
    // Usable travel 150 x (1.5 - 0.75) = 112. Positions B: (112 + 100) / 2 =
    // 106; top (112 - 100) / 2 = 6; bottom 112 - 106.
    EXPECT_EQ(KFields.K_ARBWEG, 112);
    EXPECT_EQ(KFields.K_BLOCKIER, 106);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_TOP, 6);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 6);
}

TEST_F(HangerSelection, TravelLimitsOfConstantAndLowProfileHangers)
{
    struct Case
    {
        bool lowProfile;
        double movement;
        bool travelRefused;
    };
    const Case cases[] = {{false, 899, false}, {false, 900, true}, {true, 299, false}, {true, 300, true}};
    setLoadGroups(QStringLiteral("LGK"), {{12, 10.0}});
    setLoadGroups(QStringLiteral("LGI"), {{12, 10.0, 12, 1.0}});
    for (const Case &c : cases) {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHAESBH"));
        KFields.K_CONSTANT_DESIGN_KZ = c.lowProfile;
        Design(6.0, c.movement);
        SelectSpringOrConstantHanger();
        EXPECT_EQ(ReadStatus, 1);
        // Passing the travel check, the search goes on (and finds no hanger
        // that long, or no row for it).
        if (c.travelRefused) {
            EXPECT_EQ(CalcMessage.NR, 2720) << c.movement;
        } else {
            EXPECT_NE(CalcMessage.NR, 2720) << c.movement;
        }
    }
}

TEST_F(HangerSelection, LowProfileConstantHangers)
{
    setLoadGroups(QStringLiteral("LGI"), {{10, 4.0, 11, 0.8}, {12, 10.0, 13, 2.0}});
    addStandardParts({HangerRow(18010311), HangerRow(18012111), HangerRow(18012211)});
    struct Case
    {
        double load, movement;
        const char *key;
        int travel;
        int sizeCode;
        int group;
    };
    const Case cases[] = {
        {3.0, 10.0, "18010311", 300, 11, 10}, // group 10 only with 300 mm
        {6.0, 10.0, "18012111", 75, 13, 12},  // the first range long enough
        {6.0, 100.0, "18012211", 150, 13, 12},
    };
    for (const Case &c : cases) {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHAESBH"));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("A"));
        KFields.K_CONSTANT_DESIGN_KZ = true;
        KFields.K_ZUG_DRUCK_KZ = true;
        Design(c.load, c.movement);
        SelectSpringOrConstantHanger();
        ASSERT_EQ(ReadStatus, 0) << c.key << " " << CalcMessage.Msg.toStdString();
        EXPECT_EQ(Key(), QString::fromLatin1(c.key));
        EXPECT_EQ(KFields.K_ARBWEG, c.travel);
        EXPECT_EQ(KFields.K_ARBWEG_EFF, c.travel);
        EXPECT_EQ(Calc.SizeCode1, c.sizeCode);
        EXPECT_EQ(Calc.LowProfileGroup, c.group);
        EXPECT_FALSE(KFields.K_PTFE_KZ);
        EXPECT_FALSE(KFields.K_ZUG_DRUCK_KZ);
        // Positions B: (T + w) / 2.
        EXPECT_EQ(KFields.K_BLOCKIER, static_cast<int>((c.travel + c.movement) / 2));
    }
}

TEST_F(HangerSelection, FailuresOfTheSelection)
{
    struct Case
    {
        const char *what;
        double load, movement;
        bool lowProfile;
        int message;
    };
    const Case cases[] = {
        {"no spring group carries the load", 50.0, 0.0, false, 2172},
        {"spring load below 40 N", 0.03, 0.0, false, 2711},
        {"no load at all", 0.0, 0.0, false, 2711},
        {"a negative load", -2.0, 0.0, false, 2711},
        {"constant band below 130 N", 0.1, 400.0, false, 2712},
        {"low-profile band below 210 N", 0.2, 400.0, true, 2712},
        {"low-profile band above 100 kN", 120.0, 400.0, true, 2172},
        {"constant groups run out", 12.0, 500.0, false, 2173},
        {"the chosen spring has no row", 3.0, 0.0, false, 2714},
    };
    setLoadGroups(QStringLiteral("LGH"), {{9, 2.5}, {10, 4.0}});
    setLoadGroups(QStringLiteral("LGK"), {{12, 10.0}, {13, 16.0}});
    setLoadGroups(QStringLiteral("LGI"), {{12, 10.0, 13, 2.0}, {26, 160.0, 24, 40.0}});
    for (const Case &c : cases) {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHAESBH"));
        KFields.K_BEWEGBER = 300;
        KFields.K_FDIFF = 25;
        KFields.K_CONSTANT_DESIGN_KZ = c.lowProfile;
        Design(c.load, c.movement);
        SelectSpringOrConstantHanger();
        EXPECT_EQ(ReadStatus, 1) << c.what;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.what;
        EXPECT_FALSE(CalcMessage.Msg.isEmpty()) << c.what;
    }
}

TEST_F(HangerSelection, ASpringNeverCarriesANegativeLoad)
{
    // Input cold 500 N, 50 mm upward: the hot load of every spring of groups
    // 9 and 10 would be negative; group 9's first pass would not even look
    // at its band. The selection turns to constant hangers instead.
    setLoadGroups(QStringLiteral("LGH"), {{9, 2.5}, {10, 4.0}});
    setLoadGroups(QStringLiteral("LGK"), {{9, 1.25}});
    addStandardParts({HangerRow(21009218), HangerRow(21010218), HangerRow(21010318)});
    KFields.K_KALWAR_KZ = true;
    Design(0.5, 50.0);
    SelectSpringOrConstantHanger();
    EXPECT_TRUE(Calc.ConstantHangerChosen);
    EXPECT_FALSE(Calc.SelectedHangerKey > 20000000.0 && Calc.SelectedHangerKey < 30000000.0);
}

TEST_F(HangerSelection, LowProfileSpringsEndAtTheirThirdRange)
{
    // A low-profile spring support hanging (fourth letter not "R") with long
    // springs allowed: range 4 has no ratio; the next group is tried.
    setLoadGroups(QStringLiteral("LGH"), {{15, 40.0}});
    setLoadGroups(QStringLiteral("LGK"), {{16, 63.0}});
    addStandardParts({HangerRow(11016215), HangerRow(11016315)});
    CalcInputs.LowProfileSupport = true;
    KFields.K_WEG_KZ = true;
    KFields.K_FDIFF = 15;
    Design(30.0, -60.0);
    EXPECT_NO_THROW(SelectSpringOrConstantHanger());
    EXPECT_TRUE(Calc.ConstantHangerChosen);
}

TEST(LowProfileSprings, RatiosAndTravelUnits)
{
    EXPECT_DOUBLE_EQ(LowProfileSpringRatio(10, 2, 1.25), 1.585365854);
    EXPECT_DOUBLE_EQ(LowProfileSpringRatio(17, 3, 1.5), 2.5);
    EXPECT_DOUBLE_EQ(LowProfileSpringRatio(19, 1, 1.5), 3.000075002);
    EXPECT_DOUBLE_EQ(LowProfileSpringRatio(9, 5, 1.1904), 1.1904);
    EXPECT_DOUBLE_EQ(LowProfileSpringRatio(20, 4, 1.5), 1.5);
    EXPECT_THROW(LowProfileSpringRatio(12, 4, 1.5), ECalcRangeError);
    EXPECT_EQ(LowProfileTravelUnit(10, 25), 20);
    EXPECT_EQ(LowProfileTravelUnit(16, 25), 20);
    EXPECT_EQ(LowProfileTravelUnit(17, 25), 15);
    EXPECT_EQ(LowProfileTravelUnit(19, 25), 12);
    EXPECT_EQ(LowProfileTravelUnit(9, 25), 25);
}
