// The real automation server on a session bus of its own: started by the
// bus through its activation file, driven by python3-dbus and gdbus from
// other processes, ended by the desktop's close request.
#include "common/FileVersionInfo.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <vector>

using zapra::test::runProcess;

namespace {

/// The log file decoded by an outside decoder (iconv), split at CR LF.
QStringList DecodedLog(const QString &fileName)
{
    // Only standard output is used and the exit code is not looked at. If iconv cannot read the
    // file, the caller gets a list without counter lines and fails there with the list printed.
    const auto r = runProcess(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-16LE"),
                                                        QStringLiteral("-t"), QStringLiteral("UTF-8"), fileName});
    return r.out.split(QStringLiteral("\r\n"));
}

} // namespace

// The route is: settings and registration in a private folder, one shell script inside a private
// bus, then checks on what the script printed and on the log the server left. The script's output
// shows that the clients were served. The log shows that the objects they made were released,
// which no client can see from outside.
TEST(AutomationBusServer, ClientsOfOtherProcessesDriveTheActivatedServerAndItsCountersComeBack)
{
    // GTEST_SKIP leaves the test at once, so a machine without these tools reports a skip and not
    // a failure.
    for (const char *tool : {"dbus-run-session", "gdbus", "iconv"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    // The module is tried with the same absolute interpreter path the script uses later. Another
    // python3 found through PATH could have different modules installed.
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    // The folder and everything in it (databases, settings, log) is removed when this object goes
    // out of scope, so it has to outlive the last read of the log below.
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("automation.log"));
    // The same list goes to the registration and to dbus-run-session. A session bus looks for
    // activation files below XDG_DATA_HOME, so with two different values it would not find what
    // the registration wrote. The other two folders keep the run away from the data and settings
    // of the person running the tests.
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))};
    {
        // The log at level 100, in the registry the server reads.
        QSettings hive(dir.filePath(QStringLiteral("config/zapra/registry/HKEY_CURRENT_USER.ini")),
                       QSettings::IniFormat);
        // The QSettings object lives only in this block. Its destructor writes the ini file, so
        // the values are on disk before another process is started to read them.
        const QString key = QStringLiteral("Software/TRAVIK/ZAPRA2020/automation/Debug/");
        hive.setValue(key + QStringLiteral("Log_Level"), QStringLiteral("100"));
        // This path is used three times: here for the server to write to, as the script's second
        // argument, and in DecodedLog at the end.
        hive.setValue(key + QStringLiteral("LogFilename"), log);
        hive.setValue(key + QStringLiteral("Override_LogFile"), QStringLiteral("1"));
    }
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10");
    // Registration comes before the bus exists, so the activation file is in place when
    // dbus-run-session starts its bus and the script asks for the name.
    const auto registration = runProcess(program, {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    ASSERT_EQ(registration.exitCode, 0) << registration.err.toStdString();

    // Inside the bus's session: the bus starts the server for its name (the
    // first start makes the databases), python3-dbus runs the protocol's
    // cases and leaves ten objects behind, gdbus (one call per process)
    // describes the server and makes a point; once the log shows every
    // point given back, the close request ends the server and frees the name.
    const QString script = QStringLiteral(
        "name=com.travik.ZAPRA2020\n"
        "owned() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:$name 2>/dev/null | grep -q 'boolean true'; }\n"
        "gdbus call --session --timeout 300 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
        "--method org.freedesktop.DBus.StartServiceByName $name 0 || exit 11\n"
        "owned || exit 12\n"
        "/usr/bin/python3 \"$1\" $name; echo \"python $?\"\n"
        "gdbus introspect --session --dest $name --object-path /com/travik/ZAPRA2020 | grep -c CreateObject\n"
        "gdbus call --session --dest $name --object-path /com/travik/ZAPRA2020 "
        "--method com.travik.ZAPRA2020.Server.CreateObject Point\n"
        "for i in $(seq 1 100); do\n"
        "  iconv -f UTF-16LE -t UTF-8 \"$2\" | tr -d '\\r' | grep -q 'Point counter = 0$' && break\n"
        "  sleep 0.1\n"
        "done\n"
        "pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.GetConnectionUnixProcessID string:$name | awk '/uint32/ {print $2}')\n"
        "kill -TERM $pid\n"
        "for i in $(seq 1 300); do owned || { echo 'name freed'; exit 0; }; sleep 0.2; done\n"
        "exit 13\n");
    // With "sh -c script sh A B" the word after the script becomes $0, so $1 is the Python client
    // and $2 the log. Exit code 11 means the bus could not start the server, 12 that the name had
    // no owner afterwards, 13 that the name was still owned after 300 rounds of 0.2 s, about a
    // minute. The wait for the point counter lasts at most 100 rounds of 0.1 s and is no error by
    // itself: the counter checks below decide.
    const auto run = runProcess(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
         zapra::test::sourceDir() + QStringLiteral("/tests/OLE_SERVER/automation_bus_client.py"), log},
        env, {}, 300000);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The script goes on after a failing Python client, so its exit code says nothing about the
    // client. This text does: the client's closing line, followed directly by the status the
    // script echoes.
    EXPECT_TRUE(run.out.contains(QStringLiteral("all cases passed\npython 0\n"))) << run.out.toStdString();
    // The "1" is the count from grep -c: one line of the introspection names CreateObject. The
    // line after it is the reply to the CreateObject call, an object path below the server's own.
    EXPECT_TRUE(run.out.contains(QStringLiteral("\n1\n(objectpath '/com/travik/ZAPRA2020/obj/")))
        << "gdbus: described and made a point\n"
        << run.out.toStdString();
    // Printed once NameHasOwner stops answering true, so the server gave up the name after the
    // TERM signal.
    EXPECT_TRUE(run.out.contains(QStringLiteral("name freed"))) << run.out.toStdString();

    // Every counter the clients moved is back at 0 (the last count written
    // for each name), the points given back before the server ended.
    std::map<QString, int> last;
    // The inner group refuses to run across another " - ", so the name starts after the last
    // separator before it. From "a - b - Point counter = 3" it takes "Point counter" and 3, not "b
    // - Point counter". The sign is optional, so a counter that fell below zero is caught as well.
    static const QRegularExpression counterLine(QStringLiteral(" - ((?:(?! - ).)+ counter) = (-?\\d+)$"));
    const QStringList lines = DecodedLog(log);
    // Later lines overwrite earlier ones in the map, so a counter that went 1, 2, 1, 0 ends as 0
    // and one that stopped at 1 ends as 1.
    for (const QString &line : lines)
        if (const auto m = counterLine.match(line); m.hasMatch())
            last[m.captured(1)] = m.captured(2).toInt();
    for (const char *counter : {"Pipe counter", "Point counter", "Co-ordinate system counter",
                                "ConnectionPointCollection counter"}) {
        // The presence check must come before the lookup: operator[] on a map inserts 0 for an
        // unknown name, and a counter that was not logged at all would then pass as balanced.
        ASSERT_TRUE(last.count(QLatin1String(counter))) << counter << "\n" << lines.join(u'\n').toStdString();
        EXPECT_EQ(last[QLatin1String(counter)], 0) << counter;
    }
}

