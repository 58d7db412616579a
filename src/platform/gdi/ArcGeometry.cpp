#include "platform/gdi/ArcGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace zapra::gdi {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;

/// Ellipse parameter of the point where the ray at screen angle `theta`
/// (counterclockwise, y up) meets the ellipse with half axes a and b.
double parameterOfRay(double theta, double a, double b)
{
    return std::atan2(a * std::sin(theta), b * std::cos(theta));
}

} // namespace

PointF EllipseArc::pointAt(double t) const
{
    return {cx + a * std::cos(t), cy - b * std::sin(t)};
}

EllipseArc ellipseInBox(double left, double top, double right, double bottom)
{
    EllipseArc arc;
    arc.cx = (left + right) / 2.0;
    arc.cy = (top + bottom) / 2.0;
    arc.a = std::fabs(right - left) / 2.0;
    arc.b = std::fabs(bottom - top) / 2.0;
    arc.start = 0.0;
    arc.sweep = twoPi;
    return arc;
}

EllipseArc arcFromRadials(double left, double top, double right, double bottom, double xs, double ys, double xe,
                          double ye)
{
    EllipseArc arc = ellipseInBox(left, top, right, bottom);
    // Device y grows downward; the rays are measured with y up so that
    // positive angles turn counterclockwise on the screen.
    const double thetaStart = std::atan2(-(ys - arc.cy), xs - arc.cx);
    const double thetaEnd = std::atan2(-(ye - arc.cy), xe - arc.cx);
    arc.start = parameterOfRay(thetaStart, arc.a, arc.b);
    double sweep = parameterOfRay(thetaEnd, arc.a, arc.b) - arc.start;
    while (sweep <= 0.0)
        sweep += twoPi;
    while (sweep > twoPi)
        sweep -= twoPi;
    arc.sweep = sweep;
    return arc;
}

std::vector<PointF> flattenArc(const EllipseArc &arc, double tolerance)
{
    const double radius = std::max(arc.a, arc.b);
    int steps = 1;
    if (radius > tolerance && tolerance > 0.0) {
        // A chord over the angle φ stays within r·(1 − cos(φ/2)) of a circle.
        const double step = 2.0 * std::acos(1.0 - tolerance / radius);
        steps = static_cast<int>(std::ceil(arc.sweep / step));
    }
    steps = std::clamp(steps, 4, 4096);
    std::vector<PointF> points;
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i)
        points.push_back(arc.pointAt(arc.start + arc.sweep * i / steps));
    return points;
}

} // namespace zapra::gdi
