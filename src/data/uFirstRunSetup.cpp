#include "data/uFirstRunSetup.h"

#include "data/catalogue/uCatalogueLoader.h"
#include "data/uDataLocations.h"
#include "data/uSchemaUpdates.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdClient.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace zapra::data {

using db::DbError;

namespace {

constexpr DatabaseKind AllKinds[] = {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global};

QString fileNameOf(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::System: return QStringLiteral("ZAPRA_SYSDB.FDB");
    case DatabaseKind::Project: return QStringLiteral("ZAPRA_PRJDB.FDB");
    case DatabaseKind::Global: return QStringLiteral("ZAPRA_GLBDB.FDB");
    }
    return {};
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

const QString StagingInfix = QStringLiteral(".creating-");

/// `<name>.creating-<pid>-<random>.fdb` beside the target: the process that
/// builds it is named, so that a later start can tell a dead builder's file.
QString stagingPathFor(const QString &path)
{
    const QFileInfo target(path);
    return target.absolutePath() + QLatin1Char('/') + target.completeBaseName() + StagingInfix
           + QString::number(::getpid()) + QLatin1Char('-') + QUuid::createUuid().toString(QUuid::Id128).left(8)
           + QStringLiteral(".fdb");
}

/// Whether the process that named a staging file may still be building it.
bool builderMayBeAlive(const QString &fileName)
{
    const qsizetype start = fileName.indexOf(StagingInfix);
    const qsizetype dash = fileName.indexOf(QLatin1Char('-'), start + StagingInfix.size());
    if (start < 0 || dash < 0)
        return false; // older naming without a process: only a setup made it
    bool ok = false;
    const qint64 pid = fileName.mid(start + StagingInfix.size(), dash - start - StagingInfix.size()).toLongLong(&ok);
    if (!ok || pid <= 0 || pid == ::getpid())
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

/// Removes the staging files of `path` that a killed start left behind.
void removeLeftoverStagingFiles(const QString &path)
{
    const QFileInfo target(path);
    QDir folder(target.absolutePath());
    const QStringList leftovers = folder.entryList({target.completeBaseName() + StagingInfix + QStringLiteral("*.fdb")},
                                                   QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : leftovers) {
        if (!builderMayBeAlive(name))
            folder.remove(name);
    }
}

/// Firebird reports a write the disk could not take in full with the error
/// text of an unrelated earlier call ("Success"); say what happened.
QString withDiskSpaceCause(const QString &message, const QString &path)
{
    struct statvfs fs {};
    const QString folder = QFileInfo(path).absolutePath();
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0)
        return message;
    const qulonglong freeBytes = qulonglong(fs.f_bavail) * fs.f_frsize;
    // A database grows by pages of 8 KB and more; less than a few pages left
    // means the disk was full when the write failed.
    if (freeBytes >= 64 * 1024)
        return message;
    return QStringLiteral("No space left on the disk of \"%1\" (%2 KB free).\n%3")
        .arg(folder)
        .arg(freeBytes / 1024)
        .arg(message);
}

/// The setup lock of a data folder: an exclusive lock on a hidden file,
/// which the system releases when its holder ends, also when it is killed.
class SetupLock
{
public:
    SetupLock(const QString &dataDir, int waitMs)
    {
        const QString path = dataDir + QStringLiteral("/.setup.lock");
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_fd < 0)
            throw DbError(QStringLiteral("Cannot open the setup lock \"%1\": %2").arg(path, systemError(errno)));
        QDeadlineTimer deadline(waitMs);
        while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            if (error != EWOULDBLOCK && error != EINTR) {
                ::close(m_fd);
                throw DbError(QStringLiteral("Cannot lock \"%1\": %2").arg(path, systemError(error)));
            }
            if (deadline.hasExpired()) {
                ::close(m_fd);
                throw DbError(QStringLiteral("Another start of the program has been setting up the databases in "
                                             "\"%1\" for more than %2 seconds; please try again later")
                                  .arg(dataDir)
                                  .arg(waitMs / 1000));
            }
            QThread::msleep(50);
        }
    }
    ~SetupLock()
    {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
    SetupLock(const SetupLock &) = delete;
    SetupLock &operator=(const SetupLock &) = delete;

private:
    int m_fd = -1;
};

void populate(DatabaseKind kind, db::Connection &connection, const FirstRunOptions &options)
{
    db::TransactionGuard guard(connection);
    switch (kind) {
    case DatabaseKind::System:
        loadCatalogueRows(connection, options.catalogueDir);
        break;
    case DatabaseKind::Project:
        // The key trigger numbers the first project 1; every other column
        // takes the project defaults of the schema.
        connection.exec(QStringLiteral("INSERT INTO PRJINF10 (ID) VALUES (0)"));
        break;
    case DatabaseKind::Global:
        if (options.loginName.isEmpty())
            throw DbError(QStringLiteral("The login name of the current user cannot be determined"));
        connection.exec(QStringLiteral("INSERT INTO FIRDAT (F_USER, F_NR) VALUES (?, ?)"), {options.loginName, 1});
        // The DXF settings a new installation starts with: the column
        // defaults on an A3 landscape sheet.
        connection.exec(QStringLiteral("INSERT INTO DXF_CFG (ID, P_B, P_H) VALUES (1, 420, 297)"));
        break;
    }
    guard.commit();
}

