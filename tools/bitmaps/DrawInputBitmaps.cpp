// Draws the item pictures of the support input's picture combo boxes and
// buttons (plain line sketches, 96 x 96) into FOLDER as NAME.png. The PNGs
// are checked in under src/input/gui/bitmaps; run `make input-bitmaps` after
// changing a sketch here.
//   DrawInputBitmaps FOLDER
// With --configurations it draws the demo configurations' pictures instead
// (300 x 300, ABHG_<number>.png), each its own arrangement with its level
// marks and dimension line, and writes FOLDER/positions.csv: where on each
// picture its difference and notation fields go, as many as the
// configuration has, and its width field when it has two rods
// (tools/bitmaps/embed_configuration_pictures.py puts both
// into ABHGNR.csv).
//   DrawInputBitmaps --configurations FOLDER

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

constexpr int Size = 96;
const QColor Steel(70, 70, 80);
const QColor PipeFill(205, 215, 230);
const QColor PartFill(150, 160, 175);
const QColor Accent(200, 60, 40);

struct TSketch
{
    QPainter &p;

    void pen(double width = 2, QColor color = Steel) { p.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin)); }
    void pipe(QPointF c, double r)
    {
        pen();
        p.setBrush(PipeFill);
        p.drawEllipse(c, r, r);
        p.setBrush(Qt::NoBrush);
    }
    void box(QRectF r, QColor fill = PartFill)
    {
        pen();
        p.setBrush(fill);
        p.drawRect(r);
        p.setBrush(Qt::NoBrush);
    }
    void line(QPointF a, QPointF b, double width = 2) { pen(width); p.drawLine(a, b); }
    /// An I-beam section centred at `c`.
    void beam(QPointF c, double w = 40, double h = 22)
    {
        box(QRectF(c.x() - w / 2, c.y() - h / 2, w, 4));
        box(QRectF(c.x() - w / 2, c.y() + h / 2 - 4, w, 4));
        box(QRectF(c.x() - 2, c.y() - h / 2 + 4, 4, h - 8));
    }
    /// A rod down from y0 to y1 at x.
    void rod(double x, double y0, double y1) { line({x, y0}, {x, y1}, 3); }
    /// A clamp ring around the pipe with two lugs upwards.
    void clamp(QPointF c, double r)
    {
        pipe(c, r);
        pen(4);
        p.drawEllipse(c, r + 3, r + 3);
        box(QRectF(c.x() - 8, c.y() - r - 14, 4, 12));
        box(QRectF(c.x() + 4, c.y() - r - 14, 4, 12));
    }
    void spring(double x, double y0, double y1)
    {
        pen(2);
        QPainterPath path({x, y0});
        const int turns = 6;
        for (int i = 1; i <= turns; ++i)
            path.lineTo(x + (i % 2 ? 10 : -10), y0 + (y1 - y0) * i / (turns + 1));
        path.lineTo(x, y1);
        p.drawPath(path);
    }
    void ground(double y)
    {
        line({8, y}, {88, y}, 2);
        for (int x = 10; x < 88; x += 8)
            line({double(x), y}, {x - 5.0, y + 6}, 1);
    }
    void roller(QPointF c, double r)
    {
        pen();
        p.setBrush(PartFill);
        p.drawEllipse(c, r, r);
        p.setBrush(Qt::NoBrush);
    }
    void arrow(QPointF a, QPointF b)
    {
        pen(2, Accent);
        p.drawLine(a, b);
        const QPointF d = (b - a) / std::max(1.0, std::hypot((b - a).x(), (b - a).y()));
        const QPointF n(-d.y(), d.x());
        p.drawLine(b, b - d * 7 + n * 4);
        p.drawLine(b, b - d * 7 - n * 4);
    }
    void text(QPointF at, const QString &t, int size = 10)
    {
        QFont f(QStringLiteral("Liberation Sans"), size, QFont::Bold);
        p.setFont(f);
        pen(1, Accent);
        p.drawText(at, t);
    }
};

using TDraw = std::function<void(TSketch &)>;

/// A clamp base: pipe in a clamp on a foot standing on the steel.
void ClampBase(TSketch &s, int guides)
{
    s.ground(84);
    s.box(QRectF(26, 72, 44, 8));
    s.box(QRectF(44, 52, 8, 20));
    s.clamp({48, 36}, 14);
    if (guides >= 1)
        s.arrow({48, 90}, {14, 90}), s.arrow({48, 90}, {82, 90});
    if (guides == 2) // parallel: along the pipe
        s.arrow({86, 60}, {86, 30});
    if (guides >= 3)
        s.arrow({14, 60}, {14, 30});
    if (guides >= 4)
        s.arrow({82, 30}, {82, 60});
}

