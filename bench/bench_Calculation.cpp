// The demo supports calculated through the import's entry (no windows, no
// questions) on a catalogue made from the shipped script and rows: in a
// loop, and calculated and saved under a new drawing number into an
// embedded project database made afresh in a temporary folder. Items are
// supports: the time per item is the time per support.
#include "BenchModulesRun.h"
#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/DataModules.h"
#include "data/store/KFields.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/FirebirdEnvironment.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

/// A support of the demo catalogue: configuration, load (kN), vertical
/// movement (mm), pipe diameter (mm) and headroom (mm); width and horizontal
/// movements (mm) where the configuration needs them.
struct TBenchSupport
{
    int configuration;
    double load, movement, diameter, headroom;
    double width = 0.0, movementX = 0.0, movementY = 0.0;
};

const TBenchSupport BenchSupports[] = {
    {101, 10.0, -20.0, 114.3, 2600.0}, {101, 3.0, 45.0, 60.3, 4100.0},
    {101, 25.0, -100.0, 168.3, 6000.0}, {101, 40.0, 30.0, 323.9, 2600.0},
    // Strut, shock absorber, energy absorber, sway brace, angulation spring.
    {302, 10.0, 0.0, 168.3, 1500.0, 150.0, 10.0, 5.0}, {303, 10.0, 0.0, 168.3, 1500.0, 150.0, 10.0, 10.0},
    {304, 10.0, 0.0, 168.3, 734.0, 150.0, 10.0, 10.0}, {305, 10.0, 10.0, 168.3, 754.0, 150.0},
    {306, 10.0, 10.0, 168.3, 1500.0, 150.0},
};

void DesignBenchSupport(const TBenchSupport &s)
{
    ClearSupportRecord();
    LoadUserDefaults();
    ClearPartBuffer();
    KFields.K_A_NR = static_cast<std::int16_t>(s.configuration);
    KFields.K_ROHRRI_KZ = true;
    KFields.K_RDM = s.diameter;
    KFields.K_TEM = 200;
    KFields.K_LAST = s.load;
    KFields.K_WEG_Z = s.movement;
    KFields.K_H_ZHL = 2;
    KFields.K_ST_E_6 = false; // levels as elevations
    KFields.K_EINBAU_KZ = false;
    KFields.K_HM_Q_1 = s.headroom;
    KFields.K_HM_Q_2 = 0;
    KFields.K_BREITE = s.width;
    KFields.K_WEG_X = s.movementX;
    KFields.K_WEG_Y = s.movementY;
}

/// Calculates as the import does; false (with the reason reported) when
/// the support does not calculate.
bool CalculateBenchSupport(benchmark::State &state)
{
    CalcInputs.BatchRun = true;
    const int result = CalculateSupportBatch(nullptr, nullptr, 0, 0, KFields.K_A_NR);
    CalcInputs.BatchRun = false;
    if (result == 0 && KFields.K_FMT_NR == 0)
        return true;
    const std::string reason =
        "result " + std::to_string(result) + ", " + std::to_string(KFields.K_FMT_NR) + ": " + LastMessageText.toStdString();
    state.SkipWithError(reason.c_str());
    return false;
}

/// Designs and calculates the listed supports of `configuration` (0: all of
/// them), each saved as a new drawing when `save` is set; one item per
/// support.
void RunBenchSupports(benchmark::State &state, int configuration, bool save)
{
    std::int64_t supports = 0;
    for (auto _ : state) {
        for (const TBenchSupport &s : BenchSupports) {
            if (configuration != 0 && s.configuration != configuration)
                continue;
            state.PauseTiming();
            DesignBenchSupport(s);
            state.ResumeTiming();
            if (!CalculateBenchSupport(state))
                return;
            QString error;
            if (save && !SaveSupport(TSupportSaveKind::NewDrawing, &error)) {
                state.SkipWithError(error.toStdString().c_str());
                return;
            }
            ++supports;
        }
    }
    state.SetItemsProcessed(supports);
}

void BM_CalculateDemoSupports(benchmark::State &state)
{
    RunBenchSupports(state, 0, false);
}
BENCHMARK(BM_CalculateDemoSupports)->Unit(benchmark::kMicrosecond);

void BM_CalculateAndSaveDemoSupports(benchmark::State &state)
{
    RunBenchSupports(state, 0, true);
}
BENCHMARK(BM_CalculateAndSaveDemoSupports)->Unit(benchmark::kMillisecond);

/// The supports of one configuration, calculated only or also saved.
void BM_CalculateConfiguration(benchmark::State &state, int configuration)
{
    RunBenchSupports(state, configuration, false);
}

void BM_CalculateAndSaveConfiguration(benchmark::State &state, int configuration)
{
    RunBenchSupports(state, configuration, true);
}

void RegisterConfigurationBenchmarks()
{
    std::vector<int> seen;
    for (const TBenchSupport &s : BenchSupports) {
        if (std::find(seen.begin(), seen.end(), s.configuration) != seen.end())
            continue;
        seen.push_back(s.configuration);
        benchmark::RegisterBenchmark(("BM_CalculateConfiguration/" + std::to_string(s.configuration)).c_str(),
                                     BM_CalculateConfiguration, s.configuration)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("BM_CalculateAndSaveConfiguration/" + std::to_string(s.configuration)).c_str(),
                                     BM_CalculateAndSaveConfiguration, s.configuration)
            ->Unit(benchmark::kMillisecond);
    }
}

} // namespace

int main(int argc, char **argv)
{
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    qputenv("ZAPRA_UNATTENDED", "1");
    QCoreApplication app(argc, argv);
    RegisterConfigurationBenchmarks();
    benchmark::Initialize(&argc, argv);
    InteractiveMessages = false;

    return zapra::bench::runBenchmarksOnDataModules({.adjustOptions = [](zapra::data::FirstRunOptions &options) {
        // The project database as the program's first start makes it: with
        // the update scripts beside the program (a calculated support's
        // two-letter arrangement code needs them).
        options.updatesDir = QCoreApplication::applicationDirPath() + QStringLiteral("/DBupdates");
    }});
}
