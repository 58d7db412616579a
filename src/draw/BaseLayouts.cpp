#include "draw/BaseLayouts.h"

#include "draw/BasesAndBrackets.h"
#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/LayoutTexts.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zapra::draw {

namespace {

bool baseLayoutTurned() { return workingView.RotateClamp != 0; }

char16_t clampBaseOption() { return workingView.Type49Code[0]; }

/// The entry n before the last, the mark n before the last, the item n
/// before the last (0: the last), or null.
DrawListItem *baseItemFromLast(std::int32_t n)
{
    const std::int32_t index = drawListCount - 1 - n;
    if (index < 0 || index >= static_cast<std::int32_t>(drawListCapacity))
        return nullptr;
    return &drawList[static_cast<std::size_t>(index)];
}

PositionMark *baseMarkFromLast(std::int32_t n)
{
    const std::int32_t index = positionMarkCount - 1 - n;
    if (index < 0 || index >= static_cast<std::int32_t>(positionMarkCapacity))
        return nullptr;
    return &positionMarks[static_cast<std::size_t>(index)];
}

/// The shortest decimal text of a number with '.' (up to 15 significant
/// digits).
std::u16string baseDecimalText(double value)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
    std::u16string text;
    if (error == std::errc())
        for (const char *c = buffer; c != end; ++c)
            text += static_cast<char16_t>(*c);
    return text;
}

/// The guide suffix of a clamp base of group 49 by the clamp-base option;
/// sets the guide flag for the guides that move the right cursor.
std::string group49GuideSuffix()
{
    switch (clampBaseOption()) {
    case u'1':
        return "G2A";
    case u'2':
        return "G2P";
    case u'3':
        return "G3";
    case u'4':
        return "G4";
    case u'5':
        clampGuideFlag = 1;
        return "GS";
    case u'6':
        return "FP";
    case u'7':
        clampGuideFlag = 1;
        return "G2Q";
    default:
        return "";
    }
}

/// A clamp base fitted under the part before it, centred under it by half
/// its length (or under the axis when turned).
void layoutFittedClampBase(std::int32_t partIndex)
{
    const double previousNextY = findLastLeftItem(0)->nextY;
    const bool turned = baseLayoutTurned();
    if (turned) {
        typeCodeText[6] = 'S';
        referencePoint.x = 0.0;
    } else {
        if (type49Variant == 1)
            setTypeCodeAt(5, '1');
        referencePoint.x = -0.5 * lengthTextNumber(partIndex);
    }
    referencePoint.y = 0.0;
    placeTheCode(partIndex);
    dropEntry();
    DrawListItem *q = findLastLeftItem(0);
    q->y = 0.0;
    const GraphicIndexRecord picture = indexRecord;
    if (PositionMark *mark = lastPositionMark()) {
        mark->x = truncatedInt32(picture.markX - referencePoint.x);
        mark->y = truncatedInt32(q->y - 5);
    }
    maxMarkX = truncatedInt32(maxMarkX - 0.5 * referencePoint.x);
    const double weldX = referencePoint.x == 0.0 ? referencePoint.x : referencePoint.x - 15;
    addWeldSymbol({3, weldX, q->y, formatInchFraction(picture.weldSize)});

    if (clampBaseOption() == u'2') {
        // The upper half of the guide, over the pipe.
        std::string name(typeCodeText, 6);
        name += "O";
        if (turned)
            name += "S";
        placeGraphic(partIndex, name);
        dropEntry();
        if (DrawListItem *item = lastDrawListItem()) {
            item->y = 2 * previousNextY;
            if (PositionMark *mark = lastPositionMark()) {
                mark->x = truncatedInt32(indexRecord.markX - referencePoint.x);
                mark->y = truncatedInt32(item->y + 5);
            }
        }
    }
}

/// A clamp base or pipe shoe standing at the pipe level: the item, its
/// chain entry and its mark moved there.
void standAtPipeLevel(const GraphicIndexRecord &picture)
{
    if (DrawListItem *item = lastDrawListItem())
        item->y = pipeLevelY;
    if (PositionMark *mark = lastPositionMark())
        mark->y = heldInt32(static_cast<std::int64_t>(pipeLevelY) - picture.heightStep + 20);
}

/// Insulation around the pipe on a clamp base.
void insulationOnClampBase(const GraphicIndexRecord &picture)
{
    if (workingDimensions.Insulation <= 0)
        return;
    DrawListItem &item = appendPseudoItem(baseLayoutTurned() ? "777778" : "777777");
    item.y = -static_cast<double>(picture.heightStep);
    item.nextX = static_cast<double>(workingDimensions.PipeDiameter / 2) + workingDimensions.Insulation;
}

