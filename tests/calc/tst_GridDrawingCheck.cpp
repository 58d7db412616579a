// The grid counts a design as drawn only when its page shows the support:
// the check on the painting calls of a drawing made without dimensions and
// balloons, over hand-made calls and over a constant hanger on its brackets
// drawn by the library.

#include "DesignGrid.h"
#include "SupportRecordSet.h"
#include "support/TestEnvironment.h"
#include "draw/Draw.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using zapra::gdi::RecordedCall;
using zapra::tools::GridWindow;

RecordedCall Call(RecordedCall::Kind kind, std::vector<zapra::gdi::Point> points, std::u16string text = {})
{
    RecordedCall c;
    c.kind = kind;
    c.points = std::move(points);
    c.text = std::move(text);
    return c;
}

TEST(GridDrawingCheck, APageShowsASupportOnlyWithLinesOfSomeExtentInsideItsWindow)
{
    const GridWindow window{20, 20, 820, 620};
    using K = RecordedCall::Kind;
    const struct
    {
        const char *page;
        std::vector<RecordedCall> calls;
        bool shows;
    } cases[] = {
        {"blank", {}, false},
        {"texts and a clip box only",
         {Call(K::ClipRect, {{20, 20}, {820, 620}}), Call(K::TextOut, {{400, 300}}, u"2600")},
         false},
        {"a rod off the page", {Call(K::LineTo, {{900, 0}, {900, 600}})}, false},
        {"shrunk to a dot", {Call(K::Rectangle, {{400, 300}, {404, 304}})}, false},
        {"a rod down the page", {Call(K::LineTo, {{420, 40}, {420, 600}})}, true},
        {"a clamp across a quarter of the width", {Call(K::Ellipse, {{300, 500}, {500, 560}})}, true},
        {"only one corner on the page", {Call(K::Polygon, {{420, 400}, {420, 900}, {600, 900}})}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(zapra::tools::drawingShowsTheSupport(c.calls, window), c.shows) << c.page;
}

TEST(GridDrawingCheck, AConstantHangerOnItsBracketsDrawnByTheLibraryShowsOnlyOnItsPage)
{
    zapra::tools::SupportRecordSet set = zapra::tools::readSupportRecordSet(
        ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/grid-drawing/constant-hanger-on-brackets.support");
    zapra::tools::setGraphicFolder(set, zapra::test::binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    set.view.ShowDimensions = 0;
    set.view.ShowPositions = 0;
    for (const std::uint8_t side : {0, 1}) {
        set.view.SideView = side;
        zapra::gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(2048, u'\0');
        ASSERT_EQ(DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                               static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0)
            << int(side);
        const zapra::gdi::Point o = dc.viewportOrg();
        EXPECT_TRUE(zapra::tools::drawingShowsTheSupport(dc.calls(), {20 - o.x, 20 - o.y, 820 - o.x, 620 - o.y}))
            << int(side);
        // The same calls held to a window beside the page: nothing of the
        // support there.
        EXPECT_FALSE(zapra::tools::drawingShowsTheSupport(dc.calls(), {900 - o.x, 20 - o.y, 1700 - o.x, 620 - o.y}))
            << int(side);
    }
}

} // namespace
