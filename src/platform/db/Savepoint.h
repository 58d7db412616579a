#pragma once

#include <QString>

namespace zapra::db {

class Connection;

/// A savepoint in the connection's active transaction: rolled back to on
/// destruction unless `release()` succeeded. A run that changes many
/// records in one transaction (its statements prepared once for all) keeps
/// each record whole this way: a record that fails is undone alone, and the
/// records before and after it are kept.
class SavepointGuard
{
public:
    /// Sets the savepoint `name` (a plain identifier, never outside input).
    /// Throws DbError without an active transaction.
    SavepointGuard(Connection &connection, const QString &name);
    ~SavepointGuard();
    SavepointGuard(const SavepointGuard &) = delete;
    SavepointGuard &operator=(const SavepointGuard &) = delete;

    /// Keeps the changes since the savepoint (in the transaction) and
    /// drops the savepoint; throws DbError when that fails (the guard then
    /// still rolls back on destruction).
    void release();
    /// Undoes the changes since the savepoint now; throws DbError.
    void rollback();

private:
    Connection &m_connection;
    QString m_name;
    bool m_done = false;
};

} // namespace zapra::db
