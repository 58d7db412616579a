/*
 * Turns the draw list into drawing calls, entry by entry in list order. The number at the start of
 * an entry's name goes to a switch that builds the matching symbol from lines, arcs, circles and
 * text; when the switch reports no match, the entry is drawn as a picture instead. Many symbols
 * first move the shared drawing origin to the entry and then use local coordinates, while others
 * move one axis or neither, so the order of entries matters. Sizes come from the entry and from
 * shared state such as `graphicsRecordFields`, `holeOffset` and `pieceStyle`, which must be set
 * before drawing starts.
 */
#include "draw/PseudoSymbols.h"

#include "draw/DrawState.h"
#include "draw/GraphicElementStream.h"
#include "draw/TextPrimitives.h"
#include "draw/WorldPrimitives.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <numbers>

namespace zapra::draw {

namespace {

// Outlines of parts take the main pen (class 15); centre lines, pipes and
// marks the second one (class 7).
constexpr std::int32_t outlineClass = 15;
constexpr std::int32_t thinClass = 7;
constexpr std::int32_t solid = 0;
constexpr std::int32_t dashDotDot = 1;
constexpr std::int32_t dashDot = 2;
constexpr std::int32_t mirrored = 1;

void line(double x1, double y1, double x2, double y2, std::int32_t colourClass = thinClass,
          std::int32_t lineStyle = solid, std::int32_t mode = 0)
{
    drawLine(x1, y1, x2, y2, colourClass, lineStyle, mode);
}

/// The usual outline pair: a line at x and its mirror image.
void outlinePair(double x, double length) { line(x, 0, x, length, outlineClass, solid, mirrored); }

void centreLine(double length) { line(0, 0, 0, length, thinClass, dashDot, 0); }

void arc(double cx, double cy, double start, double end, double r, std::int32_t colourClass = thinClass,
         std::int32_t lineStyle = solid, std::int32_t mode = 0)
{
    drawCircularArc(cx, cy, start, end, r, colourClass, lineStyle, mode);
}

// The origin is stored already multiplied by `drawScale`: an x of 200 at scale 0.5 gives 100.
// Nothing here restores it afterwards, so it stays in force for later entries that do not set it
// themselves.
void placeAtEntry(const DrawListItem &item)
{
    drawOriginX = item.x * drawScale;
    drawOriginY = item.y * drawScale;
}

/// The small double circle of the hanger symbols around (0, y).
void doubleCircle(double y, double outer, double inner)
{
    drawCircle(0, y, outer, outlineClass, solid, 0);
    drawCircle(0, y, inner, outlineClass, solid, 0);
}

// `phi` is the angle from the vertical at which the circle is B/2 away from the axis. With A = 50
// and B = 50 the ratio is 0.5 and `phi` 30, so the arcs run 0 to 60 and 120 to 180 degrees and end
// at x = 25 and -25, which leaves the opening 50 wide.
void drawBentRod(double A, double B)
{
    // The opening of width B at the top of a half circle of radius A. When
    // B exceeds the diameter (or A is 0) there is no opening angle and the
    // arcs are left out.
    const double ratio = B / (2 * A);
    // The finite test is needed beside the range test: 0/0 yields NaN, which passes both
    // comparisons and would reach the arcs as an angle.
    if (!std::isfinite(ratio) || ratio < -1.0 || ratio > 1.0)
        return;
    const double phi = std::asin(ratio) * 180 / std::numbers::pi;
    arc(0, 0, 0, 90 - phi, A, outlineClass, solid, 0);
    arc(0, 0, 90 + phi, 180, A, outlineClass, solid, 0);
}

// The radius line runs at 60 degrees, 0.5 and 0.866 being its cosine and sine, so it ends on the
// circle of radius A. The two arrowhead strokes are 10 long and lie 15 degrees to either side of
// it; the text starts halfway along.
void drawRadiusMark(double Y, double A)
{
    arc(0, Y, 220, 320, A);
    line(-20, Y, 20, Y);
    line(0, Y - 20, 0, Y + 20);
    const double px = 0.5 * A;
    const double py = Y + 0.866 * A;
    line(0, Y, px, py);
    line(px, py, px - 7.07, py - 7.07);
    line(px, py, px - 2.59, py - 9.66);
    drawText(A * 0.5 * 0.5, A * 0.866 * 0.5 + Y, u"    R", 0);
}

void drawHanger555555(double A, double B)
{
    outlinePair(A, B);
    const double top = static_cast<double>(graphicsRecordFields.Blocking) - holeOffset;
    if (graphicsRecordFields.RotateHanger == 0) {
        doubleCircle(top, 10, 5);
        return;
    }
    // A style outside 0 to 5 adds nothing to the outline pair already drawn.
    switch (pieceStyle) {
    case 0: {
        const double W = hangerSymbolX;
        drawRectangle(W, top, W + 10, top + 20, outlineClass, solid, 1);
        drawRectangle(-W, top, -W - 10, top + 20, outlineClass, solid, 1);
        break;
    }
    case 1:
        outlinePair(A + 120, B);
        break;
    case 2:
        outlinePair(A + 130, B);
        break;
    case 3:
        outlinePair(A + 180, B);
        outlinePair(A + 300, B);
        break;
    case 4:
        outlinePair(A + 210, B);
        outlinePair(A + 330, B);
        break;
    case 5:
        outlinePair(A + 120, B);
        outlinePair(A + 300, B);
        outlinePair(A + 420, B);
        break;
    default:
        break;
    }
}

/// Two parallel dash-dot lines with five short hatching strokes each.
void drawHatchedLines777778(double Y, double A)
{
    const double t = Y + A;
    line(-210, t, 210, t, thinClass, dashDot, 0);
    line(-200, t, -150, t - 50);
    line(-170, t, -120, t - 50);
    line(-185, t, -210, t - 25);
    line(-155, t, -200, t - 45);
    line(-125, t, -170, t - 45);
    // This is the line at Y - A: for Y = 100 and A = 40 the two lines lie at 140 and 60. Its
    // strokes are the first five turned by half a circle about (0, Y), so both sets point inward;
    // change them together.
    const double b = t - 2 * A;
    line(-210, b, 210, b, thinClass, dashDot, 0);
    line(200, b, 150, b + 50);
    line(170, b, 120, b + 50);
    line(185, b, 210, b + 25);
    line(155, b, 200, b + 45);
    line(125, b, 170, b + 45);
}

// X serves as an extra length here, half of it added at each end: Y = 0, B = 100 and X = 20 give
// lines from -10 to 110. The left strokes are the right ones turned by half a circle about the
// middle.
void drawHatchedLines888888(double X, double Y, double A, double B)
{
    const double lo = Y - X / 2;
    const double hi = X / 2 + B;
    line(A, lo, A, hi, thinClass, dashDot, 0);
    line(A, lo + 10, A - 50, lo + 60);
    line(A, lo + 40, A - 50, lo + 90);
    line(A, lo + 25, A - 25, lo);
    line(A, lo + 55, A - 45, lo + 10);
    line(A, lo + 85, A - 45, lo + 40);
    line(-A, hi, -A, lo, thinClass, dashDot, 0);
    line(-A, hi - 10, -A + 50, hi - 60);
    line(-A, hi - 40, -A + 50, hi - 90);
    line(-A, hi - 25, -A + 25, hi);
    line(-A, hi - 55, -A + 45, hi - 10);
    line(-A, hi - 85, -A + 45, hi - 40);
}

void drawBrokenPipe800090(double A)
{
    const std::int32_t e = graphicsRecordFields.PipeDiameter / 2;
    const double f = 1.3 * A;
    const double o = 0.867 * e;
    const double h = 0.5 * e;
    line(-f, e, f, e, thinClass, dashDotDot, 0);
    line(-f, -e, f, -e, thinClass, dashDotDot, 0);
    line(-f, 0, f, 0, thinClass, dashDot, 0);
    // The offsets are about cos 30 and sin 30 times the radius, so each arc ends on the axis and
    // on a pipe edge. With e = 100 this one runs from (f, 0) to (f, 100), passing through 0
    // degrees.
    arc(f - o, h, 330, 30, e, thinClass, dashDotDot, 5);
    arc(f - o, -h, 330, 30, e, thinClass, dashDotDot, 5);
    arc(f + o, h, 150, 210, e, thinClass, dashDotDot, 0);
    arc(-(f + o), -h, 330, 30, e, thinClass, dashDotDot, 0);
}

} // namespace

// `drawDrawList` relies on the result of `drawSpecialSymbol` and not on this test, so a new number
// has to be added both to the array and to the switch.
bool isPseudoNumber(long key) { return std::find(pseudoNumbers.begin(), pseudoNumbers.end(), key) != pseudoNumbers.end(); }

long leadingNumber(const char *name, std::size_t size)
{
    std::size_t i = 0;
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; };
    while (i < size && isBlank(name[i]))
        ++i;
    bool negative = false;
    if (i < size && (name[i] == '+' || name[i] == '-')) {
        negative = name[i] == '-';
        ++i;
    }
    long value = 0;
    for (; i < size && name[i] >= '0' && name[i] <= '9'; ++i) {
        const int digit = name[i] - '0';
        if (negative) {
            // Negative values are built downwards, so LONG_MIN is reached without negating a value
            // that has no positive counterpart. The limit is tested before multiplying, as signed
            // overflow is undefined; once held at the limit, further digits leave it there.
            value = value < (LONG_MIN + digit) / 10 ? LONG_MIN : value * 10 - digit;
        } else {
            value = value > (LONG_MAX - digit) / 10 ? LONG_MAX : value * 10 + digit;
        }
    }
    return value;
}

