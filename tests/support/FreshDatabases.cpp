#include "support/FreshDatabases.h"

#include "platform/db/ConnectionDefs.h"
#include "support/TestEnvironment.h"
#include "support/TestServer.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QFile>

#include <atomic>

namespace zapra::test {

namespace {

// Templates are kept in the build folder between test processes (CTest runs
// each test in a process of its own), named by a hash of what makes them,
// so a changed script or catalogue file makes new ones.
// A newest template is brought up by the shipped update scripts as the
// first run does; a base template holds only what the creation script makes.
QString templateFile(data::DatabaseKind kind, bool newest)
{
    static std::map<std::pair<data::DatabaseKind, bool>, QString> made;
    const auto it = made.find({kind, newest});
    if (it != made.end())
        return it->second;

    const QString catalogueDir = sourceDir() + QStringLiteral("/assets/catalogue");
    const QString updatesDir = newest ? sourceDir() + QStringLiteral("/assets/DBupdates") : QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(data::creationScript(kind).toUtf8());
    hash.addData(FreshDatabases::testLogin().toUtf8());
    // Through the test server the templates belong to its login, which then
    // owns every served copy (no grants needed).
    const TestServer *server = testServer();
    if (server)
        hash.addData("owner " + server->login.toUtf8());
    if (newest) {
        hash.addData("newest");
        for (const QFileInfo &sql : QDir(updatesDir).entryInfoList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(sql.filePath());
            if (f.open(QIODevice::ReadOnly)) {
                hash.addData(sql.fileName().toUtf8());
                hash.addData(f.readAll());
            }
        }
    }
    // Bump when the rows the first-run setup writes change.
    hash.addData(QByteArrayLiteral("first-run rows 2"));
    if (kind == data::DatabaseKind::System) {
        for (const QFileInfo &csv : QDir(catalogueDir).entryInfoList({QStringLiteral("*.csv")}, QDir::Files, QDir::Name)) {
            QFile f(csv.filePath());
            if (f.open(QIODevice::ReadOnly)) {
                hash.addData(csv.fileName().toUtf8());
                hash.addData(f.readAll());
            }
        }
    }
    const QString dir = QStringLiteral(ZAPRA_TEST_TEMPLATE_DIR);
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + data::definitionName(kind) + QLatin1Char('-')
                         + QString::fromLatin1(hash.result().toHex().left(16)) + QStringLiteral(".fdb");
    QLockFile lock(dir + QStringLiteral("/templates.lock"));
    lock.setStaleLockTime(0);
    lock.lock();
    if (!QFileInfo::exists(path)) {
        data::FirstRunOptions options;
        options.dataDir = dir;
        options.catalogueDir = catalogueDir;
        options.loginName = FreshDatabases::testLogin();
        options.updatesDir = updatesDir;
        if (server)
            options.firebirdUser = server->login;
        data::createDatabaseFile(kind, path, options);
        // Test copies need no forced writes: the suite runs much faster.
        runProcess(QStringLiteral("gfix"), {QStringLiteral("-write"), QStringLiteral("async"), path});
    }
    lock.unlock();
    made.emplace(std::pair{kind, newest}, path);
    return path;
}

} // namespace

void FreshDatabases::SetUp()
{
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/zapra-test-XXXXXX"));
    ASSERT_TRUE(m_dir->isValid());
}

void FreshDatabases::TearDown()
{
    m_connections.clear();
    if (HasFailure()) {
        m_dir->setAutoRemove(false);
        std::printf("Databases of the failed test kept in %s\n", qPrintable(m_dir->path()));
        for (const QString &served : m_servedFiles)
            std::printf("Served database of the failed test kept: %s\n", qPrintable(served));
    } else {
        for (const QString &served : m_servedFiles)
            QFile::remove(served);
    }
}

QString FreshDatabases::databaseFile(data::DatabaseKind kind)
{
    return copyOfTemplate(kind, true);
}

QString FreshDatabases::baseDatabaseFile(data::DatabaseKind kind)
{
    return copyOfTemplate(kind, false);
}

QString FreshDatabases::copyOfTemplate(data::DatabaseKind kind, bool newest)
{
    const auto it = m_files.find(kind);
    if (it != m_files.end())
        return it->second;
    const QString fileName = data::definitionName(kind) + QStringLiteral(".fdb");
    QString path = m_dir->filePath(fileName);
    QString clientName = path;
    if (const TestServer *server = testServer()) {
        // The copy lies in the server's folder and is only ever opened
        // through the server.
        clientName = scratchDatabase(m_dir->path(), fileName);
        path = server->pathOf(clientName);
        m_servedFiles << path;
    }
    if (!QFile::copy(templateFile(kind, newest), path))
        throw std::runtime_error("cannot copy a template database");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_files.emplace(kind, clientName);
    return clientName;
}

db::ConnectionDef FreshDatabases::connectionDef(data::DatabaseKind kind)
{
    db::ConnectionDef def;
    def.name = data::definitionName(kind);
    def.database = databaseFile(kind);
    if (const TestServer *server = testServer()) {
        def.userName = server->login;
        def.password = server->password;
    }
    return def;
}

db::Connection &FreshDatabases::connection(data::DatabaseKind kind)
{
    const auto it = m_connections.find(kind);
    if (it != m_connections.end())
        return *it->second;
    static std::atomic<int> counter{0};
    const db::ConnectionDef def = connectionDef(kind);
    auto connection = std::make_unique<db::Connection>(QStringLiteral("test-%1").arg(++counter));
    connection->open(def);
    return *m_connections.emplace(kind, std::move(connection)).first->second;
}

} // namespace zapra::test
