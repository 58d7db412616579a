// The parts list the dimension chain fills: merged positions, rods listed
// last, the configuration rules and the extra positions, and whole fixture
// supports of each family against records and lists worked out by hand.

#include "ChainTestSupport.h"

#include "calc/uDimensionChain.h"
#include "data/store/KONBTL.h"
#include "data/store/uTableColumns.h"

#include <QSqlQuery>

#include <cstring>
#include <set>
#include <vector>

using namespace zapra::test;

namespace {

/// One parts-list position as expected.
struct TPositionGolden
{
    // Compared with KB_POS. Used positions count up from 1; in an unused one this is 0, as in the
    // empty golden of expectPositions.
    int Pos;
    // The eight-digit catalogue key. Supplements that are no catalogue part of their own carry a
    // key of the 810 range here, such as 81003001.
    int Btl8;
    const char *Btl;
    // The order text, which may be longer than the part number: "491200-1200G3" stands beside the
    // part number "491200". Without an addition both texts are the same.
    const char *BtlZus;
    // The span for clamps and clamp bases, 0 for the other parts. It also shows up as four digits
    // in the order text, so 850 gives "431200-0850".
    int Breite;
    int Breite2;
    // The additional text in metric units; ZusI holds the same in inches, so a rod with "1000"
    // here has "39.4" there (1000 / 25.4). A part without one has a single blank in both, not an
    // empty string.
    const char *Zus;
    const char *ZusI;
    int Anz;
    // Compared character by character, so a trailing blank counts: the parts from PGSTAT, PGDYNA
    // and PGCLDSTA are expected as "190 " or "320 ", the clamps from PGRSRSL as "430".
    const char *Kbez;
    double Prs;
    int Wst;
    // The weight of one piece, not of the position: the clevis with three pieces and a row weight
    // of 0.7 is expected with 0.7.
    double Gew;
    // Defaulted so that the goldens can leave it out; every list below expects false.
    bool Hd = false;
};

/// One drawing-record entry as expected (code, number, position).
struct TEntryGolden
{
    // Eight characters in the goldens. The record field is read as nine, which is why direct
    // checks through entryCode expect a trailing blank, as in "81001100 ".
    const char *Code;
    // The length as four characters, filled up with zeros: 80 becomes "0080". An entry whose
    // length was moved to its neighbour shows "0000".
    const char *Number;
    // Two digits, the same for all entries that share a parts-list position. "00" marks an entry
    // that belongs to no position or was emptied.
    const char *Position;
};

// Adds to the chain fixture the row builders for small catalogues and the comparisons of the
// global result records. A test inserts rows, fills slots and KFields, calls BuildDimensionChain
// and then checks Uebergabe1 to Uebergabe4, PartList and CalcMessage, all of which are globals.
class PartListFill : public ChainCatalogueTest
{
protected:
    // Inserts one PGSTAT row. Without kbez the first three characters of the number are taken, so
    // "661130" gets "661". The weight stays 0 unless given, which the tests that compare weights
    // rely on.
    void addStd(double key, const QString &nr, int e = 0, const QString &kbez = QString(), double weight = 0.0)
    {
        insertRow("PGSTAT", {{"STA_NRN", key}, {"STA_L_NR", nr}, {"STA_E", e},
                             {"STA_KBEZ", kbez.isEmpty() ? nr.left(3) : kbez}, {"STA_GEW", weight},
                             {"STA_WST", 1}});
    }
    // Inserts one PGRSRSL row with a weight in the first weight column only. Tests that expect
    // these 5 kg therefore set K_BRT_ZAEHL to 1; with step 2 the weight comes from RSL_GEW_SI_2.
    void addClamp(double key, const QString &nr, int e = 0)
    {
        insertRow("PGRSRSL", {{"RSL_NRN", key}, {"RSL_L_NR", nr}, {"RSL_KBEZ", nr.left(3)}, {"RSL_E", e},
                              {"RSL_GEW_SI_1", 5.0}, {"RSL_WST", 2}});
    }

    /// The empty drawing records, as ClearPartBuffer leaves them.
    static void clearedRecords(TUebergabe1 &u1, TUebergabe2 &u2, TUebergabe3 &u3, TUebergabe4 &u4)
    {
        // ClearPartBuffer works on the globals, which at this point hold the result under test.
        // They are kept aside first and put back at the end; without that the comparison after
        // this call would look at cleared records.
        const TUebergabe1 s1 = Uebergabe1;
        const TUebergabe2 s2 = Uebergabe2;
        const TUebergabe3 s3 = Uebergabe3;
        const TUebergabe4 s4 = Uebergabe4;
        ClearPartBuffer();
        u1 = Uebergabe1;
        u2 = Uebergabe2;
        u3 = Uebergabe3;
        u4 = Uebergabe4;
        Uebergabe1 = s1;
        Uebergabe2 = s2;
        Uebergabe3 = s3;
        Uebergabe4 = s4;
    }

    // Checks the whole of Uebergabe1, not just the given entries. The expected record starts from
    // the cleared state and gets only the three texts of each golden, so an entry beyond the list,
    // or another field that the chain touched, makes the test fail.
    static void expectEntries(const std::vector<TEntryGolden> &entries)
    {
        TUebergabe1 expected{};
        TUebergabe2 u2{};
        TUebergabe3 u3{};
        TUebergabe4 u4{};
        clearedRecords(expected, u2, u3, u4);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            // Items counts from 0, while entryCode, entryNumber and entryPosition count from 1;
            // hence the e - 1 in the loop below.
            MoveStr2Chars(expected.Items[i].TypeCode, QString::fromLatin1(entries[i].Code));
            MoveStr2Chars(expected.Items[i].LengthText, QString::fromLatin1(entries[i].Number));
            MoveStr2Chars(expected.Items[i].PositionText, QString::fromLatin1(entries[i].Position));
        }
        // This loop exists for the messages: it names the entry and shows both texts, which the
        // byte comparison after it cannot do.
        for (int e = 1; e <= 30; ++e) {
            const TUebergabe1Item &x = expected.Items[e - 1];
            EXPECT_EQ(entryCode(e), QString(reinterpret_cast<const QChar *>(x.TypeCode), 9)) << "entry " << e;
            EXPECT_EQ(entryNumber(e), QString(reinterpret_cast<const QChar *>(x.LengthText), 5)) << "entry " << e;
            EXPECT_EQ(entryPosition(e), QString(reinterpret_cast<const QChar *>(x.PositionText), 3)) << "entry " << e;
        }
        // Catches what the three texts do not cover, since it compares all bytes of the record
        // with the cleared one plus the goldens.
        EXPECT_EQ(std::memcmp(&expected, &Uebergabe1, sizeof expected), 0);
    }

