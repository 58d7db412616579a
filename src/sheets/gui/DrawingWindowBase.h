#pragma once

// What both drawing windows share: the support drawn in the paint box with
// its pan, rotation and zoom bars, the part rotations and display switches,
// the looking direction and print layout options, the drawing library's
// messages in the status line, the mouse pan and wheel, the parts grid with
// the quantity, and the keys. The designer's window (TFMIVGRAPH100) and the
// stored drawing's window (TFMIV2) derive from it and say through
// MarkChanged what a change of the support means for them.
//
// Controls carry the designer window's names; the stored drawing's window
// renames the few that differ. Every command is a QAction (menu item) and,
// where the window has one, a tool button that triggers the same action.

#include "common/gui/TravikFormTemplate.h"
#include "sheets/DrawingPage.h"
#include "sheets/gui/DrawingWindowSeams.h"
#include "sheets/gui/EXTDRAWPaintbox.h"

#include <QPoint>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QAction;
class QActionGroup;
class QDialog;
class QImage;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QScrollBar;
class QSpinBox;
class QStatusBar;
class QTableWidget;
class QToolBar;
class QToolButton;
class QWheelEvent;
class TDrawingInfoPopups;

class TDrawingWindowBase : public TTravikForm, public IDrawLibMessageReceiver
{
    Q_OBJECT
public:
    explicit TDrawingWindowBase(QWidget *owner = nullptr);
    ~TDrawingWindowBase() override;

    /// Hides the window for a modal step of its own (input form, dialog,
    /// preview). The window runs as a module in its own modal loop, and a
    /// dialog ends that loop whenever it is hidden: the module would close
    /// behind the step, unsaved. Hidden this way the loop goes on.
    void HideForStep();
    void setVisible(bool visible) override;
    /// Whether the window shows again after a step it was hidden for (a
    /// preview, a dialog): that is no new display of a support. Answers once.
    bool TakeBackFromStep();

    // ---- controls
    QMenuBar *MainMenu = nullptr;
    QMenu *miDatei = nullptr;     ///< "Modify"
    QMenu *miZeichnung = nullptr; ///< "Drawing"
    QMenu *miOptionen = nullptr;  ///< "Print layout options"
    QToolBar *ToolBar1 = nullptr;
    QToolBar *ToolBar2 = nullptr;
    QFrame *CoolBar1 = nullptr;
    QFrame *Panel1 = nullptr; ///< the drawing and its bars
    QFrame *Panel2 = nullptr; ///< zoom, quantity, navigation, parts grid
    TDllDrawPaintbox *xExtDraw = nullptr;
    QScrollBar *ScrollBar1 = nullptr; ///< horizontal pan
    QScrollBar *ScrollBar2 = nullptr; ///< vertical pan
    QScrollBar *ScrollBar3 = nullptr; ///< zoom
    QScrollBar *ScrollBar4 = nullptr; ///< rotation
    QLabel *ZOOM = nullptr;
    QLabel *Label1 = nullptr;
    QSpinBox *SpinEditQuantity = nullptr;
    QToolBar *NavigationBar = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QLabel *StatusPanel0 = nullptr; ///< panel 0 of the status bar
    QMenu *PopupMenu1 = nullptr;    ///< the grid's popup

