#pragma once

// Runs a parser of outside files in a child process, so that a library that
// can crash or loop on a damaged file takes down only the child. The child
// hands its result back as bytes through a pipe.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

namespace zapra::platform {

struct TIsolatedResult
{
    bool ok = false;   ///< the child finished normally and reported success
    QByteArray data;   ///< what the child returned (on failure: its reason)
    QString error;     ///< why it failed, for the user
    /// Failed with the reason the child gave (it ended normally); false
    /// when it crashed, ran out of time or was cancelled.
    bool reported = false;
};

/// Runs `work` in a forked child. `work` returns true with its result in
/// `out`, or false with a reason in `out` (UTF-8). A child killed by a
/// signal, or still running after `timeoutMs`, fails with a reason.
/// Without fork (no pipe or no process to be had) `work` runs in-process.
///
/// The child's standard output and error go to /dev/null (a damaged file
/// can make a library print warnings without end), and the child is killed
/// when the thread that started it ends (the program dies), so none is left
/// running. While the parent waits it calls the wait hook (below) about
/// every 100 ms; the hook cancelling the wait kills the child and fails with
/// "Reading the file was cancelled.".
TIsolatedResult RunIsolated(const std::function<bool(QByteArray &out)> &work, int timeoutMs = 120000);

/// Runs the reader program `program` with `arguments` as the child, its
/// standard output the pipe: it writes one status byte (1: success, 0:
/// failure) and then its result or reason. Judged, waited for and cancelled
/// as RunIsolated's child; for libraries that must not be used in a forked
/// copy of a program that already uses them (a database engine).
TIsolatedResult RunIsolatedProgram(const QString &program, const QStringList &arguments, int timeoutMs = 120000);

/// Called while RunIsolated waits for its child, with the time waited so
/// far (ms); returns false to cancel. Called once more with -1 when the
/// wait is over (the answer is then ignored). The GUI installs one that
/// shows a progress window with a Cancel button; none in batch runs.
using TIsolationWaitHook = std::function<bool(qint64 elapsedMs)>;

/// Installs `hook` (empty: none) and returns the one installed before.
TIsolationWaitHook SetIsolationWaitHook(TIsolationWaitHook hook);

} // namespace zapra::platform
