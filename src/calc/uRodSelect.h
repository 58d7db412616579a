#pragma once

// Rods of a rod section: the length the builder left for the section
// (Calc.RodLength) split into standard rods joined by couplings plus one
// rest piece, each found in the standard-part table, appended, counted and
// weighed. Inputs: Calc.PartQuantity the section (1..5), Calc.TallyCode the
// size code, Calc.ColumnIndex the index into MinRestLength, K_ZUGST_ST the
// standard rod length (2000, 2500, 3000; imperial lengths with K_KATA_KZ).

/// ReadStatus 0, or 1 with a numbered message (too many rods, unknown
/// standard length), or the status of a part that was not found.
void SelectRodsAndCouplings();
/// The weight of the rods or couplings just found (PartKey, T_STA_Rec) by
/// the configuration's letters and the section.
void AddRodWeight();
