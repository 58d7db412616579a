#include "platform/db/FirebirdBackup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

namespace zapra::db {

namespace {

/// Runs gbak with `arguments` within what is left of `run`'s time, reading
/// its verbose report as it comes: the table it copies, and whether it
/// still moves. False with its own words (or why it did not end) in `run`.
bool runBackupProgram(const QStringList &arguments, TBackupRestoreRun &run, const QElapsedTimer &clock)
{
    QProcess gbak;
    gbak.setProcessChannelMode(QProcess::MergedChannels);
    // Dies with the process that waits for it: a reader killed for taking
    // too long leaves nothing running.
    gbak.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    gbak.start(backupProgram(), arguments);
    if (!gbak.waitForStarted()) {
        run.error = QStringLiteral("%1 cannot be started: %2").arg(backupProgram(), gbak.errorString());
        return false;
    }
    static const QRegularExpression tableLine(QStringLiteral("(?:writing|restoring) data for table (\\S+)"),
                                              QRegularExpression::CaseInsensitiveOption);
    QByteArray said;
    QElapsedTimer quiet;
    quiet.start();
    bool ended = false;
    while (!ended) {
        const qint64 left = run.timeoutMs - clock.elapsed();
        if (left <= 0 || quiet.elapsed() >= run.stallMs)
            break;
        const int wait = int(std::min<qint64>({left, run.stallMs - quiet.elapsed(), 200}));
        if (gbak.waitForReadyRead(std::max(wait, 1)) || gbak.bytesAvailable() > 0) {
            const QByteArray chunk = gbak.readAll();
            if (!chunk.isEmpty()) {
                said += chunk;
                quiet.restart();
                // The last table named is where a failure happened.
                for (auto it = tableLine.globalMatch(QString::fromLocal8Bit(chunk)); it.hasNext();)
                    run.table = it.next().captured(1);
            }
        }
        ended = gbak.state() == QProcess::NotRunning;
    }
    if (!ended) {
        run.stalled = quiet.elapsed() >= run.stallMs;
        gbak.kill();
        gbak.waitForFinished();
        run.error = run.stalled ? QStringLiteral("%1 stopped moving on for %2 s").arg(backupProgram()).arg(run.stallMs / 1000)
                                : QStringLiteral("%1 did not end within %2 s").arg(backupProgram()).arg(run.timeoutMs / 1000);
        return false;
    }
    said += gbak.readAll();
    if (gbak.exitStatus() != QProcess::NormalExit) {
        run.error = QStringLiteral("%1 crashed").arg(backupProgram());
        return false;
    }
    if (gbak.exitCode() != 0) {
        // Its own words, without the progress lines before them.
        QStringList lines;
        for (const QString &line : QString::fromLocal8Bit(said).split(u'\n')) {
            const QString text = line.trimmed();
            if (!text.isEmpty() && !text.contains(QLatin1String("records written"), Qt::CaseInsensitive)
                && !text.contains(QLatin1String("records restored"), Qt::CaseInsensitive)
                && !tableLine.match(text).hasMatch())
                lines << text;
        }
        // The verbose report describes each step first; the error is last.
        const QStringList tail = lines.mid(std::max<qsizetype>(0, lines.size() - 4));
        run.error = tail.isEmpty() ? QStringLiteral("%1 ended with code %2").arg(backupProgram()).arg(gbak.exitCode())
                                   : tail.join(u'\n');
        return false;
    }
    return true;
}

} // namespace

namespace {

QString &BackupProgramOverride()
{
    static QString path;
    return path;
}

} // namespace

QString SetBackupProgram(const QString &path)
{
    QString previous = BackupProgramOverride();
    BackupProgramOverride() = path;
    return previous;
}

QString backupProgram()
{
    if (!BackupProgramOverride().isEmpty())
        return BackupProgramOverride();
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("gbak"));
    return onPath.isEmpty() ? QStringLiteral("/usr/bin/gbak") : onPath;
}

bool copyThroughBackupAndRestore(const QString &source, const QString &target, const QString &userName,
                                 TBackupRestoreRun &run)
{
    QElapsedTimer clock;
    clock.start();
    run.error.clear();
    run.table.clear();
    run.toolMissing = false;
    run.stalled = false;
    if (!QFileInfo(backupProgram()).isExecutable()) {
        run.toolMissing = true;
        run.error = QStringLiteral("%1 is not installed").arg(backupProgram());
        return false;
    }
    const QString stream = target + QStringLiteral(".fbk");
    QStringList user;
    if (!userName.isEmpty())
        user << QStringLiteral("-user") << userName;
    QFile::remove(stream);
    QFile::remove(target);
    // -g: no garbage collection, so the source is only read; -verbint: a
    // line for each step and every few thousand records, so a step that
    // stops moving is told apart from a long one.
    const QStringList verbose{QStringLiteral("-verbint"), QStringLiteral("5000")};
    bool ok = runBackupProgram(QStringList{QStringLiteral("-b"), QStringLiteral("-g")} << verbose << user << source
                                                                                         << stream,
                               run, clock);
    if (ok) {
        const QString backupTable = run.table;
        ok = runBackupProgram(QStringList{QStringLiteral("-c")} << verbose << user << stream << target, run, clock);
        if (ok)
            run.table.clear();
        else if (run.table.isEmpty())
            run.table = backupTable;
    }
    QFile::remove(stream);
    if (!ok)
        QFile::remove(target);
    return ok;
}

} // namespace zapra::db
