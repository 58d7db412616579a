// The small edit dialogs offscreen: revision, hanger mark, the one-field
// editor of the project data.

#include "SheetsTestSupport.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"
#include "data/store/KFields.h"
#include "sheets/gui/SmallEditDialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Drives the dialog by real key and mouse events. The text goes in through KDM_REV_STR before
// show() and comes back through the same field after OK.
TEST(RevisionDialog, RefusesEscapeWarnsAtTheSixthCharacterAndHandsTheTextBack)
{
    TScriptedMessagePresenter presenter;
    // Routes message boxes to the recording presenter while in scope. It is declared after the
    // presenter, so it is gone before the presenter it points to.
    TScopedMessagePresenter scope(&presenter);
    TFKDN_REVIS dialog;
    dialog.KDM_REV_STR = QStringLiteral("  B");
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.KDN_REV->text(), QStringLiteral("B"));
    EXPECT_TRUE(presenter.Requests().empty());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    // Escape and a direct reject() are both tried, since either could close a dialog; it has to
    // stay open after both.
    dialog.reject();
    EXPECT_TRUE(dialog.isVisible());
    // "B" plus five typed characters makes six. "B1234" passes without a message, the next
    // character brings one warning, and the typed text is not cut.
    QTest::keyClicks(dialog.KDN_REV, QStringLiteral("12345"));
    ASSERT_EQ(presenter.Requests().size(), 1u); // at the sixth character
    EXPECT_EQ(presenter.Requests()[0].text, QStringLiteral("Max. size : 5 characters"));
    QTest::mouseClick(dialog.Bok, Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.KDM_REV_STR, QStringLiteral("B12345"));
}

TEST(HangerMarkDialog, StoresTheMarkTrimmedAndPadded)
{
    zapra::test::SetChars(KFields.K_POS_NR, QStringLiteral("  OLD"));
    TFUPOSEDIT dialog;
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.UPOS->text(), QStringLiteral("OLD"));
    dialog.UPOS->setText(QStringLiteral("  H-7  "));
    // Return in the edit field moves on and must not accept the dialog; the mark is stored by the
    // button click below.
    QTest::keyClick(dialog.UPOS, Qt::Key_Return); // on to OK
    EXPECT_TRUE(dialog.isVisible());
    dialog.Button1->click();
    // The field has a fixed length of 32: "H-7" is followed by 29 blanks.
    EXPECT_EQ(zapra::test::CharsText(KFields.K_POS_NR), QStringLiteral("H-7").leftJustified(32, u' '));

    TFUPOSEDIT cancelled;
    cancelled.show();
    cancelled.UPOS->setText(QStringLiteral("X"));
    QTest::keyClick(&cancelled, Qt::Key_Escape);
    EXPECT_EQ(cancelled.result(), QDialog::Rejected);
    // Still the mark of the first dialog: the typed "X" is dropped on Escape.
    EXPECT_EQ(zapra::test::CharsText(KFields.K_POS_NR), QStringLiteral("H-7").leftJustified(32, u' '));
}

// The dialogs write the edited text through the pointer they are given, so the string has to
// outlive them.
TEST(ProjectDataEditor, WidthByTheCaptionAndTheTextBackOnEveryClose)
{
    QString text = QStringLiteral("Unit 2");
    // Fifty wide letters force the dialog to grow with its caption; the short caption further down
    // leaves it at 229.
    TFPRJDATAMOD wide(nullptr, QString(50, QLatin1Char('C')), &text);
    wide.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&wide));
    EXPECT_EQ(wide.width(), TitleBarLeastWidth(&wide)); // the caption whole in the title bar
    EXPECT_EQ(wide.Edit1->text(), QStringLiteral("Unit 2"));
    wide.Edit1->setText(QStringLiteral("Unit 3"));
    QTest::keyClick(&wide, Qt::Key_Escape);
    EXPECT_EQ(text, QStringLiteral("Unit 3")); // Escape keeps the edit too

    TFPRJDATAMOD_ narrow(nullptr, QStringLiteral("Plant"), &text);
    narrow.show();
    EXPECT_EQ(narrow.width(), 229);
    narrow.Edit1->setText(QStringLiteral("Unit 4"));
    narrow.Button1->click();
    EXPECT_EQ(text, QStringLiteral("Unit 4"));

    // Both classes have a constructor without the text pointer, which must throw. If it returns
    // instead, FAIL reports it and leaves the test.
    for (int kind = 0; kind < 2; ++kind) {
        try {
            if (kind == 0)
                TFPRJDATAMOD plain(nullptr);
            else
                TFPRJDATAMOD_ plain(nullptr);
            FAIL() << "made without its text";
        } catch (const std::logic_error &e) {
            EXPECT_STREQ(e.what(), "This call isn't allowed, use Create with additional Parameter!");
        }
    }
}

} // namespace
