// The real ZapraV10 on a machine several logins share and several starts run
// on at once: lock folders, database paths of the definitions, simultaneous
// and killed first starts, a full disk.
#include "support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

using zapra::test::ProcessResult;
using zapra::test::runProcess;

namespace {

// The file names used when the definitions name no others. expectSound() therefore fits data
// folders made that way, not one with a file such as rel.fdb.
const QStringList DatabaseFiles = {QStringLiteral("ZAPRA_GLBDB.FDB"), QStringLiteral("ZAPRA_PRJDB.FDB"),
                                   QStringLiteral("ZAPRA_SYSDB.FDB")};

// Gives the program in the build's own bin folder; nothing is copied.
QString copiedProgram()
{
    return zapra::test::binDir() + QStringLiteral("/ZapraV10");
}

/// One value of a query on a database file, as isql-fb prints it.
QString scalar(const QString &file, const QString &sql)
{
    // Headings are switched off, so trimming the output leaves the bare value, for example "1" for
    // a count.
    const auto r = zapra::test::isql(file, QStringLiteral("SET HEADING OFF;\n") + sql);
    // An EXPECT and not an ASSERT, because the fatal form can be used only in functions that
    // return nothing.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    return r.out.trimmed();
}

/// Every database file of a data folder validates without a finding.
void expectSound(const QString &dataDir)
{
    for (const QString &name : DatabaseFiles) {
        const QString file = dataDir + QLatin1Char('/') + name;
        ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();
        // gfix prints nothing when it has no finding, so besides the exit code both streams have
        // to be empty.
        const auto check = runProcess(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), file});
        EXPECT_EQ(check.exitCode, 0) << file.toStdString() << check.out.toStdString() << check.err.toStdString();
        EXPECT_TRUE(check.out.trimmed().isEmpty() && check.err.trimmed().isEmpty())
            << file.toStdString() << check.out.toStdString() << check.err.toStdString();
    }
}

QStringList stagingFiles(const QString &dataDir)
{
    // Hidden files are included so that leftovers starting with a dot are seen too. A folder that
    // does not exist gives an empty list, so this may be asked before the program has made its
    // data folder.
    return QDir(dataDir).entryList({QStringLiteral("*.creating-*")}, QDir::Files | QDir::Hidden);
}

void writeFile(const QString &path, const QByteArray &content)
{
    // The parent folders are made first; opening a file for writing does not create them. The file
    // is closed on return, so its content is on disk before a program is started on it.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

/// The environment of a start of ZapraV10 on `dataDir`, as runProcess makes it.
QProcessEnvironment startEnvironment(const QString &dataDir)
{
    // Needed by the tests that handle QProcess themselves, to run several starts at once or to
    // kill one. The caller's environment is kept and four entries are replaced; "offscreen" lets
    // the windows open without a display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("FIREBIRD"), zapra::test::binDir() + QStringLiteral("/firebird"));
    env.insert(QStringLiteral("ZAPRA_UNATTENDED"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ZAPRA_DATA_DIR"), dataDir);
    return env;
}

} // namespace

// The first start runs as root, the second as nobody through setpriv. The checks are that the
// second works at all, that its lock folder is its own, and that both sets of databases are whole.
TEST(SharedMachine, ASecondLoginStartsAfterTheFirst)
{
    if (::geteuid() != 0 || !QFileInfo::exists(QStringLiteral("/usr/bin/setpriv")))
        GTEST_SKIP() << "changing to another login needs root and setpriv";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The second login must reach the program: a copy of the build's bin
    // folder is not needed when its folders are open to everybody.
    const auto reach = runProcess(QStringLiteral("setpriv"),
                                  {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                   QStringLiteral("--clear-groups"), QStringLiteral("test"), QStringLiteral("-x"), copiedProgram()});
    // If "test -x" fails under the other login, the build folder is closed to it. That says
    // nothing about the program, so it is a skip.
    if (reach.exitCode != 0)
        GTEST_SKIP() << "the login nobody cannot reach " << copiedProgram().toStdString();

    // Both starts choose their own lock folder: none named, no runtime folder.
    const QStringList noLockNamed = {QStringLiteral("FIREBIRD_LOCK="), QStringLiteral("XDG_RUNTIME_DIR=")};
    const QString firstData = dir.filePath(QStringLiteral("first/zapra"));
    // Run as root with a data folder named outright, so it leaves root's files behind before the
    // other login starts.
    const auto first = zapra::test::runUntilShown(copiedProgram(), {}, QStringList{QStringLiteral("ZAPRA_DATA_DIR=") + firstData} + noLockNamed);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();

    const QString home = dir.filePath(QStringLiteral("nobody"));
    ASSERT_TRUE(QDir().mkpath(home));
    // 65534 is the number used for nobody and its group. The home folder was made by root, and
    // without the change of owner the second start could not create anything in it.
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), 65534, 65534), 0);
    // QTemporaryDir makes its folder accessible to its owner alone. Opened to 0755, the other
    // login can pass through it to its home folder.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
    // ZAPRA_DATA_DIR and XDG_DATA_HOME are empty for the second start, so the expected place
    // follows from HOME.
    const QString secondData = home + QStringLiteral("/.local/share/zapra");
    // setpriv changes the user and group but not the environment, so HOME, USER and LOGNAME have
    // to be set to match the new login.
    const auto second = zapra::test::runUntilShown(QStringLiteral("setpriv"),
                                   {QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                                    QStringLiteral("--clear-groups"), copiedProgram()},
                                   QStringList{QStringLiteral("HOME=") + home, QStringLiteral("XDG_DATA_HOME="),
                                               QStringLiteral("ZAPRA_DATA_DIR="), QStringLiteral("USER=nobody"),
                                               QStringLiteral("LOGNAME=nobody")}
                                       + noLockNamed);
    ASSERT_EQ(second.exitCode, 0) << second.out.toStdString() << second.err.toStdString();
    EXPECT_TRUE(second.out.contains(QStringLiteral("User: nobody"))) << second.out.toStdString();

    // Each login's lock files in a folder of its own that nobody else may enter.
    const QString lock = secondData + QStringLiteral("/firebird-lock");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(lock).constData(), &st), 0) << lock.toStdString();
    EXPECT_EQ(st.st_uid, 65534u);
    // The mask drops the file type bits: a folder with mode 040700 gives 0700, access for the
    // owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_TRUE(QFileInfo(firstData + QStringLiteral("/firebird-lock")).isDir());
    expectSound(firstData);
    expectSound(secondData);
    // The user row of the new database carries the login that made it, not the one of the first
    // start.
    EXPECT_EQ(scalar(secondData + QStringLiteral("/ZAPRA_GLBDB.FDB"), QStringLiteral("SELECT F_USER FROM FIRDAT;")),
              QStringLiteral("nobody"));
}

