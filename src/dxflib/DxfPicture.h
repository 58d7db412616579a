#pragma once

// The picture of a support as DXF entities: a device context that collects
// what the drawing library paints, in millimetres of the support, and the
// text of the collected entities.

#include "dxflib/ZapraDxf.h"
#include "platform/gdi/BasicDeviceContext.h"

#include <array>
#include <string>
#include <vector>

namespace zapra::dxf {

/// What a figure was drawn with, which decides its layer.
enum class LineKind
{
    Continuous,
    DashDot,
    Hidden,
    Text,
};

/// The part of the picture a figure belongs to.
enum class Section
{
    Picture,
    Dimensions,
    Positions,
};

struct Entity
{
    enum class Kind
    {
        Line,
        Circle,
        Arc,
        Polyline,
        Solid,
        Text,
    };
    Kind kind = Kind::Line;
    LineKind line = LineKind::Continuous;
    Section section = Section::Picture;
    /// Millimetres, y downwards: the two ends of a line, the centre of a
    /// circle or arc, the corners of a polyline or solid, the insertion
    /// point of a text.
    std::vector<gdi::PointF> points;
    bool closed = false;
    double radius = 0.0;
    double startAngle = 0.0; ///< degrees, counterclockwise with y upwards
    double endAngle = 0.0;
    std::u16string text;
    double rotation = 0.0; ///< degrees
    int horizontal = 0;    ///< DXF group 72
    int vertical = 0;      ///< DXF group 73
};

/// Collects figures as entities. `unitsPerMm` logical units make one
/// millimetre (the scale the drawing library was asked to draw at).
/// `textHeightMm`, when above 0, is the height of the capitals the texts
/// are written with in the file: the drawing library measures its texts as
/// that tall whatever font it selected, so the dimension columns, the
/// gaps for the numbers, the balloons and the weld symbols are spaced for
/// the texts as the file writes them (as a sheet spaces them for its font).
class DxfCollector final : public gdi::BasicDeviceContext
{
public:
    explicit DxfCollector(double unitsPerMm, double textHeightMm = 0.0)
        : m_unitsPerMm(unitsPerMm), m_textHeightMm(textHeightMm)
    {
    }

    gdi::Size textExtent(const std::u16string &text) override;
    gdi::TextMetrics textMetrics() override;
    std::unique_ptr<gdi::DeviceContext> createCompatibleContext() const override;

    std::vector<Entity> entities;

protected:
    void paintLine(gdi::Point from, gdi::Point to) override;
    void paintPixel(gdi::Point at, gdi::Color color) override;
    void paintPolygon(const std::vector<gdi::Point> &points) override;
    void paintRectangle(gdi::Point corner, gdi::Point opposite) override;
    void paintEllipse(gdi::Point corner, gdi::Point opposite) override;
    void paintArc(gdi::Point corner, gdi::Point opposite, gdi::Point start, gdi::Point end) override;
    void paintText(gdi::Point at, const std::u16string &text) override;
    void paintRegion(const gdi::Region &region, const gdi::Brush &brush) override;

private:
    gdi::PointF mm(double x, double y) const { return {x / m_unitsPerMm, y / m_unitsPerMm}; }
    gdi::Font measuredFont() const;
    bool outlined() const;
    bool filled() const;
    LineKind lineKind() const;
    void addOutline(std::vector<gdi::PointF> points, bool closed);
    void addArc(double left, double top, double right, double bottom, double xs, double ys, double xe, double ye,
                bool whole);

    double m_unitsPerMm;
    double m_textHeightMm;
};

/// The height a text of `section` is written with: the section's height of
/// `cfg`, else its general text height, else 2.5 mm.
double textHeightOf(const TDxfCfgRec &cfg, Section section);

/// The four corners of the box a TEXT written with `height` covers, in the
/// entities' millimetres (y downwards): its alignment and rotation applied,
/// capitals `height` tall, one `height` across per character.
std::array<gdi::PointF, 4> textBox(const Entity &text, double height);

/// The extent of entities, y downwards: Top/Bottom the y bounds, Left/Right
/// the x bounds, a text by its box at the heights of `cfg`. Zero when empty.
TDrwRect extentOf(const std::vector<Entity> &entities, const TDxfCfgRec &cfg);

/// A layer name of the settings: trimmed, control characters as blanks,
/// "0" when nothing is left.
std::u16string layerName(const char16_t (&field)[50]);

/// The entities as DXF lines separated by CR LF, moved by (panX, panY)
/// millimetres and turned y upwards, on the layers and with the text heights
/// of `cfg`.
std::u16string entityText(const std::vector<Entity> &entities, const TDxfCfgRec &cfg, double panX, double panY);

} // namespace zapra::dxf
