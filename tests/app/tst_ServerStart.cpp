// The real ZapraV10 on databases a Firebird server serves (CTest label
// server): definitions naming Server and Port, the login from the file.
#include "support/FreshDatabases.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include "data/uDataLocations.h"
#include "platform/db/ConnectionDefs.h"

#include <QDir>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using zapra::data::DatabaseKind;
using zapra::test::runProcess;

namespace {

// Each test first writes a definitions file with writeDefinitions() and then runs the program with
// start(), which reads it from dataDir(). The databases are prepared through connection() in
// SetUp, so the program finds known rows in them.
class ServerStart : public zapra::test::FreshDatabases
{
protected:
    void SetUp() override
    {
        // The base class comes first because the updates below use its connections.
        FreshDatabases::SetUp();
        // A null pointer means no test server. The skip in SetUp also keeps the test body from
        // running, so the bodies may use m_server without checking it.
        m_server = zapra::test::testServer();
        if (!m_server)
            GTEST_SKIP() << "runs through the test server (CTest label server)";
        // The login running the program is the user of the served database.
        connection(DatabaseKind::Global)
            .exec(QStringLiteral("UPDATE FIRDAT SET F_USER = ? WHERE F_NR = 1"), {zapra::data::currentLoginName()});
        // The name comes back in the program's "Current project" line, which shows that it read
        // this very database.
        connection(DatabaseKind::Project).exec(QStringLiteral("UPDATE PRJINF10 SET PRJ_NAME = 'Served' WHERE ID = 1"));
    }

    /// Definitions naming the server by Server and Port, the databases by
    /// their path on it.
    void writeDefinitions(const QString &port, const QString &password, const QString &missing = {})
    {
        zapra::db::ConnectionDefs defs;
        for (DatabaseKind kind : {DatabaseKind::System, DatabaseKind::Project, DatabaseKind::Global}) {
            zapra::db::ConnectionDef def;
            def.name = zapra::data::definitionName(kind);
            def.database = m_server->pathOf(databaseFile(kind));
            // Without a third argument no name matches and all three paths are real. With one,
            // that single definition points at a file the server does not have, while the others
            // stay usable.
            if (def.name == missing)
                def.database = m_server->dataDir + QStringLiteral("/absent.fdb");
            def.server = m_server->host;
            def.port = port;
            def.userName = m_server->login;
            def.password = password;
            defs.set(def);
        }
        // The folder has to exist before the file can be saved in it.
        QDir().mkpath(dataDir());
        ASSERT_TRUE(defs.save(dataDir() + QStringLiteral("/connectiondefs.ini")));
    }

    // The result is judged by exit code and output, so no `shown` flag is asked for.
    zapra::test::ProcessResult start()
    {
        // Only the definitions file may supply the login.
        return zapra::test::runUntilShown(zapra::test::binDir() + QStringLiteral("/ZapraV10"), {},
                                          {QStringLiteral("ZAPRA_DATA_DIR=") + dataDir(), QStringLiteral("ISC_USER="),
                                           QStringLiteral("ISC_PASSWORD=")},
                                          nullptr, zapra::test::MainWindowShownTrace, 60000);
    }

    QString dataDir() const { return folder() + QStringLiteral("/zapra"); }

    const zapra::test::TestServer *m_server = nullptr;
};

/// A port on which nothing listens: a server that has stopped.
QString deadPort()
{
    // The address is zero-initialised, so the port is 0 and the system picks a free one at bind.
    // getsockname then reads which one it was, and closing the socket without having listened
    // leaves a port that refuses connections.
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr *>(&address), &length);
    ::close(probe);
    // The port is stored in network byte order and is turned back before it is printed.
    return QString::number(ntohs(address.sin_port));
}

} // namespace

TEST_F(ServerStart, OpensTheServedDatabasesWithTheLoginOfTheDefinitions)
{
    writeDefinitions(m_server->port, m_server->password);
    const auto run = start();
    ASSERT_EQ(run.exitCode, 0) << run.out.toStdString() << run.err.toStdString();
    // An existing database has to be opened. A "created" line would mean the program made new
    // files in place of the served ones.
    EXPECT_FALSE(run.out.contains(QStringLiteral("Database created"))) << run.out.toStdString();
    // Host and port stand in front of the path in this line, which tells a connection through the
    // server from a file opened directly.
    EXPECT_TRUE(run.out.contains(QStringLiteral("Database opened: ZAPRA_PRJDB_10_0_0 (") + m_server->host + QLatin1Char('/')
                                 + m_server->port + QLatin1Char(':')))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("User: ") + zapra::data::currentLoginName() + QStringLiteral(" (number 1)")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Current project: 1 (Served)"))) << run.out.toStdString();
    // Both streams are searched, so the password appears neither in the normal trace nor in an
    // error text.
    EXPECT_FALSE((run.out + run.err).contains(m_server->password));
    // Nothing was made in the data folder but the definitions.
    EXPECT_EQ(QDir(dataDir()).entryList(QDir::Files), QStringList{QStringLiteral("connectiondefs.ini")});
}

TEST_F(ServerStart, AWrongPasswordOrAStoppedServerEndsTheStartInTime)
{
    // `missing` is the definition whose path is made absent, and `opening` the name the error
    // message must give.
    struct Case
    {
        const char *name;
        QString port;
        QString password;
        QString missing;
        QString opening;
    };
    // The first two cases would fail on whichever database is opened first, and the expected name
    // is ZAPRA_SYSDB. The third gets past that one and fails at the project database, which the
    // message calls KON_DB although its definition is ZAPRA_PRJDB_10_0_0.
    const Case cases[] = {
        {"wrong password", m_server->port, QStringLiteral("not-the-password"), {}, "ZAPRA_SYSDB"},
        {"stopped server", deadPort(), m_server->password, {}, "ZAPRA_SYSDB"},
        {"missing database", m_server->port, m_server->password, QStringLiteral("ZAPRA_PRJDB_10_0_0"), "KON_DB"},
    };
    for (const Case &c : cases) {
        // Each case overwrites the definitions of the one before, in the same folder.
        writeDefinitions(c.port, c.password, c.missing);
        const auto run = start();
        // A start that hung would not come back with this code within the limit given in start().
        EXPECT_EQ(run.exitCode, 1) << c.name << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Exception during opening ") + c.opening + QLatin1Char(':')))
            << c.name << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("Program will be aborted now !"))) << c.name;
        EXPECT_FALSE(run.err.contains(m_server->password)) << c.name;
    }
}
