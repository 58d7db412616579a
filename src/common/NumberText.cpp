/*
 * Writes doubles as decimal text in fixed, precision-limited and general form, and parses whole
 * numbers from text. Each writer lets snprintf produce the magnitude in scientific notation, takes
 * the digits and the decimal exponent from that, and then places separator, zeros and sign itself.
 * FixedPrecisionText decides by the count of integer digits whether FixedPointText or ExponentText
 * does the writing. No state is kept between calls.
 */
#include "common/NumberText.h"

#include <stdexcept>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace zapra {

// Treats the digits as one string with the point after the first intDigits characters, so cutting
// and rounding work on characters. 1.005 is stored as 1.00499999999999989, so two decimals give
// "1.00".
QString FixedPointText(double value, int decimals, QChar point)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    decimals = std::clamp(decimals, 0, 18);

    // 18 significant digits of the magnitude: d.ddddddddddddddddde±x.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    std::string digits;
    const char *p = buffer;
    // Copying digits alone makes the result independent of the separator that the C locale puts
    // into the buffer.
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;

    // Digits before the point: exponent + 1 (may be zero or negative).
    int intDigits = exponent + 1;
    // A value below 1 needs one integer digit: 0.125 has exponent -1, so one zero goes in front
    // and the digits start with 0125.
    if (intDigits < 1) {
        digits.insert(0, static_cast<std::size_t>(1 - intDigits), '0');
        intDigits = 1;
    }
    const std::size_t keep = static_cast<std::size_t>(intDigits + decimals);
    // The first dropped digit, digits[keep], must exist: 1e20 with two decimals keeps 23 digits,
    // so the 18 are filled up to 24.
    if (digits.size() < keep + 1)
        digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t i = keep;
        // Carries through trailing nines. 9.99 with one decimal keeps "99" and drops a 9; the
        // result "100" has one more integer digit and reads "10.0".
        while (i > 0) {
            --i;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                ++digits[i];
                break;
            }
            if (i == 0) {
                digits.insert(digits.begin(), '1');
                ++intDigits;
            }
        }
    }
    // Leading zeros of the integer part, one kept.
    std::size_t lead = 0;
    while (lead + 1 < static_cast<std::size_t>(intDigits) && digits[lead] == '0')
        ++lead;
    const std::string whole = digits.substr(lead, static_cast<std::size_t>(intDigits) - lead);
    const std::string fraction = digits.substr(static_cast<std::size_t>(intDigits));

    // Tested after rounding, so that -0.004 with two decimals gives "0.00" without a sign.
    const bool zero = digits.find_first_not_of('0') == std::string::npos;
    QString text;
    if (value < 0 && !zero)
        text += QLatin1Char('-');
    text += QString::fromLatin1(whole.data(), static_cast<qsizetype>(whole.size()));
    if (decimals > 0) {
        text += point;
        text += QString::fromLatin1(fraction.data(), static_cast<qsizetype>(fraction.size()));
    }
    return text;
}

namespace {

/// 18 significant digits of the magnitude and the decimal exponent of the
/// first one (0 for zero).
std::string SignificantDigits(double value, int &exponent)
{
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    std::string digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    return digits;
}

QString ExponentText(double value, int precision, QChar point)
{
    int exponent = 0;
    std::string digits = SignificantDigits(value, exponent);
    // At least one digit is kept; the carry loop relies on it, since it decrements i before
    // reading.
    const std::size_t keep = static_cast<std::size_t>(std::max(precision, 1));
    const bool roundUp = digits.size() > keep && digits[keep] >= '5';
    digits.resize(keep, '0');
    if (roundUp) {
        std::size_t i = keep;
        for (;;) {
            --i;
            if (digits[i] != '9') {
                ++digits[i];
                break;
            }
            digits[i] = '0';
            if (i == 0) {
                // Every kept digit was a 9. 99999 with precision 4 turns into 1000 with the
                // exponent raised to 5 and, after the zeros are dropped, reads "1E5".
                digits.insert(digits.begin(), '1');
                digits.pop_back();
                ++exponent;
                break;
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    QString text;
    if (value < 0)
        text += QLatin1Char('-');
    text += QLatin1Char(digits[0]);
    if (digits.size() > 1)
        text += point + QString::fromLatin1(digits.data() + 1, static_cast<qsizetype>(digits.size() - 1));
    return text + QLatin1Char('E') + QString::number(exponent);
}

} // namespace

QString FixedPrecisionText(double value, int precision, int decimals, QChar point)
{
    if (std::isnan(value) || std::isinf(value))
        return FixedPointText(value, decimals, point);
    decimals = std::clamp(decimals, 0, 18);
    precision = std::clamp(precision, 1, 18);
    int exponent = 0;
    SignificantDigits(value, exponent);
    // Zero or negative for values below 1, which allows more decimals: 0.00012345 with 3, 8 has
    // intDigits -3, so six decimals are kept and the text is "0.00012300".
    const int intDigits = value == 0.0 ? 1 : exponent + 1;
    if (intDigits > precision)
        return ExponentText(value, precision, point);
    // Rounded once, at the more restrictive of the two positions.
    const int kept = std::min(decimals, precision - intDigits);
    QString text = FixedPointText(value, kept, point);
    qsizetype whole = text.indexOf(point);
    if (whole < 0)
        whole = text.size();
    // 999.6 with 3, 1 passes the earlier check with three integer digits but rounds to "1000", so
    // it is written as "1E3".
    if (whole - (text.startsWith(QLatin1Char('-')) ? 1 : 0) > precision)
        return ExponentText(value, precision, point); // rounding carried into a new digit
    if (decimals > kept) {
        // Text rounded to no decimals has no separator yet.
        if (kept == 0)
            text += point;
        text += QString(decimals - kept, QLatin1Char('0'));
    }
    return text;
}

QString GeneralFloatText(double value, QChar point)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    if (value == 0.0)
        return QStringLiteral("0");
    char buffer[40];
    // Rounding to 15 digits removes binary noise: 0.30000000000000004 becomes "0.3".
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string digits;
    const char *p = buffer;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();

    QString text;
    if (value < 0)
        text += QLatin1Char('-');
    const auto latin = [](const std::string &s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); };
    // The exponent is that of the rounded digits, so a value that rounds up to 1e15 already takes
    // the exponent form.
    if (exponent >= 15 || exponent < -5) {
        text += QLatin1Char(digits[0]);
        if (digits.size() > 1)
            text += point + latin(digits.substr(1));
        text += QLatin1Char('E') + QString::number(exponent);
    } else if (exponent < 0) {
        // 0.00123 has exponent -3 and gets two zeros between the separator and its digits.
        text += QLatin1Char('0') + QString(point) + QString(-exponent - 1, QLatin1Char('0')) + latin(digits);
    } else {
        const std::size_t whole = static_cast<std::size_t>(exponent) + 1;
        // Restores the integer zeros stripped above: 1500 is left as "15" with whole 4 and gets
        // two back.
        if (digits.size() <= whole) {
            text += latin(digits) + QString(static_cast<qsizetype>(whole - digits.size()), QLatin1Char('0'));
        } else {
            text += latin(digits.substr(0, whole)) + QString(point) + latin(digits.substr(whole));
        }
    }
    return text;
}

int StrToInt(const QString &text)
{
    bool ok = false;
    // Decimal notation only; empty text fails as well. The message quotes the text untrimmed.
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return value;
}

std::int64_t StrToInt64(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid integer value");
    return value;
}

} // namespace zapra
