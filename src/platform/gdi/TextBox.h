#pragma once

// Where the lines of a text written into a box stand: the line breaks and
// the placement of DrawText, on any measure of text widths.

#include "platform/gdi/GdiTypes.h"

#include <functional>
#include <string>
#include <vector>

namespace zapra::gdi {

struct BoxedLine
{
    /// Top-left corner of the line.
    Point at;
    std::u16string text;
};

/// Breaks `text` into lines and places them in `box` by the DT_ format
/// bits (see DeviceContext::drawText). `width` measures a line, `lineHeight`
/// is the distance of two baselines. Integer halves are taken toward zero.
std::vector<BoxedLine> layoutTextInBox(const Rect &box, const std::u16string &text, std::uint32_t format,
                                       const std::function<std::int32_t(const std::u16string &)> &width,
                                       std::int32_t lineHeight);

} // namespace zapra::gdi
