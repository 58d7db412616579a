#include "shell/MainStdPrgU.h"

#include "common/gui/TemplateFormMultiLang.h"
#include "common/MultiLang.h"
#include "common/SplashScreen.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/StyleManager.h"
#include "common/gui/TravikFormTemplate.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/uDataLocations.h"
#include "data/uFirstRunSetup.h"
#include "data/config/uZapraV10Config.h"
#include "lists/gui/ListModules.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/ConnectionsAhead.h"
#include "platform/db/DbError.h"
#include "platform/db/EngineLibrarySearch.h"
#include "platform/db/FirebirdEnvironment.h"
#include "shell/CloseRequest.h"
#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "shell/ExportModules.h"
#include "shell/ReviewModules.h"
#include "shell/InputDesignerSteps.h"
#include "shell/LibraryPreload.h"
#include "shell/MIVM.h"
#include "shell/SplashScreenLoader.h"
#include "shell/StartUpTrace.h"
#include "shell/StopTimerU.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include <cxxabi.h>
#include <cstdlib>
#include <optional>
#include <typeinfo>

namespace {

/// The kind of an exception as a readable type name.
QString ExceptionKind(const std::exception &e)
{
    int status = 0;
    char *name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    const QString kind = QString::fromLatin1(status == 0 && name ? name : typeid(e).name());
    std::free(name);
    return kind;
}

void ShowSplashStatus(const char16_t *text)
{
    if (SplashScreenIntf)
        SplashScreenIntf->ShowStatus(text);
}

bool StartCancelled()
{
    return CloseRequested() || (SplashScreenIntf != nullptr && SplashScreenIntf->Cancelled());
}

/// The connection definitions of this run, kept for the data modules.
std::optional<zapra::db::ConnectionDefs> &RunConnectionDefs()
{
    static std::optional<zapra::db::ConnectionDefs> defs;
    return defs;
}

void SetUpZapraDatabasesOrThrow()
{
    TStartUpStepTimer timer("first-run check and connection definitions");
    QTextStream out(stdout);
    // Before the first connection: a lock folder of this user's own.
    zapra::db::useFirebirdLockFolder(zapra::data::dataDirectory());
    const zapra::data::FirstRunOptions options = zapra::data::defaultFirstRunOptions();
    const zapra::data::FirstRunReport report = zapra::data::ensureDatabases(options);
    if (report.wroteDefinitions)
        out << "Connection definitions written: " << options.connectionDefsFile << '\n';
    for (const QString &name : report.createdDatabases)
        out << "Database created: " << name << '\n';
    out.flush();
    zapra::db::ConnectionDefs defs;
    QString error;
    if (!defs.load(options.connectionDefsFile, &error))
        throw zapra::db::DbError(error);
    RunConnectionDefs() = std::move(defs);
}

/// Waits for the connection `name` opened ahead, tracing how long.
void WaitForConnectionAhead(const char *name)
{
    QElapsedTimer waited;
    waited.start();
    if (zapra::db::waitForConnectionAhead(QString::fromLatin1(name)))
        qCDebug(lcStartUp, "Waited %lld ms for the connection %s opened ahead", static_cast<long long>(waited.elapsed()),
                name);
}

TLibraryPreload &TheLibraryPreload()
{
    static TLibraryPreload preload;
    return preload;
}

/// Set when the thread that opens the connections ahead loads the
/// libraries of `StartUpPreloadLibraries` once it is done.
bool PreloadAfterConnections = false;

} // namespace

