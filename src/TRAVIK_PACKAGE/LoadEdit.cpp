/*
 * Keeps the text of the field and one load in three units in step. A typed key passes KeyPress,
 * then textChanged leads to TextChangedByUser, which writes the current unit's number and lets
 * Recompute derive the two others. The other way round, Display writes the number into the text
 * with InSetMode raised, so that the slot ignores the change. Leaving the field runs DoExit, which
 * checks the bounds and can fall back on the value saved by DoEnter; a value set from code is not
 * checked against them.
 */
#include "TRAVIK_PACKAGE/LoadEdit.h"

#include "common/uDistUtils.h"

#include <QApplication>
#include <QLabel>

#include <cmath>

namespace {

/// `x` rounded to `decimals` decimals, halves to even.
long double RoundTo(long double x, int decimals)
{
    // Example: 2.25 at 1 decimal is scaled to 22.5, goes to the even 22 and comes back as 2.2.
    const long double factor = std::pow(10.0L, decimals);
    return std::nearbyint(x * factor) / factor;
}

} // namespace

TLoadEdit::TLoadEdit(QWidget *parent)
    : TCustomTravikEdit(parent)
    , FDec(DecimalSeparatorChar())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textChanged, this, &TLoadEdit::TextChangedByUser);
    // SetBound derives the lbs and kg maxima from the 800. Display is called directly, because
    // SetValue(0) would return early on the unchanged value.
    SetMaxKN(800);
    Display();
}

// ---------------------------------------------------------------------------
// Values, bounds, decimals, unit

void TLoadEdit::SetValue(double x)
{
    if (x == Value() || IsLoading())
        return;
    RestoreValue(x);
}

void TLoadEdit::SetUnitValue(TLoadUnits unit, double x)
{
    if (x == fValue[Index(unit)])
        return;
    fValue[Index(unit)] = x;
    if (IsLoading())
        return;
    Recompute(unit);
    Display();
}

void TLoadEdit::Recompute(TLoadUnits unit)
{
    switch (unit) {
    case TLoadUnits::KN: KN2KGAndLBS(fValue[0], fValue[2], fValue[1]); break;
    case TLoadUnits::LBS: LBS2KNAndKG(fValue[1], fValue[0], fValue[2]); break;
    case TLoadUnits::KG: KG2KNAndLBS(fValue[2], fValue[0], fValue[1]); break;
    }
}

void TLoadEdit::Display()
{
    // Without the flag TextChangedByUser would read the rounded text back, and fValue would lose
    // the digits beyond the shown decimals.
    InSetMode = true;
    QLineEdit::setText(RoundedFloatText(FDigits[Index(fLoadUnit)], true, fValue[Index(fLoadUnit)]));
    InSetMode = false;
}

void TLoadEdit::RestoreValue(double x)
{
    fValue[Index(fLoadUnit)] = x;
    Recompute(fLoadUnit);
    Display();
}

void TLoadEdit::ResetToZero()
{
    InSetMode = true;
    QLineEdit::setText(QStringLiteral("0"));
    InSetMode = false;
    fValue = {0, 0, 0};
    SystemBeep();
}

void TLoadEdit::SetText(const QString &t)
{
    if (t == text())
        return;
    if (IsLoading()) {
        InSetMode = true;
        QLineEdit::setText(t);
        InSetMode = false;
        return;
    }
    long double n = 0.0L;
    if (!TryStrToFloat(t, n)) {
        ResetToZero();
        return;
    }
    InSetMode = true;
    QLineEdit::setText(RoundedFloatText(FDigits[Index(fLoadUnit)], true, n));
    InSetMode = false;
    fValue[Index(fLoadUnit)] = static_cast<double>(n);
    Recompute(fLoadUnit);
}

void TLoadEdit::TextChangedByUser()
{
    if (InSetMode || IsLoading())
        return;
    const QString t = text();
    long double n = 0.0L;
    // An empty field counts as 0, and so does a lone sign or separator while typing, as a step on
    // the way to a number. Other text that does not parse zeroes all three units.
    if (t.isEmpty() || (fTyping && (t == QLatin1String("-") || t == QString(FDec)))) {
        n = 0.0L;
    } else if (!TryStrToFloat(t, n)) {
        ResetToZero();
        return;
    }
    fValue[Index(fLoadUnit)] = static_cast<double>(n);
    Recompute(fLoadUnit);
}

