// Backing up 10,000 drawings (10 parts and one extra item each) into a
// ZBF100 file, reading such a file back with new numbers, and copying
// 10,000 drawings within the project; the peak memory of the process is
// reported beside the time.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "lists/uBackupReadIn.h"
#include "lists/uBackupReader.h"
#include "lists/uBackupWriter.h"
#include "lists/uCopyDrawings.h"
#include "platform/db/ConnectionDefs.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdio>

namespace {

// Measures backup, read-in and copy on one shared project, which AddDrawings fills before the data
// modules open. The drawings are addressed by computed keys, so the fill and the benchmarks must
// use the same formula. The benchmarks run in the order they are registered, and the read-in and
// the copy add drawings, so the backup comes first, while the project is as filled. Backup files
// go to OutFolder, apart from the databases.
constexpr int Drawings = 10000;
QString OutFolder;

// Drawing i gets running number i + 1, and its parts and extra item the key 100 * 1000000 + i + 1:
// 100000001 for the first, 100010000 for the last. The qint64 factor makes the key a 64-bit value
// from the start.
void AddDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    drawings.reserve(Drawings);
    for (int i = 0; i < Drawings; ++i) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = i + 1;
        d.hangerMark = QStringLiteral("PS-%1").arg(i);
        drawings.append(d);
    }
    zapra::demo::AddDemoDrawings(project, drawings);
    // One transaction holds the update and all 110,000 inserts (10,000 drawings with 11 rows
    // each), so they are stored together or not at all.
    zapra::db::TransactionGuard transaction(project);
    // A configuration of the demo catalogue, as every designed support has:
    // the read-in stores no drawing the program cannot draw.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 101"));
    QSqlQuery part = project.prepare(QStringLiteral(
        "INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
        "KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
        "VALUES (0, ?, ?, 63012345, '630123', '63012345 M16', 0, 0, 'M16', 2, '63', 1.5, 1, 0.25, '', 0)"));
    QSqlQuery extra = project.prepare(QStringLiteral(
        "INSERT INTO KONETR10 (ID, KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST) "
        "VALUES (0, ?, 'X1', 'extra', 1, 2, 1, '', 'S235')"));
    for (int i = 0; i < Drawings; ++i) {
        const qint64 key = 100 * qint64(1000000) + i + 1;
        for (int pos = 1; pos <= 10; ++pos)
            project.execPrepared(part, {key, pos});
        project.execPrepared(extra, {key});
    }
    // Both statements are finished before the commit, so neither is still active when the
    // transaction ends.
    part.finish();
    extra.finish();
    transaction.commit();
}

// The highest resident memory since the process started, in kilobytes on Linux; it does not fall
// when memory is freed.
long PeakRssKb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void BM_BackupTenThousandDrawings(benchmark::State &state)
{
    std::vector<qint64> keys;
    for (int i = 0; i < Drawings; ++i)
        keys.push_back(100 * qint64(1000000) + i + 1);
    // Taken after the key list is built. Since the peak only rises, the growth reported is what
    // the backup needs beyond the earlier peak, filling included; it is 0 when the backup stays
    // below that.
    const long before = PeakRssKb();
    int run = 0;
    for (auto _ : state) {
        zapra::lists::TBackupWriter writer(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
        writer.Keys = keys;
        writer.ProjectId = 1;
        writer.Destination = QDir(OutFolder).filePath(QStringLiteral("bench-%1.ZBF100").arg(++run));
        const zapra::lists::TBackupResult result = writer.Run();
        if (!result.ok())
            state.SkipWithError(result.messages.value(0).text.toStdString().c_str());
        // Deleting the file is kept out of the measured time.
        state.PauseTiming();
        QFile::remove(writer.Destination);
        state.ResumeTiming();
    }
    state.counters["drawings"] = Drawings;
    state.counters["peak_rss_growth_MB"] = double(PeakRssKb() - before) / 1024.0;
}
BENCHMARK(BM_BackupTenThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

// The keys AddDrawings gave the rows, in ascending order.
std::vector<qint64> BenchKeys()
{
    std::vector<qint64> keys;
    for (int i = 0; i < Drawings; ++i)
        keys.push_back(100 * qint64(1000000) + i + 1);
    return keys;
}

void BM_ReadInTenThousandDrawingsRenumbered(benchmark::State &state)
{
    // The backup is written once before the loop, so only opening and reading it in are timed.
    const std::vector<qint64> keys = BenchKeys();
    zapra::lists::TBackupWriter writer(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
    writer.Keys = keys;
    writer.ProjectId = 1;
    writer.Destination = QDir(OutFolder).filePath(QStringLiteral("read-in.ZBF100"));
    if (!writer.Run().ok()) {
        state.SkipWithError("backup not written");
        return;
    }
    for (auto _ : state) {
        zapra::lists::TBackupFile file{zapra::db::ConnectionDef{}};
        if (!file.Open(writer.Destination)) {
            state.SkipWithError(file.Message().toStdString().c_str());
            break;
        }
        // Each drawing is named by its key and the two numbers within it: 100000001 gives 1 (the
        // remainder by 1000000) and 100. Ask answers yes to every question, so the run waits for
        // nobody.
        zapra::lists::TBackupReadIn readIn(file);
        for (qint64 key : keys)
            readIn.Drawings.push_back({key, int(key % 1000000), 100});
        // Into the current project, which holds the numbers: renumbered.
        readIn.Ask = [](TMsgDlgType, const QString &) { return true; };
        if (readIn.Run() != zapra::lists::TReadInEnd::Committed)
            state.SkipWithError("read-in not committed");
    }
    state.counters["drawings"] = Drawings;
}
// A single iteration, because a committed read-in leaves its drawings in the project and a second
// would start from a larger one.
BENCHMARK(BM_ReadInTenThousandDrawingsRenumbered)->Unit(benchmark::kMillisecond)->Iterations(1);

// Works on the drawings of the fill; the copies stay in the project, so this too runs once.
void BM_CopyTenThousandDrawings(benchmark::State &state)
{
    const std::vector<qint64> keys = BenchKeys();
    for (auto _ : state) {
        const zapra::lists::TCopyDrawingsResult result =
            zapra::lists::CopyDrawingsIntoProject(keys, 1, 1, QStringLiteral("100-1"));
        if (!result.ok)
            state.SkipWithError(result.message.toStdString().c_str());
    }
    state.counters["drawings"] = Drawings;
}
BENCHMARK(BM_CopyTenThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Lives until main returns, so the folder is there for as long as the benchmarks write to it.
    QTemporaryDir out;
    OutFolder = out.path();
    // The message is printed after the fill and before the first benchmark, giving the peak from
    // which the backup's growth is counted.
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = AddDrawings, .withModules = [&] {
        std::fprintf(stderr, "peak memory after filling: %ld MB\n", PeakRssKb() / 1024);
    }});
}