void OpenConnectionsAhead()
{
    try {
        const QString dataDir = zapra::data::dataDirectory();
        const QString defsFile = zapra::data::connectionDefsFile(dataDir);
        if (!QFileInfo::exists(defsFile))
            return;
        zapra::db::ConnectionDefs defs;
        if (!defs.load(defsFile, nullptr))
            return;
        const auto sysDb = defs.find(QString::fromLatin1(zapra::data::SysDbDefinition));
        if (!sysDb || !sysDb->isEmbedded() || !QFileInfo(sysDb->effectivePath()).isFile())
            return;
        // The lock folder the program's connections use (chosen again, to
        // the same folder, by the first-run check).
        zapra::db::useFirebirdLockFolder(dataDir);
        // The system and project databases' tables are described by their
        // modules on the main thread while this thread opens the others:
        // neither module reads rows, and this thread's chain of openings is
        // what the start waits for after them.
        std::vector<zapra::db::ConnectionAhead> connections{
            {QString::fromLatin1(TDM_ZAPRA_SYSDB::ConnectionName), *sysDb, {}}};
        const auto prjDb = defs.find(QString::fromLatin1(zapra::data::PrjDbDefinition));
        if (prjDb)
            connections.push_back({QString::fromLatin1(TDM_ZAPRA_PRJDB::ConnectionName), *prjDb, {}});
        // Then the image formats the main window's first icon looks
        // through, made while the main thread opens the global module: the
        // window is built before its own connection is needed.
        if (const auto def = defs.find(QString::fromLatin1(zapra::data::GlbDbDefinition)))
            connections.push_back({QString::fromLatin1(TDM_ZAPRA_GLOBDAT::ConnectionName),
                                   *def,
                                   TDM_ZAPRA_GLOBDAT::TableNames(),
                                   {},
                                   [] { PrepareImageFormats(); }});
        // The main window's own connection to the project, which it reads
        // the project's information on before it is first shown (a fresh
        // attachment and its first statement: the window's dearest part).
        // Its own statements are prepared rather than PRJINF10 described:
        // they leave out the column of a Unicode collation, which each
        // attachment makes for itself at some cost (ICU's tables of
        // contractions).
        if (prjDb)
            connections.push_back({TFMIVM::NextConnectionName(), *prjDb, {}, TFMIVM::FirstStatements()});
        // The main window's libraries are loaded on the same thread once the
        // connections are open: loaded beside them, they held the engine's
        // own loading (its character sets) up and took a processor from it.
        PreloadAfterConnections = zapra::db::openConnectionsAhead(
            std::move(connections), [files = StartUpPreloadLibraries()] { TheLibraryPreload().load(files); });
    } catch (const std::exception &e) {
        qCDebug(lcStartUp, "No database connection is opened ahead: %s", e.what());
    }
}

void EndConnectionsAhead()
{
    zapra::db::endConnectionsAhead();
}

void FinishLibraryPreload()
{
    TheLibraryPreload().finish();
}

void SetUpZapraDatabases()
{
    // Captioned with the program's name, like the data modules' fatal ends.
    try {
        SetUpZapraDatabasesOrThrow();
    } catch (const zapra::db::DbError &e) {
        DataModuleFatalEnd(e.message());
    }
}

void CreateZapraDataModule(int module)
{
    if (!RunConnectionDefs())
        SetUpZapraDatabases();
    const zapra::db::ConnectionDefs &defs = *RunConnectionDefs();
    QString name;
    switch (module) {
    case 0:
        WaitForConnectionAhead(TDM_ZAPRA_SYSDB::ConnectionName);
        DM_ZAPRA_SYSDB = new TDM_ZAPRA_SYSDB(defs);
        // Without connections opened ahead: the engine, its plugins and the
        // database driver are loaded now, and the next two databases open
        // without loading a library, so the loader is free for the main
        // window's libraries.
        if (!PreloadAfterConnections)
            TheLibraryPreload().start(StartUpPreloadLibraries());
        qCDebug(lcStartUp, "ICU library names the engine tried that were answered without a search: %d",
                zapra::db::libraryNamesNotSearched());
        name = QString::fromLatin1(zapra::data::SysDbDefinition);
        break;
    case 1:
        WaitForConnectionAhead(TDM_ZAPRA_PRJDB::ConnectionName);
        DM_ZAPRA_PRJDB = new TDM_ZAPRA_PRJDB(defs);
        name = QString::fromLatin1(zapra::data::PrjDbDefinition);
        break;
    default:
        WaitForConnectionAhead(TDM_ZAPRA_GLOBDAT::ConnectionName);
        DM_ZAPRA_GLOBDAT = new TDM_ZAPRA_GLOBDAT(defs, zapra::data::currentLoginName());
        name = QString::fromLatin1(zapra::data::GlbDbDefinition);
        break;
    }
    QTextStream out(stdout);
    out << "Database opened: " << name << " (" << defs.find(name)->clientDatabaseName() << ")\n";
    if (module == 2) {
        const int user = ZapraConfig().User().GetProgramNumber();
        const int project = ZapraConfig().CurrentProject().GetProjectId();
        // Asked for alone: PRJINF's rows are read when first needed.
        const QString projectName = ProjectName();
        out << "User: " << DM_ZAPRA_GLOBDAT->LoginName() << " (number " << user << ")\n";
        out << "Current project: " << project << " (" << projectName << ")\n";
    }
    out.flush();
}

