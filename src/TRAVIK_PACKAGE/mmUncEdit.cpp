/*
 * Edits one length that is held twice, as sign, whole feet and inches and as millimetres, and
 * shown in the unit currently chosen. The property setters store the value and then rewrite the
 * text from it. Typing goes the other way: the key handlers work out the text a key would produce,
 * refuse it or store its length, and only then let the key through. A handler for a disallowed
 * fraction or an exceeded maximum is noted during the key press and raised by KeyInserted. Leaving
 * the field checks the text against both limits and puts it into its normal form.
 */
#include "TRAVIK_PACKAGE/mmUncEdit.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>

#include <cmath>
#include <stdexcept>

namespace {

constexpr TResStringRec SSignNotOne{62003, "Sign not 1 or -1"};
constexpr TResStringRec SInchPrecNegative{62004, "Inch precision must be equal or greater 0 !"};
constexpr TResStringRec SMmPrecNegative{62005, "MM precision must be equal or greater 0 !"};
constexpr TResStringRec SNotUncText{62006, "String is not a correct UNC number string !"};
constexpr TResStringRec SNotMmValue{62007, "Input text is not a valid mm value!"};
constexpr TResStringRec SNotImperialValue{62008, "Input text is not a valid imperial unit value!"};

/// More decimals than a number text can show.
constexpr int MaxPrecision = 18;

const QChar FeetChar(FeetMark);
const QChar InchChar(InchMark);

/// The inches of a feet-inch key: a number, or a whole number, a blank and
/// a fraction with "/" ("6 1/2", "1/4"; "6 1/" is 6). False when a part is
/// not a number.
bool InchPartValue(const QString &part, long double &inches)
{
    // No inches at all count as zero, so a text that ends at the feet mark is a length.
    if (part.isEmpty()) {
        inches = 0.0L;
        return true;
    }
    if (part.contains(u'/')) {
        const qsizetype blank = part.indexOf(u' ');
        int whole = 0;
        if (blank >= 0 && !TryStrToInt(part.left(blank), whole))
            return false;
        const QString fraction = blank >= 0 ? part.mid(blank + 1) : part;
        const qsizetype slash = fraction.indexOf(u'/');
        int numerator = 0;
        if (!TryStrToInt(fraction.left(slash), numerator))
            return false;
        const QString denominatorText = fraction.mid(slash + 1);
        // A fraction still being typed: the numerator is left out until a denominator follows, so
        // "1/" alone counts as 0.
        if (denominatorText.isEmpty()) {
            inches = whole;
            return true;
        }
        // Zero is refused before the division below.
        int denominator = 0;
        if (!TryStrToInt(denominatorText, denominator) || denominator == 0)
            return false;
        inches = whole + static_cast<long double>(numerator) / denominator;
        return true;
    }
    // Text after the blank is ignored, so "6 1" counts as 6 and the user can type on to "6 1/2".
    const qsizetype blank = part.indexOf(u' ');
    return TryStrToFloat(blank >= 0 ? part.left(blank) : part, inches);
}

} // namespace

TmmUncEdit::TmmUncEdit(QWidget *parent)
    : TCustomTravikEdit(parent)
    , FDec(DecimalSeparatorChar())
{
    // The set contains the decimal separator, so FDec has to be initialised before this point.
    auto allowed = std::make_shared<TWidecharSet>(QStringLiteral("-0123456789") + FDec);
    allowed->MakeImmutable();
    ALLOWED_CHARS_MM_INPUT = allowed;
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setText(QStringLiteral("0"));
}

// ---------------------------------------------------------------------------
// Properties

void TmmUncEdit::SetIsUNC(bool value)
{
    if (value == IsUNC())
        return;
    const bool old = IsUNC();
    if (BeforeUnitChanged)
        BeforeUnitChanged(this, old, value);
    // Only the display changes. The length is already held in both forms, so switching back and
    // forth converts nothing and loses no digits.
    fDimUnits = value ? TDimUnits::Unc : TDimUnits::MM;
    RefreshLabel();
    RefreshText();
    if (AfterUnitChanged)
        AfterUnitChanged(this, old, value);
}

