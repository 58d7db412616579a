/*
 * Shows the current support's drawing sheet on screen, zoomed and panned, and prints it. The
 * shared base form composes the sheet into a cached image through ZapraDrwPage; menu marks, scroll
 * bars, slider and timers only mark that image as outdated, and the next paint composes it again.
 * The review adds a selection list and paging, while the stored drawing's preview shows what its
 * opener already holds. The forms share global records such as KFields, PrintSettings, Uebergabe2
 * and CurrentSupportKeyText, so these must be filled before a paint. The two functions at the end
 * set the mode flag before building their window, because the review reads it once in its
 * constructor.
 */
#include "sheets/gui/MIV3V.h"

#include "sheets/gui/DrawingWindowBase.h"

#include "common/diafeld.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/gui/WaitCursor.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/print/Printer.h"
#include "sheets/DesignCodeNote.h"
#include "sheets/gui/MIV3VMOD.h"
#include "sheets/gui/MIV6.h"
#include "sheets/gui/Zoom.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>
#include <QSlider>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace {

QWidget *NewPanel(QWidget *owner, const char *name)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// The item is only created here and belongs to `owner`; the caller still has to add it to a menu.
// A checkable item starts unchecked.
QAction *NewItem(QObject *owner, const char *name, const QString &caption, bool check = false)
{
    auto *item = new QAction(caption, owner);
    item->setObjectName(QLatin1String(name));
    item->setCheckable(check);
    return item;
}

// A one-character flag counts as not set when it holds a space or a NUL, so both an emptied and a
// zeroed record field read as blank.
bool Blank(const TFixedChars<1> &field)
{
    return field[0] == u' ' || field[0] == u'\0';
}

// The field is read by its length and not up to a terminator; white space is then cut off at both
// ends.
QString TrimmedHangerMark()
{
    return QString::fromUtf16(KFields.K_POS_NR.data(), static_cast<qsizetype>(KFields.K_POS_NR.size())).trimmed();
}

} // namespace

// ---- paint box

TSheetPaintBox::TSheetPaintBox(QWidget *owner)
    : QWidget(owner)
{
    // The image covers the widget at each paint, so Qt need not erase the background first;
    // erasing would only flicker.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Only marks the image and asks for a paint. Several calls within one event handler therefore cost
// a single composition, done when Image() is next asked for.
void TSheetPaintBox::Invalidate()
{
    fDirty = true;
    update();
}

// Composes the sheet only when it was invalidated or the widget changed size; otherwise the stored
// image is returned, so uncovering the window costs no redraw.
const QImage &TSheetPaintBox::Image()
{
    if (fDirty || fImage.size() != size()) {
        // At least 1 x 1 pixel, because a QImage of size zero is a null image that cannot be
        // painted on.
        fImage = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_RGB32);
        // Qt derives an image's resolution from its dots per metre, and text given in points is
        // scaled by it. With 96 dpi this gives 96 / 0.0254 = 3779.5, rounded to 3780.
        const int dpmX = qRound(logicalDpiX() / 0.0254);
        const int dpmY = qRound(logicalDpiY() / 0.0254);
        fImage.setDotsPerMeterX(dpmX);
        fImage.setDotsPerMeterY(dpmY);
        // A new QImage holds undefined pixels, and Compose may return without drawing; the fill
        // makes that case a white pane.
        fImage.fill(Qt::white);
        // Cleared before Compose runs, so that an Invalidate() during the composition is kept and
        // leads to another one.
        fDirty = false;
        ++fComposeCount;
        if (Compose)
            Compose(fImage);
    }
    return fImage;
}

void TSheetPaintBox::paintEvent(QPaintEvent *)
{
    const QImage &image = Image();
    QPainter painter(this);
    painter.drawImage(0, 0, image);
}

// ---- what the review and the preview share

