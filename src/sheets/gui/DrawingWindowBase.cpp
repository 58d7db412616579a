/*
 * Forms the common body of the windows that show a support drawing: menus, tool bars, view
 * controls, parts grid, printing, export and saving. BuildControls creates the controls and ties
 * them to handlers, which change the shared records Uebergabe2, KFields and PartList, redraw where
 * needed and report through MarkChanged. StoredDrawingWindow splits many handlers in two, often in
 * when a change is reported. An event filter on the whole application routes wheel, keys and
 * mouse. Saving checks the data first and then writes support, parts and extra items in one
 * transaction.
 */
#include "sheets/gui/DrawingWindowBase.h"
#include "common/LanguageModules.h"

#include "calc/uCalcState.h"
#include "calc/uChainState.h"
#include "common/CblTools.h"
#include "common/FormatSettings.h"
#include "common/ListTotals.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "common/gui/PrintWindowImage.h"
#include "platform/print/Printer.h"
#include "common/ProgramExit.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "sheets/DesignCodeNote.h"
#include "sheets/EXTDRAW.h"
#include "sheets/PartsListExport.h"
#include "input/gui/Hzdim.h"
#include "input/gui/INFOZEILEN.h"
#include "input/gui/KOOR3D.h"
#include "input/gui/SCHWEISSNAHT.h"
#include "sheets/gui/InfoPopups.h"
#include "sheets/gui/Lageplan.h"
#include "sheets/gui/SmallEditDialogs.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QImage>
#include <QFrame>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

/// The box after a save, as the input form's Next gives it.
constexpr TResStringRec SDrawingSavedUnderNo{64461, "Drawing saved under no. %d -3- %d."};

} // namespace

namespace {

// ShowStk, FitGridColumns, DeleteRows and PartsListText loop over this count. A new column needs a
// title in ShowStk and a cell in both of its row loops, the one for parts and the one for extra
// items.
constexpr int GridColumns = 8;

// Cuts or pads to exactly the given width: with width 5, "M12" gets two blanks and "HEB200"
// becomes "HEB20". FitGridColumns leaves the trailing blanks out again when it measures.
QString GridFixed(const QString &text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

// Pads with a zero but does not cut: 7 gives "07", 123 stays "123".
QString GridTwoDigits(int number) { return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0')); }

// Changes the text of an item that is there and creates one only for an empty cell, as
// clearContents leaves them. The table owns the items, so nothing has to be freed here.
void GridSetCell(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// A cell without an item reads as an empty text, so callers can run over the whole grid, including
// rows just added by setRowCount.
QString GridCell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// A position is free when its text is empty or one blank; the blank is what Deleteitem1Click
// writes. ShowStk stops at the first free position, so the parts have to lie without gaps from
// position 1 on.
bool PartPositionEmpty(int position)
{
    const QString &btl = PartList.KB_BTL[position];
    return btl.isEmpty() || btl == QLatin1String(" ");
}

} // namespace

// The application's filter is installed after the controls are built, because eventFilter compares
// the watched object with them.
TDrawingWindowBase::TDrawingWindowBase(QWidget *owner) : TTravikForm(owner)
{
    BuildControls();
    qApp->installEventFilter(this);
}

// The application outlives the window, so the filter is taken off here, while this class can still
// answer events.
TDrawingWindowBase::~TDrawingWindowBase()
{
    qApp->removeEventFilter(this);
}

bool TDrawingWindowBase::event(QEvent *event)
{
    // The window has its own status bar in a plain layout, so it has to show the tips of its
    // actions itself. A message covers StatusPanel0 while it lasts, and clearing it brings the
    // panel's text back. Returning true keeps the tip from travelling on to a parent window.
    if (event->type() == QEvent::StatusTip) {
        const QString tip = static_cast<QStatusTipEvent *>(event)->tip();
        if (tip.isEmpty())
            StatusBar1->clearMessage();
        else
            StatusBar1->showMessage(tip);
        return true;
    }
    return TTravikForm::event(event);
}

// Leaves the action visible but disabled, with the reason as its status tip and tool tip. Qt shows
// tool tips in a menu only when this is switched on, so every menu that holds the action gets it,
// together with this window as event filter. Qt keeps a filter once per object, so a second call
// for the same menu does not double it.
void TDrawingWindowBase::DisableWithReason(QAction *action, const QString &reason)
{
    action->setEnabled(false);
    action->setStatusTip(reason);
    action->setToolTip(reason);
    for (QObject *menu : action->associatedObjects())
        if (auto *m = qobject_cast<QMenu *>(menu)) {
            m->setToolTipsVisible(true);
            m->installEventFilter(this);
        }
}

// The action is added to the window as well as to the menu, so that its shortcut works there and
// an action without a menu (menu is null) still belongs to a widget. Those without a menu carry a
// name ending in "_action", because their tool button takes the plain name.
QAction *TDrawingWindowBase::AddAction(QMenu *menu, const char *name, const QString &caption, bool checkable)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(checkable);
    if (menu)
        menu->addAction(action);
    addAction(action);
    return action;
}

QToolButton *TDrawingWindowBase::AddButton(QToolBar *bar, QAction *action, const char *name, const QString &text)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QLatin1String(name));
    // Must come before setDefaultAction, which copies the icon text to the button; otherwise the
    // button would show the long menu caption. An icon text set this way also stays when the
    // action's text changes, which the handler of btShow has to allow for.
    action->setIconText(text);
    button->setDefaultAction(action);
    button->setToolTip(action->text());
    button->setAutoRaise(true);
    bar->addWidget(button);
    // Kept for Button(). The map holds one button per action, so a second button for the same
    // action would replace the first one here.
    fButtons[action] = button;
    return button;
}

// Gives null for an action that has no tool button, so callers test the result before they use it.
QToolButton *TDrawingWindowBase::Button(QAction *action) const
{
    const auto it = fButtons.find(action);
    return it == fButtons.end() ? nullptr : it->second;
}

