// Hydro-test checks over a permissible-load table "LGF" whose group g
// carries g kN (so the group looked up shows in the load that just passes)
// and an "LGD" table of the dynamic groups.

#include "CalcTestSupport.h"

#include "calc/uHydroTestCheck.h"
#include "data/catalogue/TXTTAB.h"

using namespace zapra::test;

class HydroTestChecks : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        catalogue().exec(QStringLiteral("DELETE FROM TXTTAB WHERE TXT_KZ IN ('LGF', 'LGD')"));
        for (int g = 1; g <= 24; ++g)
            catalogue().exec(QStringLiteral("INSERT INTO TXTTAB (TXT_KZ, TXT_NR, TXT_NUM, TXT_TEXT) VALUES ('LGF', ?, ?, ?)"),
                             {g, double(g), QString::number(g)});
        for (int g = 1; g <= 7; ++g)
            catalogue().exec(QStringLiteral("INSERT INTO TXTTAB (TXT_KZ, TXT_NR, TXT_NUM, TXT_TEXT) VALUES ('LGD', ?, ?, ?)"),
                             {g, 100.0 * g, QString::number(g)});
        zapra::data::ReleaseCatalogueTables();
    }
};

TEST_F(HydroTestChecks, EachLetterPathLooksUpItsGroupsWithItsLoads)
{
    struct Case
    {
        const char *name;
        char ber;
        int selection, load, second; ///< SizeCode1, SizeCode2, SizeCode3
        double hydro;
        int message;     ///< 0 passed, else the number left
        int lastGroup;   ///< the group looked up last
        double design;   ///< DesignLoad afterwards (-1: untouched, 99)
    };
    const Case cases[] = {
        // Letter 4 'R': the hanger's group, full load; equal passes.
        {"SXHRESAH", 'A', 12, 14, 10, 12.0, 0, 12, -1},
        {"SXHRESAH", 'A', 12, 14, 10, 12.01, 2739, 12, -1},
        // Letters 8 'H' and 5 'E': the hanger's group.
        {"SXHAESAH", 'A', 11, 14, 10, 11.0, 0, 11, -1},
        // Letter 5 'E' otherwise: LoadGroup, with the 'S' correction 13 -> 13.
        {"SXHAESXS", 'A', 9, 13, 10, 13.0, 0, 13, -1},
        {"SXHAESXS", 'A', 9, 13, 10, 13.5, 2739, 13, -1},
        // Letters 3 'V', 5 'D', 8 'S': only the half-load check on
        // SecondLoadGroup 11 -> 12: 24 / 2 = 12 passes.
        {"SXVADSXS", 'A', 9, 14, 11, 24.0, 0, 12, 12.0},
        {"SXVADSXS", 'A', 9, 14, 11, 24.1, 2739, 12, 12.05},
        // Letter 8 'S': LoadGroup 7 -> 10 with the full load, then the half
        // load on SecondLoadGroup 7 -> 10.
        {"SXHASSXS", 'A', 9, 7, 7, 10.0, 0, 10, 5.0},
        {"SXHASSXS", 'A', 9, 11, 13, 12.0, 0, 13, 6.0},
        // ... the first lookup fails: it alone reports; DesignLoad untouched.
        {"SXHASSXS", 'A', 9, 13, 13, 13.5, 2739, 13, -1},
        // ... the second: 22 on group 22 passes, half of it (11) on 7 -> 10 fails.
        {"SXHASSXS", 'A', 9, 22, 7, 22.0, 2739, 10, 11.0},
        // Two steps: half the load on SecondLoadGroup 10, then the full load
        // on the smaller of SelectionLoadGroup 12 and LoadGroup 11.
        {"SXHASSAH", 'A', 12, 11, 10, 11.0, 0, 11, 5.5},
        {"SXHASSAH", 'A', 12, 11, 10, 20.02, 2739, 10, 10.01},
        {"SXHASSAH", 'A', 12, 11, 12, 11.5, 2739, 11, 5.75},
        // ... per rod (A_BER 'I'): SelectionLoadGroup 8 for half, LoadGroup 16 for all.
        {"SXHASSAH", 'I', 8, 16, 20, 16.0, 0, 16, 8.0},
        {"SXHASSAH", 'I', 8, 16, 20, 16.02, 2739, 8, 8.01},
        // ... letters 3 'V' and 5 'D': done after the half load.
        {"SXVADSAH", 'A', 3, 3, 10, 20.0, 0, 10, 10.0},
        // A test load of 0 with every row present passes everywhere.
        {"SXHASSAH", 'A', 12, 11, 10, 0.0, 0, 11, 0.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.ber + " " + std::to_string(c.hydro));
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(c.name));
        T_ABHG_Rec.A_BER[0] = static_cast<char16_t>(c.ber);
        Calc.SizeCode1 = static_cast<std::int16_t>(c.selection);
        Calc.SizeCode2 = static_cast<std::int16_t>(c.load);
        Calc.SizeCode3 = static_cast<std::int16_t>(c.second);
        KFields.K_HYDRO_LAST = c.hydro;
        Calc.DesignLoad = 99.0;

        CheckHydroLoad();

        EXPECT_EQ(ReadStatus, c.message ? 1 : 0);
        EXPECT_EQ(CalcMessage.NR, c.message);
        if (c.message) {
            EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Hydro test load exceeds permissible range of component.."));
        }
        EXPECT_EQ(TxtRecord.TXT_LGR_NR, c.lastGroup);
        EXPECT_DOUBLE_EQ(Calc.DesignLoad, c.design < 0 ? 99.0 : c.design);
    }
}

