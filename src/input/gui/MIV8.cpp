/*
 * Builds the catalogue window, where parts are picked by number and collected in the current
 * project's MIV8 table. The choice of kind and group start fills fParts from the system database;
 * a click on a part enables the save, which reads the part's detail row and inserts it into MIV8
 * in the project database. The lower grid is a copy of that table: inserts, edits, deletes and
 * changes of order end in ReadListOrder, which rebuilds the grid together with fListKeys. Grid
 * rows are tied to fParts and fListKeys by index, so a grid and its vector must be refilled
 * together. Unit system, catalogue and number variant come from the shared KFields, not from
 * members of the window.
 */
#include "input/gui/MIV8.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "common/gui/PrintWindowImage.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/config/uCurrentProject.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <stdexcept>

using zapra::input::TCataloguePartKind;

namespace {

/// The list's orders: the only texts that ever follow "ORDER BY".
const char *const OrderByN6Asc = "STA_N6 ASC, UPOS ASC, Zaehler ASC";
// Descending turns round the leading column and Zaehler; the middle column stays ascending, so
// marks within one type still read from low to high.
const char *const OrderByN6Desc = "STA_N6 DESC, UPOS ASC, Zaehler DESC";
const char *const OrderByUposAsc = "UPOS ASC, STA_N6 ASC, Zaehler ASC";
const char *const OrderByUposDesc = "UPOS DESC, STA_N6 ASC, Zaehler DESC";
// Zaehler is the row key that fListKeys holds, so this order is repeatable, while an empty order
// leaves the sequence to the database.
const char *const OrderUnsorted = "Zaehler ASC";

// Compares the text itself, not the pointer, with the five fixed orders. An empty order passes
// too: the readers then add no ORDER BY at all.
bool IsListOrder(const QString &order)
{
    for (const char *known : {OrderByN6Asc, OrderByN6Desc, OrderByUposAsc, OrderByUposDesc, OrderUnsorted})
        if (order == QLatin1String(known))
            return true;
    return order.isEmpty();
}

/// The detail table of a kind: table, key column and the columns read.
struct TDetailSource
{
    // The list table fills the part number grid; the table below it holds the details of one part,
    // found through the key column.
    const char *list;
    const char *table;
    const char *key;
    const char *width; ///< empty: the kind shows no width
    const char *weight;
    const char *typeCode;
    const char *material;
};

// Static parts come from one of two list tables, chosen by K_KATA_KZ at the moment of the call,
// while the detail table is the same for both. A changed flag therefore shows only after
// FillPartNumberList has run again.
TDetailSource DetailSource(TCataloguePartKind kind)
{
    switch (kind) {
    case TCataloguePartKind::Dynamic:
        return {"PGRESTY", "PGDYNA", "DYN_NRN", "DYN_HUB", "DYN_GEW", "DYN_KBEZ", "DYN_WST"};
    case TCataloguePartKind::Cold:
        // The empty width name makes ReadDetail select the constant 0 in its place.
        return {"PGRESTCLD", "PGCLDSTA", "CLD_NRN", "", "CLD_GEW", "CLD_KBEZ", "CLD_WST"};
    case TCataloguePartKind::Static:
    default:
        return {KFields.K_KATA_KZ ? "PGRESTI" : "PGREST", "PGSTAT", "STA_NRN", "STA_BREITE", "STA_GEW", "STA_KBEZ", "STA_WST"};
    }
}

// The defaults stand when the catalogue has no row for the number; found tells that case from a
// part whose values really are 0.
struct TDetail
{
    bool found = false;
    double width = 0;
    double weight = 0;
    QString typeCode;
    QString material;
    bool hdPossible = false;
};

// Reads the detail row of one part. A column the kind lacks is replaced by the literal 0, so the
// five results keep their positions and the reading code needs no cases: for a Cold part the
// statement begins "SELECT 0, CLD_GEW, CLD_KBEZ" and width comes back as 0. The names put into the
// text come from DetailSource; the number is bound as a value.
TDetail ReadDetail(TCataloguePartKind kind, int number)
{
    const TDetailSource s = DetailSource(kind);
    const bool withWidth = *s.width != '\0';
    const bool isStatic = kind == TCataloguePartKind::Static;
    const QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5 FROM %6 WHERE %7 = ?")
                            .arg(withWidth ? QLatin1String(s.width) : QLatin1String("0"), QLatin1String(s.weight),
                                 QLatin1String(s.typeCode), QLatin1String(s.material),
                                 isStatic ? QLatin1String("STA_HD_POSSIBLE") : QLatin1String("0"), QLatin1String(s.table),
                                 QLatin1String(s.key));
    TDetail d;
    QSqlQuery q = DM_ZAPRA_SYSDB->ZAPRA_SYSDB.exec(sql, {number});
    if (q.next()) {
        d.found = true;
        d.width = q.value(0).toDouble();
        d.weight = q.value(1).toDouble();
        d.typeCode = q.value(2).toString().trimmed();
        d.material = q.value(3).toString().trimmed();
        d.hdPossible = q.value(4).toBool();
    }
    return d;
}

// Asked anew for each statement rather than kept, so reads and writes follow the project that is
// current at that moment.
qint64 CurrentProjectId()
{
    return ZapraConfig().CurrentProject().GetProjectId();
}

} // namespace

