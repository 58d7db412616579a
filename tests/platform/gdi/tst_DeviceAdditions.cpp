// Device capabilities, clip boxes, texts in a box, stretched bitmaps and
// the arc direction, on the recording and on the QPainter backend.

#include "platform/gdi/ImageProbes.h"

#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "platform/gdi/TextBox.h"

#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zapra::gdi;
using zapra::test::colourAt;
using zapra::test::darkPixelsIn;
using zapra::test::darkPixelsOutside;

namespace {

/// Ten units a character, so that the expected corners read plainly.
std::int32_t tenPerCharacter(const std::u16string &text) { return static_cast<std::int32_t>(text.size()) * 10; }

// One row of the layout table. The expected lines run from top to bottom, each with its upper left
// corner in the coordinates of the box.
struct BoxCase
{
    const char *name;
    Rect box;
    std::u16string text;
    std::uint32_t format;
    std::vector<BoxedLine> expected;
};

/// A 2 × 2 picture: black, white on top, white, black below.
Bitmap checker()
{
    // Mirroring this picture either way swaps black and white, so the colour probes on its
    // quarters would notice a flipped copy.
    return {2, 2, {0x000000, 0xFFFFFF, 0xFFFFFF, 0x000000}};
}

} // namespace

TEST(TextInABox, LinesBreakAndStandAsTheFormatSays)
{
    // Line height 20 throughout.
    const std::vector<BoxCase> cases = {
        {"left top, one line", {0, 0, 200, 100}, u"abc", DT_LEFT, {{{0, 0}, u"abc"}}},
        {"centred both ways", {0, 0, 200, 100}, u"abcd", DT_CENTER | DT_VCENTER, {{{80, 40}, u"abcd"}}},
        {"odd halves toward zero", {0, 0, 201, 101}, u"abc", DT_CENTER | DT_VCENTER, {{{85, 40}, u"abc"}}},
        {"right and bottom", {0, 0, 200, 100}, u"ab", DT_RIGHT | DT_BOTTOM, {{{180, 80}, u"ab"}}},
        {"CR LF breaks", {10, 0, 110, 100}, u"ab\r\ncdef", DT_CENTER | DT_VCENTER,
         {{{50, 30}, u"ab"}, {{40, 50}, u"cdef"}}},
        {"LF and lone CR break too", {0, 0, 100, 60}, u"a\nb\rc", DT_LEFT,
         {{{0, 0}, u"a"}, {{0, 20}, u"b"}, {{0, 40}, u"c"}}},
        {"words broken where the next would pass the edge", {0, 0, 100, 100}, u"one two three four",
         DT_WORDBREAK | DT_CENTER, {{{15, 0}, u"one two"}, {{0, 20}, u"three four"}}},
        {"a word wider than the box stands alone", {0, 0, 50, 100}, u"ab overlongword cd", DT_WORDBREAK,
         {{{0, 0}, u"ab"}, {{0, 20}, u"overlongword"}, {{0, 40}, u"cd"}}},
        {"without word breaks a long line overflows", {0, 0, 50, 100}, u"one two three", DT_CENTER,
         {{{-40, 0}, u"one two three"}}},
        {"a block higher than the box starts above it", {0, 0, 100, 20}, u"a\r\nb\r\nc", DT_VCENTER,
         {{{0, -20}, u"a"}, {{0, 0}, u"b"}, {{0, 20}, u"c"}}},
    };
    for (const BoxCase &c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<BoxedLine> lines = layoutTextInBox(c.box, c.text, c.format, tenPerCharacter, 20);
        // Stops here on a different line count, since the loop indexes both lists together.
        ASSERT_EQ(lines.size(), c.expected.size());
        for (std::size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].at, c.expected[i].at) << "line " << i << " at " << lines[i].at.x << ","
                                                     << lines[i].at.y;
            EXPECT_TRUE(lines[i].text == c.expected[i].text) << "line " << i;
        }
    }
}

