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
