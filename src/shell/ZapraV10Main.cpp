#include "shell/ZapraV10Main.h"

#include "calc/gui/KH_INP_MSG.h"
#include "calc/uCalcState.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/DragCopyCursor.h"
#include "common/gui/GuardedApplication.h"
#include "common/gui/MessageForm.h"
#include "common/gui/ReadWaitWindow.h"
#include "data/DataModules.h"
#include "import/ImportOpt.h"
#include "import/excel/ImportReaders.h"
#include "import/gui/ImportProgressWindow.h"
#include "input/gui/EditStyleHookColorU.h"
#include "input/gui/ufrmConfigOptions.h"
#include "OLE_SERVER/ClassFactories.h"
#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZaType_Ports.h"
#include "platform/db/FirebirdEnvironment.h"
#include "shell/CloseRequest.h"
#include "shell/MainOleServU.h"
#include "shell/MainStdPrgU.h"
#include "shell/RestartMutexU.h"
#include "shell/StartUpTrace.h"

#include <QApplication>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <cstdlib>
#include <optional>

namespace {

/// The parts whose initialization another part of the program fills.
QHash<QString, std::function<void()>> &initializationHooks()
{
    static QHash<QString, std::function<void()>> hooks = [] {
        QHash<QString, std::function<void()>> filled;
        // The option frame classes the input form creates by name.
        filled.insert(QStringLiteral("ConfigurationFrames"), [] { RegisterConfigurationFrames(); });
        filled.insert(QStringLiteral("ZaType_Ports"), [] { zapra::ole::CheckPortDefinitions(); });
        // Import separators opposite the number format's decimal separator.
        filled.insert(QStringLiteral("ImportOpt"), [] { ResetImportOptions(); });
        filled.insert(QStringLiteral("LogObj_def"), [] { zapra::ole::LogWriter(); });
        filled.insert(QStringLiteral("ClassFactories"), [] { zapra::ole::RegisterClassFactories(); });
        return filled;
    }();
    return hooks;
}

std::function<bool(const QStringList &)> InitializationHookWork(const QString &unit)
{
    return [unit](const QStringList &) {
        if (const std::function<void()> &work = initializationHooks().value(unit))
            work();
        return true;
    };
}

} // namespace

QList<TUnitInitialization> UnitInitializations()
{
    return {
        {QStringLiteral("RestartMutexU"), [](const QStringList &arguments) { return AcquireInstanceMutex(arguments); }},
        {QStringLiteral("ZA_MsgDlgBoxs"),
         [](const QStringList &) {
             HiddenMessageSlots.fill(true);
             return true;
         }},
        {QStringLiteral("diafeld"),
         [](const QStringList &) {
             CustomerLogo.clear();
             return true;
         }},
        {QStringLiteral("Check_HD_Set"),
         [](const QStringList &) {
             InstallDragCopyCursor();
             return true;
         }},
        {QStringLiteral("ConfigurationFrames"), InitializationHookWork(QStringLiteral("ConfigurationFrames"))},
        {QStringLiteral("ZaType_Ports"), InitializationHookWork(QStringLiteral("ZaType_Ports"))},
        {QStringLiteral("ImportOpt"), InitializationHookWork(QStringLiteral("ImportOpt"))},
        {QStringLiteral("LogObj_def"), InitializationHookWork(QStringLiteral("LogObj_def"))},
        {QStringLiteral("ClassFactories"), InitializationHookWork(QStringLiteral("ClassFactories"))},
        {QStringLiteral("MainOleServU"),
         [](const QStringList &arguments) {
             ScanServerSwitches(arguments.mid(1));
             return true;
         }},
    };
}

bool SetInitializationHook(const QString &unit, std::function<void()> work)
{
    auto &hooks = initializationHooks();
    if (!hooks.contains(unit))
        return false;
    hooks[unit] = std::move(work);
    return true;
}

bool RunUnitInitializations(const QStringList &arguments)
{
    for (const TUnitInitialization &initialization : UnitInitializations())
        if (!initialization.work(arguments))
            return false;
    return true;
}

