#pragma once

#include "data/uFirstRunSetup.h"
#include "platform/db/Connection.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace zapra::test {

/// Fresh embedded databases made from the shipped scripts, in a temporary
/// folder of their own. Each kind is created once (kept in the build folder
/// under a hash of its script and rows) and copied for every test, so tests
/// stay fast and never share a file. The folder is kept when the test
/// fails, and its path printed.
class FreshDatabases : public ::testing::Test
{
public:
    /// The login the fresh global database holds as its first user.
    static QString testLogin() { return QStringLiteral("tester"); }

protected:
    void SetUp() override;
    void TearDown() override;

    /// Path of a fresh copy of the database (made on first request), as the
    /// first run makes it: creation script, first rows, then the shipped
    /// update scripts (project and global database). Through the test server
    /// (TestServer.h) it is the name the client opens it by,
    /// "host/port:path", and the file lies in the server's folder.
    QString databaseFile(data::DatabaseKind kind);
    /// A connection definition of that database under its definition name,
    /// with the server's login and password when it is served.
    db::ConnectionDef connectionDef(data::DatabaseKind kind);
    /// Path of a fresh copy made by the creation script and first rows only,
    /// without update scripts and INFOTAB rows: a database as an older
    /// program version made it. A test uses one form per kind: the first
    /// request decides which (later calls of either give that copy).
    QString baseDatabaseFile(data::DatabaseKind kind);
    /// An open connection to that database.
    db::Connection &connection(data::DatabaseKind kind);
    /// The temporary folder of this test.
    QString folder() const { return m_dir->path(); }

private:
    QString copyOfTemplate(data::DatabaseKind kind, bool newest);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::map<data::DatabaseKind, QString> m_files;
    QStringList m_servedFiles;
    std::map<data::DatabaseKind, std::unique_ptr<db::Connection>> m_connections;
};

} // namespace zapra::test
