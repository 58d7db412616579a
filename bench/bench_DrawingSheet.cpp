// One drawing sheet of a demo support (frame, title block, data panel,
// parts list, location plan and the support in two views by the real
// drawing library) composed on a 300-dpi A4 image and as a PDF page. Aim:
// 50 ms per sheet.
#include "../tests/sheets/DemoSheet.h"
#include "../tests/sheets/DemoSupport.h"
#include "../tests/sheets/SheetsTestSupport.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "sheets/DrawingPage.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstring>
#include <exception>

namespace {

bool LoadSheet(benchmark::State &state)
{
    try {
        zapra::test::LoadDemoSupport(ZAPRA_BENCH_SUPPORTS_DIR, "spring-hanger",
                                     QCoreApplication::applicationDirPath().toStdU16String());
    } catch (const std::exception &e) {
        state.SkipWithError(e.what());
        return false;
    }
    const char16_t name[] = u"SXHRSLXH";
    std::memcpy(T_ABHG_Rec.A_NAME.data(), name, 8 * sizeof(char16_t));
    zapra::test::FillDemoSheetData(false);
    zapra::test::FillDemoPartList();
    CustomerLogo = zapra::test::DemoCustomerLogo();
    zapra::sheets::SetMaterialLookup([](std::int32_t) { return QStringLiteral("S235JR"); });
    return true;
}

void Compose(zapra::gdi::DeviceContext &dc, int width, int height, zapra::test::TMemorySettings &settings)
{
    zapra::sheets::TZapraDrawingPage page;
    page.SetSettings(&settings);
    page.Generate(dc, width, height, 0, 0, QStringLiteral("EUR"), 1.1, true, true, true, true, true, true, true,
                  true, false, true, false, true, -1);
}

/// `warm` false: the first sheet of the process alone (one iteration), with
/// what the first sheet loads once; true: every later sheet (one sheet is
/// composed before the timed loop).
void SheetOn300DpiImage(benchmark::State &state, bool warm)
{
    if (!LoadSheet(state))
        return;
    zapra::test::TMemorySettings settings;
    QImage image(3508, 2480, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    if (warm) {
        image.fill(Qt::white);
        zapra::gdi::QPainterDeviceContext dc(image);
        Compose(dc, image.width(), image.height(), settings);
    }
    for (auto _ : state) {
        image.fill(Qt::white);
        zapra::gdi::QPainterDeviceContext dc(image);
        Compose(dc, image.width(), image.height(), settings);
    }
}

void SheetAsPdfPage(benchmark::State &state)
{
    if (!LoadSheet(state))
        return;
    zapra::test::TMemorySettings settings;
    for (auto _ : state) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        pdf.setResolution(600);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&pdf);
        zapra::gdi::QPainterDeviceContext dc(painter);
        const QRect page = pdf.pageLayout().fullRectPixels(pdf.resolution());
        Compose(dc, page.width(), page.height(), settings);
        painter.end();
        benchmark::DoNotOptimize(bytes.size());
    }
}

BENCHMARK_CAPTURE(SheetOn300DpiImage, FirstSheet, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(SheetOn300DpiImage, LaterSheets, true)->Unit(benchmark::kMillisecond);
BENCHMARK(SheetAsPdfPage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
