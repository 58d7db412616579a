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

/// Raised by a before-post handler to abort a post silently (the caller's
/// transaction then rolls back); the handler has already told the user why.
class AbortPost : public std::runtime_error
{
public:
    AbortPost() : std::runtime_error("Operation aborted") {}
};

} // namespace zapra::db
