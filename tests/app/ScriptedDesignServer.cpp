// The program with a scripted design step in place of the input form, for
// tests of the automation's generation over the session bus from other
// processes. With ZAPRA_TEST_DESIGN_DIR set, the design step writes the file
// "started" there, serves the bus until the file "release" appears (at most
// two minutes), then designs a spring support on a clamp base (111), calculates
// it as the import does and completes the design (1245); without it, it
// completes at once. Everything else is ZapraV10.
#include "OLE_SERVER/application_def.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "shell/ZapraV10Main.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>

#include <cstdio>

namespace {

int ScriptedDesign()
{
    const QString dir = qEnvironmentVariable("ZAPRA_TEST_DESIGN_DIR");
    if (!dir.isEmpty()) {
        QFile started(QDir(dir).filePath(QStringLiteral("started")));
        if (started.open(QIODevice::WriteOnly))
            started.close();
        const QDeadlineTimer deadline(120000);
        while (!QFile::exists(QDir(dir).filePath(QStringLiteral("release"))) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(10);
        }
    }
    KFields.K_A_NR = 111;
    KFields.K_ROHRRI_KZ = true;
    KFields.K_H_ZHL = 2;
    KFields.K_HM_Q_1 = 448; // what a clamp base reaches under the 114.3 mm pipe of the client
    KFields.K_HM_Q_2 = 0;
    KFields.K_ST_E_6 = false;
    KFields.K_EINBAU_KZ = false;
    InteractiveMessages = false;
    CalcInputs.BatchRun = true;
    const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
    CalcInputs.BatchRun = false;
    InteractiveMessages = true;
    std::fprintf(stderr, "scripted design: configuration %d calculated with %d %s\n", int(KFields.K_A_NR), result,
                 qPrintable(LastMessageText));
    return result == 0 ? zapra::ole::DesignCompletedResult : 2;
}

} // namespace

int main(int argc, char *argv[])
{
    zapra::ole::SetInteractiveDesign(&ScriptedDesign);
    return ZapraV10Main(argc, argv);
}
