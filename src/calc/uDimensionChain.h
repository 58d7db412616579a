#pragma once

// The dimension chain: the last step of a calculation. It turns the part
// slots of the support (K_BTL_8, K_ANZ) into the part entries of the drawing
// records (Uebergabe1: type code, four-digit number, position), fills the
// rest of Uebergabe2 to Uebergabe4 and the result fields of the support
// record, and builds the parts list (PartList) with merged positions, the
// rods listed last and the extra positions of the support's options.
//
// A second call on the same slots gives the same records. Failures of the
// parts list are left as a numbered message in CalcMessage with ReadStatus
// 1 (the positions filled so far stay); values that do not fit their fields
// throw (see uPartTexts.h).

#include "common/LanguageModules.h"

namespace calcmsg {

inline constexpr TResStringRec PartsTableOverflow{2724, "Internal error. Table overflow."};
inline constexpr TResStringRec PartsDataError{2725, "Internal data error. Program aborted!"};
inline constexpr TResStringRec ComponentsExceedInput{2610, "Dimensions of components exceeds the \r\ninput dimensions!"};

} // namespace calcmsg

/// Both walks over the part slots (no parameters, no result).
void BuildDimensionChain();

/// The first walk alone and the fill after it: the drawing records and
/// the result fields, without the parts list. BuildDimensionChain runs it
/// first.
void BuildDrawingRecordEntries();

/// The second walk alone: the parts list from the slots, on the entries
/// the first walk wrote.
void FillPartList();
