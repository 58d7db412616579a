/*
 * Takes one stored drawing through loading, changing, saving and closing in the drawing window.
 * AUSWAHLClick runs once the window is shown: it empties the shared data (KFields, the parts list,
 * the results), fills the print table, reads the record and sets the controls from it. The dialogs
 * opened from here change the same shared data, and the save state tells whether something is to
 * be written. Saving rewrites the rows under the loaded key, while saving as new borrows a new key
 * and then puts the old one back. The window hides itself during its larger steps, so the show and
 * close handlers are guarded against running their work twice.
 */
#include "sheets/gui/MIV2.h"

#include "common/LanguageModules.h"

#include "common/gui/StyleManager.h"
#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "common/CblTools.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uProjectRecords.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "input/gui/MIV100.h"
#include "sheets/EXTDRAW.h"
#include "sheets/gui/CHECKDWG.h"
#include "sheets/gui/InfoPopups.h"
#include "sheets/gui/MIVGRAHPLUS.h"
#include "sheets/gui/MIVGRAPH100.h"
#include "sheets/gui/MIVOPRJ.h"
#include "sheets/gui/SmallEditDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

// Shared by the class and 0 until FormCreate has read the user's row.
double TFMIV2::FirdatExchangeRate = 0.0;

namespace {

// Reads the fixed-size field by its length, so it needs no terminating zero. Padding remains; the
// caller trims it.
QString PosNrText()
{
    return QString::fromUtf16(KFields.K_POS_NR.data(), static_cast<qsizetype>(KFields.K_POS_NR.size()));
}

// The slot's number as text, filled with zeros to eight digits: 5510123 gives "05510123". The
// fixed width is what lets callers compare the first digits and pick one by its position.
QString SlotDigits(int slot)
{
    return QStringLiteral("%1").arg(static_cast<qint64>(KFields.K_BTL_8[slot]), 8, 10, QLatin1Char('0'));
}

} // namespace

