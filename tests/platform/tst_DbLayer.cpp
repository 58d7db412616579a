// The database layer against a scratch embedded Firebird database of its own.
#include "platform/db/Connection.h"
#include "platform/db/ConnectionsAhead.h"
#include "platform/db/Dataset.h"
#include "platform/db/DbError.h"
#include "platform/db/FirebirdClient.h"
#include "platform/db/ScriptRunner.h"
#include "platform/db/SqlTrace.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QFile>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using namespace zapra::db;

namespace {

const char *const ScratchSchema = R"(
SET SQL DIALECT 3;
CREATE GENERATOR GEN_PERSON;
CREATE TABLE PERSON (
  ID INTEGER NOT NULL,
  NAME VARCHAR(60) NOT NULL,
  CITY VARCHAR(30),
  SCORE DOUBLE PRECISION DEFAULT 1.5,
  CONSTRAINT PK_PERSON PRIMARY KEY (ID));
CREATE TABLE NOKEY (A INTEGER, B VARCHAR(10));
SET TERM ^ ;
CREATE TRIGGER PERSON_BI FOR PERSON ACTIVE BEFORE INSERT POSITION 0 AS
BEGIN
  IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(GEN_PERSON, 1);
END^
SET TERM ; ^
)";

class DbLayer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_def.name = QStringLiteral("SCRATCH");
        // Through the test server in its run: a file in its folder, its login.
        m_def.database = zapra::test::scratchDatabase(m_dir.path(), QStringLiteral("scratch.fdb"));
        m_def.userName = QStringLiteral("SYSDBA");
        if (const zapra::test::TestServer *server = zapra::test::testServer()) {
            m_def.userName = server->login;
            m_def.password = server->password;
        }
        createDatabase(m_def);
        m_connection = std::make_unique<Connection>(QStringLiteral("scratch"));
        m_connection->open(m_def);
        ScriptRunner(*m_connection).run(QString::fromUtf8(ScratchSchema));
        for (const char *name : {"Mayer", "Adams", "Zuse", "mueller"})
            m_connection->exec(QStringLiteral("INSERT INTO PERSON (ID, NAME, CITY) VALUES (0, ?, 'Essen')"),
                               {QString::fromUtf8(name)});
    }

    void TearDown() override
    {
        m_connection.reset();
        if (const zapra::test::TestServer *server = zapra::test::testServer(); server && !HasFailure())
            QFile::remove(server->pathOf(m_def.database));
    }

    /// The database refuses every commit while a person named "Refused"
    /// is stored ("commit refused by the test").
    void refuseCommitsOfARefusedPerson()
    {
        ScriptRunner(*m_connection).run(QStringLiteral(
            "CREATE EXCEPTION E_REFUSED 'commit refused by the test';\n"
            "SET TERM ^ ;\n"
            "CREATE TRIGGER T_REFUSE ON TRANSACTION COMMIT AS BEGIN\n"
            "  IF (EXISTS (SELECT 1 FROM PERSON WHERE NAME = 'Refused')) THEN EXCEPTION E_REFUSED;\n"
            "END^\n"
            "SET TERM ; ^\n"));
    }

    /// Transactions open in the database but not in the asking connection.
    static inline const QString OpenElsewhere =
        QStringLiteral("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION");

    int count(const QString &sql, const QVariantList &params = {})
    {
        return m_connection->scalar(sql, params).toInt();
    }

    QTemporaryDir m_dir;
    ConnectionDef m_def;
    std::unique_ptr<Connection> m_connection;
};

TEST_F(DbLayer, DatasetCachesRowsInIndexOrderWithCursor)
{
    Dataset people(*m_connection, QStringLiteral("person"));
    people.setIndexFieldNames(QStringLiteral("NAME"));
    people.open();
    EXPECT_EQ(people.fieldNames(), QStringList({"ID", "NAME", "CITY", "SCORE"}));
    EXPECT_EQ(people.keyFields(), QStringList({"ID"}));
    EXPECT_EQ(people.recordCount(), 4);
    QStringList names;
    for (people.first(); !people.eof(); people.next())
        names << people.field(QStringLiteral("name")).asString();
    EXPECT_EQ(names, QStringList({"Adams", "Mayer", "Zuse", "mueller"})); // ordinal order
    EXPECT_TRUE(people.eof());
    people.prior();
    EXPECT_EQ(people.value(QStringLiteral("NAME")).toString(), QStringLiteral("Zuse"));
    people.first();
    people.prior();
    EXPECT_TRUE(people.bof());
    EXPECT_THROW(people.value(QStringLiteral("NO_SUCH")), DbError);
}

// Field indexes kept by a caller hold while the fields' stamp stays: a
// dataset opened again over a table whose columns moved has a new stamp,
// and its indexes name the columns where they are now.
TEST_F(DbLayer, AFieldIndexHoldsUntilTheDatasetsFieldsAreOpenedAgain)
{
    Dataset people(*m_connection, QStringLiteral("person"));
    people.setIndexFieldNames(QStringLiteral("NAME"));
    people.open();
    const std::uint64_t first = people.fieldsStamp();
    EXPECT_EQ(people.indexOfField(QStringLiteral("CITY")), 2);
    EXPECT_EQ(people.indexOfField(QStringLiteral("city")), 2);
    EXPECT_EQ(people.valueOfField(1).toString(), QStringLiteral("Adams"));
    people.close();
    EXPECT_NE(people.fieldsStamp(), first);
    m_connection->exec(QStringLiteral("ALTER TABLE PERSON ALTER COLUMN CITY POSITION 1"));
    people.open();
    EXPECT_NE(people.fieldsStamp(), first);
    EXPECT_EQ(people.indexOfField(QStringLiteral("CITY")), 0);
    EXPECT_EQ(people.valueOfField(people.indexOfField(QStringLiteral("NAME"))).toString(), QStringLiteral("Adams"));
    EXPECT_THROW(people.indexOfField(QStringLiteral("NO_SUCH")), DbError);
}

TEST_F(DbLayer, LocateAndKeySearches)
{
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.open();
    EXPECT_TRUE(people.locate({"NAME"}, {QStringLiteral("MUELLER")}, {true, false}));
    EXPECT_EQ(people.field("NAME").asString(), QStringLiteral("mueller"));
    EXPECT_FALSE(people.locate({"NAME"}, {QStringLiteral("MUELLER")}));
    EXPECT_TRUE(people.locate({"CITY", "NAME"}, {QStringLiteral("Essen"), QStringLiteral("Zu")}, {false, true}));
    EXPECT_EQ(people.field("NAME").asString(), QStringLiteral("Zuse"));

    people.setIndexFieldNames(QStringLiteral("NAME"));
    EXPECT_TRUE(people.findNearest({QStringLiteral("B")}));
    EXPECT_EQ(people.field("NAME").asString(), QStringLiteral("Mayer"));
    EXPECT_FALSE(people.findKey({QStringLiteral("B")}));
    EXPECT_EQ(people.field("NAME").asString(), QStringLiteral("Mayer")); // a failed key search keeps the cursor
    EXPECT_FALSE(people.findNearest({QStringLiteral("zz")}));
    EXPECT_TRUE(people.eof());
}

