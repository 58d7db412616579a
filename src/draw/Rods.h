#pragma once

// The rods of a support, drawn from the full pieces and rest lengths of
// its rod records: the start of a two-rod support whose rods differ in
// length, the threaded-rod parts (pieces, then rest, rod by rod), and the
// start correction under a low constant support.

#include <cstdint>

namespace zapra::draw {

/// Compares the two rods of a two-rod support and lets the shorter one
/// start lower; for a rod without full pieces the start is taken from the
/// last rod coupling of the parts after `partIndex` (400 below a support
/// without one). std::runtime_error naming the code for a part whose first
/// two characters are no digits; `part_not_found` for a missing coupling.
void correctTwoRodStart(std::int32_t partIndex);

/// Moves the cursors so that they stand `distance` below the insertion
/// point of draw-list item `first` (and `first` + 1 on two rods).
/// std::logic_error when the items are not there; std::runtime_error in a
/// placement mode other than 1, 2 and 5.
void correctStart(std::int32_t first, std::int32_t distance);

/// Lays out one threaded-rod part: the picture by pieces or rest (its name
/// built in `typeCodeText`), and the rod's dimension segment.
void layoutThreadedRod(std::int32_t partIndex);

/// Length of one full rod piece by code character 6 (metric, or US with
/// catalogue code 'U'); a character without a length counts a whole
/// standard piece.
std::int32_t rodPieceLength(char codeChar6, char16_t catalogueCode);

} // namespace zapra::draw
