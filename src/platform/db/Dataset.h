#pragma once

#include "platform/db/Filter.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QMetaType>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

class QSqlQuery;
class QSqlRecord;

namespace zapra::db {

class Connection;
class Dataset;

/// One field of a dataset's current row (or of its edit buffer).
class Field
{
public:
    Field(Dataset &dataset, int index) : m_dataset(&dataset), m_index(index) {}

    QString name() const;
    QVariant value() const;
    bool isNull() const;
    QString asString() const;         ///< null reads as ""
    qint32 asInteger() const;         ///< null reads as 0; throws DbError when not a 32-bit integer
    qint64 asLargeInt() const;        ///< null reads as 0
    qint16 asSmallInt() const;        ///< throws DbError outside -32768..32767
    double asFloat() const;           ///< null reads as 0
    bool asBoolean() const;           ///< numbers: non-zero; text: "True"/"T"/"1"

    void setValue(const QVariant &value);
    void clear();

private:
    Dataset *m_dataset;
    int m_index;
};

/// How Dataset::locate compares.
struct LocateOptions
{
    bool caseInsensitive = false;
    bool partialKey = false; ///< text fields match by prefix
};

/// A table with all its rows cached in memory, like the table objects of the
/// data modules: a cursor over the visible rows, fields by name, an order by
/// index field names, typed filters on the cached rows, Locate, and
/// Edit/Append/Post/Delete written back through parameterized statements.
///
/// Posts and deletes run on the connection's current transaction, or commit
/// on their own when none is active.
class Dataset
{
public:
    /// CalcFields: only while the calculation handler runs.
    enum class State { Inactive, Browse, Edit, Insert, CalcFields };

    Dataset(Connection &connection, const QString &tableName);
    ~Dataset();
    /// The statements `open` describes a table with: its primary key's
    /// columns (the table's name bound to the one parameter), its columns
    /// without rows, and its rows.
    static QString primaryKeyStatement();
    static QString columnsStatement(const QString &tableName);
    static QString rowsStatement(const QString &tableName);
    /// The columns of a table (its name bound to the one parameter) as the
    /// database's catalogue lists them, in the order of `SELECT *`; read by
    /// `catalogueColumns`. A table with rows on demand is described so: a
    /// statement over the table itself makes the engine load the whole
    /// table's metadata (and the collations of its columns), which its
    /// catalogue rows cost a fraction of.
    static QString catalogueColumnsStatement();
    /// The record of the rows of `catalogueColumnsStatement` run for
    /// `tableName`, read to the end: each column's name, the type its
    /// values have, and whether it is required, as `columnsStatement`
    /// describes them. Empty when the query has no rows (no such table).
    static QSqlRecord catalogueColumns(QSqlQuery &rows, const QString &tableName);
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    QString tableName() const { return m_table; }
    Connection &connection() const { return m_connection; }

    /// Reads the table's structure, key and every row. Throws DbError.
    void open();
    void close();
    /// Reads all rows again; keeps the cursor on the same key when it can.
    void refresh();

    /// With rows on demand, `open()` reads only the table's structure; the
    /// rows are read at the first access that needs them (navigation,
    /// record count, values, locate, edit). Set before opening. For tables
    /// that may hold many rows which most runs never browse.
    void setRowsOnDemand(bool on) { m_rowsOnDemand = on; }
    bool rowsOnDemand() const { return m_rowsOnDemand; }
    /// The table was changed by other statements: the next access that needs
    /// the rows reads them again (the cursor stays on the same key when it
    /// can). Nothing is read now; a dataset not open is left alone.
    void invalidateRows();
    /// Whether the cached rows are read and current (false after
    /// `invalidateRows()` or while rows on demand were not needed yet).
    bool rowsCurrent() const { return m_rowsCurrent; }
    /// Changes whenever the cached rows may have changed (read, invalidated,
    /// posted, deleted, closed); unique over all datasets of the process, so
    /// that something built from the rows can tell whether it is still
    /// current, even for a new dataset at the address of a freed one.
    std::uint64_t rowsStamp() const { return m_rowsStamp; }
    /// Changes whenever the fields may have changed (opened, closed);
    /// unique over all datasets of the process, as rowsStamp: indexes from
    /// `indexOfField` stay valid while it stays the same.
    std::uint64_t fieldsStamp() const { return m_fieldsStamp; }
    /// The index of the field `name` (throws DbError when there is none) and
    /// the current row's value of the field at an index: for a caller that
    /// reads the same fields many times (kept with `fieldsStamp`).
    int indexOfField(const QString &name) const { return fieldIndex(name); }
    QVariant valueOfField(int index) const { return valueAt(index); }
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }

