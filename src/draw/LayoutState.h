#pragma once

// What the layout of one support leaves behind: besides the draw list, the
// position marks and the dimension chain, the insertion cursors, the running
// lengths, the flags and levels one product group leaves for another and for
// the annotations, the working buffers and the nut positions. It outlives a
// call of the library: a call whose input has not changed draws it again.

#include "draw/DrawList.h"
#include "draw/GraphicIndexRecord.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace zapra::draw {

/// A point of the layout in whole millimetres, y downward from the top of
/// the support.
struct LayoutPoint
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const LayoutPoint &, const LayoutPoint &) = default;
};

/// Where a position balloon points and what it says.
struct PositionMark
{
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t unused = 0;
    /// y of the balloon itself; 0: the balloon stands at `y`.
    std::int32_t balloonY = 0;
    /// Position text (ANSI), NUL-terminated.
    char text[4] = {};
};

/// One segment of the dimension chain.
struct DimensionChainEntry
{
    /// x of the segment's dimension line.
    std::int32_t x = 0;
    std::int32_t fromLength = 0;
    std::int32_t unused = 0;
    std::int32_t toLength = 0;
    /// The length printed.
    std::int32_t value = 0;
    /// 1: `value` is a rod length.
    std::int32_t rodLengthValue = 0;
    /// Either set: the text goes to its alternative place.
    std::int32_t altTextPlace1 = 0;
    std::int32_t altTextPlace2 = 0;
};

inline constexpr std::size_t positionMarkCapacity = 40;
inline constexpr std::size_t dimensionChainCapacity = 40;

extern std::array<PositionMark, positionMarkCapacity> positionMarks;
extern std::int32_t positionMarkCount;
extern std::array<DimensionChainEntry, dimensionChainCapacity> dimensionChain;
extern std::int32_t dimensionChainCount;

// ---- cursors and running lengths
/// Insertion point of the next part on the support axis.
extern LayoutPoint cursorMain;
/// Insertion points on the right and the left rod of a two-rod support.
extern LayoutPoint cursorRight;
extern LayoutPoint cursorLeft;
/// Running length of the dimension chain.
extern std::int32_t chainLength;
/// `chainLength` where the open dimension segment starts.
extern std::int32_t segmentStartLength;
/// Height of the first part of the open segment; 0: the segment is empty.
extern std::int32_t segmentFirstHeight;
/// Running sum of the parts' level steps.
extern std::int32_t levelOffsetSum;
/// Placement mode of the next part: 0 not drawn, 1 on the axis, 2 and 5 on
/// both rods, 3 left rod only, 4 right rod only.
extern std::int32_t wViewBed;
/// Largest dimension-line x and position-mark x of the placed parts.
extern std::int32_t maxDimensionX;
extern std::int32_t maxMarkX;
/// Twice the dimension x of a clamp-base picture.
extern std::int32_t clampBaseWidth;

// ---- flags and levels the product groups leave for each other and for the
// annotations (declared in the order the layout start clears them)
extern std::int32_t rodIndex;
extern std::int32_t group64Placed;
extern std::int32_t pipeDimensionX;
extern std::int32_t upperLength;
extern std::int32_t clampDimensionIndex;
extern std::int32_t group74Dimension;
extern std::int32_t topConnectionFirst;
extern std::int32_t beamAdapterPlaced;
extern std::int32_t blockingLevel;
extern std::int32_t rotatedHangerOffset;
extern std::int32_t connectionHeight;
extern std::int32_t beamClampPlaced;
extern std::int32_t clampPlaced;
extern std::int32_t hangerBodyPlaced;
extern std::int32_t rodSplitState;
// (the rod split state is the last of the cells cleared at every layout start)
extern LayoutPoint twoRodStartRight;
extern LayoutPoint twoRodStartLeft;
extern std::int32_t group64OnTop;
extern std::int32_t group77State;
extern std::int32_t pipeLevelY;
/// Result of the layout: the number of a missing picture, else 0.
extern std::int32_t layoutResultCode;
extern std::int32_t clampGuideFlag;
extern std::int32_t rodMarkOffset;
extern std::int16_t sideDimensionFlag;
extern std::int16_t lowerDimensionFlag;
extern double weldMarkOffset;

