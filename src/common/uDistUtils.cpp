/*
 * Converts lengths between millimetres and feet with inches, reads typed feet-and-inch texts and
 * writes lengths as text. Inside, a length is a sign, whole feet and inches, with the sign kept
 * apart so that it covers feet and inches together. Millimetres pass through MM2FeetInch, which
 * rounds and carries, before the text functions format the parts; typed text passes through
 * ParseFeetInchText, which reports a code instead of throwing for malformed input. Both directions
 * rest on the number helpers at the top, which take the decimal separator from the program's
 * settings and not from the C++ locale.
 */
#include "common/uDistUtils.h"
#include "common/FormatSettings.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// ---------------------------------------------------------------------------
// Number helpers with the run-time semantics the formats rely on

/// The decimal separator of the program's format settings.
QChar DecimalSeparator()
{
    return ProgramDecimalSeparator();
}

/// Trim as the run time does: blanks and control characters at both ends.
QString TrimText(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

/// 10^n, exact as far as the type allows; a negative n gives 1 / 10^-n.
long double IntPower10(int n)
{
    long double result = 1.0L;
    for (int i = 0; i < std::abs(n); ++i)
        result *= 10.0L;
    return n < 0 ? 1.0L / result : result;
}

/// Round to the nearest whole number, halves to even (the FPU default the
/// run time's Round uses). Never answers a negative zero.
long double RoundHalfEven(long double x)
{
    if (!std::isfinite(x))
        return x;
    // Working from the floor serves negative values as well: -2.5 has floor -3 and difference 0.5,
    // and as -3 is odd the result is -2. In the same way 2.5 gives 2 and 3.5 gives 4.
    const long double lower = std::floor(x);
    const long double diff = x - lower;
    long double result = lower;
    if (diff > 0.5L || (diff == 0.5L && std::fmod(lower, 2.0L) != 0.0L))
        result = lower + 1.0L;
    // Adding positive zero turns -0.0 into 0.0 and leaves other results alone.
    return result + 0.0L;
}

/// x × 10^decimals rounded (halves to even) ÷ 10^decimals.
long double RoundToDecimals(long double x, int decimals)
{
    const long double factor = IntPower10(decimals);
    return RoundHalfEven(x * factor) / factor;
}

/// Truncation toward zero into an integer; a value outside the integer
/// range is an invalid operation.
int TruncToInt(long double x)
{
    const long double whole = std::trunc(x);
    // Written as a negated "inside the range" test so that NaN, for which both comparisons are
    // false, throws as well. The check has to come before the cast, which is undefined for a value
    // that does not fit.
    if (!(whole >= static_cast<long double>(INT_MIN) && whole <= static_cast<long double>(INT_MAX)))
        throw std::out_of_range("Invalid floating point operation");
    return static_cast<int>(whole);
}

bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// Reads a number as the run time's text-to-float does with the program's
/// format settings: blanks around it, an optional sign, digits with the
/// decimal separator, an optional exponent; no group separators.
bool TextToFloat(const QString &text, long double &value)
{
    // Only blanks are skipped here, whereas TrimText also drops control characters. On every
    // failure path value is left untouched.
    qsizetype pos = 0;
    qsizetype end = text.size();
    while (pos < end && text.at(pos) == u' ')
        ++pos;
    while (end > pos && text.at(end - 1) == u' ')
        --end;

    bool negative = false;
    if (pos < end && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    // The number is copied into plain with '.' as its point, because std::from_chars knows no
    // other separator. The sign is kept out of it, since from_chars refuses a leading '+'.
    std::string plain;
    int mantissaDigits = 0;
    while (pos < end && IsAsciiDigit(text.at(pos))) {
        plain += static_cast<char>(text.at(pos).unicode());
        ++pos;
        ++mantissaDigits;
    }
    if (pos < end && text.at(pos) == DecimalSeparator()) {
        plain += '.';
        ++pos;
        while (pos < end && IsAsciiDigit(text.at(pos))) {
            plain += static_cast<char>(text.at(pos).unicode());
            ++pos;
            ++mantissaDigits;
        }
    }
    // Digits on either side of the separator count together, so ".5" and "5." are numbers while a
    // lone separator is not.
    if (mantissaDigits == 0)
        return false;
    if (pos < end && (text.at(pos) == u'e' || text.at(pos) == u'E')) {
        plain += 'e';
        ++pos;
        if (pos < end && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
            plain += static_cast<char>(text.at(pos).unicode());
            ++pos;
        }
        int exponentDigits = 0;
        while (pos < end && IsAsciiDigit(text.at(pos))) {
            plain += static_cast<char>(text.at(pos).unicode());
            ++pos;
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over makes the text invalid. With ',' as the separator, "1.5" stops at the
    // point and is refused, not read as 1.
    if (pos != end)
        return false;

    long double parsed = 0.0L;
    const char *first = plain.data();
    const char *last = first + plain.size();
    const auto [ptr, ec] = std::from_chars(first, last, parsed);
    // A number too large or too small for long double also ends here as a failure, through the
    // error code.
    if (ec != std::errc() || ptr != last)
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

long double StrToFloat(const QString &text)
{
    long double value = 0.0L;
    if (!TextToFloat(text, value))
        throw std::invalid_argument("'" + text.toStdString() + "' is not a valid floating point value");
    // Throws std::invalid_argument for text that is no number; ParseFeetInchText depends on that
    // type to turn the failure into a code.
    return value;
}

/// Decimal digits of a value as the run time's float-to-decimal gives them:
/// value = 0.Digits × 10^Exponent. The value is first taken to 18
/// significant digits, then rounded (a dropped digit of 5 or more rounds
/// the magnitude up) to at most `precision` significant digits and at most
/// `decimals` digits after the point. Digits has no trailing zeros; it is
/// empty for zero.
struct TDecimalDigits
{
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

TDecimalDigits FloatToDecimal(long double value, int precision, int decimals)
{
    TDecimalDigits result;
    if (value == 0.0L)
        return result;

    constexpr int ExpandedDigits = 18;
    char buffer[64];
    // The value must be finite: the lines below take the text apart as one digit, a point, 17
    // digits and an exponent. Both number formats sort out NaN and infinity before they call this.
    const auto conversion = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                          std::chars_format::scientific, ExpandedDigits - 1);
    const std::string text(buffer, conversion.ptr);
    const std::size_t ePos = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, ePos - 2);
    // One is added because the digits are read as 0.Digits and not as d.ddd: 123.456 is written as
    // 1.23456...e+02 and so gets exponent 3.
    int exponent = std::stoi(text.substr(ePos + 1)) + 1;

    // The number of leading digits that survive. For 123.456 with two decimals and precision 15 it
    // is min(15, 3 + 2) = 5, so 12345 remains, the dropped 6 rounds it up to 12346, and the value
    // reads 123.46. A negative count means that the value lies wholly below the last decimal kept,
    // which gives zero.
    const int keep = std::min(precision, exponent + decimals);
    if (keep < 0)
        return result;
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            int pos = keep - 1;
            while (pos >= 0 && digits[static_cast<std::size_t>(pos)] == '9') {
                digits[static_cast<std::size_t>(pos)] = '0';
                --pos;
            }
            if (pos >= 0) {
                ++digits[static_cast<std::size_t>(pos)];
            } else {
                // All kept digits were nines, or none were kept. For 9.996 with two decimals, 999
                // turns to 000, the 1 goes in front and the exponent rises from 1 to 2, giving 10.
                // For 0.6 without decimals nothing is kept, and the inserted 1 makes the value 1.
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return result;
    // Set only once digits are known to remain, so a negative value that rounds to zero carries no
    // minus sign.
    result.Negative = value < 0.0L;
    result.Digits = digits;
    result.Exponent = exponent;
    return result;
}

QString SpecialValueText(long double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
}

/// The run time's general number format: at most `precision` significant
/// digits, no trailing zeros; scientific ("1.5E-7", "1E20") when the value
/// has more whole digits than the precision or is below 0.0001.
QString GeneralFloatText(long double value, int precision)
{
    if (!std::isfinite(value))
        return SpecialValueText(value);
    // 9999 decimals is high enough for ordinary lengths that the precision alone sets the limit.
    const TDecimalDigits d = FloatToDecimal(value, precision, 9999);
    if (d.Digits.empty())
        return QStringLiteral("0");

    const QChar separator = DecimalSeparator();
    QString text;
    if (d.Negative)
        text += u'-';
    const QString digits = QString::fromLatin1(d.Digits);
    // The exponent counts from 0.Digits, so -3 stands for 0.0001, the smallest power of ten still
    // written plainly. The three branches after this one handle 0.05 (digits 5, exponent -1), 1500
    // (digits 15, exponent 4) and 63.5 (digits 635, exponent 2).
    if (d.Exponent > precision || d.Exponent < -3) {
        text += digits.at(0);
        if (digits.size() > 1)
            text += separator + digits.mid(1);
        text += u'E' + QString::number(d.Exponent - 1);
    } else if (d.Exponent <= 0) {
        text += u'0';
        text += separator + QString(-d.Exponent, u'0') + digits;
    } else if (digits.size() <= d.Exponent) {
        text += digits + QString(d.Exponent - digits.size(), u'0');
    } else {
        text += digits.left(d.Exponent) + separator + digits.mid(d.Exponent);
    }
    return text;
}

/// The run time's fixed-point format with `precision` significant digits and
/// `decimals` decimals (0..18); general format when the value has more whole
/// digits than the precision.
QString FixedFloatText(long double value, int precision, int decimals)
{
    if (!std::isfinite(value))
        return SpecialValueText(value);
    decimals = std::clamp(decimals, 0, 18);
    const TDecimalDigits d = FloatToDecimal(value, precision, decimals);
    if (d.Exponent > precision)
        return GeneralFloatText(value, precision);

    const QString digits = QString::fromLatin1(d.Digits);
    QString text;
    if (d.Negative)
        text += u'-';
    if (d.Exponent <= 0)
        text += u'0';
    else
        text += digits.left(d.Exponent) + QString(std::max<qsizetype>(0, d.Exponent - digits.size()), u'0');
    if (decimals > 0) {
        // Digits come without trailing zeros, so the fraction is cut out and then padded. For 63.5
        // with three decimals it is "5", filled up to "500"; for 0.05 the negative exponent first
        // puts one zero in front, giving "05".
        QString fraction = d.Exponent < 0 ? QString(-d.Exponent, u'0') + digits
                                          : digits.mid(std::min<qsizetype>(d.Exponent, digits.size()));
        fraction = fraction.left(decimals);
        text += DecimalSeparator() + fraction + QString(decimals - fraction.size(), u'0');
    }
    return text;
}

void StripTrailingZeros(QString &text)
{
    // Call this only for text that holds a decimal separator: without one it would eat whole
    // digits and turn 100 into 1.
    while (text.endsWith(u'0'))
        text.chop(1);
}

void StripTrailingSeparator(QString &text, QChar separator)
{
    if (text.endsWith(separator))
        text.chop(1);
}

QString InchMarkText()
{
    return QString(QChar(InchMark));
}

} // namespace

// ---------------------------------------------------------------------------
// Conversions

long double FeetInch2MM(int sign, long double feet, long double inch)
{
    // The sign multiplies the sum, so feet and inch are given as magnitudes: -1, 5 and 3 give -(60
    // + 3) × 25.4 = -1600.2 mm.
    return (feet * 12 * MMPerInch + inch * MMPerInch) * sign;
}

long double FeetInch2MMRounded(int sign, int decimals, long double feet, long double inch)
{
    return RoundToDecimals(FeetInch2MM(sign, feet, inch), decimals);
}

void MM2FeetInch(int decimals, int &sign, int &feet, long double mm, long double &inch)
{
    sign = mm >= 0 ? 1 : -1;
    if (sign < 0)
        mm = -mm;
    // Throws std::out_of_range when the feet do not fit an int or mm is NaN. A quotient that falls
    // just short of a whole number through floating-point error truncates one foot too low; the
    // inches then round to 12 and the carry below restores the foot. For -1600.2 mm the results
    // are sign -1, feet 5 and inch 3.
    feet = TruncToInt(mm / MMPerFoot);
    inch = RoundToDecimals((mm - static_cast<long double>(feet) * 12 * MMPerInch) / MMPerInch, decimals);
    // Rounding may reach a whole foot (304.79 mm is 11.9996 in, 12.00 with
    // two decimals): carry it, so that no text ever shows 12 inches.
    if (inch >= 12) {
        feet += 1;
        inch -= 12;
    }
}

long double MM2InchRounded(int decimals, long double mm)
{
    const long double factor = IntPower10(decimals);
    // Scaled before the division, so the value is rounded only once: 38.1 mm with one decimal is
    // 381 / 25.4 = 15, then 15 / 10 = 1.5 in.
    return RoundHalfEven(mm * factor / MMPerInch) / factor;
}

long double FractionText2Float(const QString &text)
{
    // Blanks around the text do not count, so that " 3 1/2" (the inches of
    // 5' 3 1/2") reads like "3 1/2".
    const QString trimmed = TrimText(text);
    const qsizetype slash = trimmed.indexOf(u'/');
    if (slash < 0)
        return StrToFloat(trimmed);

    // The first blank parts the whole number from the fraction. In "3 1/2" it stands at 1 and the
    // slash at 3, so the parts are 3, 1 and 2 and the result is 3.5. A blank next to the slash is
    // not accepted: "1 /2" leaves the numerator empty and "1/ 2" takes "1/" for the whole number,
    // and both throw std::invalid_argument.
    const qsizetype blank = trimmed.indexOf(u' ');
    QString wholeText = blank < 0 ? QString() : TrimText(trimmed.left(blank));
    if (wholeText.isEmpty())
        wholeText = QStringLiteral("0");
    const qsizetype numeratorStart = blank < 0 ? 0 : blank + 1;
    const QString numeratorText = TrimText(trimmed.mid(numeratorStart, std::max<qsizetype>(0, slash - numeratorStart)));
    const QString denominatorText = TrimText(trimmed.mid(slash + 1));

    const long double whole = StrToFloat(wholeText);
    const long double numerator = StrToFloat(numeratorText);
    const long double denominator = StrToFloat(denominatorText);
    // A type of its own, distinct from the one for bad digits; ParseFeetInchText catches both.
    if (denominator == 0.0L)
        throw std::domain_error("Floating point division by zero");
    return whole + numerator / denominator;
}

int ParseFeetInchText(const QString &text, QChar feetMark, QChar inchMark, bool normalise,
                      int &sign, int &feet, long double &inch)
{
    // Every failure goes through here, so feet and inch are zero whenever the code is not
    // FeetInchParseOk. The sign is not reset: it keeps the caller's value for an empty text and
    // otherwise the one read.
    const auto fail = [&feet, &inch](int code) {
        feet = 0;
        inch = 0.0L;
        return code;
    };

    QString s = TrimText(text);
    if (s.isEmpty())
        return fail(FeetInchEmptyText);

    sign = 1;
    if (s.front() == u'+' || s.front() == u'-') {
        if (s.front() == u'-')
            sign = -1;
        s.remove(0, 1);
    }

    // Positions are taken after the leading sign is removed, so a "-" found here is not that sign.
    // The checks that follow are ordered, and the first to match decides the code that is
    // returned.
    const qsizetype f = s.indexOf(feetMark); // -1 when absent
    const qsizetype i = s.indexOf(inchMark);
    const qsizetype h = s.indexOf(u'-');

    if (f == 0)
        return fail(FeetInchFeetMarkFirst);
    if (i >= 0 && i != s.size() - 1)
        return fail(FeetInchMarkNotLast);
    if (f >= 0 && s.indexOf(feetMark, f + 1) >= 0)
        return fail(FeetInchTwoFeetMarks);
    if (f < 0 && i < 0 && h >= 0)
        return fail(FeetInchDashWithoutMarks);
    if (i >= 0 && h >= 0 && (h < f || h > i))
        return fail(FeetInchMisplacedDash);

    int wholeFeet = 0;
    long double feetFraction = 0.0L;
    if (f > 0) {
        long double feetValue = 0.0L;
        if (!TextToFloat(TrimText(s.left(f)), feetValue))
            return fail(FeetInchFeetNoNumber);
        // Feet may have a fraction. It is split off here and added to the inches below as
        // twelfths: 1.5' becomes 1 foot and 6 inches. The range check must come before the cast to
        // int.
        const long double truncated = std::trunc(feetValue);
        if (!(truncated >= INT_MIN && truncated <= INT_MAX))
            return fail(FeetInchFeetNoNumber);
        wholeFeet = static_cast<int>(truncated);
        feetFraction = feetValue - truncated;
    }

    // Without a feet mark the inches start at the beginning of the text, so a bare 5 means five
    // inches. In 5'-3 1/2" the feet mark is at 1 and the dash at 2, so start moves to 3 and the
    // inch text is "3 1/2".
    qsizetype start = f >= 0 ? f + 1 : 0;
    if (h >= 0 && h >= start) {
        // The "-" separates feet and inches; anything but blanks before it
        // (5-3", 5'3-1/2") would otherwise be dropped without a word.
        if (!TrimText(s.mid(start, h - start)).isEmpty())
            return fail(FeetInchMisplacedDash);
        start = h + 1;
    }
    const qsizetype end = i >= 0 ? i : s.size();
    const QString inchText = s.mid(start, std::max<qsizetype>(0, end - start));

    long double inches = 0.0L;
    // Nothing after the feet mark means zero inches, so 5' alone is valid.
    if (!inchText.isEmpty()) {
        try {
            inches = FractionText2Float(inchText);
        } catch (const std::invalid_argument &) {
            return fail(FeetInchInchesNoNumber);
        } catch (const std::domain_error &) {
            return fail(FeetInchInchesNoNumber);
        }
    }

    inches = feetFraction * 12 + inches;

    // Without normalise the inches stay as typed, so 5' 14" gives 5 and 14. With it, trunc(14 /
    // 12) = 1 foot is carried and the result is 6 and 2. The sum is checked as a long double
    // because it may exceed an int.
    if (normalise) {
        const long double carried = std::trunc(inches / 12);
        const long double newFeet = wholeFeet + carried;
        if (!(newFeet >= INT_MIN && newFeet <= INT_MAX))
            return fail(FeetInchInchesNoNumber);
        wholeFeet = static_cast<int>(newFeet);
        inches -= carried * 12;
    }

    feet = wholeFeet;
    inch = inches;
    return FeetInchParseOk;
}

// ---------------------------------------------------------------------------
// Texts

QString MM2FeetInchText(bool dash, int decimals, long double mm)
{
    int sign = 1;
    int feet = 0;
    long double inch = 0.0L;
    // The inches must be rounded here, before formatting: FeetPartText decides by inch == 0
    // whether a separator follows the feet.
    MM2FeetInch(decimals, sign, feet, mm, inch);
    return FeetInchDecimalText(sign, feet, dash, inch, decimals);
}

QString FeetPartText(int sign, int feet, bool dash, long double inch)
{
    QString text;
    // A zero length gets neither sign nor feet, so the callers' text is just "0", which they test
    // for in order to leave out the inch mark.
    if (feet == 0 && inch == 0.0L)
        return text;
    if (sign == -1)
        text += u'-';
    if (feet != 0) {
        text += QString::number(feet) + QChar(FeetMark);
        if (inch != 0.0L)
            text += dash ? u'-' : u' ';
    }
    return text;
}

QString FeetInchDecimalText(int sign, int feet, bool dash, long double inch, int decimals)
{
    // 5 feet and 3.5 inches with dash give 5'-3.5", and with no inches 5'0", as the separator is
    // written only before inches other than zero.
    QString text = FeetPartText(sign, feet, dash, inch) + RoundedFloatText(decimals, true, inch);
    if (text != QLatin1String("0"))
        text += InchMarkText();
    return text;
}

int NearestFractionNumerator(int denominator, long double value)
{
    // Truncation gives the lower neighbour for a value of zero or more, and the nearer of n and n
    // + 1 is returned; on a tie n wins. For 0.375 in quarters, 1.5 truncates to 1, both neighbours
    // are 0.125 away, and 1 is the answer.
    const int n = TruncToInt(value * denominator);
    const auto distance = [denominator, value](int numerator) {
        return std::fabs(static_cast<long double>(numerator) / denominator - value);
    };
    if (distance(n) <= distance(n + 1) && distance(n) <= distance(n - 1))
        return n;
    return n + 1;
}

void NearestInchFraction(int largestDenominator, int &numerator, int &denominator, long double value)
{
    if (largestDenominator < 2)
        largestDenominator = 2;
    denominator = 2;
    numerator = NearestFractionNumerator(denominator, value);
    long double bestDistance = std::fabs(static_cast<long double>(numerator) / denominator - value);
    // Denominators double up to the limit given, and to 64 at the most. A finer one replaces the
    // best only when it is strictly closer, so an equal value keeps the smaller denominator: 0.375
    // starts as 1/2, is not improved by 1/4, becomes 3/8, and is not replaced by 6/16.
    for (int finer = 4; finer <= 64 && finer <= largestDenominator; finer *= 2) {
        const int n = NearestFractionNumerator(finer, value);
        const long double distance = std::fabs(static_cast<long double>(n) / finer - value);
        if (distance < bestDistance) {
            numerator = n;
            denominator = finer;
            bestDistance = distance;
        }
    }
}

QString InchFractionText(long double value)
{
    int numerator = 0;
    int denominator = 2;
    NearestInchFraction(32, numerator, denominator, value);
    // An empty text means no fraction: the value is nearer to zero than to 1/32, or exactly
    // between them.
    if (numerator == 0)
        return QString();
    return QString::number(numerator) + u'/' + QString::number(denominator);
}

QString FeetInchFractionText(int sign, int feet, bool dash, long double inch)
{
    const long double wholeInches = std::trunc(inch);
    // The whole inches are written even when they are 0, so half an inch reads 0 1/2". With 5
    // feet, 3.5 inches and dash the result is 5'-3 1/2".
    QString text = FeetPartText(sign, feet, dash, inch) + QString::number(TruncToInt(wholeInches));
    const QString fraction = InchFractionText(inch - wholeInches);
    if (!fraction.isEmpty())
        text += u' ' + fraction;
    if (text != QLatin1String("0"))
        text += InchMarkText();
    return text;
}

TFeetInch MakeFeetInch(bool isPositive, long double feet, long double inch)
{
    return TFeetInch{isPositive, feet, inch};
}

long double FeetInch2Inches(const TFeetInch &feetInch)
{
    return SignedTotalInches(feetInch.IsPositive, feetInch.Feet, feetInch.Inch);
}

long double SignedTotalInches(bool isPositive, long double feet, long double inch)
{
    // The sign goes on the total, so -5' 3" is -63 inches and not -57.
    const long double total = inch + feet * 12;
    return isPositive ? total : -total;
}

QString MM2InchText(int decimals, long double mm)
{
    int sign = 1;
    int feet = 0;
    long double inch = 0.0L;
    // The split into feet and inches is undone in InchDecimalText; it serves to round the inches
    // and take off the sign. For 457.2 mm it gives 1 and 6, and the text with three decimals is
    // 18.000".
    MM2FeetInch(decimals, sign, feet, mm, inch);
    return InchDecimalText(sign, feet, decimals, inch, false, true);
}

QString InchDecimalText(int sign, int feet, int decimals, long double inch, bool stripZeros, bool appendMark)
{
    const QChar separator = DecimalSeparator();
    QString number = FixedFloatText(static_cast<long double>(feet) * 12 + inch, 18, decimals);
    // The check for a separator protects whole numbers, whose final zeros are significant.
    if (stripZeros && number.contains(separator))
        StripTrailingZeros(number);
    StripTrailingSeparator(number, separator);

    QString text;
    if (sign == -1)
        text += u'-';
    text += number;
    if (appendMark)
        text += InchMarkText();
    return text;
}

QString DistanceDisplayText(bool isFeetInch, bool withFeetInch, bool withInches, long double mm)
{
    if (!isFeetInch) {
        // Millimetres are cut off, not rounded: 12.9 shows as 12 mm. The flags for feet and inches
        // have no effect in this branch.
        const long double whole = std::trunc(mm);
        if (!(whole >= static_cast<long double>(LLONG_MIN) && whole <= static_cast<long double>(LLONG_MAX)))
            throw std::out_of_range("Invalid floating point operation");
        return QString::number(static_cast<qlonglong>(whole)) + QStringLiteral(" mm");
    }
    if (withInches && withFeetInch)
        return MM2FeetInchText(true, 3, mm) + QStringLiteral(" ( ") + MM2InchText(3, mm) + QStringLiteral(" )");
    if (withInches)
        return MM2InchText(3, mm);
    // Also the answer when neither flag is set.
    return MM2FeetInchText(true, 3, mm);
}

QString DimUnitLabel(TDimUnits unit)
{
    switch (unit) {
    case TDimUnits::MM:
        return QCoreApplication::translate("uDistUtils", "mm");
    case TDimUnits::Unc:
        return QCoreApplication::translate("uDistUtils", "In");
    }
    // Reached by a unit that neither case names.
    return QCoreApplication::translate("uDistUtils", "<Unknown>");
}

QString DimUnitLabelOf(bool isFeetInch)
{
    return DimUnitLabel(isFeetInch ? TDimUnits::Unc : TDimUnits::MM);
}

// ---------------------------------------------------------------------------
// Number text

QString RoundedFloatText(int decimals, bool stripZeros, long double value)
{
    decimals = std::abs(decimals);
    if (decimals > 20)
        throw std::out_of_range("Range check error");

    // Rounding to the decimals comes first; the limit of 15 significant digits then hides the
    // binary remainder of a value such as 3.1. With three decimals 3.14159 gives 3.142.
    QString text = GeneralFloatText(RoundToDecimals(value, decimals), 15);
    const QChar separator = DecimalSeparator();
    // Trailing zeros belong to a plain decimal fraction only; in "1.5E-10"
    // they are the exponent's.
    if (stripZeros && text.contains(separator) && !text.contains(u'E')) {
        StripTrailingZeros(text);
        StripTrailingSeparator(text, separator);
    }
    return text;
}
