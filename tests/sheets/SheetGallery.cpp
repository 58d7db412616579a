// make sheets: drawing sheets of demo supports (the records of
// tests/fixtures/supports drawn by the real drawing library, with a parts
// list, title-block data and a location plan filled in here) as PDF pages
// and PNG images, metric and imperial, and the location-plan panel alone as
// PNG and as a DXF file, in the folder given, for a person to look at.

#include "DemoSupport.h"
#include "DemoSheet.h"
#include "SheetsTestSupport.h"

#include "common/btlname_rc.h"
#include "data/store/KONETR.h"
#include "export/DXF_DLL.h"
#include "export/DxfSheetSink.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/PlanPanel.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

using namespace zapra;

bool SavePanel(const QString &folder)
{
    test::FillDemoSheetData(false);
    QImage image(1600, 750, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        gdi::QPainterDeviceContext dc(image);
        sheets::DrawPlanAndAxes(&dc, 0, 750, 1600, 750, true, true, true, true, false);
    }
    bool ok = image.save(QDir(folder).filePath(QStringLiteral("plan-panel.png")));

    auto &layer = DxfCfg.FixedLayerNames[1];
    std::fill(std::begin(layer), std::end(layer), u' ');
    std::copy_n(u"DETAILS", 7, layer);
    TdxfStringList entities;
    {
        TDxfSheetScope scope(&entities);
        sheets::DrawPlanAndAxes(nullptr, 2000, 0, 1550, 660, true, true, true, true, false);
    }
    QStringList lines = {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009", "  0", "ENDSEC",
                         "  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "LAYER", " 70", "2",
                         "  0", "LAYER", "  2", "0", " 70", "0", " 62", "7", "  6", "CONTINUOUS",
                         "  0", "LAYER", "  2", "DETAILS", " 70", "0", " 62", "7", "  6", "CONTINUOUS",
                         "  0", "ENDTAB", "  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"};
    lines += entities;
    lines << "  0" << "ENDSEC" << "  0" << "EOF";
    QFile dxf(QDir(folder).filePath(QStringLiteral("plan-panel.dxf")));
    ok = ok && dxf.open(QIODevice::WriteOnly) && dxf.write(lines.join(QStringLiteral("\r\n")).toLatin1() + "\r\n") > 0;
    return ok;
}

struct TSheetCase
{
    const char *name;
    const char *support;
    std::int16_t configuration;
    bool imperial;
    bool spring;
    bool cold;
    std::function<void()> adjust;
};

void Compose(gdi::DeviceContext &dc, std::int32_t width, std::int32_t height, const TSheetCase &c,
             test::TMemorySettings &settings)
{
    sheets::TZapraDrawingPage page;
    page.SetSettings(&settings);
    page.Generate(dc, width, height, 0, 0, QStringLiteral("EUR"), 1.1, true, true, true, true, true, true, true,
                  c.spring, c.cold, true, false, true, -1);
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: sheet_gallery <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    int failures = SavePanel(folder) ? 0 : 1;

    const std::u16string graphics = QCoreApplication::applicationDirPath().toStdU16String();
    test::TMemorySettings settings;
    settings.SetWidthMain(3);
    settings.SetWidthHelp(1);
    settings.SetTRVL_DECIMAL(0);
    settings.SetPNote(true);
    sheets::SetMaterialLookup([](std::int32_t number) {
        static const char *const names[] = {"", "S235JR", "1.4301", "1.4571"};
        return number >= 1 && number <= 3 ? QString::fromLatin1(names[number]) : QString();
    });

    const TSheetCase cases[] = {
        {"spring-hanger", "spring-hanger", 101, false, true, false, [] {}},
        {"spring-hanger-imperial", "spring-hanger", 101, true, true, false, [] {}},
        {"constant-hanger", "constant-hanger", 101, false, false, false, [] {}},
        {"low-spring-hanger", "calc-101-low", 101, false, true, false, [] {}},
        {"cold-pipe-shoe", "cold-pipe-shoe", 301, false, false, true, [] {}},
        // An insulated clamp of 80 mm insulation (class 3) on its bearing:
        // insulation and headroom each on a line of their own.
        {"cold-clamp-on-bearing", "calc-201", 201, false, false, true,
         [] {
             KFields.K_CLD_ISO_IDX = 3;
             KFields.K_HM_D_1 = 600;
         }},
        {"two-rods", "bracket-two-rods", 101, false, true, false, [] { KFields.K_BREITE = 600; }},
        // Two seated springs on a beam, tall and narrow: the fit keeps the
        // dimensions below the beam on the sheet.
        {"twin-springs-on-a-beam", "grid/grid-103-D139.7-40kN-m45-H4100", 103, false, true, false,
         [] { KFields.K_BREITE = 400; }},
        {"special-design", "spring-hanger", 101, false, true, false, [] { KFields.K_KONST_KZ[0] = u'X'; }},
        // A part priced on request on two supports: the totals read as it does.
        {"part-on-request-imperial", "spring-hanger", 101, true, true, false,
         [] {
             PartList.KB_PRS[2] = 0;
             KFields.K_ABHG_ANZ = 2;
         }},
    };
    for (const TSheetCase &c : cases) {
        try {
            test::LoadDemoSupport(ZAPRA_SUPPORT_RECORDS_DIR, c.support, graphics, c.configuration);
            // A configuration name with a side view (letter 5 neither D nor T).
            const char16_t name[] = u"SXHRSLXH";
            std::memcpy(T_ABHG_Rec.A_NAME.data(), name, 8 * sizeof(char16_t));
            test::FillDemoSheetData(c.imperial);
            test::FillDemoPartList();
            CustomerLogo = test::DemoCustomerLogo();
            c.adjust();

            // A PDF page of landscape A4 at 360 dpi, and the same sheet as a
            // 300-dpi image.
            const QString pdfPath = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
            {
                QPdfWriter pdf(pdfPath);
                pdf.setResolution(360);
                pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
                QPainter painter(&pdf);
                gdi::QPainterDeviceContext dc(painter);
                const QRect page = pdf.pageLayout().fullRectPixels(pdf.resolution());
                Compose(dc, page.width(), page.height(), c, settings);
            }
            QImage image(3508, 2480, QImage::Format_RGB32);
            image.setDotsPerMeterX(11811);
            image.setDotsPerMeterY(11811);
            image.fill(Qt::white);
            {
                gdi::QPainterDeviceContext dc(image);
                Compose(dc, image.width(), image.height(), c, settings);
            }
            const QString pngPath = QDir(folder).filePath(QString::fromLatin1(c.name) + QStringLiteral(".png"));
            if (!image.save(pngPath))
                ++failures;
            std::printf("%s\n%s\n", qPrintable(pdfPath), qPrintable(pngPath));
        } catch (const std::exception &e) {
            std::fprintf(stderr, "%s: %s\n", c.name, e.what());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
