// The user's walk through windows where a new user met faults on the road:
// paging the review (the title follows the drawing), the Modify menu's
// "Input dimensions" in both drawing windows, a negative movement read back
// from what its field shows, and the catalogue window's failed search and
// the clamp searched after a hanger. Pictures go to $ZAPRA_SCREENSHOT_DIR
// (make screenshot-walk).

#include "UserWalkFixture.h"

#include "input/InputFormTyping.h"

#include "TRAVIK_PACKAGE/LoadEdit.h"
#include "TRAVIK_PACKAGE/TemperatureEditU.h"
#include "TRAVIK_PACKAGE/mmUncEdit.h"
#include "input/gui/FAllAbHgPictsU.h"
#include "input/gui/HaengerTyp.h"
#include "input/gui/MIV8.h"
#include "input/gui/ufrmDesignInput.h"
#include "shell/InputDesignerSteps.h"
#include "sheets/gui/MIV2.h"
#include "sheets/gui/MIV3V.h"
#include "sheets/gui/MIV6.h"

#include "data/store/KFields.h"

#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using namespace zapra::test;

/// Whether an edit shows its whole text: the text's width fits inside the
/// edit's frame and margins.
bool ShowsWholeText(const QLineEdit &edit)
{
    // The style is asked with the edit itself, so the frame width is the one this widget is drawn
    // with. It is taken off twice below, once for the left side and once for the right.
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins margins = edit.textMargins();
    // For an edit 60 pixels wide with a frame of 2 and no text margins, 60 - 4 - 4 leaves a room
    // of 52.
    const int room = edit.width() - 2 * frame - 2 * 2 /* the line edit's own margin */ - margins.left() - margins.right();
    // The comparison is strict: with a room of 52, a text 51 wide counts as whole and one 52 wide
    // as cut.
    return edit.fontMetrics().horizontalAdvance(edit.text()) < room;
}

/// The status bar of a drawing window while the mouse rests on `action`
/// of the window's Modify menu.
QString StatusOfModifyItem(TDrawingWindowBase &drawing, QAction &action)
{
    // popup() returns at once, where exec() would block here until the menu closed and the mouse
    // could not be moved over it.
    QMenu &menu = *drawing.miDatei;
    menu.popup(drawing.mapToGlobal(QPoint(10, 10)));
    // The substitute text is not empty and begins like no menu item, so a caller's startsWith
    // check fails and prints the reason.
    if (!QTest::qWaitForWindowExposed(&menu))
        return QStringLiteral("(the menu did not show)");
    const QRect item = menu.actionGeometry(&action);
    // Two different points make the second call a real move even if the pointer already rested on
    // the item. With the centre at (60, 30) the mouse goes to (60, 28) and then to (60, 30).
    QTest::mouseMove(&menu, item.center() - QPoint(0, 2));
    QTest::mouseMove(&menu, item.center());
    QTest::qWait(50);
    // Read while the menu is still open: the text belongs to the hover, and closing the menu ends
    // the hover.
    const QString said = drawing.StatusBar1->currentMessage();
    menu.close();
    return said;
}

