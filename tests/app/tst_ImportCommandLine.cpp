// The real executable opens "Read support data" from its command line: with
// an import file it is loaded at once and its columns bound, with
// "test <ini>" the form opens without a file.
#include "support/TestEnvironment.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString zapraProgramForImport() { return zapra::test::binDir() + QStringLiteral("/ZapraV10"); }

QStringList importEnvironment(const QString &data)
{
    // The logging rule switches on the debug messages of the category zapra.import. The tests wait
    // for these lines and read them from standard error, so without the rule no start would count
    // as shown.
    return {QStringLiteral("ZAPRA_DATA_DIR=") + data, QStringLiteral("ZAPRA_UNATTENDED=1"),
            QStringLiteral("QT_LOGGING_RULES=zapra.import.debug=true")};
}

} // namespace

TEST(ImportCommandLine, AnImportFileIsLoadedWithItsColumnsBound)
{
    QTemporaryDir dir;
    const QString file = zapra::test::sourceDir() + QStringLiteral("/tests/fixtures/import/alias_ok.alx");
    bool shown = false;
    // The run is watched for the "Loaded" line, not for the main window, and `shown` tells whether
    // it came.
    const auto run = zapra::test::runUntilShown(zapraProgramForImport(), {file}, importEnvironment(dir.filePath(QStringLiteral("zapra"))),
                                                &shown, "zapra.import: Loaded");
    // Checked before the exit code, because a program that ended early could return 0 as well.
    ASSERT_TRUE(shown) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("zapra.import: Activated, file to load: ") + file)) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Field assignment was done automatically !"))) << run.err.toStdString();
    // One string fixes the row count, the captions and their order: a column that was left unbound
    // or bound in another place would change it.
    EXPECT_TRUE(run.err.contains(QStringLiteral(
        "rows 2 captions Hanger mark|Config. No|Temp|Elev 1/L|Elev 2/R|Elev 3|Load|Hydro Load|Insul|Move X|Move Y|"
        "Move Z|Width|X_Coor|Y_Coor|Z_Coor|Pipe|Rot_Z_Turn")))
        << run.err.toStdString();
    // Loaded without asking for options or a file.
    EXPECT_FALSE(run.err.contains(QStringLiteral("Import Options"))) << run.err.toStdString();
}

TEST(ImportCommandLine, ATestStartOpensTheFormWithoutAFile)
{
    QTemporaryDir dir;
    const QString ini = dir.filePath(QStringLiteral("run.ini"));
    // Opening for writing and closing again leaves an empty ini file, so the start gets an
    // existing path without any settings in it.
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    bool shown = false;
    // Here the sign to wait for is "Activated", since a start without an import file is expected
    // not to log "Loaded".
    const auto run = zapra::test::runUntilShown(zapraProgramForImport(), {QStringLiteral("test"), ini},
                                                importEnvironment(dir.filePath(QStringLiteral("zapra"))), &shown,
                                                "zapra.import: Activated");
    ASSERT_TRUE(shown) << run.err.toStdString();
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("zapra.import: Activated, file to load: none"))) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(QStringLiteral("zapra.import: Loaded"))) << run.err.toStdString();
}
