#pragma once

// Draw-list items that are no pictures of graphic.idx but parametric
// symbols drawn from numbers (rod pieces, the piston rod of an absorber,
// the load indicator of a constant support, tube outlines): the item's
// name is a six-digit pseudo number and its numeric fields carry the
// symbol's sizes. Each routine appends its items by the placement mode and
// moves the cursors and the dimension chain as the piece requires.

#include <cstdint>

namespace zapra::draw {

/// Rod pieces of `Blocking` length; 444444 also closes the last chain
/// entry at the new chain length with the part's length plus the piece
/// unless `skipChain`.
void appendSymbol444444(std::int32_t partIndex, bool skipChain);
void appendSymbol798798(std::int32_t partIndex);
void appendSymbol555555(std::int32_t partIndex);
/// The blocking piece's items alone, `len` long at the cursors (by
/// `wViewBed`), the cursors moved on by it; the chain is left as it is.
void placeBlockingPiece(std::int32_t partIndex, std::int32_t len);
void appendSymbol795795(std::int32_t partIndex);
/// The piston rod of a shock absorber, `length` long, on the axis.
void appendSymbol300000(std::int32_t partIndex, std::int32_t length);

/// The load indicator of a constant support, `depth` above the top.
void appendSymbol505050(std::int32_t partIndex, std::int32_t depth);
/// A tube outline at the cursors; std::runtime_error for a placement mode
/// other than 1, 2 and 5.
void appendSymbol505052(double width, double length);
void appendSymbol505053(double yOffset, double widthA, double widthB, double length, char centreLine);
/// The arc symbol under the last item, its width from the previous part's
/// load group.
void appendSymbol440000(std::int32_t partIndex);

} // namespace zapra::draw
