// The configuration builder over test rows: the dispatch by the
// configuration's letters, the pass set-up, a hanger walked slot by slot
// with its rod section and nuts, and the configurations it refuses.
//
// Rows of load group 13: spring hanger 250 13 2 18 (E 388), seat 720 13 000
// (E 42), section opener 620 13 000 (E 0), rods 660 13 c 00 of 1500..3000 mm
// and 670 13 c 00 of 500/1000 mm (two nuts each), coupling 640 13 000,
// nuts 630 13 000.

#include "CalcTestSupport.h"

#include "calc/uSupportBuilder.h"

#include <vector>

using namespace zapra::test;

namespace {

class SupportBuilder : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        addStandardParts({
            {25013218, "250132", {}, 388, 0, 0, 0, 0, 15.87},
            {72013000, "720130", {}, 42, 0, 0, 0, 0, 2.2},
            {62013000, "620130", {}, 0},
            {66013400, "660134", {}, 1500, 0, 2, 0, 0, 0, 3.05},
            {66013500, "660135", {}, 2000, 0, 2, 0, 0, 0, 3.05},
            {66013600, "660136", {}, 2500, 0, 2, 0, 0, 0, 3.05},
            {66013700, "660137", {}, 3000, 0, 2, 0, 0, 0, 3.05},
            {67013200, "670132", {}, 500, 0, 2, 0, 0, 0, 3.05},
            {67013300, "670133", {}, 1000, 0, 2, 0, 0, 0, 3.05},
            {64013000, "640130", {}, 0, 0, 0, 0, 0, 0.37},
            {63013000, "630130", {}, 0, 0, 0, 0, 0, 0.1},
        });
    }

    /// A support of load group 13 under configuration `name` with `slotCodes`.
    void support(const QString &name, std::initializer_list<const char *> slotCodes, char area = 'A')
    {
        SetConfigurationName(name);
        MoveStr2Chars(T_ABHG_Rec.A_BER, QString(QLatin1Char(area)));
        int slot = 0;
        for (const char *code : slotCodes)
            MoveStr2Chars(T_ABHG_Rec.Slot(++slot), QString::fromLatin1(code));
        while (slot < 16)
            MoveStr2Chars(T_ABHG_Rec.Slot(++slot), QStringLiteral("000"));
        Calc.SizeCode1 = Calc.SizeCode2 = Calc.SizeCode3 = 13;
        Calc.SelectedHangerKey = 25013218;
        Calc.TravelRange = 2;
        KFields.K_ZUGST_ST = 3000;
        KFields.K_AUFLAGER_KZ = true;
    }

    std::vector<std::pair<double, int>> parts() const
    {
        std::vector<std::pair<double, int>> list;
        for (int i = 1; i <= 30 && KFields.K_BTL_8[i] != 0.0; ++i)
            list.emplace_back(KFields.K_BTL_8[i], KFields.K_ANZ[i]);
        return list;
    }
};

TEST_F(SupportBuilder, TheLettersChooseTheWalkAndUnbuiltFamiliesStopWithTheirMessage)
{
    const struct
    {
        const char *name;
        const char *slot1;
        int status, message;
    } cases[] = {
        {"DXHYSSXX", "340", 1, 2856}, // strut
        {"SXHFSSXX", "340", 1, 2856}, // angulation
        {"GXHGSSXX", "340", 1, 2856}, // sway brace
        {"SXHRSLXS", "291", 1, 2857}, // standing on a base
        {"CXHASSAH", "520", 1, 2858}, // cold part
        {"CXHRSSAH", "000", 0, 0},    // cold before base: an empty cold support
    };
    for (const auto &c : cases) {
        ResetCalcGlobals();
        support(QString::fromLatin1(c.name), {c.slot1});
        KFields.K_BTL_8[1] = 12345678; // a list from before must not survive a transfer
        BuildSupportParts();
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadStatus, c.status);
        EXPECT_EQ(CalcMessage.NR, c.message);
        if (c.status == 0) {
            EXPECT_TRUE(parts().empty());
        }
    }
}

TEST_F(SupportBuilder, AColdSupportWithoutSlotsTransfersAnEmptyList)
{
    support(QStringLiteral("CXHASSAH"), {"000"});
    Calc.LevelDistance[1] = 1200;
    KFields.K_BTL_8[3] = 12345678;
    BuildSupportParts();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_TRUE(parts().empty());
    EXPECT_EQ(KFields.K_BTL_8[3], 0.0);
    EXPECT_EQ(Calc.ChainTotal, 0);
    EXPECT_EQ(Calc.SectionLength[1], 1200);
}

TEST_F(SupportBuilder, EveryPassTakesTheRestLengthsOfItsLetterEight)
{
    support(QStringLiteral("SXHASSAH"), {"250"});
    SetUpBuilderPass();
    EXPECT_EQ(Calc.MinRestLength[1], 80);
    EXPECT_EQ(Calc.MinRestLength[5], 102);
    EXPECT_EQ(Calc.MinRestLength[16], 440);
    SetConfigurationName(QStringLiteral("SXHASSAS"));
    Calc.InsulationAllowance = 40;
    Calc.PtfeRetryCount = 2;
    SetUpBuilderPass();
    EXPECT_EQ(Calc.MinRestLength[1], 87);
    EXPECT_EQ(Calc.MinRestLength[5], 125);
    EXPECT_EQ(Calc.MinRestLength[16], 512);
    EXPECT_EQ(Calc.InsulationAllowance, 0);
    EXPECT_EQ(Calc.PtfeRetryCount, 0);
}

TEST_F(SupportBuilder, ASeatedSpringHangerGetsItsRodAndNuts)
{
    // Chain: hanger 388 + seat 42 = 430; rods 3430 - 430 = 3000, one
    // standard rod as the rest piece; its two nuts under group 13.
    support(QStringLiteral("SXHASSAH"), {"250", "620"});
    Calc.LevelDistance[1] = 3430;
    BuildSupportParts();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.NR;
    using List = std::vector<std::pair<double, int>>;
    EXPECT_EQ(parts(), (List{{25013218, 1}, {72013000, 1}, {66013700, 1}, {63013000, 2}}));
    EXPECT_EQ(Calc.ChainTotal, 430);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 3000);
    EXPECT_EQ(Calc.ChainTotal + KFields.K_RESTLAENGE_1, Calc.LevelDistance[1]);
    EXPECT_EQ(Calc.SectionRecord[1][1], 3);
    EXPECT_EQ(Calc.SectionRecord[1][4], 13);
    // The own weight starts counting after the hanger's slot: only the 3 m
    // rod at 3.05 kg/m.
    EXPECT_NEAR(OwnWeight, 3.0 * 3.05, 1e-9);
}

TEST_F(SupportBuilder, AConfigurationThatOpensNoRodSectionIsRefused)
{
    support(QStringLiteral("SXHASSAH"), {"250"});
    Calc.LevelDistance[1] = 3430;
    BuildSupportParts();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2859);
    EXPECT_TRUE(parts().empty());
}

} // namespace
