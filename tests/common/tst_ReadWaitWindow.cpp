// The window shown while a file is read in the isolated reader process:
// it appears when the reading takes a while, and its Cancel ends it.

#include "common/gui/ReadWaitWindow.h"
#include "platform/sandbox/ProcessIsolation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class ReadWaitWindow : public ::testing::Test
{
protected:
    void SetUp() override { InstallReadWaitWindow(); }
    void TearDown() override { zapra::platform::SetIsolationWaitHook({}); }
};

TEST_F(ReadWaitWindow, ALongReadShowsTheWindowAndCancelEndsIt)
{
    bool seen = false;
    QString label;
    // While the program waits for the reader, the window is up; a click on
    // Cancel ends the wait.
    QTimer::singleShot(ReadWaitWindowDelayMs + 600, [&] {
        TReadWaitWindow *window = CurrentReadWaitWindow();
        if (!window || !window->isVisible())
            return;
        seen = true;
        label = window->Label1->text();
        window->grab().save(QDir::temp().filePath(QStringLiteral("zapra-read-wait-window.png")));
        QTest::mouseClick(window->BCancel, Qt::LeftButton);
    });
    QElapsedTimer clock;
    clock.start();
    const zapra::platform::TIsolatedResult result = zapra::platform::RunIsolated([](QByteArray &) {
        ::sleep(60);
        return true;
    });
    EXPECT_TRUE(seen);
    EXPECT_EQ(label, QStringLiteral("Reading the file ..."));
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, QStringLiteral("Reading the file was cancelled."));
    EXPECT_LT(clock.elapsed(), 10000);
    ASSERT_NE(CurrentReadWaitWindow(), nullptr);
    EXPECT_FALSE(CurrentReadWaitWindow()->isVisible()) << "hidden when the wait is over";
    EXPECT_TRUE(CurrentReadWaitWindow()->isModal() || CurrentReadWaitWindow()->windowModality() == Qt::ApplicationModal);

    // A quick read shows nothing; the next long one starts uncancelled.
    const auto quick = zapra::platform::RunIsolated([](QByteArray &out) {
        out = "x";
        return true;
    });
    EXPECT_TRUE(quick.ok);
    EXPECT_FALSE(CurrentReadWaitWindow()->isVisible());
    const auto shortWait = zapra::platform::RunIsolated([](QByteArray &out) {
        ::usleep(1000 * (ReadWaitWindowDelayMs + 300));
        out = "y";
        return true;
    });
    EXPECT_TRUE(shortWait.ok) << shortWait.error.toStdString();
    EXPECT_FALSE(CurrentReadWaitWindow()->isVisible());
}

} // namespace
