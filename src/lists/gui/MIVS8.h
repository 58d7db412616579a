#pragma once

// "Create backup of stored drawings (ZBF out)": chosen drawings of the
// current project written into a backup file (TBackupWriter), with progress
// and Abort. "Send drawings via e-mail" (MIVS8mail) reuses it.

#include "common/gui/TravikFormTemplate.h"
#include "forms/FtemplateSelGrids.h"
#include "lists/uBackupWriter.h"

#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QStatusBar;
class QToolButton;
class TFPROGRESS;

class TFMIVS8 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIVS8(QWidget *owner = nullptr);
    ~TFMIVS8() override;

    QFrame *ToolBar1;
    QToolButton *BitBtn1;
    QCheckBox *Selktion;
    QPushButton *Start;
    QPushButton *Abbrechen;
    QCheckBox *chkbCopyCatalogParts;
    QFrame *Panel1;
    QLabel *Label1;
    QLabel *Label2;
    QFrame *Panel2;
    TTravikGrid *StringGrid1;
    QFrame *Panel3;
    QPushButton *SpeedButton1;
    QPushButton *NACHLINKS;
    QPushButton *SingelRechts;
    QPushButton *SingleLinks;
    QFrame *Panel4;
    TTravikGrid *StringGrid2;
    QStatusBar *StatusBar1;
    TSelektQuery SelektQuery;

    /// The file being written.
    QString DestinationFile;

    /// Runs once before the window is first shown (tests call it directly).
    virtual void FormCreate();
    void SelktionClick();
    /// "Start": the file asked for, then the backup.
    virtual void StartClick();
    void AbbrechenClick();
    /// Writes DestinationFile from the right list; true when the file is in
    /// place.
    bool save();

    /// The file dialog (tests replace it): the chosen name, empty for none.
    std::function<QString(const QString &initialFolder)> ChooseFile;
    /// Replaces parts of the writer before a run (tests).
    std::function<void(zapra::lists::TBackupWriter &)> PrepareWriter;
    /// The progress window of the running backup (null between runs).
    TFPROGRESS *Progress() const { return fProgress; }

    static QString FinishedText() { return QStringLiteral("Finished") + QString(13, u' '); }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    /// The status line on activation.
    virtual void FormActivate();
    void SetRunning(bool running);

private:
    void ListeAufbauen();
    void FormResize();
    void AfterMove();
    void Move(TTravikGrid *from, TTravikGrid *to, bool all);
    bool fCreated = false;
    bool fAbort = false;
    TFPROGRESS *fProgress = nullptr;
};
