// Supports standing on a base and cold supports calculated end to end
// through the import's entry over the demo catalogue, compared with values
// checked by hand, stored and read back.
//
// Configuration 111 is a spring support on a clamp base, listed from the
// steel up as the drawing takes it: the spring support body 290 chosen by
// the hanger selection, then the clamp base 490 (type 49, digits 3-4 the diameter class, digit 6 the temperature class,
// digits 7-8 the variant: 11/12 without, 20/30 with a PTFE plate), the PTFE
// plate 910 (in the height, not in the list); the body is 29P GG R 18 (P 0
// without, 2 with the slide plate option). The height left below the body is an additional base (note
// 2838); a support designed on the exact height has none.
//
// Configuration 202 is a cold support: an insulated clamp 56 (key 56 DD i
// 100: diameter class DD, insulation class i) on a roller bearing 53 of the
// cold load group ("LGO"; each row of one installation height, 300 to
// 1500 mm, the sixth digit of its number the height's: 600 mm is 0, 300
// mm 1). 203 puts the same clamp over a bearing 52 of those heights; 204 is a
// stanchion 58 (by diameter class, from its N + 50 to 2000 mm) that
// carries by its kind: 0 its load, 1 and 2 by its length. 112 is a cold
// stanchion on a spring support, from the steel up: the spring support body
// 290, then the stanchion 580 on its load plate, carrying the insulated pipe
// and filling the height the body leaves.

#include "EndToEndSupport.h"

#include "calc/uCalcState.h"
#include "data/store/KFields.h"

#include <QRegularExpression>

#include <utility>


using namespace zapra::test;

namespace {

using TSlots = std::vector<std::pair<double, int>>;

class BaseColdEndToEnd : public EndToEndCalcTest
{
protected:
    static TSlots Slots()
    {
        TSlots list;
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot)
            list.emplace_back(KFields.K_BTL_8[slot], KFields.K_ANZ[slot]);
        return list;
    }

    /// The millimetres a "... of N mm ..." note names, -1 when none.
    static long NoteMillimetres()
    {
        static const QRegularExpression number(QStringLiteral(" of (-?\\d+) mm "));
        const QRegularExpressionMatch m = number.match(LastMessageText);
        return m.hasMatch() ? m.captured(1).toLong() : -1;
    }

    /// The summary with its line ends inside messages made visible.
    static QString GoldenText(int result)
    {
        return Summary(result).replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    }

    void DesignCold(int configuration, double load, double diameter, double headroom)
    {
        Design(configuration, load, 0.0, diameter, headroom);
        KFields.K_TEM = -50;
    }
};

TEST_F(BaseColdEndToEnd, TheBaseMountedSpringSupportCalculatesOverOrdinaryInputs)
{
    // Every input either calculates, with the additional base it needs
    // below it as a note, or is refused with a number. Designed again on
    // the height without that base, the support needs none and calculates
    // without a note.
    int calculated = 0;
    for (double diameter : {60.3, 114.3, 168.3, 323.9}) {
        for (double load : {1.0, 5.0, 15.0, 40.0}) {
            for (double movement : {-30.0, 0.0, 20.0}) {
                SCOPED_TRACE(QStringLiteral("D %1, %2 kN, %3 mm").arg(diameter).arg(load).arg(movement).toStdString());
                Design(111, load, movement, diameter, 800.0);
                const int result = CalculateAsImport();
                if (result == 7) {
                    // 2173: 1 kN is too little for a spring over a
                    // movement; 2737: the clamp bases of the smaller pipes
                    // carry less (60.3 mm: below 15 kN; up to 168.3 mm:
                    // below 40 kN).
                    EXPECT_TRUE(KFields.K_FMT_NR == 2173 || KFields.K_FMT_NR == 2737) << KFields.K_FMT_NR;
                    EXPECT_EQ(PartList.Count, 0);
                    continue;
                }
                ASSERT_EQ(result, 5) << LastMessageText.toStdString();
                ASSERT_EQ(KFields.K_FMT_NR, -2838) << LastMessageText.toStdString();
                const long base = NoteMillimetres();
                ASSERT_GT(base, 0) << LastMessageText.toStdString();
                EXPECT_EQ(KFields.K_MHOEHE_UNTEN.trimmed(), QString::number(base));
                const TSlots parts = Slots();
                ASSERT_EQ(parts.size(), 2u);
                EXPECT_EQ(static_cast<long>(parts[0].first) / 100000, 290);
                EXPECT_EQ(static_cast<long>(parts[1].first) / 1000000, 49);

                Design(111, load, movement, diameter, 800.0 - base);
                ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
                EXPECT_EQ(KFields.K_FMT_NR, 0);
                EXPECT_EQ(Slots(), parts);
                EXPECT_EQ(KFields.K_GES_E_MASS, 800 - base);
                EXPECT_EQ(PartList.Count, 2);
                ++calculated;
            }
        }
    }
    EXPECT_GE(calculated, 25);
}

