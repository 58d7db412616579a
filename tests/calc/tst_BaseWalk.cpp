// The walk of supports standing on a base, over the demo catalogue: a clamp
// base of 168.3 mm at 200 degC carrying 20 kN (group 13: variant 11, or 20
// when the variants 11/12 cannot carry a PTFE plate), its PTFE plate, the
// base body 29013118 (E 328) and the notes on the height left below.

#include "CalcTestSupport.h"

#include "calc/uCalcMessages.h"
#include "calc/uStdPartSelect.h"
#include "calc/uSupportBuilder.h"
#include "calc/uSupportWalks.h"
#include "common/CblTools.h"

#include <vector>

using namespace zapra::test;

namespace {

class BaseWalk : public DemoCatalogueCalcTest
{
protected:
    void design(std::initializer_list<const char *> slotCodes, const char *name = "SXHRSLXS")
    {
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(name));
        int n = 0;
        for (const char *code : slotCodes)
            MoveStr2Chars(T_ABHG_Rec.Slot(++n), QString::fromLatin1(code));
        MoveStr2Chars(T_ABHG_Rec.Slot(++n), QStringLiteral("000"));
        KFields.K_ROHRRI_KZ = true;
        KFields.K_RDM = 168.3;
        KFields.K_TEM = 200;
        KFields.K_LAST = 20;
        Calc.SizeCode1 = 13;
        Calc.SizeCode2 = 13;
        Calc.SelectedHangerKey = 29013118;
        Calc.LevelDistance[1] = 1000;
        messages.Clear();
    }

    void build()
    {
        SetUpBuilderPass();
        BuildBaseMountedParts();
    }

    std::vector<double> parts() const
    {
        std::vector<double> keys;
        for (int i = 1; i <= 30 && KFields.K_BTL_8[i] != 0.0; ++i)
            keys.push_back(KFields.K_BTL_8[i]);
        return keys;
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

TEST_F(BaseWalk, ClampBaseAndBodyWithTheAdditionalBase)
{
    design({"490", "910", "290"});
    build();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    const std::vector<double> keys = parts();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], 49150211);
    EXPECT_EQ(keys[1], 29013118);
    // Nothing was dropped at the end: the body is the walk's last part.
    EXPECT_EQ(Calc.RodBlockStart, 2);
    EXPECT_EQ(Calc.SectionLength[1], 1000 - Calc.ChainTotal);
    EXPECT_EQ(CalcMessage.NR, 2838);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Additional base of %1 mm required!").arg(1000 - Calc.ChainTotal));
    EXPECT_EQ(KFields.K_MHOEHE_UNTEN, QString::number(1000 - Calc.ChainTotal));
    EXPECT_EQ(Calc.PtfeRetryCount, 0);

    // Exactly the height: no note.
    const int chain = Calc.ChainTotal;
    design({"490", "910", "290"});
    Calc.LevelDistance[1] = chain;
    build();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(CalcMessage.NR, 0);

    // Parts taller than the height: the minimum headroom, a low-profile
    // spring body K_BLOCKIER shorter.
    design({"490", "910", "290"});
    Calc.LevelDistance[1] = chain - 10;
    CalcInputs.LowProfileSupport = true;
    KFields.K_BLOCKIER = 30;
    build();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(CalcMessage.NR, 2836);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Minimum headroom dimension of %1 mm necessary!").arg(chain - 30));
}

TEST_F(BaseWalk, PtfeSlidePlateRestartsOncePastTheVariants11And12)
{
    design({"490", "910", "290"});
    KFields.K_PTFE_KZ = true;
    build();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(Calc.PtfeRetryCount, 1);
    const std::vector<double> keys = parts();
    ASSERT_GE(keys.size(), 2u);
    EXPECT_EQ(keys[0], 49150220);
    EXPECT_EQ(keys[1], 29013118);
    // The PTFE plate 91150020 is counted in the height (2 mm), not listed.
    for (double key : keys)
        EXPECT_NE(key, 91150020);
}

