#pragma once

// What the layout of one support leaves behind: besides the draw list, the
// position marks and the dimension chain, the insertion cursors, the running
// lengths, the flags and levels one product group leaves for another and for
// the annotations, the working buffers, the weld symbols, the nut positions
// and the extents measured. All of it is one record, `TLayoutState`, whose
// member initializers are the state at the start: a call that lays a
// support out starts with `layoutState = TLayoutState{}` and the layout
// itself with `layoutState.run = TLayoutRun{}`, and a caller's layout cache
// keeps the record between calls (a call whose input has not changed draws
// it again). The layouts reach its members by their own names, which refer
// to the members of `layoutState`.

#include "draw/DrawState.h"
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

struct ReferencePoint
{
    double x = 0.0;
    double y = 0.0;
};

struct WeldingSymbol
{
    std::int32_t kind = 0;
    double x = 0.0;
    double y = 0.0;
    /// Weld size to write; empty: the support's weld size text.
    std::u16string text;
};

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

struct stl_pos_t
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const stl_pos_t &, const stl_pos_t &) = default;
};
using nuts_t = std::vector<stl_pos_t>;
/// ANSI working copy of a part's type code holds this many bytes.
inline constexpr std::size_t typeCodeTextSize = 32;

/// What the annotations take beyond the draw list when they are drawn at
/// one scale: the draw list's extents (world millimetres at that scale; its
/// texts keep their device size, so they vary with the scale) and the device
/// units by which the dimensions and balloons reach past them on each side.
struct FitRoom
{
    Extents_t list{};
    double left = 0.0;
    double right = 0.0;
    double top = 0.0;
    double bottom = 0.0;
};

/// A fit made for one window size, angle, zoom, given scale and split: the
/// scale it found and the room measured at that scale.
struct FitMemo
{
    double width = 0.0;
    double height = 0.0;
    std::int32_t angle = 0;
    double zoom = 0.0;
    double givenScale = 0.0;
    bool stacked = false;
    double scale = 0.0;
    FitRoom room{};
};

inline constexpr std::int32_t fitMemoCapacity = 4;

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
/// What one layout builds from its start: the lists, the cursors and running
/// lengths, the flags of what has been placed, the buffers of the support's
/// weld symbols and nut places, and the extents measured from them. Every
/// layout starts it afresh (`layoutState.run = TLayoutRun{}`).
struct TLayoutRun
{
    std::array<PositionMark, positionMarkCapacity> positionMarks{};
    std::int32_t positionMarkCount = 0;
    std::array<DimensionChainEntry, dimensionChainCapacity> dimensionChain{};
    std::int32_t dimensionChainCount = 0;

    // ---- cursors and running lengths
    /// Insertion point of the next part on the support axis.
    LayoutPoint cursorMain{};
    /// Insertion points on the right and the left rod of a two-rod support.
    LayoutPoint cursorRight{};
    LayoutPoint cursorLeft{};
    /// Running length of the dimension chain.
    std::int32_t chainLength = 0;
    /// `chainLength` where the open dimension segment starts.
    std::int32_t segmentStartLength = 0;
    /// Height of the first part of the open segment; 0: the segment is empty.
    std::int32_t segmentFirstHeight = 0;
    /// Running sum of the parts' level steps.
    std::int32_t levelOffsetSum = 0;
    /// Placement mode of the next part: 0 not drawn, 1 on the axis, 2 and 5 on
    /// both rods, 3 left rod only, 4 right rod only.
    std::int32_t wViewBed = 0;
    /// Largest dimension-line x and position-mark x of the placed parts.
    std::int32_t maxDimensionX = 0;
    std::int32_t maxMarkX = 0;

    // ---- what the product groups have placed so far
    std::int32_t rodIndex = 0;
    std::int32_t group64Placed = 0;
    std::int32_t pipeDimensionX = 0;
    std::int32_t upperLength = 0;
    std::int32_t clampDimensionIndex = 0;
    std::int32_t group74Dimension = 0;
    std::int32_t topConnectionFirst = 0;
    std::int32_t beamAdapterPlaced = 0;
    std::int32_t blockingLevel = 0;
    std::int32_t rotatedHangerOffset = 0;
    std::int32_t connectionHeight = 0;
    std::int32_t beamClampPlaced = 0;
    std::int32_t clampPlaced = 0;
    std::int32_t hangerBodyPlaced = 0;
    std::int32_t rodSplitState = 0;
    std::int32_t clampGuideFlag = 0;
    std::int32_t rodMarkOffset = 0;
    std::int32_t restRodPlaced = 0;
    std::int32_t leftFullPiecePlacements = 0;
    std::int32_t rightFullPiecePlacements = 0;
    std::int32_t upwardHeight = 0;
    std::int32_t upwardDimensionEndX = 0;
    // ---- values that live for one layout only
    /// A length one top connection hands to a later riser clamp.
    std::int32_t carriedLength = 0;
    /// Variant of the current clamp base.
    std::int32_t type49Variant = 0;
    /// The first rod's rest length as a rod part with full pieces found it,
    /// for a later rod part after a coupling.
    std::int32_t rememberedRestLength = 0;
    bool restLengthRemembered = false;

