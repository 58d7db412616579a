// The shipped creation scripts are plain Firebird scripts: isql-fb runs each
// unchanged, and the database it makes has the same metadata as the one the
// program's own script runner makes.
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>

using zapra::data::DatabaseKind;

namespace {

// Adds nothing to the base fixture; it only gives the test a suite name of its own. The test's
// folder, its connections and the databases made by the program's script runner all come from
// FreshDatabases.
class ScriptsInIsql : public zapra::test::FreshDatabases
{
};

// Every user object with its kind, one per line, sorted.
const char *const MetadataQuery =
    "SELECT 'R ' || TRIM(RDB$RELATION_NAME) || ' ' || COALESCE(RDB$RELATION_TYPE, 0) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'F ' || TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) || ' ' || RDB$FIELD_POSITION || ' ' || COALESCE(RDB$NULL_FLAG, 0) "
    "FROM RDB$RELATION_FIELDS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'G ' || TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'E ' || TRIM(RDB$EXCEPTION_NAME) FROM RDB$EXCEPTIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'T ' || TRIM(RDB$TRIGGER_NAME) || ' ' || RDB$TRIGGER_TYPE FROM RDB$TRIGGERS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
    "UNION ALL SELECT 'C ' || TRIM(RDB$CONSTRAINT_NAME) || ' ' || TRIM(RDB$CONSTRAINT_TYPE) FROM RDB$RELATION_CONSTRAINTS "
    "WHERE RDB$CONSTRAINT_TYPE IN ('PRIMARY KEY', 'UNIQUE', 'FOREIGN KEY') AND RDB$CONSTRAINT_NAME NOT STARTING WITH 'INTEG_' "
    "UNION ALL SELECT 'I ' || TRIM(RDB$INDEX_NAME) || ' ' || COALESCE(RDB$UNIQUE_FLAG, 0) || ' ' || COALESCE(RDB$INDEX_TYPE, 0) FROM RDB$INDICES "
    "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 AND RDB$INDEX_NAME NOT STARTING WITH 'RDB$' "
    "ORDER BY 1";

// Works once per database kind: the program's runner makes one database, isql-fb makes a second
// from the same script text, and MetadataQuery is run on both. The query sorts its lines, so the
// two lists can be compared position by position.
TEST_F(ScriptsInIsql, IsqlBuildsTheSameSchemaAsTheProgram)
{
    for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global}) {
        const QString name = zapra::data::definitionName(kind);
        baseDatabaseFile(kind); // the creation script's schema, before any update
        const QString scriptPath = folder() + QLatin1Char('/') + name + QStringLiteral(".sql");
        QFile script(scriptPath);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(zapra::data::creationScript(kind).toUtf8());
        // Closing flushes QFile's buffer. The isql-fb process opens the script by its path and
        // would otherwise find it cut short.
        script.close();

        const QString isqlDb = folder() + QLatin1Char('/') + name + QStringLiteral("-isql.fdb");
        const auto created = zapra::test::isql(QString(), QStringLiteral("CREATE DATABASE '%1' DEFAULT CHARACTER SET UTF8;").arg(isqlDb));
        ASSERT_EQ(created.exitCode, 0) << created.err.toStdString();
        // Asynchronous writes spare the script a forced disk write at each step. The exit code is
        // left alone because the write mode does not change the metadata being compared.
        zapra::test::runProcess(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), isqlDb});
        // With -bail isql-fb stops at the first statement that fails and returns a non-zero code.
        // Without it the script would run on, and the error would show up only as a difference in
        // metadata.
        const auto ran = zapra::test::runProcess(QStringLiteral("isql-fb"),
                                                 {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-i"), scriptPath, isqlDb});
        ASSERT_EQ(ran.exitCode, 0) << name.toStdString() << ": " << ran.out.toStdString() << ran.err.toStdString();

        // Without SET HEADING OFF the column title and its underline would be counted as metadata
        // lines.
        const auto fromIsql = zapra::test::isql(isqlDb, QStringLiteral("SET HEADING OFF;\n") + QLatin1String(MetadataQuery) + QLatin1Char(';'));
        ASSERT_EQ(fromIsql.exitCode, 0) << fromIsql.err.toStdString();
        QStringList isqlLines;
        for (const QString &line : fromIsql.out.split(QLatin1Char('\n')))
            if (!line.trimmed().isEmpty())
                isqlLines << line.trimmed();

        QStringList programLines;
        QSqlQuery q = connection(kind).exec(QString::fromLatin1(MetadataQuery));
        while (q.next())
            programLines << q.value(0).toString().trimmed();
        // Two empty lists would compare equal, so a minimum of more than ten objects shows that
        // the query really found a schema.
        EXPECT_GT(programLines.size(), 10) << name.toStdString();
        EXPECT_EQ(programLines, isqlLines) << name.toStdString();
    }
}

} // namespace
