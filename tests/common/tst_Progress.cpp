// The shared progress window: its controls, stepping and placement.
#include "common/gui/FPROGRESS.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

// Drives the progress window and its bar through stepping, centring, cancelling and painting. A
// caller sets the maximum and the step, calls StepIt as the work advances and closes the window at
// the end; the user's Escape merely leaves a request that the caller reads through
// CancelRequested. The last test counts paint events to tell the setter that paints at once from
// the one that leaves painting to the event loop.
TEST(Progress, ControlsStepsAndCentring)
{
    QWidget form;
    form.setGeometry(100, 100, 800, 600);
    TFPROGRESS progress(&form);
    EXPECT_TRUE(progress.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_FALSE(progress.isModal());
    ASSERT_NE(progress.findChild<TProgressStepBar *>(QStringLiteral("ProgressBar1")), nullptr);
    ASSERT_NE(progress.findChild<QLabel *>(QStringLiteral("Label1")), nullptr);
    EXPECT_EQ(progress.Label1->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);

    progress.ProgressBar1->SetMax(10);
    progress.ProgressBar1->SetStep(4);
    progress.ProgressBar1->StepIt();
    progress.ProgressBar1->StepIt();
    EXPECT_EQ(progress.ProgressBar1->Position(), 8);
    // 8 + 4 = 12 lies past the maximum of 10, and the surplus of 2 becomes the new position.
    progress.ProgressBar1->StepIt();
    EXPECT_EQ(progress.ProgressBar1->Position(), 2) << "past the maximum the bar starts again";
    progress.ProgressBar1->SetStep(0);
    progress.ProgressBar1->StepIt();
    EXPECT_EQ(progress.ProgressBar1->Position(), 2) << "step 0 (100 div many rows) leaves the bar";

    progress.setWindowTitle(QStringLiteral("Saving drawings"));
    progress.CenterOn(&form);
    const QRect outer = form.frameGeometry();
    EXPECT_EQ(progress.x(), outer.left() + outer.width() / 2 - progress.width() / 2);
    EXPECT_EQ(progress.y(), outer.top() + outer.height() / 2 - progress.height() / 2);
    progress.ShowNow();
    EXPECT_TRUE(progress.isVisible());
    progress.close();
}

TEST(Progress, TheCallersCloseClosesAWindowThatCanBeCancelled)
{
    TFPROGRESS progress;
    progress.AllowCancel();
    ASSERT_NE(progress.CancelBtn, nullptr);
    progress.ShowNow();
    // The user's Escape (like the title bar's close button) asks the work
    // to stop; the window stays until the work has stopped.
    QTest::keyClick(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.CancelRequested());
    EXPECT_TRUE(progress.isVisible());
    // The work is over: its close takes the window away at once.
    EXPECT_TRUE(progress.close());
    EXPECT_FALSE(progress.isVisible());
}

TEST(Progress, AnUnpaintedPositionIsPaintedWhenTheEventLoopRuns)
{
    TFPROGRESS progress;
    progress.ShowNow();
    // Paints caused by showing the window are handled before the filter is installed, so they are
    // not counted.
    QCoreApplication::processEvents();
    struct TPaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            paints += event->type() == QEvent::Paint ? 1 : 0;
            // Returning false passes the event on to the bar; true would swallow the paint.
            return false;
        }
    } count;
    TProgressStepBar &bar = *progress.ProgressBar1;
    bar.installEventFilter(&count);
    const struct
    {
        int asked;
        int shown;
        bool unpainted;
    } cases[] = {{50, 50, true}, {80, 80, false}, {150, 100, true}, {-5, 0, true}};
    // The positions shown are 50, 80, 100 and 0, so each case changes the bar and a paint is due;
    // 150 and -5 are clamped to the ends of the range.
    for (const auto &c : cases) {
        count.paints = 0;
        if (c.unpainted)
            bar.SetPositionUnpainted(c.asked);
        else
            bar.SetPosition(c.asked);
        EXPECT_EQ(bar.Position(), c.shown) << c.asked;
        // The bar's own setter paints a visible change at once.
        EXPECT_EQ(count.paints > 0, !c.unpainted) << c.asked;
        EXPECT_TRUE(bar.updatesEnabled()) << c.asked;
        QCoreApplication::processEvents();
        // For 80 the paint counted above already meets this; for the others it has to come from
        // processEvents.
        EXPECT_GT(count.paints, 0) << c.asked;
    }
    progress.close();
}