TEST(SharedMachine, ARelativeDatabasePathIsTakenFromTheDataFolder)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("data"));
    // Three relative forms: the usual name, a name of its own, and a path that goes through ".."
    // and back.
    writeFile(data + QStringLiteral("/connectiondefs.ini"),
              "[ZAPRA_SYSDB_10_0_0]\nDatabase=ZAPRA_SYSDB.FDB\n"
              "[ZAPRA_PRJDB_10_0_0]\nDatabase=rel.fdb\n"
              "[ZAPRA_GLBDB_10_0_0]\nDatabase=sub/../ZAPRA_GLBDB.FDB\n");
    // Two starts from two working folders on one data folder. If a path were taken from the
    // working folder, "b" would not find what "a" made.
    for (const char *start : {"a", "b"}) {
        const QString startDir = dir.filePath(QString::fromLatin1(start));
        ASSERT_TRUE(QDir().mkpath(startDir));
        // The shell changes the folder and is then replaced by the program through exec, so a
        // signal sent to the process reaches the program and not a shell in between.
        const auto run = zapra::test::runUntilShown(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec \"$2\""),
                                                           QStringLiteral("sh"), startDir, copiedProgram()},
                                    {QStringLiteral("ZAPRA_DATA_DIR=") + data});
        ASSERT_EQ(run.exitCode, 0) << start << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("ZAPRA_PRJDB_10_0_0 (") + data + QStringLiteral("/rel.fdb)")))
            << run.out.toStdString();
        // Nothing may appear in the folder the program was started from.
        EXPECT_TRUE(QDir(startDir).isEmpty()) << start;
        // The second start opens what the first made.
        EXPECT_EQ(run.out.contains(QStringLiteral("Database created")), QLatin1String(start) == QLatin1String("a"))
            << run.out.toStdString();
    }
    // The file lies under the name the definition gave, in the data folder.
    EXPECT_TRUE(QFileInfo::exists(data + QStringLiteral("/rel.fdb")));
}

