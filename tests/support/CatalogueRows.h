#pragma once

// Rows of a test's own catalogue database made from the demo's.

#include "data/catalogue/uCatalogueTable.h"
#include "platform/db/Connection.h"

#include <QSqlDatabase>
#include <QSqlRecord>
#include <QStringList>

namespace zapra::test {

/// Copies the row of `table` whose `keyColumn` is `from` as a new row keyed
/// `to`, and makes the catalogue readers read the table again.
inline void CopyCatalogueRow(db::Connection &catalogue, const QString &table, const QString &keyColumn, double from,
                             double to)
{
    const QSqlRecord record = catalogue.database().record(table);
    QStringList columns;
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(keyColumn, Qt::CaseInsensitive) != 0)
            columns << record.fieldName(i);
    catalogue.exec(QStringLiteral("INSERT INTO %1 (%2, %3) SELECT ?, %3 FROM %1 WHERE %2 = ?")
                       .arg(table, keyColumn, columns.join(QStringLiteral(", "))),
                   {to, from});
    data::ReleaseCatalogueTables();
}

} // namespace zapra::test