    // ---- buffers and maps
    /// The support's weld size text, blanks trimmed.
    std::u16string weldSizeText{};
    /// Nut places of the placed pictures by nut key.
    std::map<char, nuts_t> nutPositions{};

    // ---- the draw list and the values its drawing reads (draw/DrawList.h)
    std::array<DrawListItem, drawListCapacity> drawList{};
    /// Entries in use; the drawing never reads beyond the capacity.
    std::int32_t drawListCount = 0;
    /// Set by the layout for pictures drawn at a corrected length (elements
    /// 212 and 213 of graphic.dat). A support that sets none must not
    /// inherit the previous support's.
    ReferencePoint referencePoint{};
    /// The weld symbols the layout collected (draw/WeldSymbols.h).
    std::vector<WeldingSymbol> weldSymbols;

    // ---- the measuring pass of this layout (draw/ScaleFit.h): the draw list
    // alone, with its dimensions, with its position balloons; the draw list's
    // extents as returned to the caller; whether the three belong to it.
    Extents_t listExtents{};
    Extents_t dimensionExtents{};
    Extents_t balloonExtents{};
    Extents_t reportedExtents{};
    bool extentsMeasured = false;
    /// The fits of this layout at the scales it was drawn at, newest last
    /// written, oldest overwritten (draw/ScaleFit.cpp).
    std::array<FitMemo, fitMemoCapacity> fitMemos{};
    std::int32_t fitMemoCount = 0;
    std::int32_t nextFitMemo = 0;
};

/// Everything a layout leaves behind, with its state at the start of a
/// call as member initializers: what one layout builds (`run`), and the
/// levels and flags one product group hands to a later one and to the
/// annotations, with the working copies of the current part. A call that
/// lays a support out starts from `TLayoutState{}`; the layout's own start
/// renews `run` only, so that what was set before the parts are laid out
/// (an earlier part's level, in a test) holds for them.
struct TLayoutState
{
    TLayoutRun run;

    /// Twice the dimension x of a clamp-base picture.
    std::int32_t clampBaseWidth = 0;
    LayoutPoint twoRodStartRight{};
    LayoutPoint twoRodStartLeft{};
    std::int32_t group64OnTop = 0;
    std::int32_t group77State = 0;
    std::int32_t pipeLevelY = 0;
    /// Result of the layout: the number of a missing picture, else 0.
    std::int32_t layoutResultCode = 0;
    std::int16_t sideDimensionFlag = 0;
    std::int16_t lowerDimensionFlag = 0;
    double weldMarkOffset = 0.0;

    // ---- cells of the rod, hanger and bracket layouts
    std::int32_t leftRodStartStyle = 0;
    std::int32_t rightRodStartStyle = 0;
    std::int16_t twoRodPiecesSide = 0;
    std::int16_t twoRodStep = 0;
    std::int32_t leftTopMarkFlag = 0;
    /// Where the rods under a spring seated on the steel end at the top: the
    /// connection point of the seat on its load flange (above the steel, so
    /// negative); 0 when no such seat was placed. Their dimension starts there.
    std::int32_t seatedRodTop = 0;

    // ---- working copies of the current part
    /// ANSI working copy of the current part's type code, from which the
    /// product groups build picture names.
    char typeCodeText[typeCodeTextSize] = {};
    /// The record found before the last lookup of a pair of pictures (the
    /// record of the last lookup is `indexRecord`).
    GraphicIndexRecord previousGraphic{};

    /// Values the layout keeps for the hanger symbols: distance from the top
    /// of a blocking piece to its double circle, the x of a turned hanger's
    /// side rectangles, and the style of its extra lines.
    std::int32_t holeOffset = 0;
    std::int32_t hangerSymbolX = 0;
    std::int16_t pieceStyle = 0;
};

/// The layout being made or drawn. Between calls it lives in the caller's
/// layout cache (draw/Draw.h); the entry moves it here for one call.
extern TLayoutState layoutState;