TEST(SharedMachine, AnEmptyOrFolderDatabasePathIsRefusedAndNothingIsMade)
{
    struct Case
    {
        const char *database;
        const char *message;
    };
    // An empty value, the data folder itself, and a folder below it written with a trailing slash.
    // The last two share one message.
    const Case cases[] = {
        {"", "Connection definition ZAPRA_PRJDB_10_0_0 names no database file"},
        {".", "Connection definition ZAPRA_PRJDB_10_0_0 names a folder"},
        {"projects/", "Connection definition ZAPRA_PRJDB_10_0_0 names a folder"},
    };
    // A new folder for each case, so files made wrongly in one cannot hide or cause a failure in
    // the next.
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("data"));
        const QString startDir = dir.filePath(QStringLiteral("start"));
        // The projects folder really exists, so "projects/" names a folder that is there.
        ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/projects")));
        ASSERT_TRUE(QDir().mkpath(startDir));
        // The other two definitions are valid. Their databases could be made, and the file list
        // below shows that the refusal comes before that.
        writeFile(data + QStringLiteral("/connectiondefs.ini"),
                  QByteArray("[ZAPRA_SYSDB_10_0_0]\nDatabase=ZAPRA_SYSDB.FDB\n[ZAPRA_PRJDB_10_0_0]\nDatabase=") + c.database
                      + "\n[ZAPRA_GLBDB_10_0_0]\nDatabase=ZAPRA_GLBDB.FDB\n");
        const auto run = zapra::test::runUntilShown(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("cd \"$1\" && exec \"$2\""),
                                                           QStringLiteral("sh"), startDir, copiedProgram()},
                                    {QStringLiteral("ZAPRA_DATA_DIR=") + data});
        EXPECT_EQ(run.exitCode, 1) << c.database;
        EXPECT_TRUE(run.err.contains(QLatin1String(c.message))) << c.database << ": " << run.err.toStdString();
        EXPECT_FALSE(run.err.startsWith(QStringLiteral("Fehler"))) << run.err.toStdString();
        // The definitions file written above must still be the only file, so neither of the two
        // valid databases was created.
        EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{QStringLiteral("connectiondefs.ini")}) << c.database;
        EXPECT_TRUE(QDir(data + QStringLiteral("/projects")).isEmpty()) << c.database;
        // Hidden entries are listed as well, because QDir leaves them out by default.
        EXPECT_TRUE(QDir(startDir).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty())
            << c.database;
    }
}

TEST(SharedMachine, SimultaneousFirstStartsTakeTurns)
{
    // Two starts give the plain race, five a longer queue behind the one that builds.
    for (const int starts : {2, 5}) {
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("zapra"));
        // A QProcess can be neither copied nor moved, so the vector holds pointers to them.
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int i = 0; i < starts; ++i) {
            auto process = std::make_unique<QProcess>();
            process->setProcessEnvironment(startEnvironment(data));
            // start() returns without waiting for the program, so all of them are launched before
            // the next loop waits for the first.
            process->start(copiedProgram(), {});
            processes.push_back(std::move(process));
        }
        for (auto &process : processes) {
            ASSERT_TRUE(process->waitForStarted(30000));
            // Each start runs until its main window is shown; then it is
            // closed as the desktop closes it.
            QByteArray err;
            QDeadlineTimer shown(240000);
            // Ends on the trace, on an early exit or on the time limit. waitForReadyRead reports
            // on standard output, the current channel, while the trace comes on standard error.
            // The 200 ms limit therefore makes this a poll: after each wait, whatever arrived on
            // standard error is collected.
            while (process->state() == QProcess::Running && !shown.hasExpired()
                   && !err.contains(zapra::test::MainWindowShownTrace)) {
                process->waitForReadyRead(200);
                err += process->readAllStandardError();
            }
            // Sends SIGTERM on this platform. The program has to handle it and leave by itself, or
            // the exit status below would be a crash.
            process->terminate();
            if (!process->waitForFinished(240000)) {
                // FAIL leaves the test, so the hanging process is killed and waited for first.
                process->kill();
                process->waitForFinished(10000);
                FAIL() << "a start did not end";
            }
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0) << (err + process->readAllStandardError()).toStdString();
        }
        // The complete list, sorted by name with capitals before small letters, hence
        // connectiondefs.ini at the end. A second set of databases or a stray file would change
        // it.
        EXPECT_EQ(QDir(data).entryList(QDir::Files, QDir::Name),
                  QStringList({QStringLiteral("ZAPRA_GLBDB.FDB"), QStringLiteral("ZAPRA_PRJDB.FDB"),
                               QStringLiteral("ZAPRA_SYSDB.FDB"), QStringLiteral("connectiondefs.ini")}))
            << starts;
        EXPECT_TRUE(stagingFiles(data).isEmpty()) << starts;
        // One user row and one project row: if two starts had both filled the databases, the
        // counts would be higher.
        EXPECT_EQ(scalar(data + QStringLiteral("/ZAPRA_GLBDB.FDB"), QStringLiteral("SELECT COUNT(*) FROM FIRDAT;")),
                  QStringLiteral("1"));
        EXPECT_EQ(scalar(data + QStringLiteral("/ZAPRA_PRJDB.FDB"), QStringLiteral("SELECT COUNT(*) FROM PRJINF10;")),
                  QStringLiteral("1"));
    }
}

