/*
 * Lays out the parts of product groups 60 to 67. Each layout first rewrites characters of
 * `typeCodeText` to choose the picture, going by the view flags and the neighbouring parts, and
 * then places it. After that it reads `indexRecord` and corrects the last one or two dimension
 * entries, because the border between two parts often lies inside the picture and not at its edge.
 * `chainLength`, `segmentStartLength`, `upperLength` and `connectionHeight` carry the result on,
 * and flags such as `topConnectionFirst` and `group64OnTop` let one part influence the layout of
 * later ones.
 */
#include "draw/TopConnections.h"

#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/PseudoItems.h"
#include "draw/Rods.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace zapra::draw {

namespace {




void capitalCToD()
{
    if (typeCodeAt(5) == 'C')
        setTypeCodeAt(5, 'D');
}

bool nextStartsWith(std::int32_t partIndex, std::u16string_view text, int ahead = 1)
{
    return typeCodeStartsWith(partIndex + ahead, text);
}

std::string codeName() { return std::string(typeCodeText); }

// The suffix goes onto a copy of the name, so `typeCodeText` keeps the plain code for a second
// placement of the same part.
void place(std::int32_t partIndex, const std::string &suffix = {}) { placeGraphic(partIndex, codeName() + suffix); }

/// The last entry from `from` to `from` + the picture's height step, and
/// the chain on to its end.
void lastEntryFrom(std::int32_t from)
{
    // Uses the height step of the picture placed last, so no other placement may come between.
    // From 120 with a step of 80 the entry runs to 200, and both chain values become 200. The sum
    // is formed in 64 bits so that it cannot overflow before `heldInt32` takes it.
    if (DimensionChainEntry *last = dimensionEntryFromLast(0)) {
        last->fromLength = from;
        last->toLength = heldInt32(static_cast<std::int64_t>(from) + indexRecord.heightStep);
        chainLength = last->toLength;
        segmentStartLength = last->toLength;
    }
}

/// The entry before the last ends at `to`; the last follows from there.
void splitAt(std::int32_t to)
{
    // Moves the border between two entries without leaving a gap: 0–100 and 100–180 with a step of
    // 80, split at 110, become 0–110 and 110–190. With fewer than two entries nothing changes.
    DimensionChainEntry *beforeLast = dimensionEntryFromLast(1);
    if (!beforeLast || !dimensionEntryFromLast(0))
        return;
    beforeLast->toLength = to;
    lastEntryFrom(to);
}

/// When the next part is a nut, the chain ends at the connection of the
/// last item.
void endAtLastItemBeforeNut(std::int32_t partIndex)
{
    // Only `chainLength` and the last entry's end move; `segmentStartLength` keeps its value.
    if (!nextStartsWith(partIndex, u"630"))
        return;
    if (const DrawListItem *item = lastDrawListItem()) {
        chainLength = truncatedInt32(item->nextY);
        if (DimensionChainEntry *last = dimensionEntryFromLast(0))
            last->toLength = chainLength;
    }
}

} // namespace

