#pragma once

// The catalogue in memory. The catalogue database is read-only, so each
// table a reader needs is read once per run into memory and served from
// there: orders by a key column with binary search, and a cursor that moves
// the way a table cursor does (switching the order keeps the row, Next on
// the last row stays there and reports the end).

#include "common/CblTools.h"
#include "common/FixedField.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::data {

/// The rows of one catalogue table in the order the database delivers them,
/// kept column by column in the type each column has, so that reading a
/// value converts nothing it need not.
class TCatalogueTable
{
public:
    /// `rows` as the database delivered them (one value per column).
    TCatalogueTable(QString name, QStringList columns, const std::vector<QVariantList> &rows);

    /// Every row of the table. Throws DbError.
    static std::shared_ptr<const TCatalogueTable> Load(db::Connection &connection, const QString &tableName);

    const QString &Name() const { return m_name; }
    int RowCount() const { return m_rowCount; }
    /// Index of a column (case-insensitive); DbError naming table and
    /// column when the table has none of that name.
    int Column(const QString &name) const;
    bool HasColumn(const QString &name) const;
    bool IsNull(int row, int column) const { return m_columns[Index(column)].null[Index(row)] != 0; }
    /// The value as the database delivered it.
    QVariant Value(int row, int column) const;

    // The read forms of the catalogue columns; a null value reads as 0, the
    // empty text or False.
    double AsFloat(int row, int column) const;
    /// std::out_of_range outside 32 bits; a float value is rounded.
    std::int32_t AsInteger(int row, int column) const;
    /// std::out_of_range outside -32768..32767.
    std::int16_t AsSmallInt(int row, int column) const;
    QString AsString(int row, int column) const;
    bool AsBoolean(int row, int column) const;

private:
    struct ColumnData
    {
        enum class Kind { Integral, Floating, Text, Other };
        QString name;
        Kind kind = Kind::Other;
        std::vector<unsigned char> null;
        std::vector<qint64> integers; ///< Integral
        std::vector<double> floats;   ///< Floating
        std::vector<QString> texts;   ///< Text
        std::vector<QVariant> others; ///< Other (blobs, dates)
    };

    static std::size_t Index(int i) { return static_cast<std::size_t>(i); }
    [[noreturn]] void ConversionError(int row, int column, const char *form) const;
    [[noreturn]] void RangeError(const QString &value, int column, const char *range) const;

    QString m_name;
    int m_rowCount = 0;
    std::vector<ColumnData> m_columns;
};

/// Some or all rows of a table ordered by one numeric column, ascending
/// (null first, equal keys in table order), or in table order when the
/// column is -1.
class TCatalogueOrder
{
public:
    TCatalogueOrder() = default;
    /// All rows in table order (the key of a row is its place in the table).
    explicit TCatalogueOrder(const TCatalogueTable &table);
    TCatalogueOrder(const TCatalogueTable &table, int keyColumn, const std::function<bool(int row)> &include = {});

    int Size() const { return static_cast<int>(m_rows.size()); }
    int RowAt(int position) const { return m_rows[static_cast<std::size_t>(position)]; }
    double KeyAt(int position) const { return m_keys[static_cast<std::size_t>(position)]; }
    /// Position of the row in this order, -1 when the order leaves it out.
    int PositionOf(int row) const;
    /// Position of the first row whose key is at least `key`; Size() when
    /// there is none.
    int LowerBound(double key) const;

private:
    std::vector<int> m_rows;
    std::vector<double> m_keys;
    std::vector<int> m_positions; ///< by row: position, or -1
};

/// Copies columns of a row into the fields of a row buffer: the columns are
/// looked up once (DbError for a missing one), the copy reads each in the
/// form of its field (16-bit fields range-checked, fixed-width texts
/// blank-padded and cut).
template <typename Row>
class TRowCopier
{
public:
    TRowCopier() = default;
    explicit TRowCopier(const TCatalogueTable &table) : m_table(&table) {}

