// The pipe clamp selection over the demo catalogue. The rows a case expects
// are derived by hand from the demo generator's rules
// (tools/catalogue/demo_pipe_side_parts.py) and written beside each case:
// pipe 168.3 mm is diameter code 15; 200 degC is temperature class 2
// (T1 250, class 1 T0 100). Type 43 rows of code 15, class 2:
//   43150210 light:  E 144, groups 13-16, K 27.15, KI 35.91, hydro 63.15
//   43150220 heavy:  E 164, groups 15-18, K 67.85, KI 89.74, insulation 100
//   43150230 coupled (two halves): E 174, groups 16-19, K 135.71
//   43150250 alloy:  E 154, groups 14-17, K 53.84, KI 59.83
// Connection part 611 of group g: E 30 + 5 (g - 9), one accessory piece.

#include "CalcTestSupport.h"

#include "calc/uCalcMessages.h"
#include "calc/uPipeClampSelect.h"
#include "calc/uStdPartSelect.h"
#include "support/CatalogueRows.h"

#include <string>
#include <vector>

using namespace zapra::test;

namespace {

class PipeClamp : public DemoCatalogueCalcTest
{
protected:
    /// A hanging support holding a horizontal pipe.
    void design(double diameter, double temperature, double load, int group, const char *name = "SXHASSAH")
    {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(name));
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = diameter;
        KFields.K_TEM = temperature;
        KFields.K_LAST = load;
        Calc.TallyCode = static_cast<std::int16_t>(group);
        Calc.SelectedHangerKey = 11111111; // no spring hanger
        messages.Clear();
    }

    /// The builder's call: the connection part of the group appended, the
    /// clamp's slot reserved.
    void connectionPart(int group)
    {
        Calc.PartQuantity = 1;
        SetKey(Calc.PartKey, QStringLiteral("611") + QStringLiteral("%1").arg(group, 2, 10, QLatin1Char(u'0')) + QStringLiteral("000"));
        AppendStandardPart();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        Calc.SelectionCount += 1;
    }

    /// The estimate call of the calculation driver: only the row.
    void estimate()
    {
        Calc.ClampCallMode = u'8';
        SelectPipeClamp();
        Calc.ClampCallMode = u' ';
    }

    double chosen() const { return ReadStatus == 0 ? T_RSL_Rec.RSL_NRN : 0.0; }

    /// The pipe clamps of the demo's light, heavy and coupled variants only:
    /// the alloy clamps of variant 6 take every connection from group 9 up
    /// and would answer where these tests look at the load group rules.
    void WithoutWideConnectionClamps()
    {
        catalogue().exec(QStringLiteral("DELETE FROM PGRSRSL WHERE RSL_NRN BETWEEN 43000000 AND 43999999 "
                                        "AND MOD(RSL_NRN, 100) = 60"));
        zapra::data::ReleaseCatalogueTables();
    }