void layoutGroup60(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    capitalCToD();
    // Has to be asked before the placement, which may add the first dimension entry.
    if (dimensionChainCount == 0)
        topConnectionFirst = 1;
    bool addA73 = false;
    // A turned connection has one picture as the top part (6) and another further down (2);
    // unturned it is 0. Only the turned one further down, directly after a group 73 part, gets the
    // additional A73 picture.
    if (code == 600) {
        if (workingView.RotateSteelConnection != 0) {
            if (topConnectionFirst == 1) {
                setTypeCodeAt(3, '6');
            } else {
                setTypeCodeAt(3, '2');
                addA73 = partIndex > 0 && typeCodeStartsWith(partIndex - 1, u"73");
            }
        } else {
            setTypeCodeAt(3, '0');
        }
    }
    // The turn is used up here whatever the code, so a later part of group 60 or 61 does not take
    // it over. It must stay below the choice for 600, which reads it.
    workingView.RotateSteelConnection = 0;
    if (code == 601 && workingView.RotateClamp != 0) {
        if (nextStartsWith(partIndex, u"630")) {
            setTypeCodeAt(3, '9');
        } else {
            setTypeCodeAt(3, '3');
            addA73 = nextStartsWith(partIndex, u"73");
        }
    }
    if (code == 603 && workingView.RotateClamp != 0 && nextStartsWith(partIndex, u"45"))
        setTypeCodeAt(3, '1');
    if (code == 605) {
        if (workingView.RotateClamp == 0) {
            setTypeCodeAt(3, '1');
        } else {
            const std::int32_t d = workingDimensions.PipeDiameter;
            // The limits belong to the smaller size: 273 gives 'a', 274 gives 'b', 558 gives 'd'
            // and anything above it 'e'.
            typeCodeText[6] = d <= 273 ? 'a' : d <= 368 ? 'b' : d <= 457 ? 'c' : d <= 558 ? 'd' : 'e';
        }
    }

    place(partIndex);
    const GraphicIndexRecord picture = indexRecord;
    pipeDimensionX = picture.dimensionX - 20;
    const DrawListItem *p = findLastLeftItem(0);
    upperLength = truncatedInt32(p->nextY);
    connectionHeight = picture.auxWidth;

    if (code == 601 || code == 605) {
        // The border lies `auxWidth` beyond the item's own y: at y 50 with 30 it is 80. The nut
        // correction comes second, since the split sets `chainLength` itself and would overwrite
        // it.
        splitAt(truncatedInt32(p->y + picture.auxWidth));
        endAtLastItemBeforeNut(partIndex);
    }
    if (code == 603) {
        if (DimensionChainEntry *beforeLast = dimensionEntryFromLast(1))
            beforeLast->toLength = heldInt32(static_cast<std::int64_t>(beforeLast->toLength) + picture.auxWidth);
        // The last entry's value is saved before `dropEntry` removes the entry; the one before it
        // has already been lengthened by `auxWidth`.
        if (const DimensionChainEntry *last = dimensionEntryFromLast(0))
            carriedLength = last->value;
        dropEntry();
    }
    if (code == 603 && (nextStartsWith(partIndex, u"42") || nextStartsWith(partIndex, u"43") ||
                        nextStartsWith(partIndex, u"45")))
        appendSymbol505053(-picture.heightStep, picture.weldSize, picture.auxX, 10, 0);
    if (addA73) {
        // The second picture belongs to the same part, so its dimension entry and position mark
        // are taken back; otherwise the part would be dimensioned and numbered twice.
        place(partIndex, "A73");
        dropEntry();
        dropMark();
    }
}

