// Supports whose drawing records the dimension chain wrote from the demo
// catalogue, drawn through the built drawing library with the demo graphic
// database: the chain writes the load group of a part number in the
// drawing's own code (characters 4 and 5 recoded, 60012000 -> 60002000), and
// the pictures are named by that code.

#include "ChainDrawingSupport.h"
#include "ChainTestSupport.h"

#include "calc/uDimensionChain.h"
#include "support/TestEnvironment.h"

using namespace zapra::test;

namespace {

class ChainMadeDrawings : public CatalogueFixture
{
protected:
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ResetCalcGlobals();
        Chain = TChainState();
        ChainInputs = TChainInputs();
        ClearPartList();
        ClearPartBuffer();
    }
    void TearDown() override
    {
        ResetCalcGlobals();
        Chain = TChainState();
        ClearPartList();
        ClearPartBuffer();
        CatalogueFixture::TearDown();
    }

    static void setChainSlot(int slot, double key, int count = 1)
    {
        KFields.K_BTL_8[slot] = key;
        KFields.K_ANZ[slot] = static_cast<std::int16_t>(count);
    }
    static QString chainEntryCode(int entry)
    {
        return QString(reinterpret_cast<const QChar *>(Uebergabe1.Items[entry - 1].TypeCode), 8);
    }

    ChainDrawLibrary library;
};

TEST_F(ChainMadeDrawings, AConstantHangerOfTheDemoCatalogueIsDrawnWithItsPictures)
{
    ASSERT_NE(library.entry, nullptr);
    // Beam lug and clevis of load group 12, a constant hanger of load
    // group 12 and a rod, as the selection leaves them in the slots.
    setChainSlot(1, 60012000);
    setChainSlot(2, 61012000);
    setChainSlot(3, 11012215);
    setChainSlot(4, 66012400);
    KFields.K_HOEHE_GES = 900;
    KFields.K_RDM = 168.3;
    SetConfigurationName(QStringLiteral("SXHAESAH"));
    Calc.SectionRecord[1].Lgr() = 12;
    Calc.SectionRecord[1].Saz() = 1;
    Calc.ChainTotal = 900;
    BuildDimensionChain();

    // The chain writes the drawing's codes: load group 12 becomes "02".
    EXPECT_EQ(chainEntryCode(1), QStringLiteral("60002000"));
    EXPECT_EQ(chainEntryCode(2), QStringLiteral("61002000"));
    EXPECT_EQ(chainEntryCode(3), QStringLiteral("11002215"));
    EXPECT_EQ(chainEntryCode(4), QStringLiteral("66002400"));

    for (const std::int32_t angle : {0, 180}) {
        const ChainDrawing d = drawChainRecords(library.entry, angle);
        EXPECT_EQ(d.result, 0) << "at " << angle << ": " << d.message.toStdString();
        EXPECT_GT(d.primitives, 100u) << "lug, clevis, hanger and rod drawn";
    }
}

TEST_F(ChainMadeDrawings, APictureNamedWithTheCatalogueDigitsIsNotWhatTheChainAsksFor)
{
    ASSERT_NE(library.entry, nullptr);
    setChainSlot(1, 60012000);
    KFields.K_HOEHE_GES = 100;
    SetConfigurationName(QStringLiteral("SXHAESAH"));
    BuildDimensionChain();
    ASSERT_EQ(chainEntryCode(1), QStringLiteral("60002000"));
    EXPECT_EQ(drawChainRecords(library.entry, 0).result, 0);
    // The same lug written with its catalogue digits looks up 600120, a
    // name no drawing record of the chain carries.
    const QString raw = QStringLiteral("60012000");
    for (int i = 0; i < raw.size(); ++i)
        Uebergabe1.Items[0].TypeCode[i] = raw.at(i).unicode();
    const ChainDrawing d = drawChainRecords(library.entry, 0);
    EXPECT_EQ(d.result, 600120);
    EXPECT_TRUE(d.message.contains(QStringLiteral("600120"))) << d.message.toStdString();
}

} // namespace
