// The real executable: first start creates the databases, the next reuses them.
#include "common/ZA_MsgDlgBoxs.h"
#include "support/TestEnvironment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using zapra::test::runProcess;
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

// The engine looks for ICU by some 480 library names; the program answers
// those of versions it does not hold without a search of the disk (the
// program's own dlopen), and the engine ends at the ICU already loaded.
TEST(ZapraV10Start, TheEnginesIcuSearchIsAnsweredFromTheProgramsOwnLibraries)
{
    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("QT_LOGGING_RULES=zapra.startup.debug=true")};
    const auto run = runUntilShown(program(), {}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral("Database opened: ")), 3) << run.out.toStdString();
    const QString line = QStringLiteral("ICU library names the engine tried that were answered without a search: ");
    const qsizetype at = run.err.indexOf(line);
    ASSERT_GE(at, 0) << run.err.toStdString();
    const int answered = run.err.mid(at + line.size()).section(QLatin1Char('\n'), 0, 0).toInt();
    EXPECT_GT(answered, 100) << run.err.toStdString();
}

// The libraries of spreadsheets and Access files (and what they bring, such
// as OpenSSL's crypto library) serve the import and export windows only:
// the program reaches its main window without loading any of them.
TEST(ZapraV10Start, TheFileFormatLibrariesAreNotLoadedToReachTheMainWindow)
{
    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("LD_DEBUG=files")};
    const auto run = runUntilShown(program(), {}, env);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const qsizetype shown = run.err.indexOf(QStringLiteral("Main window shown"));
    ASSERT_GE(shown, 0) << run.err.right(2000).toStdString();
    const QString loading = run.err.left(shown);
    ASSERT_TRUE(loading.contains(QStringLiteral("file=libQt6Widgets.so.6"))) << "no loader trace";
    for (const char *library : {"libxlsxwriter", "libzip", "libfreexl", "libmdb", "libsqlite3", "libpugixml",
                                "libcrypto", "libminizip"})
        EXPECT_FALSE(loading.contains(QStringLiteral("file=") + QLatin1String(library))) << library;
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

TEST(ZapraV10Start, WhatMakeRunStartsShowsTheMainWindowOfAFreshUserWithoutABoxAndEndsWithZeroWhenClosed)
{
    if (QStandardPaths::findExecutable(QStringLiteral("make")).isEmpty())
        GTEST_SKIP() << "make is not installed";
    // The command `make run` ends with, for this build folder (-n: printed,
    // nothing run; the flags of a make that runs this test not passed on):
    // this build's program.
    const QString build = QFileInfo(zapra::test::binDir()).absolutePath();
    const auto dry = runProcess(QStringLiteral("make"), {QStringLiteral("-n"), QStringLiteral("-s"),
                                                         QStringLiteral("--no-print-directory"), QStringLiteral("-C"),
                                                         zapra::test::sourceDir(), QStringLiteral("run"),
                                                         QStringLiteral("BUILD_DIR=") + build},
                                {QStringLiteral("MAKEFLAGS="), QStringLiteral("MFLAGS="), QStringLiteral("MAKELEVEL=")});
    ASSERT_EQ(dry.exitCode, 0) << dry.err.toStdString();
    const QString command = dry.out.trimmed().section(u'\n', -1).trimmed();
    ASSERT_EQ(QFileInfo(command).canonicalFilePath(), QFileInfo(program()).canonicalFilePath()) << dry.out.toStdString();

    // A user of his own (data, settings, no Firebird root of ours): boxes
    // answer themselves and write their text with their caption.
    QTemporaryDir dir;
    const QStringList env = {QStringLiteral("ZAPRA_DATA_DIR=") + dir.filePath(QStringLiteral("zapra")),
                             QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("config")),
                             QStringLiteral("XDG_DATA_HOME=") + dir.filePath(QStringLiteral("share")),
                             QStringLiteral("XDG_CACHE_HOME=") + dir.filePath(QStringLiteral("cache")),
                             QStringLiteral("FIREBIRD=")};
    bool shown = false;
    const auto run = runUntilShown(command, {}, env, &shown);
    EXPECT_TRUE(shown) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << "the desktop's close request ends it\n" << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Database created: ZAPRA_PRJDB_10_0_0"))) << run.out.toStdString();
    for (const QString &caption : {TypeCaption(mtError), TypeCaption(mtWarning), TypeCaption(mtInformation),
                                   TypeCaption(mtConfirmation), QStringLiteral("ZapraV10")})
        EXPECT_FALSE(run.err.contains(u'\n' + caption + QStringLiteral(": ")) || run.err.startsWith(caption + u':'))
            << "a box on a fresh start: " << caption.toStdString() << "\n" << run.err.toStdString();
}
