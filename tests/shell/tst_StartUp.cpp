// Start-up and shutdown in process: the switch scan, the placement of the
// main window, the splash screen and its Cancel at each step, the stop
// file, the restart guard and its launcher, the close request.
#include "common/ProgramExit.h"
#include "common/SplashScreen.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/TravikFormTemplate.h"
#include "shell/CloseRequest.h"
#include "shell/LibraryPreload.h"
#include "shell/MainOleServU.h"
#include "shell/MainStdPrgU.h"
#include "shell/RestartMutexU.h"
#include "shell/SplashScreenLoader.h"
#include "shell/ZapraV10Main.h"
#include "shell/mainFormOleServU.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLockFile>
#include <QPluginLoader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUuid>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <thread>

namespace {

// ScanServerSwitches leaves its result in process-wide switches, and the loop scans row after row
// without a reset between them. Each scan therefore has to clear what the last one set: the row
// with "/regserver /silent" is followed by "/unregserver" alone, which must read as not silent.
TEST(StartUpSwitches, OnlyTheServerSwitchesChooseTheAutomationMode)
{
    struct Case
    {
        QStringList arguments;
        bool server;
        bool silent;
        bool registration;
    };
    // Letter case does not matter, and one leading dash or slash may stand before the word or be
    // left out, as "oleserv" shows. Two dashes do not count, so "--automation" starts the standard
    // program. A silent or registration switch implies the server mode by itself.
    const Case cases[] = {
        {{}, false, false, false},
        {{QStringLiteral("-Embedding")}, true, false, false},
        {{QStringLiteral("/AUTOMATION")}, true, false, false},
        {{QStringLiteral("--automation")}, false, false, false},
        {{QStringLiteral("oleserv")}, true, false, false},
        {{QStringLiteral("/silent")}, true, true, false},
        {{QStringLiteral("/regserver"), QStringLiteral("/silent")}, true, true, true},
        {{QStringLiteral("/unregserver")}, true, false, true},
        {{QStringLiteral("-RegServerPerUser")}, true, false, true},
        {{QStringLiteral("/UnRegServerPerUser")}, true, false, true},
        {{QStringLiteral("x.zcd")}, false, false, false},
        {{QStringLiteral("test"), QStringLiteral("x.ini")}, false, false, false},
        {{QStringLiteral("/"), QString(), QStringLiteral("-")}, false, false, false},
        {{QStringLiteral("/Mutex:{00000000-0000-0000-0000-000000000001}"), QStringLiteral("-embedding")}, true, false, false},
    };
    for (const Case &c : cases) {
        ScanServerSwitches(c.arguments);
        const std::string name = c.arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(IsOleServerMode(), c.server) << name;
        EXPECT_EQ(SilentSwitch, c.silent) << name;
        EXPECT_EQ(RegServerSwitch, c.registration) << name;
    }
    // ServerStartMode gets its own argument list here, so these checks do not depend on the scans
    // above. With both registration switches given, unregistering wins.
    EXPECT_EQ(ServerStartMode({QStringLiteral("/regserver")}), TServerStartMode::Register);
    EXPECT_EQ(ServerStartMode({QStringLiteral("-REGSERVERPERUSER"), QStringLiteral("/silent")}), TServerStartMode::Register);
    EXPECT_EQ(ServerStartMode({QStringLiteral("/unregserver")}), TServerStartMode::Unregister);
    EXPECT_EQ(ServerStartMode({QStringLiteral("/regserver"), QStringLiteral("/unregserver")}), TServerStartMode::Unregister);
    EXPECT_EQ(ServerStartMode({QStringLiteral("-Embedding")}), TServerStartMode::Run);
    // The last row left the server mode switched on. Scanning an empty list puts the shared
    // switches back, so that later tests in this process do not run as a server.
    ScanServerSwitches({});
}

TEST(StartUpInitializations, TheRestartGuardComesFirstAndTheSwitchScanLast)
{
    const QList<TUnitInitialization> list = UnitInitializations();
    // An assertion and not an expectation, because first() and last() must not be called on an
    // empty list.
    ASSERT_GE(list.size(), 3);
    EXPECT_EQ(list.first().unit, QStringLiteral("RestartMutexU"));
    EXPECT_EQ(list.last().unit, QStringLiteral("MainOleServU"));
    QStringList units;
    for (const TUnitInitialization &initialization : list)
        units << initialization.unit;
    // These units take their work from a hook filled from outside. The check also backs the order
    // checks below: indexOf gives -1 for an absent unit, and -1 would pass as "earlier".
    for (const char *hook : {"ConfigurationFrames", "ClassFactories", "ZaType_Ports", "ImportOpt", "LogObj_def"})
        EXPECT_TRUE(units.contains(QLatin1String(hook))) << hook;
    EXPECT_LT(units.indexOf(QStringLiteral("ZaType_Ports")), units.indexOf(QStringLiteral("ImportOpt")));
    EXPECT_LT(units.indexOf(QStringLiteral("LogObj_def")), units.indexOf(QStringLiteral("ClassFactories")));
    // A hook for a unit that is not in the list is refused with false, so a misspelt unit name
    // shows up at the caller.
    EXPECT_FALSE(SetInitializationHook(QStringLiteral("NoSuchUnit"), [] {}));

    // A hook filled later runs in its place; a failing port check ends the start.
    QStringList ran;
    // The list was fetched before this hook was set, and its entry still runs the new hook. The
    // entry thus looks the hook up when it is called and does not keep the one it had when the
    // list was built.
    ASSERT_TRUE(SetInitializationHook(QStringLiteral("ZaType_Ports"), [&] { ran << QStringLiteral("ports"); }));
    const auto portCheck = std::find_if(list.begin(), list.end(),
                                        [](const TUnitInitialization &i) { return i.unit == QLatin1String("ZaType_Ports"); });
    EXPECT_TRUE(portCheck->work({}));
    EXPECT_EQ(ran, QStringList{QStringLiteral("ports")});
    ASSERT_TRUE(SetInitializationHook(QStringLiteral("ZaType_Ports"),
                                      [] { throw std::runtime_error("Port definition error : part 7"); }));
    // The exception passes through the entry's work unchanged; it is not turned into a false
    // result.
    EXPECT_THROW(portCheck->work({}), std::runtime_error);
    // Empties the hook again. Left in place, the throwing one would end the next run of the
    // initializations in this process.
    SetInitializationHook(QStringLiteral("ZaType_Ports"), {});
}

TEST(StartUpPlacement, TheStoredPlacementIsFittedToTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const QSize own(980, 560);
    struct Case
    {
        const char *name;
        TFormSizeAndStateRec stored;
        TFormSizeAndStateRec placed;
    };
    // A window larger than the screen in either direction is dropped for half the screen, centred
    // and maximized: 800 x 500 at (1600 - 800) / 2 = 400 and (1000 - 500) / 2 = 250. One that only
    // sticks out is moved back: 1200 + 800 passes 1600, so Left becomes 1600 - 800 = 800. Negative
    // positions and maximized windows keep their stored place. A zero size means never placed and
    // takes the own size, with Left (1600 - 980) / 2 = 310.
    const Case cases[] = {
        {"fits", {100, 50, 800, 600, Qt::WindowNoState}, {100, 50, 800, 600, Qt::WindowNoState}},
        {"minimized opens normal", {100, 50, 800, 600, Qt::WindowMinimized}, {100, 50, 800, 600, Qt::WindowNoState}},
        {"maximized stays", {100, 50, 800, 600, Qt::WindowMaximized}, {100, 50, 800, 600, Qt::WindowMaximized}},
        {"wider than the screen", {10, 10, 1700, 600, Qt::WindowNoState}, {400, 250, 800, 500, Qt::WindowMaximized}},
        {"higher than the screen", {10, 10, 800, 1200, Qt::WindowMinimized}, {400, 250, 800, 500, Qt::WindowMaximized}},
        {"beyond the right edge", {1200, 50, 800, 600, Qt::WindowNoState}, {800, 50, 800, 600, Qt::WindowNoState}},
        {"beyond the bottom edge", {100, 700, 800, 600, Qt::WindowNoState}, {100, 400, 800, 600, Qt::WindowNoState}},
        {"beyond the left and top edges", {-300, -40, 800, 600, Qt::WindowNoState}, {-300, -40, 800, 600, Qt::WindowNoState}},
        {"maximized beyond an edge", {1200, 700, 800, 600, Qt::WindowMaximized}, {1200, 700, 800, 600, Qt::WindowMaximized}},
        {"never placed: own size, centred", {0, 0, 0, 0, Qt::WindowNoState}, {310, 220, 980, 560, Qt::WindowNoState}},
    };
    for (const Case &c : cases) {
        const TFormSizeAndStateRec p = FitMainWindowPlacement(c.stored, own, screen);
        EXPECT_EQ(QRect(p.Left, p.Top, p.Width, p.Height), QRect(c.placed.Left, c.placed.Top, c.placed.Width, c.placed.Height))
            << c.name;
        EXPECT_EQ(p.WindowState, c.placed.WindowState) << c.name;
    }
    // A screen that does not begin at the origin (a panel above it).
    const TFormSizeAndStateRec shifted = FitMainWindowPlacement({0, 0, 0, 0, Qt::WindowNoState}, QSize(400, 200),
                                                                QRect(0, 40, 800, 600));
    // Centring has to add the screen's origin: Left is 0 + (800 - 400) / 2 = 200 and Top is 40 +
    // (600 - 200) / 2 = 240. Without the origin the window would sit 40 too high.
    EXPECT_EQ(QRect(shifted.Left, shifted.Top, shifted.Width, shifted.Height), QRect(200, 240, 400, 200));

    // Storing and reading back must be inverse for the three states, or a window would reopen in
    // another state than it was closed in.
    for (const auto state : {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized})
        EXPECT_EQ(WindowStateOfStored(StoredWindowState(state)), state);
    // Qt may combine the state with the active flag. The flag must not reach the stored number, so
    // a maximized active window still gives 2.
    EXPECT_EQ(StoredWindowState(Qt::WindowMaximized | Qt::WindowActive), 2);
    // A stored number outside the known ones falls back to a normal window.
    EXPECT_EQ(WindowStateOfStored(7), Qt::WindowNoState);
}

/// A splash screen that says Cancel at its n-th question.
class FakeSplash : public ISplashScreen
{
public:
    // Questions count from 1, so a cancelAt of 0 never cancels. The log is held by reference and
    // must outlive the splash screen.
    explicit FakeSplash(int cancelAt, QStringList &log)
        : fCancelAt(cancelAt)
        , fLog(log)
    {
    }
    // Says yes at exactly one question and no again afterwards. The start has to act on the first
    // yes; asking a second time to make sure would lose the Cancel.
    bool Cancelled() override { return ++fAsked == fCancelAt; }
    void Close() override { fLog << QStringLiteral("closed"); }
    void ShowStatus(const char16_t *text) override { fLog << QString::fromUtf16(text); }
    void Hide() override {}

private:
    int fCancelAt;
    int fAsked = 0;
    QStringList &fLog;
};

/// The standard start-up with fakes that log what they do.
TStandardStartUp LoggedStartUp(QStringList &log, int cancelAt)
{
    // The steps keep a reference to the caller's log, so the log must live as long as the returned
    // object. The number cancelAt is copied, because it is gone once this function returns.
    TStandardStartUp steps;
    steps.Splash = [&log, cancelAt] { return std::unique_ptr<ISplashScreen>(new FakeSplash(cancelAt, log)); };
    steps.SetUpDatabases = [&log] { log << QStringLiteral("set up"); };
    steps.CreateDataModule = [&log](int module) { log << QStringLiteral("module %1").arg(module); };
    steps.ApplyUserLook = [&log] { log << QStringLiteral("look"); };
    steps.CreateMainWindow = [&log] {
        // The window logs its own destruction, which lets the tests see when the start frees it in
        // relation to the other steps.
        struct LoggedWindow : QWidget
        {
            explicit LoggedWindow(QStringList &l) : log(l) {}
            ~LoggedWindow() override { log << QStringLiteral("window freed"); }
            QStringList &log;
        };
        log << QStringLiteral("window");
        return std::unique_ptr<QWidget>(new LoggedWindow(log));
    };
    steps.PlaceMainWindow = [&log](QWidget *) { log << QStringLiteral("placed"); };
    // Returns at once and runs no event loop, so a test sees the whole start in one call.
    steps.RunLoop = [&log](QWidget *) {
        log << QStringLiteral("loop");
        return 0;
    };
    return steps;
}

TEST(StandardStartUp, RunsItsStepsInOrderWithSixStatusLines)
{
    QStringList log;
    EXPECT_EQ(StartStandardProgram(LoggedStartUp(log, 0)), 0);
    // The splash screen closes after the main window is made but before it is placed, so the two
    // are not shown over each other. The window is freed after the loop and before
    // StartStandardProgram returns.
    EXPECT_EQ(log, QStringList({"ZAPRA is starting ...", "Style manager will be initialized ...",
                                "Initializing connection to system database ...", "set up", "module 0",
                                "Initializing connection to project database ...", "module 1",
                                "Initializing connection to global database ...", "module 2", "look",
                                "Initializing main form ...", "window", "closed", "placed", "loop", "window freed"}));
    // The global pointer must be empty afterwards, as the splash screen it referred to belongs to
    // the finished start.
    EXPECT_EQ(SplashScreenIntf, nullptr);
    // Qt keeps override cursors on a stack. A null pointer here means that each wait cursor set
    // during the start was taken off again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // Every window's title begins with the program's title; Qt's display
    // name stays unset, so the window system appends nothing to the titles.
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("ZAPRA V10"));
    // Qt hands out the application name while no display name is set, so the two being equal
    // stands for "unset".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
}

