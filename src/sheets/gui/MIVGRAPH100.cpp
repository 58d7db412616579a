/*
 * Runs the designer's drawing step as a modal window: it shows the support just calculated, takes
 * small changes to it and stores it under a drawing number. MakeDesignerDrawingStep fills the
 * drawing records and calls exec(); showEvent then starts a fresh support through FormShow, and
 * activation refreshes controls, popups and grid through FormActivate. Leaving goes through done
 * or closeEvent, which ask CloseQuery, and that may save through Sichern1Click. The support itself
 * lives in the global KFields, PartList and ExtraItemList records, so the order of filling,
 * showing and saving matters. fGESPEICHERT tells whether the support as shown is stored.
 */
#include "sheets/gui/MIVGRAPH100.h"

#include "common/LanguageModules.h"

#include "calc/uCalcState.h"
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "data/store/uTableColumns.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/print/Printer.h"
#include "sheets/DesignCodeNote.h"
#include "sheets/EXTDRAW.h"
#include "sheets/gui/InfoPopups.h"
#include "sheets/gui/MIVGRAHPLUS.h"
#include "sheets/gui/SmallEditDialogs.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QSpinBox>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>

#include <memory>

bool TFMIVGRAPH100::SaveOnClose = false;
std::array<QString, 3> TFMIVGRAPH100::PreviousInfoLines;

namespace {

// A cell never set has no item in a QTableWidget and item() gives null; such a cell reads as empty
// text.
QString DesignerCellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

// Reuses the cell's item where there is one, so its other properties stay; a new item passes into
// the grid's ownership.
void DesignerPutCell(QTableWidget *grid, int row, int column, const QString &text)
{
    if (QTableWidgetItem *item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, new QTableWidgetItem(text));
}

// Composed from KFields at each call, so a title set after TakeNumberFromCounter changed K_LFD_NR
// shows the new number.
QString DesignerDrawingNumber()
{
    return FormatDrawingNumber(KFields.K_NR, KFields.K_LFD_NR);
}

} // namespace

// A failed query gives the same empty name as a project without a row, so the window title can
// still be composed when the database doesn't answer.
QString CurrentProjectName()
{
    try {
        QSqlQuery q = zapra::data::ProjectConnection().exec(QStringLiteral("SELECT PRJ_NAME FROM PRJINF10 WHERE ID = ?"),
                                                            {ZapraConfig().CurrentProject().GetProjectId()});
        return q.next() ? q.value(0).toString().trimmed() : QString();
    } catch (const std::exception &) {
        return QString();
    }
}

TFMIVGRAPH100::TFMIVGRAPH100(QWidget *owner) : TDrawingWindowBase(owner)
{
    setObjectName(QStringLiteral("FMIVGRAPH100"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    // Wide enough for the drawing and the parts grid up to the weight; a
    // smaller screen gets the window at its own size.
    resize(1280, 720);

    btnPrevious = AddAction(nullptr, "btnPrevious", QStringLiteral("Back to data input screen"));
    BACKMAIN = AddAction(nullptr, "BACKMAIN", QStringLiteral("Return to main menu"));
    BACKMAIN->setProperty("ModalResult", 2);
    btnNextDrawing = AddAction(nullptr, "btnNextDrawing", QStringLiteral("Next drawing"));
    AddButton(NavigationBar, btnPrevious, "btnPrevious_button", QStringLiteral("Back"));
    AddButton(NavigationBar, BACKMAIN, "BACKMAIN_button", QStringLiteral("Main menu"));
    AddButton(NavigationBar, btnNextDrawing, "btnNextDrawing_button", QStringLiteral("Next drawing"));
    miDatei->addSeparator();
    Konfiguration1 = AddAction(miDatei, "Konfiguration1", QStringLiteral("Input dimensions"));
    Eingabedaten1 = AddAction(miDatei, "Eingabedaten1", QStringLiteral("Support data"));
    // The new support's data are changed in the input form it came from.
    DisableWithReason(Eingabedaten1, QStringLiteral("Support data: go back to the input form through "
                                                    "\"Input dimensions\" or \"Back\"."));
    Auslegungbeenden1 = AddAction(miDatei, "Auslegungbeenden1", QStringLiteral("Return to main menu"));
    // One key, one command: North keeps Shift+F3, East goes without.
    A_WEST->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F1));
    A_Nord->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    A_Sd->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));

    connect(btnSTORE, &QAction::triggered, this, [this] { Sichern1Click(); });
    connect(Zeichnungsichern1, &QAction::triggered, this, [this] { Sichern1Click(); });
    connect(btnNextDrawing, &QAction::triggered, this, [this] { btnNextDrawingClick(); });
    connect(btnPrevious, &QAction::triggered, this, [this] { btnPreviousClick(); });
    connect(Konfiguration1, &QAction::triggered, this, [this] { btnPreviousClick(); });
    // BACKMAIN leaves through done(2), the menu entry below through close(). closeEvent turns a
    // result of 0 into 2, so both ways ask CloseQuery and end with the same result.
    connect(BACKMAIN, &QAction::triggered, this, [this] { done(2); });
    connect(Auslegungbeenden1, &QAction::triggered, this, [this] { Auslegungbeenden1Click(); });
    connect(Panel1, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        // The static-or-cold flag picks the popup, but a cold support opens none: flag set and not
        // cold gives INFO, both clear gives Info_dyna. FormActivate fills the popups by the same
        // flag, so the two choices must stay alike.
        QMenu *popup = StressFlagStaticOrCold ? Popups->INFO : Popups->Info_dyna;
        if (!StressFlagCold)
            popup->popup(Panel1->mapToGlobal(at));
    });

    // The preview and the file writers as far as they are part of the program.
    EnableOutputSeams();

    // Creation.
    bRotMarker = false;
    miSeitenansicht->setVisible(true);
    // Button and menu entry follow the same answer; a set K_SEITEN_KZ doesn't check the entry when
    // there is no side view.
    const bool side = zapra::sheets::HasSideView(true);
    btnSideView->setEnabled(side);
    miSeitenansicht->setEnabled(side);
    miSeitenansicht->setChecked(KFields.K_SEITEN_KZ && side);
    xExtDraw->SetPictVisible(false);
    mouseIsLeftButtonDown = false;
    // Sichern1Click compares the support's key with this one. While it is 0, any other key counts
    // as a new drawing and takes its number from the counter.
    SelectedSupportKey = 0;
    SetGESPEICHERT(false);
}