// Activation works as in the test above, but the session is run by a shared shell script that
// takes the client and its arguments. The log is not set up here; the verdict comes from the
// client's own lines and from the name being released.
TEST(AutomationBusServer, TheApplicationObjectAnswersAClientOfAnotherProcess)
{
    // The skip happens before anything is registered or started, so a skipped run leaves nothing
    // behind.
    for (const char *tool : {"dbus-run-session", "gdbus", "dbus-send"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    // A folder of its own means that no database of another test is found.
    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))};
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10");
    // Without a registered name the bus would have nothing to start, so a failure here ends the
    // test with the program's own message instead of a later bus error.
    const auto registration = runProcess(program, {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    ASSERT_EQ(registration.exitCode, 0) << registration.err.toStdString();

    // The bus starts the server (its first start makes the databases, so the
    // current project holds no support); the client runs its cases; the
    // close request ends the server.
    const auto run = runProcess(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), zapra::test::sourceDir() + QStringLiteral("/tests/support/bus_session.sh"),
         QStringLiteral("/usr/bin/python3"), zapra::test::sourceDir() + QStringLiteral("/tests/app/application_bus_client.py"),
         QStringLiteral("com.travik.ZAPRA2020"), ProgramFileVersion()},
        env, {}, 300000);
    // Both streams are printed on failure, since the cause may lie in the client, the bus or the
    // server, and they all run below this one process.
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // The two lines must follow each other directly, so the client both reached its end and
    // returned 0.
    EXPECT_TRUE(run.out.contains(QStringLiteral("all application cases passed\nclient 0\n")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("name freed"))) << run.out.toStdString();
}