    std::vector<std::pair<double, int>> list() const
    {
        std::vector<std::pair<double, int>> entries;
        for (int i = 1; i <= Calc.SelectionCount; ++i)
            entries.emplace_back(Calc.SelectionList[i].Key, Calc.SelectionList[i].Count);
        return entries;
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

TEST_F(PipeClamp, RowsChosenByDiameterTemperatureLoadAndHydroTest)
{
    struct Case
    {
        const char *what;
        double diameter, temperature, load;
        int group;
        double hydro;        // > 0: hydro test with this load
        double expectedKey;  // 0: fails
        int expectedMessage; // numbered message when it fails
    };
    const Case cases[] = {
        {"load below K", 168.3, 200, 20, 13, 0, 43150210, 0},
        // 35.91 - (200 - 100) x (35.91 - 27.15) / 150 = 30.07
        {"interpolated 30.07 carries 30", 168.3, 200, 30, 13, 0, 43150210, 0},
        // at 210 degC: 35.91 - 110 x 8.76 / 150 = 29.49: the heavy one
        {"interpolated 29.49 does not", 168.3, 210, 30, 15, 0, 43150220, 0},
        // the estimate skips the load group test: heavy (hydro 157.8)
        {"hydro-test load 70", 168.3, 200, 30, 13, 70, 43150220, 0},
        // above every row's hydro-test load (coupled 315.6)
        {"hydro-test load 400", 168.3, 200, 30, 13, 400, 0, 2736},
        {"no row carries it", 168.3, 200, 500, 13, 0, 0, 2737},
        // 114.3 mm is code 12; 300 degC class 3: 43120310, K 15.22
        {"next diameter class", 114.3, 300, 10, 12, 0, 43120310, 0},
        // 110 mm reads as the class of 114.3 (the next at or above it)
        {"diameter between classes", 110.0, 300, 10, 12, 0, 43120310, 0},
        {"no temperature class", 168.3, 700, 10, 13, 0, 0, 2737},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        design(c.diameter, c.temperature, c.load, c.group);
        KFields.K_HYDTEST_KZ = c.hydro > 0;
        KFields.K_HYDRO_LAST = c.hydro;
        estimate();
        EXPECT_EQ(chosen(), c.expectedKey) << CalcMessage.Msg.toStdString();
        if (c.expectedKey != 0.0) {
            EXPECT_EQ(Calc.ColumnIndex, 1);
            EXPECT_EQ(KFields.K_BRT_ZAEHL, 1);
            EXPECT_EQ(PartKeyValue(), c.expectedKey);
        } else {
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, c.expectedMessage);
            EXPECT_EQ(PartKeyText(), QStringLiteral("00000000"));
        }
        EXPECT_TRUE(messages.Requests().empty()) << "the estimate asks nothing";
        EXPECT_EQ(Calc.SelectionCount, 0) << "and leaves the selection list alone";
        EXPECT_EQ(Calc.ChainLength, 0);
    }
}

TEST_F(PipeClamp, MarkedDiametersAtTheTableEndEndTheWalk)
{
    // 600 mm: only the 610 row lies above it; marked 'Y' it is skipped and
    // the walk ends with the table (no endless read past the last row).
    changeCatalogue(QStringLiteral("UPDATE DURDAT SET D_LG_KZ = 'Y' WHERE D_R_DM_KZ = 24"));
    design(600, 200, 20, 13);
    estimate();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2737);
}

