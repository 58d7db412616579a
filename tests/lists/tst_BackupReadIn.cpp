// A backup read back into the project database: the target project by the
// holders of the drawing numbers and the user's answers, renumbering from
// the user's counter, overwriting, re-pricing, and every end that does not
// commit leaving databases, current project and counter as they were.
#include "BackupFixture.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/catalogue/uPartPrices.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "common/diafeld.h"
#include "common/gui/DirTree.h"
#include "lists/gui/MIVS9.h"
#include "lists/uBackupReadIn.h"
#include "lists/uBackupReader.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QSqlRecord>

#include <csignal>
#include <cstdio>

using zapra::lists::TBackupFile;
using zapra::lists::TBackupReadIn;
using zapra::lists::TOverwriteAnswer;
using zapra::lists::TReadInEnd;

namespace {

// Boxes are compared by their first line only, so the question texts here must equal that whole
// first line; a shortened constant would break the equality in the table tests.
const QString CurrentQuestion = QStringLiteral("The current project is:");
const QString ExistingQuestion = QStringLiteral("The existing project");
const QString NewQuestion = QStringLiteral("Create a new project from backup project data and switch to the new project?");
const QString RenumberQuestion = QStringLiteral("ZAPRA requires unique drawing numbers,");
// The thirteen trailing spaces belong to the expected text: the boxes are compared for equality,
// so a trimmed "Finished" would not match.
const QString Finished = QStringLiteral("Finished") + QString(13, u' ');
const QString RefusedNoTarget =
    QStringLiteral("Read in aborted, because the drawing shouldn't be stored in the current nor a new project!");
// Expected instead of the text above when the existing project was offered too. The table below
// has it for a single holder, where three targets were declined rather than two.
const QString RefusedNoTargetOfThree = QStringLiteral(
    "Read in aborted, because the drawing shouldn't be stored in the current, the existing nor a new project!");
const QString RefusedRenumbering = QStringLiteral("Read in aborted, because the drawing numbers not allowed to be changed");

class BackupReadIn : public zapra::test::BackupFixture
{
protected:
    // Builds the project rows, marks them, writes the backup from them and opens it, in that
    // order. Whatever is changed before the writer runs ends up in the file; what a test changes
    // later exists only in the project database. The price 999.0 is planted so that a part whose
    // price was merely copied from the file can be told from one priced anew.
    void SetUp() override
    {
        BackupFixture::SetUp();
        boxes.clear();
        ProjectCurrency = 1;
        auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        // Drawing 1's parts: a clamp item priced by the weight of the part
        // that follows it, and a clamp base with the "-SP" suffix.
        project.exec(QStringLiteral("DELETE FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {Key1});
        zapra::test::insertMinimalRow(project, "KONBTL10", {"KB_F_NR_AUS", "KB_POS", "KB_BTL", "KB_KBEZ", "KB_PRS"},
                                      {Key1, 1, QStringLiteral("934100"), QStringLiteral("934"), 999.0});
        zapra::test::insertMinimalRow(project, "KONBTL10",
                                      {"KB_F_NR_AUS", "KB_POS", "KB_BTL", "KB_KBEZ", "KB_BTL_ZUS", "KB_BREITE_2",
                                       "KB_GEW", "KB_ANZ", "KB_PRS"},
                                      {Key1, 2, QStringLiteral("491201"), QStringLiteral("49"),
                                       QStringLiteral("AB1234-SP"), 12, 3.0, 2, 999.0});
        // Must run before the writer so that the marker travels in the file. Holders() later
        // overwrites it with 'stored' in the project, and from then on K_INFO1 tells which copy of
        // a drawing a row comes from.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_INFO1 = 'from the file' WHERE K_F_NR_AUS IN (?, ?, ?)"),
                     {Key1, Key2, Key3});
        // The writing order 3, 1, 2 differs from the key order on purpose of the checks: list
        // order and key order would otherwise give the same results and could not be told apart.
        ASSERT_TRUE(Writer({Key3, Key1, Key2}, Destination()).Run().ok());
        file = std::make_unique<TBackupFile>(zapra::db::ConnectionDef{});
        ASSERT_TRUE(file->Open(Destination())) << file->Message().toStdString();
    }

    // The opened backup is released before the base fixture is torn down; as a member it would
    // otherwise live on until the test object itself is destroyed.
    void TearDown() override
    {
        file.reset();
        BackupFixture::TearDown();
    }

    /// Where the three drawings of the file are before the read-in.
    void Holders(const std::vector<int> &projects)
    {
        // Same order as the file's list, so {1, 2, 2} puts drawing 3 into project 1 and drawings 1
        // and 2 into project 2.
        const qint64 keys[] = {Key3, Key1, Key2};
        for (size_t i = 0; i < 3; ++i) {
            // 0 removes the drawing's KONSTR10 row, so no project holds its number. The other
            // branch is an UPDATE and takes effect only while the row still exists, so a test
            // cannot delete a drawing with one call and bring it back with a second.
            if (projects[i] == 0)
                DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {keys[i]});
            else
                DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
                    QStringLiteral("UPDATE KONSTR10 SET K_PRJINF_ID = ?, K_INFO1 = 'stored' WHERE K_F_NR_AUS = ?"),
                    {projects[i], keys[i]});
        }
    }

