#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace zapra::db {
class Connection;
}

namespace zapra::test {

/// Result of running an outside program.
struct ProcessResult
{
    int exitCode = -1;
    QString out;
    QString err;
};

/// Runs a program with extra environment entries ("NAME=value"), with the
/// build's Firebird root, offscreen and unattended unless the entries say
/// otherwise.
ProcessResult runProcess(const QString &program, const QStringList &args, const QStringList &environment = {},
                         const QString &input = {}, int timeoutMs = 120000);

/// The line ZapraV10 writes to standard error once its main window is on the
/// screen with the message loop running.
inline constexpr const char *MainWindowShownTrace = "Main window shown";

/// Runs ZapraV10 (or another program that runs until it is closed) like
/// runProcess, and once `trace` appeared on its standard error sends it the
/// desktop's close request (SIGTERM) and waits for its end. A program that
/// ends by itself before is simply waited for. `shown` tells whether the
/// trace came.
ProcessResult runUntilShown(const QString &program, const QStringList &args, const QStringList &environment = {},
                            bool *shown = nullptr, const char *trace = MainWindowShownTrace, int timeoutMs = 180000);

/// The environment runProcess gives a program, with the extra entries.
QProcessEnvironment programEnvironment(const QStringList &environment);

/// Runs isql-fb on a database file with the shared Firebird root; the SQL
/// goes to its standard input. Independent of the program's own layer.
/// Without a file the SQL must connect or create one itself. Through the
/// test server (TestServer.h) it logs in with the server's login.
ProcessResult isql(const QString &databaseFile, const QString &sql);

/// Inserts one row into `table` with every NOT NULL column without default
/// filled with a zero of its type ('' / 0 / today), then the overrides
/// ("COLUMN" -> value). Returns nothing; throws DbError on failure.
void insertMinimalRow(db::Connection &connection, const QString &table, const QStringList &overrideColumns,
                      const QVariantList &overrideValues);

/// Folder of the program's executables in the build.
QString binDir();
/// Folder of the sources (for shipped assets).
QString sourceDir();

} // namespace zapra::test
