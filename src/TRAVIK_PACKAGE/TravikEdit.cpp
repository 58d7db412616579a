/*
 * Converts numbers to and from text under the program's decimal separator, delivers unit messages
 * to a form's controls, and runs the key, paste and focus handling of TCustomTravikEdit. A key
 * event passes the read-only, paste, word-delete and dialog-button branches first. What is left
 * goes to KeyDown, then as a character to KeyPress, then into the text, and ends at KeyInserted.
 * Derived controls override these hooks and can ask the WouldBe functions for the resulting text
 * before they accept a key. The flags fEntered and fKeepingFocus tie the focus events together, so
 * that DoEnter and DoExit run once for a visit to the field.
 */
#include "TRAVIK_PACKAGE/TravikEdit.h"
#include "common/FormatSettings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QPushButton>

#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace {

constexpr TResStringRec SUnitLabelFormat{62000, "[ %s ]"};

// The function-local static is built on first use, so a handler can be installed at any time
// during start-up.
TBeepHandler &BeepHandler()
{
    static TBeepHandler handler;
    return handler;
}

// QChar::isDigit would also accept digits of other scripts, which the parsers below could not
// convert by casting to char.
bool IsAsciiDigit(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// value = 0.Digits × 10^Exponent, Digits without trailing zeros (empty for
/// zero), after rounding to 18 significant digits and to `decimals` digits
/// after the point; a dropped 5 rounds the magnitude up.
struct TDecimalDigits
{
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
};

// Scientific output with 17 decimals gives 18 significant digits, and the decimal rounding then
// works on that text. 2.5 with no decimals gives the digits 25 and zeros with exponent 1, keeps
// one digit, sees the dropped 5 and becomes 3. Zero, NaN and infinity return empty digits, so
// callers must sort out the last two first.
TDecimalDigits ToDecimalDigits(long double value, int decimals)
{
    constexpr int Precision = 18;
    TDecimalDigits result;
    if (value == 0.0L || !std::isfinite(value))
        return result;
    result.Negative = value < 0;
    char buffer[64];
    const auto conversion =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, Precision - 1);
    const std::string text(buffer, conversion.ptr);
    const std::size_t e = text.find('e');
    // Skips the point at index 1, so the digits stand without a gap.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2);
    // The output has one digit before the point, while the result counts all digits as behind it,
    // hence the added 1.
    int exponent = std::stoi(text.substr(e + 1)) + 1;

    // Number of leading digits that survive the rounding. A negative number means even the first
    // digit lies more than one place below the last decimal, so the value is zero and loses its
    // sign.
    const int keep = std::min(Precision, exponent + decimals);
    if (keep < 0) {
        result.Negative = false;
        return result;
    }
    if (keep < static_cast<int>(digits.size())) {
        const bool roundUp = digits[static_cast<std::size_t>(keep)] >= '5';
        digits.resize(static_cast<std::size_t>(keep));
        if (roundUp) {
            // Carries through trailing nines. 99.5 with no decimals keeps 99, turns it into 00,
            // gets a 1 in front and exponent 3, which is 0.1 × 10^3 = 100. With keep at 0 the loop
            // does not run: 0.5 becomes the digit 1 with exponent 1.
            int pos = keep - 1;
            while (pos >= 0 && digits[static_cast<std::size_t>(pos)] == '9')
                digits[static_cast<std::size_t>(pos--)] = '0';
            if (pos >= 0) {
                ++digits[static_cast<std::size_t>(pos)];
            } else {
                digits.insert(digits.begin(), '1');
                ++exponent;
            }
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    // A value rounded away to nothing shows no minus sign: -0.4 with no decimals is 0.
    if (digits.empty())
        result.Negative = false;
    result.Digits = digits;
    result.Exponent = exponent;
    return result;
}

} // namespace

// ---------------------------------------------------------------------------

QEvent::Type TUnitMessageEvent::EventType()
{
    // Registered once and kept, since each call of registerEventType would hand out a different
    // number and receivers could no longer recognise the event.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The event starts out as not accepted, so the answer is true only if a receiver accepts it.
// sendEvent returns after the handling is done, which allows the event to live on the stack.
bool SendUnitMessage(QWidget *control, int msg, qintptr lParam)
{
    TUnitMessageEvent event(msg, lParam);
    event.setAccepted(false);
    QCoreApplication::sendEvent(control, &event);
    return event.isAccepted();
}

// The search covers the descendants only; the form itself does not get the message. The answers of
// the controls are dropped.
void BroadcastUnitMessage(QWidget *form, int msg, qintptr lParam)
{
    for (QWidget *child : form->findChildren<QWidget *>())
        SendUnitMessage(child, msg, lParam);
}

// ---------------------------------------------------------------------------

QChar DecimalSeparatorChar()
{
    return ProgramDecimalSeparator();
}

// Only a point or comma is exchanged, and only if the separator is one of the two as well. Every
// other key comes back unchanged.
QChar TypedDecimalSeparator(QChar key, QChar separator)
{
    const auto mark = [](QChar c) { return c == u'.' || c == u','; };
    return mark(key) && mark(separator) ? separator : key;
}

// Copies the accepted characters into a plain text with a point as separator, because from_chars
// knows no locale. With a comma as separator, " 1,5e2 " becomes 1.5e2 and yields 150. On failure
// the caller's value is left untouched.
bool TryStrToFloat(const QString &text, long double &value)
{
    const QChar separator = DecimalSeparatorChar();
    qsizetype pos = 0;
    qsizetype end = text.size();
    while (pos < end && text.at(pos) == u' ')
        ++pos;
    while (end > pos && text.at(end - 1) == u' ')
        --end;

    // The sign is kept apart because from_chars refuses a leading plus.
    bool negative = false;
    if (pos < end && (text.at(pos) == u'+' || text.at(pos) == u'-')) {
        negative = text.at(pos) == u'-';
        ++pos;
    }
    std::string plain;
    int mantissaDigits = 0;
    while (pos < end && IsAsciiDigit(text.at(pos))) {
        plain += static_cast<char>(text.at(pos++).unicode());
        ++mantissaDigits;
    }
    if (pos < end && text.at(pos) == separator) {
        plain += '.';
        ++pos;
        while (pos < end && IsAsciiDigit(text.at(pos))) {
            plain += static_cast<char>(text.at(pos++).unicode());
            ++mantissaDigits;
        }
    }
    // Refuses an empty text, a lone sign and a lone separator.
    if (mantissaDigits == 0)
        return false;
    if (pos < end && (text.at(pos) == u'e' || text.at(pos) == u'E')) {
        plain += 'e';
        ++pos;
        if (pos < end && (text.at(pos) == u'+' || text.at(pos) == u'-'))
            plain += static_cast<char>(text.at(pos++).unicode());
        int exponentDigits = 0;
        while (pos < end && IsAsciiDigit(text.at(pos))) {
            plain += static_cast<char>(text.at(pos++).unicode());
            ++exponentDigits;
        }
        if (exponentDigits == 0)
            return false;
    }
    // Anything left over, such as a blank between digits or a second separator, makes the whole
    // text invalid.
    if (pos != end)
        return false;

    long double parsed = 0.0L;
    const auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), parsed);
    // Also catches numbers outside the range of long double, which pass the character checks
    // above.
    if (ec != std::errc() || ptr != plain.data() + plain.size())
        return false;
    value = negative ? -parsed : parsed;
    return true;
}

