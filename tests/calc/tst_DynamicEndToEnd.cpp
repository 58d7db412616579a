// Supports on a strut, a shock absorber, an energy absorber, a sway brace and
// an angulation spring calculated end to end through the import's entry over
// the demo catalogue as shipped, stored and read back.
//
// Every support: pipe 168.3 mm at 200 degC, width 150, the user's defaults
// (travel reserve of shock absorbers 13 mm, installation reserve of struts
// 25 mm, load difference 25 %). Worked out by hand from the demo rows
// (tools/catalogue/demo_dynamic_base_cold.py):
//   302 strut, 10 kN, H 1500, X 10, Y 5: dynamic group 3 (LGC 16 kN);
//     element by width 34015000 (E 120, 20 kN, groups up to 3) and dynamic
//     clamp 36150220 (E 154): chain 274, strut length 1226 (window 1201 to
//     1251) -> 39030002 (650 to 1300; permitted 19.2 - 0.00128 x 1226 =
//     17.6 kN >= 10), its length 1226 mm (48.3") in the parts list.
//   303 shock absorber, 10 kN, H 1500, X 10, Y 10: group 3; travel 20, class
//     2; 30003201 alone (400 to 800) is too short for 1226; with its
//     extension 30003202 (800 to 1600, stroke 200, M_MIN 400): s =
//     Round((200 - 20 - 26) / 2) = 77, q = 1226 - 400 + 100 - 13 - 77 - 10
//     = 826 (extension, 32.5"), rest 400, blocking 100 - (400 - 400) = 100.
//   304 energy absorber, 10 kN, H 734, X 10, Y 10: 32003000 (E 500 +/- 100)
//     at 734 - 274 = 460, travel text t1/2 = 10.0/10.0 (0.39").
//   305 sway brace, 10 kN, H 754, Z 10: reduced load group 13 (16 kN x 0.832
//     = 13.3 >= 10; group 12 carries 8.3), dynamic class 4: heavy element
//     34015001 (groups up to 7), brace 27213000 (E 480 = 754 - 274, rate
//     1280 / 10 = 128 N/mm): 10 kN + 128 x 10 mm = 11.28 kN, difference 13 %;
//     the element's drawing entry 34015400 carries the class 4.
//   306 angulation, 10 kN, H 1500, Z 10: own weight of the clamp 8.42 kg ->
//     10.08 kN: spring 20213213 (group 13, range 2, E 388, rate 106.667,
//     hot 10.08, cold 11.15 kN); heavy element (class 4), chain A = 120 + 388
//     + 154 = 662; the spring has no adjustment of its own, so its extension
//     20913213 (E 388, 100 to 1000 mm, adjustment 50) is placed as entry 3
//     with the rod length 1500 - 662 = 838 (33.0").

#include "EndToEndSupport.h"

#include "common/CblTools.h"
#include "common/btlname_rc.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGDYNA.h"

#include <vector>

using namespace zapra::test;

namespace {

class DynamicEndToEnd : public EndToEndCalcTest
{
protected:
    /// A support of `configuration` on the 168.3 mm pipe, width 150, moving
    /// X, Y, Z mm.
    void DesignDynamic(int configuration, double load, double headroom, double x = 0.0, double y = 0.0, double z = 0.0)
    {
        Design(configuration, load, z, 168.3, headroom);
        KFields.K_BREITE = 150;
        KFields.K_WEG_X = x;
        KFields.K_WEG_Y = y;
    }

    static std::vector<double> Slots()
    {
        std::vector<double> keys;
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot)
            keys.push_back(KFields.K_BTL_8[slot]);
        return keys;
    }
};

using TKeys = std::vector<double>;

