/*
 * Lets placement tests run on a fixed set of catalogue rows and compare the resulting records.
 * ChainFixture fills ChainRows and installs the ReadTest functions as row readers; these look a
 * key up with FindRow and copy the row into the global catalogue records. A test sets the name,
 * the slots and the items through the fixture's helpers, and ExpectRecords then checks Z3D_BTLE.
 * Because this state is global, SetUp saves what was there and TearDown puts it back.
 */
#pragma once

// Placement tests: catalogue rows the test puts in place of the catalogue's
// (keys as in the demo catalogue, values chosen so each rule shows), and the
// records expected, field by field.

#include "AutomationFixture.h"

#include "OLE_SERVER/SP3dfuell.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"

#include <map>
#include <string>
#include <vector>

namespace zapra::test {

using namespace zapra::ole;

enum class TRowKind { Standard, Clamp, Dynamic, Cold };

/// One catalogue row of the test: order number and the lengths the rules
/// read.
struct TChainRow
{
    // Part of the lookup: a key asked for under another kind counts as missing.
    TRowKind kind;
    const char *orderNo;
    // Cold rows carry it into CLD_D_MIN instead.
    int e = 0;     ///< STA_E, RSL_E, DYN_E
    int x = 0;     ///< STA_X (nuts: their height)
    int nuts = 0;  ///< STA_ADM
    int width = 0; ///< STA_BREITE, RSL_B
    // Read for standard rows only, into STA_BREITE_M.
    int widthM = 0;
};

// The static inside an inline function gives one map for the whole test program, which the
// readers, being free functions without a fixture, can reach. The keys are whole numbers that a
// double holds exactly, so finding them by equality works.
inline std::map<double, TChainRow> &ChainRows()
{
    static std::map<double, TChainRow> rows;
    return rows;
}

// Copies exactly N characters and does not stop at a terminator, so the text must have at least N
// of them.
template <std::size_t N>
inline void SetOrderNo(TFixedChars<N> &field, const char *text)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = static_cast<char16_t>(text[i]);
}

// The pointer leads into the map and is good only until ChainRows is assigned anew.
inline const TChainRow *FindRow(double key, TRowKind kind)
{
    const auto found = ChainRows().find(key);
    if (found == ChainRows().end() || found->second.kind != kind)
        return nullptr;
    return &found->second;
}

// Stands in for the catalogue: on success the global record of the asked kind holds the row, on a
// miss the answer is false and the record keeps its old content. Key 43120210 asked as Clamp sets
// RSL_E to 150 and RSL_B to 0; the same key asked as Standard is a miss.
inline bool ReadTestSlotRow(TCatalogueKind kind, double key)
{
    switch (kind) {
    case TCatalogueKind::Standard: {
        const TChainRow *row = FindRow(key, TRowKind::Standard);
        if (!row)
            return false;
        // Starting from a blank row keeps values of the previously read row out of the fields not
        // set below.
        T_STA_Rec = TSTA_Row{};
        T_STA_Rec.STA_NRN = key;
        SetOrderNo(T_STA_Rec.STA_L_NR, row->orderNo);
        SetOrderNo(T_STA_Rec.STA_L_NR_K, row->orderNo);
        T_STA_Rec.STA_E = static_cast<std::int16_t>(row->e);
        T_STA_Rec.STA_X = static_cast<std::int16_t>(row->x);
        T_STA_Rec.STA_ADM = static_cast<std::int16_t>(row->nuts);
        T_STA_Rec.STA_BREITE = static_cast<std::int16_t>(row->width);
        T_STA_Rec.STA_BREITE_M = static_cast<std::int16_t>(row->widthM);
        return true;
    }
    case TCatalogueKind::Clamp: {
        const TChainRow *row = FindRow(key, TRowKind::Clamp);
        if (!row)
            return false;
        T_RSL_Rec = TRSL_Row{};
        T_RSL_Rec.RSL_NRN = key;
        SetOrderNo(T_RSL_Rec.RSL_L_NR, row->orderNo);
        SetOrderNo(T_RSL_Rec.RSL_L_NR_K, row->orderNo);
        T_RSL_Rec.RSL_E = row->e;
        T_RSL_Rec.RSL_B = static_cast<std::int16_t>(row->width);
        return true;
    }
    case TCatalogueKind::Dynamic: {
        const TChainRow *row = FindRow(key, TRowKind::Dynamic);
        if (!row)
            return false;
        T_DYN_Rec = TDYN_Row{};
        T_DYN_Rec.DYN_NRN = key;
        SetOrderNo(T_DYN_Rec.DYN_L_NR, row->orderNo);
        SetOrderNo(T_DYN_Rec.DYN_L_NR_K, row->orderNo);
        T_DYN_Rec.DYN_E = static_cast<std::int16_t>(row->e);
        return true;
    }
    }
    return false;
}

