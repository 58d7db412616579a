/*
 * Drives the filled figure operations through a recording device context and checks the area
 * filled and the outlines drawn after it. Opening pushes a region on the shared stack, and drawing
 * calls then add to the top region instead of painting. Switching toggles between adding area and
 * cutting it out, and closing fills the region, strokes the outlines and pops it. The later tests
 * cover drawing with no open figure and figures still open at the end of a call, which
 * closeFiguresAbove closes down to a given depth.
 */
#include "DrawFixture.h"

#include "draw/FilledFigures.h"
#include "draw/WorldPrimitives.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zapra::draw;
using zapra::gdi::PenStyle;
using Kind = zapra::gdi::RecordedCall::Kind;
using Strings = std::vector<std::string>;

namespace {

constexpr std::int32_t opening = fillFigureOpen;
constexpr std::int32_t cutOut = fillFigureSwitch;
constexpr std::int32_t closing = fillFigureClose;

// A point and whether the filled region must contain it. Probes stay clear of the edges, where the
// rasterised boundary could decide either way.
struct Probe
{
    double x;
    double y;
    bool inside;
};

// Reads the recorded calls back as one fill, its area and its outlines. The helpers look at
// everything recorded since the last dc.clear(), so a test that closes several figures clears in
// between.
class FilledFigures : public zapra::test::DrawFixture
{
protected:
    /// The one fill of the calls so far.
    zapra::gdi::RecordedCall theFill() const
    {
        const auto fills = dc.callsOf(Kind::FillRgn);
        EXPECT_EQ(fills.size(), 1u);
        // With no fill recorded the expectation above has already failed. The default call
        // returned here has no region, so expectArea stops there instead of calling front() on an
        // empty list.
        return fills.empty() ? zapra::gdi::RecordedCall{} : fills.front();
    }

    void expectArea(const std::vector<Probe> &probes) const
    {
        const auto fill = theFill();
        // An ASSERT leaves only this helper; the test that called it runs on.
        ASSERT_TRUE(fill.region.has_value());
        for (const Probe &p : probes)
            EXPECT_EQ(fill.region->contains(p.x, p.y), p.inside) << "at " << p.x << "," << p.y;
    }

