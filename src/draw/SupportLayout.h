#pragma once

// The layout of one support: its parts, from the building connection down
// to the pipe, walked in order and each handed by its product group to the
// layout of that group, and the operations the group layouts share.

#include "draw/DrawList.h"

#include <array>
#include <cstdint>
#include <string>

namespace zapra::draw {

/// The layout of one product group: part index (0-based), group (first
/// two code digits) and code (first three digits); the part's first six
/// code characters are in `typeCodeText`.
using GroupLayout = void (*)(std::int32_t partIndex, std::int32_t group, std::int32_t code);

/// Layouts by product group 0 to 99; a group without one is skipped (its
/// part places nothing and is no error). Holds the built layouts from the
/// start; tests may put others.
extern std::array<GroupLayout, 100> groupLayouts;
/// Puts every built group layout into a dispatch table (what
/// `groupLayouts` holds at the start).
void installBuiltLayouts(std::array<GroupLayout, 100> &table);

/// The correction of the rod starts of a two-rod support whose first part
/// is not a shock absorber or strut (`correctTwoRodStart`; tests may put
/// another or none).
extern void (*twoRodStartCorrection)(std::int32_t partIndex);

/// Lays the parts of the working copy of the parts list out into the draw
/// list and its side lists. Needs graphic.idx open. Throws on the first
/// failing part; what was laid out before it stays. A non-empty list of
/// which nothing is placed (no picture, balloon or dimension) throws
/// "draw.dll: no drawing for part type <first part's code>".
void layoutSupport();

/// Group and code of a type code text: the numbers of its first two and
/// three characters; group −1 when the first two are not digits, code
/// equal to the group when the third is not a digit.
struct GroupAndCode
{
    std::int32_t group = -1;
    std::int32_t code = -1;
};
GroupAndCode groupAndCodeOf(const char *typeCode);

// ---- operations the group layouts share
/// Places the picture named by `typeCodeText`.
void placeTheCode(std::int32_t partIndex);
/// Takes back the mark or the dimension entry the last placement wrote
/// (never below an empty list).
void dropMark();
void dropEntry();
/// The entry before the last takes the last one's end; the last goes.
/// Nothing with fewer than two entries.
void mergeEntry();
/// Appends the open segment as a dimension entry (its x left 0) and opens a
/// new one.
void closeSegment();
/// A position mark at (x, y) with part `partIndex`'s position text.
void addMark(std::int32_t partIndex, std::int32_t x, std::int32_t y);
/// A draw-list item drawn as the fixed symbol of a six-digit number; the
/// caller fills its sizes.
DrawListItem &appendPseudoItem(const char *number);
/// Draws the last picture at its real length n instead of its picture
/// height: chain, cursors and levels shortened by the difference, which
/// the picture's lengthening lines follow through the reference point.
void lengthCorrection(std::int32_t n);
/// The number in part `partIndex`'s length text (decimal digits after
/// optional blanks, up to the first other character); 0 when it has none.
std::int32_t lengthTextNumber(std::int32_t partIndex);

} // namespace zapra::draw
