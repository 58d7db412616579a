/*
 * Common frame of the batch export dialogs: it builds the extra widgets around the selection
 * window, keeps folder list, label and root box in step, and drives a run over the chosen
 * drawings. A folder change from any source goes through SetDirectory, whose OnChange refreshes
 * the label and the root box. START sets the run guard and calls RunExport, which copies the
 * chosen rows, opens the progress window and hands each row to the derived dialog's ExportRow. The
 * flag fRunning is shared by the event handlers, which use it to refuse closing and restarting
 * while messages are processed in mid-run.
 */
#include "export/gui/BatchExportForm.h"

#include "common/DeferredDiskSync.h"
#include "common/FileUtils.h"
#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/gui/DirTree.h"
#include "common/gui/FPROGRESS.h"
#include "common/gui/PrintWindowImage.h"
#include "data/config/uZapraV10Config.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/uSupportRecordStore.h"
#include "export/ExportNaming.h"
#include "export/gui/DirectoryListBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

#include <QVBoxLayout>

namespace {

/// Characters the new-folder edit refuses as they are typed.
const QString NewFolderRefused = QStringLiteral("\"*/:<>?\\");
/// Characters the change-to edit refuses as they are typed. A typed folder
/// is a path, so the edit takes the separator of this system's paths ("/"):
/// refusing it would leave no folder but one below the current one to type.
const QString ChangeToRefused = QStringLiteral("\"*<>?");

/// Hints of the folder panel's two buttons.
constexpr TResStringRec NewFolderHint{65346, "Neuen Ordner erstellen"};
constexpr TResStringRec ChangeToHint{65347, "Wechseln zu"};

// Wait cursor for the length of a scope, also when an exception leaves it. Qt keeps override
// cursors on a stack, so each set needs exactly one restore; a copied object would restore twice,
// hence no copying.
class RunCursor
{
public:
    RunCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RunCursor() { QApplication::restoreOverrideCursor(); }
    RunCursor(const RunCursor &) = delete;
    RunCursor &operator=(const RunCursor &) = delete;
};

} // namespace

// Only builds widgets and connections. Drives, folder and the stored file-name choice are filled
// in later by FormCreate, because DialogSubTitle and StoredFolder are virtual and would not reach
// the derived dialog from here.
TBatchExportForm::TBatchExportForm(QWidget *owner, TFrameParts parts)
    : T_FtemplateSelGo(owner)
    , fParts(parts)
{
    KeepsChosenOnRebuild = true;
    RemembersSelection = false;
    SetFilterOffQuery(QStringLiteral("select * from konstr10 where K_PRJINF_ID = :CurrentProjectId"));
    Selktion->setText(QStringLiteral("Selection"));
    START->setToolTip(QStringLiteral("Start transfer"));
    BitBtn1->setToolTip(QStringLiteral("Return to main menu"));

    fPanel0 = new QLabel(StatusBar1);
    fPanel0->setObjectName(QStringLiteral("StatusPanel0"));
    StatusBar1->addWidget(fPanel0, 1);

    DateiNameIdx = new QComboBox(Panel1);
    DateiNameIdx->setObjectName(QStringLiteral("DateiNameIdx"));
    DateiNameIdx->setToolTip(QStringLiteral("File name"));
    DateiNameIdx->addItems({QStringLiteral("ZAPRA-No."), QStringLiteral("Hanger mark")});
    DateiNameIdx->setMinimumWidth(150);
    // The cast relies on Panel1 having a horizontal box layout. Positions 1 and 2 put label and
    // choice directly behind its first entry.
    auto *strip = static_cast<QHBoxLayout *>(Panel1->layout());
    strip->insertWidget(1, new QLabel(QStringLiteral("File name"), Panel1));
    strip->insertWidget(2, DateiNameIdx);

    if (fParts.Splitter) {
        // The lists sit in a splitter: the available list on the left, the
        // move buttons with the chosen list on the right.
        auto *lists = static_cast<QHBoxLayout *>(Panel5->layout());
        // removeWidget takes a panel out of the layout but leaves its parent alone; adding it to
        // the splitter or the right-hand layout below gives it the new parent.
        lists->removeWidget(Panel2);
        lists->removeWidget(Panel3);
        lists->removeWidget(Panel4);
        Splitter1 = new QSplitter(Qt::Horizontal, Panel5);
        Splitter1->setObjectName(QStringLiteral("Splitter1"));
        Splitter1->setChildrenCollapsible(false);
        auto *right = new QWidget(Splitter1);
        auto *rightLayout = new QHBoxLayout(right);
        rightLayout->setContentsMargins(0, 0, 0, 0);
        rightLayout->setSpacing(0);
        rightLayout->addWidget(Panel3);
        rightLayout->addWidget(Panel4, 1);
        Splitter1->addWidget(Panel2);
        Splitter1->addWidget(right);
        lists->addWidget(Splitter1);
        // Dragging the handle does not resize the form, so the width of column 2 is worked out
        // again here with the same formula as in FormResize.
        connect(Splitter1, &QSplitter::splitterMoved, this, [this] {
            for (TTravikGrid *grid : {StringGrid1, StringGrid2})
                grid->setColumnWidth(2, std::max(grid->viewport()->width() - 92, 0));
        });
    }
    if (fParts.FolderPanel)
        BuildFolderPanel();
}

