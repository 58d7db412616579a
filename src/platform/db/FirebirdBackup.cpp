#include "platform/db/FirebirdBackup.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <csignal>
#include <sys/prctl.h>

namespace zapra::db {

namespace {

/// Runs gbak with `arguments`; false with its own words (or why it did not
/// end) in `error`.
bool runBackupProgram(const QStringList &arguments, int timeoutMs, QString *error)
{
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // Dies with the process that waits for it: a reader killed for taking
    // too long leaves nothing running.
    gbak.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    gbak.start(backupProgram(), arguments);
    if (!gbak.waitForStarted()) {
        *error = QStringLiteral("%1 cannot be started: %2").arg(backupProgram(), gbak.errorString());
        return false;
    }
    if (!gbak.waitForFinished(timeoutMs)) {
        gbak.kill();
        gbak.waitForFinished();
        *error = QStringLiteral("%1 did not end within %2 s").arg(backupProgram()).arg(timeoutMs / 1000);
        return false;
    }
    const QString said = QString::fromLocal8Bit(gbak.readAll()).trimmed();
    if (gbak.exitStatus() != QProcess::NormalExit) {
        *error = QStringLiteral("%1 crashed").arg(backupProgram());
        return false;
    }
    if (gbak.exitCode() != 0) {
        *error = said.isEmpty() ? QStringLiteral("%1 ended with code %2").arg(backupProgram()).arg(gbak.exitCode())
                                : said;
        return false;
    }
    return true;
}

} // namespace

QString backupProgram()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return onPath.isEmpty() ? QStringLiteral("/usr/bin/gbak") : onPath;
}

bool copyThroughBackupAndRestore(const QString &source, const QString &target, const QString &userName,
                                 int timeoutMs, QString *error)
{
    const QString stream = target + QStringLiteral(".fbk");
    QStringList user;
    if (!userName.isEmpty())
        user << QStringLiteral("-user") << userName;
    QFile::remove(stream);
    QFile::remove(target);
    // -g: no garbage collection, so the source is only read.
    bool ok = runBackupProgram(QStringList{QStringLiteral("-b"), QStringLiteral("-g")} << user << source << stream,
                               timeoutMs, error);
    if (ok)
        ok = runBackupProgram(QStringList{QStringLiteral("-c")} << user << stream << target, timeoutMs, error);
    QFile::remove(stream);
    if (!ok)
        QFile::remove(target);
    return ok;
}

} // namespace zapra::db
