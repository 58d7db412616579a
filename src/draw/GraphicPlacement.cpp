/*
 * Turns pictures named in the index into draw-list entries stacked along three running cursors,
 * together with position marks, dimension chain entries and nut positions. The two placing
 * functions first call `findGraphic`, which fills the shared `indexRecord`; the helpers then read
 * their offsets from it, so no other lookup may come in between. `wViewBed` selects which cursors
 * receive a copy. Mark and dimension positions are worked out before the copies are appended,
 * because each append moves its cursor on to where the next picture starts. The chain has to grow
 * before its entry is written, since the entry ends at the current `chainLength`.
 */
#include "draw/GraphicPlacement.h"

#include "draw/AnsiText.h"
#include "draw/GraphicIndex.h"
#include "draw/LayoutState.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zapra::draw {

namespace {

enum class Side
{
    Main,
    Right,
    Left,
};

char viewOf(Side side)
{
    switch (side) {
    case Side::Right:
        return 'R';
    case Side::Left:
        return 'L';
    case Side::Main:
        break;
    }
    return 'M';
}

// Returns a reference to the shared cursor, so an assignment through it moves the cursor for later
// placements as well.
LayoutPoint &cursorOf(Side side)
{
    switch (side) {
    case Side::Right:
        return cursorRight;
    case Side::Left:
        return cursorLeft;
    case Side::Main:
        break;
    }
    return cursorMain;
}

/// A coordinate or length moved by a picture's value, held in range: a
/// cursor or chain already at its limit stays there.
std::int32_t placedSum(std::int64_t a, std::int64_t b) { return heldInt32(a + b); }

/// Connection point of the last looked-up picture inserted at `at`.
LayoutPoint connectionOf(const LayoutPoint &at)
{
    // With `at` (100, 200), insertX 0 and insertY 50, the next picture starts at (100, 250).
    return {placedSum(at.x, indexRecord.insertX), placedSum(at.y, indexRecord.insertY)};
}

void copyName(DrawListItem &item, const std::string &name)
{
    // The copy below writes only the name's own bytes, so the field is zeroed first. A longer name
    // is cut, and one that fills the field has no NUL.
    std::memset(item.name, 0, sizeof item.name);
    std::memcpy(item.name, name.data(), std::min(name.size(), sizeof item.name));
}

/// Appends a copy of the last looked-up picture at a cursor and moves the
/// cursor to its connection point.
DrawListItem &appendCopy(const std::string &name, Side side)
{
    LayoutPoint &cursor = cursorOf(side);
    DrawListItem &item = appendDrawListEntry();
    copyName(item, name);
    item.dataOffset = indexRecord.dataOffset;
    item.x = cursor.x;
    item.y = cursor.y;
    // Taken from the cursor before it moves: the entry stores both its own insertion point and the
    // following one.
    const LayoutPoint next = connectionOf(cursor);
    item.nextX = next.x;
    item.nextY = next.y;
    item.view = viewOf(side);
    cursor = next;
    return item;
}

void writeMark(std::int32_t partIndex, std::int32_t x, std::int32_t y)
{
    PositionMark &mark = appendPositionMark();
    mark.x = x;
    mark.y = y;
    const std::string text = positionTextOfPart(partIndex);
    std::memcpy(mark.text, text.data(), std::min(text.size(), sizeof mark.text - 1));
}

void writeDimensionEntry(std::int32_t x)
{
    // Closes the open segment and starts the next at its end. With a start of 100 and a height
    // step of 50 just added to an empty segment, the entry runs from 100 to 150 with value 50, and
    // the next segment starts at 150. The value is the first height of the segment, not the
    // difference of the two lengths.
    DimensionChainEntry &entry = appendDimensionEntry();
    entry.x = x;
    entry.fromLength = segmentStartLength;
    entry.toLength = chainLength;
    entry.value = segmentFirstHeight;
    segmentFirstHeight = 0;
    segmentStartLength = chainLength;
}

/// The chain and level growth every placement of a first picture makes.
void growChain()
{
    chainLength = placedSum(chainLength, indexRecord.heightStep);
    // Zero means that the segment has no height yet, so later parts of the same segment leave the
    // first height alone.
    if (segmentFirstHeight == 0)
        segmentFirstHeight = indexRecord.heightStep;
    levelOffsetSum = placedSum(levelOffsetSum, indexRecord.levelStep);
}

void updateMaxima(std::int32_t markX, std::int32_t dimX)
{
    maxMarkX = std::max(maxMarkX, markX);
    maxDimensionX = std::max(maxDimensionX, dimX);
}

} // namespace

