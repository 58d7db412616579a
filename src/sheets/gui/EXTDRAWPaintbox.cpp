/*
 * Draws the current support on screen and reports the outcome to whichever drawing window is
 * active. A paint fills the background, then passes through a chain of checks that either writes a
 * centred notice, draws nothing, or sets up the shared drawing records and calls the drawing
 * library. The library's code and message are turned into state flags of the box and a queued text
 * or clear. Because the records are global, the view record is saved before it is changed and
 * restored on leaving.
 */
#include "sheets/gui/EXTDRAWPaintbox.h"

#include "data/config/uZapraV10Config.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "sheets/DrawLibraryCall.h"
#include "sheets/EXTDRAW.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <optional>

using namespace zapra;

namespace {

// The library is told the buffer size in bytes, while the array is counted in 16-bit characters,
// hence the division.
constexpr std::size_t PaintboxMessageCharacters = sheets::DrawMessageBufferSize / sizeof(char16_t);

QColor PaintboxQColor(std::int32_t c) { return QColor(gdi::colorRed(c), gdi::colorGreen(c), gdi::colorBlue(c)); }

/// Hands a text (or a clear) to the window active now, if it is a drawing
/// window, after the current event.
void QueueForActiveWindow(const std::optional<QString> &text)
{
    // The receiver is picked when the message is queued, not when it is delivered, so a later
    // change of focus does not redirect it.
    QWidget *active = QApplication::activeWindow();
    if (!active || !dynamic_cast<IDrawLibMessageReceiver *>(active))
        return;
    // The text is captured by value and the window through a QPointer, because both the paint and
    // the window may be gone when the event loop runs the call.
    QMetaObject::invokeMethod(
        active,
        [window = QPointer<QWidget>(active), text] {
            auto *receiver = window ? dynamic_cast<IDrawLibMessageReceiver *>(window.data()) : nullptr;
            if (!receiver)
                return;
            if (text)
                receiver->DrawLibMessage(*text);
            else
                receiver->DrawLibClear();
        },
        Qt::QueuedConnection);
}

} // namespace

TDllDrawPaintbox::TDllDrawPaintbox(QWidget *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("DllDrawPaintbox"));
}

// update() only schedules a paint, so the drawing and its messages come after this call has
// returned.
void TDllDrawPaintbox::SetPictVisible(bool value)
{
    bPictVisible = value;
    update();
}

ISettings &TDllDrawPaintbox::Settings() const { return fSettings ? *fSettings : ZapraConfig().Settings(); }

void TDllDrawPaintbox::paintEvent(QPaintEvent *event)
{
    // Black can never be the background: a setting of 0 becomes white, and
    // the settings keep the new value.
    ISettings &settings = Settings();
    if (settings.GetDrwBackgroundColor() == 0)
        settings.SetDrwBackgroundColor(0xFFFFFF);
    // Read after the correction above, so Color() and the background handed to the library are the
    // colour really painted.
    fColor = settings.GetDrwBackgroundColor();
    QPainter painter(this);
    painter.fillRect(event->rect(), PaintboxQColor(fColor));
    gdi::QPainterDeviceContext canvas(painter);
    canvas.setBrush({gdi::BrushStyle::bsSolid, fColor});
    // No exception leaves the paint: its text goes where the library's
    // messages go.
    try {
        GenerateSupportDrawing(canvas);
    } catch (const std::exception &error) {
        PostDrawMessage(QString::fromUtf8(error.what()));
    }
}

void TDllDrawPaintbox::WriteCentred(gdi::DeviceContext &canvas, const QString &text)
{
    gdi::Font font;
    font.face = "Arial";
    // A negative height asks for the character height rather than the cell height, as in GDI; the
    // minimum of 1 avoids 0, which would select a default size.
    font.height = -std::max(1, fontInfo().pixelSize());
    canvas.selectFont(font);
    canvas.drawText({0, 0, width(), height()}, text.toStdU16String(), gdi::DT_CENTER | gdi::DT_VCENTER);
}

