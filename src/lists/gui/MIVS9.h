#pragma once

// "Read backup of stored drawings    (ZBF in)": a backup file chosen in a
// folder tree, drawings picked from it and read into the project database
// (TBackupReadIn) with the user's answers on the target project,
// renumbering and overwriting, with progress and Abort.

#include "common/gui/TravikFormTemplate.h"
#include "lists/uBackupReader.h"

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStatusBar;
class QToolButton;
class TDirTree;
class TFPROGRESS;
class TTravikGrid;

class TFMIVS9 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIVS9(QWidget *owner = nullptr);
    ~TFMIVS9() override;

    QFrame *ToolBar1;
    QToolButton *BitBtn1;
    QPushButton *Start;
    QPushButton *Abbrechen;
    QPushButton *btnLoadSortOrder;
    QPushButton *btnSaveSortOrder;
    QCheckBox *chkbCopyCatalogParts;
    QFrame *Panel1;
    QFrame *Panel8;
    QLineEdit *Edit2;
    QPushButton *OPENFOLDER;
    QFrame *Panel6;
    TDirTree *DirectoryTreeView;
    QFrame *Panel7;
    QListWidget *FileListView;
    QFrame *Panel3;
    QLabel *Label4;
    QLabel *Label5;
    QLabel *Label3;
    QLabel *Label1;
    QFrame *Panel2;
    TTravikGrid *StringGrid1;
    QFrame *Panel4;
    QPushButton *NachRechts;
    QPushButton *NACHLINKS;
    QPushButton *SingelRechts;
    QPushButton *SingleLinks;
    QFrame *Panel5;
    TTravikGrid *StringGrid2;
    QStatusBar *StatusBar1;

    virtual void FormCreate();
    /// Loads a backup file into the left list (the file list's choice).
    void LoadBackupFile(const QString &path);
    void StartClick();
    void AbbrechenClick();
    void btnSaveSortOrderClick();
    void btnLoadSortOrderClick();
    /// The folder the file list shows.
    void ShowFolder(const QString &folder);
    /// The file open now (null when none).
    zapra::lists::TBackupFile *File() const { return fFile.get(); }
    TFPROGRESS *Progress() const { return fProgress; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void done(int result) override;
    void FormActivate();

private:
    void FormResize();
    void AfterMove();
    void Move(TTravikGrid *from, TTravikGrid *to, bool all);
    void EnablePanels(bool on);
    void ClearLists();
    bool fCreated = false;
    bool fAbort = false;
    TFPROGRESS *fProgress = nullptr;
    std::unique_ptr<zapra::lists::TBackupFile> fFile;
};
