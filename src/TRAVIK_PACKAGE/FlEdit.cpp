/*
 * Edits numbers as text in three widgets. In TCustomFloatEdit the text itself is the value: Value
 * parses and limits it, SetValue limits a number and writes it back as text. KeyPress judges a key
 * by the text it would produce, and DoExit makes the final check when the field is left. While
 * IsLoading holds, the number waits in FTempValue until Loaded. TIntegerEdit turns the same value
 * into an int; TUncHoehe stands apart and reads millimetres or feet and inches, returning
 * millimetres.
 */
#include "TRAVIK_PACKAGE/FlEdit.h"

#include "common/ZA_MsgDlgBoxs.h"

#include <QKeyEvent>

#include <climits>
#include <cmath>
#include <stdexcept>

namespace {

constexpr TResStringRec SMinAboveMax{62001, "Minimum value must not be less than maximum value !"};
constexpr TResStringRec SMaxBelowMin{62002, "Maximum value must not be greater than minimum value !"};

bool IsAsciiLetter(QChar c)
{
    return (c.unicode() >= u'a' && c.unicode() <= u'z') || (c.unicode() >= u'A' && c.unicode() <= u'Z');
}

/// Round to nearest (halves to even) into 32 bits.
int RoundToInt(long double x)
{
    const long double r = std::nearbyint(x);
    // Written as a negated range test so that NaN, for which both comparisons are false, throws as
    // well.
    if (!(r >= INT_MIN && r <= INT_MAX))
        throw std::out_of_range("Range check error");
    return static_cast<int>(r);
}

int TruncToInt(long double x)
{
    const long double t = std::trunc(x);
    if (!(t >= INT_MIN && t <= INT_MAX))
        throw std::out_of_range("Range check error");
    return static_cast<int>(t);
}

} // namespace

TCustomFloatEdit::TCustomFloatEdit(QWidget *parent)
    : TCustomTravikEdit(parent)
    , FDec(DecimalSeparatorChar())
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ShowNumber(FMin);
}

void TCustomFloatEdit::SetDigits(int value)
{
    FDigits = std::clamp(value, 0, 18);
    SetValue(Value());
}

long double TCustomFloatEdit::Value() const
{
    if (IsLoading())
        return FTempValue;
    QString t = text();
    // These beginnings of a number count as 0, which the limits below may still move: with a range
    // of 5 to 10 an empty field gives 5. Other unreadable text gives FMin.
    if (t == QLatin1String("-") || t == QString(FDec) || t == QLatin1String("E") || t.isEmpty())
        t = QStringLiteral("0");
    long double v = 0.0L;
    if (!TryStrToFloat(t, v))
        v = FMin;
    if (v > FMax)
        v = FMax;
    if (v < FMin)
        v = FMin;
    return v;
}

void TCustomFloatEdit::SetValue(long double x)
{
    if (IsLoading()) {
        FTempValue = x;
        return;
    }
    if (x > FMax) {
        x = FMax;
        ShowErrorMessage();
    }
    if (x < FMin) {
        x = FMin;
        ShowErrorMessage();
    }
    ShowNumber(x);
}

void TCustomFloatEdit::SetMin(long double x)
{
    if (x == FMin)
        return;
    // While loading, the limits may cross for a time; Loaded puts them in order.
    if (x > FMax && !IsLoading())
        throw std::invalid_argument(LoadResString(SMinAboveMax).toStdString());
    FMin = x;
    // Value already limits the old text by the new minimum, so a shown 3 becomes 5 after SetMin(5)
    // without an error message.
    SetValue(Value());
}

void TCustomFloatEdit::SetMax(long double x)
{
    if (x == FMax)
        return;
    if (x < FMin && !IsLoading())
        throw std::invalid_argument(LoadResString(SMaxBelowMin).toStdString());
    FMax = x;
    SetValue(Value());
}

void TCustomFloatEdit::Loaded()
{
    // Order matters: SetValue would only store the number again while IsLoading holds, and the
    // limits must be sorted before it tests against them.
    TCustomTravikEdit::Loaded();
    if (FMin > FMax)
        std::swap(FMin, FMax);
    SetValue(FTempValue);
}

