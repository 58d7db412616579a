/*
 * Reads texts and steel profiles out of a table held in memory. A search, a direct read or a
 * profile read first puts a view in force (a filter and an order) and then moves the one shared
 * cursor within it; reading on continues in the view that is in force. Search and the first read
 * after it both position by TXT_NUM, and TxtPositioned makes later reads step forward instead. A
 * row found is copied into the globals, a miss shows only in ReadStatus. Views are built on first
 * use and kept with the reader.
 */
#include "data/catalogue/TXTTAB.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"
#include "platform/db/DbError.h"

#include <map>
#include <optional>
#include <tuple>

using namespace zapra::data;

namespace {

/// The rows the table shows: its filter (a kind, and for profiles a
/// profile number) and whether they are ordered by TXT_NUM.
struct ViewKey
{
    QString kind;
    std::optional<int> profile;
    bool byNumber = false;

    // Orders the keys for the map of views. An absent profile sorts before every number, so "no
    // profile filter" and profile 0 stay two different views.
    bool operator<(const ViewKey &other) const
    {
        return std::tie(kind, profile, byNumber) < std::tie(other.kind, other.profile, other.byNumber);
    }
};

struct TxttabReader
{
    std::shared_ptr<const TCatalogueTable> table;
    /// The views asked for so far: the same for every reader of this
    /// catalogue, made on first use.
    mutable std::map<ViewKey, TCatalogueOrder> views;
    TCatalogueOrder allRows;
    int kindColumn = 0, nrColumn = 0, numColumn = 0, textColumn = 0, widthColumn = 0, thicknessColumn = 0;
};

// Resolves the column positions once, so a missing column throws here and not in the middle of a
// read.
TxttabReader BuildTxttabReader()
{
    TxttabReader r;
    r.table = CatalogueTable(QStringLiteral("TXTTAB"));
    const TCatalogueTable &t = *r.table;
    r.kindColumn = t.Column(QStringLiteral("TXT_KZ"));
    r.nrColumn = t.Column(QStringLiteral("TXT_NR"));
    r.numColumn = t.Column(QStringLiteral("TXT_NUM"));
    r.textColumn = t.Column(QStringLiteral("TXT_TEXT"));
    r.widthColumn = t.Column(QStringLiteral("TXT_PRF_B"));
    r.thicknessColumn = t.Column(QStringLiteral("TXT_PRF_T"));
    r.allRows = TCatalogueOrder(t);
    return r;
}

/// The reader's layout, with TxtRecord's cursor on it.
const TxttabReader &TheTxttabReader()
{
    return ReaderLayout(&BuildTxttabReader, TxtRecord.Cursor, &TxttabReader::allRows);
}

TCatalogueCursor &TxtCursor()
{
    return TxtRecord.Cursor.Cursor;
}

// Removes blanks at the end only, so "AB " and "AB" name the same kind while " AB" stays
// different.
QString RightTrimmedText(QString text)
{
    while (!text.isEmpty() && text.back() == QLatin1Char(' '))
        text.chop(1);
    return text;
}

/// Shows the rows of `key` from now on (the filter and order stay in force
/// for the following operations, as a table's do).
void ShowRows(const TxttabReader &reader, const ViewKey &key)
{
    auto it = reader.views.find(key);
    if (it == reader.views.end()) {
        const TCatalogueTable &t = *reader.table;
        const int kindColumn = reader.kindColumn;
        const int nrColumn = reader.nrColumn;
        // Kinds compare as the database compares texts: trailing blanks do not count.
        const auto include = [&t, kindColumn, nrColumn, key](int row) {
            return RightTrimmedText(t.AsString(row, kindColumn)) == key.kind
                   && (!key.profile || t.AsInteger(row, nrColumn) == *key.profile);
        };
        // Key column -1 leaves the rows in table order. A map does not move its elements, so the
        // pointer the cursor keeps to this order stays valid when more views are added.
        it = reader.views.emplace(key, TCatalogueOrder(t, key.byNumber ? reader.numColumn : -1, include)).first;
    }
    TxtRecord.Cursor.ByNumber = key.byNumber;
    TxtCursor().SetOrder(it->second);
}

double Number(const TxttabReader &reader)
{
    return reader.table->AsFloat(TxtCursor().Row(), reader.numColumn);
}

} // namespace

