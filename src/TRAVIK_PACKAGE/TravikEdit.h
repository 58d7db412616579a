#pragma once

// What the package's edit controls share: the events they report wrong
// input through, the unit messages a form broadcasts to them, the number
// texts they read and write, the beep, and TCustomTravikEdit, the single-line
// edit they are built on. TCustomTravikEdit routes every way of changing the
// text through the control's own checks: typed characters and edit keys go
// through KeyDown and KeyPress, the paste key and the context menu's paste
// through DoPaste; middle-button pastes and drops are not accepted, so no
// text bypasses the checks. Entering and leaving the field run DoEnter and
// DoExit, and a control that refuses the text it is left with keeps the
// focus (KeepFocus).

#include "common/LanguageModules.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

#include <functional>

class QMenu;

/// Wrong input reported to the form: the control and the text entered.
using TInputWrongNotifyEvent = std::function<void(QObject *Sender, const QString &EnteredText)>;
using TNotifyEvent = std::function<void(QObject *Sender)>;

// ---------------------------------------------------------------------------
// Unit messages: a form switches the units of all its edit controls at once
// by sending them one of these; the low byte of LParam carries the choice.

inline constexpr int WM_UNITSYSTEM = 1035;      ///< 1: imperial units, 0: metric
inline constexpr int WM_LOADUNIT = 1036;        ///< TLoadUnits
inline constexpr int WM_DIMUNIT = 1037;         ///< 1: feet-inch, 0: millimetres
inline constexpr int WM_TEMPERATUREUNIT = 1038; ///< TTemperatureUnits

/// A unit message as a Qt event.
class TUnitMessageEvent : public QEvent
{
public:
    TUnitMessageEvent(int msg, qintptr lParam) : QEvent(EventType()), Msg(msg), LParam(lParam) {}
    static QEvent::Type EventType();

    int Msg;
    qintptr LParam;
};

/// Sends a unit message to one control; answers whether it was handled.
bool SendUnitMessage(QWidget *control, int msg, qintptr lParam);
/// Sends a unit message to every control inside `form` (at any depth).
void BroadcastUnitMessage(QWidget *form, int msg, qintptr lParam);

// ---------------------------------------------------------------------------
// Number texts, with the decimal separator of the program's format settings
// (the default QLocale).

QChar DecimalSeparatorChar();

/// The key a number field takes for `key` typed under the decimal separator
/// `separator`: a point or a comma typed where the other is the separator is
/// the decimal separator the user meant (number fields have no thousands
/// separators, so neither mark may be dropped: "114.3" must not become 1143).
QChar TypedDecimalSeparator(QChar key, QChar separator);

/// Reads a number as the run time's text-to-float does: blanks around it, an
/// optional sign, digits with the decimal separator ("1." and ".5" count),
/// an optional exponent; nothing else.
bool TryStrToFloat(const QString &text, long double &value);
/// An optional sign and decimal digits; nothing else, within 32 bits.
bool TryStrToInt(const QString &text, int &value);

/// `value` in fixed-point notation with `digits` decimals (0..18) after
/// rounding to 18 significant digits; halves round away from zero.
QString FloatToFixedText(long double value, int digits);
/// FloatToFixedText, cut at the decimal separator when the value has no
/// fractional part (5 shows as "5", 5.04 with one decimal as "5.0").
QString FloatDisplayText(long double value, int digits);

/// Blanks and control characters removed at both ends.
QString TrimControls(const QString &text);

// ---------------------------------------------------------------------------
// Beep: a refused key or text. Tests install a handler to count them.

using TBeepHandler = std::function<void()>;
/// Installs the beep handler (empty: the platform's beep); returns the old.
TBeepHandler SetBeepHandler(TBeepHandler handler);
void SystemBeep();

/// The "[ %s ]" label text of a unit, in the user-interface language.
QString UnitLabelText(const QString &unitName);

/// True when `widget` is a button that cancels its window: a button with
/// the property "ModalResult" 2 (mrCancel), or a reject button of a
/// QDialogButtonBox.
bool IsCancelButton(const QWidget *widget);

// ---------------------------------------------------------------------------

class TCustomTravikEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TCustomTravikEdit(QWidget *parent = nullptr);

    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    /// Entering the field selects the whole text (unless it is entered by a
    /// mouse click). On by default.
    bool AutoSelect() const { return fAutoSelect; }
    void SetAutoSelect(bool value) { fAutoSelect = value; }

    /// Loading: the form sets the control's properties in any order between
    /// BeginLoading and Loaded; the control checks and shows them at Loaded.
    void BeginLoading() { fLoading = true; }
    virtual void Loaded() { fLoading = false; }
    bool IsLoading() const { return fLoading; }

    /// The standard context menu, whose paste goes through DoPaste.
    QMenu *CreateContextMenu();
    /// Pastes the clipboard text the way the control allows it.
    void Paste() { DoPaste(); }

protected:
    /// Edit keys before they act (Delete, Backspace, Enter ...): false
    /// clears the key.
    virtual bool KeyDown(QKeyEvent *event);
    /// A typed character, Backspace (8), Enter (13) or Escape (27); the
    /// control may change the character. False swallows it.
    virtual bool KeyPress(QChar &key);
    /// Runs after an accepted key has acted.
    virtual void KeyInserted(QChar key);
    virtual void DoEnter();
    virtual void DoExit();
    virtual void DoPaste();

    /// Takes the focus back while the field is being left.
    void KeepFocus();
    /// The selection, or the caret with length 0.
    int SelStart() const;
    int SelLength() const;
    /// The text with `key` typed over the selection.
    QString WouldBeText(QChar key) const;
    /// The text after Backspace or Delete.
    QString WouldBeTextAfterBackspace() const;
    QString WouldBeTextAfterDelete() const;
    /// Sets the label's text and keeps it visible with the control.
    static void SetLabelText(QLabel *label, const QString &text);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    bool fTyping = false; ///< a key is being handled

private:
    /// True when the window has a default (Enter) or cancel (Escape)
    /// button that takes the key from the control.
    bool DialogButtonTakesKey(int key) const;

    bool fAutoSelect = true;
    bool fLoading = false;
    bool fEntered = false;
    bool fKeepingFocus = false;
};
