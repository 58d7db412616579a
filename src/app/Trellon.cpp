// Trellon: brings the global and the project database to the
// newest schema version with the scripts of the folder DBupdates.
#include "data/uDataLocations.h"
#include "dbupdate/UpdateDbsU.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstring>

using namespace zapra;

namespace {

/// The report line of the main block, then two empty lines.
void report(QTextStream &out, const QString &className, const QString &message)
{
    out << className << ": " << message << '\n' << '\n' << '\n';
    out.flush();
}

} // namespace

int main(int argc, char *argv[])
{
    // The command line is judged before anything can print.
    if (argc != 2)
        return 3;
    if (std::strcmp(argv[1], "/Plonk7") != 0)
        return 2;

    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Trellon"));
    // Before the Firebird client library is first used.
    db::useFirebirdRoot(db::firebirdRootBesideProgram());

    QTextStream out(stdout);
    try {
        db::useFirebirdLockFolder(data::dataDirectory());
        dbupdate::UpdateAllDatabases(dbupdate::UpdateEnvironment::standard(out));
        out << '\n' << '\n';
        out.flush();
        return 0;
    } catch (const dbupdate::Exception &e) {
        report(out, e.className(), e.message());
    } catch (const db::DbError &e) {
        report(out, QStringLiteral("DbError"), e.message());
    } catch (const std::exception &e) {
        report(out, QStringLiteral("Exception"), QString::fromLocal8Bit(e.what()));
    }
    return 1;
}
