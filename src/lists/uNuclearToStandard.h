#pragma once

// Drawings for increased requirements turned into standard drawings: the
// flag cleared and every part's number replaced by the standard number the
// catalogue gives for its 8-place number. One drawing is one transaction:
// the flag is cleared only together with all of its parts.

#include <QString>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// Transforms the stored drawing `key`; false, with the database's or
/// catalogue's reason in `reason`, when it stays as it was.
bool TransformToStandard(db::Connection &project, qint64 key, QString &reason);

/// The part's article text with characters 5 and 6 taken from the new
/// 6-character part number; a text (or number) shorter than 6 characters is
/// kept.
QString StandardArticleText(const QString &article, const QString &partNumber);

} // namespace zapra::lists