/// A new project or global database is brought to the newest version by
/// the routine Trellon uses, so that it has the schema and the INFOTAB
/// rows of an old database updated by Trellon.
void applyUpdateScripts(DatabaseKind kind, db::Connection &connection, const FirstRunOptions &options)
{
    if (kind == DatabaseKind::System || options.updatesDir.isEmpty())
        return;
    try {
        BringDatabaseToNewestVersion(connection, options.updatesDir,
                                     QString::fromLatin1(kind == DatabaseKind::Project ? ProjectUpdatePrefix
                                                                                       : GlobalUpdatePrefix));
    } catch (const SchemaUpdateError &e) {
        throw DbError(e.message());
    }
}

} // namespace

QString definitionName(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::System: return QString::fromLatin1(SysDbDefinition);
    case DatabaseKind::Project: return QString::fromLatin1(PrjDbDefinition);
    case DatabaseKind::Global: return QString::fromLatin1(GlbDbDefinition);
    }
    return {};
}

QString creationScript(DatabaseKind kind)
{
    QString resource;
    switch (kind) {
    case DatabaseKind::System: resource = QStringLiteral(":/zapra/db/CREATESYSDBSQL.sql"); break;
    case DatabaseKind::Project: resource = QStringLiteral(":/zapra/db/CREATEPRJDBSQL.sql"); break;
    case DatabaseKind::Global: resource = QStringLiteral(":/zapra/db/CREATEGLBDBSQL.sql"); break;
    }
    QFile file(resource);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("The creation script %1 is missing from the program").arg(resource));
    return QString::fromUtf8(file.readAll());
}

FirstRunOptions defaultFirstRunOptions()
{
    FirstRunOptions options;
    options.dataDir = dataDirectory();
    options.connectionDefsFile = connectionDefsFile(options.dataDir);
    options.catalogueDir = shippedCatalogueDirectory();
    options.loginName = currentLoginName();
    options.updatesDir = shippedUpdatesDirectory();
    return options;
}

void createDatabaseFile(DatabaseKind kind, const QString &path, const FirstRunOptions &options)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Database file \"%1\" already exists").arg(path));
    // Build under a temporary name, so that a failure never leaves a
    // half-made database where the program would take it for a real one.
    const QString staging = stagingPathFor(path);
    db::ConnectionDef def;
    def.name = definitionName(kind);
    def.database = staging;
    def.userName = options.firebirdUser;
    try {
        db::createDatabase(def);
        {
            db::Connection connection(QStringLiteral("first-run-") + def.name);
            connection.open(def);
            db::ScriptRunner(connection).run(creationScript(kind));
            populate(kind, connection, options);
            applyUpdateScripts(kind, connection, options);
            connection.close();
        }
        // A hard link refuses an existing target, so a file that appeared
        // in the meantime is never replaced.
        const QByteArray from = QFile::encodeName(staging);
        const QByteArray to = QFile::encodeName(path);
        if (::link(from.constData(), to.constData()) != 0) {
            const int error = errno; // before any other call can change it
            throw DbError(QStringLiteral("Cannot move the new database to \"%1\": %2").arg(path, systemError(error)));
        }
        QFile::remove(staging);
    } catch (const DbError &e) {
        // Judged before the staging file is removed, which frees its space.
        DbError reported(withDiskSpaceCause(e.message(), path), e.statement(), e.line());
        QFile::remove(staging);
        throw reported;
    } catch (...) {
        QFile::remove(staging);
        throw;
    }
}

FirstRunReport ensureDatabases(const FirstRunOptions &options)
{
    FirstRunReport report;
    if (!QDir().mkpath(options.dataDir))
        throw DbError(QStringLiteral("Cannot create the data folder \"%1\"").arg(options.dataDir));
    // Released when this function returns: the program never holds it while
    // it runs, only while it sets up.
    const SetupLock lock(options.dataDir, options.setupWaitMs);

    db::ConnectionDefs defs;
    if (!QFileInfo::exists(options.connectionDefsFile)) {
        for (DatabaseKind kind : AllKinds) {
            db::ConnectionDef def;
            def.name = definitionName(kind);
            def.database = QDir(options.dataDir).filePath(fileNameOf(kind));
            def.userName = QStringLiteral("SYSDBA");
            defs.set(def);
        }
        QString error;
        if (!defs.save(options.connectionDefsFile, &error))
            throw DbError(error);
        report.wroteDefinitions = true;
    }
    QString error;
    if (!defs.load(options.connectionDefsFile, &error))
        throw DbError(error);

    // Every definition is judged before anything is made.
    std::vector<std::pair<DatabaseKind, db::ConnectionDef>> embedded;
    for (DatabaseKind kind : AllKinds) {
        const auto def = defs.find(definitionName(kind));
        if (!def)
            throw DbError(QStringLiteral("Connection definition %1 is missing in \"%2\"")
                              .arg(definitionName(kind), options.connectionDefsFile));
        if (const QString problem = def->embeddedPathProblem(); !problem.isEmpty())
            throw DbError(problem + QStringLiteral(" in \"%1\"").arg(options.connectionDefsFile));
        if (def->isEmbedded())
            embedded.emplace_back(kind, *def);
    }
    for (const auto &[kind, def] : embedded) {
        removeLeftoverStagingFiles(def.effectivePath());
        if (QFileInfo::exists(def.effectivePath()))
            continue;
        // The database belongs to the login that makes it, and an embedded
        // database grants its tables to their owner alone: a definition that
        // names its user gets a database of that user, which it can then
        // open and write.
        FirstRunOptions owned = options;
        if (!def.userName.trimmed().isEmpty())
            owned.firebirdUser = def.userName.trimmed();
        createDatabaseFile(kind, def.effectivePath(), owned);
        report.createdDatabases << def.name;
    }
    return report;
}

} // namespace zapra::data
