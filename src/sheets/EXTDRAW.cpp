/*
 * Runs the drawing library for one support and turns its result code into a picture, a message on
 * the page or a message for the screen. Input comes from the global records Uebergabe1 to
 * Uebergabe4 and KFields, and the code that comes back passes the same order of tests for screen
 * and page. A page drawing sets the mapping and the clip, calls the library, removes the clip and
 * then writes the problem. Two views repeat that path, each with its own half as
 * Uebergabe2.Window. Fields of Uebergabe2 changed for a drawing are put back afterwards, also when
 * a call throws.
 */
#include "sheets/EXTDRAW.h"

#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/DrawLibraryCall.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace zapra::sheets {

namespace {

/// Characters of the library's message buffer.
constexpr std::size_t PageMessageCharacters = DrawMessageBufferSize / sizeof(char16_t);

/// Delphi's Trim: characters up to the blank removed at both ends.
QString TrimmedConfigurationName()
{
    // The whole field is copied. A NUL lies below the blank in value, so NULs and blanks at the
    // ends are both cut, and a field of nothing else gives an empty name.
    QString name;
    for (char16_t c : T_ABHG_Rec.A_NAME)
        name += QChar(c);
    qsizetype first = 0;
    qsizetype last = name.size();
    while (first < last && name[first].unicode() <= u' ')
        ++first;
    while (last > first && name[last - 1].unicode() <= u' ')
        --last;
    return name.mid(first, last - first);
}

QString DrawResultMessage(const TResStringRec &rec, std::int32_t code, const QString &text = {})
{
    return FormatDrawResult(LoadResString(rec), code, text);
}

/// The text of a missing picture named by the library beyond the codes
/// below 100,000: "graphic not found: " and the name, as the DXF export
/// words it.
QString MissingGraphicText(const QString &bufferText)
{
    return QStringLiteral("graphic not found: ") + bufferText;
}

} // namespace

// Code 612345 with the text "612345AB" passes, as the six leading digits give the code itself.
// "6123457" fails because all seven digits are read as one number, and "612345 AB" fails for its
// blank.
bool NamesMissingGraphic(std::int32_t code, const QString &bufferText)
{
    if (code < 2 || (code >= 100001 && code <= 100003) || bufferText.isEmpty() || bufferText.size() > 32)
        return false;
    qsizetype digits = 0;
    while (digits < bufferText.size() && bufferText[digits] >= u'0' && bufferText[digits] <= u'9')
        ++digits;
    // Ten digits are enough for the largest int32 and always fit 64 bits, so toLongLong below
    // cannot overflow.
    if (digits == 0 || digits > 10)
        return false;
    for (const QChar c : bufferText)
        if (c.unicode() <= u' ' || c.isSpace())
            return false;
    return bufferText.left(digits).toLongLong() == code;
}

bool IsDrawnTurnedOver(std::int32_t configuration) { return configuration == 155 || configuration == 156; }

QString DrawMessageText(const char16_t *buffer, std::size_t characters)
{
    // The count is tested before the character is read, so a buffer without a NUL is taken whole
    // and not read past its end.
    std::size_t length = 0;
    while (length < characters && buffer[length] != u'\0')
        ++length;
    return QString::fromUtf16(buffer, static_cast<qsizetype>(length));
}

QString FormatDrawResult(const QString &pattern, std::int32_t code, const QString &text)
{
    // The code goes in before the text, so a "%d" inside the text stays as it is. A value whose
    // mark is not in the pattern is dropped.
    QString out = pattern;
    if (const qsizetype at = out.indexOf(QLatin1String("%d")); at >= 0)
        out.replace(at, 2, QString::number(code));
    if (const qsizetype at = out.indexOf(QLatin1String("%s")); at >= 0)
        out.replace(at, 2, text);
    return out;
}