// Builds the controls from top to bottom and connects them near the end. Start values set before
// the connections, such as zoom 10 and quantity 1, therefore run no handler and report no change.
// The handlers ask StoredDrawingWindow when they run, when the window is complete, and not during
// construction.
void TDrawingWindowBase::BuildControls()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    MainMenu = new QMenuBar(this);
    MainMenu->setObjectName(QStringLiteral("MainMenu1"));
    // Keeps the menu inside this window on platforms that would otherwise move it to the desktop's
    // own menu bar.
    MainMenu->setNativeMenuBar(false);
    outer->setMenuBar(MainMenu);
    miDatei = MainMenu->addMenu(QStringLiteral("Modify"));
    miDatei->setObjectName(QStringLiteral("miDatei"));
    miZeichnung = MainMenu->addMenu(QStringLiteral("Drawing"));
    miZeichnung->setObjectName(QStringLiteral("miZeichnung"));
    miOptionen = MainMenu->addMenu(QStringLiteral("Print layout options"));
    miOptionen->setObjectName(QStringLiteral("miOptionen"));

    // ---- the commands
    Zeichnungsichern1 = AddAction(miDatei, "Zeichnungsichern1", QStringLiteral("Save drawing"));
    Zeichnungsichern1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    btnSTORE = AddAction(nullptr, "btnSTORE_action", QStringLiteral("Save drawing"));
    miDatei->addSeparator();
    btnDRUCKEN = AddAction(miDatei, "Drucken1", QStringLiteral("Print"));
    btnDRUCKEN->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    btnDRCKSETUP = AddAction(miDatei, "DruckerSetup1", QStringLiteral("Printer setup"));
    btnPreview = AddAction(nullptr, "btnPreview_action", QStringLiteral("Preview"));
    KopierenStckliste1 = AddAction(miDatei, "KopierenStckliste1", QStringLiteral("Copy parts list"));
    KopierenZeichnung1 = AddAction(miDatei, "KopierenZeichnung1", QStringLiteral("Copy drawing"));
    DruckenBildschirm1 = AddAction(miDatei, "DruckenBildschirm1", QStringLiteral("Print screen"));
    Z3DDateierstellen1 = AddAction(miDatei, "Z3DDateierstellen1", QStringLiteral("Create Z3D file"));
    ZOFDateierstellen1 = miDatei->addMenu(QStringLiteral("Create ZOF file"));
    ZOFDateierstellen1->setObjectName(QStringLiteral("ZOFDateierstellen1"));
    ZOF_0 = AddAction(ZOFDateierstellen1, "ZOF_0", QStringLiteral("Standard"));
    ZOF_1 = AddAction(ZOFDateierstellen1, "ZOF_1", QStringLiteral("Rotated by 90\u00b0"));
    miDatei->addSeparator();
    Meldungenaus1 = AddAction(miDatei, "Meldungenaus1", QStringLiteral("Messages off"), true);

    btnDREH_AS = AddAction(miZeichnung, "Anschludrehen1", QStringLiteral("Rotate steel connection"));
    btnDREH_STAHL = AddAction(miZeichnung, "Profilezeigen1", QStringLiteral("Show steel connection with profiles"));
    btnDREH_KH = AddAction(miZeichnung, "Hngerdrehen1", QStringLiteral("Rotate constant hanger"));
    btnDREH_S = AddAction(miZeichnung, "miSchelledrehen1", QStringLiteral("Rotate clamp"));
    btnRESET = AddAction(miZeichnung, "Zurcksetzen1", QStringLiteral("Reset modifications"));
    btnSideView = AddAction(nullptr, "btnSideView_action", QStringLiteral("Side view"));
    btShow = AddAction(nullptr, "btShow_action", QStringLiteral("Clr"));
    miZeichnung->addSeparator();
    BEMAS = AddAction(miZeichnung, "Bemassung1", QStringLiteral("Dimensions"), true);
    PosNr = AddAction(miZeichnung, "Positionen1", QStringLiteral("Position numbers of support parts"), true);
    PositionenMuttern1 = AddAction(miZeichnung, "PositionenMuttern1", QStringLiteral("Positions numbers of hexagonal nuts"), true);
    LookingDirection = miZeichnung->addMenu(QStringLiteral("Looking direction"));
    LookingDirection->setObjectName(QStringLiteral("Zeichnungsansichtdefinieren1"));
    LookingGroup = new QActionGroup(this);
    // Checking one direction unchecks the others, so K_LOOK_KZ has one matching mark; the window
    // starts with A_Ohne.
    LookingGroup->setExclusive(true);
    A_WEST = AddAction(LookingDirection, "A_WEST", QStringLiteral("West"), true);
    A_Nord = AddAction(LookingDirection, "A_Nord", QStringLiteral("North"), true);
    A_Ost = AddAction(LookingDirection, "A_Ost", QStringLiteral("East"), true);
    A_Sd = AddAction(LookingDirection, "A_Sd", QStringLiteral("South"), true);
    A_Ohne = AddAction(LookingDirection, "A_Ohne", QStringLiteral("Without"), true);
    for (QAction *a : {A_WEST, A_Nord, A_Ost, A_Sd, A_Ohne})
        LookingGroup->addAction(a);
    A_Ohne->setChecked(true);
    miZeichnung->addSeparator();
    Lageplan1 = AddAction(miZeichnung, "Lageplan1", QStringLiteral("Modify location plan"));
    Lageplan1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    Schweinahtndern1 = AddAction(miZeichnung, "Schweinahtndern1", QStringLiteral("Change weld thickness"));
    Editadditionalinfolines1 = AddAction(miZeichnung, "Editadditionalinfolines1", QStringLiteral("Edit additional info lines"));
    EditZdimension = AddAction(miZeichnung, "EditZdimension", QStringLiteral("Edit Z dimension for CH trapezes"));
    UPositionsNr1 = AddAction(miZeichnung, "UPositionsNr1", QStringLiteral("Hanger mark no."));
    N3DReferenzKoordinaten1 = AddAction(miZeichnung, "N3DReferenzKoordinaten1", QStringLiteral("Reference coordinates 3D"));

    Lageplan2 = AddAction(miOptionen, "Lageplan2", QStringLiteral("Location plan"), true);
    Vorspannung1 = AddAction(miOptionen, "Vorspannung1", QStringLiteral("Pre-set angulation"), true);
    Koordinatenkreuz1 = AddAction(miOptionen, "Koordinatenkreuz1", QStringLiteral("Coordinate axis"), true);
    Nordpfeil2 = AddAction(miOptionen, "Nordpfeil2", QStringLiteral("North direction arrow"), true);
    Ansicht = AddAction(miOptionen, "Ansicht", QStringLiteral("Looking direction"), true);
    Umrandung1 = AddAction(miOptionen, "Umrandung1", QStringLiteral("Frame"), true);
    miSeitenansicht = AddAction(miOptionen, "miSeitenansicht", QStringLiteral("Side view"), true);
    // These options start switched on, and ReadLayoutMarks later sets them from the records,
    // except for Ansicht. miSeitenansicht is left out because En_Disable_Toolbar_Buttons decides
    // it by whether the support has a side view.
    for (QAction *a : {Lageplan2, Vorspannung1, Koordinatenkreuz1, Nordpfeil2, Ansicht, Umrandung1})
        a->setChecked(true);

    // ---- the cool bar with its two tool bars
    CoolBar1 = new QFrame(this);
    CoolBar1->setObjectName(QStringLiteral("CoolBar1"));
    auto *coolLayout = new QGridLayout(CoolBar1);
    coolLayout->setContentsMargins(2, 2, 2, 2);
    coolLayout->setHorizontalSpacing(6);
    coolLayout->setVerticalSpacing(0);
    ToolBar1 = new QToolBar(CoolBar1);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar2 = new QToolBar(CoolBar1);
    ToolBar2->setObjectName(QStringLiteral("ToolBar2"));
    coolLayout->addWidget(ToolBar1, 0, 0);
    coolLayout->addWidget(ToolBar2, 0, 1);
    // The empty third column takes the spare width, so the two tool bars stay next to each other
    // at the left.
    coolLayout->setColumnStretch(2, 1);
    AddButton(ToolBar1, btnSTORE, "btnSTORE", QStringLiteral("Save"));
    AddButton(ToolBar1, btnDRUCKEN, "btnDRUCKEN", QStringLiteral("Print"));
    AddButton(ToolBar1, btnDRCKSETUP, "btnDRCKSETUP", QStringLiteral("Setup"));
    AddButton(ToolBar1, btnPreview, "btnPreview", QStringLiteral("Preview"));
    AddButton(ToolBar1, Z3DDateierstellen1, "SpeedButton3", QStringLiteral("Z3D"));
    ZOF_BTN = AddAction(nullptr, "ZOF_BTN_action", QStringLiteral("Create ZOF file"));
    ZOF_BTN->setMenu(ZOFDateierstellen1);
    QToolButton *zof = AddButton(ToolBar1, ZOF_BTN, "ZOF_BTN", QStringLiteral("ZOF"));
    // Has to follow AddButton, because setDefaultAction gives a button whose action has a menu the
    // split mode. With InstantPopup a press anywhere on the button opens the two ZOF entries,
    // which do the work; ZOF_BTN itself is connected to nothing here.
    zof->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addSeparator();
    AddButton(ToolBar1, btnRESET, "btnRESET", QStringLiteral("Reset"));
    AddButton(ToolBar1, btnDREH_AS, "btnDREH_AS", QStringLiteral("Steel"));
    AddButton(ToolBar1, btnDREH_STAHL, "btnDREH_STAHL", QStringLiteral("Profiles"));
    AddButton(ToolBar1, btnDREH_KH, "btnDREH_KH", QStringLiteral("Hanger"));
    AddButton(ToolBar1, btnDREH_S, "btnDREH_S", QStringLiteral("Clamp"));
    AddButton(ToolBar1, btnSideView, "btnSideView", QStringLiteral("Side"));
    AddButton(ToolBar1, BEMAS, "BEMAS", QStringLiteral("Dim"));
    AddButton(ToolBar1, PosNr, "PosNr", QStringLiteral("Pos"));
    AddButton(ToolBar1, btShow, "btShow", QStringLiteral("Clr"));
    AddButton(ToolBar2, Lageplan1, "SpeedButton2", QStringLiteral("Plan"));
    AddButton(ToolBar2, Schweinahtndern1, "SpeedButton6", QStringLiteral("Weld"));
    AddButton(ToolBar2, Editadditionalinfolines1, "SpeedButton7", QStringLiteral("Info"));
    AddButton(ToolBar2, EditZdimension, "EditZdimensionBTN", QStringLiteral("Z"));
    AddButton(ToolBar2, UPositionsNr1, "SpeedButton9", QStringLiteral("Mark"));
    AddButton(ToolBar2, N3DReferenzKoordinaten1, "SpeedButton1", QStringLiteral("3D"));
    outer->addWidget(CoolBar1);

    // ---- the drawing panel and the right panel
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(2);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *drawing = new QGridLayout(Panel1);
    drawing->setContentsMargins(1, 1, 1, 1);
    drawing->setSpacing(0);
    ScrollBar4 = new QScrollBar(Qt::Horizontal, Panel1);
    ScrollBar4->setObjectName(QStringLiteral("ScrollBar4"));
    ScrollBar4->setRange(-180, 180);
    ScrollBar4->setPageStep(10);
    ScrollBar4->setToolTip(QStringLiteral("Rotation"));
    xExtDraw = new TDllDrawPaintbox(Panel1);
    xExtDraw->setObjectName(QStringLiteral("xExtDraw"));
    xExtDraw->setCursor(Qt::PointingHandCursor);
    // This filter works in addition to the one on the application, so an event for this widget
    // comes to eventFilter twice unless the first pass consumes it. The mouse and focus branches
    // there must therefore give the same result when they run twice. The same holds for the
    // controls that get the filter further down.
    xExtDraw->installEventFilter(this);
    ScrollBar2 = new QScrollBar(Qt::Vertical, Panel1);
    ScrollBar2->setObjectName(QStringLiteral("ScrollBar2"));
    ScrollBar1 = new QScrollBar(Qt::Horizontal, Panel1);
    ScrollBar1->setObjectName(QStringLiteral("ScrollBar1"));
    for (QScrollBar *bar : {ScrollBar1, ScrollBar2}) {
        // Zero is the place ResetClick returns to. ExtDrawMouseMove takes the maximum as its
        // scale, so a different range also changes how fast the drawing follows the mouse.
        bar->setRange(-1000, 1000);
        bar->setSingleStep(5);
        bar->setPageStep(20);
    }
    drawing->addWidget(ScrollBar4, 0, 0);
    drawing->addWidget(xExtDraw, 1, 0);
    drawing->addWidget(ScrollBar2, 1, 1);
    drawing->addWidget(ScrollBar1, 2, 0);
    body->addWidget(Panel1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto *right = new QVBoxLayout(Panel2);
    right->setContentsMargins(4, 4, 4, 4);
    auto *zoomRow = new QHBoxLayout;
    ZOOM = new QLabel(QStringLiteral("Zoom 1.0 x"), Panel2);
    ZOOM->setObjectName(QStringLiteral("ZOOM"));
    ScrollBar3 = new QScrollBar(Qt::Horizontal, Panel2);
    ScrollBar3->setObjectName(QStringLiteral("ScrollBar3"));
    // The bar counts in tenths: 1 to 50 stands for a zoom of 0.1 to 5.0, and 10 for 1.0.
    ScrollBar3->setRange(1, 50);
    ScrollBar3->setValue(10);
    Label1 = new QLabel(QStringLiteral("0 \u00b0"), Panel2);
    Label1->setObjectName(QStringLiteral("Label1"));
    zoomRow->addWidget(ZOOM);
    zoomRow->addWidget(ScrollBar3, 1);
    zoomRow->addWidget(Label1);
    right->addLayout(zoomRow);
    auto *quantityRow = new QHBoxLayout;
    auto *quantityLabel = new QLabel(QStringLiteral("Quantity"), Panel2);
    quantityLabel->setObjectName(QStringLiteral("LabelQuantity"));
    SpinEditQuantity = new QSpinBox(Panel2);
    SpinEditQuantity->setObjectName(QStringLiteral("SpinEditQuantity"));
    SpinEditQuantity->setRange(1, 999);
    SpinEditQuantity->setValue(1);
    quantityRow->addWidget(quantityLabel);
    quantityRow->addWidget(SpinEditQuantity);
    quantityRow->addStretch(1);
    right->addLayout(quantityRow);
    NavigationBar = new QToolBar(Panel2);
    NavigationBar->setObjectName(QStringLiteral("NavigationBar"));
    NavigationBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    right->addWidget(NavigationBar);
    StringGrid1 = new QTableWidget(Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->setColumnCount(GridColumns);
    StringGrid1->setRowCount(2);
    StringGrid1->horizontalHeader()->hide();
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(18);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    StringGrid1->setFont(QFont(QStringLiteral("Liberation Mono"), 9));
    right->addWidget(StringGrid1, 1);
    body->addWidget(Panel2, 1);
    outer->addLayout(body, 1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusBar1->addWidget(StatusPanel0, 1);
    outer->addWidget(StatusBar1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Deleteitem1 = AddAction(PopupMenu1, "Deleteitem1", QStringLiteral("Delete item"));
    auto *copyList = PopupMenu1->addAction(QStringLiteral("Copy parts list"));
    copyList->setObjectName(QStringLiteral("Copy1"));
    // The popup entries trigger the menu's actions instead of having handlers of their own, so a
    // command that is disabled in the menu does nothing from here either.
    connect(copyList, &QAction::triggered, KopierenStckliste1, &QAction::trigger);
    auto *printScreen = PopupMenu1->addAction(QStringLiteral("Print screen"));
    printScreen->setObjectName(QStringLiteral("MenuItem1"));
    connect(printScreen, &QAction::triggered, DruckenBildschirm1, &QAction::trigger);
    auto *copyDrawing = PopupMenu1->addAction(QStringLiteral("Copy drawing"));
    copyDrawing->setObjectName(QStringLiteral("KopierenZeichnung2"));
    connect(copyDrawing, &QAction::triggered, KopierenZeichnung1, &QAction::trigger);
    // A scroll area reports the point in the coordinates of its viewport, so it is mapped to the
    // screen from there and not from the table.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { PopupMenu1->popup(StringGrid1->viewport()->mapToGlobal(at)); });

    Popups = std::make_unique<TDrawingInfoPopups>(this, StringGrid1);

    // ---- the handlers of the view controls
    connect(ScrollBar1, &QScrollBar::valueChanged, this, [this](int v) {
        // The four view bars work alike: the value goes into Uebergabe2, the drawing is shown
        // again, and where StoredDrawingWindow holds, a changed view alone is enough to enable
        // btnSTORE. This also happens when code moves a bar, as SetBars and ResetClick do.
        Uebergabe2.PanX = v;
        Redraw();
        if (StoredDrawingWindow())
            btnSTORE->setEnabled(true);
    });
    connect(ScrollBar2, &QScrollBar::valueChanged, this, [this](int v) {
        Uebergabe2.PanY = v;
        Redraw();
        if (StoredDrawingWindow())
            btnSTORE->setEnabled(true);
    });
    connect(ScrollBar4, &QScrollBar::valueChanged, this, [this](int v) {
        Uebergabe2.Angle = v;
        Label1->setText(QString::number(v) + QStringLiteral(" \u00b0"));
        Redraw();
        if (StoredDrawingWindow())
            btnSTORE->setEnabled(true);
    });
    connect(ScrollBar3, &QScrollBar::valueChanged, this, [this](int v) {
        // A bar value of 15 is stored as 1.5 and shown with one decimal.
        Uebergabe2.Zoom = static_cast<float>(v / 10.0);
        ZOOM->setText(QStringLiteral("Zoom ") + FloatToStrWidth(0, 1, v / 10.0) + QStringLiteral("x"));
        Redraw();
        if (StoredDrawingWindow())
            btnSTORE->setEnabled(true);
    });
    for (QWidget *w : {static_cast<QWidget *>(ScrollBar1), static_cast<QWidget *>(ScrollBar2),
                       static_cast<QWidget *>(ScrollBar3), static_cast<QWidget *>(ScrollBar4),
                       static_cast<QWidget *>(SpinEditQuantity), static_cast<QWidget *>(Panel1),
                       static_cast<QWidget *>(Panel2), static_cast<QWidget *>(CoolBar1)})
        w->installEventFilter(this);

    connect(btnDREH_AS, &QAction::triggered, this, [this] {
        // With 'F' as letter 4 the steel connection cannot be rotated. By then a window that is
        // not for stored drawings has already reported a change, while a stored one reports only
        // after the flag was really toggled.
        if (!StoredDrawingWindow())
            MarkChanged();
        if (ConfigurationLetter(4) == u'F')
            return;
        ToggleRecordFlag(Uebergabe2.RotateSteelConnection, KFields.K_DREHUNG_AS);
        if (StoredDrawingWindow())
            MarkChanged();
    });
    connect(btnDREH_STAHL, &QAction::triggered, this, [this] {
        ToggleRecordFlag(Uebergabe2.ShowProfiles, KFields.K_DREHUNG_STAHL);
        MarkChanged();
    });
    connect(btnDREH_KH, &QAction::triggered, this, [this] {
        ToggleRecordFlag(Uebergabe2.RotateHanger, KFields.K_DREHUNG_KH);
        MarkChanged();
    });
    connect(btnDREH_S, &QAction::triggered, this, [this] {
        ToggleRecordFlag(Uebergabe2.RotateClamp, KFields.K_DREHUNG_S);
        MarkChanged();
    });
    connect(btnSideView, &QAction::triggered, this, [this] {
        // The side view is a state of this window: no change is reported and KFields is left
        // alone. bRotMarker remembers it apart from Uebergabe2, so that printing and preview can
        // set SideView to 0 and bring it back afterwards.
        if (!zapra::sheets::HasSideView(true))
            return;
        bRotMarker = !bRotMarker;
        Uebergabe2.SideView = bRotMarker ? 1 : 0;
        Redraw();
    });
    connect(btnRESET, &QAction::triggered, this, [this] { ResetClick(); });
    connect(BEMAS, &QAction::triggered, this, [this] {
        // The record decides, not the check mark. Qt has toggled the checkable action before this
        // runs, and setting the mark again from the new value keeps the two in step. setChecked
        // sends no triggered signal, so the handler does not call itself.
        Uebergabe2.ShowDimensions = Uebergabe2.ShowDimensions ? 0 : 1;
        BEMAS->setChecked(Uebergabe2.ShowDimensions != 0);
        Redraw();
        MarkChanged();
    });
    connect(PosNr, &QAction::triggered, this, [this] {
        Uebergabe2.ShowPositions = Uebergabe2.ShowPositions ? 0 : 1;
        const bool on = Uebergabe2.ShowPositions != 0;
        PosNr->setChecked(on);
        // The nut numbers follow the part numbers and can be switched by themselves only while
        // those are shown. If the nuts were switched off by hand, switching the part numbers off
        // and on again brings the nut numbers back as well.
        Uebergabe2.ShowNutPositions = Uebergabe2.ShowPositions;
        PositionenMuttern1->setChecked(on);
        PositionenMuttern1->setEnabled(on);
        Redraw();
        MarkChanged();
    });
    connect(PositionenMuttern1, &QAction::triggered, this, [this] {
        Uebergabe2.ShowNutPositions = Uebergabe2.ShowNutPositions ? 0 : 1;
        PositionenMuttern1->setChecked(Uebergabe2.ShowNutPositions != 0);
        Redraw();
        MarkChanged();
    });
    // The codes that K_LOOK_KZ holds: East is O, not E, and no direction is a blank, which
    // PreviewClick tests for.
    const std::pair<QAction *, char16_t> directions[] = {
        {A_WEST, u'W'}, {A_Nord, u'N'}, {A_Ost, u'O'}, {A_Sd, u'S'}, {A_Ohne, u' '}};
    for (const auto &direction : directions) {
        QAction *const action = direction.first;
        const char16_t code = direction.second;
        // Action and code are captured by value, because the loop's variables are gone when the
        // signal comes.
        connect(action, &QAction::triggered, this, [this, action, code] {
            action->setChecked(true);
            KFields.K_LOOK_KZ[0] = code;
            MarkChanged();
        });
    }
    connect(miSeitenansicht, &QAction::triggered, this, [this](bool checked) {
        KFields.K_SEITEN_KZ = checked;
        if (StoredDrawingWindow())
            Redraw();
        MarkChanged();
    });
    connect(btShow, &QAction::triggered, this, [this] {
        // The caption is the state: "Clr" means that the next press hides the picture, "Shw" that
        // it brings it back.
        if (btShow->text() == QLatin1String("Clr")) {
            xExtDraw->SetPictVisible(false);
            btShow->setText(QStringLiteral("Shw"));
        } else {
            xExtDraw->SetPictVisible(true);
            btShow->setText(QStringLiteral("Clr"));
        }
        // The changed action makes the button copy the icon text again, and that still says "Clr"
        // from AddButton. The button's text is therefore set by hand, and only after the action's.
        if (QToolButton *b = Button(btShow))
            b->setText(btShow->text());
    });
    connect(Meldungenaus1, &QAction::triggered, this, [this] { Meldungenaus1Click(); });
    connect(btnDRUCKEN, &QAction::triggered, this, [this] { PrintClick(); });
    connect(btnDRCKSETUP, &QAction::triggered, this, [this] { PrinterSetupClick(); });
    connect(KopierenStckliste1, &QAction::triggered, this, [this] { CopyPartsListClick(); });
    connect(KopierenZeichnung1, &QAction::triggered, this, [this] { CopyDrawingClick(); });
    connect(DruckenBildschirm1, &QAction::triggered, this, [this] { PrintScreenClick(); });
    connect(btnPreview, &QAction::triggered, this, [this] { PreviewClick(); });
    connect(Z3DDateierstellen1, &QAction::triggered, this, [this] { ExportFileClick(false, false); });
    connect(ZOF_0, &QAction::triggered, this, [this] { ExportFileClick(true, false); });
    connect(ZOF_1, &QAction::triggered, this, [this] { ExportFileClick(true, true); });
    connect(Lageplan1, &QAction::triggered, this, [this] { Lageplan1Click(); });
    connect(Schweinahtndern1, &QAction::triggered, this, [this] { Schweinahtndern1Click(); });
    connect(Editadditionalinfolines1, &QAction::triggered, this, [this] { Editadditionalinfolines1Click(); });
    connect(EditZdimension, &QAction::triggered, this, [this] { EditZdimensionClick(); });
    connect(UPositionsNr1, &QAction::triggered, this, [this] { UPositionsNr1Click(); });
    connect(N3DReferenzKoordinaten1, &QAction::triggered, this, [this] { N3DReferenzKoordinaten1Click(); });

    // ---- the parts grid and the quantity
    connect(StringGrid1, &QTableWidget::cellPressed, this, [this](int row, int) {
        // The right button opens the context menu. If it counted as a click, pressing it on the
        // row already chosen would clear the very selection that Deleteitem1 is to work on.
        if (QApplication::mouseButtons() & Qt::RightButton)
            return;
        GridClick(row);
    });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this](int, int) { OpenAddItemDialog(); });
    connect(Deleteitem1, &QAction::triggered, this, [this] { Deleteitem1Click(); });
    connect(SpinEditQuantity, &QSpinBox::valueChanged, this, [this](int v) {
        if (!StoredDrawingWindow())
            MarkChanged();
        // The spin box allows 1 to 999; the test keeps the 16-bit field within its range should
        // that change, with 1 for any value outside.
        KFields.K_ABHG_ANZ = static_cast<std::int16_t>(v >= 1 && v <= 32767 ? v : 1);
        if (StoredDrawingWindow())
            MarkChanged();
    });

    // The information popup of the drawing panel.
    Panel1->setContextMenuPolicy(Qt::CustomContextMenu);
    // With NoContextMenu Qt leaves the request to the parent, so a right click on the drawing
    // arrives at Panel1 like one beside it.
    xExtDraw->setContextMenuPolicy(Qt::NoContextMenu);
}

// Flips the 0/1 byte of the drawing record and then sets the flag in KFields from it, so the two
// agree afterwards whatever the second one held before. A change is not reported here; the callers
// call MarkChanged at the point that suits their kind of window.
void TDrawingWindowBase::ToggleRecordFlag(std::uint8_t &flag, bool &kcopy)
{
    flag = flag ? 0 : 1;
    kcopy = flag != 0;
    Redraw();
}

// Works through the picture's visibility, the same call btShow makes, so a redraw also asks for a
// picture that was hidden before.
void TDrawingWindowBase::Redraw()
{
    xExtDraw->SetPictVisible(true);
}

// Reads btnSTORE, the action that both SetSaveEnabled and the handlers of the view bars switch.
bool TDrawingWindowBase::SaveEnabled() const
{
    return btnSTORE->isEnabled();
}

void TDrawingWindowBase::SetSaveEnabled(bool on)
{
    btnSTORE->setEnabled(on);
    Zeichnungsichern1->setEnabled(on);
}

// Each bar that really moves runs its handler, which writes to Uebergabe2, redraws and may enable
// btnSTORE. A caller that loads a view and wants saving to stay off has to call
// SetSaveEnabled(false) after this, not before. Zoom is in tenths: 10 is 1.0.
void TDrawingWindowBase::SetBars(int zoom, int panX, int panY, int angle)
{
    ScrollBar3->setValue(zoom);
    ScrollBar1->setValue(panX);
    ScrollBar2->setValue(panY);
    ScrollBar4->setValue(angle);
}

void TDrawingWindowBase::En_Disable_Toolbar_Buttons()
{
    // The clamp cannot be rotated when letter 5 is D or T and letter 6 is L, or when letter 3 is
    // V. A D as letter 5 with another letter 6 leaves the button enabled.
    const bool clampFixed = ((ConfigurationLetter(5) == u'D' || ConfigurationLetter(5) == u'T') && ConfigurationLetter(6) == u'L')
                            || ConfigurationLetter(3) == u'V';
    btnDREH_S->setEnabled(!clampFixed);
    const bool side = zapra::sheets::HasSideView(true);
    btnSideView->setEnabled(side);
    miSeitenansicht->setEnabled(side);
    // A stored drawing shows the choice saved with it, as far as the support has a side view at
    // all; otherwise the option is simply on whenever there is one.
    miSeitenansicht->setChecked(StoredDrawingWindow() ? KFields.K_SEITEN_KZ && side : side);
}

// Loads the check marks of the print options: the location plan from the support's own data in
// KFields, the others from PrintSettings. setChecked sends no triggered signal, so nothing is
// reported as changed. Ansicht and miSeitenansicht keep their state.
void TDrawingWindowBase::ReadLayoutMarks()
{
    Lageplan2->setChecked(KFields.K_PLAN_KZ);
    Vorspannung1->setChecked(PrintSettings.VORSP_KZ);
    Koordinatenkreuz1->setChecked(PrintSettings.KOOR_KZ);
    Nordpfeil2->setChecked(PrintSettings.NORDP_KZ);
    Umrandung1->setChecked(PrintSettings.RAHMEN_KZ);
}

void TDrawingWindowBase::ResetClick()
{
    Uebergabe2.ShowProfiles = 0;
    Uebergabe2.RotateClamp = 0;
    Uebergabe2.RotateHanger = 0;
    Uebergabe2.RotateSteelConnection = 0;
    bRotMarker = false;
    Uebergabe2.SideView = 0;
    // Bars that move redraw through their handlers, but one that already stands on its home value
    // sends no signal, so Redraw follows explicitly for the flags cleared above.
    ScrollBar4->setValue(0);
    ScrollBar3->setValue(10);
    ScrollBar1->setValue(0);
    ScrollBar2->setValue(0);
    Redraw();
    MarkChanged();
}

// ---- mouse pan and wheel

void TDrawingWindowBase::ExtDrawMouseDown(const QPoint &at, Qt::MouseButton button)
{
    // A press with any button on the drawing takes the selection off the grid; only the left one
    // goes on to start a pan.
    GridUnselect();
    if (button != Qt::LeftButton)
        return;
    xExtDraw->setCursor(Qt::SizeAllCursor);
    mouseIsLeftButtonDown = true;
    mouseDownPoint = at;
    // Mouse point and bar values at the press are the fixed start for the whole pan.
    // ExtDrawMouseMove works from them and not from the last move, so rounding errors do not add
    // up.
    mouseDownSchieber = QPoint(ScrollBar1->value(), ScrollBar2->value());
}

void TDrawingWindowBase::ExtDrawMouseMove(const QPoint &at)
{
    if (!mouseIsLeftButtonDown)
        return;
    // A box without width or height has no scale to pan by.
    const int w = xExtDraw->width();
    const int h = xExtDraw->height();
    if (w <= 0 || h <= 0)
        return;
    // Scales pixels to bar units. With a maximum of 1000 and a drawing 500 wide, sx is 2: moving
    // the mouse 30 pixels to the left of the press point raises ScrollBar1 by 60. setValue keeps
    // the result within -1000 to 1000, and the bar's handler stores it and redraws.
    const double sx = static_cast<double>(ScrollBar1->maximum()) / w;
    const double sy = static_cast<double>(ScrollBar2->maximum()) / h;
    ScrollBar1->setValue(mouseDownSchieber.x() + static_cast<int>(std::trunc((mouseDownPoint.x() - at.x()) * sx)));
    ScrollBar2->setValue(mouseDownSchieber.y() + static_cast<int>(std::trunc((mouseDownPoint.y() - at.y()) * sy)));
}

void TDrawingWindowBase::ExtDrawMouseUp(Qt::MouseButton button)
{
    // Letting go of another button during a pan must not end it.
    if (button != Qt::LeftButton)
        return;
    mouseIsLeftButtonDown = false;
    xExtDraw->setCursor(Qt::PointingHandCursor);
}

// Decides by the control under the mouse, not by the one with the focus, what a turn of the wheel
// does. True means the event is used up, also where nothing moved; false leaves it to Qt. Over
// another window, such as an open dialog, it gives false so that this window does not take the
// event away.
bool TDrawingWindowBase::RouteWheel(const QPoint &globalPos, int delta)
{
    QWidget *under = QApplication::widgetAt(globalPos);
    if (under == nullptr)
        return true;
    if (under->window() != this)
        return false;
    // The mouse can also be over a child of a control, which counts as the control itself.
    const auto within = [under](QWidget *control) { return under == control || control->isAncestorOf(under); };
    if (under == this)
        return true; // over the window itself, no control
    if (within(ScrollBar4)) {
        // One wheel event is one fixed step whatever its delta: 10 degrees here, 0.1 of zoom
        // below. Turning the wheel towards the user (negative delta) raises the value, the other
        // way lowers it, and setValue stops at the ends of the range.
        ScrollBar4->setValue(ScrollBar4->value() + (delta < 0 ? 10 : -10));
        return true;
    }
    if (under == Panel1 || under == xExtDraw || within(ScrollBar3)) {
        ScrollBar3->setValue(ScrollBar3->value() + (delta < 0 ? 1 : -1));
        return true;
    }
    // Everything else keeps its usual wheel behaviour, so the parts grid scrolls.
    return false;
}

bool TDrawingWindowBase::eventFilter(QObject *watched, QEvent *event)
{
    // A menu gives no status tip for a disabled item: the window reads the
    // reason of the item under the mouse itself.
    if (event->type() == QEvent::MouseMove)
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            const QAction *action = menu->actionAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            if (action != nullptr && !action->isEnabled() && !action->statusTip().isEmpty())
                StatusBar1->showMessage(TranslatedWindowText(action->statusTip()));
            // The menu still needs the move to highlight the item, so the event is not consumed.
            return false;
        }
    switch (event->type()) {
    case QEvent::Wheel: {
        // The application's filter also sees objects that are not widgets, and it goes on seeing
        // events while this window is hidden; neither is to move a bar.
        if (!watched->isWidgetType() || !isVisible())
            break;
        auto *wheel = static_cast<QWheelEvent *>(event);
        const int delta = wheel->angleDelta().y();
        // A purely sideways turn has no vertical delta and is left alone; RouteWheel would
        // otherwise take 0 for an upward step.
        if (delta == 0)
            break;
        const QPoint global = wheel->globalPosition().toPoint();
        QWidget *under = QApplication::widgetAt(global);
        // Each wheel message once: Qt hands an ignored wheel event on to the
        // parents, and the application's filter sees every hand-on.
        if (under != nullptr && watched != under)
            break;
        // With no widget under the mouse only the delivery to this window counts, and RouteWheel
        // then uses it up without moving anything.
        if (under == nullptr && watched != this)
            break;
        if (RouteWheel(global, delta)) {
            event->accept();
            return true;
        }
        break;
    }
    case QEvent::KeyPress: {
        auto *w = qobject_cast<QWidget *>(watched);
        // Keys typed in a dialog on top of this window belong to that dialog, so both the widget's
        // window and the active window are checked.
        if (w == nullptr || w->window() != this || !isActiveWindow())
            break;
        bool handled = false;
        KeyPress(static_cast<QKeyEvent *>(event)->key(), handled);
        // A handled key is consumed here, before the focused control sees it. A key that is not
        // handled may come again as Qt passes it to the parents, so KeyPress must do nothing for
        // it.
        if (handled)
            return true;
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (watched == xExtDraw) {
            // The press is not consumed: the handler notes the start of a pan, and the event goes
            // on to the widget.
            ExtDrawMouseDown(mouse->position().toPoint(), mouse->button());
        } else if (watched == Panel1 || watched == Panel2 || watched == CoolBar1) {
            GridUnselect();
        }
        break;
    }
    case QEvent::MouseMove:
        if (watched == xExtDraw)
            ExtDrawMouseMove(static_cast<QMouseEvent *>(event)->position().toPoint());
        break;
    case QEvent::MouseButtonRelease:
        if (watched == xExtDraw)
            ExtDrawMouseUp(static_cast<QMouseEvent *>(event)->button());
        break;
    case QEvent::FocusIn:
        if (watched == ScrollBar1 || watched == ScrollBar2 || watched == ScrollBar3 || watched == ScrollBar4
            || watched == SpinEditQuantity)
            GridUnselect();
        break;
    default:
        break;
    }
    return TTravikForm::eventFilter(watched, event);
}

