#pragma once

// Lengths: the program works in millimetres; users and imported files may
// give feet and inches. This unit holds the length records, the conversions
// between the two, the parsing of feet-inch texts and the formatting of
// lengths for display and print, and RoundedFloatText, the number text used
// by the length formatting and by many displays.
//
// Extended (80-bit) values are long double (x87 extended on x86-64).
// Number texts use the decimal separator of the program's format settings,
// which is the decimal point of the default QLocale (QLocale::setDefault;
// the tests pin it to the C locale).

#include <QChar>
#include <QString>

#include <array>
#include <cstdint>
#include <type_traits>

/// Unit of a length: millimetres, or feet and inches ("UNC").
enum class TDimUnits : std::uint8_t { MM, Unc };

/// A length in feet and inches.
struct TFeetInch
{
    bool IsPositive;
    long double Feet; ///< whole feet
    long double Inch;
};

/// A length as entered: its unit, millimetres and the feet-inch form.
struct TDistanceRecord
{
    TDimUnits ActualUnit;
    long double MMvalue;
    std::array<char16_t, 51> UNCstring; ///< the feet-inch text as entered, NUL-terminated when shorter
    TFeetInch UNCvalue;
};
static_assert(std::is_trivially_copyable_v<TDistanceRecord>, "settings records copy it by value");

/// Millimetres per inch and per foot.
inline constexpr long double MMPerInch = 25.4L;
inline constexpr long double MMPerFoot = 304.8L;

/// Marks used in feet-inch texts.
inline constexpr char16_t FeetMark = u'\'';
inline constexpr char16_t InchMark = u'"';

// ---------------------------------------------------------------------------
// Conversions

/// (feet × 12 × 25.4 + inch × 25.4) × sign.
long double FeetInch2MM(int sign, long double feet, long double inch);

/// FeetInch2MM rounded to `decimals` decimals (halves to even).
long double FeetInch2MMRounded(int sign, int decimals, long double feet, long double inch);

/// Splits `mm` into sign (+1 for mm >= 0, else -1), whole feet and inches
/// rounded to `decimals` decimals (halves to even). The inches always stay
/// below 12: when the rounding reaches 12, a foot is carried.
void MM2FeetInch(int decimals, int &sign, int &feet, long double mm, long double &inch);

/// `mm` in inches, rounded to `decimals` decimals (halves to even).
long double MM2InchRounded(int decimals, long double mm);

/// A plain number, or a whole number, a blank and a fraction with "/"
/// ("3 1/2", "1/4"). Throws std::invalid_argument for a part that is not a
/// number and std::domain_error for a zero denominator.
long double FractionText2Float(const QString &text);

/// Result codes of ParseFeetInchText.
enum : int {
    FeetInchParseOk = 0,
    FeetInchInchesNoNumber = 248,   ///< the inches are not a number or fraction
    FeetInchFeetNoNumber = 249,     ///< the feet are not a whole-number range number
    FeetInchMisplacedDash = 250,    ///< a "-" where none may stand
    FeetInchDashWithoutMarks = 251, ///< a "-" in a text without feet and inch marks
    FeetInchTwoFeetMarks = 252,
    FeetInchMarkNotLast = 253,      ///< the inch mark is not the last character
    FeetInchFeetMarkFirst = 254,
    FeetInchEmptyText = 255,
};

/// Reads a feet-inch text such as 5'-3 1/2". Returns 0 or one of the codes
/// 248..255 above; on an error feet and inch are 0. An empty text leaves
/// `sign` untouched. With `normalise`, whole feet in the inches move to the
/// feet.
int ParseFeetInchText(const QString &text, QChar feetMark, QChar inchMark, bool normalise,
                      int &sign, int &feet, long double &inch);

// ---------------------------------------------------------------------------
// Texts

/// Feet-inch text with decimal inches, e.g. 3'-3.37".
QString MM2FeetInchText(bool dash, int decimals, long double mm);

/// The sign and feet part of a feet-inch text: "-" for sign -1, the feet
/// and "'" when feet != 0, then "-" (dash) or a blank when inches follow.
/// Empty when feet and inch are both 0.
QString FeetPartText(int sign, int feet, bool dash, long double inch);

/// FeetPartText + the inches with `decimals` decimals (trailing zeros
/// stripped) + the inch mark, which is left off when the text is "0".
QString FeetInchDecimalText(int sign, int feet, bool dash, long double inch, int decimals);

/// The numerator n whose n / denominator is nearest to `value` (a fraction
/// >= 0); on a tie the smaller one.
int NearestFractionNumerator(int denominator, long double value);

/// The nearest binary fraction (halves up to 64ths, not beyond
/// `largestDenominator`) with the smallest denominator that reaches it.
void NearestInchFraction(int largestDenominator, int &numerator, int &denominator, long double value);

/// "n/d" of the nearest fraction up to 32nds; empty when the fraction is 0.
QString InchFractionText(long double value);

/// FeetPartText + whole inches + a blank and the fraction (when not empty)
/// + the inch mark, which is left off when the text is "0".
QString FeetInchFractionText(int sign, int feet, bool dash, long double inch);

TFeetInch MakeFeetInch(bool isPositive, long double feet, long double inch);

/// Signed total inches of a feet-inch record.
long double FeetInch2Inches(const TFeetInch &feetInch);

/// ±(inch + feet × 12).
long double SignedTotalInches(bool isPositive, long double feet, long double inch);

/// Total inches of `mm` with `decimals` decimals and the inch mark.
QString MM2InchText(int decimals, long double mm);

/// "-" for sign -1, then feet × 12 + inch as fixed-point text with
/// `decimals` decimals; with `stripZeros` trailing zeros are removed; a
/// trailing separator is always removed; with `appendMark` the inch mark
/// follows.
QString InchDecimalText(int sign, int feet, int decimals, long double inch, bool stripZeros, bool appendMark);

/// Display text of a length: metric as whole millimetres and " mm";
/// feet-inch as the feet-inch text, the total inches, or both.
QString DistanceDisplayText(bool isFeetInch, bool withFeetInch, bool withInches, long double mm);

/// "mm", "In", or "<Unknown>" for any other value.
QString DimUnitLabel(TDimUnits unit);
QString DimUnitLabelOf(bool isFeetInch);

// ---------------------------------------------------------------------------
// Number text

/// `value` rounded to `decimals` decimals (halves to even; a negative count
/// counts as its absolute value; more than 20 throws std::out_of_range),
/// written with at most 15 significant digits and no trailing zeros. With
/// `stripZeros`, trailing zeros and then a trailing separator are removed.
QString RoundedFloatText(int decimals, bool stripZeros, long double value);
