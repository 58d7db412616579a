#pragma once

// The pipe-side parts that do not follow the ordinary clamp search: lugs
// welded to a straight horizontal pipe, the weld-on clamp base from the
// cold-part table, and the lift-off protection and lateral guide of a
// clamp base. Outcome as for SelectPipeClamp (ReadStatus 0, 1 with a
// numbered message, 6 after a routed one); the guides leave 7 with their
// numbered refusals.

/// Lugs for a straight horizontal pipe (K_HOR_TYP 1) in place of the clamp:
/// the connection part before them becomes the lug connection piece.
void SelectWeldOnLugs();
/// The weld-on clamp base (type 57) in place of a clamp base.
void SelectWeldOnBase();
/// The lift-off protection of the clamp base in T_RSL_Rec.
void AppendLiftOffGuard();
/// The lateral guide of the clamp base in T_RSL_Rec, checked against the
/// beam profile read before (TXT_PRF_B, TXT_PRF_T).
void AppendLateralGuide();