    // view and toggles
    QAction *btnDREH_AS = nullptr;    ///< "Rotate steel connection"
    QAction *btnDREH_STAHL = nullptr; ///< "Show steel connection with profiles"
    QAction *btnDREH_KH = nullptr;    ///< "Rotate constant hanger"
    QAction *btnDREH_S = nullptr;     ///< "Rotate clamp"
    QAction *btnSideView = nullptr;
    QAction *btnRESET = nullptr;
    QAction *BEMAS = nullptr;              ///< dimensions
    QAction *PosNr = nullptr;              ///< position numbers
    QAction *PositionenMuttern1 = nullptr; ///< nut position numbers
    QAction *btShow = nullptr;             ///< "Clr" / "Shw"
    QAction *Meldungenaus1 = nullptr;      ///< "Messages off"
    QMenu *LookingDirection = nullptr;
    QActionGroup *LookingGroup = nullptr;
    QAction *A_WEST = nullptr;
    QAction *A_Nord = nullptr;
    QAction *A_Ost = nullptr;
    QAction *A_Sd = nullptr;
    QAction *A_Ohne = nullptr;
    // print layout options
    QAction *Lageplan2 = nullptr;
    QAction *Vorspannung1 = nullptr;
    QAction *Koordinatenkreuz1 = nullptr;
    QAction *Nordpfeil2 = nullptr;
    QAction *Ansicht = nullptr;
    QAction *Umrandung1 = nullptr;
    QAction *miSeitenansicht = nullptr;
    // saving
    QAction *btnSTORE = nullptr; ///< the Save button
    QAction *Zeichnungsichern1 = nullptr; ///< the Save menu item
    // output
    QAction *btnDRUCKEN = nullptr;
    QAction *btnDRCKSETUP = nullptr;
    QAction *btnPreview = nullptr;
    QAction *KopierenStckliste1 = nullptr; ///< "Copy parts list"
    QAction *KopierenZeichnung1 = nullptr; ///< "Copy drawing"
    QAction *DruckenBildschirm1 = nullptr; ///< "Print screen"
    QAction *Z3DDateierstellen1 = nullptr;
    QAction *ZOF_0 = nullptr; ///< ZOF "Standard"
    QAction *ZOF_1 = nullptr; ///< ZOF "Rotated by 90°"
    QMenu *ZOFDateierstellen1 = nullptr;
    QAction *ZOF_BTN = nullptr; ///< the ZOF tool button's command (opens the menu)
    // support data dialogs
    QAction *Lageplan1 = nullptr;
    QAction *Schweinahtndern1 = nullptr;
    QAction *Editadditionalinfolines1 = nullptr;
    QAction *EditZdimension = nullptr;
    QAction *UPositionsNr1 = nullptr;
    QAction *N3DReferenzKoordinaten1 = nullptr;
    // grid popup
    QAction *Deleteitem1 = nullptr;

    /// The tool button that shows an action (null when the window has none).
    QToolButton *Button(QAction *action) const;

    std::unique_ptr<TDrawingInfoPopups> Popups;
    zapra::sheets::TZapraDrawingPage ZapraDrwPage;

    // ---- state
    int RowSelected = -1;
    bool mouseIsLeftButtonDown = false;
    QPoint mouseDownPoint;
    QPoint mouseDownSchieber;
    bool bRotMarker = false;
    QString FileName;

    // ---- view controls
    /// Enables Rotate clamp and the side view by the configuration.
    void En_Disable_Toolbar_Buttons();
    void ExtDrawMouseDown(const QPoint &at, Qt::MouseButton button);
    void ExtDrawMouseMove(const QPoint &at);
    void ExtDrawMouseUp(Qt::MouseButton button);
    /// The wheel at a point of the screen: true when the window took it
    /// (zoom, rotation, or swallowed over no control).
    bool RouteWheel(const QPoint &globalPos, int delta);
    void Meldungenaus1Click();
    void ResetClick();

    // ---- parts grid
    void ShowStk();
    void GridUnselect();
    /// Sizes the grid's columns to their texts within the grid's width.
    void FitGridColumns();
    /// Puts the second tool bar beside the first, or below it when both
    /// do not fit the window's width.
    void ArrangeToolBars();
    void DeleteRows(int firstRow, int lastRow);
    void Deleteitem1Click();
    /// A selecting click on a grid row (not the right button).
    void GridClick(int row);
    /// Opens the add-item dialog (the grid's double click).
    virtual void OpenAddItemDialog() = 0;
    /// The number of positions of the parts list the grid shows.
    int PartCount() const;

    // ---- output
    /// Prints the sheet on the default printer (landscape, no dialog).
    void PrintClick();
    void PrinterSetupClick();
    /// The parts grid as text: cells by TAB, rows ending in CR LF.
    QString PartsListText() const;
    void CopyPartsListClick();
    /// The drawing panel's image as it shows it (bars and labels hidden).
    QImage DrawingImage();
    void CopyDrawingClick();
    void PrintScreenClick();
    /// The sheet preview (a review of the unstored support in the designer).
    void PreviewClick();
    /// The Z3D model file, or the ZOF plant macro file (rotated by 90).
    void ExportFileClick(bool zof, bool rotated);
    /// Enables the preview and file commands whose windows and writers exist.
    void EnableOutputSeams();