    // Checks all 24 positions of the table. Those after the last golden must be in the empty
    // state, so leftovers of an earlier run or a surplus position are found even if PartList.Count
    // is right.
    static void expectPositions(const std::vector<TPositionGolden> &positions)
    {
        for (int p = 1; p <= 24; ++p) {
            const bool used = p <= static_cast<int>(positions.size());
            // Empty texts in the list are one blank, not a zero-length string; a golden with ""
            // would not match an unused position.
            const TPositionGolden empty{0, 0, " ", " ", 0, 0, " ", " ", 0, " ", 0.0, 0, 0.0};
            const TPositionGolden &g = used ? positions[static_cast<std::size_t>(p - 1)] : empty;
            EXPECT_EQ(PartList.KB_POS[p], g.Pos) << "position " << p;
            EXPECT_EQ(PartList.KB_BTL_8[p], g.Btl8) << "position " << p;
            EXPECT_EQ(PartList.KB_BTL[p], QString::fromLatin1(g.Btl)) << "position " << p;
            EXPECT_EQ(PartList.KB_BTL_ZUS[p], QString::fromLatin1(g.BtlZus)) << "position " << p;
            EXPECT_EQ(PartList.KB_BREITE[p], g.Breite) << "position " << p;
            EXPECT_EQ(PartList.KB_BREITE_2[p], g.Breite2) << "position " << p;
            EXPECT_EQ(PartList.KB_ZUS[p], QString::fromLatin1(g.Zus)) << "position " << p;
            EXPECT_EQ(PartList.KB_ZUS_I[p], QString::fromLatin1(g.ZusI)) << "position " << p;
            EXPECT_EQ(PartList.KB_ANZ[p], g.Anz) << "position " << p;
            EXPECT_EQ(PartList.KB_KBEZ[p], QString::fromLatin1(g.Kbez)) << "position " << p;
            // Prices and weights can be results of arithmetic, so they are compared with the
            // tolerance of a few units in the last place instead of exactly.
            EXPECT_DOUBLE_EQ(PartList.KB_PRS[p], g.Prs) << "position " << p;
            EXPECT_EQ(PartList.KB_WST[p], g.Wst) << "position " << p;
            EXPECT_DOUBLE_EQ(PartList.KB_GEW[p], g.Gew) << "position " << p;
            EXPECT_EQ(PartList.KB_HD_KZ[p], g.Hd) << "position " << p;
        }
    }

    /// Runs the chain twice: the second run must give the same bytes.
    static void buildTwiceAndCompare()
    {
        // The chain also writes to KFields, for instance K_TAB_STL_1, K_LG_MAX and even the piece
        // counts in K_ANZ. The input is saved so that the second run starts from the same values;
        // otherwise it would work on the results of the first.
        const TKFields input = KFields;
        BuildDimensionChain();
        const TUebergabe1 u1 = Uebergabe1;
        const TUebergabe2 u2 = Uebergabe2;
        const TUebergabe3 u3 = Uebergabe3;
        const TUebergabe4 u4 = Uebergabe4;
        const TPartList list = PartList;
        KFields = input;
        BuildDimensionChain();
        // The four records are plain data and can be compared byte by byte. Anything the chain
        // leaves over from the first run, in any field, shows here.
        EXPECT_EQ(std::memcmp(&u1, &Uebergabe1, sizeof u1), 0);
        EXPECT_EQ(std::memcmp(&u2, &Uebergabe2, sizeof u2), 0);
        EXPECT_EQ(std::memcmp(&u3, &Uebergabe3, sizeof u3), 0);
        EXPECT_EQ(std::memcmp(&u4, &Uebergabe4, sizeof u4), 0);
        // PartList holds string objects, whose bytes say nothing about their text, so the list is
        // compared by value, position by position.
        for (int p = 1; p <= 24; ++p) {
            EXPECT_EQ(list.KB_BTL[p], PartList.KB_BTL[p]);
            EXPECT_EQ(list.KB_ZUS[p], PartList.KB_ZUS[p]);
            EXPECT_EQ(list.KB_ANZ[p], PartList.KB_ANZ[p]);
        }
        EXPECT_EQ(list.Count, PartList.Count);
    }
};

TEST_F(PartListFill, EqualClampsShareOnePositionAndAllShowIt)
{
    // Three different keys with the same part number. The merging must go by the number; by key
    // these would become three positions.
    addClamp(43010000, QStringLiteral("430100"), 50);
    addClamp(43010001, QStringLiteral("430100"), 50);
    addClamp(43010002, QStringLiteral("430100"), 50);
    setSlot(1, 43010000, 1);
    setSlot(2, 43010001, 2);
    setSlot(3, 43010002, 3);
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_BREITE = 300;
    BuildDimensionChain();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(PartList.Count, 1);
    // The pieces of the three slots add up: 1 + 2 + 3 = 6.
    EXPECT_EQ(PartList.KB_ANZ[1], 6);
    for (int e = 1; e <= 3; ++e)
        EXPECT_EQ(entryPosition(e), QStringLiteral("01 "));
    EXPECT_EQ(PartList.KB_BTL_8[2], 0);
}

// Rods normally wait until the other parts have their positions. The exception is a rod directly
// before a coupling, here 661130 in slot 1 before 640110 in slot 2: it keeps its place in the
// order of the slots and becomes position 1.
TEST_F(PartListFill, ARodBeforeACouplingIsListedWithItTheRodAfterItAtTheEnd)
{
    addStd(66011000, QStringLiteral("661130"), 1000);
    addStd(66011001, QStringLiteral("661131"), 2000);
    addStd(64011000, QStringLiteral("640110"));
    addStd(11000000, QStringLiteral("110000"), 300);
    setSlot(1, 66011000);
    setSlot(2, 64011000);
    setSlot(3, 66011001);
    setSlot(4, 11000000);
    BuildDimensionChain();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(PartList.KB_BTL[1], QStringLiteral("661130"));
    EXPECT_EQ(PartList.KB_BTL[2], QStringLiteral("640110"));
    EXPECT_EQ(PartList.KB_BTL[3], QStringLiteral("110000"));
    EXPECT_EQ(PartList.KB_BTL[4], QStringLiteral("661131"));
    EXPECT_EQ(entryPosition(1), QStringLiteral("01 "));
    EXPECT_EQ(entryPosition(2), QStringLiteral("02 "));
    // The rod of slot 3 gets its number only after the hanger of slot 4 has taken 03, so the
    // position texts do not rise with the entries.
    EXPECT_EQ(entryPosition(3), QStringLiteral("04 "));
    EXPECT_EQ(entryPosition(4), QStringLiteral("03 "));
    // The slot of the first rod held back for the end of the list. The rod in slot 1 was listed at
    // once and is not recorded, which is why this is 3 and the second field stays 0.
    EXPECT_EQ(KFields.K_TAB_STL_1, 3);
    EXPECT_EQ(KFields.K_TAB_STL_2, 0);
    EXPECT_EQ(PartList.Count, 4);
}

TEST_F(PartListFill, AProfileOfType794MakesTheRodsCountTwiceUntilTheNextProfile)
{
    addStd(79400000, QStringLiteral("794000"));
    addStd(79100000, QStringLiteral("791000"));
    addStd(66011000, QStringLiteral("661130"), 1000);
    addStd(66011001, QStringLiteral("661131"), 1000);
    // The 794 profile comes before the first rod and the 791 before the second, so each rod is met
    // in a different state although both slots have one piece.
    setSlot(1, 79400000);
    setSlot(2, 66011000, 1);
    setSlot(3, 79100000);
    setSlot(4, 66011001, 1);
    BuildDimensionChain();
    EXPECT_EQ(PartList.KB_BTL[3], QStringLiteral("661130"));
    EXPECT_EQ(PartList.KB_ANZ[3], 2); // recorded while the flag was set
    EXPECT_EQ(PartList.KB_BTL[4], QStringLiteral("661131"));
    EXPECT_EQ(PartList.KB_ANZ[4], 1);
    EXPECT_EQ(KFields.K_TAB_STL_1, 2);
    // K_TAB_ANZ_1 and K_TAB_ANZ_2 keep the state met at each rod, 1 after the 794 and 0 after the
    // 791. They are needed because the rods are listed only at the end, when the last profile has
    // long replaced the first.
    EXPECT_EQ(KFields.K_TAB_ANZ_1, 1);
    EXPECT_EQ(KFields.K_TAB_STL_2, 4);
    EXPECT_EQ(KFields.K_TAB_ANZ_2, 0);
}

TEST_F(PartListFill, TwentyFiveDifferentPartsOverflowTheTable)
{
    for (int i = 0; i < 25; ++i) {
        // The two-digit suffix gives "110000" to "110024", 25 different numbers. Equal numbers
        // would merge into one position and the table would not fill up.
        addStd(11000000 + i, QStringLiteral("1100%1").arg(i, 2, 10, QLatin1Char('0')), 100);
        setSlot(1 + i, 11000000 + i);
    }
    BuildDimensionChain();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2724);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Internal error. Table overflow."));
    // The 24 positions stay filled after the overflow, the last one with the 24th part "110023",
    // but Count is 0. A reader of the list must go by Count and ReadStatus, not by the contents.
    EXPECT_EQ(PartList.Count, 0);
    EXPECT_EQ(PartList.KB_BTL[24], QStringLiteral("110023"));
}

