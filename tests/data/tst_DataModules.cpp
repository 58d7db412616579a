// The three data modules on fresh databases: opening, the user, the drawing
// counter, fatal ends, connection parameters and the options password.
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/DataModules.h"
#include "data/config/uZapraV10Config.h"
#include "platform/db/DbError.h"
#include "platform/db/SqlTrace.h"
#include "support/DataModulesFixture.h"

#include <QFileInfo>

#include <functional>
#include <map>

using zapra::data::DatabaseKind;
using zapra::db::ConnectionDef;
using zapra::db::ConnectionDefs;

namespace {

// Leaves the modules closed in SetUp so that each test can first choose the login, change a
// connection definition or alter a table, and then call create(). The helpers turn the exception
// that stands for the end of the program into an exit code that a test can compare.
class DataModules : public zapra::test::DataModulesFixture
{
protected:
    bool OpensModulesInSetUp() const override { return false; }

    // Replaces the whole definition of this database, since the new one carries just the name and
    // the path; every other setting falls back to the default of ConnectionDef.
    void setDatabase(DatabaseKind kind, const QString &path)
    {
        ConnectionDef def;
        def.name = zapra::data::definitionName(kind);
        def.database = path;
        defs.set(def);
    }

    /// Creates the modules; the exit code when they end the program, else -1.
    int create(const QString &login = testLogin())
    {
        // A fatal end arrives as TProgramTerminated, so the test process survives it. The result
        // -1 cannot be mistaken for the codes 1 and 2 the tests expect, and an exception of
        // another type passes through and fails the test.
        try {
            createDataModules(login);
        } catch (const TProgramTerminated &t) {
            return t.exitCode;
        }
        return -1;
    }

    // The counterpart of create() for ends that come after the opening, such as asking the
    // configuration for the user.
    int exitCodeOf(const std::function<void()> &action)
    {
        try {
            action();
        } catch (const TProgramTerminated &t) {
            return t.exitCode;
        }
        return -1;
    }

    // Gives a null string when no box was shown, so it can be streamed into a failure text without
    // checking for a message first.
    QString lastMessage() const
    {
        return messages.Requests().empty() ? QString() : messages.Requests().back().text;
    }

    /// Sets the user's counter through FIRDAT; true when it was stored.
    bool postCounter(const QVariant &value)
    {
        // Goes through the module's own dataset and not through plain SQL, because the counter
        // check runs on its post. The value is a QVariant so that texts such as "abc" reach that
        // check unconverted.
        zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
        firdat.edit();
        firdat.setValue(QStringLiteral("F_LFD_NR"), value);
        try {
            firdat.post();
            return true;
        } catch (const zapra::db::AbortPost &) {
            // A refused post leaves the row in editing; cancelling drops the refused value and
            // lets the next call start with edit() again.
            firdat.cancel();
            return false;
        }
    }

    // Reads over the fixture's connection, not from the module's dataset, so it shows what really
    // reached the database. F_NR = 1 picks the test user's row.
    int storedCounter()
    {
        return connection(DatabaseKind::Global).scalar(QStringLiteral("SELECT F_LFD_NR FROM FIRDAT WHERE F_NR = 1")).toInt();
    }
};

TEST_F(DataModules, OpenEveryTableAndFindTheUserWhateverTheCase)
{
    // ASSERT and not EXPECT: when the opening fails, the module pointers used below cannot be
    // relied on.
    ASSERT_EQ(create(QStringLiteral("TeStEr")), -1) << lastMessage().toStdString();
    EXPECT_TRUE(DM_ZAPRA_SYSDB->ABHGDB.isActive());
    EXPECT_EQ(DM_ZAPRA_SYSDB->ABHGDB.indexFieldNames(), QStringLiteral("A_NR"));
    EXPECT_TRUE(DM_ZAPRA_SYSDB->RESTDATEN.isFiltered());
    EXPECT_FALSE(DM_ZAPRA_SYSDB->DURDATDB.isFiltered());
    EXPECT_TRUE(DM_ZAPRA_SYSDB->UnavailableTables.isEmpty());
    EXPECT_TRUE(DM_ZAPRA_PRJDB->KONSTR.isActive());
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.recordCount(), 1);
    // The login was given in mixed case, yet the field holds the spelling stored in the table: the
    // match ignores case and does not rewrite the row.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_USER")).asString(), testLogin());
    EXPECT_EQ(ZapraConfig().User().GetProgramNumber(), 1);
    EXPECT_TRUE(messages.Requests().empty());
    // The statement trace stays off unless its setting is on.
    EXPECT_FALSE(zapra::db::SqlTrace::isEnabled());
}

