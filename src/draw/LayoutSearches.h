#pragma once

// Small services the product-group layouts share: backward searches through
// the draw list, tests on the type codes of the support's parts, the size
// index of a code character, pipe outside diameters by size code, and the
// half-widths of the fixed symbols.

#include "draw/DrawList.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace zapra::draw {

/// Half-widths in millimetres by size index 0 to 15; a cell no size uses
/// is 0.
struct SymbolWidths
{
    std::array<std::int16_t, 16> innerHalfWidth{};
    std::array<std::int16_t, 16> outerHalfWidth{};
    std::array<std::int16_t, 16> pieceHalfWidth{};
    std::array<std::int16_t, 16> bodyHalfWidth{};
};

extern SymbolWidths symbolWidths;

/// Fills `symbolWidths`.
void initSymbolWidths();
/// A cell of one row of `symbolWidths`; 0 for an index outside 0 to 15 (a
/// size character without an index).
std::int16_t symbolWidthAt(const std::array<std::int16_t, 16> &row, int index);

/// '1' to '9' give 1 to 9, '0' gives 10, 'C' and 'D' give 0, any other
/// character −1.
int sizeIndexOfCodeChar(char c);

/// The last draw-list item on the left rod or the axis (views 'L' and 'M');
/// k = −1 the one before it, and so on. std::runtime_error "last item not
/// found" when there is none.
DrawListItem *findLastLeftItem(int k);
/// The same for the right rod and the axis (views 'R' and 'M').
DrawListItem *findLastRightItem(int k);

/// True when part `partIndex`'s type code begins with `text` (an empty text
/// matches every part). Parts outside the list read as empty entries.
bool typeCodeStartsWith(int partIndex, std::u16string_view text);
/// Code "19" with code character 5 '3' or '4'.
bool isGroup19Variant(int partIndex);
/// Code "36", or a "35" part without its own position number directly
/// followed by a "36" part.
bool isGroup36ClampAt(int partIndex);
/// Characters 1 to 4 of the next part are "0000" (an empty entry) or "6300"
/// (a plain hexagonal nut).
bool nextIsBlankOrNut(int partIndex);

/// Outside diameter in millimetres of a pipe size code (code characters 3
/// and 4 of a pipe-bearing part); 0.0 for a code without a size.
double pipeOutsideDiameter(std::string_view sizeCode);

} // namespace zapra::draw
