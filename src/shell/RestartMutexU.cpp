#include "shell/RestartMutexU.h"

#include "common/diafeld.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QProcess>
#include <QThread>
#include <QUuid>

#include <memory>

QString RestartMutexGuid;

namespace {

QString RestartProgramPath;
std::unique_ptr<QLockFile> RestartLock;

TRestartLauncher &restartLauncher()
{
    static TRestartLauncher launcher;
    return launcher;
}

/// A lock left behind by a process that no longer runs counts as free
/// (QLockFile looks whether its holder still runs).
bool TryRestartLock(QLockFile &lock)
{
    return lock.tryLock(0);
}

} // namespace

QString RestartLockFile(const QString &guid)
{
    // The user's runtime folder; without one the temporary folder (lock
    // files there carry the GUID, which nobody guesses).
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty() || !QFileInfo(folder).isDir() || !QFileInfo(folder).isWritable())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/ZapraV10-") + guid + QStringLiteral(".lock");
}

bool AcquireInstanceMutex(const QStringList &arguments)
{
    RestartProgramPath = arguments.value(0);
    RestartMutexGuid.clear();
    const QString first = arguments.value(1);
    if (first.startsWith(QLatin1String("/Mutex:"))) {
        // Only a GUID names a lock; anything else is ignored.
        const QUuid guid = QUuid::fromString(QStringView(first).mid(7));
        if (!guid.isNull())
            RestartMutexGuid = guid.toString(QUuid::WithBraces).toUpper();
    }
    // A fresh GUID is not put on the clipboard: nothing reads it there, and
    // the user's clipboard stays the user's.
    if (RestartMutexGuid.isEmpty())
        RestartMutexGuid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();

    RestartLock = std::make_unique<QLockFile>(RestartLockFile(RestartMutexGuid));
    // Held as long as the holder runs, however long that is.
    RestartLock->setStaleLockTime(0);
    if (TryRestartLock(*RestartLock))
        return true;
    QThread::msleep(1000);
    if (TryRestartLock(*RestartLock))
        return true;
    RestartLock.reset();
    return false;
}

void ReleaseAndRestart()
{
    if (RestartLock)
        RestartLock->unlock();
    RestartLock.reset();
    if (RestartRequested && !RestartProgramPath.isEmpty()) {
        const QStringList arguments{QStringLiteral("/Mutex:") + RestartMutexGuid};
        if (const TRestartLauncher &launcher = restartLauncher())
            launcher(RestartProgramPath, arguments);
        else
            QProcess::startDetached(RestartProgramPath, arguments);
    }
    RestartMutexGuid.clear();
    RestartProgramPath.clear();
}

void SetRestartLauncher(TRestartLauncher launcher)
{
    restartLauncher() = std::move(launcher);
}