void TmmUncEdit::SetUnitLabel(QLabel *label)
{
    if (label == FUnitLabel)
        return;
    FUnitLabel = label;
    RefreshLabel();
}

void TmmUncEdit::SetSign(int value)
{
    if (value == fSign)
        return;
    if (value == 1 || value == -1) {
        fSign = value;
        // The millimetres carry the sign too.
        fMM = FeetInch2MMRounded(fSign, fMmPrec, fFeet, fInch);
    } else {
        MsgInfoOk(LoadResString(SSignNotOne));
    }
    RefreshText();
}

void TmmUncEdit::SetFeet(long double x)
{
    // Anything this close to zero is stored as a plain zero with sign 1, so a tiny negative rest
    // does not show a minus. Other values are split by magnitude: -5.5 becomes sign -1, 5 feet, 6
    // inches.
    if (std::fabs(x) < 1e-8L) {
        ClearValues();
    } else {
        const long double a = std::fabs(x);
        const long double feet = std::trunc(a);
        StoreFeetInch(x < 0 ? -1 : 1, feet, (a - feet) * 12);
    }
    RefreshText();
}

void TmmUncEdit::SetInch(long double x)
{
    if (std::fabs(x) < 1e-6L) {
        ClearValues();
    } else {
        // The sign is kept apart from the parts: -30 becomes sign -1, 2 feet, 6 inches.
        const long double a = std::fabs(x);
        const long double feet = std::trunc(a / 12);
        StoreFeetInch(x < 0 ? -1 : 1, feet, a - feet * 12);
    }
    RefreshText();
}

void TmmUncEdit::SetFeetInch(const TFeetInch &value)
{
    const long double a = std::fabs(value.Feet);
    const long double feet = std::trunc(a);
    // IsPositive alone decides the sign; signs on the parts are dropped. A fraction of a foot
    // moves into the inches, so 5.5 feet and 2 inches are stored as 5 feet 8 inches.
    StoreFeetInch(value.IsPositive ? 1 : -1, feet, (a - feet) * 12 + std::fabs(value.Inch));
    RefreshText();
}

QString TmmUncEdit::UNC() const
{
    // The inch-only display takes precedence over the fraction setting.
    if (fDisplayUNCAsInchOnly)
        return InchDecimalText(fSign, fFeet, fInchPrec, fInch, true, false);
    if (fInchAsFraction)
        return FeetInchFractionText(fSign, fFeet, fDisplayUNCWithSeperator, fInch);
    return FeetInchDecimalText(fSign, fFeet, fDisplayUNCWithSeperator, fInch, fInchPrec);
}

void TmmUncEdit::SetUNC(const QString &text)
{
    // Assigning the text already shown stores nothing; otherwise the rounded display would replace
    // the more exact inches behind it.
    if (IsLoading() || text == UNC())
        return;
    int sign = 1;
    int feet = 0;
    long double inch = 0.0L;
    if (ParseFeetInchText(text, FeetChar, InchChar, false, sign, feet, inch) != FeetInchParseOk) {
        MsgInfoOk(LoadResString(SNotUncText));
        return;
    }
    StoreFeetInch(sign, feet, inch);
    RefreshText();
}

void TmmUncEdit::SetMM(long double x)
{
    if (x == fMM)
        return;
    SetFromMM(x);
    RefreshText();
}

void TmmUncEdit::SetInchPrec(int value)
{
    if (value < 0) {
        MsgInfoOk(LoadResString(SInchPrecNegative));
        return;
    }
    // Takes effect in the text at the next refresh; nothing is redrawn here.
    fInchPrec = std::min(value, MaxPrecision);
}

void TmmUncEdit::SetMmPrec(int value)
{
    if (value < 0) {
        MsgInfoOk(LoadResString(SMmPrecNegative));
        return;
    }
    fMmPrec = std::min(value, MaxPrecision);
}

void TmmUncEdit::SetInchAsFraction(bool value)
{
    if (value == fInchAsFraction)
        return;
    fInchAsFraction = value;
    // The millimetre text does not depend on this setting.
    if (IsUNC())
        RefreshText();
}

