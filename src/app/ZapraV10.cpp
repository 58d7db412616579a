#include "data/uDataLocations.h"
#include "data/uFirstRunSetup.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTextStream>

#include <memory>
#include <vector>

using namespace zapra;

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZapraV10"));
    // Before the Firebird client library is first used.
    db::useFirebirdRoot(db::firebirdRootBesideProgram());

    QTextStream out(stdout);
    QTextStream err(stderr);
    try {
        const data::FirstRunOptions options = data::defaultFirstRunOptions();
        const data::FirstRunReport report = data::ensureDatabases(options);
        if (report.wroteDefinitions)
            out << "Connection definitions written: " << options.connectionDefsFile << '\n';
        for (const QString &name : report.createdDatabases)
            out << "Database created: " << name << '\n';

        db::ConnectionDefs defs;
        QString error;
        if (!defs.load(options.connectionDefsFile, &error))
            throw db::DbError(error);
        std::vector<std::unique_ptr<db::Connection>> connections;
        for (data::DatabaseKind kind : {data::DatabaseKind::System, data::DatabaseKind::Project, data::DatabaseKind::Global}) {
            const QString name = data::definitionName(kind);
            const auto def = defs.find(name);
            if (!def)
                throw db::DbError(QStringLiteral("Connection definition %1 is missing").arg(name));
            auto connection = std::make_unique<db::Connection>(name);
            connection->open(*def);
            out << "Database opened: " << name << " (" << def->clientDatabaseName() << ")\n";
            connections.push_back(std::move(connection));
        }
        out.flush();
        return 0;
    } catch (const db::DbError &e) {
        out.flush();
        err << e.message() << '\n';
        return 1;
    }
}
