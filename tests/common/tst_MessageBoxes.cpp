// The program's message boxes, driven offscreen like a user would.
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/MessageForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include <gtest/gtest.h>

namespace {

// Runs `action` on the next modal box as soon as it is shown.
void onNextBox(std::function<void(TMessageForm *)> action)
{
    // Call this before opening the box: the modal call blocks the test in an event loop of its
    // own, and this timer firing inside that loop is how the test gets control back. The timer has
    // no parent and is released only once a box has been found, so a box has to follow each call.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto *box = qobject_cast<TMessageForm *>(QApplication::activeModalWidget())) {
            // Stopped before the action runs, because simulated clicks may process events and
            // another tick would run the action twice. deleteLater is needed since the timer is
            // still emitting the signal being handled here.
            timer->stop();
            timer->deleteLater();
            action(box);
        }
    });
    timer->start();
}

void click(TMessageForm *box, const char *button)
{
    // Looks the button up by object name, which stays the same whatever the caption: the button
    // named "No" reads "&Nein".
    auto *b = box->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
}

// Fixture for tests that go through the message functions and so depend on process-wide state: the
// installed presenter, the hidden slots and the environment variable.
class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A value inherited from the shell would make the boxes answer without a window, and the
        // tests that wait for one would find none.
        qunsetenv("ZAPRA_UNATTENDED");
        InstallQtMessagePresenter();
    }
    void TearDown() override
    {
        SetMessagePresenter(nullptr);
        // True means the kind is still shown, false that the user has hidden it. The slots outlive
        // a test, so a kind hidden in one would stay silent in the next.
        HiddenMessageSlots.fill(true);
    }
};

// Lists the buttons from left to right as the user sees them. findChildren gives no screen order,
// hence the sort by x, which relies on the form having placed its buttons before it is ever shown.
QStringList buttonNames(TMessageForm *form)
{
    QStringList names;
    QList<QPushButton *> buttons = form->findChildren<QPushButton *>();
    std::sort(buttons.begin(), buttons.end(), [](QPushButton *a, QPushButton *b) { return a->x() < b->x(); });
    for (QPushButton *b : buttons)
        names << b->objectName() + (b->isDefault() ? QStringLiteral("*") : QString());
    return names;
}

TEST(MessageForm, ButtonSetsDefaultsAndCaptions)
{
    struct Case
    {
        TMsgDlgButtons buttons;
        QStringList expected; // '*' marks the default button
    };
    // The form fixes the order of the buttons, not the way the mask is written: Retry with Cancel
    // comes out as Cancel, then Retry as the default.
    const Case cases[] = {
        {mbOKOnly, {"OK*"}},
        {mbOKCancel, {"OK*", "Cancel"}},
        {mbYesNo, {"Yes*", "No"}},
        {mbYesNoAbort, {"Yes*", "No", "Abort"}},
        {mbYesNoAll, {"Yes*", "No", "All"}},
        {static_cast<TMsgDlgButtons>(ButtonBit(mbNo) | ButtonBit(mbCancel)), {"No", "Cancel"}}, // no default
        {static_cast<TMsgDlgButtons>(ButtonBit(mbRetry) | ButtonBit(mbCancel)), {"Cancel", "Retry*"}},
    };
    for (const Case &c : cases) {
        std::unique_ptr<TMessageForm> form(BuildMessageForm(QStringLiteral("Text"), mtWarning, c.buttons, false));
        EXPECT_EQ(buttonNames(form.get()), c.expected) << c.buttons;
        // The form is never shown, so isVisible would be false in any case. isVisibleTo tells
        // whether the check box would appear along with its form.
        EXPECT_FALSE(form->HideMessage()->isVisibleTo(form.get()));
    }
    std::unique_ptr<TMessageForm> form(BuildMessageForm(QStringLiteral("Text"), mtConfirmation, mbYesNo, true));
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Bestätigen"));
    EXPECT_EQ(form->findChild<QPushButton *>(QStringLiteral("No"))->text(), QStringLiteral("&Nein"));
    EXPECT_TRUE(form->HideMessage()->isVisibleTo(form.get()));
    EXPECT_EQ(form->HideMessage()->text(), QStringLiteral("Hide this Message during current session"));
    EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_NE(form->findChild<QLabel *>(QStringLiteral("Image")), nullptr);
    std::unique_ptr<TMessageForm> custom(BuildMessageForm(QStringLiteral("Text"), mtCustom, mbOKOnly, false));
    EXPECT_EQ(custom->findChild<QLabel *>(QStringLiteral("Image")), nullptr);
}