// The tables the global module names for opening its connection ahead
// (their columns described there) are the ones it opens, in its order.
TEST_F(DataModules, TheTablesAModuleNamesAreTheOnesItOpens)
{
    ASSERT_EQ(create(), -1) << lastMessage().toStdString();
    const auto names = [](std::initializer_list<const zapra::db::Dataset *> tables) {
        QStringList opened;
        for (const zapra::db::Dataset *table : tables) {
            // Must be EXPECT: the ASSERT macros return without a value and would not compile in a
            // lambda that returns a list.
            EXPECT_TRUE(table->isActive()) << table->tableName().toStdString();
            opened << table->tableName();
        }
        return opened;
    };
    const TDM_ZAPRA_GLOBDAT &global = *DM_ZAPRA_GLOBDAT;
    // Comparing lists also compares their order, so a table added to the module has to take the
    // same place in TableNames() and here.
    EXPECT_EQ(TDM_ZAPRA_GLOBDAT::TableNames(),
              names({&global.DXF_CFG, &global.FIRDAT, &global.USERSETTINGS, &global.APPSETTINGS}));
}

// Only the user's row is read while the modules open: the other tables of
// the project and global modules read their rows when first needed, and
// then see what was stored after the opening.
TEST_F(DataModules, TheProjectAndGlobalTablesReadTheirRowsWhenFirstNeeded)
{
    ASSERT_EQ(create(), -1) << lastMessage().toStdString();
    // FIRDAT is the exception: the opening has already read the user's row, so it is left out of
    // the table list below.
    EXPECT_TRUE(DM_ZAPRA_GLOBDAT->FIRDAT.rowsCurrent());
    // Stored after the opening and over another connection. Had PRJINF read its rows while
    // opening, its count and the locate below would miss this row.
    connection(DatabaseKind::Project).exec(QStringLiteral("INSERT INTO PRJINF10 (ID, PRJ_NAME) VALUES (77, 'Later')"));
    TDM_ZAPRA_PRJDB &project = *DM_ZAPRA_PRJDB;
    TDM_ZAPRA_GLOBDAT &global = *DM_ZAPRA_GLOBDAT;
    // Each table is paired with its database because the comparison count has to be asked of the
    // connection that holds the table.
    const std::pair<zapra::db::Dataset *, DatabaseKind> tables[] = {
        {&project.KONSTR, DatabaseKind::Project},       {&project.KONBTL, DatabaseKind::Project},
        {&project.KONETR, DatabaseKind::Project},       {&project.PRJINF, DatabaseKind::Project},
        {&project.MIV51, DatabaseKind::Project},        {&project.SAVESORT, DatabaseKind::Project},
        {&project.TYPE_IN_HD, DatabaseKind::Project},   {&global.DXF_CFG, DatabaseKind::Global},
        {&global.USERSETTINGS, DatabaseKind::Global},   {&global.APPSETTINGS, DatabaseKind::Global}};
    for (const auto &[table, kind] : tables) {
        const std::string name = table->tableName().toStdString();
        EXPECT_TRUE(table->isActive()) << name;
        // Has to be checked before recordCount(), since that call is what makes the table read its
        // rows; afterwards rowsCurrent() is true.
        EXPECT_FALSE(table->rowsCurrent()) << name;
        const int stored =
            connection(kind).scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table->tableName())).toInt();
        EXPECT_EQ(table->recordCount(), stored) << name;
        EXPECT_TRUE(table->rowsCurrent()) << name;
    }
    ASSERT_TRUE(project.PRJINF.locate({QStringLiteral("ID")}, {77}));
    EXPECT_EQ(project.PRJINF.field(QStringLiteral("PRJ_NAME")).asString(), QStringLiteral("Later"));
}

