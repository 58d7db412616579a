/*
 * Writes project and drawing rows with INSERT statements built at run time from the Firebird
 * system tables, so callers name just the columns they care about. MinimalRow supplies the SQL and
 * filler values for the remaining mandatory columns; the public functions append their own values
 * and execute it. Placeholders are positional: fillers come first, then the values in exactly the
 * order of the given names. Drawings share one prepared statement and one transaction.
 */
#include "DemoDrawings.h"

#include "platform/db/Dataset.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QDateTime>
#include <QSqlQuery>

namespace zapra::demo {

namespace {

/// The statement and values of a row: every NOT NULL column without a
/// default gets an empty value, then the given columns.
struct RowStatement
{
    QString sql;
    QVariantList fixed;
};

RowStatement MinimalRow(db::Connection &connection, const QString &table, const QStringList &given)
{
    QSqlQuery meta = connection.exec(QStringLiteral(
        "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rf.RDB$RELATION_NAME = ? AND COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1 "
        "AND rf.RDB$DEFAULT_SOURCE IS NULL AND f.RDB$DEFAULT_SOURCE IS NULL "
        "ORDER BY rf.RDB$FIELD_POSITION"),
        {table});
    QStringList columns;
    RowStatement row;
    while (meta.next()) {
        const QString name = meta.value(0).toString();
        // A given column is left out here and appended after the loop, so it is not listed twice.
        // The comparison is exact, so given names must be spelled as in the system tables.
        if (given.contains(name))
            continue;
        columns << db::quoteIdentifier(name);
        // Firebird's field type codes: 14 is CHAR, 37 VARCHAR, 12 DATE and 35 TIMESTAMP.
        // Everything else gets 0. The fixed dates keep the rows the same on every run.
        switch (meta.value(1).toInt()) {
        case 14:
        case 37: row.fixed << QStringLiteral(""); break;
        case 12: row.fixed << QDate(2026, 1, 1); break;
        case 35: row.fixed << QDateTime(QDate(2026, 1, 1), QTime(0, 0)); break;
        default: row.fixed << 0; break;
        }
    }
    meta.finish();
    for (const QString &name : given)
        columns << db::quoteIdentifier(name);
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    row.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    return row;
}

} // namespace

void AddDemoProject(db::Connection &project, int id, const QString &name)
{
    const RowStatement row = MinimalRow(project, QStringLiteral("PRJINF10"), {QStringLiteral("ID"), QStringLiteral("PRJ_NAME")});
    QVariantList values = row.fixed;
    values << id << name;
    project.exec(row.sql, values);
}

void AddDemoDrawings(db::Connection &project, const QList<DemoDrawing> &drawings)
{
    const QStringList given{QStringLiteral("ID"),        QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_F_NR_AUS"),
                            QStringLiteral("K_NR"),      QStringLiteral("K_LFD_NR"),    QStringLiteral("K_POS_NR"),
                            QStringLiteral("K_KDN_ZNR"), QStringLiteral("K_CALC_NR"),  QStringLiteral("K_DAT_BEARB"),
                            QStringLiteral("K_BEARB"),   QStringLiteral("K_NR_ANL"),    QStringLiteral("K_INFO1"),
                            QStringLiteral("K_INFO2"),   QStringLiteral("K_INFO3"),     QStringLiteral("K_KONST_KZ")};
    const RowStatement row = MinimalRow(project, QStringLiteral("KONSTR10"), given);
    db::TransactionGuard transaction(project);
    QSqlQuery insert = project.prepare(row.sql);
    for (const DemoDrawing &d : drawings) {
        QVariantList values = row.fixed;
        // This order must match the given list above. A value added to one without the other
        // shifts the columns or breaks the parameter count.
        values << 0 << d.projectId << DemoKey(d) << d.userNumber << d.runningNumber << d.hangerMark << d.customerDrawing
               << d.calcNumber << d.date << d.author << d.plant << d.comment1 << d.comment2 << d.comment3
               << d.madeBy;
        project.execPrepared(insert, values);
    }
    // The statement is finished before the commit, and the commit comes after the last row, so an
    // exception in the loop never reaches it.
    insert.finish();
    transaction.commit();
}

} // namespace zapra::demo