TEST_F(DynamicEndToEnd, EachFamilyCalculatesWithItsPartsListAndReadsBackIdentical)
{
    const struct
    {
        int configuration;
        double load, headroom, x, y, z;
        TKeys keys;
        long restLength1;
    } families[] = {
        {302, 10, 1500, 10, 5, 0, {34015000, 39030002, 36150220}, 1226},
        {303, 10, 1500, 10, 10, 0, {34015000, 30003201, 30003202, 36150220}, 400},
        {304, 10, 734, 10, 10, 0, {34015000, 32003000, 36150220}, 460},
        {305, 10, 754, 0, 0, 10, {34015001, 27213000, 36150220}, 0},
        {306, 10, 1500, 0, 0, 10, {34015001, 20213213, 20913213, 36150220}, 838},
    };
    for (const auto &f : families) {
        SCOPED_TRACE(f.configuration);
        DesignDynamic(f.configuration, f.load, f.headroom, f.x, f.y, f.z);
        const int result = CalculateAsImport();
        ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_FMT_NR, 0);
        EXPECT_EQ(Slots(), f.keys);
        EXPECT_EQ(KFields.K_RESTLAENGE_1, f.restLength1);
        // Every slot is one position of its own (an absorber and its
        // extension are two parts).
        EXPECT_EQ(PartList.Count, static_cast<int>(f.keys.size()));
        ExpectGoldenSummary(Summary(result), QStringLiteral("support%1").arg(f.configuration));
        EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
    }
}

TEST_F(DynamicEndToEnd, FamilyValuesOfTheLoadsAndTravels)
{
    // Shock absorber: blocking 100, stroke 200, extension 826.
    DesignDynamic(303, 10, 1500, 10, 10);
    ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
    EXPECT_EQ(KFields.K_BLOCKIER, 100);
    EXPECT_EQ(KFields.K_ARBWEG, 200);
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 826);
    EXPECT_EQ(KFields.K_WEG_EFF, 20);
    // Absorber and extension are two parts of two kinds: each position's
    // name says which it is.
    QStringList names;
    for (int i = 1; i <= PartList.Count; ++i)
        names << BtlKbezIdToName(PartList.KB_KBEZ[i]).trimmed();
    EXPECT_EQ(names, (QStringList{QStringLiteral("Bracket by width"), QStringLiteral("Shock absorber"),
                                  QStringLiteral("Shock absorber ext."), QStringLiteral("Dynamic pipe clamp")}));

    // Sway brace: spring loads from the travel.
    DesignDynamic(305, 10, 754, 0, 0, 10);
    ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BLOK, 11.28);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_KALT_RES, 11.28);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_WARM_RES, 10.0);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 13);
    EXPECT_DOUBLE_EQ(KFields.K_FDR_RATE, 128);

    // Angulation: the spring carries the load and the clamp's own weight.
    DesignDynamic(306, 10, 1500, 0, 0, 10);
    ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
    EXPECT_NEAR(KFields.K_LAST_WARM_RES, 10.0 + 8.42 / 101.937, 1e-9);
    EXPECT_NEAR(KFields.K_LAST_KALT_RES - KFields.K_LAST_WARM_RES, KFields.K_FDR_RATE * 10 / 1000.0, 1e-9);
    EXPECT_EQ(KFields.K_GES_E_MASS, 662);
}