void TCustomFloatEdit::ShowNumber(long double x)
{
    setText(FloatDisplayText(x, FDigits));
}

void TCustomFloatEdit::ShowErrorMessage() const
{
    if (!FErrorText.isEmpty())
        FormMsgInfoOk(window(), FErrorText);
}

// Decides on a key before it enters the text and may change it to the decimal separator. True lets
// it through; false means it was handled here or refused.
bool TCustomFloatEdit::KeyPress(QChar &key)
{
    if (!FAdditionalDecimalSeparator.isNull() && key == FAdditionalDecimalSeparator)
        key = FDec;
    key = TypedDecimalSeparator(key, FDec);
    const char16_t k = key.unicode();
    if (k == 10 || k == 13) {
        if (OnEnterPress)
            OnEnterPress(this, key);
        return false;
    }
    // Escape brings back the number remembered by DoEnter.
    if (k == 27) {
        SetValue(FOldVal);
        selectAll();
        return false;
    }
    if (k < 32 || k > 255)
        return true;

    if (!(k == u'-' || (k >= u'0' && k <= u'9') || k == u'E' || k == u'e' || key == FDec))
        return false;
    const QString w = WouldBeText(key);
    // A lone minus is no number, so "-0" is shown with the 0 selected; typing 5 replaces it and
    // gives -5. A lone separator gets the same treatment below.
    if (w == QLatin1String("-")) {
        setText(QStringLiteral("-0"));
        setSelection(1, 1);
        return false;
    }
    if (w == QString(FDec)) {
        setText(QStringLiteral("0") + FDec + QStringLiteral("0"));
        setSelection(2, 1);
        return false;
    }
    long double n = 0.0L;
    if (!TryStrToFloat(w, n))
        return false;
    // Too large a number is let in and only noted, for KeyInserted to report. With FMax at 100, a
    // 5 typed after 10 gives 105 and goes this way.
    if (n > FMax || (key == FDec && FDigits == 0)) {
        fExceedPending = true;
        fPendingExceed = w;
        return true;
    }
    // In 1.234 the separator is at place 2 of 5 characters, which leaves 3 decimals: refused when
    // FDigits is 2. Texts with an exponent skip this test.
    if (!w.contains(u'E', Qt::CaseInsensitive)) {
        const qsizetype c = w.indexOf(FDec) + 1; // one-based, 0 when absent
        if (c > 0 && w.size() - c > FDigits)
            return false;
    }
    FSelectionReplaced = hasSelectedText();
    return true;
}

void TCustomFloatEdit::KeyInserted(QChar)
{
    if (!fExceedPending)
        return;
    fExceedPending = false;
    if (OnExceedMaximum)
        OnExceedMaximum(this, fPendingExceed);
    setFocus();
}

void TCustomFloatEdit::DoEnter()
{
    FOldVal = Value();
    TCustomTravikEdit::DoEnter();
}

void TCustomFloatEdit::DoExit()
{
    QString t = text();
    if (t.isEmpty())
        t = FloatToFixedText(FMin, FDigits);
    long double n = 0.0L;
    if (!TryStrToFloat(t, n)) {
        ShowErrorMessage();
        SetValue(FOldVal);
        selectAll();
        KeepFocus();
        return;
    }
    // An out-of-range number holds the focus only if its handler is set; without one, SetValue
    // below moves it to the limit.
    if (OnBelowMinimum && n < FMin) {
        OnBelowMinimum(this, text());
        KeepFocus();
        return;
    }
    if (OnExceedMaximum && n > FMax) {
        OnExceedMaximum(this, text());
        KeepFocus();
        return;
    }
    // Shown first, then read back: if the display turns 10.004 into 10.00, the limit test sees 10
    // and a maximum of 10 raises no message.
    ShowNumber(n);
    long double shown = n;
    TryStrToFloat(text(), shown);
    SetValue(shown);
    TCustomTravikEdit::DoExit();
}

