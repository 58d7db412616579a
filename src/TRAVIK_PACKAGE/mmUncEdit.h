#pragma once

// The edit of every length: one length held both in millimetres and in
// feet-inch, shown in the current unit, checked as it is typed in either
// form and on leaving. Sign, feet, inches and millimetres always describe
// the same length; the unit follows the property IsUNC or the unit messages
// WM_UNITSYSTEM and WM_DIMUNIT.

#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "common/WidecharSetU.h"
#include "common/uDistUtils.h"

#include <array>

/// Unit switch: the control, the old and the new unit (True: feet-inch).
using TUnitChangeNotifyEvent = std::function<void(QObject *Sender, bool OldIsUNC, bool NewIsUnc)>;

class TmmUncEdit : public TCustomTravikEdit
{
    Q_OBJECT
public:
    explicit TmmUncEdit(QWidget *parent = nullptr);

    TUnitChangeNotifyEvent BeforeUnitChanged;
    TUnitChangeNotifyEvent AfterUnitChanged;
    TInputWrongNotifyEvent OnExceedMaximum;
    TInputWrongNotifyEvent OnBelowMinimum;
    TInputWrongNotifyEvent OnNoFractionAllowed;

    /// The unit: feet-inch (True) or millimetres. Switching changes only the
    /// display, the unit label and the bounds Min and Max stand for.
    bool IsUNC() const { return fDimUnits == TDimUnits::Unc; }
    void SetIsUNC(bool value);

    /// A label beside the edit that shows "[ mm ]", "[ Ft/In ]" or "[ In ]".
    QLabel *UnitLabel() const { return FUnitLabel; }
    void SetUnitLabel(QLabel *label);

    int Sign() const { return fSign; }
    /// +1 or -1; any other value shows "Sign not 1 or -1" and is ignored.
    void SetSign(int value);
    /// Whole feet.
    long double Feet() const { return fFeet; }
    /// A length in feet (0.5 is 6 inches).
    void SetFeet(long double x);
    /// Inches below 12.
    long double Inch() const { return fInch; }
    /// A length in inches.
    void SetInch(long double x);
    /// The feet-inch display text.
    QString UNC() const;
    /// A feet-inch text; one that does not parse shows "String is not a
    /// correct UNC number string !" and changes nothing.
    void SetUNC(const QString &text);
    long double MM() const { return fMM; }
    void SetMM(long double x);
    TFeetInch FeetInch() const { return MakeFeetInch(fSign > 0, fFeet, fInch); }
    void SetFeetInch(const TFeetInch &value);

    /// Decimals of inches and of millimetres, 0 to 18 (more become 18); a
    /// negative value shows a message and is ignored. The text is not shown
    /// again.
    int InchPrec() const { return fInchPrec; }
    void SetInchPrec(int value);
    int MmPrec() const { return fMmPrec; }
    void SetMmPrec(int value);
    bool InchAsFraction() const { return fInchAsFraction; }
    void SetInchAsFraction(bool value);
    bool DisplayUNCWithSeperator() const { return fDisplayUNCWithSeperator; }
    void SetDisplayUNCWithSeperator(bool value);
    bool DisplayUNCAsInchOnly() const { return fDisplayUNCAsInchOnly; }
    void SetDisplayUNCAsInchOnly(bool value);

    /// Bounds of the current unit: millimetres, or total inches.
    long double Min() const { return fMin[UnitIndex()]; }
    long double Max() const { return fMax[UnitIndex()]; }
    void SetMin(long double x);
    void SetMax(long double x);
    long double MMMin() const { return fMin[0]; }
    long double MMMax() const { return fMax[0]; }
    long double InchMin() const { return fMin[1]; }
    long double InchMax() const { return fMax[1]; }
    void SetMMMin(long double x) { fMin[0] = x; }
    void SetMMMax(long double x) { fMax[0] = x; }
    void SetInchMin(long double x) { fMin[1] = x; }
    void SetInchMax(long double x) { fMax[1] = x; }

    bool SelectionReplaced() const { return FSelectionReplaced; }

    /// The edit and its unit label show and hide together.
    void setVisible(bool visible) override;
    void Loaded() override;

protected:
    /// The key filters of the two units.
    virtual bool KeyPressUNC(QChar &key);
    virtual bool KeyPressMM(QChar &key);

    bool KeyDown(QKeyEvent *event) override;
    bool KeyPress(QChar &key) override;
    void KeyInserted(QChar key) override;
    void DoExit() override;
    void DoPaste() override;
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    int UnitIndex() const { return fDimUnits == TDimUnits::Unc ? 1 : 0; }
    void RefreshText();
    void RefreshLabel();
    void ClearValues();
    /// Sign, feet and inches from the millimetres.
    void SetFromMM(long double mm);
    /// Millimetres from sign, feet and inches.
    void StoreFeetInch(int sign, long double feet, long double inch);
    /// Refuses a feet-inch key: the beep, false.
    bool RefuseUNC();

    QPointer<QLabel> FUnitLabel;
    TDimUnits fDimUnits = TDimUnits::MM;
    int fSign = 1;
    int fFeet = 0;
    long double fInch = 0.0L;
    long double fMM = 0.0L;
    int fInchPrec = 3;
    bool fInchAsFraction = false;
    int fMmPrec = 0;
    bool fDisplayUNCWithSeperator = true;
    bool fDisplayUNCAsInchOnly = false;
    QChar FDec;
    std::array<long double, 2> fMin{0.0L, 0.0L};
    std::array<long double, 2> fMax{100000.0L, 3937.0L};
    bool FSelectionReplaced = false;
    IWidecharSetPtr ALLOWED_CHARS_MM_INPUT;

    TInputWrongNotifyEvent *fPendingEvent = nullptr; ///< to call after the key is inserted
    QString fPendingText;
};
