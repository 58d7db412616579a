#pragma once

// The draw list the layout leaves for drawing: pictures of graphic.dat and
// the pseudo entries drawn as fixed symbols; and the values of the layout
// and of the caller's drawing records that the drawing of the list reads.

#include "draw/GraphicIndexRecord.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zapra::draw {

/// One picture or pseudo symbol of the draw list.
struct DrawListItem
{
    /// Picture name or six-digit pseudo number, NUL-terminated when shorter
    /// than the field.
    char name[graphicNameSize] = {};
    /// graphic.dat offset of the picture's element stream; a number of their
    /// own in some pseudo entries.
    std::int32_t dataOffset = 0;
    /// Insertion point in world millimetres.
    double x = 0.0;
    double y = 0.0;
    /// A picture's connection point; two sizes of a pseudo symbol.
    double nextX = 0.0;
    double nextY = 0.0;
    /// Further sizes of some pseudo symbols.
    double auxSize = 0.0;
    double extraA = 0.0;
    double extraB = 0.0;
    std::uint8_t symbolFlag = 0;
    /// 'M' on the support axis, 'R' and 'L' on the rods, 0 when unset.
    char view = 0;
};

inline constexpr std::size_t drawListCapacity = 60;

extern std::array<DrawListItem, drawListCapacity> drawList;
/// Entries in use; the drawing never reads beyond the capacity.
extern std::int32_t drawListCount;

struct ReferencePoint
{
    double x = 0.0;
    double y = 0.0;
};

/// Set by the layout for pictures drawn at a corrected length (elements
/// 212 and 213 of graphic.dat).
extern ReferencePoint referencePoint;
/// Values the layout keeps for the hanger symbols: distance from the top of
/// a blocking piece to its double circle, the x of a turned hanger's side
/// rectangles, and the style of its extra lines.
extern std::int32_t holeOffset;
extern std::int32_t hangerSymbolX;
extern std::int16_t pieceStyle;

/// The fields of the caller's drawing records that the drawing of the list
/// reads; the entry copies them here at every call.
struct GraphicsRecordFields
{
    /// 'I' or 'i': texts of the pictures in inches; any other letter metric.
    char16_t UnitCode = u'M';
    /// Non-zero: the hanger symbols leave out their small circles.
    std::uint8_t RotateHanger = 0;
    /// Non-zero: the dimension lines stored in the pictures are drawn.
    std::uint8_t ShowDimensions = 1;
    /// Pipe outside diameter in millimetres.
    std::int32_t PipeDiameter = 0;
    /// Vertical reference of the hanger symbols.
    std::int32_t Blocking = 0;
};

extern GraphicsRecordFields graphicsRecordFields;

} // namespace zapra::draw