// Blanks are not skipped here, unlike in TryStrToFloat. The value is written only on success.
bool TryStrToInt(const QString &text, int &value)
{
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text.at(pos) == u'+' || text.at(pos) == u'-'))
        negative = text.at(pos++) == u'-';
    if (pos == text.size())
        return false;
    long long result = 0;
    for (; pos < text.size(); ++pos) {
        if (!IsAsciiDigit(text.at(pos)))
            return false;
        result = result * 10 + (text.at(pos).unicode() - u'0');
        // Checked after each digit, so the next multiplication by 10 cannot overflow. The limit is
        // one above INT_MAX to let the digits of -2147483648 through; the same digits without the
        // minus fail at the range check after the loop.
        if (result > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        result = -result;
    if (result < INT_MIN || result > INT_MAX)
        return false;
    value = static_cast<int>(result);
    return true;
}

// Takes the digits from ToDecimalDigits and only places them around the separator. NaN and
// infinity get fixed words and never reach the rounding.
QString FloatToFixedText(long double value, int digits)
{
    digits = std::clamp(digits, 0, 18);
    const QChar separator = DecimalSeparatorChar();
    if (!std::isfinite(value))
        return std::isnan(value) ? QStringLiteral("NAN") : value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");

    const TDecimalDigits d = ToDecimalDigits(value, digits);
    if (d.Exponent > 18) {
        // Too large for fixed notation with 18 significant digits.
        char buffer[64];
        const auto conversion =
            std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, 17);
        QString text = QString::fromLatin1(buffer, conversion.ptr - buffer).toUpper();
        text.replace(u'.', separator);
        return text;
    }
    QString text;
    if (d.Negative)
        text += u'-';
    // Positions outside the stored digits read as 0, which fills in both stripped trailing zeros
    // and zeros behind the point. 0.0625 with four decimals has digits 625 and exponent -1, so the
    // decimals are read from index -1 on: 0, 6, 2, 5.
    const auto digitAt = [&d](int i) {
        return i >= 0 && i < static_cast<int>(d.Digits.size()) ? QChar(d.Digits[static_cast<std::size_t>(i)])
                                                                 : QChar(u'0');
    };
    if (d.Exponent <= 0 || d.Digits.empty()) {
        text += u'0';
    } else {
        for (int i = 0; i < d.Exponent; ++i)
            text += digitAt(i);
    }
    if (digits > 0) {
        text += separator;
        for (int i = 0; i < digits; ++i)
            text += d.Digits.empty() ? QChar(u'0') : digitAt(d.Exponent + i);
    }
    return text;
}

