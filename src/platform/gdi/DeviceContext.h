#pragma once

// The device context the drawing code paints on: current pen, brush, font
// and text alignment, a mapping from logical to device units, the figure
// and text calls, region fills and paths. Plain C++: the drawing library
// sees only this header, the backends live elsewhere.

#include "platform/gdi/GdiTypes.h"
#include "platform/gdi/Region.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace zapra::gdi {

class DeviceContext
{
public:
    virtual ~DeviceContext();

    /// What a library that draws on this device context keeps between its
    /// calls for the context's owner (the drawing library's layout cache).
    /// The owner sets it on each device context it hands over and keeps it
    /// alive while the library may use it; null: the library's shared one.
    void setCallerState(void *state) { m_callerState = state; }
    void *callerState() const { return m_callerState; }

    // Drawing tools. The pen outlines figures, the brush fills them, the
    // font writes texts; each stays selected until replaced.
    virtual void setPen(const Pen &pen) = 0;
    virtual Pen pen() const = 0;
    virtual void setBrush(const Brush &brush) = 0;
    virtual Brush brush() const = 0;
    virtual void selectFont(const Font &font) = 0;
    virtual Font font() const = 0;
    /// Sets the text alignment bits and returns the previous ones (or
    /// GDI_ERROR when refused).
    virtual std::uint32_t setTextAlign(std::uint32_t flags) = 0;
    virtual std::uint32_t textAlign() const = 0;

    // Mapping: device = (logical − window origin) × viewport extent / window
    // extent + viewport origin. Extents count only in the isotropic and
    // anisotropic modes; the isotropic mode shrinks one viewport extent so
    // that x and y units are equal. The setters return false when refused.
    virtual MapMode setMapMode(MapMode mode) = 0;
    virtual MapMode mapMode() const = 0;
    virtual bool setWindowOrg(std::int32_t x, std::int32_t y) = 0;
    virtual bool setWindowExt(std::int32_t cx, std::int32_t cy) = 0;
    virtual bool setViewportOrg(std::int32_t x, std::int32_t y) = 0;
    virtual bool setViewportExt(std::int32_t cx, std::int32_t cy) = 0;
    virtual Point windowOrg() const = 0;
    virtual Size windowExt() const = 0;
    virtual Point viewportOrg() const = 0;
    /// The viewport extent in force (after the isotropic adjustment).
    virtual Size viewportExt() const = 0;
    /// Device position of a logical point (not rounded).
    virtual PointF logicalToDevice(PointF point) const = 0;

    // Figures, in logical units. A line need not paint its end point (the
    // drawing code sets that pixel itself). Closed figures are outlined with
    // the pen and filled with the brush; boxes are given by two opposite
    // corners.
    virtual void moveTo(std::int32_t x, std::int32_t y) = 0;
    virtual void lineTo(std::int32_t x, std::int32_t y) = 0;
    virtual void setPixel(std::int32_t x, std::int32_t y, Color color) = 0;
    /// A closed polygon filled by the alternate rule.
    virtual void polygon(const Point *points, int count) = 0;
    virtual void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    virtual void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) = 0;
    /// Arc of the ellipse in the box, in the arc direction in force (by
    /// default counterclockwise on the device) from the ray through the
    /// start point to the ray through the end point (equal rays: the whole
    /// ellipse).
    virtual void arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
                     std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd) = 0;

    /// Sets the direction of the following arcs; returns the previous one.
    virtual ArcDirection setArcDirection(ArcDirection direction) = 0;
    virtual ArcDirection arcDirection() const = 0;

    // Texts, written with the selected font at its escapement, placed by the
    // alignment bits, background left untouched.
    virtual void textOut(std::int32_t x, std::int32_t y, const std::u16string &text) = 0;
    /// Width along the baseline and cell height of a text, in logical units,
    /// with the selected font (whatever its escapement).
    virtual Size textExtent(const std::u16string &text) = 0;
    virtual TextMetrics textMetrics() = 0;
    /// Writes a text into a box (logical units) with the selected font,
    /// whatever the text alignment in force: DT_CENTER/DT_RIGHT place each
    /// line across, DT_VCENTER/DT_BOTTOM the block of lines down;
    /// DT_WORDBREAK breaks lines between words where the next word would
    /// pass the right edge. CR LF, LF and CR always break. A word wider
    /// than the box stands on a line of its own. Nothing is clipped.
    virtual void drawText(const Rect &box, const std::u16string &text, std::uint32_t format) = 0;

    // The device.
    /// Resolution and size of the device (see DeviceCap).
    virtual std::int32_t deviceCaps(DeviceCap cap) const = 0;
    /// Clips every later painting call to a box in device units (GDI's
    /// rectangular clip region), replacing any box selected before.
    virtual void selectClipRect(const Rect &deviceBox) = 0;
    /// Removes the clip box: painting reaches the whole device again.
    virtual void removeClip() = 0;
    virtual std::optional<Rect> clipRect() const = 0;

    /// Stretches a bitmap into a box (logical units; a box with right <
    /// left or bottom < top mirrors it). An empty bitmap or box paints
    /// nothing.
    virtual void stretchBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op) = 0;

    // Regions and paths.
    /// Fills a region (logical units) with a brush; a null region fills
    /// nothing.
    virtual void fillRgn(const Region *region, const Brush &brush) = 0;
    /// Between beginPath and endPath the figure calls draw nothing; they add
    /// their outlines to the path (each arc, ellipse, polygon and moveTo
    /// starts a new figure of it).
    virtual void beginPath() = 0;
    virtual void endPath() = 0;
    /// The area of the closed path, every figure closed, by the alternate
    /// rule; the path is used up. A new handle, owned by the caller.
    virtual HRGN pathToRegion() = 0;

    /// A memory context with the same kind of fonts and the default state,
    /// for measuring and for building paths.
    virtual std::unique_ptr<DeviceContext> createCompatibleContext() const = 0;

protected:
    DeviceContext() = default;
    DeviceContext(const DeviceContext &) = default;
    DeviceContext &operator=(const DeviceContext &) = default;

private:
    void *m_callerState = nullptr;
};

} // namespace zapra::gdi
