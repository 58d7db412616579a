/*
 * Appends numbered pseudo-items to the draw list, sized by code characters of a part or by the
 * caller and mostly placed at the shared cursors. Pieces with a blocking length first add it to
 * the level and chain totals, then update the last dimension entry, mark the new segment start,
 * and last place the items and advance the cursors. Calls must follow the order in which the
 * pieces join, since a later piece starts at the cursors an earlier one moved.
 */
#include "draw/PseudoItems.h"

#include "draw/GraphicIndex.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace zapra::draw {

namespace {

/// A sum held to the int32 range (the lengths come from the caller).
std::int32_t heldSum(std::int64_t a, std::int64_t b)
{
    // The sum is formed in 64 bits and then clamped, so 2147483647 plus 10 stays at 2147483647
    // instead of overflowing.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

/// Code character n (1-based) of a part; parts outside the list read as
/// empty entries.
char16_t itemCodeChar(std::int32_t partIndex, int n) { return typeCodeOfPart(partIndex)[n - 1]; }

DrawListItem &appendNamed(const char *number, double x, double y, char view)
{
    DrawListItem &item = appendPseudoItem(number);
    item.x = x;
    item.y = y;
    item.view = view;
    return item;
}

void fillPiece(DrawListItem &item, std::int32_t offset, double halfWidth, double length)
{
    item.dataOffset = offset;
    item.nextX = halfWidth;
    item.nextY = length;
}

/// Steps 2 and 4 of the rod pieces: the piece lengthens levels and chain,
/// and a new segment starts after it.
std::int32_t growByBlocking()
{
    const std::int32_t len = workingDimensions.Blocking;
    levelOffsetSum = heldSum(levelOffsetSum, len);
    chainLength = heldSum(chainLength, len);
    return len;
}

// Must run after growByBlocking, because toLength takes the chain total that already includes len.
// The value grows by the same amount, 500 and 200 giving 700; without an entry nothing happens.
void addToLastEntry(std::int32_t len)
{
    if (DimensionChainEntry *entry = lastDimensionEntry()) {
        entry->toLength = chainLength;
        entry->value = heldSum(entry->value, len);
    }
}

void advanceBothRods(std::int32_t len)
{
    cursorRight.y = heldSum(cursorRight.y, len);
    cursorLeft.y = heldSum(cursorLeft.y, len);
    // The axis cursor follows the left rod, so a piece later placed on the axis continues from the
    // end of the pair.
    cursorMain.y = cursorLeft.y;
}

/// One piece on the axis (mode 1) or one on each rod, left first (modes 2
/// and 5); nothing in any other mode.
template <typename Fill>
void placeByMode(const char *number, std::int32_t len, Fill fill)
{
    // Items take the cursor before it moves, so the piece starts at the old end. In mode 1 the rod
    // cursors stay where they are.
    if (wViewBed == 1) {
        fill(appendNamed(number, cursorMain.x, cursorMain.y, 'M'), true);
        cursorMain.y = heldSum(cursorMain.y, len);
    } else if (wViewBed == 2 || wViewBed == 5) {
        fill(appendNamed(number, cursorLeft.x, cursorLeft.y, 'L'), false);
        fill(appendNamed(number, cursorRight.x, cursorRight.y, 'R'), false);
        advanceBothRods(len);
    }
}

template <typename Fill>
void placeOnBothRods(const char *number, std::int32_t len, Fill fill)
{
    fill(appendNamed(number, cursorLeft.x, cursorLeft.y, 'L'));
    fill(appendNamed(number, cursorRight.x, cursorRight.y, 'R'));
    advanceBothRods(len);
}

[[noreturn]] void optionNotImplemented(int line)
{
    throw std::runtime_error("file:AbhgEinlesen, line:" + std::to_string(line) +
                             ", option not implemented: wViewBed=" + std::to_string(wViewBed));
}

/// The number of two code characters; -1 when they are not two digits.
int twoDigitNumber(char16_t a, char16_t b)
{
    // A letter must be caught before the arithmetic: 0 and D give -1, while 1 and 0 give 10.
    if (a < u'0' || a > u'9' || b < u'0' || b > u'9')
        return -1;
    return (a - u'0') * 10 + (b - u'0');
}

} // namespace

void appendSymbol444444(std::int32_t partIndex, bool skipChain)
{
    int k = sizeIndexOfCodeChar(static_cast<char>(itemCodeChar(partIndex, 5)));
    // A 0 in the fifth place hands the choice to the fourth character: a 3 gives 10 + 2 = 12. A
    // fourth character outside 1 to 6 keeps the index found for 0.
    if (itemCodeChar(partIndex, 5) == u'0') {
        const char16_t c4 = itemCodeChar(partIndex, 4);
        if (c4 >= u'1' && c4 <= u'6')
            k = 10 + (c4 - u'1');
    }
    if (k == 0)
        k = 1;
    const std::int32_t len = growByBlocking();
    // The value is replaced here, not extended as in addToLastEntry: a length text of 300 and a
    // blocking of 100 give 400 whatever stood before. With skipChain the entry stays as it is, yet
    // the totals and the segment start still move.
    if (!skipChain) {
        if (DimensionChainEntry *entry = lastDimensionEntry()) {
            entry->toLength = chainLength;
            entry->value = heldSum(lengthTextNumber(partIndex), len);
        }
    }
    segmentStartLength = chainLength;
    const std::int32_t inner = symbolWidthAt(symbolWidths.innerHalfWidth, k);
    const double outer = symbolWidthAt(symbolWidths.outerHalfWidth, k);
    placeByMode("444444", len, [&](DrawListItem &item, bool) { fillPiece(item, inner, outer, len); });
}

// Unlike appendSymbol444444, the size comes from the fifth character alone, the entry is extended,
// and both rods get a piece whatever wViewBed holds.
void appendSymbol798798(std::int32_t partIndex)
{
    const int k = sizeIndexOfCodeChar(static_cast<char>(itemCodeChar(partIndex, 5)));
    const std::int32_t len = growByBlocking();
    addToLastEntry(len);
    segmentStartLength = chainLength;
    const std::int32_t inner = symbolWidthAt(symbolWidths.innerHalfWidth, k);
    const double outer = symbolWidthAt(symbolWidths.outerHalfWidth, k);
    placeOnBothRods("798798", len, [&](DrawListItem &item) { fillPiece(item, inner, outer, len); });
}

// Only places the piece and moves the cursors; the caller must have grown the totals and the
// dimension entry already, as appendSymbol555555 does.
void placeBlockingPiece(std::int32_t partIndex, std::int32_t len)
{
    int k = sizeIndexOfCodeChar(static_cast<char>(itemCodeChar(partIndex, 5)));
    if (itemCodeChar(partIndex, 5) == u'0') {
        const char16_t c4 = itemCodeChar(partIndex, 4);
        if (c4 == u'1' || c4 == u'3' || c4 == u'5')
            k = 8;
        else if (c4 == u'2' || c4 == u'4' || c4 == u'6')
            k = 9;
    }
    const double pieceWidth = symbolWidthAt(symbolWidths.pieceHalfWidth, k);
    placeByMode("555555", len, [&](DrawListItem &item, bool onAxis) {
        double width = pieceWidth;
        // Styles 1 to 3 override the table width everywhere, styles 4 and 5 only on the axis:
        // style 4 gives 60 in mode 1 but leaves the table width on the two rods.
        switch (pieceStyle) {
        case 1:
            width = 90;
            break;
        case 2:
            width = 100;
            break;
        case 3:
            width = 60;
            break;
        case 4:
            width = onAxis ? 60 : width;
            break;
        case 5:
            width = onAxis ? 90 : width;
            break;
        default:
            break;
        }
        fillPiece(item, 0, width, len);
    });
}

void appendSymbol555555(std::int32_t partIndex)
{
    const std::int32_t len = growByBlocking();
    addToLastEntry(len);
    segmentStartLength = chainLength;
    placeBlockingPiece(partIndex, len);
}

void appendSymbol795795(std::int32_t partIndex)
{
    const int k = sizeIndexOfCodeChar(static_cast<char>(itemCodeChar(partIndex, 5)));
    const std::int32_t len = growByBlocking();
    addToLastEntry(len);
    segmentStartLength = chainLength;
    const double pieceWidth = symbolWidthAt(symbolWidths.pieceHalfWidth, k);
    placeOnBothRods("795795", len, [&](DrawListItem &item) { fillPiece(item, 0, pieceWidth, len); });
}

// The length comes from the caller and not from the blocking. It moves the axis cursor and the
// level total but leaves the chain and the segment start alone.
void appendSymbol300000(std::int32_t partIndex, std::int32_t length)
{
    const int k = sizeIndexOfCodeChar(static_cast<char>(itemCodeChar(partIndex, 3)));
    DrawListItem &item = appendNamed("300000", cursorMain.x, cursorMain.y, 0);
    // The index passed is one below the size index, so size index 3 reads with 2.
    fillPiece(item, 0, symbolWidthAt(symbolWidths.bodyHalfWidth, k - 1), length);
    cursorMain.y = heldSum(cursorMain.y, length);
    levelOffsetSum = heldSum(levelOffsetSum, length);
}

void appendSymbol505050(std::int32_t partIndex, std::int32_t depth)
{
    double halfWidth = 35; // also for characters the load groups do not use
    switch (itemCodeChar(partIndex, 5)) {
    case u'2':
    case u'3':
        halfWidth = 40;
        break;
    case u'4':
        halfWidth = 50;
        break;
    case u'5':
        halfWidth = 65;
        break;
    case u'6':
        halfWidth = 75;
        break;
    case u'7':
    case u'8':
        halfWidth = 90;
        break;
    case u'9':
        halfWidth = 110;
        break;
    default:
        break;
    }
    std::int32_t travel = 0; // no travel for characters without one
    switch (itemCodeChar(partIndex, 6)) {
    case u'2':
        travel = 150;
        break;
    case u'3':
        travel = 300;
        break;
    case u'4':
        travel = 450;
        break;
    case u'5':
        travel = 600;
        break;
    default:
        break;
    }
    // The height comes from depth and not from a cursor, and no cursor or total moves. Converting
    // before the sign change keeps the lowest int32 from overflowing.
    DrawListItem &item = appendNamed("505050", cursorMain.x, -static_cast<double>(depth), 'M');
    item.nextX = halfWidth;
    // The travel shortens the blocking length: 1000 with a 4 in the sixth place gives 1000 - 450 =
    // 550.
    item.nextY = static_cast<double>(workingDimensions.Blocking) - travel;
}

void appendSymbol505052(double width, double length)
{
    const auto fill = [&](DrawListItem &item) {
        item.nextX = width;
        item.nextY = length;
    };
    // No cursor moves here, so the next piece starts at the same point. An unsupported mode throws
    // before an item is appended.
    if (wViewBed == 1) {
        fill(appendNamed("505052", cursorMain.x, cursorMain.y, 'M'));
    } else if (wViewBed == 2 || wViewBed == 5) {
        fill(appendNamed("505052", cursorRight.x, cursorRight.y, 'R'));
        fill(appendNamed("505052", cursorLeft.x, cursorLeft.y, 'L'));
    } else {
        optionNotImplemented(3785);
    }
}

// yOffset shifts only the item, not the cursor. The two widths go to extraA and extraB, so nextX
// keeps what appendPseudoItem left there.
void appendSymbol505053(double yOffset, double widthA, double widthB, double length, char centreLine)
{
    const auto fill = [&](DrawListItem &item) {
        item.extraA = widthA;
        item.extraB = widthB;
        item.nextY = length;
        item.symbolFlag = static_cast<std::uint8_t>(centreLine);
    };
    if (wViewBed == 1) {
        fill(appendNamed("505053", cursorMain.x, cursorMain.y + yOffset, 'M'));
    } else if (wViewBed == 2 || wViewBed == 5) {
        fill(appendNamed("505053", cursorRight.x, cursorRight.y + yOffset, 'R'));
        fill(appendNamed("505053", cursorLeft.x, cursorLeft.y + yOffset, 'L'));
    } else {
        optionNotImplemented(3833);
    }
}

void appendSymbol440000(std::int32_t partIndex)
{
    // Placed under the last item; a list without one counts from the origin.
    const DrawListItem *last = lastDrawListItem();
    const double x = last ? last->x : 0.0;
    const double y = (last ? last->y : 0.0) - indexRecord.auxX;
    // The code read is that of the part before partIndex; if that lies outside the list, the empty
    // code leads to the default width 12.
    const char16_t c4 = itemCodeChar(partIndex - 1, 4);
    const char16_t c5 = itemCodeChar(partIndex - 1, 5);
    double width = 12;
    // 0D is tested first because its letter would make twoDigitNumber return -1 and leave the
    // default width. Of the digit pairs, 04 gives 21, while 01 and 02 stay at 12.
    if (c4 == u'0' && c5 == u'D') {
        width = 9;
    } else {
        switch (twoDigitNumber(c4, c5)) {
        case 3:
            width = 15;
            break;
        case 4:
            width = 21;
            break;
        case 5:
            width = 25;
            break;
        case 6:
            width = 29;
            break;
        case 7:
            width = 36;
            break;
        case 8:
            width = 40;
            break;
        case 9:
            width = 44;
            break;
        case 10:
            width = 45;
            break;
        case 20:
        case 30:
        case 40:
        case 50:
            width = 55;
            break;
        default:
            break;
        }
    }
    DrawListItem &item = appendNamed("440000", x, y, 'M');
    item.nextX = indexRecord.weldSize;
    item.nextY = width;
}

} // namespace zapra::draw
