#pragma once

#include <QString>

namespace zapra::db {

/// How a copy through backup and restore went (below).
struct TBackupRestoreRun
{
    /// How long both steps together may run (ms); a step still running then
    /// is killed.
    int timeoutMs = 120000;
    /// A step that reports nothing for this long (ms) is stuck (a damaged
    /// page it cannot get past) and is killed: a large, sound file keeps
    /// reporting the records it copies.
    int stallMs = 20000;

    /// Why it failed: the program's own words, or why it did not end.
    QString error;
    /// The table the backup step was copying when it failed (empty when it
    /// failed elsewhere).
    QString table;
    /// The backup program is not installed: nothing was read.
    bool toolMissing = false;
    /// The step was stopped for reporting nothing (see stallMs).
    bool stalled = false;
};

/// Makes `target` a new database holding what `source` holds, through the
/// engine's own backup and restore (gbak, run as child processes with the
/// environment of this one, so the same FIREBIRD root and lock folder). The
/// target's pages are all written anew, its indexes built anew: damage of
/// the source's pages that reading its rows did not show cannot reach a
/// reader of the target. False with what happened in `run`; no target is
/// left behind then. `userName` empty: the engine's default.
bool copyThroughBackupAndRestore(const QString &source, const QString &target, const QString &userName,
                                 TBackupRestoreRun &run);

/// The gbak program used above: the one set below, else the one on PATH,
/// else Debian's.
QString backupProgram();
/// Names the gbak program to use (empty: look it up as above) and returns
/// the one named before; tests name one that is not there.
QString SetBackupProgram(const QString &path);

/// The Debian package that installs backupProgram().
inline constexpr const char *BackupProgramPackage = "firebird3.0-utils";

} // namespace zapra::db