TEST(StandardStartUp, CancelOnTheSplashScreenEndsBeforeTheNextStepWithoutAWindow)
{
    // Asked before each of the four steps and once after the main window.
    const char *lastDone[] = {"Style manager will be initialized ...", "module 0", "module 1", "module 2",
                              "window freed"};
    // The entry before "closed" tells how far the start came. With cancelAt 2 the first question
    // is answered no, module 0 is created, and the second question ends the start before the
    // project database line. With cancelAt 5 the window already exists, so it is freed first and
    // the splash screen closes after it, the other way round than in a full run.
    for (int cancelAt = 1; cancelAt <= 5; ++cancelAt) {
        QStringList log;
        // Cancel counts as a normal end and gives 0, unlike an error, which gives 1.
        EXPECT_EQ(StartStandardProgram(LoggedStartUp(log, cancelAt)), 0) << cancelAt;
        // The next check reads the entry before the last one, so at least two must exist.
        ASSERT_GE(log.size(), 2);
        EXPECT_EQ(log.at(log.size() - 2), QLatin1String(lastDone[cancelAt - 1])) << cancelAt;
        EXPECT_EQ(log.last(), QStringLiteral("closed")) << cancelAt;
        EXPECT_FALSE(log.contains(QStringLiteral("placed"))) << cancelAt;
        EXPECT_FALSE(log.contains(QStringLiteral("loop"))) << cancelAt;
        EXPECT_EQ(SplashScreenIntf, nullptr);
    }
}

