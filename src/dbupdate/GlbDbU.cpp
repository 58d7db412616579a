/*
 * Runs the shared single-database update for the global database.
 */
#include "dbupdate/GlbDbU.h"

namespace zapra::dbupdate {

void UpdateGlobalDb(const UpdateEnvironment &env)
{
    UpdateDatabase(env, QStringLiteral("ZAPRA_GLBDB"), QStringLiteral("Global DB"));
}

} // namespace zapra::dbupdate