// The order of the tests decides the message. A missing picture has to be tested before the range
// 600,001 to 699,999, or code 612345 with the text "612345AB" would read as a dimension error.
// PageDrawResultText repeats this order, so a new code needs its branch in both.
TScreenDrawResult ScreenDrawResult(std::int32_t code, const QString &bufferText)
{
    using TPost = TScreenDrawResult::TPost;
    TScreenDrawResult result;
    if (code == 0) {
        result.Post = TPost::Clear;
        return result;
    }
    // Post stays at Nothing, so neither a clear nor a message is asked for.
    if (code < 0)
        return result;
    result.Post = TPost::Message;
    if (code == 1) {
        result.Text = QStringLiteral("DLL message: %1").arg(bufferText);
        result.HidePicture = true;
        result.Abort = true;
    } else if (code <= 99999) {
        result.Text = DrawResultMessage(DrawErrorUnableToOpen, code);
        result.HidePicture = true;
    } else if (code == 100001) {
        result.Text = LoadResString(DrawWarningPartsOverlap);
    } else if (code == 100002) {
        result.Text = LoadResString(DrawWarningClampBase);
    } else if (code == 100003) {
        result.Text = LoadResString(DrawWarningInsulation);
    } else if (NamesMissingGraphic(code, bufferText)) {
        // A picture the graphic database lacks whose name is a number of six
        // digits or more: named as what it is, and the support not drawn.
        result.Text = DrawResultMessage(DrawErrorImpossible, code, MissingGraphicText(bufferText));
        result.HidePicture = true;
    } else if (code >= 600001 && code <= 699999) {
        result.Text = DrawResultMessage(DrawErrorCheckDimensions, code);
    } else {
        result.Text = DrawResultMessage(DrawErrorImpossible, code, bufferText);
    }
    return result;
}

QString PageDrawResultText(std::int32_t code, const QString &bufferText)
{
    // Only 0 gives no text. A negative code, silent on the screen, falls under the test for codes
    // below 100,000 here.
    if (code == 0)
        return {};
    QString message;
    if (code == 1)
        message = bufferText;
    else if (code < 100000)
        message = DrawResultMessage(DrawErrorUnableToOpen, code);
    else if (code == 100001)
        message = LoadResString(DrawWarningPartsOverlap);
    else if (code == 100002)
        message = LoadResString(DrawWarningClampBase);
    else if (code == 100003)
        message = LoadResString(DrawWarningInsulation);
    else if (NamesMissingGraphic(code, bufferText))
        message = DrawResultMessage(DrawErrorImpossible, code, MissingGraphicText(bufferText));
    else if (code >= 600001 && code <= 699999)
        message = DrawResultMessage(DrawErrorCheckDimensions, code);
    else
        message = DrawResultMessage(DrawErrorImpossible, code, bufferText);
    // The message is joined on after arg has run, so a "%1" in the library's text is not taken for
    // a placeholder.
    return QStringLiteral("DrawDll return value = %1\r\n").arg(code) + message;
}

void ReportDrawResultOnPage(gdi::DeviceContext *canvas, std::int32_t code, const QString &bufferText)
{
    if (code == 0 || !canvas)
        return;
    const QString text = PageDrawResultText(code, bufferText);
    const std::int32_t width = canvas->deviceCaps(gdi::DeviceCap::HORZRES);
    const std::int32_t height = canvas->deviceCaps(gdi::DeviceCap::VERTRES);
    // Replaces the mapping that DrawSupportOnPage set, including its viewport origin; the next
    // support drawn on this canvas sets its own again.
    canvas->setWindowExt(width, height);
    canvas->setViewportExt(width, height);
    canvas->setWindowOrg(0, 0);
    canvas->setViewportOrg(0, 0);
    // A cell height of 12 points at the device's resolution.
    gdi::Font font = canvas->font();
    // Adding 36, half of 72, rounds to the nearest pixel: 100 dots per inch give 1236 / 72 = 17
    // for an exact 16.67.
    const std::int64_t cell = (12LL * canvas->deviceCaps(gdi::DeviceCap::LOGPIXELSY) + 36) / 72;
    font.height = static_cast<std::int32_t>(cell > 0 ? cell : 12);
    canvas->selectFont(font);
    const std::uint32_t previous = canvas->setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    // A window from 0 to 1000 both ways gives a box from 10 to 990 across and from 500 to 990
    // down.
    const TDrwRect &window = Uebergabe2.Window;
    const gdi::Rect box{TruncToInt32(static_cast<double>(window.Left) + 10),
                        TruncToInt32((static_cast<double>(window.Top) + window.Bottom) / 2),
                        TruncToInt32(static_cast<double>(window.Right) - 10),
                        TruncToInt32(static_cast<double>(window.Bottom) - 10)};
    canvas->drawText(box, text.toStdU16String(), gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_WORDBREAK);
    canvas->setTextAlign(previous);
}

