#pragma once

// Parts of cold (cryogenic) supports from the cold-part table (types 52 to
// 58: insulated clamps and clamp bases, bearings, stanchions and their
// connection parts). The builder walks the configuration's slots "500" to
// "599" and for each sets PartKey to the slot code followed by zeros and
// calls SelectColdSupportPart, which completes the key (load group or
// diameter class, insulation class), walks the rows and checks loads,
// insulation and the installation dimension.

/// ReadStatus 0: the row in T_CLD_Rec, its entry (Count 1) in entry 2 of
/// the selection list for letter 1 'D', else in entry SelectionCount, the
/// message cleared. 1 with a numbered message; 6 after a routed one.
/// The slot number being processed is Calc.ConnectionPartCount.
void SelectColdSupportPart();