TEST_F(PipeClamp, TypesByOptionsAndTheirLimits)
{
    struct Case
    {
        const char *what;
        const char *name;
        double diameter, temperature, load;
        int group;
        void (*options)();
        double expectedKey;
        int expectedMessage;
    };
    const Case cases[] = {
        // U-bolt (letter 5 'X'): class 03 and the material digit: 60.3 mm is
        // code 07, K 3.83
        {"U-bolt", "SXHAXSAH", 60.3, 20, 3, 11, [] { CalcInputs.UBoltMaterialState = 2; }, 40070320, 0},
        {"U-bolt above 558.8 mm", "SXHAXSAH", 610, 20, 3, 11, [] {}, 0, 2730},
        {"U-bolt, non-standard diameter", "SXHAXSAH", 60.3, 20, 3, 11, [] { MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral("S")); }, 0, 2728},
        // Three-bolt clamps (42) when asked for and without insulation: K 21.74
        {"type 42", "SXHASSAH", 168.3, 200, 20, 13, [] { KFields.K_TYP_42_KZ = true; }, 42150210, 0},
        // none of 42 carries 30 (KI 28.75): type 43 silently
        {"42 falls back to 43", "SXHASSAH", 168.3, 200, 30, 13, [] { KFields.K_TYP_42_KZ = true; }, 43150210, 0},
        {"42 only without insulation", "SXHASSAH", 168.3, 200, 20, 13,
         [] {
             KFields.K_TYP_42_KZ = true;
             KFields.K_DAEMMST = 10;
         },
         43150210, 0},
        // Weld-on lugs for elbows (41): up to class 3, insulation up to 100
        {"type 41", "SXHASSAH", 168.3, 200, 20, 13, [] { KFields.K_HOR_TYP = 2; }, 41150210, 0},
        {"type 41 above class 3", "SXHASSAH", 168.3, 360, 20, 13, [] { KFields.K_HOR_TYP = 2; }, 0, 4101},
        {"type 41 insulation", "SXHASSAH", 168.3, 200, 20, 13,
         [] {
             KFields.K_HOR_TYP = 2;
             KFields.K_DAEMMST = 120;
         },
         0, 4100},
        // Riser clamps above class 11: 48 below code 7, 45 from code 7
        {"riser 48 at 48.3 mm, 560 degC", "SXVASSAH", 48.3, 560, 2, 9,
         [] {
             KFields.K_ROHRRI_KZ = false;
             KFields.K_BREITE = 400;
         },
         0, 2731},
        {"riser 45 at 168.3 mm, 560 degC", "SXVASSAH", 168.3, 560, 2, 13,
         [] {
             KFields.K_ROHRRI_KZ = false;
             KFields.K_KNAG_KZ = true;
             KFields.K_BREITE = 400;
         },
         0, 2731},
        // 48 of code 15 at class 12: the alloy row, width 418 in column 2
        {"riser 48 at 168.3 mm, 560 degC", "SXVASSAH", 168.3, 560, 2, 13,
         [] {
             KFields.K_ROHRRI_KZ = false;
             KFields.K_BREITE = 400;
         },
         48151250, 0},
        // A guided clamp base under the pipe: movement within the guide (100)
        {"guided base, 99 mm", "SXHRSLXS", 168.3, 200, 20, 13,
         [] {
             KFields.K_RLFUEHRUNG_ZHL = 1;
             KFields.K_WEG_X = -99;
         },
         49150211, 0},
        {"guided base, 100 mm", "SXHRSLXS", 168.3, 200, 20, 13,
         [] {
             KFields.K_RLFUEHRUNG_ZHL = 1;
             KFields.K_WEG_X = 100;
         },
         0, 2726},
        // Low-temperature bases and the variants 11/12 are left out on request
        {"no low-temperature base", "SXHASLXH", 168.3, 200, 20, 13, [] { KFields.K_RLAGER_WST_KZ = true; }, 49150220, 0},
        {"two-way base", "SXHASLXH", 168.3, 200, 20, 13, [] { KFields.K_T49G_KZ = QStringLiteral("1"); }, 49150220, 0},
        {"blank base kind", "SXHASLXH", 168.3, 200, 20, 13, [] { KFields.K_T49G_KZ = QStringLiteral(" "); }, 49150211, 0},
        // The first base of the size in key order
        {"the first base in key order", "SXHRSLXS", 114.3, -20, 1, 9, [] {}, 49120111, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        design(c.diameter, c.temperature, c.load, c.group, c.name);
        c.options();
        estimate();
        EXPECT_EQ(chosen(), c.expectedKey) << CalcMessage.Msg.toStdString();
        if (c.expectedKey == 0.0) {
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, c.expectedMessage);
        }
    }
}

TEST_F(PipeClamp, AClampBaseOfVariantDigitZeroIsARowLikeAnyOther)
{
    // A base numbered with variant digit '0' is searched like every other:
    // a copy of the demo's plain base 49120135 numbered 49120100 comes first
    // in key order and is taken.
    CopyCatalogueRow(catalogue(), QStringLiteral("PGRSRSL"), QStringLiteral("RSL_NRN"), 49120135, 49120100);
    design(114.3, -20, 1, 9, "SXHRSLXS");
    estimate();
    EXPECT_EQ(chosen(), 49120100.0) << CalcMessage.Msg.toStdString();
}