bool IsDrawingFailure(std::int32_t code) { return code > 0 && !(code >= 100001 && code <= 100003); }

QString SupportDrawingFailure()
{
    if (KFields.K_FMT_NR > 0) // read in with errors: never drawn, by design
        return {};
    // Measured only: the layout names every picture of the view.
    const auto failureOfView = [](std::int32_t sideView) -> QString {
        // The changes go into a local copy, so Uebergabe2 needs no restoring, even when the call
        // throws.
        TUebergabe2 view = Uebergabe2;
        view.SideView = sideView;
        view.ViewSplit = 0;
        view.Window = TDrwRect{0.0F, 0.0F, 1000.0F, 1000.0F};
        // The same half turn as in DrawSupportOnPage, so that the view measured is the one a page
        // would draw.
        if (view.Angle == 0 && IsDrawnTurnedOver(KFields.K_A_NR))
            view.Angle = 180;
        std::array<char16_t, PageMessageCharacters> message{};
        double scale = 0.0;
        TDrwRect extents{};
        const std::int32_t code = CallDrawLibrary(nullptr, &Uebergabe4, Uebergabe3, view, &Uebergabe1, &scale,
                                                  message.data(), DrawMessageBufferSize, &extents);
        if (!IsDrawingFailure(code))
            return {};
        return ScreenDrawResult(code, DrawMessageText(message.data(), message.size())).Text;
    };
    QString failure = failureOfView(0);
    // The side view is measured only after the main view passed, so the main view's message wins.
    // HasSideView looks at the angle in Uebergabe2, which the turn of the copy has not touched.
    if (failure.isEmpty() && HasSideView(true))
        failure = failureOfView(1);
    return failure;
}

bool HasSideView(bool requested)
{
    if (!requested)
        return false;
    const char16_t fifth = T_ABHG_Rec.A_NAME[4];
    bool result = Uebergabe2.Angle == 0 && fifth != u'D' && fifth != u'T';
    const QString name = TrimmedConfigurationName();
    if (name.left(3) == QLatin1String("CHH")) {
        // Letters 6 to 8 of the name: "CHHABLAS" gives "LAS" and so has no side view. A shorter
        // name gives a shorter or empty tail, which matches none of them.
        const QString tail = name.mid(5, 3);
        if (tail == QLatin1String("LAS") || tail == QLatin1String("LBS") || tail == QLatin1String("LCS"))
            result = false;
        if (tail == QLatin1String("LDS") && name.size() >= 5 && name[4] == QLatin1Char('C'))
            result = false;
    }
    return result;
}

std::int32_t MmToDevice(const gdi::DeviceContext &dc, double mm)
{
    // 10 mm at 600 dots per inch are 236.22 pixels and give 236.
    return TruncToInt32(dc.deviceCaps(gdi::DeviceCap::LOGPIXELSX) * (mm / 25.4));
}

double DeviceToMm(const gdi::DeviceContext &dc, double pixels, double factor)
{
    // The truncation in MmToDevice is not undone: 236 pixels at 600 dots per inch and factor 1
    // come back as 9.99 mm. The factor must not be 0.
    return (pixels / dc.deviceCaps(gdi::DeviceCap::LOGPIXELSX)) * 25.4 / factor;
}