TSheetViewForm::TSheetViewForm(QWidget *owner, bool review)
    : TTravikForm(owner)
    , fReview(review)
{
    resize(900, 650);

    MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    miExit = NewItem(this, review ? "miExit" : "Exit", QStringLiteral("E&xit"));
    miExit->setStatusTip(QStringLiteral("Return to main menu"));
    miExit->setToolTip(QStringLiteral("Return to main menu"));
    MainMenu1->addAction(miExit);

    Panel1 = NewPanel(this, "Panel1");
    Panel1->setAutoFillBackground(true);
    QPalette white = Panel1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Panel1->setPalette(white);
    PaintBox1 = new TSheetPaintBox(Panel1);
    PaintBox1->setObjectName(QStringLiteral("PaintBox1"));
    // Runs only at a paint, thus after the derived constructor has created the menu items that
    // PaintSheet reads.
    PaintBox1->Compose = [this](QImage &image) { PaintSheet(image); };
    auto *panel1Layout = new QVBoxLayout(Panel1);
    panel1Layout->setContentsMargins(0, 0, 0, 0);
    panel1Layout->addWidget(PaintBox1);

    Panel3 = NewPanel(this, "Panel3");
    Panel3->setFixedWidth(21);
    vertScrollBar = new QScrollBar(Qt::Vertical, Panel3);
    vertScrollBar->setObjectName(QStringLiteral("vertScrollBar"));
    // The value is the percentage of the drawn sheet that lies left of or above the pane;
    // PaintSheet turns it into the negative origin.
    vertScrollBar->setRange(0, 100);
    vertScrollBar->setPageStep(10);
    // Without focus on the bars and the slider the arrow keys reach the form's keyPressEvent,
    // which zooms, pans or pages with them.
    vertScrollBar->setFocusPolicy(Qt::NoFocus);
    auto *panel3Layout = new QVBoxLayout(Panel3);
    panel3Layout->setContentsMargins(0, 0, 0, 0);
    panel3Layout->addWidget(vertScrollBar);

    Panel2 = NewPanel(this, "Panel2");
    Panel2->setFixedHeight(58);
    horizScrollBar = new QScrollBar(Qt::Horizontal, Panel2);
    horizScrollBar->setObjectName(QStringLiteral("horizScrollBar"));
    horizScrollBar->setRange(0, 100);
    horizScrollBar->setPageStep(1);
    horizScrollBar->setFocusPolicy(Qt::NoFocus);
    TrackBar1 = new QSlider(Qt::Horizontal, Panel2);
    TrackBar1->setObjectName(QStringLiteral("TrackBar1"));
    // The slider holds tenths of the magnification: 10 is 1.0, the whole sheet in the pane, and
    // 100 is 10.0.
    TrackBar1->setRange(10, 100);
    TrackBar1->setValue(10);
    TrackBar1->setPageStep(10);
    TrackBar1->setTickPosition(QSlider::TicksBelow);
    TrackBar1->setTickInterval(10);
    TrackBar1->setFixedWidth(257);
    TrackBar1->setFocusPolicy(Qt::NoFocus);
    auto *panel2Layout = new QVBoxLayout(Panel2);
    panel2Layout->setContentsMargins(0, 0, 0, 0);
    panel2Layout->setSpacing(2);
    panel2Layout->addWidget(horizScrollBar);
    panel2Layout->addWidget(TrackBar1, 0, Qt::AlignLeft);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));

    auto *middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(Panel1, 1);
    middle->addWidget(Panel3);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(MainMenu1);
    layout->addLayout(middle, 1);
    layout->addWidget(Panel2);
    layout->addWidget(StatusBar1);

    // The two timers take turns: Timer1 watches size and scroll position while the application is
    // active, Timer2 waits for it to become active again. Neither is started here.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(100);
    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setInterval(100);
    connect(Timer1, &QTimer::timeout, this, &TSheetViewForm::TimerTick);
    connect(Timer2, &QTimer::timeout, this, &TSheetViewForm::Timer2Tick);

    connect(miExit, &QAction::triggered, this, [this] { done(QDialog::Rejected); });
    // The handlers are connected after ranges and start values are set, so that the set-up itself
    // triggers no refresh.
    connect(horizScrollBar, &QScrollBar::valueChanged, this, [this] { ScrollBarChanged(horizScrollBar); });
    connect(vertScrollBar, &QScrollBar::valueChanged, this, [this] { ScrollBarChanged(vertScrollBar); });
    connect(TrackBar1, &QSlider::valueChanged, this, &TSheetViewForm::TrackBarChanged);
}

TSheetViewForm::~TSheetViewForm() = default;

void TSheetViewForm::SetCheckedSilently(QAction *item, bool checked)
{
    // Only the mark changes: the item's handler would change the drawing
    // records and repaint.
    const QSignalBlocker blocker(item);
    item->setChecked(checked);
}

// Sets the marks without touching the drawing records. Ten flags of the same type follow each
// other in an order that differs from the menu's, so a swapped argument compiles unnoticed;
// compare each call with this list.
void TSheetViewForm::SetPrintLayoutOptions(bool bmit_pos_nr, bool bmit_muttern_pos_nr, bool bK_PLAN_KZ,
                                           bool bK_VORSP_KZ, bool bK_KOOR_KZ, bool bK_NORDP_KZ, bool bK_RAHMEN_KZ,
                                           bool bK_SEITEN_KZ, bool bAnsicht_KZ, bool bmit_bemass)
{
    SetCheckedSilently(miPositionnumbersofsupportparts, bmit_pos_nr);
    SetCheckedSilently(miPositionsnumbersofhexagonalnuts, bmit_muttern_pos_nr);
    miPositionsnumbersofhexagonalnuts->setEnabled(miPositionsnumbersofhexagonalnuts->isChecked());
    SetCheckedSilently(miDimensions, bmit_bemass);
    SetCheckedSilently(miLocationplan, bK_PLAN_KZ);
    SetCheckedSilently(miPresetangulation, bK_VORSP_KZ);
    SetCheckedSilently(miCoordinateaxis, bK_KOOR_KZ);
    SetCheckedSilently(miNorthdirectionarrow, bK_NORDP_KZ);
    SetCheckedSilently(miLookingdirection, bAnsicht_KZ);
    SetCheckedSilently(miFrame, bK_RAHMEN_KZ);
    SetCheckedSilently(miSideview, bK_SEITEN_KZ);
}

