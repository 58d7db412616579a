#pragma once

// Number texts of the parts list and the drawing records, in the program's
// number format: the decimal separator is the one of FormatSettings(), never
// the machine's locale. Fixed-point texts round the binary value exactly
// (a tie such as 0.25 with one decimal goes to the even digit, as printf
// and Python's '%.*f' do).

#include <QString>

#include <cstdint>

namespace parttext {

/// The decimal text of a whole number.
QString IntText(std::int64_t value);

/// `value` with `decimals` decimals, right-aligned in at least `width`
/// characters ("%*.*f"); a longer text is not cut.
QString FixedText(double value, int width, int decimals);

/// One decimal in at least three characters ("%3.1f").
QString F1Text(double value);

/// Millimetres as inches: F1Text(value / 25.4).
QString InchText(double value);

/// Rounded to a whole number, right-aligned in at least `width` characters
/// ("%*.0f").
QString W0Text(double value, int width);

/// The general text of a real number: no trailing zeros (850, 850.5).
QString GenText(double value);

/// A travel: `decimals` decimals after rounding to at most `precision`
/// significant digits (at least 2), whichever keeps fewer digits; a value
/// with more whole digits than `precision` is written as mantissa and
/// exponent ("1.00E+3"). travel(150.7, 3, 1) = "151.0", travel(1.9685, 1, 2)
/// = "2.00".
QString TravelText(double value, int precision, int decimals);

/// The characters a feet-and-inch height may have: the support record's
/// imperial total height (K_GES_HOEHE_I) holds no more.
inline constexpr int FeetInchTextMaxChars = 10;

/// A height in millimetres as feet and inches: whole feet, "'-", the rest
/// in inches rounded to three decimals (halves to even) in the general
/// format, and the inch sign: 1000 gives 3'-3.37". When that text is longer
/// than FeetInchTextMaxChars the inches get fewer decimals until it fits
/// (12'-11.276" becomes 12'-11.28"); inches rounded up to 12 make a foot.
QString FeetInchText(double millimetres);

} // namespace parttext
