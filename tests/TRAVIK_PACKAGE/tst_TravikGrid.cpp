// The list grid: transfers, sorting by title clicks and SortOnCol, markers,
// drag detection and drops between grids.
#include "TRAVIK_PACKAGE/TravikGrid.h"
#include "common/gui/FormUtils.h"

#include <QApplication>
#include <QHeaderView>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

namespace {

// Builds a grid with the titles T0, T1 and so on in row 0 and the given rows from row 1 down. A
// row may have fewer cells than there are columns; the rest stay blank. Without rows the grid
// counts as empty.
std::unique_ptr<TTravikGrid> MakeGrid(int cols, const QList<QStringList> &rows = {})
{
    auto grid = std::make_unique<TTravikGrid>();
    grid->SetColCount(cols);
    for (int col = 0; col < cols; ++col)
        grid->ColTitle(col, QStringLiteral("T%1").arg(col));
    for (const QStringList &row : rows)
        grid->Add(row);
    return grid;
}

// Reads the data cells of one column, starting at 1 to skip the title row. An empty grid still has
// a blank row 1, so the result for it is a list with one empty string and not an empty list.
QStringList Column(const TTravikGrid &grid, int col)
{
    QStringList cells;
    for (int row = 1; row < grid.RowCount(); ++row)
        cells << grid.Cells(col, row);
    return cells;
}

// Returns the message of the grid exception the action throws, or an empty string if it throws
// nothing. Exceptions of other types are not caught here and fail the calling test.
std::string ErrorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const EZaGridException &e) {
        return e.what();
    }
    return {};
}

} // namespace

