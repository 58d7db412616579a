#pragma once

// Number texts as the program's files and screens write them. They round on
// the decimal expansion (a first dropped digit of 5 or more rounds the
// magnitude up), not on the binary value as printf does: 2.5 gives "3",
// −2.5 gives "-3", 0.125 with two decimals "0.13".

#include <QChar>
#include <QString>

#include <cstdint>

namespace zapra {

/// `value` with exactly `decimals` decimals (0 to 18) and `point` as the
/// decimal separator, no grouping. The value is first taken to 18
/// significant digits, then rounded half up in magnitude. A result that
/// rounds to zero has no sign. NaN and infinity give "NAN", "INF", "-INF".
QString FixedPointText(double value, int decimals, QChar point = QLatin1Char('.'));

/// A fixed-point text limited to `precision` significant digits: rounded
/// once, half up on the decimal expansion, at the first of the
/// `precision`-th significant digit and the `decimals`-th decimal, then
/// filled with zeros to `decimals` decimals. A value with more integer
/// digits than `precision` is written in exponent form with `precision`
/// significant digits ("1.2345678E10"). 1234.5678 with 7, 1 gives
/// "1234.6"; 123456.78 with 6, 2 gives "123457.00".
QString FixedPrecisionText(double value, int precision, int decimals, QChar point = QLatin1Char('.'));

/// A number as its general text: at most 15 significant digits, no
/// trailing zeros, `point` as the decimal separator; exponent form ("1E-6",
/// "1.23456789012346E17") below 1e-5 and from 1e15 in magnitude. 0.1234
/// times 1000 gives "123.4".
QString GeneralFloatText(double value, QChar point = QLatin1Char('.'));

/// The text, blanks around it allowed, as a 32-bit integer;
/// std::invalid_argument "'<text>' is not a valid integer value" when it is
/// none or does not fit.
int StrToInt(const QString &text);
/// As StrToInt, for a 64-bit integer.
std::int64_t StrToInt64(const QString &text);

} // namespace zapra
