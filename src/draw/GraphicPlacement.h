#pragma once

// Putting a part's picture into the layout: looked up in graphic.idx,
// placed at the insertion cursors by the placement mode, with its position
// mark, dimension-chain segment and nut places, the cursors moved on to its
// connection point so that the next part hangs from it.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Places one picture by `wViewBed`; the mark carries the position text of
/// part `partIndex`. Throws `part_not_found` before changing anything when
/// the name is not in graphic.idx.
void placeGraphic(std::int32_t partIndex, const std::string &name);
/// Places a body and the piece fitted under it (modes 1, 2 and 5 only; any
/// other mode does nothing, without a lookup).
void placeGraphicPair(std::int32_t partIndex, const std::string &firstName, const std::string &secondName);
/// Adds the picture last looked up at (x, y), moving no cursor.
void appendDrawListItem(const std::string &name, double x, double y);
/// Records the nuts of the picture last looked up, placed at (x, y).
void recordNutPositions(char key, std::int32_t x, std::int32_t y);
/// The key under which a picture's nuts are recorded: its fifth character,
/// recoded for tie rods. std::out_of_range for names shorter than five.
char nutKeyOfName(const std::string &name);

/// The position text of part `partIndex` in the ANSI code page, at most two
/// characters ("" for a part outside the list).
std::string positionTextOfPart(std::int32_t partIndex);

} // namespace zapra::draw
