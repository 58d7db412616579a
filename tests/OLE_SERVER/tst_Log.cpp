// The automation log: settings from the registry, banner, levels, append
// and override, the Debug object, FIFOs and directories as file names, and
// the object counters. Files are decoded with iconv.
#include "AutomationFixture.h"

#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "common/FileVersionInfo.h"
#include "platform/com/ClassFactory.h"
#include "platform/registry/Registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

using namespace zapra;
using namespace zapra::com;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// 129 characters, the same width as StartedLine below: 54 hashes, 17 characters of text with its
// spaces, and 58 hashes. The three lines form one solid block in the banner, so a change to one
// width has to be made in both constants.
const QString Hashes(129, QLatin1Char('#'));
const QString StartedLine =
    QString(54, QLatin1Char('#')) + QStringLiteral(" LOGGING STARTED ") + QString(58, QLatin1Char('#'));
const QString StoppedLine =
    QStringLiteral("!!!!!!!!!!!!!!!!!!!!!!!!!!!!! LOGGING STOPPED !!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!!");

// Gives the ten messages expected when the writer opens a file, in order and without time stamps,
// ready to compare with the result of Messages(). The two empty strings at the front count as
// messages of their own. Several tests skip the banner with mid(10), so a line added or removed
// here means changing those numbers as well.
QStringList Banner(const QString &fileName, bool overrideFlag, int level)
{
    return {QString(),
            QString(),
            Hashes,
            StartedLine,
            Hashes,
            QString(),
            QLatin1Char('"') + QCoreApplication::applicationFilePath() + QStringLiteral("\", Version : ") +
                ProgramFileVersion() + QStringLiteral(" loaded"),
            QStringLiteral("LogFilename = ") + fileName,
            QStringLiteral("Override_LogFile = ") + (overrideFlag ? QStringLiteral("TRUE") : QStringLiteral("FALSE")),
            QStringLiteral("Log_Level = ") + QString::number(level)};
}

// Prepares a log file as an earlier run would have left it: UTF-16, low byte first, no byte order
// mark. The loop runs over code units, so a character outside the basic plane comes out as its two
// surrogates. Empty text still creates the file, with length zero. The return type has to be void
// because ASSERT_TRUE returns from the function it stands in. The file is closed on return, before
// a writer opens it.
void WriteUtf16File(const QString &fileName, const QString &text)
{
    QFile f(fileName);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    f.write(bytes);
}

// The tests share one order of calls: SetLogSettings stores the values, RestartLogWriter makes the
// writer take them up, and only then is the log file read. Settings stored without a restart would
// leave the previous writer state under test. Most files are decoded while the writer still has
// them open, so entries must reach the disk without waiting for a close.
class AutomationLog : public AutomationTest
{
};

// The same stored text is judged in two ways. The writer falls back to 100 for whatever is not a
// number from 0 to 100, while the Debug object clamps numbers to that range and reads text that is
// no number as 0. So "-5" gives 100 in the writer but 0 through Debug, and "250" gives 100 in
// both.
TEST_F(AutomationLog, LevelOutOfRangeOpensAt100WhileDebugReadsTheClampedValue)
{
    struct Row
    {
        const char *stored;
        int writerLevel;
        int debugReads;
    } rows[] = {{"250", 100, 100}, {"-5", 100, 0}, {"abc", 100, 0}, {"50", 50, 50}, {"0", 0, 0}};
    // Created once, before the loop: the later reads must follow the registry value of each row,
    // not a value remembered from creation.
    const TUnknownRef debug = CreateComObject(CLASS_Debug);
    for (const Row &r : rows) {
        SetLogSettings(QString::fromLatin1(r.stored), TempPath(QStringLiteral("level.log")));
        RestartLogWriter();
        EXPECT_EQ(LogWriter().LogLevel(), r.writerLevel) << r.stored;
        const TDispResult read = DispGet(debug.get(), QStringLiteral("LogLevel"));
        ASSERT_TRUE(read.Ok());
        EXPECT_EQ(read.Value, QVariant(r.debugReads)) << r.stored;
    }
}

