// Single hanger chains and dynamic supports placed slot by slot, on
// catalogue rows the test puts in place of the catalogue's (keys as in the
// demo catalogue, values chosen so each rule shows), record by record.
#include "ChainFixture.h"

#include "common/ZA_MsgDlgBoxs.h"

using namespace zapra;
using namespace zapra::ole;
using namespace zapra::test;

namespace {

class ChainPlacement : public zapra::test::ChainFixture
{
};

} // namespace

TEST_F(ChainPlacement, ARodOfThreePiecesWithCouplingsAndItsRestPieceHangInOneChainAboveTheClamp)
{
    // Three 2000 mm pieces joined by couplings (E 0 at each joint), the rest
    // piece K_RESTLAENGE_1 900 from the slot after the coupling, then the
    // clamp at 3 x 2000 + 900.
    Slots({{66020400, 3}, {64010000, 1}, {66020400, 1}, {43120210, 1}});
    PlaceSingleChain();
    ExpectRecords({{"660204", 0, 0, 0, 2000, -1, 1},
                   {"640100", 0, 0, 2000, 0, 0, 2},
                   {"660204", 0, 0, 2000, 2000, 1, 3},
                   {"640100", 0, 0, 4000, 0, 2, 4},
                   {"660204", 0, 0, 4000, 2000, 3, 5},
                   {"640100", 0, 0, 6000, 0, 4, 6},
                   {"660204", 0, 0, 6000, 900, 5, 7},
                   {"431202", 0, 0, 6900, 150, 6, -1}});
    EXPECT_EQ(RodCounter, 1);
    EXPECT_EQ(AccZ, 7050);
}

TEST_F(ChainPlacement, ARodWithoutCouplingIsOneRestPieceWithTheNutsOfItsOwnThread)
{
    // The rod (two nuts of its row) takes the rest length; its nuts are of
    // the rod's thread, 630 + "12" + 000, not of the clamp 43120210 looked
    // at after it (whose "20" are diameter and temperature digits).
    Slots({{66012600, 1}, {43120210, 1}});
    PlaceSingleChain();
    ExpectRecords({{"660126", 0, 0, 0, 900, -1, 1}, {"431202", 0, 0, 900, 150, 0, -1}});
    ASSERT_EQ(Z3D_HX.size(), 2) << "the clamp brings no nuts of its own";
    // Upper nut at Z - STA_X + nut height / 2, lower at Z + E + STA_X - 8.
    EXPECT_EQ(Z3D_HX[0].Z3D_BTL, QStringLiteral("630120"));
    EXPECT_EQ(Z3D_HX[1].Z3D_BTL, QStringLiteral("630120"));
    EXPECT_EQ(Z3D_HX[0].Z3D_Z, -20 + 8);
    EXPECT_EQ(Z3D_HX[1].Z3D_Z, 900 + 20 - 8);
}

TEST_F(ChainPlacement, AClampUnderAClampBaseWithTwoLugsGetsItsSecondHalfMirrored)
{
    // 77: Z3D_LG from the order number of the part above (its digits 4-5
    // "20" > "19": two digits at 3-4 of "660204" = 2); the clamp's halves
    // +-150 (STA_BREITE 300 / 2) along Y when the clamp is turned, else X;
    // the second half hangs from the 77 by Next_Idx2.
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "K_DREHUNG_S" : "not turned");
        KFields.K_DREHUNG_S = turned;
        Slots({{66020400, 1}, {77020100, 1}, {43120210, 1}});
        PlaceSingleChain();
        const double x = turned ? 0 : 150;
        const double y = turned ? 150 : 0;
        const int t = turned ? 1 : 0;
        ExpectRecords({{"660204", 0, 0, 0, 900, -1, 1, -1, t},
                       {"770201", 0, 0, 900, 50, 0, 2, 3, t},
                       {"431202", x, y, 950, 150, 1, -1, -1, t},
                       {"431202", -x, -y, 950, 150, 1, -1, -1, t}});
        EXPECT_EQ(int(Z3D_BTLE[1].Z3D_LG), 2);
        EXPECT_TRUE(ClampTwinFlag);
        ClampTwinFlag = false;
    }
}

