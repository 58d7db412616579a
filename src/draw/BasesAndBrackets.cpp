#include "draw/BasesAndBrackets.h"

#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/LayoutTexts.h"
#include "draw/PseudoItems.h"
#include "draw/SupportLayout.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zapra::draw {

namespace {

bool baseClampTurned() { return workingView.RotateClamp != 0; }

/// Code character n (1-based) of a part, in the ANSI code page ('?' for a
/// character the code page lacks).
char basePartCodeChar(std::int32_t partIndex, int n)
{
    const char c = narrowChar(typeCodeOfPart(partIndex)[n - 1]);
    return c != 0 ? c : '?';
}

/// A position mark at (x, y) with a position text found by type code (its
/// first two characters).
void addMarkWithText(std::int32_t x, std::int32_t y, const std::u16string &position)
{
    PositionMark &mark = appendPositionMark();
    mark.x = x;
    mark.y = y;
    for (std::size_t i = 0; i < 2 && i < position.size(); ++i)
        mark.text[i] = narrowChar(position[i]);
}

/// The dimension entry at `index` when it is one of those in use.
DimensionChainEntry *baseEntryAt(std::int32_t index)
{
    if (index < 0 || index >= dimensionChainCount)
        return nullptr;
    return &dimensionChain[static_cast<std::size_t>(index)];
}

DrawListItem *baseItemAt(std::int32_t index)
{
    if (index < 0 || index >= drawListCount)
        return nullptr;
    return &drawList[static_cast<std::size_t>(index)];
}

/// Sides of a slide plate, as bits.
enum SlideSide : unsigned
{
    slideLeft = 1,
    slideRight = 2,
    slideOver = 4,
    slideBelow = 8,
    slideBottom = 16,
};

unsigned slideSidesOfOption(char16_t option)
{
    switch (option) {
    case u'0':
        return slideBelow;
    case u'1':
        return slideBelow | slideRight;
    case u'2':
        return slideBelow | slideOver;
    case u'3':
        return slideBelow | slideRight | slideLeft;
    case u'4':
        return slideBelow | slideOver | slideRight | slideLeft;
    default:
        return 0;
    }
}

/// The weld seam of a bracket at its dimension line, level with its
/// insertion point.
void weldBracketAt(const DrawListItem &item)
{
    addWeldSymbol({0, item.x + indexRecord.dimensionX, item.y, {}});
}

/// The brackets of a seated hanger stand on the steel and reach above it:
/// their entry measures that height, the one the upward dimension writes,
/// and the hanger's length (its housing and blocking, as the calculation
/// counts it into the support's height) starts at the steel, so both
/// columns print the same over the same points.
void measureSeatedHangerFromTheSteel(DimensionChainEntry *upward, DimensionChainEntry *hanger)
{
    if (!upward || !hanger || upward == hanger)
        return;
    upward->x = hanger->x;
    upward->fromLength = upwardHeight;
    upward->toLength = 0;
    upward->value = heldInt32(std::abs(static_cast<std::int64_t>(upwardHeight)));
    hanger->fromLength = 0;
}

/// The turned hanger's picture ends at its turnbuckle with the load bolt
/// unblocked; the rod hangs the design's blocking lower, under the blocking
/// piece the hanger seen from the front draws over the same length.
void hangRodByTheBlocking(std::int32_t partIndex)
{
    if (workingDimensions.Blocking > 0)
        placeBlockingPiece(partIndex, workingDimensions.Blocking);
}

} // namespace

void layoutClampBase(std::int32_t partIndex, const std::string &name)
{
    clampDimensionIndex = dimensionChainCount;
    const std::int32_t n = lengthTextNumber(partIndex);
    const bool turned = baseClampTurned();
    placeGraphic(partIndex, turned ? name + "S" : name);
    const GraphicIndexRecord picture = indexRecord;

    if (DrawListItem *item = lastDrawListItem())
        item->y = pipeLevelY;
    if (PositionMark *mark = lastPositionMark()) {
        mark->x = picture.markX;
        mark->y = heldInt32(static_cast<std::int64_t>(pipeLevelY) - 20);
    }
    // The chain ends at the pipe, n above the level the base stands on: the
    // steel (level 0) or the top of a beam the layout placed before.
    const std::int32_t pipeY = heldInt32(static_cast<std::int64_t>(pipeLevelY) - n);
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        last->value = n;
        last->toLength = pipeY;
    }
    chainLength = pipeY;

    // The pipe, n above the base's insertion point.
    DrawListItem &pipe = appendPseudoItem(turned ? "570001" : "570000");
    pipe.y = -static_cast<double>(n);
    pipe.nextX = picture.markX;
    if (!turned)
        pipeDimensionX = -(workingDimensions.PipeDiameter / 2);

    if (workingRods.Rods[0].RestLength == 0) {
        clampPlaced = 1;
        levelOffsetSum = heldInt32(static_cast<std::int64_t>(picture.insertY) -
                                   2 * static_cast<std::int64_t>(workingDimensions.PipeDiameter));
        if (levelOffsetSum == 0)
            levelOffsetSum = picture.levelStep;
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = pipeY;
    }
}

