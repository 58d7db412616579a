// Rod pieces with couplings and the nuts of a part, on standard-part rows
// the test puts in place of the catalogue's.
#include "AutomationFixture.h"

#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"

using namespace zapra;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// Copies exactly N characters, so the text must have at least that many; extra ones and the
// terminator are ignored.
template <std::size_t N>
void SetChars(TFixedChars<N> &field, const char *text)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = static_cast<char16_t>(text[i]);
}

/// Every nut row: order number 630200, height 16.
bool ReadNutRow(const QString &partNo)
{
    // False tells the caller that there is no such row; the shared row is left untouched in that
    // case.
    if (!partNo.startsWith(QLatin1String("630")))
        return false;
    // The nut's data overwrites the same global row that holds the rod, which is why the rod
    // routine has to put its own row back afterwards.
    SetChars(T_STA_Rec.STA_L_NR, "630200");
    SetChars(T_STA_Rec.STA_L_NR_K, "63K200");
    T_STA_Rec.STA_X = 16;
    T_STA_Rec.STA_E = 16;
    T_STA_Rec.STA_ADM = 0;
    return true;
}

// The rod routines take no arguments and work on globals: the open record, the running offsets,
// the chain ends, the current row. SetUp gives each test the same empty start, and the two saved
// members bring back what the catalogue code had.
class RodPieces : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        fSavedK = KFields;
        fSavedRow = T_STA_Rec;
        KFields = TKFields{};
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        // Turn flags can wait for records that are taken later, so leftovers from an earlier test
        // would turn records in this one.
        ClearPendingTurnFlags();
        // At -1 no record is open; the first TakeNextRecord then opens index 0.
        CurIdx = -1;
        HXIdx = -1;
        AccY = 0;
        AccZ = 0;
        AccZ2 = 0;
        BranchIdx1 = -1;
        BranchIdx2 = -1;
        SetStandardRowReader(&ReadNutRow);
        NextOrderNo = QStringLiteral("640010");
        NextPartNutCount = 0;
        PartNoChars = QStringLiteral("66020100");
    }
    void TearDown() override
    {
        // Takes the test's reader out again, so that later tests do not get its made-up rows.
        SetStandardRowReader(nullptr);
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        KFields = fSavedK;
        T_STA_Rec = fSavedRow;
        AutomationTest::TearDown();
    }
    /// The rod's row: 1000 long, `nuts` nuts of height 20.
    static void RodRow(std::int16_t length, std::int16_t nuts)
    {
        // Starts from an empty row so that nothing of a nut row read earlier remains in the fields
        // not set here.
        T_STA_Rec = TSTA_Row{};
        SetChars(T_STA_Rec.STA_L_NR, "660010");
        T_STA_Rec.STA_E = length;
        T_STA_Rec.STA_X = 20;
        T_STA_Rec.STA_ADM = nuts;
    }

    TKFields fSavedK;
    TSTA_Row fSavedRow;
};

} // namespace

TEST_F(RodPieces, ARodPieceGetsItsNutsAtItsEndsAndTheRowComesBack)
{
    // The first nut lies 12 before the rod's start, the second 12 beyond its end: 1000 + 12 =
    // 1012. With no nuts the list stays empty.
    for (const auto &[nuts, zs] : {std::pair{0, QList<double>{}}, std::pair{1, QList<double>{-12}},
                                   std::pair{2, QList<double>{-12, 1012}}}) {
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        CurIdx = -1;
        HXIdx = -1;
        AccZ = 0;
        RodRow(1000, static_cast<std::int16_t>(nuts));
        // AddRodWithCoupling fills the record that is already open, so one has to be taken before
        // the first call.
        TakeNextRecord();
        AddRodWithCoupling();
        QList<double> nutZ;
        for (const T_Z3D_HXrec &nut : Z3D_HX) {
            nutZ << nut.Z3D_Z;
            EXPECT_EQ(nut.Z3D_BTL, QStringLiteral("630200"));
        }
        EXPECT_EQ(nutZ, zs) << nuts << " nuts";
        EXPECT_EQ(T_STA_Rec.STA_X, 20) << "the rod's row is restored";
        EXPECT_EQ(T_STA_Rec.STA_ADM, nuts);
        // The fourth character tells the rows apart: it is 0 in the rod's 660010 and 2 in the
        // nut's 630200.
        EXPECT_EQ(T_STA_Rec.STA_L_NR[3], u'0');
        EXPECT_EQ(PartNoChars, QStringLiteral("66020100"));
    }
}

