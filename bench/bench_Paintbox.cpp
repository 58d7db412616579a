// Repaints of the drawing windows' paint box (800 × 600) over demo supports
// drawn by the real drawing library while the view changes from paint to
// paint (angle, zoom, pan: the layout is kept, the picture drawn anew), as
// the view controls of a drawing window do. Aim: 5 ms per repaint.
#include "../tests/sheets/DemoSupport.h"
#include "../tests/sheets/SheetsTestSupport.h"
#include "sheets/gui/EXTDRAWPaintbox.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <exception>

namespace {

void repaintWhileTheViewChanges(benchmark::State &state, const char *support)
{
    const QString folder = QCoreApplication::applicationDirPath();
    try {
        zapra::test::LoadDemoSupport(ZAPRA_BENCH_SUPPORTS_DIR, support, folder.toStdU16String());
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return;
    }
    zapra::test::TMemorySettings settings;
    settings.SetDrwBackgroundColor(0xFFFFFF);
    TDllDrawPaintbox box;
    box.SetSettings(&settings);
    box.resize(800, 600);
    box.SetPictVisible(true);
    QImage image(box.size(), QImage::Format_RGB32);
    box.render(&image);
    if (!box.PictVisible() || !box.LastMessage().isEmpty()) {
        state.SkipWithError(qPrintable(QStringLiteral("the support does not draw: ") + box.LastMessage()));
        return;
    }
    static constexpr std::int32_t angles[] = {0, 90, 180, 270};
    static constexpr float zooms[] = {1.0F, 1.25F, 0.8F};
    std::int64_t paint = 0;
    for (auto _ : state) {
        Uebergabe2.Angle = angles[paint % 4];
        Uebergabe2.Zoom = zooms[paint % 3];
        Uebergabe2.PanX = static_cast<std::int32_t>(paint % 7) * 20 - 60;
        box.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        ++paint;
    }
    state.SetItemsProcessed(state.iterations());
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    for (const char *support : {"spring-hanger", "constant-hanger", "bracket-two-rods", "calc-103"})
        benchmark::RegisterBenchmark((std::string("BM_PaintboxRepaint/") + support).c_str(),
                                     repaintWhileTheViewChanges, support)
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
