/*
 * Exercises the records that figures are built from, then the region that gathers figures and owns
 * a GDI region handle. Points go in through one-based access or a point list and come back as the
 * device context's points. The ownership tests watch the global count of live regions, so they
 * compare it with a value taken at their start and not with zero. The stack of open figures is
 * shared as well, and its test empties it before counting.
 */
#include "draw/FigureTypes.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

using namespace zapra::draw;
using zapra::gdi::TPoint;

namespace {

using DevicePoint = Point_t<int, AColor>;
using Figure = Figure_t<int, AColorType>;

Figure threePoints()
{
    Figure f(AColorType{7, fkPolygon});
    // The points must exist before they are assigned, because pointAt throws outside 1 to
    // points.size() and does not grow the list.
    f.points.resize(3);
    f.pointAt(1) = {1, 2, 0};
    f.pointAt(2) = {3, 4, 0};
    f.pointAt(3) = {5, 6, 0};
    return f;
}

} // namespace

TEST(FigureTypes, PointAtCountsFromOneAndChecksTheRange)
{
    Figure f = threePoints();
    EXPECT_EQ(f.pointAt(1).x, 1);
    EXPECT_EQ(f.pointAt(3).y, 6);
    EXPECT_THROW(f.pointAt(0), std::out_of_range);
    EXPECT_THROW(f.pointAt(4), std::out_of_range);
    EXPECT_THROW(f.pointAt(-1), std::out_of_range);
    // Being const, this figure also shows that the range check holds for read-only access. With no
    // points, even index 1 is out of range.
    const Figure empty(AColorType{0, fkLine});
    EXPECT_THROW(empty.pointAt(1), std::out_of_range);
}

TEST(FigureTypes, DevicePointsThatDifferOnlyInColourAreEqual)
{
    // The inner parentheses keep the preprocessor from splitting the braced values at their
    // commas.
    EXPECT_EQ((DevicePoint{3, 4, 0}), (DevicePoint{3, 4, 99}));
    EXPECT_FALSE((DevicePoint{3, 4, 0}) == (DevicePoint{3, 5, 0}));
}

TEST(FigureTypes, PolygonFromPointListKeepsOrderAndAttribute)
{
    const Polygon_t<int, AColorType> empty(std::vector<TPoint>{}, AColorType{255, fkPolygon});
    EXPECT_TRUE(empty.points.empty());
    EXPECT_EQ(empty.colorType.color, 255);
    EXPECT_EQ(empty.colorType.type, fkPolygon);

    const std::vector<TPoint> list = {{0, 0}, {5, 0}, {5, 0}, {0, 5}};
    const Polygon_t<int, AColorType> polygon(list, AColorType{1, fkPolygon});
    // toWinPoints gives the points back in order, the repeated one too.
    EXPECT_EQ(toWinPoints(polygon), list);
    EXPECT_TRUE(toWinPoints(Figure(AColorType{})).empty());
}

TEST(FigureTypes, OutlinePenOfAFigureInARegion)
{
    struct Case
    {
        zapra::gdi::Color figureColor;
        zapra::gdi::Color expectedColor;
        std::int32_t expectedWidth;
    };
    region_t<int> region;
    region.outlineColor = 0x808080;
    region.penWidth = 1;
    const std::vector<Case> cases = {
        {zapra::gdi::clRed, zapra::gdi::clRed, 3},      // highlighted, two units wider
        {zapra::gdi::clBlack, 0x808080, 1},             // any other: the region's pen
        {zapra::gdi::clNone, 0x808080, 1},              // even a figure left unstroked
        {0x00FF00, 0x808080, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.figureColor);
        zapra::gdi::RecordingDeviceContext dc;
        // Starts from a pen that matches no case in width or colour, so a value left unset would
        // show. The style must survive, since only width and colour are replaced.
        dc.setPen({zapra::gdi::PenStyle::psDashDot, 9, 0x123456});
        selectOutlinePen(region, dc, c.figureColor);
        EXPECT_EQ(dc.pen().color, c.expectedColor);
        EXPECT_EQ(dc.pen().width, c.expectedWidth);
        EXPECT_EQ(dc.pen().style, zapra::gdi::PenStyle::psDashDot);
    }
}

TEST(FigureTypes, ARegionOwnsItsHandle)
{
    const std::size_t before = zapra::gdi::liveRegionCount();
    {
        region_t<int> withoutArea;
    }
    EXPECT_EQ(zapra::gdi::liveRegionCount(), before) << "a null handle deletes nothing";
    {
        region_t<int> region;
        region.rgn = zapra::gdi::createEllipticRgn(0, 0, 4, 4);
        region_t<int> moved(std::move(region));
        // The source must give up its handle. Both objects die at the end of this block, and two
        // owners would delete the same region twice.
        EXPECT_EQ(region.rgn, nullptr);
        EXPECT_EQ(zapra::gdi::liveRegionCount(), before + 1);
    }
    EXPECT_EQ(zapra::gdi::liveRegionCount(), before) << "deleted once, by its last owner";
}

TEST(FigureTypes, DestroyingTheStackDeletesTheRegionOfEveryOpenFigure)
{
    // The first call removes whatever is still open from before; the second, on an empty stack,
    // must then leave the count alone.
    destroyRegionStack();
    const std::size_t before = zapra::gdi::liveRegionCount();
    destroyRegionStack();
    EXPECT_EQ(zapra::gdi::liveRegionCount(), before);
    EXPECT_TRUE(regionStack.empty());

    for (int k = 0; k < 3; ++k) {
        region_t<int> region;
        region.rgn = zapra::gdi::createEllipticRgn(0, 0, 10 + k, 10);
        region.lines.emplace_back(DevicePoint{0, 0, 0}, DevicePoint{1, 1, 0}, AColorType{0, fkLine});
        regionStack.push(std::move(region));
    }
    regionStack.push(region_t<int>{}); // an open figure without area yet
    // Four entries but three handles, as the last region pushed has a null one.
    EXPECT_EQ(zapra::gdi::liveRegionCount(), before + 3);
    destroyRegionStack();
    EXPECT_EQ(zapra::gdi::liveRegionCount(), before);
    EXPECT_TRUE(regionStack.empty());
}