void TDrawingWindowBase::KeyPress(int key, bool &handled)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // In a window for stored drawings Enter stays unhandled and goes on to the focused
        // control.
        if (!StoredDrawingWindow()) {
            handled = true;
            EnterKey();
        }
        break;
    case Qt::Key_Escape:
        handled = true;
        // A running print is aborted and reported first; after that the window closes in either
        // case.
        if (!StoredDrawingWindow() && PrintJobRunning()) {
            AbortPrintJob();
            FormMsgInfoOk(this, QStringLiteral("Escape key pressed, Printing was aborted!"));
        }
        close();
        break;
    case Qt::Key_F8:
        handled = true;
        RoutedMsgInfoOk(QStringLiteral("Angle lateral: %1\u00b0 Angle horizontal: %2\u00b0 Adjacent: %3mm")
                            .arg(FloatToStrWidth(0, 2, Calc.AngleL), FloatToStrWidth(0, 2, Calc.AngleH),
                                 FloatToStrWidth(0, 2, Calc.RodLengthAtAngle)));
        break;
    case Qt::Key_F10:
        handled = true;
        PrintWindowImage(this);
        break;
    default:
        break;
    }
}

void TDrawingWindowBase::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    // The drawing takes 55 percent of the width, rounded down: 550 of 1000 pixels. The right panel
    // gets the rest through its stretch factor.
    Panel1->setFixedWidth(static_cast<int>(std::trunc(width() * 0.55)));
    ArrangeToolBars();
    // The new widths must be in force before FitGridColumns reads the width of the grid's
    // viewport; without this it would fit the columns to the old size.
    layout()->activate();
    FitGridColumns();
}

