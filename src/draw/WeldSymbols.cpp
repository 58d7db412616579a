/*
 * Draws the weld symbols and elevation marks of a support as strokes, filled flags and texts
 * placed relative to a point in world millimetres, where y grows downwards. Places to weld are
 * gathered in the shared list weldSymbols; drawWeldSymbols combines them with the standard places
 * it derives from the layout state and leaves the list filled. The elevation marks take their
 * texts from workingView and their heights from the dimension chain, so the working records and
 * the layout have to be complete before either is drawn.
 */
#include "draw/WeldSymbols.h"

#include "draw/DrawList.h"
#include "draw/DrawState.h"
#include "draw/LayoutState.h"
#include "draw/TextPrimitives.h"
#include "draw/WorkingRecords.h"
#include "draw/WorldPrimitives.h"

#include <charconv>
#include <string_view>

namespace zapra::draw {

void addWeldSymbol(const WeldingSymbol &symbol) { weldSymbols.push_back(symbol); }

void clearWeldSymbols() { weldSymbols.clear(); }

namespace {

constexpr std::int32_t markColour = 7;
constexpr std::int32_t weldAlignLeftTop = 0;
constexpr std::int32_t weldAlignRightTop = 2;
constexpr std::int32_t alignLeftBottom = 8;

// Every code unit up to the space counts as blank, so tabs, line breaks and NULs are stripped
// along with spaces.
bool isWeldBlank(char16_t c) { return c <= u' '; }

std::u16string trimmedWeldText(std::u16string_view text)
{
    while (!text.empty() && isWeldBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isWeldBlank(text.back()))
        text.remove_suffix(1);
    return std::u16string(text);
}

// Reads a fixed text array up to its first NUL, or all N elements when there is none. An array of
// blanks gives an empty text.
template <std::size_t N>
std::u16string weldFieldText(const char16_t (&field)[N])
{
    std::size_t n = 0;
    while (n < N && field[n] != u'\0')
        ++n;
    return trimmedWeldText(std::u16string_view(field, n));
}

// Mode 0 makes drawLine leave out the mirror image, so a symbol appears on one side only.
void stroke(double x1, double y1, double x2, double y2) { drawMarkLine(x1, y1, x2, y2, markColour, 0, 0); }

double unitOf(double H) { return H / 40.0; }

/// Width of a text in the main font in world millimetres.
double textWidth(const std::u16string &text)
{
    double w = 0.0;
    // The null pointer leaves out the height; drawWeldSymbols swaps the two to get the height
    // alone.
    measureText(text, drawScale, nullptr, &w);
    return w;
}

enum class LevelText
{
    TopLeft,
    TopRight,
    Bottom,
};

/// A level text of the support in the drawing's unit: metric for 'M',
/// imperial for 'I', none for any other unit code.
std::u16string levelText(LevelText which)
{
    const char16_t unit = workingView.UnitCode[0];
    if (unit == u'M') {
        switch (which) {
        case LevelText::TopLeft:
            return weldFieldText(workingView.LevelTopLeftText);
        case LevelText::TopRight:
            return weldFieldText(workingView.LevelTopRightText);
        case LevelText::Bottom:
            return weldFieldText(workingView.LevelBottomText);
        }
    }
    if (unit == u'I') {
        switch (which) {
        case LevelText::TopLeft:
            return weldFieldText(workingView.LevelTopLeftTextImperial);
        case LevelText::TopRight:
            return weldFieldText(workingView.LevelTopRightTextImperial);
        case LevelText::Bottom:
            return weldFieldText(workingView.LevelBottomTextImperial);
        }
    }
    return {};
}

/// The value of the mounted-height text; 0 when it is not a whole number.
std::int64_t mountedHeight()
{
    const std::u16string text = weldFieldText(workingView.MountedHeightText);
    std::string digits;
    for (char16_t c : text) {
        // Rejecting such characters before the cast matters: U+0131 cut to one byte would
        // otherwise pass as the digit 1.
        if (c > 0x7F)
            return 0;
        digits += static_cast<char>(c);
    }
    std::int64_t value = 0;
    const char *first = digits.data();
    const char *last = first + digits.size();
    // from_chars accepts a minus but no leading plus, so "+250" needs this step to give 250.
    if (first != last && *first == '+')
        ++first;
    const auto [end, error] = std::from_chars(first, last, value);
    // The whole text has to be used up: "12.5" stops at the point and gives 0, and an empty text
    // fails to parse. drawWeldSymbols cannot tell these from a real 0 and treats them alike.
    if (error != std::errc() || end != last)
        return 0;
    return value;
}

/// A level mark on a shelf to the right: the text stands on the shelf.
void shelfRightWithText(double x, double y, double H, double w, const std::u16string &text)
{
    const double s = levelShelfRight(x, y, H, w);
    drawMarkText(s, y - 32.0 * unitOf(H), text, alignLeftBottom);
}

} // namespace

void drawFieldWeldFlag(double x, double y, double u, std::int32_t colourClass)
{
    // drawAngle is already reduced to (−180, 180]: 270° is a quarter turn
    // the other way and keeps its flag as it is.
    if (drawAngle > 90 || drawAngle < -90)
        u = -u;
    // A negated u turns pole and flag half a turn about (x, y): for u = 1 the pole ends at y - 74,
    // for u = -1 at y + 74 with the flag pointing left.
    drawMarkLine(x, y, x, y - 74.0 * u, colourClass, 0, 0);
    drawFilledTriangle(x, y - 74.0 * u, x + 32.0 * u, y - 58.0 * u, x, y - 42.0 * u, colourClass);
}

// For H = 40 the unit u is 1: the leader runs from the welded point to (x + 140, y + 90) and the
// reference line goes on to x + 280.
void drawWeldSymbolRight(double x, double y, const std::u16string &text, double H)
{
    const std::u16string size = trimmedWeldText(text);
    if (size.empty())
        return;
    const double u = unitOf(H);
    stroke(x, y, x + 140.0 * u, y + 90.0 * u);
    stroke(x + 140.0 * u, y + 90.0 * u, x + 280.0 * u, y + 90.0 * u);
    // These two strokes and the piece of the reference line from 164u to 192u close a small
    // triangle below the line.
    stroke(x + 164.0 * u, y + 90.0 * u, x + 192.0 * u, y + 118.0 * u);
    stroke(x + 192.0 * u, y + 90.0 * u, x + 192.0 * u, y + 118.0 * u);
    drawFieldWeldFlag(x + 140.0 * u, y + 90.0 * u, u, markColour);
    // drawCircle cuts the radius to whole millimetres: u = 1.25 asks for 22.5 and gets 22.
    drawMarkCircle(x + 140.0 * u, y + 90.0 * u, 18.0 * u, markColour, 0, 0);
    drawMarkText(x + 280.0 * u, y + 90.0 * u, u" " + size, weldAlignRightTop);
}

// The strokes mirror those of drawWeldSymbolRight, but the flag still points to the right because
// it gets the same positive u.
void drawWeldSymbolLeft(double x, double y, const std::u16string &text, double H)
{
    const std::u16string size = trimmedWeldText(text);
    if (size.empty())
        return;
    const double u = unitOf(H);
    stroke(x, y, x - 140.0 * u, y + 90.0 * u);
    stroke(x - 140.0 * u, y + 90.0 * u, x - 280.0 * u, y + 90.0 * u);
    stroke(x - 164.0 * u, y + 90.0 * u, x - 192.0 * u, y + 118.0 * u);
    stroke(x - 192.0 * u, y + 90.0 * u, x - 192.0 * u, y + 118.0 * u);
    drawFieldWeldFlag(x - 140.0 * u, y + 90.0 * u, u, markColour);
    drawMarkCircle(x - 140.0 * u, y + 90.0 * u, 18.0 * u, markColour, 0, 0);
    drawMarkText(x - 280.0 * u, y + 90.0 * u, u" " + size, weldAlignLeftTop);
}

void drawWeldSymbols(double /*H*/)
{
    double hX = 0.0;
    // All symbols are sized by the height measured here; the parameter of the function is not
    // used.
    measureText(u"X", drawScale, &hX, nullptr);
    const double u = unitOf(hX);
    const std::int64_t c = mountedHeight();
    const char16_t suspension = workingView.SuspensionCode[0];

    if (suspension == u'D' && c == 0 && topConnectionFirst != 1) {
        const double right = cursorRight.x;
        // The symbol reaches 280u inwards from the left side and needs that much room, while the
        // right-hand one is content with 120u. At u = 1 and right = 200 the left one is dropped
        // and the right one stays.
        if (280.0 * u < right)
            drawWeldSymbolRight(-right + weldMarkOffset, twoRodStartLeft.y, weldSizeText, hX);
        if (120.0 * u < right)
            drawWeldSymbolLeft(right - weldMarkOffset, twoRodStartRight.y, weldSizeText, hX);
        // With a side view the right-hand symbol appears however narrow the arrangement is.
        if (workingView.SideView != 0)
            drawWeldSymbolLeft(right - weldMarkOffset, twoRodStartRight.y, weldSizeText, hX);
    }
    if (suspension != u'D' && c == 0 && clampPlaced == 0 && topConnectionFirst != 1)
        drawWeldSymbolLeft(chainEntryAt(0).x, 0.0, weldSizeText, hX);
    // This symbol depends neither on the mounted height nor on the arrangement, so it can come on
    // top of a standard one.
    if (clampGuideFlag == 1) {
        // The point moves 15 mm to the left, but an x of exactly 0 stays 0.
        const double x = referencePoint.x != 0.0 ? referencePoint.x - 15.0 : referencePoint.x;
        drawWeldSymbolLeft(x, twoRodStartRight.y, weldSizeText, hX);
    }

    const double span = workingDimensions.Span;
    const double halfSpan = static_cast<double>(workingDimensions.Span / 2);
    for (const WeldingSymbol &symbol : weldSymbols) {
        // An entry with a blank text takes the common weld size; if that is blank too, the draw
        // function leaves the symbol out.
        const std::u16string &text = trimmedWeldText(symbol.text).empty() ? weldSizeText : symbol.text;
        switch (symbol.kind) {
        case 0:
        case 3:
        case 4:
            drawWeldSymbolLeft(symbol.x, symbol.y, text, hX);
            break;
        case 1:
            // Kind 1 is drawn only if its 280u fit between the left end of the span, whose centre
            // is x = 0, and the point, less 20 mm. For Span 1000 and u = 1, x = -100 leaves 1000 -
            // 600 - 20 = 380 and is drawn; x = -300 leaves 180 and is skipped.
            if (280.0 * u < span - (halfSpan - symbol.x) - 20.0)
                drawWeldSymbolLeft(symbol.x, symbol.y, text, hX);
            break;
        case 2:
            drawWeldSymbolRight(symbol.x, symbol.y, text, hX);
            break;
        default:
            break;
        }
    }
}

// The arrow is an open V with its tip at the point; the longer right arm leads up to the shelf. H
// = 40 and w = 60 give a shelf from x + 20 to x + 120.
double levelShelfRight(double x, double y, double H, double w)
{
    const double u = unitOf(H);
    const double e = maxDouble(100.0 * u, w);
    stroke(x, y, x - 12.0 * u, y - 12.0 * u);
    stroke(x, y, x + 20.0 * u, y - 32.0 * u);
    stroke(x + 20.0 * u, y - 32.0 * u, x + 20.0 * u + e, y - 32.0 * u);
    return x + 20.0 * u;
}

// The result is the far end of the shelf, since a text read from left to right starts there: H =
// 40 and w = 150 give x - 170.
double levelShelfLeft(double x, double y, double H, double w)
{
    const double u = unitOf(H);
    const double e = maxDouble(100.0 * u, w);
    stroke(x, y, x + 12.0 * u, y - 12.0 * u);
    stroke(x, y, x - 20.0 * u, y - 32.0 * u);
    stroke(x - 20.0 * u, y - 32.0 * u, x - 20.0 * u - e, y - 32.0 * u);
    return x - 20.0 * u - e;
}

void drawTopLevelMark(double x, double y, double H)
{
    const std::u16string text = levelText(LevelText::TopLeft);
    shelfRightWithText(x, y, H, textWidth(text), text);
}

void drawTopLevelMarkShiftedRight(double x, double y, double H)
{
    const std::u16string text = levelText(LevelText::TopLeft);
    const double w = maxDouble(textWidth(text), 100.0 * unitOf(H));
    // The 120 mm are fixed and do not grow with H. The line passes the tip by half a letter
    // height: for H = 40 the tip is at x + 120 and the line ends at x + 140.
    stroke(x, y, x + 120.0 + 0.5 * H, y);
    shelfRightWithText(x + 120.0, y, H, w, text);
}

void drawTopLevelMarkShiftedLeft(double x, double y, double H)
{
    const std::u16string text = levelText(LevelText::TopRight);
    const double u = unitOf(H);
    const double w = maxDouble(textWidth(text), 100.0 * u);
    // The shelf still opens to the right, so the tip moves left by the shelf length as well. For H
    // = 40 and w = 100 the tip is at x - 240 and the shelf ends at x - 120.
    const double x1 = x - 20.0 * u - w - 120.0;
    stroke(x, y, x1 - 0.5 * H, y);
    shelfRightWithText(x1, y, H, w, text);
}

// The arrow opens downwards, and its longer left arm leads to a shelf 48u below the level. For H =
// 40 and w = 100 shelf and text start at x - 136.
void drawBottomLevelMark(double x, double y, double H)
{
    const std::u16string text = levelText(LevelText::Bottom);
    const double u = unitOf(H);
    const double w = maxDouble(textWidth(text), 100.0 * u);
    stroke(x, y, x + 19.0 * u, y + 12.0 * u);
    stroke(x - 36.0 * u, y + 48.0 * u, x, y);
    stroke(x - 36.0 * u - w, y + 48.0 * u, x - 36.0 * u, y + 48.0 * u);
    drawMarkText(x - 36.0 * u - w, y + 48.0 * u, text, alignLeftBottom);
}

void drawTopLevelMarkLeft(double x, double y, double H)
{
    const std::u16string text = levelText(LevelText::TopLeft);
    const double w = maxDouble(textWidth(text), 100.0 * unitOf(H));
    const double s = levelShelfLeft(x, y, H, w);
    drawMarkText(s, y - 32.0 * unitOf(H), text, alignLeftBottom);
}

namespace {

void drawRodLevelMark(double x, double y, double H, LevelText which)
{
    const std::u16string text = levelText(which);
    const double u = unitOf(H);
    const double w = maxDouble(textWidth(text), 100.0 * u);
    stroke(x - 40.0 * u, y, x + 80.0 * u, y);
    shelfRightWithText(x, y, H, w, text);
}

} // namespace

void drawRodLevelMarkRight(double x, double y, double H) { drawRodLevelMark(x, y, H, LevelText::TopRight); }

void drawRodLevelMarkLeft(double x, double y, double H) { drawRodLevelMark(x, y, H, LevelText::TopLeft); }

void drawElevationMarks(double H, double minX0, double a)
{
    const char16_t unit = workingView.UnitCode[0];
    // Without this test another unit code would still draw arrows and shelves, because levelText
    // merely returns an empty text.
    if (unit != u'M' && unit != u'I')
        return;
    const double L = chainLength;
    const DimensionChainEntry &last = chainEntryAt(static_cast<std::int64_t>(dimensionChainCount) - 1);
    const double lastTo = last.toLength;
    // D counts back from the pipe level: pipeLevelY 1200 and an entry value of 300 give 900.
    const double D = clampDimensionIndex > 0
                         ? static_cast<double>(pipeLevelY) - chainEntryAt(clampDimensionIndex).value
                         : 0.0;
    const double xa = minX0 - a;
    const bool bearingR = workingView.BearingCode[0] == u'R';

    if (workingView.SuspensionCode[0] == u'D') {
        // From a dimension of 1 upwards both top marks move 120 mm aside, towards each other's
        // side, instead of standing on the rod starts.
        if (group74Dimension < 1) {
            drawRodLevelMarkLeft(twoRodStartLeft.x, twoRodStartLeft.y, H);
            drawRodLevelMarkRight(twoRodStartRight.x, twoRodStartRight.y, H);
        } else {
            drawTopLevelMarkShiftedRight(twoRodStartLeft.x, twoRodStartLeft.y, H);
            drawTopLevelMarkShiftedLeft(twoRodStartRight.x, twoRodStartRight.y, H);
        }
        drawBottomLevelMark(minX0, bearingR || last.altTextPlace1 == 1 ? D : L, H);
        return;
    }
    if (clampPlaced == 0) {
        if (leftTopMarkFlag == 1 || group74Dimension > 0)
            drawTopLevelMarkLeft(minX0, 0.0, H);
        else
            drawTopLevelMark(xa + 0.8 * H, 0.0, H);
        if (bearingR)
            drawBottomLevelMark(xa - 0.2 * H, D, H);
        else
            drawBottomLevelMark(minX0, L, H);
    } else if (clampPlaced == 1) {
        // In this case the bottom mark lies at 0 and the top mark depends on the index; an index
        // other than 0, 1 or 2 gets no top mark.
        if (clampDimensionIndex == 1 || clampDimensionIndex == 2)
            drawTopLevelMarkLeft(xa, D, H);
        else if (clampDimensionIndex == 0)
            drawTopLevelMarkLeft(xa, lastTo, H);
        drawBottomLevelMark(xa - 0.2 * H, 0.0, H);
    }
}

} // namespace zapra::draw
