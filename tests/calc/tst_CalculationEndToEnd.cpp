// Supports calculated headless end to end through the import's entry over
// the demo catalogue as shipped, as the import does it (no windows, no
// questions), then stored and read back.

#include "EndToEndSupport.h"

#include <cstdio>

using namespace zapra::test;

namespace {

class CalculationEndToEnd : public EndToEndCalcTest
{
};

TEST_F(CalculationEndToEnd, TheDemoHangerCalculatesOverOrdinaryInputs)
{
    const struct
    {
        double diameter;
        std::vector<double> loads;
    } pipes[] = {{60.3, {1.0, 3.0, 6.0}}, {114.3, {8.0, 15.0}}, {168.3, {15.0, 25.0}}, {323.9, {40.0}}};
    int calculated = 0, springs = 0, failed = 0;
    const int configuration = 101;
    for (const auto &pipe : pipes) {
        for (double load : pipe.loads) {
            for (double movement : {-100.0, -30.0, 0.0, 45.0, 100.0}) {
                for (double headroom : {2600.0, 4100.0, 6000.0}) {
                    SCOPED_TRACE(QStringLiteral("%1 kN, %2 mm, D %3, H %4")
                                     .arg(load).arg(movement).arg(pipe.diameter).arg(headroom).toStdString());
                    Design(configuration, load, movement, pipe.diameter, headroom);
                    const int result = CalculateAsImport();
                    if (result != 0) {
                        // Only a numbered refusal, never a silent one.
                        ++failed;
                        EXPECT_TRUE(result == 7 || result == 5) << result;
                        EXPECT_GT(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
                        std::printf("refused %d: %g kN %g mm D %g H %g: %d %s\n", configuration, load, movement, pipe.diameter, headroom,
                                    KFields.K_FMT_NR, qPrintable(LastMessageText.simplified()));
                        continue;
                    }
                    ++calculated;
                    EXPECT_EQ(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
                    EXPECT_GT(PartList.Count, 0);
                    EXPECT_EQ(KFields.K_GES_E_MASS + RodLength(), static_cast<long>(headroom));
                    const double key = Calc.SelectedHangerKey;
                    if (key >= 20000000.0 && key < 30000000.0) {
                        ++springs;
                        const double hot = KFields.K_LAST_WARM_RES * 1000.0;
                        const double cold = KFields.K_LAST_KALT_RES * 1000.0;
                        const double c = KFields.K_FDR_RATE;
                        EXPECT_NEAR(cold - hot, c * KFields.K_WEG_EFF, 1e-6 * std::max(1.0, std::fabs(c * KFields.K_WEG_EFF)));
                        EXPECT_LE(std::fabs(hot - cold) / hot * 100.0, 25.0);
                    }
                }
            }
        }
    }
    // The demo springs start at 2.5 kN groups: 1 kN on the small pipe finds none (2173).
    EXPECT_GE(calculated, 8 * 5 * 3 - 15);
    EXPECT_GT(springs, 50);
    std::printf("calculated %d (springs %d), refused %d\n", calculated, springs, failed);
}

TEST_F(CalculationEndToEnd, Configuration101EqualsItsGoldenValuesAndIsStoredAsCalculated)
{
    Design(101, 10.0, -20.0, 114.3, 2600.0);
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();

    // Golden values checked by hand once (ZAPRA_UPDATE_GOLDEN=1 rewrites).
    ExpectGoldenSummary(Summary(result), QStringLiteral("support101"));

    // Stored under the user's next drawing number, read back, seen in the database.
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(CalculationEndToEnd, AnInputThatCannotBeCalculatedGivesSevenWithItsNumberAndNoParts)
{
    // No demo hanger carries 5,000 kN.
    Design(101, 5000.0, -20.0, 114.3, 2600.0);
    EXPECT_EQ(CalculateAsImport(), 7);
    EXPECT_GT(KFields.K_FMT_NR, 0);
    EXPECT_FALSE(LastMessageText.isEmpty());
    EXPECT_EQ(PartList.Count, 0);
    EXPECT_EQ(PartList.KB_BTL_8[1], 0);
    EXPECT_EQ(KFields.K_BTL_8[1], 0.0);
}

} // namespace