inline bool ReadTestNutRow(const QString &partNo)
{
    // The part number is text here: "63012000" becomes the key 63012000 and finds the row with
    // STA_X 16. Text that is no number converts to 0, a key the fixture's table does not have.
    return ReadTestSlotRow(TCatalogueKind::Standard, partNo.toDouble());
}

inline bool ReadTestColdRow(double key)
{
    const TChainRow *row = FindRow(key, TRowKind::Cold);
    if (!row)
        return false;
    T_CLD_Rec = TCLD_Row{};
    SetOrderNo(T_CLD_Rec.CLD_L_NR, row->orderNo);
    T_CLD_Rec.CLD_D_MIN = static_cast<std::int16_t>(row->e);
    return true;
}

/// What one record is expected to hold.
struct TExpectedRecord
{
    const char *orderNo;
    double x, y, z;
    int e;
    int prev, next;
    // Left out of an expected record, this field must be -1 in the result, and the three below
    // must be 0.
    int next2 = -1;
    int turned = 0;
    int tilted = 0;
    int lowerEnd = 0;
};

inline void ExpectRecords(const std::vector<TExpectedRecord> &expected)
{
    // A wrong count ends this function before a record is indexed, but not the calling test, which
    // goes on after it.
    ASSERT_EQ(Z3D_BTLE.size(), qsizetype(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("record " + std::to_string(i));
        const T_BTLE_rec &r = Z3D_BTLE[qsizetype(i)];
        const TExpectedRecord &x = expected[i];
        EXPECT_EQ(r.Z3D_BTL, QLatin1String(x.orderNo));
        // The coordinates are compared without tolerance, so expected values must equal the
        // computed doubles exactly.
        EXPECT_EQ(r.Z3D_X, x.x);
        EXPECT_EQ(r.Z3D_Y, x.y);
        EXPECT_EQ(r.Z3D_Z, x.z);
        EXPECT_EQ(int(r.Z3D_E), x.e);
        EXPECT_EQ(int(r.Prev_Idx), x.prev);
        EXPECT_EQ(int(r.Next_Idx), x.next);
        EXPECT_EQ(int(r.Next_Idx2), x.next2);
        EXPECT_EQ(int(r.Z3D_DREH90), x.turned);
        EXPECT_EQ(int(r.Z3D_KIPP), x.tilted);
        EXPECT_EQ(int(r.Z3D_UANSCHL), x.lowerEnd);
    }
}

class ChainFixture : public AutomationTest
{
protected:
    void SetUp() override
    {
        // The base comes first, so registry and log writer are already the test's own when the
        // rest is prepared.
        AutomationTest::SetUp();
        fSavedK = KFields;
        fSavedName = T_ABHG_Rec;
        fSavedParts = PartList;
        fSavedItems = Uebergabe1;
        fSavedSta = T_STA_Rec;
        fSavedRsl = T_RSL_Rec;
        fSavedDyn = T_DYN_Rec;
        fSavedCld = T_CLD_Rec;
        // Blank fields and an empty part list keep an earlier test from influencing the placement;
        // the values below are the common start, which a test may change.
        KFields = TKFields{};
        ClearPartList();
        KFields.K_RDM = 168.3;
        KFields.K_RESTLAENGE_1 = 900;
        KFields.K_RESTLAENGE_2 = 250;
        KFields.K_HOEHE_GES = 1500;
        // The assignment replaces the whole map, so rows that an earlier test added or changed are
        // gone. The numbers follow the order of TChainRow: {Standard, "660126", 1000, 20, 2} is e
        // 1000, x 20 and 2 nuts, with both widths 0.
        ChainRows() = {
            // Single chains: rods, coupling, clamps, hangers, supports.
            {66020400, {TRowKind::Standard, "660204", 2000, 20, 0}},
            {64010000, {TRowKind::Standard, "640100", 60}},
            {43120210, {TRowKind::Clamp, "431202", 150}},
            {49150211, {TRowKind::Clamp, "491512", 184, 0, 0, 120}},
            {77020100, {TRowKind::Standard, "770201", 50, 0, 0, 300}},
            {11010115, {TRowKind::Standard, "110101", 310}},
            {16101000, {TRowKind::Standard, "161010", 400}},
            {29014118, {TRowKind::Standard, "290141", 340}},
            {29101000, {TRowKind::Standard, "291010", 0}},
            {71012060, {TRowKind::Standard, "710120", 100, 30, 0, 0, 80}},
            {11012010, {TRowKind::Standard, "110120", 200}},
            {76012000, {TRowKind::Standard, "760120", 40}},
            {66012600, {TRowKind::Standard, "660126", 1000, 20, 2}},
            {63012000, {TRowKind::Standard, "630120", 0, 16}},
            {63020000, {TRowKind::Standard, "630200", 0, 16}},
            // Cold parts a single chain hands over to.
            {57002190, {TRowKind::Cold, "570219", 0}},
            {58015000, {TRowKind::Cold, "580150", 0}},
            // Dynamic supports.
            {34015000, {TRowKind::Dynamic, "340150", 60}},
            {35101000, {TRowKind::Dynamic, "351010", 100}},
            {36150220, {TRowKind::Dynamic, "361522", 200}},
            {39030002, {TRowKind::Dynamic, "390302", 0}},
            {30003201, {TRowKind::Dynamic, "300321", 100}},
            {30003202, {TRowKind::Dynamic, "300322", 100}},
            {16201000, {TRowKind::Standard, "162010", 500}},
            {20213213, {TRowKind::Standard, "202132", 300}},
            {20913213, {TRowKind::Standard, "209132", 120}},
        };
        SetSlotRowReader(&ReadTestSlotRow);
        SetStandardRowReader(&ReadTestNutRow);
        SetColdRowReader(&ReadTestColdRow);
        Name("SXHAESAH");
    }
    void TearDown() override
    {
        SetSlotRowReader(nullptr);
        SetStandardRowReader(nullptr);
        SetColdRowReader(nullptr);
        // The placement results are emptied, not restored, unlike the globals saved in SetUp.
        Z3D_BTLE.clear();
        Z3D_HX.clear();
        Positioned().Support.reset();
        KFields = fSavedK;
        T_ABHG_Rec = fSavedName;
        PartList = fSavedParts;
        Uebergabe1 = fSavedItems;
        T_STA_Rec = fSavedSta;
        T_RSL_Rec = fSavedRsl;
        T_DYN_Rec = fSavedDyn;
        T_CLD_Rec = fSavedCld;
        // The base goes last, in the reverse order of SetUp.
        AutomationTest::TearDown();
    }
    static void Name(const char *letters)
    {
        // Reads eight characters whatever the text's length, so the name must have at least eight.
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = static_cast<char16_t>(letters[i]);
    }
    /// The slots from 1, each with its count; the slot after them empty.
    static void Slots(std::initializer_list<std::pair<double, int>> list)
    {
        // Clearing first removes a longer list set before. With {{66020400, 1}, {43120210, 2}}
        // slot 1 holds 66020400 once, slot 2 holds 43120210 twice, and slot 3 stays 0. A list
        // shorter than 30 entries keeps that empty slot at its end.
        for (int slot = 1; slot <= 30; ++slot) {
            KFields.K_BTL_8[slot] = 0;
            KFields.K_ANZ[slot] = 0;
        }
        int slot = 1;
        for (const auto &[key, count] : list) {
            KFields.K_BTL_8[slot] = key;
            KFields.K_ANZ[slot] = static_cast<std::int16_t>(count);
            ++slot;
        }
    }
    static void Item(int item, const char16_t *number)
    {
        // Items count from 1 for the caller and from 0 in the array. The text is zeroed before at
        // most four characters go in: "80" leaves zeros behind it, "12345" is cut to "1234".
        TUebergabe1Item &entry = Uebergabe1.Items[item - 1];
        std::fill(std::begin(entry.LengthText), std::end(entry.LengthText), u'\0');
        for (int i = 0; number[i] && i < 4; ++i)
            entry.LengthText[i] = number[i];
    }

    // Full copies of the globals, taken in SetUp before anything is overwritten.
    TKFields fSavedK;
    TABHG_Row fSavedName;
    TPartList fSavedParts;
    TUebergabe1 fSavedItems;
    TSTA_Row fSavedSta;
    TRSL_Row fSavedRsl;
    TDYN_Row fSavedDyn;
    TCLD_Row fSavedCld;
};


} // namespace zapra::test
