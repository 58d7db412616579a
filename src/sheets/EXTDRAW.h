#pragma once

// The support drawn by the drawing library on the program's side: what a
// result code of the library means (on the screen and on a page), whether a
// side view is drawn, and the support placed on a page of a sheet (one view
// or a main and a side view, the library's problems written on the page).
// Headless: any device context will do (printer, PDF, image, recording).
//
// The drawing records are the globals of data/store/BRIDGE.h. The screen
// caller (the paint box, sheets/gui) changes Uebergabe2 only for one call
// and restores it; a page drawing leaves the fields the sheet set
// (Window, Printing, Preview, colours, pens, PageScale) and restores only
// what it changes itself.

#include "common/LanguageModules.h"
#include "draw/Draw.h"
#include "draw/DrawRecords.h"

#include <QString>

#include <cstdint>

namespace zapra::gdi {
class DeviceContext;
}

namespace zapra::sheets {

// ---- texts of the drawing side
inline constexpr TResStringRec SupportReadInWithErrors{
    63538, "Support was read in automatically\rand contains errors !\rPlease check datas !"};
inline constexpr TResStringRec OutsideStandardSpecification{
    63566, "Data outside of the standard components' ranges - Check data!"};
inline constexpr TResStringRec DrawErrorUnableToOpen{64354, "Error # %d detected!\r\nUnable to open file."};
inline constexpr TResStringRec DrawErrorImpossible{64355, "Error # %d (%s) detected! Drawing impossible"};
inline constexpr TResStringRec DrawErrorCheckDimensions{64356, "Error # %d detected!\r\nCheck input dimensions."};
inline constexpr TResStringRec DrawWarningPartsOverlap{
    64357, "Parts could overlap! \r\nIncrease Pin-to-pin dimension if necessary."};
inline constexpr TResStringRec DrawWarningClampBase{64358, "Attention! Clamp base could overlap rods!"};
inline constexpr TResStringRec DrawWarningInsulation{64359, "Attention! Rods inside of insulation!"};

/// Configurations drawn turned by 180 degrees while the drawing angle is 0.
bool IsDrawnTurnedOver(std::int32_t configuration);

/// The library's message buffer as text: up to its first NUL, never past
/// its end.
QString DrawMessageText(const char16_t *buffer, std::size_t characters);

/// A pattern of the string table with "%d" (the code) and "%s" (a text),
/// each filled once where it stands.
QString FormatDrawResult(const QString &pattern, std::int32_t code, const QString &text = {});

/// What the screen does with a result code of the library.
struct TScreenDrawResult
{
    enum class TPost
    {
        Nothing,
        /// The drawing went well: the window clears its message.
        Clear,
        /// `Text` goes to the window.
        Message,
    };
    TPost Post = TPost::Nothing;
    QString Text;
    /// The box stops drawing the support (PictVisible := False).
    bool HidePicture = false;
    /// The library failed with a text of its own (DRAWDLL_ABORT).
    bool Abort = false;
};

/// 0 clear; below 0 nothing; 1 "DLL message: " and the library's text,
/// picture hidden, abort; 2..99,999 the missing graphic's 64354, picture
/// hidden; 100,001..100,003 the warnings 64357..64359; a longer missing
/// picture's number (NamesMissingGraphic) 64355 naming it, picture hidden;
/// 600,001..699,999 64356; any other 64355 with the library's text.
TScreenDrawResult ScreenDrawResult(std::int32_t code, const QString &bufferText);

/// The text a page shows for a result code: empty for 0, else the head
/// line "DrawDll return value = <code>", CR LF and the message (code 1 the
/// library's own text; other codes below 100,000 64354; the warnings;
/// 600,001..699,999 64356; the rest 64355).
QString PageDrawResultText(std::int32_t code, const QString &bufferText);

/// Whether the library's text names a picture the graphic database lacks:
/// the library answers one with the number its name begins with and the
/// name (no blanks, at most 32 characters) as its text. Picture names of six
/// digits and more give codes that would otherwise read as other failures
/// (600,001..699,999 "Check input dimensions."); the screen and the page
/// then show 64355 with "graphic not found: " and the name, and the screen
/// hides the support.
bool NamesMissingGraphic(std::int32_t code, const QString &bufferText);

/// A result code of the library that leaves no drawing: 1 and the codes of
/// missing pictures and failures (not 0, not below 0, not the warnings
/// 100,001..100,003 of a complete drawing).
bool IsDrawingFailure(std::int32_t code);

/// Why the support of the drawing records cannot be drawn: the screen's
/// message of the library's failure for its main view or, where a side view
/// can be drawn, its side view (measured, nothing drawn); empty when both
/// draw (warnings included) and for a support read in with errors
/// (K_FMT_NR > 0), which is never drawn. The records are left as they were.
QString SupportDrawingFailure();

/// Writes PageDrawResultText on the page: nothing for code 0 or without a
/// canvas (measuring); else in device pixels from the page's top-left
/// corner, a font of 12 points, centred both ways and broken between words
/// in the lower half of Uebergabe2.Window less 10 pixels each side and at
/// the bottom.
void ReportDrawResultOnPage(gdi::DeviceContext *canvas, std::int32_t code, const QString &bufferText);

/// Whether a side view is drawn beside the main view: only when `requested`,
/// the drawing angle is 0 and letter 5 of the configuration name
/// (T_ABHG_Rec.A_NAME) is neither 'D' nor 'T'; never for the names "CHH??LAS",
/// "CHH??LBS", "CHH??LCS" and "CHH?CLDS" (letters counted in the trimmed
/// name).
bool HasSideView(bool requested);

/// Millimetres to device pixels by the device's horizontal resolution,
/// truncated toward zero.
std::int32_t MmToDevice(const gdi::DeviceContext &dc, double mm);
/// Device pixels to millimetres by the horizontal resolution, divided by
/// `factor`.
double DeviceToMm(const gdi::DeviceContext &dc, double pixels, double factor);

/// A double as int32 toward zero; NaN gives 0, values beyond the range its
/// ends.
std::int32_t TruncToInt32(double value);

/// The support on a page of a sheet: the sheet composer sets the origin of
/// the support's drawing and the rectangle it may take (device pixels of the
/// page), then draws one view or two.
class TSupportPage
{
public:
    /// Device point the library's window origin maps to.
    std::int32_t OriginX = 0;
    std::int32_t OriginY = 0;
    /// The rectangle the support may take: Top, Left, Bottom, Right.
    TDrwRect DrawRect{};
    /// The print job's layout cache in the drawing library (null: the
    /// library's shared one); it serves the calls that draw on a canvas.
    TLayoutCache *LayoutCache = nullptr;