// ---- cells of the rod, hanger and bracket layouts
extern std::int32_t restRodPlaced;
extern std::int32_t leftFullPiecePlacements;
extern std::int32_t rightFullPiecePlacements;
extern std::int32_t leftRodStartStyle;
extern std::int32_t rightRodStartStyle;
extern std::int16_t twoRodPiecesSide;
extern std::int16_t twoRodStep;
extern std::int32_t upwardHeight;
extern std::int32_t upwardDimensionEndX;
extern std::int32_t leftTopMarkFlag;
/// Where the rods under a spring seated on the steel end at the top: the
/// connection point of the seat on its load flange (above the steel, so
/// negative); 0 when no such seat was placed. Their dimension starts there.
extern std::int32_t seatedRodTop;

// ---- values that live for one layout only
/// A length one top connection hands to a later riser clamp.
extern std::int32_t carriedLength;
/// Variant of the current clamp base.
extern std::int32_t type49Variant;
/// The first rod's rest length as a rod part with full pieces found it,
/// for a later rod part after a coupling.
extern std::int32_t rememberedRestLength;
extern bool restLengthRemembered;

// ---- buffers and maps
/// Rods of the support in rod order, copied from the caller at every call.
extern std::array<std::int32_t, 5> rodFullPieces;
extern std::array<std::int32_t, 5> rodRestLength;
/// The support's weld size text, blanks trimmed.
extern std::u16string weldSizeText;
/// ANSI working copy of the current part's type code, from which the
/// product groups build picture names.
inline constexpr std::size_t typeCodeTextSize = 32;
extern char typeCodeText[typeCodeTextSize];
/// Letter n (from 1) of `typeCodeText`, and its change.
inline char typeCodeAt(int n) { return typeCodeText[n - 1]; }
inline void setTypeCodeAt(int n, char c) { typeCodeText[n - 1] = c; }

/// A wider result held to the 32-bit range of the layout's integers.
inline std::int32_t heldInt32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}
/// A value cut towards zero and held to 32 bits; NaN counts as 0.
inline std::int32_t truncatedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    return heldInt32(static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}
/// The record found before the last lookup of a pair of pictures (the
/// record of the last lookup is `indexRecord`).
extern GraphicIndexRecord previousGraphic;

struct stl_pos_t
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const stl_pos_t &, const stl_pos_t &) = default;
};
using nuts_t = std::vector<stl_pos_t>;
/// Nut places of the placed pictures by nut key.
extern std::map<char, nuts_t> nutPositions;

/// Clears the counts, cursors, running lengths, flags and levels, the three
/// lists byte for byte, the drawing origin and the running and reported
/// extents. Keeps the reference point, the buffers and the nut map.
void resetLayoutState();

// ---- bounded access to the lists. The layout fails cleanly instead of
// writing past a list or before its start.
/// The next free draw-list item, zeroed, counted; std::runtime_error when
/// the list is full.
DrawListItem &appendDrawListEntry();
PositionMark &appendPositionMark();
DimensionChainEntry &appendDimensionEntry();
/// The last item, mark or entry (count − 1), or null when the list is empty.
DrawListItem *lastDrawListItem();
PositionMark *lastPositionMark();
DimensionChainEntry *lastDimensionEntry();
/// Entry `index` of the dimension chain, or a cleared entry for an index
/// outside the entries in use (the annotations read fixed entries such as
/// the first or the clamp's, which a layout may not have written).
const DimensionChainEntry &chainEntryAt(std::int64_t index);
/// The entry n before the last (0: the last), or null when there is none.
DimensionChainEntry *dimensionEntryFromLast(std::int32_t n);
/// Marks the slot of the next dimension entry (1: a rod length).
void markNextEntryAsRodLength(std::int32_t value);

} // namespace zapra::draw
