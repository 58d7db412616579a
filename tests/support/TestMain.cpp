// Shared main of every test executable: an offscreen QApplication (widgets
// and painting work without a display), C locale, and the build's private
// Firebird root, set before the client library is used.
#include "support/TestProcess.h"
#include "platform/db/FirebirdEnvironment.h"
#include "common/gui/GuardedApplication.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char **argv)
{
    const auto processOwn = zapra::test::isolateTestProcess();
    // Offscreen always; a test run may give the offscreen screen's size
    // ("offscreen:configfile=tests/shell/offscreen-1366x768.json"). A person
    // who watches a walk on a display (Xvfb and a window manager) sets
    // ZAPRA_TEST_ON_DISPLAY=1 and QT_QPA_PLATFORM=xcb.
    if (!qEnvironmentVariable("QT_QPA_PLATFORM").startsWith(QLatin1String("offscreen"))
        && qEnvironmentVariable("ZAPRA_TEST_ON_DISPLAY") != QLatin1String("1"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "C");
    std::setlocale(LC_ALL, "C");
    QLocale::setDefault(QLocale::c());
    zapra::db::useFirebirdRoot(QStringLiteral(ZAPRA_TEST_FIREBIRD_ROOT));
    // Lock files of the embedded engine: the environment's FIREBIRD_LOCK, else
    // a folder of this user's own (programs and isql-fb started by the tests
    // inherit it, so they share database files with the test process).
    zapra::db::useFirebirdLockFolder(QStringLiteral(ZAPRA_TEST_LOCK_FALLBACK_DIR));

    // The program's application object, so that the tests see what the
    // user sees; an exception that leaves an event handler fails the test
    // that caused it (tests of the guard itself install their own observer).
    TGuardedApplication app(argc, argv);
    SetEventFailureObserver([](const TFailedCommand &failed, const QString &reason) {
        ADD_FAILURE() << "An exception left an event handler (" << failed.command.toStdString() << " in "
                      << failed.window.toStdString() << "): " << reason.toStdString();
    });
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