    /// A read-in of the file's three drawings answering the Yes/No boxes
    /// and the overwrite questions in order; every box is recorded.
    TReadInEnd Run(std::vector<bool> answers, std::vector<TOverwriteAnswer> overwrites = {}, int abortAt = 0)
    {
        // Drives the read-in through its callbacks with no window. The callbacks refer to locals
        // of this function and to the by-value answer lists, from which they remove entries, so
        // each call of Run starts with fresh scripts.
        TBackupReadIn readIn(*file);
        readIn.Drawings = {{Key3, 3, 100}, {Key1, 1, 100}, {Key2, 2, 100}};
        readIn.Ask = [&](TMsgDlgType, const QString &text) {
            boxes << text;
            EXPECT_FALSE(answers.empty()) << "unexpected question " << text.toStdString();
            // With the script used up the question is answered No after the failure is recorded,
            // because front() on an empty vector is undefined and would take down the whole test
            // program.
            if (answers.empty())
                return false;
            const bool yes = answers.front();
            answers.erase(answers.begin());
            return yes;
        };
        readIn.AskOverwrite = [&](const QString &text) {
            boxes << text;
            EXPECT_FALSE(overwrites.empty()) << "unexpected question " << text.toStdString();
            if (overwrites.empty())
                return TOverwriteAnswer::No;
            const TOverwriteAnswer answer = overwrites.front();
            overwrites.erase(overwrites.begin());
            return answer;
        };
        // Told texts go into the same list as the questions, so boxes holds the full sequence the
        // user would see, refusals and "Finished" included.
        readIn.Tell = [&](TMsgDlgType, const QString &text) { boxes << text; };
        int drawing = 0;
        readIn.OnDrawing = [&](int position, int) { drawing = position; };
        // The position is kept by OnDrawing, and the abort is requested once it reaches abortAt:
        // with 2 the first drawing passes and the second triggers it. The default 0 never aborts.
        readIn.AbortRequested = [&] { return abortAt > 0 && drawing >= abortAt; };
        const TReadInEnd end = readIn.Run();
        // Leftover Yes/No answers mean that a question was skipped. Overwrite answers are not
        // checked here; the overwrite test counts its boxes instead.
        EXPECT_TRUE(answers.empty()) << "questions not asked";
        return end;
    }

    /// The boxes, each cut to its first line.
    QStringList FirstLines() const
    {
        // Cutting at \n and then at \r handles "\r\n", a lone "\r" and a lone "\n" alike, as the
        // texts use more than one of them.
        QStringList lines;
        for (const QString &box : boxes)
            lines << box.section(u'\n', 0, 0).section(u'\r', 0, 0);
        return lines;
    }

    /// "key project info" of every drawing whose K_INFO1 is set.
    QStringList Drawings()
    {
        // Fixture drawings without the marker stay out of the result, NULL included, since NULL <>
        // '' is not true in SQL. The order is numeric by key, so renumbered drawings such as
        // 1000001 come before 100000001.
        return ProjectRows(QStringLiteral("SELECT K_F_NR_AUS, K_PRJINF_ID, K_INFO1 FROM KONSTR10 WHERE K_INFO1 <> '' "
                                          "ORDER BY K_F_NR_AUS"));
    }

    // Reads the user's next running number through isql, a separate process with its own
    // connection. It therefore sees committed values only, and a counter raised in a transaction
    // that is still open does not show.
    qint64 Counter()
    {
        return zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Global),
                                 QStringLiteral("SET HEADING OFF;\nSELECT F_LFD_NR FROM FIRDAT WHERE F_NR = 1;\n"))
            .out.trimmed()
            .toLongLong();
    }

    static int CurrentProject() { return ZapraConfig().CurrentProject().GetProjectId(); }

    std::unique_ptr<TBackupFile> file;
    QStringList boxes;
};

} // namespace

