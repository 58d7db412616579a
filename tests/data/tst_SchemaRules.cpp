// The rules the schemas enforce themselves: keys from generators, unique
// support keys, cascades, the protected update log and the 0/1 flags.
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QSqlQuery>

using zapra::data::DatabaseKind;
using zapra::db::DbError;
using zapra::test::insertMinimalRow;

namespace {

// Fixture for rules that only show when rows are written. The add helpers pass ID 0, which the
// insert triggers take as no key given and replace by the next generator value, so the tests name
// a support by its K_F_NR_AUS and not by its ID.
class SchemaRules : public zapra::test::FreshDatabases
{
protected:
    zapra::db::Connection &project() { return connection(DatabaseKind::Project); }

    int count(const QString &sql, const QVariantList &params = {})
    {
        // The result is narrowed to 32 bits, which is enough for counts and small IDs. The test of
        // wide support keys calls scalar() itself and converts with toLongLong().
        return project().scalar(sql, params).toInt();
    }

    void addSupport(qint64 key, qint64 projectId = 1)
    {
        // The foreign key on K_PRJINF_ID needs an existing project. The default of 1 fits because
        // the first run has already made project 1.
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS"}, {0, projectId, key});
    }

    void addPart(qint64 key, int position)
    {
        // KB_F_NR_AUS must name a support added before; otherwise the foreign key refuses the row
        // and the insert throws a DbError.
        insertMinimalRow(project(), QStringLiteral("KONBTL10"), {"ID", "KB_F_NR_AUS", "KB_POS"}, {0, key, position});
    }

    void addExtraItem(qint64 key)
    {
        insertMinimalRow(project(), QStringLiteral("KONETR10"), {"ID", "KE_F_NR_AUS"}, {0, key});
    }
};

QString errorOf(const std::function<void()> &action)
{
    // An empty result means that the action raised no DbError. Exceptions of other types are not
    // caught here and fail the test themselves.
    try {
        action();
    } catch (const DbError &e) {
        return e.message();
    }
    return {};
}

TEST_F(SchemaRules, NewRowsTakeTheirKeysFromGenerators)
{
    addSupport(1000001);
    addSupport(1000002);
    // Two inserts with ID 0 into an empty table take the generator values 1 and 2, hence the
    // maximum of 2.
    EXPECT_EQ(count(QStringLiteral("SELECT MAX(ID) FROM KONSTR10")), 2);
    // A key given by the program is kept.
    insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS"}, {50, 1, 1000003});
    EXPECT_EQ(count(QStringLiteral("SELECT ID FROM KONSTR10 WHERE K_F_NR_AUS = 1000003")), 50);
    // The first run made project 1 with the schema's project defaults.
    QSqlQuery p = project().exec(QStringLiteral("SELECT ID, F_FDIFF, F_BEWEGBER, F_PRINT_LANG, PRJ_HANGERMARK_REQUIRED FROM PRJINF10"));
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value(0).toInt(), 1);
    EXPECT_EQ(p.value(1).toInt(), 25);
    EXPECT_EQ(p.value(2).toInt(), 300);
    EXPECT_EQ(p.value(3).toString(), QStringLiteral("EN"));
    EXPECT_EQ(p.value(4).toInt(), 1);
    EXPECT_FALSE(p.next());
}

TEST_F(SchemaRules, SupportKeyIsUniqueAndHoldsSixtyFourBits)
{
    const qint64 big = 7000000000000LL + 99999; // a user number beyond 32 bits
    addSupport(big);
    // The value is 7000000099999, while 32 bits end at 4294967295. Reading it back unchanged shows
    // that neither the column nor the parameter binding cuts it.
    EXPECT_EQ(project().scalar(QStringLiteral("SELECT K_F_NR_AUS FROM KONSTR10")).toLongLong(), big);
    const QString error = errorOf([&] { addSupport(big); });
    // The engine puts the name of the violated constraint into its message, which tells this
    // refusal from one for any other reason.
    EXPECT_TRUE(error.contains(QStringLiteral("UK_KONSTR10_K_F_NR_AUS"))) << error.toStdString();
}

