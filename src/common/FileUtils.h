#pragma once

#include <QString>

/// Adds the folder separator to a non-empty path that lacks one. Paths here
/// use '/'; a path ending in '\' (written on another system) is left as is.
QString AppendBackslash(const QString &path);

/// True when a file (not a folder) matches the name or wildcard mask.
bool FileMatchExists(const QString &nameOrMask);
