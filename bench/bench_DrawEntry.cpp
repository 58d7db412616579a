// One call of the drawing library's entry for one support of the demo
// graphic database, drawn with its dimensions, weld and elevation marks and
// position balloons onto a recording device context: with the layout
// kept from the call before (the input unchanged) and laid out anew at every
// call (a hashed byte changed). The parts are placed one under the other on
// the support axis by a stand-in product-group layout.
#include "draw/Draw.h"
#include "draw/GraphicPlacement.h"
#include "draw/SupportLayout.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

template <std::size_t N>
void setPadded(char16_t (&field)[N], std::u16string_view text)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < text.size() ? text[i] : u' ';
}

void placeOnTheAxis(std::int32_t part, std::int32_t, std::int32_t) { zapra::draw::placeTheCode(part); }

struct Support
{
    TUebergabe1 parts{};
    TUebergabe2 view{};
    TUebergabe3 dimensions{};
    TUebergabe4 rods{};

    Support()
    {
        const std::u16string_view codes[] = {u"60012000", u"61012000", u"21023000", u"21103000",
                                             u"66042000", u"66022000", u"62012000", u"42112000"};
        for (std::size_t i = 0; i < 30; ++i) {
            setPadded(parts.Items[i].TypeCode, i < std::size(codes) ? codes[i] : u"00000000");
            setPadded(parts.Items[i].LengthText, u"0000");
            setPadded(parts.Items[i].PositionText, i < std::size(codes) ? std::u16string(1, u'1' + i) : u"00");
        }
        const std::u16string folder(ZAPRA_BENCH_GRAPHIC_DIR, ZAPRA_BENCH_GRAPHIC_DIR + sizeof ZAPRA_BENCH_GRAPHIC_DIR - 1);
        std::copy(folder.begin(), folder.end(), view.GraphicFolder);
        view.Zoom = 1.0F;
        view.Window = {0.0F, 0.0F, 600.0F, 800.0F};
        setPadded(view.SuspensionCode, u"T");
        setPadded(view.UnitCode, u"M");
        // Texts for the dimensions, weld symbol and elevation marks.
        setPadded(view.TotalHeightText, u"1630");
        setPadded(view.LevelTopLeftText, u"+12.500");
        setPadded(view.LevelBottomText, u"+10.870");
        setPadded(view.WeldSizeText, u"a4");
        dimensions.Span = 600;
        view.ShowPositions = 1;
        view.ShowDimensions = 1;
        view.BackgroundColor = -1;
        dimensions.PipeDiameter = 168;
        dimensions.PageScale = 1.0F;
        for (int g : {60, 61, 21, 66, 62, 42})
            zapra::draw::groupLayouts[static_cast<std::size_t>(g)] = placeOnTheAxis;
    }

    std::int32_t draw(zapra::gdi::RecordingDeviceContext &dc)
    {
        char16_t message[512] = {};
        const std::int32_t result =
            DLLFunction2(&dc, &rods, dimensions, view, &parts, nullptr, message, sizeof message, nullptr);
        dc.clear();
        return result;
    }
};

void BM_DrawSupportCached(benchmark::State &state)
{
    Support support;
    zapra::gdi::RecordingDeviceContext dc;
    if (support.draw(dc) != 0) {
        state.SkipWithError("the support does not draw");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(support.draw(dc));
}
BENCHMARK(BM_DrawSupportCached)->Unit(benchmark::kMicrosecond);

void BM_DrawSupportLaidOutAgain(benchmark::State &state)
{
    Support support;
    zapra::gdi::RecordingDeviceContext dc;
    if (support.draw(dc) != 0) {
        state.SkipWithError("the support does not draw");
        return;
    }
    for (auto _ : state) {
        // A padding byte inside the hashed range: a new layout each call.
        support.view.Padding767 ^= 1;
        benchmark::DoNotOptimize(support.draw(dc));
    }
}
BENCHMARK(BM_DrawSupportLaidOutAgain)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
