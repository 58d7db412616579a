// The real Trellon executable against fresh embedded databases; every row it
// writes is checked with isql-fb.
#include "platform/db/ConnectionDefs.h"
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include "data/uFirstRunSetup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using zapra::data::DatabaseKind;
using zapra::test::ProcessResult;

namespace {

// The tests compare whole stdout with these pieces, so every blank line and trailing space in them
// counts. The title already ends with the two empty lines that stand before the first section.
const QString Title = QStringLiteral("\n\nZAPRA database updates\n======================\n\n\n");
const QString GlobalHeader = QStringLiteral("Global DB :\n-----------\n    - Performing database updates, please wait ...\n");
const QString ProjectHeader = QStringLiteral("Project DB :\n------------\n    - Performing database updates, please wait ...\n");
// The blank before the line break belongs to the expected output, as it does in the "current
// version" line the tests write out themselves.
const QString InitialRecord =
    QStringLiteral("    - No version information found, set current version to 10_00_00_0000 \n");
// This ends with one line break, and a section needs two more to close. The tests therefore append
// "\n\n" after it, while the literal "Updates finished" text carries all three itself.
const QString NoScripts = QStringLiteral("    - No sql scripts to process - Finished !!!\n");
const QString Rollback = QStringLiteral("    - Error during update - Rollback all changes !!!\n");

// Both lines appear together only for a script that went through. A test of a failing script
// spells out the first line alone, because "InfoTab updated" must not follow there. Callers pass
// the name in upper case, extension included, as the program prints it here.
QString processed(const QString &name)
{
    return QStringLiteral("    - \"%1\" will be processed now ...\n    - InfoTab updated\n").arg(name);
}

// Unlike processed(), this takes the name with the extension as it is on disk: the same script is
// reported as "….sql" when skipped and as "….SQL" when run.
QString skipped(const QString &name)
{
    return QStringLiteral("    - \"%1\" skipped - File Version lowerequal DB version\n").arg(name);
}

/// A statement that fails wherever it runs.
const QByteArray NotSql = "THIS IS NOT SQL;\n";

} // namespace

/// A copy of the program in a folder of its own with its DBupdates folder,
/// and a data folder whose connection definitions point at fresh databases.
class Trellon : public zapra::test::FreshDatabases
{
protected:
    // Builds the layout each test starts from: a private copy of the executable with an empty
    // DBupdates beside it, and a separate data folder with the definitions file. Tests then add
    // scripts or rewrite the definitions before they call run().
    void SetUp() override
    {
        FreshDatabases::SetUp();
        ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/DBupdates")));
        ASSERT_TRUE(QDir().mkpath(dataDir()));
        // QFile::copy does not overwrite, so a file already standing under this name fails the
        // setup instead of being tested by mistake.
        ASSERT_TRUE(QFile::copy(zapra::test::binDir() + QStringLiteral("/Trellon"), program()));
        // Databases as an older program made them: no INFOTAB rows yet.
        writeDefinitions(baseDatabaseFile(DatabaseKind::Global), baseDatabaseFile(DatabaseKind::Project));
    }

    QString programDir() const { return folder() + QStringLiteral("/prog"); }
    QString program() const { return programDir() + QStringLiteral("/Trellon"); }
    QString dataDir() const { return folder() + QStringLiteral("/data"); }
    // SetUp hands the program baseDatabaseFile() while the checks read databaseFile(). The tests
    // hold only as long as both calls name the same file for a kind.
    QString global() { return databaseFile(DatabaseKind::Global); }
    QString project() { return databaseFile(DatabaseKind::Project); }

    // Writes the whole definitions file anew, so a test can call it again to point one database
    // elsewhere and must pass the other one along. It returns void because the ASSERT macros
    // cannot be used in a function that returns a value.
    void writeDefinitions(const QString &globalFile, const QString &projectFile)
    {
        zapra::db::ConnectionDefs defs;
        for (const auto &[name, file] : {std::pair{QStringLiteral("ZAPRA_GLBDB_10_0_0"), globalFile},
                                         std::pair{QStringLiteral("ZAPRA_PRJDB_10_0_0"), projectFile}}) {
            zapra::db::ConnectionDef def;
            def.name = name;
            def.database = file;
            // Without a test server the definition has a user name and no password; with one, both
            // are replaced by the server's login below.
            def.userName = QStringLiteral("SYSDBA");
            // Through the test server: its login, from the definitions.
            if (const zapra::test::TestServer *server = zapra::test::testServer()) {
                def.userName = server->login;
                def.password = server->password;
            }
            defs.set(def);
        }
        QString error;
        ASSERT_TRUE(defs.save(dataDir() + QStringLiteral("/connectiondefs.ini"), &error)) << error.toStdString();
    }

