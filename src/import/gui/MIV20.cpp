/*
 * Loads a support list into a grid, lets the user name its columns and narrow its rows, and turns
 * the ticked rows into stored supports. Grid row 0 holds the captions, columns 0 and 1 the row
 * number and the include flag. Captions come from the reader, from a column list file or from a
 * pick list that loses a name once it is used. A run maps the captions to field columns, then
 * converts, calculates and saves row by row through the shared record KFields, committing in
 * batches and writing a protocol. A file must be loaded before a run can be started from the form.
 */
#include "import/gui/MIV20.h"

#include "common/LanguageModules.h"
#include "common/CommonTexts.h"
#include "common/LocalClock.h"
#include "common/gui/FormUtils.h"

#include "common/TextFiles.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "import/ImportConsts.h"
#include "import/ImportOpt.h"
#include "import/ImportBatchChecks.h"
#include "import/ImportRowConversion.h"
#include "calc/uCalcState.h"
#include "common/CblTools.h"
#include "common/gui/FPROGRESS.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "import/excel/Export2ExcelUtils.h"
#include "import/gui/ImportFileDialog.h"
#include "import/gui/ImportOptionsForm.h"
#include "import/gui/MIV20I.h"
#include "import/gui/WaitCursor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QLoggingCategory>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScreen>
#include <QGuiApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

// With the threshold at warnings, the qCDebug lines below stay silent until the category is
// enabled in the logging rules.
Q_LOGGING_CATEGORY(ImportFormLog, "zapra.import", QtWarningMsg)

namespace {

// The include flag is kept as text in grid column 1. A click swaps one text for the other, and a
// run leaves a row out when the text is exactly "false".
const QString True = QStringLiteral("true");
const QString False = QStringLiteral("false");
const char *const AutoAssigned = "Field assignment was done automatically !";
const char *const NotPossible = "Automatically field assignment not possible!";

/// Runs a handler of the form; an exception ends it with an error box, so
/// that none crosses the event loop and the form stays usable.
template <typename Work>
void Guarded(QWidget *form, Work &&work)
{
    try {
        work();
    } catch (const std::exception &e) {
        FormMsgErrorOk(form, QString::fromUtf8(e.what()));
    }
}

/// The include column drawn as a flat check box: ticked for "true", empty
/// for "false", greyed for any other text (which is still imported).
class TIncludeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The cast holds because the delegate is set on TImportDataGrid alone, whose model is a
        // TImportGridModel. A proxy model between the two would break it.
        const auto *model = static_cast<const TImportGridModel *>(index.model());
        // The model counts data rows from 0, while Cells counts the caption line as row 0 and the
        // first data row as 1.
        const int row = index.row() + 1;
        // A row without a number is a placeholder of the blank grid and gets no check box.
        if (index.column() != 1 || model->Cells(0, row).isEmpty()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        painter->fillRect(option.rect, option.palette.base());
        const QRect box = option.rect.adjusted(4, 4, -4, -4);
        // The smaller side decides, so that the box stays square. A cell of 120 by 18 leaves 112
        // by 10 after the margins, which gives a box of 10 centred in the cell.
        const int side = std::min(box.width(), box.height());
        const QRect square(box.center().x() - side / 2, box.top() + (box.height() - side) / 2, side, side);
        const QString text = model->Cells(1, row).trimmed();
        const bool greyed = text != True && text != False;
        // The painter is shared with the cells drawn after this one, so its pen, brush and hints
        // are put back at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        const QColor ink = greyed ? option.palette.color(QPalette::Disabled, QPalette::Text)
                                  : option.palette.color(QPalette::Active, QPalette::Text);
        painter->setPen(QPen(ink, 1));
        painter->setBrush(greyed ? option.palette.color(QPalette::Window) : option.palette.color(QPalette::Base));
        // A pen one pixel wide draws the right and bottom edges just outside the rectangle. Taking
        // one pixel off both keeps the outline within the square.
        painter->drawRect(square.adjusted(0, 0, -1, -1));
        if (text == True || greyed) {
            // The stroke grows with the box but stays at least 2 wide: a side of 10 gives 10 / 7 =
            // 1 and so 2, a side of 21 gives 3.
            QPen tick(ink, std::max(2, side / 7));
            painter->setPen(tick);
            // The tick keeps a fifth of the side free all round. With a side of 10 it runs in a
            // field of 6 by 6, from the middle of the left edge down to a point 2.4 along the
            // bottom and up to the top right corner.
            const QRectF r = QRectF(square).adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2);
            const QPointF points[] = {QPointF(r.left(), r.center().y()), QPointF(r.left() + r.width() * 0.4, r.bottom()),
                                      QPointF(r.right(), r.top())};
            painter->drawPolyline(points, 3);
        }
        painter->restore();
    }
};

QIcon StandardIcon(QWidget *w, QStyle::StandardPixmap pixmap) { return w->style()->standardIcon(pixmap); }

} // namespace

QString ImportResNumber() { return TranslatedWindowText(QStringLiteral("Number")); }
QString ImportResInclude() { return TranslatedWindowText(QStringLiteral("Include")); }

bool ExcelNumberOfText(const QString &text, double &value)
{
    bool ok = false;
    // The C locale reads a point as the decimal sign whatever the machine is set to, so "12.5"
    // becomes 12.5 everywhere. Texts such as "inf" or "nan" can be parsed too, and the test for a
    // finite number turns them away. On false the caller's value is left as it was.
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

// ---- TImportGridModel

TImportGridModel::TImportGridModel(QObject *parent) : QAbstractTableModel(parent) {}

// Reads by grid position, column first, with row 0 for the captions. Anything outside the grid,
// and a cell missing from a row shorter than the column count, gives an empty text, so callers
// need no range check of their own.
QString TImportGridModel::Cells(int col, int row) const
{
    if (col < 0 || col >= fColCount || row < 0)
        return QString();
    if (row == 0)
        return static_cast<std::size_t>(col) < fCaptions.size() ? fCaptions[static_cast<std::size_t>(col)] : QString();
    if (static_cast<std::size_t>(row) > fRows.size())
        return QString();
    const TRow &cells = fRows[static_cast<std::size_t>(row - 1)];
    return static_cast<std::size_t>(col) < cells.size() ? cells[static_cast<std::size_t>(col)] : QString();
}

// The counterpart of Cells. A position outside the grid is ignored: the model does not grow by
// writing, so Reset or SetRows must have made the row first. A short row is filled up to the
// column count before the cell is written. Captions and data send different signals, because the
// header and the cells are drawn by different views.
void TImportGridModel::SetCells(int col, int row, const QString &text)
{
    if (col < 0 || col >= fColCount || row < 0 || static_cast<std::size_t>(row) > fRows.size())
        return;
    if (row == 0) {
        fCaptions.resize(static_cast<std::size_t>(fColCount));
        fCaptions[static_cast<std::size_t>(col)] = text;
        emit headerDataChanged(Qt::Horizontal, col, col);
        return;
    }
    TRow &cells = fRows[static_cast<std::size_t>(row - 1)];
    cells.resize(static_cast<std::size_t>(fColCount));
    cells[static_cast<std::size_t>(col)] = text;
    const QModelIndex at = index(row - 1, col);
    emit dataChanged(at, at);
}

// The row count includes the caption line, so Reset(15, 2) leaves one blank data row and Reset(n,
// 1) none. The captions of the first two columns are carried over, since they belong to the grid
// and not to a file; those from column 2 on become empty. Negative sizes count as 0.
void TImportGridModel::Reset(int cols, int rows)
{
    beginResetModel();
    fColCount = std::max(cols, 0);
    TRow captions(static_cast<std::size_t>(fColCount));
    for (std::size_t c = 0; c < 2 && c < captions.size() && c < fCaptions.size(); ++c)
        captions[c] = fCaptions[c];
    fCaptions = std::move(captions);
    fRows.assign(static_cast<std::size_t>(std::max(rows - 1, 0)), TRow(static_cast<std::size_t>(fColCount)));
    endResetModel();
}

// Exchanges the data rows in a single model reset, which spares a signal per cell in a long file.
// Captions and column count stay, so Reset must have set the width for these rows beforehand. A
// view drops its selection on the reset.
void TImportGridModel::SetRows(std::vector<TRow> rows)
{
    beginResetModel();
    fRows = std::move(rows);
    endResetModel();
}

// Moves the rows out and leaves the model empty but with its captions, so that ApplyRange can sort
// them anew without copying. The clear is needed because a vector that was moved from is not
// guaranteed to be empty.
std::vector<TImportGridModel::TRow> TImportGridModel::TakeRows()
{
    beginResetModel();
    std::vector<TRow> rows = std::move(fRows);
    fRows.clear();
    endResetModel();
    return rows;
}

int TImportGridModel::rowCount(const QModelIndex &parent) const
{
    // The caption line is not counted here, as the view shows it in its header. A valid parent
    // gives 0 because the cells of a table have no children.
    return parent.isValid() ? 0 : static_cast<int>(fRows.size());
}

int TImportGridModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : fColCount; }

