/*
 * Keeps the rows of one table in memory as lists of variants and works on them with a cursor, a
 * sort order, a filter and calculated fields. Opening finds the key and the columns, then reads
 * the rows at once or leaves that to the first access. m_rows holds all rows in sort order,
 * m_visible the positions in m_rows that pass the filter, and m_cursor a position in m_visible, so
 * a change of m_rows has to be followed by rebuildView. Edits collect in m_buffer; post writes
 * them with generated SQL and puts the stored row back among the cached ones. Field objects hold
 * no value and read or write through their dataset.
 */
#include "platform/db/Dataset.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QRegularExpression>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

namespace zapra::db {

// Looks the names up again only when the stamp differs. Stamps come from one counter for the whole
// process, so a reopened dataset and a different dataset passed in are both noticed by the same
// comparison.
const std::vector<int> &FieldIndexes::in(const Dataset &dataset)
{
    if (m_stamp != dataset.fieldsStamp()) {
        std::vector<int> found;
        found.reserve(m_names.size());
        for (const QString &name : std::as_const(m_names))
            found.push_back(dataset.indexOfField(name));
        // Names and stamp change only after every lookup has returned, so an exception on the way
        // leaves the earlier result as it was.
        m_indexes = std::move(found);
        m_stamp = dataset.fieldsStamp();
    }
    return m_indexes;
}

// Names cannot be bound as parameters, so they are put into the SQL text in quotes. A quoted name
// is case sensitive in Firebird: it has to be written as the catalogue holds it, which is why the
// constructor turns the table name into upper case. RDB$FIELDS passes, MY TABLE throws.
QString quoteIdentifier(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9_$]{0,62}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("Invalid table or field name \"%1\"").arg(name));
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// ---------------------------------------------------------------- Field

QString Field::name() const
{
    return m_dataset->m_fieldNames.at(m_index);
}

// Reads through currentValues, so during an edit or insert this is the pending value and not the
// stored one.
QVariant Field::value() const
{
    return m_dataset->valueAt(m_index);
}

bool Field::isNull() const
{
    return value().isNull();
}

QString Field::asString() const
{
    const QVariant v = value();
    return v.isNull() ? QString() : v.toString();
}

// Null counts as 0. A double is cut toward zero by the cast, 12.7 to 12 and -12.7 to -12, while
// the text "12.7" is no integer and throws.
qint64 Field::asLargeInt() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 result = v.typeId() == QMetaType::Double ? static_cast<qint64>(v.toDouble(&ok)) : v.toLongLong(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid integer value for field %2").arg(v.toString(), name()));
    return result;
}

qint32 Field::asInteger() const
{
    const qint64 v = asLargeInt();
    // Checked before narrowing, since the cast alone would silently give another number.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw DbError(QStringLiteral("Value %1 of field %2 is out of the integer range").arg(v).arg(name()));
    return static_cast<qint32>(v);
}

qint16 Field::asSmallInt() const
{
    const qint64 v = asLargeInt();
    // 40000, for example, throws here; cast to 16 bits it would become -25536.
    if (v < -32768 || v > 32767)
        throw DbError(QStringLiteral("Range check error: value %1 of field %2 is outside -32768..32767").arg(v).arg(name()));
    return static_cast<qint16>(v);
}

double Field::asFloat() const
{
    const QVariant v = value();
    if (v.isNull())
        return 0.0;
    bool ok = false;
    const double result = v.toDouble(&ok);
    if (!ok)
        throw DbError(QStringLiteral("'%1' is not a valid floating point value for field %2").arg(v.toString(), name()));
    return result;
}

// Text is true for "True" and "T" in any case and for "1", after trimming because CHAR values come
// padded with blanks. Other text, such as "Y", is false; numbers are true when they are not zero.
bool Field::asBoolean() const
{
    const QVariant v = value();
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        return s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0
               || s == QLatin1String("1");
    }
    return v.toLongLong() != 0;
}

void Field::setValue(const QVariant &value)
{
    m_dataset->setValueAt(m_index, value);
}

// An assignment like any other: it needs edit or insert mode and marks the field as assigned, so
// post writes the null.
void Field::clear()
{
    m_dataset->setValueAt(m_index, QVariant());
}

// ---------------------------------------------------------------- Dataset

class Dataset::CachedRowView final : public RowView
{
public:
    // Holds references only, so it must not outlive the row. rebuildView makes one as a temporary
    // for each row it tests.
    CachedRowView(const Dataset &dataset, const QVariantList &row) : m_dataset(dataset), m_row(row) {}
    // The row includes the calculated places, so a filter can use calculated fields too; an
    // unknown name throws in fieldIndex.
    QVariant value(const QString &field) const override { return m_row.at(m_dataset.fieldIndex(field)); }

private:
    const Dataset &m_dataset;
    const QVariantList &m_row;
};

// Runs no SQL. The name goes to upper case because Firebird stores unquoted names that way, and
// the catalogue statements compare it as a bound value, where case counts.
Dataset::Dataset(Connection &connection, const QString &tableName)
    : m_connection(connection), m_table(tableName.toUpper())
{
    quoteIdentifier(m_table); // refuse anything but a plain name now
    stampRows();
}

Dataset::~Dataset() = default;

// The names are trimmed because the catalogue pads them with blanks. The order by position matters
// for a key of several columns: key values are passed around in this order. A table without a
// primary key gives no rows.
QString Dataset::primaryKeyStatement()
{
    return QStringLiteral("SELECT TRIM(s.RDB$FIELD_NAME) FROM RDB$RELATION_CONSTRAINTS c "
                          "JOIN RDB$INDEX_SEGMENTS s ON s.RDB$INDEX_NAME = c.RDB$INDEX_NAME "
                          "WHERE c.RDB$RELATION_NAME = ? AND c.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY' "
                          "ORDER BY s.RDB$FIELD_POSITION");
}

