// Turn and tilt flags of placed parts, and flags held for records placed
// later.
#include "AutomationFixture.h"

#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"

using namespace zapra;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// Runs the flag rules on process-wide state, so the fixture saves KFields and T_ABHG_Rec and puts
// them back. Otherwise the letters and switches of one case would leak into later tests.
class TurnFlags : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        fSavedK = KFields;
        fSavedAbhg = T_ABHG_Rec;
        // Records, flags held for later records and the current index belong together. Clearing
        // the records alone would let an old held flag land on a new record with the same index.
        Z3D_BTLE.clear();
        ClearPendingTurnFlags();
        CurIdx = -1;
    }
    void TearDown() override
    {
        Z3D_BTLE.clear();
        ClearPendingTurnFlags();
        CurIdx = -1;
        KFields = fSavedK;
        T_ABHG_Rec = fSavedAbhg;
        AutomationTest::TearDown();
    }
    TKFields fSavedK;
    TABHG_Row fSavedAbhg;
};

} // namespace

TEST_F(TurnFlags, EachRuleTurnsOrTiltsItsRecordsNowOrWhenTheyAreTaken)
{
    struct Case
    {
        const char *name;
        const char *partNo;
        const char16_t *letters;
        bool turnS = false, rsrlOhne = false, turnAs = false, turnKh = false;
        // The expected indexes follow from this one. With the part at 1, the group-78 rule turns
        // record 2 for the letters SHHAEAAS, but record 3 for SHHADAAS, where the fifth letter is
        // D.
        int placedAt = 1;          ///< CurIdx of the part
        QList<int> turned;         ///< records with Z3D_DREH90 after five records
        QList<int> tilted;         ///< records with Z3D_KIPP
    };
    const Case cases[] = {
        {"group 78", "78001000", u"SHHAEAAS", false, false, false, false, 1, {2}, {}},
        {"group 78, two rods", "78001000", u"SHHADAAS", false, false, false, false, 1, {3}, {}},
        {"group 76", "76101000", u"SHHAEAAS", false, false, false, false, 1, {2}, {}},
        {"type 769", "76901000", u"SHHAEAAS", false, false, false, false, 1, {}, {}},
        {"type 603", "60301000", u"SHHAEAAS", false, false, false, false, 1, {1}, {1}},
        {"type 611", "61101000", u"SHHAEAAS", false, false, false, false, 1, {}, {1}},
        {"type 611 turned without clamp", "61101000", u"SHHAEAAS", true, true, false, false, 1, {1}, {1}},
        {"clamp turned", "41001000", u"SHHAEAAS", true, false, false, false, 2, {1, 2}, {}},
        {"start turned", "73001000", u"SHHAEAAS", false, false, true, false, 1, {1, 2}, {}},
        {"start turned, two rods", "75001000", u"SHHADAAS", false, false, true, false, 1, {1, 2, 3, 4}, {}},
        {"start turned elsewhere", "73001000", u"SHHAEAAS", false, false, true, false, 2, {}, {}},
        {"constant hanger turned", "11001000", u"SHHAEAAS", false, false, false, true, 1, {1}, {}},
        {"type 111 turned", "11101000", u"SHHAEAAS", false, false, false, true, 2, {1, 2}, {}},
        {"type 112 turned", "11201000", u"SHHADAAS", false, false, false, true, 1, {1, 2, 3}, {1}},
        {"type 112 turned, letter 7 not A", "11201000", u"SHHADABS", false, false, false, true, 1, {1, 2}, {1}},
    };
    for (const Case &c : cases) {
        Z3D_BTLE.clear();
        ClearPendingTurnFlags();
        CurIdx = -1;
        KFields = TKFields{};
        KFields.K_DREHUNG_S = c.turnS;
        KFields.K_RSRL_OHNE = c.rsrlOhne;
        KFields.K_DREHUNG_AS = c.turnAs;
        KFields.K_DREHUNG_KH = c.turnKh;
        // Each letter string has exactly eight characters, so index 7 is the last letter and not
        // the terminator. "Letter 7" in the case names counts from one: it is index 6, A in
        // SHHADAAS and B in SHHADABS.
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = c.letters[i];
        // CurIdx starts at -1, so a part at index 1 needs two records. The part number is set only
        // after them, directly before the rules read it.
        while (CurIdx < c.placedAt)
            TakeNextRecord();
        PartNoChars = QLatin1String(c.partNo);
        SetTurnFlags();
        // Records up to index 4 are taken after the rules have run. A flag for a record that did
        // not exist yet, such as record 3 of a part at 1, must have been held and applied here.
        while (CurIdx < 4)
            TakeNextRecord();
        QList<int> turned, tilted;
        for (int i = 0; i < Z3D_BTLE.size(); ++i) {
            if (Z3D_BTLE[i].Z3D_DREH90 == 1)
                turned << i;
            if (Z3D_BTLE[i].Z3D_KIPP == 1)
                tilted << i;
        }
        EXPECT_EQ(turned, c.turned) << c.name;
        EXPECT_EQ(tilted, c.tilted) << c.name;
    }
}

// The type-111 rule also turns the record before the part: at index 2 it turns 1 and 2. After a
// single TakeNextRecord the part is at 0, so the rule reaches for -1 and must throw instead of
// holding the flag.
TEST_F(TurnFlags, AFlagForTheRecordBeforeTheFirstIsARangeError)
{
    KFields = TKFields{};
    KFields.K_DREHUNG_KH = true;
    TakeNextRecord();
    PartNoChars = QStringLiteral("11101000");
    EXPECT_THROW(SetTurnFlags(), std::out_of_range);
}
