/*
 * Holds whole catalogue tables in memory and lets readers move through them as through an open
 * database table. A table stores its values by column, an order lists the rows a view shows sorted
 * by a key, and a cursor stands on a table row and moves along the order it was given. A registry
 * loads each table on first request and drops tables and reader layouts together when the data
 * module changes or on release. The helpers at the end run a reader's two-letter modes, search and
 * step by key, and round numbers.
 */
#include "data/catalogue/uCatalogueTable.h"

#include "common/CblTools.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>
#include <QLocale>
#include <QSqlRecord>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cmath>
#include <limits>
#include <map>
#include <numeric>
#include <stdexcept>

namespace zapra::data {

using db::DbError;

// ---- table

TCatalogueTable::TCatalogueTable(QString name, QStringList columns, const std::vector<QVariantList> &rows)
    : m_name(std::move(name)), m_rowCount(static_cast<int>(rows.size()))
{
    m_columns.resize(static_cast<std::size_t>(columns.size()));
    for (qsizetype c = 0; c < columns.size(); ++c) {
        ColumnData &column = m_columns[static_cast<std::size_t>(c)];
        column.name = columns.at(c);
        // The column's kind is that of its values (all of one type, or null).
        for (const QVariantList &row : rows) {
            // The first value that is not null decides the kind; a column of nulls keeps its
            // default kind.
            const QVariant &v = row.at(c);
            if (v.isNull())
                continue;
            switch (v.typeId()) {
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Bool:
                column.kind = ColumnData::Kind::Integral;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                column.kind = ColumnData::Kind::Floating;
                break;
            case QMetaType::QString:
                column.kind = ColumnData::Kind::Text;
                break;
            default:
                column.kind = ColumnData::Kind::Other;
                break;
            }
            break;
        }
        // The null flags and the one value list of the column's kind grow together, one entry per
        // row, so a row number indexes both. The lists of the other kinds stay empty, which is why
        // each accessor must choose by kind first. A null is stored as 0 or an empty text, and
        // only the flag tells it from a real one.
        column.null.reserve(rows.size());
        for (const QVariantList &row : rows) {
            const QVariant &v = row.at(c);
            const bool null = v.isNull();
            column.null.push_back(null ? 1 : 0);
            switch (column.kind) {
            case ColumnData::Kind::Integral:
                column.integers.push_back(null ? 0 : v.toLongLong());
                break;
            case ColumnData::Kind::Floating:
                column.floats.push_back(null ? 0.0 : v.toDouble());
                break;
            case ColumnData::Kind::Text:
                column.texts.push_back(null ? QString() : v.toString());
                break;
            case ColumnData::Kind::Other:
                column.others.push_back(v);
                break;
            }
        }
    }
}

// Copies the entire table, so later changes in the database are not seen until it is loaded again.
// Row numbers are positions in the result, in whatever order the database returns the rows.
std::shared_ptr<const TCatalogueTable> TCatalogueTable::Load(db::Connection &connection, const QString &tableName)
{
    QSqlQuery query = connection.exec(QStringLiteral("SELECT * FROM %1").arg(db::quoteIdentifier(tableName)));
    const QSqlRecord record = query.record();
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        columns << record.fieldName(i);
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        row.reserve(record.count());
        for (int i = 0; i < record.count(); ++i)
            row << query.value(i);
        rows.push_back(std::move(row));
    }
    return std::make_shared<const TCatalogueTable>(tableName, columns, rows);
}

// Compares names one by one, ignoring case, and throws when none fits, so the returned index is
// always valid. HasColumn asks the same question without throwing.
int TCatalogueTable::Column(const QString &name) const
{
    for (std::size_t index = 0; index < m_columns.size(); ++index)
        if (m_columns[index].name.compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(index);
    throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_name, name));
}

