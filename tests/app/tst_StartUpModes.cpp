// The real ZapraV10 started in its modes: automation switches, the restart
// guard, the maintenance stop file, the desktop's close request and a
// machine without a desktop.
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QStandardPaths>
#include <QUuid>

#include <gtest/gtest.h>

#include <memory>

using zapra::test::runProcess;
using zapra::test::runUntilShown;

namespace {

// Drives the built executable as a child process and judges it from outside: by its exit code, by
// what it writes to its output streams, by the files it leaves and by rows read back with isql.
// Each test points ZAPRA_DATA_DIR into a fresh temporary folder, so a data folder still missing
// afterwards shows that the program ended before it made a database. One-shot starts go through
// runProcess or runUntilShown, while TRunningZapra keeps a program alive as the test starts
// another one or makes a stop file. Its constructor can return without a window, so the tests
// assert Shown() before they go on.
QString zapraProgram()
{
    return zapra::test::binDir() + QStringLiteral("/ZapraV10");
}

// One constant feeds the activation file's name, the Name= line in it and the owner query on the
// bus, which must all agree.
const char *const BusName = "com.travik.ZAPRA2020";

/// A running program, started and waited for until its main window is
/// shown; closed as the desktop closes it when the object goes.
class TRunningZapra
{
public:
    // Blocks until the window trace appears on standard error, the program ends or three minutes
    // pass. It reports no failure itself: a program that did not start or ended early shows up as
    // Shown() being false.
    TRunningZapra(const QStringList &args, const QStringList &environment, const QString &program = zapraProgram())
    {
        fProcess.setProcessEnvironment(zapra::test::programEnvironment(environment));
        fProcess.start(program, args);
        if (!fProcess.waitForStarted(30000))
            return;
        QDeadlineTimer deadline(180000);
        while (fProcess.state() == QProcess::Running && !deadline.hasExpired()
               && !fErr.contains(zapra::test::MainWindowShownTrace)) {
            // QProcess reads standard output by default, so a trace on standard error does not end
            // this wait. The 200 ms limit bounds how late the loop notices it.
            fProcess.waitForReadyRead(200);
            // Appended rather than examined piece by piece, because one read may end in the middle
            // of the trace text.
            fErr += fProcess.readAllStandardError();
        }
    }
    // Ends the program also when a failed ASSERT leaves the test early, so none is left running on
    // a temporary folder about to be removed.
    ~TRunningZapra() { Close(); }
    bool Shown() const { return fErr.contains(zapra::test::MainWindowShownTrace); }
    /// Sends the close request and waits; answers the exit code.
    int Close()
    {
        // A repeated call, such as the destructor's after an explicit Close(), finds the process
        // ended, sends nothing and answers the same code again.
        if (fProcess.state() == QProcess::Running) {
            // On Unix this is SIGTERM, which the program can handle and so still store its
            // settings. The kill further down gives it no such chance, hence the -1: a program
            // that hangs for a minute must not pass for one that ended with 0.
            fProcess.terminate();
            if (!fProcess.waitForFinished(60000)) {
                fProcess.kill();
                fProcess.waitForFinished();
                return -1;
            }
        }
        fErr += fProcess.readAllStandardError();
        // The exit code has a meaning only after a normal exit, so a crash is answered with -1 as
        // well.
        return fProcess.exitStatus() == QProcess::NormalExit ? fProcess.exitCode() : -1;
    }
    QProcess &Process() { return fProcess; }
    // Holds what was read up to the window trace and, after Close(), the rest. Output written in
    // between is still in the QProcess and has to be read from there.
    QString Err() const { return QString::fromUtf8(fErr); }

private:
    QProcess fProcess;
    // Raw bytes, decoded as a whole in Err(), so that a UTF-8 character split between two reads is
    // not damaged.
    QByteArray fErr;
};

/// A copy of the program in a folder of its own (the stop file lies beside
/// the program), with the graphic files.
QString CopiedZapra(const QTemporaryDir &dir)
{
    const QString copy = dir.filePath(QStringLiteral("bin/ZapraV10"));
    // QFile::copy creates no folders, so bin must exist first.
    QDir().mkpath(QFileInfo(copy).absolutePath());
    QFile::copy(zapraProgram(), copy);
    // The copy has to be executable, or QProcess could not start it.
    QFile::setPermissions(copy, QFile::permissions(zapraProgram()));
    // The graphic files beside it, as installed (without them the first
    // activation opens an error box).
    for (const char *file : {"graphic.dat", "graphic.idx"})
        QFile::copy(zapra::test::binDir() + u'/' + QLatin1String(file),
                    QFileInfo(copy).absolutePath() + u'/' + QLatin1String(file));
    return copy;
}

} // namespace