TEST_F(AutomationLog, LevelWithoutFileNameWritesNothingAndReportsNothing)
{
    SetLogSettings(QStringLiteral("100"), QString());
    RestartLogWriter();
    EXPECT_EQ(LogWriter().LogLevel(), 100);
    EXPECT_FALSE(LogWriter().HasStream());
    LogWriter().Log(QStringLiteral("goes nowhere"));
    LogWriter().Log100(QStringLiteral("goes nowhere"));
    // The registry hive lives in the same temporary folder, so it is the one file allowed here.
    // Any other name would mean that a log had been created in spite of the empty file name.
    EXPECT_EQ(QDir(fDir.path()).entryList(QDir::Files), QStringList{QStringLiteral("HKEY_CURRENT_USER.ini")});
}

TEST_F(AutomationLog, NewFileStartsWithTheBannerInUtf16WithoutByteOrderMark)
{
    const QString file = TempPath(QStringLiteral("new.log"));
    SetLogSettings(QStringLiteral("100"), file);
    RestartLogWriter();
    // Mixes Latin-1 letters, a character that needs the high byte, and one outside the basic plane
    // that takes a surrogate pair, so a writer that narrowed the text or split the pair would be
    // caught.
    LogWriter().Log(QStringLiteral("Grüße ∑ 𝄞"));
    const QStringList lines = DecodedLines(file);
    EXPECT_EQ(Messages(lines), Banner(file, false, 100) + QStringList{QStringLiteral("Grüße ∑ 𝄞")});
    for (const QString &line : lines)
        EXPECT_TRUE(line.contains(QStringLiteral(" : "))) << line.toStdString();

    // Decoding could hide a byte order mark or a bare line feed, so the bytes themselves are
    // checked. The explicit lengths are needed because the patterns contain zero bytes, at which a
    // plain C string would end. Equal counts in the last check mean that each line feed follows a
    // carriage return.
    const QByteArray raw = RawBytes(file);
    ASSERT_GE(raw.size(), 4);
    EXPECT_FALSE(raw.startsWith(QByteArray("\xFF\xFE", 2)));
    EXPECT_FALSE(raw.startsWith(QByteArray("\xFE\xFF", 2)));
    EXPECT_TRUE(raw.endsWith(QByteArray("\r\0\n\0", 4)));
    EXPECT_EQ(raw.count(QByteArray("\n\0", 2)), raw.count(QByteArray("\r\0\n\0", 4)));
}

// The separator is written only when the existing file has content, and it carries no time stamp.
// That is why it is compared as a decoded line, and why Messages() is applied only from the third
// line on.
TEST_F(AutomationLog, AppendingStartsAfterSeventyTwoHyphens)
{
    const QString file = TempPath(QStringLiteral("append.log"));
    WriteUtf16File(file, QStringLiteral("earlier run\r\n"));
    SetLogSettings(QStringLiteral("100"), file, QStringLiteral("0"));
    RestartLogWriter();
    const QStringList lines = DecodedLines(file);
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("earlier run"));
    EXPECT_EQ(lines[1], QString(72, QLatin1Char('-'))); // no time stamp
    EXPECT_EQ(Messages(lines.mid(2)), Banner(file, false, 100));

    // An empty existing file gets no separator.
    const QString empty = TempPath(QStringLiteral("empty.log"));
    WriteUtf16File(empty, QString());
    SetLogSettings(QStringLiteral("100"), empty);
    RestartLogWriter();
    EXPECT_EQ(Messages(DecodedLines(empty)), Banner(empty, false, 100));
}

TEST_F(AutomationLog, OverrideLeavesOnlyThisRun)
{
    const QString file = TempPath(QStringLiteral("override.log"));
    WriteUtf16File(file, QStringLiteral("earlier run\r\nmore of it\r\n"));
    SetLogSettings(QStringLiteral("100"), file, QStringLiteral("1"));
    RestartLogWriter();
    const QStringList lines = DecodedLines(file);
    ASSERT_GE(lines.size(), 2);
    // The first two banner messages are empty, so their lines must end right after the stamp's
    // separator. This also shows that neither the old text nor the row of hyphens is left at the
    // top.
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" : ")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" : ")));
    EXPECT_EQ(Messages(lines), Banner(file, true, 100));
}

