#pragma once

#include "platform/gdi/DeviceContext.h"

#include <vector>

namespace zapra::gdi {

/// The state every backend shares: tools, alignment, mapping, current
/// position and paths. A backend only paints what this hands it, in logical
/// units, with the tools in force.
class BasicDeviceContext : public DeviceContext
{
public:
    void setPen(const Pen &pen) override;
    Pen pen() const override;
    void setBrush(const Brush &brush) override;
    Brush brush() const override;
    void selectFont(const Font &font) override;
    Font font() const override;
    std::uint32_t setTextAlign(std::uint32_t flags) override;
    std::uint32_t textAlign() const override;

    MapMode setMapMode(MapMode mode) override;
    MapMode mapMode() const override;
    bool setWindowOrg(std::int32_t x, std::int32_t y) override;
    bool setWindowExt(std::int32_t cx, std::int32_t cy) override;
    bool setViewportOrg(std::int32_t x, std::int32_t y) override;
    bool setViewportExt(std::int32_t cx, std::int32_t cy) override;
    Point windowOrg() const override;
    Size windowExt() const override;
    Point viewportOrg() const override;
    Size viewportExt() const override;
    PointF logicalToDevice(PointF point) const override;

    void moveTo(std::int32_t x, std::int32_t y) override;
    void lineTo(std::int32_t x, std::int32_t y) override;
    void setPixel(std::int32_t x, std::int32_t y, Color color) override;
    void polygon(const Point *points, int count) override;
    void rectangle(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void ellipse(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
    void arc(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom, std::int32_t xStart,
             std::int32_t yStart, std::int32_t xEnd, std::int32_t yEnd) override;
    ArcDirection setArcDirection(ArcDirection direction) override;
    ArcDirection arcDirection() const override;
    void textOut(std::int32_t x, std::int32_t y, const std::u16string &text) override;
    void drawText(const Rect &box, const std::u16string &text, std::uint32_t format) override;

    /// Without a device of its own: 96 pixels per inch and a size of 0 until
    /// set (backends with a device answer from it).
    std::int32_t deviceCaps(DeviceCap cap) const override;
    void setDeviceCaps(DeviceCap cap, std::int32_t value);
    void selectClipRect(const Rect &deviceBox) override;
    void removeClip() override;
    std::optional<Rect> clipRect() const override;
    void stretchBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op) override;

    void fillRgn(const Region *region, const Brush &brush) override;
    void beginPath() override;
    void endPath() override;
    HRGN pathToRegion() override;

protected:
    BasicDeviceContext();

    /// Logical units per device unit are x: 1/scaleX(), y: 1/scaleY().
    double scaleX() const;
    double scaleY() const;

    /// The tools in force, without a copy (for backends that keep them).
    const Pen &currentPen() const { return m_pen; }
    const Brush &currentBrush() const { return m_brush; }
    const Font &currentFont() const { return m_font; }

    virtual void paintLine(Point from, Point to) = 0;
    virtual void paintPixel(Point at, Color color) = 0;
    virtual void paintPolygon(const std::vector<Point> &points) = 0;
    virtual void paintRectangle(Point corner, Point opposite) = 0;
    virtual void paintEllipse(Point corner, Point opposite) = 0;
    virtual void paintArc(Point corner, Point opposite, Point start, Point end) = 0;
    virtual void paintText(Point at, const std::u16string &text) = 0;
    virtual void paintRegion(const Region &region, const Brush &brush) = 0;

    /// One line of a text written into a box: its top-left corner.
    struct TextLine
    {
        Point at;
        std::u16string text;
    };
    /// Paints the lines of drawText; by default each with paintText at its
    /// top-left corner (the alignment in force set aside meanwhile).
    virtual void paintTextLines(const Rect &box, std::uint32_t format, const std::u16string &text,
                                const std::vector<TextLine> &lines);
    /// Paints a stretched bitmap; by default nothing (measuring contexts).
    virtual void paintBitmap(const Rect &box, const Bitmap &bitmap, RasterOp op);
    /// Called after the clip box changed (none: removed).
    virtual void clipChanged() {}

private:
    void adjustIsotropicViewport();
    void addPathFigure(std::vector<PointF> figure);

    Pen m_pen;
    Brush m_brush;
    Font m_font;
    std::uint32_t m_textAlign = TA_LEFT | TA_TOP;
    MapMode m_mapMode = MapMode::Text;
    Point m_windowOrg;
    Size m_windowExt{1, 1};
    Point m_viewportOrg;
    Size m_viewportExt{1, 1};
    Point m_position;
    ArcDirection m_arcDirection = ArcDirection::CounterClockwise;
    std::int32_t m_caps[4] = {96, 96, 0, 0};
    std::optional<Rect> m_clip;

    std::vector<Point> m_polygonPoints;

    bool m_pathOpen = false;
    std::vector<std::vector<PointF>> m_pathFigures;
    std::vector<PointF> m_pathFigure;
};

} // namespace zapra::gdi