void TmmUncEdit::SetDisplayUNCWithSeperator(bool value)
{
    if (value == fDisplayUNCWithSeperator)
        return;
    fDisplayUNCWithSeperator = value;
    RefreshText();
}

void TmmUncEdit::SetDisplayUNCAsInchOnly(bool value)
{
    if (value == fDisplayUNCAsInchOnly)
        return;
    fDisplayUNCAsInchOnly = value;
    // The unit label changes with the text, between "In" and "Ft/In".
    RefreshLabel();
    RefreshText();
}

void TmmUncEdit::SetMin(long double x)
{
    // Sets the limit of the current unit only, so the unit has to be chosen first. DoExit compares
    // index 0 with millimetres and index 1 with total inches.
    if (x != fMin[UnitIndex()])
        fMin[UnitIndex()] = x;
}

void TmmUncEdit::SetMax(long double x)
{
    if (x != fMax[UnitIndex()])
        fMax[UnitIndex()] = x;
}

void TmmUncEdit::setVisible(bool visible)
{
    TCustomTravikEdit::setVisible(visible);
    if (QLabel *label = FUnitLabel.data())
        label->setVisible(visible);
}

void TmmUncEdit::Loaded()
{
    TCustomTravikEdit::Loaded();
    // RefreshText does nothing while the field is loading, so the text for values set during that
    // time is written here, after the base class has finished its part.
    RefreshLabel();
    RefreshText();
}

// ---------------------------------------------------------------------------
// Stored values and display

void TmmUncEdit::RefreshText()
{
    if (IsLoading())
        return;
    setText(IsUNC() ? UNC() : FloatDisplayText(fMM, fMmPrec));
}

void TmmUncEdit::RefreshLabel()
{
    const QString unit = !IsUNC() ? QStringLiteral("mm")
                         : fDisplayUNCAsInchOnly ? QStringLiteral("In")
                                                 : QStringLiteral("Ft/In");
    SetLabelText(FUnitLabel, UnitLabelText(unit));
}

void TmmUncEdit::ClearValues()
{
    // The sign is reset as well, so a zero does not keep the minus of the value before it.
    fSign = 1;
    fFeet = 0;
    fInch = 0.0L;
    fMM = 0.0L;
}

void TmmUncEdit::SetFromMM(long double mm)
{
    int sign = 1;
    int feet = 0;
    long double inch = 0.0L;
    try {
        // The parts go into locals first; an exception therefore leaves sign, feet, inches and
        // millimetres matching each other.
        MM2FeetInch(fInchPrec, sign, feet, mm, inch);
    } catch (const std::out_of_range &) {
        // More feet than a whole number holds (a pasted 1e300): no length
        // of the program, the kept one stays and leaving the field refuses
        // the text.
        return;
    }
    fMM = mm;
    fSign = sign;
    fFeet = feet;
    fInch = inch;
}

void TmmUncEdit::StoreFeetInch(int sign, long double feet, long double inch)
{
    // Expects the sign separately and both parts as magnitudes, with the feet already whole, since
    // the cast would cut a fraction off. The millimetres are derived here so that the two forms
    // stay in step.
    fSign = sign;
    fFeet = static_cast<int>(feet);
    fInch = inch;
    fMM = FeetInch2MMRounded(sign, fMmPrec, feet, inch);
}

// ---------------------------------------------------------------------------
// Keys

bool TmmUncEdit::KeyDown(QKeyEvent *event)
{
    const int key = event->key();
    // For millimetres only Delete is handled here; Backspace arrives in KeyPressMM as character 8.
    // If what remains is not a number, as in an emptied field, the minimum is stored in its place.
    if (!IsUNC()) {
        if (key == Qt::Key_Delete) {
            long double n = 0.0L;
            SetFromMM(TryStrToFloat(WouldBeTextAfterDelete(), n) ? n : fMin[0]);
        }
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Execute) {
        // Enter replaces the typed text by the normal form of the stored length.
        RefreshText();
        return true;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        const QString w = key == Qt::Key_Backspace ? WouldBeTextAfterBackspace() : WouldBeTextAfterDelete();
        int sign = 1;
        int feet = 0;
        long double inch = 0.0L;
        // The text as it would be after the key has to be a length still; otherwise the key is
        // refused and the stored length stays.
        if (ParseFeetInchText(w, FeetChar, InchChar, false, sign, feet, inch) != FeetInchParseOk)
            return RefuseUNC();
        // Carries full feet out of the inches: if 5 feet 14 inches remain, 6 feet 2 inches are
        // stored.
        const long double carried = std::trunc(inch / 12);
        StoreFeetInch(sign, feet + carried, inch - carried * 12);
    }
    return true;
}

