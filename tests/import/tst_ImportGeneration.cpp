// The batch generation of the import form over fresh databases: included
// rows calculated and stored under new drawing numbers, an excluded row
// skipped with its protocol row, a row without load stored with 8080, the
// counter moved once per new number.

#include "ImportDemoRows.h"
#include "ImportFixture.h"
#include "common/CommonTexts.h"
#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "calc/uCalcState.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/BRIDGE.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "draw/Draw.h"
#include "platform/db/Connection.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "data/store/KFields.h"
#include "import/gui/MIV20.h"
#include "import/gui/MIV20I.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QTimer>
#include <QApplication>
#include <QTableWidget>
#include <QMap>
#include <QTest>
#include <QPushButton>
#include <QToolButton>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <dlfcn.h>

#include <functional>
#include <vector>

using zapra::data::DatabaseKind;

namespace {

class ImportGeneration : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        ResetImportOptions();
        dialogs.firstRow = true;
        previousDialogs = SetImportDialogs(&dialogs);
    }
    void TearDown() override
    {
        SetImportDialogs(previousDialogs);
        ResetImportOptions();
        KFields = TKFields{};
        CalcInputs = TCalcInputs{};
        InteractiveMessages = true;
        DataModulesFixture::TearDown();
    }

    int counter()
    {
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_USER = ?"), {testLogin()})
            .toInt();
    }

    int userNumber()
    {
        return connection(DatabaseKind::Global)
            .scalar(QStringLiteral("SELECT F_NR FROM FIRDAT WHERE F_USER = ?"), {testLogin()})
            .toInt();
    }

    void setCounter(int value)
    {
        connection(DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_USER = ?"), {value, testLogin()});
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    }

    /// A text file of `lines` (the first names the columns) loaded into the form.
    void load(TFMIV20 &form, const QStringList &lines, const QString &name = QStringLiteral("rows.txt"))
    {
        const QString file = folder() + QLatin1Char('/') + name;
        zapra::SaveTextFileLines(file, lines, zapra::TTextEncoding::Windows1252);
        form.OptionsChecked = true;
        form.ShowProtocolAfterRun = false;
        form.ImportData->OpenDialogImportFile = [file](QString &name, int &index) {
            name = file;
            index = 1;
            return true;
        };
        form.ImportDataBtnClick();
        ASSERT_EQ(form.ImportDataGrid->RowCount(), lines.size());
    }

    /// Stored supports as "number mark code", ordered by number.
    QStringList stored()
    {
        QSqlQuery q = connection(DatabaseKind::Project)
                          .exec(QStringLiteral("SELECT K_LFD_NR, K_POS_NR, K_FMT_NR FROM KONSTR10 ORDER BY K_LFD_NR"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed()).arg(q.value(2).toInt());
        return out;
    }

    /// The protocol rows as "number code text", in the order written (they
    /// live with the program's connection).
    QStringList protocol()
    {
        QSqlQuery q = DM_ZAPRA_PRJDB->ZAPRA_PRJDB
                          .exec(QStringLiteral("SELECT PROT_LFD_NR, PROT_FMT_NR, PROT_F_TEXT FROM MIV20_ERR ORDER BY ID"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2 %3").arg(q.value(0).toInt()).arg(q.value(1).toInt()).arg(q.value(2).toString().trimmed());
        return out;
    }

    QStringList boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }

    zapra::test::RecordingDialogs dialogs;
    IImportDialogs *previousDialogs = nullptr;
};

/// A row of a support the demo catalogue designs: configuration 101 under
/// 10 kN, with its hanger mark.
QString designedRow(const QString &mark)
{
    return mark + QStringLiteral(";1;10;168,3;2000;200");
}

const QString DesignedColumns = QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Temp");

/// The project's option that hanger marks be unique, set for a scope.
class TScopedUniqueHangerMarks
{
public:
    explicit TScopedUniqueHangerMarks(bool unique)
        : fProject(ZapraConfig().CurrentProject()), fBefore(fProject.GetUniqueHangerMarkRequired())
    {
        fProject.SetUniqueHangerMarkRequired(unique);
    }
    ~TScopedUniqueHangerMarks() { fProject.SetUniqueHangerMarkRequired(fBefore); }
    TScopedUniqueHangerMarks(const TScopedUniqueHangerMarks &) = delete;
    TScopedUniqueHangerMarks &operator=(const TScopedUniqueHangerMarks &) = delete;

private:
    ICurrentProject &fProject;
    bool fBefore;
};

} // namespace

TEST_F(ImportGeneration, IncludedRowsAreStoredAndTheExcludedOneIsSkipped)
{
    const QString file = folder() + QStringLiteral("/rows.txt");
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Temp"),
                              QStringLiteral("H-1;1;10;168,3;2000;200"), QStringLiteral("H-2;1;10;168,3;2000;200"),
                              QStringLiteral("H-3;1;0;168,3;2000;200")},
                             zapra::TTextEncoding::Windows1252);
    TFMIV20 form;
    form.OptionsChecked = true;
    form.ShowProtocolAfterRun = false;
    form.ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
        name = file;
        index = 1;
        return true;
    };
    form.ImportDataBtnClick();
    ASSERT_EQ(form.ImportDataGrid->RowCount(), 4);
    form.ImportDataGrid->SetCells(1, 2, QStringLiteral("false"));
    const int n = counter();
    messages.Clear();
    QTest::mouseClick(form.GenerateSupBtn, Qt::LeftButton);

    QSqlQuery stored = connection(DatabaseKind::Project)
                           .exec(QStringLiteral("SELECT K_LFD_NR, K_POS_NR, K_FMT_NR, K_KONST_KZ FROM KONSTR10 ORDER BY K_LFD_NR"));
    QStringList rows;
    while (stored.next())
        rows << QStringLiteral("%1 %2 %3 %4")
                    .arg(stored.value(0).toInt())
                    .arg(stored.value(1).toString().trimmed())
                    .arg(stored.value(2).toInt())
                    .arg(stored.value(3).toString());
    EXPECT_EQ(rows, (QStringList{QStringLiteral("%1 H-1 0 A").arg(n), QStringLiteral("%1 H-3 8080 A").arg(n + 1)}));
    EXPECT_EQ(counter(), n + 2);
    EXPECT_TRUE(InteractiveMessages);
    EXPECT_FALSE(form.importing);
    EXPECT_TRUE(form.ShowProtocolBtn->isEnabled());

    TFMIV20I viewer;
    QStringList protocol;
    for (int r = 0; r < viewer.DBGrid1->rowCount(); ++r)
        protocol << viewer.DBGrid1->item(r, 0)->text() + QLatin1Char(' ') + viewer.DBGrid1->item(r, 4)->text()
                        + QLatin1Char(' ') + viewer.DBGrid1->item(r, 5)->text();
    EXPECT_EQ(protocol, (QStringList{QStringLiteral("%1 0 ").arg(n),
                                     QStringLiteral("0 9999 Import row 2 skipped due to unchecked option"),
                                     QStringLiteral("%1 8080 Input load required !").arg(n + 1)}));
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Errors occours while importing\rDetails see protocol!"));
}

