// Cold supports of the positioned part list: one record per cold part, the
// lengths by group, on cold-part rows the test puts in place of the
// catalogue's.
#include "AutomationFixture.h"

#include "common/ArrayOfChar.h"
#include "common/CblTools.h"
#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/PGCOOL.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "data/catalogue/ABHGNR.h"
#include "platform/com/ClassFactory.h"

#include <map>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// The reader copies exactly six characters, so orderNo must hold at least six. A row that leaves
// out the numbers gets 0 for them.
struct TColdTestRow
{
    const char16_t *orderNo;
    double a = 0;
    double n = 0;
    std::int16_t dMin = 0;
};

// The reader is a free function that cannot see the fixture, so the rows live in a function
// static. SetUp assigns the whole map, which also drops rows an earlier test added.
std::map<double, TColdTestRow> &ColdTestRows()
{
    static std::map<double, TColdTestRow> rows;
    return rows;
}

// On an unknown key the function returns false and leaves T_CLD_Rec as the previous read left it,
// so the result decides whether the record may be used. Keys are compared exactly, which holds
// because whole numbers of eight digits are exact in a double.
bool ReadColdTestRow(double key)
{
    const auto found = ColdTestRows().find(key);
    if (found == ColdTestRows().end())
        return false;
    // Clears the record first, so that no field of the row read before survives in the new one.
    T_CLD_Rec = TCLD_Row{};
    for (int i = 0; i < 6; ++i)
        T_CLD_Rec.CLD_L_NR[static_cast<std::size_t>(i)] = found->second.orderNo[i];
    T_CLD_Rec.CLD_A = found->second.a;
    T_CLD_Rec.CLD_N = found->second.n;
    T_CLD_Rec.CLD_D_MIN = found->second.dMin;
    return true;
}

// The code under test works on global records. The fixture saves three of them, gives a test known
// values and puts the old ones back; a test that changes further globals has to restore those
// itself.
class ColdSupports : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        fSavedK = KFields;
        fSavedRow = T_CLD_Rec;
        fSavedItems = Uebergabe1;
        KFields = TKFields{};
        // These inputs come back in the expected records: 219.1 as the pipe, 400 as the length of
        // the 54 part, and 35.7 as the length 35 of the 53 part, cut and not rounded.
        KFields.K_RDM = 219.1;
        KFields.K_HOEHE_GES = 400;
        KFields.K_HM_D_1 = 35.7;
        ColdTestRows() = {{53001000, {u"530010"}},
                          {54002190, {u"540219"}},
                          {56002190, {u"560219", 0, 0, 60}},
                          {57002190, {u"570219", 50, 20}},
                          {58001000, {u"580010"}}};
        SetColdRowReader(&ReadColdTestRow);
    }
    void TearDown() override
    {
        SetColdRowReader(nullptr);
        Z3D_BTLE.clear();
        KFields = fSavedK;
        T_CLD_Rec = fSavedRow;
        Uebergabe1 = fSavedItems;
        AutomationTest::TearDown();
    }
    // Fills from slot 1 upwards and leaves the slots behind the list unchanged. A list shorter
    // than the one before therefore needs a closing 0, or the walk runs on into the old keys.
    static void Slots(std::initializer_list<double> keys)
    {
        int slot = 1;
        for (double key : keys)
            KFields.K_BTL_8[slot++] = key;
    }

    TKFields fSavedK;
    TCLD_Row fSavedRow;
    TUebergabe1 fSavedItems;
};

} // namespace

