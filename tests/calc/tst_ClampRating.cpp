// Rating of a clamp row: the adjustments of its permissible forces and the
// check of the design load with the interpolation over the temperature
// between the row's class and the class below. Demo temperature classes:
// 1 up to 100 degC, 2 up to 250, 3 up to 350, 4 up to 400.

#include "CalcTestSupport.h"

#include "calc/uClampRating.h"
#include "data/catalogue/TEMDAT.h"

using namespace zapra::test;

namespace {

class ClampRating : public DemoCatalogueCalcTest
{
protected:
    /// A pipe clamp row of `key` with K (own class) and KI (class below) in
    /// column 1 and a hydro-test load of H.
    void row(double key, double k, double ki, double h = 1000.0)
    {
        T_RSL_Rec = TRSL_Row();
        T_RSL_Rec.RSL_NRN = key;
        T_RSL_Rec.RSL_KRAFT_1 = k;
        T_RSL_Rec.RSL_KRAFT_INT_1 = ki;
        T_RSL_Rec.RSL_HYD_LST_1 = h;
        SetPartKey(key);
        Calc.ColumnIndex = 1;
    }

    bool carries(double load, double temperature)
    {
        KFields.K_LAST = load;
        KFields.K_TEM = temperature;
        CheckClampRowLoad();
        EXPECT_EQ(PartKeyText(), KeyText8(T_RSL_Rec.RSL_NRN)) << "the key keeps the row's class";
        return ReadStatus == 0;
    }

    static QString KeyText8(double key) { return QString::number(static_cast<qint64>(key)).rightJustified(8, u'0'); }
};

TEST_F(ClampRating, TheLoadIsInterpolatedBetweenTheRowsClassAndTheClassBelow)
{
    // Class 2 (250 degC) with K 50; class 1 (100 degC) with KI 80. At 175
    // degC: F = 80 - (175 - 100) x (80 - 50) / (250 - 100) = 65.
    const struct
    {
        double load, temperature;
        bool passes;
    } cases[] = {
        {50.0, 250.0, true},  {50.1, 250.0, false}, // at T1 up to K
        {80.0, 100.0, true},  {80.1, 100.0, false}, // at T0 up to KI
        {65.0, 175.0, true},  {65.1, 175.0, false}, {20.0, 400.0, true},
    };
    for (const auto &c : cases) {
        row(43150210, 50.0, 80.0);
        EXPECT_EQ(carries(c.load, c.temperature), c.passes) << c.load << " kN at " << c.temperature;
        // The class reader stands on the design temperature's class again.
        if (c.load > 50.0) {
            EXPECT_LE(KFields.K_TEM, T_TEM_Rec.T_TEMP);
        }
    }
}

TEST_F(ClampRating, ALoadUpToKPassesWithoutClassReadsAndTheLowestClassCannotInterpolate)
{
    // Class 20 does not exist: a load up to K never looks for it.
    row(43152010, 50.0, 80.0);
    EXPECT_TRUE(carries(50.0, 200.0));
    EXPECT_FALSE(carries(50.5, 200.0));
    // Class 1 between K and KI: there is no class below.
    row(43150110, 50.0, 80.0);
    EXPECT_TRUE(carries(50.0, 50.0));
    EXPECT_FALSE(carries(60.0, 50.0));
    EXPECT_FALSE(carries(80.1, 50.0));
    // Weld-on lugs carry the class in characters 4-5: 410 02 13 0.
    row(41002130, 50.0, 80.0);
    EXPECT_TRUE(carries(65.0, 175.0));
}

TEST_F(ClampRating, UnderASpringHangerTheHydroLimitDecides)
{
    Calc.SelectedHangerKey = 21012118;
    KFields.K_HYDTEST_KZ = true;
    // Hot loads: K_LAST carried, then H / 1.01 >= K_LAST_AUSG (101 / 1.01 = 100).
    for (const auto &[ausg, passes] : {std::pair{100.0, true}, std::pair{100.1, false}}) {
        row(43150210, 50.0, 80.0, 101.0);
        KFields.K_LAST_AUSG = ausg;
        EXPECT_EQ(carries(40.0, 200.0), passes) << ausg;
    }
    row(43150210, 50.0, 80.0, 101.0);
    KFields.K_LAST_AUSG = 10.0;
    EXPECT_FALSE(carries(80.1, 100.0)) << "above KI";
    // Cold loads: H / 1.01 must reach K_LAST, then K_LAST_AUSG is rated.
    KFields.K_KALWAR_KZ = true;
    KFields.K_LAST_AUSG = 65.0;
    EXPECT_TRUE(carries(100.0, 175.0));
    EXPECT_FALSE(carries(100.1, 175.0));
    KFields.K_LAST_AUSG = 65.1;
    EXPECT_FALSE(carries(100.0, 175.0));
    // Not a spring hanger (constant 11...): no hydro test at all.
    Calc.SelectedHangerKey = 11012215;
    KFields.K_KALWAR_KZ = false;
    row(43150210, 50.0, 80.0, 1.0);
    EXPECT_TRUE(carries(50.0, 250.0));
}

TEST_F(ClampRating, TheLoadReserveLowersColumnOneOfAClampAndEveryColumnOfARiserClamp)
{
    KFields.K_RSRL_LR = 10;
    for (double key : {43150210.0, 45150210.0, 48150210.0}) {
        T_RSL_Rec = TRSL_Row();
        for (int c = 1; c <= 5; ++c) {
            ClampRowForce(c) = 50.0;
            ClampRowForceBelow(c) = 60.0;
            ClampRowHydroLoad(c) = 70.0;
        }
        SetPartKey(key);
        ApplyLoadReserve();
        const bool riser = key != 43150210.0;
        for (int c = 1; c <= 5; ++c) {
            EXPECT_DOUBLE_EQ(ClampRowForce(c), c == 1 || riser ? 45.0 : 50.0) << key << " column " << c;
            EXPECT_DOUBLE_EQ(ClampRowForceBelow(c), c == 1 || riser ? 54.0 : 60.0);
            EXPECT_DOUBLE_EQ(ClampRowHydroLoad(c), 70.0) << "hydro values stay";
        }
    }
    // Cold riser clamps (58) get the reserve on both stanchion loads.
    T_CLD_Rec.CLD_KRAFT_S = 80.0;
    T_CLD_Rec.CLD_KRAFT_F = 40.0;
    SetPartKey(58120100);
    ApplyLoadReserve();
    EXPECT_DOUBLE_EQ(T_CLD_Rec.CLD_KRAFT_S, 72.0);
    EXPECT_DOUBLE_EQ(T_CLD_Rec.CLD_KRAFT_F, 36.0);
}

TEST_F(ClampRating, GuidedClampBasesFromVariantTwoAreRaisedByFortyPercent)
{
    const struct
    {
        const char *name;
        double key;
        bool ptfe;
        double expected;
    } cases[] = {
        {"SXHASLXH", 49150220, false, 70.0}, {"SXHASLXH", 49150230, false, 70.0},
        {"SXHASLXH", 49150212, false, 50.0}, {"SXHASLXH", 49150200, false, 50.0},
        {"SXHRSLXS", 49150220, true, 50.0},  // letters 1 'S' and 4 'R'
        {"GXHRSLXS", 49150220, false, 50.0}, // 4 'R' without PTFE
        {"GXHRSLXS", 49150220, true, 70.0},
    };
    for (const auto &c : cases) {
        SetConfigurationName(QString::fromLatin1(c.name));
        KFields.K_PTFE_KZ = c.ptfe;
        T_RSL_Rec.RSL_KRAFT_1 = T_RSL_Rec.RSL_KRAFT_INT_1 = T_RSL_Rec.RSL_HYD_LST_1 = 50.0;
        T_RSL_Rec.RSL_KRAFT_2 = 50.0;
        SetPartKey(c.key);
        RaiseBaseClampForces();
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_KRAFT_1, c.expected) << c.name << " " << c.key;
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_KRAFT_INT_1, c.expected);
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_HYD_LST_1, c.expected);
        EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_KRAFT_2, 50.0);
    }
}