TEST_F(HydroTestChecks, AMissingRowFailsWithTheTableAndGroupEvenForATestLoadOfZero)
{
    for (double hydro : {0.0, 5.0}) {
        SCOPED_TRACE(hydro);
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHRESAH"));
        Calc.SizeCode1 = 25;
        KFields.K_HYDRO_LAST = hydro;
        CheckHydroLoad();
        EXPECT_EQ(ReadStatus, 1);
        EXPECT_EQ(CalcMessage.NR, 2880);
        EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Catalogue data missing! The load table LGF has no permissible "
                                                  "hydro test load for load group 25."));

        ResetCalcGlobals();
        Calc.SizeCode4 = 8;
        KFields.K_HYDRO_LAST = hydro;
        CheckHydroLoadDynamic();
        EXPECT_EQ(ReadStatus, 1);
        EXPECT_EQ(CalcMessage.NR, 2880);
        EXPECT_TRUE(CalcMessage.Msg.contains(QStringLiteral("table LGD"))) << CalcMessage.Msg.toStdString();
        EXPECT_TRUE(CalcMessage.Msg.endsWith(QStringLiteral("group 8."))) << CalcMessage.Msg.toStdString();
    }
}

TEST_F(HydroTestChecks, DynamicPartsByTheirClass)
{
    const std::tuple<int, double, int> cases[] = {{3, 300.0, 0}, {3, 300.5, 2739}, {1, 0.0, 0}, {7, 700.0, 0}};
    for (const auto &[group, hydro, message] : cases) {
        SCOPED_TRACE(std::to_string(group) + " " + std::to_string(hydro));
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("GXHYSSXS"));
        Calc.SizeCode4 = static_cast<std::int16_t>(group);
        KFields.K_HYDRO_LAST = hydro;
        CheckHydroLoadDynamic();
        EXPECT_EQ(ReadStatus, message ? 1 : 0);
        EXPECT_EQ(CalcMessage.NR, message);
        EXPECT_EQ(TxtRecord.TXT_LGR_NR, group);
    }
}

TEST(HydroTestConstantHanger, OnePointFiveTimesTheBlockingLoad)
{
    const std::tuple<double, double, bool> cases[] = {{10.0, 15.0, true}, {10.0, 15.01, false}, {0.0, 0.0, true},
                                                      {10.0, 14.0, true}};
    for (const auto &[blocking, hydro, passes] : cases) {
        SCOPED_TRACE(std::to_string(blocking) + " " + std::to_string(hydro));
        ResetCalcGlobals();
        KFields.K_LAST_BLOK = blocking;
        KFields.K_HYDRO_LAST = hydro;
        CheckHydroLoadConstantHanger();
        EXPECT_EQ(ReadStatus, passes ? 0 : 1);
        EXPECT_EQ(CalcMessage.NR, passes ? 0 : 2776);
        if (!passes) {
            EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Hydro test load exceeds permissible range of constant hanger!"));
        }
    }
    ResetCalcGlobals();
}

class DemoHydroTestRows : public DemoCatalogueCalcTest
{
};

TEST_F(DemoHydroTestRows, EveryLoadGroupHasItsPermissibleTestLoad)
{
    // "LGF" carries 1.5 times the "LGA" load of each group 9..24.
    SetConfigurationName(QStringLiteral("SXHRESAH"));
    const double standard[] = {2.5, 4.0, 6.5, 10.0, 16.0, 25.0, 40.0, 63.0,
                               100.0, 160.0, 250.0, 400.0, 500.0, 630.0, 800.0, 1000.0};
    for (int group = 9; group <= 24; ++group) {
        Calc.SizeCode1 = static_cast<std::int16_t>(group);
        KFields.K_HYDRO_LAST = 1.5 * standard[group - 9];
        CheckHydroLoad();
        EXPECT_EQ(ReadStatus, 0) << group << " " << CalcMessage.Msg.toStdString();
    }
    for (int group = 1; group <= 7; ++group) {
        Calc.SizeCode4 = static_cast<std::int16_t>(group);
        KFields.K_HYDRO_LAST = 0.0;
        CheckHydroLoadDynamic();
        EXPECT_EQ(ReadStatus, 0) << group;
    }
}