// The base class has already created the drawing, menus and toolbars; here they are renamed and
// extended, then connected. FormCreate comes last because it uses the actions and the closing
// timer made here.
TFMIV2::TFMIV2(QWidget *owner) : TDrawingWindowBase(owner)
{
    setObjectName(QStringLiteral("FMIV2"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // Wide enough for the drawing and the parts grid up to the weight; a
    // smaller screen gets the window at its own size.
    resize(1280, 720);

    // The names of this window's controls.
    const std::pair<QObject *, const char *> names[] = {
        {ScrollBar1, "sbHorizontalPosition"}, {ScrollBar2, "sbVertalPosition"}, {ScrollBar3, "sbZoomFactor"},
        {SpinEditQuantity, "sedQuantity"},    {A_WEST, "West1"},                {A_Nord, "Nord1"},
        {A_Ost, "Ost1"},                      {A_Sd, "Sd1"},                    {A_Ohne, "OhneBeschreibung1"},
        {KopierenStckliste1, "Kopieren1"},    {DruckenBildschirm1, "KopierenGrafik1"}};
    for (const auto &[object, name] : names)
        object->setObjectName(QLatin1String(name));
    const std::pair<QAction *, const char *> buttons[] = {
        {btnDRUCKEN, "btnDrucken"},        {btnDRCKSETUP, "btnDruckerSetup"},
        {BEMAS, "btnBEMAS"},               {PosNr, "btnPosNr"},
        {Z3DDateierstellen1, "btnExportZ3Dfile"}, {ZOF_BTN, "btnExportZOFfile"},
        {Lageplan1, "btnOpenLocationPlanDlg"},    {Schweinahtndern1, "btnOpenWeldSizeDlg"},
        {Editadditionalinfolines1, "btnOpenInfoLineDlg"}, {EditZdimension, "btnEditZdimension"},
        {UPositionsNr1, "btnOpenUposNrEditDlg"},  {N3DReferenzKoordinaten1, "btnEdit3DrefCoor"}};
    // An action without a toolbar button gives null and is passed over.
    for (const auto &[action, name] : buttons)
        if (QToolButton *b = Button(action))
            b->setObjectName(QLatin1String(name));
    // The designer's "Clr" has no place here.
    if (QToolButton *b = Button(btShow))
        b->hide();

    miDatei->setTitle(QStringLiteral("Modify"));
    miDatei->setObjectName(QStringLiteral("Bearbeiten"));
    miDatei->menuAction()->setShortcut(QKeySequence(Qt::Key_F5));
    miZeichnung->setObjectName(QStringLiteral("Zeichnung1"));
    miOptionen->setObjectName(QStringLiteral("Optionen1"));
    LookingDirection->setObjectName(QStringLiteral("Zeichnungsansichtdefinieren1"));

    // Many commands exist twice, as a toolbar action and as a menu action, because each has its
    // own text. Both are connected to the same handler below, but enabling one does not enable the
    // other.
    btnOpenDrwSelDlg = AddAction(nullptr, "btnOpenDrwSelDlg_action", QStringLiteral("Load drawing"));
    Zeichnungladen1 = AddAction(nullptr, "Zeichnungladen1", QStringLiteral("Load drawing"));
    miDatei->insertAction(miDatei->actions().value(0), Zeichnungladen1);
    Saveasnewsupport1 = AddAction(nullptr, "Saveasnewsupport1", QStringLiteral("Save as new drawing"));
    // Counts on the item inserted above, which has moved the others down by one. If the menu has
    // fewer entries, value() gives null and insertAction appends.
    miDatei->insertAction(miDatei->actions().value(2), Saveasnewsupport1);
    btnShowMIV100 = AddAction(nullptr, "btnShowMIV100_action", QStringLiteral("Modify support data"));
    Eingabedaten1 = AddAction(miDatei, "Eingabedaten1", QStringLiteral("Support data"));
    Konfiguration1 = AddAction(miDatei, "Konfiguration1", QStringLiteral("Input dimensions"));
    // A stored drawing goes back to the input form through "Support data"
    // only; this item leads nowhere here.
    // F5 opens the Modify menu; "Support data" has no key of its own.
    DisableWithReason(Konfiguration1, QStringLiteral("Input dimensions: the dimensions of a stored drawing are changed "
                                                     "in the input form, through \"Support data\" in the \"Modify\" "
                                                     "menu (F5) or the \"Modify\" button."));
    btnOPTIONEN = AddAction(nullptr, "btnOPTIONEN_action", QStringLiteral("Optionen bearbeiten"));
    btnCheckStatusEditDlg = AddAction(nullptr, "btnCheckStatusEditDlg_action", QStringLiteral("Checked by"));
    EditCheckstatus1 = AddAction(miDatei, "EditCheckstatus1", QStringLiteral("Set 'Checked by' flag"));
    miDatei->addSeparator();
    Beenden1 = AddAction(miDatei, "Beenden1", QStringLiteral("Exit"));
    ENDE = AddAction(nullptr, "ENDE_action", QStringLiteral("Return to main menu"));
    AddButton(ToolBar2, btnOpenDrwSelDlg, "btnOpenDrwSelDlg", QStringLiteral("SEL"));
    AddButton(ToolBar2, btnShowMIV100, "btnShowMIV100", QStringLiteral("Modify"));
    AddButton(ToolBar2, btnOPTIONEN, "btnOPTIONEN", QStringLiteral("Options"));
    AddButton(ToolBar2, btnCheckStatusEditDlg, "btnCheckStatusEditDlg", QStringLiteral("Checked"));
    AddButton(NavigationBar, ENDE, "ENDE", QStringLiteral("Main menu"));
    // One key, one command: Ctrl+S saves, Ctrl+N saves as new; North and
    // South go without.
    Saveasnewsupport1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    A_WEST->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    A_Ost->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    LabelInfoMsg = new QLabel(QStringLiteral("Support can not be displayed correctly !"), Panel1);
    LabelInfoMsg->setObjectName(QStringLiteral("LabelInfoMsg"));
    LabelInfoMsg->setStyleSheet(
        TStyleManager::AccentSheet(TStyleManager::TAccent::Bad, QStringLiteral("font-weight: bold; background: transparent;")));
    LabelInfoMsg->move(12, 24);
    LabelInfoMsg->adjustSize();
    LabelInfoMsg->hide();

    // Closes the window from the event loop when FormCreate has failed. That method runs inside
    // the constructor, where the window cannot yet be closed in the usual way.
    TimerCloseForm = new QTimer(this);
    TimerCloseForm->setObjectName(QStringLiteral("TimerCloseForm"));
    TimerCloseForm->setInterval(100);
    TimerCloseForm->setSingleShot(false);
    connect(TimerCloseForm, &QTimer::timeout, this, [this] {
        // close() can open a question with its own event loop; the flag and the stop keep another
        // tick from calling it again meanwhile.
        if (InTimerCloseFormTimer)
            return;
        InTimerCloseFormTimer = true;
        TimerCloseForm->stop();
        close();
    });

    connect(btnSTORE, &QAction::triggered, this, [this] { Sichern1Click(); });
    connect(Zeichnungsichern1, &QAction::triggered, this, [this] { Sichern1Click(); });
    connect(btnOpenDrwSelDlg, &QAction::triggered, this, [this] { AUSWAHLClick(); });
    connect(Zeichnungladen1, &QAction::triggered, this, [this] { AUSWAHLClick(); });
    connect(Saveasnewsupport1, &QAction::triggered, this, [this] { Saveasnewsupport1Click(); });
    connect(btnShowMIV100, &QAction::triggered, this, [this] { btnShowMIV100Click(); });
    connect(Eingabedaten1, &QAction::triggered, this, [this] { btnShowMIV100Click(); });
    connect(btnOPTIONEN, &QAction::triggered, this, [this] { btnOPTIONENClick(); });
    connect(btnCheckStatusEditDlg, &QAction::triggered, this, [this] { EditCheckstatus1Click(); });
    connect(EditCheckstatus1, &QAction::triggered, this, [this] { EditCheckstatus1Click(); });
    connect(ENDE, &QAction::triggered, this, [this] { close(); });
    connect(Beenden1, &QAction::triggered, this, [this] { close(); });
    // Shows the menu that FillPopups has filled, so both must choose by StressFlagStaticOrCold.
    // With an 'X' mark no menu was filled after loading, and with the cold flag none is offered.
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (KFields.K_KONST_KZ[0] == u'X' || StressFlagCold)
            return;
        QMenu *popup = StressFlagStaticOrCold ? Popups->INFO : Popups->Info_dyna;
        popup->popup(Panel1->mapToGlobal(at));
    });

    SetSaveEnabled(false);
    EnableOutputSeams();
    // Must follow the creation of TimerCloseForm, which it starts when the user's settings cannot
    // be read.
    FormCreate();
}

