// Keyed look-ups and walks of the catalogue readers, served from the
// catalogue in memory. The catalogue is made afresh in a temporary folder
// from the shipped script and rows, plus GeneratedParts standard parts (with
// prices in both price lists), so that the searches run over a table of
// realistic size.
#include "BenchModulesRun.h"
#include "common/diafeld.h"
#include "data/catalogue/DURDAT.h"
#include "data/DataModules.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/uFirstRunSetup.h"
#include "data/catalogue/uPartPrices.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <random>
#include <vector>

namespace {

constexpr int GeneratedParts = 20000;

/// Keys of the generated parts: 8 digits ending in 9, which no shipped part
/// uses.
double GeneratedKey(int i)
{
    // With 20,000 parts the keys run from 10000009 to 90006009 in steps of 4000. They keep their 8
    // digits up to i = 22499; a larger GeneratedParts would need a smaller step.
    return 10000009.0 + 4000.0 * i;
}

// Writes through a connection of its own, straight into the catalogue file. It must have committed
// before the first search, because the readers load their tables into memory on first use and
// would miss rows added later.
void AddGeneratedParts(const QString &catalogueFile)
{
    zapra::db::ConnectionDef def;
    def.name = zapra::data::definitionName(zapra::data::DatabaseKind::System);
    def.database = catalogueFile;
    zapra::db::Connection connection(QStringLiteral("bench-setup"));
    connection.open(def);
    zapra::db::TransactionGuard guard(connection);
    QSqlQuery part = connection.prepare(QStringLiteral(
        "INSERT INTO PGSTAT (STA_NRN, STA_L_NR, STA_L_NR_K, STA_KBEZ, STA_B, STA_GEW, STA_E, STA_X, STA_ADM, "
        "STA_BREITE, STA_BREITE_M, STA_WST, STA_WST_UNC, STA_WST_CN, STA_L_ZUS, STA_HD_POSSIBLE, STA_PL_L, STA_PL_H) "
        "VALUES (?, ?, ?, ?, 100, 5.5, 200, 0, 0, 0, 0, 1, 11, 21, 0, 1, 0, 0)"));
    QSqlQuery price = connection.prepare(QStringLiteral(
        "INSERT INTO PGCURE (CUR_IDX, CUR_L_NR, CUR_BRT, CUR_PRS, CUR_PRS_FACTOR, CUR_PRS_HD, CUR_PRS_HD_FACTOR, CUR_RABAT) "
        "VALUES (?, ?, 0, ?, 1.3, ?, 1.35, 1)"));
    for (int i = 0; i < GeneratedParts; ++i) {
        const double key = GeneratedKey(i);
        // Part 42 becomes G00042 with short number K00042 and key 10168009. The key goes through
        // qint64 because QString::number would write the double as 1.0168e+07, and its first three
        // characters would not be the wanted 101.
        const QString partNr = QStringLiteral("G%1").arg(i, 5, 10, QLatin1Char('0'));
        connection.execPrepared(part, {key, partNr, QStringLiteral("K") + partNr.mid(1), QString::number(qint64(key)).left(3)});
        // Both price lists get the same figures: part 42 costs 52.0, or 54.5 in the HD column.
        for (int currency : {1, 2})
            connection.execPrepared(price, {currency, partNr, 10.0 + i % 100, 12.5 + i % 100});
    }
    guard.commit();
}

/// Keys to look up: generated and shipped ones, and keys between rows.
std::vector<double> LookupKeys(bool existingOnly)
{
    // The seed is fixed, so repeated runs of one build look up the same keys in the same order and
    // their times can be compared.
    std::mt19937 random(4711);
    std::uniform_int_distribution<int> index(0, GeneratedParts - 1);
    std::vector<double> keys;
    // 4096 is a power of two, which lets the benchmarks wrap their index with & 4095.
    for (int i = 0; i < 4096; ++i) {
        const double key = GeneratedKey(index(random));
        // Unless existingOnly is set, every second key is moved 1500 down into the gap between two
        // generated parts: 10004009 becomes 10002509, which has no row.
        keys.push_back(existingOnly || i % 2 == 0 ? key : key - 1500.0);
    }
    return keys;
}

void BM_PGSTAT_Search(benchmark::State &state)
{
    const std::vector<double> keys = LookupKeys(false);
    std::size_t i = 0;
    for (auto _ : state) {
        // The readers take no arguments: the key goes in through the global record, and the result
        // comes back in the same record and in ReadStatus. Half of the keys here have no row of
        // their own.
        T_STA_Rec.STA_NRN = keys[i++ & 4095];
        PGSTAT_Search();
        benchmark::DoNotOptimize(ReadStatus);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PGSTAT_Search);

void BM_PGSTAT_ReadDirect(benchmark::State &state)
{
    // Existing keys only, so each direct read is for a part that is in the table.
    const std::vector<double> keys = LookupKeys(true);
    std::size_t i = 0;
    for (auto _ : state) {
        T_STA_Rec.STA_NRN = keys[i++ & 4095];
        PGSTAT_ReadDirect();
        benchmark::DoNotOptimize(T_STA_Rec.STA_PRS);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PGSTAT_ReadDirect);

void BM_PGSTAT_ReadNextWalk(benchmark::State &state)
{
    T_STA_Rec.STA_NRN = 0;
    // The search from key 0 sets the starting position for the ReadNext calls, so it has to come
    // before the loop.
    PGSTAT_Search();
    for (auto _ : state) {
        PGSTAT_ReadNext();
        // At the end of the table the walk starts again from key 0, so it can go on for as many
        // iterations as the library asks for. The extra search is timed, but happens once per pass
        // over the table.
        if (T_STA_Rec.PastEnd) {
            T_STA_Rec.STA_NRN = 0;
            PGSTAT_Search();
        }
        benchmark::DoNotOptimize(T_STA_Rec.STA_PRS);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PGSTAT_ReadNextWalk);

void BM_PGRSRL_ReadNextWalk(benchmark::State &state)
{
    T_RSL_Rec.RSL_NRN = 0;
    PGRSRL_Search();
    for (auto _ : state) {
        PGRSRL_ReadNext();
        // The end of this table is recognized by ReadStatus, not by a flag in the record as in the
        // PGSTAT walk.
        if (ReadStatus != 0) {
            T_RSL_Rec.RSL_NRN = 0;
            PGRSRL_Search();
        }
        benchmark::DoNotOptimize(T_RSL_Rec.RSL_PRS_1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PGRSRL_ReadNextWalk);

void BM_DURDAT_SearchRange(benchmark::State &state)
{
    // Eight values, to match the index mask & 7; a change in their number needs a change of the
    // mask.
    const double diameters[] = {21.0, 48.3, 60.0, 114.3, 120.0, 219.1, 300.0, 508.0};
    std::size_t i = 0;
    for (auto _ : state) {
        T_DUR_Rec.D_R_DM = diameters[i++ & 7];
        DURDAT_SearchRange();
        benchmark::DoNotOptimize(T_DUR_Rec.D_R_DM_KZ);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DURDAT_SearchRange);

void BM_GetPartPrice(benchmark::State &state)
{
    std::vector<QString> partNrs;
    // 7919 shares no factor with 20,000, so the 4096 part numbers are all different and jump about
    // the table: G00000, G07919, G15838, G03757. They are built before the loop to keep the string
    // formatting out of the measured time.
    for (int i = 0; i < 4096; ++i)
        partNrs.push_back(QStringLiteral("G%1").arg((i * 7919) % GeneratedParts, 5, 10, QLatin1Char('0')));
    std::size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(GetPartPrice(partNrs[i++ & 4095], 0, false, false));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetPartPrice);

} // namespace

int main(int argc, char **argv)
{
    // Before any database use: the build's own Firebird configuration.
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    return zapra::bench::runBenchmarksOnDataModules(
        {.withDatabases =
             [](const zapra::db::ConnectionDefs &defs) {
                 AddGeneratedParts(defs.find(zapra::data::definitionName(zapra::data::DatabaseKind::System))->database);
             },
         .withModules = [] {
             // One of the two currency numbers under which AddGeneratedParts has stored prices.
             ProjectCurrency = 1;
             // The tables are read into memory on first use, once per run;
             // that is not what is measured.
             T_STA_Rec.STA_NRN = 0;
             PGSTAT_Search();
             T_RSL_Rec.RSL_NRN = 0;
             PGRSRL_Search();
             DURDAT_SearchRange();
             // The first generated part, which has a price in both lists.
             GetPartPrice(QStringLiteral("G00000"), 0, false, false);
         }});
}
