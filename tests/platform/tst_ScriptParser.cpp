/*
 * Feeds short scripts to parseScript and checks the statements it returns: their text without the
 * terminator, their kind and the line they start on, counted from 1. The helpers texts and lines
 * turn a result into plain lists, so one comparison covers number, order and content. Scripts that
 * must be refused are expected to throw a DbError carrying the line. No statement is run here.
 */
#include "platform/db/DbError.h"
#include "platform/db/ScriptRunner.h"

#include <QStringList>

#include <gtest/gtest.h>

using zapra::db::DbError;
using zapra::db::parseScript;
using zapra::db::ScriptStatement;

namespace {

QStringList texts(const std::vector<ScriptStatement> &statements)
{
    QStringList out;
    for (const ScriptStatement &s : statements)
        out << (s.kind == ScriptStatement::Kind::Commit ? QStringLiteral("<COMMIT>") : s.text);
    return out;
}

QList<int> lines(const std::vector<ScriptStatement> &statements)
{
    QList<int> out;
    for (const ScriptStatement &s : statements)
        out << s.line;
    return out;
}

} // namespace

TEST(ScriptParser, SplitsStatementsAndKeepsTheirStartLines)
{
    const QString script = QStringLiteral(
        "SET SQL DIALECT 3;\n"
        "/* header comment; with a semicolon */\n"
        "CREATE TABLE A (X INTEGER);\n"
        "-- line comment; also with one\n"
        "\n"
        "INSERT INTO A VALUES (1); INSERT INTO A\n"
        "  VALUES (2);\n");
    const auto statements = parseScript(script);
    EXPECT_EQ(texts(statements), QStringList({QStringLiteral("CREATE TABLE A (X INTEGER)"),
                                              QStringLiteral("INSERT INTO A VALUES (1)"),
                                              QStringLiteral("INSERT INTO A\n  VALUES (2)")}));
    EXPECT_EQ(lines(statements), QList<int>({3, 6, 6}));
}

TEST(ScriptParser, SetTermLetsTriggerBodiesHoldSemicolons)
{
    // SET TERM names the new terminator first and is itself ended by the old one. Both SET TERM
    // lines are consumed by the parser, which leaves the trigger, the commit and the DROP.
    const QString script = QStringLiteral(
        "SET TERM ^ ;\n"
        "CREATE TRIGGER T FOR A ACTIVE BEFORE INSERT POSITION 0 AS\n"
        "BEGIN\n"
        "  NEW.X = 1;\n"
        "END^\n"
        "SET TERM ; ^\n"
        "COMMIT WORK;\n"
        "DROP TABLE B;\n");
    const auto statements = parseScript(script);
    // Must stop the test on a mismatch, since the lines below index up to statements[2].
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_TRUE(statements[0].text.endsWith(QStringLiteral("NEW.X = 1;\nEND")));
    EXPECT_EQ(statements[0].line, 2);
    EXPECT_EQ(statements[1].kind, ScriptStatement::Kind::Commit);
    EXPECT_EQ(statements[2].text, QStringLiteral("DROP TABLE B"));
    EXPECT_EQ(statements[2].line, 8);
}

TEST(ScriptParser, QuotesHideTerminatorsAndCommentMarkers)
{
    const auto statements = parseScript(QStringLiteral(
        "INSERT INTO T VALUES ('a;b', 'it''s -- not /* a comment */');\n"
        "SELECT \"odd;name\" FROM T;"));
    EXPECT_EQ(texts(statements),
              QStringList({QStringLiteral("INSERT INTO T VALUES ('a;b', 'it''s -- not /* a comment */')"),
                           QStringLiteral("SELECT \"odd;name\" FROM T")}));
}

TEST(ScriptParser, AcceptsByteOrderMarkCrLfAndAMissingLastTerminator)
{
    const auto statements = parseScript(QString(QChar(0xFEFF)) + QStringLiteral("SET NAMES UTF8;\r\nSELECT 1 FROM RDB$DATABASE;\r\n\r\nSELECT 2 FROM RDB$DATABASE"));
    EXPECT_EQ(texts(statements), QStringList({QStringLiteral("SELECT 1 FROM RDB$DATABASE"),
                                              QStringLiteral("SELECT 2 FROM RDB$DATABASE")}));
    EXPECT_EQ(lines(statements), QList<int>({2, 4}));
}

TEST(ScriptParser, RefusesWhatItCannotRunWithTheLine)
{
    struct Case
    {
        const char *script;
        int line;
    };
    // An unclosed quote or comment is reported where it opens, not at the end of the script where
    // it is noticed.
    const Case cases[] = {
        {"SELECT 1 FROM RDB$DATABASE;\nSELECT 'open FROM X;\n", 2},
        {"SELECT 1 FROM RDB$DATABASE;\n\n/* never closed\n", 3},
        {"SET SQL DIALECT 1;", 1},
        {"\nCREATE DATABASE 'x.fdb';", 2},
    };
    for (const Case &c : cases) {
        try {
            parseScript(QString::fromUtf8(c.script));
            ADD_FAILURE() << "accepted: " << c.script;
        } catch (const DbError &e) {
            EXPECT_EQ(e.line(), c.line) << c.script;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line %1:").arg(c.line))) << e.what();
        }
    }
}
