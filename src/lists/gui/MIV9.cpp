/*
 * Shows the bill of material of one stored drawing and lets the user add, change and delete its
 * extra items. CurrentSupportKeyText, shared with the selection list, names the drawing, and each
 * action turns it into a key anew instead of keeping one. ShowStk fills the grid from the
 * database; STOREClick writes the entry line and appends a matching grid row itself. DELETEClick
 * lays the table editor over the grid, where TExtraItemTableModel writes each change before it
 * alters its own list, and FERTIGClick goes back through ShowStk. EditorColumns ties the model,
 * the value checks and the cell editors together.
 */
#include "lists/gui/MIV9.h"
#include "common/LanguageModules.h"

#include "common/gui/FormUtils.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/PrintWindowImage.h"
#include "common/gui/WaitCursor.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uTableColumns.h"
#include "platform/db/DbError.h"
#include "sheets/DrawingPage.h"
#include "sheets/gui/MIV6.h"

#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

using zapra::lists::TStoredExtraItem;

namespace {

// The entry edits and the table editor take what the columns can hold: a
// quantity of 16 bits, weights and prices up to 99,999.9.
constexpr int MaxQuantity = 32767;
// Also bounds the pound entry, since the range applies to the number typed, before STOREClick
// converts it to kilograms.
constexpr double MaxAmount = 99999.9;

const QString UnitLbs = QStringLiteral("Unit declarations are lbs");
const QString UnitKg = QStringLiteral("Unit declarations are kg");
constexpr TResStringRec PriceHint{65170, "Preise sind in EURO einzugeben"};

// One column of the table editor. Whether maxLength is above 0 decides between text and number
// handling, both in SetFieldValue and in the delegate.
struct TEditorColumn
{
    const char *field;
    const char *title;
    int width;
    int maxLength; ///< text columns; 0 for numbers
};

// The order here is the column order on the screen. KE_PRS stands last, so leaving it out when
// prices are off gives six columns without moving the others. The text lengths 12, 31, 14 and 12
// equal those of the entry edits TYP, BEZ, DIM and WST; change both together.
constexpr TEditorColumn EditorColumns[] = {
    {"KE_BTL_ZUS", "Type", 72, 12},   {"KE_BEZ", "Description", 109, 31}, {"KE_ZUS", "Dimension", 86, 14},
    {"KE_ANZ", "Qty", 44, 0},         {"KE_GEW", "Weight", 80, 0},        {"KE_WST", "Material", 103, 12},
    {"KE_PRS", "Price", 84, 0},
};

// The search is by exact name. An unknown or empty name throws, so a column number outside the
// model's range ends here once FieldOf has turned it into an empty string.
const TEditorColumn &EditorColumn(const QString &field)
{
    for (const TEditorColumn &c : EditorColumns)
        if (field == QLatin1String(c.field))
            return c;
    throw std::logic_error("no such extra item column");
}

// The names are compared one by one and anything not matched gives the price, so a new column
// needs its own branch here and in SetFieldValue.
QVariant FieldValue(const TStoredExtraItem &item, const QString &field)
{
    if (field == QLatin1String("KE_BTL_ZUS"))
        return item.KE_BTL_ZUS;
    if (field == QLatin1String("KE_BEZ"))
        return item.KE_BEZ;
    if (field == QLatin1String("KE_ZUS"))
        return item.KE_ZUS;
    if (field == QLatin1String("KE_ANZ"))
        return item.KE_ANZ;
    if (field == QLatin1String("KE_GEW"))
        return item.KE_GEW;
    if (field == QLatin1String("KE_WST"))
        return item.KE_WST;
    return item.KE_PRS;
}

/// The item with one field changed; false when the value does not fit.
bool SetFieldValue(TStoredExtraItem &item, const QString &field, const QVariant &value)
{
    // A text that is too long is refused as a whole, not cut: 13 characters for KE_BTL_ZUS return
    // false and leave the item as it was.
    if (EditorColumn(field).maxLength > 0) {
        const QString text = value.toString();
        if (text.size() > EditorColumn(field).maxLength)
            return false;
        if (field == QLatin1String("KE_BTL_ZUS"))
            item.KE_BTL_ZUS = text;
        else if (field == QLatin1String("KE_BEZ"))
            item.KE_BEZ = text;
        else if (field == QLatin1String("KE_ZUS"))
            item.KE_ZUS = text;
        else
            item.KE_WST = text;
        return true;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // Text such as "nan" converts with ok set, and a NaN compares false with both 0 and MaxAmount.
    // Without the isfinite test it would pass as a weight or price.
    if (!ok || !std::isfinite(number) || number < 0)
        return false;
    // Quantities must be whole: 3.0 is taken as 3, while 2.5 and 32768 are refused. The range test
    // comes before the cast, so the cast to int cannot overflow.
    if (field == QLatin1String("KE_ANZ")) {
        if (number > MaxQuantity || number != std::floor(number))
            return false;
        item.KE_ANZ = static_cast<int>(number);
        return true;
    }
    // Weight and price share one range; the conditional below picks the member that receives the
    // number.
    if (number > MaxAmount)
        return false;
    (field == QLatin1String("KE_GEW") ? item.KE_GEW : item.KE_PRS) = number;
    return true;
}

/// Editors of the table editor by column: texts as long as their column,
/// numbers within the ranges above.
class TExtraItemDelegate : public QStyledItemDelegate
{
public:
    TExtraItemDelegate(TExtraItemTableModel *model, QObject *parent) : QStyledItemDelegate(parent), fModel(model) {}

    // The editor keeps the user within the limits while typing. SetFieldValue tests the same
    // limits again, because setData can also be called without an editor.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const QString field = fModel->FieldOf(index.column());
        const TEditorColumn &column = EditorColumn(field);
        if (column.maxLength > 0) {
            auto *edit = new QLineEdit(parent);
            edit->setMaxLength(column.maxLength);
            return edit;
        }
        if (field == QLatin1String("KE_ANZ")) {
            auto *spin = new QSpinBox(parent);
            spin->setRange(0, MaxQuantity);
            return spin;
        }
        // Weight and price are left over here. Four decimals are offered, whereas the entry line
        // takes one.
        auto *spin = new QDoubleSpinBox(parent);
        spin->setRange(0, MaxAmount);
        spin->setDecimals(4);
        return spin;
    }

private:
    // Not owned; used to turn a column number into a field name, since the columns depend on the
    // price setting.
    TExtraItemTableModel *fModel;
};

/// A table view that can take an edit still open (before "OK").
class TEditorTableView : public QTableView
{
public:
    using QTableView::QTableView;

