#pragma once

// The draw list the layout leaves for drawing (pictures of graphic.dat and
// the pseudo entries drawn as fixed symbols) is part of the layout state
// (draw/LayoutState.h); here the fields of the caller's drawing records
// that the drawing of the list reads.

#include "draw/LayoutState.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace zapra::draw {

/// The fields of the caller's drawing records that the drawing of the list
/// reads; the entry copies them here at every call.
struct GraphicsRecordFields
{
    /// 'I' or 'i': texts of the pictures in inches; any other letter metric.
    char16_t UnitCode = u'M';
    /// Non-zero: the hanger symbols leave out their small circles.
    std::uint8_t RotateHanger = 0;
    /// Non-zero: the dimension lines stored in the pictures are drawn.
    std::uint8_t ShowDimensions = 1;
    /// Pipe outside diameter in millimetres.
    std::int32_t PipeDiameter = 0;
    /// Vertical reference of the hanger symbols.
    std::int32_t Blocking = 0;
};

extern GraphicsRecordFields graphicsRecordFields;

} // namespace zapra::draw