/// Lift-off restraint: brackets over the foot plate; guide: blocks beside it.
void ClampBaseExtras(TSketch &s, bool liftOff, bool guide)
{
    if (liftOff) {
        s.box(QRectF(18, 68, 8, 16));
        s.box(QRectF(18, 66, 14, 4));
        s.box(QRectF(70, 68, 8, 16));
        s.box(QRectF(64, 66, 14, 4));
    }
    if (guide) {
        s.box(QRectF(14, 70, 10, 14), Accent);
        s.box(QRectF(72, 70, 10, 14), Accent);
    }
}

void CryoBase(TSketch &s, int guides)
{
    s.ground(84);
    s.box(QRectF(20, 70, 56, 10));
    s.p.setBrush(QColor(240, 230, 160));
    s.pen();
    s.p.drawEllipse(QPointF(48, 42), 24, 24);
    s.p.setBrush(Qt::NoBrush);
    s.pipe({48, 42}, 14);
    for (int i = 0; i < guides; ++i)
        s.arrow({8.0 + i * 22, 14}, {22.0 + i * 22, 14});
}

std::vector<std::pair<const char *, TDraw>> Pictures()
{
    std::vector<std::pair<const char *, TDraw>> all;
    // Top connections: the steel above, the hanger's rod below.
    all.push_back({"TOPCON_7271", [](TSketch &s) {
                       s.box(QRectF(18, 10, 60, 6));
                       s.box(QRectF(26, 16, 44, 46), QColor(220, 220, 225));
                       s.spring(48, 20, 58);
                       s.rod(48, 62, 90);
                   }});
    all.push_back({"TOPCON_2511", [](TSketch &s) {
                       s.beam({48, 14});
                       s.rod(48, 25, 34);
                       s.box(QRectF(30, 34, 36, 34), QColor(220, 220, 225));
                       s.spring(48, 38, 64);
                       s.rod(48, 68, 90);
                   }});
    all.push_back({"TOPCON_75", [](TSketch &s) {
                       s.beam({48, 20}, 56);
                       s.box(QRectF(28, 32, 40, 5));
                       s.rod(48, 37, 90);
                   }});
    all.push_back({"TOPCON_73", [](TSketch &s) {
                       s.beam({48, 16}, 56);
                       s.roller({38, 34}, 6);
                       s.roller({58, 34}, 6);
                       s.box(QRectF(30, 40, 36, 5));
                       s.rod(48, 45, 90);
                   }});
    all.push_back({"TOPCON_78", [](TSketch &s) {
                       s.beam({48, 20}, 50, 26);
                       s.line({20, 36}, {24, 44}, 3);
                       s.line({76, 36}, {72, 44}, 3);
                       s.line({24, 44}, {72, 44}, 3);
                       s.rod(48, 44, 90);
                   }});
    all.push_back({"TOPCON_76", [](TSketch &s) {
                       s.beam({30, 20}, 40, 26);
                       s.box(QRectF(50, 28, 38, 6));
                       s.rod(80, 34, 90);
                       s.text({56, 54}, QStringLiteral("L"));
                   }});
    all.push_back({"TOPCON_74", [](TSketch &s) {
                       s.beam({48, 16}, 56);
                       s.roller({48, 34}, 7);
                       s.box(QRectF(22, 28, 6, 18));
                       s.box(QRectF(68, 28, 6, 18));
                       s.rod(48, 41, 90);
                   }});
    all.push_back({"TOPCON_61", [](TSketch &s) {
                       s.box(QRectF(12, 10, 72, 6));
                       s.box(QRectF(30, 16, 36, 8));
                       s.box(QRectF(24, 16, 5, 14));
                       s.box(QRectF(67, 16, 5, 14));
                       s.rod(48, 24, 90);
                   }});
    all.push_back({"TOPCON_60", [](TSketch &s) {
                       s.box(QRectF(12, 10, 72, 6));
                       s.box(QRectF(30, 16, 36, 8));
                       s.rod(48, 24, 90);
                   }});
    all.push_back({"TOPCON_63", [](TSketch &s) {
                       s.box(QRectF(12, 10, 72, 8));
                       s.box(QRectF(42, 18, 12, 20));
                       s.pen();
                       s.p.drawEllipse(QPointF(48, 30), 3, 3);
                       s.rod(48, 38, 90);
                   }});
    // Pipe connections of horizontal pipes.
    all.push_back({"BOTTOM_43", [](TSketch &s) {
                       s.rod(48, 6, 30);
                       s.clamp({48, 58}, 20);
                   }});
    all.push_back({"BOTTOM_41", [](TSketch &s) {
                       s.rod(48, 6, 28);
                       s.box(QRectF(42, 26, 12, 16));
                       s.pipe({48, 62}, 20);
                   }});
    all.push_back({"BOTTOM_411", [](TSketch &s) {
                       s.rod(48, 6, 26);
                       s.box(QRectF(42, 24, 12, 14));
                       s.pen(14, PipeFill);
                       s.p.drawArc(QRectF(20, 38, 76, 76), 90 * 16, 90 * 16);
                       s.pen(2);
                       s.p.drawArc(QRectF(13, 31, 90, 90), 90 * 16, 90 * 16);
                       s.p.drawArc(QRectF(27, 45, 62, 62), 90 * 16, 90 * 16);
                   }});
    all.push_back({"BOTTOM_60", [](TSketch &s) {
                       s.pipe({48, 34}, 20);
                       s.box(QRectF(44, 54, 8, 18));
                       s.box(QRectF(24, 72, 48, 6));
                       s.ground(86);
                   }});
    all.push_back({"BOTTOM_61", [](TSketch &s) {
                       s.pipe({48, 34}, 20);
                       s.box(QRectF(44, 54, 8, 18));
                       s.box(QRectF(30, 72, 36, 6));
                       s.box(QRectF(20, 66, 6, 18));
                       s.box(QRectF(70, 66, 6, 18));
                       s.ground(86);
                   }});
    all.push_back({"BOTTOM_74", [](TSketch &s) {
                       s.pipe({48, 34}, 20);
                       s.roller({48, 66}, 10);
                       s.box(QRectF(20, 58, 6, 24));
                       s.box(QRectF(70, 58, 6, 24));
                       s.ground(84);
                   }});
    all.push_back({"BOTTOM_63", [](TSketch &s) {
                       s.pipe({48, 36}, 22);
                       s.box(QRectF(42, 58, 12, 16));
                       s.box(QRectF(30, 74, 36, 5));
                       s.ground(86);
                   }});
    all.push_back({"BOTTOM_66", [](TSketch &s) {
                       s.pipe({48, 36}, 22);
                       s.pen(5);
                       s.p.drawArc(QRectF(22, 10, 52, 52), 200 * 16, 140 * 16);
                       s.box(QRectF(28, 66, 40, 8));
                       s.ground(84);
                   }});
    all.push_back({"BOTTOM_73", [](TSketch &s) {
                       s.pipe({48, 34}, 20);
                       s.roller({48, 66}, 10);
                       s.box(QRectF(24, 76, 48, 5));
                       s.ground(86);
                   }});
    all.push_back({"BOTTOM_75", [](TSketch &s) {
                       s.pipe({48, 34}, 20);
                       s.box(QRectF(44, 54, 8, 14));
                       s.box(QRectF(22, 68, 52, 5), QColor(240, 240, 240));
                       s.box(QRectF(18, 73, 60, 6));
                       s.ground(86);
                   }});
    // Pipe connections of risers: the pipe stands, the clamp lies across it.
    all.push_back({"BOTTOM_48", [](TSketch &s) {
                       s.box(QRectF(36, 6, 24, 84), PipeFill);
                       s.box(QRectF(12, 44, 72, 8));
                       s.box(QRectF(14, 30, 6, 14));
                       s.box(QRectF(76, 30, 6, 14));
                   }});
    all.push_back({"BOTTOM_46", [](TSketch &s) {
                       s.box(QRectF(36, 6, 24, 84), PipeFill);
                       s.box(QRectF(10, 42, 76, 12));
                       s.rod(16, 10, 42);
                       s.rod(80, 10, 42);
                   }});
    for (int i = 0; i < 7; ++i) {
        static const char *names[] = {"CLAMPBASE_0", "CLAMPBASE_1", "CLAMPBASE_2", "CLAMPBASE_3",
                                      "CLAMPBASE_4", "CLAMPBASE_5", "CLAMPBASE_6"};
        all.push_back({names[i], [i](TSketch &s) {
                           if (i == 1) { // welded pipe shoe
                               s.ground(84);
                               s.box(QRectF(26, 72, 44, 8));
                               s.box(QRectF(44, 56, 8, 16));
                               s.pipe({48, 36}, 20);
                           } else if (i == 2) { // base plate only
                               s.ground(84);
                               s.box(QRectF(26, 72, 44, 8));
                               s.box(QRectF(44, 40, 8, 32));
                           } else {
                               ClampBase(s, i == 0 ? 0 : i == 3 ? 1 : i == 4 ? 2 : i - 2);
                           }
                       }});
    }
    const struct
    {
        const char *name;
        int guides;
        bool liftOff;
        bool guide;
    } extras[] = {{"CLAMPBASE_LO", 0, true, false},      {"CLAMPBASE_GUIDE", 0, false, true},
                  {"CLAMPBASE_GUIDE_LO", 0, true, true},  {"CLAMPBASE_G2P_LO", 2, true, false},
                  {"CLAMPBASE_G2P_GUIDE", 2, false, true}};
    for (const auto &e : extras)
        all.push_back({e.name, [e](TSketch &s) {
                           ClampBase(s, e.guides);
                           ClampBaseExtras(s, e.liftOff, e.guide);
                       }});
    all.push_back({"TRAPEZE_0", [](TSketch &s) {
                       s.rod(20, 6, 70);
                       s.rod(76, 6, 70);
                       s.beam({48, 72}, 80, 14);
                       s.pipe({48, 52}, 12);
                   }});
    all.push_back({"TRAPEZE_1", [](TSketch &s) {
                       s.rod(20, 6, 60);
                       s.rod(76, 6, 60);
                       s.box(QRectF(10, 60, 76, 10));
                       s.box(QRectF(10, 70, 6, 18));
                       s.box(QRectF(80, 70, 6, 18));
                       s.pipe({48, 46}, 12);
                   }});
    all.push_back({"SPRINGSUP_0", [](TSketch &s) {
                       s.ground(86);
                       s.box(QRectF(28, 40, 40, 46), QColor(220, 220, 225));
                       s.spring(48, 44, 82);
                       s.box(QRectF(30, 30, 36, 6));
                       s.box(QRectF(44, 18, 8, 12));
                   }});
    all.push_back({"SPRINGSUP_1", [](TSketch &s) {
                       s.ground(86);
                       s.box(QRectF(28, 50, 40, 36), QColor(220, 220, 225));
                       s.spring(48, 54, 82);
                       s.box(QRectF(44, 12, 8, 38));
                       s.box(QRectF(30, 6, 36, 6));
                       s.text({58, 34}, QStringLiteral("+"), 14);
                   }});
    for (int i = 0; i < 5; ++i) {
        static const char *names[] = {"CRYOBASE_0", "CRYOBASE_1", "CRYOBASE_2", "CRYOBASE_3", "CRYOBASE_4"};
        all.push_back({names[i], [i](TSketch &s) { CryoBase(s, i == 0 ? 0 : i == 1 || i == 2 ? 1 + (i == 2) : i); }});
    }
    for (int i = 0; i < 4; ++i) {
        static const char *names[] = {"SHEARLUG_0", "SHEARLUG_1", "SHEARLUG_2", "SHEARLUG_3"};
        all.push_back({names[i], [i](TSketch &s) {
                           s.clamp({48, 52}, 22);
                           if (i == 1 || i == 3) {
                               s.box(QRectF(20, 76, 8, 12), Accent);
                               s.box(QRectF(68, 76, 8, 12), Accent);
                           }
                           if (i == 2 || i == 3) {
                               s.pen(3, Accent);
                               s.p.drawArc(QRectF(24, 28, 48, 48), 200 * 16, 140 * 16);
                           }
                       }});
    }
    all.push_back({"AXIS_CROSS", [](TSketch &s) {
                       s.arrow({40, 60}, {40, 12});
                       s.arrow({40, 60}, {88, 60});
                       s.arrow({40, 60}, {10, 86});
                   }});
    all.push_back({"PRESEL_CONSTANT", [](TSketch &s) {
                       s.rod(48, 4, 20);
                       s.box(QRectF(18, 20, 60, 40), QColor(220, 220, 225));
                       s.pen(3);
                       s.p.drawLine(QPointF(30, 40), QPointF(66, 40));
                       s.roller({30, 40}, 6);
                       s.rod(66, 60, 90);
                   }});
    all.push_back({"PRESEL_SPRING", [](TSketch &s) {
                       s.rod(48, 4, 18);
                       s.box(QRectF(28, 18, 40, 50), QColor(220, 220, 225));
                       s.spring(48, 22, 64);
                       s.rod(48, 68, 90);
                   }});
    return all;
}

