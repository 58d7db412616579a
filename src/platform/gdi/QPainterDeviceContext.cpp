/*
 * Paints device-context calls through a QPainter, either borrowed from the caller or opened here
 * on a paint device. Figures are drawn in logical units under a transform that prepare() rebuilds
 * from the current mapping for each call, with pen and brush converted on the way. Text, single
 * pixels and the clip box are instead placed in device units under m_base alone. The image and PDF
 * contexts pair this with a holder base that owns the surface, which has to exist before the
 * painter opens and outlive it.
 */
#include "platform/gdi/QPainterDeviceContext.h"

#include "platform/gdi/ArcGeometry.h"
#include "platform/gdi/FontMetricsModel.h"
#include "platform/gdi/ProgramFonts.h"

#include <QFont>
#include <QFontMetricsF>
#include <QMarginsF>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace zapra::gdi {

namespace {

/// Flattened arcs stay this close to the curve, in device units.
constexpr double arcToleranceDevice = 0.2;

QColor toQColor(Color c) { return QColor(colorRed(c), colorGreen(c), colorBlue(c)); }

QPointF toQ(Point p) { return QPointF(p.x, p.y); }
QPointF toQ(PointF p) { return QPointF(p.x, p.y); }

// Normalizing lets callers give the two corners in any order; Qt expects a non-negative width and
// height.
QRectF boxOf(Point corner, Point opposite) { return QRectF(toQ(corner), toQ(opposite)).normalized(); }

QPen toQPen(const Pen &pen)
{
    if (!isVisible(pen))
        return QPen(Qt::NoPen);
    QPen q(toQColor(pen.color));
    // Qt draws width 0 as a cosmetic pen, one device pixel at any scale, and negative widths fall
    // back to that. Wider pens scale with the transform.
    q.setWidth(std::max(0, pen.width));
    q.setCapStyle(Qt::RoundCap);
    q.setJoinStyle(Qt::RoundJoin);
    // Patterns in pen widths, close to the device-context dash lengths at
    // one-pixel pens.
    switch (pen.style) {
    case PenStyle::psDashDot:
        q.setDashPattern({12.0, 4.0, 2.0, 4.0});
        break;
    case PenStyle::psDashDotDot:
        q.setDashPattern({12.0, 4.0, 2.0, 4.0, 2.0, 4.0});
        break;
    case PenStyle::psDot:
        q.setDashPattern({1.0, 2.0});
        break;
    // psClear has already left through the isVisible test; it is listed only to complete the
    // switch.
    case PenStyle::psSolid:
    case PenStyle::psClear:
        break;
    }
    return q;
}

QBrush toQBrush(const Brush &brush)
{
    if (brush.style == BrushStyle::bsClear || !isPaintingColor(brush.color))
        return QBrush(Qt::NoBrush);
    return QBrush(toQColor(brush.color));
}

// Builds the path in logical units, so the caller must have the mapping transform set when filling
// it. Combinations recurse into both operands: RGN_DIFF takes the second away from the first, any
// other mode unites them.
QPainterPath toPath(const Region &region)
{
    QPainterPath path;
    switch (region.kind()) {
    case Region::Kind::Rings:
        path.setFillRule(region.fillMode() == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
        for (const auto &ring : region.ringList()) {
            if (ring.empty())
                continue;
            path.moveTo(toQ(ring.front()));
            for (std::size_t i = 1; i < ring.size(); ++i)
                path.lineTo(toQ(ring[i]));
            path.closeSubpath();
        }
        return path;
    case Region::Kind::Ellipse:
        path.addEllipse(QRectF(toQ(region.box()[0]), toQ(region.box()[1])).normalized());
        return path;
    case Region::Kind::Combination: {
        const QPainterPath first = toPath(region.first());
        const QPainterPath second = toPath(region.second());
        return region.combineMode() == RGN_DIFF ? first.subtracted(second) : first.united(second);
    }
    }
    return path;
}

} // namespace

// The painter is borrowed and must outlive this context. Its transform is captured once as m_base,
// so changes the caller makes to it later are not picked up and are overwritten by the next
// painting call.
QPainterDeviceContext::QPainterDeviceContext(QPainter &painter) : m_painter(&painter), m_base(painter.transform())
{
    loadProgramFonts();
}

QPainterDeviceContext::QPainterDeviceContext(QPaintDevice &device) : m_ownPainter(std::make_unique<QPainter>())
{
    loadProgramFonts();
    // Throwing here skips the destructor, but the unique_ptr member still frees the painter.
    if (!m_ownPainter->begin(&device))
        throw std::runtime_error("cannot paint on the device");
    m_painter = m_ownPainter.get();
    m_painter->setRenderHint(QPainter::Antialiasing, false);
    m_painter->setRenderHint(QPainter::TextAntialiasing, true);
}

QPainterDeviceContext::~QPainterDeviceContext() { end(); }

// Ends only a painter opened here; a borrowed one stays active and counts as success. Repeated
// calls return true without effect, which lets the destructor call it after an explicit end.
bool QPainterDeviceContext::end()
{
    if (!m_ownPainter || !m_ownPainter->isActive())
        return true;
    return m_ownPainter->end();
}

void QPainterDeviceContext::prepare(bool withBrush)
{
    // Same formula as the logical-to-device mapping: with scale 2, window origin 10 and viewport
    // origin 100, x = 15 lands at 15 * 2 + (100 - 20) = 110.
    const QTransform mapping(scaleX(), 0.0, 0.0, scaleY(), viewportOrg().x - windowOrg().x * scaleX(),
                             viewportOrg().y - windowOrg().y * scaleY());
    // Qt applies the left factor first, so logical units become device units and then pass through
    // m_base. Swapping the factors would scale the caller's offset as well.
    m_painter->setTransform(mapping * m_base);
    m_painter->setPen(toQPen(pen()));
    m_painter->setBrush(withBrush ? toQBrush(brush()) : QBrush(Qt::NoBrush));
}

QFont QPainterDeviceContext::deviceFont() const
{
    // Texts keep their size on the device whatever the mapping does to
    // directions, so the font height follows the vertical unit size only.
    const Font f = font();
    QFont q(familyForFace(f.face));
    const double em = FontMetricsModel::emSize(f) * std::fabs(scaleY());
    // The mapping's scale is built into the pixel size because text is drawn without the mapping
    // transform: height -12 at a vertical scale of 0.5 gives 6 pixels. Qt rejects sizes below 1,
    // hence the lower bound.
    q.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    q.setWeight(f.weight <= 0 ? QFont::Normal : static_cast<QFont::Weight>(std::clamp(f.weight, 100, 900)));
    q.setUnderline(f.underline);
    q.setKerning(false);
    return q;
}

void QPainterDeviceContext::paintLine(Point from, Point to)
{
    prepare(false);
    m_painter->drawLine(toQ(from), toQ(to));
}

void QPainterDeviceContext::paintPixel(Point at, Color color)
{
    if (!isPaintingColor(color))
        return;
    const PointF device = logicalToDevice({static_cast<double>(at.x), static_cast<double>(at.y)});
    m_painter->setTransform(m_base);
    // Rounding down picks the pixel cell that holds the point, so 7.6 fills 7 to 8. The square is
    // set in device units, so the mapping's scale does not enlarge it.
    m_painter->fillRect(QRectF(std::floor(device.x), std::floor(device.y), 1.0, 1.0), toQColor(color));
}

void QPainterDeviceContext::paintPolygon(const std::vector<Point> &points)
{
    prepare(true);
    QPolygonF polygon;
    for (const Point &p : points)
        polygon << toQ(p);
    m_painter->drawPolygon(polygon, Qt::OddEvenFill);
}

void QPainterDeviceContext::paintRectangle(Point corner, Point opposite)
{
    prepare(true);
    m_painter->drawRect(boxOf(corner, opposite));
}

void QPainterDeviceContext::paintEllipse(Point corner, Point opposite)
{
    prepare(true);
    m_painter->drawEllipse(boxOf(corner, opposite));
}

void QPainterDeviceContext::paintArc(Point corner, Point opposite, Point start, Point end)
{
    prepare(false);
    // The tolerance is a device distance but the arc is flattened in logical units, so it is
    // divided by the larger scale: at scale 4, 0.2 becomes 0.05. The tiny floor prevents division
    // by zero.
    const double unit = std::max({std::fabs(scaleX()), std::fabs(scaleY()), 1e-9});
    const EllipseArc arc = arcFromRadials(corner.x, corner.y, opposite.x, opposite.y, start.x, start.y, end.x, end.y);
    QPolygonF line;
    for (const PointF &p : flattenArc(arc, arcToleranceDevice / unit))
        line << toQ(p);
    m_painter->drawPolyline(line);
}

void QPainterDeviceContext::paintText(Point at, const std::u16string &text)
{
    const Font f = font();
    if (!isPaintingColor(f.color) || text.empty())
        return;
    const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    const QFont qfont = deviceFont();
    // These metrics are in device pixels, since deviceFont() has already applied the scale; dx and
    // dy below are therefore device offsets.
    const QFontMetricsF metrics(qfont, m_painter->device());
    const PointF anchor = logicalToDevice({static_cast<double>(at.x), static_cast<double>(at.y)});

    // Alignment is relative to the baseline direction: place the text in a
    // frame turned by the escapement around the reference point.
    double dx = 0.0;
    switch (horizontalAlign(textAlign())) {
    case HorizontalAlign::Left:
        break;
    case HorizontalAlign::Right:
        dx = -metrics.horizontalAdvance(string);
        break;
    case HorizontalAlign::Center:
        dx = -metrics.horizontalAdvance(string) / 2.0;
        break;
    }
    // drawText places the baseline at y. Top alignment thus moves the baseline down by the ascent,
    // and bottom alignment moves it up by the descent.
    double dy = 0.0;
    switch (verticalAlign(textAlign())) {
    case VerticalAlign::Top:
        dy = metrics.ascent();
        break;
    case VerticalAlign::Bottom:
        dy = -metrics.descent();
        break;
    case VerticalAlign::Baseline:
        break;
    }
    // The saved state keeps the turned frame, font and text pen from leaking into later calls.
    m_painter->save();
    m_painter->setTransform(m_base);
    m_painter->translate(anchor.x, anchor.y);
    // Escapement counts tenths of a degree counterclockwise, while QPainter turns clockwise for
    // positive angles, so 900 becomes -90 degrees. Translating first makes the anchor the centre
    // of the turn.
    m_painter->rotate(-f.escapement / 10.0);
    m_painter->setFont(qfont);
    m_painter->setPen(toQColor(f.color));
    m_painter->drawText(QPointF(dx, dy), string);
    m_painter->restore();
}

void QPainterDeviceContext::paintRegion(const Region &region, const Brush &brush)
{
    // Needed for the transform only: fillPath draws no outline and takes the brush passed in, not
    // the selected one.
    prepare(false);
    const QBrush qbrush = toQBrush(brush);
    if (qbrush.style() == Qt::NoBrush)
        return;
    m_painter->fillPath(toPath(region), qbrush);
}

Size QPainterDeviceContext::textExtent(const std::u16string &text)
{
    const QFontMetricsF metrics(deviceFont(), m_painter->device());
    const QString string = QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
    // Converts device pixels back to logical units, so 30 pixels at scale 2 report 15. The
    // absolute scale keeps sizes positive when an axis is mirrored.
    return {static_cast<std::int32_t>(std::lround(metrics.horizontalAdvance(string) / std::fabs(scaleX()))),
            static_cast<std::int32_t>(std::lround(metrics.height() / std::fabs(scaleY())))};
}

TextMetrics QPainterDeviceContext::textMetrics()
{
    const QFontMetricsF metrics(deviceFont(), m_painter->device());
    const double unit = std::fabs(scaleY());
    TextMetrics m;
    m.ascent = static_cast<std::int32_t>(std::lround(metrics.ascent() / unit));
    m.descent = static_cast<std::int32_t>(std::lround(metrics.descent() / unit));
    // Summing the rounded parts keeps height equal to ascent plus descent. It can differ by one
    // from textExtent, which rounds the whole: 9.4 and 3.4 give 9 + 3 = 12 here but 13 there.
    m.height = m.ascent + m.descent;
    m.aveCharWidth = static_cast<std::int32_t>(std::lround(metrics.averageCharWidth() / std::fabs(scaleX())));
    return m;
}

std::int32_t QPainterDeviceContext::deviceCaps(DeviceCap cap) const
{
    const QPaintDevice *device = m_painter->device();
    // QPainter reports no device while inactive, for instance after end(); the stored base-class
    // values answer then.
    if (!device)
        return BasicDeviceContext::deviceCaps(cap);
    switch (cap) {
    case DeviceCap::LOGPIXELSX:
        return device->logicalDpiX();
    case DeviceCap::LOGPIXELSY:
        return device->logicalDpiY();
    case DeviceCap::HORZRES:
        return device->width();
    case DeviceCap::VERTRES:
        return device->height();
    }
    return 0;
}

void QPainterDeviceContext::clipChanged()
{
    if (const std::optional<Rect> box = clipRect()) {
        // The box is in device units, so the mapping must be off while it is set. Qt fixes the
        // clip under the transform of that moment, and later transform changes do not move it.
        m_painter->setTransform(m_base);
        m_painter->setClipRect(QRect(box->left, box->top, box->width(), box->height()).normalized(), Qt::ReplaceClip);
    } else {
        m_painter->setClipping(false);
    }
}

void QPainterDeviceContext::paintBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op)
{
    // Expects at least width * height pixels, as the loop indexes them unchecked. The top byte is
    // set because Format_RGB32 requires it to be 0xFF.
    QImage image(bitmap.width, bitmap.height, QImage::Format_RGB32);
    for (int y = 0; y < bitmap.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < bitmap.width; ++x)
            line[x] = 0xFF000000u | bitmap.pixels[static_cast<std::size_t>(y) * bitmap.width + x];
    }
    // A box given right to left or bottom to top mirrors the picture.
    image = image.mirrored(box.width() < 0, box.height() < 0);
    prepare(false);
    const QRectF target = QRectF(QPointF(box.left, box.top), QPointF(box.right, box.bottom)).normalized();
    const QPainter::CompositionMode previous = m_painter->compositionMode();
    if (op == RasterOp::SrcAnd) {
        const QPaintEngine *engine = m_painter->paintEngine();
        if (engine && engine->hasFeature(QPaintEngine::RasterOpModes))
            m_painter->setCompositionMode(QPainter::RasterOp_SourceAndDestination);
        else if (engine && engine->hasFeature(QPaintEngine::BlendModes))
            m_painter->setCompositionMode(QPainter::CompositionMode_Multiply);
    }
    m_painter->drawImage(target, image);
    // prepare() does not touch the composition mode, so a mode left behind would affect every
    // later figure.
    m_painter->setCompositionMode(previous);
}