// Covers a window destroyed without having been closed. After a normal close FormClose has already
// run, and a second run would empty shared data that another window may be using by then.
TFMIV2::~TFMIV2()
{
    if (!fClosed)
        FormClose();
}

// Keeps the parts of the title because later steps set it again with the same project name, after
// a load, an edited mark or for the input form.
void TFMIV2::SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo, const QString &HangerMarkNo)
{
    fProjectName = ProjectName;
    fZapraDrwNo = ZapraDrwNo;
    fHangerMarkNo = HangerMarkNo;
    TDrawingWindowBase::SetCaptionSubTitle(ProjectName, ZapraDrwNo, HangerMarkNo);
}

// Searches the copy of the user's row made in FormCreate, ignoring case. Gives -1 for an unknown
// name, which FillPrintTable turns into an exception.
int TFMIV2::FindFirdatField(const QString &name) const
{
    for (int i = 0; i < FIRDAT_Record.size(); ++i)
        if (FIRDAT_Record[i].FieldName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TFMIV2::PrintJobTitle() const
{
    return QStringLiteral("ZAPRA") + CurrentSupportKeyText;
}

// ---- creation, showing, closing

void TFMIV2::FormCreate()
{
    TTravikForm::FormCreate();
    InTimerCloseFormTimer = false;
    bRotMarker = false;
    miSeitenansicht->setVisible(true);
    const bool side = zapra::sheets::HasSideView(true);
    btnSideView->setEnabled(side);
    miSeitenansicht->setEnabled(side);
    // The record may ask for a side view that this support does not have; then the item stays
    // unchecked.
    miSeitenansicht->setChecked(KFields.K_SEITEN_KZ && side);
    // A shared setting that may change while the window is open; FormClose puts it back.
    fSavedCnStandard = CnStandard;
    // Errors are reported here and not passed on, since an exception leaving this method would end
    // the construction of the window.
    try {
        ReadLayoutMarks();
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        user.first();
        FirdatExchangeRate = user.value(QStringLiteral("F_TGKURS")).toDouble();
        PrintSettings.PRS_EINHEIT = user.value(QStringLiteral("F_PRS_EINHEIT")).toString();
        // The sheet, its print and the parts list state prices as the user's
        // options say, whatever window read the drawing before.
        PrintSettings.PREISE = user.value(QStringLiteral("F_PREISE")).toBool();
        // Copies the whole row by column name, so FillPrintTable can look up its options without
        // depending on where the data set stands.
        FIRDAT_Record.clear();
        for (int i = 0; i < user.fieldCount(); ++i)
            FIRDAT_Record.append(TFieldDat{user.fieldNames().at(i), user.value(user.fieldNames().at(i))});
        if (FIRDAT_Record.size() != user.fieldCount())
            throw std::runtime_error("FIRDAT_Record array: Number of elements differ from FIRDAT.FieldCount");
        // The print table is a data set of this window: the user's row
        // stays where every other module reads it.
        fPrintTable = std::make_unique<zapra::db::Dataset>(zapra::data::ProjectConnection(), QStringLiteral("MIV2"));
        fPrintTable->open();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QStringLiteral("Unexpected error occured, please restart the program:") + QStringLiteral("\n")
                                 + QString::fromUtf8(e.what()));
        // showEvent sees the running timer and does not start loading a drawing in a window about
        // to close.
        TimerCloseForm->start();
    }
}

void TFMIV2::showEvent(QShowEvent *event)
{
    TDrawingWindowBase::showEvent(event);
    // The window is hidden and shown again around the input form and other steps. Without this
    // test each return would load the drawing anew and drop the changes just made.
    if (fShown)
        return;
    // Set before the load is queued. The load itself runs after this event has finished, so its
    // selection dialog and messages do not open in the middle of showing the window.
    fShown = true;
    // The drawing is loaded as soon as the window is on the screen.
    if (!TimerCloseForm->isActive())
        QMetaObject::invokeMethod(this, [this] { AUSWAHLClick(); }, Qt::QueuedConnection);
}

void TFMIV2::paintEvent(QPaintEvent *event)
{
    // Asked at each repaint, so the notice follows the last drawing attempt. Setting the
    // visibility it already has causes no new paint, so this does not repeat itself.
    LabelInfoMsg->setVisible(xExtDraw->DRAWDLL_ABORT());
    TDrawingWindowBase::paintEvent(event);
}

// Here No is the answer that saves, because the question asks whether to leave without saving. The
// question in AUSWAHLClick is worded the other way round, and there Yes saves.
void TFMIV2::closeEvent(QCloseEvent *event)
{
    if (SaveEnabled()) {
        const int answer = FormMsgWarningYesNoAbort(this, QStringLiteral("Exit program without saving drawing?"));
        // Ignoring the event keeps the window open; returning before FormClose leaves the loaded
        // data in place.
        if (answer == mrAbort) {
            event->ignore();
            return;
        }
        if (answer == mrNo)
            Sichern1Click();
    }
    // Runs before the base class handles the close, and marks the window as closed for the
    // destructor.
    FormClose();
    TDrawingWindowBase::closeEvent(event);
}

// Releases what the window holds in shared places: the setting, the print table, the filter and
// the loaded support.
void TFMIV2::FormClose()
{
    // Set first, so the destructor does not repeat the work even when a step below fails.
    fClosed = true;
    CnStandard = fSavedCnStandard;
    // Also called from the destructor, where an escaping exception would end the program.
    try {
        if (fPrintTable)
            fPrintTable->close();
        // The data set is shared, so a filter left on would hide rows from whoever reads it next.
        // The test covers a data module that is already gone.
        if (DM_ZAPRA_PRJDB != nullptr)
            DM_ZAPRA_PRJDB->KONSTR.setFiltered(false);
        ClearPartList();
        ClearSupportRecord();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QStringLiteral("Unexpected error occured, please restart the program:") + QStringLiteral("\n")
                                 + QString::fromUtf8(e.what()));
    }
}

