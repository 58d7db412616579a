// Update_DbU in process: the version test, the script collection and the
// text a script is recorded with.
#include "dbupdate/Update_DbU.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

using namespace zapra::dbupdate;

namespace {

// One row of the table below: a version text and whether IsVersionString must accept it.
struct VersionCase
{
    const char *text;
    bool valid;
};

// The accepted rows run from 10_00_00_0000 to 99_99_99_9999, so zeros may fill the later groups
// but the first digit must not be 0. Several refused rows keep the right length of 13, such as the
// one with a leading blank and 10__0_00_0001, so a length check alone would not pass the table.
const VersionCase VersionCases[] = {
    {"10_00_00_0000", true},   {"10_00_00_0001", true},   {"99_99_99_9999", true},
    {"19_09_90_0909", true},   {"00_00_00_0001", false},  {"01_00_00_0001", false},
    {"", false},               {"10_00_00_000", false},   {"10_00_00_00000", false},
    {"10-00_00_0001", false},  {"10_00.00_0001", false},  {"10_00_00 0001", false},
    {"1A_00_00_0001", false},  {"10_0A_00_0001", false},  {"10_00_00_000x", false},
    {"A0_00_00_0001", false},  {"10__0_00_0001", false},  {" 10_00_00_000", false},
};

} // namespace

TEST(IsVersionString, TableOfCases)
{
    for (const VersionCase &c : VersionCases)
        EXPECT_EQ(IsVersionString(QString::fromLatin1(c.text)), c.valid) << c.text;
}

// Changes one character per round, so a refusal can be due to that position alone.
TEST(IsVersionString, EveryDigitPositionRefusesALetterAndEverySeparatorAnythingButUnderscore)
{
    const QString good = QStringLiteral("12_34_56_7890");
    // Fatal on purpose: if the starting text were refused, the refusals expected in the loop would
    // prove nothing.
    ASSERT_TRUE(IsVersionString(good));
    for (qsizetype i = 0; i < good.size(); ++i) {
        QString bad = good;
        // In 12_34_56_7890 the underscores sit at indexes 2, 5 and 8. They are replaced by '0', a
        // character that is valid elsewhere in the text, and the digits by 'x'.
        const bool separator = i == 2 || i == 5 || i == 8;
        bad[i] = separator ? QLatin1Char('0') : QLatin1Char('x');
        EXPECT_FALSE(IsVersionString(bad)) << qPrintable(bad);
    }
    // Only ASCII digits count: a full-width digit is not one.
    QString wide = good;
    // Index 12 is the last digit, where a plain 0 is valid. U+FF10 is the full-width zero, which
    // QChar::isDigit() would accept.
    wide[12] = QChar(0xFF10);
    EXPECT_FALSE(IsVersionString(wide));
}

TEST(IsVersionString, DigitTests)
{
    EXPECT_TRUE(IsDigit(QLatin1Char('0')));
    EXPECT_TRUE(IsDigit(QLatin1Char('9')));
    // '/' and ':' are the ASCII neighbours of '0' and '9', so an off-by-one range check fails
    // here.
    EXPECT_FALSE(IsDigit(QLatin1Char('/')));
    EXPECT_FALSE(IsDigit(QLatin1Char(':')));
    EXPECT_FALSE(IsNonZeroDigit(QLatin1Char('0')));
    EXPECT_TRUE(IsNonZeroDigit(QLatin1Char('1')));
    EXPECT_TRUE(IsNonZeroDigit(QLatin1Char('9')));
}