// The condition is never true, so the result has the table's columns and no rows.
QString Dataset::columnsStatement(const QString &tableName)
{
    return QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(quoteIdentifier(tableName));
}

QString Dataset::rowsStatement(const QString &tableName)
{
    return QStringLiteral("SELECT * FROM %1").arg(quoteIdentifier(tableName));
}

// catalogueColumns reads the result by position: name, type, scale, dimensions, required. A change
// of the order here needs the same change there. NOT NULL may be set on the column or on its
// domain, so both flags are looked at, and a computed column never counts as required.
QString Dataset::catalogueColumnsStatement()
{
    return QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, COALESCE(f.RDB$FIELD_SCALE, 0), "
                          "COALESCE(f.RDB$DIMENSIONS, 0), "
                          "IIF(f.RDB$COMPUTED_BLR IS NULL AND (COALESCE(rf.RDB$NULL_FLAG, 0) = 1 "
                          "OR COALESCE(f.RDB$NULL_FLAG, 0) = 1), 1, 0) "
                          "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                          "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION");
}

namespace {

/// Stamps of rows and fields, unique over all datasets of the process.
std::uint64_t NextStamp()
{
    // Atomic, so that two threads cannot draw the same number. The first stamp given is 1.
    static std::atomic<std::uint64_t> lastStamp{0};
    return ++lastStamp;
}

/// The type the values of a column of catalogue type `type` (RDB$FIELD_TYPE)
/// and `scale` have when read, as the driver gives them; unknown for a type
/// this description leaves to a statement over the table.
QMetaType CatalogueColumnType(int type, int scale)
{
    switch (type) {
    case 7:  // SMALLINT
    case 8:  // INTEGER
        // A negative scale marks a decimal number stored as an integer: NUMERIC(9,2) is an INTEGER
        // with scale -2, and its values are read as doubles.
        return QMetaType(scale < 0 ? QMetaType::Double : QMetaType::Int);
    case 16: // BIGINT
        return QMetaType(scale < 0 ? QMetaType::Double : QMetaType::LongLong);
    case 10: // FLOAT
    case 27: // DOUBLE PRECISION
        return QMetaType(QMetaType::Double);
    case 12: return QMetaType(QMetaType::QDate);
    case 13: return QMetaType(QMetaType::QTime);
    case 35: return QMetaType(QMetaType::QDateTime);
    case 14: // CHAR
    case 37: // VARCHAR
        return QMetaType(QMetaType::QString);
    case 261: return QMetaType(QMetaType::QByteArray); // BLOB of any sub-type
    default: return QMetaType(); // booleans, arrays, anything newer
    }
}

} // namespace

// Needs `rows` executed but not yet advanced. An empty record means that the catalogue did not
// suffice, because the table has a column of an unmapped type or no columns were found; the
// callers then describe the table with columnsStatement.
QSqlRecord Dataset::catalogueColumns(QSqlQuery &rows, const QString &tableName)
{
    QSqlRecord record;
    bool complete = true;
    while (rows.next()) {
        // A column with dimensions is an array. Its RDB$FIELD_TYPE is that of the elements, so it
        // would pass for a plain value without this test.
        const QMetaType type =
            rows.value(3).toInt() > 0 ? QMetaType() : CatalogueColumnType(rows.value(1).toInt(), rows.value(2).toInt());
        complete = complete && type.isValid();
        QSqlField field(rows.value(0).toString(), type, tableName);
        field.setRequiredStatus(rows.value(4).toInt() == 1 ? QSqlField::Required : QSqlField::Optional);
        record.append(field);
    }
    // A column of a type left to the driver: the whole table is.
    return complete ? record : QSqlRecord();
}

void Dataset::fetchStructure()
{
    // Kept for the rest of a transaction: a module opens its tables in one,
    // and preparing the statement again for each costs more than running it.
    m_keyFields.clear();
    // An empty m_keyFields afterwards means a table without a primary key; post and deleteRecord
    // then identify a row by its column values.
    m_connection.execKept(primaryKeyStatement(), {m_table}, [this](QSqlQuery &keys) {
        while (keys.next())
            m_keyFields << keys.value(0).toString();
    });
}

void Dataset::open()
{
    openDataset(true);
}