void layoutSlidePlate(std::int32_t partIndex)
{
    unsigned sides = slideSidesOfOption(workingView.Type49Code[0]);
    const bool turned = baseClampTurned();
    if (turned && (sides & slideRight) != 0) {
        sides &= ~(slideRight | slideLeft);
        sides |= slideBottom;
    }
    const std::string suffix = turned ? "Q" : "";

    // The plates are placed around the clamp base (the item before the
    // insulation symbol when the pipe is insulated).
    const DrawListItem *reference = baseItemAt(drawListCount - (workingDimensions.Insulation < 1 ? 1 : 2));
    if (!reference)
        throw std::runtime_error("last item not found");
    const double itemX = reference->x;
    const double itemY = reference->y;
    const DimensionChainEntry *lastEntry = lastDimensionEntry();
    const std::int32_t v = lastEntry ? lastEntry->value : 0;
    const double px = itemX;
    const double py = itemY - v;
    const std::int32_t markBefore = positionMarkCount - 1;

    std::string name;
    for (int n = 1; n <= 6; ++n)
        name += basePartCodeChar(partIndex, n);
    if (name[5] == '4')
        name[5] = '1';
    else if (name[5] == '5')
        name[5] = '2';

    if ((sides & slideBelow) != 0) {
        const std::string below = name + suffix;
        findGraphic(below);
        const GraphicIndexRecord picture = indexRecord;
        const double h = picture.heightStep;
        appendDrawListItem(below, px, itemY + h);
        PositionMark &mark = appendPositionMark();
        mark.x = truncatedInt32(picture.markX + px);
        mark.y = truncatedInt32(itemY + h - picture.markYExtra / 2);
        const std::string text = positionTextOfPart(partIndex);
        std::memcpy(mark.text, text.data(), std::min<std::size_t>(text.size(), 2));
        DimensionChainEntry &entry = appendDimensionEntry();
        entry.x = truncatedInt32(px - picture.dimensionX);
        entry.fromLength = truncatedInt32(itemY + h);
        entry.toLength = truncatedInt32(itemY);
        entry.value = picture.heightStep;
    }
    if ((sides & slideOver) != 0) {
        const std::string over = name + "O" + suffix;
        findGraphic(over);
        appendDrawListItem(over, px, py - v - indexRecord.heightStep);
    }
    if ((sides & slideLeft) != 0) {
        const std::string left = name + "L";
        findGraphic(left);
        appendDrawListItem(left, px - v - indexRecord.heightStep, py);
    }
    if ((sides & slideRight) != 0) {
        const std::string right = name + "R";
        findGraphic(right);
        appendDrawListItem(right, px + v + indexRecord.heightStep, py);
        // The base's balloon gives way to the plate beside the pipe.
        if (markBefore >= 0 && markBefore < positionMarkCount)
            positionMarks[static_cast<std::size_t>(markBefore)].x -= 10;
    }
    if ((sides & slideBottom) != 0) {
        const std::string bottom = name + "B";
        findGraphic(bottom);
        appendDrawListItem(bottom, px, py);
    }
}

