// Fitting the measured drawing into the caller's window: the turned inner
// rectangle, margins, zoom, a given scale, centring, turning and panning;
// and the pens and fonts of a call.

#include "DrawEntryFixture.h"

#include "draw/ScaleFit.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zapra::draw;
namespace gdi = zapra::gdi;

namespace {

// For results that plain arithmetic reaches almost exactly; the table checks and the turned
// centres allow 1e-6 instead.
constexpr double tolerance = 1e-9;

// The order is left, right, top, bottom, not the left, top, right, bottom usual for Windows
// rectangles.
const ViewRect window800x400{0.0, 800.0, 0.0, 400.0};

// measureAndFit takes the view, the angle and the extents from globals, so each test sets those
// and reads back scale and origin. The default drawing is 40 wide and 500 high with world x 0 on
// its axis.
class ScaleFit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        workingView = zapra::test::makeView(u"/opt/zapra");
        drawAngle = 0;
        setExtents({-20.0, 20.0, 0.0, 500.0});
    }
    void TearDown() override
    {
        // The globals outlive the fixture and would reach the next test. The fonts are deleted
        // here even after tests that created none.
        workingView = {};
        drawAngle = 0;
        listExtents = dimensionExtents = balloonExtents = Extents_t{};
        deleteFonts();
    }

    // With all three extents equal, dimensions and balloons ask for no room beyond the drawing; a
    // test that wants margins widens one of them afterwards.
    static void setExtents(const Extents_t &extents)
    {
        listExtents = extents;
        dimensionExtents = extents;
        balloonExtents = extents;
    }

    struct Fit
    {
        double scale;
        gdi::PointF origin;
    };
    // The scale goes in and comes out through the same variable: 0 asks for a fitted scale, any
    // other value is kept as given.
    static Fit fit(double givenScale = 0.0, bool stacked = false)
    {
        Fit result{givenScale, {}};
        measureAndFit(window800x400, false, result.origin, result.scale, stacked);
        return result;
    }
};

void expectRect(const ViewRect &actual, const ViewRect &expected, double within)
{
    EXPECT_NEAR(actual.left, expected.left, within);
    EXPECT_NEAR(actual.right, expected.right, within);
    EXPECT_NEAR(actual.top, expected.top, within);
    EXPECT_NEAR(actual.bottom, expected.bottom, within);
}

