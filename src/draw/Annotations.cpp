/*
 * Draws the dimensions to the left of and below the drawing and the column of position balloons to
 * its right, all from shared layout and working-record state. drawDimensions derives its sizes
 * from the letter height, sets the columns X1 (nearer the drawing) and X2 (outside it), draws the
 * total, clamp and upward heights itself and leaves the chain and the span to two helpers. It
 * works in world millimetres at the current drawScale, whereas the balloons set drawScale to 1 and
 * multiply positions by the saved scale. Drawing widens the running extents, so the moment at
 * which they are read matters.
 */
#include "draw/Annotations.h"

#include "draw/AnsiText.h"
#include "draw/DrawState.h"
#include "draw/LayoutState.h"
#include "draw/TextPrimitives.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"
#include "draw/WorldPrimitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <utility>

namespace zapra::draw {

namespace {

constexpr std::int32_t lineColour = 7;
constexpr std::int32_t alignLeftTop = 0;
constexpr std::int32_t alignRightTop = 2;
constexpr std::int32_t alignCentreTop = 6;
constexpr std::int32_t alignCentreBottom = 14;

// Control characters count as blank too, not just the space.
bool isAnnotationBlank(char16_t c) { return c <= u' '; }

std::u16string trimmedText(std::u16string_view text)
{
    while (!text.empty() && isAnnotationBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isAnnotationBlank(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

// The text of a fixed-size record field, trimmed. A field filled to its last character needs no
// NUL: the scan stops at N.
template <std::size_t N>
std::u16string fieldText(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return trimmedText(std::u16string_view(field, n));
}

bool isImperialCode(char16_t unit) { return unit == u'I' || unit == u'i'; }
bool isMetricCode(char16_t unit) { return unit == u'M' || unit == u'm'; }

/// A number with a fixed count of decimals (2 or 3) by the C run time (its
/// decimal separator), as UTF-16.
std::u16string decimalsText(double value, int decimals)
{
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
    if (n < 0)
        return {};
    // snprintf returns the length the full text would have had, so it is cut to what the buffer
    // holds besides its NUL.
    const std::size_t size = std::min(static_cast<std::size_t>(n), sizeof buffer - 1);
    return std::u16string(buffer, buffer + size);
}

std::u16string integerText(std::int64_t value)
{
    const std::string text = std::to_string(value);
    return std::u16string(text.begin(), text.end());
}

std::int32_t heldToInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

/// A device key from a value: truncated toward zero, held to int32.
std::int32_t keyOf(double value)
{
    // NaN would pass through the clamp unchanged, and converting it to an integer is undefined.
    if (std::isnan(value))
        return 0;
    const double held = std::clamp(std::trunc(value), static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                                   static_cast<double>(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(held);
}

void annotationLine(double x1, double y1, double x2, double y2) { drawDimensionLine(x1, y1, x2, y2, lineColour, 0, 0); }

/// Height across and width along a text in the vertical font, framed by
/// an "X" at each end.
std::pair<double, double> framedVerticalSize(const std::u16string &text)
{
    double h = 0.0;
    double w = 0.0;
    // The two letters add clearance: callers break the dimension line over this width, so the line
    // stops short of the text at both ends.
    measureVerticalText(u"X" + text + u"X", drawScale, &h, &w);
    return {h, w};
}

double mainTextHeight(const std::u16string &text)
{
    double h = 0.0;
    measureText(text, drawScale, &h, nullptr);
    return h;
}

/// Where along its line a segment's length is written: in the middle, but
/// a line that runs past the top of the support (a rod from its nuts on the
/// flange of a spring seated on the steel, down through the steel) would
/// have its text struck through by the top's reference line at y = 0; the
/// text then stands in the middle of the longer piece, where it fits.
double segmentTextMiddle(double from, double to, const std::u16string &text)
{
    const double top = std::min(from, to);
    const double bottom = std::max(from, to);
    const double mid = top + (bottom - top) * 0.5;
    // Only a line with ends strictly on both sides of y = 0 can need another place; one that
    // merely touches 0 keeps its middle.
    if (!(top < 0.0 && bottom > 0.0))
        return mid;
    const double w = framedVerticalSize(text).second;
    if (std::fabs(mid) >= 0.5 * w)
        return mid;
    // With ends at -100 and 140 and a framed width of 80, the middle 20 is closer to 0 than half
    // the width, 40, so the text moves to 70. Pieces of equal length favour this side.
    if (bottom >= -top && bottom >= w)
        return 0.5 * bottom;
    if (-top > bottom && -top >= w)
        return 0.5 * top;
    // Even the longer piece is shorter than the framed text, so moving it would not help.
    return mid;
}

/// Puts `drawScale` back when the balloons end, also by an exception.
class ScaleScope
{
public:
    ScaleScope() : m_scale(drawScale) {}
    ~ScaleScope() { drawScale = m_scale; }
    ScaleScope(const ScaleScope &) = delete;
    ScaleScope &operator=(const ScaleScope &) = delete;

    double saved() const { return m_scale; }

private:
    double m_scale;
};

// Sizes shared by the dimensions, all multiples of the height H of an "X" at the current scale: a
// (1.4 H) is the spacing unit, ta and tb (0.2 H and 0.12 H) are the half extents of a tick. They
// hold only for the drawScale they were measured at.
struct Sizes
{
    double H = 0.0;
    double a = 0.0;
    double ta = 0.0;
    double tb = 0.0;
};

// Draws one dimension per chain entry, in column X1 unless the entry asks for the other text
// place, which puts it in X2.
void segmentDimensions(const Sizes &z, double X1, double X2)
{
    const char16_t unit = workingView.UnitCode[0];
    const char16_t suspension = workingView.SuspensionCode[0];
    double wXX = 0.0;
    measureText(u"XX", drawScale, nullptr, &wXX);
    // The shared counter is held to the array's capacity before it bounds the loop.
    const std::int32_t count = std::clamp<std::int32_t>(dimensionChainCount, 0, dimensionChainCapacity);
    for (std::int32_t i = 0; i < count; ++i) {
        // The clamp's own entry is dimensioned by drawDimensions. Index 0 means that there is no
        // clamp, so entry 0 is not skipped.
        if (clampDimensionIndex != 0 && i == clampDimensionIndex)
            continue;
        const DimensionChainEntry &entry = dimensionChain[static_cast<std::size_t>(i)];
        const double from = entry.fromLength;
        const double to = entry.toLength;
        // Entries are in millimetres; imperial drawings show decimal inches, so 100 becomes
        // "3.937".
        const std::u16string text =
            isImperialCode(unit) ? decimalsText(entry.value / 25.4, 3) : integerText(entry.value);
        const double xl = entry.altTextPlace1 == 1 || entry.altTextPlace2 == 1 ? X2 : X1;

        annotationLine(xl, from, xl, to);
        drawDimensionTick(xl, from, z.ta, z.tb, lineColour);
        // With a placed clamp a single extension line runs right from the far end; otherwise both
        // ends get one to the left.
        if (clampDimensionIndex > 0 && clampPlaced == 1) {
            annotationLine(xl, to, xl + 2.0 * wXX, to);
        } else {
            annotationLine(xl, from, xl - wXX, from);
            annotationLine(xl, to, xl - wXX, to);
        }
        drawDimensionTick(xl, to, z.ta, z.tb, lineColour);

        const double mid = from + (to - from) * 0.5;
        const double along = segmentTextMiddle(from, to, text);
        if (suspension == u'R') {
            drawVerticalTextTracked(xl, along, text, alignCentreBottom);
        } else if (isMetricCode(unit)) {
            // Texts of one or two characters stand level beside the line. Longer ones run along it
            // when the segment is longer than "XX" is wide, and otherwise stand level across its
            // middle.
            const double h = mainTextHeight(text);
            if (text.size() < 3)
                drawText(xl - 0.2 * z.H, mid - 0.5 * h, text, alignRightTop);
            else if (std::fabs(to - from) > wXX)
                drawVerticalTextTracked(xl, along, text, alignCentreBottom);
            else
                drawText(xl, mid - 0.5 * h, text, alignCentreTop);
        } else if (isImperialCode(unit)) {
            const double h = mainTextHeight(text);
            if (entry.rodLengthValue == 1)
                drawVerticalText(xl, along, text, alignCentreBottom);
            else if (to - from > wXX)
                drawVerticalTextTracked(xl, along, text, alignCentreBottom);
            else
                drawText(xl, mid - 0.5 * h, text, alignLeftTop);
        }
    }
}

// Dimensions the distance between the left and right cursors below the drawing. A span of zero or
// less suppresses it, even when group77State alone would ask for it.
void spanDimension(const Sizes &z, double maxY1)
{
    const char16_t suspension = workingView.SuspensionCode[0];
    const std::int32_t span = workingDimensions.Span;
    if (!(suspension == u'T' || suspension == u'D' || group77State == 1) || span <= 0)
        return;
    // maxY1 was read after the weld symbols and elevation marks but before the other dimensions,
    // so only the former push this line down.
    const double yS = 1.5 * z.a + maxY1;
    const double left = cursorLeft.x;
    const double right = cursorRight.x;
    annotationLine(left, yS, right, yS);
    annotationLine(left, yS - z.a, left, yS + 0.25 * z.H);
    annotationLine(right, yS - z.a, right, yS + 0.25 * z.H);
    drawDimensionTick(left, yS, z.ta, z.tb, lineColour);
    drawDimensionTick(right, yS, z.ta, z.tb, lineColour);

    // In state 1 the number is measured between the cursors, in 64 bits; otherwise it is the span
    // from the record, whatever distance is drawn.
    const std::int64_t value =
        group77State == 1 ? static_cast<std::int64_t>(cursorRight.x) - cursorLeft.x : static_cast<std::int64_t>(span);
    const char16_t unit = workingView.UnitCode[0];
    // Stays in place when the unit code is neither imperial nor metric.
    std::u16string text = u"?";
    if (isImperialCode(unit))
        text = decimalsText(static_cast<double>(value) / 25.4, 2);
    else if (isMetricCode(unit))
        text = integerText(value);
    // Centred on the main cursor, which need not lie midway between the other two.
    drawText(cursorMain.x, yS, text, alignCentreBottom);
}

} // namespace

void drawDimensionTick(double x, double y, double ta, double tb, std::int32_t colourClass)
{
    drawDimensionLine(x + ta, y - tb, x - ta, y + tb, colourClass, 0, 0);
}

std::u16string formatFeetInch(std::int32_t length)
{
    if (!isImperialCode(workingView.UnitCode[0]))
        return integerText(length);
    // For 1000 mm, f is 3.2808: n takes the 3 whole feet and the remaining 0.2808 times 12 gives
    // 3.37 inches, printed as "3.00'-3.37".
    const double f = length / 304.8;
    const double n = std::trunc(f);
    const double inches = (f - n) * 12.0;
    char buffer[400];
    const int written = std::snprintf(buffer, sizeof buffer, "%3.2f'-%2.2f", n, inches);
    if (written < 0)
        return {};
    return std::u16string(buffer, buffer + std::min(static_cast<std::size_t>(written), sizeof buffer - 1));
}

void drawDimensions()
{
    Sizes z;
    measureText(u"X", drawScale, &z.H, nullptr);
    z.a = 1.4 * z.H;
    z.ta = 0.04 * z.H * 5.0;
    z.tb = 0.04 * z.H * 3.0;
    const double H = z.H;
    const double a = z.a;
    drawOriginX = 0.0;
    drawOriginY = 0.0;

    // Taken, like minX0 below, before the weld symbols and elevation marks are drawn, since those
    // can widen the extents.
    const double xFirst = chainEntryAt(0).x - 0.25 * H;
    const double minX0 = runningExtents.minX;

    drawWeldSymbols(H);
    drawElevationMarks(H, minX0, a);
    const double maxY1 = runningExtents.maxY;

    const char16_t suspension = workingView.SuspensionCode[0];
    const char16_t unit = workingView.UnitCode[0];
    // The column has to clear both the drawing proper, by 2 a, and whatever the marks added on the
    // left, by 0.5 a; the smaller x satisfies both.
    double X1 = minDouble(minX0 - 2.0 * a, runningExtents.minX - 0.5 * a);
    if ((suspension == u'D' || suspension == u'T') && isImperialCode(unit))
        X1 -= 2.0 * a;
    const double X2 = X1 - 0.2 * a - a;
    const std::int32_t L = chainLength;
    // Integer division: a chain of 301 has its text centred at 150.
    const double halfL = static_cast<double>(L / 2);

    if (suspension == u'D')
        annotationLine(X2, 0.0, X1 + a, 0.0);
    else if (suspension == u'E' || suspension == u'T')
        annotationLine(X2, 0.0, xFirst, 0.0);

    // The total height arrives as finished text; a unit code that is not metric takes the imperial
    // field.
    std::u16string T = isMetricCode(unit) ? fieldText(workingView.TotalHeightText)
                                          : fieldText(workingView.TotalHeightTextImperial);
    // Forced to the left of the axis, where the dimension columns are, whatever the sign of the
    // stored value.
    const double pipeX = -std::fabs(static_cast<double>(pipeDimensionX));

    if (workingView.BearingCode[0] != u'R') {
        const auto [h, w] = framedVerticalSize(T);
        drawVerticalTextTracked(X2 - 0.5 * h, halfL, T, alignCentreTop);
        // The line is drawn in two pieces around the text: for L = 1000 and a framed width of 200
        // they run from 0 to 400 and from 600 to 1000.
        annotationLine(X2, 0.0, X2, halfL - 0.5 * w);
        annotationLine(X2, halfL + 0.5 * w, X2, L);
        drawDimensionTick(X2, 0.0, z.ta, z.tb, lineColour);
        drawDimensionTick(X2, L, z.ta, z.tb, lineColour);
        const double rodEnd = static_cast<double>(cursorLeft.x) - rodMarkOffset - 0.25 * H;
        // The closing line reaches the rod unless only the side flag is set, in which case it goes
        // to the pipe instead. With both flags set, both lines are drawn.
        if (sideDimensionFlag != 1 && lowerDimensionFlag != 1)
            annotationLine(X2, L, rodEnd, L);
        if (sideDimensionFlag == 1)
            annotationLine(X2, L, pipeX, L);
        if (lowerDimensionFlag == 1)
            annotationLine(X2, L, rodEnd, L);
    }

    if (clampDimensionIndex > 0) {
        const double v = chainEntryAt(clampDimensionIndex).value;
        const double P = pipeLevelY;
        // D is the level one clamp height before the pipe level P: with P = 1000 and v = 200 it is
        // 800.
        const double D = P - v;
        // A clamp not yet placed splits column X2 in two, the text T over 0 to D and the clamp's
        // height over D to P. With the numbers above the texts are centred at 400 and 900.
        if (clampPlaced == 0) {
            const auto [h, w] = framedVerticalSize(T);
            drawVerticalTextTracked(X2 - 0.5 * h, 0.5 * D, T, alignCentreTop);
            // T is reused for the clamp's height, so w still belongs to the earlier text and w2 to
            // this one; the line pieces below need both.
            T = formatFeetInch(static_cast<std::int32_t>(v));
            const auto [h2, w2] = framedVerticalSize(T);
            drawVerticalTextTracked(X2 - 0.5 * h2, P - 0.5 * v, T, alignCentreTop);
            annotationLine(X2, 0.5 * D + 0.5 * w, X2, P - 0.5 * v - 0.5 * w2);
            annotationLine(X2, P, X2, P - 0.5 * v + 0.5 * w2);
            annotationLine(X2, 0.0, X2, 0.5 * D - 0.5 * w);
            annotationLine(X2, D, pipeX - 0.5 * a, D);
            drawDimensionTick(X2, D, z.ta, z.tb, lineColour);
            drawDimensionTick(X2, P, z.ta, z.tb, lineColour);
        } else if (clampPlaced == 1) {
            // A placed clamp has its height in column X1, which leaves X2 for the overall height.
            annotationLine(X1, P, X1, D);
            annotationLine(X1, D, pipeX - 0.5 * a, D);
            drawDimensionTick(X1, D, z.ta, z.tb, lineColour);
            const std::u16string vText =
                isImperialCode(unit) ? decimalsText(v / 25.4, 2) : integerText(static_cast<std::int64_t>(v));
            drawVerticalTextTracked(X1, P - 0.5 * v, vText, alignCentreBottom);
            annotationLine(X2, D, pipeX - 0.5 * a, D);
            drawDimensionTick(X2, D, z.ta, z.tb, lineColour);
            // The clamp index is above 0 in this branch, so there is an entry before it.
            annotationLine(X1, 0.0, chainEntryAt(static_cast<std::int64_t>(clampDimensionIndex) - 1).x, 0.0);
            annotationLine(X2, 0.0, xFirst, 0.0);
            drawDimensionTick(X2, 0.0, z.ta, z.tb, lineColour);
            annotationLine(X2, D, X2, 0.0);
            // Adds up the whole chain, the clamp's own entry included, in 64 bits; the result is
            // held to int32 only for formatting.
            std::int64_t sum = 0;
            const std::int32_t count = std::clamp<std::int32_t>(dimensionChainCount, 0, dimensionChainCapacity);
            for (std::int32_t i = 0; i < count; ++i)
                sum += dimensionChain[static_cast<std::size_t>(i)].value;
            drawVerticalTextTracked(X2, 0.5 * D, formatFeetInch(heldToInt32(sum)), alignCentreBottom);
        }
    }

    if (upwardHeight < 0) {
        // Widened first, so that changing the sign of a 32-bit value cannot overflow.
        const std::int64_t U = upwardHeight;
        T = formatFeetInch(heldToInt32(-U));
        const auto [h, w] = framedVerticalSize(T);
        const double halfU = static_cast<double>(U / 2);
        drawVerticalTextTracked(X2 - 0.5 * h, halfU, T, alignCentreTop);
        // U is negative, so the piece from 0 ends at the text's larger y, halfU + 0.5 w, and the
        // other runs on from its smaller y to U.
        annotationLine(X2, 0.0, X2, halfU + 0.5 * w);
        annotationLine(X2, halfU - 0.5 * w, X2, static_cast<double>(U));
        annotationLine(X2, static_cast<double>(U), upwardDimensionEndX, static_cast<double>(U));
        drawDimensionTick(X2, static_cast<double>(U), z.ta, z.tb, lineColour);
    }

    // The chain comes after the clamp block, which has already drawn the entry that the chain
    // skips.
    segmentDimensions(z, X1, X2);
    spanDimension(z, maxY1);
}

// Uses the extents as they are at the call: anything drawn later is not cleared by the column.
void drawPositionBalloons() { drawPositionBalloonsRightOf(runningExtents.maxX); }

void drawPositionBalloonsRightOf(double rightmostX)
{
    ScaleScope scope;
    const double s = scope.saved();
    // From here on text and circles are measured in device units, so world coordinates must be
    // multiplied by s explicitly.
    drawScale = 1.0;
    drawOriginX = 0.0;
    drawOriginY = 0.0;

    double hXX = 0.0;
    double wXX = 0.0;
    measureText(u"XX", 1.0, &hXX, &wXX);
    // Slightly less than half the diagonal of "XX": a text 30 wide and 40 high has a diagonal of
    // 50 and gives a radius of about 22.7.
    const double r = std::sqrt(wXX * wXX + hXX * hXX) * 5.0 / 11.0;
    // xB is the left edge of the circles, where the leaders end; the centres lie at xB + r.
    double xB = rightmostX * s + 2.0 * r;
    const char16_t unit = workingView.UnitCode[0];
    if (unit == u'M' || unit == u'I')
        xB += 2.0 * wXX;

    const std::int32_t count = std::clamp<std::int32_t>(positionMarkCount, 0, positionMarkCapacity);
    std::array<std::pair<std::int32_t, std::int32_t>, positionMarkCapacity> byKey{};
    for (std::int32_t i = 0; i < count; ++i) {
        const PositionMark &mark = positionMarks[static_cast<std::size_t>(i)];
        // A balloonY of 0 means that the mark has no balloon place of its own, so the balloon
        // starts level with the part.
        const double y = mark.balloonY != 0 ? mark.balloonY : mark.y;
        byKey[static_cast<std::size_t>(i)] = {keyOf(y * s), i};
    }
    const auto first = byKey.begin();
    const auto last = byKey.begin() + count;
    // Pairs compare by key and then by index, so marks at the same height keep their order.
    std::sort(first, last);
    // One pass in ascending y pushes each balloon at least a diameter, up to truncation, past the
    // one before it, which may itself have moved. With r = 10, keys 0, 5 and 12 become 0, 20 and
    // 40. The pass needs the sorted order and never moves a balloon back.
    for (auto it = first + (count > 0 ? 1 : 0); it < last; ++it) {
        const double previous = (it - 1)->first;
        if (it->first - previous < 2.0 * r)
            it->first = keyOf(previous + 2.0 * r);
    }
    // Returns the adjusted heights to mark order, since sorting separated them from the marks' own
    // indexes.
    std::array<std::int32_t, positionMarkCapacity> keys{};
    for (auto it = first; it < last; ++it)
        keys[static_cast<std::size_t>(it->second)] = it->first;

    for (std::int32_t i = 0; i < count; ++i) {
        PositionMark &mark = positionMarks[static_cast<std::size_t>(i)];
        const double K = keys[static_cast<std::size_t>(i)];
        drawMarkLine(mark.x * s, mark.y * s, xB, K, lineColour, 0, 0);
        drawMarkCircle(xB + r, K, r, lineColour, 0, 0);
        // Blanks a leading zero in the shared mark itself, so "01" is shown as "1". Drawing the
        // balloons again gives the same text, because the first character is then already a space.
        if (mark.text[0] == '0')
            mark.text[0] = ' ';
        const std::u16string text = trimmedText(ansiToWide(mark.text, sizeof mark.text));
        double h = 0.0;
        measureText(text, 1.0, &h, nullptr);
        // The text hangs from its top edge, so starting half its height before K centres it in the
        // circle.
        drawMarkText(xB + r, K - 0.5 * h, text, alignCentreTop);
    }
}

} // namespace zapra::draw