// Finds the key and columns, builds the field lists, reads the rows unless they are on demand, and
// ends on the first visible row. refresh passes false so that the hook does not run a second time
// for a dataset the program has opened already.
void Dataset::openDataset(bool runBeforeOpen)
{
    if (isActive())
        return;
    // Runs while the dataset is still closed, so the hook can add calculated fields, which
    // addCalculatedField refuses later.
    if (runBeforeOpen && m_beforeOpen)
        m_beforeOpen(*this);
    // A table described when its connection was opened ahead is not
    // described again (each statement costs the engine a preparation).
    const std::optional<TableDescription> described = m_connection.takeDescribedAhead(m_table);
    if (described)
        m_keyFields = described->keyFields;
    else
        fetchStructure();
    // With rows on demand only the columns are read now, from the catalogue
    // when it describes them all.
    QSqlQuery query;
    // Ends up with the table's columns on each of the paths below. Only the last one also leaves a
    // query with rows for readRows.
    QSqlRecord record;
    if (m_rowsOnDemand && described) {
        record = described->columns;
    } else if (m_rowsOnDemand) {
        m_connection.execKept(catalogueColumnsStatement(), {m_table},
                              [this, &record](QSqlQuery &rows) { record = catalogueColumns(rows, m_table); });
        // Empty is the sign from catalogueColumns that the statement over the table has to
        // describe the columns.
        if (record.isEmpty()) {
            query = m_connection.exec(columnsStatement(m_table));
            record = query.record();
        }
    } else {
        query = m_connection.exec(rowsStatement(m_table));
        record = query.record();
    }
    // Makes each FieldIndexes look its names up again, as the positions may have changed.
    m_fieldsStamp = NextStamp();
    m_fieldNames.clear();
    m_fieldIndex.clear();
    m_fieldTypes.clear();
    m_required.clear();
    for (int i = 0; i < record.count(); ++i) {
        m_fieldNames << record.fieldName(i);
        // Keys are in upper case; hasField and fieldIndex rely on it to find names in any case.
        m_fieldIndex.insert(record.fieldName(i).toUpper(), i);
        m_fieldTypes.push_back(record.field(i).metaType().id());
        m_required.push_back(record.field(i).requiredStatus() == QSqlField::Required);
    }
    // Table columns take the positions below this count and calculated fields those from it on.
    // With 8 columns, position 8 is the first calculated field. Reading, writing and closing all
    // split the fields at this border.
    m_tableColumns = record.count();
    for (const CalculatedField &c : std::as_const(m_calculated)) {
        // Can be checked only now that the columns are known. The state is not Browse yet, so the
        // exception does not leave a half-built dataset open.
        if (m_fieldIndex.contains(c.name.toUpper()))
            throw DbError(QStringLiteral("%1: the calculated field %2 has the name of a column").arg(m_table, c.name));
        m_fieldIndex.insert(c.name.toUpper(), static_cast<int>(m_fieldNames.size()));
        m_fieldNames << c.name;
        m_fieldTypes.push_back(c.type.id());
        m_required.push_back(false);
    }
    m_keyIndexes.clear();
    for (const QString &k : std::as_const(m_keyFields))
        m_keyIndexes.push_back(fieldIndex(k));

    m_rows.clear();
    stampRows();
    // Comes after the field lists are complete: readRows sizes its rows by them, and the handler
    // for calculated fields looks names up in them.
    if (!m_rowsOnDemand)
        readRows(query);
    // What was read counts as current while the index is bound, so that
    // binding it does not read the rows of a table with rows on demand.
    m_rowsCurrent = true;
    // Has to be set before the index is bound, since setIndexFieldNames only stores the names
    // while the dataset is inactive.
    m_state = State::Browse;
    // Field names are known only now: bind the index chosen before opening.
    if (!m_indexFieldNames.isEmpty())
        setIndexFieldNames(m_indexFieldNames.join(QLatin1Char(';')));
    sortRows();
    rebuildView(-1);
    // With rows on demand they now count as outdated, so the first call that needs them reads them
    // through ensureRows.
    m_rowsCurrent = !m_rowsOnDemand;
    m_cursor = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
}

// Called when rows are read, written, deleted, invalidated or dropped. Sorting or filtering alone
// keeps the stamp.
void Dataset::stampRows()
{
    m_rowsStamp = NextStamp();
}

// Adds to m_rows without clearing it; the callers do that first.
void Dataset::readRows(QSqlQuery &query)
{
    stampRows();
    const int columns = static_cast<int>(m_fieldNames.size());
    while (query.next()) {
        QVariantList row;
        row.reserve(columns);
        for (int i = 0; i < m_tableColumns; ++i)
            row << query.value(i);
        // Gives the row its full length before calculate runs, which writes the calculated places
        // by index.
        for (int i = m_tableColumns; i < columns; ++i)
            row << QVariant();
        calculate(row);
        m_rows.push_back(std::move(row));
    }
}

// Fills the calculated places of `row` by calling the handler with `row` in the role of the
// current record. The row need not be in m_rows: it may be one just read, the edit buffer or the
// row that post is about to store.
void Dataset::calculate(QVariantList &row)
{
    // Emptied first, so a field the handler does not set becomes null and does not keep the result
    // of an earlier run.
    for (int i = m_tableColumns; i < static_cast<int>(row.size()); ++i)
        row[i] = QVariant();
    if (m_tableColumns >= fieldCount() || !m_onCalcFields)
        return;
    // The handler sees `row` as the current row; the state returns to what
    // it was even when the handler throws.
    struct Restore
    {
        Dataset &d;
        State state;
        QVariantList *row;
        ~Restore()
        {
            d.m_state = state;
            d.m_calcRow = row;
        }
    } restore{*this, m_state, m_calcRow};
    // Pointer and state belong together: in CalcFields, currentValues returns *m_calcRow and
    // setValueAt accepts calculated fields only. The state also stops ensureRows, so a handler
    // that reads a field while the rows are being reloaded does not start another reload.
    m_calcRow = &row;
    m_state = State::CalcFields;
    m_onCalcFields(*this);
}

// Only records the definition; the field gets its position when the dataset opens. A clash with
// another calculated field is found here, a clash with a table column only in openDataset.
void Dataset::addCalculatedField(const QString &name, QMetaType type, int size)
{
    if (isActive())
        throw DbError(QStringLiteral("%1: calculated fields are added while the dataset is closed").arg(m_table));
    quoteIdentifier(name); // a plain name, as the columns have
    if (isCalculated(name))
        throw DbError(QStringLiteral("%1: the calculated field %2 exists already").arg(m_table, name));
    if (!type.isValid() || type.id() == QMetaType::Void)
        throw DbError(QStringLiteral("%1: the calculated field %2 has no value type").arg(m_table, name));
    // A size of 0 means no limit on the length of text, and a negative size is taken as 0.
    m_calculated.push_back({name, type, std::max(size, 0)});
}