TFMIVGRAPH100::~TFMIVGRAPH100() = default;

// Flag and both save actions change together here, so saving is offered just while the support is
// unsaved. Set the flag through this method, or the actions no longer match it.
void TFMIVGRAPH100::SetGESPEICHERT(bool value)
{
    fGESPEICHERT = value;
    btnSTORE->setEnabled(!value);
    Zeichnungsichern1->setEnabled(!value);
}

// Falls back to the rate in PrintSettings when the data module is absent, its dataset is empty or
// reading it throws; the exception ends here because the caller needs a number in any case.
double TFMIVGRAPH100::ExchangeRate() const
{
    // The rate of the user's row as it is now.
    try {
        if (DM_ZAPRA_GLOBDAT != nullptr && !DM_ZAPRA_GLOBDAT->FIRDAT.isEmpty())
            return DM_ZAPRA_GLOBDAT->FIRDAT.value(QStringLiteral("F_TGKURS")).toDouble();
    } catch (const std::exception &) {
    }
    return PrintSettings.TGKURS;
}

// The two numbers follow each other without a separator: K_LFD_NR 12 and K_NR 345 give
// "ZAPRA12345".
QString TFMIVGRAPH100::PrintJobTitle() const
{
    return QStringLiteral("ZAPRA") + QString::number(KFields.K_LFD_NR) + QString::number(KFields.K_NR);
}

void TFMIVGRAPH100::HangerMarkEdited(const QString &before)
{
    // The dialog closed without a change (Escape, or OK on the same mark):
    // nothing changed, so neither the title nor the support's state does.
    const QString mark = SupportHangerMark();
    if (mark == before)
        return;
    // A new mark: the title names it, as it names the first one.
    SetCaptionSubTitle(CurrentProjectName(), DesignerDrawingNumber(), mark);
    MarkChanged();
}

// ---- showing, activation, closing

void TFMIVGRAPH100::showEvent(QShowEvent *event)
{
    // Coming back from a step (the add-item dialog, the preview) is no new
    // display of a support: what is saved stays saved, extra items stay.
    if (!TakeBackFromStep())
        FormShow();
    TDrawingWindowBase::showEvent(event);
}

void TFMIVGRAPH100::FormShow()
{
    // The step reuses one window for support after support. An fClosingAllowed left true from the
    // last closing would let the next one pass without CloseQuery, and an old fModalResult would
    // be taken for the new closing's.
    fClosingAllowed = false;
    fModalResult = 0;
    SetGESPEICHERT(false);
    SaveOnClose = false;
    // Undoes what Sichern1Click does after storing, when it blocks the way back to the input form.
    btnPrevious->setEnabled(true);
    Konfiguration1->setEnabled(true);
    Konfiguration1->setStatusTip(QStringLiteral("Back to data input screen"));
    Konfiguration1->setToolTip(Konfiguration1->text());
    // A new support starts without extra items; the add-item dialog's
    // return activates the window again and must keep those just added.
    ClearExtraItems();
}