void TCustomFloatEdit::DoPaste()
{
    const QString oldText = text();
    const int oldStart = SelStart();
    const int oldLength = SelLength();
    QLineEdit::paste();
    long double n = 0.0L;
    if (TryStrToFloat(text(), n)) {
        // Paste applies the upper limit only; a number below FMin stays in the field until DoExit.
        if (n > FMax) {
            ShowErrorMessage();
            SetValue(FMax);
        }
    } else {
        setText(oldText);
        setSelection(oldStart, oldLength);
    }
}

// ---------------------------------------------------------------------------

TIntegerEdit::TIntegerEdit(QWidget *parent)
    : TCustomFloatEdit(parent)
{
    SetDigits(1);
}

int TIntegerEdit::Value() const
{
    return RoundToInt(TCustomFloatEdit::Value());
}

int TIntegerEdit::Min() const
{
    return RoundToInt(TCustomFloatEdit::Min());
}

int TIntegerEdit::Max() const
{
    // Cut off where Min rounds, so a maximum of 10.7 gives 10 and not 11.
    return TruncToInt(TCustomFloatEdit::Max());
}

// ---------------------------------------------------------------------------

TUncHoehe::TUncHoehe(QWidget *parent)
    : QLineEdit(parent)
{
    SetUNC(true);
    DKZ = 0;
}

void TUncHoehe::SetUNC(bool value)
{
    EWert = value;
    if (value) {
        // The length limit comes before the text: under the limit of 6 from the other mode, the
        // seven characters of the start text would lose their closing quote.
        setMaxLength(12);
        setText(QStringLiteral("0'-0") + DecimalSeparatorChar() + QStringLiteral("0\""));
    } else {
        setMaxLength(6);
        setText(QStringLiteral("0"));
    }
}

int TUncHoehe::Value()
{
    // Cleared on each call, because -1 is also a valid height in millimetres: a caller recognises
    // a failure by DKZ, not by the result.
    DKZ = 0;
    QString s = text();
    const auto fail = [this](int code) {
        DKZ = code;
        return -1;
    };
    if (s.isEmpty())
        return fail(5201);

    if (!EWert) {
        for (const QChar c : s)
            if (c == u' ' || c == u'"' || c == u'\'' || c == u'*' || c == u'+' || c == u'/' || IsAsciiLetter(c))
                return fail(5202);
        int mm = 0;
        if (!TryStrToInt(s, mm))
            return fail(5208);
        return mm;
    }

    for (const QChar c : s)
        if (c == u' ' || c == u'*' || c == u'+' || c == u'/' || IsAsciiLetter(c))
            return fail(5202);
    int sign = 1;
    // The sign is replaced by a 0 so that the search for '-' below finds the dash between feet and
    // inches; the positions stay the same.
    if (s.front() == u'-') {
        sign = -1;
        s[0] = u'0';
    }
    const qsizetype f = s.indexOf(u'\'');
    if (f < 1 || f > 3)
        return fail(5203);
    int feet = 0;
    // Feet or inches that do not parse leave as an exception, with DKZ still 0, and not as a code.
    if (!TryStrToInt(s.left(f), feet))
        throw std::invalid_argument("'" + s.left(f).toStdString() + "' is not a valid integer value");
    const qsizetype m = s.indexOf(u'-');
    if (m < 0)
        return fail(5204);
    const qsizetype i = s.indexOf(u'"');
    if (i < 0)
        return fail(5205);
    // Needs two to six characters of inches: 5'-6.5" has a distance of 4 and passes, 5'-6" has 2
    // and is refused. A quote before the dash gives a negative distance and fails too.
    if (i - m < 3 || i - m > 7)
        return fail(5206);
    const QString inchText = s.mid(m + 1, i - m - 1);
    long double inches = 0.0L;
    if (!TryStrToFloat(inchText, inches))
        throw std::invalid_argument("'" + inchText.toStdString() + "' is not a valid floating point value");
    if (inches >= 12)
        return fail(5207);
    // For 5'-6.5" this is 66.5 inches times 25.4, or 1689.1, and returns 1689; with a leading
    // minus it returns -1689.
    return static_cast<int>(std::nearbyint((feet * 12 + inches) * 25.4L * sign));
}

#include "moc_FlEdit.cpp"
