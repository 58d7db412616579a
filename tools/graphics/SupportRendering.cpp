/*
 * Draws one support record set through a drawing library's entry, onto an image or a PDF page.
 * Both targets build a window in device units, copy the set with that window, unit and angle, and
 * pass it to the shared routine that calls the entry. The scale, angle and viewport origin kept
 * from that run are what later map a world point onto the finished picture.
 */
#include "SupportRendering.h"

#include <QColor>
#include <QPageSize>
#include <QPainter>

#include <cmath>
#include <numbers>
#include <vector>

namespace zapra::tools {

// At angle 90 and scale 2, the point (10, 0) lands 20 units above the origin. With a scale left at
// 0, every point falls on the origin.
gdi::PointF SupportDrawing::devicePointOf(double x, double y) const
{
    // The library turns a world point about the origin by the drawing's
    // angle, counterclockwise on the screen.
    const double a = angle * std::numbers::pi / 180.0;
    const double u = x * scale;
    const double v = y * scale;
    return {viewportOrigin.x + std::cos(a) * u + std::sin(a) * v,
            viewportOrigin.y - std::sin(a) * u + std::cos(a) * v};
}

SupportRecordSet supportDrawnAs(const SupportRecordSet &set, char16_t unit, std::int32_t angle, const TDrwRect &window)
{
    SupportRecordSet out = set;
    out.view.Angle = angle;
    out.view.Window = window;
    // Only the first character changes; the rest of the code stays as the set has it.
    out.view.UnitCode[0] = unit;
    return out;
}

// The set is taken by value because the entry gets non-const pointers to its rods and parts.
SupportDrawing drawSupportOn(DLLFunction2_t entry, gdi::BasicDeviceContext &dc, SupportRecordSet set)
{
    SupportDrawing out;
    out.angle = set.view.Angle;
    std::vector<char16_t> text(2048, u'\0');
    const auto call = [&](double *scale) {
        // The buffer length goes over in bytes, 4096 for 2048 characters.
        return entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, scale, text.data(),
                     static_cast<std::int32_t>(text.size() * sizeof(char16_t)), nullptr);
    };
    double scale = 0.0;
    out.result = call(&scale);
    if (out.result == 0 && scale > 0.0) {
        out.scale = scale;
        out.result = call(&scale);
    } else {
        // Without a usable fit the entry runs with no scale pointer, and its result replaces the
        // first; `out.scale` stays 0.
        out.result = call(nullptr);
    }
    // Read after the last call, so that it matches the picture as drawn.
    const gdi::Point origin = dc.viewportOrg();
    out.viewportOrigin = {static_cast<double>(origin.x), static_cast<double>(origin.y)};
    for (const char16_t *p = text.data(); *p != u'\0'; ++p)
        out.message += *p < 0x80 ? static_cast<char>(*p) : '?';
    return out;
}

SupportDrawing drawSupportImage(DLLFunction2_t entry, gdi::ImageDeviceContext &image, const SupportRecordSet &set,
                                char16_t unit, std::int32_t angle)
{
    constexpr int margin = supportImageMargin;
    image.painter().setPen(QColor(200, 200, 200));
    // The frame runs from 39 to 860 across, just outside the window's 40 to 860.
    image.painter().drawRect(margin - 1, margin - 1, supportImageWidth - 2 * margin + 1,
                             supportImageHeight - 2 * margin + 1);
    // The bottom edge (660) comes before the right edge (860).
    const TDrwRect window{static_cast<float>(margin), static_cast<float>(margin),
                          static_cast<float>(supportImageHeight - margin),
                          static_cast<float>(supportImageWidth - margin)};
    return drawSupportOn(entry, image, supportDrawnAs(set, unit, angle, window));
}

SupportDrawing drawSupportPdf(DLLFunction2_t entry, const QString &path, const SupportRecordSet &set, char16_t unit)
{
    const TDrwRect page{50.0F, 50.0F, 750.0F, 780.0F};
    gdi::PdfDeviceContext pdf(path, QPageSize(QPageSize::A4), 100);
    SupportDrawing out = drawSupportOn(entry, pdf, supportDrawnAs(set, unit, 0, page));
    // A failed write shows only in the message; `result` remains the entry's answer.
    if (!pdf.finish())
        out.message += " (PDF not written)";
    return out;
}

} // namespace zapra::tools