bool TCatalogueTable::HasColumn(const QString &name) const
{
    return std::any_of(m_columns.begin(), m_columns.end(),
                       [&name](const ColumnData &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
}

// Integral columns come back as 64-bit numbers whatever type the database gave, so a boolean true
// reads as 1.
QVariant TCatalogueTable::Value(int row, int column) const
{
    const ColumnData &c = m_columns[Index(column)];
    switch (c.kind) {
    case ColumnData::Kind::Integral:
        return c.null[Index(row)] ? QVariant() : QVariant(c.integers[Index(row)]);
    case ColumnData::Kind::Floating:
        return c.null[Index(row)] ? QVariant() : QVariant(c.floats[Index(row)]);
    case ColumnData::Kind::Text:
        return c.null[Index(row)] ? QVariant() : QVariant(c.texts[Index(row)]);
    case ColumnData::Kind::Other:
        break;
    }
    return c.others[Index(row)];
}

// Always throws; the accessors rely on it not returning.
void TCatalogueTable::ConversionError(int row, int column, const char *form) const
{
    throw DbError(QStringLiteral("'%1' is not a valid %2 value for field %3.%4")
                      .arg(Value(row, column).toString(), QLatin1String(form), m_name, m_columns[Index(column)].name));
}

// Also never returns, but throws std::out_of_range instead of DbError, so a handler for DbError
// alone does not catch it.
void TCatalogueTable::RangeError(const QString &value, int column, const char *range) const
{
    throw std::out_of_range(QStringLiteral("Range check error: value %1 of field %2.%3 is outside %4")
                                .arg(value, m_name, m_columns[Index(column)].name, QLatin1String(range))
                                .toStdString());
}

// Null reads as 0.0. Text is trimmed and must then be a complete number with a decimal point; an
// empty text that is not null throws.
double TCatalogueTable::AsFloat(int row, int column) const
{
    const ColumnData &c = m_columns[Index(column)];
    if (c.null[Index(row)])
        return 0.0;
    bool ok = true;
    double result = 0.0;
    switch (c.kind) {
    case ColumnData::Kind::Integral:
        return static_cast<double>(c.integers[Index(row)]);
    case ColumnData::Kind::Floating:
        return c.floats[Index(row)];
    case ColumnData::Kind::Text:
        result = c.texts[Index(row)].trimmed().toDouble(&ok);
        break;
    case ColumnData::Kind::Other:
        result = c.others[Index(row)].toDouble(&ok);
        break;
    }
    if (!ok)
        ConversionError(row, column, "floating point");
    return result;
}

// Null reads as 0. Fractions are rounded only in floating columns; a text such as "3.5" is
// refused.
std::int32_t TCatalogueTable::AsInteger(int row, int column) const
{
    const ColumnData &c = m_columns[Index(column)];
    if (c.null[Index(row)])
        return 0;
    bool ok = true;
    qint64 value = 0;
    switch (c.kind) {
    case ColumnData::Kind::Integral:
        value = c.integers[Index(row)];
        break;
    case ColumnData::Kind::Floating: {
        // In the default rounding mode halves go to the even neighbour: 2.5 gives 2 and 3.5 gives
        // 4.
        const double rounded = std::nearbyint(c.floats[Index(row)]);
        // Tested before the cast, since casting a double that does not fit is undefined. The
        // negated form also catches NaN, for which both comparisons are false.
        if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
            RangeError(Value(row, column).toString(), column, "the 32-bit range");
        value = static_cast<qint64>(rounded);
        break;
    }
    case ColumnData::Kind::Text:
        value = c.texts[Index(row)].trimmed().toLongLong(&ok);
        break;
    case ColumnData::Kind::Other:
        value = c.others[Index(row)].toLongLong(&ok);
        break;
    }
    if (!ok)
        ConversionError(row, column, "integer");
    // Covers the kinds that arrive as 64-bit values; a floating value has passed its own test
    // above.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        RangeError(Value(row, column).toString(), column, "the 32-bit range");
    return static_cast<std::int32_t>(value);
}

// Narrows in two steps: 40000 passes AsInteger and is refused here, instead of wrapping to a
// negative number.
std::int16_t TCatalogueTable::AsSmallInt(int row, int column) const
{
    const std::int32_t value = AsInteger(row, column);
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        RangeError(QString::number(value), column, "-32768..32767");
    return static_cast<std::int16_t>(value);
}

QString TCatalogueTable::AsString(int row, int column) const
{
    const ColumnData &c = m_columns[Index(column)];
    if (c.null[Index(row)])
        return QString();
    switch (c.kind) {
    case ColumnData::Kind::Text:
        return c.texts[Index(row)];
    case ColumnData::Kind::Integral:
        return QString::number(c.integers[Index(row)]);
    case ColumnData::Kind::Floating:
        // The shortest text that reads back as the same double, so 0.1 gives "0.1" without
        // trailing digits.
        return QString::number(c.floats[Index(row)], 'g', QLocale::FloatingPointShortest);
    case ColumnData::Kind::Other:
        break;
    }
    return c.others[Index(row)].toString();
}

bool TCatalogueTable::AsBoolean(int row, int column) const
{
    const ColumnData &c = m_columns[Index(column)];
    if (c.null[Index(row)])
        return false;
    switch (c.kind) {
    case ColumnData::Kind::Integral:
        return c.integers[Index(row)] != 0;
    case ColumnData::Kind::Floating:
        return c.floats[Index(row)] != 0.0;
    case ColumnData::Kind::Text: {
        const QString text = c.texts[Index(row)].trimmed();
        // "True" counts in any case, but "T" only as a capital; every other text is false and none
        // throws.
        return text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || text == QLatin1String("T")
               || text == QLatin1String("1");
    }
    case ColumnData::Kind::Other:
        break;
    }
    return c.others[Index(row)].toBool();
}

// ---- order

TCatalogueOrder::TCatalogueOrder(const TCatalogueTable &table)
{
    // Without filter and key, position, key and row number are the same, so all three lists hold 0
    // to count - 1.
    const int count = table.RowCount();
    m_rows.resize(static_cast<std::size_t>(count));
    std::iota(m_rows.begin(), m_rows.end(), 0);
    m_keys.assign(m_rows.begin(), m_rows.end());
    m_positions = m_rows;
}

TCatalogueOrder::TCatalogueOrder(const TCatalogueTable &table, int keyColumn, const std::function<bool(int row)> &include)
{
    const int count = table.RowCount();
    std::vector<int> rows;
    // Indexed by table row and not by position, so the sort can look up a key from the row number
    // alone. Entries of excluded rows are never read.
    std::vector<double> keyOfRow(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        if (include && !include(row))
            continue;
        rows.push_back(row);
        // Null keys come first, as in the database's ascending order.
        keyOfRow[static_cast<std::size_t>(row)] = keyColumn < 0 ? static_cast<double>(row)
                                                  : table.IsNull(row, keyColumn)
                                                      ? -std::numeric_limits<double>::infinity()
                                                      : table.AsFloat(row, keyColumn);
    }
    // A stable sort keeps rows with equal keys in table order, so repeated walks visit duplicates
    // in the same sequence.
    std::stable_sort(rows.begin(), rows.end(), [&keyOfRow](int a, int b) {
        return keyOfRow[static_cast<std::size_t>(a)] < keyOfRow[static_cast<std::size_t>(b)];
    });
    m_rows = std::move(rows);
    m_keys.reserve(m_rows.size());
    // Builds the way back from row to position, with -1 for rows the filter leaves out. Keys 30,
    // null, 10 in rows 0 to 2 give the rows 1, 2, 0, the keys minus infinity, 10, 30 and the
    // positions 2, 0, 1.
    m_positions.assign(static_cast<std::size_t>(count), -1);
    for (std::size_t i = 0; i < m_rows.size(); ++i) {
        m_keys.push_back(keyOfRow[static_cast<std::size_t>(m_rows[i])]);
        m_positions[static_cast<std::size_t>(m_rows[i])] = static_cast<int>(i);
    }
}

// Gives -1 for an excluded row, for a row outside the table and for the -1 of a cursor that stands
// nowhere, so callers need only one test.
int TCatalogueOrder::PositionOf(int row) const
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_positions.size())
        return -1;
    return m_positions[static_cast<std::size_t>(row)];
}

