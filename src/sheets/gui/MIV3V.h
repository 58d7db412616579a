#pragma once

// The review and preview windows of a whole drawing sheet (frame, title
// block, parts list, views of the support, as TZapraDrawingPage::Generate
// composes it): magnification 1.0 to 10.0 with the track bar, panning with
// the scroll bars (none at 1.0), ten print-layout check items, a loupe and
// a print of the sheet on one landscape page.
//
//  - TFMIV3V, the review: opened from the main window's Review with
//    DrawingWindowNormalMode set, it starts with the selection list
//    (TFSELECT), pages through the list's drawings with the arrow keys
//    (Shift: magnification, Ctrl: panning) and its Modify closes with OK.
//    The designer's window opens it as its preview with
//    DrawingWindowNormalMode cleared: then it shows only its opener's
//    support (no selection, no paging).
//  - TFMIV3VMOD (sheets/gui/MIV3VMOD.h), the preview of the stored-drawing
//    window: no selection, paging or Modify.
//
// Entry points for the drawing windows (they keep or restore their own
// drawing records around the call):
//    ShowReviewAsPreview(opener, marks)       the designer's Preview
//    ShowStoredDrawingPreview(opener, marks)  the stored drawing's Preview
//
// The sheet is drawn into an image of the paint box's size when something
// changed and that image is shown at every paint, so exposing the window
// or the loupe's copy of it costs no new composition. A pane too small for
// a sheet shows nothing.

#include "common/gui/TravikFormTemplate.h"
#include "sheets/DrawingPage.h"

#include <QImage>
#include <QList>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QMenuBar;
class QScrollBar;
class QSlider;
class QStatusBar;
class QTimer;
class TFSELECT;

/// The ten print-layout check marks, as the drawing windows pass them.
struct TPrintLayoutMarks
{
    bool Positions = true;    ///< position numbers of the support parts
    bool NutPositions = true; ///< position numbers of the hexagonal nuts
    bool LocationPlan = true;
    bool PresetAngulation = true;
    bool CoordinateAxis = true;
    bool NorthArrow = true;
    bool Frame = true;
    bool SideView = true;
    bool LookingDirection = true;
    bool Dimensions = true;
};

/// The paint box of the sheet windows: shows the image its owner composed.
class TSheetPaintBox : public QWidget
{
    Q_OBJECT
public:
    explicit TSheetPaintBox(QWidget *owner);
    /// Composes the sheet into an image of the box's size (white first).
    std::function<void(QImage &)> Compose;
    /// The image is composed again at the next paint.
    void Invalidate();
    /// Times the sheet was composed (for tests and the benchmark).
    int ComposeCount() const { return fComposeCount; }
    /// The image shown; composed now when it is out of date.
    const QImage &Image();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage fImage;
    bool fDirty = true;
    int fComposeCount = 0;
};

/// What the review and the preview share.
class TSheetViewForm : public TTravikForm
{
    Q_OBJECT
public:
    explicit TSheetViewForm(QWidget *owner, bool review);
    ~TSheetViewForm() override;

    QWidget *Panel1;
    TSheetPaintBox *PaintBox1;
    QWidget *Panel2;
    QSlider *TrackBar1;
    QScrollBar *horizScrollBar;
    QWidget *Panel3;
    QScrollBar *vertScrollBar;
    QStatusBar *StatusBar1;
    QMenuBar *MainMenu1;
    QTimer *Timer1;
    QTimer *Timer2;

    QAction *miExit = nullptr;
    QAction *miPrintlayoutoptions = nullptr;
    QAction *miDimensions = nullptr;
    QAction *miPositionnumbersofsupportparts = nullptr;
    QAction *miPositionsnumbersofhexagonalnuts = nullptr;
    QAction *miLocationplan = nullptr;
    QAction *miPresetangulation = nullptr;
    QAction *miCoordinateaxis = nullptr;
    QAction *miNorthdirectionarrow = nullptr;
    QAction *miLookingdirection = nullptr;
    QAction *miFrame = nullptr;
    QAction *miSideview = nullptr;
    QAction *miPrint = nullptr;
    QAction *miLoupe = nullptr;

    zapra::sheets::TZapraDrawingPage ZapraDrwPage;
    bool isSelected = false;
    int VertScrolPos = 0;
    int HorzScrolPos = 0;
    int X_SIZE = 0;
    int Y_SIZE = 0;

