// The about box and the change history.
#include "common/FileVersionInfo.h"
#include "shell/INFO.h"
#include "shell/uHistory.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

TEST(AboutBox, VersionsDateAndPlace)
{
    QWidget main;
    main.setGeometry(100, 80, 1000, 700);
    // Declared after main, so the box is destroyed first; a parent widget destroyed earlier would
    // delete a child that lives on the stack.
    TFAboutBox box(&main);
    EXPECT_EQ(box.windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(box.ProductName->text(), QStringLiteral("Z A P R A"));
    // The expected versions come from TFileVersionInfo, so a new version number needs no change
    // here. The date inside the brackets is not checked.
    const TFileVersionInfo info;
    EXPECT_EQ(box.Version->text(), info.ProduktVersion());
    const QString date = box.lblVersionDate->text();
    EXPECT_TRUE(date.startsWith(QStringLiteral("[") + info.DateiVersion() + QStringLiteral(" / "))) << date.toStdString();
    EXPECT_TRUE(date.endsWith(u']'));
    EXPECT_TRUE(box.OKButton->isDefault());

    box.PlaceOver(&main);
    const QRect frame = main.frameGeometry();
    // The frame's centre less fixed offsets: with no frame around main, x is 100 + 500 - 153 = 447
    // and y is 80 + 350 - 138 = 292.
    EXPECT_EQ(box.x(), frame.left() + frame.width() / 2 - 153);
    EXPECT_EQ(box.y(), frame.top() + frame.height() / 2 - 138);

    box.show();
    QTest::keyClick(&box, Qt::Key_Escape);
    EXPECT_FALSE(box.isVisible());
}

TEST(History, ShowsTheChangeLogReadOnly)
{
    TFHistory history;
    EXPECT_EQ(history.windowTitle(), QStringLiteral("Change LOG of ZAPRA V 10"));
    EXPECT_TRUE(history.RichEdit1->isReadOnly());
    EXPECT_TRUE(history.RichEdit1->toPlainText().startsWith(QStringLiteral("ZAPRA V10 - Change log")));
    // Equality with the source text shows that the text view loses nothing of it.
    EXPECT_EQ(history.RichEdit1->toPlainText(), TFHistory::ChangeLogText());
    history.show();
    QTest::mouseClick(history.btnOk, Qt::LeftButton);
    EXPECT_FALSE(history.isVisible());
}
