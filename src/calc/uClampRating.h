#pragma once

// Rating of a pipe clamp row: the permissible forces of the row in
// T_RSL_Rec are adjusted in place for the user's options (raised for
// guided clamp bases, lowered by the load reserve and for the CN standard)
// and then compared with the design load, interpolated linearly over the
// temperature between the row's class and the class below. The callers run
// the adjustments in the order raise, reserve, CN on every row they read,
// then the check. The adjustments change only the current row's buffer.

#include <cstdint>

/// Column 1 of a guided clamp base row (variant digit 7 from '2' on) + 40 %.
void RaiseBaseClampForces();
/// The permissible forces of a clamp row (or cold part type 58) lowered by
/// K_RSRL_LR percent.
void ApplyLoadReserve();
/// The permissible values lowered for the CN standard (rigid supports only).
void ApplyCnStandardFactor();
/// ReadStatus := 0 when the row carries the load in column ColumnIndex,
/// 1 otherwise (also when a temperature class it needs is missing).
void CheckClampRowLoad();
/// The temperature-class reader back on the class of the design temperature.
void RestoreTemperatureClass();

// ---- the five value columns of the clamp row (1..5; ECalcRangeError
// otherwise)
double &ClampRowForce(int column);
double &ClampRowForceBelow(int column);
double &ClampRowHydroLoad(int column);
std::int16_t &ClampRowStep(int column);
double ClampRowWeight(int column);
