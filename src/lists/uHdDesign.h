#pragma once

// Drawings switched into or out of hot-dip galvanized design: the drawing's
// flag, the "-HD" suffix and flag of each part that can be galvanized, and
// the part's new price. One drawing is one transaction: its flag never
// changes without its parts, nor its parts without its flag.

#include <QString>
#include <QStringList>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// Switches the stored drawing `key` (of the current project) into
/// (`add`) or out of hot-dip design. A part that cannot be changed keeps its
/// values and adds "One part of drawing <key> can not be changed!" to
/// `messages`; a drawing that cannot be set stays as it was and adds
/// "Setting for drawing <key> can not be changed!". True when the drawing
/// was changed.
bool SwitchHdDesign(db::Connection &project, qint64 key, bool add, QStringList &messages);

/// The part's article text with "-HD" appended (adding) or its first "-HD"
/// removed (removing; a text without it stays).
QString HdArticleText(const QString &article, bool add);

} // namespace zapra::lists
