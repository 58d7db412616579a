/*
 * Builds a window with two drawing lists and writes the drawings in the right-hand one to a backup
 * file. The left list is filled from SelektQuery, rows travel between the grids through Move or
 * drag and drop, and both ways end in AfterMove, which decides whether Start is available.
 * StartClick gets a file name and calls save, which hands keys, options and callbacks to
 * TBackupWriter and runs it in the GUI thread. Since the writer's callback processes events,
 * fAbort and the state of the Abort button are shared between the running backup and the click
 * handlers.
 */
#include "lists/gui/MIVS8.h"

#include "common/LanguageModules.h"
#include "common/gui/FormUtils.h"

#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "forms/FtemplateSelGrids.h"
#include "lists/gui/uDrawingLists.h"
#include "lists/gui/uGridKeys.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Shows the wait cursor for as long as the object lives, so early returns and exceptions restore
// it too.
struct BackupWaitCursor
{
    BackupWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BackupWaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt keeps override cursors on a stack, so a copy would pop one entry more than was pushed.
    BackupWaitCursor(const BackupWaitCursor &) = delete;
    BackupWaitCursor &operator=(const BackupWaitCursor &) = delete;
};

// Returns the chosen file name, or an empty string when the dialog is cancelled, which StartClick
// takes as "do nothing".
QString AskBackupFile(QWidget *parent, const QString &initialFolder)
{
    QFileDialog dialog(parent);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Completes a name typed without an ending: "plan" becomes "plan.ZBF100".
    dialog.setDefaultSuffix(QStringLiteral("ZBF100"));
    dialog.setNameFilter(QStringLiteral("ZAPRA 10 Backup files (*.ZBF100)"));
    // Keeps the dialog's own question before an existing file is chosen as the target.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
    dialog.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot | QDir::Writable);
    StartInUserFolder(dialog);
    // Comes after StartInUserFolder so that an existing initial folder wins over the user folder;
    // an empty or vanished one leaves the default.
    if (!initialFolder.isEmpty() && QFileInfo(initialFolder).isDir())
        dialog.setDirectory(initialFolder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

// Only builds and connects widgets. Data is loaded in FormCreate, which showEvent calls later,
// because a virtual call from this constructor would not reach an override in a derived window.
TFMIVS8::TFMIVS8(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIVS8"));
    // A replaceable function rather than a direct call, so StartClick can run without opening a
    // dialog.
    ChooseFile = [this](const QString &folder) { return AskBackupFile(this, folder); };

    ToolBar1 = new QFrame(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setFrameShape(QFrame::StyledPanel);
    auto *bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(4, 2, 4, 2);
    BitBtn1 = new QToolButton(ToolBar1);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Return to main menu"));
    BitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    BitBtn1->setMinimumSize(37, 35);
    Selktion = new QCheckBox(QStringLiteral("Selection"), ToolBar1);
    Selktion->setObjectName(QStringLiteral("Selktion"));
    Start = NewListButton(ToolBar1, "Start", "Start", 90);
    Start->setToolTip(QStringLiteral("Start transfer"));
    Start->setEnabled(false);
    Abbrechen = NewListButton(ToolBar1, "Abbrechen", "Abort", 90);
    Abbrechen->setEnabled(false);
    chkbCopyCatalogParts = new QCheckBox(QStringLiteral("Add catalog parts to backup"), ToolBar1);
    chkbCopyCatalogParts->setObjectName(QStringLiteral("chkbCopyCatalogParts"));
    bar->addWidget(BitBtn1);
    bar->addSpacing(8);
    bar->addWidget(Selktion);
    bar->addSpacing(8);
    bar->addWidget(Start);
    bar->addWidget(Abbrechen);
    bar->addSpacing(8);
    bar->addWidget(chkbCopyCatalogParts);
    bar->addStretch();

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Label1 = new QLabel(QStringLiteral("Source directory:"), Panel1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->hide();
    Label2 = new QLabel(QStringLiteral("Backup file:"), Panel1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->hide();
    Panel1->setFixedHeight(4);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StringGrid1 = new TTravikGrid(Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    // As wide as the other windows' move buttons: "<<" needs 30 pixels.
    Panel3->setFixedWidth(34);
    SpeedButton1 = NewListButton(Panel3, "SpeedButton1", ">>", 30);
    NACHLINKS = NewListButton(Panel3, "NACHLINKS", "<<", 30);
    SingelRechts = NewListButton(Panel3, "SingelRechts", ">", 30);
    SingleLinks = NewListButton(Panel3, "SingleLinks", "<", 30);
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    StringGrid2 = new TTravikGrid(Panel4);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    QHBoxLayout *lists = LayOutDrawingLists(Panel2, StringGrid1, Panel3, {SpeedButton1, SingelRechts, SingleLinks, NACHLINKS},
                                            Panel4, StringGrid2, Panel4);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(Panel1);
    layout->addLayout(lists, 1);
    layout->addWidget(StatusBar1);

    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        SetUpDrawingGrid(grid);
        // Dropped rows bypass Move, so Start and the column widths have to be brought up to date
        // here.
        grid->OnRowsDropped = [this](TTravikGrid *, TTravikGrid *) { AfterMove(); };
        // The filter is installed when both grids exist, because eventFilter reads the viewports
        // of both whichever one sent the event.
        grid->viewport()->installEventFilter(this);
    }
    connect(SpeedButton1, &QPushButton::clicked, this, [this] { Move(StringGrid1, StringGrid2, true); });
    connect(NACHLINKS, &QPushButton::clicked, this, [this] { Move(StringGrid2, StringGrid1, true); });
    connect(SingelRechts, &QPushButton::clicked, this, [this] { Move(StringGrid1, StringGrid2, false); });
    connect(SingleLinks, &QPushButton::clicked, this, [this] { Move(StringGrid2, StringGrid1, false); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { Move(StringGrid1, StringGrid2, false); });
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this] { Move(StringGrid2, StringGrid1, false); });
    connect(BitBtn1, &QToolButton::clicked, this, &QDialog::reject);
    connect(Selktion, &QCheckBox::clicked, this, [this] { SelktionClick(); });
    connect(Start, &QPushButton::clicked, this, [this] { StartClick(); });
    connect(Abbrechen, &QPushButton::clicked, this, [this] { AbbrechenClick(); });
    resize(900, 500);
}

TFMIVS8::~TFMIVS8() = default;

// FormCreate runs before the base class shows the window, so the list is filled by then and
// FormActivate can report the record count.
void TFMIVS8::showEvent(QShowEvent *event)
{
    FormCreate();
    TTravikForm::showEvent(event);
    FormActivate();
    FormResize();
}

void TFMIVS8::FormCreate()
{
    // showEvent comes again each time the window is shown; the flag keeps the query and the list
    // setup to the first time.
    if (fCreated)
        return;
    fCreated = true;
    SetSubTitle(QStringLiteral("Create backup of stored drawings (ZBF out)"));
    TTravikForm::FormCreate();
    BackupWaitCursor wait;
    // Without a stored selection statement the box would have nothing to switch to.
    Selktion->setEnabled(!DrawingSelectionSql.isEmpty());
    try {
        // Thrown inside the try block so that a closed database ends in the same message box as a
        // failing query; the window still opens, with an empty list.
        if (DM_ZAPRA_PRJDB == nullptr)
            throw zapra::db::DbError(QStringLiteral("The project database is not open."));
        SelektQuery.SQL = QStringLiteral("SELECT K_F_NR_AUS, K_NR, K_POS_NR, K_LFD_NR, K_CALC_NR, K_KDN_ZNR, K_NR_ANL, "
                                         "K_REVIS, K_BEARB, K_DAT_BEARB FROM KONSTR10 where K_PRJINF_ID = "
                                         ":CurrentProjectId");
        SelektQuery.Open(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, qint32(ZapraConfig().CurrentProject().GetProjectId()));
        DM_ZAPRA_PRJDB->KONSTR.setFiltered(false);
        ListeAufbauen();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
}

void TFMIVS8::FormActivate()
{
    StatusBar1->showMessage(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(SelektQuery.RecordCount()));
}

void TFMIVS8::ListeAufbauen()
{
    FillDrawingList(StringGrid1, SelektQuery.Records());
}

// Switches the left list between the stored selection and all drawings of the current project. The
// query is closed, given its new statement and opened again; on an error the message is shown and
// AfterMove still runs.
void TFMIVS8::SelktionClick()
{
    try {
        BackupWaitCursor wait;
        if (DM_ZAPRA_PRJDB == nullptr)
            throw zapra::db::DbError(QStringLiteral("The project database is not open."));
        SelektQuery.Close();
        // The filter's statement binds its values as well (TSelektQuery).
        SelektQuery.SQL = Selktion->isChecked()
                              ? DrawingSelectionSql
                              : QStringLiteral("select * from konstr10 where K_PRJINF_ID = :CurrentProjectId");
        SelektQuery.Open(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, qint32(ZapraConfig().CurrentProject().GetProjectId()));
        ListeAufbauen();
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    AfterMove();
}

// Moves all rows or just the selected ones. AfterMove runs even after an exception, since some
// rows may already have changed sides.
void TFMIVS8::Move(TTravikGrid *from, TTravikGrid *to, bool all)
{
    try {
        if (all)
            from->MoveAllTo(to);
        else
            from->SelectionMoveTo(to);
    } catch (const std::exception &e) {
        MsgErrorOk(QString::fromUtf8(e.what()));
    }
    AfterMove();
}

void TFMIVS8::AfterMove()
{
    // The Abort button doubles as the "backup is running" flag: SetRunning enables it for the run,
    // so a non-empty right list alone does not release Start.
    Start->setEnabled(!StringGrid2->IsEmpty() && !Abbrechen->isEnabled());
    FormResize();
}

void TFMIVS8::AbbrechenClick()
{
    fAbort = true;
    Start->setEnabled(!StringGrid2->IsEmpty());
}

void TFMIVS8::StartClick()
{
    const QString backupPath = ZapraConfig().Settings().GetBackupPath();
    // A remembered folder that no longer exists is passed on as empty, leaving the choice of the
    // start folder to the dialog.
    const QString initial = !backupPath.isEmpty() && QFileInfo(backupPath).isDir() ? backupPath : QString();
    const QString file = ChooseFile ? ChooseFile(initial) : QString();
    if (file.isEmpty())
        return;
    DestinationFile = file;
    // The folder is remembered before the backup runs, so the next dialog opens there even when
    // this run fails or is aborted.
    ZapraConfig().Settings().SetBackupPath(QFileInfo(file).absolutePath());
    if (save())
        FormMsgInfoOk(this, FinishedText());
}

// Locks the lists, the move buttons and the close button during a run, because the events
// processed meanwhile would otherwise let the user change the rows being saved.
void TFMIVS8::SetRunning(bool running)
{
    Start->setEnabled(!running && !StringGrid2->IsEmpty());
    Abbrechen->setEnabled(running);
    for (QWidget *w : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2), static_cast<QWidget *>(Panel3),
                       static_cast<QWidget *>(Panel4), static_cast<QWidget *>(BitBtn1)})
        w->setEnabled(!running);
}

// Runs in a fixed order: lock the window, collect the keys, fill the writer, run it, remove the
// progress window, show the messages, unlock. Each early return has to call SetRunning(false), or
// the window stays locked.
bool TFMIVS8::save()
{
    // Held in an optional so that the wait cursor can be dropped before a message box opens, while
    // an exception still restores it.
    std::optional<BackupWaitCursor> wait(std::in_place);
    // Cleared before events are processed; a value left from an earlier abort would end this run
    // at once.
    fAbort = false;
    SetRunning(true);
    // Paints the locked window and delivers an Abort click that is already waiting, which the
    // check below then honours before anything is written.
    QCoreApplication::processEvents();
    if (fAbort) {
        Abbrechen->setEnabled(false);
        wait.reset();
        FormMsgWarningOk(this, QStringLiteral("The process will be terminated!"));
        SetRunning(false);
        return false;
    }
    zapra::lists::TBackupWriter writer(DM_ZAPRA_PRJDB->ZAPRA_PRJDB);
    try {
        // Turns the rows of the right list into record keys. A row that yields no key raises
        // EKeyListError, and the run ends before the progress window exists.
        writer.Keys = zapra::lists::KeysOfGrid(StringGrid2);
    } catch (const zapra::lists::EKeyListError &e) {
        wait.reset();
        FormMsgErrorOk(this, e.message());
        SetRunning(false);
        return false;
    }
    writer.ProjectId = ZapraConfig().CurrentProject().GetProjectId();
    writer.CopyCatalogParts = chkbCopyCatalogParts->isChecked();
    writer.Destination = DestinationFile;
    // The writer receives the user name and password of the open project connection, so the user
    // isn't asked for them.
    const QSqlDatabase project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.database();
    writer.Login.userName = project.userName();
    writer.Login.password = project.password();

    auto progress = std::make_unique<TFPROGRESS>(this);
    fProgress = progress.get();
    progress->setWindowTitle(QStringLiteral("Saving drawings"));
    progress->ProgressBar1->SetPosition(progress->ProgressBar1->Min());
    progress->ProgressBar1->SetStep(100 / StringGrid2->RowCount());
    progress->CenterOn(this);
    progress->ShowNow();
    // Called by the writer during Run. Processing events here keeps the window painted and lets an
    // Abort click set fAbort; the return value false then tells the writer to stop.
    writer.OnDrawing = [&](int position, int count) {
        progress->ProgressBar1->StepIt();
        progress->Label1->setText(QStringLiteral("%1 / %2").arg(position).arg(count));
        progress->show();
        QCoreApplication::processEvents();
        return !fAbort;
    };
    // Comes after the other fields are set, so a test can override any of them.
    if (PrepareWriter)
        PrepareWriter(writer);
    const zapra::lists::TBackupResult result = writer.Run();
    // Stays visible while the message boxes below are open and is cleared after the last one.
    if (result.ok())
        StatusBar1->showMessage(QStringLiteral("Drawing no. %1 transferred").arg(writer.LastDrawingNumber()));
    // Reset before the window is destroyed, so Progress() never returns a dangling pointer.
    fProgress = nullptr;
    progress.reset();
    wait.reset();
    // The writer collects its messages instead of showing them, so they appear once the progress
    // window and the wait cursor are gone.
    for (const zapra::lists::TBackupMessage &message : result.messages) {
        switch (message.type) {
        case mtInformation: FormMsgInfoOk(this, message.text); break;
        case mtWarning: FormMsgWarningOk(this, message.text); break;
        default: FormMsgErrorOk(this, message.text); break;
        }
    }
    StatusBar1->clearMessage();
    SetRunning(false);
    return result.ok();
}

void TFMIVS8::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

void TFMIVS8::FormResize()
{
    // The left panel gets half of what the button column leaves, at least 100 pixels: at a width
    // of 900 that is (900 - 34) / 2 = 433. The right panel takes the rest.
    Panel2->setFixedWidth(std::max((width() - Panel3->width()) / 2, 100));
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        FitHangerMarkColumn(grid);
}

void TFMIVS8::keyPressEvent(QKeyEvent *event)
{
    if (!HandleDrawingListKey(this, event))
        TTravikForm::keyPressEvent(event);
}

bool TFMIVS8::eventFilter(QObject *watched, QEvent *event)
{
    // A viewport also changes its size without the window doing so, for example when a scroll bar
    // appears, and the columns have to be fitted again then.
    if (event->type() == QEvent::Resize && (watched == StringGrid1->viewport() || watched == StringGrid2->viewport()))
        FormResize();
    return TTravikForm::eventFilter(watched, event);
}

// Reached by the close button and by every other way of ending the dialog. The flag is what the
// writer's callback returns to a running backup.
void TFMIVS8::done(int result)
{
    // Closing while a backup runs aborts it first.
    fAbort = true;
    SelektQuery.Close();
    TTravikForm::done(result);
}

#include "moc_MIVS8.cpp"