bool TFMIVGRAPH100::event(QEvent *event)
{
    // A message box or dialog opened by FormActivate gives the activation back when it closes,
    // which would start FormActivate again from inside itself; fInActivate stops that.
    if (event->type() == QEvent::WindowActivate && !fInActivate && isVisible())
        FormActivate();
    return TDrawingWindowBase::event(event);
}

void TFMIVGRAPH100::FormActivate()
{
    fInActivate = true;
    // Clears the flag on each way out, an exception included; left set, it would keep later
    // activations from refreshing the window.
    struct TReset
    {
        bool &flag;
        ~TReset() { flag = false; }
    } reset{fInActivate};

    En_Disable_Toolbar_Buttons();
    EditZdimension->setEnabled(KFields.K_Z_MASS >= 0);
    // Sichern1Click compares the lines at saving with this copy to notice comments carried over
    // unchanged.
    PreviousInfoLines = {KFields.K_INFO1, KFields.K_INFO2, KFields.K_INFO3};
    if (StressFlagStaticOrCold)
        Popups->fuell_popup_info();
    else
        Popups->fuell_popup_info_dyna();
    Panel1->setToolTip(StressFlagCold ? QString() : TranslatedWindowText(QStringLiteral("Right mouse button: design data")));
    ResetDesignCodeNote();
    BEMAS->setChecked(Uebergabe2.ShowDimensions != 0);
    PosNr->setChecked(Uebergabe2.ShowPositions != 0);
    PositionenMuttern1->setChecked(Uebergabe2.ShowNutPositions != 0);
    ReadLayoutMarks();
    miSeitenansicht->setChecked(KFields.K_SEITEN_KZ);
    Meldungenaus1->setChecked(false);
    xExtDraw->SetPictVisible(true);
    ShowStk();
    if (CalcMessage.NR > 0) {
        // The text is copied and the message cleared before the box opens, so the next activation
        // doesn't show it again.
        const QString text = CalcMessage.Msg;
        ClearTxtFmt(CalcMessage);
        FormMsgInfoOk(this, text);
    }
    if (KFields.K_NAHT_KZ && KFields.K_NAHT != QLatin1String(" "))
        Schweinahtndern1Click();
    ScrollBar1->setValue(0);
    ScrollBar2->setValue(0);
    ScrollBar3->setValue(10);
    const QString printer = zapra::print::Printer().PrinterName();
    if (QToolButton *b = Button(btnDRUCKEN))
        b->setToolTip(TranslatedWindowText(QStringLiteral("Printer")) + QStringLiteral(" : ") + printer);
}

void TFMIVGRAPH100::done(int result)
{
    // Set once CloseQuery has agreed. A second pass through done or closeEvent then goes straight
    // to the base and asks nothing again.
    if (fClosingAllowed) {
        TDrawingWindowBase::done(result);
        return;
    }
    fModalResult = result;
    // CloseQuery reads fModalResult, so the result is stored before the call and taken back to 0
    // when the user stays.
    if (!CloseQuery()) {
        fModalResult = 0;
        return;
    }
    fClosingAllowed = true;
    TDrawingWindowBase::done(result);
}

void TFMIVGRAPH100::closeEvent(QCloseEvent *event)
{
    if (fClosingAllowed) {
        event->accept();
        return;
    }
    // The frame or Escape: as "Return to main menu".
    if (fModalResult == 0)
        fModalResult = 2;
    if (!CloseQuery()) {
        fModalResult = 0;
        event->ignore();
        return;
    }
    fClosingAllowed = true;
    // Calls the base directly: the question is already answered, and the override would add
    // nothing but another check of the flag.
    TDrawingWindowBase::done(fModalResult);
    event->accept();
}

bool TFMIVGRAPH100::CloseQuery()
{
    // These two results close without a question even if the support is unsaved; the question
    // belongs to leaving the loop, not to moving within it.
    if (fModalResult == ResultNextDrawing || fModalResult == ResultBackToInput)
        return true;
    if (fGESPEICHERT)
        return true;
    const QString text = QStringLiteral("Exit program without saving drawing?");
    if (SaveEnabled()) {
        // The question is whether to exit without saving, so the answers read the other way round:
        // No saves and closes, Yes closes unsaved, Abort keeps the window open.
        const int answer = FormMsgWarningYesNoAbort(this, text);
        if (answer == mrNo) {
            // Tells Sichern1Click not to offer the next drawing. Its Yes would call done() from
            // inside the closing that is already under way.
            SaveOnClose = true;
            Sichern1Click();
            return true;
        }
        return answer == mrYes;
    }
    // With saving disabled there is nothing to choose between, so the box just confirms or
    // cancels.
    return FormMsgWarningOkCancel(this, text) == mrOk;
}

