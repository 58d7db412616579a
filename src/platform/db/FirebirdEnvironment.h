#pragma once

#include <QString>

namespace zapra::db {

/// Points the embedded Firebird engine at the program's own root folder
/// (FIREBIRD), which holds the configuration that lets several processes
/// share a database file. Must run before the client library is first used.
/// An explicit FIREBIRD in the environment is respected. Returns the root in
/// use, or an empty string when the system's default configuration applies.
QString useFirebirdRoot(const QString &candidateRoot);

/// The root beside the running program (`<program folder>/firebird`).
QString firebirdRootBesideProgram();

/// Where the embedded engine keeps its lock and shared-memory files.
/// Firebird's default, /tmp/firebird, belongs to whichever login ran first and
/// locks every other login out, so each user gets a folder of their own:
/// `explicitLock` when not empty (the environment's FIREBIRD_LOCK); else
/// `<runtimeDir>/zapra-firebird` when `runtimeDir` ($XDG_RUNTIME_DIR) is a
/// folder of this user; else `<fallbackDir>/firebird-lock`. The chosen folder
/// is created with mode 0700 (an existing one of ours is narrowed to 0700);
/// a symbolic link or a folder of another user is refused. Processes of one
/// user share the folder, which SuperClassic needs to share a database file.
/// Returns the folder, or an empty string with the reason in `error`.
QString chooseFirebirdLockFolder(const QString &explicitLock, const QString &runtimeDir, const QString &fallbackDir,
                                 QString *error);

/// Sets FIREBIRD_LOCK to `chooseFirebirdLockFolder` of this process's
/// environment. Must run before the client library is first used. Returns the
/// folder; throws DbError when no folder can be used.
QString useFirebirdLockFolder(const QString &fallbackDir);

} // namespace zapra::db