TBatchExportForm::~TBatchExportForm() = default;

void TBatchExportForm::BuildFolderPanel()
{
    auto *layout = new QVBoxLayout(Panel6);
    layout->setContentsMargins(4, 4, 4, 4);
    DriveComboBox1 = new QComboBox(Panel6);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    dirlabel = new QLabel(Panel6);
    dirlabel->setObjectName(QStringLiteral("dirlabel"));
    dirlabel->setWordWrap(true);
    DirectoryListBox1 = new TDirectoryListBox(Panel6);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    layout->addWidget(DriveComboBox1);
    layout->addWidget(dirlabel);
    layout->addWidget(DirectoryListBox1, 1);

    // The last two parameters are references to the member pointers, so one call creates the
    // widgets and also sets Edit1 and BitBtn2, or Edit2 and OPENFOLDER.
    const auto editPanel = [&](const char *panelName, const char *editName, const char *buttonName, const QString &hint,
                               QStyle::StandardPixmap icon, QLineEdit *&edit, QToolButton *&button) {
        auto *panel = new QFrame(Panel6);
        panel->setObjectName(QString::fromLatin1(panelName));
        panel->setFixedHeight(28);
        edit = new QLineEdit(panel);
        edit->setObjectName(QString::fromLatin1(editName));
        edit->installEventFilter(this);
        button = new QToolButton(panel);
        button->setObjectName(QString::fromLatin1(buttonName));
        button->setToolTip(hint);
        button->setIcon(style()->standardIcon(icon));
        // The panel's width comes from the layout after the form's own
        // resize: its edit and button are placed when the panel resizes.
        panel->installEventFilter(this);
        layout->addWidget(panel);
        return panel;
    };
    fNewFolderPanel = editPanel("PanelNewFolder", "Edit1", "BitBtn2", LoadResString(NewFolderHint),
                                QStyle::SP_FileDialogNewFolder, Edit1, BitBtn2);
    fChangeToPanel = editPanel("PanelChangeTo", "Edit2", "OPENFOLDER", LoadResString(ChangeToHint),
                               QStyle::SP_DirOpenIcon, Edit2, OPENFOLDER);
    Edit1->setToolTip(BitBtn2->toolTip());
    Edit2->setToolTip(OPENFOLDER->toolTip());

    // Runs after every successful SetDirectory, whether it came from a click in the list, a typed
    // folder, a new folder or the root box, so none of those callers updates the label itself.
    DirectoryListBox1->OnChange = [this] {
        dirlabel->setText(DirectoryListBox1->Directory());
        SyncDriveToFolder();
    };
    connect(BitBtn2, &QToolButton::clicked, this, [this] { BitBtn2Click(); });
    connect(OPENFOLDER, &QToolButton::clicked, this, [this] { OPENFOLDERClick(); });
    // activated is sent for a choice made by the user, not for setCurrentIndex. SyncDriveToFolder
    // can therefore move the box without sending the folder list back to the root.
    connect(DriveComboBox1, &QComboBox::activated, this, [this] { DriveComboBox1Click(); });
}

