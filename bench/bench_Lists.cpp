// Drawing management on a project of 50,000 drawings beside a second project
// of 50,000: "GO" of "Select drawings" with three criteria, a selection
// window filled from that filter, one header field, the checked-by entry and
// a hanger-mark replacement over all 50,000, and deleting 1,000 drawings
// with "All".
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "forms/FtemplateSelGrids.h"
#include "TRAVIK_PACKAGE/FlEdit.h"
#include "lists/gui/MIV51.h"
#include "lists/gui/MIVS2.h"
#include "lists/uBatchUpdates.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Fills two projects and times the drawing lists on them through the real forms and the batch
// update functions. `ThreeCriteria` sets up the filter for the two selection benchmarks, and
// `RunOverProject` carries the three mass updates, which differ only in the statement they build.
// The benchmarks share one database and see each other's changes; the deleting one is registered
// last, as it removes drawings that the updates address by key.
constexpr int DrawingsPerProject = 50000;
// First running number of the next block to delete. It lives outside the benchmark so that a
// repeated call goes on with drawings that still exist.
int NextDeletedRunning = 1;

void AddDrawings(zapra::db::Connection &project)
{
    zapra::demo::AddDemoProject(project, 2, QStringLiteral("Second"));
    const char *const authors[] = {"MEIER", "MILLER", "SMITH", "JONES"};
    for (int projectId : {1, 2}) {
        QList<zapra::demo::DemoDrawing> drawings;
        drawings.reserve(DrawingsPerProject);
        for (int i = 0; i < DrawingsPerProject; ++i) {
            zapra::demo::DemoDrawing d;
            d.projectId = projectId;
            // Becomes the millions part of the key: running number 1 has key 100,000,001 in the
            // first project. The different user number keeps the second project's keys apart,
            // although its running numbers are the same.
            d.userNumber = projectId == 1 ? 100 : 300;
            d.runningNumber = i + 1;
            // Marks repeat every 9,000 drawings: numbers 1 and 9,001 both get "PS-0000".
            d.hangerMark = QStringLiteral("PS-%1").arg(i % 9000, 4, 10, QLatin1Char('0'));
            d.customerDrawing = QStringLiteral("CD-%1").arg(i);
            d.date = QDate(2020, 1, 1).addDays(i % 2000);
            d.author = QString::fromLatin1(authors[i % 4]);
            d.plant = QStringLiteral("A%1").arg(i % 10);
            drawings.append(d);
        }
        zapra::demo::AddDemoDrawings(project, drawings);
    }
}

/// Manager "M%", hanger marks "PS-1%" and running numbers 1..40,000.
void ThreeCriteria(TFMIV51 &form)
{
    // Each criterion needs its box checked as well as its text. In one project, running numbers up
    // to 40,000 hold five blocks of 1,000 marks from "PS-1000" to "PS-1999"; two of the four
    // authors begin with M, so 2,500 drawings meet all three.
    form.BearbCheck->setChecked(true);
    form.Bearb->setText(QStringLiteral("M%"));
    form.UPosLikeCheck->setChecked(true);
    form.Upos3->setText(QStringLiteral("PS-1%"));
    form.ZnrCheck->setChecked(true);
    form.Lfd1->setText(QStringLiteral("1"));
    form.Lfd2->setText(QStringLiteral("40000"));
}