TEST_F(ImportGeneration, WithoutCaptionsNothingRuns)
{
    TFMIV20 form;
    messages.Clear();
    form.RunGeneration();
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().front().text,
              QStringLiteral("The columns of the grid must first\rbe attached to ZAPRA field names !"));
    EXPECT_FALSE(form.importing);
}

TEST_F(ImportGeneration, AFileDrawingNumberThatIsStoredIsOverriddenOnlyWhenAllowed)
{
    // The same marks are stored again under new numbers: a project that lets
    // marks repeat (the unique marks have a test of their own).
    const TScopedUniqueHangerMarks marksMayRepeat(false);
    const int user = connection(DatabaseKind::Global)
                         .scalar(QStringLiteral("SELECT F_NR FROM FIRDAT WHERE F_USER = ?"), {testLogin()})
                         .toInt();
    const QString existing = QStringLiteral("0007-3-%1").arg(user, 5, 10, QLatin1Char('0'));
    const QString file = folder() + QStringLiteral("/numbers.txt");
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Drawing N\u00b0"),
                              QStringLiteral("H-1;1;10;168,3;2000;") + existing,
                              QStringLiteral("H-2;1;10;168,3;2000;12-3-7")},
                             zapra::TTextEncoding::Windows1252);
    TFMIV20 form;
    form.OptionsChecked = true;
    form.ShowProtocolAfterRun = false;
    form.ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
        name = file;
        index = 1;
        return true;
    };
    form.ImportDataBtnClick();
    ASSERT_EQ(form.ImportDataGrid->RowCount(), 3);
    // The drawing 0007 is stored by a first run that uses the file's number.
    connection(DatabaseKind::Project).exec(QStringLiteral("DELETE FROM KONSTR10"));
    const int n = counter();
    // Stored drawings as "number mark", sorted as texts.
    const auto marks = [&] {
        QSqlQuery q = connection(DatabaseKind::Project).exec(QStringLiteral("SELECT K_LFD_NR, K_POS_NR FROM KONSTR10"));
        QStringList out;
        while (q.next())
            out << QStringLiteral("%1 %2").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed());
        out.sort();
        return out;
    };
    const auto sorted = [](QStringList list) {
        list.sort();
        return list;
    };
    messages.Clear();
    form.RunGeneration(); // 0007 not stored yet: taken as it is; 12-3-7: a new number
    EXPECT_EQ(marks(), sorted({QStringLiteral("7 H-1"), QStringLiteral("%1 H-2").arg(n)}));
    EXPECT_EQ(counter(), n + 1);

    messages.Clear();
    messages.Answer(mrNo);
    form.RunGeneration(); // stored: No gives a new number
    EXPECT_EQ(marks(), sorted({QStringLiteral("7 H-1"), QStringLiteral("%1 H-2").arg(n), QStringLiteral("%1 H-1").arg(n + 1),
                               QStringLiteral("%1 H-2").arg(n + 2)}));
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().front().text, QStringLiteral("Override existing drawing?"));

    form.ImportDataGrid->SetCells(2, 1, QStringLiteral("H-1 new"));
    messages.Clear();
    messages.Answer(mrAll);
    form.RunGeneration(); // All: replaced in place, no new number for it
    const QStringList after = marks();
    EXPECT_TRUE(after.contains(QStringLiteral("7 H-1 new"))) << after.join(QLatin1Char('|')).toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("7 H-1")));
    EXPECT_EQ(counter(), n + 4);
}

