// One call of the drawing library's entry for a demo support (the record
// sets of tests/fixtures/supports: the rigid rod hanger, the riser clamp on
// two rods, the spring hanger, the constant hanger, a turned constant
// support, an absorber with its extension, a low support, a type-20 hanger,
// a constant support carrying a clamp base, a pipe shoe, a pipe saddle)
// with the demo graphic database and the library's own group layouts,
// drawn with its dimensions, weld and elevation marks and position balloons
// onto a recording device context: with the layout kept from the
// call before (the input unchanged) and laid out anew at every call (a
// hashed byte changed).
#include "SupportRecordSet.h"
#include "draw/Draw.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <benchmark/benchmark.h>

#include <iterator>
#include <string>

namespace {

struct BenchSupport
{
    zapra::tools::SupportRecordSet set;

    explicit BenchSupport(const char *name)
        : set(zapra::tools::readSupportRecordSet(std::string(ZAPRA_BENCH_SUPPORTS_DIR) + "/" + name + ".support"))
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

const char *const benchSupports[] = {"rod-hung-rigid",   "two-rod-riser",           "spring-hanger",
                                     "constant-hanger",  "constant-support-turned", "shock-absorber-extended",
                                     "low-support-19",   "group-20",
                                     "constant-support-clamp-base", "pipe-shoe-guided", "pipe-saddle",
                                     "beam-clamp-hanger", "weld-on-eye-plate"};
constexpr int benchSupportCount = static_cast<int>(std::size(benchSupports));

void BM_DrawSupportCached(benchmark::State &state)
{
    BenchSupport support(benchSupports[state.range(0)]);
    state.SetLabel(benchSupports[state.range(0)]);
    zapra::gdi::RecordingDeviceContext dc;
    if (support.draw(dc) != 0) {
        state.SkipWithError("the support does not draw");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(support.draw(dc));
}
BENCHMARK(BM_DrawSupportCached)->Unit(benchmark::kMicrosecond)->DenseRange(0, benchSupportCount - 1);

void BM_DrawSupportLaidOutAgain(benchmark::State &state)
{
    BenchSupport support(benchSupports[state.range(0)]);
    state.SetLabel(benchSupports[state.range(0)]);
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
BENCHMARK(BM_DrawSupportLaidOutAgain)->Unit(benchmark::kMicrosecond)->DenseRange(0, benchSupportCount - 1);

} // namespace

BENCHMARK_MAIN();