    /// One library call onto the page (canvas null: measure only). Scale as
    /// the library takes it (null fit and draw, pointing to 0 measure,
    /// pointing to a value draw at it); extents receive the measured
    /// extents when given. Nothing at all for a support read in with errors
    /// (K_FMT_NR > 0). With a canvas the drawing is clipped to
    /// Uebergabe2.Window and a problem of the library is written on the page.
    void DrawSupportOnPage(gdi::DeviceContext *canvas, double *scale, TDrwRect *extents);

    /// The main view (dimensions, no balloons) in one half of DrawRect and
    /// the side view (balloons, no dimensions) in the other: upper and lower
    /// halves or left and right. Without a canvas both are measured into
    /// the extents. Uebergabe2 and Uebergabe3 are as before afterwards,
    /// byte for byte.
    void DrawTwoViews(gdi::DeviceContext *canvas, bool splitUpperLower, double *mainScale, double *sideScale,
                      TDrwRect *mainExtents, TDrwRect *sideExtents);

    /// Puts the half of DrawRect that belongs to one view into
    /// Uebergabe2.Window and sets ViewSplit (2 upper/lower, 1 left/right).
    /// The halves are 60 (upper/lower) or 20 (left/right) pixels apart.
    void SplitViewRect(bool mainView, bool splitUpperLower);
};

} // namespace zapra::sheets
