/*
 * Draws lines, circles and texts either on a device context or, in DXF mode, as entities in a
 * sink, and turns movement values into printed text. DxfSheetMode picks the target on each call,
 * and the caller's panel coordinates are the same for both. In DXF mode DxfPlanX and DxfPlanY map
 * them through DxfPlanFrame, so the frame, the sink and the layer settings must be in place before
 * the first primitive. The pen position for DXF lines is kept in this unit and shared by all
 * callers.
 */
#include "sheets/SheetPrimitives.h"

#include "common/FormatSettings.h"
#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "platform/gdi/DeviceContext.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdlib>
#include <cfenv>
#include <cmath>
#include <limits>
#include <numbers>

namespace zapra::sheets {

namespace {

/// The remembered point of SheetMoveTo in DXF mode.
double DxfPenX = 0.0;
double DxfPenY = 0.0;

std::u16string ToU16(const QString &text) { return text.toStdU16String(); }

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

} // namespace

IDxfSheetSink::~IDxfSheetSink() = default;

// Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range checks come before the
// cast because converting NaN or an out-of-range double to an integer is undefined.
std::int32_t RoundHalfEven(double value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(value); // the default rounding mode: ties to even
    if (rounded <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (rounded >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(rounded);
}

// Closes in from both ends, so blanks inside the text stay. For a text of blanks only, first
// reaches last and the result is empty.
QString TrimBlanks(const QString &Text)
{
    qsizetype first = 0;
    qsizetype last = Text.size();
    while (first < last && Text[first].unicode() <= u' ')
        ++first;
    while (last > first && Text[last - 1].unicode() <= u' ')
        --last;
    return Text.mid(first, last - first);
}

// The smaller ratio wins, so the panel fits both ways: a frame of 3100 × 660 gives min(2, 1) = 1.
// A frame left at its zero defaults gives 0 and puts every point on the origin.
double DxfPlanFactor()
{
    return std::min(DxfPlanFrame.Width / 1550.0, DxfPlanFrame.Height / 660.0);
}

double DxfPlanUnit() { return 0.95 * DxfPlanFactor(); }

std::int32_t DxfPlanX(double X) { return RoundHalfEven(DxfPlanUnit() * X + DxfPlanFrame.OriginX); }

// Subtracted because panel y runs against the writer's y: with factor 1 and OriginY 500, a panel y
// of 100 becomes 500 − 95 = 405.
std::int32_t DxfPlanY(double Y) { return RoundHalfEven(DxfPlanFrame.OriginY - DxfPlanUnit() * Y); }

QString DxfDetailsLayer()
{
    const auto &slot = DxfCfg.FixedLayerNames[1];
    qsizetype length = 0;
    // The scan is bounded by the slot's size, since a name that fills the slot has no terminating
    // zero.
    while (length < static_cast<qsizetype>(std::size(slot)) && slot[length] != u'\0')
        ++length;
    return TrimBlanks(QString::fromUtf16(slot, length));
}

void SheetMoveTo(gdi::DeviceContext *Canvas, std::int32_t X, std::int32_t Y)
{
    // In DXF mode the point is kept unscaled; SheetLineTo maps it when the line is written.
    if (DxfSheetMode) {
        DxfPenX = X;
        DxfPenY = Y;
        return;
    }
    if (Canvas)
        Canvas->moveTo(X, Y);
}

void SheetLineTo(gdi::DeviceContext *Canvas, std::int32_t X, std::int32_t Y)
{
    if (DxfSheetMode) {
        // The remembered point stays: every line of the panel starts with
        // its own SheetMoveTo, except the arrow heads, which all start at the
        // arrow's tip.
        if (DxfSheetList)
            DxfSheetList->AddLine(DxfPlanX(DxfPenX), DxfPlanY(DxfPenY), DxfPlanX(X), DxfPlanY(Y), DxfDetailsLayer());
        return;
    }
    if (Canvas)
        Canvas->lineTo(X, Y);
}

void SheetEllipse(gdi::DeviceContext *Canvas, std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2)
{
    // DxfPlanY turns the axis round, so a box with Y1 < Y2 reaches the sink with its y values in
    // descending order. Without a sink the call draws nothing and does not fall back to the
    // canvas.
    if (DxfSheetMode) {
        if (DxfSheetList)
            DxfSheetList->AddCircle(DxfPlanX(X1), DxfPlanY(Y1), DxfPlanX(X2), DxfPlanY(Y2), DxfDetailsLayer());
        return;
    }
    if (Canvas)
        Canvas->ellipse(X1, Y1, X2, Y2);
}

double AngleTextOut(gdi::DeviceContext *Canvas, const QString &Text, std::int32_t Size, double X, double Y,
                    double Angle, std::int32_t Align, const QString &FontName)
{
    Q_UNUSED(FontName); // the panel's texts are always Courier New
    const double theta = Radians(Angle);
    const QString trimmed = TrimBlanks(Text);

    if (DxfSheetMode) {
        // The text is shifted 0.7 of its height at right angles to its direction. With a plan unit
        // of 0.95, h is 19, so at 0 degrees y drops by 13 and x stays.
        const double h = std::fabs(20.0 * DxfPlanUnit());
        const double x = X + RoundHalfEven(std::sin(theta) * h * 0.7);
        const double y = Y - RoundHalfEven(std::cos(theta) * h * 0.7);
        // The angle goes out in whole degrees here, while the canvas branch keeps tenths. A text
        // that is empty after trimming is sent as one blank.
        if (DxfSheetList)
            DxfSheetList->AddAlignedText(QString::number(RoundHalfEven(h)), RoundHalfEven(Angle), 6 | 8, DxfPlanX(x),
                                         -DxfPlanY(y), DxfDetailsLayer(),
                                         trimmed.isEmpty() ? QStringLiteral(" ") : trimmed);
        return 0.0;
    }
    if (!Canvas)
        return 0.0;

    const gdi::Font previous = Canvas->font();
    // The font's escapement counts tenths of a degree: 45.25 degrees gives 452.5, rounded to the
    // even 452.
    const double tenths = std::nearbyint(Angle * 10.0);
    if (std::isnan(tenths) || tenths < std::numeric_limits<std::int32_t>::min() ||
        tenths > std::numeric_limits<std::int32_t>::max()) {
        // The font cannot be made; the text goes out in the font in force.
        MessageFormShow(QStringLiteral("AngleTextOut: ") +
                            QStringLiteral("The escapement of %1 degrees is out of range.").arg(Angle),
                        mtCustom, mbOKOnly, 0, false);
    } else {
        gdi::Font font = previous;
        font.face = "Courier New";
        font.height = -Size;
        font.escapement = static_cast<std::int32_t>(tenths);
        font.weight = 400;
        font.underline = false;
        Canvas->selectFont(font);
    }

    double x = X;
    double y = Y;
    if (Align == 2) {
        Canvas->setTextAlign(gdi::TA_CENTER | gdi::TA_BASELINE);
    } else {
        // Measured after the font is selected, as the metrics depend on it. Courier New has one
        // width for all characters, so length times average width gives the text's width.
        const gdi::TextMetrics metrics = Canvas->textMetrics();
        const double w = static_cast<double>(Text.size()) * metrics.aveCharWidth;
        const double h = 0.7 * metrics.ascent;
        Canvas->setTextAlign(gdi::TA_LEFT | gdi::TA_BASELINE);
        // Steps back from the centre to the start of the baseline. With w = 40 and h = 14, an
        // angle of 0 gives (X − 20, Y − 7) and 90 degrees gives (X + 7, Y − 20).
        x = X - std::cos(theta) * w / 2.0 + std::fabs(std::sin(theta)) * h / 2.0;
        y = Y - std::cos(theta) * h / 2.0 - std::fabs(std::sin(theta)) * w / 2.0;
    }
    Canvas->textOut(RoundHalfEven(x), RoundHalfEven(y), ToU16(trimmed));
    Canvas->selectFont(previous);
    return 0.0;
}

QString FormatPlanMovement(const QString &Text)
{
    // Only blanks at the end are forgiven; one in front or inside makes the movement "0".
    QString text = Text;
    while (!text.isEmpty() && text.back() == u' ')
        text.chop(1);
    const auto refused = [](QChar c) {
        const char16_t u = c.unicode();
        return u == u' ' || u == u'*' || u == u'+' || u == u'/' || (u >= u'A' && u <= u'Z') ||
               (u >= u'a' && u <= u'z');
    };
    if (text.isEmpty() || std::any_of(text.begin(), text.end(), refused))
        text = QStringLiteral("0");

    // The text as a number with the program's decimal separator; anything
    // else counts as 0.
    const QChar separator = ProgramDecimalSeparator();
    double value = 0.0;
    // With a comma as the program's separator, "7,5" is read as 7.5, while "7.5" skips this block
    // and stays 0.
    if (separator == u'.' || !text.contains(u'.')) {
        QString plain = text;
        plain.replace(separator, u'.');
        // A plain decimal number: no blanks, signs other than a leading
        // minus, group separators or exponents.
        static const QRegularExpression number(QStringLiteral("^-?(\\d+\\.?\\d*|\\.\\d+)$"));
        if (number.match(plain).hasMatch())
            value = QLocale::c().toDouble(plain);
        if (!std::isfinite(value))
            value = 0.0;
    }

    // Movements are held in mm, so inch output divides first: "12" becomes 0.472 and prints as
    // 0.47 with a point as separator.
    if (PrintSettings.DRCK_EH_KZ == u'C')
        return SignificantFixedText(value / 25.4, 3, 2);
    return SignificantFixedText(value, 3, 0);
}

// The integer digits use up the precision first and the decimals get the rest. With precision 3
// and 2 decimals, 12.34 keeps one place and prints as 12.30, and 123.4 keeps none and prints as
// 123.00. `decimals` must not be negative, or the clamp has no valid range.
QString SignificantFixedText(double value, int precision, int decimals)
{
    const QChar separator = ProgramDecimalSeparator();
    int integerDigits = 0;
    const double magnitude = std::fabs(value);
    // Values below 1 count no integer digits; this also keeps zero away from log10.
    if (magnitude >= 1.0 && std::isfinite(magnitude))
        integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int kept = std::clamp(precision - integerDigits, 0, decimals);
    QString out = FixedPointText(value, kept, separator);
    if (kept < decimals) {
        // With no place kept, the separator has to be added before the filling zeros.
        if (kept == 0)
            out += separator;
        out += QString(decimals - kept, u'0');
    }
    return out;
}

std::int32_t TextWidth(gdi::DeviceContext &Canvas, const QString &Text)
{
    return Canvas.textExtent(ToU16(Text)).cx;
}

// Computes a left edge from the width in the font now selected, so select the font first and keep
// the canvas on left alignment. For X = 100 and a width of 25, Mode 1 writes at 75 and Mode 2 at
// 100 − 12 = 88.
void TextOutAligned(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, const QString &Text, int Mode)
{
    std::int32_t x = X;
    if (Mode == 1)
        x = X - TextWidth(Canvas, Text);
    else if (Mode == 2)
        x = X - TextWidth(Canvas, Text) / 2;
    Canvas.textOut(x, Y, ToU16(Text));
}

void TextOutCentred(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, const QString &Text)
{
    TextOutAligned(Canvas, X, Y, Text, 2);
}

void TextOutRight(gdi::DeviceContext &Canvas, std::int32_t X, std::int32_t Y, const QString &Text)
{
    TextOutAligned(Canvas, X, Y, Text, 1);
}

} // namespace zapra::sheets
