// Project rows, the defaults shared between the user and the project, and
// the print table, on fresh databases.
#include "CatalogueFixture.h"

#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uProjectRecords.h"
#include "data/store/uSupportRecordStore.h"
#include "data/config/uZapraV10Config.h"

#include <QSqlQuery>
#include <QSqlRecord>

using zapra::data::DatabaseKind;

namespace {

// The user's defaults are in row 1 of FIRDAT in the global database, a project's in its PRJINF10
// row, largely under the same column names. The helpers change and read both by SQL, so the tests
// check what was stored and not what a dataset shows.
class ProjectRecords : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        // The base class sets up first; ProgramDir is assigned afterwards so that the value set
        // here is the one that stays.
        CatalogueFixture::SetUp();
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
    }

    zapra::db::Connection &global() { return connection(DatabaseKind::Global); }

    /// A user default changed the way the options dialog would store it.
    void setUserColumns(const QString &assignments, const QVariantList &values = {})
    {
        // Only the assignments are pasted into the statement, so their column names can vary;
        // values can be bound through placeholders.
        global().exec(QStringLiteral("UPDATE FIRDAT SET %1 WHERE F_NR = 1").arg(assignments), values);
        // Without this the open FIRDAT dataset could still show the defaults from before the
        // update.
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    }

    // Returns all columns, so comparing two calls reveals a change in any of them. The list is
    // empty if the project does not exist.
    QVariantList projectRow(qint64 id)
    {
        QSqlQuery q = project().exec(QStringLiteral("SELECT * FROM PRJINF10 WHERE ID = ?"), {id});
        QVariantList row;
        if (q.next())
            for (int i = 0; i < q.record().count(); ++i)
                row << q.value(i);
        return row;
    }

    QVariant projectValue(qint64 id, const char *column)
    {
        // A column name cannot be bound as a parameter, so it is put into the text; the ID is
        // bound.
        return project().scalar(QStringLiteral("SELECT %1 FROM PRJINF10 WHERE ID = ?").arg(QLatin1String(column)), {id});
    }

    // Arguments go by position, so each has a value of its own and a swapped pair shows up: 11, 22
    // and 33 are the three F_KD_KOM_NR numbers. Returns the new ID, or -1 on failure.
    qint64 addProject(const QString &name)
    {
        return AddProjectRecord(QStringLiteral("System 7"), QStringLiteral("Plant B"), QStringLiteral("Client"), 11, 22, 33,
                                QStringLiteral("C-100"), QStringLiteral("O-200"), QStringLiteral("Clerk"),
                                QStringLiteral("Free title"), QStringLiteral("Free text"), QStringLiteral("Line one"),
                                QStringLiteral("Line two"), name, QStringLiteral("A project for the tests"));
    }

    /// A stored support with a few texts the print row shows.
    void storeSupport(std::int32_t runningNr)
    {
        // The order matters: the record is cleared, then filled with the user's defaults, and only
        // then given the test's values, which loading the defaults later could overwrite.
        ClearSupportRecord();
        LoadUserDefaults();
        ClearPartBuffer();
        KFields.K_LFD_NR = runningNr;
        KFields.K_NAME = QStringLiteral("Hanger 7");
        KFields.K_BEARB = QStringLiteral("Kim");
        KFields.K_WINKEL = 2.5;
        QString error;
        // A failed ASSERT leaves only this helper, not the calling test, which would then go on
        // without a stored support.
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
        // CopySupportToPrintTable finds its support through this text, so it is set from the key
        // the record has after saving.
        CurrentSupportKeyText = QString::number(KFields.K_F_NR_AUS);
    }

    // Neighbouring flags differ where possible, so that an option written to the wrong column is
    // noticed.
    static TPrintTableOptions printOptions()
    {
        TPrintTableOptions o;
        o.DRCK_DIM_KZ = true;
        o.DRCK_GEW_KZ = false;
        o.DRCK_EH_KZ = QStringLiteral("B");
        o.DRCK_KZ = 3;
        o.PREISE = true;
        o.NORDP_KZ = false;
        o.KOOR_KZ = true;
        o.PLAN_KZ = false;
        o.VORSP_KZ = true;
        o.RAHMEN_KZ = true;
        o.BEANSPR_KZ = QStringLiteral("S");
        o.PRS_EINHEIT = QStringLiteral("CHF");
        o.TGKURS = 0.95;
        o.PRINT_LANG = QStringLiteral("DE");
        o.BITMAP_KZ = true;
        // The length is given explicitly. The hex escape ends at P, which is not a hex digit, so
        // there are 9 bytes: the escaped one, PNG, the hyphen and logo.
        o.BITMAP_BLOB = QByteArray("\x89PNG-logo", 9);
        return o;
    }
};