// Two drawings are stored so that there is one to page to. Titles are taken before and after the
// arrow key, and the key of the support shown afterwards tells which number the second title must
// carry.
TEST_F(UserWalk, ReviewPagingRetitlesTheWindowWithTheDrawingShown)
{
    const std::int64_t first = StoreThroughDesigner([this] { DesignDemo(101); });
    const std::int64_t second = StoreThroughDesigner([this] { DesignDemo(202); });
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0) << LastMessageText.toStdString();
    window->FirstActivation();

    messages.Clear();
    QString before;
    QString after;
    QString shownAfter;
    TScriptedUser user;
    // The steps are registered here and run while the command below has its windows open. They
    // write to the locals above by reference, so those must be declared outside the lambdas and
    // are read after the command returns.
    user.Then<TFSELECT>(QStringLiteral("choose the first drawing of the list"),
                        [](TFSELECT &list) {
                            list.DBGrid1->setCurrentCell(0, 0);
                            QTest::mouseClick(list.Weiter, Qt::LeftButton);
                        })
        .Then<TFMIV3V>(
            QStringLiteral("page to the next drawing with the arrow key and leave"),
            [&](TFMIV3V &review) {
                Enlarge(review);
                // Gives the enlarged window time to handle its pending events before the title is
                // read; the wait after the key does the same for the paging.
                QTest::qWait(100);
                before = review.windowTitle();
                QTest::keyClick(&review, Qt::Key_Right);
                QTest::qWait(100);
                after = review.windowTitle();
                // Taken before reject(), while the review still shows the drawing it paged to.
                shownAfter = CurrentSupportKeyText;
                Shot(review, QStringLiteral("review-paged"));
                review.reject();
            },
            [](TFMIV3V &review) { return review.Selected == 1; });
    window->RunCommand(QStringLiteral("VIEW"));

    // A step whose window never came up is still listed here, so the test stops with its name
    // instead of comparing empty titles.
    ASSERT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    ASSERT_FALSE(shownAfter.isEmpty());
    // The list's order is not assumed: whichever stored drawing the first title names is taken as
    // the first one shown. If the title names neither, the second key is chosen and the check of
    // the title before paging fails.
    const QString firstNumber = DrawingNumberFromKeyText(before.contains(DrawingNumberFromKey(first))
                                                             ? QString::number(first)
                                                             : QString::number(second));
    const QString shownNumber = DrawingNumberFromKeyText(shownAfter);
    // Without this check the title comparisons would prove nothing, since a key press that changed
    // no drawing would leave both numbers equal.
    EXPECT_NE(firstNumber, shownNumber) << "the arrow key paged to another drawing";
    EXPECT_TRUE(before.contains(firstNumber)) << before.toStdString();
    EXPECT_TRUE(after.contains(shownNumber)) << after.toStdString();
    // The old number must be gone, so a title that merely had the new number added to it fails.
    EXPECT_FALSE(after.contains(firstNumber)) << after.toStdString();
}

// The same menu item is tried in two windows. In the designer's window it is enabled and
// triggered; in the stored drawing's window it is disabled, and the status bar text is what the
// user gets instead.
TEST_F(UserWalk, InputDimensionsGoesBackToTheInputOrSaysWhyItCannot)
{
    // The designer's drawing window: Modify > "Input dimensions" is the way
    // back to the input form.
    QString supportDataSays;
    Road(101, [&](TFMIVGRAPH100 &drawing) {
        Enlarge(drawing);
        EXPECT_FALSE(drawing.Eingabedaten1->isEnabled());
        // The item is disabled, so hovering is the way to its explanation. This is read before the
        // trigger below leaves the drawing window.
        supportDataSays = StatusOfModifyItem(drawing, *drawing.Eingabedaten1);
        Shot(drawing, QStringLiteral("designer-support-data-reason"));
        drawing.Konfiguration1->trigger();
    });
    // Two openings are expected: one on the way to the drawing and one after the menu item was
    // triggered.
    EXPECT_EQ(inputs, 2) << "Input dimensions led back to the input form";
    EXPECT_TRUE(supportDataSays.startsWith(QStringLiteral("Support data:"))) << supportDataSays.toStdString();

    // The stored drawing's window: the item is disabled and says why.
    const std::int64_t key = StoreThroughDesigner([this] { DesignDemo(101); });
    ASSERT_GT(key, 0);
    window->FirstActivation();
    QString said;
    // Starts as true, so that a step that never ran cannot pass the check for a disabled item.
    bool enabled = true;
    TScriptedUser user;
    user.Then<TFSELECT>(QStringLiteral("choose the drawing"), [key](TFSELECT &list) { ChooseDrawing(list, key); })
        .Then<TFMIV2>(
            QStringLiteral("point at Modify > Input dimensions, then leave"),
            [&](TFMIV2 &drawing) {
                Enlarge(drawing);
                QTest::qWait(100);
                enabled = drawing.Konfiguration1->isEnabled();
                said = StatusOfModifyItem(drawing, *drawing.Konfiguration1);
                // The helper has closed the menu by now, so the message is put back for the
                // picture to show the reason.
                drawing.StatusBar1->showMessage(said);
                Shot(drawing, QStringLiteral("modify-input-dimensions-reason"));
                drawing.ENDE->trigger();
            },
            [](TFMIV2 &drawing) { return drawing.btnShowMIV100->isEnabled(); });
    window->RunCommand(QStringLiteral("RUNMIV2"));
    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(enabled);
    EXPECT_TRUE(said.startsWith(QStringLiteral("Input dimensions:"))) << said.toStdString();
}

