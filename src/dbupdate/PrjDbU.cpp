/*
 * Runs the shared single-database update for the project database.
 */
#include "dbupdate/PrjDbU.h"

namespace zapra::dbupdate {

void UpdateProjectDb(const UpdateEnvironment &env)
{
    UpdateDatabase(env, QStringLiteral("ZAPRA_PRJDB"), QStringLiteral("Project DB"));
}

} // namespace zapra::dbupdate
