/*
 * Finds the given drawings that carry K_KONST_KZ 'M', querying them one key group at a time and
 * gathering the hits in one set, which stays empty when none is marked.
 */
#include "lists/uDeleteDrawings.h"

#include "lists/uKeyLists.h"

#include <QSqlQuery>

namespace zapra::lists {

QSet<qint64> ProtectedSupportKeys(db::Connection &project, std::span<const qint64> keys)
{
    QSet<qint64> found;
    ForEachKeyGroup(project,
                    QStringLiteral("select K_F_NR_AUS, K_POS_NR FROM KONSTR10 WHERE K_KONST_KZ = 'M' and "
                                   "K_F_NR_AUS in (%1)"),
                    keys, [&](QSqlQuery &query) {
                        while (query.next())
                            found.insert(query.value(0).toLongLong());
                    });
    return found;
}

} // namespace zapra::lists
