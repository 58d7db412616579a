/*
 * Checks the primitives that turn drawing coordinates into device calls: lines, rectangles,
 * circles, arcs, filled shapes and the pens they use. A test sets the shared scale, origin, angle
 * and pen widths, calls a primitive, then compares the recorded calls and the running extents.
 * Extents are kept in drawing units and pen state in the context, so both can change even when
 * nothing is painted. The last tests run primitives a second time in a measuring pass, which must
 * widen the extents and fail exactly as a drawing pass does.
 */
#include "DrawFixture.h"

#include "draw/FilledFigures.h"
#include "draw/TextPrimitives.h"
#include "draw/WorldPrimitives.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;
using zapra::gdi::BrushStyle;
using zapra::gdi::PenStyle;
using Kind = zapra::gdi::RecordedCall::Kind;
using Strings = std::vector<std::string>;

namespace {

class WorldPrimitives : public zapra::test::DrawFixture
{
protected:
    /// Extents that any widening shows up in.
    void openExtents() { runningExtents = {1e9, -1e9, 1e9, -1e9}; }

    // The tolerance takes up rounding from trigonometry and from dividing the origin by the scale.
    void expectExtents(double minX, double maxX, double minY, double maxY)
    {
        EXPECT_NEAR(runningExtents.minX, minX, 1e-9);
        EXPECT_NEAR(runningExtents.maxX, maxX, 1e-9);
        EXPECT_NEAR(runningExtents.minY, minY, 1e-9);
        EXPECT_NEAR(runningExtents.maxY, maxY, 1e-9);
    }