    // Does what leaving the cell would do: commitData passes the value through the delegate to the
    // model's setData, which writes it. With no editor open at the current cell nothing happens. A
    // refused value is reported by setData and the editor is closed all the same.
    void CommitOpenEditor()
    {
        if (QWidget *editor = indexWidget(currentIndex())) {
            commitData(editor);
            closeEditor(editor, QAbstractItemDelegate::NoHint);
        }
    }
};

QToolButton *NewToolButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(text);
    button->setToolTip(hint);
    button->setMinimumSize(44, 30);
    return button;
}

QLineEdit *NewTextEdit(QWidget *parent, const char *name, int maxLength, const QString &hint)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    edit->setToolTip(hint);
    return edit;
}

// Entry field for a weight or price, from 0 to MaxAmount with one decimal: 12.34 is held as 12.3.
QDoubleSpinBox *NewAmountEdit(QWidget *parent, const char *name, const QString &hint)
{
    auto *edit = new QDoubleSpinBox(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setRange(0, MaxAmount);
    edit->setDecimals(1);
    edit->setButtonSymbols(QAbstractSpinBox::NoButtons);
    edit->setToolTip(hint);
    return edit;
}

/// The project module's cached extra items are read again when next
/// needed: this window writes past them.
void MarkExtraItemsStale()
{
    // Called after a cell edit, a deleted row and a stored entry, each time once the write has
    // succeeded; a failed write leaves the cached rows valid.
    if (DM_ZAPRA_PRJDB != nullptr)
        DM_ZAPRA_PRJDB->KONETR.invalidateRows();
}

} // namespace