TEST_F(PartListFill, RefusedSlotsEndTheListWithTheDataMessage)
{
    // A type-77 part in the first slot; a missing row met while searching.
    addStd(77210000, QStringLiteral("772100"));
    // The refusal is reported through ReadStatus and CalcMessage, and no exception is thrown.
    setSlot(1, 77210000);
    BuildDimensionChain();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2725);

    // Without this the message of the first half would still be there, and the check for 2725
    // below could pass on it.
    ClearTxtFmt(CalcMessage);
    addStd(11000000, QStringLiteral("110000"));
    setSlot(1, 11000000);
    setSlot(2, 12000000); // no such row
    // Slot 3 repeats the part of slot 1, so that looking for further pieces of the first part
    // leads past slot 2, whose key has no row.
    setSlot(3, 11000000);
    BuildDimensionChain();
    EXPECT_EQ(CalcMessage.NR, 2725);
    EXPECT_EQ(PartList.Count, 0);
}

TEST_F(PartListFill, ASixthRodIsARangeError)
{
    // Six rods with different numbers and no coupling among them, so all of them have to be
    // remembered for the end of the list.
    for (int i = 0; i < 6; ++i) {
        addStd(66011000 + i, QStringLiteral("66113%1").arg(i), 1000);
        setSlot(1 + i, 66011000 + i);
    }
    // Too many rods end in an exception that leaves BuildDimensionChain, unlike the full table or
    // a refused slot, which set ReadStatus and a message. A caller has to be ready for both ways.
    EXPECT_THROW(BuildDimensionChain(), ECalcRangeError);
}

TEST_F(PartListFill, PositionsAfterAnInsertedEntryGoToTheSlotsOwnEntry)
{
    addClamp(41020000, QStringLiteral("410200"), 150);
    addStd(11000000, QStringLiteral("110000"), 310);
    setSlot(1, 41020000);
    setSlot(2, 11000000);
    // With this type the chain puts an entry of its own, 80000000, between the two slots. Its
    // number is 0050 for a K_RDM of 100, and it has no position.
    KFields.K_HOR_TYP = 1;
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_RDM = 100;
    BuildDimensionChain();
    // From the inserted entry on, slot and entry numbers differ: the part of slot 2 is entry 3.
    // Its position text "02" must be written there and not to entry 2, which would label the
    // inserted entry.
    expectEntries({{"41020000", "0150", "01"}, {"80000000", "0050", "00"}, {"11000000", "0310", "02"}});
}

TEST_F(PartListFill, TheCompanionOfASeventyOnePartUpToLoadGroupNineteen)
{
    // 71015000 -> characters 1, 3, 7 := 1, 0, 1 -> 11015010.
    addStd(71015000, QStringLiteral("710150"), 0, QStringLiteral("710"));
    // Characters 4 and 5 of the key are the load group: 15 in the part above, 20 here. This one
    // lies past the limit of 19 and must not bring a companion.
    addStd(71020000, QStringLiteral("710200"), 0, QStringLiteral("710"));
    addStd(11015010, QStringLiteral("110151"), 0, QStringLiteral("110"), 1.5);
    addPrice(QStringLiteral("110151"), 12.0);
    setSlot(1, 71015000);
    SetConfigurationName(QStringLiteral("SHHADLXS"));
    BuildDimensionChain();
    EXPECT_EQ(PartList.Count, 2);
    // The companion is read from the catalogue by the derived key, so number, price, weight and
    // material come from its own row and not from the 710 part.
    EXPECT_EQ(PartList.KB_BTL_8[2], 11015010);
    EXPECT_EQ(PartList.KB_BTL_ZUS[2], QStringLiteral("110151"));
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[2], 12.0);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 1.5);
    EXPECT_EQ(PartList.KB_WST[2], 1);
    EXPECT_EQ(PartList.KB_ANZ[2], 1);
    // The companion has a fixed code in the drawing record, not its catalogue key, and the number
    // of the position it was listed under.
    EXPECT_EQ(entryCode(2), QStringLiteral("81001100 "));
    EXPECT_EQ(entryPosition(2), QStringLiteral("02 "));

    // The second run has no companion. Entry 2 must be back in its cleared state, which shows that
    // the chain does not keep entries of the run before.
    setSlot(1, 71020000);
    BuildDimensionChain();
    EXPECT_EQ(PartList.Count, 1);
    EXPECT_EQ(entryCode(2), QStringLiteral("00000000 "));
}

// One case of the item choice: the support's name, its load group and the catalogue key that must
// result.
struct TItemCase
{
    const char *Name;
    // Written to the first section record, from where the chain takes the load group that decides
    // between the two items of a family.
    int LoadGroupMax;
    double Item;
};

class PreassemblyItems : public PartListFill, public ::testing::WithParamInterface<TItemCase>
{
};

// Puts all four items into the catalogue but prices only the expected one. The 25.0 on position 4
// therefore confirms the choice a second time, since another row would come without a price.
TEST_P(PreassemblyItems, TheItemNumberFollowsTheConfigurationAndTheLargestRod)
{
    for (double item : {97322100.0, 97322200.0, 97222100.0, 97222200.0})
        addStd(item, QString::number(static_cast<qint64>(item)).left(6), 0, QStringLiteral("972"));
    addPrice(QString::number(static_cast<qint64>(GetParam().Item)).left(6), 25.0);
    // Three different parts, so the item lands on position 4. With a single part no item is listed
    // at all, see NoPreassemblyItemForAShortList.
    for (int i = 0; i < 3; ++i) {
        addStd(11000000 + i, QStringLiteral("11000%1").arg(i));
        setSlot(1 + i, 11000000 + i);
    }
    SetConfigurationName(QString::fromLatin1(GetParam().Name));
    Calc.SectionRecord[1].Lgr() = static_cast<std::int16_t>(GetParam().LoadGroupMax);
    KFields.K_VORKOS_KZ = true;
    BuildDimensionChain();
    EXPECT_EQ(PartList.KB_BTL_8[4], GetParam().Item);
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[4], 25.0);
    EXPECT_EQ(PartList.KB_GEW[4], 0.0);
    EXPECT_EQ(PartList.KB_ANZ[4], 1);
    // The flag is input and result at once. It stays set when the item was listed and is cleared
    // when it was not.
    EXPECT_TRUE(KFields.K_VORKOS_KZ);
}

// The limit between the lower and the higher item depends on the name. For SHHYDLXS group 5 gives
// 97322100 and group 6 already 97322200; for SHHADLXS group 6 still gives 97222100, and group 16
// gives 97222200.
INSTANTIATE_TEST_SUITE_P(Items, PreassemblyItems,
                         ::testing::Values(TItemCase{"SHHYDLXS", 6, 97322200}, TItemCase{"SHHYDLXS", 5, 97322100},
                                           TItemCase{"SHHADLXS", 6, 97222100}, TItemCase{"SHHADLXS", 16, 97222200}));

TEST_F(PartListFill, NoPreassemblyItemForAShortList)
{
    addStd(11000000, QStringLiteral("110000"));
    setSlot(1, 11000000);
    KFields.K_VORKOS_KZ = true;
    BuildDimensionChain();
    // The request is taken back, so code that reads the flag after the chain knows that the list
    // holds no such item.
    EXPECT_FALSE(KFields.K_VORKOS_KZ);
    EXPECT_EQ(PartList.Count, 1);
}

