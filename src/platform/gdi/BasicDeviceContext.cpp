/*
 * Keeps the drawing state of a device context (pen, brush, font, mapping, clip, current position)
 * and turns drawing calls into paint calls that take logical coordinates. While a path is open,
 * lines, polygons, rectangles, ellipses and arcs are collected as figures instead of being
 * painted. A path runs from beginPath through the drawing calls to endPath, and pathToRegion then
 * turns its figures into a region. Text, pixels, bitmaps and region fills go straight to painting
 * whether or not a path is open.
 */
#include "platform/gdi/BasicDeviceContext.h"

#include "platform/gdi/ArcGeometry.h"
#include "platform/gdi/TextBox.h"

#include <cmath>
#include <cstdlib>
#include <utility>

namespace zapra::gdi {

namespace {

/// How far a flattened arc of a path may stray from the curve, in logical
/// units: well below one device unit at any mapping the drawings use.
constexpr double pathTolerance = 0.05;

// Applies no mapping, so path figures are held in logical units.
PointF toF(Point p) { return {static_cast<double>(p.x), static_cast<double>(p.y)}; }

/// a·b/c rounded half away from zero, in 64 bits.
std::int32_t mulDiv(std::int32_t a, std::int32_t b, std::int32_t c)
{
    const std::int64_t product = static_cast<std::int64_t>(a) * b;
    // Half the divisor is added to the magnitude before the truncating division, and the sign is
    // put back afterwards: 7·1/2 gives (7 + 1)/2 = 4 and -7·1/2 gives -4. The divisor must not be
    // zero.
    const std::int64_t half = std::llabs(c) / 2;
    const std::int64_t rounded = (product >= 0) == (c >= 0) ? (std::llabs(product) + half) / std::llabs(c)
                                                           : -((std::llabs(product) + half) / std::llabs(c));
    return static_cast<std::int32_t>(rounded);
}

} // namespace

DeviceContext::~DeviceContext() = default;

BasicDeviceContext::BasicDeviceContext() = default;

void BasicDeviceContext::setPen(const Pen &pen) { m_pen = pen; }
Pen BasicDeviceContext::pen() const { return m_pen; }
void BasicDeviceContext::setBrush(const Brush &brush) { m_brush = brush; }
Brush BasicDeviceContext::brush() const { return m_brush; }
void BasicDeviceContext::selectFont(const Font &font) { m_font = font; }
Font BasicDeviceContext::font() const { return m_font; }

std::uint32_t BasicDeviceContext::setTextAlign(std::uint32_t flags)
{
    return std::exchange(m_textAlign, flags);
}

std::uint32_t BasicDeviceContext::textAlign() const { return m_textAlign; }

MapMode BasicDeviceContext::setMapMode(MapMode mode)
{
    const MapMode previous = std::exchange(m_mapMode, mode);
    // Text mode is fixed at one to one, so extents left from another mode are dropped here.
    // Switching to Isotropic keeps the extents and evens them out at once.
    if (mode == MapMode::Text) {
        m_windowExt = {1, 1};
        m_viewportExt = {1, 1};
    }
    adjustIsotropicViewport();
    return previous;
}

MapMode BasicDeviceContext::mapMode() const { return m_mapMode; }

bool BasicDeviceContext::setWindowOrg(std::int32_t x, std::int32_t y)
{
    m_windowOrg = {x, y};
    return true;
}

bool BasicDeviceContext::setWindowExt(std::int32_t cx, std::int32_t cy)
{
    // Extents have no effect in Text mode; the call reports success but stores nothing, so the map
    // mode has to be set before the extents.
    if (m_mapMode == MapMode::Text)
        return true;
    // A zero window extent would become a divisor in scaleX, scaleY and adjustIsotropicViewport.
    if (cx == 0 || cy == 0)
        return false;
    m_windowExt = {cx, cy};
    adjustIsotropicViewport();
    return true;
}

bool BasicDeviceContext::setViewportOrg(std::int32_t x, std::int32_t y)
{
    m_viewportOrg = {x, y};
    return true;
}

bool BasicDeviceContext::setViewportExt(std::int32_t cx, std::int32_t cy)
{
    if (m_mapMode == MapMode::Text)
        return true;
    if (cx == 0 || cy == 0)
        return false;
    m_viewportExt = {cx, cy};
    adjustIsotropicViewport();
    return true;
}

// Overwrites the viewport extent, and the requested one is not remembered, so the order of calls
// matters. From extents of 1 by 1, window 200 by 100 and then viewport 200 by 100 keeps that
// viewport. The other order first shrinks the viewport to 100 by 100 and then, once the window is
// set, to 100 by 50.
void BasicDeviceContext::adjustIsotropicViewport()
{
    if (m_mapMode != MapMode::Isotropic)
        return;
    // Keep the smaller of the two unit sizes and shrink the other extent,
    // keeping its sign.
    const double unitX = std::fabs(static_cast<double>(m_viewportExt.cx) / m_windowExt.cx);
    const double unitY = std::fabs(static_cast<double>(m_viewportExt.cy) / m_windowExt.cy);
    if (unitX > unitY) {
        // With window 100 by 100 and viewport 200 by -50 the unit sizes are 2 and 0.5, so cx
        // becomes 100·50/100 = 50 and the viewport 50 by -50. Magnitudes go into the calculation
        // so that the sign can be restored separately.
        const std::int32_t cx = mulDiv(std::abs(m_windowExt.cx), std::abs(m_viewportExt.cy), std::abs(m_windowExt.cy));
        m_viewportExt.cx = m_viewportExt.cx < 0 ? -cx : cx;
    } else if (unitY > unitX) {
        const std::int32_t cy = mulDiv(std::abs(m_windowExt.cy), std::abs(m_viewportExt.cx), std::abs(m_windowExt.cx));
        m_viewportExt.cy = m_viewportExt.cy < 0 ? -cy : cy;
    }
}

Point BasicDeviceContext::windowOrg() const { return m_windowOrg; }
Size BasicDeviceContext::windowExt() const { return m_windowExt; }
Point BasicDeviceContext::viewportOrg() const { return m_viewportOrg; }
Size BasicDeviceContext::viewportExt() const { return m_viewportExt; }

double BasicDeviceContext::scaleX() const
{
    return m_mapMode == MapMode::Text ? 1.0 : static_cast<double>(m_viewportExt.cx) / m_windowExt.cx;
}

double BasicDeviceContext::scaleY() const
{
    return m_mapMode == MapMode::Text ? 1.0 : static_cast<double>(m_viewportExt.cy) / m_windowExt.cy;
}

PointF BasicDeviceContext::logicalToDevice(PointF point) const
{
    // With window origin 10, scale 2 and viewport origin 5, x = 20 maps to (20 - 10)·2 + 5 = 25.
    // Extents of opposite sign make the scale negative and mirror the axis.
    return {(point.x - m_windowOrg.x) * scaleX() + m_viewportOrg.x,
            (point.y - m_windowOrg.y) * scaleY() + m_viewportOrg.y};
}

void BasicDeviceContext::moveTo(std::int32_t x, std::int32_t y)
{
    m_position = {x, y};
    if (m_pathOpen) {
        // Moving ends the figure drawn so far and starts a new one at the new position. A figure
        // still too short to enclose anything is dropped by addPathFigure, so repeated moves leave
        // nothing behind.
        addPathFigure(std::move(m_pathFigure));
        m_pathFigure = {toF(m_position)};
    }
}

void BasicDeviceContext::lineTo(std::int32_t x, std::int32_t y)
{
    const Point from = m_position;
    m_position = {x, y};
    if (m_pathOpen) {
        // After beginPath no figure has a first point yet; a line drawn without a moveTo starts at
        // the current position, which beginPath leaves unchanged.
        if (m_pathFigure.empty())
            m_pathFigure.push_back(toF(from));
        m_pathFigure.push_back(toF(m_position));
        return;
    }
    paintLine(from, m_position);
}

void BasicDeviceContext::setPixel(std::int32_t x, std::int32_t y, Color color)
{
    paintPixel({x, y}, color);
}

void BasicDeviceContext::polygon(const Point *points, int count)
{
    // The list handed on keeps its room from one polygon to the next.
    std::vector<Point> &list = m_polygonPoints;
    // A null pointer or a count of zero or less gives an empty range, so the list is emptied
    // rather than left with the previous polygon's points.
    list.assign(points, points && count > 0 ? points + count : points);
    if (m_pathOpen) {
        std::vector<PointF> figure;
        for (const Point &p : list)
            figure.push_back(toF(p));
        // Added as a figure of its own; a figure being built by moveTo and lineTo stays open and
        // can be continued afterwards.
        addPathFigure(std::move(figure));
        return;
    }
    paintPolygon(list);
}

void BasicDeviceContext::rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (m_pathOpen) {
        addPathFigure({toF({left, top}), toF({right, top}), toF({right, bottom}), toF({left, bottom})});
        return;
    }
    paintRectangle({left, top}, {right, bottom});
}

