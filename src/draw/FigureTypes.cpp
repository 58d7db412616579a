#include "draw/FigureTypes.h"

namespace zapra::draw {

std::stack<region_t<int>, std::deque<region_t<int>>> regionStack;

namespace {

/// When the library is unloaded, figures still open are destroyed and their
/// regions deleted. Defined after `regionStack` in this file, so it is
/// destroyed before the stack.
struct RegionStackFinalizer
{
    RegionStackFinalizer() = default;
    RegionStackFinalizer(const RegionStackFinalizer &) = delete;
    RegionStackFinalizer &operator=(const RegionStackFinalizer &) = delete;
    ~RegionStackFinalizer() { destroyRegionStack(); }
};
RegionStackFinalizer regionStackFinalizer;

} // namespace

std::vector<gdi::TPoint> toWinPoints(const Figure_t<int, AColorType> &f)
{
    std::vector<gdi::TPoint> out;
    out.reserve(f.points.size());
    for (const auto &p : f.points)
        out.push_back({p.x, p.y});
    return out;
}

void selectOutlinePen(const region_t<int> &region, gdi::DeviceContext &canvas, gdi::Color figureColor)
{
    gdi::Pen pen = canvas.pen();
    if (figureColor == gdi::clRed) {
        pen.color = gdi::clRed;
        pen.width = region.penWidth + 2;
    } else {
        pen.color = region.outlineColor;
        pen.width = region.penWidth;
    }
    canvas.setPen(pen);
}

void destroyRegionStack()
{
    while (!regionStack.empty())
        regionStack.pop();
    std::stack<region_t<int>, std::deque<region_t<int>>>().swap(regionStack);
}

} // namespace zapra::draw
