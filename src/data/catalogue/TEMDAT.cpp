/*
 * Reads temperature and class rows of TEMDAT into the shared buffer T_TEM_Rec, either directly by
 * class or as a walk in temperature order. "S1" looks for a row at or above T_TEMP, "R1" then
 * delivers that row and the following ones, and "RD" finds the row of the given T_KLASSE. All
 * three share one cursor, and PositionedTemp tells "R1" whether to search or to step on. A new
 * walk begins with "S1", which clears that flag.
 */
#include "data/catalogue/TEMDAT.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"

#include <array>

using namespace zapra::data;

namespace {

struct TemdatReader
{
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder stored; ///< the table's own order, before a walk chose an index
    TCatalogueOrder byTemperature;
    int tempColumn = 0;
    int classColumn = 0;
};

TemdatReader BuildTemdatReader()
{
    TemdatReader r;
    r.table = CatalogueTable(QStringLiteral("TEMDAT"));
    const TCatalogueTable &t = *r.table;
    r.tempColumn = t.Column(QStringLiteral("T_TEMP"));
    r.classColumn = t.Column(QStringLiteral("T_KLASSE"));
    r.stored = TCatalogueOrder(t);
    r.byTemperature = TCatalogueOrder(t, r.tempColumn);
    return r;
}

/// The reader's layout, with T_TEM_Rec's cursor on it.
const TemdatReader &TheTemdatReader()
{
    return ReaderLayout(&BuildTemdatReader, T_TEM_Rec.Cursor, &TemdatReader::stored);
}

void CopyTemdatRow(const TemdatReader &reader, int row)
{
    TTEM_Row b = T_TEM_Rec;
    b.T_TEMP = reader.table->AsFloat(row, reader.tempColumn);
    b.T_KLASSE = reader.table->AsSmallInt(row, reader.classColumn);
    T_TEM_Rec = std::move(b);
}

void ReadDirectTemdat()
{
    const TemdatReader &reader = TheTemdatReader();
    const TCatalogueTable &t = *reader.table;
    const int wanted = T_TEM_Rec.T_KLASSE;
    // A failed search returns before the copy, so the buffer keeps the caller's class and the
    // earlier temperature.
    if (!T_TEM_Rec.Cursor.Cursor.Locate([&](int row) { return t.AsInteger(row, reader.classColumn) == wanted; })) {
        T_TEM_Rec.NotFound = true;
        return;
    }
    CopyTemdatRow(reader, T_TEM_Rec.Cursor.Cursor.Row());
}

// Positions without copying a row: T_TEMP has to stay the caller's value, because the first
// ReadNextTemp searches by it again.
void SearchTemp()
{
    const TemdatReader &reader = TheTemdatReader();
    T_TEM_Rec.Cursor.Cursor.SetOrder(reader.byTemperature);
    T_TEM_Rec.Positioned = false;
    T_TEM_Rec.PositionedTemp = false;
    T_TEM_Rec.PastEnd = false;
    T_TEM_Rec.Cursor.Cursor.FindNearest(T_TEM_Rec.T_TEMP);
    // The row must be tested because the search can end on one below the wanted value: with 550 as
    // the highest temperature, a wanted 560 is not found. An empty table is caught first, before a
    // row is read.
    if (T_TEM_Rec.Cursor.Cursor.IsEmpty()
        || RoundKey(reader.table->AsFloat(T_TEM_Rec.Cursor.Cursor.Row(), reader.tempColumn)) < T_TEM_Rec.T_TEMP)
        T_TEM_Rec.NotFound = true;
}

void ReadNextTemp()
{
    const TemdatReader &reader = TheTemdatReader();
    TCatalogueCursor &cursor = T_TEM_Rec.Cursor.Cursor;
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
    // With rows 100, 200 and 300, a fourth "R1" from 100 copies 300 again and sets PastEnd.
    // Callers must test PastEnd to stop, since this mode does not set NotFound.
    if (!cursor.IsEmpty())
        CopyTemdatRow(reader, cursor.Row());
}

// The number in each entry is the status answered when the mode finds nothing.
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

void TEMDAT_ReadDirect() { ReadInMode(u"RD", TEMDAT_Dispatch); }
void TEMDAT_SearchTemp() { ReadInMode(u"S1", TEMDAT_Dispatch); }
void TEMDAT_ReadNextTemp() { ReadInMode(u"R1", TEMDAT_Dispatch); }