TEST_F(ClampRating, TheCnStandardReducesRigidSupportsByTheNumbersSecondCharacter)
{
    const struct
    {
        const char *cnNumber;
        double column1, column2;
    } cases[] = {{"C61512", 100.0, 100.0}, {"C81512", 100.0, 100.0}, {"C51512", 50.0, 50.0}, {"C31512", 100.0, 130.0}};
    for (const auto &c : cases) {
        for (bool cn : {false, true}) {
            for (const char *name : {"SXHASSAS", "SXHASSAH"}) {
                SetConfigurationName(QString::fromLatin1(name));
                CnStandard = cn;
                Calc.DisplayNumber = QStringLiteral("before");
                for (int col = 1; col <= 5; ++col)
                    ClampRowForce(col) = ClampRowForceBelow(col) = ClampRowHydroLoad(col) = 130.0;
                MoveStr2Chars(T_RSL_Rec.RSL_L_NR_CN, QString::fromLatin1(c.cnNumber));
                ApplyCnStandardFactor();
                const bool applies = cn && name[7] == 'S';
                EXPECT_DOUBLE_EQ(ClampRowForce(1), applies ? c.column1 : 130.0) << c.cnNumber << cn << name;
                EXPECT_DOUBLE_EQ(ClampRowHydroLoad(5), applies ? c.column2 : 130.0);
                EXPECT_DOUBLE_EQ(ClampRowForceBelow(2), applies ? c.column2 : 130.0);
                EXPECT_EQ(Calc.DisplayNumber, applies ? QString::fromLatin1(c.cnNumber) : QStringLiteral("before"));
            }
        }
    }
    CnStandard = false;
}

} // namespace
