#pragma once

// The desktop's request to close the program (SIGTERM, as sent at logout or
// by a session manager), turned into an ordinary event on the main loop.

#include <functional>

/// Blocks SIGTERM in this thread and in every thread made after it; call it
/// first thing, before any thread exists. The request is then read on the
/// main loop (signalfd) and never interrupts another thread: the database
/// engine's threads must not see it (its own handler shuts every
/// connection down, and an interrupted engine thread can hang the last
/// detach). Programs started later get the signal unblocked again.
void BlockCloseRequestSignal();
/// Reads SIGTERM on the main loop from now on; each request runs the
/// current action. Before an action is set a request is kept and read by
/// CloseRequested().
void InstallCloseRequestHandler();
/// What a request does from now on (empty: only keep it).
void SetCloseRequestAction(std::function<void()> action);
/// True once a request came.
bool CloseRequested();
/// Marks a request as come and runs the action, as the signal would (tests).
void RequestClose();
/// Forgets a request that came (tests).
void ForgetCloseRequest();

/// Closes every modal window from the innermost out, then `window` (as its
/// own close command does), once each modal loop has returned.
class QWidget;
void CloseMainWindowAfterModals(QWidget *window);
