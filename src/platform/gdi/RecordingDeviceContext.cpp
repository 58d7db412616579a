/*
 * Turns the paint calls into a list of RecordedCall entries, in the order of painting, instead of
 * drawing them. The hooks hand their points to record(), which adds the tools in force, and then
 * fill in the fields special to their kind. The list is read back as structs or, through
 * describe(), as short texts, while measuring goes to the font model. clear() empties the list but
 * passes the point buffers to a pool from which record() takes them again.
 */
#include "platform/gdi/RecordingDeviceContext.h"

#include "platform/gdi/FontMetricsModel.h"

#include <algorithm>

namespace zapra::gdi {

namespace {

const char *kindName(RecordedCall::Kind kind)
{
    switch (kind) {
    case RecordedCall::Kind::LineTo:
        return "LineTo";
    case RecordedCall::Kind::SetPixel:
        return "SetPixel";
    case RecordedCall::Kind::Polygon:
        return "Polygon";
    case RecordedCall::Kind::Rectangle:
        return "Rectangle";
    case RecordedCall::Kind::Ellipse:
        return "Ellipse";
    case RecordedCall::Kind::Arc:
        return "Arc";
    case RecordedCall::Kind::TextOut:
        return "TextOut";
    case RecordedCall::Kind::FillRgn:
        return "FillRgn";
    case RecordedCall::Kind::DrawText:
        return "DrawText";
    case RecordedCall::Kind::ClipRect:
        return "ClipRect";
    case RecordedCall::Kind::ClipNone:
        return "ClipNone";
    case RecordedCall::Kind::StretchBitmap:
        return "StretchBitmap";
    }
    return "?";
}

/// The text in quotes, ASCII kept, anything else '?'; with `escapeBreaks`
/// CR and LF as \r and \n.
void appendQuoted(std::string &out, const std::u16string &text, bool escapeBreaks)
{
    out += " \"";
    // Works on UTF-16 units, so a character stored as a surrogate pair shows as two '?'.
    for (char16_t c : text) {
        if (escapeBreaks && c == u'\r')
            out += "\\r";
        else if (escapeBreaks && c == u'\n')
            out += "\\n";
        else
            out += c < 0x80 ? static_cast<char>(c) : '?';
    }
    out += "\"";
}

} // namespace

// Joins the name, the points and the extras of the kind: a 16 by 8 bitmap put into the box 0,0 to
// 32,16 with SrcAnd reads "StretchBitmap 0,0 32,16 16x8 and".
std::string RecordedCall::describe() const
{
    std::string out = kindName(kind);
    // A DrawText call holds the two box corners and then one point per line. Only the corners are
    // shown, so the description does not change with where the lines were broken or placed.
    const std::size_t shown = kind == Kind::DrawText ? std::min<std::size_t>(2, points.size()) : points.size();
    for (std::size_t i = 0; i < shown; ++i)
        out += " " + std::to_string(points[i].x) + "," + std::to_string(points[i].y);
    if (kind == Kind::TextOut || kind == Kind::DrawText)
        appendQuoted(out, text, kind == Kind::DrawText);
    if (kind == Kind::StretchBitmap)
        out += " " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
               (rasterOp == RasterOp::SrcAnd ? " and" : " copy");
    return out;
}

RecordingDeviceContext::RecordingDeviceContext() = default;

// Returns copies, which stay valid after clear() or further painting, unlike references into
// calls().
std::vector<RecordedCall> RecordingDeviceContext::callsOf(RecordedCall::Kind kind) const
{
    std::vector<RecordedCall> out;
    for (const RecordedCall &call : m_calls)
        if (call.kind == kind)
            out.push_back(call);
    return out;
}

std::vector<std::string> RecordingDeviceContext::descriptions() const
{
    std::vector<std::string> out;
    for (const RecordedCall &call : m_calls)
        out.push_back(call.describe());
    return out;
}

Size RecordingDeviceContext::textExtent(const std::u16string &text)
{
    return FontMetricsModel::extent(font(), text);
}

TextMetrics RecordingDeviceContext::textMetrics()
{
    return FontMetricsModel::metrics(font());
}

// The new context has a list of its own, so what is painted on it does not appear in calls() here.
std::unique_ptr<DeviceContext> RecordingDeviceContext::createCompatibleContext() const
{
    return std::make_unique<RecordingDeviceContext>();
}

void RecordingDeviceContext::clear()
{
    // Calls without points own no buffer and are passed over, which keeps the pool to lists that
    // really save an allocation. The buffers must be moved out before m_calls.clear() destroys the
    // calls.
    for (RecordedCall &call : m_calls)
        if (call.points.capacity() != 0) {
            call.points.clear();
            m_sparePoints.push_back(std::move(call.points));
        }
    m_calls.clear();
}

// The reference points into m_calls and holds only until the next record() or clear(), since
// growing the vector may move its elements. The hooks therefore fill in their extra fields at
// once.
RecordedCall &RecordingDeviceContext::record(RecordedCall::Kind kind, const Point *points, std::size_t count)
{
    // Built in place, its point list taken from a cleared call where there
    // is one: no allocation per call once the context has drawn before.
    RecordedCall &call = m_calls.emplace_back();
    call.kind = kind;
    // A call without points takes no spare, leaving the pool to those that need one.
    if (count != 0) {
        if (!m_sparePoints.empty()) {
            call.points = std::move(m_sparePoints.back());
            m_sparePoints.pop_back();
        }
        // Room for at least four points lets a buffer first used for a single pixel later serve an
        // arc, which has four, without growing. A polygon of nine points reserves nine.
        if (call.points.capacity() < count)
            call.points.reserve(std::max<std::size_t>(count, 4));
        call.points.assign(points, points + count);
    }
    // Read at the time of painting, so the entry shows the tools in force then and not those
    // selected when the list is examined.
    call.pen = currentPen();
    call.brush = currentBrush();
    call.font = currentFont();
    call.textAlign = BasicDeviceContext::textAlign();
    return call;
}

void RecordingDeviceContext::paintLine(Point from, Point to) { record(RecordedCall::Kind::LineTo, {from, to}); }

void RecordingDeviceContext::paintPixel(Point at, Color color)
{
    record(RecordedCall::Kind::SetPixel, {at}).color = color;
}

void RecordingDeviceContext::paintPolygon(const std::vector<Point> &points)
{
    record(RecordedCall::Kind::Polygon, points.data(), points.size());
}

void RecordingDeviceContext::paintRectangle(Point corner, Point opposite)
{
    record(RecordedCall::Kind::Rectangle, {corner, opposite});
}

void RecordingDeviceContext::paintEllipse(Point corner, Point opposite)
{
    record(RecordedCall::Kind::Ellipse, {corner, opposite});
}

void RecordingDeviceContext::paintArc(Point corner, Point opposite, Point start, Point end)
{
    record(RecordedCall::Kind::Arc, {corner, opposite, start, end});
}

void RecordingDeviceContext::paintText(Point at, const std::u16string &text)
{
    record(RecordedCall::Kind::TextOut, {at}).text = text;
}

void RecordingDeviceContext::paintTextLines(const Rect &box, std::uint32_t format, const std::u16string &text,
                                const std::vector<TextLine> &lines)
{
    // Two corners come first, so points[i + 2] is the position of lines[i]; a text of three lines
    // gives five points.
    std::vector<Point> points = {{box.left, box.top}, {box.right, box.bottom}};
    RecordedCall &call = record(RecordedCall::Kind::DrawText, {});
    for (const TextLine &line : lines) {
        points.push_back(line.at);
        call.lines.push_back(line.text);
    }
    call.text = text;
    // The complete list replaces the empty one that record() left, and its buffer joins the pool
    // at the next clear().
    call.points = std::move(points);
    call.format = format;
}

void RecordingDeviceContext::paintBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op)
{
    RecordedCall &call = record(RecordedCall::Kind::StretchBitmap, {{box.left, box.top}, {box.right, box.bottom}});
    call.bitmap = bitmap;
    call.rasterOp = op;
}

void RecordingDeviceContext::clipChanged()
{
    // Clip changes stand in the same list as the painting, so the clip of a call is found in the
    // nearest ClipRect or ClipNone before it. clear() drops these entries too, without recording
    // the current clip again.
    if (const std::optional<Rect> box = clipRect())
        record(RecordedCall::Kind::ClipRect, {{box->left, box->top}, {box->right, box->bottom}});
    else
        record(RecordedCall::Kind::ClipNone, {});
}

void RecordingDeviceContext::paintRegion(const Region &region, const Brush &brush)
{
    RecordedCall &call = record(RecordedCall::Kind::FillRgn, {});
    // record() has stored the context's current brush; the fill uses the one passed in, which must
    // replace it.
    call.brush = brush;
    call.region = region;
}

} // namespace zapra::gdi
