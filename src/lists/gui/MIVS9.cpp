/*
 * Builds a window that lists the drawings of a backup file and reads chosen ones into the project
 * database. Control runs from the folder tree to ShowFolder, which lists the backup files, then to
 * LoadBackupFile, which opens one and fills the left grid; Move or a drop brings rows to the right
 * grid, and StartClick passes these to TBackupReadIn. The open backup is kept in fFile, and
 * without it Start stays disabled. The read-in reports through callbacks that process events, so
 * fAbort, the Abort button and the disabled panels hold the state of a run.
 */
#include "lists/gui/MIVS9.h"
#include "common/LanguageModules.h"

#include "common/gui/FormUtils.h"
#include "TRAVIK_PACKAGE/TravikGrid.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/DirTree.h"
#include "common/gui/FPROGRESS.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/config/uZapraV10Config.h"
#include "forms/FtemplateSelGrids.h"
#include "lists/gui/uDrawingLists.h"
#include "lists/gui/uBatchWindows.h"
#include "lists/gui/uGridKeys.h"
#include "lists/uBackupReadIn.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

namespace {

QLabel *NewReadInLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

/// Characters the path edit refuses. The slash is this system's folder
/// separator and is taken: without it no folder path could be typed.
bool IsRefusedPathCharacter(const QString &text)
{
    // Only single characters are tested. Arrow and function keys carry an empty text and pass, "?"
    // is refused.
    return text.size() == 1 && QStringLiteral("\"*<>?").contains(text.at(0));
}

} // namespace

