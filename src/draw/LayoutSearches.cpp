/*
 * Answers what the group layouts ask about the items already drawn and the parts that follow. The
 * backward searches share one helper over the draw list, the type-code tests look at a part and
 * its successors, and the rest turns code characters into sizes. The half-width rows hold zeros
 * until initSymbolWidths has run.
 */
#include "draw/LayoutSearches.h"

#include "draw/WorkingRecords.h"

#include <algorithm>
#include <stdexcept>

namespace zapra::draw {

SymbolWidths symbolWidths;

void initSymbolWidths()
{
    symbolWidths.innerHalfWidth = {10, 11, 11, 14, 16, 19, 20, 23, 36, 42, 50, 55, 60, 60, 60, 60};
    symbolWidths.outerHalfWidth = {15, 17, 17, 19, 22, 26, 29, 32, 48, 54, 50, 55, 60, 60, 60, 60};
    symbolWidths.pieceHalfWidth = {25, 25, 25, 30, 38, 45, 55, 55, 65, 55, 25, 0, 0, 0, 0, 0};
    // Size 1 has no body of its own.
    symbolWidths.bodyHalfWidth = {20, 0, 31, 39, 62, 80, 94, 123, 123, 180, 0, 0, 0, 0, 0, 0};
}

std::int16_t symbolWidthAt(const std::array<std::int16_t, 16> &row, int index)
{
    if (index < 0 || index >= static_cast<int>(row.size()))
        return 0;
    return row[static_cast<std::size_t>(index)];
}

int sizeIndexOfCodeChar(char c)
{
    if (c >= '1' && c <= '9')
        return c - '0';
    if (c == '0')
        return 10;
    if (c == 'C' || c == 'D')
        return 0;
    // This lies outside the rows, so symbolWidthAt turns an unknown size character into width 0.
    return -1;
}

namespace {

// Each step moves to the next earlier match, k = 0 taking one step and k = -1 two. With views L,
// R, M and L wanted, k = 0 finds the M and k = -1 the L, passing over the R.
DrawListItem *findLastItem(int k, char wanted)
{
    // The count is held to the array's size, so the search starts no further than its end.
    int index = std::clamp<int>(drawListCount, 0, static_cast<int>(drawListCapacity));
    const auto isWanted = [&](int i) {
        const char view = drawList[static_cast<std::size_t>(i)].view;
        return view == wanted || view == 'M';
    };
    for (int step = 0; step < 1 - k && index >= 0; ++step) {
        --index;
        while (index >= 0 && !isWanted(index))
            --index;
    }
    if (index >= 0 && isWanted(index))
        return &drawList[static_cast<std::size_t>(index)];
    throw std::runtime_error("last item not found");
}

/// Code character n (1-based) of a part.
char16_t codeChar(int partIndex, int n) { return typeCodeOfPart(partIndex)[n - 1]; }

} // namespace

DrawListItem *findLastLeftItem(int k) { return findLastItem(k, 'L'); }

DrawListItem *findLastRightItem(int k) { return findLastItem(k, 'R'); }

bool typeCodeStartsWith(int partIndex, std::u16string_view text)
{
    const std::u16string_view code(typeCodeOfPart(partIndex));
    // A code shorter than the text does not match: 3 is no match for 36.
    return code.substr(0, std::min(code.size(), text.size())) == text;
}

bool isGroup19Variant(int partIndex)
{
    return typeCodeStartsWith(partIndex, u"19") && (codeChar(partIndex, 5) == u'3' || codeChar(partIndex, 5) == u'4');
}

namespace {

/// The position text reads as the number 0 (digits only, trailing blanks
/// allowed).
bool positionTextIsZero(int partIndex)
{
    const std::u16string_view text(positionTextOfPartWide(partIndex));
    std::size_t digits = 0;
    for (char16_t c : text) {
        // A blank ends the number only after a digit, so a leading blank makes the text fail, as
        // does an empty text.
        if (c == u' ' && digits > 0)
            break;
        if (c != u'0')
            return false;
        ++digits;
    }
    return digits > 0;
}

} // namespace

bool isGroup36ClampAt(int partIndex)
{
    if (typeCodeStartsWith(partIndex, u"36"))
        return true;
    // The next index may lie past the last part, which reads as an empty entry and does not match.
    return typeCodeStartsWith(partIndex, u"35") && positionTextIsZero(partIndex) &&
           typeCodeStartsWith(partIndex + 1, u"36");
}

bool nextIsBlankOrNut(int partIndex)
{
    return typeCodeStartsWith(partIndex + 1, u"0000") || typeCodeStartsWith(partIndex + 1, u"6300");
}

double pipeOutsideDiameter(std::string_view sizeCode)
{
    struct Size
    {
        char first;
        char second;
        double diameter;
    };
    static constexpr Size sizes[] = {
        {'0', '1', 21.3},  {'0', '2', 26.9},  {'0', '3', 33.7},  {'0', '5', 48.3},  {'0', '6', 60.3},
        {'0', '9', 88.9},  {'1', '1', 114.3}, {'1', '7', 168.3}, {'2', '2', 219.1}, {'2', '7', 273.0},
        {'3', '2', 323.9}, {'3', '6', 355.6}, {'4', '1', 406.4}, {'4', '6', 457.2}, {'5', '1', 508.0},
        {'5', '6', 558.8}, {'6', '1', 609.6}, {'6', '6', 660.4}, {'7', '1', 711.2}, {'7', '6', 762.0},
        {'8', '1', 812.8}, {'9', '1', 914.4}, {'9', '7', 965.2},
    };
    if (sizeCode.size() < 2)
        return 0.0;
    for (const Size &size : sizes) {
        if (size.first == sizeCode[0] && size.second == sizeCode[1])
            return size.diameter;
    }
    // Reached for a code not in the table: 11 gives 114.3, but 04 ends here.
    return 0.0;
}

} // namespace zapra::draw