TEST(StartUpModes, SilentAloneEndsWithFourAndItsMessage)
{
    QTemporaryDir dir;
    const auto run = runProcess(zapraProgram(), {QStringLiteral("/silent")},
                                {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra"))});
    EXPECT_EQ(run.exitCode, 4) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Aborting Program: Silent parameter without regserver or unregserver parameter !")))
        << run.err.toStdString();
    // The parameters are judged before anything is written: not even the data folder is there.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("zapra"))));
}

TEST(StartUpModes, RegistrationWritesAndRemovesTheActivationFileWithoutADatabase)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    // With XDG_DATA_HOME and XDG_CONFIG_HOME in the temporary folder, the registration does not
    // touch the activation files of the user who runs the tests.
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data,
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))};
    const QString file = dir.filePath(QStringLiteral("share/dbus-1/services/")) + QLatin1String(BusName)
                         + QStringLiteral(".service");

    const auto registration = runProcess(zapraProgram(), {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    EXPECT_EQ(registration.exitCode, 0) << registration.err.toStdString();
    EXPECT_FALSE(registration.err.contains(QStringLiteral("will be registered"))) << "silent: no box";
    QFile service(file);
    ASSERT_TRUE(service.open(QIODevice::ReadOnly)) << file.toStdString();
    const QString text = QString::fromUtf8(service.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[D-BUS Service]\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Name=") + QLatin1String(BusName) + QLatin1Char('\n'))) << text.toStdString();
    // The canonical path has symbolic links resolved, so the file must name the real program even
    // when the build folder is reached through a link.
    EXPECT_TRUE(text.contains(QStringLiteral("Exec=") + QFileInfo(zapraProgram()).canonicalFilePath()
                              + QStringLiteral(" -Embedding\n")))
        << text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data)) << "no database before the registration ends";

    // The box's caption speaks the session's language already.
    const struct
    {
        const char *locale;
        const char *box;
    } languages[] = {{"C", "Information: ZAPRA OLE-Server will be unregistered now !"},
                     {"de_DE.UTF-8", "Informationen: ZAPRA OLE-Server will be unregistered now !"}};
    // The first pass removes the file, so the second one unregisters a program that is no longer
    // registered, and that must end with 0 too.
    for (const auto &language : languages) {
        SCOPED_TRACE(language.locale);
        const auto unregistration = runProcess(zapraProgram(), {QStringLiteral("/unregserver")},
                                               env + QStringList{QStringLiteral("LC_ALL=") + QLatin1String(language.locale)});
        EXPECT_EQ(unregistration.exitCode, 0) << unregistration.err.toStdString();
        EXPECT_TRUE(unregistration.err.contains(QLatin1String(language.box))) << unregistration.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(file));
        EXPECT_FALSE(QFileInfo::exists(data));
    }
}

TEST(StartUpModes, TheAutomationSwitchesOwnTheBusNameUntilTheCloseRequest)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        GTEST_SKIP() << "dbus-run-session is not installed";
    // Each switch gets its own data folder and its own bus, so the second pass neither reuses the
    // databases of the first nor finds the name already owned.
    for (const char *option : {"-Embedding", "/AUTOMATION"}) {
        QTemporaryDir dir;
        // A bus of its own: the server starts, its name gets an owner, the
        // close request ends it with 0.
        const QString script = QStringLiteral(
            "\"$1\" \"$2\" & pid=$!\n"
            "for i in $(seq 1 600); do\n"
            "  if dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
            "org.freedesktop.DBus.NameHasOwner string:$3 2>/dev/null | grep -q 'boolean true'; then\n"
            "    echo owned; kill -TERM $pid; wait $pid; echo \"exit $?\"; exit 0\n"
            "  fi\n"
            "  kill -0 $pid 2>/dev/null || { wait $pid; echo \"ended $?\"; exit 1; }\n"
            "  sleep 0.2\n"
            "done\n"
            "kill -KILL $pid; exit 1\n");
        // The "sh" after the script becomes $0, so the program is $1, the switch $2 and the bus
        // name $3. The script asks up to 600 times with 0.2 s between, at least two minutes in
        // all, and stops early if the program ends by itself.
        const auto run = runProcess(QStringLiteral("dbus-run-session"),
                                    {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                     QStringLiteral("sh"), zapraProgram(), QLatin1String(option), QLatin1String(BusName)},
                                    {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra"))});
        EXPECT_EQ(run.exitCode, 0) << option << run.out.toStdString() << run.err.toStdString();
        // The program shares the script's standard output, so this match also demands that it
        // prints nothing there between owning the name and its end.
        EXPECT_TRUE(run.out.contains(QStringLiteral("owned\nexit 0"))) << option << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("Database opened: ZAPRA_GLBDB_10_0_0"))) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("ZAPRA OLE - Server is ready !!!"))) << run.err.toStdString();
    }
}