void layoutGroup61(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    capitalCToD();
    markNextEntryAsRodLength(0);
    std::string suffix;
    const bool side = workingView.SideView != 0;
    switch (code) {
    case 610:
        // A hanger body already placed decides by its own turn. Otherwise the steel connection's
        // turn decides, with different pictures for a support that begins with a top connection (3
        // or 2) and one that does not (2 or 0).
        if (hangerBodyPlaced == 1)
            setTypeCodeAt(3, workingView.RotateHanger != 0 ? '2' : '0');
        else if (topConnectionFirst == 1)
            setTypeCodeAt(3, workingView.RotateSteelConnection != 0 ? '3' : '2');
        else
            setTypeCodeAt(3, workingView.RotateSteelConnection != 0 ? '2' : '0');
        break;
    case 611:
        setTypeCodeAt(3, workingView.RotateClamp != 0 ? '7' : '1');
        break;
    case 613:
        // Code 613 goes by the part before it, while 614, 615 and 618 go by the part after.
        if (side && typeCodeStartsWith(partIndex - 1, u"792"))
            setTypeCodeAt(3, '9');
        else if (side && typeCodeStartsWith(partIndex - 1, u"794"))
            setTypeCodeAt(3, '2');
        break;
    case 614:
        if (side) {
            if (nextStartsWith(partIndex, u"794")) {
                setTypeCodeAt(3, '4');
                suffix = "S";
            } else {
                setTypeCodeAt(3, '7');
            }
        }
        break;
    case 615:
        if (workingView.RotateClamp != 0 && nextStartsWith(partIndex, u"44")) {
            setTypeCodeAt(3, '4');
            suffix = "S";
        }
        break;
    case 616:
        setTypeCodeAt(3, workingView.RotateHanger != 0 ? '6' : '1');
        break;
    case 617:
        setTypeCodeAt(3, '0');
        break;
    case 618:
        if (side && nextStartsWith(partIndex, u"790"))
            setTypeCodeAt(3, '1');
        break;
    default:
        break;
    }
    workingView.RotateSteelConnection = 0;
    // Follows the choice of the picture, so code 610 above still sees the value earlier parts
    // left.
    if (dimensionChainCount == 0)
        topConnectionFirst = 1;

    place(partIndex, suffix);
    const GraphicIndexRecord picture = indexRecord;
    const DrawListItem *p = findLastLeftItem(0);
    upperLength = truncatedInt32(p->nextY);
    if (hangerBodyPlaced == 1) {
        const DimensionChainEntry *beforeLast = dimensionEntryFromLast(1);
        DimensionChainEntry *last = dimensionEntryFromLast(0);
        if (beforeLast && last) {
            // Joins the last entry to the end of the one before. With that end at 100, a step of
            // 60 and `blockingLevel` 40, the entry runs 100–160 and `upperLength` is 120; after a
            // beam clamp it is 160 plus `auxLength` instead.
            last->fromLength = beforeLast->toLength;
            last->toLength = heldInt32(static_cast<std::int64_t>(last->fromLength) + picture.heightStep);
            upperLength = heldInt32(static_cast<std::int64_t>(last->toLength) - blockingLevel);
            if (beamClampPlaced == 1)
                upperLength = heldInt32(static_cast<std::int64_t>(last->toLength) + picture.auxLength);
        }
    }
    connectionHeight = hangerBodyPlaced == 1 ? rotatedHangerOffset : picture.auxWidth;

    if (code == 615 || code == 618)
        splitAt(truncatedInt32(picture.auxWidth + p->y));
    if (code == 611 || code == 614) {
        const DrawListItem *q = findLastLeftItem(-1);
        // The border is measured from the `nextY` of the item found with −1, not from the y of the
        // last one as for 615 and 618.
        splitAt(truncatedInt32(q->nextY + picture.auxWidth));
        endAtLastItemBeforeNut(partIndex);
    }
    if (code == 616) {
        DimensionChainEntry *beforeLast = dimensionEntryFromLast(1);
        DimensionChainEntry *last = dimensionEntryFromLast(0);
        if (beforeLast && last) {
            // Shifts the border and the end alike, so the last entry keeps its length and the one
            // before grows: 0–100 and 100–160 with 15 become 0–115 and 115–175.
            beforeLast->toLength = heldInt32(static_cast<std::int64_t>(beforeLast->toLength) + picture.auxWidth);
            last->fromLength = heldInt32(static_cast<std::int64_t>(last->fromLength) + picture.auxWidth);
            last->toLength = heldInt32(static_cast<std::int64_t>(last->toLength) + picture.auxWidth);
            chainLength = last->toLength;
            segmentStartLength = last->toLength;
        }
    }
    // Replaces whatever was set above, and stands last because the corrections before it may still
    // move `segmentStartLength`.
    if (beamAdapterPlaced == 1)
        upperLength = heldInt32(static_cast<std::int64_t>(segmentStartLength) + connectionHeight);
}

void layoutGroup62(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    capitalCToD();
    place(partIndex, workingView.SideView != 0 ? "S" : "");
    if (DimensionChainEntry *beforeLast = dimensionEntryFromLast(1)) {
        if (dimensionEntryFromLast(0))
            splitAt(heldInt32(static_cast<std::int64_t>(beforeLast->toLength) + indexRecord.auxWidth));
    }
    connectionHeight = indexRecord.auxWidth;
    // Ends the state `layoutGroup64` set, so a following rod looks at its nearest neighbours
    // again.
    group64OnTop = 0;
}

