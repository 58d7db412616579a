#pragma once

// The configuration builder: turns the support's configuration (T_ABHG_Rec,
// read by ABHGLesen) into the concrete parts of one support. It walks the
// configuration's part slots from the building down to the pipe, picks for
// each slot the catalogue part that fits the support's loads, sizes and
// options, measures the chain of rigid parts, splits the remaining height
// into rod sections, has the rods chosen, adds the counted nuts and copies
// the selection list into the part slots of the support record (K_BTL_8,
// K_ANZ).
//
// The driver calls it after the headroom and rod-angle checks and the
// hanger selection. Outcome in ReadStatus: 0 done (a note may stay in
// CalcMessage); 1 stopped with a numbered message in CalcMessage; 6 stopped
// after a routed message, with the correction hint (Calc.CorrectionField
// "Width" or "DimEdit_<n>", Calc.CorrectionValue in mm) set; any other
// status of a called selection passed on. A stopped build transfers
// nothing.

/// Builds the parts of the current support.
void BuildSupportParts();

/// The start of every pass of the builder (also after a retry): the
/// selection state emptied, the smallest rod rest pieces by letter 8 of the
/// configuration, the insulation allowance and the PTFE retry count 0.
void SetUpBuilderPass();

/// The end of a walk: one piece off the tally for a support without its own
/// clamp (when no end part replaces it), a nut entry of type 630 per tally
/// slot in use, then the selection list copied into the part slots. A nut
/// that is not found stops before the transfer.
void AppendAccessoryParts();

/// Refuses a level input: the routed message "too small" (levels entered
/// as distances) or "too big" (elevations) for input field `field` with the
/// value in the support's units, the correction hint "DimEdit_<field>" with
/// Trunc(valueMm), ReadStatus 6.
void RejectDimension(int field, long double valueMm);

/// The smallest rod rest piece (mm) of size code 9..24 (index 1..16) for
/// letter 8 of the configuration ("H" or another).
int MinimumRestLength(bool letter8H, int index);
