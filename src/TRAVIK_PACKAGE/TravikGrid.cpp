/*
 * Keeps a table of text rows under clickable titles, sorts it by one column and moves or copies
 * rows to another grid, by call or by dragging. Rows are numbered from the outside with the titles
 * as row 0, so row n is table row n - 1, and one data row remains even when the grid is empty. All
 * transfers run through Transfer, which adds rows to the destination, removes them from the source
 * for a move, and may sort the destination again. A drag carries only a pointer to its source
 * grid; the drop then runs the same selection move. Sorting relies on lastsortcol and
 * sortorderasc, which also decide the arrow in the title.
 */
#include "TRAVIK_PACKAGE/TravikGrid.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/FormUtils.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QLocale>
#include <QMouseEvent>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Both markers must stay four characters long (blank, bracket, arrow, bracket), because
// SetSortMarker cuts exactly four from the title.
const QString SortMarkerAsc = QStringLiteral(" (\u2191)");
const QString SortMarkerDesc = QStringLiteral(" (\u2193)");

/// The hourglass for the lifetime of the guard, also when an exception
/// passes.
class WaitCursor
{
public:
    // Override cursors form a stack, so each guard must take off exactly the one it put on; a
    // copied guard would take off a second one.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

/// BeginUpdate/EndUpdate of a grid for the lifetime of the guard.
class GridUpdate
{
public:
    explicit GridUpdate(TTravikGrid *grid) : fGrid(grid) { fGrid->BeginUpdate(); }
    ~GridUpdate() { fGrid->EndUpdate(); }
    GridUpdate(const GridUpdate &) = delete;
    GridUpdate &operator=(const GridUpdate &) = delete;

private:
    TTravikGrid *fGrid;
};

// Empty cells and texts with anything but a whole number in them give no value, which NumberBefore
// sorts to the end.
std::optional<qint64> ToInteger(const QString &text)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

// Reads by the default QLocale, so the decimal separator in the cells has to match it.
std::optional<double> ToFloat(const QString &text)
{
    bool ok = false;
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

/// Whether lhs belongs before rhs. Cells that are no number of the column's
/// type come after the numbers, among themselves by text.
template <typename Convert>
bool NumberBefore(const QString &lhs, const QString &rhs, bool ascending, Convert convert)
{
    const auto l = convert(lhs);
    const auto r = convert(rhs);
    // As integers 9 comes before 10, which a text comparison would turn round.
    if (l && r)
        return ascending ? *l < *r : *l > *r;
    // Exactly one side is a number, and it goes first whatever the direction, so the other cells
    // stay at the bottom in a descending sort too.
    if (l || r)
        return bool(l);
    return ascending ? lhs < rhs : lhs > rhs;
}

} // namespace

TTravikGridMimeData::TTravikGridMimeData(TTravikGrid *source)
    : fSource(source)
{
    // The data is empty and serves only to announce the format; the receiving grid reads the rows
    // from the source grid itself.
    setData(MimeType(), QByteArray());
}

TTravikGrid::TTravikGrid(QWidget *owner)
    : QTableWidget(owner)
{
    setColumnCount(5);
    setRowCount(1);
    verticalHeader()->setVisible(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setShowGrid(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Switches off Qt's own item dragging, which also turns off accepting drops. The two calls
    // below must therefore come after it, or the drop handlers of this class would not be reached.
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setWordWrap(false);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &TTravikGrid::TitleClicked);
}

// ---- rows and cells

void TTravikGrid::SetRowCount(int count)
{
    // The count includes the title row, and at least one data row is kept: both 0 and 2 give one
    // table row, 5 gives four.
    setRowCount(std::max(count, 2) - 1);
}

void TTravikGrid::SetColCount(int count)
{
    setColumnCount(std::max(count, 0));
}

// A cell or title that has no item yet reads as empty text.
QString TTravikGrid::Cells(int col, int row) const
{
    if (row == 0) {
        const QTableWidgetItem *title = horizontalHeaderItem(col);
        return title != nullptr ? title->text() : QString();
    }
    const QTableWidgetItem *cell = item(row - 1, col);
    return cell != nullptr ? cell->text() : QString();
}

// The table creates no items by itself; setItem hands the new one over to it.
void TTravikGrid::EnsureItem(int col, int tableRow)
{
    if (item(tableRow, col) == nullptr)
        setItem(tableRow, col, new QTableWidgetItem());
}

// Writing below the last row extends the grid, while a column outside it throws. With row 7 the
// count becomes 8, so table row 6 exists before its item is requested.
void TTravikGrid::SetCells(int col, int row, const QString &text)
{
    if (col < 0 || col >= columnCount() || row < 0)
        throw EZaGridException("cell out of range !");
    if (row == 0) {
        QTableWidgetItem *title = horizontalHeaderItem(col);
        if (title == nullptr) {
            title = new QTableWidgetItem();
            setHorizontalHeaderItem(col, title);
        }
        title->setText(text);
        return;
    }
    if (row >= RowCount())
        SetRowCount(row + 1);
    EnsureItem(col, row - 1);
    item(row - 1, col)->setText(text);
}

QStringList TTravikGrid::Rows(int row) const
{
    QStringList cells;
    cells.reserve(columnCount());
    for (int col = 0; col < columnCount(); ++col)
        cells << Cells(col, row);
    return cells;
}

// Without a selection the current row stands in for it. The result is sorted because the selection
// model promises no order and Transfer deletes from the back of the list.
bool TTravikGrid::SelectedRows(QList<int> &rows) const
{
    rows.clear();
    const QModelIndexList selected = selectionModel() != nullptr ? selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex &index : selected)
        rows << index.row() + 1;
    if (rows.isEmpty() && currentRow() >= 0)
        rows << currentRow() + 1;
    std::sort(rows.begin(), rows.end());
    return !rows.isEmpty();
}

// The base class may also scroll sideways to show the cell; putting the old value back leaves only
// the vertical movement.
void TTravikGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    const int column = horizontalScrollBar()->value();
    QTableWidget::scrollTo(index, hint);
    horizontalScrollBar()->setValue(column);
}

