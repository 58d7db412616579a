// The configuration singleton on fresh databases: settings with their
// defaults and rules, the current project and its hanger-mark rule.
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DataModules.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/SqlTrace.h"
#include "support/DataModulesFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QSqlQuery>

using zapra::data::DatabaseKind;

namespace {

// Checks the configuration services against the global and project databases: user settings, the
// current project, application settings and the statement trace. Setters change values in memory
// and Save writes them, so the tests save, call restart() and read again to see what was really
// stored. Plain SQL serves both to check rows and to plant values that the services did not write.
// The last test needs no database; it drives a TDBTrace directly and watches a temporary folder.
class Configuration : public zapra::test::DataModulesFixture
{
protected:
    /// Ends the services, as a new run would, and makes them again.
    void restart() { reopenDataModules(); }

    // USERSETTINGS, APPSETTINGS and FIRDAT are in the global database, PRJINF10 in the project
    // database; a statement sent to the wrong one would not find its table.
    zapra::db::Connection &global() { return connection(DatabaseKind::Global); }
    zapra::db::Connection &project() { return connection(DatabaseKind::Project); }
};

TEST_F(Configuration, AUserWithoutSettingsReadsTheEmptyValuesAndTheDefaults)
{
    ISettings &s = ZapraConfig().Settings();
    EXPECT_EQ(s.GetBackupPath(), QString());
    EXPECT_FALSE(s.GetNotationsAsDefault());
    EXPECT_EQ(s.GetDXF_DIP_X(), 0);
    EXPECT_EQ(s.GetWidthMain(), 0);
    EXPECT_FALSE(s.GetALLOW_ALL_MODIFY_DELETE());
    EXPECT_EQ(s.GetGuiStyle(), QStringLiteral("Cyan Dusk"));
    // Only the length is checked, because the default separator depends on the locale of the
    // machine.
    EXPECT_EQ(s.GetDateSeparator().size(), 1);

    // The first Save writes one row per setting, with its type name, and
    // the current project's id (it is a setting too).
    ZapraConfig().CurrentProject();
    ZapraConfig().Save();
    EXPECT_EQ(global().scalar(QStringLiteral("SELECT COUNT(*) FROM USERSETTINGS WHERE FIRDAT_F_NR = 1")).toInt(), 32); // 31 + the project id
    struct Row
    {
        const char *name;
        const char *type;
        const char *value;
    };
    // Values of all types are stored as text: a boolean as the word False, an integer as its
    // digits. The project id is 1 although no test step set it.
    const Row rows[] = {{"BackupPath", "ctString", ""},           {"Notations as Default", "ctBoolean", "False"},
                        {"DXF_TEC_VER", "ctInteger", "0"},         {"GuiStyle", "ctString", ""},
                        {"Actual PrjInf Record ID", "ctInteger", "1"}};
    for (const Row &r : rows) {
        QSqlQuery q = global().exec(QStringLiteral("SELECT TYPE, \"VALUE\" FROM USERSETTINGS WHERE FIRDAT_F_NR = 1 AND NAME = ?"),
                                    {QString::fromUtf8(r.name)});
        // ASSERT_ stops here if the row is missing, since the query has no value to read without a
        // current row.
        ASSERT_TRUE(q.next()) << r.name;
        EXPECT_EQ(q.value(0).toString(), QString::fromUtf8(r.type)) << r.name;
        EXPECT_EQ(q.value(1).toString(), QString::fromUtf8(r.value)) << r.name;
    }
}

TEST_F(Configuration, SettingsRoundTripWithTheirRules)
{
    ISettings &s = ZapraConfig().Settings();
    s.SetBackupPath(QStringLiteral("/home/eng/backup"));
    s.SetPNote(true);
    s.SetWidth(1280);
    s.SetGuiStyle(QStringLiteral("Slate"));
    s.SetDateSeparator(QStringLiteral("."));
    s.SetDXF_TEC_VER(5);
    // The setter limits the value at once, before any Save: 5 becomes 1, and further down -3
    // becomes 0.
    EXPECT_EQ(s.GetDXF_TEC_VER(), 1);
    s.Save();
    restart();
    // Fetched anew, because restart() ended the services that s refers to.
    ISettings &again = ZapraConfig().Settings();
    EXPECT_EQ(again.GetBackupPath(), QStringLiteral("/home/eng/backup"));
    EXPECT_TRUE(again.GetPNote());
    EXPECT_EQ(again.GetWidth(), 1280);
    EXPECT_EQ(again.GetGuiStyle(), QStringLiteral("Slate"));
    EXPECT_EQ(again.GetDateSeparator(), QStringLiteral("."));
    EXPECT_EQ(again.GetDXF_TEC_VER(), 1);
    // The limited value is what reaches the table, not the 5 that was passed in.
    EXPECT_EQ(global().scalar(QStringLiteral("SELECT \"VALUE\" FROM USERSETTINGS WHERE NAME = 'DXF_TEC_VER'")).toString(),
              QStringLiteral("1"));
    again.SetDXF_TEC_VER(-3);
    EXPECT_EQ(again.GetDXF_TEC_VER(), 0);

    // Values written by hand: a separator of two characters falls back to
    // the locale's; text where a number belongs reads as 0.
    global().exec(QStringLiteral("UPDATE USERSETTINGS SET \"VALUE\" = '--' WHERE NAME = 'DateSeparator'"));
    global().exec(QStringLiteral("UPDATE USERSETTINGS SET \"VALUE\" = 'wide' WHERE NAME = 'Width'"));
    global().exec(QStringLiteral("UPDATE USERSETTINGS SET \"VALUE\" = 'True' WHERE NAME = 'Exlrbc'"));
    // The updates went past the services, which may still hold the earlier values; a restart makes
    // them read the rows again.
    restart();
    EXPECT_EQ(ZapraConfig().Settings().GetDateSeparator().size(), 1);
    // The stored -- is rejected as a whole and not cut down to its first character.
    EXPECT_NE(ZapraConfig().Settings().GetDateSeparator(), QStringLiteral("-"));
    EXPECT_EQ(ZapraConfig().Settings().GetWidth(), 0);
    EXPECT_TRUE(ZapraConfig().Settings().GetExlrbc());
}

TEST_F(Configuration, SettingsOfOtherUsersStayApart)
{
    global().exec(QStringLiteral("INSERT INTO FIRDAT (F_USER, F_NR) VALUES ('colleague', 7)"));
    // Uses a setting name that the current user has as well, so only the user number keeps the two
    // apart.
    global().exec(QStringLiteral("INSERT INTO USERSETTINGS (FIRDAT_F_NR, NAME, TYPE, \"VALUE\") VALUES (7, 'BackupPath', 'ctString', '/theirs')"));
    restart();
    EXPECT_EQ(ZapraConfig().Settings().GetBackupPath(), QString());
    // The first check covered reading; this covers writing. A Save that matched rows by name alone
    // would overwrite /theirs.
    ZapraConfig().Settings().SetBackupPath(QStringLiteral("/mine"));
    ZapraConfig().Save();
    EXPECT_EQ(global().scalar(QStringLiteral("SELECT \"VALUE\" FROM USERSETTINGS WHERE FIRDAT_F_NR = 7 AND NAME = 'BackupPath'")).toString(),
              QStringLiteral("/theirs"));
}

TEST_F(Configuration, CurrentProjectKeepsEachProjectsHangerMarkRule)
{
    ICurrentProject &p = ZapraConfig().CurrentProject();
    EXPECT_EQ(p.GetProjectId(), 1); // nothing stored yet
    EXPECT_TRUE(p.GetUniqueHangerMarkRequired());

    // Inserted with ID 0, yet found below as project 2: the database gives the number itself, and
    // project 1 is already there.
    project().exec(QStringLiteral("INSERT INTO PRJINF10 (ID, PRJ_HANGERMARK_REQUIRED) VALUES (0, 0)"));
    p.SetProjectId(2);
    // Changing the project id is enough to bring in that project's own rule, here the 0 just
    // inserted.
    EXPECT_FALSE(p.GetUniqueHangerMarkRequired());
    p.SetUniqueHangerMarkRequired(true);
    p.Save();
    p.SetProjectId(1);
    EXPECT_TRUE(p.GetUniqueHangerMarkRequired());
    // Each project ends with the opposite of what it began with, 2 going from 0 to 1 and 1 from
    // true to 0. A rule saved under the wrong id would therefore show in the two queries.
    p.SetUniqueHangerMarkRequired(false);
    p.Save();
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT PRJ_HANGERMARK_REQUIRED FROM PRJINF10 WHERE ID = 2")).toInt(), 1);
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT PRJ_HANGERMARK_REQUIRED FROM PRJINF10 WHERE ID = 1")).toInt(), 0);

    // A project without a row: the rule reads True and no flag is written.
    p.SetProjectId(42);
    EXPECT_TRUE(p.GetUniqueHangerMarkRequired());
    p.Save();
    restart();
    // The id is remembered even though no project 42 exists, because it is stored as a setting and
    // not in PRJINF10.
    EXPECT_EQ(ZapraConfig().CurrentProject().GetProjectId(), 42);
    // Still the two rows from before, so Save did not create one for 42.
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")).toInt(), 2);
}

TEST_F(Configuration, ApplicationSettingsAreReadOnlyAndMayBeMissing)
{
    global().exec(QStringLiteral("INSERT INTO APPSETTINGS (NAME, \"VALUE\") VALUES ('WEBPAGE', 'https://example.invalid/zapra')"));
    // The row was added behind the services' back, so they are made again before it is read.
    restart();
    EXPECT_EQ(ZapraConfig().ApplicationSettings().GetWEBPAGE(), QStringLiteral("https://example.invalid/zapra"));
    EXPECT_EQ(ZapraConfig().ApplicationSettings().GetCATALOG(), QString());
}

TEST_F(Configuration, TheTraceSettingSwitchesTheStatementTrace)
{
    IDBtrace &trace = ZapraConfig().DBtrace();
    EXPECT_FALSE(trace.GetEnabled());
    EXPECT_EQ(trace.GetHost(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(trace.GetPort(), 8050);
    // No trace file while tracing is off.
    EXPECT_EQ(trace.GetFileName(), QString());
    trace.SetTraceType(TtraceType::ttFile);
    // Choosing the file type alone is not enough; a name appears only once tracing is switched on
    // as well.
    EXPECT_EQ(trace.GetFileName(), QString());
    trace.SetEnabled(true);
    EXPECT_TRUE(zapra::db::SqlTrace::isEnabled());
    ASSERT_TRUE(QFile::exists(trace.GetFileName()));
    EXPECT_TRUE(trace.GetFileName().startsWith(QDir::tempPath() + QStringLiteral("/zapra-dbtrace-")));
    // Gives the trace a settings read to record; the file must mention USERSETTINGS afterwards.
    ZapraConfig().Settings().GetBackupPath();
    trace.SetEnabled(false);
    EXPECT_FALSE(zapra::db::SqlTrace::isEnabled());
    // The name stays available after tracing is switched off, unlike before it was first switched
    // on.
    QFile file(trace.GetFileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("USERSETTINGS"));
    // This file lies in the real temporary folder, so the test has to remove it itself.
    QFile::remove(trace.GetFileName());
}

TEST(DbTraceFile, NoFileAppearsInTheTemporaryFolderWhileTracingIsOff)
{
    // Created before TMPDIR changes, so this folder itself lies in the usual place.
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // Qt takes its temporary path from TMPDIR on Unix, so a trace file would now land in this
    // empty folder.
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    {
        // The inner block ends the trace object before TMPDIR is put back. Its checks are EXPECT_
        // only, so a failure does not skip the restoring below.
        TDBTrace trace;
        trace.SetTraceType(TtraceType::ttFile);
        trace.SetEnabled(false);
        // Neither choosing a file, nor switching off, nor applying the state may create a file.
        trace.ApplyToConnections();
        EXPECT_TRUE(QDir(temp.path()).isEmpty());
        trace.SetEnabled(true);
        // Exactly one file now also proves that the empty folder above was the right place to
        // look.
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files).size(), 1);
        // The trace state is shared by the whole process, so it is switched off for the tests that
        // follow.
        trace.SetEnabled(false);
    }
    // A null array means that the variable was not set, which differs from set but empty; writing
    // it back would leave TMPDIR defined.
    if (oldTmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", oldTmp);
}
} // namespace