    // Writes the bytes exactly as given, with no line-end or encoding conversion, which the CR LF
    // and invalid UTF-8 scripts depend on. An existing script of that name is truncated and
    // replaced, so a test can mend a script between two runs. The file is closed on return, before
    // the program can read it.
    void script(const QString &name, const QByteArray &text)
    {
        QFile f(programDir() + QStringLiteral("/DBupdates/") + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        f.write(text);
    }

    // The default argument is the one command line the program accepts. The data folder travels in
    // the environment, and that is how the copied program gets to this test's connectiondefs.ini.
    ProcessResult run(const QStringList &args = {QStringLiteral("/Plonk7")})
    {
        return zapra::test::runProcess(program(), args, {QStringLiteral("ZAPRA_DATA_DIR=") + dataDir()});
    }

    /// The rows of a query as isql-fb prints them: one line per row, the
    /// columns separated by blanks, empty lines dropped.
    static QStringList rows(const QString &file, const QString &sql)
    {
        // With headings off, isql prints no column names, so the remaining non-empty lines are
        // data. Several statements in one call give one list, in the order of the statements.
        const ProcessResult r = zapra::test::isql(file, QStringLiteral("SET HEADING OFF;\n") + sql);
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        QStringList lines;
        for (const QString &line : r.out.split(QLatin1Char('\n'))) {
            // Collapses the column padding, so "  1   10_00_00_0000  " becomes "1 10_00_00_0000".
            // Runs of blanks inside a value shrink as well, so expected values should hold single
            // blanks only.
            const QString simplified = line.simplified();
            if (!simplified.isEmpty())
                lines << simplified;
        }
        return lines;
    }

    // Ordered by ID and not by version, so a comparison with the result also checks the order in
    // which the rows were recorded. A database without records gives an empty list.
    static QStringList versions(const QString &file)
    {
        return rows(file, QStringLiteral("SELECT VERSION FROM INFOTAB ORDER BY ID;"));
    }

    // Gives 1 or 0. Firebird stores unquoted names in upper case and this comparison is exact, so
    // the table must be passed in upper case. If the query printed nothing, value(0) yields an
    // empty string and the result is 0.
    static int tableCount(const QString &file, const QString &table)
    {
        return rows(file, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = '%1';").arg(table))
            .value(0).toInt();
    }
};

TEST_F(Trellon, CommandLineOtherThanTheOneSwitchIsRefusedSilently)
{
    // Exit code 3 stands for a wrong number of arguments, 2 for a single argument that is not
    // exactly the switch. The count is judged first: the right switch given twice still ends with
    // 3. Case, the leading slash and a trailing blank all matter.
    struct Case
    {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{}, 3},
        {{QStringLiteral("/Plonk7"), QStringLiteral("/Plonk7")}, 3},
        {{QStringLiteral("/Plonk7"), QStringLiteral("x")}, 3},
        {{QStringLiteral("/plonk7")}, 2},
        {{QStringLiteral("/PLONK7")}, 2},
        {{QStringLiteral("Plonk7")}, 2},
        {{QStringLiteral("/Plonk7 ")}, 2},
        {{QString()}, 2},
    };
    for (const Case &c : cases) {
        const ProcessResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(QLatin1Char(' ')).toStdString();
        // Silence covers both streams; the exit code is the only sign of the refusal.
        EXPECT_EQ(r.out, QString()) << c.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(r.err, QString()) << c.args.join(QLatin1Char(' ')).toStdString();
    }
    // Nothing was touched.
    EXPECT_TRUE(versions(global()).isEmpty());
    EXPECT_TRUE(versions(project()).isEmpty());
}

TEST_F(Trellon, DatabasesWithoutRecordsGetTheInitialRecordAndStayCurrentAfterwards)
{
    const ProcessResult first = run();
    ASSERT_EQ(first.exitCode, 0) << first.out.toStdString() << first.err.toStdString();
    // The full text is compared, so this also fixes the order of the sections and that both
    // databases get the initial record when DBupdates is empty.
    EXPECT_EQ(first.out, Title + GlobalHeader + InitialRecord + NoScripts + QStringLiteral("\n\n") + ProjectHeader +
                             InitialRecord + NoScripts + QStringLiteral("\n\n"));
    EXPECT_EQ(first.err, QString());

    for (const QString &file : {global(), project()}) {
        // Exactly one row: the initial record is written even though there is no script to run.
        EXPECT_EQ(versions(file), QStringList({"10_00_00_0000"}));
        // The insert trigger replaced the dates given with the current time.
        EXPECT_EQ(rows(file, QStringLiteral("SELECT COUNT(*) FROM INFOTAB WHERE DATE_INSERTED = DATE_CHANGED "
                                            "AND DATE_INSERTED > TIMESTAMP '2000-01-01 00:00:00' "
                                            "AND CAST(EXECUTED_SQL AS VARCHAR(100)) = "
                                            "'Initial data record - no sql executed';")),
                  QStringList({"1"}));
    }

    // A current database keeps its state: no new row.
    const ProcessResult second = run();
    ASSERT_EQ(second.exitCode, 0) << second.out.toStdString();
    // The second run finds the row the first one left, so this line takes the place of the
    // initial-record line in both sections.
    const QString current = QStringLiteral("    - current version: 10_00_00_0000 \n");
    EXPECT_EQ(second.out, Title + GlobalHeader + current + NoScripts + QStringLiteral("\n\n") + ProjectHeader + current +
                              NoScripts + QStringLiteral("\n\n"));
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000"}));
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000"}));
}

TEST_F(Trellon, ScriptsRunInVersionOrderGlobalFirstEachWithItsRow)
{
    // Written out of order; each appends its digit, so the value tells the order.
    script(QStringLiteral("ZAPRA_GLBDB_10_00_01_0000.sql"),
           "UPDATE APPSETTINGS SET \"VALUE\" = \"VALUE\" || '3' WHERE NAME = 'order';\n");
    // Covers three things a statement splitter can trip over: a leading comment, CR LF line ends,
    // and a semicolon inside a quoted string that also holds a doubled quote. Splitting at that
    // semicolon would break the second INSERT.
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.sql"),
           "/* first */\r\nINSERT INTO APPSETTINGS (NAME, \"VALUE\") VALUES ('order', '1');\r\n"
           "INSERT INTO APPSETTINGS (NAME, \"VALUE\") VALUES ('quote', 'it''s; fine');\r\n");
    // Ends with a COMMIT of its own. The script must still get its INFOTAB row afterwards, and the
    // recorded text must include the COMMIT.
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql"),
           "UPDATE APPSETTINGS SET \"VALUE\" = \"VALUE\" || '2' WHERE NAME = 'order';\nCOMMIT;\n");
    // The project database: a table, and a procedure through SET TERM.
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"),
           "CREATE TABLE UPD_PROJECT_NOTE (ID INTEGER NOT NULL, NOTE VARCHAR(40));\n"
           "SET TERM ^ ;\n"
           "CREATE PROCEDURE UPD_ANSWER RETURNS (A INTEGER) AS\nBEGIN\n  A = 42;\n  SUSPEND;\nEND^\n"
           "SET TERM ; ^\n");

    const ProcessResult r = run();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Scripts are announced in version order, whatever order the files were written in, and the
    // whole global section comes before the project header.
    EXPECT_EQ(r.out, Title + GlobalHeader + InitialRecord + processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.SQL")) +
                         processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.SQL")) +
                         processed(QStringLiteral("ZAPRA_GLBDB_10_00_01_0000.SQL")) +
                         QStringLiteral("    - Updates finished !!!\n\n\n") + ProjectHeader + InitialRecord +
                         processed(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.SQL")) +
                         QStringLiteral("    - Updates finished !!!\n\n\n"));

    // Version 10_00_00_0001 inserts '1', 10_00_00_0002 makes it '12' and 10_00_01_0000 makes it
    // '123'. Had the last one run first, its UPDATE would have found no row and the value would
    // end as '12'.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT \"VALUE\" FROM APPSETTINGS WHERE NAME = 'order';")),
              QStringList({"123"}));
    // The stored value has a single quote and an unbroken semicolon, so the statement reached the
    // server in one piece.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT \"VALUE\" FROM APPSETTINGS WHERE NAME = 'quote';")),
              QStringList({"it's; fine"}));
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000", "10_00_00_0001", "10_00_00_0002", "10_00_01_0000"}));
    // Each row holds the script's full text, lines ended by CR LF.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT COUNT(*) FROM INFOTAB WHERE VERSION = '10_00_00_0002' AND "
                                            "CAST(EXECUTED_SQL AS VARCHAR(200)) = 'UPDATE APPSETTINGS SET \"VALUE\" = "
                                            "\"VALUE\" || ''2'' WHERE NAME = ''order'';' || ASCII_CHAR(13) || "
                                            "ASCII_CHAR(10) || 'COMMIT;' || ASCII_CHAR(13) || ASCII_CHAR(10);")),
              QStringList({"1"}));
    // Four quotes in this literal stand for two in the searched text. INFOTAB must hold the script
    // as written, with its doubled quote, and not the value the script stored.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT COUNT(*) FROM INFOTAB WHERE VERSION = '10_00_00_0001' AND "
                                            "POSITION('it''''s; fine' IN EXECUTED_SQL) > 0;")),
              QStringList({"1"}));
    // Four rows: the initial record and one for each of the three global scripts.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT COUNT(*) FROM INFOTAB WHERE DATE_INSERTED = DATE_CHANGED;")),
              QStringList({"4"}));

    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000", "10_00_00_0001"}));
    // The name prefix decides the target: a PRJDB script must create its table in the project
    // database and leave the global one alone.
    EXPECT_EQ(tableCount(project(), QStringLiteral("UPD_PROJECT_NOTE")), 1);
    EXPECT_EQ(tableCount(global(), QStringLiteral("UPD_PROJECT_NOTE")), 0);
    // The procedure body contains semicolons, so it can exist and answer only if SET TERM was
    // followed and the body was sent as one statement.
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT A FROM UPD_ANSWER;")), QStringList({"42"}));

    // The global database was updated before the project database.
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT COUNT(*) FROM INFOTAB WHERE VERSION = '10_00_00_0001';")),
              QStringList({"1"}));
}