    /// Sets the ten check marks without running their click handlers
    /// (nothing in the drawing records changes, nothing repaints); the nuts
    /// item is enabled only while it is checked.
    void SetPrintLayoutOptions(bool bmit_pos_nr, bool bmit_muttern_pos_nr, bool bK_PLAN_KZ, bool bK_VORSP_KZ,
                               bool bK_KOOR_KZ, bool bK_NORDP_KZ, bool bK_RAHMEN_KZ, bool bK_SEITEN_KZ,
                               bool bAnsicht_KZ, bool bmit_bemass);
    void SetPrintLayoutOptions(const TPrintLayoutMarks &marks);
    static void SetCheckedSilently(QAction *item, bool checked);

    /// The sheet's size on the pane at the current magnification.
    int DrawWidth() const;
    int DrawHeight() const;
    /// Composes the sheet on `image` as the pane shows it (nothing when the
    /// window paints nothing now or the pane is too small).
    void PaintSheet(QImage &image);
    /// Prints the sheet on one landscape page of the program's printer,
    /// titled "ZAPRA V10 - " and the drawing number; the job is ended also
    /// when the sheet fails (the failure then goes on to the caller).
    void PrintSheet();
    /// Opens the loupe over this window (modal).
    void OpenLoupe();
    /// Repaint of the sheet (composed again).
    void Refresh();

protected:
    /// Whether the sheet is painted now.
    virtual bool MayPaint() const { return true; }
    void keyPressEvent(QKeyEvent *event) override;
    /// Shift and Ctrl with an arrow: magnification and panning; true when
    /// the key was one of them.
    bool ZoomOrPanKey(QKeyEvent *event);
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    /// Runs a slot's work; a failure is shown and the window stays usable.
    void Guarded(const std::function<void()> &work);
    void TimerTick();
    void Timer2Tick();
    /// The print-layout menu with its ten check items, Print and the loupe
    /// item (named `loupeName`), behind the items already in the menu bar.
    void BuildLayoutMenu(const char *loupeName);

    bool fReview;
    QString fLastError;

private:
    void ScrollBarChanged(QScrollBar *bar);
    void TrackBarChanged();
};

class TFMIV3V : public TSheetViewForm
{
    Q_OBJECT
public:
    explicit TFMIV3V(QWidget *owner = nullptr);
    ~TFMIV3V() override;

    QAction *miSelect;
    QAction *miModify;

    QString fProjectName;
    QString fZapraDrwNo;
    QString fHangerMarkNo;
    TFSELECT *FSELECT;
    /// Modal result of the last selection; the sheet is painted only while
    /// it is 1. A drawing window showing its own support sets it to 1.
    int Selected = 0;
    QStringList ClickList;
    int ClickListIdx = -1;
    /// DrawingWindowNormalMode as it was when the window was made.
    bool ReviewSelectionEnabled = false;

    /// Stores the three texts, builds the sub-title and puts "Review " before
    /// it.
    void SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo = QString(),
                            const QString &HangerMarkNo = QString()) override;

    /// Each activation: the selection when no support is current, else the
    /// sheet of the current one.
    void FormActivate();
    /// The selection list over the window; on OK its drawings become the
    /// paging list and the chosen one is loaded.
    void Select();
    /// Next (+1) or previous (-1) drawing of the list, round at its ends
    /// with a notice; then the drawing is loaded.
    void Page(int step);
    /// Reads the drawing of CurrentSupportKeyText again (paging, any key).
    void Reload();

protected:
    bool MayPaint() const override { return Selected == 1; }
    bool event(QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void LoadSelectedDrawing();
    void PutViewBack(std::int32_t panX, std::int32_t panY, std::int32_t angle, int zoomTenths);
    /// Runs a modal step of the window's own (the selection, a notice); the
    /// activation it causes on return is not an activation of the user's.
    void OwnModal(const std::function<void()> &work);

    bool fActivatedSinceShow = false;
    bool fSkipActivation = false;
    int fOwnModal = 0;
};

/// The designer's Preview: the review window showing the current support
/// (its key composed of K_NR and K_LFD_NR, no selection or paging) over
/// `opener`, which is hidden meanwhile and takes back size and state. The
/// drawing records are the caller's to keep. Answers the modal result.
int ShowReviewAsPreview(TTravikForm &opener, const TPrintLayoutMarks &marks);
/// The stored-drawing window's Preview (TFMIV3VMOD) likewise.
int ShowStoredDrawingPreview(TTravikForm &opener, const TPrintLayoutMarks &marks);
