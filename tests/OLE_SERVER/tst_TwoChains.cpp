// Trapezes and two-rod hangers placed slot by slot: both chains, the part
// where they meet and the chain after it, on catalogue rows the test puts
// in place of the catalogue's.
#include "ChainFixture.h"

#include "OLE_SERVER/support_def.h"
#include "common/ZA_MsgDlgBoxs.h"

using namespace zapra;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

class TwoChains : public ChainFixture
{
protected:
    void SetUp() override
    {
        ChainFixture::SetUp();
        ChainRows().insert({
            {72013000, {TRowKind::Standard, "720130", 40}},
            {79203000, {TRowKind::Standard, "792030", 100, 0, 0, 0, 600}},
            {21002318, {TRowKind::Standard, "210023", 300}},
            {11101000, {TRowKind::Standard, "111010", 400}},
            {11001000, {TRowKind::Standard, "110010", 400}},
            {11201000, {TRowKind::Standard, "112010", 400}},
            {71512060, {TRowKind::Standard, "715120", 60, 10, 1}},
            {63012000, {TRowKind::Standard, "630120", 0, 16}},
            {11410000, {TRowKind::Standard, "114100", 500}},
            {11010000, {TRowKind::Standard, "110100", 200}},
            {61012000, {TRowKind::Standard, "610120", 26}},
        });
        KFields.K_ST_E_6 = true;
    }
};

} // namespace

TEST_F(TwoChains, ATrapezeHangsItsFirstPairFromTheBeamAndJoinsBothChainsInTheClamp)
{
    // Width 600: the chains at -300 and 300, the part above the beam and the
    // clamp at 0. The spring pair (number beginning with 2) is lengthened by
    // K_BLOCKIER 20 in both records, the offset advanced once.
    SupportSummary.SupportWidth = 600;
    KFields.K_BLOCKIER = 20;
    Slots({{72013000, 1}, {79203000, 1}, {21002318, 1}, {43120210, 1}});
    PlaceTrapeze();
    ExpectRecords({{"720130", 0, 0, 0, 40, -1, 1},
                   {"792030", 0, 0, 40, 100, 0, 2, 3},
                   {"210023", 0, -300, 140, 320, 1, 4},
                   {"210023", 0, 300, 140, 320, 1, 4},
                   {"431202", 0, 0, 460, 150, 2, -1}});
    EXPECT_EQ(int(Z3D_BTLE[4].Prev_Idx2), 3) << "the clamp ends the second chain too";
    EXPECT_EQ(int(Z3D_BTLE[1].Z3D_BRT), 600);
    EXPECT_EQ(int(Z3D_BTLE[1].Z3D_BRT_DB), 600);
    EXPECT_EQ(Z3D_BTLE[4].Z3D_ROHR, 168) << "the trapeze truncates the pipe diameter";
}

