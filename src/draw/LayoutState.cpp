#include "draw/LayoutState.h"

#include "draw/DrawState.h"
#include "draw/ScaleFit.h"

#include <algorithm>
#include <stdexcept>

namespace zapra::draw {

std::array<PositionMark, positionMarkCapacity> positionMarks;
std::int32_t positionMarkCount = 0;
std::array<DimensionChainEntry, dimensionChainCapacity> dimensionChain;
std::int32_t dimensionChainCount = 0;

LayoutPoint cursorMain;
LayoutPoint cursorRight;
LayoutPoint cursorLeft;
std::int32_t chainLength = 0;
std::int32_t segmentStartLength = 0;
std::int32_t segmentFirstHeight = 0;
std::int32_t levelOffsetSum = 0;
std::int32_t wViewBed = 0;
std::int32_t maxDimensionX = 0;
std::int32_t maxMarkX = 0;
std::int32_t clampBaseWidth = 0;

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
LayoutPoint twoRodStartRight;
LayoutPoint twoRodStartLeft;
std::int32_t group64OnTop = 0;
std::int32_t group77State = 0;
std::int32_t pipeLevelY = 0;
std::int32_t layoutResultCode = 0;
std::int32_t clampGuideFlag = 0;
std::int32_t rodMarkOffset = 0;
std::int16_t sideDimensionFlag = 0;
std::int16_t lowerDimensionFlag = 0;
double weldMarkOffset = 0.0;

std::int32_t restRodPlaced = 0;
std::int32_t leftFullPiecePlacements = 0;
std::int32_t rightFullPiecePlacements = 0;
std::int32_t leftRodStartStyle = 0;
std::int32_t rightRodStartStyle = 0;
std::int16_t twoRodPiecesSide = 0;
std::int16_t twoRodStep = 0;
std::int32_t upwardHeight = 0;
std::int32_t upwardDimensionEndX = 0;
std::int32_t leftTopMarkFlag = 0;
std::int32_t seatedRodTop = 0;

std::int32_t carriedLength = 0;
std::int32_t type49Variant = 0;
std::int32_t rememberedRestLength = 0;
bool restLengthRemembered = false;

std::array<std::int32_t, 5> rodFullPieces{};
std::array<std::int32_t, 5> rodRestLength{};
std::u16string weldSizeText;
char typeCodeText[typeCodeTextSize] = {};
GraphicIndexRecord previousGraphic;
std::map<char, nuts_t> nutPositions;

void resetLayoutState()
{
    drawList = {};
    positionMarks = {};
    dimensionChain = {};
    drawListCount = 0;
    positionMarkCount = 0;
    dimensionChainCount = 0;

    cursorMain = {};
    cursorRight = {};
    cursorLeft = {};
    chainLength = 0;
    segmentStartLength = 0;
    segmentFirstHeight = 0;
    levelOffsetSum = 0;
    wViewBed = 0;
    maxDimensionX = 0;
    maxMarkX = 0;
    clampBaseWidth = 0;

    rodIndex = 0;
    group64Placed = 0;
    pipeDimensionX = 0;
    upperLength = 0;
    clampDimensionIndex = 0;
    group74Dimension = 0;
    topConnectionFirst = 0;
    beamAdapterPlaced = 0;
    blockingLevel = 0;
    rotatedHangerOffset = 0;
    connectionHeight = 0;
    beamClampPlaced = 0;
    clampPlaced = 0;
    hangerBodyPlaced = 0;
    rodSplitState = 0;
    twoRodStartRight = {};
    twoRodStartLeft = {};
    group64OnTop = 0;
    group77State = 0;
    pipeLevelY = 0;
    clampGuideFlag = 0;
    rodMarkOffset = 0;
    sideDimensionFlag = 0;
    lowerDimensionFlag = 0;
    weldMarkOffset = 0.0;

    restRodPlaced = 0;
    leftFullPiecePlacements = 0;
    rightFullPiecePlacements = 0;
    leftRodStartStyle = 0;
    rightRodStartStyle = 0;
    twoRodPiecesSide = 0;
    twoRodStep = 0;
    upwardHeight = 0;
    upwardDimensionEndX = 0;
    leftTopMarkFlag = 0;
    seatedRodTop = 0;
    carriedLength = 0;
    type49Variant = 0;

    // The hanger symbols' values are levels of the layout like the others.
    holeOffset = 0;
    hangerSymbolX = 0;
    pieceStyle = 0;

    drawOriginX = 0.0;
    drawOriginY = 0.0;
    runningExtents = Extents_t{};
    reportedExtents = Extents_t{};
}

namespace {

template <typename Item, std::size_t N>
Item &appendBounded(std::array<Item, N> &list, std::int32_t &count, const char *fullText)
{
    if (count < 0)
        count = 0;
    if (static_cast<std::size_t>(count) >= N)
        throw std::runtime_error(fullText);
    Item &item = list[static_cast<std::size_t>(count)];
    item = Item{};
    ++count;
    return item;
}

template <typename Item, std::size_t N>
Item *lastOf(std::array<Item, N> &list, std::int32_t count)
{
    if (count <= 0)
        return nullptr;
    return &list[std::min(static_cast<std::size_t>(count), N) - 1];
}

} // namespace

DrawListItem &appendDrawListEntry() { return appendBounded(drawList, drawListCount, "draw list full"); }

PositionMark &appendPositionMark() { return appendBounded(positionMarks, positionMarkCount, "too many position marks"); }

DimensionChainEntry &appendDimensionEntry()
{
    // A rod part marks the slot of the next entry as a rod length before the
    // entry is written; the mark survives the append.
    const std::size_t slot = static_cast<std::size_t>(std::max(dimensionChainCount, 0));
    const std::int32_t rodLength = slot < dimensionChain.size() ? dimensionChain[slot].rodLengthValue : 0;
    DimensionChainEntry &entry = appendBounded(dimensionChain, dimensionChainCount, "dimension chain full");
    entry.rodLengthValue = rodLength;
    return entry;
}

void markNextEntryAsRodLength(std::int32_t value)
{
    const std::size_t slot = static_cast<std::size_t>(std::max(dimensionChainCount, 0));
    if (slot < dimensionChain.size())
        dimensionChain[slot].rodLengthValue = value;
}

DimensionChainEntry *dimensionEntryFromLast(std::int32_t n)
{
    const std::int64_t index = static_cast<std::int64_t>(std::min<std::int32_t>(dimensionChainCount, dimensionChainCapacity)) - 1 - n;
    return index >= 0 ? &dimensionChain[static_cast<std::size_t>(index)] : nullptr;
}

DrawListItem *lastDrawListItem() { return lastOf(drawList, drawListCount); }

PositionMark *lastPositionMark() { return lastOf(positionMarks, positionMarkCount); }

DimensionChainEntry *lastDimensionEntry() { return lastOf(dimensionChain, dimensionChainCount); }

const DimensionChainEntry &chainEntryAt(std::int64_t index)
{
    static const DimensionChainEntry cleared{};
    const std::int64_t count = std::clamp<std::int64_t>(dimensionChainCount, 0, dimensionChainCapacity);
    if (index < 0 || index >= count)
        return cleared;
    return dimensionChain[static_cast<std::size_t>(index)];
}

} // namespace zapra::draw
