/*
 * Checks how connection definitions are stored in an INI file and turned into the database name
 * handed to the client. A definition is filled in, saved, loaded into a second ConnectionDefs and
 * looked up by name; its server, port and path are then worked out from the stored fields. The
 * recurring distinction is between an embedded database, whose path is resolved and checked on
 * this machine, and one behind a server, whose path or alias is passed on untouched. Tests that
 * need files use a temporary folder of their own.
 */
#include "platform/db/ConnectionDefs.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zapra::db::ConnectionDef;
using zapra::db::ConnectionDefs;

TEST(ConnectionDefs, RoundTripThroughTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defs.ini"));
    ConnectionDefs defs;
    ConnectionDef local;
    local.name = QStringLiteral("ZAPRA_PRJDB_10_0_0");
    local.database = dir.filePath(QStringLiteral("my projects/ZAPRA_PRJDB.FDB"));
    local.userName = QStringLiteral("SYSDBA");
    defs.set(local);
    ConnectionDef remote;
    remote.name = QStringLiteral("ZAPRA_GLBDB_10_0_0");
    remote.database = QStringLiteral("/srv/zapra/glb.fdb");
    remote.server = QStringLiteral("dbhost");
    remote.port = QStringLiteral("3051");
    remote.userName = QStringLiteral("zapra");
    // Semicolon, equals sign and quote could each end or split an INI value, so the password
    // survives only if saving escapes it.
    remote.password = QStringLiteral("s3cret;=\"x");
    defs.set(remote);
    QString error;
    ASSERT_TRUE(defs.save(path, &error)) << error.toStdString();
    // Masking leaves just the two read bits, and an empty result means neither group nor others
    // can read the file, which holds a password.
    EXPECT_EQ(QFile::permissions(path) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    ConnectionDefs read;
    ASSERT_TRUE(read.load(path, &error)) << error.toStdString();
    const auto l = read.find(QStringLiteral("zapra_prjdb_10_0_0")); // names ignore case
    ASSERT_TRUE(l.has_value());
    EXPECT_EQ(l->database, local.database);
    // Neither a server field nor a host in the path makes the definition embedded, and the client
    // then gets the bare path.
    EXPECT_TRUE(l->isEmbedded());
    EXPECT_EQ(l->clientDatabaseName(), local.database);
    const auto r = read.find(QStringLiteral("ZAPRA_GLBDB_10_0_0"));
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->password, remote.password);
    EXPECT_FALSE(r->isEmbedded());
    // Built as server, slash, port, colon, path: "dbhost", "3051" and "/srv/zapra/glb.fdb" give
    // "dbhost/3051:/srv/zapra/glb.fdb".
    EXPECT_EQ(r->clientDatabaseName(), QStringLiteral("dbhost/3051:/srv/zapra/glb.fdb"));
    EXPECT_FALSE(read.find(QStringLiteral("ZAPRA_SYSDB_10_0_0")).has_value());
}

TEST(ConnectionDefs, DatabaseMayNameItsHost)
{
    struct Case
    {
        const char *database;
        const char *server;
        const char *path;
    };
    // The text before the colon is taken as the server, including a port:
    // "dbhost/3051:/data/x.fdb" splits into "dbhost/3051" and "/data/x.fdb".
    const Case cases[] = {
        {"/data/x.fdb", "", "/data/x.fdb"},
        {"dbhost:/data/x.fdb", "dbhost", "/data/x.fdb"},
        {"dbhost/3051:/data/x.fdb", "dbhost/3051", "/data/x.fdb"},
        {"C:/data/x.fdb", "", "C:/data/x.fdb"}, // a drive letter is no host
    };
    for (const Case &c : cases) {
        ConnectionDef def;
        // The server field stays unset, so a host can come from the database text alone.
        def.database = QString::fromUtf8(c.database);
        EXPECT_EQ(def.effectiveServer(), QString::fromUtf8(c.server)) << c.database;
        EXPECT_EQ(def.effectivePath(), QString::fromUtf8(c.path)) << c.database;
    }
}