bool Dataset::isCalculated(const QString &name) const
{
    return std::any_of(m_calculated.begin(), m_calculated.end(),
                       [&name](const CalculatedField &c) { return c.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QStringList Dataset::calculatedFieldNames() const
{
    QStringList names;
    for (const CalculatedField &c : m_calculated)
        names << c.name;
    return names;
}

// Searches the definitions and not the open field lists, so it answers before the dataset is
// opened as well.
QMetaType Dataset::calculatedFieldType(const QString &name) const
{
    for (const CalculatedField &c : m_calculated)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c.type;
    throw DbError(QStringLiteral("%1: '%2' is not a calculated field").arg(m_table, name));
}

int Dataset::calculatedFieldSize(const QString &name) const
{
    for (const CalculatedField &c : m_calculated)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c.size;
    throw DbError(QStringLiteral("%1: '%2' is not a calculated field").arg(m_table, name));
}

// Reads nothing itself: the next access in browse mode does, so several calls in a row cost one
// read.
void Dataset::invalidateRows()
{
    if (isActive()) {
        m_rowsCurrent = false;
        stampRows();
    }
}

void Dataset::ensureRows() const
{
    // Rows are (re)read only in browse mode: an edit in progress keeps the
    // row it works on, and the read follows once it is posted or cancelled.
    if (m_rowsCurrent || m_state != State::Browse)
        return;
    // Accessors that are const, such as recNo, end up here, so a plain read can replace m_rows,
    // m_visible and m_cursor. Positions or references taken from them earlier do not hold across
    // such a call.
    const_cast<Dataset *>(this)->reloadRows();
}

// Reads all rows again but keeps the field lists, unlike refresh, which describes the table anew.
// The cursor returns to the record with the same key, or stays on the first row when there is no
// key or the record is no longer visible.
void Dataset::reloadRows()
{
    QVariantList key;
    if (m_cursor >= 0 && m_cursor < static_cast<int>(m_visible.size()) && !m_keyIndexes.empty())
        for (int k : m_keyIndexes)
            key << m_rows[m_visible[m_cursor]].at(k);
    QSqlQuery query = m_connection.exec(rowsStatement(m_table));
    // Checked before anything is cleared: on a mismatch the old rows stay, still marked as
    // outdated. A different count would move the border between table columns and calculated
    // fields.
    if (query.record().count() != m_tableColumns)
        throw DbError(QStringLiteral("%1: the table's columns changed while it was open").arg(m_table));
    m_rows.clear();
    m_visible.clear();
    m_cursor = -1;
    readRows(query);
    // Must be set before locate below, which calls ensureRows through requireBrowse and would
    // otherwise start this reload again without end.
    m_rowsCurrent = true;
    sortRows();
    rebuildView(-1);
    m_cursor = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
    if (!key.isEmpty())
        locate(m_keyFields, key);
}

// Drops a pending edit without writing it. Names of table columns, filter and index names stay, so
// hasField still answers and the next opening binds the same index.
void Dataset::close()
{
    stampRows();
    m_state = State::Inactive;
    m_rowsCurrent = false;
    m_rows.clear();
    m_visible.clear();
    m_cursor = -1;
    m_eof = m_bof = true;
    m_buffer.clear();
    m_assigned.clear();
    // The calculated fields belong to this opening.
    m_fieldsStamp = NextStamp();
    // The index entries go first, because their names are taken from m_fieldNames, which is cut
    // just after.
    for (int i = m_tableColumns; i < fieldCount(); ++i)
        m_fieldIndex.remove(m_fieldNames.at(i).toUpper());
    if (m_tableColumns < fieldCount()) {
        m_fieldNames = m_fieldNames.mid(0, m_tableColumns);
        m_fieldTypes.resize(static_cast<size_t>(m_tableColumns));
        m_required.resize(static_cast<size_t>(m_tableColumns));
    }
    m_calculated.clear();
}

// Closes and opens again, so that changed columns or keys are picked up as well as changed rows.
void Dataset::refresh()
{
    requireBrowse("Refresh");
    QVariantList key;
    if (m_cursor >= 0 && !m_keyIndexes.empty())
        for (int k : m_keyIndexes)
            key << m_rows[m_visible[m_cursor]].at(k);
    const int oldCursor = m_cursor;
    // Copied because close drops the definitions; they are put back before opening so that the
    // fields get their positions again.
    const std::vector<CalculatedField> calculated = m_calculated;
    close();
    m_calculated = calculated;
    openDataset(false);
    // With a key, the same record is searched. Without one, the same place is taken: cursor 4
    // counts from 0, so it is record number 5 for moveTo. If there are fewer rows now, moveTo
    // refuses and the cursor stays on the first.
    if (!key.isEmpty())
        locate(m_keyFields, key);
    else if (oldCursor > 0)
        moveTo(oldCursor + 1);
}

bool Dataset::hasField(const QString &name) const
{
    return m_fieldIndex.contains(name.toUpper());
}

int Dataset::fieldIndex(const QString &name) const
{
    // Callers name their fields in upper case, as the index holds them:
    // found as given, the name is not copied into upper case first (the
    // user's defaults are read by name for every row of a batch).
    auto it = m_fieldIndex.constFind(name);
    if (it == m_fieldIndex.cend())
        it = m_fieldIndex.constFind(name.toUpper());
    if (it == m_fieldIndex.cend())
        throw DbError(QStringLiteral("%1: Field '%2' not found").arg(m_table, name));
    return it.value();
}

// Besides the check, this brings outdated rows up to date, so callers should read m_cursor and
// m_visible only after it.
void Dataset::requireActive() const
{
    if (!isActive())
        throw DbError(QStringLiteral("Cannot perform this operation on a closed dataset (%1)").arg(m_table));
    ensureRows();
}

// Edit, Insert and CalcFields all fail the test, so a handler that calculates fields cannot move
// the cursor or change the view.
void Dataset::requireBrowse(const char *operation) const
{
    requireActive();
    if (m_state != State::Browse)
        throw DbError(QStringLiteral("%1 on %2 needs browse mode: post or cancel the pending changes first")
                          .arg(QLatin1String(operation), m_table));
}

// Takes names separated by semicolons, such as "GROUP_ID; NAME", most significant first. While
// closed, the names are just kept for openDataset to bind. An empty list leaves the rows in the
// order they have.
void Dataset::setIndexFieldNames(const QString &fields)
{
    QStringList names = fields.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString &n : names)
        n = n.trimmed();
    m_indexFieldNames = names;
    m_indexColumns.clear();
    if (!isActive())
        return;
    requireBrowse("Changing the index");
    for (const QString &n : std::as_const(names))
        m_indexColumns.push_back(fieldIndex(n));
    // Sorting moves the rows, so a position says nothing afterwards. The current row is copied and
    // searched by its values; among identical rows the first is taken.
    const int keep = m_cursor >= 0 ? m_visible[m_cursor] : -1;
    const QVariantList keepRow = keep >= 0 ? m_rows[keep] : QVariantList();
    sortRows();
    int newIndex = -1;
    if (keep >= 0) {
        for (size_t i = 0; i < m_rows.size(); ++i)
            if (m_rows[i] == keepRow) {
                newIndex = static_cast<int>(i);
                break;
            }
    }
    rebuildView(newIndex);
}

// Stable, so rows equal in all index columns keep their order. The positions in m_visible are
// wrong afterwards until rebuildView has run.
void Dataset::sortRows()
{
    if (m_indexColumns.empty())
        return;
    std::stable_sort(m_rows.begin(), m_rows.end(), [this](const QVariantList &a, const QVariantList &b) {
        for (int c : m_indexColumns) {
            const int r = compareValues(a.at(c), b.at(c));
            if (r != 0)
                return r < 0;
        }
        return false;
    });
}

void Dataset::setFilter(const Filter &filter)
{
    if (isActive())
        requireBrowse("Changing the filter");
    if (isActive())
        for (const QString &f : filter.fields())
            fieldIndex(f); // unknown fields fail now, not on the first row
    m_filter = filter;
    // A filter that is set but not switched on leaves the view alone; setFiltered(true) applies it
    // later.
    if (isActive() && m_filtered) {
        rebuildView(-1);
        first();
    }
}

void Dataset::setFiltered(bool on)
{
    if (isActive())
        requireBrowse("Changing the filter");
    if (m_filtered == on)
        return;
    m_filtered = on;
    if (isActive()) {
        rebuildView(-1);
        first();
    }
}

// Walks m_rows in order, so m_visible stays ascending and has the sort order of the rows.
// `keepRow` is a position in m_rows, or -1 for none. Of rows 0 to 4 with row 1 filtered out,
// m_visible is 0, 2, 3, 4, and a keepRow of 3 puts the cursor on 2.
void Dataset::rebuildView(int keepRow)
{
    m_visible.clear();
    m_visible.reserve(m_rows.size());
    int newCursor = -1;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        if (m_filtered && !m_filter.isEmpty() && !m_filter.matches(CachedRowView(*this, m_rows[i])))
            continue;
        if (static_cast<int>(i) == keepRow)
            newCursor = static_cast<int>(m_visible.size());
        m_visible.push_back(static_cast<int>(i));
    }
    if (m_visible.empty()) {
        m_cursor = -1;
        m_eof = m_bof = true;
        return;
    }
    // No row to keep, or the filter hides it: the cursor stays at its old place as far as
    // possible. An old cursor of 7 with 5 visible rows becomes 4, and -1 becomes 0.
    if (newCursor < 0)
        newCursor = std::clamp(m_cursor, 0, static_cast<int>(m_visible.size()) - 1);
    m_cursor = newCursor;
    m_eof = m_bof = false;
}

int Dataset::recNo() const
{
    ensureRows();
    // Counts from 1, with 0 for no current record; moveTo takes the same numbers.
    return m_cursor < 0 ? 0 : m_cursor + 1;
}

void Dataset::first()
{
    requireBrowse("First");
    m_cursor = m_visible.empty() ? -1 : 0;
    m_bof = true;
    m_eof = m_visible.empty();
}

void Dataset::last()
{
    requireBrowse("Last");
    m_cursor = static_cast<int>(m_visible.size()) - 1;
    m_eof = true;
    m_bof = m_visible.empty();
}

// On the last row the cursor stays and only m_eof is set. A loop until the end thus handles the
// last row before it stops.
void Dataset::next()
{
    requireBrowse("Next");
    if (m_cursor + 1 < static_cast<int>(m_visible.size())) {
        ++m_cursor;
        m_eof = false;
    } else {
        m_eof = true;
    }
    m_bof = m_visible.empty();
}

// The mirror of next: on the first row the cursor stays and only m_bof is set.
void Dataset::prior()
{
    requireBrowse("Prior");
    if (m_cursor > 0) {
        --m_cursor;
        m_bof = false;
    } else {
        m_bof = true;
    }
    m_eof = m_visible.empty();
}

bool Dataset::moveTo(int recNo)
{
    requireBrowse("Moving");
    // A number out of range changes neither the cursor nor the flags.
    if (recNo < 1 || recNo > static_cast<int>(m_visible.size()))
        return false;
    m_cursor = recNo - 1;
    m_eof = m_bof = false;
    return true;
}

// Tests the visible rows one by one from the top, whatever the index, and stops at the first
// match. Without a match the cursor stays where it was.
bool Dataset::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    requireBrowse("Locate");
    if (fields.size() != values.size())
        throw DbError(QStringLiteral("Locate on %1: %2 fields but %3 values").arg(m_table).arg(fields.size()).arg(values.size()));
    std::vector<int> columns;
    for (const QString &f : fields)
        columns.push_back(fieldIndex(f));
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (size_t i = 0; i < m_visible.size(); ++i) {
        const QVariantList &row = m_rows[m_visible[i]];
        // Stays true when no fields are given, so an empty list finds the first visible row.
        bool match = true;
        for (size_t c = 0; c < columns.size() && match; ++c) {
            const QVariant &have = row.at(columns[c]);
            const QVariant &want = values.at(static_cast<qsizetype>(c));
            // Null matches only null. With partialKey a text value matches as a beginning, "AB"
            // finding "ABC"; values of other types are still compared whole.
            if (have.isNull() || want.isNull())
                match = have.isNull() && want.isNull();
            else if (options.partialKey && want.typeId() == QMetaType::QString)
                match = have.toString().startsWith(want.toString(), cs);
            else
                match = compareValues(have, want, cs) == 0;
        }
        if (match) {
            m_cursor = static_cast<int>(i);
            m_eof = m_bof = false;
            return true;
        }
    }
    return false;
}

