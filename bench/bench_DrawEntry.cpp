// One call of the drawing library's entry for every demo support (the
// record sets of tests/fixtures/supports, each one benchmark named after
// it) with the demo graphic database and the library's own group layouts,
// drawn with its dimensions, weld and elevation marks and position balloons
// onto a recording device context: with the layout kept from the call
// before (the input unchanged) and laid out anew at every call (a hashed
// byte changed). Limits: 0.2 ms per cached call, 2 ms per call laid out anew.
#include "SupportRecordSet.h"
#include "draw/Draw.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

struct BenchSupport
{
    zapra::tools::SupportRecordSet set;

    explicit BenchSupport(zapra::tools::SupportRecordSet records) : set(std::move(records))
    {
        const std::u16string folder(ZAPRA_BENCH_GRAPHIC_DIR, ZAPRA_BENCH_GRAPHIC_DIR + sizeof ZAPRA_BENCH_GRAPHIC_DIR - 1);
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

} // namespace

int main(int argc, char **argv)
{
    std::vector<zapra::tools::SupportRecordSet> sets;
    try {
        sets = zapra::tools::readSupportRecordSets(ZAPRA_BENCH_SUPPORTS_DIR);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    for (const zapra::tools::SupportRecordSet &set : sets)
        benchmark::RegisterBenchmark(("BM_DrawSupportCached/" + set.name).c_str(), drawSupportCached, set)
            ->Unit(benchmark::kMicrosecond);
    for (const zapra::tools::SupportRecordSet &set : sets)
        benchmark::RegisterBenchmark(("BM_DrawSupportLaidOutAgain/" + set.name).c_str(), drawSupportLaidOutAgain, set)
            ->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
