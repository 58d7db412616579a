#pragma once

#include "platform/gdi/GdiTypes.h"

#include <string>

namespace zapra::gdi {

/// Text metrics without a font engine, in the proportions of the monospace
/// face the drawings use (Liberation Mono, metric-compatible with Courier
/// New): every character advances 1229/2048 em, the ascent is 1705/2048 em
/// and the descent 615/2048 em, each rounded to whole units as a device
/// context reports them. Contexts without fonts (recording, measuring) use
/// it for every face.
class FontMetricsModel
{
public:
    /// The em size of a font: −height for negative heights, the em of that
    /// cell height for positive ones, 12 for 0.
    static std::int32_t emSize(const Font &font);
    /// Design units of the face, 2048 to the em: the descent below the
    /// baseline and the height of its capitals.
    static constexpr std::int32_t DescentUnits = 615;
    static constexpr std::int32_t CapHeightUnits = 1349;
    static TextMetrics metrics(const Font &font);
    static Size extent(const Font &font, const std::u16string &text);
};

} // namespace zapra::gdi
