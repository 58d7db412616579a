/*
 * Moves the extra items of a support between the global ExtraItemList and the rows of KONETR10.
 * Saving builds and checks the rows first and then inserts them; replacing also removes the stored
 * rows the list was read from, and appending adds a single item. Weights are stored in kilograms:
 * loading converts them to pounds by KFields.K_EINH_KZ, so KFields must already hold the support,
 * and FromLbs makes a save convert them back. Loading goes by CurrentSupportKeyText and leaves
 * ExtraItemList.Key alone, which the caller must set before writing.
 */
#include "data/store/KONETR.h"

#include "common/diafeld.h"
#include "data/store/KFields.h"
#include "data/store/uTableColumns.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

#include <algorithm>
#include <vector>

using zapra::data::ERecordRefused;

namespace {

// RowOf lists its values in this order. LoadExtraItems has its own column list without the key, so
// its value indexes are one lower than the places here.
const QString ExtraItemColumns = QStringLiteral("KE_F_NR_AUS, KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST");
constexpr int ExtraItemColumnCount = 8;

// The key comes from ExtraItemList, not from the entry. A weightFactor of 1.0 stores the weight as
// it stands, ExtraItemLbsToKg turns pounds into kilograms.
QVariantList RowOf(const zapra::data::TTableColumns &table, const T_KE_Rec &entry, double weightFactor)
{
    return {static_cast<qlonglong>(ExtraItemList.Key),
            table.FitText(QStringLiteral("KE_BTL_ZUS"), entry.KE_BTL_ZUS),
            table.FitText(QStringLiteral("KE_BEZ"), entry.KE_BEZ),
            entry.KE_GEW * weightFactor,
            entry.KE_PRS,
            entry.KE_ANZ,
            table.FitText(QStringLiteral("KE_ZUS"), entry.KE_ZUS),
            table.FitText(QStringLiteral("KE_WST"), entry.KE_WST)};
}

void InsertRows(zapra::db::Connection &db, const std::vector<QVariantList> &rows)
{
    if (rows.empty())
        return;
    const QString insert =
        QStringLiteral("INSERT INTO KONETR10 (%1) VALUES (%2)").arg(ExtraItemColumns, zapra::data::ParameterMarks(ExtraItemColumnCount));
    for (const QVariantList &row : rows)
        db.runKept(insert, row);
}

void RequireKey()
{
    if (ExtraItemList.Key <= 0)
        throw ERecordRefused(QStringLiteral("The extra items cannot be stored: they have no support key."));
}

} // namespace

void ClearExtraItems()
{
    ExtraItemList.Key = 0;
    ExtraItemList.Count = 0;
    const QString blank = QStringLiteral(" ");
    // Resets the entries past Count too. As the key is now 0, RequireKey refuses a save of new
    // entries until the key is set again.
    for (T_KE_Rec &entry : ExtraItemList.Entries) {
        entry.KE_BTL_ZUS = blank;
        entry.KE_BEZ = blank;
        entry.KE_ZUS = blank;
        entry.KE_WST = blank;
        entry.KE_ANZ = 0;
        entry.KE_GEW = 0.0;
        entry.KE_PRS = 0.0;
    }
}

void LoadExtraItems()
{
    // Only Count is reset: entries past the loaded ones keep their old contents, so readers must
    // stop at Count. Done before the key is parsed, it leaves an empty list when that throws.
    ExtraItemList.Count = 0;
    const qint64 key = zapra::data::SupportKeyFromText(CurrentSupportKeyText);
    // Kept for the transaction a batch reads in (prepared once), else run once.
    zapra::data::ProjectConnection().execKept(
        QStringLiteral("SELECT FIRST 10 KE_BTL_ZUS, KE_BEZ, KE_GEW, KE_PRS, KE_ANZ, KE_ZUS, KE_WST FROM KONETR10 "
                       "WHERE KE_F_NR_AUS = ? ORDER BY KE_F_NR_AUS, ID"),
        {key}, [](QSqlQuery &q) {
    int i = 0;
    while (q.next()) {
        T_KE_Rec &entry = ExtraItemList.Entry(++i);
        entry.KE_BTL_ZUS = q.value(0).toString();
        entry.KE_BEZ = q.value(1).toString();
        // Stored in kg; an imperial support works in pounds, which its save
        // converts back (so that loading and saving keeps the kilograms).
        entry.KE_GEW = KFields.K_EINH_KZ ? q.value(2).toDouble() / ExtraItemLbsToKg : q.value(2).toDouble();
        entry.KE_PRS = q.value(3).toDouble();
        entry.KE_ANZ = static_cast<std::int16_t>(q.value(4).toInt());
        entry.KE_ZUS = q.value(5).toString();
        entry.KE_WST = q.value(6).toString();
        ExtraItemList.Count = static_cast<std::int16_t>(i);
    }
        });
}

