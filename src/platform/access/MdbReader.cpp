/*
 * Reads Access tables through libmdb in an isolated process and writes them into an SQLite
 * database. The calling process checks the file and loads the library; the isolated function then
 * opens the file, converts its rows to typed values and serialises them into a byte array. The
 * caller decodes that array with the matching stream operator, so both operators must keep the
 * same field order. CopyTablesToSqlite is a separate step that takes the decoded tables and
 * creates, fills and indexes them in one transaction.
 */
#include "platform/access/MdbReader.h"

#include "platform/sandbox/LibraryLoader.h"
#include "platform/sandbox/ProcessIsolation.h"

#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSqlError>
#include <QSqlQuery>

#include <mdbtools.h>

#include <memory>

namespace zapra::access {

namespace {

/// The functions of libmdb the program calls, looked up at the first
/// Access database read (platform/sandbox/LibraryLoader.h).
struct TLibMdb
{
    // Each pointer takes its type from the mdbtools header, so calls through it are type-checked
    // like direct ones, while decltype itself needs no link to the library.
    decltype(&::mdb_open) mdb_open = nullptr;
    decltype(&::mdb_close) mdb_close = nullptr;
    decltype(&::mdb_set_date_fmt) mdb_set_date_fmt = nullptr;
    decltype(&::mdb_set_boolean_fmt_numbers) mdb_set_boolean_fmt_numbers = nullptr;
    decltype(&::mdb_read_catalog) mdb_read_catalog = nullptr;
    decltype(&::mdb_is_system_table) mdb_is_system_table = nullptr;
    decltype(&::mdb_read_table) mdb_read_table = nullptr;
    decltype(&::mdb_free_tabledef) mdb_free_tabledef = nullptr;
    decltype(&::mdb_read_columns) mdb_read_columns = nullptr;
    decltype(&::mdb_rewind_table) mdb_rewind_table = nullptr;
    decltype(&::mdb_bind_column) mdb_bind_column = nullptr;
    decltype(&::mdb_fetch_row) mdb_fetch_row = nullptr;
    QString error; ///< why the library cannot be used, empty when it can
};

const TLibMdb &libMdb()
{
    // A local static is initialised once, even with several threads calling. A failed load is kept
    // as well: its error stays for the life of the process and the load is not tried again.
    static const TLibMdb functions = [] {
        TLibMdb f;
        platform::TLoadedLibrary library("libmdb.so.3");
        ZAPRA_RESOLVE(library, f, mdb_open);
        ZAPRA_RESOLVE(library, f, mdb_close);
        ZAPRA_RESOLVE(library, f, mdb_set_date_fmt);
        ZAPRA_RESOLVE(library, f, mdb_set_boolean_fmt_numbers);
        ZAPRA_RESOLVE(library, f, mdb_read_catalog);
        ZAPRA_RESOLVE(library, f, mdb_is_system_table);
        ZAPRA_RESOLVE(library, f, mdb_read_table);
        ZAPRA_RESOLVE(library, f, mdb_free_tabledef);
        ZAPRA_RESOLVE(library, f, mdb_read_columns);
        ZAPRA_RESOLVE(library, f, mdb_rewind_table);
        ZAPRA_RESOLVE(library, f, mdb_bind_column);
        ZAPRA_RESOLVE(library, f, mdb_fetch_row);
        f.error = library.Error();
        return f;
    }();
    return functions;
}

// Reduces the Access column types to the three kinds that the rows and the SQLite columns use.
// Dates and all types not listed here travel as text.
int storedType(int mdbType)
{
    switch (mdbType) {
    // Booleans can join the integers because openFile has libmdb print them as numbers.
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
        return QMetaType::LongLong;
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return QMetaType::Double;
    default:
        return QMetaType::QString;
    }
}

// Closes the file on each way out of the isolated functions, including early failures. The pointer
// is still null when opening failed, hence the test.
struct TMdbHandle
{
    MdbHandle *mdb = nullptr;
    ~TMdbHandle()
    {
        if (mdb)
            libMdb().mdb_close(mdb);
    }
};

/// The user tables' catalogue entries of an open file.
std::vector<MdbCatalogEntry *> userTables(MdbHandle *mdb)
{
    // The entries belong to the catalogue of the open handle, so they may be used only while that
    // handle stays open.
    std::vector<MdbCatalogEntry *> entries;
    if (!libMdb().mdb_read_catalog(mdb, MDB_TABLE))
        return entries;
    for (unsigned int i = 0; i < mdb->num_catalog; ++i) {
        auto *entry = static_cast<MdbCatalogEntry *>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE && !libMdb().mdb_is_system_table(entry))
            entries.push_back(entry);
    }
    return entries;
}

// On failure the reason goes into out, the same array that carries the data on success, and the
// caller returns at once.
bool openFile(const QByteArray &path, TMdbHandle &handle, QByteArray &out)
{
    handle.mdb = libMdb().mdb_open(path.constData(), MDB_NOFLAGS);
    if (!handle.mdb) {
        out = QByteArrayLiteral("it is not an Access database or cannot be opened");
        return false;
    }
    // Both formats must be set before rows are fetched, as libmdb applies them when it turns
    // values into text. With the year first and fixed-width fields, date texts sort in time order.
    libMdb().mdb_set_date_fmt(handle.mdb, "%Y-%m-%d %H:%M:%S");
    libMdb().mdb_set_boolean_fmt_numbers(handle.mdb);
    return true;
}

// Reads one table through text buffers that libmdb fills for each row, then converts each text by
// its column's kind. The budget is shared by all tables of one read and goes down here.
bool readTable(MdbCatalogEntry *entry, TMdbTable &table, std::int64_t &budget, QByteArray &out)
{
    MdbTableDef *def = libMdb().mdb_read_table(entry);
    if (!def) {
        out = QByteArrayLiteral("the table cannot be read: ") + entry->object_name;
        return false;
    }
    // Frees the definition on each return below, including those for unreadable columns and an
    // exhausted budget.
    std::unique_ptr<MdbTableDef, void (*)(MdbTableDef *)> guard(def, libMdb().mdb_free_tabledef);
    if (!libMdb().mdb_read_columns(def)) {
        out = QByteArrayLiteral("the columns of a table cannot be read: ") + entry->object_name;
        return false;
    }
    libMdb().mdb_rewind_table(def);
    table.name = QString::fromUtf8(def->name);
    const unsigned int count = def->num_cols;
    // One buffer per column, with a spare byte beyond the bind size. libmdb keeps the addresses of
    // these buffers and of the lengths, so neither vector may be resized once the columns are
    // bound.
    std::vector<std::vector<char>> buffers(count, std::vector<char>(MDB_BIND_SIZE + 1, '\0'));
    std::vector<int> lengths(count, 0);
    std::vector<int> mdbTypes(count, 0);
    for (unsigned int c = 0; c < count; ++c) {
        auto *column = static_cast<MdbColumn *>(g_ptr_array_index(def->columns, c));
        table.columns << QString::fromUtf8(column->name);
        mdbTypes[c] = column->col_type;
        table.types.push_back(storedType(column->col_type));
        // OLE columns are left unbound but keep their place in columns and types, so positions
        // stay aligned; their values are null. libmdb counts columns from 1, hence c + 1.
        if (column->col_type != MDB_OLE)
            libMdb().mdb_bind_column(def, static_cast<int>(c + 1), buffers[c].data(), &lengths[c]);
    }
    while (libMdb().mdb_fetch_row(def)) {
        std::vector<QVariant> row;
        row.reserve(count);
        for (unsigned int c = 0; c < count; ++c) {
            // A length of zero becomes null, so an empty text and a missing value are stored
            // alike.
            if (mdbTypes[c] == MDB_OLE || lengths[c] <= 0) {
                row.emplace_back();
                continue;
            }
            // The clamp keeps the conversion inside the buffer whatever length is reported.
            const int length = std::min(lengths[c], static_cast<int>(MDB_BIND_SIZE));
            const QString text = QString::fromUtf8(buffers[c].data(), length);
            bool ok = false;
            switch (table.types[c]) {
            case QMetaType::LongLong: {
                const qint64 v = text.trimmed().toLongLong(&ok);
                // A text that does not parse as a number is kept as it is rather than dropped, so
                // a numeric column can hold a string. The Double case does the same.
                row.push_back(ok ? QVariant(v) : QVariant(text));
                break;
            }
            case QMetaType::Double: {
                const double v = text.trimmed().toDouble(&ok);
                row.push_back(ok ? QVariant(v) : QVariant(text));
                break;
            }
            default:
                row.push_back(text);
            }
        }
        // Each row costs its column count, nulls included, and using the budget up exactly is
        // allowed. With 10 left and 4 columns, two rows leave 2 and the third gives -2, which
        // fails the whole read instead of returning part of a table.
        if ((budget -= count) < 0) {
            out = QByteArrayLiteral("the database holds more values than can be read");
            return false;
        }
        table.rows.push_back(std::move(row));
    }
    return true;
}

// Writes name, columns, type count, types, row count and then the bare values. Rows carry no
// length of their own, so each must have exactly one value per column.
QDataStream &operator<<(QDataStream &s, const TMdbTable &t)
{
    s << t.name << t.columns << static_cast<qint32>(t.types.size());
    for (int type : t.types)
        s << static_cast<qint32>(type);
    s << static_cast<qint64>(t.rows.size());
    for (const auto &row : t.rows)
        for (const QVariant &v : row)
            s << v;
    return s;
}

QDataStream &operator>>(QDataStream &s, TMdbTable &t)
{
    qint32 typeCount = 0;
    s >> t.name >> t.columns >> typeCount;
    // The type count also sets the width of each row below, so a mismatch with the column names is
    // marked as corrupt before anything is sized by it.
    if (typeCount != t.columns.size()) {
        s.setStatus(QDataStream::ReadCorruptData);
        return s;
    }
    for (qint32 i = 0; i < typeCount; ++i) {
        qint32 type = 0;
        s >> type;
        t.types.push_back(type);
    }
    qint64 rows = 0;
    s >> rows;
    // The status test ends the loop at the first failed read, so a wrong row count cannot keep
    // adding empty rows.
    for (qint64 r = 0; r < rows && s.status() == QDataStream::Ok; ++r) {
        std::vector<QVariant> row(static_cast<size_t>(typeCount));
        for (QVariant &v : row)
            s >> v;
        t.rows.push_back(std::move(row));
    }
    return s;
}

// Turns a reason phrase into a sentence: "it is not an Access database" becomes "It is not an
// Access database."
QString failure(const QString &fileName, const QString &reason)
{
    QString text = reason;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    if (!text.endsWith(QLatin1Char('.')))
        text += QLatin1Char('.');
    Q_UNUSED(fileName);
    return text;
}

// These checks run in the calling process, so a missing or very short file gets its own message
// without starting a child. A file of 4095 bytes is refused, one of 4096 passes.
bool checkReadable(const QString &fileName, QString &error)
{
    QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable()) {
        error = QStringLiteral("The file cannot be opened.");
        return false;
    }
    if (info.size() < 4096) {
        error = QStringLiteral("The file is too short to be an Access database.");
        return false;
    }
    return true;
}

