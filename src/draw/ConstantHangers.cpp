/*
 * Lays out constant hangers and constant supports by deriving picture names from type code
 * characters, placing those pictures and then correcting the dimension chain. The hanger routines
 * prepare three names and share one placing routine, while the supports are put together from
 * housing, plate and rod symbols. Placement leaves its results in shared state (indexRecord, the
 * draw list, the marks and the chain), so values are copied out before the next placement and
 * "last" lookups depend on the order of calls. The supports set blockingLevel before their helpers
 * read it. Lengths are computed in 64 bits or floating point and then held to 32 bits.
 */
#include "draw/ConstantHangers.h"

#include "draw/GraphicIndex.h"
#include "draw/GraphicPlacement.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/LayoutTexts.h"
#include "draw/PseudoItems.h"
#include "draw/Rods.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <algorithm>
#include <cstring>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace zapra::draw {

namespace {

// Saturates instead of wrapping: 3000000000 becomes 2147483647. Callers widen one operand to 64
// bits first, so the sum itself cannot overflow before it gets here.
std::int32_t constantHeld(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                               std::numeric_limits<std::int32_t>::max()));
}

std::int32_t constantTruncated(double value)
{
    // NaN passes through std::clamp unchanged and has no defined integer conversion, so it is
    // turned into 0 first.
    if (std::isnan(value))
        return 0;
    // The bounds of 9.0e18 lie just inside the 64-bit range, which keeps the cast defined for huge
    // values and infinities. Truncation goes toward zero: -2.7 gives -2, and 1e12 ends at the
    // 32-bit maximum.
    return constantHeld(static_cast<std::int64_t>(std::clamp(std::trunc(value), -9.0e18, 9.0e18)));
}

/// Code character n (1-based) of the part's working type code, in ANSI.
char partCodeChar(std::int32_t partIndex, int n) { return narrowChar(typeCodeOfPart(partIndex)[n - 1]); }

/// Character n (1-based) of a picture name; the name grows when shorter.
void setNameChar(std::string &name, std::size_t n, char c)
{
    // Growing fills the gap with '0': setting character 5 of "11" to '8' gives "11008". n must be
    // at least 1, since n - 1 is the index.
    if (name.size() < n)
        name.resize(n, '0');
    name[n - 1] = c;
}
// Past the end the answer is '\0', so a comparison with a real code character fails instead of
// reading outside the string.
char nameChar(const std::string &name, std::size_t n) { return n <= name.size() ? name[n - 1] : '\0'; }

// Takes at most six characters and stops at an earlier terminator, so the result may be shorter;
// setNameChar then pads it where a later position is set.
std::string sixCharacterCode() { return std::string(typeCodeText, strnlen(typeCodeText, 6)); }

// Writes into the shared part record, so the changed code stays there after the layout returns. An
// index outside the table is ignored. The step through unsigned char keeps characters above 127
// from being sign-extended in the 16-bit field.
void setWorkingCodeChar(std::int32_t partIndex, int n, char c)
{
    if (partIndex >= 0 && partIndex < partCapacity)
        workingParts.Items[partIndex].TypeCode[n - 1] = static_cast<char16_t>(static_cast<unsigned char>(c));
}

/// The mounted height the layout shows for a hanger with a lowered body,
/// held to the four characters of its field.
void writeConstantMountedHeight(std::int32_t value)
{
    // Both limits print as four characters, so the text cannot overrun the field: 12345 is shown
    // as 9999 and -1500 as -999.
    const std::string text = std::to_string(std::clamp(value, -999, 9999));
    // Clearing first keeps digits of a longer earlier height from showing behind a shorter one.
    std::fill(std::begin(workingView.MountedHeightText), std::end(workingView.MountedHeightText), u'\0');
    for (std::size_t i = 0; i < text.size(); ++i)
        workingView.MountedHeightText[i] = static_cast<char16_t>(text[i]);
}

