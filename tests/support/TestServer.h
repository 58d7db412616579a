#pragma once

#include <QString>
#include <QStringList>

namespace zapra::test {

/// The Firebird server a second run of the database suites goes through.
/// Switched on by the environment: ZAPRA_TEST_SERVER_STATE names the state
/// folder of scripts/firebird-test-server.sh (the CTest label "server" sets
/// only this one variable: host 127.0.0.1; port, login and password from its
/// files; databases in its folder data). Each of these overrides it:
///   ZAPRA_TEST_SERVER_HOST           host name or address
///   ZAPRA_TEST_SERVER_PORT           port
///   ZAPRA_TEST_SERVER_LOGIN          Firebird login of the tests
///   ZAPRA_TEST_SERVER_PASSWORD_FILE  file holding its password
///   ZAPRA_TEST_SERVER_DATA_DIR       folder the server serves databases from
/// Qt's Firebird driver takes no login from ISC_USER/ISC_PASSWORD, so every
/// connection definition of a test names the login and password itself.
struct TestServer
{
    QString host;
    QString port;
    QString login;
    QString password;
    QString dataDir;

    /// The name the Firebird client opens `path` by: "host/port:path".
    QString clientName(const QString &path) const;
    /// The "host/port" of a connection definition's Server.
    QString serverWithPort() const;
    /// The file behind a client name made by clientName.
    QString pathOf(const QString &clientName) const;
};

/// The server of this run, or nullptr when the tests run embedded.
const TestServer *testServer();

/// Environment entries ("NAME=value") with the server's login for an
/// outside client such as isql-fb; none when embedded. The password goes by
/// environment, never on a command line.
QStringList serverLoginEnvironment();

/// Where a test keeps a scratch database `fileName`: in `dir` when embedded;
/// through the server, a file of a unique name in its data folder, named as
/// the client opens it.
QString scratchDatabase(const QString &dir, const QString &fileName);

} // namespace zapra::test
