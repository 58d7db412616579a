/*
 * Lays out the pipe clamps: it places the clamp's picture, turned or upright, ends the dimension
 * chain at its connection point and adds insulation, insert marks and rod welds where they apply.
 * The shared helpers work on the newest draw item, mark and dimension entry, so their order
 * matters: steps that look back at the clamp picture come before the insulation symbol, which
 * becomes the newest item. Likewise an entry's value is read for the insulation before the part's
 * length text replaces it. Flags such as wViewBed and group77State carry over from the parts laid
 * out earlier.
 */
#include "draw/ClampLayouts.h"

#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/LayoutTexts.h"
#include "draw/PseudoItems.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

namespace zapra::draw {

namespace {

// Holds a value at the nearest 32-bit limit instead of letting it wrap: 3000000000 becomes
// 2147483647.
std::int32_t clampHeld(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

std::int32_t clampTruncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The first clamp keeps the number inside the 64-bit range, because converting a larger double
    // to an integer is undefined; infinities are caught the same way. Fractions are cut towards
    // zero, so -7.9 gives -7.
    return clampHeld(static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}

// Positions count from 1, as in the part codes, so character 5 is typeCodeText[4]; n must be at
// least 1.
char clampCodeChar(int n) { return typeCodeText[n - 1]; }
void setClampCodeChar(int n, char c) { typeCodeText[n - 1] = c; }

/// The part's whole type code (up to eight characters, up to the first
/// blank) in the ANSI code page, cut to `count` characters.
std::string fullCodeOfPart(std::int32_t partIndex, std::size_t count = 8)
{
    const char16_t *code = typeCodeOfPart(partIndex);
    std::string out;
    for (std::size_t i = 0; i < std::min<std::size_t>(count, 8) && code[i] > u' '; ++i) {
        // A character that narrows to a zero byte becomes a question mark, since a zero inside the
        // name would end it early wherever it is read as a C string.
        const char byte = narrowChar(code[i]);
        out += byte != 0 ? byte : '?';
    }
    return out;
}

void placeClampPicture(std::int32_t partIndex, const std::string &name) { placeGraphic(partIndex, name); }
void placeClampCode(std::int32_t partIndex) { placeGraphic(partIndex, std::string(typeCodeText)); }

bool clampRotated() { return workingView.RotateClamp != 0; }

/// The last entry's value := the number in the part's length text.
void lengthIntoLastEntry(std::int32_t partIndex)
{
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = lengthTextNumber(partIndex);
}

/// chainLength and the last entry's end := the last item's connection y.
void chainToLastItemNext()
{
    if (const DrawListItem *item = lastDrawListItem()) {
        chainLength = clampTruncated(item->nextY);
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = chainLength;
    }
}

/// A half-width as the layout names it: the clamp picture's width less the
/// span, halved towards zero.
std::int32_t halfOverSpan(std::int32_t width)
{
    // A width of 300 and a span of 100 give 100. A span wider than the clamp gives a negative
    // half-width, which is passed on as it is.
    return clampHeld((static_cast<std::int64_t>(width) - workingDimensions.Span) / 2);
}

/// Insulation drawn across the pipe of a riser clamp or a clamp seen from
/// the pipe's side; true when drawn.
bool insulationAcross(const GraphicIndexRecord &picture)
{
    if (workingDimensions.Insulation <= 0)
        return false;
    DrawListItem &item = appendPseudoItem("888888");
    // The symbol covers one side of the pipe, from its surface to the outside of the insulation: a
    // diameter of 220 with 50 of insulation gives 110 to 160.
    item.x = workingDimensions.PipeDiameter / 2;
    item.y = picture.markY;
    item.nextX = static_cast<double>(workingDimensions.PipeDiameter / 2) + workingDimensions.Insulation;
    item.nextY = picture.levelStep;
    return true;
}

/// Insulation drawn around the pipe of a hanging clamp; the level marks
/// move down by half its outer radius.
void insulationAround(double y)
{
    if (workingDimensions.Insulation <= 0)
        return;
    DrawListItem &item = appendPseudoItem(clampRotated() ? "777778" : "777777");
    // Outer radius of the insulation: a diameter of 220 and a thickness of 50 give 160, and the
    // level offset grows by 80.
    const std::int32_t r = clampHeld(static_cast<std::int64_t>(workingDimensions.PipeDiameter / 2) +
                                     workingDimensions.Insulation);
    item.y = y;
    item.nextX = r;
    levelOffsetSum = clampHeld(static_cast<std::int64_t>(levelOffsetSum) + r / 2);
}

void addSubPartMark(std::int32_t x, std::int32_t y, const std::u16string &position)
{
    PositionMark &mark = appendPositionMark();
    mark.x = x;
    mark.y = y;
    // At most two characters of the position fit the mark, and a shorter text writes only what it
    // has.
    for (std::size_t i = 0; i < 2 && i < position.size(); ++i)
        mark.text[i] = narrowChar(position[i]);
}

/// Marks of the inserts 81003001 and 81003002 of a clamp of group 36 or 37.
void insertMarksOfTheFirstKind(const GraphicIndexRecord &picture)
{
    const DrawListItem *p = findLastRightItem(0);
    const double px = p->nextX;
    const double py = p->nextY;
    const double diameter = workingDimensions.PipeDiameter;
    // The first mark goes on the diagonal below and to the right of the pipe's centre, 5 outside
    // the surface: with a diameter of 220 the shift is about 81 in both directions. The second
    // mark stands level with the top of the pipe.
    const double o = std::sin(std::numbers::pi / 4) * (0.5 * diameter + 5);
    const std::u16string first = positionTextOfType(u"81003001");
    // An insert that is not in the parts list has an empty position text and gets no mark.
    if (!first.empty()) {
        const double x = clampRotated() ? picture.markX + px - 5 : px + o;
        addSubPartMark(clampTruncated(x), clampTruncated(py + o), first);
    }
    const std::u16string second = positionTextOfType(u"81003002");
    if (!second.empty()) {
        const double x = clampRotated() ? picture.markX + px : px;
        addSubPartMark(clampTruncated(x), clampTruncated(py - 0.5 * diameter), second);
    }
}

/// Mark of the insert 81004001 (or else 81004002) of a clamp of groups 42
/// to 44; turned, it stands below the clamp's own mark.
void insertMarkOfTheSecondKind()
{
    std::u16string position = positionTextOfType(u"81004001");
    if (position.empty())
        position = positionTextOfType(u"81004002");
    if (position.empty())
        return;
    const double o = std::sin(std::numbers::pi / 4) * (0.5 * workingDimensions.PipeDiameter + 1);
    const DrawListItem *p = findLastRightItem(0);
    double x = p->nextX + o;
    double y = p->nextY + o;
    if (clampRotated()) {
        // Without a mark before it, the insert's mark counts from the origin.
        const PositionMark *last = lastPositionMark();
        x = last ? last->x : 0;
        y = (last ? last->y : 0) + o;
    }
    addSubPartMark(clampTruncated(x), clampTruncated(y), position);
}

// Counts back from the newest item, with 0 for the newest itself. The result is null outside the
// list, so callers can ask for items that may not exist.
DrawListItem *itemFromLast(std::int32_t n)
{
    const std::int32_t index = drawListCount - 1 - n;
    if (index < 0 || index >= static_cast<std::int32_t>(drawListCapacity))
        return nullptr;
    return &drawList[static_cast<std::size_t>(index)];
}

// Comparing seven characters includes the terminator, so a longer name that merely starts with
// 505053 does not match. A null item counts as no tube.
bool isTubeSymbol(const DrawListItem *item) { return item && std::strncmp(item->name, "505053", 7) == 0; }

/// A tube symbol above the clamp ends where the clamp begins.
void endTubeAtClamp(double g)
{
    const DrawListItem *last = itemFromLast(0);
    if (!last)
        return;
    if (wViewBed == 1) {
        // For a tube nextY is a length measured from its own y, not a position: a clamp at 500, g
        // = 20 and a tube starting at 100 give 380. With one strand the tube is the item directly
        // before the clamp.
        if (DrawListItem *tube = itemFromLast(1); isTubeSymbol(tube))
            tube->nextY = last->y - g - tube->y;
        return;
    }
    // With two strands the clamp occupies the last two items and the tubes the two before them.
    // Each tube is paired with the clamp item two places after it.
    if (DrawListItem *tube = itemFromLast(2); isTubeSymbol(tube))
        tube->nextY = last->y - g - tube->y;
    if (DrawListItem *tube = itemFromLast(3); isTubeSymbol(tube)) {
        const DrawListItem *secondLast = itemFromLast(1);
        tube->nextY = secondLast->y - g - tube->y;
    }
}

/// A whole number as the at most four characters of the mounted-height
/// text; numbers beyond them are held at 9999 and -999.
void writeMountedHeight(std::int32_t value)
{
    const std::string text = std::to_string(std::clamp(value, -999, 9999));
    // The whole field is cleared first, so that a short number leaves no digits of a longer one
    // behind: 85 after 1200 would otherwise read 8500.
    std::fill(std::begin(workingView.MountedHeightText), std::end(workingView.MountedHeightText), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        workingView.MountedHeightText[i] = static_cast<char16_t>(text[i]);
}

bool clampPositionTextIsZero(std::int32_t partIndex)
{
    const char16_t *text = positionTextOfPartWide(partIndex);
    // Blanks are skipped, so an empty or blank text counts as zero, just like 0 or 00.
    for (std::size_t i = 0; text[i] != u'\0'; ++i) {
        if (text[i] == u' ')
            continue;
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        if (text[i] != u'0')
            return false;
    }
    return true;
}

} // namespace

void layoutGroup34(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    wViewBed = 1;
    placeClampPicture(partIndex, fullCodeOfPart(partIndex) + (clampRotated() ? "S" : ""));
    // A copy, because indexRecord is shared and may change with the next placement; the steps
    // below need the numbers of this clamp.
    const GraphicIndexRecord picture = indexRecord;
    mergeEntry();
    lengthIntoLastEntry(partIndex);
    referencePoint = {static_cast<double>(halfOverSpan(picture.auxWidth)), 0.0};
    insulationAcross(picture);
}

void layoutGroup35(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    // Changed even when the part is then skipped, so typeCodeText does not keep the original
    // character 6.
    setClampCodeChar(6, '0');
    // A position of zero, or none at all, means the part is not drawn: no picture, mark or entry
    // is added.
    if (clampPositionTextIsZero(partIndex))
        return;
    const bool steelTurned = workingView.RotateSteelConnection != 0;
    if (code == 350 || code == 352) {
        levelOffsetSum = 0;
        // When the following part is a group 19 variant the hanger's rotation decides (3 turned, 1
        // upright); otherwise the steel connection's does, with the digits the other way round.
        if (isGroup19Variant(partIndex + 1))
            setClampCodeChar(3, workingView.RotateHanger != 0 ? '3' : '1');
        else
            setClampCodeChar(3, steelTurned ? '1' : '3');
    }
    if (code == 351)
        setClampCodeChar(3, steelTurned ? '0' : '2');
    if (code == 353) {
        // Picture 0 is used only when the steel is turned and the next part starts with 000 or 37;
        // all other cases use 2.
        const bool open = typeCodeStartsWith(partIndex + 1, u"000") || typeCodeStartsWith(partIndex + 1, u"37");
        setClampCodeChar(3, open && steelTurned ? '0' : '2');
    }
    placeClampCode(partIndex);
    if ((code == 351 || code == 353) && nextIsBlankOrNut(partIndex)) {
        const DimensionChainEntry *last = lastDimensionEntry();
        // The weld sits on the axis at the end of the newest entry, so it can be added only after
        // the placement.
        addWeldSymbol({4, 0.0, last ? static_cast<double>(last->toLength) : 0.0, {}});
    }
}

void layoutGroup36Or37(std::int32_t partIndex, std::int32_t group, std::int32_t)
{
    // Group 36 names its picture by seven characters of the code, group 37 by six, so variants of
    // group 37 that differ in the seventh share a picture.
    placeClampPicture(partIndex, fullCodeOfPart(partIndex, group == 36 ? 7 : 6) + (clampRotated() ? "S" : ""));
    const GraphicIndexRecord picture = indexRecord;
    if (DrawListItem *item = lastDrawListItem())
        item->y += picture.auxLength;
    pipeDimensionX = picture.dimensionX - 50;
    sideDimensionFlag = 1;
    // Must precede the insulation, which appends an item of its own and would then supply the
    // connection point.
    chainToLastItemNext();
    const DimensionChainEntry *last = lastDimensionEntry();
    // Uses the entry's value as the placement left it; the next step overwrites that value with
    // the length text.
    insulationAround(static_cast<double>(last ? last->value : 0) - picture.auxLength);
    lengthIntoLastEntry(partIndex);
    if (group == 37) {
        DimensionChainEntry *beforeLast = dimensionEntryFromLast(1);
        const DimensionChainEntry *lastEntry = dimensionEntryFromLast(0);
        if (beforeLast && lastEntry) {
            // The clamp's entry is folded into the one before it: values of 300 and 120 give a
            // single entry of 420 that ends where the clamp ended. Both values must be final, so
            // this follows the length text.
            beforeLast->value = clampHeld(static_cast<std::int64_t>(beforeLast->value) + lastEntry->value);
            beforeLast->toLength = lastEntry->toLength;
            dropEntry();
        }
    }
    insertMarksOfTheFirstKind(picture);
}

void layoutGroup38(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    wViewBed = 1;
    setClampCodeChar(6, '0');
    placeClampCode(partIndex);
    // Taken from the record after the placement, when it describes this clamp.
    referencePoint = {static_cast<double>(halfOverSpan(indexRecord.auxWidth)), 0.0};
    lengthIntoLastEntry(partIndex);
}

void layoutGroup40(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // The count before the placement is the index the clamp's own entry will get, so the entry can
    // be found again later.
    clampDimensionIndex = dimensionChainCount;
    std::fill_n(workingView.PipeCorrectionText, 5, u'0');
    std::string name(typeCodeText);
    // The suffixes have a fixed order: HL first, then S for the turned view, so a name with both
    // ends in HLS.
    if (workingView.Type49Code[0] == u'9')
        name += "HL";
    if (clampRotated())
        name += "S";
    placeClampPicture(partIndex, name);
    const GraphicIndexRecord picture = indexRecord;
    pipeDimensionX = picture.dimensionX - 50;
    // This clamp is tied to the given pipe level: its picture and the end of its entry both move
    // to pipeLevelY, wherever the placement had put them.
    if (DrawListItem *item = lastDrawListItem())
        item->y = pipeLevelY;
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = pipeLevelY;
    if (PositionMark *mark = lastPositionMark())
        mark->y = clampHeld(static_cast<std::int64_t>(pipeLevelY) - picture.heightStep + 20);
    // Only while no clamp is marked as placed, so that the level step is not taken off a second
    // time.
    if (clampPlaced == 0)
        levelOffsetSum -= picture.levelStep;
    // With no rest length on the first rod, the entry ends at -heightStep instead of the pipe
    // level set above. A level offset that came out as 0 is replaced by the clamp's level step: 40
    // - 40 gives 0, which becomes 40.
    if (workingRods.Rods[0].RestLength == 0) {
        clampPlaced = 1;
        if (levelOffsetSum == 0)
            levelOffsetSum = picture.levelStep;
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = -picture.heightStep;
    }
    writeMountedHeight(picture.auxWidth);
    // When printing, the shared insulation thickness is overwritten, so parts laid out after this
    // one work with the clamp's heightStep.
    if (workingView.Printing != 0)
        workingDimensions.Insulation = picture.heightStep;
}

void layoutGroup41(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    if (clampCodeChar(5) == 'C')
        setClampCodeChar(5, 'D');
    if (clampRotated())
        setClampCodeChar(7, 'S');
    placeClampCode(partIndex);
    // With an empty draw list there is no connection point, and the chain and the mark stay as
    // they are.
    if (!lastDrawListItem())
        return;
    chainToLastItemNext();
    if (PositionMark *mark = lastPositionMark())
        mark->y = chainLength;
}

void layoutGroup42Or43(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // Character 6 separates two kinds: 7 stands for a clamp with an insert, which is placed below
    // as one picture or two; the others are a single clamp with insulation.
    if (clampCodeChar(6) != '7') {
        if (clampRotated())
            setClampCodeChar(7, 'S');
        placeClampCode(partIndex);
        const GraphicIndexRecord picture = indexRecord;
        // The gap between tube and clamp is the weld size, or -markY when the record gives none.
        const double g = picture.weldSize != 0 ? picture.weldSize : -picture.markY;
        // Counts items back from the clamp, so it has to run before the insulation symbol is
        // added.
        endTubeAtClamp(g);
        pipeDimensionX = picture.dimensionX - 50;
        sideDimensionFlag = 1;
        chainToLastItemNext();
        const DimensionChainEntry *last = lastDimensionEntry();
        insulationAround(last ? last->value : 0);
    } else {
        if (clampRotated()) {
            // The turned clamp is one picture with its insert.
            setClampCodeChar(7, 'S');
            placeClampCode(partIndex);
        } else {
            // The clamp and its insert, the insert's picture named by the
            // last two code characters; one mark and one entry remain.
            placeClampCode(partIndex);
            dropEntry();
            const char16_t *code = typeCodeOfPart(partIndex);
            // The insert's name keeps the first four characters: 4212D734 gives 4212X34, built
            // from character 5 replaced by X and characters 7 and 8 moved up one place.
            setClampCodeChar(5, 'X');
            setClampCodeChar(6, narrowChar(code[6]));
            setClampCodeChar(7, narrowChar(code[7]));
            placeClampCode(partIndex);
            dropMark();
        }
        const GraphicIndexRecord picture = indexRecord;
        DimensionChainEntry *beforeLast = dimensionEntryFromLast(1);
        DimensionChainEntry *last = dimensionEntryFromLast(0);
        if (beforeLast) {
            // The previous entry is lengthened by auxLength and the clamp's entry starts there, so
            // the chain has no gap: an end of 400 and auxLength = 30 make both meet at 430.
            beforeLast->toLength = clampHeld(static_cast<std::int64_t>(beforeLast->toLength) + picture.auxLength);
            if (last)
                last->fromLength = beforeLast->toLength;
        }
        chainToLastItemNext();
    }
    lengthIntoLastEntry(partIndex);
    insertMarkOfTheSecondKind();
}

void layoutGroup44(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    const bool rotated = clampRotated();
    // True after layoutGroup77 with a turned clamp, which left two strands and set the state to 1.
    // Clamps with 5 as character 5 are excepted.
    const bool onBeamEnd = group77State == 1 && clampCodeChar(5) != '5';
    if (rotated) {
        if (onBeamEnd) {
            // Brings the layout back from two strands to one before the picture is placed.
            wViewBed = 1;
            setClampCodeChar(7, 'D');
            setClampCodeChar(8, 'S');
            // Ends the name after the two letters, so nothing left behind them becomes part of it.
            setClampCodeChar(9, '\0');
        } else {
            setClampCodeChar(7, 'S');
        }
    }
    placeClampCode(partIndex);
    const GraphicIndexRecord picture = indexRecord;
    const DrawListItem *p = findLastLeftItem(0);
    // Kept by value before the extra symbol is added, since the chain has to end at the clamp
    // itself.
    const double pNextY = p->nextY;
    if (rotated && group77State != 1 && clampCodeChar(5) != '5')
        appendSymbol440000(partIndex);
    pipeDimensionX = picture.dimensionX - 20;
    sideDimensionFlag = 1;
    DimensionChainEntry *beforeLast = dimensionEntryFromLast(1);
    DimensionChainEntry *last = dimensionEntryFromLast(0);
    if (beforeLast) {
        // The entry before the clamp stops heightStep short of the connection point and the
        // clamp's entry covers the rest: nextY = 600 and heightStep = 45 give a joint at 555 and
        // an entry from 555 to 600.
        beforeLast->toLength = clampTruncated(pNextY - picture.heightStep);
        if (last)
            last->fromLength = beforeLast->toLength;
    }
    chainLength = clampTruncated(pNextY);
    if (last)
        last->toLength = chainLength;
    const double value = last ? last->value : 0;
    // Reads the value before the length text replaces it. Clamps with 5 as character 5 draw the
    // insulation shifted by markY.
    insulationAround(clampCodeChar(5) == '5' ? value - picture.markY : value);
    lengthIntoLastEntry(partIndex);
    insertMarkOfTheSecondKind();
}

void layoutGroup45(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    wViewBed = 1;
    // Saved because the chain length is put back after the placement; the real end, e, is worked
    // out below and differs between the two views.
    const std::int32_t keep = chainLength;
    std::int32_t e = 0;
    if (clampRotated()) {
        placeClampPicture(partIndex, fullCodeOfPart(partIndex, 4) + "11S");
        referencePoint = {0.0, 0.0};
        chainLength = keep;
        lowerDimensionFlag = 1;
        rodMarkOffset = -indexRecord.dimensionX;
        if (const DrawListItem *item = lastDrawListItem())
            e = clampTruncated(item->nextY);
    } else {
        placeClampPicture(partIndex, fullCodeOfPart(partIndex, 7));
        const GraphicIndexRecord &picture = indexRecord;
        // Half of what remains of the clamp's length after 50 and the span: 450 - 50 - 300 gives
        // 100, so h is 50.
        const std::int32_t h = clampHeld((static_cast<std::int64_t>(picture.auxLength) - 50 -
                                          workingDimensions.Span) /
                                         2);
        referencePoint = {static_cast<double>(h), 0.0};
        chainLength = keep;
        lowerDimensionFlag = 1;
        const std::int32_t a = std::abs(static_cast<std::int32_t>(picture.heightStep));
        if (DrawListItem *last = itemFromLast(0)) {
            // The clamp is raised by its step while its mark keeps the old height. At y = 700 with
            // a step of 40 the clamp moves to 660, the mark stays at 700, and a rod starting at
            // 100 gets the length 560. The raise must come before the rods are measured.
            last->y -= a;
            last->nextY -= a;
            if (PositionMark *mark = lastPositionMark()) {
                mark->y = clampTruncated(last->y + a);
                mark->x = clampHeld(static_cast<std::int64_t>(mark->x) - h);
            }
            // The rods above end at the clamp.
            for (std::int32_t n : {1, 2})
                if (DrawListItem *above = itemFromLast(n))
                    above->nextY = last->y - above->y;
            e = clampTruncated(last->y);
        }
        rodMarkOffset = 25;
    }
    DimensionChainEntry *last = dimensionEntryFromLast(0);
    if (last) {
        // Joins the entry to the end of the one before it, so that it covers exactly the stretch
        // down to the clamp.
        if (const DimensionChainEntry *previous = dimensionEntryFromLast(1))
            last->fromLength = previous->toLength;
        last->toLength = e;
    }
    chainLength = e;
    // The value is what is left of the carried length once the part's own length is taken off,
    // unlike the other groups here, which show the length text itself.
    if (last)
        last->value = clampHeld(static_cast<std::int64_t>(carriedLength) - lengthTextNumber(partIndex));
    insulationAcross(indexRecord);
}

void layoutGroup46Or48(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    wViewBed = 1;
    const std::string code = fullCodeOfPart(partIndex, 7);
    // Clearing the whole buffer first leaves a terminator after the seven characters at most that
    // are copied in.
    std::memset(typeCodeText, 0, sizeof typeCodeText);
    std::memcpy(typeCodeText, code.data(), code.size());
    char name[64] = {};
    // The picture is named by six code characters and the width: 461200 with a width of 300 gives
    // 461200-300, or 461200-300S when turned.
    std::snprintf(name, sizeof name, "%.6s-%d%s", typeCodeText, static_cast<int>(workingDimensions.Width2),
                  clampRotated() ? "S" : "");
    placeClampPicture(partIndex, name);
    const GraphicIndexRecord picture = indexRecord;
    referencePoint = {static_cast<double>(halfOverSpan(picture.auxWidth)), 0.0};
    lowerDimensionFlag = 1;
    PositionMark *mark = lastPositionMark();
    const DrawListItem *item = lastDrawListItem();
    if (mark && item) {
        mark->y = clampTruncated(picture.markYExtra / 4 + item->y);
        // Only the upright clamp has its mark shifted by the half-width; the turned one keeps the
        // x of the placement.
        if (!clampRotated())
            mark->x = clampTruncated(mark->x - referencePoint.x);
    }
    // The level moves by a fifth of levelStep only when insulation was really drawn: an offset of
    // 100 and a step of 150 give 130.
    if (insulationAcross(picture))
        levelOffsetSum = clampTruncated(levelOffsetSum + 0.2 * picture.levelStep);
    lengthIntoLastEntry(partIndex);
}

void installClampLayouts(std::array<GroupLayout, 100> &table)
{
    // Groups 36 and 37, 42 and 43, and 46 and 48 share a function each. Of these only
    // layoutGroup36Or37 looks at the group number it is given.
    table[34] = layoutGroup34;
    table[35] = layoutGroup35;
    table[36] = layoutGroup36Or37;
    table[37] = layoutGroup36Or37;
    table[38] = layoutGroup38;
    table[40] = layoutGroup40;
    table[41] = layoutGroup41;
    table[42] = layoutGroup42Or43;
    table[43] = layoutGroup42Or43;
    table[44] = layoutGroup44;
    table[45] = layoutGroup45;
    table[46] = layoutGroup46Or48;
    table[48] = layoutGroup46Or48;
}

} // namespace zapra::draw