    TRowCopier &Add(const char *column, std::int16_t Row::*field) { return Put(m_smallInts, column, field); }
    TRowCopier &Add(const char *column, std::int32_t Row::*field) { return Put(m_integers, column, field); }
    TRowCopier &Add(const char *column, double Row::*field) { return Put(m_floats, column, field); }
    TRowCopier &Add(const char *column, bool Row::*field) { return Put(m_booleans, column, field); }
    TRowCopier &Add(const char *column, QString Row::*field) { return Put(m_texts, column, field); }
    template <std::size_t N>
    TRowCopier &Add(const char *column, TFixedChars<N> Row::*field)
    {
        m_fixed.push_back({m_table->Column(QString::fromLatin1(column)), [field](Row &r) { return TCharsRef(r.*field); }});
        return *this;
    }

    void CopyInto(int row, Row &buffer) const
    {
        const TCatalogueTable &t = *m_table;
        for (const auto &[column, field] : m_smallInts)
            buffer.*field = t.AsSmallInt(row, column);
        for (const auto &[column, field] : m_integers)
            buffer.*field = t.AsInteger(row, column);
        for (const auto &[column, field] : m_floats)
            buffer.*field = t.AsFloat(row, column);
        for (const auto &[column, field] : m_booleans)
            buffer.*field = t.AsBoolean(row, column);
        for (const auto &[column, field] : m_texts)
            buffer.*field = t.AsString(row, column);
        for (const auto &[column, chars] : m_fixed)
            MoveStr2Chars(chars(buffer), t.AsString(row, column));
    }

private:
    template <typename Field>
    TRowCopier &Put(std::vector<std::pair<int, Field Row::*>> &list, const char *column, Field Row::*field)
    {
        list.push_back({m_table->Column(QString::fromLatin1(column)), field});
        return *this;
    }

    const TCatalogueTable *m_table = nullptr;
    std::vector<std::pair<int, std::int16_t Row::*>> m_smallInts;
    std::vector<std::pair<int, std::int32_t Row::*>> m_integers;
    std::vector<std::pair<int, double Row::*>> m_floats;
    std::vector<std::pair<int, bool Row::*>> m_booleans;
    std::vector<std::pair<int, QString Row::*>> m_texts;
    std::vector<std::pair<int, std::function<TCharsRef(Row &)>>> m_fixed;
};

/// A fixed-width field as text, all its characters.
QString CharsText(TConstCharsRef chars);

/// The position of a reader on its table.
class TCatalogueCursor
{
public:
    /// Moves in `order` from now on. The cursor stays on its row when the
    /// order holds it, else it goes to the order's first row.
    void SetOrder(const TCatalogueOrder &order);
    const TCatalogueOrder *Order() const { return m_order; }

    bool IsEmpty() const { return !m_order || m_order->Size() == 0; }
    /// The row the cursor stands on, -1 when the order is empty.
    int Row() const { return m_row; }
    /// The last Next found no further row.
    bool Eof() const { return m_eof; }

    void First();
    /// Goes to the first row whose key is at least `key` and answers true;
    /// without one it goes to the last row (whose key is smaller) and
    /// answers false.
    bool FindNearest(double key);
    /// Goes to the first row, in order, for which `match` holds; without
    /// one the cursor stays and the answer is false.
    bool Locate(const std::function<bool(int row)> &match);
    /// Goes to the row whose key equals `key`; otherwise stays, false.
    bool FindKey(double key);
    /// The following row; on the last row the cursor stays and Eof is set.
    void Next();
    /// The row before; on the first row the cursor stays.
    void Prior();

private:
    int Position() const;

    const TCatalogueOrder *m_order = nullptr;
    int m_row = -1;
    bool m_eof = false;
};

/// The catalogue table of that name, read on first use from the catalogue
/// data module's database and kept for the run. DbError when the catalogue
/// is not open, the table failed to open at start-up, or it cannot be read.
std::shared_ptr<const TCatalogueTable> CatalogueTable(const QString &tableName);

