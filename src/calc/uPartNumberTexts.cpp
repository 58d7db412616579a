#include "calc/uPartNumberTexts.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace parttext {

namespace {

QChar ptDecimalPoint()
{
    return ProgramDecimalSeparator();
}

/// printf-exact fixed text with a '.' point, independent of any locale.
std::string ptFixedAscii(double value, int decimals)
{
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed,
                                      std::max(decimals, 0));
    if (result.ec != std::errc())
        return "0";
    return std::string(buffer, result.ptr);
}

QString ptWithPoint(const std::string &ascii)
{
    QString text = QString::fromLatin1(ascii.data(), static_cast<qsizetype>(ascii.size()));
    text.replace(QLatin1Char('.'), ptDecimalPoint());
    return text;
}

QString ptNonFinite(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

} // namespace

QString IntText(std::int64_t value)
{
    return QString::number(value);
}

QString FixedText(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return ptNonFinite(value).rightJustified(width, QLatin1Char(' '));
    return ptWithPoint(ptFixedAscii(value, decimals)).rightJustified(width, QLatin1Char(' '));
}

QString F1Text(double value)
{
    return FixedText(value, 3, 1);
}

QString InchText(double value)
{
    return F1Text(value / 25.4);
}

QString W0Text(double value, int width)
{
    return FixedText(value, width, 0);
}

QString GenText(double value)
{
    return zapra::GeneralFloatText(value, ptDecimalPoint());
}

QString TravelText(double value, int precision, int decimals)
{
    if (!std::isfinite(value))
        return ptNonFinite(value);
    precision = std::max(precision, 2);
    decimals = std::max(decimals, 0);
    if (value == 0.0)
        return ptWithPoint(ptFixedAscii(0.0, decimals));

    // The value rounded to `precision` significant digits tells how many
    // whole digits it has.
    char buffer[64];
    const auto sci = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
    const std::string mantissaAndExponent(buffer, sci.ptr);
    const std::size_t e = mantissaAndExponent.find('e');
    const int exponent = std::atoi(mantissaAndExponent.c_str() + e + 1);

    if (exponent + 1 > precision) {
        const QString mantissa = ptWithPoint(mantissaAndExponent.substr(0, e));
        return mantissa + (exponent < 0 ? QStringLiteral("E-") : QStringLiteral("E+")) + QString::number(std::abs(exponent));
    }
    // One rounding of the value to the smaller number of decimals, then
    // zeros up to `decimals`.
    const int kept = std::clamp(precision - 1 - exponent, 0, decimals);
    std::string text = ptFixedAscii(value, kept);
    if (decimals > kept) {
        if (kept == 0)
            text += '.';
        text.append(static_cast<std::size_t>(decimals - kept), '0');
    }
    return ptWithPoint(text);
}

QString FeetInchText(double millimetres)
{
    const double inches = millimetres / 25.4;
    const double wholeFeet = std::trunc(inches / 12.0);
    const double exactRest = inches - 12.0 * wholeFeet;
    // Three decimals while the text fits the stored column; with more
    // digits before the point (10 ft and more with two-digit inches) fewer,
    // so that what the drawing shows is what the support record keeps.
    QString text;
    for (int decimals = 3; decimals >= 0; --decimals) {
        const double scale = std::pow(10.0, decimals);
        double feet = wholeFeet;
        double rest = std::nearbyint(exactRest * scale) / scale; // the default rounding mode: halves to even
        // Fewer decimals can round the inches up to a whole foot.
        if (std::fabs(rest) >= 12.0) {
            feet += rest > 0 ? 1.0 : -1.0;
            rest -= rest > 0 ? 12.0 : -12.0;
        }
        text = IntText(static_cast<std::int64_t>(feet)) + QStringLiteral("'-") + GenText(rest) + QLatin1Char('"');
        if (text.size() <= FeetInchTextMaxChars)
            break;
    }
    return text;
}

} // namespace parttext
