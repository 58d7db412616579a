#pragma once

// Value types of the device-context layer: colours, points, pens, brushes,
// fonts and the text alignment bits. Plain C++ so that the drawing library
// can use them without linking any GUI toolkit.

#include <cstdint>
#include <cstddef>
#include <string>
#include <vector>

namespace zapra::gdi {

/// A colour as the drawing code passes it around: 0x00BBGGRR. Values with a
/// non-zero top byte are not plain colours (`clNone` among them).
using Color = std::int32_t;

inline constexpr Color clBlack = 0x000000;
inline constexpr Color clWhite = 0xFFFFFF;
inline constexpr Color clRed = 0x0000FF;
/// "No colour": a pen or figure of this colour leaves nothing visible.
inline constexpr Color clNone = 0x1FFFFFFF;

constexpr int colorRed(Color c) { return c & 0xFF; }
constexpr int colorGreen(Color c) { return (c >> 8) & 0xFF; }
constexpr int colorBlue(Color c) { return (c >> 16) & 0xFF; }
constexpr Color rgbColor(int r, int g, int b) { return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16); }
/// True for colours that paint something; `clNone` and the other values with
/// a non-zero top byte paint nothing.
constexpr bool isPaintingColor(Color c) { return (static_cast<std::uint32_t>(c) & 0xFF000000u) == 0; }

/// A point in int32 logical units (the TPoint of the drawing code).
struct Point
{
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const Point &, const Point &) = default;
};
using TPoint = Point;

struct PointF
{
    double x = 0.0;
    double y = 0.0;

    friend bool operator==(const PointF &, const PointF &) = default;
};

struct Size
{
    std::int32_t cx = 0;
    std::int32_t cy = 0;

    friend bool operator==(const Size &, const Size &) = default;
};

enum class PenStyle
{
    psSolid,
    psDashDotDot,
    psDashDot,
    psClear,
    /// Dotted.
    psDot,
};

/// Pen: style, width in logical units (0 and 1 are one device pixel in the
/// default mapping) and colour.
struct Pen
{
    PenStyle style = PenStyle::psSolid;
    std::int32_t width = 1;
    Color color = clBlack;

    friend bool operator==(const Pen &, const Pen &) = default;
};

/// A pen leaves a visible trace only with a line style and a painting colour.
constexpr bool isVisible(const Pen &pen) { return pen.style != PenStyle::psClear && isPaintingColor(pen.color); }

enum class BrushStyle
{
    bsSolid,
    bsClear,
};

struct Brush
{
    BrushStyle style = BrushStyle::bsSolid;
    Color color = clWhite;

    friend bool operator==(const Brush &, const Brush &) = default;
};

/// A font as it is created for a device context.
struct Font
{
    /// Face name; "Courier New" and "Arial" stand for the metric-compatible
    /// Liberation Mono and Liberation Sans the program ships with.
    std::string face = "Courier New";
    /// Negative: character height (em size) in logical units; positive: cell
    /// height (ascent + descent); 0: a default size.
    std::int32_t height = -12;
    /// Direction of the baseline in tenths of a degree, counterclockwise on
    /// the device from the +x axis.
    std::int32_t escapement = 0;
    std::int32_t weight = 400;
    bool underline = false;
    /// Colour of the text.
    Color color = clBlack;

    friend bool operator==(const Font &, const Font &) = default;
};

/// Text alignment bits: horizontal left/right/centre, vertical top/bottom/
/// baseline relative to the reference point of a text.
inline constexpr std::uint32_t TA_LEFT = 0;
inline constexpr std::uint32_t TA_RIGHT = 2;
inline constexpr std::uint32_t TA_CENTER = 6;
inline constexpr std::uint32_t TA_TOP = 0;
inline constexpr std::uint32_t TA_BOTTOM = 8;
inline constexpr std::uint32_t TA_BASELINE = 24;
/// Result of a refused alignment change.
inline constexpr std::uint32_t GDI_ERROR = 0xFFFFFFFFu;

enum class HorizontalAlign
{
    Left,
    Right,
    Center,
};
enum class VerticalAlign
{
    Top,
    Bottom,
    Baseline,
};

/// How alignment bits place a text: both centre bits give centred, the right
/// bit alone right, anything else left; both baseline bits give baseline, the
/// bottom bit bottom, anything else (16 alone included) top.
constexpr HorizontalAlign horizontalAlign(std::uint32_t flags)
{
    if ((flags & TA_CENTER) == TA_CENTER)
        return HorizontalAlign::Center;
    if ((flags & TA_RIGHT) != 0)
        return HorizontalAlign::Right;
    return HorizontalAlign::Left;
}
constexpr VerticalAlign verticalAlign(std::uint32_t flags)
{
    if ((flags & TA_BASELINE) == TA_BASELINE)
        return VerticalAlign::Baseline;
    if ((flags & TA_BOTTOM) != 0)
        return VerticalAlign::Bottom;
    return VerticalAlign::Top;
}

struct TextMetrics
{
    std::int32_t height = 0;
    std::int32_t ascent = 0;
    std::int32_t descent = 0;
    std::int32_t aveCharWidth = 0;
};

/// A box of int32 units: left and top inside, right and bottom the far
/// edges (the RECT of the drawing code).
struct Rect
{
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;

    constexpr std::int32_t width() const { return right - left; }
    constexpr std::int32_t height() const { return bottom - top; }
    friend bool operator==(const Rect &, const Rect &) = default;
};

/// What a device context tells of its device.
enum class DeviceCap
{
    /// Device pixels per inch, across and down.
    LOGPIXELSX,
    LOGPIXELSY,
    /// Width and height of the drawable area in device pixels.
    HORZRES,
    VERTRES,
};

/// Direction in which arcs run from their start ray to their end ray, as
/// seen on the device.
enum class ArcDirection
{
    CounterClockwise,
    Clockwise,
};

/// How a stretched bitmap meets what is already on the device.
enum class RasterOp
{
    /// The bitmap replaces the destination.
    SrcCopy,
    /// Destination AND bitmap: white pixels leave the destination, black
    /// ones paint black.
    SrcAnd,
};

/// A picture of 32-bit pixels 0x00RRGGBB, row by row from the top.
struct Bitmap
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<std::uint32_t> pixels;

    bool isNull() const
    {
        return width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height;
    }
    friend bool operator==(const Bitmap &, const Bitmap &) = default;
};

/// Format bits of a text written into a box.
inline constexpr std::uint32_t DT_LEFT = 0x0;
inline constexpr std::uint32_t DT_CENTER = 0x1;
inline constexpr std::uint32_t DT_RIGHT = 0x2;
inline constexpr std::uint32_t DT_VCENTER = 0x4;
inline constexpr std::uint32_t DT_BOTTOM = 0x8;
inline constexpr std::uint32_t DT_WORDBREAK = 0x10;

/// How logical units map to device units.
enum class MapMode
{
    /// One logical unit is one device unit; extents are ignored.
    Text,
    /// Window and viewport extents map units, equally in x and y.
    Isotropic,
    /// Window and viewport extents map units, x and y independently.
    Anisotropic,
};

/// Fill rule of polygons and polygon regions.
enum PolyFillMode : std::int32_t
{
    ALTERNATE = 1,
    WINDING = 2,
};

/// How a region is combined with another.
enum CombineMode : std::int32_t
{
    RGN_OR = 2,
    RGN_DIFF = 4,
};

} // namespace zapra::gdi