TEST_F(PipeClamp, RiserClampsTakeTheFirstWidthStepThatReachesTheWidth)
{
    // Riser clamp 48 of code 15: widths 318, 418, 518, 618, 718 mm.
    const struct
    {
        double width;
        int column;
        double stepWidth;
    } cases[] = {{318, 1, 318}, {318.5, 2, 418}, {450, 3, 518}, {718, 5, 718}};
    for (const auto &c : cases) {
        design(168.3, 200, 20, 13, "SXVASSAH");
        KFields.K_ROHRRI_KZ = false;
        KFields.K_BREITE = c.width;
        estimate();
        EXPECT_EQ(chosen(), 48150210) << c.width;
        EXPECT_EQ(Calc.ColumnIndex, c.column);
        EXPECT_EQ(KFields.K_BRT_ZAEHL, c.column);
        EXPECT_EQ(KFields.K_BREITE_2, c.stepWidth);
    }
    // Narrower than the first step, wider than the last: routed, with the
    // width offered for correction (also in the estimate).
    for (const auto &[width, text, hint] :
         {std::tuple{300.0, "Min. width of riser clamp is 318 mm!", 318.0}, std::tuple{800.0, "Max. width of riser clamp is 718 mm!", 718.0}}) {
        design(168.3, 200, 20, 13, "SXVASSAH");
        KFields.K_ROHRRI_KZ = false;
        KFields.K_BREITE = width;
        estimate();
        EXPECT_EQ(ReadStatus, 6);
        EXPECT_EQ(lastMessage(), QString::fromLatin1(text));
        EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Width"));
        EXPECT_EQ(static_cast<double>(Calc.CorrectionValue), hint);
    }
}

TEST_F(PipeClamp, ASmallerConnectionIsToleratedOnlyInTheSecondPass)
{
    WithoutWideConnectionClamps();
    // Group 12 below every row of code 15 (light 13-16): refused in the
    // first pass; 12 + 2 = 14 reaches 13 in the second.
    design(168.3, 200, 20, 12);
    connectionPart(12);
    SelectPipeClamp();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Clamp with load group connection LG2 not available!"));

    design(168.3, 200, 20, 12);
    KFields.K_RSRL_AN = true;
    connectionPart(12);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150210);
    EXPECT_EQ(KFields.K_RSRL_AN_KZ[0], u'S');
    EXPECT_TRUE(KFields.K_RSRL_AN) << "the option is put back";

    // Code 10 tolerates a distance of two (114.3 mm, class 3: light 12-15).
    design(114.3, 300, 10, 10);
    KFields.K_RSRL_AN = true;
    connectionPart(10);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43120310);
    EXPECT_EQ(KFields.K_RSRL_AN_KZ[0], u'S');

    // Letter 8 'S' (single part form, rigid supports): silent, status 8.
    design(168.3, 200, 20, 12, "SXHASSAS");
    KFields.K_RSRL_AN = true;
    connectionPart(12);
    SelectPipeClamp();
    EXPECT_EQ(ReadStatus, 8);
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_TRUE(KFields.K_RSRL_AN);

    // The estimate does not test the load group.
    design(168.3, 200, 20, 12);
    estimate();
    EXPECT_EQ(chosen(), 43150210);
    EXPECT_EQ(KFields.K_RSRL_AN_KZ[0], u' ');
}

TEST_F(PipeClamp, APipeClampWithinTheInsulationIsReplacedOnRequest)
{
    WithoutWideConnectionClamps();
    // Group 15, insulation 50: light clearance 144 - 84.15 - 27 = 32.85;
    // heavy 164 - 84.15 - 27 = 52.85.
    design(168.3, 200, 20, 15);
    KFields.K_DAEMMST = 50;
    connectionPart(15);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150220);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(lastMessage(), QStringLiteral("Connection part is within of insulation of clamp 431512 !\rTry to select a different clamp?"));
    EXPECT_EQ(Calc.ChosenClampKey, 43150210);
    // The next selection of the same calculation does not ask again.
    messages.Clear();
    Calc.SelectionCount = 2;
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150220);
    EXPECT_TRUE(messages.Requests().empty());

    // No keeps the light clamp.
    design(168.3, 200, 20, 15);
    KFields.K_DAEMMST = 50;
    connectionPart(15);
    messages.Answer(mrNo);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150210);

    // Insulation 60 once a different clamp was asked for: nothing fits.
    design(168.3, 200, 20, 15);
    KFields.K_DAEMMST = 60;
    connectionPart(15);
    SelectPipeClamp();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2732);

    // A clamp with a permitted insulation (heavy, 100 mm): within it taken,
    // beyond it refused with a warning.
    for (const auto &[insulation, key] : {std::pair{90.0, 43150220.0}, std::pair{120.0, 0.0}}) {
        design(168.3, 210, 30, 15);
        KFields.K_DAEMMST = insulation;
        connectionPart(15);
        SelectPipeClamp();
        EXPECT_EQ(chosen(), key) << insulation;
        if (key == 0.0) {
            EXPECT_EQ(CalcMessage.NR, 2732);
            EXPECT_EQ(lastMessage(), QStringLiteral("Type 431522 only with insulation <= 100 mm (3.94 inch)!"));
        }
    }
}