TEST_F(ImportGeneration, ARowWhoseConversionFailsIsRecordedAndTheNextIsStored)
{
    const QString file = folder() + QStringLiteral("/slope.txt");
    // H-2 runs horizontally and hangs from two rods: configuration 102 (a
    // pipe direction alone names 113, which the demo catalogue lacks).
    zapra::SaveTextFileLines(file,
                             {QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Delta_X_Pipe;Delta_Y_Pipe;Delta_Z_Pipe;"
                                             "Qty_Hgs"),
                              QStringLiteral("H-1;1;10;168,3;2000;60000;0;0;1"), QStringLiteral("H-2;1;5;168,3;2000;1000;0;0;2")},
                             zapra::TTextEncoding::Windows1252);
    TFMIV20 form;
    form.OptionsChecked = true;
    form.ShowProtocolAfterRun = false;
    form.ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
        name = file;
        index = 1;
        return true;
    };
    form.ImportDataBtnClick();
    const int n = counter();
    form.RunGeneration();
    QSqlQuery stored = connection(DatabaseKind::Project).exec(QStringLiteral("SELECT K_POS_NR FROM KONSTR10"));
    QStringList marks;
    while (stored.next())
        marks << stored.value(0).toString().trimmed();
    EXPECT_EQ(marks, QStringList{QStringLiteral("H-2")}) << protocol().join(u'\n').toStdString();
    EXPECT_EQ(counter(), n + 1);
    TFMIV20I viewer;
    ASSERT_GE(viewer.DBGrid1->rowCount(), 1);
    EXPECT_EQ(viewer.DBGrid1->item(0, 4)->text(), QStringLiteral("5208"));
    EXPECT_EQ(viewer.DBGrid1->item(0, 5)->text(), QStringLiteral("The pipe direction is too large to be converted"));
    EXPECT_TRUE(InteractiveMessages);
}

// A commit the database refuses in the middle of a run (the run goes on in
// the same transaction after its commits) ends that batch as any refused
// commit: nothing of its rows is stored, their numbers stay unused, a 9990
// row names them, and the rows after it are stored in a batch of their own.
TEST_F(ImportGeneration, ACommitRefusedInTheMiddleOfARunLosesItsRowsAndTheRunGoesOn)
{
    const int rows = TFMIV20::GenerationCommitEvery + 30;
    const int failing = 40;
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    db.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected commit failure'"));
    db.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_COMMIT ON TRANSACTION COMMIT AS BEGIN "
                           "IF (EXISTS (SELECT 1 FROM KONSTR10 WHERE K_POS_NR = 'FAIL')) THEN EXCEPTION TEST_INJECTED; END"));
    QStringList lines{DesignedColumns};
    for (int r = 1; r <= rows; ++r)
        lines << designedRow(r == failing ? QStringLiteral("FAIL") : QStringLiteral("H-%1").arg(r));
    TFMIV20 form;
    load(form, lines);
    const int n = counter();
    messages.Clear();
    form.RunGeneration();

    // The refused batch: the rows from its first to the one it was committed
    // after (a commit after a second of work may come before the hundredth).
    static const QRegularExpression refused(QStringLiteral("^0 9990 Rows (\\d+) to (\\d+) not stored: "));
    int first = 0;
    int last = 0;
    for (const QString &row : protocol()) {
        const QRegularExpressionMatch match = refused.match(row);
        if (!match.hasMatch())
            continue;
        EXPECT_EQ(first, 0) << "a second refused batch: " << row.toStdString();
        first = match.captured(1).toInt();
        last = match.captured(2).toInt();
        // Worded as a refused commit at the end of a run (the column cuts it).
        EXPECT_TRUE(row.contains(QLatin1String("not stored: Commit failed: Unable to commit transaction"))) << row.toStdString();
    }
    ASSERT_GT(first, 0);
    EXPECT_LE(first, failing);
    EXPECT_GE(last, failing);
    EXPECT_LT(last, rows);
    QStringList marks;
    for (const QString &support : stored())
        marks << support.section(QLatin1Char(' '), 1, 1);
    QStringList expected;
    for (int r = 1; r <= rows; ++r)
        if (r < first || r > last)
            expected << QStringLiteral("H-%1").arg(r);
    EXPECT_EQ(marks.join(QLatin1Char(' ')).toStdString(), expected.join(QLatin1Char(' ')).toStdString());
    EXPECT_EQ(counter(), n + rows);
    EXPECT_TRUE(InteractiveMessages);
    EXPECT_FALSE(form.importing);
}

