/*
 * Settles two environment variables for the Firebird engine: FIREBIRD, its root folder, and
 * FIREBIRD_LOCK, the folder of its lock files. A value already set in the environment wins in both
 * cases. Otherwise the root must contain firebird.conf, and the lock folder is created or checked
 * so that it belongs to this user alone. Since the results are stored in the environment, child
 * processes inherit them, and they should be set before the engine first reads them.
 */
#include "platform/db/FirebirdEnvironment.h"

#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace zapra::db {

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

/// A folder this user owns and may write, not reached through a link.
bool isOwnFolder(const QString &path)
{
    struct stat st {};
    // lstat reports a link itself, not its target, so a link to a folder fails the S_ISDIR test
    // below.
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return false;
    // Creating an entry in a folder needs both write and search permission.
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid()
           && ::access(QFile::encodeName(path).constData(), W_OK | X_OK) == 0;
}

/// Creates `path` (and its parents) or checks the existing folder; leaves it
/// with mode 0700. Returns an empty string or the reason it cannot be used.
QString prepareLockFolder(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // Creating first and checking afterwards leaves no gap between a test and the creation; a
    // folder that already exists is judged by the checks below.
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (errno != ENOENT)
            return QStringLiteral("Cannot create the Firebird lock folder \"%1\": %2").arg(path, systemError(errno));
        // Only a missing parent is repaired. The parents get default permissions, as only the last
        // folder must be private.
        const QString parent = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(parent))
            return QStringLiteral("Cannot create the folder \"%1\"").arg(parent);
        // EEXIST is accepted again, because another process may have made the folder since the
        // first try.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            return QStringLiteral("Cannot create the Firebird lock folder \"%1\": %2").arg(path, systemError(errno));
    }
    struct stat st {};
    if (::lstat(native.constData(), &st) != 0)
        return QStringLiteral("Cannot use the Firebird lock folder \"%1\": %2").arg(path, systemError(errno));
    if (!S_ISDIR(st.st_mode))
        return QStringLiteral("The Firebird lock folder \"%1\" is not a folder").arg(path);
    if (st.st_uid != ::geteuid())
        return QStringLiteral("The Firebird lock folder \"%1\" belongs to another user").arg(path);
    // The mask includes the set-id and sticky bits, so anything but exactly 0700 is corrected: an
    // existing folder with 0755 is narrowed to 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(native.constData(), 0700) != 0)
        return QStringLiteral("Cannot restrict the Firebird lock folder \"%1\": %2").arg(path, systemError(errno));
    return {};
}

} // namespace

// Returns the root in force, or an empty string when there is none, leaving the environment
// unchanged then. A root already set is returned without looking for firebird.conf.
QString useFirebirdRoot(const QString &candidateRoot)
{
    const QByteArray current = qgetenv("FIREBIRD");
    if (!current.isEmpty())
        return QString::fromLocal8Bit(current);
    if (candidateRoot.isEmpty() || !QFileInfo::exists(candidateRoot + QStringLiteral("/firebird.conf")))
        return {};
    const QString root = QDir(candidateRoot).absolutePath();
    qputenv("FIREBIRD", QFile::encodeName(root));
    return root;
}

// Only forms the path; useFirebirdRoot tests whether a root is there.
QString firebirdRootBesideProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/firebird");
}

QString chooseFirebirdLockFolder(const QString &explicitLock, const QString &runtimeDir, const QString &fallbackDir,
                                 QString *error)
{
    // A folder named by the environment is the user's decision: taken as it is.
    if (!explicitLock.isEmpty())
        return explicitLock;
    QString folder;
    // For example, a runtimeDir of /run/user/1000 gives /run/user/1000/zapra-firebird. The choice
    // is made once: if preparing that folder fails, the fallback is not tried.
    if (isOwnFolder(runtimeDir))
        folder = QDir(runtimeDir).absolutePath() + QStringLiteral("/zapra-firebird");
    else if (!fallbackDir.isEmpty())
        folder = QDir(fallbackDir).absolutePath() + QStringLiteral("/firebird-lock");
    else {
        if (error)
            *error = QStringLiteral("No folder for the Firebird lock files can be determined");
        return {};
    }
    const QString problem = prepareLockFolder(folder);
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return {};
    }
    return folder;
}

// After a successful call FIREBIRD_LOCK is set, so a later call takes that folder as the explicit
// one and ignores its fallbackDir.
QString useFirebirdLockFolder(const QString &fallbackDir)
{
    QString error;
    const QString folder = chooseFirebirdLockFolder(qEnvironmentVariable("FIREBIRD_LOCK"),
                                                    qEnvironmentVariable("XDG_RUNTIME_DIR"), fallbackDir, &error);
    if (folder.isEmpty())
        throw DbError(error);
    // Unchanged, the environment is left alone: the engine may be reading it
    // on another thread (zapra::db::openConnectionsAhead).
    if (qgetenv("FIREBIRD_LOCK") != QFile::encodeName(folder))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(folder));
    return folder;
}

} // namespace zapra::db