void LoadZapraUserLanguage()
{
    static TLanguageModuleHandle userInterfaceModule;
    userInterfaceModule = LoadStartLanguageResourceModule(QLocale::system());
    FollowLanguageInEveryWindow();
}

void ApplyZapraUserLook()
{
    LoadZapraUserLanguage();
    TStyleManager::TrySetStyle(ZapraConfig().Settings().GetGuiStyle(), true);
}

namespace {

void PlaceZapraMainWindow(QWidget *window)
{
    TFormSizeAndStateRec stored;
    try {
        ISettings &settings = ZapraConfig().Settings();
        if (settings.GetState() == 1)
            settings.SetState(0);
        stored.Left = settings.GetLeft();
        stored.Top = settings.GetTop();
        stored.Width = settings.GetWidth();
        stored.Height = settings.GetHeight();
        stored.WindowState = WindowStateOfStored(settings.GetState());
    } catch (const std::exception &e) {
        // A placement that cannot be read: the window's own, fitted.
        qWarning("The stored window placement cannot be read: %s", e.what());
        stored = {};
    }
    QRect screen(0, 0, 1024, 768);
    if (const QScreen *primary = QGuiApplication::primaryScreen())
        screen = primary->availableGeometry();
    SetFormSizeAndStateRec(window, FitMainWindowPlacement(stored, window->size(), screen));
}

int RunZapraLoop(QWidget *window)
{
    // The main window's close ends the program (its modules are windows of
    // their own, shown while it is hidden, and must not end it).
    QApplication::setQuitOnLastWindowClosed(false);
    window->setAttribute(Qt::WA_QuitOnClose, false);
    struct TCloseWatch : QObject
    {
        using QObject::QObject;
        bool eventFilter(QObject *watched, QEvent *event) override
        {
            if (event->type() == QEvent::Close) {
                auto *widget = static_cast<QWidget *>(watched);
                QTimer::singleShot(0, widget, [widget] {
                    if (!widget->isVisible())
                        QCoreApplication::quit();
                });
            }
            return false;
        }
    };
    auto *watch = new TCloseWatch(window);
    window->installEventFilter(watch);
    SetCloseRequestAction([window] { CloseMainWindowAfterModals(window); });
    if (window->windowState() & Qt::WindowMaximized)
        window->showMaximized();
    else
        window->show();
    QTimer::singleShot(0, window, [] { TraceStartUp("Main window shown"); });
    const int code = QApplication::exec();
    SetCloseRequestAction({});
    return code;
}

} // namespace

int StoredWindowState(Qt::WindowStates state)
{
    if (state & Qt::WindowMinimized)
        return 1;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return 2;
    return 0;
}

Qt::WindowStates WindowStateOfStored(int state)
{
    switch (state) {
    case 1: return Qt::WindowMinimized;
    case 2: return Qt::WindowMaximized;
    default: return Qt::WindowNoState;
    }
}

TFormSizeAndStateRec FitMainWindowPlacement(TFormSizeAndStateRec stored, QSize ownSize, const QRect &screen)
{
    TFormSizeAndStateRec p = stored;
    if (p.WindowState & Qt::WindowMinimized)
        p.WindowState = Qt::WindowNoState;
    if (p.Width <= 0 || p.Height <= 0) {
        // Never placed before: the window's own size, centred.
        p.Width = ownSize.width();
        p.Height = ownSize.height();
        p.Left = screen.left() + (screen.width() - p.Width) / 2;
        p.Top = screen.top() + (screen.height() - p.Height) / 2;
    }
    if (screen.width() < p.Width || screen.height() < p.Height) {
        p.Left = screen.left() + screen.width() / 4;
        p.Top = screen.top() + screen.height() / 4;
        p.Width = screen.width() / 2;
        p.Height = screen.height() / 2;
        p.WindowState = Qt::WindowMaximized;
    }
    if (!(p.WindowState & Qt::WindowMaximized)) {
        if (p.Left + p.Width > screen.left() + screen.width())
            p.Left = screen.left() + screen.width() - p.Width;
        if (p.Top + p.Height > screen.top() + screen.height())
            p.Top = screen.top() + screen.height() - p.Height;
    }
    return p;
}