// The row count never falls below two, the title row and one data row, so it is 2 both for an
// empty grid and for one with a single row. Only IsEmpty tells them apart.
TEST(TravikGrid, NewGridIsEmptyWithTwoRows)
{
    auto grid = MakeGrid(3);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(grid->IsEmpty());
    grid->Add({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    EXPECT_EQ(grid->RowCount(), 2) << "the first row fills row 1";
    EXPECT_FALSE(grid->IsEmpty());
    grid->Add({QStringLiteral("d")});
    EXPECT_EQ(grid->RowCount(), 3);
    EXPECT_EQ(grid->Cells(0, 2), QStringLiteral("d"));
    EXPECT_EQ(grid->Cells(1, 2), QString());
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("T0"));
}

struct TransferCase
{
    const char *name;
    // Pointer to the transfer method under test, so that one test body can run all four methods
    // with the same steps.
    void (TTravikGrid::*transfer)(TTravikGrid *);
    int sourceRowsAfter;  // data rows left in the source (0 = empty grid)
    int destRowsAfter;
};

class TravikGridTransfer : public ::testing::TestWithParam<TransferCase>
{};

TEST_P(TravikGridTransfer, MovesOrCopiesRowsAndChecksColumnsFirst)
{
    const TransferCase &c = GetParam();
    // Too few columns: refused even when the source is empty, nothing changes.
    auto emptySource = MakeGrid(6);
    // Five columns against six in the source. Since the source has no rows, an error here proves
    // that the columns are compared before the check for something to transfer.
    auto narrow = MakeGrid(5, {{QStringLiteral("x")}});
    EXPECT_EQ(ErrorOf([&] { (emptySource.get()->*c.transfer)(narrow.get()); }),
              "Destination grid has not enough columns !");
    EXPECT_EQ(Column(*narrow, 0), QStringList{QStringLiteral("x")});

    // Enough columns and an empty source: nothing.
    auto dest = MakeGrid(6);
    (emptySource.get()->*c.transfer)(dest.get());
    EXPECT_TRUE(dest->IsEmpty());

    auto source = MakeGrid(6, {{QStringLiteral("1")}, {QStringLiteral("2")}, {QStringLiteral("3")}});
    // Rows are numbered with the title as row 0, so this selects the cells 2 and 3. A selection
    // move therefore leaves one row in the source and puts two into the destination.
    source->SelectRows(2, 3);
    (source.get()->*c.transfer)(dest.get());
    // An emptied source still reports two rows, so the count has to go through IsEmpty to give 0
    // instead of 1.
    EXPECT_EQ(source->IsEmpty() ? 0 : source->RowCount() - 1, c.sourceRowsAfter) << c.name;
    EXPECT_EQ(dest->RowCount() - 1, c.destRowsAfter) << c.name;
    EXPECT_GE(source->RowCount(), 2);
    // Disabled input, blocked repainting and the wait cursor would outlive the call if a transfer
    // did not undo them, so each is checked after the rows have moved.
    EXPECT_TRUE(source->isEnabled());
    EXPECT_TRUE(source->updatesEnabled() && dest->updatesEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";
}

INSTANTIATE_TEST_SUITE_P(
    Transfers, TravikGridTransfer,
    ::testing::Values(TransferCase{"SelectionMoveTo", &TTravikGrid::SelectionMoveTo, 1, 2},
                      TransferCase{"SelectionCopyTo", &TTravikGrid::SelectionCopyTo, 3, 2},
                      TransferCase{"MoveAllTo", &TTravikGrid::MoveAllTo, 0, 3},
                      TransferCase{"CopyAllTo", &TTravikGrid::CopyAllTo, 3, 3}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(TravikGrid, MoveAllLeavesTheSourceEmpty)
{
    auto source = MakeGrid(2, {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}});
    // One column more than the source: a wider destination is allowed, only a narrower one is
    // refused.
    auto dest = MakeGrid(3);
    source->MoveAllTo(dest.get());
    EXPECT_TRUE(source->IsEmpty());
    EXPECT_EQ(source->RowCount(), 2);
    EXPECT_EQ(source->Cells(0, 1), QString());
    EXPECT_EQ(Column(*dest, 1), (QStringList{QStringLiteral("b"), QStringLiteral("d")}));
}

// The destination remembers its last sort and repeats it after rows arrive. With column type 1 the
// cells compare as integers, so 7 and 1 join 5 and 20 as 1, 5, 7, 20; compared as text, 20 would
// come before 5.
TEST(TravikGrid, DestinationIsSortedAgainAfterInsert)
{
    auto dest = MakeGrid(2, {{QStringLiteral("5")}, {QStringLiteral("20")}});
    dest->OnGetColType = [](int) { return 1; };
    dest->SortOnCol(0, true);
    auto source = MakeGrid(2, {{QStringLiteral("7")}, {QStringLiteral("1")}});
    source->MoveAllTo(dest.get());
    EXPECT_EQ(Column(*dest, 0), (QStringList{"1", "5", "7", "20"}));

    // With the repeat switched off, new rows are appended and the existing order is left alone, so
    // the 3 stays behind the 20.
    dest->SetSortAfterInsert(false);
    auto more = MakeGrid(2, {{QStringLiteral("3")}});
    more->MoveAllTo(dest.get());
    EXPECT_EQ(Column(*dest, 0), (QStringList{"1", "5", "7", "20", "3"}));
}

// Valid columns run from 0 to one less than the column count, with -1 accepted as well and leaving
// the rows as they are. In a grid of three columns 3 is already out of range. A refused call must
// not disturb the row order.
TEST(TravikGrid, SortOnColRange)
{
    auto grid = MakeGrid(3, {{QStringLiteral("b")}, {QStringLiteral("a")}});
    EXPECT_EQ(ErrorOf([&] { grid->SortOnCol(-1, true); }), "");
    EXPECT_EQ(Column(*grid, 0), (QStringList{"b", "a"})) << "-1 sorts nothing visible";
    EXPECT_EQ(ErrorOf([&] { grid->SortOnCol(3, true); }), "column out of range !");
    EXPECT_EQ(ErrorOf([&] { grid->SortOnCol(-2, true); }), "column out of range !");
    EXPECT_EQ(Column(*grid, 0), (QStringList{"b", "a"}));
}

struct SortCase
{
    const char *name;
    // Value that OnGetColType returns: 1 compares as integers, 2 as floating point numbers, 0 as
    // text, and the unknown 7 falls back to text.
    int colType;
    bool ascending;
    QStringList cells;
    QStringList sorted;
};

class TravikGridSort : public ::testing::TestWithParam<SortCase>
{};

TEST_P(TravikGridSort, ComparesByTheColumnType)
{
    const SortCase &c = GetParam();
    auto grid = MakeGrid(2);
    // The second column repeats the first with an x in front. If a sort moved only the cells of
    // its own column, the pairs would no longer match in the loop at the end.
    for (const QString &cell : c.cells)
        grid->Add({cell, QStringLiteral("x") + cell});
    grid->OnGetColType = [&c](int) { return c.colType; };
    grid->SortOnCol(0, c.ascending);
    EXPECT_EQ(Column(*grid, 0), c.sorted);
    for (int row = 1; row < grid->RowCount(); ++row)
        EXPECT_EQ(grid->Cells(1, row), QStringLiteral("x") + grid->Cells(0, row)) << "whole rows move";
}

// Text compares by character code, so B comes before a, and 10 before 9. Cells that are no numbers
// go last in both directions. The 64-bit case catches keys cut to 32 bits: 5000000000001 would
// shrink to 658067457 and wrongly sort before 999000001. For type 7 the input is already in text
// order, and an integer sort would turn it round.
INSTANTIATE_TEST_SUITE_P(
    Sorts, TravikGridSort,
    ::testing::Values(
        SortCase{"TextAscending", 0, true, {"b", "B", "a", "10", "9"}, {"10", "9", "B", "a", "b"}},
        SortCase{"TextDescending", 0, false, {"b", "B", "a"}, {"b", "a", "B"}},
        SortCase{"IntegerAscending", 1, true, {"10", "9", "100", "-1"}, {"-1", "9", "10", "100"}},
        SortCase{"IntegerDescending", 1, false, {"10", "9", "100"}, {"100", "10", "9"}},
        SortCase{"SixtyFourBitKeys", 1, true, {"5000000000001", "999000001"}, {"999000001", "5000000000001"}},
        SortCase{"FloatAscending", 2, true, {"2.5", "10", "-0.5"}, {"-0.5", "2.5", "10"}},
        SortCase{"NonNumbersAfterNumbersAscending", 1, true, {"x", "3", "", "1"}, {"1", "3", "", "x"}},
        SortCase{"NonNumbersAfterNumbersDescending", 1, false, {"x", "3", "1"}, {"3", "1", "x"}},
        SortCase{"UnknownTypeKeepsText", 7, true, {"10", "9"}, {"10", "9"}}),
    [](const auto &param) { return std::string(param.param.name); });

TEST(TravikGrid, TitleClicksToggleOrderAndMarker)
{
    auto grid = MakeGrid(2, {{"2", "b"}, {"10", "a"}, {"1", "c"}});
    grid->SetShowSortMarker(true);
    grid->OnGetColType = [](int col) { return col == 0 ? 1 : 0; };
    // The grid has to be shown so that the header sections have positions that can be clicked.
    grid->show();
    QHeaderView *header = grid->horizontalHeader();
    // Clicks just inside the left edge of a title. The position is taken in viewport coordinates
    // and the event goes to the header's viewport, which is the widget that receives the mouse.
    const auto clickTitle = [&](int col) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(col) + 5, header->height() / 2));
    };

    clickTitle(0);
    // The arrow is written into the title cell itself, so code that reads Cells(col, 0) after a
    // sort gets the title with the marker attached.
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("T0 (\u2191)"));
    EXPECT_EQ(Column(*grid, 0), (QStringList{"1", "2", "10"}));
    clickTitle(0);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("T0 (\u2193)")) << "never both markers";
    EXPECT_EQ(Column(*grid, 0), (QStringList{"10", "2", "1"}));
    // Another column starts ascending again, whatever the direction of the previous one, and the
    // old column gets its plain title back.
    clickTitle(1);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("T0"));
    EXPECT_EQ(grid->Cells(1, 0), QStringLiteral("T1 (\u2191)"));
    EXPECT_EQ(Column(*grid, 1), (QStringList{"a", "b", "c"}));
    EXPECT_TRUE(grid->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    grid->SetShowSortMarker(false);
    grid->SortOnCol(0, true);
    EXPECT_EQ(grid->Cells(0, 0), QStringLiteral("T0")) << "no marker without ShowSortMarker";
}