TEST_F(PartListFill, CoatingAndBlockingItems)
{
    // Coating: 5 kg of the clamp x 2.0 per kg. Blocking: 25017400 ->
    // 91918425 (group 17 -> 18, a large travel range -> 25), twice for 'I'.
    addClamp(43010000, QStringLiteral("430100"), 50);
    addStd(96310000, QStringLiteral("963100"), 0, QStringLiteral("963"));
    addStd(91918425, QStringLiteral("919184"), 0, QStringLiteral("919"));
    addPrice(QStringLiteral("963100"), 2.0);
    addPrice(QStringLiteral("919184"), 40.0);
    setSlot(1, 43010000);
    // Step 1 selects the weight column that addClamp fills. The coating price is built on this
    // weight, so another step would change the 10.0 expected below.
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_ANSTR_KZ = true;
    KFields.K_BLOCKKOS_KZ = true;
    // The blocking item follows from the selected hanger, not from a slot: no hanger is in the
    // chain here and the item is still listed.
    Calc.SelectedHangerKey = 25017400;
    MoveStr2Chars(T_ABHG_Rec.A_BER, QStringLiteral("I"));
    BuildDimensionChain();
    EXPECT_DOUBLE_EQ(KFields.K_RSL_GEW, 5.0);
    EXPECT_EQ(PartList.KB_BTL_8[2], 96310000);
    // The coating position carries the whole amount, 5.0 kg x 2.0 = 10.0, as its price. The
    // blocking position differs: it keeps the price of one piece, 40.0, and has 2 pieces.
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[2], 10.0);
    EXPECT_EQ(PartList.KB_BTL_8[3], 91918425);
    EXPECT_EQ(PartList.KB_ANZ[3], 2);
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[3], 40.0);
    EXPECT_EQ(PartList.Count, 3);
}

TEST_F(PartListFill, InlayPlatesShearLugAndInlayStrip)
{
    insertRow("PGDYNA", {{"DYN_NRN", 36030000}, {"DYN_L_NR", QStringLiteral("363456")}, {"DYN_L_NR_K", QStringLiteral("36K4X6")},
                         {"DYN_IP_NR", QStringLiteral("IP3600")}, {"DYN_IP_ANZ", 1}, {"DYN_IP_GEW", 0.8}});
    insertRow("PGRSRSL", {{"RSL_NRN", 43010000}, {"RSL_L_NR", QStringLiteral("430100")}, {"RSL_IP_NR", QStringLiteral("IP4301")},
                          {"RSL_IP_ANZ", 2}, {"RSL_IP_GEW", 0.4}, {"TMBRX_NR", QStringLiteral("TB4301")}, {"TMBRX_L", 127}});
    // The prices are entered under the full order texts, with the "S" or the "-02", not under the
    // six-character part numbers.
    addPrice(QStringLiteral("IP3600S"), 9.0);
    addPrice(QStringLiteral("3L3456-02"), 30.0);
    addPrice(QStringLiteral("IP4301S"), 4.0);
    setSlot(1, 36030000);
    setSlot(2, 43010000);
    KFields.K_BRT_ZAEHL = 1;
    // The value 3 asks for both the inlay plate and the shear lug of the dynamic part. With 1, as
    // in the storing test further down, the shear lug is the last position.
    KFields.K_INLAYSHEARLOG = 3;
    KFields.K_SHEAR_LUG_MATERIAL = 3;
    KFields.K_INLAYTAMBERIN = 1;
    // Adds an "S" to the order texts of both inlay plates; the part number stays "IP3600" or
    // "IP4301", and the shear lug gets no "S".
    MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral("S"));
    BuildDimensionChain();
    // Two slots and three supplements. The supplements follow the slots: first the plate and the
    // lug of the dynamic part, then the plates of the clamp.
    EXPECT_EQ(PartList.Count, 5);
    EXPECT_EQ(PartList.KB_BTL_8[3], 81003001);
    EXPECT_EQ(PartList.KB_BTL[3], QStringLiteral("IP3600"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[3], QStringLiteral("IP3600S"));
    EXPECT_EQ(PartList.KB_KBEZ[3], QStringLiteral("370"));
    EXPECT_EQ(PartList.KB_WST[3], 91);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[3], 0.8);
    EXPECT_EQ(PartList.KB_BTL_8[4], 81003002);
    // The lug's number is made from the dynamic part's own: in 363456 the second character becomes
    // "L", giving 3L3456, and "-02" is added for the material set above.
    EXPECT_EQ(PartList.KB_BTL_ZUS[4], QStringLiteral("3L3456-02"));
    EXPECT_EQ(PartList.KB_BTL[4], QStringLiteral("3L3456"));
    EXPECT_EQ(PartList.KB_WST[4], 102);
    EXPECT_EQ(PartList.KB_KBEZ[4], QStringLiteral("369"));
    EXPECT_EQ(PartList.KB_BTL_8[5], 81004002);
    EXPECT_EQ(PartList.KB_BTL[5], QStringLiteral("IP4301"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[5], QStringLiteral("IP4301S"));
    // The number of plates comes from RSL_IP_ANZ of the clamp's row, here 2.
    EXPECT_EQ(PartList.KB_ANZ[5], 2);
    EXPECT_EQ(entryCode(3), QStringLiteral("81003001 "));
    EXPECT_EQ(entryCode(4), QStringLiteral("81003002 "));
    EXPECT_EQ(entryCode(5), QStringLiteral("81004002 "));
    EXPECT_EQ(entryPosition(5), QStringLiteral("05 "));

    // The strip instead of the plate; 127 mm = 5 inches.
    KFields.K_INLAYTAMBERIN = 2;
    // Without the plate and the lug of the dynamic part the strip moves up to position 3, directly
    // after the two slots.
    KFields.K_INLAYSHEARLOG = 0;
    BuildDimensionChain();
    EXPECT_EQ(PartList.KB_BTL_8[3], 81004001);
    EXPECT_EQ(PartList.KB_BTL[3], QStringLiteral("TB4301"));
    EXPECT_EQ(PartList.KB_ZUS[3], QStringLiteral("(127)"));
    EXPECT_EQ(PartList.KB_ZUS_I[3], QStringLiteral("(5)"));
    EXPECT_EQ(PartList.KB_WST[3], 99);
    EXPECT_EQ(PartList.KB_KBEZ[3], QStringLiteral("420"));
}

