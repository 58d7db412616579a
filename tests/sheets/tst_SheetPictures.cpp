// The sheet's pictures: a bitmap fitted into its box by its proportions,
// the program's own pictures, the customer's logo from its stored bytes.

#include "data/store/KFields.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/DrawingPage.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

using namespace zapra;
using Kind = gdi::RecordedCall::Kind;

// A bitmap of one colour, for tests in which only size and placement count. The width is cast
// before the multiplication so that the product is formed in std::size_t and not in int.
gdi::Bitmap Plain(int width, int height)
{
    gdi::Bitmap b;
    b.width = width;
    b.height = height;
    b.pixels.assign(static_cast<std::size_t>(width) * height, 0x00336699u);
    return b;
}

// Encodes the image in memory, as the stored bytes of a logo would look. The buffer writes into
// `bytes` through a pointer, so `bytes` is declared first and outlives it.
QByteArray Encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TEST(SheetPictures, ABitmapFillsItsBoxAsFarAsItsProportionsAllowCentred)
{
    struct Case
    {
        gdi::Rect box;
        int width, height;
        gdi::Rect expected;
    };
    // Rectangles are left, top, right, bottom. First case: 200x100 at full width 100 becomes 100 *
    // 100 / 200 = 50 high; the 50 left over are halved, giving top 25 and bottom 75. In the third
    // case the box has no width, so a width of 100 is taken from its height and centred on x 10,
    // from -40 to 60. In the last, 99 * 100 / 300 = 33 high leaves 67, and half of that is cut to
    // 33.
    const Case cases[] = {
        {{0, 0, 100, 100}, 200, 100, {0, 25, 100, 75}},     // wider: full width, 25 down
        {{0, 0, 100, 100}, 100, 200, {25, 0, 75, 100}},     // taller: full height, 25 across
        {{10, 10, 10, 110}, 50, 50, {-40, 10, 60, 110}},    // box of width 0 counts as square
        {{0, 0, 300, 100}, 300, 100, {0, 0, 300, 100}},     // same proportions
        {{0, 0, 0, 0}, 30, 30, {0, 0, 0, 0}},               // no box: nothing to fill
        {{0, 0, 100, 100}, 100, 0, {0, 0, 100, 100}},       // height 0 counts as square
        {{0, 0, 99, 100}, 300, 100, {0, 33, 99, 66}},       // sizes and offsets truncated
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheets::FittedBitmapRect(c.box, c.width, c.height), c.expected)
            << c.width << "x" << c.height << " in " << c.box.width() << "x" << c.box.height();

    gdi::RecordingDeviceContext dc;
    sheets::TZapraDrawingPage page;
    page.OutputBitmap(dc, {0, 0, 100, 100}, Plain(200, 100));
    // The last argument selects the raster operation: with true the picture is combined with what
    // is already there (SrcAnd), without it it is copied.
    page.OutputBitmap(dc, {0, 0, 100, 100}, Plain(200, 100), true);
    const auto calls = dc.callsOf(Kind::StretchBitmap);
    // An assertion that ends the test, because the next lines index into the list.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].describe(), "StretchBitmap 0,25 100,75 200x100 copy");
    EXPECT_EQ(calls[1].rasterOp, gdi::RasterOp::SrcAnd);
}