TEST(TravikGrid, ColumnsAreNoNarrowerThanTheirTitlesWithTheSortArrow)
{
    auto grid = MakeGrid(3, {{"1", "a", "x"}});
    grid->ColTitles({QStringLiteral("Nr."), QStringLiteral("Customer drawing no."), QString()});
    grid->SetShowSortMarker(true);
    const struct
    {
        int col;
        int asked;
    } cases[] = {{0, 10}, {1, 40}, {0, 400}};
    for (const auto &c : cases) {
        grid->SetColWidth(c.col, c.asked);
        // No sort has run yet, so the arrow is not in the title and must be passed as extra text
        // to get the width the column has to reserve.
        const int needed = TitleWidthOf(grid->horizontalHeader(), c.col, QStringLiteral(" (\u2191)"));
        // Makes sure the needed width really exceeds the bare title. Otherwise the comparison
        // below could pass without any room for the arrow.
        EXPECT_GT(needed, grid->horizontalHeader()->fontMetrics().horizontalAdvance(grid->Cells(c.col, 0)));
        EXPECT_EQ(grid->columnWidth(c.col), std::max(c.asked, needed)) << c.col << " asked " << c.asked;
    }
    // A title that gets its arrow later is widened then.
    grid->SetShowSortMarker(false);
    // The marker is off and the title still blank, so the small width is set before there is
    // anything to make room for. Widening must then happen when the title and its arrow arrive.
    grid->SetColWidth(2, 5);
    grid->ColTitle(2, QStringLiteral("Calculation no."));
    grid->SetShowSortMarker(true);
    grid->SortOnCol(2, true);
    // No extra text this time, because the sort has already put the arrow into the title.
    EXPECT_GE(grid->columnWidth(2), TitleWidthOf(grid->horizontalHeader(), 2));
    EXPECT_TRUE(grid->Cells(2, 0).endsWith(QStringLiteral(" (\u2191)")));
}