bool TmmUncEdit::KeyPress(QChar &key)
{
    key = TypedDecimalSeparator(key, FDec);
    return IsUNC() ? KeyPressUNC(key) : KeyPressMM(key);
}

bool TmmUncEdit::KeyPressMM(QChar &key)
{
    const char16_t k = key.unicode();
    // Backspace is never refused: a rest that is not a number stores the minimum, the same rule as
    // for Delete in KeyDown.
    if (k == 8) {
        long double n = 0.0L;
        SetFromMM(TryStrToFloat(WouldBeTextAfterBackspace(), n) ? n : fMin[0]);
        return true;
    }
    if (k == 10 || k == 13)
        return false;
    if (k < 32 || k > 255)
        return true;
    if (!ALLOWED_CHARS_MM_INPUT->Contains(key))
        return false;

    const QString w = WouldBeText(key);
    // A lone minus is not a number yet, so "-0" is put in with the 0 selected, and a following 5
    // gives "-5". The text is already set, so false keeps the key from being inserted as well.
    if (w == QLatin1String("-")) {
        setText(QStringLiteral("-0"));
        fSign = -1;
        fFeet = 0;
        fInch = 0.0L;
        fMM = 0.0L;
        setSelection(1, 1);
        return false;
    }
    // A lone separator is completed in the same way: with a point the text becomes "0.0", the last
    // 0 selected, and a following 5 gives "0.5".
    if (w == QString(FDec)) {
        setText(QStringLiteral("0") + FDec + QStringLiteral("0"));
        ClearValues();
        setSelection(2, 1);
        return false;
    }
    long double n = 0.0L;
    if (!TryStrToFloat(w, n))
        return false;
    // Without a handler the separator is simply refused. With one, the key goes in and the handler
    // is called from KeyInserted, when the text already contains it; the stored length is not
    // touched.
    if (key == FDec && fMmPrec == 0) {
        if (!OnNoFractionAllowed)
            return false;
        fPendingEvent = &OnNoFractionAllowed;
        fPendingText = w;
        return true;
    }
    // Only the maximum is checked while typing. A value below the minimum may be the start of a
    // longer number, so that check waits for DoExit.
    if (n > fMax[UnitIndex()]) {
        if (!OnExceedMaximum)
            return false;
        fPendingEvent = &OnExceedMaximum;
        fPendingText = w;
        return true;
    }
    if (!w.contains(u'E', Qt::CaseInsensitive)) {
        // c is the number of characters up to and including the separator, 0 without one. With two
        // decimals allowed, "12.345" has c = 3 and 6 - 3 = 3 decimals, so the key is refused.
        const qsizetype c = w.indexOf(FDec) + 1;
        if (c > 0 && w.size() - c > fMmPrec)
            return false;
    }
    SetFromMM(n);
    // Has to be read now, before the inserted character replaces the selection.
    FSelectionReplaced = hasSelectedText();
    return true;
}

bool TmmUncEdit::RefuseUNC()
{
    SystemBeep();
    return false;
}

