/*
 * Turns a pipe symbol given as local (u, v) strokes about a centre and puts it on a canvas or out
 * as DXF entities. Both routes read the same stroke tables and pass their points through MappedX
 * and MappedY, so a change to a table or formula shows in both. Break arcs exist only on the
 * canvas route. The arcs turn by the shared PlanAngle while the strokes turn by CosA and SinA, so
 * PlanAngle must already hold the matching angle when a horizontal pipe is drawn.
 */
#include "sheets/PipeSymbol.h"

#include "platform/gdi/DeviceContext.h"
#include "sheets/EXTDRAW.h"
#include "sheets/SheetPrimitives.h"

#include <cmath>
#include <numbers>

namespace zapra::sheets {

namespace {

// At 90 degrees on a panel with y upwards (CosA 0, SinA -1), the local point (0, 50) about X 920,
// Y 280 lands at (920, 330), so the positive end of the pipe points up.
double MappedX(double CentreX, double CosA, double SinA, double U, double V) { return CentreX + V * CosA - U * SinA; }
double MappedY(double CentreY, double CosA, double SinA, double U, double V) { return CentreY - U * CosA - V * SinA; }

// Scaling by 10000 keeps about four digits of the direction after truncation: 165 degrees gives
// -9659 and 2588.
std::int32_t RadialCoordinate(double value) { return TruncToInt32(10000.0 * value); }

/// Line work of both symbols: pairs of (u, v) from and to.
struct TStroke
{
    double u1, v1, u2, v2;
};

// Two walls at u = 5 and -5, and a centre line that runs 5 units past them at both ends.
constexpr TStroke HorizontalPipe[] = {{5, -50, 5, 50}, {-5, -50, -5, 50}, {0, -55, 0, 55}};
// A small cross centred on v = -40, the line to v = 40, and a second cross there.
constexpr TStroke VerticalPipeStrokes[] = {
    {-5, -45, 5, -35}, {-5, -35, 5, -45}, {0, -40, 0, 40}, {-5, 45, 5, 35}, {-5, 35, 5, 45}};

struct TBreakArc
{
    double u, v, a1, a2;
};
// The arcs meet the pipe ends at v = -50 and 50: the first reaches -26 - 25 = -51 and the second
// -74 + 25 = -49, together an S-shaped break. The centres therefore depend on BreakArcRadius and
// must change with it.
constexpr TBreakArc BreakArcs[] = {{6, -26, 165, 195}, {-6, -74, -15, 15}, {6, 26, -15, 15}, {-6, 74, 165, 195}};
constexpr std::int32_t BreakArcRadius = 25;
constexpr std::int32_t VerticalPipeCircle = 3;

} // namespace

void RotatedMoveTo(gdi::DeviceContext &Canvas, double CentreY, double CentreX, double CosA, double SinA, double U,
                   double V)
{
    Canvas.moveTo(RoundHalfEven(MappedX(CentreX, CosA, SinA, U, V)), RoundHalfEven(MappedY(CentreY, CosA, SinA, U, V)));
}

void RotatedLineTo(gdi::DeviceContext &Canvas, double CentreY, double CentreX, double CosA, double SinA, double U,
                   double V)
{
    Canvas.lineTo(RoundHalfEven(MappedX(CentreX, CosA, SinA, U, V)), RoundHalfEven(MappedY(CentreY, CosA, SinA, U, V)));
}

void SymbolCircle(gdi::DeviceContext &Canvas, double CentreY, double CentreX, std::int32_t Radius)
{
    // Rounding the centre before applying the radius keeps the box exactly 2 * Radius wide and
    // high for a fractional centre.
    const std::int32_t x = RoundHalfEven(CentreX);
    const std::int32_t y = RoundHalfEven(CentreY);
    Canvas.ellipse(x - Radius, y - Radius, x + Radius, y + Radius);
}

void ArcAt(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, std::int32_t R, double A, double B)
{
    const double a = A * std::numbers::pi / 180.0;
    const double b = B * std::numbers::pi / 180.0;
    Canvas.arc(X - R, Y - R, X + R, Y + R, RadialCoordinate(std::cos(a)), RadialCoordinate(std::sin(a)),
               RadialCoordinate(std::cos(b)), RadialCoordinate(std::sin(b)));
}

void RotatedArc(gdi::DeviceContext &Canvas, double CentreY, double CentreX, double CosA, double SinA, double U,
                double V, std::int32_t R, double A1, double A2, TArcCanvas Kind)
{
    const std::int32_t x = TruncToInt32(MappedX(CentreX, CosA, SinA, U, V));
    const std::int32_t y = TruncToInt32(MappedY(CentreY, CosA, SinA, U, V));
    // The arc angles turn by whole degrees only, taken from the shared PlanAngle and not from CosA
    // and SinA.
    const double turn = RoundHalfEven(PlanAngle);
    if (Kind == TArcCanvas::PlanDialog) {
        // With y downwards the turn is subtracted and the ends swap: at PlanAngle 30 the arc 165
        // to 195 runs from 165 to 135. The direction is not set here, so the canvas must be at
        // counterclockwise, the GDI default.
        ArcAt(Canvas, x, y, R, A2 - turn, A1 - turn);
        return;
    }
    // The panel's y grows upwards, so its counterclockwise is clockwise on
    // the device: drawn counterclockwise on the device the 30-degree break
    // arc would go the long way round and close to a circle.
    const gdi::ArcDirection previous = Canvas.setArcDirection(gdi::ArcDirection::Clockwise);
    ArcAt(Canvas, x, y, R, A1 + turn, A2 + turn);
    // The direction is canvas state and would otherwise carry over to later arcs.
    Canvas.setArcDirection(previous);
}

void DrawPipeSymbol(gdi::DeviceContext &Canvas, bool VerticalPipe, double CentreY, double CentreX, double CosA,
                    double SinA, TArcCanvas Kind)
{
    if (VerticalPipe) {
        for (const TStroke &s : VerticalPipeStrokes) {
            RotatedMoveTo(Canvas, CentreY, CentreX, CosA, SinA, s.u1, s.v1);
            RotatedLineTo(Canvas, CentreY, CentreX, CosA, SinA, s.u2, s.v2);
        }
        // The vertical symbol has no break arcs, so Kind has no effect on it.
        SymbolCircle(Canvas, CentreY, CentreX, VerticalPipeCircle);
        return;
    }
    for (const TStroke &s : HorizontalPipe) {
        RotatedMoveTo(Canvas, CentreY, CentreX, CosA, SinA, s.u1, s.v1);
        RotatedLineTo(Canvas, CentreY, CentreX, CosA, SinA, s.u2, s.v2);
    }
    for (const TBreakArc &a : BreakArcs)
        RotatedArc(Canvas, CentreY, CentreX, CosA, SinA, a.u, a.v, BreakArcRadius, a.a1, a.a2, Kind);
}

void DxfRotatedMoveTo(double CentreY, double CentreX, double CosA, double SinA, double U, double V)
{
    SheetMoveTo(nullptr, RoundHalfEven(MappedX(CentreX, CosA, SinA, U, V)),
                RoundHalfEven(MappedY(CentreY, CosA, SinA, U, V)));
}

void DxfRotatedLineTo(double CentreY, double CentreX, double CosA, double SinA, double U, double V)
{
    SheetLineTo(nullptr, RoundHalfEven(MappedX(CentreX, CosA, SinA, U, V)),
                RoundHalfEven(MappedY(CentreY, CosA, SinA, U, V)));
}

void DxfPipeSymbol(bool VerticalPipe, double CentreY, double CentreX, double CosA, double SinA)
{
    // Generic because the two tables are arrays of different lengths, three and five strokes.
    const auto strokes = [&](const auto &list) {
        for (const TStroke &s : list) {
            DxfRotatedMoveTo(CentreY, CentreX, CosA, SinA, s.u1, s.v1);
            DxfRotatedLineTo(CentreY, CentreX, CosA, SinA, s.u2, s.v2);
        }
    };
    if (VerticalPipe) {
        strokes(VerticalPipeStrokes);
        const std::int32_t x = RoundHalfEven(CentreX);
        const std::int32_t y = RoundHalfEven(CentreY);
        SheetEllipse(nullptr, x - VerticalPipeCircle, y - VerticalPipeCircle, x + VerticalPipeCircle,
                     y + VerticalPipeCircle);
        return;
    }
    strokes(HorizontalPipe);
}

} // namespace zapra::sheets