TFMIV8::TFMIV8(QWidget *owner) : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIV8"));
    FMIV8 = this;
    auto *layout = new QVBoxLayout(this);
    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto *toolBar = new QHBoxLayout(ToolBar1);
    toolBar->setContentsMargins(0, 0, 0, 0);
    BitBtn1 = new QToolButton(ToolBar1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setText(QStringLiteral("Return to main menu"));
    connect(BitBtn1, &QToolButton::clicked, this, &QWidget::close);
    toolBar->addWidget(BitBtn1);
    OPTIONEN = new QToolButton(ToolBar1);
    OPTIONEN->setObjectName(QStringLiteral("OPTIONEN"));
    OPTIONEN->setText(QStringLiteral("Options"));
    connect(OPTIONEN, &QToolButton::clicked, this, [this] { Guarded([this] { OPTIONENClick(); }); });
    toolBar->addWidget(OPTIONEN);
    toolBar->addStretch(1);
    layout->addWidget(ToolBar1);

    pcCatalogPart = new QTabWidget(this);
    pcCatalogPart->setObjectName(QStringLiteral("pcCatalogPart"));
    tsStandardPartSelection = BuildPage1();
    pcCatalogPart->addTab(tsStandardPartSelection, QStringLiteral("Selection by property"));
    tsSelectionByPartNo = BuildPage2();
    pcCatalogPart->addTab(tsSelectionByPartNo, QStringLiteral("Selection by part no"));
    layout->addWidget(pcCatalogPart, 3);
    layout->addWidget(BuildListPanel(), 2);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);
    resize(1000, 720);

    FormCreate();
    pcCatalogPart->setCurrentIndex(0);
    LoadUserDefaults();
    UpdateUnits();
    // The catalogue window chooses single parts: a clamp is never left out.
    fSavedRsrlOhne = KFields.K_RSRL_OHNE;
    // The flag belongs to the shared K fields and would outlive the window, so the destructor puts
    // the saved value back. Whatever sets it on purpose during construction must run before the
    // save above, or the old value is lost.
    KFields.K_RSRL_OHNE = false;
    // Called by hand because idClicked reports user clicks only: checking the first button in
    // BuildPage2 fills no list.
    RadioGroup1Click();
    ReadListOrder();
}

// Undoes what the constructor did to shared state: the K field flag and the global window pointer.
TFMIV8::~TFMIV8()
{
    KFields.K_RSRL_OHNE = fSavedRsrlOhne;
    // A window created later may have taken over the pointer; it must not be cleared under that
    // one.
    if (FMIV8 == this)
        FMIV8 = nullptr;
}