// Hands the named marks over by position; this is the place to adapt when the order of the long
// parameter list changes.
void TSheetViewForm::SetPrintLayoutOptions(const TPrintLayoutMarks &m)
{
    SetPrintLayoutOptions(m.Positions, m.NutPositions, m.LocationPlan, m.PresetAngulation, m.CoordinateAxis,
                          m.NorthArrow, m.Frame, m.SideView, m.LookingDirection, m.Dimensions);
}

// Must run before SetPrintLayoutOptions and before the first paint, since both use the items
// created here. `loupeName` becomes the object name of the loupe item, which differs between the
// two windows.
void TSheetViewForm::BuildLayoutMenu(const char *loupeName)
{
    QMenu *layoutMenu = MainMenu1->addMenu(QStringLiteral("Print layout options"));
    miPrintlayoutoptions = layoutMenu->menuAction();
    miPrintlayoutoptions->setObjectName(QStringLiteral("miPrintlayoutoptions"));
    miDimensions = NewItem(this, "miDimensions", QStringLiteral("Dimensions"), true);
    miPositionnumbersofsupportparts =
        NewItem(this, "miPositionnumbersofsupportparts", QStringLiteral("Position numbers of support parts"), true);
    miPositionsnumbersofhexagonalnuts = NewItem(this, "miPositionsnumbersofhexagonalnuts",
                                                QStringLiteral("Positions numbers of hexagonal nuts"), true);
    miLocationplan = NewItem(this, "miLocationplan", QStringLiteral("Location plan"), true);
    miPresetangulation = NewItem(this, "miPresetangulation", QStringLiteral("Pre-set angulation"), true);
    miCoordinateaxis = NewItem(this, "miCoordinateaxis", QStringLiteral("Coordinate axis"), true);
    miNorthdirectionarrow = NewItem(this, "miNorthdirectionarrow", QStringLiteral("North direction arrow"), true);
    miLookingdirection = NewItem(this, "miLookingdirection", QStringLiteral("Looking direction"), true);
    miFrame = NewItem(this, "miFrame", QStringLiteral("Frame"), true);
    miSideview = NewItem(this, "miSideview", QStringLiteral("Side view"), true);
    layoutMenu->addAction(miDimensions);
    layoutMenu->addAction(miPositionnumbersofsupportparts);
    layoutMenu->addAction(miPositionsnumbersofhexagonalnuts);
    layoutMenu->addSeparator();
    for (QAction *item : {miLocationplan, miPresetangulation, miCoordinateaxis, miNorthdirectionarrow,
                          miLookingdirection})
        layoutMenu->addAction(item);
    layoutMenu->addSeparator();
    layoutMenu->addAction(miFrame);
    layoutMenu->addSeparator();
    layoutMenu->addAction(miSideview);
    miPrint = NewItem(this, "miPrint", QStringLiteral("Print"));
    miLoupe = NewItem(this, loupeName, QStringLiteral("Loupe"));
    MainMenu1->addAction(miPrint);
    MainMenu1->addAction(miLoupe);

    // Printing reports a failure in a message box through Guarded, as it is started once by the
    // user, unlike a paint.
    connect(miPrint, &QAction::triggered, this, [this] { Guarded([this] { PrintSheet(); }); });
    // Dimensions and position numbers are not arguments of Generate, so their handlers write them
    // to Uebergabe2 before refreshing. The connection is to triggered, which comes from the user's
    // choice and not from setChecked.
    connect(miDimensions, &QAction::triggered, this, [this](bool on) {
        Uebergabe2.ShowDimensions = on ? 1 : 0;
        Refresh();
    });
    // Switching the part numbers takes the nut numbers along in both directions: off clears and
    // disables the nut item, on checks and enables it. After that the nuts can be switched off on
    // their own.
    connect(miPositionnumbersofsupportparts, &QAction::triggered, this, [this](bool on) {
        Uebergabe2.ShowPositions = on ? 1 : 0;
        Uebergabe2.ShowNutPositions = on ? 1 : 0;
        SetCheckedSilently(miPositionsnumbersofhexagonalnuts, on);
        miPositionsnumbersofhexagonalnuts->setEnabled(on);
        Refresh();
    });
    connect(miPositionsnumbersofhexagonalnuts, &QAction::triggered, this, [this](bool on) {
        Uebergabe2.ShowNutPositions = on ? 1 : 0;
        Refresh();
    });
    // These marks are read from the menu items at each paint and passed to Generate, so a refresh
    // is enough.
    for (QAction *item : {miLocationplan, miPresetangulation, miCoordinateaxis, miNorthdirectionarrow,
                          miLookingdirection, miFrame, miSideview})
        connect(item, &QAction::triggered, this, [this] { Refresh(); });
}