// Takes outside row numbers, both ends included. An invalid range still clears the old selection.
void TTravikGrid::SelectRows(int first, int last)
{
    clearSelection();
    if (first < 1 || last < first || last >= RowCount())
        return;
    // NoUpdate moves the current cell without selecting it, so that only the range chosen below
    // ends up selected.
    setCurrentCell(first - 1, 0, QItemSelectionModel::NoUpdate);
    const QItemSelection range(model()->index(first - 1, 0), model()->index(last - 1, std::max(columnCount() - 1, 0)));
    selectionModel()->select(range, QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// ---- properties

void TTravikGrid::SetEnableDrapDrop(bool value)
{
    vEnableDrapDrop = value;
    // Forgets the last mouse position. With lastrow at -1 no move can count as staying in the same
    // row until a row has been recorded again.
    if (value) {
        lastrow = -1;
        lastX = 0;
        lastY = 0;
    }
}

// ---- simple row operations

bool TTravikGrid::IsEmpty() const
{
    // The grid cannot go below one data row, so a single row of empty cells is what stands for
    // empty.
    if (RowCount() != 2)
        return false;
    for (int col = 0; col < columnCount(); ++col)
        if (!Cells(col, 1).isEmpty())
            return false;
    return true;
}

// The blank row of an empty grid is filled first, and only then are rows appended. Strings beyond
// the last column are dropped; cells without a string keep their content. A row of empty strings
// added to an empty grid leaves it empty, so the next call fills the same row.
void TTravikGrid::Add(const QStringList &Strings)
{
    if (!IsEmpty())
        setRowCount(rowCount() + 1);
    const int row = RowCount() - 1;
    const int n = std::min<int>(Strings.size(), columnCount());
    for (int col = 0; col < n; ++col) {
        EnsureItem(col, row - 1);
        item(row - 1, col)->setText(Strings.at(col));
    }
}

void TTravikGrid::DeleteRows(int firstrow, int lastRow)
{
    if (firstrow < 1 || lastRow < firstrow || firstrow >= RowCount())
        return;
    // A last row beyond the end is cut back, while a first row beyond it makes the call do
    // nothing.
    lastRow = std::min(lastRow, RowCount() - 1);
    const int count = lastRow - firstrow + 1;
    // Removing every data row would break the rule of one remaining row. With three data rows
    // RowCount is 4, and deleting 1 to 3 leaves 1, so one row is kept and only its items are
    // removed.
    if (RowCount() - count < 2) {
        setRowCount(1);
        // takeItem gives up the table's ownership, so the item has to be deleted here.
        for (int col = 0; col < columnCount(); ++col)
            delete takeItem(0, col);
        return;
    }
    // The following rows move up after each removal, so the same index is removed again and again.
    for (int i = 0; i < count; ++i)
        removeRow(firstrow - 1);
}

void TTravikGrid::CopyRows(TTravikGrid *DestGrid, int firstrow, int lastRow)
{
    for (int row = firstrow; row <= lastRow; ++row)
        DestGrid->Add(Rows(row));
}

// Titles and the sort column stay as they are, so rows added later can be sorted as before.
void TTravikGrid::Clear()
{
    GridUpdate update(this);
    setRowCount(1);
    for (int col = 0; col < columnCount(); ++col)
        delete takeItem(0, col);
}

void TTravikGrid::ColTitle(int col, const QString &title)
{
    SetCells(col, 0, title);
}

void TTravikGrid::ColTitles(const QStringList &titles)
{
    GridUpdate update(this);
    for (int col = 0; col < titles.size() && col < columnCount(); ++col)
        ColTitle(col, titles.at(col));
}

void TTravikGrid::SetColWidth(int col, int width)
{
    // A visible column is not made narrower than its title, with room for the marker if markers
    // are shown. A width of 0 and hidden columns go through unchanged.
    if (width > 0 && !isColumnHidden(col))
        width = std::max(width, TitleWidthOf(horizontalHeader(), col, vShowSortMarker ? SortMarkerAsc : QString()));
    setColumnWidth(col, width);
}

// The pair does not count its calls: one EndUpdate switches painting on again, however many
// BeginUpdate calls came before.
void TTravikGrid::BeginUpdate()
{
    setUpdatesEnabled(false);
}

void TTravikGrid::EndUpdate()
{
    setUpdatesEnabled(true);
    viewport()->update();
}

// ---- transfers

void TTravikGrid::Transfer(TTravikGrid *DestGrid, TransferKind kind)
{
    // All checks stand before the first change, so an exception from them leaves both grids as
    // they were.
    if (DestGrid == nullptr)
        throw EZaGridException("Destination grid missing !");
    if (DestGrid->ColCount() < ColCount())
        throw EZaGridException("Destination grid has not enough columns !");
    if (IsEmpty())
        return;
    // Adding a grid's rows to itself would lengthen the very list being copied, so this does
    // nothing.
    if (DestGrid == this)
        return;

    const bool all = kind == TransferKind::MoveAll || kind == TransferKind::CopyAll;
    QList<int> rows;
    if (!all && !SelectedRows(rows))
        return;

    WaitCursor wait;
    // The guards are optional because a plain copy of all rows does without them. Once set, they
    // end the update on every way out, exceptions included.
    std::optional<GridUpdate> sourceUpdate;
    std::optional<GridUpdate> destUpdate;
    if (kind != TransferKind::CopyAll) {
        sourceUpdate.emplace(this);
        destUpdate.emplace(DestGrid);
    }

    if (all) {
        CopyRows(DestGrid, 1, RowCount() - 1);
        if (kind == TransferKind::MoveAll)
            Clear();
    } else {
        // Every row is copied before the first one is deleted, since the numbers in the list hold
        // only for the unchanged source.
        for (int row : rows)
            DestGrid->Add(Rows(row));
        if (kind == TransferKind::SelectionMove) {
            // From the bottom, so the rows above keep their numbers.
            for (auto it = rows.crbegin(); it != rows.crend(); ++it)
                DeleteRow(*it);
            clearSelection();
        }
    }
    // Added rows stand at the end and out of order, so a destination that has a sort column and
    // vSortAfterInsert set is sorted again.
    if (DestGrid->lastsortcol >= 0 && DestGrid->vSortAfterInsert)
        DestGrid->SortGrid();
}

void TTravikGrid::SelectionMoveTo(TTravikGrid *DestGrid)
{
    Transfer(DestGrid, TransferKind::SelectionMove);
}

void TTravikGrid::SelectionCopyTo(TTravikGrid *DestGrid)
{
    Transfer(DestGrid, TransferKind::SelectionCopy);
}

void TTravikGrid::MoveAllTo(TTravikGrid *DestGrid)
{
    Transfer(DestGrid, TransferKind::MoveAll);
}

void TTravikGrid::CopyAllTo(TTravikGrid *DestGrid)
{
    Transfer(DestGrid, TransferKind::CopyAll);
}

// ---- sorting

void TTravikGrid::SortOnCol(int col, bool order)
{
    // Column -1 is allowed: it takes the marker off and leaves the rows in their present order.
    if (col < -1 || col >= ColCount())
        throw EZaGridException("column out of range !");
    // Must be set before SetSortMarker, which chooses the arrow by it.
    sortorderasc = order;
    SetSortMarker(col);
    SortGrid();
}

void TTravikGrid::SortGrid()
{
    const int c = lastsortcol;
    if (c < 0 || c >= columnCount() || rowCount() < 2)
        return;
    WaitCursor wait;
    if (OnGetColType) {
        const int type = OnGetColType(c);
        // Any other answer keeps the type used last.
        if (type >= 0 && type <= 2)
            fColType = type;
    }
    const bool ascending = sortorderasc;
    const int type = fColType;

    // Works on copies of the texts and writes them back by position. Only texts change places; the
    // items with their other properties, and the selection, stay where they are.
    std::vector<QStringList> rows;
    rows.reserve(rowCount());
    for (int row = 1; row < RowCount(); ++row)
        rows.push_back(Rows(row));
    // A stable sort keeps rows with equal keys in their former order, so sorting by one column and
    // then another leaves the first order within equal values.
    std::stable_sort(rows.begin(), rows.end(), [c, ascending, type](const QStringList &a, const QStringList &b) {
        const QString &lhs = a.at(c);
        const QString &rhs = b.at(c);
        switch (type) {
        case 1: return NumberBefore(lhs, rhs, ascending, ToInteger);
        case 2: return NumberBefore(lhs, rhs, ascending, ToFloat);
        default: return ascending ? lhs < rhs : lhs > rhs;
        }
    });
    // Restores the former state instead of simply switching painting on, because Transfer may be
    // holding it off for this grid.
    const bool updates = updatesEnabled();
    setUpdatesEnabled(false);
    for (int i = 0; i < int(rows.size()); ++i)
        for (int col = 0; col < columnCount(); ++col) {
            EnsureItem(col, i);
            item(i, col)->setText(rows[i].at(col));
        }
    setUpdatesEnabled(updates);
}

void TTravikGrid::SetSortMarker(int newcol)
{
    if (vShowSortMarker) {
        // The old marker goes first, so a second sort on the same column replaces the arrow
        // instead of adding another.
        if (lastsortcol >= 0 && lastsortcol < columnCount()) {
            const QString title = Cells(lastsortcol, 0);
            if (title.endsWith(SortMarkerAsc) || title.endsWith(SortMarkerDesc))
                ColTitle(lastsortcol, title.left(title.size() - 4));
        }
        if (newcol >= 0) {
            ColTitle(newcol, Cells(newcol, 0) + (sortorderasc ? SortMarkerAsc : SortMarkerDesc));
            if (!isColumnHidden(newcol))
                setColumnWidth(newcol, std::max(columnWidth(newcol), TitleWidthOf(horizontalHeader(), newcol)));
        }
    }
    // Set last, because the code above still needs the previous column, and set even when no
    // markers are shown, since SortGrid sorts by it.
    lastsortcol = newcol;
}

void TTravikGrid::TitleClicked(int col)
{
    // The grid is usable again however the sort ends.
    struct Reenable
    {
        TTravikGrid *grid;
        ~Reenable() { grid->setEnabled(true); }
    } reenable{this};
    // No clicks or keys reach the grid while it is being sorted.
    setEnabled(false);
    if (rowCount() > 0)
        setCurrentCell(0, currentColumn() >= 0 ? currentColumn() : 0);
    // A second click on the same title reverses the order; another column starts ascending.
    sortorderasc = col == lastsortcol ? !sortorderasc : true;
    SetSortMarker(col);
    SortGrid();
}

// ---- dragging rows between grids

void TTravikGrid::mousePressEvent(QMouseEvent *event)
{
    if (vEnableDrapDrop) {
        const QPoint pos = event->position().toPoint();
        lastrow = rowAt(pos.y());
        lastX = pos.x();
        lastY = pos.y();
    }
    QTableWidget::mousePressEvent(event);
}

void TTravikGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (vEnableDrapDrop && (event->buttons() & Qt::LeftButton)) {
        const QPoint pos = event->position().toPoint();
        const int row = rowAt(pos.y());
        const bool sameRow = row == lastrow;
        // Distances are measured from the previous mouse event, not from the press. A step of 15
        // to the side and 2 down starts a drag, as 15 is more than 2 + 10; a step of 12 and 2 does
        // not.
        const bool sideways = std::abs(pos.x() - lastX) > std::abs(pos.y() - lastY) + 10;
        const bool start = sameRow && row >= 0 && sideways;
        lastrow = row;
        lastX = pos.x();
        lastY = pos.y();
        if (start) {
            // The base class does not see this move, so it does not change the selection that is
            // about to be dragged.
            BeginDrag();
            return;
        }
    }
    QTableWidget::mouseMoveEvent(event);
}

void TTravikGrid::BeginDrag()
{
    // An installed handler replaces the real drag completely.
    if (StartDragHandler) {
        StartDragHandler(this);
        return;
    }
    auto *drag = new QDrag(this);
    drag->setMimeData(new TTravikGridMimeData(this));
    // Returns only when the drag has ended. The rows are moved by the receiving grid in its
    // dropEvent, so nothing is removed here.
    drag->exec(Qt::MoveAction);
}

// Accepts only data object made by a grid of this program, and only while dropping is enabled on
// this grid. Drags from elsewhere fail the cast, and a grid does not take its own rows.
TTravikGrid *TTravikGrid::AcceptableSource(const QMimeData *mime) const
{
    const auto *rows = qobject_cast<const TTravikGridMimeData *>(mime);
    if (!vEnableDrapDrop || rows == nullptr || rows->Source() == nullptr || rows->Source() == this)
        return nullptr;
    return rows->Source();
}

void TTravikGrid::dragEnterEvent(QDragEnterEvent *event)
{
    if (AcceptableSource(event->mimeData()) != nullptr)
        event->acceptProposedAction();
    else
        event->ignore();
}

// Qt asks again while the pointer moves over the grid, so the answer has to be the same as on
// entering.
void TTravikGrid::dragMoveEvent(QDragMoveEvent *event)
{
    if (AcceptableSource(event->mimeData()) != nullptr)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TTravikGrid::dropEvent(QDropEvent *event)
{
    TTravikGrid *source = AcceptableSource(event->mimeData());
    if (source == nullptr) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Transfer may throw, and exceptions must not leave an event handler into Qt's event loop.
    try {
        DropRowsFrom(source);
    } catch (const std::exception &e) {
        // A refused transfer leaves both grids as they were; say why.
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

// OnDragDrop runs before the rows move and OnRowsDropped after it. If the transfer throws, the
// second is not called. True means the transfer was run, even if the source had no rows to give.
bool TTravikGrid::DropRowsFrom(TTravikGrid *source)
{
    if (!vEnableDrapDrop || source == nullptr || source == this)
        return false;
    if (OnDragDrop)
        OnDragDrop(this, source);
    source->SelectionMoveTo(this);
    if (OnRowsDropped)
        OnRowsDropped(this, source);
    return true;
}

#include "moc_TravikGrid.cpp"