QVariant TImportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // A numbered row gives no display text for the include column, so the words "true" and "false"
    // do not reach the view. The delegate fetches the text through Cells instead.
    if (role == Qt::DisplayRole)
        return index.column() == 1 && !Cells(0, index.row() + 1).isEmpty() ? QVariant() : Cells(index.column(), index.row() + 1);
    if (role == Qt::TextAlignmentRole && index.column() == 0)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::BackgroundRole && index.column() == 0)
        return QApplication::palette().brush(QPalette::Button);
    return {};
}

QVariant TImportGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return Cells(section, 0);
    return QAbstractTableModel::headerData(section, orientation, role);
}

// ---- TImportDataGrid

TImportDataGrid::TImportDataGrid(QWidget *parent) : QTableView(parent), fModel(new TImportGridModel(this))
{
    setModel(fModel);
    setItemDelegateForColumn(1, new TIncludeDelegate(this));
    // The cells cannot be typed into. The include flag and the captions change through the form's
    // mouse handlers, which also keep the pick list in step.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(18);
    horizontalHeader()->setDefaultSectionSize(120);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // The header's own click handling is off, since a click on a title is taken by the event
    // filter and opens the pick list.
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
    setToolTip(QStringLiteral("Click on the title line to assign the fields to the columns"));
    // Header and cells have a viewport each, and a click reaches just the one it hits. Both are
    // watched, so that titles and cells arrive at the same callbacks.
    horizontalHeader()->viewport()->installEventFilter(this);
    viewport()->installEventFilter(this);
}

// Turns a point in the grid widget's coordinates, frame included, into a grid cell with the title
// line as row 0. The view counts from below its header, so the header height comes off before
// rowAt. With a frame of 1, a header of 24 and unscrolled rows of 18, y = 50 becomes 49, then 25,
// which is view row 1 and grid row 2. On false, col and row hold no usable cell.
bool TImportDataGrid::MouseToCell(const QPoint &pos, int &col, int &row) const
{
    const QHeaderView *header = horizontalHeader();
    const int headerHeight = header->isVisible() ? header->height() : 0;
    const int frame = frameWidth();
    const int x = pos.x() - frame;
    const int y = pos.y() - frame;
    col = columnAt(x);
    if (col < 0)
        return false;
    if (y >= 0 && y < headerHeight) {
        row = 0;
        return true;
    }
    const int r = rowAt(y - headerHeight);
    if (r < 0)
        return false;
    row = r + 1;
    return true;
}

// The way back from MouseToCell, in the same widget coordinates. The position follows the scroll
// bars, so a cell scrolled out to the left has a negative left edge.
QRect TImportDataGrid::CellRect(int col, int row) const
{
    const QHeaderView *header = horizontalHeader();
    const int frame = frameWidth();
    const int left = columnViewportPosition(col) + frame;
    const int width = columnWidth(col);
    if (row == 0)
        return QRect(left, frame, width, header->height());
    return QRect(left, frame + header->height() + rowViewportPosition(row - 1), width, rowHeight(row - 1));
}

bool TImportDataGrid::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    const bool release = event->type() == QEvent::MouseButtonRelease;
    if ((press || release) && (watched == viewport() || watched == horizontalHeader()->viewport())) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // The two viewports have different origins. Going through the screen position brings both
        // into the grid widget's coordinates, which MouseToCell expects.
        const QPoint pos = mapFromGlobal(mouse->globalPosition().toPoint());
        if (press && OnMouseDown)
            OnMouseDown(mouse->button(), pos);
        if (release && OnMouseUp)
            OnMouseUp(mouse->button(), pos);
    }
    // The event is passed on after the callback, so selecting cells and dragging column borders go
    // on working.
    return QTableView::eventFilter(watched, event);
}

// ---- TFormListbox

TFormListbox::TFormListbox(QWidget *owner)
    : QDialog(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FormListbox"));
    resize(108, 132);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setToolTip(QStringLiteral("Left mouse button accept entry\n\r\n\rEsc key or right mouse button abort selection"));
    layout->addWidget(ListBox1);
    ListBox1->viewport()->installEventFilter(this);
    // One click on a name is the whole choice. The caller reads it afterwards with SelectedText,
    // as the selection outlives the closing of the list.
    connect(ListBox1, &QListWidget::itemClicked, this, [this](QListWidgetItem *) { accept(); });
}

int TFormListbox::Count() const { return ListBox1->count(); }

QString TFormListbox::Item(int index) const
{
    const QListWidgetItem *item = ListBox1->item(index);
    return item ? item->text() : QString();
}

void TFormListbox::AddItem(const QString &name)
{
    // Sorted as a list box sorts: without regard to case, the empty name first.
    int at = 0;
    // Names that compare equal count as smaller, so a new one goes behind them. Adding "Length" to
    // an empty name, "Load" and "Mark" stops at "Load" and inserts at 1. A name already present is
    // added a second time, so the caller must keep the list free of repeats.
    while (at < ListBox1->count() && QString::compare(ListBox1->item(at)->text(), name, Qt::CaseInsensitive) <= 0)
        ++at;
    ListBox1->insertItem(at, name);
}

// takeItem hands the item over without deleting it, hence the delete. An index outside the list
// yields null, for which delete does nothing.
void TFormListbox::DeleteItem(int index) { delete ListBox1->takeItem(index); }

void TFormListbox::ClearItems() { ListBox1->clear(); }

// A current item need not be selected, so both are asked. An empty result is ambiguous, as it can
// mean no selection or the empty name; a caller who must tell them apart has to look at the
// selection itself.
QString TFormListbox::SelectedText() const
{
    const QListWidgetItem *item = ListBox1->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

void TFormListbox::FitToItems(const QPoint &at)
{
    // The list is measured before it is shown. Polishing first makes sure that the font of the
    // style is the one measured.
    ensurePolished();
    const QFontMetrics metrics(ListBox1->font());
    int widest = 0;
    for (int i = 0; i < ListBox1->count(); ++i)
        widest = std::max(widest, metrics.horizontalAdvance(ListBox1->item(i)->text()));
    const int frame = 2 * ListBox1->frameWidth();
    // For an empty list sizeHintForRow gives -1, and the height of the font takes its place.
    const int rowHeight = std::max(ListBox1->sizeHintForRow(0), metrics.height());
    // Between 1 and 16 rows are shown. Forty names with rows of 17 and a frame of 2 give 16 * 17 +
    // 2 = 274, and the rest is reached with the scroll bar.
    const int rows = std::clamp(ListBox1->count(), 1, 16);
    // The scroll bar and the items' own margins beside the longest name.
    const int scrollBar = ListBox1->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, ListBox1);
    QSize size(widest + frame + scrollBar + 4 * metrics.averageCharWidth(), rows * rowHeight + frame);
    // A point off all screens has no screen of its own, so the primary one sets the limit for the
    // size.
    if (const QScreen *screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        size = size.boundedTo(area.size());
    }
    resize(size);
}

void TFormListbox::keyPressEvent(QKeyEvent *event)
{
    // Return accepts even when no name is selected. The form then finds no selection and treats it
    // like an abort.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event); // Escape rejects
}

