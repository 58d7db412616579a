/*
 * Lists the pipe diameters of the catalogue table DURDAT in a small grid window, in millimetres
 * and inches, in several variants. The lists share one fill routine, SGFILL, which asks the
 * virtual ApplyDiameterFilter which rows to show, so a variant changes its content by overriding
 * that method. The first fill runs from FormCreate, after construction, because a virtual call
 * inside a base constructor would not reach the override of a derived list. In the cold variants a
 * click on the radio group runs SGFILL again. RunPipeDiameterPickList shows a list modally and
 * hands the texts of the selected row back to the caller.
 */
#include "input/gui/HDurdat.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/PrintWindowImage.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Shared by the grids' rows and by the fixed height of the separate heading grid, so both stay in
// step.
constexpr int DiameterRowHeight = 20;

/// The items of the cold lists' radio group and the type column each
/// stands for.
struct TColdDiameterItem
{
    const char *Text;
    const char *TypeColumn;
};
// The position in this array is also the button id, so the order must match the item numbers in
// InitSelection and ItemIndex. An empty type column means no restriction.
constexpr TColdDiameterItem ColdDiameterItems[] = {{"Show all", ""},
                                                   {"for type 40 only", "TYP40"},
                                                   {"for type 54 only", "TYP54"},
                                                   {"for type 56/57 only", "TYP56"},
                                                   {"for type 58 only", "TYP58"}};