    /// Painting calls other than the end pixels of lines.
    Strings shapes() const
    {
        // Lines also set their end pixel; leaving those calls out lets the tables list shapes
        // only.
        Strings out;
        for (const auto &call : dc.calls())
            if (call.kind != Kind::SetPixel)
                out.push_back(call.describe());
        return out;
    }
};

TEST_F(WorldPrimitives, DeviceCoordinatesAreTruncatedTowardZero)
{
    // Truncation goes toward zero, not down: -0.7 becomes 0 and -3.2 becomes -3. Rounding or floor
    // would move lines by a unit.
    drawLine(-0.7, 2.9, 5.5, -3.2, 15, 0, 0);
    EXPECT_EQ(dc.descriptions(), (Strings{"LineTo 0,2 5,-3", "SetPixel 5,-3"}));

    dc.clear();
    drawScale = 2.0;
    drawOriginX = 10.0;
    drawOriginY = 20.0;
    drawLine(1.2, 0.3, -5.4, -10.3, 15, 0, 0);
    // 1.2·2 + 10 = 12.4, 0.3·2 + 20 = 20.6, −5.4·2 + 10 = −0.8, −10.3·2 + 20 = −0.6
    EXPECT_EQ(shapes(), (Strings{"LineTo 12,20 0,0"}));
}

// Device y grows downwards, so a quarter turn counterclockwise takes (x, y) to (y, -x): (10.5,
// 5.5) becomes (5.5, -10.5) and is cut to 5,-10.
TEST_F(WorldPrimitives, DrawingAngleTurnsDevicePointsCounterclockwise)
{
    struct Case
    {
        std::int32_t angle;
        std::string expected;
    };
    // (10.5, 5.5) turned; halves keep the truncation clear of rounding.
    const std::vector<Case> cases = {{0, "LineTo 0,0 10,5"},
                                     {90, "LineTo 0,0 5,-10"},
                                     {180, "LineTo 0,0 -10,-5"},
                                     {-90, "LineTo 0,0 -5,10"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        dc.clear();
        drawAngle = c.angle;
        drawLine(0, 0, 10.5, 5.5, 15, 0, 0);
        EXPECT_EQ(shapes(), Strings{c.expected});
    }
}

// Modes 0, 2 and 8 draw the line alone, 1 and 3 add its mirror image, and 4, 5 and -1 draw
// nothing. The mirror axis is the graphic's own x = 0: with the origin at 100, x = 1 and 5 become
// 99 and 95.
TEST_F(WorldPrimitives, LineModesAndTheirMirrorImages)
{
    struct Case
    {
        std::int32_t mode;
        Strings expected;
        double minX;
    };
    const Strings line = {"LineTo 101,52 105,56"};
    const Strings mirrored = {"LineTo 101,52 105,56", "LineTo 99,52 95,56"};
    const std::vector<Case> cases = {
        {0, line, 101}, {8, line, 101}, {2, line, 101}, {1, mirrored, 95},
        {3, mirrored, 95}, {4, {}, 101}, {5, {}, 101}, {-1, {}, 101},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        dc.clear();
        drawOriginX = 100;
        drawOriginY = 50;
        openExtents();
        // Resets the pen so that the check below sees the one this call selected, not one left by
        // the case before.
        dc.setPen({});
        drawLine(1, 2, 5, 6, 7, 2, c.mode);
        EXPECT_EQ(shapes(), c.expected);
        // Extents and pen are set whether anything is drawn or not.
        expectExtents(c.minX, 105, 52, 56);
        EXPECT_EQ(dc.pen(), (zapra::gdi::Pen{PenStyle::psDashDot, 1, zapra::gdi::clBlack}));
    }
}

TEST_F(WorldPrimitives, LineSetsItsEndPixelInThePenColour)
{
    currentBackgroundColor = 0x00FF00;
    // LineTo in GDI stops short of its last point, so the line sets that pixel itself. Colour
    // class 0 draws in the background colour, and the pixel has to follow it.
    drawLine(0, 0, 10, 0, 0, 0, 0);
    ASSERT_EQ(dc.descriptions(), (Strings{"LineTo 0,0 10,0", "SetPixel 10,0"}));
    EXPECT_EQ(dc.calls()[1].color, 0x00FF00);
}

TEST_F(WorldPrimitives, InvisibleLinesLeaveNoEndPixel)
{
    // The LineTo is still issued with a pen that shows nothing, but an end pixel would leave a
    // visible dot, so it is left out.
    drawLine(0, 0, 10, 0, 15, 9, 0); // line style without a line
    drawLine(0, 0, 10, 0, -1, 0, 0); // colour class without a colour
    EXPECT_EQ(dc.descriptions(), (Strings{"LineTo 0,0 10,0", "LineTo 0,0 10,0"}));
}

TEST_F(WorldPrimitives, PenOfColourClassAndLineStyle)
{
    struct Case
    {
        std::int32_t colourClass;
        std::int32_t lineStyle;
        std::int32_t background;
        zapra::gdi::Pen expected;
    };
    // Widths are truncated. Classes 0, 15 and -1 take penWidth, 2.7 giving 2; the other classes
    // here take penWidthOther, 1.9 giving 1.
    penWidth = 2.7;
    penWidthOther = 1.9;
    // A background of -1 means none is set, and class 0 then falls back to white. Styles 0 and 3
    // are solid, 1 and 2 dashed, and the values outside that range give a clear pen.
    const std::vector<Case> cases = {
        {0, 0, -1, {PenStyle::psSolid, 2, zapra::gdi::clWhite}},
        {0, 3, 0x00FF00, {PenStyle::psSolid, 2, 0x00FF00}},
        {15, 1, -1, {PenStyle::psDashDotDot, 2, zapra::gdi::clBlack}},
        {-1, 2, -1, {PenStyle::psDashDot, 2, zapra::gdi::clNone}},
        {7, 0, -1, {PenStyle::psSolid, 1, zapra::gdi::clBlack}},
        {255, 4, -1, {PenStyle::psClear, 1, zapra::gdi::clBlack}},
        {1, -3, -1, {PenStyle::psClear, 1, zapra::gdi::clBlack}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.colourClass) + "/" + std::to_string(c.lineStyle));
        currentBackgroundColor = c.background;
        selectPen(c.colourClass, c.lineStyle);
        EXPECT_EQ(dc.pen(), c.expected);
    }
}

TEST_F(WorldPrimitives, RectangleCornersInAnyOrderAndMirror)
{
    // The corners are sorted before drawing, so both calls give the same polygon starting at the
    // smallest x and y. Mode 1 draws no mirror image here, unlike for lines.
    drawRectangle(5, 8, 1, 2, 15, 0, 0);
    drawRectangle(1, 2, 5, 8, 15, 0, 1);
    EXPECT_EQ(shapes(), (Strings{"Polygon 1,2 5,2 5,8 1,8", "Polygon 1,2 5,2 5,8 1,8"}));

    struct Case
    {
        std::int32_t mode;
        Strings expected;
    };
    // Rectangles number their modes differently from lines: 2 is the mirrored one, while 3 and 8,
    // which draw a line, draw no rectangle. The extents widen in each case.
    const std::vector<Case> cases = {
        {2, {"Polygon 101,2 105,2 105,8 101,8", "Polygon 99,2 95,2 95,8 99,8"}},
        {3, {}},
        {8, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        dc.clear();
        drawOriginX = 100;
        openExtents();
        drawRectangle(5, 8, 1, 2, 7, 0, c.mode);
        EXPECT_EQ(shapes(), c.expected);
        expectExtents(c.mode == 2 ? 95 : 101, 105, 2, 8);
    }
}

TEST_F(WorldPrimitives, CircleOfTheTruncatedRadius)
{
    struct Case
    {
        const char *description;
        double radius;
        std::int32_t mode;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"radius 5.7", 5.7, 0, {"Ellipse -5,-5 5,5"}},
        {"negative radius", -5.7, 0, {"Ellipse -5,-5 5,5"}},
        {"radius below one: nothing visible", 0.9, 0, {"Ellipse 0,0 0,0"}},
        {"on the axis the mirror image coincides", 5, 1, {"Ellipse -5,-5 5,5", "Ellipse -5,-5 5,5"}},
        {"unsupported mode", 5, 2, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        dc.clear();
        openExtents();
        drawCircle(0, 0, c.radius, 15, 0, c.mode);
        EXPECT_EQ(shapes(), c.expected);
        // The extents follow the truncated radius without its sign, and also for the mode that
        // draws nothing. A radius of 0.9 widens them by the centre point only.
        const double r = std::fabs(std::trunc(c.radius));
        expectExtents(-r, r, -r, r);
    }
    dc.clear();
    drawScale = 2;
    drawOriginX = 10;
    drawOriginY = 10;
    // The radius is truncated before it is scaled: 3.9 becomes 3 and then 6 units, where scaling
    // first would give 7.
    drawCircle(1, 1, 3.9, 15, 0, 1);
    // Centre (12, 12), radius 3 mm = 6 units; mirror centre (8, 12).
    EXPECT_EQ(shapes(), (Strings{"Ellipse 6,6 18,18", "Ellipse 2,6 14,18"}));
}

// An Arc entry lists the box, then the start and the end point, running counterclockwise. Centre
// 20 with origin 100 gives a box from 110 to 130, and its mirror about x = 100 one from 70 to 90.
TEST_F(WorldPrimitives, EllipseArcModes)
{
    struct Case
    {
        const char *description;
        double start;
        double end;
        std::int32_t mode;
        Strings expected;
    };
    // Modes 1 to 4 have fixed angles and ignore the ones passed, which is why 10 and 20 leave no
    // trace in the results. A full turn has equal start and end points like the 30 to 30 case, but
    // is let through.
    const std::vector<Case> cases = {
        {"arc as given", 0, 90, 0, {"Arc 110,40 130,60 130,50 120,40"}},
        {"quarter 0-90 with its mirror 90-180", 10, 20, 1,
         {"Arc 110,40 130,60 130,50 120,40", "Arc 70,40 90,60 80,40 70,50"}},
        {"quarter 270-360 with its mirror 180-270", 10, 20, 2,
         {"Arc 110,40 130,60 120,60 130,50", "Arc 70,40 90,60 70,50 80,60"}},
        {"upper half", 10, 20, 3, {"Arc 110,40 130,60 130,50 110,50"}},
        {"lower half", 10, 20, 4, {"Arc 110,40 130,60 110,50 130,50"}},
        {"arc with its mirror image", 0, 90, 5,
         {"Arc 110,40 130,60 130,50 120,40", "Arc 70,40 90,60 80,40 70,50"}},
        {"mode above five", 0, 90, 6, {}},
        {"negative mode", 0, 90, -1, {}},
        {"equal angles: no chord, nothing", 30, 30, 0, {}},
        {"full turn is always drawn", 0, 360, 0, {"Arc 110,40 130,60 130,50 130,50"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        dc.clear();
        drawOriginX = 100;
        drawOriginY = 50;
        drawEllipseArc(20, 0, c.start, c.end, 10, 10, 15, 0, c.mode);
        EXPECT_EQ(shapes(), c.expected);
    }
}

// The chord is 2 · r · sin(half the angle) and is compared after scaling, so the same arc can be
// missing at a small scale and appear at a larger one.
TEST_F(WorldPrimitives, ShortArcsAreLeftOutBelowOneAndAHalfDeviceUnits)
{
    // Radius 10, 5 degrees: chord 0.87 mm.
    drawCircularArc(0, 0, 0, 5, 10, 15, 0, 5);
    EXPECT_TRUE(dc.calls().empty()) << "not even the mirror image";
    drawScale = 2.0; // chord 1.74 units
    drawCircularArc(0, 0, 0, 5, 10, 15, 0, 0);
    EXPECT_EQ(dc.callsOf(Kind::Arc).size(), 1u);
}

TEST_F(WorldPrimitives, MirrorOfAnArcReversesItsAngles)
{
    openExtents();
    // Mirror of 30-60 degrees about the vertical axis is 120-150 degrees.
    drawEllipseArc(0, 0, 30, 60, 100, 100, 15, 0, 5);
    const auto arcs = dc.callsOf(Kind::Arc);
    ASSERT_EQ(arcs.size(), 2u);
    const double c30 = 100 * std::cos(std::numbers::pi / 6), c60 = 100 * std::cos(std::numbers::pi / 3);
    // Starts at 120 degrees (−50, −86.6), ends at 150 degrees (−86.6, −50),
    // each coordinate truncated toward zero (less than one unit off).
    EXPECT_NEAR(arcs[1].points[2].x, -c60, 1.01);
    EXPECT_NEAR(arcs[1].points[2].y, -c30, 1.01);
    EXPECT_NEAR(arcs[1].points[3].x, -c30, 1.01);
    EXPECT_NEAR(arcs[1].points[3].y, -c60, 1.01);
    // The arcs cross no axis, so their end points alone set the extents: x to 86.6 on both sides,
    // y from -86.6 to -50.
    expectExtents(-c30, c30, -c30, -c60);
}

TEST_F(WorldPrimitives, EllipseKeepsItsAxesOnTheDeviceAtAnyAngle)
{
    drawAngle = 90;
    // The start point falls outside the box, which GDI allows: it takes only the direction from
    // the centre through that point.
    drawEllipseArc(0, 0, 0, 360, 20, 10, 15, 0, 0);
    // The box is not turned: the long axis stays horizontal; the start point
    // (20, 0) turns to (0, −20).
    EXPECT_EQ(shapes(), (Strings{"Arc -20,-10 20,10 0,-20 0,-20"}));
}

TEST_F(WorldPrimitives, ArcExtents)
{
    struct Case
    {
        const char *description;
        double start;
        double end;
        double rx;
        double ry;
        Extents_t expected;
    };
    const double s10 = 10 * std::sin(std::numbers::pi / 18), c10 = 10 * std::cos(std::numbers::pi / 18);
    // An arc that passes an axis direction reaches the full radius there. From 350 to 10 degrees
    // the largest x is therefore 10 and not the 9.85 of its end points, and the angles have to be
    // taken across zero.
    const std::vector<Case> cases = {
        {"first quadrant", 0, 90, 10, 10, {0, 10, -10, 0}},
        {"across zero degrees", 350, 10, 10, 10, {c10, 10, -s10, s10}},
        {"left half of a flat ellipse", 90, 270, 10, 5, {-10, 0, -5, 5}},
        {"whole turn", 0, 360, 10, 5, {-10, 10, -5, 5}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.description);
        openExtents();
        drawOriginX = 100;
        drawOriginY = 50;
        drawScale = 2;
        // Called directly, without drawing. The radii are in drawing units and stay unscaled; only
        // the origin is divided by the scale, 100 / 2 and 50 / 2.
        widenArcExtents(0, 0, c.start, c.end, c.rx, c.ry);
        // Shifted by the origin in millimetres: (50, 25).
        expectExtents(c.expected.minX + 50, c.expected.maxX + 50, c.expected.minY + 25, c.expected.maxY + 25);
    }
}

TEST_F(WorldPrimitives, FilledPolygonTakesTwentyPointsAndThePenColour)
{
    std::vector<Point_td> points;
    // More points than the limit are passed: the first 20 are used and the rest dropped, so the
    // last one drawn is i = 19 at (19, 1).
    for (int i = 0; i < 25; ++i)
        points.push_back({static_cast<double>(i), static_cast<double>(i % 2), 0});
    openExtents();
    currentBackgroundColor = 0x00FF00;
    // A clear brush of another colour shows what is put back afterwards and what stays changed.
    dc.setBrush({BrushStyle::bsClear, 0x123456});
    fillPolygonWorld(points, 0, 0);
    const auto polygons = dc.callsOf(Kind::Polygon);
    ASSERT_EQ(polygons.size(), 1u);
    EXPECT_EQ(polygons[0].points.size(), 20u);
    EXPECT_EQ(polygons[0].points.back(), (zapra::gdi::Point{19, 1}));
    EXPECT_EQ(polygons[0].brush, (zapra::gdi::Brush{BrushStyle::bsSolid, 0x00FF00}));
    // The brush style is restored, its colour stays; no extents.
    EXPECT_EQ(dc.brush(), (zapra::gdi::Brush{BrushStyle::bsClear, 0x00FF00}));
    expectExtents(1e9, -1e9, 1e9, -1e9);
}

TEST_F(WorldPrimitives, FilledTriangleWidensTheExtents)
{
    openExtents();
    // Unlike the polygon above, the triangle does widen the extents, by its three corners.
    drawFilledTriangle(0, 0, 10, 0, 5, -8, 15);
    EXPECT_EQ(shapes(), (Strings{"Polygon 0,0 10,0 5,-8"}));
    EXPECT_EQ(dc.calls()[0].brush.style, BrushStyle::bsSolid);
    expectExtents(0, 10, -8, 0);
}

TEST_F(WorldPrimitives, ForwardersDrawLikeTheirPrimitives)
{
    drawDimensionLine(0, 0, 10, 0, 7, 0, 8);
    drawMarkLine(0, 0, 0, 10, 7, 0, 1);
    drawMarkCircle(0, 0, 3, 7, 0, 0);
    // The mark line lies on x = 0, where its mirror image falls on itself, so mode 1 records the
    // same line twice.
    EXPECT_EQ(shapes(), (Strings{"LineTo 0,0 10,0", "LineTo 0,0 0,10", "LineTo 0,0 0,10", "Ellipse -3,-3 3,3"}));
}

// A NaN has no device coordinate and ends the call with an exception. Finite values that are too
// large are held at the ends of the 32-bit range, since converting them directly would be
// undefined.
TEST_F(WorldPrimitives, CoordinatesThatAreNotNumbersFailHugeOnesAreHeld)
{
    EXPECT_THROW(drawLine(std::nan(""), 0, 1, 1, 15, 0, 0), std::domain_error);
    EXPECT_THROW(drawCircle(0, 0, std::nan(""), 15, 0, 0), std::domain_error);
    dc.clear();
    drawLine(0, 0, 1e12, -1e12, 15, 0, 0);
    EXPECT_EQ(shapes(), (Strings{"LineTo 0,0 2147483647,-2147483648"}));
}

TEST_F(WorldPrimitives, PrimitivesWithoutACanvasFail)
{
    drawCanvas = nullptr;
    EXPECT_THROW(drawLine(0, 0, 1, 1, 15, 0, 0), std::logic_error);
}

} // namespace

namespace {

// The name is more than a label for traces: the measuring test compares it to know which entries
// draw nothing, so a renamed entry must be renamed there too.
struct MeasuredPrimitive
{
    const char *what;
    std::function<void()> draw;
};

} // namespace

// Runs each primitive twice from the same state, first drawing and then measuring, and compares
// the results. A primitive that widens the extents only on its painting path would fail here.
TEST_F(WorldPrimitives, AMeasuringPassWidensAsADrawingPassDoesButHandsTheDeviceNothing)
{
    const MeasuredPrimitive primitives[] = {
        {"line", [] { drawLine(-3.5, 2.25, 40.0, -7.0, 15, 0, 0); }},
        {"mirrored line", [] { drawLine(3.5, 2.25, 40.0, 17.0, 7, 2, 1); }},
        {"line without mirror", [] { drawLine(3.5, 2.25, 40.0, 17.0, 7, 1, 2); }},
        {"line of mode 3", [] { drawLine(-13.5, 2.25, 40.0, 17.0, 0, 0, 3); }},
        {"line of no mode", [] { drawLine(-13.5, 2.25, 40.0, 17.0, 0, 0, 4); }},
        {"rectangle", [] { drawRectangle(50.0, 20.0, 10.0, -5.0, 15, 0, 0); }},
        {"mirrored rectangle", [] { drawRectangle(5.0, 20.0, 10.0, -5.0, 15, 0, 2); }},
        {"circle", [] { drawCircle(10.0, 20.0, 7.9, 15, 0, 0); }},
        {"mirrored circle", [] { drawCircle(10.0, 20.0, -7.9, 7, 1, 1); }},
        {"arc", [] { drawEllipseArc(10.0, 20.0, 30.0, 250.0, 12.0, 5.0, 15, 0, 0); }},
        {"quarter arc and mirror", [] { drawEllipseArc(10.0, 20.0, 0.0, 0.0, 12.0, 12.0, 15, 0, 1); }},
        {"arc and mirror", [] { drawEllipseArc(10.0, 20.0, 300.0, 20.0, 12.0, 8.0, 15, 0, 5); }},
        {"arc too short to draw", [] { drawEllipseArc(10.0, 20.0, 30.0, 30.2, 12.0, 8.0, 15, 0, 5); }},
        {"filled triangle", [] { drawFilledTriangle(0.0, 0.0, 30.0, 5.0, 12.0, -25.0, 15); }},
        {"texts", [] {
             drawText(5.0, 7.0, u"M24", 0);
             drawText(-5.0, 7.0, u" 120", static_cast<std::int32_t>(zapra::gdi::TA_BOTTOM));
         }},
        {"filled figure", [] {
             // Opening, switching and closing stay in one entry, so that the region stack is empty
             // again when the pass is over.
             fillFigure(1, 15, fillFigureOpen);
             drawLine(0.0, 0.0, 30.0, 0.0, 15, 0, 0);
             drawLine(30.0, 0.0, 30.0, 30.0, 15, 0, 0);
             drawEllipseArc(15.0, 30.0, 0.0, 180.0, 15.0, 15.0, 15, 0, 0);
             fillFigure(1, 15, fillFigureSwitch);
             drawCircle(15.0, 20.0, 5.0, 15, 0, 0);
             fillFigure(1, 15, fillFigureClose);
         }},
    };
    for (const std::int32_t angle : {0, 30, 135}) {
        for (const MeasuredPrimitive &primitive : primitives) {
            SCOPED_TRACE(std::string(primitive.what) + " at " + std::to_string(angle));
            const auto pass = [&](bool measuring) {
                // Both passes start from freshly set state; anything left by the first, such as a
                // pen or an open figure, would spoil the comparison.
                zapra::test::setUpDrawState(dc, angle);
                drawScale = 2.5;
                drawOriginX = 10.0;
                drawOriginY = -20.0;
                dc.clear();
                openExtents();
                if (measuring) {
                    // Measuring lasts as long as this object lives. It needs a name, since an
                    // unnamed temporary would end before the primitive is called.
                    ExtentsOnlyPass only;
                    primitive.draw();
                } else {
                    primitive.draw();
                }
                // Returned by value, because the second pass overwrites the shared extents.
                return runningExtents;
            };
            const Extents_t drawn = pass(false);
            // Has to be read before the measuring pass, which clears the recording.
            const bool drewSomething = !dc.calls().empty();
            const Extents_t measured = pass(true);
            // Compared exactly and not within a tolerance: both passes should do the same
            // arithmetic, so even a last-digit difference means that they went separate ways.
            EXPECT_EQ(measured.minX, drawn.minX);
            EXPECT_EQ(measured.maxX, drawn.maxX);
            EXPECT_EQ(measured.minY, drawn.minY);
            EXPECT_EQ(measured.maxY, drawn.maxY);
            // The text after << is evaluated only when the check fails, and then there is a first
            // call to describe.
            EXPECT_TRUE(dc.calls().empty()) << dc.calls().front().describe();
            EXPECT_TRUE(regionStack.empty());
            EXPECT_FALSE(extentsOnly) << "the pass ends with its scope";
            const std::string what = primitive.what;
            // Makes sure that the other entries really painted something; otherwise an empty
            // recording in the measuring pass would prove nothing. The short arc spans 0.2
            // degrees, about 0.1 device units at this scale.
            const bool drawsNothing = what == "arc too short to draw" || what == "line of no mode";
            EXPECT_EQ(drewSomething, !drawsNothing) << "in a drawing pass";
        }
    }
}

TEST_F(WorldPrimitives, AMeasuringPassFailsWhereADrawingPassFails)
{
    const double notANumber = std::nan("");
    const MeasuredPrimitive failing[] = {
        {"line", [=] { drawLine(0.0, notANumber, 10.0, 10.0, 15, 0, 0); }},
        {"circle", [=] { drawCircle(notANumber, 0.0, 5.0, 15, 0, 0); }},
        {"text", [=] { drawText(notANumber, 0.0, u"X", 0); }},
        {"filled triangle", [=] { drawFilledTriangle(0.0, 0.0, notANumber, 5.0, 12.0, -25.0, 15); }},
        {"pen width", [=] {
             // The width is spoilt inside the callable because the state is set up again before
             // each run. Colour class 7 uses this width, while the figure below, of class 15, uses
             // penWidth.
             penWidthOther = notANumber;
             drawLine(0.0, 0.0, 10.0, 10.0, 7, 0, 0);
         }},
        {"outline width of a figure", [=] {
             penWidth = notANumber;
             fillFigure(1, 15, fillFigureOpen);
         }},
    };
    for (const MeasuredPrimitive &primitive : failing) {
        SCOPED_TRACE(primitive.what);
        zapra::test::setUpDrawState(dc);
        EXPECT_THROW(primitive.draw(), std::domain_error);
        // Set up again, since the exception may have left the first run's state half changed.
        zapra::test::setUpDrawState(dc);
        // Lives to the end of this round of the loop, so the next primitive starts with an
        // ordinary drawing pass again.
        ExtentsOnlyPass only;
        EXPECT_THROW(primitive.draw(), std::domain_error);
    }
}
