// One call of the drawing library's entry for every demo support (the
// record sets of tests/fixtures/supports, each one benchmark named after
// it) with the demo graphic database and the library's own group layouts,
// drawn with its dimensions, weld and elevation marks and position balloons
// onto a recording device context: with the layout kept from the call
// before (the input unchanged) and laid out anew at every call (a hashed
// byte changed). Limits: 0.2 ms per cached call, 2 ms per call laid out anew.
//
// The cases named "...EngineLoaded" run after the three databases have been
// made in a temporary folder, so that the embedded database engine has run
// in the process, as in the program: the drawing must be as fast there
// (aim: 30 us per cached call, 100 us laid out anew, for the calc-* sets).
#include "SupportRecordSet.h"
#include "BenchDatabases.h"
#include "draw/Draw.h"
#include "platform/db/FirebirdEnvironment.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct BenchSupport
{
    zapra::tools::SupportRecordSet set;

    explicit BenchSupport(zapra::tools::SupportRecordSet records) : set(std::move(records))
    {
        const std::u16string folder(ZAPRA_BENCH_GRAPHIC_DIR);
        zapra::tools::setGraphicFolder(set, folder);
        set.view.Window = {0.0F, 0.0F, 600.0F, 800.0F};
    }

    std::int32_t draw(zapra::gdi::RecordingDeviceContext &dc)
    {
        char16_t message[512] = {};
        const std::int32_t result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr,
                                                 message, sizeof message, nullptr);
        dc.clear();
        return result;
    }
};

void drawSupportCached(benchmark::State &state, const zapra::tools::SupportRecordSet &records)
{
    BenchSupport support(records);
    zapra::gdi::RecordingDeviceContext dc;
    if (support.draw(dc) != 0) {
        state.SkipWithError("the support does not draw");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(support.draw(dc));
}

void drawSupportLaidOutAgain(benchmark::State &state, const zapra::tools::SupportRecordSet &records)
{
    BenchSupport support(records);
    zapra::gdi::RecordingDeviceContext dc;
    if (support.draw(dc) != 0) {
        state.SkipWithError("the support does not draw");
        return;
    }
    for (auto _ : state) {
        // A padding byte inside the hashed range: a new layout each call.
        support.set.view.Padding767 ^= 1;
        benchmark::DoNotOptimize(support.draw(dc));
    }
}

/// Makes the three databases once, in a temporary folder kept to the end
/// of the run, so that the embedded database engine has run in this thread
/// (as it has in the program before it draws). False when they cannot be made.
bool engineLoaded(benchmark::State &state)
{
    static QTemporaryDir *folder = nullptr;
    static std::string failure;
    if (!folder && failure.empty()) {
        folder = new QTemporaryDir;
        try {
            if (!folder->isValid())
                throw std::runtime_error("no temporary folder");
            zapra::bench::createBenchDatabases(zapra::bench::benchDatabaseOptions(folder->path()));
        } catch (const std::exception &e) {
            failure = std::string("the databases cannot be made: ") + e.what();
        }
    }
    if (!failure.empty())
        state.SkipWithError(failure.c_str());
    return failure.empty();
}

void drawSupportCachedEngineLoaded(benchmark::State &state, const zapra::tools::SupportRecordSet &records)
{
    if (engineLoaded(state))
        drawSupportCached(state, records);
}

void drawSupportLaidOutAgainEngineLoaded(benchmark::State &state, const zapra::tools::SupportRecordSet &records)
{
    if (engineLoaded(state))
        drawSupportLaidOutAgain(state, records);
}

/// Every support of the grid drawn in turn; the counter "median_us" is the
/// median over the supports of the time of one call (cached: the call after
/// one that laid the same support out; anew: the input changed first).
void drawGridSupports(benchmark::State &state, const std::vector<zapra::tools::SupportRecordSet> &records,
                      bool layOutAgain)
{
    std::vector<BenchSupport> supports;
    zapra::gdi::RecordingDeviceContext dc;
    for (const zapra::tools::SupportRecordSet &set : records) {
        supports.emplace_back(set);
        if (supports.back().draw(dc) != 0) {
            state.SkipWithError(("the grid support " + set.name + " does not draw").c_str());
            return;
        }
    }
    if (supports.empty()) {
        state.SkipWithError("no grid supports");
        return;
    }
    std::vector<double> perSupport(supports.size(), 0.0);
    std::int64_t drawn = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < supports.size(); ++i) {
            if (layOutAgain)
                supports[i].set.view.Padding767 ^= 1;
            else
                supports[i].draw(dc); // the layout the timed call keeps
            const auto start = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(supports[i].draw(dc));
            perSupport[i] += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
            ++drawn;
        }
    }
    const double rounds = static_cast<double>(state.iterations());
    for (double &t : perSupport)
        t /= rounds;
    std::nth_element(perSupport.begin(), perSupport.begin() + static_cast<std::ptrdiff_t>(perSupport.size() / 2),
                     perSupport.end());
    state.counters["median_us"] = perSupport[perSupport.size() / 2];
    state.SetItemsProcessed(drawn);
}

} // namespace

int main(int argc, char **argv)
{
    // Before any database use: the build's own Firebird configuration.
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_BENCH_FIREBIRD_ROOT));
    QCoreApplication app(argc, argv);
    std::vector<zapra::tools::SupportRecordSet> sets;
    try {
        sets = zapra::tools::readSupportRecordSets(ZAPRA_BENCH_SUPPORTS_DIR);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    // The cases run in this order: the ones with the engine loaded last,
    // since the engine, once loaded, stays.
    for (const zapra::tools::SupportRecordSet &set : sets)
        benchmark::RegisterBenchmark(("BM_DrawSupportCached/" + set.name).c_str(), drawSupportCached, set)
            ->Unit(benchmark::kMicrosecond);
    for (const zapra::tools::SupportRecordSet &set : sets)
        benchmark::RegisterBenchmark(("BM_DrawSupportLaidOutAgain/" + set.name).c_str(), drawSupportLaidOutAgain, set)
            ->Unit(benchmark::kMicrosecond);
    for (const zapra::tools::SupportRecordSet &set : sets)
        benchmark::RegisterBenchmark(("BM_DrawSupportCachedEngineLoaded/" + set.name).c_str(),
                                     drawSupportCachedEngineLoaded, set)
            ->Unit(benchmark::kMicrosecond);
    for (const zapra::tools::SupportRecordSet &set : sets)
        benchmark::RegisterBenchmark(("BM_DrawSupportLaidOutAgainEngineLoaded/" + set.name).c_str(),
                                     drawSupportLaidOutAgainEngineLoaded, set)
            ->Unit(benchmark::kMicrosecond);
    // The supports of the demo design grid (tests/fixtures/supports/grid):
    // the median over all of them, cached and laid out anew.
    std::vector<zapra::tools::SupportRecordSet> grid;
    try {
        grid = zapra::tools::readSupportRecordSets(ZAPRA_BENCH_SUPPORTS_DIR "/grid");
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    benchmark::RegisterBenchmark("BM_DrawGridSupportsCached", drawGridSupports, grid, false)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_DrawGridSupportsLaidOutAgain", drawGridSupports, grid, true)
        ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