TEST_F(ColdSupports, EachColdPartGivesOneLinkedRecordAndOnlyTheBaseAdvancesTheChain)
{
    // A missing row (99...) is skipped; the others are linked in slot order.
    Slots({53001000, 99000000, 54002190, 56002190, 57002190});
    ColdStart();
    ASSERT_EQ(Z3D_BTLE.size(), 4);
    // The 54 part starts at 0 although the 53 part before it is 35 long; the 56 and 57 parts both
    // start at 400, so the 60 of the 56 part is not added either. The 117 agrees with half the
    // pipe, 109.55, and CLD_A 50: the root of 109.55² - 50² is 97.47, plus CLD_N 20 gives 117.47,
    // cut to 117.
    const struct
    {
        const char *orderNo;
        int e;
        double z, pipe;
    } expected[] = {{"530010", 35, 0, 0}, {"540219", 400, 0, 219.1}, {"560219", 60, 400, 219.1}, {"570219", 117, 400, 219.1}};
    for (int i = 0; i < 4; ++i) {
        const T_BTLE_rec &rec = Z3D_BTLE[i];
        EXPECT_EQ(rec.Z3D_BTL, QLatin1String(expected[i].orderNo));
        EXPECT_EQ(rec.Z3D_E, expected[i].e) << expected[i].orderNo;
        EXPECT_EQ(rec.Z3D_Z, expected[i].z) << expected[i].orderNo;
        EXPECT_EQ(rec.Z3D_ROHR, expected[i].pipe) << expected[i].orderNo;
        EXPECT_EQ(rec.Prev_Idx, i - 1);
        EXPECT_EQ(rec.Next_Idx, i == 3 ? -1 : i + 1);
    }
    // Five keys fill slots 1 to 5; the one without a row still uses up its slot.
    EXPECT_EQ(SlotIdx, 6) << "the walk stops at the first empty slot";
}

