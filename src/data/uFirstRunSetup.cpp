#include "data/uFirstRunSetup.h"

#include "data/uCatalogueLoader.h"
#include "data/uDataLocations.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdClient.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstring>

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
        break;
    }
    guard.commit();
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
    return options;
}

void createDatabaseFile(DatabaseKind kind, const QString &path, const FirstRunOptions &options)
{
    if (QFileInfo::exists(path))
        throw DbError(QStringLiteral("Database file \"%1\" already exists").arg(path));
    const QFileInfo target(path);
    // Build under a temporary name, so that a failure never leaves a
    // half-made database where the program would take it for a real one.
    const QString staging = target.absolutePath() + QLatin1Char('/') + target.completeBaseName()
                            + QStringLiteral(".creating-") + QUuid::createUuid().toString(QUuid::Id128).left(8)
                            + QStringLiteral(".fdb");
    db::ConnectionDef def;
    def.name = definitionName(kind);
    def.database = staging;
    try {
        db::createDatabase(def);
        {
            db::Connection connection(QStringLiteral("first-run-") + def.name);
            connection.open(def);
            db::ScriptRunner(connection).run(creationScript(kind));
            populate(kind, connection, options);
            connection.close();
        }
        // A hard link refuses an existing target, so a file that appeared
        // in the meantime is never replaced.
        if (::link(QFile::encodeName(staging).constData(), QFile::encodeName(path).constData()) != 0)
            throw DbError(QStringLiteral("Cannot move the new database to \"%1\": %2")
                              .arg(path, QString::fromLocal8Bit(std::strerror(errno))));
        QFile::remove(staging);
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

    for (DatabaseKind kind : AllKinds) {
        const auto def = defs.find(definitionName(kind));
        if (!def)
            throw DbError(QStringLiteral("Connection definition %1 is missing in \"%2\"")
                              .arg(definitionName(kind), options.connectionDefsFile));
        if (!def->isEmbedded() || QFileInfo::exists(def->effectivePath()))
            continue;
        createDatabaseFile(kind, def->effectivePath(), options);
        report.createdDatabases << def->name;
    }
    return report;
}

} // namespace zapra::data
