/*
 * Paints device-level shapes straight onto the canvas or, while a filled figure is open, records
 * them into the figure on top of the stack. A recorded shape serves twice: as area merged into the
 * figure's region, and as an entry for the later outline strokes. Single lines enclose nothing, so
 * they wait in a list until flushLines can chain them into a polygon; the other shapes, the mode
 * switch and the close try that first. Closing fills the area and then strokes the outlines over
 * it. In measuring passes the shape functions and fillFigure return before they touch canvas or
 * stack.
 */
#include "draw/FilledFigures.h"

#include "draw/DrawState.h"

#include <cmath>
#include <exception>
#include <vector>

namespace zapra::draw {

namespace {

using DevicePoint = Point_t<int, AColor>;

DevicePoint devicePoint(std::int32_t x, std::int32_t y) { return {x, y, 0}; }

/// Adds an area to a figure under its current combine mode; takes the
/// area's handle.
void combineArea(region_t<int> &region, gdi::HRGN area)
{
    if (!area)
        return;
    // The first area becomes the region as it is, whatever the combine mode, and its handle now
    // belongs to the figure, so it must not be deleted here.
    if (!region.rgn) {
        region.rgn = area;
        return;
    }
    gdi::combineRgn(region.rgn, region.rgn, area, static_cast<gdi::CombineMode>(region.combineMode));
    // The combined result was written into region.rgn, so the area's own handle is no longer
    // needed and would leak if kept.
    gdi::deleteObject(area);
}

// Needs a figure on the stack; both callers check that. The pop comes last because the local
// reference points into the stack.
void fillAndCloseTop()
{
    region_t<int> &region = regionStack.top();
    flushLines(region);
    gdi::DeviceContext &c = canvas();
    c.fillRgn(region.rgn, gdi::Brush{gdi::BrushStyle::bsSolid, region.fillColor});
    gdi::deleteObject(region.rgn);
    // Cleared at once, because the region_t destructor deletes a handle that is still set: the
    // pop, or a discard after drawFigure throws, would otherwise delete it a second time.
    region.rgn = nullptr;
    drawFigure(region, c);
    regionStack.pop();
}

} // namespace

void drawDeviceLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
{
    if (extentsOnly)
        return;
    gdi::DeviceContext &c = canvas();
    if (regionStack.empty()) {
        c.moveTo(x1, y1);
        c.lineTo(x2, y2);
        // The line leaves out its end point; set it, but only for a pen that
        // shows: an invisible line must not leave a dot.
        const gdi::Pen pen = c.pen();
        if (gdi::isVisible(pen))
            c.setPixel(x2, y2, pen.color);
        return;
    }
    // A line without length is not recorded into a figure, whereas the direct path above still
    // sets its single pixel for a visible pen.
    if (x1 == x2 && y1 == y2)
        return;
    region_t<int> &region = regionStack.top();
    // The segment goes into two lists: lines is emptied once a chain becomes area, while figures
    // keeps it until the outline pass.
    const Line_t<int, AColorType> segment(devicePoint(x1, y1), devicePoint(x2, y2), {c.pen().color, fkLine});
    region.lines.push_back(segment);
    region.figures.push_back(segment);
}

void drawDevicePolygon(const gdi::Point points[], std::int32_t lastIndex)
{
    if (extentsOnly)
        return;
    gdi::DeviceContext &c = canvas();
    // The last index is inclusive, so 3 means four points; a negative index gives an empty
    // polygon.
    const int count = lastIndex >= 0 ? lastIndex + 1 : 0;
    if (regionStack.empty()) {
        c.polygon(points, count);
        return;
    }
    region_t<int> &region = regionStack.top();
    // Lines recorded earlier are turned into area before the polygon's own, so areas are combined
    // in drawing order.
    flushLines(region);
    const std::vector<gdi::TPoint> list(points, points + count);
    region.figures.push_back(Polygon_t<int, AColorType>(list, {c.pen().color, fkPolygon}));
    combineArea(region, gdi::createPolygonRgn(points, count, gdi::WINDING));
}

void drawDeviceArc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
                   std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd)
{
    if (extentsOnly)
        return;
    gdi::DeviceContext &c = canvas();
    if (regionStack.empty()) {
        c.arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
        return;
    }
    region_t<int> &region = regionStack.top();
    const gdi::Color color = c.pen().color;
    // The chord may close the outline the recorded lines have begun.
    if (!region.lines.empty())
        region.lines.emplace_back(devicePoint(xStart, yStart), devicePoint(xEnd, yEnd), AColorType{color, fkLine});
    // With lines (0,0)-(10,0) and (10,0)-(10,10) recorded and an arc from (10,10) to (0,0), the
    // chord completes the chain and the triangle becomes area here. The chord is added to lines
    // only, so the outline pass does not stroke it.
    flushLines(region);
    region.figures.push_back(Arc_t<int, AColorType>(devicePoint(left, top), devicePoint(right, bottom),
                                                    devicePoint(xStart, yStart), devicePoint(xEnd, yEnd),
                                                    {color, fkArc}));
    // The arc's area is the segment between the arc and its chord.
    const std::unique_ptr<gdi::DeviceContext> memory = c.createCompatibleContext();
    // The shape is gathered as a path on a separate context, so the real canvas gets no path and
    // no paint from it.
    memory->beginPath();
    memory->arc(left, top, right, bottom, xStart, yStart, xEnd, yEnd);
    memory->moveTo(xStart, yStart);
    memory->lineTo(xEnd, yEnd);
    memory->endPath();
    combineArea(region, memory->pathToRegion());
}

void drawDeviceEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom)
{
    if (extentsOnly)
        return;
    gdi::DeviceContext &c = canvas();
    if (regionStack.empty()) {
        c.ellipse(left, top, right, bottom);
        return;
    }
    region_t<int> &region = regionStack.top();
    flushLines(region);
    region.figures.push_back(
        Ellipse_t<int, AColorType>(devicePoint(left, top), devicePoint(right, bottom), {c.pen().color, fkEllipse}));
    combineArea(region, gdi::createEllipticRgn(left, top, right, bottom));
}

void flushLines(region_t<int> &region)
{
    if (region.lines.empty())
        return;
    try {
        const Polygon_t<int, AColorType> polygon(region.lines, {region.outlineColor, fkPolygon});
        if (polygon.points.empty())
            return; // not one chain (yet): the segments wait for a later build
        // Emptied before the region is built, so the same segments can't be added as area again by
        // a later flush.
        region.lines.clear();
        const std::vector<gdi::TPoint> points = toWinPoints(polygon);
        combineArea(region,
                    gdi::createPolygonRgn(points.data(), static_cast<int>(points.size()), gdi::WINDING));
    } catch (const std::exception &) {
        // A failed build only costs this figure its area from these lines;
        // the lines are still stroked by the outline pass.
    }
}

void fillFigure(std::int32_t fillClass, std::int32_t outlineClass, std::int32_t operation)
{
    if (extentsOnly) {
        // A measuring pass opens no figure; the outline's width must still
        // be a number, as when one is opened.
        if (operation == fillFigureOpen)
            truncToDevice(outlineClass == 15 ? penWidth : penWidthOther);
        return;
    }
    switch (operation) {
    case fillFigureOpen: {
        region_t<int> region;
        region.rgn = nullptr;
        region.combineMode = gdi::RGN_OR;
        region.fillColor = lineKindColor(fillClass);
        region.outlineColor = lineKindColor(outlineClass);
        // A width that is not a number throws here, before the push, so no half-prepared figure is
        // left on the stack.
        region.penWidth = truncToDevice(outlineClass == 15 ? penWidth : penWidthOther);
        regionStack.push(std::move(region));
        break;
    }
    case fillFigureSwitch:
        if (!regionStack.empty()) {
            region_t<int> &region = regionStack.top();
            // Lines recorded so far belong to the old mode, so they must be turned into area
            // before the mode flips.
            flushLines(region);
            region.combineMode = region.combineMode == gdi::RGN_OR ? gdi::RGN_DIFF : gdi::RGN_OR;
        }
        break;
    case fillFigureClose:
        // A close without an open figure is ignored.
        if (!regionStack.empty())
            fillAndCloseTop();
        break;
    default:
        break;
    }
}

void drawFigure(const region_t<int> &region, gdi::DeviceContext &canvas)
{
    gdi::Pen pen = canvas.pen();
    pen.style = gdi::PenStyle::psSolid;
    canvas.setPen(pen);
    for (const Figure_t<int, AColorType> &figure : region.figures) {
        // The colour stored with the figure decides the pen, not the colour the canvas has now. A
        // figure recorded with clNone is skipped, though it still counts as area.
        selectOutlinePen(region, canvas, figure.colorType.color);
        if (figure.colorType.color == gdi::clNone)
            continue;
        switch (figure.colorType.type) {
        case fkLine:
            canvas.moveTo(figure.pointAt(1).x, figure.pointAt(1).y);
            canvas.lineTo(figure.pointAt(2).x, figure.pointAt(2).y);
            break;
        case fkRectangle:
            canvas.rectangle(figure.pointAt(1).x, figure.pointAt(1).y, figure.pointAt(2).x, figure.pointAt(2).y);
            break;
        case fkEllipse:
            canvas.ellipse(figure.pointAt(1).x, figure.pointAt(1).y, figure.pointAt(2).x, figure.pointAt(2).y);
            break;
        case fkArc:
            canvas.arc(figure.pointAt(1).x, figure.pointAt(1).y, figure.pointAt(2).x, figure.pointAt(2).y,
                       figure.pointAt(3).x, figure.pointAt(3).y, figure.pointAt(4).x, figure.pointAt(4).y);
            break;
        case fkPolygon: {
            const std::vector<gdi::TPoint> points = toWinPoints(figure);
            canvas.polygon(points.data(), static_cast<int>(points.size()));
            break;
        }
        default:
            break;
        }
    }
    // A red figure leaves the pen two units wider, so the width is set back to the region's. Style
    // and colour stay as the loop left them; the pen from before the call is not restored.
    pen = canvas.pen();
    pen.width = region.penWidth;
    canvas.setPen(pen);
}

bool closeFiguresAbove(std::size_t depth)
{
    bool allDrawn = true;
    // With depth 1 and three open figures, two are closed and the outermost stays. Every round
    // removes one figure, even on failure, so the loop ends.
    while (regionStack.size() > depth) {
        if (!drawCanvas) {
            regionStack.pop();
            continue;
        }
        try {
            fillAndCloseTop();
        } catch (const std::exception &) {
            // The figure cannot be drawn; it must still leave the stack.
            allDrawn = false;
            // The pop is the last step of fillAndCloseTop, so a throw normally leaves the figure
            // in place; the check keeps figures at or below the given depth untouched.
            if (regionStack.size() > depth)
                regionStack.pop();
        }
    }
    return allDrawn;
}

} // namespace zapra::draw
