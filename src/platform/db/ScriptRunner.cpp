/*
 * Cuts an SQL script into statements and runs them in order on one connection. `parseScript` walks
 * the text character by character with a small state machine for quotes and comments, and hands
 * each piece to `finishStatement`, which obeys, drops, refuses or stores it. `ScriptRunner::run`
 * parses the whole script first and then executes the stored list, so a script that cannot be
 * parsed changes nothing. The line kept with each statement is where its first significant
 * character stood, and failures are reported with it.
 */
#include "platform/db/ScriptRunner.h"

#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QRegularExpression>

namespace zapra::db {

namespace {

const QRegularExpression &setTerm()
{
    // Matched against a trimmed statement whose terminator is already cut off: `SET TERM ^ ;`
    // arrives as `SET TERM ^` and captures `^`.
    static const QRegularExpression re(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &setDialect()
{
    static const QRegularExpression re(QStringLiteral("^SET\\s+SQL\\s+DIALECT\\s+(\\d+)\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &droppedSetting()
{
    // The dot also matches line feeds here, so a setting whose value goes on over several lines is
    // still dropped whole.
    static const QRegularExpression re(
        QStringLiteral("^SET\\s+(NAMES|AUTODDL|ECHO|BAIL|LIST|COUNT|STATS|HEADING|WARNINGS|PLAN|PLANONLY|TIME)\\b.*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

const QRegularExpression &commitStatement()
{
    static const QRegularExpression re(QStringLiteral("^COMMIT(\\s+WORK)?\\s*$"), QRegularExpression::CaseInsensitiveOption);
    return re;
}

const QRegularExpression &interactiveOnly()
{
    // Only the start is anchored, because these commands are refused whatever arguments follow
    // them.
    static const QRegularExpression re(QStringLiteral("^(CREATE\\s+DATABASE|CONNECT|INPUT|OUTPUT|SHELL|QUIT|EXIT)\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

} // namespace

std::vector<ScriptStatement> parseScript(const QString &scriptText)
{
    QString text = scriptText;
    // Left in place, the mark would become the first character of the first statement, and the
    // patterns anchored at `^SET` would miss it.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // CR LF goes first; replacing lone CR before it would turn each CR LF into two line feeds and
    // double the line count.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));

    std::vector<ScriptStatement> result;
    QString terminator = QStringLiteral(";");
    QString current;
    int line = 1;
    int startLine = 0; // line of the first significant character of `current`
    enum class Mode { Normal, SingleQuote, DoubleQuote, LineComment, BlockComment } mode = Mode::Normal;
    int modeStartLine = 0;

    // Ends the statement collected so far and decides what becomes of it. The order matters only
    // in that every client command is caught before the last line, which takes whatever is left as
    // SQL. An empty piece, as between two terminators, vanishes.
    auto finishStatement = [&]() {
        const QString statement = current.trimmed();
        const int at = startLine;
        current.clear();
        startLine = 0;
        if (statement.isEmpty())
            return;
        if (const auto m = setTerm().match(statement); m.hasMatch()) {
            // Takes effect from the next character on. After `SET TERM ^ ;` a procedure body may
            // hold `;` freely, until `SET TERM ; ^` captures `;` again.
            terminator = m.captured(1);
            return;
        }
        if (const auto m = setDialect().match(statement); m.hasMatch()) {
            if (m.captured(1) != QLatin1String("3"))
                throw DbError(QStringLiteral("Line %1: only SQL dialect 3 is supported").arg(at), statement, at);
            return;
        }
        if (droppedSetting().match(statement).hasMatch())
            return;
        if (commitStatement().match(statement).hasMatch()) {
            result.push_back({ScriptStatement::Kind::Commit, statement, at});
            return;
        }
        if (interactiveOnly().match(statement).hasMatch())
            throw DbError(QStringLiteral("Line %1: statement not supported in a script run by the program").arg(at),
                          statement, at);
        result.push_back({ScriptStatement::Kind::Sql, statement, at});
    };

    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < n ? text.at(i + 1) : QChar();
        switch (mode) {
        case Mode::LineComment:
            // The comment's text is dropped, but its line feed is kept inside a statement, so the
            // words before and after it stay apart.
            if (c == QLatin1Char('\n')) {
                mode = Mode::Normal;
                ++line;
                if (startLine)
                    current += c;
            }
            continue;
        case Mode::BlockComment:
            // Block comments are kept within a statement and dropped before one, so `line` of a
            // statement points at its SQL and not at a heading comment.
            if (startLine)
                current += c;
            if (c == QLatin1Char('\n'))
                ++line;
            if (c == QLatin1Char('*') && next == QLatin1Char('/')) {
                if (startLine)
                    current += next;
                ++i;
                mode = Mode::Normal;
            }
            continue;
        case Mode::SingleQuote:
        case Mode::DoubleQuote: {
            current += c;
            if (c == QLatin1Char('\n'))
                ++line;
            const QChar quote = mode == Mode::SingleQuote ? QLatin1Char('\'') : QLatin1Char('"');
            if (c == quote) {
                // `'it''s'` stays one literal: at the second quote the next character is a quote
                // too, so both are taken and the mode does not change.
                if (next == quote) { // doubled quote inside the literal
                    current += next;
                    ++i;
                } else {
                    mode = Mode::Normal;
                }
            }
            continue;
        }
        case Mode::Normal:
            break;
        }

        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            mode = Mode::LineComment;
            ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            mode = Mode::BlockComment;
            modeStartLine = line;
            if (startLine)
                current += QStringLiteral("/*");
            ++i;
            continue;
        }
        // Tested only outside quotes and comments, so a terminator inside them is plain text. It
        // may be longer than one character, such as `!!`.
        if (QStringView(text).mid(i).startsWith(terminator)) {
            finishStatement();
            // One less than the length, because the loop adds one itself.
            i += terminator.size() - 1;
            continue;
        }
        if (c == QLatin1Char('\n'))
            ++line;
        if (!c.isSpace() && !startLine)
            startLine = line;
        if (startLine)
            current += c;
        // The quote itself is already in `current`; from the next character on, the quote mode
        // collects everything up to its partner.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            mode = c == QLatin1Char('\'') ? Mode::SingleQuote : Mode::DoubleQuote;
            modeStartLine = line;
        }
    }

    if (mode == Mode::SingleQuote || mode == Mode::DoubleQuote)
        throw DbError(QStringLiteral("Line %1: unterminated quoted text").arg(modeStartLine), current.trimmed(),
                      modeStartLine);
    if (mode == Mode::BlockComment)
        throw DbError(QStringLiteral("Line %1: unterminated comment").arg(modeStartLine), QString(), modeStartLine);
    // A last statement without its terminator still runs.
    finishStatement();
    return result;
}

int ScriptRunner::run(const QString &script, Options options)
{
    // Parsed before a transaction begins, so a DbError from here leaves the connection as it was.
    const std::vector<ScriptStatement> statements = parseScript(script);
    const bool ownTransaction = !m_connection.inTransaction();
    if (ownTransaction)
        m_connection.beginTransaction();
    int executed = 0;
    try {
        for (const ScriptStatement &s : statements) {
            if (s.kind == ScriptStatement::Kind::Commit) {
                if (options.honourCommit) {
                    m_connection.commit();
                    m_connection.beginTransaction();
                }
                continue;
            }
            try {
                // Commit entries never get here, so they do not count in the result.
                m_connection.exec(s.text);
            } catch (const DbError &e) {
                throw DbError(QStringLiteral("Line %1: %2").arg(s.line).arg(e.message()), s.text, s.line);
            }
            ++executed;
        }
        if (ownTransaction)
            m_connection.commit();
    } catch (...) {
        // A caller's transaction is left for the caller to end. The second test covers a failure
        // after which no transaction is open any more.
        if (ownTransaction && m_connection.inTransaction()) {
            try {
                m_connection.rollback();
            } catch (const DbError &) {
                // the statement's own failure is the one to report
            }
        }
        throw;
    }
    return executed;
}

} // namespace zapra::db