TEST_F(Trellon, NamesOfTheWrongLengthOrWithAMalformedVersionAreIgnoredSilently)
{
    // A valid name has 29 characters: the 12 of "ZAPRA_GLBDB_", 13 for the version and 4 for
    // ".sql". The list breaks this by one character either way, and also at the right length: a
    // letter among the digits, another separator, a version starting with 01 or 00, another
    // extension, another prefix.
    const char *ignored[] = {
        "ZAPRA_GLBDB_10_00_00_001.sql",   "ZAPRA_GLBDB_10_00_00_00001.sql", "ZAPRA_GLBDB_10_0A_00_0001.sql",
        "ZAPRA_GLBDB_01_00_00_0001.sql",  "ZAPRA_GLBDB_00_00_00_0001.sql",  "ZAPRA_GLBDB_10-00_00_0001.sql",
        "ZAPRA_GLBDB_10_00.00_0001.sql",  "ZAPRA_GLBDB_10_00_00-0001.sql",  "ZAPRA_GLBDB_10_00_00_000X.sql",
        "ZAPRA_GLBDB_10_00_00_0001.txt",  "ZAPRA_SYSDB_10_00_00_0001.sql",  "ZAPRA_PRJDB_1X_00_00_0001.sql",
        "ZAPRA_PRJDB__10_00_00_0001.sql", "ZAPRA_PRJDB_10_00_00_0001.sq",
    };
    // Each file holds text that fails as SQL, so if one were run after all, the program would end
    // with 1 and print a rollback.
    for (const char *name : ignored)
        script(QString::fromLatin1(name), NotSql);
    // A folder named like a script is not a script either.
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/DBupdates/ZAPRA_GLBDB_10_00_00_0003.sql")));

    const ProcessResult r = run();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Ignored means no line at all. These names do not appear even as skipped, unlike valid names
    // with a version that is too low.
    EXPECT_EQ(r.out, Title + GlobalHeader + InitialRecord + NoScripts + QStringLiteral("\n\n") + ProjectHeader +
                         InitialRecord + NoScripts + QStringLiteral("\n\n"));
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000"}));
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000"}));
}