void TXTTAB_Search()
{
    const TxttabReader &reader = TheTxttabReader();
    TxtPositioned = false;
    ReadStatus = 0;
    ShowRows(reader, {RightTrimmedText(CharsText(TxtSearchKz)), std::nullopt, true});
    TxtCursor().FindNearest(TXT_NUM);
    // FindNearest stops on the last row when every number is too small, so the number must be
    // compared again. With 10, 20, 30 and TXT_NUM 25 the cursor stands on 30; with 35 it also
    // stands on 30, and the status becomes 5.
    if (TxtCursor().IsEmpty() || Number(reader) < TXT_NUM)
        ReadStatus = 5;
}

void TXTTAB_ReadNext()
{
    const TxttabReader &reader = TheTxttabReader();
    if (!TxtRecord.Cursor.ByNumber)
        throw zapra::db::DbError(QStringLiteral("TXTTAB: a text search must come before reading on"));
    bool more = true;
    if (!TxtPositioned) {
        // The first read positions again instead of stepping, otherwise the row the search found
        // would be skipped.
        more = TxtCursor().FindNearest(TXT_NUM);
        TxtPositioned = true;
    } else {
        TxtCursor().Next();
        more = !TxtCursor().Eof();
    }
    // Copying a row sets TXT_NUM to its number, so the next read compares with the row before it.
    // With 10, 20, 30 and a search for 15 the reads give 20, then 30, then status 6.
    if (more && !TxtCursor().IsEmpty() && Number(reader) >= TXT_NUM)
        TXTTAB_CopyRow();
    else
        ReadStatus = 6;
}

void TXTTAB_ReadDirect()
{
    const TxttabReader &reader = TheTxttabReader();
    // Keeps the order already in force, so a direct read does not take away the number order that
    // reading on requires.
    ShowRows(reader, {RightTrimmedText(CharsText(TxtSearchKz)), std::nullopt, TxtRecord.Cursor.ByNumber});
    const TCatalogueTable &t = *reader.table;
    const int wanted = TxtRecord.TXT_LGR_NR;
    if (TxtCursor().Locate([&](int row) { return t.AsInteger(row, reader.nrColumn) == wanted; }))
        TXTTAB_CopyRow();
    else
        ReadStatus = 2;
}

void TXTTAB_ReadProfile(int ProfileNr, int Height)
{
    const TxttabReader &reader = TheTxttabReader();
    ShowRows(reader, {QStringLiteral("PRF"), ProfileNr, true});
    if (!TxtCursor().FindKey(Height)) {
        ReadStatus = 7;
        return;
    }
    const TCatalogueTable &t = *reader.table;
    const int row = TxtCursor().Row();
    // Both values are read before either global is set, so a conversion or range error changes
    // neither.
    const std::int16_t width = t.AsSmallInt(row, reader.widthColumn);
    TXT_PRF_T = t.AsFloat(row, reader.thicknessColumn);
    TXT_PRF_B = width;
}

void TXTTAB_CopyRow()
{
    const TxttabReader &reader = TheTxttabReader();
    const int row = TxtCursor().Row();
    if (row < 0)
        return;
    const TCatalogueTable &t = *reader.table;
    // Everything is read before anything changes, so that a range error
    // leaves the globals as they were.
    const std::int16_t number = t.AsSmallInt(row, reader.nrColumn);
    const double num = t.AsFloat(row, reader.numColumn);
    const QString text = t.AsString(row, reader.textColumn);
    const std::int16_t width = t.AsSmallInt(row, reader.widthColumn);
    const double thickness = t.AsFloat(row, reader.thicknessColumn);
    TxtRecord.TXT_LGR_NR = number;
    TXT_NUM = num;
    TxtRecord.TXT_TEXT = text;
    TXT_PRF_B = width;
    TXT_PRF_T = thickness;
}

QVariant TXTTAB_FieldValue(const QString &column)
{
    const TxttabReader &reader = TheTxttabReader();
    // The column is looked up before the row is tested, so an unknown name throws even when the
    // cursor stands on no row.
    const int index = reader.table->Column(column);
    return TxtCursor().Row() < 0 ? QVariant() : reader.table->Value(TxtCursor().Row(), index);
}
