/*
 * Collects painted figures as entities and writes them out as DXF group lines. The paint methods
 * receive logical units, convert them to millimetres and append to `entities` in paint order,
 * keeping y downwards; the pan and the turn to y upwards are applied only when the text is
 * written. Style, colour and alignment are read from the pen, brush and font selected at the
 * moment of painting. The collector leaves each entity's section at its default, so the caller has
 * to set it before asking for the extent or the text, since both take text heights from it and the
 * text also takes the layer.
 */
#include "dxflib/DxfPicture.h"

#include "platform/gdi/ArcGeometry.h"
#include "platform/gdi/FontMetricsModel.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace zapra::dxf {

namespace {

constexpr double pi = 3.141592653589793;

// White counts as not painted: on a white sheet it leaves nothing to see, but as a DXF entity it
// would show up as a line or solid.
bool visibleColor(gdi::Color color) { return gdi::isPaintingColor(color) && color != gdi::clWhite; }

std::u16string ascii(const char *text) { return std::u16string(text, text + std::char_traits<char>::length(text)); }

/// A real as DXF writes it here: up to four decimals, no trailing zeros,
/// a point whatever the locale, no "-0".
std::u16string number(double value)
{
    // NaN and infinity have no form a DXF reader could parse, so they are written as 0.
    if (!std::isfinite(value))
        value = 0.0;
    // Rounding comes before the zero test so that tiny negatives are caught: -0.00003 rounds to
    // -0.0, compares equal to 0.0 and is replaced by a positive zero.
    value = std::round(value * 10000.0) / 10000.0;
    if (value == 0.0)
        value = 0.0;
    char buffer[64];
    // Fixed notation can outgrow the buffer: 1e60 needs more than 64 characters, to_chars reports
    // an error and "0" is written instead.
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    if (error != std::errc())
        return u"0";
    std::string text(buffer, end);
    // The four fixed decimals put a point in the text, which stops the stripping before it reaches
    // whole digits: "100.0000" becomes "100." and then "100", while "12.5000" becomes "12.5".
    while (!text.empty() && text.back() == '0')
        text.pop_back();
    if (!text.empty() && text.back() == '.')
        text.pop_back();
    if (text == "-0")
        text = "0";
    return ascii(text.c_str());
}

std::u16string integer(long value) { return ascii(std::to_string(value).c_str()); }

// Builds the output by appending to `text`, so one Writer serves one run of entities. It keeps a
// reference to the settings, which must outlive it.
class Writer
{
public:
    Writer(const TDxfCfgRec &cfg, double panX, double panY) : m_cfg(cfg), m_panX(panX), m_panY(panY) {}

    // Relies on the point counts the collector delivers and does not check them: two for a line,
    // three or four for a solid, at least one for the rest.
    void entity(const Entity &e)
    {
        const std::u16string layer = layerOf(e);
        switch (e.kind) {
        case Entity::Kind::Line:
            head(u"LINE", layer);
            point(10, e.points[0]);
            point(11, e.points[1]);
            break;
        case Entity::Kind::Circle:
            head(u"CIRCLE", layer);
            point(10, e.points[0]);
            real(40, e.radius);
            break;
        case Entity::Kind::Arc:
            head(u"ARC", layer);
            point(10, e.points[0]);
            real(40, e.radius);
            // Entity angles already run counterclockwise with y upwards, as DXF measures them, so
            // the sign change made for coordinates has no counterpart here.
            real(50, e.startAngle);
            real(51, e.endAngle);
            break;
        case Entity::Kind::Solid: {
            head(u"SOLID", layer);
            // A SOLID's third and fourth corners run crosswise.
            const std::size_t n = e.points.size();
            point(10, e.points[0]);
            point(11, e.points[1]);
            // Corners A, B, C, D go out as A, B, D, C; in running order the solid would be drawn
            // as a bow tie. A triangle has no fourth corner and repeats its third.
            point(12, e.points[n == 4 ? 3 : 2]);
            point(13, e.points[2]);
            break;
        }
        case Entity::Kind::Polyline:
            head(u"POLYLINE", layer);
            // The 66 flag announces that VERTEX records follow, up to SEQEND. The point written
            // here is a mere placeholder, so it is not moved by the pan.
            group(66, u"1");
            group(10, u"0");
            group(20, u"0");
            group(70, e.closed ? u"1" : u"0");
            for (const gdi::PointF &p : e.points) {
                head(u"VERTEX", layer);
                point(10, p);
            }
            head(u"SEQEND", layer);
            break;
        case Entity::Kind::Text: {
            head(u"TEXT", layer);
            point(10, e.points[0]);
            // The height comes from the settings, not from the font selected while painting;
            // textBox is given the same value for the extent.
            real(40, textHeightOf(m_cfg, e.section));
            if (e.rotation != 0.0)
                real(50, e.rotation);
            // A line break inside the text would split the value and shift every following pair of
            // code and value, so control characters become blanks.
            std::u16string value = e.text;
            for (char16_t &c : value)
                if (c < u' ')
                    c = u' ';
            group(1, value);
            if (e.horizontal != 0)
                group(72, integer(e.horizontal));
            // With a non-zero 72 or 73 a reader places the text by the second point instead of the
            // first. Both carry the insertion point, so the alignment refers to the same spot.
            if (e.horizontal != 0 || e.vertical != 0)
                point(11, e.points[0]);
            if (e.vertical != 0)
                group(73, integer(e.vertical));
            break;
        }
        }
    }