// The test counts rows per support before the server runs and again after it has ended, and
// compares. The client names the support it deleted, so the test does not have to fix beforehand
// which one that is.
TEST(AutomationBusServer, StoredSupportsAreReadListedAndDeletedByAClientOfAnotherProcess)
{
    // isql-fb is needed besides the bus tools, because the row counts are read straight from the
    // database file and not through the server.
    for (const char *tool : {"dbus-run-session", "gdbus", "dbus-send", "isql-fb"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))};
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10");
    const auto registration = runProcess(program, {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    ASSERT_EQ(registration.exitCode, 0) << registration.err.toStdString();

    // The databases the server will open, made as its first start makes
    // them, with demo supports of every built branch calculated and stored.
    const auto stored = runProcess(zapra::test::binDir() + QStringLiteral("/store_demo_supports"), {}, env, {}, 300000);
    // This output is used twice: written to a file for the client to compare with, and parsed
    // below for the project database and the keys. A failed run would make both meaningless, hence
    // the ASSERT.
    ASSERT_EQ(stored.exitCode, 0) << stored.out.toStdString() << stored.err.toStdString();
    const QString expected = dir.filePath(QStringLiteral("expected.txt"));
    {
        // The block closes the file, which flushes it, before the client in another process is
        // given its path.
        QFile file(expected);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored.out.toUtf8());
    }
    QString project;
    std::vector<qint64> keys;
    for (const QString &line : stored.out.split(u'\n')) {
        // "project " is eight characters long, so mid(8) keeps the rest of the line, the path,
        // even when it contains spaces.
        if (line.startsWith(QLatin1String("project ")))
            project = line.mid(8);
        // Section 1 is the word after "support": a line "support 42 ..." adds the key 42. Further
        // words on the line are for the client and are ignored here.
        if (line.startsWith(QLatin1String("support ")))
            keys.push_back(line.section(u' ', 1, 1).toLongLong());
    }
    // An empty path or a wrong number of keys would let the loops below check nothing or the wrong
    // file, so both end the test here.
    ASSERT_FALSE(project.isEmpty()) << stored.out.toStdString();
    ASSERT_EQ(keys.size(), 5u) << stored.out.toStdString();
    // Gives the three counts as one string in the fixed order KONSTR10, KONBTL10, KONETR10. With
    // headings off, isql prints just the numbers, and simplified() turns the line breaks and
    // padding into single blanks, as in "1 7 1". One arg(key) call is enough because it replaces
    // all three %1.
    const auto rowsOf = [&project](qint64 key) {
        const auto r = zapra::test::isql(project, QStringLiteral("SET HEADING OFF;\n"
                                                                 "SELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS = %1;\n"
                                                                 "SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = %1;\n"
                                                                 "SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = %1;\n")
                                                      .arg(key));
        return r.out.simplified();
    };
    // Taken before the server starts, since afterwards the rows of the deleted support are gone
    // and there would be nothing to compare with.
    std::map<qint64, QString> before;
    for (const qint64 key : keys)
        before[key] = rowsOf(key);

    // The bus starts the server on its databases; the client runs its cases
    // and deletes one support; the close request ends the server.
    const auto run = runProcess(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), zapra::test::sourceDir() + QStringLiteral("/tests/support/bus_session.sh"),
         QStringLiteral("/usr/bin/python3"),
         zapra::test::sourceDir() + QStringLiteral("/tests/app/stored_supports_bus_client.py"),
         QStringLiteral("com.travik.ZAPRA2020"), expected},
        env, {}, 300000);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // As with the other clients, the closing line and the status must be adjacent.
    EXPECT_TRUE(run.out.contains(QStringLiteral("all stored-support cases passed\nclient 0\n")))
        << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("name freed"))) << run.out.toStdString();

    // In the server's own project database: the deleted support's row,
    // parts list and extra item are gone, every other support as stored.
    static const QRegularExpression deletedLine(QStringLiteral("deleted (\\d+)"));
    // The client reports its choice as, for example, "deleted 42". Without that line the
    // comparison has no subject, so the test stops.
    const auto m = deletedLine.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << run.out.toStdString();
    const qint64 deleted = m.captured(1).toLongLong();
    // Looked up with count() first, because before[deleted] would quietly insert an empty entry
    // for an unknown key.
    ASSERT_TRUE(before.count(deleted));
    const QStringList counts = before[deleted].split(u' ');
    // Three words are needed before the indexes 0 to 2 below may be used.
    ASSERT_EQ(counts.size(), 3);
    // The counts before the deletion are checked so that the zeros afterwards prove something: a
    // support stored without parts or extra item would show "0" for them in any case.
    EXPECT_EQ(counts[0], QStringLiteral("1"));
    EXPECT_NE(counts[1], QStringLiteral("0")) << "stored with its parts list";
    EXPECT_EQ(counts[2], QStringLiteral("1")) << "stored with its extra item";
    // Read after the session has ended, so the result is what the server left in the file, not an
    // intermediate state.
    EXPECT_EQ(rowsOf(deleted), QStringLiteral("0 0 0"));
    // The comparison is by row counts: a support that was "1 7 1" must still be "1 7 1". A
    // deletion that took rows of a neighbour along would show here.
    for (const auto &[key, rows] : before)
        if (key != deleted)
            EXPECT_EQ(rowsOf(key), rows) << key;
}

