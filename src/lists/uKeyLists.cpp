/*
 * Turns the text cells of a key column into checked numbers and runs statements over many keys in
 * bounded batches. ParseSupportKeys comes first and rejects the whole list at the first bad cell.
 * The keys then go out as IN groups through ForEachKeyGroup, or are condensed by ChosenKeyRuns
 * into ranges for ForEachKeyRangeGroup. TKeyCondition is the single-statement alternative, and its
 * reader has to pass the rows through Wanted.
 */
#include "lists/uKeyLists.h"

#include "data/store/uTableColumns.h"
#include "platform/db/Connection.h"

#include <QVariantList>

#include <algorithm>

namespace zapra::lists {

// what() gives just the fixed base text; the cell and its row number are in message().
EKeyListError::EKeyListError(const QString &cell, int row)
    : std::runtime_error("not a drawing key"),
      m_cell(cell),
      m_row(row),
      m_message(QStringLiteral("\"%1\" in row %2 is not a drawing key: nothing was done.").arg(cell).arg(row))
{
}

std::vector<qint64> ParseSupportKeys(const QStringList &cells, int firstRow)
{
    std::vector<qint64> keys;
    keys.reserve(size_t(cells.size()));
    int row = firstRow;
    for (const QString &cell : cells) {
        const QString text = cell.trimmed();
        // Digits only: toLongLong alone would take a sign and, with base 0,
        // hexadecimal; a key is never anything but a plain decimal number.
        const bool digits = !text.isEmpty()
                            && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        bool ok = false;
        const qint64 key = digits ? text.toLongLong(&ok, 10) : 0;
        // A blank or non-digit cell never sets ok, and a number above 9223372036854775807 clears
        // it. "0" converts but fails the second test, while "007" is accepted as 7.
        if (!ok || key <= 0)
            throw EKeyListError(cell, row);
        keys.push_back(key);
        ++row;
    }
    return keys;
}

void ForEachKeyGroup(db::Connection &connection, const QString &sql, std::span<const qint64> keys,
                     const std::function<void(QSqlQuery &)> &read, const QVariantList &before)
{
    // With 2500 keys this runs groups of 1000, 1000 and 500; with no keys no statement runs at
    // all.
    for (size_t first = 0; first < keys.size(); first += KeyGroupSize) {
        const size_t count = std::min<size_t>(KeyGroupSize, keys.size() - first);
        // Values are bound by position, so the placeholders for `before` must stand ahead of "%1"
        // in the statement.
        QVariantList values = before;
        values.reserve(values.size() + qsizetype(count));
        for (size_t i = first; i < first + count; ++i)
            values << QVariant::fromValue<qint64>(keys[i]);
        QSqlQuery query = connection.exec(sql.arg(data::ParameterMarks(int(count))), values);
        if (read)
            read(query);
        query.finish();
    }
}

std::vector<TKeyRange> ChosenKeyRuns(db::Connection &project, std::span<const qint64> keys)
{
    std::vector<qint64> chosen(keys.begin(), keys.end());
    // Sorting and dropping duplicates lets the loop below compare neighbours: 5, 3, 4, 9, 5
    // becomes 3, 4, 5, 9 and gives the runs 3-5 and 9-9.
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());
    // Runs of keys that follow each other: nothing else can be stored
    // inside them.
    std::vector<TKeyRange> runs;
    for (qint64 key : chosen) {
        if (!runs.empty() && runs.back().last + 1 == key)
            runs.back().last = key;
        else
            runs.push_back({key, key});
    }
    if (runs.size() <= 1)
        return runs;
    // Across a gap only the stored drawings tell whether the runs may join.
    std::vector<qint64> stored;
    QSqlQuery query = project.exec(QStringLiteral("SELECT K_F_NR_AUS FROM KONSTR10 WHERE K_F_NR_AUS BETWEEN ? AND ?"),
                                   {QVariant::fromValue<qint64>(chosen.front()), QVariant::fromValue<qint64>(chosen.back())});
    while (query.next())
        stored.push_back(query.value(0).toLongLong());
    query.finish();
    // The statement has no ORDER BY, and upper_bound below needs ascending keys.
    std::sort(stored.begin(), stored.end());
    std::vector<TKeyRange> joined;
    for (const TKeyRange &run : runs) {
        if (joined.empty()) {
            joined.push_back(run);
            continue;
        }
        // A stored drawing in the gap (not chosen, or the runs would touch)
        // ends the open range.
        const auto inGap = std::upper_bound(stored.begin(), stored.end(), joined.back().last);
        // inGap is the first stored key after the open range. With runs 3-5, 9-9 and 20-20 and
        // stored keys 3, 4, 5, 7, 9, 20, the 7 separates 3-5 from 9, but nothing lies between 9
        // and 20, so the result is 3-5 and 9-20.
        if (inGap != stored.end() && *inGap < run.first)
            joined.push_back(run);
        else
            joined.back().last = run.last;
    }
    return joined;
}

void ForEachKeyRangeGroup(db::Connection &connection, const QString &sql, const QString &column,
                          const std::vector<TKeyRange> &ranges, const std::function<void(QSqlQuery &)> &read)
{
    for (size_t first = 0; first < ranges.size(); first += KeyRangesPerStatement) {
        const size_t count = std::min(KeyRangesPerStatement, ranges.size() - first);
        QStringList conditions;
        QVariantList values;
        for (size_t i = first; i < first + count; ++i) {
            // The column name goes into the text as it stands; just the bounds are bound. The
            // conditions are joined by OR without brackets, so a statement with further conditions
            // has to put "%1" in brackets.
            conditions << column + QStringLiteral(" BETWEEN ? AND ?");
            values << QVariant::fromValue<qint64>(ranges[i].first) << QVariant::fromValue<qint64>(ranges[i].last);
        }
        QSqlQuery query = connection.exec(sql.arg(conditions.join(QStringLiteral(" OR "))), values);
        if (read)
            read(query);
        query.finish();
    }
}

TKeyCondition::TKeyCondition(const QString &column, std::span<const qint64> keys)
{
    if (keys.size() <= size_t(KeyGroupSize)) {
        // At least one placeholder is written, because an empty IN list is not valid SQL; the 0
        // bound below fills it when there are no keys.
        Sql = column + QStringLiteral(" IN (") + data::ParameterMarks(int(std::max<size_t>(keys.size(), 1))) + u')';
        for (qint64 key : keys)
            Values << QVariant::fromValue<qint64>(key);
        if (keys.empty())
            Values << QVariant::fromValue<qint64>(0); // no drawing has key 0
        return;
    }
    // Held by a shared pointer, so copies of the condition use one sorted list instead of
    // duplicating thousands of keys.
    auto sorted = std::make_shared<std::vector<qint64>>(keys.begin(), keys.end());
    std::sort(sorted->begin(), sorted->end());
    Sql = column + QStringLiteral(" BETWEEN ? AND ?");
    Values << QVariant::fromValue<qint64>(sorted->front()) << QVariant::fromValue<qint64>(sorted->back());
    fSorted = std::move(sorted);
}

bool TKeyCondition::Wanted(qint64 key) const
{
    // Without fSorted the IN list has already done the filtering, so any key passes. Otherwise the
    // binary search relies on the sort in the constructor.
    return !fSorted || std::binary_search(fSorted->begin(), fSorted->end(), key);
}

} // namespace zapra::lists