TEST_F(PipeClamp, AClampBaseTooLowForTheInsulationOffersATallerOne)
{
    // Bases of code 15, class 2: 49150211 clearance 184 - 84.15 = 99.85,
    // 49150212 (491522) 149.85, 49150220 99.85, 49150230 199.85.
    const QString question = QStringLiteral("Insulation thickness overstep base dimension of clamp 491512,\r\n"
                                            "select different base clamp 491522?");
    design(168.3, 200, 20, 13, "SXHASLXH");
    KFields.K_DAEMMST = 120;
    Calc.SelectionCount = 1;
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 49150212);
    EXPECT_EQ(lastMessage(), question);
    EXPECT_EQ(Calc.ChosenClampKey, 49150212);
    EXPECT_EQ(Calc.AlternativeClampKey, 49150212);
    messages.Clear();
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 49150212);
    EXPECT_TRUE(messages.Requests().empty()) << "decided for the calculation";

    // No keeps the first candidate, also for the next pass.
    design(168.3, 200, 20, 13, "SXHASLXH");
    KFields.K_DAEMMST = 120;
    Calc.SelectionCount = 1;
    messages.Answer(mrNo);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 49150211);
    EXPECT_EQ(Calc.ChosenClampKey, 49150211);
    EXPECT_EQ(Calc.AlternativeClampKey, 49150212);
    messages.Clear();
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 49150211);
    EXPECT_TRUE(messages.Requests().empty());

    // Outside a batch "All" keeps the first candidate.
    design(168.3, 200, 20, 13, "SXHASLXH");
    KFields.K_DAEMMST = 120;
    Calc.SelectionCount = 1;
    messages.Answer(mrAll);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 49150211);

    // No base high enough: a note, and the first candidate.
    design(168.3, 200, 20, 13, "SXHASLXH");
    KFields.K_DAEMMST = 250;
    Calc.SelectionCount = 1;
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 49150211);
    EXPECT_EQ(lastMessage(), QStringLiteral("Insulation thickness overstep base dimension!"));
}

TEST_F(PipeClamp, InABatchTheBaseQuestionIsAskedOnceWithAll)
{
    CalcInputs.BatchRun = true;
    int asked = 0;
    for (int support = 0; support < 3; ++support) {
        // Each support is a calculation of its own; the batch's answer stays.
        const TCalcInputs inputs = CalcInputs;
        design(168.3, 200, 20, 13, "SXHASLXH");
        CalcInputs = inputs;
        KFields.K_DAEMMST = 120;
        Calc.SelectionCount = 1;
        if (support == 0)
            messages.Answer(mrAll);
        SelectPipeClamp();
        asked += static_cast<int>(messages.Requests().size());
        EXPECT_EQ(chosen(), 49150212) << support;
    }
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(CalcInputs.AnswerAllGiven);

    // "No" in a batch is asked again for the next support.
    CalcInputs = TCalcInputs();
    CalcInputs.BatchRun = true;
    asked = 0;
    for (int support = 0; support < 2; ++support) {
        const TCalcInputs inputs = CalcInputs;
        design(168.3, 200, 20, 13, "SXHASLXH");
        CalcInputs = inputs;
        KFields.K_DAEMMST = 120;
        Calc.SelectionCount = 1;
        messages.Answer(mrNo);
        SelectPipeClamp();
        asked += static_cast<int>(messages.Requests().size());
        EXPECT_EQ(chosen(), 49150211);
    }
    EXPECT_EQ(asked, 2);
}

