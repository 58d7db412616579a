#pragma once

// Primitives in world millimetres relative to the current graphic's
// insertion point: mapped to device units by scale, origin and drawing
// angle (truncated toward zero), widening the running extents, drawn with
// the pen of a colour class and line style. Modes add the mirror image
// about the vertical through the insertion point.

#include "draw/FigureTypes.h"

#include <cstdint>
#include <vector>

namespace zapra::draw {

/// Pen of a colour class (0 background colour, 15 black, −1 no colour, any
/// other black with the other width) and line style (0 and 3 solid, 1
/// dash-dot-dot, 2 dash-dot, any other no line).
void selectPen(std::int32_t colourClass, std::int32_t lineStyle);

/// Modes 0 and 8: the line; 1 and 3: the line and its mirror image; 2: the
/// line without mirror; any other: nothing drawn.
void drawLine(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
              std::int32_t mode);
/// Axis-parallel rectangle by two opposite corners. Modes 0 and 1: the
/// rectangle; 2: with its mirror image.
void drawRectangle(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
                   std::int32_t mode);
/// Circle of the radius truncated to whole millimetres. Mode 0: the circle;
/// 1: with its mirror image.
void drawCircle(double centreX, double centreY, double radius, std::int32_t colourClass, std::int32_t lineStyle,
                std::int32_t mode);
/// Elliptic arc, angles in degrees counterclockwise. Mode 0: the arc; 1:
/// 0–90 with its mirror; 2: 270–360 with its mirror; 3: 0–180; 4: 180–360;
/// 5: the arc with its mirror image.
void drawEllipseArc(double centreX, double centreY, double startAngle, double endAngle, double radiusX,
                    double radiusY, std::int32_t colourClass, std::int32_t lineStyle, std::int32_t mode);
void drawCircularArc(double centreX, double centreY, double startAngle, double endAngle, double radius,
                     std::int32_t colourClass, std::int32_t lineStyle, std::int32_t mode);
/// Widens the running extents by an elliptic arc.
void widenArcExtents(double centreX, double centreY, double startAngle, double endAngle, double radiusX,
                     double radiusY);
/// Polygon of the first 20 points, filled in the pen colour. Does not widen
/// the extents.
void fillPolygonWorld(const std::vector<Point_td> &points, std::int32_t colourClass, std::int32_t lineStyle);
void drawFilledTriangle(double x1, double y1, double x2, double y2, double x3, double y3, std::int32_t colourClass);

// Entry points of the annotations, with no behaviour of their own.
void drawDimensionLine(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
                       std::int32_t mode);
void drawMarkLine(double x1, double y1, double x2, double y2, std::int32_t colourClass, std::int32_t lineStyle,
                  std::int32_t mode);
void drawMarkCircle(double centreX, double centreY, double radius, std::int32_t colourClass, std::int32_t lineStyle,
                    std::int32_t mode);

/// Device point of a world point of the current graphic.
gdi::Point worldToDevice(double x, double y);
/// A world coordinate of the current graphic in world millimetres of the
/// whole drawing (the measure of the running extents).
double graphicX(double x);
double graphicY(double y);

} // namespace zapra::draw
