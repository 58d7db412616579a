#include "data/catalogue/TEMDAT.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"

#include <array>

using namespace zapra::data;

namespace {

struct TemdatReader
{
    std::uint64_t generation = 0;
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder stored; ///< the table's own order, before a walk chose an index
    TCatalogueOrder byTemperature;
    TCatalogueCursor cursor;
    int tempColumn = 0;
    int classColumn = 0;
};

TemdatReader &TheTemdatReader()
{
    static TemdatReader reader;
    const std::uint64_t generation = CatalogueGeneration();
    if (reader.generation == generation)
        return reader;
    TemdatReader r;
    r.table = CatalogueTable(QStringLiteral("TEMDAT"));
    const TCatalogueTable &t = *r.table;
    r.tempColumn = t.Column(QStringLiteral("T_TEMP"));
    r.classColumn = t.Column(QStringLiteral("T_KLASSE"));
    r.stored = TCatalogueOrder(t);
    r.byTemperature = TCatalogueOrder(t, r.tempColumn);
    r.generation = generation;
    reader = std::move(r);
    reader.cursor = TCatalogueCursor();
    reader.cursor.SetOrder(reader.stored);
    return reader;
}

void CopyTemdatRow(const TemdatReader &reader, int row)
{
    TTEM_Row b = T_TEM_Rec;
    b.T_TEMP = reader.table->AsFloat(row, reader.tempColumn);
    b.T_KLASSE = reader.table->AsSmallInt(row, reader.classColumn);
    T_TEM_Rec = b;
}

void ReadDirectTemdat()
{
    TemdatReader &reader = TheTemdatReader();
    const TCatalogueTable &t = *reader.table;
    const int wanted = T_TEM_Rec.T_KLASSE;
    if (!reader.cursor.Locate([&](int row) { return t.AsInteger(row, reader.classColumn) == wanted; })) {
        T_TEM_Rec.NotFound = true;
        return;
    }
    CopyTemdatRow(reader, reader.cursor.Row());
}

void SearchTemp()
{
    TemdatReader &reader = TheTemdatReader();
    reader.cursor.SetOrder(reader.byTemperature);
    T_TEM_Rec.Positioned = false;
    T_TEM_Rec.PositionedTemp = false;
    T_TEM_Rec.PastEnd = false;
    reader.cursor.FindNearest(T_TEM_Rec.T_TEMP);
    if (reader.cursor.IsEmpty()
        || RoundKey(reader.table->AsFloat(reader.cursor.Row(), reader.tempColumn)) < T_TEM_Rec.T_TEMP)
        T_TEM_Rec.NotFound = true;
}

void ReadNextTemp()
{
    TemdatReader &reader = TheTemdatReader();
    TCatalogueCursor &cursor = reader.cursor;
    cursor.SetOrder(reader.byTemperature);
    bool more = true;
    if (!T_TEM_Rec.PositionedTemp) {
        more = cursor.FindNearest(T_TEM_Rec.T_TEMP);
        T_TEM_Rec.PositionedTemp = true;
    } else {
        cursor.Next();
        more = !cursor.Eof();
    }
    // No test of the row: past the last class that class is read again.
    T_TEM_Rec.PastEnd = !more;
    if (!cursor.IsEmpty())
        CopyTemdatRow(reader, cursor.Row());
}

constexpr std::array<TReaderMode, 3> TemdatModes = {{
    {{u'R', u'D'}, &ReadDirectTemdat, 1},
    {{u'S', u'1'}, &SearchTemp, 2},
    {{u'R', u'1'}, &ReadNextTemp, 0},
}};

} // namespace

std::int16_t TEMDAT_Dispatch(TConstCharsRef mode)
{
    return DispatchReadMode(mode, TemdatModes, T_TEM_Rec.NotFound);
}

void TEMDAT_ReadDirect()
{
    SetReadMode(u"RD");
    ReadStatus = TEMDAT_Dispatch(ReadMode);
}

void TEMDAT_SearchTemp()
{
    SetReadMode(u"S1");
    ReadStatus = TEMDAT_Dispatch(ReadMode);
}

void TEMDAT_ReadNextTemp()
{
    SetReadMode(u"R1");
    ReadStatus = TEMDAT_Dispatch(ReadMode);
}
