/*
 * Places the pictures of the parts between a support and the building steel and corrects the marks
 * and dimension entries that come with them, one function per part group. A function first changes
 * characters of the shared typeCodeText, which names the picture, then places it and adjusts the
 * newest mark, entry or draw item. The lengths, cursors and flags it leaves in the shared layout
 * state are where the next part starts, so parts must be laid out in list order. Some functions
 * also look one part ahead or set a rotation flag in workingView for later readers.
 */
#include "draw/BeamLayouts.h"

#include "draw/AnsiText.h"
#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/LayoutTexts.h"
#include "draw/SteelProfiles.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace zapra::draw {

namespace {

// The parameters are 64 bits wide so that two 32-bit lengths add without overflow before heldInt32
// brings the sum back to 32 bits.
std::int32_t beamSum(std::int64_t a, std::int64_t b) { return heldInt32(a + b); }
// Widened before the sign is removed, because the smallest 32-bit number has no positive
// counterpart in 32 bits.
std::int32_t beamAbs(std::int32_t v) { return heldInt32(std::llabs(static_cast<long long>(v))); }

void placeTypeCodeText(std::int32_t partIndex) { placeGraphic(partIndex, std::string(typeCodeText)); }

/// Characters 5 and 6 of a weld-on part: a size 'C' is drawn as 'D', the
/// variant as '0'.
void normaliseWeldOnCode()
{
    if (typeCodeAt(5) == 'C')
        setTypeCodeAt(5, 'D');
    // Done whatever the size character was, so all variants of a size share one picture: 7301C4
    // becomes 7301D0. It has to happen before the picture is placed, as the name is taken from
    // typeCodeText.
    setTypeCodeAt(6, '0');
}

/// The weld of a weld-on part that carries a rod: at the left edge of the
/// part on the right rod (or the axis), with the picture's weld size.
void addRodWeldSymbol()
{
    const DrawListItem *p = findLastRightItem(0);
    const std::int32_t d = beamAbs(indexRecord.dimensionX);
    // The same distance is kept for the rod's mark, so the symbol and rodMarkOffset agree on where
    // the part's edge lies.
    rodMarkOffset = d;
    WeldingSymbol symbol;
    symbol.kind = 4;
    symbol.x = p->x - d;
    symbol.y = p->nextY;
    symbol.text = formatInchFraction(weldSizeMillimetres(indexRecord.weldSize));
    addWeldSymbol(symbol);
}

/// A weld-on part on the pipe (clevis 731, eye plate 751) ends the chain at
/// its picture's connection point, the pipe's centre, whatever lengths the
/// parts above it carried; then its rod weld when a rod or nut follows.
void endChainAtPipeWeldOnPart(std::int32_t partIndex)
{
    if (const DrawListItem *item = lastDrawListItem()) {
        // The chain is set to the picture's connection point, not added to, and the last entry's
        // end follows it. Both must stay equal, or the next entry would start away from where the
        // drawn chain stops.
        chainLength = truncatedInt32(item->nextY);
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = chainLength;
    }
    // The weld comes after the chain is closed and is left out when another part follows directly.
    if (nextIsBlankOrNut(partIndex))
        addRodWeldSymbol();
}

void addPlainWeldSymbol(std::int32_t kind, double x, double y, const std::u16string &text = {})
{
    WeldingSymbol symbol;
    symbol.kind = kind;
    symbol.x = x;
    symbol.y = y;
    symbol.text = text;
    addWeldSymbol(symbol);
}

// Counts back from the newest mark: with five marks, n = 0 gives index 4 and n = 1 gives index 3.
// The result is null before the first mark and also when the counter has run past the array, so
// callers have to test it.
PositionMark *beamMarkFromLast(std::int32_t n)
{
    const std::int32_t index = positionMarkCount - 1 - n;
    if (index < 0 || index >= static_cast<std::int32_t>(positionMarkCapacity))
        return nullptr;
    return &positionMarks[static_cast<std::size_t>(index)];
}

} // namespace