// Width of the whole sheet at the present magnification, less a margin of 10 pixels. A pane 800
// wide gives 790 at slider 10 and 800 * 2.0 - 10 = 1590 at slider 20.
int TSheetViewForm::DrawWidth() const
{
    return static_cast<int>(std::trunc(PaintBox1->width() * (TrackBar1->value() / 10.0) - 10));
}

// As DrawWidth, with a margin of 50 pixels: a pane 600 high gives 550 at slider 10 and 1150 at
// slider 20. The result is zero or negative for a very low pane, which PaintSheet checks.
int TSheetViewForm::DrawHeight() const
{
    return static_cast<int>(std::trunc(PaintBox1->height() * (TrackBar1->value() / 10.0) - 50));
}

// Draws the sheet in its full magnified size with a shifted origin; the image clips what lies
// outside the pane.
void TSheetViewForm::PaintSheet(QImage &image)
{
    if (!MayPaint())
        return;
    // A pane too small for a sheet (a minimised window, a narrow split)
    // shows nothing rather than failing at every paint.
    const int width = DrawWidth();
    const int height = DrawHeight();
    if (width <= 0 || height <= 0)
        return;
    // With a sheet width of 1590 and the bar at 50 the origin is -795, so the left half of the
    // sheet lies outside the pane.
    const int originX = static_cast<int>(std::trunc(-width * horizScrollBar->value() / 100.0));
    const int originY = static_cast<int>(std::trunc(-height * vertScrollBar->value() / 100.0));
    QString error;
    try {
        zapra::gdi::QPainterDeviceContext dc(image);
        // The arguments match those in PrintSheet except for the target, size, origin and the
        // second of the two fixed flags. A new sheet option has to go into both calls, or screen
        // and paper differ.
        ZapraDrwPage.Generate(dc, width, height, originX, originY, PrintSettings.PRS_EINHEIT, PrintSettings.TGKURS,
                              PrintSettings.PREISE, miLocationplan->isChecked(), miCoordinateaxis->isChecked(),
                              miPresetangulation->isChecked(), miNorthdirectionarrow->isChecked(),
                              miLookingdirection->isChecked(), miFrame->isChecked(), KFields.K_S_Y_KZ,
                              KFields.K_S_CS_KZ, true, true, miSideview->isChecked(), zapra::gdi::clWhite);
    } catch (const std::exception &e) {
        // A paint cannot show a box (it would come again at every paint):
        // the reason stands in the status line.
        error = QString::fromUtf8(e.what());
    }
    // The status line is written only when the reason changes. A paint that succeeds after a
    // failure has an empty reason, which clears the old message.
    if (error != fLastError) {
        fLastError = error;
        StatusBar1->showMessage(error);
    }
}

void TSheetViewForm::Refresh()
{
    PaintBox1->Invalidate();
}

// Prints what the menu marks show, but as the full page: zoom and pan of the window are not used.
// Orientation and title are set before BeginDoc, so they apply to the job about to start.
void TSheetViewForm::PrintSheet()
{
    zapra::print::TPrinter &printer = zapra::print::Printer();
    printer.SetOrientation(zapra::print::TPrinterOrientation::Landscape);
    // A support not stored yet has no key of its own: its number then
    // comes from the user and running numbers.
    const std::int64_t key =
        KFields.K_F_NR_AUS != 0 ? KFields.K_F_NR_AUS : ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    printer.SetTitle(QStringLiteral("ZAPRA V10 - ") + DrawingNumberFromKey(key));
    if (!printer.BeginDoc())
        return;
    try {
        ZapraDrwPage.Generate(printer.Canvas(), printer.PageWidth(), printer.PageHeight(), 0, 0,
                              PrintSettings.PRS_EINHEIT, PrintSettings.TGKURS, PrintSettings.PREISE,
                              miLocationplan->isChecked(), miCoordinateaxis->isChecked(),
                              miPresetangulation->isChecked(), miNorthdirectionarrow->isChecked(),
                              miLookingdirection->isChecked(), miFrame->isChecked(), KFields.K_S_Y_KZ,
                              KFields.K_S_CS_KZ, true, false, miSideview->isChecked(), zapra::gdi::clWhite);
    } catch (...) {
        // The job is closed before the exception goes on to Guarded; otherwise the printer would
        // still have an open document at the next print.
        printer.EndDoc();
        throw;
    }
    printer.EndDoc();
}

// Runs the loupe modally with FZOOM pointing to it for as long as it exists.
void TSheetViewForm::OpenLoupe()
{
    // Declared before the loupe and so destroyed after it, also when exec() throws: FZOOM does not
    // keep the address of a dead window. The loop empties the whole stack of override cursors, so
    // one set by a caller would be lost too.
    struct TRestore
    {
        ~TRestore()
        {
            FZOOM = nullptr;
            while (QApplication::overrideCursor() != nullptr)
                QApplication::restoreOverrideCursor();
        }
    } restore;
    TFZOOM loupe(this);
    FZOOM = &loupe;
    CopyFormSizeAndState(this, &loupe);
    loupe.exec();
}

