/*
 * Runs both database updates in sequence on one stream; env.out must be set here, although the
 * line printer accepts a null stream.
 */
#include "dbupdate/UpdateDbsU.h"

#include "dbupdate/GlbDbU.h"
#include "dbupdate/PrjDbU.h"

#include <QTextStream>

namespace zapra::dbupdate {

void UpdateAllDatabases(const UpdateEnvironment &env)
{
    QTextStream &out = *env.out;
    out << "\n\n"
        << "ZAPRA database updates\n"
        << "======================\n"
        << "\n\n";
    out.flush();
    UpdateGlobalDb(env);
    out << "\n\n";
    out.flush();
    UpdateProjectDb(env);
}

} // namespace zapra::dbupdate