std::string positionTextOfPart(std::int32_t partIndex)
{
    const char16_t *wide = positionTextOfPartWide(partIndex);
    std::string text;
    for (std::size_t i = 0; i < 2 && wide[i] != u'\0'; ++i) {
        // Stands in the text unless `wideToAnsi` writes another byte.
        char byte = '?';
        wideToAnsi(wide[i], byte);
        text += byte;
    }
    return text;
}

void placeGraphic(std::int32_t partIndex, const std::string &name)
{
    findGraphic(name);
    // A name under five characters throws here, before chain, cursors or lists change;
    // `indexRecord` has already been replaced.
    const char key = nutKeyOfName(name);
    const GraphicIndexRecord &r = indexRecord;

    std::int32_t markX = placedSum(cursorMain.x, r.markX);
    // The halving drops the fraction: cursor y 1000, markY 20 and markYExtra 35 give 1037.
    std::int32_t markY = placedSum(placedSum(cursorMain.y, r.markY), r.markYExtra / 2);
    std::int32_t dimX = placedSum(cursorMain.x, r.dimensionX);
    growChain();

    // The mark of a part on the rods stands at the right rod, at half the
    // part's height.
    const auto rodMark = [&] {
        markX = placedSum(cursorRight.x, r.markX);
        markY = placedSum(cursorRight.y, r.markYExtra / 2);
    };

    switch (wViewBed) {
    case 1:
        // Called before the append, so that nuts are measured from the picture's insertion point
        // and not from its connection point.
        recordNutPositions(key, cursorMain.x, cursorMain.y);
        appendCopy(name, Side::Main);
        writeMark(partIndex, markX, markY);
        writeDimensionEntry(dimX);
        break;
    case 2:
        // Must run before the right copy is appended, which moves `cursorRight`.
        rodMark();
        recordNutPositions(key, cursorRight.x, cursorRight.y);
        // Mirrored to the other side of the left rod: x 400 with dimensionX 60 gives 340.
        dimX = placedSum(cursorLeft.x, -static_cast<std::int64_t>(r.dimensionX));
        appendCopy(name, Side::Right);
        appendCopy(name, Side::Left);
        writeMark(partIndex, markX, markY);
        writeDimensionEntry(dimX);
        // The main cursor follows in height only, so a later part placed on it continues below the
        // pair of copies.
        cursorMain.y = cursorLeft.y;
        break;
    // The left copy alone gets a dimension entry but no mark and no nuts; the other two cursors
    // stay where they are.
    case 3:
        dimX = placedSum(cursorLeft.x, -static_cast<std::int64_t>(r.dimensionX));
        appendCopy(name, Side::Left);
        writeDimensionEntry(dimX);
        break;
    case 4: {
        rodMark();
        recordNutPositions(key, cursorRight.x, cursorRight.y);
        appendCopy(name, Side::Right);
        writeMark(partIndex, markX, markY);
        // No picture goes on the left rod, but its cursor keeps level with the right one.
        cursorLeft.y = cursorRight.y;
        // A part on the right rod alone neither lengthens the chain nor
        // leaves a segment open.
        chainLength = placedSum(chainLength, -static_cast<std::int64_t>(r.heightStep));
        // A chain of 500 that grew to 540 is back at 500, and the next segment starts there. The
        // growth of `levelOffsetSum` is kept.
        segmentStartLength = chainLength;
        segmentFirstHeight = 0;
        break;
    }
    case 5:
        rodMark();
        recordNutPositions(key, cursorRight.x, cursorRight.y);
        dimX = placedSum(cursorLeft.x, r.dimensionX);
        appendCopy(name, Side::Left);
        writeDimensionEntry(dimX);
        appendCopy(name, Side::Right);
        writeMark(partIndex, markX, markY);
        cursorMain.y = cursorRight.y;
        break;
    default:
        break;
    }
    updateMaxima(markX, dimX);
}