// Qt does not support exceptions that leave a slot, so work started from a menu, key or timer runs
// in here. Only std::exception is turned into a message; other types pass through.
void TSheetViewForm::Guarded(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &e) {
        FormMsgErrorOk(this, QString::fromUtf8(e.what()));
    }
}

void TSheetViewForm::ScrollBarChanged(QScrollBar *bar)
{
    // No panning at magnification 1.0: the bar jumps back.
    if (TrackBar1->value() == TrackBar1->minimum() && bar->value() != bar->minimum()) {
        // Setting the bar back emits valueChanged again. That nested call finds the bar at its
        // minimum and does the refresh, so this one can return.
        bar->setValue(bar->minimum());
        return;
    }
    Refresh();
}

// Back at magnification 1.0 the bars return to their start, since the whole sheet fits and an old
// pan would push it out of the pane.
void TSheetViewForm::TrackBarChanged()
{
    if (TrackBar1->value() == TrackBar1->minimum()) {
        horizScrollBar->setValue(horizScrollBar->minimum());
        vertScrollBar->setValue(vertScrollBar->minimum());
    }
    Refresh();
}

// Shift with an arrow key changes the magnification by 1.0, Ctrl with an arrow key pans by one
// page step. Returns true only when the key was used; the caller may then give it no other
// meaning. Shift and Ctrl together match neither case, and Alt is ignored.
bool TSheetViewForm::ZoomOrPanKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    const int key = event->key();
    // Clamped to the control's range: a slider at 95 moved by 10 stops at 100.
    const auto moveBy = [](QAbstractSlider *control, int delta) {
        control->setValue(std::clamp(control->value() + delta, control->minimum(), control->maximum()));
    };
    if (mods == Qt::ShiftModifier) {
        if (key == Qt::Key_Left || key == Qt::Key_Down) {
            moveBy(TrackBar1, -10);
            Refresh();
            return true;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Right) {
            moveBy(TrackBar1, 10);
            Refresh();
            return true;
        }
    }
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_Left: moveBy(horizScrollBar, -horizScrollBar->pageStep()); break;
        case Qt::Key_Right: moveBy(horizScrollBar, horizScrollBar->pageStep()); break;
        case Qt::Key_Up: moveBy(vertScrollBar, -vertScrollBar->pageStep()); break;
        case Qt::Key_Down: moveBy(vertScrollBar, vertScrollBar->pageStep()); break;
        default: return false;
        }
        Refresh();
        return true;
    }
    return false;
}

// Escape goes through done(), so the timers stop on this way out too.
void TSheetViewForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    TTravikForm::keyPressEvent(event);
}

void TSheetViewForm::closeEvent(QCloseEvent *event)
{
    isSelected = false;
    TTravikForm::closeEvent(event);
}

// Stops both timers before the dialog ends, because a hidden form must not go on polling and
// refreshing.
void TSheetViewForm::done(int result)
{
    isSelected = false;
    Timer1->stop();
    Timer2->stop();
    TTravikForm::done(result);
}

// Polls every 100 ms. When the application loses the focus it hands over to Timer2, which
// refreshes once on return and starts this timer again.
void TSheetViewForm::TimerTick()
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive) {
        Timer2->start();
        Timer1->stop();
    }
    // Nothing to follow until a drawing has been chosen; FormActivate and the loading methods set
    // the flag.
    if (!isSelected)
        return;
    // The last seen values are stored with the refresh, so one change leads to one refresh and not
    // to one per tick.
    if (vertScrollBar->value() != VertScrolPos || width() != X_SIZE || height() != Y_SIZE) {
        VertScrolPos = vertScrollBar->value();
        X_SIZE = width();
        Y_SIZE = height();
        Refresh();
    }
}

void TSheetViewForm::Timer2Tick()
{
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    Refresh();
    Timer2->stop();
    Timer1->start();
}

// ---- the review

TFMIV3V::TFMIV3V(QWidget *owner)
    : TSheetViewForm(owner, true)
{
    setObjectName(QStringLiteral("FMIV3V"));
    miSelect = NewItem(this, "miSelect", QStringLiteral("&Select"));
    miModify = NewItem(this, "miModify", QStringLiteral("Modify"));
    MainMenu1->addAction(miSelect);
    MainMenu1->addAction(miModify);
    BuildLayoutMenu("miLoupe");
    connect(miSelect, &QAction::triggered, this, [this] { Guarded([this] { Select(); }); });
    connect(miModify, &QAction::triggered, this, [this] { done(QDialog::Accepted); });
    // The loupe runs inside OwnModal, so that coming back from it does not count as a new
    // activation of the review.
    connect(miLoupe, &QAction::triggered, this, [this] { OwnModal([this] { OpenLoupe(); }); });

    // ---- FormCreate
    ReviewSelectionEnabled = DrawingWindowNormalMode;
    // Stays null when the review serves as a preview; Select() then returns at once.
    FSELECT = nullptr;
    if (ReviewSelectionEnabled) {
        // The list's rows read at its creation do not make a support current
        // yet: the first activation still opens the list.
        const QString current = CurrentSupportKeyText;
        FSELECT = new TFSELECT(this);
        CurrentSupportKeyText = current;
        // The user's defaults, but the print unit and the preselection flag
        // of the support record stay.
        const char16_t unit = PrintSettings.DRCK_EH_KZ;
        const bool preselected = KFields.K_VGB_KZ;
        LoadUserDefaults();
        PrintSettings.DRCK_EH_KZ = unit;
        KFields.K_VGB_KZ = preselected;
    }
    isSelected = false;
    miSelect->setEnabled(ReviewSelectionEnabled);
    // Start values with everything switched on; loading a drawing or the opener's marks replace
    // them.
    SetPrintLayoutOptions(true, true, true, true, true, true, true, true, true, true);
    Timer1->start();
}