// Starts with the heading row alone; SGFILL sets the real row count later. The object name
// matters, since WidenColumnsToTexts looks up the heading grid by it.
QTableWidget *MakeDiameterGrid(QWidget *owner, const char *name, int columnWidth)
{
    auto *grid = new QTableWidget(1, 2, owner);
    grid->setObjectName(QString::fromLatin1(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(DiameterRowHeight);
    grid->setColumnWidth(0, columnWidth);
    grid->setColumnWidth(1, columnWidth);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

/// A fixed (heading) cell: not selectable.
QTableWidgetItem *HeadingCell(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled);
    item->setBackground(QColor(Qt::lightGray));
    return item;
}

// Builds the radio group and hands the button group back through `items`. The ids run from 0 in
// array order, so a checked id can index ColdDiameterItems directly. Both objects are owned by the
// group box, which belongs to `owner`.
QGroupBox *MakeColdChoice(QWidget *owner, QButtonGroup *&items)
{
    auto *group = new QGroupBox(QStringLiteral("Available diameters"), owner);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    auto *column = new QVBoxLayout(group);
    items = new QButtonGroup(group);
    int id = 0;
    for (const TColdDiameterItem &item : ColdDiameterItems) {
        auto *button = new QRadioButton(QString::fromLatin1(item.Text), group);
        button->setObjectName(QStringLiteral("RadioGroup1_%1").arg(id));
        items->addButton(button, id++);
        column->addWidget(button);
    }
    return group;
}

} // namespace

// ---------------------------------------------------------------- TFHelpDurdat

TFHelpDurdat::TFHelpDurdat(QWidget *owner) : TTemplateFormMultiLang(owner)
{
    setObjectName(QStringLiteral("FHelpDurdat"));
    setWindowTitle(QStringLiteral("Pipe diameter"));
    setWindowFlag(Qt::Tool);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    SG = MakeDiameterGrid(this, "SG", 50);
    layout->addWidget(SG, 1);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *panel = new QHBoxLayout(Panel1);
    panel->setContentsMargins(0, 2, 0, 2);
    BitBtn1 = new QPushButton(QStringLiteral("OK"), Panel1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    panel->addStretch();
    panel->addWidget(BitBtn1);
    panel->addStretch();
    layout->addWidget(Panel1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    setMinimumSize(130, 200);
    setMaximumSize(130, 800);
    resize(130, 400);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { Choose(); });
    // A double click on row 0 is ignored because that is the heading, not a diameter.
    connect(SG, &QTableWidget::cellDoubleClicked, this, [this](int row, int) {
        if (row > 0)
            Choose();
    });
}

void TFHelpDurdat::FormCreate()
{
    if (HeadingInGrid()) {
        SG->setItem(0, 0, HeadingCell(QStringLiteral("mm")));
        SG->setItem(0, 1, HeadingCell(QStringLiteral("inch")));
    }
    // The selection must be set before the fill: the cold list's filter reads the checked radio
    // button, and setting that button from code does not refill the grid.
    InitSelection();
    SGFILL();
}

void TFHelpDurdat::Choose()
{
    accept();
}

// Starts from a fresh filter so that nothing is left over from the caller's object, then limits
// the list to large pipes unless the support is static or cold.
void TFHelpDurdat::ApplyDiameterFilter(TDiameterFilter &filter)
{
    filter = TDiameterFilter();
    filter.Above30 = !StressFlagStaticOrCold;
}

void TFHelpDurdat::SGFILL()
{
    TDiameterFilter filter;
    ApplyDiameterFilter(filter);
    const auto table = zapra::data::CatalogueTable(QStringLiteral("DURDAT"));
    const int mm = table->Column(QStringLiteral("D_R_DM"));
    const int inch = table->Column(QStringLiteral("D_R_DM_I"));
    const int type = filter.TypeColumn.isEmpty() ? -1 : table->Column(filter.TypeColumn);
    // A sorted and filtered view of row numbers; the table itself is not changed. The comparison
    // is strict, so with Above30 set a pipe of exactly 30.0 mm is left out and one of 30.1 mm is
    // kept. A type of -1 means that no type column is tested.
    const zapra::data::TCatalogueOrder rows(*table, table->Column(QStringLiteral("D_MAX_ABS")), [&](int row) {
        if (filter.Above30 && !(table->AsFloat(row, mm) > 30.0))
            return false;
        return type < 0 || table->AsBoolean(row, type);
    });
    // With the heading in the grid at least one row stays below it, even without a match. Twelve
    // matches give 13 rows; none gives 2 rows with the heading in the grid, or 1 row under a
    // separate heading.
    const int minimumRows = HeadingInGrid() ? 2 : 1;
    SG->setRowCount(std::max(rows.Size() + 1, minimumRows));
    // Fresh items replace those of an earlier fill, which the grid deletes, so no old text
    // remains. Row 0 is skipped to keep the heading.
    for (int r = 1; r < SG->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            SG->setItem(r, c, new QTableWidgetItem());
    const QChar separator = ProgramDecimalSeparator();
    // View position i lands in grid row i + 1, below the heading row. The millimetres are numbers
    // and get the program's decimal separator; the inch designation is text and is shown as
    // stored.
    for (int i = 0; i < rows.Size(); ++i) {
        const int row = rows.RowAt(i);
        SG->item(i + 1, 0)->setText(zapra::GeneralFloatText(table->AsFloat(row, mm), separator));
        SG->item(i + 1, 1)->setText(table->AsString(row, inch));
    }
    // Selects the first data row, so OK works without a click beforehand.
    if (SG->rowCount() > 1)
        SG->setCurrentCell(1, 0);
    WidenColumnsToTexts();
}

void TFHelpDurdat::WidenColumnsToTexts()
{
    // The columns' set width holds the millimetres but not every inch
    // designation ("10.750\""): a column is widened to its longest text
    // and the list by as much, never narrowed.
    auto *top = findChild<QTableWidget *>(QStringLiteral("SGTop"));
    const QFontMetrics metrics(SG->font());
    int widened = 0;
    for (int c = 0; c < 2; ++c) {
        // Starting from the present width means a column can only grow, and a refill with the same
        // texts changes nothing. With a column of 50 pixels and a longest text of 52, `needed`
        // becomes 62 and `widened` grows by 12.
        int needed = SG->columnWidth(c);
        for (int r = 0; r < SG->rowCount(); ++r)
            needed = std::max(needed, metrics.horizontalAdvance(Cells(c, r)) + 10);
        widened += needed - SG->columnWidth(c);
        SG->setColumnWidth(c, needed);
        // The separate heading grid, where there is one, follows so that its headings stay above
        // their columns.
        if (top != nullptr)
            top->setColumnWidth(c, needed);
    }
    if (widened <= 0)
        return;
    // Both limits rise by the same amount, so a list whose limits are equal keeps one fixed width:
    // 130 and 130 become 142 and 142 for 12 pixels. QWIDGETSIZE_MAX means unlimited and is left
    // alone.
    setMinimumWidth(minimumWidth() + widened);
    if (maximumWidth() != QWIDGETSIZE_MAX)
        setMaximumWidth(maximumWidth() + widened);
    resize(width() + widened, height());
}

// Qt reports -1 when no cell is current; this becomes 0, the heading row, which callers treat as
// no choice.
int TFHelpDurdat::Row() const
{
    return std::max(SG->currentRow(), 0);
}

// A position without an item, such as row 0 under a separate heading grid, reads as an empty text.
QString TFHelpDurdat::Cells(int column, int row) const
{
    const QTableWidgetItem *item = SG->item(row, column);
    return item != nullptr ? item->text() : QString();
}

// Counts by text, not by grid rows, so the blank row kept in an empty list is not counted.
int TFHelpDurdat::DataRowCount() const
{
    int count = 0;
    for (int r = 1; r < SG->rowCount(); ++r)
        if (!Cells(0, r).isEmpty())
            ++count;
    return count;
}

void TFHelpDurdat::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTemplateFormMultiLang::keyPressEvent(event);
}

// ---------------------------------------------------------------- TFHelpDurdatCold

TFHelpDurdatCold::TFHelpDurdatCold(QWidget *owner) : TFHelpDurdat(owner)
{
    setObjectName(QStringLiteral("FHelpDurdatCold"));
    RadioGroup1 = MakeColdChoice(this, fItems);
    // One button is checked from the start, otherwise checkedId would return -1.
    fItems->button(0)->setChecked(true);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, RadioGroup1);
    setMinimumWidth(180);
    setMaximumWidth(180);
    resize(180, 400);
    // idClicked comes from a user's click only, not from setChecked, so SetItemIndex here does not
    // refill the grid; the code that calls it has to run SGFILL afterwards, as FormCreate does.
    connect(fItems, &QButtonGroup::idClicked, this, [this] { SGFILL(); });
}

int TFHelpDurdatCold::ItemIndex() const
{
    return fItems->checkedId();
}

void TFHelpDurdatCold::SetItemIndex(int item)
{
    // An id without a button is ignored and the present choice stays.
    if (QAbstractButton *button = fItems->button(item))
        button->setChecked(true);
}

void TFHelpDurdatCold::ApplyDiameterFilter(TDiameterFilter &filter)
{
    TFHelpDurdat::ApplyDiameterFilter(filter);
    // The choice replaces the base filter: "Show all" shows every diameter.
    const int item = std::max(ItemIndex(), 0);
    filter = TDiameterFilter();
    // Item 2 gives "TYP54", so only rows marked in that column pass; item 0 gives an empty name
    // and every row passes.
    filter.TypeColumn = QString::fromLatin1(ColdDiameterItems[item].TypeColumn);
}

// Turns the configuration's letters into a radio item. The conditions exclude each other because
// letter 7 can have only one value, so their order does not matter. A 'D' there selects item 2; an
// 'X' selects item 1 only if letter 1 is 'S'; other letters leave "Show all".
void TFHelpDurdatCold::InitSelection()
{
    int item = 0;
    if (ConfigurationLetter(1) == u'S' && ConfigurationLetter(7) == u'X')
        item = 1;
    if (ConfigurationLetter(7) == u'D')
        item = 2;
    if (ConfigurationLetter(7) == u'E')
        item = 3;
    if (ConfigurationLetter(7) == u'F')
        item = 4;
    SetItemIndex(item);
}

// ---------------------------------------------------------------- lists with a heading grid

TFHelpDurdat8::TFHelpDurdat8(QWidget *owner, int columnWidth, int width) : TFHelpDurdat(owner)
{
    setObjectName(QStringLiteral("FHelpDurdat8"));
    SG->setColumnWidth(0, columnWidth);
    SG->setColumnWidth(1, columnWidth);
    SG->setRowHidden(0, false);
    // The name "SGTop" is what WidenColumnsToTexts searches for; under another name the heading
    // columns would not follow the widths of the list.
    SGTop = MakeDiameterGrid(this, "SGTop", columnWidth);
    SGTop->setItem(0, 0, HeadingCell(QStringLiteral("mm")));
    SGTop->setItem(0, 1, HeadingCell(QStringLiteral("inch")));
    for (int c = 0; c < 2; ++c)
        SGTop->item(0, c)->setForeground(QColor(128, 0, 0)); // maroon
    SGTop->setFixedHeight(DiameterRowHeight + 4);
    SGTop->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, SGTop);
    setMinimumSize(width, 200);
    // Lifts the base class's width cap of 130, so this list can be made wider by the user.
    setMaximumSize(QWIDGETSIZE_MAX, 800);
    resize(width, 400);
    // OK and a double click only close the list.
    disconnect(BitBtn1, nullptr, this, nullptr);
    disconnect(SG, &QTableWidget::cellDoubleClicked, this, nullptr);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::reject);
    connect(SG, &QTableWidget::cellDoubleClicked, this, &QDialog::reject);
}