// Gives each test its own temporary updates folder and an environment whose output ends up in
// m_output, so a test can compare both the collected scripts and the printed lines.
class CollectUpdateScriptsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_env.out = &m_stream;
        m_env.updatesFolder = m_dir.path();
    }

    // Creates or overwrites a file in the updates folder. The QFile closes when the helper
    // returns, so the content is on disk before a test reads it.
    void file(const QString &name, const QByteArray &content = "SELECT 1 FROM RDB$DATABASE;\n")
    {
        QFile f(m_dir.filePath(name));
        // A failed assertion leaves this helper only; the calling test is marked failed but runs
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // Flattens each script to "listName=version", so that one list comparison covers names,
    // versions and order.
    QStringList collect(const QString &connection, const QString &version)
    {
        QStringList names;
        for (const UpdateScript &s : CollectUpdateScripts(m_env, connection, version))
            names << s.listName + QLatin1Char('=') + s.version;
        return names;
    }

    QTemporaryDir m_dir;
    // Must stay declared before m_stream, which is constructed with its address; m_env in turn
    // holds a pointer to the stream.
    QString m_output;
    QTextStream m_stream{&m_output};
    UpdateEnvironment m_env;
};

// The files are created out of order, and the ZAPRA_PRJDB script is newer than the given version
// but belongs to another connection. List names come back in upper case, including the extension.
TEST_F(CollectUpdateScriptsTest, NewerScriptsInAscendingVersionOrder)
{
    file(QStringLiteral("ZAPRA_GLBDB_10_00_01_0000.sql"));
    file(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql"));
    file(QStringLiteral("ZAPRA_GLBDB_11_00_00_0000.sql"));
    file(QStringLiteral("ZAPRA_GLBDB_10_00_00_0010.sql"));
    file(QStringLiteral("ZAPRA_PRJDB_10_00_00_0003.sql"));
    EXPECT_EQ(collect(QStringLiteral("ZAPRA_GLBDB"), QStringLiteral("10_00_00_0000")),
              QStringList({"ZAPRA_GLBDB_10_00_00_0002.SQL=10_00_00_0002", "ZAPRA_GLBDB_10_00_00_0010.SQL=10_00_00_0010",
                           "ZAPRA_GLBDB_10_00_01_0000.SQL=10_00_01_0000", "ZAPRA_GLBDB_11_00_00_0000.SQL=11_00_00_0000"}));
    EXPECT_TRUE(m_output.isEmpty()) << qPrintable(m_output);
}

// An equal version is skipped too: with the database at 10_00_00_0002, scripts 0001 and 0002 are
// reported and only 0003 is collected. The skip line keeps the spelling on disk, unlike the
// upper-case list name.
TEST_F(CollectUpdateScriptsTest, LowerOrEqualVersionsPrintTheSkipLineWithTheNameAsFound)
{
    file(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"));
    file(QStringLiteral("zapra_prjdb_10_00_00_0002.Sql"));
    file(QStringLiteral("ZAPRA_PRJDB_10_00_00_0003.sql"));
    EXPECT_EQ(collect(QStringLiteral("ZAPRA_PRJDB"), QStringLiteral("10_00_00_0002")),
              QStringList({"ZAPRA_PRJDB_10_00_00_0003.SQL=10_00_00_0003"}));
    EXPECT_EQ(m_output, QStringLiteral("    - \"ZAPRA_PRJDB_10_00_00_0001.sql\" skipped - File Version lowerequal DB version\n"
                                       "    - \"zapra_prjdb_10_00_00_0002.Sql\" skipped - File Version lowerequal DB version\n"));
}

TEST_F(CollectUpdateScriptsTest, MalformedNamesFoldersAndOtherDatabasesAreIgnoredSilently)
{
    // Some names have the wrong length, others the right length but a bad character, a leading
    // zero, another extension or another prefix. None may cause a skip line, which is kept for
    // well-formed names with an old version.
    for (const char *name : {"ZAPRA_GLBDB_10_00_00_001.sql", "ZAPRA_GLBDB_10_00_00_00001.sql", "ZAPRA_GLBDB_1A_00_00_0001.sql",
                             "ZAPRA_GLBDB_01_00_00_0001.sql", "ZAPRA_GLBDB_10-00_00_0001.sql", "ZAPRA_GLBDB_10_00_00_0001.txt",
                             "ZAPRA_GLBDB_10_00_00_0001.sql.bak", "ZAPRA_PRJDB_10_00_00_0001.sql", "ZAPRA_SYSDB_10_00_00_0001.sql",
                             "XZAPRA_GLBDB_10_00_00_0001.sql"})
        file(QString::fromLatin1(name));
    // A folder with a perfectly valid script name must still be left out.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql")));
    EXPECT_TRUE(collect(QStringLiteral("ZAPRA_GLBDB"), QStringLiteral("10_00_00_0000")).isEmpty());
    EXPECT_TRUE(m_output.isEmpty()) << qPrintable(m_output);
}

TEST_F(CollectUpdateScriptsTest, ACurrentVersionOfAnotherLengthMatchesNoName)
{
    // The expected name length follows the database's version text: a
    // version that is not 13 characters long matches no file.
    file(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql"));
    // The name on disk has 29 characters: 11 for the connection, an underscore, 13 for the version
    // and 4 for the extension. A 12-character version leads to an expected length of 28, so the
    // file is neither collected nor reported as skipped.
    EXPECT_TRUE(collect(QStringLiteral("ZAPRA_GLBDB"), QStringLiteral("10_00_00_001")).isEmpty());
    EXPECT_TRUE(m_output.isEmpty());
}

TEST_F(CollectUpdateScriptsTest, NoFolderOrNoMatchGivesAnEmptyList)
{
    EXPECT_TRUE(collect(QStringLiteral("ZAPRA_GLBDB"), QStringLiteral("10_00_00_0000")).isEmpty());
    // The first call saw an existing but empty folder; this one points to a path that does not
    // exist.
    m_env.updatesFolder = m_dir.filePath(QStringLiteral("missing"));
    EXPECT_TRUE(collect(QStringLiteral("ZAPRA_GLBDB"), QStringLiteral("10_00_00_0000")).isEmpty());
}

class LoadScriptTextTest : public CollectUpdateScriptsTest
{
protected:
    // Each call overwrites the same s.sql, so a test can load several contents in turn.
    QString load(const QByteArray &content)
    {
        file(QStringLiteral("s.sql"), content);
        return LoadScriptText(m_dir.filePath(QStringLiteral("s.sql")));
    }
};

TEST_F(LoadScriptTextTest, LinesComeBackJoinedByCrLfEachLineEnded)
{
    EXPECT_EQ(load("a;\nb;"), QStringLiteral("a;\r\nb;\r\n"));
    EXPECT_EQ(load("a;\r\nb;\r\n"), QStringLiteral("a;\r\nb;\r\n"));
    // A lone CR ends a line as well, so the final two give the end of "b;" and one empty line.
    EXPECT_EQ(load("a;\rb;\r\r"), QStringLiteral("a;\r\nb;\r\n\r\n"));
    EXPECT_EQ(load(""), QString());
}

TEST_F(LoadScriptTextTest, AByteOrderMarkDecidesTheEncodingOtherwiseUtf8)
{
    EXPECT_EQ(load("\xEF\xBB\xBF" "x = '\xC3\xA4';\n"), QStringLiteral("x = '\u00E4';\r\n"));
    EXPECT_EQ(load("x = '\xC3\xA4';\n"), QStringLiteral("x = '\u00E4';\r\n"));
    // The length is passed explicitly because the text holds zero bytes, at which a plain C string
    // would end: 2 bytes for the mark plus 7 characters of 2 bytes make 16.
    const QByteArray utf16("\xFF\xFE" "x\0=\0'\0\xE4\0'\0;\0\n\0", 16);
    EXPECT_EQ(load(utf16), QStringLiteral("x='\u00E4';\r\n"));
}

TEST_F(LoadScriptTextTest, AMissingFileIsAFileError)
{
    try {
        LoadScriptText(m_dir.filePath(QStringLiteral("none.sql")));
        FAIL() << "no exception";
    } catch (const Exception &e) {
        EXPECT_EQ(e.className(), QStringLiteral("FileError"));
        EXPECT_TRUE(e.message().contains(QStringLiteral("none.sql"))) << qPrintable(e.message());
    }
}

// Text that is not UTF-8 is refused with the place of its first bad byte,
// instead of being stored with replacement characters.
TEST_F(LoadScriptTextTest, TextThatIsNotUtf8IsAScriptErrorNamingLineAndByte)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        const char *where; // empty: the text is accepted
    };
    const Case cases[] = {
        {"two-, three- and four-byte forms", "-- \xC3\xA4 \xE2\x82\xAC \xF0\x9F\x98\x80\n", ""},
        {"after a byte-order mark", "\xEF\xBB\xBF-- \xC3\xA4\n", ""},
        {"Windows-1252 letter", "a;\nb = 'M\xFCller';\n", "line 2, byte 7:"},
        {"stray continuation byte", "\x80", "line 1, byte 1:"},
        {"cut off at the end", "ab\xE2\x82", "line 1, byte 3:"},
        {"cut off by an ASCII byte", "\xC3" "a", "line 1, byte 1:"},
        {"overlong form of '/'", "\xC0\xAF", "line 1, byte 1:"},
        {"overlong three-byte form", "\xE0\x80\xAF", "line 1, byte 1:"},
        {"surrogate", "\n\n x\xED\xA0\x80", "line 3, byte 3:"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "line 1, byte 1:"},
        {"byte F5", "\xF5\x80\x80\x80", "line 1, byte 1:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        if (!*c.where) {
            EXPECT_NO_THROW(load(c.bytes));
            continue;
        }
        try {
            load(c.bytes);
            // Does not return from the test, so the remaining cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const Exception &e) {
            EXPECT_EQ(e.className(), QStringLiteral("ScriptError"));
            EXPECT_TRUE(e.message().contains(QStringLiteral("s.sql\": ") + QLatin1String(c.where))) << qPrintable(e.message());
        }
    }
}

TEST(CheckUpdateScript, TransactionStatementsAreRefusedAPlainCommitAndSavepointsAreNot)
{
    const UpdateScript script{QStringLiteral("/u/ZAPRA_PRJDB_10_00_00_0001.sql"), {}, {}, {}};
    // The word ROLLBACK inside a string or a comment does not count, and neither does a rollback
    // to a savepoint. The last row changes the terminator first, so the check has to follow SET
    // TERM to find the statement ending in ^.
    const struct
    {
        const char *text;
        bool refused;
    } cases[] = {
        {"COMMIT;", false},
        {"COMMIT WORK;", false},
        {"SAVEPOINT A;\nROLLBACK TO SAVEPOINT A;\nRELEASE SAVEPOINT A;", false},
        {"INSERT INTO T VALUES ('ROLLBACK');", false},
        {"-- ROLLBACK;\nSELECT 1 FROM RDB$DATABASE;", false},
        {"COMMIT RETAIN;", true},
        {"COMMIT WORK RETAIN;", true},
        {"Commit Retain Snapshot;", true},
        {"ROLLBACK;", true},
        {"ROLLBACK WORK;", true},
        {"ROLLBACK RETAIN;", true},
        {"rollback work retain;", true},
        {"SET TRANSACTION SNAPSHOT;", true},
        {"SET TERM ^ ;\nCOMMIT RETAIN^", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // Set only in the handler and compared after it, so both a missed refusal and a needless
        // one fail the case.
        bool refused = false;
        try {
            zapra::data::CheckUpdateScript(script, QString::fromLatin1(c.text));
        } catch (const Exception &e) {
            refused = true;
            EXPECT_EQ(e.className(), QStringLiteral("ScriptError"));
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("\"/u/ZAPRA_PRJDB_10_00_00_0001.sql\": line ")))
                << qPrintable(e.message());
        }
        EXPECT_EQ(refused, c.refused);
    }
}
