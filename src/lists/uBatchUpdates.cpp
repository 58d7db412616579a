/*
 * Composes one UPDATE text with named placeholders and runs it over ranges of drawing keys. The
 * Build functions fill the text lines and the value list side by side, and RunDrawingUpdate binds
 * those values by position before the range bounds, so both must keep the same order. SplitMark
 * and ReplaceInMark do in memory the replacement that BuildMarkReplacement words in SQL; a change
 * to one needs the same change in the other.
 */
#include "lists/uBatchUpdates.h"

#include "lists/uKeyLists.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QSqlQuery>

#include <algorithm>

namespace zapra::lists {

TDrawingUpdate BuildHeaderUpdate(const std::vector<std::pair<QString, QVariant>> &assignments)
{
    TDrawingUpdate update;
    update.lines << QStringLiteral("update konstr10 set");
    for (const auto &[column, value] : assignments) {
        // The value list is still empty for the first column only, so the line has to be added
        // before its value: K_A and K_B give "  K_A = :K_A" and ", K_B = :K_B".
        update.lines << (update.values.empty() ? QStringLiteral("  ") : QStringLiteral(", "))
                            + QStringLiteral("%1 = :%1").arg(column);
        update.values.emplace_back(column, value);
    }
    return update;
}

TDrawingUpdate BuildCheckedByUpdate(const QString &checker, const QDate &date)
{
    TDrawingUpdate update;
    update.lines << QStringLiteral("update konstr10 set") << QStringLiteral("K_PRUEF     = :K_PRUEF,")
                 << QStringLiteral("K_DAT_PRUEF = :K_DAT_PRUEF");
    update.values = {{QStringLiteral("K_PRUEF"), checker}, {QStringLiteral("K_DAT_PRUEF"), date}};
    return update;
}

TDrawingUpdate BuildMarkReplacement(int start, int count, const QString &text)
{
    const int first = std::max(start, 1);
    TDrawingUpdate update;
    update.lines << QStringLiteral("update konstr10")
                 << QStringLiteral("  set K_POS_NR = SUBSTRING(K_POS_NR FROM CAST(:START1 AS INTEGER) FOR CAST(:LENGTH1 AS INTEGER))")
                 << QStringLiteral("               || CAST(:REPLACE_TEXT AS VARCHAR(32))")
                 << QStringLiteral("               || SUBSTRING(K_POS_NR FROM CAST(:START2 AS INTEGER) FOR CAST(:LENGTH2 AS INTEGER))");
    // With start 3, count 2 and text "X", LENGTH1 is 2 and START2 is 5, so "ABCDEF" becomes
    // "ABXEF". START2 and LENGTH2 take at most 100 characters of the rest.
    update.values = {{QStringLiteral("START1"), 1},
                     {QStringLiteral("LENGTH1"), first - 1},
                     {QStringLiteral("REPLACE_TEXT"), text},
                     {QStringLiteral("START2"), first + std::max(count, 0)},
                     {QStringLiteral("LENGTH2"), 100}};
    return update;
}

void RunDrawingUpdate(db::Connection &project, const TDrawingUpdate &update, std::span<const qint64> keys)
{
    db::TransactionGuard transaction(project);
    // The ranges are read in the transaction that writes: no drawing stored
    // later by someone else can fall inside one.
    const std::vector<TKeyRange> ranges = ChosenKeyRuns(project, keys);
    // With 200 ranges per statement, 450 ranges run as 200, 200 and 50. Without ranges no
    // statement runs, so the update never goes out without its WHERE line.
    for (size_t first = 0; first < ranges.size(); first += KeyRangesPerStatement) {
        const size_t count = std::min(KeyRangesPerStatement, ranges.size() - first);
        QStringList conditions;
        QVariantList values;
        for (const auto &value : update.values)
            values << value.second;
        for (size_t i = 0; i < count; ++i) {
            conditions << QStringLiteral("K_F_NR_AUS BETWEEN :FIRST_%1 AND :LAST_%1").arg(i);
            values << QVariant::fromValue<qint64>(ranges[first + i].first)
                   << QVariant::fromValue<qint64>(ranges[first + i].last);
        }
        // Values are bound in the order of their placeholders.
        const QString sql = update.Text() + QStringLiteral("\nWHERE ") + conditions.join(QStringLiteral(" OR "));
        QSqlQuery query = project.exec(sql, values);
        query.finish();
    }
    transaction.commit();
}

TMarkParts SplitMark(const QString &mark, int start, int count)
{
    const int first = std::max(start, 1);
    const int n = std::max(count, 0);
    TMarkParts parts;
    parts.before = mark.left(first - 1);
    parts.replaced = mark.mid(first - 1, n);
    // A start past the end leaves this part empty and puts the whole mark in front: "ABC" with
    // start 10 is all "before", so ReplaceInMark appends the text.
    parts.after = first - 1 + n < mark.size() ? mark.mid(first - 1 + n) : QString();
    return parts;
}

QString ReplaceInMark(const QString &mark, int start, int count, const QString &text)
{
    const TMarkParts parts = SplitMark(mark, start, count);
    return parts.before + text + parts.after;
}

} // namespace zapra::lists
