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
// With ZAPRA_TEST_ENGINEER_AT_FORM=2 the engineer changes nothing: he reads
// the height fields as the client's description filled them ("engineer:
// notation fields 2600 0"), pictures the form and presses Next. When the
// program is asked to end, every stored support is read back and drawn as a
// drawing window draws it ("engineer: drawing <key> result <code> <message>";
// the picture goes to $ZAPRA_SCREENSHOT_DIR/automation-readme-drawing.png).
// Everything else is ZapraV10.
#include "OLE_SERVER/application_def.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "input/InputFormTyping.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "sheets/DrawLibraryCall.h"
#include "shell/MainOleServU.h"
#include "shell/ZapraV10Main.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <vector>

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
    KFields.K_HM_Q_1 = 468; // what a clamp base (not the lug of variant 0) reaches under the 114.3 mm pipe of the client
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
        // The client's point and the pipe arrive as elevations; this
        // engineer prefers the headroom as a difference and types it so.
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

void DrawStoredSupports();

/// The engineer who takes the client's description as it is: the height
/// fields as filled, Next.
int EngineerTakesTheDescription()
{
    QTimer engineer;
    engineer.setInterval(50);
    QObject::connect(&engineer, &QTimer::timeout, [&engineer] {
        auto *form = qobject_cast<TFMIV100 *>(QApplication::activeModalWidget());
        if (form == nullptr || !form->isVisible())
            return;
        engineer.stop();
        QTest::qWait(600); // the frames' broadcasts
        std::fprintf(stderr, "engineer: form \"%s\", hanger mark \"%s\", configuration %d\n",
                     qPrintable(form->windowTitle()), qPrintable(form->UPOS->text().trimmed()),
                     form->ABHG_NR->Value() + form->ABHG_GROUP_100);
        QString fields;
        for (int i = 1; i <= form->Zaehler && i <= 8; ++i)
            if (form->EditFeld[i] != nullptr)
                fields += u' ' + QString::number(static_cast<double>(form->EditFeld[i]->MM()));
        std::fprintf(stderr, "engineer: %s fields%s\n", form->fbUseCotesLastChoice ? "notation" : "difference",
                     qPrintable(fields));
        const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            form->grab().save(QDir(shots).filePath(QStringLiteral("automation-readme-form.png")));
        QTest::mouseClick(form->Weiter, Qt::LeftButton);
        if (form->isVisible()) {
            std::fprintf(stderr, "engineer: Next refused, the form left with Cancel\n");
            form->reject();
        } else {
            std::fprintf(stderr, "engineer: Next pressed\n");
        }
    });
    engineer.start();
    // Asked to end, while the databases are still open, the program draws
    // what it stored.
    static const bool drawsAtTheEnd =
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, &DrawStoredSupports) != QMetaObject::Connection();
    (void)drawsAtTheEnd;
    return DesignAtTheInputForm();
}

/// Every stored support read back and drawn as a drawing window draws it.
void DrawStoredSupports()
{
    if (DM_ZAPRA_PRJDB == nullptr)
        return;
    // The graphic database beside the program, as the main window sets it
    // for its drawing windows (the server opens none).
    if (ProgramDir.isEmpty())
        ProgramDir = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    std::vector<qint64> keys;
    QSqlQuery stored = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("SELECT K_F_NR_AUS FROM KONSTR10 ORDER BY K_F_NR_AUS"));
    while (stored.next())
        keys.push_back(stored.value(0).toLongLong());
    for (const qint64 key : keys) {
        CurrentSupportKeyText = QString::number(key);
        ClearSupportRecord();
        ReadSupportRecord();
        LoadPartList();
        FillUebergabeRecords();
        Uebergabe2.Window = {20.0F, 20.0F, 680.0F, 880.0F};
        zapra::gdi::ImageDeviceContext dc(900, 700);
        std::vector<char16_t> message(zapra::sheets::DrawMessageBufferSize / sizeof(char16_t), u'\0');
        const std::int32_t result =
            zapra::sheets::CallDrawLibrary(&dc, &Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1, nullptr, message.data(),
                                           zapra::sheets::DrawMessageBufferSize, nullptr);
        std::fprintf(stderr, "engineer: drawing %lld result %d %s\n", static_cast<long long>(key), int(result),
                     qPrintable(QString::fromStdU16String(message.data())));
        const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
        if (!shots.isEmpty() && QDir().mkpath(shots))
            dc.savePng(QDir(shots).filePath(QStringLiteral("automation-readme-drawing.png")));
    }
}

} // namespace

int main(int argc, char *argv[])
{
    const int engineer = qEnvironmentVariableIntValue("ZAPRA_TEST_ENGINEER_AT_FORM");
    if (engineer == 2) {
        zapra::ole::SetInteractiveDesign(&EngineerTakesTheDescription);
    } else if (engineer == 1)
        zapra::ole::SetInteractiveDesign(&EngineerAtTheForm);
    else
        zapra::ole::SetInteractiveDesign(&ScriptedDesign);
    return ZapraV10Main(argc, argv);
}
