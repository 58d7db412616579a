/*
 * Lays out single parts of a support as a short run of pictures. The routines edit characters of
 * the shared `typeCodeText` or compose a name, place it, and read sizes from `indexRecord`
 * straight after the placement they belong to, so placements and reads cannot be reordered. The
 * sizes then correct the last entries of the dimension chain and shared lengths such as
 * `segmentStartLength` and `chainLength`. Edits to `typeCodeText` stay in force from one picture
 * to the next and after the return.
 */
#include "draw/SpringHangers.h"

#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/LayoutTexts.h"
#include "draw/PseudoItems.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace zapra::draw {

namespace {

// Sums are formed in 64 bits and held at the 32-bit limits instead of overflowing: 2147483000 +
// 1000 gives 2147483647.
std::int32_t springHeld(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

// Cuts towards zero, so 380.6 gives 380 and -2.7 gives -2; NaN gives 0.
std::int32_t springTruncated(double value)
{
    if (std::isnan(value))
        return 0;
    // The clamp to ±9.0e18 comes before the cast because converting a double outside the 64-bit
    // range is undefined.
    return springHeld(static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}

// Code characters are counted from 1 here and in the two helpers below, so character 4 is index 3.
char springCodeChar(int n) { return typeCodeText[n - 1]; }
void setSpringCodeChar(int n, char c) { typeCodeText[n - 1] = c; }
char springPartChar(std::int32_t partIndex, int n) { return narrowChar(typeCodeOfPart(partIndex)[n - 1]); }
void placeSpringName(std::int32_t partIndex, const std::string &name) { placeGraphic(partIndex, name); }
void placeSpringCode(std::int32_t partIndex) { placeGraphic(partIndex, std::string(typeCodeText)); }

/// Whether the part two places further down the list is an empty entry.
bool emptyTwoAhead(std::int32_t partIndex) { return typeCodeStartsWith(partIndex + 2, u"00"); }

/// The position text of a part read as a number is not zero.
bool hasPositionNumber(std::int32_t partIndex)
{
    // Blanks are skipped and any other non-digit makes the answer false, even after a digit: "0
    // 12" is true, while "00", "12a" and an empty text are false.
    const char16_t *text = positionTextOfPartWide(partIndex);
    bool digits = false;
    for (std::size_t i = 0; text[i] != u'\0'; ++i) {
        if (text[i] == u' ')
            continue;
        if (text[i] < u'0' || text[i] > u'9')
            return false;
        if (text[i] != u'0')
            digits = true;
    }
    return digits;
}

} // namespace

void layoutSpringHanger(std::int32_t partIndex)
{
    std::string can(typeCodeText);
    // A fourth character other than '0' puts the turn into character 3 of the name; otherwise a
    // turned hanger is told by an appended "S".
    if (can.size() >= 4 && can[3] != '0')
        can[2] = workingView.RotateSteelConnection != 0 || workingView.RotateHanger != 0 ? '1' : '0';
    else if (workingView.RotateHanger != 0)
        can += "S";
    std::string column = "211000";
    column[4] = springPartChar(partIndex, 5);
    // Only a '0' in character 5 lets character 4 choose the variant: '1' gives "211001", '4' gives
    // "214001", and any other value outside '1' to '6' leaves "211000".
    if (springPartChar(partIndex, 5) == '0') {
        const char c4 = springPartChar(partIndex, 4);
        if (c4 == '1') {
            column[5] = '1';
        } else if (c4 >= '2' && c4 <= '6') {
            column[5] = '1';
            column[2] = c4;
        }
    }
    placeSpringName(partIndex, can);
    // Both values come from the first picture's record, so they are taken before the column is
    // placed.
    connectionHeight = indexRecord.auxWidth;
    holeOffset = indexRecord.auxLength;
    if (springCodeChar(4) == '0') {
        // The last entry starts and the one before it ends at the same truncated height, which
        // leaves no gap between the two dimensions.
        const std::int32_t v = springTruncated(findLastLeftItem(0)->y + connectionHeight);
        if (DimensionChainEntry *last = dimensionEntryFromLast(0))
            last->fromLength = v;
        if (DimensionChainEntry *before = dimensionEntryFromLast(1))
            before->toLength = v;
    }
    if (workingDimensions.Blocking > 0)
        appendSymbol444444(partIndex, false);
    placeSpringName(partIndex, column);
    dropMark();
    dropEntry();
    const double t = findLastLeftItem(0)->nextY;
    // With `nextY` 500.6 and a connection height of 120 the entry ends at 380, where the next
    // segment starts, while `upperLength` keeps the full 500.
    const std::int32_t end = springTruncated(t - connectionHeight);
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = end;
    segmentStartLength = end;
    chainLength = end;
    upperLength = springTruncated(t);
    rotatedHangerOffset = 0;
    blockingLevel = 0;
}

void layoutSpringBase(std::int32_t partIndex)
{
    if (springPartChar(partIndex, 3) == '4')
        setSpringCodeChar(3, '0');
    std::string name(typeCodeText);
    if (workingView.SideView != 0)
        name += "S";
    placeSpringName(partIndex, name);
    // A copy, so the corrections below keep using this picture's sizes whatever `indexRecord`
    // holds later.
    const GraphicIndexRecord picture = indexRecord;
    twoRodStartLeft.x = springHeld(static_cast<std::int64_t>(twoRodStartLeft.x) + picture.markX);
    twoRodStartRight.x = springHeld(static_cast<std::int64_t>(twoRodStartRight.x) - picture.dimensionX);
    DimensionChainEntry *last = lastDimensionEntry();
    PositionMark *mark = lastPositionMark();
    // Halving as a double and truncating the sum puts the mark for y 100 and height 45 at 122;
    // without a mark nothing happens.
    const auto markAtHalfHeight = [&](std::int32_t y) {
        if (mark)
            mark->y = springTruncated(y + picture.heightStep / 2.0);
    };
    if (wViewBed == 1 || wViewBed == 2) {
        if (last) {
            last->fromLength = picture.markY;
            last->toLength = 0;
        }
        markAtHalfHeight(wViewBed == 1 ? cursorMain.y : cursorRight.y);
    } else if (wViewBed == 5) {
        if (last) {
            // The old start becomes the new end, so it is saved before being overwritten: start
            // 300 with `markY` 80 gives 380 to 300 and a connection height of -80.
            const std::int32_t oldFrom = last->fromLength;
            last->fromLength = springHeld(static_cast<std::int64_t>(last->fromLength) + picture.markY);
            last->toLength = oldFrom;
            connectionHeight = springHeld(static_cast<std::int64_t>(last->toLength) - last->fromLength);
        }
        markAtHalfHeight(cursorRight.y);
    }
    if (last) {
        // The dimension shows the part's length text less the blocking, not the distance between
        // the entry's two ends.
        last->value = springHeld(static_cast<std::int64_t>(lengthTextNumber(partIndex)) - workingDimensions.Blocking);
        last->altTextPlace2 = 1;
        segmentStartLength = last->fromLength;
        // A rod hung straight through the spring, with no seat on its
        // flange, is held by its nuts on the flange: its dimension starts
        // there, where the spring's ends, not at the steel. A seat after
        // the spring moves that point to the seat's top.
        if (typeCodeStartsWith(partIndex + 1, u"66") || typeCodeStartsWith(partIndex + 1, u"67")) {
            seatedRodTop = last->fromLength;
            upperLength = seatedRodTop;
        }
    }
    // Assigned rather than added, so an offset summed up earlier is discarded.
    levelOffsetSum = -picture.markY;
    beamClampPlaced = 1;
    leftTopMarkFlag = 1;
}

// The rest length of the second rod decides the course: non-zero places two pictures and returns,
// zero builds the absorber from four pictures with a 300000 symbol between the second and third.
void layoutShockAbsorber(std::int32_t partIndex)
{
    const std::int32_t r = workingRods.Rods[1].RestLength;
    const std::int32_t l = workingRods.Rods[0].RestLength;
    const bool steelTurned = workingView.RotateSteelConnection != 0;
    // Character 4 is cleared for the first picture and put back for the second and third, so it
    // has to be saved here.
    const char keep4 = springCodeChar(4);
    setSpringCodeChar(6, r != 0 ? (steelTurned ? '4' : '2') : (steelTurned ? '6' : '1'));
    setSpringCodeChar(5, '0');
    setSpringCodeChar(4, '0');
    placeSpringCode(partIndex);
    dropMark();
    dropEntry();
    if (r != 0) {
        // Both rods carry the absorber: its body is one picture.
        setSpringCodeChar(6, '0');
        setSpringCodeChar(5, '0');
        setSpringCodeChar(4, '0');
        setSpringCodeChar(2, '3');
        placeSpringCode(partIndex);
        dropEntry();
        return;
    }
    // Taken from the first picture, before the next placement; the final dimension needs it.
    const std::int32_t h = indexRecord.heightStep;
    setSpringCodeChar(6, '0');
    setSpringCodeChar(5, '2');
    setSpringCodeChar(4, keep4);
    placeSpringCode(partIndex);
    dropEntry();
    // Rest length less the `auxWidth` of the picture just placed: 600 - 250 leaves 350 for the
    // symbol.
    const std::int32_t len = springHeld(static_cast<std::int64_t>(l) - indexRecord.auxWidth);
    appendSymbol300000(partIndex, len);
    setSpringCodeChar(5, '1');
    placeSpringCode(partIndex);
    dropEntry();
    dropMark();
    const bool clampEnd = workingView.RotateClamp != 0 || (steelTurned && emptyTwoAhead(partIndex));
    setSpringCodeChar(6, clampEnd ? '8' : '3');
    setSpringCodeChar(5, '0');
    setSpringCodeChar(4, '0');
    placeSpringCode(partIndex);
    dropMark();
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        // The entry runs from the end of chain entry 0. With an old end of 100, h 40 and len 350
        // the new end is 410, yet the value shown is the whole rest length, 600.
        last->fromLength = chainEntryAt(0).toLength;
        last->toLength = springHeld(static_cast<std::int64_t>(last->toLength) - h + len);
        last->value = l;
        segmentStartLength = last->toLength;
        chainLength = last->toLength;
    }
}

// Builds the name from `size` instead of the type code: "8" becomes "08" and gives "01-08-1-0", or
// "01-08-3-A36" before a group 36 clamp that is turned. That clamp is tested first, so a turned
// steel connection has no effect when one follows.
void layoutGroup32Part(std::int32_t partIndex, const std::string &size)
{
    const std::string s = size.size() < 2 ? "0" + size : size;
    std::string name = "01-" + s;
    if (isGroup36ClampAt(partIndex + 1))
        name += workingView.RotateClamp != 0 ? "-3-A36" : "-1-0";
    else if (typeCodeStartsWith(partIndex + 1, u"35"))
        name += workingView.RotateSteelConnection != 0 ? "-3-A35" : "-1-0";
    else
        name += "-1-0";
    placeSpringName(partIndex, name);
    dropEntry();
    dropMark();
}

// Places two pictures; character 4 still counts in the first and is cleared only for the second.
void layoutAbsorberExtension(std::int32_t partIndex)
{
    setSpringCodeChar(6, '0');
    setSpringCodeChar(5, '0');
    setSpringCodeChar(2, '0');
    placeSpringCode(partIndex);
    dropEntry();
    const bool steelTurned = workingView.RotateSteelConnection != 0;
    setSpringCodeChar(2, '0');
    setSpringCodeChar(6, steelTurned && emptyTwoAhead(partIndex) ? '8' : '3');
    setSpringCodeChar(4, '0');
    std::string name(typeCodeText);
    const bool clamp36 = isGroup36ClampAt(partIndex + 1);
    // A following group 36 clamp answers to `RotateClamp` alone, any other follower to the steel
    // connection. With '5' in character 3 the names are "02-05-3-A36" and "02-05-3-A35"; if
    // neither applies, the edited type code is used.
    if (workingView.RotateClamp != 0 && clamp36)
        name = std::string("02-0") + springCodeChar(3) + "-3-A36";
    else if (steelTurned && !clamp36)
        name = std::string("02-0") + springCodeChar(3) + "-3-A35";
    placeSpringName(partIndex, name);
    // The chain grows by the second picture's `insertY`: 410 + 150 makes 560, which also becomes
    // the entry's end and the next segment's start.
    chainLength = springHeld(static_cast<std::int64_t>(chainLength) + indexRecord.insertY);
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        last->toLength = chainLength;
        last->fromLength = chainEntryAt(0).toLength;
    }
    segmentStartLength = chainLength;
    dropMark();
}

