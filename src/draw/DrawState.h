#pragma once

// The drawing state one call of the library works on: scale, origin of the
// current graphic, running extents, pens, fonts and the canvas. The entry
// sets it up before a pass; the primitives read it and widen the extents.
// Global and not locked: the library draws on its caller's thread, one call
// at a time.

#include "platform/gdi/DeviceContext.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zapra::draw {

/// Bounds of what was drawn, in world millimetres of the whole drawing
/// before rotation.
struct Extents_t
{
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

/// Device units per world millimetre.
extern double drawScale;
/// Device position (before rotation) of the current graphic's insertion
/// point.
extern double drawOriginX;
extern double drawOriginY;
/// Widened by every primitive; the entry resets it before a pass.
extern Extents_t runningExtents;
/// Pen widths for colour classes −1, 0 and 15, and for every other class.
extern double penWidth;
extern double penWidthOther;
/// Colour of colour class 0 for the current call; −1 stands for white.
extern std::int32_t currentBackgroundColor;
/// Drawing angle of the current call in degrees (the view record's angle,
/// which the entry copies here).
extern std::int32_t drawAngle;
/// The canvas on the caller's device context; null between calls.
extern gdi::DeviceContext *drawCanvas;
/// Texts along the drawing angle, and turned by a further 90 degrees.
extern gdi::Font mainFont;
extern gdi::Font verticalFont;
extern gdi::Font verticalUnderlinedFont;

/// Cosine and sine of the drawing angle, worked out once per angle: every
/// point drawn is turned by them (two library calls per point were a sixth
/// of a drawing's time, and the turn is kept inline for the same reason).
struct AngleTurn
{
    std::int32_t angle = 0;
    double cosine = 1.0;
    double sine = 0.0;
};
/// The turn of `drawAngle` as last worked out.
extern AngleTurn drawTurn;
/// Works `drawTurn` out for the current `drawAngle`.
void turnToDrawAngle();

inline const AngleTurn &turnOfDrawAngle()
{
    if (drawTurn.angle != drawAngle)
        turnToDrawAngle();
    return drawTurn;
}

/// cos(a)·u + sin(a)·v with a the drawing angle.
inline double rotatedX(double u, double v)
{
    const AngleTurn &t = turnOfDrawAngle();
    return t.cosine * u + t.sine * v;
}
/// −sin(a)·u + cos(a)·v with a the drawing angle.
inline double rotatedY(double u, double v)
{
    const AngleTurn &t = turnOfDrawAngle();
    return -t.sine * u + t.cosine * v;
}
inline double minDouble(double a, double b) { return a < b ? a : b; }
inline double maxDouble(double a, double b) { return a < b ? b : a; }
/// −180 for angles above 90, +180 below −90, else 0: the turn that keeps a
/// text at that angle from standing upside down.
std::int32_t textFlipCorrection(std::int32_t angle);
/// Colour of a colour class: 0 the background colour (white for −1), 1 light
/// grey, 7 grey, 15 black, 255 red, any other value itself.
gdi::Color lineKindColor(std::int32_t colourClass);

/// The canvas; throws std::logic_error when there is none (a primitive
/// called outside a drawing pass).
gdi::DeviceContext &canvas();

/// Throws the std::domain_error of a coordinate that is not a number.
[[noreturn]] void coordinateNotANumber();

/// A device coordinate from a position in device units: truncated toward
/// zero and held to the int32 range; throws std::domain_error for NaN.
/// (Every point drawn goes through it: kept inline.)
inline std::int32_t truncToDevice(double value)
{
    // Converting a NaN or an out-of-range double to an integer is undefined;
    // a NaN is a fault of the caller's geometry, a huge value only lies far
    // off the device.
    if (std::isnan(value))
        coordinateNotANumber();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    // The conversion truncates toward zero.
    return static_cast<std::int32_t>(value);
}

/// True during a pass that only measures (the passes of the scale fit, on a
/// memory context nobody sees): the primitives widen the extents and measure
/// their texts as in a drawing pass, and fail where it fails, but select no
/// pens and hand the device nothing.
extern bool extentsOnly;

/// Makes the passes inside a scope measuring passes.
class ExtentsOnlyPass
{
public:
    ExtentsOnlyPass() : m_previous(extentsOnly) { extentsOnly = true; }
    ~ExtentsOnlyPass() { extentsOnly = m_previous; }
    ExtentsOnlyPass(const ExtentsOnlyPass &) = delete;
    ExtentsOnlyPass &operator=(const ExtentsOnlyPass &) = delete;

private:
    bool m_previous;
};

} // namespace zapra::draw
