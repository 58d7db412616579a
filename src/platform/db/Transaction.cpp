#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QtGlobal>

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

void TransactionGuard::commit()
{
    m_connection.commit();
    m_done = true;
}

void TransactionGuard::rollback()
{
    m_done = true;
    m_connection.rollback();
}

} // namespace zapra::db