// ---- the table editor's rows

TExtraItemTableModel::TExtraItemTableModel(QWidget *form, bool prices)
    : QAbstractTableModel(form)
    , fForm(form)
{
    // The column set is fixed here for the life of the model, so a later change of the price
    // setting would not reach it.
    for (const TEditorColumn &c : EditorColumns)
        if (prices || QLatin1String(c.field) != QLatin1String("KE_PRS"))
            fFields << QString::fromLatin1(c.field);
}

// A column out of range gives an empty string instead of failing.
QString TExtraItemTableModel::FieldOf(int column) const { return fFields.value(column); }

// Replaces the whole list. The model reset makes the view drop its current cell and any open
// editor, so a pending edit has to be committed before this is called.
void TExtraItemTableModel::Load(std::int64_t key)
{
    beginResetModel();
    fKey = key;
    fItems = zapra::lists::ReadStoredExtraItems(zapra::data::ProjectConnection(), key);
    endResetModel();
}

bool TExtraItemTableModel::DeleteRow(int row)
{
    // The view's current row is -1 when nothing is selected, and the list may have become shorter.
    if (row < 0 || row >= fItems.size())
        return false;
    // The database comes first: if it refuses, the row stays in the list and on the screen, and
    // both still agree.
    try {
        zapra::lists::DeleteStoredExtraItem(zapra::data::ProjectConnection(), fItems.at(row).Id);
    } catch (const zapra::db::DbError &e) {
        FormMsgErrorOk(fForm, e.message());
        return false;
    }
    MarkExtraItemsStale();
    // The view has to be told before and after the removal, or its indexes would no longer match
    // the list.
    beginRemoveRows({}, row, row);
    fItems.removeAt(row);
    endRemoveRows();
    return true;
}

int TExtraItemTableModel::rowCount(const QModelIndex &parent) const
{
    // A flat table has no children, so a valid parent must give 0; the same holds for the columns.
    return parent.isValid() ? 0 : static_cast<int>(fItems.size());
}

int TExtraItemTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fFields.size());
}

QVariant TExtraItemTableModel::data(const QModelIndex &index, int role) const
{
    // Display and edit roles give the same unformatted value, so an editor starts from what is
    // stored and setData can compare against it.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    return FieldValue(fItems.at(index.row()), fFields.at(index.column()));
}

QVariant TExtraItemTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    // Rows are numbered from 1 for the user.
    if (orientation == Qt::Vertical)
        return section + 1;
    return QString::fromLatin1(EditorColumn(fFields.value(section)).title);
}

Qt::ItemFlags TExtraItemTableModel::flags(const QModelIndex &index) const
{
    // Every cell can be edited, the price too when it is shown.
    return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
}

bool TExtraItemTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const QString field = fFields.at(index.column());
    // The change is made on a copy. The list takes it over after the database has accepted it, so
    // a refused value leaves the old one on the screen.
    TStoredExtraItem item = fItems.at(index.row());
    // Leaving a cell unchanged also ends up here; it counts as success and saves a write and the
    // marking of the cached rows.
    if (FieldValue(item, field) == value)
        return true;
    if (!SetFieldValue(item, field, value)) {
        FormMsgErrorOk(fForm, QStringLiteral("'%1' is not a valid value.").arg(value.toString()));
        return false;
    }
    // The whole item is written, not just the changed field.
    try {
        zapra::lists::UpdateStoredExtraItem(zapra::data::ProjectConnection(), item);
    } catch (const zapra::db::DbError &e) {
        FormMsgErrorOk(fForm, e.message());
        return false;
    } catch (const zapra::data::ERecordRefused &e) {
        FormMsgErrorOk(fForm, e.message());
        return false;
    }
    MarkExtraItemsStale();
    fItems[index.row()] = item;
    emit dataChanged(index, index);
    return true;
}

// ---- the window

