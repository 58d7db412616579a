#pragma once

// Pipe clamp selection: the part that holds the pipe (a pipe clamp, U-bolt,
// riser clamp, clamp base or one of the welded variants) chosen from the
// clamp table by diameter class, temperature class, load, hydro-test load,
// insulation and the load group of the parts that connect to it.
//
// Three callers: the configuration builder (full selection: the clamp's
// entry goes into the slot it reserved, and the connection part before it
// is rewritten where the clamp's catalogue number asks for it), and, with
// Calc.ClampCallMode = '8', the weight estimate of the calculation driver
// and the single-part form (only the row is found: no question, no list).
//
// Outcome: ReadStatus 0 with the row in T_RSL_Rec, PartKey its key,
// ColumnIndex its value column; 1 with a numbered message in CalcMessage;
// 6 after a routed message; 8 silently (the connection's load group is
// outside every clamp while letter 8 of the configuration is 'S').

#include <QString>

void SelectPipeClamp();

/// The designation of a load group code: 9 "C", 10 "D", 11..19 "1".."9",
/// 20 "10", 21 "20", 22 "30", 23 "40", 24 "50"; any other code "".
QString LoadGroupDesignation(int code);

/// Clearance deducted for the connection of a pipe clamp of load group
/// `code` (mm; 0 outside 9..24).
int ClampConnectionDeduction(int code);
