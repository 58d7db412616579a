// The README's automation example run exactly as a reader copies it: the
// program is started by bus activation after /regserver over a fresh data
// folder, its input form opens with the client's description, the engineer
// there presses Next without changing a field, and the support designed from
// what the client sent is stored and draws without an error.

#include "ReadmeExample.h"

#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zapra::test::runProcess;

TEST(ReadmeAutomationExample, RunAsWrittenItDesignsTheClientsSupportWhichDraws)
{
    for (const char *tool : {"dbus-run-session", "gdbus", "dbus-send", "isql-fb"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    const QStringList example = zapra::test::ReadmeExample(QStringLiteral("## Automation"));
    ASSERT_GT(example.size(), 20) << "no example in the README's section";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString script = dir.filePath(QStringLiteral("readme_example.py"));
    {
        QFile file(script);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write((example.join(u'\n') + u'\n').toUtf8());
    }

    // A user of his own; the program registered for the name is ZapraV10
    // whose engineer at the server's input form presses Next as the form
    // opened, and which draws what it stored when it is asked to end.
    QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                       QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                       QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config")),
                       QStringLiteral("XDG_CACHE_HOME=") + dir.filePath(QStringLiteral("cache")),
                       QStringLiteral("ZAPRA_TEST_ENGINEER_AT_FORM=2")};
    const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR");
    if (!shots.isEmpty())
        env << QStringLiteral("ZAPRA_SCREENSHOT_DIR=") + shots;
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10ScriptedDesign");
    const auto registration = runProcess(program, {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    ASSERT_EQ(registration.exitCode, 0) << registration.err.toStdString();

    const auto run = runProcess(QStringLiteral("dbus-run-session"),
                                {QStringLiteral("--"), QStringLiteral("sh"),
                                 zapra::test::sourceDir() + QStringLiteral("/tests/support/bus_session.sh"),
                                 QStringLiteral("/usr/bin/python3"), script},
                                env, {}, 300000);
    const std::string output = run.out.toStdString() + "\n--- standard error:\n" + run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nclient 0\n"))) << output;
    EXPECT_TRUE(run.out.contains(QStringLiteral("name freed"))) << output;

    // The form showed the client's point as the top's elevation and the
    // pipe's centre below it, and Next designed from that.
    EXPECT_TRUE(run.err.contains(QStringLiteral("engineer: notation fields 2600 0\n"))) << output;
    EXPECT_TRUE(run.err.contains(QStringLiteral("engineer: Next pressed\n"))) << output;
    static const QRegularExpression designedLine(QStringLiteral("(^|\n)designed (\\d+)\n"));
    EXPECT_TRUE(designedLine.match(run.out).hasMatch()) << output;

    // Stored with what the client sent: one support, drawn with result 0.
    static const QRegularExpression drawnLine(QStringLiteral("engineer: drawing (\\d+) result (-?\\d+)([^\n]*)\n"));
    QStringList drawn;
    for (auto it = drawnLine.globalMatch(run.err); it.hasNext();) {
        const auto m = it.next();
        drawn << m.captured(1) + u' ' + m.captured(2) + m.captured(3);
    }
    ASSERT_EQ(drawn.size(), 1) << output;
    const QString key = drawn.front().section(u' ', 0, 0);
    EXPECT_EQ(drawn.front().section(u' ', 1, 1), QStringLiteral("0")) << drawn.front().toStdString();

    const auto row = zapra::test::isql(
        QDir(dir.filePath(QStringLiteral("zapra"))).filePath(QStringLiteral("ZAPRA_PRJDB.FDB")),
        QStringLiteral("SET LIST ON;\nSELECT TRIM(K_POS_NR) AS MARK, K_A_NR AS CONFIGURATION, K_LAST AS LOAD_KN, "
                       "K_WEG_Z AS MOVEMENT, K_RDM AS PIPE, K_HOEHE_GES AS HEADROOM, K_FMT_NR AS MESSAGE, "
                       "(SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = K_F_NR_AUS) AS PARTS, "
                       "(SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = K_F_NR_AUS AND KB_PRS = 0) AS ON_REQUEST, "
                       "(SELECT SUM(KB_ANZ * KB_PRS) FROM KONBTL10 WHERE KB_F_NR_AUS = K_F_NR_AUS) AS PRICE "
                       "FROM KONSTR10 WHERE K_F_NR_AUS = %1;\n")
            .arg(key));
    const QStringList values = row.out.simplified().split(u' ');
    ASSERT_EQ(values.size(), 20) << row.out.toStdString() << row.err.toStdString();
    EXPECT_EQ(values[1], QStringLiteral("P-7"));
    EXPECT_EQ(values[3], QStringLiteral("102"));
    EXPECT_EQ(values[5].toDouble(), 10.0) << "load";
    EXPECT_EQ(values[7].toDouble(), -20.0) << "movement";
    EXPECT_EQ(values[9].toDouble(), 114.3) << "pipe";
    EXPECT_EQ(values[11].toDouble(), 2600.0) << "headroom";
    EXPECT_EQ(values[13].toInt(), 0) << "message";
    EXPECT_GT(values[15].toInt(), 0) << "parts list";
    // Priced as the designer's form prices the same support: in the
    // project's currency, no part on request.
    EXPECT_EQ(values[17].toInt(), 0) << "parts on request";
    EXPECT_GT(values[19].toDouble(), 0.0) << "price";
}

} // namespace
