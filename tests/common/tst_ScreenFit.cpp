// Every window the program shows fits the available area of its screen:
// larger ones open at the area's size with their content scrolling, message
// boxes are sized to their text and caption, and grids size their columns
// to titles and cells with the last column taking the rest.

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"
#include "common/gui/MessageForm.h"
#include "support/WindowFitCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Checks that windows stay within the available area of the primary screen and that their content
// remains reachable. Sizes are derived from that area rather than fixed, so the oversized cases
// are too large on whatever screen the tests run. The tests show a window, wait until it is
// exposed, and then look at its frame and at the scroll area that should or should not have been
// put around its content. Message boxes are also measured against their text and title, and a grid
// is followed through changes of cells and width.
QRect Available()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

/// A dialog whose layout needs `height` pixels, with its OK button last.
std::unique_ptr<QDialog> TallDialog(int height)
{
    auto dialog = std::make_unique<QDialog>();
    auto *rows = new QVBoxLayout(dialog.get());
    auto *tall = new QLabel(QStringLiteral("Constant hanger types"), dialog.get());
    // The minimum height of the label forces the whole layout to be at least this tall, so the
    // dialog cannot simply be shrunk to fit.
    tall->setMinimumHeight(height);
    rows->addWidget(tall);
    auto *ok = new QPushButton(QStringLiteral("OK"), dialog.get());
    // The tests find the button by this name, also after it has been moved into a scroll area.
    ok->setObjectName(QStringLiteral("OK"));
    rows->addWidget(ok);
    return dialog;
}

TEST(ScreenFit, AWindowTallerThanTheScreenOpensAtItsSizeAndScrolls)
{
    const QRect available = Available();
    std::unique_ptr<QDialog> dialog = TallDialog(available.height() + 300);
    dialog->move(available.left() + 20, available.top() - 120); // its title bar above the screen
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_TRUE(available.contains(dialog->frameGeometry())) << dialog->frameGeometry().y() << " " << dialog->height();
    auto *scroll = dialog->findChild<QScrollArea *>(QStringLiteral("ScreenFitScrollArea"));
    ASSERT_NE(scroll, nullptr) << "the content scrolls";
    auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("OK"));
    ASSERT_NE(ok, nullptr);
    // The button has to lie inside the scrolled content; left outside it, scrolling could not
    // bring it into view.
    EXPECT_TRUE(scroll->widget()->isAncestorOf(ok));
    // Scrolled to, the button lies inside the window.
    scroll->ensureWidgetVisible(ok);
    QApplication::processEvents();
    // The button's own position is relative to its parent, so mapTo converts it to dialog
    // coordinates, which include the present scroll offset.
    EXPECT_TRUE(dialog->rect().contains(QRect(ok->mapTo(dialog.get(), QPoint()), ok->size())));
    EXPECT_TRUE(ok->isVisible());
}

TEST(ScreenFit, AMainWindowWiderThanTheScreenScrollsItsCentralWidget)
{
    const QRect available = Available();
    QMainWindow window;
    auto *wide = new QLabel(QStringLiteral("Drawing"));
    wide->setMinimumSize(available.width() + 400, 200);
    window.setCentralWidget(wide);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_TRUE(available.contains(window.frameGeometry()));
    auto *scroll = qobject_cast<QScrollArea *>(window.centralWidget());
    ASSERT_NE(scroll, nullptr);
    // The scroll area has taken the central place and holds the very same label, so pointers to
    // the old central widget remain usable.
    EXPECT_EQ(scroll->widget(), wide);
}

TEST(ScreenFit, AWindowThatFitsStaysAsItIs)
{
    // With 100 pixels for the label the layout needs less than the 300 x 200 given below, so
    // neither size nor position has a reason to change.
    std::unique_ptr<QDialog> dialog = TallDialog(100);
    dialog->resize(300, 200);
    dialog->move(Available().topLeft() + QPoint(30, 40));
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    EXPECT_EQ(dialog->findChild<QScrollArea *>(QStringLiteral("ScreenFitScrollArea")), nullptr);
    EXPECT_EQ(dialog->size(), QSize(300, 200));
    EXPECT_EQ(dialog->pos(), Available().topLeft() + QPoint(30, 40));
}