TEST_F(PipeClamp, TheLowTemperatureMaterialQuestion)
{
    // 50 kN, group 14 at 200 degC: light and heavy fail (load, group 15),
    // the alloy clamp 43150250 (digit 7 '5', class 2) carries it.
    design(168.3, 200, 50, 14);
    connectionPart(14);
    SelectPipeClamp();
    // Yes: a special clamp; the load group tests are off from now on, so
    // the heavy clamp is taken.
    EXPECT_EQ(chosen(), 43150220);
    EXPECT_EQ(messages.Requests().size(), 1u);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Attention: Problem with the load group area")));
    EXPECT_EQ(Calc.LowTempClampChoice, u'+');
    EXPECT_EQ(KFields.K_RSRL_AN_KZ[0], u'S');
    // A later selection of the calculation keeps the group tests off.
    messages.Clear();
    Calc.SelectionCount = 2;
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150220);
    EXPECT_TRUE(messages.Requests().empty());

    design(168.3, 200, 50, 14);
    connectionPart(14);
    messages.Answer(mrNo);
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150250);
    EXPECT_EQ(Calc.LowTempClampChoice, u'-');
    EXPECT_EQ(KFields.K_RSRL_AN_KZ[0], u' ');

    // A test start answers Yes without a window.
    design(168.3, 200, 50, 14);
    connectionPart(14);
    CalcInputs.TestStartAnswersYes = true;
    SelectPipeClamp();
    EXPECT_EQ(chosen(), 43150220);
    EXPECT_TRUE(messages.Requests().empty());

    // The estimate never asks (and, without the group test, the heavy
    // clamp is found before the alloy one).
    design(168.3, 200, 50, 14);
    estimate();
    EXPECT_EQ(chosen(), 43150220);
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(PipeClamp, TheClampRewritesTheConnectionPartByItsCatalogueNumber)
{
    struct Case
    {
        const char *what;
        int group;
        double load;
        const char *update; // catalogue change of 43150210, or nullptr
        std::vector<std::pair<double, int>> list;
        long double chain;
    };
    const Case cases[] = {
        // 2nd character '3' without a second half: nothing rewritten.
        {"431512", 13, 20, nullptr, {{61113000, 1}, {43150210, 1}}, 50 + 144},
        // '3' with two halves: the plate of the group, the companion 77,
        // then the clamp with count 2 (43150230, "431532": 77 15 00 32).
        {"431532 coupled", 17, 100, nullptr, {{61117000, 1}, {77150032, 1}, {43150230, 2}}, 70 + 0 + 174},
        // '2' with 6th character '7': the clamp takes the connection's place.
        {"422517", 13, 20, "RSL_L_NR = '422517'", {{43150210, 1}}, 144},
        {"422512", 13, 20, "RSL_L_NR = '422512'", {{61113000, 1}, {43150210, 1}}, 50 + 144},
        // '4' with two halves: the connection part becomes its 615 variant.
        {"441532 coupled", 13, 20, "RSL_L_NR = '441532', RSL_KOP_KZ = 1",
         {{61513000, 1}, {77150032, 1}, {43150210, 2}}, 50 + 0 + 144},
        // Others: the plate 611, or 615 for "44..5." numbers.
        {"441552", 13, 20, "RSL_L_NR = '441552'", {{61513000, 1}, {43150210, 1}}, 60 + 144},
        {"481512", 13, 20, "RSL_L_NR = '481512'", {{61113000, 1}, {43150210, 1}}, 50 + 144},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.update)
            changeCatalogue(QStringLiteral("UPDATE PGRSRSL SET %1 WHERE RSL_NRN = 43150210").arg(QLatin1String(c.update)));
        design(168.3, 200, c.load, c.group);
        connectionPart(c.group);
        SelectPipeClamp();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(list(), c.list);
        EXPECT_EQ(Calc.ChainLength, c.chain);
        // The connection's accessory is counted once.
        EXPECT_EQ(Calc.TallyCodes[1], c.group);
        EXPECT_EQ(Calc.TallyAmounts[1], 1);
        EXPECT_EQ(T_RSL_Rec.RSL_NRN, c.list.back().first) << "the clamp row stays in the buffer";
        if (c.update)
            changeCatalogue(QStringLiteral("UPDATE PGRSRSL SET RSL_L_NR = '431512', RSL_KOP_KZ = 0 WHERE RSL_NRN = 43150210"));
    }
}

