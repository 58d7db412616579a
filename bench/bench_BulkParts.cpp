// The bulk tools that change the parts lists of many drawings, on 5,000
// stored drawings of 10 parts each: switched into hot-dip design, turned
// from increased requirements into standard drawings, and given their
// service items (preassembly, surface preparation, presetting). Each run
// is one transaction, as the windows hold it, with each drawing under a
// savepoint of its own. Counter `ms_per_drawing`; the aim is 15 s for all
// 5,000 drawings of one tool.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "lists/uAdditionalFeats.h"
#include "lists/uHdDesign.h"
#include "lists/uNuclearToStandard.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int Drawings = 5000;
constexpr int Parts = 10;

void AddDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 1; i <= Drawings; ++i)
        drawings.append({1, 100, i, QStringLiteral("H-%1").arg(i), QStringLiteral("CD-%1").arg(i), QStringLiteral("C%1").arg(i)});
    zapra::demo::AddDemoDrawings(project, drawings);
    zapra::db::TransactionGuard transaction(project);
    // A hanger, a clamp of the demo catalogue and its weight, so that each
    // drawing is due all three service items.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_KERNTECH = 1, K_HD_KZ = 0, K_A_NR = 101, K_STA_NRN = 21112300, "
                                "K_RSL_NRN = 41001090, K_RSL_GEW = 2.5, K_LG_MAX = 10, K_RSRL_OHNE = 0"))
        .finish();
    project.exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, 1, '610', 1)")).finish();
    QSqlQuery part = project.prepare(QStringLiteral(
        "INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
        "KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) VALUES (0, ?, ?, ?, ?, ?, 0, 0, '', 1, ?, 0, 0, 1, '', 0)"));
    // Parts of the demo catalogue: galvanizable top connections, clamps,
    // dynamic parts and rods.
    const int codes[Parts] = {61010000, 41001090, 39050000, 66010400, 64010000, 61010000, 73010000, 61109000, 31012000, 20210213};
    for (int i = 1; i <= Drawings; ++i)
        for (int p = 1; p <= Parts; ++p)
            project.execPrepared(part, {100LL * 1000000 + i, p, codes[p - 1], QStringLiteral("K%1").arg(p, 5, 10, QLatin1Char('0')),
                                        QStringLiteral("K%1").arg(p, 5, 10, QLatin1Char('0')),
                                        QString::number(codes[p - 1]).left(3)});
    part.finish();
    transaction.commit();
}

/// What the run changed, counted after it (not timed): shows that it did
/// the work.
void Changed(benchmark::State &state, const QString &countSql)
{
    state.counters["changed"] = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.scalar(countSql).toDouble();
}

void Counters(benchmark::State &state)
{
    state.counters["drawings"] = Drawings;
    state.counters["ms_per_drawing"] =
        benchmark::Counter(double(Drawings) * 1e-3, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_HdDesignAdded(benchmark::State &state)
{
    for (auto _ : state) {
        zapra::db::TransactionGuard run(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        QStringList messages;
        for (int i = 1; i <= Drawings; ++i)
            zapra::lists::SwitchHdDesign(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, 100LL * 1000000 + i, true, messages);
        run.commit();
    }
    Counters(state);
    Changed(state, QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_HD_KZ = 1"));
}

void BM_TransformedToStandard(benchmark::State &state)
{
    for (auto _ : state) {
        zapra::db::TransactionGuard run(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        QString reason;
        for (int i = 1; i <= Drawings; ++i)
            zapra::lists::TransformToStandard(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, 100LL * 1000000 + i, reason);
        run.commit();
    }
    Counters(state);
    Changed(state, QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_KERNTECH = 0"));
}

void BM_ServiceItemsAdded(benchmark::State &state)
{
    const zapra::lists::TFeatChoice all{true, true, true};
    for (auto _ : state) {
        zapra::db::TransactionGuard run(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        QString reason;
        for (int i = 1; i <= Drawings; ++i)
            zapra::lists::AddAdditionalFeats(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, 100LL * 1000000 + i, all, reason);
        run.commit();
    }
    Counters(state);
    Changed(state, QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_POS > 10"));
}

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);

    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddDrawings, .withModules = [&] {
        // Each changes every drawing once: one iteration each.
        benchmark::RegisterBenchmark("BM_HdDesignAdded", BM_HdDesignAdded)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark("BM_TransformedToStandard", BM_TransformedToStandard)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
        benchmark::RegisterBenchmark("BM_ServiceItemsAdded", BM_ServiceItemsAdded)->Unit(benchmark::kMillisecond)->Iterations(1);
    }});
}
