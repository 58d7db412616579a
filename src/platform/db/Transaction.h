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
    /// Commits what was written so far and goes on in the same transaction
    /// (Connection::commitRetaining); when refused, the transaction is over
    /// as after a refused `commit`.
    void commitRetaining();
    /// Rolls back now; throws DbError when the rollback fails.
    void rollback();

private:
    Connection &m_connection;
    bool m_done = false;
};

/// Reads that belong together (the tables of a data module, a user's
/// settings) in one transaction. Qt's Firebird driver otherwise runs every
/// statement in a transaction of its own, and with forced writes each one
/// costs the engine two synchronous page writes (the header page at its
/// start, the transaction inventory at its end), also for a read; the
/// driver's column description of a table adds a statement per decimal
/// column. Begins a transaction when none is active on the connection and
/// commits it at the end of the scope (rolls it back when the scope is left
/// by an exception); within a caller's transaction it does nothing, so the
/// caller keeps deciding about it. Not for writes: use TransactionGuard.
class ReadTransaction
{
public:
    explicit ReadTransaction(Connection &connection);
    ~ReadTransaction();
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;

private:
    Connection *m_own = nullptr;
    int m_exceptions = 0;
};

} // namespace zapra::db