void TDrawingWindowBase::ArrangeToolBars()
{
    // The cool bar's two bands side by side where they fit, the second
    // below the first where they do not, so that no button is hidden.
    auto *cool = static_cast<QGridLayout *>(CoolBar1->layout());
    const QMargins margins = cool->contentsMargins();
    // Compares the wished widths with the window's: bars of 600 and 250 need 600 + 6 + 250 + 4 =
    // 860 pixels, so they stand side by side in a window 900 wide and one below the other at 800.
    const bool sideBySide = ToolBar1->sizeHint().width() + cool->horizontalSpacing() + ToolBar2->sizeHint().width()
                                + margins.left() + margins.right()
                            <= width();
    const int row = sideBySide ? 0 : 1;
    const int column = sideBySide ? 1 : 0;
    int at = cool->indexOf(ToolBar2);
    int r = 0;
    int c = 0;
    int rowSpan = 0;
    int columnSpan = 0;
    cool->getItemPosition(at, &r, &c, &rowSpan, &columnSpan);
    // This runs at each resize, so the layout is touched only when the bar really has to change
    // its place.
    if (r == row && c == column)
        return;
    cool->removeWidget(ToolBar2);
    cool->addWidget(ToolBar2, row, column, Qt::AlignLeft);
}

// ---- drawing library messages