// Counts back from the end of the draw list, 0 being the newest item: with three items, n = 1
// gives index 1. Returns null when the list has too few items, which callers test before use.
DrawListItem *drawItemFromLast(std::int32_t n)
{
    const std::int32_t index = drawListCount - 1 - n;
    if (index < 0 || index >= static_cast<std::int32_t>(drawListCapacity))
        return nullptr;
    return &drawList[static_cast<std::size_t>(index)];
}

/// The end of the hanger: the chain, the upper length and the carried
/// heights from the last entry.
void finishConstantHanger()
{
    // With an empty chain the three lengths keep their earlier values, while the resets below
    // still take place.
    if (const DimensionChainEntry *last = lastDimensionEntry()) {
        segmentStartLength = last->toLength;
        chainLength = last->toLength;
        upperLength = last->toLength;
    }
    rotatedHangerOffset = 0;
    connectionHeight = 0;
    blockingLevel = 0;
}

/// Steps shared by both hanger routines after the names: body pair, rod
/// piece symbol, load-column picture and the chain.
void placeConstantHanger(std::int32_t partIndex, const std::string &a, const std::string &b, const std::string &c,
                         char lowered, bool rotated)
{
    placeGraphicPair(partIndex, a, b);
    // Copied here because the later placements can change indexRecord, while the chain corrections
    // further down still need the width belonging to the body pair.
    const std::int32_t h = indexRecord.auxWidth;
    // The third character of the first name tells whether the body is lowered; each caller passes
    // the character it uses for that. A name that the caller has rewritten for a special size no
    // longer carries it and skips this step.
    if (nameChar(a, 3) == lowered) {
        const DrawListItem *item = findLastLeftItem(-1);
        // The sum takes twice the item's size and is truncated after the addition, while the
        // height text takes the size once: a sum of 100 and a size of 12.5 give 125 and the text
        // "12".
        levelOffsetSum = constantTruncated(levelOffsetSum + 2.0 * item->auxSize);
        writeConstantMountedHeight(constantTruncated(item->auxSize));
    }
    holeOffset = indexRecord.auxLength;
    if (rotated)
        hangerSymbolX = -indexRecord.dimensionX;
    if (workingDimensions.Blocking > 0) {
        // For an upright hanger with blocking, the offset comes from the current and the previous
        // picture together: 30 + 50 - 10 gives 70. In other cases the auxLength taken above
        // stands.
        if (!rotated && previousGraphic.weldSize > 0)
            holeOffset = indexRecord.markYExtra + previousGraphic.markYExtra - previousGraphic.weldSize;
        appendSymbol555555(partIndex);
    }
    placeGraphic(partIndex, c);
    // The load-column picture counts as drawing only; its mark and entry are removed, so the
    // corrections below reach the entry before it.
    dropMark();
    dropEntry();
    if (restRodPlaced == 1)
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = constantHeld(static_cast<std::int64_t>(last->toLength) + h);
    const bool hangingOnly = workingView.SuspensionCode[0] == u'E';
    // A suspension code starting with 'E' rules this out for the rotated hanger in general, but
    // for the upright one only when code character 5 is '0'.
    const bool chainFromBody =
        group64OnTop == 1 && (rotated ? !hangingOnly : !(hangingOnly && partCodeChar(partIndex, 5) == '0'));
    if (chainFromBody) {
        // Replaces both ends of the entry with positions read from the draw list, so the addition
        // made for a rest rod above is overwritten in this case.
        if (DimensionChainEntry *last = lastDimensionEntry()) {
            last->fromLength = constantTruncated(findLastLeftItem(-3)->y);
            last->toLength = constantTruncated(findLastLeftItem(0)->nextY - h);
        }
    }
    // Comes after the body-based correction so that its zero start wins when both apply.
    if (nameChar(a, 3) == lowered && hangingOnly)
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->fromLength = 0;
    // Has to come last, since it copies the corrected end of the chain into the shared lengths.
    finishConstantHanger();
}

// The load character used in picture names, and how many rod symbols stand side by side under that
// load.
struct LoadGroup
{
    std::string text;
    int count = 0;
};

