#pragma once

#include <QString>

#include <vector>

namespace zapra::db {

class Connection;

/// One statement of an SQL script, with the line on which it starts.
struct ScriptStatement
{
    enum class Kind { Sql, Commit };
    Kind kind = Kind::Sql;
    QString text;
    int line = 0;
};

/// Splits a Firebird script into statements: `;` ends a statement unless
/// `SET TERM` chose another terminator; strings, quoted names and comments
/// (`--`, `/* */`) are respected; a byte-order mark and CR LF line ends are
/// accepted. Client commands are handled here: SET TERM, SET SQL DIALECT
/// (only 3 is accepted), and the isql settings SET NAMES / AUTODDL / ECHO /
/// BAIL / LIST / COUNT / STATS / HEADING / WARNINGS / PLAN, which are
/// dropped. COMMIT [WORK] becomes a Commit statement.
/// Throws DbError (with the line) for an unterminated string or comment and
/// for commands that only make sense in an interactive tool.
std::vector<ScriptStatement> parseScript(const QString &script);

/// Runs a script statement by statement.
///
/// Inside the connection's active transaction the script becomes part of it:
/// on failure nothing is committed and the caller's rollback undoes it all.
/// Without one, the runner starts its own transaction, commits it at each
/// COMMIT of the script and at the end, and rolls the open part back when a
/// statement fails.
class ScriptRunner
{
public:
    struct Options
    {
        /// false: COMMIT statements of the script are skipped, so that the
        /// whole script stays one unit of work.
        bool honourCommit = true;
    };

    explicit ScriptRunner(Connection &connection) : m_connection(connection) {}

    /// Returns the number of statements executed. Throws DbError naming the
    /// failing statement and its line; the message starts with that line.
    int run(const QString &script, Options options);
    int run(const QString &script) { return run(script, Options()); }

private:
    Connection &m_connection;
};

} // namespace zapra::db
