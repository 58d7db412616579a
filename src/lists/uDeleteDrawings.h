#pragma once

// What the deletion of drawings asks the project database besides the
// deletion itself (DeleteSupport).

#include <QSet>

#include <span>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

/// The keys among `keys` whose drawings were made by the other edition of
/// the program (K_KONST_KZ 'M') and must not be deleted. Throws DbError.
QSet<qint64> ProtectedSupportKeys(db::Connection &project, std::span<const qint64> keys);

} // namespace zapra::lists
