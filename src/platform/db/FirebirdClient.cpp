/*
 * Creates a new database by composing one CREATE DATABASE statement from a connection definition
 * and running it through the Firebird C API. The definition is checked first, then the statement
 * is traced and executed, and the attachment it opens is closed again. Each failure leaves as a
 * DbError.
 */
#include "platform/db/FirebirdClient.h"

#include "platform/db/DbError.h"
#include "platform/db/SqlTrace.h"

#include <QFile>
#include <QFileInfo>

#include <ibase.h>

#include <cstring>

namespace zapra::db {

namespace {

// fb_interpret writes one message per call, moves the pointer on and returns 0 at the end, so it
// works on a copy of the pointer.
QString statusText(const ISC_STATUS *status)
{
    QStringList parts;
    char buffer[1024];
    const ISC_STATUS *vector = status;
    while (fb_interpret(buffer, sizeof buffer, &vector) > 0)
        parts << QString::fromUtf8(buffer);
    return parts.join(QLatin1Char('\n'));
}

QString quoted(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

} // namespace

void createDatabase(const ConnectionDef &def, int pageSize)
{
    if (const QString problem = def.embeddedPathProblem(); !problem.isEmpty())
        throw DbError(problem);
    // Only an embedded database is a local file that can be looked up here.
    if (def.isEmbedded() && QFileInfo::exists(def.effectivePath()))
        throw DbError(QStringLiteral("Database file \"%1\" already exists").arg(def.effectivePath()));

    QString sql = QStringLiteral("CREATE DATABASE %1").arg(quoted(def.clientDatabaseName()));
    // Copied before the user name and password are added, so neither reaches the trace.
    QString traced = sql;
    if (!def.userName.isEmpty())
        sql += QStringLiteral(" USER %1").arg(quoted(def.userName));
    if (!def.password.isEmpty())
        sql += QStringLiteral(" PASSWORD %1").arg(quoted(def.password));
    const QString tail = QStringLiteral(" PAGE_SIZE %1 DEFAULT CHARACTER SET %2")
                             .arg(pageSize)
                             .arg(def.characterSet.isEmpty() ? QStringLiteral("UTF8") : def.characterSet);
    sql += tail;
    traced += tail;
    SqlTrace::statement(def.name, traced);

    ISC_STATUS_ARRAY status{};
    isc_db_handle db = 0;
    isc_tr_handle tr = 0;
    const QByteArray utf8 = sql.toUtf8();
    // A non-zero result means failure. No transaction exists yet, hence the zero tr handle; on
    // success db holds an attachment to the new database. The error gets no statement, since that
    // text may contain the password.
    if (isc_dsql_execute_immediate(status, &db, &tr, 0, utf8.constData(), SQL_DIALECT_V6, nullptr)) {
        throw DbError(QStringLiteral("Cannot create database \"%1\": %2")
                          .arg(def.clientDatabaseName(), statusText(status)));
    }
    // Without this the new database would stay attached after the function returns.
    if (isc_detach_database(status, &db)) {
        throw DbError(QStringLiteral("Cannot close new database \"%1\": %2")
                          .arg(def.clientDatabaseName(), statusText(status)));
    }
}

} // namespace zapra::db