// Compares as many columns as both the index and the key have. A key of one value therefore equals
// each row with that value in the first index column, whatever the others hold.
int Dataset::compareRowToKey(const QVariantList &row, const QVariantList &key) const
{
    for (size_t c = 0; c < m_indexColumns.size() && c < static_cast<size_t>(key.size()); ++c) {
        const int r = compareValues(row.at(m_indexColumns[c]), key.at(static_cast<qsizetype>(c)));
        if (r != 0)
            return r;
    }
    return 0;
}

bool Dataset::findNearest(const QVariantList &key)
{
    requireBrowse("FindNearest");
    if (m_indexColumns.empty())
        throw DbError(QStringLiteral("%1: no index field names set for a key search").arg(m_table));
    // The binary search needs m_visible in the order of m_indexColumns, which sortRows followed by
    // rebuildView provides. It finds the first row not below the key: with 10, 20 and 30, the key
    // 15 stops at 20.
    const auto it = std::lower_bound(m_visible.begin(), m_visible.end(), key, [this](int row, const QVariantList &k) {
        return compareRowToKey(m_rows[row], k) < 0;
    });
    // Every row is below the key, as with 35 in that example: the cursor goes to the last row, or
    // to -1 when none is visible.
    if (it == m_visible.end()) {
        m_cursor = static_cast<int>(m_visible.size()) - 1;
        m_eof = true;
        return false;
    }
    m_cursor = static_cast<int>(it - m_visible.begin());
    m_eof = m_bof = false;
    return true;
}

