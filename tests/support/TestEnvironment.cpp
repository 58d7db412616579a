/*
 * Runs other programs for the tests in a controlled environment and puts filler rows into database
 * tables. runProcess and runUntilShown both build their environment with programEnvironment; the
 * first waits for the program to end by itself, the second asks it to end once a given trace
 * appears on standard error. isql is runProcess with an SQL script as standard input.
 * insertMinimalRow works on an open connection instead and reads from the system tables which
 * columns a row needs.
 */
#include "support/TestEnvironment.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "support/TestServer.h"

#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>

namespace zapra::test {

// The path is fixed at compile time, so it does not depend on the folder the tests are started
// from.
QString binDir()
{
    return QStringLiteral(ZAPRA_TEST_BIN_DIR);
}

QString sourceDir()
{
    return QStringLiteral(ZAPRA_TEST_SOURCE_DIR);
}

// The caller's entries go in last and so override both the inherited variables and the ones set
// here. An entry is split at its first `=`: `A=b=c` sets A to `b=c`.
QProcessEnvironment programEnvironment(const QStringList &environment)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), QStringLiteral(ZAPRA_TEST_FIREBIRD_ROOT));
    // A real program under test never waits for a click: its boxes answer
    // their default and write their text to standard error.
    env.insert(QStringLiteral("ZAPRA_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString &entry : environment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    return env;
}

ProcessResult runProcess(const QString &program, const QStringList &args, const QStringList &environment,
                         const QString &input, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(environment));
    process.start(program, args);
    ProcessResult result;
    if (!process.waitForStarted(30000)) {
        result.err = process.errorString();
        return result;
    }
    if (!input.isEmpty())
        process.write(input.toUtf8());
    // Closing the channel gives the program its end of input; one that reads standard input to the
    // end, as isql does, would otherwise wait until the timeout.
    process.closeWriteChannel();
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess is destroyed. Output read up
        // to then is not handed back.
        process.waitForFinished();
        result.err = QStringLiteral("timed out");
        return result;
    }
    // A crashed program has no meaningful exit code and counts as -1.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

ProcessResult runUntilShown(const QString &program, const QStringList &args, const QStringList &environment,
                            bool *shown, const char *trace, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(programEnvironment(environment));
    process.start(program, args);
    ProcessResult result;
    // Set before the first return, so a program that fails to start or has to be killed reports
    // false, the latter even if its trace was seen.
    if (shown)
        *shown = false;
    if (!process.waitForStarted(30000)) {
        result.err = process.errorString();
        return result;
    }
    process.closeWriteChannel();
    QElapsedTimer clock;
    clock.start();
    QByteArray err;
    QByteArray out;
    bool traced = false;
    while (process.state() != QProcess::NotRunning && clock.elapsed() < timeoutMs) {
        // The short wait lets the loop look at the clock and at standard error about every 200 ms,
        // even when the program writes nothing to standard output.
        process.waitForReadyRead(200);
        err += process.readAllStandardError();
        out += process.readAllStandardOutput();
        // The search covers everything collected so far, so a trace split over two reads is still
        // found. `traced` keeps the request to end from being sent twice; the loop then goes on
        // reading until the program has gone.
        if (!traced && err.contains(trace)) {
            traced = true;
            process.terminate();
        }
    }
    // A program still running at the timeout gets one more second before it is killed.
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(1000)) {
        process.kill();
        process.waitForFinished();
        result.err = QString::fromUtf8(err + process.readAllStandardError()) + QStringLiteral("\ntimed out");
        result.out = QString::fromUtf8(out + process.readAllStandardOutput());
        return result;
    }
    if (shown)
        *shown = traced;
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Picks up what arrived after the last read in the loop.
    result.out = QString::fromUtf8(out + process.readAllStandardOutput());
    result.err = QString::fromUtf8(err + process.readAllStandardError());
    return result;
}

// `-b` makes isql stop at the first error instead of running the rest of the script. With an empty
// `databaseFile` the script itself has to connect to or create a database.
ProcessResult isql(const QString &databaseFile, const QString &sql)
{
    QStringList args = {QStringLiteral("-q"), QStringLiteral("-b")};
    if (!databaseFile.isEmpty())
        args << databaseFile;
    // Through the test server isql-fb logs in as the tests do.
    return runProcess(QStringLiteral("isql-fb"), args, serverLoginEnvironment(),
                      sql.endsWith(QLatin1Char('\n')) ? sql : sql + QLatin1Char('\n'));
}

// `overrideColumns` and `overrideValues` belong together by index and need the same length. Unique
// keys, foreign keys and checks are not looked at, so columns under them may need an override. For
// a table with ID INTEGER and NAME VARCHAR, both NOT NULL, overriding name with x inserts ID 0 and
// NAME x.
void insertMinimalRow(db::Connection &connection, const QString &table, const QStringList &overrideColumns,
                      const QVariantList &overrideValues)
{
    // Columns that must be given: NOT NULL and without a default of their own
    // or of their domain.
    QSqlQuery meta = connection.exec(QStringLiteral(
        "SELECT TRIM(rf.RDB$FIELD_NAME), f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS rf "
        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = rf.RDB$FIELD_SOURCE "
        "WHERE rf.RDB$RELATION_NAME = ? AND COALESCE(rf.RDB$NULL_FLAG, f.RDB$NULL_FLAG, 0) = 1 "
        "AND rf.RDB$DEFAULT_SOURCE IS NULL AND f.RDB$DEFAULT_SOURCE IS NULL "
        "ORDER BY rf.RDB$FIELD_POSITION"), {table.toUpper()});
    QStringList columns;
    QVariantList values;
    while (meta.next()) {
        const QString name = meta.value(0).toString();
        // An overridden column is added further down; without this skip the INSERT would name it
        // twice.
        if (overrideColumns.contains(name, Qt::CaseInsensitive))
            continue;
        const int type = meta.value(1).toInt();
        columns << db::quoteIdentifier(name);
        switch (type) {
        case 14: // CHAR
        case 37: // VARCHAR
            values << QStringLiteral("");
            break;
        case 12: // DATE
            values << QDate(2026, 1, 1);
            break;
        case 35: // TIMESTAMP
            values << QDateTime(QDate(2026, 1, 1), QTime(0, 0));
            break;
        default:
            values << 0;
            break;
        }
    }
    for (qsizetype i = 0; i < overrideColumns.size(); ++i) {
        // Firebird stores unquoted names in upper case and compares quoted ones exactly, hence
        // toUpper before quoting.
        columns << db::quoteIdentifier(overrideColumns.at(i).toUpper());
        values << overrideValues.at(i);
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    connection.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                        .arg(db::quoteIdentifier(table.toUpper()), columns.join(QStringLiteral(", ")),
                             marks.join(QStringLiteral(", "))),
                    values);
}

} // namespace zapra::test
