/*
 * Runs ensureDatabases on a temporary data folder and checks which definitions and databases it
 * makes, what it leaves alone and how it fails. The fixture prepares options with a small
 * catalogue and a data folder that does not exist yet, so a test starts as a first start unless it
 * writes files before the call. Results are judged by the report, the folder's file list, file
 * digests and, for the contents, isql or a separate client process. Expected failures arrive as
 * DbError, and the tests look for the telling part of its message.
 */
#include "data/uFirstRunSetup.h"
#include "data/uSchemaUpdates.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/DbError.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace zapra::data;
using zapra::db::DbError;

namespace {

// A file that cannot be opened gives an empty array. That never equals a real digest, since
// SHA-256 yields 32 bytes even for an empty file.
QByteArray digest(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

class FirstRunSetup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // The path is only set, not created: ensureDatabases has to make the folder itself, and a
        // test that puts files there first must call mkpath.
        m_options.dataDir = m_dir.filePath(QStringLiteral("data"));
        m_options.connectionDefsFile = m_options.dataDir + QStringLiteral("/connectiondefs.ini");
        m_options.catalogueDir = m_dir.filePath(QStringLiteral("catalogue"));
        // The apostrophe would end an SQL text early if the name were put into a statement
        // unescaped. The first test reads the name back whole.
        m_options.loginName = QStringLiteral("o'neil");
        QDir().mkpath(m_options.catalogueDir);
        writeCatalogue(QStringLiteral("T_TEMP,T_KLASSE\n20,1\n300,2\n"));
    }

    void TearDown() override
    {
        // Keeps the folder of a failed test, so that its databases and definitions can be looked
        // at afterwards.
        if (HasFailure())
            m_dir.setAutoRemove(false);
    }

