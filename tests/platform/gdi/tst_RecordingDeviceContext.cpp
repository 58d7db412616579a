/*
 * Exercises a context that keeps a list of painting calls instead of drawing them, and the font
 * model it measures text with. Setting a tool or moving the position only changes state; a
 * painting call stores its arguments together with the tools of that moment. While a path is open,
 * figures go into the path and not into the list. The mapping tests use the same context to
 * convert points without any device, and the last test checks the model's rounding by itself
 * before asking the context for the same extents.
 */
#include "platform/gdi/FontMetricsModel.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zapra::gdi;

TEST(RecordingDeviceContext, RecordsEachPaintingCallWithTheToolsInForce)
{
    RecordingDeviceContext dc;
    dc.setPen({PenStyle::psDashDot, 3, clRed});
    dc.setBrush({BrushStyle::bsClear, clBlack});
    // Moving adds no entry of its own. It sets the position from which the next line starts, and
    // each line leaves the position at its end, so the second one is recorded from 10,2.
    dc.moveTo(1, 2);
    dc.lineTo(10, 2);
    dc.lineTo(10, 20);
    dc.setPixel(10, 20, clRed);
    const std::vector<Point> triangle = {{0, 0}, {5, 0}, {0, 5}};
    // Changing the brush here shows that entries keep their own copy: the first line still reports
    // the clear brush below.
    dc.setBrush({BrushStyle::bsSolid, 0x00FF00});
    dc.polygon(triangle.data(), 3);
    dc.rectangle(0, 0, 4, 4);
    dc.ellipse(-5, -5, 5, 5);
    dc.arc(-5, -5, 5, 5, 5, 0, 0, -5);
    Font font;
    font.escapement = 900;
    dc.selectFont(font);
    dc.setTextAlign(TA_RIGHT | TA_BOTTOM);
    dc.textOut(7, 8, u"AB");

    const std::vector<std::string> expected = {
        "LineTo 1,2 10,2", "LineTo 10,2 10,20", "SetPixel 10,20",     "Polygon 0,0 5,0 0,5",
        "Rectangle 0,0 4,4", "Ellipse -5,-5 5,5", "Arc -5,-5 5,5 5,0 0,-5", "TextOut 7,8 \"AB\"",
    };
    EXPECT_EQ(dc.descriptions(), expected);
    const auto &calls = dc.calls();
    // The indexes follow the order of the list above: 0 is the first line, 2 the pixel, 3 the
    // polygon and 7 the text.
    EXPECT_EQ(calls[0].pen, (Pen{PenStyle::psDashDot, 3, clRed}));
    EXPECT_EQ(calls[0].brush.style, BrushStyle::bsClear);
    EXPECT_EQ(calls[2].color, clRed);
    EXPECT_EQ(calls[3].brush, (Brush{BrushStyle::bsSolid, 0x00FF00}));
    EXPECT_EQ(calls[7].font.escapement, 900);
    EXPECT_EQ(calls[7].textAlign, TA_RIGHT | TA_BOTTOM);
    EXPECT_EQ(dc.callsOf(RecordedCall::Kind::LineTo).size(), 2u);
}

TEST(RecordingDeviceContext, ACallRecordedAfterAClearHoldsOnlyWhatItWasGiven)
{
    // Cleared calls lend their room to the next ones: nothing of them may
    // show through.
    RecordingDeviceContext dc;
    // The first batch is a polygon, a text and a pixel; after the clear, the same places hold a
    // line, a pixel and an arc. Points, text or colour left over from the old entry would
    // therefore turn up in an entry of another kind.
    const std::vector<Point> hexagon = {{0, 0}, {4, 0}, {6, 3}, {4, 6}, {0, 6}, {-2, 3}};
    dc.setPen({PenStyle::psDashDot, 3, clRed});
    dc.polygon(hexagon.data(), 6);
    dc.textOut(1, 1, u"old");
    dc.setPixel(2, 2, clRed);
    dc.clear();
    EXPECT_TRUE(dc.calls().empty());

    dc.setPen({PenStyle::psSolid, 1, clBlack});
    dc.moveTo(0, 0);
    dc.lineTo(3, 4);
    dc.setPixel(3, 4, clBlack);
    dc.arc(-5, -5, 5, 5, 5, 0, 0, -5);
    dc.textOut(7, 8, u"new");
    EXPECT_EQ(dc.descriptions(), (std::vector<std::string>{"LineTo 0,0 3,4", "SetPixel 3,4",
                                                           "Arc -5,-5 5,5 5,0 0,-5", "TextOut 7,8 \"new\""}));
    for (const RecordedCall &call : dc.calls()) {
        EXPECT_EQ(call.pen, (Pen{PenStyle::psSolid, 1, clBlack}));
        EXPECT_FALSE(call.region.has_value());
        EXPECT_TRUE(call.lines.empty());
    }
    EXPECT_EQ(dc.calls()[1].color, clBlack);
    EXPECT_TRUE(dc.calls()[0].text.empty());
}