// ---- navigation

void TFMIVGRAPH100::btnNextDrawingClick()
{
    // Saving doesn't move on by itself: Sichern1Click asks "Proceed with next drawing?" after
    // storing and calls done() on Yes. Where saving isn't enabled the window leaves at once.
    if (SaveEnabled())
        Sichern1Click();
    else
        done(ResultNextDrawing);
}

void TFMIVGRAPH100::btnPreviousClick()
{
    Calc.SwayBraceWarningArmed = false;
    done(ResultBackToInput);
}

void TFMIVGRAPH100::Auslegungbeenden1Click()
{
    close();
}

// ---- saving

bool TFMIVGRAPH100::TakeNumberFromCounter()
{
    try {
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        // Reads the row again from the database, since the copy in memory may hold a counter that
        // another design has moved on. With the counter at 57 and K_LFD_NR at 56, the support
        // becomes 57 and the title follows.
        user.refresh();
        user.first();
        const std::int32_t counter = user.value(QStringLiteral("F_LFD_NR")).toInt();
        if (counter != KFields.K_LFD_NR) {
            KFields.K_LFD_NR = counter;
            SetCaptionSubTitle(CurrentProjectName(), DesignerDrawingNumber(), SupportHangerMark());
        }
        return true;
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
        return false;
    }
}

void TFMIVGRAPH100::Sichern1Click()
{
    // A support the drawing library cannot draw (a picture the graphic
    // database lacks, a layout that fails) is not stored as if it could be:
    // its sheet and its DXF would come without a drawing.
    if (const QString failure = zapra::sheets::SupportDrawingFailure(); !failure.isEmpty()) {
        FormMsgErrorOk(this, TranslatedWindowText(QStringLiteral("Drawing isn't stored, because the support cannot be drawn:"))
                                 + QStringLiteral("\r\n") + failure);
        return;
    }
    // A new drawing takes its number when it is stored: the counter as it
    // stands now. Another design (through the automation, or a second
    // window) may have taken the number this support was designed under.
    // A drawing this run stored already keeps its number.
    if (ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR) != SelectedSupportKey && !TakeNumberFromCounter())
        return;
    // Composed after TakeNumberFromCounter, which may have changed K_LFD_NR. Support and parts
    // list get the same key, which ties them together.
    const std::int64_t key = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    KFields.K_F_NR_AUS = key;
    PartList.KB_F_NR_AUS = key;
    KFields.K_S_Y_KZ = StressFlagStaticOrCold;
    KFields.K_S_CS_KZ = StressFlagCold;

    const bool anyInfo = !KFields.K_INFO1.isEmpty() || !KFields.K_INFO2.isEmpty() || !KFields.K_INFO3.isEmpty();
    // Asks just when there is a comment and all three lines equal those of the last activation;
    // one changed line is enough to skip the question. No opens the lines for editing before the
    // drawing is stored.
    if (anyInfo && KFields.K_INFO1 == PreviousInfoLines[0] && KFields.K_INFO2 == PreviousInfoLines[1]
        && KFields.K_INFO3 == PreviousInfoLines[2]) {
        if (FormMsgWarningYesNo(this, QStringLiteral("You want same comments again")) == mrNo)
            Editadditionalinfolines1Click();
    }

    // Only Stored goes on below. An overwritten drawing counts as saved but leaves the extra items
    // and the way back as they are; the other outcomes leave the saved flag untouched.
    switch (StoreAsNewDrawing(QStringLiteral("Specifications"))) {
    case TNewDrawingSave::Overwritten:
        SetGESPEICHERT(true);
        return;
    case TNewDrawingSave::Foreign: // unsaved; the box said where to set the counter
        return;
    case TNewDrawingSave::Declined:
    case TNewDrawingSave::Refused:
        return;
    case TNewDrawingSave::Stored:
        break;
    }
    bool nextDrawing = false;
    if (SaveOnClose) {
        // The extra items go when the support is left, by closing or by the next drawing. In the
        // third case the support stays on display and keeps them, and the way back to the input
        // form is blocked.
        ClearExtraItems();
    } else if (FormMsgConfirmYesNo(this, QStringLiteral("Proceed with next drawing?")) == mrYes) {
        ClearExtraItems();
        nextDrawing = true;
    } else {
        btnPrevious->setEnabled(false);
        DisableWithReason(Konfiguration1, QStringLiteral("Input dimensions: the support is stored; it can no longer "
                                                         "go back to the input form."));
    }
    SetGESPEICHERT(true);
    if (nextDrawing)
        done(ResultNextDrawing);
}