/// A vertical dimension line with arrows and extension lines towards the
/// parts on its left.
void VerticalDimension(TSketch &s, double x, double y0, double y1)
{
    s.line({x - 30, y0}, {x + 8, y0}, 1);
    s.line({x - 30, y1}, {x + 8, y1}, 1);
    s.arrow({x, (y0 + y1) / 2}, {x, y0});
    s.arrow({x, (y0 + y1) / 2}, {x, y1});
}

/// A dimension line at height `y` between x0 and x1, its extension lines
/// coming down from `from`.
void HorizontalDimension(TSketch &s, double y, double x0, double x1, double from)
{
    s.line({x0, from}, {x0, y + 6}, 1);
    s.line({x1, from}, {x1, y + 6}, 1);
    s.arrow({(x0 + x1) / 2, y}, {x0, y});
    s.arrow({(x0 + x1) / 2, y}, {x1, y});
}

/// A level mark: a small triangle standing on the level line, the line drawn
/// from `x0` to `x1`.
void LevelMark(TSketch &s, double x, double y, double x0, double x1)
{
    s.pen(1.5, Accent);
    QPolygonF triangle;
    triangle << QPointF(x, y) << QPointF(x - 7, y - 10) << QPointF(x + 7, y - 10) << QPointF(x, y);
    s.p.drawPolyline(triangle);
    s.pen(1, Accent);
    s.p.drawLine(QPointF(x0, y), QPointF(x1, y));
}