TEST_F(PipeClamp, ARodSectionsMarkerBeforeTheClampStaysAndThePartsTheClampBringsFollowIt)
{
    // A hanger walk only looks the clamp's connection part up: its entry
    // holds the marker of the rod section above, where the transfer puts
    // the rods. The plate, the companion and the clamp come after the
    // marker, so the rods hang above them; the chain counts them as with a
    // connection part appended.
    struct Case
    {
        const char *what;
        int group;
        double load;
        const char *update; // catalogue change of 43150210, or nullptr
        std::vector<std::pair<double, int>> afterMarker;
        long double chain; // besides the looked-up part's E taken back
    };
    const Case cases[] = {
        {"431532 coupled", 17, 100, nullptr, {{61117000, 1}, {77150032, 1}, {43150230, 2}}, 70 + 0 + 174},
        {"422517", 13, 20, "RSL_L_NR = '422517'", {{43150210, 1}}, 144},
        {"481512", 13, 20, "RSL_L_NR = '481512'", {{61113000, 1}, {43150210, 1}}, 50 + 144},
        {"431512", 13, 20, nullptr, {{43150210, 1}}, 144},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.update)
            changeCatalogue(QStringLiteral("UPDATE PGRSRSL SET %1 WHERE RSL_NRN = 43150210").arg(QLatin1String(c.update)));
        design(168.3, 200, c.load, c.group);
        // The builder's slot of the connection part: looked up, its entry
        // the marker of rod section 1; the clamp's slot reserved.
        Calc.PartQuantity = 1;
        SetKey(Calc.PartKey, QStringLiteral("611") + QStringLiteral("%1").arg(c.group, 2, 10, QLatin1Char(u'0')) +
                                 QStringLiteral("000"));
        FindStandardPart();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        const long double lookedUp = T_STA_Rec.STA_E;
        Calc.SelectionCount = 1;
        Calc.SelectionList[1] = TSelectionEntry{1.0, 0};
        Calc.SelectionCount += 1;
        SelectPipeClamp();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        std::vector<std::pair<double, int>> expected{{1.0, 0}};
        expected.insert(expected.end(), c.afterMarker.begin(), c.afterMarker.end());
        EXPECT_EQ(list(), expected);
        const bool rewritten = c.afterMarker.size() > 1 || std::string(c.what) == "422517";
        EXPECT_EQ(Calc.ChainLength, c.chain - (rewritten ? lookedUp : 0));
        if (c.update)
            changeCatalogue(QStringLiteral("UPDATE PGRSRSL SET RSL_L_NR = '431512', RSL_KOP_KZ = 0 WHERE RSL_NRN = 43150210"));
    }
}

TEST_F(PipeClamp, ARewriteWithoutAConnectionPartBeforeTheClampIsRefused)
{
    // Elbow lugs (41, "411512") replace the part before them; a
    // configuration that put none there is refused, the list untouched.
    design(168.3, 200, 20, 13);
    KFields.K_HOR_TYP = 2;
    Calc.SelectionCount = 1;
    SelectPipeClamp();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2852);
    EXPECT_EQ(Calc.SelectionCount, 1);

    design(168.3, 200, 20, 13);
    KFields.K_HOR_TYP = 2;
    connectionPart(13);
    SelectPipeClamp();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(list(), (std::vector<std::pair<double, int>>{{61113000, 1}, {41150210, 1}}));
    EXPECT_EQ(Calc.ChainLength, 50 + 80);
}

TEST_F(PipeClamp, SupportsWithoutAClampTakeTheConnectionPartBack)
{
    design(168.3, 200, 20, 13);
    KFields.K_RSRL_OHNE = true;
    connectionPart(13);
    SelectPipeClamp();
    EXPECT_EQ(Calc.SelectionCount, 0);
    EXPECT_EQ(Calc.SelectionList[1].Key, 0.0);
    EXPECT_EQ(Calc.ChainLength, 0);

    // Letter 6 'L': the connection part stays.
    design(168.3, 200, 20, 13, "SXHASLXH");
    KFields.K_RSRL_OHNE = true;
    connectionPart(13);
    SelectPipeClamp();
    EXPECT_EQ(list(), (std::vector<std::pair<double, int>>{{61113000, 1}}));
    EXPECT_EQ(Calc.ChainLength, 50);

    // Nothing in the estimate or for letter 4 'R'.
    for (const char *name : {"SXHASSAH", "SXHRSSAH"}) {
        design(168.3, 200, 20, 13, name);
        KFields.K_RSRL_OHNE = true;
        connectionPart(13);
        if (name[3] == 'A')
            estimate();
        else
            SelectPipeClamp();
        EXPECT_EQ(Calc.SelectionCount, 2) << name;
        EXPECT_EQ(Calc.ChainLength, 50);
    }
}

