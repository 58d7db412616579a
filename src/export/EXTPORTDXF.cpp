/*
 * Turns lines, circles, rectangles and texts into DXF group-code/value pairs and appends them to
 * the caller's string list. The shape and text writers first pass their points to DxfTrackExtent,
 * which widens the shared DxfExtent while DxfTrackingOn is set, so a pass with a null list
 * measures a drawing without producing output. Text heights in DxfAddText and the offset in
 * DxfAddTextBelow go through DxfScale, so DxfSheetScale has to be set before those are used; other
 * coordinates are written unscaled.
 */
#include "export/EXTPORTDXF.h"

#include "common/NumberText.h"
#include "export/DxfSettings.h"

#include <cmath>
#include <limits>

// While this is zero, DxfScale returns 0 for every finite input, so scaled text heights and
// offsets collapse to 0.
double DxfSheetScale = 0.0;
// Tracking only widens whatever is stored here, so old bounds stay in unless the extent is reset
// before a new drawing is measured.
TDrwRect DxfExtent{};
bool DxfTrackingOn = false;

namespace {


/// Control characters that would break the group-code/value pairing.
QString blankControls(QString text)
{
    for (QChar &c : text)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t') || c == QChar(0))
            c = QLatin1Char(' ');
    return text;
}

QString layerOf(const QString &layer)
{
    // Blanking comes before trimming so that NULs at the ends, which trimming alone would keep, go
    // too.
    const QString name = blankControls(layer).trimmed();
    return name.isEmpty() ? QStringLiteral("0") : name;
}

QString integer(std::int64_t value) { return QString::number(value); }

/// −value, exact for every 32-bit value.
QString negated(std::int32_t value) { return integer(-static_cast<std::int64_t>(value)); }

// Joins the lines into a single list entry that spans several file lines, with no break after the
// last.
QString item(std::initializer_list<QString> lines)
{
    QString text;
    for (const QString &line : lines) {
        // The address test adds the break even while the text is still empty, so an empty first
        // line keeps its place in the pairing.
        if (!text.isEmpty() || &line != lines.begin())
            text += DxfCrLf;
        text += line;
    }
    return text;
}

/// "%-5.1f" with a point in any locale.
QString real51(double value) { return zapra::FixedPointText(value, 1).leftJustified(5, QLatin1Char(' ')); }

} // namespace

std::int32_t DxfScale(double X)
{
    const double product = X * DxfSheetScale;
    const double rounded = std::nearbyint(product);
    // NaN would pass both range comparisons, hence the finite test, and casting an out-of-range
    // double is undefined. Rounding comes first: 2147483647.4 becomes 2147483647 and fits, while
    // 2147483647.5 becomes 2147483648 and throws.
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<std::int32_t>::min() ||
        rounded > std::numeric_limits<std::int32_t>::max())
        throw std::range_error(
            QStringLiteral("DxfScale: %1 does not fit a 32-bit integer").arg(product, 0, 'g', 17).toStdString());
    return static_cast<std::int32_t>(rounded);
}

void DxfTrackExtent(double X, double Y)
{
    if (!DxfTrackingOn)
        return;
    // The four tests are independent, because one point may move two sides at once. Bounds are
    // stored as float, so whole coordinates beyond 16777216 can lose their last digits.
    if (X < DxfExtent.Left)
        DxfExtent.Left = static_cast<float>(X);
    if (Y < DxfExtent.Top)
        DxfExtent.Top = static_cast<float>(Y);
    if (X > DxfExtent.Right)
        DxfExtent.Right = static_cast<float>(X);
    if (Y > DxfExtent.Bottom)
        DxfExtent.Bottom = static_cast<float>(Y);
}

void DxfAddLine(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer,
                TdxfStringList *List)
{
    // The extent takes y as passed while the entity gets it negated: Y1 = 50 is tracked as 50 and
    // written as -50.
    DxfTrackExtent(X1, Y1);
    DxfTrackExtent(X2, Y2);
    if (!List)
        return;
    List->append(item({QStringLiteral("  0"), QStringLiteral("LINE"), QStringLiteral("  8"), layerOf(Layer),
                       QStringLiteral(" 10"), integer(X1), QStringLiteral(" 20"), negated(Y1), QStringLiteral(" 11"),
                       integer(X2), QStringLiteral(" 21"), negated(Y2)}));
}

void DxfAddCircle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer,
                  TdxfStringList *List)
{
    DxfTrackExtent(X1, Y1);
    DxfTrackExtent(X2, Y2);
    if (!List)
        return;
    // Sums and differences in 64 bits, quotients truncated toward zero.
    const std::int64_t cx = (static_cast<std::int64_t>(X1) + X2) / 2;
    const std::int64_t cy = (static_cast<std::int64_t>(Y1) + Y2) / 2;
    const std::int64_t d = (static_cast<std::int64_t>(X2) - X1) / 2;
    // The corners may come in either order: X1 = 30 and X2 = 10 give d = -10 and a radius of 10.
    const std::int64_t radius = d < 0 ? -d : d;
    List->append(item({QStringLiteral("  0"), QStringLiteral("CIRCLE"), QStringLiteral("  8"), layerOf(Layer),
                       QStringLiteral(" 10"), integer(cx), QStringLiteral(" 20"), integer(-cy), QStringLiteral(" 40"),
                       integer(radius)}));
}

