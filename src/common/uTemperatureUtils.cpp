/*
 * Converts temperatures between Celsius, Fahrenheit and Kelvin and labels the units;
 * ConvertTemperature only picks one of the six direct formulas, without an intermediate unit.
 */
#include "common/uTemperatureUtils.h"

#include <QCoreApplication>

#include <limits>

long double C2F(long double x)
{
    return x * 1.8L + 32;
}

long double F2C(long double x)
{
    return (x - 32) / 1.8L;
}

long double C2K(long double x)
{
    return x + 273.15L;
}

long double K2C(long double x)
{
    return x - 273.15L;
}

long double F2K(long double x)
{
    // Evaluated from left to right in long double: 32 °F gives 491.67 × 5 / 9 = 273.15 K.
    // Bracketing 5 / 9 would divide integers and give 0.
    return (x + 459.67L) * 5 / 9;
}

long double K2F(long double x)
{
    return x * 1.8L - 459.67L;
}

long double ConvertTemperature(TTemperatureUnits fromUnit, TTemperatureUnits toUnit, long double x)
{
    using U = TTemperatureUnits;
    // Equal units return before the pairs are tested, so x comes back without rounding.
    if (fromUnit == toUnit)
        return x;
    if (fromUnit == U::Celsius && toUnit == U::Fahrenheit)
        return C2F(x);
    if (fromUnit == U::Fahrenheit && toUnit == U::Celsius)
        return F2C(x);
    if (fromUnit == U::Celsius && toUnit == U::Kelvin)
        return C2K(x);
    if (fromUnit == U::Kelvin && toUnit == U::Celsius)
        return K2C(x);
    if (fromUnit == U::Fahrenheit && toUnit == U::Kelvin)
        return F2K(x);
    if (fromUnit == U::Kelvin && toUnit == U::Fahrenheit)
        return K2F(x);
    // NaN compares unequal even to itself, so a caller has to detect this result with isnan, not
    // with ==.
    return std::numeric_limits<long double>::quiet_NaN();
}

QString TemperatureUnitLabel(TTemperatureUnits unit)
{
    switch (unit) {
    case TTemperatureUnits::Celsius:
        return QCoreApplication::translate("uTemperatureUtils", "°C");
    case TTemperatureUnits::Fahrenheit:
        return QCoreApplication::translate("uTemperatureUtils", "°F");
    case TTemperatureUnits::Kelvin:
        return QCoreApplication::translate("uTemperatureUtils", "K");
    }
    return QString();
}
