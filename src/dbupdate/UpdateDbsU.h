#pragma once

// UpdateDbsU: both databases, the global one first.

#include "dbupdate/Update_DbU.h"

namespace zapra::dbupdate {

/// Title, then the global database, then the project database. A failure of
/// the global update propagates at once: the project database is untouched.
void UpdateAllDatabases(const UpdateEnvironment &env);

} // namespace zapra::dbupdate