// Three pictures that differ in character 5 only; the middle one is not followed by `dropMark` or
// `dropEntry`, unlike the outer two.
void layoutRigidStrut(std::int32_t partIndex)
{
    const bool steelTurned = workingView.RotateSteelConnection != 0;
    setSpringCodeChar(6, '0');
    setSpringCodeChar(5, steelTurned ? '4' : '1');
    placeSpringCode(partIndex);
    dropMark();
    dropEntry();
    const std::int32_t h = indexRecord.heightStep;
    setSpringCodeChar(5, '2');
    placeSpringCode(partIndex);
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        // Both ends move by the first picture's height in opposite directions: 900 and 200 with h
        // 40 become 860 and 240.
        last->fromLength = springHeld(static_cast<std::int64_t>(last->fromLength) - h);
        last->toLength = springHeld(static_cast<std::int64_t>(last->toLength) + h);
    }
    // A non-zero position number on the next part makes the steel connection choose the end
    // picture; without one `RotateClamp` chooses it.
    if (hasPositionNumber(partIndex + 1))
        setSpringCodeChar(5, steelTurned ? '5' : '3');
    else
        setSpringCodeChar(5, workingView.RotateClamp != 0 ? '6' : '3');
    placeSpringCode(partIndex);
    dropMark();
    dropEntry();
}

} // namespace zapra::draw