TFMIV9::TFMIV9(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV9"));
    resize(760, 520);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    SpeedButton1 = NewToolButton(ToolBar1, "SpeedButton1", QStringLiteral("Sel"), QStringLiteral("Select drawing"));
    STORE = NewToolButton(ToolBar1, "STORE", QStringLiteral("Save"), QStringLiteral("Save position"));
    DELETE = NewToolButton(ToolBar1, "DELETE", QStringLiteral("Mod"), QStringLiteral("Modify inputs"));
    BitBtn1 = NewToolButton(ToolBar1, "BitBtn1", LoadResString({65171, "Ende"}), LoadResString({65171, "Ende"}));
    auto *tools = new QHBoxLayout(ToolBar1);
    tools->setContentsMargins(2, 2, 2, 2);
    for (QToolButton *button : {SpeedButton1, STORE, DELETE, BitBtn1})
        tools->addWidget(button);
    tools->addStretch();

    auto *header = new QWidget(this);
    Label1 = new QLabel(QStringLiteral("Drawing no."), header);
    Label1->setObjectName(QStringLiteral("Label1"));
    StaticText1 = new QLabel(header);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    Label2 = new QLabel(QStringLiteral("Hanger mark no."), header);
    Label2->setObjectName(QStringLiteral("Label2"));
    StaticText2 = new QLabel(header);
    StaticText2->setObjectName(QStringLiteral("StaticText2"));
    for (QLabel *text : {StaticText1, StaticText2}) {
        text->setFrameShape(QFrame::Panel);
        text->setFrameShadow(QFrame::Sunken);
        text->setMinimumWidth(160);
    }
    header->setFixedHeight(52);

    StringGrid1 = new QTableWidget(this);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(20);

    // Panel2 has no layout: PlaceEntryEdits sets each edit under its grid column by hand.
    Panel2 = new QWidget(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(28);
    POS = new QSpinBox(Panel2);
    POS->setObjectName(QStringLiteral("POS"));
    POS->setRange(0, 999);
    // The position number is shown but not typed; ShowStk and STOREClick set it.
    POS->setReadOnly(true);
    POS->setButtonSymbols(QAbstractSpinBox::NoButtons);
    POS->setFocusPolicy(Qt::NoFocus);
    TYP = NewTextEdit(Panel2, "TYP", 12, LoadResString({65172, "Artikelnummer"}));
    BEZ = NewTextEdit(Panel2, "BEZ", 31, LoadResString({65173, "Bezeichnung"}));
    DIM = NewTextEdit(Panel2, "DIM", 14, QStringLiteral("Dimension"));
    ANZ = new QSpinBox(Panel2);
    ANZ->setObjectName(QStringLiteral("ANZ"));
    ANZ->setRange(0, MaxQuantity);
    ANZ->setValue(1);
    ANZ->setButtonSymbols(QAbstractSpinBox::NoButtons);
    ANZ->setToolTip(LoadResString({65174, "Anzahl"}));
    GEW = NewAmountEdit(Panel2, "GEW", QString());
    WST = NewTextEdit(Panel2, "WST", 12, QStringLiteral("Material"));
    PRS = NewAmountEdit(Panel2, "PRS", LoadResString(PriceHint));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(ToolBar1);
    layout->addWidget(header);
    layout->addWidget(StringGrid1, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    // The table editor lies over the grid while it is open.
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    // Must stay a TEditorTableView although the member is a plain QTableView: the committing code
    // casts it back without a check.
    DBGrid1 = new TEditorTableView(Panel1);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBNavigator1 = new QWidget(Panel1);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    nbDelete = NewToolButton(DBNavigator1, "nbDelete", QStringLiteral("Delete"), QStringLiteral("Delete record"));
    nbRefresh = NewToolButton(DBNavigator1, "nbRefresh", QStringLiteral("Refresh"), QStringLiteral("Refresh data"));
    auto *navigator = new QHBoxLayout(DBNavigator1);
    navigator->setContentsMargins(0, 0, 0, 0);
    navigator->addWidget(nbDelete);
    navigator->addWidget(nbRefresh);
    // Holds for both unit settings: the table editor shows the stored weight without converting
    // it, unlike the entry line, which takes pounds with imperial units.
    Label3 = new QLabel(QStringLiteral("Angaben in kg"), Panel1);
    Label3->setObjectName(QStringLiteral("Label3"));
    FERTIG = new QPushButton(QStringLiteral("OK"), Panel1);
    FERTIG->setObjectName(QStringLiteral("FERTIG"));
    auto *editorLayout = new QVBoxLayout(Panel1);
    editorLayout->setContentsMargins(4, 4, 4, 4);
    editorLayout->addWidget(DBGrid1, 1);
    auto *editorFoot = new QHBoxLayout;
    editorFoot->addWidget(DBNavigator1);
    editorFoot->addWidget(Label3);
    editorFoot->addStretch();
    editorFoot->addWidget(FERTIG);
    editorLayout->addLayout(editorFoot);
    // Panel1 is in no layout, so it can overlap the grid; DELETEClick and FormResize set its
    // place.
    Panel1->hide();

    // ---- FormCreate
    FormCreate();
    {
        // The list's rows read at its creation do not make a drawing current.
        const QString current = CurrentSupportKeyText;
        FSELECT = new TFSELECT(this);
        CurrentSupportKeyText = current;
    }
    setTabOrder(TYP, BEZ);
    setTabOrder(BEZ, DIM);
    setTabOrder(DIM, ANZ);
    setTabOrder(ANZ, GEW);
    setTabOrder(GEW, WST);
    setTabOrder(WST, PRS);
    // Without the module or without a user row both settings stay false, which means kilograms and
    // no prices.
    if (DM_ZAPRA_GLOBDAT != nullptr) {
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        if (!user.isEmpty()) {
            fPrices = user.field(QStringLiteral("F_PREISE")).asBoolean();
            fImperial = user.field(QStringLiteral("F_EINH_KZ")).asBoolean();
        }
    }
    // Both settings are also written to shared state, so opening this window changes them for
    // other code that reads PrintSettings or KFields.
    PrintSettings.PREISE = fPrices;
    KFields.K_EINH_KZ = fImperial;
    const QString unit = fImperial ? UnitLbs : UnitKg;
    GEW->setToolTip(unit);
    StatusBar1->showMessage(fPrices ? unit + QStringLiteral(" - ") + LoadResString(PriceHint) : unit);
    // Seven titles, eight with prices. They must keep the order of the edits in PlaceEntryEdits
    // and of the cells in STOREClick, which are matched by position alone.
    QStringList titles{QStringLiteral("No."),      QStringLiteral("Type"),   QStringLiteral("Description"),
                       QStringLiteral("Dimension"), QStringLiteral("Quantity"), QStringLiteral("Weight"),
                       QStringLiteral("Material")};
    if (fPrices)
        titles << QStringLiteral("Price");
    StringGrid1->setColumnCount(static_cast<int>(titles.size()));
    StringGrid1->setHorizontalHeaderLabels(titles);
    PRS->setVisible(fPrices);
    DataSource1 = new TExtraItemTableModel(this, fPrices);
    DBGrid1->setModel(DataSource1);
    DBGrid1->setItemDelegate(new TExtraItemDelegate(DataSource1, DBGrid1));
    // No drawing has been chosen yet.
    SetEntryEnabled(false);

    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(STORE, &QToolButton::clicked, this, [this] { STOREClick(); });
    connect(DELETE, &QToolButton::clicked, this, [this] { DELETEClick(); });
    connect(BitBtn1, &QToolButton::clicked, this, [this] { reject(); });
    connect(FERTIG, &QPushButton::clicked, this, [this] { FERTIGClick(); });
    // The row goes at once, without a question; with no current cell nothing happens.
    connect(nbDelete, &QToolButton::clicked, this, [this] {
        const QModelIndex current = DBGrid1->currentIndex();
        if (current.isValid())
            DataSource1->DeleteRow(current.row());
    });
    connect(nbRefresh, &QToolButton::clicked, this, [this] {
        // A click on a tool button does not take the focus from an open cell editor, so the edit
        // is committed by hand before the reload would discard it.
        static_cast<TEditorTableView *>(DBGrid1)->CommitOpenEditor();
        DataSource1->Load(zapra::data::SupportKeyFromText(CurrentSupportKeyText));
    });
}

TFMIV9::~TFMIV9() = default;

// Covers saving, the entry line and the table editor, which all need a chosen drawing. Selecting
// and closing stay possible.
void TFMIV9::SetEntryEnabled(bool on)
{
    STORE->setEnabled(on);
    Panel2->setEnabled(on);
    DELETE->setEnabled(on);
}

void TFMIV9::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    // The final sizes are known at this point, so the columns and entry edits are fitted on each
    // show, while the selection list opens by itself just the first time.
    FormResize();
    if (fFirstShowDone)
        return;
    fFirstShowDone = true;
    // The choice is asked for as soon as the window stands on the screen.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            SpeedButton1Click();
    });
}