/// Where the input fields go on a configuration picture: the difference
/// fields (DX/DY) and the notation fields (QX/QY), in field order, and the
/// width field (BX/RENAMED_BY) of a support with two rods. Their counts are
/// the configuration's A_ANZ_D and A_ANZ_Q; without a width field the
/// configuration asks for no width.
struct TFieldPositions
{
    std::vector<QPoint> differences;
    std::vector<QPoint> notations;
    std::optional<QPoint> width;
};

// The pictures are 300 x 300. A field is 40 pixels wide and about 22 high:
// a notation field stands on the left above its level line, a difference
// field beside its dimension line on the right.
constexpr int PictureSize = 300;
constexpr double DimensionX = 284;

QPoint NotationAt(double levelY, double x = 6)
{
    return {int(x), int(levelY) - 30};
}

QPoint DifferenceAt(double y0, double y1)
{
    return {int(DimensionX) - 46, int((y0 + y1) / 2) - 11};
}

/// The two levels of a single chain: the building connection above (field 1),
/// the pipe below (field 2); the difference between them is the headroom.
TFieldPositions TopAndPipe(TSketch &s, double top, double pipe, double partX = 150)
{
    LevelMark(s, 60, top, 40, partX - 40);
    LevelMark(s, 60, pipe, 40, partX - 40);
    VerticalDimension(s, DimensionX, top, pipe);
    return {{DifferenceAt(top, pipe)}, {NotationAt(top), NotationAt(pipe)}, std::nullopt};
}