// The run's intermediate commits keep its transaction going only while it
// is young: past that age a commit ends it, and the rest of the run sees
// what another user committed meanwhile (here a hanger mark, in a project
// that wants them unique).
TEST_F(ImportGeneration, PastItsAgeTheRunsTransactionSeesWhatOthersCommitted)
{
    const TScopedUniqueHangerMarks unique(true);
    struct TSnapshotAge
    {
        int before = TFMIV20::GenerationSnapshotMs;
        ~TSnapshotAge() { TFMIV20::GenerationSnapshotMs = before; }
    } restore;
    TFMIV20::GenerationSnapshotMs = 0;
    {
        TFMIV20 first;
        load(first, {DesignedColumns, designedRow(QStringLiteral("P-1"))});
        first.RunGeneration();
    }
    const int rows = TFMIV20::GenerationCommitEvery + 30;
    QStringList lines{DesignedColumns};
    for (int r = 1; r <= rows; ++r)
        lines << designedRow(r == rows - 5 ? QStringLiteral("W-1") : QStringLiteral("H-%1").arg(r));
    TFMIV20 form;
    load(form, lines);
    zapra::db::Connection other(QStringLiteral("TEST_OTHER_USER"));
    other.openLike(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
    form.AfterGenerationRow = [&](int row) {
        if (row != 10)
            return;
        other.beginTransaction();
        other.exec(QStringLiteral("UPDATE KONSTR10 SET K_POS_NR = 'W-1' WHERE K_POS_NR = 'P-1'"));
        other.commit();
    };
    messages.Clear();
    form.RunGeneration();
    QStringList refusals;
    for (const QString &row : protocol())
        if (row.contains(QLatin1String(" 8900 ")))
            refusals << row;
    EXPECT_EQ(refusals.join(QLatin1Char('\n')).toStdString(),
              QStringLiteral(u"0 8900 Support with Hanger mark n\u00B0 \"W-1\" already exist!").toStdString());
    int withMark = 0;
    for (const QString &support : stored())
        withMark += support.section(QLatin1Char(' '), 1, 1) == QLatin1String("W-1") ? 1 : 0;
    EXPECT_EQ(withMark, 1);
}

TEST_F(ImportGeneration, CancelStopsAfterTheRowInWorkAndKeepsWhatIsStored)
{
    QStringList lines{DesignedColumns};
    for (int r = 1; r <= 50; ++r)
        lines << designedRow(QStringLiteral("H-%1").arg(r));
    TFMIV20 form;
    load(form, lines);
    const int n = counter();
    int lastRow = 0;
    form.AfterGenerationRow = [&](int row) {
        lastRow = row;
        if (row != 10)
            return;
        auto *progress = form.findChild<TFPROGRESS *>();
        ASSERT_NE(progress, nullptr);
        ASSERT_NE(progress->CancelBtn, nullptr);
        EXPECT_EQ(progress->CancelBtn->text(), QStringLiteral("Cancel"));
        QTest::mouseClick(progress->CancelBtn, Qt::LeftButton);
    };
    messages.Clear();
    form.RunGeneration();

    EXPECT_EQ(lastRow, 10);
    EXPECT_EQ(stored().size(), 10);
    EXPECT_EQ(stored().back(), QStringLiteral("%1 H-10 0").arg(n + 9));
    EXPECT_EQ(counter(), n + 10);
    const QStringList rows = protocol();
    ASSERT_EQ(rows.size(), 11) << boxes().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(rows.back(), QStringLiteral("0 9999 Import canceled by the user; import row 11 and the rows after it were not "
                                          "processed")
                               .left(QStringLiteral("0 9999 ").size() + 80));
    EXPECT_TRUE(InteractiveMessages);
    EXPECT_FALSE(form.importing);
    EXPECT_EQ(boxes(), QStringList{QStringLiteral("Warnings occours while importing\rDetails see protocol!")});
}

TEST_F(ImportGeneration, TheProgressWindowIsGoneBeforeTheEndBoxAndTheProtocol)
{
    // One row without a load: the run ends with the error box, then the
    // protocol viewer. Neither may lie under the progress window.
    TFMIV20 form;
    load(form, {DesignedColumns, QStringLiteral("H-1;1;0;168,3;2000;200")});
    form.ShowProtocolAfterRun = true;
    const auto progressShown = [&form] {
        const auto *progress = form.findChild<TFPROGRESS *>();
        return progress != nullptr && progress->isVisible();
    };
    struct TWatcher : IMessagePresenter
    {
        std::function<bool()> shown;
        QStringList seen;
        int Present(const TMessageRequest &request) override
        {
            seen << request.text + (shown() ? QStringLiteral(" | progress shown") : QString());
            return mrOk;
        }
    } watcher;
    watcher.shown = progressShown;
    TScopedMessagePresenter scope(&watcher);
    QStringList viewers;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (auto *viewer = qobject_cast<TFMIV20I *>(QApplication::activeModalWidget())) {
            viewers << QStringLiteral("protocol") + (progressShown() ? QStringLiteral(" | progress shown") : QString());
            viewer->reject();
        }
    });
    poll.start(20);
    form.RunGeneration();
    poll.stop();

    EXPECT_EQ(watcher.seen, QStringList{QStringLiteral("Errors occours while importing\rDetails see protocol!")});
    EXPECT_EQ(viewers, QStringList{QStringLiteral("protocol")});
    EXPECT_FALSE(progressShown());
}

TEST_F(ImportGeneration, TheProgressLabelChangesWithTheBarNotWithEveryRow)
{
    // Rows refused quickly (no load), four for each step of the bar: the
    // label shows a row of the bar's step, from the first row to the last,
    // but does not take a new text for every row.
    const int rows = 400;
    QStringList lines{DesignedColumns};
    for (int r = 1; r <= rows; ++r)
        lines << QStringLiteral("H-%1;1;0;168,3;2000;200").arg(r);
    TFMIV20 form;
    load(form, lines);
    QStringList labels;
    form.AfterGenerationRow = [&](int row) {
        auto *progress = form.findChild<TFPROGRESS *>();
        if (progress == nullptr)
            return;
        labels << progress->Label1->text();
        const int shown = progress->Label1->text().section(QLatin1Char(' '), 0, 0).toInt();
        EXPECT_LE(shown, row);
        EXPECT_EQ(shown * 100 / rows, progress->ProgressBar1->value()) << "row " << row;
    };
    messages.Clear();
    form.RunGeneration();

    ASSERT_EQ(labels.size(), rows);
    const QString rowOfRows = LoadResString(commontexts::RowOfRows);
    EXPECT_EQ(labels.front(), rowOfRows.arg(1).arg(rows));
    EXPECT_EQ(labels.back(), rowOfRows.arg(rows).arg(rows));
    labels.removeDuplicates();
    // A new text every row laid the window out and painted it again every row.
    EXPECT_LT(labels.size(), rows / 2) << labels.join(QLatin1Char('|')).toStdString();
}

TEST_F(ImportGeneration, TheProgressBarFollowsTheRowsOfALongFile)
{
    // More rows than the bar has steps: the bar still moves with the rows
    // and is full at the last one (rows without a load are refused quickly).
    const int rows = 150;
    QStringList lines{DesignedColumns};
    for (int r = 1; r <= rows; ++r)
        lines << QStringLiteral("H-%1;1;0;168,3;2000;200").arg(r);
    TFMIV20 form;
    load(form, lines);
    QMap<int, int> seen;
    form.AfterGenerationRow = [&](int row) {
        if (auto *progress = form.findChild<TFPROGRESS *>())
            seen[row] = progress->ProgressBar1->value();
    };
    messages.Clear();
    form.RunGeneration();

    ASSERT_EQ(seen.size(), rows);
    const struct
    {
        int row;
        int position;
    } cases[] = {{1, 0}, {2, 1}, {75, 50}, {149, 99}, {150, 100}};
    for (const auto &c : cases)
        EXPECT_EQ(seen.value(c.row), c.position) << "row " << c.row;
    for (int row = 2; row <= rows; ++row)
        EXPECT_GE(seen.value(row), seen.value(row - 1)) << "row " << row;
}

