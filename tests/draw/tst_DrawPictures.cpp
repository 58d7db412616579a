// Pictures drawn by the library's primitives through the QPainter device
// context, written as PNG files and checked by pixel probes.

#include "DrawFixture.h"
#include "platform/gdi/ImageProbes.h"

#include "draw/FilledFigures.h"
#include "draw/TextPrimitives.h"
#include "draw/WorldPrimitives.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <memory>
#include <numbers>

using namespace zapra::draw;
using zapra::test::colourAt;
using zapra::test::darkNear;
using zapra::test::darkPixelsIn;
using zapra::test::darkPixelsOutside;

namespace {

/// World (0, 0) lands on this device pixel.
constexpr int centre = 150;

class DrawPictures : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_folder.isValid()); }

    void TearDown() override
    {
        zapra::test::tearDownDrawState();
        if (HasFailure()) {
            m_folder.setAutoRemove(false);
            std::cout << "pictures kept in " << m_folder.path().toStdString() << std::endl;
        }
    }

    /// A fresh 300 × 300 picture with the drawing state of a pass at an angle.
    zapra::gdi::ImageDeviceContext &newPicture(std::int32_t angle)
    {
        zapra::test::tearDownDrawState();
        m_dc = std::make_unique<zapra::gdi::ImageDeviceContext>(2 * centre, 2 * centre);
        zapra::test::setUpDrawState(*m_dc, angle);
        zapra::test::makeDrawFonts(angle, -20);
        m_dc->setViewportOrg(centre, centre);
        return *m_dc;
    }

    /// Ends the picture, writes it as a PNG file and reads it back.
    QImage saved(const QString &name)
    {
        const QString path = m_folder.filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(m_dc->savePng(path));
        const QImage image(path);
        EXPECT_FALSE(image.isNull());
        return image;
    }

private:
    QTemporaryDir m_folder;
    std::unique_ptr<zapra::gdi::ImageDeviceContext> m_dc;
};

QRect boxOf(double x0, double y0, double x1, double y1, int margin = 2)
{
    return QRect(QPoint(static_cast<int>(std::floor(std::min(x0, x1))) - margin,
                        static_cast<int>(std::floor(std::min(y0, y1))) - margin),
                 QPoint(static_cast<int>(std::ceil(std::max(x0, x1))) + margin,
                        static_cast<int>(std::ceil(std::max(y0, y1))) + margin));
}

/// Point where the ray at `degrees` meets the ellipse with half axes a, b
/// around the picture's centre.
QPointF onEllipse(double a, double b, double degrees, double cx = 0)
{
    const double phi = degrees * std::numbers::pi / 180.0;
    const double r = a * b / std::hypot(b * std::cos(phi), a * std::sin(phi));
    return {centre + cx + r * std::cos(phi), centre - r * std::sin(phi)};
}

TEST_F(DrawPictures, FilledRectangleWithARoundHole)
{
    newPicture(0);
    fillFigure(255, 15, fillFigureOpen);
    drawRectangle(-80, -60, 80, 60, 7, 0, 0);
    fillFigure(0, 0, fillFigureSwitch);
    drawCircle(0, 0, 30, 7, 0, 0);
    fillFigure(0, 0, fillFigureClose);
    const QImage image = saved(QStringLiteral("filled-with-hole"));

    EXPECT_EQ(colourAt(image, centre + 60, centre + 40), QStringLiteral("#ff0000"));
    EXPECT_EQ(colourAt(image, centre - 70, centre - 50), QStringLiteral("#ff0000"));
    EXPECT_EQ(colourAt(image, centre + 40, centre), QStringLiteral("#ff0000")); // between hole and edge
    EXPECT_EQ(colourAt(image, centre, centre), QStringLiteral("#ffffff"));      // the hole
    EXPECT_EQ(colourAt(image, centre - 15, centre + 10), QStringLiteral("#ffffff"));
    EXPECT_EQ(colourAt(image, centre + 100, centre), QStringLiteral("#ffffff")); // outside
    // Both outlines in black.
    EXPECT_TRUE(darkNear(image, centre + 80, centre));
    EXPECT_TRUE(darkNear(image, centre, centre - 60));
    EXPECT_TRUE(darkNear(image, centre + 30, centre));
    EXPECT_TRUE(darkNear(image, centre, centre - 30));
}