/// A standing support: the pipe above (field 1), the steel below (field 2).
TFieldPositions PipeAndFloor(TSketch &s, double pipe, double floor, double partX = 150)
{
    LevelMark(s, 60, pipe, 40, partX - 40);
    LevelMark(s, 60, floor, 40, partX - 60);
    VerticalDimension(s, DimensionX, pipe, floor);
    return {{DifferenceAt(pipe, floor)}, {NotationAt(pipe), NotationAt(floor)}, std::nullopt};
}

void Floor(TSketch &s, double y, double x0 = 70, double x1 = 240)
{
    s.line({x0, y}, {x1, y}, 2);
    for (double x = x0 + 4; x < x1; x += 10)
        s.line({x, y}, {x - 7, y + 9}, 1);
}

void SteelAbove(TSketch &s, double x, double y, double w = 110)
{
    s.beam({x, y + 12}, w, 26);
}

void SpringCan(TSketch &s, double x, double y0, double y1, double w = 46)
{
    s.box(QRectF(x - w / 2, y0, w, y1 - y0), QColor(220, 220, 225));
    s.spring(x, y0 + 6, y1 - 6);
}

void Turnbuckle(TSketch &s, double x, double y)
{
    s.box(QRectF(x - 6, y - 14, 12, 28));
}