// The counter's last number: the row that takes it is stored, the counter
// cannot follow and the run ends; a counter past it stops the run before
// the row.
TEST_F(ImportGeneration, TheRunEndsWhereTheDrawingNumbersEnd)
{
    const struct
    {
        int counter;
        QStringList stored;
        QStringList boxes;
    } cases[] = {
        {99999, {QStringLiteral("99999 H-1 0")},
         {QStringLiteral("Import canceled - Counter can not be stored!"), QStringLiteral("Finished\rImported without errors.!")}},
        {99998, {QStringLiteral("99998 H-1 0")},
         {QStringLiteral("Import canceled - Counter can not be stored!"), QStringLiteral("Finished\rImported without errors.!")}},
        {100000, {}, {QStringLiteral("The drawing numbers of the user are used up.\rIt is not possible to continue with a new support !")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.counter);
        connection(DatabaseKind::Project).exec(QStringLiteral("DELETE FROM KONSTR10"));
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM MIV20_ERR"));
        TFMIV20 form;
        load(form, {DesignedColumns, designedRow(QStringLiteral("H-1")), designedRow(QStringLiteral("H-2")),
                    designedRow(QStringLiteral("H-3"))});
        setCounter(c.counter);
        messages.Clear();
        form.RunGeneration();
        EXPECT_EQ(stored(), c.stored);
        EXPECT_EQ(counter(), c.counter);
        EXPECT_EQ(protocol().size(), c.stored.size()); // nothing of rows 2 and 3
        EXPECT_EQ(boxes(), c.boxes);
        EXPECT_TRUE(InteractiveMessages);
    }
}

// Overriding a drawing replaces it in the same step as the new one is
// stored: a store that fails leaves the old drawing and its parts.
TEST_F(ImportGeneration, AnOverrideWhoseStoreFailsLeavesTheOldDrawing)
{
    const QString number = QStringLiteral("0007-3-%1").arg(userNumber(), 5, 10, QLatin1Char('0'));
    TFMIV20 form;
    load(form, {DesignedColumns + QStringLiteral(";Drawing N\u00b0"), designedRow(QStringLiteral("H-1")) + QLatin1Char(';') + number});
    form.RunGeneration();
    ASSERT_EQ(stored(), QStringList{QStringLiteral("7 H-1 0")});
    const qint64 key = ComposeSupportKey(userNumber(), 7);
    const auto partsOf = [&] {
        return zapra::test::isql(databaseFile(DatabaseKind::Project),
                                 QStringLiteral("SET LIST ON;\nSELECT COUNT(*) AS PARTS FROM KONBTL10 WHERE KB_F_NR_AUS = %1;\n"
                                                "SELECT K_POS_NR FROM KONSTR10;\n")
                                     .arg(key))
            .out.simplified();
    };
    const QString before = partsOf();
    ASSERT_FALSE(before.startsWith(QLatin1String("PARTS 0"))) << before.toStdString();

    zapra::db::Connection &project = connection(DatabaseKind::Project);
    project.exec(QStringLiteral("CREATE EXCEPTION TEST_INJECTED 'injected failure'"));
    project.exec(QStringLiteral("CREATE TRIGGER TEST_FAIL_PARTS FOR KONBTL10 BEFORE INSERT AS BEGIN EXCEPTION TEST_INJECTED; END"));
    form.ImportDataGrid->SetCells(2, 1, QStringLiteral("H-1 new"));
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM MIV20_ERR"));
    messages.Clear();
    messages.Answer(mrYes);
    form.RunGeneration();

    EXPECT_EQ(partsOf(), before);
    EXPECT_EQ(stored(), QStringList{QStringLiteral("7 H-1 0")});
    const QStringList rows = protocol();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows.front().startsWith(QLatin1String("7 9990 "))) << rows.front().toStdString();
    EXPECT_TRUE(rows.front().contains(QLatin1String("injected failure"))) << rows.front().toStdString();
}