TEST_F(BaseColdEndToEnd, TheHeightOfTheLastPassIsTheOneTheCalculationNames)
{
    // 323.9 mm, 4 kN moving 60 mm down: the passes build the support
    // again with the parts' own weight, and an earlier pass's height note
    // does not hold for the last (kept, it asks for a headroom the last
    // pass does not need: 2836). Only the last pass's height counts:
    // designed on the height it proposes, the support needs no base and no
    // headroom, and the bottom level is the one given, not one an earlier
    // pass wrote.
    Design(111, 4.0, -60.0, 323.9, 800.0);
    ASSERT_EQ(CalculateAsImport(), 5) << LastMessageText.toStdString();
    ASSERT_EQ(KFields.K_FMT_NR, -2838) << LastMessageText.toStdString();
    const long base = NoteMillimetres();
    ASSERT_GT(base, 0);

    Design(111, 4.0, -60.0, 323.9, 800.0 - base);
    const QString given = KFields.K_MHOEHE_UNTEN;
    EXPECT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
    EXPECT_EQ(KFields.K_FMT_NR, 0);
    EXPECT_TRUE(LastMessageText.isEmpty()) << LastMessageText.toStdString();
    EXPECT_EQ(KFields.K_MHOEHE_UNTEN, given);
    EXPECT_EQ(KFields.K_GES_E_MASS, 800 - base);
}

TEST_F(BaseColdEndToEnd, ABaseMountedSupportTallerThanItsHeightNamesTheHeadroomItNeeds)
{
    // 168.3 mm, 15 kN: clamp base 184 + body 340 = 524 mm.
    Design(111, 15.0, 0.0, 168.3, 300.0);
    EXPECT_EQ(CalculateAsImport(), 5);
    EXPECT_EQ(KFields.K_FMT_NR, -2836);
    EXPECT_EQ(LastMessageText, QStringLiteral("Minimum headroom dimension of 524 mm necessary!"));
    EXPECT_EQ(PartList.Count, 2);
}

