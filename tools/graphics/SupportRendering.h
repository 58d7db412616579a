#pragma once

// A demo support drawn through a drawing library's entry as the support
// gallery draws it: on an image framed in grey, or on a PDF page, with the
// scale the entry fits and the device point of the drawing's origin, so
// that a point of the drawing (world millimetres) can be found on the
// picture.

#include "SupportRecordSet.h"
#include "draw/Draw.h"
#include "platform/gdi/QPainterDeviceContext.h"

#include <QString>

#include <cstdint>
#include <string>

namespace zapra::tools {

/// Size of the gallery's pictures and of the margin round their window.
inline constexpr int supportImageWidth = 900;
inline constexpr int supportImageHeight = 700;
inline constexpr int supportImageMargin = 40;

/// What one drawing answered, and where its world origin landed.
struct SupportDrawing
{
    std::int32_t result = -1;
    std::string message;
    /// Device units per world millimetre.
    double scale = 0.0;
    /// Logical units of the context at the world origin: the viewport.
    gdi::PointF viewportOrigin;
    std::int32_t angle = 0;

    /// The device point of a world point of the drawing (millimetres, y
    /// downward, before the drawing's turn).
    gdi::PointF devicePointOf(double x, double y) const;
};

/// The set with the unit letter ('M' or 'I'), angle and window of one
/// drawing.
SupportRecordSet supportDrawnAs(const SupportRecordSet &set, char16_t unit, std::int32_t angle, const TDrwRect &window);

/// Draws the set on a context: the entry fits the scale first, then draws
/// at it (the same picture as one call without a scale).
SupportDrawing drawSupportOn(DLLFunction2_t entry, gdi::BasicDeviceContext &dc, SupportRecordSet set);

/// Draws the set on a gallery picture: the grey frame of its window, then
/// the drawing in it.
SupportDrawing drawSupportImage(DLLFunction2_t entry, gdi::ImageDeviceContext &image, const SupportRecordSet &set,
                                char16_t unit, std::int32_t angle);

/// Draws the set upright on an A4 PDF page at `path`.
SupportDrawing drawSupportPdf(DLLFunction2_t entry, const QString &path, const SupportRecordSet &set, char16_t unit);

} // namespace zapra::tools