// Two clients and the server are kept in step by two files in one folder. "started" tells the
// script that the design is running, and "release", made by the script, lets it end. Between the
// two the server is known to be busy, so the second client's answers do not depend on timing.
TEST(AutomationBusServer, AGenerationAnswersItsClientWhenTheDesignEndsAndOthersWaitMeanwhile)
{
    for (const char *tool : {"dbus-run-session", "gdbus", "dbus-send", "isql-fb"})
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    QTemporaryDir dir;
    // The folder must exist before the session starts. The program gets its path through
    // ZAPRA_TEST_DESIGN_DIR and the shell script gets it as $2, so both sides look at the same
    // files.
    const QString design = dir.filePath(QStringLiteral("design"));
    ASSERT_TRUE(QDir().mkpath(design));
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config")),
                             QStringLiteral("ZAPRA_TEST_DESIGN_DIR=") + design};
    // The program with a scripted design step, registered for the name.
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10ScriptedDesign");
    // Registering this variant makes the bus start it, and not ZapraV10, when the script asks for
    // the name.
    const auto registration = runProcess(program, {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    ASSERT_EQ(registration.exitCode, 0) << registration.err.toStdString();

    // One client generates; once the design has started, a second client
    // is refused as busy, a value object answers, and the design ends.
    const QString script = QStringLiteral(
        "name=com.travik.ZAPRA2020\n"
        "owned() { dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.NameHasOwner string:$name 2>/dev/null | grep -q 'boolean true'; }\n"
        "gdbus call --session --timeout 300 --dest org.freedesktop.DBus --object-path /org/freedesktop/DBus "
        "--method org.freedesktop.DBus.StartServiceByName $name 0 || exit 11\n"
        "owned || exit 12\n"
        "/usr/bin/python3 \"$1\" $name generate > \"$2/generated.txt\" 2>&1 &\n"
        "client=$!\n"
        "for i in $(seq 1 600); do [ -e \"$2/started\" ] && break; sleep 0.1; done\n"
        "/usr/bin/python3 \"$1\" $name busy\n"
        "touch \"$2/release\"\n"
        "wait $client; echo \"generate $?\"\n"
        "cat \"$2/generated.txt\"\n"
        "pid=$(dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus "
        "org.freedesktop.DBus.GetConnectionUnixProcessID string:$name | awk '/uint32/ {print $2}')\n"
        "kill -TERM $pid\n"
        "for i in $(seq 1 300); do owned || { echo 'name freed'; exit 0; }; sleep 0.2; done\n"
        "exit 13\n");
    // $1 is the client program, run once as "generate" in the background and once as "busy", and
    // $2 the design folder. The first client writes to a file, so its lines cannot mix with those
    // of the second, and the file is printed after the wait. The script waits for "started" at
    // most 600 rounds of 0.1 s. "release" is made whatever the busy client returned, so a failure
    // there does not keep the generation waiting.
    const auto run = runProcess(
        QStringLiteral("dbus-run-session"),
        {QStringLiteral("--"), QStringLiteral("sh"), QStringLiteral("-c"), script, QStringLiteral("sh"),
         zapra::test::sourceDir() + QStringLiteral("/tests/app/generation_bus_client.py"), design},
        env, {}, 300000);
    const std::string output = run.out.toStdString() + run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << output;
    // Both lines come from the busy client while the design is held: its request is refused with
    // an error name, yet the point still answers with its value. They must be adjacent.
    EXPECT_TRUE(run.out.contains(QStringLiteral("busy com.travik.ZAPRA2020.Error.HR_8001010A\npoint 7.5\n"))) << output;
    // The number is the exit status that wait returned for the background client, so the
    // generation got its answer after the release.
    EXPECT_TRUE(run.out.contains(QStringLiteral("generate 0\n"))) << output;
    EXPECT_TRUE(run.out.contains(QStringLiteral("name freed"))) << output;

    // The support the client got: stored under the user's number and running
    // number, with its parts; its joints replace the client's two points.
    static const QRegularExpression supportLine(QStringLiteral("support (\\d+) (\\d+) (\\d+)"));
    // A line "support 3000025 12 2" gives the key 3000025, 12 parts and 2 joints.
    const auto m = supportLine.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << output;
    const qint64 key = m.captured(1).toLongLong();
    EXPECT_GT(m.captured(2).toInt(), 0) << "parts";
    EXPECT_GE(m.captured(3).toInt(), 1) << "joints";
    // The client's own point in the form the client prints joints; seeing it again would mean the
    // joints were not replaced.
    EXPECT_FALSE(run.out.contains(QStringLiteral("joint 0.000 150.000 1000.000"))) << "the client's point came back";
    QString project;
    // The server made the file itself, so it is found by its name pattern in the data folder. If
    // several matched, the last one listed would be used.
    for (const QString &name : QDir(dir.filePath(QStringLiteral("zapra"))).entryList({QStringLiteral("*PRJDB*")}))
        project = dir.filePath(QStringLiteral("zapra/") + name);
    ASSERT_FALSE(project.isEmpty());
    // SET LIST ON prints each column as name and value, so the simplified text reads like "KEY_OF
    // 3000025 MARK PY-1 PARTS 12". KEY_OF is put together from the two number columns: number 3
    // with running number 25 gives 3 * 1000000 + 25 = 3000025, which must equal the key the client
    // was given.
    const auto row = zapra::test::isql(project, QStringLiteral("SET LIST ON;\nSELECT K_NR * 1000000 + K_LFD_NR AS KEY_OF, "
                                                               "TRIM(K_POS_NR) AS MARK, (SELECT COUNT(*) FROM KONBTL10 "
                                                               "WHERE KB_F_NR_AUS = K_F_NR_AUS) AS PARTS FROM KONSTR10 "
                                                               "WHERE K_F_NR_AUS = %1;\n")
                                                    .arg(key));
    const QString stored = row.out.simplified();
    EXPECT_TRUE(stored.startsWith(QStringLiteral("KEY_OF %1 MARK PY-1 PARTS ").arg(key))) << row.out.toStdString();
    // The blank before the 0 matters: "PARTS 10" does not end with "PARTS 0", so only a count of
    // exactly zero fails.
    EXPECT_FALSE(stored.endsWith(QStringLiteral("PARTS 0"))) << row.out.toStdString();
}