void TLoadEdit::SetLoadUnit(TLoadUnits value)
{
    if (value == fLoadUnit)
        return;
    // The numbers are not converted here: fValue has one per unit, so switching back and forth
    // adds no rounding. The first handler still sees the old LoadUnit(), the second the new one.
    const TLoadUnits old = fLoadUnit;
    if (BeforeLoadTypeChanged)
        BeforeLoadTypeChanged(this, old, value);
    fLoadUnit = value;
    if (!IsLoading()) {
        RefreshLabel();
        Display();
    }
    if (AfterLoadTypeChanged)
        AfterLoadTypeChanged(this, old, value);
}

void TLoadEdit::SetBound(std::array<double, 3> &bounds, TLoadUnits unit, double x)
{
    if (x == bounds[Index(unit)])
        return;
    bounds[Index(unit)] = x;
    for (const TLoadUnits other : {TLoadUnits::KN, TLoadUnits::LBS, TLoadUnits::KG}) {
        if (other == unit)
            continue;
        // The tolerance uses the target unit's decimals, so a finer bound set in that unit
        // survives a rounded conversion. With 1 decimal, a converted 100.0 leaves a stored 100.04
        // alone, while 100.3 replaces it.
        const int decimals = FDigits[Index(other)];
        const long double converted = RoundTo(ConvertLoad(unit, other, x), decimals);
        // Only a difference beyond the unit's last decimal is a new bound.
        if (std::fabs(converted - bounds[Index(other)]) > std::pow(10.0L, -decimals))
            bounds[Index(other)] = static_cast<double>(converted);
    }
}

void TLoadEdit::SetUnitDigits(TLoadUnits unit, int value)
{
    value = std::clamp(value, 0, 18);
    if (value != FDigits[Index(unit)])
        FDigits[Index(unit)] = value;
}

void TLoadEdit::SetUnitLabel(QLabel *label)
{
    if (label == FUnitLabel)
        return;
    FUnitLabel = label;
    RefreshLabel();
}

void TLoadEdit::RefreshLabel()
{
    SetLabelText(FUnitLabel, UnitLabelText(LoadUnitLabel(fLoadUnit)));
}

void TLoadEdit::setVisible(bool visible)
{
    TCustomTravikEdit::setVisible(visible);
    if (QLabel *label = FUnitLabel.data())
        label->setVisible(visible);
}

void TLoadEdit::Loaded()
{
    TCustomTravikEdit::Loaded();
    RefreshLabel();
}

// ---------------------------------------------------------------------------
// Keys, entering, leaving, pasting

bool TLoadEdit::KeyPress(QChar &key)
{
    key = TypedDecimalSeparator(key, FDec);
    const char16_t k = key.unicode();
    if (k == 10 || k == 13)
        return false;
    if (k == 27) {
        RestoreValue(FOldVal);
        selectAll();
        return false;
    }
    if (k < 32 || k > 255)
        return true;
    if (!(k == u'-' || (k >= u'0' && k <= u'9') || key == FDec))
        return false;

    const QString w = WouldBeText(key);
    if (w == QLatin1String("-") || w == QString(FDec))
        return true;
    long double n = 0.0L;
    if (!TryStrToFloat(w, n))
        return false;
    const int decimals = FDigits[Index(fLoadUnit)];
    if (key == FDec && decimals == 0)
        return false;
    // Only the upper bound is tested while typing, since with a minimum of 10 the 5 of 50 must be
    // allowed. With a maximum of 800, a 0 typed after 90 is refused unless a handler is set; then
    // KeyInserted reports the text afterwards.
    if (n > Max()) {
        if (!OnExceedMaximum)
            return false;
        fExceedPending = true;
        fPendingText = w;
        return true;
    }
    if (!w.contains(u'E', Qt::CaseInsensitive)) {
        // c counts the characters up to and including the separator, 0 when there is none. At 3
        // decimals 1.234 gives 5 - 2 = 3 and passes, 1.2345 gives 4 and is refused.
        const qsizetype c = w.indexOf(FDec) + 1;
        if (c > 0 && w.size() - c > decimals)
            return false;
    }
    FSelectionReplaced = hasSelectedText();
    return true;
}