// Only calls that paint or change the clip are recorded here: setting the text alignment leaves no
// entry, nor do the two bitmaps with an empty box or an empty picture. Seven calls on the context
// thus give four descriptions.
TEST(RecordingDeviceContext, RecordsClipBoxesTextsInBoxesAndBitmaps)
{
    RecordingDeviceContext dc;
    dc.setTextAlign(TA_RIGHT | TA_BASELINE);
    dc.selectClipRect({10, 20, 300, 200});
    ASSERT_TRUE(dc.clipRect().has_value());
    EXPECT_EQ(*dc.clipRect(), (Rect{10, 20, 300, 200}));
    dc.drawText({0, 0, 400, 100}, u"Head\r\nText", DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    dc.stretchBitmap({5, 5, 25, 45}, checker(), RasterOp::SrcAnd);
    dc.stretchBitmap({5, 5, 5, 45}, checker(), RasterOp::SrcCopy); // no width: nothing
    dc.stretchBitmap({5, 5, 25, 45}, Bitmap{}, RasterOp::SrcCopy); // no picture: nothing
    dc.removeClip();
    EXPECT_FALSE(dc.clipRect().has_value());

    const std::vector<std::string> expected = {
        "ClipRect 10,20 300,200",
        "DrawText 0,0 400,100 \"Head\\r\\nText\"",
        "StretchBitmap 5,5 25,45 2x2 and",
        "ClipNone",
    };
    EXPECT_EQ(dc.descriptions(), expected);
    // Entry 0 is the clip box, so the text is entry 1 and the bitmap entry 2. In the text's points
    // the line corners begin at index 2.
    const RecordedCall &text = dc.calls()[1];
    ASSERT_EQ(text.lines.size(), 2u);
    EXPECT_TRUE(text.lines[0] == u"Head" && text.lines[1] == u"Text");
    EXPECT_EQ(text.format, DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    // The lines stand centred by the monospace model's widths.
    const std::int32_t lineWidth = dc.textExtent(u"Head").cx;
    const std::int32_t lineHeight = dc.textMetrics().height;
    // Both words have four characters, so in a monospace model one width serves for both and the
    // lines share their x. The block is two lines high, hence the 2 * lineHeight.
    EXPECT_EQ(text.points[2], (Point{(400 - lineWidth) / 2, (100 - 2 * lineHeight) / 2}));
    EXPECT_EQ(text.points[3], (Point{(400 - lineWidth) / 2, (100 - 2 * lineHeight) / 2 + lineHeight}));
    // The alignment in force is the caller's again.
    EXPECT_EQ(dc.textAlign(), TA_RIGHT | TA_BASELINE);
    EXPECT_EQ(dc.calls()[2].bitmap, checker());
}

// A recording has no real device behind it: the resolution starts at 96 and the width at 0 until a
// test sets them. Code that divides by the page size needs HORZRES and VERTRES set first.
TEST(RecordingDeviceContext, DeviceCapabilitiesAreWhatTheTestSets)
{
    RecordingDeviceContext dc;
    EXPECT_EQ(dc.deviceCaps(DeviceCap::LOGPIXELSX), 96);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::LOGPIXELSY), 96);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::HORZRES), 0);
    dc.setDeviceCaps(DeviceCap::LOGPIXELSX, 600);
    dc.setDeviceCaps(DeviceCap::HORZRES, 7016);
    dc.setDeviceCaps(DeviceCap::VERTRES, 4961);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::LOGPIXELSX), 600);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::HORZRES), 7016);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::VERTRES), 4961);
}

// The arguments are the box, then the start and the end point. A clockwise arc from (5,0) to
// (0,-5) is the same curve as a counterclockwise one from (0,-5) to (5,0), so it is recorded with
// its end points swapped and every entry reads counterclockwise. The setter returns the former
// direction, which lets a caller restore it.
TEST(RecordingDeviceContext, ClockwiseArcsRunFromTheEndRayBack)
{
    RecordingDeviceContext dc;
    EXPECT_EQ(dc.arcDirection(), ArcDirection::CounterClockwise);
    EXPECT_EQ(dc.setArcDirection(ArcDirection::Clockwise), ArcDirection::CounterClockwise);
    dc.arc(-5, -5, 5, 5, 5, 0, 0, -5);
    EXPECT_EQ(dc.setArcDirection(ArcDirection::CounterClockwise), ArcDirection::Clockwise);
    dc.arc(-5, -5, 5, 5, 5, 0, 0, -5);
    const std::vector<std::string> expected = {"Arc -5,-5 5,5 0,-5 5,0", "Arc -5,-5 5,5 5,0 0,-5"};
    EXPECT_EQ(dc.descriptions(), expected);
}

TEST(QPainterDeviceContext, DeviceCapabilitiesComeFromTheDevice)
{
    ImageDeviceContext dc(320, 240);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::HORZRES), 320);
    EXPECT_EQ(dc.deviceCaps(DeviceCap::VERTRES), 240);
    // Compared with the image's own value, as the resolution of a QImage depends on the platform.
    EXPECT_EQ(dc.deviceCaps(DeviceCap::LOGPIXELSX), dc.image().logicalDpiX());
    EXPECT_GT(dc.deviceCaps(DeviceCap::LOGPIXELSX), 0);
}