bool TmmUncEdit::KeyPressUNC(QChar &key)
{
    const char16_t k = key.unicode();
    // Enter and other control characters pass unchecked; Backspace goes on, because it changes the
    // text.
    if (k < 32 && k != 8)
        return true;

    QString w = k == 8 ? WouldBeTextAfterBackspace() : TrimControls(WouldBeText(key));
    if (w.isEmpty())
        return true;
    // A second feet or inch mark can never belong to one length, nor can an inch mark in front of
    // the feet mark.
    if ((key == FeetChar && w.count(FeetChar) >= 2) || (key == InchChar && w.count(InchChar) >= 2))
        return RefuseUNC();
    if (w.contains(FeetChar) && w.contains(InchChar) && w.indexOf(InchChar) < w.indexOf(FeetChar))
        return RefuseUNC();

    int sign = 1;
    // The leading sign is taken off first, so that a "-" found later can only be the one between
    // feet and inches.
    if (w.startsWith(u'+') || w.startsWith(u'-')) {
        sign = w.startsWith(u'-') ? -1 : 1;
        w = TrimControls(w.mid(1));
    }
    // One-based positions, 0 when absent.
    const qsizetype f = w.indexOf(FeetChar) + 1;
    // In 5'-6" the positions are f = 2, m = 3 and i = 5. The inch mark has to be the last
    // character, and the "-" has to stand between the two marks.
    const qsizetype i = w.indexOf(InchChar) + 1;
    const qsizetype m = w.indexOf(u'-') + 1;
    if (i != 0 && i != w.size())
        return RefuseUNC();
    // A "-" inside a text without marks, such as "5-6", does not tell feet from inches.
    if (f == 0 && i == 0 && m != 0)
        return RefuseUNC();
    if (m != 0 && i != 0 && (m < f || m > i))
        return RefuseUNC();

    long double feet = 0.0L;
    // The feet may have decimals here; their fraction is turned into inches further down.
    if (f != 0 && !TryStrToFloat(TrimControls(w.left(f - 1)), feet))
        return RefuseUNC();

    // The inches follow the feet mark and the "-" after it; anything but
    // blanks between the two would be dropped, so the text is no length.
    qsizetype start = f; // zero-based index after the feet mark
    // For 5'-6" start moves from 2 to 3, behind the "-", and end is 4, which leaves "6" as the
    // inches. Without a "-" the inches begin right after the feet mark, or at 0 when there is
    // none.
    if (m != 0 && m - 1 >= start) {
        if (!TrimControls(w.mid(start, m - 1 - start)).isEmpty())
            return RefuseUNC();
        start = m;
    }
    const qsizetype end = i != 0 ? i - 1 : w.size();
    long double inches = 0.0L;
    if (!InchPartValue(TrimControls(w.mid(start, end - start)), inches))
        return RefuseUNC();

    long double whole = 0.0L;
    // Brings the parts into normal form, whole feet and less than 12 inches: 5.5 feet and 8 inches
    // make 5 feet 14 inches, then 6 feet 2 inches.
    inches += std::modf(feet, &whole) * 12;
    feet = whole;
    const long double carried = std::trunc(inches / 12);
    feet += carried;
    inches -= carried * 12;

    // The limit is in total inches, so 6 feet 2 inches count as 74. Above it the stored length
    // stays as it was, and a handler is called once the key is in the text.
    if (feet * 12 + inches > fMax[1]) {
        SystemBeep();
        if (!OnExceedMaximum)
            return false;
        fPendingEvent = &OnExceedMaximum;
        fPendingText = w;
        return true;
    }
    StoreFeetInch(sign, feet, inches);
    return true;
}

void TmmUncEdit::KeyInserted(QChar)
{
    // The pointer is cleared before the call, so the event is raised once per key even if the
    // handler causes further input. The function is tested again because it may have been unset
    // since the key press.
    TInputWrongNotifyEvent *event = fPendingEvent;
    fPendingEvent = nullptr;
    if (event && *event)
        (*event)(this, fPendingText);
}

// ---------------------------------------------------------------------------
// Leaving, pasting, unit messages