    std::u16string text;

private:
    void line(std::u16string_view value)
    {
        // The separator goes before each line but the first, so the result does not end in CR LF.
        // An empty value still takes up its own line, which keeps codes and values paired.
        if (!text.empty())
            text += u"\r\n";
        text += value;
    }
    void group(int code, std::u16string_view value)
    {
        std::u16string c = integer(code);
        // Codes are right-aligned to three characters: 0 becomes two blanks and "0", 10 becomes
        // one blank and "10".
        while (c.size() < 3)
            c.insert(c.begin(), u' ');
        line(c);
        line(value);
    }
    void head(std::u16string_view type, const std::u16string &layer)
    {
        group(0, type);
        group(8, layer);
    }
    void real(int code, double value) { group(code, number(value)); }
    void point(int code, gdi::PointF p)
    {
        real(code, p.x + m_panX);
        // The pan is added while y still points downwards and the sum is then negated: y = 20 with
        // a pan of 5 is written as -25, so a positive pan moves the picture down.
        real(code + 10, -(p.y + m_panY));
    }

    // The section outranks the line kind: a text added by the dimension pass goes onto the
    // dimension layer, not the notation layer. Only figures of the picture itself are split by
    // line kind.
    std::u16string layerOf(const Entity &e) const
    {
        if (e.section == Section::Dimensions)
            return layerName(m_cfg.LY_DIM);
        if (e.section == Section::Positions)
            return layerName(m_cfg.LY_POSITION);
        switch (e.line) {
        case LineKind::DashDot:
            return layerName(m_cfg.LY_DWG_DASHDOT);
        case LineKind::Hidden:
            return layerName(m_cfg.LY_DWG_HIDDEN);
        case LineKind::Text:
            return layerName(m_cfg.LY_NOTATION);
        case LineKind::Continuous:
            break;
        }
        return layerName(m_cfg.LY_DWG_CONT);
    }

    const TDxfCfgRec &m_cfg;
    double m_panX;
    double m_panY;
};

} // namespace

// Zero and negative heights both count as unset. Writing and extent both get their height here, so
// the box of a text matches the text written.
double textHeightOf(const TDxfCfgRec &cfg, Section section)
{
    std::int32_t height = section == Section::Dimensions  ? cfg.TXT_HIGH_DIM
                          : section == Section::Positions ? cfg.TXT_HIGH_POS
                                                          : cfg.TXT_HIGH_NOT;
    if (height <= 0)
        height = cfg.TEXT_HIGH;
    return height > 0 ? height : 2.5;
}

