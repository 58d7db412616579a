#pragma once

// GlbDbU: the update of the global database.

#include "dbupdate/Update_DbU.h"

namespace zapra::dbupdate {

/// `UpdateDatabase` with the connection name ZAPRA_GLBDB and "Global DB".
void UpdateGlobalDb(const UpdateEnvironment &env);

} // namespace zapra::dbupdate
