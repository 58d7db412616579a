#pragma once

// Small texts the layout builds while it names pictures and writes marks:
// the weld size of a weld symbol, the position number of a fitted sub-part,
// one character in the ANSI code page, the variant suffix of a load group
// and the decimal text of an integer. They read the working copies of the
// drawing records and change nothing.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// The weld size text of a size in millimetres: empty below 0.1 mm; on
/// imperial drawings the usual fraction of an inch for the common sizes and
/// "<size>mm" for the rest; on metric drawings the size alone, in the
/// shortest decimal form with '.'.
std::u16string formatInchFraction(double value);

/// A picture's weld size (stored in tenths of a millimetre) in millimetres,
/// the one rule every weld text of the layout uses: the tenths divided by
/// ten give the double nearest to the decimal size, which the fraction
/// table above expects (41 gives the 4.1 that counts as 40 tenths, where
/// 0.1 × 41 lies above 4.1 and counts 41).
double weldSizeMillimetres(std::int32_t tenths);

/// The position text of the first of the 30 items (the end of the list
/// does not stop the search) whose whole type code equals `code`; empty
/// when none does.
std::u16string positionTextOfType(const std::u16string &code);

/// The Windows-1252 byte of a character; 0 when the code page has none.
char narrowChar(char16_t c);

/// The two-character load-group suffix of a number: 9 "0C", 10 "0D", 11 to
/// 19 "01" to "09", 20 to 24 "10" to "50", 0 empty, any other "0" and the
/// decimal of n − 10.
std::u16string variantTextOfNumber(std::uint32_t n);

/// n in decimal, a minus sign for negative numbers, no padding.
std::u16string intToText(std::int32_t n);

} // namespace zapra::draw