void TmmUncEdit::DoExit()
{
    // Going to a Cancel button skips the checks, so an unfinished text does not hold the user in
    // the field.
    if (isReadOnly() || IsCancelButton(QApplication::focusWidget()))
        return;

    if (!IsUNC()) {
        long double n = 0.0L;
        if (!TryStrToFloat(text(), n)) {
            SystemBeep();
            MsgInfoOk(LoadResString(SNotMmValue));
            // Unreadable millimetres are reset to zero, while an unreadable feet-inch text further
            // down is left in place for correction.
            setText(QStringLiteral("0"));
            ClearValues();
            selectAll();
            KeepFocus();
        } else if (n < fMin[0] && OnBelowMinimum) {
            OnBelowMinimum(this, text());
            selectAll();
            KeepFocus();
        } else if (n > fMax[0] && OnExceedMaximum) {
            OnExceedMaximum(this, text());
            selectAll();
            KeepFocus();
        } else if (n < fMin[0] || n > fMax[0]) {
            selectAll();
            KeepFocus();
        } else {
            setText(FloatDisplayText(n, fMmPrec));
            // The value shown is the value kept, also after a cut or undo.
            long double shown = n;
            TryStrToFloat(text(), shown);
            // An equal value is not stored again, so feet and inches entered in the other unit
            // keep their exact split.
            if (shown != fMM)
                SetFromMM(shown);
        }
    } else {
        int sign = 1;
        int feet = 0;
        long double inch = 0.0L;
        if (ParseFeetInchText(text(), FeetChar, InchChar, true, sign, feet, inch) != FeetInchParseOk) {
            SystemBeep();
            MsgInfoOk(LoadResString(SNotImperialValue));
            selectAll();
            KeepFocus();
        } else {
            // The limits are compared with the length after it has gone through rounded
            // millimetres and back to inches, not with the raw parsed parts.
            const long double mm = FeetInch2MMRounded(sign, fMmPrec, feet, inch);
            const long double inches = MM2InchRounded(3, mm);
            if ((inches < fMin[1] && OnBelowMinimum) || (inches > fMax[1] && OnExceedMaximum)) {
                (inches < fMin[1] ? OnBelowMinimum : OnExceedMaximum)(this, text());
                selectAll();
                KeepFocus();
            } else if (inches < fMin[1] || inches > fMax[1]) {
                selectAll();
                KeepFocus();
            } else {
                // Stored only after the range check; a refused text leaves the earlier length in
                // place.
                StoreFeetInch(sign, feet, inch);
                RefreshText();
            }
        }
    }
    TCustomTravikEdit::DoExit();
}

void TmmUncEdit::DoPaste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasText())
        return;
    const QString t = text();
    // Checks the whole text as it would be after the paste, not just the clipboard part: "12345"
    // with "34" selected and "9" pasted gives "1295". The limits are not checked here but in
    // DoExit.
    const QString w = TrimControls(t.left(SelStart()) + mime->text() + t.mid(SelStart() + SelLength()));
    if (IsUNC()) {
        int sign = 1;
        int feet = 0;
        long double inch = 0.0L;
        if (ParseFeetInchText(w, FeetChar, InchChar, true, sign, feet, inch) != FeetInchParseOk) {
            SystemBeep();
            return;
        }
        setText(w);
        // The kept length follows the pasted text.
        StoreFeetInch(sign, feet, inch);
    } else {
        long double n = 0.0L;
        if (!TryStrToFloat(w, n)) {
            SystemBeep();
            return;
        }
        // Text and stored length change together, and only once the result has proved readable; a
        // bad paste leaves both alone.
        setText(w);
        SetFromMM(n);
    }
}

bool TmmUncEdit::event(QEvent *event)
{
    if (event->type() == TUnitMessageEvent::EventType()) {
        const auto *message = static_cast<TUnitMessageEvent *>(event);
        if (message->Msg == WM_UNITSYSTEM || message->Msg == WM_DIMUNIT) {
            // Only the low byte selects the unit: 1 means feet and inches, any other value
            // millimetres. SetIsUNC ignores a message that names the unit already shown.
            SetIsUNC((message->LParam & 0xFF) == 1);
            event->accept();
            return true;
        }
        return false;
    }
    return TCustomTravikEdit::event(event);
}

void TmmUncEdit::changeEvent(QEvent *event)
{
    // The unit label is built from text in the program's language, so it has to be made again; the
    // number itself stays as it is.
    if (event->type() == QEvent::LanguageChange)
        RefreshLabel();
    TCustomTravikEdit::changeEvent(event);
}

#include "moc_mmUncEdit.cpp"