// Creates and connects the widgets but reads no settings and opens no file; that waits for
// FormCreate and FormActivate when the window is shown.
TFMIVS9::TFMIVS9(QWidget *owner)
    : TTravikForm(owner)
{
    setObjectName(QStringLiteral("FMIVS9"));
    setWindowTitle(LoadResString({65332, "ZAPRA - Zeichnungen zur\u00fccklesen"}));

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
    Start = NewListButton(ToolBar1, "Start", "Start", 90);
    Start->setToolTip(QStringLiteral("Start transfer"));
    Start->setEnabled(false);
    Abbrechen = NewListButton(ToolBar1, "Abbrechen", "Abort", 90);
    Abbrechen->setToolTip(QStringLiteral("Abort data transferring"));
    Abbrechen->setEnabled(false);
    btnLoadSortOrder = NewListButton(ToolBar1, "btnLoadSortOrder", "Sort", 60);
    btnSaveSortOrder = NewListButton(ToolBar1, "btnSaveSortOrder", "Sort", 60);
    // Both sort buttons stay hidden until FormCreate has read the internal-use setting.
    btnLoadSortOrder->hide();
    btnSaveSortOrder->hide();
    chkbCopyCatalogParts = new QCheckBox(QStringLiteral("Read catalog parts from backup"), ToolBar1);
    chkbCopyCatalogParts->setObjectName(QStringLiteral("chkbCopyCatalogParts"));
    bar->addWidget(BitBtn1);
    bar->addSpacing(8);
    bar->addWidget(Start);
    bar->addWidget(Abbrechen);
    bar->addWidget(btnLoadSortOrder);
    bar->addWidget(btnSaveSortOrder);
    bar->addSpacing(8);
    bar->addWidget(chkbCopyCatalogParts);
    bar->addStretch();

    // Left: the path edit, the folder tree and the backup files.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel8 = new QFrame(Panel1);
    Panel8->setObjectName(QStringLiteral("Panel8"));
    Edit2 = new QLineEdit(Panel8);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    // Lets eventFilter see each key press before the edit does and swallow refused characters.
    Edit2->installEventFilter(this);
    OPENFOLDER = NewListButton(Panel8, "OPENFOLDER", "", 28);
    OPENFOLDER->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    OPENFOLDER->setToolTip(QStringLiteral("Wechseln zu"));
    auto *pathRow = new QHBoxLayout(Panel8);
    pathRow->setContentsMargins(2, 2, 2, 2);
    pathRow->addWidget(Edit2, 1);
    pathRow->addWidget(OPENFOLDER);
    Panel6 = new QFrame(Panel1);
    Panel6->setObjectName(QStringLiteral("Panel6"));
    DirectoryTreeView = new TDirTree(Panel6);
    DirectoryTreeView->setObjectName(QStringLiteral("DirectoryTreeView"));
    Panel7 = new QFrame(Panel6);
    Panel7->setObjectName(QStringLiteral("Panel7"));
    FileListView = new QListWidget(Panel7);
    FileListView->setObjectName(QStringLiteral("FileListView"));
    FileListView->setSortingEnabled(true);
    auto *filesLayout = new QVBoxLayout(Panel7);
    filesLayout->setContentsMargins(0, 0, 0, 0);
    filesLayout->addWidget(FileListView);
    auto *treeLayout = new QVBoxLayout(Panel6);
    treeLayout->setContentsMargins(0, 0, 0, 0);
    treeLayout->addWidget(DirectoryTreeView, 3);
    treeLayout->addWidget(Panel7, 2);
    auto *leftLayout = new QVBoxLayout(Panel1);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->setSpacing(0);
    leftLayout->addWidget(Panel8);
    leftLayout->addWidget(Panel6, 1);

    // Top: where the drawings go and where they come from.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Label4 = NewReadInLabel(Panel3, "Label4", QStringLiteral("Destination path :"));
    Label4->hide();
    Label5 = NewReadInLabel(Panel3, "Label5", QString());
    Label3 = NewReadInLabel(Panel3, "Label3", QStringLiteral("Source directory:"));
    Label1 = NewReadInLabel(Panel3, "Label1", QString());
    auto *top = new QGridLayout(Panel3);
    top->setContentsMargins(6, 2, 6, 2);
    top->addWidget(Label4, 0, 0);
    top->addWidget(Label5, 0, 1);
    top->addWidget(Label3, 1, 0);
    top->addWidget(Label1, 1, 1);
    top->setColumnStretch(1, 1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    StringGrid1 = new TTravikGrid(Panel2);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    Panel4 = new QFrame(this);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedWidth(34);
    NachRechts = NewListButton(Panel4, "NachRechts", ">>", 30);
    NACHLINKS = NewListButton(Panel4, "NACHLINKS", "<<", 30);
    SingelRechts = NewListButton(Panel4, "SingelRechts", ">", 30);
    SingleLinks = NewListButton(Panel4, "SingleLinks", "<", 30);
    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    StringGrid2 = new TTravikGrid(Panel5);
    StringGrid2->setObjectName(QStringLiteral("StringGrid2"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    QHBoxLayout *lists = LayOutDrawingLists(Panel2, StringGrid1, Panel4, {NachRechts, SingelRechts, SingleLinks, NACHLINKS},
                                            Panel5, StringGrid2, Panel2);
    auto *right = new QVBoxLayout();
    right->setSpacing(0);
    right->addWidget(Panel3);
    right->addLayout(lists, 1);
    auto *body = new QHBoxLayout();
    body->setSpacing(0);
    body->addWidget(Panel1);
    body->addLayout(right, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addLayout(body, 1);
    layout->addWidget(StatusBar1);

    // Both grids need the same seven columns, since rows move between them as they are. Column 6
    // holds the sort order that btnLoadSortOrderClick reads; it is at least 40 pixels wide, or
    // wider if its title needs more.
    for (TTravikGrid *grid : {StringGrid1, StringGrid2}) {
        SetUpDrawingGrid(grid);
        grid->SetColCount(7);
        grid->setHorizontalHeaderItem(6, new QTableWidgetItem(QStringLiteral("Order")));
        grid->setColumnWidth(6, std::max(40, TitleWidthOf(grid->horizontalHeader(), 6)));
        // A drop doesn't go through Move, so the state of Start is refreshed here.
        grid->OnRowsDropped = [this](TTravikGrid *, TTravikGrid *) { AfterMove(); };
    }
    connect(NachRechts, &QPushButton::clicked, this, [this] { Move(StringGrid1, StringGrid2, true); });
    connect(NACHLINKS, &QPushButton::clicked, this, [this] { Move(StringGrid2, StringGrid1, true); });
    connect(SingelRechts, &QPushButton::clicked, this, [this] { Move(StringGrid1, StringGrid2, false); });
    connect(SingleLinks, &QPushButton::clicked, this, [this] { Move(StringGrid2, StringGrid1, false); });
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { Move(StringGrid1, StringGrid2, false); });
    connect(StringGrid2, &QTableWidget::cellDoubleClicked, this, [this] { Move(StringGrid2, StringGrid1, false); });
    connect(BitBtn1, &QToolButton::clicked, this, &QDialog::reject);
    connect(Start, &QPushButton::clicked, this, [this] { StartClick(); });
    connect(Abbrechen, &QPushButton::clicked, this, [this] { AbbrechenClick(); });
    connect(btnSaveSortOrder, &QPushButton::clicked, this, [this] { btnSaveSortOrderClick(); });
    connect(btnLoadSortOrder, &QPushButton::clicked, this, [this] { btnLoadSortOrderClick(); });
    // Takes the typed path only if it is an existing folder; other input is ignored and stays in
    // the edit. If the tree can't go there, the edit is cleared.
    connect(OPENFOLDER, &QPushButton::clicked, this, [this] {
        const QString folder = Edit2->text().trimmed();
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) {
            try {
                DirectoryTreeView->SetDirectory(folder);
            } catch (const std::exception &) {
                Edit2->clear();
            }
        }
    });
    // Keeps the path label and the file list in step with the folder chosen in the tree.
    DirectoryTreeView->OnChange = [this](TDirTree *, QTreeWidgetItem *) {
        Label1->setText(DirectoryTreeView->Directory());
        ShowFolder(DirectoryTreeView->Directory());
    };
    // Selecting a file opens it at once, by mouse or keyboard. The current item can be null when
    // the list loses it, hence the check; the full path comes from the data that ShowFolder
    // stored.
    connect(FileListView, &QListWidget::currentItemChanged, this, [this](QListWidgetItem *item) {
        if (item)
            LoadBackupFile(item->data(Qt::UserRole).toString());
    });
    resize(1100, 560);
}

TFMIVS9::~TFMIVS9() = default;

// The start folder and the file list are ready before the window appears. FormActivate follows the
// base class, because it may open a file and show an error box over this window.
void TFMIVS9::showEvent(QShowEvent *event)
{
    FormCreate();
    TTravikForm::showEvent(event);
    FormActivate();
    FormResize();
}

void TFMIVS9::FormCreate()
{
    // Runs once; showing the window again keeps the folder and the settings read the first time.
    if (fCreated)
        return;
    fCreated = true;
    TTravikForm::FormCreate();
    TBatchWaitCursor wait;
    // The start folder is the remembered backup folder if it still exists, otherwise the documents
    // folder, and the home folder if that is missing too. A failure while reading the settings
    // just leaves the documents folder in place.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    try {
        const QString backupPath = ZapraConfig().Settings().GetBackupPath();
        if (!backupPath.isEmpty() && QFileInfo(backupPath).isDir())
            folder = backupPath;
    } catch (const std::exception &) {
    }
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    try {
        DirectoryTreeView->SetDirectory(folder);
    } catch (const std::exception &) {
    }
    Label1->setText(DirectoryTreeView->Directory());
    // Given the folder itself and not the tree's current one, so the files are listed even if the
    // tree could not open it.
    ShowFolder(folder);
    SetSubTitle(QStringLiteral("Read backup of stored drawings    (ZBF in)"));
    // Shows the database the drawings will go into.
    if (DM_ZAPRA_PRJDB != nullptr)
        Label5->setText(DM_ZAPRA_PRJDB->ZAPRA_PRJDB.database().databaseName());
    // Starts as false, so the sort buttons also stay hidden when the setting can't be read.
    bool internalUse = false;
    try {
        internalUse = ZapraConfig().Settings().GetTRAVIK_INTERN_USE();
    } catch (const std::exception &) {
    }
    btnLoadSortOrder->setVisible(internalUse);
    btnSaveSortOrder->setVisible(internalUse);
}

// Decides what the lists show each time the window appears: a file from the command line, the
// backup that is still open, or nothing.
void TFMIVS9::FormActivate()
{
    // Panel1 is disabled just while a read-in runs, so this keeps the lists of a running transfer
    // untouched.
    if (!Panel1->isEnabled())
        return;
    if (!CmdLineBackupFile.isEmpty()) {
        // A file named on the command line is opened at once.
        const QString file = CmdLineBackupFile;
        // The name is copied and cleared before the file is opened, so showing the window again
        // doesn't load it a second time.
        CmdLineBackupFile.clear();
        const QFileInfo info(file);
        try {
            DirectoryTreeView->SetDirectory(info.absolutePath());
        } catch (const std::exception &) {
        }
        ShowFolder(info.absolutePath());
        // Opened by its path and not by selecting it in the list, so it need not have the usual
        // ending.
        LoadBackupFile(info.absoluteFilePath());
        return;
    }
    // done() releases the file, so a window that is shown again begins with empty lists instead of
    // rows without a backup behind them.
    if (!fFile) {
        ClearLists();
        Start->setEnabled(false);
    }
}

// Lists the readable backup files of one folder, without its subfolders. A folder that can't be
// read gives an empty list.
void TFMIVS9::ShowFolder(const QString &folder)
{
    // Without the blocker, clearing and refilling the list could change the current item and so
    // open a backup nobody chose.
    const QSignalBlocker quiet(FileListView);
    FileListView->clear();
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase)) {
        // The writer's files end in ".ZBF100"; any case is shown.
        if (info.suffix().compare(QLatin1String("zbf100"), Qt::CaseInsensitive) != 0)
            continue;
        auto *item = new QListWidgetItem(info.fileName(), FileListView);
        // The item shows just the file name; the full path needed by LoadBackupFile travels in the
        // user data.
        item->setData(Qt::UserRole, info.absoluteFilePath());
    }
}