TEST_F(DbLayer, FilterAndValuesHoldingQuotesOrSqlMatchLiterally)
{
    const QString hostile = QStringLiteral("O'Brien'); DELETE FROM PERSON; --");
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.open();
    people.append();
    people.setValue(QStringLiteral("NAME"), hostile);
    people.setValue(QStringLiteral("CITY"), QStringLiteral("' OR '1'='1"));
    people.post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 5);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = ?"), {hostile}), 1);

    people.setFilter(Filter::equals(QStringLiteral("CITY"), QStringLiteral("' OR '1'='1")));
    people.setFiltered(true);
    ASSERT_EQ(people.recordCount(), 1);
    EXPECT_EQ(people.field("NAME").asString(), hostile);
    people.setFilter(Filter::equals(QStringLiteral("NAME"), QStringLiteral("x' OR '1'='1")));
    EXPECT_EQ(people.recordCount(), 0);
    people.setFiltered(false);
    EXPECT_EQ(people.recordCount(), 5);
    EXPECT_THROW(people.setFilter(Filter::equals(QStringLiteral("NOPE"), 1)), DbError);
}

TEST_F(DbLayer, AppendEditDeleteWriteThroughWithDefaultsAndTriggers)
{
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.setIndexFieldNames(QStringLiteral("ID"));
    people.open();
    people.append();
    people.field("ID").setValue(0);
    people.field("NAME").setValue(QStringLiteral("Neu"));
    people.post();
    // The trigger numbered the row and the default filled SCORE.
    EXPECT_EQ(people.field("ID").asInteger(), 5);
    EXPECT_DOUBLE_EQ(people.field("SCORE").asFloat(), 1.5);
    EXPECT_TRUE(people.field("CITY").isNull());

    people.edit();
    people.field("CITY").setValue(QStringLiteral("Köln"));
    people.field("SCORE").setValue(QStringLiteral("2.25")); // text of a number is converted
    people.post();
    EXPECT_EQ(m_connection->scalar(QStringLiteral("SELECT CITY FROM PERSON WHERE ID = 5")).toString(), QStringLiteral("Köln"));
    EXPECT_DOUBLE_EQ(m_connection->scalar(QStringLiteral("SELECT SCORE FROM PERSON WHERE ID = 5")).toDouble(), 2.25);

    people.edit();
    people.field("NAME").clear();
    EXPECT_THROW(people.post(), DbError); // NOT NULL: never stored as ''
    people.cancel();

    people.edit();
    people.field("SCORE").setValue(QStringLiteral("abc"));
    EXPECT_THROW(people.post(), DbError); // never stored as 0
    EXPECT_EQ(people.state(), Dataset::State::Edit);
    people.cancel();
    EXPECT_DOUBLE_EQ(people.field("SCORE").asFloat(), 2.25);

    ASSERT_TRUE(people.locate({"NAME"}, {QStringLiteral("Zuse")}));
    people.deleteRecord();
    EXPECT_EQ(people.recordCount(), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = 'Zuse'")), 0);
}

TEST_F(DbLayer, BeforePostHandlerCanRefuseAPost)
{
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.open();
    int calls = 0;
    people.setBeforePost([&calls](Dataset &d) {
        ++calls;
        if (d.field("NAME").asString().isEmpty())
            throw AbortPost();
    });
    people.edit();
    people.field("NAME").setValue(QString());
    EXPECT_THROW(people.post(), AbortPost);
    EXPECT_EQ(people.state(), Dataset::State::Edit);
    EXPECT_THROW(people.next(), DbError); // pending changes are never posted behind the caller's back
    people.cancel();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = ''")), 0);
    people.edit();
    people.field("NAME").setValue(QStringLiteral("Ok"));
    people.post();
    EXPECT_EQ(calls, 2);
}

TEST_F(DbLayer, FieldReadFormsCheckTheirRange)
{
    m_connection->exec(QStringLiteral("UPDATE PERSON SET SCORE = 40000 WHERE NAME = 'Zuse'"));
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.open();
    ASSERT_TRUE(people.locate({"NAME"}, {QStringLiteral("Zuse")}));
    EXPECT_EQ(people.field("SCORE").asInteger(), 40000);
    EXPECT_THROW(people.field("SCORE").asSmallInt(), DbError);
    EXPECT_THROW(people.field("NAME").asInteger(), DbError);
    EXPECT_EQ(people.field("CITY").asString(), QStringLiteral("Essen"));
}

TEST_F(DbLayer, TableWithoutKeyIsEditedByItsValues)
{
    m_connection->exec(QStringLiteral("INSERT INTO NOKEY VALUES (1, 'same')"));
    m_connection->exec(QStringLiteral("INSERT INTO NOKEY VALUES (1, 'same')"));
    m_connection->exec(QStringLiteral("INSERT INTO NOKEY VALUES (2, NULL)"));
    Dataset rows(*m_connection, QStringLiteral("NOKEY"));
    rows.setIndexFieldNames(QStringLiteral("A"));
    rows.open();
    EXPECT_TRUE(rows.keyFields().isEmpty());
    rows.deleteRecord(); // one of two identical rows
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NOKEY WHERE A = 1")), 1);
    ASSERT_TRUE(rows.locate({"A"}, {2}));
    rows.edit();
    rows.setValue(QStringLiteral("B"), QStringLiteral("was null"));
    rows.post();
    EXPECT_EQ(m_connection->scalar(QStringLiteral("SELECT B FROM NOKEY WHERE A = 2")).toString(), QStringLiteral("was null"));
}

namespace {

// CALC_LABEL: name, "@" and city, cut to 8 characters; CALC_TWICE: 2 × score.
void DefineLabelAndTwice(Dataset &d)
{
    d.addCalculatedField(QStringLiteral("CALC_LABEL"), QMetaType::fromType<QString>(), 8);
    d.addCalculatedField(QStringLiteral("CALC_TWICE"), QMetaType::fromType<double>());
}

void ComputeLabelAndTwice(Dataset &d)
{
    d.field(QStringLiteral("CALC_LABEL")).setValue(d.field("NAME").asString() + u'@' + d.field("CITY").asString());
    // Text of a number is converted to the field's type.
    d.field(QStringLiteral("CALC_TWICE")).setValue(QString::number(d.field("SCORE").asFloat() * 2));
}

} // namespace

TEST_F(DbLayer, CalculatedFieldsAreFilledPerRowByTheHandler)
{
    m_connection->exec(QStringLiteral("UPDATE PERSON SET SCORE = 2.25, CITY = 'Ulm' WHERE NAME = 'Zuse'"));
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.setIndexFieldNames(QStringLiteral("NAME"));
    DefineLabelAndTwice(people);
    int calls = 0;
    people.setOnCalcFields([&calls](Dataset &d) {
        ++calls;
        EXPECT_EQ(d.state(), Dataset::State::CalcFields);
        ComputeLabelAndTwice(d);
    });
    people.open();
    EXPECT_EQ(people.fieldNames(), QStringList({"ID", "NAME", "CITY", "SCORE", "CALC_LABEL", "CALC_TWICE"}));
    EXPECT_EQ(calls, 4);
    struct Row
    {
        const char *name, *label;
        double twice;
    } rows[] = {{"Adams", "Adams@Es", 3.0}, {"Mayer", "Mayer@Es", 3.0}, {"Zuse", "Zuse@Ulm", 4.5}, {"mueller", "mueller@", 3.0}};
    people.first();
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        ASSERT_FALSE(people.eof());
        EXPECT_EQ(people.field("NAME").asString(), QString::fromUtf8(r.name));
        EXPECT_EQ(people.field("CALC_LABEL").asString(), QString::fromUtf8(r.label)) << "cut to the field's size";
        const QVariant twice = people.value(QStringLiteral("calc_twice"));
        EXPECT_EQ(twice.typeId(), QMetaType::Double);
        EXPECT_DOUBLE_EQ(twice.toDouble(), r.twice);
        people.next();
    }
    EXPECT_EQ(calls, 4) << "moving shows the values computed for each row";
    // Filters and key searches see them like any field.
    people.setFilter(Filter::equals(QStringLiteral("CALC_LABEL"), QStringLiteral("Zuse@Ulm")));
    people.setFiltered(true);
    ASSERT_EQ(people.recordCount(), 1);
    EXPECT_EQ(people.field("NAME").asString(), QStringLiteral("Zuse"));
    people.setFiltered(false);
    EXPECT_TRUE(people.locate({"CALC_TWICE"}, {4.5}));
    EXPECT_EQ(people.field("NAME").asString(), QStringLiteral("Zuse"));

    // Outside the handler a calculated field is read-only; inside it the
    // table's fields are.
    people.edit();
    EXPECT_THROW(people.field("CALC_LABEL").setValue(QStringLiteral("x")), DbError);
    people.cancel();
    Dataset strict(*m_connection, QStringLiteral("PERSON"));
    strict.addCalculatedField(QStringLiteral("CALC_LABEL"), QMetaType::fromType<QString>());
    strict.setOnCalcFields([](Dataset &d) { d.field("NAME").setValue(QStringLiteral("changed")); });
    try {
        strict.open();
        ADD_FAILURE() << "a handler setting a table field opened";
    } catch (const DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'NAME' cannot be modified"));
    }
    EXPECT_FALSE(strict.isActive());
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = 'changed'")), 0);
}

