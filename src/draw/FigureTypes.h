#pragma once

// Geometry recorded while a filled figure is open: device points, the
// colour-and-kind attribute, the figure classes, one open figure
// (`region_t`) and the stack of open figures. Also the chaining of recorded
// line segments into one polygon.

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Region.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <stack>
#include <stdexcept>
#include <utility>
#include <vector>

namespace zapra::draw {

/// Colour attribute of a point: always 0, never read.
using AColor = std::int32_t;

/// Attribute of a figure: the pen colour when it was recorded, and its kind.
struct AColorType
{
    std::int32_t color = 0;
    std::int32_t type = 0;
};

/// Figure kinds (`AColorType::type`).
enum FigureKind : std::int32_t
{
    fkLine = 1,
    fkRectangle = 2,
    fkEllipse = 3,
    fkArc = 4,
    fkPolygon = 5,
};

template <class T, class C>
struct Point_t
{
    T x{};
    T y{};
    C color{};

    /// Points are equal when x and y are; the colour plays no part.
    friend bool operator==(const Point_t &a, const Point_t &b) { return a.x == b.x && a.y == b.y; }
};

/// A world point (millimetres of the current graphic).
using Point_td = Point_t<double, AColor>;

template <class T, class A>
class Figure_t
{
public:
    using PointType = Point_t<T, AColor>;

    Figure_t() = default;
    explicit Figure_t(const A &attr) : colorType(attr) {}

    /// Point number n counted from 1; throws std::out_of_range outside 1 to
    /// the number of points.
    PointType &pointAt(int n)
    {
        checkIndex(n);
        return points[static_cast<std::size_t>(n - 1)];
    }
    const PointType &pointAt(int n) const
    {
        checkIndex(n);
        return points[static_cast<std::size_t>(n - 1)];
    }

    std::vector<PointType> points;
    A colorType{};

private:
    void checkIndex(int n) const
    {
        if (n < 1 || static_cast<std::size_t>(n) > points.size())
            throw std::out_of_range("invalid vector<T> subscript");
    }
};

template <class T, class A>
class Line_t : public Figure_t<T, A>
{
public:
    using typename Figure_t<T, A>::PointType;

    explicit Line_t(const A &attr) : Figure_t<T, A>(attr) {}
    Line_t(const PointType &first, const PointType &second, const A &attr) : Figure_t<T, A>(attr)
    {
        this->points = {first, second};
    }
};

template <class T, class A>
class Arc_t : public Figure_t<T, A>
{
public:
    using typename Figure_t<T, A>::PointType;

    /// Bounding-box corner, opposite corner, start point, end point.
    Arc_t(const PointType &corner, const PointType &opposite, const PointType &start, const PointType &end,
          const A &attr)
        : Figure_t<T, A>(attr)
    {
        this->points = {corner, opposite, start, end};
    }
};

template <class T, class A>
class Ellipse_t : public Figure_t<T, A>
{
public:
    using typename Figure_t<T, A>::PointType;

    /// Bounding-box corner and opposite corner.
    Ellipse_t(const PointType &corner, const PointType &opposite, const A &attr) : Figure_t<T, A>(attr)
    {
        this->points = {corner, opposite};
    }
};

namespace detail {
template <class T>
bool pointsNear(const Point_t<T, AColor> &a, const Point_t<T, AColor> &b)
{
    const auto dx = static_cast<long double>(a.x) - static_cast<long double>(b.x);
    const auto dy = static_cast<long double>(a.y) - static_cast<long double>(b.y);
    return dx >= -1 && dx <= 1 && dy >= -1 && dy <= 1;
}
} // namespace detail

/// The end of a segment opposite to p: a reference to one of the segment's
/// own points. Exact matches win over near ones (within one unit in x and
/// y), the first point over the second. Throws std::invalid_argument when p
/// is at neither end, std::out_of_range when the segment lacks a point.
template <class T, class A>
const Point_t<T, AColor> &otherEnd(const Line_t<T, A> &segment, const Point_t<T, AColor> &p)
{
    const auto &first = segment.pointAt(1);
    const auto &second = segment.pointAt(2);
    if (first == p)
        return second;
    if (second == p)
        return first;
    if (detail::pointsNear(first, p))
        return second;
    if (detail::pointsNear(second, p))
        return first;
    throw std::invalid_argument("line doesn't contain such a point");
}

template <class T, class A>
class Polygon_t : public Figure_t<T, A>
{
public:
    using typename Figure_t<T, A>::PointType;