namespace {

// One row of the decision table: where the drawings are, what the user answers, and the complete
// state expected afterwards.
struct TargetCase
{
    const char *name;
    std::vector<int> holders; // project of drawings 3, 1, 2 before (0: none)
    std::vector<bool> answers;
    TReadInEnd end;
    int current;          // current project afterwards
    QStringList boxes;    // first lines
    QStringList drawings; // "key project info"
    // The user's counter F_LFD_NR afterwards: it stays 1 without renumbering and is 4 once three
    // drawings have taken 1, 2 and 3.
    qint64 counter;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TargetCase &c, std::ostream *os)
{
    *os << c.name;
}

const QStringList UnchangedIn2 = {"100000001 2 stored", "100000002 2 stored", "100000003 2 stored"};

// The strings above are copied in during static initialization, which runs from top to bottom
// within a source file, so this table must stay below them. A key is K_NR times 1000000 plus the
// running number: 100000003 is drawing 3 of 100, and 1000002 is number 2 of user 1. Project 3 is
// the newly created one, as the fixture has two. When renumbering is accepted, all three drawings
// get new numbers, even if only some of them clash, and the stored originals stay.
const TargetCase TargetCases[] = {
    {"none held, current", {0, 0, 0}, {true}, TReadInEnd::Committed, 1, {CurrentQuestion, Finished},
     {"100000001 1 from the file", "100000002 1 from the file", "100000003 1 from the file"}, 1},
    {"none held, new project", {0, 0, 0}, {false, true}, TReadInEnd::Committed, 3,
     {CurrentQuestion, NewQuestion, Finished},
     {"100000001 3 from the file", "100000002 3 from the file", "100000003 3 from the file"}, 1},
    {"none held, no target", {0, 0, 0}, {false, false}, TReadInEnd::Refused, 1,
     {CurrentQuestion, NewQuestion, RefusedNoTarget}, {}, 1},
    // In list order from the counter: drawing 3 first.
    {"one holder, current with new numbers", {2, 2, 2}, {true, true}, TReadInEnd::Committed, 1,
     {CurrentQuestion, RenumberQuestion, Finished},
     {"1000001 1 from the file", "1000002 1 from the file", "1000003 1 from the file", "100000001 2 stored",
      "100000002 2 stored", "100000003 2 stored"},
     4},
    {"one holder, no target", {2, 2, 2}, {false, false, false}, TReadInEnd::Refused, 1,
     {CurrentQuestion, ExistingQuestion, NewQuestion, RefusedNoTargetOfThree}, UnchangedIn2, 1},
    {"one holder, new project, numbers kept", {2, 2, 2}, {false, false, true, false}, TReadInEnd::Refused, 1,
     {CurrentQuestion, ExistingQuestion, NewQuestion, RenumberQuestion, RefusedRenumbering}, UnchangedIn2, 1},
    {"one holder, new project, new numbers", {2, 2, 2}, {false, false, true, true}, TReadInEnd::Committed, 3,
     {CurrentQuestion, ExistingQuestion, NewQuestion, RenumberQuestion, Finished},
     {"1000001 3 from the file", "1000002 3 from the file", "1000003 3 from the file", "100000001 2 stored",
      "100000002 2 stored", "100000003 2 stored"},
     4},
    {"two holders, no existing question", {1, 2, 2}, {false, false}, TReadInEnd::Refused, 1,
     {CurrentQuestion, NewQuestion, RefusedNoTarget},
     {"100000001 2 stored", "100000002 2 stored", "100000003 1 stored"}, 1},
    {"two holders, current with new numbers", {1, 2, 2}, {true, true}, TReadInEnd::Committed, 1,
     {CurrentQuestion, RenumberQuestion, Finished},
     {"1000001 1 from the file", "1000002 1 from the file", "1000003 1 from the file", "100000001 2 stored",
      "100000002 2 stored", "100000003 1 stored"},
     4},
};

class BackupReadInTarget : public BackupReadIn, public testing::WithParamInterface<TargetCase>
{
};

} // namespace

