// ITM script files of 1,000 stored supports of a fresh project, a fifth of
// each walk (general, general two-sided, single chain, cold, dynamic) over
// parts of the demo catalogue: the support read, its configuration read,
// the file written. Counter `us_per_support`; the aim is 5 s for all on one
// core.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "export/itm/ItmFile.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

// `AddSupports` fills the project and `BM_ItmFiles` reads the same supports back and writes one
// file for each, so both must agree on this count and on the key, 100,000,000 plus the running
// number. The data passes through globals: `CurrentSupportKeyText` names the support,
// `ReadSupportRecord` reads it, and `KFields.K_A_NR` then selects the configuration for
// `ABHGLesen`. `main` hands the fill function and the registration of the benchmark to
// `runBenchmarksOnDataModules`.
constexpr int Supports = 1000;

struct TSupportKind
{
    int configuration;
    std::vector<std::pair<int, double>> parts; ///< slot, part number
    int rest1, rest2;
};

// Picked by running number modulo 5, so the table must keep five entries or that divisor must
// change with it. Support 1 takes the second entry, support 5 the first, and each entry serves 200
// supports.
const TSupportKind Kinds[] = {
    {101, {{5, 41001090}, {4, 66010400}, {3, 61109000}, {1, 73010000}}, 500, 0},
    {103, {{7, 41001090}, {6, 79209000}, {5, 66010400}, {4, 66010400}, {1, 73010000}}, 500, 700},
    {110, {{8, 43120100}, {7, 77150031}, {6, 66010400}, {5, 64010000}, {4, 66010400}, {3, 61109000}, {1, 73010000}}, 800, 600},
    {201, {{3, 57030010}, {2, 55109000}, {1, 54003000}}, 0, 0},
    {305, {{5, 39050000}, {4, 36030110}, {3, 20210213}, {2, 27209000}, {1, 35001000}}, 400, 250},
};

void AddSupports(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 1; i <= Supports; ++i)
        drawings.append({1, 100, i, QStringLiteral("H-%1").arg(i), QStringLiteral("CD-%1").arg(i), QStringLiteral("C%1").arg(i)});
    zapra::demo::AddDemoDrawings(project, drawings);
    zapra::db::TransactionGuard transaction(project);
    // Only changes rows that exist already, which is why the drawings are added first.
    QSqlQuery update = project.prepare(QStringLiteral(
        "UPDATE KONSTR10 SET K_A_NR = ?, K_BTL_8 = ?, K_ANZ = ?, K_RESTLAENGE_1 = ?, K_RESTLAENGE_2 = ?, K_RDM = 219.1, "
        "K_BREITE = 801, K_HOEHE_GES = 300, K_NAHT = '4,5', K_FMT_NR = 0 WHERE K_F_NR_AUS = ?"));
    for (int i = 1; i <= Supports; ++i) {
        const TSupportKind &kind = Kinds[i % 5];
        QString keys;
        QString counts;
        // Builds 30 slots of eight digits, 240 characters, and a string of 30 flags beside it. For
        // configuration 103 the keys start "73010000" and "00000000" for slots 1 and 2, and the
        // flags start "1001111", as slots 1, 4, 5, 6 and 7 are filled.
        for (int slot = 1; slot <= 30; ++slot) {
            double code = 0;
            for (const auto &[s, c] : kind.parts)
                if (s == slot)
                    code = c;
            // Padding with zeros keeps each slot at a fixed place: slot n starts at character (n -
            // 1) * 8, counted from 0.
            keys += QStringLiteral("%1").arg(qint64(code), 8, 10, QLatin1Char('0'));
            counts += code != 0 ? QLatin1Char('1') : QLatin1Char('0');
        }
        project.execPrepared(update, {kind.configuration, keys, counts, kind.rest1, kind.rest2, 100LL * 1000000 + i});
    }
    // The statement is released before the transaction it ran in is committed.
    update.finish();
    transaction.commit();
}

void BM_ItmFiles(benchmark::State &state, const QString &folder)
{
    for (auto _ : state) {
        // As the ITM window's run reads the supports: in one read transaction.
        const TSupportReadRun reading;
        for (int i = 1; i <= Supports; ++i) {
            // The key has to be set before the read, and the configuration can be read only once
            // the record has supplied its number.
            CurrentSupportKeyText = QString::number(100LL * 1000000 + i);
            ClearSupportRecord();
            ReadSupportRecord();
            ABHGLesen(KFields.K_A_NR);
            zapra::itm::WriteItmFile(folder + QStringLiteral("/H-%1.ITM").arg(i), false);
        }
    }
    state.counters["supports"] = Supports;
    // The value is 0.001 per pass; as an inverted rate it gives microseconds per support. A pass
    // of 2 s yields 0.001 / 2 = 0.0005, inverted 2,000.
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

    // Must live until the run has ended, since the files are written into it; its destructor
    // removes them.
    QTemporaryDir out;
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddSupports, .withModules = [&] {
        // Registered at run time because the folder's path is an argument that is known only here.
        benchmark::RegisterBenchmark("BM_ItmFiles", BM_ItmFiles, out.path())->Unit(benchmark::kMillisecond)->Iterations(3);
    }});
}
