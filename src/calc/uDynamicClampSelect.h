#pragma once

// Dynamic pipe clamps (types 36, 37, 38) of supports with shock absorbers
// or struts: chosen by diameter class, temperature class and three load
// cases, the design load and the two dynamic ones, which the clamp carries
// with its force raised by 1.33 and 1.72. A row too weak at its own class
// may still carry them by the value interpolated over the temperature
// between it and the row of the class below. Plus the corrections of an
// inclined part that the builder runs after each clamp.

/// ReadStatus 0: the row in T_DYN_Rec, its entry in the slot the builder
/// reserved (SelectionCount); 1 with a numbered message; 6 after a routed
/// one.
void SelectDynamicClamp();
/// DYN_KRAFT of the current row: the static load (unless pressure only),
/// reduced for the CN standard and by the load reserve.
void AdjustDynamicForce();
/// K_WKL_VOR and K_WKL_SINUS from K_T9_WINKEL and RSL_E; an inclination
/// above 4 degrees sets Calc.InclinationFlag.
void ComputeInclinedOffsets();
/// The first level distance scaled by the inclination.
void ComputeInclinedHeight();
