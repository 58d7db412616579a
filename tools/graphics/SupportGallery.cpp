// Draws demo supports through the drawing library's entry, with their
// dimensions, weld and elevation marks and position balloons, to PNG and PDF
// files for a person to look at:
//
//     SupportGallery <folder with graphic.idx and graphic.dat> <output folder>
//
// Each support is drawn in millimetres and in inches, upright and turned by
// a quarter, into a window framed in grey (nothing may be drawn outside the
// frame). Product groups whose layout is not built yet are placed one under
// the other on the support axis. Exit code 0 when every drawing answered 0.

#include "draw/Draw.h"
#include "draw/GraphicPlacement.h"
#include "draw/SupportLayout.h"
#include "platform/gdi/ProgramFonts.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

using namespace zapra;

namespace {

constexpr int imageWidth = 900;
constexpr int imageHeight = 700;
constexpr int margin = 40;

template <std::size_t N>
void setPadded(char16_t (&field)[N], std::u16string_view text)
{
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < text.size() ? text[i] : u' ';
}

void placeOnTheAxis(std::int32_t part, std::int32_t, std::int32_t) { draw::placeTheCode(part); }

struct DemoPart
{
    std::u16string_view code;
    std::u16string_view length;
    std::u16string_view position;
};

struct DemoSupport
{
    const char *name;
    std::vector<DemoPart> parts;
    std::u16string_view suspension;
    std::int32_t span;
    std::u16string_view totalHeight;
    std::u16string_view totalHeightImperial;
};

const std::vector<DemoSupport> &demoSupports()
{
    static const std::vector<DemoSupport> supports = {
        {"spring-hanger",
         {{u"60012000", u"0000", u"01"},
          {u"61012000", u"0000", u"02"},
          {u"21023000", u"0000", u"03"},
          {u"21103000", u"0000", u"04"},
          {u"66042000", u"0400", u"05"},
          {u"66022000", u"0200", u"06"},
          {u"62012000", u"0000", u"07"},
          {u"42112000", u"0000", u"08"}},
         u"T",
         600,
         u"1630",
         u"5'-4.17"},
        {"rod-hanger",
         {{u"60012000", u"0000", u"01"},
          {u"66042000", u"0400", u"02"},
          {u"62012000", u"0000", u"03"},
          {u"42112000", u"0000", u"04"}},
         u"E",
         0,
         u"820",
         u"2'-8.28"},
    };
    return supports;
}

struct Records
{
    TUebergabe1 parts{};
    TUebergabe2 view{};
    TUebergabe3 dimensions{};
    TUebergabe4 rods{};
};

Records recordsOf(const DemoSupport &support, const std::u16string &folder, char16_t unit, std::int32_t angle,
                  const TDrwRect &window)
{
    Records r;
    for (std::size_t i = 0; i < 30; ++i) {
        const DemoPart part = i < support.parts.size() ? support.parts[i] : DemoPart{u"00000000", u"0000", u"00"};
        setPadded(r.parts.Items[i].TypeCode, part.code);
        setPadded(r.parts.Items[i].LengthText, part.length);
        setPadded(r.parts.Items[i].PositionText, part.position);
    }
    std::copy(folder.begin(), folder.end(), r.view.GraphicFolder);
    r.view.Angle = angle;
    r.view.Zoom = 1.0F;
    r.view.Window = window;
    setPadded(r.view.SuspensionCode, support.suspension);
    setPadded(r.view.BearingCode, u" ");
    setPadded(r.view.MountedHeightText, u"0");
    setPadded(r.view.TotalHeightText, support.totalHeight);
    setPadded(r.view.TotalHeightTextImperial, support.totalHeightImperial);
    setPadded(r.view.PipeCorrectionText, u"0");
    setPadded(r.view.UnitCode, std::u16string(1, unit));
    setPadded(r.view.CatalogueCode, u"M");
    setPadded(r.view.LevelTopLeftText, u"+12.500");
    setPadded(r.view.LevelTopRightText, u"+12.500");
    setPadded(r.view.LevelBottomText, u"+10.870");
    setPadded(r.view.LevelTopLeftTextImperial, u"EL 41'-0 1/8");
    setPadded(r.view.LevelTopRightTextImperial, u"EL 41'-0 1/8");
    setPadded(r.view.LevelBottomTextImperial, u"EL 35'-8");
    setPadded(r.view.WeldSizeText, u"a4");
    setPadded(r.view.Type49Code, u"0");
    r.view.ShowPositions = 1;
    r.view.ShowDimensions = 1;
    r.view.BackgroundColor = -1;
    r.dimensions.Span = support.span;
    r.dimensions.PipeDiameter = 168;
    r.dimensions.PageScale = 1.0F;
    return r;
}

std::int32_t drawSupport(gdi::DeviceContext &dc, Records &r, std::string &message)
{
    char16_t text[2048] = {};
    const std::int32_t result =
        DLLFunction2(&dc, &r.rods, r.dimensions, r.view, &r.parts, nullptr, text, sizeof text, nullptr);
    message.clear();
    for (const char16_t *p = text; *p != u'\0'; ++p)
        message += *p < 0x80 ? static_cast<char>(*p) : '?';
    return result;
}

bool report(const std::string &file, std::int32_t result, const std::string &message)
{
    if (result == 0) {
        std::printf("%s\n", file.c_str());
        return true;
    }
    std::fprintf(stderr, "%s: result %d %s\n", file.c_str(), result, message.c_str());
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: SupportGallery <graphic folder> <output folder>\n");
        return 2;
    }
    gdi::loadProgramFonts();
    const std::u16string folder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath().toStdU16String();
    const QDir output(QString::fromLocal8Bit(argv[2]));
    if (!QDir().mkpath(output.path())) {
        std::fprintf(stderr, "cannot create %s\n", argv[2]);
        return 1;
    }
    for (draw::GroupLayout &layout : draw::groupLayouts)
        if (!layout)
            layout = placeOnTheAxis;