TEST_F(PipeClamp, IncreasedRequirementsNeedTheirOwnCatalogueNumber)
{
    changeCatalogue(QStringLiteral("UPDATE PGRSRSL SET RSL_L_NR_K = NULL WHERE RSL_NRN = 43150210"));
    design(168.3, 200, 20, 13);
    KFields.K_KERNTECH = true;
    estimate();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Input data are outside range of Design for increased specifications \r\n"
                                            "of pipe clamps! (431512)"));
    // The next diameter's clamps have theirs.
    design(219.1, 200, 20, 13);
    KFields.K_KERNTECH = true;
    estimate();
    EXPECT_EQ(ReadStatus, 0);
}

TEST_F(PipeClamp, LoadGroupDesignationsAndConnectionDeductions)
{
    const std::pair<int, const char *> designations[] = {{8, ""},   {9, "C"},   {10, "D"},  {11, "1"},  {19, "9"},
                                                         {20, "10"}, {21, "20"}, {22, "30"}, {23, "40"}, {24, "50"},
                                                         {25, ""}};
    for (const auto &[code, text] : designations)
        EXPECT_EQ(LoadGroupDesignation(code), QString::fromLatin1(text)) << code;
    const std::pair<int, int> deductions[] = {{8, 0},   {9, 11},  {10, 11}, {11, 13}, {12, 13}, {13, 17}, {14, 24},
                                              {15, 27}, {16, 33}, {17, 41}, {18, 46}, {19, 51}, {20, 61}, {21, 76},
                                              {22, 76}, {23, 46}, {24, 56}, {25, 0}};
    for (const auto &[code, mm] : deductions)
        EXPECT_EQ(ClampConnectionDeduction(code), mm) << code;
}

TEST_F(PipeClamp, EachClampTakesTheConnectionGroupsOfItsOwnRating)
{
    // A clamp names the connections it takes by load group, the one grading
    // of every hanger and rod. Rows of every clamp type (40 to 48) with
    // the groups their rating gives them (RSL_LG_VON to RSL_LG_BIS), the
    // rows described at the top among them.
    const struct
    {
        double key;
        int from, to;
    } rows[] = {
        {40070310, 9, 12},  {40130320, 9, 14},  {40220320, 9, 16},  {41001130, 13, 13}, {41180310, 14, 17},
        {41210310, 15, 18}, {42020110, 9, 11},  {42130310, 12, 15}, {42230310, 15, 18}, {43091260, 9, 15},
        {43180560, 9, 18},  {43220350, 16, 19}, {45031450, 9, 12},  {45121150, 12, 15}, {45240210, 16, 19},
        {48020850, 9, 11},  {48191350, 15, 18}, {48220310, 15, 18}, {43150210, 13, 16}, {43150220, 15, 18},
    };
    const auto table = zapra::data::CatalogueTable(QStringLiteral("PGRSRSL"));
    const int key = table->Column(QStringLiteral("RSL_NRN"));
    const int from = table->Column(QStringLiteral("RSL_LG_VON"));
    const int to = table->Column(QStringLiteral("RSL_LG_BIS"));
    for (const auto &r : rows) {
        int found = -1;
        for (int row = 0; row < table->RowCount() && found < 0; ++row)
            if (table->AsFloat(row, key) == r.key)
                found = row;
        ASSERT_GE(found, 0) << static_cast<long>(r.key);
        EXPECT_EQ(table->AsInteger(found, from), r.from) << static_cast<long>(r.key);
        EXPECT_EQ(table->AsInteger(found, to), r.to) << static_cast<long>(r.key);
    }
}

} // namespace