/// The first two code characters as a group number; the conversion is
/// strict.
int strictGroupOfPart(std::int32_t partIndex)
{
    // Both characters must be digits: "16" gives 16, anything else throws. The message counts
    // parts from 1, the index from 0.
    const char c1 = partCodeChar(partIndex, 1);
    const char c2 = partCodeChar(partIndex, 2);
    if (c1 < '0' || c1 > '9' || c2 < '0' || c2 > '9')
        throw std::runtime_error("type code of part " + std::to_string(partIndex + 1) +
                                 " has no group number: \"" + std::string{c1, c2} + "\"");
    return (c1 - '0') * 10 + (c2 - '0');
}

/// Code characters 4 and 5 as a number, `fallback` when they are not one.
int loadNumberOfPart(std::int32_t partIndex, int fallback)
{
    // "30" gives 30, while "0D" gives the fallback. The callers choose different fallbacks: 0
    // leads to using character 5 as it stands, -1 leads to an error.
    const char c4 = partCodeChar(partIndex, 4);
    const char c5 = partCodeChar(partIndex, 5);
    if (c4 < '0' || c4 > '9' || c5 < '0' || c5 > '9')
        return fallback;
    return (c4 - '0') * 10 + (c5 - '0');
}

/// The first picture of a constant support (its spring housing): the mark
/// at half its height, the entry shortened by two heights less the
/// blocking length.
void placeSupportHousing(std::int32_t partIndex, const std::string &name)
{
    placeGraphic(partIndex, name);
    // Read right after placement, while indexRecord still describes the housing. With an entry end
    // of 500, a height step of 120 and a blocking of 40, the new end is 500 - 240 + 40 = 300.
    const std::int32_t h = indexRecord.heightStep;
    if (PositionMark *mark = lastPositionMark())
        mark->y = constantTruncated(cursorMain.y + h / 2.0);
    if (DimensionChainEntry *last = lastDimensionEntry())
        last->toLength = constantHeld(static_cast<std::int64_t>(last->toLength) - 2LL * h + blockingLevel);
}

/// The load plate of a constant support, moved down to the blocking length.
void placeSupportPlate(std::int32_t partIndex, const std::string &name)
{
    placeGraphic(partIndex, name);
    // The position is set outright, not shifted. The pipe level then counts from the end of the
    // item before the plate: cursor 1000, blocking 40 and an end of 200 give 840.
    if (DrawListItem *last = drawItemFromLast(0))
        last->y = blockingLevel;
    if (const DrawListItem *before = drawItemFromLast(1))
        pipeLevelY = constantTruncated(cursorMain.y + static_cast<double>(blockingLevel) - before->nextY);
}

/// The end of a constant support: level and the entry's printed length.
void finishConstantSupport(std::int32_t partIndex, std::int32_t saved, std::int32_t b)
{
    // The entry's old value is needed for the level before the printed length replaces it, so
    // these steps cannot be swapped. Without an entry the saved level is kept as it is.
    DimensionChainEntry *last = lastDimensionEntry();
    levelOffsetSum = constantHeld(static_cast<std::int64_t>(saved) - (last ? last->value : 0));
    // Read even when there is no entry, so an unreadable length text throws in either case.
    const std::int32_t length = strictLengthOfPart(partIndex);
    if (last)
        last->value = constantHeld(static_cast<std::int64_t>(length) - b);
}

} // namespace

