// The backup file of chosen drawings, checked with isql-fb and gfix, and
// every way a run can end.
#include "BackupFixture.h"

#include "data/uFirstRunSetup.h"

#include <QCryptographicHash>

#include <csignal>

using zapra::lists::TBackupResult;
using zapra::test::BackupFixture;

namespace {

using BackupWriter = BackupFixture;

// A file that cannot be opened gives an empty array, so a comparison with the expected older
// content fails instead of passing unnoticed.
QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed too, so a leftover whose name starts with a dot would also be counted.
QStringList FilesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
}

/// The metadata isql-fb extracts, without the line naming the file.
QString Metadata(const QString &file)
{
    const zapra::test::ProcessResult r = zapra::test::runProcess(QStringLiteral("isql-fb"), {QStringLiteral("-x"), file});
    // EXPECT and not ASSERT, because googletest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    QStringList lines;
    for (const QString &line : r.out.split(u'\n'))
        if (!line.contains(QStringLiteral("CREATE DATABASE")) && !line.startsWith(QStringLiteral("/* Grant")))
            lines << line;
    return lines.join(u'\n');
}

} // namespace

// Checks a complete run from three sides: the schema against a newly created project database, the
// file structure with gfix, and the copied rows table by table.
TEST_F(BackupWriter, ThreeDrawingsInListOrderWithTheProjectsSchemaAndRows)
{
    auto writer = Writer({Key3, Key1, Key2}, Destination());
    int calls = 0;
    writer.OnDrawing = [&](int position, int count) {
        // Positions start at 1 and rise by one; a skipped or repeated call would break the
        // comparison.
        EXPECT_EQ(position, ++calls);
        EXPECT_EQ(count, 3);
        return true;
    };
    const TBackupResult result = writer.Run();
    // The message is read only if there is one, since indexing an empty list would end the program
    // before the failure is printed.
    ASSERT_TRUE(result.ok()) << (result.messages.isEmpty() ? "" : result.messages[0].text.toStdString());
    EXPECT_TRUE(result.messages.isEmpty());
    // The number of Key2, the third in the list, and not that of the highest key.
    EXPECT_EQ(writer.LastDrawingNumber(), QStringLiteral("2-3-100"));
    const QString file = Destination();
    EXPECT_EQ(FilesIn(out.path()), QStringList{"drawings.ZBF100"}) << "no stray file";

    EXPECT_EQ(Metadata(file), Metadata(databaseFile(zapra::data::DatabaseKind::Project)))
        << "the schema of a new project database";
    // gfix -v -full checks the structure of the database and its records and is silent when it
    // finds nothing. Empty output is therefore required besides exit code 0.
    const zapra::test::ProcessResult gfix =
        zapra::test::runProcess(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), file});
    EXPECT_EQ(gfix.exitCode, 0);
    EXPECT_TRUE(gfix.out.trimmed().isEmpty() && gfix.err.trimmed().isEmpty()) << gfix.out.toStdString() << gfix.err.toStdString();

    EXPECT_EQ(Rows(file, "SELECT ID FROM PRJINF10"), QStringList{"1"});
    // K_SAV_ORDER counts the place in the list handed to the writer: Key3 was given first and gets
    // 1, Key1 gets 2, Key2 gets 3.
    EXPECT_EQ(Rows(file, "SELECT K_F_NR_AUS, K_SAV_ORDER, K_PRJINF_ID, K_ABHG_KZ FROM KONSTR10 ORDER BY K_SAV_ORDER"),
              (QStringList{"100000003 1 1 DL", "100000001 2 1", "100000002 3 1"}));
    EXPECT_EQ(Rows(file, "SELECT KB_F_NR_AUS, KB_POS FROM KONBTL10 ORDER BY 1, 2"),
              (QStringList{"100000001 1", "100000001 2", "100000002 1", "100000002 2", "100000003 1", "100000003 2"}));
    // Key2 has no row here, so a drawing without an entry in this table must be copied without one
    // being made up.
    EXPECT_EQ(Rows(file, "SELECT KE_F_NR_AUS, KE_BEZ FROM KONETR10 ORDER BY 1"),
              (QStringList{"100000001 extra 100000001", "100000003 extra 100000003"}));
    // Catalog parts stay out unless CopyCatalogParts is set, as the next test does.
    EXPECT_EQ(Rows(file, "SELECT COUNT(*) FROM MIV8"), QStringList{"0"});
    EXPECT_EQ(Rows(file, "SELECT COUNT(*) FROM TYPE_IN_HD"), QStringList{"0"});
    // contains() compares whole entries, so only a count of exactly 0 fails; 10 would pass.
    EXPECT_FALSE(Rows(file, "SELECT COUNT(*) FROM INFOTAB").contains("0")) << "the version rows tell the read-in";
}

