#pragma once

// Drawing the draw list: pictures from graphic.dat, and the pseudo entries
// whose name is one of 22 six-digit numbers, drawn as fixed symbols built
// from lines, circles, arcs, rectangles and a text.

#include "draw/DrawList.h"

#include <array>
#include <cstddef>

namespace zapra::draw {

/// The numbers that name a fixed symbol instead of a picture.
inline constexpr std::array<long, 22> pseudoNumbers = {
    290000, 300000, 333333, 440000, 444444, 505050, 505051, 505052, 505053, 520000, 540000,
    555555, 570000, 570001, 777777, 777778, 791999, 795795, 798798, 800000, 800090, 888888,
};

bool isPseudoNumber(long key);

/// The number a name begins with, read as C's `atol` reads it (blanks, an
/// optional sign, digits; 0 when there are none), looking at no more than
/// `size` bytes and stopping at a NUL. Values too large for a long are held
/// at its limits.
long leadingNumber(const char *name, std::size_t size);

/// Draws entries 0 to `drawListCount` − 1 (never more than the list holds)
/// in order: a pseudo entry as its symbol, every other entry as its picture.
void drawDrawList();

/// Draws the symbol of a pseudo number for one entry; false (nothing drawn)
/// when the number names no symbol.
bool drawSpecialSymbol(long key, const DrawListItem &item);

} // namespace zapra::draw
