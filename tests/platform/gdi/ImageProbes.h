#pragma once

// Pixel probes for pictures painted through the QPainter device context.

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <gtest/gtest.h>

namespace zapra::test {

inline bool isDark(QRgb pixel) { return qGray(pixel) < 128; }

/// Number of dark pixels inside a rectangle (clipped to the image).
inline int darkPixelsIn(const QImage &image, const QRect &area)
{
    const QRect clipped = area.intersected(image.rect());
    int count = 0;
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            count += isDark(image.pixel(x, y)) ? 1 : 0;
    return count;
}

inline int darkPixelsOutside(const QImage &image, const QRect &area)
{
    return darkPixelsIn(image, image.rect()) - darkPixelsIn(image, area);
}

/// True when a dark pixel lies within `radius` pixels of (x, y): a probe on
/// a one-pixel line that tolerates the rasteriser's rounding.
inline bool darkNear(const QImage &image, double x, double y, int radius = 1)
{
    const int cx = static_cast<int>(x);
    const int cy = static_cast<int>(y);
    return darkPixelsIn(image, QRect(cx - radius, cy - radius, 2 * radius + 1, 2 * radius + 1)) > 0;
}

/// Colour of a pixel as "#rrggbb", for readable failures.
inline QString colourAt(const QImage &image, int x, int y)
{
    return QColor(image.pixel(x, y)).name();
}

} // namespace zapra::test