TEST_F(ProjectRecords, ANewProjectTakesTheUsersDefaultsAndItsOwnHeader)
{
    setUserColumns(QStringLiteral("F_FDIFF = 40, F_PRINT_LANG = 'FR', F_KRZ_BEZ_V = 'W', F_ROHRLAGER_KZ = 1, F_WINKEL = 7.5"));
    const qint64 id = addProject(QStringLiteral("Refinery"));
    // The fresh database already holds project 1, so the first added project gets 2 and the next
    // one 3.
    EXPECT_EQ(id, 2);
    EXPECT_EQ(projectValue(id, "F_FDIFF").toInt(), 40);
    EXPECT_EQ(projectValue(id, "F_PRINT_LANG").toString(), QStringLiteral("FR"));
    EXPECT_EQ(projectValue(id, "F_KRZ_BEZ_V").toString(), QStringLiteral("W"));
    EXPECT_EQ(projectValue(id, "F_WINKEL").toDouble(), 7.5);
    // The exception among the defaults: the user has 1 here, but a new project starts with 0.
    EXPECT_EQ(projectValue(id, "F_ROHRLAGER_KZ").toInt(), 0);
    EXPECT_EQ(projectValue(id, "PRJ_NAME").toString(), QStringLiteral("Refinery"));
    EXPECT_EQ(projectValue(id, "F_SYS").toString(), QStringLiteral("System 7"));
    EXPECT_EQ(projectValue(id, "F_KD_KOM_NR_3").toInt(), 33);
    EXPECT_EQ(projectValue(id, "F_SCHRIFT_2").toString(), QStringLiteral("Line two"));
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_EQ(addProject(QStringLiteral("Second")), 3);
}

