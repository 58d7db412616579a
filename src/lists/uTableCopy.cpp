/*
 * Copies rows between two databases by matching column names. The first query result given to
 * Collect, directly or through Read, fixes the shared column list and prepares the insert. Later
 * results are rearranged to that same list, so rows from differently laid out sources fit one
 * statement. Reading therefore has to come before Write, which passes a row on to the prepared
 * insert.
 */
#include "lists/uTableCopy.h"

#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

#include <QSqlError>
#include <QSqlRecord>

namespace zapra::lists {

QString DatabaseErrorText(const std::exception &e)
{
    // The pointer form of dynamic_cast gives null for other exception types, so they fall through
    // to what().
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e))
        return dbError->message();
    return QString::fromUtf8(e.what());
}

QString DamagedTableText(const QString &table, const QString &file, const QString &reason)
{
    return QStringLiteral("The table %1 of the file %2 cannot be read whole: the file is damaged.").arg(table, file)
           + QStringLiteral("\r\n") + reason;
}

void TTableCopy::Read(db::Connection &source, const QString &sql, const QVariantList &values,
                      std::vector<QVariantList> &rows)
{
    if (fSourceFile.isEmpty())
        fSourceFile = source.database().databaseName();
    QSqlQuery query = source.exec(sql, values);
    Collect(query, rows);
    query.finish();
}

void TTableCopy::Collect(QSqlQuery &query, std::vector<QVariantList> &rows)
{
    // The record is taken before the first next(), so the columns and the insert are set up even
    // when the query returns no rows.
    const QSqlRecord record = query.record();
    if (fColumns.isEmpty())
        Prepare(record);
    // Positions are looked up once per query. With fColumns A, B and a query returning B, A, this
    // holds 1, 0; a column the query lacks gets -1 and a null value in each row.
    std::vector<int> at;
    at.reserve(size_t(fColumns.size()));
    for (const QString &column : std::as_const(fColumns))
        at.push_back(record.indexOf(column));
    while (query.next()) {
        QVariantList row;
        row.reserve(fColumns.size());
        for (int i : at)
            row << (i >= 0 ? query.value(i) : QVariant());
        rows.push_back(std::move(row));
    }
    // next() is false at the end and on a read error alike.
    if (query.lastError().isValid())
        throw db::DbError(DamagedTableText(fTable, fSourceFile, query.lastError().text()));
}

void TTableCopy::Prepare(const QSqlRecord &source)
{
    const QSqlRecord target = fTarget.database().record(fTable);
    QStringList quoted;
    QStringList marks;
    for (int i = 0; i < source.count(); ++i) {
        // Upper case lets the case-sensitive contains() below recognise a repeated column, so the
        // insert names each column once.
        const QString name = source.fieldName(i).trimmed().toUpper();
        if (target.indexOf(name) < 0 || fColumns.contains(name))
            continue;
        fColumns << name;
        quoted << db::quoteIdentifier(name);
        // Numbered after the append, so the first mark is :c1 and the marks follow the order of
        // fColumns, which is also the order of values in a row.
        marks << QStringLiteral(":c%1").arg(fColumns.size());
    }
    if (fColumns.isEmpty())
        throw db::DbError(QStringLiteral("Table %1 has no columns to copy").arg(fTable));
    // A statement belongs to the transaction open when it was prepared.
    fInsert = fTarget.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(db::quoteIdentifier(fTable), quoted.join(QStringLiteral(", ")),
                                       marks.join(QStringLiteral(", "))));
}

} // namespace zapra::lists
