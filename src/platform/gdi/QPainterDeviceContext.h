#pragma once

// The device context on Qt's painter: screen widgets, printers, images and
// PDF files.

#include "platform/gdi/BasicDeviceContext.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTransform>

#include <memory>

class QFont;
class QPaintDevice;

namespace zapra::gdi {

class QPainterDeviceContext : public BasicDeviceContext
{
public:
    /// Paints with a painter the caller has opened (a widget's paint event,
    /// a printer job). Device units are the painter's coordinates as they are
    /// now.
    explicit QPainterDeviceContext(QPainter &painter);
    /// Opens its own painter on a device (an image, a printer, a PDF
    /// writer); throws std::runtime_error when the device refuses.
    explicit QPainterDeviceContext(QPaintDevice &device);
    ~QPainterDeviceContext() override;
    QPainterDeviceContext(const QPainterDeviceContext &) = delete;
    QPainterDeviceContext &operator=(const QPainterDeviceContext &) = delete;

    QPainter &painter() { return *m_painter; }
    /// Ends a painter this context opened itself (finishes the device's
    /// output); false when that fails.
    bool end();

    Size textExtent(const std::u16string &text) override;
    TextMetrics textMetrics() override;
    std::unique_ptr<DeviceContext> createCompatibleContext() const override;
    /// From the painter's device: its logical resolution and its size in
    /// device pixels (a printer's page, a widget, an image).
    std::int32_t deviceCaps(DeviceCap cap) const override;

protected:
    void paintLine(Point from, Point to) override;
    void paintPixel(Point at, Color color) override;
    void paintPolygon(const std::vector<Point> &points) override;
    void paintRectangle(Point corner, Point opposite) override;
    void paintEllipse(Point corner, Point opposite) override;
    void paintArc(Point corner, Point opposite, Point start, Point end) override;
    void paintText(Point at, const std::u16string &text) override;
    void paintRegion(const Region &region, const Brush &brush) override;
    /// The bitmap's pixels mapped into the box; AND where the device can
    /// combine pixels (images, screens), else multiplied (PDF files and
    /// printers), which gives the same for black-and-white pictures.
    void paintBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op) override;
    /// The painter's clip follows the clip box (device units); removing it
    /// switches the painter's clipping off.
    void clipChanged() override;

private:
    /// Sets the mapping, the pen and the brush in force on the painter.
    void prepare(bool withBrush);
    QFont deviceFont() const;

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter *m_painter = nullptr;
    QTransform m_base;
};

namespace detail {
struct ImageHolder
{
    ImageHolder(int width, int height, QColor background);
    QImage image;
};
struct PdfHolder
{
    PdfHolder(const QString &path, const QPageSize &pageSize, int resolution);
    QPdfWriter writer;
};
} // namespace detail

/// A context on an image of its own, cleared to a background colour.
class ImageDeviceContext : private detail::ImageHolder, public QPainterDeviceContext
{
public:
    ImageDeviceContext(int width, int height, QColor background = Qt::white);

    /// The picture so far.
    const QImage &image() const { return ImageHolder::image; }
    /// Ends painting and writes the picture as a PNG file.
    bool savePng(const QString &path);
};

/// A context on a one-page PDF file; the file is complete after finish() or
/// destruction.
class PdfDeviceContext : private detail::PdfHolder, public QPainterDeviceContext
{
public:
    PdfDeviceContext(const QString &path, const QPageSize &pageSize = QPageSize(QPageSize::A4),
                     int resolution = 1200);

    bool finish() { return end(); }
};

} // namespace zapra::gdi
