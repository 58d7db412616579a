/*
 * Estimates text metrics by arithmetic alone: a font's height gives an em size, and fixed
 * design-unit ratios turn that em into whole-unit metrics.
 */
#include "platform/gdi/FontMetricsModel.h"

#include <cmath>
#include <cstdlib>

namespace zapra::gdi {

namespace {

constexpr double unitsPerEm = 2048.0;
constexpr double advanceUnits = 1229.0;
constexpr double ascentUnits = 1705.0;
constexpr double descentUnits = 615.0;
constexpr std::int32_t defaultEm = 12;

std::int32_t roundUnits(double em, double units)
{
    return static_cast<std::int32_t>(std::lround(em * units / unitsPerEm));
}

} // namespace

std::int32_t FontMetricsModel::emSize(const Font &font)
{
    if (font.height < 0)
        return -font.height;
    if (font.height == 0)
        return defaultEm;
    // A positive height covers ascent plus descent, 2320 units: 14 gives 14 * 2048 / 2320 = 12.36,
    // so em 12.
    return static_cast<std::int32_t>(std::lround(font.height * unitsPerEm / (ascentUnits + descentUnits)));
}

TextMetrics FontMetricsModel::metrics(const Font &font)
{
    const double em = emSize(font);
    TextMetrics m;
    m.ascent = roundUnits(em, ascentUnits);
    m.descent = roundUnits(em, descentUnits);
    m.height = m.ascent + m.descent;
    m.aveCharWidth = roundUnits(em, advanceUnits);
    return m;
}

Size FontMetricsModel::extent(const Font &font, const std::u16string &text)
{
    const TextMetrics m = metrics(font);
    // Counts UTF-16 units, so a surrogate pair takes two advances; empty text has zero width but
    // full height.
    return {static_cast<std::int32_t>(text.size()) * m.aveCharWidth, m.height};
}

} // namespace zapra::gdi