/// Loads libmdb in this process, before the child that reads: the child of
/// each read would load it anew.
bool libraryLoaded(QString &error)
{
    if (libMdb().error.isEmpty())
        return true;
    error = libMdb().error;
    return false;
}

} // namespace

QString QuoteIdentifier(const QString &name)
{
    // Inner quotes are doubled before the outer ones are added, so the name A"B becomes "A""B".
    // CopyTablesToSqlite relies on this for table, column and index names taken from the file.
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

std::optional<QStringList> MdbTableNames(const QString &fileName, QString &error)
{
    if (!checkReadable(fileName, error) || !libraryLoaded(error))
        return std::nullopt;
    const QByteArray path = QFile::encodeName(fileName);
    // Only the bytes written to out come back from the child, which is why the names are
    // serialised instead of being assigned to a captured variable.
    const platform::TIsolatedResult result = platform::RunIsolated([&](QByteArray &out) {
        TMdbHandle handle;
        if (!openFile(path, handle, out))
            return false;
        QStringList names;
        for (MdbCatalogEntry *entry : userTables(handle.mdb))
            names << QString::fromUtf8(entry->object_name);
        QDataStream stream(&out, QIODevice::WriteOnly);
        stream << names;
        return true;
    });
    if (!result.ok) {
        error = failure(fileName, result.error);
        return std::nullopt;
    }
    QStringList names;
    QDataStream in(result.data);
    in >> names;
    return names;
}

std::optional<std::vector<TMdbTable>> ReadMdbTables(const QString &fileName, const QStringList &wanted, QString &error,
                                                    std::int64_t maxCells)
{
    if (!checkReadable(fileName, error) || !libraryLoaded(error))
        return std::nullopt;
    const QByteArray path = QFile::encodeName(fileName);
    const platform::TIsolatedResult result = platform::RunIsolated([&](QByteArray &out) {
        TMdbHandle handle;
        if (!openFile(path, handle, out))
            return false;
        std::vector<TMdbTable> tables;
        // One budget for all tables, so maxCells limits their sum and not each table alone.
        std::int64_t budget = maxCells;
        for (MdbCatalogEntry *entry : userTables(handle.mdb)) {
            const QString name = QString::fromUtf8(entry->object_name);
            // An empty list selects each user table; otherwise "orders" also matches a table named
            // Orders.
            if (!wanted.isEmpty() && !wanted.contains(name, Qt::CaseInsensitive))
                continue;
            TMdbTable table;
            if (!readTable(entry, table, budget, out))
                return false;
            tables.push_back(std::move(table));
        }
        out.clear();
        QDataStream stream(&out, QIODevice::WriteOnly);
        // The table count comes first because the decoding loop below needs it to know how many
        // tables follow.
        stream << static_cast<qint32>(tables.size());
        for (const TMdbTable &t : tables)
            stream << t;
        return true;
    });
    if (!result.ok) {
        error = failure(fileName, result.error);
        return std::nullopt;
    }
    QDataStream in(result.data);
    qint32 count = 0;
    in >> count;
    std::vector<TMdbTable> tables;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        TMdbTable table;
        in >> table;
        tables.push_back(std::move(table));
    }
    // Data that ends early or is corrupt fails the call as a whole; the tables decoded so far are
    // discarded.
    if (in.status() != QDataStream::Ok) {
        error = QStringLiteral("The tables could not be read back from their reader.");
        return std::nullopt;
    }
    return tables;
}

