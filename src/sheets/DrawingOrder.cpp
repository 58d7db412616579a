/*
 * Numbers the drawings of a print list in KONSTR10. The key texts are parsed first, then one
 * transaction clears the project's old positions and writes the new ones, and SupportTablesChanged
 * runs once the commit is through.
 */
#include "sheets/DrawingOrder.h"

#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QList>

#include <cstdint>
#include <stdexcept>

namespace zapra::sheets {

void SaveDrawingOrder(int projectId, const QStringList &keys)
{
    QList<qint64> checked;
    for (const QString &text : keys) {
        bool ok = false;
        const qint64 key = text.trimmed().toLongLong(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("\"%1\" is not a support key; the order was not saved.").arg(text).toStdString());
        checked.append(key);
    }
    if (DM_ZAPRA_PRJDB == nullptr)
        throw db::DbError(QStringLiteral("The project database is not open."));
    db::Connection &connection = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    {
        db::TransactionGuard transaction(connection);
        connection.exec(
            QStringLiteral("UPDATE KONSTR10 SET K_SAV_ORDER = 0 WHERE K_PRJINF_ID = ? AND K_SAV_ORDER <> 0"),
            {projectId});
        // Positions start at 1 because 0 marks a drawing without one. A key listed twice keeps its
        // later position: keys 7, 9, 7 leave 9 at 2 and 7 at 3.
        for (int r = 0; r < checked.size(); ++r)
            connection.exec(QStringLiteral("UPDATE KONSTR10 SET K_SAV_ORDER = ? WHERE K_F_NR_AUS = ?"),
                            {r + 1, QVariant::fromValue(checked[r])});
        transaction.commit();
    }
    SupportTablesChanged();
}

} // namespace zapra::sheets