void layoutGroup72(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // Taken before the placement, so that the lift below moves just the pictures this part adds.
    const std::int32_t firstSeat = drawListCount;
    placeTypeCodeText(partIndex);
    // The seat keeps no dimension entry of its own. Dropping it here also makes the entry before
    // it the last one again, which is the spring's entry the lift below measures against.
    dropEntry();
    upperLength = chainLength;
    // On the load flange of a spring seated on the steel: the rod under it
    // reaches up through the spring to its nuts on this seat, so its length
    // is dimensioned from the seat's top, not from the steel.
    if (partIndex > 0 && typeCodeStartsWith(partIndex - 1, u"25")) {
        if (DrawListItem *seat = lastDrawListItem()) {
            // The seat stands on the flange. A picture drawn down from its
            // insertion point (the pad plate as it is bolted under the
            // steel) would lie over the flange and the top of the spring's
            // dimension: it is lifted onto the flange.
            const DimensionChainEntry *spring = lastDimensionEntry();
            // y grows downwards, so the larger of the two values is the bottom, whichever way the
            // picture is drawn from its insertion point.
            const double bottom = std::max(seat->y, seat->nextY);
            // With the spring's entry starting at 200 and a seat reaching from 190 to 210, the
            // lift is 10 and the seat then reaches from 180 to 200. A seat that already ends at or
            // above 200 stays where it is.
            if (spring && bottom > spring->fromLength) {
                // Every picture of the seat (one on each spring of a pair).
                const double lift = bottom - spring->fromLength;
                for (std::int32_t i = std::max<std::int32_t>(firstSeat, 0); i < drawListCount; ++i) {
                    DrawListItem &item = drawList[static_cast<std::size_t>(i)];
                    item.y -= lift;
                    item.nextY -= lift;
                }
            }
            // Read after the lift, so this is the seat's final top: 180 in the numbers above.
            // upperLength takes it too and replaces the chain length set earlier.
            seatedRodTop = truncatedInt32(std::min(seat->y, seat->nextY));
            upperLength = seatedRodTop;
        }
    }
    const DrawListItem *p = findLastRightItem(0);
    if (PositionMark *mark = lastPositionMark())
        mark->y = truncatedInt32(p->y - 5);
}

void layoutGroup73(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    normaliseWeldOnCode();
    const bool profiles = workingView.ShowProfiles != 0;
    const bool steelTurned = workingView.RotateSteelConnection != 0;
    if (code == 730) {
        // Character 3 picks the picture from two yes/no choices: with profiles 5 for turned steel
        // and 6 for upright, without them 2 and 0. The blocks below may overwrite it when the
        // following part decides the view instead.
        setTypeCodeAt(3, profiles ? (steelTurned ? '5' : '6') : (steelTurned ? '2' : '0'));
        const bool nextIsLoadBolt = typeCodeStartsWith(partIndex + 1, u"111");
        if (typeCodeAt(4) != '0') {
            // A load bolt under turned steel turns the hanger as well. The flag is written to
            // workingView, not to a local, so it holds for this part's own tests below and for
            // whatever reads it later.
            if (steelTurned && workingView.RotateHanger == 0 && nextIsLoadBolt)
                workingView.RotateHanger = 1;
            if (nextIsLoadBolt && workingView.RotateHanger != 0)
                setTypeCodeAt(3, profiles ? '5' : '2');
        }
        // Read only now, because the block above may just have turned the hanger.
        const bool hangerTurned = workingView.RotateHanger != 0;
        if (typeCodeStartsWith(partIndex + 1, u"18"))
            setTypeCodeAt(3, profiles ? (hangerTurned ? '5' : '6') : (hangerTurned ? '2' : '0'));
        else if (typeCodeStartsWith(partIndex + 1, u"34"))
            setTypeCodeAt(3, workingView.RotateClamp != 0 ? '3' : '1');
    }
    // The upright clamp keeps the digit of the part's own code.
    if (code == 731 && workingView.RotateClamp != 0)
        setTypeCodeAt(3, '3');
    placeTypeCodeText(partIndex);
    // The offset comes from the record of the picture just placed, so it cannot be set before the
    // placement.
    if (code == 730)
        weldMarkOffset = -static_cast<double>(indexRecord.dimensionX);
    // Code 731 sits on the pipe, so its connection point ends the chain. Code 730 leaves the chain
    // as the placement left it.
    if (code == 731)
        endChainAtPipeWeldOnPart(partIndex);
}