TFMIV3V::~TFMIV3V() = default;

// Keeps the three parts because later loads pass fProjectName again when they rebuild the title
// for another drawing. The base version runs first, then its subtitle is read and "Review" put in
// front.
void TFMIV3V::SetCaptionSubTitle(const QString &ProjectName, const QString &ZapraDrwNo, const QString &HangerMarkNo)
{
    fProjectName = ProjectName;
    fZapraDrwNo = ZapraDrwNo;
    fHangerMarkNo = HangerMarkNo;
    TSheetViewForm::SetCaptionSubTitle(ProjectName, ZapraDrwNo, HangerMarkNo);
    SetBuiltSubTitle(TranslatedWindowText(QStringLiteral("Review")) + QLatin1Char(' ') + SubTitle());
}

// Wraps dialogs the review opens itself. While one runs, the counter blocks activations, and it
// may be nested; afterwards the flag swallows the activation that the closing dialog causes.
// Without this, cancelling the selection list with no support chosen would open it again at once.
void TFMIV3V::OwnModal(const std::function<void()> &work)
{
    ++fOwnModal;
    struct TEnd
    {
        TFMIV3V *form;
        ~TEnd()
        {
            --form->fOwnModal;
            // Set in the destructor, so that it also happens when `work` throws.
            form->fSkipActivation = true;
        }
    } end{this};
    work();
}

bool TFMIV3V::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        // One skipped activation uses up the flag; the next one counts again.
        if (fSkipActivation || fOwnModal > 0)
            fSkipActivation = false;
        else
            QTimer::singleShot(0, this, [this] { Guarded([this] { FormActivate(); }); });
    }
    return TSheetViewForm::event(event);
}

void TFMIV3V::showEvent(QShowEvent *event)
{
    TSheetViewForm::showEvent(event);
    fActivatedSinceShow = false;
    // Offscreen and on some window systems a shown window is not activated:
    // the activation then runs once after the show.
    QTimer::singleShot(0, this, [this] {
        // If a real activation has run in the meantime, the flag is set and nothing is done twice.
        if (!fActivatedSinceShow && isVisible())
            Guarded([this] { FormActivate(); });
    });
}

// Without a current support the review opens its list; with one it shows that support from the
// records as they are, without reading them again.
void TFMIV3V::FormActivate()
{
    // A call queued earlier can arrive while the list or another own dialog is already open; it
    // must not open a second one.
    if (fOwnModal > 0)
        return;
    fActivatedSinceShow = true;
    // The present size and position become the base for TimerTick, which otherwise would see a
    // change at its first tick.
    X_SIZE = width();
    Y_SIZE = height();
    VertScrolPos = vertScrollBar->value();
    HorzScrolPos = horizScrollBar->value();
    if (CurrentSupportKeyText.isEmpty()) {
        // Only the review chooses: a preview shows its opener's support.
        if (ReviewSelectionEnabled)
            Select();
    } else {
        isSelected = true;
        Refresh();
    }
    Refresh();
}

// Lets the user choose a drawing and takes over the list's rows as the order for paging. A
// cancelled list leaves the drawing and the paging order as they were.
void TFMIV3V::Select()
{
    if (FSELECT == nullptr)
        return;
    {
        // The wait cursor ends with this block, so that the list itself appears with the normal
        // cursor.
        TWaitCursorScope wait;
        // Centred over the review and level with its top: a review at x = 100, 900 wide, and a
        // list 300 wide give 100 + 450 - 150 = 400.
        FSELECT->move(x() + width() / 2 - FSELECT->width() / 2, y());
        FSELECT->resize(FSELECT->width(), height());
    }
    OwnModal([this] { Selected = FSELECT->exec() == QDialog::Accepted ? 1 : 2; });
    if (Selected != 1) {
        Refresh();
        return;
    }
    TWaitCursorScope wait;
    ClickList.clear();
    for (const std::int64_t key : FSELECT->RowKeys())
        ClickList.append(QString::number(key));
    // -1 when the current key is not among the rows. Page() copes with it: a step forward goes to
    // the first row, a step back to the last.
    ClickListIdx = static_cast<int>(ClickList.indexOf(CurrentSupportKeyText));
    isSelected = true;
    LoadSelectedDrawing();
}