std::array<gdi::PointF, 4> textBox(const Entity &text, double height)
{
    // Capitals reach the height above the baseline; below it the descent
    // of the drawings' monospace face with capitals of that height. Across,
    // a CAD program's standard text font advances about one text height
    // per character, wider than that face (0.91 of the height), so the box
    // holds the text however a reader draws it.
    const double descent = height * static_cast<double>(gdi::FontMetricsModel::DescentUnits)
                           / static_cast<double>(gdi::FontMetricsModel::CapHeightUnits);
    // Four characters at height 3 give a width of 12; centred, the box runs from -6 to 6 about the
    // insertion point.
    const double width = height * static_cast<double>(text.text.size());
    double left = 0.0;
    if (text.horizontal == 1)
        left = -width / 2.0;
    else if (text.horizontal == 2)
        left = -width;
    // Bottom alignment (1) puts the foot of the descent on the insertion point, top alignment (3)
    // puts the upper edge there, and 0 leaves the baseline there with the descent hanging below.
    double bottom = -descent; // y upwards from the insertion point
    if (text.vertical == 1)
        bottom = 0.0;
    else if (text.vertical == 3)
        bottom = -(height + descent);
    else if (text.vertical == 2)
        bottom = -(height + descent) / 2.0;
    const double top = bottom + height + descent;
    const double t = text.rotation * pi / 180.0;
    const double c = std::cos(t);
    const double sn = std::sin(t);
    const gdi::PointF at = text.points[0];
    std::array<gdi::PointF, 4> corners;
    const double us[] = {left, left + width, left + width, left};
    const double vs[] = {bottom, bottom, top, top};
    for (std::size_t i = 0; i < 4; ++i) {
        // Turned counterclockwise with y upwards; the entities keep y downwards.
        corners[i] = {at.x + us[i] * c - vs[i] * sn, at.y - (us[i] * sn + vs[i] * c)};
    }
    return corners;
}

// Changes only the height of the selected font, and only for measuring; with no text height given,
// the font is used as selected.
gdi::Font DxfCollector::measuredFont() const
{
    gdi::Font f = font();
    if (m_textHeightMm > 0.0) {
        // The em whose capitals are the written height.
        const double em = m_textHeightMm * m_unitsPerMm * 2048.0
                          / static_cast<double>(gdi::FontMetricsModel::CapHeightUnits);
        // A negative height means the em rather than the cell in GDI. The lower bound avoids 0,
        // which would ask for a default size; the upper one keeps the rounded value within 32
        // bits.
        f.height = -std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(std::min(em, 1.0e6))));
    }
    return f;
}

gdi::Size DxfCollector::textExtent(const std::u16string &text)
{
    return gdi::FontMetricsModel::extent(measuredFont(), text);
}

gdi::TextMetrics DxfCollector::textMetrics() { return gdi::FontMetricsModel::metrics(measuredFont()); }

// The new context measures texts exactly like this one but starts with its own empty entity list.
std::unique_ptr<gdi::DeviceContext> DxfCollector::createCompatibleContext() const
{
    return std::make_unique<DxfCollector>(m_unitsPerMm, m_textHeightMm);
}

bool DxfCollector::outlined() const { return gdi::isVisible(pen()) && visibleColor(pen().color); }

bool DxfCollector::filled() const { return brush().style == gdi::BrushStyle::bsSolid && visibleColor(brush().color); }

// No line type is written to the file, so this choice, through the layer, is all that remains of
// the pen style. Styles other than the two named, dashed ones included, count as continuous.
LineKind DxfCollector::lineKind() const
{
    switch (pen().style) {
    case gdi::PenStyle::psDashDot:
        return LineKind::DashDot;
    case gdi::PenStyle::psDashDotDot:
        return LineKind::Hidden;
    default:
        return LineKind::Continuous;
    }
}

// Expects the caller to have checked that the pen is visible. Fewer than two points make no line
// and are dropped.
void DxfCollector::addOutline(std::vector<gdi::PointF> points, bool closed)
{
    if (points.size() < 2)
        return;
    Entity e;
    e.kind = Entity::Kind::Polyline;
    e.line = lineKind();
    e.points = std::move(points);
    e.closed = closed;
    entities.push_back(std::move(e));
}

void DxfCollector::paintLine(gdi::Point from, gdi::Point to)
{
    if (!outlined())
        return;
    Entity e;
    e.kind = Entity::Kind::Line;
    e.line = lineKind();
    e.points = {mm(from.x, from.y), mm(to.x, to.y)};
    entities.push_back(std::move(e));
}