    /// The outline calls after the fill.
    Strings outlines() const
    {
        // Skips everything up to the first fill and lists what follows, so an outline painted
        // before the fill would be missing from the result.
        Strings out;
        bool filled = false;
        for (const auto &call : dc.calls()) {
            if (call.kind == Kind::FillRgn)
                filled = true;
            else if (filled)
                out.push_back(call.describe());
        }
        return out;
    }
};

TEST_F(FilledFigures, FourLinesMakeOneAreaFilledThenOutlined)
{
    fillFigure(255, 15, opening);
    drawLine(0, 0, 40, 0, 7, 0, 0);
    drawLine(40, 0, 40, 20, 7, 0, 0);
    drawLine(40, 20, 0, 20, 7, 0, 0);
    drawLine(0, 20, 0, 0, 7, 0, 0);
    EXPECT_TRUE(dc.calls().empty()) << "an open figure records, it does not paint";
    fillFigure(0, 0, closing);

    EXPECT_EQ(theFill().brush, (zapra::gdi::Brush{zapra::gdi::BrushStyle::bsSolid, zapra::gdi::clRed}));
    expectArea({{20, 10, true}, {1, 1, true}, {50, 10, false}, {20, -5, false}});
    // Bare LineTo calls, in the order drawn. A line painted at once is followed by a SetPixel at
    // its end point, an outline is not.
    EXPECT_EQ(outlines(), (Strings{"LineTo 0,0 40,0", "LineTo 40,0 40,20", "LineTo 40,20 0,20", "LineTo 0,20 0,0"}));
    for (const auto &call : dc.callsOf(Kind::LineTo))
        EXPECT_EQ(call.pen, (zapra::gdi::Pen{PenStyle::psSolid, 1, zapra::gdi::clBlack}));
    EXPECT_TRUE(regionStack.empty());
}

TEST_F(FilledFigures, CircleCutOutOfARectangle)
{
    fillFigure(7, 15, opening);
    drawRectangle(-50, -50, 50, 50, 7, 0, 0);
    fillFigure(0, 0, cutOut);
    drawCircle(0, 0, 20, 7, 0, 0);
    fillFigure(0, 0, closing);
    EXPECT_EQ(theFill().brush.color, 0x808080);
    // The hole has radius 20: (25, 0) lies beyond it and stays filled, (0, 15) falls inside it,
    // and (60, 0) is already outside the rectangle.
    expectArea({{40, 40, true}, {25, 0, true}, {0, 0, false}, {0, 15, false}, {60, 0, false}});
    EXPECT_EQ(outlines(), (Strings{"Polygon -50,-50 50,-50 50,50 -50,50", "Ellipse -20,-20 20,20"}));
}

TEST_F(FilledFigures, SwitchingTwiceAddsAgain)
{
    fillFigure(7, 15, opening);
    drawRectangle(0, 0, 100, 20, 7, 0, 0);
    fillFigure(0, 0, cutOut);
    drawRectangle(10, 5, 30, 15, 7, 0, 0);
    fillFigure(0, 0, cutOut);
    drawRectangle(20, 8, 25, 12, 7, 0, 0);
    fillFigure(0, 0, closing);
    // (12, 10) lies only in the cut-out, x 10 to 30. (22, 10) lies in it too but also in the last
    // rectangle, x 20 to 25, so it is filled again only if the second switch went back to adding.
    expectArea({{5, 10, true}, {12, 10, false}, {22, 10, true}, {50, 10, true}});
}

TEST_F(FilledFigures, ChordOfAnArcClosesTheLinesAndTheArcAddsItsBulge)
{
    fillFigure(7, 15, opening);
    drawLine(-20, 0, -20, 30, 7, 0, 0);
    drawLine(-20, 30, 20, 30, 7, 0, 0);
    drawLine(20, 30, 20, 0, 7, 0, 0);
    // The three lines leave a gap from (20, 0) to (−20, 0) that no drawing call closes; the chord
    // between the arc's ends has to fill it. Device y grows downward, so the upper half bulges to
    // negative y. The probe (15, −15) is outside it because 15² + 15² = 450 exceeds 20² = 400.
    drawEllipseArc(0, 0, 0, 0, 20, 20, 7, 0, 3); // upper half, (20, 0) to (−20, 0)
    fillFigure(0, 0, closing);
    expectArea({{0, 15, true},    // the rectangle closed by the chord
                {0, -10, true},   // the bulge between arc and chord
                {15, -15, false}, // beyond the arc
                {0, 35, false}});
    // The chord is area only; the outline is the three lines and the arc.
    EXPECT_EQ(outlines(), (Strings{"LineTo -20,0 -20,30", "LineTo -20,30 20,30", "LineTo 20,30 20,0",
                                   "Arc -20,-20 20,20 20,0 -20,0"}));
}

TEST_F(FilledFigures, ZeroLengthLineLeavesNoOutline)
{
    fillFigure(7, 15, opening);
    drawLine(5, 5, 5, 5, 7, 0, 0);
    drawLine(0, 0, 10, 0, 7, 0, 0);
    fillFigure(0, 0, closing);
    // Only the LineTo calls are compared, as the remaining line encloses no area and the fill is
    // not the subject here.
    Strings lines;
    for (const auto &call : dc.callsOf(Kind::LineTo))
        lines.push_back(call.describe());
    EXPECT_EQ(lines, (Strings{"LineTo 0,0 10,0"}));
}

TEST_F(FilledFigures, OutlinesAreSolidInTheOutlinePen)
{
    // Fractions show how widths become whole: 2.9 must give 2, where rounding would give 3.
    // Outline class 15 takes penWidth, the classes 7 and 1 take penWidthOther.
    penWidth = 2.9;
    penWidthOther = 4.2;
    struct Case
    {
        std::int32_t outlineClass;
        zapra::gdi::Color colour;
        std::int32_t width;
    };
    const std::vector<Case> cases = {{15, zapra::gdi::clBlack, 2}, {7, 0x808080, 4}, {1, 0xC0C0C0, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.outlineClass);
        dc.clear();
        fillFigure(7, c.outlineClass, opening);
        // The line's own style and colour must not reach the outline: with outline class 7 this
        // black dash-dot line comes out solid and grey.
        drawLine(0, 0, 10, 0, 15, 2, 0); // dash-dot, black
        fillFigure(0, 0, closing);
        const auto lines = dc.callsOf(Kind::LineTo);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].pen, (zapra::gdi::Pen{PenStyle::psSolid, c.width, c.colour}));
        // The outline pen is still selected after the figure is closed.
        EXPECT_EQ(dc.pen().width, c.width);
    }
}

