#pragma once

// A float edit whose value is a temperature in Celsius, Fahrenheit or
// Kelvin, with its bounds kept in all three units: switching the unit
// converts the value and applies the bounds of the new unit.

#include "TRAVIK_PACKAGE/FlEdit.h"
#include "common/uTemperatureUtils.h"

#include <array>

class TTemperatureEdit : public TFloatEdit
{
    Q_OBJECT
public:
    explicit TTemperatureEdit(QWidget *parent = nullptr);

    /// A label beside the edit showing "[ °C ]", "[ °F ]" or "[ K ]".
    QLabel *UnitLabel() const { return fUnitLabel; }
    void SetUnitLabel(QLabel *label);

    TTemperatureUnits TemperatureUnits() const { return fTemperatureUnits; }
    /// Converts the value into the new unit, applies that unit's bounds and
    /// clamps the value to them.
    void SetTemperatureUnits(TTemperatureUnits value);

    long double ValueAsCelsius() const { return ValueAs(TTemperatureUnits::Celsius); }
    long double ValueAsFahrenheit() const { return ValueAs(TTemperatureUnits::Fahrenheit); }
    long double ValueAsKelvin() const { return ValueAs(TTemperatureUnits::Kelvin); }
    /// Converted into the current unit and written as Value (clamped, with
    /// ErrorMessage).
    void SetValueAsCelsius(long double x) { SetValueAs(TTemperatureUnits::Celsius, x); }
    void SetValueAsFahrenheit(long double x) { SetValueAs(TTemperatureUnits::Fahrenheit, x); }
    void SetValueAsKelvin(long double x) { SetValueAs(TTemperatureUnits::Kelvin, x); }

    /// Bounds of the current unit. Writing a bound of any unit converts it
    /// into the two others and applies the current unit's; a bound crossing
    /// the other raises std::invalid_argument and changes nothing.
    void SetMin(long double x) override { SetBound(true, fTemperatureUnits, x); }
    void SetMax(long double x) override { SetBound(false, fTemperatureUnits, x); }
    long double MinCelsius() const { return fMin[0]; }
    long double MaxCelsius() const { return fMax[0]; }
    long double MinFahrenheit() const { return fMin[1]; }
    long double MaxFahrenheit() const { return fMax[1]; }
    long double MinKelvin() const { return fMin[2]; }
    long double MaxKelvin() const { return fMax[2]; }
    void SetMinCelsius(long double x) { SetBound(true, TTemperatureUnits::Celsius, x); }
    void SetMaxCelsius(long double x) { SetBound(false, TTemperatureUnits::Celsius, x); }
    void SetMinFahrenheit(long double x) { SetBound(true, TTemperatureUnits::Fahrenheit, x); }
    void SetMaxFahrenheit(long double x) { SetBound(false, TTemperatureUnits::Fahrenheit, x); }
    void SetMinKelvin(long double x) { SetBound(true, TTemperatureUnits::Kelvin, x); }
    void SetMaxKelvin(long double x) { SetBound(false, TTemperatureUnits::Kelvin, x); }

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static int Index(TTemperatureUnits unit) { return static_cast<int>(unit); }
    long double ValueAs(TTemperatureUnits unit) const;
    void SetValueAs(TTemperatureUnits unit, long double x);
    void SetBound(bool minimum, TTemperatureUnits unit, long double x);
    /// The float edit's bounds from the current unit's, in an order that
    /// never crosses them.
    void ApplyBounds();
    void RefreshLabel();

    TTemperatureUnits fTemperatureUnits = TTemperatureUnits::Celsius;
    QPointer<QLabel> fUnitLabel;
    std::array<long double, 3> fMin{0.0L, 32.0L, 273.15L};
    std::array<long double, 3> fMax{700.0L, 1292.0L, 973.15L};
};