void DxfAddRectangle(std::int32_t X1, std::int32_t Y1, std::int32_t X2, std::int32_t Y2, const QString &Layer,
                     TdxfStringList *List)
{
    DxfTrackExtent(X1, Y1);
    DxfTrackExtent(X2, Y2);
    if (!List)
        return;
    const QString layer = layerOf(Layer);
    // Flag 70 = 1 closes the polyline, so four vertices are enough; 66 = 1 announces the VERTEX
    // entries that run up to SEQEND.
    List->append(item({QStringLiteral("  0"), QStringLiteral("POLYLINE"), QStringLiteral("  8"), layer,
                       QStringLiteral(" 70"), QStringLiteral("1"), QStringLiteral(" 66"), QStringLiteral("1"),
                       QStringLiteral(" 40"), QStringLiteral("0"), QStringLiteral(" 41"), QStringLiteral("0")}));
    // The corners go round the outline; another order could make the sides cross.
    const std::int32_t corners[4][2] = {{X1, Y1}, {X1, Y2}, {X2, Y2}, {X2, Y1}};
    for (const auto &corner : corners)
        List->append(item({QStringLiteral("  0"), QStringLiteral("VERTEX"), QStringLiteral("  8"), layer,
                           QStringLiteral(" 10"), integer(corner[0]), QStringLiteral(" 20"), negated(corner[1])}));
    List->append(item({QStringLiteral("  0"), QStringLiteral("SEQEND")}));
}

void DxfAddText(std::int32_t X, std::int32_t Y, const QString &Layer, const QString &Text, TdxfStringList *List,
                bool RightAligned)
{
    // Only the anchor point is tracked, not the width of the text, and a blank text still widens
    // the extent.
    DxfTrackExtent(X, Y);
    if (!List)
        return;
    if (Text.trimmed().isEmpty())
        return;
    List->append(item({QStringLiteral("  0"), QStringLiteral("TEXT"), QStringLiteral("  8"), layerOf(Layer),
                       QStringLiteral(" 10"), integer(X), QStringLiteral(" 20"), negated(Y), QStringLiteral(" 40"),
                       integer(DxfScale(DxfDialog.STK_TXT_HIGHT)), QStringLiteral("  1"), blankControls(Text)}));
    // These pairs continue the TEXT entity appended just before, so nothing may be inserted
    // between the two entries.
    if (RightAligned)
        List->append(item({QStringLiteral(" 72"), QStringLiteral("2"), QStringLiteral(" 11"), integer(X),
                           QStringLiteral(" 21"), negated(Y)}));
}

void DxfAddTextBelow(std::int32_t X, std::int32_t Y, const QString &Layer, const QString &Text,
                     TdxfStringList *List, bool RightAligned)
{
    // With a scale of 2, Y = 100 becomes 150. The offset is computed before the list is looked at,
    // so a range error can arise even in a measuring pass.
    const std::int64_t below = static_cast<std::int64_t>(Y) + DxfScale(25);
    if (below < std::numeric_limits<std::int32_t>::min() || below > std::numeric_limits<std::int32_t>::max())
        throw std::range_error(QStringLiteral("DxfAddTextBelow: %1 does not fit a 32-bit integer")
                                   .arg(below)
                                   .toStdString());
    DxfAddText(X, static_cast<std::int32_t>(below), Layer, Text, List, RightAligned);
}

void DxfAddAlignedText(const QString &HeightText, std::int32_t Rotation, std::int32_t Align, double X, double Y,
                       const QString &Layer, const QString &Text, TdxfStringList *List)
{
    DxfTrackExtent(X, Y);
    if (!List)
        return;
    // Horizontal code from bits 2 and 4: Align 10 gives 10 & 6 = 2 and h = 2 (right), Align 14
    // gives 6 and h = 1 (centre).
    int h = 0;
    if ((Align & 6) == 2)
        h = 2;
    else if ((Align & 6) == 6)
        h = 1;
    int v = 1;
    if (Align == 0)
        v = 3;
    if ((Align & 24) == 8)
        v = 1;
    if ((Align & 31) == 24)
        v = 0;
    // The same point goes out as 10/20 and again as 11/21, because DXF readers place a text with a
    // non-zero 72 or 73 by the second point.
    const QString x = real51(X);
    const QString y = real51(Y);
    List->append(item({QStringLiteral("  0"), QStringLiteral("TEXT"), QStringLiteral("  8"), layerOf(Layer),
                       QStringLiteral(" 10"), x, QStringLiteral(" 20"), y, QStringLiteral(" 40"),
                       blankControls(HeightText), QStringLiteral(" 50"), integer(Rotation), QStringLiteral(" 72"),
                       integer(h), QStringLiteral(" 73"), integer(v), QStringLiteral(" 11"), x, QStringLiteral(" 21"),
                       y, QStringLiteral("  1"), blankControls(Text)}));
}