TEST(SheetPictures, TheProgramsOwnPicturesAndTheWeldLegendByTheDimensionUnit)
{
    for (const char *name : {sheets::TravikBitmapName, sheets::WeldLegendMetricName, sheets::WeldLegendImperialName})
        EXPECT_FALSE(sheets::SheetResourceBitmap(QString::fromLatin1(name)).isNull()) << name;
    // An unknown name gives a null bitmap rather than an error, and the drawing code below relies
    // on that to skip the picture.
    EXPECT_TRUE(sheets::SheetResourceBitmap(QStringLiteral("NO_SUCH_BMP")).isNull());

    sheets::TZapraDrawingPage page;
    struct Case
    {
        bool metric;
        const char *name;
    };
    for (const Case c : {Case{true, sheets::WeldLegendMetricName}, Case{false, sheets::WeldLegendImperialName}}) {
        // The page object was made before the loop, so the unit must be read from the global print
        // settings at the time of drawing and not when the page is constructed.
        PrintSettings.DRCK_DIM_KZ = c.metric;
        gdi::RecordingDeviceContext dc;
        page.OutputWeldSymbol(dc, 50, 50, 200, 150);
        const auto calls = dc.callsOf(Kind::StretchBitmap);
        ASSERT_EQ(calls.size(), 1u);
        EXPECT_EQ(calls[0].bitmap, sheets::SheetResourceBitmap(QString::fromLatin1(c.name)));
        EXPECT_EQ(calls[0].rasterOp, gdi::RasterOp::SrcCopy);
    }
    // Puts the global print settings back to their defaults for the tests that follow.
    PrintSettings = TPrintSettings{};

    gdi::RecordingDeviceContext dc;
    // The box is a usable 10x10, so an empty call list can only come from the picture that was not
    // found.
    page.OutputBitmapRes(dc, {0, 0, 10, 10}, QStringLiteral("NO_SUCH_BMP"), false);
    EXPECT_TRUE(dc.calls().empty());
}

TEST(SheetPictures, TheCustomerLogoFromItsBytesOrNothing)
{
    QImage logo(40, 20, QImage::Format_ARGB32);
    logo.fill(QColor(255, 0, 0, 255));
    logo.setPixelColor(0, 0, QColor(0, 0, 0, 0)); // transparent: white paper

    sheets::TZapraDrawingPage page;
    // A 40x20 logo in a 100x100 box is 50 high and starts 25 down, whatever the format. The
    // colours are checked below with PNG only, which carries the transparent pixel.
    for (const char *format : {"PNG", "BMP", "PPM"}) {
        gdi::RecordingDeviceContext dc;
        page.OutputCustomerLogo(dc, Encoded(logo, format), 0, 0, 100, 100);
        const auto calls = dc.callsOf(Kind::StretchBitmap);
        ASSERT_EQ(calls.size(), 1u) << format;
        EXPECT_EQ(calls[0].describe(), "StretchBitmap 0,25 100,75 40x20 copy") << format;
    }
    const gdi::Bitmap decoded = sheets::DecodePictureBytes(Encoded(logo, "PNG"));
    // Pixels are 0x00RRGGBB. The transparent black pixel must come out white, not black, and the
    // opaque red beside it unchanged.
    EXPECT_EQ(decoded.pixels[0], 0x00FFFFFFu);
    EXPECT_EQ(decoded.pixels[1], 0x00FF0000u);

    QByteArray corrupt = Encoded(logo, "PNG");
    // 30 bytes end inside the first chunk of a PNG: 8 of signature, then a header chunk of 25,
    // which would reach to byte 33.
    corrupt.truncate(30);
    // A PNG header that declares 60000 × 60000 pixels and holds none.
    QByteArray huge = Encoded(QImage(1, 1, QImage::Format_RGB32), "PNG");
    // Width and height as two big-endian 32-bit numbers: 0xEA60 is 234 * 256 + 96 = 60000.
    const char size[8] = {0, 0, char(0xEA), char(0x60), 0, 0, char(0xEA), char(0x60)};
    // In a PNG the width starts at byte 16, after the signature (8), the chunk length (4) and the
    // chunk type (4). The length 8 is passed explicitly because the array begins with zero bytes
    // and would otherwise be taken for an empty string.
    huge.replace(16, 8, QByteArray(size, 8));
    // Empty, cut off, not a picture at all, and far too large: each must leave the sheet without a
    // single drawing call, not even an empty frame.
    for (const QByteArray &bytes : {QByteArray(), corrupt, QByteArray("not a picture"), huge}) {
        gdi::RecordingDeviceContext dc;
        page.OutputCustomerLogo(dc, bytes, 0, 0, 100, 100);
        EXPECT_TRUE(dc.calls().empty()) << bytes.size();
    }
}

} // namespace