void BasicDeviceContext::ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (m_pathOpen) {
        addPathFigure(flattenArc(ellipseInBox(left, top, right, bottom), pathTolerance));
        return;
    }
    paintEllipse({left, top}, {right, bottom});
}

void BasicDeviceContext::arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                             std::int32_t xStart, std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    // Clockwise from one ray to the other covers the same curve as
    // counterclockwise from the other back to the one.
    if (m_arcDirection == ArcDirection::Clockwise) {
        std::swap(xStart, xEnd);
        std::swap(yStart, yEnd);
    }
    if (m_pathOpen) {
        addPathFigure(
            flattenArc(arcFromRadials(left, top, right, bottom, xStart, yStart, xEnd, yEnd), pathTolerance));
        return;
    }
    // The swap above has already put the radials in counterclockwise order, so the direction need
    // not be passed on.
    paintArc({left, top}, {right, bottom}, {xStart, yStart}, {xEnd, yEnd});
}

ArcDirection BasicDeviceContext::setArcDirection(ArcDirection direction)
{
    return std::exchange(m_arcDirection, direction);
}

ArcDirection BasicDeviceContext::arcDirection() const { return m_arcDirection; }

void BasicDeviceContext::drawText(const Rect &box, const std::u16string &text, std::uint32_t format)
{
    TextMetrics metrics = textMetrics();
    // Falls back to the measured height of one letter when the font metrics report no height.
    const std::int32_t lineHeight = metrics.height > 0 ? metrics.height : textExtent(u"X").cy;
    std::vector<TextLine> lines;
    for (BoxedLine &line : layoutTextInBox(
             box, text, format, [this](const std::u16string &t) { return textExtent(t).cx; }, lineHeight))
        lines.push_back({line.at, std::move(line.text)});
    // The box, format and whole text go along with the finished lines, so an override can use
    // them; the default version needs only the lines.
    paintTextLines(box, format, text, lines);
}