    // Replaces the whole table file, header included. A failing ASSERT in here leaves only this
    // helper, not the calling test.
    void writeCatalogue(const QString &temdat)
    {
        QFile f(m_options.catalogueDir + QStringLiteral("/TEMDAT.csv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(temdat.toUtf8());
    }

    QString file(const char *name) const { return m_options.dataDir + QLatin1Char('/') + QLatin1String(name); }

    // Folders and hidden files are not listed, so the lock file .setup.lock never appears in the
    // expected names. The sorting is case-sensitive, which puts the capital ZAPRA names before
    // connectiondefs.ini.
    QStringList dataFolderEntries() const
    {
        return QDir(m_options.dataDir).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir m_dir;
    FirstRunOptions m_options;
};

TEST_F(FirstRunSetup, CreatesDefinitionsAndAllThreeDatabases)
{
    const FirstRunReport report = ensureDatabases(m_options);
    EXPECT_TRUE(report.wroteDefinitions);
    // The report names the databases in the order of their creation (system, project, global),
    // while the folder listing below is sorted by name.
    EXPECT_EQ(report.createdDatabases,
              QStringList({"ZAPRA_SYSDB_10_0_0", "ZAPRA_PRJDB_10_0_0", "ZAPRA_GLBDB_10_0_0"}));
    EXPECT_EQ(dataFolderEntries(),
              QStringList({"ZAPRA_GLBDB.FDB", "ZAPRA_PRJDB.FDB", "ZAPRA_SYSDB.FDB", "connectiondefs.ini"}));

    zapra::db::ConnectionDefs defs;
    // ASSERT, because the results of find() are dereferenced right after it.
    ASSERT_TRUE(defs.load(m_options.connectionDefsFile));
    EXPECT_EQ(defs.find(QStringLiteral("ZAPRA_PRJDB_10_0_0"))->database, file("ZAPRA_PRJDB.FDB"));
    EXPECT_TRUE(defs.find(QStringLiteral("ZAPRA_GLBDB_10_0_0"))->password.isEmpty()); // embedded use needs none

    // Checked with isql-fb, apart from the program's own layer.
    const auto users = zapra::test::isql(file("ZAPRA_GLBDB.FDB"),
                                         QStringLiteral("SET LIST ON;\nSELECT F_USER, F_NR, F_LFD_NR FROM FIRDAT;"));
    EXPECT_EQ(users.exitCode, 0) << users.err.toStdString();
    EXPECT_TRUE(users.out.contains(QRegularExpression(QStringLiteral("F_USER\\s+o'neil\\s+F_NR\\s+1\\s+F_LFD_NR\\s+1"))))
        << users.out.toStdString();
    const auto projects = zapra::test::isql(file("ZAPRA_PRJDB.FDB"),
                                            QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N, MIN(ID) AS FIRST_ID FROM PRJINF10;"));
    EXPECT_TRUE(projects.out.contains(QRegularExpression(QStringLiteral("N\\s+1\\s+FIRST_ID\\s+1")))) << projects.out.toStdString();
    const auto catalogue = zapra::test::isql(file("ZAPRA_SYSDB.FDB"),
                                             QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS N FROM TEMDAT;"));
    EXPECT_TRUE(catalogue.out.contains(QRegularExpression(QStringLiteral("N\\s+2")))) << catalogue.out.toStdString();
}

TEST_F(FirstRunSetup, SecondRunLeavesEverythingUntouched)
{
    ensureDatabases(m_options);
    const QStringList names = dataFolderEntries();
    std::map<QString, std::pair<QByteArray, QDateTime>> before;
    for (const QString &name : names) {
        const QString path = m_options.dataDir + QLatin1Char('/') + name;
        // Both are kept because a file rewritten with the same bytes has the same digest; the time
        // of the last change reveals it.
        before[name] = {digest(path), QFileInfo(path).lastModified()};
    }
    const FirstRunReport again = ensureDatabases(m_options);
    EXPECT_FALSE(again.wroteDefinitions);
    EXPECT_TRUE(again.createdDatabases.isEmpty());
    EXPECT_EQ(dataFolderEntries(), names);
    for (const QString &name : names) {
        const QString path = m_options.dataDir + QLatin1Char('/') + name;
        EXPECT_EQ(digest(path), before[name].first) << name.toStdString();
        EXPECT_EQ(QFileInfo(path).lastModified(), before[name].second) << name.toStdString();
    }
}

TEST_F(FirstRunSetup, ExistingFilesAreNeverAltered)
{
    // Whatever lies under a database's name is left alone, even if it is
    // not a database; only the missing ones are made.
    QDir().mkpath(m_options.dataDir);
    QFile odd(file("ZAPRA_PRJDB.FDB"));
    ASSERT_TRUE(odd.open(QIODevice::WriteOnly));
    odd.write("not a database");
    // Closed before the call, so that the buffered bytes are on disk when ensureDatabases finds
    // the file.
    odd.close();
    const FirstRunReport report = ensureDatabases(m_options);
    EXPECT_EQ(report.createdDatabases, QStringList({"ZAPRA_SYSDB_10_0_0", "ZAPRA_GLBDB_10_0_0"}));
    EXPECT_EQ(digest(file("ZAPRA_PRJDB.FDB")), QCryptographicHash::hash("not a database", QCryptographicHash::Sha256));
}

TEST_F(FirstRunSetup, ExistingDefinitionsAreUsedAsTheyStand)
{
    // The definitions point outside the data folder. The databases must be made at exactly those
    // paths, with the definitions file unchanged.
    const QString elsewhere = m_dir.filePath(QStringLiteral("elsewhere"));
    QDir().mkpath(elsewhere);
    QDir().mkpath(m_options.dataDir);
    zapra::db::ConnectionDefs defs;
    for (const auto &[name, fileName] : {std::pair{"ZAPRA_SYSDB_10_0_0", "sys.fdb"},
                                         std::pair{"ZAPRA_PRJDB_10_0_0", "prj.fdb"},
                                         std::pair{"ZAPRA_GLBDB_10_0_0", "glb.fdb"}}) {
        zapra::db::ConnectionDef def;
        def.name = QString::fromLatin1(name);
        def.database = elsewhere + QLatin1Char('/') + QLatin1String(fileName);
        defs.set(def);
    }
    ASSERT_TRUE(defs.save(m_options.connectionDefsFile));
    const QByteArray definitions = digest(m_options.connectionDefsFile);
    const FirstRunReport report = ensureDatabases(m_options);
    EXPECT_FALSE(report.wroteDefinitions);
    EXPECT_EQ(digest(m_options.connectionDefsFile), definitions);
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::Files, QDir::Name), QStringList({"glb.fdb", "prj.fdb", "sys.fdb"}));

    // A definition missing from the file is an error, not a guess.
    zapra::db::ConnectionDefs partial;
    // Keeps only the system definition; the error must name the project database, the first one
    // missing.
    partial.set(*defs.find(QStringLiteral("ZAPRA_SYSDB_10_0_0")));
    ASSERT_TRUE(partial.save(m_options.connectionDefsFile));
    try {
        ensureDatabases(m_options);
        // FAIL() records the failure and returns from the test without throwing, so the catch
        // below does not swallow it.
        FAIL() << "accepted a file without the project definition";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ZAPRA_PRJDB_10_0_0"))) << e.what();
    }
}

TEST_F(FirstRunSetup, AFailedCreationLeavesNoFileBehind)
{
    writeCatalogue(QStringLiteral("T_TEMP,T_KLASSE\n20,one\n"));
    try {
        ensureDatabases(m_options);
        FAIL() << "a bad catalogue row was accepted";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("TEMDAT.csv, line 2"))) << e.what();
    }
    EXPECT_EQ(dataFolderEntries(), QStringList({"connectiondefs.ini"})); // no half-made or staging file

    writeCatalogue(QStringLiteral("T_TEMP,T_KLASSE\n20,1\n"));
    // The second try must make all three. A file left behind by the failed one would count as an
    // existing database and be skipped.
    EXPECT_EQ(ensureDatabases(m_options).createdDatabases.size(), 3);
}

TEST_F(FirstRunSetup, LeftoverStagingFilesOfDeadStartsAreRemoved)
{
    QDir().mkpath(m_options.dataDir);
    // A killed start's file, one of the older naming, one of a start that is
    // still running (this process's parent), and a file that only looks alike.
    const QStringList dead = {QStringLiteral("ZAPRA_SYSDB.creating-999999999-0a1b2c3d.fdb"),
                              QStringLiteral("ZAPRA_PRJDB.creating-0a1b2c3d.fdb")};
    const QString running = QStringLiteral("ZAPRA_GLBDB.creating-%1-0a1b2c3d.fdb").arg(::getppid());
    const QString unrelated = QStringLiteral("notes.creating-1.fdb");
    for (const QString &name : dead + QStringList{running, unrelated}) {
        QFile f(m_options.dataDir + QLatin1Char('/') + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("partial");
    }
    const FirstRunReport report = ensureDatabases(m_options);
    EXPECT_EQ(report.createdDatabases.size(), 3);
    EXPECT_EQ(dataFolderEntries(), QStringList({"ZAPRA_GLBDB.FDB", running, "ZAPRA_PRJDB.FDB", "ZAPRA_SYSDB.FDB",
                                                "connectiondefs.ini", unrelated}));
}

TEST_F(FirstRunSetup, WaitsWhileAnotherStartSetsUpAndGivesUpInTime)
{
    QDir().mkpath(m_options.dataDir);
    // Another start holding the setup lock (a lock of its own open file).
    const QByteArray lockPath = QFile::encodeName(m_options.dataDir + QStringLiteral("/.setup.lock"));
    // flock ties the lock to the open file and not to the process, so ensureDatabases is kept out
    // even though it runs in this same process.
    const int other = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX), 0);
    // A short wait keeps the test quick; the call has to give up with an error once it has passed.
    m_options.setupWaitMs = 300;
    try {
        ensureDatabases(m_options);
        FAIL() << "set up while another start held the lock";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("Another start of the program"))) << e.what();
    }
    // Not even the definitions file may exist: the lock has to be held before anything is written.
    EXPECT_TRUE(dataFolderEntries().isEmpty());

    // Once the other start is done (or dead: the system drops its lock) the
    // setup goes ahead.
    ::close(other);
    EXPECT_EQ(ensureDatabases(m_options).createdDatabases.size(), 3);
}

