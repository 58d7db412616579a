/*
 * Answers text sizes from the font model for the font in force, and creates compatible contexts of
 * its own kind so that those measure alike.
 */
#include "draw/ScreenMetricsContext.h"

#include "platform/gdi/FontMetricsModel.h"

namespace zapra::draw {

gdi::Size ScreenMetricsContext::textExtent(const std::u16string &text)
{
    return gdi::FontMetricsModel::extent(font(), text);
}

gdi::TextMetrics ScreenMetricsContext::textMetrics() { return gdi::FontMetricsModel::metrics(font()); }

std::unique_ptr<gdi::DeviceContext> ScreenMetricsContext::createCompatibleContext() const
{
    return std::make_unique<ScreenMetricsContext>();
}

} // namespace zapra::draw