// Qt's Firebird driver runs every statement it is given outside a
// transaction in one of its own, also its own column descriptions, and with
// forced writes each such transaction writes two pages synchronously: the
// start waited for the disk some two hundred times. Opening a module's
// tables and reading the user's settings take one transaction each.
TEST_F(DataModules, OpeningTheModulesAndReadingTheSettingsTakeAFewTransactions)
{
    // Firebird numbers the transactions of a database in ascending order, whichever connection
    // starts them. The difference between two readings therefore also counts those of the modules'
    // own connections.
    const auto nextTransaction = [this](DatabaseKind kind) {
        return connection(kind).scalar(QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE")).toLongLong();
    };
    const DatabaseKind kinds[] = {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global};
    // The first readings must be taken before create(), and the second after the settings and the
    // current project were asked for, so that both steps fall between them.
    std::map<DatabaseKind, qint64> before;
    for (DatabaseKind kind : kinds)
        before[kind] = nextTransaction(kind);
    ASSERT_EQ(create(), -1) << lastMessage().toStdString();
    ZapraConfig().Settings();
    ZapraConfig().CurrentProject();
    for (DatabaseKind kind : kinds) {
        // The transaction of the reading itself does not count.
        const qint64 started = nextTransaction(kind) - before[kind] - 1;
        EXPECT_LE(started, 3) << zapra::data::definitionName(kind).toStdString();
    }
}

TEST_F(DataModules, AnUnknownOrAmbiguousLoginEndsWithExitCodeTwo)
{
    // Opening succeeds even for an unknown login. The user is checked when the configuration is
    // asked for it, and that is where the program ends with code 2.
    ASSERT_EQ(create(QStringLiteral("nobody")), -1);
    EXPECT_EQ(exitCodeOf([] { ZapraConfig().User(); }), 2);
    EXPECT_TRUE(lastMessage().startsWith(QStringLiteral("Database user informnation invalid!\r\nRecord count = 0\r\nFilter = \"")))
        << lastMessage().toStdString();
    // The modules must be freed before the next create(), so that the second half opens them anew
    // and sees the changed FIRDAT.
    FreeDataModules();

    // This row differs from the test user's at most in case. As the match ignores case, both rows
    // fit the login and the count becomes 2.
    connection(DatabaseKind::Global).exec(QStringLiteral("INSERT INTO FIRDAT (F_USER, F_NR) VALUES ('TESTER', 2)"));
    ASSERT_EQ(create(), -1);
    EXPECT_EQ(exitCodeOf([] { ZapraConfig().User(); }), 2);
    EXPECT_TRUE(lastMessage().contains(QStringLiteral("Record count = 2"))) << lastMessage().toStdString();
}

TEST_F(DataModules, TheCounterCheckGuardsEveryChangeOfTheRunningNumber)
{
    ASSERT_EQ(create(), -1);
    struct Case
    {
        QVariant value;
        bool posted;
        TMsgDlgType box; // mtCustom: no box
        const char *text;
    };
    // The cases run in this order on one row, and an accepted value stays stored for the next:
    // after 99998 each refused case must leave 99998 in place. Warnings begin at 99000, and 99999
    // is already refused. The value 4294967296 is 2 to the power of 32 and would become 0 if cut
    // to 32 bits; it must be reported as no integer, not as below 1.
    const Case cases[] = {
        {98999, true, mtCustom, ""},
        {99000, true, mtWarning, "Only few drawing numbers left (Max. 99999 !)"},
        {99998, true, mtWarning, "Only few drawing numbers left (Max. 99999 !)"},
        {99999, false, mtError, "No further drawing number avaialble (Max. 99999)\r\nIt is not possible to continue with a new support !"},
        {QStringLiteral("abc"), false, mtError, "Entered value for Counter must be an integer"},
        {0, false, mtError, "Counter value must be at least 1"},
        {QStringLiteral(""), false, mtError, "Counter must have a value"},
        {QStringLiteral("4294967296"), false, mtError, "Entered value for Counter must be an integer"},
    };
    for (const Case &c : cases) {
        // Cleared for each case, so that the expected single box is the one of this post.
        messages.Clear();
        const int before = storedCounter();
        EXPECT_EQ(postCounter(c.value), c.posted) << c.value.toString().toStdString();
        // An accepted value must be in the database even when a warning was shown; a refused one
        // must leave the earlier number there.
        EXPECT_EQ(storedCounter(), c.posted ? c.value.toInt() : before) << c.value.toString().toStdString();
        if (c.box == mtCustom) {
            EXPECT_TRUE(messages.Requests().empty());
        } else {
            ASSERT_EQ(messages.Requests().size(), 1u) << c.value.toString().toStdString();
            EXPECT_EQ(messages.Requests().front().type, c.box);
            EXPECT_EQ(messages.Requests().front().text, QString::fromUtf8(c.text));
        }
    }
}

TEST_F(DataModules, OtherChangesOfTheUserRowPostEvenWithoutNumbersLeft)
{
    // Has to happen before create(), because the user's row is read during the opening.
    connection(DatabaseKind::Global).exec(QStringLiteral("UPDATE FIRDAT SET F_LFD_NR = 99999"));
    ASSERT_EQ(create(), -1);
    zapra::db::Dataset &firdat = DM_ZAPRA_GLOBDAT->FIRDAT;
    firdat.edit();
    // The row holds 99999, a number the check refuses as a new value. The post must still pass
    // without a box, because the counter itself is not changed.
    firdat.setValue(QStringLiteral("F_NAME"), QStringLiteral("Miller"));
    firdat.post();
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_EQ(connection(DatabaseKind::Global).scalar(QStringLiteral("SELECT F_NAME FROM FIRDAT")).toString(), QStringLiteral("Miller"));
}

TEST_F(DataModules, NextRunningNumberIsTakenOrReportedAsFailed)
{
    ASSERT_EQ(create(), -1);
    QString error;
    EXPECT_TRUE(DM_ZAPRA_GLOBDAT->GetNextLfdNr(&error)) << error.toStdString();
    EXPECT_EQ(storedCounter(), 2);
    // The open dataset must show the new number as well as the database, or later code would work
    // with the old one.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_LFD_NR")).asInteger(), 2);

    // The next number would be 99999, which the counter check refuses. GetNextLfdNr must then
    // return false with a text and keep 99998 in both places.
    ASSERT_TRUE(postCounter(99998));
    EXPECT_FALSE(DM_ZAPRA_GLOBDAT->GetNextLfdNr(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(storedCounter(), 99998);
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.field(QStringLiteral("F_LFD_NR")).asInteger(), 99998);
    // A failed attempt must not leave the row in editing, or the next change would start from a
    // half-made one.
    EXPECT_EQ(DM_ZAPRA_GLOBDAT->FIRDAT.state(), zapra::db::Dataset::State::Browse);
}

TEST_F(DataModules, ACatalogueTableOtherThanTheConfigurationsOnlyLogs)
{
    connection(DatabaseKind::System).exec(QStringLiteral("DROP TABLE WST"));
    ASSERT_EQ(create(), -1) << lastMessage().toStdString();
    // ASSERT, because front() on an empty list is undefined behaviour. The entry starts with the
    // table name and a colon, and no box is shown for it.
    ASSERT_EQ(DM_ZAPRA_SYSDB->UnavailableTables.size(), 1);
    EXPECT_TRUE(DM_ZAPRA_SYSDB->UnavailableTables.front().startsWith(QStringLiteral("WST: ")));
    EXPECT_FALSE(DM_ZAPRA_SYSDB->WST.isActive());
    EXPECT_TRUE(messages.Requests().empty());
}

TEST_F(DataModules, FatalOpeningFailuresEndWithTheirTextAndExitCodeOne)
{
    struct Case
    {
        const char *description;
        std::function<void()> prepare;
        QString prefix;
        QString suffix;
    };
    // A path with no file behind it. The definitions do not ask for a new database, so opening it
    // has to fail.
    const QString missing = folder() + QStringLiteral("/missing.fdb");
    const QString aborted = QStringLiteral("\r\rProgram will be aborted now !");
    const Case cases[] = {
        {"catalogue cannot open", [&] { setDatabase(DatabaseKind::System, missing); },
         QStringLiteral("Exception during opening ZAPRA_SYSDB:\r\r"), aborted},
        {"project cannot open", [&] { setDatabase(DatabaseKind::Project, missing); },
         QStringLiteral("Exception during opening KON_DB:\r\r"), aborted},
        {"global cannot open", [&] { setDatabase(DatabaseKind::Global, missing); },
         QStringLiteral("Exception during opening conZAPRA_GLOBDAT:\r\r"), aborted},
        // Last: it changes the catalogue copy for good.
        {"configurations missing",
         [&] { connection(DatabaseKind::System).exec(QStringLiteral("DROP TABLE ABHGNR")); },
         QStringLiteral("ZAPRA_SYSDB : Table ABHGNR IS NOT OPEN !!!!!!!!!\rProgram will be terminated now !"), QString()},
    };
    for (const Case &c : cases) {
        // The order matters: the modules of the case before are freed, its messages dropped and
        // all three definitions set back to good files, and only then does prepare() break one
        // thing. Otherwise one case's bad path would cause the failure of the next.
        FreeDataModules();
        messages.Clear();
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global})
            setDatabase(kind, databaseFile(kind));
        c.prepare();
        // A failed opening ends with 1, whereas a wrong user ends with 2.
        EXPECT_EQ(create(), 1) << c.description;
        ASSERT_EQ(messages.Requests().size(), 1u) << c.description;
        // Here mtCustom is the type of a box that was really shown, unlike in the counter test,
        // where it marks a case without one.
        EXPECT_EQ(messages.Requests().front().type, mtCustom);
        EXPECT_TRUE(lastMessage().startsWith(c.prefix)) << c.description << ": " << lastMessage().toStdString();
        EXPECT_TRUE(lastMessage().endsWith(c.suffix)) << c.description << ": " << lastMessage().toStdString();
    }
}