TEST_F(ChainPlacement, LengthRulesOfHangersSupportsAndClampBases)
{
    KFields.K_BLOCKIER = 20;
    const struct
    {
        const char *what;
        double first;
        bool ptfe;
        const char *kind;
        std::vector<TExpectedRecord> records;
    } cases[] = {
        // Type 110: K_BLOCKIER added to its E and to the offset.
        {"constant hanger 110", 11010115, false, "",
         {{"110101", 0, 0, 0, 330, -1, 1}, {"431202", 0, 0, 330, 150, 0, -1}}},
        // Group 16: K_BLOCKIER taken off, then both signs reversed.
        {"support 16", 16101000, false, "", {{"161010", 0, 0, 0, -380, -1, 1}, {"431202", 0, 0, -380, 150, 0, -1}}},
        // With a slide plate: 3 back on, the sign reversed after.
        {"support 16 on PTFE", 16101000, true, "", {{"161010", 0, 0, 0, -383, -1, 1}, {"431202", 0, 0, -383, 150, 0, -1}}},
        // Group 29 reversed; 290 on PTFE 5 further down; the clamp base of
        // group 49 2 mm lower on PTFE, with the suffix of K_T49G_KZ "2".
        {"spring support 29 on a clamp base", 29014118, false, "2",
         {{"290141", 0, 0, 0, -340, -1, 1}, {"491512G2P", 0, 0, -340, 184, 0, -1}}},
        {"the same on PTFE", 29014118, true, "1",
         {{"290141", 0, 0, 0, -340, -1, 1}, {"491512G2A", 0, 0, -345, 182, 0, -1}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        KFields.K_PTFE_KZ = c.ptfe;
        KFields.K_T49G_KZ = QLatin1String(c.kind);
        const bool base = c.records.back().orderNo[1] == '9';
        Slots({{c.first, 1}, {base ? 49150211 : 43120210, 1}});
        PlaceSingleChain();
        ExpectRecords(c.records);
    }
    EXPECT_EQ(ClampWidthMemo, 120) << "a clamp base with a width remembers its RSL_B";
}

TEST_F(ChainPlacement, AClampBaseWithASuffixStillFindsItsPartsListEntry)
{
    // The record's order number carries the suffix of K_T49G_KZ; the final
    // pass finds the entry by its first six characters and appends the
    // suffixes the parts-list number carries.
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    Name("SXHRSLXH");
    KFields.K_T49G_KZ = QStringLiteral("2");
    PartList.KB_POS[1] = 1;
    PartList.KB_BTL[1] = QStringLiteral("290141");
    PartList.KB_BTL_ZUS[1] = QStringLiteral("290141");
    PartList.KB_KBEZ[1] = QStringLiteral("29");
    PartList.KB_KBEZ[2] = QStringLiteral("49");
    PartList.KB_POS[2] = 2;
    PartList.KB_BTL[2] = QStringLiteral("491512");
    PartList.KB_BTL_ZUS[2] = QStringLiteral("491512 G2P");
    PartList.KB_GEW[2] = 7.05;
    Slots({{29014118, 1}, {49150211, 1}});
    BuildPositionedPartList();
    ASSERT_EQ(Z3D_BTLE.size(), 2);
    EXPECT_EQ(Z3D_BTLE[1].Z3D_BTL, QStringLiteral("491512G2P"));
    EXPECT_EQ(Z3D_BTLE[1].Typ, QStringLiteral("491512G2P"));
    EXPECT_EQ(Z3D_BTLE[1].OrderTyp, QStringLiteral("491512 G2P"));
    EXPECT_EQ(int(Z3D_BTLE[1].No), 2);
    EXPECT_EQ(Z3D_BTLE[1].Weight, 7.05);
    const ComPtr<IPartCollection> parts = Positioned().Support->Get_PartList();
    ASSERT_EQ(parts->Get_ItemCount(), 2) << "accepted by the part and joint list";
    EXPECT_TRUE(boxes.Requests().empty());
}

TEST_F(ChainPlacement, ColdPartsTakeTheSupportOverOrContinueItsChain)
{
    // Group 57: the whole support again from slot 1 as a cold support (the
    // spring has no cold row). Group 58: the chain goes on in the cold loop
    // with the length of drawing item 1 (the record's index), negated.
    Slots({{29014118, 1}, {57002190, 1}});
    PlaceSingleChain();
    ASSERT_EQ(Z3D_BTLE.size(), 1);
    EXPECT_EQ(Z3D_BTLE[0].Z3D_BTL, QStringLiteral("570219"));

    Item(1, u" 510");
    Slots({{29014118, 1}, {58015000, 1}});
    PlaceSingleChain();
    ExpectRecords({{"290141", 0, 0, 0, -340, -1, 1}, {"580150", 0, 0, -340, -510, 0, -1}});
}

TEST_F(ChainPlacement, ABracketOfGroup71CarriesItsPartStartingWhereItStarts)
{
    // 71 (E 100, X 30, BREITE_M 80): the offset goes back to
    // 900 + 100 - 100 - 80 + 30 = 850 + K_BLOCKIER 0; the carried part
    // 11012010 (digits 1, 3, 7 of 71012060 made 1, 0, 1) starts there and
    // the bracket's links are turned towards the part above.
    Slots({{66020400, 1}, {71012060, 1}, {43120210, 1}});
    PlaceSingleChain();
    ASSERT_EQ(Z3D_BTLE.size(), 4);
    EXPECT_EQ(Z3D_BTLE[1].Z3D_BTL, QStringLiteral("710120"));
    EXPECT_EQ(Z3D_BTLE[2].Z3D_BTL, QStringLiteral("110120"));
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z, 850);
    EXPECT_EQ(int(Z3D_BTLE[2].Z3D_E), 200);
    EXPECT_EQ(Z3D_BTLE[3].Z3D_Z, 1050);
    EXPECT_EQ(int(Z3D_BTLE[1].Next_Idx), 2);
    EXPECT_EQ(int(Z3D_BTLE[0].Prev_Idx), 1);
    EXPECT_EQ(int(Z3D_BTLE[2].Prev_Idx), 1);
    EXPECT_EQ(Type71Offset, 30);
}

TEST_F(ChainPlacement, FailuresNameTheirRuleAndLeaveNoSupport)
{
    // A sixth rod has no rest length; a beam clamp's item 0 does not exist;
    // a column 291 needs a number as its parts-list dimension.
    Slots({{66020400, 1}, {66020400, 1}, {66020400, 1}, {66020400, 1}, {66020400, 1}, {66020400, 1},
           {43120210, 1}});
    try {
        PlaceSingleChain();
        FAIL() << "six rod runs placed";
    } catch (const std::out_of_range &e) {
        EXPECT_NE(std::string(e.what()).find("K_RESTLAENGE"), std::string::npos) << e.what();
    }
    Slots({{76012000, 1}, {43120210, 1}});
    EXPECT_THROW(PlaceSingleChain(), std::out_of_range);
    PartList.KB_ZUS[1] = QStringLiteral("L=510");
    Slots({{29101000, 1}, {43120210, 1}});
    try {
        PlaceSingleChain();
        FAIL() << "a dimension text taken as a length";
    } catch (const std::invalid_argument &e) {
        EXPECT_NE(std::string(e.what()).find("type 291"), std::string::npos) << e.what();
    }
    PartList.KB_ZUS[1] = QStringLiteral(" 510");
    PlaceSingleChain();
    EXPECT_EQ(int(Z3D_BTLE[0].Z3D_E), -510) << "510, reversed as every part of group 29";

    // Through the builder: the error reaches the caller and no result stays.
    Slots({{66020400, 1}, {66020400, 1}, {66020400, 1}, {66020400, 1}, {66020400, 1}, {66020400, 1},
           {43120210, 1}});
    EXPECT_THROW(BuildPositionedPartList(), std::out_of_range);
    EXPECT_FALSE(Positioned().Support);
}

TEST_F(ChainPlacement, DynamicStrutsCarryASkippedAbsorbersLengthOrTiltIt)
{
    // 351 with K_DYN_RSBK_KZ: no record, its 100 added to every later part
    // that is no rod; without: placed tilted.
    Name("DXHYSSXX");
    Slots({{34015000, 1}, {35101000, 1}, {36150220, 1}});
    KFields.K_DYN_RSBK_KZ = true;
    PlaceDynamicSupport();
    ExpectRecords({{"340150", 0, 0, 0, 60, -1, 1}, {"361522", 0, 0, 60, 300, 0, -1}});
    EXPECT_EQ(Z3D_BTLE[1].Z3D_ROHR, 168.3);

    KFields.K_DYN_RSBK_KZ = false;
    PlaceDynamicSupport();
    ExpectRecords({{"340150", 0, 0, 0, 60, -1, 1},
                   {"351010", 0, 0, 60, 100, 0, 2, -1, 0, 1},
                   {"361522", 0, 0, 160, 200, 1, -1}});
}

TEST_F(ChainPlacement, ASupportOfLetterFFitsItsConstantSupportToTheHeightLeft)
{
    // 1500 less the dynamic parts 60 + 0 + 200 = 1240 for the 162; the rod
    // after it starts at 60 + 1240 and the clamp after the rod's 900.
    Name("DXHFSSXH");
    Slots({{34015000, 1}, {16201000, 1}, {39030002, 1}, {36150220, 1}});
    BuildPositionedPartList();
    ASSERT_EQ(Z3D_BTLE.size(), 4);
    EXPECT_EQ(int(Z3D_BTLE[1].Z3D_E), 1240);
    // 12.113 turned Z into SupportHeight - Z; the record's own value is kept.
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z_ORG, 1300);
    EXPECT_EQ(Z3D_BTLE[3].Z3D_Z_ORG, 2200);
    EXPECT_EQ(int(Z3D_BTLE[2].Z3D_E), 900);
    EXPECT_TRUE(Positioned().Support);

    // Letter Y leaves the 162 its own length.
    Name("DXHYSSXX");
    PlaceDynamicSupport();
    FitDynamicHeight();
    EXPECT_EQ(int(Z3D_BTLE[1].Z3D_E), 500);
    EXPECT_EQ(Z3D_BTLE[2].Z3D_Z, 560);
}