// ---- creation, activation, close

void TBatchExportForm::FormCreate()
{
    SetSubTitle(DialogSubTitle());
    RunCursor cursor;
    // The roots have to be in the box before the folder is set: InitFolder triggers OnChange, and
    // SyncDriveToFolder then searches the entries of the box.
    if (fParts.FolderPanel) {
        FillDrives();
        InitFolder();
    }
    // The stored number is used as an index only if the box has such an entry. With the two
    // entries added in the constructor 0 and 1 are kept, while -1 or 2 falls back to 0.
    const int choice = ZapraConfig().Settings().GetDXF_Filename();
    DateiNameIdx->setCurrentIndex(choice >= 0 && choice < DateiNameIdx->count() ? choice : 0);
    T_FtemplateSelGo::FormCreate();
}

void TBatchExportForm::InitFolder()
{
    // The stored folder, else where the program's dialogs start (the last
    // folder chosen, the documents folder, made when missing): never the
    // program's own folder.
    const QString stored = StoredFolder();
    // An empty or vanished stored folder needs no check of its own, since SetDirectory refuses it
    // and leaves the list unchanged.
    if (DirectoryListBox1->SetDirectory(stored))
        return;
    if (!DirectoryListBox1->SetDirectory(DialogStartFolder()))
        DirectoryListBox1->SetDirectory(QDir::homePath());
}

void TBatchExportForm::FillDrives()
{
    DriveComboBox1->clear();
    // The path goes into the item data because the shown text may be a label; SyncDriveToFolder
    // and DriveComboBox1Click read the data, not the text.
    for (const TDirRoot &root : DirRootSource()())
        DriveComboBox1->addItem(root.Text.isEmpty() ? root.Path : root.Text, root.Path);
}

void TBatchExportForm::SyncDriveToFolder()
{
    // The root holding the folder: the longest root path it begins with.
    const QString folder = DirectoryListBox1->Directory();
    // With roots that read "/" and "/media/usb/" after AppendBackslash, the folder
    // "/media/usb/out/" begins with both, and the second wins with 11 characters against 1. If no
    // root fits, best stays -1 and the box shows no entry.
    int best = -1;
    qsizetype bestLength = -1;
    for (int i = 0; i < DriveComboBox1->count(); ++i) {
        const QString root = AppendBackslash(DriveComboBox1->itemData(i).toString());
        if (folder.startsWith(root) && root.size() > bestLength) {
            best = i;
            bestLength = root.size();
        }
    }
    fDriveIndex = best;
    DriveComboBox1->setCurrentIndex(best);
}

void TBatchExportForm::FormActivate()
{
    SetStatusPanel0(TranslatedWindowText(QStringLiteral("Number of records: %1")).arg(SelektQuery.RecordCount()));
}

void TBatchExportForm::changeEvent(QEvent *event)
{
    T_FtemplateSelGo::changeEvent(event);
    // ActivationChange arrives on losing the focus as well as on gaining it, hence the
    // isActiveWindow test. During a run the dialog is activated again whenever a question box
    // closes, and that must not overwrite the status text.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !fRunning)
        FormActivate();
}

void TBatchExportForm::FormClose()
{
    T_FtemplateSelGo::FormClose();
    StoreSettings();
}

void TBatchExportForm::closeEvent(QCloseEvent *event)
{
    if (fRunning) {
        event->ignore();
        return;
    }
    T_FtemplateSelGo::closeEvent(event);
}

void TBatchExportForm::done(int result)
{
    // A dialog can also end through accept or reject, which come here without a close event, so
    // the test in closeEvent alone would not keep it open.
    if (fRunning)
        return;
    T_FtemplateSelGo::done(result);
}

void TBatchExportForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::NoModifier) {
        PrintWindowImage(this);
        return;
    }
    // Esc is used up here even during a run; passed on to the base class it could still end the
    // dialog.
    if (event->key() == Qt::Key_Escape) {
        if (!fRunning)
            close();
        return;
    }
    T_FtemplateSelGo::keyPressEvent(event);
}

QString TBatchExportForm::StatusPanel0() const
{
    return fPanel0->text();
}

void TBatchExportForm::SetStatusPanel0(const QString &text)
{
    fPanel0->setText(text);
}

QString TBatchExportForm::Folder() const
{
    return DirectoryListBox1 != nullptr ? DirectoryListBox1->Directory() : QString();
}

// ---- layout

void TBatchExportForm::FormResize()
{
    // A resize can arrive before the lists exist, so there is nothing to lay out yet.
    if (Panel5 == nullptr || StringGrid2 == nullptr)
        return;
    // Each list panel gets (client width / 2 + 34) / 2.
    const int listWidth = (width() / 2 + 34) / 2;
    // For a window 1000 wide listWidth is (500 + 34) / 2 = 267. With a splitter the right part
    // also holds the move buttons, so it gets the width of Panel3 on top and both lists start out
    // equally wide.
    if (Splitter1 != nullptr) {
        Panel5->setFixedWidth(2 * listWidth + Panel3->width() + Splitter1->handleWidth());
        Splitter1->setSizes({listWidth, listWidth + Panel3->width()});
    } else {
        Panel2->setFixedWidth(listWidth);
        Panel4->setFixedWidth(listWidth);
        Panel5->setFixedWidth(2 * listWidth + Panel3->width());
    }
    // Column 2 takes what the viewport leaves after 92 pixels for the other columns: 300 gives
    // 208. A viewport narrower than 92 gives 0, not a negative width.
    for (TTravikGrid *grid : {StringGrid1, StringGrid2})
        grid->setColumnWidth(2, std::max(grid->viewport()->width() - 92, 0));
    // The panels are null without a folder panel and while BuildFolderPanel is still at work. In a
    // panel 200 wide the button starts at 171 and the edit ends at 164, which leaves a gap of 7
    // pixels.
    for (auto [panel, edit, button] : {std::tuple{fNewFolderPanel, Edit1, BitBtn2}, std::tuple{fChangeToPanel, Edit2, OPENFOLDER}}) {
        if (panel == nullptr)
            continue;
        const int panelWidth = panel->width();
        button->setGeometry(panelWidth - 29, 1, 26, 26);
        edit->setGeometry(0, 2, std::max(panelWidth - 36, 0), 24);
    }
}

// ---- folders

bool TBatchExportForm::FilterKey(QLineEdit *, QKeyEvent *event, const QString &refused)
{
    // Keys such as the arrows carry no text and pass through. A true result makes eventFilter
    // swallow the key, so the character does not reach the edit.
    const QString text = event->text();
    if (text.size() != 1 || !refused.contains(text.at(0)))
        return false;
    QApplication::beep();
    SetStatusPanel0(QStringLiteral("Incorrect character entered"));
    return true;
}

bool TBatchExportForm::eventFilter(QObject *watched, QEvent *event)
{
    // Placing the edits depends on the panel's final width, so its own resize runs the layout
    // again. The null test keeps a null object from matching a panel that has not been created.
    if (event->type() == QEvent::Resize && watched != nullptr
        && (watched == fNewFolderPanel || watched == fChangeToPanel))
        FormResize();
    if (event->type() == QEvent::KeyPress && (watched == Edit1 || watched == Edit2)) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (watched == Edit1) {
                BitBtn2Click();
                Edit1->clear();
            } else {
                OPENFOLDERClick();
                Edit1->clear();
            }
            // Reporting Enter as handled keeps it from reaching the dialog, where it could press a
            // default button.
            return true;
        }
        if (FilterKey(static_cast<QLineEdit *>(watched), key, watched == Edit1 ? NewFolderRefused : ChangeToRefused))
            return true;
    }
    return T_FtemplateSelGo::eventFilter(watched, event);
}