// A supplement the clamp cannot take is not dropped silently: the design's
// note names the clamp and the supplement, after a note left before it.
TEST_F(PartListFill, AClampSupplementThatCannotBeListedLeavesANote)
{
    insertRow("PGRSRSL", {{"RSL_NRN", 43010000}, {"RSL_L_NR", QStringLiteral("430100")}, {"RSL_IP_NR", QStringLiteral("IP4301")},
                          {"RSL_IP_ANZ", 2}, {"RSL_IP_GEW", 0.4}, {"TMBRX_NR", QStringLiteral("TB4301")}, {"TMBRX_L", 127}});
    insertRow("PGRSRSL", {{"RSL_NRN", 42010000}, {"RSL_L_NR", QStringLiteral("420100")}});
    const QString plates = QStringLiteral("The pipe clamp %1 takes no \"Stainless steel Inlay plates\": the supplement "
                                          "is not in the parts list!");
    const QString tape = QStringLiteral("The pipe clamp %1 takes no \"Anti-corrosion separating tape\": the supplement "
                                        "is not in the parts list!");
    const struct
    {
        const char *what;
        double clamp;
        // The value for K_INLAYTAMBERIN: 1 asks for the inlay plates, 2 for the tape.
        int supplement;
        // nuclear sets K_KERNTECH, which rules out the tape even for a clamp that names one.
        // withoutClamp sets K_RSRL_OHNE: the slot still holds a clamp with plates, but the note
        // then says "of this support" in place of a number.
        bool nuclear, withoutClamp;
        int listed; ///< the supplement's own part number, 0 for the note
        // The full expected message. An empty string also stands for message number 0, so a listed
        // supplement must leave no note.
        QString note;
    } cases[] = {
        {"plates of a clamp that names them", 43010000, 1, false, false, 81004002, QString()},
        {"tape of a clamp that names it", 43010000, 2, false, false, 81004001, QString()},
        {"plates of a clamp that names none", 42010000, 1, false, false, 0, plates.arg(QStringLiteral("420100"))},
        {"tape of a clamp that names none", 42010000, 2, false, false, 0, tape.arg(QStringLiteral("420100"))},
        {"tape under the design for increased requirements", 43010000, 2, true, false, 0,
         tape.arg(QStringLiteral("430100"))},
        {"plates of a support without a clamp", 43010000, 1, false, true, 0, plates.arg(QStringLiteral("of this support"))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from empty slots, an empty message and an empty chain; a note left by
        // the case before would be kept in front of the new one.
        resetChain();
        ClearTxtFmt(CalcMessage);
        KFields.K_BTL_8.Clear();
        KFields.K_ANZ.Clear();
        setSlot(1, c.clamp);
        KFields.K_BRT_ZAEHL = 1;
        KFields.K_INLAYSHEARLOG = 0;
        KFields.K_INLAYTAMBERIN = static_cast<std::int16_t>(c.supplement);
        KFields.K_KERNTECH = c.nuclear;
        KFields.K_RSRL_OHNE = c.withoutClamp;
        MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral(" "));
        BuildDimensionChain();
        EXPECT_EQ(ReadStatus, 0);
        bool listed = false;
        // Only positions up to Count are looked at. This matters for the cases with listed = 0:
        // the unused positions behind them have the key 0 and would count as a match.
        for (int p = 1; p <= PartList.Count; ++p)
            listed = listed || PartList.KB_BTL_8[p] == c.listed;
        EXPECT_EQ(listed, c.listed != 0);
        EXPECT_EQ(CalcMessage.NR, c.note.isEmpty() ? 0 : 2867);
        EXPECT_EQ(CalcMessage.Msg, c.note);
    }
    // The last case leaves the second flag set. Both are cleared because the run below expects a
    // note that names the clamp.
    KFields.K_KERNTECH = false;
    KFields.K_RSRL_OHNE = false;

    // A height note the design left before stays first.
    resetChain();
    // The number of the earlier message stays and the new note is appended to its text after a
    // carriage return. The number alone therefore does not tell that a supplement was left out.
    SetTxtFmt(2838, QStringLiteral("Additional base of 2460 mm required!"), CalcMessage);
    KFields.K_BTL_8.Clear();
    KFields.K_ANZ.Clear();
    setSlot(1, 42010000);
    KFields.K_INLAYTAMBERIN = 1;
    BuildDimensionChain();
    EXPECT_EQ(CalcMessage.NR, 2838);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Additional base of 2460 mm required!\r") + plates.arg(QStringLiteral("420100")));
    ClearTxtFmt(CalcMessage);
}

/// The parts list over the demo catalogue as shipped.
class DemoCataloguePartList : public ChainCatalogueTest
{
protected:
    // Calls the set-up of CatalogueFixture directly, not the one of ChainCatalogueTest in between,
    // and does the resets itself.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ResetCalcGlobals();
        zapra::data::ReleaseCatalogueTables();
        resetChain();
        // The support that the lists of this fixture belong to. Its number 1000007 has to agree
        // with KB_F_NR_AUS and CurrentSupportKeyText in the storing test.
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS"}, {0, 1, 1000007});
    }

    // Returns the first column of the query as catalogue keys. A query that fails gives an empty
    // vector just like one without rows, so a test that loops over the result has to check the
    // size first or it passes without testing anything.
    std::vector<double> keys(const QString &sql)
    {
        std::vector<double> out;
        QSqlQuery q = catalogue().exec(sql);
        while (q.next())
            out.push_back(q.value(0).toDouble());
        return out;
    }
};

// Every demo clamp and clamp base of the types whose supplement the input
// form offers lists the inlay plates and the tape with a weight and a price.
TEST_F(DemoCataloguePartList, EveryClampTheSupplementIsOfferedForListsBothSupplements)
{
    // The MOD keeps keys whose third and fourth digits are not both 0. For 49120000 it is 4912 mod
    // 100 = 12, so the clamp base is taken; the plain base 49000000 gives 0 and is left out.
    const std::vector<double> clamps =
        keys(QStringLiteral("SELECT RSL_NRN FROM PGRSRSL WHERE RSL_NRN >= 42000000 AND RSL_NRN < 50000000 "
                            "AND MOD(CAST(RSL_NRN / 10000 AS INTEGER), 100) > 0"));
    ASSERT_GT(clamps.size(), 1000u);
    std::set<QString> types;
    int checked = 0;
    for (const double key : clamps) {
        // Both supplements run for every clamp, which is what the count of twice the number of
        // clamps at the end confirms.
        for (const int supplement : {1, 2}) {
            resetChain();
            ClearTxtFmt(CalcMessage);
            KFields.K_BTL_8.Clear();
            KFields.K_ANZ.Clear();
            setSlot(1, key);
            KFields.K_BRT_ZAEHL = 1;
            KFields.K_INLAYTAMBERIN = static_cast<std::int16_t>(supplement);
            BuildDimensionChain();
            const int own = supplement == 1 ? 81004002 : 81004001;
            // The supplement is added after the slots, so it is expected on the last position. If
            // it was not listed, the last position is the clamp itself and the key comparison
            // below fails with the chain's message.
            const int p = PartList.Count;
            ASSERT_GE(p, 1);
            ASSERT_EQ(PartList.KB_BTL_8[p], own) << QString::number(key, 'f', 0).toStdString() << " " << supplement
                                                 << ": " << CalcMessage.Msg.toStdString();
            EXPECT_GT(PartList.KB_PRS[p], 0.0) << PartList.KB_BTL_ZUS[p].toStdString();
            EXPECT_GE(PartList.KB_ANZ[p], 1);
            // Only the plates have a weight to check. The tape is recognised by its length in
            // brackets, as in "(127)".
            if (supplement == 1) {
                EXPECT_GT(PartList.KB_GEW[p], 0.0) << PartList.KB_BTL_ZUS[p].toStdString();
            } else {
                EXPECT_TRUE(PartList.KB_ZUS[p].startsWith(QLatin1Char('('))) << PartList.KB_ZUS[p].toStdString();
            }
            EXPECT_EQ(CalcMessage.NR, 0);
            ++checked;
        }
        types.insert(QString::number(key, 'f', 0).left(2));
    }
    EXPECT_EQ(checked, static_cast<int>(clamps.size()) * 2);
    // The exact set, so the test also fails when the catalogue gains or loses a type between 42
    // and 49, not only when a supplement is missing.
    EXPECT_EQ(types, (std::set<QString>{QStringLiteral("42"), QStringLiteral("43"), QStringLiteral("45"),
                                        QStringLiteral("48"), QStringLiteral("49")}));
}