TEST_F(DbLayer, CalculatedFieldsAreDroppedAtCloseAndDefinedAgainBeforeOpen)
{
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    int definitions = 0;
    people.setBeforeOpen([&definitions](Dataset &d) {
        ++definitions;
        EXPECT_FALSE(d.isActive());
        DefineLabelAndTwice(d);
    });
    people.setOnCalcFields(ComputeLabelAndTwice);
    people.setIndexFieldNames(QStringLiteral("NAME"));
    people.open();
    EXPECT_EQ(people.calculatedFieldNames(), QStringList({"CALC_LABEL", "CALC_TWICE"}));
    EXPECT_EQ(people.calculatedFieldSize(QStringLiteral("CALC_LABEL")), 8);
    EXPECT_THROW(people.addCalculatedField(QStringLiteral("CALC_MORE"), QMetaType::fromType<int>()), DbError)
        << "fields are defined while the dataset is closed";

    people.close();
    EXPECT_FALSE(people.hasField(QStringLiteral("CALC_LABEL")));
    EXPECT_TRUE(people.calculatedFieldNames().isEmpty());
    EXPECT_EQ(people.fieldNames(), QStringList({"ID", "NAME", "CITY", "SCORE"}));

    m_connection->exec(QStringLiteral("UPDATE PERSON SET CITY = 'Bonn' WHERE NAME = 'Adams'"));
    people.open(); // the before-open handler defines them again
    EXPECT_EQ(definitions, 2);
    EXPECT_EQ(people.fieldCount(), 6);
    EXPECT_EQ(people.field("CALC_LABEL").asString(), QStringLiteral("Adams@Bo"));

    m_connection->exec(QStringLiteral("UPDATE PERSON SET CITY = 'Kiel' WHERE NAME = 'Adams'"));
    people.refresh(); // keeps them, without defining them twice
    EXPECT_EQ(definitions, 2);
    EXPECT_EQ(people.fieldCount(), 6);
    EXPECT_EQ(people.field("CALC_LABEL").asString(), QStringLiteral("Adams@Ki"));

    // Refused definitions: a column's name, a name twice, no plain name.
    Dataset clash(*m_connection, QStringLiteral("PERSON"));
    clash.addCalculatedField(QStringLiteral("city"), QMetaType::fromType<QString>());
    EXPECT_THROW(clash.open(), DbError);
    EXPECT_FALSE(clash.isActive());
    EXPECT_THROW(clash.addCalculatedField(QStringLiteral("CITY"), QMetaType::fromType<QString>()), DbError);
    EXPECT_THROW(clash.addCalculatedField(QStringLiteral("A B"), QMetaType::fromType<QString>()), DbError);
    EXPECT_THROW(clash.addCalculatedField(QStringLiteral("NOTYPE"), QMetaType()), DbError);
}