void layoutBracket(std::int32_t partIndex)
{
    std::string bracket(typeCodeText);
    std::string a = "110000";
    a[4] = basePartCodeChar(partIndex, 5);
    a[5] = basePartCodeChar(partIndex, 6);
    std::string b = a;
    b[2] = '1';
    std::string c = "112000";
    c[4] = basePartCodeChar(partIndex, 5);

    if (basePartCodeChar(partIndex, 5) == '0') {
        char size = 0;
        char load = 0;
        switch (basePartCodeChar(partIndex, 4)) {
        case '1':
            size = '1';
            load = '8';
            break;
        case '3':
            size = '3';
            load = '8';
            break;
        case '2':
        case '4':
        case '5':
            size = '2';
            load = '9';
            break;
        default:
            break;
        }
        if (size != 0) {
            if (bracket.size() >= 4)
                bracket[3] = size;
            a[4] = load;
            b[4] = load;
            c[4] = load;
        }
    }

    leftTopMarkFlag = 1;
    const std::int32_t first = dimensionChainCount;
    placeGraphic(partIndex, bracket);
    const GraphicIndexRecord bracketPicture = indexRecord;
    if (const DrawListItem *item = lastDrawListItem()) {
        weldBracketAt(*item);
        upwardHeight = truncatedInt32(item->nextY);
    }
    chainLength = heldInt32(static_cast<std::int64_t>(bracketPicture.insertY) + bracketPicture.auxWidth);
    segmentStartLength = chainLength;
    levelOffsetSum = 0;
    if (PositionMark *mark = lastPositionMark())
        mark->y = bracketPicture.levelStep / 2;

    // The hanger body and its load bolt.
    placeGraphicPair(partIndex, a, b);
    connectionHeight = indexRecord.auxWidth;
    blockingLevel = workingDimensions.Blocking;
    holeOffset = indexRecord.auxLength;
    const std::int32_t k = drawListCount - 1;
    dropMark();

    const std::u16string subPart = positionTextOfType(u"81001100");
    if (!subPart.empty()) {
        const DrawListItem *item = findLastRightItem(-1);
        addMarkWithText(truncatedInt32(previousGraphic.markX + item->x - 70),
                        truncatedInt32(item->y + (item->nextY - item->y) / 2), subPart);
    }
    if (const DimensionChainEntry *last = lastDimensionEntry())
        upwardDimensionEndX = last->x;
    if (workingDimensions.Blocking > 0)
        appendSymbol555555(partIndex);

    // The turnbuckle under the hanger.
    placeGraphic(partIndex, c);
    dropMark();
    dropEntry();
    if (const DrawListItem *hanger = baseItemAt(k))
        upperLength = truncatedInt32(hanger->nextY);
    rotatedHangerOffset = indexRecord.levelStep;

    const DimensionChainEntry *last = lastDimensionEntry();
    if (last) {
        chainLength = last->toLength;
        segmentStartLength = last->toLength;
    }
    DimensionChainEntry *upward = baseEntryAt(first);
    DimensionChainEntry *hanger = baseEntryAt(dimensionChainCount - 1);
    if (lengthTextNumber(partIndex) > 0) {
        measureSeatedHangerFromTheSteel(upward, hanger);
    } else if (upward && hanger && upward != hanger) {
        // A record without the hanger's length: the bracket's entry from its
        // top to the hanger's picture.
        upward->x = hanger->x;
        upward->fromLength = upwardHeight;
        upward->toLength = hanger->fromLength;
        upward->value = heldInt32(static_cast<std::int64_t>(hanger->fromLength) - upwardHeight);
    }
}

void layoutBracketRotated(std::int32_t partIndex)
{
    // Turned, the bracket and its hanger are one picture (character 3 '6'
    // of the code); the dimension entry at `first` is kept for the upward
    // dimension, written at the end.
    leftTopMarkFlag = 1;
    const std::int32_t first = dimensionChainCount;
    appendDimensionEntry();

    setTypeCodeAt(3, '6');
    placeGraphic(partIndex, std::string(typeCodeText));
    const GraphicIndexRecord picture = indexRecord;
    if (const DrawListItem *item = lastDrawListItem())
        weldBracketAt(*item);

    upwardHeight = picture.levelStep;
    DimensionChainEntry *last = lastDimensionEntry();
    if (last)
        upwardDimensionEndX = last->x;
    if (PositionMark *mark = lastPositionMark())
        mark->y = picture.levelStep / 2;
    levelOffsetSum = -picture.levelStep;

    // The rod under the turned hanger is laid out as the rod under the
    // hanger seen from the front, by its own rest (a 200 or 400 picture),
    // not as a rod hung from a clamp on the steel, whose fixed picture and
    // line end at 400 whatever the rod; so both views draw the rod alike
    // and end its line at one height: `beamClampPlaced` stays as it was.

    // The rod starts under the hanger, auxWidth above the blocking level;
    // its line ends auxLength further down (the load bolt's end and the
    // turnbuckle under the hanger's line), as in front.
    upperLength = heldInt32(static_cast<std::int64_t>(workingDimensions.Blocking) - picture.auxWidth);
    rotatedHangerOffset = picture.auxLength;
    if (workingView.SuspensionCode[0] == u'D')
        blockingLevel = workingDimensions.Blocking;

    DimensionChainEntry *upward = baseEntryAt(first);
    const std::int32_t length = lengthTextNumber(partIndex);
    if (last && length > 0) {
        // A designed hanger: its length with the blocking, as the
        // calculation counts it into the support's height, from the steel
        // to where its rod starts, as the front view prints it; the reserved
        // entry over the brackets' height beside it.
        last->value = heldInt32(static_cast<std::int64_t>(length) + workingDimensions.Blocking);
        last->toLength = upperLength;
        measureSeatedHangerFromTheSteel(upward, last);
    } else if (last) {
        last->fromLength = upperLength;
        last->value = heldInt32(static_cast<std::int64_t>(upperLength) - last->value);
        if (upward && upward != last) {
            upward->x = last->x;
            upward->fromLength = upwardHeight;
            upward->toLength = last->toLength;
            upward->value = heldInt32(static_cast<std::int64_t>(last->toLength) - upwardHeight);
        }
    }
    chainLength = upperLength;
    segmentStartLength = upperLength;

    const std::u16string subPart = positionTextOfType(u"81001100");
    if (!subPart.empty()) {
        const DrawListItem *item = findLastRightItem(0);
        addMarkWithText(truncatedInt32(picture.markX + item->x - 20),
                        truncatedInt32(picture.levelStep + item->y + 20), subPart);
    }
    hangRodByTheBlocking(partIndex);
}

} // namespace zapra::draw
