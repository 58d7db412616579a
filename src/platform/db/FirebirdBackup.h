#pragma once

#include <QString>

namespace zapra::db {

/// Makes `target` a new database holding what `source` holds, through the
/// engine's own backup and restore (gbak, run as child processes with the
/// environment of this one, so the same FIREBIRD root and lock folder). The
/// target's pages are all written anew, its indexes built anew: damage of
/// the source's pages that reading its rows did not show cannot reach a
/// reader of the target. Each of the two steps may run `timeoutMs`; a step
/// still running then is killed. False with the reason in `error`; no
/// target is left behind then. `userName` empty: the engine's default.
bool copyThroughBackupAndRestore(const QString &source, const QString &target, const QString &userName,
                                 int timeoutMs, QString *error);

/// The gbak program used above: the one on PATH, else Debian's.
QString backupProgram();

} // namespace zapra::db
