/*
 * Adds units to the float edit by converting the value and the bounds. The base class knows one
 * pair of bounds, that of the current unit, while the arrays here hold a pair for each unit.
 * SetTemperatureUnits, called from code or by a unit message in event(), converts the value, hands
 * the new pair to the base class and writes the value back.
 */
#include "TRAVIK_PACKAGE/TemperatureEditU.h"

#include <QLabel>

TTemperatureEdit::TTemperatureEdit(QWidget *parent)
    : TFloatEdit(parent)
{
    ApplyBounds();
    SetValue(0);
}

void TTemperatureEdit::SetUnitLabel(QLabel *label)
{
    if (label == fUnitLabel)
        return;
    fUnitLabel = label;
    RefreshLabel();
}

void TTemperatureEdit::SetTemperatureUnits(TTemperatureUnits value)
{
    if (value == fTemperatureUnits)
        return;
    // Converted first, because Value() reads the text in the old unit and ApplyBounds shows it
    // again within the new bounds. The clamp below keeps SetValue from showing ErrorMessage.
    // Example: 100 °C becomes 212 °F.
    long double x = ConvertTemperature(fTemperatureUnits, value, Value());
    fTemperatureUnits = value;
    ApplyBounds();
    x = std::clamp(x, Min(), Max());
    SetValue(x);
    RefreshLabel();
}

long double TTemperatureEdit::ValueAs(TTemperatureUnits unit) const
{
    return ConvertTemperature(fTemperatureUnits, unit, Value());
}

void TTemperatureEdit::SetValueAs(TTemperatureUnits unit, long double x)
{
    SetValue(ConvertTemperature(unit, fTemperatureUnits, x));
}

void TTemperatureEdit::SetBound(bool minimum, TTemperatureUnits unit, long double x)
{
    std::array<long double, 3> &bounds = minimum ? fMin : fMax;
    // The base class setter throws when the bounds would cross; the copy then puts all three units
    // back.
    const std::array<long double, 3> saved = bounds;
    for (const TTemperatureUnits u : {TTemperatureUnits::Celsius, TTemperatureUnits::Fahrenheit, TTemperatureUnits::Kelvin})
        bounds[Index(u)] = u == unit ? x : ConvertTemperature(unit, u, x);
    try {
        const long double current = bounds[Index(fTemperatureUnits)];
        if (minimum)
            TFloatEdit::SetMin(current);
        else
            TFloatEdit::SetMax(current);
    } catch (...) {
        bounds = saved;
        throw;
    }
}

void TTemperatureEdit::ApplyBounds()
{
    const long double newMin = fMin[Index(fTemperatureUnits)];
    const long double newMax = fMax[Index(fTemperatureUnits)];
    // A new minimum above the present maximum would be refused, so the maximum goes first.
    // Example: with a maximum of 100 °C, switching to Kelvin brings a minimum of 273.15.
    if (newMin > TFloatEdit::Max()) {
        TFloatEdit::SetMax(newMax);
        TFloatEdit::SetMin(newMin);
    } else {
        TFloatEdit::SetMin(newMin);
        TFloatEdit::SetMax(newMax);
    }
}

void TTemperatureEdit::RefreshLabel()
{
    SetLabelText(fUnitLabel, UnitLabelText(TemperatureUnitLabel(fTemperatureUnits)));
}

void TTemperatureEdit::setVisible(bool visible)
{
    TFloatEdit::setVisible(visible);
    if (QLabel *label = fUnitLabel.data())
        label->setVisible(visible);
}

bool TTemperatureEdit::event(QEvent *event)
{
    if (event->type() == TUnitMessageEvent::EventType()) {
        const auto *message = static_cast<TUnitMessageEvent *>(event);
        const int choice = static_cast<int>(message->LParam & 0xFF);
        if (message->Msg == WM_TEMPERATUREUNIT) {
            if (choice <= Index(TTemperatureUnits::Kelvin))
                SetTemperatureUnits(static_cast<TTemperatureUnits>(choice));
        } else if (message->Msg == WM_UNITSYSTEM) {
            // A choice other than 1 gives Celsius; Kelvin can be chosen through
            // WM_TEMPERATUREUNIT.
            SetTemperatureUnits(choice == 1 ? TTemperatureUnits::Fahrenheit : TTemperatureUnits::Celsius);
        } else {
            return false;
        }
        event->accept();
        return true;
    }
    return TFloatEdit::event(event);
}

void TTemperatureEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshLabel();
    TFloatEdit::changeEvent(event);
}

#include "moc_TemperatureEditU.cpp"