void TFHelpDurdat8::ApplyDiameterFilter(TDiameterFilter &filter)
{
    // Every diameter: the list never depends on a list opened before it.
    filter = TDiameterFilter();
}

// F10 prints the window; other keys, Escape included, go on to the base list.
void TFHelpDurdat8::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    TFHelpDurdat::keyPressEvent(event);
}

TFHelpDurdat100::TFHelpDurdat100(QWidget *owner) : TFHelpDurdat8(owner)
{
    setObjectName(QStringLiteral("FHelpDurdat100"));
}

void TFHelpDurdat100::ApplyDiameterFilter(TDiameterFilter &filter)
{
    // Calls the first base class by name, passing over the parent's override, which would show
    // every diameter.
    TFHelpDurdat::ApplyDiameterFilter(filter);
}

void TFHelpDurdat100::resizeEvent(QResizeEvent *event)
{
    TFHelpDurdat8::resizeEvent(event);
    if (auto *panel = qobject_cast<QHBoxLayout *>(Panel1->layout())) {
        // The OK button at half the panel's width less 38.
        panel->setStretch(0, 0);
        // With the leading stretch set to 0 the left margin alone places the button. A panel 126
        // wide gives 63 - 38 = 25 pixels; below 76 the margin stops at 0.
        panel->setContentsMargins(std::max(Panel1->width() / 2 - 38, 0), 2, 0, 2);
    }
}

