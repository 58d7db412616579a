#include "platform/gdi/RecordingDeviceContext.h"
#include "platform/gdi/Region.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zapra::gdi;

namespace {

struct Probe
{
    double x;
    double y;
    bool inside;
};

void expectProbes(const Region &region, const std::vector<Probe> &probes)
{
    for (const Probe &p : probes)
        EXPECT_EQ(region.contains(p.x, p.y), p.inside) << "at " << p.x << "," << p.y;
}

// A five-pointed star drawn in one stroke: its centre is covered twice.
const std::vector<Point> pentagram = {{0, -100}, {59, 81}, {-95, -31}, {95, -31}, {-59, 81}};

} // namespace

TEST(Regions, FillRuleDecidesTheDoublyCoveredCentreOfAStar)
{
    const Region winding = Region::polygon(pentagram.data(), 5, WINDING);
    const Region alternate = Region::polygon(pentagram.data(), 5, ALTERNATE);
    // A point in one tip is inside under both rules, the centre only when
    // windings count, a point beyond the tips under neither.
    expectProbes(winding, {{0, -70, true}, {0, 0, true}, {0, 95, false}});
    expectProbes(alternate, {{0, -70, true}, {0, 0, false}, {0, 95, false}});
}

TEST(Regions, RectangleWithAnEllipseCutOut)
{
    const std::vector<Point> square = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
    const Region hole = Region::combined(Region::polygon(square.data(), 4, WINDING),
                                         Region::ellipse(30, 40, 70, 60), RGN_DIFF);
    expectProbes(hole, {{10, 10, true},   // corner of the square
                        {50, 50, false},  // centre of the hole
                        {35, 50, false},  // inside the wide ellipse, off its centre
                        {50, 35, true},   // above the flat ellipse
                        {110, 50, false}}); // outside everything
    const Region both = Region::combined(Region::polygon(square.data(), 4, WINDING),
                                         Region::ellipse(150, 0, 250, 100), RGN_OR);
    expectProbes(both, {{50, 50, true}, {200, 50, true}, {125, 50, false}});
}

TEST(Regions, HandlesAreCountedUntilDeletedOnce)
{
    const std::size_t before = liveRegionCount();
    const std::vector<Point> triangle = {{0, 0}, {10, 0}, {0, 10}};
    HRGN a = createPolygonRgn(triangle.data(), 3, WINDING);
    HRGN b = createEllipticRgn(0, 0, 10, 10);
    EXPECT_EQ(liveRegionCount(), before + 2);

    EXPECT_TRUE(combineRgn(a, a, b, RGN_OR));
    EXPECT_TRUE(a->contains(8, 5)); // from the circle only
    EXPECT_FALSE(combineRgn(a, a, nullptr, RGN_OR));
    EXPECT_FALSE(combineRgn(a, a, b, static_cast<CombineMode>(3)));

    EXPECT_TRUE(deleteObject(b));
    // The combination keeps its own copy of the shape it took from b.
    EXPECT_TRUE(a->contains(8, 5));
    EXPECT_TRUE(deleteObject(a));
    EXPECT_FALSE(deleteObject(nullptr));
    EXPECT_EQ(liveRegionCount(), before);
}

TEST(Regions, PathOfArcAndChordEnclosesTheSegmentBetweenThem)
{
    RecordingDeviceContext dc;
    const auto memory = dc.createCompatibleContext();
    // Quarter arc of the circle of radius 100 around the origin, from the
    // ray at 0 degrees counterclockwise (upward on the device) to 90.
    memory->beginPath();
    memory->arc(-100, -100, 100, 100, 100, 0, 0, -100);
    memory->moveTo(100, 0);
    memory->lineTo(0, -100);
    memory->endPath();
    HRGN segment = memory->pathToRegion();
    ASSERT_NE(segment, nullptr);
    expectProbes(*segment, {{63, -63, true},   // between chord and arc
                            {20, -20, false},  // between centre and chord
                            {-63, -63, false}, // the next quadrant
                            {63, 63, false}}); // below: the arc runs upward
    deleteObject(segment);

    // Equal rays draw the whole ellipse; its chord has no length.
    memory->beginPath();
    memory->arc(-100, -50, 100, 50, 100, 0, 100, 0);
    memory->moveTo(100, 0);
    memory->lineTo(100, 0);
    memory->endPath();
    HRGN whole = memory->pathToRegion();
    expectProbes(*whole, {{0, 40, true}, {0, -40, true}, {-90, 0, true}, {0, 60, false}});
    deleteObject(whole);
}

TEST(Regions, RaysOnAWideEllipseMeetItWhereTheyCrossIt)
{
    RecordingDeviceContext dc;
    const auto memory = dc.createCompatibleContext();
    // Wide ellipse 160 × 80: the ray at 45 degrees meets it at (35.8, −35.8),
    // not at the point of parameter 45 degrees (56.6, −28.3).
    memory->beginPath();
    memory->arc(-80, -40, 80, 40, 10, -10, -10, 0);
    memory->moveTo(10, -10);
    memory->lineTo(-10, 0);
    memory->endPath();
    HRGN upper = memory->pathToRegion();
    // The arc closes by the line from its end back to its start. The point
    // (45, −30) would lie inside if the arc began at the parameter instead.
    expectProbes(*upper, {{0, -35, true}, {-60, -10, true}, {45, -30, false}, {0, 10, false}});
    deleteObject(upper);
}
