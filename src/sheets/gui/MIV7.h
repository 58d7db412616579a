#pragma once

// TFMIV7, "Prints of part list": the user chooses drawings of the project
// (TFMULSELECT), the window shows the parts list of one of them at a time
// and pages through them, and hands all of them to the outputs: a workbook
// (shown with the desktop's program) and a semicolon-separated text file.
// Units and prices follow the user's defaults (read when the window is
// made). F10 prints the window's image, Escape closes.
//
// The selection dialog and the save dialog are replaceable (tests script
// them): RunSelection fills MultiSelectionKeys, AskFileName answers the
// file name (empty: cancelled).

#include "common/gui/TravikFormTemplate.h"
#include "sheets/PartsListExport.h"

#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QLabel;
class QMenuBar;
class QPushButton;
class QStatusBar;
class QTableWidget;
class QToolBar;
class QToolButton;
class TFDRUCKINFO;

class TFMIV7 : public TTravikForm
{
    Q_OBJECT
public:
    explicit TFMIV7(QWidget *owner = nullptr);
    ~TFMIV7() override;

    QStatusBar *StatusBar1;
    QTableWidget *StringGrid1;
    QWidget *Panel1;
    QToolButton *SelectB;
    QLabel *Label1;
    QLabel *StaticText1;
    QCheckBox *GewichtAnzahl1;
    QToolBar *ToolBar1;
    QPushButton *ENDE;
    QToolButton *PRINTEN;
    QPushButton *BitBtn2;
    QPushButton *B_Links;
    QPushButton *B_Rechts;
    QPushButton *STARTEXCEL;
    QToolButton *MAKETXT;
    QMenuBar *MainMenu1;
    QAction *Drucken1;
    QAction *DruckerSetu1;
    QAction *Beenden1;

    int SelectionCount = 0;
    int SelectionIndex = 1;
    bool SelectOnActivate = true;
    int ExcelRowOffset = 0;

    /// Shows the selection dialog and leaves the chosen keys in
    /// MultiSelectionKeys (by default TFMULSELECT over this window).
    std::function<void(TFMIV7 &)> RunSelection;
    /// The save dialog of the text file; empty when cancelled.
    std::function<QString(TFMIV7 &)> AskFileName;

    void FormActivate();
    void SelectBClick();
    void B_RechtsClick();
    void B_LinksClick();
    /// Fills the grid with the parts list of CurrentSupportKeyText.
    void ShowStk();
    void FormResize();
    /// The workbook of all chosen drawings, shown with the desktop's program.
    void STARTEXCELClick();
    /// The text file of all chosen drawings.
    void MAKETXTClick();
    /// A parts-list sheet of every chosen drawing, one portrait job each
    /// titled "ZAPRA". An Abort in the progress dialog or a failure ends the
    /// printing: the open job is dropped, a failure is reported once.
    void PRINTENClick();
    /// The progress dialog while the sheets are printed (else null).
    TFDRUCKINFO *PrintInfo() const { return fInfo; }
    /// Called after the progress dialog stepped to drawing `index` (tests
    /// press its Abort here).
    std::function<void(int index)> AfterProgressStep;

    /// The chosen keys (1 to SelectionCount).
    QStringList ChosenKeys() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void done(int result) override;

private:
    /// The chosen drawings that exist, loaded one after the other; the status
    /// line names each and, at the end, those that no longer exist.
    void ForEachChosenDrawing(const std::function<void(std::int64_t, const zapra::sheets::TSupportListHead &)> &work);
    void Guarded(const std::function<void()> &work);

    zapra::sheets::TPartsListOptions fOptions;
    TFDRUCKINFO *fInfo = nullptr;
};
