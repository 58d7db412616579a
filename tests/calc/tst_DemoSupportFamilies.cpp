// One demo configuration per support family built by the configuration
// builder over the demo catalogue, with the parts list worked out by hand:
//   Pipe 168.3 mm at 200 degC (dynamic clamp 36150220: E 154, groups 1-7),
//   element by width 150 (34015000: E 120, 20 kN, groups up to 3), dynamic
//   size code 3, chain 120 + 154 = 274 mm.

#include "CalcTestSupport.h"

#include "calc/uSupportBuilder.h"
#include "data/catalogue/ABHGNR.h"

#include <vector>

using namespace zapra::test;

namespace {

class DemoFamilies : public DemoCatalogueCalcTest
{
protected:
    void design(int configuration, int headroom)
    {
        ResetCalcGlobals();
        ABHGLesen(configuration);
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = 168.3;
        KFields.K_TEM = 200;
        KFields.K_LAST = 10;
        KFields.K_BREITE = 150;
        KFields.K_WR_GS = 25;
        KFields.K_WR_SB = 10;
        KFields.K_FDIFF = 25;
        Calc.SizeCode1 = 12;
        Calc.SizeCode2 = 13;
        Calc.SizeCode3 = 13;
        Calc.SizeCode4 = 3;
        Calc.SizeCode5 = 3;
        Calc.LevelDistance[1] = headroom;
        messages.Clear();
    }

    std::vector<std::pair<double, int>> parts() const
    {
        std::vector<std::pair<double, int>> list;
        for (int i = 1; i <= 30 && KFields.K_BTL_8[i] != 0.0; ++i)
            list.emplace_back(KFields.K_BTL_8[i], KFields.K_ANZ[i]);
        return list;
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

using TParts = std::vector<std::pair<double, int>>;

TEST_F(DemoFamilies, RigidStrut)
{
    // Strut length 1500 - 274 = 1226 (window 1201..1251): 39030002 (650 to
    // 1300), permitted -0.00128 x 1226 + 19.2 = 17.6 kN >= 10.
    design(302, 1500);
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(parts(), (TParts{{34015000, 1}, {39030002, 1}, {36150220, 1}}));
    EXPECT_EQ(Calc.ChainTotal, 274);
    EXPECT_EQ(Calc.StrutLength, 1226);
    EXPECT_EQ(KFields.K_RES_ACTUAL_S_BUT, 1300 - 1226);
}

TEST_F(DemoFamilies, ShockAbsorberWithExtension)
{
    // R 10, X = Y = 10, W 20 (class 2), size 3, L 1226: the absorber alone
    // (400..800) is too short; with extension 30003202 (E 800..1600, stroke
    // 200, M_MIN 400): s = 80, q = 1226 - 400 + 100 - 10 - 80 - 10 = 826.
    design(303, 1500);
    KFields.K_WEG_X_N = 10;
    KFields.K_WEG_Y_N = 10;
    KFields.K_WEG_EFF = 20;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(parts(), (TParts{{34015000, 1}, {30003201, 1}, {30003202, 1}, {36150220, 1}}));
    EXPECT_EQ(KFields.K_RESTLAENGE_2, 826);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 400);
    EXPECT_EQ(KFields.K_BLOCKIER, 100);
}

TEST_F(DemoFamilies, EnergyAbsorber)
{
    // 32003000: E 500, adjustment 100, movements up to 100: length 10 - 50 +
    // 500 -/+ 100 = 360..560; headroom 734 gives 460.
    design(304, 734);
    KFields.K_WEG_X_N = 10;
    KFields.K_WEG_Y_N = 10;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(parts(), (TParts{{34015000, 1}, {32003000, 1}, {36150220, 1}}));
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 460);
}

TEST_F(DemoFamilies, SwayBrace)
{
    // 27212000: E 460, rate 800 / 10 = 80 N/mm; 10 kN + 80 x 10 mm = 10.8
    // kN, difference 8 %; the headroom 274 + 460 fits it.
    design(305, 734);
    KFields.K_WEG_EFF = 10;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(parts(), (TParts{{34015000, 1}, {27212000, 1}, {36150220, 1}}));
    EXPECT_DOUBLE_EQ(KFields.K_LAST_BLOK, 10.8);
    EXPECT_EQ(KFields.K_FDIFF_EFF, 8);
}

TEST_F(DemoFamilies, BaseMountedWithPtfePlate)
{
    // Clamp base of group 13 at 20 kN: variant 11 cannot carry the PTFE
    // plate, the second walk takes 49150220 with its plate 91150020 (in the
    // height, not in the list), listed after the base body 29013118 it
    // stands on.
    design(111, 1000);
    KFields.K_LAST = 20;
    KFields.K_PTFE_KZ = true;
    Calc.SizeCode1 = 13;
    Calc.SelectedHangerKey = 29013118;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    const TParts list = parts();
    ASSERT_GE(list.size(), 2u);
    EXPECT_EQ(list[0], (std::pair<double, int>{29013118, 1}));
    EXPECT_EQ(list[1], (std::pair<double, int>{49150220, 1}));
    EXPECT_EQ(Calc.PtfeRetryCount, 1);
    EXPECT_EQ(CalcMessage.NR, 2838);
}

TEST_F(DemoFamilies, ColdSupport)
{
    // The insulated clamp 56 DD i 100 of the pipe's diameter class (168.3:
    // 15) and insulation class 2 carries 5 + 3 x 15 = 50 kN; the roller
    // bearing under it is of group 13 (16 kN), installed at its one height
    // of 600 mm.
    design(202, 600);
    KFields.K_CLD_ISO_IDX = 2;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(parts(), (TParts{{56152100, 1}, {53013000, 1}}));
}

} // namespace
