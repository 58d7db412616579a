// The walk of supports on a strut or a shock absorber, over the few rows a
// test puts in place: the element by width, the placeholder, the fixed
// dynamic parts, the sections and every retry with its bounded end.
//   34015000 element of width 150: E 100, force 50 (x 1.33 = 66.5,
//     x 1.72 = 86), groups up to 7; 34015001 the same with force 100.
//   350cc000 fixed part of size cc: E 200.
//   Level distance 1500: the strut's length is 1500 - 100 - 200 = 1200.

#include "CalcTestSupport.h"

#include "calc/uCalcMessages.h"
#include "calc/uDynamicElements.h"
#include "calc/uStdPartSelect.h"
#include "calc/uSupportBuilder.h"
#include "calc/uSupportWalks.h"
#include "common/CblTools.h"

using namespace zapra::test;

namespace {

struct TWalkDynRow
{
    double Key;
    int E = 0;
    int EMin = 0;
    int EMax = 0;
    int Stroke = 0;
    int Lambda = 150;
    double Force = 0.0;
    int GroupMax = 7;
};

class DynamicWalk : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        addRows({{34010000, 100, 0, 0, 0, 0, 500.0}, {34015000, 100, 0, 0, 0, 0, 50.0}, {34015001, 100, 0, 0, 0, 0, 100.0}});
        for (int size = 1; size <= 8; ++size)
            addRows({{350.0 * 100000 + size * 1000, 200}});
    }

    void addRows(std::initializer_list<TWalkDynRow> rows)
    {
        for (const TWalkDynRow &r : rows)
            catalogue().exec(QStringLiteral("INSERT INTO PGDYNA (DYN_NRN, DYN_L_NR, DYN_E, DYN_GEW, DYN_E_MIN, DYN_E_MAX, "
                                            "DYN_HUB, DYN_LAMBDA, DYN_KRAFT, DYN_LG_MAX, DYN_LG_MIN) "
                                            "VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1)"),
                             {r.Key, QStringLiteral("%1").arg(static_cast<qlonglong>(r.Key) / 100), r.E, r.EMin, r.EMax,
                              r.Stroke, r.Lambda, r.Force, r.GroupMax});
        zapra::data::ReleaseCatalogueTables();
    }

    /// A support of the configuration `name` with the slots 340, `element`,
    /// 350 and the size code `size`.
    void design(const char *name, int size, const char *element = "390")
    {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(name));
        MoveStr2Chars(T_ABHG_Rec.Slot(1), QStringLiteral("340"));
        MoveStr2Chars(T_ABHG_Rec.Slot(2), QString::fromLatin1(element));
        MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("350"));
        MoveStr2Chars(T_ABHG_Rec.Slot(4), QStringLiteral("000"));
        Calc.SizeCode1 = 12;
        Calc.SizeCode4 = static_cast<std::int16_t>(size);
        Calc.SizeCode5 = static_cast<std::int16_t>(size);
        KFields.K_BREITE = 123.9;
        KFields.K_LAST = 10;
        Calc.LevelDistance[1] = 1500;
        messages.Clear();
    }

    void build()
    {
        SetUpBuilderPass();
        BuildStrutAndShockAbsorberParts();
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

TEST_F(DynamicWalk, StrutSupportEndToEnd)
{
    addRows({{39040001, 0, 1000, 1400}});
    design("DXHYSSXX", 4);
    build();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(KFields.K_BTL_8[1], 34015000);
    EXPECT_EQ(KFields.K_BTL_8[2], 39040001);
    EXPECT_EQ(KFields.K_BTL_8[3], 35004000);
    EXPECT_EQ(KFields.K_BTL_8[4], 0);
    EXPECT_EQ(KFields.K_ANZ[2], 1);
    EXPECT_EQ(Calc.ChainTotal, 300);
    EXPECT_EQ(Calc.StrutLength, 1200);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 1200);
}

TEST_F(DynamicWalk, WidthSearchStartsAtTheTruncatedWidth)
{
    // 123.9 starts at 34012300 (digits 0123): the 100 mm element (34010000,
    // which would carry anything) lies before it; 100.9 is 0100.
    addRows({{39040001, 0, 1000, 1400}});
    const struct
    {
        double width, element;
    } cases[] = {{123.9, 34015000}, {100.0, 34010000}, {100.9, 34010000}, {150.9, 34015000}};
    for (const auto &c : cases) {
        design("DXHYSSXX", 4);
        KFields.K_BREITE = c.width;
        build();
        ASSERT_EQ(ReadStatus, 0) << c.width;
        EXPECT_EQ(KFields.K_BTL_8[1], c.element) << c.width;
    }
    design("DXHYSSXX", 4);
    KFields.K_BREITE = 400;
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2718);
}

TEST_F(DynamicWalk, WidthSearchRatesTheDynamicLoadCases)
{
    addRows({{39040001, 0, 1000, 1400}});
    struct Case
    {
        double load2, load3;
        double element;
    };
    // Force 50 carries 66.5 and 86; beyond, the row of force 100 is taken.
    const Case cases[] = {{66.5, 86.0, 34015000}, {66.6, 0.0, 34015001}, {0.0, 86.1, 34015001}};
    for (const Case &c : cases) {
        design("DXHYSSXX", 4);
        KFields.K_LAST_DYN_2 = c.load2;
        KFields.K_LAST_DYN_3 = c.load3;
        build();
        ASSERT_EQ(ReadStatus, 0) << c.load2 << " " << c.load3;
        EXPECT_EQ(KFields.K_BTL_8[1], c.element) << c.load2 << " " << c.load3;
    }
    // No row carries 200: 2718.
    design("DXHYSSXX", 4);
    KFields.K_LAST_DYN_2 = 200;
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2718);
}