TEST_F(SchemaRules, DeletingASupportDeletesItsPartsAndExtraItems)
{
    addSupport(1000001);
    addSupport(1000002);
    // Support 1000001 gets three parts and one extra item, support 1000002 one of each. After the
    // first is deleted, the totals of 1 and 1 show that the cascade left the rows of the other
    // support alone.
    for (int pos = 1; pos <= 3; ++pos)
        addPart(1000001, pos);
    addPart(1000002, 1);
    addExtraItem(1000001);
    addExtraItem(1000002);
    project().exec(QStringLiteral("DELETE FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {1000001});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 1000001")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONETR10 WHERE KE_F_NR_AUS = 1000001")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONETR10")), 1);
    // A changed support key is carried to its parts.
    project().exec(QStringLiteral("UPDATE KONSTR10 SET K_F_NR_AUS = 1000009 WHERE K_F_NR_AUS = 1000002"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10 WHERE KB_F_NR_AUS = 1000009")), 1);
    // Parts of a support that does not exist are refused.
    EXPECT_FALSE(errorOf([&] { addPart(4242, 1); }).isEmpty());
}

TEST_F(SchemaRules, ProjectWithSupportsCannotBeDeletedButItsFlagsGoWithIt)
{
    // ID 0 draws the next generator value. Project 1 exists already, so this row becomes project
    // 2, the number that the flag rows and the second delete below rely on.
    project().exec(QStringLiteral("INSERT INTO PRJINF10 (ID) VALUES (0)"));
    addSupport(1000001, 1);
    project().exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, 2, ' 42 ', 1)"));
    insertMinimalRow(project(), QStringLiteral("MIV8"), {"ZAEHLER", "PRJINF_ID"}, {0, 2});
    // Project 1 still owns a support, so its deletion is refused and the project stays. The insert
    // into TYPE_IN_HD further down needs it as its parent row.
    EXPECT_FALSE(errorOf([&] { project().exec(QStringLiteral("DELETE FROM PRJINF10 WHERE ID = 1")); }).isEmpty());
    project().exec(QStringLiteral("DELETE FROM PRJINF10 WHERE ID = 2"));
    // All rows in both tables belong to project 2, so a cascade must leave the tables empty.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM TYPE_IN_HD")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIV8")), 0);
    // One galvanising flag per project and type code.
    project().exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, 1, ' 42 ', 1)"));
    // Only HD_KZ differs from the row before, which shows that the flag value is no part of the
    // unique key.
    EXPECT_TRUE(errorOf([&] { project().exec(QStringLiteral("INSERT INTO TYPE_IN_HD (ID, PRJINF_ID, KBEZ, HD_KZ) VALUES (0, 1, ' 42 ', 0)")); })
                    .contains(QStringLiteral("UK_TYPE_IN_HD_PRJINF_ID_KBEZ")));
}

TEST_F(SchemaRules, UpdateLogRowsCanOnlyBeInserted)
{
    for (DatabaseKind kind : {DatabaseKind::Project, DatabaseKind::Global}) {
        baseDatabaseFile(kind); // as the creation script leaves it: no INFOTAB rows
        zapra::db::Connection &c = connection(kind);
        c.exec(QStringLiteral("INSERT INTO INFOTAB (VERSION, DATE_INSERTED, DATE_CHANGED, EXECUTED_SQL) "
                              "VALUES ('10_00_00_0000', '1900-01-01', '1900-01-01', 'x')"));
        // The expected ID of 1 and the single row read here both depend on the log being empty
        // before the insert.
        QSqlQuery q = c.exec(QStringLiteral("SELECT ID, DATE_INSERTED, DATE_CHANGED FROM INFOTAB"));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 1);
        // The trigger replaced the given dates by the time of the insert.
        EXPECT_GT(q.value(1).toDateTime().date().year(), 2000);
        EXPECT_EQ(q.value(1).toDateTime(), q.value(2).toDateTime());
        // Assigning an empty query lets go of the open result set on INFOTAB before the next
        // statements try to change that table.
        q = QSqlQuery();
        EXPECT_TRUE(errorOf([&] { c.exec(QStringLiteral("UPDATE INFOTAB SET VERSION = '10_00_00_0001'")); })
                        .contains(QStringLiteral("Updating of infotab records is not allowed")));
        EXPECT_TRUE(errorOf([&] { c.exec(QStringLiteral("DELETE FROM INFOTAB")); })
                        .contains(QStringLiteral("Removing of infotab records is not allowed")));
        // The dates are left out on purpose of the check: the insert trigger fills them, so the
        // repeated VERSION remains as the reason for the refusal, and the index name in the
        // message confirms it.
        EXPECT_TRUE(errorOf([&] {
                        c.exec(QStringLiteral("INSERT INTO INFOTAB (VERSION, EXECUTED_SQL) VALUES ('10_00_00_0000', 'y')"));
                    }).contains(QStringLiteral("UIDX_INFOTAB_VERSION")));
    }
}

