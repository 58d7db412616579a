// The new user's walk, its automation step: a client written with
// python3-dbus (walk_automation_client.py) has one support designed by the
// program started on a private session bus over a fresh data folder, then
// finds it again among the project's drawings and by hanger mark and key.
// The README's python3-dbus example is the part of that client it names.

#include "ReadmeExample.h"
#include "UserWalkFixture.h"

#include "common/FileVersionInfo.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using zapra::test::LinesOf;
using zapra::test::ReadmeExample;
using zapra::test::runProcess;

QString SourceFile(const char *path)
{
    return zapra::test::sourceDir() + u'/' + QLatin1String(path);
}

/// The lines of `script` between its two marks.
QStringList MarkedPart(const QString &script, const QString &begins, const QString &ends)
{
    const QStringList lines = LinesOf(script);
    const qsizetype from = lines.indexOf(begins);
    const qsizetype to = lines.indexOf(ends);
    return from < 0 || to <= from ? QStringList() : lines.mid(from + 1, to - from - 1);
}

TEST(ReadmeAutomationExample, IsThePartOfTheWalksClientBetweenItsMarks)
{
    const QStringList example = ReadmeExample(QStringLiteral("## Automation"));
    const QStringList client =
        MarkedPart(SourceFile("tests/shell/walk_automation_client.py"), QStringLiteral("# --- README example begins"),
                   QStringLiteral("# --- README example ends"));
    ASSERT_GT(client.size(), 20);
    EXPECT_EQ(example, client) << "README:\n"
                               << example.join(u'\n').toStdString() << "\n\nclient:\n"
                               << client.join(u'\n').toStdString();
}

TEST_F(UserWalk, AClientHasASupportDesignedOverTheBusAndFindsItAgain)
{
    for (const char *tool : {"dbus-run-session", "gdbus", "dbus-send", "isql-fb"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            GTEST_SKIP() << tool << " is not installed";
    }
    if (runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import dbus")}).exitCode != 0)
        GTEST_SKIP() << "python3-dbus is not installed";

    // A user of his own: data folder, settings and bus activation files new.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                       QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                       QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config")),
                       QStringLiteral("XDG_CACHE_HOME=") + dir.filePath(QStringLiteral("cache")),
                       QStringLiteral("ZAPRA_TEST_ENGINEER_AT_FORM=1")};
    const QString shots = zapra::test::ShotFolder();
    if (!shots.isEmpty())
        env << QStringLiteral("ZAPRA_SCREENSHOT_DIR=") + shots;

    // Nobody sits at the server's input form here: the program registered
    // for the name is ZapraV10 with a scripted engineer at that form.
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10ScriptedDesign");
    const auto registration = runProcess(program, {QStringLiteral("/regserver"), QStringLiteral("/silent")}, env);
    ASSERT_EQ(registration.exitCode, 0) << registration.err.toStdString();

    const auto run = runProcess(QStringLiteral("dbus-run-session"),
                                {QStringLiteral("--"), QStringLiteral("sh"), SourceFile("tests/support/bus_session.sh"),
                                 QStringLiteral("/usr/bin/python3"), SourceFile("tests/shell/walk_automation_client.py")},
                                env, {}, 300000);
    const std::string output = run.out.toStdString() + "\n--- standard error:\n" + run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << output;
    EXPECT_TRUE(run.out.contains(QStringLiteral("all walk cases passed\nclient 0\n"))) << output;
    EXPECT_TRUE(run.out.contains(QStringLiteral("name freed"))) << output;

    // The engineer found the form with the client's description and
    // completed it.
    EXPECT_TRUE(run.err.contains(
        QStringLiteral("engineer: form \"ZapraV10 (%1) - ZAPRA V10 - OLE-Server\", hanger mark \"P-7\", configuration 102\n")
            .arg(ProgramFileVersion())))
        << output;
    EXPECT_TRUE(run.err.contains(QStringLiteral("engineer: Next pressed\n"))) << output;

    // The first start made the databases in the fresh folder; the support
    // the client got is stored there with what the client described and
    // what the engineer typed (200 degC).
    const QDir data(dir.filePath(QStringLiteral("zapra")));
    for (const char *name : {"ZAPRA_SYSDB.FDB", "ZAPRA_PRJDB.FDB", "ZAPRA_GLBDB.FDB"})
        EXPECT_TRUE(QFileInfo::exists(data.filePath(QLatin1String(name)))) << name;
    static const QRegularExpression designedLine(QStringLiteral("\ngenerated (\\d+) (\\d+) (\\d+)\n"));
    const auto m = designedLine.match(run.out);
    ASSERT_TRUE(m.hasMatch()) << output;
    const auto row = zapra::test::isql(
        data.filePath(QStringLiteral("ZAPRA_PRJDB.FDB")),
        QStringLiteral("SET LIST ON;\nSELECT TRIM(K_POS_NR) AS MARK, K_A_NR AS CONFIGURATION, K_LAST AS LOAD_KN, "
                       "K_WEG_Z AS MOVEMENT, K_TEM AS TEMPERATURE, (SELECT COUNT(*) FROM KONBTL10 WHERE "
                       "KB_F_NR_AUS = K_F_NR_AUS) AS PARTS FROM KONSTR10 WHERE K_F_NR_AUS = %1;\n")
            .arg(m.captured(1)));
    const QStringList values = row.out.simplified().split(u' ');
    ASSERT_EQ(values.size(), 12) << row.out.toStdString() << row.err.toStdString();
    EXPECT_EQ(values[1], QStringLiteral("P-7"));
    EXPECT_EQ(values[3], QStringLiteral("102"));
    EXPECT_EQ(values[5].toDouble(), 10.0) << "load";
    EXPECT_EQ(values[7].toDouble(), -20.0) << "movement";
    EXPECT_EQ(values[9].toDouble(), 200.0) << "temperature typed at the form";
    EXPECT_GT(values[11].toInt(), 0) << "parts list";
    if (!shots.isEmpty()) {
        EXPECT_TRUE(QFileInfo::exists(shots + QStringLiteral("/automation-input-form.png")));
    }
}

} // namespace