void TFMIVS9::ClearLists()
{
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        grid->Clear();
}

// Replaces the open backup by another one and fills the left list from it. The old file and both
// lists are dropped first, so a failed open leaves an empty window with Start disabled, not rows
// of the previous file.
void TFMIVS9::LoadBackupFile(const QString &path)
{
    TBatchWaitCursor wait;
    ClearLists();
    Start->setEnabled(false);
    // Paints at once, so the old rows are gone from the screen while the file is being opened.
    repaint();
    fFile.reset();
    zapra::db::ConnectionDef login;
    // The backup is opened with the user name and password of the project connection; without a
    // project database both stay empty.
    if (DM_ZAPRA_PRJDB != nullptr) {
        const QSqlDatabase project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB.database();
        login.userName = project.userName();
        login.password = project.password();
    }
    auto file = std::make_unique<zapra::lists::TBackupFile>(login);
    // Opened through a local pointer, so fFile is set only for a file that could be opened and
    // read; on failure the local object still supplies the error text.
    if (!file->Open(path)) {
        FormMsgErrorOk(this, file->Message());
        return;
    }
    const QList<QStringList> rows = file->Drawings();
    StringGrid1->BeginUpdate();
    // Keeps at least one table row, so an empty backup shows a blank line. setRowCount leaves out
    // the title row, while SetCells counts it as row 0: three drawings give a count of 3 and fill
    // rows 1 to 3.
    StringGrid1->setRowCount(std::max(int(rows.size()), 1));
    int row = 1;
    for (const QStringList &cells : rows) {
        // Stops at the shorter of the grid's seven columns and the cells delivered, so short rows
        // are accepted.
        for (int col = 0; col < 7 && col < cells.size(); ++col)
            StringGrid1->SetCells(col, row, cells.at(col));
        ++row;
    }
    StringGrid1->EndUpdate();
    fFile = std::move(file);
    AfterMove();
}