void TDrawingWindowBase::DrawLibMessage(const QString &text)
{
    // The status panel has one line, so line breaks become blanks there; the message box below
    // gets the text as it came.
    QString line = text;
    line.replace(u'\n', u' ');
    line.replace(u'\r', u' ');
    StatusPanel0->setText(line);
    if (DrawingLibMessagesOn) {
        // Switched off before the box opens, so further messages arriving while it is open reach
        // the status panel alone. One box appears until the user switches the messages on again,
        // and the menu mark "Messages off" is set to match.
        DrawingLibMessagesOn = false;
        Meldungenaus1->setChecked(true);
        FormMsgErrorOk(this, text);
    }
}

void TDrawingWindowBase::DrawLibClear()
{
    StatusPanel0->clear();
}

void TDrawingWindowBase::Meldungenaus1Click()
{
    // The action toggled its own check mark already.
    DrawingLibMessagesOn = !DrawingLibMessagesOn;
}

// ---- the parts grid

int TDrawingWindowBase::PartCount() const
{
    return PartList.Count;
}

// Fills the grid from PartList and then from ExtraItemList. It also sets PartList.Count anew, as
// the number of positions before the first free one, so code that has filled the positions can
// rely on the count after this call.
void TDrawingWindowBase::ShowStk()
{
    // Weights are held in kilograms and divided by this: 45.36 kg show as 45.36 / 0.4536 = 100
    // lbs. With 1.0 they stay as they are.
    const double d = KFields.K_EINH_KZ ? 0.4536 : 1.0;
    const bool stored = StoredDrawingWindow();
    StringGrid1->clearContents();
    // Row 0 is the title row. A stored-drawing window starts with a blank row below it, which is
    // there even without parts.
    StringGrid1->setRowCount(stored ? 2 : 1);
    // The grid's first row holds its column titles, in the user-interface language.
    const auto title = [](const QString &own) { return TranslatedWindowText(own); };
    const QString titles[GridColumns] = {
        title(QStringLiteral("No.")),
        title(QStringLiteral("Type")),
        title(QStringLiteral("Description")),
        title(QStringLiteral("Quantity")),
        title(QStringLiteral("Weight")) + (KFields.K_EINH_KZ ? QStringLiteral(" [lbs]") : QStringLiteral(" [kg]")),
        title(QStringLiteral("Material")),
        title(QStringLiteral("Dimension")),
        PrintSettings.PREISE ? title(QStringLiteral("Price")) : QString()};
    for (int c = 0; c < GridColumns; ++c)
        GridSetCell(StringGrid1, 0, c, titles[c]);

    int filled = 0;
    for (int i = 1; i <= TPartPositions<int>::Count; ++i) {
        if (PartPositionEmpty(i))
            break;
        filled = i;
        PartList.Count = static_cast<std::int16_t>(filled);
        const int row = i;
        // The first part of a stored-drawing window uses the blank row already there, so no row is
        // added for it. Three parts thus give 2 + 2 = 4 rows there and 1 + 3 = 4 rows otherwise;
        // in both cases part i stands in row i.
        if (!stored || i > 1)
            StringGrid1->setRowCount(StringGrid1->rowCount() + 1);
        GridSetCell(StringGrid1, row, 0, GridTwoDigits(PartList.KB_POS[i]));
        GridSetCell(StringGrid1, row, 1, GridFixed(PartList.KB_BTL_ZUS[i], 15));
        GridSetCell(StringGrid1, row, 2, BtlKbezIdToName(PartList.KB_KBEZ[i]));
        GridSetCell(StringGrid1, row, 3, stored ? GridTwoDigits(PartList.KB_ANZ[i]) : QString::number(PartList.KB_ANZ[i]));
        // The unit weight rounded to cents, as the sheet lists it.
        GridSetCell(StringGrid1, row, 4, FloatToStrWidth(8, 2, PartList.KB_ANZ[i] * zapra::RoundCents(PartList.KB_GEW[i]) / d));
        const QString material = zapra::sheets::MaterialDesignation(PartList.KB_WST[i]);
        GridSetCell(StringGrid1, row, 5, material.isEmpty() ? QString(8, u' ') : GridFixed(material, 8));
        GridSetCell(StringGrid1, row, 6, GridFixed(PrintSettings.DRCK_GEW_KZ ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i], 14));
        if (PrintSettings.PREISE) {
            // Unlike the weight, the price is rounded once, after quantity, exchange rate and unit
            // price have been multiplied.
            const double price = zapra::RoundCents(PartList.KB_ANZ[i] * ExchangeRate() * PartList.KB_PRS[i]);
            GridSetCell(StringGrid1, row, 7,
                        zapra::sheets::PartsListPriceText(PartList.KB_PRS[i], FloatToStrWidth(9, 2, price)));
        } else {
            GridSetCell(StringGrid1, row, 7, QString());
        }
    }
    if (filled == 0)
        PartList.Count = 0;

    // Extra items go on counting from the position number of the last part: after 07 the first one
    // is 08. Without parts they begin at 01.
    const int lastPos = filled > 0 ? PartList.KB_POS[filled] : 0;
    for (int j = 1; j <= ExtraItemList.Count && j <= TExtraItemList::MaxCount; ++j) {
        const T_KE_Rec &e = ExtraItemList.Entry(j);
        const int row = StringGrid1->rowCount();
        StringGrid1->setRowCount(row + 1);
        GridSetCell(StringGrid1, row, 0, GridTwoDigits(lastPos + j));
        GridSetCell(StringGrid1, row, 1, e.KE_BTL_ZUS);
        GridSetCell(StringGrid1, row, 2, e.KE_BEZ);
        GridSetCell(StringGrid1, row, 3, QString::number(e.KE_ANZ));
        GridSetCell(StringGrid1, row, 4, FloatToStrWidth(0, 2, e.KE_GEW));
        GridSetCell(StringGrid1, row, 5, e.KE_WST);
        GridSetCell(StringGrid1, row, 6, e.KE_ZUS);
        GridSetCell(StringGrid1, row, 7,
                    PrintSettings.PREISE ? FloatToStrWidth(0, 2, e.KE_PRS) : QString());
    }

    FitGridColumns();
    GridUnselect();
}

void TDrawingWindowBase::FitGridColumns()
{
    // Columns as wide as their title and their longest text; the cells keep
    // their fixed-width texts for copying, but the padding after a text
    // would push the quantity and weight columns off the window's right
    // edge. The blanks before a number stay: they are drawn, and a column
    // measured without them cut its number ("7…").
    const QFontMetrics metrics(StringGrid1->font());
    const auto drawn = [](QString text) {
        while (text.endsWith(u' '))
            text.chop(1);
        return text;
    };
    // Adds up the columns 0 to 4, which are to stay in view; those after them may lie beyond the
    // edge and be reached by scrolling.
    int firstFive = 0;
    for (int c = 0; c < GridColumns; ++c) {
        int width = 5;
        for (int r = 0; r < StringGrid1->rowCount(); ++r)
            width = std::max(width, metrics.horizontalAdvance(drawn(GridCell(StringGrid1, r, c))) + 15);
        StringGrid1->setColumnWidth(c, width);
        if (c <= 4)
            firstFive += width;
    }
    // Number, type, quantity and weight stay whole in a narrow window: the
    // description gives up what is missing (down to its title), its cells
    // elided and whole in their tool tips.
    const int missing = firstFive - StringGrid1->viewport()->width();
    if (missing > 0) {
        // With columns of 460 pixels in a viewport of 400, 60 are missing, and a description of
        // 200 shrinks to 140. It stops at the width of its title, so in a very narrow window part
        // of the five columns can still lie outside.
        const int title = metrics.horizontalAdvance(GridCell(StringGrid1, 0, 2).trimmed()) + 15;
        StringGrid1->setColumnWidth(2, std::max(title, StringGrid1->columnWidth(2) - missing));
    }
    for (int r = 1; r < StringGrid1->rowCount(); ++r)
        if (QTableWidgetItem *item = StringGrid1->item(r, 2))
            item->setToolTip(item->text().trimmed());
}

