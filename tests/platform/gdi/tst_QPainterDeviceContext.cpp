/*
 * Draws through contexts backed by QPainter and judges the outcome by its pixels, or by the file's
 * bytes in the PDF case. A typical test builds a context of its own, sets mapping and tools,
 * paints, then probes the image at points worked out by hand or by geometry that does not come
 * from the context. Mapping and tools have to be set before the painting call they are meant for.
 * The font tests also hold Qt's measurements against FontMetricsModel, so that layouts computed
 * without a painter agree with what is drawn.
 */
#include "platform/gdi/ImageProbes.h"

#include "platform/gdi/FontMetricsModel.h"
#include "platform/gdi/ProgramFonts.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QFile>
#include <QFont>
#include <QFontInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace zapra::gdi;
using zapra::test::colourAt;
using zapra::test::darkNear;
using zapra::test::darkPixelsIn;
using zapra::test::darkPixelsOutside;

namespace {

// A negative height asks for an em of that many units, so -20 gives an em of 20. The escapement
// counts tenths of a degree, 900 being a quarter turn.
Font courier(std::int32_t height, std::int32_t escapement = 0)
{
    Font font;
    font.face = "Courier New";
    font.height = height;
    font.escapement = escapement;
    return font;
}

/// Point where the ray at `degrees` from the centre of a box meets the
/// ellipse inscribed in it (device y down, angles counterclockwise).
QPointF rayOnEllipse(double cx, double cy, double a, double b, double degrees)
{
    const double phi = degrees * std::numbers::pi / 180.0;
    // Polar form of the ellipse, so the angle is that of the ray and not the ellipse's parameter.
    // With a = 80, b = 40 and 45 degrees, r is 3200 / 63.2 = 50.6, which puts the point 35.8 right
    // of the centre and 35.8 above it.
    const double r = a * b / std::hypot(b * std::cos(phi), a * std::sin(phi));
    return {cx + r * std::cos(phi), cy - r * std::sin(phi)};
}

} // namespace

