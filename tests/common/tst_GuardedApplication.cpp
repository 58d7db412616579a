// The application's guard: an exception that leaves an event handler ends
// in a box naming the command and its window, and the program goes on.
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/GuardedApplication.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

/// A window with a command that throws, as a failing calculation, drawing
/// or file step would.
class Window : public QWidget
{
public:
    Window()
    {
        setWindowTitle(QStringLiteral("Support input"));
        auto *layout = new QVBoxLayout(this);
        // The caption carries the shortcut mark and the object name differs, so the tests can tell
        // which is used: a failure names "Next", the caption without the mark.
        next = new QPushButton(QStringLiteral("&Next"), this);
        next->setObjectName(QStringLiteral("Weiter"));
        edit = new QLineEdit(this);
        // An edit field has no caption, so its object name is what a failure can call it.
        edit->setObjectName(QStringLiteral("UPOS"));
        layout->addWidget(next);
        layout->addWidget(edit);
        // The click is counted before the throw, so a failed one counts as well and the later
        // total is 2.
        QObject::connect(next, &QPushButton::clicked, this, [this] {
            ++clicks;
            if (failing)
                throw std::runtime_error("Range check error: width 70000 is outside -32768..32767");
        });
    }
    QPushButton *next = nullptr;
    QLineEdit *edit = nullptr;
    int clicks = 0;
    bool failing = true;
    int failingPaints = 0;

protected:
    // The counter goes down before the throw, so a value of 3 gives three failing paints, and
    // after them painting succeeds again.
    void paintEvent(QPaintEvent *) override
    {
        if (failingPaints > 0) {
            --failingPaints;
            throw std::runtime_error("The picture of part 43120100 is missing.");
        }
    }
    // Throws for keys that reach the window itself; a key that the edit field takes does not come
    // this far.
    void keyPressEvent(QKeyEvent *) override { throw std::logic_error("key handler failed"); }
};

class GuardedApplication : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The test program must have created a TGuardedApplication; a plain QApplication has no
        // guard of this kind around the event handlers.
        ASSERT_NE(dynamic_cast<TGuardedApplication *>(QCoreApplication::instance()), nullptr);
        previous = SetEventFailureObserver(
            [this](const TFailedCommand &failed, const QString &reason) { seen.push_back({failed, reason}); });
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // The observer holds `this`, so the previous one is put back before the fixture goes.
    void TearDown() override { SetEventFailureObserver(previous); }

    struct Seen
    {
        TFailedCommand failed;
        QString reason;
    };
    // Declared before `scoped`, which points to it: members are destroyed in reverse order, so the
    // scope ends while the presenter still exists.
    TScriptedMessagePresenter boxes;
    TScopedMessagePresenter scoped{&boxes};
    TEventFailureObserver previous;
    std::vector<Seen> seen;
    Window window;
};

} // namespace

TEST_F(GuardedApplication, AFailingCommandEndsInABoxNamingItAndTheProgramGoesOn)
{
    QTest::mouseClick(window.next, Qt::LeftButton);
    ASSERT_EQ(boxes.Requests().size(), 1u);
    const TMessageRequest &box = boxes.Requests().front();
    EXPECT_EQ(box.type, mtError);
    EXPECT_EQ(box.form, &window);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("\"Next\" in \"Support input\" could not be completed:")))
        << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("width 70000 is outside"))) << box.text.toStdString();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].failed.command, QStringLiteral("Next"));
    EXPECT_EQ(seen[0].failed.window, QStringLiteral("Support input"));

    // The window is still there and its command works the next time.
    EXPECT_TRUE(window.isVisible());
    window.failing = false;
    QTest::mouseClick(window.next, Qt::LeftButton);
    EXPECT_EQ(window.clicks, 2);
    EXPECT_EQ(boxes.Requests().size(), 1u);
}

TEST_F(GuardedApplication, AKeyNamesTheFocusedControlAPaintingThatKeepsFailingIsReportedOnce)
{
    window.edit->setFocus();
    QTest::keyClick(window.edit, Qt::Key_A); // the line edit takes it
    EXPECT_TRUE(seen.empty());
    // The event goes to the window, yet the failure names UPOS, because the edit field has the
    // focus.
    QTest::keyClick(&window, Qt::Key_Escape); // the window's own handler fails
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].failed.command, QStringLiteral("UPOS"));
    EXPECT_EQ(seen[0].failed.window, QStringLiteral("Support input"));
    EXPECT_EQ(seen[0].reason, QStringLiteral("key handler failed"));

    boxes.Clear();
    window.failingPaints = 3;
    // repaint() paints at once, so the three rounds give three failures in a row that share one
    // box. With a box for each, closing one could cause the next paint and so the next box.
    for (int i = 0; i < 3; ++i) {
        window.repaint();
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(boxes.Requests().size(), 1u);
    // The window's own painting: the window names it.
    EXPECT_TRUE(boxes.Requests().front().text.startsWith(QStringLiteral("\"Support input\" could not be completed:")))
        << boxes.Requests().front().text.toStdString();
    // One from the key and three from painting; Clear() emptied the boxes, not this list.
    EXPECT_EQ(seen.size(), 4u); // every failure is still told to the observer
}

TEST(FailedCommandText, NamesTheCommandItsWindowAndTheReason)
{
    EXPECT_EQ(FailedCommandText({QStringLiteral("Save"), QStringLiteral("Drawing 12 -3- 1")}, QStringLiteral("disk full")),
              QStringLiteral("\"Save\" in \"Drawing 12 -3- 1\" could not be completed:\rdisk full\r\rThe program goes on; "
                             "its windows and the design in hand stay as they were."));
    // An empty window name drops the part with "in", and an empty reason becomes "unknown error".
    EXPECT_TRUE(FailedCommandText({QStringLiteral("MIVM"), QString()}, QString()).startsWith(
        QStringLiteral("\"MIVM\" could not be completed:\runknown error")));
}
