#include "draw/ScaleFit.h"

#include "draw/Annotations.h"
#include "draw/FigureTypes.h"
#include "draw/FilledFigures.h"
#include "draw/ScreenMetricsContext.h"
#include "draw/PseudoSymbols.h"
#include "draw/TextPrimitives.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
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
    ExtentsOnlyPass measuring;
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

/// An extents record that any point widens: for measuring one kind of
/// annotation alone.
constexpr Extents_t emptyExtents{std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest(),
                                 std::numeric_limits<double>::max(), std::numeric_limits<double>::lowest()};

bool isEmpty(const Extents_t &e) { return e.minX > e.maxX || e.minY > e.maxY; }

/// The room the annotations take beyond the draw list `list` (world at
/// `scale`): `dimensions` in world millimetres at that scale, `balloons` in
/// device units (the balloons are drawn at one device unit each). With
/// `stacked` both sides take the wider room, so that the axis stays in the
/// middle.
FitRoom roomOf(const Extents_t &list, const Extents_t &dimensions, const Extents_t &balloons, double scale,
               bool stacked)
{
    FitRoom room;
    room.list = list;
    room.left = maxDouble(0.0, (list.minX - dimensions.minX) * scale);
    room.right = maxDouble(0.0, (dimensions.maxX - list.maxX) * scale);
    room.top = maxDouble(0.0, (list.minY - dimensions.minY) * scale);
    room.bottom = maxDouble(0.0, (dimensions.maxY - list.maxY) * scale);
    if (!isEmpty(balloons)) {
        room.left = maxDouble(room.left, list.minX * scale - balloons.minX);
        room.right = maxDouble(room.right, balloons.maxX - list.maxX * scale);
        room.top = maxDouble(room.top, list.minY * scale - balloons.minY);
        room.bottom = maxDouble(room.bottom, balloons.maxY - list.maxY * scale);
    }
    if (stacked) {
        room.list.maxX = maxDouble(-room.list.minX, room.list.maxX);
        room.list.minX = -room.list.maxX;
        const double side = maxDouble(room.left - (list.minX - room.list.minX) * scale,
                                      room.right - (room.list.maxX - list.maxX) * scale);
        room.left = maxDouble(0.0, side);
        room.right = room.left;
    }
    return room;
}

/// The room measured at one device unit per millimetre, from the extents of
/// the layout's measuring pass (device and world units are then the same).
FitRoom roomOfMeasuringPass(bool stacked)
{
    return roomOf(listExtents, dimensionExtents, balloonExtents, 1.0, stacked);
}

/// Draws the draw list and its annotations at `scale` on a memory context
/// and answers the room they take there. The texts keep their device size
/// whatever the scale, so what they need beyond the drawing is known only at
/// the scale it is drawn at.
FitRoom roomAtScale(double scale, bool stacked)
{
    ScreenMetricsContext memory;
    CanvasScope scope(memory);
    setupCanvas(memory);
    WholeTextBoxes boxes;
    ExtentsOnlyPass measuring;
    const double kept = drawScale;
    const Extents_t keptExtents = runningExtents;
    drawScale = scale;
    runningExtents = Extents_t{};
    drawDrawList();
    const Extents_t list = runningExtents;
    if (workingView.ShowDimensions != 0)
        drawDimensions();
    const Extents_t dimensions = runningExtents;
    Extents_t balloons = emptyExtents;
    if (workingView.ShowPositions != 0) {
        runningExtents = emptyExtents;
        drawPositionBalloonsRightOf(list.maxX);
        balloons = runningExtents;
    }
    drawScale = kept;
    runningExtents = keptExtents;
    return roomOf(list, dimensions, balloons, scale, stacked);
}

