// The real executable: first start creates the databases, the next reuses them.
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zapra::test::runUntilShown;

namespace {

QString program()
{
    return zapra::test::binDir() + QStringLiteral("/ZapraV10");
}

QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(dir).entryList(QDir::Files)) {
        QFile f(dir + QLatin1Char('/') + name);
        if (f.open(QIODevice::ReadOnly))
            files.insert(name, QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256));
    }
    return files;
}

} // namespace

TEST(ZapraV10Start, FirstRunCreatesTheDatabasesAndTheNextReusesThem)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    // FIREBIRD left empty: the program must find its own root beside it.
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data, QStringLiteral("FIREBIRD=")};

    const auto first = runUntilShown(program(), {}, env);
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    for (const char *name : {"ZAPRA_SYSDB_10_0_0", "ZAPRA_PRJDB_10_0_0", "ZAPRA_GLBDB_10_0_0"}) {
        EXPECT_TRUE(first.out.contains(QStringLiteral("Database created: ") + QLatin1String(name))) << first.out.toStdString();
        EXPECT_TRUE(first.out.contains(QStringLiteral("Database opened: ") + QLatin1String(name))) << first.out.toStdString();
    }
    const auto files = snapshot(data);
    EXPECT_EQ(files.keys(), QStringList({"ZAPRA_GLBDB.FDB", "ZAPRA_PRJDB.FDB", "ZAPRA_SYSDB.FDB", "connectiondefs.ini"}));

    // Opening a database updates its header, so "untouched" means: not made
    // again. A row added in between must still be there afterwards.
    const QString project = data + QStringLiteral("/ZAPRA_PRJDB.FDB");
    const auto mark = zapra::test::isql(project, QStringLiteral("INSERT INTO PRJINF10 (ID, PRJ_NAME) VALUES (0, 'kept');\nCOMMIT;"));
    ASSERT_EQ(mark.exitCode, 0) << mark.err.toStdString();

    const auto second = runUntilShown(program(), {}, env);
    ASSERT_EQ(second.exitCode, 0) << second.err.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("created"))) << second.out.toStdString();
    EXPECT_FALSE(second.out.contains(QStringLiteral("written"))) << second.out.toStdString();
    EXPECT_EQ(second.out.count(QStringLiteral("Database opened: ")), 3) << second.out.toStdString();
    EXPECT_EQ(snapshot(data).keys(), files.keys());
    EXPECT_EQ(snapshot(data).value(QStringLiteral("connectiondefs.ini")), files.value(QStringLiteral("connectiondefs.ini")));
    const auto kept = zapra::test::isql(project, QStringLiteral("SET HEADING OFF;\nSELECT COUNT(*) FROM PRJINF10 WHERE PRJ_NAME = 'kept';"));
    EXPECT_EQ(kept.out.trimmed(), QStringLiteral("1")) << kept.err.toStdString();

    // The login running the program is the first user (seen by isql-fb).
    const auto users = zapra::test::isql(data + QStringLiteral("/ZAPRA_GLBDB.FDB"),
                                         QStringLiteral("SET HEADING OFF;\nSELECT COUNT(*) FROM FIRDAT WHERE F_NR = 1;"));
    EXPECT_EQ(users.out.trimmed(), QStringLiteral("1")) << users.err.toStdString();
}

TEST(ZapraV10Start, UnopenableDatabaseEndsWithExitCodeOne)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    QDir().mkpath(data);
    QFile junk(data + QStringLiteral("/ZAPRA_PRJDB.FDB"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a Firebird database");
    junk.close();
    const auto run = runUntilShown(program(), {}, {QStringLiteral("ZAPRA_DATA_DIR=") + data});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Exception during opening KON_DB:\n\n"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("ZAPRA_PRJDB.FDB"))) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("\n\nProgram will be aborted now !"))) << run.err.toStdString();
    QFile check(data + QStringLiteral("/ZAPRA_PRJDB.FDB"));
    ASSERT_TRUE(check.open(QIODevice::ReadOnly));
    EXPECT_EQ(check.readAll(), QByteArray("this is not a Firebird database"));
}

TEST(ZapraV10Start, ALoginWithoutItsUserRowEndsWithExitCodeTwo)
{
    QTemporaryDir dir;
    const QString data = dir.filePath(QStringLiteral("zapra"));
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + data};
    ASSERT_EQ(runUntilShown(program(), {}, env).exitCode, 0);
    const auto renamed = zapra::test::isql(data + QStringLiteral("/ZAPRA_GLBDB.FDB"),
                                           QStringLiteral("UPDATE FIRDAT SET F_USER = 'somebody-else';\nCOMMIT;"));
    ASSERT_EQ(renamed.exitCode, 0) << renamed.err.toStdString();

    const auto run = runUntilShown(program(), {}, env);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Database user informnation invalid!\nRecord count = 0"))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("User:"))) << run.out.toStdString();
}