// Runs one table row and checks answers, boxes, current project, stored drawings, counter, number
// of projects and parts together, so that a refusal which leaves something behind fails even if
// its message is right.
TEST_P(BackupReadInTarget, ByHoldersAndAnswers)
{
    const TargetCase &c = GetParam();
    Holders(c.holders);
    EXPECT_EQ(Run(c.answers), c.end) << boxes.join(u'|').toStdString();
    EXPECT_EQ(FirstLines(), c.boxes);
    EXPECT_EQ(CurrentProject(), c.current);
    EXPECT_EQ(Drawings(), c.drawings);
    EXPECT_EQ(Counter(), c.counter);
    // Project 3 is current only in rows that created it and committed. Rows that chose a new
    // project but then refused the new numbers must be back at two projects.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), c.current == 3 ? 3 : 2)
        << "a new project only when the read-in committed";
    // Kept numbers are found through the marker, new numbers also by their key. The file has six
    // parts, two of them drawing 1's from SetUp. After a refusal no stored drawing has the file's
    // marker, hence 0.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS IN (1000001, 1000002, 1000003) "
                                   "OR KB_F_NR_AUS IN (SELECT K_F_NR_AUS FROM KONSTR10 WHERE K_INFO1 = 'from the file')")),
              c.end == TReadInEnd::Committed ? 6 : 0)
        << "the parts follow their drawing";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupReadInTarget, testing::ValuesIn(TargetCases));

TEST_F(BackupReadIn, EveryColumnAsInTheFileButIdProjectAndPrice)
{
    // The file read back into a project that holds none of its drawings:
    // the rows are those of the file.
    Holders({0, 0, 0});
    ASSERT_EQ(Run({false, true}), TReadInEnd::Committed) << boxes.join(u'|').toStdString();
    // Per table, the columns that may differ after a read-in. A new column is compared
    // automatically, so one that the read-in changes on purpose has to be added here.
    const struct
    {
        const char *table;
        const char *key;
        QStringList differ;
    } tables[] = {{"KONSTR10", "K_F_NR_AUS", {"ID", "K_PRJINF_ID"}},
                  {"KONBTL10", "KB_F_NR_AUS", {"ID", "KB_PRS"}},
                  {"KONETR10", "KE_F_NR_AUS", {"ID"}}};
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    for (const auto &t : tables) {
        SCOPED_TRACE(t.table);
        // Rows are paired by drawing and then by ID. IDs are drawn anew, so the pairing relies on
        // the read-in storing the parts of a drawing in the order of the file.
        const QString sql = QStringLiteral("SELECT * FROM %1 ORDER BY %2, ID").arg(QLatin1String(t.table), QLatin1String(t.key));
        QSqlQuery source = file->Connection().exec(sql);
        QSqlQuery target = project.exec(
            QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3, %4, %5) ORDER BY %2, ID")
                .arg(QLatin1String(t.table), QLatin1String(t.key))
                .arg(Key1)
                .arg(Key2)
                .arg(Key3));
        int rows = 0;
        while (source.next()) {
            // Stops here if the project has fewer rows than the file; reading on would compare
            // against an invalid record.
            ASSERT_TRUE(target.next());
            ++rows;
            const QSqlRecord a = source.record();
            const QSqlRecord b = target.record();
            ASSERT_EQ(a.count(), b.count());
            for (int i = 0; i < a.count(); ++i) {
                if (t.differ.contains(a.fieldName(i)))
                    continue;
                // The target value is looked up by field name, not position, so the two databases
                // may have their columns in a different order.
                EXPECT_EQ(a.value(i), b.value(b.indexOf(a.fieldName(i)))) << a.fieldName(i).toStdString();
            }
            EXPECT_NE(a.value(QStringLiteral("ID")), b.value(QStringLiteral("ID"))) << "IDs drawn anew";
        }
        // Together with the assertion in the loop this proves equal row counts, and the check on
        // rows keeps an empty table from passing without any comparison.
        EXPECT_FALSE(target.next());
        EXPECT_GT(rows, 0);
    }
    EXPECT_EQ(ProjectRows(QStringLiteral("SELECT K_PRJINF_ID FROM KONSTR10 WHERE K_F_NR_AUS = 100000001")),
              QStringList{"3"});
    // Prices from the catalogue: the "-SP" clamp base and the clamp item
    // priced by the weight of the part listed after it (2 × 3 kg).
    QSqlQuery prices = project.exec(
        QStringLiteral("SELECT KB_BTL, KB_PRS FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY ID"), {Key1});
    ASSERT_TRUE(prices.next());
    EXPECT_EQ(prices.value(0).toString(), QStringLiteral("934100"));
    // KB_ANZ 2 times KB_GEW 3.0 of the second part gives 6, and 2.75 times 6 is 16.5. If the parts
    // were priced without looking ahead in list order, this item would have no weight to be priced
    // by.
    EXPECT_DOUBLE_EQ(prices.value(1).toDouble(), 2.75 * 6);
    ASSERT_TRUE(prices.next());
    EXPECT_EQ(prices.value(0).toString(), QStringLiteral("491201"));
    EXPECT_DOUBLE_EQ(prices.value(1).toDouble(), 47.0);
}

