/*
 * Checks the reader of Caesar II result databases against small SQLite files built on the spot and
 * against a real Access file, whole and damaged. A typical test sets the ImpOpt_ globals and the
 * job to be chosen, constructs a reader, then calls SetOptions and ReadData in that order. The
 * constructor opens the file and reports a failure to do so, SetOptions settles job, units and
 * axis, and ReadData fills the cells. Messages collect in one presenter and are compared in order,
 * so tests clear it between steps whose messages must be told apart.
 */
#include "import/excel/CaesarIIImpObj.h"
#include "import/excel/ImportReaders.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "import/ImportOpt.h"
#include "support/TestEnvironment.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

/// Chooses a job by name in the information dialog.
class TJobChooser : public IImportDialogs
{
public:
    // The name as offered to the user, without the three extra characters it is stored with: "MMN"
    // for 'MMN._A'.
    QString job;
    // The list offered last, kept so that a test can check the names and their order.
    QStringList shown;
    bool ShowInformation(TImportInformation &information) override
    {
        shown = information.choices;
        // indexOf gives -1 for a job that is not offered, and the line below then answers as if
        // the dialog had been cancelled.
        information.choice = static_cast<int>(information.choices.indexOf(job));
        return information.choice >= 0;
    }
};

/// Writes a small result database of the six tables (or without
/// INPUT_CONTROL) as SQLite; stored job names carry three more characters.
void makeResultDatabase(const QString &file, bool withControl)
{
    const QString name = QStringLiteral("caesar_fixture");
    {
        // The inner block matters: the connection and the query must be destroyed before
        // removeDatabase is called, or Qt warns that the connection is still in use.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        // One job for each situation: MMN has millimetres and newtons, so its load of 12340 must
        // be read as 12.34; MMKN has kilonewtons already; INCH has inches and pounds. EMPTY has
        // units and an axis but no hanger. The different spellings 'mm.' and 'mm' both have to
        // count as millimetres.
        QStringList statements = {
            "CREATE TABLE INPUT_UNITS (JOBNAME TEXT, LENGTH TEXT, FORCE TEXT)",
            "CREATE TABLE OUTPUT_HANGERS (JOBNAME TEXT, NODE REAL, HOT_LOAD REAL, HOR_MOVEMENT REAL, "
            "HOR_MOVEMENT_AXIAL REAL, HOR_MOVEMENT_LATERAL REAL, VERT_MOVEMENT REAL, SIZE TEXT, NUMREQ REAL)",
            "CREATE TABLE INPUT_HANGERS (JOBNAME TEXT, NODE REAL, AVAIL_SPACE REAL, LOAD_VAR REAL, MAX_TRAVEL REAL)",
            "CREATE TABLE INPUT_NODAL_COORDINATES (JOBNAME TEXT, TO_NODE REAL, TO_NODE_X REAL, TO_NODE_Y REAL, TO_NODE_Z REAL)",
            "CREATE TABLE INPUT_BASIC_ELEMENT_DATA (JOBNAME TEXT, TO_NODE REAL, TO_NODE_NAME TEXT, DELTA_X REAL, DELTA_Y REAL, "
            "DELTA_Z REAL, TEMP_EXP_C1 REAL, TEMP_EXP_C2 REAL, TEMP_EXP_C3 REAL, TEMP_EXP_C4 REAL, TEMP_EXP_C5 REAL, "
            "TEMP_EXP_C6 REAL, TEMP_EXP_C7 REAL, TEMP_EXP_C8 REAL, TEMP_EXP_C9 REAL, DIAMETER REAL, INSUL_THICK REAL)",
            "INSERT INTO INPUT_UNITS VALUES ('MMN._A', 'mm.', 'N.'), ('MMKN._A', 'mm', 'kN'), ('INCH._A', 'in.', 'lb.'), "
            "('EMPTY._A', 'mm', 'N')",
            // Node 10 is a hanger of MMN (mm, N, Z up), 20 of MMKN (Y up), 30 of INCH.
            "INSERT INTO OUTPUT_HANGERS VALUES ('MMN._A', 10, 12340, 1.234, 2.346, 3.456, -4.567, '  VS 12 ', 1), "
            "('MMKN._A', 20, 12.34, 0, 0, 0, 0, 'C', 2), ('INCH._A', 30, 500, 0.5, 0.25, 0.125, 1, 'X', 1)",
            "INSERT INTO INPUT_HANGERS VALUES ('MMN._A', 10, 300.004, 25, 50), ('MMKN._A', 20, 1, 2, 3), "
            "('INCH._A', 30, 4, 5, 6)",
            "INSERT INTO INPUT_NODAL_COORDINATES VALUES ('MMN._A', 10, 1000.126, 2000, 3000), ('MMKN._A', 20, 0, 0, 0), "
            "('INCH._A', 30, 0, 0, 0)",
            "INSERT INTO INPUT_BASIC_ELEMENT_DATA VALUES ('MMN._A', 10, 'H-10', 100, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 168.3, 50), "
            "('MMKN._A', 20, 'H-20', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 60.3, 0), "
            "('INCH._A', 30, 'H-30', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6.625, 0)",
        };
        // The pair (VERT_J, VERT_K) gives the vertical axis: (0, 1) is Z up and (1, 0) is Y up.
        // INCH has (0, 0), which names neither, so no axis message is expected for it.
        if (withControl) {
            statements << "CREATE TABLE INPUT_CONTROL (JOBNAME TEXT, VERT_J INTEGER, VERT_K INTEGER)"
                       << "INSERT INTO INPUT_CONTROL VALUES ('MMN._A', 0, 1), ('MMKN._A', 1, 0), ('INCH._A', 0, 0), "
                          "('EMPTY._A', 0, 1)";
        }
        // ASSERT_TRUE leaves this helper at the first statement that fails, and prints the
        // statement with the driver's reason.
        for (const QString &s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Gives each test its own folder with a complete result.db, a job chooser in place of the dialog,
// and a presenter that records messages.
class CaesarIIReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The import options are globals that outlive a test. They are reset here and again in
        // TearDown, so neither an earlier test nor this one leaves settings behind.
        ResetImportOptions();
        previous = SetImportDialogs(&chooser);
        file = dir.filePath(QStringLiteral("result.db"));
        makeResultDatabase(file, true);
    }
    void TearDown() override
    {
        // The chooser is a member and dies with the fixture, so the earlier dialogs must be back
        // in place before that.
        SetImportDialogs(previous);
        ResetImportOptions();
    }
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &r : presenter.Requests())
            texts << r.text;
        return texts;
    }

    QTemporaryDir dir;
    QString file;
    TJobChooser chooser;
    IImportDialogs *previous = nullptr;
    TScriptedMessagePresenter presenter;
    // Declared after the presenter it points to. Members are destroyed in reverse order, so the
    // scope ends while the presenter still exists.
    TScopedMessagePresenter scope{&presenter};
};

} // namespace

