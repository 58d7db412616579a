#pragma once

// The dynamic elements of a support: the one part between two connection
// points that takes the pipe's dynamic movements (a shock absorber, a rigid
// strut or an energy absorber), the angulation extension and the sway brace
// that bring a chain to the headroom entered, and the load check of an
// angled arrangement.
//
// The routines take no arguments. They read the element's size code from
// Calc.TallyCode, its installation length from Calc.RodLength, the support
// record (KFields) and the configuration (T_ABHG_Rec), and put the element
// chosen in place of the placeholder entry (Key 390) the strut walk left in
// the selection list. They answer through ReadStatus:
//   0 taken;
//   1 failed with a numbered message in CalcMessage;
//   6 not fitting, after a routed message (often with a correction hint);
//   2, 3, 4 (shock absorber) the size code to try instead;
//   2 (strut) try the next size, left in Calc.TallyCode; 3 or 9 no strut
//     fits;
//   6, 7 (strut angles) the lateral or horizontal angle is too large;
//   8 (angled load) the load is too high for this size.

#include "calc/uCalcState.h"

/// Key of the placeholder the strut walk writes for a dynamic element.
inline constexpr double DynamicElementPlaceholder = 390.0;

/// Chooses the shock absorber of size Calc.TallyCode for the length
/// Calc.RodLength (with an extension when the absorber alone does not
/// reach), with the travel reserve K_WR_SB around the movements.
void SelectShockAbsorber();
/// Chooses the rigid strut of size Calc.TallyCode whose length range holds
/// Calc.RodLength within K_WR_GS and whose load line carries the three load
/// cases.
void SelectStrut();
/// Chooses the energy absorber of size Calc.TallyCode.
void SelectEnergyAbsorber();
/// Limits the angle the strut (the first section's length) takes under the
/// lateral and horizontal dynamic movements to 6 degrees.
void CheckStrutAngles();

/// Brings an angulation support's chain (Calc.ChainLength) to the first
/// level distance with the hanger's adjustment or an extension.
void SelectAngulationExtension();
/// Chooses the sway brace of size SizeCode1, its spring loads and load
/// difference, and fits it to the headroom.
void SelectSwayBrace();
/// The geometry of an angled arrangement (Calc.ArrangementAngle) and the
/// limit of its load: status 8 when an inclination above 45 degrees carries
/// more than 85 % of the size's load-group value.
void CheckAngledLoad();

/// Inserts `entry` at `position` of the selection list: the entries from
/// there to the last one in use move one place on with their counts, and
/// the selection count and the rod block start follow when they lie at or
/// after it. ECalcRangeError, with nothing changed, when the list is full.
void InsertSelectionEntry(int position, const TSelectionEntry &entry);