// A run over a file of several demo designs: every support it calculated is
// read back and drawn by the drawing library.
TEST_F(ImportGeneration, EverySupportARunCalculatedIsDrawn)
{
    TFMIV20 form;
    load(form, zapra::test::ImportDemoLines(16), QStringLiteral("plant.txt"));
    form.RunGeneration();

    void *library = dlopen((zapra::test::binDir() + QStringLiteral("/libDraw.so")).toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto entry = reinterpret_cast<DLLFunction2_t>(dlsym(library, "DLLFunction2"));
    ASSERT_NE(entry, nullptr);
    ProgramDir = zapra::test::binDir() + QLatin1Char('/');
    QSqlQuery calculated = connection(DatabaseKind::Project)
                               .exec(QStringLiteral("SELECT K_F_NR_AUS, K_POS_NR FROM KONSTR10 WHERE K_FMT_NR = 0 ORDER BY K_LFD_NR"));
    int drawn = 0;
    QStringList failed;
    while (calculated.next()) {
        CurrentSupportKeyText = calculated.value(0).toString();
        ClearSupportRecord();
        ReadSupportRecord();
        LoadPartList();
        FillUebergabeRecords();
        Uebergabe2.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        zapra::gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(2048, u'\0');
        const std::int32_t result = entry(&dc, &Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1, nullptr, message.data(),
                                          static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
        if (result == 0 && !dc.calls().empty())
            ++drawn;
        else
            failed << calculated.value(1).toString().trimmed() + QStringLiteral(": ") + QString::number(result) + QLatin1Char(' ')
                          + QString::fromStdU16String(message.data());
    }
    dlclose(library);
    EXPECT_TRUE(failed.isEmpty()) << failed.join(QLatin1Char('\n')).toStdString();
    EXPECT_GE(drawn, 10) << protocol().join(QLatin1Char('\n')).toStdString();
    std::printf("calculated and drawn: %d of 16 rows\n", drawn);
}

// Run as a child process by the test below: a run over 200 rows whose
// process dies in the middle of the given support's store.
TEST_F(ImportGeneration, ChildProcessKilledInTheMiddleOfARun)
{
    const int killAt = qEnvironmentVariableIntValue("ZAPRA_IMPORT_KILL_AT");
    if (killAt <= 0)
        GTEST_SKIP() << "runs as the child of ImportGenerationKill.OnlyWholeCommittedSupportsStay";
    QStringList lines{DesignedColumns};
    for (int r = 1; r <= 200; ++r)
        lines << designedRow(QStringLiteral("H-%1").arg(r));
    TFMIV20 form;
    load(form, lines);
    std::printf("project %s\nglobal %s\ncounter %d\n", qPrintable(databaseFile(DatabaseKind::Project)),
                qPrintable(databaseFile(DatabaseKind::Global)), counter());
    std::fflush(stdout);
    int saves = 0;
    SetSupportCommitHook([&] {
        if (++saves == killAt)
            ::raise(SIGKILL);
    });
    form.RunGeneration();
    SetSupportCommitHook({});
    FAIL() << "the run was not killed";
}

// A run killed in the middle of a support: what was committed stays, with
// the counter past it; the work since the last commit is gone entirely (no
// half support, no number taken), and at most one batch of it. (The
// protocol rows live with the program's connection and end with it.)
TEST(ImportGenerationKill, OnlyWholeCommittedSupportsStay)
{
    constexpr int KillAt = 150;
    // The killed child cannot remove its test databases: they go into a
    // folder this test removes once it has read them.
    QTemporaryDir childTemp;
    const zapra::test::ProcessResult child =
        zapra::test::runProcess(zapra::test::binDir() + QStringLiteral("/test_import"),
                                {QStringLiteral("--gtest_filter=ImportGeneration.ChildProcessKilledInTheMiddleOfARun")},
                                {QStringLiteral("ZAPRA_IMPORT_KILL_AT=%1").arg(KillAt), QStringLiteral("TMPDIR=") + childTemp.path()});
    QString project, global;
    int before = -1;
    for (const QString &line : child.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("project ")))
            project = line.mid(8).trimmed();
        else if (line.startsWith(QLatin1String("global ")))
            global = line.mid(7).trimmed();
        else if (line.startsWith(QLatin1String("counter ")))
            before = line.mid(8).toInt();
    }
    ASSERT_FALSE(project.isEmpty()) << child.out.toStdString() << child.err.toStdString();
    EXPECT_FALSE(child.out.contains(QLatin1String("[  PASSED  ] 1 test"))) << child.out.toStdString();
    const auto listed = [](const QString &file, const QString &sql) {
        const zapra::test::ProcessResult result = zapra::test::isql(file, QStringLiteral("SET LIST ON;\n") + sql);
        EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
        return result.out.simplified();
    };
    const QString supports = listed(project, QStringLiteral("SELECT COUNT(*) AS N, MIN(K_LFD_NR) AS FIRST_NR, MAX(K_LFD_NR) AS LAST_NR FROM KONSTR10;\n"));
    const QStringList values = supports.split(QLatin1Char(' '));
    ASSERT_EQ(values.size(), 6) << supports.toStdString();
    const int stored = values[1].toInt();
    EXPECT_GE(stored, KillAt - 1 - TFMIV20::GenerationCommitEvery);
    EXPECT_LT(stored, KillAt);
    EXPECT_EQ(values[3].toInt(), before);
    EXPECT_EQ(values[5].toInt(), before + stored - 1);
    // Every stored support has its whole parts list (all rows design alike).
    EXPECT_EQ(listed(project, QStringLiteral("SELECT COUNT(*) AS WITHOUT_PARTS FROM KONSTR10 K WHERE NOT EXISTS "
                                             "(SELECT 1 FROM KONBTL10 WHERE KB_F_NR_AUS = K.K_F_NR_AUS);\n"
                                             "SELECT COUNT(DISTINCT N) AS PART_COUNTS FROM (SELECT COUNT(*) AS N FROM KONBTL10 "
                                             "GROUP BY KB_F_NR_AUS);\n")),
              QStringLiteral("WITHOUT_PARTS 0 PART_COUNTS 1"));
    EXPECT_EQ(listed(global, QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_USER = 'tester';\n")),
              QStringLiteral("F_LFD_NR %1").arg(before + stored));
    QDir(QFileInfo(project).absolutePath()).removeRecursively();
}

// Imported marks, calculation points and customer drawing numbers are
// stored as the input form stores what is typed: without blanks around them
// and without padding to the column, so lists and workbooks read "L-1".
TEST_F(ImportGeneration, ImportedTextsAreStoredAsTypedNotPadded)
{
    TFMIV20 form;
    load(form, {DesignedColumns + QStringLiteral(";Calc No;Cust DWG No"),
                designedRow(QStringLiteral("L-1")) + QStringLiteral(";P-10;D-7"),
                designedRow(QStringLiteral("  L-2  ")) + QStringLiteral(";  P 11 ;  D-8  "),
                designedRow(QString()) + QStringLiteral(";P-12;D-9")});
    const int n = counter();
    form.RunGeneration();
    QSqlQuery q = connection(DatabaseKind::Project)
                      .exec(QStringLiteral("SELECT '<' || K_POS_NR || '>', '<' || K_CALC_NR || '>', '<' || K_KDN_ZNR || '>' "
                                           "FROM KONSTR10 ORDER BY K_LFD_NR"));
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + q.value(1).toString() + q.value(2).toString();
    EXPECT_EQ(rows, (QStringList{QStringLiteral("<L-1><P-10><D-7>"), QStringLiteral("<L-2><P 11><D-8>"),
                                 QStringLiteral("<DMY_D-9><P-12><D-9>")}));
    QSqlQuery marks = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(
        QStringLiteral("SELECT DISTINCT '<' || PROT_POS_NR || '>' FROM MIV20_ERR WHERE PROT_LFD_NR = ?"), {n});
    ASSERT_TRUE(marks.next());
    EXPECT_EQ(marks.value(0).toString(), QStringLiteral("<L-1>")) << "the protocol names the mark as stored";
    EXPECT_FALSE(marks.next());
}

// A mark longer than its column is cut with a warning in the row's protocol
// naming the cut; a row that is not stored writes its protocol rows under
// running number 0, and the next stored row keeps the number it takes.
TEST_F(ImportGeneration, ACutMarkIsReportedAndARowNotStoredHasNoNumber)
{
    const QString longMark = QStringLiteral("PIPERACK-NORTH-SECTION-4-HANGER-0001");
    const QString cut = longMark.left(32);
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    project.exec(QStringLiteral("CREATE EXCEPTION TEST_REFUSED 'row refused'"));
    project.exec(QStringLiteral("CREATE TRIGGER TEST_REFUSE_ROW FOR KONSTR10 BEFORE INSERT AS BEGIN "
                                "IF (NEW.K_POS_NR = 'H-refused') THEN EXCEPTION TEST_REFUSED; END"));
    TFMIV20 form;
    load(form, {DesignedColumns, designedRow(longMark), designedRow(QStringLiteral("H-refused")),
                designedRow(QStringLiteral("H-3"))});
    const int n = counter();
    form.RunGeneration();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("%1 %2 0").arg(n).arg(cut), QStringLiteral("%1 H-3 0").arg(n + 1)}));
    const QStringList rows = protocol();
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("%1 9999 Hanger mark cut to 32 characters: \"%2\"").arg(n).arg(cut));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("0 9990 "))) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("row refused"))) << rows[1].toStdString();
    EXPECT_EQ(rows[2], QStringLiteral("%1 0 ").arg(n + 1));
    EXPECT_EQ(counter(), n + 2);
}

