#pragma once

// The numbers of the support record the calculation works with, checked
// before it starts: a load, movement, temperature, height or dimension that
// is not a finite number, or that lies beyond what the results derived from
// it and the stored columns can hold, is refused with a message naming the
// field, instead of running the selection on it (which would hand back
// infinities, NaN or an internal range error).

#include "common/LanguageModules.h"

namespace calcmsg {

inline constexpr TResStringRec InputNotFinite{2864, "Wrong input! The %1 (%2) is not a finite number."};
inline constexpr TResStringRec InputOutOfRange{
    2865, "Wrong input! The %1 (%2) is %3; it must lie between %4 and %5 %6."};

} // namespace calcmsg

/// The bounds the checks use (both included).
namespace inputlimits {
/// Loads in kN: far beyond any catalogue part, and every force derived from
/// them (in newtons, with the factors of the dynamic ratings) stays exact.
inline constexpr double Load = 1'000'000.0;
/// Movements in mm: the travels and reserves derived from them are held in
/// 16-bit fields (K_ARBWEG, K_RES_ACTUAL_S_TOP, ...).
inline constexpr double Movement = 32'767.0;
/// Heights, levels and distances in mm: the drawing's total height text
/// holds 7 characters, and the difference of two levels must fit it.
inline constexpr double Length = 999'999.0;
/// Pipe diameter and insulation in mm: the parts list holds the widths of
/// its parts in 16 bits (KB_BREITE).
inline constexpr double Dimension = 32'767.0;
/// Widths in mm: a width is written into part keys as four digits.
inline constexpr double WidthHigh = 9'999.0;
/// Temperatures in degrees Celsius: from absolute zero to the largest
/// 16-bit whole number.
inline constexpr double TemperatureLow = -273.15;
inline constexpr double TemperatureHigh = 32'767.0;
/// The headroom worked out from the levels, in mm: the height correction
/// K_KORR_H and the lengths of the parts list are held in 16 bits.
inline constexpr double Headroom = 32'767.0;
/// Whole numbers held wider in memory than their SMALLINT column (K_KLM_HH).
inline constexpr double SmallIntLow = -32'768.0;
inline constexpr double SmallIntHigh = 32'767.0;
} // namespace inputlimits

/// Checks the numbers of KFields a calculation reads or stores with its
/// result. The first one refused sets CalcMessage (2864 not finite, 2865 out
/// of range, the text naming the field) and ReadStatus := 1; returns false
/// then, true when every number passes.
bool CheckCalculationInputs();

/// Checks the headroom the headroom check worked out (K_HOEHE_GES) against
/// inputlimits::Headroom, as CheckCalculationInputs does (2865).
bool CheckCalculatedHeadroom();
