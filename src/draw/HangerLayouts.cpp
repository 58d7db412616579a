/*
 * Lays out the parts of the load-carrying product groups: a group function places the pictures of
 * one part, then corrects the chain, marks and cursors the placement left behind.
 * installHangerLayouts enters these functions in a table by group number. Picture names are built
 * from typeCodeText, a shared buffer whose characters are changed between placements, so the order
 * of edits and placements decides which picture is drawn. Corrections to the last entry, mark or
 * item have to follow the placement they belong to.
 */
#include "draw/HangerLayouts.h"

#include "draw/ConstantHangers.h"
#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/SpringHangers.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

namespace zapra::draw {

namespace {

std::int32_t hangerHeld(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

std::int32_t hangerTruncated(double value)
{
    // std::clamp hands NaN through, and converting NaN to an integer is undefined, so it becomes 0
    // first.
    if (std::isnan(value))
        return 0;
    // The bounds lie inside the 64-bit range, which keeps the cast defined: 412.7 gives 412, and
    // 1e12 is held at 2147483647.
    return hangerHeld(static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}

void setHangerCodeChar(int n, char c) { typeCodeText[n - 1] = c; }
char hangerCodeChar(int n) { return typeCodeText[n - 1]; }
std::string hangerCode() { return std::string(typeCodeText); }
void placeHangerName(std::int32_t partIndex, const std::string &name) { placeGraphic(partIndex, name); }

DrawListItem *hangerItemFromLast(std::int32_t n)
{
    const std::int32_t index = drawListCount - 1 - n;
    if (index < 0 || index >= static_cast<std::int32_t>(drawListCapacity))
        return nullptr;
    return &drawList[static_cast<std::size_t>(index)];
}

void setMarkTextChar(PositionMark *mark, std::size_t i, char c)
{
    if (mark && i < sizeof mark->text - 1)
        mark->text[i] = c;
}

} // namespace

void layoutGroup11(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    const std::int32_t n = lengthTextNumber(partIndex);
    if (code == 111) {
        // A length piece: its segment of the chain, nothing drawn.
        chainLength = hangerHeld(static_cast<std::int64_t>(chainLength) + n);
        segmentFirstHeight = n;
        closeSegment();
        return;
    }
    // The constant hanger routines are entered in mode 1 or 5, and afterwards any mode other than
    // 1 becomes 2. A part that came in with mode 3 therefore leaves mode 2 behind, not 3.
    if (wViewBed != 1)
        wViewBed = 5;
    if (workingView.RotateHanger != 0)
        layoutConstantHangerRotated(partIndex);
    else
        layoutConstantHanger(partIndex);
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = hangerHeld(static_cast<std::int64_t>(n) + workingDimensions.Blocking);
    group64OnTop = 0;
    if (wViewBed != 1)
        wViewBed = 2;
}

void layoutHangerBody(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    const bool rotated = workingView.RotateHanger != 0;
    setHangerCodeChar(4, rotated ? '4' : '9');
    placeHangerName(partIndex, hangerCode());
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        // The chain goes on from the connection point of the picture just placed, cut to whole
        // millimetres.
        if (const DrawListItem *item = lastDrawListItem())
            last->toLength = hangerTruncated(item->nextY);
        segmentStartLength = last->toLength;
        chainLength = last->toLength;
    }
    // indexRecord holds the last lookup, so this has to be read before another picture is looked
    // up.
    if (rotated)
        rotatedHangerOffset = indexRecord.auxLength;
    dropMark();
    hangerBodyPlaced = 1;
}

void layoutGroup16(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    if (code == 162) {
        layoutConstantSupport162(partIndex);
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->value = lengthTextNumber(partIndex);
        return;
    }
    if (workingView.RotateHanger != 0)
        layoutConstantSupportRotated(partIndex);
    else
        layoutConstantSupport(partIndex);
}

void layoutGroup18Or19(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    const std::string name = hangerCode();
    layoutLowConstantSupport(partIndex, name, workingView.RotateHanger != 0);
    // A fifth code character 3 or 4 marks the support that carries its
    // connection to the clamp below as a picture of its own.
    if (name.size() < 5 || (name[4] != '3' && name[4] != '4'))
        return;
    // A code beginning 19213 gives 192-3-A36 with a turned clamp and group 36 next, and 192-1-0
    // when the clamp is not turned.
    std::string second = name.substr(0, 3);
    if (workingView.RotateClamp != 0) {
        second += "-3";
        if (isGroup36ClampAt(partIndex + 1))
            second += "-A36";
        else if (typeCodeStartsWith(partIndex + 1, u"35"))
            second += "-A35";
        else
            second += "-0";
    } else {
        second += "-1-0";
    }
    placeHangerName(partIndex, second);
    dropEntry();
    dropMark();
}

void layoutGroup20(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    if (code == 202)
        layoutGroup20Part(partIndex);
}

// Draws the part as a sequence of pictures told apart by characters 3 and 6: first 5 or 1, then 9
// if the first rod's rest is over 50, then 2 with the original character 6, and last 3. Only the
// picture with 2 keeps its dimension entry, so one segment stands for the part. The buffer is left
// with 3 and 0 in those places.
void layoutGroup20Part(std::int32_t partIndex)
{
    const std::int32_t rodA = workingRods.Rods[0].RestLength;
    const std::int32_t rodB = workingRods.Rods[1].RestLength;
    const char keep = hangerCodeChar(6);
    setHangerCodeChar(3, rodA == 0 ? '5' : '1');
    setHangerCodeChar(6, '0');
    placeHangerName(partIndex, hangerCode() + (workingView.RotateSteelConnection != 0 ? "S" : ""));
    dropMark();
    dropEntry();
    std::int32_t h = 0;
    if (rodA > 50) {
        setHangerCodeChar(3, '9');
        setHangerCodeChar(6, '9');
        placeHangerName(partIndex, hangerCode());
        h = indexRecord.heightStep;
        // This is the second mark of the whole support, not the last one, hence the test on the
        // count.
        if (positionMarkCount > 1) {
            std::memset(positionMarks[1].text, 0, sizeof positionMarks[1].text);
            std::memcpy(positionMarks[1].text, " 3", 2);
        }
        dropEntry();
        // The mark goes to the slot at the current count, where appendDimensionEntry keeps it, so
        // it has to be set after the drop and before the next picture.
        markNextEntryAsRodLength(1);
    }
    const std::int64_t b = static_cast<std::int64_t>(rodA) + rodB;
    setHangerCodeChar(3, '2');
    setHangerCodeChar(6, keep);
    placeHangerName(partIndex, hangerCode() + (workingView.RotateHanger != 0 ? "S" : ""));
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        last->fromLength = hangerHeld(static_cast<std::int64_t>(last->fromLength) - h);
        // Rests of 30 and 20 give b = 50 and add heightStep; 31 and 20 give 51 and add auxWidth.
        // Both fields belong to the picture just placed.
        last->value = hangerHeld((b > 50 ? indexRecord.auxWidth : indexRecord.heightStep) + b);
    }
    setHangerCodeChar(3, '3');
    setHangerCodeChar(6, '0');
    placeHangerName(partIndex, hangerCode() + (workingView.SideView != 0 ? "S" : ""));
    dropMark();
    dropEntry();
}

void layoutGroup27(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    if (std::u16string_view(workingParts.Items[partIndex].LengthText).substr(0, 4) == u"0000")
        return;
    const bool steelTurned = workingView.RotateSteelConnection != 0;
    if (hangerCodeChar(4) == '2') {
        const char s = hangerCodeChar(3);
        placeHangerName(partIndex, hangerCode() + (steelTurned ? "S" : ""));
        const DimensionChainEntry *entry = lastDimensionEntry();
        // The first picture's start is saved before its entry is dropped and handed to the entry
        // that remains, so that one segment covers both pictures.
        const std::int32_t keep = entry ? entry->fromLength : 0;
        dropEntry();
        dropMark();
        setHangerCodeChar(4, '3');
        const std::string name = hangerCode();
        const bool clamp36 = isGroup36ClampAt(partIndex + 1);
        const std::string connection = std::string("19") + s;
        // A connection picture is added in two cases: a turned clamp of group 36 takes A36, and a
        // turned steel connection without such a clamp takes A35. With 2 as character 3 the names
        // are 192-3-A36 and 192-3-A35. Otherwise the unturned picture stands alone.
        if (workingView.RotateClamp != 0 && clamp36) {
            placeHangerName(partIndex, name + "S");
            placeHangerName(partIndex, connection + "-3-A36");
            dropEntry();
            dropMark();
        } else if (steelTurned && !clamp36) {
            placeHangerName(partIndex, name + "S");
            placeHangerName(partIndex, connection + "-3-A35");
            dropEntry();
            dropMark();
        } else {
            placeHangerName(partIndex, name);
        }
        const std::int32_t t = hangerTruncated(findLastLeftItem(0)->nextY);
        if (DimensionChainEntry *last = lastDimensionEntry()) {
            last->fromLength = keep;
            last->toLength = t;
        }
        segmentStartLength = t;
        chainLength = t;
        return;
    }
    setHangerCodeChar(4, '2');
    placeHangerName(partIndex, hangerCode() + (steelTurned ? "S" : ""));
    setMarkTextChar(lastPositionMark(), 1, '3');
    setHangerCodeChar(4, '9');
    placeHangerName(partIndex, hangerCode());
    setMarkTextChar(lastPositionMark(), 1, '2');
    lengthCorrection(lengthTextNumber(partIndex));
}

void layoutGroup29(std::int32_t partIndex, std::int32_t, std::int32_t code)
{
    if (code != 291) {
        layoutConstantSupport(partIndex);
        return;
    }
    placeHangerName(partIndex, hangerCode());
    dropMark();
    dropEntry();
    setHangerCodeChar(3, '2');
    placeHangerName(partIndex, hangerCode());
    const std::int32_t n = lengthTextNumber(partIndex);
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        last->value = n;
        last->toLength = -n;
    }
    double lastY = 0.0;
    if (DrawListItem *last = hangerItemFromLast(0)) {
        last->nextY = -n;
        const DrawListItem *before = hangerItemFromLast(1);
        // With n = 400 and the previous item's connection point at -150, the picture goes to y =
        // -400 + 150 = -250.
        last->y = -static_cast<double>(n) - (before ? before->nextY : 0.0);
        lastY = last->y;
    }
    if (PositionMark *mark = lastPositionMark())
        mark->y = -n / 2;
    // The travel of the support: from the load plate down to its foot.
    DrawListItem &travel = appendPseudoItem("290000");
    // lastY was read before the append, because the pseudo item is now the last item itself.
    travel.nextX = indexRecord.auxLength;
    travel.nextY = lastY;
    cursorMain.y = -n;
    segmentStartLength = -n;
    chainLength = -n;
    levelOffsetSum = -n;
}

