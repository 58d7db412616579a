/*
 * Gives each test a user registry and a log writer of its own, and reads the log back. SetUp
 * points the user hive into the temporary folder before it restarts the writer and registers the
 * factories, so the writer starts on the test's registry. DecodedLines yields whole log lines, and
 * Messages strips their time stamps for comparison.
 */
#include "AutomationFixture.h"

#include "OLE_SERVER/ClassFactories.h"
#include "platform/registry/Registry.h"
#include "support/TestEnvironment.h"

#include <QFile>

namespace zapra::test {

void AutomationTest::SetUp()
{
    ASSERT_TRUE(fDir.isValid());
    registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("HKEY_CURRENT_USER.ini")));
    ole::RestartLogWriter();
    ole::RegisterClassFactories();
}

void AutomationTest::TearDown()
{
    // Leave a writer without file behind, never one on a removed folder.
    registry::SetHiveFile(registry::TRootKey::CurrentUser, fDir.filePath(QStringLiteral("empty.ini")));
    ole::RestartLogWriter();
}

void AutomationTest::SetLogSettings(const QString &level, const QString &fileName, const QString &overrideFlag)
{
    registry::TRegistry reg;
    // Creates the key when it is missing. The running log writer is not restarted here.
    ASSERT_TRUE(reg.OpenKey(ole::DebugRegistryKey, true));
    if (!level.isEmpty())
        reg.WriteString(QStringLiteral("Log_Level"), level);
    if (!fileName.isEmpty())
        reg.WriteString(QStringLiteral("LogFilename"), fileName);
    if (!overrideFlag.isEmpty())
        reg.WriteString(QStringLiteral("Override_LogFile"), overrideFlag);
}

QStringList AutomationTest::DecodedLines(const QString &fileName)
{
    const ProcessResult r = runProcess(QStringLiteral("iconv"),
                                       {QStringLiteral("-f"), QStringLiteral("UTF-16LE"), QStringLiteral("-t"),
                                        QStringLiteral("UTF-8"), fileName});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    // A closing CR LF leaves one empty piece at the end: "a", CR LF, "b", CR LF splits into "a",
    // "b" and "". That piece proves the file ends properly and is then dropped.
    QStringList lines = r.out.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(lines.last().isEmpty()) << "the file does not end with CR LF";
    lines.removeLast();
    return lines;
}

QByteArray AutomationTest::RawBytes(const QString &fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

QString AutomationTest::Message(const QString &line)
{
    // Only the first " : " separates, so a later one stays in the message. A line without any is
    // marked, not dropped, so a comparison shows it.
    const qsizetype at = line.indexOf(QStringLiteral(" : "));
    return at < 0 ? QStringLiteral("<no time stamp>") + line : line.mid(at + 3);
}

QStringList AutomationTest::Messages(const QStringList &lines)
{
    QStringList result;
    for (const QString &l : lines)
        result << Message(l);
    return result;
}

} // namespace zapra::test