std::int32_t TruncToInt32(double value)
{
    // NaN and values out of range are dealt with first, because casting them to an integer is
    // undefined in C++. Within the range 2.9 gives 2 and -2.9 gives -2.
    if (std::isnan(value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

void TSupportPage::DrawSupportOnPage(gdi::DeviceContext *canvas, double *scale, TDrwRect *extents)
{
    if (canvas) {
        const std::int32_t width = canvas->deviceCaps(gdi::DeviceCap::HORZRES);
        const std::int32_t height = canvas->deviceCaps(gdi::DeviceCap::VERTRES);
        canvas->setWindowExt(width, height);
        canvas->setViewportExt(width, height);
        canvas->setWindowOrg(0, 0);
        canvas->setViewportOrg(OriginX, OriginY);
        gdi::Pen pen = canvas->pen();
        pen.color = gdi::clBlack;
        canvas->setPen(pen);
    }
    if (KFields.K_FMT_NR > 0)
        return;
    std::array<char16_t, PageMessageCharacters> message{};
    // True only at an angle of 0, so writing 0 back is enough to restore the record on both ways
    // out.
    const bool forced = Uebergabe2.Angle == 0 && IsDrawnTurnedOver(KFields.K_A_NR);
    if (forced)
        Uebergabe2.Angle = 180;
    if (canvas) {
        const TDrwRect &window = Uebergabe2.Window;
        canvas->selectClipRect({TruncToInt32(window.Left), TruncToInt32(window.Top), TruncToInt32(window.Right),
                                TruncToInt32(window.Bottom)});
    }
    std::int32_t code = 0;
    try {
        code = LayoutCache ? CallDrawLibrary(*LayoutCache, canvas, &Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1,
                                             scale, message.data(), DrawMessageBufferSize, extents)
                           : CallDrawLibrary(canvas, &Uebergabe4, Uebergabe3, Uebergabe2, &Uebergabe1, scale,
                                             message.data(), DrawMessageBufferSize, extents);
    } catch (...) {
        // The canvas and the record outlive this call, so the clip and the turn are undone before
        // the exception travels on.
        if (canvas)
            canvas->removeClip();
        if (forced)
            Uebergabe2.Angle = 0;
        throw;
    }
    if (canvas)
        canvas->removeClip();
    if (forced)
        Uebergabe2.Angle = 0;
    // Comes after the clip is removed, so the message is not cut at the window's edge. The buffer
    // starts out zeroed and reads as empty text if the library wrote nothing.
    ReportDrawResultOnPage(canvas, code, DrawMessageText(message.data(), message.size()));
}

void TSupportPage::DrawTwoViews(gdi::DeviceContext *canvas, bool splitUpperLower, double *mainScale,
                                double *sideScale, TDrwRect *mainExtents, TDrwRect *sideExtents)
{
    // Both records go back as they were, also when a call fails.
    struct TRecordsKept
    {
        // Copied before the first change below; the destructor runs on return and on unwinding
        // alike. The copy also supplies the balloon flags for the side view.
        TUebergabe2 View = Uebergabe2;
        TUebergabe3 Dimensions = Uebergabe3;
        ~TRecordsKept()
        {
            std::memcpy(&Uebergabe2, &View, sizeof View);
            std::memcpy(&Uebergabe3, &Dimensions, sizeof Dimensions);
        }
    } kept;

    Uebergabe2.ShowPositions = 0;
    Uebergabe2.ShowNutPositions = 0;
    Uebergabe2.SideView = 0;
    SplitViewRect(true, splitUpperLower);
    // With a canvas the extents are passed as null, so the caller's rectangles are filled only
    // when measuring.
    DrawSupportOnPage(canvas, mainScale, canvas ? nullptr : mainExtents);

    Uebergabe2.SideView = 1;
    Uebergabe2.ShowPositions = kept.View.ShowPositions;
    Uebergabe2.ShowNutPositions = kept.View.ShowNutPositions;
    // Cleared only now: the main view uses the value the sheet set, so it has to be drawn first.
    Uebergabe2.ShowDimensions = 0;
    SplitViewRect(false, splitUpperLower);
    DrawSupportOnPage(canvas, sideScale, canvas ? nullptr : sideExtents);
}

void TSupportPage::SplitViewRect(bool mainView, bool splitUpperLower)
{
    TDrwRect &window = Uebergabe2.Window;
    // Starts from the full rectangle each time, since Window may still hold the other view's half.
    window = DrawRect;
    if (splitUpperLower) {
        // With Top 0 and Bottom 1000 the main view gets 0 to 470 and the side view 530 to 1000.
        const float middle = (DrawRect.Top + DrawRect.Bottom) / 2;
        if (mainView)
            window.Bottom = middle - 30;
        else
            window.Top = middle + 30;
        Uebergabe2.ViewSplit = 2;
    } else {
        // With Left 0 and Right 1000 the main view gets 0 to 490 and the side view 510 to 1000.
        const float middle = (DrawRect.Left + DrawRect.Right) / 2;
        if (mainView)
            window.Right = middle - 10;
        else
            window.Left = middle + 10;
        Uebergabe2.ViewSplit = 1;
    }
}

} // namespace zapra::sheets