// A new drawing whose store fails after its row is written (a part the
// database refuses) leaves nothing of it: no row, no part, no number. The
// run goes on, the next row takes the number, the protocol says why.
TEST_F(ImportGeneration, ANewDrawingWhosePartFailsLeavesNothingOfItAndTheRunGoesOn)
{
    zapra::db::Connection &project = connection(DatabaseKind::Project);
    project.exec(QStringLiteral("CREATE EXCEPTION TEST_REFUSED 'part refused'"));
    project.exec(QStringLiteral("CREATE TRIGGER TEST_REFUSE_PART FOR KONBTL10 BEFORE INSERT AS BEGIN "
                                "IF (EXISTS (SELECT 1 FROM KONSTR10 WHERE K_F_NR_AUS = NEW.KB_F_NR_AUS "
                                "AND K_POS_NR = 'H-refused')) THEN EXCEPTION TEST_REFUSED; END"));
    TFMIV20 form;
    load(form, {DesignedColumns, designedRow(QStringLiteral("H-1")), designedRow(QStringLiteral("H-refused")),
                designedRow(QStringLiteral("H-3"))});
    const int n = counter();
    form.RunGeneration();
    EXPECT_EQ(stored(), (QStringList{QStringLiteral("%1 H-1 0").arg(n), QStringLiteral("%1 H-3 0").arg(n + 1)}));
    const QStringList rows = protocol();
    ASSERT_EQ(rows.size(), 3) << rows.join(u'\n').toStdString();
    EXPECT_EQ(rows[0], QStringLiteral("%1 0 ").arg(n));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("0 9990 "))) << rows[1].toStdString();
    EXPECT_TRUE(rows[1].contains(QStringLiteral("part refused"))) << rows[1].toStdString();
    EXPECT_EQ(rows[2], QStringLiteral("%1 0 ").arg(n + 1));
    // Each stored support has its own parts, the refused one none.
    const qint64 first = ComposeSupportKey(userNumber(), n);
    const qint64 next = ComposeSupportKey(userNumber(), n + 1);
    EXPECT_EQ(project.scalar(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {first}).toInt(),
              project.scalar(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {next}).toInt());
    EXPECT_GT(project.scalar(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {next}).toInt(), 0);
    EXPECT_EQ(counter(), n + 2);
}