TEST(RecordingDeviceContext, SetTextAlignReturnsThePreviousFlags)
{
    RecordingDeviceContext dc;
    EXPECT_EQ(dc.textAlign(), TA_LEFT | TA_TOP);
    EXPECT_EQ(dc.setTextAlign(TA_CENTER | TA_BASELINE), TA_LEFT | TA_TOP);
    // The new flags replace the whole set. TA_RIGHT alone drops the earlier TA_BASELINE and does
    // not merge with it.
    EXPECT_EQ(dc.setTextAlign(TA_RIGHT), TA_CENTER | TA_BASELINE);
    EXPECT_EQ(dc.textAlign(), TA_RIGHT);
}

TEST(RecordingDeviceContext, FiguresInsideAPathPaintNothing)
{
    RecordingDeviceContext dc;
    dc.beginPath();
    dc.moveTo(0, 0);
    dc.lineTo(10, 0);
    dc.lineTo(10, 10);
    dc.arc(0, 0, 10, 10, 10, 5, 0, 5);
    dc.ellipse(0, 0, 4, 4);
    dc.endPath();
    EXPECT_TRUE(dc.calls().empty());
    // The region belongs to the caller, who has to delete it.
    HRGN region = dc.pathToRegion();
    ASSERT_NE(region, nullptr);
    // Inside the triangle 0,0 10,0 10,10 and outside the half disc of the arc.
    EXPECT_TRUE(region->contains(9, 7));
    deleteObject(region);
    // The position is still 10,10, where the last line in the path ended. Neither the arc nor the
    // ellipse moved it, and closing the path did not reset it.
    dc.lineTo(20, 20);
    EXPECT_EQ(dc.descriptions(), std::vector<std::string>{"LineTo 10,10 20,20"});
}

TEST(RecordingDeviceContext, NullRegionFillsNothing)
{
    RecordingDeviceContext dc;
    dc.fillRgn(nullptr, {BrushStyle::bsSolid, clRed});
    EXPECT_TRUE(dc.calls().empty());
    // A Region held by value needs no deleteObject, unlike the handles from the create functions.
    const Region area = Region::ellipse(0, 0, 10, 10);
    dc.fillRgn(&area, {BrushStyle::bsSolid, clRed});
    ASSERT_EQ(dc.calls().size(), 1u);
    EXPECT_EQ(dc.calls()[0].brush.color, clRed);
    EXPECT_TRUE(dc.calls()[0].region->contains(5, 5));
}

namespace {

// One mapping setup with a point before and after. The expected result is (logical - window
// origin) * viewport extent / window extent + viewport origin, taken for x and y apart.
struct MappingCase
{
    const char *description;
    MapMode mode;
    Point windowOrg;
    Size windowExt;
    Point viewportOrg;
    Size viewportExt;
    // What the context reports back, which differs from the extent asked for when text mode
    // ignores it or isotropic mode trims it.
    Size grantedViewportExt;
    PointF logical;
    PointF device;
};

} // namespace

