// Weld-on lugs, the weld-on clamp base, the guides of a clamp base, the
// dynamic clamps and the inclination corrections, over the demo catalogue.
//   410 lugs, class 2, group 13: 41002130, K 16 x 0.645 = 10.32, E 80,
//     insulation up to 100.
//   Dynamic clamps of code 15 (168.3 mm), variant 10: static load 60
//     (class 1, 100 degC), 54 (class 2, 250), 51 (class 3); E 154,
//     groups 14-17, hydro 101.

#include "CalcTestSupport.h"

#include "calc/uDynamicClampSelect.h"
#include "calc/uPipeClampSelect.h"
#include "calc/uStdPartSelect.h"
#include "calc/uWeldedClampParts.h"
#include "data/catalogue/TXTTAB.h"

#include <cmath>
#include <vector>

using namespace zapra::test;

namespace {

class WeldedParts : public DemoCatalogueCalcTest
{
protected:
    void design(double diameter, double temperature, double load, int group, const char *name = "SXHASSAH")
    {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(name));
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = diameter;
        KFields.K_TEM = temperature;
        KFields.K_LAST = load;
        Calc.TallyCode = static_cast<std::int16_t>(group);
        Calc.SelectedHangerKey = 11111111;
        messages.Clear();
    }

    void connectionPart(int group)
    {
        Calc.PartQuantity = 1;
        SetKey(Calc.PartKey, QStringLiteral("611") + QStringLiteral("%1").arg(group, 2, 10, QLatin1Char(u'0')) + QStringLiteral("000"));
        AppendStandardPart();
        ASSERT_EQ(ReadStatus, 0);
        Calc.SelectionCount += 1;
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

TEST_F(WeldedParts, LugsOnAStraightPipeReplaceTheConnectionPart)
{
    design(168.3, 200, 10, 13);
    KFields.K_HOR_TYP = 1;
    connectionPart(13);
    SelectPipeClamp();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(T_RSL_Rec.RSL_NRN, 41002130);
    EXPECT_EQ(Calc.SelectionCount, 2);
    EXPECT_EQ(Calc.SelectionList[1].Key, 61113000);
    EXPECT_EQ(Calc.SelectionList[2].Key, 41002130);
    // 611 (50) + lugs (80) + round(168.3) / 2 = 84.
    EXPECT_EQ(Calc.ChainLength, 50 + 80 + 84);

    struct Case
    {
        double temperature, load, insulation;
        int group;
        int status, message;
        const char *routed;
    };
    const Case failures[] = {
        {200, 10, 0, 18, 6, 0, "Clamp with load group connection LG8 not available!"},
        {360, 10, 0, 13, 1, 2731, nullptr},  // class 4
        {200, 10, 120, 13, 1, 2740, nullptr}, // insulation above 100
        {200, 500, 0, 13, 1, 2737, nullptr},
    };
    for (const Case &c : failures) {
        design(168.3, c.temperature, c.load, c.group);
        KFields.K_HOR_TYP = 1;
        KFields.K_DAEMMST = c.insulation;
        connectionPart(c.group);
        SelectPipeClamp();
        EXPECT_EQ(ReadStatus, c.status) << c.temperature << " " << c.group;
        if (c.routed)
            EXPECT_EQ(lastMessage(), QString::fromLatin1(c.routed));
        else
            EXPECT_EQ(CalcMessage.NR, c.message);
    }
}

TEST_F(WeldedParts, TheWeldOnBaseSitsOnTheChordOfItsSaddle)
{
    // A base of the 219.1 class (code 16) ahead of the demo rows: saddle
    // half width 60, height 150. Pipe 200: asin(120 / 200) = 36.87 deg,
    // depth cos x 100 = 80: E = -150 - 80 = -230 (-228 with PTFE).
    changeCatalogue(QStringLiteral("INSERT INTO PGCLDSTA (CLD_NRN, CLD_L_NR, CLD_L_NR_K, CLD_KRAFT, CLD_N, CLD_A, CLD_GEW) "
                                   "VALUES (57160001, '571601', 'K71601', 100, 150, 60, 5)"));
    for (const auto &[ptfe, e] : {std::pair{false, -230}, std::pair{true, -228}}) {
        design(200, 80, 50, 13, "SXHASLXH");
        KFields.K_ROHRLAGER_KZ = true;
        KFields.K_PTFE_KZ = ptfe;
        Calc.SelectionCount = 1;
        SelectPipeClamp();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(T_RSL_Rec.RSL_E, e);
        EXPECT_EQ(T_RSL_Rec.RSL_NRN, 57160001);
        EXPECT_EQ(Calc.SelectionList[1].Key, 57160001);
        EXPECT_EQ(Calc.ChainLength, e);
        EXPECT_EQ(Calc.DisplayNumber, QStringLiteral("571601"));
    }
    design(200, 80.1, 50, 13, "SXHASLXH");
    KFields.K_ROHRLAGER_KZ = true;
    SelectPipeClamp();
    EXPECT_EQ(CalcMessage.NR, 2752);

    // A saddle wider than the pipe is passed over (no chord).
    changeCatalogue(QStringLiteral("UPDATE PGCLDSTA SET CLD_A = 110 WHERE CLD_NRN = 57160001"));
    design(200, 20, 50, 13, "SXHASLXH");
    KFields.K_ROHRLAGER_KZ = true;
    Calc.SelectionCount = 1;
    SelectPipeClamp();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(T_RSL_Rec.RSL_NRN, 57160010);
    design(200, 20, 1000, 13, "SXHASLXH");
    KFields.K_ROHRLAGER_KZ = true;
    SelectPipeClamp();
    EXPECT_EQ(CalcMessage.NR, 2737);
}

TEST_F(WeldedParts, GuidesOfAClampBase)
{
    // Lift-off protection: 4900000 and the low digit of the upper group.
    for (const auto &[bis, key] : {std::pair{16, 49000006.0}, std::pair{12, 49000002.0}}) {
        design(168.3, 200, 20, 13, "SXHRSLXS");
        T_RSL_Rec.RSL_LG_BIS = static_cast<std::int16_t>(bis);
        Calc.PartQuantity = 2;
        AppendLiftOffGuard();
        ASSERT_EQ(ReadStatus, 0);
        EXPECT_EQ(Calc.SelectionList[1].Key, key);
        EXPECT_EQ(Calc.SelectionList[1].Count, 2);
    }
    // Lateral guide 769 1 000 1 (with lift-off protection, side kind 1):
    // flange at least 120 wide, at most 30 thick; two accessory pieces.
    struct Case
    {
        const char *baseNumber;
        int flangeWidth;
        double flangeThickness;
        int status, message;
    };
    const Case cases[] = {{"491513", 200, 15, 0, 0},   {"491512", 200, 15, 7, 2628}, {"491513", 200, 31, 7, 2625},
                          {"491513", 119, 15, 7, 2626}, {"491515", 120, 30, 0, 0}};
    for (const Case &c : cases) {
        design(168.3, 200, 20, 13, "SXHRSLXS");
        MoveStr2Chars(T_RSL_Rec.RSL_L_NR, QString::fromLatin1(c.baseNumber));
        KFields.K_RLFUEHRUNG_ZHL = 2;
        KFields.K_SEITL_FHRG_ZHL = 1;
        TXT_PRF_B = static_cast<std::int16_t>(c.flangeWidth);
        TXT_PRF_T = c.flangeThickness;
        Calc.PartQuantity = 1;
        Calc.TallyCode = 13;
        AppendLateralGuide();
        EXPECT_EQ(ReadStatus, c.status) << c.baseNumber << " " << c.flangeWidth << " " << c.flangeThickness;
        if (c.status == 0) {
            EXPECT_EQ(Calc.SelectionList[1].Key, 76910001);
            EXPECT_EQ(Calc.ChainLength, 20);
            EXPECT_EQ(Calc.TallyAmounts[1], 2);
        } else {
            EXPECT_EQ(CalcMessage.NR, c.message);
            EXPECT_EQ(Calc.SelectionCount, 0);
        }
    }
}

class DynamicClamp : public WeldedParts
{
protected:
    void loads(double f1, double f2, double f3)
    {
        KFields.K_LAST = f1;
        KFields.K_LAST_DYN_2 = f2;
        KFields.K_LAST_DYN_3 = f3;
    }
};

TEST_F(DynamicClamp, ThreeLoadCasesWithTheInterpolationOverTheClassBelow)
{
    struct Case
    {
        const char *what;
        double temperature, f1, f2, f3;
        double expectedKey;
    };
    const Case cases[] = {
        // 54 x 1, 1.33, 1.72 = 54, 71.82, 92.88
        {"the row's own force", 200, 54, 71.82, 92.88, 36150210},
        // 1.72 x 60 - (1.72 x 60 - 1.72 x 54) x (200 - 100) / 150 = 96.32
        {"interpolated", 200, 54, 71.82, 92.89, 36150210},
        // at T1 the interpolation gives the row's own value; the rows of the
        // higher classes are weaker still
        {"at the class temperature", 250, 54, 71.82, 92.89, 0},
        // the lowest class has no row below
        {"lowest class", 50, 60, 79.8, 103.3, 0},
        {"lowest class, own force", 50, 60, 79.8, 103.2, 36150110},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        design(168.3, c.temperature, 0, 15, "DXHYSSXX");
        loads(c.f1, c.f2, c.f3);
        Calc.SelectionCount = 1;
        SelectDynamicClamp();
        EXPECT_EQ(ReadStatus == 0 ? T_DYN_Rec.DYN_NRN : 0.0, c.expectedKey) << CalcMessage.Msg.toStdString();
        if (c.expectedKey != 0.0) {
            EXPECT_EQ(Calc.SelectionList[1].Key, c.expectedKey);
            EXPECT_EQ(Calc.ChainLength, 154);
        } else {
            EXPECT_EQ(CalcMessage.NR, 2737);
        }
    }
    // A row whose force is 100 carries 100, 133 and 172.
    changeCatalogue(QStringLiteral("UPDATE PGDYNA SET DYN_KRAFT = 100 WHERE DYN_NRN = 36150210"));
    design(168.3, 200, 0, 15, "DXHYSSXX");
    loads(100, 133, 172);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(T_DYN_Rec.DYN_NRN, 36150210);
    EXPECT_EQ(ReadStatus, 0);
}

TEST_F(DynamicClamp, TypesGroupsHydroAndLetters)
{
    // Type by letters: 3 'V' 38, 5 'D' 37 (no group test), else 36.
    design(168.3, 200, 0, 9, "DXHYDSXX");
    loads(20, 20, 20);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(T_DYN_Rec.DYN_NRN, 37150210);
    EXPECT_TRUE(KFields.K_DYN_RSBK_KZ);

    design(168.3, 200, 0, 9, "DXHYSSXX");
    loads(20, 20, 20);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Clamp with load group connection 9 not available!"));

    design(168.3, 200, 0, 15, "DXVYSSXX");
    loads(20, 20, 20);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(T_DYN_Rec.DYN_NRN, 38150210);

    // Hydro-test load above the row's: refused at the first row that
    // carries the loads.
    design(168.3, 200, 0, 15, "DXHYSSXX");
    loads(20, 20, 20);
    KFields.K_HYDRO_LAST = 102;
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(CalcMessage.NR, 2736);

    // Above class 11 no dynamic clamp.
    design(168.3, 560, 0, 15, "DXHYSSXX");
    loads(20, 20, 20);
    SelectDynamicClamp();
    EXPECT_EQ(CalcMessage.NR, 2731);

    // Letter 4 'F': the force is the static load less the reserve
    // (54 - 10 % = 48.6), and the clamp's weight counts.
    design(168.3, 250, 0, 15, "DXHFSSXX");
    KFields.K_RSRL_LR = 10;
    loads(48.6, 0, 0);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(T_DYN_Rec.DYN_NRN, 36150210);
    EXPECT_NEAR(OwnWeight, 8.42, 1e-9);
    design(168.3, 250, 0, 15, "DXHFSSXX");
    KFields.K_RSRL_LR = 10;
    loads(48.7, 0, 0);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(CalcMessage.NR, 2737) << "at T1 the interpolation gives 48.6";
    // The slot "371" measures the clamp downwards.
    design(168.3, 200, 0, 15, "DXHYSSXX");
    MoveStr2Chars(T_ABHG_Rec.A_LFD_BT3, QStringLiteral("371"));
    Calc.ConnectionPartCount = 3;
    loads(20, 20, 20);
    Calc.SelectionCount = 1;
    SelectDynamicClamp();
    EXPECT_EQ(Calc.ChainLength, -154);
}

TEST_F(DynamicClamp, InclinationCorrections)
{
    const struct
    {
        double angle, e;
        int forward;
        double sine;
        bool flag;
    } cases[] = {{0, 200, 0, 0.0, false}, {4, 200, 0, 13.951, false}, {60, 200, -200, 173.205, true},
                 {90, 200, 200, 200.0, true}};
    for (const auto &c : cases) {
        ResetCalculationState();
        KFields.K_T9_WINKEL = c.angle;
        T_RSL_Rec.RSL_E = static_cast<std::int32_t>(c.e);
        ComputeInclinedOffsets();
        EXPECT_EQ(KFields.K_WKL_VOR, c.forward) << c.angle;
        EXPECT_NEAR(KFields.K_WKL_SINUS, c.sine, 1e-3);
        EXPECT_EQ(Calc.InclinationFlag, c.flag);
    }
    // Each calculation starts with the flag clear.
    ResetCalculationState();
    EXPECT_FALSE(Calc.InclinationFlag);

    // The first level distance: sin(90 - 60) x (1000 - 400) + 400 = 700.
    KFields.K_T9_WINKEL = 60;
    Calc.LevelDistance[1] = 1000;
    Calc.SectionLength[1] = 400;
    ComputeInclinedHeight();
    EXPECT_EQ(Calc.LevelDistance[1], 700);
    KFields.K_T9_WINKEL = 90;
    T_RSL_Rec.RSL_E = 123;
    ComputeInclinedHeight();
    EXPECT_EQ(KFields.K_WKL_VOR, 123);
    EXPECT_EQ(Calc.LevelDistance[1], 700);
}

} // namespace