TEST(QPainterDeviceContext, ProgramFontsStandForCourierNewAndArial)
{
    ASSERT_TRUE(loadProgramFonts());
    // QFontInfo reports the font Qt really resolved, where QFont would only repeat the family
    // asked for.
    EXPECT_EQ(QFontInfo(QFont(familyForFace("Courier New"))).family(), QStringLiteral("Liberation Mono"));
    EXPECT_EQ(QFontInfo(QFont(familyForFace("Arial"))).family(), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(familyForFace("Some Face"), QStringLiteral("Some Face"));
}

TEST(QPainterDeviceContext, MonospaceMetricsAgreeWithTheModel)
{
    ImageDeviceContext dc(10, 10);
    for (std::int32_t height : {-10, -20, -50}) {
        SCOPED_TRACE(height);
        dc.selectFont(courier(height));
        const std::u16string text = u"ABCDEFGHIJ";
        const Size qt = dc.textExtent(text);
        const Size model = FontMetricsModel::extent(courier(height), text);
        // Ten characters add up any error in the advance tenfold, so widths must agree exactly:
        // 60, 120 and 300 for the three heights. Only the cell height may differ by one pixel.
        EXPECT_EQ(qt.cx, model.cx);
        EXPECT_LE(std::abs(qt.cy - model.cy), 1) << "Qt " << qt.cy << " model " << model.cy;
        const auto memory = dc.createCompatibleContext();
        memory->selectFont(courier(height));
        EXPECT_EQ(memory->textExtent(text), qt) << "a memory context measures alike";
    }
}

TEST(QPainterDeviceContext, TextIsPlacedByAlignmentInTheDirectionOfItsEscapement)
{
    struct Align
    {
        std::uint32_t flags;
        const char *name;
    };
    const std::vector<Align> aligns = {{TA_LEFT | TA_TOP, "left top"},
                                       {TA_RIGHT | TA_BOTTOM, "right bottom"},
                                       {TA_CENTER | TA_BASELINE, "centre baseline"}};
    // The reference point is the middle of the 300 by 300 image, so the text has room whichever
    // way it runs from there.
    const int ax = 150;
    const int ay = 150;
    for (std::int32_t escapement : {0, 900, 1800, 2700}) {
        for (const Align &align : aligns) {
            SCOPED_TRACE(std::to_string(escapement) + " " + align.name);
            ImageDeviceContext dc(300, 300);
            dc.selectFont(courier(-20, escapement));
            dc.setTextAlign(align.flags);
            const std::u16string text = u"HHHH";
            const double w = dc.textExtent(text).cx;
            const TextMetrics m = dc.textMetrics();
            // The text's box in its own frame: u along the baseline, v down
            // across it, both from the reference point.
            double u0 = 0, u1 = w, v0 = 0, v1 = m.height;
            // Right alignment ends the text at the reference point and centring puts half on
            // either side. With a width of 48, u runs from -48 to 0 or from -24 to 24.
            if (horizontalAlign(align.flags) == HorizontalAlign::Right) {
                u0 = -w;
                u1 = 0;
            } else if (horizontalAlign(align.flags) == HorizontalAlign::Center) {
                u0 = -w / 2;
                u1 = w / 2;
            }
            // Bottom alignment puts the whole cell above the reference point; baseline alignment
            // leaves the descent below it.
            if (verticalAlign(align.flags) == VerticalAlign::Bottom) {
                v0 = -m.height;
                v1 = 0;
            } else if (verticalAlign(align.flags) == VerticalAlign::Baseline) {
                v0 = -m.ascent;
                v1 = m.descent;
            }
            // Turn the frame counterclockwise on the screen by the escapement.
            const double a = escapement / 10.0 * std::numbers::pi / 180.0;
            // Device y grows downward, hence the minus sign. At 900 the baseline direction is (0,
            // -1), up the screen, and the direction across it is (1, 0), so the underside of the
            // letters faces right.
            const double ux = std::cos(a), uy = -std::sin(a); // baseline direction
            const double vx = std::sin(a), vy = std::cos(a);  // downward across it
            double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
            // The extremes of the four turned corners give the box on the screen. The turns are
            // quarter turns, so this box is as tight as the unturned one.
            for (double u : {u0, u1})
                for (double v : {v0, v1}) {
                    minX = std::min(minX, ax + u * ux + v * vx);
                    maxX = std::max(maxX, ax + u * ux + v * vx);
                    minY = std::min(minY, ay + u * uy + v * vy);
                    maxY = std::max(maxY, ay + u * uy + v * vy);
                }
            dc.textOut(ax, ay, text);
            const QImage &image = dc.image();
            // Two pixels of slack take up rounding and antialiasing, including the tiny remainders
            // that cos and sin leave at quarter turns. QRect built from two points includes both
            // corners.
            const QRect box(QPoint(static_cast<int>(std::floor(minX)) - 2, static_cast<int>(std::floor(minY)) - 2),
                            QPoint(static_cast<int>(std::ceil(maxX)) + 2, static_cast<int>(std::ceil(maxY)) + 2));
            // An empty image would pass the check for stray ink, so a minimum of ink inside the
            // box is required too.
            EXPECT_GT(darkPixelsIn(image, box), 40);
            EXPECT_EQ(darkPixelsOutside(image, box), 0);
        }
    }
}

TEST(QPainterDeviceContext, ArcsRunCounterclockwiseFromRayToRay)
{
    ImageDeviceContext dc(200, 200);
    dc.setPen({PenStyle::psSolid, 1, clBlack});
    // Wide ellipse around (100, 100), half axes 80 and 40: from the ray at
    // 45 degrees to the ray at 180 degrees.
    dc.arc(20, 60, 180, 140, 110, 90, 10, 100);
    const QImage &image = dc.image();
    // These angles keep at least 10 degrees away from either end of the arc, so rounding at the
    // ends cannot decide the result. An arc run clockwise would miss all four and cover the angles
    // of the next loop instead.
    for (double degrees : {60.0, 90.0, 135.0, 170.0}) {
        const QPointF p = rayOnEllipse(100, 100, 80, 40, degrees);
        EXPECT_TRUE(darkNear(image, p.x(), p.y())) << "drawn at " << degrees;
    }
    for (double degrees : {20.0, 0.0, 200.0, 270.0, 330.0}) {
        const QPointF p = rayOnEllipse(100, 100, 80, 40, degrees);
        EXPECT_FALSE(darkNear(image, p.x(), p.y(), 2)) << "left out at " << degrees;
    }
}

TEST(QPainterDeviceContext, FilledRegionWithAHoleFollowsTheMapping)
{
    ImageDeviceContext dc(200, 200);
    // Logical (0, 0) lands on device (100, 50), so the square covers 60 to 140 across and 50 to
    // 130 down, and the hole is centred on (100, 90).
    dc.setViewportOrg(100, 50);
    const std::vector<Point> square = {{-40, 0}, {40, 0}, {40, 80}, {-40, 80}};
    HRGN area = createPolygonRgn(square.data(), 4, WINDING);
    HRGN hole = createEllipticRgn(-20, 20, 20, 60);
    // The target may also be a source. The hole remains a handle of its own afterwards, which is
    // why both are deleted below.
    combineRgn(area, area, hole, RGN_DIFF);
    dc.fillRgn(area, {BrushStyle::bsSolid, clRed});
    deleteObject(hole);
    deleteObject(area);
    const QImage &image = dc.image();
    EXPECT_EQ(colourAt(image, 70, 60), QStringLiteral("#ff0000")); // corner of the square
    EXPECT_EQ(colourAt(image, 130, 120), QStringLiteral("#ff0000"));
    EXPECT_EQ(colourAt(image, 100, 90), QStringLiteral("#ffffff")); // centre of the hole
    EXPECT_EQ(colourAt(image, 50, 90), QStringLiteral("#ffffff"));  // left of the square
}

TEST(QPainterDeviceContext, AnisotropicMappingScalesFigures)
{
    ImageDeviceContext dc(200, 200);
    // The mode comes first, because text mode ignores extents. The extents below then double x and
    // leave y alone, so the rectangle covers 20 to 80 across and 10 to 40 down on the device.
    dc.setMapMode(MapMode::Anisotropic);
    dc.setWindowExt(100, 100);
    dc.setViewportExt(200, 100);
    // Without an outline, the probes see the brush alone.
    dc.setPen({PenStyle::psClear, 0, clBlack});
    // Colours hold blue in the high byte and red in the low one, the reverse of the #rrggbb names
    // the probes return.
    dc.setBrush({BrushStyle::bsSolid, 0xFF0000}); // blue
    dc.rectangle(10, 10, 40, 40);
    const QImage &image = dc.image();
    EXPECT_EQ(colourAt(image, 70, 20), QStringLiteral("#0000ff")); // logical (35, 20)
    EXPECT_EQ(colourAt(image, 30, 30), QStringLiteral("#0000ff")); // logical (15, 30)
    EXPECT_EQ(colourAt(image, 10, 20), QStringLiteral("#ffffff")); // logical (5, 20): left of it
    EXPECT_EQ(colourAt(image, 70, 60), QStringLiteral("#ffffff")); // logical (35, 60): below it
}

TEST(QPainterDeviceContext, LineStylesLeaveGapsOrNothing)
{
    struct Case
    {
        PenStyle style;
        Color color;
        bool expectGaps;
        bool expectInk;
    };
    // A clear pen and a pen without a colour are two separate ways to draw no line, so both are
    // tried.
    const std::vector<Case> cases = {{PenStyle::psSolid, clBlack, false, true},
                                     {PenStyle::psDashDot, clBlack, true, true},
                                     {PenStyle::psDashDotDot, clBlack, true, true},
                                     {PenStyle::psClear, clBlack, false, false},
                                     {PenStyle::psSolid, clNone, false, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.style));
        ImageDeviceContext dc(200, 40);
        dc.setPen({c.style, 1, c.color});
        dc.moveTo(10, 20);
        dc.lineTo(190, 20);
        int covered = 0;
        // Columns 12 to 188 are 177 in number and stop two pixels short of the line's ends, so the
        // shape of the ends does not count. Each column is looked at over rows 19 to 21, one pixel
        // to either side of the line.
        for (int x = 12; x <= 188; ++x)
            covered += darkPixelsIn(dc.image(), QRect(x, 19, 1, 3)) > 0 ? 1 : 0;
        EXPECT_EQ(covered > 0, c.expectInk);
        // A line without ink would count as all gaps, so gaps are judged only where ink is
        // expected.
        EXPECT_EQ(c.expectInk && covered < 177, c.expectGaps) << covered << " columns covered";
    }
}