TEST_F(TwoChains, ATrapezeGoesThroughThePartAndJointList)
{
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    Name("SXHBTSBH");
    KFields.K_BREITE = 600;
    // An eye nut on top (a group-72 part needs a part above it in the part
    // and joint list).
    Slots({{61012000, 1}, {79203000, 1}, {21002318, 1}, {43120210, 1}});
    BuildPositionedPartList();
    ASSERT_TRUE(Positioned().Support);
    EXPECT_EQ(Positioned().Support->Get_PartList()->Get_ItemCount(), 5);
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(TwoChains, TwoRodChainsStartAtTheOffsetsOfTheirTopsAndMeetInTheClamp)
{
    // K_HM_Q_1 1250 over K_HM_Q_2 1000: the second chain starts 250 lower,
    // and so does its group-72 part; with K_ST_E_6 both start at 0. Width
    // 700: -350 and 350, the meeting clamp at 0 and at the second chain's
    // offset.
    SupportSummary.SupportWidth = 700;
    KFields.K_HM_Q_1 = 1250;
    KFields.K_HM_Q_2 = 1000;
    Slots({{72013000, 1}, {43120210, 1}});
    for (const bool atZero : {false, true}) {
        SCOPED_TRACE(atZero ? "K_ST_E_6" : "from the tops");
        KFields.K_ST_E_6 = atZero;
        PlaceTwoRodHanger();
        const double second = atZero ? 0 : 250;
        ExpectRecords({{"720130", 0, -350, 0, 40, -1, 2},
                       {"720130", 0, 350, second, 40, -1, 2},
                       {"431202", 0, 0, second + 40, 150, 0, -1}});
        EXPECT_EQ(int(Z3D_BTLE[2].Prev_Idx2), 1);
        EXPECT_EQ(BranchIdx1, -1);
        EXPECT_EQ(BranchIdx2, -1);
    }
}

TEST_F(TwoChains, TwoRodRodsInConsecutiveSlotsTakeOneRestLengthEach)
{
    SupportSummary.SupportWidth = 700;
    KFields.K_RESTLAENGE_1 = 900;
    KFields.K_RESTLAENGE_2 = 950;
    Slots({{66020400, 1}, {66020400, 1}, {43120210, 1}});
    PlaceTwoRodHanger();
    ExpectRecords({{"660204", 0, -350, 0, 900, -1, 2},
                   {"660204", 0, 350, 0, 950, -1, 2},
                   {"431202", 0, 0, 950, 150, 0, -1}});
    EXPECT_EQ(AccZ2, 900);
}

TEST_F(TwoChains, TwinConstantHangersAreLinkedIntoTheirChainsSoTheListIsAccepted)
{
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    Name("SXHADSAH");
    KFields.K_BREITE = 700;
    Slots({{11101000, 1}, {11001000, 1}, {11201000, 1}, {43120210, 1}});
    BuildPositionedPartList();
    ASSERT_EQ(Z3D_BTLE.size(), 7);
    // Three hangers per chain, each chain from its own top; the clamp ends both.
    EXPECT_EQ(int(Z3D_BTLE[0].Prev_Idx), -1);
    EXPECT_EQ(int(Z3D_BTLE[2].Prev_Idx), 1);
    EXPECT_EQ(int(Z3D_BTLE[3].Prev_Idx), -1);
    EXPECT_EQ(int(Z3D_BTLE[5].Prev_Idx), 4);
    EXPECT_EQ(int(Z3D_BTLE[6].Prev_Idx), 2);
    EXPECT_EQ(int(Z3D_BTLE[6].Prev_Idx2), 5);
    ASSERT_TRUE(Positioned().Support);
    EXPECT_EQ(Positioned().Support->Get_PartList()->Get_ItemCount(), 7);
    EXPECT_TRUE(boxes.Requests().empty()) << "no refusal";
}

TEST_F(TwoChains, AType715GetsTheNutsOfItsFirstChainRecordAfterThoseOfTheSecond)
{
    // No part for the bracket to carry (11012010 missing), so the row in
    // the buffer stays the bracket's, with its one nut.
    ChainRows().erase(11012010);
    SupportSummary.SupportWidth = 700;
    Slots({{71512060, 1}, {43120210, 1}});
    PlaceTwoRodHanger();
    ASSERT_EQ(Z3D_HX.size(), 2);
    EXPECT_EQ(Z3D_HX[0].Z3D_Y, 350) << "the second chain's nut first";
    EXPECT_EQ(Z3D_HX[1].Z3D_Y, -350);
    // The bracket's offset taken back by E 60 - STA_X 10 in both chains.
    EXPECT_EQ(AccZ2, 10);
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z, 10);
}

TEST_F(TwoChains, AType114HangsBackUpByTheLengthOfItsUpperPartInBothChains)
{
    // e4 500, e0 200, K_BLOCKIER 20: each record at 0 + 500 - 200, 520 long;
    // each chain offset advances by 520.
    SupportSummary.SupportWidth = 700;
    KFields.K_BLOCKIER = 20;
    Slots({{11410000, 1}, {43120210, 1}});
    PlaceTwoRodHanger();
    ExpectRecords({{"114100", 0, -350, 300, 520, -1, 2},
                   {"114100", 0, 350, 300, 520, -1, 2},
                   {"431202", 0, 0, 520, 150, 0, -1}});
    EXPECT_EQ(AccZ2, 520);
}