TStandardStartUp StandardStartUpSteps()
{
    TStandardStartUp steps;
    steps.StopFile = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QLatin1Char('/')
                     + QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + QStringLiteral(".STOP");
    steps.Splash = [] { return GetSplashScreen(6); };
    steps.SetUpDatabases = SetUpZapraDatabases;
    steps.CreateDataModule = CreateZapraDataModule;
    steps.ApplyUserLook = ApplyZapraUserLook;
    steps.CreateMainWindow = [] {
        auto window = std::make_unique<TFMIVM>();
        InstallExportModules(*window);
        InstallReviewModules(*window);
        // Modify: the window of a stored drawing.
        window->SetModule(QStringLiteral("RUNMIV2"), [] { return std::unique_ptr<TTravikForm>(std::make_unique<TFMIV2>()); });
        // The designer: the input form, then the drawing window.
        window->DesignerSteps = [] {
            return std::unique_ptr<IDesignerSteps>(std::make_unique<TInputDesignerSteps>(MakeDesignerDrawingStep()));
        };
        RegisterListModules([main = window.get()](const QString &command, TListModuleMaker make) {
            main->SetModule(command, std::move(make));
        });
        return std::unique_ptr<QWidget>(window.release());
    };
    steps.PlaceMainWindow = PlaceZapraMainWindow;
    steps.RunLoop = RunZapraLoop;
    return steps;
}

int StartStandardProgram(const TStandardStartUp &steps)
{
    if (!steps.StopFile.isEmpty() && QFileInfo::exists(steps.StopFile)) {
        HaltAfterTimeout(20000);
        MessageFormShow(QStringLiteral("Program is aborted due to maintenance process!"), mtCustom, mbOKOnly, 0, false);
        return 0;
    }
    std::optional<TStartUpStepTimer> splashTimer(std::in_place, "splash screen");
    std::unique_ptr<ISplashScreen> splash = steps.Splash ? steps.Splash() : nullptr;
    splashTimer.reset();
    SplashScreenIntf = splash.get();
    const auto closeSplash = [&] {
        if (SplashScreenIntf) {
            try {
                SplashScreenIntf->Close();
            } catch (...) { // a failing splash screen ends nothing
            }
        }
        SplashScreenIntf = nullptr;
        splash.reset();
    };
    ShowSplashStatus(u"ZAPRA is starting ...");
    bool waitCursor = false;
    try {
        SetApplicationTitle(QStringLiteral("ZAPRA V10"));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        waitCursor = true;
        ShowSplashStatus(u"Style manager will be initialized ...");
        std::unique_ptr<QWidget> window;
        const auto step = [&](const char *name, const std::function<void()> &work) {
            if (StartCancelled())
                return false;
            TStartUpStepTimer timer(name);
            work();
            return true;
        };
        const bool started =
            step("system database", [&] {
                ShowSplashStatus(u"Initializing connection to system database ...");
                if (steps.SetUpDatabases)
                    steps.SetUpDatabases();
                steps.CreateDataModule(0);
            })
            && step("project database", [&] {
                   ShowSplashStatus(u"Initializing connection to project database ...");
                   steps.CreateDataModule(1);
               })
            && step("global database", [&] {
                   ShowSplashStatus(u"Initializing connection to global database ...");
                   steps.CreateDataModule(2);
               })
            && step("main window", [&] {
                   if (steps.ApplyUserLook)
                       steps.ApplyUserLook();
                   ShowSplashStatus(u"Initializing main form ...");
                   window = steps.CreateMainWindow();
                   if (StartCancelled())
                       window.reset();
               });
        closeSplash();
        QApplication::restoreOverrideCursor();
        waitCursor = false;
        if (!started || !window)
            return 0;
        try {
            TStartUpStepTimer timer("placement");
            steps.PlaceMainWindow(window.get());
        } catch (const std::exception &e) {
            qWarning("The main window cannot be placed: %s", e.what());
        }
        return steps.RunLoop(window.get());
    } catch (const std::exception &e) {
        closeSplash();
        if (waitCursor)
            QApplication::restoreOverrideCursor();
        MessageFormShow(QStringLiteral("Exception occured: %1\n%2").arg(ExceptionKind(e), QString::fromUtf8(e.what())),
                        mtCustom, mbOKOnly, 0, false);
        return 1;
    }
}