bool Dataset::findKey(const QVariantList &key)
{
    const int before = m_cursor;
    const bool eofBefore = m_eof;
    // findNearest also succeeds on a greater row, so equality is tested separately. A short key
    // counts as found when the leading index columns match.
    if (findNearest(key) && compareRowToKey(m_rows[m_visible[m_cursor]], key) == 0)
        return true;
    m_cursor = before;
    m_eof = eofBefore;
    return false;
}

const QVariantList &Dataset::currentValues() const
{
    requireActive();
    // Tested first because calculate may run in the middle of an edit; the row being calculated is
    // then the one the handler has to see.
    if (m_state == State::CalcFields)
        return *m_calcRow;
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer;
    if (m_cursor < 0)
        throw DbError(QStringLiteral("%1: no current record").arg(m_table));
    return m_rows[m_visible[m_cursor]];
}

QVariant Dataset::valueAt(int index) const
{
    return currentValues().at(index);
}

QVariant Dataset::value(const QString &name) const
{
    return valueAt(fieldIndex(name));
}

QVariant Dataset::oldValue(const QString &name) const
{
    const int index = fieldIndex(name);
    if (m_state == State::Insert || m_cursor < 0)
        return {};
    // edit works on a copy, so the cached row keeps the stored values until post replaces it.
    return m_rows[m_visible[m_cursor]].at(index);
}

bool Dataset::isChanged(const QString &name) const
{
    const int index = fieldIndex(name);
    // A new record has no earlier values to compare with, so an assignment counts as a change.
    if (m_state == State::Insert)
        return m_assigned[static_cast<size_t>(index)];
    if (m_state != State::Edit)
        return false;
    const QVariant &before = m_rows[m_visible[m_cursor]].at(index);
    const QVariant &now = m_buffer.at(index);
    // Null against a value is a change, null against null is not; compareValues is left to two
    // real values.
    if (before.isNull() || now.isNull())
        return before.isNull() != now.isNull();
    return compareValues(before, now) != 0;
}

Field Dataset::field(const QString &name)
{
    return Field(*this, fieldIndex(name));
}

void Dataset::setValueAt(int index, const QVariant &value)
{
    if (m_state == State::CalcFields && isCalculatedIndex(index)) {
        setCalculatedValue(index, value);
        return;
    }
    // The two sides are kept apart: the handler may set only calculated fields, and an edit or
    // insert only table columns.
    if (m_state == State::CalcFields || ((m_state == State::Edit || m_state == State::Insert) && isCalculatedIndex(index)))
        throw DbError(QStringLiteral("Field '%1' cannot be modified").arg(m_fieldNames.at(index)));
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("%1 is not in edit or insert mode").arg(m_table));
    m_buffer[index] = value;
    // post builds its SQL from these marks, so a field that was never assigned is not written.
    m_assigned[static_cast<size_t>(index)] = true;
    // Run after each assignment, so calculated fields already follow the pending values before
    // post.
    calculate(m_buffer);
}

void Dataset::setValue(const QString &name, const QVariant &value)
{
    setValueAt(fieldIndex(name), value);
}

void Dataset::edit()
{
    requireBrowse("Edit");
    if (m_cursor < 0)
        throw DbError(QStringLiteral("%1: no record to edit").arg(m_table));
    // A copy: the cached row stays as it was, so cancel only has to drop the buffer, and post can
    // compare with the original. Nothing is sent to the database yet.
    m_buffer = m_rows[m_visible[m_cursor]];
    m_assigned.assign(m_fieldNames.size(), false);
    m_state = State::Edit;
}

void Dataset::append()
{
    requireBrowse("Append");
    m_buffer = QVariantList();
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer << QVariant();
    m_assigned.assign(m_fieldNames.size(), false);
    // Set before calculate, which puts back the state it finds when it is done.
    m_state = State::Insert;
    calculate(m_buffer);
}