void layoutGroup74Part(std::int32_t partIndex)
{
    placeTypeCodeText(partIndex);
    const GraphicIndexRecord &r = indexRecord;
    DimensionChainEntry *last = lastDimensionEntry();
    // wViewBed tells how many strands are being laid out here: 1 gives one weld symbol, 2 and 5
    // give one at the left item and one at the right. With another value the picture is placed
    // without welds, and the common steps after the switch still run.
    switch (wViewBed) {
    case 1: {
        const DrawListItem *p = findLastLeftItem(0);
        if (last)
            last->fromLength = r.markY;
        if (PositionMark *mark = lastPositionMark())
            mark->y = truncatedInt32(p->y - r.markX / 4);
        addPlainWeldSymbol(0, r.dimensionX + p->x, p->y);
        break;
    }
    case 2:
    case 5: {
        const DrawListItem *p = findLastLeftItem(0);
        const DrawListItem *q = findLastRightItem(0);
        // Mode 5 moves the start of the entry by markY, while mode 2 replaces it.
        if (last)
            last->fromLength = wViewBed == 5 ? beamSum(last->fromLength, r.markY) : r.markY;
        if (PositionMark *mark = lastPositionMark())
            mark->y = truncatedInt32(q->y - r.markX / 4);
        addPlainWeldSymbol(0, r.dimensionX + p->x, p->y);
        addPlainWeldSymbol(1, r.dimensionX + q->x, q->y);
        if (wViewBed == 5)
            connectionHeight = beamAbs(r.heightStep);
        break;
    }
    default:
        break;
    }
    if (last) {
        // The end lies markY back from the start. With markY = -12, mode 2 gives an entry from -12
        // to 0; mode 5 with an old start of 100 gives 88 to 100. The start must therefore be final
        // before this line.
        last->toLength = beamSum(last->fromLength, -static_cast<std::int64_t>(r.markY));
        last->altTextPlace2 = 1;
    }
    upperLength = chainLength;
    // Assigned, not added: whatever level offset the parts before had collected is replaced.
    levelOffsetSum = -r.markY;
    beamClampPlaced = 1;
}

void layoutGroup74(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    normaliseWeldOnCode();
    if (code == 740 || code == 749) {
        group74Dimension = 1;
        // Codes 740 and 749 share one routine, which reads wViewBed as the earlier parts left it.
        beamClampPlaced = 1;
        layoutGroup74Part(partIndex);
    } else if (code == 741) {
        placeTypeCodeText(partIndex);
        const DrawListItem *p = findLastLeftItem(0);
        DimensionChainEntry *last = dimensionEntryFromLast(0);
        DimensionChainEntry *previous = dimensionEntryFromLast(1);
        if (last) {
            // The entry spans the picture itself, from its insertion point to its connection
            // point. The entry before it is stretched to the same end, while the chain goes on
            // from the start of the picture.
            last->fromLength = truncatedInt32(p->y);
            last->toLength = truncatedInt32(p->nextY);
            last->altTextPlace2 = 1;
            if (previous)
                previous->toLength = last->toLength;
            chainLength = last->fromLength;
        }
        rodMarkOffset = beamAbs(indexRecord.dimensionX);
        if (last) {
            if (PositionMark *mark = beamMarkFromLast(0))
                mark->y = beamSum(last->fromLength, 10);
            // Puts the previous part's mark halfway along the stretch above this picture: entries
            // starting at 100 and 300 give 200. The sum is formed in 64 bits so that it cannot
            // overflow before the division.
            if (PositionMark *mark = beamMarkFromLast(1); mark && previous)
                mark->y = heldInt32((static_cast<std::int64_t>(previous->fromLength) + last->fromLength) / 2);
        }
        // For these suspensions the chain goes on from the picture's lower end, which the previous
        // entry took over above. This has to come before segmentStartLength copies the chain
        // length.
        if (workingView.SuspensionCode[0] == u'D' && previous)
            chainLength = previous->toLength;
        segmentStartLength = chainLength;
        const DrawListItem *q = findLastRightItem(0);
        addPlainWeldSymbol(0, indexRecord.dimensionX + q->x, q->y, u"(a)");
    }
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = lengthTextNumber(partIndex);
}

