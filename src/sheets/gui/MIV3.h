#pragma once

// "Prints of drawings": the drawing sheets of many supports of the current
// project printed at once. The user moves drawings from the project's list
// (left) into the print list (right), chooses the printout options and
// prints every drawing of the print list as one landscape sheet, either all
// in one print job or one job per drawing; each sheet is drawn in the view
// stored with its drawing. The order of the print list can be saved in the
// project database (K_SAV_ORDER) and restored ("Sort" buttons, internal
// use only).
//
// The print loop watches the progress dialog's Abort before every page and
// job; an abort, a failing sheet or a refused page ends the printing: the
// open job is dropped, the dialog goes away, both lists are usable again and
// a failure is reported once.

#include "forms/FtemplateSelGrids.h"
#include "sheets/DrawingPage.h"

#include <QStringList>

#include <functional>

class QAction;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPushButton;
class QLabel;
class QStatusBar;
class QToolBar;
class TFDRUCKINFO;

class TFMIV3 : public T_TemplateFormSelGrids
{
    Q_OBJECT
public:
    explicit TFMIV3(QWidget *owner = nullptr);
    ~TFMIV3() override;

    QMenuBar *MainMenu1;
    QToolBar *ToolBar1;
    QPushButton *BACK15;
    QPushButton *Drucken;
    QPushButton *BitBtn2;
    QPushButton *btnSaveSortOrder;
    QPushButton *btnLoadSortOrder;
    QCheckBox *PrtSingle;
    QStatusBar *StatusBar1;
    /// Whether the sheets print prices or the material: the user's options.
    QLabel *LPrices;

    QAction *Hauptmenu1;
    QAction *Drucken1;
    QAction *DruckerSetu1;
    QAction *Positionen1;
    QAction *PositionenMuttern1;
    QAction *Bemassung1;
    QAction *Lageplan2;
    QAction *Vorspannung1;
    QAction *Koordinatenkreuz1;
    QAction *Nordpfeil2;
    QAction *Ansicht1;
    QAction *Umrandung1;
    QAction *miSeitenansicht;
    QMenu *Dateiname1;
    QAction *ZAPRANr1;
    QAction *UPosition1;

    zapra::sheets::TZapraDrawingPage ZapraDrwPage;

    /// Prints every drawing of the print list (one job or one per drawing).
    void DruckenClick();
    /// The printer setup dialog; confirmed: the printer hint anew.
    void BitBtn2Click();
    /// Stores the order of the print list in the project database.
    void btnSaveSortOrderClick();
    /// The drawings with a stored order back into the print list, in it.
    void btnLoadSortOrderClick();
    /// Printer hint, file name options and record count (each activation).
    void FormActivate();
    /// Says in the status bar whether the sheets print prices or the
    /// material column, as the user's options choose.
    void ShowPriceSetting();

    /// The support keys of the print list, top to bottom.
    QStringList PrintListKeys() const;
    /// The progress dialog while printing runs (else null).
    TFDRUCKINFO *PrintInfo() const { return fInfo; }
    /// Called after the progress dialog stepped to row `row` (tests press
    /// its Abort here).
    std::function<void(int row)> AfterProgressStep;

protected:
    void FormCreate() override;
    void FormClose() override;
    void FormResize() override;
    void FillExtraCells(const QSqlRecord &record, int row) override;
    void ToDoAfterNewSelction(QObject *Sender) override;
    void SingelRechtsClick() override;
    void NachRechtsClick() override;
    void NachLinksClick() override;
    void SingleLinksClick() override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    /// Print and Printer setup enabled exactly while the print list holds rows.
    void EnablePrintButtons();
    /// Reads the drawing of `key` into the support records as the sheet
    /// needs it, in the view stored with it. Empty when it can be drawn,
    /// else why not (the drawing is then not printed).
    QString LoadDrawing(const QString &key);
    /// Loads and draws the drawing of a print-list row onto the printer's
    /// current page; false, with the row named in fNotPrinted, when it
    /// cannot be read or drawn.
    bool LoadForPrinting(const QStringList &row);
    /// GenerateOnPrinter for that row; a drawing that fails on its page is
    /// named in fNotPrinted and the job goes on.
    void GenerateForPrinting(const QStringList &row);
    void GenerateOnPrinter();
    /// False when the user aborted the printing.
    bool StepProgress(int row);
    bool AbortWanted() const;
    void PrintOneJob(const QList<QStringList> &rows);
    void PrintSingleJobs(const QList<QStringList> &rows);

    TFDRUCKINFO *fInfo = nullptr;
    /// The drawings of the running print that were left out, with why.
    QStringList fNotPrinted;
};