TEST_F(DynamicEndToEnd, AngulationOverItsHeadroomRange)
{
    // 10 kN: chain A = 662. The spring's own adjustment takes 50 mm, the
    // extension 50 to 1000 mm and its turnbuckle 50 more: every headroom
    // from A to A + 1050 is reached, the two ranges meeting at A + 50.
    const struct
    {
        int headroom;
        int result;
        int number; // K_FMT_NR: minus a note's number, 9099 a stop
        bool extension;
        long rodLength;
        long restLength2;
    } cases[] = {
        {662, 0, 0, false, -1, 0},
        {700, 5, -2747, false, -1, 38}, // the spring's adjustment takes it
        {712, 5, -2747, false, -1, 50},
        {713, 0, 0, true, 51, -1},      // the shortest extensions
        {762, 0, 0, true, 100, -1},
        {1662, 0, 0, true, 1000, -1},
        {1700, 5, -2747, true, 1000, 38}, // the turnbuckle takes the rest
        {1712, 5, -2747, true, 1000, 50},
        {1713, 5, 9099, false, -1, -1},
        {661, 5, 9099, false, -1, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headroom);
        DesignDynamic(306, 10, c.headroom, 0, 0, 10);
        EXPECT_EQ(CalculateAsImport(), c.result) << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_FMT_NR, c.number) << LastMessageText.toStdString();
        if (c.number == 9099) {
            EXPECT_EQ(Calc.CorrectionValue, 662);
            if (c.headroom > 662) {
                EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Range"));
                EXPECT_EQ(Calc.CorrectionValue2, 1712);
                // Kept on one line in a batch run.
                EXPECT_EQ(LastMessageText, QStringLiteral("Angulation support not available! "
                                                          "Possible headroom dimensions are from 662 mm to 1712 mm!"));
            } else {
                EXPECT_EQ(Calc.CorrectionField, QStringLiteral("DimEdit_1"));
                EXPECT_EQ(LastMessageText,
                          QStringLiteral("Angulation support not available! Min. dimension of 662 mm required!"));
            }
            continue;
        }
        const TKeys withExtension{34015001, 20213213, 20913213, 36150220};
        const TKeys without{34015001, 20213213, 36150220};
        EXPECT_EQ(Slots(), c.extension ? withExtension : without);
        EXPECT_GT(PartList.Count, 0);
        if (c.rodLength >= 0) {
            EXPECT_EQ(KFields.K_RESTLAENGE_1, c.rodLength);
        }
        if (c.restLength2 >= 0) {
            EXPECT_EQ(KFields.K_RESTLAENGE_2, c.restLength2);
        }
    }
}

TEST_F(DynamicEndToEnd, AngulationOnAConstantHangerTakesTwoHundredMillimetres)
{
    // 100 mm of travel is beyond the angulation springs: the low-profile
    // constant hanger 19116211 (E 226, blocking 125) hangs from the heavy
    // element. Chain 120 + 226 + 154 + 2 x 125 = 699 less twice the blocking:
    // 449; its travel takes headrooms up to 200 mm above that.
    const struct
    {
        int headroom;
        int result;
    } cases[] = {{449, 0}, {500, 0}, {649, 0}, {448, 5}, {650, 5}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headroom);
        DesignDynamic(306, 10, c.headroom, 0, 0, 100);
        EXPECT_EQ(CalculateAsImport(), c.result) << LastMessageText.toStdString();
        if (c.result == 0) {
            EXPECT_EQ(KFields.K_FMT_NR, 0);
            EXPECT_EQ(Slots(), (TKeys{34015001, 19116211, 36150220}));
            EXPECT_EQ(KFields.K_BLOCKIER, 125);
        } else {
            EXPECT_EQ(KFields.K_FMT_NR, 9099);
            EXPECT_EQ(LastMessageText, QStringLiteral("Angulation support not available! "
                                                      "Possible headroom dimensions are from 449 mm to 649 mm!"));
        }
    }
}