// A file names its configurations as the form and the configuration list do
// (102) or within their group (2, S4): each row is stored with the
// configuration it names. A number that names none of the catalogue's is
// not stored, never as another configuration, and its protocol says why.
TEST_F(ImportGeneration, EachRowIsStoredWithTheConfigurationItNamesOrNotAtAll)
{
    const struct
    {
        const char *mark, *configuration;
        int stored; ///< the configuration stored; 0: the row is not stored
        const char *refusal;
    } cases[] = {
        {"C-1", "101", 101, nullptr},
        {"C-2", "102", 102, nullptr},
        {"C-3", "103", 103, nullptr},
        {"C-4", "S118", 118, nullptr},
        {"C-5", "203", 203, nullptr},
        {"C-6", "2", 102, nullptr},
        {"C-7", "150", 0, "Error: Support configuration 150 does not exist, the row is not stored!"},
        {"C-8", "S203", 0, "Error: The row names no support configuration, it is not stored!"},
        {"C-9", "500", 0, "Error: The row names no support configuration, it is not stored!"},
    };
    QStringList lines{QStringLiteral("Hanger mark;Config. No;Load;Pipe;DIM 1;Temp")};
    for (const auto &c : cases)
        lines << QStringLiteral("%1;%2;10;168,3;2000;200").arg(QLatin1String(c.mark), QLatin1String(c.configuration));
    TFMIV20 form;
    load(form, lines);
    form.RunGeneration();
    QSqlQuery q = connection(DatabaseKind::Project).exec(QStringLiteral("SELECT K_POS_NR, K_A_NR FROM KONSTR10"));
    QMap<QString, int> stored;
    while (q.next())
        stored.insert(q.value(0).toString().trimmed(), q.value(1).toInt());
    const QStringList rows = protocol();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mark);
        EXPECT_EQ(stored.value(QLatin1String(c.mark)), c.stored);
        if (c.refusal) {
            EXPECT_TRUE(rows.contains(QStringLiteral("0 8900 ") + QLatin1String(c.refusal))) << rows.join(u'\n').toStdString();
        }
    }
}

// Where the project wants unique hanger marks, a row whose mark a stored
// support (or one stored earlier in the same run) has is not stored, and
// its protocol row says so; without the option the same file is stored
// again.
TEST_F(ImportGeneration, TheProjectsUniqueMarksHoldForImportedRows)
{
    for (const bool unique : {true, false}) {
        SCOPED_TRACE(unique ? "unique marks" : "marks may repeat");
        connection(DatabaseKind::Project).exec(QStringLiteral("DELETE FROM KONSTR10"));
        const TScopedUniqueHangerMarks option(unique);
        TFMIV20 form;
        load(form, {DesignedColumns, designedRow(QStringLiteral("L-1")), designedRow(QStringLiteral("L-2")),
                    designedRow(QStringLiteral("L-1")), designedRow(QString())});
        const auto marks = [&] {
            QStringList out;
            for (const QString &row : stored())
                out << row.section(u' ', 1, 1);
            return out;
        };
        const auto refusals = [&] {
            QStringList out;
            for (const QString &row : protocol())
                if (row.contains(QLatin1String(" 8900 ")))
                    out << row;
            return out;
        };
        const QString exists = QStringLiteral(u"0 8900 Support with Hanger mark n\u00B0 \"%1\" already exist!");
        form.RunGeneration();
        if (unique) {
            EXPECT_EQ(marks(), (QStringList{QStringLiteral("L-1"), QStringLiteral("L-2"), QString()}));
            EXPECT_EQ(refusals(), QStringList{exists.arg(QStringLiteral("L-1"))});
        } else {
            EXPECT_EQ(marks().size(), 4);
        }
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("DELETE FROM MIV20_ERR"));
        form.RunGeneration();
        if (unique) {
            EXPECT_EQ(marks(), (QStringList{QStringLiteral("L-1"), QStringLiteral("L-2"), QString(), QString()}));
            EXPECT_EQ(refusals(), (QStringList{exists.arg(QStringLiteral("L-1")), exists.arg(QStringLiteral("L-2")),
                                               exists.arg(QStringLiteral("L-1"))}));
        } else {
            EXPECT_EQ(marks().size(), 8);
            EXPECT_TRUE(refusals().isEmpty());
        }
    }
}

// The README's sample text file loads as it stands, with the column list
// beside it, and every one of its six rows becomes a stored support.
TEST_F(ImportGeneration, TheReadmesSampleFileLoadsAsItStandsAndStoresSixSupports)
{
    dialogs.firstRow = false; // as the settings start: no line of names
    for (const char *name : {"six-supports.txt", "six-supports.ZFG"})
        ASSERT_TRUE(QFile::copy(zapra::test::sourceDir() + QStringLiteral("/docs/examples/") + QLatin1String(name),
                                folder() + QLatin1Char('/') + QLatin1String(name)));
    const QString file = folder() + QStringLiteral("/six-supports.txt");
    TFMIV20 form;
    form.OptionsChecked = true;
    form.ShowProtocolAfterRun = false;
    form.ImportData->OpenDialogImportFile = [&](QString &name, int &index) {
        name = file;
        index = 1;
        return true;
    };
    messages.Clear();
    messages.Answer(mrYes); // use the column list beside the file
    form.ImportDataBtnClick();
    ASSERT_EQ(form.ImportDataGrid->RowCount(), 7);
    QStringList captions;
    for (int col = 2; col < form.ImportDataGrid->ColCount(); ++col)
        captions << form.ImportDataGrid->Cells(col, 0);
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Hanger mark"), QStringLiteral("Config. No"), QStringLiteral("Temp"),
                                     QStringLiteral("DIM 1"), QStringLiteral("Load"), QStringLiteral("Move Z"),
                                     QStringLiteral("Pipe")}));
    const int n = counter();
    QTest::mouseClick(form.GenerateSupBtn, Qt::LeftButton);
    QStringList expected;
    for (int r = 0; r < 6; ++r)
        expected << QStringLiteral("%1 S-%2 0").arg(n + r).arg(r + 1);
    EXPECT_EQ(stored(), expected) << protocol().join(u'|').toStdString();
}