// Each call fills the open record with the rod, the next with the coupling, and opens another.
// Three calls therefore leave 1 + 3 * 2 = 7 records, the last one empty, and need no
// TakeNextRecord in between.
TEST_F(RodPieces, ThreePiecesMakeThreePairsInOneChainEndingOnAnEmptyRecord)
{
    RodRow(1000, 0);
    TakeNextRecord();
    for (int i = 0; i < 3; ++i)
        AddRodWithCoupling();
    ASSERT_EQ(Z3D_BTLE.size(), 7);
    EXPECT_EQ(CurIdx, 6);
    const struct
    {
        const char *orderNo;
        int e;
        // A coupling sits at the end of its rod and has no length of its own, so the next rod
        // starts at the same Z.
        double z;
    } expected[] = {{"660010", 1000, 0},    {"640010", 0, 1000}, {"660010", 1000, 1000},
                    {"640010", 0, 2000},    {"660010", 1000, 2000}, {"640010", 0, 3000}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Z3D_BTLE[i].Z3D_BTL, QLatin1String(expected[i].orderNo)) << i;
        EXPECT_EQ(Z3D_BTLE[i].Z3D_E, expected[i].e) << i;
        EXPECT_EQ(Z3D_BTLE[i].Z3D_Z, expected[i].z) << i;
        EXPECT_EQ(Z3D_BTLE[i].Prev_Idx, i - 1) << i;
    }
    EXPECT_EQ(Z3D_BTLE[5].Next_Idx, -1) << "the empty record is the caller's to link";
    EXPECT_TRUE(Z3D_BTLE[6].Z3D_BTL.isEmpty());
    EXPECT_EQ(AccZ, 3000);
}

// The first call lengthens 3000 to 3657 and leaves that in the row; the second must use it as it
// is and not lengthen it again.
TEST_F(RodPieces, ImperialRodsAreLongerForTheWholeCall)
{
    KFields.K_KATA_KZ = true;
    RodRow(3000, 0);
    TakeNextRecord();
    AddRodWithCoupling();
    AddRodWithCoupling();
    EXPECT_EQ(Z3D_BTLE[0].Z3D_E, 3657);
    EXPECT_EQ(Z3D_BTLE[2].Z3D_E, 3657);
    EXPECT_EQ(T_STA_Rec.STA_E, 3657) << "kept in the row";
    EXPECT_EQ(AccZ, 2 * 3657);
    PartNoChars = QStringLiteral("66520100");
    // The row is set anew because it still holds 3657. The flag stays on, so the part number alone
    // makes the difference.
    RodRow(3000, 0);
    AddRodWithCoupling();
    EXPECT_EQ(Z3D_BTLE[4].Z3D_E, 3000) << "other types keep their length";
}

// Both rods are written first, then both couplings. The second of each pair lies at -300 + 2 * 300
// = 300, and the couplings share the Z of 800 reached after the rods.
TEST_F(RodPieces, TrapezeRodsShareTheirOffsetAndCouplingsTheAdvancedOne)
{
    AccY = -300;
    HalfWidth = 300;
    RodRow(800, 0);
    TakeNextRecord();
    AddTrapezeRodsWithCouplings();
    ASSERT_EQ(Z3D_BTLE.size(), 5);
    EXPECT_EQ((QList<double>{Z3D_BTLE[0].Z3D_Y, Z3D_BTLE[1].Z3D_Y, Z3D_BTLE[2].Z3D_Y, Z3D_BTLE[3].Z3D_Y}),
              (QList<double>{-300, 300, -300, 300}));
    EXPECT_EQ((QList<double>{Z3D_BTLE[0].Z3D_Z, Z3D_BTLE[1].Z3D_Z, Z3D_BTLE[2].Z3D_Z, Z3D_BTLE[3].Z3D_Z}),
              (QList<double>{0, 0, 800, 800}));
    // Without a chain before them the trapeze's chains stay unlinked.
    EXPECT_EQ(BranchIdx1, -1);
    EXPECT_EQ(Z3D_BTLE[2].Prev_Idx, -1);
    // Two-rod chains start with their first record.
    Z3D_BTLE.clear();
    CurIdx = -1;
    // Chain 1 adds up its length in AccZ2, so that is the offset to reset here.
    AccZ2 = 0;
    TakeNextRecord();
    AddRodWithCouplingChain1();
    // The branch index points at the chain's last record, here the coupling.
    EXPECT_EQ(BranchIdx1, 1);
    EXPECT_EQ(Z3D_BTLE[1].Prev_Idx, 0);
    EXPECT_EQ(Z3D_BTLE[1].Z3D_Z, 800);
    EXPECT_EQ(AccZ2, 800);
}

namespace {

/// Hanger rows: 11x types 400 long; everything else missing.
bool ReadHangerRow(const QString &partNo)
{
    if (!partNo.startsWith(QLatin1String("11")))
        return false;
    T_STA_Rec = TSTA_Row{};
    // The first six of the eight digits form the order number: 11001000 gives 110010.
    SetChars(T_STA_Rec.STA_L_NR, (partNo.left(6)).toLatin1().constData());
    T_STA_Rec.STA_E = 400;
    return true;
}

} // namespace