/// The mark of the clamp's insert (81004001, or else 81004002) beside the
/// pipe.
void clampBaseInsertMark(const GraphicIndexRecord &picture)
{
    std::u16string position = positionTextOfType(u"81004001");
    if (position.empty())
        position = positionTextOfType(u"81004002");
    if (position.empty())
        return;
    const DrawListItem *p = findLastRightItem(0);
    const double o = std::sin(std::numbers::pi / 4) * (0.5 * workingDimensions.PipeDiameter + 1);
    PositionMark &mark = appendPositionMark();
    mark.y = truncatedInt32(p->nextY + o);
    mark.x = truncatedInt32(baseLayoutTurned() ? picture.markX + p->nextX + 5 : p->nextX + o);
    for (std::size_t i = 0; i < 2 && i < position.size(); ++i)
        mark.text[i] = narrowChar(position[i]);
}

/// The PTFE slide plate glued under a clamp base that stands on a support:
/// its thickness, which the chain counts with the base (the base's number
/// is then its own height and the plate's).
constexpr std::int32_t clampBaseSlidePlate = 2;

/// How far a clamp base stands over the part it sits on: on a support
/// standing on the steel, the slide plate's thickness when the base's
/// number is its picture's height and the plate's; else nothing. Any other
/// difference between the two is left to show.
std::int32_t slidePlateUnder(std::int32_t partIndex, const GraphicIndexRecord &picture)
{
    if (workingView.SuspensionCode[0] != u'R')
        return 0;
    return lengthTextNumber(partIndex) == static_cast<std::int64_t>(picture.heightStep) + clampBaseSlidePlate
               ? clampBaseSlidePlate
               : 0;
}

void layoutClampBaseOf49(std::int32_t partIndex)
{
    if (typeCodeAt(6) == '1' || typeCodeAt(6) == '2')
        type49Variant = 1;
    clampDimensionIndex = dimensionChainCount;
    std::string name(typeCodeText);
    name += group49GuideSuffix();
    if (baseLayoutTurned())
        name += "S";
    placeGraphic(partIndex, name);
    const GraphicIndexRecord picture = indexRecord;

    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = lengthTextNumber(partIndex);
    clampBaseWidth = 2 * picture.dimensionX;
    pipeDimensionX = picture.dimensionX - 50;
    if (clampGuideFlag == 1)
        cursorRight.x = picture.guideX;
    if (clampBaseOption() == u'6')
        addWeldSymbol({4, static_cast<double>(picture.auxX) + cursorRight.x, findLastLeftItem(0)->y,
                       baseDecimalText(weldSizeMillimetres(picture.weldSize))});

    // The base stands on its slide plate, the pipe as high over the support
    // as the chain counts.
    pipeLevelY -= slidePlateUnder(partIndex, picture);
    standAtPipeLevel(picture);
    if (DrawListItem *item = lastDrawListItem())
        item->nextY = static_cast<double>(pipeLevelY) + picture.insertY;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = pipeLevelY;
    if (clampPlaced == 0)
        levelOffsetSum -= picture.levelStep;
    insulationOnClampBase(picture);
    if (workingRods.Rods[0].RestLength == 0) {
        clampPlaced = 1;
        if (levelOffsetSum == 0)
            levelOffsetSum = picture.levelStep;
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = -picture.heightStep;
    }
    clampBaseInsertMark(picture);
}

/// The pipe shoe's chain: its length scaled to the shoe's slope.
constexpr double pipeShoeSlope = 1.064;

} // namespace

void layoutGroup49(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    if (std::string(typeCodeText, 6) == "490000")
        return;
    clampGuideFlag = 0;
    if (std::string(typeCodeText, 5) == "49000")
        layoutFittedClampBase(partIndex);
    else
        layoutClampBaseOf49(partIndex);
}

void layoutGroup51(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    clampDimensionIndex = dimensionChainCount;
    placeTheCode(partIndex);
    const GraphicIndexRecord picture = indexRecord;
    standAtPipeLevel(picture);
    clampPlaced = 1;
    levelOffsetSum = picture.levelStep;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = -picture.heightStep;
}

