#pragma once

#include "platform/db/ConnectionDefs.h"

namespace zapra::db {

/// Creates an empty database file (UTF8, dialect 3) through the Firebird
/// client API; QIBASE cannot create databases. Refuses an existing file.
/// Throws DbError on failure.
void createDatabase(const ConnectionDef &def, int pageSize = 8192);

} // namespace zapra::db