TEST_F(ColdSupports, TheClampRestTakesItsLengthFromTheDrawingItemAndRefusesWhatCannotBe)
{
    // Group 58: minus the number text of the drawing item of its record.
    const auto setItem = [](int item, const char16_t *text) {
        // Drawing items count from 1, the array from 0.
        TUebergabe1Item &entry = Uebergabe1.Items[item - 1];
        // Without this, "25x" written over " 250" would leave the old last digit behind it.
        std::fill(std::begin(entry.LengthText), std::end(entry.LengthText), u'\0');
        for (int i = 0; text[i] && i < 4; ++i)
            entry.LengthText[i] = text[i];
    };
    // The 58 part becomes the second record, index 1, and so reads item 1. The leading blank does
    // not stop the text from being a number.
    setItem(1, u" 250");
    Slots({53001000, 58001000});
    ColdStart();
    ASSERT_EQ(Z3D_BTLE.size(), 2);
    EXPECT_EQ(Z3D_BTLE[1].Z3D_E, -250);

    setItem(1, u"25x");
    EXPECT_THROW(ColdStart(), std::invalid_argument);
    // The 0 ends the walk where the previous list still has a key in slot 2. The 58 part is now
    // record 0, and items begin at 1.
    Slots({58001000, 0});
    EXPECT_THROW(ColdStart(), std::out_of_range) << "a group-58 part in the first record has no drawing item";

    // A chord wider than the pipe: no real arcsine.
    KFields.K_RDM = 99;
    // CLD_A is 50 in this row, so the sine would be 100 / 99, just above 1.
    Slots({57002190, 0});
    // EXPECT_THROW checks the type alone; the catch is needed to compare the message text as well.
    try {
        ColdStart();
        ADD_FAILURE() << "2 x CLD_A > K_RDM";
    } catch (const std::domain_error &e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}

namespace {

/// One parts-list position as the store loads it.
void SetPosition(int i, const char *btl, const char *btlZus, const char *kbez, double weight)
{
    // The index doubles as the position number, which the test later reads back as the part's
    // number.
    PartList.KB_POS[i] = static_cast<std::int16_t>(i);
    PartList.KB_BTL[i] = QLatin1String(btl);
    PartList.KB_BTL_ZUS[i] = QLatin1String(btlZus);
    PartList.KB_KBEZ[i] = QLatin1String(kbez);
    PartList.KB_ZUS[i] = QStringLiteral("D 219.1");
    PartList.KB_ZUS_I[i] = QStringLiteral("D 8 5/8\"");
    PartList.KB_GEW[i] = weight;
}

} // namespace

TEST_F(ColdSupports, TheBuilderMakesAResultFromTheLoadedSupportWithItsBillOfMaterialAndDump)
{
    // The level and the file must be set before the build, because the dump is read back from this
    // file further down.
    SetLogSettings(QStringLiteral("70"), TempPath(QStringLiteral("build.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    const TPartList savedList = PartList;
    const TABHG_Row savedAbhg = T_ABHG_Rec;
    const TPrintSettings savedPrint = PrintSettings;
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    const char16_t cold[] = u"CHHAEAAS";
    // Copies the eight letters without the closing zero of the literal.
    std::copy(cold, cold + 8, T_ABHG_Rec.A_NAME.begin());
    const QString name = QStringLiteral("H-7   ");
    for (int i = 0; i < name.size(); ++i)
        KFields.K_POS_NR[static_cast<std::size_t>(i)] = name.at(i).unicode();
    // Pads the field with blanks to its full width, so this mark has no zero character to end it
    // and the trimming is really tested.
    for (std::size_t i = name.size(); i < KFields.K_POS_NR.size(); ++i)
        KFields.K_POS_NR[i] = u' ';
    KFields.K_KERNTECH = false;
    KFields.K_KATA_KZ = true;
    KFields.K_KOOR_X = 10;
    KFields.K_EINH_KZ = true;
    ClearPartList();
    SetPosition(1, "530010", "530010", "53", 1.5);
    SetPosition(2, "540219", "540219", "54", 4.0);
    SetPosition(3, "570219", "570219-X", "57", 7.25);
    PrintSettings.DRCK_GEW_KZ = true;
    Slots({53001000, 54002190, 57002190});
    BuildPositionedPartList();

    const ComPtr<IInternalSupport> support = Positioned().Support;
    ASSERT_TRUE(support);
    EXPECT_EQ(support->Get_HangerMarkNo(), QStringLiteral("H-7")) << "trailing blanks removed";
    EXPECT_EQ(support->Get_UsedCatalog(), QStringLiteral("IS"));
    // 10 inches x 25.4.
    EXPECT_EQ(support->Get_Pipe()->Get_X(), 254.0) << "imperial origin in mm";
    const ComPtr<IPartCollection> parts = support->Get_PartList();
    ASSERT_EQ(parts->Get_ItemCount(), 3);
    // The bill of material completes the records.
    const ComPtr<IPart> clamp = parts->Get_Item(0);
    // Item 0 is the part of the last filled slot, so its values come from position 3 of the parts
    // list.
    EXPECT_EQ(clamp->Get_PartNo(), QStringLiteral("570219"));
    EXPECT_EQ(clamp->Get_OrderPartNo(), QStringLiteral("570219-X"));
    EXPECT_EQ(clamp->Get_Weight(), 7.25);
    // The text comes from KB_ZUS and not from KB_ZUS_I, even with K_EINH_KZ set.
    EXPECT_EQ(clamp->Get_Dimension(), QStringLiteral("D 219.1"));
    EXPECT_EQ(clamp->Get_No(), 3);
    EXPECT_EQ(clamp->Get_Description(), ProductTypeName(57));
    EXPECT_EQ(support->Get_Pipe()->Get_Diameter().toDouble(), 219.1) << "the largest pipe of the records";
    EXPECT_TRUE(boxes.Requests().empty());

    // The dump at level 70.
    QStringList dump;
    // Collects the messages between the title and the first empty one: a heading and three
    // records, hence four lines.
    bool inDump = false;
    for (const QString &m : Messages(DecodedLines(TempPath(QStringLiteral("build.log"))))) {
        if (m == QLatin1String("Data of Z3D_BTLE array"))
            inDump = true;
        else if (inDump && m.isEmpty())
            break;
        else if (inDump)
            dump << m;
    }
    ASSERT_EQ(dump.size(), 4) << dump.join(u'\n').toStdString();
    EXPECT_EQ(dump[0], QStringLiteral("Idx Z3D_BTL Next_Idx  Next_Idx2 Prev_Idx  Prev_Idx2 Z3D_KIPP Z3D_DREH90 "
                                      "Z3D_UANSCHL Z3D_E    Z3D_ROHR   Z3D_BRT Z3D_X      Z3D_Y      Z3D_Z      "
                                      "Z3D_LG  "));
    EXPECT_EQ(dump[1].toStdString(), QStringLiteral("0   530010  1         -1        -1        -1        0        0          0      "
                                      "     35       0.00       0       0.00       0.00       0.00       0       ")
                                        .toStdString());

    // A support whose first slot is empty: a result with an empty list and
    // the summary (the part and joint list refuses the empty list).
    Slots({0});
    // Slots 2 and 3 still hold their keys; the 0 in slot 1 alone ends the walk.
    BuildPositionedPartList();
    EXPECT_EQ(Positioned().Support->Get_PartList()->Get_ItemCount(), 0);
    EXPECT_EQ(Positioned().Support->Get_HangerMarkNo(), QStringLiteral("H-7"));
    // The local pointer keeps the first result alive, so two existing objects are compared.
    EXPECT_FALSE(SameObject(Positioned().Support, support)) << "every build makes a new result";

    // A mark as the input form copies it into the record: ended by a zero
    // character, an older text behind it.
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("OLDER-MARK-12"));
    // The new text overwrites the first four characters, zero included, and "R-MARK-12" stays
    // behind it. Reading past the zero would bring that into the mark.
    StringArrayOfChar(KFields.K_POS_NR, QStringLiteral("H-8"));
    EXPECT_EQ(KFields.K_POS_NR[3], u'\0');
    BuildPositionedPartList();
    EXPECT_EQ(Positioned().Support->Get_HangerMarkNo(), QStringLiteral("H-8"));

    Positioned() = TPositionedObjects{};
    PartList = savedList;
    T_ABHG_Rec = savedAbhg;
    PrintSettings = savedPrint;
}

TEST_F(ColdSupports, TheFinalPassAppendsTheClampSuffixesAndTheDumpLeavesOutEmptyOrderNumbers)
{
    SetLogSettings(QStringLiteral("70"), TempPath(QStringLiteral("final.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    const TPartList savedList = PartList;
    const TABHG_Row savedAbhg = T_ABHG_Rec;
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scope(&boxes);
    const char16_t cold[] = u"CHHAEAAS";
    std::copy(cold, cold + 8, T_ABHG_Rec.A_NAME.begin());
    ColdTestRows()[53001001] = {u"000000"};
    // The key belongs to group 57, while the order number starts with 49 and matches the
    // parts-list entry set below.
    ColdTestRows()[57002191] = {u"490012", 50, 20};
    ClearPartList();
    SetPosition(1, "490012", "490012 G2P-HL", "57", 3);
    Slots({53001001, 57002191});
    BuildPositionedPartList();

    const ComPtr<IPartCollection> parts = Positioned().Support->Get_PartList();
    ASSERT_EQ(parts->Get_ItemCount(), 2);
    // The parts list names G2P before HL, but the part number gets HL first: the order is that of
    // the final pass, not of the text.
    EXPECT_EQ(parts->Get_Item(0)->Get_PartNo(), QStringLiteral("490012HLG2P")) << "suffixes in their order";
    EXPECT_EQ(parts->Get_Item(0)->Get_OrderPartNo(), QStringLiteral("490012 G2P-HL"));
    // A record line starts with its index padded to four characters, so the heading, which starts
    // with "Idx", is not counted.
    int recordLines = 0;
    for (const QString &m : Messages(DecodedLines(TempPath(QStringLiteral("final.log")))))
        if (m.startsWith(QLatin1String("0   ")) || m.startsWith(QLatin1String("1   ")))
            ++recordLines;
    EXPECT_EQ(recordLines, 1) << "the record of order number 000000 stays out of the dump";
    EXPECT_EQ(Z3D_BTLE.size(), 2) << "but stays in the list";

    Positioned() = TPositionedObjects{};
    PartList = savedList;
    T_ABHG_Rec = savedAbhg;
}