TEST(StartUpModes, WithoutASessionBusTheServerSaysSoAndEndsWithOne)
{
    QTemporaryDir dir;
    // The address names a socket that nobody has made in the temporary folder, so connecting fails
    // whatever bus the machine has.
    const auto run = runProcess(zapraProgram(), {QStringLiteral("-Embedding")},
                                {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                                 QStringLiteral("DBUS_SESSION_BUS_ADDRESS=unix:path=") + dir.filePath(QStringLiteral("nobus"))});
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("session D-Bus"))) << run.err.toStdString();
}

TEST(StartUpModes, TwoLeadingCharactersAreNoSwitchAndTheCloseRequestStoresTheSettings)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    bool shown = false;
    // Were the text taken for the automation switch, the program would start as a server; the
    // window trace shows an ordinary start.
    const auto run = runUntilShown(zapraProgram(), {QStringLiteral("--automation")},
                                   {QStringLiteral("ZAPRA_DATA_DIR=") + data}, &shown);
    EXPECT_TRUE(shown) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const auto stored = zapra::test::isql(data + QStringLiteral("/ZAPRA_GLBDB.FDB"),
                                          QStringLiteral("SET HEADING OFF;\nSELECT NAME, \"VALUE\" FROM USERSETTINGS "
                                                         "WHERE NAME IN ('Width', 'Height', 'State') ORDER BY NAME;"));
    // Three rows of name and value become six words, sorted by name: Height, its value, State, its
    // value, Width, its value. An empty value would leave five words and fail the size check
    // before any index is used.
    const QStringList rows = stored.out.simplified().split(QLatin1Char(' '));
    ASSERT_EQ(rows.size(), 6) << stored.out.toStdString() << stored.err.toStdString();
    EXPECT_EQ(rows.at(0), QStringLiteral("Height"));
    // toInt() answers 0 for text that is no number, so this rejects a malformed value as well as a
    // zero one.
    EXPECT_GT(rows.at(1).toInt(), 0);
    EXPECT_EQ(rows.at(2), QStringLiteral("State"));
    EXPECT_EQ(rows.at(4), QStringLiteral("Width"));
    EXPECT_GT(rows.at(5).toInt(), 0);
}

TEST(StartUpModes, TwoRunsOfOneFreshUserClosedTogetherBothStoreTheirSettings)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data};
    TRunningZapra first({}, env);
    ASSERT_TRUE(first.Shown()) << first.Err().toStdString();
    TRunningZapra second({}, env);
    ASSERT_TRUE(second.Shown()) << second.Err().toStdString();
    // Neither has stored a setting yet; both store them all at once.
    first.Process().terminate();
    // Both requests go out before either end is waited for. Calling Close() on one after the other
    // would let the first finish storing before the second began, and the two would never compete
    // for the same new rows.
    second.Process().terminate();
    for (TRunningZapra *run : {&first, &second}) {
        EXPECT_EQ(run->Close(), 0) << run->Err().toStdString();
        EXPECT_FALSE(run->Err().contains(QStringLiteral("Error during save config"))) << run->Err().toStdString();
        EXPECT_FALSE(run->Err().contains(QStringLiteral("PRIMARY or UNIQUE KEY"))) << run->Err().toStdString();
    }
    const auto stored = zapra::test::isql(
        data + QStringLiteral("/ZAPRA_GLBDB.FDB"),
        QStringLiteral("SET HEADING OFF;\nSELECT COUNT(*), COUNT(DISTINCT NAME) FROM USERSETTINGS;\n"
                       "SELECT COUNT(*) FROM USERSETTINGS WHERE NAME = 'Width';\n"));
    // The three words are all rows, distinct names and rows for Width. A name stored twice among
    // 40 rows would give 40 and 39, so equal numbers mean no duplicates.
    const QStringList counts = stored.out.simplified().split(QLatin1Char(' '));
    ASSERT_EQ(counts.size(), 3) << stored.out.toStdString() << stored.err.toStdString();
    EXPECT_GT(counts.at(0).toInt(), 0);
    EXPECT_EQ(counts.at(0), counts.at(1)) << "one row per name";
    EXPECT_EQ(counts.at(2), QStringLiteral("1"));
}