QString FloatDisplayText(long double value, int digits)
{
    QString text = FloatToFixedText(value, digits);
    long double whole = 0.0L;
    // The value decides, not its rounded text: 4.999 with two decimals stays "5.00". With no
    // decimals there is no separator to cut at.
    if (std::isfinite(value) && std::modf(value, &whole) == 0.0L) {
        const qsizetype separator = text.indexOf(DecimalSeparatorChar());
        if (separator >= 0)
            text.truncate(separator);
    }
    return text;
}

// Counts every character up to code 32 as blank, so tabs and line breaks go too. A text of nothing
// else gives an empty one.
QString TrimControls(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first).unicode() <= u' ')
        ++first;
    while (last > first && text.at(last - 1).unicode() <= u' ')
        --last;
    return text.mid(first, last - first);
}

// Handing the returned handler back in restores the earlier state.
TBeepHandler SetBeepHandler(TBeepHandler handler)
{
    TBeepHandler previous = std::move(BeepHandler());
    BeepHandler() = std::move(handler);
    return previous;
}

void SystemBeep()
{
    if (BeepHandler())
        BeepHandler()();
    else
        QApplication::beep();
}

QString UnitLabelText(const QString &unitName)
{
    QString format = LoadResString(SUnitLabelFormat);
    return format.replace(QLatin1String("%s"), unitName);
}

// A missing "ModalResult" property reads as 0 and so does not count. For the button box test the
// nearest enclosing box decides, even if the button sits deeper inside it.
bool IsCancelButton(const QWidget *widget)
{
    const auto *button = qobject_cast<const QAbstractButton *>(widget);
    if (!button)
        return false;
    if (button->property("ModalResult").toInt() == 2)
        return true;
    for (const QObject *p = button->parent(); p; p = p->parent())
        if (const auto *box = qobject_cast<const QDialogButtonBox *>(p))
            return box->buttonRole(const_cast<QAbstractButton *>(button)) == QDialogButtonBox::RejectRole;
    return false;
}

// ---------------------------------------------------------------------------

