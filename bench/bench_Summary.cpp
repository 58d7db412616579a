// The summary of parts lists over 50,000 drawings of 10 parts and one extra
// item each: the summary itself, then its text file and its workbook.
#include "BenchModulesRun.h"
#include "DemoDrawings.h"
#include "common/TextFiles.h"
#include "data/DataModules.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "lists/uSummaryOfPartsList.h"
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

constexpr int SummaryDrawings = 50000;
// Set in main before the benchmarks run, and read only by the text file and workbook benchmark.
QString SummaryOut;

// Key i is 100 * 1000000 + i + 1, so the list runs without gaps from 100000001 to 100050000. The
// last part equals the runningNumber that FillSummaryDrawings gives drawing i, so a change to one
// side has to be made on the other too.
std::vector<qint64> SummaryKeys()
{
    std::vector<qint64> keys;
    for (int i = 0; i < SummaryDrawings; ++i)
        keys.push_back(100 * qint64(1000000) + i + 1);
    return keys;
}

// Handed to runBenchmarksOnDataModules by main as the step that fills the project database.
void FillSummaryDrawings(zapra::db::Connection &project)
{
    QList<zapra::demo::DemoDrawing> drawings;
    for (int i = 0; i < SummaryDrawings; ++i) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = i + 1;
        drawings.append(d);
    }
    // The drawings have to be stored before the UPDATE below, which changes only rows that already
    // exist.
    zapra::demo::AddDemoDrawings(project, drawings);
    zapra::db::TransactionGuard transaction(project);
    // There is no WHERE, so each drawing in the table gets the same count of 2.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 2"));
    // Only the drawing key, the position and KB_BTL_ZUS vary; all other columns are constants in
    // the statement.
    QSqlQuery part = project.prepare(QStringLiteral(
        "INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
        "KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
        "VALUES (0, ?, ?, 63012345, '630123', ?, 0, 0, 'M16', 2, '63', 1.5, 1, 0.25, '', 0)"));
    QSqlQuery extra = project.prepare(QStringLiteral(
        "INSERT INTO KONETR10 (ID, KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST) "
        "VALUES (0, ?, 'X1', 'extra', 1, 2, 1, '', 'S235')"));
    for (qint64 key : SummaryKeys()) {
        // pos * 7 % 40 gives ten different endings: position 1 gives 7 and "63017", position 6
        // gives 42 % 40 = 2 and "63012", position 10 gives "630130". The same ten come back in
        // each drawing, so the 500,000 part rows hold just ten different KB_BTL_ZUS texts.
        for (int pos = 1; pos <= 10; ++pos)
            project.execPrepared(part, {key, pos, QStringLiteral("6301%1").arg(pos * 7 % 40)});
        project.execPrepared(extra, {key});
    }
    // Both statements are released before the commit, so neither is still active when the
    // transaction ends.
    part.finish();
    extra.finish();
    transaction.commit();
}

// One set of options for each benchmark that builds or writes the summary, so that their times can
// be compared.
zapra::lists::TSummaryOptions SummaryBenchOptions()
{
    zapra::lists::TSummaryOptions options;
    options.prices = true;
    options.rate = 1.2;
    options.currency = QStringLiteral("EUR");
    return options;
}

void BM_SummaryStartOverFiftyThousandDrawings(benchmark::State &state)
{
    // The keys are made outside the loop, so their cost is not in the measured time.
    const std::vector<qint64> keys = SummaryKeys();
    for (auto _ : state) {
        const zapra::lists::TSummary summary = zapra::lists::BuildSummaryOfPartsList(
            DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, SummaryBenchOptions());
        benchmark::DoNotOptimize(summary.rows.size());
        // Overwritten on each pass; the report shows the row count of the last one.
        state.counters["rows"] = double(summary.rows.size());
    }
}
// A fixed count of two passes, instead of letting the library repeat until its minimum time is
// reached.
BENCHMARK(BM_SummaryStartOverFiftyThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

// Start with "Index of dwgs." checked: the summary and the index of its
// drawings from the same read.
void BM_SummaryStartWithIndexOverFiftyThousandDrawings(benchmark::State &state)
{
    const std::vector<qint64> keys = SummaryKeys();
    for (auto _ : state) {
        // A new vector for each pass, so the counter below cannot add up rows of earlier passes.
        std::vector<zapra::lists::TSummaryIndexRow> index;
        const zapra::lists::TSummary summary = zapra::lists::BuildSummaryOfPartsList(
            DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, SummaryBenchOptions(), &index);
        benchmark::DoNotOptimize(summary.rows.size());
        state.counters["drawings"] = double(index.size());
    }
}
BENCHMARK(BM_SummaryStartWithIndexOverFiftyThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(2);

// The index alone, as the workbook's index sheet reads it.
void BM_SummaryIndexOfFiftyThousandDrawings(benchmark::State &state)
{
    const std::vector<qint64> keys = SummaryKeys();
    for (auto _ : state) {
        // Needs the project database only, unlike the summary, which also takes the system
        // database.
        const std::vector<zapra::lists::TSummaryIndexRow> index = zapra::lists::SummaryIndexRows(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, keys);
        state.counters["drawings"] = double(index.size());
    }
}
BENCHMARK(BM_SummaryIndexOfFiftyThousandDrawings)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SummaryTextFileAndWorkbook(benchmark::State &state)
{
    const zapra::lists::TSummaryOptions options = SummaryBenchOptions();
    // Built once before the loop, so the times below hold the writing alone.
    const zapra::lists::TSummary summary = zapra::lists::BuildSummaryOfPartsList(
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, SummaryKeys(), options);
    for (auto _ : state) {
        zapra::SaveTextFileLines(QDir(SummaryOut).filePath(QStringLiteral("summary.txt")),
                                 zapra::lists::SummaryTextLines(summary, options), zapra::TTextEncoding::Utf8);
        // Making, filling and saving the workbook all count in the measured time, together with
        // the text file above.
        zapra::excel::TWorkbook book;
        zapra::lists::FillSummaryWorkbook(book, summary, options, nullptr);
        book.SaveAs(QDir(SummaryOut).filePath(QStringLiteral("summary.xlsx")));
    }
}
BENCHMARK(BM_SummaryTextFileAndWorkbook)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Lives until main returns, so the folder exists for the whole run and is removed afterwards.
    QTemporaryDir out;
    SummaryOut = out.path();
    return zapra::bench::runBenchmarksOnDataModules({.fillProject = FillSummaryDrawings});
}