// Both arguments are row numbers and the last one is included: 2 and 3 remove the cells 2 and 3
// and leave 1 and 4. Deleting all remaining data rows leaves a blank row 1, so the grid counts as
// empty.
TEST(TravikGrid, DeleteRowsKeepsTwoRows)
{
    auto grid = MakeGrid(1, {{"1"}, {"2"}, {"3"}, {"4"}});
    grid->DeleteRows(2, 3);
    EXPECT_EQ(Column(*grid, 0), (QStringList{"1", "4"}));
    grid->DeleteRows(1, 2);
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_TRUE(grid->IsEmpty());
}

namespace {

/// Two shown grids side by side with a recorded drag start.
class TravikGridDrag : public ::testing::Test
{
protected:
    void SetUp() override
    {
        left = MakeGrid(6, {{"1"}, {"2"}, {"3"}});
        right = MakeGrid(6);
        for (TTravikGrid *grid : {left.get(), right.get()}) {
            grid->SetEnableDrapDrop(true);
            grid->resize(400, 200);
            grid->show();
        }
        // Records which grid wants to start a drag, so a test can tell a recognised drag gesture
        // from an ordinary selection. Only the left grid gets the handler, as dragFrom works on
        // that one.
        left->StartDragHandler = [this](TTravikGrid *source) { dragStartedFrom = source; };
    }

    // Takes the row number with the title as row 0, while the table items start at 0 with the
    // first data row, hence the minus one. The point is in viewport coordinates, as dragFrom needs
    // it.
    QPoint cellCentre(const TTravikGrid &grid, int row) const
    {
        return grid.visualItemRect(grid.item(row - 1, 0)).center();
    }

