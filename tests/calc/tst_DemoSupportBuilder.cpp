// The configuration builder over the demo catalogue as shipped, run in the
// driver's order (headroom, rod angles, hanger, builder) on configuration
// 101: a seated spring hanger on the steel, its seat, one rod section down
// to a pipe clamp, and the nuts.

#include "CalcTestSupport.h"

#include "calc/uHangerSelect.h"
#include "calc/uHeadroomCheck.h"
#include "calc/uSupportBuilder.h"
#include "data/catalogue/ABHGNR.h"

#include <cstdio>
#include <vector>

using namespace zapra::test;

namespace {

class DemoSupportBuilder : public DemoCatalogueCalcTest
{
protected:
    /// A support of configuration `number` for a horizontal pipe of
    /// `diameter` mm at 200 degC under `load` kN moving `movement` mm,
    /// `headroom` mm under the steel, with the user defaults of a new
    /// installation, calculated in the driver's order.
    /// False when no hanger carries the load over the movement.
    bool calculate(int number, double load, double movement, double diameter, double headroom)
    {
        ResetCalcGlobals();
        ABHGLesen(number);
        KFields.K_FDIFF = 25;
        KFields.K_BEWEGBER = 300;
        KFields.K_WR_FH = 10;
        KFields.K_WR_FH_MM = 5;
        KFields.K_LR_KH = 15;
        KFields.K_WR_KH = 10;
        KFields.K_WR_KH_MM = 25;
        KFields.K_WINKEL_KZ = true;
        KFields.K_WINKEL = 4.0;
        KFields.K_ZUGST_ST = 3000;
        KFields.K_AUFLAGER_KZ = true;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = diameter;
        KFields.K_TEM = 200;
        KFields.K_LAST = load;
        Calc.DesignLoad = load;
        KFields.K_WEG_Z = movement;
        KFields.K_H_ZHL = 2;
        KFields.K_HM_Q_1 = headroom;
        KFields.K_HM_Q_2 = 0;
        CheckHeadroom();
        EXPECT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        CheckRodAngles();
        EXPECT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        SelectSpringOrConstantHanger();
        if (ReadStatus != 0)
            return false;
        BuildSupportParts();
        return true;
    }

    std::vector<std::pair<double, int>> parts() const
    {
        std::vector<std::pair<double, int>> list;
        for (int i = 1; i <= 30 && KFields.K_BTL_8[i] != 0.0; ++i)
            list.emplace_back(KFields.K_BTL_8[i], KFields.K_ANZ[i]);
        return list;
    }

    /// The length of the rods in the part slots: the standard rods (types
    /// 660 and 670) at their catalogue length, the last rod entry, the rest
    /// piece, cut to K_RESTLAENGE_1 (mm).
    long rodLength() const
    {
        std::vector<std::pair<long, int>> rods;
        for (const auto &[key, count] : parts()) {
            const int type = static_cast<int>(key / 100000);
            if (type != 660 && type != 670)
                continue;
            T_STA_Rec.STA_NRN = key;
            PGSTAT_ReadDirect();
            EXPECT_EQ(ReadStatus, 0) << key;
            rods.emplace_back(T_STA_Rec.STA_E, count);
        }
        EXPECT_FALSE(rods.empty());
        long total = KFields.K_RESTLAENGE_1;
        for (std::size_t i = 0; i + 1 < rods.size(); ++i)
            total += rods[i].first * rods[i].second;
        return total;
    }
};

TEST_F(DemoSupportBuilder, Configuration101HangsItsRodsIntoTheHeadroom)
{
    // Each pipe with loads its demo clamps connect to (a clamp's load groups
    // grow with the diameter).
    const struct
    {
        double diameter;
        std::vector<double> loads;
    } pipes[] = {{60.3, {1.0, 3.0, 6.0}}, {114.3, {8.0, 15.0}}, {168.3, {15.0, 25.0}}, {323.9, {40.0}}};
    int built = 0, withoutHanger = 0, tooLow = 0;
    for (const auto &pipe : pipes) {
        for (double load : pipe.loads) {
            for (double movement : {-100.0, -30.0, 0.0, 45.0, 100.0}) {
                for (double headroom : {1500.0, 2600.0, 4100.0, 6000.0}) {
                    if (!calculate(101, load, movement, pipe.diameter, headroom)) {
                        ++withoutHanger;
                        continue;
                    }
                    SCOPED_TRACE(QStringLiteral("%1 kN, %2 mm, D %3, H %4")
                                     .arg(load).arg(movement).arg(pipe.diameter).arg(headroom).toStdString());
                    if (ReadStatus == 6 && Calc.CorrectionField == QLatin1String("DimEdit_2")) {
                        // Too little headroom for the chain: refused with the
                        // elevation the rods would need.
                        ++tooLow;
                        EXPECT_EQ(headroom, 1500.0);
                        continue;
                    }
                    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR << " " << CalcMessage.Msg.toStdString() << " "
                                             << (messages.Requests().empty() ? QString() : messages.Requests().back().text).toStdString();
                    ++built;
                    EXPECT_EQ(Calc.ChainTotal + rodLength(), static_cast<long>(headroom));
                }
            }
        }
    }
    EXPECT_EQ(built + withoutHanger + tooLow, 8 * 5 * 4);
    EXPECT_GE(built, 8 * 5 * 3 - 10);
    std::printf("built %d, no hanger %d, headroom too low %d\n", built, withoutHanger, tooLow);
}

} // namespace
