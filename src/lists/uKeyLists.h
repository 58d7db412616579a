#pragma once

// Support keys taken from a drawing list, for the statements of the batch
// tools. A list's key column is text a user can reach (drag and drop, a
// list filled from elsewhere), so every cell is read as a 64-bit number
// before anything runs, and keys reach a statement only as bound values,
// in groups below Firebird's limit for IN lists.

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// A cell of a key column that is not a support key.
class EKeyListError : public std::runtime_error
{
public:
    EKeyListError(const QString &cell, int row);
    QString cell() const { return m_cell; }
    int row() const { return m_row; }
    /// The message naming the cell, as the windows show it.
    QString message() const { return m_message; }

private:
    QString m_cell;
    int m_row = 0;
    QString m_message;
};

/// The column of a drawing list that holds the support key (K_F_NR_AUS).
constexpr int KeyColumn = 5;
/// Keys bound per statement: Firebird refuses IN lists of more than 1,500.
constexpr int KeyGroupSize = 1000;

/// Each cell read as a support key (a positive 64-bit decimal number,
/// blanks around it allowed), in list order. `firstRow` is the row number
/// the first cell is reported as. Throws EKeyListError for the first cell
/// that is not one: nothing is returned then.
std::vector<qint64> ParseSupportKeys(const QStringList &cells, int firstRow = 1);

/// Runs `sql` once per group of at most KeyGroupSize keys. `sql` holds
/// "%1" where the group's placeholders go (inside "IN (%1)"); `before`
/// values are bound ahead of the keys. `read` sees each group's query after
/// it ran (for a SELECT). Throws zapra::db::DbError.
void ForEachKeyGroup(db::Connection &connection, const QString &sql, std::span<const qint64> keys,
                     const std::function<void(QSqlQuery &)> &read = {}, const QVariantList &before = {});

/// Stored drawings from `first` to `last` (keys), all of them chosen.
struct TKeyRange
{
    qint64 first = 0;
    qint64 last = 0;
};

/// The chosen drawings `keys` as runs of neighbouring stored drawings, in
/// key order, so that a statement over many drawings can name them by a
/// few key ranges ("BETWEEN") instead of a long IN list, which the engine
/// compares every candidate row against. Keys that follow each other
/// without a gap make one run without a read; when there are gaps, the
/// stored keys between the smallest and the largest chosen key are read
/// once (in the caller's transaction, which must be the one that uses the
/// ranges) and a gap without a stored drawing does not end a run. No range
/// holds a stored drawing that was not chosen; keys of no stored drawing
/// may fall inside a range or be left out. Throws zapra::db::DbError.
std::vector<TKeyRange> ChosenKeyRuns(db::Connection &project, std::span<const qint64> keys);

/// Key ranges per statement of ForEachKeyRangeGroup and the drawing
/// updates: each range is one scan of the key's index, the scans are joined
/// into one bitmap, and the count stays well below the parser's nesting
/// depth for OR.
constexpr size_t KeyRangesPerStatement = 200;

/// Runs `sql` once per KeyRangesPerStatement of `ranges`; `sql` holds "%1"
/// where the condition goes ("<column> BETWEEN ? AND ? OR ...", the ranges
/// bound). `read` sees each statement's query after it ran. Throws
/// zapra::db::DbError.
void ForEachKeyRangeGroup(db::Connection &connection, const QString &sql, const QString &column,
                          const std::vector<TKeyRange> &ranges, const std::function<void(QSqlQuery &)> &read);

/// A condition that keeps the drawings `keys` in ONE statement, for lists
/// that read thousands of drawings: one statement per key group costs a
/// scan of the joined tables per group. Up to KeyGroupSize keys the
/// condition is "<column> IN (?, ...)"; more keys read the range between
/// the smallest and the largest key ("<column> BETWEEN ? AND ?", through the
/// key's index) and `Wanted` drops the rows in between that were not chosen.
/// The keys are bound (`Values`), never written into the text.
class TKeyCondition
{
public:
    TKeyCondition(const QString &column, std::span<const qint64> keys);
    QString Sql;
    QVariantList Values;
    /// Whether a row of this key belongs to the chosen drawings.
    bool Wanted(qint64 key) const;

private:
    std::shared_ptr<const std::vector<qint64>> fSorted; ///< set when the range is read
};

} // namespace zapra::lists