TEST_F(CaesarIIReaderTest, UnitsAxesAndColumns)
{
    // A units message is expected when the file changes the setting: MMN turns feet and inches
    // off, the first INCH case turns them on, and the other two find them right already. With
    // axialLateral the horizontal movement fills two columns instead of one, hence 29 against 28,
    // and moveX comes from the axial value: for INCH 0.25 instead of 0.5.
    const struct
    {
        const char *job;
        bool axialLateral;
        bool feetInchBefore;
        QStringList boxes;
        int columns;
        QString load;
        QString moveX;
        bool feetInchAfter;
        bool zUp;
    } cases[] = {
        {"MMN", true, true, {"Change import units to mm !", "Z-up axis is selected!"}, 29, "12.34", "2.35", false, true},
        {"MMKN", true, false, {"Y-up axis is selected!"}, 29, "12.34", "0", false, false},
        {"INCH", false, false, {"Change import units to unc !"}, 28, "500", "0.5", true, true},
        {"INCH", true, true, {}, 29, "500", "0.25", true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.job);
        // Set before the reader is constructed, because the number of columns is checked right
        // after construction, before any job has been chosen.
        ImpOpt_CaesarAxialLateral = c.axialLateral;
        ImpOpt_FeetInchInput = c.feetInchBefore;
        // Starting from true, the Y-up job shows a real change, while the INCH job, which names no
        // axis, shows that the setting is left as it was.
        ImpOpt_ZAxisUp = true;
        // Starts as true so that the check for false further down proves SetOptions cleared it.
        ImpOpt_LoadIsCold = true;
        ImpOpt_CaesarConfigNo = QStringLiteral("3");
        // Drops the messages of the case before, as the list is compared as a whole.
        presenter.Clear();
        chooser.job = QLatin1String(c.job);
        TCaesarII_ImpObj reader(file);
        EXPECT_EQ(reader.TypeName(), QStringLiteral("Caesar II stress analysis database"));
        EXPECT_EQ(reader.FieldAssociation().size(), c.columns);
        ASSERT_TRUE(reader.SetOptions());
        EXPECT_EQ(chooser.shown, (QStringList{"MMN", "MMKN", "INCH", "EMPTY"}));
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_EQ(ImpOpt_FeetInchInput, c.feetInchAfter);
        EXPECT_EQ(ImpOpt_ZAxisUp, c.zUp);
        EXPECT_FALSE(ImpOpt_LoadIsCold);
        EXPECT_TRUE(ImpOpt_ImportFileInfo.startsWith(QLatin1String("CaesarII ")));
        ASSERT_TRUE(reader.ReadData());
        EXPECT_EQ(reader.Rows(), 1);
        EXPECT_EQ(reader.Cols(), c.columns);
        // Rows and columns count from 1. The last column does not come from the file: it repeats
        // ImpOpt_CaesarConfigNo.
        EXPECT_EQ(reader.Cells(1, 3), c.load);
        EXPECT_EQ(reader.Cells(1, 4), c.moveX);
        EXPECT_EQ(reader.Cells(1, c.columns), QStringLiteral("3"));
    }
}

