/*
 * Turns the parts and extra items held in memory into grid rows, and reads, updates and deletes
 * stored extra items in KONETR10. BillOfMaterialRows works on the global PartList and
 * ExtraItemList, so both must hold the drawing before it is called. The stored items bypass these
 * lists: ReadStoredExtraItems delivers ids that the update and delete statements then use to reach
 * a single row.
 */
#include "lists/uExtraItemRows.h"

#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uTableColumns.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

namespace zapra::lists {

QList<QStringList> BillOfMaterialRows(bool prices, bool imperial, const std::function<QString(int)> &materialName)
{
    QList<QStringList> rows;
    // Applied to part weights alone; pounds result from dividing the kilograms by
    // ExtraItemLbsToKg.
    const double toShown = imperial ? 1.0 / ExtraItemLbsToKg : 1.0;
    // Both lists count from 1 to Count inclusive. The weight and price columns are quantity times
    // unit value, and material number 0 gives an empty text without asking materialName.
    for (int i = 1; i <= PartList.Count; ++i) {
        QStringList row{QString::number(PartList.KB_POS[i]),
                        PartList.KB_BTL_ZUS[i],
                        BtlKbezIdToName(PartList.KB_KBEZ[i]),
                        PartList.KB_ZUS[i],
                        QString::number(PartList.KB_ANZ[i]),
                        FloatToStrWidth(5, 2, PartList.KB_ANZ[i] * PartList.KB_GEW[i] * toShown),
                        PartList.KB_WST[i] == 0 ? QString() : materialName(PartList.KB_WST[i])};
        if (prices)
            row << FloatToStrWidth(8, 2, PartList.KB_ANZ[i] * PartList.KB_PRS[i]);
        rows << row;
    }
    // Extra items hold pounds already when the support works in them
    // (LoadExtraItems converts).
    for (int i = 1; i <= ExtraItemList.Count; ++i) {
        const T_KE_Rec &item = ExtraItemList.Entry(i);
        // Numbering goes on from the part count: after 12 parts the first extra item is 13. The
        // material is already a text here and needs no lookup.
        QStringList row{QString::number(PartList.Count + i), item.KE_BTL_ZUS, item.KE_BEZ, item.KE_ZUS,
                        QString::number(item.KE_ANZ), FloatToStrWidth(5, 2, item.KE_ANZ * item.KE_GEW), item.KE_WST};
        if (prices)
            row << FloatToStrWidth(8, 2, item.KE_ANZ * item.KE_PRS);
        rows << row;
    }
    return rows;
}

QList<TStoredExtraItem> ReadStoredExtraItems(db::Connection &project, std::int64_t key)
{
    QList<TStoredExtraItem> items;
    QSqlQuery q = project.exec(QStringLiteral("SELECT ID, KE_BTL_ZUS, KE_BEZ, KE_ZUS, KE_ANZ, KE_GEW, KE_WST, KE_PRS "
                                              "FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY KE_F_NR_AUS, ID"),
                               {static_cast<qlonglong>(key)});
    // A NULL column becomes an empty text or 0.
    while (q.next()) {
        TStoredExtraItem item;
        item.Id = q.value(0).toLongLong();
        item.KE_BTL_ZUS = q.value(1).toString();
        item.KE_BEZ = q.value(2).toString();
        item.KE_ZUS = q.value(3).toString();
        item.KE_ANZ = q.value(4).toInt();
        item.KE_GEW = q.value(5).toDouble();
        item.KE_WST = q.value(6).toString();
        item.KE_PRS = q.value(7).toDouble();
        items << item;
    }
    return items;
}

void UpdateStoredExtraItem(db::Connection &project, const TStoredExtraItem &item)
{
    const data::TTableColumns &table = data::TableColumns(project, QStringLiteral("KONETR10"));
    // The order follows the question marks of the statement, with the id last for the WHERE
    // clause. The fitting calls run before the statement, so a refused text or quantity leaves the
    // stored row as it was.
    const QVariantList values{table.FitText(QStringLiteral("KE_BTL_ZUS"), item.KE_BTL_ZUS),
                              table.FitText(QStringLiteral("KE_BEZ"), item.KE_BEZ),
                              table.FitText(QStringLiteral("KE_ZUS"), item.KE_ZUS),
                              table.FitInteger(QStringLiteral("KE_ANZ"), item.KE_ANZ),
                              item.KE_GEW,
                              table.FitText(QStringLiteral("KE_WST"), item.KE_WST),
                              item.KE_PRS,
                              item.Id};
    project
        .exec(QStringLiteral("UPDATE KONETR10 SET KE_BTL_ZUS = ?, KE_BEZ = ?, KE_ZUS = ?, KE_ANZ = ?, KE_GEW = ?, "
                             "KE_WST = ?, KE_PRS = ? WHERE ID = ?"),
              values)
        .finish();
}

void DeleteStoredExtraItem(db::Connection &project, qint64 id)
{
    // An id without a row deletes nothing.
    project.exec(QStringLiteral("DELETE FROM KONETR10 WHERE ID = ?"), {id}).finish();
}

} // namespace zapra::lists
