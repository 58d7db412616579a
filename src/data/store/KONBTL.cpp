/*
 * Moves the parts list between the global PartList and the rows of KONBTL10. Saving has two
 * halves: CheckedPartListRows turns the leading positions in use into rows of values and throws on
 * a refusal before a row is written, then InsertPartListRows writes them. Writing takes the key
 * from PartList.KB_F_NR_AUS, while LoadPartList takes it from CurrentSupportKeyText. Saving only
 * appends, so the rows already stored under the key must be removed with DeletePartList first or
 * the list is stored twice.
 */
#include "data/store/KONBTL.h"

#include "common/ListTotals.h"
#include "common/diafeld.h"
#include "data/store/uTableColumns.h"
#include "platform/db/Connection.h"

#include <QSqlQuery>

#include <vector>

using zapra::data::ERecordRefused;

namespace {

// The order is binding: PartListRows lists its values in it and LoadPartList reads q.value(0) to
// q.value(14) by it. A column added or moved here must change in both, and in PartListColumnCount.
const QString PartListColumns = QStringLiteral("KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, KB_BREITE_2, KB_ZUS, "
                                       "KB_ZUS_I, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_HD_KZ");
constexpr int PartListColumnCount = 15;

} // namespace

void ClearPartList()
{
    PartList.Count = 0;
    PartList.KB_F_NR_AUS = 0;
    const QString blank = QStringLiteral(" ");
    // All 24 positions are reset, not just those up to Count: the end of the list is found by
    // KB_BTL_8, so a number left behind would join the list once the positions before it are
    // filled.
    for (int i = 1; i <= TPartPositions<int>::Count; ++i) {
        PartList.KB_POS[i] = 0;
        PartList.KB_BTL_8[i] = 0;
        PartList.KB_BTL[i] = blank;
        PartList.KB_BTL_ZUS[i] = blank;
        PartList.KB_BREITE[i] = 0;
        PartList.KB_BREITE_2[i] = 0;
        PartList.KB_ZUS[i] = blank;
        PartList.KB_ZUS_I[i] = blank;
        PartList.KB_ANZ[i] = 0;
        PartList.KB_KBEZ[i] = blank;
        PartList.KB_PRS[i] = 0.0;
        PartList.KB_WST[i] = 0;
        PartList.KB_GEW[i] = 0.0;
        PartList.KB_HD_KZ[i] = false;
    }
}

namespace {

/// The rows of the positions in use, each checked against its columns.
std::vector<QVariantList> PartListRows(zapra::db::Connection &db)
{
    const zapra::data::TTableColumns &table = zapra::data::TableColumns(db, QStringLiteral("KONBTL10"));
    if (PartList.KB_F_NR_AUS <= 0)
        throw ERecordRefused(QStringLiteral("The parts list cannot be stored: it has no support key."));
    std::vector<QVariantList> rows;
    // Stops at the first free position: with KB_BTL_8 set at 1, 2 and 4, two rows result and
    // position 4 is not stored. The range test must come first, since a full list would otherwise
    // read position 25 and throw.
    for (int i = 1; i <= TPartPositions<int>::Count && PartList.KB_BTL_8[i] != 0; ++i) {
        rows.push_back({static_cast<qlonglong>(PartList.KB_F_NR_AUS),
                        PartList.KB_POS[i],
                        PartList.KB_BTL_8[i],
                        table.FitText(QStringLiteral("KB_BTL"), PartList.KB_BTL[i]),
                        table.FitText(QStringLiteral("KB_BTL_ZUS"), PartList.KB_BTL_ZUS[i]),
                        PartList.KB_BREITE[i],
                        PartList.KB_BREITE_2[i],
                        table.FitText(QStringLiteral("KB_ZUS"), PartList.KB_ZUS[i]),
                        table.FitText(QStringLiteral("KB_ZUS_I"), PartList.KB_ZUS_I[i]),
                        PartList.KB_ANZ[i],
                        table.FitText(QStringLiteral("KB_KBEZ"), PartList.KB_KBEZ[i]),
                        PartList.KB_PRS[i],
                        PartList.KB_WST[i],
                        // The unit weight as every list states it: rounded
                        // once here, so that every total over stored parts
                        // adds the same cents.
                        zapra::RoundCents(PartList.KB_GEW[i]),
                        PartList.KB_HD_KZ[i] ? 1 : 0});
    }
    return rows;
}

} // namespace