// A failed move is reported, and AfterMove still runs because part of the rows may have moved.
void TFMIVS9::Move(TTravikGrid *from, TTravikGrid *to, bool all)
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

void TFMIVS9::AfterMove()
{
    // Start needs rows on the right, an open backup and no running transfer; an enabled Abort
    // button stands for the running transfer.
    Start->setEnabled(!StringGrid2->IsEmpty() && !Abbrechen->isEnabled() && fFile != nullptr);
    FormResize();
}

// Only records the wish. The read-in stops when it next calls AbortRequested.
void TFMIVS9::AbbrechenClick()
{
    fAbort = true;
    Abbrechen->setEnabled(false);
}

// Locks everything that could change the rows, the chosen file or the window while the read-in
// processes events, including the close button.
void TFMIVS9::EnablePanels(bool on)
{
    for (QWidget *w : {static_cast<QWidget *>(Panel1), static_cast<QWidget *>(Panel2), static_cast<QWidget *>(Panel3),
                       static_cast<QWidget *>(Panel4), static_cast<QWidget *>(Panel5), static_cast<QWidget *>(BitBtn1)})
        w->setEnabled(on);
}

// Collects the chosen drawings, locks the window, connects the read-in's callbacks to this window
// and runs it to its end. All of this happens in the GUI thread, so the window reacts only when a
// callback processes events.
void TFMIVS9::StartClick()
{
    if (!fFile)
        return;
    std::vector<zapra::lists::TReadInDrawing> drawings;
    try {
        // Done before anything is locked or saved, so a row without a valid key ends the attempt
        // with a message and nothing to undo.
        const std::vector<qint64> keys = zapra::lists::KeysOfGrid(StringGrid2);
        for (size_t i = 0; i < keys.size(); ++i) {
            // The keys start at index 0 and the grid's data at row 1, below the title: keys[0]
            // belongs to row 1, keys[4] to row 5.
            const int row = int(i) + 1;
            // Text that is not a number becomes 0 through toInt and does not stop the run.
            drawings.push_back({keys[i], StringGrid2->Cells(0, row).trimmed().toInt(),
                                StringGrid2->Cells(1, row).trimmed().toInt()});
        }
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
        return;
    }
    // Remembering the folder is a convenience, so a failure is only logged and the read-in goes
    // on.
    try {
        ZapraConfig().Settings().SetBackupPath(DirectoryTreeView->Directory());
    } catch (const std::exception &e) {
        qWarning("The backup folder cannot be kept: %s", e.what());
    }
    std::optional<TBatchWaitCursor> wait(std::in_place);
    // Cleared for each run; otherwise an earlier abort would stop this one at its first
    // AbortRequested.
    fAbort = false;
    StatusBar1->showMessage(QStringLiteral("Data will be selected, please wait..."));
    Start->setEnabled(false);
    EnablePanels(false);

    // Created now but left hidden until the first drawing is reported, so questions asked before
    // that don't compete with it.
    auto progress = std::make_unique<TFPROGRESS>(this);
    fProgress = progress.get();
    progress->setWindowTitle(QStringLiteral("Reading in drawings"));
    progress->ProgressBar1->SetMin(0);
    progress->ProgressBar1->SetMax(StringGrid2->RowCount());
    progress->ProgressBar1->SetPosition(0);
    progress->ProgressBar1->SetStep(1);
    progress->CenterOn(this);

    zapra::lists::TBackupReadIn readIn(*fFile);
    readIn.Drawings = std::move(drawings);
    readIn.CopyCatalogParts = chkbCopyCatalogParts->isChecked();
    // Warnings and plain questions get different boxes; only an explicit Yes counts as consent.
    readIn.Ask = [&](TMsgDlgType type, const QString &text) {
        return (type == mtWarning ? FormMsgWarningYesNo(this, text) : FormMsgConfirmYesNo(this, text)) == mrYes;
    };
    readIn.AskOverwrite = [&](const QString &text) {
        // The progress window is hidden during the question so that it can't cover the box, and
        // comes back whatever the answer is.
        progress->hide();
        const int answer = FormMsgWarningYesNoAll(this, text);
        progress->show();
        // Anything but All or Yes means No, including a box that is closed without an answer, so a
        // drawing is not overwritten by accident.
        return answer == mrAll   ? zapra::lists::TOverwriteAnswer::All
               : answer == mrYes ? zapra::lists::TOverwriteAnswer::Yes
                                 : zapra::lists::TOverwriteAnswer::No;
    };
    readIn.Tell = [&](TMsgDlgType type, const QString &text) {
        // The closing message removes the progress window before its box opens. It is recognised
        // by the beginning of its text, so a change of that wording in the read-in would leave the
        // progress window standing behind the box.
        if (text.startsWith(QLatin1String("Finished")) && progress) {
            fProgress = nullptr;
            progress.reset();
        }
        switch (type) {
        case mtInformation: FormMsgInfoOk(this, text); break;
        case mtWarning: FormMsgWarningOk(this, text); break;
        default: FormMsgErrorOk(this, text); break;
        }
    };
    readIn.OnDrawing = [&](int position, int count) {
        // The window may already have been removed by Tell.
        if (!progress)
            return;
        if (position == 1)
            progress->ShowNow();
        // Abort becomes available with the first drawing reported, not already while the run is
        // being prepared.
        Abbrechen->setEnabled(true);
        progress->ProgressBar1->StepIt();
        progress->Label1->setText(QStringLiteral("%1 / %2").arg(position).arg(count));
        QCoreApplication::processEvents();
    };
    // Events are processed before the flag is read, so a click made since the last call counts
    // right away.
    readIn.AbortRequested = [&] {
        QCoreApplication::processEvents();
        return fAbort;
    };
    readIn.OnTransferred = [&](const QString &number) {
        StatusBar1->showMessage(QStringLiteral("Drawing no. %1 transferred").arg(number));
    };
    // Returns when all drawings are done, the user has aborted or an error has ended the run. The
    // callbacks refer to local variables of this method, so readIn must not outlive it.
    const zapra::lists::TReadInEnd end = readIn.Run();
    // The pointer is cleared before the window goes, so nobody can reach a deleted progress window
    // through it. If Tell has already removed it, both lines do nothing.
    fProgress = nullptr;
    progress.reset();
    wait.reset();
    // A failure that leaves the backup open keeps both lists, so the user can start again with the
    // same choice.
    if (end == zapra::lists::TReadInEnd::Failed && fFile && !fFile->IsOpen()) {
        // The file was closed by the failure: it is chosen again to go on.
        fFile.reset();
        ClearLists();
    }
    // Has to come before AfterMove, which takes an enabled Abort button for a running transfer and
    // would keep Start disabled.
    Abbrechen->setEnabled(false);
    StatusBar1->clearMessage();
    EnablePanels(true);
    AfterMove();
}