    QStringList fieldNames() const { return m_fieldNames; }
    int fieldCount() const { return static_cast<int>(m_fieldNames.size()); }
    bool hasField(const QString &name) const;
    QStringList keyFields() const { return m_keyFields; }

    /// Orders the rows by these fields ("F1;F2"), ascending; empty keeps the
    /// table's natural order. Throws DbError for an unknown field.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const { return m_indexFieldNames.join(QLatin1Char(';')); }

    void setFilter(const Filter &filter);
    Filter filter() const { return m_filter; }
    void setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }

    int recordCount() const
    {
        ensureRows();
        return static_cast<int>(m_visible.size());
    }
    bool isEmpty() const
    {
        ensureRows();
        return m_visible.empty();
    }
    int recNo() const; ///< 1-based position among the visible rows, 0 when empty

    void first();
    void last();
    void next();
    void prior();
    bool moveTo(int recNo);
    bool eof() const
    {
        ensureRows();
        return m_eof;
    }
    bool bof() const
    {
        ensureRows();
        return m_bof;
    }

    /// Moves to the first visible row whose fields equal the values.
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    /// With an index set: moves to the first visible row whose index fields
    /// are at least `key`; false (cursor at eof) when there is none.
    bool findNearest(const QVariantList &key);
    /// With an index set: moves to the row whose index fields equal `key`.
    bool findKey(const QVariantList &key);

    /// The stored value of a field while it is being edited (null while
    /// inserting), and whether the edit assigned it a different value.
    QVariant oldValue(const QString &name) const;
    bool isChanged(const QString &name) const;

    Field field(const QString &name);
    Field fieldByIndex(int index) { return Field(*this, index); }
    QVariant value(const QString &name) const;
    void setValue(const QString &name, const QVariant &value);

    void edit();
    void append();
    /// Writes the edit buffer. The before-post handler runs first; when it
    /// throws, nothing is written and the dataset stays in its edit state.
    void post();
    void cancel();
    void deleteRecord();

    /// Runs before every post; throw (AbortPost or DbError) to refuse it.
    void setBeforePost(std::function<void(Dataset &)> handler) { m_beforePost = std::move(handler); }

    // ---- calculated fields
    //
    // A calculated field is not a column of the table: it follows the
    // table's columns in the field list, and the calculation handler gives
    // it its value for every row from the row's other fields. The handler
    // runs for each row as it is read (open, re-reads), for a posted row
    // and for the edit buffer whenever one of its table fields is set; the
    // values are kept with the cached rows, so moving the cursor, filters
    // and indexes see them. They are never written, never part of a key and
    // never named in a statement the dataset builds.
    //
    // Calculated fields are added while the dataset is closed (the
    // before-open handler is the place) and are dropped when it closes, so
    // each opening defines its own; refresh() keeps them.

    /// Adds a calculated field of this type; `size` limits the length of a
    /// text (0: no limit). Throws DbError while open, for a name that is not
    /// a plain identifier or is already taken, or for a type without values.
    void addCalculatedField(const QString &name, QMetaType type, int size = 0);
    bool isCalculated(const QString &name) const;
    /// Names of the calculated fields, in the order they were added.
    QStringList calculatedFieldNames() const;
    /// The value type and size of a calculated field (throws DbError for
    /// another name).
    QMetaType calculatedFieldType(const QString &name) const;
    int calculatedFieldSize(const QString &name) const;
    /// Computes the calculated fields of the current row: read its fields,
    /// set the calculated ones (setting a table field throws DbError).
    void setOnCalcFields(std::function<void(Dataset &)> handler) { m_onCalcFields = std::move(handler); }
    /// Runs at the start of open(), while the dataset is still closed.
    void setBeforeOpen(std::function<void(Dataset &)> handler) { m_beforeOpen = std::move(handler); }

