#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::data {

/// One record of a CSV file with the line on which it starts.
struct CsvRecord
{
    int line = 0;
    QVariantList fields;
};

/// Reads CSV text (RFC 4180: comma separated, "..." quoting with doubled
/// quotes, line breaks allowed inside quotes). An unquoted empty field is
/// NULL, a quoted empty field the empty text. Throws DbError naming the
/// line of a malformed record.
std::vector<CsvRecord> parseCsv(const QString &text, const QString &sourceName);

/// Loads every `<TABLE>.csv` of `folder` into the table of that name: the
/// first record names the columns, each further record is one row. Values
/// are converted to the column types first, so a bad value is reported with
/// its file and line instead of being stored as 0. Runs inside the
/// connection's transaction when one is active. Returns the rows loaded.
int loadCatalogueRows(db::Connection &connection, const QString &folder);

} // namespace zapra::data
