#include "draw/ScaleFit.h"

#include "draw/Annotations.h"
#include "draw/FigureTypes.h"
#include "draw/FilledFigures.h"
#include "draw/ScreenMetricsContext.h"
#include "draw/PseudoSymbols.h"
#include "draw/WorkingRecords.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>

namespace zapra::draw {


namespace {

/// Makes a canvas current for a scope and puts the previous one back, also
/// when the scope is left by an exception; figures left open by a pass are
/// closed on the canvas they were drawn on.
class CanvasScope
{
public:
    explicit CanvasScope(gdi::DeviceContext &canvas) : m_previous(drawCanvas), m_depth(regionStack.size())
    {
        drawCanvas = &canvas;
    }
    ~CanvasScope()
    {
        closeFiguresAbove(m_depth);
        drawCanvas = m_previous;
    }
    CanvasScope(const CanvasScope &) = delete;
    CanvasScope &operator=(const CanvasScope &) = delete;

private:
    gdi::DeviceContext *m_previous;
    std::size_t m_depth;
};

void measureDrawing()
{
    runningExtents = Extents_t{};
    drawScale = 1.0;
    drawDrawList();
    listExtents = runningExtents;
    reportedExtents = runningExtents;
    if (workingView.ShowDimensions != 0)
        drawDimensions();
    dimensionExtents = runningExtents;
    runningExtents = listExtents;
    if (workingView.ShowPositions != 0)
        drawPositionBalloons();
    balloonExtents = runningExtents;
    extentsMeasured = true;
}

[[noreturn]] void regionTooSmall() { throw std::runtime_error("drawing region too small"); }

/// Device units per millimetre that fit a drawing of width w and height h
/// into the room iw × ih. An axis along which the drawing has no extent
/// sets no limit; a drawing without any extent keeps scale 1.
double fittedScale(double iw, double ih, double w, double h)
{
    if (w <= 0.0 && h <= 0.0)
        return 1.0;
    if (iw >= 0.0 && ih >= 0.0) {
        if (w <= 0.0)
            return ih / h;
        if (h <= 0.0)
            return iw / w;
        return minDouble(iw / w, ih / h);
    }
    if (iw > 0.0) {
        if (w <= 0.0)
            regionTooSmall();
        return iw / w;
    }
    if (ih > 0.0) {
        if (h <= 0.0)
            regionTooSmall();
        return ih / h;
    }
    regionTooSmall();
}

} // namespace

std::int32_t normalisedAngle(std::int32_t angle)
{
    std::int32_t a = angle % 360;
    if (a > 180)
        a -= 360;
    else if (a <= -180)
        a += 360;
    return a;
}

ViewRect fitRotatedWindow(const ViewRect &window, std::int32_t angle)
{
    const double cx = window.left + (window.right - window.left) * 0.5;
    const double cy = window.top + (window.bottom - window.top) * 0.5;
    const double w = window.right - cx;
    const double h = window.bottom - cy;

    const double t = std::abs(90 - std::abs(angle)) / 90.0;
    const double u = 1.0 - t;
    const double hw = w * t + h * u;
    const double hh = h * t + w * u;

    const auto factor = [&](double x, double y) {
        if (-h > y)
            return -h / y;
        if (-w > x)
            return -w / x;
        if (x > w)
            return w / x;
        if (y > h)
            return h / y;
        return 1.0;
    };
    const double k1 = factor(rotatedX(-hw, -hh), rotatedY(-hw, -hh));
    const double k2 = factor(rotatedX(hw, -hh), rotatedY(hw, -hh));
    const double k = minDouble(k1, k2);
    return {cx - k * hw, cx + k * hw, cy - k * hh, cy + k * hh};
}

void measureAndFit(const ViewRect &window, bool measure, gdi::PointF &origin, double &scale, bool stacked)
{
    const double givenScale = scale;
    const double cx = window.left + (window.right - window.left) * 0.5;
    const double cy = window.top + (window.bottom - window.top) * 0.5;

    if (measure) {
        ScreenMetricsContext memory;
        CanvasScope scope(memory);
        setupCanvas(memory);
        measureDrawing();
    }

    const ViewRect inner = fitRotatedWindow(window, drawAngle);
    double l = inner.left;
    double r = inner.right;
    double t = inner.top;
    double b = inner.bottom;

    // Room for the dimensions and balloons beside and below the draw list.
    if (!stacked) {
        l -= dimensionExtents.minX - listExtents.minX;
        r -= maxDouble(balloonExtents.maxX, dimensionExtents.maxX) - listExtents.maxX;
    } else {
        // Both views one above the other share their vertical axis.
        listExtents.maxX = maxDouble(-listExtents.minX, listExtents.maxX);
        listExtents.minX = -listExtents.maxX;
        const double m =
            maxDouble(maxDouble(balloonExtents.maxX, dimensionExtents.maxX), -dimensionExtents.minX);
        l -= -m - listExtents.minX;
        r -= m - listExtents.maxX;
    }
    t -= dimensionExtents.minY - listExtents.minY;
    b -= dimensionExtents.maxY - listExtents.maxY;

    const double W = listExtents.maxX - listExtents.minX;
    const double H = listExtents.maxY - listExtents.minY;
    double s = fittedScale(r - l, b - t, W, H);
    s = workingView.Zoom * s;
    if (givenScale != 0.0)
        s = givenScale;
    if (!std::isfinite(s) || s == 0.0)
        regionTooSmall();

    // Centred in the inner rectangle, then turned about the window centre
    // and panned.
    const double ox = ((r - l) - W * s) * 0.5 + (l - listExtents.minX * s);
    const double oy = ((b - t) - H * s) * 0.5 + (t - listExtents.minY * s);
    origin.x = cx + rotatedX(ox - cx, oy - cy);
    origin.y = cy + rotatedY(ox - cx, oy - cy);
    origin.x -= (window.right - window.left) * 0.001 * workingView.PanX;
    origin.y -= (window.bottom - window.top) * 0.001 * workingView.PanY;
    scale = s;
}

void setupCanvas(gdi::DeviceContext &canvas)
{
    canvas.setBrush({gdi::BrushStyle::bsClear, gdi::clWhite});
    canvas.selectFont(mainFont);
    canvas.setTextAlign(gdi::TA_LEFT);
    canvas.setWindowExt(1800, 1800);
    canvas.setViewportExt(1800, 1800);
}

void setPenWidths()
{
    penWidth = 1.0;
    penWidthOther = 1.0;
    if (workingView.Printing != 0) {
        penWidth = workingView.PrintPenWidth;
        penWidthOther = workingView.PrintPenWidthOther;
    }
}

void createFonts()
{
    gdi::Font font;
    font.face = "Courier New";
    font.weight = 400;
    font.height = workingView.Printing != 0 && workingView.Preview == 0 ? -50 : -10;
    const std::int32_t a = drawAngle;
    font.escapement = (a + textFlipCorrection(a)) * 10;
    mainFont = font;
    font.escapement = (a + 90 + textFlipCorrection(a + 90)) * 10;
    verticalFont = font;
    font.underline = true;
    verticalUnderlinedFont = font;
}

void deleteFonts()
{
    mainFont = gdi::Font{};
    verticalFont = gdi::Font{};
    verticalUnderlinedFont = gdi::Font{};
}

} // namespace zapra::draw
