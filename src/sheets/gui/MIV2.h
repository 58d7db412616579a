#pragma once

// The window of a stored drawing ("Modify"): loads one support of the
// current project (from the selection list, or the one the review chose),
// shows its drawing and parts list with the view it was stored with, and
// lets the engineer change the view and data, change the support itself in
// the input form, and store it over the stored drawing (a new revision) or
// as a new drawing, print and export it.
//
// The user's print options are kept as a snapshot taken when the window
// opens (FIRDAT_Record); the print table (MIV2 of the project database) is
// filled through a data set of the window's own, so the global data
// module's FIRDAT stays on the user's row throughout.

#include "sheets/gui/DrawingWindowBase.h"

#include "platform/db/Dataset.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QLabel;
class QTimer;
class TFMIV100;

/// One column of the user's FIRDAT row: name and value.
struct TFieldDat
{
    QString FieldName;
    QVariant FieldValue;
};
using TFirDatRecArray = QList<TFieldDat>;

class TFMIV2 : public TDrawingWindowBase
{
    Q_OBJECT
public:
    explicit TFMIV2(QWidget *owner = nullptr);
    ~TFMIV2() override;

    QAction *ENDE = nullptr;              ///< "Return to main menu"
    QAction *Beenden1 = nullptr;          ///< "Exit"
    QAction *btnOpenDrwSelDlg = nullptr;  ///< "Load drawing"
    QAction *Zeichnungladen1 = nullptr;   ///< "Load drawing" (menu)
    QAction *Saveasnewsupport1 = nullptr; ///< "Save as new drawing"
    QAction *btnShowMIV100 = nullptr;     ///< "Modify support data"
    QAction *Eingabedaten1 = nullptr;     ///< "Support data"
    QAction *btnOPTIONEN = nullptr;       ///< title-block data
    QAction *btnCheckStatusEditDlg = nullptr;
    QAction *EditCheckstatus1 = nullptr;
    QAction *Konfiguration1 = nullptr; ///< "Input dimensions" (no handler here)
    QLabel *LabelInfoMsg = nullptr;
    QTimer *TimerCloseForm = nullptr;

    /// Stores the three texts, then builds the title.
    void SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo = QString(),
                            const QString &HangerMarkNo = QString()) override;
    QString fProjectName;
    QString fZapraDrwNo;
    QString fHangerMarkNo;

    /// The user's FIRDAT row when the window opened.
    TFirDatRecArray FIRDAT_Record;
    /// The entry of a column (case ignored); -1 when none.
    int FindFirdatField(const QString &name) const;
    /// F_TGKURS when the window opened: grid prices and prints use it.
    static double FirdatExchangeRate;

    void AUSWAHLClick();
    void Sichern1Click();
    void Saveasnewsupport1Click();
    void btnShowMIV100Click();
    void btnOPTIONENClick();
    void EditCheckstatus1Click();
    void OpenAddItemDialog() override;

    /// Shows the input form modally in modify mode (its result); tests
    /// answer in its place.
    std::function<int(TFMIV100 &form)> RunInputForm;

    /// The print table of the window (MIV2 on the project connection).
    zapra::db::Dataset &PrintTable() { return *fPrintTable; }
    /// The print table filled again from the snapshot of the user's options.
    void FillPrintTable();

protected:
    void MarkChanged() override { SetSaveEnabled(true); }
    bool StoredDrawingWindow() const override { return true; }
    double ExchangeRate() const override { return FirdatExchangeRate; }
    void HangerMarkEdited(const QString &before) override;
    QString PrintJobTitle() const override;
    bool SupportUnsaved() const override { return SaveEnabled(); }
    void SaveSupportClick() override { Sichern1Click(); }
    /// Locks the window against further work after a refused save as a new
    /// drawing.
    void LockForeignDrawing();

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void FormCreate();
    void FormClose();
    /// The commands a failed or cancelled load leaves disabled.
    void DisableAfterFailedLoad();
    void InitializeAndShowStk();
    void FillPopups();

    std::unique_ptr<zapra::db::Dataset> fPrintTable;
    bool fShown = false;
    bool fClosed = false;
    bool InTimerCloseFormTimer = false;
    bool fSavedCnStandard = false;
};
