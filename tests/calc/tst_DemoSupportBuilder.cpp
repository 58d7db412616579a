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
                    const TAboveTheSteel above = SeatedSpringAboveTheSteel();
                    EXPECT_EQ(Calc.ChainTotal - above.counted + rodLength() - above.reach, static_cast<long>(headroom));
                }
            }
        }
    }
    EXPECT_EQ(built + withoutHanger + tooLow, 8 * 5 * 4);
    EXPECT_GE(built, 8 * 5 * 3 - 10);
    std::printf("built %d, no hanger %d, headroom too low %d\n", built, withoutHanger, tooLow);
}

TEST_F(DemoSupportBuilder, AClampThatNeedsLargerPartsRaisesAllThreeSizeCodes)
{
    // The demo clamps of a 168.3 mm pipe connect to groups 13 to 16: from
    // group 10 the clamp asks three times for larger parts (letter 8 "S").
    // The last pass builds every key in group 13; from group 24 no larger
    // clamp can be asked for.
    struct Case
    {
        int start;
        int status, message;
    };
    // Only the light, heavy and coupled clamps: those of variant 6 connect
    // from group 9 up.
    catalogue().exec(QStringLiteral("DELETE FROM PGRSRSL WHERE RSL_NRN BETWEEN 43000000 AND 43999999 "
                                    "AND MOD(RSL_NRN, 100) = 60"));
    zapra::data::ReleaseCatalogueTables();
    for (const Case &c : {Case{10, 0, 0}, Case{24, 1, 2861}}) {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHASSAS"));
        MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("A"));
        const char *codes[] = {"250", "620", "430"};
        for (int slot = 1; slot <= 16; ++slot)
            MoveStr2Chars(T_ABHG_Rec.Slot(slot), QString::fromLatin1(slot <= 3 ? codes[slot - 1] : "000"));
        KFields.K_ZUGST_ST = 3000;
        KFields.K_AUFLAGER_KZ = true;
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = 168.3;
        KFields.K_TEM = 200;
        KFields.K_LAST = 20;
        Calc.DesignLoad = 20;
        Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = static_cast<std::int16_t>(c.start);
        Calc.SelectedHangerKey = 25013218;
        Calc.LevelDistance[1] = 3500;
        BuildSupportParts();
        SCOPED_TRACE(c.start);
        EXPECT_EQ(ReadStatus, c.status) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(CalcMessage.NR, c.message);
        if (c.status != 0)
            continue;
        EXPECT_EQ(Calc.SizeCode1, 13);
        EXPECT_EQ(Calc.SizeCode2, 13);
        EXPECT_EQ(Calc.SizeCode3, 13);
        const auto list = parts();
        ASSERT_GE(list.size(), 4u);
        EXPECT_EQ(list[0], std::make_pair(25013218.0, 1));
        EXPECT_EQ(list[1], std::make_pair(72013000.0, 1));
        EXPECT_EQ(static_cast<int>(list[2].first / 1000) % 100, 13) << "the rods of group 13";
        EXPECT_EQ(list.back().first, 63013000.0);
    }
}

} // namespace
TEST_F(DemoSupportBuilder, TwoSupportsOfConfiguration101ByHand)
{
    using List = std::vector<std::pair<double, int>>;
    // 15 kN, no movement, 114.3 mm pipe, 2600 mm: spring 254 14 1 18 (E 340)
    // blocked by 20 mm, seat 720 14 (E 45), clamp 43 12 02 10 (E 117):
    // chain 20 + 340 + 45 + 117 = 522. The spring stands on the steel: the
    // rod runs from its nuts on the seat, 340 - 20 + 45 above the steel, to
    // the clamp, 2600 - 117 below it: 2848, below one standard rod: one rest
    // rod of class 7 with two nuts.
    ASSERT_TRUE(calculate(101, 15, 0, 114.3, 2600));
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_BLOCKIER, 20);
    EXPECT_EQ(Calc.ChainTotal, 522);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 2848);
    EXPECT_EQ(parts(), (List{{25414118, 1}, {72014000, 1}, {66014700, 1}, {43120210, 1}, {63014000, 2}}));
    // 40 kN moving 100 mm, 323.9 mm pipe, 6000 mm: seated constant hanger
    // 715 16 3 65 (E 716) blocked by 179 mm, no seat, clamp 43 18 02 10
    // (E 222): chain 179 + 716 + 222 = 1117; rods 4883 = one 3000 mm rod, a
    // coupling and a rest of 1883 (class 5); nuts 2 + 2.
    ASSERT_TRUE(calculate(101, 40, 100, 323.9, 6000));
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(KFields.K_BLOCKIER, 179);
    EXPECT_EQ(Calc.ChainTotal, 1117);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 1883);
    EXPECT_EQ(parts(), (List{{71516365, 1}, {66016700, 1}, {64016000, 1}, {66016500, 1}, {43180210, 1}, {63016000, 4}}));
}
