#pragma once

#include "platform/gdi/BasicDeviceContext.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace zapra::gdi {

/// One painting call as a recording context saw it, with the tools in force.
struct RecordedCall
{
    enum class Kind
    {
        LineTo,
        SetPixel,
        Polygon,
        Rectangle,
        Ellipse,
        Arc,
        TextOut,
        FillRgn,
        /// A text written into a box (points: the box's corners, then the
        /// top-left corner of each line; `lines` the lines).
        DrawText,
        /// A clip box selected (points: its corners, device units).
        ClipRect,
        /// The clip box removed.
        ClipNone,
        /// A bitmap stretched into a box (points: its corners).
        StretchBitmap,
    };

    /// The members as they are initialised below (declared, so that a call
    /// recorded in place is not first cleared byte by byte).
    RecordedCall() {}

    Kind kind = Kind::LineTo;
    /// LineTo: from, to. SetPixel, TextOut: the point. Polygon: the vertices.
    /// Rectangle, Ellipse: two corners. Arc: two corners, start, end.
    std::vector<Point> points;
    Pen pen;
    Brush brush;
    Font font;
    std::uint32_t textAlign = 0;
    /// SetPixel: the colour set.
    Color color = 0;
    std::u16string text;
    /// FillRgn: the area filled.
    std::optional<Region> region;
    /// DrawText: the format bits and the lines as broken (`text` is the
    /// text as given).
    std::uint32_t format = 0;
    std::vector<std::u16string> lines;
    /// StretchBitmap: the bitmap and how it met the destination.
    Bitmap bitmap;
    RasterOp rasterOp = RasterOp::SrcCopy;

    /// A short text such as "LineTo 0,0 10,0" for test messages and tables.
    std::string describe() const;
};

/// A context that paints nothing and records every painting call, and the
/// clip boxes selected and removed. Text metrics come from the monospace
/// model, so measurements are exact and the same on every machine; the
/// device's resolution and size are what setDeviceCaps gave (96 pixels per
/// inch, size 0 by default).
class RecordingDeviceContext : public BasicDeviceContext
{
public:
    RecordingDeviceContext();

    const std::vector<RecordedCall> &calls() const { return m_calls; }
    std::vector<RecordedCall> callsOf(RecordedCall::Kind kind) const;
    /// describe() of every call, in order.
    std::vector<std::string> descriptions() const;
    /// Forgets the calls recorded; the room they took serves the calls
    /// recorded next, so that a context drawn on again and again records
    /// without allocating.
    void clear();

    Size textExtent(const std::u16string &text) override;
    TextMetrics textMetrics() override;
    std::unique_ptr<DeviceContext> createCompatibleContext() const override;

protected:
    void paintLine(Point from, Point to) override;
    void paintPixel(Point at, Color color) override;
    void paintPolygon(const std::vector<Point> &points) override;
    void paintRectangle(Point corner, Point opposite) override;
    void paintEllipse(Point corner, Point opposite) override;
    void paintArc(Point corner, Point opposite, Point start, Point end) override;
    void paintText(Point at, const std::u16string &text) override;
    void paintRegion(const Region &region, const Brush &brush) override;
    void paintTextLines(const Rect &box, std::uint32_t format, const std::u16string &text,
                                const std::vector<TextLine> &lines) override;
    void paintBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op) override;
    void clipChanged() override;

private:
    RecordedCall &record(RecordedCall::Kind kind, const Point *points, std::size_t count);
    RecordedCall &record(RecordedCall::Kind kind, std::initializer_list<Point> points)
    {
        return record(kind, points.begin(), points.size());
    }

    std::vector<RecordedCall> m_calls;
    /// The point lists of cleared calls, empty, with their room kept.
    std::vector<std::vector<Point>> m_sparePoints;
};

} // namespace zapra::gdi