// Two things are checked for the same fields: the text read back is exactly what was typed, and it
// fits the width of its edit. A value can pass the first and still be cut off on the screen.
TEST_F(UserWalk, ANegativeMovementReadsWholeInItsField)
{
    const std::int64_t key = StoreThroughDesigner([this] { DesignDemo(101); });
    ASSERT_GT(key, 0) << LastMessageText.toStdString();
    window->FirstActivation();
    ASSERT_TRUE(window->Command(QStringLiteral("RUNMIV2"))->button->isEnabled());
    messages.Clear();
    QStringList shown;
    QStringList cut;
    TScriptedUser user;
    user.Then<TFSELECT>(QStringLiteral("choose the drawing"), [key](TFSELECT &list) { ChooseDrawing(list, key); })
        .Then<TFMIV2>(
            QStringLiteral("open the support data"), [](TFMIV2 &drawing) { drawing.btnShowMIV100->trigger(); },
            [](TFMIV2 &drawing) { return drawing.btnShowMIV100->isEnabled(); })
        .Then<TFMIV100>(QStringLiteral("type the movements, read them back, cancel"),
                        [&](TFMIV100 &form) {
                            auto *input = qobject_cast<TfrmStaticInput *>(form.frmInput);
                            ASSERT_NE(input, nullptr);
                            TfrmStaticMovement *movement = input->frmStaticMovement1;
                            // The three values differ in length; "-888.88" is the widest, with a
                            // sign, three digits and two decimals.
                            const std::pair<TfrmDistanceEdit *, const char *> typed[] = {
                                {movement->frmVerticalMovement, "-120"},
                                {movement->frmHorizontalMovement, "-888.88"},
                                {movement->frmLateralMovement, "-35"}};
                            // All three are typed before any is read, so a field that is rewritten
                            // because of a later entry is noticed as well.
                            for (const auto &[frame, text] : typed)
                                TypeInto(frame->editMmUncDistance, QString::fromLatin1(text));
                            QTest::qWait(600); // the frames' broadcasts
                            for (const auto &[frame, text] : typed) {
                                TmmUncEdit *edit = frame->editMmUncDistance;
                                shown << edit->text();
                                // The frame's object name is kept with the text, so a failure
                                // tells which of the three fields is too narrow.
                                if (!ShowsWholeText(*edit))
                                    cut << frame->objectName() + QStringLiteral(": ") + edit->text();
                            }
                            Shot(form, QStringLiteral("input-negative-movement"));
                            form.reject();
                        })
        .Then<TFMIV2>(QStringLiteral("leave"), [](TFMIV2 &drawing) { drawing.ENDE->trigger(); });
    window->RunCommand(QStringLiteral("RUNMIV2"));

    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    // The order is that of the table of typed values, and the comparison is by text: a lost sign
    // or a rounding to "-888.9" fails.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("-120"), QStringLiteral("-888.88"), QStringLiteral("-35")}));
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}

