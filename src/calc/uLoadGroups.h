#pragma once

// Load groups of the supports that have no spring or constant hanger: the
// connecting parts, rods and clamps are chosen by size codes that the
// hanger selection would otherwise provide. Each routine reads the load
// tables of the text table (TXTTAB) and writes Calc.SizeCode1..5,
// Calc.SelectedHangerKey (0 or a pseudo key) and Calc.DesignLoad.
//
// The driver calls exactly one of them instead of the hanger selection, by
// the configuration's letters: letter 1 'C' the cold support; letter 4 'Y'
// the dynamic support; letter 4 'G' the reduced load; letter 8 'H' the
// hanger selection; any other configuration the rigid support.
//
// Failure: message 2172 in CalcMessage with ReadStatus 1; size codes set
// before the failure keep their values.

/// Pseudo keys of the chosen "hanger" of rigid and cold supports.
inline constexpr double RigidSupportHangerKey = 55555555.0;
inline constexpr double ColdSupportHangerKey = 55556666.0;

/// Rigid support ("LGA", or "LGB" with K_STRLOAD_KZ "B"): SizeCode2 the
/// group of the full load (x 1.3 with the CN standard), SizeCode3 the group
/// of half of it, at most one group below SizeCode2.
void DetermineRigidSupportLoadGroups();
/// Dynamic support: the governing of the three load cases ("LGC", "LGD",
/// "LGE") gives SizeCode4 and K_DYNLOAD_KZ; SizeCode5 the group of half the
/// governing load for twin arrangements (letter 5 'D'), else SizeCode4.
void DetermineDynamicLoadGroups();
/// Cold support ("LGO"); nothing for letter 7 'F' or 'E'.
void DetermineColdSupportLoadGroup();
/// The spring hanger groups ("LGH", groups from 10) at 80 % (group 10) or
/// 83.2 % of their load, for DesignLoad as the driver set it; SizeCode4 and
/// SizeCode5 its dynamic class.
void DetermineReducedLoadGroup();

/// Size class of dynamic parts for a load group of the reduced-load
/// selection: 2 below 12, 3 for 12, 4 for 13 and 14, ... 7 from 19.
int ReducedLoadDynamicClass(int group);
