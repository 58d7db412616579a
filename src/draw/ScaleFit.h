#pragma once

// From the laid-out support (world millimetres) to the caller's window: the
// drawing is measured once per layout, a scale is fitted so that it fills
// the window with its dimensions and balloons, centred, turned by the
// drawing angle about the window's centre, panned and zoomed. Also the pens,
// fonts and canvas settings of one call.

#include "draw/DrawState.h"
#include "draw/LayoutState.h"
#include "platform/gdi/DeviceContext.h"

#include <cstdint>

namespace zapra::draw {

/// A rectangle of device units.
struct ViewRect
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

// The results of the measuring pass (`listExtents`, `dimensionExtents`,
// `balloonExtents`, `reportedExtents`, `extentsMeasured`) belong to the
// layout they measured: members of the layout state.

/// An angle in degrees reduced to (−180, 180]: the same turn, for the blend
/// of the fit and the turn that keeps texts upright.
std::int32_t normalisedAngle(std::int32_t angle);

/// The largest rectangle, between the window and its quarter turn, whose
/// corners turned by `angle` stay inside the window.
ViewRect fitRotatedWindow(const ViewRect &window, std::int32_t angle);

/// Measures the drawing when `measure` is set (on a memory context of its
/// own; the canvas in force is restored), fits the scale into `window` and
/// leaves it in `scale`; `origin` receives the device point of world (0, 0).
/// The room of the dimensions and balloons is measured again at the scale
/// found and the scale fitted anew until it stays; the fit is kept in the
/// layout for the window's size, angle, zoom, given scale and split.
/// A scale given in `scale` on entry replaces the fitted one. `stacked`: the
/// main and side views stand one above the other and share their axis.
/// `drawn`, when given, receives the device box the drawing with its
/// dimensions and balloons takes. Throws std::runtime_error "drawing region
/// too small" when no room is left.
void measureAndFit(const ViewRect &window, bool measure, gdi::PointF &origin, double &scale, bool stacked,
                   ViewRect *drawn = nullptr);

/// Clear brush, main font, left-aligned texts, window and viewport extents
/// of 1800 (one unit per device unit where a sheet maps them).
void setupCanvas(gdi::DeviceContext &canvas);
/// 1.0 both; the view record's print pen widths when printing.
void setPenWidths();
/// The three fonts of the call at the drawing angle.
void createFonts();
void deleteFonts();

} // namespace zapra::draw