void Insulated(TSketch &s, QPointF c, double r)
{
    s.pen();
    s.p.setBrush(QColor(240, 230, 160));
    s.p.drawEllipse(c, r + 22, r + 22);
    s.p.setBrush(Qt::NoBrush);
    s.pipe(c, r);
}

/// A cold clamp: the clamp ring around the insulation.
void ColdClamp(TSketch &s, QPointF c, double r)
{
    Insulated(s, c, r);
    s.pen(4);
    s.p.drawEllipse(c, r + 25, r + 25);
}

/// The bracket at the building steel and the dynamic clamp at the pipe, with
/// the element between them drawn by `element` from y0 to y1.
TFieldPositions Dynamic(TSketch &s, const std::function<void(double, double)> &element)
{
    const double top = 40, pipe = 235, x = 150;
    SteelAbove(s, x, top - 26);
    s.box(QRectF(x - 16, top, 32, 14));
    s.pen();
    s.p.drawEllipse(QPointF(x, top + 20), 5, 5);
    element(top + 26, pipe - 40);
    s.pen();
    s.p.drawEllipse(QPointF(x, pipe - 34), 5, 5);
    s.clamp({x, pipe}, 24);
    return TopAndPipe(s, top, pipe);
}

/// The sketch of one demo configuration and its field positions; an empty
/// result for a number without its own sketch.
TFieldPositions ConfigurationSketch(TSketch &s, int number)
{
    const double x = 150;
    switch (number) {
    case 101: { // spring hanger seated on the steel, its rod down through it
        const double top = 70, pipe = 235;
        s.beam({x, top + 13}, 130, 26);
        SpringCan(s, x, top - 58, top);
        s.rod(x, top - 54, 200);
        s.clamp({x, pipe}, 26);
        return TopAndPipe(s, top, pipe);
    }
    case 102: { // spring hanger hung from its top connection under the steel: a rod, the spring, a rod to the clamp
        const double top = 40, pipe = 235;
        SteelAbove(s, x, top - 26);
        s.box(QRectF(x - 12, top, 24, 26));
        s.pen();
        s.p.drawEllipse(QPointF(x, top + 16), 5, 5);
        s.rod(x, top + 26, 92);
        SpringCan(s, x, 92, 166, 42);
        s.rod(x, 166, 205);
        s.clamp({x, pipe}, 26);
        return TopAndPipe(s, top, pipe);
    }
    case 103: { // two springs seated on two beams, their rods down to a trapeze under the pipe
        const double left = 86, right = 110, pipe = 226, beamY = 254;
        s.beam({96, left + 13}, 70, 26);
        s.beam({204, right + 13}, 70, 26);
        SpringCan(s, 96, left - 60, left, 34);
        SpringCan(s, 204, right - 60, right, 34);
        s.rod(96, left - 56, beamY - 7);
        s.rod(204, right - 56, beamY - 7);
        s.box(QRectF(72, beamY - 7, 156, 12));
        s.pipe({x, pipe}, 21);
        // The heights reach the beam's underside, where the chain of the
        // springs, their rods and the beam ends; the pipe lies above it on
        // the beam's saddle.
        const double underside = beamY + 5;
        LevelMark(s, 36, left, 20, 60);
        LevelMark(s, 36, underside, 20, 70);
        LevelMark(s, 264, right, 240, 292);
        VerticalDimension(s, DimensionX, right, underside);
        // The pin-to-pin width between the two rods, its field beside the
        // line's right end.
        HorizontalDimension(s, 272, 96, 204, beamY + 8);
        return {{DifferenceAt(right + 30, underside)},
                {NotationAt(left, 2), {246, int(right) - 34}, NotationAt(underside, 2)},
                QPoint(216, 261)};
    }
    case 118: { // spring hanger from a beam clamp on the flange of a beam
        const double top = 40, pipe = 235;
        s.beam({x, top - 14}, 90, 28);
        s.box(QRectF(x - 30, top - 4, 60, 10));
        s.box(QRectF(x - 30, top - 16, 8, 14));
        s.box(QRectF(x + 22, top - 16, 8, 14));
        s.rod(x, top + 6, 90);
        SpringCan(s, x, 90, 160);
        s.rod(x, 160, 205);
        s.clamp({x, pipe}, 26);
        return TopAndPipe(s, top, pipe);
    }
    case 110: { // clamp base on a rigid stand
        const double pipe = 110, floor = 262;
        Floor(s, floor);
        s.box(QRectF(x - 50, floor - 12, 100, 12));
        s.box(QRectF(x - 10, 170, 20, floor - 182));
        s.box(QRectF(x - 40, 160, 80, 10));
        s.box(QRectF(x - 8, 140, 16, 20));
        s.clamp({x, pipe}, 26);
        return PipeAndFloor(s, pipe, floor);
    }
    case 111: { // clamp base on a spring support standing on the steel
        const double pipe = 100, floor = 262;
        Floor(s, floor);
        SpringCan(s, x, 190, floor, 70);
        s.box(QRectF(x - 44, 180, 88, 10));
        s.box(QRectF(x - 8, 132, 16, 48));
        s.clamp({x, pipe}, 26);
        return PipeAndFloor(s, pipe, floor);
    }
    case 112: { // cold stanchion on a spring support body
        const double pipe = 95, floor = 262;
        Floor(s, floor);
        SpringCan(s, x, 200, floor, 70);
        s.box(QRectF(x - 44, 190, 88, 10));
        s.box(QRectF(x - 12, 140, 24, 50), PartFill);
        Insulated(s, {x, pipe}, 24);
        s.box(QRectF(x - 40, 138, 80, 6));
        return PipeAndFloor(s, pipe, floor);
    }
    case 120: { // rigid rod hanger: weld-on lug, rod, clamp
        const double top = 40, pipe = 235;
        SteelAbove(s, x, top - 26);
        s.box(QRectF(x - 8, top, 16, 24));
        s.pen();
        s.p.drawEllipse(QPointF(x, top + 14), 4, 4);
        s.rod(x, top + 24, 205);
        Turnbuckle(s, x, 130);
        s.clamp({x, pipe}, 26);
        return TopAndPipe(s, top, pipe);
    }
    case 201: { // insulated clamp on a cold support bearing, standing on the steel
        const double pipe = 120, floor = 262;
        Floor(s, floor);
        s.box(QRectF(x - 46, floor - 16, 92, 16), QColor(235, 235, 240));
        s.box(QRectF(x - 30, floor - 26, 60, 10));
        s.box(QRectF(x - 10, pipe + 46, 20, floor - 26 - pipe - 46));
        ColdClamp(s, {x, pipe}, 20);
        return PipeAndFloor(s, pipe, floor);
    }
    case 202: { // insulated clamp on a roller bearing
        const double pipe = 120, floor = 262;
        Floor(s, floor);
        s.box(QRectF(x - 60, floor - 12, 120, 12));
        s.roller({x - 22, floor - 26}, 13);
        s.roller({x + 22, floor - 26}, 13);
        s.box(QRectF(x - 50, floor - 50, 100, 11));
        s.box(QRectF(x - 12, pipe + 46, 24, floor - 50 - pipe - 46));
        ColdClamp(s, {x, pipe}, 20);
        return PipeAndFloor(s, pipe, floor);
    }
    case 203: { // insulated clamp on a bearing
        const double pipe = 130, floor = 262;
        Floor(s, floor);
        s.box(QRectF(x - 60, floor - 20, 120, 20), QColor(235, 235, 240));
        s.box(QRectF(x - 40, floor - 32, 80, 12));
        s.box(QRectF(x - 12, pipe + 46, 24, floor - 32 - pipe - 46));
        ColdClamp(s, {x, pipe}, 20);
        return PipeAndFloor(s, pipe, floor);
    }
    case 204: { // cold stanchion standing on the steel
        const double pipe = 110, floor = 262;
        Floor(s, floor);
        s.box(QRectF(x - 50, floor - 10, 100, 10));
        s.box(QRectF(x - 14, pipe + 44, 28, floor - 10 - pipe - 44), PartFill);
        Insulated(s, {x, pipe}, 22);
        s.box(QRectF(x - 46, pipe + 40, 92, 6));
        return PipeAndFloor(s, pipe, floor);
    }
    case 301: // rigid strut: bracket by width, one long strut, dynamic clamp
        return Dynamic(s, [&s, x](double y0, double y1) { s.box(QRectF(x - 7, y0, 14, y1 - y0)); });
    case 302: // strut: a tube with two rod ends
        return Dynamic(s, [&s, x](double y0, double y1) {
            s.rod(x, y0, y0 + 24);
            s.box(QRectF(x - 9, y0 + 24, 18, y1 - y0 - 48), QColor(220, 220, 225));
            s.rod(x, y1 - 24, y1);
        });
    case 303: // shock absorber: cylinder and piston rod
        return Dynamic(s, [&s, x](double y0, double y1) {
            s.box(QRectF(x - 16, y0, 32, (y1 - y0) * 0.55), QColor(220, 220, 225));
            s.box(QRectF(x - 10, y0 + 10, 20, 10));
            s.rod(x, y0 + (y1 - y0) * 0.55, y1);
        });
    case 304: // energy absorber: a stack of plates
        return Dynamic(s, [&s, x](double y0, double y1) {
            s.rod(x, y0, y0 + 20);
            for (double y = y0 + 20; y < y1 - 28; y += 14)
                s.box(QRectF(x - 26, y, 52, 10), QColor(220, 220, 225));
            s.rod(x, y1 - 28, y1);
        });
    case 305: // sway brace: a spring box with its rod
        return Dynamic(s, [&s, x](double y0, double y1) {
            s.rod(x, y0, y0 + 30);
            SpringCan(s, x, y0 + 30, y0 + 100, 40);
            s.rod(x, y0 + 100, y1);
        });
    case 306: // angulation: a spring element by width, its extension and the clamp
        return Dynamic(s, [&s, x](double y0, double y1) {
            s.box(QRectF(x - 40, y0, 80, 16));
            SpringCan(s, x, y0 + 16, y0 + 86, 52);
            s.box(QRectF(x - 7, y0 + 86, 14, y1 - y0 - 86), QColor(220, 220, 225));
        });
    default: return {};
    }
}