void layoutGroup75(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    normaliseWeldOnCode();
    if (code == 750) {
        const bool steelTurned = workingView.RotateSteelConnection != 0;
        // The digits for turned and upright steel with profiles are the reverse of those in
        // layoutGroup73 (6 turned, 5 upright), so the two selections cannot be merged.
        setTypeCodeAt(3, workingView.ShowProfiles != 0 ? (steelTurned ? '6' : '5') : (steelTurned ? '2' : '0'));
    }
    if (code == 751 && workingView.RotateClamp != 0)
        setTypeCodeAt(3, '8');
    placeTypeCodeText(partIndex);
    if (code == 750)
        weldMarkOffset = -static_cast<double>(indexRecord.dimensionX);
    // Run after the placement, since it takes the chain's end from the newest draw item.
    if (code == 751)
        endChainAtPipeWeldOnPart(partIndex);
}

void layoutGroup76(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    // Set for every code of the group and left on, so parts laid out later see the steel
    // connection as turned.
    workingView.RotateSteelConnection = 1;
    const std::int32_t n = lengthTextNumber(partIndex);
    referencePoint = {static_cast<double>(n), 0.0};
    const char16_t *wide = typeCodeOfPart(partIndex);
    // Takes the code from the part record again. The loop ends at the terminator, so nothing
    // behind the end of a short code is read.
    for (std::size_t i = 0; i < 8; ++i) {
        char byte = '?';
        wideToAnsi(wide[i], byte);
        typeCodeText[i] = byte;
        if (wide[i] == u'\0')
            break;
    }
    const bool clampTurned = workingView.RotateClamp != 0;
    // A reference, not a copy: each field is read from the record as it stands at that moment, so
    // a line moved across a placement may see other numbers.
    const GraphicIndexRecord &r = indexRecord;
    switch (code) {
    case 760: {
        placeTypeCodeText(partIndex);
        PositionMark *mark = lastPositionMark();
        if (mark)
            mark->x = truncatedInt32(mark->x - referencePoint.x);
        if (const DimensionChainEntry *last = lastDimensionEntry()) {
            chainLength = last->toLength;
            upperLength = last->toLength;
        }
        if (mark)
            mark->y /= 2;
        break;
    }
    case 761: {
        // The part is placed twice, once under its own code and once with characters 6 to 8 set to
        // 0. The first entry and the second mark are dropped, so one mark and one entry remain for
        // the two pictures.
        placeTypeCodeText(partIndex);
        if (PositionMark *mark = lastPositionMark())
            mark->x = 18;
        dropEntry();
        setTypeCodeAt(6, '0');
        setTypeCodeAt(7, '0');
        setTypeCodeAt(8, '0');
        placeTypeCodeText(partIndex);
        const DrawListItem *p = findLastLeftItem(0);
        if (DimensionChainEntry *last = lastDimensionEntry()) {
            last->toLength = truncatedInt32(p->y);
            // The entry is built backwards from the picture's top: with y = 80 and heightStep = 30
            // it runs from 50 to 80, and the chain, the segment start and the upper length all
            // continue at 50.
            last->fromLength = beamSum(last->toLength, -static_cast<std::int64_t>(r.heightStep));
            last->altTextPlace2 = 1;
            chainLength = last->fromLength;
            segmentStartLength = last->fromLength;
            upperLength = last->fromLength;
        }
        dropMark();
        // The second mark is gone by now, so this halves the height of the first one, whose x was
        // set to 18.
        if (PositionMark *mark = lastPositionMark())
            mark->y /= 2;
        break;
    }
    case 762: {
        placeGraphic(partIndex, std::string(typeCodeText) + (clampTurned ? "S" : ""));
        const std::int64_t w = clampTurned ? static_cast<std::int64_t>(workingDimensions.ProfileTextWidth) - r.weldSize
                                           : static_cast<std::int64_t>(n) - r.weldSize;
        // Half the free width to the left, never to the right: n = 300 and weldSize = 20 give w =
        // 280 and x = -140. A negative w would give a positive x and is held at 0.
        referencePoint.x = std::min(-0.5 * static_cast<double>(w), 0.0);
        if (PositionMark *mark = lastPositionMark()) {
            // Subtracting the negative reference moves the mark right, by 140 in the numbers
            // above. maxMarkX grows by half of that, 70.
            mark->x = truncatedInt32(r.markX - referencePoint.x);
            mark->y = -5 / 2;
        }
        maxMarkX = truncatedInt32(maxMarkX - 0.5 * referencePoint.x);
        break;
    }
    case 769: {
        if (typeCodeAt(4) == '2')
            setTypeCodeAt(4, '1');
        const DrawListItem *p = findLastLeftItem(0);
        // Saved before the new picture goes in, because the search for the last left item is
        // repeated afterwards and is meant to find that new picture.
        const double pNextY = p->nextY;
        std::string name(typeCodeText);
        std::int64_t w = n;
        if (clampTurned) {
            w = static_cast<std::int64_t>(workingDimensions.ProfileTextWidth) - r.weldSize;
            name += "S";
        }
        referencePoint.x = -0.5 * static_cast<double>(w);
        placeGraphic(partIndex, name);
        dropEntry();
        DrawListItem *q = findLastLeftItem(0);
        q->y = 0;
        // Held at 0 only after the placement, unlike code 762, where the reference is set once the
        // picture is in place.
        referencePoint.x = std::min(referencePoint.x, 0.0);
        if (PositionMark *mark = lastPositionMark()) {
            mark->x = truncatedInt32(r.markX - referencePoint.x);
            mark->y = truncatedInt32(q->y - 5);
        }
        maxMarkX = truncatedInt32(maxMarkX - 0.5 * referencePoint.x);
        if (workingView.Type49Code[0] == u'2') {
            placeGraphic(partIndex, std::string(typeCodeText).substr(0, 8) + "O" + (clampTurned ? "S" : ""));
            dropEntry();
            // The second picture stands twice as far down as the earlier part's connection point:
            // 60 gives y = 120, with its mark at 125.
            const double y = 2 * pNextY;
            if (DrawListItem *item = lastDrawListItem())
                item->y = y;
            if (PositionMark *mark = lastPositionMark()) {
                mark->x = truncatedInt32(r.markX - referencePoint.x);
                mark->y = truncatedInt32(y + 5);
            }
        }
        break;
    }
    default:
        break;
    }
    // Also reached by codes without a case, so no weld size text is carried on from this group.
    weldSizeText.clear();
}