TEST_F(DemoCataloguePartList, EveryOwnNumberOfTheCatalogueFitsTheColumnsOfTheStoredList)
{
    // Inlay plates (nine characters, "S" for stainless), the shear lug
    // ("3L...-0n") and the inlay strip are positions of their own number:
    // for every demo row that gives one, each option and material, the
    // list must store as it is made.
    struct TCase
    {
        const char *what;
        QString sql;
        // shear goes to K_INLAYSHEARLOG and clampInlay to K_INLAYTAMBERIN; each case uses one of
        // them and leaves the other at 0.
        int shear, clampInlay;
    };
    const TCase cases[] = {
        {"dynamic part with shear lug and inlay plate", QStringLiteral("SELECT DYN_NRN FROM PGDYNA"), 3, 0},
        {"clamp with inlay plate", QStringLiteral("SELECT RSL_NRN FROM PGRSRSL WHERE RSL_IP_NR > ''"), 0, 1},
        {"clamp with inlay strip", QStringLiteral("SELECT RSL_NRN FROM PGRSRSL WHERE TMBRX_NR > ''"), 0, 2},
    };
    int ownPositions = 0;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> rows = keys(c.sql);
        ASSERT_FALSE(rows.empty());
        for (const double key : rows)
            for (const bool nuclear : {false, true})
                for (const char *stainless : {"", "S"})
                    for (int material = 1; material <= 10; material += c.shear ? 9 : 10) {
                        // With a shear lug the loop runs for materials 1 and 10 (step 9), the
                        // shortest and the longest number; otherwise for 1 only, because step 10
                        // leaves the range. That makes eight runs per row with a lug and four
                        // without.
                        resetChain();
                        setSlot(1, key);
                        KFields.K_BRT_ZAEHL = 1;
                        KFields.K_INLAYSHEARLOG = static_cast<std::int16_t>(c.shear);
                        KFields.K_SHEAR_LUG_MATERIAL = static_cast<std::int16_t>(material);
                        KFields.K_INLAYTAMBERIN = static_cast<std::int16_t>(c.clampInlay);
                        KFields.K_KERNTECH = nuclear;
                        MoveStr2Chars(KFields.K_RDM_KZ, QLatin1String(stainless));
                        BuildDimensionChain();
                        PartList.KB_F_NR_AUS = 1000007;
                        for (int p = 1; p <= PartList.Count; ++p) {
                            // A whole-number division: 81003001 / 100000 = 810. This picks the
                            // positions with a number of their own and skips the parts of the
                            // slots.
                            if (PartList.KB_BTL_8[p] / 100000 != 810)
                                continue;
                            ++ownPositions;
                            // The order text is the whole number; the part
                            // number its leading six characters.
                            EXPECT_EQ(PartList.KB_BTL[p], PartList.KB_BTL_ZUS[p].left(6));
                        }
                        // The exception is caught per run so that the test names every row, option
                        // and material that is refused instead of ending at the first.
                        try {
                            CheckPartList();
                        } catch (const ::zapra::data::ERecordRefused &e) {
                            ADD_FAILURE() << QString::number(key, 'f', 0).toStdString() << " " << stainless << " "
                                          << material << ": " << e.what();
                        }
                    }
    }
    // Guards against a test that passes because no supplement was listed in any run.
    EXPECT_GT(ownPositions, 0);

    // And a support with a shear lug stores.
    resetChain();
    setSlot(1, keys(QStringLiteral("SELECT DYN_NRN FROM PGDYNA WHERE DYN_NRN >= 36000000")).front());
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_INLAYSHEARLOG = 1;
    KFields.K_SHEAR_LUG_MATERIAL = 3;
    BuildDimensionChain();
    ASSERT_EQ(PartList.KB_BTL_8[PartList.Count], 81003002);
    PartList.KB_F_NR_AUS = 1000007;
    CurrentSupportKeyText = QStringLiteral("1000007");
    ASSERT_TRUE(SavePartList());
    // The list is copied, cleared and loaded again, so that the comparison is with what came out
    // of the store and not with what was still in memory.
    const TPartList made = PartList;
    ClearPartList();
    LoadPartList();
    ASSERT_EQ(PartList.Count, made.Count);
    // Only the loaded text is trimmed: blanks that fill up the stored column are no difference, a
    // cut-off number is.
    EXPECT_EQ(PartList.KB_BTL_ZUS[made.Count].trimmed(), made.KB_BTL_ZUS[made.Count]);
    EXPECT_TRUE(PartList.KB_BTL_ZUS[made.Count].startsWith(QLatin1String("3L")));
}

TEST_F(PartListFill, DynamicBracketAndTensionRules)
{
    // A 351 strut on a bracket: its length joins the next entry, its own
    // entry is emptied and the first '5'-second position loses a piece.
    insertRow("PGDYNA", {{"DYN_NRN", 35130000}, {"DYN_L_NR", QStringLiteral("341300")}, {"DYN_E", 200}});
    addStd(11000000, QStringLiteral("150000"), 300);
    setSlot(1, 35130000, 1);
    setSlot(2, 11000000, 2);
    SetConfigurationName(QStringLiteral("SHHYDLXS"));
    // Switches on the bracket rule. The 200 of the strut joins the 300 of the next entry, giving
    // 0500, and the strut keeps its code but shows length 0000 and position 00.
    KFields.K_DYN_RSBK_KZ = true;
    BuildDimensionChain();
    expectEntries({{"35130000", "0000", "00"}, {"11000000", "0500", "02"}});
    // The slot was set to 2 pieces. The number "150000" has a '5' as its second character, so this
    // position is the one that gives up a piece.
    EXPECT_EQ(PartList.KB_ANZ[2], 1);

    insertRow("PGSTAT", {{"STA_NRN", 27300000}, {"STA_L_NR", QStringLiteral("273000")}, {"STA_E", 50}});
    setSlot(1, 27300000);
    setSlot(2, 27300000);
    // The second rule is tested alone. Two equal 273 parts stand for one piece of the remaining
    // length: the first entry shows 640 instead of its row's 50, and the second is emptied.
    KFields.K_DYN_RSBK_KZ = false;
    KFields.K_ZUG_DRUCK_KZ = true;
    KFields.K_RESTLAENGE_1 = 640;
    BuildDimensionChain();
    expectEntries({{"27300000", "0640", "01"}, {"27300000", "0000", "00"}});
}

// ---- whole supports

