#include "support/FreshDatabases.h"

#include "platform/db/ConnectionDefs.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <atomic>

namespace zapra::test {

namespace {

QString templateFile(data::DatabaseKind kind)
{
    // One template per kind and process, removed when the process ends.
    static QTemporaryDir templates(QDir::tempPath() + QStringLiteral("/zapra-templates-XXXXXX"));
    static std::map<data::DatabaseKind, QString> made;
    const auto it = made.find(kind);
    if (it != made.end())
        return it->second;
    const QString path = templates.filePath(data::definitionName(kind) + QStringLiteral(".fdb"));
    data::FirstRunOptions options;
    options.dataDir = templates.path();
    options.catalogueDir = sourceDir() + QStringLiteral("/assets/catalogue");
    options.loginName = QStringLiteral("tester");
    data::createDatabaseFile(kind, path, options);
    made.emplace(kind, path);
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
    }
}

QString FreshDatabases::databaseFile(data::DatabaseKind kind)
{
    const auto it = m_files.find(kind);
    if (it != m_files.end())
        return it->second;
    const QString path = m_dir->filePath(data::definitionName(kind) + QStringLiteral(".fdb"));
    if (!QFile::copy(templateFile(kind), path))
        throw std::runtime_error("cannot copy a template database");
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_files.emplace(kind, path);
    return path;
}

db::Connection &FreshDatabases::connection(data::DatabaseKind kind)
{
    const auto it = m_connections.find(kind);
    if (it != m_connections.end())
        return *it->second;
    static std::atomic<int> counter{0};
    db::ConnectionDef def;
    def.name = data::definitionName(kind);
    def.database = databaseFile(kind);
    auto connection = std::make_unique<db::Connection>(QStringLiteral("test-%1").arg(++counter));
    connection->open(def);
    return *m_connections.emplace(kind, std::move(connection)).first->second;
}

} // namespace zapra::test