TEST_F(AutomationLog, EachEntryWritesFromItsOwnLevelUp)
{
    const QString file = TempPath(QStringLiteral("levels.log"));
    SetLogSettings(QStringLiteral("100"), file, QStringLiteral("1"));
    RestartLogWriter();
    TLogWriter &w = LogWriter();
    // Index i holds the entry for level (i + 1) * 10, which the loop below relies on: index 4 is
    // Log50. The array must stay in ascending order without gaps.
    void (TLogWriter::*entries[])(const QString &) = {&TLogWriter::Log10, &TLogWriter::Log20, &TLogWriter::Log30,
                                                      &TLogWriter::Log40, &TLogWriter::Log50, &TLogWriter::Log60,
                                                      &TLogWriter::Log70, &TLogWriter::Log80, &TLogWriter::Log90,
                                                      &TLogWriter::Log100};
    QStringList expected;
    // The values sit on and just beside the thresholds. At 50 the entries Log10 to Log50 write, at
    // 49 only Log10 to Log40, and at 9 and 1 none of the ten does. Plain Log and the message about
    // the level change still appear at 1.
    for (const int level : {100, 99, 50, 49, 10, 9, 1}) {
        w.SetLogLevel(level);
        expected << QStringLiteral("TLogWriter.SetLogLevel : Log_Level set to : %1").arg(level);
        for (int i = 0; i < 10; ++i) {
            const int entry = (i + 1) * 10;
            const QString text = QStringLiteral("Log%1 at %2").arg(entry).arg(level);
            (w.*entries[i])(text);
            if (level >= entry)
                expected << text;
        }
        w.Log(QStringLiteral("plain at %1").arg(level));
        expected << QStringLiteral("plain at %1").arg(level);
    }
    // Level 0 silences everything, the message about the change to 0 included, so nothing is added
    // to the expected list until the level rises again. The 250 is then clamped, and the message
    // names 100, not the number passed in.
    w.SetLogLevel(0);
    w.Log(QStringLiteral("off"));
    w.SetLogLevel(250);
    expected << QStringLiteral("TLogWriter.SetLogLevel : Log_Level set to : 100");
    EXPECT_EQ(w.LogLevel(), 100);
    EXPECT_EQ(Messages(DecodedLines(file)).mid(Banner(file, true, 100).size()), expected);
}

TEST_F(AutomationLog, SwitchingTheFileNameClosesTheOldFileAndStartsTheNew)
{
    const QString oldFile = TempPath(QStringLiteral("old.log"));
    const QString newFile = TempPath(QStringLiteral("new.log"));
    SetLogSettings(QStringLiteral("100"), oldFile);
    RestartLogWriter();
    {
        // The inner block releases the Debug object before the files are read. Its TDebug.Destroy
        // entry is then already written, and it must land in the new file because the switch
        // happened earlier. The property is reached by differently cased names and by its dispatch
        // number 1, and all of them must give the same value.
        const TUnknownRef debug = CreateComObject(CLASS_Debug);
        const TDispResult put = DispPut(debug.get(), QStringLiteral("logfilename"), newFile);
        ASSERT_TRUE(put.Ok()) << put.Description.toStdString();
        EXPECT_EQ(DispGet(debug.get(), QStringLiteral("LOGFILENAME")).Value, QVariant(newFile));
        EXPECT_EQ(DispatchInvoke(debug.get(), 1, DispatchPropertyGet).Value, QVariant(newFile));
    }
    const QStringList oldMessages = Messages(DecodedLines(oldFile));
    EXPECT_EQ(oldMessages.mid(0, 10), Banner(oldFile, false, 100));
    // The old file ends with a pointer to the new one and then the stop line. Both have to be
    // written before the old stream is closed.
    EXPECT_EQ(oldMessages.mid(10), (QStringList{QStringLiteral("TDebug.Initialize"),
                                                QStringLiteral("LogFilename set to \"") + newFile +
                                                    QStringLiteral("\" : See all other logging there ..."),
                                                StoppedLine}));
    const QStringList newMessages = Messages(DecodedLines(newFile));
    EXPECT_EQ(newMessages.mid(0, 10), Banner(newFile, false, 100));
    EXPECT_EQ(newMessages.mid(10), QStringList{QStringLiteral("TDebug.Destroy")});
}