TEST_F(ProjectRecords, AProjectThatCannotBeAddedIsReportedAndNotStored)
{
    // 81 characters are too long for PRJ_NAME. The failure comes back as -1 together with one
    // message that names the column, and the count below shows that no partial row stayed behind.
    EXPECT_EQ(addProject(QString(81, QLatin1Char('p'))), -1);
    ASSERT_EQ(messages.Requests().size(), 1u);
    const QString text = messages.Requests()[0].text;
    EXPECT_TRUE(text.startsWith(QLatin1String("Error occured while adding new project to database:\n\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QLatin1String("PRJINF10.PRJ_NAME"))) << text.toStdString();
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")).toInt(), 1);
}

TEST_F(ProjectRecords, UpdatingSetsTheHeaderOfAnExistingProjectOnly)
{
    // The fourth argument is the project ID, followed by the three F_KD_KOM_NR numbers, so the 8
    // ends up in F_KD_KOM_NR_2.
    EXPECT_TRUE(UpdateProjectRecord(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("B"), 1, 7, 8, 9,
                                    QStringLiteral("BK"), QStringLiteral("BN"), QStringLiteral("Clerk"),
                                    QStringLiteral("FU"), QStringLiteral("FT"), QStringLiteral("S1"), QStringLiteral("S2"),
                                    QStringLiteral("Main project"), QStringLiteral("Described")));
    EXPECT_EQ(projectValue(1, "F_BEST_NR").toString(), QStringLiteral("BN"));
    EXPECT_EQ(projectValue(1, "F_KD_KOM_NR_2").toInt(), 8);
    EXPECT_EQ(projectValue(1, "PRJ_DESCRIPTION").toString(), QStringLiteral("Described"));
    EXPECT_TRUE(messages.Requests().empty());

    const QVariantList before = projectRow(1);
    // None of these IDs has a row. The update must report each one and not add a project, and the
    // messages are cleared in each round so that exactly one is expected.
    for (qint64 id : {99, 0, -1}) {
        messages.Clear();
        EXPECT_FALSE(UpdateProjectRecord(QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"), id, 0, 0, 0,
                                         QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"),
                                         QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"), QStringLiteral("X"),
                                         QStringLiteral("X")));
        ASSERT_EQ(messages.Requests().size(), 1u);
        EXPECT_EQ(messages.Requests()[0].text, QStringLiteral("Record in table PRJINF10 with ID %1 not found").arg(id));
    }
    // Project 1 is compared as a whole, in case a failed update reached the wrong row.
    EXPECT_EQ(projectRow(1), before);
}

TEST_F(ProjectRecords, DefaultsMoveBetweenTheUserAndTheCurrentProject)
{
    setUserColumns(QStringLiteral("F_BEARB = 'Smith', F_WINKEL = 3.5, F_HD_KZ = 0"));
    QString error;
    ASSERT_TRUE(CopyUserDefaultsToProject(&error)) << error.toStdString();
    EXPECT_EQ(projectValue(1, "F_BEARB").toString(), QStringLiteral("Smith"));
    EXPECT_EQ(projectValue(1, "F_WINKEL").toDouble(), 3.5);
    EXPECT_EQ(projectValue(1, "F_HD_KZ").toInt(), 0);
    EXPECT_EQ(DM_ZAPRA_PRJDB->PRJINF.recordCount(), 1); // left showing the current project

    // Changed by SQL without a refresh, so the copy below has to fetch the current row and cannot
    // rely on what PRJINF showed before.
    project().exec(QStringLiteral("UPDATE PRJINF10 SET F_BEARB = 'Jones', F_FDIFF = 12 WHERE ID = 1"));
    CopyProjectToUserDefaults();
    EXPECT_EQ(global().scalar(QStringLiteral("SELECT F_BEARB FROM FIRDAT WHERE F_NR = 1")).toString(), QStringLiteral("Jones"));
    EXPECT_EQ(global().scalar(QStringLiteral("SELECT F_FDIFF FROM FIRDAT WHERE F_NR = 1")).toInt(), 12);
    EXPECT_EQ(global().scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = 1")).toInt(), 1);
    EXPECT_TRUE(messages.Requests().empty());
}

// Both directions insist on exactly one project row but fail differently: copying to the project
// returns false and fills the error text, copying to the user throws. Callers have to handle each
// in its own way.
TEST_F(ProjectRecords, ACopyWithoutItsProjectRowIsAFailureNotASilentSuccess)
{
    // Project 7 has no row, so the filter on PRJINF finds 0 records.
    ZapraConfig().CurrentProject().SetProjectId(7);
    const QVariantList before = projectRow(1);
    QString error;
    EXPECT_FALSE(CopyUserDefaultsToProject(&error));
    EXPECT_TRUE(error.startsWith(QLatin1String("PRJINF: RecordCount (0) <> 1 with filter ("))) << error.toStdString();
    EXPECT_EQ(projectRow(1), before);
    // A transaction left open by the failed copy would also take in later, unrelated changes.
    EXPECT_FALSE(DM_ZAPRA_PRJDB->ZAPRA_PRJDB.inTransaction());

    // Caught by hand because the text of the exception is checked too, which EXPECT_THROW does not
    // do.
    try {
        CopyProjectToUserDefaults();
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QLatin1String("PRJINF: RecordCount (0) <> 1"))) << e.what();
    }
}

TEST_F(ProjectRecords, ThePrintRowJoinsTheSupportAndThePrintOptions)
{
    storeSupport(99500); // a number near the end of the counter prints without a warning
    zapra::db::Dataset printTable(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, QStringLiteral("MIV2"));
    printTable.open();
    CopySupportToPrintTable(printTable, printOptions());
    // The second call must replace the first row; adding to it would make recordCount 2.
    CopySupportToPrintTable(printTable, printOptions()); // the table holds one row, the latest

    ASSERT_EQ(printTable.recordCount(), 1);
    printTable.first();
    EXPECT_EQ(printTable.value(QStringLiteral("F_NR")).toInt(), 1);
    EXPECT_EQ(printTable.value(QStringLiteral("F_LFD_NR")).toInt(), 99500);
    EXPECT_EQ(printTable.value(QStringLiteral("F_NAME")).toString(), QStringLiteral("Hanger 7"));
    EXPECT_EQ(printTable.value(QStringLiteral("F_BEARB")).toString(), QStringLiteral("Kim"));
    EXPECT_EQ(printTable.value(QStringLiteral("F_WINKEL")).toDouble(), 2.5);
    EXPECT_EQ(printTable.value(QStringLiteral("F_VERSION")).toString(), QString()); // no support column, no option
    EXPECT_EQ(printTable.value(QStringLiteral("F_PRINT_LANG")).toString(), QStringLiteral("DE"));
    EXPECT_EQ(printTable.value(QStringLiteral("F_DRCK_EH_KZ")).toString(), QStringLiteral("B"));
    EXPECT_EQ(printTable.value(QStringLiteral("F_BEANSPR_KZ")).toString(), QStringLiteral("S"));
    EXPECT_EQ(printTable.value(QStringLiteral("F_PRS_EINHEIT")).toString(), QStringLiteral("CHF"));
    EXPECT_EQ(printTable.value(QStringLiteral("F_DRCK_KZ")).toInt(), 3);
    EXPECT_EQ(printTable.value(QStringLiteral("F_TGKURS")).toDouble(), 0.95);
    EXPECT_EQ(printTable.value(QStringLiteral("F_DRCK_DIM_KZ")).toInt(), 1);
    EXPECT_EQ(printTable.value(QStringLiteral("F_PLAN_KZ")).toInt(), 0); // the option, over the support's own K_PLAN_KZ
    EXPECT_EQ(printTable.value(QStringLiteral("BITMAP_KZ")).toInt(), 1);
    EXPECT_EQ(printTable.value(QStringLiteral("BITMAP_BLOB")).toByteArray(), QByteArray("\x89PNG-logo", 9));
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(ProjectRecords, ThePrintRowNeedsThePrintTable)
{
    storeSupport(5);
    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    const int rows = firdat.recordCount();
    // FIRDAT is a valid dataset but belongs to another table. The check has to come before any
    // change, as the row count and the Browse state below confirm.
    try {
        CopySupportToPrintTable(firdat, printOptions());
        FAIL() << "no exception";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "DM_ZAPRA_GLOBDAT.FIRDAT isn't mapped to MIV2 table !");
    }
    EXPECT_EQ(firdat.recordCount(), rows);
    EXPECT_EQ(firdat.state(), zapra::db::Dataset::State::Browse);

    zapra::db::Dataset printTable(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, QStringLiteral("MIV2"));
    printTable.open();
    // No support is stored under this key. The copy throws, and the print table must be back in
    // Browse and not stuck in an unfinished edit.
    CurrentSupportKeyText = QStringLiteral("1000006");
    EXPECT_THROW(CopySupportToPrintTable(printTable, printOptions()), std::runtime_error);
    EXPECT_EQ(printTable.state(), zapra::db::Dataset::State::Browse);
}

} // namespace
