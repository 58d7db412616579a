// Z3D model files and ZOF plant macro files of 1,000 stored supports of four
// families (one chain with rods, coupling and clamp; two-sided head parts; a
// cold support; a dynamic support), read and written as the dialogs' runs do
// (in one read transaction), no window.
// Counter `ms_per_file`; the aim is 5 s for all on one core, per kind.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "export/z3d/Z3dModelFile.h"
#include "export/zof/ZofMacroFile.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"
#include "data/store/uTableColumns.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Files = 1000;

struct TFamilyRow
{
    int configuration;
    const char *parts;
    const char *counts;
};

// The slots as the record store keeps them: 8 digits a part, then "0".
const TFamilyRow Families[] = {
    {110, "72010000660104006401000066010400401203000", "200000000000000000000000000000"},
    {103, "1110910011220100720100000", "000000000000000000000000000000"},
    {201, "54003000561201000", "000000000000000000000000000000"},
    {301, "3510100072010000361201000", "000000000000000000000000000000"},
};

void BM_ModelFiles(benchmark::State &state, const QString &folder)
{
    for (auto _ : state) {
        // As the dialog's run: the reads in one transaction.
        zapra::db::TransactionGuard reading(zapra::data::ProjectConnection());
        for (int i = 1; i <= Files; ++i) {
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            LoadPartList();
            ClearSupportRecord();
            ReadSupportRecord();
            ABHGLesen(KFields.K_A_NR);
            WriteSupportModelFile(folder + QStringLiteral("/H-%1.Z3D").arg(i), false, true);
        }
    }
    state.counters["files"] = Files;
    state.counters["ms_per_file"] = benchmark::Counter(
        double(Files) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// The ZOF files of the same supports; a support without a pipe clamp is
/// refused by the writer (counter `refused`), as the dialogs refuse it.
void BM_PlantMacroFiles(benchmark::State &state, const QString &folder)
{
    int refused = 0;
    for (auto _ : state) {
        refused = 0;
        zapra::db::TransactionGuard reading(zapra::data::ProjectConnection());
        for (int i = 1; i <= Files; ++i) {
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            ClearSupportRecord();
            ReadSupportRecord();
            ABHGLesen(KFields.K_A_NR);
            try {
                WritePlantMacroFile(folder + QStringLiteral("/H-%1.ZOF").arg(i), 0, true);
            } catch (const EZofFileError &) {
                ++refused;
            }
        }
    }
    state.counters["files"] = Files;
    state.counters["refused"] = refused;
    state.counters["ms_per_file"] = benchmark::Counter(
        double(Files) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// The same run without the writer: what reading the supports costs; with
/// the argument 1 the reads run in one transaction, so their statements are
/// prepared once.
void BM_ReadsOnly(benchmark::State &state)
{
    for (auto _ : state) {
        std::unique_ptr<zapra::db::TransactionGuard> transaction;
        if (state.range(0) == 1)
            transaction = std::make_unique<zapra::db::TransactionGuard>(zapra::data::ProjectConnection());
        for (int i = 1; i <= Files; ++i) {
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            LoadPartList();
            ClearSupportRecord();
            ReadSupportRecord();
            ABHGLesen(KFields.K_A_NR);
        }
    }
    state.counters["ms_per_file"] = benchmark::Counter(
        double(Files) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

/// The writer's lines of each family's support, without reading or saving.
void BM_LinesOnly(benchmark::State &state)
{
    for (auto _ : state) {
        for (int i = 1; i <= Files; ++i) {
            if (i <= 4) {
                CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
                LoadPartList();
                ClearSupportRecord();
                ReadSupportRecord();
                ABHGLesen(KFields.K_A_NR);
            }
            benchmark::DoNotOptimize(SupportModelFileLines(QStringLiteral("H.Z3D"), false));
        }
    }
    state.counters["ms_per_file"] = benchmark::Counter(
        double(Files) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void AddDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 1; i <= Files; ++i)
        drawings.append({1, 100, i, QStringLiteral("H-%1").arg(i), QStringLiteral("CD-%1").arg(i),
                         QStringLiteral("C%1").arg(i)});
    zapra::demo::AddDemoDrawings(project, drawings);
    for (int i = 1; i <= Files; ++i) {
        const TFamilyRow &f = Families[i % 4];
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = ?, K_BTL_8 = ?, K_ANZ = ?, K_RDM = 219.1, "
                                    "K_HOEHE_GES = 2000, K_BREITE = 400, K_RESTLAENGE_1 = 800 "
                                    "WHERE K_F_NR_AUS = ?"),
                     {f.configuration, QString::fromLatin1(f.parts), QString::fromLatin1(f.counts),
                      100LL * 1000000 + i});
    }
}

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir out;
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddDrawings, .withModules = [&] {
        benchmark::RegisterBenchmark("BM_ModelFiles", BM_ModelFiles, out.path())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_PlantMacroFiles", BM_PlantMacroFiles, out.path())
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_ReadsOnly", BM_ReadsOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark("BM_LinesOnly", BM_LinesOnly)->Unit(benchmark::kMillisecond)->Iterations(1);
    }});
}
