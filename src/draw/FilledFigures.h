#pragma once

// The device-level primitives every world primitive draws through, and the
// filled figures of the graphics: while a figure is open the primitives do
// not paint but record their shapes into it, as area and as outline; closing
// the figure fills the area and strokes the outlines.

#include "draw/FigureTypes.h"

#include <cstddef>
#include <cstdint>

namespace zapra::draw {

/// Filled-figure operations (graphic element 210).
enum FillFigureOperation : std::int32_t
{
    fillFigureOpen = 1,
    fillFigureSwitch = 2,
    fillFigureClose = 3,
};

void drawDeviceLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
/// A closed polygon of points[0] to points[lastIndex].
void drawDevicePolygon(const gdi::Point points[], std::int32_t lastIndex);
void drawDeviceArc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
                   std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd);
void drawDeviceEllipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

/// Operation 1 opens a figure with the colours of two colour classes,
/// 2 switches between adding and cutting out, 3 fills, outlines and closes
/// the innermost figure; other operations do nothing.
void fillFigure(std::int32_t fillClass, std::int32_t outlineClass, std::int32_t operation);
/// Turns a figure's recorded segments into area when they form one chain.
void flushLines(region_t<int> &region);
/// Strokes the recorded outlines of a figure, solid, in its outline pen.
void drawFigure(const region_t<int> &region, gdi::DeviceContext &canvas);

/// Fills, outlines and closes every figure above the given stack depth,
/// innermost first, on the current canvas (without a canvas they are only
/// discarded). A graphic that opens a figure and never closes it would
/// otherwise leave it on the stack, and every later drawing, in later calls
/// too, would be recorded into it and never painted. Run it at the end of
/// each pass of a drawing call with the depth the pass started at. Returns
/// false when a figure could not be drawn; it is discarded all the same.
bool closeFiguresAbove(std::size_t depth);

} // namespace zapra::draw
