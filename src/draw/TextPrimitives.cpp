/*
 * Writes and measures texts through the device context of `canvas()`. The drawing functions select
 * pen and font, settle the alignment for the drawing angle, widen `runningExtents`, and then hand
 * the device point to `drawDeviceText`, which writes nothing while `extentsOnly` is set. The font
 * has to be selected before the text is measured, because extents and metrics come from the font
 * the context holds. The metric and imperial text elements filter by unit selector and end in
 * `drawText`, the imperial one after turning millimetres into inches.
 */
#include "draw/TextPrimitives.h"

#include "draw/DrawState.h"
#include "draw/WorldPrimitives.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace zapra::draw {

namespace {

constexpr std::int32_t bottomBit = 8;
// Contains `bottomBit`, as `centreBits` contains `rightBit`, so the whole mask has to be compared
// before the single bit is tested.
constexpr std::int32_t baselineBits = 24;
constexpr std::int32_t rightBit = 2;
constexpr std::int32_t centreBits = 6;
constexpr double inchesPerMillimetre = 0.03937007874015748;

// Control characters such as tabs and line breaks count as blanks too; a no-break space does not.
bool isBlank(char16_t c) { return c <= u' '; }

/// Moves the leading blanks of a text to its end, or, when it has none, its
/// trailing blanks to its front.
std::u16string moveBlanks(const std::u16string &text)
{
    std::size_t lead = 0;
    while (lead < text.size() && isBlank(text[lead]))
        ++lead;
    // Only one end is moved: " a " becomes "a  ". A text of blanks alone comes out unchanged,
    // since `lead` is then its whole length.
    if (lead > 0)
        return text.substr(lead) + text.substr(0, lead);
    std::size_t body = text.size();
    while (body > 0 && isBlank(text[body - 1]))
        --body;
    if (body < text.size())
        return text.substr(body) + text.substr(0, body);
    return text;
}

// Switches both drawing functions from the partial widening to `widenByTextBox`; set and restored
// by `WholeTextBoxes`.
bool wholeTextBoxes = false;

/// Widens the running extents by the box of a text written at (x, y) with
/// the alignment flags it is drawn with (`f`, after the turn that keeps it
/// upright): in world units, the main font along the drawing, the vertical
/// one up it; a font turned over runs the other way.
void widenByTextBox(gdi::DeviceContext &c, double x, double y, const gdi::Size &size, std::int32_t f, bool vertical,
                    std::int32_t extraAngle)
{
    // The extent is in device units. A centred text 40 wide at a scale of 2 gives w = 20 and runs
    // from −10 to 10 around its point.
    const double w = size.cx / drawScale;
    const double h = size.cy / drawScale;
    // Along the text from its point, and across it downwards.
    double u0 = 0.0;
    if ((f & centreBits) == centreBits)
        u0 = -0.5 * w;
    else if ((f & rightBit) != 0)
        u0 = -w;
    double v0 = 0.0;
    // The ascent is that of the font selected by the caller; the letters' descent stays below the
    // point.
    if ((f & baselineBits) == baselineBits)
        v0 = -c.textMetrics().ascent / drawScale;
    else if ((f & bottomBit) != 0)
        v0 = -h;
    double u1 = u0 + w;
    double v1 = v0 + h;
    // A half turn about the text's point mirrors both intervals: 0 to 20 becomes −20 to 0.
    // `std::exchange` stores the new end while handing over the old one, so neither value is lost.
    if (textFlipCorrection(drawAngle + extraAngle) != 0) {
        u0 = -std::exchange(u1, -u0);
        v0 = -std::exchange(v1, -v0);
    }
    double left = x + u0;
    double right = x + u1;
    double top = y + v0;
    double bottom = y + v1;
    if (vertical) {
        // Along the text is up the drawing, across it to the right.
        left = x + v0;
        right = x + v1;
        top = y - u1;
        bottom = y - u0;
    }
    runningExtents.minX = minDouble(runningExtents.minX, graphicX(left));
    runningExtents.maxX = maxDouble(runningExtents.maxX, graphicX(right));
    runningExtents.minY = minDouble(runningExtents.minY, graphicY(top));
    runningExtents.maxY = maxDouble(runningExtents.maxY, graphicY(bottom));
}

gdi::Size textSize(gdi::DeviceContext &c, const gdi::Font &font, const std::u16string &text)
{
    c.selectFont(font);
    return c.textExtent(text);
}

void drawTextWithFont(double x, double y, const std::u16string &text, std::int32_t flags, const gdi::Font &font,
                      std::int32_t extraAngle, bool tracked)
{
    selectPen(15, 0);
    gdi::DeviceContext &c = canvas();
    c.selectFont(font);
    const std::int32_t f = adjustTextAlignment(flags, extraAngle);
    if (wholeTextBoxes) {
        widenByTextBox(c, x, y, c.textExtent(text), f, true, extraAngle);
    } else if (tracked) {
        const gdi::Size size = c.textExtent(text);
        // The vertical font's height lies along x, so a text standing on its bottom or baseline
        // reaches left of its point: a height of 25 at scale 2 takes 12 from x.
        if ((f & bottomBit) != 0)
            runningExtents.minX =
                minDouble(runningExtents.minX, graphicX(x - std::trunc(size.cy / drawScale)));
        if ((f & baselineBits) == 0)
            runningExtents.minX = minDouble(runningExtents.minX, graphicX(x));
    }
    const gdi::Point p = worldToDevice(x, y);
    drawDeviceText(p.x, p.y, text, f);
}

// With `drawScale` as divisor the results are world units, with 1.0 device units.
void measureWithFont(const gdi::Font &font, const std::u16string &text, double divisor, double *height,
                     double *width)
{
    const gdi::Size size = textSize(canvas(), font, text);
    if (height)
        *height = size.cy / divisor;
    if (width)
        *width = size.cx / divisor;
}

// Keeps texts that are no plain measure from `inchTextOfMillimetres`, which would make a number of
// them: "(5)" and "1a" stay as they are, "M20" is converted.
bool isMillimetreText(const std::u16string &text)
{
    if (text.empty() || text.find(u'(') != std::u16string::npos)
        return false;
    return !(text.size() >= 2 && (text[1] == u'a' || text[1] == u'd'));
}

std::int32_t elementFlags(double centring)
{
    return centring == 1.0 ? static_cast<std::int32_t>(gdi::TA_BASELINE | gdi::TA_CENTER)
                           : static_cast<std::int32_t>(gdi::TA_BASELINE);
}

} // namespace

