/*
 * Stops exceptions at the point where Qt dispatches events, so that one failing handler does not
 * end the event loop. `notify` catches, and `Report` works out which command in which window
 * failed, lets `ShowsBox` choose between a message box and a line on stderr, and then tells the
 * observer. That choice rests on file-level state, the open-report flag and the last failure seen,
 * which has no locking.
 */
#include "common/gui/GuardedApplication.h"

#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTextStream>
#include <QWidget>

#include <exception>

namespace {

/// The box of a command that failed: %1 the command (and its window), %2 the reason.
constexpr TResStringRec CommandFailed{
    65355, "%1 could not be completed:\r%2\r\rThe program goes on; its windows and the design in hand stay as they were."};
/// The command in its window: %1 the command, %2 the window.
constexpr TResStringRec CommandInWindow{65356, "\"%1\" in \"%2\""};
constexpr TResStringRec UnknownError{65357, "unknown error"};

// A static inside the function is built on first use, so an observer can be set even while other
// static objects are still being initialised.
TEventFailureObserver &observer()
{
    static TEventFailureObserver o;
    return o;
}

// A doubled ampersand stands for a real one, so it is parked as \x01 while the single marks are
// removed: "Save && E&xit" becomes "Save & Exit".
QString ControlCaption(QString text)
{
    // Accelerator marks ("&Next") are no part of what the user reads.
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

// Falls from what the user can read to what only a developer knows: caption, tool tip or active
// menu entry first, then the object name, and last the class name, so an existing object gets some
// name even without a caption.
QString NameOf(const QObject *object)
{
    if (object == nullptr)
        return QString();
    if (const auto *button = qobject_cast<const QAbstractButton *>(object)) {
        if (!ControlCaption(button->text()).isEmpty())
            return ControlCaption(button->text());
        if (!button->toolTip().isEmpty())
            return ControlCaption(button->toolTip());
    }
    if (const auto *menu = qobject_cast<const QMenu *>(object))
        if (const QAction *action = menu->activeAction(); action != nullptr && !ControlCaption(action->text()).isEmpty())
            return ControlCaption(action->text());
    if (!object->objectName().isEmpty())
        return object->objectName();
    return QString::fromLatin1(object->metaObject()->className());
}

/// A report of the guard is open: failures meanwhile go to the log only.
bool reporting = false;
/// The last failure reported of an event the user did not give (a painting,
/// an activation, a timer): the same failure of the same receiver on the
/// same kind of event again is not shown again (closing the box activates
/// the window once more, whose activation would fail again).
QPointer<const QObject> lastReceiver;
// -1 stands for no event; real event types are not negative.
int lastEventType = -1;
QString lastReason;

bool GivenByTheUser(const QEvent *event)
{
    if (event == nullptr)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Wheel:
        return true;
    default:
        return false;
    }
}

void LogFailure(const TFailedCommand &failed, const QString &reason)
{
    QTextStream(stderr) << "An exception left an event handler (" << failed.command
                        << (failed.window.isEmpty() ? QString() : QStringLiteral(" in ") + failed.window)
                        << "): " << reason << '\n';
}

// Not a pure question: it also updates the remembered failure, so ask it once per failure. A
// user's event clears the memory, so a painting failure already shown may be shown once more after
// it. Receiver, event type and reason must all match for a failure to count as a repeat.
bool ShowsBox(const QObject *receiver, const QEvent *event, const QString &reason)
{
    if (reporting)
        return false;
    if (GivenByTheUser(event)) {
        lastReceiver = nullptr;
        lastEventType = -1;
        return true;
    }
    const int type = event != nullptr ? static_cast<int>(event->type()) : -1;
    if (lastReceiver == receiver && lastEventType == type && lastReason == reason)
        return false;
    lastReceiver = receiver;
    lastEventType = type;
    lastReason = reason;
    return true;
}

void Report(QObject *receiver, const QEvent *event, const QString &reason)
{
    // Named before the box opens, because a box takes the keyboard focus that `FailedCommandOf`
    // reads for key events.
    const TFailedCommand failed = FailedCommandOf(receiver, event);
    if (!ShowsBox(receiver, event, reason)) {
        LogFailure(failed, reason);
    } else {
        reporting = true;
        struct TDone
        {
            // Resets the flag however the block is left, also by an exception that the catch below
            // does not take; otherwise later failures would only be logged.
            ~TDone() { reporting = false; }
        } done;
        const QWidget *widget = qobject_cast<const QWidget *>(receiver);
        try {
            FormMsgErrorOk(widget != nullptr ? widget->window() : nullptr, FailedCommandText(failed, reason));
        } catch (const std::exception &e) {
            LogFailure(failed, reason + QStringLiteral(" (the box could not be shown: ") + QString::fromUtf8(e.what()) +
                                   QLatin1Char(')'));
        }
    }
    // Told of logged failures as well as shown ones. For a shown one this comes after the box is
    // closed and the flag is reset.
    if (observer())
        observer()(failed, reason);
}

} // namespace

TFailedCommand FailedCommandOf(const QObject *receiver, const QEvent *event)
{
    TFailedCommand failed;
    const QObject *source = receiver;
    if (event != nullptr && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride ||
                             event->type() == QEvent::Shortcut)) {
        // Keys and shortcuts may reach a window or another object than the control in use, so the
        // focused widget gives the name when there is one.
        if (const QWidget *focus = QApplication::focusWidget())
            source = focus;
    }
    failed.command = NameOf(source);
    if (const auto *widget = qobject_cast<const QWidget *>(source)) {
        const QWidget *window = widget->window();
        QString title = window->windowTitle();
        // Fixed-length fields in a title end in padding nobody reads.
        title.replace(QRegularExpression(QStringLiteral("[\\x00-\\x1f]+")), QStringLiteral(" "));
        title = title.simplified();
        failed.window = title.isEmpty() ? NameOf(window) : title;
        // The window itself (its opening, its painting): the window names it.
        if (window == widget && !title.isEmpty()) {
            // With `window` empty the text names the title once, instead of "Options" in
            // "Options".
            failed.command = failed.window;
            failed.window.clear();
        }
    }
    return failed;
}

QString FailedCommandText(const TFailedCommand &failed, const QString &reason)
{
    // An untitled window that is itself the source has the same name in both fields, so the
    // comparison keeps it from being named twice.
    const QString where = failed.window.isEmpty() || failed.window == failed.command
                              ? QStringLiteral("\"%1\"").arg(failed.command)
                              : LoadResString(CommandInWindow).arg(failed.command, failed.window);
    // Both values go into one `arg` call, so a "%2" inside a window title is not taken for a place
    // marker.
    return LoadResString(CommandFailed)
        .arg(where, reason.trimmed().isEmpty() ? LoadResString(UnknownError) : reason.trimmed());
}

void ReportEventFailure(QObject *receiver, const QEvent *event, const QString &reason)
{
    Report(receiver, event, reason);
}

TEventFailureObserver SetEventFailureObserver(TEventFailureObserver o)
{
    TEventFailureObserver previous = std::move(observer());
    observer() = std::move(o);
    return previous;
}

TGuardedApplication::TGuardedApplication(int &argc, char **argv) : QApplication(argc, argv) {}

// An event sent from within a handler passes through here too, so its exception ends at the inner
// call and the outer handler carries on. After a failure the result is false, as for an event
// nobody handled.
bool TGuardedApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        ReportEventFailure(receiver, event, QString::fromUtf8(e.what()));
    } catch (...) {
        ReportEventFailure(receiver, event, LoadResString(UnknownError));
    }
    return false;
}
