#include "draw/Rods.h"

#include "draw/AnsiText.h"
#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

namespace zapra::draw {

namespace {



/// Full pieces and rest of rod i; 0 for a rod beyond the five records.
std::int32_t fullPiecesOf(std::int32_t i)
{
    return i >= 0 && i < static_cast<std::int32_t>(rodFullPieces.size()) ? rodFullPieces[static_cast<std::size_t>(i)]
                                                                          : 0;
}
std::int32_t restOf(std::int32_t i)
{
    return i >= 0 && i < static_cast<std::int32_t>(rodRestLength.size()) ? rodRestLength[static_cast<std::size_t>(i)]
                                                                          : 0;
}
void setFullPieces(std::int32_t i, std::int32_t value)
{
    if (i >= 0 && i < static_cast<std::int32_t>(rodFullPieces.size()))
        rodFullPieces[static_cast<std::size_t>(i)] = value;
}
void setRest(std::int32_t i, std::int32_t value)
{
    if (i >= 0 && i < static_cast<std::int32_t>(rodRestLength.size()))
        rodRestLength[static_cast<std::size_t>(i)] = value;
}

std::int64_t rodLength(std::int32_t pieces, std::int64_t pieceLength, std::int32_t rest)
{
    return (pieces > 0 ? pieces * pieceLength : 0) + (rest > 0 ? rest : 0);
}

bool isDecimalDigit(char c) { return c >= '0' && c <= '9'; }

/// The insertion y of the last rod coupling among the parts after
/// `partIndex`, up to the end of the list; 0 when there is none.
std::int32_t lastCouplingInsertY(std::int32_t partIndex)
{
    std::memset(typeCodeText, 0, sizeof typeCodeText);
    std::memcpy(typeCodeText, "000000", 6);
    if (partIndex < 0 || partIndex >= partCapacity || workingParts.Items[partIndex].TypeCode[0] <= u'0')
        return 0;
    std::int32_t insertY = 0;
    for (std::int32_t i = partIndex + 1; i < partCapacity; ++i) {
        const char16_t *code = workingParts.Items[i].TypeCode;
        // The end of the list stops the scan; it is no part to convert.
        if (code[0] <= u'0')
            break;
        for (std::size_t c = 0; c < 6; ++c) {
            char byte = '?';
            wideToAnsi(code[c], byte);
            typeCodeText[c] = byte;
        }
        if (!isDecimalDigit(typeCodeText[0]) || !isDecimalDigit(typeCodeText[1]))
            throw std::runtime_error("draw.dll: invalid type number '" + std::string(typeCodeText) +
                                     "' in the rod start correction");
        const int group = (typeCodeText[0] - '0') * 10 + (typeCodeText[1] - '0');
        if (group == 64) {
            findGraphic(std::string(typeCodeText, 6));
            insertY = indexRecord.insertY;
        }
    }
    return insertY;
}


/// Character 4 and extra length of a rest piece by its start style.
struct RestPiece
{
    char c4;
    std::int32_t e;
};

RestPiece restPieceOfStyle(std::int32_t style)
{
    switch (style) {
    case 2:
        return {'4', 400};
    case 3:
        return {'9', 1200};
    case 4:
        return {'8', 1000};
    case 5:
        return {'7', 800};
    default: // 0, 1 and styles no start produces
        return {'6', 600};
    }
}

/// The same in the top case: characters 3 and 4 both for styles 0 and 3 to 5.
RestPiece topRestPieceOfStyle(std::int32_t style, bool styleOneAsTwo)
{
    switch (style) {
    case 1:
        if (styleOneAsTwo)
            return {'4', 400};
        setTypeCodeAt(3, '6');
        return {'6', 600};
    case 2:
        return {'4', 400};
    case 3:
        setTypeCodeAt(3, '9');
        return {'9', 1200};
    case 4:
        setTypeCodeAt(3, '8');
        return {'8', 1000};
    case 5:
        setTypeCodeAt(3, '7');
        return {'7', 800};
    default:
        setTypeCodeAt(3, '6');
        return {'6', 600};
    }
}

void placeRod(std::int32_t partIndex) { placeGraphic(partIndex, std::string(typeCodeText)); }

/// The position text of a part without the blanks around it.
std::string trimmedPositionText(std::int32_t partIndex)
{
    std::string text = positionTextOfPart(partIndex);
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// The rod part after `partIndex` that lays out the right rod, or -1.
std::int32_t nextRodPart(std::int32_t partIndex)
{
    for (std::int32_t i = partIndex + 1; i < partCapacity; ++i) {
        const char16_t *code = typeCodeOfPart(i);
        if (code[0] <= u'0')
            break;
        const bool rod = code[0] == u'6' && (code[1] == u'6' || code[1] == u'7');
        // 671 and 677 are lengths without a picture.
        const bool lengthOnly = code[1] == u'7' && (code[2] == u'1' || code[2] == u'7');
        if (rod && !lengthOnly)
            return i;
    }
    return -1;
}

/// The left rod of a two-rod support is placed without a balloon, the right
/// rod's balloon standing for both. When the two rods are parts of their
/// own (the parts list gives them different positions), the left one gets
/// its balloon too, at its picture as the right one's.
void markLeftRodOfItsOwn(std::int32_t partIndex)
{
    const std::int32_t right = nextRodPart(partIndex);
    const std::string own = trimmedPositionText(partIndex);
    if (own.empty() || (right >= 0 && trimmedPositionText(right) == own))
        return;
    const DrawListItem *item = lastDrawListItem();
    if (!item)
        return;
    addMark(partIndex, truncatedInt32(item->x + indexRecord.markX),
            truncatedInt32(item->y + indexRecord.markYExtra / 2));
}

/// The chain grows to the end of the rod's segment.
void endSegmentAt(std::int32_t toLength)
{
    chainLength = toLength;
    segmentStartLength = toLength;
}

/// The first rod piece under a spring seated on the steel (one rod, or the
/// first of two rods under twin springs) is dimensioned from the rod's upper
/// end on the spring's seat to its end as the layout left it.
void startAtSeatedRodTop(DimensionChainEntry &entry)
{
    if (seatedRodTop == 0)
        return;
    entry.fromLength = seatedRodTop;
    seatedRodTop = 0;
}

/// A rod hung through a spring seated on the steel starts at the seat's
/// top, a spring's height above the steel, while its picture is drawn for
/// the rod of its load group whatever the spring: left alone the picture may
/// end inside the spring (the clamp then hangs in the can) or well below the
/// point its dimension ends at. Its dimension ends at the point the chain
/// counts to or, where the picture reaches further, at the picture's end;
/// a shorter picture is drawn on to that point by a plain rod piece, so the
/// part under the rod hangs where its dimension starts.
void reachSeatedRodEnd(DimensionChainEntry &entry)
{
    DrawListItem *rod = lastDrawListItem();
    if (!rod)
        return;
    const std::int32_t drawnEnd = truncatedInt32(rod->nextY);
    if (drawnEnd >= entry.toLength) {
        entry.toLength = drawnEnd;
        endSegmentAt(drawnEnd);
        return;
    }
    const std::int32_t gap = heldInt32(static_cast<std::int64_t>(entry.toLength) - drawnEnd);
    const double halfWidth = std::abs(static_cast<double>(indexRecord.markX));
    const double x = rod->nextX;
    rod->nextY = entry.toLength;
    DrawListItem &piece = appendPseudoItem("300000");
    piece.x = x;
    piece.y = drawnEnd;
    piece.nextX = halfWidth;
    piece.nextY = gap;
    cursorMain.y = entry.toLength;
    levelOffsetSum = heldInt32(static_cast<std::int64_t>(levelOffsetSum) + gap);
}

/// The rod under a constant hanger seated on its brackets starts where the
/// hanger's length ends, so the hanger, the rod and the clamp add up to the
/// support's height over the line they are drawn on.
void rodUnderSeatedHanger(std::int32_t partIndex, DimensionChainEntry &entry)
{
    if (partIndex <= 0 || !typeCodeStartsWith(partIndex - 1, u"71") || dimensionChainCount < 2)
        return;
    entry.fromLength = dimensionChain[static_cast<std::size_t>(dimensionChainCount - 2)].toLength;
}

void singleRod(std::int32_t partIndex, std::int32_t p, bool top)
{
    const std::int32_t i = rodIndex;
    const std::int32_t full = fullPiecesOf(i);
    std::int32_t e = 400;
    const auto topCase = [&] {
        setTypeCodeAt(4, '0');
        e = heldInt32(400 - static_cast<std::int64_t>(upperLength));
        beamClampPlaced = 0;
    };
    const auto closeEntry = [&] {
        const std::int64_t base = static_cast<std::int64_t>(upperLength) + rotatedHangerOffset + blockingLevel;
        std::int32_t to = heldInt32(e + base);
        const bool seated = seatedRodTop != 0;
        endSegmentAt(to);
        if (DimensionChainEntry *entry = lastDimensionEntry()) {
            // A rod hung from a lug that prints its own length is
            // dimensioned from the lug's pin, where that length ends, though
            // its eye is drawn round the pin.
            const bool fromLug = partIndex > 0 && typeCodeStartsWith(partIndex - 1, u"600") &&
                                 lengthTextNumber(partIndex - 1) > 0;
            entry->fromLength = heldInt32(fromLug ? base : base - connectionHeight);
            rodUnderSeatedHanger(partIndex, *entry);
            entry->toLength = to;
            startAtSeatedRodTop(*entry);
            if (seated)
                reachSeatedRodEnd(*entry);
        }
    };
    if (full > 0) {
        if (top) {
            topCase();
        } else {
            setTypeCodeAt(4, '4');
        }
        segmentFirstHeight = heldInt32(static_cast<std::int64_t>(p) * full);
        placeRod(partIndex);
        closeEntry();
        connectionHeight = 0;
        rotatedHangerOffset = 0;
        blockingLevel = 0;
        setFullPieces(i, 0);
        return;
    }
    restRodPlaced = 1;
    const std::int32_t rest = restOf(i);
    if (top) {
        topCase();
    } else if (rest <= 400) {
        setTypeCodeAt(4, '2');
        e = 200;
    } else {
        setTypeCodeAt(4, '4');
    }
    segmentFirstHeight = rest;
    placeRod(partIndex);
    closeEntry();
    rotatedHangerOffset = 0;
    upperLength = 0;
    connectionHeight = 0;
    rodIndex = heldInt32(static_cast<std::int64_t>(rodIndex) + 1);
}

void bothRods(std::int32_t partIndex, std::int32_t p)
{
    const std::int32_t i = rodIndex;
    const std::int32_t full = fullPiecesOf(i);
    const std::int32_t rest = restOf(i);
    if (full > 0) {
        setTypeCodeAt(4, '4');
        segmentFirstHeight = heldInt32(static_cast<std::int64_t>(p) * full);
        placeRod(partIndex);
        if (DimensionChainEntry *entry = lastDimensionEntry()) {
            entry->toLength = heldInt32(static_cast<std::int64_t>(entry->fromLength) + 400 + connectionHeight);
            endSegmentAt(entry->toLength);
        }
        setFullPieces(i, 0);
        connectionHeight = 0;
        return;
    }
    if (rest <= 0)
        return;
    RestPiece piece{'2', 200};
    if (rest > 800)
        piece = {'9', 1200};
    else if (rest > 600)
        piece = {'7', 800};
    else if (rest > 200)
        piece = {'4', 400};
    setTypeCodeAt(4, piece.c4);
    segmentFirstHeight = rest;
    placeRod(partIndex);
    if (DimensionChainEntry *entry = lastDimensionEntry()) {
        entry->toLength = heldInt32(static_cast<std::int64_t>(entry->fromLength) + piece.e + rotatedHangerOffset +
                               connectionHeight);
        endSegmentAt(entry->toLength);
    }
    setRest(i, 0);
    rodIndex = heldInt32(static_cast<std::int64_t>(rodIndex) + 1);
    connectionHeight = 0;
    blockingLevel = 0;
    rotatedHangerOffset = 0;
}

void firstOfTwoRods(std::int32_t partIndex, std::int32_t p, bool top)
{
    if (rodFullPieces[0] > 0) {
        std::int32_t e = 600;
        if (top) {
            switch (leftRodStartStyle) {
            case 1:
                setTypeCodeAt(3, '6');
                e = 600;
                break;
            case 2:
                e = 600;
                break;
            default: // 0, 3 and styles no start produces
                e = 400;
                break;
            }
            setTypeCodeAt(4, '0');
        } else if (leftRodStartStyle == 3) {
            setTypeCodeAt(4, '4');
            e = 400;
        } else {
            setTypeCodeAt(4, '6');
        }
        leftRodStartStyle = 2;
        segmentFirstHeight = heldInt32(static_cast<std::int64_t>(p) * rodFullPieces[0]);
        wViewBed = 3;
        placeRod(partIndex);
        markLeftRodOfItsOwn(partIndex);
        ++leftFullPiecePlacements;
        if (DimensionChainEntry *entry = lastDimensionEntry()) {
            entry->toLength = heldInt32(static_cast<std::int64_t>(entry->fromLength) + e + 400 + connectionHeight);
            endSegmentAt(entry->toLength);
            startAtSeatedRodTop(*entry);
        }
        connectionHeight = 0;
        rodFullPieces[0] = 0;
        rodRestLength[0] = 0;
        return;
    }
    if (rodRestLength[0] <= 0)
        return;
    RestPiece piece;
    if (top) {
        piece = topRestPieceOfStyle(leftRodStartStyle, false);
        if (leftRodStartStyle == 1)
            rightRodStartStyle = 1;
        if (leftFullPiecePlacements == 0)
            piece.c4 = '0';
    } else {
        piece = restPieceOfStyle(leftRodStartStyle);
    }
    setTypeCodeAt(4, piece.c4);
    segmentFirstHeight = rodRestLength[0];
    wViewBed = 3;
    placeRod(partIndex);
    markLeftRodOfItsOwn(partIndex);
    if (DimensionChainEntry *entry = lastDimensionEntry()) {
        entry->toLength = heldInt32(static_cast<std::int64_t>(entry->fromLength) + piece.e + connectionHeight);
        endSegmentAt(entry->toLength);
        startAtSeatedRodTop(*entry);
    }
    connectionHeight = 0;
    rotatedHangerOffset = 0;
    rodRestLength[0] = 0;
    twoRodStep = 2;
}

void secondOfTwoRods(std::int32_t partIndex, bool top)
{
    rodRestLength[1] = 1; // marks the rest as still to place
    if (rodFullPieces[1] > 0) {
        if (beamClampPlaced == 0 && rightRodStartStyle == 0)
            levelOffsetSum = heldInt32(static_cast<std::int64_t>(levelOffsetSum) - 1000);
        if (top) {
            if (leftRodStartStyle == 0 || leftRodStartStyle == 1) {
                setTypeCodeAt(3, '6');
                setTypeCodeAt(4, '6');
            } else if (leftRodStartStyle == 2) {
                setTypeCodeAt(4, '6');
            }
            setTypeCodeAt(4, '0');
        } else if (rightRodStartStyle == 0 || rightRodStartStyle == 1) {
            setTypeCodeAt(4, '6');
        } else if (rightRodStartStyle == 2) {
            setTypeCodeAt(4, '4');
            if (beamClampPlaced == 1)
                setTypeCodeAt(3, '0');
        }
        rightRodStartStyle = 2;
        wViewBed = 4;
        placeRod(partIndex);
        ++rightFullPiecePlacements;
        rodRestLength[1] = 0;
        rodFullPieces[1] = 0;
        return;
    }
    RestPiece piece;
    if (top) {
        piece = topRestPieceOfStyle(leftRodStartStyle, true);
        if (rightFullPiecePlacements == 0)
            piece.c4 = '0';
    } else {
        piece = restPieceOfStyle(rightRodStartStyle);
    }
    setTypeCodeAt(4, piece.c4);
    wViewBed = 4;
    placeRod(partIndex);
    if (twoRodPiecesSide == 1) {
        dropEntry();
        if (DimensionChainEntry *entry = lastDimensionEntry())
            entry->toLength = heldInt32(static_cast<std::int64_t>(entry->toLength) + 50);
    } else if (twoRodPiecesSide == 2) {
        levelOffsetSum = heldInt32(static_cast<std::int64_t>(levelOffsetSum) + 400);
    }
    if (beamClampPlaced == 1 && hangerBodyPlaced == 1)
        if (DimensionChainEntry *entry = lastDimensionEntry())
            entry->toLength = heldInt32(static_cast<std::int64_t>(entry->toLength) + piece.e);
    rodRestLength[1] = 0;
    rodIndex = 2;
    twoRodStep = 0;
    wViewBed = 2;
    blockingLevel = 0;
}

} // namespace

std::int32_t rodPieceLength(char codeChar6, char16_t catalogueCode)
{
    static constexpr std::int32_t metric[] = {500, 500, 1000, 1500, 2000, 2500, 3000};
    static constexpr std::int32_t us[] = {609, 609, 1219, 1828, 2438, 3048, 3657};
    const bool usPieces = catalogueCode == u'U';
    if (codeChar6 < '1' || codeChar6 > '7')
        return usPieces ? 3048 : 3000;
    const std::size_t i = static_cast<std::size_t>(codeChar6 - '1');
    return usPieces ? us[i] : metric[i];
}

void correctTwoRodStart(std::int32_t partIndex)
{
    rodIndex = 0;
    twoRodStep = 1;
    wViewBed = 5;
    const std::int32_t full0 = rodFullPieces[0];
    const std::int32_t full1 = rodFullPieces[1];
    const std::int32_t rest0 = rodRestLength[0];
    const std::int32_t rest1 = rodRestLength[1];
    const bool longPieces = workingDimensions.RodLimitA > workingDimensions.RodLimitB && rest0 < rest1;
    const std::int64_t length0 = rodLength(full0, 3000, rest0);
    const std::int64_t length1 = rodLength(full1, longPieces ? 2500 : 3000, rest1);

    if (length0 == length1) {
        cursorRight.y = 0;
        cursorLeft.y = 0;
        segmentStartLength = 0;
        chainLength = 0;
        leftRodStartStyle = 0;
        rightRodStartStyle = 0;
        if (full0 == 0) {
            std::int32_t style = 0;
            if (rest0 >= 1200)
                style = 3;
            else if (rest0 >= 1001)
                style = 4;
            else if (rest0 >= 801)
                style = 5;
            leftRodStartStyle = style;
            rightRodStartStyle = style;
        }
        return;
    }
    if (length1 < length0) {
        leftRodStartStyle = 1;
        rightRodStartStyle = 2;
        cursorLeft.y = 0;
        cursorRight.y = 200;
        segmentStartLength = 0;
        chainLength = 0;
    } else {
        rightRodStartStyle = 1;
        leftRodStartStyle = 2;
        cursorLeft.y = 200;
        cursorRight.y = 0;
        segmentStartLength = 200;
        chainLength = 200;
    }
    if (full0 > 0 && full1 <= 0) {
        leftRodStartStyle = 3;
        twoRodPiecesSide = 1;
        cursorRight.y = heldInt32(static_cast<std::int64_t>(lastCouplingInsertY(partIndex)) + 400);
    } else if (full1 > 0 && full0 <= 0) {
        rightRodStartStyle = 3;
        twoRodPiecesSide = 2;
        cursorLeft.y = heldInt32(static_cast<std::int64_t>(lastCouplingInsertY(partIndex)) + 400);
    }
}

void correctStart(std::int32_t first, std::int32_t distance)
{
    const auto rise = [](std::int32_t index) {
        const DrawListItem &item = drawList[static_cast<std::size_t>(index)];
        return truncatedInt32(item.nextY - item.y);
    };
    const std::int32_t count = std::clamp<std::int32_t>(drawListCount, 0, drawListCapacity);
    if (wViewBed == 1) {
        if (first < 0 || first >= count)
            throw std::logic_error("at least one part needed for start correction");
        cursorMain.y = heldInt32(static_cast<std::int64_t>(cursorMain.y) + distance - rise(first));
    } else if (wViewBed == 2 || wViewBed == 5) {
        if (first < 0 || first >= count - 1)
            throw std::logic_error("at least two parts needed for start correction");
        cursorRight.y = heldInt32(static_cast<std::int64_t>(cursorRight.y) + distance - rise(first));
        cursorLeft.y = heldInt32(static_cast<std::int64_t>(cursorLeft.y) + distance - rise(first + 1));
        cursorMain.y = cursorRight.y;
    } else {
        throw std::runtime_error("file:AbhgEinlesen, line:4108, option not implemented: wViewBed=" +
                                 std::to_string(wViewBed));
    }
}

void layoutThreadedRod(std::int32_t partIndex)
{
    if (typeCodeAt(5) == '0' && typeCodeAt(4) >= '1' && typeCodeAt(4) <= '6')
        setTypeCodeAt(5, static_cast<char>('a' + (typeCodeAt(4) - '1')));
    const std::int32_t p = rodPieceLength(typeCodeAt(6), workingView.CatalogueCode[0]);
    setTypeCodeAt(6, '0');
    const bool top = beamClampPlaced == 1 && hangerBodyPlaced != 1;
    switch (wViewBed) {
    case 1:
        singleRod(partIndex, p, top);
        break;
    case 2:
        bothRods(partIndex, p);
        break;
    case 3:
        firstOfTwoRods(partIndex, p, top);
        break;
    case 4:
        secondOfTwoRods(partIndex, top);
        break;
    default:
        break;
    }
}

} // namespace zapra::draw
