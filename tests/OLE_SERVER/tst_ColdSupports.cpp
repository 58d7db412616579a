// Cold supports of the positioned part list: one record per cold part, the
// lengths by group, on cold-part rows the test puts in place of the
// catalogue's.
#include "AutomationFixture.h"

#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/PGCOOL.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"

#include <map>

using namespace zapra;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

struct TColdTestRow
{
    const char16_t *orderNo;
    double a = 0;
    double n = 0;
    std::int16_t dMin = 0;
};

std::map<double, TColdTestRow> &ColdTestRows()
{
    static std::map<double, TColdTestRow> rows;
    return rows;
}

bool ReadColdTestRow(double key)
{
    const auto found = ColdTestRows().find(key);
    if (found == ColdTestRows().end())
        return false;
    T_CLD_Rec = TCLD_Row{};
    for (int i = 0; i < 6; ++i)
        T_CLD_Rec.CLD_L_NR[static_cast<std::size_t>(i)] = found->second.orderNo[i];
    T_CLD_Rec.CLD_A = found->second.a;
    T_CLD_Rec.CLD_N = found->second.n;
    T_CLD_Rec.CLD_D_MIN = found->second.dMin;
    return true;
}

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
    EXPECT_EQ(SlotIdx, 6) << "the walk stops at the first empty slot";
}

TEST_F(ColdSupports, TheClampRestTakesItsLengthFromTheDrawingItemAndRefusesWhatCannotBe)
{
    // Group 58: minus the number text of the drawing item of its record.
    const auto setItem = [](int item, const char16_t *text) {
        TUebergabe1Item &entry = Uebergabe1.Items[item - 1];
        std::fill(std::begin(entry.LengthText), std::end(entry.LengthText), u'\0');
        for (int i = 0; text[i] && i < 4; ++i)
            entry.LengthText[i] = text[i];
    };
    setItem(1, u" 250");
    Slots({53001000, 58001000});
    ColdStart();
    ASSERT_EQ(Z3D_BTLE.size(), 2);
    EXPECT_EQ(Z3D_BTLE[1].Z3D_E, -250);

    setItem(1, u"25x");
    EXPECT_THROW(ColdStart(), std::invalid_argument);
    Slots({58001000, 0});
    EXPECT_THROW(ColdStart(), std::out_of_range) << "a group-58 part in the first record has no drawing item";

    // A chord wider than the pipe: no real arcsine.
    KFields.K_RDM = 99;
    Slots({57002190, 0});
    try {
        ColdStart();
        ADD_FAILURE() << "2 x CLD_A > K_RDM";
    } catch (const std::domain_error &e) {
        EXPECT_STREQ(e.what(), "Invalid floating point operation");
    }
}
