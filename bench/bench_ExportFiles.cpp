// The parts list file and the TEC data file of 1,000 stored supports of a
// fresh project, as the DXF export writes them beside each drawing: the
// support read, its parts list (3 positions) and extra items (2) reloaded,
// both files written, in one read run as the DXF export reads them
// (BM_PartsListAndTecFilesEachAlone: each drawing read alone). Counter
// `us_per_support`; the aim is 3 s for all on one core. BM_ErpRun: the ERP transfer of all of them in one run (aim 3 s).
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "common/DeferredDiskSync.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "export/DxfSettings.h"
#include "export/ExportWriters.h"
#include "export/PartsListFile.h"
#include "export/TecFile.h"
#include "export/erp/ErpTransfer.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int Supports = 1000;

void AddSupports(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 1; i <= Supports; ++i)
        drawings.append({1, 100, i, QStringLiteral("H-%1").arg(i), QStringLiteral("CD-%1").arg(i), QStringLiteral("C%1").arg(i)});
    zapra::demo::AddDemoDrawings(project, drawings);
    zapra::db::TransactionGuard transaction(project);
    QSqlQuery part = project.prepare(QStringLiteral(
        "INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
        "KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) VALUES (0, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, 0, ?, ?, ?, 0)"));
    QSqlQuery extra = project.prepare(QStringLiteral(
        "INSERT INTO KONETR10 (ID, KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST) "
        "VALUES (0, ?, ?, ?, ?, 0, ?, ?, ?)"));
    for (int i = 1; i <= Supports; ++i) {
        const qint64 key = 100LL * 1000000 + i;
        const char *codes[] = {"110", "660", "640"};
        for (int p = 1; p <= 3; ++p)
            project.execPrepared(part, {key, p, 11012000 + p, QStringLiteral("11012%1").arg(p), QStringLiteral("T-%1").arg(p),
                                        QStringLiteral("M16"), p, QString::fromLatin1(codes[p - 1]), p, 1.25 * p,
                                        QStringLiteral("5/8\"")});
        for (int e = 1; e <= 2; ++e)
            project.execPrepared(extra, {key, QStringLiteral("EX-%1").arg(e), QStringLiteral("Bolt"), 0.5, e,
                                         QStringLiteral("M12"), QStringLiteral("A2-70")});
    }
    part.finish();
    extra.finish();
    transaction.commit();
}

/// What the files cost beyond reading: the same reads without writing,
/// each on its own (`inOneRun` false: every statement prepared, started
/// and committed alone, as a single window reads a drawing) or as a run
/// reads them (one read transaction for all).
void BM_ReadsOnly(benchmark::State &state, bool inOneRun)
{
    for (auto _ : state) {
        std::optional<TSupportReadRun> reading;
        if (inOneRun)
            reading.emplace();
        for (int i = 1; i <= Supports; ++i) {
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            ClearSupportRecord();
            ReadSupportRecord();
            LoadPartList();
            LoadExtraItems();
        }
    }
    state.counters["us_per_support"] = benchmark::Counter(double(Supports) * 1e-6,
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

/// Both files for every support. `inOneRun` true is the DXF export's run
/// (the batch dialog holds one read transaction and one deferred disk sync
/// for all drawings); false reads and syncs each drawing alone.
void BM_PartsListAndTecFiles(benchmark::State &state, const QString &folder, bool inOneRun)
{
    PartsListDelimiter = QLatin1Char(';');
    PartsListWithTitles = true;
    PrintSettings.DRCK_GEW_KZ = true;
    for (auto _ : state) {
        std::optional<TSupportReadRun> reading;
        std::optional<zapra::TDeferredDiskSync> diskSync;
        if (inOneRun) {
            reading.emplace();
            diskSync.emplace();
        }
        for (int i = 1; i <= Supports; ++i) {
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            ClearSupportRecord();
            ReadSupportRecord();
            ExportBaseName = folder + QStringLiteral("/H-%1").arg(i);
            WritePartsListFile();
            WriteTecFileV2();
        }
    }
    state.counters["supports"] = Supports;
    state.counters["us_per_support"] = benchmark::Counter(double(Supports) * 1e-6,
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

/// The ERP transfer of all supports in one run (metric records).
void BM_ErpRun(benchmark::State &state, const QString &folder)
{
    TErpRunRequest request;
    for (int i = 1; i <= Supports; ++i)
        request.Drawings.append({QString::number(i), QStringLiteral("100"), QString::number(100LL * 1000000 + i)});
    request.Folder = folder;
    for (auto _ : state)
        zapra::erp::WriteErpTransferFiles(request);
    state.counters["supports"] = Supports;
    state.counters["us_per_support"] = benchmark::Counter(double(Supports) * 1e-6,
                                                          benchmark::Counter::kIsIterationInvariantRate |
                                                              benchmark::Counter::kInvert);
}

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    QTemporaryDir out;
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddSupports, .withModules = [&] {
        benchmark::RegisterBenchmark("BM_ReadsOnly", BM_ReadsOnly, false)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark("BM_ReadsInOneRun", BM_ReadsOnly, true)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark("BM_PartsListAndTecFiles", BM_PartsListAndTecFiles, out.path(), true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark("BM_PartsListAndTecFilesEachAlone", BM_PartsListAndTecFiles, out.path(), false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_ErpRun", BM_ErpRun, out.path())->Unit(benchmark::kMillisecond)->Iterations(3);
    }});
}
