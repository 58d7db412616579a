// The paint box and a page drawn by the real drawing library over a demo
// support and the demo graphic database: the picture stays within its
// window, and a page of two views prints through the print layer.

#include "DemoSupport.h"
#include "SheetsTestSupport.h"

#include "platform/gdi/ImageProbes.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "platform/print/Printer.h"
#include "sheets/EXTDRAW.h"
#include "sheets/gui/EXTDRAWPaintbox.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zapra;

namespace {

void LoadSpringHanger()
{
    test::LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, "spring-hanger", test::binDir().toStdU16String());
}

} // namespace

TEST(RealLibrary, ThePaintBoxDrawsADemoSupportWithinItsWindow)
{
    LoadSpringHanger();
    test::TMemorySettings settings;
    settings.SetDrwBackgroundColor(0xFFFFFF);
    TDllDrawPaintbox box;
    box.SetSettings(&settings);
    box.resize(800, 600);
    box.SetPictVisible(true);
    QImage image(box.size(), QImage::Format_RGB32);
    box.render(&image);
    EXPECT_TRUE(box.PictVisible());
    EXPECT_TRUE(box.LastMessage().isEmpty()) << box.LastMessage().toStdString();
    // The 0.95 window: 20 / 15 to 780 / 585.
    const QRect window(20, 15, 760, 570);
    EXPECT_GT(zapra::test::darkPixelsIn(image, window), 2000);
    EXPECT_EQ(zapra::test::darkPixelsOutside(image, window.adjusted(-2, -2, 2, 2)), 0);
}

TEST(RealLibrary, ThePaintBoxAndAPrintJobAlternatingEachDrawFromTheirOwnLayout)
{
    // The window repaints while its print job draws the same support for
    // the printer: the two views differ (the printer's flags), so one
    // shared layout would be made anew at every turn.
    LoadSpringHanger();
    test::TMemorySettings settings;
    settings.SetDrwBackgroundColor(0xFFFFFF);
    TDllDrawPaintbox box;
    box.SetSettings(&settings);
    box.resize(800, 600);
    box.SetPictVisible(true);
    QImage image(box.size(), QImage::Format_RGB32);
    TLayoutCache printJob;
    sheets::TSupportPage page;
    page.LayoutCache = &printJob;
    page.DrawRect = {100.0F, 100.0F, 2000.0F, 1500.0F};
    gdi::RecordingDeviceContext printer;
    printer.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 360);
    printer.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 360);
    printer.setDeviceCaps(gdi::DeviceCap::HORZRES, 2800);
    printer.setDeviceCaps(gdi::DeviceCap::VERTRES, 4000);
    const TUebergabe2 screen = Uebergabe2;
    for (int turn = 0; turn < 2; ++turn) {
        box.render(&image);
        EXPECT_TRUE(box.LastMessage().isEmpty()) << box.LastMessage().toStdString();
        Uebergabe2.Window = page.DrawRect;
        Uebergabe2.Printing = 1;
        page.DrawSupportOnPage(&printer, nullptr, nullptr);
        Uebergabe2 = screen;
    }
    EXPECT_EQ(box.LayoutCache().Layouts, 1u);
    EXPECT_EQ(box.LayoutCache().Reuses, 1u) << "the repaint is drawn from the box's own layout";
    EXPECT_EQ(printJob.Layouts, 1u);
    EXPECT_EQ(printJob.Reuses, 1u) << "the second page is drawn from the print job's own layout";
    EXPECT_FALSE(printer.callsOf(gdi::RecordedCall::Kind::LineTo).empty()) << "the pages show the support";
}

TEST(RealLibrary, APageOfTwoViewsPrintsThroughThePrintLayer)
{
    LoadSpringHanger();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    print::SetPdfFolder(folder.path());
    print::TPrinter &printer = print::Printer();
    printer.SetTitle(QStringLiteral("ZAPRA two views"));
    printer.SetOrientation(print::TPrinterOrientation::Landscape);
    ASSERT_TRUE(printer.BeginDoc());
    gdi::DeviceContext &dc = printer.Canvas();
    dc.setMapMode(gdi::MapMode::Isotropic);
    Uebergabe2.Printing = 1;
    Uebergabe3.PageScale = 1.0F;
    sheets::TSupportPage page;
    const float width = static_cast<float>(printer.PageWidth());
    const float height = static_cast<float>(printer.PageHeight());
    page.DrawRect = {height * 0.1F, width * 0.1F, height * 0.9F, width * 0.9F};
    const TUebergabe2 before = Uebergabe2;
    page.DrawTwoViews(&dc, false, nullptr, nullptr, nullptr, nullptr);
    EXPECT_TRUE(test::SameBytes(Uebergabe2, before));
    ASSERT_TRUE(printer.EndDoc());
    print::SetPdfFolder({});

    const QString pdf = printer.LastPdfFile();
    const test::ProcessResult text = test::runProcess(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    // The main view carries the dimensions, no page text reports a problem.
    EXPECT_TRUE(text.out.contains(QStringLiteral("955"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QStringLiteral("DrawDll return value")));
    // Kept beside the build for a person to look at.
    const QString keep = test::binDir() + QStringLiteral("/../screenshots/sheets");
    QDir().mkpath(keep);
    QFile::remove(keep + QStringLiteral("/page-two-views.pdf"));
    QFile::copy(pdf, keep + QStringLiteral("/page-two-views.pdf"));
}