TFHelpDurdat100Cold::TFHelpDurdat100Cold(QWidget *owner) : TFHelpDurdat8(owner, 57, 145)
{
    setObjectName(QStringLiteral("FHelpDurdat100Cold"));
    MasterForm = owner;
    if (owner != nullptr)
        setFont(owner->font());
    RadioGroup1 = MakeColdChoice(this, fItems);
    fItems->button(0)->setChecked(true);
    // Inserted at position 0, so the radio group stands above the heading grid that the parent
    // constructor put there.
    static_cast<QVBoxLayout *>(layout())->insertWidget(0, RadioGroup1);
    // Wide enough for the radio group's texts.
    setMinimumWidth(180);
    resize(180, height());
    connect(fItems, &QButtonGroup::idClicked, this, [this](int id) {
        // Stored before the fill, because the filter reads fChosen and not the checked button.
        fChosen = id;
        SGFILL();
    });
}

int TFHelpDurdat100Cold::ItemIndex() const
{
    return fItems->checkedId();
}

// Setting the button from code sends no idClicked, so the choice is stored and the grid refilled
// here. An unknown id changes nothing.
void TFHelpDurdat100Cold::SetItemIndex(int item)
{
    if (QAbstractButton *button = fItems->button(item)) {
        button->setChecked(true);
        fChosen = item;
        SGFILL();
    }
}

void TFHelpDurdat100Cold::ApplyDiameterFilter(TDiameterFilter &filter)
{
    filter = TDiameterFilter();
    // Both -1 (no click yet) and 0 ("Show all") leave the type column empty. Item 3 gives "TYP56".
    if (fChosen > 0)
        filter.TypeColumn = QString::fromLatin1(ColdDiameterItems[fChosen].TypeColumn);
}

// ---------------------------------------------------------------- the frame's pick list

TPickedDiameter RunPipeDiameterPickList(QWidget *activeForm, bool cold)
{
    std::unique_ptr<TFHelpDurdat> list;
    if (cold)
        list = TFHelpDurdat::CreateForm<TFHelpDurdatCold>(activeForm);
    else
        list = TFHelpDurdat::CreateForm<TFHelpDurdat>(activeForm);
    if (activeForm != nullptr) {
        const QRect form = activeForm->frameGeometry();
        // The height limit is replaced before resizing, as the list's own limit of 800 would cut
        // it short beside a taller window. For a window at left 100, 800 wide, and a list 180
        // wide, the left edge is 100 + 400 - 90 = 410.
        list->setMaximumHeight(form.height());
        list->move(form.left() + form.width() / 2 - list->width() / 2, form.top());
        list->resize(list->width(), form.height());
    }
    TPickedDiameter picked;
    // Anything but OK, or a current row 0, returns the default result. The cells are read while
    // the list still exists; it is destroyed on return.
    if (list->exec() == QDialog::Accepted && list->Row() > 0) {
        picked.Chosen = true;
        picked.MMCell = list->Cells(0, list->Row());
        picked.InchCell = list->Cells(1, list->Row());
    }
    return picked;
}

#include "moc_HDurdat.cpp"
