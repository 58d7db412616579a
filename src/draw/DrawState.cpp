/*
 * Defines the one shared copy of the state behind a drawing pass, with the helpers kept out of
 * line. The primitives read these globals directly; the cached turn is refreshed only when its
 * angle no longer equals the drawing angle.
 */
#include "draw/DrawState.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace zapra::draw {

double drawScale = 0.0;
double drawOriginX = 0.0;
double drawOriginY = 0.0;
Extents_t runningExtents;
double penWidth = 1.0;
double penWidthOther = 1.0;
std::int32_t currentBackgroundColor = -1;
std::int32_t drawAngle = 0;
gdi::DeviceContext *drawCanvas = nullptr;
bool extentsOnly = false;
gdi::Font mainFont;
gdi::Font verticalFont;
gdi::Font verticalUnderlinedFont;

// Starts as the turn for angle 0, which matches the initial drawAngle, so an unrotated drawing
// never calls the library functions.
AngleTurn drawTurn;

void turnToDrawAngle()
{
    const double a = drawAngle * std::numbers::pi / 180.0;
    drawTurn = {drawAngle, std::cos(a), std::sin(a)};
}

std::int32_t textFlipCorrection(std::int32_t angle)
{
    // The limits themselves are left alone: 90 gives 0, while 91 gives -180 and so ends up at -89.
    if (angle > 90)
        return -180;
    if (angle < -90)
        return 180;
    return 0;
}

gdi::Color lineKindColor(std::int32_t colourClass)
{
    switch (colourClass) {
    case 0:
        return currentBackgroundColor == -1 ? gdi::clWhite : currentBackgroundColor;
    case 1:
        return 0xC0C0C0;
    case 7:
        return 0x808080;
    case 15:
        return gdi::clBlack;
    case 255:
        return gdi::clRed;
    default:
        return colourClass;
    }
}

gdi::DeviceContext &canvas()
{
    if (!drawCanvas)
        throw std::logic_error("drawing without a canvas");
    return *drawCanvas;
}

void coordinateNotANumber() { throw std::domain_error("drawing coordinate is not a number"); }

} // namespace zapra::draw
