/*
 * Describes areas as unchanging shared nodes and tells whether a point lies inside them. A node
 * holds rings, the box of an ellipse, or links to two other nodes, so combining builds a tree
 * without copying shapes, and contains() walks down that tree. The handle functions put a Region
 * on the heap and keep a count of them; each handle made must be given to deleteObject() exactly
 * once.
 */
#include "platform/gdi/Region.h"

#include "platform/gdi/ArcGeometry.h"

#include <atomic>
#include <utility>

namespace zapra::gdi {

// Only the fields belonging to `kind` are filled, the rest keep their defaults. A default node has
// rings but none in the list, which is how the empty area is expressed.
struct Region::Node
{
    Kind kind = Kind::Rings;
    std::vector<std::vector<PointF>> rings;
    PolyFillMode fillMode = ALTERNATE;
    std::vector<PointF> box;
    std::shared_ptr<const Node> first;
    std::shared_ptr<const Node> second;
    CombineMode mode = RGN_OR;
};

namespace {

// Atomic, so the count stays right when handles are made and deleted on several threads.
std::atomic<std::size_t> liveRegions{0};

/// Winding number of a closed ring around a point (the ring closes itself).
int windingNumber(const std::vector<PointF> &ring, double x, double y)
{
    int winding = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PointF &a = ring[i];
        const PointF &b = ring[(i + 1) % n];
        // Positive when the point is on the smaller-x side of an edge with rising y. For the edge
        // 10,0 to 10,10 the point 5,5 gives 50 and is counted, while 15,5 gives -50 and is not.
        const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        // An end exactly at y belongs to one fixed side, so a corner shared by two edges is not
        // counted twice and a horizontal edge adds nothing.
        if (a.y <= y) {
            if (b.y > y && side > 0)
                ++winding;
        } else if (b.y <= y && side < 0) {
            --winding;
        }
    }
    return winding;
}

// Counts the edges met by a ray from the point towards larger x; an odd number means inside.
int crossings(const std::vector<PointF> &ring, double x, double y)
{
    int count = 0;
    const std::size_t n = ring.size();
    for (std::size_t i = 0; i < n; ++i) {
        const PointF &a = ring[i];
        const PointF &b = ring[(i + 1) % n];
        // Ends on different sides of y also guarantee that b.y - a.y is not zero in the division
        // below.
        if ((a.y > y) != (b.y > y)) {
            const double crossX = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (x < crossX)
                ++count;
        }
    }
    return count;
}

} // namespace

Region::Region() : m_node(std::make_shared<const Node>()) {}

Region::Region(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}

Region Region::rings(std::vector<std::vector<PointF>> rings, PolyFillMode fillMode)
{
    auto node = std::make_shared<Node>();
    node->kind = Kind::Rings;
    node->rings = std::move(rings);
    node->fillMode = fillMode;
    return Region(std::move(node));
}

// A null pointer or fewer than three points gives the empty area, not an error.
Region Region::polygon(const Point *points, int count, PolyFillMode fillMode)
{
    std::vector<PointF> ring;
    for (int i = 0; points && i < count; ++i)
        ring.push_back({static_cast<double>(points[i].x), static_cast<double>(points[i].y)});
    std::vector<std::vector<PointF>> ringList;
    if (ring.size() >= 3)
        ringList.push_back(std::move(ring));
    return rings(std::move(ringList), fillMode);
}

Region Region::ellipse(int left, int top, int right, int bottom)
{
    auto node = std::make_shared<Node>();
    node->kind = Kind::Ellipse;
    node->box = {{static_cast<double>(left), static_cast<double>(top)},
                 {static_cast<double>(right), static_cast<double>(bottom)}};
    return Region(std::move(node));
}

// Shares the nodes of both operands. As nodes do not change, giving an operand a new shape later
// leaves the combination as it was.
Region Region::combined(const Region &first, const Region &second, CombineMode mode)
{
    auto node = std::make_shared<Node>();
    node->kind = Kind::Combination;
    node->first = first.m_node;
    node->second = second.m_node;
    node->mode = mode;
    return Region(std::move(node));
}

Region::Kind Region::kind() const { return m_node->kind; }
const std::vector<std::vector<PointF>> &Region::ringList() const { return m_node->rings; }
PolyFillMode Region::fillMode() const { return m_node->fillMode; }
const std::vector<PointF> &Region::box() const { return m_node->box; }
// For kinds other than Combination there is no part, and the empty area stands in for it.
Region Region::first() const { return m_node->first ? Region(m_node->first) : Region(); }
Region Region::second() const { return m_node->second ? Region(m_node->second) : Region(); }
CombineMode Region::combineMode() const { return m_node->mode; }

bool Region::contains(double x, double y) const
{
    switch (m_node->kind) {
    case Kind::Rings:
        if (m_node->fillMode == WINDING) {
            int winding = 0;
            // The sum runs over the rings together, so one ring can cut a hole in another: inside
            // two rings of opposite direction it is 1 - 1 = 0, outside.
            for (const auto &ring : m_node->rings)
                winding += windingNumber(ring, x, y);
            return winding != 0;
        } else {
            int count = 0;
            for (const auto &ring : m_node->rings)
                count += crossings(ring, x, y);
            return count % 2 == 1;
        }
    case Kind::Ellipse: {
        const EllipseArc e = ellipseInBox(m_node->box[0].x, m_node->box[0].y, m_node->box[1].x, m_node->box[1].y);
        // A flat box contains nothing, and leaving here avoids dividing by zero.
        if (e.a <= 0.0 || e.b <= 0.0)
            return false;
        const double dx = (x - e.cx) / e.a;
        const double dy = (y - e.cy) / e.b;
        return dx * dx + dy * dy < 1.0;
    }
    case Kind::Combination:
        if (m_node->mode == RGN_DIFF)
            return first().contains(x, y) && !second().contains(x, y);
        return first().contains(x, y) || second().contains(x, y);
    }
    return false;
}

// The count rises only after the allocation has succeeded.
HRGN adoptRegion(Region region)
{
    auto *handle = new Region(std::move(region));
    ++liveRegions;
    return handle;
}

HRGN createPolygonRgn(const Point *points, int count, PolyFillMode fillMode)
{
    return adoptRegion(Region::polygon(points, count, fillMode));
}

HRGN createEllipticRgn(int left, int top, int right, int bottom)
{
    return adoptRegion(Region::ellipse(left, top, right, bottom));
}

// Replaces the area behind `dest` and keeps the handle, so the live count does not change. The new
// node holds the old shapes before the assignment, which is why `dest` may also be an operand. On
// false `dest` is untouched.
bool combineRgn(HRGN dest, HRGN first, HRGN second, CombineMode mode)
{
    if (!dest || !first || !second || (mode != RGN_OR && mode != RGN_DIFF))
        return false;
    *dest = Region::combined(*first, *second, mode);
    return true;
}

bool deleteObject(HRGN region)
{
    if (!region)
        return false;
    delete region;
    --liveRegions;
    return true;
}

std::size_t liveRegionCount() { return liveRegions.load(); }

} // namespace zapra::gdi