// The current item goes together with the selection; left in place, the grid would still have a
// cell that the keyboard starts from.
void TDrawingWindowBase::GridUnselect()
{
    StringGrid1->clearSelection();
    StringGrid1->setCurrentItem(nullptr);
}

// RowSelected holds the row pressed last, or -1 for none. Pressing another row just replaces it,
// as the table has already moved the selection itself.
void TDrawingWindowBase::GridClick(int row)
{
    if (row == RowSelected) {
        // A second click on the same row clears the selection.
        GridUnselect();
        RowSelected = -1;
        return;
    }
    RowSelected = row;
}

// Moves the texts up instead of taking rows out. In a grid of 6 rows, deleting rows 2 to 3 copies
// rows 4 and 5 to 2 and 3 and leaves 4 rows. The caller must keep firstRow at 1 or more, or the
// titles would be overwritten. The grid does not shrink below MinimumGridRows().
void TDrawingWindowBase::DeleteRows(int firstRow, int lastRow)
{
    const int count = lastRow - firstRow + 1;
    if (count <= 0)
        return;
    const int rows = StringGrid1->rowCount();
    for (int r = firstRow; r + count < rows; ++r)
        for (int c = 0; c < GridColumns; ++c)
            GridSetCell(StringGrid1, r, c, GridCell(StringGrid1, r + count, c));
    StringGrid1->setRowCount(std::max(MinimumGridRows(), rows - count));
    if (PartList.Count <= count)
        for (int c = 0; c < GridColumns; ++c)
            GridSetCell(StringGrid1, 1, c, QString());
}

void TDrawingWindowBase::Deleteitem1Click()
{
    const QList<QTableWidgetSelectionRange> ranges = StringGrid1->selectedRanges();
    if (PartList.Count == 0 || ranges.isEmpty())
        return;
    int top = ranges.first().topRow();
    int bottom = ranges.first().bottomRow();
    for (const QTableWidgetSelectionRange &r : ranges) {
        top = std::min(top, r.topRow());
        bottom = std::max(bottom, r.bottomRow());
    }
    // Row 0 holds the titles; extra-item rows follow the parts and cannot
    // be deleted here.
    if (top < 1 || top > PartList.Count)
        return;
    // A selection that reaches into the extra items is cut off at the last part.
    bottom = std::min(bottom, static_cast<int>(PartList.Count));
    const int removed = bottom - top + 1;
    // The grid comes first, because DeleteRows compares the number removed with PartList.Count and
    // needs the count from before the deletion.
    DeleteRows(top, bottom);
    // Every selected position leaves the list, so that the grid and the
    // stored parts list agree.
    const int count = PartList.Count;
    // Closes the gap by moving each later position down. With 7 parts and positions 3 to 4
    // deleted, 3 takes 5, 4 takes 6 and 5 takes 7. KB_POS moves along, so the remaining parts keep
    // their numbers and are not counted anew. A new field of PartList has to be added here and in
    // the clearing loop below.
    for (int p = top; p + removed <= count; ++p) {
        const int from = p + removed;
        PartList.KB_POS[p] = PartList.KB_POS[from];
        PartList.KB_BTL_8[p] = PartList.KB_BTL_8[from];
        PartList.KB_BTL[p] = PartList.KB_BTL[from];
        PartList.KB_BTL_ZUS[p] = PartList.KB_BTL_ZUS[from];
        PartList.KB_BREITE[p] = PartList.KB_BREITE[from];
        PartList.KB_BREITE_2[p] = PartList.KB_BREITE_2[from];
        PartList.KB_ZUS[p] = PartList.KB_ZUS[from];
        PartList.KB_ZUS_I[p] = PartList.KB_ZUS_I[from];
        PartList.KB_ANZ[p] = PartList.KB_ANZ[from];
        PartList.KB_KBEZ[p] = PartList.KB_KBEZ[from];
        PartList.KB_PRS[p] = PartList.KB_PRS[from];
        PartList.KB_WST[p] = PartList.KB_WST[from];
        PartList.KB_GEW[p] = PartList.KB_GEW[from];
        PartList.KB_HD_KZ[p] = PartList.KB_HD_KZ[from];
    }
    // Clears the places left over at the end, 6 and 7 in the example. The blank in KB_BTL is what
    // marks a position as free, so ShowStk will stop there and find the same count.
    for (int p = count - removed + 1; p <= count; ++p) {
        PartList.KB_POS[p] = 0;
        PartList.KB_BTL_8[p] = 0;
        PartList.KB_BTL[p] = QStringLiteral(" ");
        PartList.KB_BTL_ZUS[p] = QStringLiteral(" ");
        PartList.KB_BREITE[p] = 0;
        PartList.KB_BREITE_2[p] = 0;
        PartList.KB_ZUS[p] = QStringLiteral(" ");
        PartList.KB_ZUS_I[p] = QStringLiteral(" ");
        PartList.KB_ANZ[p] = 0;
        PartList.KB_KBEZ[p] = QStringLiteral(" ");
        PartList.KB_PRS[p] = 0;
        PartList.KB_WST[p] = 0;
        PartList.KB_GEW[p] = 0;
        PartList.KB_HD_KZ[p] = false;
    }
    PartList.Count = static_cast<std::int16_t>(count - removed);
    GridUnselect();
    RowSelected = -1;
    MarkChanged();
}

// ---- support data dialogs

int TDrawingWindowBase::RunDialog(QDialog &dialog)
{
    // ExecDialog, when set, runs the dialog in place of exec, and its result is used as the
    // dialog's own.
    return ExecDialog ? ExecDialog(dialog) : dialog.exec();
}

void TDrawingWindowBase::Centre(QWidget *dialog)
{
    // Uses this window's frame, so the title bar counts, and the dialog's size as it is at the
    // time of the call.
    const QRect w = frameGeometry();
    dialog->move(w.left() + w.width() / 2 - dialog->width() / 2, w.top() + w.height() / 2 - dialog->height() / 2);
}

void TDrawingWindowBase::Lageplan1Click()
{
    // The pattern of the data dialogs here: where StoredDrawingWindow holds, the change is
    // reported after the dialog has closed, otherwise before it opens. The dialog's result is not
    // asked, so leaving it without an entry also counts as a change.
    const bool stored = StoredDrawingWindow();
    if (!stored)
        MarkChanged();
    TFLageplan dialog(this);
    if (stored)
        Centre(&dialog);
    RunDialog(dialog);
    if (stored)
        MarkChanged();
}

void TDrawingWindowBase::Schweinahtndern1Click()
{
    const bool stored = StoredDrawingWindow();
    if (!stored)
        MarkChanged();
    {
        TFSCHWEISS dialog(this);
        Centre(&dialog);
        RunDialog(dialog);
    }
    if (!stored) {
        // The drawing record gets the weld size in the unit chosen for printed dimensions, which
        // need not be the unit K_EINH_KZ picks for the popup line below.
        const QString weld = PrintSettings.DRCK_DIM_KZ ? KFields.K_NAHT : KFields.K_NAHT_I;
        MoveStr2Chars(TCharsRef(Uebergabe2.WeldSizeText), weld);
    }
    const QString caption = stored ? QStringLiteral("Weld dimension = ") : QStringLiteral("Weld = ");
    if (QAction *line = Popups->Item(QStringLiteral("Schweinaht1")))
        line->setText(KFields.K_EINH_KZ ? caption + KFields.K_NAHT_I + QStringLiteral(" inch")
                                        : caption + KFields.K_NAHT + QStringLiteral(" mm"));
    if (stored)
        MarkChanged();
}

void TDrawingWindowBase::Editadditionalinfolines1Click()
{
    const bool stored = StoredDrawingWindow();
    if (!stored)
        MarkChanged();
    {
        TFINFOZEILEN dialog(this);
        Centre(&dialog);
        RunDialog(dialog);
    }
    if (stored)
        MarkChanged();
}

void TDrawingWindowBase::EditZdimensionClick()
{
    if (!StoredDrawingWindow())
        MarkChanged();
    TFzdim dialog;
    Centre(&dialog);
    // Values and parts change only when the dialog is accepted; the width check at the end runs
    // after a cancel as well.
    if (RunDialog(dialog) == QDialog::Accepted) {
        // K_Z_MASS is a 16-bit field; clamping gives its nearest limit where a plain cast would
        // wrap to a quite different number.
        KFields.K_Z_MASS = static_cast<std::int16_t>(std::clamp<std::int32_t>(dialog.zdim, -32768, 32767));
        for (int p = 1; p <= TPartPositions<int>::Count; ++p) {
            const std::int32_t part = PartList.KB_BTL_8[p];
            // Only part numbers strictly between 79500000 and 79600000 carry a Z dimension in
            // their text.
            if (part <= 79500000 || part >= 79600000)
                continue;
            // Writes both unit texts, so the later choice of unit finds either one up to date. A
            // width of 300 and a Z of 150 give "300; Z=150" and, divided by 25.4, "11.8; Z=5.91".
            PartList.KB_ZUS[p] = QString::number(PartList.KB_BREITE[p]) + QStringLiteral("; Z=") + QString::number(KFields.K_Z_MASS);
            PartList.KB_ZUS_I[p] = FloatToStrWidth(2, 1, PartList.KB_BREITE[p] / 25.4) + QStringLiteral("; Z=")
                                   + FloatToStrWidth(2, 2, KFields.K_Z_MASS / 25.4);
        }
    }
    CheckZDimensionWidth();
}

// Saving is blocked while the chain's minimum width plus the Z dimension exceeds K_BREITE, and
// allowed again as soon as it fits. 700 + 350 = 1050 does not fit into 1000; a sum of exactly 1000
// does.
void TDrawingWindowBase::CheckZDimensionWidth()
{
    const auto w = static_cast<std::int16_t>(Chain.MinimumWidth + KFields.K_Z_MASS);
    if (w > KFields.K_BREITE) {
        SetSaveEnabled(false);
        if (KFields.K_EINH_KZ) {
            // Splits the width into feet and inches: 1000 mm are 39.37 inch, which is 3 whole feet
            // and 39.37 - 36 = 3.37 inch, shown as 3'-3.37''.
            const int feet = static_cast<int>(std::trunc(w / 25.4 / 12.0));
            RoutedMsgInfoOk(QStringLiteral("At least a minimum width required of %1'-%2'' (%3 inch) ")
                                .arg(feet)
                                .arg(FloatToStrWidth(0, 2, w / 25.4 - 12.0 * feet))
                                .arg(FloatToStrWidth(0, 2, w / 25.4)));
        } else {
            RoutedMsgInfoOk(QStringLiteral("At least a minimum width required of %1 mm ").arg(w));
        }
    } else {
        SetSaveEnabled(true);
    }
}