void BasicDeviceContext::paintTextLines(const Rect &, std::uint32_t, const std::u16string &,
                                        const std::vector<TextLine> &lines)
{
    // The line positions are taken as top left corners, so the caller's alignment is set aside
    // while painting and restored afterwards.
    const std::uint32_t previous = setTextAlign(TA_LEFT | TA_TOP);
    for (const TextLine &line : lines)
        paintText(line.at, line.text);
    setTextAlign(previous);
}

// The enumerator's value is the index into m_caps and is not checked, so each capability needs an
// entry there.
std::int32_t BasicDeviceContext::deviceCaps(DeviceCap cap) const { return m_caps[static_cast<int>(cap)]; }

void BasicDeviceContext::setDeviceCaps(DeviceCap cap, std::int32_t value) { m_caps[static_cast<int>(cap)] = value; }

void BasicDeviceContext::selectClipRect(const Rect &deviceBox)
{
    // The box is in device units, so later mapping changes do not alter it. It is stored before
    // clipChanged runs, which can therefore read the new clip.
    m_clip = deviceBox;
    clipChanged();
}

void BasicDeviceContext::removeClip()
{
    m_clip.reset();
    clipChanged();
}

std::optional<Rect> BasicDeviceContext::clipRect() const { return m_clip; }

void BasicDeviceContext::stretchBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op)
{
    if (bitmap.isNull() || box.width() == 0 || box.height() == 0)
        return;
    paintBitmap(box, bitmap, op);
}

// Draws nothing unless overridden.
void BasicDeviceContext::paintBitmap(const Rect &, const Bitmap &, RasterOp) {}

void BasicDeviceContext::textOut(std::int32_t x, std::int32_t y, const std::u16string &text)
{
    paintText({x, y}, text);
}

void BasicDeviceContext::fillRgn(const Region *region, const Brush &brush)
{
    if (region)
        paintRegion(*region, brush);
}

void BasicDeviceContext::beginPath()
{
    // Starting a path discards any earlier figures, including finished ones not yet turned into a
    // region.
    m_pathOpen = true;
    m_pathFigures.clear();
    m_pathFigure.clear();
}

void BasicDeviceContext::endPath()
{
    if (!m_pathOpen)
        return;
    // The last figure has had no moveTo after it to store it, so it is added here.
    addPathFigure(std::move(m_pathFigure));
    m_pathFigure.clear();
    m_pathOpen = false;
}

HRGN BasicDeviceContext::pathToRegion()
{
    // The path must be ended first, as its last figure is still pending until then.
    if (m_pathOpen)
        return nullptr;
    std::vector<std::vector<PointF>> rings;
    // Takes the figures out, so a path yields its region once; a second call builds one from no
    // rings. With ALTERNATE, a rectangle drawn inside another leaves a hole.
    rings.swap(m_pathFigures);
    return adoptRegion(Region::rings(std::move(rings), ALTERNATE));
}

void BasicDeviceContext::addPathFigure(std::vector<PointF> figure)
{
    // A figure with fewer than three points encloses nothing once closed.
    if (figure.size() >= 3)
        m_pathFigures.push_back(std::move(figure));
}

} // namespace zapra::gdi
