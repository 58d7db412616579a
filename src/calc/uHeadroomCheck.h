#pragma once

// Headroom and rod-angle checks, run before any part is selected.
//
// CheckHeadroom turns the level inputs into the total headroom K_HOEHE_GES
// and the vertical distance of each level (Calc.LevelDistance), and checks
// that the headroom exceeds the vertical travel: ReadStatus 0, or 1 with a
// numbered message.
//
// CheckRodAngles (the driver sets ReadStatus := 0 before) computes the
// offset angles of the hanger rod in the two horizontal directions, presets
// the rod by half the movement where the angle is too large, checks the
// vertical angle of the preset rod and computes the effective vertical
// travel K_WEG_EFF along the tilted rod. ReadStatus: 0 passed; 6 stopped
// with a numbered message; 8 the angle at a weld-on bracket exceeds 6
// degrees (message 2606, the routine completes). Its questions go through
// the routed boxes: without dialogs the horizontal one answers Yes
// (redesign: the selection is cancelled), the lateral one No.

void CheckHeadroom();
void CheckRodAngles();

/// The offset angle in degrees of a movement `offset` on a rod of length
/// `rodLength`, by the arcsine series the check uses (with 3.1415 for pi).
double OffsetAngle(double offset, double rodLength);