// With the viewport origin at 50, logical x from -50 to 150 covers the whole device width from 0
// to 200. Were the clip box mapped too, it would lie at 110 to 170 and the first line would leave
// ink right of 121.
TEST(QPainterDeviceContext, TheClipBoxKeepsPaintInsideItUntilRemoved)
{
    ImageDeviceContext dc(200, 100);
    dc.setPen({PenStyle::psSolid, 3, clBlack});
    // The clip box is in device units, whatever the mapping.
    dc.setViewportOrg(50, 0);
    dc.selectClipRect({60, 0, 120, 100});
    dc.moveTo(-50, 30);
    dc.lineTo(150, 30);
    dc.removeClip();
    dc.moveTo(-50, 70);
    dc.lineTo(150, 70);
    const QImage &image = dc.image();
    EXPECT_GT(darkPixelsIn(image, QRect(60, 25, 60, 10)), 100);
    // The probes leave out columns 59 and 120, next to the clip's edges, so rounding there does
    // not fail the test.
    EXPECT_EQ(darkPixelsIn(image, QRect(0, 25, 59, 10)), 0);
    EXPECT_EQ(darkPixelsIn(image, QRect(121, 25, 79, 10)), 0);
    EXPECT_GT(darkPixelsIn(image, QRect(0, 65, 200, 10)), 500);
}

// The red background differs from both colours of the picture, which tells the two operations
// apart: FF0000 AND FFFFFF stays FF0000, while AND 000000 gives black. The probes sit in the
// middle of each quarter, away from the seams.
TEST(QPainterDeviceContext, BitmapsStretchIntoTheBoxByCopyOrAnd)
{
    ImageDeviceContext dc(200, 100, Qt::red);
    dc.stretchBitmap({0, 0, 100, 100}, checker(), RasterOp::SrcCopy);
    dc.stretchBitmap({100, 0, 200, 100}, checker(), RasterOp::SrcAnd);
    const QImage &image = dc.image();
    // Copied: black and white quarters.
    EXPECT_EQ(colourAt(image, 25, 25), QStringLiteral("#000000"));
    EXPECT_EQ(colourAt(image, 75, 25), QStringLiteral("#ffffff"));
    EXPECT_EQ(colourAt(image, 25, 75), QStringLiteral("#ffffff"));
    EXPECT_EQ(colourAt(image, 75, 75), QStringLiteral("#000000"));
    // AND: white leaves the red background, black paints black.
    EXPECT_EQ(colourAt(image, 125, 25), QStringLiteral("#000000"));
    EXPECT_EQ(colourAt(image, 175, 25), QStringLiteral("#ff0000"));
    EXPECT_EQ(colourAt(image, 125, 75), QStringLiteral("#ff0000"));
}

TEST(QPainterDeviceContext, TextInABoxIsWrittenCentredWithinIt)
{
    ImageDeviceContext dc(300, 200);
    Font font;
    font.face = "Arial";
    // By the GDI convention a negative height gives the character height rather than that of the
    // whole line cell.
    font.height = -14;
    dc.selectFont(font);
    const Rect box{20, 100, 280, 190};
    dc.drawText(box, u"DrawDll return value = 100002\r\nAttention! Clamp base could overlap rods!",
                DT_CENTER | DT_VCENTER | DT_WORDBREAK);
    const QImage &image = dc.image();
    const QRect inside(box.left, box.top, box.width(), box.height());
    EXPECT_GT(darkPixelsIn(image, inside), 200);
    // Not one dark pixel may lie outside, so the lines have to fit the width of 260 as well as the
    // height of 90.
    EXPECT_EQ(darkPixelsOutside(image, inside), 0);
    // Centred: about as much ink left as right of the middle.
    const int left = darkPixelsIn(image, QRect(box.left, box.top, box.width() / 2, box.height()));
    // The box runs from 20 to 280, so its middle is 20 + 130 = 150, where the right half begins.
    const int right = darkPixelsIn(image, QRect(150, box.top, box.width() / 2, box.height()));
    // The tolerance is half the average of both sides, as letters differ in ink: 400 against 600
    // passes (200 within 250), 200 against 600 does not (400 against 200).
    EXPECT_NEAR(left, right, (left + right) / 4);
}