// 888 is 3 * 256 + 120, so the code seen here is 120.
TEST(StartUpModes, ATestStartWithoutAnIniFileEndsWithCode888)
{
    QTemporaryDir dir;
    const auto run = runProcess(zapraProgram(), {QStringLiteral("test"), QStringLiteral("x.txt")},
                                {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra"))});
    // A process's exit status keeps the low eight bits of its code.
    EXPECT_EQ(run.exitCode, 888 & 0xFF) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("The 2. transfer parameter should continue the path of Ini file - Aborted")))
        << run.err.toStdString();
}

TEST(StartUpModes, TheRestartGuardHoldsBackOnlyTheSameGuid)
{
    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_RUNTIME_DIR=") + dir.path()};
    // A new GUID for each run of the test, so that no program started elsewhere can hold the same
    // guard.
    const QString guard = QStringLiteral("/Mutex:") + QUuid::createUuid().toString(QUuid::WithBraces);
    {
        TRunningZapra first({guard}, env);
        ASSERT_TRUE(first.Shown()) << first.Err().toStdString();
        // Started while the first still runs: it gives way quietly, with code 0 and no window, so
        // a caller sees no error.
        const auto second = runProcess(zapraProgram(), {guard}, env, {}, 60000);
        EXPECT_EQ(second.exitCode, 0) << second.err.toStdString();
        EXPECT_FALSE(second.err.contains(QLatin1String(zapra::test::MainWindowShownTrace))) << second.err.toStdString();
        EXPECT_TRUE(second.out.isEmpty()) << "ended before any database: " << second.out.toStdString();

        // Two ordinary starts run side by side.
        bool shown = false;
        // Same data folder but no guard parameter, so the first program does not hold this one
        // back.
        const auto plain = runUntilShown(zapraProgram(), {}, env, &shown);
        EXPECT_TRUE(shown) << plain.err.toStdString();
        EXPECT_EQ(first.Close(), 0) << first.Err().toStdString();
    }
    bool shown = false;
    // The same GUID again, now that its holder has ended: the guard must not outlast the process
    // that took it.
    const auto after = runUntilShown(zapraProgram(), {guard}, env, &shown);
    EXPECT_TRUE(shown) << "runs once the first has ended: " << after.err.toStdString();
    EXPECT_EQ(after.exitCode, 0) << after.err.toStdString();
}

TEST(StartUpModes, AStopFileEndsTheStartBeforeAnyDatabase)
{
    QTemporaryDir dir;
    const QString program = CopiedZapra(dir);
    // Opening for writing creates the empty file, and the temporary QFile closes it at the end of
    // the statement. Its presence is enough; it has no content.
    ASSERT_TRUE(QFile(QFileInfo(program).absolutePath() + QStringLiteral("/ZapraV10.STOP")).open(QIODevice::WriteOnly));
    const QString data = dir.filePath(QStringLiteral("zapra"));

    const auto confirmed = runProcess(program, {}, {QStringLiteral("ZAPRA_DATA_DIR=") + data});
    EXPECT_EQ(confirmed.exitCode, 0) << confirmed.err.toStdString();
    EXPECT_TRUE(confirmed.err.contains(QStringLiteral("Program is aborted due to maintenance process!")))
        << confirmed.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data));

    // Nobody answers the message: the program ends itself.
    const auto unanswered = runProcess(program, {}, {QStringLiteral("ZAPRA_DATA_DIR=") + data,
                                                     QStringLiteral("ZAPRA_UNATTENDED=0")});
    // 22 tells an end without an answer apart from the confirmed one above, which gives 0.
    EXPECT_EQ(unanswered.exitCode, 22) << unanswered.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(data));
}