QWidget *TFMIV8::BuildPage2()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tsSelectionByPartNo"));
    auto *row = new QHBoxLayout(page);

    auto *left = new QVBoxLayout;
    auto *group = new QGroupBox(QStringLiteral("Stress condition (dyn.\\stat.)"), page);
    group->setObjectName(QStringLiteral("RadioGroup1"));
    RadioGroup1 = group;
    RadioGroup1Buttons = new QButtonGroup(this);
    auto *groupLayout = new QVBoxLayout(group);
    // The ids follow the order of the captions: 0 Static, 1 Dynamic, 2 Bearings & Saddles. Kind()
    // maps these numbers, so a new or moved caption needs a change there as well. The doubled
    // ampersand is shown as a single one.
    int id = 0;
    for (const char *caption : {"Static", "Dynamic", "Bearings && Saddles"}) {
        auto *button = new QRadioButton(QString::fromLatin1(caption), group);
        button->setObjectName(QStringLiteral("RadioGroup1Item%1").arg(id));
        RadioGroup1Buttons->addButton(button, id++);
        groupLayout->addWidget(button);
    }
    RadioGroup1Buttons->button(0)->setChecked(true);
    connect(RadioGroup1Buttons, &QButtonGroup::idClicked, this, [this] { RadioGroup1Click(); });
    left->addWidget(group);
    ComboBox1 = new QComboBox(page);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    // The activated signal comes from user choices only. RadioGroup1Click can thus clear and
    // refill the box without starting ComboBox1Change and a second query for each step.
    connect(ComboBox1, &QComboBox::activated, this, [this] { ComboBox1Change(); });
    left->addWidget(ComboBox1);
    DBGrid1 = new QTableWidget(0, 1, page);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Type")});
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(DBGrid1, &QTableWidget::cellClicked, this, [this] { DBGrid1CellClick(); });
    // Moving through the list by mouse, keyboard or code updates width and weight, but the
    // description and the save button react to cellClicked alone. The automatic selection of the
    // first row therefore does not enable saving.
    connect(DBGrid1, &QTableWidget::currentCellChanged, this, [this] { UpdateDBviewFields(); });
    left->addWidget(DBGrid1, 1);
    row->addLayout(left, 1);

    auto *right = new QGridLayout;
    TXT_NAME = new QLineEdit(page);
    TXT_NAME->setObjectName(QStringLiteral("TXT_NAME"));
    TXT_NAME->setReadOnly(true);
    right->addWidget(new QLabel(QStringLiteral("Description"), page), 0, 0);
    right->addWidget(TXT_NAME, 0, 1);
    lbDBwidth = new QLabel(QStringLiteral("Width [mm]"), page);
    edDBwidth = new QLineEdit(page);
    edDBwidth->setObjectName(QStringLiteral("edDBwidth"));
    edDBwidth->setReadOnly(true);
    right->addWidget(lbDBwidth, 1, 0);
    right->addWidget(edDBwidth, 1, 1);
    lbDBweight = new QLabel(QStringLiteral("Weight [kg]"), page);
    edDBweight = new QLineEdit(page);
    edDBweight->setObjectName(QStringLiteral("edDBweight"));
    edDBweight->setReadOnly(true);
    right->addWidget(lbDBweight, 2, 0);
    right->addWidget(edDBweight, 2, 1);
    auto *panel8 = new QGroupBox(page);
    panel8->setObjectName(QStringLiteral("Panel8"));
    auto *panelLayout = new QGridLayout(panel8);
    Edit1 = new QLineEdit(panel8);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    SpinEdit1 = new QSpinBox(panel8);
    SpinEdit1->setObjectName(QStringLiteral("SpinEdit1"));
    // The range keeps the stored quantity at 1 or more, so Button1Click needs no check of its own.
    SpinEdit1->setRange(1, 1000);
    SpinEdit1->setValue(1);
    panelLayout->addWidget(new QLabel(QStringLiteral("Hanger mark"), panel8), 0, 0);
    panelLayout->addWidget(Edit1, 0, 1);
    panelLayout->addWidget(new QLabel(QStringLiteral("Quantity"), panel8), 1, 0);
    panelLayout->addWidget(SpinEdit1, 1, 1);
    right->addWidget(panel8, 3, 0, 1, 2);
    btnAddPartByPartNo = new QPushButton(QStringLiteral("Save selection"), page);
    btnAddPartByPartNo->setObjectName(QStringLiteral("btnAddPartByPartNo"));
    // Stays off until a part has been clicked; Button1Click turns it off again after an attempt to
    // store.
    btnAddPartByPartNo->setEnabled(false);
    connect(btnAddPartByPartNo, &QPushButton::clicked, this, [this] {
        // Button1Click throws when the catalogue row is missing or the database fails. An
        // exception must not leave a slot into Qt's event loop, so it ends here as a message.
        try {
            Button1Click();
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    });
    right->addWidget(btnAddPartByPartNo, 4, 1);
    right->setRowStretch(5, 1);
    row->addLayout(right, 1);
    return page;
}

