#pragma once

// Changes of many drawings at once, all or nothing: header fields, the
// checked-by entry and part of the hanger marks. Every value is a bound
// parameter and the drawings are named by bound key ranges (runs of
// neighbouring stored drawings, a whole project is one range); every
// statement runs in one transaction, so a failure anywhere leaves every
// drawing as it was.

#include <QString>
#include <QVariant>

#include <span>
#include <utility>
#include <vector>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// A statement over the drawings with its named parameters' values in the
/// order of their placeholders; the WHERE line of key ranges is added per
/// statement.
struct TDrawingUpdate
{
    QStringList lines;                                ///< without the WHERE line
    std::vector<std::pair<QString, QVariant>> values; ///< (parameter, value)
    QString Text() const { return lines.join(u'\n'); }
};

/// "update konstr10 set" and a line per column, "  COLUMN = :COLUMN" for the
/// first and ", COLUMN = :COLUMN" for the others.
TDrawingUpdate BuildHeaderUpdate(const std::vector<std::pair<QString, QVariant>> &assignments);

/// The checked-by entry: K_PRUEF and K_DAT_PRUEF.
TDrawingUpdate BuildCheckedByUpdate(const QString &checker, const QDate &date);

/// The hanger marks with `count` characters from position `start` (from 1;
/// below 1 counts as 1) replaced by `text`.
TDrawingUpdate BuildMarkReplacement(int start, int count, const QString &text);

/// Runs the update for the drawings of `keys` (as ChosenKeyRuns, a
/// statement per 200 ranges) in one transaction of its own; throws
/// zapra::db::DbError, with nothing changed.
void RunDrawingUpdate(db::Connection &project, const TDrawingUpdate &update, std::span<const qint64> keys);

/// A hanger mark split as the replacement sees it: the characters before
/// `start`, the `count` characters from it, the rest (positions from 1;
/// a start below 1 counts as 1; a copy past the end is cut there).
struct TMarkParts
{
    QString before;
    QString replaced;
    QString after;
};
TMarkParts SplitMark(const QString &mark, int start, int count);
/// The mark after the replacement: before + text + after.
QString ReplaceInMark(const QString &mark, int start, int count, const QString &text);

} // namespace zapra::lists