// Stores the order of the right list in the project database as 1, 2, 3 and so on.
void TFMIVS9::btnSaveSortOrderClick()
{
    try {
        // Read before the first update, so a list with an invalid key leaves the stored order as
        // it was.
        const std::vector<qint64> keys = zapra::lists::KeysOfGrid(StringGrid2);
        zapra::db::Connection &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        // Resets the project's old numbers first; otherwise a drawing no longer in the list would
        // keep its place beside the new numbering.
        project.exec(QStringLiteral("update KONSTR10 set K_SAV_ORDER = 0 where (K_PRJINF_ID = ?) and (K_SAV_ORDER <> 0)"),
                     {ZapraConfig().CurrentProject().GetProjectId()});
        // The number is the position in the list: with keys 40, 12 and 7 from top to bottom,
        // drawing 40 gets 1, drawing 12 gets 2 and drawing 7 gets 3.
        for (size_t i = 0; i < keys.size(); ++i)
            project.exec(QStringLiteral("update KONSTR10 set K_SAV_ORDER = ? where K_F_NR_AUS = ?"),
                         {int(i) + 1, keys[i]});
    } catch (const zapra::lists::EKeyListError &e) {
        FormMsgErrorOk(this, e.message());
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

// Rebuilds the right list from the Order column. Everything goes back to the left first, so rows
// chosen by hand don't mix with the stored choice; then the rows with an order are selected, moved
// over and sorted on that column.
void TFMIVS9::btnLoadSortOrderClick()
{
    StringGrid2->MoveAllTo(StringGrid1);
    StringGrid1->clearSelection();
    // In this mode selectRow adds to the selection; in the extended mode used otherwise, each call
    // would replace the row selected before.
    StringGrid1->setSelectionMode(QAbstractItemView::MultiSelection);
    // A 0 means the drawing has no stored place, and a blank column 0 marks an empty line. With
    // orders 2, 0 and 1, rows 1 and 3 are selected. The table counts without the title row, hence
    // row - 1.
    for (int row = 1; row < StringGrid1->RowCount(); ++row)
        if (StringGrid1->Cells(6, row).trimmed() != QLatin1String("0") && !StringGrid1->Cells(0, row).trimmed().isEmpty())
            StringGrid1->selectRow(row - 1);
    StringGrid1->setSelectionMode(QAbstractItemView::ExtendedSelection);
    StringGrid1->SelectionMoveTo(StringGrid2);
    StringGrid2->SortOnCol(6, true);
    AfterMove();
}

void TFMIVS9::resizeEvent(QResizeEvent *event)
{
    TTravikForm::resizeEvent(event);
    FormResize();
}

void TFMIVS9::FormResize()
{
    // The file panel and the right list each get a third of the width without the button column,
    // at least 120 pixels: at 1100 that is (1100 - 34) / 3 = 355. The left list, which has no
    // fixed width, takes what remains.
    const int third = std::max((width() - Panel4->width()) / 3, 120);
    Panel5->setFixedWidth(third);
    Panel1->setFixedWidth(third);
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        FitHangerMarkColumn(grid);
}

// The keys shared by the drawing list windows come first; only those not handled there reach the
// base class.
void TFMIVS9::keyPressEvent(QKeyEvent *event)
{
    if (!HandleDrawingListKey(this, event))
        TTravikForm::keyPressEvent(event);
}

bool TFMIVS9::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit2 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (IsRefusedPathCharacter(key->text())) {
            QApplication::beep();
            StatusBar1->showMessage(QStringLiteral("Incorrect character entered"));
            // Returning true ends the event here, so the character never reaches the edit.
            return true;
        }
    }
    return TTravikForm::eventFilter(watched, event);
}

void TFMIVS9::done(int result)
{
    // Closing while a read-in runs aborts it first.
    fAbort = true;
    fFile.reset();
    TTravikForm::done(result);
}

#include "moc_MIVS9.cpp"