TEST_F(AutomationLog, DebugWritesTheRegistryAndTheWriter)
{
    const QString file = TempPath(QStringLiteral("debug.log"));
    SetLogSettings(QStringLiteral("100"), file, QStringLiteral("1"));
    RestartLogWriter();
    const TUnknownRef debug = CreateComObject(CLASS_Debug);
    ASSERT_TRUE(DispPut(debug.get(), QStringLiteral("LogLevel"), 250).Ok());
    EXPECT_EQ(DispGet(debug.get(), QStringLiteral("LogLevel")).Value, QVariant(100));
    EXPECT_EQ(LogWriter().LogLevel(), 100);
    ASSERT_TRUE(DispPut(debug.get(), QStringLiteral("OverrideLogFile"), false).Ok());
    EXPECT_EQ(DispGet(debug.get(), QStringLiteral("overridelogfile")).Value, QVariant(false));
    // Property 3 is OverrideLogFile. It is put as the integer -1, the COM value for true, and must
    // read back as a boolean.
    ASSERT_TRUE(DispatchInvoke(debug.get(), 3, DispatchPropertyPut, {-1}).Ok());
    EXPECT_EQ(DispatchInvoke(debug.get(), 3, DispatchPropertyGet).Value, QVariant(true));
    EXPECT_TRUE(LogWriter().HasStream()); // the open file is not touched
    ASSERT_TRUE(DispPut(debug.get(), QStringLiteral("LogLevel"), -5).Ok());
    EXPECT_EQ(LogWriter().LogLevel(), 0);
    EXPECT_EQ(DispGet(debug.get(), QStringLiteral("LogLevel")).Value, QVariant(0));

    // The order shows that Debug logs its own message before it changes the writer. For -5 the
    // line "set to 0 " therefore still appears, while the writer's own message is missing because
    // its level is 0 by then. There is no TDebug.Destroy, since the object is still alive here.
    EXPECT_EQ(Messages(DecodedLines(file)).mid(10),
              (QStringList{QStringLiteral("TDebug.Initialize"),
                           QStringLiteral("TDebug.Set_LogLevel : Log_Level set to 100 "),
                           QStringLiteral("TLogWriter.SetLogLevel : Log_Level set to : 100"),
                           QStringLiteral("Override_LogFile set to False"), QStringLiteral("Override_LogFile set to True"),
                           QStringLiteral("TDebug.Set_LogLevel : Log_Level set to 0 ")}));
}

// The hive path leads through a regular file, so neither the folder nor the hive can be created,
// whatever rights the user has. Puts must still report success, and reads give 0, false and an
// empty name, not the values just put.
TEST_F(AutomationLog, RegistryFailuresAreSwallowed)
{
    const QString blocker = TempPath(QStringLiteral("a-file"));
    WriteUtf16File(blocker, QStringLiteral("x"));
    registry::SetHiveFile(registry::TRootKey::CurrentUser, blocker + QStringLiteral("/sub/HKCU.ini"));
    RestartLogWriter();
    const TUnknownRef debug = CreateComObject(CLASS_Debug);
    EXPECT_TRUE(DispPut(debug.get(), QStringLiteral("LogLevel"), 40).Ok());
    EXPECT_TRUE(DispPut(debug.get(), QStringLiteral("OverrideLogFile"), true).Ok());
    EXPECT_TRUE(DispPut(debug.get(), QStringLiteral("LogFileName"), TempPath(QStringLiteral("x.log"))).Ok());
    EXPECT_EQ(DispGet(debug.get(), QStringLiteral("LogLevel")).Value, QVariant(0));
    EXPECT_EQ(DispGet(debug.get(), QStringLiteral("OverrideLogFile")).Value, QVariant(false));
    EXPECT_EQ(DispGet(debug.get(), QStringLiteral("LogFileName")).Value, QVariant(QString()));
}