TEST_F(DynamicEndToEnd, AClampOnABracketCountsTheExtensionAboveItInItsInclination)
{
    // The angulation support with an extension 35104000 (E 100) above the
    // clamp, inclined by 30 degrees. A clamp on a bracket (its row's flag)
    // is inclined together with the extension: E = 154 + 100 = 254 gives
    // the offset -Round(254 x (1 / cos 30 - 1)) = -39 and sin 30 x 254 = 127;
    // a plain clamp only its own 154: -24 and 77. The chain grows by the
    // offset: 120 + 388 + 100 + 154 + 39 = 801, rod 1500 - 801 = 699 (714).
    // In the list the extension's entry goes into the clamp's (254) and its
    // position keeps no piece.
    TCalculationSteps steps = DefaultCalculationSteps();
    steps.ReadConfiguration = [](int configuration) {
        ABHGLesen(configuration);
        MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("351"));
        MoveStr2Chars(T_ABHG_Rec.Slot(4), QStringLiteral("360"));
    };
    TScopedCalculationSteps scoped(steps);
    const struct
    {
        bool bracket;
        int offset;
        double sine;
        long rod;
        std::int16_t extensionPieces;
        const char *clampEntry;
    } cases[] = {{false, -24, 77, 714, 1, "0154 "}, {true, -39, 127, 699, 0, "0254 "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bracket);
        catalogue().exec(QStringLiteral("UPDATE PGDYNA SET DYN_BK_KZ = ? WHERE DYN_NRN = 36150220"),
                         {c.bracket ? QStringLiteral("J") : QString()});
        zapra::data::ReleaseCatalogueTables();
        DesignDynamic(306, 10, 1500, 0, 0, 10);
        KFields.K_T9_WINKEL = 30;
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_DYN_RSBK_KZ, c.bracket);
        EXPECT_EQ(KFields.K_WKL_VOR, c.offset);
        EXPECT_NEAR(KFields.K_WKL_SINUS, c.sine, 1e-9);
        EXPECT_EQ(KFields.K_RESTLAENGE_1, c.rod);
        EXPECT_EQ(Slots(), (TKeys{34015001, 20213213, 20913213, 35104000, 36150220}));
        ASSERT_EQ(PartList.Count, 5);
        EXPECT_EQ(PartList.KB_BTL_8[4], 35104000);
        EXPECT_EQ(PartList.KB_ANZ[4], c.extensionPieces);
        EXPECT_EQ(E2eText(Uebergabe1.Items[4].LengthText), QString::fromLatin1(c.clampEntry));
    }
}