// Reads the part's length text and throws when it isn't a whole number with an optional sign.
// Outer spaces are dropped, so " -15 " gives -15, but "1 2", a lone sign and blank text are
// refused. An index outside the table counts as "0000" and gives 0.
std::int32_t strictLengthOfPart(std::int32_t partIndex)
{
    const char16_t *text = partIndex >= 0 && partIndex < partCapacity ? workingParts.Items[partIndex].LengthText
                                                                      : u"0000";
    std::u16string_view view(text);
    std::string narrow;
    // Characters outside ASCII become '?', which later fails the digit test and shows up in the
    // error message.
    for (char16_t c : view)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    std::size_t first = narrow.find_first_not_of(' ');
    std::size_t last = narrow.find_last_not_of(' ');
    const std::string trimmed = first == std::string::npos ? std::string() : narrow.substr(first, last - first + 1);
    bool ok = !trimmed.empty();
    std::int64_t value = 0;
    std::size_t i = 0;
    // True for either sign; it just moves the scan past the first character. Whether the value is
    // negated is decided at the end from that character.
    const bool negative = ok && (trimmed[0] == '-' || trimmed[0] == '+');
    if (negative)
        i = 1;
    ok = ok && i < trimmed.size();
    for (; ok && i < trimmed.size(); ++i) {
        if (trimmed[i] < '0' || trimmed[i] > '9')
            ok = false;
        else
            value = value * 10 + (trimmed[i] - '0');
    }
    if (!ok)
        throw std::runtime_error("LengthText of part " + std::to_string(partIndex + 1) + " is not a number: \"" +
                                 narrow + "\"");
    return constantHeld(trimmed[0] == '-' ? -value : value);
}

// Names the upright hanger's three pictures from the type code and hands them on with '9' as the
// sign of a lowered body.
void layoutConstantHanger(std::int32_t partIndex)
{
    std::string a = sixCharacterCode();
    std::string b = a;
    std::string c = "112000";
    if (partCodeChar(partIndex, 3) == '4')
        setNameChar(a, 3, '9');
    setNameChar(b, 3, '1');
    setNameChar(c, 5, partCodeChar(partIndex, 5));
    const char c4 = partCodeChar(partIndex, 4);
    // These sizes use shared pictures. For characters 4 and 5 equal to "20", the first name gets
    // '2', '0', '0', '9' in places 2 to 5 and the third becomes "112080". Place 3 loses a '9' set
    // above, so the lowered-body steps don't run.
    if (partCodeChar(partIndex, 5) == '0' && c4 >= '1' && c4 <= '6') {
        const char size = c4 <= '2' ? '2' : '3';
        const char load = c4 == '2' ? '9' : '8';
        setNameChar(c, 5, '8');
        setNameChar(b, 5, '8');
        setNameChar(b, 4, '0');
        setNameChar(a, 2, size);
        setNameChar(a, 3, '0');
        setNameChar(a, 4, '0');
        setNameChar(a, 5, load);
    }
    placeConstantHanger(partIndex, a, b, c, '9', false);
}

// The rotated counterpart, with 's' as the sign of a lowered body. It also sets pieceStyle, which
// stays 0 for ordinary sizes.
void layoutConstantHangerRotated(std::int32_t partIndex)
{
    // Cleared first so that a style left from an earlier hanger cannot select the special names
    // below.
    pieceStyle = 0;
    std::string a = sixCharacterCode();
    std::string b = a;
    std::string c = "112000";
    setNameChar(a, 3, partCodeChar(partIndex, 3) == '4' ? 's' : '3');
    setNameChar(b, 3, '4');
    setNameChar(c, 5, partCodeChar(partIndex, 5));
    if (partCodeChar(partIndex, 5) == '0') {
        struct Variant
        {
            char a2, a5, b2, b5, c2, c5;
            std::int16_t style;
        };
        Variant v{0, 0, 0, 0, 0, 0, 0};
        // Each case gives characters 2 and 5 of the three names plus a style. Characters outside
        // '1' to '5' leave the style at 0, so the names built above are used. For '5' the third
        // name starts with "14308" and ends in the part's own sixth character.
        switch (partCodeChar(partIndex, 4)) {
        case '1': v = {'2', '8', '2', '8', '2', '8', 1}; break;
        case '2': v = {'2', '9', '2', '9', '2', '9', 2}; break;
        case '3': v = {'3', '8', '3', '8', '3', '8', 3}; break;
        case '4': v = {'3', '9', '3', '9', '3', '9', 4}; break;
        case '5': v = {'4', '9', '4', '9', '4', '8', 5}; break;
        default: break;
        }
        if (v.style != 0) {
            setNameChar(a, 2, v.a2);
            setNameChar(a, 5, v.a5);
            setNameChar(b, 2, v.b2);
            setNameChar(b, 5, v.b5);
            setNameChar(c, 2, v.c2);
            setNameChar(c, 5, v.c5);
        }
        pieceStyle = v.style;
    }
    // Runs after the table because the style decides it. Overwriting place 3 of the first name
    // also removes an 's', so a special size is not treated as lowered.
    if (pieceStyle != 0) {
        setNameChar(a, 3, '1');
        setNameChar(a, 4, '0');
        setNameChar(b, 3, '2');
        setNameChar(b, 4, '0');
        setNameChar(c, 3, '3');
        setNameChar(c, 6, partCodeChar(partIndex, 6));
    }
    placeConstantHanger(partIndex, a, b, c, 's', true);
}