TEST_F(FilledFigures, RedFiguresAreHighlightedAndUncolouredOnesOnlyAddArea)
{
    currentBackgroundColor = zapra::gdi::clRed; // colour class 0 draws red
    fillFigure(7, 15, opening);
    drawRectangle(0, 0, 10, 10, -1, 0, 0);      // no colour: area, no outline
    drawLine(20, 0, 30, 0, 0, 0, 0);            // red
    drawLine(20, 5, 30, 5, 15, 0, 0);           // black
    fillFigure(0, 0, closing);
    expectArea({{5, 5, true}});
    const auto lines = dc.callsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 2u);
    // Red keeps its own colour and is drawn two units wider than the region's pen, 1 + 2 = 3. The
    // black line takes the region's pen as it is.
    EXPECT_EQ(lines[0].pen, (zapra::gdi::Pen{PenStyle::psSolid, 3, zapra::gdi::clRed}));
    EXPECT_EQ(lines[1].pen, (zapra::gdi::Pen{PenStyle::psSolid, 1, zapra::gdi::clBlack}));
    EXPECT_TRUE(dc.callsOf(Kind::Polygon).empty());
}

TEST_F(FilledFigures, InnerFigureIsPaintedWhenClosedAndTheOuterRecordsNothingOfIt)
{
    fillFigure(7, 15, opening);
    drawRectangle(-50, -50, 50, 50, 7, 0, 0);
    fillFigure(255, 15, opening);
    drawCircle(0, 0, 10, 7, 0, 0);
    fillFigure(0, 0, closing);
    ASSERT_EQ(dc.descriptions(), (Strings{"FillRgn", "Ellipse -10,-10 10,10"}));
    EXPECT_EQ(dc.calls()[0].brush.color, zapra::gdi::clRed);
    ASSERT_EQ(regionStack.size(), 1u);
    // Only the rectangle is recorded here. The circle went to the inner region, which was on top
    // of the stack when it was drawn.
    EXPECT_EQ(regionStack.top().figures.size(), 1u);

    // Drops the inner figure's fill, since theFill() accepts exactly one.
    dc.clear();
    fillFigure(0, 0, closing);
    expectArea({{0, 0, true}, {40, 40, true}}); // no hole where the inner figure was
    EXPECT_EQ(outlines(), (Strings{"Polygon -50,-50 50,-50 50,50 -50,50"}));
}

TEST_F(FilledFigures, OperationsWithoutAnOpenFigureDoNothing)
{
    fillFigure(7, 15, cutOut);
    fillFigure(7, 15, closing);
    // Neither 4 nor 0 may push a figure: an entry left on the stack would make later drawings
    // record instead of paint.
    fillFigure(7, 15, 4);
    fillFigure(7, 15, 0);
    EXPECT_TRUE(dc.calls().empty());
    EXPECT_TRUE(regionStack.empty());
}

TEST_F(FilledFigures, WithoutAnOpenFigureDevicePrimitivesPaintAtOnce)
{
    dc.setPen({PenStyle::psSolid, 1, 0x00FF00});
    drawDeviceLine(1, 2, 3, 4);
    const zapra::gdi::Point box[] = {{0, 0}, {4, 0}, {4, 4}};
    // The 2 is the index of the last point, not the number of points: all three corners are drawn.
    drawDevicePolygon(box, 2);
    drawDeviceArc(0, 0, 10, 10, 10, 5, 0, 5);
    drawDeviceEllipse(0, 0, 6, 6);
    EXPECT_EQ(dc.descriptions(), (Strings{"LineTo 1,2 3,4", "SetPixel 3,4", "Polygon 0,0 4,0 4,4",
                                          "Arc 0,0 10,10 10,5 0,5", "Ellipse 0,0 6,6"}));
    // Call 1 is the SetPixel at (3, 4). GDI's LineTo leaves out its end point, so the pixel is set
    // separately, in the colour of the pen.
    EXPECT_EQ(dc.calls()[1].color, 0x00FF00);
}