TEST_F(FirstRunSetup, UnusableDefinitionsAreRefusedBeforeAnythingIsMade)
{
    // The relative name "folder" in the definitions is taken from the data folder, where this
    // makes it a directory.
    QDir().mkpath(m_options.dataDir + QStringLiteral("/folder"));
    QFile defs(m_options.connectionDefsFile);
    ASSERT_TRUE(defs.open(QIODevice::WriteOnly));
    // The faulty definition is the last of the three. Checking each one just before its creation
    // would already have made sys.fdb, which the file list at the end rules out.
    defs.write("[ZAPRA_SYSDB_10_0_0]\nDatabase=sys.fdb\n[ZAPRA_PRJDB_10_0_0]\nDatabase=prj.fdb\n"
               "[ZAPRA_GLBDB_10_0_0]\nDatabase=folder\n");
    defs.close();
    try {
        ensureDatabases(m_options);
        FAIL() << "a folder was taken for a database";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("ZAPRA_GLBDB_10_0_0 names a folder"))) << e.what();
    }
    EXPECT_EQ(dataFolderEntries(), QStringList({"connectiondefs.ini"}));
}

/// A data folder whose definitions name their user: the databases the
/// first start makes belong to that user, who can read and write them (a
/// new drawing stored and read back by a workstation of its own), on the
/// first start and on the next, which makes nothing.
TEST_F(FirstRunSetup, DefinitionsNamingTheirUserGetDatabasesThatUserCanUse)
{
    QDir().mkpath(m_options.dataDir);
    QFile defs(m_options.connectionDefsFile);
    ASSERT_TRUE(defs.open(QIODevice::WriteOnly));
    defs.write("[ZAPRA_SYSDB_10_0_0]\nDatabase=sys.fdb\nUser_Name=ALICE\n"
               "[ZAPRA_PRJDB_10_0_0]\nDatabase=prj.fdb\nUser_Name=ALICE\n"
               "[ZAPRA_GLBDB_10_0_0]\nDatabase=glb.fdb\nUser_Name=ALICE\n");
    defs.close();
    m_options.loginName = QStringLiteral("alice");
    m_options.updatesDir = shippedUpdatesDirectory();
    const QStringList files{"connectiondefs.ini", "glb.fdb", "prj.fdb", "sys.fdb"};
    // The second round repeats every check on the databases of the first, where nothing is created
    // and the user must still be able to store and read.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        const FirstRunReport report = ensureDatabases(m_options);
        EXPECT_EQ(report.createdDatabases.size(), start == 1 ? 3 : 0);
        EXPECT_EQ(dataFolderEntries(), files);
        for (const char *name : {"sys.fdb", "prj.fdb", "glb.fdb"}) {
            // Lists the distinct owners of the tables that are not Firebird's own; COALESCE counts
            // a missing system flag as 0. The prefix "owner:" keeps the search from matching a
            // name elsewhere in the output.
            const auto owners = zapra::test::isql(
                file(name), QStringLiteral("SELECT DISTINCT 'owner:' || TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS "
                                           "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0;\n"));
            EXPECT_TRUE(owners.out.contains(QStringLiteral("owner:ALICE"))) << name << owners.out.toStdString();
            // Needed beside the check above, which would also pass if only some of the tables
            // belonged to ALICE.
            EXPECT_FALSE(owners.out.contains(QStringLiteral("owner:SYSDBA"))) << name << owners.out.toStdString();
        }
        // The client is a process of its own that has ended before the row is read below, so the
        // drawing must have been committed.
        const zapra::test::ProcessResult stored = zapra::test::runProcess(
            zapra::test::binDir() + QStringLiteral("/store_client"),
            {m_options.connectionDefsFile, m_options.loginName, QStringLiteral("new"), QStringLiteral("0"),
             QString::number(start)});
        ASSERT_EQ(stored.exitCode, 0) << stored.out.toStdString() << stored.err.toStdString();
        // Takes what follows "SAVED " without the line end: "SAVED 1000001" gives "1000001".
        // Without that word the result is empty and the next line stops the test.
        const QString key = stored.out.section(QStringLiteral("SAVED "), 1).trimmed();
        ASSERT_FALSE(key.isEmpty()) << stored.out.toStdString();

        zapra::db::ConnectionDefs read;
        ASSERT_TRUE(read.load(m_options.connectionDefsFile));
        zapra::db::Connection project(QStringLiteral("alice-%1").arg(start));
        // Opens with the definition as it was loaded from the file, so the drawing is read under
        // the user name ALICE.
        project.open(*read.find(QStringLiteral("ZAPRA_PRJDB_10_0_0")));
        EXPECT_EQ(project.scalar(QStringLiteral("SELECT K_NAME FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key.toLongLong()})
                      .toString(),
                  QStringLiteral("Support of client %1").arg(start));
    }
}

} // namespace