// The first position whose key is at least the one given, or the size when there is none. With
// keys 10, 20, 20, 30 a search for 20 gives 1, for 25 gives 3 and for 31 gives 4.
int TCatalogueOrder::LowerBound(double key) const
{
    return static_cast<int>(std::lower_bound(m_keys.begin(), m_keys.end(), key) - m_keys.begin());
}

// ---- cursor

void TCatalogueCursor::SetOrder(const TCatalogueOrder &order)
{
    // Only the address is kept, so the order must live as long as the cursor uses it.
    m_order = &order;
    m_eof = false;
    // A row that the new order also shows stays current; otherwise the cursor goes to the first
    // row, or to none when the order is empty.
    if (m_row >= 0 && order.PositionOf(m_row) >= 0)
        return;
    m_row = order.Size() > 0 ? order.RowAt(0) : -1;
}

// Worked out from the row each time, because the cursor stores the table row and not its place.
// That is what lets it keep its row when the order changes.
int TCatalogueCursor::Position() const
{
    return m_order ? m_order->PositionOf(m_row) : -1;
}

void TCatalogueCursor::First()
{
    m_eof = false;
    m_row = IsEmpty() ? -1 : m_order->RowAt(0);
}

bool TCatalogueCursor::FindNearest(double key)
{
    m_eof = false;
    if (IsEmpty()) {
        m_row = -1;
        return false;
    }
    const int position = m_order->LowerBound(key);
    // With every key too small the cursor still goes to the last row and only the result says so.
    // Callers that ignore the result must compare the key of the row they stand on.
    if (position == m_order->Size()) {
        m_row = m_order->RowAt(m_order->Size() - 1);
        return false;
    }
    m_row = m_order->RowAt(position);
    return true;
}

