// Where a drawing puts the pipe and how wide it draws the arcs round it,
// measured in the layout's millimetres: a support's records drawn bare (no
// dimensions, no balloons) through the linked drawing library into a
// recording context, whose logical points are the layout's millimetres
// times the drawing's scale (y downward, 0 at the first part's insertion
// point: the steel under a standing support).

#pragma once

#include "SupportRecordSet.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/DrawState.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "support/TestEnvironment.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace zapra::test {

/// A round outline: its width and its centre, in millimetres.
struct DrawnOutline
{
    double width = 0.0;
    double centreX = 0.0;
    double centreY = 0.0;
};

struct BareDrawing
{
    std::int32_t result = -1;
    std::vector<zapra::gdi::RecordedCall> calls;
    /// Logical units per millimetre.
    double scale = 1.0;
};

/// The support alone, large, without dimensions and balloons, in the main
/// view or seen from the side.
/// The records the calculation just handed to the drawing.
inline zapra::tools::SupportRecordSet DesignedRecordSet()
{
    zapra::tools::SupportRecordSet set;
    set.parts = Uebergabe1;
    set.view = Uebergabe2;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    return set;
}

inline BareDrawing DrawBare(zapra::tools::SupportRecordSet set, bool sideView = false)
{
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.ShowDimensions = 0;
    set.view.ShowPositions = 0;
    set.view.SideView = sideView ? 1 : 0;
    set.view.Angle = 0;
    set.view.Window = {20.0F, 20.0F, 12020.0F, 16020.0F};
    std::vector<char16_t> message(2048, u'\0');
    zapra::gdi::RecordingDeviceContext dc;
    BareDrawing out;
    out.result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                              static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    out.calls = dc.calls();
    out.scale = zapra::draw::drawScale;
    return out;
}

/// The pipe outlines: circles and closed polygons drawn with the pipe's
/// thin dash-dot-dot pen (a clamp's pipe is a circle, a cradle's a ring of
/// lines), as wide as high.
inline std::vector<DrawnOutline> PipeOutlinesOf(const std::vector<zapra::gdi::RecordedCall> &calls, double scale)
{
    using Kind = zapra::gdi::RecordedCall::Kind;
    std::vector<DrawnOutline> outlines;
    const auto keepIfRound = [&](int left, int top, int right, int bottom) {
        const double width = std::abs(right - left) / scale, height = std::abs(bottom - top) / scale;
        if (std::fabs(width - height) <= std::max(1.5, 0.02 * std::max(width, height)))
            outlines.push_back({0.5 * (width + height), 0.5 * (left + right) / scale, 0.5 * (top + bottom) / scale});
    };
    std::vector<std::pair<zapra::gdi::Point, zapra::gdi::Point>> segments;
    for (const zapra::gdi::RecordedCall &call : calls) {
        if (call.pen.style != zapra::gdi::PenStyle::psDashDotDot || call.points.size() < 2)
            continue;
        if (call.kind == Kind::Ellipse)
            keepIfRound(call.points[0].x, call.points[0].y, call.points[1].x, call.points[1].y);
        else if (call.kind == Kind::LineTo)
            segments.emplace_back(call.points[0], call.points[1]);
    }
    // Lines drawn one after the other, each from where the last ended, that
    // come back to their start.
    const auto near = [](zapra::gdi::Point a, zapra::gdi::Point b) {
        return std::abs(a.x - b.x) <= 1 && std::abs(a.y - b.y) <= 1;
    };
    for (std::size_t start = 0; start < segments.size(); ++start) {
        int left = segments[start].first.x, right = left, top = segments[start].first.y, bottom = top;
        for (std::size_t i = start; i < segments.size() && i < start + 400; ++i) {
            if (i > start && !near(segments[i].first, segments[i - 1].second))
                break;
            const zapra::gdi::Point p = segments[i].second;
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
            if (i > start + 2 && near(p, segments[start].first)) {
                keepIfRound(left, top, right, bottom);
                start = i;
                break;
            }
        }
    }
    return outlines;
}

/// The pipe outlines as wide as a pipe of `diameter` (to 2 %, at least
/// 1.5 mm).
inline std::vector<DrawnOutline> PipesOf(const std::vector<zapra::gdi::RecordedCall> &calls, double scale,
                                         double diameter)
{
    std::vector<DrawnOutline> pipes;
    const double tolerance = std::max(1.5, 0.02 * diameter);
    for (const DrawnOutline &o : PipeOutlinesOf(calls, scale))
        if (std::fabs(o.width - diameter) <= tolerance)
            pipes.push_back(o);
    return pipes;
}

/// Why the pipe outlines a front view draws are not the one pipe of the
/// design, empty when they are: there is one, and every outline is as wide
/// as the design's pipe (2 %, at least 1.5 mm) with its centre on the
/// support's axis (x 0, to a millimetre and a half), all of them round one
/// centre (a pipe drawn twice over itself is still one pipe); with
/// `heightOverSteel` given (a support standing on the steel), that centre
/// lies that high over the steel, to a millimetre and a half.
inline std::string PipeOutlinesUnlikeTheDesign(const std::vector<DrawnOutline> &outlines, double diameter,
                                               const double *heightOverSteel = nullptr)
{
    const auto mm = [](double v) { return std::to_string(std::lround(v)); };
    if (outlines.empty())
        return "no pipe drawn";
    const double tolerance = std::max(1.5, 0.02 * diameter);
    for (const DrawnOutline &o : outlines) {
        if (std::fabs(o.width - diameter) > tolerance)
            return "a pipe outline " + mm(o.width) + " mm wide, designed " + mm(diameter);
        if (std::fabs(o.centreX) > 1.5)
            return "a pipe outline " + mm(o.centreX) + " mm beside the axis";
        if (std::fabs(o.centreY - outlines.front().centreY) > 1.5)
            return "two pipes, " + mm(std::fabs(o.centreY - outlines.front().centreY)) + " mm apart";
        if (heightOverSteel && std::fabs(-o.centreY - *heightOverSteel) > 1.5)
            return "the pipe's axis " + mm(-o.centreY) + " over the steel, designed " + mm(*heightOverSteel);
    }
    return {};
}

/// The widths of the arcs drawn with a solid pen (a clamp's shell and the
/// block inside it), in millimetres, each once, smallest first.
inline std::vector<double> SolidArcWidthsOf(const std::vector<zapra::gdi::RecordedCall> &calls, double scale)
{
    std::vector<double> widths;
    for (const zapra::gdi::RecordedCall &call : calls) {
        if (call.kind != zapra::gdi::RecordedCall::Kind::Arc || call.points.size() < 2 ||
            call.pen.style != zapra::gdi::PenStyle::psSolid)
            continue;
        const double w = std::abs(call.points[1].x - call.points[0].x) / scale;
        if (std::none_of(widths.begin(), widths.end(), [&](double o) { return std::fabs(o - w) < 1.0; }))
            widths.push_back(w);
    }
    std::sort(widths.begin(), widths.end());
    return widths;
}

} // namespace zapra::test