TEST_F(MessageBoxes, ButtonsAnswerTheirModalResults)
{
    struct Case
    {
        // Wrapped in a function so that the box opens only after the loop has armed onNextBox.
        std::function<int()> show;
        const char *press;
        int expected;
    };
    const Case cases[] = {
        {[] { return MsgWarningYesNo(QStringLiteral("Go on?")); }, "No", mrNo},
        {[] { return MsgConfirmYesNoAll(QStringLiteral("All?")); }, "All", mrAll},
        {[] { return MsgErrorOkCancel(QStringLiteral("Failed")); }, "Cancel", mrCancel},
        {[] { return FormMsgWarningYesNoAbort(nullptr, QStringLiteral("Abort?")); }, "Abort", mrAbort},
        {[] { return MsgInfoOk(QStringLiteral("Done")); }, "OK", mrOk},
    };
    for (const Case &c : cases) {
        // Capturing the case by reference is fine, as show() returns only after the box has been
        // answered.
        onNextBox([&c](TMessageForm *box) { click(box, c.press); });
        EXPECT_EQ(c.show(), c.expected) << c.press;
    }
}

TEST_F(MessageBoxes, EnterTakesTheDefaultAndEscapeTheCancelButton)
{
    struct Case
    {
        const char *name;
        std::function<int()> show;
        Qt::Key key;
        int expected;
    };
    const Case cases[] = {
        {"Enter on OK/Cancel", [] { return MsgConfirmOkCancel(QStringLiteral("x")); }, Qt::Key_Return, mrOk},
        {"Escape on Yes/No", [] { return MsgWarningYesNo(QStringLiteral("x")); }, Qt::Key_Escape, mrNo},
        {"Escape on OK/Cancel", [] { return MsgConfirmOkCancel(QStringLiteral("x")); }, Qt::Key_Escape, mrCancel},
        // Where a box offers to abort, Escape does nothing further: "No" may
        // be a step of its own (save, skip) the user did not choose.
        {"Escape on Yes/No/Abort", [] { return FormMsgWarningYesNoAbort(nullptr, QStringLiteral("x")); }, Qt::Key_Escape,
         mrAbort},
        {"Enter on Yes/No/Abort", [] { return FormMsgWarningYesNoAbort(nullptr, QStringLiteral("x")); }, Qt::Key_Return,
         mrYes},
    };
    for (const Case &c : cases) {
        // The key goes to the form and not to a button, so the form itself has to pick the one
        // that answers.
        onNextBox([&c](TMessageForm *box) { QTest::keyClick(box, c.key); });
        EXPECT_EQ(c.show(), c.expected) << c.name;
    }
}

TEST_F(MessageBoxes, AHiddenKindAnswersWithoutAWindowForTheRestOfTheRun)
{
    onNextBox([](TMessageForm *box) {
        // Clicks near the left edge, where the tick box sits. The default position is the widget's
        // centre, which may lie beyond the text and then toggles nothing.
        QTest::mouseClick(box->HideMessage(), Qt::LeftButton, {}, QPoint(5, 5));
        click(box, "OK");
    });
    // Ticking the box already marks this first answer: 1000 is added to the plain result, so OK
    // gives 1001.
    EXPECT_EQ(FormMsgInfoOkHideable(3, nullptr, QStringLiteral("Tip")), 1001);
    EXPECT_FALSE(HiddenMessageSlots[3]);
    // No box now: a box appearing would stay open and the call would not return.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(FormMsgInfoOkHideable(3, nullptr, QStringLiteral("Tip")), 1001);
    // The slot number alone identifies the kind, so other buttons stay hidden too. The answer is
    // their default plus 1000, here Yes as 1006.
    EXPECT_EQ(FormMsgInfoHideable(3, nullptr, QStringLiteral("Tip"), mbYesNo), 1006);
    // Kind 131 shares the state of slot 3, the only one cleared. With Cancel as the sole button
    // the answer is a bare 1000.
    EXPECT_EQ(FormMsgHideable(3 + 128, nullptr, QStringLiteral("Tip"), mtInformation, ButtonBit(mbCancel)), 1000);
    EXPECT_EQ(BaseModalResult(1006), mrYes);
    // Another kind is still shown; unticked, it stays shown.
    onNextBox([](TMessageForm *box) { click(box, "OK"); });
    EXPECT_EQ(FormMsgInfoOkHideable(4, nullptr, QStringLiteral("Other")), mrOk);
    EXPECT_TRUE(HiddenMessageSlots[4]);
}