void layoutGroup52Or53(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    clampDimensionIndex = dimensionChainCount;
    placeTheCode(partIndex);
    const GraphicIndexRecord picture = indexRecord;
    if (typeCodeAt(5) == '2')
        referencePoint.x = static_cast<double>(-workingDimensions.Span / 2);
    referencePoint.y = 0.0;
    maxMarkX = truncatedInt32(maxMarkX - referencePoint.x);
    if (DrawListItem *item = lastDrawListItem())
        item->y = pipeLevelY;
    if (PositionMark *mark = lastPositionMark()) {
        mark->x = truncatedInt32(picture.markX - referencePoint.x);
        mark->y = picture.levelStep / 2;
    }

    // The shoe's height is its own length as the first part, else the
    // length of the part it stands on (none before the first part).
    const bool first = drawListCount == 1;
    const std::int32_t n = lengthTextNumber(first ? partIndex : partIndex - 1);
    DimensionChainEntry *last = lastDimensionEntry();
    if (last) {
        if (!first)
            last->fromLength = 0;
        last->value = truncatedInt32(n * pipeShoeSlope - picture.insertY);
    }
    clampPlaced = 1;
    chainLength = truncatedInt32(-pipeShoeSlope * n + picture.auxLength);
    if (last)
        last->toLength = chainLength;
    if (first) {
        DrawListItem &shoe = appendPseudoItem("520000");
        shoe.y = chainLength;
        shoe.nextX = n;
    } else {
        if (DrawListItem *below = baseItemFromLast(1))
            below->y = static_cast<double>(n) + chainLength;
        if (PositionMark *mark = baseMarkFromLast(1))
            mark->y = heldInt32(static_cast<std::int64_t>(mark->y) + picture.insertY);
    }
}

void layoutGroup54(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    clampDimensionIndex = dimensionChainCount;
    clampPlaced = 1;
    const bool nextIsEmpty = typeCodeStartsWith(partIndex + 1, u"000");
    const bool turned = baseLayoutTurned();

    if (nextIsEmpty && turned) {
        setTypeCodeAt(7, 'S');
        placeTheCode(partIndex);
        const GraphicIndexRecord picture = indexRecord;
        const std::int32_t n = lengthTextNumber(partIndex);
        referencePoint = {0.0, static_cast<double>(n - picture.heightStep)};
        if (DrawListItem *item = lastDrawListItem())
            item->y = pipeLevelY;
        if (PositionMark *mark = lastPositionMark())
            mark->y = -mark->y;
        maxMarkX = picture.bodyWidth / 2;
        levelOffsetSum = -picture.markYExtra;
        if (DimensionChainEntry *last = lastDimensionEntry()) {
            last->toLength = truncatedInt32(-picture.heightStep - referencePoint.y);
            last->value = n;
        }
        chainLength = -n;
        const char size = typeCodeAt(3);
        if (size > '4') {
            DrawListItem &beam = appendPseudoItem("540000");
            beam.y = n;
            beam.nextX = size == '5' ? n + 8 : size == '6' || size == '7' ? n + 10 : size == '8' ? n + 12 : 0;
        }
        return;
    }

    if (typeCodeAt(5) != '3') {
        // The name carries the length.
        const char16_t *length = workingParts.Items[partIndex].LengthText;
        for (int i = 0; i < 4; ++i)
            setTypeCodeAt(7 + i, narrowChar(length[i]));
    }
    placeTheCode(partIndex);
    const GraphicIndexRecord picture = indexRecord;
    if (DrawListItem *item = lastDrawListItem())
        item->y = pipeLevelY;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = pipeLevelY;
    if (PositionMark *mark = lastPositionMark()) {
        mark->x = 30;
        mark->y = -30;
        mark->balloonY = -picture.heightStep / 3;
    }
    maxMarkX = nextIsEmpty ? truncatedInt32(0.75 * picture.bodyWidth) : picture.bodyWidth / 2;
    maxDimensionX = picture.bodyWidth;
    levelOffsetSum = -picture.markYExtra;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = -picture.heightStep;
    if (!nextIsEmpty)
        dropEntry();
}

void layoutGroup55(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    segmentFirstHeight = 0;
    // On one rod alone or undrawn, the mark stands where a rod length's
    // mark would.
    const std::int32_t x = wViewBed == 2 || wViewBed == 5 || wViewBed == 4 ? cursorRight.x : cursorMain.x;
    addMark(partIndex, x, -50);
    // The balloon before it makes room: 30 lower than where it stood (at its
    // mark when it had no place of its own).
    if (PositionMark *previous = baseMarkFromLast(1)) {
        const std::int32_t balloon = previous->balloonY != 0 ? previous->balloonY : previous->y;
        previous->balloonY = heldInt32(static_cast<std::int64_t>(balloon) + 30);
    }
}

