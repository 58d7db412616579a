#include "platform/gdi/RecordingDeviceContext.h"

#include "platform/gdi/FontMetricsModel.h"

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
    }
    return "?";
}

} // namespace

std::string RecordedCall::describe() const
{
    std::string out = kindName(kind);
    for (const Point &p : points)
        out += " " + std::to_string(p.x) + "," + std::to_string(p.y);
    if (kind == Kind::TextOut) {
        out += " \"";
        for (char16_t c : text)
            out += c < 0x80 ? static_cast<char>(c) : '?';
        out += "\"";
    }
    return out;
}

RecordingDeviceContext::RecordingDeviceContext() = default;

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

std::unique_ptr<DeviceContext> RecordingDeviceContext::createCompatibleContext() const
{
    return std::make_unique<RecordingDeviceContext>();
}

RecordedCall &RecordingDeviceContext::record(RecordedCall::Kind kind, std::vector<Point> points)
{
    RecordedCall call;
    call.kind = kind;
    call.points = std::move(points);
    call.pen = pen();
    call.brush = brush();
    call.font = font();
    call.textAlign = textAlign();
    m_calls.push_back(std::move(call));
    return m_calls.back();
}

void RecordingDeviceContext::paintLine(Point from, Point to) { record(RecordedCall::Kind::LineTo, {from, to}); }

void RecordingDeviceContext::paintPixel(Point at, Color color)
{
    record(RecordedCall::Kind::SetPixel, {at}).color = color;
}

void RecordingDeviceContext::paintPolygon(const std::vector<Point> &points)
{
    record(RecordedCall::Kind::Polygon, points);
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

void RecordingDeviceContext::paintRegion(const Region &region, const Brush &brush)
{
    RecordedCall &call = record(RecordedCall::Kind::FillRgn, {});
    call.brush = brush;
    call.region = region;
}

} // namespace zapra::gdi