void BM_SelectDrawingsGo(benchmark::State &state)
{
    TFMIV51 form;
    form.FormCreate();
    ThreeCriteria(form);
    for (auto _ : state) {
        form.SELKButtonClick();
        benchmark::DoNotOptimize(form.Rows->rowCount());
    }
    state.counters["listed"] = form.Rows->rowCount();
}
BENCHMARK(BM_SelectDrawingsGo)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SelectionWindowFromFilter(benchmark::State &state)
{
    {
        // This form is gone before timing starts, so the selection window has to find the filter
        // in state that outlives the form.
        TFMIV51 form;
        form.FormCreate();
        ThreeCriteria(form);
        form.SELKButtonClick();
    }
    // Set before any window is created, as the windows are to open with the stored filter.
    ShowSelectionFlag = true;
    int listed = 0;
    for (auto _ : state) {
        std::unique_ptr<T_TemplateFormSelGrids> list(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
        // The header row is not counted.
        listed = list->StringGrid1->RowCount() - 1;
        // Guards the meaning of the result: with the box unchecked, the time would be that of an
        // unfiltered list.
        if (!list->Selktion->isChecked())
            state.SkipWithError("the filter was not used");
    }
    state.counters["listed"] = listed;
}
BENCHMARK(BM_SelectionWindowFromFilter)->Unit(benchmark::kMillisecond)->Iterations(5);

/// The keys of the first project's drawings.
std::vector<qint64> FirstProjectKeys()
{
    // Yields 100,000,001 to 100,050,000, matching user number 100 and the running numbers given in
    // `AddDrawings`.
    std::vector<qint64> keys;
    for (int i = 0; i < DrawingsPerProject; ++i)
        keys.push_back(100 * qint64(1000000) + i + 1);
    return keys;
}

/// One statement over all 50,000 drawings of the project, in one transaction.
void RunOverProject(benchmark::State &state, const std::function<zapra::lists::TDrawingUpdate(int)> &make)
{
    const std::vector<qint64> keys = FirstProjectKeys();
    int run = 0;
    for (auto _ : state) {
        // An exception from the database is reported as this benchmark's error instead of ending
        // the whole program.
        try {
            // `make` is called within the timed part, so building the statement counts too. The
            // run number starts at 1 and rises with each pass.
            zapra::lists::RunDrawingUpdate(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, make(++run), keys);
        } catch (const std::exception &e) {
            state.SkipWithError(e.what());
        }
    }
    state.counters["drawings"] = DrawingsPerProject;
}

void BM_HeaderFieldOfAllDrawings(benchmark::State &state)
{
    // The run number goes into the text, so the second pass writes "Customer 2" over "Customer 1"
    // and really changes every row.
    RunOverProject(state, [](int run) {
        return zapra::lists::BuildHeaderUpdate({{QStringLiteral("K_BEST"), QStringLiteral("Customer %1").arg(run)}});
    });
}
BENCHMARK(BM_HeaderFieldOfAllDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_CheckedByOfAllDrawings(benchmark::State &state)
{
    // Name and date both change with the run: the first pass writes "Checker 1" and 2 January
    // 2026.
    RunOverProject(state, [](int run) {
        return zapra::lists::BuildCheckedByUpdate(QStringLiteral("Checker %1").arg(run), QDate(2026, 1, 1).addDays(run));
    });
}
BENCHMARK(BM_CheckedByOfAllDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_MarkReplacementOfAllDrawings(benchmark::State &state)
{
    // "PS-" becomes "PS-" again: the marks keep their length run after run.
    RunOverProject(state, [](int) { return zapra::lists::BuildMarkReplacement(1, 3, QStringLiteral("PS-")); });
}
BENCHMARK(BM_MarkReplacementOfAllDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DeleteThousandDrawingsWithAll(benchmark::State &state)
{
    TScriptedMessagePresenter messages;
    TScopedMessagePresenter scope(&messages);
    for (auto _ : state) {
        // Building the form and moving the rows across is preparation and stays untimed.
        state.PauseTiming();
        TFMIVS2 form;
        form.FormCreate();
        // The next 1,000 running numbers (rows sorted by running number).
        const int first = NextDeletedRunning;
        NextDeletedRunning += 1000;
        // Row 0 is the header. The search stops at the first running number not below `first`,
        // which works only while the rows are sorted by it.
        int row = 1;
        while (row < form.StringGrid1->RowCount() && form.StringGrid1->Cells(0, row).toInt() < first)
            ++row;
        // Both ends are included, so row to row + 999 makes 1,000 rows.
        form.StringGrid1->SelectRows(row, row + 999);
        form.StringGrid1->SelectionMoveTo(form.StringGrid2);
        // Drops what the last pass left behind, then queues the single "All" that has to cover the
        // whole block.
        messages.Clear();
        messages.Answer(mrAll);
        state.ResumeTiming();
        form.LoeschenClick();
        // Deleted drawings leave this grid, so a remaining row means that one was not deleted.
        if (!form.StringGrid2->IsEmpty())
            state.SkipWithError("not every drawing deleted");
    }
    state.counters["deleted"] = 1000;
}
// The count is fixed because each pass uses up 1,000 drawings for good; two passes take running
// numbers 1 to 2,000.
BENCHMARK(BM_DeleteThousandDrawingsWithAll)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    // The boxes are answered by the benchmarks' scripted presenter.
    qunsetenv("ZAPRA_UNATTENDED");
    // A platform chosen in the environment is kept, so the forms can also be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddDrawings});
}
