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

} // namespace zapra::db
