/*
 * Checks how a polygon is built from loose line segments: the walk starts with the first segment
 * in its given direction and keeps joining an unused segment that touches the current end, exactly
 * or within one unit. If segments are left over that cannot be joined, the polygon has no points.
 * The helper otherEnd, which gives the opposite point of a segment, is tested on its own with the
 * same tolerance. Points are compared as text, and a segment with fewer than two points is an
 * error rather than an empty result.
 */
#include "draw/FigureTypes.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;

namespace {

using SegPoint = Point_t<int, AColor>;
using Segment = Line_t<int, AColorType>;
using Polygon = Polygon_t<int, AColorType>;

const AColorType segmentAttr{0, fkLine};
// Differs from the segments' attributes in colour and type, so a polygon that took over those of a
// segment would be noticed.
const AColorType polygonAttr{0x808080, fkPolygon};

Segment seg(SegPoint a, SegPoint b) { return Segment(a, b, segmentAttr); }

const SegPoint A{0, 0, 0};
const SegPoint B{10, 0, 0};
const SegPoint C{10, 10, 0};
const SegPoint D{0, 10, 0};

// Turns the points into one string so that a mismatch shows both whole paths; the third member of
// the points is left out of the comparison.
std::string text(const std::vector<SegPoint> &points)
{
    std::string out;
    for (const SegPoint &p : points)
        out += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return out;
}

struct ChainCase
{
    const char *description;
    std::vector<Segment> segments;
    std::vector<SegPoint> expected;
};

} // namespace

TEST(PolygonFromSegments, WalksTheSegmentsEndToEnd)
{
    const SegPoint offB{11, 1, 0};   // one unit off B in x and y
    const SegPoint farB{12, 2, 0};   // two units off
    // A closed outline repeats its first point at the end, as in A, B, C, D, A. In the bridged gap
    // the path keeps B and drops offB, so the second segment adds only its far end. In the branch
    // case C is reached with B-D still unused, which empties the result; B-A ends at A, where C-B
    // does not touch.
    const std::vector<ChainCase> cases = {
        {"no segments", {}, {}},
        {"one segment", {seg(A, B)}, {A, B}},
        {"square out of order", {seg(A, B), seg(C, D), seg(B, C), seg(D, A)}, {A, B, C, D, A}},
        {"direction of later segments does not matter", {seg(A, B), seg(C, D), seg(C, B), seg(D, A)},
         {A, B, C, D, A}},
        {"a gap of one unit is bridged", {seg(A, B), seg(offB, C)}, {A, B, C}},
        {"a gap of two units ends the walk", {seg(A, B), seg(farB, C)}, {}},
        {"two separate squares", {seg(A, B), seg(B, C), seg(C, A), seg(SegPoint{50, 50, 0}, SegPoint{60, 50, 0}),
                                  seg(SegPoint{60, 50, 0}, SegPoint{50, 60, 0}), seg(SegPoint{50, 60, 0}, SegPoint{50, 50, 0})},
         {}},
        {"a zero-length segment at the end point adds no vertex", {seg(A, B), seg(B, B), seg(B, C)}, {A, B, C}},
        {"a branch ends the walk", {seg(A, B), seg(B, C), seg(B, D)}, {}},
        {"the first segment keeps its direction", {seg(B, A), seg(C, B)}, {}},
    };
    for (const ChainCase &c : cases) {
        SCOPED_TRACE(c.description);
        const Polygon polygon(c.segments, polygonAttr);
        EXPECT_EQ(text(polygon.points), text(c.expected));
        // The attributes are set even when the walk fails and leaves no points.
        EXPECT_EQ(polygon.colorType.color, polygonAttr.color);
        EXPECT_EQ(polygon.colorType.type, fkPolygon);
    }
}

TEST(PolygonFromSegments, AnExactJoinWinsOverANearOneOfLowerIndex)
{
    // At the end E the segment at index 1 starts one unit off E, the one at
    // index 2 exactly at E: index 2 is joined first, index 1 then joins at
    // its far end. Joining index 1 first would end the walk at E again.
    const SegPoint E{20, 0, 0};
    // The walk goes A, E, then over index 2 to (40,9), and from there backwards along index 1 to
    // (21,1).
    const Polygon joined({seg(A, E), seg(SegPoint{21, 1, 0}, SegPoint{40, 9, 0}), seg(E, SegPoint{40, 9, 0})}, polygonAttr);
    EXPECT_EQ(text(joined.points), text({A, E, SegPoint{40, 9, 0}, SegPoint{21, 1, 0}}));
}

TEST(PolygonFromSegments, OtherEndOfASegment)
{
    const Segment s = seg(A, B);
    EXPECT_EQ(&otherEnd(s, A), &s.points[1]) << "a reference to the segment's own point";
    EXPECT_EQ(&otherEnd(s, B), &s.points[0]);
    // (1,-1) is one unit off A in both axes and still counts as A, so B comes back; (9,1) counts
    // as B in the same way.
    EXPECT_EQ(otherEnd(s, SegPoint{1, -1, 0}), B);
    EXPECT_EQ(otherEnd(s, SegPoint{9, 1, 0}), A);
    // Exact matches are tested before near ones, the first point first.
    const Segment shortSegment = seg(A, SegPoint{1, 0, 0});
    // (1,0) equals the second point but is also within one unit of A. Testing near matches first
    // would take it for A and return (1,0) itself.
    EXPECT_EQ(otherEnd(shortSegment, SegPoint{1, 0, 0}), A);
    try {
        otherEnd(s, SegPoint{5, 5, 0});
        FAIL() << "no error";
    } catch (const std::invalid_argument &e) {
        EXPECT_STREQ(e.what(), "line doesn't contain such a point");
    }
}

TEST(PolygonFromSegments, ASegmentWithoutTwoPointsFails)
{
    // Built with attributes only and then given one point, since seg() can't make such a segment.
    Segment single(segmentAttr);
    single.points = {A};
    EXPECT_THROW(otherEnd(single, A), std::out_of_range);
    EXPECT_THROW(Polygon({single}, polygonAttr), std::out_of_range);
    // The short segment must also be noticed when it is not the starting one.
    EXPECT_THROW(Polygon({seg(A, B), single}, polygonAttr), std::out_of_range);
}
