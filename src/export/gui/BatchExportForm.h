#pragma once

// The batch frame every export dialog is built on: the two drawing lists
// of the selection window, the file-name choice, the output-folder panel
// (roots of the folder tree in place of drives, the folder list, a new
// folder, change to a typed folder) and the run: a progress window, the
// lists disabled, one step per chosen drawing, the dialog restored
// afterwards also when a step fails, and "Data transfer completed" only
// when every drawing went through: a run in which a drawing's output could
// not be written ends with a box that names those drawings instead.
//
// A run cannot be started twice, and the dialog cannot be closed while it
// runs (START, the close button and Esc do nothing then), since the
// writers are not re-entrant and the progress window belongs to the dialog.

#include "forms/FtemplateSelGo.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QSplitter;
class QToolButton;
class TDirectoryListBox;
class TFPROGRESS;

class TBatchExportForm : public T_FtemplateSelGo
{
    Q_OBJECT
public:
    struct TFrameParts
    {
        bool FolderPanel = true; ///< all but the ERP dialog
        bool Splitter = true;    ///< all but the DXF dialog
    };
    TBatchExportForm(QWidget *owner, TFrameParts parts);
    ~TBatchExportForm() override;

    QComboBox *DateiNameIdx;
    QSplitter *Splitter1 = nullptr;
    /// The folder panel; null in the ERP dialog.
    QComboBox *DriveComboBox1 = nullptr;
    TDirectoryListBox *DirectoryListBox1 = nullptr;
    QLabel *dirlabel = nullptr;
    QLineEdit *Edit1 = nullptr;
    QToolButton *BitBtn2 = nullptr;
    QLineEdit *Edit2 = nullptr;
    QToolButton *OPENFOLDER = nullptr;

    /// The first field of the status bar.
    QString StatusPanel0() const;
    void SetStatusPanel0(const QString &text);

    /// The output folder, ending in "/".
    QString Folder() const;
    /// True while a run is going on.
    bool Running() const { return fRunning; }
    /// The progress window of the run; null outside a run.
    TFPROGRESS *Progress() const { return fProgress; }

    /// Runs at every activation of the dialog (the dialog's own checks).
    virtual void FormActivate();

    /// Folder panel commands (buttons and Enter in the edits).
    void BitBtn2Click();
    void OPENFOLDERClick();
    void DriveComboBox1Click();

protected:
    void FormCreate() override;
    void FormClose() override;
    void FormResize() override;
    void STARTClick() final;

    /// The sub-title of the window.
    virtual QString DialogSubTitle() const = 0;
    /// The stored folder setting and its store.
    virtual QString StoredFolder() const { return QString(); }
    virtual void StoreSettings() {}

    // ---- the run
    /// The whole run; the default is the loop below. Runs inside the run
    /// guard (never twice at once).
    virtual void RunExport();
    virtual QString ProgressCaption() const = 0;
    virtual QString ProgressLabel(int i, int n) const;
    /// The progress window's range and step for n drawings.
    virtual void SetUpProgress(int n);
    /// Before the first drawing and after the last one.
    virtual void BeforeRows() {}
    virtual void AfterRows() {}
    /// One chosen drawing: its support key and its mark made fit for a
    /// file name (column 5 and column 2 of the list).
    virtual void ExportRow(int i, int n, const QString &keyText, const QString &mark) = 0;
    /// Controls besides the two lists that a run disables.
    virtual void SetRunControlsEnabled(bool enabled);
    /// The run had no chosen drawing (true: still report completion).
    virtual bool CompletesEmptyRun() const { return false; }

    /// Helpers for the steps.
    void StepProgress();
    static void ProcessPendingMessages();
    bool NamesByHangerMark() const;
    /// Loads a stored support as the Z3D, ZOF and ITM runs do: parts list,
    /// then the record (the ZOF run clears the record first).
    void LoadChosenSupport(const QString &keyText, bool clearFirst);
    /// The step of the runs that write one file per drawing (Z3D, ZOF,
    /// ITM): asks before replacing `fileName` in the output folder (No
    /// skips), loads the support, skips a support whose calculation
    /// stopped with a message, reads its configuration and calls `write`
    /// with the full path. False when the drawing was skipped.
    bool WriteOneFile(const QString &keyText, const QString &fileName, bool clearFirst,
                      const std::function<void(const QString &path)> &write);
    /// A drawing of the run whose output is missing or incomplete (its
    /// drawing number, hanger mark and what is missing); the run's closing
    /// box names it.
    void ReportNotWritten(const QString &drawing);
    /// The drawings reported so far in this run.
    QStringList NotWritten() const { return fNotWritten; }

    /// The run guard: one run at a time, the dialog open until it ends.
    class TRunGuard
    {
    public:
        explicit TRunGuard(TBatchExportForm *form) : fForm(form) { fForm->fRunning = true; }
        ~TRunGuard() { fForm->fRunning = false; }
        TRunGuard(const TRunGuard &) = delete;
        TRunGuard &operator=(const TRunGuard &) = delete;

    private:
        TBatchExportForm *fForm;
    };

    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    TFrameParts fParts;

private:
    QStringList fNotWritten;
    void BuildFolderPanel();
    void InitFolder();
    void FillDrives();
    void SyncDriveToFolder();
    /// Refuses a key typed into an edit that is in `refused`.
    bool FilterKey(QLineEdit *edit, QKeyEvent *event, const QString &refused);

    QLabel *fPanel0;
    QFrame *fNewFolderPanel = nullptr;
    QFrame *fChangeToPanel = nullptr;
    TFPROGRESS *fProgress = nullptr;
    bool fRunning = false;
    int fDriveIndex = -1;
};
