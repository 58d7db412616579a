#pragma once

// A new message handed to the desktop's mail program (xdg-email): subject,
// body and one attachment, shown in the program's compose window. The
// hand-over returns once the mail program took the message; whether and
// when the user sends it is the mail program's business, so the attachment
// must stay where it is for a while.

#include <QString>

namespace zapra::mail {

struct TMailMessage
{
    QString subject;
    QString body;
    QString attachment; ///< full path
};

struct TMailHandOver
{
    /// False: no mail program hand-over found (xdg-email missing).
    bool found = false;
    /// The hand-over's exit status (xdg-email: 0 success, 1 syntax error,
    /// 2 a file missing, 3 a required tool missing, 4 the action failed,
    /// 5 no permission to read a file); -1 when it could not run or still
    /// runs after the wait (then it is left running and counted as taken).
    int exitCode = -1;
    bool crashed = false;
};

/// Runs xdg-email (found on PATH) with an argument list, no shell. Waits up
/// to `waitMs` for it to end.
TMailHandOver HandToMailProgram(const TMailMessage &message, int waitMs = 30000);

} // namespace zapra::mail
