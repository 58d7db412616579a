/*
 * Copies or moves drawings inside the project database. A copy reserves a block of running numbers
 * from the user's FIRDAT counter, maps each old key to a new one, and rewrites the drawing, parts
 * and extra rows under the new keys. Two connections take part: the rows are written in the
 * project transaction, which stays open while the counter is advanced and committed on the global
 * connection, and is committed last. A move only sets another project number on the stored rows.
 */
#include "lists/uCopyDrawings.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "lists/uKeyLists.h"
#include "lists/uTableCopy.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"

#include <QHash>
#include <QSqlQuery>

#include <functional>

#include <optional>

namespace zapra::lists {

namespace {

const QString ScriptRule = QStringLiteral("/******************************************************************************/");

QString KeyListText(std::span<const qint64> keys)
{
    QStringList texts;
    texts.reserve(qsizetype(keys.size()));
    for (qint64 key : keys)
        texts << QString::number(key);
    return texts.join(QStringLiteral(", "));
}

/// The three temporary tables emptied.
const char *const EmptyTemporaryTables[] = {"DELETE FROM KONSTR10_TMP WHERE 1 = 1", "DELETE FROM KONBTL10_TMP WHERE 1 = 1",
                                            "DELETE FROM KONETR10_TMP WHERE 1 = 1"};

} // namespace

// Only composes text; CopyDrawingsIntoProject puts it in its result and copies the rows through
// TTableCopy instead. Both number the drawings alike, one number per key in list order from
// firstRunning, so a change to the numbering has to be made in both.
QString CopyDrawingsScript(qint64 sourceProject, qint64 targetProject, int user, int firstRunning,
                           std::span<const qint64> keys)
{
    QStringList lines;
    const QString empty;
    // The field width of 6 pads shorter project numbers on the left, so the banner keeps its
    // length for numbers of up to six digits.
    lines << ScriptRule
          << QStringLiteral("/****Copy drawings from Project (id = %1) to Project (ID = %2)****/")
                 .arg(sourceProject, 6)
                 .arg(targetProject, 6)
          << ScriptRule << empty;
    lines << ScriptRule << QStringLiteral("/****                    First of all empty temp table                     ****/")
          << ScriptRule;
    // Rows left in the temporary tables would be inserted into the original tables by the last
    // step, so they are emptied before they are filled.
    for (const char *sql : EmptyTemporaryTables)
        lines << QString::fromLatin1(sql) + u';';
    lines << empty << ScriptRule
          << QStringLiteral("/****                 Copy records into temp tables                        ****/") << ScriptRule;
    const QString list = KeyListText(keys);
    lines << QStringLiteral("INSERT INTO KONSTR10_TMP SELECT * FROM KONSTR10 WHERE K_F_NR_AUS in (%1);").arg(list)
          << QStringLiteral("INSERT INTO KONBTL10_TMP SELECT * FROM KONBTL10 WHERE KB_F_NR_AUS in (%1);").arg(list)
          << QStringLiteral("INSERT INTO KONETR10_TMP SELECT * FROM KONETR10 WHERE KE_F_NR_AUS in (%1);").arg(list);
    // Starts one too low because the loop counts up first: firstRunning 41 with three keys gives
    // 41, 42 and 43.
    int running = firstRunning - 1;
    for (qint64 oldKey : keys) {
        ++running;
        const qint64 newKey = ComposeSupportKey(user, running);
        lines << empty << ScriptRule
              << QStringLiteral("/****            Update temp tables records for %1                ****/").arg(oldKey)
              << ScriptRule
              << QStringLiteral("UPDATE KONSTR10_TMP SET ID = 0, K_PRJINF_ID = %1, K_NR = %2, K_LFD_NR = %3, K_F_NR_AUS = "
                                "%4 WHERE K_F_NR_AUS = %5;")
                     .arg(targetProject)
                     .arg(user)
                     .arg(running)
                     .arg(newKey)
                     .arg(oldKey)
              << QStringLiteral("UPDATE KONBTL10_TMP SET ID = 0, KB_F_NR_AUS = %1 WHERE KB_F_NR_AUS = %2;").arg(newKey).arg(oldKey)
              << QStringLiteral("UPDATE KONETR10_TMP SET ID = 0, KE_F_NR_AUS = %1 WHERE KE_F_NR_AUS = %2;").arg(newKey).arg(oldKey);
    }
    lines << empty << ScriptRule
          << QStringLiteral("/****      Copy records back from temp tables into original tables         ****/") << ScriptRule
          << QStringLiteral("INSERT INTO KONSTR10 SELECT * FROM KONSTR10_TMP WHERE 1 = 1;")
          << QStringLiteral("INSERT INTO KONBTL10 SELECT * FROM KONBTL10_TMP WHERE 1 = 1;")
          << QStringLiteral("INSERT INTO KONETR10 SELECT * FROM KONETR10_TMP WHERE 1 = 1;");
    lines << empty << ScriptRule
          << QStringLiteral("/****                     Clean up: Empty temp table                       ****/") << ScriptRule;
    for (const char *sql : EmptyTemporaryTables)
        lines << QString::fromLatin1(sql) + u';';
    return lines.join(u'\n');
}

TCopyDrawingsResult CopyDrawingsIntoProject(std::span<const qint64> keys, qint64 sourceProject, qint64 targetProject,
                                            const QString &firstDrawing)
{
    TCopyDrawingsResult result;
    db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    db::Connection &global = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB;
    // Declared outside the try but begun inside it, so a transaction that cannot start ends in a
    // message and not in an exception. Each return before the commit destroys the guard, which
    // rolls the copied rows back.
    std::optional<db::TransactionGuard> projectTransaction;
    try {
        projectTransaction.emplace(project);
        const int user = DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_NR")).asInteger();
        // Read from the table and not from the FIRDAT dataset, whose row may be older. The value
        // is compared once more when the counter is advanced.
        const int firstRunning =
            global.scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = ?"), {user}).toInt();
        // Added in 64 bits, so the sum cannot overflow before it is compared with the limit. First
        // number 41 and three keys give 43 as the last one.
        const qint64 last = qint64(firstRunning) + qint64(keys.size()) - 1;
        if (last > MaxLfdNr) {
            result.message = QStringLiteral("The copies would need the running numbers %1 to %2, but the highest "
                                            "running number is %3: nothing was copied.")
                                 .arg(firstRunning)
                                 .arg(last)
                                 .arg(MaxLfdNr);
            return result;
        }
        // A counter standing on a stored number (a restored or copied
        // database) would clash on the first insert.
        const QVariant taken = project.scalar(
            QStringLiteral("SELECT MIN(K_F_NR_AUS) FROM KONSTR10 WHERE K_F_NR_AUS BETWEEN ? AND ?"),
            {qlonglong(ComposeSupportKey(user, firstRunning)), qlonglong(ComposeSupportKey(user, int(last)))});
        // MIN over no rows yields null, so null means that the whole block is free. Otherwise the
        // lowest taken key gives its running number as the remainder by 1000000.
        if (!taken.isNull()) {
            result.message = CounterOnStoredNumberText(user, int(taken.toLongLong() % 1000000));
            return result;
        }
        // Set only after both checks, so a refused copy returns no script, while a copy that fails
        // further down still does.
        result.script = CopyDrawingsScript(sourceProject, targetProject, user, firstRunning, keys);

        // The rows of the script, copied by column name with their new
        // numbers and IDs drawn anew (one key group of drawings in memory
        // at a time; the temporary tables have no index, so renumbering in
        // them row by row grew with the square of the drawings).
        QHash<qint64, qint64> newKeys;
        // The new numbers follow the order of the keys and not the order in which the rows are
        // read later, which is why the map is complete before the first select.
        int running = firstRunning - 1;
        for (qint64 oldKey : keys)
            newKeys.insert(oldKey, ComposeSupportKey(user, ++running));
        TTableCopy drawings(project, QStringLiteral("KONSTR10"));
        TTableCopy parts(project, QStringLiteral("KONBTL10"));
        TTableCopy extras(project, QStringLiteral("KONETR10"));
        for (TTableCopy *table : {&drawings, &parts, &extras})
            table->SetSourceFile(project.database().databaseName());
        // Within a group the drawings are written before their parts and extra items, and the next
        // group starts only after all three.
        for (size_t first = 0; first < keys.size(); first += KeyGroupSize) {
            const std::span<const qint64> group = keys.subspan(first, std::min<size_t>(KeyGroupSize, keys.size() - first));
            const auto copyGroup = [&](TTableCopy &table, const char *sql, const char *keyColumn,
                                       const std::function<void(QVariantList &, qint64)> &renumber) {
                std::vector<QVariantList> rows;
                // The rows are collected completely before the first one is written, because the
                // select reads the same table that Write adds to.
                ForEachKeyGroup(project, QString::fromLatin1(sql), group, [&](QSqlQuery &query) { table.Collect(query, rows); });
                const int keyAt = table.ColumnIndex(QString::fromLatin1(keyColumn));
                const int idAt = table.ColumnIndex(QStringLiteral("ID"));
                for (QVariantList &row : rows) {
                    // The select returns only rows whose key is in the group, so the lookup finds
                    // an entry for each row and never falls back to 0.
                    const qint64 newKey = newKeys.value(row.at(keyAt).toLongLong());
                    row[keyAt] = newKey;
                    row[idAt] = 0;
                    if (renumber)
                        renumber(row, newKey);
                    table.Write(row);
                }
            };
            // Only drawing rows also carry the project, the user and the running number; the last
            // is the remainder of the new key, so it cannot differ from it. Parts and extra items
            // need just the key and the ID and pass no function.
            copyGroup(drawings, "SELECT * FROM KONSTR10 WHERE K_F_NR_AUS IN (%1)", "K_F_NR_AUS",
                      [&](QVariantList &row, qint64 newKey) {
                          row[drawings.ColumnIndex(QStringLiteral("K_PRJINF_ID"))] = targetProject;
                          row[drawings.ColumnIndex(QStringLiteral("K_NR"))] = user;
                          row[drawings.ColumnIndex(QStringLiteral("K_LFD_NR"))] = int(newKey % 1000000);
                      });
            // Ordered by ID so that the copies are written in the sequence of their originals.
            copyGroup(parts, "SELECT * FROM KONBTL10 WHERE KB_F_NR_AUS IN (%1) ORDER BY ID", "KB_F_NR_AUS", {});
            copyGroup(extras, "SELECT * FROM KONETR10 WHERE KE_F_NR_AUS IN (%1) ORDER BY ID", "KE_F_NR_AUS", {});
        }

        // The counter in a transaction of its own, committed first.
        try {
            // If the project commit fails after this one, some numbers stay unused. The other way
            // round, a failure would leave stored drawings on numbers the counter still hands out.
            db::TransactionGuard counter(global);
            // The old value in the WHERE detects a counter moved by someone else since it was
            // read: no row matches then and the copy is given up. After the copies 41 to 43 the
            // counter is set to 44.
            const QSqlQuery moved = global.exec(
                QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = ? WHERE F_NR = ? AND F_LFD_NR = ?"),
                {running + 1, user, firstRunning});
            if (moved.numRowsAffected() != 1)
                throw db::DbError(QStringLiteral("The drawing counter of the user changed during the copy."));
            counter.commit();
        } catch (const std::exception &e) {
            result.message = QStringLiteral("Copying records aborted - Can't get new drawing number") + u'\n'
                             + DatabaseErrorText(e);
            return result; // the project transaction rolls back
        }
        projectTransaction->commit();
    } catch (const std::exception &e) {
        result.message = QStringLiteral("Error during copy of drawing %1 occured").arg(firstDrawing) + u'\n'
                         + DatabaseErrorText(e);
        return result;
    }
    // The copy is already committed here, so a failed refresh is only logged and the result still
    // becomes ok.
    try {
        DM_ZAPRA_GLOBDAT->FIRDAT.refresh();
    } catch (const std::exception &e) {
        qWarning("FIRDAT cannot be read again: %s", e.what());
    }
    // Reached only after the commit; the early returns skip it because they stored nothing.
    SupportTablesChanged();
    result.ok = true;
    return result;
}

void MoveDrawingsIntoProject(std::span<const qint64> keys, qint64 targetProject)
{
    // An empty list begins no transaction and reports no change.
    if (keys.empty())
        return;
    db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    db::TransactionGuard transaction(project);
    // The keys go into %1 group by group and the target project is bound to the question mark. An
    // update returns no rows, so the row callback stays empty. An exception in a later group also
    // undoes the earlier ones, as the commit follows the last group.
    ForEachKeyGroup(project, QStringLiteral("update Konstr10 set K_PRJINF_ID = ? where K_F_NR_AUS IN (%1)"), keys, {},
                    {targetProject});
    transaction.commit();
    SupportTablesChanged();
}

} // namespace zapra::lists
