#pragma once

// Regions: areas in logical units built from polygons, ellipses and closed
// paths, combined by adding and cutting out. A region belongs to no device
// context; filling one maps it through the context's mapping.

#include "platform/gdi/GdiTypes.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace zapra::gdi {

/// An area. Copies share their (immutable) shape description.
class Region
{
public:
    enum class Kind
    {
        /// Closed rings filled by a rule (polygons and paths).
        Rings,
        /// The ellipse inscribed in a box.
        Ellipse,
        /// Two regions combined by a mode.
        Combination,
    };

    /// The empty area.
    Region();

    static Region rings(std::vector<std::vector<PointF>> rings, PolyFillMode fillMode);
    static Region polygon(const Point *points, int count, PolyFillMode fillMode);
    static Region ellipse(int left, int top, int right, int bottom);
    static Region combined(const Region &first, const Region &second, CombineMode mode);

    Kind kind() const;
    /// Rings and their fill rule (kind Rings).
    const std::vector<std::vector<PointF>> &ringList() const;
    PolyFillMode fillMode() const;
    /// The box of an ellipse (kind Ellipse): left, top, right, bottom.
    const std::vector<PointF> &box() const;
    /// The parts of a combination (kind Combination).
    Region first() const;
    Region second() const;
    CombineMode combineMode() const;

    /// True when the point lies inside the area.
    bool contains(double x, double y) const;

private:
    struct Node;
    explicit Region(std::shared_ptr<const Node> node);
    std::shared_ptr<const Node> m_node;
};

/// A region handle as the drawing code keeps it: owned, deleted with
/// `deleteObject`. Null means no region.
using HRGN = Region *;

HRGN createPolygonRgn(const Point *points, int count, PolyFillMode fillMode);
HRGN createEllipticRgn(int left, int top, int right, int bottom);
/// Makes `dest` the combination of `first` and `second` (dest may be one of
/// them). Returns false when a handle is null or the mode unknown.
bool combineRgn(HRGN dest, HRGN first, HRGN second, CombineMode mode);
/// Deletes a region made by this layer; false for null.
bool deleteObject(HRGN region);
/// Takes ownership of an area as a new handle.
HRGN adoptRegion(Region region);
/// Number of region handles made and not yet deleted in this module; lets
/// tests see that every region is deleted exactly once.
std::size_t liveRegionCount();

} // namespace zapra::gdi