// The former value is kept so that an inner object, when it ends, leaves the switch on for the
// outer one.
WholeTextBoxes::WholeTextBoxes() : m_previous(wholeTextBoxes) { wholeTextBoxes = true; }
WholeTextBoxes::~WholeTextBoxes() { wholeTextBoxes = m_previous; }

void drawDeviceText(std::int32_t x, std::int32_t y, const std::u16string &text, std::int32_t flags)
{
    if (extentsOnly)
        return;
    gdi::DeviceContext &c = canvas();
    // Without flags the context's current alignment applies, which is why the other path puts the
    // former one back.
    if (flags == 0) {
        c.textOut(x, y, text);
        return;
    }
    const std::uint32_t previous = c.setTextAlign(static_cast<std::uint32_t>(flags));
    c.textOut(x, y, text);
    if (previous != gdi::GDI_ERROR)
        c.setTextAlign(previous);
}

// Bottom right (10) becomes 0 and 0 becomes 10; bottom centred (14) becomes 6.
std::int32_t adjustTextAlignment(std::int32_t flags, std::int32_t extraAngle)
{
    if (textFlipCorrection(drawAngle + extraAngle) == 0)
        return flags;
    if ((flags & bottomBit) != 0)
        flags &= ~bottomBit;
    else if ((flags & baselineBits) != baselineBits)
        flags |= bottomBit;
    // Leaves before the right bit is touched; clearing it would break the centre mask.
    if ((flags & centreBits) == centreBits)
        return flags;
    if ((flags & rightBit) != 0)
        flags &= ~rightBit;
    else
        flags |= rightBit;
    return flags;
}