void placeGraphicPair(std::int32_t partIndex, const std::string &firstName, const std::string &secondName)
{
    const std::int32_t mode = wViewBed;
    // Leaves before the lookup, so in other views `indexRecord`, the chain and the cursors stay
    // unchanged.
    if (mode != 1 && mode != 2 && mode != 5)
        return;

    findGraphic(firstName);
    const GraphicIndexRecord &r = indexRecord;
    const LayoutPoint &markCursor = mode == 1 ? cursorMain : cursorRight;
    const std::int32_t markX = placedSum(markCursor.x, r.markX);
    // Halfway between insertion and connection point: y 300 with insertY 80 puts the mark at 340.
    const std::int32_t markY = placedSum(markCursor.y, r.insertY / 2);
    const std::int32_t dimX = placedSum(mode == 1 ? cursorMain.x : cursorLeft.x, r.dimensionX);
    growChain();
    updateMaxima(markX, dimX);
    const double auxLength = r.auxLength;

    switch (mode) {
    case 1:
        appendCopy(firstName, Side::Main).auxSize = auxLength;
        writeMark(partIndex, markX, markY);
        writeDimensionEntry(dimX);
        break;
    case 2:
        appendCopy(firstName, Side::Right).auxSize = auxLength;
        cursorMain.y = cursorRight.y;
        writeMark(partIndex, markX, markY);
        appendCopy(firstName, Side::Left).auxSize = auxLength;
        cursorMain.y = cursorLeft.y;
        writeDimensionEntry(dimX);
        break;
    default: // 5
        appendCopy(firstName, Side::Left).auxSize = auxLength;
        writeDimensionEntry(dimX);
        appendCopy(firstName, Side::Right).auxSize = auxLength;
        writeMark(partIndex, markX, markY);
        break;
    }

    // The next lookup overwrites `indexRecord`, and `r` with it, so the first picture's record is
    // saved here. If the second name is not found, the exception leaves the first picture placed.
    previousGraphic = indexRecord;
    findGraphic(secondName);
    // The second picture adds to the level sum only; it brings no chain growth, mark or dimension
    // entry. Its copies start at the connection points the first one left in the cursors.
    levelOffsetSum = placedSum(levelOffsetSum, mode == 1 ? indexRecord.insertY : indexRecord.levelStep);
    switch (mode) {
    case 1:
        appendCopy(secondName, Side::Main);
        break;
    case 2:
        appendCopy(secondName, Side::Right);
        cursorMain.y = cursorRight.y;
        appendCopy(secondName, Side::Left);
        cursorMain.y = cursorLeft.y;
        break;
    default: // 5
        appendCopy(secondName, Side::Left);
        appendCopy(secondName, Side::Right);
        break;
    }
}

void appendDrawListItem(const std::string &name, double x, double y)
{
    // Uses the record of the last lookup, so `findGraphic` must have run for this name. Cursors,
    // chain and maxima are not touched.
    DrawListItem &item = appendDrawListEntry();
    copyName(item, name);
    item.dataOffset = indexRecord.dataOffset;
    item.x = x;
    item.y = y;
    item.nextX = x + indexRecord.insertX;
    item.nextY = y + indexRecord.insertY;
}

void recordNutPositions(char key, std::int32_t x, std::int32_t y)
{
    nuts_t &nuts = nutPositions[key];
    // Zero means no nut. Otherwise the nut lies 5 to the right of x: y 200 with nutY1 12 gives y
    // 212.
    if (indexRecord.nutY1 != 0)
        nuts.push_back({placedSum(x, 5), placedSum(y, indexRecord.nutY1)});
    if (indexRecord.nutY2 != 0)
        nuts.push_back({placedSum(x, 5), placedSum(y, indexRecord.nutY2)});
}

char nutKeyOfName(const std::string &name)
{
    if (name.size() < 5)
        throw std::out_of_range("graphic name too short for a nut key: " + name);
    // The fifth character is the key, except for names starting with "66": "66230" gives 'c' from
    // its fourth character '3', while "66290" and "6621C" both give '0'.
    char key = name[4];
    if (name.compare(0, 2, "66") != 0)
        return key;
    // Tie rods: the fourth character tells the rod ends apart.
    if (key == '0') {
        const char fourth = name[3];
        key = fourth >= '1' && fourth <= '6' ? static_cast<char>('a' + (fourth - '1')) : '0';
    } else if (key == 'C' || key == 'D') {
        key = '0';
    }
    return key;
}

} // namespace zapra::draw