std::unique_ptr<DeviceContext> QPainterDeviceContext::createCompatibleContext() const
{
    // One pixel is enough, since measuring and path building do not need a visible surface.
    return std::make_unique<ImageDeviceContext>(1, 1);
}

namespace detail {

ImageHolder::ImageHolder(int width, int height, QColor background)
    : image(std::max(1, width), std::max(1, height), QImage::Format_RGB32)
{
    image.fill(background);
}

PdfHolder::PdfHolder(const QString &path, const QPageSize &pageSize, int resolution) : writer(path)
{
    // Page setup happens before the painter begins, so the first page already has this size and
    // resolution. Zero margins put the origin at the paper's corner.
    writer.setPageSize(pageSize);
    writer.setResolution(resolution);
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
}

} // namespace detail

// The painter opens on the image during construction, so ImageHolder must come first in the
// class's base list; that list, not this one, sets the order. Destruction runs in reverse and ends
// the painter before the image goes.
ImageDeviceContext::ImageDeviceContext(int width, int height, QColor background)
    : ImageHolder(width, height, background), QPainterDeviceContext(ImageHolder::image)
{
}

bool ImageDeviceContext::savePng(const QString &path)
{
    // Ends the painter so that the image is complete before it is written; nothing can be painted
    // on this context afterwards.
    end();
    return ImageHolder::image.save(path, "PNG");
}

// The document is finished when the painter ends, through end() or the destructor; until then the
// file is incomplete.
PdfDeviceContext::PdfDeviceContext(const QString &path, const QPageSize &pageSize, int resolution)
    : PdfHolder(path, pageSize, resolution), QPainterDeviceContext(PdfHolder::writer)
{
}

} // namespace zapra::gdi
