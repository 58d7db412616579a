#pragma once

// Loads: the program works in kilonewtons; users may give pounds or
// kilograms. A kilogram weighs 0.00981 kN (g = 9.81 m/s²) and is
// 2.20462262 lbs; the other factors are exact quotients of these two.

#include <QString>

#include <cstdint>
#include <type_traits>
#include <stdexcept>

enum class TLoadUnits : std::uint8_t { KN, LBS, KG };

/// A load as entered: its unit and its value in each unit.
struct TLoadRecord
{
    TLoadUnits ActualUnit;
    double KNValue;
    double LBSValue;
    double KGValue;
};
static_assert(std::is_trivially_copyable_v<TLoadRecord>, "settings records copy it by value");

inline constexpr long double KG_TO_KN = 0.00981L;
inline constexpr long double KG_TO_LBS = 2.20462262L;
inline constexpr long double KN_TO_KG = 101.93679918450560652L;        // 1 / 0.00981
inline constexpr long double KN_TO_LBS = 224.73217329255861366L;       // 2.20462262 / 0.00981
inline constexpr long double LBS_TO_KN = 0.004449741153431511104L;     // 0.00981 / 2.20462262
inline constexpr long double LBS_TO_KG = 0.45359237038037829803L;      // 1 / 2.20462262

/// Raised by ConvertLoad for a pair of units it has no factor for.
class ELoadConversionError : public std::runtime_error
{
public:
    explicit ELoadConversionError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

/// `value` converted from one unit to another; the same unit returns the
/// value. Throws ELoadConversionError for any other pair.
long double ConvertLoad(TLoadUnits fromUnit, TLoadUnits toUnit, double value);

long double KG2KN(long double kg);
long double KN2KG(long double kn);
long double KG2LBS(long double kg);
long double LBS2KG(long double lbs);
/// Through kilograms.
long double KN2LBS(long double kn);
/// Through kilograms.
long double LBS2KN(long double lbs);

/// The two other units of a load.
void KN2KGAndLBS(double kn, double &kg, double &lbs);
void LBS2KNAndKG(double lbs, double &kn, double &kg);
void KG2KNAndLBS(double kg, double &kn, double &lbs);

/// "KN", "LBS", "KG", or "<Unknown LoadUnits>" for any other value.
QString LoadUnitLabel(TLoadUnits unit);
