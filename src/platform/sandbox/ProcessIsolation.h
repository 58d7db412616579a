#pragma once

// Runs a parser of outside files in a child process, so that a library that
// can crash or loop on a damaged file takes down only the child. The child
// hands its result back as bytes through a pipe.

#include <QByteArray>
#include <QString>

#include <functional>

namespace zapra::platform {

struct TIsolatedResult
{
    bool ok = false;   ///< the child finished normally and reported success
    QByteArray data;   ///< what the child returned (on failure: its reason)
    QString error;     ///< why it failed, for the user
};

/// Runs `work` in a forked child. `work` returns true with its result in
/// `out`, or false with a reason in `out` (UTF-8). A child killed by a
/// signal, or still running after `timeoutMs`, fails with a reason.
/// Without fork (or when ZAPRA_NO_ISOLATION=1) `work` runs in-process.
TIsolatedResult RunIsolated(const std::function<bool(QByteArray &out)> &work, int timeoutMs = 120000);

} // namespace zapra::platform