void DxfCollector::paintPixel(gdi::Point, gdi::Color) {}

void DxfCollector::paintPolygon(const std::vector<gdi::Point> &points)
{
    std::vector<gdi::PointF> corners;
    for (const gdi::Point &p : points)
        corners.push_back(mm(p.x, p.y));
    // A SOLID holds three or four corners, so a larger filled polygon keeps only its outline, and
    // with an invisible pen leaves nothing. A shape both filled and outlined yields two entities,
    // the solid first.
    if (filled() && (corners.size() == 3 || corners.size() == 4)) {
        Entity e;
        e.kind = Entity::Kind::Solid;
        e.line = lineKind();
        e.points = corners;
        entities.push_back(std::move(e));
    }
    if (outlined())
        addOutline(std::move(corners), true);
}

void DxfCollector::paintRectangle(gdi::Point corner, gdi::Point opposite)
{
    // The corners run around the rectangle, the order the crosswise swap for a SOLID depends on.
    paintPolygon({corner, {opposite.x, corner.y}, opposite, {corner.x, opposite.y}});
}

void DxfCollector::paintEllipse(gdi::Point corner, gdi::Point opposite)
{
    if (!outlined())
        return;
    // The fill is not kept. The zeros stand in for the radial points, which a whole ellipse does
    // not use.
    addArc(corner.x, corner.y, opposite.x, opposite.y, 0, 0, 0, 0, true);
}

void DxfCollector::paintArc(gdi::Point corner, gdi::Point opposite, gdi::Point start, gdi::Point end)
{
    if (!outlined())
        return;
    addArc(corner.x, corner.y, opposite.x, opposite.y, start.x, start.y, end.x, end.y, false);
}

// Works in logical units throughout and converts to millimetres only when storing. Equal radii
// give a circle or arc entity; other ellipses are flattened to a polyline.
void DxfCollector::addArc(double left, double top, double right, double bottom, double xs, double ys, double xe,
                          double ye, bool whole)
{
    const gdi::EllipseArc arc = whole ? gdi::ellipseInBox(left, top, right, bottom)
                                      : gdi::arcFromRadials(left, top, right, bottom, xs, ys, xe, ye);
    // Only a box without extent in both directions is dropped; one that is flat in a single
    // direction still goes on as a polyline.
    if (arc.a <= 0.0 && arc.b <= 0.0)
        return;
    // A full turn is recognised with a small tolerance, since as an arc its start and end would
    // coincide and the sweep would be lost.
    const bool full = whole || arc.sweep >= 2 * pi - 1e-9;
    if (std::abs(arc.a - arc.b) <= 1e-9 * std::max(arc.a, 1.0)) {
        Entity e;
        e.kind = full ? Entity::Kind::Circle : Entity::Kind::Arc;
        e.line = lineKind();
        e.points = {mm(arc.cx, arc.cy)};
        e.radius = arc.a / m_unitsPerMm;
        e.startAngle = arc.start * 180.0 / pi;
        // The end is not reduced to one turn: a start of 270 with a sweep of 180 is stored as 450.
        // Users of the angles have to take the difference modulo 360.
        e.endAngle = (arc.start + arc.sweep) * 180.0 / pi;
        entities.push_back(std::move(e));
        return;
    }
    std::vector<gdi::PointF> points;
    // The arc is still in logical units, so the 0.05 mm are converted to them: 0.5 at ten units
    // per millimetre.
    for (const gdi::PointF &p : gdi::flattenArc(arc, 0.05 * m_unitsPerMm))
        points.push_back(mm(p.x, p.y));
    // The end of a full turn falls on its start, and the closed flag already draws the last side,
    // so the repeated point is removed.
    if (full && points.size() > 2)
        points.pop_back();
    addOutline(std::move(points), full);
}