TEST(ConnectionDefs, MissingFileIsReported)
{
    ConnectionDefs defs;
    QString error;
    EXPECT_FALSE(defs.load(QStringLiteral("/nonexistent/defs.ini"), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("not found")));
    EXPECT_TRUE(defs.isEmpty());
}

TEST(ConnectionDefs, RelativePathsAreTakenFromTheDefinitionsFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("defs.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Written by hand so that the entries hold exactly these relative texts, with the host once
    // inside Database and once as a Server entry.
    file.write("[REL]\nDatabase=rel.fdb\n[SUB]\nDatabase=sub/../x/prj.fdb\n[ABS]\nDatabase=/srv/a.fdb\n"
               "[HOST]\nDatabase=dbhost:rel.fdb\n[SERVED]\nDatabase=alias\nServer=dbhost\n");
    file.close();
    ConnectionDefs defs;
    ASSERT_TRUE(defs.load(path));
    const QString base = QFileInfo(path).absolutePath();
    EXPECT_EQ(defs.find(QStringLiteral("REL"))->effectivePath(), base + QStringLiteral("/rel.fdb"));
    // The path is also normalised: "sub/../x/prj.fdb" becomes "x/prj.fdb" under the base folder,
    // although "sub" does not exist.
    EXPECT_EQ(defs.find(QStringLiteral("SUB"))->effectivePath(), base + QStringLiteral("/x/prj.fdb"));
    EXPECT_EQ(defs.find(QStringLiteral("ABS"))->effectivePath(), QStringLiteral("/srv/a.fdb"));
    // A server resolves its own paths and aliases.
    EXPECT_EQ(defs.find(QStringLiteral("HOST"))->clientDatabaseName(), QStringLiteral("dbhost:rel.fdb"));
    EXPECT_EQ(defs.find(QStringLiteral("SERVED"))->clientDatabaseName(), QStringLiteral("dbhost:alias"));

    // Saved again, the file keeps the relative form.
    ASSERT_TRUE(defs.save(path));
    ConnectionDefs again;
    ASSERT_TRUE(again.load(path));
    // Resolving happens when the path is asked for and leaves the database field as written, so
    // the definitions file can be moved together with its databases.
    EXPECT_EQ(again.find(QStringLiteral("REL"))->database, QStringLiteral("rel.fdb"));
}

TEST(ConnectionDefs, EmptyOrFolderPathIsRefusedByName)
{
    QTemporaryDir dir;
    struct Case
    {
        QString database;
        QString server;
        const char *problem; // empty: usable
    };
    // A trailing slash is enough to count as a folder, since "sub" is never created, while
    // "new.fdb" passes although no such file exists.
    const Case cases[] = {
        {QString(), QString(), "names no database file"},
        {QStringLiteral("   "), QString(), "names no database file"},
        {dir.path(), QString(), "names a folder"},
        {dir.path() + QStringLiteral("/sub/"), QString(), "names a folder"},
        {QStringLiteral("."), QString(), "names a folder"},
        {dir.filePath(QStringLiteral("new.fdb")), QString(), ""},
        {QStringLiteral("alias"), QStringLiteral("dbhost"), ""}, // the server judges its own paths
    };
    for (const Case &c : cases) {
        ConnectionDef def;
        def.name = QStringLiteral("ZAPRA_PRJDB_10_0_0");
        def.database = c.database;
        def.server = c.server;
        // Set by hand because nothing is loaded here; it makes "." stand for the temporary folder.
        def.baseDir = dir.path();
        const QString problem = def.embeddedPathProblem();
        if (*c.problem) {
            EXPECT_TRUE(problem.contains(QLatin1String(c.problem))) << c.database.toStdString() << ": " << problem.toStdString();
            // The message must also carry the definition's name, so that the user can tell which
            // entry to correct.
            EXPECT_TRUE(problem.contains(def.name)) << problem.toStdString();
        } else {
            EXPECT_TRUE(problem.isEmpty()) << c.database.toStdString() << ": " << problem.toStdString();
        }
    }
}