TEST_F(PartListFill, AStandardSupportWithRods)
{
    // Top bracket 190, rod 660 (1000 mm), hanger 110, rod 670 (500 mm),
    // clevis 709 with variant "3": three pieces.
    insertRow("PGSTAT", {{"STA_NRN", 19012000}, {"STA_L_NR", QStringLiteral("19A4B5")}, {"STA_KBEZ", QStringLiteral("190")},
                         {"STA_E", 80}, {"STA_GEW", 2.5}, {"STA_WST", 1}});
    // Rods take their weight from STA_GEW_VER per 1000 mm of length: 3.0 for this rod and 1.5 for
    // the one of 500 mm.
    insertRow("PGSTAT", {{"STA_NRN", 66012000}, {"STA_L_NR", QStringLiteral("661210")}, {"STA_KBEZ", QStringLiteral("660")},
                         {"STA_E", 1000}, {"STA_GEW", 0.0}, {"STA_GEW_VER", 3.0}, {"STA_WST", 1}});
    // The hanger's negative E is printed without its sign, as 0310.
    insertRow("PGSTAT", {{"STA_NRN", 11012000}, {"STA_L_NR", QStringLiteral("110120")}, {"STA_KBEZ", QStringLiteral("110")},
                         {"STA_E", -310}, {"STA_GEW", 18.5}, {"STA_WST", 1}});
    insertRow("PGSTAT", {{"STA_NRN", 67012000}, {"STA_L_NR", QStringLiteral("671205")}, {"STA_KBEZ", QStringLiteral("670")},
                         {"STA_E", 500}, {"STA_GEW_VER", 3.0}, {"STA_WST", 1}});
    insertRow("PGSTAT", {{"STA_NRN", 70912000}, {"STA_L_NR", QStringLiteral("70C7D8")}, {"STA_KBEZ", QStringLiteral("709")},
                         {"STA_E", 60}, {"STA_GEW", 0.7}, {"STA_WST", 1}});
    addPrice(QStringLiteral("19A4B5"), 10.0);
    addPrice(QStringLiteral("110120"), 150.0);
    addPrice(QStringLiteral("70C7D8"), 4.0);
    setSlot(1, 19012000);
    setSlot(2, 66012000);
    setSlot(3, 11012000);
    setSlot(4, 67012000);
    setSlot(5, 70912000);
    // For a 709 part this variant is the number of pieces, so position 3 is expected with 3
    // although its slot was set to the default.
    KFields.K_T49G_KZ = QStringLiteral("3");
    KFields.K_HOEHE_GES = 2540;
    KFields.K_BREITE = 0;
    KFields.K_BLOCKIER = 7;
    SetConfigurationName(QStringLiteral("SVVADNXS"));
    Calc.SectionRecord[1].Lgr() = 12;
    Calc.SectionRecord[1].Saz() = 1;
    // The sum of the five lengths without sign: 80 + 1000 + 310 + 500 + 60 = 1950. The chain hands
    // it on as K_GES_E_MASS.
    Calc.ChainTotal = 1950;
    Calc.SelectedHangerKey = 11012000;
    buildTwiceAndCompare();

    // Codes: 190 takes characters 3-6 of its number (A4B5); the rods and
    // the hanger are recoded (group 12 -> 02); 709 like 190 (C7D8).
    expectEntries({{"19A4B500", "0080", "01"},
                   {"66002000", "1000", "04"},
                   {"11002000", "0310", "02"},
                   {"67002000", "0500", "05"},
                   {"70C7D800", "0060", "03"}});
    // The three parts that are no rods come first, in the order of their slots, and both rods
    // follow. The rods have price 0 because no price was added for them.
    expectPositions({
        {1, 19012000, "19A4B5", "19A4B5", 0, 0, " ", " ", 1, "190 ", 10.0, 1, 2.5},
        {2, 11012000, "110120", "110120", 0, 0, " ", " ", 1, "110 ", 150.0, 1, 18.5},
        {3, 70912000, "70C7D8", "70C7D8", 0, 0, " ", " ", 3, "709 ", 4.0, 1, 0.7},
        {4, 66012000, "661210", "661210", 0, 0, "1000", "39.4", 1, "660 ", 0.0, 1, 3.0},
        {5, 67012000, "671205", "671205", 0, 0, "500", "19.7", 1, "670 ", 0.0, 1, 1.5},
    });
    EXPECT_EQ(PartList.Count, 5);

    // The same method as in expectEntries: the expected records start cleared and get only what
    // this support must set. The comparison covers every other field too.
    TUebergabe1 u1{};
    TUebergabe2 u2{};
    TUebergabe3 u3{};
    TUebergabe4 u4{};
    clearedRecords(u1, u2, u3, u4);
    // The fifth and sixth characters of the name SVVADNXS.
    MoveStr2Chars(u2.SuspensionCode, QStringLiteral("DN"));
    u2.BearingCode[0] = u' ';
    MoveStr2Chars(u2.TotalHeightText, QStringLiteral("2540"));
    // 2540 mm are 100 inches, that is 8 feet and 4 inches.
    MoveStr2Chars(u2.TotalHeightTextImperial, QStringLiteral("8'-4\""));
    MoveStr2Chars(u2.LevelTopLeftText, QString());
    MoveStr2Chars(u2.LevelTopRightText, QString());
    MoveStr2Chars(u2.LevelBottomText, QString());
    u2.UnitCode[0] = u'I';
    u3.Blocking = 7;
    u4.Rods[0].FullPieces = 1;
    EXPECT_EQ(std::memcmp(&u2, &Uebergabe2, sizeof u2), 0);
    EXPECT_EQ(std::memcmp(&u3, &Uebergabe3, sizeof u3), 0);
    EXPECT_EQ(std::memcmp(&u4, &Uebergabe4, sizeof u4), 0);
    EXPECT_EQ(KFields.K_LG_MAX, 12);
    EXPECT_EQ(KFields.K_GES_E_MASS, 1950);
    EXPECT_EQ(KFields.K_STA_NRN, 11012000);
    EXPECT_EQ(KFields.K_TAB_STL_1, 2);
    EXPECT_EQ(KFields.K_TAB_STL_2, 4);
    EXPECT_EQ(KFields.K_TAB_SAZ_1, 1);
    // The chain writes the piece count of the 709 part back to its input slot. This is one reason
    // why buildTwiceAndCompare restores KFields before the second run.
    EXPECT_EQ(KFields.K_ANZ[5], 3);
}

TEST_F(PartListFill, AClampSupport)
{
    // Clamp 43 of step 2 on a pipe of 219.1 with span 850.
    insertRow("PGRSRSL", {{"RSL_NRN", 43120000}, {"RSL_L_NR", QStringLiteral("431200")}, {"RSL_KBEZ", QStringLiteral("430")},
                          {"RSL_E", 120}, {"RSL_WST", 3}, {"RSL_GEW_SI_2", 6.5}, {"RSL_LG_2", 0}});
    addPrice(QStringLiteral("431200"), 60.0);
    setSlot(1, 43120000, 1);
    KFields.K_BRT_ZAEHL = 2;
    KFields.K_BREITE = 850;
    // Appears in three forms: "D219.1" in the metric text, "D8.6" in the imperial one (219.1 /
    // 25.4 = 8.63) and the whole number 219 in the drawing record.
    KFields.K_RDM = 219.1;
    KFields.K_HOEHE_GES = 500;
    SetConfigurationName(QStringLiteral("SVVADLXS"));
    buildTwiceAndCompare();
    expectEntries({{"43120000", "0120", "01"}});
    // Step 2 has no load group: no price of its own.
    expectPositions({{1, 43120000, "431200", "431200-0850", 850, 0, "D219.1", "D8.6", 1, "430", 0.0, 3, 6.5}});
    EXPECT_EQ(KFields.K_RSL_NRN, 43120000);
    EXPECT_DOUBLE_EQ(KFields.K_RSL_GEW, 6.5);
    // A support with a clamp sets 'R'; the rod support above, which has none, expects a blank.
    EXPECT_EQ(Uebergabe2.BearingCode[0], u'R');
    EXPECT_EQ(Uebergabe3.PipeDiameter, 219);
    EXPECT_EQ(Uebergabe3.Span, 850);
}

TEST_F(PartListFill, AClampBaseSupport)
{
    // A sized clamp base, variant "3": letters G3, weight of column 4; its
    // load group from RSL_LG_VON goes to the plain base after it.
    insertRow("PGRSRSL", {{"RSL_NRN", 49120000}, {"RSL_L_NR", QStringLiteral("491200")}, {"RSL_KBEZ", QStringLiteral("490")},
                          {"RSL_E", 90}, {"RSL_LG_VON", 14}, {"RSL_WST", 4}, {"RSL_GEW_SI_1", 10.0},
                          {"RSL_GEW_SI_4", 14.0}});
    insertRow("PGRSRSL", {{"RSL_NRN", 49000000}, {"RSL_L_NR", QStringLiteral("490000")}, {"RSL_KBEZ", QStringLiteral("490")},
                          {"RSL_E", 20}, {"RSL_WST", 4}, {"RSL_GEW_SI_1", 1.0}});
    // The price is found under the number with the variant letters but without the span, while the
    // order text holds both: "491200-1200G3".
    addPrice(QStringLiteral("491200G3"), 80.0);
    addPrice(QStringLiteral("490000"), 5.0);
    setSlot(1, 49120000, 1);
    setSlot(2, 49000000, 2);
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_BREITE = 1200;
    KFields.K_RDM = 168.3;
    // The variant changes four things on the sized base: the letters G3, the last digit of 490 to
    // 493, the weight column and the price number. The plain base after it keeps 490 and its first
    // weight.
    KFields.K_T49G_KZ = QStringLiteral("3");
    SetConfigurationName(QStringLiteral("SVVADLXS"));
    buildTwiceAndCompare();
    // The second entry shows 0014, the load group of the sized base before it, in place of its own
    // length of 20.
    expectEntries({{"49120000", "0090", "01"}, {"49000000", "0014", "02"}});
    expectPositions({{1, 49120000, "491200", "491200-1200G3", 1200, 0, "D168.3", "D6.6", 1, "493", 80.0, 4, 14.0},
                     {2, 49000000, "490000", "490000-1200", 1200, 0, " ", " ", 2, "490", 5.0, 4, 1.0}});
    EXPECT_EQ(Uebergabe2.Type49Code[0], u'3');
}