void TDrawingWindowBase::UPositionsNr1Click()
{
    // The mark is read before the dialog can change it, so that HangerMarkEdited can compare the
    // old one with the new.
    const QString before = SupportHangerMark();
    {
        TFUPOSEDIT dialog(this);
        const QRect w = frameGeometry();
        // Centred across the window, but with its top edge at half the window's height, so the
        // upper half of the drawing stays visible.
        dialog.move(w.left() + w.width() / 2 - dialog.width() / 2, w.top() + w.height() / 2);
        RunDialog(dialog);
    }
    HangerMarkEdited(before);
}

void TDrawingWindowBase::N3DReferenzKoordinaten1Click()
{
    const bool stored = StoredDrawingWindow();
    if (!stored) {
        MarkChanged();
        // Looks for the first level that is not zero, from K_HM_Q_6 down to K_HM_Q_1, and offers
        // it as the Z coordinate before the dialog opens. If all six are zero, K_KOOR_Z keeps its
        // value.
        for (double level : {KFields.K_HM_Q_6, KFields.K_HM_Q_5, KFields.K_HM_Q_4, KFields.K_HM_Q_3, KFields.K_HM_Q_2,
                             KFields.K_HM_Q_1}) {
            if (level == 0.0)
                continue;
            // In inches the level is rounded to three decimals: 1234 mm give 48.583.
            KFields.K_KOOR_Z = KFields.K_EINH_KZ ? std::round(level / 25.4 * 1000.0) / 1000.0 : level;
            break;
        }
    }
    {
        TFKOOR3D dialog(this);
        Centre(&dialog);
        RunDialog(dialog);
    }
    if (stored)
        MarkChanged();
}

// ---- output

bool TDrawingWindowBase::PrintJobRunning() const
{
    return zapra::print::Printer().Printing();
}

void TDrawingWindowBase::AbortPrintJob()
{
    zapra::print::Printer().Abort();
}

void TDrawingWindowBase::PrintClick()
{
    const bool stored = StoredDrawingWindow();
    // The sheet's side view follows the print option alone.
    if (bRotMarker)
        Uebergabe2.SideView = 0;
    zapra::print::TPrinter &printer = zapra::print::Printer();
    // Orientation and title belong to the job, so they are set before BeginDoc opens it.
    printer.SetOrientation(zapra::print::TPrinterOrientation::Landscape);
    printer.SetTitle(PrintJobTitle());
    // Called on both ways out, after a refused BeginDoc and after printing, so the screen gets
    // back the side view that was taken out for the sheet, and the hint about Escape disappears.
    const auto restoreSideView = [this, stored] {
        StatusPanel0->clear();
        if (stored)
            Uebergabe2.SideView = bRotMarker ? 1 : 0;
        else if (bRotMarker)
            Uebergabe2.SideView = 1;
    };
    // No job was opened, so there is nothing to end; the view is restored and no message appears.
    if (!printer.BeginDoc()) {
        restoreSideView();
        return;
    }
    StatusPanel0->setText(stored ? QStringLiteral("Use ESCAPE to abort printing")
                                 : LoadResString({65330, "Drucken abbrechen \u00fcber Escape"}));
    QString failure;
    try {
        // The print options are read from the check marks of the menu at this moment, not from the
        // settings they were loaded from. The arguments go by position and many are plain flags,
        // so their order needs care when one is added.
        ZapraDrwPage.Generate(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), 0, 0, PrintSettings.PRS_EINHEIT,
                              ExchangeRate(), PrintSettings.PREISE, Lageplan2->isChecked(), Koordinatenkreuz1->isChecked(),
                              Vorspannung1->isChecked(), Nordpfeil2->isChecked(), Ansicht->isChecked(),
                              Umrandung1->isChecked(), StressFlagStaticOrCold, StressFlagCold, true, false,
                              miSeitenansicht->isChecked(), 0xFFFFFF);
    } catch (const std::exception &e) {
        // The error is kept as text, and the box opens only after the job has been ended and the
        // view restored.
        failure = QString::fromUtf8(e.what());
    }
    // A sheet that failed still ends its job: no job stays open.
    printer.EndDoc();
    restoreSideView();
    if (!failure.isEmpty())
        FormMsgErrorOk(this, failure);
}

void TDrawingWindowBase::PrinterSetupClick()
{
    if (!zapra::print::PrinterSetupDialog(this))
        return;
    // The chosen printer's name becomes the tool tip of the action and of its button; the button
    // is set as well, because AddButton gave it a tip of its own.
    const QString hint = TranslatedWindowText(QStringLiteral("Printer")) + QStringLiteral(" : ") + zapra::print::Printer().PrinterName();
    btnDRUCKEN->setToolTip(hint);
    if (QToolButton *b = Button(btnDRUCKEN))
        b->setToolTip(hint);
}

// Gives the grid as it stands, title row included, with tabs between the cells and CR LF after
// each row, so a spreadsheet takes it as a table. Cells keep their padding blanks.
QString TDrawingWindowBase::PartsListText() const
{
    QString text;
    for (int r = 0; r < StringGrid1->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < GridColumns; ++c)
            cells << GridCell(StringGrid1, r, c);
        text += cells.join(u'\t') + QStringLiteral("\r\n");
    }
    return text;
}

void TDrawingWindowBase::CopyPartsListClick()
{
    QApplication::clipboard()->setText(PartsListText());
}

QImage TDrawingWindowBase::DrawingImage()
{
    // The tool bars, the rotation bar and the angle label are hidden just for the picture and
    // shown again afterwards, so the cut-out is measured on the layout without them. With Panel1
    // at 600 by 500 the copied part is 579 by 481.
    CoolBar1->hide();
    ScrollBar4->hide();
    Label1->hide();
    const QImage whole = grab().toImage();
    const QImage part = whole.copy(1, 3, Panel1->width() - 21, Panel1->height() - 19);
    CoolBar1->show();
    ScrollBar4->show();
    Label1->show();
    return part;
}

void TDrawingWindowBase::CopyDrawingClick()
{
    QApplication::clipboard()->setImage(DrawingImage());
}

void TDrawingWindowBase::PrintScreenClick()
{
    PrintWindowImage(this);
}

// ---- saving

void TDrawingWindowBase::SaveFailed(const QString &reason)
{
    // The program ends with either answer; OK only adds the request to start it again.
    const int answer = FormMsgErrorOkCancel(
        this, QStringLiteral("Drawing isn't stored, because an error occured:%1\n\r\n\rProgram restart?!").arg(reason));
    RestartRequested = answer == mrOk;
    TerminateProgram(3);
}

bool TDrawingWindowBase::SupportStorable()
{
    // A trial run before anything is written: the support is put into a local row, then the parts
    // and extra items are checked. A value that is refused raises ERecordRefused, which becomes a
    // message here, so the user can correct it without the program ending as it does in
    // SaveFailed. Other exceptions pass on to the caller.
    try {
        TSupportRow check;
        WriteSupportRecord(check);
        CheckPartList();
        ExtraItemList.Key = KFields.K_F_NR_AUS;
        CheckExtraItems();
        return true;
    } catch (const zapra::data::ERecordRefused &e) {
        FormMsgErrorOk(this, QStringLiteral("Drawing isn't stored:\r%1").arg(QString::fromUtf8(e.what())));
        return false;
    }
}

// Replaces a support already in the database with what the window shows. Support, parts and extra
// items are written in one transaction, so they change together or not at all. The result says
// whether the parts list was stored; false does not stop the commit.
bool TDrawingWindowBase::RewriteStoredSupport(std::int64_t key)
{
    bool partsStored = false;
    try {
        zapra::db::TransactionGuard transaction(zapra::data::ProjectConnection());
        WriteSupportRecord();
        // The parts list and extra items of the row being saved, by its own
        // key: as the window shows them now.
        DeletePartList(key);
        // The list and the extra items carry their own copy of the key, and it has to be set
        // before each is saved, or the rows would go to the support last worked on.
        PartList.KB_F_NR_AUS = key;
        partsStored = SavePartList();
        ExtraItemList.Key = key;
        ReplaceExtraItems(KFields.K_EINH_KZ);
        transaction.commit();
        SupportTablesChanged();
    } catch (const std::exception &e) {
        // The guard has been left without a commit by now, so data sets refreshed by this call no
        // longer meet the open transaction. It comes before SaveFailed, which ends the program.
        SupportTablesChanged();
        SaveFailed(QString::fromUtf8(e.what()));
    }
    return partsStored;
}