void TLoadEdit::KeyInserted(QChar)
{
    if (!fExceedPending)
        return;
    // Cleared before the handler runs, so that further input caused by the handler does not report
    // the same key again.
    fExceedPending = false;
    if (OnExceedMaximum)
        OnExceedMaximum(this, fPendingText);
    setFocus();
}

void TLoadEdit::DoEnter()
{
    FOldVal = Value();
    TCustomTravikEdit::DoEnter();
}

void TLoadEdit::DoExit()
{
    // Leaving for a cancel button skips the checks, so a bad text cannot hold the user in the
    // field.
    if (isReadOnly() || IsCancelButton(QApplication::focusWidget()))
        return;
    const int decimals = FDigits[Index(fLoadUnit)];
    QString t = text();
    if (t.isEmpty())
        t = FloatToFixedText(Min(), decimals);
    long double n = 0.0L;
    const bool isNumber = TryStrToFloat(t, n);
    // With a handler the refused text stays, selected for correction; without one the value from
    // DoEnter is put back further down.
    if (isNumber && n < Min() && OnBelowMinimum) {
        OnBelowMinimum(this, text());
        selectAll();
        KeepFocus();
        return;
    }
    if (isNumber && n > Max() && OnExceedMaximum) {
        OnExceedMaximum(this, text());
        selectAll();
        KeepFocus();
        return;
    }
    if (!isNumber || n < Min() || n > Max()) {
        RestoreValue(FOldVal);
        selectAll();
        KeepFocus();
        return;
    }
    InSetMode = true;
    QLineEdit::setText(RoundedFloatText(decimals, true, n));
    InSetMode = false;
    // The shown text is parsed again so that Value() matches what the user sees; a pasted number
    // can carry more decimals than the field shows.
    long double shown = n;
    TryStrToFloat(text(), shown);
    SetValue(static_cast<double>(shown));
    TCustomTravikEdit::DoExit();
}

void TLoadEdit::DoPaste()
{
    const QString oldText = text();
    const int oldStart = SelStart();
    const int oldLength = SelLength();
    // The flag keeps a pasted non-number from TextChangedByUser, which would zero the load. Text
    // and selection are put back instead, and fValue stays as it was.
    InSetMode = true;
    QLineEdit::paste();
    InSetMode = false;
    long double n = 0.0L;
    if (!TryStrToFloat(text(), n)) {
        InSetMode = true;
        QLineEdit::setText(oldText);
        setSelection(oldStart, oldLength);
        InSetMode = false;
        return;
    }
    if (n > Max()) {
        RestoreValue(Max());
    } else if (n < Min()) {
        RestoreValue(Min());
    } else {
        // The load follows the pasted number.
        fValue[Index(fLoadUnit)] = static_cast<double>(n);
        Recompute(fLoadUnit);
    }
}

bool TLoadEdit::event(QEvent *event)
{
    if (event->type() == TUnitMessageEvent::EventType()) {
        const auto *message = static_cast<TUnitMessageEvent *>(event);
        // The low byte is the choice. For WM_UNITSYSTEM 1 gives lbs; otherwise a nonzero second
        // byte gives kg and zero gives kN, so 0x0100 means kg and 0x0101 lbs.
        const int choice = static_cast<int>(message->LParam & 0xFF);
        if (message->Msg == WM_LOADUNIT) {
            if (choice <= Index(TLoadUnits::KG))
                SetLoadUnit(static_cast<TLoadUnits>(choice));
        } else if (message->Msg == WM_UNITSYSTEM) {
            SetLoadUnit(choice == 1                          ? TLoadUnits::LBS
                        : ((message->LParam >> 8) & 0xFF) != 0 ? TLoadUnits::KG
                                                               : TLoadUnits::KN);
        } else {
            return false;
        }
        event->accept();
        return true;
    }
    return TCustomTravikEdit::event(event);
}

void TLoadEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange)
        RefreshLabel();
    TCustomTravikEdit::changeEvent(event);
}

#include "moc_LoadEdit.cpp"