// Builds a support standing upright. Group 16 is assembled from several pictures; other groups use
// one picture, or the low-profile routine when code character 3 is '6'.
void layoutConstantSupport(std::int32_t partIndex)
{
    blockingLevel = workingDimensions.Blocking;
    // finishConstantSupport computes the new level from this starting value, not from what the
    // placements leave behind.
    const std::int32_t saved = levelOffsetSum;
    clampPlaced = 1;
    const int group = strictGroupOfPart(partIndex);
    std::int32_t b = 0;
    if (group == 16) {
        // Below 10, or when the characters are not a number, character 5 is itself the load: "05"
        // gives '5' and "0D" gives 'D'. Tens map to '8' or '9', and other numbers such as 15
        // throw.
        const int lg = loadNumberOfPart(partIndex, 0);
        char load = 0;
        if (lg < 10)
            load = partCodeChar(partIndex, 5);
        else if (lg == 10 || lg == 30)
            load = '8';
        else if (lg == 20 || lg == 40 || lg == 50)
            load = '9';
        else
            throw std::runtime_error("unsupport load group");
        const char t = partCodeChar(partIndex, 6);
        const std::string tail{load, t};
        placeSupportHousing(partIndex, "1610" + tail);
        // Kept from the housing's record for the rod symbol, which is appended after other
        // pictures have been placed.
        const std::int32_t d = indexRecord.auxLength;
        placeGraphicPair(partIndex, "1100" + tail, "1110" + tail);
        if (const DrawListItem *last = drawItemFromLast(0))
            if (const DrawListItem *before = drawItemFromLast(1))
                holeOffset = constantTruncated(last->nextY - before->y);
        dropEntry();
        dropMark();
        placeSupportPlate(partIndex, "1600" + tail);
        // The part's code gets the load character before the symbol is appended, so "20" in places
        // 4 and 5 becomes "29" in the record.
        setWorkingCodeChar(partIndex, 5, load);
        setWorkingCodeChar(partIndex, 6, t);
        appendSymbol505050(partIndex, d);
        dropEntry();
        dropMark();
        // Group 16 prints its length less the blocking; in the other branch b stays 0 and the
        // length is printed whole.
        b = blockingLevel;
    } else {
        std::string code;
        for (int n = 1; n <= 6; ++n)
            code += partCodeChar(partIndex, n);
        // The low-profile routine writes its own chain values, so the return skips
        // finishConstantSupport, and levelOffsetSum is not recomputed here.
        if (partCodeChar(partIndex, 3) == '6') {
            layoutLowConstantSupport(partIndex, code, false);
            return;
        }
        placeGraphic(partIndex, code + (workingView.RotateHanger != 0 ? "S" : ""));
        const std::int32_t e = indexRecord.heightStep;
        // Shortened by two height steps as for the housing of group 16, but without adding the
        // blocking back.
        if (DimensionChainEntry *last = lastDimensionEntry())
            last->toLength = constantHeld(static_cast<std::int64_t>(last->toLength) - 2LL * e);
        pipeLevelY = cursorMain.y;
        if (PositionMark *mark = lastPositionMark())
            mark->y = constantTruncated(cursorMain.y + e / 2.0);
    }
    finishConstantSupport(partIndex, saved, b);
}

