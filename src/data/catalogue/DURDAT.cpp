/*
 * Walks the pipe-diameter table in three orders and copies the rows into the global buffer
 * T_DUR_Rec, which also supplies the search keys and keeps the cursor and walk flags between
 * calls. A two-character mode selects the handler through DurdatModes. The search modes "S " and
 * "S1" only position and test; "RN", "R1" and "RX" fill the buffer. Start a walk with its search,
 * then repeat its read until PastEnd or NotFound is set.
 */
#include "data/catalogue/DURDAT.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"

#include <array>

using namespace zapra::data;

namespace {

struct DurdatReader
{
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byDiameter;
    TCatalogueOrder byCode;
    TCatalogueOrder byUpperBound;
    int diameterColumn = 0;
    int codeColumn = 0;
    TRowCopier<TDUR_Row> columns;
};

DurdatReader BuildDurdatReader()
{
    DurdatReader r;
    r.table = CatalogueTable(QStringLiteral("DURDAT"));
    const TCatalogueTable &t = *r.table;
    r.diameterColumn = t.Column(QStringLiteral("D_R_DM"));
    r.codeColumn = t.Column(QStringLiteral("D_R_DM_KZ"));
    r.columns = TRowCopier<TDUR_Row>(t);
    r.columns.Add("D_R_DM", &TDUR_Row::D_R_DM)
        .Add("D_R_DI", &TDUR_Row::D_R_DI)
        .Add("D_MIN_ABS", &TDUR_Row::D_MIN_ABS)
        .Add("D_MAX_ABS", &TDUR_Row::D_MAX_ABS)
        .Add("D_EMAX_MM", &TDUR_Row::D_EMAX_MM)
        .Add("D_EMIN_MM", &TDUR_Row::D_EMIN_MM)
        .Add("D_R_DM_KZ", &TDUR_Row::D_R_DM_KZ)
        .Add("D_NENNWTE", &TDUR_Row::D_NENNWTE)
        .Add("D_NENN_INCH", &TDUR_Row::D_NENN_INCH)
        .Add("D_LG_KZ", &TDUR_Row::D_LG_KZ);
    // One order for each key: diameter for "S " and "RN", code for "S1" and "R1", upper bound for
    // "RX".
    r.byDiameter = TCatalogueOrder(t, r.diameterColumn);
    r.byCode = TCatalogueOrder(t, r.codeColumn);
    r.byUpperBound = TCatalogueOrder(t, t.Column(QStringLiteral("D_MAX_ABS")));
    return r;
}

/// The reader's layout, with T_DUR_Rec's cursor on it (a new cursor stands
/// in the order by the upper bound of the diameters).
const DurdatReader &TheDurdatReader()
{
    return ReaderLayout(&BuildDurdatReader, T_DUR_Rec.Cursor, &DurdatReader::byUpperBound);
}

TCatalogueCursor &DurdatCursor()
{
    return T_DUR_Rec.Cursor.Cursor;
}

void CopyDurdatRow(const DurdatReader &reader, int row)
{
    // Works on a copy of the whole buffer, so the flags and the cursor, which are no table
    // columns, survive the assignment at the end, and an exception before it leaves the buffer
    // unchanged.
    TDUR_Row b = T_DUR_Rec;
    reader.columns.CopyInto(row, b);
    b.D_R_DM = RoundViaFixedText(b.D_R_DM, 1);
    T_DUR_Rec = std::move(b);
}

double Diameter(const DurdatReader &reader)
{
    return reader.table->AsFloat(DurdatCursor().Row(), reader.diameterColumn);
}

/// Position by key on the first call of a walk, else the next row; false
/// when no further row was there.
bool Step(TCatalogueCursor &cursor, bool &positioned, double key)
{
    // A search clears the flag, so the first read after it positions by key again and delivers the
    // first fitting row, not the second. Later calls ignore the key and move on by one row.
    if (!positioned) {
        positioned = true;
        return cursor.FindNearest(key);
    }
    cursor.Next();
    return !cursor.Eof();
}

void SearchDurdat()
{
    const DurdatReader &reader = TheDurdatReader();
    DurdatCursor().SetOrder(reader.byDiameter);
    T_DUR_Rec.Positioned = false;
    T_DUR_Rec.PastEnd = false;
    DurdatCursor().FindNearest(T_DUR_Rec.D_R_DM);
    // The test for an empty table must come first, since Diameter reads the cursor's row. The
    // buffer's fields are not filled here; only the read does that.
    if (DurdatCursor().IsEmpty() || Diameter(reader) < T_DUR_Rec.D_R_DM)
        T_DUR_Rec.NotFound = true;
}

void ReadNextDurdat()
{
    const DurdatReader &reader = TheDurdatReader();
    DurdatCursor().SetOrder(reader.byDiameter);
    // No test of the end: past the last row its diameter is compared again.
    T_DUR_Rec.PastEnd = !Step(DurdatCursor(), T_DUR_Rec.Positioned, T_DUR_Rec.D_R_DM);
    // The buffer holds the rounded diameter of the previous row. If the last row reads 114.26, the
    // buffer has 114.3 and the repeated comparison reports not found. If it reads 219.1 exactly,
    // the same row is copied again and only PastEnd marks the end.
    if (DurdatCursor().IsEmpty() || Diameter(reader) < T_DUR_Rec.D_R_DM) {
        T_DUR_Rec.NotFound = true;
        return;
    }
    CopyDurdatRow(reader, DurdatCursor().Row());
}

void SearchKz()
{
    const DurdatReader &reader = TheDurdatReader();
    DurdatCursor().SetOrder(reader.byCode);
    // Clears both walk flags, so a following "R1" or "RN" starts from its own key.
    T_DUR_Rec.Positioned = false;
    T_DUR_Rec.PositionedKz = false;
    T_DUR_Rec.PastEnd = false;
    DurdatCursor().FindNearest(T_DUR_Rec.D_R_DM_KZ);
    if (DurdatCursor().IsEmpty()
        || reader.table->AsInteger(DurdatCursor().Row(), reader.codeColumn) < T_DUR_Rec.D_R_DM_KZ)
        T_DUR_Rec.NotFound = true;
}

void ReadNextKz()
{
    const DurdatReader &reader = TheDurdatReader();
    DurdatCursor().SetOrder(reader.byCode);
    // Past the last row that row is copied again without NotFound being set, so a loop must stop
    // on PastEnd.
    T_DUR_Rec.PastEnd = !Step(DurdatCursor(), T_DUR_Rec.PositionedKz, T_DUR_Rec.D_R_DM_KZ);
    if (!DurdatCursor().IsEmpty())
        CopyDurdatRow(reader, DurdatCursor().Row());
}

void SearchRange()
{
    const DurdatReader &reader = TheDurdatReader();
    // With upper bounds 50, 60 and 75, diameter 58 gives the row of 60, and 80 gives the row of 75
    // with PastEnd set. D_MIN_ABS is not tested. The copy overwrites D_R_DM, so set the key again
    // before each search.
    DurdatCursor().SetOrder(reader.byUpperBound);
    // Above every upper bound the last row is returned (PastEnd tells).
    T_DUR_Rec.PastEnd = !DurdatCursor().FindNearest(T_DUR_Rec.D_R_DM);
    if (!DurdatCursor().IsEmpty())
        CopyDurdatRow(reader, DurdatCursor().Row());
}

// The number is the status for a handler that reports NotFound; "R1" and "RX" never set it and
// carry 0.
constexpr std::array<TReaderMode, 5> DurdatModes = {{
    {{u'S', u' '}, &SearchDurdat, 6},
    {{u'R', u'N'}, &ReadNextDurdat, 3},
    {{u'S', u'1'}, &SearchKz, 2},
    {{u'R', u'1'}, &ReadNextKz, 0},
    {{u'R', u'X'}, &SearchRange, 0},
}};

} // namespace

std::int16_t DURDAT_Dispatch(TConstCharsRef mode)
{
    return DispatchReadMode(mode, DurdatModes, T_DUR_Rec.NotFound);
}

// The blank in "S " is part of the mode and has to match the table entry. No status is returned
// here, so callers look at NotFound and PastEnd in T_DUR_Rec.
void DURDAT_Search() { ReadInMode(u"S ", DURDAT_Dispatch); }
void DURDAT_ReadNext() { ReadInMode(u"RN", DURDAT_Dispatch); }
void DURDAT_SearchKz() { ReadInMode(u"S1", DURDAT_Dispatch); }
void DURDAT_ReadNextKz() { ReadInMode(u"R1", DURDAT_Dispatch); }
void DURDAT_SearchRange() { ReadInMode(u"RX", DURDAT_Dispatch); }