void TBatchExportForm::BitBtn2Click()
{
    // The name is checked whole: pasted text bypasses the key filter.
    const QString name = Edit1->text();
    const QString folder = Folder();
    // The tests run from left to right, so mkdir is tried only with an accepted name and a known
    // folder. It also fails for a folder that already exists, which ends in the same message.
    if (!IsAcceptableNewFolderName(name) || folder.isEmpty() || !QDir(folder).mkdir(name)) {
        QApplication::beep();
        FormMsgErrorOk(this, QStringLiteral("Unable to create new directory!"));
        return;
    }
    DirectoryListBox1->SetDirectory(ExportPath(folder, name));
}

void TBatchExportForm::OPENFOLDERClick()
{
    const QString typed = Edit2->text();
    // An absolute path is taken as typed, anything else is looked up below the current folder:
    // "plans" in "/out/" means "/out/plans". Empty input stays empty, so SetDirectory refuses it
    // rather than reloading the current folder.
    const QString path = typed.isEmpty() || QDir::isAbsolutePath(typed) ? typed : ExportPath(Folder(), typed);
    if (!DirectoryListBox1->SetDirectory(path))
        Edit2->clear();
}

void TBatchExportForm::DriveComboBox1Click()
{
    const int index = DriveComboBox1->currentIndex();
    const QString root = DriveComboBox1->itemData(index).toString();
    if (!DirectoryListBox1->SetDirectory(root)) {
        // A root that cannot be entered is not taken.
        DriveComboBox1->setCurrentIndex(fDriveIndex);
        return;
    }
    fDriveIndex = index;
}

// ---- the run

void TBatchExportForm::STARTClick()
{
    if (fRunning)
        return;
    // Locals are destroyed in reverse order, so the disk sync and the read run end first and
    // fRunning is cleared last. Keep the guard as the first of the three, or a new run could be
    // let in before the old one is wound up.
    TRunGuard guard(this);
    // A run only reads the project. Reading it in one transaction lets the
    // record and list loaders prepare their statements once for the run
    // instead of once a drawing, and saves a commit a statement; the guard
    // ends it (nothing to keep) when the run is over.
    const TSupportReadRun reading;
    // Every file is still put in place whole, but the disk is synced once
    // for the run, not once for each of its files.
    const zapra::TDeferredDiskSync diskSync;
    RunExport();
}

QString TBatchExportForm::ProgressLabel(int i, int n) const
{
    return QStringLiteral("%1 / %2").arg(i).arg(n);
}

void TBatchExportForm::SetUpProgress(int n)
{
    // Integer division, so n must not be 0; RunExport returns before this call when nothing is
    // chosen. Four drawings give a step of 25.
    fProgress->ProgressBar1->SetStep(100 / n);
}

void TBatchExportForm::SetRunControlsEnabled(bool) {}

void TBatchExportForm::StepProgress()
{
    // Outside a run there is no progress window, and the call does nothing.
    if (fProgress != nullptr)
        fProgress->ProgressBar1->StepIt();
}

void TBatchExportForm::ProcessPendingMessages()
{
    // User input is delivered here too, in the middle of a run. That is why START, closing and Esc
    // test fRunning, and why RunExport disables the lists and works on a copy of the rows.
    QCoreApplication::processEvents();
}

bool TBatchExportForm::NamesByHangerMark() const
{
    // Index 1 is "Hanger mark", the second entry added in the constructor. The same number is read
    // from the settings in FormCreate, so the order of the entries must not change.
    return DateiNameIdx->currentIndex() == 1;
}

void TBatchExportForm::LoadChosenSupport(const QString &keyText, bool clearFirst)
{
    // The loaders take no key as an argument, so the current key has to be set before they are
    // called. Clearing comes before both loads, or it would wipe what they had just read.
    CurrentSupportKeyText = keyText;
    if (clearFirst)
        ClearSupportRecord();
    LoadPartList();
    ReadSupportRecord();
}