// m_rows, m_visible and m_cursor were not touched by edit or append, so the record that was
// current before is current again.
void Dataset::cancel()
{
    if (m_state == State::Edit || m_state == State::Insert)
        m_state = State::Browse;
    m_buffer.clear();
    m_assigned.clear();
}

namespace {

// Brings an assigned value to the column's type, so that post compares and binds like with like.
// Null, a value of the right type and a column of unknown type pass unchanged.
QVariant converted(const QVariant &value, int typeId, const QString &field)
{
    if (value.isNull() || value.typeId() == typeId || typeId == QMetaType::UnknownType)
        return value;
    QVariant v = value;
    // Typed numbers often carry blanks: " 12 " becomes 12, while "abc" fails to convert and
    // throws.
    if (v.typeId() == QMetaType::QString && (typeId == QMetaType::Double || typeId == QMetaType::Int
                                             || typeId == QMetaType::LongLong || typeId == QMetaType::Short))
        v = v.toString().trimmed();
    if (!v.convert(QMetaType(typeId)))
        throw DbError(QStringLiteral("'%1' is not a valid value for field %2").arg(value.toString(), field));
    return v;
}

} // namespace

// Fetches the row as the database holds it after the write, with what defaults and triggers put
// in. `keyValues` must be in the order of m_keyFields, and there must be a key, or the WHERE
// clause would be empty.
QVariantList Dataset::selectRowByKey(const QVariantList &keyValues)
{
    QStringList where;
    for (const QString &k : std::as_const(m_keyFields))
        where << quoteIdentifier(k) + QStringLiteral(" = ?");
    QSqlQuery q = m_connection.exec(QStringLiteral("SELECT * FROM %1 WHERE %2")
                                        .arg(quoteIdentifier(m_table), where.join(QStringLiteral(" AND "))),
                                    keyValues);
    if (!q.next())
        throw DbError(QStringLiteral("%1: the record just written cannot be read back").arg(m_table));
    QVariantList row;
    for (int i = 0; i < m_tableColumns; ++i)
        row << q.value(i);
    for (int i = m_tableColumns; i < fieldCount(); ++i)
        row << QVariant(); // the caller calculates them
    return row;
}

void Dataset::setCalculatedValue(int index, const QVariant &value)
{
    // Turns the field position into one in m_calculated: with 8 table columns, position 9 is the
    // second definition, at 1.
    const CalculatedField &c = m_calculated[static_cast<size_t>(index - m_tableColumns)];
    QVariant v = value.isNull() || c.type.id() == QMetaType::QVariant ? value : converted(value, c.type.id(), c.name);
    // Text that is too long is cut without an error: with size 3, "ABCDE" is stored as "ABC".
    if (c.size > 0 && v.typeId() == QMetaType::QString && v.toString().size() > c.size)
        v = v.toString().left(c.size);
    (*m_calcRow)[index] = v;
}