void TFMIV9::SpeedButton1Click()
{
    // Centred over this window and as tall as it: with x 100, width 760 and a list 400 wide, it
    // starts at 100 + 380 - 200 = 280.
    FSELECT->move(x() + width() / 2 - FSELECT->width() / 2, y());
    FSELECT->resize(FSELECT->width(), height());
    // On cancel the grid keeps the drawing shown before, but nothing can be entered for it until a
    // drawing is chosen again.
    if (FSELECT->exec() != QDialog::Accepted) {
        SetEntryEnabled(false);
        return;
    }
    SetEntryEnabled(true);
    ShowStk();
}

void TFMIV9::ShowStk()
{
    TWaitCursorScope wait;
    try {
        const qint64 key = zapra::data::SupportKeyFromText(CurrentSupportKeyText);
        StaticText1->setText(DrawingNumberFromKeyText(CurrentSupportKeyText));
        StaticText2->setText(zapra::data::ProjectConnection()
                                 .scalar(QStringLiteral("SELECT K_POS_NR FROM KONSTR10 WHERE K_F_NR_AUS = ?"), {key})
                                 .toString());
        // BillOfMaterialRows is given no key, so the part list and the extra items have to be
        // loaded before it is called.
        LoadPartList();
        LoadExtraItems();
        const QList<QStringList> rows = zapra::lists::BillOfMaterialRows(
            fPrices, fImperial, [](int number) { return zapra::sheets::MaterialDesignation(number); });
        // Setting the row count also drops the surplus rows of a drawing shown before; cells
        // beyond the last column are left out.
        StringGrid1->setRowCount(static_cast<int>(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < rows.at(r).size() && c < StringGrid1->columnCount(); ++c)
                StringGrid1->setItem(r, c, new QTableWidgetItem(rows.at(r).at(c)));
        // The entry line stands for the next row: with 7 rows it shows 8.
        POS->setValue(static_cast<int>(rows.size()) + 1);
    } catch (const zapra::db::DbError &e) {
        FormMsgErrorOk(this, e.message());
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    FormResize();
}

void TFMIV9::STOREClick()
{
    try {
        ExtraItemList.Key = zapra::data::SupportKeyFromText(CurrentSupportKeyText);
        // Entry 1 serves as the buffer for the new item; AppendExtraItem takes no argument, so key
        // and entry must be filled before it is called.
        T_KE_Rec &item = ExtraItemList.Entry(1);
        item.KE_BTL_ZUS = TYP->text();
        item.KE_BEZ = BEZ->text();
        item.KE_ZUS = DIM->text();
        // The cast loses nothing, as ANZ is limited to 0 to 32767.
        item.KE_ANZ = static_cast<std::int16_t>(ANZ->value());
        // Entered in pounds with imperial units; stored in kilograms.
        item.KE_GEW = fImperial ? GEW->value() * ExtraItemLbsToKg : GEW->value();
        item.KE_PRS = PRS->value();
        item.KE_WST = WST->text();
        AppendExtraItem();
    } catch (const zapra::db::DbError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    } catch (const zapra::data::ERecordRefused &e) {
        FormMsgErrorOk(this, e.message());
        return;
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return;
    }
    // Reached after a successful write; each failure above returns early and leaves grid and
    // position number unchanged.
    MarkExtraItemsStale();
    const int row = StringGrid1->rowCount();
    StringGrid1->setRowCount(row + 1);
    // The row is built from the entry line instead of being read back, so the weight appears in
    // the unit it was typed in. The edits keep their contents for the next item.
    QStringList cells{QString::number(POS->value()), TYP->text(), BEZ->text(), DIM->text(), QString::number(ANZ->value()),
                      FloatToStrWidth(8, 2, GEW->value()), WST->text()};
    if (fPrices)
        cells << FloatToStrWidth(8, 2, PRS->value());
    for (int c = 0; c < cells.size(); ++c)
        StringGrid1->setItem(row, c, new QTableWidgetItem(cells.at(c)));
    POS->setValue(POS->value() + 1);
    FormResize();
}

void TFMIV9::DELETEClick()
{
    try {
        // Loaded before anything on the screen changes: on an error the window stays as it was,
        // with the grid and tool bar in use.
        DataSource1->Load(zapra::data::SupportKeyFromText(CurrentSupportKeyText));
    } catch (const zapra::db::DbError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return;
    }
    // With the tool bar off, no other drawing can be chosen while the editor shows this one's
    // items. FERTIGClick turns both on again.
    StringGrid1->setEnabled(false);
    ToolBar1->setEnabled(false);
    const QRect grid = StringGrid1->geometry();
    // Covers the grid and the entry line's height below it, inset by 10 pixels on each side.
    // FormResize repeats this calculation, so change both.
    Panel1->setGeometry(10, grid.top(), grid.width() - 20, grid.height() + Panel2->height());
    Panel1->show();
    Panel1->raise();
    SizeEditorColumns();
    DBGrid1->setFocus();
}

void TFMIV9::CommitPendingEdit() { static_cast<TEditorTableView *>(DBGrid1)->CommitOpenEditor(); }

void TFMIV9::FERTIGClick()
{
    // The open edit must reach the database before ShowStk reads the rows, or the grid would show
    // the old value.
    CommitPendingEdit();
    StringGrid1->setEnabled(true);
    ToolBar1->setEnabled(true);
    Panel1->hide();
    ShowStk();
}

void TFMIV9::SizeEditorColumns()
{
    FitColumnsToContents(DBGrid1);
}

void TFMIV9::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

void TFMIV9::PlaceEntryEdits()
{
    // Edit i belongs to grid column i. With widths 40 and 72, POS starts at 1, TYP at 1 + 41 = 42
    // and BEZ at 42 + 73 = 115. The column count ends the loop early while the grid has no
    // columns.
    QList<QWidget *> edits{POS, TYP, BEZ, DIM, ANZ, GEW, WST};
    if (fPrices)
        edits << PRS;
    int left = 1;
    for (int i = 0; i < edits.size() && i < StringGrid1->columnCount(); ++i) {
        const int width = StringGrid1->columnWidth(i);
        edits.at(i)->setGeometry(left, 2, width, 24);
        left += width + 1;
    }
}

void TFMIV9::FormResize()
{
    // Both value labels start behind the longer caption of Label2, so they line up.
    StaticText1->move(Label2->sizeHint().width() + 23, 4);
    Label1->move(4, 6);
    Label2->move(4, 30);
    StaticText2->move(Label2->sizeHint().width() + 23, 28);
    StaticText1->resize(StaticText1->minimumWidth(), 20);
    StaticText2->resize(StaticText2->minimumWidth(), 20);

    // Each column as wide as its title and cells need, the last takes the
    // rest; the entry edits stand under their columns, also when the
    // columns follow new rows.
    if (!StringGrid1->property("editsFollow").toBool()) {
        StringGrid1->setProperty("editsFollow", true);
        connect(StringGrid1->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { PlaceEntryEdits(); });
    }
    FitColumnsToContents(StringGrid1);
    PlaceEntryEdits();
    // An open table editor has to follow the new grid size, as no layout does it.
    if (Panel1->isVisible()) {
        const QRect grid = StringGrid1->geometry();
        Panel1->setGeometry(10, grid.top(), grid.width() - 20, grid.height() + Panel2->height());
        SizeEditorColumns();
    }
}

void TFMIV9::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    // Escape in an open cell editor is used up by the delegate and ends that edit; here it closes
    // the window.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    TTravikForm::keyPressEvent(event);
}

#include "moc_MIV9.cpp"