// ---- the print table

void TFMIV2::FillPrintTable()
{
    // The table is missing when FormCreate failed before creating it. The callers in this window
    // catch the exception and show its text.
    if (!fPrintTable)
        throw std::runtime_error("The print table is not open");
    // A missing column stops the filling with the column's name in the message, where an empty
    // value would pass as a setting.
    const auto v = [this](const char *column) -> QVariant {
        const int i = FindFirdatField(QLatin1String(column));
        if (i < 0)
            throw std::runtime_error(std::string("Column ") + column + " is missing in the user's settings");
        return FIRDAT_Record[i].FieldValue;
    };
    // The options are collected completely before the copy starts, so a missing column leaves the
    // print table as it was.
    TPrintTableOptions options;
    options.DRCK_KZ = v("F_DRCK_KZ");
    options.PREISE = v("F_PREISE");
    options.NORDP_KZ = v("F_NORDP_KZ");
    options.KOOR_KZ = v("F_KOOR_KZ");
    options.PLAN_KZ = v("F_PLAN_KZ");
    options.VORSP_KZ = v("F_VORSP_KZ");
    options.RAHMEN_KZ = v("F_RAHMEN_KZ");
    options.BEANSPR_KZ = v("F_BEANSPR_KZ");
    options.PRS_EINHEIT = v("F_PRS_EINHEIT");
    options.TGKURS = v("F_TGKURS");
    options.PRINT_LANG = v("F_PRINT_LANG");
    // The two bitmap columns are named without the F_ that the others begin with.
    options.BITMAP_KZ = v("BITMAP_KZ");
    options.BITMAP_BLOB = v("BITMAP_BLOB");
    options.DRCK_EH_KZ = v("F_DRCK_EH_KZ");
    options.DRCK_GEW_KZ = v("F_DRCK_GEW_KZ");
    options.DRCK_DIM_KZ = v("F_DRCK_DIM_KZ");
    CopySupportToPrintTable(*fPrintTable, options);
}

// ---- loading

void TFMIV2::DisableAfterFailedLoad()
{
    // Loading another drawing and leaving the window are not in this list, so the user can still
    // go on from a failed load.
    for (QAction *a : {btnShowMIV100, btnSTORE, Zeichnungsichern1, btnDRUCKEN, btnDRCKSETUP, btnPreview, btnRESET, btnDREH_AS,
                       btnDREH_STAHL, btnDREH_KH, btnDREH_S, btnSideView, BEMAS, PosNr, Lageplan1, Schweinahtndern1,
                       Editadditionalinfolines1, EditZdimension, UPositionsNr1, btnCheckStatusEditDlg, Z3DDateierstellen1,
                       ZOF_BTN, N3DReferenzKoordinaten1, btnOPTIONEN})
        a->setEnabled(false);
}

// Expects the extra items to be loaded already, since it looks at their count; AUSWAHLClick calls
// LoadExtraItems just before.
void TFMIV2::InitializeAndShowStk()
{
    LoadPartList();
    ShowStk();
    if (ExtraItemList.Count > 0)
        MarkChanged();
}