TCustomTravikEdit::TCustomTravikEdit(QWidget *parent)
    : QLineEdit(parent)
{
    // Every text must pass the control's checks: no drops, no input method.
    setAcceptDrops(false);
    setAttribute(Qt::WA_InputMethodEnabled, false);
}

// The base class lets every key and character through; derived controls override KeyDown and
// KeyPress to refuse some.
bool TCustomTravikEdit::KeyDown(QKeyEvent *)
{
    return true;
}

bool TCustomTravikEdit::KeyPress(QChar &)
{
    return true;
}

void TCustomTravikEdit::KeyInserted(QChar) {}

void TCustomTravikEdit::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TCustomTravikEdit::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TCustomTravikEdit::DoPaste()
{
    QLineEdit::paste();
}

// Meant to be called from DoExit. fKeepingFocus makes focusInEvent skip the selecting and DoEnter,
// because the field was never really left. focusOutEvent has already cleared fEntered, so it is
// set again here; otherwise the next attempt to leave would not run DoExit.
void TCustomTravikEdit::KeepFocus()
{
    fKeepingFocus = true;
    setFocus(Qt::OtherFocusReason);
    fKeepingFocus = false;
    fEntered = hasFocus();
}

// selectionStart gives -1 without a selection, so the caret position stands in for it.
int TCustomTravikEdit::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

int TCustomTravikEdit::SelLength() const
{
    return hasSelectedText() ? selectionLength() : 0;
}

// In "1234" with "34" selected, typing 5 gives "125"; with only the caret after the 2 it gives
// "12534".
QString TCustomTravikEdit::WouldBeText(QChar key) const
{
    const QString t = text();
    return t.left(SelStart()) + key + t.mid(SelStart() + SelLength());
}

// Removes the selection if there is one, otherwise the character before the caret. At the start of
// the text nothing changes.
QString TCustomTravikEdit::WouldBeTextAfterBackspace() const
{
    const QString t = text();
    if (SelLength() > 0)
        return t.left(SelStart()) + t.mid(SelStart() + SelLength());
    if (SelStart() == 0)
        return t;
    return t.left(SelStart() - 1) + t.mid(SelStart());
}

QString TCustomTravikEdit::WouldBeTextAfterDelete() const
{
    const QString t = text();
    if (SelLength() > 0)
        return t.left(SelStart()) + t.mid(SelStart() + SelLength());
    return t.left(SelStart()) + t.mid(SelStart() + 1);
}

void TCustomTravikEdit::SetLabelText(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

// The enabled states are taken at the time of the call, so a menu should be built afresh each time
// it is shown. The edit owns it unless it is deleted earlier.
QMenu *TCustomTravikEdit::CreateContextMenu()
{
    // The platform's edit menu, but its paste goes through DoPaste.
    auto *menu = new QMenu(this);
    const auto add = [menu](const QString &text, const char *name, QKeySequence::StandardKey key, bool enabled,
                            auto slot) {
        QAction *action = menu->addAction(text, slot);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(key);
        action->setEnabled(enabled);
        return action;
    };
    const bool editable = !isReadOnly();
    const bool selected = hasSelectedText();
    add(QLineEdit::tr("&Undo"), "edit-undo", QKeySequence::Undo, editable && isUndoAvailable(), [this] { undo(); });
    add(QLineEdit::tr("&Redo"), "edit-redo", QKeySequence::Redo, editable && isRedoAvailable(), [this] { redo(); });
    menu->addSeparator();
    // Cut and copy need the normal echo mode, so hidden text cannot reach the clipboard.
    add(QLineEdit::tr("Cu&t"), "edit-cut", QKeySequence::Cut, editable && selected && echoMode() == Normal,
        [this] { cut(); });
    add(QLineEdit::tr("&Copy"), "edit-copy", QKeySequence::Copy, selected && echoMode() == Normal, [this] { copy(); });
    add(QLineEdit::tr("&Paste"), "edit-paste", QKeySequence::Paste,
        editable && !QGuiApplication::clipboard()->text().isEmpty(), [this] { DoPaste(); });
    add(QLineEdit::tr("Delete"), "edit-delete", QKeySequence::UnknownKey, editable && selected, [this] { del(); });
    menu->addSeparator();
    add(QLineEdit::tr("Select All"), "select-all", QKeySequence::SelectAll, !text().isEmpty(), [this] { selectAll(); });
    return menu;
}

// Looks only inside a QDialog, at any depth, and passes over hidden or disabled buttons because
// they cannot answer the key.
bool TCustomTravikEdit::DialogButtonTakesKey(int key) const
{
    const QWidget *w = window();
    if (!qobject_cast<const QDialog *>(w))
        return false;
    for (const QPushButton *button : w->findChildren<QPushButton *>()) {
        if (!button->isVisible() || !button->isEnabled())
            continue;
        if (key == Qt::Key_Escape && IsCancelButton(button))
            return true;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && button->isDefault())
            return true;
    }
    return false;
}

