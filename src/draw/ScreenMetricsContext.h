#pragma once

// The memory context the library measures a drawing on: it paints nothing
// and measures texts with the monospace model, so a measurement is the same
// whichever device the drawing then goes to, and needs none.

#include "platform/gdi/BasicDeviceContext.h"

namespace zapra::draw {

class ScreenMetricsContext final : public gdi::BasicDeviceContext
{
public:
    ScreenMetricsContext() = default;

    gdi::Size textExtent(const std::u16string &text) override;
    gdi::TextMetrics textMetrics() override;
    std::unique_ptr<gdi::DeviceContext> createCompatibleContext() const override;

protected:
    void paintLine(gdi::Point, gdi::Point) override {}
    void paintPixel(gdi::Point, gdi::Color) override {}
    void paintPolygon(const std::vector<gdi::Point> &) override {}
    void paintRectangle(gdi::Point, gdi::Point) override {}
    void paintEllipse(gdi::Point, gdi::Point) override {}
    void paintArc(gdi::Point, gdi::Point, gdi::Point, gdi::Point) override {}
    void paintText(gdi::Point, const std::u16string &) override {}
    void paintRegion(const gdi::Region &, const gdi::Brush &) override {}
};

} // namespace zapra::draw