// Two sequences run in one window: a hit followed by a miss, then a hanger followed by a clamp. In
// both, the values left by the first search are what must not survive the second.
TEST_F(UserWalk, TheCatalogueSavesNothingAfterAFailedSearchAndNoHangerValuesWithAClamp)
{
    window->FirstActivation();
    messages.Clear();
    // Both results start at values that fail the checks below, so a script that never reached the
    // failed search cannot pass.
    bool saveAfterFailure = true;
    QString shownAfterFailure = QStringLiteral("(not searched)");
    TScriptedUser user;
    const auto search = [](TFMIV8 &form, QPushButton *kind, const QString &load, const QString &travel,
                           const QString &diameter, const QString &temperature) {
        // The kind is chosen first because the fields' enabled state is asked after it. Fields
        // that are disabled for the kind are skipped, which is why callers may pass {} for them.
        QTest::mouseClick(kind, Qt::LeftButton);
        TypeInto(form.edLAST, load);
        if (form.edWEG->isEnabled())
            TypeInto(form.edWEG, travel);
        if (form.edRDM->isEnabled())
            TypeInto(form.edRDM, diameter);
        if (form.edTEMP->isEnabled())
            TypeInto(form.edTEMP, temperature);
        QTest::mouseClick(form.SUCHE, Qt::LeftButton);
    };
    user.Then<TFMIV8>(QStringLiteral("search a hanger, then a U-bolt that is not in the catalogue; "
                                     "search a hanger and save a pipe clamp after it"),
                      [&](TFMIV8 &form) {
                          Enlarge(form);
                          search(form, form.btnHAENGERNORMAL, QStringLiteral("20"), QStringLiteral("10"), {}, {});
                          // Shows that a successful search does enable OK, so finding it disabled
                          // after the next search is due to that search.
                          EXPECT_TRUE(form.OK->isEnabled()) << MessagesShown();
                          search(form, form.btnRBUEGEL, QStringLiteral("20"), {}, QStringLiteral("60.3"),
                                 QStringLiteral("200"));
                          saveAfterFailure = form.OK->isEnabled();
                          shownAfterFailure = form.BTNUMMER->text();
                          QTest::qWait(100);
                          Shot(form, QStringLiteral("catalogue-failed-search"));
                          // Had this click saved something, the count of rows at the end would be
                          // 2 instead of 1.
                          QTest::mouseClick(form.OK, Qt::LeftButton); // disabled: nothing happens

                          // The hanger is searched again so that its values are the latest ones
                          // when the clamp search follows.
                          search(form, form.btnHAENGERNORMAL, QStringLiteral("20"), QStringLiteral("10"), {}, {});
                          search(form, form.btnRSCHELLE, QStringLiteral("20"), {}, QStringLiteral("168.3"),
                                 QStringLiteral("200"));
                          TypeInto(form.UPOS, QStringLiteral("WALK-C1"));
                          QTest::mouseClick(form.OK, Qt::LeftButton);
                          QTest::qWait(100);
                          Shot(form, QStringLiteral("catalogue-clamp-after-hanger"));
                          form.reject();
                      });
    window->RunCommand(QStringLiteral("RUNMIV8"));

    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString();
    EXPECT_FALSE(saveAfterFailure) << "a failed search leaves nothing to save";
    EXPECT_TRUE(shownAfterFailure.isEmpty()) << shownAfterFailure.toStdString();
    // One row: the clamp, without the hanger's preset and blocking load.
    EXPECT_TRUE(Project(QStringLiteral("select 'ROWS=' || count(*) from MIV8;")).endsWith(QStringLiteral("ROWS=1")))
        << MessagesShown();
    // The columns are joined into one string so that a single comparison covers them. In SQL a
    // null in any of them makes the whole string null, so an unset column fails too. The cast
    // fixes two decimals, which is why zero is expected as 0.00.
    EXPECT_TRUE(Project(QStringLiteral("select '<' || STA_N6 || '|' || UPOS || '|' || BLOCKIERUNG || '|' || "
                                     "cast(BLOCKLAST as numeric(9, 2)) || '>' from MIV8;"))
                    .endsWith(QStringLiteral("<431512|WALK-C1|0|0.00>")));
}

} // namespace

