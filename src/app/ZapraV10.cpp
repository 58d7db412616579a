#include "calc/gui/KH_INP_MSG.h"
#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/MessageForm.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/uDataLocations.h"
#include "data/uFirstRunSetup.h"
#include "data/uZapraV10Config.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QSqlQuery>
#include <QTextStream>

using namespace zapra;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Before the Firebird client library is first used.
    db::useFirebirdRoot(db::firebirdRootBesideProgram());
    QApplication::setApplicationName(QStringLiteral("ZapraV10"));
    InstallQtMessagePresenter();
    InstallPresetPositionDialog();
    // A test start ("test <ini>") answers the question for a clamp of
    // low-temperature material Yes; the calculation logs each such answer.
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 3 && arguments.at(1).compare(QLatin1String("test"), Qt::CaseInsensitive) == 0)
        CalcInputs.TestStartAnswersYes = true;

    QTextStream out(stdout);
    try {
        // Also before the first connection: a lock folder of this user's own.
        db::useFirebirdLockFolder(data::dataDirectory());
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
        CreateDataModules(defs, data::currentLoginName());
        for (const QString &name : {QString::fromLatin1(data::SysDbDefinition), QString::fromLatin1(data::PrjDbDefinition),
                                    QString::fromLatin1(data::GlbDbDefinition)})
            out << "Database opened: " << name << " (" << defs.find(name)->clientDatabaseName() << ")\n";
        out.flush();

        const int user = ZapraConfig().User().GetProgramNumber();
        const int project = ZapraConfig().CurrentProject().GetProjectId();
        QString projectName;
        if (DM_ZAPRA_PRJDB->PRJINF.locate({QStringLiteral("ID")}, {project}))
            projectName = DM_ZAPRA_PRJDB->PRJINF.field(QStringLiteral("PRJ_NAME")).asString();
        out << "User: " << DM_ZAPRA_GLOBDAT->LoginName() << " (number " << user << ")\n";
        out << "Current project: " << project << " (" << projectName << ")\n";
        out.flush();
        FreeDataModules();
        return 0;
    } catch (const db::DbError &e) {
        out.flush();
        // Captioned with the program's name, like the data modules' fatal ends.
        MessageFormShow(e.message(), mtCustom, mbOKOnly, 0, false);
        return 1;
    }
}