bool TFormListbox::eventFilter(QObject *watched, QEvent *event)
{
    // The click lands on the list's viewport and not on the dialog, so it is caught here.
    // Returning true keeps the list from handling the same click.
    if (watched == ListBox1->viewport() && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---- TFMIV20Log

TFMIV20Log::TFMIV20Log(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FMIV20Log"));
    setWindowTitle(QStringLiteral("ZAPRA V10 - Import log"));
    auto *layout = new QVBoxLayout(this);
    memoLogErrors = new QPlainTextEdit(this);
    memoLogErrors->setObjectName(QStringLiteral("memoLogErrors"));
    memoLogErrors->setReadOnly(true);
    memoLogErrors->setLineWrapMode(QPlainTextEdit::NoWrap);
    memoLogErrors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memoLogErrors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    layout->addWidget(memoLogErrors);
    btnOK = new QPushButton(QStringLiteral("Ok"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);
    layout->addLayout(buttons);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    resize(1018, 740);
}

void TFMIV20Log::SetLogText(const QString &text)
{
    // fText keeps the text with the line ends it came with. The copy for the edit gets plain line
    // feeds.
    fText = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    memoLogErrors->setPlainText(shown);
}

// ---- TFMIV20

void TFMIV20::ShowColumnNamesHint()
{
    // The sentence is the program's, the titles in quotes are the files'
    // own names: only the sentence follows the language.
    const auto &fields = ImportFieldNames();
    // The fields are picked by their fixed positions in the table of ImportFieldNames. If that
    // table is reordered, the numbers below must follow, or the hint shows the wrong titles.
    const auto quoted = [&fields](int index) { return QStringLiteral("\"%1\"").arg(fields[std::size_t(index)].Name); };
    // The first arg call fills %1 to %9 together. %10 and %11 are then the lowest markers left and
    // are filled by the second call.
    SetDataText(ColumnNamesHint,
                TranslatedWindowText(
                    QStringLiteral("Column titles taken: hanger mark %1, configuration %2 (1-99 after S, C or Y, or "
                                   "101-399), headroom %3 (or elevations %4, %5, %6), load %7, pipe %8, movement %9 "
                                   "%10 %11. A click on a column title lists every name."))
                    .arg(quoted(15), quoted(38), quoted(3), quoted(10), quoted(11), quoted(12), quoted(1), quoted(20),
                         quoted(7))
                    .arg(quoted(8), quoted(9)));
}

void TFMIV20::FormTextsRead()
{
    TTravikForm::FormTextsRead();
    // The hint is put together from a sentence and the field names, so it is built again once the
    // base class has read its texts.
    ShowColumnNamesHint();
}

// Builds the window, connects the handlers and then sets the start state. What needs a loaded file
// starts disabled and is switched on by EnableAfterLoad; the protocol button and its menu entry
// wait for the end of a run.
TFMIV20::TFMIV20(QWidget *owner) : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV20"));
    FMIV20 = this;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MainMenu1"));
    layout->setMenuBar(menu);
    QMenu *file = menu->addMenu(QStringLiteral("&File"));
    ImportDataFromFile1 = file->addAction(QStringLiteral("&Import data from file"));
    LoadFieldAssignment1 = file->addAction(QStringLiteral("&Load Field Assignment"));
    SaveFieldAssignment1 = file->addAction(QStringLiteral("&Save Field Assignment"));
    file->addSeparator();
    Exit1 = file->addAction(QStringLiteral("E&xit"));
    QMenu *edit = menu->addMenu(QStringLiteral("&Edit"));
    Defaultoptions1 = edit->addAction(QStringLiteral("Default &options"));
    Setfirstrowtoimport1 = edit->addAction(QStringLiteral("Set &import range"));
    QMenu *action = menu->addMenu(QStringLiteral("&Action"));
    Generatesupports1 = action->addAction(QStringLiteral("&Generate supports"));
    Showsupportgenerationprotocol1 = action->addAction(QStringLiteral("Show support generation &protocol"));
    const std::pair<QAction *, const char *> actionNames[] = {
        {ImportDataFromFile1, "ImportDataFromFile1"}, {LoadFieldAssignment1, "LoadFieldAssignment1"},
        {SaveFieldAssignment1, "SaveFieldAssignment1"}, {Exit1, "Exit1"},
        {Defaultoptions1, "Defaultoptions1"}, {Setfirstrowtoimport1, "Setfirstrowtoimport1"},
        {Generatesupports1, "Generatesupports1"}, {Showsupportgenerationprotocol1, "Showsupportgenerationprotocol1"}};
    for (const auto &[item, name] : actionNames)
        item->setObjectName(QLatin1String(name));
    for (QAction *item : {LoadFieldAssignment1, SaveFieldAssignment1, Setfirstrowtoimport1, Generatesupports1,
                          Showsupportgenerationprotocol1})
        item->setEnabled(false);

    auto *tools = new QHBoxLayout;
    // An empty caption makes a button with an icon alone, which then needs a hint. An empty hint
    // falls back to the caption.
    const auto button = [this, tools](const char *name, const QString &caption, const QString &hint, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(name));
        b->setText(caption);
        b->setToolTip(hint.isEmpty() ? caption : hint);
        b->setIcon(StandardIcon(this, icon));
        b->setIconSize(QSize(24, 24));
        b->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(64, 48);
        tools->addWidget(b);
        return b;
    };
    ENDE = button("ENDE", QString(), QStringLiteral("Return to main menu"), QStyle::SP_DialogCloseButton);
    OptionBtn = button("OptionBtn", QStringLiteral("Settings"), QString(), QStyle::SP_FileDialogDetailedView);
    ImportDataBtn = button("ImportDataBtn", QStringLiteral("Select"), QString(), QStyle::SP_DialogOpenButton);
    LoadFieldAssignBtn = button("LoadFieldAssignBtn", QStringLiteral("Open"), QString(), QStyle::SP_FileDialogStart);
    SaveFieldAssignBtn = button("SaveFieldAssignBtn", QStringLiteral("Save"), QString(), QStyle::SP_DialogSaveButton);
    GenerateSupBtn = button("GenerateSupBtn", QStringLiteral("Start"), QString(), QStyle::SP_MediaPlay);
    ShowProtocolBtn = button("ShowProtocolBtn", QStringLiteral("Protocol"), QString(), QStyle::SP_FileDialogContentsView);
    BexcelExport = button("BexcelExport", QString(), QStringLiteral("Selected Import data with column assignment to Excel "),
                          QStyle::SP_ArrowRight);
    BitBtn1 = button("BitBtn1", QStringLiteral("List"), QString(), QStyle::SP_FileDialogListView);
    BitBtn1->setVisible(false);
    for (QToolButton *b : {LoadFieldAssignBtn, SaveFieldAssignBtn, GenerateSupBtn, ShowProtocolBtn, BexcelExport})
        b->setEnabled(false);
    tools->addSpacing(16);
    const auto spin = [this, tools](const char *name, const QString &label) {
        auto *caption = new QLabel(label, this);
        auto *s = new QSpinBox(this);
        s->setObjectName(QLatin1String(name));
        // The limits are provisional. Loading a file sets the upper one to its number of rows, and
        // later the two inputs bound each other.
        s->setRange(1, 500);
        s->setValue(1);
        s->setEnabled(false);
        s->setMinimumWidth(80);
        caption->setBuddy(s);
        auto *column = new QVBoxLayout;
        column->addWidget(caption);
        column->addWidget(s);
        tools->addLayout(column);
        return s;
    };
    FirstImportRow = spin("FirstImportRow", QStringLiteral("First Row"));
    LastImportRow = spin("LastImportRow", QStringLiteral("Last Row"));
    tools->addStretch();
    layout->addLayout(tools);

    // The titles a file's header row must carry for the fields most files
    // have; any other column gets its name from the list under its title.
    ColumnNamesHint = new QLabel(this);
    ShowColumnNamesHint();
    ColumnNamesHint->setObjectName(QStringLiteral("ColumnNamesHint"));
    ColumnNamesHint->setWordWrap(true);
    layout->addWidget(ColumnNamesHint);

    ImportDataGrid = new TImportDataGrid(this);
    ImportDataGrid->setObjectName(QStringLiteral("ImportDataGrid"));
    // Fifteen blank columns and one blank row stand in until a file is read.
    ImportDataGrid->Model()->Reset(15, 2);
    ImportDataGrid->setEnabled(false);
    layout->addWidget(ImportDataGrid, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(500);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(500);

    const auto zfgDialog = [this](const char *name, bool save) {
        auto *d = new QFileDialog(this);
        d->setObjectName(QLatin1String(name));
        d->setOption(QFileDialog::DontUseNativeDialog);
        d->setNameFilter(QStringLiteral("ZAPRA User Config File (*.ZFG)"));
        // A name typed without an ending gets this one, so "pipes" is saved as "pipes.ZFG".
        d->setDefaultSuffix(QStringLiteral("ZFG"));
        d->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        d->setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        StartInUserFolder(*d);
        SizeImportFileDialog(*d);
        return d;
    };
    OpenDialogZFG = zfgDialog("OpenDialogZFG", false);
    SaveDialogZFG = zfgDialog("SaveDialogZFG", true);

    // The handlers open their windows through these members instead of calling exec themselves.
    // Whoever replaces one after the construction decides the answer without a window appearing.
    ExecuteFileDialog = [](QFileDialog &dialog) { return dialog.exec() == QDialog::Accepted; };
    ExecutePickList = [](TFormListbox &list) { return list.exec(); };
    ExecuteLog = [](TFMIV20Log &log) {
        // In unattended mode nobody could close a modal window, and the run would stand still. The
        // text goes to the error output instead.
        if (UnattendedMode())
            QTextStream(stderr) << log.windowTitle() << ": " << TerminalLineEnds(log.LogText()) << '\n';
        else
            log.exec();
    };
    ShowOptions = [](const QPoint &centre) { ShowImportOptions(centre); };

    connect(ENDE, &QToolButton::clicked, this, [this] { Exit1Click(); });
    connect(Exit1, &QAction::triggered, this, [this] { Exit1Click(); });
    connect(OptionBtn, &QToolButton::clicked, this, [this] { Guarded(this, [this] { Defaultoptions1Click(); }); });
    connect(Defaultoptions1, &QAction::triggered, this, [this] { Guarded(this, [this] { Defaultoptions1Click(); }); });
    connect(Setfirstrowtoimport1, &QAction::triggered, this, [this] { Setfirstrowtoimport1Click(); });
    for (QObject *source : {static_cast<QObject *>(ImportDataBtn), static_cast<QObject *>(ImportDataFromFile1)}) {
        const auto run = [this] { Guarded(this, [this] { ImportDataBtnClick(); }); };
        if (auto *b = qobject_cast<QToolButton *>(source))
            connect(b, &QToolButton::clicked, this, run);
        else
            connect(static_cast<QAction *>(source), &QAction::triggered, this, run);
    }
    connect(LoadFieldAssignBtn, &QToolButton::clicked, this, [this] { Guarded(this, [this] { LoadFieldAssignBtnClick(); }); });
    connect(LoadFieldAssignment1, &QAction::triggered, this, [this] { Guarded(this, [this] { LoadFieldAssignBtnClick(); }); });
    connect(SaveFieldAssignBtn, &QToolButton::clicked, this, [this] { Guarded(this, [this] { SaveFieldAssignBtnClick(); }); });
    connect(SaveFieldAssignment1, &QAction::triggered, this, [this] { Guarded(this, [this] { SaveFieldAssignBtnClick(); }); });
    connect(GenerateSupBtn, &QToolButton::clicked, this, [this] { Guarded(this, [this] { GenerateSupBtnClick(); }); });
    connect(Generatesupports1, &QAction::triggered, this, [this] { Guarded(this, [this] { GenerateSupBtnClick(); }); });
    connect(ShowProtocolBtn, &QToolButton::clicked, this, [this] { Guarded(this, [this] { ShowProtocolBtnClick(); }); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { Guarded(this, [this] { ShowProtocolBtnClick(); }); });
    connect(Showsupportgenerationprotocol1, &QAction::triggered, this,
            [this] { Guarded(this, [this] { ShowProtocolBtnClick(); }); });
    connect(BexcelExport, &QToolButton::clicked, this, [this] { Guarded(this, [this] { BexcelExportClick(BexcelExport); }); });
    connect(FirstImportRow, &QSpinBox::valueChanged, this, [this] { FirstImportRowChange(); });
    connect(LastImportRow, &QSpinBox::valueChanged, this, [this] { LastImportRowChange(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    connect(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    ImportDataGrid->OnMouseDown = [this](Qt::MouseButton b, const QPoint &p) { ImportDataGridMouseDown(b, p); };
    ImportDataGrid->OnMouseUp = [this](Qt::MouseButton b, const QPoint &p) {
        Guarded(this, [&] { ImportDataGridMouseUp(b, p); });
    };

    // ---- FormCreate
    OptionsChecked = false;
    ImportDataGrid->setColumnWidth(0, 60);
    // A reader must exist before the first file is loaded, because ImportDataBtnClick takes the
    // file dialog and the filter index over from it.
    ImportData = std::make_unique<TImportData>();
    ImportData->OpenDialogImportFile = ShowImportFileDialog;
    SetSubTitle(QStringLiteral("Read support data"));
    ImportDataGrid->SetCells(0, 0, ImportResNumber());
    ImportDataGrid->SetCells(1, 0, ImportResInclude());
    FormCreate();
    importing = false;
    ClearSupportRecord(); // K_DAT_BEARB today
    NoAction = true;
    // FillPickList does nothing without this list, so the list has to be made before the call that
    // fills it.
    fFormListbox = std::make_unique<TFormListbox>(this);
    FillPickList();
    resize(900, 600);
}

TFMIV20::~TFMIV20()
{
    // A newer form may have put itself into FMIV20 in the meantime. Its pointer must survive the
    // end of this one.
    if (FMIV20 == this)
        FMIV20 = nullptr;
}

bool TFMIV20::event(QEvent *e)
{
    // The base class handles the event first, so the window is active by the time FormActivate
    // runs. FormActivate runs at each activation, also when the user comes back from another
    // window.
    const bool result = TTravikForm::event(e);
    if (e->type() == QEvent::WindowActivate)
        FormActivate();
    return result;
}

void TFMIV20::keyPressEvent(QKeyEvent *e)
{
    // Plain Escape takes the same way out as the Exit command, by close().
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TTravikForm::keyPressEvent(e);
}

void TFMIV20::done(int result)
{
    // Cleans up before the base class ends the dialog. FormClose remembers that it has run, so a
    // second call of done does no harm.
    FormClose();
    TTravikForm::done(result);
}

void TFMIV20::FormActivate()
{
    // A run keeps the row it is working on in KFields and lets the event loop run in between.
    // Loading the defaults on an activation at that moment would overwrite the row.
    if (!importing) {
        LoadUserDefaults();
        StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Attention : "))
                                + TranslatedWindowText(ImpOpt_FeetInchInput
                                                           ? QStringLiteral("Import data values will be read in as UNC dimensions!")
                                                           : QStringLiteral("Import data values will be read in as kN, mm, \u00b0C units!")));
    }
    qCDebug(ImportFormLog).noquote() << "Activated, file to load:" << (CmdLineImportFile.isEmpty() ? QStringLiteral("none") : CmdLineImportFile);
    // Loaded once: loading empties the name. Queued, so that the boxes of
    // loading do not open inside the activation.
    if (!CmdLineImportFile.isEmpty())
        QTimer::singleShot(0, this, [this] {
            // Two activations can queue two calls before the first one runs. The first empties the
            // name, and the second finds nothing left to load.
            if (!CmdLineImportFile.isEmpty())
                Guarded(this, [this] { ImportDataBtnClick(); });
        });
}

void TFMIV20::FormClose()
{
    if (fClosed)
        return;
    fClosed = true;
    // A run takes its starting value from this flag, so it is not left set for whatever uses the
    // record next.
    KFields.K_ZUG_DRUCK_KZ = false;
    if (DM_ZAPRA_PRJDB != nullptr) {
        // The two tables are shared with the rest of the program, and a filter left on them would
        // hide rows from their other users.
        for (zapra::db::Dataset *table : {&DM_ZAPRA_PRJDB->KONSTR, &DM_ZAPRA_PRJDB->KONBTL}) {
            table->setFiltered(false);
            table->setFilter(zapra::db::Filter());
        }
    }
    // From here on there is no pick list, which is why FillPickList, PickListIndexOf and the mouse
    // handler test for it.
    fFormListbox.reset();
}

void TFMIV20::Exit1Click() { close(); }

void TFMIV20::Defaultoptions1Click()
{
    ShowOptions(QPoint(x() + width() / 2, y() + height() / 2));
    // Set however the dialog was left, as ShowOptions returns nothing. The options then do not
    // open by themselves again for this form.
    OptionsChecked = true;
}

void TFMIV20::Setfirstrowtoimport1Click()
{
    FormMsgInfoOk(this, QStringLiteral("Please use the input fields \"First Row\" & \"Last Row\"."));
}

// Reads a file into a new reader, and on success exchanges the reader, resets the row range, fills
// the grid and tries to name the columns. The steps build on each other: the grid is filled from
// the new reader, and the automatic naming needs the filled grid, a complete pick list and the
// name of the column list file.
void TFMIV20::ImportDataBtnClick()
{
    QString name = CmdLineImportFile;
    // A file named at the start is read straight away. Without one, the settings are shown before
    // the first import.
    if (name.isEmpty() && !OptionsChecked)
        Defaultoptions1Click();
    CurrentImportFile.clear();
    CurrentImportZFGFile.clear();
    // Emptied before the read, so that the next activation of the window does not load the same
    // file again.
    CmdLineImportFile.clear();

    // The file is read by a reader of its own: one that refuses it leaves
    // the grid and the reader it was filled from as they were.
    auto candidate = std::make_unique<TImportData>();
    candidate->OpenDialogImportFile = ImportData->OpenDialogImportFile;
    candidate->SetFilterIndex(ImportData->FilterIndex());
    const bool read = candidate->ReadFileData(name);
    // Taken back even when the read fails, so the next attempt starts with the file type chosen
    // last.
    ImportData->SetFilterIndex(candidate->FilterIndex());
    if (!read)
        return;
    ImportData = std::move(candidate);

    CurrentImportFile = name;
    CurrentImportZFGFile = ColumnListFileName(name);
    // The captions of the previous file had taken their names out of the list. The new file starts
    // with all of them on offer.
    FillPickList();
    {
        TWaitCursor wait;
        ImportDataGrid->Model()->Reset(15, 2);
        const int rows = ImportData->Rows();
        const int cols = ImportData->Cols();
        {
            // Setting the inputs would otherwise start the range timers, which would refill a grid
            // that is just being filled. AutoAdjust bars the change handlers for the same stretch.
            const QSignalBlocker first(FirstImportRow);
            const QSignalBlocker last(LastImportRow);
            AutoAdjust = false;
            FirstImportRow->setValue(1);
            PrevFirstRow = 1;
            // The limit goes up before the value, because a spin box cuts a value to its current
            // maximum: with the initial 500, a file of 800 rows would end at row 500.
            LastImportRow->setMaximum(rows);
            LastImportRow->setValue(rows);
            PrevLastRow = LastImportRow->value();
            FirstImportRow->setMaximum(LastImportRow->value());
            LastImportRow->setMinimum(FirstImportRow->value());
            AutoAdjust = true;
        }
        TImportGridModel *model = ImportDataGrid->Model();
        // Two columns more than the file, for the number and the include flag, and no data rows
        // yet; SetRows brings them in one go.
        model->Reset(cols + 2, 1);
        std::vector<TImportGridModel::TRow> grid;
        grid.reserve(static_cast<std::size_t>(std::max(rows, 0)));
        for (int r = 1; r <= rows; ++r)
            grid.push_back(FreshGridRow(r));
        model->SetRows(std::move(grid));
        ImportDataGrid->setColumnWidth(0, 60);
    }
    AutomaticAssignment();
    EnableAfterLoad();
    QStringList bound;
    for (int col = 2; col < ImportDataGrid->ColCount(); ++col)
        bound << ImportDataGrid->Cells(col, 0);
    qCDebug(ImportFormLog).noquote() << "Loaded" << CurrentImportFile << "rows" << ImportData->Rows() << "captions"
                                     << bound.join(QLatin1Char('|'));
}

// Builds the grid row of one data row, ticked for import. The reader counts its columns from 1 and
// the grid has two of its own in front, so column 1 of the file lands in grid column 2.
TImportGridModel::TRow TFMIV20::FreshGridRow(int dataRow) const
{
    const int cols = ImportData->Cols();
    TImportGridModel::TRow row(static_cast<std::size_t>(cols + 2));
    row[0] = QString::number(dataRow);
    row[1] = True;
    for (int k = 1; k <= cols; ++k)
        row[static_cast<std::size_t>(k + 1)] = ImportData->Cells(dataRow, k);
    return row;
}

// Names the columns from the best source at hand. Names given by the reader are used when its
// format is known and the file has enough columns for them; otherwise a column list file beside
// the import file is offered. If neither applies, a message tells the user, who can still pick the
// names by clicking the titles.
void TFMIV20::AutomaticAssignment()
{
    QStringList names;
    try {
        names = ImportData->FieldAssociation();
    } catch (const std::exception &) {
        // A reader that fails to give names is treated as one that has none, so the rows already
        // in the grid stay usable.
        names.clear();
    }
    const int n = static_cast<int>(names.size());
    const int c = ImportData->Cols();
    const bool known = ImportData->FormatKnown();
    if (known && c >= n) {
        QString lines;
        // Names are assigned by position. With 12 columns and 10 names, the last two columns stay
        // without a caption.
        for (int i = 1; i <= c && i <= n; ++i) {
            const QString &name = names.at(i - 1);
            const int at = PickListIndexOf(name);
            if (at < fFormListbox->Count() && !name.isEmpty()) {
                ImportDataGrid->SetCells(i + 1, 0, name);
                // Taking the name out keeps it from being given twice. If the reader names two
                // columns alike, the second is no longer found in the list and is reported as
                // unknown.
                fFormListbox->DeleteItem(at);
            } else if (at < fFormListbox->Count()) {
                lines += QStringLiteral("Column") + QString::asprintf(" %d : ", i) + QStringLiteral("No name specified !")
                         + QStringLiteral("\r\n");
            } else {
                lines += QStringLiteral("Column") + QString::asprintf(" %d : ", i) + QLatin1Char('"') + name
                         + QLatin1Char('"') + QLatin1Char(' ') + QStringLiteral("\r\n");
            }
        }
        if (!lines.isEmpty()) {
            // Columns left without a name are listed in a log window; the columns already named
            // keep their captions.
            try {
                TFMIV20Log log(this);
                log.SetLogText(QLatin1String(AutoAssigned) + QStringLiteral("\r\n\r\n")
                               + QStringLiteral("There were some errors in the field names !") + QStringLiteral("\r\n")
                               + QStringLiteral("This columns were not assigned to a field name !") + QStringLiteral("\r\n\r\n")
                               + QStringLiteral("The following field names are unknown or not specified:")
                               + QStringLiteral("\r\n\r\n") + lines);
                log.resize(1018, 740);
                SetFormSizeAndStateRec(&log, SizeAndState());
                ExecuteLog(log);
            } catch (const std::exception &) {
                // The log is a courtesy: the assignment stands without it.
            }
        } else {
            FormMsgInfoOk(this, QLatin1String(AutoAssigned));
        }
        return;
    }
    if (known && n != 0 && c != n) {
        FormMsgWarningOk(this, QLatin1String(NotPossible) + QStringLiteral("\r")
                                   + QStringLiteral("Count of data fields does not match with header titles!"));
        return;
    }
    // A column list beside the file is offered; declined, the columns stay
    // unassigned as without one.
    if (QFileInfo::exists(CurrentImportZFGFile)
        && FormMsgConfirmYesNo(this, QStringLiteral("Should the ZAPRA User Config File (%1) be used for automatic field "
                                                    "assignment?")
                                         .arg(CurrentImportZFGFile))
               == mrYes) {
        try {
            NoAction = false;
            LoadColumnList(CurrentImportZFGFile);
            NoAction = true;
            FormMsgInfoOk(this, QLatin1String(AutoAssigned));
        } catch (const std::exception &e) {
            NoAction = true;
            FormMsgErrorOk(this, QStringLiteral("Error occured during field assignment:") + QStringLiteral("\n")
                                     + QString::fromUtf8(e.what()));
        }
        return;
    }
    FormMsgWarningOk(this, QLatin1String(NotPossible));
}

void TFMIV20::EnableAfterLoad()
{
    // Done even when the automatic naming failed, because the user then needs the grid and the
    // column list commands to name the columns.
    for (QWidget *w : {static_cast<QWidget *>(FirstImportRow), static_cast<QWidget *>(LastImportRow),
                       static_cast<QWidget *>(LoadFieldAssignBtn), static_cast<QWidget *>(GenerateSupBtn),
                       static_cast<QWidget *>(SaveFieldAssignBtn), static_cast<QWidget *>(ImportDataGrid),
                       static_cast<QWidget *>(BexcelExport)})
        w->setEnabled(true);
    for (QAction *a : {LoadFieldAssignment1, SaveFieldAssignment1, Setfirstrowtoimport1, Generatesupports1})
        a->setEnabled(true);
}

void TFMIV20::LoadColumnList(const QString &fileName)
{
    // Read before anything is changed, so a file that cannot be read leaves captions and pick list
    // as they were.
    const QStringList lines = ReadColumnListFile(fileName);
    FillPickList();
    const int cols = ImportDataGrid->ColCount();
    // Line i of the file names grid column i + 2: the first line belongs to the first file column,
    // the second to the next. Lines beyond the last column are ignored. A name missing from the
    // pick list is still shown as a caption, but BuildColumnTable finds no field for it.
    for (int i = 0; i < lines.size() && i + 2 < cols; ++i) {
        const QString &line = lines.at(i);
        ImportDataGrid->SetCells(i + 2, 0, line);
        if (!line.isEmpty()) {
            const int at = PickListIndexOf(line);
            if (at < fFormListbox->Count())
                fFormListbox->DeleteItem(at);
        }
    }
}

void TFMIV20::LoadFieldAssignBtnClick()
{
    const QFileInfo zfg(CurrentImportZFGFile);
    const QFileInfo import(CurrentImportFile);
    // The dialog opens on the column list belonging to the import file if there is one, otherwise
    // in the folder of the import file with no name entered.
    if (!CurrentImportZFGFile.isEmpty() && zfg.exists()) {
        OpenDialogZFG->setDirectory(zfg.absolutePath());
        OpenDialogZFG->selectFile(zfg.fileName());
    } else if (!CurrentImportFile.isEmpty() && import.exists()) {
        OpenDialogZFG->setDirectory(import.absolutePath());
        OpenDialogZFG->selectFile(QString());
    }
    if (!ExecuteFileDialog(*OpenDialogZFG))
        return;
    const QString file = OpenDialogZFG->selectedFiles().value(0);
    if (file.isEmpty())
        return;
    NoAction = false;
    try {
        LoadColumnList(file);
    } catch (const zapra::ETextFileError &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    NoAction = true;
}

void TFMIV20::SaveFieldAssignBtnClick()
{
    const QFileInfo zfg(CurrentImportZFGFile);
    if (!CurrentImportZFGFile.isEmpty()) {
        SaveDialogZFG->setDirectory(zfg.absolutePath());
        SaveDialogZFG->selectFile(zfg.fileName());
    }
    if (!ExecuteFileDialog(*SaveDialogZFG))
        return;
    const QString file = SaveDialogZFG->selectedFiles().value(0);
    if (file.isEmpty())
        return;
    QStringList captions;
    // Unnamed columns are passed on as empty texts. Leaving them out would shift the later names,
    // as LoadColumnList assigns them by position.
    for (int col = 2; col < ImportDataGrid->ColCount(); ++col)
        captions << ImportDataGrid->Cells(col, 0);
    try {
        WriteColumnListFile(file, captions);
    } catch (const zapra::ETextFileError &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

// A press on a title is merely remembered here, and the release opens the pick list. The include
// flag changes on the press itself.
void TFMIV20::ImportDataGridMouseDown(Qt::MouseButton button, const QPoint &pos)
{
    int col = 0;
    int row = 0;
    if (!ImportDataGrid->MouseToCell(pos, col, row))
        return;
    // The number and include columns cannot be named, so their titles are left out.
    if (row == 0 && col > 1) {
        SaveXpos = pos.x();
        SaveYpos = pos.y();
    }
    if (button == Qt::LeftButton && col == 1 && row >= 1) {
        const QString text = ImportDataGrid->Cells(1, row);
        // A text other than the two flags stays as it is, so a greyed box does not change on a
        // click.
        if (text == True)
            ImportDataGrid->SetCells(1, row, False);
        else if (text == False)
            ImportDataGrid->SetCells(1, row, True);
    }
}

// Lets the user choose the caption of the title pressed before. The pressed position counts, not
// the one of the release, so dragging away still opens the list for the first title. Negative
// coordinates mean that no press is waiting.
void TFMIV20::ImportDataGridMouseUp(Qt::MouseButton, const QPoint &)
{
    if (SaveXpos < 0 || SaveYpos < 0 || !fFormListbox)
        return;
    int col = 0;
    int row = 0;
    if (!ImportDataGrid->MouseToCell(QPoint(SaveXpos, SaveYpos), col, row) || row != 0 || col <= 1)
        return;
    // Cleared before the list starts an event loop of its own, so one press opens one list.
    SaveXpos = -1;
    SaveYpos = -1;

    TFormListbox &list = *fFormListbox;
    const QString caption = ImportDataGrid->Cells(col, 0);
    // The column's present name had been taken out of the list. It returns as a choice, and is
    // removed again below if the user aborts.
    if (!caption.isEmpty())
        list.AddItem(caption);
    const QRect title = ImportDataGrid->CellRect(col, 0);
    QPoint at = ImportDataGrid->mapToGlobal(QPoint(title.left(), title.bottom() + 1));
    list.FitToItems(at);
    const int formRight = mapToGlobal(QPoint(width(), 0)).x();
    // The list stays 5 pixels inside the form's right edge. With that edge at 1000, a list of
    // width 120 wanted at 950 moves to 875.
    if (at.x() + list.width() > formRight - 5)
        at.setX(formRight - 5 - list.width());
    // Kept on the screen: a list under a title low on the form opens above it.
    if (const QScreen *screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        if (at.y() + list.height() > area.bottom())
            at.setY(std::max(area.top(), area.bottom() - list.height()));
        at.setX(std::max(area.left(), at.x()));
    }
    list.move(at);

    // The list is used again for each title. Without this, Return could accept the name selected
    // the last time.
    list.ListBox1->setCurrentRow(-1);
    list.ListBox1->clearSelection();
    const int result = ExecutePickList(list);
    const QString chosen = list.SelectedText();
    const bool picked = result == QDialog::Accepted && list.ListBox1->currentItem() != nullptr
                        && list.ListBox1->currentItem()->isSelected();
    if (picked) {
        ImportDataGrid->SetCells(col, 0, chosen);
        // The empty name is a proper choice that clears the caption. It stays in the list, as
        // several columns may go without a name.
        if (!chosen.isEmpty()) {
            const int index = PickListIndexOf(chosen);
            if (index < list.Count())
                list.DeleteItem(index);
        }
    } else if (!caption.isEmpty()) {
        // Aborted, so the column keeps its caption and that name must not be on offer for another
        // column.
        const int index = PickListIndexOf(caption);
        if (index < list.Count())
            list.DeleteItem(index);
    }
}

void TFMIV20::FirstImportRowChange()
{
    if (!AutoAdjust)
        return;
    // Each change starts the 500 ms wait afresh. Typing 120 quickly refills the grid once, and not
    // for 1, 12 and 120.
    Timer1->stop();
    Timer1->start();
}

void TFMIV20::LastImportRowChange()
{
    if (!AutoAdjust)
        return;
    Timer2->stop();
    Timer2->start();
}

void TFMIV20::Timer1Timer() { RangeTimer(true); }

void TFMIV20::Timer2Timer() { RangeTimer(false); }

// Brings the changed input within its limits, adjusts the limit of the other one and refills the
// grid. Both inputs are locked meanwhile, and the local object unlocks them on each way out, the
// early return included.
void TFMIV20::RangeTimer(bool firstRow)
{
    // One refill takes both values, so a wait still running for the other input is dropped as
    // well.
    Timer1->stop();
    Timer2->stop();
    FirstImportRow->setEnabled(false);
    LastImportRow->setEnabled(false);
    struct TEnableAgain
    {
        TFMIV20 *form;
        ~TEnableAgain()
        {
            form->FirstImportRow->setEnabled(true);
            form->LastImportRow->setEnabled(true);
        }
    } enableAgain{this};
    TWaitCursor wait;

    QSpinBox *edit = firstRow ? FirstImportRow : LastImportRow;
    // An input that was emptied for typing has no new value yet, and the grid keeps its range.
    if (edit->cleanText().trimmed().isEmpty())
        return;
    // Correcting the values below would otherwise count as a change and start the timers again.
    const QSignalBlocker blockFirst(FirstImportRow);
    const QSignalBlocker blockLast(LastImportRow);
    // std::clamp requires a lower bound that is not above the upper one, which the inner max
    // ensures.
    int value = std::clamp(edit->value(), edit->minimum(), std::max(edit->minimum(), edit->maximum()));
    if (firstRow) {
        // The first row cannot pass the last: 40 entered with the last row at 30 becomes 30. The
        // other branch does the same the other way round.
        value = std::min(value, LastImportRow->value());
        FirstImportRow->setValue(value);
        if (value != PrevFirstRow)
            LastImportRow->setMinimum(value);
    } else {
        value = std::max(value, FirstImportRow->value());
        LastImportRow->setValue(value);
        FirstImportRow->setMaximum(value);
    }
    try {
        ApplyRange(FirstImportRow->value(), LastImportRow->value());
    } catch (const std::exception &) {
        // A refill that fails leaves the grid as far as it got.
    }
}

// Refills the grid for a new range and keeps the rows that were already there, together with their
// include flags. Data row r was at r - PrevFirstRow. Going from 5..10 to 8..12, row 8 is moved
// from index 3, while rows 11 and 12 would be at 6 and 7 of six old rows and are read anew. A row
// that left the range and comes back is therefore ticked again.
void TFMIV20::ApplyRange(int first, int last)
{
    TImportGridModel *model = ImportDataGrid->Model();
    std::vector<TImportGridModel::TRow> old = model->TakeRows();
    std::vector<TImportGridModel::TRow> rows;
    rows.reserve(static_cast<std::size_t>(std::max(last - first + 1, 0)));
    for (int r = first; r <= last; ++r) {
        const long long at = static_cast<long long>(r) - PrevFirstRow;
        if (at >= 0 && static_cast<std::size_t>(at) < old.size())
            rows.push_back(std::move(old[static_cast<std::size_t>(at)]));
        else
            rows.push_back(FreshGridRow(r));
    }
    model->SetRows(std::move(rows));
    // Changed after the loop, which still needs the old start to find the rows.
    PrevFirstRow = first;
    PrevLastRow = last;
}

void TFMIV20::GenerateSupBtnClick()
{
    // A function set from outside replaces the run of this form.
    if (GenerateSupports)
        GenerateSupports(*this);
    else
        RunGeneration();
}

// Stores one support per ticked row. For each row the shared record is cleared, loaded with the
// user's defaults and given a running number before GenerateRow fills and saves it. Supports
// collect in a batch that is committed by count, by time, before a question and at the end, so a
// failure costs the open batch and not the rows committed earlier. Cancel, used up numbers, a
// refused counter or an exception end the run early.
void TFMIV20::RunGeneration()
{
    CalcInputs.AnswerAllGiven = false;
    bool warnings = false;
    bool errors = false;
    bool stopped = false;
    bool counterRefused = false;
    TImportRowConverter converter;
    converter.StartRun();
    // Read before the loop, because the record is cleared for each row and the flag is put back
    // there.
    const bool tension = KFields.K_ZUG_DRUCK_KZ;
    bool anyCaption = false;
    for (int col = 2; col < ImportDataGrid->ColCount(); ++col)
        anyCaption = anyCaption || !ImportDataGrid->Cells(col, 0).isEmpty();
    // Without a single caption no cell would reach a field, so the run ends before anything is
    // changed in the database.
    if (!anyCaption) {
        FormMsgErrorOk(this, QStringLiteral("The columns of the grid must first\rbe attached to ZAPRA field names !"));
        return;
    }
    ProtocolFailureReported = false;
    // Held in an optional so that the cursor can be given back before the closing messages, ahead
    // of the end of the scope.
    std::optional<TWaitCursor> wait(std::in_place);
    LoadUserDefaults();
    // Put back for each row, since a row that overrides a drawing sets the user number found in
    // the file.
    const std::int32_t userNumber = KFields.K_NR;
    const TImportRunDefaults defaults{KFields.K_STANCHION_ZHL, KFields.K_AUFLAGER_KZ, KFields.K_ROHRLAGER_KZ};
    BuildColumnTable();
    TFPROGRESS progress(this);
    progress.setWindowTitle(QStringLiteral("Generating supports from Import data"));
    progress.AllowCancel();
    progress.ProgressBar1->SetMin(0);
    progress.ProgressBar1->SetMax(100);
    progress.CenterOn(this);
    progress.ShowNow();
    // Kept outside the loop and bound to the object below by reference. ResetImportRowFields
    // delivers the value anew for each row, and the last one is restored.
    bool savedCold = KFields.K_KALWAR_KZ;
    // Every way out of the run gives the boxes back, the user's cold-load
    // flag and the form's state (the progress window and the cursor go
    // with their scope).
    struct TRunState
    {
        TFMIV20 *form;
        bool &coldLoad;
        ~TRunState()
        {
            InteractiveMessages = true;
            KFields.K_KALWAR_KZ = coldLoad;
            form->importing = false;
        }
    } runState{this, savedCold};
    importing = true;
    InteractiveMessages = false;

    // The supports of the rows in work and their protocol rows, not yet
    // committed; the first grid row of the batch, for a failure's report.
    std::optional<TSupportBatch> batch;
    QElapsedTimer batchClock;
    // Age of the batch's transaction (its snapshot), across retaining commits.
    QElapsedTimer snapshotClock;
    int batchFirstRow = 0;
    const auto openBatch = [&](int row) -> TSupportBatch & {
        if (!batch) {
            batch.emplace();
            batchClock.start();
            snapshotClock.start();
        }
        // Apart from the opening above, because a batch that goes on after a commit also begins a
        // new stretch of rows. After a commit of rows 1 to 20, row 21 is entered here.
        if (batchFirstRow == 0)
            batchFirstRow = row;
        return *batch;
    };
    // `goOn`: the batch's transaction goes on after the commit (a retaining
    // commit), so that its prepared statements serve the whole run instead
    // of being prepared again after every commit. The run's last commit, and
    // one before a question to the user, end the transaction.
    const auto commitBatch = [&](int lastRow, bool goOn = false) {
        if (!batch)
            return;
        // A transaction older than GenerationSnapshotMs is ended even if more rows follow. The
        // next row then opens a new batch.
        goOn = goOn && snapshotClock.elapsed() < GenerationSnapshotMs;
        QString reason;
        const bool committed = goOn ? batch->CommitAndGoOn(&reason) : batch->Commit(&reason);
        // A batch whose commit failed is dropped too, so the following rows start with a fresh
        // one.
        if (!committed || !goOn)
            batch.reset();
        else
            batchClock.start();
        if (!committed) {
            errors = true;
            // One row stands for the whole lost stretch, under number 0, as none of its supports
            // was stored.
            AddProtocolRow(0, 0, QDateTime::currentDateTime(), QString(), 9990,
                           QStringLiteral("Rows %1 to %2 not stored: %3").arg(batchFirstRow).arg(lastRow).arg(reason));
        }
        batchFirstRow = 0;
    };

    int overrideAnswer = 0;
    QElapsedTimer eventsClock;
    eventsClock.start();
    QElapsedTimer labelClock;
    int labelPosition = -1;
    // The grid counts its caption line as a row, and here just the data rows matter.
    const int rows = ImportDataGrid->RowCount() - 1;
    // Declared outside the try block, because the handler names the row at which the run stopped.
    int row = 1;
    try {
        for (; row <= rows; ++row) {
            if (ImportDataGrid->Cells(1, row) == False) {
                AddProtocolRow(0, 0, QDateTime::currentDateTime(), QString(), 9999,
                               QStringLiteral("Import row %1 skipped due to unchecked option").arg(row));
            } else {
                // Clears what the previous row left behind. A field without a column in this file
                // would otherwise carry over from one support to the next. The defaults are loaded
                // after the clearing, as they go into the same record.
                ClearSupportRecord();
                KFields.K_ZUG_DRUCK_KZ = tension;
                ClearPartList();
                ClearExtraItems();
                ClearSupportResults();
                LoadUserDefaults();
                KFields.K_NR = userNumber;
                // The running number a new drawing of this row gets.
                const std::int32_t running = openBatch(row).NextNewNumber();
                KFields.K_LFD_NR = running;
                // Running numbers end at 99999. The break leads to the last commit below, so the
                // rows before this one are still stored.
                if (KFields.K_LFD_NR > 99999) {
                    stopped = true;
                    break;
                }
                savedCold = ResetImportRowFields(defaults);
                // The bar's position from the row itself: a fixed integer
                // step (100 / rows) never moves above 100 rows and ends
                // short of full between 51 and 99.
                const int position = static_cast<int>(static_cast<qint64>(row) * 100 / rows);
                // The label changes with the bar, at the last row, and when
                // rows are slow after ProgressLabelMs: a new text every row
                // had the window lay itself out and paint again every row,
                // about a tenth of a long run.
                if (position != labelPosition || row == rows || !labelClock.isValid()
                    || labelClock.elapsed() >= ProgressLabelMs) {
                    progress.Label1->setText(LoadResString(commontexts::RowOfRows).arg(row).arg(rows));
                    labelPosition = position;
                    labelClock.start();
                }
                // Painted when the loop runs next (below), with the label.
                progress.ProgressBar1->SetPositionUnpainted(position);
                // The first callback commits the rows before this one and ends the transaction,
                // ahead of a question. The second hands out the open batch, or a new one if that
                // commit closed it.
                GenerateRow(row, converter, running, overrideAnswer, warnings, errors,
                            [&] { commitBatch(row - 1); }, [&]() -> TSupportBatch & { return openBatch(row); });
                // Asked after the row, when the batch may have been closed in between; hence the
                // test that it exists.
                counterRefused = batch && batch->CounterRefused();
            }
            // Checked after skipped rows as well, so a long stretch of unticked rows does not hold
            // a started batch open beyond GenerationCommitMs. The transaction is not carried on
            // past the last row or after a refused counter.
            if (batch && (counterRefused || batch->Count() >= GenerationCommitEvery
                          || batchClock.elapsed() >= GenerationCommitMs))
                commitBatch(row, !counterRefused && row < rows);
            if (AfterGenerationRow)
                AfterGenerationRow(row);
            // The loop paints the window and takes Cancel. Run after every
            // row, it and the bar's painting were about a tenth of storing
            // a support; every GenerationEventsMs the window still moves
            // smoothly and Cancel answers as quickly to the eye.
            if (eventsClock.elapsed() >= GenerationEventsMs) {
                QCoreApplication::processEvents();
                eventsClock.start();
            }
            if (counterRefused)
                break;
            // On the last row there is nothing left to cancel, and the run ends as a complete one.
            if (progress.CancelRequested() && row < rows) {
                commitBatch(row);
                warnings = true;
                AddProtocolRow(0, 0, QDateTime::currentDateTime(), QString(), 9999,
                               QStringLiteral("Import canceled by the user; import row %1 and the rows after it were "
                                              "not processed")
                                   .arg(row + 1));
                break;
            }
        }
        // After a full pass the row stands one past the end, 41 for 40 rows, and the minimum
        // brings it back to 40. After a break it names the row reached. If that path has committed
        // already, no batch is open and the call does nothing.
        commitBatch(std::min(row, rows));
    } catch (const std::exception &e) {
        // What is stored stays stored; the rest of the run is reported.
        commitBatch(std::min(row, rows));
        errors = true;
        AddProtocolRow(0, 0, QDateTime::currentDateTime(), QString(), 5208,
                       QStringLiteral("Import stopped at row %1: %2").arg(row).arg(QString::fromUtf8(e.what())));
    }
    // The same things the scope object restores at the end, done earlier because message boxes
    // follow and need the normal state.
    InteractiveMessages = true;
    KFields.K_KALWAR_KZ = savedCold;
    progress.close();
    wait.reset();
    if (counterRefused)
        FormMsgErrorOk(this, QStringLiteral("Import canceled - Counter can not be stored!"));
    if (stopped) {
        FormMsgWarningOk(this, QStringLiteral("The drawing numbers of the user are used up.\r")
                                   + QStringLiteral("It is not possible to continue with a new support !"));
    } else {
        const TImportRunEnd end = ImportRunEndMessage(errors, warnings);
        if (end.type == mtError)
            FormMsgErrorOk(this, end.text);
        else
            FormMsgInfoOk(this, end.text);
        if (end.showProtocol && ShowProtocolAfterRun)
            ShowProtocolBtnClick();
    }
    ShowProtocolBtn->setEnabled(true);
    Showsupportgenerationprotocol1->setEnabled(true);
    importing = false;
}

// Converts one grid row, settles its drawing number, calculates and saves it, and writes its
// protocol rows. The outcome travels in two ways: K_FMT_NR holds 0 for success, a positive number
// for an error and a negative one for a warning, while messages collects remarks that do not stop
// the row. A row that cannot be converted, or whose mark is refused, is not stored; one whose
// calculation fails still is.
void TFMIV20::GenerateRow(int row, TImportRowConverter &converter, std::int32_t running, int &overrideAnswer,
                          bool &warnings, bool &errors, const std::function<void()> &commitBeforeQuestion,
                          const std::function<TSupportBatch &()> &batch)
{
    Q_UNUSED(row);
    QStringList messages;
    QStringList gridRow;
    for (int col = 0; col < ImportDataGrid->ColCount(); ++col)
        gridRow << ImportDataGrid->Cells(col, row);
    bool converted = true;
    // Whether the row's protocol rows carry its drawing number: a stored
    // row's, or that of the existing drawing it was to replace.
    bool numbered = false;
    try {
        converter.ConvertImportRow(gridRow, ImportColumnOfField);
        messages = converter.Messages;
        // A row that names no configuration of the catalogue is not stored.
        converted = CheckImportedConfiguration();
    } catch (const std::exception &e) {
        // Nothing of a row that cannot be converted is stored.
        converted = false;
        KFields.K_FMT_NR = 5208;
        LastMessageText = QString::fromUtf8(e.what());
    }
    if (converted) {
        TSupportSaveKind kind = TSupportSaveKind::NewDrawing;
        std::int32_t fileRunning = 0;
        std::int32_t fileUser = 0;
        const TImportDrawingNumber number = ParseImportDrawingNumber(converter.DrawingNumberText, fileRunning, fileUser);
        // A malformed number costs the row a remark. It is then stored as a new drawing under the
        // running number.
        if (number == TImportDrawingNumber::WrongLength || number == TImportDrawingNumber::ConversionError)
            messages << ImportDrawingNumberMessage(number);
        if (number == TImportDrawingNumber::Valid) {
            const QVariant stored = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.scalar(
                QStringLiteral("SELECT COUNT(*) FROM KONSTR10 WHERE K_F_NR_AUS = ?"),
                {QVariant::fromValue<qint64>(ComposeSupportKey(fileUser, fileRunning))});
            bool useIt = true;
            if (stored.toInt() > 0) {
                // The answer for all outlives the row through the reference and is not asked again
                // in this run. A plain Yes or No holds for this row alone.
                if (overrideAnswer != mrAll) {
                    // No transaction stays open while the user thinks.
                    commitBeforeQuestion();
                    overrideAnswer = MsgWarningYesNoAll(QStringLiteral("Override existing drawing?"));
                }
                // A question closed without an answer counts as No.
                useIt = overrideAnswer == mrYes || overrideAnswer == mrAll;
                if (!useIt)
                    messages << QStringLiteral("ZAPRA drawing number exist, should use a new one !");
            }
            // Reached also when no drawing has the number yet; the number from the file is then
            // used without a question. After a No the row stays a new drawing.
            if (useIt) {
                KFields.K_NR = fileUser;
                KFields.K_LFD_NR = fileRunning;
                kind = TSupportSaveKind::Overwrite;
            }
        }
        // Nor is a new support whose mark another one of the project has,
        // where marks must be unique.
        const std::int64_t ownKey =
            kind == TSupportSaveKind::Overwrite ? ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR) : 0;
        numbered = kind == TSupportSaveKind::Overwrite;
        if (CheckImportedHangerMark(ownKey)) {
            try {
                // The flag K_EINH_KZ decides which of the two load fields counts. Without a load
                // there is nothing to calculate, so error 8080 is noted, yet the support is stored
                // for later completion.
                if ((KFields.K_EINH_KZ ? KFields.K_LAST_I : KFields.K_LAST) == 0) {
                    LastMessageText = QStringLiteral("Input load required !");
                    KFields.K_FMT_NR = 8080;
                } else {
                    CalculateImportedSupport(messages);
                }
            } catch (const std::exception &e) {
                KFields.K_FMT_NR = 5208;
                LastMessageText = QString::fromUtf8(e.what());
            }
            MoveStr2Chars(KFields.K_KONST_KZ, QStringLiteral("A"));
            if (KFields.K_FMT_NR > 0)
                ClearPartBuffer(); // no parts of a failed calculation on the drawing
            if (kind == TSupportSaveKind::NewDrawing)
                KFields.K_LFD_NR = running;
            // An overridden drawing is replaced in the same step as the new one is
            // stored: should the store fail, the old drawing stays as it was.
            QString reason;
            // The batch is fetched here and not earlier, because the question above may have
            // committed and closed the previous one.
            const bool saved = batch().Save(kind, &reason);
            numbered = saved || kind == TSupportSaveKind::Overwrite;
            if (!saved) {
                KFields.K_FMT_NR = 9990;
                LastMessageText = reason;
            }
        }
    }
    warnings = warnings || !messages.isEmpty();
    errors = errors || KFields.K_FMT_NR > 0;
    // Handled after errors has been set. Were the sign turned first, a code of -120 would count as
    // an error and not as the warning 120 it is reported as.
    if (KFields.K_FMT_NR < 0) {
        warnings = true;
        KFields.K_FMT_NR = static_cast<std::int16_t>(-KFields.K_FMT_NR);
    }
    const QString mark = ImportedText(KFields.K_POS_NR);
    const QDateTime date = LocalTimeNow();
    // A new drawing that is not stored has no number: its rows go under 0,
    // as a skipped row's, not under the number the next stored row takes.
    const std::int32_t protocolRunning = numbered ? KFields.K_LFD_NR : 0;
    const std::int32_t protocolUser = numbered ? KFields.K_NR : 0;
    // A row without a finding gets one entry with code 0. Otherwise the code comes first, followed
    // by one entry of code 9999 for each remark.
    if (KFields.K_FMT_NR == 0 && messages.isEmpty())
        AddProtocolRow(protocolRunning, protocolUser, date, mark, 0, QString());
    if (KFields.K_FMT_NR > 0)
        AddProtocolRow(protocolRunning, protocolUser, date, mark, KFields.K_FMT_NR, LastMessageText);
    for (const QString &message : messages)
        AddProtocolRow(protocolRunning, protocolUser, date, mark, 9999, message);
}

void TFMIV20::ShowProtocolBtnClick()
{
    TFMIV20I viewer;
    viewer.SetSizeAndState(SizeAndState());
    viewer.exec();
}

void TFMIV20::AddProtocolRow(int runningNumber, int userNumber, const QDateTime &date, const QString &hangerMark,
                             int code, const QString &text)
{
    QString reason;
    // The write is tried each time, but a failure is shown once per run. A run of many rows would
    // otherwise open the same box for each of them.
    if (WriteProtocolRow(runningNumber, userNumber, date, hangerMark, code, text, &reason) || ProtocolFailureReported)
        return;
    ProtocolFailureReported = true;
    FormMsgErrorOk(this, QStringLiteral("The import protocol could not be written:\n") + reason);
}

// Prepares the grid for the workbook: the title in the first line, the captions in the second, the
// data after them. Twenty data rows in 15 columns give an array of 22 by 15.
std::vector<std::vector<QVariant>> TFMIV20::ExcelExportArray() const
{
    const int rows = ImportDataGrid->RowCount();
    const int cols = ImportDataGrid->ColCount();
    // At least four columns, so that the title has its place.
    std::vector<std::vector<QVariant>> array(static_cast<std::size_t>(rows + 1),
                                             std::vector<QVariant>(static_cast<std::size_t>(std::max(cols, 4))));
    array[0][3] = QStringLiteral("Import Data  & Field Assignment");
    for (int p = 0; p < rows; ++p) {
        for (int q = 0; q < cols; ++q) {
            const QString text = ImportDataGrid->Cells(q, p);
            double number = 0;
            // Texts that read as numbers are handed over as numbers, so the sheet can calculate
            // with them. The others stay texts.
            if (ExcelNumberOfText(text, number))
                array[static_cast<std::size_t>(p + 1)][static_cast<std::size_t>(q)] = number;
            else
                array[static_cast<std::size_t>(p + 1)][static_cast<std::size_t>(q)] = text;
        }
    }
    return array;
}

// Serves the form's button and other callers alike. For the button the workbook is shown at the
// end, and a failure releases the Excel objects. Another caller gets an exception on failure and
// on success a minimised workbook to go on with.
void TFMIV20::BexcelExportClick(QObject *sender)
{
    const bool own = sender == BexcelExport;
    TWaitCursor wait;
    const auto fail = [own](const char *what) {
        if (own) {
            ReleaseExcelObjects();
            return;
        }
        throw std::runtime_error(what);
    };
    TExcelData array;
    try {
        array = ExcelExportArray();
    } catch (const std::exception &) {
        FormMsgErrorOk(this, QStringLiteral("Error while preparing Import data for transfer !"));
        fail("The import data could not be prepared for the workbook");
        // Needed for the button, for which fail returns after releasing the objects; for other
        // callers it has already thrown.
        return;
    }
    if (GetExcelObjects(ExcelApp, ExcelWorkbook, ExcelSheet, ExcelWindow) != 0) {
        fail("The workbook could not be made");
        return;
    }
    MinimizeExcelWindow();
    const int rows = ImportDataGrid->RowCount();
    // Must agree with the width used in ExcelExportArray, as must the extra line for the title in
    // the call below.
    const int cols = std::max(ImportDataGrid->ColCount(), 4);
    if (TransferToExcelSheet(QStringLiteral("Import Data & Field Assignment"), 1, rows + 1, 1, cols, array) != 0) {
        fail("The import data could not be put into the workbook");
        return;
    }
    if (ExcelWorkbook && ExcelWorkbook->SelectSheet(ExcelSheet))
        ExcelWorkbook->FreezePanes(2, 2);
    MaximizeExcelWindow();
    if (own) {
        if (ShowExcel() != 0)
            FormMsgErrorOk(this, QStringLiteral("Excel can not be displayed !"));
        return;
    }
    MinimizeExcelWindow();
}

// Puts all names on offer again, including those in use as captions. A caller that keeps captions
// has to take their names out afterwards.
void TFMIV20::FillPickList()
{
    if (!fFormListbox)
        return;
    fFormListbox->ClearItems();
    for (const TValueRec &entry : ImportFieldPickList())
        fFormListbox->AddItem(entry.Name);
}

// Returns the count when the name is missing, so callers test for an index below Count. The
// comparison minds upper and lower case, although the sorting does not. A position here says
// nothing about the place in ImportFieldPickList, because the list is sorted.
int TFMIV20::PickListIndexOf(const QString &Name) const
{
    const int count = fFormListbox ? fFormListbox->Count() : 0;
    for (int i = 0; i < count; ++i)
        if (fFormListbox->Item(i) == Name)
            return i;
    return count;
}

void TFMIV20::BuildColumnTable()
{
    // 0 stands for a field without a column. That is unambiguous, since the loop starts at 1 and
    // the number column is not mapped.
    ImportColumnOfField.fill(0);
    const auto &pickList = ImportFieldPickList();
    for (int col = 1; col < ImportDataGrid->ColCount(); ++col) {
        const QString caption = ImportDataGrid->Cells(col, 0);
        // The captions must match the names exactly. If two columns carry the same name, the one
        // further right is used, as it is entered last.
        for (std::size_t entry = 1; entry < pickList.size(); ++entry)
            if (caption == pickList[entry].Name)
                ImportColumnOfField[static_cast<std::size_t>(pickList[entry].idx)] = col;
    }
}

#include "moc_MIV20.cpp"
