/*
 * Lists the drawings of the current project, lets the user move them into a print list, and prints
 * that list either as one job or as one job per drawing. DruckenClick copies the list and runs
 * PrintOneJob or PrintSingleJobs; these load each drawing into the global support records, check
 * it, open a page and have GenerateOnPrinter draw it. As those records hold one support at a time,
 * loading and drawing must alternate. Failures of single drawings gather in fNotPrinted and are
 * shown at the end. FormCreate must run before use, since it resets the records and sets the
 * query.
 */
#include "sheets/gui/MIV3.h"

#include "calc/uStoredSupportCheck.h"
#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/PrintWindowImage.h"
#include "common/gui/WaitCursor.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/print/Printer.h"
#include "sheets/DesignCodeNote.h"
#include "sheets/DrawingOrder.h"
#include "sheets/gui/DRUCK.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlRecord>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

// Named, not anonymous: the library is built in units of several files.
namespace drawingprints {

constexpr TResStringRec SPrintsTitle{63539, "Prints of drawings"};
constexpr TResStringRec SPrintsJobTitle{63540, "ZAPRA drawings"};
constexpr TResStringRec SPrintsReadWithErrors{63541,
                                        "Support was read in automatically\nand contains errors !\nPlease check datas !"};
constexpr TResStringRec SPrintsReadWithWarnings{
    63542, "Support was read in automatically\nand contains warnings !\nPlease check datas !"};
constexpr TResStringRec SPrintsPrinter{63543, "Printer"};
constexpr TResStringRec SPrintsNumberOfRecords{63544, "Number of records: "};
constexpr TResStringRec SPrintsWithPrices{65396, "Sheets with prices [%1] (options)"};
constexpr TResStringRec SPrintsWithoutPrices{65397, "Sheets with material, no prices (options)"};

// Position of the support key within a list row. Printing relies on fixed cells: 0 and 1 give the
// drawing number, 2 the hanger mark, 5 the key.
constexpr int PrintListKeyColumn = 5;
// Hidden cell with the saved print position, counted from 1. "0" means the drawing is in no saved
// order.
constexpr int PrintListOrderColumn = 6;
constexpr int PrintListColumns = 7;

// The slots of the hideable notices of drawings read in with errors or
// warnings.
constexpr int PrintsErrorsNoticeSlot = 5;
constexpr int PrintsWarningsNoticeSlot = 6;

QPushButton *NewPrintsToolButton(QWidget *parent, const char *name, const QString &text, const QString &hint)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setToolTip(hint);
    // In a dialog, Enter presses an auto-default button. Switched off, so that Enter in a list
    // cannot start a print or leave the window; without focus, a click also leaves the keyboard
    // where it was.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QAction *NewPrintsCheckItem(QMenu *menu, const char *name, const QString &caption, bool checked = true)
{
    QAction *item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    item->setCheckable(true);
    item->setChecked(checked);
    return item;
}

// Looks at the support loaded last, so it tells something about a drawing only after
// LoadForPrinting has returned true for it.
bool PrintsReadInAutomatically() { return KFields.K_KONST_KZ[0] == u'A'; }

} // namespace drawingprints

using namespace drawingprints;