    bool ok = true;
    const TDrwRect window{static_cast<float>(margin), static_cast<float>(margin),
                          static_cast<float>(imageHeight - margin), static_cast<float>(imageWidth - margin)};
    for (const DemoSupport &support : demoSupports()) {
        for (char16_t unit : {u'M', u'I'}) {
            for (std::int32_t angle : {0, 90}) {
                Records r = recordsOf(support, folder, unit, angle, window);
                const std::string file = output
                                             .filePath(QStringLiteral("%1-%2-%3.png")
                                                           .arg(QString::fromLatin1(support.name))
                                                           .arg(QChar(unit))
                                                           .arg(angle))
                                             .toStdString();
                gdi::ImageDeviceContext image(imageWidth, imageHeight);
                image.painter().setPen(QColor(200, 200, 200));
                image.painter().drawRect(margin - 1, margin - 1, imageWidth - 2 * margin + 1,
                                         imageHeight - 2 * margin + 1);
                std::string message;
                const std::int32_t result = drawSupport(image, r, message);
                if (!image.savePng(QString::fromStdString(file)))
                    message += " (PNG not written)";
                ok = report(file, result, message) && ok;
            }
            // The same upright drawing on a PDF page, for text extraction.
            const TDrwRect page{50.0F, 50.0F, 750.0F, 780.0F};
            Records r = recordsOf(support, folder, unit, 0, page);
            const QString pdfPath = output.filePath(
                QStringLiteral("%1-%2.pdf").arg(QString::fromLatin1(support.name)).arg(QChar(unit)));
            std::string message;
            std::int32_t result = 0;
            {
                gdi::PdfDeviceContext pdf(pdfPath, QPageSize(QPageSize::A4), 100);
                result = drawSupport(pdf, r, message);
                if (!pdf.finish())
                    message += " (PDF not written)";
            }
            ok = report(pdfPath.toStdString(), result, message) && ok;
        }
    }
    return ok ? 0 : 1;
}