void DxfCollector::paintText(gdi::Point at, const std::u16string &text)
{
    if (text.empty())
        return;
    Entity e;
    e.kind = Entity::Kind::Text;
    e.line = LineKind::Text;
    e.points = {mm(at.x, at.y)};
    e.text = text;
    // The escapement counts tenths of a degree: 900 is a quarter turn, 90 degrees.
    e.rotation = font().escapement / 10.0;
    switch (gdi::horizontalAlign(textAlign())) {
    case gdi::HorizontalAlign::Right:
        e.horizontal = 2;
        break;
    case gdi::HorizontalAlign::Center:
        e.horizontal = 1;
        break;
    case gdi::HorizontalAlign::Left:
        break;
    }
    // Baseline alignment keeps the default 0. The middle alignment 2, which textBox also handles,
    // is not produced here.
    switch (gdi::verticalAlign(textAlign())) {
    case gdi::VerticalAlign::Top:
        e.vertical = 3;
        break;
    case gdi::VerticalAlign::Bottom:
        e.vertical = 1;
        break;
    case gdi::VerticalAlign::Baseline:
        break;
    }
    entities.push_back(std::move(e));
}

void DxfCollector::paintRegion(const gdi::Region &, const gdi::Brush &)
{
    // Area fills (white-outs, hatching of sections) have no counterpart in
    // the line drawing a DXF file holds.
}

// Measures the entities where they were collected, without the pan, and needs the same settings as
// the writing because text boxes depend on the heights.
TDrwRect extentOf(const std::vector<Entity> &entities, const TDxfCfgRec &cfg)
{
    // Starting inverted lets the first point set all four bounds, and leaves minX above maxX when
    // no point came in.
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    const auto widen = [&](gdi::PointF p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    };
    for (const Entity &e : entities) {
        if (e.kind == Entity::Kind::Circle) {
            const gdi::PointF c = e.points[0];
            widen({c.x - e.radius, c.y - e.radius});
            widen({c.x + e.radius, c.y + e.radius});
        } else if (e.kind == Entity::Kind::Arc) {
            // The ends and every quadrant point the arc passes.
            const gdi::PointF c = e.points[0];
            // The double fmod brings negative differences into 0 to 360 as well: from 350 to 10
            // gives -340, then 20.
            const double sweep = std::fmod(std::fmod(e.endAngle - e.startAngle, 360.0) + 360.0, 360.0);
            const auto at = [&](double degrees) {
                const double t = degrees * pi / 180.0;
                widen({c.x + e.radius * std::cos(t), c.y - e.radius * std::sin(t)});
            };
            at(e.startAngle);
            at(e.endAngle);
            for (int q = 0; q < 8; ++q) {
                const double d = 90.0 * q;
                // Measured from the start of the arc, a quadrant lies on it when it is no further
                // than the sweep. For 315 to 405 the sweep is 90: the direction 0 is 45 away and
                // counts, the direction 90 is 135 away and does not.
                const double from = std::fmod(std::fmod(d - e.startAngle, 360.0) + 360.0, 360.0);
                if (from <= sweep)
                    at(d);
            }
        } else if (e.kind == Entity::Kind::Text) {
            for (const gdi::PointF &p : textBox(e, textHeightOf(cfg, e.section)))
                widen(p);
        } else {
            for (const gdi::PointF &p : e.points)
                widen(p);
        }
    }
    if (minX > maxX)
        return TDrwRect{};
    // The fields are filled in the order top, left, bottom, right, so y comes before x.
    return TDrwRect{static_cast<float>(minY), static_cast<float>(minX), static_cast<float>(maxY),
                    static_cast<float>(maxX)};
}

std::u16string layerName(const char16_t (&field)[50])
{
    // Takes all 50 characters, so a full field needs no terminator. NUL padding turns into blanks
    // and is trimmed with them, while blanks inside the name stay.
    std::u16string name(field, 50);
    for (char16_t &c : name)
        if (c < u' ')
            c = u' ';
    const auto first = name.find_first_not_of(u' ');
    if (first == std::u16string::npos)
        return u"0";
    const auto last = name.find_last_not_of(u' ');
    return name.substr(first, last - first + 1);
}

// Returns the entity records alone, without section or file framing; an empty list gives an empty
// string.
std::u16string entityText(const std::vector<Entity> &entities, const TDxfCfgRec &cfg, double panX, double panY)
{
    Writer writer(cfg, panX, panY);
    for (const Entity &e : entities)
        writer.entity(e);
    return writer.text;
}

} // namespace zapra::dxf