/// The inner rectangle less the room of the annotations.
struct Placement
{
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

Placement placementIn(const ViewRect &inner, const FitRoom &room)
{
    return {inner.left + room.left, inner.right - room.right, inner.top + room.top, inner.bottom - room.bottom};
}

/// The scale of a room: fitted, zoomed, or the caller's.
double scaleOf(const ViewRect &inner, const FitRoom &room, double givenScale)
{
    const Placement place = placementIn(inner, room);
    const double W = room.list.maxX - room.list.minX;
    const double H = room.list.maxY - room.list.minY;
    double s = fittedScale(place.right - place.left, place.bottom - place.top, W, H);
    s = workingView.Zoom * s;
    if (givenScale != 0.0)
        s = givenScale;
    if (!std::isfinite(s) || s == 0.0)
        regionTooSmall();
    return s;
}

bool sameScale(double a, double b) { return std::fabs(a - b) <= 1e-9 * maxDouble(std::fabs(a), std::fabs(b)); }

/// The fit of the layout for a window: the room is first taken from the
/// measuring pass (one device unit per millimetre), then measured again at
/// the scale that room gives and the scale fitted anew, until the scale
/// stays (at most four times). Kept per layout for the window's size, the
/// angle, the zoom, a given scale and the split, so that a window painted
/// again measures nothing.
const FitMemo &fitFor(const ViewRect &inner, const ViewRect &window, double givenScale, bool stacked)
{
    const double width = window.right - window.left;
    const double height = window.bottom - window.top;
    const double zoom = workingView.Zoom;
    static FitMemo unmeasured;
    if (!extentsMeasured) {
        // Extents given without a measuring pass have no drawing to measure
        // again: the room as they tell it.
        unmeasured.room = roomOfMeasuringPass(stacked);
        unmeasured.scale = scaleOf(inner, unmeasured.room, givenScale);
        return unmeasured;
    }
    for (std::int32_t i = 0; i < fitMemoCount; ++i) {
        const FitMemo &memo = fitMemos[static_cast<std::size_t>(i)];
        if (memo.width == width && memo.height == height && memo.angle == drawAngle && memo.zoom == zoom &&
            memo.givenScale == givenScale && memo.stacked == stacked)
            return memo;
    }

    FitRoom room = roomOfMeasuringPass(stacked);
    double s = scaleOf(inner, room, givenScale);
    constexpr int passes = 4;
    for (int pass = 0; pass < passes; ++pass) {
        const FitRoom measured = roomAtScale(s, stacked);
        double next = 0.0;
        try {
            next = scaleOf(inner, measured, givenScale);
        } catch (const std::runtime_error &) {
            // Texts so large at this scale that nothing is left for the
            // drawing: the fit found before stands.
            break;
        }
        room = measured;
        if (sameScale(next, s))
            break;
        // Not settled after the last pass: the smaller scale, whose texts
        // take the room measured.
        s = pass + 1 < passes ? next : minDouble(s, next);
    }

    FitMemo &memo = fitMemos[static_cast<std::size_t>(nextFitMemo)];
    memo = FitMemo{width, height, drawAngle, zoom, givenScale, stacked, s, room};
    nextFitMemo = (nextFitMemo + 1) % fitMemoCapacity;
    fitMemoCount = std::min(fitMemoCount + 1, fitMemoCapacity);
    return memo;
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

void measureAndFit(const ViewRect &window, bool measure, gdi::PointF &origin, double &scale, bool stacked,
                   ViewRect *drawn)
{
    const double givenScale = scale;
    const double cx = window.left + (window.right - window.left) * 0.5;
    const double cy = window.top + (window.bottom - window.top) * 0.5;

    if (measure) {
        ScreenMetricsContext memory;
        CanvasScope scope(memory);
        setupCanvas(memory);
        measureDrawing();
        fitMemoCount = 0;
        nextFitMemo = 0;
    }
    if (stacked) {
        // Both views one above the other share their vertical axis.
        listExtents.maxX = maxDouble(-listExtents.minX, listExtents.maxX);
        listExtents.minX = -listExtents.maxX;
    }

    const ViewRect inner = fitRotatedWindow(window, drawAngle);
    const FitMemo &fit = fitFor(inner, window, givenScale, stacked);
    const Placement place = placementIn(inner, fit.room);
    const double s = fit.scale;
    const Extents_t &list = fit.room.list;
    const double W = list.maxX - list.minX;
    const double H = list.maxY - list.minY;

    // Centred in the inner rectangle, then turned about the window centre
    // and panned.
    const double ox = ((place.right - place.left) - W * s) * 0.5 + (place.left - list.minX * s);
    const double oy = ((place.bottom - place.top) - H * s) * 0.5 + (place.top - list.minY * s);
    origin.x = cx + rotatedX(ox - cx, oy - cy);
    origin.y = cy + rotatedY(ox - cx, oy - cy);
    const double panX = (window.right - window.left) * 0.001 * workingView.PanX;
    const double panY = (window.bottom - window.top) * 0.001 * workingView.PanY;
    origin.x -= panX;
    origin.y -= panY;
    scale = s;

    if (drawn) {
        const double left = ox + list.minX * s - fit.room.left;
        const double right = ox + list.maxX * s + fit.room.right;
        const double top = oy + list.minY * s - fit.room.top;
        const double bottom = oy + list.maxY * s + fit.room.bottom;
        drawn->left = drawn->top = std::numeric_limits<double>::max();
        drawn->right = drawn->bottom = std::numeric_limits<double>::lowest();
        for (const double x : {left, right})
            for (const double y : {top, bottom}) {
                const double dx = cx + rotatedX(x - cx, y - cy) - panX;
                const double dy = cy + rotatedY(x - cx, y - cy) - panY;
                drawn->left = minDouble(drawn->left, dx);
                drawn->right = maxDouble(drawn->right, dx);
                drawn->top = minDouble(drawn->top, dy);
                drawn->bottom = maxDouble(drawn->bottom, dy);
            }
    }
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
