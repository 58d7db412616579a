#pragma once

// Hydro-test checks: after the builder has chosen the parts, the test load
// of the pipe's pressure test (K_HYDRO_LAST) is compared with what the
// chosen load groups may carry ("LGF", or "LGD" for the dynamic parts of
// configurations with letters 1 'G' and 4 'Y'), and a constant hanger's
// blocking load (K_LAST_BLOK) with 1.5 times its margin.
//
// The checks select nothing and change no part. A failure leaves its
// numbered message in CalcMessage with ReadStatus 1; a passed check leaves
// ReadStatus as it was. A load group the catalogue has no row for fails
// with a message naming the table and the group, whatever the test load
// (0 included): a support must not pass on data that is not there.
// Comparisons are strict: a permissible load equal to the test load passes.

#include "common/LanguageModules.h"

namespace calcmsg {

inline constexpr TResStringRec HydroLoadTooHigh{2739, "Hydro test load exceeds permissible range of component.."};
inline constexpr TResStringRec HydroLoadConstantHanger{
    2776, "Hydro test load exceeds permissible range of constant hanger!"};
/// %1 the load table ("LGF", "LGD"), %2 the load group.
inline constexpr TResStringRec HydroLoadRowMissing{
    2880, "Catalogue data missing! The load table %1 has no permissible hydro test load for load group %2."};

} // namespace calcmsg

/// The general check ("LGF"); on its half-load paths DesignLoad is left at
/// half the test load.
void CheckHydroLoad();
/// The check of the dynamic parts ("LGD" by SizeCode4).
void CheckHydroLoadDynamic();
/// A constant hanger's blocking load: 1.5 x K_LAST_BLOK must reach the test
/// load (2776).
void CheckHydroLoadConstantHanger();
