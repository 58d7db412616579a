#pragma once

namespace zapra::db {

class Connection;

/// Begins a transaction on construction and rolls it back on destruction
/// unless `commit()` succeeded. Without one, Qt's Firebird driver commits
/// every statement on its own, so related writes would not be atomic.
class TransactionGuard
{
public:
    explicit TransactionGuard(Connection &connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard &) = delete;
    TransactionGuard &operator=(const TransactionGuard &) = delete;

    /// Commits; throws DbError when the commit fails (the guard then still
    /// rolls back on destruction).
    void commit();
    /// Rolls back now; throws DbError when the rollback fails.
    void rollback();

private:
    Connection &m_connection;
    bool m_done = false;
};

} // namespace zapra::db