void CheckPartList()
{
    // The rows are built for their checks alone and dropped.
    CheckedPartListRows();
}

std::vector<QVariantList> CheckedPartListRows()
{
    // An empty list leaves before the key check, so it is accepted even without a support key.
    if (PartList.KB_BTL_8[1] == 0)
        return {};
    return PartListRows(zapra::data::ProjectConnection());
}

bool InsertPartListRows(const std::vector<QVariantList> &rows)
{
    if (rows.empty())
        return false;
    zapra::db::Connection &db = zapra::data::ProjectConnection();
    static const QString insert =
        QStringLiteral("INSERT INTO KONBTL10 (%1) VALUES (%2)").arg(PartListColumns, zapra::data::ParameterMarks(PartListColumnCount));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        db.runKept(insert, rows[i]);
        // Advances with each written row: if the third insert throws, Count stays at 2, and a
        // rollback of the rows does not reset it.
        PartList.Count = static_cast<std::int16_t>(i + 1);
    }
    return true;
}

bool SavePartList()
{
    // All positions are checked before the first row is written.
    return InsertPartListRows(CheckedPartListRows());
}

void LoadPartList()
{
    // Cleared before the key is parsed, so a key text that throws leaves an empty list, not the
    // parts of the previous support.
    ClearPartList();
    const qint64 key = zapra::data::SupportKeyFromText(CurrentSupportKeyText);
    // In the order the rows were stored (ID) and read through the support
    // key's index: ordered by ID alone, Firebird would walk the whole ID
    // index of the table. A list never holds more than 24.
    // Kept for the transaction a batch reads in (prepared once), else run once.
    zapra::data::ProjectConnection().execKept(
        QStringLiteral("SELECT FIRST 24 %1 FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY KB_F_NR_AUS, ID").arg(PartListColumns),
        {key}, [](QSqlQuery &q) {
    int i = 0;
    // FIRST 24 in the query keeps i within the positions; a 25th row would make the index throw.
    while (q.next()) {
        ++i;
        // Taken from the rows, so the key stays 0 for a support without stored parts and must be
        // set before new parts are saved.
        PartList.KB_F_NR_AUS = q.value(0).toLongLong();
        PartList.KB_POS[i] = static_cast<std::int16_t>(q.value(1).toInt());
        PartList.KB_BTL_8[i] = q.value(2).toInt();
        PartList.KB_BTL[i] = q.value(3).toString();
        PartList.KB_BTL_ZUS[i] = q.value(4).toString();
        PartList.KB_BREITE[i] = static_cast<std::int16_t>(q.value(5).toInt());
        PartList.KB_BREITE_2[i] = static_cast<std::int16_t>(q.value(6).toInt());
        PartList.KB_ZUS[i] = q.value(7).toString();
        PartList.KB_ZUS_I[i] = q.value(8).toString();
        PartList.KB_ANZ[i] = static_cast<std::int16_t>(q.value(9).toInt());
        PartList.KB_KBEZ[i] = q.value(10).toString();
        PartList.KB_PRS[i] = q.value(11).toDouble();
        PartList.KB_WST[i] = static_cast<std::int16_t>(q.value(12).toInt());
        PartList.KB_GEW[i] = q.value(13).toDouble();
        PartList.KB_HD_KZ[i] = q.value(14).toInt() != 0;
        PartList.Count = static_cast<std::int16_t>(i);
    }
        });
}

void DeletePartList(std::int64_t key)
{
    zapra::data::ProjectConnection().execKept(QStringLiteral("DELETE FROM KONBTL10 WHERE KB_F_NR_AUS = ?"),
                                          {static_cast<qint64>(key)});
}