// The order of the checks matters: the read-error notice appears even while the picture is
// switched off, the non-standard notice only while it is on. Neither notice posts a message.
void TDllDrawPaintbox::GenerateSupportDrawing(gdi::DeviceContext &canvas)
{
    if (KFields.K_FMT_NR > 0) {
        WriteCentred(canvas, LoadResString(sheets::SupportReadInWithErrors));
        return;
    }
    if (!bPictVisible)
        return;

    // Nothing written into Uebergabe2 from here on outlives the call.
    struct TViewKept
    {
        // The destructor restores the record on every way out, including the early return below
        // and an exception from the library.
        TUebergabe2 View = Uebergabe2;
        ~TViewKept() { std::memcpy(&Uebergabe2, &View, sizeof View); }
    } kept;

    bDRAWDLL_ABORT = false;
    if (KFields.K_KONST_KZ[0] == u'X') {
        WriteCentred(canvas, LoadResString(sheets::OutsideStandardSpecification));
        return;
    }
    // A support of one or two parts is drawn smaller.
    const float factor = PartList.Count >= 3 ? 0.95F : 0.7F;
    // Example: a box 1000 wide with factor 0.95 gives w = 950, so the window runs from 25 to 975;
    // with 0.7 it runs from 150 to 850.
    const float w = static_cast<float>(width()) * factor;
    const float h = static_cast<float>(height()) * factor;
    TDrwRect &window = Uebergabe2.Window;
    window.Left = (static_cast<float>(width()) - w) / 2;
    window.Top = (static_cast<float>(height()) - h) / 2;
    window.Right = window.Left + w;
    window.Bottom = window.Top + h;

    Uebergabe2.BackgroundColor = fColor;
    Uebergabe2.Printing = 0;
    Uebergabe2.Preview = 0;
    Uebergabe2.ViewSplit = 0;
    Uebergabe3.PageScale = 1.0F;

    std::array<char16_t, PaintboxMessageCharacters> message{};
    // Only an angle of 0 is replaced; any other angle is kept. The 180 disappears again with the
    // restored record.
    if (Uebergabe2.Angle == 0 && sheets::IsDrawnTurnedOver(KFields.K_A_NR))
        Uebergabe2.Angle = 180;
    const std::int32_t code =
        sheets::CallDrawLibrary(fLayoutCache, &canvas, &Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1, nullptr,
                                message.data(), sheets::DrawMessageBufferSize, nullptr);
    gdi::Brush brush = canvas.brush();
    brush.style = gdi::BrushStyle::bsClear;
    canvas.setBrush(brush);
    // The library leaves the origin at the drawing's centre.
    canvas.setViewportOrg(0, 0);

    const sheets::TScreenDrawResult result =
        sheets::ScreenDrawResult(code, sheets::DrawMessageText(message.data(), message.size()));
    // The member is set directly, not through SetPictVisible, so no repaint is requested from
    // within a paint. Later paints then stop before the library until the picture is switched on
    // again.
    if (result.HidePicture)
        bPictVisible = false;
    if (result.Abort)
        bDRAWDLL_ABORT = true;
    switch (result.Post) {
    case sheets::TScreenDrawResult::TPost::Nothing:
        break;
    case sheets::TScreenDrawResult::TPost::Clear:
        PostDrawMessageClear();
        break;
    case sheets::TScreenDrawResult::TPost::Message:
        PostDrawMessage(result.Text);
        break;
    }
}

void TDllDrawPaintbox::PostDrawMessage(const QString &text)
{
    // Stored first, so LastMessage() has the text even when no drawing window is active to receive
    // it.
    errMsg = text;
    QueueForActiveWindow(text);
}

// Leaves errMsg alone: after a clear, LastMessage() still returns the previous text.
void TDllDrawPaintbox::PostDrawMessageClear() { QueueForActiveWindow(std::nullopt); }

#include "moc_EXTDRAWPaintbox.cpp"