// Tries the rows in the current order, so the first match in that order wins. A miss leaves both
// the row and the end mark as they were.
bool TCatalogueCursor::Locate(const std::function<bool(int row)> &match)
{
    if (IsEmpty())
        return false;
    for (int position = 0; position < m_order->Size(); ++position) {
        const int row = m_order->RowAt(position);
        if (match(row)) {
            m_row = row;
            m_eof = false;
            return true;
        }
    }
    return false;
}

// Finds only an exact key, and the first row of several with that key. Unlike FindNearest it does
// not move the cursor on a miss.
bool TCatalogueCursor::FindKey(double key)
{
    if (IsEmpty())
        return false;
    const int position = m_order->LowerBound(key);
    if (position == m_order->Size() || m_order->KeyAt(position) != key)
        return false;
    m_row = m_order->RowAt(position);
    m_eof = false;
    return true;
}

void TCatalogueCursor::Next()
{
    const int position = Position();
    // At the last row only the end mark is set and the row stays current, so the last row can
    // still be read after the end. A negative position covers a cursor without an order or row.
    if (position < 0 || position + 1 >= m_order->Size()) {
        m_eof = true;
        return;
    }
    m_row = m_order->RowAt(position + 1);
    m_eof = false;
}

// Clears the end mark and stays put on the first row. As the end mark never moved the row, going
// back from the end leads to the row before the last.
void TCatalogueCursor::Prior()
{
    const int position = Position();
    m_eof = false;
    if (position > 0)
        m_row = m_order->RowAt(position - 1);
}

// ---- the tables of the run

namespace {

// The tables belong to the data module whose address is kept here. The generation rises with each
// drop, so anyone who remembers its value can tell that the tables have been replaced.
struct Registry
{
    const void *module = nullptr;
    std::uint64_t generation = 1;
    std::map<QString, std::shared_ptr<const TCatalogueTable>> tables;
    /// The readers' layouts over these tables.
    std::map<const void *, std::shared_ptr<const void>> layouts;