void layoutGroup63(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    capitalCToD();
    // A nut that opens the support gets a picture, and its `insertY` supplies both heights, but it
    // keeps neither dimension nor mark.
    if (code == 630 && partIndex == 0) {
        place(partIndex);
        upperLength = indexRecord.insertY;
        connectionHeight = indexRecord.insertY;
        dropEntry();
        dropMark();
        return;
    }
    if (code == 631) {
        place(partIndex);
        // The nut's own entry goes first, so that the last entry below is the previous part's,
        // which is then stretched to the nut's end.
        dropEntry();
        dropMark();
        const DrawListItem *p = findLastLeftItem(0);
        chainLength = truncatedInt32(p->nextY);
        if (DimensionChainEntry *last = dimensionEntryFromLast(0))
            last->toLength = chainLength;
        return;
    }
    // A plain nut is drawn by the pictures it sits on: only its numbers.
    const char key = nutKeyOfName(codeName());
    if (workingView.ShowNutPositions == 0)
        return;
    const nuts_t &nuts = nutPositions[key];
    // One mark for each recorded position, all with the same position text; the chain is not
    // touched.
    for (const stl_pos_t &nut : nuts)
        addMark(partIndex, nut.x, nut.y);
}

void layoutGroup64(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    capitalCToD();
    place(partIndex, workingView.SideView != 0 ? "S" : "");
    if (wViewBed != 4) {
        connectionHeight = indexRecord.auxWidth;
        // The height enters twice: from a chain of 200 with 30, the chain and the entry before the
        // last end at 230 and `upperLength` is 260. That entry has to be changed before
        // `dropEntry`, after which it is the last one.
        chainLength = heldInt32(static_cast<std::int64_t>(chainLength) + connectionHeight);
        if (DimensionChainEntry *beforeLast = dimensionEntryFromLast(1))
            beforeLast->toLength = chainLength;
        upperLength = heldInt32(static_cast<std::int64_t>(chainLength) + connectionHeight);
        segmentStartLength = chainLength;
        dropEntry();
    }
    group64Placed = 1;
    group64OnTop = 1;
}

void layoutGroup65(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // Both letters become '0' here, unlike the groups that turn C into D.
    if (typeCodeAt(5) == 'C' || typeCodeAt(5) == 'D')
        setTypeCodeAt(5, '0');
    if (nextIsBlankOrNut(partIndex)) {
        setTypeCodeAt(3, '1');
        place(partIndex);
        if (const DrawListItem *item = lastDrawListItem()) {
            chainLength = truncatedInt32(item->nextY);
            if (DimensionChainEntry *last = dimensionEntryFromLast(0))
                last->toLength = chainLength;
        }
        return;
    }
    if (nextStartsWith(partIndex, u"74"))
        setTypeCodeAt(3, '1');
    place(partIndex);
    DimensionChainEntry *last = dimensionEntryFromLast(0);
    if (!last)
        return;
    // The entry ends short of the picture by `auxWidth`: an end of 230 with 20 becomes 210. Its
    // start is tied to the entry before.
    last->toLength = heldInt32(static_cast<std::int64_t>(last->toLength) - indexRecord.auxWidth);
    if (const DimensionChainEntry *beforeLast = dimensionEntryFromLast(1))
        last->fromLength = beforeLast->toLength;
}

