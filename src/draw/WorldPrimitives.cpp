/*
 * Converts world coordinates of the current graphic into device points and draws lines,
 * rectangles, circles, arcs and filled polygons with them. A point is scaled, shifted by the
 * drawing origin, rotated and only then cut to device units; a mirror image negates x before the
 * shift and so lies across the graphic's own vertical axis. The figures also widen the shared
 * runningExtents, kept in unrotated world millimetres of the whole drawing, except that
 * fillPolygonWorld leaves this to its caller. Each figure selects its pen before it draws, and a
 * fill takes its colour from that pen.
 */
#include "draw/WorldPrimitives.h"

#include "draw/DrawState.h"
#include "draw/FilledFigures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <utility>

namespace zapra::draw {

namespace {
// The device array of fillPolygonWorld has this fixed size; points beyond the twentieth are
// dropped.
constexpr std::size_t maxPolygonPoints = 20;

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

/// x of the mirror image of a world x of the current graphic, in world
/// millimetres of the whole drawing.
double mirrorGraphicX(double x) { return drawOriginX / drawScale - x; }

// Each value is tested against both limits, so callers may pass the ends of a figure in any order.
void widenX(double value)
{
    runningExtents.minX = minDouble(runningExtents.minX, value);
    runningExtents.maxX = maxDouble(runningExtents.maxX, value);
}

void widenY(double value)
{
    runningExtents.minY = minDouble(runningExtents.minY, value);
    runningExtents.maxY = maxDouble(runningExtents.maxY, value);
}

// Expects u and v scaled and shifted but not yet rotated. Cutting to device units comes last so
// that no rounding error enters the rotation.
gdi::Point rotatedDevicePoint(double u, double v)
{
    return {truncToDevice(rotatedX(u, v)), truncToDevice(rotatedY(u, v))};
}

// Mirroring comes before the rotation, so the mirror axis turns with the drawing. With drawOriginX
// = 200 and drawScale = 0.5, x = 40 gives 180 before the rotation, against 220 for the unmirrored
// point.
gdi::Point mirroredToDevice(double x, double y)
{
    return rotatedDevicePoint(drawOriginX - x * drawScale, y * drawScale + drawOriginY);
}

/// The arc of the ellipse around a world centre from S to E (points of the
/// ellipse): the box is not turned with the drawing, only its centre and
/// the two points are.
void drawArcOnDevice(double centreX, double centreY, double rx, double ry, double sx, double sy, double ex, double ey)
{
    const double u = centreX * drawScale + drawOriginX;
    const double v = centreY * drawScale + drawOriginY;
    const double cx = rotatedX(u, v);
    const double cy = rotatedY(u, v);
    const gdi::Point start = worldToDevice(sx, sy);
    const gdi::Point end = worldToDevice(ex, ey);
    drawDeviceArc(truncToDevice(cx - rx * drawScale), truncToDevice(cy - ry * drawScale),
                  truncToDevice(cx + rx * drawScale), truncToDevice(cy + ry * drawScale), start.x, start.y, end.x,
                  end.y);
}

/// The circle of radius r (whole millimetres) around a device centre.
void drawCircleOnDevice(double cx, double cy, double r)
{
    // The centre arrives scaled and rotated, but r is still in world millimetres, so only r is
    // scaled here.
    drawDeviceEllipse(truncToDevice(cx - r * drawScale), truncToDevice(cy - r * drawScale),
                      truncToDevice(cx + r * drawScale), truncToDevice(cy + r * drawScale));
}

} // namespace

// The origin is held in device units and has to be divided by the scale before it can be added to
// millimetres: origin 200 and scale 0.5 turn x = 40 into 440. The scale must not be 0.
double graphicX(double x) { return x + drawOriginX / drawScale; }

double graphicY(double y) { return y + drawOriginY / drawScale; }

gdi::Point worldToDevice(double x, double y)
{
    return rotatedDevicePoint(x * drawScale + drawOriginX, y * drawScale + drawOriginY);
}

void selectPen(std::int32_t colourClass, std::int32_t lineStyle)
{
    if (extentsOnly) {
        // No pen, but the width it would take must be a number, as there.
        truncToDevice(colourClass == 0 || colourClass == 15 || colourClass == -1 ? penWidth : penWidthOther);
        return;
    }
    gdi::DeviceContext &c = canvas();
    // The changes go into a copy of the current pen, so attributes not set below keep their values
    // and the comparison at the end can spare a needless setPen.
    const gdi::Pen current = c.pen();
    gdi::Pen pen = current;
    switch (lineStyle) {
    case 0:
    case 3:
        pen.style = gdi::PenStyle::psSolid;
        break;
    case 1:
        pen.style = gdi::PenStyle::psDashDotDot;
        break;
    case 2:
        pen.style = gdi::PenStyle::psDashDot;
        break;
    // A style outside 0 to 3 gives an invisible pen, not an error.
    default:
        pen.style = gdi::PenStyle::psClear;
        break;
    }
    switch (colourClass) {
    case 0:
        // A background colour of -1 is replaced by white.
        pen.color = currentBackgroundColor == -1 ? gdi::clWhite : currentBackgroundColor;
        pen.width = truncToDevice(penWidth);
        break;
    case 15:
        pen.color = gdi::clBlack;
        pen.width = truncToDevice(penWidth);
        break;
    case -1:
        pen.color = gdi::clNone;
        pen.width = truncToDevice(penWidth);
        break;
    // Every other class is black too, so class 7 of the marks differs from class 15 only in taking
    // penWidthOther.
    default:
        pen.color = gdi::clBlack;
        pen.width = truncToDevice(penWidthOther);
        break;
    }
    // Most elements of a picture keep the pen of the one before.
    if (!(pen == current))
        c.setPen(pen);
}

void drawLine(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
              std::int32_t mode)
{
    // The extents grow before the mode is looked at, so even a mode that draws nothing counts
    // towards them.
    widenX(graphicX(x1));
    widenX(graphicX(x2));
    widenY(graphicY(y1));
    widenY(graphicY(y2));
    selectPen(colourClass, lineStyle);
    switch (mode) {
    case 0:
    case 8:
    case 2: {
        // Mode 2 is one line without mirror image; its end is the device
        // point of the second point.
        const gdi::Point a = worldToDevice(x1, y1);
        const gdi::Point b = worldToDevice(x2, y2);
        drawDeviceLine(a.x, a.y, b.x, b.y);
        break;
    }
    case 1:
    case 3: {
        // A mirror image keeps its y, so only x can widen further. At origin 0 a line from x = 10
        // to 50 has its twin from -10 to -50.
        widenX(mirrorGraphicX(x1));
        widenX(mirrorGraphicX(x2));
        const gdi::Point a = worldToDevice(x1, y1);
        const gdi::Point b = worldToDevice(x2, y2);
        drawDeviceLine(a.x, a.y, b.x, b.y);
        const gdi::Point ma = mirroredToDevice(x1, y1);
        const gdi::Point mb = mirroredToDevice(x2, y2);
        drawDeviceLine(ma.x, ma.y, mb.x, mb.y);
        break;
    }
    default:
        break;
    }
}

// The modes differ from those of drawLine: here 2 adds the mirror image, while 1 draws a single
// rectangle just as 0 does.
void drawRectangle(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
                   std::int32_t mode)
{
    if (x2 < x1)
        std::swap(x1, x2);
    if (y2 < y1)
        std::swap(y1, y2);
    widenX(graphicX(x1));
    widenX(graphicX(x2));
    widenY(graphicY(y1));
    widenY(graphicY(y2));
    selectPen(colourClass, lineStyle);
    if (mode != 0 && mode != 1 && mode != 2)
        return;
    // Each corner is converted on its own, so the rectangle turns with the drawing. The corners
    // must follow each other round the outline, or the sides would cross.
    const std::array<gdi::Point, 4> corners = {worldToDevice(x1, y1), worldToDevice(x2, y1), worldToDevice(x2, y2),
                                               worldToDevice(x1, y2)};
    // The number is the index of the last point, not the count, so four corners pass 3;
    // fillPolygonWorld passes count - 1 for the same reason.
    drawDevicePolygon(corners.data(), 3);
    if (mode == 2) {
        widenX(mirrorGraphicX(x1));
        widenX(mirrorGraphicX(x2));
        const std::array<gdi::Point, 4> mirrored = {mirroredToDevice(x1, y1), mirroredToDevice(x2, y1),
                                                    mirroredToDevice(x2, y2), mirroredToDevice(x1, y2)};
        drawDevicePolygon(mirrored.data(), 3);
    }
}

void drawCircle(double centreX, double centreY, double radius, std::int32_t colourClass, std::int32_t lineStyle,
                std::int32_t mode)
{
    // The radius loses its sign and its fraction: -12.7 is drawn, and counted in the extents, as
    // 12.
    const double r = std::fabs(std::trunc(radius));
    widenX(graphicX(centreX + r));
    widenX(graphicX(centreX - r));
    widenY(graphicY(centreY + r));
    widenY(graphicY(centreY - r));
    selectPen(colourClass, lineStyle);
    if (mode != 0 && mode != 1)
        return;
    const double u = centreX * drawScale + drawOriginX;
    const double v = centreY * drawScale + drawOriginY;
    drawCircleOnDevice(rotatedX(u, v), rotatedY(u, v), r);
    if (mode == 1) {
        widenX(mirrorGraphicX(centreX + r));
        widenX(mirrorGraphicX(centreX - r));
        // Only the horizontal part of the centre is mirrored; v is reused because mirroring leaves
        // y alone.
        const double mu = drawOriginX - centreX * drawScale;
        drawCircleOnDevice(rotatedX(mu, v), rotatedY(mu, v), r);
    }
}

// Angles are in degrees, counter-clockwise from the right, with 90 at the top, which is why the
// sine is subtracted from y. Modes 1 to 4 replace the caller's angles by fixed quarters or halves,
// while 0 and 5 keep them. Modes 1, 2 and 5 add a mirror image.
void drawEllipseArc(double centreX, double centreY, double startAngle, double endAngle, double radiusX,
                    double radiusY, std::int32_t colourClass, std::int32_t lineStyle, std::int32_t mode)
{
    selectPen(colourClass, lineStyle);
    const double rx = std::fabs(std::trunc(radiusX));
    const double ry = std::fabs(std::trunc(radiusY));
    if (mode < 0 || mode > 5)
        return;
    switch (mode) {
    case 1:
        startAngle = 0;
        endAngle = 90;
        break;
    case 2:
        startAngle = 270;
        endAngle = 360;
        break;
    case 3:
        startAngle = 0;
        endAngle = 180;
        break;
    case 4:
        startAngle = 180;
        endAngle = 360;
        break;
    default:
        break;
    }
    // This precedes the test for short arcs, so an arc too short to draw still widens the extents.
    widenArcExtents(centreX, centreY, startAngle, endAngle, rx, ry);
    const double sx = centreX + std::cos(radians(startAngle)) * rx;
    const double sy = centreY - std::sin(radians(startAngle)) * ry;
    const double ex = centreX + std::cos(radians(endAngle)) * rx;
    const double ey = centreY - std::sin(radians(endAngle)) * ry;
    // Ends closer than a device unit and a half would merge into one point,
    // which draws a whole ellipse instead of a short arc.
    if (endAngle - startAngle <= 180 && std::hypot(sx - ex, sy - ey) * drawScale < 1.5)
        return;
    // A span of more than 180 degrees gets here even if its ends coincide, so 0 to 360 is drawn as
    // a whole ellipse. An arc rejected above loses its mirror image as well.
    drawArcOnDevice(centreX, centreY, rx, ry, sx, sy, ex, ey);

    double mirrorStart = 0;
    double mirrorEnd = 0;
    switch (mode) {
    case 1:
        mirrorStart = 90;
        mirrorEnd = 180;
        break;
    case 2:
        mirrorStart = 180;
        mirrorEnd = 270;
        break;
    // An angle a mirrors to 180 - a, so an arc from 30 to 80 becomes one from 100 to 150.
    case 5:
        // Mirroring reverses the direction: the mirrored end is the start.
        mirrorStart = std::fmod(180 - endAngle, 360);
        mirrorEnd = std::fmod(180 - startAngle, 360);
        break;
    default:
        return;
    }
    // The graphic's origin is world x = 0, so negating x gives the same place as mirroredToDevice
    // and the ordinary arc code can be used again.
    const double mirrorX = -centreX;
    widenArcExtents(mirrorX, centreY, mirrorStart, mirrorEnd, rx, ry);
    drawArcOnDevice(mirrorX, centreY, rx, ry, mirrorX + std::cos(radians(mirrorStart)) * rx,
                    centreY - std::sin(radians(mirrorStart)) * ry, mirrorX + std::cos(radians(mirrorEnd)) * rx,
                    centreY - std::sin(radians(mirrorEnd)) * ry);
}

void drawCircularArc(double centreX, double centreY, double startAngle, double endAngle, double radius,
                     std::int32_t colourClass, std::int32_t lineStyle, std::int32_t mode)
{
    drawEllipseArc(centreX, centreY, startAngle, endAngle, radius, radius, colourClass, lineStyle, mode);
}

// The ends alone are not enough, because an arc bulges past them wherever it crosses an axis of
// the ellipse. An arc from 45 to 200 passes 90 and 180, so it also reaches centreY - radiusY and
// centreX - radiusX.
void widenArcExtents(double centreX, double centreY, double startAngle, double endAngle, double radiusX,
                     double radiusY)
{
    const double s = startAngle;
    const double e = endAngle;
    widenY(graphicY(centreY - std::sin(radians(s)) * radiusY));
    widenY(graphicY(centreY - std::sin(radians(e)) * radiusY));
    widenX(graphicX(centreX + std::cos(radians(s)) * radiusX));
    widenX(graphicX(centreX + std::cos(radians(e)) * radiusX));
    // An arc across 0 degrees has an end smaller than its start: 350 to 20 is taken as 350 to 380,
    // and the test at 360 then finds the rightmost point.
    const double eUnwrapped = s > e ? e + 360 : e;
    if (s <= 90 && 90 <= eUnwrapped)
        runningExtents.minY = minDouble(runningExtents.minY, graphicY(centreY - radiusY));
    if (s <= 180 && 180 <= eUnwrapped)
        runningExtents.minX = minDouble(runningExtents.minX, graphicX(centreX - radiusX));
    if (s <= 270 && 270 <= eUnwrapped)
        runningExtents.maxY = maxDouble(runningExtents.maxY, graphicY(centreY + radiusY));
    if (s <= 360 && 360 <= eUnwrapped)
        runningExtents.maxX = maxDouble(runningExtents.maxX, graphicX(centreX + radiusX));
    // An arc such as 0 to 90 starts at the rightmost point without ever reaching 360, so the test
    // above does not catch it.
    if (s == 0 || eUnwrapped == 0)
        runningExtents.maxX = maxDouble(runningExtents.maxX, graphicX(centreX + radiusX));
}

void fillPolygonWorld(const std::vector<Point_td> &points, std::int32_t colourClass, std::int32_t lineStyle)
{
    selectPen(colourClass, lineStyle);
    if (extentsOnly) {
        // The points as the polygon would take them, each a number.
        for (std::size_t i = 0; i < std::min(points.size(), maxPolygonPoints); ++i)
            worldToDevice(points[i].x, points[i].y);
        return;
    }
    gdi::DeviceContext &c = canvas();
    gdi::Brush brush = c.brush();
    const gdi::BrushStyle savedStyle = brush.style;
    brush.style = gdi::BrushStyle::bsSolid;
    // The fill colour is that of the pen selected above, so selectPen has to come first; class 0
    // therefore fills with the background colour.
    brush.color = c.pen().color;
    c.setBrush(brush);

    std::array<gdi::Point, maxPolygonPoints> device{};
    const std::size_t count = std::min(points.size(), maxPolygonPoints);
    for (std::size_t i = 0; i < count; ++i)
        device[i] = worldToDevice(points[i].x, points[i].y);
    drawDevicePolygon(device.data(), static_cast<std::int32_t>(count) - 1);

    // Only the style is put back; the brush keeps the fill colour.
    brush = c.brush();
    brush.style = savedStyle;
    c.setBrush(brush);
}

void drawFilledTriangle(double x1, double y1, double x2, double y2, double x3, double y3, std::int32_t colourClass)
{
    widenX(graphicX(x1));
    widenX(graphicX(x2));
    widenY(graphicY(y1));
    widenY(graphicY(y2));
    widenX(graphicX(x3));
    widenY(graphicY(y3));
    // The third member is 0 because the fill reads only x and y.
    const std::vector<Point_td> triangle = {{x1, y1, 0}, {x2, y2, 0}, {x3, y3, 0}};
    fillPolygonWorld(triangle, colourClass, 0);
}

void drawDimensionLine(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
                       std::int32_t mode)
{
    drawLine(x1, y1, x2, y2, colourClass, lineStyle, mode);
}

// The mode keeps its meaning from drawLine, so 1 and 3 add a mirror image here too.
void drawMarkLine(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
                  std::int32_t mode)
{
    drawLine(x1, y1, x2, y2, colourClass, lineStyle, mode);
}

void drawMarkCircle(double centreX, double centreY, double radius, std::int32_t colourClass, std::int32_t lineStyle,
                    std::int32_t mode)
{
    drawCircle(centreX, centreY, radius, colourClass, lineStyle, mode);
}

} // namespace zapra::draw