// Builds the lower grid with its navigator and buttons. The eight headings must keep the order of
// the first eight columns selected in ReadListOrder, and NavigatorPost reads the cells by the same
// numbers: 4 is LAST_BETRIEB, 5 BLOCKLAST, 6 RDM and 7 BLOCKIERUNG.
QWidget *TFMIV8::BuildListPanel()
{
    auto *panel = new QWidget(this);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    DBGrid2 = new QTableWidget(0, 8, panel);
    DBGrid2->setObjectName(QStringLiteral("DBGrid2"));
    DBGrid2->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Width"), QStringLiteral("Hanger mark"),
                                        QStringLiteral("Quantity"), QStringLiteral("F"), QStringLiteral("F(Bk)"), QStringLiteral("Pipe diameter"),
                                        QStringLiteral("Preset")});
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid2->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid2->verticalHeader()->hide();
    layout->addWidget(DBGrid2, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(BuildNavigator(panel));
    // Takes the member pointer by reference, so the call both creates the button and sets the
    // member; the connects further down rely on that having happened.
    const auto button = [&](QPushButton *&target, const char *name, const char *caption, const char *hint) {
        target = new QPushButton(QString::fromUtf8(caption), panel);
        target->setObjectName(QString::fromLatin1(name));
        target->setToolTip(QString::fromUtf8(hint));
        buttons->addWidget(target);
    };
    button(DBCLR, "DBCLR", "DEL", "Delete all data");
    button(DRUCK, "DRUCK", "Preview / Print", "");
    button(N6AUF, "N6AUF", "Type \u2191", "Sort by type number");
    button(N6ab, "N6ab", "Type \u2193", "Sort by type number");
    button(UPOSAUF, "UPOSAUF", "Mark \u2191", "Sort by position number ascending");
    button(UPOSAB, "UPOSAB", "Mark \u2193", "Sort by position number descending");
    button(UNSORT, "UNSORT", "Unsorted", "None sorted");
    button(STARTEXCEL, "STARTEXCEL", "Excl", "To proceed with EXCEL");
    buttons->addStretch(1);
    layout->addLayout(buttons);
    // Wraps a step so that its exceptions end as a message box instead of passing through the
    // signal call. The step is captured by value because the wrapper runs long after this function
    // has returned.
    const auto guarded = [this](auto step) {
        return [this, step] {
            try {
                step();
            } catch (const std::exception &e) {
                FormMsgErrorOk(this, QString::fromUtf8(e.what()));
            }
        };
    };
    connect(DBCLR, &QPushButton::clicked, this, guarded([this] { DBCLRClick(); }));
    connect(DRUCK, &QPushButton::clicked, this, guarded([this] { DRUCKClick(); }));
    connect(STARTEXCEL, &QPushButton::clicked, this, guarded([this] { STARTEXCELClick(); }));
    // The sort buttons pass one of the constants, never text of their own, since SetListOrder
    // refuses anything else.
    connect(N6AUF, &QPushButton::clicked, this, guarded([this] { SetListOrder(QLatin1String(OrderByN6Asc)); }));
    connect(N6ab, &QPushButton::clicked, this, guarded([this] { SetListOrder(QLatin1String(OrderByN6Desc)); }));
    connect(UPOSAUF, &QPushButton::clicked, this, guarded([this] { SetListOrder(QLatin1String(OrderByUposAsc)); }));
    connect(UPOSAB, &QPushButton::clicked, this, guarded([this] { SetListOrder(QLatin1String(OrderByUposDesc)); }));
    connect(UNSORT, &QPushButton::clicked, this, guarded([this] { SetListOrder(QLatin1String(OrderUnsorted)); }));
    return panel;
}

// Runs on every show, not just the first, so flags changed in the K fields while the window was
// hidden take effect in the part list.
void TFMIV8::showEvent(QShowEvent *event)
{
    TTravikForm::showEvent(event);
    FormActivate();
}

void TFMIV8::keyPressEvent(QKeyEvent *event)
{
    // Keys the focused control leaves alone: Enter and Down move on to the
    // next control, Up to the previous one.
    switch (event->key()) {
    // Handled keys return without reaching the base class, so its own treatment of them does not
    // run as well.
    case Qt::Key_Escape:
        close();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_PageDown:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    case Qt::Key_PageUp:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        return;
    case Qt::Key_F10:
        // A set PrintImage hook takes the place of the normal printing of the window.
        if (PrintImage)
            PrintImage(this);
        else
            PrintWindowImage(this);
        return;
    default:
        break;
    }
    TTravikForm::keyPressEvent(event);
}

void TFMIV8::FormActivate()
{
    // The kind chosen on page 2 stays: its list is read again, so that a
    // save reads the detail row of the kind the user sees.
    FillPartNumberList();
    UpdateOutputButtons();
}

// Without a checked button checkedId() is -1, which falls to Static like id 0.
TCataloguePartKind TFMIV8::Kind() const
{
    switch (RadioGroup1Buttons->checkedId()) {
    case 1: return TCataloguePartKind::Dynamic;
    case 2: return TCataloguePartKind::Cold;
    default: return TCataloguePartKind::Static;
    }
}

// The entries serve both as the choices in the box and as lower bounds for the query in
// FillPartNumberList. The first one is the bound set when Static or Dynamic is chosen, so the
// order matters.
QStringList TFMIV8::GroupStarts(TCataloguePartKind kind)
{
    switch (kind) {
    case TCataloguePartKind::Dynamic:
        return {QStringLiteral("300000"), QStringLiteral("340000"), QStringLiteral("360000"), QStringLiteral("390000")};
    case TCataloguePartKind::Cold:
        return {QStringLiteral("520000"), QStringLiteral("530000"), QStringLiteral("540000"), QStringLiteral("550000"),
                QStringLiteral("560000"), QStringLiteral("570000")};
    case TCataloguePartKind::Static:
    default:
        return {QStringLiteral("100000"), QStringLiteral("200000"), QStringLiteral("210000"), QStringLiteral("250000"),
                QStringLiteral("600000"), QStringLiteral("620000"), QStringLiteral("660000"), QStringLiteral("700000"),
                QStringLiteral("730000"), QStringLiteral("770000"), QStringLiteral("900000")};
    }
}

// Switches to another kind: the description of the old part goes, the box gets the new group
// starts, and the filter is set before the list is read with it.
void TFMIV8::RadioGroup1Click()
{
    TXT_NAME->clear();
    ComboBox1->clear();
    const TCataloguePartKind kind = Kind();
    const QStringList starts = GroupStarts(kind);
    ComboBox1->addItems(starts);
    // Bearings and saddles start below their first group: all are listed.
    fGroupFilter = kind == TCataloguePartKind::Cold ? QString() : starts.front();
    // Index -1 leaves the box without a choice, matching the empty filter of the Cold kind.
    // Choosing a group there later narrows the list as for the other kinds.
    ComboBox1->setCurrentIndex(kind == TCataloguePartKind::Cold ? -1 : 0);
    FillPartNumberList();
}