// The rotated form exists for group 16 alone and throws for others. It places a housing and a
// plate, then a row of one to four rod symbols.
void layoutConstantSupportRotated(std::int32_t partIndex)
{
    blockingLevel = workingDimensions.Blocking;
    const std::int32_t saved = levelOffsetSum;
    clampPlaced = 1;
    if (strictGroupOfPart(partIndex) != 16)
        throw std::runtime_error("unsupported part selection");
    // The fallback of -1 sends unreadable load characters to the error below; "0D" is the one text
    // form accepted, through the test that follows.
    int lg = loadNumberOfPart(partIndex, -1);
    if (partCodeChar(partIndex, 4) == '0' && partCodeChar(partIndex, 5) == 'D')
        lg = 0;
    LoadGroup load;
    switch (lg) {
    case 0: load = {"D", 1}; break;
    case 10: load = {"8", 2}; break;
    case 20: load = {"9", 2}; break;
    case 30: load = {"8", 3}; break;
    case 40: load = {"9", 3}; break;
    case 50: load = {"9", 4}; break;
    default:
        if (lg >= 1 && lg <= 9)
            load = {std::to_string(lg), 1};
        else
            throw std::runtime_error("unsupport load group");
    }
    const char t = partCodeChar(partIndex, 6);
    // For load characters "30" in group 16 this gives "168", the sixth code character, then "39";
    // the endings "BS" and "HS" select housing and plate.
    const std::string base = std::string{partCodeChar(partIndex, 1), partCodeChar(partIndex, 2)} + load.text + t +
                             std::to_string(load.count) + "9";
    placeSupportHousing(partIndex, base + "BS");
    const std::int32_t d = indexRecord.auxLength;
    placeSupportPlate(partIndex, base + "HS");
    dropEntry();
    dropMark();

    // Loads other than 8 and 9 come with a count of 1, so their spacing of 0 has no effect.
    const std::int32_t spacing = load.text == "8" ? 300 : load.text == "9" ? 330 : 0;
    setWorkingCodeChar(partIndex, 5, load.text[0]);
    setWorkingCodeChar(partIndex, 6, t);
    if (load.count >= 1 && load.count <= 4) {
        const std::int32_t keep = cursorMain.x;
        // Centres the row on the cursor: three symbols at 300 stand at -300, 0 and +300, four at
        // 330 at -495, -165, +165 and +495.
        const std::int32_t x0 = constantHeld(static_cast<std::int64_t>(cursorMain.x) -
                                             static_cast<std::int64_t>(spacing / 2) * (load.count - 1));
        for (int i = 0; i < load.count; ++i) {
            cursorMain.x = constantHeld(static_cast<std::int64_t>(x0) + static_cast<std::int64_t>(i) * spacing);
            appendSymbol505050(partIndex, d);
            // Each symbol is marked in the sixth character of its name right after it is appended,
            // while it is still the last item.
            if (DrawListItem *item = drawItemFromLast(0))
                item->name[5] = '1';
        }
        // The cursor goes back to the support's axis so that later parts don't follow the last rod
        // symbol.
        cursorMain.x = keep;
    }
    finishConstantSupport(partIndex, saved, blockingLevel);
}