void TCustomTravikEdit::keyPressEvent(QKeyEvent *event)
{
    if (isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // Tested before the general key handling, so the shortcut reaches DoPaste and is not seen by
    // KeyDown.
    if (event->matches(QKeySequence::Paste)) {
        DoPaste();
        event->accept();
        return;
    }
    const int key = event->key();
    const bool modified = event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (modified && (key == Qt::Key_Backspace || key == Qt::Key_Delete)) {
        // Deleting a word at once; leaving the field checks the result.
        QLineEdit::keyPressEvent(event);
        return;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) && DialogButtonTakesKey(key)) {
        // The window's default or cancel button answers the key.
        QLineEdit::keyPressEvent(event);
        return;
    }

    // Stays set while the hooks and the text change run, so every return below has to clear it.
    fTyping = true;
    if (!KeyDown(event)) {
        fTyping = false;
        event->accept();
        return;
    }

    // Stays null for keys that produce no character for KeyPress, such as Delete, Tab and the
    // arrows. Those have passed KeyDown only and go straight to QLineEdit.
    QChar ch;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ch = QChar(13); break;
    case Qt::Key_Escape: ch = QChar(27); break;
    case Qt::Key_Backspace: ch = QChar(8); break;
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: break;
    default: {
        const QString t = event->text();
        if (t.size() == 1 && t.at(0).unicode() >= 32 && t.at(0).unicode() != 127
            && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)))
            ch = t.at(0);
        break;
    }
    }
    if (ch.isNull()) {
        QLineEdit::keyPressEvent(event);
        fTyping = false;
        return;
    }

    QChar changed = ch;
    if (!KeyPress(changed)) {
        fTyping = false;
        event->accept();
        return;
    }
    // A character in this range is inserted directly, so that a replacement made by KeyPress takes
    // effect. Backspace, Enter and the rest go on as the original event, where a changed character
    // has no influence.
    if (changed.unicode() >= 32 && changed.unicode() <= 255) {
        insert(QString(changed));
        event->accept();
    } else {
        QLineEdit::keyPressEvent(event);
    }
    KeyInserted(changed);
    fTyping = false;
}

void TCustomTravikEdit::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // fEntered is still set when the focus returns from a popup or another window, so such a
    // return does not count as a new entry.
    if (fKeepingFocus || fEntered || event->reason() == Qt::PopupFocusReason)
        return;
    fEntered = true;
    // With the left button down the click is placing the caret, which selecting everything would
    // undo.
    if (fAutoSelect && !(QGuiApplication::mouseButtons() & Qt::LeftButton))
        selectAll();
    DoEnter();
}

void TCustomTravikEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    // A popup (the context menu) or another window taking the focus does not
    // leave the field.
    if (!fEntered || event->reason() == Qt::PopupFocusReason || event->reason() == Qt::ActiveWindowFocusReason)
        return;
    // Cleared before DoExit, since KeepFocus may set it again from there; the other order would
    // overwrite that.
    fEntered = false;
    DoExit();
}

// popup returns at once while the menu is still open, so the menu deletes itself on closing.
void TCustomTravikEdit::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = CreateContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void TCustomTravikEdit::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button's paste of the selection would pass no check.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

#include "moc_TravikEdit.cpp"