// Saves the support on screen under its key and tells the caller how it ended. An existing row is
// overwritten only if it is the selected support and the user agrees; any other one gives Foreign.
// For a free key it writes the support with its lists, then moves the drawing counter in the
// global database on by one. checkWhere only goes into the message about a foreign drawing.
TDrawingWindowBase::TNewDrawingSave TDrawingWindowBase::StoreAsNewDrawing(const QString &checkWhere)
{
    const std::int64_t key = KFields.K_F_NR_AUS;
    if (!SupportStorable())
        return TNewDrawingSave::Refused;

    // The key is looked up by itself, whatever filter a data set holds.
    TSupportRow stored;
    try {
        stored = ReadSupportRow(key);
    } catch (const std::exception &e) {
        SaveFailed(QString::fromUtf8(e.what()));
    }
    const QString drawing = QStringLiteral("Drawing no. %1 -3- %2 already exists!").arg(KFields.K_LFD_NR).arg(KFields.K_NR);
    if (!stored.IsEmpty()) {
        // The number belongs to a support other than the one being worked on, so overwriting is
        // not even offered.
        if (key != SelectedSupportKey) {
            FormMsgErrorOk(this, drawing + QStringLiteral("\r") + QStringLiteral("Check") + QStringLiteral(" ") + checkWhere
                                     + QStringLiteral(" -> ") + QStringLiteral("System settings"));
            return TNewDrawingSave::Foreign;
        }
        if (FormMsgWarningYesNo(this, drawing + QStringLiteral("\r\nOverwrite?")) != mrYes)
            return TNewDrawingSave::Declined;
        RewriteStoredSupport(key);
        return TNewDrawingSave::Overwritten;
    }

    // A number the counter has no successor for is refused before anything
    // is written; the support stays on screen.
    const qlonglong next = static_cast<qlonglong>(KFields.K_LFD_NR) + 1;
    // The same as next >= MaxLfdNr. With a MaxLfdNr of 99999, number 99998 is refused because its
    // next is 99999, and 99997 is the last one stored.
    if (next + 1 >= MaxLfdNr + 1) {
        FormMsgErrorOk(this, QStringLiteral("No further drawing number avaialble (Max. %1)\r\nIt is not possible to "
                                            "continue with a new support !")
                                 .arg(MaxLfdNr));
        return TNewDrawingSave::Refused;
    }

    bool partsStored = false;
    QString saved;
    try {
        zapra::db::TransactionGuard projectTransaction(zapra::data::ProjectConnection());
        SelectedSupportKey = key;
        WriteSupportRecord();
        PartList.KB_F_NR_AUS = key;
        partsStored = SavePartList();
        ExtraItemList.Key = PartList.KB_F_NR_AUS;
        SaveExtraItems(KFields.K_EINH_KZ);
        // Relies on the resource text, in whatever language, containing "%d -3- %d" exactly;
        // otherwise nothing is replaced and the placeholders show. The text is made here but shown
        // only after the commit.
        saved = LoadResString(SDrawingSavedUnderNo)
                    .replace(QLatin1String("%d -3- %d"), QStringLiteral("%1 -3- %2").arg(KFields.K_LFD_NR).arg(KFields.K_NR));
        {
            // The counter of the global database, posted through the user's
            // row, whose check warns near the last number.
            zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
            // A second transaction inside the first, as the counter lives in another database. It
            // commits first: if the counter fails, the support is not stored either, and if the
            // project's commit fails afterwards, a number is skipped but not given out twice.
            zapra::db::TransactionGuard globalTransaction(DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB);
            try {
                user.edit();
                user.setValue(QStringLiteral("F_LFD_NR"), next);
                user.post();
                globalTransaction.commit();
            } catch (...) {
                // The data set is shared and must not stay in edit state after a failure. The
                // exception then goes on to the outer handler, which treats it like any failed
                // save.
                if (user.state() != zapra::db::Dataset::State::Browse)
                    user.cancel();
                throw;
            }
        }
        projectTransaction.commit();
        SupportTablesChanged();
    } catch (const std::exception &e) {
        SupportTablesChanged();
        SaveFailed(QString::fromUtf8(e.what()));
    }
    FormMsgInfoOk(this, saved);
    if (!partsStored)
        FormMsgWarningOk(this, QStringLiteral("Probably bill of material not stored! Please check"));
    // Warns from stored number 99000 on, whose next is 99001.
    if (next > 99000 && next < 100000)
        FormMsgWarningOk(this, QStringLiteral("Only few drawing numbers left (Max. 99999 !)"));
    return TNewDrawingSave::Stored;
}

// ---- preview and files

void TDrawingWindowBase::EnableOutputSeams()
{
    btnPreview->setEnabled(static_cast<bool>(zapra::sheets::RunSheetPreview));
    const bool z3d = static_cast<bool>(zapra::sheets::WriteSupportModelFile);
    const bool zof = static_cast<bool>(zapra::sheets::WritePlantMacroFile);
    Z3DDateierstellen1->setEnabled(z3d);
    ZOF_0->setEnabled(zof);
    ZOF_1->setEnabled(zof);
    ZOF_BTN->setEnabled(zof);
    ZOFDateierstellen1->setEnabled(zof);
}

void TDrawingWindowBase::PreviewClick()
{
    if (!zapra::sheets::RunSheetPreview)
        return;
    const bool stored = StoredDrawingWindow();
    // A full copy of the drawing record, because the preview may change any part of it. Where
    // StoredDrawingWindow does not hold it is put back whole at the end; otherwise only SideView
    // is set again.
    const TUebergabe2 kept = Uebergabe2;
    if (bRotMarker)
        Uebergabe2.SideView = 0;
    if (stored) {
        ResetDesignCodeNote();
    } else {
        // The review shows this support only; it is not stored yet.
        CurrentSupportKeyText = ComposeSupportKeyText();
        KFields.K_F_NR_AUS = 0;
    }
    DrawingWindowNormalMode = false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TPreviewMarks marks;
    // The marks are collected before the window is hidden and handed over as one value, so the
    // preview does not depend on this window's controls.
    marks.Positions = Uebergabe2.ShowPositions != 0;
    marks.NutPositions = Uebergabe2.ShowNutPositions != 0;
    marks.LocationPlan = Lageplan2->isChecked();
    marks.PresetAngulation = Vorspannung1->isChecked();
    marks.CoordinateAxes = Koordinatenkreuz1->isChecked();
    marks.NorthArrow = Nordpfeil2->isChecked();
    marks.Frame = Umrandung1->isChecked();
    marks.SideView = miSeitenansicht->isChecked();
    // A blank and a zero character both mean that no direction was chosen.
    marks.LookingDirection = KFields.K_LOOK_KZ[0] != u' ' && KFields.K_LOOK_KZ[0] != 0;
    marks.Dimensions = stored ? BEMAS->isChecked() : Uebergabe2.ShowDimensions != 0;
    // Hidden through HideForStep and not by a plain hide, which would end the modal loop this
    // window may be running in.
    HideForStep();
    QString failure;
    try {
        zapra::sheets::RunSheetPreview(this, !stored, marks);
    } catch (const std::exception &e) {
        failure = QString::fromUtf8(e.what());
    }
    // The window and the drawing record come back whatever happened.
    show();
    QApplication::restoreOverrideCursor();
    if (stored) {
        Uebergabe2.SideView = bRotMarker ? 1 : 0;
    } else {
        Uebergabe2 = kept;
    }
    if (!failure.isEmpty())
        FormMsgErrorOk(this, failure);
}

void TDrawingWindowBase::ExportFileClick(bool zof, bool rotated)
{
    const QString kind = zof ? QStringLiteral("ZOF") : QStringLiteral("Z3D");
    // The mark is a fixed character array, filled up behind its text; section keeps what stands
    // before the first zero character.
    const QString mark =
        QString::fromUtf16(KFields.K_POS_NR.data(), static_cast<qsizetype>(KFields.K_POS_NR.size())).section(QChar(0), 0, 0);
    QString trimmedRight = mark;
    while (!trimmedRight.isEmpty() && trimmedRight.back().isSpace())
        trimmedRight.chop(1);
    if (zof) {
        if (trimmedRight.isEmpty()) {
            FormMsgErrorOk(this, QStringLiteral("ZOF file needs ATTA name (Hanger mark number) !"));
            return;
        }
        if (!IsFreeOfSpecialChars(trimmedRight)) {
            FormMsgErrorOk(this, QStringLiteral("No spaces or special characters allowed within ATTA name (Hanger mark number) !"));
            return;
        }
        if (KFields.K_RSL_NRN == 0.0) {
            FormMsgErrorOk(this, QStringLiteral("ZOF file needs a pipe clamp !"));
            return;
        }
    }
    if (SupportUnsaved()) {
        if (FormMsgWarningYesNo(this, QStringLiteral("Update modifications?")) != mrYes)
            return;
        SaveSupportClick();
        // Asked again after saving, because SaveSupportClick gives no result here: a support still
        // unsaved means the save was refused or declined, and then no file is written.
        if (SupportUnsaved()) {
            FormMsgErrorOk(this, QStringLiteral("Can not created %1 file !").arg(kind));
            return;
        }
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the normal cursor back on every way out from here on, including an early return after a
    // cancelled file choice and an exception.
    struct TCursor
    {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    // The 3D folder of the settings while it exists; else where the
    // program's dialogs start (never the program's own folder).
    QString folder;
    try {
        folder = ZapraConfig().Settings().GetPath3D();
    } catch (const std::exception &) {
        folder.clear();
    }
    if (folder.trimmed().isEmpty() || !QFileInfo(folder).isDir())
        folder = DialogStartFolder();
    if (!StoredDrawingWindow())
        CurrentSupportKeyText = ComposeSupportKeyText();
    // The file is named after the hanger mark, made fit for a file name; without a mark the
    // support's key text is used. A ZOF file has a mark here in any case, as the test above
    // demands one.
    const QString base = trimmedRight.trimmed().isEmpty() ? CurrentSupportKeyText : SafeFileName(trimmedRight.trimmed());
    const QString proposed = base + QLatin1Char('.') + kind;
    const QString filter = kind + QStringLiteral(" Files") + QStringLiteral("|*.") + kind;
    QString chosen;
    if (zapra::sheets::ChooseExportFile) {
        chosen = zapra::sheets::ChooseExportFile(this, folder, proposed, filter, kind);
    } else {
        // The wait cursor is lifted while the user picks a file and set again afterwards, so that
        // the one restore in TCursor still has its partner.
        QApplication::restoreOverrideCursor();
        chosen = QFileDialog::getSaveFileName(this, QString(), QDir(folder).filePath(proposed),
                                              kind + QStringLiteral(" Files (*.") + kind + QLatin1Char(')'));
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // Adds the ending only if none was typed: "A12" becomes "A12.ZOF", while "A12.txt" stays
        // as it is.
        if (!chosen.isEmpty() && QFileInfo(chosen).suffix().isEmpty())
            chosen += QLatin1Char('.') + kind;
    }
    if (chosen.isEmpty())
        return;
    RememberDialogFolder(chosen);
    FileName = chosen;
    ABHGLesen(KFields.K_A_NR);
    if (zof) {
        if (zapra::sheets::WritePlantMacroFile)
            zapra::sheets::WritePlantMacroFile(FileName, rotated, true);
    } else if (zapra::sheets::WriteSupportModelFile) {
        zapra::sheets::WriteSupportModelFile(FileName, 0, true);
    }
}

void TDrawingWindowBase::HideForStep()
{
    // A step inside a step (the preview hides the window, then the review
    // hides it again) keeps the mark of the first.
    if (isVisible())
        fBackFromStep = true;
    // The flag is up only during hide(), so setVisible can tell this hiding from a real closing of
    // the window.
    fHidingForStep = true;
    hide();
    fHidingForStep = false;
}

// Tells once whether the window comes back from a step and clears the mark, so the next showing
// counts as a fresh one.
bool TDrawingWindowBase::TakeBackFromStep()
{
    const bool back = fBackFromStep;
    fBackFromStep = false;
    return back;
}

void TDrawingWindowBase::setVisible(bool visible)
{
    // hide() comes through here. Showing the window, and hiding it for any other reason, take the
    // normal way through the base class.
    if (!visible && fHidingForStep) {
        QWidget::setVisible(false); // not the dialog's: that one ends the modal loop
        return;
    }
    TTravikForm::setVisible(visible);
}

#include "moc_DrawingWindowBase.cpp"