void layoutGroup21(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    layoutSpringHanger(partIndex);
    // This flag lies outside layoutState.run, so the start of a new layout does not clear it.
    group64OnTop = 0;
}

void layoutGroup25(std::int32_t partIndex, std::int32_t, std::int32_t) { layoutSpringBase(partIndex); }

void layoutGroup30(std::int32_t partIndex, std::int32_t, std::int32_t) { layoutShockAbsorber(partIndex); }

void layoutGroup32(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    const std::int32_t n = lengthTextNumber(partIndex);
    const std::string name = hangerCode() + (workingView.RotateSteelConnection != 0 ? "S" : "");
    placeHangerName(partIndex, name);
    lengthCorrection(n);
    layoutGroup32Part(partIndex, std::string(1, name[2]));
}

void layoutGroup33(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    // Has to come before the placement, because an appended entry takes its rod mark from the
    // slot.
    markNextEntryAsRodLength(1);
    layoutAbsorberExtension(partIndex);
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = hangerHeld(static_cast<std::int64_t>(workingRods.Rods[0].RestLength) +
                                 workingRods.Rods[1].RestLength);
    // The second and third marks of the support get the fixed texts 03 and 02; one that does not
    // exist is skipped.
    for (std::int32_t i : {1, 2}) {
        if (i < positionMarkCount) {
            std::memset(positionMarks[static_cast<std::size_t>(i)].text, 0, sizeof positionMarks[0].text);
            std::memcpy(positionMarks[static_cast<std::size_t>(i)].text, i == 1 ? "03" : "02", 2);
        }
    }
}

void layoutGroup39(std::int32_t partIndex, std::int32_t, std::int32_t)
{
    markNextEntryAsRodLength(1);
    layoutRigidStrut(partIndex);
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->value = workingRods.Rods[0].RestLength;
}

// The index is the group number; slots not named here keep what the caller put in them.
void installHangerLayouts(std::array<GroupLayout, 100> &table)
{
    table[21] = layoutGroup21;
    table[25] = layoutGroup25;
    table[30] = layoutGroup30;
    table[32] = layoutGroup32;
    table[33] = layoutGroup33;
    table[39] = layoutGroup39;
    table[11] = layoutGroup11;
    table[12] = layoutHangerBody;
    table[13] = layoutHangerBody;
    table[14] = layoutHangerBody;
    table[16] = layoutGroup16;
    table[18] = layoutGroup18Or19;
    table[19] = layoutGroup18Or19;
    table[20] = layoutGroup20;
    table[27] = layoutGroup27;
    table[29] = layoutGroup29;
}

} // namespace zapra::draw
