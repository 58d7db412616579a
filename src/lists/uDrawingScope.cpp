/*
 * Picks a savepoint or a transaction once, at construction, so exactly one of the two guards is
 * filled and keep() acts on that one.
 */
#include "lists/uDrawingScope.h"

#include "platform/db/Connection.h"

#include <QString>

namespace zapra::lists {

TDrawingScope::TDrawingScope(db::Connection &connection)
{
    if (connection.inTransaction())
        m_savepoint.emplace(connection, QStringLiteral("DRAWING"));
    else
        m_transaction.emplace(connection);
}

void TDrawingScope::keep()
{
    if (m_savepoint)
        m_savepoint->release();
    else
        m_transaction->commit();
}

} // namespace zapra::lists
