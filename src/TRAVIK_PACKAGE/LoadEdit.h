#pragma once

// The edit of a load: one load kept in kN, lbs and kg at once, with bounds
// and decimals per unit; the value of the current unit is the master, the
// two others follow it.

#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "common/uLoadUtils.h"

#include <array>

/// Unit switch: the control, the old and the new unit.
using TLoadTypeChangeNotifyEvent = std::function<void(QObject *Sender, TLoadUnits OldLoadType, TLoadUnits NewLoadType)>;

class TLoadEdit : public TCustomTravikEdit
{
    Q_OBJECT
public:
    explicit TLoadEdit(QWidget *parent = nullptr);

    TLoadTypeChangeNotifyEvent BeforeLoadTypeChanged;
    TLoadTypeChangeNotifyEvent AfterLoadTypeChanged;
    TInputWrongNotifyEvent OnExceedMaximum;
    TInputWrongNotifyEvent OnBelowMinimum;

    /// The value of the current unit; writing it recomputes the others.
    double Value() const { return fValue[Index(fLoadUnit)]; }
    void SetValue(double x);
    double ValueInKN() const { return fValue[0]; }
    double ValueInLBS() const { return fValue[1]; }
    double ValueInKG() const { return fValue[2]; }
    void SetValueInKN(double x) { SetUnitValue(TLoadUnits::KN, x); }
    void SetValueInLBS(double x) { SetUnitValue(TLoadUnits::LBS, x); }
    void SetValueInKG(double x) { SetUnitValue(TLoadUnits::KG, x); }

    /// Switching shows the same load in the new unit.
    TLoadUnits LoadUnit() const { return fLoadUnit; }
    void SetLoadUnit(TLoadUnits value);

    /// A text that is a number becomes the value (shown with the unit's
    /// decimals); any other text resets the control to 0 with a beep.
    void SetText(const QString &t);

    /// Bounds of the current unit; writing one converts it into the other
    /// units where it differs by more than their last decimal.
    double Min() const { return fMin[Index(fLoadUnit)]; }
    double Max() const { return fMax[Index(fLoadUnit)]; }
    void SetMin(double x) { SetBound(fMin, fLoadUnit, x); }
    void SetMax(double x) { SetBound(fMax, fLoadUnit, x); }
    double MinKN() const { return fMin[0]; }
    double MinLBS() const { return fMin[1]; }
    double MinKG() const { return fMin[2]; }
    double MaxKN() const { return fMax[0]; }
    double MaxLBS() const { return fMax[1]; }
    double MaxKG() const { return fMax[2]; }
    void SetMinKN(double x) { SetBound(fMin, TLoadUnits::KN, x); }
    void SetMinLBS(double x) { SetBound(fMin, TLoadUnits::LBS, x); }
    void SetMinKG(double x) { SetBound(fMin, TLoadUnits::KG, x); }
    void SetMaxKN(double x) { SetBound(fMax, TLoadUnits::KN, x); }
    void SetMaxLBS(double x) { SetBound(fMax, TLoadUnits::LBS, x); }
    void SetMaxKG(double x) { SetBound(fMax, TLoadUnits::KG, x); }

    /// Decimals of the current unit (at most 18), not shown until the next
    /// display.
    int Digits() const { return FDigits[Index(fLoadUnit)]; }
    void SetDigits(int value) { FDigits[Index(fLoadUnit)] = std::clamp(value, 0, 18); }
    int DigitsKN() const { return FDigits[0]; }
    int DigitsLBS() const { return FDigits[1]; }
    int DigitsKG() const { return FDigits[2]; }
    void SetDigitsKN(int value) { SetUnitDigits(TLoadUnits::KN, value); }
    void SetDigitsLBS(int value) { SetUnitDigits(TLoadUnits::LBS, value); }
    void SetDigitsKG(int value) { SetUnitDigits(TLoadUnits::KG, value); }

    /// A label beside the edit showing "[ KN ]", "[ LBS ]" or "[ KG ]".
    QLabel *UnitLabel() const { return FUnitLabel; }
    void SetUnitLabel(QLabel *label);

    bool SelectionReplaced() const { return FSelectionReplaced; }

    void setVisible(bool visible) override;
    void Loaded() override;

protected:
    bool KeyPress(QChar &key) override;
    void KeyInserted(QChar key) override;
    void DoEnter() override;
    void DoExit() override;
    void DoPaste() override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    static int Index(TLoadUnits unit) { return static_cast<int>(unit); }
    void SetUnitValue(TLoadUnits unit, double x);
    void SetUnitDigits(TLoadUnits unit, int value);
    void SetBound(std::array<double, 3> &bounds, TLoadUnits unit, double x);
    /// The two other units from the value of `unit`.
    void Recompute(TLoadUnits unit);
    /// Shows the current value with the current decimals.
    void Display();
    /// The value of the current unit written and shown, also when unchanged.
    void RestoreValue(double x);
    void ResetToZero();
    void RefreshLabel();
    void TextChangedByUser();

    bool InSetMode = false;
    TLoadUnits fLoadUnit = TLoadUnits::KN;
    std::array<double, 3> fValue{0, 0, 0};
    std::array<double, 3> fMin{0, 0, 0};
    std::array<double, 3> fMax{0, 0, 0};
    std::array<int, 3> FDigits{3, 1, 1};
    QChar FDec;
    double FOldVal = 0;
    bool FSelectionReplaced = false;
    QPointer<QLabel> FUnitLabel;

    bool fExceedPending = false;
    QString fPendingText;
};