// The input form comes back after each dialog is dismissed, so the script alternates between the
// form, which opens a dialog, and the dialog, which is looked at and rejected.
TEST_F(UserWalk, ThePictureBrowserAndTheHangerTypeListsOpenOnTheScreenWithTheirTitlesWhole)
{
    // The fixture's watch checks every window shown here on the laptop
    // screen: the frame inside the screen, the title bar wide enough for
    // the title.
    QRect form;
    QStringList opened;
    const auto preselection = [](TFMIV100 &input, bool spring) {
        auto *frame = qobject_cast<TfrmStaticInput *>(input.frmInput);
        ASSERT_NE(frame, nullptr);
        QToolButton *button = spring ? frame->frmHangerType1->HG_VOR_SH : frame->frmHangerType1->HG_VOR_CH;
        // click() also works on a hidden button, so visibility is checked separately to prove that
        // a user could have pressed it.
        ASSERT_TRUE(button->isVisible());
        button->click();
    };
    const auto look = [&](QDialog &dialog, const QString &picture) {
        opened << dialog.windowTitle();
        // frameGeometry() includes the title bar and borders, which geometry() leaves out; a
        // dialog whose title bar lies above the screen's edge would otherwise pass.
        const QRect frame = dialog.frameGeometry();
        EXPECT_TRUE(dialog.screen()->availableGeometry().contains(frame))
            << picture.toStdString() << " " << frame.y() << " " << frame.height();
        EXPECT_GE(frame.width(), TitleBarLeastWidth(&dialog)) << picture.toStdString();
        Shot(dialog, picture);
        dialog.reject();
    };
    TScriptedUser user;
    user.Then<TFMIV100>(QStringLiteral("open the configuration pictures"),
                        [&](TFMIV100 &input) {
                            // Saved before the click, because the browser and the constant hanger
                            // list are compared with this rectangle later.
                            form = input.geometry();
                            input.btnShowAbHgPicts->click();
                        })
        .Then<TFShowAllAbHgPicts>(QStringLiteral("look at the pictures"),
                                  [&](TFShowAllAbHgPicts &browser) {
                                      // Where the form is, at its size.
                                      EXPECT_EQ(browser.geometry(), form);
                                      look(browser, QStringLiteral("picture-browser"));
                                  })
        .Then<TFMIV100>(QStringLiteral("preselect a constant hanger"), [&](TFMIV100 &input) { preselection(input, false); })
        .Then<TFTyp>(QStringLiteral("look at the constant hangers"),
                     [&](TFTyp &list) {
                         // Top edge and height are compared, not the width, so the list may be
                         // narrower or wider than the form.
                         EXPECT_EQ(list.geometry().top(), form.top());
                         EXPECT_EQ(list.geometry().height(), form.height());
                         look(list, QStringLiteral("constant-hanger-types"));
                     })
        .Then<TFMIV100>(QStringLiteral("preselect a spring hanger"), [&](TFMIV100 &input) { preselection(input, true); })
        .Then<TFTypSH>(QStringLiteral("look at the spring hangers"),
                       [&](TFTypSH &list) { look(list, QStringLiteral("spring-hanger-types")); })
        .Then<TFMIV100>(QStringLiteral("leave"), [](TFMIV100 &input) { input.reject(); });
    // The factory must be in place before RunDesigner() is called, and hands over a new steps
    // object each time it is invoked.
    window->DesignerSteps = [] { return std::unique_ptr<IDesignerSteps>(std::make_unique<TInputDesignerSteps>()); };
    window->show();
    window->RunDesigner();

    EXPECT_TRUE(user.NotDone().isEmpty()) << user.NotDone().join(QStringLiteral(", ")).toStdString()
                                          << "\nmessages: " << MessagesShown();
    // Both hanger lists carry the title "Type", so the titles prove the number and order of the
    // dialogs, while the script's typed steps tell the two lists apart.
    EXPECT_EQ(opened, (QStringList{QStringLiteral("Configuration selection for horizontal and vertical pipes"),
                                   QStringLiteral("Type"), QStringLiteral("Type")}));
}
