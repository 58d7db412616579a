#pragma once

// Hanger marks of the stored supports: where a project wants them unique,
// the input form and the import ask here before a support is stored.

#include <QString>

#include <cstdint>

/// Whether a stored support of the current project other than `ownKey`
/// (K_NR x 1,000,000 + K_LFD_NR; 0 for a new drawing) has exactly the hanger
/// mark `mark`; a support that holds the mark itself keeps it. Runs in the
/// caller's transaction when one is open, so a batch sees the supports it
/// holds.
bool HangerMarkTakenElsewhere(const QString &mark, std::int64_t ownKey);