TEST(StartUpModes, AStopFileMadeWhileRunningWarnsOnceAndEndsTheProgramWithTheWarningOpen)
{
    QTemporaryDir dir;
    // The copy starts without a stop file, which is made only after the window is shown; made
    // earlier, it would end the start itself, as in the test before.
    const QString program = CopiedZapra(dir);
    const QString data = dir.filePath(QStringLiteral("zapra"));
    // Nobody at the desk: the warning is a real box that nobody answers.
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data, QStringLiteral("ZAPRA_UNATTENDED=0"),
                             QStringLiteral("QT_LOGGING_RULES=zapra.messages.debug=true")};
    TRunningZapra running({}, env, program);
    ASSERT_TRUE(running.Shown()) << running.Err().toStdString();
    ASSERT_TRUE(QFile(QFileInfo(program).absolutePath() + QStringLiteral("/ZapraV10.STOP")).open(QIODevice::WriteOnly));
    QElapsedTimer sinceStopFile;
    sinceStopFile.start();
    // Looked at every 20 s: warned at the first look, ended at the sixth.
    ASSERT_TRUE(running.Process().waitForFinished(240000)) << running.Err().toStdString();
    // The first look comes 0 to 20 s after the file is made and the sixth 100 s after the first,
    // so the end is due between 100 and 120 s. The limits of 95 and 135 leave room for timer drift
    // and a slow shutdown.
    const qint64 seconds = sinceStopFile.elapsed() / 1000;
    // Err() stops at the window trace here, as Close() has not been called, so the later output is
    // taken from the process directly.
    const QString err = running.Err() + QString::fromUtf8(running.Process().readAllStandardError());
    EXPECT_EQ(running.Process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.Process().exitCode(), 0) << err.toStdString();
    EXPECT_GE(seconds, 95) << err.toStdString();
    EXPECT_LE(seconds, 135) << err.toStdString();
    const QString warning = QStringLiteral("Please leave the program or it will be terminated within 2 minutes automatically");
    // Exactly one, though the file is seen at several looks: the warning must not be repeated.
    // These traces need the zapra.messages logging rule set in env.
    EXPECT_EQ(err.count(QStringLiteral("Message box shown: ") + warning), 1) << err.toStdString();
    // Nobody answered it; it went with the program's end.
    EXPECT_FALSE(err.contains(QStringLiteral("Message box answered"))) << err.toStdString();
    // The box may go in either of two ways, depending on how the shutdown reaches it. The sum must
    // be 1, so it is reported once and not under both.
    EXPECT_EQ(err.count(QStringLiteral("Message box closed by a close request: ") + warning)
                  + err.count(QStringLiteral("Message box gone unanswered: ") + warning),
              1)
        << "still open at the end: " << err.toStdString();
    // Closed as "Close application" closes: the placement is stored.
    const auto stored = zapra::test::isql(data + QStringLiteral("/ZAPRA_GLBDB.FDB"),
                                          QStringLiteral("SET HEADING OFF;\nSELECT \"VALUE\" FROM USERSETTINGS "
                                                         "WHERE NAME = 'Width';"));
    // A missing row gives empty text, which toInt() turns into 0, so this fails also when nothing
    // was stored.
    EXPECT_GT(stored.out.trimmed().toInt(), 0) << stored.out.toStdString() << stored.err.toStdString();
}

TEST(StartUpModes, WithoutADesktopTheProgramSaysHowToRunHeadless)
{
    QTemporaryDir dir;
    // The empty QT_QPA_PLATFORM undoes any platform chosen for the tests, and the display settings
    // lead to no desktop, so the program really has none to connect to.
    const auto run = runProcess(zapraProgram(), {},
                                {QStringLiteral("QT_QPA_PLATFORM="), QStringLiteral("DISPLAY=:917"),
                                 QStringLiteral("WAYLAND_DISPLAY="),
                                 QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra"))});
    // An orderly end with 1 and a single line of advice, in place of the abort with which Qt
    // answers a platform plugin it cannot load.
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("QT_QPA_PLATFORM=offscreen"))) << run.err.toStdString();
    EXPECT_EQ(run.err.count(QLatin1Char('\n')), 1) << "one line: " << run.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("zapra"))));
}
