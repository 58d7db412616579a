#pragma once

// The drawing window of the designer (step 2 of its loop): shows the support
// just calculated, lets the engineer adjust the view and a few data, and
// stores it under the user's next drawing number. Its modal result steers
// the loop: 1234 on to a new support, 1244 back to the input form, anything
// else (2: "Return to main menu" or the frame) ends the loop.
//
// Saving writes the KONSTR10 row, the parts list and the extra items in one
// transaction of the project database and the user's drawing counter in one
// of the global database; a database failure rolls both back, asks whether
// to restart and ends the program. A counter that has no number left
// refuses the save before anything is written (the window stays).

#include "common/gui/FormUtils.h"
#include "sheets/gui/DrawingWindowBase.h"

#include <QString>

#include <array>
#include <functional>

class QToolButton;

class TFMIVGRAPH100 : public TDrawingWindowBase
{
    Q_OBJECT
public:
    explicit TFMIVGRAPH100(QWidget *owner = nullptr);
    ~TFMIVGRAPH100() override;

    static constexpr int ResultNextDrawing = 1234;
    static constexpr int ResultBackToInput = 1244;

    QAction *btnPrevious = nullptr;       ///< "Back to data input screen"
    QAction *Konfiguration1 = nullptr;    ///< "Input dimensions"
    QAction *BACKMAIN = nullptr;          ///< "Return to main menu"
    QAction *btnNextDrawing = nullptr;    ///< "Next drawing"
    QAction *Auslegungbeenden1 = nullptr; ///< "Return to main menu" (menu)
    QAction *Eingabedaten1 = nullptr;     ///< "Support data" (no handler here)

    bool GESPEICHERT() const { return fGESPEICHERT; }
    void SetGESPEICHERT(bool value);

    /// The save of the support (Save, Enter, Next drawing, closing).
    void Sichern1Click();
    void btnNextDrawingClick();
    void btnPreviousClick();
    void Auslegungbeenden1Click();
    void OpenAddItemDialog() override;
    /// Every activation: marks, popups, the grid, the pending calculation
    /// message, pan and zoom back (not entered again while it runs).
    void FormActivate();

    /// The save runs because the window is being closed.
    static bool SaveOnClose;
    /// K_INFO1..3 as they were at the last activation.
    static std::array<QString, 3> PreviousInfoLines;

    /// The modal result the window was closed with (or is closing with).
    int ModalResult() const { return fModalResult; }
    void done(int result) override;

protected:
    void MarkChanged() override { SetGESPEICHERT(false); }
    bool StoredDrawingWindow() const override { return false; }
    void EnterKey() override { Sichern1Click(); }
    double ExchangeRate() const override;
    void HangerMarkEdited(const QString &before) override;
    QString PrintJobTitle() const override;
    bool SupportUnsaved() const override { return !fGESPEICHERT; }
    void SaveSupportClick() override { Sichern1Click(); }

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;

private:
    void FormShow();
    bool CloseQuery();
    /// The user's drawing counter as the database holds it now becomes
    /// K_LFD_NR (the title follows); false after a box when it cannot be read.
    bool TakeNumberFromCounter();

    bool fGESPEICHERT = false;
    bool fInActivate = false;
    bool fClosingAllowed = false;
    int fModalResult = 0;
};

/// The designer loop's drawing step: makes the window once per loop run
/// (freed with the step) and per call sets DrawingLibMessagesOn, the title
/// (project, drawing number, hanger mark), size and state from `placement`
/// and quantity 1, shows it modally and gives back its place, whether it
/// stored the support, and its modal result.
using TDesignerDrawingStep = std::function<int(TFormSizeAndStateRec &placement, bool &saved, const QString &hangerMark)>;
TDesignerDrawingStep MakeDesignerDrawingStep();

/// The name of the current project (PRJINF10.PRJ_NAME), empty when none.
QString CurrentProjectName();
