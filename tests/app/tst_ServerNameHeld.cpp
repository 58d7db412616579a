// A second automation server while another process holds the bus name: it
// says so on standard error and ends with its own exit code before it opens
// anything (no database is made, no box waits for a person).
#include "support/TestEnvironment.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zapra::test::runProcess;

TEST(ServerNameHeld, ASecondServerSaysSoAndEndsWithItsCodeBeforeOpeningAnything)
{
    if (QStandardPaths::findExecutable(QStringLiteral("dbus-run-session")).isEmpty())
        GTEST_SKIP() << "dbus-run-session is not installed";
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data,
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config"))};
    // The name held by a client of the test; the server started beside it
    // (a generous limit only guards against a server that never ends).
    const QString script = QStringLiteral(
        "import subprocess, sys, dbus\n"
        "bus = dbus.SessionBus()\n"
        "assert bus.request_name('com.travik.ZAPRA2020') == dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER\n"
        "try:\n"
        "    r = subprocess.run([sys.argv[1], '-Embedding'], capture_output=True, timeout=60)\n"
        "except subprocess.TimeoutExpired:\n"
        "    print('server did not end')\n"
        "    sys.exit(2)\n"
        "print('exit %d' % r.returncode)\n"
        "sys.stdout.write(r.stderr.decode())\n");
    const auto run = runProcess(QStringLiteral("dbus-run-session"),
                                {QStringLiteral("--"), QStringLiteral("/usr/bin/python3"), QStringLiteral("-c"), script,
                                 zapra::test::binDir() + QStringLiteral("/ZapraV10")},
                                env, {}, 120000);
    EXPECT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(QStringLiteral("exit 5\n"))) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("ZAPRA OLE-Server: another server holds the bus name "
                                                "com.travik.ZAPRA2020 already; this one ends.")))
        << run.out.toStdString();
    EXPECT_FALSE(QDir(data).exists() && !QDir(data).isEmpty()) << "nothing opened or made";
}