private:
    friend class Field;
    class CachedRowView;

    int fieldIndex(const QString &name) const; // throws DbError
    const QVariantList &currentValues() const;
    QVariant valueAt(int index) const;
    void setValueAt(int index, const QVariant &value);
    void ensureRows() const;
    void reloadRows();
    void readRows(QSqlQuery &query);
    void requireActive() const;
    void requireBrowse(const char *operation) const;
    void rebuildView(int keepRow);
    void sortRows();
    int compareRowToKey(const QVariantList &row, const QVariantList &key) const;
    QVariantList selectRowByKey(const QVariantList &keyValues);
    void fetchStructure();
    void openDataset(bool runBeforeOpen);
    bool isCalculatedIndex(int index) const { return index >= m_tableColumns; }
    /// Fills the calculated fields of `row` through the handler.
    void calculate(QVariantList &row);
    void setCalculatedValue(int index, const QVariant &value);

    struct CalculatedField
    {
        QString name;
        QMetaType type;
        int size = 0;
    };
    std::vector<CalculatedField> m_calculated; // defined for the next or current opening
    int m_tableColumns = 0;                      // fields before the calculated ones
    QVariantList *m_calcRow = nullptr;          // the row the handler computes
    State m_stateBeforeCalc = State::Inactive;
    std::function<void(Dataset &)> m_onCalcFields;
    std::function<void(Dataset &)> m_beforeOpen;

    Connection &m_connection;
    QString m_table;
    State m_state = State::Inactive;

    QStringList m_fieldNames;
    QHash<QString, int> m_fieldIndex; // upper-case name -> index
    std::vector<int> m_fieldTypes;    // QMetaType ids of the columns
    std::vector<bool> m_required;     // NOT NULL columns
    QStringList m_keyFields;
    std::vector<int> m_keyIndexes;

    std::vector<QVariantList> m_rows; // every cached row, in index order
    bool m_rowsOnDemand = false;
    bool m_rowsCurrent = false; // m_rows holds the table as last read
    std::uint64_t m_rowsStamp = 0;
    std::uint64_t m_fieldsStamp = 0;
    void stampRows();
    std::vector<int> m_visible;       // indexes into m_rows passing the filter
    int m_cursor = -1;                // index into m_visible
    bool m_eof = true;
    bool m_bof = true;

    QStringList m_indexFieldNames;
    std::vector<int> m_indexColumns;
    Filter m_filter;
    bool m_filtered = false;

    QVariantList m_buffer;
    std::vector<bool> m_assigned;
    std::function<void(Dataset &)> m_beforePost;
};

/// The indexes of a fixed list of fields of a dataset, looked up by name
/// again only when its fields may have changed (`Dataset::fieldsStamp`): for
/// code that reads the same fields for every row of a batch.
class FieldIndexes
{
public:
    explicit FieldIndexes(QStringList names) : m_names(std::move(names)) {}
    /// The indexes of the names in `dataset`, in their order; throws
    /// DbError for a name the dataset has no field of.
    const std::vector<int> &in(const Dataset &dataset);

private:
    QStringList m_names;
    std::uint64_t m_stamp = std::numeric_limits<std::uint64_t>::max(); // no dataset's stamp
    std::vector<int> m_indexes;
};

/// Quotes a table or field name for SQL after checking that it is a plain
/// identifier; anything else is refused (names never come from user input).
QString quoteIdentifier(const QString &name);

} // namespace zapra::db