// Writes the pending record, reads it back by key when there is one, and puts the result into the
// cached rows. The state and the buffer change only after the write, so when the write throws, the
// edit is still there to be corrected or cancelled.
void Dataset::post()
{
    requireActive();
    if (m_state != State::Edit && m_state != State::Insert)
        throw DbError(QStringLiteral("%1 is not in edit or insert mode").arg(m_table));
    // Runs before the buffer is copied, so values the hook assigns are checked and written with
    // the rest.
    if (m_beforePost)
        m_beforePost(*this);

    QVariantList row = m_buffer;
    // Calculated fields are never marked as assigned, so this loop and the ones that build the SQL
    // pass over them.
    for (int i = 0; i < fieldCount(); ++i) {
        if (!m_assigned[static_cast<size_t>(i)])
            continue;
        // The Firebird driver of QtSql would store 0 or '' for a null bound
        // to a NOT NULL column; refuse it the way the database would.
        if (row.at(i).isNull() && m_required[static_cast<size_t>(i)])
            throw DbError(QStringLiteral("Field '%1' must have a value").arg(m_fieldNames.at(i)));
        row[i] = converted(row.at(i), m_fieldTypes[static_cast<size_t>(i)], m_fieldNames.at(i));
    }

    // Without a transaction of the caller, the write and the read-back form
    // one of their own, so the row read back is the row written.
    std::optional<TransactionGuard> guard;
    // If something below throws, the guard goes out of scope without a commit. In a transaction of
    // the caller, the commit is the caller's.
    if (!m_connection.inTransaction())
        guard.emplace(m_connection);

    const QString table = quoteIdentifier(m_table);
    if (m_state == State::Edit) {
        const QVariantList &original = m_rows[m_visible[m_cursor]];
        QStringList sets;
        QVariantList params;
        for (int i = 0; i < fieldCount(); ++i) {
            if (!m_assigned[static_cast<size_t>(i)])
                continue;
            // Assigned fields whose value is still the original are left out. When none remains,
            // no UPDATE runs at all, and so no trigger fires.
            const bool same = row.at(i).isNull() == original.at(i).isNull()
                              && (row.at(i).isNull() || (row.at(i) == original.at(i)));
            if (same)
                continue;
            sets << quoteIdentifier(m_fieldNames.at(i)) + QStringLiteral(" = ?");
            params << row.at(i);
        }
        // The placeholders are positional: the SET values are in `params` already, and the WHERE
        // values must be added after them.
        if (!sets.isEmpty()) {
            QStringList where;
            if (!m_keyIndexes.empty()) {
                for (int k : m_keyIndexes) {
                    where << quoteIdentifier(m_fieldNames.at(k)) + QStringLiteral(" = ?");
                    // The original key value, not the new one, so that the row is found even when
                    // the edit changes the key itself.
                    params << original.at(k);
                }
            } else {
                // Without a key the row is identified by all its original values that can be
                // compared, which also notices a change made by others.
                for (int i = 0; i < m_tableColumns; ++i) {
                    const int t = m_fieldTypes[static_cast<size_t>(i)];
                    if (t == QMetaType::QByteArray)
                        continue; // blobs cannot be compared
                    // In SQL a comparison with null is never true, so a null needs IS NULL and
                    // takes no parameter.
                    if (original.at(i).isNull()) {
                        where << quoteIdentifier(m_fieldNames.at(i)) + QStringLiteral(" IS NULL");
                    } else {
                        where << quoteIdentifier(m_fieldNames.at(i)) + QStringLiteral(" = ?");
                        params << original.at(i);
                    }
                }
            }
            {
                QSqlQuery q = m_connection.exec(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                                    .arg(table, sets.join(QStringLiteral(", ")),
                                                         where.join(QStringLiteral(" AND "))),
                                                params);
                if (q.numRowsAffected() == 0)
                    throw DbError(QStringLiteral("%1: the record to update was not found (changed or deleted by another user?)")
                                      .arg(m_table));
            }
            if (!m_keyIndexes.empty()) {
                QVariantList key;
                // Here the new values are right: after the UPDATE the record is stored under them.
                for (int k : m_keyIndexes)
                    key << row.at(k);
                row = selectRowByKey(key);
            }
        }
        if (guard)
            guard->commit();
        // selectRowByKey leaves the calculated places null, so they are filled before the row goes
        // into the cache.
        calculate(row);
        const int rowIndex = m_visible[m_cursor];
        m_rows[rowIndex] = row;
        stampRows();
        m_state = State::Browse;
        m_buffer.clear();
        if (!m_indexColumns.empty()) {
            sortRows();
            // Sorting may have moved the row, so it is searched by value. Without an index its
            // position has not changed.
            const auto found = std::find(m_rows.begin(), m_rows.end(), row);
            rebuildView(static_cast<int>(found - m_rows.begin()));
        } else {
            rebuildView(rowIndex);
        }
        return;
    }

    // Insert: name only the assigned fields, so that the table's defaults
    // and insert triggers fill the rest; read the stored row back by key.
    QStringList columns;
    QStringList marks;
    QVariantList params;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!m_assigned[static_cast<size_t>(i)])
            continue;
        columns << quoteIdentifier(m_fieldNames.at(i));
        marks << QStringLiteral("?");
        params << row.at(i);
    }
    // An INSERT with an empty column list is not valid SQL; DEFAULT VALUES covers a record in
    // which nothing was assigned.
    QString sql = columns.isEmpty()
                      ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table)
                      : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    if (!m_keyIndexes.empty()) {
        QStringList keys;
        for (int k : m_keyIndexes)
            keys << quoteIdentifier(m_fieldNames.at(k));
        // The key may come from a trigger or a default and not be known here, so the statement
        // itself returns it, in the order selectRowByKey expects.
        sql += QStringLiteral(" RETURNING ") + keys.join(QStringLiteral(", "));
    }
    QVariantList key;
    {
        QSqlQuery q = m_connection.exec(sql, params);
        if (!m_keyIndexes.empty()) {
            if (!q.next())
                throw DbError(QStringLiteral("%1: the key of the new record was not returned").arg(m_table), sql);
            for (int k = 0; k < static_cast<int>(m_keyIndexes.size()); ++k)
                key << q.value(k);
        }
    }
    // Without a key there is nothing to read back by, and the cached row holds just the values
    // assigned here.
    if (!m_keyIndexes.empty())
        row = selectRowByKey(key);
    if (guard)
        guard->commit();
    calculate(row);
    m_rows.push_back(row);
    stampRows();
    m_state = State::Browse;
    m_buffer.clear();
    sortRows();
    // The row was added at the end, but sortRows may have moved it, so rebuildView gets the place
    // where it is now.
    const auto found = std::find(m_rows.begin(), m_rows.end(), row);
    rebuildView(static_cast<int>(found - m_rows.begin()));
}

// Identifies the row as post does, by key or else by its comparable values, and removes it from
// the cache once the statement has run.
void Dataset::deleteRecord()
{
    requireBrowse("Delete");
    if (m_cursor < 0)
        throw DbError(QStringLiteral("%1: no record to delete").arg(m_table));
    const int rowIndex = m_visible[m_cursor];
    // A reference into m_rows, good only until the row is erased below.
    const QVariantList &original = m_rows[rowIndex];
    QStringList where;
    QVariantList params;
    if (!m_keyIndexes.empty()) {
        for (int k : m_keyIndexes) {
            where << quoteIdentifier(m_fieldNames.at(k)) + QStringLiteral(" = ?");
            params << original.at(k);
        }
    } else {
        for (int i = 0; i < m_tableColumns; ++i) {
            if (m_fieldTypes[static_cast<size_t>(i)] == QMetaType::QByteArray)
                continue;
            // As in post, a null has to be tested with IS NULL.
            if (original.at(i).isNull()) {
                where << quoteIdentifier(m_fieldNames.at(i)) + QStringLiteral(" IS NULL");
            } else {
                where << quoteIdentifier(m_fieldNames.at(i)) + QStringLiteral(" = ?");
                params << original.at(i);
            }
        }
    }
    // Without a key, identical rows cannot be told apart: delete just one.
    const QString limit = m_keyIndexes.empty() ? QStringLiteral(" ROWS 1") : QString();
    m_connection.exec(QStringLiteral("DELETE FROM %1 WHERE %2%3")
                          .arg(quoteIdentifier(m_table), where.join(QStringLiteral(" AND ")), limit),
                      params);
    // Every later row moves up by one, so the positions in m_visible are wrong until rebuildView
    // below.
    m_rows.erase(m_rows.begin() + rowIndex);
    stampRows();
    const int cursor = m_cursor;
    rebuildView(-1);
    // The cursor keeps its number and so lands on the following record: after deleting the third
    // of five, the former fourth is current. After deleting the last one, it is the new last.
    if (!m_visible.empty())
        m_cursor = std::min(cursor, static_cast<int>(m_visible.size()) - 1);
}

} // namespace zapra::db