TEST_F(DynamicEndToEnd, ARefusedHeadroomProposesOneThatCalculates)
{
    // Struts propose the shortest and the longest headroom, sway braces the
    // one their length gives, angulation supports their range (at its top
    // the turnbuckle's note).
    const struct
    {
        int configuration;
        double load, headroom;
        const char *field;
        int low, high;
        int highNumber;
    } cases[] = {
        {302, 10, 500, "Range", 599, 2749, 0},   // 300 + 25 + 274, 2500 - 25 + 274
        {302, 30, 2800, "Range", 599, 2749, 0},
        {305, 5, 1000, "DimEdit_1", 714, 0, 0},  // group 11: E 440
        {305, 30, 500, "DimEdit_1", 794, 0, 0},  // group 15: E 520
        {306, 10, 2500, "Range", 662, 1712, -2747},
        {306, 10, 500, "DimEdit_1", 662, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 kN %3").arg(c.configuration).arg(c.load).arg(c.headroom).toStdString());
        DesignDynamic(c.configuration, c.load, c.headroom, 0, 0, 10);
        EXPECT_EQ(CalculateAsImport(), 5);
        EXPECT_EQ(KFields.K_FMT_NR, 9099);
        EXPECT_EQ(Calc.CorrectionField, QLatin1String(c.field));
        EXPECT_EQ(Calc.CorrectionValue, c.low);
        EXPECT_EQ(Calc.CorrectionValue2, c.high);
        for (int proposal : {c.low, c.high}) {
            if (proposal == 0)
                continue;
            DesignDynamic(c.configuration, c.load, proposal, 0, 0, 10);
            const int number = proposal == c.high ? c.highNumber : 0;
            EXPECT_EQ(CalculateAsImport(), number == 0 ? 0 : 5) << proposal << " " << LastMessageText.toStdString();
            EXPECT_EQ(KFields.K_FMT_NR, number) << proposal;
            EXPECT_GT(PartList.Count, 0) << proposal;
        }
    }
}

TEST_F(DynamicEndToEnd, EveryFamilyCalculatesOrRefusesWithANumber)
{
    // Loads up to beyond the demo clamps, headrooms around and outside the
    // elements' lengths, with and without dynamic load cases and the hydro
    // test: a support is calculated (0, or 5 with a note: a negative
    // number) or refused with its number and text, never silently.
    int calculated[7] = {};
    for (int configuration : {302, 303, 304, 305, 306}) {
        for (double load : {1.0, 5.0, 10.0, 30.0, 60.0, 200.0}) {
            for (double headroom : {500.0, 734.0, 754.0, 1000.0, 1500.0, 2500.0}) {
                for (int variant = 0; variant < 3; ++variant) {
                    SCOPED_TRACE(QStringLiteral("%1: %2 kN, H %3, variant %4")
                                     .arg(configuration).arg(load).arg(headroom).arg(variant).toStdString());
                    DesignDynamic(configuration, load, headroom, 10, -5, 8);
                    if (variant == 1) {
                        KFields.K_LAST_DYN_2 = 1.5 * load;
                        KFields.K_LAST_DYN_3 = 2.0 * load;
                    } else if (variant == 2) {
                        KFields.K_HYDTEST_KZ = true;
                        KFields.K_HYDRO_LAST = 1.5 * load;
                    }
                    const int result = CalculateAsImport();
                    if (result == 0 || (result == 5 && KFields.K_FMT_NR < 0)) {
                        ++calculated[configuration - 300];
                        EXPECT_GT(PartList.Count, 0);
                        EXPECT_NE(KFields.K_BTL_8[1], 0.0);
                        continue;
                    }
                    EXPECT_TRUE(result == 5 || result == 7) << result;
                    EXPECT_GT(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
                    EXPECT_FALSE(LastMessageText.isEmpty());
                }
            }
        }
    }
    // The headrooms the strut, absorbers and angulation spring can reach
    // calculate up to 30 kN (the demo clamp's limit), with and without
    // dynamic load cases and the hydro test.
    EXPECT_GE(calculated[2], 3 * 4 * 4);
    EXPECT_GE(calculated[3], 3 * 4 * 3);
    EXPECT_GE(calculated[4], 3 * 4 * 1);
    EXPECT_GE(calculated[5], 3); // its one headroom (754 for 10 kN)
    EXPECT_GE(calculated[6], 3 * 4 * 3);
    std::printf("calculated: strut %d, shock absorber %d, energy absorber %d, sway brace %d, angulation %d\n",
                calculated[2], calculated[3], calculated[4], calculated[5], calculated[6]);
}

} // namespace

TEST_F(DynamicEndToEnd, AStrutWithAShearLugStoresWithItsWholeOrderNumber)
{
    // Configuration 301 (rigid strut on a bracket by width) and 302 with a
    // shear lug of each material at the dynamic clamp: the lug's order text
    // is "3L" and four digits of the clamp, "-0" and the material; its part
    // number the leading six characters. The support is stored and read back.
    for (const int configuration : {301, 302})
        for (const int material : {1, 3, 10}) {
            SCOPED_TRACE(QStringLiteral("%1, material %2").arg(configuration).arg(material).toStdString());
            DesignDynamic(configuration, 10, configuration == 301 ? 1200 : 1500, 10, 5, 0);
            KFields.K_INLAYSHEARLOG = 1;
            KFields.K_SHEAR_LUG_MATERIAL = static_cast<std::int16_t>(material);
            ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
            int lug = 0;
            for (int p = 1; p <= PartList.Count; ++p)
                if (PartList.KB_BTL_8[p] == 81003002)
                    lug = p;
            ASSERT_GT(lug, 0);
            const QString order = PartList.KB_BTL_ZUS[lug];
            EXPECT_EQ(order.size(), 9) << order.toStdString();
            EXPECT_TRUE(order.startsWith(QLatin1String("3L"))) << order.toStdString();
            EXPECT_EQ(order.right(3), QStringLiteral("-0") + QString::number(material - 1)) << order.toStdString();
            EXPECT_EQ(PartList.KB_BTL[lug], order.left(6));
            EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
        }
}