TEST(ScreenFit, MessageBoxesAreSizedToTheirTextAndCaption)
{
    const struct
    {
        const char *what;
        QString text;
        TMsgDlgType type;
        bool hideBox;
    } cases[] = {
        {"one word", QStringLiteral("Saved"), mtInformation, true},
        {"many lines",
         QStringLiteral("Drawing 12004711 is not stored:\nthe pipe temperature-dependent load of the spring hanger "
                        "lies above the largest load of its load range, and no other type takes it.\n\n"
                        "Choose another family or reduce the movement.\nLine five\nLine six"),
         mtWarning, false},
        {"a line longer than half the screen", QString(60, u'W') + QStringLiteral(" temperature-dependent"),
         mtError, true},
        {"no icon", QStringLiteral("x"), mtCustom, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The test owns the box that BuildMessageForm returns; the unique_ptr deletes it at the
        // end of each case.
        std::unique_ptr<TMessageForm> box(BuildMessageForm(c.text, c.type, mbYesNoAbort, c.hideBox));
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        const QStringList faults = zapra::test::FitFaultsOf(*box);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        auto *message = box->findChild<QLabel *>(QStringLiteral("Message"));
        ASSERT_NE(message, nullptr);
        // Every line in full: the label's rectangle holds the wrapped text.
        const QRect needed = QFontMetrics(message->font())
                                 .boundingRect(QRect(0, 0, message->width(), 0), Qt::TextWordWrap, message->text());
        EXPECT_LE(needed.height(), message->height());
        EXPECT_LE(needed.width(), message->width());
        EXPECT_GE(message->y(), 0) << "the first line is not cut at the top";
        EXPECT_LE(message->geometry().bottom(), box->height());
        // The caption in the title bar is not cut.
        QFont title = QApplication::font();
        // The window system draws the title bar, so its font is approximated by the application
        // font in bold, which is usually the wider one.
        title.setBold(true);
        EXPECT_GT(box->width(), QFontMetrics(title).horizontalAdvance(box->windowTitle()));
        // The check box is looked at just in the cases that asked for one; its width must hold its
        // full caption.
        if (c.hideBox) {
            EXPECT_GE(box->HideMessage()->width(), box->HideMessage()->sizeHint().width());
        }
        box->close();
    }
}

TEST(ScreenFit, AMessageTallerThanTheScreenScrollsAndKeepsItsButtonsOnTheScreen)
{
    QStringList lines;
    // 200 lines, numbered 12004701 to 12004900, are meant to be taller than the screen, so the
    // text has to scroll.
    for (int i = 1; i <= 200; ++i)
        lines << QStringLiteral("Drawing %1 has no hanger mark").arg(12004700 + i);
    std::unique_ptr<TMessageForm> box(BuildMessageForm(lines.join(QLatin1Char('\n')), mtWarning, mbOKCancel, true));
    box->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
    EXPECT_TRUE(Available().contains(box->frameGeometry()));
    const QStringList faults = zapra::test::FitFaultsOf(*box);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_NE(box->findChild<QScrollArea *>(QStringLiteral("MessageScroll")), nullptr);
    box->close();
}

TEST(ScreenFit, GridColumnsTakeTheWidestOfTitleAndCellsAndTheLastStretches)
{
    QTableWidget grid(3, 4);
    grid.setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Description"), QStringLiteral("Qty"),
                                    QStringLiteral("Material")});
    const char *rows[][4] = {{"25", "Spring hanger size 25", "1", "S235JR"},
                             {"290", "Clamp for pipe 168.3 insulated", "2", "1.4541"},
                             {"44", "Rod", "12", "S355J2"}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
    // A narrow middle column the way a window had set it.
    grid.setColumnWidth(1, 20);
    grid.resize(900, 200);
    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // This is called once. The later changes of cells and grid size are followed without a second
    // call, so the fit has to stay in force.
    FitColumnsToContents(&grid);
    QHeaderView *header = grid.horizontalHeader();
    for (int c = 0; c < 4; ++c) {
        EXPECT_GE(grid.columnWidth(c), header->sectionSizeHint(c)) << c;
        // QTableView makes sizeHintForColumn protected while the base class has it public, hence
        // the cast; the call is virtual and still runs the table's version.
        EXPECT_GE(grid.columnWidth(c), static_cast<QAbstractItemView &>(grid).sizeHintForColumn(c)) << c;
    }
    // Where the last column starts plus its width must equal the width of the viewport: no gap on
    // the right and no overhang.
    EXPECT_EQ(header->sectionPosition(3) + header->sectionSize(3), grid.viewport()->width())
        << "the last column reaches the right edge";
    EXPECT_LT(grid.columnWidth(0), grid.columnWidth(3)) << "not the first column takes the room";

    // Longer cells added later widen their column; a wider grid widens the last.
    grid.setItem(2, 0, new QTableWidgetItem(QStringLiteral("Constant hanger 2712345")));
    // Events get a moment to run, as the new cell's effect on the column may arrive through the
    // event loop.
    QTest::qWait(20);
    EXPECT_GE(grid.columnWidth(0), static_cast<QAbstractItemView &>(grid).sizeHintForColumn(0));
    grid.resize(1100, 200);
    QApplication::processEvents();
    EXPECT_EQ(header->sectionPosition(3) + header->sectionSize(3), grid.viewport()->width());

    // Narrower than its columns: every column keeps its need, the grid scrolls.
    grid.resize(200, 200);
    QApplication::processEvents();
    // At 200 pixels the last column has no spare room to take, yet it too must not fall below its
    // title's width.
    for (int c = 0; c < 4; ++c)
        EXPECT_GE(grid.columnWidth(c), header->sectionSizeHint(c)) << c;
}

} // namespace