TEST(RecordingDeviceContext, MappingFromLogicalToDeviceUnits)
{
    // In the first isotropic row, 400/1600 gives 0.25 across and 400/800 gives 0.5 down. The
    // smaller one wins, so the height is cut to 800 * 0.25 = 200. In the flipped row y becomes 400
    // * 200 / -800 + 500 = 400.
    const std::vector<MappingCase> cases = {
        {"text mode ignores extents", MapMode::Text, {0, 0}, {50, 50}, {100, 20}, {200, 200}, {1, 1}, {3, 4},
         {103, 24}},
        {"window origin shifts back", MapMode::Text, {10, 10}, {1, 1}, {0, 0}, {1, 1}, {1, 1}, {10, 12}, {0, 2}},
        {"anisotropic scales x and y apart", MapMode::Anisotropic, {0, 0}, {100, 100}, {5, 5}, {200, 50},
         {200, 50}, {10, 10}, {25, 10}},
        {"isotropic keeps the smaller unit", MapMode::Isotropic, {0, 0}, {1600, 800}, {0, 0}, {400, 400},
         {400, 200}, {1600, 800}, {400, 200}},
        {"isotropic with the window y axis flipped", MapMode::Isotropic, {0, 0}, {1600, -800}, {0, 500},
         {400, 400}, {400, 200}, {800, 400}, {200, 400}},
        {"isotropic with equal units leaves the extents", MapMode::Isotropic, {0, 0}, {1800, 1800}, {0, 0},
         {1800, 1800}, {1800, 1800}, {7, 9}, {7, 9}},
    };
    for (const MappingCase &c : cases) {
        SCOPED_TRACE(c.description);
        RecordingDeviceContext dc;
        // The mode is set before the extents, since a switch to text mode puts them back to 1 by
        // 1.
        dc.setMapMode(c.mode);
        EXPECT_TRUE(dc.setWindowOrg(c.windowOrg.x, c.windowOrg.y));
        // In text mode this still reports success, although the extent has no effect.
        EXPECT_TRUE(dc.setWindowExt(c.windowExt.cx, c.windowExt.cy));
        EXPECT_TRUE(dc.setViewportOrg(c.viewportOrg.x, c.viewportOrg.y));
        EXPECT_TRUE(dc.setViewportExt(c.viewportExt.cx, c.viewportExt.cy));
        EXPECT_EQ(dc.viewportExt(), c.grantedViewportExt);
        const PointF device = dc.logicalToDevice(c.logical);
        EXPECT_DOUBLE_EQ(device.x, c.device.x);
        EXPECT_DOUBLE_EQ(device.y, c.device.y);
    }
}

TEST(RecordingDeviceContext, ZeroExtentsAreRefusedAndTextModeResetsThem)
{
    RecordingDeviceContext dc;
    dc.setMapMode(MapMode::Anisotropic);
    EXPECT_TRUE(dc.setWindowExt(10, 10));
    // Extents are divisors in the mapping, so a zero in either direction is refused and the
    // earlier pair stays whole.
    EXPECT_FALSE(dc.setWindowExt(0, 10));
    EXPECT_FALSE(dc.setViewportExt(10, 0));
    EXPECT_EQ(dc.windowExt(), (Size{10, 10}));
    EXPECT_EQ(dc.setMapMode(MapMode::Text), MapMode::Anisotropic);
    EXPECT_EQ(dc.windowExt(), (Size{1, 1}));
    EXPECT_EQ(dc.viewportExt(), (Size{1, 1}));
}

namespace {

// A negative height is the em itself, a positive one the cell height from which the em is derived,
// and zero selects an em of 12.
struct MetricsCase
{
    std::int32_t height;
    std::int32_t em;
    std::int32_t ascent;
    std::int32_t descent;
    std::int32_t charWidth;
};

} // namespace

TEST(FontMetricsModel, MonospaceMetricsAtTheHeightsTheDrawingsUse)
{
    // Em 10 (screen) and 50 (printing): ascent 1705/2048 em, descent
    // 615/2048 em and advance 1229/2048 em, rounded.
    const std::vector<MetricsCase> cases = {
        {-10, 10, 8, 3, 6},
        {-50, 50, 42, 15, 30},
        {11, 10, 8, 3, 6}, // a cell height of 11 is the em of 10
        {0, 12, 10, 4, 7},
    };
    for (const MetricsCase &c : cases) {
        SCOPED_TRACE(c.height);
        Font font;
        font.height = c.height;
        EXPECT_EQ(FontMetricsModel::emSize(font), c.em);
        const TextMetrics m = FontMetricsModel::metrics(font);
        EXPECT_EQ(m.ascent, c.ascent);
        EXPECT_EQ(m.descent, c.descent);
        EXPECT_EQ(m.height, c.ascent + c.descent);
        // The advance is rounded per character before it is multiplied: at an em of 12, five
        // characters measure 5 * 7 = 35 and not 36.
        EXPECT_EQ(FontMetricsModel::extent(font, u"ABCDE"), (Size{5 * c.charWidth, c.ascent + c.descent}));
    }
    RecordingDeviceContext dc;
    Font font;
    font.height = -10;
    font.escapement = 900; // the extent runs along the baseline whatever its direction
    dc.selectFont(font);
    EXPECT_EQ(dc.textExtent(u"1234"), (Size{24, 11}));
    // Empty text has no width but keeps the height of a line.
    EXPECT_EQ(dc.textExtent(u""), (Size{0, 11}));
}