TEST_F(CaesarIIReaderTest, TheCellsOfANewLayoutRow)
{
    ImpOpt_CaesarAxialLateral = true;
    // The quote and the SQL behind it must come back unchanged as the text of the last cell, and
    // the hanger table must still be there to be read.
    ImpOpt_CaesarConfigNo = QStringLiteral("1'; DROP TABLE OUTPUT_HANGERS; --");
    chooser.job = QStringLiteral("MMN");
    TCaesarII_ImpObj reader(file);
    ASSERT_TRUE(reader.SetOptions());
    ASSERT_TRUE(reader.ReadData());
    // Numbers are rounded to two places and lose trailing zeros: 1000.126 becomes 1000.13 and
    // 300.004 becomes 300. The size '  VS 12 ' loses its outer blanks. The nine temperatures,
    // stored as 1 to 9, appear in reverse order.
    const QStringList expected = {"H-10", "10", "12.34", "2.35", "3.46", "-4.57", "VS 12", "1", "300", "25", "50",
                                  "1000.13", "2000", "3000", "100", "0", "0", "9", "8", "7", "6", "5", "4", "3", "2",
                                  "1", "168.3", "50", "1'; DROP TABLE OUTPUT_HANGERS; --"};
    QStringList row;
    for (int c = 1; c <= reader.Cols(); ++c)
        row << reader.Cells(1, c);
    EXPECT_EQ(row, expected);
}

TEST_F(CaesarIIReaderTest, AJobWithoutHangersReadsNothingSilently)
{
    chooser.job = QStringLiteral("EMPTY");
    TCaesarII_ImpObj reader(file);
    ASSERT_TRUE(reader.SetOptions());
    // SetOptions has just announced the axis of this job, so the list is emptied to show that
    // ReadData itself adds nothing. The caller learns of the empty job from the false result
    // alone.
    presenter.Clear();
    EXPECT_FALSE(reader.ReadData());
    EXPECT_TRUE(presenter.Requests().empty());
}

