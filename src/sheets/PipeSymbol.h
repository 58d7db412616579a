#pragma once

// The pipe symbol of the location plan: a horizontal pipe (three lines with
// four break arcs) or a vertical one (a cross of short strokes with a small
// circle), turned by the pipe's angle. The sheet's plan panel and the
// location plan dialog draw it; the DXF twin writes its lines (no arcs)
// through the sheet primitives' DXF mode.
//
// A local point (u, v), v along the pipe, lies at
//   X = CentreX + v·CosA − u·SinA,  Y = CentreY − u·CosA − v·SinA,
// rounded half to even. With CosA, SinA of −angle on a panel whose y grows
// upwards and of +angle on a canvas whose y grows downwards the pipe turns
// counterclockwise by the angle on both.

#include <cstdint>

namespace zapra::gdi {
class DeviceContext;
}

namespace zapra::sheets {

/// Which canvas the break arcs go on: the location plan dialog's own
/// picture (y downwards) turns them the other way round.
enum class TArcCanvas
{
    Sheet,
    PlanDialog,
};

void RotatedMoveTo(gdi::DeviceContext &Canvas, double CentreY, double CentreX, double CosA, double SinA, double U,
                   double V);
void RotatedLineTo(gdi::DeviceContext &Canvas, double CentreY, double CentreX, double CosA, double SinA, double U,
                   double V);
/// The circle of `Radius` about the centre (its bounding box).
void SymbolCircle(gdi::DeviceContext &Canvas, double CentreY, double CentreX, std::int32_t Radius);
/// The canvas arc of the box (X − r, Y − r, X + r, Y + r) from the ray at A
/// to the ray at B (degrees), its radial points trunc(10000 cos), trunc(10000
/// sin) taken as absolute logical coordinates, in the canvas's arc
/// direction.
void ArcAt(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, std::int32_t R, double A, double B);
/// A break arc about the local centre (U, V) (truncated, not rounded) from
/// A1 to A2 degrees, turned by round(PlanAngle).
void RotatedArc(gdi::DeviceContext &Canvas, double CentreY, double CentreX, double CosA, double SinA, double U,
                double V, std::int32_t R, double A1, double A2, TArcCanvas Kind);

void DrawPipeSymbol(gdi::DeviceContext &Canvas, bool VerticalPipe, double CentreY, double CentreX, double CosA,
                    double SinA, TArcCanvas Kind = TArcCanvas::Sheet);

/// The same line work through SheetMoveTo/SheetLineTo/SheetEllipse in DXF
/// mode: no break arcs.
void DxfRotatedMoveTo(double CentreY, double CentreX, double CosA, double SinA, double U, double V);
void DxfRotatedLineTo(double CentreY, double CentreX, double CosA, double SinA, double U, double V);
void DxfPipeSymbol(bool VerticalPipe, double CentreY, double CentreX, double CosA, double SinA);

} // namespace zapra::sheets