namespace {

/// The rows of entries 1 to Count, each checked against its columns.
std::vector<QVariantList> ExtraItemRows(zapra::db::Connection &db, bool FromLbs)
{
    const int count = ExtraItemList.Count;
    // Count is a plain field that other code sets, so it is tested before it drives the loop: 11
    // or -1 throws, 0 gives no rows and needs no key.
    if (count < 0 || count > TExtraItemList::MaxCount)
        throw std::out_of_range("Range check error: " + std::to_string(count) + " extra items, at most 10");
    std::vector<QVariantList> rows;
    if (count == 0)
        return rows;
    RequireKey();
    const zapra::data::TTableColumns &table = zapra::data::TableColumns(db, QStringLiteral("KONETR10"));
    for (int i = 1; i <= count; ++i)
        rows.push_back(RowOf(table, ExtraItemList.Entry(i), FromLbs ? ExtraItemLbsToKg : 1.0));
    return rows;
}

} // namespace

void CheckExtraItems()
{
    // Either unit gives the same verdict, because the factor changes only KE_GEW, which is not
    // checked against its column.
    CheckedExtraItemRows(false);
}

std::vector<QVariantList> CheckedExtraItemRows(bool FromLbs)
{
    if (ExtraItemList.Count == 0)
        return {};
    return ExtraItemRows(zapra::data::ProjectConnection(), FromLbs);
}

void InsertExtraItemRows(const std::vector<QVariantList> &rows)
{
    InsertRows(zapra::data::ProjectConnection(), rows);
}

void SaveExtraItems(bool FromLbs)
{
    InsertExtraItemRows(CheckedExtraItemRows(FromLbs));
}

// Entry 1 serves as the transfer slot: the caller puts the new item there, and neither Count nor
// the other entries matter or change. The weight is stored unconverted, so it must be in
// kilograms.
void AppendExtraItem()
{
    RequireKey();
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    const zapra::data::TTableColumns &table = zapra::data::TableColumns(db, QStringLiteral("KONETR10"));
    const QVariantList row = RowOf(table, ExtraItemList.Entry(1), 1.0);
    // A support is read back with at most ten extra items (and stored again
    // with those): an eleventh would be lost at the next save.
    int stored = 0;
    db.execKept(QStringLiteral("SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = ?"),
                {static_cast<qlonglong>(ExtraItemList.Key)}, [&](QSqlQuery &q) {
                    if (q.next())
                        stored = q.value(0).toInt();
                });
    // With nine rows stored the item becomes the tenth; with ten it is refused.
    if (stored >= TExtraItemList::MaxCount)
        throw ERecordRefused(QStringLiteral("The drawing has %1 extra items already, as many as it can hold: this item is "
                                            "not stored.")
                                 .arg(stored));
    InsertRows(db, {row});
}

// Removes all rows of the key, including those past the tenth that a load leaves out;
// ReplaceExtraItemRows keeps those.
void DeleteExtraItems(std::int64_t key)
{
    zapra::data::ProjectConnection().execKept(QStringLiteral("DELETE FROM KONETR10 WHERE KE_F_NR_AUS = ?"),
                                          {static_cast<qlonglong>(key)});
}

void ReplaceExtraItems(bool FromLbs)
{
    RequireKey();
    ReplaceExtraItemRows(ExtraItemRows(zapra::data::ProjectConnection(), FromLbs));
}

// With 12 rows stored and 4 passed in, the first ten are deleted, the 4 inserted and the old 11th
// and 12th moved behind them, so the next load finds six. The rows carry the key they were built
// with, while the deletion goes by the current ExtraItemList.Key, so the key must not change in
// between. The steps belong in one transaction, or a failure could lose the deleted items.
void ReplaceExtraItemRows(const std::vector<QVariantList> &rows)
{
    RequireKey();
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    const qlonglong key = ExtraItemList.Key;
    // Collected before anything is changed, so that the split at the tenth row counts old rows
    // only.
    std::vector<qlonglong> ids;
    db.execKept(QStringLiteral("SELECT ID FROM KONETR10 WHERE KE_F_NR_AUS = ? ORDER BY KE_F_NR_AUS, ID"), {key},
                [&](QSqlQuery &q) {
                    while (q.next())
                        ids.push_back(q.value(0).toLongLong());
                });
    // The rows the list was read from (the order LoadExtraItems reads) go.
    const std::size_t read = std::min<std::size_t>(ids.size(), TExtraItemList::MaxCount);
    // Deleted by ID, because a delete by key would also take the rows past the tenth.
    for (std::size_t i = 0; i < read; ++i)
        db.execKept(QStringLiteral("DELETE FROM KONETR10 WHERE ID = ?"), {ids[i]});
    InsertRows(db, rows);
    // The rows past the tenth get keys after the written ones, in their
    // order: the list is read back first, as it was saved.
    for (std::size_t i = read; i < ids.size(); ++i)
        db.execKept(QStringLiteral("UPDATE KONETR10 SET ID = GEN_ID(GEN_KONETR10_ID, 1) WHERE ID = ?"), {ids[i]});
}