// The entry's fields change meaning with the key: A is a half width for most outlines, a full
// width for 505052 and a radius for 777777. Check the case before changing what an entry carries.
bool drawSpecialSymbol(long key, const DrawListItem &item)
{
    const double X = item.x;
    const double Y = item.y;
    const double A = item.nextX;
    const double B = item.nextY;
    const double N = item.dataOffset;
    const std::int32_t Dp = graphicsRecordFields.PipeDiameter;
    const double T = graphicsRecordFields.Blocking;
    const double L = holeOffset;

    switch (key) {
    case 290000:
    case 505051:
        placeAtEntry(item);
        outlinePair(A, B);
        return true;
    case 300000:
        placeAtEntry(item);
        line(0, 0, 0, B, thinClass, dashDot, mirrored);
        outlinePair(A, B);
        return true;
    case 333333:
        placeAtEntry(item);
        // Marks a strip 10 high at each end: B = 100 gives lines at 0, 10, 100 and 90.
        for (double h : {0.0, 10.0, B, B - 10})
            line(X, h, A, h, outlineClass, solid, mirrored);
        outlinePair(A, B);
        return true;
    case 440000:
        placeAtEntry(item);
        drawBentRod(A, B);
        return true;
    case 444444:
        placeAtEntry(item);
        outlinePair(A, B);
        outlinePair(N, B);
        if (graphicsRecordFields.RotateHanger == 0)
            doubleCircle(T - L, 4, 3);
        return true;
    case 505050:
        placeAtEntry(item);
        outlinePair(A, B);
        line(A, L, A, L + T, outlineClass, solid, mirrored);
        line(A, L + T, -A, L + T, outlineClass, solid, 0);
        doubleCircle(T + 60, 10, 5);
        return true;
    case 505052:
        placeAtEntry(item);
        outlinePair(A / 2, B);
        centreLine(B);
        return true;
    case 505053:
        placeAtEntry(item);
        outlinePair(item.extraA / 2, B);
        outlinePair(item.extraB / 2, B);
        if (item.symbolFlag != 0)
            centreLine(B);
        return true;
    // The origin is left as it stands, and Y goes in as a coordinate instead.
    case 520000:
        drawRadiusMark(Y, A);
        return true;
    case 540000:
        line(-150, -0.1294 * Y, 150, -0.1294 * Y, outlineClass, solid, 0);
        line(-150, -0.1294 * A, 150, -0.1294 * A, outlineClass, solid, 0);
        return true;
    case 555555:
        placeAtEntry(item);
        drawHanger555555(A, B);
        return true;
    case 570000: {
        // Circles are drawn at whole-millimetre radii and the diameter
        // handed over is already cut to whole millimetres (33.7 comes as
        // 33): an odd diameter rounds its half up, so the pipe is never
        // drawn narrower than it is.
        const double r = std::ceil(Dp / 2.0);
        drawCircle(0, Y, r, thinClass, dashDotDot, 0);
        // Stops 10 short of the circle: a diameter of 33 gives r = 17, so with Y = 500 the line
        // ends at 473.
        line(0, 0, 0, Y - r - 10, thinClass, dashDot, 0);
        line(-r, Y, r + 10, Y, thinClass, dashDot, 0);
        return true;
    }
    case 570001: {
        const double q = 0.25 * Dp;
        const double h = 0.5 * Dp;
        const double e = 0.05 * Dp;
        line(-A - q, Y - h, A + q, Y - h, thinClass, dashDotDot, 0);
        line(-A - q - e, Y, A + q + e, Y, thinClass, dashDot, 0);
        line(-A - q, Y + h, A + q, Y + h, thinClass, dashDotDot, 0);
        line(A + q, Y - h - e, A + q, Y + h + e, thinClass, dashDotDot, mirrored);
        return true;
    }
    case 777777:
        // The gaps of the broken circle would leave the extents short of the
        // full circle.
        runningExtents.minX = minDouble(runningExtents.minX, graphicX(-A));
        runningExtents.maxX = maxDouble(runningExtents.maxX, graphicX(A));
        runningExtents.minY = minDouble(runningExtents.minY, graphicY(Y - A));
        runningExtents.maxY = maxDouble(runningExtents.maxY, graphicY(Y + A));
        // Eight arcs of 30 degrees, with the wider 20-degree gaps centred on 0, 90, 180 and 270,
        // exactly where the circle reaches furthest.
        for (const auto &[start, end] : {std::pair{10, 40}, {50, 80}, {100, 130}, {140, 170}, {190, 220},
                                         {230, 260}, {280, 310}, {320, 350}})
            arc(0, Y, start, end, A);
        return true;
    case 777778:
        drawOriginX = 0.0;
        drawHatchedLines777778(Y, A);
        return true;
    case 791999:
        placeAtEntry(item);
        line(X, 0, A, 0, thinClass, solid, mirrored);
        line(X, item.auxSize, A, item.auxSize, thinClass, solid, mirrored);
        line(X, B, A, B, thinClass, solid, mirrored);
        line(A, 0, A, B, thinClass, solid, mirrored);
        return true;
    case 795795:
        placeAtEntry(item);
        outlinePair(A, B);
        centreLine(B);
        return true;
    case 798798:
        placeAtEntry(item);
        outlinePair(A, B);
        outlinePair(N, B);
        centreLine(B);
        return true;
    case 800000: {
        drawOriginY = Y * drawScale;
        const std::int32_t r = Dp / 2;
        drawCircle(0, 0, r, thinClass, dashDotDot, 0);
        line(0, -r, 0, r - 10, thinClass, dashDot, 0);
        line(-r, 0, r + 10, 0, thinClass, dashDot, 0);
        return true;
    }
    case 800090:
        drawOriginY = Y * drawScale;
        drawBrokenPipe800090(A);
        return true;
    case 888888:
        drawHatchedLines888888(X, Y, A, B);
        return true;
    default:
        return false;
    }
}

void drawDrawList()
{
    // Keeps a negative or oversized count from indexing outside the list.
    const std::int32_t count = std::clamp<std::int32_t>(drawListCount, 0, static_cast<std::int32_t>(drawListCapacity));
    for (std::int32_t i = 0; i < count; ++i) {
        const DrawListItem &item = drawList[static_cast<std::size_t>(i)];
        // A name without leading digits gives 0, which matches no case and so is drawn as a
        // picture. Text after the number is ignored: "555555A" still draws symbol 555555.
        if (!drawSpecialSymbol(leadingNumber(item.name, graphicNameSize), item))
            drawDrawListItem(i);
    }
}

} // namespace zapra::draw