// Works all or nothing: on a failed statement the tables, rows and indexes made by this call are
// rolled back, and error holds the database's text.
bool CopyTablesToSqlite(const std::vector<TMdbTable> &tables, QSqlDatabase &db,
                        const std::vector<std::pair<QString, QString>> &indexes, QString &error)
{
    if (!db.transaction()) {
        error = db.lastError().text();
        return false;
    }
    // Shared exit for failed statements. SQLite's CREATE TABLE is transactional too, so the
    // rollback also removes tables created earlier in the loop.
    const auto fail = [&](const QSqlQuery &query) {
        error = query.lastError().text();
        db.rollback();
        return false;
    };
    for (const TMdbTable &table : tables) {
        QStringList definitions;
        QStringList marks;
        for (qsizetype c = 0; c < table.columns.size(); ++c) {
            const int type = table.types[static_cast<size_t>(c)];
            // SQLite column types are affinities, not strict checks, so a text that readTable
            // could not parse can still be stored in an INTEGER or REAL column.
            definitions << QuoteIdentifier(table.columns[c]) + QLatin1Char(' ')
                               + (type == QMetaType::LongLong ? QLatin1String("INTEGER")
                                  : type == QMetaType::Double ? QLatin1String("REAL")
                                                              : QLatin1String("TEXT"));
            marks << QStringLiteral("?");
        }
        QSqlQuery create(db);
        if (!create.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(QuoteIdentifier(table.name), definitions.join(QStringLiteral(", ")))))
            return fail(create);
        if (table.columns.isEmpty())
            continue;
        // Prepared once per table and run again for each row with new values.
        QSqlQuery insert(db);
        if (!insert.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(QuoteIdentifier(table.name), marks.join(QStringLiteral(", ")))))
            return fail(insert);
        for (const auto &row : table.rows) {
            // Values are bound by position, which works because the row, the question marks and
            // the created columns all follow table.columns.
            for (qsizetype c = 0; c < table.columns.size(); ++c)
                insert.bindValue(static_cast<int>(c), row[static_cast<size_t>(c)]);
            if (!insert.exec())
                return fail(insert);
        }
    }
    // Building the indexes after the rows spares SQLite from updating them at each insert.
    for (const auto &wanted : indexes) {
        const QString &tableName = wanted.first;
        const QString &column = wanted.second;
        const auto it = std::find_if(tables.begin(), tables.end(), [&](const TMdbTable &t) {
            return t.name.compare(tableName, Qt::CaseInsensitive) == 0;
        });
        // An index request for a table or column that was not read is skipped without an error,
        // which fits ReadMdbTables leaving out absent tables.
        if (it == tables.end() || !it->columns.contains(column, Qt::CaseInsensitive))
            continue;
        QSqlQuery index(db);
        // Uses the table's own spelling but the column as requested: a request for orders and ID
        // on table Orders gives IX_Orders_ID.
        const QString indexName = QStringLiteral("IX_%1_%2").arg(it->name, column);
        if (!index.exec(QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
                            .arg(QuoteIdentifier(indexName), QuoteIdentifier(it->name), QuoteIdentifier(column))))
            return fail(index);
    }
    // A failed commit can leave the transaction open, so it is rolled back before the connection
    // returns to the caller.
    if (!db.commit()) {
        error = db.lastError().text();
        db.rollback();
        return false;
    }
    return true;
}

} // namespace zapra::access