TEST_F(DynamicWalk, StrutOfTheNextSizeRestartsTheWalkOnce)
{
    // Size 3 ends at 1100: the strut search moves to size 4, and the second
    // walk composes every key with it.
    addRows({{39030001, 0, 300, 1100}, {39040001, 0, 1000, 1400}});
    design("DXHYDSXX", 3);
    build();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(Calc.SizeCode4, 4);
    EXPECT_EQ(Calc.SizeCode5, 4);
    EXPECT_EQ(KFields.K_BTL_8[2], 39040001);
    EXPECT_EQ(KFields.K_ANZ[2], 2); // twin, letter 5 "D"
    // The element by width sets the pieces back to 1 for the parts after it.
    EXPECT_EQ(KFields.K_BTL_8[3], 35004000);
    EXPECT_EQ(KFields.K_ANZ[3], 1);
}

TEST_F(DynamicWalk, EveryRetryThatCannotSucceedEndsWithItsMessage)
{
    // Strut: size 7 too short, a size 8 row follows: the walk starts again
    // with size 8, whose element by width the table lacks (2718); with one
    // the strut of size 8 is taken.
    addRows({{39070001, 0, 300, 1100}, {39080001, 0, 300, 3000}});
    design("DXHYSSXX", 7);
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2718);
    addRows({{34015002, 100, 0, 0, 0, 0, 300.0, 8}});
    design("DXHYSSXX", 7);
    build();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Calc.SizeCode4, 8);
    EXPECT_EQ(KFields.K_BTL_8[1], 34015002);
    EXPECT_EQ(KFields.K_BTL_8[2], 39080001);
    EXPECT_EQ(KFields.K_BTL_8[3], 35008000);

    // Shock absorber: 2 x 0 + 301 exceeds every size; 1 -> 2 -> 3 -> 4,
    // then 2741 for good.
    design("DXHYSSXH", 1, "300");
    KFields.K_WEG_EFF = 301;
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2741);
    EXPECT_EQ(Calc.SizeCode4, 4);

    // Angled load: the part of type 350 never carries the load (no load
    // group rows): sizes up to 7, then 2770.
    design("DXHYESXS", 3);
    setLoadGroups(QStringLiteral("LGC"), std::initializer_list<TLoadGroupRow>{});
    Calc.ArrangementAngle = 30.0;
    T_ABHG_Rec.Slot(1).fill(u'0');
    MoveStr2Chars(T_ABHG_Rec.Slot(1), QStringLiteral("390"));
    MoveStr2Chars(T_ABHG_Rec.Slot(2), QStringLiteral("350"));
    MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("000"));
    Calc.LevelDistance[1] = 100;
    KFields.K_LAST = 1000;
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2770);
    EXPECT_EQ(Calc.SizeCode4, 7);
}

TEST_F(DynamicWalk, NoStrutOfTheLengthProposesTheHeadroomRange)
{
    // Size 4 struts 1300..1400 and 1350..1800: the length 1200 lies below
    // both; range 1300 + 300 .. 1800 + 300.
    addRows({{39040001, 0, 1300, 1400}, {39040002, 0, 1350, 1800}});
    design("DXHYSSXX", 4);
    build();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Range"));
    EXPECT_EQ(Calc.CorrectionValue, 1600);
    EXPECT_EQ(Calc.CorrectionValue2, 2100);
    EXPECT_EQ(lastMessage(), QStringLiteral("Rigid strut selection requires different headroom dimension. "
                                            "Min.  1600 mm or max. 2100 mm required!"));

    // The length fits a strut that cannot carry the load: 2770.
    catalogue().exec(QStringLiteral("UPDATE PGDYNA SET DYN_LAMBDA = 0, DYN_PARA_B = 5, DYN_E_MIN = 1000 "
                                    "WHERE DYN_NRN IN (39040001, 39040002)"));
    zapra::data::ReleaseCatalogueTables();
    design("DXHYSSXX", 4);
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2770);
}

TEST_F(DynamicWalk, StrutAngleAndMissingSection)
{
    addRows({{39040001, 0, 1000, 1400}});
    design("DXHYSSXX", 4);
    KFields.K_WEG_DYN_LAT = 127; // 6.07 degrees on 1200 mm
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 1633);

    design("DXHYSSXX", 4);
    KFields.K_WEG_DYN_HOR = -127;
    build();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 1634);

    // No place for the element: the element by width and fixed parts
    // only, at any height (also that of the parts, 100 + 200 + 200), or
    // not even the element by width. Every dynamic support holds the pipe
    // by an element between its connection points: refused.
    for (const bool byWidth : {true, false}) {
        for (const std::int32_t headroom : {1500, 500}) {
            SCOPED_TRACE(headroom);
            design("DXHYSSXX", 4, "350");
            Calc.LevelDistance[1] = headroom;
            if (!byWidth)
                MoveStr2Chars(T_ABHG_Rec.Slot(1), QStringLiteral("350"));
            build();
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, calcmsg::NoDynamicElementSection.Identifier);
            EXPECT_TRUE(lastMessage().isEmpty()) << lastMessage().toStdString();
        }
    }
}

} // namespace