// ---- the add-item dialog

void TFMIVGRAPH100::OpenAddItemDialog()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto dialog = std::make_unique<TFMIVGRAHPLUS100>(this);
    dialog->setGeometry(frameGeometry().left(), frameGeometry().top(), 535, 460);
    try {
        QTableWidget *target = dialog->StringGrid1;
        // The grid's last ExtraItemList.Count rows are the extra items, which are written anew
        // from their records below. With 8 rows and 2 extra items, rows is 6 and rows 0 to 5 are
        // copied.
        const int rows = StringGrid1->rowCount() - ExtraItemList.Count;
        target->setColumnCount(8);
        target->setRowCount(std::max(1, rows));
        int kept = 0;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < 8; ++c)
                DesignerPutCell(target, r, c, DesignerCellText(StringGrid1, r, c));
            bool ok = false;
            const int number = DesignerCellText(StringGrid1, r, 0).trimmed().toInt(&ok);
            kept = ok ? number : r;
        }
        for (int j = 1; j <= ExtraItemList.Count; ++j) {
            // Entries count from 1, grid rows from 0; each entry is appended below the copied
            // parts.
            const T_KE_Rec &e = ExtraItemList.Entry(j);
            const int row = target->rowCount();
            target->setRowCount(row + 1);
            DesignerPutCell(target, row, 0, QStringLiteral("%1").arg(kept + j - 1, 2, 10, QLatin1Char('0')));
            DesignerPutCell(target, row, 1, e.KE_BTL_ZUS);
            DesignerPutCell(target, row, 2, e.KE_BEZ);
            DesignerPutCell(target, row, 3, QString::number(e.KE_ANZ));
            DesignerPutCell(target, row, 4, FloatToStrWidth(0, 2, e.KE_GEW));
            DesignerPutCell(target, row, 5, e.KE_WST);
            DesignerPutCell(target, row, 6, e.KE_ZUS);
            DesignerPutCell(target, row, 7, FloatToStrWidth(0, 2, e.KE_PRS));
        }
    } catch (const std::exception &) { // a grid that cannot be copied still opens the dialog
    }
    // Restored before the dialog runs, or it would open under the wait cursor; the catch above
    // makes sure that a failed copy still gets here.
    QApplication::restoreOverrideCursor();
    // The window steps aside while the dialog runs. The show() afterwards reaches showEvent, which
    // recognises the return and skips FormShow, so ExtraItemList keeps what the dialog stored.
    HideForStep();
    RunDialog(*dialog);
    show();
    dialog.reset();
    // Rebuilds the grid, as the dialog may have changed ExtraItemList.
    ShowStk();
}

// ---- the designer loop's step

TDesignerDrawingStep MakeDesignerDrawingStep()
{
    // A std::function must be copyable, which a captured unique_ptr would prevent; the shared_ptr
    // around it lets copies of the step use one window. It is made at the first call and freed
    // with the last copy.
    auto window = std::make_shared<std::unique_ptr<TFMIVGRAPH100>>();
    return [window](TFormSizeAndStateRec &placement, bool &saved, const QString &) {
        if (!*window)
            *window = std::make_unique<TFMIVGRAPH100>();
        TFMIVGRAPH100 &w = **window;
        // The drawing records of the support just calculated.
        try {
            // Filled before exec(), because FormActivate reads these records when the window comes
            // up. A failure is reported and the window opens all the same.
            FillUebergabeRecords();
        } catch (const std::exception &e) {
            FormMsgErrorOk(&w, QString::fromUtf8(e.what()));
        }
        DrawingLibMessagesOn = true;
        w.SetCaptionSubTitle(CurrentProjectName(), DesignerDrawingNumber(), SupportHangerMark());
        w.SetSizeAndState(placement);
        w.SpinEditQuantity->setValue(1);
        // A spin box that already stands on 1 emits no valueChanged, so the record is set directly
        // and doesn't depend on the signal.
        KFields.K_ABHG_ANZ = 1;
        const int result = w.exec();
        // Read after exec() has returned: the window lives on, and its saved flag holds until
        // FormShow resets it for the next support.
        placement = w.SizeAndState();
        saved = w.GESPEICHERT();
        return result;
    };
}

#include "moc_MIVGRAPH100.cpp"
