// A backup file opened for reading back: a private copy, the drawings in
// list order, refusals of files that are no backup, the file's bytes kept.
#include "BackupFixture.h"

#include "common/LanguageModules.h"
#include "data/uSchemaUpdates.h"
#include "platform/db/FirebirdBackup.h"
#include "support/TestEnvironment.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "lists/uBackupReadIn.h"
#include "lists/uBackupReader.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

using zapra::test::BackupFixture;

namespace {

using BackupReader = BackupFixture;

QByteArray Hash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

/// The newest version of the shipped update scripts.
QString NewestVersion()
{
    const auto scripts = zapra::data::CollectUpdateScripts(zapra::data::shippedUpdatesDirectory(),
                                                           QString::fromLatin1(zapra::data::ProjectUpdatePrefix),
                                                           QString::fromLatin1(zapra::data::InitialVersion));
    return scripts.isEmpty() ? QString::fromLatin1(zapra::data::InitialVersion) : scripts.last().version;
}

void WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST_F(BackupReader, OpensAPrivateCopyAndListsTheDrawingsInListOrder)
{
    ASSERT_TRUE(Writer({Key3, Key1, Key2}, Destination()).Run().ok());
    QFile::setPermissions(Destination(), QFile::ReadOwner | QFile::ReadGroup);
    const QByteArray before = Hash(Destination());
    {
        zapra::lists::TBackupFile file(zapra::db::ConnectionDef{});
        ASSERT_TRUE(file.Open(Destination())) << file.Message().toStdString();
        EXPECT_EQ(file.Version(), NewestVersion()) << "the writer's file is at the program's version";
        const QList<QStringList> rows = file.Drawings();
        ASSERT_EQ(rows.size(), 3);
        EXPECT_EQ(rows[0], (QStringList{"3", "100", "A-3", "", "", "100000003", "1"}));
        EXPECT_EQ(rows[1][5], QStringLiteral("100000001"));
        EXPECT_EQ(rows[2][6], QStringLiteral("3"));
    }
    EXPECT_EQ(Hash(Destination()), before) << "the chosen file is never opened itself";
}

TEST_F(BackupReader, FilesThatAreNoBackupAreRefusedWithTheirMessage)
{
    ASSERT_TRUE(Writer({Key1}, Destination()).Run().ok());
    const QString noColumn = QDir(out.path()).filePath(QStringLiteral("no-column.ZBF100"));
    ASSERT_TRUE(QFile::copy(Destination(), noColumn));
    const auto dropped = zapra::test::isql(noColumn, "ALTER TABLE KONSTR10 DROP K_SAV_ORDER;\nCOMMIT;\n");
    ASSERT_EQ(dropped.exitCode, 0) << dropped.err.toStdString();
    const QString newer = QDir(out.path()).filePath(QStringLiteral("newer.ZBF100"));
    ASSERT_TRUE(QFile::copy(Destination(), newer));
    const auto recorded = zapra::test::isql(
        newer, "insert into InfoTab (version, executed_sql) values ('99_00_00_0001', 'a later program');\nCOMMIT;\n");
    ASSERT_EQ(recorded.exitCode, 0) << recorded.err.toStdString();
    const QString random = QDir(out.path()).filePath(QStringLiteral("random.ZBF100"));
    QByteArray noise(64 * 1024, '\0');
    for (char &c : noise)
        c = char(QRandomGenerator::global()->bounded(256));
    WriteBytes(random, noise);
    QFile whole(Destination());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const QString truncated = QDir(out.path()).filePath(QStringLiteral("truncated.ZBF100"));
    WriteBytes(truncated, bytes.left(bytes.size() / 8));
    const QString halfFile = QDir(out.path()).filePath(QStringLiteral("half.ZBF100"));
    WriteBytes(halfFile, bytes.left(bytes.size() / 2));
    const QString noOtherColumn = QDir(out.path()).filePath(QStringLiteral("no-info-column.ZBF100"));
    ASSERT_TRUE(QFile::copy(Destination(), noOtherColumn));
    const auto droppedInfo = zapra::test::isql(noOtherColumn, "ALTER TABLE KONSTR10 DROP K_INFO1;\nCOMMIT;\n");
    ASSERT_EQ(droppedInfo.exitCode, 0) << droppedInfo.err.toStdString();
    const QString sqlite = QDir(out.path()).filePath(QStringLiteral("sqlite.ZBF100"));
    WriteBytes(sqlite, QByteArray("SQLite format 3", 16) + QByteArray(4080, '\0'));

    struct Case
    {
        QString file;
        QString message;
    } cases[] = {
        {QDir(out.path()).filePath(QStringLiteral("missing.ZBF100")), QStringLiteral("Can not open write protected database files !")},
        {random, QStringLiteral("Couldn't open database !\r\r")},
        {sqlite, QStringLiteral("Couldn't open database !\r\r")},
        {noColumn, QStringLiteral("This is not a ZAPRA Backup file !\r\rKONSTR10.K_SAV_ORDER")},
        {noOtherColumn, QStringLiteral("This is not a ZAPRA Backup file !\r\rKONSTR10.K_INFO1")},
        {truncated, QStringLiteral("Couldn't open database !\r\r")},
        // Cut in the middle: the engine reads the header and fails later,
        // on the catalogue of tables or on the rows: damaged, never "not a
        // backup".
        {halfFile, QStringLiteral("The backup file is damaged\r\r")},
        {newer, QStringLiteral("The backup file has the database version 99_00_00_0001, newer than %1 of this "
                               "program: it cannot be read.").arg(NewestVersion())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QByteArray before = Hash(c.file);
        zapra::lists::TBackupFile file(zapra::db::ConnectionDef{});
        EXPECT_FALSE(file.Open(c.file));
        if (c.message.isEmpty())
            EXPECT_TRUE(file.Message().startsWith(QStringLiteral("Couldn't open database !\r\r"))
                        || file.Message().startsWith(QStringLiteral("This is not a ZAPRA Backup file !\r\r")))
                << file.Message().toStdString();
        else
            EXPECT_TRUE(file.Message().startsWith(c.message)) << file.Message().toStdString();
        EXPECT_EQ(Hash(c.file), before);
    }
}

// A backup whose parts list has a damaged page in the middle: the check
// program refuses it as damaged; read in without it (the engine reads the
// drawings and stops at the page), the read-in ends with the error naming
// the table and the file, and nothing is stored.
TEST_F(BackupReader, ADamagedPageOfThePartsListIsRefusedWithNothingStored)
{
    zapra::db::Connection &project = connection(zapra::data::DatabaseKind::Project);
    for (int pos = 3; pos <= 400; ++pos)
        zapra::test::insertMinimalRow(project, "KONBTL10", {"KB_F_NR_AUS", "KB_POS", "KB_BTL_ZUS"},
                                      {Key1, pos, QString(16, QChar(u'a' + pos % 26))});
    ASSERT_TRUE(Writer({Key3, Key1, Key2}, Destination()).Run().ok());
    const int relation = zapra::test::RelationOf(Destination(), "KONBTL10");
    QFile file(Destination());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    const QList<qint64> pages = zapra::test::DataPagesOf(bytes, relation);
    ASSERT_GE(pages.size(), 3) << "relation " << relation;
    // The second page claims to be a page of another kind.
    bytes[pages.at(1)] = 7;
    const QString damaged = QDir(out.path()).filePath(QStringLiteral("damaged.ZBF100"));
    WriteBytes(damaged, bytes);

    {
        zapra::lists::TBackupFile checked(zapra::db::ConnectionDef{});
        EXPECT_FALSE(checked.Open(damaged));
        EXPECT_TRUE(checked.Message().startsWith(QStringLiteral("The backup file is damaged\r\rIn the table KONBTL10.\r")))
            << checked.Message().toStdString();
    }

    project.exec(QStringLiteral("DELETE FROM KONSTR10 WHERE K_F_NR_AUS IN (?, ?, ?)"), {Key1, Key2, Key3});
    zapra::lists::TBackupFile unchecked(zapra::db::ConnectionDef{});
    const bool opened = unchecked.OpenInThisProcess(damaged);
    ASSERT_TRUE(opened) << unchecked.Message().toStdString();
    zapra::lists::TBackupReadIn readIn(unchecked);
    readIn.Drawings = {{Key3, 3, 100}, {Key1, 1, 100}, {Key2, 2, 100}};
    readIn.Ask = [](TMsgDlgType, const QString &) { return true; };
    QStringList boxes;
    readIn.Tell = [&](TMsgDlgType, const QString &text) { boxes << text; };
    EXPECT_EQ(readIn.Run(), zapra::lists::TReadInEnd::Failed);
    ASSERT_EQ(boxes.size(), 2) << boxes.join(u'|').toStdString();
    EXPECT_TRUE(boxes[0].contains(QStringLiteral("The table KONBTL10 of the file %1 cannot be read whole: the file is "
                                                 "damaged.")
                                      .arg(damaged)))
        << boxes[0].toStdString();
    EXPECT_EQ(zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                                QStringLiteral("SET HEADING OFF;\nSELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS IN "
                                               "(100000001, 100000002, 100000003);\n"))
                  .out.trimmed(),
              QStringLiteral("0"));
}

// Backups damaged in the ways files from elsewhere come: cut short, bytes
// changed at random, a text file. Each ends in a box; none takes the
// program down (the engine reads them in a process of its own).
TEST_F(BackupReader, CraftedFilesEndInABoxWithTheProgramRunning)
{
    ASSERT_TRUE(Writer({Key3, Key1, Key2}, Destination()).Run().ok());
    QFile whole(Destination());
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    QStringList files;
    const auto add = [&](const QString &name, const QByteArray &content) {
        files << QDir(out.path()).filePath(name);
        WriteBytes(files.back(), content);
    };
    add(QStringLiteral("cut.ZBF100"), bytes.left(bytes.size() * 3 / 4));
    add(QStringLiteral("text.ZBF100"), QByteArray("ZAPRA backup of 3 drawings\nnothing else here\n").repeated(200));
    QRandomGenerator random(102);
    for (int n = 0; n < 12; ++n) {
        QByteArray flipped = bytes;
        // Past the header page, so the engine takes the file for a database.
        for (int i = 0; i < 64; ++i)
            flipped[8192 + random.bounded(int(flipped.size()) - 8192)] ^= char(1 << random.bounded(8));
        add(QStringLiteral("flipped-%1.ZBF100").arg(n), flipped);
    }
    int refused = 0;
    for (const QString &path : std::as_const(files)) {
        SCOPED_TRACE(path.toStdString());
        zapra::lists::TBackupFile file(zapra::db::ConnectionDef{});
        if (file.Open(path)) {
            // What the check read whole lists as a sound file does.
            EXPECT_TRUE(file.Message().isEmpty());
            continue;
        }
        ++refused;
        EXPECT_FALSE(file.Message().isEmpty());
        EXPECT_FALSE(file.Message().startsWith(QStringLiteral("This is not a ZAPRA Backup file !\r\rKONBTL10")))
            << file.Message().toStdString();
    }
    EXPECT_GE(refused, 2) << "the cut and the text file at least";
}

// What would run in the program once the restored copy is opened: a
// project backup holds only the triggers of the project schema, and no
// procedure, function or package. A file with any other is refused before
// anything of it is restored or read in.
TEST_F(BackupReader, AFileWithRoutinesTheProjectSchemaDoesNotHaveIsRefused)
{
    ASSERT_TRUE(Writer({Key1, Key2}, Destination()).Run().ok());
    const struct
    {
        const char *name;
        const char *ddl;
        const char *named;
    } cases[] = {
        {"on-connect", "CREATE TRIGGER T_CONNECT ON CONNECT AS BEGIN END", "It holds the trigger T_CONNECT"},
        {"table-trigger", "CREATE TRIGGER T_MORE FOR KONSTR10 BEFORE UPDATE AS BEGIN END", "It holds the trigger T_MORE"},
        {"procedure", "CREATE PROCEDURE P_RUN AS BEGIN END", "It holds the procedure P_RUN"},
        {"function", "CREATE FUNCTION F_ONE RETURNS INTEGER AS BEGIN RETURN 1; END", "It holds the function F_ONE"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QDir(out.path()).filePath(QString::fromLatin1(c.name) + QStringLiteral(".ZBF100"));
        ASSERT_TRUE(QFile::copy(Destination(), path));
        const zapra::test::ProcessResult added = zapra::test::isql(
            path, QStringLiteral("SET TERM ^ ;\n%1^\nSET TERM ; ^\nCOMMIT;\n").arg(QString::fromLatin1(c.ddl)));
        ASSERT_EQ(added.exitCode, 0) << added.err.toStdString() << added.out.toStdString();
        for (int read = 1; read <= 2; ++read) {
            zapra::lists::TBackupFile file(zapra::db::ConnectionDef{});
            EXPECT_FALSE(file.Open(path));
            EXPECT_EQ(file.Message(), QStringLiteral("This is not a ZAPRA Backup file !\r\r%1, which a project database "
                                                     "does not have.")
                                          .arg(QString::fromLatin1(c.named)));
        }
    }
    // The writer's own file has only the schema's triggers.
    zapra::lists::TBackupFile sound(zapra::db::ConnectionDef{});
    EXPECT_TRUE(sound.Open(Destination())) << sound.Message().toStdString();
}

// Without the engine's backup program every file would be refused as
// damaged: the box says that a tool is missing, and which.
TEST_F(BackupReader, WithoutTheBackupProgramTheBoxNamesTheMissingTool)
{
    ASSERT_TRUE(Writer({Key1}, Destination()).Run().ok());
    const QString copy = QDir(out.path()).filePath(QStringLiteral("copy.ZBF100"));
    ASSERT_TRUE(QFile::copy(Destination(), copy));
    const QString previous = zapra::db::SetBackupProgram(QDir(out.path()).filePath(QStringLiteral("no-such/gbak")));
    const QString message = zapra::lists::TBackupFile::CheckAndRestoreCopy(
        copy, zapra::db::ConnectionDef{}, QDir(out.path()).filePath(QStringLiteral("restored")), 60000);
    zapra::db::SetBackupProgram(previous);
    EXPECT_EQ(message, QStringLiteral("A backup file cannot be read without its tool.\r\r%1 is not installed (Debian "
                                      "package firebird3.0-utils; make run installs it).")
                           .arg(QDir(out.path()).filePath(QStringLiteral("no-such/gbak"))));
    EXPECT_FALSE(QFile::exists(QDir(out.path()).filePath(QStringLiteral("restored"))));
}

// The check program's answer reaches the user in the session's language:
// the heading and where, the engine's own words as it gave them.
TEST_F(BackupReader, TheDamagedFilesBoxSaysWhereInTheSessionsLanguage)
{
    const QString program = zapra::test::binDir() + QStringLiteral("/ZapraV10");
    if (!QFile::exists(program + QStringLiteral(".DE")))
        GTEST_SKIP() << "no German module beside the program";
    const QString previous = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(program);
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    const QString damaged = zapra::lists::TBackupFile::TranslatedCheckText(
        zapra::lists::TBackupFile::DamagedText(QStringLiteral("KONBTL10"), QStringLiteral("File size is less than expected")));
    const QString missing = zapra::lists::TBackupFile::TranslatedCheckText(zapra::lists::TBackupFile::ToolMissingText());
    UnloadLanguageResourceModule();
    SetLanguageModuleProgramFile(previous);
    EXPECT_EQ(damaged, QString::fromUtf8("Die Sicherungsdatei ist beschädigt\r\rIn der Tabelle KONBTL10.\r"
                                         "File size is less than expected"));
    EXPECT_TRUE(missing.startsWith(QString::fromUtf8("Ohne ihr Werkzeug kann keine Sicherungsdatei gelesen werden.\r\r")))
        << missing.toStdString();
    EXPECT_TRUE(missing.contains(QStringLiteral("(Debian-Paket firebird3.0-utils; make run installiert es).")))
        << missing.toStdString();
}

// A backup step that stops reporting (a damaged page the engine loops on)
// is stopped long before the file's whole time, naming the table it was
// in; one that goes on reporting runs as long as it needs. The engine's
// program is stood in for by scripts that report as gbak does.
TEST_F(BackupReader, AStuckBackupStepIsToldApartFromALongOne)
{
    const auto script = [&](const QString &name, const QString &body) {
        const QString path = QDir(out.path()).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("#!/bin/sh\n%1\n").arg(body).toUtf8());
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    };
    const QString stuck = script(QStringLiteral("stuck-gbak"),
                                 QStringLiteral("echo 'gbak:    writing data for table KONBTL10'\nexec sleep 60"));
    const QString moving = script(QStringLiteral("moving-gbak"),
                                  QStringLiteral("for n in 1 2 3 4 5 6; do echo \"gbak: $n records written\"; sleep 0.4; "
                                                 "done"));
    const QString source = QDir(out.path()).filePath(QStringLiteral("source.ZBF100"));
    const QString target = QDir(out.path()).filePath(QStringLiteral("target"));
    const QString previous = zapra::db::SetBackupProgram(stuck);
    zapra::db::TBackupRestoreRun run;
    run.timeoutMs = 120000;
    run.stallMs = 1500;
    EXPECT_FALSE(zapra::db::copyThroughBackupAndRestore(source, target, QString(), run));
    EXPECT_TRUE(run.stalled);
    EXPECT_EQ(run.table, QStringLiteral("KONBTL10"));
    EXPECT_TRUE(run.error.contains(QStringLiteral("stopped moving on for 1 s"))) << run.error.toStdString();

    // Quiet for less than the stall time between its lines, longer in all.
    zapra::db::SetBackupProgram(moving);
    zapra::db::TBackupRestoreRun longRun;
    longRun.timeoutMs = 120000;
    longRun.stallMs = 1500;
    EXPECT_TRUE(zapra::db::copyThroughBackupAndRestore(source, target, QString(), longRun)) << longRun.error.toStdString();
    EXPECT_FALSE(longRun.stalled);
    zapra::db::SetBackupProgram(previous);
}