TEST_F(BaseWalk, ImperialElevationOfTheAdditionalBase)
{
    design({"490", "290"});
    KFields.K_EINH_KZ = true;
    KFields.K_HM_Q_2 = 0;
    Calc.LevelDistance[1] = 3000;
    build();
    ASSERT_EQ(ReadStatus, 0);
    ASSERT_EQ(CalcMessage.NR, 2838);
    // 3000 - chain in feet and inches, three decimals.
    const double total = 3000 - Calc.ChainTotal;
    const int feet = static_cast<int>(total / 25.4 / 12);
    const double inches = std::nearbyint((total - feet * 12 * 25.4) * 1000 / 25.4) / 1000;
    EXPECT_EQ(KFields.K_IHOEHE_UNTEN, QString::number(feet) + QStringLiteral("'-") + QString::number(inches, 'g', 15) +
                                         QLatin1Char('"'));
}

// ---------------------------------------------------------------------------
// A support body with an extension (pull and push), over the test's rows:
//   29113000 extension of group 13: E 100, reaches X 200, lengths 100..200.
//   29213118 body: E 200, two nuts; 63013000 / 63020000 nuts.
//   Chain 100 + 200 = 300.

class ExtensionBase : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        addStandardParts({{29113000, "291130", "", 100, 200, 0, 100, 200},
                          {29213118, "292131", "", 200, 0, 2},
                          {29120000, "291200", "", 100, 200, 0, 100, 200},
                          {29220118, "292201", "", 200, 0, 2},
                          {63013000, "630130"},
                          {63020000, "630200"}});
    }

    void design(int headroom, int group = 13)
    {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHRSSXS"));
        MoveStr2Chars(T_ABHG_Rec.Slot(1), QStringLiteral("291"));
        MoveStr2Chars(T_ABHG_Rec.Slot(2), QStringLiteral("290"));
        MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("000"));
        KFields.K_ZUG_DRUCK_KZ = true;
        KFields.K_PTFE_KZ = true;
        Calc.SizeCode1 = static_cast<std::int16_t>(group);
        Calc.SelectedHangerKey = group == 13 ? 29213118 : 29220118;
        Calc.LevelDistance[1] = headroom;
        messages.Clear();
    }

    void build()
    {
        SetUpBuilderPass();
        BuildBaseMountedParts();
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

TEST_F(ExtensionBase, TheExtensionRangeIsOffsetByTheChain)
{
    // 150 left: within 100..200.
    design(450);
    build();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString() << lastMessage().toStdString();
    EXPECT_EQ(KFields.K_BTL_8[1], 29113000);
    EXPECT_EQ(KFields.K_BTL_8[2], 29213118);
    EXPECT_EQ(KFields.K_BTL_8[3], 63013000);
    EXPECT_EQ(KFields.K_ANZ[3], 2);

    // 80 left: below the extension's shortest length: 300 + 100 .. 300 + 200.
    design(380);
    build();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Range"));
    EXPECT_EQ(Calc.CorrectionValue, 400);
    EXPECT_EQ(Calc.CorrectionValue2, 500);
    EXPECT_EQ(lastMessage(), QStringLiteral("Support with extension only available from 400 mm to 500 mm!"));
    // The parts were still transferred, the nuts after them.
    EXPECT_EQ(KFields.K_BTL_8[3], 63013000);
}

TEST_F(ExtensionBase, AnExtensionAboveGroup9StopsAlthoughTheNutsFollow)
{
    // Group 20: the note 2642 becomes the routed stop; the nuts found
    // afterwards do not turn it into success. (The body alone fills the
    // height: no extension is looked for.)
    design(200, 20);
    build();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Extension type 29 up to load group 9 only!"));
    EXPECT_EQ(KFields.K_BTL_8[1], 29220118);
    EXPECT_EQ(KFields.K_BTL_8[2], 63020000);
}

} // namespace