TEST_F(CaesarIIReaderTest, AMissingTableFailsTheStatementThatReadsIt)
{
    // A second file name, because SetUp has already made a complete database as result.db.
    const QString noControl = dir.filePath(QStringLiteral("nocontrol.db"));
    makeResultDatabase(noControl, false);
    chooser.job = QStringLiteral("MMN");
    ImpOpt_FeetInchInput = true; // the units statement still runs and says so
    TCaesarII_ImpObj reader(noControl);
    EXPECT_FALSE(reader.SetOptions());
    // The order shows how far SetOptions gets: the units are read and switched before the axis
    // statement fails, so their message stands although the call returns false.
    EXPECT_EQ(boxes(), (QStringList{"Change import units to mm !", "SQL - Query_CoordinateDef Query can not be executed !"}));
}

TEST_F(CaesarIIReaderTest, AnAccessFileWithoutResultTablesAndADamagedFile)
{
    // A real Access file, but no result tables: the first statement fails.
    TCaesarII_ImpObj access(zapra::test::sourceDir() + QStringLiteral("/tests/fixtures/mdb/DateTestDatabase.mdb"));
    // The file opens without complaint; the missing tables do not show until SetOptions asks for
    // the job list.
    EXPECT_TRUE(presenter.Requests().empty());
    EXPECT_FALSE(access.SetOptions());
    EXPECT_EQ(boxes(), QStringList{"SQL - Jobname Query can not be executed !"});

    presenter.Clear();
    const QString damaged = dir.filePath(QStringLiteral("damaged.mdb"));
    {
        // The block closes the file, and so writes it out, before the reader opens it.
        QFile f(damaged);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, 'x'));
    }
    TCaesarII_ImpObj reader(damaged);
    // The constructor reports the failure itself. ASSERT rather than EXPECT, since front() on an
    // empty list below would be undefined.
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_TRUE(boxes().front().startsWith(QLatin1String("Caesar II DB file can not be opened !\n")));
    // The fixed text with its line break is 38 characters long, so more than 40 means that a
    // reason follows it.
    EXPECT_GT(boxes().front().size(), 40);
    // A reader that could not open its file can still be called; both steps answer false.
    EXPECT_FALSE(reader.SetOptions());
    EXPECT_FALSE(reader.ReadData());
}

TEST_F(CaesarIIReaderTest, TheImportChoosesTheReaderByExtension)
{
    // Has to run before ReadFileData, which looks among the registered readers for one that fits
    // the extension.
    RegisterSpreadsheetImportReaders();
    // The .mdb extension chooses the reader; this SQLite result file is read as it is.
    const QString mdb = dir.filePath(QStringLiteral("result.mdb"));
    ASSERT_TRUE(QFile::copy(file, mdb));
    ImpOpt_CaesarAxialLateral = false;
    chooser.job = QStringLiteral("MMKN");
    TImportData data;
    QString name = mdb;
    ASSERT_TRUE(data.ReadFileData(name));
    EXPECT_EQ(data.FileType(), ftCaesarII);
    ASSERT_NE(dynamic_cast<TCaesarII_ImpObj *>(data.ImportObject()), nullptr);
    EXPECT_TRUE(ImpOpt_AxisFromFile);
    // One column fewer than with separate axial and lateral movements, as that option was switched
    // off above.
    EXPECT_EQ(data.Cols(), 28);
    EXPECT_EQ(data.Cells(1, 1), QStringLiteral("H-20"));
    EXPECT_EQ(data.FieldAssociation().size(), 28);
}

