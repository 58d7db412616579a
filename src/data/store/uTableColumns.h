#pragma once

// The columns of a database table as the database declares them (type,
// width in characters, nullability), read once per database and table, and
// the checks the stores apply before they bind a value: a text that does
// not fit its column, or a number its column cannot hold, is refused with
// a message that names the column, instead of failing inside the driver.

#include <QHash>
#include <QString>
#include <QVariant>

#include <stdexcept>
#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::data {

/// A value the store will not write, with the reason for the user.
class ERecordRefused : public std::runtime_error
{
public:
    explicit ERecordRefused(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

/// Firebird's codes of the column types the program's tables use.
enum class TColumnType {
    SmallInt,
    Integer,
    BigInt,
    Double,
    Date,
    Timestamp,
    Text, ///< CHAR or VARCHAR
    Blob,
    Other
};

struct TColumnInfo
{
    QString Name;
    TColumnType Type = TColumnType::Other;
    int CharLength = 0; ///< characters of a text column, else 0
    bool NotNull = false;
    bool IsBoolean = false; ///< the 0/1 domain "BOOLEAN"
};

/// The columns of one table in their declared order.
class TTableColumns
{
public:
    TTableColumns(QString table, std::vector<TColumnInfo> columns);

    const QString &Table() const { return m_table; }
    const std::vector<TColumnInfo> &Columns() const { return m_columns; }
    /// The column of that name (case-insensitive), or null.
    const TColumnInfo *Find(const QString &name) const;
    /// As Find; std::logic_error when the table has no such column.
    const TColumnInfo &Get(const QString &name) const;

    /// `text` as it may be bound to the column: trailing blanks beyond the
    /// column's width are dropped (they carry nothing, and readers pad
    /// fixed fields again); any other excess is refused.
    QString FitText(const QString &column, const QString &text) const;
    /// As FitText, for a column of this table already in hand (a row of a
    /// few hundred values finds none by name).
    QString FitText(const TColumnInfo &column, const QString &text) const;
    /// The whole number for an integer column; refused when the column's
    /// type cannot hold it.
    qint64 FitInteger(const QString &column, qint64 value) const;
    qint64 FitInteger(const TColumnInfo &column, qint64 value) const;

private:
    QString m_table;
    std::vector<TColumnInfo> m_columns;
    /// Index of each column by its upper-case name: the stores look columns
    /// up by name for every value they write.
    QHash<QString, std::size_t> m_byUpperName;
};

/// The columns of `table` in the database of `connection`, read from the
/// system tables on first use and kept for the run (per database file).
/// Throws DbError when the table does not exist.
const TTableColumns &TableColumns(zapra::db::Connection &connection, const QString &table);

/// "?, ?, ..." with `count` marks.
QString ParameterMarks(int count);

/// A support key given as decimal text (CurrentSupportKeyText), as the
/// number that is bound to statements; std::invalid_argument when the text
/// is not a 64-bit integer.
qint64 SupportKeyFromText(const QString &text);

/// The connection of the project data module; std::logic_error when the
/// data modules are not created.
zapra::db::Connection &ProjectConnection();

} // namespace zapra::data