TEST_F(MessageBoxes, PlacedOverItsFormOrCentredOnTheScreen)
{
    QMainWindow form;
    form.setGeometry(100, 50, 400, 300);
    form.show();
    // The frame is read only once the window is exposed, because the window system may still
    // change it before that.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect frame = form.frameGeometry();
    const QFontMetrics fm(form.font());
    // The text is "A\nBB": its widest line gives the width, its two lines the height.
    const QPoint expected = MessagePositionOverForm(frame, fm.horizontalAdvance(QStringLiteral("BB")), fm.height() * 2);
    // For a frame starting at 100 and 400 wide, with a text 20 wide, x is 100 + 200 - 10 - 40 =
    // 250.
    EXPECT_EQ(expected.x(), frame.left() + frame.width() / 2 - fm.horizontalAdvance(QStringLiteral("BB")) / 2 - 40);
    QPoint shownAt;
    QString shownText;
    onNextBox([&](TMessageForm *box) {
        shownAt = box->pos();
        shownText = box->findChild<QLabel *>(QStringLiteral("Message"))->text();
        click(box, "OK");
    });
    FormMsgInfoOk(&form, QStringLiteral("A\nBB"));
    EXPECT_EQ(shownAt, expected);
    EXPECT_EQ(shownText, QStringLiteral("A\nBB"));
    form.hide();

    // A hidden form beyond the screen's edge: the box is centred instead.
    QWidget away;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    away.setGeometry(screen.width() + 50, 10, 300, 200);
    QSize boxSize;
    onNextBox([&](TMessageForm *box) {
        shownAt = box->pos();
        // The size depends on font and text, so it is taken from the open box. On an 800 by 600
        // screen, a 200 by 100 box belongs at (300, 250).
        boxSize = box->size();
        click(box, "OK");
    });
    FormMsgWarningOk(&away, QStringLiteral("Centred"));
    EXPECT_EQ(shownAt, QPoint(screen.width() / 2 - boxSize.width() / 2, screen.height() / 2 - boxSize.height() / 2));
}

TEST_F(MessageBoxes, UnattendedRunsAnswerTheDefaultAndWriteTheText)
{
    // No onNextBox is armed here, so the calls must return by themselves.
    qputenv("ZAPRA_UNATTENDED", "1");
    ::testing::internal::CaptureStderr();
    const int yesNo = MsgWarningYesNo(QStringLiteral("Overwrite drawing 100-3-7?"));
    const int noDefault = FormMsgConfirm(nullptr, QStringLiteral("Pick"), static_cast<TMsgDlgButtons>(ButtonBit(mbNo) | ButtonBit(mbAll)));
    const std::string err = ::testing::internal::GetCapturedStderr();
    // TearDown does not remove the variable, so the test does it before its checks.
    qunsetenv("ZAPRA_UNATTENDED");
    EXPECT_EQ(yesNo, mrYes);
    EXPECT_EQ(noDefault, mrNo); // without a default button, the cancel button answers
    EXPECT_NE(err.find("Warnung: Overwrite drawing 100-3-7?"), std::string::npos) << err;
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(MessageBoxes, UnattendedTextsEndTheirLinesForTheTerminal)
{
    qputenv("ZAPRA_UNATTENDED", "1");
    ::testing::internal::CaptureStderr();
    // The fatal texts of the data modules end their lines with "\r".
    MsgErrorOk(QStringLiteral("Exception during opening KON_DB:\r\rno such file\r\rProgram will be aborted now !"));
    // "\r\n" has to count as one line end, whereas "\r\r" in the text above counts as two.
    MsgErrorOk(QStringLiteral("first\r\nsecond"));
    const std::string err = ::testing::internal::GetCapturedStderr();
    qunsetenv("ZAPRA_UNATTENDED");
    // The final "\n" is not part of the text passed in; it is added on output.
    EXPECT_NE(err.find("Exception during opening KON_DB:\n\nno such file\n\nProgram will be aborted now !\n"),
              std::string::npos)
        << err;
    EXPECT_NE(err.find("first\nsecond\n"), std::string::npos) << err;
    // A lone "\r" would send the terminal back to the start of the line, and the next words would
    // overwrite the previous ones.
    EXPECT_EQ(err.find('\r'), std::string::npos) << err;
}

} // namespace