// Builds the window and its connections. Most ticks set here are only starting values that
// FormCreate replaces. The widgets get parents, so Qt deletes them with the window.
TFMIV3::TFMIV3(QWidget *owner)
    : T_TemplateFormSelGrids(owner)
{
    setObjectName(QStringLiteral("FMIV3"));
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        grid->SetColCount(PrintListColumns);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    QMenu *file = MainMenu1->addMenu(QStringLiteral("&File"));
    Drucken1 = file->addAction(QStringLiteral("Print"));
    Drucken1->setObjectName(QStringLiteral("Drucken1"));
    DruckerSetu1 = file->addAction(QStringLiteral("Printer setup"));
    DruckerSetu1->setObjectName(QStringLiteral("DruckerSetu1"));
    file->addSeparator();
    Hauptmenu1 = file->addAction(QStringLiteral("Exit"));
    Hauptmenu1->setObjectName(QStringLiteral("Hauptmenu1"));

    QMenu *options = MainMenu1->addMenu(QStringLiteral("Printout options"));
    options->setObjectName(QStringLiteral("Druckoptionen1"));
    Positionen1 = NewPrintsCheckItem(options, "Positionen1", QStringLiteral("Position numbers of support parts"));
    PositionenMuttern1 = NewPrintsCheckItem(options, "PositionenMuttern1", QStringLiteral("Positions numbers of hexagonal nuts"));
    Bemassung1 = NewPrintsCheckItem(options, "Bemassung1", QStringLiteral("Dimensions"));
    options->addSeparator();
    Lageplan2 = NewPrintsCheckItem(options, "Lageplan2", QStringLiteral("Location plan"));
    Vorspannung1 = NewPrintsCheckItem(options, "Vorspannung1", QStringLiteral("Pre-set angulation"));
    Koordinatenkreuz1 = NewPrintsCheckItem(options, "Koordinatenkreuz1", QStringLiteral("Coordinate axis"));
    Nordpfeil2 = NewPrintsCheckItem(options, "Nordpfeil2", QStringLiteral("North direction arrow"));
    Ansicht1 = NewPrintsCheckItem(options, "Ansicht1", QStringLiteral("Looking direction"));
    Umrandung1 = NewPrintsCheckItem(options, "Umrandung1", QStringLiteral("Frame"));
    options->addSeparator();
    miSeitenansicht = NewPrintsCheckItem(options, "miSeitenansicht", QStringLiteral("Side view"));

    Dateiname1 = MainMenu1->addMenu(QStringLiteral("File name options"));
    Dateiname1->setObjectName(QStringLiteral("Dateiname1"));
    ZAPRANr1 = NewPrintsCheckItem(Dateiname1, "ZAPRANr1", QStringLiteral("ZAPRA number"));
    UPosition1 = NewPrintsCheckItem(Dateiname1, "UPosition1", QStringLiteral("Hanger mark number"), false);
    // Exclusive: ticking one name option unticks the other, so FormCreate only has to set the
    // chosen one.
    auto *names = new QActionGroup(this);
    names->setExclusive(true);
    names->addAction(ZAPRANr1);
    names->addAction(UPosition1);
    // The name option matters only to the job titles in PrintSingleJobs, so the menu stays off
    // until "Single Print Jobs" is ticked.
    Dateiname1->setEnabled(false);

    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    BACK15 = NewPrintsToolButton(ToolBar1, "BACK15", QStringLiteral("Exit"), QStringLiteral("Exit"));
    Drucken = NewPrintsToolButton(ToolBar1, "Drucken", QStringLiteral("Print"), QStringLiteral("Print"));
    BitBtn2 = NewPrintsToolButton(ToolBar1, "BitBtn2", QStringLiteral("Setup"), QStringLiteral("Printer setup"));
    btnSaveSortOrder = NewPrintsToolButton(ToolBar1, "btnSaveSortOrder", QStringLiteral("Sort"), QStringLiteral("Save the order of the print list"));
    btnLoadSortOrder = NewPrintsToolButton(ToolBar1, "btnLoadSortOrder", QStringLiteral("Sort"), QStringLiteral("Restore the saved order of the print list"));
    btnSaveSortOrder->setText(QStringLiteral("Sort \u2193"));
    btnLoadSortOrder->setText(QStringLiteral("Sort \u2191"));
    ToolBar1->addWidget(BACK15);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(Drucken);
    ToolBar1->addWidget(BitBtn2);
    ToolBar1->addSeparator();
    ToolBar1->addWidget(btnSaveSortOrder);
    ToolBar1->addWidget(btnLoadSortOrder);
    btnSaveSortOrder->setVisible(false);
    btnLoadSortOrder->setVisible(false);
    Drucken->setEnabled(false);
    Drucken1->setEnabled(false);

    PrtSingle = new QCheckBox(QStringLiteral("Single Print Jobs"), Panel1);
    PrtSingle->setObjectName(QStringLiteral("PrtSingle"));
    // Without a horizontal layout on the panel the box still exists as its child, but no layout
    // places it.
    if (auto *strip = qobject_cast<QHBoxLayout *>(Panel1->layout()))
        strip->insertWidget(1, PrtSingle);
    Selktion->setText(QStringLiteral("Selection"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    LPrices = new QLabel(StatusBar1);
    LPrices->setObjectName(QStringLiteral("LPrices"));
    StatusBar1->addPermanentWidget(LPrices);
    ShowPriceSetting();

    FormLayout()->setMenuBar(MainMenu1);
    FormLayout()->insertWidget(0, ToolBar1);
    FormLayout()->addWidget(StatusBar1);

    // Each way out ends with Rejected, as Escape does, so the dialog result says nothing about
    // whether something was printed.
    connect(BACK15, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(Hauptmenu1, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    connect(Drucken, &QPushButton::clicked, this, [this] { DruckenClick(); });
    connect(Drucken1, &QAction::triggered, this, [this] { DruckenClick(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(DruckerSetu1, &QAction::triggered, this, [this] { BitBtn2Click(); });
    connect(btnSaveSortOrder, &QPushButton::clicked, this, [this] { btnSaveSortOrderClick(); });
    connect(btnLoadSortOrder, &QPushButton::clicked, this, [this] { btnLoadSortOrderClick(); });
    connect(PrtSingle, &QCheckBox::toggled, this, [this](bool on) { Dateiname1->setEnabled(on); });
    // triggered comes only from the user, not from setChecked. So FormCreate can set the ticks
    // without writing back to Uebergabe2, and ticking the nuts from here does not run their own
    // handler, which is why ShowNutPositions is set here as well. Nuts follow the positions, but
    // can afterwards be switched alone.
    connect(Positionen1, &QAction::triggered, this, [this](bool on) {
        PositionenMuttern1->setChecked(on);
        Uebergabe2.ShowPositions = on ? 1 : 0;
        Uebergabe2.ShowNutPositions = on ? 1 : 0;
    });
    connect(PositionenMuttern1, &QAction::triggered, this,
            [](bool on) { Uebergabe2.ShowNutPositions = on ? 1 : 0; });
    connect(Bemassung1, &QAction::triggered, this, [](bool on) { Uebergabe2.ShowDimensions = on ? 1 : 0; });
    resize(760, 480);
}

TFMIV3::~TFMIV3() = default;

// The order matters: the global records are cleared and the user's defaults loaded first, then the
// ticks are read from them. Read earlier, the ticks could show the values of a support handled
// before.
void TFMIV3::FormCreate()
{
    TWaitCursorScope wait;
    miSeitenansicht->setVisible(true);
    miSeitenansicht->setChecked(true);
    SetSubTitle(LoadResString(SPrintsTitle));
    bool hangerMark = false;
    try {
        // Zero selects the ZAPRA number, as does a configuration that cannot be read. FormClose
        // writes the choice back as 1 or 0.
        hangerMark = ZapraConfig().Settings().GetDXF_Filename() != 0;
    } catch (const std::exception &) {
    }
    (hangerMark ? UPosition1 : ZAPRANr1)->setChecked(true);

    ClearSupportRecord();
    ClearPartList();
    ClearExtraItems();
    LoadUserDefaults();
    ClearPartBuffer();
    ClearConfigurationRecord();

    Positionen1->setChecked(Uebergabe2.ShowPositions != 0);
    PositionenMuttern1->setChecked(Uebergabe2.ShowNutPositions != 0);
    Bemassung1->setChecked(Uebergabe2.ShowDimensions != 0);
    Lageplan2->setChecked(KFields.K_PLAN_KZ);
    Vorspannung1->setChecked(PrintSettings.VORSP_KZ);
    Koordinatenkreuz1->setChecked(PrintSettings.KOOR_KZ);
    Nordpfeil2->setChecked(PrintSettings.NORDP_KZ);
    Umrandung1->setChecked(PrintSettings.RAHMEN_KZ);
    // No stored option is read for the looking direction or the side view; both start ticked each
    // time the window is created.
    Ansicht1->setChecked(true);

    // The project's drawings with their saved print positions; the filter
    // switched off lists them the same way, so a saved order is never lost
    // to the switch.
    SetDefaultQuery(QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, "
                                   "K_REVIS, K_BEARB, K_DAT_BEARB, K_SAV_ORDER FROM KONSTR10 "
                                   "where K_PRJINF_ID = :CurrentProjectId"));
    T_TemplateFormSelGrids::FormCreate();
    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        // The column carries data for the sort buttons only, so it has no title and is not shown.
        grid->ColTitle(PrintListOrderColumn, QString());
        grid->setColumnHidden(PrintListOrderColumn, true);
    }

    bool internalUse = false;
    try {
        internalUse = ZapraConfig().Settings().GetTRAVIK_INTERN_USE();
    } catch (const std::exception &) {
    }
    btnSaveSortOrder->setVisible(internalUse);
    btnLoadSortOrder->setVisible(internalUse);
}

// Adds the saved position to a row of the left list. A NULL in K_SAV_ORDER, or a record without
// that column, becomes "0"; a stored 3 becomes "3".
void TFMIV3::FillExtraCells(const QSqlRecord &record, int row)
{
    const QVariant order = record.value(QStringLiteral("K_SAV_ORDER"));
    StringGrid1->SetCells(PrintListOrderColumn, row, QString::number(order.isValid() && !order.isNull() ? order.toInt() : 0));
}

// Keeps the file name choice for the next opening, even when single jobs were not ticked. A
// failure to store it is ignored, so that it cannot keep the window from closing.
void TFMIV3::FormClose()
{
    try {
        ZapraConfig().Settings().SetDXF_Filename(UPosition1->isChecked() ? 1 : 0);
    } catch (const std::exception &) {
    }
    T_TemplateFormSelGrids::FormClose();
}

void TFMIV3::FormResize()
{
    // The two lists share the width (the layout halves it); the hanger
    // mark takes what the other columns leave.
    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        // 92 pixels are kept for the other columns: a viewport of 400 gives the mark 308, and one
        // of 80 gives 0 instead of a negative width.
        grid->setColumnWidth(2, std::max(0, grid->viewport()->width() - 92));
        grid->setColumnHidden(PrintListOrderColumn, true);
    }
}

// Runs at each activation of the window, so it also picks up changes made while another window or
// dialog was in front. The count shown is that of the query, not of the print list.
void TFMIV3::FormActivate()
{
    Drucken->setToolTip(LoadResString(SPrintsPrinter) + QStringLiteral(" : ") + zapra::print::Printer().PrinterName());
    Dateiname1->setEnabled(PrtSingle->isChecked());
    StatusBar1->showMessage(LoadResString(SPrintsNumberOfRecords) + QString::number(SelektQuery.RecordCount()));
    ShowPriceSetting();
}

// Prices need both the option and a rate: PREISE set with TGKURS 0.0 still shows the text without
// prices. Called again on activation, because the constructor runs before FormCreate loads the
// user's defaults.
void TFMIV3::ShowPriceSetting()
{
    // The user's options choose prices or the material column on every
    // sheet; the window says which before anything is printed.
    const bool prices = PrintSettings.PREISE && PrintSettings.TGKURS != 0.0;
    LPrices->setText(prices ? LoadResString(SPrintsWithPrices).arg(PrintSettings.PRS_EINHEIT.trimmed())
                            : LoadResString(SPrintsWithoutPrices));
    // The status bar lays its permanent widgets out when it is shown; a text
    // set later must not be squeezed into the room an empty label had.
    LPrices->setMinimumWidth(LPrices->sizeHint().width());
}

bool TFMIV3::event(QEvent *event)
{
    // The event is only observed here and still goes on to the base class, which must see it too.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return T_TemplateFormSelGrids::event(event);
}

// F10 counts only without modifier keys and prints a picture of the window, not the drawings. F10
// and Escape end here; other keys go on to the base class.
void TFMIV3::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() == Qt::NoModifier && event->key() == Qt::Key_F10) {
        PrintWindowImage(this);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    T_TemplateFormSelGrids::keyPressEvent(event);
}

// Depends on the print list alone, so it has to be called after whatever fills or empties that
// list. Printer setup is switched together with printing.
void TFMIV3::EnablePrintButtons()
{
    const bool rows = !StringGrid2->IsEmpty();
    Drucken->setEnabled(rows);
    Drucken1->setEnabled(rows);
    BitBtn2->setEnabled(rows);
    DruckerSetu1->setEnabled(rows);
}

void TFMIV3::ToDoAfterNewSelction(QObject *Sender)
{
    T_TemplateFormSelGrids::ToDoAfterNewSelction(Sender);
    EnablePrintButtons();
}

// As in the other move handlers, the base class moves the rows first; asked before that, the
// buttons would follow the old content of the print list.
void TFMIV3::SingelRechtsClick()
{
    T_TemplateFormSelGrids::SingelRechtsClick();
    EnablePrintButtons();
}

void TFMIV3::NachRechtsClick()
{
    T_TemplateFormSelGrids::NachRechtsClick();
    EnablePrintButtons();
}

void TFMIV3::NachLinksClick()
{
    T_TemplateFormSelGrids::NachLinksClick();
    EnablePrintButtons();
}

void TFMIV3::SingleLinksClick()
{
    T_TemplateFormSelGrids::SingleLinksClick();
    EnablePrintButtons();
}

void TFMIV3::BitBtn2Click()
{
    // The tool tip changes only when the setup dialog reports success; otherwise the printer shown
    // stays.
    if (zapra::print::PrinterSetupDialog(this))
        Drucken->setToolTip(LoadResString(SPrintsPrinter) + QStringLiteral(" : ") + zapra::print::Printer().PrinterName());
}

// The keys in print order. Rows count from 1, so the key at index 0 belongs to row 1;
// btnSaveSortOrderClick relies on this. The test for an empty list keeps a blank row from giving
// an empty key.
QStringList TFMIV3::PrintListKeys() const
{
    QStringList keys;
    if (StringGrid2->IsEmpty())
        return keys;
    for (int row = 1; row < StringGrid2->RowCount(); ++row)
        keys << StringGrid2->Cells(PrintListKeyColumn, row);
    return keys;
}

void TFMIV3::btnSaveSortOrderClick()
{
    const QStringList keys = PrintListKeys();
    try {
        // Stored before the cells are touched: if it throws, both lists keep the positions they
        // had. An empty print list is passed on as an empty order.
        zapra::sheets::SaveDrawingOrder(static_cast<int>(ProjectId()), keys);
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return;
    }
    // The lists now hold what was stored, so a restore right away finds it.
    if (!StringGrid1->IsEmpty())
        for (int row = 1; row < StringGrid1->RowCount(); ++row)
            StringGrid1->SetCells(PrintListOrderColumn, row, QStringLiteral("0"));
    // Three keys give rows 1 to 3 the positions "1", "2" and "3"; with no keys the loop does not
    // run.
    for (int row = 1; row <= keys.size(); ++row)
        StringGrid2->SetCells(PrintListOrderColumn, row, QString::number(row));
}

void TFMIV3::btnLoadSortOrderClick()
{
    try {
        // Starts from an empty print list, so that afterwards it holds just the drawings with a
        // saved position, whatever was selected before.
        StringGrid2->MoveAllTo(StringGrid1);
        QList<QStringList> ordered;
        // From the bottom up, because deleting a row shifts those below it; the rows still to
        // visit keep their numbers. With positions "2", "0", "1" in rows 1 to 3, row 3 is taken,
        // row 2 stays and row 1 is put in front, giving "2", "1" before the sort.
        for (int row = StringGrid1->RowCount() - 1; row >= 1; --row) {
            const QString order = StringGrid1->Cells(PrintListOrderColumn, row);
            if (StringGrid1->Cells(0, row).isEmpty() || order.isEmpty() || order == QStringLiteral("0"))
                continue;
            ordered.prepend(StringGrid1->Rows(row));
            StringGrid1->DeleteRow(row);
        }
        for (const QStringList &cells : ordered)
            StringGrid2->Add(cells);
        StringGrid2->SortOnCol(PrintListOrderColumn, true);
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    // Also after an error, since rows may already have moved and the buttons must fit what the
    // lists hold now.
    ToDoAfterNewSelction(btnLoadSortOrder);
}

// ---- printing

QString TFMIV3::LoadDrawing(const QString &key)
{
    // ReadSupportRecord takes no key, so the key has to be set before it is called.
    // PrintSingleJobs later builds the job title from it too.
    CurrentSupportKeyText = key;
    // Must stay a named object: it spans the clearing and reading below and ends at whichever
    // return is taken, while an unnamed one would end with this statement.
    const TKeepUserPriceOptions prices;
    ClearSupportRecord();
    ClearSupportResults();
    ClearPartList();
    ClearExtraItems();
    ClearPartBuffer();
    try {
        // A read error becomes the returned reason, and an empty string means success. Exceptions
        // from the other steps are caught in LoadForPrinting.
        ReadSupportRecord();
    } catch (const std::exception &e) {
        return TranslatedWindowText(QStringLiteral("The support cannot be read: %1")).arg(QString::fromUtf8(e.what()));
    }
    // A stored row the sheet cannot be drawn from (written by another tool)
    // is left out with its reason, never a blank or half page.
    const QString fault = StoredSupportFault();
    if (!fault.isEmpty())
        return fault;
    // Uses K_A_NR of the support just read, so it may only follow the reading and the check of the
    // record.
    ABHGLesen(KFields.K_A_NR);
    ResetDesignCodeNote();
    return {};
}

// On true the global records hold this drawing and it can be drawn; on false the reason is in
// fNotPrinted and the caller goes on with the next row.
bool TFMIV3::LoadForPrinting(const QStringList &row)
{
    const QString key = row.at(PrintListKeyColumn);
    QString fault;
    try {
        fault = LoadDrawing(key);
    } catch (const std::exception &e) {
        fault = QString::fromUtf8(e.what());
    }
    if (fault.isEmpty())
        return true;
    // The second cell goes in first, then the first one. If the number comes out blank, the
    // message names the support key instead.
    const QString number = DrawingNumberFromParts(row.value(1), row.value(0));
    fNotPrinted << TranslatedWindowText(QStringLiteral("Drawing %1: %2")).arg(number.trimmed().isEmpty() ? key : number, fault);
    return false;
}

void TFMIV3::GenerateOnPrinter()
{
    // Every sheet in the view stored with its drawing; the records' filling
    // resets the view, so it is kept and put back.
    const std::int32_t panX = Uebergabe2.PanX;
    const std::int32_t panY = Uebergabe2.PanY;
    const std::int32_t angle = Uebergabe2.Angle;
    const float zoom = Uebergabe2.Zoom;
    // Comes before the show flags are set, so that the ticks in the menu have the last word over
    // what the filling puts into Uebergabe2.
    FillUebergabeRecords();
    Uebergabe2.ShowPositions = Positionen1->isChecked() ? 1 : 0;
    Uebergabe2.ShowNutPositions = PositionenMuttern1->isChecked() ? 1 : 0;
    Uebergabe2.ShowDimensions = Bemassung1->isChecked() ? 1 : 0;
    LoadPartList();
    LoadExtraItems();
    // Put back only after the part list and extra items are loaded, directly before the sheet is
    // generated.
    Uebergabe2.PanX = panX;
    Uebergabe2.PanY = panY;
    Uebergabe2.Angle = angle;
    // A zoom of practically 0 would leave nothing visible, so 0.0 becomes 1.0; 0.5 stays as it is.
    Uebergabe2.Zoom = std::fabs(zoom) < 0.001F ? 1.0F : zoom;

    // Needs an open page and a loaded drawing. The page size is asked for each sheet, after the
    // callers have set landscape.
    zapra::print::TPrinter &printer = zapra::print::Printer();
    // These options go in straight from the menu ticks; the stored settings only supplied the
    // ticks when the window was created. K_S_Y_KZ and K_S_CS_KZ come from the loaded support.
    ZapraDrwPage.Generate(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), 0, 0,
                          PrintSettings.PRS_EINHEIT, PrintSettings.TGKURS, PrintSettings.PREISE,
                          Lageplan2->isChecked(), Koordinatenkreuz1->isChecked(), Vorspannung1->isChecked(),
                          Nordpfeil2->isChecked(), Ansicht1->isChecked(), Umrandung1->isChecked(), KFields.K_S_Y_KZ,
                          KFields.K_S_CS_KZ, true, false, miSeitenansicht->isChecked(), zapra::gdi::clWhite);
}

bool TFMIV3::AbortWanted() const
{
    // The printer's own abort flag would still tell of an earlier job; a job
    // dropped meanwhile is seen by Printing().
    return fInfo != nullptr && fInfo->AbortRequested();
}

// Moves the progress to a row counted from 1; false tells the loop to stop. Needs fInfo, which
// DruckenClick sets before either loop starts.
bool TFMIV3::StepProgress(int row)
{
    if (AbortWanted())
        return false;
    fInfo->StepTo(row);
    if (AfterProgressStep)
        AfterProgressStep(row);
    // Asked a second time, because the abort may have been requested during the step or in
    // AfterProgressStep.
    return !AbortWanted();
}

void TFMIV3::GenerateForPrinting(const QStringList &row)
{
    try {
        // Only standard exceptions are kept to the one sheet; others reach DruckenClick and end
        // the run.
        GenerateOnPrinter();
    } catch (const std::exception &e) {
        // The checks passed, yet the drawing failed on its page: the page
        // stays as far as it came, the job goes on, the end names it.
        const QString number = DrawingNumberFromParts(row.value(1), row.value(0));
        fNotPrinted << TranslatedWindowText(QStringLiteral("Drawing %1: %2"))
                           .arg(number.trimmed().isEmpty() ? row.at(PrintListKeyColumn) : number,
                                QString::fromUtf8(e.what()));
    }
}

// One document for all rows, which must not be empty. It is opened at the first drawing that
// loads: if row 1 of 3 fails, row 2 begins the document and row 3 gets the next page. If none
// loads, no document is begun.
void TFMIV3::PrintOneJob(const QList<QStringList> &rows)
{
    zapra::print::TPrinter &printer = zapra::print::Printer();
    const int n = static_cast<int>(rows.size());
    printer.SetOrientation(zapra::print::TPrinterOrientation::Landscape);
    printer.SetTitle(n > 1 ? LoadResString(SPrintsJobTitle) : QStringLiteral("ZAPRA") + rows.first().at(PrintListKeyColumn));
    bool begun = false;
    for (int r = 1; r <= n; ++r) {
        // Leaves without EndDoc on purpose: DruckenClick finds the job still open and aborts it.
        if (!StepProgress(r))
            return;
        // Read before its page starts: a drawing that cannot be drawn
        // leaves no empty page, and the others are printed all the same.
        if (!LoadForPrinting(rows.at(r - 1)))
            continue;
        // A positive K_FMT_NR stands for errors, a negative one for warnings, and 0 brings no
        // notice. In this mode the drawing is printed after either notice.
        if (PrintsReadInAutomatically() && KFields.K_FMT_NR > 0)
            FormMsgInfoOkHideable(PrintsErrorsNoticeSlot, this, LoadResString(SPrintsReadWithErrors));
        else if (PrintsReadInAutomatically() && KFields.K_FMT_NR < 0)
            FormMsgInfoOkHideable(PrintsWarningsNoticeSlot, this, LoadResString(SPrintsReadWithWarnings));
        // The notice may have given the user time to abort.
        if (AbortWanted() || (begun && !printer.Printing()))
            return;
        if (!begun) {
            // BeginDoc already supplies the first page, so NewPage is needed only from the second
            // printed drawing on. If the start is refused, the run ends without an error message,
            // while a refused page throws.
            if (!printer.BeginDoc())
                return;
            begun = true;
        } else if (!printer.NewPage()) {
            throw std::runtime_error("The printer did not start the next page.");
        }
        GenerateForPrinting(rows.at(r - 1));
    }
    if (begun && !printer.EndDoc())
        throw std::runtime_error("The print job could not be finished.");
}

// Each drawing is a document of its own, finished before the next is loaded. An abort therefore
// drops only the job that is open; those before it are already complete.
void TFMIV3::PrintSingleJobs(const QList<QStringList> &rows)
{
    zapra::print::TPrinter &printer = zapra::print::Printer();
    const int n = static_cast<int>(rows.size());
    for (int r = 1; r <= n; ++r) {
        if (!StepProgress(r))
            return;
        fInfo->PlaceOn(this);
        const QStringList &row = rows.at(r - 1);
        if (!LoadForPrinting(row))
            continue;
        // Unlike in the common job, a drawing read in with errors is announced and then left out.
        if (PrintsReadInAutomatically() && KFields.K_FMT_NR > 0) {
            FormMsgInfoOk(this, LoadResString(SPrintsReadWithErrors));
            continue;
        }
        printer.SetOrientation(zapra::print::TPrinterOrientation::Landscape);
        // The title follows the file name option: a mark "ab12" gives "AB12", otherwise key "123"
        // gives "ZAPRA123".
        printer.SetTitle(UPosition1->isChecked() ? row.at(2).toUpper() : QStringLiteral("ZAPRA") + CurrentSupportKeyText);
        if (AbortWanted())
            return;
        // A refused start ends the whole run, not just this drawing.
        if (!printer.BeginDoc())
            return;
        // Lets a waiting click on the progress window take effect before the sheet is drawn; the
        // abort test below depends on it.
        QApplication::processEvents();
        fInfo->show();
        if (AbortWanted() || !printer.Printing())
            return;
        GenerateForPrinting(row);
        if (!printer.EndDoc())
            throw std::runtime_error("The print job could not be finished.");
    }
}

void TFMIV3::DruckenClick()
{
    // fInfo is set while a run is active. As events are processed during printing, a second click
    // can arrive here and must not start another run.
    if (fInfo != nullptr || StringGrid2->IsEmpty())
        return;
    // A copy, so the loops work on the rows as they were at the click, independent of the lists.
    QList<QStringList> rows;
    for (int row = 1; row < StringGrid2->RowCount(); ++row)
        rows << StringGrid2->Rows(row);

    StringGrid1->setEnabled(false);
    StringGrid2->setEnabled(false);
    TFDRUCKINFO info(this);
    info.PlaceOn(this);
    info.SetTotal(static_cast<int>(rows.size()));
    // Points to a local object, so it must be reset before this method returns.
    fInfo = &info;
    fNotPrinted.clear();
    QString failure;
    try {
        if (PrtSingle->isChecked())
            PrintSingleJobs(rows);
        else
            PrintOneJob(rows);
    } catch (const std::exception &e) {
        // Only remembered here, so that the open job is ended and the lists are released before a
        // message box appears.
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("Unknown error while printing.");
    }
    // Whatever ended the loop: a job still open is not printed.
    zapra::print::TPrinter &printer = zapra::print::Printer();
    // Catches an abort by the user as well as an exception; after a completed EndDoc there is
    // nothing left to drop.
    if (printer.Printing())
        printer.Abort();
    // From here on AbortWanted is false and a new run can start.
    fInfo = nullptr;
    info.hide();
    StringGrid1->setEnabled(true);
    StringGrid2->setEnabled(true);
    // Both messages may follow each other: the error that ended the run, then the drawings skipped
    // up to that point.
    if (!failure.isEmpty())
        FormMsgErrorOk(this, failure);
    // At the end, the drawings the job left out and why.
    if (!fNotPrinted.isEmpty())
        FormMsgWarningOk(this, TranslatedWindowText(QStringLiteral("These drawings could not be printed:"))
                                   + QStringLiteral("\n\n") + fNotPrinted.join(u'\n'));
    fNotPrinted.clear();
}

#include "moc_MIV3.cpp"
