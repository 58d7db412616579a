/*
 * Brings one database up to date from script files. UpdateDatabase prints a heading, opens the
 * connection, reads the stored version, has the data layer settle the version record and then runs
 * the scripts. The connection name ties these steps together: with a suffix it selects the
 * definition, and it also selects the scripts. Version and script handling stay in the data layer,
 * which gets the folder and the printer from the environment.
 */
#include "dbupdate/Update_DbU.h"

#include "data/uDataLocations.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"

#include <QCoreApplication>
#include <QTextStream>

namespace zapra::dbupdate {

namespace {

/// Suffix of the connection definitions shared with ZapraV10.
const QString DefinitionSuffix = QStringLiteral("_10_0_0");

} // namespace

UpdateEnvironment UpdateEnvironment::standard(QTextStream &out)
{
    UpdateEnvironment env;
    env.out = &out;
    env.connectionDefsFile = data::connectionDefsFile();
    env.updatesFolder = data::shippedUpdatesDirectory();
    return env;
}

data::UpdatePrinter UpdateEnvironment::printer() const
{
    QTextStream *stream = out;
    // The stream pointer is copied into the closure, so the printer may outlive this environment
    // but not the stream. A null stream discards the lines.
    return [stream](const QString &line) {
        if (!stream)
            return;
        *stream << line << '\n';
        stream->flush();
    };
}

QList<UpdateScript> CollectUpdateScripts(const UpdateEnvironment &env, const QString &connectionName,
                                         const QString &currentVersion)
{
    return data::CollectUpdateScripts(env.updatesFolder, connectionName, currentVersion, env.printer());
}

void OpenConnectionDef(const UpdateEnvironment &env, db::Connection &connection)
{
    db::ConnectionDefs defs;
    QString error;
    if (!defs.load(env.connectionDefsFile, &error))
        throw Exception(error);
    const QString definition = connection.name() + DefinitionSuffix;
    const auto def = defs.find(definition);
    if (!def)
        throw Exception(QStringLiteral("Connection definition %1 not found").arg(definition));
    connection.open(*def);
}

void RunUpdateScripts(const UpdateEnvironment &env, db::Connection &connection, const QString &currentVersion)
{
    data::RunUpdateScripts(connection, env.updatesFolder, connection.name(), currentVersion, env.printer());
}

void UpdateDatabase(const UpdateEnvironment &env, const QString &connectionName, const QString &displayName)
{
    const data::UpdatePrinter print = env.printer();
    const QString header = QStringLiteral("%1 :").arg(displayName);
    print(header);
    // The rule is as long as the header: "Global DB :" gives 11 dashes.
    print(QString(header.size(), QLatin1Char('-')));
    print(QStringLiteral("    - Performing database updates, please wait ..."));

    db::Connection connection(connectionName); // closed in every case
    try {
        OpenConnectionDef(env, connection);
    } catch (const std::exception &) {
        // Whatever std::exception the opening raises, the caller gets this one message.
        throw Exception(QStringLiteral("Can't connect to database %1").arg(displayName));
    }

    QString versionRead;
    try {
        versionRead = data::SelectDatabaseVersion(connection);
    } catch (const std::exception &) {
        throw Exception(QStringLiteral("   - Version information in %1 not found -- ABORT!!!").arg(displayName));
    }
    // The version returned here, not the one read above, decides which scripts run.
    const QString currentVersion = data::EnsureVersionRecord(connection, versionRead, print);
    RunUpdateScripts(env, connection, currentVersion);
}

} // namespace zapra::dbupdate