// The members of `layoutState` by their own names.
inline auto &drawList = layoutState.run.drawList;
inline auto &drawListCount = layoutState.run.drawListCount;
inline auto &referencePoint = layoutState.run.referencePoint;
inline auto &holeOffset = layoutState.holeOffset;
inline auto &hangerSymbolX = layoutState.hangerSymbolX;
inline auto &pieceStyle = layoutState.pieceStyle;
inline auto &weldSymbols = layoutState.run.weldSymbols;
inline auto &listExtents = layoutState.run.listExtents;
inline auto &dimensionExtents = layoutState.run.dimensionExtents;
inline auto &balloonExtents = layoutState.run.balloonExtents;
inline auto &reportedExtents = layoutState.run.reportedExtents;
inline auto &extentsMeasured = layoutState.run.extentsMeasured;
inline auto &fitMemos = layoutState.run.fitMemos;
inline auto &fitMemoCount = layoutState.run.fitMemoCount;
inline auto &nextFitMemo = layoutState.run.nextFitMemo;
inline auto &positionMarks = layoutState.run.positionMarks;
inline auto &positionMarkCount = layoutState.run.positionMarkCount;
inline auto &dimensionChain = layoutState.run.dimensionChain;
inline auto &dimensionChainCount = layoutState.run.dimensionChainCount;
inline auto &cursorMain = layoutState.run.cursorMain;
inline auto &cursorRight = layoutState.run.cursorRight;
inline auto &cursorLeft = layoutState.run.cursorLeft;
inline auto &chainLength = layoutState.run.chainLength;
inline auto &segmentStartLength = layoutState.run.segmentStartLength;
inline auto &segmentFirstHeight = layoutState.run.segmentFirstHeight;
inline auto &levelOffsetSum = layoutState.run.levelOffsetSum;
inline auto &wViewBed = layoutState.run.wViewBed;
inline auto &maxDimensionX = layoutState.run.maxDimensionX;
inline auto &maxMarkX = layoutState.run.maxMarkX;
inline auto &clampBaseWidth = layoutState.clampBaseWidth;
inline auto &rodIndex = layoutState.run.rodIndex;
inline auto &group64Placed = layoutState.run.group64Placed;
inline auto &pipeDimensionX = layoutState.run.pipeDimensionX;
inline auto &upperLength = layoutState.run.upperLength;
inline auto &clampDimensionIndex = layoutState.run.clampDimensionIndex;
inline auto &group74Dimension = layoutState.run.group74Dimension;
inline auto &topConnectionFirst = layoutState.run.topConnectionFirst;
inline auto &beamAdapterPlaced = layoutState.run.beamAdapterPlaced;
inline auto &blockingLevel = layoutState.run.blockingLevel;
inline auto &rotatedHangerOffset = layoutState.run.rotatedHangerOffset;
inline auto &connectionHeight = layoutState.run.connectionHeight;
inline auto &beamClampPlaced = layoutState.run.beamClampPlaced;
inline auto &clampPlaced = layoutState.run.clampPlaced;
inline auto &hangerBodyPlaced = layoutState.run.hangerBodyPlaced;
inline auto &rodSplitState = layoutState.run.rodSplitState;
inline auto &twoRodStartRight = layoutState.twoRodStartRight;
inline auto &twoRodStartLeft = layoutState.twoRodStartLeft;
inline auto &group64OnTop = layoutState.group64OnTop;
inline auto &group77State = layoutState.group77State;
inline auto &pipeLevelY = layoutState.pipeLevelY;
inline auto &layoutResultCode = layoutState.layoutResultCode;
inline auto &clampGuideFlag = layoutState.run.clampGuideFlag;
inline auto &rodMarkOffset = layoutState.run.rodMarkOffset;
inline auto &sideDimensionFlag = layoutState.sideDimensionFlag;
inline auto &lowerDimensionFlag = layoutState.lowerDimensionFlag;
inline auto &weldMarkOffset = layoutState.weldMarkOffset;
inline auto &restRodPlaced = layoutState.run.restRodPlaced;
inline auto &leftFullPiecePlacements = layoutState.run.leftFullPiecePlacements;
inline auto &rightFullPiecePlacements = layoutState.run.rightFullPiecePlacements;
inline auto &leftRodStartStyle = layoutState.leftRodStartStyle;
inline auto &rightRodStartStyle = layoutState.rightRodStartStyle;
inline auto &twoRodPiecesSide = layoutState.twoRodPiecesSide;
inline auto &twoRodStep = layoutState.twoRodStep;
inline auto &upwardHeight = layoutState.run.upwardHeight;
inline auto &upwardDimensionEndX = layoutState.run.upwardDimensionEndX;
inline auto &leftTopMarkFlag = layoutState.leftTopMarkFlag;
inline auto &seatedRodTop = layoutState.seatedRodTop;
inline auto &carriedLength = layoutState.run.carriedLength;
inline auto &type49Variant = layoutState.run.type49Variant;
inline auto &rememberedRestLength = layoutState.run.rememberedRestLength;
inline auto &restLengthRemembered = layoutState.run.restLengthRemembered;
inline auto &weldSizeText = layoutState.run.weldSizeText;
inline auto &typeCodeText = layoutState.typeCodeText;
inline auto &previousGraphic = layoutState.previousGraphic;
inline auto &nutPositions = layoutState.run.nutPositions;

/// Rods of the support in rod order, copied from the caller at every call.
extern std::array<std::int32_t, 5> rodFullPieces;
extern std::array<std::int32_t, 5> rodRestLength;

/// Letter n (from 1) of `typeCodeText`, and its change.
inline char typeCodeAt(int n) { return typeCodeText[n - 1]; }
inline void setTypeCodeAt(int n, char c) { typeCodeText[n - 1] = c; }


/// The state at the start of a call that lays a support out:
/// `layoutState = TLayoutState{}`.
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
