/*
 * Holds the one layout record and gives bounded access to its lists. Appending clears the next
 * slot and counts it, or throws when the list is full; the functions for the last element return
 * null on an empty list. The rod mark of a dimension entry is exempt from the clearing, since it
 * is written ahead into a slot not yet counted.
 */
#include "draw/LayoutState.h"


#include <algorithm>
#include <stdexcept>

namespace zapra::draw {

TLayoutState layoutState;

// Held outside layoutState, so resetLayoutState leaves them as they are.
std::array<std::int32_t, 5> rodFullPieces{};
std::array<std::int32_t, 5> rodRestLength{};

void resetLayoutState() { layoutState = TLayoutState{}; }

namespace {

template <typename Item, std::size_t N>
Item &appendBounded(std::array<Item, N> &list, std::int32_t &count, const char *fullText)
{
    if (count < 0)
        count = 0;
    if (static_cast<std::size_t>(count) >= N)
        throw std::runtime_error(fullText);
    Item &item = list[static_cast<std::size_t>(count)];
    // A slot may still hold values written earlier, so it is cleared before use.
    item = Item{};
    ++count;
    return item;
}

template <typename Item, std::size_t N>
Item *lastOf(std::array<Item, N> &list, std::int32_t count)
{
    if (count <= 0)
        return nullptr;
    return &list[std::min(static_cast<std::size_t>(count), N) - 1];
}

} // namespace

DrawListItem &appendDrawListEntry() { return appendBounded(drawList, drawListCount, "draw list full"); }

PositionMark &appendPositionMark() { return appendBounded(positionMarks, positionMarkCount, "too many position marks"); }

DimensionChainEntry &appendDimensionEntry()
{
    // A rod part marks the slot of the next entry as a rod length before the
    // entry is written; the mark survives the append.
    const std::size_t slot = static_cast<std::size_t>(std::max(dimensionChainCount, 0));
    // Read before appendBounded clears the slot; on a full chain the 0 goes unused, as the append
    // throws.
    const std::int32_t rodLength = slot < dimensionChain.size() ? dimensionChain[slot].rodLengthValue : 0;
    DimensionChainEntry &entry = appendBounded(dimensionChain, dimensionChainCount, "dimension chain full");
    entry.rodLengthValue = rodLength;
    return entry;
}

void markNextEntryAsRodLength(std::int32_t value)
{
    const std::size_t slot = static_cast<std::size_t>(std::max(dimensionChainCount, 0));
    if (slot < dimensionChain.size())
        dimensionChain[slot].rodLengthValue = value;
}

DimensionChainEntry *dimensionEntryFromLast(std::int32_t n)
{
    // With three entries in use, n = 2 gives index 0 and n = 3 gives null.
    const std::int64_t index = static_cast<std::int64_t>(std::min<std::int32_t>(dimensionChainCount, dimensionChainCapacity)) - 1 - n;
    return index >= 0 ? &dimensionChain[static_cast<std::size_t>(index)] : nullptr;
}

DrawListItem *lastDrawListItem() { return lastOf(drawList, drawListCount); }

PositionMark *lastPositionMark() { return lastOf(positionMarks, positionMarkCount); }

DimensionChainEntry *lastDimensionEntry() { return lastOf(dimensionChain, dimensionChainCount); }

const DimensionChainEntry &chainEntryAt(std::int64_t index)
{
    // One shared entry serves every index out of range; it is const, so callers cannot change it
    // for each other.
    static const DimensionChainEntry cleared{};
    const std::int64_t count = std::clamp<std::int64_t>(dimensionChainCount, 0, dimensionChainCapacity);
    if (index < 0 || index >= count)
        return cleared;
    return dimensionChain[static_cast<std::size_t>(index)];
}

} // namespace zapra::draw
