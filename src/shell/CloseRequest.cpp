/*
 * Turns SIGTERM into a call on the main loop. The signal is blocked, then read from a descriptor
 * whose notifier calls RequestClose(), which sets a flag and runs the stored action. Blocking has
 * to come before other threads start, because threads inherit the mask.
 * CloseMainWindowAfterModals() is a separate helper that closes a window once the modal ones above
 * it are gone.
 */
#include "shell/CloseRequest.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

namespace {

int CloseRequestSignalFd = -1;
bool CloseRequestCame = false;

std::function<void()> &closeAction()
{
    static std::function<void()> action;
    return action;
}

sigset_t CloseRequestSignals()
{
    // Blocking, unblocking and reading all use this one set, so they cannot drift apart.
    sigset_t closeSignals;
    sigemptyset(&closeSignals);
    sigaddset(&closeSignals, SIGTERM);
    return closeSignals;
}

/// A program started from here gets the signal back.
void UnblockCloseRequestInChild()
{
    // The signal mask survives fork and exec, so without this a started program would keep SIGTERM
    // blocked.
    const sigset_t closeSignals = CloseRequestSignals();
    ::pthread_sigmask(SIG_UNBLOCK, &closeSignals, nullptr);
}

} // namespace

void BlockCloseRequestSignal()
{
    static bool blocked = false;
    // Handlers given to pthread_atfork add up and cannot be taken back, so this runs once.
    if (blocked)
        return;
    blocked = true;
    const sigset_t closeSignals = CloseRequestSignals();
    ::pthread_sigmask(SIG_BLOCK, &closeSignals, nullptr);
    ::pthread_atfork(nullptr, nullptr, UnblockCloseRequestInChild);
}

void InstallCloseRequestHandler()
{
    if (CloseRequestSignalFd >= 0)
        return;
    // A signalfd receives only blocked signals; an unblocked SIGTERM would end the program by
    // default.
    BlockCloseRequestSignal();
    const sigset_t closeSignals = CloseRequestSignals();
    CloseRequestSignalFd = ::signalfd(-1, &closeSignals, SFD_CLOEXEC | SFD_NONBLOCK);
    if (CloseRequestSignalFd < 0)
        return;
    auto *notifier = new QSocketNotifier(CloseRequestSignalFd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        signalfd_siginfo info;
        bool came = false;
        // Empties the descriptor and then makes one request for all that was read. The read ends
        // the loop when nothing is left, because the descriptor is non-blocking.
        while (::read(CloseRequestSignalFd, &info, sizeof info) == ssize_t(sizeof info))
            came = true;
        if (came)
            RequestClose();
    });
}

void SetCloseRequestAction(std::function<void()> action)
{
    // A request that came earlier does not run the new action; the caller has to ask
    // CloseRequested().
    closeAction() = std::move(action);
}

bool CloseRequested()
{
    return CloseRequestCame;
}

void RequestClose()
{
    // Set first, so the action already sees CloseRequested() as true.
    CloseRequestCame = true;
    if (const auto &action = closeAction())
        action();
}

namespace {

void CloseAfterModals(QPointer<QWidget> target, int attempt)
{
    // A modal window that will not close is given two seconds; the program
    // then stays as it is.
    constexpr int MaxAttempts = 100;
    // One modal window is handled per attempt. 100 waits of 20 ms make the two seconds, and the
    // QPointer ends the chain if the target is destroyed meanwhile.
    if (QWidget *modal = QApplication::activeModalWidget(); modal != nullptr && modal != target) {
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
        // Again once that window's own loop has returned.
        if (attempt < MaxAttempts)
            QTimer::singleShot(20, [target, attempt] {
                if (target)
                    CloseAfterModals(target, attempt + 1);
            });
        return;
    }
    if (target)
        target->close();
}

} // namespace

void ForgetCloseRequest()
{
    // Only the flag is reset; the action stays set.
    CloseRequestCame = false;
}

void CloseMainWindowAfterModals(QWidget *window)
{
    CloseAfterModals(QPointer<QWidget>(window), 0);
}