void layoutGroup77(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // The default for an upright clamp. The turned branch at the end changes it to 1, which
    // layoutGroup44 tests for when it picks its picture.
    group77State = 2;
    const char16_t *code = typeCodeOfPart(partIndex);
    const std::u16string_view whole(code);
    // The length is tested first, so the two digits are not looked at in a code that is too short.
    const bool numeric = whole.size() >= 8 && whole[6] >= u'0' && whole[6] <= u'9' && whole[7] >= u'0' &&
                         whole[7] <= u'9';
    if (!numeric) {
        std::string narrow;
        // Characters outside printable ASCII appear as question marks, which keeps the message
        // readable.
        for (char16_t c : whole)
            narrow += c >= 0x20 && c < 0x7f ? static_cast<char>(c) : '?';
        throw std::runtime_error("TypeCode of part " + std::to_string(partIndex + 1) +
                                 " has no number in characters 7 and 8: \"" + narrow + "\"");
    }
    const std::uint32_t v = static_cast<std::uint32_t>((whole[6] - u'0') * 10 + (whole[7] - u'0'));
    std::string name(typeCodeText, 6);
    for (char16_t c : variantTextOfNumber(v))
        name += narrowChar(c);
    const bool clampTurned = workingView.RotateClamp != 0;
    if (clampTurned) {
        if (typeCodeAt(3) == '0' || typeCodeAt(3) == '1') {
            // The first two digits of the height replace characters 5 and 6 of the name: 240
            // writes 2 and 4. A height of one digit replaces character 5 alone.
            const std::string height = std::to_string(workingDimensions.ProfileHeight799);
            for (std::size_t i = 0; i < 2 && i < height.size(); ++i)
                name[4 + i] = height[i];
        }
        name += "S";
    }
    placeGraphic(partIndex, name);
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = lengthTextNumber(partIndex);
    if (const DrawListItem *item = lastDrawListItem())
        if (PositionMark *mark = lastPositionMark())
            mark->y = truncatedInt32((item->y + item->nextY) / 2);
    if (clampTurned) {
        group77State = 1;
        // From here the support hangs on two strands, placed symmetrically at the same height:
        // auxLength = 150 puts the cursors at -150 and 150.
        wViewBed = 2;
        cursorLeft = {heldInt32(-static_cast<std::int64_t>(indexRecord.auxLength)), cursorMain.y};
        cursorRight = {indexRecord.auxLength, cursorMain.y};
    }
}