QString MissingDesktopReason()
{
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return QString();
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (!wayland.isEmpty()) {
        const QString socket = QFileInfo(wayland).isAbsolute()
                                   ? wayland
                                   : qEnvironmentVariable("XDG_RUNTIME_DIR") + QLatin1Char('/') + wayland;
        if (QFileInfo::exists(socket))
            return QString();
    }
    const QString display = qEnvironmentVariable("DISPLAY");
    if (!display.isEmpty()) {
        const qsizetype colon = display.lastIndexOf(QLatin1Char(':'));
        const QString host = colon < 0 ? QString() : display.left(colon);
        // A display on another host (or forwarded) cannot be looked at here.
        if (colon < 0 || (!host.isEmpty() && host != QLatin1String("unix")))
            return QString();
        const QString number = display.mid(colon + 1).section(QLatin1Char('.'), 0, 0);
        if (QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X") + number))
            return QString();
    }
    return QStringLiteral("ZapraV10 needs a desktop, and no X11 or Wayland display can be reached (DISPLAY=\"%1\", "
                          "WAYLAND_DISPLAY=\"%2\"). To run it without one, start it with QT_QPA_PLATFORM=offscreen; "
                          "with ZAPRA_UNATTENDED=1 as well, its message boxes answer themselves and print their text "
                          "on standard error.")
        .arg(display, wayland);
}

int ZapraV10Main(int argc, char *argv[])
{
    if (const QString reason = MissingDesktopReason(); !reason.isEmpty()) {
        QTextStream(stderr) << reason << '\n';
        return 1;
    }
    // Before any thread exists (the close request is read on the main loop).
    BlockCloseRequestSignal();
    std::optional<TStartUpStepTimer> appTimer(std::in_place, "application object");
    TGuardedApplication app(argc, argv);
    appTimer.reset();
    // Before the Firebird client library is first used.
    zapra::db::useFirebirdRoot(zapra::db::firebirdRootBesideProgram());
    // The databases are attached beside the program's own preparations;
    // what the data modules did not take is closed before this function
    // returns, in every way out (and the libraries loaded ahead are waited
    // for then).
    OpenConnectionsAhead();
    // A fatal end during the start (a data module that cannot go on) exits
    // while the thread may still be opening the later connections: it is
    // waited for first, or the exit handlers of the client library and of
    // Qt would take what it works with away under it.
    SetProgramTerminator([](int) { EndConnectionsAhead(); });
    const struct TConnectionsAheadEnd
    {
        ~TConnectionsAheadEnd()
        {
            EndConnectionsAhead();
            FinishLibraryPreload();
        }
    } connectionsAheadEnd;
    QApplication::setApplicationName(QStringLiteral("ZapraV10"));
    InstallQtMessagePresenter();
    InstallPresetPositionDialog();
    RegisterEditStyleHook();
    InstallReadWaitWindow();
    InstallImportWindows();
    RegisterSpreadsheetImportReaders();
    InstallCloseRequestHandler();
    const QStringList arguments = QCoreApplication::arguments();
    // A test start ("test <ini>") answers the question for a clamp of
    // low-temperature material Yes; the calculation logs each such answer.
    if (arguments.size() >= 3 && arguments.at(1).compare(QLatin1String("test"), Qt::CaseInsensitive) == 0)
        CalcInputs.TestStartAnswersYes = true;

    // Also when the program is ended from deep inside (TerminateProgram):
    // the guard is let go and an asked-for restart starts.
    std::atexit([] { ReleaseAndRestart(); });
    try {
        const TStartUpStepTimer timer("unit initializations");
        if (!RunUnitInitializations(arguments))
            return 0;
    } catch (const std::exception &e) {
        // A failing module initialization (the port table check) ends the start.
        MessageFormShow(QStringLiteral("Exception occured: %1").arg(QString::fromUtf8(e.what())), mtCustom, mbOKOnly, 0,
                        false);
        return 1;
    }
    int code = 0;
    try {
        code = IsOleServerMode() ? OleServerMainProc(arguments.mid(1)) : StartStandardProgram(StandardStartUpSteps());
    } catch (const std::exception &e) {
        MessageFormShow(QStringLiteral("Exception occured: %1").arg(QString::fromUtf8(e.what())), mtCustom, mbOKOnly, 0,
                        false);
        code = 1;
    }
    FreeDataModules();
    return code;
}
