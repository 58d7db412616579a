#pragma once

// The text grid behind every two-list selection of drawings: a title row
// and data rows. Rows move or copy to another grid of its kind (by method or
// by dragging a row sideways), the destination stays sorted, a click on a
// title sorts by that column (text, integer or float, chosen per column by
// OnGetColType) and can mark the title with an arrow.
//
// Rows are counted as the program has always counted them: row 0 is the
// title row (the table's horizontal header), rows 1.. are the data rows. An
// "empty" grid has exactly two rows with every cell of row 1 empty; the
// grid never has fewer than two rows after its own operations.

#include <QMimeData>
#include <QPointer>
#include <QStringList>
#include <QTableWidget>

#include <functional>
#include <stdexcept>

/// A refused transfer or sort; the grid is unchanged when it is raised.
class EZaGridException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Column type for sorting: 0 text, 1 integer, 2 float; any other value
/// keeps the previous comparison.
using TGetColType = std::function<int(int Col)>;

class TTravikGrid;

/// What a drag from a grid carries: the grid it started in.
class TTravikGridMimeData : public QMimeData
{
    Q_OBJECT
public:
    static QString MimeType() { return QStringLiteral("application/x-zapra-travikgrid-rows"); }
    explicit TTravikGridMimeData(TTravikGrid *source);
    TTravikGrid *Source() const { return fSource; }

private:
    QPointer<TTravikGrid> fSource;
};

class TTravikGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit TTravikGrid(QWidget *owner = nullptr);

    // ---- rows and cells in the grid's own counting (row 0 = titles)
    int RowCount() const { return rowCount() + 1; }
    /// At least 2; new rows are empty.
    void SetRowCount(int count);
    int ColCount() const { return columnCount(); }
    void SetColCount(int count);
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString &text);
    QStringList Rows(int row) const;
    /// First and last selected data row (the current row when nothing is
    /// selected); false when the grid has no selected data row.
    bool SelectedRows(QList<int> &rows) const;
    /// Selects the data rows first..last (the grid's range selection).
    void SelectRows(int first, int last);

    // ---- properties
    bool EnableDrapDrop() const { return vEnableDrapDrop; }
    void SetEnableDrapDrop(bool value);
    bool SortAfterInsert() const { return vSortAfterInsert; }
    void SetSortAfterInsert(bool value) { vSortAfterInsert = value; }
    bool ShowSortMarker() const { return vShowSortMarker; }
    void SetShowSortMarker(bool value) { vShowSortMarker = value; }
    TGetColType OnGetColType;
    /// Raised on a drop from another grid before its rows arrive (the
    /// standard drop event of the platform's grids).
    std::function<void(TTravikGrid *Sender, TTravikGrid *Source)> OnDragDrop;
    /// Raised after the rows of a drop arrived.
    std::function<void(TTravikGrid *Sender, TTravikGrid *Source)> OnRowsDropped;

    int SortColumn() const { return lastsortcol; }
    bool SortAscending() const { return sortorderasc; }

    // ---- transfers
    void SelectionMoveTo(TTravikGrid *DestGrid);
    void SelectionCopyTo(TTravikGrid *DestGrid);
    void MoveAllTo(TTravikGrid *DestGrid);
    void CopyAllTo(TTravikGrid *DestGrid);

    /// col from -1 to ColCount - 1 ("column out of range !" otherwise):
    /// becomes the sort column in the given order, title marked, rows sorted.
    void SortOnCol(int col, bool order);
    bool IsEmpty() const;
    void Add(const QStringList &Strings);
    void AddStrings(const QStringList &Strings) { Add(Strings); }
    void DeleteRow(int row) { DeleteRows(row, row); }
    void DeleteRows(int firstrow, int lastRow);
    void CopyRows(TTravikGrid *DestGrid, int firstrow, int lastRow);
    void Clear();
    void ColTitle(int col, const QString &title);
    void ColTitles(const QStringList &titles);
    /// Sets a column's width, widened where its title (and the sort arrow
    /// a click on it adds, when the grid shows one) would not fit.
    void SetColWidth(int col, int width);
    void BeginUpdate();
    void EndUpdate();

    /// Accepts a drop of rows dragged from `source`: the drop event, then
    /// the source's selected rows moved here. False when refused (this grid
    /// itself, dragging off).
    bool DropRowsFrom(TTravikGrid *source);
    /// Starts the drag of the selected rows; tests replace it.
    std::function<void(TTravikGrid *)> StartDragHandler;

    /// Rows scroll into view as usual; the columns stay where they are: the
    /// lists select whole rows, and a click on a cell wider than the rest
    /// of the view (the hanger mark) would otherwise push the number
    /// columns out of sight.
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    enum class TransferKind { SelectionMove, SelectionCopy, MoveAll, CopyAll };
    void Transfer(TTravikGrid *DestGrid, TransferKind kind);
    void SortGrid();
    void SetSortMarker(int newcol);
    void TitleClicked(int col);
    void EnsureItem(int col, int tableRow);
    TTravikGrid *AcceptableSource(const QMimeData *mime) const;
    void BeginDrag();

    int lastsortcol = -1;
    bool sortorderasc = true;
    bool vEnableDrapDrop = false;
    bool vSortAfterInsert = true;
    bool vShowSortMarker = false;
    int lastrow = -1;
    int lastX = 0;
    int lastY = 0;
    int fColType = 0;
};