TEST_F(DrawPictures, TextsAtTheFourQuarterAnglesStayReadable)
{
    for (std::int32_t angle : {0, 90, 180, 270}) {
        SCOPED_TRACE(angle);
        zapra::gdi::ImageDeviceContext &dc = newPicture(angle);
        drawText(0, 0, u"TTTT", 0);
        dc.selectFont(mainFont);
        const double w = dc.textExtent(u"TTTT").cx;
        const double h = dc.textExtent(u"TTTT").cy;
        const QImage image = saved(QStringLiteral("text-%1").arg(angle));

        // Where the text must lie around its point (150, 150), and on which
        // side of that box the tops of the letters are.
        QRect box;
        QRect topSide;
        QRect bottomSide;
        const double c = centre;
        switch (angle) {
        case 0: // upright, to the right of and below the point
            box = boxOf(c, c, c + w, c + h);
            topSide = boxOf(c, c, c + w, c + h / 3, 0);
            bottomSide = boxOf(c, c + 2 * h / 3, c + w, c + h, 0);
            break;
        case 90: // reading upward, right of the point
            box = boxOf(c, c - w, c + h, c);
            topSide = boxOf(c, c - w, c + h / 3, c, 0);
            bottomSide = boxOf(c + 2 * h / 3, c - w, c + h, c, 0);
            break;
        case 180: // turned back upright, now left of and above the point
            box = boxOf(c - w, c - h, c, c);
            topSide = boxOf(c - w, c - h, c, c - 2 * h / 3, 0);
            bottomSide = boxOf(c - w, c - h / 3, c, c, 0);
            break;
        default: // 270: reading upward, left of and below the point
            box = boxOf(c - h, c, c, c + w);
            topSide = boxOf(c - h, c, c - 2 * h / 3, c + w, 0);
            bottomSide = boxOf(c - h / 3, c, c, c + w, 0);
            break;
        }
        EXPECT_GT(darkPixelsIn(image, box), 60);
        EXPECT_EQ(darkPixelsOutside(image, box), 0);
        // The bars of the T's are at the tops of the letters.
        EXPECT_GT(darkPixelsIn(image, topSide), 2 * darkPixelsIn(image, bottomSide));
    }
}

TEST_F(DrawPictures, CirclesArcsAndEllipses)
{
    newPicture(0);
    drawCircle(0, 0, 50, 15, 0, 0);
    drawEllipseArc(0, 0, 0, 0, 120, 60, 15, 0, 3);      // upper half of a wide ellipse
    drawEllipseArc(70, 100, 0, 90, 20, 20, 15, 0, 1);    // quarter with its mirror image
    const QImage image = saved(QStringLiteral("arcs"));

    for (double degrees : {0.0, 90.0, 135.0, 225.0, 300.0})
        EXPECT_TRUE(darkNear(image, onEllipse(50, 50, degrees).x(), onEllipse(50, 50, degrees).y()))
            << "circle at " << degrees;
    EXPECT_EQ(darkPixelsIn(image, QRect(centre - 20, centre - 20, 40, 40)), 0) << "inside the circle";
    for (double degrees : {30.0, 90.0, 150.0})
        EXPECT_TRUE(darkNear(image, onEllipse(120, 60, degrees).x(), onEllipse(120, 60, degrees).y()))
            << "upper half at " << degrees;
    for (double degrees : {210.0, 270.0, 330.0})
        EXPECT_FALSE(darkNear(image, onEllipse(120, 60, degrees).x(), onEllipse(120, 60, degrees).y(), 2))
            << "no lower half at " << degrees;

    // Quarter 0–90 around (70, 100) and its mirror 90–180 around (−70, 100).
    const double d = 20 / std::sqrt(2.0);
    EXPECT_TRUE(darkNear(image, centre + 70 + d, centre + 100 - d));
    EXPECT_TRUE(darkNear(image, centre - 70 - d, centre + 100 - d));
    EXPECT_FALSE(darkNear(image, centre - 70 + d, centre + 100 - d, 2));
    EXPECT_FALSE(darkNear(image, centre + 70 - d, centre + 100 + d, 2));
}

TEST_F(DrawPictures, TurnedDrawingKeepsEllipseAxesOnTheDevice)
{
    newPicture(90);
    drawEllipseArc(0, 0, 0, 360, 80, 40, 15, 0, 0);
    drawLine(0, 0, 100, 0, 15, 0, 0); // world +x points up the device at 90 degrees
    const QImage image = saved(QStringLiteral("turned-ellipse"));
    EXPECT_TRUE(darkNear(image, centre + 80, centre));
    EXPECT_TRUE(darkNear(image, centre - 80, centre));
    EXPECT_TRUE(darkNear(image, centre, centre - 40));
    EXPECT_FALSE(darkNear(image, centre, centre + 80, 2));
    EXPECT_TRUE(darkNear(image, centre, centre - 90));
    EXPECT_FALSE(darkNear(image, centre + 90, centre, 2));
}

} // namespace
