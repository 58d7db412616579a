/*
 * Loads a table's column layout from Firebird's system tables and checks values against it before
 * they are bound. TableColumns builds one TTableColumns per database and table and hands out the
 * cached object from then on. The name overloads of FitText and FitInteger resolve the column
 * through Get, then pass on to the TColumnInfo overloads, which return the value to bind or throw
 * ERecordRefused.
 */
#include "data/store/uTableColumns.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QSqlQuery>

#include <limits>
#include <map>
#include <memory>

namespace zapra::data {

namespace {

// An unlisted code becomes Other, which passes both checks: FitText sees a CharLength of 0 and
// FitInteger keeps its 64-bit range.
TColumnType TypeOfCode(int code)
{
    switch (code) {
    case 7: return TColumnType::SmallInt;
    case 8: return TColumnType::Integer;
    case 16: return TColumnType::BigInt;
    case 10:
    case 27: return TColumnType::Double;
    case 12: return TColumnType::Date;
    case 35: return TColumnType::Timestamp;
    case 14:
    case 37: return TColumnType::Text;
    case 261: return TColumnType::Blob;
    default: return TColumnType::Other;
    }
}

} // namespace

TTableColumns::TTableColumns(QString table, std::vector<TColumnInfo> columns)
    : m_table(std::move(table)), m_columns(std::move(columns))
{
    // The map holds positions in m_columns, so the vector must not be reordered after this.
    for (std::size_t i = 0; i < m_columns.size(); ++i) {
        const QString key = m_columns[i].Name.toUpper();
        if (!m_byUpperName.contains(key)) // the first of a name answers
            m_byUpperName.insert(key, i);
    }
}

const TColumnInfo *TTableColumns::Find(const QString &name) const
{
    // Names usually come as the database declares them: upper case.
    auto it = m_byUpperName.constFind(name);
    // A column declared in mixed case is indexed in upper case, so even its exact name is found by
    // this second lookup.
    if (it == m_byUpperName.constEnd())
        it = m_byUpperName.constFind(name.toUpper());
    return it == m_byUpperName.constEnd() ? nullptr : &m_columns[*it];
}

const TColumnInfo &TTableColumns::Get(const QString &name) const
{
    const TColumnInfo *c = Find(name);
    // Not an ERecordRefused: a handler for refused values does not catch a wrong column name.
    if (!c)
        throw std::logic_error("Table " + m_table.toStdString() + " has no column " + name.toStdString());
    return *c;
}

QString TTableColumns::FitText(const QString &column, const QString &text) const
{
    return FitText(Get(column), text);
}

QString TTableColumns::FitText(const TColumnInfo &c, const QString &text) const
{
    if (c.CharLength <= 0 || text.size() <= c.CharLength)
        return text;
    // Only the excess is scanned. For a width of 3, "AB   " is cut to "AB ", while "ABCD" and "AB
    // C" are refused.
    for (qsizetype i = c.CharLength; i < text.size(); ++i)
        if (text.at(i) != QLatin1Char(' ')) {
            // Trailing blanks would be dropped; leading ones are stored, so
            // they count (" S" has 2 characters).
            QString stored = text;
            while (stored.endsWith(QLatin1Char(' ')))
                stored.chop(1);
            // One arg call fills all places at once, so a "%2" inside the refused text is not
            // taken for a placeholder.
            throw ERecordRefused(QStringLiteral("The text \"%1\" is too long for %2.%3: it has %4 characters, the column holds %5.")
                                     .arg(stored, m_table, c.Name, QString::number(stored.size()),
                                          QString::number(c.CharLength)));
        }
    return text.left(c.CharLength);
}

qint64 TTableColumns::FitInteger(const QString &column, qint64 value) const
{
    return FitInteger(Get(column), value);
}

qint64 TTableColumns::FitInteger(const TColumnInfo &c, qint64 value) const
{
    // The full 64-bit range stays for every type but the two below; a SmallInt column takes 32767
    // and refuses 32768.
    qint64 low = std::numeric_limits<qint64>::min();
    qint64 high = std::numeric_limits<qint64>::max();
    if (c.Type == TColumnType::SmallInt) {
        low = std::numeric_limits<qint16>::min();
        high = std::numeric_limits<qint16>::max();
    } else if (c.Type == TColumnType::Integer) {
        low = std::numeric_limits<qint32>::min();
        high = std::numeric_limits<qint32>::max();
    }
    if (value < low || value > high)
        throw ERecordRefused(QStringLiteral("The value %1 does not fit %2.%3 (%4 to %5).")
                                 .arg(QString::number(value), m_table, c.Name, QString::number(low),
                                      QString::number(high)));
    return value;
}

const TTableColumns &TableColumns(zapra::db::Connection &connection, const QString &table)
{
    // The layout of a table does not change while the program runs; the
    // database file tells two databases apart (tests open many in turn).
    static std::map<QString, std::unique_ptr<TTableColumns>> cache;
    // The table name is upper-cased, so "konstr10" and "KONSTR10" share one entry.
    const QString key = connection.database().databaseName() + QLatin1Char('|') + table.toUpper();
    if (auto it = cache.find(key); it != cache.end())
        return *it->second;

    // System names are blank-padded, hence TRIM: the name index and the BOOLEAN comparison need
    // them bare. A column's own null flag goes before that of its domain, and 0 stands in when
    // neither is set.
    QSqlQuery q = connection.exec(
        QStringLiteral("SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE, f.RDB$CHARACTER_LENGTH, "
                       "COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0), TRIM(rf.RDB$FIELD_SOURCE) "
                       "FROM RDB$RELATION_FIELDS rf JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
                       "WHERE rf.RDB$RELATION_NAME = ? ORDER BY rf.RDB$FIELD_POSITION"),
        {table.toUpper()});
    std::vector<TColumnInfo> columns;
    while (q.next()) {
        TColumnInfo c;
        c.Name = q.value(0).toString();
        c.Type = TypeOfCode(q.value(1).toInt());
        c.CharLength = c.Type == TColumnType::Text ? q.value(2).toInt() : 0;
        c.NotNull = q.value(3).toInt() != 0;
        c.IsBoolean = q.value(4).toString() == QLatin1String("BOOLEAN");
        columns.push_back(c);
    }
    // Thrown before anything is cached, so a table created later is found by the next call.
    if (columns.empty())
        throw zapra::db::DbError(QStringLiteral("Table %1 does not exist").arg(table));
    auto entry = std::make_unique<TTableColumns>(table.toUpper(), std::move(columns));
    // The reference survives the move below, since only the pointer moves; callers may keep it
    // because no entry is ever removed.
    const TTableColumns &result = *entry;
    cache.emplace(key, std::move(entry));
    return result;
}

QString ParameterMarks(int count)
{
    QString marks;
    // Three characters per mark are enough: a count of 3 gives "?, ?, ?", 7 of the 9 reserved.
    marks.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return marks;
}

qint64 SupportKeyFromText(const QString &text)
{
    bool ok = false;
    // Blanks around the number are accepted; empty text, other characters or a number beyond 64
    // bits clear ok.
    const qint64 key = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("\"%1\" is not a valid support key").arg(text).toStdString());
    return key;
}

zapra::db::Connection &ProjectConnection()
{
    if (!DM_ZAPRA_PRJDB)
        throw std::logic_error("The project database is not open");
    return DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
}

} // namespace zapra::data
