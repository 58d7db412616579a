// Opening a drawing selection window on a project of 10,000 drawings: the
// query, filling the left list and sorting it twice. The project database is
// made afresh in a temporary folder.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/uFirstRunSetup.h"
#include "forms/FtemplateSelGrids.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Rows listed and factor for the scramble in AddDrawings. It must share no factor with 7919, or
// running numbers repeat. Beyond about 271,000 the product there overflows int.
constexpr int Drawings = 10000;

void AddDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    drawings.reserve(Drawings);
    for (int i = 0; i < Drawings; ++i) {
        // Running numbers in a scrambled order, so the sort has work to do.
        const int running = (i * 7919) % Drawings + 1;
        // For example, i = 1 gives 7920 and the text PS-07920, and i = 2 gives 5839. Five padded
        // digits make text order match number order up to 10000.
        drawings.append({1, 100 + i % 3, running, QStringLiteral("PS-%1").arg(running, 5, 10, QLatin1Char('0')),
                         QStringLiteral("CD-%1").arg(i), QStringLiteral("C%1").arg(i)});
    }
    zapra::demo::AddDemoDrawings(project, drawings);
}

void BM_OpenSelectionWindow(benchmark::State &state)
{
    for (auto _ : state) {
        // The form dies at the end of each pass, so closing it is timed along with opening it.
        std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
        benchmark::DoNotOptimize(form->StringGrid1->RowCount());
        if (form->StringGrid1->RowCount() != Drawings + 1)
            state.SkipWithError("not every drawing listed");
    }
    state.counters["drawings"] = Drawings;
}
BENCHMARK(BM_OpenSelectionWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SortOnColumn(benchmark::State &state)
{
    // Opened once before the loop, so that only the sorting is timed.
    std::unique_ptr<T_TemplateFormSelGrids> form(T_TemplateFormSelGrids::CreateForm<T_TemplateFormSelGrids>());
    bool ascending = false;
    for (auto _ : state) {
        form->StringGrid1->SortOnCol(2, ascending);
        // Turned round after each sort, so no pass asks for the order the grid already has.
        ascending = !ascending;
    }
}
BENCHMARK(BM_SortOnColumn)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    // Set before QApplication reads it, and only when empty, so a caller can still choose a real
    // screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddDrawings});
}