    explicit Polygon_t(const A &attr) : Figure_t<T, A>(attr) {}

    /// The points of a device point list, in order.
    Polygon_t(const std::vector<gdi::TPoint> &pts, const A &attr) : Figure_t<T, A>(attr)
    {
        this->points.reserve(pts.size());
        for (const gdi::TPoint &p : pts)
            this->points.push_back(PointType{static_cast<T>(p.x), static_cast<T>(p.y), 0});
    }

    /// The walk through recorded segments end to end, starting with the
    /// first segment in its recorded direction; no points when the segments
    /// do not form one chain.
    Polygon_t(const std::vector<Line_t<T, A>> &segments, const A &attr) : Figure_t<T, A>(attr)
    {
        if (segments.empty())
            return;
        std::vector<bool> joined(segments.size(), false);
        this->points.push_back(segments[0].pointAt(1));
        this->points.push_back(segments[0].pointAt(2));
        joined[0] = true;
        std::size_t joinedCount = 1;

        while (joinedCount < segments.size()) {
            const PointType last = this->points.back();
            std::size_t found = segments.size();
            for (std::size_t i = 0; i < segments.size() && found == segments.size(); ++i) {
                if (!joined[i] && (segments[i].pointAt(1) == last || segments[i].pointAt(2) == last))
                    found = i;
            }
            for (std::size_t i = 0; i < segments.size() && found == segments.size(); ++i) {
                if (!joined[i] && (detail::pointsNear(segments[i].pointAt(1), last) ||
                                   detail::pointsNear(segments[i].pointAt(2), last)))
                    found = i;
            }
            if (found == segments.size()) {
                this->points.clear();
                return;
            }
            const PointType next = otherEnd(segments[found], last);
            if (!(next == last))
                this->points.push_back(next);
            joined[found] = true;
            ++joinedCount;
        }
    }
};

/// One open filled figure: the area built so far, how the next area is
/// combined, the fill and outline colours, the outline pen width, the line
/// segments not yet turned into area and every figure recorded (for the
/// outline pass). It owns its region: destroying it deletes the region.
template <class T>
struct region_t
{
    gdi::HRGN rgn = nullptr;
    std::int32_t combineMode = gdi::RGN_OR;
    std::int32_t fillColor = 0;
    std::int32_t outlineColor = 0;
    std::int32_t penWidth = 0;
    std::vector<Line_t<T, AColorType>> lines;
    std::vector<Figure_t<T, AColorType>> figures;

    region_t() = default;
    // One owner per region handle: moved, never copied.
    region_t(const region_t &) = delete;
    region_t &operator=(const region_t &) = delete;
    region_t(region_t &&other) noexcept
        : rgn(std::exchange(other.rgn, nullptr)), combineMode(other.combineMode), fillColor(other.fillColor),
          outlineColor(other.outlineColor), penWidth(other.penWidth), lines(std::move(other.lines)),
          figures(std::move(other.figures))
    {
    }
    region_t &operator=(region_t &&other) noexcept
    {
        if (this != &other) {
            if (rgn)
                gdi::deleteObject(rgn);
            rgn = std::exchange(other.rgn, nullptr);
            combineMode = other.combineMode;
            fillColor = other.fillColor;
            outlineColor = other.outlineColor;
            penWidth = other.penWidth;
            lines = std::move(other.lines);
            figures = std::move(other.figures);
        }
        return *this;
    }
    ~region_t()
    {
        if (rgn)
            gdi::deleteObject(rgn);
    }
};

/// The open filled figures; the top one is being recorded into.
extern std::stack<region_t<int>, std::deque<region_t<int>>> regionStack;

/// The points of a figure as device points, in order.
std::vector<gdi::TPoint> toWinPoints(const Figure_t<int, AColorType> &f);

/// The outline pen of a figure in a region: red figures in red, two units
/// wider; every other figure in the region's outline colour and width. The
/// pen style stays.
void selectOutlinePen(const region_t<int> &region, gdi::DeviceContext &canvas, gdi::Color figureColor);

/// Destroys every open figure (top first), deleting their regions, and
/// releases the stack's storage. Runs when the library is unloaded.
void destroyRegionStack();

} // namespace zapra::draw