TEST_F(FilledFigures, SegmentsThatCannotBeBuiltStayForALaterAttempt)
{
    fillFigure(7, 15, opening);
    region_t<int> &figure = regionStack.top();
    using P = Point_t<int, AColor>;
    // These two segments share no end point and enclose nothing, so flushLines must keep both and
    // create no region. They are put in directly, without going through drawLine.
    figure.lines.emplace_back(P{0, 0, 0}, P{10, 0, 0}, AColorType{0, fkLine});
    figure.lines.emplace_back(P{50, 50, 0}, P{60, 50, 0}, AColorType{0, fkLine});
    flushLines(figure);
    EXPECT_EQ(figure.lines.size(), 2u);
    EXPECT_EQ(figure.rgn, nullptr);

    Line_t<int, AColorType> broken(AColorType{0, fkLine});
    // A line needs two points. With one, flushLines must neither throw nor drop any of the three
    // entries.
    broken.points = {P{10, 0, 0}};
    figure.lines.push_back(broken);
    EXPECT_NO_THROW(flushLines(figure));
    EXPECT_EQ(figure.lines.size(), 3u);
}

TEST_F(FilledFigures, FigureLeftOpenAtTheEndOfACallDoesNotSwallowLaterDrawings)
{
    // A graphic opens a figure and never closes it.
    fillFigure(255, 15, opening);
    drawRectangle(0, 0, 10, 10, 7, 0, 0);
    drawLine(20, 0, 30, 0, 7, 0, 0);
    EXPECT_TRUE(dc.calls().empty());

    // End of the call: the figure is filled and outlined, not lost.
    EXPECT_TRUE(closeFiguresAbove(0));
    EXPECT_TRUE(regionStack.empty());
    expectArea({{5, 5, true}});
    EXPECT_EQ(outlines(), (Strings{"Polygon 0,0 10,0 10,10 0,10", "LineTo 20,0 30,0"}));

    // The next call draws again.
    dc.clear();
    drawLine(0, 0, 5, 0, 7, 0, 0);
    // The SetPixel shows that the line was painted directly and not recorded as an outline.
    EXPECT_EQ(dc.descriptions(), (Strings{"LineTo 0,0 5,0", "SetPixel 5,0"}));
}

TEST_F(FilledFigures, ClosingAtTheEndOfACallKeepsFiguresOpenedBeforeIt)
{
    fillFigure(7, 15, opening); // opened before the pass began
    // The depth is 1 here. Closing above it must paint the two figures opened next and leave the
    // first one open, which gives the two fills counted below.
    const std::size_t depth = regionStack.size();
    fillFigure(255, 15, opening);
    drawCircle(0, 0, 5, 7, 0, 0);
    fillFigure(255, 15, opening);
    drawCircle(0, 0, 5, 7, 0, 0);
    EXPECT_TRUE(closeFiguresAbove(depth));
    EXPECT_EQ(regionStack.size(), depth);
    EXPECT_EQ(dc.callsOf(Kind::FillRgn).size(), 2u);
}

TEST_F(FilledFigures, ClosingWithoutACanvasOrWithABrokenFigureStillEmptiesTheStack)
{
    const std::size_t live = zapra::gdi::liveRegionCount();
    fillFigure(7, 15, opening);
    drawRectangle(0, 0, 10, 10, 7, 0, 0);
    Figure_t<int, AColorType> broken(AColorType{0, fkArc}); // an arc without its points
    regionStack.top().figures.push_back(broken);
    // The arc without points makes closing report false, yet the figure must still leave the
    // stack, or it would take in every later drawing.
    EXPECT_FALSE(closeFiguresAbove(0));
    EXPECT_TRUE(regionStack.empty());

    fillFigure(7, 15, opening);
    drawRectangle(0, 0, 10, 10, 7, 0, 0);
    // With no canvas there is nothing to paint on. This does not count as a failure, so the result
    // is true, and the region handles must be released all the same.
    drawCanvas = nullptr;
    EXPECT_TRUE(closeFiguresAbove(0));
    EXPECT_TRUE(regionStack.empty());
    EXPECT_EQ(zapra::gdi::liveRegionCount(), live);
}

} // namespace
