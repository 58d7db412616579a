#pragma once

// Temperatures: the program works in degrees Celsius; users may give
// Fahrenheit or Kelvin. 0 °C = 273.15 K; Fahrenheit and Kelvin are joined
// through 459.67 and the factor 1.8.

#include <QString>

#include <cstdint>
#include <type_traits>

enum class TTemperatureUnits : std::uint8_t { Celsius, Fahrenheit, Kelvin };

/// A temperature as entered: its unit and its value in each unit.
struct TTemperatureRecord
{
    TTemperatureUnits ActualUnit;
    long double CelsiusValue;
    long double FahrenheitValue;
    long double KelvinValue;
};
static_assert(std::is_trivially_copyable_v<TTemperatureRecord>, "settings records copy it by value");

long double C2F(long double x); ///< x × 1.8 + 32
long double F2C(long double x); ///< (x − 32) ÷ 1.8
long double C2K(long double x); ///< x + 273.15
long double K2C(long double x); ///< x − 273.15
long double F2K(long double x); ///< (x + 459.67) × 5 ÷ 9
long double K2F(long double x); ///< x × 1.8 − 459.67

/// `x` converted from one unit to another; the same unit returns x; a pair
/// without a formula gives NaN.
long double ConvertTemperature(TTemperatureUnits fromUnit, TTemperatureUnits toUnit, long double x);

/// "°C", "°F", "K"; empty for any other value.
QString TemperatureUnitLabel(TTemperatureUnits unit);