// The chosen start is a lower bound without an upper one. With "340000" chosen under Dynamic the
// query keeps the numbers above 340000, including those of the groups from 360000 and 390000; a
// number equal to the start itself is left out.
void TFMIV8::ComboBox1Change()
{
    TXT_NAME->clear();
    fGroupFilter = ComboBox1->currentText();
    FillPartNumberList();
}

// Reads the part list of the current kind and group. Row r of the grid stands for fParts[r], an
// agreement on which the detail display and the save rely, so the grid must not be sorted or
// filtered on its own.
void TFMIV8::FillPartNumberList()
{
    fParts.clear();
    // Removing the rows can change the current cell and so call UpdateDBviewFields at once. With
    // fParts emptied first, its range check finds no part and it reads nothing.
    DBGrid1->setRowCount(0);
    if (DM_ZAPRA_SYSDB == nullptr)
        return;
    const TDetailSource s = DetailSource(Kind());
    // The group start is compared as a value, never put into the text.
    QString sql = QStringLiteral("SELECT STA_NRN, STA_L_NR, STA_L_NR_K FROM %1").arg(QLatin1String(s.list));
    QVariantList params;
    if (!fGroupFilter.isEmpty()) {
        sql += QStringLiteral(" WHERE STA_L_NR > ?");
        params << fGroupFilter;
    }
    sql += QStringLiteral(" ORDER BY STA_L_NR, STA_NRN");
    QSqlQuery q = DM_ZAPRA_SYSDB->ZAPRA_SYSDB.exec(sql, params);
    while (q.next())
        fParts.push_back({q.value(0).toInt(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()});
    DBGrid1->setRowCount(static_cast<int>(fParts.size()));
    // With K_KERNTECH set the grid shows the second number variant, but filter and order still go
    // by STA_L_NR. Both variants are kept in fParts because the save needs them.
    for (std::size_t r = 0; r < fParts.size(); ++r)
        DBGrid1->setItem(static_cast<int>(r), 0,
                         new QTableWidgetItem(KFields.K_KERNTECH ? fParts[r].partNumberK : fParts[r].partNumber));
    if (!fParts.empty())
        DBGrid1->setCurrentCell(0, 0);
    // An empty list makes no cell current, so no signal would reset the fields; this call covers
    // that case.
    UpdateDBviewFields();
}

// Shows width and weight of the current part. It also runs from signals while the list is being
// rebuilt, so the row is checked against fParts, and a failed read shows zeros instead of raising
// a message on every move.
void TFMIV8::UpdateDBviewFields()
{
    const TCataloguePartKind kind = Kind();
    const bool withWidth = kind != TCataloguePartKind::Cold;
    lbDBwidth->setVisible(withWidth);
    edDBwidth->setVisible(withWidth);
    const int row = DBGrid1->currentRow();
    TDetail d;
    if (row >= 0 && static_cast<std::size_t>(row) < fParts.size()) {
        try {
            d = ReadDetail(kind, fParts[static_cast<std::size_t>(row)].number);
        } catch (const std::exception &) {
            d = TDetail{}; // shown as 0
        }
    }
    // Imperial units show inches and pounds; the catalogue holds mm and kg.
    if (KFields.K_EINH_KZ) {
        SetProgramText(lbDBwidth, QStringLiteral("Width [inch]"));
        SetProgramText(lbDBweight, QStringLiteral("Weight [lbs]"));
        // Converted for display alone; the save reads the catalogue values again. 254 mm appears
        // as 10.000, and 10 kg as 22.0 (22.046 rounded).
        edDBwidth->setText(QString::number(d.width / 25.4, 'f', 3));
        edDBweight->setText(QString::number(d.weight / 0.45359237, 'f', 1));
    } else {
        SetProgramText(lbDBwidth, QStringLiteral("Width [mm]"));
        SetProgramText(lbDBweight, QStringLiteral("Weight [kg]"));
        edDBwidth->setText(QString::number(d.width, 'f', 0));
        edDBweight->setText(QString::number(d.weight, 'f', 1));
    }
}

void TFMIV8::DBGrid1CellClick()
{
    const int row = DBGrid1->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= fParts.size())
        return;
    try {
        const TDetail d = ReadDetail(Kind(), fParts[static_cast<std::size_t>(row)].number);
        TXT_NAME->setText(BtlKbezIdToName(d.typeCode));
    } catch (const std::exception &) {
        // A type without a name leaves the description empty.
    }
    // Enabled even when the read above failed: the save reads the row once more and reports a
    // missing one itself.
    btnAddPartByPartNo->setEnabled(true);
}