TEST(QPainterDeviceContext, PdfFileEmbedsTheProgramFont)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("texts.pdf"));
    {
        // The inner scope destroys the context before the file is read back.
        PdfDeviceContext dc(path, QPageSize(QPageSize::A5), 300);
        dc.selectFont(courier(-50));
        dc.textOut(100, 100, u"ZAPRA 350");
        dc.setPen({PenStyle::psSolid, 3, clBlack});
        dc.ellipse(100, 200, 400, 400);
        ASSERT_TRUE(dc.finish());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    // Courier New was selected, so finding this name shows that the substitute font went into the
    // file. It can be read in the raw bytes, so no PDF parser is needed.
    EXPECT_TRUE(bytes.contains("LiberationMono"));
}

namespace {

// Paints from inside paintEvent, where Qt allows a painter on a widget. The context works on a
// painter it is handed, and being declared after it, is destroyed before it.
class PaintedWidget : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        QPainterDeviceContext dc(painter);
        dc.setPen({PenStyle::psSolid, 1, clBlack});
        dc.setBrush({BrushStyle::bsSolid, 0x00FF00});
        dc.rectangle(10, 10, 50, 50);
    }
};

} // namespace

TEST(QPainterDeviceContext, PaintsOnAWidgetThroughItsPainter)
{
    PaintedWidget widget;
    widget.resize(60, 60);
    // grab() renders the widget into a pixmap by way of paintEvent, without showing a window.
    const QImage image = widget.grab().toImage();
    EXPECT_EQ(colourAt(image, 30, 30), QStringLiteral("#00ff00"));
    EXPECT_EQ(colourAt(image, 10, 30), QStringLiteral("#000000"));
    // The background belongs to the widget's palette, so the test only asks that the fill has not
    // spread beyond the rectangle.
    EXPECT_NE(colourAt(image, 55, 55), QStringLiteral("#00ff00"));
}

TEST(QPainterDeviceContext, PicturesSurviveThePngFile)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("ellipse.png"));
    ImageDeviceContext dc(100, 100);
    dc.setBrush({BrushStyle::bsSolid, clBlack});
    dc.ellipse(20, 30, 80, 70);
    ASSERT_TRUE(dc.savePng(path));
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(colourAt(image, 50, 50), QStringLiteral("#000000"));
    // With the centre at (50, 50) and half axes 30 and 20, this point gives 0.69 + 0.56 = 1.26,
    // more than 1 and so outside.
    EXPECT_EQ(colourAt(image, 25, 35), QStringLiteral("#ffffff")); // outside the ellipse, inside its box
}