    // Layouts go together with the tables they were built over; a layout left behind would go on
    // reading the old ones. Whoever still holds a shared pointer keeps that table alive.
    void Drop()
    {
        tables.clear();
        layouts.clear();
        ++generation;
    }
};

Registry &TheRegistry()
{
    static Registry registry;
    return registry;
}

} // namespace

// More than a getter: it first compares the data module with the one the tables came from and
// drops everything if it has changed. The functions below call it for this effect before they
// touch the registry.
std::uint64_t CatalogueGeneration()
{
    Registry &registry = TheRegistry();
    if (registry.module != DM_ZAPRA_SYSDB) {
        registry.module = DM_ZAPRA_SYSDB;
        registry.Drop();
    }
    return registry.generation;
}

void ReleaseCatalogueTables()
{
    Registry &registry = TheRegistry();
    // Noting the module here keeps the next CatalogueGeneration from dropping a second time.
    registry.module = DM_ZAPRA_SYSDB;
    registry.Drop();
}

// The slot is created empty on first request and is found by the address given. The reference
// holds only until the next drop, which clears the map.
std::shared_ptr<const void> &ReaderLayoutSlot(const void *layout)
{
    CatalogueGeneration();
    return TheRegistry().layouts[layout];
}

// The lookup is by exact name, so another spelling in upper or lower case would be loaded as a
// table of its own.
std::shared_ptr<const TCatalogueTable> CatalogueTable(const QString &tableName)
{
    CatalogueGeneration();
    Registry &registry = TheRegistry();
    const auto it = registry.tables.find(tableName);
    if (it != registry.tables.end())
        return it->second;
    if (!DM_ZAPRA_SYSDB)
        throw DbError(QStringLiteral("The catalogue is not open (table %1)").arg(tableName));
    // A table that failed to open at start-up is named with its reason
    // instead of failing later with a less telling error.
    for (const QString &failure : std::as_const(DM_ZAPRA_SYSDB->UnavailableTables))
        if (failure.startsWith(tableName + QLatin1Char(':'), Qt::CaseInsensitive))
            throw DbError(QStringLiteral("Catalogue table %1 is not available").arg(failure));
    auto table = TCatalogueTable::Load(DM_ZAPRA_SYSDB->ZAPRA_SYSDB, tableName);
    // Stored only after a successful load, so a load that throws is tried again at the next
    // request.
    registry.tables.emplace(tableName, table);
    return table;
}

// ---- protocol

std::int16_t DispatchReadMode(TConstCharsRef mode, std::span<const TReaderMode> modes, bool &notFound)
{
    // Only the first two characters are compared below, so a longer mode is accepted and a shorter
    // one counts as unknown.
    if (mode.size() < 2)
        return 99;
    for (const TReaderMode &entry : modes) {
        if (entry.Code[0] != mode[0] || entry.Code[1] != mode[1])
            continue;
        // Cleared before the routine runs, so a miss left by an earlier call cannot turn into this
        // call's status.
        notFound = false;
        entry.Routine();
        return notFound ? entry.NotFoundStatus : std::int16_t{0};
    }
    return 99;
}

// The array type admits only literals of two characters plus the terminator, which is not copied.
void SetReadMode(const char16_t (&code)[3])
{
    ReadMode[0] = code[0];
    ReadMode[1] = code[1];
}

// ReadMode keeps the code after the call. If the routine throws, ReadStatus still holds its
// earlier value.
void ReadInMode(const char16_t (&code)[3], std::int16_t (*dispatch)(TConstCharsRef mode))
{
    SetReadMode(code);
    ReadStatus = dispatch(ReadMode);
}

