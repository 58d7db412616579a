#pragma once

// Hanger selection: a variable spring hanger from the load groups "LGH";
// when none fits, or the movement is beyond what the user allows for
// springs, a constant hanger from "LGK" or a low-profile constant hanger
// from "LGI". Then the completion reads the chosen part, computes the
// installation values into the support record and derives the load groups
// of the connecting parts (Calc.SizeCode1 to SizeCode5).
//
// ReadStatus afterwards: 0 selected (a note such as 5171 may stay in
// CalcMessage), 1 failed with a numbered message in CalcMessage.

#include <cstdint>

/// The hanger of the support (with K_VGB_KZ set only the completion runs:
/// the preselected hanger was checked by SelectConstantHangerRange).
void SelectSpringOrConstantHanger();
/// The low-profile constant hanger search of the constant branch.
void SelectLowProfileConstantHanger();

/// Load ratio of a low-profile spring support of that group and travel
/// range; other groups keep `ratio`. ECalcRangeError for groups 10 to 19
/// outside ranges 1 to 3.
double LowProfileSpringRatio(int group, int range, double ratio);
/// Travel unit of a low-profile spring support of that group; other groups
/// keep `unit`.
int LowProfileTravelUnit(int group, int unit);

/// Usable travel of a constant hanger with nominal travel `travel` at load
/// `load` in a group of maximum load `maxLoad` (both N).
std::int32_t ConstantUsableTravel(double travel, double load, double maxLoad);

/// The key of a spring hanger of `group` and travel `range` by the
/// configuration's letters and the support's switches.
double SpringHangerKey(int group, int range);
/// The key of a standard constant hanger of `group` and `range`; sets
/// K_PTFE_KZ and Calc.SeparateSlidePlate for base-mounted supports.
double ConstantHangerKey(int group, int range);

/// Checks the preselected hanger (CalcInputs.PreselectedHangerKey) against
/// the design load and the movement, computes its installation values and
/// completes the selection: ReadStatus 0, or 1 with 2714, 2814, 2815 or
/// 2816 (and the completion's failures).
void SelectConstantHangerRange();
/// The check of a preselected low-profile constant hanger.
void CheckPreselectedLowProfileConstant();