// Fills the one menu that a right click will open for this support. The hint is emptied with the
// cold flag, because the click then opens nothing.
void TFMIV2::FillPopups()
{
    if (StressFlagStaticOrCold)
        Popups->fuell_popup_info();
    else
        Popups->fuell_popup_info_dyna();
    Panel1->setToolTip(StressFlagCold ? QString() : TranslatedWindowText(QStringLiteral("Right mouse button: design data")));
}

// Loads a drawing in stages: settle unsaved changes, choose, empty the shared data, read, then set
// and enable the controls. Up to the choice nothing loaded is touched, so cancelling the first
// question leaves the present drawing as it was. Errors while reading end in
// DisableAfterFailedLoad.
void TFMIV2::AUSWAHLClick()
{
    bRotMarker = false;
    if (SaveEnabled()) {
        const int answer = FormMsgWarningYesNoAbort(this, QStringLiteral("Update modifications?"));
        if (answer == mrAbort)
            return;
        // No goes on without saving, and the changes are replaced by the drawing loaded next.
        if (answer == mrYes)
            Sichern1Click();
    }
    // Qt stacks override cursors, so each way out of this method has to restore the one set here.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool selected = false;
    if (OpenedFromReview) {
        // Valid for one load: the next "Load drawing" opens the selection again.
        OpenedFromReview = false;
        selected = true;
    } else if (zapra::sheets::RunDrawingSelection) {
        // The user works in the selection dialog, so the wait cursor is taken off for that time
        // and set again afterwards.
        QApplication::restoreOverrideCursor();
        selected = zapra::sheets::RunDrawingSelection(this);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    // Also reached when no selection function is installed, as selected then keeps its false.
    if (!selected) {
        QApplication::restoreOverrideCursor();
        FormMsgErrorOk(this, QStringLiteral("No drawing selected!"));
        SpinEditQuantity->setEnabled(false);
        miDatei->setEnabled(false);
        miZeichnung->setEnabled(false);
        for (QAction *a : {btnShowMIV100, btnOPTIONEN, btnSTORE, Zeichnungsichern1, PosNr, BEMAS})
            a->setEnabled(false);
        ScrollBar3->setEnabled(false);
        return;
    }

    // Horizontal and vertical position, angle and zoom in tenths; the 10 stands for a zoom of 1.
    int noted[4] = {0, 0, 0, 10};
    try {
        // Empties the old texts but leaves row 0 alone. Cells without an item are passed over.
        for (int r = 1; r <= 24 && r < StringGrid1->rowCount(); ++r)
            for (int c = 0; c < 8; ++c)
                if (QTableWidgetItem *item = StringGrid1->item(r, c))
                    item->setText(QString());
        StringGrid1->setRowCount(2);
        {
            // The braces limit this object to ClearSupportRecord; it has ended before the next
            // lists are emptied.
            const TKeepUserPriceOptions prices;
            ClearSupportRecord();
        }
        ClearSupportResults();
        ClearPartList();
        ClearExtraItems();
        ClearPartBuffer();
        FillPrintTable();
        ReadSupportRecord();
        // Needs the K_A_NR of the new drawing, so it cannot move above ReadSupportRecord.
        ABHGLesen(KFields.K_A_NR);
        LabelInfoMsg->hide();
        // Values computed for the previous drawing would otherwise be carried into this one.
        Calc.AngleL = 0;
        Calc.AngleH = 0;
        Calc.RodLengthAtAngle = 0;
        // Copied here so that SetBars later gets the stored view, whatever the calls in between do
        // to Uebergabe2.
        noted[0] = Uebergabe2.PanX;
        noted[1] = Uebergabe2.PanY;
        noted[2] = Uebergabe2.Angle;
        // The zoom bar counts in tenths: 1.25 becomes 13 after rounding.
        noted[3] = static_cast<int>(std::lround(Uebergabe2.Zoom * 10.0));
        En_Disable_Toolbar_Buttons();
        DrawingLibMessagesOn = true;
        // A positive K_FMT_NR marks a record read in with errors. It gets no transfer records,
        // parts list or picture, and the input form opens at the end instead.
        if (KFields.K_FMT_NR <= 0)
            FillUebergabeRecords();
    } catch (const std::exception &e) {
        QApplication::restoreOverrideCursor();
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        DisableAfterFailedLoad();
        return;
    }

    SetCaptionSubTitle(fProjectName.isEmpty() ? CurrentProjectName() : fProjectName,
                       DrawingNumberFromKeyText(CurrentSupportKeyText), PosNrText().trimmed());
    // The box counts from 1 to 999, so a stored 0 is shown as 1.
    SpinEditQuantity->setValue(std::clamp<int>(KFields.K_ABHG_ANZ, 1, 999));
    StressFlagStaticOrCold = KFields.K_S_Y_KZ;
    StressFlagCold = KFields.K_S_CS_KZ;

    // The input choices the stored parts stand for. The U-bolt (type 40) is
    // not always the first part: under a hanger it follows the hanger's parts.
    for (int slot = 1; slot <= TSlots<double>::Count; ++slot) {
        if (KFields.K_BTL_8[slot] == 0.0 || !SlotDigits(slot).startsWith(QLatin1String("40")))
            continue;
        // The seventh digit holds the state: "40120030" gives 3. A digit outside 1 to 4 counts as
        // 1, and the search ends at the first matching slot.
        const int digit = SlotDigits(slot).at(6).digitValue();
        CalcInputs.UBoltMaterialState = static_cast<std::int16_t>(digit >= 1 && digit <= 4 ? digit : 1);
        break;
    }
    // The kind is read from the beginning of the second slot's number: 551 gives 5 and 531 gives
    // 3.
    if (KFields.K_BTL_8[2] != 0.0) {
        if (SlotDigits(2).startsWith(QLatin1String("551")))
            CalcInputs.RollerBearingKind = 5;
        else if (SlotDigits(2).startsWith(QLatin1String("531")))
            CalcInputs.RollerBearingKind = 3;
    }

    if (KFields.K_FMT_NR <= 0) {
        // Must come before InitializeAndShowStk, which checks how many extra items there are.
        LoadExtraItems();
        InitializeAndShowStk();
        // The same 'X' test as in the right-click handler, so no menu is filled that could not be
        // opened.
        if (KFields.K_KONST_KZ[0] != u'X')
            FillPopups();
    }
    // An unknown letter selects the entry without a direction.
    switch (KFields.K_LOOK_KZ[0]) {
    case u'W': A_WEST->setChecked(true); break;
    case u'O': A_Ost->setChecked(true); break;
    case u'N': A_Nord->setChecked(true); break;
    case u'S': A_Sd->setChecked(true); break;
    default: A_Ohne->setChecked(true); break;
    }
    ScrollBar3->setEnabled(true);
    // A zoom stored as 0 is shown as 10 tenths, the normal size.
    SetBars(noted[3] == 0 ? 10 : noted[3], noted[0], noted[1], noted[2]);
    SpinEditQuantity->setEnabled(true);
    // A negative K_FMT_NR still shows the picture; it is answered with a warning at the end.
    xExtDraw->SetPictVisible(KFields.K_FMT_NR < 1);
    miDatei->setEnabled(true);
    miZeichnung->setEnabled(true);
    for (QAction *a : {btnShowMIV100, btnOPTIONEN, PosNr, BEMAS})
        a->setEnabled(true);
    EditZdimension->setEnabled(false);
    // Setting the controls above can count as a change, and extra items call MarkChanged. A
    // drawing just loaded has nothing to save yet.
    SetSaveEnabled(false);

    // Drawings marked 'M' are locked unless the configuration permits changing them. The lock
    // covers turning, layout and options; printing is enabled below for both cases.
    const bool automation = KFields.K_KONST_KZ[0] == u'M';
    if (automation && !ZapraConfig().Settings().GetALLOW_ALL_MODIFY_DELETE()) {
        FormMsgInfoOk(this, QStringLiteral("Support was created with ZAPRA_ORB.\rSupport can not be revised !"));
        for (QAction *a : {btnDREH_AS, btnDREH_STAHL, btnDREH_KH, btnDREH_S, PosNr, BEMAS, btnOPTIONEN, btnRESET, Lageplan1,
                           N3DReferenzKoordinaten1, Schweinahtndern1, Editadditionalinfolines1, EditZdimension})
            a->setEnabled(false);
        miZeichnung->setEnabled(false);
        LookingDirection->setEnabled(false);
        SpinEditQuantity->setEnabled(false);
    } else {
        for (QAction *a : {btnDREH_AS, btnDREH_STAHL, btnDREH_KH})
            a->setEnabled(true);
        En_Disable_Toolbar_Buttons();
        for (QAction *a : {PosNr, BEMAS, btnOPTIONEN, btnRESET, Lageplan1, N3DReferenzKoordinaten1, Schweinahtndern1,
                           Editadditionalinfolines1})
            a->setEnabled(true);
        miZeichnung->setEnabled(true);
        LookingDirection->setEnabled(true);
        BEMAS->setChecked(Uebergabe2.ShowDimensions != 0);
        PosNr->setChecked(Uebergabe2.ShowPositions != 0);
        PositionenMuttern1->setChecked(Uebergabe2.ShowNutPositions != 0);
        ReadLayoutMarks();
        miSeitenansicht->setChecked(KFields.K_SEITEN_KZ && btnSideView->isEnabled());
        // Switched off a few lines above, and on again only for a K_Z_MASS of 0 or more.
        EditZdimension->setEnabled(KFields.K_Z_MASS >= 0);
        SpinEditQuantity->setEnabled(true);
    }
    btnDRUCKEN->setEnabled(true);
    // Depends on whether a preview function has been installed.
    btnPreview->setEnabled(static_cast<bool>(zapra::sheets::RunSheetPreview));
    QApplication::restoreOverrideCursor();

    // Comes after the cursor is restored, since both ways show a message. Only the positive case
    // leads on to the input form.
    if (KFields.K_FMT_NR > 0) {
        FormMsgInfoOk(this, QStringLiteral("Support was read in automatically\rand contains errors !\rPlease check datas !"));
        btnShowMIV100Click();
    } else if (KFields.K_FMT_NR < 0) {
        FormMsgInfoOk(this, QStringLiteral("Support was read in automatically.\rIt could contain mistakes !"));
    }
}

// ---- saving

void TFMIV2::Sichern1Click()
{
    // Any other answer leaves both the record and the save state unchanged.
    if (FormMsgWarningYesNo(this, QStringLiteral("Overwrite drawing?")) != mrYes)
        return;
    // Taken before the dialogs and checks below, and used for reading as well as for rewriting, so
    // both concern the same drawing.
    const std::int64_t key = KFields.K_F_NR_AUS;
    const TSupportRow row = ReadSupportRow(key);
    bool checkedReset = false;
    // The stored row decides, not the record in memory. A drawing marked as checked loses its mark
    // when its content is overwritten, and the user is told after the saving.
    if (!row.Value(QStringLiteral("K_PRUEF")).toString().trimmed().isEmpty()) {
        KFields.K_DAT_PRUEF = 0;
        KFields.K_PRUEF.clear();
        checkedReset = true;
    }
    {
        TFKDN_REVIS revision(this);
        revision.KDM_REV_STR = QString::fromUtf16(KFields.K_KDN_REVIS.data(), 5).trimmed();
        Centre(&revision);
        // Cancelling keeps the old revision text but does not stop the saving.
        if (RunDialog(revision) == QDialog::Accepted)
            MoveStr2Chars(TCharsRef(KFields.K_KDN_REVIS), revision.KDM_REV_STR);
    }
    // The input form's Next calculates the parts list anew, without the
    // drawing's key: it is checked and saved as the rows of this drawing.
    PartList.KB_F_NR_AUS = key;
    if (!SupportStorable())
        return;
    // Counted up after the check above, so a refused save does not use up a revision number.
    KFields.K_REVIS = static_cast<std::int16_t>(KFields.K_REVIS + 1);
    // The rows of the drawing being saved, by its own key, whatever the
    // selection list left in CurrentSupportKeyText.
    const bool partsStored = RewriteStoredSupport(key);
    if (checkedReset)
        FormMsgInfoOk(this, QStringLiteral("Field \"Checked by\" was reseted!"));
    if (!partsStored)
        FormMsgWarningOk(this, QStringLiteral("Probably bill of material not stored! Please check"));
    SetSaveEnabled(false);
}

// Leaves printing, loading and closing usable while changes and saving are switched off.
void TFMIV2::LockForeignDrawing()
{
    for (QAction *a : {btnShowMIV100, btnRESET, btnDREH_AS, btnDREH_STAHL, btnDREH_KH, btnDREH_S, PosNr, BEMAS, btnSTORE,
                       Zeichnungsichern1, Meldungenaus1, Z3DDateierstellen1, ZOF_BTN})
        a->setEnabled(false);
    miZeichnung->setEnabled(false);
    miOptionen->setEnabled(false);
    ZOFDateierstellen1->setEnabled(false);
    SpinEditQuantity->setEnabled(false);
}

// Gives the loaded support a new key for the time of storing. The old values are noted first and
// put back after the try block, so they return after a failure as well as after a success.
void TFMIV2::Saveasnewsupport1Click()
{
    const std::int64_t oldKey = KFields.K_F_NR_AUS;
    const std::int32_t oldLfdNr = KFields.K_LFD_NR;
    const std::int32_t oldNr = KFields.K_NR;
    const std::int64_t oldListKey = PartList.KB_F_NR_AUS;
    try {
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        // Reads the user's row again, because its numbers may have moved on since the window was
        // opened.
        user.refresh();
        user.first();
        KFields.K_LFD_NR = user.value(QStringLiteral("F_LFD_NR")).toInt();
        KFields.K_NR = user.value(QStringLiteral("F_NR")).toInt();
        // The key is composed from both numbers, so it has to follow their assignment. The parts
        // list gets the same key, or its rows would belong to the old drawing.
        KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
        PartList.KB_F_NR_AUS = KFields.K_F_NR_AUS;
        // The window's own flags are the current ones, so they are copied into the record before
        // it is stored.
        KFields.K_S_Y_KZ = StressFlagStaticOrCold;
        KFields.K_S_CS_KZ = StressFlagCold;
        if (StoreAsNewDrawing(QStringLiteral("Options")) == TNewDrawingSave::Foreign)
            LockForeignDrawing();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
    // The window goes on showing the drawing it loaded; the new drawing is
    // its stored copy.
    KFields.K_F_NR_AUS = oldKey;
    KFields.K_LFD_NR = oldLfdNr;
    KFields.K_NR = oldNr;
    PartList.KB_F_NR_AUS = oldListKey;
}

// ---- the input form, title-block data, checked by

void TFMIV2::btnShowMIV100Click()
{
    // Stays 0 unless the form reports a result, and 0 is handled as a cancelled step.
    int result = 0;
    {
        TFMIV100 form(this);
        form.SetSizeAndState(SizeAndState());
        form.SetModifyMode(true);
        form.SetGuiDataFromKfields();
        form.SetCaptionSubTitle(fProjectName);
        form.LStrCataloginUse->setText(KFields.K_KATA_KZ ? QStringLiteral("Catalog: UNC") : QStringLiteral("Catalog: Metric"));
        form.LStrNuclear->setText(KFields.K_KERNTECH ? QStringLiteral("Design for increased requirments")
                                                     : QStringLiteral("Standard design"));
        // This window gives way to the form. The catch block shows it again before passing the
        // exception on, otherwise the program would be left without a visible window.
        HideForStep();
        try {
            // An installed RunInputForm replaces the form's own exec and must return the same kind
            // of result.
            result = RunInputForm ? RunInputForm(form) : form.exec();
        } catch (...) {
            show();
            throw;
        }
        // Size and state go to the form and come back, so both windows appear in the same place.
        SetSizeAndState(form.SizeAndState());
        show();
    }
    En_Disable_Toolbar_Buttons();
    // Only the form's Next counts as a change; closing it in another way is treated as cancelled.
    if (result == ModalResultNext) {
        SetSaveEnabled(true);
        xExtDraw->SetPictVisible(true);
        ShowStk();
        // Changed in this window: a mark none of the program's tests know.
        KFields.K_KONST_KZ[0] = u'C';
        FillPopups();
    } else {
        FormMsgWarningOk(this, QStringLiteral("Modify procedure canceled!"));
        try {
            FillPrintTable();
        } catch (const std::exception &e) {
            FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        }
    }
}

// Settles unsaved changes first, because the record is read again after the dialog.
void TFMIV2::btnOPTIONENClick()
{
    if (SaveEnabled()) {
        const int answer = FormMsgWarningYesNoAbort(this, QStringLiteral("Update modifications?"));
        if (answer == mrAbort)
            return;
        if (answer == mrYes)
            Sichern1Click();
    }
    {
        TFMIVOPRJ dialog(this);
        dialog.move(frameGeometry().topLeft());
        HideForStep();
        RunDialog(dialog);
        show();
    }
    // The same rule as after loading: a zoom of 0 becomes 1.
    if (Uebergabe2.Zoom == 0.0f)
        Uebergabe2.Zoom = 1.0f;
    try {
        FillPrintTable();
        ReadSupportRecord();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

// The check mark is taken from the stored row after the dialog, not from the dialog itself, so a
// cancelled dialog brings back what was stored before.
void TFMIV2::EditCheckstatus1Click()
{
    {
        TFCHECKDWG dialog(this);
        dialog.setGeometry(frameGeometry().left() + 200, frameGeometry().top() + 100, 218, 165);
        RunDialog(dialog);
    }
    const TSupportRow row = ReadSupportRow(KFields.K_F_NR_AUS);
    KFields.K_PRUEF = row.Value(QStringLiteral("K_PRUEF")).toString();
    const QVariant date = row.Value(QStringLiteral("K_DAT_PRUEF"));
    if (date.isValid() && !date.isNull()) {
        // The column may arrive as date and time, as a date or as a plain number. Dates are turned
        // into days since 30 December 1899, so 1 January 1900 is 2; a number is taken as it is.
        const QDate day = date.typeId() == QMetaType::QDateTime ? date.toDateTime().date() : date.toDate();
        const double days = day.isValid() ? static_cast<double>(QDate(1899, 12, 30).daysTo(day)) : date.toDouble();
        // An empty or zero date leaves K_DAT_PRUEF unchanged.
        if (days > 0)
            KFields.K_DAT_PRUEF = days;
    }
}

// The caller passes the mark as it was before the edit dialog, which is compared with the present
// one.
void TFMIV2::HangerMarkEdited(const QString &before)
{
    // Closed without a change (Escape, or OK on the same mark): the title
    // and the save state stay as they are.
    const QString mark = SupportHangerMark();
    if (mark == before)
        return;
    // The title names the new mark beside the project and the drawing.
    SetCaptionSubTitle(fProjectName, DrawingNumberFromKeyText(CurrentSupportKeyText), mark);
    MarkChanged();
}

// The dialog works on this window's parts grid. The drawing is marked as changed and the list
// shown anew whatever way the dialog was closed.
void TFMIV2::OpenAddItemDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    TFMIVGRAHPLUS dialog(this, StringGrid1);
    dialog.setGeometry(frameGeometry().left(), frameGeometry().top(), 535, 460);
    QApplication::restoreOverrideCursor();
    HideForStep();
    RunDialog(dialog);
    // The window takes over the place and size the dialog had at the end.
    setGeometry(dialog.geometry());
    show();
    MarkChanged();
    ShowStk();
}

#include "moc_MIV2.cpp"