TEST_F(BackupWriter, CatalogPartsOnlyOfThisProjectWhenAsked)
{
    auto writer = Writer({Key1}, Destination());
    writer.CopyCatalogParts = true;
    ASSERT_TRUE(writer.Run().ok());
    // The grouping gives one line per project. The single line "1 2" means two parts of project 1,
    // and a part of another project would add a second line.
    EXPECT_EQ(Rows(Destination(), "SELECT PRJINF_ID, COUNT(*) FROM MIV8 GROUP BY PRJINF_ID"), QStringList{"1 2"});
}

TEST_F(BackupWriter, AbortAfterTheFirstDrawingLeavesAnOlderFileByteForByte)
{
    {
        QFile old(Destination());
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older backup");
    }
    auto writer = Writer({Key3, Key1, Key2}, Destination());
    // True lets the run go on, false aborts it. Position 1 gives true and position 2 gives false,
    // so the run stops at the second of three drawings.
    writer.OnDrawing = [](int position, int) { return position < 2; };
    const TBackupResult result = writer.Run();
    EXPECT_EQ(result.kind, TBackupResult::Kind::Aborted);
    ASSERT_EQ(result.messages.size(), 1);
    EXPECT_EQ(result.messages[0].type, mtInformation);
    EXPECT_EQ(result.messages[0].text, QStringLiteral("Process was terminated !"));
    EXPECT_EQ(FileBytes(Destination()), QByteArray("an older backup"));
    // Only the older file is there, so the unfinished one has been removed.
    EXPECT_EQ(FilesIn(out.path()), QStringList{"drawings.ZBF100"});
}

