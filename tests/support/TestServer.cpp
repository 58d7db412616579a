/*
 * Decides whether database tests run embedded or through a Firebird server, and builds names and
 * logins to match. The environment is read once into a TestServer that testServer() hands out; the
 * login and scratch path helpers ask it and fall back to the embedded answer on nullptr.
 */
#include "support/TestServer.h"

#include <QFile>
#include <QUuid>

#include <optional>

namespace zapra::test {

namespace {

// An unreadable file gives the same empty text as an empty one; readTestServer turns both into its
// fatal message. Trimming drops the newline at the file's end.
QString serverFileText(const QString &path)
{
    QFile f(path);
    if (path.isEmpty() || !f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll()).trimmed();
}

std::optional<TestServer> readTestServer()
{
    TestServer server;
    const QString state = qEnvironmentVariable("ZAPRA_TEST_SERVER_STATE");
    server.host = qEnvironmentVariable("ZAPRA_TEST_SERVER_HOST");
    if (server.host.isEmpty() && !state.isEmpty())
        server.host = QStringLiteral("127.0.0.1");
    if (server.host.isEmpty())
        return std::nullopt;
    // The variable wins over the state folder's file. isFile concerns only the variable: its value
    // is then a path to read, not the setting itself.
    const auto setting = [&state](const char *variable, const char *stateFile, bool isFile) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return isFile ? serverFileText(value) : value;
        return state.isEmpty() ? QString() : serverFileText(state + QLatin1Char('/') + QLatin1String(stateFile));
    };
    server.port = setting("ZAPRA_TEST_SERVER_PORT", "port", false);
    server.login = setting("ZAPRA_TEST_SERVER_LOGIN", "login", false);
    server.password = setting("ZAPRA_TEST_SERVER_PASSWORD_FILE", "password", true);
    server.dataDir = qEnvironmentVariable("ZAPRA_TEST_SERVER_DATA_DIR");
    if (server.dataDir.isEmpty() && !state.isEmpty())
        server.dataDir = state + QStringLiteral("/data");
    // A half configured server ends the process rather than letting the tests run embedded
    // unnoticed.
    if (server.port.isEmpty() || server.login.isEmpty() || server.password.isEmpty() || server.dataDir.isEmpty())
        qFatal("The test server is switched on, but its port, login, password or data folder is missing "
               "(is the fixture firebird_server_start running?)");
    return server;
}

} // namespace

QString TestServer::serverWithPort() const
{
    return port.isEmpty() ? host : host + QLatin1Char('/') + port;
}

QString TestServer::clientName(const QString &path) const
{
    return serverWithPort() + QLatin1Char(':') + path;
}

QString TestServer::pathOf(const QString &clientName) const
{
    // Only this server's exact prefix is cut: with host h and port 1, "h/1:/d/a" gives "/d/a",
    // while other names come back unchanged.
    const QString prefix = serverWithPort() + QLatin1Char(':');
    return clientName.startsWith(prefix) ? clientName.mid(prefix.size()) : clientName;
}

const TestServer *testServer()
{
    // Read at the first call, so later changes to the variables have no effect and the pointer
    // stays valid for the process.
    static const std::optional<TestServer> server = readTestServer();
    return server ? &*server : nullptr;
}

QStringList serverLoginEnvironment()
{
    const TestServer *server = testServer();
    if (!server)
        return {};
    return {QStringLiteral("ISC_USER=") + server->login, QStringLiteral("ISC_PASSWORD=") + server->password};
}

QString scratchDatabase(const QString &dir, const QString &fileName)
{
    const TestServer *server = testServer();
    if (!server)
        return dir + QLatin1Char('/') + fileName;
    // Twelve hex digits of a fresh UUID keep equal file names of different tests apart in the
    // shared data folder.
    return server->clientName(server->dataDir + QLatin1Char('/') + QUuid::createUuid().toString(QUuid::Id128).left(12)
                              + QLatin1Char('-') + fileName);
}

} // namespace zapra::test