// Slots 2 to 4 are placed once for each rod. Chain 1 starts at AccZ2 = 100 and runs 100 + 425 =
// 525, then 525 + 400 = 925; chain 2 starts at AccZ = 0 and reaches 425, then 825. The different
// starts show which offset belongs to which chain.
TEST_F(RodPieces, TwinConstantHangersArePlacedForBothRodsEachLinkedIntoItsChain)
{
    SetStandardRowReader(&ReadHangerRow);
    KFields.K_BTL_8[1] = 62001000;
    KFields.K_BTL_8[2] = 11001000;
    KFields.K_BTL_8[3] = 11201000;
    KFields.K_BTL_8[4] = 66001000; // not a hanger: skipped
    KFields.K_BTL_8[5] = 11001001; // beyond the three slots
    KFields.K_BLOCKIER = 25;
    AccY = -350;
    HalfWidth = 350;
    AccZ = 0;
    AccZ2 = 100;
    TakeNextRecord(); // the structure part before
    SlotIdx = 2;
    PlaceTwinConstantHangers();
    EXPECT_EQ(SlotIdx, 4) << "left on the third slot";
    // The record taken beforehand plus two hangers for each rod; no empty record is opened at the
    // end.
    ASSERT_EQ(Z3D_BTLE.size(), 5);
    const struct
    {
        const char *orderNo;
        double y, z;
        int e, tilted, prev;
    } expected[] = {{"110010", -350, 100, 425, 0, -1}, // type 110: K_BLOCKIER added; starts chain 1
                    {"112010", -350, 525, 400, 1, 1},
                    {"110010", 350, 0, 425, 0, -1}, // starts chain 2
                    {"112010", 350, 425, 400, 1, 3}};
    for (int i = 0; i < 4; ++i) {
        const T_BTLE_rec &rec = Z3D_BTLE[i + 1];
        EXPECT_EQ(rec.Z3D_BTL, QLatin1String(expected[i].orderNo)) << i;
        EXPECT_EQ(rec.Z3D_Y, expected[i].y) << i;
        EXPECT_EQ(rec.Z3D_Z, expected[i].z) << i;
        EXPECT_EQ(rec.Z3D_E, expected[i].e) << i;
        EXPECT_EQ(rec.Z3D_KIPP, expected[i].tilted) << i;
        EXPECT_EQ(rec.Prev_Idx, expected[i].prev) << i;
    }
    EXPECT_EQ(Z3D_BTLE[1].Next_Idx, 2);
    EXPECT_EQ(Z3D_BTLE[3].Next_Idx, 4);
    // Each branch index is left on the last hanger of its chain, ready for the next part to link
    // to.
    EXPECT_EQ(BranchIdx1, 2);
    EXPECT_EQ(BranchIdx2, 4);
    EXPECT_EQ(AccZ2, 925);
    EXPECT_EQ(AccZ, 825);
}

TEST_F(RodPieces, TurnedTwinConstantHangersTurnTheirRecordsAndTheTwoPlacedAfter)
{
    SetStandardRowReader(&ReadHangerRow);
    KFields.K_BTL_8[1] = 11101000;
    KFields.K_BTL_8[2] = 11101001;
    KFields.K_BTL_8[3] = 62001000; // a third slot, not a hanger (an empty one ends the routine)
    KFields.K_DREHUNG_KH = true;
    // The fixture does not save this row, so the test keeps its own copy.
    const TABHG_Row saved = T_ABHG_Rec;
    const char16_t letters[] = u"SHHADABS"; // letter 7 not A
    // Copies the eight letters without the terminator.
    std::copy(letters, letters + 8, T_ABHG_Rec.A_NAME.begin());
    // Leaves CurIdx at 4, so the four hangers become records 5 to 8.
    for (int i = 0; i < 5; ++i) // records 0..4 placed before
        TakeNextRecord();
    SlotIdx = 1;
    PlaceTwinConstantHangers();
    ASSERT_EQ(CurIdx, 8);
    // Records CurIdx - 7 and - 6 (1 and 2), the four hangers (5..8), and the
    // two records taken next.
    TakeNextRecord();
    TakeNextRecord();
    TakeNextRecord();
    QList<int> turned;
    for (int i = 0; i < Z3D_BTLE.size(); ++i)
        if (Z3D_BTLE[i].Z3D_DREH90 == 1)
            turned << i;
    // With CurIdx at 8 the earlier pair is 8 - 7 = 1 and 8 - 6 = 2; records 0, 3 and 4 must stay
    // as they were.
    EXPECT_EQ(turned, (QList<int>{1, 2, 5, 6, 7, 8, 9, 10}));
    T_ABHG_Rec = saved;
}