int DrawConfigurations(const QString &folder)
{
    QDir().mkpath(folder);
    QFile positions(folder + QStringLiteral("/positions.csv"));
    if (!positions.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        return 1;
    // As many position columns as the most fields of a configuration.
    constexpr int Differences = 4, Notations = 5;
    QByteArray header = "A_NR";
    for (int i = 1; i <= Differences; ++i)
        header += QStringLiteral(",DX%1,DY%1").arg(i).toLatin1();
    for (int i = 1; i <= Notations; ++i)
        header += QStringLiteral(",QX%1,QY%1").arg(i).toLatin1();
    header += ",BX,RENAMED_BY";
    positions.write(header + "\n");
    const int numbers[] = {101, 102, 103, 110, 111, 112, 118, 120, 201, 202, 203, 204, 301, 302, 303, 304, 305, 306};
    for (const int number : numbers) {
        QImage image(PictureSize, PictureSize, QImage::Format_ARGB32);
        image.fill(Qt::white);
        TFieldPositions at;
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            TSketch sketch{painter};
            at = ConfigurationSketch(sketch, number);
            sketch.text({110, 292}, QString::number(number), 12);
        }
        const QString file = folder + QStringLiteral("/ABHG_%1.png").arg(number);
        // A palette keeps the pictures small: they travel as text in the CSV.
        if (!image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither).save(file))
            return 1;
        QString row = QString::number(number);
        const auto put = [&row](const std::vector<QPoint> &fields, int columns) {
            for (int i = 0; i < columns; ++i)
                row += i < int(fields.size()) ? QStringLiteral(",%1,%2").arg(fields[i].x()).arg(fields[i].y())
                                              : QStringLiteral(",,");
        };
        put(at.differences, Differences);
        put(at.notations, Notations);
        row += at.width ? QStringLiteral(",%1,%2").arg(at.width->x()).arg(at.width->y()) : QStringLiteral(",,");
        positions.write(row.toLatin1() + "\n");
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    if (argc > 2 && QString::fromLocal8Bit(argv[1]) == QLatin1String("--configurations"))
        return DrawConfigurations(QString::fromLocal8Bit(argv[2]));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);
    for (const auto &[name, draw] : Pictures()) {
        QImage image(Size, Size, QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            TSketch sketch{painter};
            draw(sketch);
        }
        const QString file = folder + u'/' + QString::fromLatin1(name) + QStringLiteral(".png");
        if (!image.save(file)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