void layoutGroup56Or57(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    if (typeCodeAt(1) == '5' && typeCodeAt(2) == '7' && typeCodeAt(5) == '1') {
        layoutClampBase(partIndex, std::string(typeCodeText, 6));
        return;
    }
    const bool turned = baseLayoutTurned();
    std::string guide;
    switch (clampBaseOption()) {
    case u'0':
    case u' ':
    case u'\0':
        // A blank or empty option is the standard base: the calculation
        // writes a blank for a cold clamp when no base option was chosen.
        break;
    case u'1':
        guide = turned ? "G3" : "G2A";
        break;
    case u'2':
        guide = "G2P";
        break;
    case u'3':
        guide = "G3";
        break;
    case u'4':
        guide = "G4";
        break;
    default:
        throw std::runtime_error("unsupported configuration on type 56/57");
    }
    const std::string rot = turned ? "S" : "";
    const std::string sizes(typeCodeText + 2, 4);
    placeGraphic(partIndex, "56" + sizes + guide + rot);
    const GraphicIndexRecord picture = indexRecord;

    const double e = 0.25 * pipeOutsideDiameter(std::string_view(typeCodeText + 2, 2));
    if (PositionMark *mark = lastPositionMark()) {
        if (const DrawListItem *item = lastDrawListItem())
            mark->y = truncatedInt32(item->nextY + e);
        // The balloon moves onto the pipe's circle; a mark inside the
        // circle's reach stays where it is.
        const double x = mark->x;
        if (!turned && std::fabs(x) >= e)
            mark->x = truncatedInt32(std::sqrt(x * x - e * e));
    }
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        last->value = lengthTextNumber(partIndex);
        last->toLength = -last->value;
    }
    clampBaseWidth = 2 * picture.dimensionX;
    pipeDimensionX = picture.dimensionX - 50;
    if (clampGuideFlag == 1)
        cursorRight.x = picture.guideX;
    if (clampPlaced == 0)
        levelOffsetSum -= picture.levelStep;

    // The part's own insert under the pipe.
    placeGraphic(partIndex, std::string(typeCodeText, 2) + sizes + "I" + rot);
    dropEntry();
    dropMark();
}

void layoutGroup58(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    clampDimensionIndex = dimensionChainCount;
    if (baseLayoutTurned())
        setTypeCodeAt(7, 'S');
    placeTheCode(partIndex);
    if (indexRecord.heightStep > 0)
        indexRecord.heightStep = static_cast<std::int16_t>(-indexRecord.heightStep);
    const GraphicIndexRecord picture = indexRecord;
    const std::int32_t n = lengthTextNumber(partIndex);
    referencePoint = {0.0, static_cast<double>(n) + picture.heightStep};
    if (DrawListItem *item = lastDrawListItem())
        item->y = pipeLevelY;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = n;
    // The balloon points at the foot of the stanchion where it stands: on the
    // steel, or on the load plate of a support body under it.
    if (PositionMark *mark = lastPositionMark())
        mark->y = heldInt32(static_cast<std::int64_t>(pipeLevelY) +
                            (typeCodeAt(5) == '2' ? -80 : picture.levelStep / 2));
    chainLength = -n;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = -n;
    clampPlaced = 1;
    levelOffsetSum = truncatedInt32(picture.levelStep - referencePoint.y);
}

void layoutGroup70(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    if (partIndex == 0)
        throw std::runtime_error("unexpected part type 70");
    const char c5 = typeCodeAt(5);
    if (code != 700 || c5 == '1' || c5 == '2' || c5 == '3') {
        layoutSlidePlate(partIndex);
        return;
    }
    // Only a mark on the pipe level of the constant support before it.
    if (typeCodeStartsWith(partIndex - 1, u"16")) {
        addMark(partIndex, 35, pipeLevelY);
        if (PositionMark *mark = lastPositionMark())
            mark->balloonY = heldInt32(static_cast<std::int64_t>(pipeLevelY) - 20);
    }
}

void layoutGroup71(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    if (workingView.RotateHanger != 0)
        layoutBracketRotated(partIndex);
    else
        layoutBracket(partIndex);
    twoRodStartLeft.x = heldInt32(static_cast<std::int64_t>(twoRodStartLeft.x) + indexRecord.markX);
    twoRodStartRight.x = heldInt32(static_cast<std::int64_t>(twoRodStartRight.x) - indexRecord.dimensionX);
}

void installBaseLayouts(std::array<GroupLayout, 100> &table)
{
    table[49] = layoutGroup49;
    table[51] = layoutGroup51;
    table[52] = layoutGroup52Or53;
    table[53] = layoutGroup52Or53;
    table[54] = layoutGroup54;
    table[55] = layoutGroup55;
    table[56] = layoutGroup56Or57;
    table[57] = layoutGroup56Or57;
    table[58] = layoutGroup58;
    table[70] = layoutGroup70;
    table[71] = layoutGroup71;
}

} // namespace zapra::draw
