#include "draw/SupportLayout.h"

#include "draw/AnsiText.h"
#include "draw/BaseLayouts.h"
#include "draw/BeamLayouts.h"
#include "draw/ClampLayouts.h"
#include "draw/GraphicIndex.h"
#include "draw/HangerLayouts.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutState.h"
#include "draw/Rods.h"
#include "draw/TopConnections.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace zapra::draw {

void installBuiltLayouts(std::array<GroupLayout, 100> &table)
{
    installHangerLayouts(table);
    installClampLayouts(table);
    installTopConnectionLayouts(table);
    installBeamLayouts(table);
    installBaseLayouts(table);
}

std::array<GroupLayout, 100> groupLayouts = [] {
    std::array<GroupLayout, 100> table{};
    installBuiltLayouts(table);
    return table;
}();
void (*twoRodStartCorrection)(std::int32_t partIndex) = correctTwoRodStart;

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlankOrControl(char16_t c) { return c <= u' '; }

std::u16string trimmed(const char16_t *text)
{
    std::u16string_view view(text);
    while (!view.empty() && isBlankOrControl(view.front()))
        view.remove_prefix(1);
    while (!view.empty() && isBlankOrControl(view.back()))
        view.remove_suffix(1);
    return std::u16string(view);
}

/// `typeCodeText` := the first six code units of a part's type code in the
/// ANSI code page, whatever follows them, the rest of the buffer zero.
void fillTypeCodeText(std::int32_t partIndex)
{
    std::memset(typeCodeText, 0, sizeof typeCodeText);
    const char16_t *code = workingParts.Items[partIndex].TypeCode;
    for (std::size_t i = 0; i < 6; ++i) {
        char byte = '?';
        wideToAnsi(code[i], byte);
        typeCodeText[i] = byte;
    }
}

/// A part's whole type code for a message (ANSI, '?' for what the code
/// page lacks).
std::string typeCodeForMessage(std::int32_t partIndex)
{
    std::string text;
    const char16_t *code = workingParts.Items[partIndex].TypeCode;
    for (std::size_t i = 0; i < std::size(workingParts.Items[partIndex].TypeCode) && code[i] != u'\0'; ++i) {
        char byte = '?';
        wideToAnsi(code[i], byte);
        text += byte;
    }
    return text;
}

/// The layout start: what a layout builds back to its initial values (the
/// call cleared the rest), then the rod cursors half the span apart, the
/// support's weld size and the first placement mode from the arrangement.
void startLayout()
{
    layoutState.run = TLayoutRun{};

    weldSizeText = trimmed(workingView.WeldSizeText);

    const std::int32_t half = workingDimensions.Span / 2;
    cursorRight.x = cursorMain.x + half;
    cursorLeft.x = cursorMain.x - half;

    const char16_t suspension = workingView.SuspensionCode[0];
    const bool firstIsStrut = workingParts.Items[0].TypeCode[0] == u'3';
    if (workingView.BearingCode[0] == u'R')
        wViewBed = 1;
    if (suspension == u'D') {
        if (firstIsStrut) {
            wViewBed = 2;
        } else {
            if (twoRodStartCorrection)
                twoRodStartCorrection(0);
            twoRodStartRight = cursorRight;
            twoRodStartLeft = cursorLeft;
        }
    }
    if (suspension == u'T' || suspension == u'E')
        wViewBed = 1;
}

} // namespace

GroupAndCode groupAndCodeOf(const char *typeCode)
{
    GroupAndCode result;
    if (!isDigit(typeCode[0]) || !isDigit(typeCode[1]))
        return result;
    result.group = (typeCode[0] - '0') * 10 + (typeCode[1] - '0');
    result.code = isDigit(typeCode[2]) ? result.group * 10 + (typeCode[2] - '0') : result.group;
    return result;
}

void layoutSupport()
{
    startLayout();
    std::int32_t partCount = 0;
    for (std::int32_t i = 0; i < partCapacity && workingParts.Items[i].TypeCode[0] > u'0'; ++i) {
        layoutResultCode = 0;
        fillTypeCodeText(i);
        const GroupAndCode gc = groupAndCodeOf(typeCodeText);
        if (gc.group < 0)
            throw std::runtime_error("draw.dll: Invalid type number!");
        if (const GroupLayout layout = groupLayouts[static_cast<std::size_t>(gc.group)])
            layout(i, gc.group, gc.code);
        partCount = i + 1;
    }
    // A support none of whose parts is drawn (each one without a layout or
    // passed over by its own, as "490000" is) would show a sheet with its
    // texts and no support on it, as if all were well. Anything placed, a
    // picture, a balloon or a dimension, makes it a drawing.
    if (partCount > 0 && drawListCount == 0 && positionMarkCount == 0 && dimensionChainCount == 0)
        throw std::runtime_error("draw.dll: no drawing for part type " + typeCodeForMessage(0));
}

void placeTheCode(std::int32_t partIndex) { placeGraphic(partIndex, std::string(typeCodeText)); }

void dropMark()
{
    if (positionMarkCount > 0)
        --positionMarkCount;
}

void dropEntry()
{
    if (dimensionChainCount > 0)
        --dimensionChainCount;
}

void mergeEntry()
{
    if (dimensionChainCount < 2)
        return;
    const std::size_t last = static_cast<std::size_t>(dimensionChainCount) - 1;
    dimensionChain[last - 1].toLength = dimensionChain[last].toLength;
    --dimensionChainCount;
}

void closeSegment()
{
    DimensionChainEntry &entry = appendDimensionEntry();
    entry.fromLength = segmentStartLength;
    entry.toLength = chainLength;
    entry.value = segmentFirstHeight;
    segmentFirstHeight = 0;
    segmentStartLength = chainLength;
}

void addMark(std::int32_t partIndex, std::int32_t x, std::int32_t y)
{
    PositionMark &mark = appendPositionMark();
    mark.x = x;
    mark.y = y;
    const std::string text = positionTextOfPart(partIndex);
    std::memcpy(mark.text, text.data(), std::min(text.size(), sizeof mark.text - 1));
}

DrawListItem &appendPseudoItem(const char *number)
{
    DrawListItem &item = appendDrawListEntry();
    std::memcpy(item.name, number, std::min<std::size_t>(std::strlen(number), 6));
    return item;
}

void lengthCorrection(std::int32_t n)
{
    const std::int32_t diff = heldInt32(static_cast<std::int64_t>(indexRecord.heightStep) - n);
    referencePoint = {0.0, static_cast<double>(diff)};
    if (DrawListItem *item = lastDrawListItem())
        item->nextY -= diff;
    // Held in range: a cursor or chain already at its limit stays there.
    const auto less = [diff](std::int32_t value) { return heldInt32(static_cast<std::int64_t>(value) - diff); };
    if (DimensionChainEntry *entry = lastDimensionEntry()) {
        entry->value = n;
        entry->toLength = less(entry->toLength);
    }
    cursorMain.y = less(cursorMain.y);
    levelOffsetSum = less(levelOffsetSum);
    segmentStartLength = less(segmentStartLength);
    chainLength = less(chainLength);
}

std::int32_t lengthTextNumber(std::int32_t partIndex)
{
    if (partIndex < 0 || partIndex >= partCapacity)
        return 0;
    const char16_t *text = workingParts.Items[partIndex].LengthText;
    std::size_t i = 0;
    while (text[i] == u' ')
        ++i;
    std::int32_t value = 0;
    for (; text[i] >= u'0' && text[i] <= u'9'; ++i)
        value = value * 10 + (text[i] - u'0');
    return value;
}

} // namespace zapra::draw
