/*
 * Runs one record's changes between a savepoint and its end, so that a scope left early undoes
 * that record alone while the transaction goes on.
 */
#include "platform/db/Savepoint.h"

#include "platform/db/Connection.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"

#include <QtGlobal>

namespace zapra::db {

SavepointGuard::SavepointGuard(Connection &connection, const QString &name)
    : m_connection(connection)
    , m_name(quoteIdentifier(name))
{
    if (!m_connection.inTransaction())
        throw DbError(QStringLiteral("A savepoint needs an active transaction on %1").arg(m_connection.name()));
    m_connection.runKept(QStringLiteral("SAVEPOINT ") + m_name);
}

SavepointGuard::~SavepointGuard()
{
    // After a failed `release` this is still false, so the destructor rolls back.
    if (m_done)
        return;
    try {
        rollback();
    } catch (const DbError &e) {
        qWarning("Rollback to a savepoint on %s failed: %s", qPrintable(m_connection.name()), e.what());
    }
}

void SavepointGuard::release()
{
    m_connection.runKept(QStringLiteral("RELEASE SAVEPOINT ") + m_name + QStringLiteral(" ONLY"));
    m_done = true;
}

void SavepointGuard::rollback()
{
    // Set before the statement runs, so that a rollback that throws is not tried again by the
    // destructor.
    m_done = true;
    if (m_connection.inTransaction())
        m_connection.runKept(QStringLiteral("ROLLBACK TO SAVEPOINT ") + m_name);
}

} // namespace zapra::db