/// Changes whenever the tables are dropped: by ReleaseCatalogueTables or
/// because another catalogue module was created. Readers keep their
/// positions per generation and start afresh in a new one.
std::uint64_t CatalogueGeneration();

/// Drops the tables in memory and the readers' positions and filters, as
/// at the start of a run. For whoever frees or replaces the catalogue
/// module (tests on several catalogues).
void ReleaseCatalogueTables();

/// Where a reader stands for the row buffer it fills: its cursor and the
/// layout (see ReaderLayout) whose orders the cursor walks. It is kept in the
/// row buffer, so that it travels with the buffer (and with a calculation
/// context); a position on an older layout (the catalogue was read again)
/// starts afresh.
struct TReaderCursor
{
    std::shared_ptr<const void> Layout;
    /// The catalogue generation Layout was current in.
    std::uint64_t Generation = 0;
    TCatalogueCursor Cursor;
    /// PGRSRL: the rows without the extended load range are in force.
    bool StandardRowsOnly = false;
    /// TXTTAB: the rows in force are ordered by TXT_NUM.
    bool ByNumber = false;
};

/// The key of a reader's layout type: the address of a variable of its own
/// (a pointer compare per lookup, where the type's name would be compared
/// character by character on every read).
template <typename Layout>
inline constexpr char ReaderLayoutKey = 0;

/// The slot of a reader's layout among the tables of the run (`layout`:
/// `&ReaderLayoutKey<Layout>`); empty until the reader built one for this
/// catalogue.
std::shared_ptr<const void> &ReaderLayoutSlot(const void *layout);

/// What a reader works out from its tables once per catalogue (columns,
/// orders, row copiers): made by `build` on first use and shared by every
/// row buffer until the tables are dropped.
template <typename Layout>
const Layout &ReaderLayout(Layout (*build)())
{
    if (const std::shared_ptr<const void> &slot = ReaderLayoutSlot(&ReaderLayoutKey<Layout>))
        return *static_cast<const Layout *>(slot.get());
    auto layout = std::make_shared<const Layout>(build());
    ReaderLayoutSlot(&ReaderLayoutKey<Layout>) = layout;
    return *layout;
}

/// ReaderLayout, with `position` put on the layout's order `start` when it
/// stood on another layout or on none.
template <typename Layout>
const Layout &ReaderLayout(Layout (*build)(), TReaderCursor &position, const TCatalogueOrder Layout::*start)
{
    // Most reads find the buffer on the current layout already.
    const std::uint64_t generation = CatalogueGeneration();
    if (position.Layout && position.Generation == generation)
        return *static_cast<const Layout *>(position.Layout.get());
    const Layout &layout = ReaderLayout(build);
    if (position.Layout.get() != &layout) {
        position = TReaderCursor();
        position.Layout = ReaderLayoutSlot(&ReaderLayoutKey<Layout>);
        position.Cursor.SetOrder(layout.*start);
    }
    position.Generation = generation;
    return layout;
}

/// Runs the routine of one reader mode.
struct TReaderMode
{
    char16_t Code[2];
    void (*Routine)();
    std::int16_t NotFoundStatus; ///< 0: the mode never reports not found
};

/// The common dispatcher of the readers: for a known mode it clears
/// `notFound`, runs the mode's routine and answers 0, or the mode's status
/// when the routine set `notFound`; an unknown mode runs nothing and
/// answers 99.
std::int16_t DispatchReadMode(TConstCharsRef mode, std::span<const TReaderMode> modes, bool &notFound);

/// Stores the two characters of a mode in ReadMode.
void SetReadMode(const char16_t (&code)[3]);

/// A reader's named operation: stores the mode in ReadMode and sets
/// ReadStatus to what the reader's dispatcher answers for it.
void ReadInMode(const char16_t (&code)[3], std::int16_t (*dispatch)(TConstCharsRef mode));