void drawText(double x, double y, const std::u16string &text, std::int32_t flags)
{
    selectPen(15, 0);
    gdi::DeviceContext &c = canvas();
    c.selectFont(mainFont);
    const std::int32_t f = adjustTextAlignment(flags, 0);
    // A turned font always changes the bottom bit, so differing flags are the sign of the turn.
    // The padding then changes ends to keep the gap on the same side of the letters.
    const std::u16string shown = f != flags ? moveBlanks(text) : text;
    if (wholeTextBoxes) {
        widenByTextBox(c, x, y, c.textExtent(shown), f, false, 0);
    } else if ((f & bottomBit) != 0 || (f & centreBits) == 0) {
        const gdi::Size size = c.textExtent(shown);
        if ((f & bottomBit) != 0)
            runningExtents.minY = minDouble(runningExtents.minY, graphicY(y - std::trunc(size.cy / drawScale)));
        if ((f & centreBits) == 0) {
            runningExtents.maxX = maxDouble(runningExtents.maxX, graphicX(x + std::trunc(size.cx / drawScale)));
            runningExtents.minX = minDouble(runningExtents.minX, graphicX(x));
        }
    }
    const gdi::Point p = worldToDevice(x, y);
    drawDeviceText(p.x, p.y, shown, f);
}

void drawMarkText(double x, double y, const std::u16string &text, std::int32_t flags) { drawText(x, y, text, flags); }

void drawVerticalText(double x, double y, const std::u16string &text, std::int32_t flags)
{
    drawTextWithFont(x, y, text, flags, verticalFont, 90, false);
}

void drawVerticalTextTracked(double x, double y, const std::u16string &text, std::int32_t flags)
{
    drawTextWithFont(x, y, text, flags, verticalFont, 90, true);
}

void measureText(const std::u16string &text, double divisor, double *height, double *width)
{
    measureWithFont(mainFont, text, divisor, height, width);
}

void measureVerticalText(const std::u16string &text, double divisor, double *height, double *width)
{
    measureWithFont(verticalFont, text, divisor, height, width);
}

void drawTextMetric(double x, double y, std::int32_t unitSelector, double centring, const std::u16string &text)
{
    if (unitSelector != 0 && unitSelector != 1)
        return;
    drawText(x, y, text, elementFlags(centring));
}

void drawTextImperial(double x, double y, std::int32_t unitSelector, double centring, const std::u16string &text)
{
    if (unitSelector != 0 && unitSelector != 2)
        return;
    // Selector 2 texts are written as they stand; "100" under selector 0 becomes "3.937".
    const bool convert = unitSelector == 0 && isMillimetreText(text);
    drawText(x, y, convert ? inchTextOfMillimetres(text) : text, elementFlags(centring));
}

std::u16string inchTextOfMillimetres(const std::u16string &text)
{
    // "M20" is read as "020" and gives 0.787. With digits alone, `strtod` can neither stop early
    // nor depend on the locale.
    std::string digits;
    for (char16_t c : text)
        digits += (c >= u'0' && c <= u'9') ? static_cast<char>(c) : '0';
    const double inches = std::strtod(digits.c_str(), nullptr) * inchesPerMillimetre;

    char buffer[64];
    // `to_chars` writes a point whatever the locale, so the separator is exchanged afterwards. A
    // number too long for the buffer returns the text unconverted.
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, inches, std::chars_format::fixed, 3);
    if (error != std::errc())
        return text;
    // The decimal separator of the user's settings, as the C run time has
    // them; a separator of more than one byte falls back to the point.
    const char *point = std::localeconv()->decimal_point;
    const char separator = point && point[0] != '\0' && point[1] == '\0' && static_cast<unsigned char>(point[0]) < 0x80
                               ? point[0]
                               : '.';
    std::u16string out;
    for (const char *p = buffer; p != end; ++p)
        out += *p == '.' ? static_cast<char16_t>(separator) : static_cast<char16_t>(*p);
    return out;
}

} // namespace zapra::draw