TEST_F(AutomationLog, FifoDirectoryOrDeviceAsFileNameLeavesTheWriterWithoutStream)
{
    const QString fifo = TempPath(QStringLiteral("pipe.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = TempPath(QStringLiteral("folder.log"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // A directory cannot be opened for writing anyway, but /dev/null can, so the writer has to
    // refuse it by its type and not by a failed open. Opening a FIFO for writing without a reader
    // could already hang in RestartLogWriter. The 2,000 entries of 100 characters come to at least
    // 400,000 bytes in UTF-16.
    for (const QString &name : {fifo, folder, QStringLiteral("/dev/null")}) {
        for (const char *overrideFlag : {"0", "1"}) {
            SetLogSettings(QStringLiteral("100"), name, QString::fromLatin1(overrideFlag));
            RestartLogWriter();
            EXPECT_FALSE(LogWriter().HasStream()) << name.toStdString() << " override " << overrideFlag;
            // Far more than a pipe holds: a stream on the FIFO would block here.
            for (int i = 0; i < 2000; ++i)
                LogWriter().Log(QString(100, QLatin1Char('x')));
        }
    }
    // With override on, a writer that deleted the name and created it again would leave a regular
    // file here. The FIFO must survive all rounds.
    QFileInfo info(fifo);
    EXPECT_FALSE(info.isFile());
}

TEST_F(AutomationLog, CountersLogTheirChangesAndLeaveTheListBelowOne)
{
    const QString file = TempPath(QStringLiteral("counters.log"));
    SetLogSettings(QStringLiteral("100"), file, QStringLiteral("1"));
    RestartLogWriter();
    // The count belongs to the name and not to one object, so the test compares with the value
    // found at the start. The numbers 1, 2, 1, 0 in the expected log also need that start to be 0.
    const int before = CounterValue(QStringLiteral("Point counter"));
    {
        TLogObj first(QStringLiteral("Point counter"));
        // The name must be listed before the first increment. Neither construction nor destruction
        // of a TLogObj adds a line to the expected log.
        EXPECT_TRUE(CounterNames().contains(QStringLiteral("Point counter")));
        first.inc_Counter(QStringLiteral("Tpoint.Initialize"));
        {
            // A second object with the same name goes on from the first one's count, so its
            // increment logs 2. LogCounter with a null text leaves out the " - " and writes just
            // "Point counter = 2".
            TLogObj second(QStringLiteral("Point counter"));
            second.inc_Counter(QStringLiteral("Tpoint.Initialize"));
            second.LogCounter(QString());
            second.dec_Counter(QStringLiteral("Tpoint.Destroy"));
        }
        EXPECT_TRUE(CounterNames().contains(QStringLiteral("Point counter"))); // count 1 keeps the name
        first.Log50(QStringLiteral("through the counter"));
        first.dec_Counter(QStringLiteral("Tpoint.Destroy"));
    }
    EXPECT_EQ(CounterValue(QStringLiteral("Point counter")), before);
    EXPECT_FALSE(CounterNames().contains(QStringLiteral("Point counter")));
    EXPECT_EQ(Messages(DecodedLines(file)).mid(10),
              (QStringList{QStringLiteral("Tpoint.Initialize - Point counter = 1"),
                           QStringLiteral("Tpoint.Initialize - Point counter = 2"), QStringLiteral("Point counter = 2"),
                           QStringLiteral("Tpoint.Destroy - Point counter = 1"),
                           QStringLiteral("through the counter"),
                           QStringLiteral("Tpoint.Destroy - Point counter = 0")}));
}

} // namespace
