#pragma once

// The element streams of graphic.dat: a picture is a sequence of elements,
// each a 4-byte header (int16 code, two bytes not read) followed by a body
// whose size depends on the code alone. Numbers are little-endian, doubles
// IEEE 754. The interpreter and the graphic database compiler share these
// constants.

#include <cstddef>
#include <cstdint>

namespace zapra::draw {

enum GraphicElementCode : std::int16_t
{
    elementLine = 202,
    elementRectangle = 203,
    elementEllipseArc = 204,
    elementCircle = 205,
    elementCircularArc = 206,
    elementText = 208,
    elementFillFigure = 210,
    elementEnd = 211,
    elementOriginShift = 212,
    elementReferenceLine = 213,
};

inline constexpr std::size_t graphicElementHeaderSize = 4;

/// Body size of an element code; 0 for codes without a body (207, 209, 211
/// and every code not listed).
constexpr std::size_t graphicElementBodySize(std::int32_t code)
{
    switch (code) {
    case elementLine:
    case elementRectangle:
    case elementReferenceLine:
        return 38;
    case elementEllipseArc:
        return 54;
    case elementCircle:
        return 30;
    case elementCircularArc:
        return 46;
    case elementText:
        return 94;
    case elementFillFigure:
        return 24;
    case elementOriginShift:
        return 2;
    default:
        return 0;
    }
}

/// Largest body of any element.
inline constexpr std::size_t graphicElementMaxBodySize = 94;

/// Body offsets. Lines (202, 213) and rectangles (203): four doubles x1, y1,
/// x2, y2, then colour class, line style and mode as int16.
namespace lineBody {
inline constexpr std::size_t x1 = 0, y1 = 8, x2 = 16, y2 = 24, colourClass = 32, lineStyle = 34, mode = 36;
}
/// 204: centre, start and end angle, two radii, colour, style, mirror flag.
namespace ellipseArcBody {
inline constexpr std::size_t centreX = 0, centreY = 8, startAngle = 16, endAngle = 24, radiusX = 32, radiusY = 40,
                             colourClass = 48, lineStyle = 50, mirror = 52;
}
/// 205: centre, radius, colour, style, mode.
namespace circleBody {
inline constexpr std::size_t centreX = 0, centreY = 8, radius = 16, colourClass = 24, lineStyle = 26, mode = 28;
}
/// 206: centre, start and end angle, radius, colour, style, mode.
namespace circularArcBody {
inline constexpr std::size_t centreX = 0, centreY = 8, startAngle = 16, endAngle = 24, radius = 32, colourClass = 40,
                             lineStyle = 42, mode = 44;
}
/// 208: 32 ANSI bytes, position, unit selector, centring (1.0 centred).
namespace textBody {
inline constexpr std::size_t text = 0, textSize = 32, x = 32, y = 40, unitSelector = 50, centring = 60;
}
/// 210: fill colour class, outline colour class, operation.
namespace fillFigureBody {
inline constexpr std::size_t fillClass = 18, outlineClass = 20, operation = 22;
}
/// 212: shift kind.
namespace originShiftBody {
inline constexpr std::size_t kind = 0;
}

/// Unit selectors of a text element: drawn on both kinds of drawing, on
/// metric drawings only, on imperial drawings only. Values above 2 count as
/// 0.
enum TextUnitSelector : std::int16_t
{
    unitsBoth = 0,
    unitsMetric = 1,
    unitsImperial = 2,
};

} // namespace zapra::draw