namespace {

struct OverwriteCase
{
    const char *name;
    std::vector<TOverwriteAnswer> answers;
    // Number of overwrite boxes expected, which is smaller than the number of drawings once All
    // has been answered.
    int questions;
    QStringList drawings;
};

void PrintTo(const OverwriteCase &c, std::ostream *os)
{
    *os << c.name;
}

// Answers meet the drawings in list order 3, 1, 2. "No, Yes, No" therefore replaces drawing 1
// only. In "No, All" drawing 3 is kept, All covers drawing 1 and also drawing 2, for which no box
// appears.
const OverwriteCase OverwriteCases[] = {
    {"No, Yes, No",
     {TOverwriteAnswer::No, TOverwriteAnswer::Yes, TOverwriteAnswer::No},
     3,
     {"100000001 2 from the file", "100000002 2 stored", "100000003 2 stored"}},
    {"No, All",
     {TOverwriteAnswer::No, TOverwriteAnswer::All},
     2,
     {"100000001 2 from the file", "100000002 2 from the file", "100000003 2 stored"}},
};

class BackupReadInOverwrite : public BackupReadIn, public testing::WithParamInterface<OverwriteCase>
{
};

} // namespace

// All drawings are in project 2, and the answers decline the current project and accept the
// existing one. The clashes then lie inside the target itself, so the user is asked about
// overwriting and not about new numbers.
TEST_P(BackupReadInOverwrite, InTheTargetProjectOnly)
{
    const OverwriteCase &c = GetParam();
    Holders({2, 2, 2});
    ASSERT_EQ(Run({false, true}, c.answers), TReadInEnd::Committed) << boxes.join(u'|').toStdString();
    EXPECT_EQ(boxes.count(QStringLiteral("Drawing no. 3 -3- 100 already exists!\r\nOverwrite?")), 1);
    // Two target questions, the overwrite boxes and "Finished": 2 + 3 + 1 = 6 for the first case,
    // 2 + 2 + 1 = 5 for the second.
    EXPECT_EQ(boxes.size(), 2 + c.questions + 1);
    EXPECT_EQ(Drawings(), c.drawings);
    EXPECT_EQ(CurrentProject(), 2);
    // Both cases overwrite drawing 1. Inserting the file's two parts without deleting the stored
    // ones would give more than 2.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 100000001")), 2)
        << "an overwritten drawing has the file's parts only";
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupReadInOverwrite, testing::ValuesIn(OverwriteCases));

TEST_F(BackupReadIn, AbortAfterTheFirstDrawingLeavesEverythingAsBefore)
{
    // After a switch to a new project.
    Holders({0, 0, 0});
    // By position 2 the new project has been chosen and the first drawing has been handled, so the
    // checks below show that both are undone.
    EXPECT_EQ(Run({false, true}, {}, 2), TReadInEnd::Aborted);
    // "Finished" is told after an abort as well, so that box alone does not mean that anything was
    // stored.
    EXPECT_EQ(FirstLines(), (QStringList{CurrentQuestion, NewQuestion, "You abort the process !", Finished}));
    EXPECT_EQ(CurrentProject(), 1);
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 2);
    EXPECT_TRUE(Drawings().isEmpty());
    EXPECT_EQ(Counter(), 1);
}

// The failure is placed at drawing 1, the second in list order, so that drawing 3 has already gone
// through and must be taken back with the rest.
TEST_F(BackupReadIn, AFailureInTheSecondDrawingStoresNothing)
{
    Holders({0, 0, 0});
    // The trigger matches the key 100000001, so the test needs a read-in that keeps its numbers;
    // after renumbering it would not fire. SET TERM is needed because the trigger body itself
    // contains semicolons.
    const auto trigger = zapra::test::isql(databaseFile(zapra::data::DatabaseKind::Project),
                      "CREATE EXCEPTION NO_PARTS 'parts refused';\n"
                      "SET TERM ^ ;\nCREATE TRIGGER REFUSE_PARTS FOR KONBTL10 BEFORE INSERT AS BEGIN\n"
                      "  IF (NEW.KB_F_NR_AUS = 100000001) THEN EXCEPTION NO_PARTS;\nEND^\nSET TERM ; ^\nCOMMIT;\n");
    ASSERT_EQ(trigger.exitCode, 0) << trigger.err.toStdString();
    EXPECT_EQ(Run({false, true}), TReadInEnd::Failed) << boxes.join(u'|').toStdString();
    // Two target questions, the error and "Finished". The error has to name the drawing and table
    // and carry the database's own words.
    ASSERT_EQ(boxes.size(), 4);
    EXPECT_TRUE(boxes[2].startsWith(QStringLiteral("Error while copying drawing (%1), (KONBTL10)\r\n")
                                        .arg(DrawingNumberFromParts(QStringLiteral("100"), QStringLiteral("1")))))
        << boxes[2].toStdString();
    EXPECT_TRUE(boxes[2].contains(QStringLiteral("parts refused"))) << boxes[2].toStdString();
    EXPECT_EQ(boxes[3], Finished);
    EXPECT_TRUE(Drawings().isEmpty());
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 2);
    EXPECT_EQ(CurrentProject(), 1);
    EXPECT_FALSE(file->IsOpen()) << "the file is closed after a failure";
}