void layoutRodGroup(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    if (typeCodeAt(5) == 'C' || typeCodeAt(5) == 'D')
        setTypeCodeAt(5, '0');
    markNextEntryAsRodLength(code == 671 ? 0 : 1);

    if (code == 671 || code == 677) {
        // A rod length without a picture: its segment and its number.
        markNextEntryAsRodLength(0);
        const std::int32_t n = lengthTextNumber(partIndex);
        // The chain and the segment's height must be set before `closeSegment` appends the
        // segment. A length text without a number adds a segment of 0.
        chainLength = heldInt32(static_cast<std::int64_t>(chainLength) + n);
        segmentFirstHeight = n;
        closeSegment();
        const LayoutPoint at = wViewBed == 2 || wViewBed == 5 || wViewBed == 4 ? cursorRight : cursorMain;
        addMark(partIndex, at.x, at.y);
        return;
    }

    // An index outside the table counts as no full pieces.
    const auto fullPieces = [](std::int32_t i) {
        return i >= 0 && i < static_cast<std::int32_t>(rodFullPieces.size()) ? rodFullPieces[static_cast<std::size_t>(i)]
                                                                              : 0;
    };
    // The rest length of a rod before any group 64 part is kept and put back for a rod after one
    // that has no full pieces. `restLengthRemembered` stops a value that was never saved from
    // being written.
    if (fullPieces(rodIndex) >= 1 && group64Placed == 0) {
        rememberedRestLength = rodRestLength[0];
        restLengthRemembered = true;
    } else if (fullPieces(rodIndex) == 0 && group64Placed == 1 && restLengthRemembered) {
        rodRestLength[0] = rememberedRestLength;
    }

    if (twoRodStep == 1)
        wViewBed = 3;
    else if (twoRodStep == 2)
        wViewBed = 4;

    const auto endsRodRun = [&](int ahead) {
        return nextStartsWith(partIndex, u"741", ahead) || nextStartsWith(partIndex, u"630", ahead) ||
               nextStartsWith(partIndex, u"799", ahead);
    };
    const auto isRod = [&](int ahead) {
        return nextStartsWith(partIndex, u"660", ahead) || nextStartsWith(partIndex, u"670", ahead);
    };
    const char16_t suspension = workingView.SuspensionCode[0];
    if (suspension == u'D' || (suspension == u'T' && rodSplitState == 0)) {
        // Asks whether exactly one more rod follows before the run ends, as in this rod, then 660,
        // then 630. With `group64OnTop` set the same question is put two parts further on.
        const bool split = group64OnTop == 1 ? endsRodRun(4) && isRod(3) : endsRodRun(2) && isRod(1);
        if (split) {
            setTypeCodeAt(2, '8');
            rodSplitState = 1;
        }
    }
    // Overwrites the '8' the split may just have given; `rodSplitState` carries that choice past
    // this line and is then cleared.
    setTypeCodeAt(2, endsRodRun(1) || nextStartsWith(partIndex, u"799", 2) ? '8' : '6');
    if (rodSplitState == 1) {
        setTypeCodeAt(2, '8');
        rodSplitState = 0;
    }

    // The name has to be final by now, and the chain is read back from the last item afterwards.
    layoutThreadedRod(partIndex);

    const DrawListItem *p = findLastLeftItem(0);
    chainLength = truncatedInt32(p->nextY);
    if (nextStartsWith(partIndex, u"630") && typeCodeAt(2) == '8')
        if (DimensionChainEntry *last = dimensionEntryFromLast(0))
            last->toLength = truncatedInt32(p->nextY);
    // A rod with nothing but a nut or nothing at all after it closes the last dimension at its own
    // end.
    if (nextIsBlankOrNut(partIndex)) {
        if (DimensionChainEntry *last = dimensionEntryFromLast(0))
            last->toLength = truncatedInt32(p->nextY);
        rodMarkOffset = std::abs(static_cast<std::int32_t>(indexRecord.dimensionX));
    }
}

// Writes only these eight slots and leaves the rest of the table alone. Groups 66 and 67 share one
// layout, which tells them apart by code where it matters.
void installTopConnectionLayouts(std::array<GroupLayout, 100> &table)
{
    table[60] = layoutGroup60;
    table[61] = layoutGroup61;
    table[62] = layoutGroup62;
    table[63] = layoutGroup63;
    table[64] = layoutGroup64;
    table[65] = layoutGroup65;
    table[66] = layoutRodGroup;
    table[67] = layoutRodGroup;
}

} // namespace zapra::draw