// Takes the zoom in tenths; 0 means no stored zoom and becomes 1.0. The callers cut off further
// digits, so a zoom of 1.25 comes back as 12 tenths, thus 1.2.
void TFMIV3V::PutViewBack(std::int32_t panX, std::int32_t panY, std::int32_t angle, int zoomTenths)
{
    Uebergabe2.PanX = panX;
    Uebergabe2.PanY = panY;
    Uebergabe2.Angle = angle;
    Uebergabe2.Zoom = static_cast<float>((zoomTenths == 0 ? 10 : zoomTenths) / 10.0);
}

// Loads the chosen support and sets the menu marks from it. The record is read first because the
// configuration is looked up by its K_A_NR.
void TFMIV3V::LoadSelectedDrawing()
{
    ClearPartBuffer();
    ReadSupportRecord();
    ABHGLesen(KFields.K_A_NR);
    ResetDesignCodeNote();
    ClearExtraItems();
    // Pan, angle and zoom are set aside after the record is read and put back at the end, so that
    // filling the transfer records cannot change the drawing's view.
    const std::int32_t panX = Uebergabe2.PanX;
    const std::int32_t panY = Uebergabe2.PanY;
    const std::int32_t angle = Uebergabe2.Angle;
    const int zoomTenths = static_cast<int>(std::trunc(Uebergabe2.Zoom * 10));
    FillUebergabeRecords();
    LoadPartList();
    LoadExtraItems();
    SetPrintLayoutOptions(Uebergabe2.ShowPositions != 0, Uebergabe2.ShowNutPositions != 0, KFields.K_PLAN_KZ,
                          PrintSettings.VORSP_KZ, PrintSettings.KOOR_KZ, PrintSettings.NORDP_KZ,
                          PrintSettings.RAHMEN_KZ, KFields.K_SEITEN_KZ, !Blank(KFields.K_LOOK_KZ),
                          Uebergabe2.ShowDimensions != 0);
    SetCaptionSubTitle(fProjectName, DrawingNumberFromKeyText(CurrentSupportKeyText), TrimmedHangerMark());
    PutViewBack(panX, panY, angle, zoomTenths);
    Refresh();
}

// Reads the current support afresh, for a key press or after paging. Old results, parts and extra
// items are cleared first, so nothing of the previous drawing remains. Unlike LoadSelectedDrawing
// it leaves the menu marks as they stand.
void TFMIV3V::Reload()
{
    SelectedSupportKey = CurrentSupportKeyText.toLongLong();
    isSelected = true;
    // Clearing the support also switches prices off; they are the user's
    // option (read when the review opened), not the drawing's, so the next
    // drawing shows its prices as the first did.
    {
        // The price options are kept by this object until the end of the block, so it needs a name
        // and must enclose the clearing.
        const TKeepUserPriceOptions prices;
        ClearSupportRecord();
    }
    ClearSupportResults();
    ClearPartList();
    ClearExtraItems();
    ClearPartBuffer();
    ReadSupportRecord();
    // The configuration of this drawing, not the one paged away from (the
    // sheet's side view depends on it).
    ABHGLesen(KFields.K_A_NR);
    ResetDesignCodeNote();
    // Taken after ReadSupportRecord and before FillUebergabeRecords, as in LoadSelectedDrawing;
    // moved elsewhere, the view of another drawing or of the fill would be put back.
    const std::int32_t panX = Uebergabe2.PanX;
    const std::int32_t panY = Uebergabe2.PanY;
    const std::int32_t angle = Uebergabe2.Angle;
    const int zoomTenths = static_cast<int>(std::trunc(Uebergabe2.Zoom * 10));
    LoadPartList();
    LoadExtraItems();
    FillUebergabeRecords();
    // The title names the drawing shown, also after paging to another one.
    SetCaptionSubTitle(fProjectName, DrawingNumberFromKeyText(CurrentSupportKeyText), TrimmedHangerMark());
    PutViewBack(panX, panY, angle, zoomTenths);
    Refresh();
}

// Only moves to the neighbouring key; the caller has to run Reload() to show it. At either end a
// message appears and the list goes round: with 3 rows, a step forward from index 2 leads to index
// 0.
void TFMIV3V::Page(int step)
{
    if (ClickList.isEmpty())
        return;
    const int last = static_cast<int>(ClickList.size()) - 1;
    if (step > 0) {
        if (ClickListIdx >= last) {
            OwnModal([this] { FormMsgInfoOk(this, QStringLiteral("End point of record")); });
            ClickListIdx = 0;
        } else {
            ++ClickListIdx;
        }
    } else {
        if (ClickListIdx <= 0) {
            OwnModal([this] { FormMsgInfoOk(this, QStringLiteral("Start point of record")); });
            ClickListIdx = last;
        } else {
            --ClickListIdx;
        }
    }
    CurrentSupportKeyText = ClickList[ClickListIdx];
    // The new drawing starts as a whole sheet, without the zoom and pan used for the previous one.
    TrackBar1->setValue(10);
    horizScrollBar->setValue(0);
    vertScrollBar->setValue(0);
}