// Stores the current part in the project's list. The detail row is read again instead of taken
// from the edit fields, since those may hold rounded or imperial values. Checks come before the
// transaction, so a refused part leaves the table untouched.
void TFMIV8::Button1Click()
{
    const int current = DBGrid1->currentRow();
    if (current < 0 || static_cast<std::size_t>(current) >= fParts.size())
        return;
    const TListRow &part = fParts[static_cast<std::size_t>(current)];
    const TCataloguePartKind kind = Kind();
    const TDetail d = ReadDetail(kind, part.number);
    if (!d.found)
        throw std::runtime_error("The catalogue has no row for this part number.");
    zapra::input::TMIV8Row row;
    row.STA_N6 = zapra::input::PartNumberDesignation(kind, part.partNumber, part.partNumberK, d.width, KFields.K_KERNTECH,
                                                     KFields.K_HD_KZ, d.hdPossible);
    row.KBEZ = d.typeCode;
    row.WST = d.material;
    row.GEW = d.weight;
    row.UPOS = Edit1->text();
    row.QTY = SpinEdit1->value();
    // The cast drops the fraction, so a width of 152.4 is stored as 152. PartNumberDesignation
    // above got the uncut value.
    row.BREITE = kind == TCataloguePartKind::Cold ? 0 : static_cast<int>(d.width);
    const QString overlong = zapra::input::MIV8OverlongColumn(row);
    if (!overlong.isEmpty()) {
        FormMsgErrorOk(this, QStringLiteral("The part cannot be saved: the text for %1 is too long.").arg(overlong));
        // Leaves before the button is turned off, so the user can shorten the hanger mark and save
        // again without another click on the part.
        return;
    }
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    try {
        zapra::db::TransactionGuard transaction(db);
        // STA_N8 takes the catalogue's STA_NRN, not the printed part number. The loads, RDM and
        // BLOCKIERUNG start at 0 and can be filled in later through the navigator's edit.
        db.exec(QStringLiteral("INSERT INTO MIV8 (ZAEHLER, PRJINF_ID, STA_N6, STA_N8, BREITE, KBEZ, WST, GEW, PRS, UPOS, "
                               "QTY, LAST_BETRIEB, RDM, BLOCKIERUNG, BLOCKLAST, RDM_KZ) "
                               "VALUES (0, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, 0, 0, '')"),
                {CurrentProjectId(), row.STA_N6, part.number, row.BREITE, row.KBEZ, row.WST, row.GEW, row.UPOS, row.QTY});
        transaction.commit();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QStringLiteral("The part could not be saved:\n") + QString::fromUtf8(e.what()));
    }
    // Reached after success and after a database error alike: the next save needs a new click in
    // the part list, so a repeated press does not add the part twice.
    btnAddPartByPartNo->setEnabled(false);
    ReadListOrder();
}

// An ORDER BY clause cannot be bound as a parameter and goes into the statement as text. Checking
// it here, before fListOrder changes, keeps foreign text out of both queries that append it.
void TFMIV8::SetListOrder(const QString &order)
{
    if (!IsListOrder(order))
        throw std::invalid_argument("Unknown order of the parts list");
    fListOrder = order;
    ReadListOrder();
}

// Rebuilds the grid from the table and ends edit mode, so cell changes that were not posted are
// dropped. The other methods call it after a write and rely on it to bring grid and fListKeys back
// in step.
void TFMIV8::ReadListOrder()
{
    fEditing = false;
    DBGrid2->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Must be read before the rows are removed, as an empty grid has no current row.
    const int current = DBGrid2->currentRow();
    DBGrid2->setRowCount(0);
    fListKeys.clear();
    if (DM_ZAPRA_PRJDB != nullptr) {
        QString sql = QStringLiteral("SELECT STA_N6, BREITE, UPOS, QTY, LAST_BETRIEB, BLOCKLAST, RDM, BLOCKIERUNG, ZAEHLER "
                                     "FROM MIV8 WHERE PRJINF_ID = ?");
        if (!fListOrder.isEmpty())
            sql += QStringLiteral(" ORDER BY ") + fListOrder; // one of the fixed orders
        QSqlQuery q = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(sql, {CurrentProjectId()});
        int row = 0;
        while (q.next()) {
            DBGrid2->insertRow(row);
            // Only the first eight columns are shown. The ninth, ZAEHLER, goes into fListKeys at
            // the same index and later names the row to delete or update.
            for (int col = 0; col < 8; ++col) {
                // Loads with two decimals, the diameter with one.
                const QString text = col == 4 || col == 5 ? zapra::FixedPointText(q.value(col).toDouble(), 2, ProgramDecimalSeparator())
                                     : col == 6 ? zapra::FixedPointText(q.value(col).toDouble(), 1, ProgramDecimalSeparator())
                                                : q.value(col).toString().trimmed();
                DBGrid2->setItem(row, col, new QTableWidgetItem(text));
            }
            fListKeys.push_back(q.value(8).toLongLong());
            ++row;
        }
    }
    // Keeps the position across a reload as far as possible. If the last of five rows was deleted,
    // the old index 4 is held to 3; on the first load -1 becomes 0.
    if (DBGrid2->rowCount() > 0)
        DBGrid2->setCurrentCell(std::clamp(current, 0, DBGrid2->rowCount() - 1), 0);
    UpdateOutputButtons();
}