bool SearchKey(const TCatalogueTable &table, TCatalogueCursor &cursor, int keyColumn, double key)
{
    cursor.FindNearest(key);
    // FindNearest may have stopped on a last row that is too small: with keys 10 and 20 and a
    // search for 25 it stands on 20, and this comparison gives false.
    return !cursor.IsEmpty() && RoundKey(table.AsFloat(cursor.Row(), keyColumn)) >= key;
}

int ReadNextKey(const TCatalogueTable &table, TCatalogueCursor &cursor, int keyColumn, double key, bool &positioned,
                bool &pastEnd, bool endIsNotFound)
{
    bool more = true;
    if (!positioned) {
        more = cursor.FindNearest(key);
        positioned = true;
    } else {
        cursor.Next();
        more = !cursor.Eof();
    }
    // Past the end the cursor still stands on the last row. With keys 10 and 20, a step after
    // reading 20 sets pastEnd; the same row is then returned again, or -1 if endIsNotFound is set.
    pastEnd = !more;
    if (cursor.IsEmpty() || (pastEnd && endIsNotFound))
        return -1;
    return RoundKey(table.AsFloat(cursor.Row(), keyColumn)) >= key ? cursor.Row() : -1;
}

// Rounds halves to the even neighbour in the default mode, and throws for NaN or a value beyond 32
// bits instead of casting it.
std::int32_t RoundKey(double key)
{
    const double rounded = std::nearbyint(key);
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        throw std::out_of_range("Range check error: key " + std::to_string(key) + " does not fit 32 bits");
    return static_cast<std::int32_t>(rounded);
}

// Rounds the decimal digits and not the binary value, halves away from zero. For 1.005 with 2
// decimals the double lies just below, but its 15 digits are 100500000000000; three digits stay,
// the next is 5, so 100 becomes 101 and the result is 1.01.
double RoundViaFixedText(double value, int decimals)
{
    if (!std::isfinite(value) || decimals < 0 || decimals > 15)
        throw std::out_of_range("Range check error: cannot write " + std::to_string(value) + " with "
                                + std::to_string(decimals) + " decimals");
    // The 15 significant digits d1..d15 and the exponent e of d1.d2...d15 x 10^e.
    char text[32];
    std::snprintf(text, sizeof text, "%.14e", std::fabs(value));
    std::string digits;
    // The text has one digit, the point, 14 digits, the letter e and then the signed exponent,
    // which therefore starts at index 17.
    digits += text[0];
    digits.append(text + 2, 14);
    const int exponent = std::atoi(text + 17);
    // Digits that stay: those before the point and `decimals` after it.
    const int kept = exponent + 1 + decimals;
    // The first digit lies more than one place below the last decimal kept, so it cannot round up:
    // 0.0006 with 2 decimals gives -1 here.
    if (kept < 0)
        return 0.0;
    std::int64_t number = 0;
    // No digit is left to decide the rounding, and the index below would run past the 15 digits.
    if (kept >= 15) {
        return QString::fromLatin1(text).toDouble() * (value < 0 ? -1.0 : 1.0);
    }
    for (int i = 0; i < kept; ++i)
        number = number * 10 + (digits[static_cast<std::size_t>(i)] - '0');
    if (digits[static_cast<std::size_t>(kept)] >= '5')
        ++number;
    // Zeros in front leave at least one digit before the point: 0.006 with 2 decimals gives the
    // number 1, then "001" and "0.01".
    QString fixed = QString::number(number).rightJustified(decimals + 1, QLatin1Char('0'));
    if (decimals > 0)
        fixed.insert(fixed.size() - decimals, QLatin1Char('.'));
    const double result = fixed.toDouble();
    // Keeps a small negative value from becoming a negative zero.
    return value < 0 && result != 0.0 ? -result : result;
}

// Takes the full length, including any padding, so callers that compare texts must trim the result
// themselves.
QString CharsText(TConstCharsRef chars)
{
    return QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size()));
}

QString KeyText8(double key)
{
    TFixedChars<8> text{};
    MoveFloat2Chars(text, 0, static_cast<long double>(key));
    return CharsText(text);
}

} // namespace zapra::data
