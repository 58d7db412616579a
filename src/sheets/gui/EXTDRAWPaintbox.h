#pragma once

// TDllDrawPaintbox: the on-screen view of the current support. Each paint
// fills the background (the user's DrwBackgroundColor, 0 turned into white)
// and has the drawing library draw the support into a centred window of the
// box; the library's result goes as a text, or a clear, to the active window
// when that window is a drawing window (IDrawLibMessageReceiver).
//
// The drawing windows own the box, set PictVisible (the box draws only
// while it is set; a failure of the library clears it) and read
// DRAWDLL_ABORT. The drawing records (data/store/BRIDGE.h) are changed only
// for the one library call: Uebergabe2 is copied back byte for byte after
// it, whatever happens; Uebergabe3.PageScale is left at 1.0.

#include "sheets/DrawLibraryCall.h"

#include <QString>
#include <QWidget>

#include <cstdint>

class ISettings;

namespace zapra::gdi {
class DeviceContext;
}

/// A window that shows the drawing library's messages (the drawing
/// windows). The paint box hands the text to the active window by a queued
/// call, so it arrives after the paint; a window of another kind that is
/// active at that moment gets nothing, and with no active window the text is
/// dropped.
class IDrawLibMessageReceiver
{
public:
    virtual ~IDrawLibMessageReceiver() = default;
    /// A drawing ended with a text (a copy of its own).
    virtual void DrawLibMessage(const QString &text) = 0;
    /// A drawing ended well.
    virtual void DrawLibClear() = 0;
};

class TDllDrawPaintbox : public QWidget
{
    Q_OBJECT
public:
    explicit TDllDrawPaintbox(QWidget *owner = nullptr);

    bool PictVisible() const { return bPictVisible; }
    /// Stores the value and repaints the box.
    void SetPictVisible(bool value);
    bool DRAWDLL_ABORT() const { return bDRAWDLL_ABORT; }
    void SetDRAWDLL_ABORT(bool value) { bDRAWDLL_ABORT = value; }

    /// The settings whose DrwBackgroundColor the box paints (by default the
    /// current user's, ZapraConfig().Settings()); tests give their own.
    void SetSettings(ISettings *settings) { fSettings = settings; }
    /// The background of the last paint (0x00BBGGRR).
    std::int32_t Color() const { return fColor; }

    /// Draws the current support on `canvas` (the box's own device units):
    /// the text of a support read in with errors or built from non-standard
    /// parts, or the library's drawing, and posts the result.
    void GenerateSupportDrawing(zapra::gdi::DeviceContext &canvas);

    /// The text of the last posted message.
    QString LastMessage() const { return errMsg; }

    /// The box's own layout cache in the drawing library: a repaint of the
    /// same support is drawn from it, whatever a print job or another
    /// window drew in between.
    const TLayoutCache &LayoutCache() const { return fLayoutCache; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void PostDrawMessage(const QString &text);
    void PostDrawMessageClear();
    /// Writes a text centred in the box with the box's font.
    void WriteCentred(zapra::gdi::DeviceContext &canvas, const QString &text);
    ISettings &Settings() const;

    bool bDRAWDLL_ABORT = false;
    bool bPictVisible = false;
    QString errMsg;
    std::int32_t fColor = 0xFFFFFF;
    ISettings *fSettings = nullptr;
    TLayoutCache fLayoutCache;
};