TEST_F(SchemaRules, FlagsHoldOnlyZeroOrOne)
{
    struct Case
    {
        QVariant value;
        bool accepted;
    };
    // Null is accepted because a CHECK that evaluates to unknown does not refuse a row; 2 and -1
    // are the nearest integers outside the permitted pair.
    const Case cases[] = {{0, true}, {1, true}, {2, false}, {-1, false}, {QVariant(), true}};
    for (const Case &c : cases) {
        // K_SEITEN_KZ is a flag that may be null; K_KOORD_KZ one that may not.
        const QString error = errorOf([&] {
            // The guard is never committed, so the row is gone when the lambda ends. Without that,
            // the second accepted case would fail on the unique support key 1000001, and so would
            // addSupport() after the loop.
            zapra::db::TransactionGuard guard(project());
            insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS", "K_SEITEN_KZ"},
                             {0, 1, 1000001, c.value});
        });
        EXPECT_EQ(error.isEmpty(), c.accepted) << c.value.toString().toStdString() << ": " << error.toStdString();
    }
    addSupport(1000001);
    EXPECT_FALSE(errorOf([&] { project().exec(QStringLiteral("UPDATE KONSTR10 SET K_KOORD_KZ = NULL")); }).isEmpty());
}

TEST_F(SchemaRules, WorkTablesKeepRowsUntilCommitOrDisconnect)
{
    {
        zapra::db::TransactionGuard guard(project());
        insertMinimalRow(project(), QStringLiteral("KONBTL10_TMP"), {"ID"}, {1});
        insertMinimalRow(project(), QStringLiteral("MIV51"), {"ID"}, {0});
        // The count has to run before the commit, since the commit empties KONBTL10_TMP.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10_TMP")), 1);
        guard.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM KONBTL10_TMP")), 0); // ON COMMIT DELETE ROWS
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MIV51")), 1);        // ON COMMIT PRESERVE ROWS
    // isql attaches on its own. A global temporary table shares its definition between connections
    // but not its rows, so the one MIV51 row counted above is not seen there.
    const auto other = zapra::test::isql(databaseFile(DatabaseKind::Project),
                                         QStringLiteral("SET HEADING OFF;\nSELECT COUNT(*) FROM MIV51;"));
    EXPECT_EQ(other.out.trimmed(), QStringLiteral("0")) << other.err.toStdString(); // private to the connection
}

TEST_F(SchemaRules, GlobalDatabaseFindsItsUsersIgnoringCase)
{
    zapra::db::Connection &global = connection(DatabaseKind::Global);
    // The login is passed in capitals and both sides are lowered, so the row is found however the
    // login was stored.
    QSqlQuery q = global.exec(QStringLiteral(
        "SELECT F_NR, F_LFD_NR, F_PRINT_LANG, F_TGKURS, F_PRS_EINHEIT FROM FIRDAT WHERE LOWER(F_USER) = LOWER(?)"),
        {testLogin().toUpper()});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 1);
    EXPECT_EQ(q.value(1).toInt(), 1);
    EXPECT_EQ(q.value(2).toString(), QStringLiteral("EN"));
    EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 1.0);
    EXPECT_EQ(q.value(4).toString().trimmed(), QStringLiteral("EUR"));
    q = QSqlQuery();
    global.exec(QStringLiteral("INSERT INTO USERSETTINGS (FIRDAT_F_NR, NAME, TYPE, \"VALUE\") VALUES (1, 'GuiStyle', 'ctString', 'x')"));
    // The same user and setting name with another value is refused: a changed setting has to be an
    // update, not a second row.
    EXPECT_FALSE(errorOf([&] {
                     global.exec(QStringLiteral("INSERT INTO USERSETTINGS (FIRDAT_F_NR, NAME, TYPE, \"VALUE\") VALUES (1, 'GuiStyle', 'ctString', 'y')"));
                 }).isEmpty());
    EXPECT_FALSE(errorOf([&] {
                     global.exec(QStringLiteral("INSERT INTO USERSETTINGS (FIRDAT_F_NR, NAME, TYPE, \"VALUE\") VALUES (99, 'GuiStyle', 'ctString', 'y')"));
                 }).isEmpty()); // settings of an unknown user
    global.exec(QStringLiteral("INSERT INTO DXF_CFG (ID) VALUES (2)"));
    EXPECT_EQ(global.scalar(QStringLiteral("SELECT COUNT(*) FROM DXF_CFG")).toInt(), 2); // beside the shipped row
}

} // namespace
