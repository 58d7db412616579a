#pragma once

// Edit controls for numbers. The text stays a number within the bounds as
// it is typed (a value below the minimum is allowed while typing), Escape
// restores the value the field had when it was entered, leaving the field
// checks and clamps, and input beyond the bounds is reported to the form
// through events.

#include "TRAVIK_PACKAGE/TravikEdit.h"

class TCustomFloatEdit : public TCustomTravikEdit
{
    Q_OBJECT
public:
    explicit TCustomFloatEdit(QWidget *parent = nullptr);

    /// Decimals shown and accepted, 0 to 18 (more become 18); the value is
    /// shown again.
    int Digits() const { return FDigits; }
    void SetDigits(int value);

    /// The number of the text ("-", the separator alone, "E" and an empty
    /// text count as 0; a text that is no number gives Min), held within
    /// Min..Max without a word.
    long double Value() const;
    /// Clamped to Min..Max (ErrorMessage shown for each clamp when set) and
    /// shown with Digits decimals, without decimals when it is whole.
    void SetValue(long double x);

    long double Min() const { return FMin; }
    long double Max() const { return FMax; }
    /// A bound that would cross the other raises std::invalid_argument
    /// (not while loading); the value is shown again within the new bounds.
    virtual void SetMin(long double x);
    virtual void SetMax(long double x);
    long double MinValue() const { return FMin; }
    long double MaxValue() const { return FMax; }

    /// Shown when a value is clamped or a text refused on leaving; empty:
    /// nothing is shown.
    QString ErrorMessage() const { return FErrorText; }
    void SetErrorMessage(const QString &text) { FErrorText = text; }

    /// A second key that types the decimal separator (null: none).
    QChar AdditionalDecimalSeparator() const { return FAdditionalDecimalSeparator; }
    void SetAdditionalDecimalSeparator(QChar c) { FAdditionalDecimalSeparator = c; }

    /// The last accepted key replaced a selection.
    bool SelectionReplaced() const { return FSelectionReplaced; }

    /// Enter was pressed in the field (and no default button took it).
    std::function<void(QObject *Sender, QChar &Key)> OnEnterPress;
    TInputWrongNotifyEvent OnExceedMaximum;
    TInputWrongNotifyEvent OnBelowMinimum;

    /// Puts the bounds in order (swapped when crossed), then sets the value
    /// given while loading.
    void Loaded() override;

protected:
    bool KeyPress(QChar &key) override;
    void KeyInserted(QChar key) override;
    void DoEnter() override;
    void DoExit() override;
    void DoPaste() override;

    /// Sets the text of a number by the display rule.
    void ShowNumber(long double x);
    void ShowErrorMessage() const;

    QChar FAdditionalDecimalSeparator;
    int FDigits = 1;
    long double FMin = 0.0L;
    long double FMax = 100.0L;
    QChar FDec;
    QString FErrorText;
    long double FOldVal = 0.0L;
    long double FTempValue = 0.0L;
    bool FSelectionReplaced = false;

private:
    QString fPendingExceed; ///< would-be text to report after the key is inserted
    bool fExceedPending = false;
};

class TFloatEdit : public TCustomFloatEdit
{
    Q_OBJECT
public:
    explicit TFloatEdit(QWidget *parent = nullptr) : TCustomFloatEdit(parent) {}
};

/// The float edit seen as whole numbers: Value and Min read rounded (halves
/// to even), Max truncated; a number outside 32 bits raises
/// std::out_of_range.
class TIntegerEdit : public TCustomFloatEdit
{
    Q_OBJECT
public:
    explicit TIntegerEdit(QWidget *parent = nullptr);

    int Value() const;
    void SetValue(int x) { TCustomFloatEdit::SetValue(x); }
    int Min() const;
    int Max() const;
    int MinValue() const { return Min(); }
    int MaxValue() const { return Max(); }
};

/// A height or width typed in feet-inch (5'-6.0") or in whole millimetres,
/// read as whole millimetres with an error code.
class TUncHoehe : public QLineEdit
{
    Q_OBJECT
public:
    explicit TUncHoehe(QWidget *parent = nullptr);

    /// Error code of the last Value read: 0 valid, 5201 empty, 5202 a
    /// forbidden character, 5203 the feet mark missing or not at position 2
    /// to 4, 5204 no "-" between feet and inches, 5205 no inch mark, 5206
    /// inches shorter than 2 or longer than 6 characters, 5207 inches 12 or
    /// more, 5208 a metric text that is not a whole number.
    int DKZ = 0;

    /// Whole millimetres, or -1 with DKZ set. In feet-inch mode a feet part
    /// that is not a whole number or inches that are not a number raise
    /// std::invalid_argument.
    int Value();
    QString UNC_HOEHE() const { return text(); }
    /// Feet-inch mode: the text becomes 0'-0.0" (at most 12 characters);
    /// metric mode: "0" (at most 6).
    bool UNC() const { return EWert; }
    void SetUNC(bool value);

private:
    bool EWert = true;
};
