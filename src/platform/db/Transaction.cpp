/*
 * Ties transactions to scopes: one guard for writes, which rolls back unless committed, and one
 * for reads, which commits unless an exception ends the scope.
 */
#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QtGlobal>

#include <exception>

namespace zapra::db {

TransactionGuard::TransactionGuard(Connection &connection) : m_connection(connection)
{
    m_connection.beginTransaction();
}

TransactionGuard::~TransactionGuard()
{
    if (m_done)
        return;
    try {
        m_connection.rollback();
    } catch (const DbError &e) {
        qWarning("Rollback on %s failed: %s", qPrintable(m_connection.name()), e.what());
    }
}

// The flag is set only after success, so a commit that throws leaves the rollback to the
// destructor.
void TransactionGuard::commit()
{
    m_connection.commit();
    m_done = true;
}

void TransactionGuard::commitRetaining()
{
    // `m_done` stays false, because the transaction goes on and still needs an end.
    m_connection.commitRetaining();
}

void TransactionGuard::rollback()
{
    m_done = true;
    m_connection.rollback();
}

ReadTransaction::ReadTransaction(Connection &connection) : m_exceptions(std::uncaught_exceptions())
{
    if (!connection.isOpen() || connection.inTransaction())
        return;
    connection.beginTransaction();
    m_own = &connection;
}

ReadTransaction::~ReadTransaction()
{
    if (!m_own || !m_own->inTransaction())
        return;
    try {
        // Compared with the count at construction, so a guard created while another exception was
        // already unwinding still commits.
        if (std::uncaught_exceptions() > m_exceptions)
            m_own->rollback();
        else
            m_own->commit();
    } catch (const DbError &e) {
        // What was read stays read; the engine ends the transaction with
        // the connection at the latest.
        qWarning("Ending the read transaction on %s failed: %s", qPrintable(m_own->name()), e.what());
    }
}

} // namespace zapra::db
