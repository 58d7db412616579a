#pragma once

#include <QString>

#include <stdexcept>

namespace zapra::db {

/// A failure of the database layer. Carries the statement that failed (never
/// a password: connection parameters are not statements) and, for scripts,
/// the line on which that statement starts.
class DbError : public std::runtime_error
{
public:
    explicit DbError(const QString &message, const QString &statement = {}, int line = 0)
        : std::runtime_error(message.toStdString()), m_message(message), m_statement(statement), m_line(line)
    {
    }

    QString message() const { return m_message; }
    QString statement() const { return m_statement; }
    int line() const { return m_line; }

private:
    QString m_message;
    QString m_statement;
    int m_line = 0;
};

/// True when a write failed because another connection wrote the same row
/// at the same time (Firebird: "update conflicts with concurrent update", or
/// a key that another transaction inserted and committed while this one ran).
/// Tried again in a new transaction, the write sees the other's row.
inline bool IsConcurrentWriteConflict(const DbError &error)
{
    const QString text = error.message();
    return text.contains(QLatin1String("update conflicts with concurrent update"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

/// Raised by a before-post handler to abort a post silently (the caller's
/// transaction then rolls back); the handler has already told the user why.
class AbortPost : public std::runtime_error
{
public:
    AbortPost() : std::runtime_error("Operation aborted") {}
};

} // namespace zapra::db
