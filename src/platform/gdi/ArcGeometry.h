#pragma once

// Geometry of an elliptic arc given the device-context way: a bounding box,
// a start radial and an end radial. Shared by every backend and by regions,
// so all of them agree on where an arc runs.

#include "platform/gdi/GdiTypes.h"

#include <vector>

namespace zapra::gdi {

/// An arc of the ellipse (cx + a·cos t, cy − b·sin t): from the parameter
/// `start` over `sweep` (radians, 0 < sweep ≤ 2π), counterclockwise as seen
/// on a device whose y grows downward.
struct EllipseArc
{
    double cx = 0.0;
    double cy = 0.0;
    double a = 0.0;
    double b = 0.0;
    double start = 0.0;
    double sweep = 0.0;

    PointF pointAt(double t) const;
};

/// The arc in the box (left, top)–(right, bottom) that starts where the ray
/// from the box centre through (xs, ys) meets the ellipse and runs
/// counterclockwise to where the ray through (xe, ye) meets it. Equal rays
/// give the whole ellipse.
EllipseArc arcFromRadials(double left, double top, double right, double bottom, double xs, double ys, double xe,
                          double ye);

/// The whole ellipse inscribed in a box.
EllipseArc ellipseInBox(double left, double top, double right, double bottom);

/// Points along the arc, first and last included, no chord further from the
/// curve than `tolerance`.
std::vector<PointF> flattenArc(const EllipseArc &arc, double tolerance);

} // namespace zapra::gdi
