/*
 * Draws pictures into boxes of a drawing sheet, taken from the program's resources or from stored
 * bytes. Both sources run through the same steps: ReadImage decodes, BitmapOf turns the image into
 * opaque 32-bit pixels, and OutputBitmap fits the result into the box without distorting it. A
 * picture that cannot be read travels on as an empty bitmap instead of an error. Decoded pictures
 * are remembered in function statics between calls, so repeated sheets skip the decoding.
 */
#include "data/store/KFields.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/DrawingPage.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <cmath>
#include <exception>

namespace zapra::sheets {

namespace {

/// Largest side of a picture the sheet keeps; a logo box is far smaller on
/// any page.
constexpr int MaxPictureSide = 4096;
/// Largest decoded picture Qt may allocate for a stored logo (MB).
constexpr int PictureAllocationLimitMb = 128;

// Takes the image by value because an oversized one is replaced by its scaled copy. A null image
// gives the default bitmap.
gdi::Bitmap BitmapOf(QImage image)
{
    gdi::Bitmap bitmap;
    if (image.isNull())
        return bitmap;
    // The longer side is brought down to the limit and the other follows: 8192 × 2048 becomes 4096
    // × 1024.
    if (image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        image = image.scaled(MaxPictureSide, MaxPictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Transparent parts of a picture stand on white paper.
    QImage opaque(image.size(), QImage::Format_RGB32);
    if (image.hasAlphaChannel()) {
        opaque.fill(Qt::white);
        // The painter ends with this block, so the drawing is complete before the pixels are read
        // below.
        QPainter painter(&opaque);
        painter.drawImage(0, 0, image);
    } else {
        opaque = image.convertToFormat(QImage::Format_RGB32);
    }
    bitmap.width = opaque.width();
    bitmap.height = opaque.height();
    // Widened before multiplying, so the product is not formed in 32-bit int. The rows lie back to
    // back: row y starts at y × width.
    bitmap.pixels.resize(static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    for (int y = 0; y < bitmap.height; ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(opaque.constScanLine(y));
        std::uint32_t *target = bitmap.pixels.data() + static_cast<std::size_t>(y) * bitmap.width;
        // Format_RGB32 keeps 0xFF in its top byte; the mask clears it, so pure red 0xFFFF0000 is
        // stored as 0x00FF0000.
        for (int x = 0; x < bitmap.width; ++x)
            target[x] = line[x] & 0x00FFFFFFu;
    }
    return bitmap;
}

QImage ReadImage(QIODevice &device)
{
    QImageReader reader(&device);
    // Must be set before read. A 10,000 × 10,000 picture at 4 bytes a pixel needs about 400 MB, so
    // read refuses it and the caller gets a null image.
    reader.setAllocationLimit(PictureAllocationLimitMb);
    QImage image;
    if (!reader.read(&image))
        return {};
    return image;
}

} // namespace

gdi::Rect EdgeRect(std::int32_t Left, std::int32_t Top, std::int32_t Right, std::int32_t Bottom)
{
    return {Left, Top, Right, Bottom};
}

// Compares the bitmap's width-to-height ratio with the box's to find the side that limits the
// size, then centres the other way. A 300 × 100 bitmap in the box (0, 0)–(100, 100) has ratio 3
// against 1, so it takes the full width and a height of 33.3; the result is (0, 33)–(100, 66).
gdi::Rect FittedBitmapRect(const gdi::Rect &DestRect, std::int32_t BitmapWidth, std::int32_t BitmapHeight)
{
    // A zero height would divide by zero; the ratio then counts as 1, as it does for a box without
    // width or height.
    const double a = BitmapHeight == 0 ? 1.0 : static_cast<double>(BitmapWidth) / BitmapHeight;
    const double W = static_cast<double>(DestRect.right) - DestRect.left;
    const double H = static_cast<double>(DestRect.bottom) - DestRect.top;
    const double e = (W == 0.0 || H == 0.0) ? 1.0 : W / H;
    double drawnWidth = 0.0;
    double drawnHeight = 0.0;
    if (std::fabs(a / e) <= 1.0) {
        drawnHeight = H;
        drawnWidth = H * a;
    } else {
        drawnWidth = W;
        drawnHeight = W / a;
    }
    const auto trunc = [](double v) { return static_cast<std::int64_t>(std::trunc(v)); };
    // Cut to whole units first, then halved as an integer: 66.7 spare units become 66 and give an
    // offset of 33.
    const std::int64_t x = trunc(W - drawnWidth) / 2;
    const std::int64_t y = trunc(H - drawnHeight) / 2;
    const std::int64_t left = DestRect.left + x;
    const std::int64_t top = DestRect.top + y;
    return {static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
            static_cast<std::int32_t>(left + trunc(drawnWidth)), static_cast<std::int32_t>(top + trunc(drawnHeight))};
}

// A resource that opens but does not decode is remembered too, as an empty bitmap. One that fails
// to open is not, so the next call tries it again.
gdi::Bitmap SheetResourceBitmap(const QString &Name)
{
    // The program's pictures never change: each is decoded once.
    static QHash<QString, gdi::Bitmap> decoded;
    if (const auto found = decoded.constFind(Name); found != decoded.constEnd())
        return *found;
    QFile file(QStringLiteral(":/sheetpictures/%1.png").arg(Name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    gdi::Bitmap bitmap = BitmapOf(ReadImage(file));
    decoded.insert(Name, bitmap);
    return bitmap;
}

gdi::Bitmap DecodePictureBytes(const QByteArray &Bytes)
{
    if (Bytes.isEmpty())
        return {};
    // A print job puts the same logo on every sheet: the last one decoded
    // is kept.
    static QByteArray lastBytes;
    static gdi::Bitmap lastBitmap;
    if (Bytes == lastBytes)
        return lastBitmap;
    // QBuffer wants a non-const array. The copy shares its data with Bytes and has to outlive the
    // buffer.
    QByteArray copy = Bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    gdi::Bitmap bitmap = BitmapOf(ReadImage(buffer));
    // Key and bitmap are replaced together and only after decoding, so an exception on the way
    // leaves the earlier pair matching.
    lastBytes = Bytes;
    lastBitmap = bitmap;
    return bitmap;
}

void TZapraDrawingPage::OutputBitmap(gdi::DeviceContext &ACanvas, const gdi::Rect &DestRect,
                                     const gdi::Bitmap &Bitmap, bool Transparent)
{
    if (Bitmap.isNull())
        return;
    // SrcAnd combines the picture with what is already drawn, so its white parts leave the
    // background visible; SrcCopy covers the whole fitted rectangle.
    ACanvas.stretchBitmap(FittedBitmapRect(DestRect, Bitmap.width, Bitmap.height), Bitmap,
                          Transparent ? gdi::RasterOp::SrcAnd : gdi::RasterOp::SrcCopy);
}

void TZapraDrawingPage::OutputBitmapRes(gdi::DeviceContext &ACanvas, const gdi::Rect &DestRect,
                                        const QString &BitmapResName, bool ATransparent)
{
    // A missing resource does not throw but arrives as an empty bitmap; the handler is for
    // exceptions from decoding or drawing, which must not stop the rest of the sheet.
    try {
        const gdi::Bitmap bitmap = SheetResourceBitmap(BitmapResName);
        OutputBitmap(ACanvas, DestRect, bitmap, ATransparent);
    } catch (const std::exception &) {
        // A picture that cannot be drawn leaves its box empty.
    }
}

void TZapraDrawingPage::OutputWeldSymbol(gdi::DeviceContext &ACanvas, std::int32_t Left, std::int32_t Top,
                                         std::int32_t Right, std::int32_t Bottom)
{
    OutputBitmapRes(ACanvas, EdgeRect(Left, Top, Right, Bottom),
                    QString::fromLatin1(PrintSettings.DRCK_DIM_KZ ? WeldLegendMetricName : WeldLegendImperialName),
                    false);
}

void TZapraDrawingPage::OutputTravikLogo(gdi::DeviceContext &ACanvas, std::int32_t Left, std::int32_t Top,
                                         std::int32_t Right, std::int32_t Bottom)
{
    OutputBitmapRes(ACanvas, EdgeRect(Left, Top, Right, Bottom), QString::fromLatin1(TravikBitmapName), false);
}

void TZapraDrawingPage::OutputCustomerLogo(gdi::DeviceContext &ACanvas, const QByteArray &Picture,
                                           std::int32_t Left, std::int32_t Top, std::int32_t Right,
                                           std::int32_t Bottom)
{
    try {
        const gdi::Bitmap bitmap = DecodePictureBytes(Picture);
        OutputBitmap(ACanvas, EdgeRect(Left, Top, Right, Bottom), bitmap, false);
    } catch (const std::exception &) {
        // An unreadable logo leaves its box empty.
    }
}

} // namespace zapra::sheets