TEST(FirebirdConnectionParams, ListsTheParametersInTheirOrder)
{
    // An empty host leaves out the Server entry and selects the local protocol, and with the
    // second flag false no MonitorBy entry is added.
    EXPECT_EQ(BuildFirebirdConnectionParams(QStringLiteral("/data/b.fdb"), QStringLiteral("SYSDBA"), QStringLiteral("pw"),
                                            QString(), QString(), true, false, 0),
              QStringList({"DriverID=FB_ZAPRA", "Database=/data/b.fdb", "User_Name=SYSDBA", "Protocol=Local",
                           "Password=pw", "ExtendedMetadata=True", "CharacterSet=UTF8", "CreateDatabase=True"}));
    // A host switches the protocol to TCPIP, and its port is joined to it with a slash. The last
    // number picks the kind of monitoring: 3 gives FlatFile and, below, 1 gives Remote.
    EXPECT_EQ(BuildFirebirdConnectionParams(QStringLiteral("/srv/p.fdb"), QStringLiteral("u"), QStringLiteral("pw"),
                                            QStringLiteral("dbhost"), QStringLiteral("3051"), false, true, 3),
              QStringList({"DriverID=FB_ZAPRA", "Database=/srv/p.fdb", "User_Name=u", "Server=dbhost/3051",
                           "Protocol=TCPIP", "Password=pw", "ExtendedMetadata=True", "CharacterSet=UTF8",
                           "CreateDatabase=False", "MonitorBy=FlatFile"}));
    EXPECT_TRUE(BuildFirebirdConnectionParams({}, {}, {}, QStringLiteral("h"), {}, false, true, 1).contains(QStringLiteral("MonitorBy=Remote")));
    // QStringList::contains compares whole entries, so this also proves that nothing, not even a
    // slash, follows the host when the port is empty.
    EXPECT_TRUE(BuildFirebirdConnectionParams({}, {}, {}, QStringLiteral("h"), {}, false, true, 2).contains(QStringLiteral("Server=h")));
}