    // ---- support data dialogs
    /// Shows a dialog modally and answers its result; tests answer in its
    /// place.
    std::function<int(QDialog &dialog)> ExecDialog;
    void Lageplan1Click();
    void Schweinahtndern1Click();
    void Editadditionalinfolines1Click();
    void EditZdimensionClick();
    void UPositionsNr1Click();
    void N3DReferenzKoordinaten1Click();
    /// After a Z dimension: Save enabled unless the trapeze does not fit.
    void CheckZDimensionWidth();

    // ---- drawing library messages
    void DrawLibMessage(const QString &text) override;
    void DrawLibClear() override;

protected:
    /// The support changed (Save enabled in the window's own way).
    virtual void MarkChanged() = 0;
    /// Whether the window is the stored drawing's (the differences of the
    /// shared controls).
    virtual bool StoredDrawingWindow() const = 0;
    /// Enter: the designer's save; nothing in the stored drawing's window.
    virtual void EnterKey() {}
    /// The exchange rate of grid prices and prints.
    virtual double ExchangeRate() const = 0;
    /// Whether a print job of this window is running (Escape aborts it).
    virtual bool PrintJobRunning() const;
    virtual void AbortPrintJob();
    /// The print job's title.
    virtual QString PrintJobTitle() const = 0;

    /// The grid's minimum row count after a deletion (2 designer, 1 stored).
    int MinimumGridRows() const { return StoredDrawingWindow() ? 1 : 2; }
    /// Sets the check marks of the print layout options from the support
    /// and the user's settings.
    void ReadLayoutMarks();
    /// Puts the bars back to the view and redraws.
    void SetBars(int zoom, int panX, int panY, int angle);
    void Redraw();
    /// A control whose Save (button and menu item) is enabled.
    bool SaveEnabled() const;
    void SetSaveEnabled(bool on);

    // ---- saving
    enum class TNewDrawingSave {
        Stored,      ///< a new drawing under K_LFD_NR, the counter raised
        Overwritten, ///< this run's drawing stored again
        Declined,    ///< the overwrite question answered No
        Foreign,     ///< the key is someone else's drawing: refused, nothing stored
        Refused      ///< the support cannot be stored (a box said why)
    };
    /// Stores the support under K_F_NR_AUS (set by the caller, with the
    /// parts list's key) as the designer stores a new drawing: a drawing of
    /// this run (SelectedSupportKey) is overwritten after the question; a
    /// foreign one refused with "... Check <checkWhere> -> System settings";
    /// else the row, parts list and extra items in
    /// one project transaction and the counter K_LFD_NR + 1 in one global
    /// transaction, then the saved box and the warnings. A database failure
    /// ends the program through SaveFailed.
    TNewDrawingSave StoreAsNewDrawing(const QString &checkWhere);
    /// In one project transaction: the row of `key` written, its parts list
    /// and extra items deleted and written again. False (ListsStored) when
    /// SavePartList answered False.
    bool RewriteStoredSupport(std::int64_t key);
    /// What the rows cannot hold, refused in a box before anything is
    /// written; false then.
    bool SupportStorable();
    /// The failure of a save transaction: the restart question, then the end.
    [[noreturn]] void SaveFailed(const QString &reason);
    /// Whether the support on screen is not stored (Save enabled).
    virtual bool SupportUnsaved() const = 0;
    /// The window's save.
    virtual void SaveSupportClick() = 0;

    /// The hanger-mark dialog closed (`before` is SupportHangerMark() before it).
    virtual void HangerMarkEdited(const QString &before) = 0;
    int RunDialog(QDialog &dialog);
    /// Centres a dialog on the window.
    void Centre(QWidget *dialog);

    bool eventFilter(QObject *watched, QEvent *event) override;
    /// Status tips (a menu item under the mouse) go to the status bar.
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    /// A command the window offers but cannot run: disabled, and the menu
    /// item under the mouse says why in the status bar (and its tool tip).
    void DisableWithReason(QAction *action, const QString &reason);

    QAction *AddAction(QMenu *menu, const char *name, const QString &caption, bool checkable = false);
    QToolButton *AddButton(QToolBar *bar, QAction *action, const char *name, const QString &text);

private:
    bool fHidingForStep = false;
    bool fBackFromStep = false;
    void BuildControls();
    void ToggleRecordFlag(std::uint8_t &flag, bool &kcopy);
    void KeyPress(int key, bool &handled);
    std::map<QAction *, QToolButton *> fButtons;
};
