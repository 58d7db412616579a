#pragma once

// One drawing's bill of material as the extra-items window shows it (parts,
// then the extra items numbered on), and the drawing's stored extra items
// as rows that are edited and deleted one at a time, each by its own id.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// The grid rows of PartList and ExtraItemList: number, type, designation,
/// dimension, quantity, total weight (pounds when `imperial`), material
/// and, with `prices`, the total price. Parts are numbered by their KB_POS,
/// the extra items on from the number of parts. `materialName` gives W_BZ
/// of a material number. A type code that is no number throws
/// std::invalid_argument (BtlKbezIdToName's text).
QList<QStringList> BillOfMaterialRows(bool prices, bool imperial, const std::function<QString(int)> &materialName);

/// One stored KONETR10 row; weights in kg.
struct TStoredExtraItem
{
    qint64 Id = 0;
    QString KE_BTL_ZUS;
    QString KE_BEZ;
    QString KE_ZUS;
    int KE_ANZ = 0;
    double KE_GEW = 0;
    QString KE_WST;
    double KE_PRS = 0;
};

/// The rows of one support in the order they were stored.
QList<TStoredExtraItem> ReadStoredExtraItems(db::Connection &project, std::int64_t key);

/// Writes every column of the row with that id. A text longer than its
/// column or a quantity outside 16 bits throws zapra::data::ERecordRefused;
/// database errors throw zapra::db::DbError.
void UpdateStoredExtraItem(db::Connection &project, const TStoredExtraItem &item);

/// Deletes the row with that id.
void DeleteStoredExtraItem(db::Connection &project, qint64 id);

} // namespace zapra::lists
