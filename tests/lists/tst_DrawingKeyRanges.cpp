// Chosen drawings named by runs of neighbouring stored drawings, and the
// changes of many drawings over such runs: only the chosen drawings, few
// statements, all or nothing.
#include "ListsFixture.h"

#include "lists/uBatchUpdates.h"
#include "lists/uKeyLists.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTrace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

/// Running numbers 1..460 of user 100 are stored except 4, 8 and 400..409
/// (drawings deleted earlier).
bool Stored(int running) { return running != 4 && running != 8 && (running < 400 || running > 409); }
// The highest running number stored. With the twelve gaps, 448 drawings are in the project.
constexpr int LastStored = 460;

// Builds the full key from a running number: 459 becomes 100000459.
qint64 Key(int running) { return 100000000 + running; }

class DrawingKeyRanges : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        QList<zapra::demo::DemoDrawing> rows;
        for (int n = 1; n <= LastStored; ++n) {
            // The gaps are simply never stored, which to the code under test is the same as
            // drawings deleted earlier.
            if (!Stored(n))
                continue;
            zapra::demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("PS-%1").arg(n);
            rows << d;
        }
        zapra::demo::AddDemoDrawings(connection(zapra::data::DatabaseKind::Project), rows);
        // A known start value, so that a drawing an update missed shows up as a group of its own
        // in the later count.
        connection(zapra::data::DatabaseKind::Project).exec(QStringLiteral("UPDATE KONSTR10 SET K_BEST = 'OLD'"));
    }

    /// Every other stored drawing (the odd running numbers): more than 200
    /// runs, so the change takes two statements.
    static std::vector<qint64> EveryOther()
    {
        // 225 keys: 230 odd numbers less the five from 401 to 409. Stored even numbers keep them
        // apart, except that 3 joins 5 and 7 joins 9 over the missing 4 and 8. That makes 223
        // runs.
        std::vector<qint64> keys;
        for (int n = 1; n <= LastStored; n += 2)
            if (Stored(n))
                keys.push_back(Key(n));
        return keys;
    }
};

} // namespace

TEST_F(DrawingKeyRanges, RunsJoinOnlyOverGapsWithoutAStoredDrawing)
{
    // A run may span numbers that are not stored, since a statement over it touches nothing there,
    // but never a stored drawing that was not chosen. So 1, 2, 3, 5, 6 is one run over the missing
    // 4, while 1, 2, 5 breaks because 3 is stored. Chosen keys need not be stored themselves: 4
    // alone still gives a run.
    struct Case
    {
        const char *what;
        std::vector<int> chosen;                 // running numbers, as listed
        std::vector<std::pair<int, int>> ranges; // first, last
    } cases[] = {
        {"none", {}, {}},
        {"unsorted, twice", {3, 1, 2, 2}, {{1, 3}}},
        {"a deleted drawing between", {1, 2, 3, 5, 6}, {{1, 6}}},
        {"a stored drawing not chosen between", {1, 2, 5}, {{1, 2}, {5, 5}}},
        {"ten deleted between", {399, 410}, {{399, 410}}},
        {"the ends of the project", {1, LastStored}, {{1, 1}, {LastStored, LastStored}}},
        {"a key of no stored drawing", {4}, {{4, 4}}},
        {"past the last stored drawing", {LastStored, 999}, {{LastStored, 999}}},
    };
    zapra::db::Connection &project = connection(zapra::data::DatabaseKind::Project);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<qint64> keys;
        for (int n : c.chosen)
            keys.push_back(Key(n));
        std::vector<std::pair<qint64, qint64>> ranges;
        // Both sides are turned into pairs of full keys, which compare directly; the order of the
        // runs counts too.
        for (const zapra::lists::TKeyRange &r : zapra::lists::ChosenKeyRuns(project, keys))
            ranges.emplace_back(r.first, r.last);
        std::vector<std::pair<qint64, qint64>> expected;
        for (const auto &[first, last] : c.ranges)
            expected.emplace_back(Key(first), Key(last));
        EXPECT_EQ(ranges, expected);
    }
}

TEST_F(DrawingKeyRanges, ChangesExactlyTheChosenDrawingsInAsFewStatementsAsRanges)
{
    OpenDataModules();
    zapra::db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QTemporaryDir dir;
    const QString tracePath = QDir(dir.path()).filePath(QStringLiteral("trace.log"));
    // Counts the update statements in the trace so far. The number grows over the whole test, so
    // the second change is measured by subtracting the first. A trace that cannot be read gives
    // -1, which fails the check for one statement.
    const auto updates = [&tracePath] {
        QFile file(tracePath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count(QStringLiteral("update konstr10 set"))
                                              : -1;
    };
    std::vector<qint64> all;
    for (int n = 1; n <= LastStored; ++n)
        if (Stored(n))
            all.push_back(Key(n));

    zapra::db::SqlTrace::enableToFile(tracePath);
    zapra::lists::RunDrawingUpdate(project, zapra::lists::BuildHeaderUpdate({{QStringLiteral("K_BEST"), QStringLiteral("ALL")}}),
                                   all);
    const int wholeProject = updates();
    zapra::lists::RunDrawingUpdate(project, zapra::lists::BuildHeaderUpdate({{QStringLiteral("K_BEST"), QStringLiteral("ODD")}}),
                                   EveryOther());
    const int everyOther = updates() - wholeProject;
    // Switched off before the check below runs its own query, and before the folder with the trace
    // file goes.
    zapra::db::SqlTrace::disable();
    EXPECT_EQ(wholeProject, 1) << "the stored drawings of a project with deleted ones are one range";
    EXPECT_EQ(everyOther, 2) << "more than 200 ranges";

    // The first update reached all 448 drawings and the second took over the 225 odd ones, leaving
    // 223 even ones with ALL. A row still at OLD, or an even one at ODD, would add a line.
    EXPECT_EQ(ProjectRows("SELECT K_BEST, MOD(K_LFD_NR, 2), COUNT(*) FROM KONSTR10 GROUP BY 1, 2 ORDER BY 1, 2"),
              (QStringList{"ALL 0 223", "ODD 1 225"}));
}

// Drawing 459 is the highest odd number, so the first statement has already run when the trigger
// refuses. The test holds only if that statement is undone as well.
TEST_F(DrawingKeyRanges, ADrawingRefusedInTheLastStatementChangesNone)
{
    // The last chosen drawing comes in the second statement.
    const auto r = zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                                     QStringLiteral("CREATE EXCEPTION E_REFUSED 'refused by the test';\nSET TERM ^ ;\n"
                                                    "CREATE TRIGGER T_REFUSE FOR KONSTR10 BEFORE UPDATE AS BEGIN\n"
                                                    "  IF (OLD.K_LFD_NR = 459) THEN EXCEPTION E_REFUSED;\nEND^\n"
                                                    "SET TERM ; ^\nCOMMIT;\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    OpenDataModules();
    try {
        // Replaces three characters of the mark from position 1, so PS-459 would become XY-459.
        zapra::lists::RunDrawingUpdate(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, zapra::lists::BuildMarkReplacement(1, 3, QStringLiteral("XY-")),
                                       EveryOther());
        // Reached only if no exception came, and without this line the test would not notice that.
        ADD_FAILURE() << "the refused drawing went through";
    } catch (const zapra::db::DbError &e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("refused by the test"))) << e.what();
    }
    // Every mark still begins with PS-, including those the first statement had changed.
    EXPECT_EQ(ProjectRows("SELECT COUNT(*) FROM KONSTR10 WHERE K_POS_NR NOT STARTING WITH 'PS-'"), QStringList{"0"});
}