TEST_F(Trellon, LowerAndEqualVersionsAreReportedAsSkippedAndDoNotRun)
{
    // Puts the database at 10_00_01_0000 by hand. Since INFOTAB then has a row, the program must
    // take that version as current and not add the initial record.
    const auto mark = zapra::test::isql(global(), QStringLiteral("INSERT INTO INFOTAB (VERSION, EXECUTED_SQL) "
                                                                 "VALUES ('10_00_01_0000', 'earlier update');\nCOMMIT;"));
    ASSERT_EQ(mark.exitCode, 0) << mark.err.toStdString();
    // One script is below the current version and the next equal to it. Both would fail if they
    // ran, so a clean exit shows that equal counts as already applied.
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0005.sql"), NotSql);
    script(QStringLiteral("ZAPRA_GLBDB_10_00_01_0000.sql"), NotSql);
    script(QStringLiteral("ZAPRA_GLBDB_10_00_01_0001.sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('newer');\n");
    // The mask is matched without regard to case; the name prints in upper case.
    script(QStringLiteral("zapra_glbdb_10_00_02_0000.Sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('lower case');\n");
    // The project database has no record yet. The run first gives it 10_00_00_0000 and then
    // compares, so a script with that very version is skipped in the same run.
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0000.sql"), NotSql);

    const ProcessResult r = run();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The global section mixes skipped and processed scripts and ends with "Updates finished". The
    // project section has skipped ones only and so ends with the "no scripts" line.
    EXPECT_EQ(r.out, Title + GlobalHeader + QStringLiteral("    - current version: 10_00_01_0000 \n") +
                         skipped(QStringLiteral("ZAPRA_GLBDB_10_00_00_0005.sql")) +
                         skipped(QStringLiteral("ZAPRA_GLBDB_10_00_01_0000.sql")) +
                         processed(QStringLiteral("ZAPRA_GLBDB_10_00_01_0001.SQL")) +
                         processed(QStringLiteral("ZAPRA_GLBDB_10_00_02_0000.SQL")) +
                         QStringLiteral("    - Updates finished !!!\n\n\n") + ProjectHeader + InitialRecord +
                         skipped(QStringLiteral("ZAPRA_PRJDB_10_00_00_0000.sql")) + NoScripts + QStringLiteral("\n\n"));
    // The row inserted by hand is the first one, with no 10_00_00_0000 before it.
    EXPECT_EQ(versions(global()), QStringList({"10_00_01_0000", "10_00_01_0001", "10_00_02_0000"}));
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT NAME FROM APPSETTINGS ORDER BY NAME;")),
              QStringList({"lower case", "newer"}));
}

TEST_F(Trellon, AFailingStatementRollsBackItsScriptAndKeepsTheScriptsBeforeIt)
{
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.sql"), "CREATE TABLE UPD_ONE (X INTEGER);\n");
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('two');\n");
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0003.sql"),
           "INSERT INTO APPSETTINGS (NAME) VALUES ('three');\n"
           "\n"
           "INSERT INTO\n  NO_SUCH_TABLE VALUES (1);\n"
           "INSERT INTO APPSETTINGS (NAME) VALUES ('after');\n");
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0004.sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('four');\n");
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"), "CREATE TABLE UPD_PROJECT (X INTEGER);\n");

    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    // The failed statement is printed with eight blanks before each of its lines. Its second line
    // has two of its own in the script, which makes ten here.
    const QString expectedStart =
        Title + GlobalHeader + InitialRecord + processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.SQL")) +
        processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.SQL")) +
        QStringLiteral("    - \"ZAPRA_GLBDB_10_00_00_0003.SQL\" will be processed now ...\n"
                       "    - Statement at line 3 of \"ZAPRA_GLBDB_10_00_00_0003.SQL\" failed:\n"
                       "        INSERT INTO\n"
                       "          NO_SUCH_TABLE VALUES (1)\n") +
        Rollback + QStringLiteral("    - The scripts before it stay applied: version 10_00_00_0002\n") +
        QStringLiteral("DbError: Line 3: ");
    EXPECT_TRUE(r.out.startsWith(expectedStart)) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("NO_SUCH_TABLE - At line 2"))) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith(QStringLiteral("\n\n\n"))) << r.out.toStdString();
    // Three more line breaks than the expected start, and the output ends with three: the error
    // message itself must therefore fit on one line.
    EXPECT_EQ(r.out.count(QLatin1Char('\n')), expectedStart.count(QLatin1Char('\n')) + 3) << r.out.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("Project DB"))) << r.out.toStdString();

    // The scripts before the failing one stay applied and recorded; the
    // failing one and those after it are neither.
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000", "10_00_00_0001", "10_00_00_0002"}));
    EXPECT_EQ(tableCount(global(), QStringLiteral("UPD_ONE")), 1);
    // 'three' was inserted by the failing script before its bad statement and is gone again, while
    // 'two' from the script before it remains.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT NAME FROM APPSETTINGS;")), QStringList({"two"}));
    // The project database was not attempted.
    EXPECT_TRUE(versions(project()).isEmpty());
    EXPECT_EQ(tableCount(project(), QStringLiteral("UPD_PROJECT")), 0);

    // With the script mended, the next run continues where the last stopped.
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0003.sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('three');\n");
    // No cleaning up happens between the runs. The mended script has its old version, which was
    // never recorded, so it still counts as newer than the current 10_00_00_0002.
    const ProcessResult again = run();
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString();
    EXPECT_TRUE(again.out.contains(QStringLiteral("    - current version: 10_00_00_0002 \n") +
                                   skipped(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.sql")) +
                                   skipped(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql")) +
                                   processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0003.SQL")) +
                                   processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0004.SQL"))))
        << again.out.toStdString();
    EXPECT_EQ(versions(global()),
              QStringList({"10_00_00_0000", "10_00_00_0001", "10_00_00_0002", "10_00_00_0003", "10_00_00_0004"}));
    // 'three' appears once: the first attempt left nothing behind that the second could double.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT NAME FROM APPSETTINGS ORDER BY NAME;")),
              QStringList({"four", "three", "two"}));
    // The global update went through this time, so the same run goes on to the project database.
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000", "10_00_00_0001"}));
}

TEST_F(Trellon, AProjectFailureKeepsTheGlobalUpdateAndTheProjectScriptsBeforeIt)
{
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('global');\n");
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"), "INSERT INTO PRJINF10 (ID, PRJ_NAME) VALUES (0, 'upd');\n");
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.sql"), NotSql);

    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(processed(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.SQL")) +
                               QStringLiteral("    - Updates finished !!!\n\n\n") + ProjectHeader + InitialRecord +
                               processed(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.SQL")) +
                               QStringLiteral("    - \"ZAPRA_PRJDB_10_00_00_0002.SQL\" will be processed now ...\n"
                                              "    - Statement at line 1 of \"ZAPRA_PRJDB_10_00_00_0002.SQL\" failed:\n"
                                              "        THIS IS NOT SQL\n") +
                               Rollback +
                               QStringLiteral("    - The scripts before it stay applied: version 10_00_00_0001\n"
                                              "DbError: Line 1: ")))
        << r.out.toStdString();
    // A failure in the project database does not undo the global one: each database keeps what was
    // applied to it.
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000", "10_00_00_0001"}));
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT NAME FROM APPSETTINGS;")), QStringList({"global"}));
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000", "10_00_00_0001"}));
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT COUNT(*) FROM PRJINF10 WHERE PRJ_NAME = 'upd';")), QStringList({"1"}));
}

TEST_F(Trellon, AFailedInfotabInsertRollsBackItsScript)
{
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0001.sql"), "INSERT INTO APPSETTINGS (NAME) VALUES ('one');\n");
    // The script records its own version, so the program's row collides.
    script(QStringLiteral("ZAPRA_GLBDB_10_00_00_0002.sql"),
           "INSERT INTO INFOTAB (VERSION, EXECUTED_SQL) VALUES ('10_00_00_0002', 'by hand');\n");

    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    // No "Statement at line" block and no line number here, since each statement of the script
    // succeeded. It is the program's own INFOTAB row that fails, and the rollback line follows
    // directly.
    EXPECT_TRUE(r.out.contains(QStringLiteral("    - \"ZAPRA_GLBDB_10_00_00_0002.SQL\" will be processed now ...\n") +
                               Rollback +
                               QStringLiteral("    - The scripts before it stay applied: version 10_00_00_0001\n"
                                              "DbError: ")))
        << r.out.toStdString();
    // The collision must come from the unique index on VERSION; another database error would not
    // name it.
    EXPECT_TRUE(r.out.contains(QStringLiteral("UIDX_INFOTAB_VERSION"))) << r.out.toStdString();
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000", "10_00_00_0001"}));
    // The row the script inserted itself is rolled back too, which shows that the script and the
    // program's record of it share one transaction.
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT COUNT(*) FROM INFOTAB WHERE EXECUTED_SQL STARTING WITH 'by hand';")),
              QStringList({"0"}));
    EXPECT_EQ(rows(global(), QStringLiteral("SELECT COUNT(*) FROM APPSETTINGS;")), QStringList({"1"}));
}

TEST_F(Trellon, ASymbolicLinkUnderAScriptNameIsIgnored)
{
    // A link could make the run read and record anything (here the
    // process's own memory image, which reads as an I/O error).
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"), "INSERT INTO PRJINF10 (ID, PRJ_NAME) VALUES (0, 'one');\n");
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.sql"), "INSERT INTO PRJINF10 (ID, PRJ_NAME) VALUES (0, 'two');\n");
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self/mem"),
                            programDir() + QStringLiteral("/DBupdates/ZAPRA_PRJDB_10_00_00_0003.sql")));
    // This link leads to a readable, valid script. Following it would record version
    // 10_00_00_0004, so the test does not depend on the other link's target failing to read.
    ASSERT_TRUE(QFile::link(programDir() + QStringLiteral("/DBupdates/ZAPRA_PRJDB_10_00_00_0001.sql"),
                            programDir() + QStringLiteral("/DBupdates/ZAPRA_PRJDB_10_00_00_0004.sql")));

    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
    // Versions 0003 and 0004 leave no trace in the output, neither processed nor skipped, and the
    // run still counts as successful.
    EXPECT_TRUE(r.out.endsWith(ProjectHeader + InitialRecord + processed(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.SQL")) +
                               processed(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.SQL")) +
                               QStringLiteral("    - Updates finished !!!\n\n\n")))
        << r.out.toStdString();
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000", "10_00_00_0001", "10_00_00_0002"}));
}

TEST_F(Trellon, AnUnreachableGlobalDatabaseEndsTheRunBeforeTheProjectDatabase)
{
    // The folder "missing" is never created, so the global file cannot be opened, while the
    // project definition stays valid.
    writeDefinitions(folder() + QStringLiteral("/missing/ZAPRA_GLBDB.FDB"), project());
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"), "CREATE TABLE UPD_PROJECT (X INTEGER);\n");
    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    // Nothing about the project database is printed. It could be reached, but a failed global step
    // ends the run before it is tried.
    EXPECT_EQ(r.out, Title + GlobalHeader + QStringLiteral("Exception: Can't connect to database Global DB\n\n\n"));
    EXPECT_TRUE(versions(project()).isEmpty());
    EXPECT_EQ(tableCount(project(), QStringLiteral("UPD_PROJECT")), 0);
}

TEST_F(Trellon, AnUnreachableProjectDatabaseAfterAnUpdatedGlobalOne)
{
    writeDefinitions(global(), folder() + QStringLiteral("/missing/ZAPRA_PRJDB.FDB"));
    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    // The failure to connect shows only when the project section starts: the global section is
    // already complete and its initial record is kept, as the last check confirms.
    EXPECT_EQ(r.out, Title + GlobalHeader + InitialRecord + NoScripts + QStringLiteral("\n\n") + ProjectHeader +
                         QStringLiteral("Exception: Can't connect to database Project DB\n\n\n"));
    EXPECT_EQ(versions(global()), QStringList({"10_00_00_0000"}));
}

TEST_F(Trellon, WithoutConnectionDefinitionsNoDatabaseCanBeReached)
{
    // SetUp has just written this file. Without it the output and exit code are the same as for a
    // global database that cannot be reached.
    ASSERT_TRUE(QFile::remove(dataDir() + QStringLiteral("/connectiondefs.ini")));
    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Title + GlobalHeader + QStringLiteral("Exception: Can't connect to database Global DB\n\n\n"));
}

TEST_F(Trellon, ADatabaseWithoutInfotabAborts)
{
    // A valid Firebird database with a table but no INFOTAB. This differs from an empty INFOTAB,
    // which gets the initial record; here the run must stop instead of creating the table.
    const QString bare = folder() + QStringLiteral("/BARE.FDB");
    // No database is named for isql to open, because CREATE DATABASE makes the file and attaches
    // to it. The COMMIT is needed for the table to be there afterwards.
    const auto made = zapra::test::isql(QString(), QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET UTF8;\n"
                                                                  "CREATE TABLE OTHER (X INTEGER);\nCOMMIT;").arg(bare));
    ASSERT_EQ(made.exitCode, 0) << made.err.toStdString();
    writeDefinitions(global(), bare);
    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out, Title + GlobalHeader + InitialRecord + NoScripts + QStringLiteral("\n\n") + ProjectHeader +
                         QStringLiteral("Exception:    - Version information in Project DB not found -- ABORT!!!\n\n\n"));
}