/// "S " of the keyed readers: goes to the first row whose key is at least
/// `key` (without one, to the last row); true when that row's key, rounded
/// to an integer, is not below `key`.
bool SearchKey(const TCatalogueTable &table, TCatalogueCursor &cursor, int keyColumn, double key);

/// "RN" of the keyed readers: when not `positioned`, goes to the first row
/// at or above `key` and becomes positioned; otherwise moves on by one row.
/// `pastEnd` tells whether no further row was there (the cursor then stays
/// on the last row). Answers the row to copy, or -1 when the row's key
/// (rounded) is below `key`, or when the cursor ran past the end and
/// `endIsNotFound`.
int ReadNextKey(const TCatalogueTable &table, TCatalogueCursor &cursor, int keyColumn, double key, bool &positioned,
                bool &pastEnd, bool endIsNotFound);

/// The keyed modes of a reader over its row buffer `Buffer`, whose key field
/// is `Key` and which holds the flags Positioned, NotFound, PastEnd and its
/// Cursor: "S " Search, "RN" ReadNext, "RD" ReadDirect and "RR" ReadPrior.
/// `TheLayout` gives the reader's layout (with `table` and `keyColumn`) and
/// puts the buffer's cursor on it; `Copy` copies a found row into the buffer.
/// With `EndIsNotFound` "RN" past the last row finds nothing; without, it
/// reads the last row again with status 0 and PastEnd set.
template <typename Row, Row &Buffer, double Row::*Key, typename Layout, const Layout &(*TheLayout)(),
          void (*Copy)(const Layout &, int), bool EndIsNotFound>
struct TKeyedReadModes
{
    static void Search()
    {
        const Layout &layout = TheLayout();
        Buffer.Positioned = false;
        Buffer.PastEnd = false;
        if (!SearchKey(*layout.table, Buffer.Cursor.Cursor, layout.keyColumn, Buffer.*Key))
            Buffer.NotFound = true;
    }

    static void ReadNext()
    {
        const Layout &layout = TheLayout();
        const int row = ReadNextKey(*layout.table, Buffer.Cursor.Cursor, layout.keyColumn, Buffer.*Key,
                                    Buffer.Positioned, Buffer.PastEnd, EndIsNotFound);
        if (row < 0) {
            Buffer.NotFound = true;
            return;
        }
        Copy(layout, row);
    }

    static void ReadDirect()
    {
        const Layout &layout = TheLayout();
        if (!Buffer.Cursor.Cursor.FindKey(Buffer.*Key)) {
            Buffer.NotFound = true;
            return;
        }
        Copy(layout, Buffer.Cursor.Cursor.Row());
    }

    /// The row before the key's row (the first row stays the first).
    static void ReadPrior()
    {
        const Layout &layout = TheLayout();
        TCatalogueCursor &cursor = Buffer.Cursor.Cursor;
        if (!cursor.FindKey(Buffer.*Key)) {
            Buffer.NotFound = true;
            return;
        }
        cursor.Prior();
        Copy(layout, cursor.Row());
    }

    /// "S " 3, "RN" 4, "RD" 2 when not found.
    static constexpr std::array<TReaderMode, 3> Modes = {{
        {{u'S', u' '}, &Search, 3},
        {{u'R', u'N'}, &ReadNext, 4},
        {{u'R', u'D'}, &ReadDirect, 2},
    }};
};

/// A catalogue key read as an integer the way the readers compare keys:
/// rounded to the nearest, halves to even; std::out_of_range beyond 32
/// bits.
std::int32_t RoundKey(double key);

/// The value written as fixed-point text with `decimals` decimals and read
/// back: 15 significant digits, rounded half away from zero (114.26 and
/// 114.25 give 114.3 with one decimal). 0 to 15 decimals.
double RoundViaFixedText(double value, int decimals);

/// The catalogue key as 8 digits (zero-filled, fraction dropped, cut to
/// the last 8 digits), the key text the readers' rules test.
QString KeyText8(double key);

} // namespace zapra::data
