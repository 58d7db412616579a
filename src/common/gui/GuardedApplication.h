#pragma once

// The program's application object. Qt does not let an exception pass
// through its event loop (it ends the program), so every event is delivered
// under a guard: an exception that leaves an event handler (a command, a
// drawing, a print, a file) is caught where Qt hands the event over, the
// user gets a box that names the command, its window and the reason, and the
// program goes on with every window and the design in hand as they were.
// Writes to the databases run in transactions that roll back when an
// exception passes, so nothing stored is changed by the failed command.

#include <QApplication>
#include <QString>

#include <exception>
#include <functional>

class QEvent;
class QObject;

/// What the user sees of a command that failed: the command (a button's or
/// menu item's caption, else the control's name) and the window it belongs to.
struct TFailedCommand
{
    QString command;
    QString window;
};

/// The command an event stood for: a button's caption, the highlighted item
/// of a menu, the focused control of a key press, else the receiver's name.
TFailedCommand FailedCommandOf(const QObject *receiver, const QEvent *event);

/// The box text of a failed command: "<command>" in "<window>" could not be
/// completed, the reason, and that the windows and the design stay as they were.
QString FailedCommandText(const TFailedCommand &failed, const QString &reason);

/// Reports an exception that left the handler of `event`: a box over the
/// receiver's window, then the observer below. An exception while a report
/// of the guard is open goes to the log only, and a painting that keeps
/// failing the same way is reported once, so a window that cannot draw
/// itself does not bury the user in boxes.
void ReportEventFailure(QObject *receiver, const QEvent *event, const QString &reason);

/// Runs `deliver` (the delivery of `event` to `receiver`) and answers its
/// result; an exception it throws is reported and answers false.
template <typename Deliver>
bool DeliverGuarded(QObject *receiver, QEvent *event, Deliver &&deliver)
{
    try {
        return deliver();
    } catch (const std::exception &e) {
        ReportEventFailure(receiver, event, QString::fromUtf8(e.what()));
    } catch (...) {
        ReportEventFailure(receiver, event, QString());
    }
    return false;
}

/// Told of every exception the guard caught (after the box). Tests install
/// one that fails the running test; returns the previous observer.
using TEventFailureObserver = std::function<void(const TFailedCommand &failed, const QString &reason)>;
TEventFailureObserver SetEventFailureObserver(TEventFailureObserver observer);

class TGuardedApplication : public QApplication
{
public:
    TGuardedApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
