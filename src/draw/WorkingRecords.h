#pragma once

// The library's own copies of the caller's drawing records. Every call
// overwrites them and ends each text with a NUL in its last element, so a
// text holds at most one character less than its array whatever the caller
// left there; everything in the library reads the records from here and
// the caller's records are never written.

#include "draw/DrawRecords.h"

namespace zapra::draw {

extern TUebergabe1 workingParts;
extern TUebergabe2 workingView;
extern TUebergabe3 workingDimensions;
extern TUebergabe4 workingRods;

/// Number of items of `TUebergabe1`.
inline constexpr int partCapacity = 30;

/// Writes a NUL into the last element of every text array of the records.
void forceTextEnds(TUebergabe1 &parts, TUebergabe2 &view);

/// Copies the four records into the working copies and forces their text
/// ends. An arrangement letter (`SuspensionCode`) other than 'D', 'T', 'E'
/// and 'R' is drawn as 'E', the single chain.
void copyWorkingRecords(const TUebergabe4 &rods, const TUebergabe3 &dimensions, const TUebergabe2 &view,
                        const TUebergabe1 &parts);

/// The type code of part `partIndex`, or the code of an empty entry
/// ("00000000") for an index outside the list.
const char16_t *typeCodeOfPart(int partIndex);
/// The position text of part `partIndex`, or "00" outside the list.
const char16_t *positionTextOfPartWide(int partIndex);

} // namespace zapra::draw
