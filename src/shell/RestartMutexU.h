#pragma once

// The restart hand-over guard. A program restarted after a failed save gets
// "/Mutex:<GUID>" from its predecessor and runs only once that predecessor
// has let go of the lock named by the GUID; an ordinary start uses a fresh
// GUID, so two ordinary starts run side by side. The lock is a lock file in
// the user's runtime folder; a lock left by a process that died is taken
// over.

#include <QString>
#include <QStringList>

#include <functional>

/// The GUID naming the lock ("{...}").
extern QString RestartMutexGuid;

/// Takes the lock of the GUID given as "/Mutex:{GUID}" in the first argument
/// after the program, else of a fresh GUID. While another process holds it:
/// waits one second and tries once more. Answers false when it is still
/// held (the program then ends silently with 0).
bool AcquireInstanceMutex(const QStringList &arguments);

/// Lets go of the lock; when a restart was asked for (RestartRequested),
/// starts the program again with "/Mutex:" and the GUID.
void ReleaseAndRestart();

/// The lock file of a GUID.
QString RestartLockFile(const QString &guid);

/// Starts a program detached (program, arguments); tests put their own.
using TRestartLauncher = std::function<bool(const QString &, const QStringList &)>;
void SetRestartLauncher(TRestartLauncher launcher);