TEST_F(BackupReadIn, RenumberingPastTheHighestRunningNumberIsRefused)
{
    Holders({2, 2, 2});
    // Three drawings starting from 99998 would need 99998, 99999 and 100000, one past the limit.
    // The refusal must come before the first two are used, as the unchanged counter below shows.
    DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = 99998 WHERE F_NR = 1"));
    EXPECT_EQ(Run({false, false, true, true}), TReadInEnd::Refused);
    // Four questions and the refusal; unlike an abort or a failure, a refusal is not followed by
    // "Finished".
    ASSERT_EQ(boxes.size(), 5);
    EXPECT_EQ(boxes[4], QStringLiteral("The drawings would need the running numbers 99998 to 100000, but the highest "
                                       "running number is 99999: nothing was read in."));
    EXPECT_EQ(Counter(), 99998);
    EXPECT_EQ(Drawings(), (QStringList{"100000001 2 stored", "100000002 2 stored", "100000003 2 stored"}));
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM PRJINF10")), 2);
    EXPECT_EQ(CurrentProject(), 1);
}

// The suffix joins a part fixed by the type code with "-SP" when the addition carries it: 4921
// with "ABCDEFGHI-SP" gives "G2A-SP". An empty addition still leaves the type's part, as for 4920
// with "G2P", while code 36 yields nothing even with "-SP".
TEST(ReadInPriceSuffix, ByTypeCodeAndAddition)
{
    const struct
    {
        const char *code;
        const char *addition;
        const char *suffix;
    } cases[] = {
        {"49", "AB1234-SP", "-SP"},    {"49", "AB1234XXX", ""},         {"4921", "ABCDEFGHI-SP", "G2A-SP"},
        {"4921", "ABCDEFGHI", "G2A"},  {"4920", "ABCDEFGHI-SP", "G2P-SP"}, {"4920", "", "G2P"},
        {"493", "ABCDEFGH-SP", "G3-SP"}, {"494", "ABCDEFGH-SP", "G4-SP"}, {"494", "ABCDEFGH", "G4"},
        {"36", "AB1234-SP", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zapra::lists::ReadInPriceSuffix(QString::fromLatin1(c.code), QString::fromLatin1(c.addition)),
                  QString::fromLatin1(c.suffix))
            << c.code << " " << c.addition;
}

TEST_F(BackupReadIn, WindowOpensTheFileOfTheCommandLineAndReadsItIn)
{
    Holders({0, 0, 0});
    // Has to be set before the window is shown, since the first activation takes the path and
    // empties the variable.
    CmdLineBackupFile = Destination();
    TFMIVS9 window;
    window.show();
    EXPECT_TRUE(CmdLineBackupFile.isEmpty()) << "taken on the first activation";
    ASSERT_EQ(window.FileListView->count(), 1);
    EXPECT_EQ(window.FileListView->item(0)->text(), QStringLiteral("drawings.ZBF100"));
    // Row 0 is the heading, so the drawings begin at row 1. Cells takes the column first and the
    // row second.
    ASSERT_EQ(window.StringGrid1->RowCount() - 1, 3);
    EXPECT_EQ(window.StringGrid1->Cells(5, 1), QStringLiteral("100000003")) << "in the file's list order";
    EXPECT_FALSE(window.Start->isEnabled());

    QTest::keyClick(window.Edit2, '*');
    EXPECT_TRUE(window.Edit2->text().isEmpty());
    EXPECT_EQ(window.StatusBar1->currentMessage(), QStringLiteral("Incorrect character entered"));

    // One click moves over all the listed drawings, as the three stored rows below show, and only
    // then can Start be pressed.
    QTest::mouseClick(window.NachRechts, Qt::LeftButton);
    ASSERT_TRUE(window.Start->isEnabled());
    // The answer is queued before the click because the whole read-in, its question included, runs
    // inside the click handler.
    messages.Answer(mrYes);
    QTest::mouseClick(window.Start, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_TRUE(messages.Requests()[0].text.startsWith(CurrentQuestion));
    EXPECT_EQ(messages.Requests()[1].text, Finished);
    EXPECT_EQ(Drawings(), (QStringList{"100000001 1 from the file", "100000002 1 from the file", "100000003 1 from the file"}));
    EXPECT_TRUE(window.Panel1->isEnabled());
    EXPECT_FALSE(window.Abbrechen->isEnabled());
    EXPECT_EQ(window.Label5->text(), databaseFile(zapra::data::DatabaseKind::Project));
}

TEST_F(BackupReadIn, ThePathEditTakesAFolderPathAndRefusesTheWildcards)
{
    // The folder separator is typed like any other character of a path; the
    // characters of patterns and redirections are refused.
    const QString sub = QDir(out.path()).filePath(QStringLiteral("sub/dir"));
    ASSERT_TRUE(QDir().mkpath(sub));
    TFMIVS9 window;
    window.show();
    const struct
    {
        const char *typed;
        bool refused;
    } keys[] = {{"/", false}, {"\"", true}, {"*", true}, {"<", true}, {">", true}, {"?", true}, {":", false}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.typed);
        // Text and status message are both cleared for each key; otherwise a refusal of the
        // previous key would be taken for one of this key.
        window.Edit2->clear();
        window.StatusBar1->clearMessage();
        QTest::keyClicks(window.Edit2, QString::fromLatin1(k.typed));
        EXPECT_EQ(window.Edit2->text().isEmpty(), k.refused);
        EXPECT_EQ(window.StatusBar1->currentMessage() == QStringLiteral("Incorrect character entered"), k.refused);
    }
    window.Edit2->clear();
    QTest::keyClicks(window.Edit2, sub);
    ASSERT_EQ(window.Edit2->text(), sub);
    QTest::mouseClick(window.OPENFOLDER, Qt::LeftButton);
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link. The folder was created above, since a path that does not exist has an empty canonical
    // form.
    EXPECT_EQ(QFileInfo(window.DirectoryTreeView->Directory()).canonicalFilePath(), QFileInfo(sub).canonicalFilePath());
    EXPECT_EQ(window.Label1->text(), window.DirectoryTreeView->Directory());
}

// Run as a child process by the test below: a read-in into a new project with
// new numbers whose process dies at the given point of its commits.
TEST_F(BackupReadIn, ChildKilledAtACommit)
{
    // An unset variable reads as 0, so the normal test run skips this test. The parent passes the
    // step plus one, which keeps the first step apart from "not set".
    const int killAt = qEnvironmentVariableIntValue("ZAPRA_READIN_KILL_AT");
    if (killAt <= 0)
        GTEST_SKIP() << "runs as the child of BackupReadInKill.NothingOrEverythingWithTheCounterPastIt";
    Holders({2, 2, 2});
    std::printf("project %s\nglobal %s\n", qPrintable(databaseFile(zapra::data::DatabaseKind::Project)),
                qPrintable(databaseFile(zapra::data::DatabaseKind::Global)));
    // SIGKILL leaves no chance to flush, and output to a pipe is buffered, so without this the
    // parent would never learn the database paths.
    std::fflush(stdout);
    zapra::lists::SetReadInCommitHook([&](zapra::lists::TReadInCommitStep step) {
        if (int(step) + 1 == killAt)
            ::raise(SIGKILL);
    });
    Run({false, false, true, true});
    // Reached only if the process survived. The hook refers to a local of this test and must not
    // outlive it.
    zapra::lists::SetReadInCommitHook({});
    FAIL() << "the read-in was not killed";
}

// A read-in killed before, between and after its two commits: the drawings
// are all there or none is, and the counter stands past every drawing of
// the user (a gap when it died between the commits, never a clash).
TEST(BackupReadInKill, NothingOrEverythingWithTheCounterPastIt)
{
    // The counter is committed first and the drawings second. Death before the drawings leaves the
    // counter at 4 with nothing stored, so numbers 1 to 3 are merely lost; the opposite order
    // could leave stored drawings that the counter would hand out again.
    const struct
    {
        zapra::lists::TReadInCommitStep step;
        const char *drawings; // the user's drawings stored afterwards
        const char *projects;
        const char *counter;
    } cases[] = {
        {zapra::lists::TReadInCommitStep::BeforeCounter, "N 0", "N 2", "F_LFD_NR 1"},
        {zapra::lists::TReadInCommitStep::BeforeDrawings, "N 0", "N 2", "F_LFD_NR 4"},
        {zapra::lists::TReadInCommitStep::Committed, "N 3", "N 3", "F_LFD_NR 4"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.step));
        // The killed child cannot remove its test databases: they go into a
        // folder this test removes once it has read them.
        QTemporaryDir childTemp;
        // Starts the same test program with a filter for the child test alone. TMPDIR sends the
        // child's databases into the folder created above.
        const zapra::test::ProcessResult child = zapra::test::runProcess(
            zapra::test::binDir() + QStringLiteral("/test_lists"),
            {QStringLiteral("--gtest_filter=BackupReadIn.ChildKilledAtACommit")},
            {QStringLiteral("ZAPRA_READIN_KILL_AT=%1").arg(int(c.step) + 1), QStringLiteral("TMPDIR=") + childTemp.path()});
        QString project, global;
        for (const QString &line : child.out.split(u'\n')) {
            if (line.startsWith(QLatin1String("project ")))
                project = line.mid(8).trimmed();
            else if (line.startsWith(QLatin1String("global ")))
                global = line.mid(7).trimmed();
        }
        ASSERT_FALSE(project.isEmpty()) << child.out.toStdString() << child.err.toStdString();
        // googletest prints this summary line at the end of every completed run, even with failed
        // or skipped tests, so its absence shows that the child really died on the way.
        EXPECT_FALSE(child.out.contains(QLatin1String("[  PASSED  ]"))) << child.out.toStdString();
        // List mode prints a column name and its value on one line, and simplified() folds the
        // padding, which gives strings such as "N 3".
        const auto listed = [](const QString &file, const QString &sql) {
            const zapra::test::ProcessResult result = zapra::test::isql(file, QStringLiteral("SET LIST ON;\n") + sql);
            EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
            return result.out.simplified();
        };
        EXPECT_EQ(listed(project, QStringLiteral("SELECT COUNT(*) AS N FROM KONSTR10 WHERE K_NR = 1;\n")),
                  QString::fromLatin1(c.drawings));
        EXPECT_EQ(listed(project, QStringLiteral("SELECT COUNT(*) AS N FROM PRJINF10;\n")), QString::fromLatin1(c.projects));
        EXPECT_EQ(listed(global, QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = 1;\n")),
                  QString::fromLatin1(c.counter));
        // Never a drawing of the user at or past the counter.
        const QString highest = listed(project, QStringLiteral("SELECT COALESCE(MAX(K_LFD_NR), 0) AS H FROM KONSTR10 "
                                                               "WHERE K_NR = 1;\n"));
        // Takes the number after the name: "H 3" against "F_LFD_NR 4" compares 3 with 4. With no
        // drawing stored, COALESCE gives 0, which is below the counter in each case.
        EXPECT_LT(highest.section(u' ', 1).toInt(), QString::fromLatin1(c.counter).section(u' ', 1).toInt());
        QDir(QFileInfo(project).absolutePath()).removeRecursively();
    }
}

// A counter that stands on a stored number (a database restored or copied
// from elsewhere): renumbering refuses before anything is written and says
// where the counter is set.
TEST_F(BackupReadIn, ACounterOnAStoredNumberIsRefusedWithWhereToSetIt)
{
    Holders({2, 2, 2});
    // Plants running number 2 of user 1 while the counter is at 1. The read-in would need 1, 2 and
    // 3, so the clash is at the second number and not at the counter itself; checking only the
    // first would miss it.
    zapra::test::insertMinimalRow(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, "KONSTR10",
                                  {"K_F_NR_AUS", "K_NR", "K_LFD_NR", "K_PRJINF_ID"}, {1000002, 1, 2, 2});
    EXPECT_EQ(Run({true, true}), TReadInEnd::Refused);
    ASSERT_EQ(boxes.size(), 3) << boxes.join(u'|').toStdString();
    EXPECT_EQ(boxes[2], QStringLiteral("Drawing no. %1 is already stored; the drawing counter of the user must be set "
                                       "past it.\rCheck Options -> System settings")
                            .arg(FormatDrawingNumber(1, 2)));
    EXPECT_EQ(Counter(), 1);
    // Only the planted drawing may be there; a 2 would mean that number 1 was stored before the
    // clash was noticed.
    EXPECT_EQ(Count(QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_NR = 1")), 1);
}