bool TBatchExportForm::WriteOneFile(const QString &keyText, const QString &fileName, bool clearFirst,
                                    const std::function<void(const QString &path)> &write)
{
    const QString path = ExportPath(Folder(), fileName);
    // The question comes before the load, so a refused drawing costs no reading. Both ways out of
    // it step the bar exactly once, which keeps the bar in line with the number of drawings.
    if (QFileInfo(path).isFile()
        && FormMsgWarningYesNo(this, QStringLiteral("File %1 already exist! Overwrite?").arg(fileName)) == mrNo) {
        StepProgress();
        return false;
    }
    StepProgress();
    ProcessPendingMessages();
    LoadChosenSupport(keyText, clearFirst);
    // K_FMT_NR belongs to the support just read, so this test has to follow LoadChosenSupport. The
    // same holds for K_A_NR, which selects the configuration read before write is called.
    if (KFields.K_FMT_NR > 0)
        return false;
    ABHGLesen(KFields.K_A_NR);
    write(path);
    return true;
}

void TBatchExportForm::ReportNotWritten(const QString &drawing)
{
    fNotWritten << drawing;
}

void TBatchExportForm::RunExport()
{
    fNotWritten.clear();
    // Row 0 of the list is the heading, so the drawings are rows 1 to RowCount() - 1. An empty
    // list is asked for separately through IsEmpty.
    const int n = StringGrid2->IsEmpty() ? 0 : StringGrid2->RowCount() - 1;
    if (n == 0) {
        if (CompletesEmptyRun())
            FormMsgInfoOk(this, QStringLiteral("Data transfer completed"));
        return;
    }
    // The rows are taken before the first step: nothing a step does to the
    // lists changes what this run exports.
    QList<std::pair<QString, QString>> rows;
    for (int row = 1; row <= n; ++row)
        rows.append({StringGrid2->Cells(5, row), ExportSafeMark(StringGrid2->Cells(2, row))});

    QString error;
    {
        // The inner block ends before the closing messages, so the normal cursor is back when a
        // box is shown.
        RunCursor cursor;
        auto progress = std::make_unique<TFPROGRESS>(this);
        progress->setWindowTitle(ProgressCaption());
        fProgress = progress.get();
        SetUpProgress(n);
        progress->CenterOn(this);
        progress->ShowNow();
        StringGrid1->setEnabled(false);
        StringGrid2->setEnabled(false);
        SetRunControlsEnabled(false);
        // The first exception ends the loop: the remaining drawings and AfterRows are skipped.
        // Only its text is kept, and the box is shown after the window has been restored.
        try {
            BeforeRows();
            for (int i = 1; i <= n; ++i) {
                fProgress->Label1->setText(ProgressLabel(i, n));
                ExportRow(i, n, rows.at(i - 1).first, rows.at(i - 1).second);
            }
            AfterRows();
        } catch (const std::exception &e) {
            error = QString::fromUtf8(e.what());
            // An empty text would look like success further down, where error.isEmpty() decides
            // the outcome, so a general sentence takes its place.
            if (error.isEmpty())
                error = QStringLiteral("The export stopped with an error.");
        }
        // The dialog comes back whatever happened.
        fProgress = nullptr;
        progress.reset();
        StringGrid1->setEnabled(true);
        StringGrid2->setEnabled(true);
        SetRunControlsEnabled(true);
    }
    // An exception takes precedence over the list of unwritten drawings, and that list over the
    // message of completion, so one box closes the run.
    if (!error.isEmpty()) {
        MsgErrorOk(error);
        return;
    }
    if (!fNotWritten.isEmpty()) {
        FormMsgWarningOk(this, QStringLiteral("Data transfer finished, but not every drawing was written:\r")
                                   + fNotWritten.join(QStringLiteral("\r")));
        return;
    }
    FormMsgInfoOk(this, QStringLiteral("Data transfer completed"));
}

#include "moc_BatchExportForm.cpp"