TEST_F(BaseColdEndToEnd, Configuration111EqualsItsGoldenValuesAndReadsBackIdentical)
{
    // 168.3 mm at 200 degC, 15 kN + the clamp base's 7.05 kg: spring body
    // group 14 range 1 (29014118, E 340; group 13 lacks the reserve), clamp
    // base 49150211 (E -184 below the pipe axis, diameter class 15, class
    // 1); 184 + 340 = 524 mm, the height given: no additional base.
    Design(111, 15.0, 0.0, 168.3, 524.0);
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    EXPECT_EQ(Slots(), (TSlots{{29014118, 1}, {49150211, 1}}));
    EXPECT_NEAR(KFields.K_LAST_WARM_RES, 15.0 + 7.05 / 101.937, 1e-9);
    ExpectGoldenSummary(GoldenText(result), QStringLiteral("support111"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(BaseColdEndToEnd, TheBaseMountedSupportWithASlidePlateCarriesAPtfePlate)
{
    // The slide plate option makes the body 292 and asks for a PTFE plate:
    // clamp base variant 11 cannot carry it (one retry), variant 20
    // (49150220) does; its plate 91150020 adds 2 mm: 184 + 2 + 340 = 526.
    // The result is the slide plate note.
    Design(111, 15.0, 0.0, 168.3, 526.0);
    KFields.K_TEM = 150;
    KFields.K_FH_GLPT_ZHL = 1;
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 2) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    EXPECT_EQ(KFields.K_FMT_NR, 0);
    EXPECT_TRUE(KFields.K_PTFE_KZ);
    EXPECT_TRUE(LastMessageText.startsWith(QStringLiteral("The range of use for PTFE-Slide plates: -35\u00B0C (-31\u00B0F) to 180\u00B0C")));
    EXPECT_EQ(Slots(), (TSlots{{29214118, 1}, {49150220, 1}}));
    EXPECT_EQ(KFields.K_GES_E_MASS, 526);
    ExpectGoldenSummary(GoldenText(result), QStringLiteral("support111-ptfe"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(BaseColdEndToEnd, TheClampBaseOfABaseMountedSupportTakesItsGuides)
{
    // 168.3 mm at 300 degC: clamp base 49150311 (temperature class 3, its
    // catalogue number 491513 ends in the class: guides allowed), loads up
    // to group 16 (RSL_LG_BIS).
    const struct
    {
        int guides;
        int profile;
        int result;
        int number;
        TSlots expected;
        int height;
    } cases[] = {
        // Lift-off protection: 4900000 and the low digit of group 16.
        {1, 0, 0, 0, {{29014118, 1}, {49150311, 1}, {49000006, 1}}, 524},
        // Lateral guide 769 1 000 0 on HEA 200 (flange 200 x 10; the guide
        // takes up to 25 mm, from 100 mm width): 20 mm higher, two nuts of
        // the support's group.
        {2, 2, 0, 0, {{29014118, 1}, {49150311, 1}, {76910000, 1}, {63014000, 2}}, 544},
        // Lateral guide without a beam: no flange to grip.
        {2, 0, 7, 2617, {}, 544},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.guides * 10 + c.profile);
        Design(111, 15.0, 0.0, 168.3, c.height);
        KFields.K_TEM = 300;
        KFields.K_RLFUEHRUNG_ZHL = static_cast<std::int16_t>(c.guides);
        KFields.K_KLM_NR = static_cast<std::int16_t>(c.profile);
        KFields.K_KLM_HH = 200;
        const int result = CalculateAsImport();
        EXPECT_EQ(result, c.result) << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_FMT_NR, c.number) << LastMessageText.toStdString();
        EXPECT_EQ(Slots(), c.expected);
        if (result == 0) {
            EXPECT_EQ(KFields.K_GES_E_MASS, c.height);
            EXPECT_EQ(PartList.Count, static_cast<int>(c.expected.size()));
        }
    }
}

TEST_F(BaseColdEndToEnd, TheColdSupportCalculatesOverOrdinaryInputs)
{
    // The clamp is that of the pipe's diameter class DD (60.3: 7, 114.3: 12,
    // 168.3: 15, 323.9: 18) in insulation class 2, carrying 5 + 3 x DD kN:
    // 26 kN on a 60.3 pipe refuses 40 kN ("Input load to high!"). The
    // roller bearing is of the first "LGO" group reaching the load whatever
    // the pipe, of the height designed: 600 mm from the steel to the pipe's
    // axis is 53 0 GG 0 00, 300 mm 53 0 GG 1 00, 1500 mm 53 0 GG 8 00.
    const struct
    {
        double load;
        int group;
    } loads[] = {{1.0, 9}, {5.0, 11}, {15.0, 13}, {40.0, 15}};
    const struct
    {
        double diameter;
        int diameterClass;
    } pipes[] = {{60.3, 7}, {114.3, 12}, {168.3, 15}, {323.9, 18}};
    const std::pair<double, int> heights[] = {{600.0, 0}, {300.0, 1}, {1500.0, 8}};
    for (const auto &p : pipes) {
        for (const auto &l : loads) {
            for (const auto &[headroom, digit] : heights) {
                SCOPED_TRACE(QStringLiteral("D %1, %2 kN, H %3").arg(p.diameter).arg(l.load).arg(headroom).toStdString());
                DesignCold(202, l.load, p.diameter, headroom);
                KFields.K_CLD_ISO_IDX = 2;
                const int result = CalculateAsImport();
                if (l.load > 5 + 3 * p.diameterClass) {
                    EXPECT_EQ(result, 7);
                    EXPECT_EQ(KFields.K_FMT_NR, 2770) << LastMessageText.toStdString();
                    EXPECT_EQ(Slots(), TSlots{});
                    continue;
                }
                ASSERT_EQ(result, 0) << LastMessageText.toStdString();
                EXPECT_EQ(KFields.K_FMT_NR, 0);
                EXPECT_EQ(Slots(), (TSlots{{56002100.0 + p.diameterClass * 10000, 1},
                                           {53000000.0 + l.group * 1000 + digit * 100, 1}}));
                EXPECT_EQ(PartList.Count, 2);
            }
        }
    }
    for (double headroom : {99.0, 100.0, 299.0, 599.0, 650.0, 1501.0}) {
        SCOPED_TRACE(headroom);
        DesignCold(202, 15.0, 168.3, headroom);
        KFields.K_CLD_ISO_IDX = 2;
        EXPECT_EQ(CalculateAsImport(), 5);
        EXPECT_EQ(KFields.K_FMT_NR, 9099);
        EXPECT_EQ(PartList.Count, 0);
    }
}

TEST_F(BaseColdEndToEnd, AnInsulatedClampStandsOnItsBearingAtTheBearingsOwnHeight)
{
    // 201 and 203 stand the insulated clamp on a bearing 52 of the "LGO"
    // group. Each bearing has one height, from the steel to the pipe's
    // axis, and is drawn at it; the catalogue lists 300, 400, 500, 600, 700,
    // 800, 1000, 1200 and 1500 mm. A listed height is designed on the
    // bearing of that height; any other is refused with the range the
    // rows failed over (the first one's lower bound, 600, the last one's
    // upper, 1500) and no part is listed.
    const struct
    {
        double headroom;
        double bearing;
    } listed[] = {{300, 52011100}, {400, 52011200}, {500, 52011300}, {600, 52011000}, {700, 52011400},
                  {800, 52011500}, {1000, 52011600}, {1200, 52011700}, {1500, 52011800}};
    for (const int configuration : {201, 203}) {
        SCOPED_TRACE(configuration);
        for (const auto &l : listed) {
            SCOPED_TRACE(l.headroom);
            DesignCold(configuration, 5.0, 114.3, l.headroom);
            ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
            EXPECT_EQ(Slots(), (TSlots{{56120100.0, 1}, {l.bearing, 1}}));
        }
        for (const double headroom : {250.0, 599.0, 601.0, 650.0, 900.0, 1501.0, 2600.0}) {
            SCOPED_TRACE(headroom);
            DesignCold(configuration, 5.0, 114.3, headroom);
            EXPECT_EQ(CalculateAsImport(), 5);
            EXPECT_EQ(KFields.K_FMT_NR, 9099);
            EXPECT_TRUE(LastMessageText.contains(QStringLiteral("Possible range from 600 mm to 1500 mm only!")))
                << LastMessageText.toStdString();
            EXPECT_EQ(PartList.Count, 0);
        }
    }
}

TEST_F(BaseColdEndToEnd, Configuration202EqualsItsGoldenValuesAndReadsBackIdentical)
{
    // 15 kN on a 168.3 pipe: clamp 56152100 (class 15, insulation class 2,
    // 6 kg) and the roller bearing of "LGO" group 13 (16 kN), 53013000
    // (6.25 kg), measured over the 600 mm installation height.
    DesignCold(202, 15.0, 168.3, 600.0);
    KFields.K_CLD_ISO_IDX = 2;
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    EXPECT_EQ(Slots(), (TSlots{{56152100, 1}, {53013000, 1}}));
    ExpectGoldenSummary(GoldenText(result), QStringLiteral("support202"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(BaseColdEndToEnd, TheInsulatedColdClampIsChosenByItsInsulationClass)
{
    // 168.3 mm is diameter class 15; the clamp 56 15 i 100 of the class
    // asked for carries 5 + 3 x 15 = 50 kN; the bearing follows the "LGO"
    // group of 15 kN (13).
    const struct
    {
        int insulation;
        int result;
        int number;
        TSlots expected;
    } cases[] = {
        {1, 0, 0, {{56151100, 1}, {52013000, 1}}},
        {2, 0, 0, {{56152100, 1}, {52013000, 1}}},
        {3, 0, 0, {{56153100, 1}, {52013000, 1}}},
        // No class 0: the insulation range of the row found is named (kept
        // on one line in a batch run).
        {0, 5, 9099, {}},
        // No class 4: the next row is of the next diameter.
        {4, 7, 2766, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.insulation);
        DesignCold(203, 15.0, 168.3, 600.0);
        KFields.K_CLD_ISO_IDX = static_cast<std::int16_t>(c.insulation);
        EXPECT_EQ(CalculateAsImport(), c.result) << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_FMT_NR, c.number) << LastMessageText.toStdString();
        EXPECT_EQ(Slots(), c.expected);
        if (c.insulation == 0) {
            EXPECT_EQ(LastMessageText, QStringLiteral("Insulation thickness not available! Possible range from 25 mm to 50 mm only!"));
        }
    }
}

TEST_F(BaseColdEndToEnd, AColdStanchionCarriesByItsKindAndLength)
{
    // Stanchion 58015000 (168.3 mm): 50 kN as a plain support (kind 0);
    // kind 1 carries A / (H - N + B) x 200 kN = 300 / (H - 150) x 200, kind
    // 2 the same with 150 kN: at 1000 mm 70.6 and 52.9 kN, at 2000 mm 32.4
    // and 24.3 kN.
    const struct
    {
        int kind;
        double headroom;
        bool carries;
    } cases[] = {
        {0, 1000, true}, {0, 2000, true}, {1, 1000, true}, {1, 2000, false}, {2, 1000, true}, {2, 2000, false},
    };
    // The light stanchions only: the heavy ones read after them
    // (58 0DD 001) would carry the longer cases.
    catalogue().exec(QStringLiteral("DELETE FROM PGCLDSTA WHERE CLD_NRN BETWEEN 58000000 AND 58999999 "
                                    "AND MOD(CLD_NRN, 1000) = 1"));
    zapra::data::ReleaseCatalogueTables();
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("kind %1, H %2").arg(c.kind).arg(c.headroom).toStdString());
        DesignCold(204, 40.0, 168.3, c.headroom);
        CalcInputs.StanchionIndex = c.kind;
        const int result = CalculateAsImport();
        if (c.carries) {
            EXPECT_EQ(result, 0) << LastMessageText.toStdString();
            EXPECT_EQ(KFields.K_FMT_NR, 0);
            EXPECT_EQ(Slots(), (TSlots{{58015000, 1}}));
            EXPECT_EQ(KFields.K_STANCHION_ZHL, c.kind);
        } else {
            EXPECT_EQ(result, 7);
            EXPECT_EQ(KFields.K_FMT_NR, 2770) << LastMessageText.toStdString();
            EXPECT_EQ(PartList.Count, 0);
        }
    }
    // Outside the stanchion's 200..2000 mm: the range is named.
    DesignCold(204, 15.0, 168.3, 2001.0);
    EXPECT_EQ(CalculateAsImport(), 5);
    EXPECT_EQ(KFields.K_FMT_NR, 9099);
    EXPECT_EQ(LastMessageText, QStringLiteral("Input dimensions only from 200 mm to 2000 mm available!"));
}

TEST_F(BaseColdEndToEnd, Configurations203And204EqualTheirGoldenValuesAndReadBackIdentical)
{
    // 203: clamp 56152100 (E 50 below the axis, 6 kg: 1 + 15 / 3), bearing
    // 52013000. 204: stanchion 58015000 of kind 1, 1,000 mm: weighed by its
    // length, (1000 - 84.15) / 1000 x 6.75 + 11.5 kg, L = 1000 - 150.
    DesignCold(203, 15.0, 168.3, 600.0);
    KFields.K_CLD_ISO_IDX = 2;
    int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    ExpectGoldenSummary(GoldenText(result), QStringLiteral("support203"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);

    DesignCold(204, 40.0, 168.3, 1000.0);
    CalcInputs.StanchionIndex = 1;
    result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    ExpectGoldenSummary(GoldenText(result), QStringLiteral("support204"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(BaseColdEndToEnd, TheColdSpringSupportOnAStanchionFillsItsHeight)
{
    // At -50 degC: spring body of the load's group, the stanchion of the
    // pipe's size on it; the stanchion takes the height the body leaves and
    // is L = that height - N long, N the depth of its saddle plate under the
    // pipe's axis: (D / 2 + 60) x 150 / 144 (60 of insulation and the cradle
    // round it), 122 under 114.3 (58012000), 150 under 168.3 (58015000).
    // tst_ColdSupportDrawings draws them.
    const struct
    {
        double diameter, stanchionKey;
        long n;
    } pipes[] = {{114.3, 58012000, 122}, {168.3, 58015000, 150}};
    for (const auto &pipe : pipes) {
        for (double load : {5.0, 15.0, 40.0}) {
            for (double headroom : {1000.0, 1500.0}) {
                SCOPED_TRACE(
                    QStringLiteral("D %1, %2 kN, H %3").arg(pipe.diameter).arg(load).arg(headroom).toStdString());
                DesignCold(112, load, pipe.diameter, headroom);
                ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
                EXPECT_EQ(KFields.K_FMT_NR, 0);
                const TSlots parts = Slots();
                ASSERT_EQ(parts.size(), 2u);
                EXPECT_EQ(static_cast<long>(parts[0].first) / 100000, 290);
                EXPECT_EQ(parts[1], (std::pair<double, int>{pipe.stanchionKey, 1}));
                const long stanchion = static_cast<long>(headroom) - KFields.K_GES_E_MASS;
                EXPECT_EQ(E2eText(Uebergabe1.Items[1].LengthText).trimmed().toLong(), stanchion);
                ASSERT_EQ(PartList.Count, 2);
                EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("L=%1").arg(stanchion - pipe.n, 4));
            }
        }
    }
    // Too low for the stanchion (200..2000 mm above the body's 340).
    DesignCold(112, 15.0, 168.3, 300.0);
    EXPECT_EQ(CalculateAsImport(), 5);
    EXPECT_EQ(KFields.K_FMT_NR, 9099);
    EXPECT_EQ(LastMessageText, QStringLiteral("Input dimensions only from 540 mm to 2340 mm available!"));
    // A horizontal movement is refused before anything is chosen.
    DesignCold(112, 15.0, 168.3, 1000.0);
    KFields.K_WEG_X = 10;
    EXPECT_EQ(CalculateAsImport(), 7);
    EXPECT_EQ(LastMessageText, QStringLiteral("Vertical movements only!"));
    EXPECT_EQ(PartList.Count, 0);
}

TEST_F(BaseColdEndToEnd, Configuration112EqualsItsGoldenValuesAndReadsBackIdentical)
{
    // 15 kN: body 29014118 (E 340), stanchion 1000 - 340 = 660 mm (L = 510),
    // weighed over the height: (1000 - 84.15) / 1000 x 6.75 + 11.5 = 17.682
    // kg, the own weight of the second pass.
    DesignCold(112, 15.0, 168.3, 1000.0);
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    EXPECT_EQ(Slots(), (TSlots{{29014118, 1}, {58015000, 1}}));
    EXPECT_NEAR(KFields.K_LAST_WARM_RES, 15.0 + 17.682 / 101.937, 1e-4);
    ExpectGoldenSummary(GoldenText(result), QStringLiteral("support112"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

} // namespace