// Staging files are used as the sign that a build is under way, so the kill hits the middle of it
// and not a moment before or after.
TEST(SharedMachine, AStartKilledWhileBuildingLeavesNothingForTheNext)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    QProcess victim;
    victim.setProcessEnvironment(startEnvironment(data));
    victim.start(copiedProgram(), {});
    ASSERT_TRUE(victim.waitForStarted(30000));
    // Killed as soon as a database is being built.
    QDeadlineTimer deadline(120000);
    // Looks every 5 ms, because the time in which a staging file exists may be short. The loop
    // also ends if the program exits or two minutes pass, and the ASSERT below tells these cases
    // apart.
    while (stagingFiles(data).isEmpty() && victim.state() == QProcess::Running && !deadline.hasExpired())
        QThread::msleep(5);
    ASSERT_FALSE(stagingFiles(data).isEmpty()) << "no database was being built";
    // SIGKILL cannot be caught, so the program has no chance to tidy up as it would on a normal
    // close.
    ASSERT_EQ(::kill(pid_t(victim.processId()), SIGKILL), 0);
    ASSERT_TRUE(victim.waitForFinished(30000));
    // If nothing were left behind, the clean folder after the next start would prove nothing.
    ASSERT_FALSE(stagingFiles(data).isEmpty()); // what the killed start left

    const auto next = zapra::test::runUntilShown(copiedProgram(), {}, {QStringLiteral("ZAPRA_DATA_DIR=") + data});
    EXPECT_EQ(next.exitCode, 0) << next.err.toStdString();
    // The second start has to remove the leftovers of a process that no longer exists, besides
    // making its own databases.
    EXPECT_TRUE(stagingFiles(data).isEmpty()) << stagingFiles(data).join(QLatin1Char(' ')).toStdString();
    expectSound(data);
}

TEST(SharedMachine, AFullDiskNamesTheCauseAndLeavesNoHalfMadeDatabase)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small disk needs root";
    // The mount is tried in a mount namespace of its own, so /mnt of the machine is untouched and
    // the trial disk is gone when the command ends.
    const auto probe = runProcess(QStringLiteral("unshare"), {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"),
                                                              QStringLiteral("mount -t tmpfs -o size=64k tmpfs /mnt")});
    if (probe.exitCode != 0)
        GTEST_SKIP() << "no small disk can be mounted here: " << probe.err.toStdString();

    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    // A mount point has to exist before something can be mounted on it.
    ASSERT_TRUE(QDir().mkpath(data));
    // The disk lives in a mount namespace of its own and vanishes with it.
    // After the start, each file under a final name must be a whole database.
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=2m tmpfs \"$1\" || exit 90\n"
        "\"$2\"; rc=$?\n"
        "for f in \"$1\"/*; do echo \"left: ${f##*/}\"; done\n"
        "for f in \"$1\"/*.FDB; do [ -e \"$f\" ] || continue; gfix -v -full \"$f\" && echo \"sound: ${f##*/}\"; done\n"
        "exit $rc\n");
    // $1 is the data folder the 2 MB disk is mounted on, $2 the program. The script lists and
    // validates the files itself, because the disk is gone once it ends and this test could no
    // longer look. The program's exit code is kept in rc, as the loops after it would overwrite
    // it; 90 stands for a failed mount.
    const auto run = runProcess(QStringLiteral("unshare"),
                                {QStringLiteral("-m"), QStringLiteral("sh"), QStringLiteral("-c"), script,
                                 QStringLiteral("sh"), data, copiedProgram()},
                                {QStringLiteral("ZAPRA_DATA_DIR=") + data});
    ASSERT_NE(run.exitCode, 90) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 1) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("No space left"))) << run.err.toStdString();
    // "Success" is the system's text for error number 0. It would appear if the number were read
    // after it had been reset, and the real cause would be lost.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Success"))) << run.err.toStdString();
    // The script prints the files that remain, so a staging file among them would show up here.
    EXPECT_FALSE(run.out.contains(QStringLiteral(".creating-"))) << run.out.toStdString();
    for (const QString &name : DatabaseFiles) {
        // A database may be absent, since the disk can fill up before it is finished. If it is
        // there under its final name, gfix must have accepted it.
        if (run.out.contains(QStringLiteral("left: ") + name)) {
            EXPECT_TRUE(run.out.contains(QStringLiteral("sound: ") + name)) << run.out.toStdString();
        }
    }
}