void layoutGroup78(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    if (typeCodeAt(5) == 'C' || typeCodeAt(5) == 'D')
        setTypeCodeAt(5, '0');
    setTypeCodeAt(3, workingView.ShowProfiles != 0 ? '5' : '0');
    // Nine variants share three pictures: 1 to 4 use 1, 5 to 7 use 2, 8 and 9 use 3. Any other
    // character stays as it is.
    const char c6 = typeCodeAt(6);
    if (c6 >= '1' && c6 <= '4')
        setTypeCodeAt(6, '1');
    else if (c6 >= '5' && c6 <= '7')
        setTypeCodeAt(6, '2');
    else if (c6 == '8' || c6 == '9')
        setTypeCodeAt(6, '3');
    placeGraphic(partIndex, std::string(typeCodeText) + (workingView.RotateSteelConnection != 0 ? "S" : ""));
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        last->x -= 10;
        last->value = lengthTextNumber(partIndex);
    }
    const DrawListItem *p = findLastRightItem(0);
    if (PositionMark *mark = lastPositionMark())
        mark->y = truncatedInt32(p->y + indexRecord.heightStep);
    topConnectionFirst = 1;
}

void layoutGroup79(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    // Comes before the profile routine runs, since it concerns the next entry.
    markNextEntryAsRodLength(0);
    const std::int32_t halfSpan = workingDimensions.Span / 2;
    // Returns to a single strand at the height of the right cursor. Each case calls it after its
    // profile routine, so that the height is the one the routine leaves.
    const auto steelConnection = [] {
        cursorMain.y = cursorRight.y;
        wViewBed = 1;
        beamAdapterPlaced = 1;
    };
    const auto lastEntryTextAside = [] {
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->altTextPlace1 = 1;
    };
    switch (code) {
    case 790:
        layoutProfile790(partIndex, halfSpan);
        steelConnection();
        break;
    case 791:
        // Keeps the chain length from before the section is laid out.
        segmentStartLength = chainLength;
        layoutProfile791(partIndex, halfSpan);
        steelConnection();
        group64OnTop = 0;
        beamClampPlaced = 0;
        lastEntryTextAside();
        break;
    case 792:
    case 793:
        if (code == 792)
            layoutProfile792(partIndex, halfSpan);
        else
            layoutProfile793(partIndex, halfSpan);
        steelConnection();
        group64OnTop = 0;
        beamClampPlaced = 0;
        break;
    case 794:
        // The one section here that leaves two strands: the mode is set and both side cursors are
        // brought to the main height before the routine runs, the reverse of the other codes.
        wViewBed = 2;
        cursorRight.y = cursorMain.y;
        cursorLeft.y = cursorMain.y;
        layoutProfile794(partIndex, halfSpan);
        group64OnTop = 0;
        break;
    case 795:
        layoutProfile795(partIndex, halfSpan);
        steelConnection();
        break;
    case 797:
        layoutProfile797(partIndex, halfSpan);
        steelConnection();
        break;
    case 798:
        layoutProfile798(partIndex, halfSpan);
        steelConnection();
        break;
    case 799:
        layoutProfile799(partIndex, halfSpan);
        steelConnection();
        lastEntryTextAside();
        break;
    default:
        break;
    }
    levelOffsetSum = cursorRight.y;
}