TEST_F(ChainPlacement, ShearLugsFollowTheDynamicClampAtItsLowerEnd)
{
    Name("DXHYSSXX");
    KFields.K_INLAYSHEARLOG = 1;
    PartList.KB_BTL_8[2] = 81003001;
    PartList.KB_BTL_ZUS[2] = QStringLiteral("810030");
    PartList.KB_BTL_8[3] = 81003002;
    PartList.KB_BTL_ZUS[3] = QStringLiteral("810031");
    Slots({{34015000, 1}, {36150220, 1}});
    PlaceDynamicSupport();
    // The lugs at the clamp's lower end (60 + 200), not linked.
    ExpectRecords({{"340150", 0, 0, 0, 60, -1, 1},
                   {"361522", 0, 0, 60, 200, 0, -1},
                   {"810030", 0, 0, 260, 0, -1, -1},
                   {"810031", 0, 0, 260, 0, -1, -1}});
}

TEST_F(ChainPlacement, RodLikeDynamicPartsTakeTheRestLengthsOfTheirRuns)
{
    Name("DXHYSSXX");
    // 202: E 300 + K_RESTLAENGE_2 250, lower end on its rod; a 300 whose
    // eighth digit is 1 keeps that, 2 clears it. Its run is the first (900).
    for (const auto &[key, kept] : {std::pair{30003201.0, 1}, std::pair{30003202.0, 0}}) {
        SCOPED_TRACE(key);
        Slots({{20213213, 1}, {key, 1}});
        PlaceDynamicSupport();
        ASSERT_EQ(Z3D_BTLE.size(), 2);
        EXPECT_EQ(int(Z3D_BTLE[0].Z3D_E), 550);
        EXPECT_EQ(int(Z3D_BTLE[0].Z3D_UANSCHL), kept);
        EXPECT_EQ(Z3D_BTLE[1].Z3D_Z, 550);
        EXPECT_EQ(int(Z3D_BTLE[1].Z3D_E), 1000);
        EXPECT_EQ(int(Z3D_BTLE[1].Z3D_UANSCHL), 1);
    }
    // 209 after a 202: the 202 takes the 209's E (120) and gives up its
    // lower end; the 209 starts 120 below the 202's start with
    // K_RESTLAENGE_1; the clamp after them at
    // 60 + 300 + 250 (the 202) + 120 + 900 (the 209) - 300 (the 202's E).
    Slots({{34015000, 1}, {20213213, 1}, {20913213, 1}, {36150220, 1}});
    PlaceDynamicSupport();
    ExpectRecords({{"340150", 0, 0, 0, 60, -1, 1},
                   {"202132", 0, 0, 60, 120, 0, 2},
                   {"209132", 0, 0, 180, 900, 1, 3},
                   {"361522", 0, 0, 1330, 200, 2, -1}});
}