TEST(TrellonAsBuilt, FindsItsFirebirdRootAndShippedScriptsBesideItself)
{
    // The program as the build lays it out: its own Firebird root and the
    // shipped DBupdates folder beside it. The shipped scripts must apply to
    // freshly created databases.
    const QString bin = zapra::test::binDir();
    ASSERT_TRUE(QFileInfo(bin + QStringLiteral("/DBupdates")).isDir());
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/zapra-test-XXXXXX"));
    const QString data = dir.filePath(QStringLiteral("data"));
    // FIREBIRD is emptied so that a root set in the tester's environment does not stand in for the
    // one beside the program.
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data, QStringLiteral("FIREBIRD=")};
    // ZapraV10's first start writes the definitions and creates the databases.
    const ProcessResult setup = zapra::test::runUntilShown(bin + QStringLiteral("/ZapraV10"), {}, env);
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();

    const ProcessResult r = zapra::test::runProcess(bin + QStringLiteral("/Trellon"), {QStringLiteral("/Plonk7")}, env);
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // The first start already brought both databases to the newest version.
    EXPECT_TRUE(r.out.startsWith(Title + GlobalHeader + QStringLiteral("    - current version: "))) << r.out.toStdString();
    // Nothing may be left to process, so the first start must have applied and recorded the same
    // scripts that Trellon finds in DBupdates.
    EXPECT_FALSE(r.out.contains(QStringLiteral("will be processed"))) << r.out.toStdString();

    for (const char *prefix : {"ZAPRA_GLBDB", "ZAPRA_PRJDB"}) {
        // Starts at the initial record's version, which is the expected one if no script is
        // shipped for a prefix.
        QString newest = QStringLiteral("10_00_00_0000");
        const QStringList shipped =
            QDir(bin + QStringLiteral("/DBupdates")).entryList({QLatin1String(prefix) + QStringLiteral("_*.sql")}, QDir::Files);
        // Skips the 11 characters of the prefix and the underscore and takes 13, so
        // "ZAPRA_GLBDB_10_00_01_0000.sql" gives "10_00_01_0000". Versions have fixed width, so the
        // greatest string is also the newest version.
        for (const QString &name : shipped)
            newest = std::max(newest, name.mid(int(std::strlen(prefix)) + 1, 13).toUpper());
        const QString file = data + QLatin1Char('/') + QLatin1String(prefix) + QStringLiteral(".FDB");
        const ProcessResult check =
            zapra::test::isql(file, QStringLiteral("SET HEADING OFF;\nSELECT MAX(VERSION) FROM INFOTAB;"));
        EXPECT_EQ(check.out.trimmed(), newest) << prefix << check.err.toStdString();
    }
    // QTemporaryDir deletes its folder when it goes out of scope; after a failed check the
    // databases are kept for a look.
    if (::testing::Test::HasFailure())
        dir.setAutoRemove(false);
}

