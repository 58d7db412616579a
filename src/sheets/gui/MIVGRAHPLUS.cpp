/*
 * Edits the additional items of a parts list in a small grid and writes them back to
 * ExtraItemList. The first showing records the item count and calls ShowStk, which in the derived
 * window copies the rows of a source grid and appends the stored items. AddItem and UndoItem
 * change the grid, fRowCounter and ExtraItemList.Count together, while the entries themselves are
 * written only by Done. The items are the last fRowCounter rows of the grid, and Done depends on
 * that to find them.
 */
#include "sheets/gui/MIVGRAHPLUS.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/KONETR.h"
#include "sheets/SheetPrimitives.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Row 0 of the grid carries these titles as ordinary cells. Done and ShowStk address columns by
// number, so a change of order here must be made there too.
constexpr int Columns = 8;
const char *const ColumnTitles[Columns] = {"No.", "Type", "Description", "Quantity",
                                           "Weight", "Material", "Dimension", "Price"};

// A cell without an item reads as empty text, so callers need no null check.
QString Cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses an existing item and creates one only for an empty cell; the table then owns it.
void SetCell(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// Pads with a zero to two places: 7 gives "07", 12 gives "12".
QString TwoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

/// A number as the user types it: the program's decimal separator, blanks
/// around allowed, no group separators.
std::optional<double> Number(const QString &text)
{
    QString plain = text.trimmed();
    const QChar separator = ProgramDecimalSeparator();
    // With a comma as separator "1,5" is read as 1.5, while "1.5" is refused here; otherwise the
    // point would be taken for a decimal point after the replacement.
    if (plain.isEmpty() || (separator != u'.' && plain.contains(u'.')))
        return std::nullopt;
    plain.replace(separator, u'.');
    QLocale c = QLocale::c();
    // Refuses grouped input: with a point as separator, "1,000" is no number rather than one
    // thousand.
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const double value = c.toDouble(plain, &ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Gives a value only if the text is an integer that fits into 16 bits. 32767 passes, 32768 is
// refused instead of wrapping round in the cast.
std::optional<std::int16_t> Quantity(const QString &text)
{
    try {
        const int value = zapra::StrToInt(text);
        if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            return std::nullopt;
        return static_cast<std::int16_t>(value);
    } catch (const std::invalid_argument &) {
        return std::nullopt;
    }
}

} // namespace

TFMIVGRAHPLUS100::TFMIVGRAHPLUS100(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FMIVGRAHPLUS"));
    setWindowTitle(QStringLiteral("Parts list"));
    resize(527, 433);
    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(Columns);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(15);
    const int widths[Columns] = {28, 47, 159, 35, 43, 64, 64, 64};
    for (int c = 0; c < Columns; ++c)
        StringGrid1->setColumnWidth(c, widths[c]);
    StringGrid1->setGeometry(8, 8, 511, 380);
    StringGrid1->setRowCount(1);
    for (int c = 0; c < Columns; ++c)
        SetCell(StringGrid1, 0, c, QString::fromLatin1(ColumnTitles[c]));

    Additem = new QPushButton(QStringLiteral("Add item"), this);
    Additem->setObjectName(QStringLiteral("Additem"));
    Additem->setToolTip(QStringLiteral("Will add a new row to BOM"));
    Additem->setGeometry(8, 398, 120, 28);
    Undo = new QPushButton(QStringLiteral("Undo"), this);
    Undo->setObjectName(QStringLiteral("Undo"));
    Undo->setGeometry(136, 398, 100, 28);
    Fertig = new QPushButton(QStringLiteral("Done"), this);
    Fertig->setObjectName(QStringLiteral("Fertig"));
    Fertig->setGeometry(419, 398, 100, 28);
    connect(Additem, &QPushButton::clicked, this, &TFMIVGRAHPLUS100::AddItem);
    connect(Undo, &QPushButton::clicked, this, &TFMIVGRAHPLUS100::UndoItem);
    connect(Fertig, &QPushButton::clicked, this, &TFMIVGRAHPLUS100::Done);
    Additem->setFocus();
}

TFMIVGRAHPLUS100::~TFMIVGRAHPLUS100() = default;

// The grid is filled at the first showing, not in the base constructor, because fSourceStringGrid
// is set only after that constructor has run. Later showings keep the rows as they are.
void TFMIVGRAHPLUS100::showEvent(QShowEvent *event)
{
    TTemplateFormMultiLang::showEvent(event);
    if (fActivated)
        return;
    fActivated = true;
    // Kept for Escape, which puts this count back.
    fCountAtOpening = ExtraItemList.Count;
    fRowCounter = 0;
    ShowStk();
}

void TFMIVGRAHPLUS100::ShowStk() { fRowCounter = ExtraItemList.Count; }

void TFMIVGRAHPLUS100::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Rows added or taken back meanwhile are not kept.
        ExtraItemList.Count = fCountAtOpening;
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

// Appends an empty item row with default numbers that Done accepts as they stand, and puts the
// cursor on its Type cell.
void TFMIVGRAHPLUS100::AddItem()
{
    // Ten items are the limit: at 9 one more is allowed, at 10 the warning appears.
    if (fRowCounter > 9) {
        FormMsgWarningOk(this, QStringLiteral("Maximum capacity of BOM positions reached!"));
        return;
    }
    ++fRowCounter;
    const int row = StringGrid1->rowCount();
    StringGrid1->setRowCount(row + 1);
    SetCell(StringGrid1, row, 0, TwoDigits(row));
    SetCell(StringGrid1, row, 3, QStringLiteral("1"));
    SetCell(StringGrid1, row, 4, QStringLiteral("0"));
    SetCell(StringGrid1, row, 7, QStringLiteral("0"));
    // Gives the remaining cells an empty item; those filled above are left alone.
    for (int c = 1; c < Columns; ++c)
        if (!StringGrid1->item(row, c))
            SetCell(StringGrid1, row, c, QString());
    StringGrid1->setCurrentCell(row, 1);
    StringGrid1->setFocus();
    ExtraItemList.Count = static_cast<std::int16_t>(ExtraItemList.Count + 1);
}

// Takes back the last row, whether it was just added or already stored before; with no items left
// it does nothing.
void TFMIVGRAHPLUS100::UndoItem()
{
    if (ExtraItemList.Count <= 0)
        return;
    StringGrid1->setRowCount(StringGrid1->rowCount() - 1);
    ExtraItemList.Count = static_cast<std::int16_t>(ExtraItemList.Count - 1);
    --fRowCounter;
}

// Checks the item rows and stores them. The first bad value shows a message and returns with the
// window still open, the typed rows kept and the stored entries untouched.
void TFMIVGRAHPLUS100::Done()
{
    if (fRowCounter <= 0) {
        accept();
        return;
    }
    // Every row is checked before anything is stored.
    std::vector<T_KE_Rec> entries;
    // The items stand at the end of the grid: with 6 rows and fRowCounter 2, first is 4 and rows 4
    // and 5 are read.
    const int first = StringGrid1->rowCount() - fRowCounter;
    for (int k = 1; k <= fRowCounter && k <= TExtraItemList::MaxCount; ++k) {
        const int row = first + k - 1;
        T_KE_Rec entry;
        entry.KE_BTL_ZUS = Cell(StringGrid1, row, 1);
        entry.KE_BEZ = Cell(StringGrid1, row, 2);
        entry.KE_ZUS = Cell(StringGrid1, row, 6);
        entry.KE_WST = Cell(StringGrid1, row, 5);
        // A description of 31 characters passes, one of 32 is refused.
        if (entry.KE_BEZ.size() >= 32) {
            FormMsgInfoOk(this, QStringLiteral("Size of field Description limited to 31 digits"));
            return;
        }
        // Names the row by its number cell and the column by its title, so the user can find the
        // value.
        const auto refuse = [&](int column, const QString &text) {
            FormMsgErrorOk(this, QStringLiteral("Row %1, column \"%2\": \"%3\" is not a valid number.")
                                     .arg(Cell(StringGrid1, row, 0), QString::fromLatin1(ColumnTitles[column]), text));
        };
        const std::optional<std::int16_t> quantity = Quantity(Cell(StringGrid1, row, 3));
        if (!quantity) {
            refuse(3, Cell(StringGrid1, row, 3));
            return;
        }
        const std::optional<double> weight = Number(Cell(StringGrid1, row, 4));
        if (!weight) {
            refuse(4, Cell(StringGrid1, row, 4));
            return;
        }
        const std::optional<double> price = Number(Cell(StringGrid1, row, 7));
        if (!price) {
            refuse(7, Cell(StringGrid1, row, 7));
            return;
        }
        entry.KE_ANZ = *quantity;
        entry.KE_GEW = *weight;
        entry.KE_PRS = *price;
        entries.push_back(entry);
    }
    // Reached only when every row passed. The vector counts from 0 and the list from 1.
    for (std::size_t i = 0; i < entries.size(); ++i)
        ExtraItemList.Entry(static_cast<int>(i) + 1) = entries[i];
    ExtraItemList.Count = static_cast<std::int16_t>(entries.size());
    accept();
}

TFMIVGRAHPLUS::TFMIVGRAHPLUS(QWidget *owner, const QTableWidget *sourceGrid)
    : TFMIVGRAHPLUS100(owner), fSourceStringGrid(sourceGrid)
{
}

// Always throws, because this window needs a source grid; the constructor with two arguments has
// to be used.
TFMIVGRAHPLUS::TFMIVGRAHPLUS(QWidget *owner) : TFMIVGRAHPLUS100(owner)
{
    throw std::logic_error("This call isn't allowed, use Create with additional Parameter!");
}

// Rebuilds the grid from the source, whose last n rows are taken to be the stored items. Those
// rows are not copied but written anew from ExtraItemList. The source must have the same column
// order, as cells are copied by column number.
void TFMIVGRAHPLUS::ShowStk()
{
    const int n = ExtraItemList.Count;
    const int sourceRows = fSourceStringGrid ? fSourceStringGrid->rowCount() : 1;
    // At least one row remains, for the titles.
    StringGrid1->setRowCount(std::max(1, sourceRows - n));
    int position = 0;
    for (int r = 0; r < sourceRows - n && fSourceStringGrid; ++r) {
        for (int c = 0; c < Columns; ++c)
            SetCell(StringGrid1, r, c, Cell(fSourceStringGrid, r, c));
        bool isNumber = false;
        const int p = Cell(fSourceStringGrid, r, 0).trimmed().toInt(&isNumber);
        position = isNumber ? p : r;
    }
    // The extra items continue the numbering of the first one in the grid.
    if (fSourceStringGrid && sourceRows - n >= 0 && sourceRows - n < sourceRows) {
        bool isNumber = false;
        const int p = Cell(fSourceStringGrid, sourceRows - n, 0).trimmed().toInt(&isNumber);
        // The first item takes over the number of its row in the source, or the row index if the
        // cell holds no number. With 8 source rows and 2 items, row 6 is read; if it says "06",
        // the items become "06" and "07".
        position = isNumber ? p : sourceRows - n;
    }
    for (int i = 1; i <= n; ++i) {
        const T_KE_Rec &e = ExtraItemList.Entry(i);
        const int row = StringGrid1->rowCount();
        StringGrid1->setRowCount(row + 1);
        SetCell(StringGrid1, row, 0, TwoDigits(position + i - 1));
        SetCell(StringGrid1, row, 1, e.KE_BTL_ZUS);
        SetCell(StringGrid1, row, 2, e.KE_BEZ);
        SetCell(StringGrid1, row, 3, QString::number(e.KE_ANZ));
        // Done reads weight and price back from these texts, even for rows the user did not
        // change.
        SetCell(StringGrid1, row, 4, zapra::sheets::SignificantFixedText(e.KE_GEW, 7, 2));
        SetCell(StringGrid1, row, 5, e.KE_WST);
        SetCell(StringGrid1, row, 6, e.KE_ZUS);
        SetCell(StringGrid1, row, 7, zapra::sheets::SignificantFixedText(e.KE_PRS, 7, 2));
    }
    // Set last to the number of rows appended, so that Done finds the first item row.
    fRowCounter = n;
}

#include "moc_MIVGRAHPLUS.cpp"