// Order matters: Escape closes before anything is read, then zoom and pan take their combinations,
// and only plain arrow keys page. A paging key goes on to the reload below, which loads the new
// key.
void TFMIV3V::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        done(QDialog::Rejected);
        return;
    }
    if (ZoomOrPanKey(event))
        return;
    const bool plain = (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) == 0;
    if (plain && ReviewSelectionEnabled && !ClickList.isEmpty()) {
        if (key == Qt::Key_Up || key == Qt::Key_Right)
            Page(1);
        else if (key == Qt::Key_Left || key == Qt::Key_Down)
            Page(-1);
    }
    // Any other key reads the drawing again; a modifier pressed on its own
    // is only the start of a combination.
    const bool modifierOnly = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
                              || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    // Not done in a review used as preview: the opener's records may differ from the stored
    // drawing and must not be overwritten by a read.
    if (ReviewSelectionEnabled && !modifierOnly && !CurrentSupportKeyText.isEmpty())
        Guarded([this] { Reload(); });
    event->accept();
}

// ---- the stored drawing's preview

TFMIV3VMOD::TFMIV3VMOD(QWidget *owner)
    : TSheetViewForm(owner, false)
{
    setObjectName(QStringLiteral("FMIV3VMOD"));
    BuildLayoutMenu("Loupe1");
    connect(miLoupe, &QAction::triggered, this, [this] { OpenLoupe(); });

    // ---- FormCreate: the marks from the support as the opener holds it.
    SetPrintLayoutOptions(Uebergabe2.ShowPositions != 0, Uebergabe2.ShowNutPositions != 0, KFields.K_PLAN_KZ,
                          PrintSettings.VORSP_KZ, PrintSettings.KOOR_KZ, PrintSettings.NORDP_KZ,
                          PrintSettings.RAHMEN_KZ, KFields.K_SEITEN_KZ, !Blank(KFields.K_LOOK_KZ),
                          Uebergabe2.ShowDimensions != 0);
}

void TFMIV3VMOD::showEvent(QShowEvent *event)
{
    TSheetViewForm::showEvent(event);
    // Size and bar positions at the show are the values TimerTick compares with.
    VertScrolPos = vertScrollBar->value();
    HorzScrolPos = horizScrollBar->value();
    X_SIZE = width();
    Y_SIZE = height();
    Start = true;
    Refresh();
}

// ---- entry points of the drawing windows

namespace {

/// Shows `window` modally in place of `opener`, which takes back size and
/// state and shows itself again also when the window fails.
int ShowInPlaceOf(TTravikForm &opener, TSheetViewForm &window)
{
    window.SetSizeAndState(opener.SizeAndState());
    // Created before the opener is hidden, so that every way out from here on, also an exception,
    // brings it back with the size the user gave the window.
    struct TBack
    {
        TTravikForm &opener;
        TSheetViewForm &window;
        ~TBack()
        {
            opener.SetSizeAndState(window.SizeAndState());
            opener.show();
        }
    } back{opener, window};
    // Drawing windows have their own way of hiding for a following step; other forms are simply
    // hidden.
    if (auto *drawing = dynamic_cast<TDrawingWindowBase *>(&opener))
        drawing->HideForStep();
    else
        opener.hide();
    return window.exec();
}

} // namespace

// Uses the review as a preview of the support the opener is working on, with the opener's marks.
int ShowReviewAsPreview(TTravikForm &opener, const TPrintLayoutMarks &marks)
{
    // The menu handlers write to Uebergabe2, so a copy is put back at the end. It is declared
    // before the review and therefore restored after that window is gone.
    const TUebergabe2 view = Uebergabe2;
    struct TViewBack
    {
        const TUebergabe2 &view;
        ~TViewBack() { Uebergabe2 = view; }
    } viewBack{view};
    // With a key present, FormActivate shows the records instead of looking for a selection.
    CurrentSupportKeyText = ComposeSupportKeyText();
    // Has to be set before the review is constructed: only then does it leave out the list and the
    // user's defaults, which would overwrite the opener's settings.
    DrawingWindowNormalMode = false;
    TFMIV3V review;
    review.SetPrintLayoutOptions(marks);
    review.Selected = 1;
    return ShowInPlaceOf(opener, review);
}

// Here Uebergabe2 is not saved: dimension and position marks changed in the preview's menu remain
// in the shared record after it closes.
int ShowStoredDrawingPreview(TTravikForm &opener, const TPrintLayoutMarks &marks)
{
    ResetDesignCodeNote();
    DrawingWindowNormalMode = false;
    TFMIV3VMOD preview(&opener);
    preview.SetPrintLayoutOptions(marks);
    return ShowInPlaceOf(opener, preview);
}

#include "moc_MIV3V.cpp"
#include "moc_MIV3VMOD.cpp"