// Runs each failure through the same checks: an error message with text, and neither a destination
// file nor a build file left.
TEST_F(BackupWriter, FailuresEndWithTheirMessageAndLeaveNothingBehind)
{
    struct Case
    {
        const char *name;
        // Applied after the fixture has made the writer and before Run, so each case changes only
        // what it needs to fail.
        std::function<void(zapra::lists::TBackupWriter &)> set;
        std::function<QString(const zapra::lists::TBackupWriter &)> firstText;
        // The number of messages the run has to return; a read-only folder gives two, the failing
        // scripts one.
        int boxes;
    };
    const QString readOnly = ReadOnlyFolder();
    const Case cases[] = {
        {"schema script fails",
         [](auto &w) { w.SchemaScript = zapra::data::creationScript(zapra::data::DatabaseKind::Project) + "\nCREATE TABLE BROKEN (;\n"; },
         [](const auto &) { return QStringLiteral("Error while creating backup file "); }, 1},
        {"update script fails",
         [&](auto &w) {
             // Lies inside the output folder, which is expected to hold no files at the end; the
             // subfolder itself must not count there.
             const QString updates = QDir(out.path()).filePath(QStringLiteral("updates"));
             QDir().mkpath(updates);
             QFile script(QDir(updates).filePath(QStringLiteral("ZAPRA_PRJDB_10_00_00_0001.sql")));
             script.open(QIODevice::WriteOnly);
             // Well-formed SQL on a table that does not exist, so it fails when it is executed and
             // not for its syntax. The file is closed at the end of the lambda, before the run
             // reads it.
             script.write("ALTER TABLE NO_SUCH_TABLE ADD X INTEGER;\n");
             w.UpdatesDir = updates;
         },
         [](const auto &) { return QStringLiteral("Error while creating backup file "); }, 1},
        {"read-only destination folder",
         [&](auto &w) { w.Destination = QDir(readOnly).filePath(QStringLiteral("drawings.ZBF100")); },
         [](const auto &) { return QStringLiteral("Unable to open database !"); }, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto writer = Writer({Key1, Key2}, Destination());
        c.set(writer);
        const TBackupResult result = writer.Run();
        EXPECT_EQ(result.kind, TBackupResult::Kind::Failed);
        // Stops here on a wrong count, because the first and the last message are accessed next.
        ASSERT_EQ(result.messages.size(), c.boxes);
        EXPECT_EQ(result.messages[0].type, mtError);
        EXPECT_TRUE(result.messages[0].text.startsWith(c.firstText(writer))) << result.messages[0].text.toStdString();
        EXPECT_FALSE(result.messages.last().text.isEmpty());
        // Asks the writer for its path instead of using Destination(), since the read-only case
        // has changed it.
        EXPECT_FALSE(QFileInfo::exists(writer.Destination));
        EXPECT_FALSE(QFileInfo::exists(writer.BuildFile()));
        EXPECT_TRUE(FilesIn(out.path()).isEmpty()) << FilesIn(out.path()).join(' ').toStdString();
    }
}

TEST_F(BackupWriter, ADestinationNotOnALocalDiskIsBuiltInTheTemporaryFolderAndCopied)
{
    QTemporaryDir temp;
    auto writer = Writer({Key1, Key2}, Destination());
    writer.TempDir = temp.path();
    // Only the output folder counts as not local. The temporary folder still does, so it can be
    // used for building the file.
    writer.IsLocalFolder = [&](const QString &folder) { return folder != out.path(); };
    const TBackupResult result = writer.Run();
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(writer.BuildFile().startsWith(temp.path()));
    // The build file has a name of 32 characters, the same length as the foreign file in the kill
    // test below.
    EXPECT_EQ(QFileInfo(writer.BuildFile()).fileName().size(), 32);
    EXPECT_TRUE(FilesIn(temp.path()).isEmpty()) << "the temporary file is removed";
    EXPECT_EQ(FilesIn(out.path()), QStringList{"drawings.ZBF100"});
    EXPECT_EQ(Rows(Destination(), "SELECT COUNT(*) FROM KONSTR10"), QStringList{"2"});
}

TEST_F(BackupWriter, AFailingCopyKeepsTheTemporaryFileAndNamesBoth)
{
    QTemporaryDir temp;
    const QString destination = QDir(ReadOnlyFolder()).filePath(QStringLiteral("drawings.ZBF100"));
    auto writer = Writer({Key1}, destination);
    writer.TempDir = temp.path();
    // Only the temporary folder counts as local, so the build succeeds there and the failure comes
    // from the copy into the read-only folder.
    writer.IsLocalFolder = [&](const QString &folder) { return folder == temp.path(); };
    const TBackupResult result = writer.Run();
    EXPECT_EQ(result.kind, TBackupResult::Kind::Failed);
    ASSERT_EQ(result.messages.size(), 1);
    // Tells the user both paths: the file that could not be written and the finished backup that
    // is still there. [2] marks the failed copy, while [1] below marks a run without a usable
    // build folder.
    EXPECT_EQ(result.messages[0].text,
              QStringLiteral("Can not created %1 file ! [2]:(%2)").arg(destination, writer.BuildFile()));
    EXPECT_FALSE(QFileInfo::exists(destination));
    EXPECT_TRUE(QFileInfo::exists(writer.BuildFile())) << "kept for the user, as the message says";

    auto noTemp = Writer({Key1}, Destination());
    // No folder counts as local, not even the temporary one, so the run is refused although the
    // destination could be written.
    noTemp.IsLocalFolder = [](const QString &) { return false; };
    const TBackupResult refused = noTemp.Run();
    ASSERT_EQ(refused.messages.size(), 1);
    EXPECT_TRUE(refused.messages[0].text.startsWith(QStringLiteral("Can not created %1 file ! [1]:(").arg(Destination())));
}

// Run as a child process by the test below: a backup into the folder of
// ZAPRA_BACKUP_DESTINATION, killed at the second drawing when
// ZAPRA_BACKUP_KILL is set, built in ZAPRA_BACKUP_TEMP when that is set (the
// destination then counts as not local).
TEST_F(BackupWriter, ChildWritesABackup)
{
    const QString destination = qEnvironmentVariable("ZAPRA_BACKUP_DESTINATION");
    // In a normal run of all tests the variable is not set and the test is skipped.
    if (destination.isEmpty())
        GTEST_SKIP() << "runs as the child of BackupWriterKill.TheOldFileStaysAndTheNextBackupRemovesTheLeftover";
    const QString temp = qEnvironmentVariable("ZAPRA_BACKUP_TEMP");
    auto writer = Writer({Key3, Key1, Key2}, destination);
    if (!temp.isEmpty()) {
        writer.TempDir = temp;
        writer.IsLocalFolder = [&](const QString &folder) { return folder == temp; };
    }
    const bool kill = qEnvironmentVariableIsSet("ZAPRA_BACKUP_KILL");
    writer.OnDrawing = [&](int position, int) {
        if (kill && position == 2)
            ::raise(SIGKILL);
        return true;
    };
    const TBackupResult result = writer.Run();
    ASSERT_TRUE(result.ok()) << (result.messages.isEmpty() ? std::string() : result.messages[0].text.toStdString());
    // Reached with `kill` set only if the signal was never raised, for example because no second
    // drawing came.
    EXPECT_FALSE(kill) << "the run was not killed";
}

// A backup killed while it writes leaves the older file of that name as it
// was and its unfinished file beside it (or in the temporary folder); the
// next backup into that folder, by a program started later, removes it.
TEST(BackupWriterKill, TheOldFileStaysAndTheNextBackupRemovesTheLeftover)
{
    // Covers both places a leftover can lie in: beside the destination, or in the temporary folder
    // when the destination is not local.
    for (const bool local : {true, false}) {
        SCOPED_TRACE(local ? "local" : "not local");
        QTemporaryDir folder;
        QTemporaryDir temp;
        const QString destination = QDir(folder.path()).filePath(QStringLiteral("drawings.ZBF100"));
        {
            QFile old(destination);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write("an older backup");
        }
        // A file of another program in the temporary folder stays.
        const QString foreign = QDir(temp.path()).filePath(QStringLiteral("0123456789ABCDEF0123456789ABCDEF"));
        {
            // Named with 32 hex digits but without a database inside. The next backup must not
            // delete it for its name alone.
            QFile other(foreign);
            ASSERT_TRUE(other.open(QIODevice::WriteOnly));
            other.write("not a database");
        }
        // The killed child cannot remove its own test databases: they go
        // into a folder this test removes.
        QTemporaryDir childTemp;
        // Qt takes its temporary folder from TMPDIR, so what the child creates there ends up in
        // childTemp.
        QStringList environment{QStringLiteral("ZAPRA_BACKUP_DESTINATION=") + destination,
                                QStringLiteral("TMPDIR=") + childTemp.path()};
        if (!local)
            environment << QStringLiteral("ZAPRA_BACKUP_TEMP=") + temp.path();
        // Starts this test program again with a filter for the one child test. The two calls
        // differ only in ZAPRA_BACKUP_KILL.
        const auto run = [&](bool kill) {
            return zapra::test::runProcess(zapra::test::binDir() + QStringLiteral("/test_lists"),
                                           {QStringLiteral("--gtest_filter=BackupWriter.ChildWritesABackup")},
                                           kill ? environment + QStringList{QStringLiteral("ZAPRA_BACKUP_KILL=1")}
                                                : environment);
        };
        const zapra::test::ProcessResult killed = run(true);
        // googletest prints this line in its summary after the last test, so a killed child never
        // gets there.
        EXPECT_FALSE(killed.out.contains(QLatin1String("[  PASSED  ]"))) << killed.out.toStdString();
        EXPECT_EQ(FileBytes(destination), QByteArray("an older backup"));
        const QStringList left = FilesOf(local ? folder.path() : temp.path());
        // Two files in either case: the unfinished one together with the older backup, or together
        // with the foreign file.
        EXPECT_EQ(left.size(), 2) << left.join(u' ').toStdString();

        // A new process knows nothing of the killed run and has to find the leftover on disk.
        const zapra::test::ProcessResult next = run(false);
        EXPECT_EQ(next.exitCode, 0) << next.out.toStdString() << next.err.toStdString();
        EXPECT_EQ(FilesOf(folder.path()), QStringList{"drawings.ZBF100"});
        EXPECT_EQ(FilesOf(temp.path()), QStringList{"0123456789ABCDEF0123456789ABCDEF"});
        // Exit code 0 would also come from a skipped child; the changed content shows that a
        // backup was really written.
        EXPECT_NE(FileBytes(destination), QByteArray("an older backup"));
    }
}