void layoutGroup80(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    const std::int32_t n = lengthTextNumber(partIndex);
    // Both this item and the entry further down are looked up before new ones are appended;
    // afterwards the searches would return the new ones. In an empty list y is just n.
    const DrawListItem *before = lastDrawListItem();
    const double y = n + (before ? before->nextY : 0.0);
    DrawListItem &item = appendPseudoItem(workingView.RotateClamp != 0 ? "800090" : "800000");
    item.y = y;
    item.nextX = n;
    const DimensionChainEntry *previous = lastDimensionEntry();
    const std::int32_t from = previous ? previous->toLength : 0;
    DimensionChainEntry &entry = appendDimensionEntry();
    entry.value = n;
    // The piece continues where the last entry ended: an end of 200 and n = 50 give an entry from
    // 200 to 250. The chain grows by 50 and the level offset by twice that, 100.
    entry.toLength = beamSum(n, from);
    entry.fromLength = from;
    chainLength = beamSum(chainLength, n);
    levelOffsetSum = beamSum(levelOffsetSum, 2 * static_cast<std::int64_t>(n));
}

void layoutGroup91(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // With insulation the last item is the insulation symbol.
    const std::int32_t back = workingDimensions.Insulation > 0 ? 2 : 1;
    // With fewer items than needed there is no picture to stand beside, and the mark goes to
    // height 0.
    const DrawListItem *item =
        drawListCount >= back ? &drawList[static_cast<std::size_t>(drawListCount - back)] : nullptr;
    const std::int32_t y = item ? truncatedInt32(item->y) : 0;
    addMark(partIndex, 35, y);
    if (PositionMark *mark = lastPositionMark())
        mark->balloonY = beamSum(y, -25);
}

void installBeamLayouts(std::array<GroupLayout, 100> &table)
{
    // The index is the first two digits of the type code. Slots not named here keep what the table
    // held before.
    table[72] = layoutGroup72;
    table[73] = layoutGroup73;
    table[74] = layoutGroup74;
    table[75] = layoutGroup75;
    table[76] = layoutGroup76;
    table[77] = layoutGroup77;
    table[78] = layoutGroup78;
    table[79] = layoutGroup79;
    table[80] = layoutGroup80;
    table[91] = layoutGroup91;
}

} // namespace zapra::draw
