// The hanger selection over the demo catalogue: a grid of loads and
// movements with the user defaults of a new installation.

#include "CalcTestSupport.h"

#include "calc/uHangerSelect.h"

#include <cmath>

using namespace zapra::test;

class HangersOfTheDemoCatalogue : public CatalogueFixture
{
};

TEST_F(HangersOfTheDemoCatalogue, EverySpringObeysHookesLawAndTheDeviationLimit)
{
    int springs = 0, constants = 0;
    for (double load : {0.8, 1.5, 3.0, 5.5, 9.0, 14.0, 22.0, 35.0, 60.0, 90.0, 150.0, 240.0, 380.0, 600.0, 950.0}) {
        for (double movement = -150.0; movement <= 150.0; movement += 12.5) {
            for (bool coldInput : {false, true}) {
                ResetCalcGlobals();
                SetConfigurationName(QStringLiteral("SXHAESBH"));
                MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("B"));
                // The user defaults of a new installation.
                KFields.K_FDIFF = 25;
                KFields.K_BEWEGBER = 300;
                KFields.K_WR_FH = 10;
                KFields.K_WR_FH_MM = 5;
                KFields.K_LR_KH = 15;
                KFields.K_WR_KH = 10;
                KFields.K_WR_KH_MM = 25;
                KFields.K_KALWAR_KZ = coldInput;
                KFields.K_LAST = load;
                Calc.DesignLoad = load;
                KFields.K_WEG_EFF = movement;
                SelectSpringOrConstantHanger();
                if (ReadStatus != 0)
                    continue;
                const double key = Calc.SelectedHangerKey;
                if (key < 20000000.0 || key >= 30000000.0) {
                    ++constants;
                    continue;
                }
                ++springs;
                const double hot = KFields.K_LAST_WARM_RES * 1000.0;
                const double cold = KFields.K_LAST_KALT_RES * 1000.0;
                const double c = KFields.K_FDR_RATE;
                SCOPED_TRACE(QStringLiteral("%1 kN, %2 mm, key %3").arg(load).arg(movement).arg(key).toStdString());
                EXPECT_NEAR(cold - hot, c * movement, 1e-6 * std::max(1.0, std::fabs(c * movement)));
                EXPECT_GT(hot, 0.0);
                EXPECT_GT(cold, 0.0);
                EXPECT_LE(std::fabs(hot - cold) / hot * 100.0, 25.0);
                EXPECT_LE(KFields.K_FDIFF_EFF, 25);
                EXPECT_NEAR(coldInput ? cold : hot, load * 1000.0, 1e-6 * load * 1000.0);
            }
        }
    }
    // The grid reaches both kinds of hanger.
    EXPECT_GT(springs, 100);
    EXPECT_GT(constants, 20);
}

TEST_F(HangersOfTheDemoCatalogue, LightPipesMovingFartherThanASpringFollowsFindNoHanger)
{
    // No spring keeps 25 % deviation over 150 mm; the constant hangers
    // start at group 9 (0.42 to 1.05 kN: a drawing writes the groups 14 to
    // 18 as "04" to "08", so no lighter group is there), which serves the
    // pipe's own rod line only. Below group 9's band, or off the own rod
    // line below group 10's (0.72 kN), the selection refuses, seated or
    // hung.
    const struct
    {
        const char *configuration;
        double load;
        bool seated; ///< K_AUFLAGER_KZ
        double key;  ///< 0: refused
        int message;
    } cases[] = {
        {"SXHASSAH", 0.4, false, 0, 2173},
        {"SXHASSAH", 0.4, true, 0, 2173},
        {"SXHADSAH", 0.3, true, 0, 2173},
        {"SXHASSAH", 0.14, false, 0, 2712},
        {"SXHBSSBH", 0.5, false, 0, 2173},
        {"SXHASSAH", 0.5, false, 11409315, 0}, // the lightest group's band
        {"SXHASSAH", 0.5, true, 71509365, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 kN").arg(QLatin1String(c.configuration)).arg(c.load).toStdString());
        ResetCalcGlobals();
        SetConfigurationName(QLatin1String(c.configuration));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("A"));
        KFields.K_FDIFF = 25;
        KFields.K_BEWEGBER = 300;
        KFields.K_WR_FH = 10;
        KFields.K_WR_FH_MM = 5;
        KFields.K_LR_KH = 15;
        KFields.K_WR_KH = 10;
        KFields.K_WR_KH_MM = 25;
        KFields.K_AUFLAGER_KZ = c.seated;
        KFields.K_LAST = c.load;
        Calc.DesignLoad = c.load;
        KFields.K_WEG_EFF = -150.0;
        SelectSpringOrConstantHanger();
        if (c.key == 0) {
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, c.message);
            continue;
        }
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
        EXPECT_EQ(Calc.SelectedHangerKey, c.key);
        EXPECT_EQ(Calc.TravelRange, 3);
        EXPECT_GE(KFields.K_ARBWEG_EFF, 175) << "150 mm and the 25 mm reserve";
        EXPECT_EQ(Calc.SizeCode1, 9);
        EXPECT_EQ(Calc.SizeCode2, 9);
        EXPECT_EQ(Calc.SizeCode3, 9);
    }
}
