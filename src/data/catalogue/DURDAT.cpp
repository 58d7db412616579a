#include "data/catalogue/DURDAT.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"

#include <array>

using namespace zapra::data;

namespace {

struct DurdatReader
{
    std::uint64_t generation = 0;
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byDiameter;
    TCatalogueOrder byCode;
    TCatalogueOrder byUpperBound;
    TCatalogueCursor cursor;
    int diameterColumn = 0;
    int codeColumn = 0;
    TRowCopier<TDUR_Row> columns;
};

DurdatReader &TheDurdatReader()
{
    static DurdatReader reader;
    const std::uint64_t generation = CatalogueGeneration();
    if (reader.generation == generation)
        return reader;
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
    r.byDiameter = TCatalogueOrder(t, r.diameterColumn);
    r.byCode = TCatalogueOrder(t, r.codeColumn);
    r.byUpperBound = TCatalogueOrder(t, t.Column(QStringLiteral("D_MAX_ABS")));
    r.generation = generation;
    reader = std::move(r);
    // The table starts ordered by the upper bound of the diameters.
    reader.cursor = TCatalogueCursor();
    reader.cursor.SetOrder(reader.byUpperBound);
    return reader;
}

void CopyDurdatRow(const DurdatReader &reader, int row)
{
    TDUR_Row b = T_DUR_Rec;
    reader.columns.CopyInto(row, b);
    b.D_R_DM = RoundViaFixedText(b.D_R_DM, 1);
    T_DUR_Rec = b;
}

double Diameter(const DurdatReader &reader)
{
    return reader.table->AsFloat(reader.cursor.Row(), reader.diameterColumn);
}

/// Position by key on the first call of a walk, else the next row; false
/// when no further row was there.
bool Step(TCatalogueCursor &cursor, bool &positioned, double key)
{
    if (!positioned) {
        positioned = true;
        return cursor.FindNearest(key);
    }
    cursor.Next();
    return !cursor.Eof();
}

void SearchDurdat()
{
    DurdatReader &reader = TheDurdatReader();
    reader.cursor.SetOrder(reader.byDiameter);
    T_DUR_Rec.Positioned = false;
    T_DUR_Rec.PastEnd = false;
    reader.cursor.FindNearest(T_DUR_Rec.D_R_DM);
    if (reader.cursor.IsEmpty() || Diameter(reader) < T_DUR_Rec.D_R_DM)
        T_DUR_Rec.NotFound = true;
}

void ReadNextDurdat()
{
    DurdatReader &reader = TheDurdatReader();
    reader.cursor.SetOrder(reader.byDiameter);
    // No test of the end: past the last row its diameter is compared again.
    T_DUR_Rec.PastEnd = !Step(reader.cursor, T_DUR_Rec.Positioned, T_DUR_Rec.D_R_DM);
    if (reader.cursor.IsEmpty() || Diameter(reader) < T_DUR_Rec.D_R_DM) {
        T_DUR_Rec.NotFound = true;
        return;
    }
    CopyDurdatRow(reader, reader.cursor.Row());
}

void SearchKz()
{
    DurdatReader &reader = TheDurdatReader();
    reader.cursor.SetOrder(reader.byCode);
    T_DUR_Rec.Positioned = false;
    T_DUR_Rec.PositionedKz = false;
    T_DUR_Rec.PastEnd = false;
    reader.cursor.FindNearest(T_DUR_Rec.D_R_DM_KZ);
    if (reader.cursor.IsEmpty()
        || reader.table->AsInteger(reader.cursor.Row(), reader.codeColumn) < T_DUR_Rec.D_R_DM_KZ)
        T_DUR_Rec.NotFound = true;
}

void ReadNextKz()
{
    DurdatReader &reader = TheDurdatReader();
    reader.cursor.SetOrder(reader.byCode);
    T_DUR_Rec.PastEnd = !Step(reader.cursor, T_DUR_Rec.PositionedKz, T_DUR_Rec.D_R_DM_KZ);
    if (!reader.cursor.IsEmpty())
        CopyDurdatRow(reader, reader.cursor.Row());
}

void SearchRange()
{
    DurdatReader &reader = TheDurdatReader();
    reader.cursor.SetOrder(reader.byUpperBound);
    // Above every upper bound the last row is returned (PastEnd tells).
    T_DUR_Rec.PastEnd = !reader.cursor.FindNearest(T_DUR_Rec.D_R_DM);
    if (!reader.cursor.IsEmpty())
        CopyDurdatRow(reader, reader.cursor.Row());
}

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

void DURDAT_Search()
{
    SetReadMode(u"S ");
    ReadStatus = DURDAT_Dispatch(ReadMode);
}

void DURDAT_ReadNext()
{
    SetReadMode(u"RN");
    ReadStatus = DURDAT_Dispatch(ReadMode);
}

void DURDAT_SearchKz()
{
    SetReadMode(u"S1");
    ReadStatus = DURDAT_Dispatch(ReadMode);
}

void DURDAT_ReadNextKz()
{
    SetReadMode(u"R1");
    ReadStatus = DURDAT_Dispatch(ReadMode);
}

void DURDAT_SearchRange()
{
    SetReadMode(u"RX");
    ReadStatus = DURDAT_Dispatch(ReadMode);
}
