// The program with a scripted design step in place of the input form, for
// tests of the automation's generation over the session bus from other
// processes. With ZAPRA_TEST_DESIGN_DIR set, the design step writes the file
// "started" there, serves the bus until the file "release" appears (at most
// two minutes), then designs a spring support on a clamp base (111), calculates
// it as the import does and completes the design (1245); without it, it
// completes at once.
// With ZAPRA_TEST_ENGINEER_AT_FORM=1 the design step is the server's own
// support input form instead, and a scripted engineer works at it as a
// person does: waits for the form, types the pipe's temperature (200 degC,
// which the client does not send) and the headroom of the client's point
// (2600 mm) as a difference, pictures the form into
// $ZAPRA_SCREENSHOT_DIR/automation-input-form.png when that is set, and
// presses Next; a form that refuses Next is left with Cancel. What he saw
// goes to standard error ("engineer: ..." lines).
// Everything else is ZapraV10.
#include "OLE_SERVER/application_def.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "input/InputFormTyping.h"
#include "shell/MainOleServU.h"
#include "shell/ZapraV10Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <QTimer>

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

int EngineerAtTheForm()
{
    QTimer engineer;
    engineer.setInterval(50);
    QObject::connect(&engineer, &QTimer::timeout, [&engineer] {
        auto *form = qobject_cast<TFMIV100 *>(QApplication::activeModalWidget());
        if (form == nullptr || !form->isVisible())
            return;
        engineer.stop();
        std::fprintf(stderr, "engineer: form \"%s\", hanger mark \"%s\", configuration %d\n",
                     qPrintable(form->windowTitle()), qPrintable(form->UPOS->text().trimmed()),
                     form->ABHG_NR->Value() + form->ABHG_GROUP_100);
        if (auto *input = qobject_cast<TfrmStaticInput *>(form->frmInput))
            zapra::test::TypeInto(input->frmPipeData1->frmTemperatureEdit1->TemperatureEdit1, QStringLiteral("200"));
        else
            std::fprintf(stderr, "engineer: no static input on the form\n");
        // The client's point gives the top's height, which a configuration
        // of one height field shows at the pipe: the headroom is typed as a
        // difference.
        QTest::mouseClick(form->DiffKnopf, Qt::LeftButton);
        if (form->EditFeld[1] != nullptr)
            zapra::test::TypeInto(form->EditFeld[1], QStringLiteral("2600"));
        else
            std::fprintf(stderr, "engineer: no difference field on the form\n");
        QTest::qWait(600); // the frames' broadcasts
        const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            form->grab().save(QDir(shots).filePath(QStringLiteral("automation-input-form.png")));
        QTest::mouseClick(form->Weiter, Qt::LeftButton);
        if (form->isVisible()) {
            std::fprintf(stderr, "engineer: Next refused, the form left with Cancel\n");
            form->reject();
        } else {
            std::fprintf(stderr, "engineer: Next pressed\n");
        }
    });
    engineer.start();
    return DesignAtTheInputForm();
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIntValue("ZAPRA_TEST_ENGINEER_AT_FORM") == 1)
        zapra::ole::SetInteractiveDesign(&EngineerAtTheForm);
    else
        zapra::ole::SetInteractiveDesign(&ScriptedDesign);
    return ZapraV10Main(argc, argv);
}
