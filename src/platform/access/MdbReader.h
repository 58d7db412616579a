#pragma once

// Tables of a Microsoft Access (.mdb) file, read through mdbtools' libmdb in
// a child process (the library can crash on a damaged file), and their copy
// into an SQLite database where the program's statements run.

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace zapra::access {

struct TMdbTable
{
    QString name;
    QStringList columns;
    /// Per column: QMetaType::LongLong, QMetaType::Double or QMetaType::QString.
    std::vector<int> types;
    /// Values: qint64, double, QString, or null.
    std::vector<std::vector<QVariant>> rows;
};

/// The user tables of the file, as mdb-tables lists them.
std::optional<QStringList> MdbTableNames(const QString &fileName, QString &error);

/// Reads the tables named in `wanted` (names compared without case; all
/// user tables when empty). A wanted table the file lacks is simply left
/// out. At most `maxCells` values in all.
std::optional<std::vector<TMdbTable>> ReadMdbTables(const QString &fileName, const QStringList &wanted, QString &error,
                                                    std::int64_t maxCells = 50'000'000);

/// Creates the tables in `db` and fills them in one transaction; then an
/// index on each (table, column) of `indexes` whose table and column exist.
bool CopyTablesToSqlite(const std::vector<TMdbTable> &tables, QSqlDatabase &db,
                        const std::vector<std::pair<QString, QString>> &indexes, QString &error);

/// An SQL identifier in double quotes (quotes inside doubled).
QString QuoteIdentifier(const QString &name);

} // namespace zapra::access