// Firebird makes new metadata usable only after commit: each script runs in
// a transaction of its own, and a COMMIT inside a script is honoured.
TEST_F(Trellon, AScriptCanUseAColumnOrTableAnEarlierScriptOrCommitCreated)
{
    // One scenario: the scripts to write, a query on the project database after the run, and the
    // rows it must give.
    struct Case
    {
        const char *name;
        std::vector<std::pair<QString, QByteArray>> scripts;
        const char *check;
        QStringList expected;
    };
    // In the first and third case the change is committed by the end of its script, in the second
    // by the COMMIT inside it. The two UPDATE cases expect one row because the base project
    // database holds a single PRJINF10 row. The last sums the inserted 1 and 2 to 3.
    const std::vector<Case> cases = {
        {"column added, filled by the next script",
         {{"ZAPRA_PRJDB_10_00_00_0001.sql", "ALTER TABLE PRJINF10 ADD UPD_X INTEGER;\n"},
          {"ZAPRA_PRJDB_10_00_00_0002.sql", "UPDATE PRJINF10 SET UPD_X = 42;\n"}},
         "SELECT UPD_X FROM PRJINF10;",
         {"42"}},
        {"column added and filled in one script with a COMMIT between",
         {{"ZAPRA_PRJDB_10_00_00_0001.sql", "ALTER TABLE PRJINF10 ADD UPD_Y VARCHAR(4);\nCOMMIT;\n"
                                            "UPDATE PRJINF10 SET UPD_Y = 'ok';\n"}},
         "SELECT UPD_Y FROM PRJINF10;",
         {"ok"}},
        {"table created, rows inserted by the next script",
         {{"ZAPRA_PRJDB_10_00_00_0001.sql", "CREATE TABLE UPD_T (X INTEGER);\n"},
          {"ZAPRA_PRJDB_10_00_00_0002.sql", "INSERT INTO UPD_T VALUES (1);\nINSERT INTO UPD_T VALUES (2);\n"}},
         "SELECT SUM(X) FROM UPD_T;",
         {"3"}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.name);
        // A fresh project database per case.
        const QString dir = folder() + QStringLiteral("/case-%1").arg(i);
        ASSERT_TRUE(QDir().mkpath(dir));
        const QString projectFile = dir + QStringLiteral("/PRJ.FDB");
        // Copied from the untouched base file. The definitions point at the copy, so project()
        // never gets a record and serves as the template for the next case too.
        ASSERT_TRUE(QFile::copy(project(), projectFile));
        writeDefinitions(global(), projectFile);
        // Scripts of the case before would otherwise run again on the fresh copy. The call removes
        // the folder itself as well, so it has to be made anew.
        QDir(programDir() + QStringLiteral("/DBupdates")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/DBupdates")));
        QStringList expectedVersions = {QStringLiteral("10_00_00_0000")};
        for (const auto &[name, text] : c.scripts) {
            script(name, text);
            // The version starts after the 12 characters of "ZAPRA_PRJDB_" and is 13 long:
            // "10_00_00_0001". The expected list thus grows in the order the scripts are listed,
            // so a case must list them by rising version.
            expectedVersions << name.mid(12, 13);
        }

        const ProcessResult r = run();
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString();
        EXPECT_EQ(versions(projectFile), expectedVersions);
        EXPECT_EQ(rows(projectFile, QString::fromLatin1(c.check)), c.expected);
    }
}

TEST_F(Trellon, AScriptFailingAfterAGoodOneStopsTheRunAndARerunContinuesAfterTheGoodOne)
{
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"), "ALTER TABLE PRJINF10 ADD UPD_X INTEGER;\n");
    // The column does not exist, so this fails after the script before it has been committed.
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.sql"), "UPDATE PRJINF10 SET UPD_NOT_THERE = 1;\n");
    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0003.sql"), "CREATE TABLE UPD_THREE (X INTEGER);\n");

    const ProcessResult r = run();
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000", "10_00_00_0001"}));
    // COUNT of a column leaves out nulls. The 0 therefore says two things: the column exists, or
    // the query would have failed, and nothing has filled it.
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT COUNT(UPD_X) FROM PRJINF10;")), QStringList({"0"}));
    EXPECT_EQ(tableCount(project(), QStringLiteral("UPD_THREE")), 0);

    script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.sql"), "UPDATE PRJINF10 SET UPD_X = 7;\n");
    const ProcessResult again = run();
    ASSERT_EQ(again.exitCode, 0) << again.out.toStdString();
    // The rerun skips the good script, runs the mended one under its old version and then reaches
    // the third, which the first run never got to.
    EXPECT_TRUE(again.out.endsWith(QStringLiteral("    - current version: 10_00_00_0001 \n") +
                                   skipped(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql")) +
                                   processed(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.SQL")) +
                                   processed(QStringLiteral("ZAPRA_PRJDB_10_00_00_0003.SQL")) +
                                   QStringLiteral("    - Updates finished !!!\n\n\n")))
        << again.out.toStdString();
    EXPECT_EQ(versions(project()), QStringList({"10_00_00_0000", "10_00_00_0001", "10_00_00_0002", "10_00_00_0003"}));
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT UPD_X FROM PRJINF10;")), QStringList({"7"}));
    EXPECT_EQ(tableCount(project(), QStringLiteral("UPD_THREE")), 1);
}

// A script the run cannot allow is refused before any statement of it runs,
// and so is every script after it: the database stays exactly as it was.
TEST_F(Trellon, RefusedScriptsLeaveTheDatabaseAndInfotabAsTheyWere)
{
    // The initial record first, so that "as before" includes INFOTAB.
    ASSERT_EQ(run().exitCode, 0);
    // Keeps the insertion time along with ID and version, so a row that was deleted and written
    // again would show as a difference.
    const QStringList infotabBefore =
        rows(project(), QStringLiteral("SELECT ID, VERSION, DATE_INSERTED FROM INFOTAB ORDER BY ID;"));
    ASSERT_EQ(infotabBefore.size(), 1);

    struct Case
    {
        const char *name;
        QByteArray text;
        // Matched as the text right after the file name in the message, so it may be just the
        // beginning of the reason.
        QString where; // what the refusal must say besides the file
    };
    // Stands before the bad part in most cases. If the program ran statements until it met the bad
    // one, and they were kept, this would leave a second PRJINF10 row.
    const QByteArray good = "INSERT INTO PRJINF10 (ID, PRJ_NAME) VALUES (0, 'before');\n";
    // Lines and bytes count from 1. In "UPDATE PRJINF10 SET PRJ_NAME = 'M" the M is byte 33, so
    // the 0xfc after it is byte 34. A cut-off sequence is reported at its first byte, and invalid
    // bytes are refused even inside a comment. Statements are recognised in either case and quoted
    // as written. Plain COMMIT is not in this list because scripts may use it.
    const std::vector<Case> cases = {
        {"Windows-1252 text", good + "UPDATE PRJINF10 SET PRJ_NAME = 'M\xfcller';\n",
         QStringLiteral("line 2, byte 34: the text is not valid UTF-8 (byte 0xfc)")},
        {"cut-off UTF-8 sequence", good + "UPDATE PRJINF10 SET PRJ_NAME = '\xc3", QStringLiteral("line 2, byte 33:")},
        {"UTF-8 surrogate", "-- \xed\xa0\x80\n" + good, QStringLiteral("line 1, byte 4:")},
        {"COMMIT RETAIN", good + "COMMIT RETAIN;\n", QStringLiteral("line 2: \"COMMIT RETAIN\" is not allowed")},
        {"COMMIT WORK RETAIN", good + "commit work retain;\n", QStringLiteral("line 2: \"commit work retain\"")},
        {"ROLLBACK", good + "ROLLBACK;\n", QStringLiteral("line 2: \"ROLLBACK\"")},
        {"ROLLBACK WORK", good + "ROLLBACK WORK;\n", QStringLiteral("line 2: \"ROLLBACK WORK\"")},
        {"ROLLBACK RETAIN", good + "ROLLBACK RETAIN;\n", QStringLiteral("line 2: \"ROLLBACK RETAIN\"")},
        {"ROLLBACK WORK RETAIN", good + "\nROLLBACK WORK RETAIN;\n", QStringLiteral("line 3: \"ROLLBACK WORK RETAIN\"")},
        {"SET TRANSACTION", "SET TRANSACTION READ COMMITTED;\n" + good, QStringLiteral("line 1: \"SET TRANSACTION")},
    };
    // The cases share one project database. Each must leave it unchanged, or the ones after it
    // fail as well.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(programDir() + QStringLiteral("/DBupdates")).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/DBupdates")));
        script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql"), c.text);
        // Valid by itself and newer than the refused script, so its table would appear if the run
        // went on past the refusal.
        script(QStringLiteral("ZAPRA_PRJDB_10_00_00_0002.sql"), "CREATE TABLE UPD_GOOD (X INTEGER);\n");

        const ProcessResult r = run();
        EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
        const QString file = programDir() + QStringLiteral("/DBupdates/ZAPRA_PRJDB_10_00_00_0001.sql");
        // The rollback line follows the version line directly, with no script announced between
        // them. The error is a ScriptError with the full path as on disk, not a DbError with the
        // upper-case name.
        EXPECT_TRUE(r.out.contains(QStringLiteral("    - current version: 10_00_00_0000 \n") + Rollback +
                                   QStringLiteral("ScriptError: \"%1\": ").arg(file) + c.where))
            << r.out.toStdString();
        EXPECT_FALSE(r.out.contains(QStringLiteral("will be processed"))) << r.out.toStdString();
        // INFOTAB, the one project row and no table of the good script.
        EXPECT_EQ(rows(project(), QStringLiteral("SELECT ID, VERSION, DATE_INSERTED FROM INFOTAB ORDER BY ID;\n"
                                                 "SELECT COUNT(*) FROM PRJINF10;\n"
                                                 "SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'UPD_GOOD';")),
                  infotabBefore + QStringList({"1", "0"}));
    }
}

/// `isql-fb -x` of a database, without the lines that name its file.
static QString extractedMetadata(const QString &file)
{
    // With -x, isql prints the database's structure as a DDL script, which turns two databases
    // into texts that can be compared.
    const ProcessResult r = zapra::test::runProcess(QStringLiteral("isql-fb"), {QStringLiteral("-x"), file});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines;
    // The two databases compared have different paths, so lines that name the file would always
    // differ.
    for (const QString &line : r.out.split(QLatin1Char('\n')))
        if (!line.contains(file))
            lines << line;
    return lines.join(QLatin1Char('\n'));
}

TEST_F(Trellon, AFirstRunDatabaseEqualsABaseDatabaseBroughtUpByTrellonWithTheShippedScripts)
{
    // Trellon with the shipped scripts on databases as an older program made
    // them; the first run makes new ones with the same scripts.
    QDir(programDir() + QStringLiteral("/DBupdates")).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(programDir() + QStringLiteral("/DBupdates")));
    // Taken from the source tree, and used both for Trellon's folder and for the first-run
    // options, so that both ways apply the same set of scripts.
    const QDir shipped(zapra::test::sourceDir() + QStringLiteral("/assets/DBupdates"));
    for (const QString &name : shipped.entryList({QStringLiteral("*.sql")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), programDir() + QStringLiteral("/DBupdates/") + name));
    // Brings both base databases up; the loop below then compares each with a newly created one.
    const ProcessResult r = run();
    ASSERT_EQ(r.exitCode, 0) << r.out.toStdString();

    zapra::data::FirstRunOptions options;
    options.dataDir = folder();
    options.loginName = testLogin();
    options.updatesDir = shipped.path();
    for (const auto &[kind, updated] : {std::pair{DatabaseKind::Project, project()}, std::pair{DatabaseKind::Global, global()}}) {
        // The kind's number keeps the two new files apart in the shared folder.
        const QString made = folder() + QStringLiteral("/first-run-%1.fdb").arg(int(kind));
        zapra::data::createDatabaseFile(kind, made, options);
        const QString fromFirstRun = extractedMetadata(made);
        // Guards the comparison below: two extracts that came out empty would be equal as well.
        EXPECT_GT(fromFirstRun.size(), 1000);
        // Compared as text, so the order in which isql lists the objects has to agree too, not
        // just their definitions.
        EXPECT_EQ(fromFirstRun, extractedMetadata(updated)) << zapra::data::definitionName(kind).toStdString();
        EXPECT_EQ(rows(made, QStringLiteral("SELECT MAX(VERSION) FROM INFOTAB;")),
                  rows(updated, QStringLiteral("SELECT MAX(VERSION) FROM INFOTAB;")));
        // The new database is listed by version, the updated one by ID. Equality therefore also
        // requires that Trellon recorded its rows in rising version order.
        EXPECT_EQ(rows(made, QStringLiteral("SELECT VERSION FROM INFOTAB ORDER BY VERSION;")), versions(updated));
    }
    // The project database stands at the newest shipped project script.
    const QStringList projectScripts = shipped.entryList({QStringLiteral("ZAPRA_PRJDB_*.sql")}, QDir::Files, QDir::Name);
    ASSERT_FALSE(projectScripts.isEmpty());
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT MAX(VERSION) FROM INFOTAB;")),
              QStringList({projectScripts.last().mid(12, 13)}));

    // The widened arrangement code takes two letters in the updated database.
    zapra::test::insertMinimalRow(connection(DatabaseKind::Project), QStringLiteral("KONSTR10"),
                                  {QStringLiteral("ID"), QStringLiteral("K_PRJINF_ID"), QStringLiteral("K_F_NR_AUS"),
                                   QStringLiteral("K_ABHG_KZ")},
                                  {0, 1, qint64(1000001), QStringLiteral("DL")});
    // isql reads through an attachment of its own, so it sees the row only once the insert is
    // committed.
    EXPECT_EQ(rows(project(), QStringLiteral("SELECT K_ABHG_KZ FROM KONSTR10;")), QStringList({"DL"}));
}
