// The hanger lists over 10,000 hanger drawings of 10 parts and one extra item
// each: the hanger data list, the hanger mark list, and the extended
// transfer of every drawing value into a workbook.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "lists/uExtendedTransfer.h"
#include "lists/uHangerLists.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"
#include "platform/excel/Workbook.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Sets both how many drawings are stored and how many keys the lists are asked for, so the two
// stay in step. The benchmark names and the file names no count of their own that follows a change
// here.
constexpr int HangerDrawings = 10000;
// Set in main before the benchmarks run, because a function registered with BENCHMARK receives
// nothing but its state.
QString BenchOut;

// The keys are 100 * 1000000 plus the running number, from 100000001 for i = 0 to 100010000 for i
// = 9999. They must match the drawings stored by FillHangerDrawings, which numbers them from 1 in
// the same way.
std::vector<qint64> HangerKeys()
{
    std::vector<qint64> keys;
    for (int i = 0; i < HangerDrawings; ++i)
        keys.push_back(100 * qint64(1000000) + i + 1);
    return keys;
}

void FillHangerDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 0; i < HangerDrawings; ++i) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = i + 1;
        d.hangerMark = QStringLiteral("H-%1").arg(i + 1);
        drawings.append(d);
    }
    zapra::demo::AddDemoDrawings(project, drawings);
    // One transaction spans the update and the 110,000 inserts (10,000 drawings with 10 parts and
    // 1 extra item), so that they are not committed one by one.
    zapra::db::TransactionGuard transaction(project);
    // Without a WHERE clause this reaches every row of KONSTR10, so the drawings have to be added
    // first.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 2, K_STA_NRN = 11010115, K_A_NR = 101, "
                                "K_WEG_Z = 25, K_LAST = 10, K_FDR_RATE = 100"));
    QSqlQuery part = project.prepare(QStringLiteral(
        "INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
        "KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
        "VALUES (0, ?, ?, ?, '630123', '630123', 0, 0, 'M16', 2, '63', 1.5, 1, 0.25, '', 0)"));
    QSqlQuery extra = project.prepare(QStringLiteral(
        "INSERT INTO KONETR10 (ID, KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST) "
        "VALUES (0, ?, 'X1', 'extra', 1, 2, 1, '', 'S235')"));
    for (qint64 key : HangerKeys()) {
        // Position 1 carries 11010115, the number also written to K_STA_NRN above; positions 2 to
        // 10 share 63012345.
        for (int pos = 1; pos <= 10; ++pos)
            project.execPrepared(part, {key, pos, pos == 1 ? 11010115 : 63012345});
        project.execPrepared(extra, {key});
    }
    // Both statements are finished first, so that neither is still active when the transaction
    // commits.
    part.finish();
    extra.finish();
    transaction.commit();
}

zapra::lists::THangerListOptions BenchOptions()
{
    zapra::lists::THangerListOptions options;
    options.prices = true;
    options.rate = 1.2;
    options.currency = QStringLiteral("EUR");
    return options;
}

void BM_HangerDataListOverTenThousandHangerDrawings(benchmark::State &state)
{
    // Built outside the loop, so making the keys is not part of the measured time.
    const std::vector<qint64> keys = HangerKeys();
    for (auto _ : state) {
        const auto list = zapra::lists::BuildHangerDataList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys,
                                                            BenchOptions());
        benchmark::DoNotOptimize(list.rows.size());
        // Assigned rather than added up, so the counter shows the row count of the last iteration,
        // not a sum over all three.
        state.counters["rows"] = double(list.rows.size());
    }
}
BENCHMARK(BM_HangerDataListOverTenThousandHangerDrawings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_HangerMarkListOverTenThousandDrawings(benchmark::State &state)
{
    const std::vector<qint64> keys = HangerKeys();
    for (auto _ : state) {
        const auto list = zapra::lists::BuildHangerMarkList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, keys, BenchOptions());
        benchmark::DoNotOptimize(list.rows.size());
        state.counters["rows"] = double(list.rows.size());
    }
}
BENCHMARK(BM_HangerMarkListOverTenThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ExtendedTransferOfTenThousandDrawings(benchmark::State &state)
{
    const std::vector<qint64> keys = HangerKeys();
    const zapra::lists::THangerListOptions options = BenchOptions();
    for (auto _ : state) {
        // Reading the rows, filling the workbook and saving it are all timed together; each
        // iteration saves under the same file name.
        const auto rows = zapra::lists::BuildExtendedRows(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys,
                                                          options);
        zapra::excel::TWorkbook book;
        zapra::lists::FillExtendedWorkbook(book, rows, options);
        book.SaveAs(QDir(BenchOut).filePath(QStringLiteral("extended.xlsx")));
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_ExtendedTransferOfTenThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    // Has to come before any database use.
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Lives until main returns, so the folder is still there for every SaveAs and is removed
    // afterwards.
    QTemporaryDir out;
    BenchOut = out.path();
    // The BENCHMARK lines have already registered the cases during static initialization, so only
    // the filling of the project is passed here.
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = FillHangerDrawings});
}
