// 10,000 rows of the 29 Caesar II columns converted into the support record
// over the shipped catalogue (pipe diameters, configurations, hanger types).
// Aim: at most 50 ms for the 10,000 rows on one core.

#include "BenchDatabases.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DataModules.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/uSupportRecordStore.h"
#include "import/ImportConsts.h"
#include "import/ImportObject.h"
#include "import/ImportOpt.h"
#include "import/ImportRowConversion.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void BM_ConvertTenThousandCaesarRows(benchmark::State &state)
{
    QTemporaryDir dir;
    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope(&presenter);
    try {
        CreateDataModules(zapra::bench::createBenchDatabases(zapra::bench::benchDatabaseOptions(dir.path())),
                          QStringLiteral("bench"));
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    ResetImportOptions();
    const QStringList captions = LoadDefaultColumnList(ftCaesarII);
    std::array<int, 122> columns{};
    for (int i = 0; i < captions.size(); ++i)
        columns[static_cast<std::size_t>(ImportFieldIndex(captions.at(i)))] = i + 2;
    std::vector<QStringList> rows;
    for (int r = 0; r < 10000; ++r) {
        QStringList row{QString::number(r + 1), QStringLiteral("true")};
        for (const QString &caption : captions) {
            if (caption == QLatin1String("Hanger mark"))
                row << QStringLiteral("H-%1").arg(r);
            else if (caption == QLatin1String("Config. No"))
                row << QStringLiteral("S%1").arg(1 + r % 3);
            else if (caption == QLatin1String("Pipe"))
                row << QString::number(60 + r % 300);
            else if (caption == QLatin1String("Hng_Type"))
                row << QString();
            else if (caption.startsWith(QLatin1String("Delta_")))
                row << QString();
            else
                row << QString::number((r % 97) * 1.5);
        }
        rows.push_back(row);
    }
    // The direction columns stay empty: configurations come from the file.
    for (const char *caption : {"Delta_X_Pipe", "Delta_Y_Pipe", "Delta_Z_Pipe"})
        columns[static_cast<std::size_t>(ImportFieldIndex(QLatin1String(caption)))] = 0;
    TImportRowConverter converter;
    for (auto _ : state) {
        converter.StartRun();
        for (const QStringList &row : rows) {
            if (state.range(0) != 0)
                ClearSupportRecord();
            converter.ConvertImportRow(row, columns);
        }
        benchmark::DoNotOptimize(converter.Messages.size());
    }
    state.counters["us_per_row"] = benchmark::Counter(10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    FreeDataModules();
}

} // namespace

// Argument 1: with the batch's reset of the support record before each row.
BENCHMARK(BM_ConvertTenThousandCaesarRows)->Arg(0)->Arg(1)->ArgName("reset")->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Before any database use: the build's own Firebird configuration.
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