TEST_F(ScaleFit, TheTurnedWindow)
{
    // At 45 degrees both half sides blend to 300, the mean of 400 and 200. Times k that is 141.4,
    // and a square of that half side has a half diagonal of 200, so its turned corners just touch
    // the window's top and bottom.
    const double k = 0.4714045207910317; // 200 / (300 · √2)
    const struct
    {
        std::int32_t angle;
        ViewRect expected;
    } cases[] = {
        {0, {0.0, 800.0, 0.0, 400.0}},
        {180, {0.0, 800.0, 0.0, 400.0}},
        {90, {200.0, 600.0, -200.0, 600.0}},
        {-90, {200.0, 600.0, -200.0, 600.0}},
        {45, {400.0 - 300.0 * k, 400.0 + 300.0 * k, 200.0 - 300.0 * k, 200.0 + 300.0 * k}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        // The global is kept equal to the argument, since helpers such as rotatedX take no angle
        // of their own.
        drawAngle = c.angle;
        expectRect(fitRotatedWindow(window800x400, c.angle), c.expected, 1e-6);
    }
    // The 45-degree square has a side of about 283.
    drawAngle = 45;
    const ViewRect square = fitRotatedWindow(window800x400, 45);
    EXPECT_NEAR(square.right - square.left, 282.84, 0.01);
}

TEST(NormalisedAngle, TheSameTurnWithinAHalfCircleEachWay)
{
    // Results lie above -180 and up to 180 inclusive, so -180 becomes 180 and 540 does too.
    const std::pair<std::int32_t, std::int32_t> cases[] = {
        {0, 0}, {90, 90}, {180, 180}, {-180, 180}, {270, -90}, {-270, 90}, {361, 1}, {540, 180}, {-90, -90},
    };
    for (const auto &[angle, normalised] : cases)
        EXPECT_EQ(normalisedAngle(angle), normalised) << angle;
}

TEST_F(ScaleFit, TheFitTable)
{
    // A drawing 40 wide and 500 high in a window 800 wide and 400 high.
    const struct
    {
        // Upright, 400 / 500 = 0.8 is smaller than 800 / 40. A given 0.5 draws 250 high, leaving
        // (400 - 250) / 2 = 75 above. Pans are thousandths of the window with the sign turned
        // round: 100 moves the origin by -80, to 320.
        const char *what;
        std::int32_t angle;
        float zoom;
        std::int32_t panX, panY;
        double given;
        double scale;
        gdi::PointF origin;
    } cases[] = {
        {"upright: the height limits", 0, 1.0F, 0, 0, 0.0, 0.8, {400.0, 0.0}},
        {"zoom 2 doubles", 0, 2.0F, 0, 0, 0.0, 1.6, {400.0, -200.0}},
        {"a given scale is not zoomed", 0, 2.0F, 0, 0, 0.5, 0.5, {400.0, 75.0}},
        {"pan a tenth of the width left", 0, 1.0F, 100, 0, 0.0, 0.8, {320.0, 0.0}},
        {"pan the window's height down", 0, 1.0F, 0, -1000, 0.0, 0.8, {400.0, 400.0}},
        {"a quarter turn: 400 wide, 800 high", 90, 1.0F, 0, 0, 0.0, 1.6, {0.0, 200.0}},
        {"45 degrees: a square of about 283", 45, 1.0F, 0, 0, 0.0, 282.842712474619 / 500.0, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        drawAngle = c.angle;
        workingView.Zoom = c.zoom;
        workingView.PanX = c.panX;
        workingView.PanY = c.panY;
        const Fit result = fit(c.given);
        EXPECT_NEAR(result.scale, c.scale, 1e-6);
        // The table holds no origin for 45 degrees; the centre test below covers that angle.
        if (c.angle != 45) {
            EXPECT_NEAR(result.origin.x, c.origin.x, 1e-6);
            EXPECT_NEAR(result.origin.y, c.origin.y, 1e-6);
        }
    }
}

TEST_F(ScaleFit, TheCentreOfTheDrawingStaysAtTheWindowCentreWhenTurned)
{
    // Besides the quarter turns this takes angles in between, where the inner rectangle is blended
    // and an error in the origin would show.
    for (std::int32_t angle : {0, 30, 45, 90, 120, -135, 180}) {
        drawAngle = angle;
        const Fit result = fit();
        // World centre (0, 250) at the fitted scale, turned, plus the origin.
        const double cx = result.origin.x + rotatedX(0.0, 250.0 * result.scale);
        const double cy = result.origin.y + rotatedY(0.0, 250.0 * result.scale);
        EXPECT_NEAR(cx, 400.0, 1e-6) << angle;
        EXPECT_NEAR(cy, 200.0, 1e-6) << angle;
    }
}

TEST_F(ScaleFit, AnglesBeyondAHalfTurnFitLikeTheirEquals)
{
    // Turned by 270 degrees the drawing stands as at -90; the blend of the
    // fit must not see 270 (it would leave a rectangle of height 0).
    drawAngle = normalisedAngle(270);
    const Fit turned = fit();
    drawAngle = -90;
    const Fit quarter = fit();
    // 1.6 is the quarter-turn value, 800 / 500; comparing the two fits alone would also pass if
    // both were wrong.
    EXPECT_NEAR(turned.scale, 1.6, tolerance);
    EXPECT_NEAR(turned.scale, quarter.scale, tolerance);
    EXPECT_NEAR(turned.origin.x, quarter.origin.x, tolerance);
}

TEST_F(ScaleFit, DimensionsAndBalloonsGetRoomBesideAndBelow)
{
    // Compared with the drawing, the dimensions reach 40 further left and 100 further down, and
    // the balloons 30 further right.
    dimensionExtents = {-60.0, 20.0, 0.0, 600.0};
    balloonExtents = {-20.0, 50.0, 0.0, 500.0};
    const Fit result = fit();
    // Width 800 - 40 - 30 left for 40 mm; height 400 - 100 for 500 mm.
    EXPECT_NEAR(result.scale, 0.6, tolerance);
    // The margins are not scaled. At 0.6 the drawing is 24 wide and is centred in the remaining
    // 730, after the left margin of 40; the last 12 lead from its left edge to world x 0. That
    // makes 405.
    EXPECT_NEAR(result.origin.x, 40.0 + (730.0 - 24.0) * 0.5 + 12.0, tolerance);
}

TEST_F(ScaleFit, StackedViewsShareTheirAxis)
{
    setExtents({-10.0, 30.0, 0.0, 100.0});
    const Fit result = fit(0.0, true);
    // Stacking widens the extents to the larger side, and writes them back, so that x 0 is the
    // middle. Unstacked, the origin would lie at 360: (800 - 160) / 2 + 40.
    EXPECT_EQ(listExtents.minX, -30.0);
    EXPECT_EQ(listExtents.maxX, 30.0);
    EXPECT_NEAR(result.scale, 4.0, tolerance);
    EXPECT_NEAR(result.origin.x, 400.0, tolerance) << "world x 0 at the window's centre";
}

TEST_F(ScaleFit, DrawingsWithoutExtentAlongAnAxis)
{
    // Width and height are both 0 here, so dividing by them would give an infinite scale or an
    // origin that is no number.
    setExtents({});
    workingView.Zoom = 2.0F;
    Fit result = fit();
    EXPECT_EQ(result.scale, 2.0) << "nothing to fit: scale 1, zoomed";
    EXPECT_TRUE(std::isfinite(result.origin.x) && std::isfinite(result.origin.y));

    workingView.Zoom = 1.0F;
    setExtents({0.0, 0.0, 0.0, 100.0});
    result = fit();
    EXPECT_NEAR(result.scale, 4.0, tolerance) << "a vertical line: the height decides";
    EXPECT_NEAR(result.origin.x, 400.0, tolerance);
}

TEST_F(ScaleFit, NoRoomLeft)
{
    // The dimensions stick out 1980 on each side, more than the whole 800 of the window, so the
    // width left over is negative.
    dimensionExtents = {-2000.0, 2000.0, -1000.0, 1500.0};
    try {
        fit();
        FAIL() << "no error";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "drawing region too small");
    }
    // Back to a drawing that fits, so that the second error can come only from the window without
    // width or height.
    setExtents({-20.0, 20.0, 0.0, 500.0});
    gdi::PointF origin;
    double scale = 0.0;
    EXPECT_THROW(measureAndFit({10.0, 10.0, 5.0, 5.0}, false, origin, scale, false), std::runtime_error)
        << "an empty window";
}

TEST_F(ScaleFit, PensByPrinting)
{
    workingView.PrintPenWidth = 5;
    workingView.PrintPenWidthOther = 2;
    setPenWidths();
    // The view's widths of 5 and 2 count only while printing; on screen both pens are 1 wide.
    EXPECT_EQ(penWidth, 1.0);
    EXPECT_EQ(penWidthOther, 1.0);
    workingView.Printing = 1;
    setPenWidths();
    EXPECT_EQ(penWidth, 5.0);
    EXPECT_EQ(penWidthOther, 2.0);
    // TearDown does not restore the pen widths, so the test has to.
    penWidth = penWidthOther = 1.0;
}

TEST_F(ScaleFit, FontsStayUprightAndGrowForPrint)
{
    const struct
    {
        // Escapements are tenths of a degree. The main font follows the angle and flips by 1800
        // beyond a quarter turn, so 120 gives 1200 - 1800 = -600. The vertical font adds 900 and
        // is brought back the same way: at -120, 600 + 900 - 1800 = -300. Printing makes the
        // height five times as large, except in a preview.
        std::int32_t angle;
        std::uint8_t printing, preview;
        std::int32_t main, vertical, height;
    } cases[] = {
        {0, 0, 0, 0, 900, -10},      {120, 0, 0, -600, 300, -10},  {-120, 0, 0, 600, -300, -10},
        {90, 0, 0, 900, 0, -10},     {0, 1, 0, 0, 900, -50},       {0, 1, 1, 0, 900, -10},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.angle);
        drawAngle = c.angle;
        workingView.Printing = c.printing;
        workingView.Preview = c.preview;
        createFonts();
        EXPECT_EQ(mainFont.escapement, c.main);
        EXPECT_EQ(verticalFont.escapement, c.vertical);
        EXPECT_EQ(verticalUnderlinedFont.escapement, c.vertical);
        EXPECT_TRUE(verticalUnderlinedFont.underline);
        EXPECT_FALSE(mainFont.underline);
        EXPECT_EQ(mainFont.height, c.height);
        EXPECT_EQ(mainFont.face, "Courier New");
    }
}

TEST_F(ScaleFit, TheCanvasOfACall)
{
    zapra::gdi::RecordingDeviceContext dc;
    // Starts from an alignment other than the expected one, so the check fails if setupCanvas
    // leaves it alone.
    dc.setTextAlign(zapra::gdi::TA_BOTTOM);
    dc.setMapMode(zapra::gdi::MapMode::Anisotropic);
    // Has to come before setupCanvas, which selects mainFont into the canvas.
    createFonts();
    setupCanvas(dc);
    EXPECT_EQ(dc.brush().style, zapra::gdi::BrushStyle::bsClear);
    EXPECT_EQ(dc.font(), mainFont);
    EXPECT_EQ(dc.textAlign(), zapra::gdi::TA_LEFT);
    // Equal window and viewport extents map one logical unit to one device unit.
    EXPECT_EQ(dc.windowExt(), (zapra::gdi::Size{1800, 1800}));
    EXPECT_EQ(dc.viewportExt(), (zapra::gdi::Size{1800, 1800}));
}

} // namespace
