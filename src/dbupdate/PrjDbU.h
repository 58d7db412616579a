#pragma once

// PrjDbU: the update of the project database.

#include "dbupdate/Update_DbU.h"

namespace zapra::dbupdate {

/// `UpdateDatabase` with the connection name ZAPRA_PRJDB and "Project DB".
void UpdateProjectDb(const UpdateEnvironment &env);

} // namespace zapra::dbupdate