// Places housing, tube and load part of a low-profile support and writes the chain values itself.
// Two signs steer the sums: one from the housing's record, one from the type-19 variant. Returns
// true when the housing's auxLength is not zero.
bool layoutLowConstantSupport(std::int32_t partIndex, const std::string &name, bool rotated)
{
    const std::string suffix = rotated ? "S" : "";
    blockingLevel = workingDimensions.Blocking;
    // Remembers where this support begins in the draw list; correctStart gets it once the housing
    // and tube are placed, but before the load part is.
    const std::int32_t first = drawListCount;
    // A type-19 support whose fifth code character is 3 or 4 is built the
    // other way round: its load part stands the blocking out of the housing
    // instead of in it, and its tube is what the blocking leaves of the
    // housing's depth.
    const bool variant = isGroup19Variant(partIndex);
    const std::int64_t sv = variant ? -1 : 1;
    placeGraphic(partIndex, name + "B" + suffix);
    const bool negative = indexRecord.auxLength != 0;
    const std::int64_t sn = negative ? -1 : 1;
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        // With a start of 100, a height step of 50 and a blocking of 20, the end is 170 normally,
        // 130 for the variant and 70 for a negative housing.
        last->toLength = constantHeld(static_cast<std::int64_t>(last->fromLength) + sn * indexRecord.heightStep);
        last->toLength = constantHeld(static_cast<std::int64_t>(last->toLength) + sv * blockingLevel);
    }
    if (negative)
        clampPlaced = 1;
    // Integer division drops the remainder: 485 gives 48.
    const std::int32_t width = indexRecord.weldSize / 10;
    const std::int32_t depth = indexRecord.auxX;
    // The negative case is tested first and so wins over the variant. For blocking 20 and depth 60
    // the tube length is -40 when negative, 40 for the variant and 20 otherwise.
    const std::int32_t length = negative ? constantHeld(static_cast<std::int64_t>(blockingLevel) - depth)
                                : variant ? constantHeld(static_cast<std::int64_t>(depth) - blockingLevel)
                                          : blockingLevel;
    appendSymbol505052(width, length);
    correctStart(first, constantHeld(sv * blockingLevel));
    placeGraphic(partIndex, name + "H" + suffix);
    dropEntry();
    dropMark();
    pipeLevelY = cursorMain.y;
    // Read after the load part is placed, so this width comes from that placement, unlike the
    // housing values taken above.
    connectionHeight = indexRecord.auxWidth;
    if (const DrawListItem *last = drawItemFromLast(0))
        upperLength = constantTruncated(last->nextY - static_cast<double>(sv * blockingLevel));
    if (DimensionChainEntry *last = lastDimensionEntry()) {
        segmentStartLength = last->toLength;
        chainLength = last->toLength;
        // A low-profile constant hanger's length is its catalogue height,
        // and the support's height counts the blocking besides: hung from its
        // pin its load part hangs the blocking lower (the line prints both),
        // standing on the steel it holds the pipe the blocking lower (the
        // line prints the height less the blocking); the type-19 variant
        // turns the blocking's side. The low constant support of an
        // angulation support (191) takes the height left to it, so its
        // length holds the blocking already.
        const std::int64_t catalogueLength = lengthTextNumber(partIndex);
        // For a catalogue length of 400 and a blocking of 20, equal signs print 420 and opposite
        // signs 380; a code starting with 191 prints 400.
        last->value = typeCodeStartsWith(partIndex, u"191")
                          ? constantHeld(catalogueLength)
                          : constantHeld(catalogueLength + sn * sv * static_cast<std::int64_t>(blockingLevel));
    }
    return negative;
}

// Changes character 4 of the shared typeCodeText in place for each picture and leaves it at '3' on
// return.
void layoutConstantSupport162(std::int32_t partIndex)
{
    // Housing, rod piece with its symbol, and foot, named by character 4.
    typeCodeText[3] = '1';
    placeGraphic(partIndex, std::string(typeCodeText));
    dropMark();
    dropEntry();
    typeCodeText[3] = '2';
    placeGraphic(partIndex, std::string(typeCodeText));
    appendSymbol555555(partIndex);
    // Starts the rod's entry where the one before it ends, so the chain has no gap. With fewer
    // than two entries nothing is joined.
    if (DimensionChainEntry *last = dimensionEntryFromLast(0))
        if (const DimensionChainEntry *before = dimensionEntryFromLast(1))
            last->fromLength = before->toLength;
    typeCodeText[3] = '3';
    placeGraphic(partIndex, std::string(typeCodeText));
    if (const DrawListItem *last = drawItemFromLast(0)) {
        const std::int32_t t = constantTruncated(last->nextY);
        segmentStartLength = t;
        chainLength = t;
        // The foot's own entry is still last at this point, so the rod's entry is one further
        // back. Dropping the foot's entry before this step would make the lookup hit the wrong
        // one.
        if (DimensionChainEntry *before = dimensionEntryFromLast(1))
            before->toLength = t;
    }
    dropMark();
    dropEntry();
}

} // namespace zapra::draw