TEST_F(CaesarIIReaderTest, SeededDamageOfAnAccessFileEndsInAMessage)
{
    QFile original(zapra::test::sourceDir() + QStringLiteral("/tests/fixtures/mdb/DateTestDatabase.mdb"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    const QString damaged = dir.filePath(QStringLiteral("damaged.mdb"));
    // A fixed seed, and a generator whose sequence the C++ standard lays down, make the damage the
    // same on each run, so the run number in a failure is enough to repeat it.
    std::mt19937 random(3602);
    for (int run = 0; run < 30; ++run) {
        // Starts again from the undamaged bytes, so the changes of one run do not add to those of
        // the next.
        QByteArray mutated = bytes;
        // The header, the catalogue and the table pages lie in the first pages.
        const int changes = 1 + static_cast<int>(random() % 16);
        // Overwrites 1 to 16 bytes at offsets below 16 * 4096 = 65536; the fixture must be at
        // least that long. An offset may come up twice, or a byte may get the value it already
        // had.
        for (int i = 0; i < changes; ++i)
            mutated[static_cast<qsizetype>(random() % (16u * 4096u))] = static_cast<char>(random() & 0xff);
        QFile out(damaged);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(mutated);
        // Closing writes the buffered bytes to disk before the reader opens the file.
        out.close();
        presenter.Clear();
        TCaesarII_ImpObj reader(damaged);
        // Either the file opens (and, lacking result tables, the job list
        // fails with its message) or the opening says why it failed.
        const bool opened = presenter.Requests().empty();
        // Holds in both outcomes: a file that opens has no job list to offer, and one that does
        // not open cannot be asked.
        EXPECT_FALSE(reader.SetOptions()) << "run " << run;
        ASSERT_FALSE(presenter.Requests().empty()) << "run " << run;
        const QString first = presenter.Requests().front().text;
        // The first message tells the outcomes apart: the job list failed in SetOptions, or the
        // constructor gave up with a reason after its fixed text.
        if (opened)
            EXPECT_EQ(first, QStringLiteral("SQL - Jobname Query can not be executed !")) << "run " << run;
        else
            EXPECT_TRUE(first.startsWith(QLatin1String("Caesar II DB file can not be opened !\n")) && first.size() > 40)
                << first.toStdString();
    }
}

namespace {

/// Runs `statements` on a new SQLite file.
void makeDatabase(const QString &file, const QStringList &statements)
{
    const QString name = QStringLiteral("caesar_crafted");
    {
        // Same block as in makeResultDatabase, for the same reason: no connection object may be
        // left when the name is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        for (const QString &s : statements)
            ASSERT_TRUE(q.exec(s)) << s.toStdString() << ": " << q.lastError().text().toStdString();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

TEST_F(CaesarIIReaderTest, AFileWhoseTablesAreViewsIsRefusedBeforeAnyStatementRuns)
{
    // A recursive view never ends and grows without bound when it is read.
    const QString crafted = dir.filePath(QStringLiteral("view.db"));
    // INPUT_CONTROL is an ordinary table, so the refusal can name INPUT_UNITS alone. Read as a
    // table, the view would give 'JOB1._A', 'JOB2._A' and so on without end.
    makeDatabase(crafted, {"CREATE TABLE INPUT_CONTROL (JOBNAME TEXT, VERT_J INTEGER, VERT_K INTEGER)",
                           "CREATE VIEW INPUT_UNITS AS WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) "
                           "SELECT 'JOB' || n || '._A' AS JOBNAME, 'mm' AS LENGTH, 'N' AS FORCE FROM r"});
    chooser.job = QStringLiteral("JOB1");
    TCaesarII_ImpObj reader(crafted);
    // Already there after construction: the kind of each table is checked on opening, before the
    // job list would read the view.
    EXPECT_EQ(boxes(), QStringList{"Caesar II DB file can not be opened !\nINPUT_UNITS is not a plain table (view)."});
    presenter.Clear();
    EXPECT_FALSE(reader.SetOptions());
    // The refused file stays closed, so the job list fails with a message instead of starting to
    // read.
    EXPECT_EQ(boxes(), QStringList{"SQL - Jobname Query can not be executed !"});
}

TEST_F(CaesarIIReaderTest, AJoinThatWouldRunForLongIsStoppedWithAMessage)
{
    // 20,000 hangers of one job sharing four node numbers: the join of the
    // four tables would make 20,000^4 / 4^3 rows.
    const QString crafted = dir.filePath(QStringLiteral("join.db"));
    // n % 4 spreads the 20,000 rows of each table evenly over nodes 0 to 3, 5,000 a node. Joined
    // on the node, each gives 5,000^4 rows, and the four together 2.5 * 10^15, the figure above.
    makeDatabase(crafted, {
        "CREATE TABLE INPUT_UNITS (JOBNAME TEXT, LENGTH TEXT, FORCE TEXT)",
        "CREATE TABLE INPUT_CONTROL (JOBNAME TEXT, VERT_J INTEGER, VERT_K INTEGER)",
        "CREATE TABLE OUTPUT_HANGERS (JOBNAME TEXT, NODE REAL, HOT_LOAD REAL, HOR_MOVEMENT REAL, "
        "HOR_MOVEMENT_AXIAL REAL, HOR_MOVEMENT_LATERAL REAL, VERT_MOVEMENT REAL, SIZE TEXT, NUMREQ REAL)",
        "CREATE TABLE INPUT_HANGERS (JOBNAME TEXT, NODE REAL, AVAIL_SPACE REAL, LOAD_VAR REAL, MAX_TRAVEL REAL)",
        "CREATE TABLE INPUT_NODAL_COORDINATES (JOBNAME TEXT, TO_NODE REAL, TO_NODE_X REAL, TO_NODE_Y REAL, TO_NODE_Z REAL)",
        "CREATE TABLE INPUT_BASIC_ELEMENT_DATA (JOBNAME TEXT, TO_NODE REAL, TO_NODE_NAME TEXT, DELTA_X REAL, DELTA_Y REAL, "
        "DELTA_Z REAL, TEMP_EXP_C1 REAL, TEMP_EXP_C2 REAL, TEMP_EXP_C3 REAL, TEMP_EXP_C4 REAL, TEMP_EXP_C5 REAL, "
        "TEMP_EXP_C6 REAL, TEMP_EXP_C7 REAL, TEMP_EXP_C8 REAL, TEMP_EXP_C9 REAL, DIAMETER REAL, INSUL_THICK REAL)",
        "INSERT INTO INPUT_UNITS VALUES ('JOB._A', 'mm', 'N')",
        "INSERT INTO INPUT_CONTROL VALUES ('JOB._A', 0, 1)",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20000) "
        "INSERT INTO OUTPUT_HANGERS SELECT 'JOB._A', n % 4, n, 0, 0, 0, 0, 'S', 1 FROM r",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20000) "
        "INSERT INTO INPUT_HANGERS SELECT 'JOB._A', n % 4, n, 0, 0 FROM r",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20000) "
        "INSERT INTO INPUT_NODAL_COORDINATES SELECT 'JOB._A', n % 4, n, 0, 0 FROM r",
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < 20000) "
        "INSERT INTO INPUT_BASIC_ELEMENT_DATA SELECT 'JOB._A', n % 4, 'H-' || n, n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
        "168.3, 0 FROM r",
    });
    chooser.job = QStringLiteral("JOB");
    TCaesarII_ImpObj reader(crafted);
    // All tables are plain ones, so opening has nothing to object to; the trouble lies in the
    // amount of work alone.
    ASSERT_TRUE(presenter.Requests().empty()) << boxes().join(u'|').toStdString();
    // The work stops at its limit, or at the most rows that are read.
    const bool opened = reader.SetOptions();
    // ReadData is called only if SetOptions succeeded, so a failure there cannot add a second
    // error message.
    const bool read = opened && reader.ReadData();
    EXPECT_FALSE(read);
    // The axis note of the job, then the reason.
    ASSERT_EQ(presenter.Requests().size(), 2u) << boxes().join(u'|').toStdString();
    EXPECT_EQ(boxes().front(), QStringLiteral("Z-up axis is selected!"));
    const QString text = boxes().back();
    // Which limit is met first depends on the speed of the machine: five seconds of work or
    // 200,000 rows. Either ending is right, so both texts are accepted.
    EXPECT_TRUE(text == QStringLiteral("The Caesar II DB file takes too long to read (more than 5 s); it may be damaged.")
                || text == QStringLiteral("The Caesar II DB file holds more than 200000 hanger rows; it cannot be "
                                          "imported."))
        << text.toStdString();
}