TEST(StandardStartUp, AnUnexpectedErrorIsShownAndEndsWithOne)
{
    // The presenter records the message boxes, so none waits for a click.
    TScriptedMessagePresenter boxes;
    IMessagePresenter *previous = SetMessagePresenter(&boxes);
    QStringList log;
    TStandardStartUp steps = LoggedStartUp(log, 0);
    // Replaces one step only. Module 0 passes, so the error strikes in the middle of the start,
    // while the splash screen is up and before a main window exists.
    steps.CreateDataModule = [](int module) {
        if (module == 1)
            throw std::runtime_error("the project database went away");
    };
    EXPECT_EQ(StartStandardProgram(steps), 1);
    // The old presenter goes back before the assertion below: a failing ASSERT leaves the test at
    // once, and the global would then point to a destroyed local object.
    SetMessagePresenter(previous);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    // The text carries the readable type name of the exception and then its message on a line of
    // its own.
    EXPECT_EQ(boxes.Requests().front().text,
              QStringLiteral("Exception occured: std::runtime_error\nthe project database went away"));
    EXPECT_EQ(log.last(), QStringLiteral("closed")) << "the splash screen went first";
    EXPECT_EQ(SplashScreenIntf, nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(StandardStartUp, AStopFileShowsItsMessageBeforeAnythingElse)
{
    QTemporaryDir dir;
    TScriptedMessagePresenter boxes;
    IMessagePresenter *previous = SetMessagePresenter(&boxes);
    QStringList log;
    TStandardStartUp steps = LoggedStartUp(log, 0);
    steps.StopFile = dir.filePath(QStringLiteral("ZapraV10.STOP"));
    // Opening for writing creates the file, and the temporary QFile closes it at the end of the
    // statement. It stays empty: its presence alone stops the start.
    QFile(steps.StopFile).open(QIODevice::WriteOnly);
    // A stop for maintenance is no error and gives 0.
    EXPECT_EQ(StartStandardProgram(steps), 0);
    SetMessagePresenter(previous);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    EXPECT_EQ(boxes.Requests().front().text, QStringLiteral("Program is aborted due to maintenance process!"));
    EXPECT_TRUE(log.isEmpty()) << "no splash screen, no database: " << log.join(QLatin1Char('|')).toStdString();
    // The forced end is armed (20 s); taken away again so this test lives on.
    auto *halt = QCoreApplication::instance()->findChild<QTimer *>(QStringLiteral("StopTimerHalt"));
    ASSERT_NE(halt, nullptr);
    EXPECT_EQ(halt->interval(), 20000);
    EXPECT_TRUE(halt->isActive());
    delete halt;
}

TEST(SplashLibrary, AMissingLibraryGivesNoSplashScreen)
{
    SetSplashLibraryFile(QStringLiteral("/nonexistent/libZapraV10Splash.so"));
    // A library that cannot be loaded yields a null pointer and no exception, so callers have to
    // be ready to run without a splash screen.
    EXPECT_EQ(GetSplashScreen(6), nullptr);
    SetSplashLibraryFile(QString());
}

TEST(SplashLibrary, ShowsItsStatusAndAnswersCancel)
{
    SetSplashLibraryFile(zapra::test::binDir() + QStringLiteral("/libZapraV10Splash.so"));
    std::unique_ptr<ISplashScreen> splash = GetSplashScreen(6);
    ASSERT_NE(splash, nullptr);
    splash->ShowStatus(u"ZAPRA is starting ...");
    QWidget *window = nullptr;
    // The interface gives no access to its widget, so the window is looked up by object name among
    // the top-level windows. This works only once ShowStatus has brought it up, since hidden
    // windows are passed over.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("ZapraSplashScreen") && w->isVisible())
            window = w;
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(splash->Cancelled());
    auto *cancel = window->findChild<QPushButton *>(QStringLiteral("Cancel"));
    ASSERT_NE(cancel, nullptr);
    // click() runs the connected slots before it returns, so the answer can be asked for without
    // an event loop.
    cancel->click();
    EXPECT_TRUE(splash->Cancelled());
    splash->Close();
    // Close only hides the window; the widget lives on until the splash object goes. The check
    // must therefore stand before the reset, after which this pointer may no longer be used.
    EXPECT_FALSE(window->isVisible());
    splash.reset();
    SetSplashLibraryFile(QString());
}

// The plugins the main window loads late (print support, image formats) are
// loaded ahead on a thread of their own; Qt then finds them in the process.
TEST(LibraryPreload, LoadsTheStartsPluginsOnItsThreadAndPassesOverMissingFiles)
{
    const QStringList plugins = StartUpPreloadLibraries();
    ASSERT_EQ(plugins.size(), 4);
    // The names follow Qt's plugin folder: a renamed plugin would silently
    // be loaded on the main thread again.
    for (const QString &file : plugins)
        EXPECT_TRUE(QFileInfo(file).isFile()) << file.toStdString();
    // With RTLD_NOLOAD dlopen loads nothing and gives a handle only for a file already in the
    // process. The question itself thus does not change the answer.
    const auto inProcess = [](const QString &file) {
        return dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD) != nullptr;
    };
    const QString printSupport = plugins.filter(QStringLiteral("printsupport")).value(0);
    ASSERT_FALSE(printSupport.isEmpty());
    // Shows that the later success comes from the preload. It needs a process in which nothing has
    // loaded this plugin yet, so the tests that load it again stand below this one.
    EXPECT_FALSE(inProcess(printSupport)); // nothing in this test program prints

    TLibraryPreload preload;
    // The fifth file does not exist. It neither stops the others nor counts, which is why loaded()
    // gives 4 below.
    ASSERT_TRUE(preload.start(plugins + QStringList{QStringLiteral("/nonexistent/libqnothing.so")}));
    EXPECT_FALSE(preload.start(plugins)); // once
    // Waits for the loading thread; the count and the checks on the files hold only after it.
    preload.finish();
    EXPECT_EQ(preload.loaded(), 4);
    for (const QString &file : plugins)
        EXPECT_TRUE(inProcess(file)) << file.toStdString();
}

// Loaded on the calling thread (the thread that opened the connections ahead
// does so once it is done), once: a later start or load does nothing.
TEST(LibraryPreload, LoadsOnTheCallingThreadOnce)
{
    const QStringList plugins = StartUpPreloadLibraries();
    TLibraryPreload preload;
    ASSERT_TRUE(preload.load(plugins + QStringList{QStringLiteral("/nonexistent/libqnothing.so")}));
    EXPECT_EQ(preload.loaded(), 4); // before any finish: nothing runs elsewhere
    for (const QString &file : plugins)
        EXPECT_NE(dlopen(QFile::encodeName(file).constData(), RTLD_LAZY | RTLD_NOLOAD), nullptr) << file.toStdString();
    // load and start share one single use: after either of them, both answer false.
    EXPECT_FALSE(preload.load(plugins));
    EXPECT_FALSE(preload.start(plugins));
    // Without a thread of its own there is nothing to wait for, and finish leaves the count as it
    // was.
    preload.finish();
    EXPECT_EQ(preload.loaded(), 4);
}

// The image format plugins made on another thread (the start's connection
// thread) are the main thread's afterwards, and an image read here uses them.
TEST(LibraryPreload, ImageFormatsMadeOnAnotherThreadServeTheMainThread)
{
    QList<QByteArray> formats;
    // The thread writes into the local list by reference. The join ends it before the list is
    // read, so no lock is needed.
    std::thread([&formats] { formats = PrepareImageFormats(); }).join();
    for (const char *plugin : {"gif", "ico", "jpeg"})
        EXPECT_TRUE(formats.contains(plugin)) << plugin;
    const QString jpegPlugin = StartUpPreloadLibraries().filter(QStringLiteral("qjpeg")).value(0);
    ASSERT_FALSE(jpegPlugin.isEmpty());
    // Plugin loaders for the same file share one root object, so this gets the object already made
    // on the other thread and not a second one.
    QObject *plugin = QPluginLoader(jpegPlugin).instance();
    ASSERT_NE(plugin, nullptr);
    // A QObject belongs to the thread that made it until it is moved, and that thread has ended by
    // now. Without the hand-over the plugin object would be tied to a thread that no longer runs.
    EXPECT_EQ(plugin->thread(), QCoreApplication::instance()->thread());

    QImage red(4, 3, QImage::Format_RGB32);
    red.fill(Qt::red);
    QBuffer jpeg;
    ASSERT_TRUE(jpeg.open(QIODevice::ReadWrite));
    ASSERT_TRUE(red.save(&jpeg, "JPG"));
    // Saving left the position at the end of the buffer; the reader would find no data from there.
    jpeg.seek(0);
    QImageReader reader(&jpeg);
    // No format was named to the reader, so it has to ask the plugins to recognise the data.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    EXPECT_EQ(reader.read().size(), QSize(4, 3));
}

TEST(RestartGuard, TakesAGivenGuidOnlyAndRestartsWithIt)
{
    QTemporaryDir runtime;
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    // Lock files now go to a temporary folder, away from those of a running program. It has to be
    // set before the first lock path is asked for.
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    // Braces and capitals matter here, because the GUID is compared as text below.
    const QString given = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();

    ASSERT_TRUE(AcquireInstanceMutex({QStringLiteral("/opt/zapra/ZapraV10"), QStringLiteral("/Mutex:") + given}));
    EXPECT_EQ(RestartMutexGuid, given);
    EXPECT_TRUE(QFileInfo::exists(RestartLockFile(given)));
    QList<std::pair<QString, QStringList>> started;
    // Records the call and starts no process. It refers to the local list, so it is taken out
    // again before the test ends.
    SetRestartLauncher([&](const QString &program, const QStringList &arguments) {
        started.append({program, arguments});
        return true;
    });
    RestartRequested = true;
    // Lets go of the lock and then starts the program from the first argument again, with the same
    // GUID as its switch. The new instance can only take that GUID if the old one no longer holds
    // it.
    ReleaseAndRestart();
    RestartRequested = false;
    ASSERT_EQ(started.size(), 1);
    EXPECT_EQ(started.first().first, QStringLiteral("/opt/zapra/ZapraV10"));
    EXPECT_EQ(started.first().second, QStringList{QStringLiteral("/Mutex:") + given});
    EXPECT_FALSE(QFileInfo::exists(RestartLockFile(given)));
    // The request flag is down again, so this further call starts nothing and the count stays at
    // 1.
    ReleaseAndRestart();
    EXPECT_EQ(started.size(), 1) << "once";

    // Not a GUID: ignored, a fresh one is used; no restart asked for: none.
    for (const QString &argument : {QStringLiteral("/Mutex:junk"), QStringLiteral("/mutex:") + given, QString()}) {
        // The switch is case-sensitive: "/mutex:" with a valid GUID is passed over just like junk
        // or an empty argument. The start still succeeds, under a new GUID of its own.
        ASSERT_TRUE(AcquireInstanceMutex({QStringLiteral("ZapraV10"), argument}));
        EXPECT_NE(RestartMutexGuid, given) << argument.toStdString();
        EXPECT_FALSE(QUuid::fromString(RestartMutexGuid).isNull());
        // Frees the lock of this round before the next one takes another; with no restart
        // requested the launcher is not called.
        ReleaseAndRestart();
    }
    EXPECT_EQ(started.size(), 1);
    SetRestartLauncher({});
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

TEST(RestartGuard, AHeldGuidEndsTheStartAndADeadHoldersLockIsTakenOver)
{
    QTemporaryDir runtime;
    const QByteArray previousRuntime = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString guid = QUuid::createUuid().toString(QUuid::WithBraces).toUpper();
    {
        // The block limits the holder's life: its destructor unlocks, so the second half starts
        // without a live holder.
        QLockFile holder(RestartLockFile(guid));
        holder.setStaleLockTime(0);
        ASSERT_TRUE(holder.tryLock(0));
        // The refusal is immediate and final for this start, even though the holder sits in the
        // same process.
        EXPECT_FALSE(AcquireInstanceMutex({QStringLiteral("ZapraV10"), QStringLiteral("/Mutex:") + guid}));
    }
    // A lock file whose holder no longer runs.
    QFile stale(RestartLockFile(guid));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    // Written in QLockFile's own layout: process number, program name, host name. The number is
    // far above what Linux hands out, so no such process runs. The host must be this machine, as
    // the process numbers of another one cannot be checked from here.
    stale.write("999999999\nZapraV10\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    stale.close();
    EXPECT_TRUE(AcquireInstanceMutex({QStringLiteral("ZapraV10"), QStringLiteral("/Mutex:") + guid}));
    ReleaseAndRestart();
    qputenv("XDG_RUNTIME_DIR", previousRuntime);
}

TEST(CloseRequest, ClosesTheOpenModalWindowsAndThenTheMainWindow)
{
    QWidget main;
    main.show();
    // The action refers to the local window, so it is removed below before the window is
    // destroyed.
    SetCloseRequestAction([&main] { CloseMainWindowAfterModals(&main); });
    QDialog module;
    // The timer fires inside the dialog's own event loop. Called directly, the request would come
    // before any modal window is open.
    QTimer::singleShot(0, [] { RequestClose(); });
    // Closing a dialog counts as rejecting it, so the code waiting behind exec() goes on as after
    // a Cancel.
    EXPECT_EQ(module.exec(), QDialog::Rejected);
    // The main window closes only after the modal loop has returned, so the event loop is given
    // time to get there.
    QTRY_VERIFY(main.isHidden());
    EXPECT_TRUE(CloseRequested());
    SetCloseRequestAction({});
    // The request stays remembered after the windows are closed. Forgetting it keeps later tests
    // from seeing a close under way.
    ForgetCloseRequest();
}

} // namespace

TEST(OleServerWindow, ExitEndsTheServersLoopAndLetsGoOfItsApplication)
{
    TFmainOleServ form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("ZAPRA2010 OLE-Server Main Window"));
    ASSERT_NE(form.findChild<QAction *>(QStringLiteral("Exit")), nullptr);
    // "Exit" from the tray menu while the loop runs: the loop ends.
    QTimer::singleShot(0, &form, [&form] { form.Exit->trigger(); });
    // Without this guard an "Exit" that failed to end the loop would hang the whole test program.
    // After 30 s it quits the loop itself and sets the flag, which tells the two ways out apart.
    QTimer guard;
    bool timedOut = false;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::quit();
    });
    guard.start(30000);
    QCoreApplication::exec();
    EXPECT_FALSE(timedOut);
    // After "Exit" the form must no longer hold its application object, even though the form
    // itself still lives.
    EXPECT_FALSE(form.ApplicationObject());
}
