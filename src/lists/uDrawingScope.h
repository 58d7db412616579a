#pragma once

// One drawing's changes in a tool that changes many drawings. A run holds
// one transaction on the project connection (its statements prepared once
// for the whole run, one commit at its end); each drawing sits under a
// savepoint in it, so that a drawing that fails is undone alone while the
// drawings before and after it are kept. Called without a transaction, a
// drawing is a transaction of its own.

#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"

#include <optional>

namespace zapra::db {
class Connection;
}

namespace zapra::lists {

class TDrawingScope
{
public:
    /// Sets a savepoint when `connection` is in a transaction, else begins
    /// one; throws DbError when neither can be done.
    explicit TDrawingScope(db::Connection &connection);
    TDrawingScope(const TDrawingScope &) = delete;
    TDrawingScope &operator=(const TDrawingScope &) = delete;

    /// Keeps the drawing's changes: releases the savepoint (they are stored
    /// with the run's commit) or commits the drawing's own transaction.
    /// Throws DbError; the changes are then undone on destruction.
    void keep();

private:
    std::optional<db::TransactionGuard> m_transaction;
    std::optional<db::SavepointGuard> m_savepoint;
};

} // namespace zapra::lists