TEST_F(DbLayer, CalculatedFieldsAreNeverWrittenNorNamedInStatements)
{
    m_connection->exec(QStringLiteral("INSERT INTO NOKEY VALUES (1, 'one')"));
    const QString tracePath = m_dir.filePath(QStringLiteral("calc-trace.log"));
    SqlTrace::enableToFile(tracePath);
    {
        Dataset people(*m_connection, QStringLiteral("PERSON"));
        people.setIndexFieldNames(QStringLiteral("ID"));
        DefineLabelAndTwice(people);
        people.setOnCalcFields(ComputeLabelAndTwice);
        people.open();
        ASSERT_TRUE(people.locate({"NAME"}, {QStringLiteral("Zuse")}));
        people.edit();
        people.field("CITY").setValue(QStringLiteral("Jena"));
        EXPECT_EQ(people.field("CALC_LABEL").asString(), QStringLiteral("Zuse@Jen")) << "the edit buffer follows its fields";
        people.post(); // written and read back by its key
        EXPECT_EQ(people.field("CALC_LABEL").asString(), QStringLiteral("Zuse@Jen"));
        people.append();
        people.field("NAME").setValue(QStringLiteral("Neu"));
        people.post(); // the default score comes back from the table
        EXPECT_EQ(people.field("CALC_LABEL").asString(), QStringLiteral("Neu@"));
        EXPECT_DOUBLE_EQ(people.field("CALC_TWICE").asFloat(), 3.0);
        people.deleteRecord();

        // Without a key the row is found by its table fields only.
        Dataset rows(*m_connection, QStringLiteral("NOKEY"));
        rows.addCalculatedField(QStringLiteral("CALC_LABEL"), QMetaType::fromType<QString>());
        rows.setOnCalcFields([](Dataset &d) { d.field("CALC_LABEL").setValue(d.field("B").asString() + u'@'); });
        rows.open();
        rows.edit();
        rows.field("B").setValue(QStringLiteral("uno"));
        rows.post();
        EXPECT_EQ(rows.field("CALC_LABEL").asString(), QStringLiteral("uno@"));
        rows.refresh();
        rows.deleteRecord();
    }
    SqlTrace::disable();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE CITY = 'Jena'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = 'Neu'")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NOKEY")), 0);
    QFile file(tracePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(trace.contains(QStringLiteral("UPDATE \"PERSON\""))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(QStringLiteral("CALC_"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(u'@')) << "no calculated value is bound: " << trace.toStdString();
}

TEST_F(DbLayer, TransactionGuardRollsBackUnlessCommitted)
{
    {
        TransactionGuard guard(*m_connection);
        m_connection->exec(QStringLiteral("DELETE FROM PERSON"));
        EXPECT_THROW({ TransactionGuard inner(*m_connection); }, DbError); // no nesting
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 4);
    {
        TransactionGuard guard(*m_connection);
        m_connection->exec(QStringLiteral("DELETE FROM PERSON WHERE NAME = 'Zuse'"));
        guard.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 3);
}

// Reads that belong together share one transaction; inside a caller's
// transaction the scope leaves it to the caller.
TEST_F(DbLayer, AReadTransactionSharesOneTransactionAndLeavesACallersAlone)
{
    const auto transaction = [this] {
        return m_connection->scalar(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")).toLongLong();
    };
    qint64 first = 0;
    qint64 last = 0;
    {
        const ReadTransaction reading(*m_connection);
        EXPECT_TRUE(m_connection->inTransaction());
        first = transaction();
        count(QStringLiteral("SELECT COUNT(*) FROM PERSON"));
        last = transaction();
    }
    EXPECT_EQ(first, last);
    EXPECT_FALSE(m_connection->inTransaction());
    {
        TransactionGuard guard(*m_connection);
        m_connection->exec(QStringLiteral("DELETE FROM PERSON WHERE NAME = 'Zuse'"));
        {
            const ReadTransaction reading(*m_connection);
            EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 3);
        }
        // Still the caller's, uncommitted: its rollback undoes the delete.
        EXPECT_TRUE(m_connection->inTransaction());
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON")), 4);
}

// Connections opened ahead: only an existing embedded file is opened (nothing
// is made); the Connection of the same name takes one over when it opens the
// same database the same way (by its definition, or like another connection),
// and opens anew otherwise; what nobody took is closed at the end.
TEST_F(DbLayer, AConnectionOpenedAheadIsTakenOverByTheConnectionOfItsName)
{
    if (zapra::test::testServer())
        GTEST_SKIP() << "an embedded database file is needed";
    const auto attachments = [this] {
        return count(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"));
    };
    const int before = attachments();
    ConnectionDef missing = m_def;
    missing.database = m_dir.filePath(QStringLiteral("missing.fdb"));
    ConnectionDef server = m_def;
    server.server = QStringLiteral("localhost");
    ConnectionDef otherLogin = m_def;
    otherLogin.userName = QStringLiteral("ANOTHER_USER");
    openConnectionsAhead({{QStringLiteral("AHEAD_MISSING"), missing, {}},
                          {QStringLiteral("AHEAD_SERVER"), server, {}},
                          {QStringLiteral("AHEAD_SAME"), m_def, {QStringLiteral("PERSON")}},
                          {QStringLiteral("AHEAD_OTHER"), m_def, {}},
                          // Statements prepared ahead, one of which fails: the
                          // connection is taken over all the same.
                          {QStringLiteral("AHEAD_LIKE"), m_def, {QStringLiteral("PERSON")},
                           {QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE ID = ?"),
                            QStringLiteral("SELECT * FROM NO_SUCH_TABLE")}},
                          {QStringLiteral("AHEAD_UNLIKE"), m_def, {}},
                          {QStringLiteral("AHEAD_LEFT"), m_def, {}}});
    EXPECT_FALSE(waitForConnectionAhead(QStringLiteral("AHEAD_MISSING")));
    EXPECT_FALSE(waitForConnectionAhead(QStringLiteral("AHEAD_SERVER")));
    EXPECT_FALSE(QFile::exists(missing.database));
    for (const char *name : {"AHEAD_SAME", "AHEAD_OTHER", "AHEAD_LIKE", "AHEAD_UNLIKE", "AHEAD_LEFT"})
        EXPECT_TRUE(waitForConnectionAhead(QString::fromLatin1(name))) << name;
    EXPECT_EQ(attachments(), before + 5);

    Connection same(QStringLiteral("AHEAD_SAME"));
    same.open(m_def);
    EXPECT_EQ(attachments(), before + 5); // taken over, not attached anew
    EXPECT_FALSE(waitForConnectionAhead(QStringLiteral("AHEAD_SAME")));
    EXPECT_EQ(same.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 4);
    Dataset persons(same, QStringLiteral("PERSON"));
    persons.open();
    EXPECT_EQ(persons.recordCount(), 4);

    Connection other(QStringLiteral("AHEAD_OTHER"));
    other.open(otherLogin);
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(),
              QStringLiteral("ANOTHER_USER"));
    EXPECT_EQ(attachments(), before + 5); // the one opened ahead closed, its own opened

    Connection like(QStringLiteral("AHEAD_LIKE"));
    like.openLike(same);
    EXPECT_EQ(attachments(), before + 5);
    EXPECT_FALSE(waitForConnectionAhead(QStringLiteral("AHEAD_LIKE")));
    EXPECT_EQ(like.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 4);

    Connection unlike(QStringLiteral("AHEAD_UNLIKE"));
    unlike.openLike(other);
    EXPECT_EQ(unlike.scalar(QStringLiteral("SELECT CURRENT_USER FROM RDB$DATABASE")).toString(),
              QStringLiteral("ANOTHER_USER"));
    EXPECT_EQ(attachments(), before + 5);

    endConnectionsAhead();
    EXPECT_FALSE(QSqlDatabase::contains(QStringLiteral("AHEAD_LEFT")));
    EXPECT_EQ(attachments(), before + 4);
    for (const Connection *connection : {&same, &other, &like, &unlike})
        EXPECT_TRUE(connection->isOpen());
}

// The tables described on a connection opened ahead are opened by the
// Connection that took it over without describing them again: the same
// columns, key and NOT NULL checks as a table described by its own
// statements, each description given once and only while that connection
// stays open.
TEST_F(DbLayer, ATableDescribedAheadOpensWithoutItsStatementsOnce)
{
    if (zapra::test::testServer())
        GTEST_SKIP() << "an embedded database file is needed";
    m_connection->exec(QStringLiteral("INSERT INTO NOKEY (A, B) VALUES (1, 'x')"));
    openConnectionsAhead({{QStringLiteral("AHEAD_DESCRIBED"), m_def,
                           {QStringLiteral("PERSON"), QStringLiteral("NOKEY"), QStringLiteral("NO_SUCH_TABLE")}}});
    Connection described(QStringLiteral("AHEAD_DESCRIBED"));
    described.open(m_def);
    const QString tracePath = m_dir.filePath(QStringLiteral("described.log"));
    SqlTrace::enableToFile(tracePath);
    const auto statementsSince = [&tracePath](qint64 &seen) {
        QFile file(tracePath);
        const QString text = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
        const QString added = text.mid(seen);
        seen = text.size();
        return added.count(QStringLiteral("RDB$RELATION_CONSTRAINTS")) + added.count(QStringLiteral("WHERE 1 = 0"))
               + added.count(QStringLiteral("RDB$RELATION_FIELDS"));
    };
    qint64 seen = 0;
    const struct
    {
        const char *table;
        bool rowsOnDemand;
        int statements; // the describing statements run at open
    } cases[] = {
        {"PERSON", true, 0},  // described ahead
        {"NOKEY", false, 0},  // its rows are read, its key is not looked up
        {"PERSON", true, 2},  // given once: described anew
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        Dataset ahead(described, QString::fromLatin1(c.table));
        ahead.setRowsOnDemand(c.rowsOnDemand);
        ahead.open();
        EXPECT_EQ(statementsSince(seen), c.statements);
        Dataset own(*m_connection, QString::fromLatin1(c.table));
        own.setRowsOnDemand(c.rowsOnDemand);
        own.open();
        EXPECT_EQ(ahead.fieldNames(), own.fieldNames());
        EXPECT_EQ(ahead.keyFields(), own.keyFields());
        EXPECT_EQ(ahead.recordCount(), own.recordCount());
        statementsSince(seen);
    }
    SqlTrace::disable();

    // A table that is not there is reported by its own opening, as ever.
    Dataset missing(described, QStringLiteral("NO_SUCH_TABLE"));
    EXPECT_THROW(missing.open(), DbError);
    described.close();

    // The NOT NULL check and the key of a described table are those of the
    // table: a row without a name is refused, an edit finds its row.
    openConnectionsAhead(
        {{QStringLiteral("AHEAD_AGAIN"), m_def, {QStringLiteral("PERSON"), QStringLiteral("NOKEY")}}});
    Connection again(QStringLiteral("AHEAD_AGAIN"));
    again.open(m_def);
    Dataset persons(again, QStringLiteral("PERSON"));
    persons.setRowsOnDemand(true);
    persons.open();
    EXPECT_EQ(persons.keyFields(), QStringList{QStringLiteral("ID")});
    persons.append();
    persons.field("ID").setValue(0);
    persons.field("CITY").setValue(QStringLiteral("Bonn"));
    EXPECT_THROW(persons.post(), DbError);
    persons.cancel();
    ASSERT_TRUE(persons.locate({"NAME"}, {QStringLiteral("Zuse")}));
    persons.edit();
    persons.field("CITY").setValue(QStringLiteral("Köln"));
    persons.post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE CITY = 'Köln'")), 1);

    // Once the connection closed, nothing described ahead is left (NOKEY
    // was not asked for).
    again.close();
    again.open(m_def);
    EXPECT_FALSE(again.takeDescribedAhead(QStringLiteral("NOKEY")));
    endConnectionsAhead();
}

// A table's columns read from the catalogue are those a statement over the
// table describes: each column's name, the type of its values and whether it
// is required, in the order of `SELECT *`. A table with a column of a type the
// catalogue description leaves to the driver is not described so at all, and
// a table with rows on demand opens the same either way.
TEST_F(DbLayer, TheCatalogueDescribesATableAsAStatementOverItDoes)
{
    ScriptRunner(*m_connection).run(QStringLiteral(
        "CREATE DOMAIN D_REQUIRED AS VARCHAR(8) NOT NULL;\n"
        "CREATE TABLE EVERY_TYPE (\n"
        "  S SMALLINT NOT NULL, I INTEGER, B BIGINT, N92 NUMERIC(9,2), N183 NUMERIC(18,3), D41 DECIMAL(4,1),\n"
        "  F FLOAT, DP DOUBLE PRECISION NOT NULL, DT DATE, TM TIME, TS TIMESTAMP, C CHAR(3), V VARCHAR(10),\n"
        "  U VARCHAR(5) CHARACTER SET UTF8 COLLATE UNICODE, BT BLOB SUB_TYPE TEXT, BB BLOB, DOM D_REQUIRED,\n"
        "  CALC COMPUTED BY (I * 2), CONSTRAINT PK_EVERY_TYPE PRIMARY KEY (S));\n"
        "ALTER TABLE EVERY_TYPE ALTER COLUMN V POSITION 1;\n"
        "CREATE TABLE WITH_BOOLEAN (ID INTEGER NOT NULL, FLAG BOOLEAN);\n"
        "CREATE TABLE WITH_ARRAY (ID INTEGER NOT NULL, VALS INTEGER [3]);\n"));
    const auto fromCatalogue = [this](const QString &table) {
        QSqlRecord record;
        m_connection->execKept(Dataset::catalogueColumnsStatement(), {table},
                               [&](QSqlQuery &rows) { record = Dataset::catalogueColumns(rows, table); });
        return record;
    };
    const QSqlRecord described = fromCatalogue(QStringLiteral("EVERY_TYPE"));
    const QSqlRecord driver = m_connection->exec(Dataset::columnsStatement(QStringLiteral("EVERY_TYPE"))).record();
    ASSERT_EQ(driver.count(), 18);
    ASSERT_EQ(described.count(), driver.count());
    EXPECT_EQ(described.fieldName(0), QStringLiteral("V")); // moved first
    for (int i = 0; i < driver.count(); ++i) {
        SCOPED_TRACE(driver.fieldName(i).toStdString());
        EXPECT_EQ(described.fieldName(i), driver.fieldName(i));
        EXPECT_EQ(described.field(i).metaType().id(), driver.field(i).metaType().id());
        EXPECT_EQ(described.field(i).requiredStatus(), driver.field(i).requiredStatus());
    }
    EXPECT_EQ(described.field(QStringLiteral("DOM")).requiredStatus(), QSqlField::Required);
    EXPECT_EQ(described.field(QStringLiteral("N92")).metaType().id(), QMetaType::Double);

    for (const char *table : {"WITH_BOOLEAN", "WITH_ARRAY", "NO_SUCH_TABLE"})
        EXPECT_TRUE(fromCatalogue(QString::fromLatin1(table)).isEmpty()) << table;

    for (const char *table : {"EVERY_TYPE", "WITH_BOOLEAN", "PERSON"}) {
        SCOPED_TRACE(table);
        Dataset onDemand(*m_connection, QString::fromLatin1(table));
        onDemand.setRowsOnDemand(true);
        onDemand.open();
        Dataset whole(*m_connection, QString::fromLatin1(table));
        whole.open();
        EXPECT_EQ(onDemand.fieldNames(), whole.fieldNames());
        EXPECT_EQ(onDemand.recordCount(), whole.recordCount());
    }
    Dataset missing(*m_connection, QStringLiteral("NO_SUCH_TABLE"));
    missing.setRowsOnDemand(true);
    EXPECT_THROW(missing.open(), DbError);
}

// The work given to run afterwards runs on the thread, once every connection
// opened ahead is handed over; with nothing to open ahead no thread starts
// and the work does not run.
TEST_F(DbLayer, TheWorkAfterTheConnectionsAheadRunsOnTheirThreadOnceTheyAreOpen)
{
    if (zapra::test::testServer())
        GTEST_SKIP() << "an embedded database file is needed";
    ConnectionDef missing = m_def;
    missing.database = m_dir.filePath(QStringLiteral("missing.fdb"));
    bool ranWithoutThread = false;
    EXPECT_FALSE(openConnectionsAhead({{QStringLiteral("AFTER_MISSING"), missing, {}}},
                                      [&ranWithoutThread] { ranWithoutThread = true; }));
    endConnectionsAhead();
    EXPECT_FALSE(ranWithoutThread);

    std::thread::id ranOn;
    bool allDoneBefore = false;
    ASSERT_TRUE(openConnectionsAhead({{QStringLiteral("AFTER_ONE"), m_def, {QStringLiteral("PERSON")}},
                                      {QStringLiteral("AFTER_TWO"), m_def, {}}},
                                     [&] {
                                         ranOn = std::this_thread::get_id();
                                         allDoneBefore = QSqlDatabase::contains(QStringLiteral("AFTER_ONE"))
                                                         && QSqlDatabase::contains(QStringLiteral("AFTER_TWO"));
                                     }));
    Connection one(QStringLiteral("AFTER_ONE"));
    one.open(m_def);
    EXPECT_EQ(one.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 4);
    endConnectionsAhead();
    EXPECT_TRUE(allDoneBefore);
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// The work given with a connection runs on the thread once that connection
// is handed over and before the next one opens.
TEST_F(DbLayer, TheWorkGivenWithAConnectionAheadRunsBeforeTheNextOpens)
{
    if (zapra::test::testServer())
        GTEST_SKIP() << "an embedded database file is needed";
    std::thread::id ranOn;
    bool firstHandedOver = false;
    bool secondOpened = true;
    ConnectionAhead first{QStringLiteral("THEN_ONE"), m_def, {}};
    first.thenOnThisThread = [&] {
        ranOn = std::this_thread::get_id();
        firstHandedOver = waitForConnectionAhead(QStringLiteral("THEN_ONE"));
        secondOpened = QSqlDatabase::contains(QStringLiteral("THEN_TWO"));
    };
    ASSERT_TRUE(openConnectionsAhead({first, {QStringLiteral("THEN_TWO"), m_def, {}}}));
    Connection two(QStringLiteral("THEN_TWO"));
    two.open(m_def);
    EXPECT_EQ(two.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON")).toInt(), 4);
    endConnectionsAhead();
    EXPECT_TRUE(firstHandedOver);
    EXPECT_FALSE(secondOpened);
    EXPECT_NE(ranOn, std::thread::id());
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

// A database that fails to open ahead is opened anew by its Connection, which
// reports the failure as it does without opening ahead.
TEST_F(DbLayer, AConnectionThatFailedAheadReportsItsOwnFailure)
{
    if (zapra::test::testServer())
        GTEST_SKIP() << "an embedded database file is needed";
    ConnectionDef broken = m_def;
    broken.database = m_dir.filePath(QStringLiteral("broken.fdb"));
    {
        QFile file(broken.database);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(16384, 'x'));
    }
    const auto failureOf = [&broken](const QString &name) {
        Connection connection(name);
        try {
            connection.open(broken);
        } catch (const DbError &e) {
            return e.message();
        }
        return QStringLiteral("opened");
    };
    const QString plain = failureOf(QStringLiteral("PLAIN_BROKEN"));
    EXPECT_TRUE(plain.startsWith(QStringLiteral("Cannot open database"))) << plain.toStdString();
    openConnectionsAhead({{QStringLiteral("AHEAD_BROKEN"), broken, {}}});
    EXPECT_TRUE(waitForConnectionAhead(QStringLiteral("AHEAD_BROKEN")));
    EXPECT_EQ(failureOf(QStringLiteral("AHEAD_BROKEN")), plain);
    EXPECT_FALSE(waitForConnectionAhead(QStringLiteral("AHEAD_BROKEN")));
    endConnectionsAhead();
}

// A commit the database refuses (here a trigger at commit) is reported, and
// the transaction must not stay open in the engine: its row locks would keep
// every other writer waiting until the program ends. Whether the refused
// transaction is then rolled back by hand or by its guard, nothing of it is
// stored, another connection changes the same row at once, and the
// connection itself goes on.
TEST_F(DbLayer, ARefusedCommitEndsTheTransactionAndLeavesNoLock)
{
    refuseCommitsOfARefusedPerson();
    Connection other(QStringLiteral("scratch_other"));
    other.openLike(*m_connection);
    for (const bool byGuard : {true, false}) {
        SCOPED_TRACE(byGuard ? "rolled back by the guard" : "rolled back by hand");
        {
            TransactionGuard guard(*m_connection);
            m_connection->exec(QStringLiteral("UPDATE PERSON SET CITY = 'Bonn' WHERE NAME = 'Adams'"));
            m_connection->exec(QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, 'Refused')"));
            try {
                guard.commit();
                ADD_FAILURE() << "the refused commit passed";
            } catch (const DbError &e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("Commit failed: "))) << e.what();
                EXPECT_TRUE(e.message().contains(QStringLiteral("commit refused by the test"))) << e.what();
            }
            if (!byGuard) {
                EXPECT_NO_THROW(guard.rollback());
            }
        }
        EXPECT_FALSE(m_connection->inTransaction());
        EXPECT_TRUE(m_connection->isOpen());
        // Seen from the other connection: no transaction of ours is left
        // open (asked first, so that a left lock fails here instead of
        // making the update below wait).
        ASSERT_EQ(other.scalar(OpenElsewhere).toInt(), 0);
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = 'Refused' OR CITY = 'Bonn'")).toInt(), 0);
        {
            TransactionGuard guard(other);
            other.exec(QStringLiteral("UPDATE PERSON SET SCORE = SCORE + 1 WHERE NAME = 'Adams'"));
            EXPECT_NO_THROW(guard.commit());
        }
    }
    // The connection goes on: a transaction the trigger lets pass commits.
    {
        TransactionGuard guard(*m_connection);
        m_connection->exec(QStringLiteral("UPDATE PERSON SET CITY = 'Bonn' WHERE NAME = 'Adams'"));
        EXPECT_NO_THROW(guard.commit());
    }
    EXPECT_FALSE(m_connection->inTransaction());
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT CITY FROM PERSON WHERE NAME = 'Adams'")).toString(), QStringLiteral("Bonn"));
    EXPECT_EQ(other.scalar(QStringLiteral("SELECT SCORE FROM PERSON WHERE NAME = 'Adams'")).toDouble(), 3.5);
    EXPECT_EQ(other.scalar(OpenElsewhere).toInt(), 0);
}

// A retaining commit stores for good what the transaction wrote so far:
// another connection sees it, and it stays when the connection is cut off
// afterwards (the engine rolls back only what came after). The kept
// statements run on in the same transaction. A refused one ends the
// transaction as a refused commit does: what came after the last commit is
// gone, no transaction of ours is left open, the connection goes on.
TEST_F(DbLayer, ARetainingCommitStoresForGoodAndKeepsTheStatementsOfItsTransaction)
{
    refuseCommitsOfARefusedPerson();
    Connection other(QStringLiteral("scratch_other"));
    other.openLike(*m_connection);
    const QString insert = QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, ?)");
    const auto seen = [&](const char *name) {
        return other.scalar(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = ?"), {QString::fromUtf8(name)}).toInt();
    };
    const auto statementOf = [&](const char *name) {
        const QSqlResult *result = nullptr;
        m_connection->execKept(insert, {QString::fromUtf8(name)}, [&](QSqlQuery &q) { result = q.result(); });
        return result;
    };
    {
        TransactionGuard guard(*m_connection);
        const QSqlResult *first = statementOf("Retained-1");
        guard.commitRetaining();
        EXPECT_TRUE(m_connection->inTransaction());
        EXPECT_EQ(seen("Retained-1"), 1);
        EXPECT_EQ(statementOf("Retained-2"), first);
        guard.commitRetaining();
        EXPECT_EQ(seen("Retained-2"), 1);
        EXPECT_EQ(statementOf("Retained-3"), first);
        // Cut off: the engine ends the connection and its transaction.
        const QVariant self = m_connection->scalar(QStringLiteral("SELECT CURRENT_CONNECTION FROM RDB$DATABASE"));
        other.exec(QStringLiteral("DELETE FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {self});
    }
    EXPECT_EQ(seen("Retained-1") + seen("Retained-2"), 2);
    EXPECT_EQ(seen("Retained-3"), 0);

    m_connection.reset();
    m_connection = std::make_unique<Connection>(QStringLiteral("scratch"));
    m_connection->open(m_def);
    {
        TransactionGuard guard(*m_connection);
        m_connection->runKept(insert, {QStringLiteral("Kept")});
        guard.commitRetaining();
        m_connection->runKept(insert, {QStringLiteral("Undone")});
        m_connection->runKept(insert, {QStringLiteral("Refused")});
        try {
            guard.commitRetaining();
            ADD_FAILURE() << "the refused commit passed";
        } catch (const DbError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Commit failed: "))) << e.what();
            EXPECT_TRUE(e.message().contains(QStringLiteral("commit refused by the test"))) << e.what();
        }
        EXPECT_FALSE(m_connection->inTransaction());
    }
    ASSERT_EQ(other.scalar(OpenElsewhere).toInt(), 0);
    EXPECT_EQ(seen("Kept"), 1);
    EXPECT_EQ(seen("Undone") + seen("Refused"), 0);
    // The connection goes on with a transaction of its own.
    {
        TransactionGuard guard(*m_connection);
        m_connection->runKept(insert, {QStringLiteral("After")});
        EXPECT_NO_THROW(guard.commit());
    }
    EXPECT_EQ(seen("After"), 1);
}

TEST_F(DbLayer, SavepointsKeepOrUndoTheirPartOfATransaction)
{
    const QString insert = QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, ?)");
    EXPECT_THROW(SavepointGuard(*m_connection, QStringLiteral("ONE")), DbError) << "no transaction";
    {
        TransactionGuard guard(*m_connection);
        m_connection->execKept(insert, {QStringLiteral("Before")});
        EXPECT_THROW(SavepointGuard(*m_connection, QStringLiteral("TWO; DROP TABLE PERSON")), DbError) << "a plain name only";
        {
            SavepointGuard kept(*m_connection, QStringLiteral("ONE"));
            m_connection->execKept(insert, {QStringLiteral("Kept")});
            kept.release();
        }
        {
            // A failing statement, then the savepoint left without release.
            SavepointGuard undone(*m_connection, QStringLiteral("ONE"));
            m_connection->execKept(insert, {QStringLiteral("Undone")});
            EXPECT_THROW(m_connection->exec(QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, NULL)")), DbError);
        }
        m_connection->execKept(insert, {QStringLiteral("After")});
        guard.commit();
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME IN ('Before', 'Kept', 'After')")), 3);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = 'Undone'")), 0);
}

TEST_F(DbLayer, KeptStatementsArePreparedOncePerTransactionAndDroppedWithIt)
{
    const QString insert = QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, ?)");
    const QString countByName = QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME STARTING WITH ?");
    const auto statementOf = [&](const QString &sql, const QVariantList &params, int *value = nullptr) {
        const QSqlResult *result = nullptr;
        m_connection->execKept(sql, params, [&](QSqlQuery &q) {
            result = q.result();
            if (value)
                *value = q.next() ? q.value(0).toInt() : -1;
        });
        return result;
    };
    // Outside a transaction each run prepares anew and commits.
    EXPECT_EQ(m_connection->execKept(insert, {QStringLiteral("Single")}), 1);
    for (bool commit : {true, false, true}) {
        SCOPED_TRACE(commit ? "committed" : "rolled back");
        const int before = count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME STARTING WITH 'Batch-'"));
        TransactionGuard guard(*m_connection);
        const QSqlResult *first = statementOf(insert, {QStringLiteral("Batch-1")});
        EXPECT_EQ(statementOf(insert, {QStringLiteral("Batch-2")}), first);
        int counted = 0;
        const QSqlResult *select = statementOf(countByName, {QStringLiteral("Batch-")}, &counted);
        EXPECT_GE(counted, 2);
        // The kept SELECT runs again with other values on the same statement.
        EXPECT_EQ(statementOf(countByName, {QStringLiteral("Zuse")}, &counted), select);
        EXPECT_EQ(counted, 1);
        EXPECT_EQ(m_connection->execKept(QStringLiteral("UPDATE PERSON SET CITY = ? WHERE NAME STARTING WITH ?"),
                                         {QStringLiteral("Bonn"), QStringLiteral("Batch-")}),
                  before + 2);
        if (commit)
            guard.commit();
    }
    // Each transaction prepared its own statements: the third ran as well as
    // the first although the second was rolled back.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME STARTING WITH 'Batch-'")), 4);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = 'Single'")), 1);
}

// A kept statement is given only the values that changed since its last
// run: every row is stored with its own values, whether a value stays, turns
// null, turns from null to empty, or follows a run that failed.
TEST_F(DbLayer, AKeptStatementStoresEachRowWithItsOwnValues)
{
    const QString insert = QStringLiteral("INSERT INTO PERSON (ID, NAME, CITY, SCORE) VALUES (0, ?, ?, ?)");
    const QVariant nullNumber(QMetaType::fromType<double>());
    const struct
    {
        QVariantList values;
        const char *stored; // NAME CITY SCORE, "-" for NULL; nullptr: the insert fails
    } rows[] = {
        {{QStringLiteral("Kept-1"), QStringLiteral("Bonn"), 2.5}, "Kept-1 Bonn 2.5"},
        {{QStringLiteral("Kept-2"), QStringLiteral("Bonn"), 2.5}, "Kept-2 Bonn 2.5"},
        {{QStringLiteral("Kept-3"), QString(), 2.5}, "Kept-3 - 2.5"},
        {{QStringLiteral("Kept-4"), QStringLiteral(""), nullNumber}, "Kept-4  -"},
        {{QStringLiteral("Kept-5"), QStringLiteral(""), 0.0}, "Kept-5  0"},
        {{QStringLiteral("Kept-6"), QVariant(), 7}, "Kept-6 - 7"},
        {{QString(61, QLatin1Char('X')), QStringLiteral("Ulm"), 1.0}, nullptr},
        {{QStringLiteral("Kept-7"), QStringLiteral("Ulm"), 1.0}, "Kept-7 Ulm 1"},
        {{QStringLiteral("Kept-8"), QVariant(), 7}, "Kept-8 - 7"},
    };
    QStringList expected;
    {
        TransactionGuard guard(*m_connection);
        for (const auto &entry : rows) {
            if (entry.stored) {
                m_connection->runKept(insert, entry.values);
                expected << QLatin1String(entry.stored);
            } else {
                EXPECT_THROW(m_connection->runKept(insert, entry.values), DbError);
            }
        }
        guard.commit();
    }
    QSqlQuery q = m_connection->exec(QStringLiteral("SELECT NAME, CITY, SCORE FROM PERSON WHERE NAME STARTING WITH 'Kept-' ORDER BY NAME"));
    QStringList stored;
    const auto text = [](const QVariant &v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
    while (q.next())
        stored << QStringLiteral("%1 %2 %3").arg(q.value(0).toString(), text(q.value(1)), text(q.value(2)));
    EXPECT_EQ(stored.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

TEST_F(DbLayer, ScriptRunnerNamesTheFailingStatementAndLine)
{
    const QString broken = QStringLiteral(
        "CREATE TABLE T1 (X INTEGER);\n"
        "CREATE TABLE T2 (Y INTEGER);\n"
        "\n"
        "CREATE INDEX IDX_BAD\n"
        "  ON NO_SUCH_TABLE (Z);\n"
        "CREATE TABLE T3 (Z INTEGER);\n");
    try {
        ScriptRunner(*m_connection).run(broken);
        FAIL() << "the broken script ran";
    } catch (const DbError &e) {
        EXPECT_EQ(e.line(), 4);
        EXPECT_EQ(e.statement(), QStringLiteral("CREATE INDEX IDX_BAD\n  ON NO_SUCH_TABLE (Z)"));
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Line 4: "))) << e.what();
        EXPECT_TRUE(e.message().contains(QStringLiteral("IDX_BAD"))) << e.what();
    }
    // The runner's own transaction was rolled back: nothing half-applied.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME IN ('T1', 'T2', 'T3')")), 0);
}

TEST_F(DbLayer, ScriptInsideCallersTransactionLeavesNothingHalfApplied)
{
    const QString script = QStringLiteral(
        "INSERT INTO PERSON (ID, NAME) VALUES (100, 'one');\n"
        "COMMIT;\n" // skipped: the caller's transaction decides
        "UPDATE PERSON SET CITY = 'Bonn';\n"
        "INSERT INTO PERSON (ID, NAME) VALUES (100, 'duplicate key');\n");
    {
        TransactionGuard guard(*m_connection);
        EXPECT_THROW(ScriptRunner(*m_connection).run(script, {false}), DbError);
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE ID = 100 OR CITY = 'Bonn'")), 0);

    // With COMMIT honoured, the part before it stays.
    EXPECT_THROW(ScriptRunner(*m_connection).run(script), DbError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE ID = 100")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE CITY = 'Bonn'")), 0);
}

TEST_F(DbLayer, TraceIsOffByDefaultAndNeverHoldsThePassword)
{
    EXPECT_FALSE(SqlTrace::isEnabled());
    const QString tracePath = m_dir.filePath(QStringLiteral("trace.log"));
    SqlTrace::enableToFile(tracePath);
    ConnectionDef def = m_def;
    // Through the test server its real password, else one of its own.
    if (def.password.isEmpty())
        def.password = QStringLiteral("TopSecret-4711");
    Connection second(QStringLiteral("traced"));
    second.open(def);
    second.exec(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = ?"), {QStringLiteral("Zuse")});
    second.close();
    SqlTrace::disable();
    QFile file(tracePath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString trace = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(trace.contains(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE NAME = ?  ['Zuse']"))) << trace.toStdString();
    EXPECT_FALSE(trace.contains(def.password)) << trace.toStdString();
}

TEST_F(DbLayer, AnotherProcessOpensTheSameFileMeanwhile)
{
    // The program's connection stays open with an active transaction while
    // isql-fb, a separate process, reads and writes the same file.
    TransactionGuard guard(*m_connection);
    m_connection->exec(QStringLiteral("UPDATE PERSON SET CITY = 'Dortmund' WHERE NAME = 'Adams'"));
    const auto result = zapra::test::isql(m_def.database,
                                          QStringLiteral("SELECT COUNT(*) FROM PERSON;\nINSERT INTO NOKEY VALUES (9, 'isql');\nCOMMIT;"));
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("4"))) << result.out.toStdString();
    guard.commit();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM NOKEY WHERE A = 9")), 1);
}

TEST_F(DbLayer, OpenAndCreateFailuresAreReported)
{
    ConnectionDef missing;
    missing.name = QStringLiteral("MISSING");
    missing.database = m_dir.filePath(QStringLiteral("absent.fdb"));
    Connection c(QStringLiteral("missing"));
    try {
        c.open(missing);
        FAIL() << "opened a missing file";
    } catch (const DbError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("absent.fdb"))) << e.what();
    }
    EXPECT_THROW(createDatabase(m_def), DbError); // never over an existing file
}

TEST_F(DbLayer, RowsOnDemandAreReadAtTheFirstAccessAndAgainAfterInvalidation)
{
    Dataset people(*m_connection, QStringLiteral("PERSON"));
    people.setRowsOnDemand(true);
    people.setIndexFieldNames(QStringLiteral("NAME"));
    people.open();
    EXPECT_TRUE(people.isActive());
    EXPECT_FALSE(people.rowsCurrent());
    EXPECT_EQ(people.fieldNames().size(), 4);

    // A row written after opening is there at the first access.
    m_connection->exec(QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, 'Babbage')"));
    EXPECT_EQ(people.recordCount(), 5);
    EXPECT_TRUE(people.rowsCurrent());
    EXPECT_EQ(people.field(QStringLiteral("NAME")).asString(), QStringLiteral("Adams"));

    // Other statements change the table: nothing shows until invalidated,
    // then the next read sees the table and keeps the cursor on its row.
    ASSERT_TRUE(people.locate({QStringLiteral("NAME")}, {QStringLiteral("Mayer")}));
    m_connection->exec(QStringLiteral("DELETE FROM PERSON WHERE NAME = 'Adams'"));
    m_connection->exec(QStringLiteral("UPDATE PERSON SET CITY = 'Bonn' WHERE NAME = 'Mayer'"));
    EXPECT_EQ(people.recordCount(), 5);
    people.invalidateRows();
    EXPECT_FALSE(people.rowsCurrent());
    EXPECT_EQ(people.field(QStringLiteral("CITY")).asString(), QStringLiteral("Bonn"));
    EXPECT_EQ(people.recordCount(), 4);
    people.first();
    EXPECT_EQ(people.field(QStringLiteral("NAME")).asString(), QStringLiteral("Babbage"));

    // A dataset that reads all rows at open is invalidated the same way.
    Dataset all(*m_connection, QStringLiteral("PERSON"));
    all.open();
    EXPECT_TRUE(all.rowsCurrent());
    m_connection->exec(QStringLiteral("INSERT INTO PERSON (ID, NAME) VALUES (0, 'Hopper')"));
    EXPECT_EQ(all.recordCount(), 4);
    all.invalidateRows();
    EXPECT_EQ(all.recordCount(), 5);

    // An edit in progress keeps its row; the read follows the post.
    all.first();
    all.edit();
    all.invalidateRows();
    all.setValue(QStringLiteral("CITY"), QStringLiteral("Kiel"));
    all.post();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM PERSON WHERE CITY = 'Kiel'")), 1);
    EXPECT_EQ(all.recordCount(), 5);
}
} // namespace
