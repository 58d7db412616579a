#pragma once

// Standard part selection: every catalogue part of a support is looked up
// by its key here, checked to be of the requested type and size, and
// appended to the selection list. The unit keeps the accessory tally, the
// own weight and the chain length, resets them before a configuration is
// built and finally copies the selection list into the part slots of the
// support record.
//
// The routines take no arguments: the caller writes Calc.PartKey (and
// Calc.PartQuantity, Calc.TallyCode), calls one, and tests ReadStatus:
// 0 found; 1 failed with a numbered message in CalcMessage; 6 not available
// (after a routed note, or without a message where a routine says so).
// A full selection list, a tally beyond 16 bits, a load column outside 1..5
// or more than 30 part slots throw ECalcRangeError.

/// Finds the part of PartKey in the standard-part table, checks it, counts
/// its accessories, adds its E to the chain length and appends it with
/// PartQuantity pieces.
void AppendStandardPart();
/// The same search and checks; the part stays in T_STA_Rec, nothing is
/// counted or appended.
void FindStandardPart();
/// The same search over the dynamic-part table (T_DYN_Rec), without the
/// check for the design for increased requirements.
void FindDynamicPart();
/// The first part of the requested type and size at least K_BREITE wide;
/// counts its accessories. Status 6 without a message when none is wide
/// enough (also when the table ends).
void FindStandardPartByWidth();
/// From the part in STA_NRN and PartKey, the first part of the same type and
/// size whose STA_X reaches the first SectionLength; 2721 when there is none.
void FindStandardPartByX();
/// Adds TallyAmount pieces under TallyCode to the accessory tally.
void TallyAccessory();
/// Takes one piece off the tally for a support without its own pipe clamp.
void CorrectTallyWithoutClamp();
/// Adds the weight of the part of PartKey to OwnWeight while the own weight
/// is counted.
void AddPartWeight();
/// Empties the selection list, the tally, the rod sections and the
/// builder's counters for a new configuration attempt.
void ResetSelectionState();
/// Copies the selection list into K_BTL_8 and K_ANZ, the rods of each
/// section in place of its marker.
void TransferSelectionToKFields();

/// Appends (key, count) to the selection list; ECalcRangeError, with
/// nothing changed, when the list is full or the count exceeds 16 bits.
void AppendSelectionEntry(double key, long long count);
