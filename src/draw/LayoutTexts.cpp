/*
 * Turns numbers, weld sizes and record entries into the short texts of a drawing. Number texts go
 * through std::to_chars into a local buffer, so the locale never changes the decimal point, and
 * are then widened to UTF-16. The weld text depends on the unit code in workingView and the
 * position text on the items in workingParts, so both records must be filled before the calls.
 */
#include "draw/LayoutTexts.h"

#include "draw/AnsiText.h"
#include "draw/WorkingRecords.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace zapra::draw {

namespace {

// One byte becomes one UTF-16 unit, which holds for ASCII such as the digits, sign and point that
// to_chars writes.
std::u16string widen(std::string_view text) { return std::u16string(text.begin(), text.end()); }

/// Weld sizes in tenths of a millimetre and the fillet leg that an
/// imperial drawing writes for them.
struct InchFraction
{
    long long tenths;
    const char16_t *text;
};

constexpr InchFraction inchFractions[] = {
    {30, u"3/16\""},    {35, u"1/4\""},     {40, u"1/4\""},    {45, u"5/16\""},   {50, u"5/16\""},
    {55, u"5/16\""},    {60, u"3/8\""},     {70, u"7/16\""},   {75, u"7/16\""},   {80, u"15/32\""},
    {85, u"1/2\""},     {90, u"9/16\""},    {95, u"9/16\""},   {105, u"5/8\""},   {125, u"3/4\""},
    {135, u"13/16\""},  {155, u"7/8\""},    {180, u"1 1/16\""}, {185, u"1 1/16\""}, {200, u"1 1/8\""},
    {205, u"1 3/16\""},
};

bool isImperial(char16_t unit) { return unit == u'I' || unit == u'i'; }

} // namespace

std::u16string formatInchFraction(double value)
{
    if (!std::isfinite(value))
        return {};
    // The tenths are taken from the product in extended precision, so that
    // a size stored just below its decimal value (4.1) counts one less.
    const long double product = std::trunc(static_cast<long double>(value) * 10.0L);
    if (product == 0.0L)
        return {};
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    const std::u16string number = error == std::errc() ? widen(std::string_view(buffer, end - buffer)) : u"";
    if (!isImperial(workingView.UnitCode[0]))
        return number;
    // The bound keeps the cast to long long in range. Only an exact match of the tenths counts,
    // with no rounding to a neighbour: 4.2 gives 42, which is not in the table, and becomes 4.2mm.
    if (std::fabs(product) < 1000.0L) {
        const long long n = static_cast<long long>(product);
        for (const InchFraction &fraction : inchFractions)
            if (fraction.tenths == n)
                return fraction.text;
    }
    return number + u"mm";
}

double weldSizeMillimetres(std::int32_t tenths) { return tenths / 10.0; }

std::u16string positionTextOfType(const std::u16string &code)
{
    // An empty code matches the first item whose type code is empty too.
    for (const TUebergabe1Item &item : workingParts.Items) {
        const std::u16string_view typeCode(item.TypeCode, std::char_traits<char16_t>::length(item.TypeCode));
        if (typeCode == code)
            return std::u16string(item.PositionText, std::char_traits<char16_t>::length(item.PositionText));
    }
    return {};
}

char narrowChar(char16_t c)
{
    char byte = 0;
    return wideToAnsi(c, byte) ? byte : '\0';
}

std::u16string variantTextOfNumber(std::uint32_t n)
{
    switch (n) {
    case 0:
        return {};
    case 9:
        return u"0C";
    case 10:
        return u"0D";
    case 20:
        return u"10";
    case 21:
        return u"20";
    case 22:
        return u"30";
    case 23:
        return u"40";
    case 24:
        return u"50";
    default:
        break;
    }
    // Widening before the subtraction keeps numbers below 10 from wrapping round: 14 gives 04, 3
    // gives 0-7.
    const long long rest = static_cast<long long>(n) - 10;
    char buffer[24];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, rest);
    (void)error;
    return u"0" + widen(std::string_view(buffer, end - buffer));
}

std::u16string intToText(std::int32_t n)
{
    char buffer[16];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, n);
    (void)error;
    return widen(std::string_view(buffer, end - buffer));
}

} // namespace zapra::draw