TEST_F(PartListFill, ADynamicSupport)
{
    // Shock absorber clamp 36 (load group 3) and strut 32; the strut's
    // number is the first segment length.
    insertRow("PGDYNA", {{"DYN_NRN", 36030000}, {"DYN_KBEZ", QStringLiteral("360")}, {"DYN_L_NR", QStringLiteral("360300")},
                         {"DYN_E", 150}, {"DYN_GEW", 9.0}, {"DYN_WST", 2}});
    insertRow("PGDYNA", {{"DYN_NRN", 32030000}, {"DYN_KBEZ", QStringLiteral("320")}, {"DYN_L_NR", QStringLiteral("320300")},
                         {"DYN_E", 400}, {"DYN_GEW", 12.0}, {"DYN_WST", 2}});
    addPrice(QStringLiteral("360300"), 90.0);
    addPrice(QStringLiteral("320300"), 300.0);
    setSlot(1, 32030000);
    setSlot(2, 36030000);
    // The load group goes into the clamp's texts as "LG3" and into the seventh digit of its
    // drawing code, so 36030000 is drawn as 36030030.
    Calc.SizeCode4 = 3;
    // The strut prints this length, 0880, and not the 400 of its row. The remaining height checked
    // below still uses the 400.
    Calc.SectionLength[1] = 880;
    KFields.K_RDM = 168.3;
    // The larger travel is printed rounded, 150.7 as 151.0 and its 5.93 inches as 5.90, while 25.4
    // keeps its decimal and gives 1.00.
    KFields.K_WEG_Y_N = 150.7;
    KFields.K_WEG_X_N = 25.4;
    KFields.K_HOEHE_GES = 1000;
    SetConfigurationName(QStringLiteral("SHHYDLXS"));
    buildTwiceAndCompare();
    expectEntries({{"32030000", "0880", "01"}, {"36030030", "0150", "02"}});
    expectPositions({{1, 32030000, "320300", "320300", 0, 0, "t1/2=151.0/25.4", "t1/2=5.90/1.00", 1, "320 ", 300.0, 2, 12.0},
                     {2, 36030000, "360300", "360300-LG3", 0, 0, "D168.3,LG3", "D6.6,LG3", 1, "360 ", 90.0, 2, 9.0}});
    EXPECT_EQ(Chain.RemainingHeight, 1000 - 400 - 150);
    // The clamp is recognised by its type, not by its place: it stands in slot 2 behind the strut.
    EXPECT_EQ(KFields.K_RSL_NRN, 36030000);
}

TEST_F(PartListFill, AColdSupport)
{
    // Cold block 54 on the first level distance (400), clamp base 56
    // variant "2" with density 160.
    insertRow("PGCLDSTA", {{"CLD_NRN", 54020000}, {"CLD_KBEZ", QStringLiteral("540")}, {"CLD_L_NR", QStringLiteral("540200")},
                           {"CLD_GEW", 4.0}, {"CLD_GEW_MAX", 10.0}, {"CLD_D_MIN", 300}, {"CLD_D_MAX", 500}, {"CLD_WST", 7}});
    insertRow("PGCLDSTA", {{"CLD_NRN", 56020000}, {"CLD_KBEZ", QStringLiteral("560")}, {"CLD_L_NR", QStringLiteral("560200")},
                           {"CLD_E", 30}, {"CLD_DENSITY", 160}, {"CLD_GEW", 3.0}, {"CLD_GEW_G2", 3.4}, {"CLD_WST", 7}});
    addPrice(QStringLiteral("540200"), 70.0);
    addPrice(QStringLiteral("560200"), 50.0);
    setSlot(1, 54020000);
    setSlot(2, 56020000, 2);
    // The cold block's row has no length, so its entry takes this distance, 0400. The same value
    // sets the weight between CLD_GEW_MAX at 300 and CLD_GEW at 500.
    Calc.LevelDistance[1] = 400;
    // Selects CLD_GEW_G2 for the weight and adds "G2P" and the density to the order text. Unlike
    // the type-49 base, the price is entered under the plain number 560200.
    KFields.K_T49G_KZ = QStringLiteral("2");
    KFields.K_RDM = 114.3;
    SetConfigurationName(QStringLiteral("CVVADLXS"));
    buildTwiceAndCompare();
    // The clamp base's length of 30 is printed as "0-30", with a minus sign inside the four
    // characters.
    expectEntries({{"54020000", "0400", "01"}, {"56020000", "0-30", "02"}});
    // 10 - (400 - 300) x 6 / 200 = 7.
    expectPositions({{1, 54020000, "540200", "540200", 0, 0, " ", " ", 1, "540 ", 70.0, 7, 7.0},
                     {2, 56020000, "560200", "560200G2P-160", 0, 0, " ", " ", 2, "560 ", 50.0, 7, 3.4}});
    EXPECT_EQ(Uebergabe2.Type49Code[0], u'2');
}

} // namespace

namespace {

/// The chain over the shipped demo catalogue.
class ChainOverDemo : public zapra::test::CatalogueFixture
{
protected:
    // Clears the calculation globals, the chain state, the parts list and the drawing records,
    // since all of them outlive a single test. No rows are added: these tests read the catalogue
    // as it is shipped.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ResetCalcGlobals();
        Chain = TChainState();
        ClearPartList();
        ClearPartBuffer();
    }
    // The test changes the project currency, and a failed assertion could leave it at 2. TearDown
    // runs in that case too and puts it back for the tests that follow.
    void TearDown() override
    {
        ResetCalcGlobals();
        ProjectCurrency = 1;
        CatalogueFixture::TearDown();
    }
};

TEST_F(ChainOverDemo, TheDemoCatalogueHoldsTheExtraItemsTheirPricesAndTheWeldSizes)
{
    // Items of the parts list, priced in both currencies.
    for (const int currency : {1, 2}) {
        ProjectCurrency = currency;
        for (const double item : {97222100.0, 97222200.0, 97322100.0, 97322200.0, 96310000.0, 91915100.0, 91918425.0,
                                  91919100.0}) {
            // PGSTAT_ReadDirect takes its key from the global record and fills the same record, so
            // the key has to be set before every read.
            T_STA_Rec.STA_NRN = item;
            PGSTAT_ReadDirect();
            EXPECT_EQ(ReadStatus, 0) << item;
            EXPECT_GT(T_STA_Rec.STA_PRS, 0.0) << item << " in currency " << currency;
        }
    }
    ProjectCurrency = 1;

    // A 715 part of load group 10 brings its companion (a 110 hanger); the weld size of
    // load group D is 3 mm, and its imperial text is the row's text (1/8").
    KFields.K_BTL_8[1] = 71510265;
    KFields.K_ANZ[1] = 1;
    KFields.K_AN_GEB = 'X';
    Calc.SizeCode3 = 10; // letter 5 'D' of a support without A_BER: the half-load group
    MoveStr2Chars(T_ABHG_Rec.A_NAME, QStringLiteral("SHHADLXS"));
    BuildDimensionChain();
    EXPECT_EQ(ReadStatus, 0);
    EXPECT_EQ(PartList.Count, 2);
    EXPECT_EQ(PartList.KB_BTL[1], QStringLiteral("715102"));
    // The same rule as for the 710 part: characters 1, 3 and 7 of 71510265 become 1, 0 and 1,
    // which gives 11010215. The other digits, with load group 10, are kept.
    EXPECT_EQ(PartList.KB_BTL_8[2], 11010215);
    EXPECT_GT(PartList.KB_PRS[2], 0.0);
    EXPECT_EQ(KFields.K_NAHT, QStringLiteral("3"));
    EXPECT_EQ(KFields.K_NAHT_I, QStringLiteral("1/8\""));
}

} // namespace