    void dragFrom(QPoint start, QPoint end)
    {
        QWidget *viewport = left->viewport();
        QTest::mousePress(viewport, Qt::LeftButton, {}, start);
        // Built by hand so that the left button counts as held. A move event has no button of its
        // own, and the held ones are given separately; without them the grid would see mere
        // hovering.
        QMouseEvent move(QEvent::MouseMove, end, viewport->mapToGlobal(end), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(viewport, &move);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
    }

    std::unique_ptr<TTravikGrid> left;
    std::unique_ptr<TTravikGrid> right;
    // Stays null until the drag handler runs. A test that checks for no drag after a successful
    // one has to reset it first.
    TTravikGrid *dragStartedFrom = nullptr;
};

} // namespace

TEST_F(TravikGridDrag, SidewaysMoveStartsADragVerticalOneSelects)
{
    const QPoint start = cellCentre(*left, 1);
    // From the middle of row 1, one and a half row heights reach the lower edge of row 2, and the
    // extra pixel leads into row 3. The move is purely vertical and crosses rows, as when a user
    // selects a range.
    dragFrom(start, start + QPoint(0, 3 * left->rowHeight(0) / 2 + 1));
    EXPECT_EQ(dragStartedFrom, nullptr) << "a mostly vertical move selects a range";

    dragFrom(start, start + QPoint(8, 0));
    EXPECT_EQ(dragStartedFrom, nullptr) << "10 pixels more sideways than vertical are needed";

    // 25 sideways minus 3 vertical leaves 22, above the 10 that the previous move of 8 pixels
    // missed.
    dragFrom(start, start + QPoint(25, 3));
    EXPECT_EQ(dragStartedFrom, left.get());

    left->SetEnableDrapDrop(false);
    dragStartedFrom = nullptr;
    // 40 pixels sideways would be plenty, so only the switched-off drag setting can explain that
    // nothing starts.
    dragFrom(start, start + QPoint(40, 0));
    EXPECT_EQ(dragStartedFrom, nullptr);
}

TEST_F(TravikGridDrag, DropMovesTheSelectedRowsAfterTheDropEvent)
{
    left->SelectRows(2, 2);
    QStringList seenByDropEvent;
    // Copies the source column while the handler runs. That snapshot shows the order of events:
    // all three rows are still in the source, and the move comes after the handler returns.
    right->OnDragDrop = [&](TTravikGrid *, TTravikGrid *source) { seenByDropEvent = Column(*source, 0); };

    TTravikGridMimeData data(left.get());
    const QPoint at = right->viewport()->rect().center();
    // Enter and drop are sent straight to the viewport, so no real drag has to run. The mime data
    // carries the source grid, which is how the destination finds the selected rows.
    QDragEnterEvent enter(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(right->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(right->viewport(), &drop);

    EXPECT_EQ(seenByDropEvent, (QStringList{"1", "2", "3"})) << "the drop event sees the lists before the move";
    EXPECT_EQ(Column(*left, 0), (QStringList{"1", "3"}));
    EXPECT_EQ(Column(*right, 0), QStringList{"2"});
}

TEST_F(TravikGridDrag, AGridRefusesItselfAndOtherSources)
{
    TTravikGridMimeData own(left.get());
    const QPoint at = left->viewport()->rect().center();
    QDragEnterEvent enter(at, Qt::MoveAction, &own, Qt::LeftButton, {});
    QApplication::sendEvent(left->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // The refusal must also hold when the drop is requested directly, without a drag enter event
    // that could have stopped it earlier.
    EXPECT_FALSE(left->DropRowsFrom(left.get()));

    // Plain text is not grid mime data and names no source grid, so it is refused even by a grid
    // that accepts drops.
    QMimeData text;
    text.setText(QStringLiteral("1"));
    QDragEnterEvent other(at, Qt::MoveAction, &text, Qt::LeftButton, {});
    QApplication::sendEvent(right->viewport(), &other);
    EXPECT_FALSE(other.isAccepted());
    EXPECT_EQ(left->RowCount(), 4);
}

TEST(TravikGrid, AClickOnTheWideHangerMarkOrAMoveKeepsTheNumberColumnsInView)
{
    QList<QStringList> rows;
    for (int r = 1; r <= 60; ++r)
        rows << QStringList{QString::number(r), QStringLiteral("1"), QStringLiteral("H-%1").arg(r), QString(), QString()};
    auto source = MakeGrid(5, rows);
    auto destination = MakeGrid(5);
    source->resize(400, 300);
    source->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(source.get()));
    // As the lists size it: the hanger mark takes the view's width but the
    // number columns, and more columns follow.
    source->setColumnWidth(0, 50);
    source->setColumnWidth(1, 40);
    // The first two columns take 90 pixels, so the third ends 2 pixels short of the right edge.
    // The two columns after it lie outside the view, and that gives the grid something to scroll
    // sideways.
    source->setColumnWidth(2, source->viewport()->width() - 92);
    // Without a horizontal scroll range the position would be 0 in any case, and the checks below
    // would prove nothing.
    ASSERT_GT(source->horizontalScrollBar()->maximum(), 0);

    // Model rows start at 0 below the title, so index 2 is the third data row, the one with H-3
    // that the destination receives later.
    const QRect mark = source->visualRect(source->model()->index(2, 2));
    QTest::mouseClick(source->viewport(), Qt::LeftButton, {}, mark.center());
    EXPECT_EQ(source->currentRow(), 2);
    EXPECT_EQ(source->horizontalScrollBar()->value(), 0) << "the click";
    source->SelectionMoveTo(destination.get());
    EXPECT_EQ(source->horizontalScrollBar()->value(), 0) << "the move";
    EXPECT_EQ(Column(*destination, 2), QStringList{QStringLiteral("H-3")});

    // Rows still come into view: the cursor down to the last row.
    source->setFocus();
    source->setCurrentCell(0, 0);
    // One of the 60 rows has been moved away, which leaves 59 with indexes 0 to 58. From row 0, 58
    // steps down reach the last one.
    for (int i = 0; i < 58; ++i)
        QTest::keyClick(source.get(), Qt::Key_Down);
    EXPECT_EQ(source->currentRow(), 58);
    EXPECT_GT(source->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(source->viewport()->rect().intersects(source->visualRect(source->model()->index(58, 0))));
    EXPECT_EQ(source->horizontalScrollBar()->value(), 0);
}
