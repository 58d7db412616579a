#include "draw/SteelProfiles.h"

#include "draw/AnsiText.h"
#include "draw/ConstantHangers.h"
#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/PseudoItems.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <cstdlib>
#include <optional>
#include <string>

namespace zapra::draw {

namespace {

/// Code character n (from 1) of part `partIndex`'s whole type code in the
/// ANSI code page; NUL past its end.
char profileCodeChar(std::int32_t partIndex, int n)
{
    const char16_t *code = typeCodeOfPart(partIndex);
    for (int i = 0; i < n - 1; ++i)
        if (code[i] == u'\0')
            return '\0';
    char byte = '?';
    wideToAnsi(code[n - 1], byte);
    return byte;
}

/// `base` with characters 5 and (when `withSixth`) 6 taken from the part's
/// code.
std::string profileBaseName(const char *base, std::int32_t partIndex, bool withSixth)
{
    std::string name(base);
    name[4] = profileCodeChar(partIndex, 5);
    if (withSixth)
        name[5] = profileCodeChar(partIndex, 6);
    return name;
}

/// `own` when the graphic database holds a picture of that name, else
/// `standard`: a database may draw a part in one place with a picture of
/// its own where the standard name stands for other pieces too (a steel
/// section, a saddle); one without it draws the standard picture.
std::string ownPictureOr(const std::string &own, const std::string &standard)
{
    try {
        findGraphic(own);
        return own;
    } catch (const part_not_found &) {
        return standard;
    }
}

/// The piece at a rod's end standing on a trapeze or spreader beam's top
/// flange (7920 c 0): the nuts of its own ("N") where the database has
/// them, since 790 and 798 place the same name as the steel section under
/// their support.
std::string rodEndOnBeam(const std::string &name) { return ownPictureOr(name + "N", name); }

DimensionChainEntry *profileLastEntry() { return dimensionEntryFromLast(0); }
DimensionChainEntry *profilePreviousEntry() { return dimensionEntryFromLast(1); }

/// y and connection y of the last draw-list item, cut to whole millimetres
/// (0 for an empty list).
std::int32_t profileLastItemY()
{
    const DrawListItem *item = lastDrawListItem();
    return item ? truncatedInt32(item->y) : 0;
}
std::int32_t profileLastItemNextY()
{
    const DrawListItem *item = lastDrawListItem();
    return item ? truncatedInt32(item->nextY) : 0;
}

void profileDropMark()
{
    if (positionMarkCount > 0)
        --positionMarkCount;
}
void profileDropEntry()
{
    if (dimensionChainCount > 0)
        --dimensionChainCount;
}

/// The 6T piece and the plate above a profile's support (the plate turned
/// in side view), neither with a mark of its own.
void placeProfileTopPlates(std::int32_t partIndex, bool side)
{
    placeGraphic(partIndex, profileBaseName("6T0000", partIndex, false));
    profileDropMark();
    profileDropEntry();
    std::string plate = profileBaseName("614000", partIndex, false);
    if (side)
        plate[2] = '7';
    placeGraphic(partIndex, plate);
    profileDropMark();
}

std::int32_t profileSum(std::int64_t a, std::int64_t b) { return heldInt32(a + b); }

/// Places a section that closes the chain: the entry before the section's
/// own one reaches down to the section's cursor, the section's own entry goes.
void placeSectionEndingChain(std::int32_t partIndex, const std::string &name)
{
    placeGraphic(partIndex, name);
    const DimensionChainEntry *last = profileLastEntry();
    const std::int32_t t = profileSum(last ? last->value : 0, cursorRight.y);
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = t;
    segmentStartLength = t;
    chainLength = t;
    profileDropEntry();
}

/// The beam under (or over) the rods: a symbol `height` high from `y`,
/// reaching `reach` to each side of the support axis.
DrawListItem &appendProfileBeam(const char *number, std::int32_t y, std::int64_t reach, std::int32_t height)
{
    DrawListItem &item = appendPseudoItem(number);
    item.x = cursorMain.x;
    item.y = y;
    item.nextX = static_cast<double>(heldInt32(cursorMain.x + reach));
    item.nextY = height;
    return item;
}

void appendBeam333333(std::int32_t y, std::int64_t reach, std::int32_t height)
{
    appendProfileBeam("333333", y, reach, height).view = 'M';
}

/// A new dimension entry over the section's height.
void appendProfileHeightEntry(std::int32_t x, std::int32_t from, std::int32_t height)
{
    DimensionChainEntry &entry = appendDimensionEntry();
    entry.x = x;
    entry.fromLength = from;
    entry.toLength = profileSum(from, height);
    entry.value = height;
}

/// The whole length text as a number, or nothing when it is not one.
std::optional<std::int32_t> profileLengthIfNumber(std::int32_t partIndex)
{
    if (partIndex < 0 || partIndex >= partCapacity)
        return std::nullopt;
    const char16_t *text = workingParts.Items[partIndex].LengthText;
    std::size_t i = 0;
    while (text[i] == u' ')
        ++i;
    std::int64_t value = 0;
    std::size_t digits = 0;
    for (; text[i] >= u'0' && text[i] <= u'9'; ++i, ++digits)
        value = std::min<std::int64_t>(value * 10 + (text[i] - u'0'), 1'000'000'000);
    while (text[i] == u' ')
        ++i;
    if (digits == 0 || text[i] != u'\0')
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

std::string profileSideViewName(std::string name, char viewDigit, std::int32_t height)
{
    if (name.size() >= 3)
        name[2] = viewDigit;
    return name + "-" + std::to_string(height) + "S";
}

std::string profileSectionName(const char *base, char c)
{
    std::string name(base);
    switch (c) {
    case '1':
    case 'D':
        name[4] = '2';
        break;
    case '2':
    case '3':
    case '4':
    case '5':
        name[4] = static_cast<char>(c + 1);
        break;
    case '6':
        name[4] = '8';
        break;
    case '7':
        name[4] = '9';
        break;
    case '8':
        name[3] = '1';
        name[4] = '0';
        break;
    case '9':
        name[3] = '2';
        name[4] = '0';
        break;
    default:
        break;
    }
    return name;
}

void layoutProfile790(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight795;
    const bool side = workingView.SideView != 0;
    std::string low = "18";
    for (int n = 5; n <= 8; ++n)
        low += profileCodeChar(partIndex, n);
    layoutLowConstantSupport(partIndex, low, !side);
    clampPlaced = 0;
    const DimensionChainEntry *afterSupport = profileLastEntry();
    const std::int32_t s = afterSupport ? afterSupport->fromLength : 0;
    profileDropMark();
    profileDropEntry();

    placeProfileTopPlates(partIndex, side);

    std::string section = profileSectionName("792000", typeCodeAt(5));
    if (side) {
        placeGraphic(partIndex, profileSideViewName(section, '3', H));
        const DrawListItem *item = findLastLeftItem(0);
        profileDropEntry();
        segmentStartLength = chainLength;
        const std::int32_t e = truncatedInt32(item->nextY);
        if (DimensionChainEntry *previous = profilePreviousEntry())
            previous->toLength = s;
        if (DimensionChainEntry *last = profileLastEntry()) {
            last->fromLength = s;
            last->toLength = e;
        }
        chainLength = e;
        segmentStartLength = e;
        pipeLevelY = e;
        rodMarkOffset = -indexRecord.dimensionX;
    } else {
        placeGraphic(partIndex, section);
        profileDropEntry();
        segmentStartLength = chainLength;
        pipeLevelY = profileLastItemNextY();
        if (DimensionChainEntry *previous = profilePreviousEntry())
            previous->toLength = s;
        if (DimensionChainEntry *last = profileLastEntry()) {
            last->fromLength = s;
            last->toLength = profileLastItemY();
        }
        chainLength = profileLastItemNextY();
        appendBeam333333(cursorRight.y, static_cast<std::int64_t>(halfSpan) + 65, H);
        cursorRight.y = profileSum(cursorRight.y, H);
    }

    if (DimensionChainEntry *last = profileLastEntry()) {
        const std::optional<std::int32_t> n = profileLengthIfNumber(partIndex);
        last->value = n ? *n : heldInt32(-static_cast<std::int64_t>(workingDimensions.Blocking));
        last->value = profileSum(last->value, workingDimensions.Blocking);
        appendProfileHeightEntry(cursorMain.x, last->toLength, H);
    } else {
        appendProfileHeightEntry(cursorMain.x, 0, H);
    }
}

void layoutProfile791(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight791;
    const std::string name = profileBaseName("791000", partIndex, false);
    placeGraphic(partIndex, name);
    chainLength = cursorRight.y;
    segmentStartLength = cursorRight.y;
    pipeLevelY = profileLastItemNextY();
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = profileLastEntry()->toLength;

    if (workingView.SideView != 0) {
        placeGraphic(partIndex, profileSideViewName(name, '1', H));
        if (positionMarkCount >= 2)
            positionMarks[static_cast<std::size_t>(positionMarkCount) - 2].x =
                positionMarks[static_cast<std::size_t>(positionMarkCount) - 1].x;
        profileDropEntry();
        profileDropMark();
        if (const DimensionChainEntry *last = profileLastEntry())
            chainLength = last->fromLength;
        rodMarkOffset = -indexRecord.dimensionX;
        return;
    }
    const std::int16_t lineAt = indexRecord.auxWidth;
    DrawListItem &beam =
        appendProfileBeam("791999", cursorRight.y, static_cast<std::int64_t>(halfSpan) + 50, H);
    beam.x = cursorMain.x;
    beam.auxSize = lineAt;
    cursorRight.y = profileSum(cursorRight.y, H);
    rodMarkOffset = 50;
}

namespace {

/// The pipe lying in the saddle just placed, at the design's own diameter:
/// its bottom on the saddle's seat, auxWidth above the beam's top where the
/// saddle stands, whatever pipe the saddle's picture was drawn for; seen
/// along its axis (570000) or from the side (570001).
void layPipeInTheSaddle(const char *pipeSymbol)
{
    const GraphicIndexRecord saddle = indexRecord;
    DrawListItem &pipe = appendPseudoItem(pipeSymbol);
    pipe.y = -static_cast<double>(saddle.auxWidth + workingDimensions.PipeDiameter / 2);
    pipe.nextX = saddle.markX;
}

/// The twin beam's saddle seen from the side, standing on the beam's top
/// at `beamTop`, with the pipe lying along it at the design's diameter:
/// pictures only, the chain and the balloons are the ones the main view
/// gives the beam.
void placeTwinBeamSaddleSeenFromTheSide(std::int32_t partIndex, std::int32_t beamTop)
{
    const LayoutPoint keptMain = cursorMain;
    const std::int32_t keptChain = chainLength;
    const std::int32_t keptStart = segmentStartLength;
    const std::int32_t keptFirst = segmentFirstHeight;
    const std::int32_t keptLevel = levelOffsetSum;
    const auto keptBed = wViewBed;
    cursorMain.y = beamTop;
    wViewBed = 1;
    const std::string middle = profileBaseName("792100", partIndex, false);
    placeGraphic(partIndex, ownPictureOr(middle + "S", middle));
    profileDropMark();
    profileDropEntry();
    layPipeInTheSaddle("570001");
    cursorMain = keptMain;
    chainLength = keptChain;
    segmentStartLength = keptStart;
    segmentFirstHeight = keptFirst;
    levelOffsetSum = keptLevel;
    wViewBed = keptBed;
}

} // namespace

void layoutProfile792(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight792;
    const std::string section = profileBaseName("792000", partIndex, false);
    const std::string name = rodEndOnBeam(section);
    // The rods end on the beam's top flange: the picture at their ends (the
    // nuts and washers) reaches from the rods' ends down to the beam's top,
    // its connection point; the beam hangs under it, and the part's length
    // (the calculation's E) runs from the rods' ends to the beam's underside.
    const std::int32_t rodsEnd = cursorRight.y;
    if (workingView.SideView != 0) {
        // Seen from the side the picture shows the nuts and the beam
        // end-on; the chain prints the part's length from the rods' ends,
        // over the span the main view prints it on. The beam's top is where
        // the main view's picture of the nuts connects.
        findGraphic(name);
        const std::int32_t beamTop = profileSum(rodsEnd, indexRecord.insertY);
        placeGraphic(partIndex, profileSideViewName(section, '2', H));
        rodMarkOffset = -indexRecord.dimensionX;
        const std::int32_t length = lengthTextNumber(partIndex);
        if (length > 0) {
            if (DimensionChainEntry *previous = profilePreviousEntry())
                previous->toLength = rodsEnd;
            if (DimensionChainEntry *last = profileLastEntry()) {
                last->fromLength = rodsEnd;
                last->toLength = profileSum(rodsEnd, length);
                last->value = length;
                segmentStartLength = last->toLength;
                chainLength = last->toLength;
            }
        }
        placeTwinBeamSaddleSeenFromTheSide(partIndex, beamTop);
        return;
    }
    // The picture has moved the rods' cursors onto the beam's top already:
    // the rods' line ends where the rods end, not a picture's height lower.
    placeGraphic(partIndex, name);
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = rodsEnd;
    segmentStartLength = rodsEnd;
    chainLength = rodsEnd;
    profileDropEntry();
    pipeLevelY = profileLastItemNextY();
    wViewBed = 1;
    placeGraphic(partIndex, profileBaseName("792100", partIndex, false));
    profileDropMark();
    layPipeInTheSaddle("570000");
    wViewBed = 2;
    appendBeam333333(cursorRight.y, static_cast<std::int64_t>(halfSpan) + 65, H);
    cursorRight.y = profileSum(cursorRight.y, H);
    rodMarkOffset = 65;
}

void layoutProfile793(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight793;
    std::string name = profileBaseName("792000", partIndex, false);
    const char c5 = profileCodeChar(partIndex, 5);
    if (c5 == '0')
        name[4] = '9';
    else if (c5 == 'C' || c5 == 'D')
        name[4] = '2';
    const std::int32_t n = lengthTextNumber(partIndex);

    if (workingView.SideView != 0) {
        placeGraphic(partIndex, profileSideViewName(name, '3', H));
        const std::int32_t e = truncatedInt32(findLastLeftItem(0)->nextY);
        if (DimensionChainEntry *previous = profilePreviousEntry()) {
            previous->toLength = e;
            previous->value = profileSum(previous->value, -static_cast<std::int64_t>(n));
        }
        if (DimensionChainEntry *last = profileLastEntry()) {
            last->fromLength = e;
            last->toLength = profileSum(e, H);
            last->value = H;
        }
        chainLength = e;
        segmentStartLength = e;
        pipeLevelY = e;
        rodMarkOffset = -indexRecord.dimensionX;
        return;
    }
    placeGraphic(partIndex, rodEndOnBeam(name));
    const DrawListItem *item = findLastLeftItem(0);
    segmentStartLength = chainLength;
    pipeLevelY = truncatedInt32(item->nextY);
    if (DimensionChainEntry *previous = profilePreviousEntry()) {
        previous->toLength = truncatedInt32(item->y);
        previous->value = profileSum(previous->value, -static_cast<std::int64_t>(n));
    }
    chainLength = truncatedInt32(item->nextY);
    profileDropEntry();
    appendBeam333333(cursorRight.y, static_cast<std::int64_t>(halfSpan) + 65, H);
    appendProfileHeightEntry(cursorMain.x, cursorRight.y, H);
    cursorRight.y = profileSum(cursorRight.y, H);
    rodMarkOffset = 65;
}

void layoutProfile794(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight794;
    std::string name = profileBaseName("792000", partIndex, false);
    if (name[4] == 'C' || name[4] == 'D')
        name[4] = '2';
    wViewBed = 1;
    if (workingView.SideView != 0) {
        placeGraphic(partIndex, profileSideViewName(name, '4', H));
        const std::int32_t e = truncatedInt32(findLastLeftItem(0)->nextY);
        rodMarkOffset = -indexRecord.dimensionX;
        wViewBed = 2;
        cursorRight.y = e;
        cursorLeft.y = e;
        return;
    }
    placeSectionEndingChain(partIndex, rodEndOnBeam(name));
    profileDropMark();
    wViewBed = 2;
    // The rods hung from the spreader's ends: 7921 c 0, which a trapeze 792
    // of the same load group places on its middle under the pipe; a
    // database may give the spreader's ends pieces of their own, 7941 c 0
    // ('4' as in the spreader's side view).
    placeGraphic(partIndex, ownPictureOr(profileBaseName("794100", partIndex, false),
                                         profileBaseName("792100", partIndex, false)));
    if (DimensionChainEntry *entry = profileLastEntry())
        entry->toLength = chainLength;
    segmentStartLength = chainLength;
    pipeLevelY = profileLastItemNextY();
    appendBeam333333(cursorMain.y, static_cast<std::int64_t>(halfSpan) + 65, H);
    cursorRight.y = profileSum(cursorRight.y, H);
    cursorLeft.y = profileSum(cursorLeft.y, H);
    rodMarkOffset = 65;
}

void layoutProfile795(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight795;
    const std::string a = profileBaseName("795100", partIndex, true);
    const std::string b = profileBaseName("795200", partIndex, true);
    const std::string c = profileBaseName("795300", partIndex, true);
    placeGraphic(partIndex, c);
    profileDropMark();
    if (workingDimensions.Blocking > 0)
        appendSymbol795795(partIndex);
    wViewBed = 3;
    placeGraphic(partIndex, b);
    wViewBed = 4;
    placeGraphic(partIndex, a);

    connectionHeight = indexRecord.auxWidth;
    pipeLevelY = cursorRight.y;
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = cursorRight.y;
    if (DimensionChainEntry *last = profileLastEntry()) {
        last->fromLength = cursorRight.y;
        last->value = indexRecord.auxLength;
    }
    appendBeam333333(cursorRight.y, static_cast<std::int64_t>(halfSpan) + indexRecord.markX, H);

    if (typeCodeStartsWith(partIndex + 2, u"00000000")) {
        if (const DimensionChainEntry *previous = profilePreviousEntry())
            chainLength = previous->toLength;
    }
    DimensionChainEntry *last = profileLastEntry();
    DimensionChainEntry *previous = profilePreviousEntry();
    if (last && previous) {
        if (workingView.SuspensionCode[0] == u'R' && group64OnTop == 0) {
            last->toLength = profileSum(previous->toLength, H);
            last->fromLength = previous->toLength;
        }
        if (workingView.BearingCode[0] == u'R' && group64OnTop == 1) {
            last->fromLength = previous->toLength;
            if (const DimensionChainEntry *before = dimensionEntryFromLast(2))
                previous->fromLength = before->toLength;
            last->toLength = profileSum(last->fromLength, H);
        }
    }
    cursorMain.x = 0;
    cursorRight.y = profileSum(cursorRight.y, H);
}

void layoutProfile797(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight798;
    const bool side = workingView.SideView != 0;
    const std::string a = profileBaseName("798100", partIndex, true) + (side ? "S" : "");
    const std::string b = a;
    const std::string c = profileBaseName("798300", partIndex, true);
    placeGraphic(partIndex, c);
    profileDropMark();
    if (DimensionChainEntry *previous = profilePreviousEntry()) {
        previous->toLength = profileSum(previous->toLength, indexRecord.auxWidth);
        if (DimensionChainEntry *last = profileLastEntry())
            last->fromLength = previous->toLength;
    }
    if (workingDimensions.Blocking > 0)
        appendSymbol798798(partIndex);
    wViewBed = 3;
    placeGraphic(partIndex, b);
    wViewBed = 4;
    placeGraphic(partIndex, a);

    if (!side) {
        connectionHeight = indexRecord.auxWidth;
        DrawListItem &beam = appendPseudoItem("333333");
        beam.x = cursorMain.x;
        beam.y = cursorRight.y;
        beam.nextX = heldInt32(static_cast<std::int64_t>(cursorMain.x) + halfSpan - indexRecord.markX);
        beam.nextY = H;
        beam.view = 'M';
    }
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = cursorRight.y;
    pipeLevelY = cursorRight.y;
    cursorMain.x = 0;
    const std::int32_t from = cursorRight.y;
    cursorRight.y = profileSum(cursorRight.y, H);
    if (DimensionChainEntry *last = profileLastEntry()) {
        last->fromLength = from;
        last->toLength = profileSum(from, H);
        last->value = H;
        chainLength = from;
        segmentStartLength = from;
    }
    rodMarkOffset = -indexRecord.dimensionX;
}

void layoutProfile798(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::int32_t H = workingDimensions.ProfileHeight798;
    const bool side = workingView.SideView != 0;
    placeGraphic(partIndex, profileBaseName("210000", partIndex, true) + (side ? "S" : ""));
    const std::int32_t v = profileSum(indexRecord.auxWidth, profileLastItemY());
    profileDropMark();
    profileDropEntry();

    blockingLevel = workingDimensions.Blocking;
    if (blockingLevel > 0)
        appendSymbol444444(partIndex, true);

    placeGraphic(partIndex, profileBaseName("211000", partIndex, false));
    profileDropMark();
    profileDropEntry();
    placeProfileTopPlates(partIndex, side);

    const std::string section = profileSectionName("7920_0", typeCodeAt(5));
    const std::int32_t n = lengthTextNumber(partIndex);
    if (side) {
        placeGraphic(partIndex, profileSideViewName(section, '3', H));
        const std::int32_t e = truncatedInt32(findLastLeftItem(0)->nextY);
        profileDropEntry();
        segmentStartLength = chainLength;
        if (DimensionChainEntry *previous = profilePreviousEntry())
            previous->toLength = v;
        if (DimensionChainEntry *last = profileLastEntry()) {
            last->fromLength = v;
            last->toLength = e;
            last->value = n;
        }
        chainLength = e;
        segmentStartLength = e;
        pipeLevelY = e;
        rodMarkOffset = -indexRecord.dimensionX;
    } else {
        placeGraphic(partIndex, section);
        const DrawListItem *item = findLastLeftItem(0);
        profileDropEntry();
        segmentStartLength = chainLength;
        pipeLevelY = truncatedInt32(item->nextY);
        if (DimensionChainEntry *last = profileLastEntry()) {
            last->fromLength = v;
            last->toLength = truncatedInt32(item->y);
            last->value = n;
        }
        if (DimensionChainEntry *previous = profilePreviousEntry())
            previous->toLength = v;
        chainLength = truncatedInt32(item->nextY);
        appendBeam333333(cursorRight.y, static_cast<std::int64_t>(halfSpan) + 65, H);
        cursorRight.y = profileSum(cursorRight.y, H);
        rodMarkOffset = 65;
    }
    std::int32_t from = 0;
    if (DimensionChainEntry *last = profileLastEntry()) {
        last->value = profileSum(last->value, workingDimensions.Blocking);
        from = last->toLength;
    }
    DimensionChainEntry &entry = appendDimensionEntry();
    entry.fromLength = from;
    entry.toLength = profileSum(from, H);
    entry.value = H;
}

void layoutProfile799(std::int32_t partIndex, std::int32_t halfSpan)
{
    const std::string a = profileBaseName("799100", partIndex, true);
    const std::string b = profileBaseName("799200", partIndex, true);
    wViewBed = 3;
    placeGraphic(partIndex, a);
    wViewBed = 4;
    placeGraphic(partIndex, b);
    const std::int32_t height = indexRecord.auxLength;

    pipeLevelY = cursorRight.y;
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = cursorRight.y;
    if (DimensionChainEntry *last = profileLastEntry())
        last->fromLength = cursorRight.y;
    appendBeam333333(cursorRight.y, static_cast<std::int64_t>(halfSpan) + indexRecord.markX, height);
    if (DimensionChainEntry *previous = profilePreviousEntry())
        previous->toLength = profileLastEntry()->toLength;

    if (typeCodeStartsWith(partIndex + 2, u"00000000")) {
        clampDimensionIndex = 10;
        if (dimensionChainCount > 10)
            dimensionChain[10].value = 0;
        if (const DimensionChainEntry *previous = profilePreviousEntry())
            chainLength = previous->toLength;
    }
    blockingLevel = workingDimensions.Blocking;
    if (DimensionChainEntry *last = profileLastEntry())
        last->value = profileSum(last->value, -static_cast<std::int64_t>(workingDimensions.Blocking));
    cursorMain.x = 0;
    cursorRight.y = profileSum(cursorRight.y, height);
}

} // namespace zapra::draw