TEST(FirebirdConnectionParams, AppliedParametersOpenAndCreateABackupDatabase)
{
    // Declared before the connection so that it is destroyed after it: the connection goes first,
    // and then the folder with the database file is removed.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("backup.fdb"));
    zapra::db::Connection connection(QStringLiteral("backup"));
    // The file does not exist yet. The create flag must reach the connection for open() to make
    // it, and the query below shows that the result is a usable database.
    ApplyFirebirdConnectionParams(connection, path, QStringLiteral("SYSDBA"), QString(), QString(), QString(), true, false, 0);
    connection.open();
    EXPECT_TRUE(connection.isOpen());
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ(connection.scalar(QStringLiteral("SELECT 1 FROM RDB$DATABASE")).toInt(), 1);
}

TEST(OptionsPassword, StoredAsASaltedHash)
{
    const QString stored = HashOptionsPassword(QStringLiteral("geheim!"));
    EXPECT_FALSE(stored.contains(QStringLiteral("geheim")));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256$")));
    // The same password gives a different text each time, so stored values cannot be compared
    // directly; a check has to go through VerifyOptionsPassword, which works with the salt in the
    // stored text.
    EXPECT_NE(stored, HashOptionsPassword(QStringLiteral("geheim!"))); // salted
    EXPECT_TRUE(VerifyOptionsPassword(QStringLiteral("geheim!"), stored));
    EXPECT_FALSE(VerifyOptionsPassword(QStringLiteral("Geheim!"), stored));
    // A stored text that is not in the hash form is refused even when it equals the password, so a
    // password kept as plain text never matches.
    EXPECT_FALSE(VerifyOptionsPassword(QStringLiteral("geheim!"), QStringLiteral("geheim!"))); // not a hash
    EXPECT_TRUE(VerifyOptionsPassword(QString(), HashOptionsPassword(QString())));
    EXPECT_TRUE(VerifyOptionsPassword(QStringLiteral("a-very-long-password-beyond-ten-characters"),
                                      HashOptionsPassword(QStringLiteral("a-very-long-password-beyond-ten-characters"))));
}

} // namespace