// Reads the list from the table instead of the grid, because the grid lacks KBEZ, WST, GEW and PRS
// and holds loads rounded to two decimals. Project filter and order match ReadListOrder, so the
// rows come in the sequence the user sees. Changes typed but not posted are not included.
std::vector<zapra::input::TMIV8Row> TFMIV8::ListRows() const
{
    std::vector<zapra::input::TMIV8Row> rows;
    if (DM_ZAPRA_PRJDB == nullptr)
        return rows;
    QString sql = QStringLiteral("SELECT STA_N6, KBEZ, WST, GEW, PRS, UPOS, QTY, BREITE, RDM, LAST_BETRIEB, BLOCKLAST, "
                                 "BLOCKIERUNG, ZAEHLER FROM MIV8 WHERE PRJINF_ID = ?");
    if (!fListOrder.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + fListOrder; // one of the fixed orders
    QSqlQuery q = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(sql, {CurrentProjectId()});
    while (q.next()) {
        zapra::input::TMIV8Row r;
        r.STA_N6 = q.value(0).toString().trimmed();
        r.KBEZ = q.value(1).toString().trimmed();
        r.WST = q.value(2).toString().trimmed();
        r.GEW = q.value(3).toDouble();
        r.PRS = q.value(4).toDouble();
        r.UPOS = q.value(5).toString().trimmed();
        r.QTY = q.value(6).toInt();
        r.BREITE = q.value(7).toInt();
        r.RDM = q.value(8).toDouble();
        r.LAST_BETRIEB = q.value(9).toDouble();
        r.BLOCKLAST = q.value(10).toDouble();
        r.BLOCKIERUNG = q.value(11).toInt();
        r.ZAEHLER = q.value(12).toLongLong();
        rows.push_back(std::move(r));
    }
    return rows;
}

// ---------------------------------------------------------------- navigator

QWidget *TFMIV8::BuildNavigator(QWidget *parent)
{
    DBNavigator1 = new QWidget(parent);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    auto *row = new QHBoxLayout(DBNavigator1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    // The click handler keeps its own copy of step, since the parameter is gone once the button
    // has been built.
    const auto add = [this, row](const char *name, const char *caption, const char *hint, std::function<void()> step) {
        auto *b = new QToolButton(DBNavigator1);
        b->setObjectName(QStringLiteral("DBNavigator1") + QString::fromLatin1(name));
        b->setText(QString::fromUtf8(caption));
        b->setToolTip(QString::fromLatin1(hint));
        row->addWidget(b);
        connect(b, &QToolButton::clicked, this, [this, step] {
            Guarded(step);
            UpdateOutputButtons();
        });
    };
    // Targets outside the list are held at its ends: in a list of three rows, Next on row 2 asks
    // for 3 and stays on 2. Without a current column, which is reported as -1, column 0 is used.
    const auto moveTo = [this](int target) {
        if (DBGrid2->rowCount() > 0)
            DBGrid2->setCurrentCell(std::clamp(target, 0, DBGrid2->rowCount() - 1), std::max(0, DBGrid2->currentColumn()));
    };
    add("First", "|\u25C0", "First record", [moveTo] { moveTo(0); });
    add("Prior", "\u25C0", "Prior record", [this, moveTo] { moveTo(DBGrid2->currentRow() - 1); });
    add("Next", "\u25B6", "Next record", [this, moveTo] { moveTo(DBGrid2->currentRow() + 1); });
    add("Last", "\u25B6|", "Last record", [this, moveTo] { moveTo(DBGrid2->rowCount() - 1); });
    add("Delete", "\u2212", "Delete record", [this] { NavigatorDelete(); });
    add("Edit", "\u270E", "Edit record", [this] { NavigatorEdit(); });
    add("Post", "\u2713", "Post edit", [this] { NavigatorPost(); });
    add("Cancel", "\u2717", "Cancel edit", [this] { NavigatorCancel(); });
    add("Refresh", "\u21BB", "Refresh data", [this] { ReadListOrder(); });
    return DBNavigator1;
}

// Deletes the current row after a question. The row is found through its key in fListKeys, not
// through the cell texts, which two rows may share.
void TFMIV8::NavigatorDelete()
{
    const int row = DBGrid2->currentRow();
    if (row < 0 || static_cast<std::size_t>(row) >= fListKeys.size())
        return;
    if (FormMsgWarningYesNo(this, QStringLiteral("Delete record?")) != mrYes)
        return;
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    zapra::db::TransactionGuard transaction(db);
    // The project id limits the statement to rows of the current project, in addition to the key.
    db.exec(QStringLiteral("DELETE FROM MIV8 WHERE ZAEHLER = ? AND PRJINF_ID = ?"),
            {fListKeys[static_cast<std::size_t>(row)], CurrentProjectId()});
    transaction.commit();
    ReadListOrder();
}

// Opens the cells for typing; nothing is written until NavigatorPost. The whole grid becomes
// editable, but a post stores the current row alone, and the reload after it shows the stored
// values in the others.
void TFMIV8::NavigatorEdit()
{
    if (DBGrid2->currentRow() < 0)
        return;
    fEditing = true;
    DBGrid2->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
}

// Writes the current row back. Cells are parsed and checked before the transaction starts; a bad
// value throws with edit mode still on and the typed text still in the grid, so it can be
// corrected and posted again.
void TFMIV8::NavigatorPost()
{
    const int row = DBGrid2->currentRow();
    if (!fEditing || row < 0 || static_cast<std::size_t>(row) >= fListKeys.size())
        return;
    if (QWidget *editor = DBGrid2->indexWidget(DBGrid2->currentIndex()))
        editor->clearFocus();
    DBGrid2->setCurrentCell(row, DBGrid2->currentColumn()); // commits an open cell editor
    const auto cell = [this, row](int col) { return DBGrid2->item(row, col) ? DBGrid2->item(row, col)->text().trimmed() : QString(); };
    // Turns a cell into a number or throws with the offending text. With a comma as separator
    // "12,50" becomes "12.50" and gives 12.5; a whole-number column refuses it. An empty or
    // missing cell is refused in both cases.
    const auto number = [&cell](int col, bool whole) {
        bool ok = false;
        const QString text = cell(col);
        // The grid writes numbers with the program's decimal separator.
        QString plain = text;
        if (!whole)
            plain.replace(ProgramDecimalSeparator(), QLatin1Char('.'));
        const double value = whole ? double(text.toInt(&ok)) : plain.toDouble(&ok);
        if (!ok)
            throw std::invalid_argument(("'" + text + "' is not a valid " + (whole ? "integer" : "floating point") + " value")
                                            .toStdString());
        return value;
    };
    zapra::input::TMIV8Row r;
    r.STA_N6 = cell(0);
    r.UPOS = cell(2);
    r.BREITE = static_cast<int>(number(1, true));
    r.QTY = static_cast<int>(number(3, true));
    r.LAST_BETRIEB = number(4, false);
    r.BLOCKLAST = number(5, false);
    r.RDM = number(6, false);
    r.BLOCKIERUNG = static_cast<int>(number(7, true));
    const QString overlong = zapra::input::MIV8OverlongColumn(r);
    if (!overlong.isEmpty())
        throw std::invalid_argument(QStringLiteral("The text for %1 is too long.").arg(overlong).toStdString());
    zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    zapra::db::TransactionGuard transaction(db);
    // Sets just the eight columns the grid shows. KBEZ, WST, GEW and STA_N8 keep what was stored
    // when the part was added, even if the type text was edited.
    db.exec(QStringLiteral("UPDATE MIV8 SET STA_N6 = ?, BREITE = ?, UPOS = ?, QTY = ?, LAST_BETRIEB = ?, BLOCKLAST = ?, "
                           "RDM = ?, BLOCKIERUNG = ? WHERE ZAEHLER = ? AND PRJINF_ID = ?"),
            {r.STA_N6, r.BREITE, r.UPOS, r.QTY, r.LAST_BETRIEB, r.BLOCKLAST, r.RDM, r.BLOCKIERUNG,
             fListKeys[static_cast<std::size_t>(row)], CurrentProjectId()});
    transaction.commit();
    ReadListOrder();
}

// Typed values exist only in the grid until posted, so reading the table again is all that
// cancelling takes.
void TFMIV8::NavigatorCancel()
{
    ReadListOrder();
}

// Empties the list of the current project; the rows of other projects in the same table stay.
void TFMIV8::DBCLRClick()
{
    if (FormMsgWarningYesNo(this, QStringLiteral("Delete data of selection table?")) == mrYes) {
        zapra::db::Connection &db = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        zapra::db::TransactionGuard transaction(db);
        db.exec(QStringLiteral("DELETE FROM MIV8 WHERE PRJINF_ID = ?"), {CurrentProjectId()});
        transaction.commit();
        ReadListOrder();
    }
    UpdateOutputButtons();
}

// Counts the rows loaded by the last ReadListOrder, without asking the database.
int TFMIV8::ListRowCount() const
{
    return DBGrid2->rowCount();
}

// Print and Excel need at least one row. The state follows the grid, so this has to run after the
// grid has been refilled.
void TFMIV8::UpdateOutputButtons()
{
    const bool any = DBGrid2->rowCount() > 0;
    DRUCK->setEnabled(any);
    STARTEXCEL->setEnabled(any);
}

#include "moc_MIV8.cpp"
