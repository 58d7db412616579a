// Dimensions, position balloons, weld symbols and elevation marks drawn from
// hand-filled layout states onto the recording context, at scale 1 with the
// drawing origin at the device origin (device = world, truncated).

#include "DrawEntryFixture.h"

#include "draw/Annotations.h"
#include "draw/DrawState.h"
#include "draw/LayoutState.h"
#include "draw/TextPrimitives.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <cmath>
#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;
namespace gdi = zapra::gdi;
using Kind = gdi::RecordedCall::Kind;

namespace {

// One recorded TextOut cut down to what the tests compare: the text, its reference point in device
// units, the GDI alignment flags and the font's escapement in tenths of a degree, so 900 is a
// quarter turn.
struct Text
{
    std::u16string text;
    gdi::Point at;
    std::uint32_t align = 0;
    std::int32_t escapement = 0;
};

// Fixture that fills the library's working records and layout state by hand instead of running a
// layout. The tests then call one drawing function and read the result back from the recording
// context. Those records are globals, so they are cleared both before and after a test.
class Annotations : public DrawFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because it sets the canvas, the fonts and scale 1 before the text
        // measurements below are taken.
        DrawFixture::SetUp();
        resetLayoutState();
        clearWeldSymbols();
        weldSizeText.clear();
        referencePoint = {};
        workingView = makeView(u"/tmp");
        workingDimensions = makeDimensions();
        // Lower-case m is the default because it leaves out the elevation marks; tests that want
        // these, or the upper-case layout, set the code themselves.
        setPadded(workingView.UnitCode, u"m");
        // setPadded blanks the last element of a field too. The records are written here directly,
        // so the text ends have to be set before drawing code reads them.
        forceTextEnds(workingParts, workingView);
        // The expected positions are built from measured sizes rather than fixed numbers, so they
        // follow the metrics the recording context reports.
        measureText(u"X", 1.0, &H, nullptr);
        measureText(u"XX", 1.0, &hXX, &wXX);
        a = 1.4 * H;
    }
    void TearDown() override
    {
        resetLayoutState();
        clearWeldSymbols();
        weldSizeText.clear();
        DrawFixture::TearDown();
    }

    // Appends one dimension segment. The value is independent of the two lengths, so a test can
    // give a 5 unit segment the text 123. chainLength keeps the largest end: after ends of 100,
    // 300 and 600 it is 600.
    void entry(std::int32_t x, std::int32_t from, std::int32_t to, std::int32_t value)
    {
        DimensionChainEntry &e = appendDimensionEntry();
        e.x = x;
        e.fromLength = from;
        e.toLength = to;
        e.value = value;
        chainLength = std::max(chainLength, to);
    }
    // Appends one position mark; a balloonY of 0 leaves the balloon at the mark's own height.
    void mark(std::int32_t x, std::int32_t y, const char *text, std::int32_t balloonY = 0)
    {
        PositionMark &m = appendPositionMark();
        m.x = x;
        m.y = y;
        m.balloonY = balloonY;
        // Copies at most three characters and not the terminating zero, so the end of a shorter
        // text depends on the mark having been appended cleared.
        std::copy(text, text + std::min<std::size_t>(std::strlen(text), 3), m.text);
    }
    // Changes one field of the working view. The padding overwrites the field's last element with
    // a blank, hence the text ends are set again after it.
    template <std::size_t N>
    void set(char16_t (&field)[N], std::u16string_view text)
    {
        setPadded(field, text);
        forceTextEnds(workingParts, workingView);
    }

    std::vector<Text> texts() const
    {
        std::vector<Text> out;
        for (const gdi::RecordedCall &c : dc.callsOf(Kind::TextOut))
            out.push_back({c.text, c.points[0], c.textAlign, c.font.escapement});
        return out;
    }
    // Returns the first text drawn that matches exactly, or null. The list is static so that the
    // pointer outlives the call; each call refills it.
    const Text *findText(const std::u16string &text) const
    {
        static std::vector<Text> found;
        found = texts();
        const auto it = std::find_if(found.begin(), found.end(), [&](const Text &t) { return t.text == text; });
        return it == found.end() ? nullptr : &*it;
    }
    int countText(const std::u16string &text) const
    {
        const std::vector<Text> all = texts();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const Text &t) { return t.text == text; }));
    }
    // Compares exact device points but accepts either direction, so a test does not depend on
    // which end of a line is drawn first.
    bool hasLine(gdi::Point from, gdi::Point to) const
    {
        for (const gdi::RecordedCall &c : dc.callsOf(Kind::LineTo))
            if ((c.points[0] == from && c.points[1] == to) || (c.points[0] == to && c.points[1] == from))
                return true;
        return false;
    }
    // Cuts towards zero as the conversion to device units does: -1.5 becomes -1, not -2.
    static std::int32_t t(double v) { return static_cast<std::int32_t>(std::trunc(v)); }

    // Height of one line of text at factor 1; most expected offsets are multiples of it.
    double H = 0.0;
    double hXX = 0.0;
    // Together with hXX the size of a two-character text, from whose diagonal the balloon radius
    // follows.
    double wXX = 0.0;
    // Spacing of the dimension columns, 1.4 text heights: the first line stands 2a left of the
    // extents and the second another 1.2a further.
    double a = 0.0;
};

// ---------------------------------------------------------------- dimensions

TEST_F(Annotations, SegmentTextsInMillimetresAndInches)
{
    // In inches the same segment reads 350 / 25.4 = 13.7795, written with three decimals as
    // 13.780.
    entry(0, 0, 350, 350);
    set(workingView.UnitCode, u"M");
    drawDimensions();
    const Text *metric = findText(u"350");
    ASSERT_NE(metric, nullptr);
    EXPECT_EQ(metric->escapement, 900) << "along the line";
    // 14 is TA_CENTER (6) plus TA_BOTTOM (8): centred on the segment and standing on the line.
    EXPECT_EQ(metric->align, 14u);

    dc.clear();
    set(workingView.UnitCode, u"I");
    drawDimensions();
    EXPECT_NE(findText(u"13.780"), nullptr);
    EXPECT_EQ(findText(u"350"), nullptr);
}

TEST_F(Annotations, AShortMetricTextStandsRightAlignedBesideTheLine)
{
    runningExtents.minX = -50.0;
    entry(0, 0, 50, 50);
    drawDimensions();
    const double X1 = -50.0 - 2.0 * a;
    const Text *text = findText(u"50");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->escapement, 0) << "horizontal";
    EXPECT_EQ(text->align, 2u);
    // Alignment 2 is TA_RIGHT with the reference point at the top, so the text ends 0.2H left of
    // the line, and half a text height is taken off the segment's middle, 25, to centre it
    // vertically.
    EXPECT_EQ(text->at.x, t(X1 - 0.2 * H));
    EXPECT_EQ(text->at.y, t(25.0 - 0.5 * H));
}

TEST_F(Annotations, ShortSegmentsGetTheirLongTextsAcross)
{
    // The segment is drawn 5 units long but labelled 123, so the text cannot fit along it and is
    // centred across the line instead.
    entry(0, 0, 5, 123);
    set(workingView.UnitCode, u"M");
    drawDimensions();
    const Text *text = findText(u"123");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->escapement, 0);
    EXPECT_EQ(text->align, 6u);
}

TEST_F(Annotations, FeetAndInches)
{
    const struct
    {
        char16_t unit;
        std::int32_t length;
        std::u16string text;
    } cases[] = {{u'I', 3048, u"10.00'-0.00"}, {u'I', 1524, u"5.00'-0.00"}, {u'i', 1000, u"3.00'-3.37"},
                 {u'M', 3048, u"3048"},          {u'x', -12, u"-12"},         {u'I', 0, u"0.00'-0.00"}};
    for (const auto &c : cases) {
        workingView.UnitCode[0] = c.unit;
        EXPECT_EQ(formatFeetInch(c.length), c.text) << c.length;
    }
}

TEST_F(Annotations, TotalHeightUnlessTheSupportStandsOnARoller)
{
    runningExtents.minX = -50.0;
    entry(0, 0, 400, 400);
    set(workingView.TotalHeightText, u" 1234 ");
    drawDimensions();
    const Text *total = findText(u"1234");
    ASSERT_NE(total, nullptr);
    // The total height stands in the second column, 1.2a left of the segment column.
    const double X2 = -50.0 - 2.0 * a - 1.2 * a;
    double h = 0.0;
    measureVerticalText(u"X1234X", 1.0, &h, nullptr);
    // The blanks around 1234 are dropped. The text is centred at half the chain of 400, moved left
    // by half the height measured with an X on either side.
    EXPECT_EQ(total->at, (gdi::Point{t(X2 - 0.5 * h), 200}));
    EXPECT_EQ(total->align, 6u);
    EXPECT_TRUE(hasLine({t(X2), 400}, {t(-0.25 * H), 400})) << "bottom reference line to the rod";

    dc.clear();
    set(workingView.BearingCode, u"R");
    drawDimensions();
    EXPECT_EQ(findText(u"1234"), nullptr);
}

TEST_F(Annotations, TheTopReferenceLineByArrangement)
{
    runningExtents.minX = -50.0;
    entry(30, 0, 400, 400);
    const double X1 = -50.0 - 2.0 * a;
    const double X2 = X1 - 1.2 * a;
    // For E and T the line runs on to a quarter text height short of the first entry's x, here 30;
    // for D it stops a beyond the segment column.
    const double xFirst = 30.0 - 0.25 * H;
    for (const char16_t *code : {u"E", u"T"}) {
        dc.clear();
        // The columns are measured from minX, so each pass has to start from the same extents to
        // give comparable positions.
        runningExtents = Extents_t{-50.0, 0.0, 0.0, 0.0};
        set(workingView.SuspensionCode, code);
        drawDimensions();
        EXPECT_TRUE(hasLine({t(X2), 0}, {t(xFirst), 0})) << char(code[0]);
    }
    dc.clear();
    runningExtents = Extents_t{-50.0, 0.0, 0.0, 0.0};
    set(workingView.SuspensionCode, u"D");
    drawDimensions();
    EXPECT_TRUE(hasLine({t(X2), 0}, {t(X1 + a), 0}));
    EXPECT_FALSE(hasLine({t(X2), 0}, {t(xFirst), 0}));
}

TEST_F(Annotations, ImperialColumnsMoveLeftForTwoRodsAndTrapezes)
{
    runningExtents.minX = -50.0;
    entry(0, 0, 400, 400);
    set(workingView.UnitCode, u"i");
    set(workingView.SuspensionCode, u"E");
    drawDimensions();
    const Text *plain = findText(u"15.748");
    ASSERT_NE(plain, nullptr);
    // 400 mm are 15.748 inches. The position is kept as a number because the next search refills
    // the list that plain points into.
    const std::int32_t x = plain->at.x;
    dc.clear();
    runningExtents = Extents_t{-50.0, 0.0, 0.0, 0.0};
    set(workingView.SuspensionCode, u"T");
    drawDimensions();
    ASSERT_NE(findText(u"15.748"), nullptr);
    EXPECT_EQ(findText(u"15.748")->at.x, t(-50.0 - 4.0 * a)) << "2a further left";
    EXPECT_EQ(x, t(-50.0 - 2.0 * a));
}

TEST_F(Annotations, TheClampEntryIsNoSegment)
{
    // The values differ from the segment lengths of 100, 200 and 300, so a text found shows which
    // entry it came from.
    entry(0, 0, 100, 111);
    entry(0, 100, 300, 222);
    entry(0, 300, 600, 333);
    clampDimensionIndex = 1;
    clampPlaced = 1;
    pipeLevelY = 900;
    drawDimensions();
    EXPECT_EQ(countText(u"111"), 1);
    EXPECT_EQ(countText(u"333"), 1);
    // The clamp's value is written once, by the clamp dimension, at the
    // pipe level less half of it, not in the middle of its segment (200).
    ASSERT_EQ(countText(u"222"), 1);
    // Half of 222 is 111, which puts the text at 789.
    EXPECT_EQ(findText(u"222")->at.y, 900 - 111);
    // 111 + 222 + 333: the clamp's value still counts in the total although it is left out of the
    // segment texts.
    EXPECT_NE(findText(u"666"), nullptr) << "the sum of the chain";
}

TEST_F(Annotations, ClampDimensionFromTheTop)
{
    runningExtents.minX = -50.0;
    entry(0, 0, 100, 100);
    entry(0, 100, 300, 200);
    clampDimensionIndex = 1;
    clampPlaced = 0;
    // D is the pipe level less the clamp's value, 500 − 200 = 300. The R bearing set below
    // suppresses the ordinary total height, so the 777 found comes from the clamp dimension.
    pipeLevelY = 500;
    pipeDimensionX = -80;
    set(workingView.UnitCode, u"M");
    set(workingView.TotalHeightText, u"777");
    set(workingView.BearingCode, u"R");
    drawDimensions();
    // v 200, P 500, D 300
    const Text *top = findText(u"777");
    const Text *clamp = findText(u"200");
    ASSERT_NE(top, nullptr);
    ASSERT_NE(clamp, nullptr);
    EXPECT_EQ(top->at.y, 150) << "half of D";
    EXPECT_EQ(clamp->at.y, 400) << "P less half of v";
    EXPECT_EQ(clamp->at.x, top->at.x);
    EXPECT_EQ(countText(u"200"), 1) << "not among the segments";
    bool reference = false;
    // Only the height and the right-hand end are checked; where the reference line starts is left
    // open.
    for (const gdi::RecordedCall &c : dc.callsOf(Kind::LineTo))
        reference |= c.points[0].y == 300 && c.points[1].y == 300 && c.points[1].x == t(-80.0 - 0.5 * a);
    EXPECT_TRUE(reference) << "reference line at D to the pipe's dimension x";
}

TEST_F(Annotations, UpwardDimension)
{
    runningExtents.minX = -50.0;
    entry(0, 0, 400, 400);
    // An odd negative height shows the rounding: integer division cuts -301 / 2 to -150, where
    // rounding down would give -151.
    upwardHeight = -301;
    upwardDimensionEndX = 120;
    drawDimensions();
    const Text *up = findText(u"301");
    ASSERT_NE(up, nullptr);
    EXPECT_EQ(up->at.y, -150) << "U div 2";
    const double X2 = -50.0 - 3.2 * a;
    EXPECT_TRUE(hasLine({t(X2), -301}, {120, -301}));
}

TEST_F(Annotations, SpanOfATwoRodSupport)
{
    entry(0, 0, 400, 400);
    cursorLeft = {-300, 400};
    cursorRight = {300, 400};
    cursorMain = {0, 400};
    set(workingView.SuspensionCode, u"T");
    set(workingView.UnitCode, u"M");
    workingDimensions.Span = 600;
    drawDimensions();
    const Text *span = findText(u"600");
    ASSERT_NE(span, nullptr);
    EXPECT_EQ(span->at.x, 0);
    EXPECT_EQ(span->align, 14u);
    EXPECT_EQ(span->escapement, 0);

    EXPECT_TRUE(hasLine({-300, t(span->at.y)}, {300, t(span->at.y)}));

    dc.clear();
    // The rods stay at -300 and 300, so the missing text shows that the written span comes from
    // the dimensions record and not from the rod positions.
    workingDimensions.Span = 0;
    drawDimensions();
    EXPECT_EQ(countText(u"600"), 0) << "no span";

    dc.clear();
    workingDimensions.Span = 600;
    set(workingView.UnitCode, u"I");
    drawDimensions();
    // 600 / 25.4 is 23.622, written with two decimals here where the segment texts have three.
    EXPECT_NE(findText(u"23.62"), nullptr);
}

TEST_F(Annotations, EntriesBeyondTheChainReadAsCleared)
{
    entry(0, 0, 100, 100);
    // Written past the end of the chain without appending, so the count stays 1 and a read that
    // ignored the count would bring up 999.
    dimensionChain[5].value = 999;
    clampDimensionIndex = 5;
    clampPlaced = 1;
    pipeLevelY = 100;
    drawDimensions();
    EXPECT_EQ(findText(u"999"), nullptr);
    clampDimensionIndex = 1000;
    dimensionChainCount = 0;
    dc.clear();
    drawDimensions();
    EXPECT_EQ(findText(u"999"), nullptr);
}

// ---------------------------------------------------------------- balloons

/// Centres of the recorded circles.
std::vector<gdi::Point> circleCentres(const gdi::RecordingDeviceContext &dc)
{
    std::vector<gdi::Point> out;
    // The corners are added in 64 bits because two coordinates near the int32 limit would overflow
    // a 32-bit sum.
    for (const gdi::RecordedCall &c : dc.callsOf(Kind::Ellipse))
        out.push_back({static_cast<std::int32_t>((std::int64_t{c.points[0].x} + c.points[1].x) / 2),
                       static_cast<std::int32_t>((std::int64_t{c.points[0].y} + c.points[1].y) / 2)});
    return out;
}

TEST_F(Annotations, BalloonsOfCloseMarksFormAChain)
{
    drawScale = 2.0;
    mark(0, 100, "01");
    mark(0, 101, "02");
    mark(0, 102, "03");
    mark(0, 300, "04");
    drawPositionBalloons();
    EXPECT_EQ(drawScale, 2.0) << "the scale is put back";
    // Balloon radius: 5/11 of the diagonal of a two-character text.
    const double r = std::sqrt(wXX * wXX + hXX * hXX) * 5.0 / 11.0;
    const std::vector<gdi::Point> centres = circleCentres(dc);
    ASSERT_EQ(centres.size(), 4u);
    // At scale 2 the first three marks fall at 200, 202 and 204, closer than a balloon's diameter,
    // so each balloon is pushed to touch the one above.
    const std::int32_t k2 = t(200 + 2.0 * r);
    // Continues from the truncated k2. Working out 200 + 4r in one step could be one unit off,
    // since the fraction is dropped at every balloon.
    const std::int32_t k3 = t(k2 + 2.0 * r);
    EXPECT_EQ(centres[0].y, 200);
    EXPECT_EQ(centres[1].y, k2);
    EXPECT_EQ(centres[2].y, k3);
    EXPECT_EQ(centres[3].y, 600) << "far enough below";
}

TEST_F(Annotations, ABalloonYMovesTheBalloonNotTheLeader)
{
    runningExtents.maxX = 40.0;
    mark(10, 100, "05", 160);
    drawPositionBalloons();
    const std::vector<gdi::RecordedCall> lines = dc.callsOf(Kind::LineTo);
    ASSERT_EQ(lines.size(), 1u);
    // The leader keeps its start at the mark; its other end goes to the balloon's height.
    EXPECT_EQ(lines[0].points[0], (gdi::Point{10, 100}));
    EXPECT_EQ(lines[0].points[1].y, 160);
    ASSERT_EQ(circleCentres(dc).size(), 1u);
    EXPECT_EQ(circleCentres(dc)[0].y, 160);
}

TEST_F(Annotations, BalloonTextsLoseALeadingZero)
{
    mark(0, 0, "00");
    mark(0, 100, "05");
    mark(0, 200, "12");
    drawPositionBalloons();
    std::vector<std::u16string> shown;
    for (const Text &text : texts())
        shown.push_back(text.text);
    // One leading zero is dropped, so 00 still shows a 0 and 12 is unchanged.
    EXPECT_EQ(shown, (std::vector<std::u16string>{u"0", u"5", u"12"}));
    // The zero is overwritten with a blank in the stored mark, so a second drawing starts from the
    // changed text.
    EXPECT_STREQ(positionMarks[1].text, " 5") << "the mark itself is changed";
    EXPECT_EQ(texts()[0].align, 6u);
}

TEST_F(Annotations, LowerCaseUnitsPutTheColumnNearer)
{
    runningExtents.maxX = 100.0;
    mark(0, 0, "01");
    set(workingView.UnitCode, u"M");
    drawPositionBalloons();
    const std::int32_t upper = dc.callsOf(Kind::LineTo)[0].points[1].x;
    for (const char16_t *code : {u"m", u"i"}) {
        dc.clear();
        runningExtents.maxX = 100.0;
        set(workingView.UnitCode, code);
        drawPositionBalloons();
        // Both ends are truncated to whole device units, which accounts for the tolerance of 1.
        EXPECT_NEAR(upper - dc.callsOf(Kind::LineTo)[0].points[1].x, 2.0 * wXX, 1.0) << char(code[0]);
    }
}

TEST_F(Annotations, NoMarksNoBalloons)
{
    drawPositionBalloons();
    EXPECT_TRUE(dc.calls().empty());
}

TEST_F(Annotations, TheScaleIsPutBackWhenAPrimitiveFails)
{
    mark(0, 0, "01");
    drawScale = 3.0;
    // Without a canvas a primitive throws in the middle of the drawing, so the scale has to be
    // restored on the exception path as well.
    drawCanvas = nullptr;
    EXPECT_THROW(drawPositionBalloons(), std::logic_error);
    EXPECT_EQ(drawScale, 3.0);
}

TEST_F(Annotations, KeysBeyondTheDeviceRangeAreHeld)
{
    drawScale = 1e6;
    // 2000000000 times the scale of 1e6 is far beyond int32. Both keys are held at the limit, so
    // the second balloon cannot be pushed below the first.
    mark(0, 2000000000, "01");
    mark(0, 2000000000, "02");
    drawPositionBalloons();
    const std::vector<gdi::Point> centres = circleCentres(dc);
    ASSERT_EQ(centres.size(), 2u);
    EXPECT_EQ(centres[1].y, centres[0].y) << "held at the int32 limit";
}

// ---------------------------------------------------------------- weld symbols and level marks

TEST_F(Annotations, AWeldSymbolWithoutTextDrawsNothing)
{
    drawWeldSymbols(H);
    // The support's weld size is empty after SetUp, so there is nothing for a blank text to fall
    // back on. These two symbols stay in the list and still draw nothing in the last pass.
    addWeldSymbol({0, 10.0, 20.0, u""});
    addWeldSymbol({2, 10.0, 20.0, u"  "});
    drawWeldSymbols(H);
    EXPECT_TRUE(dc.calls().empty());

    addWeldSymbol({2, 10.0, 20.0, u"5"});
    drawWeldSymbols(H);
    EXPECT_EQ(countText(u" 5"), 1);
    ASSERT_NE(findText(u" 5"), nullptr);
    EXPECT_EQ(findText(u" 5")->align, 2u) << "reference line to the right";
}

TEST_F(Annotations, WeldSymbolGeometry)
{
    // The symbol is measured in fortieths of the text height, so a height of 40 makes one unit one
    // device unit. The pole rises 74 units from the reference line: 90 − 74 = 16.
    drawWeldSymbolRight(0.0, 0.0, u"4", 40.0); // u = 1
    EXPECT_TRUE(hasLine({0, 0}, {140, 90}));
    EXPECT_TRUE(hasLine({140, 90}, {280, 90}));
    EXPECT_TRUE(hasLine({164, 90}, {192, 118}));
    EXPECT_TRUE(hasLine({140, 90}, {140, 16})) << "flag pole";
    ASSERT_NE(findText(u" 4"), nullptr);
    EXPECT_EQ(findText(u" 4")->at, (gdi::Point{280, 90}));

    dc.clear();
    drawWeldSymbolLeft(0.0, 0.0, u"4", 40.0);
    EXPECT_TRUE(hasLine({0, 0}, {-140, 90}));
    EXPECT_TRUE(hasLine({-140, 90}, {-280, 90}));
    ASSERT_NE(findText(u" 4"), nullptr);
    // Mirrored in x. The text now starts at the outer end with left alignment, where the
    // right-hand symbol's text ends there with right alignment, so both lie over the reference
    // line.
    EXPECT_EQ(findText(u" 4")->at, (gdi::Point{-280, 90}));
    EXPECT_EQ(findText(u" 4")->align, 0u);
}

TEST_F(Annotations, TheFieldWeldFlagStandsUprightInATurnedDrawing)
{
    // Returns the end of the first line drawn, which is the pole. If nothing is drawn the result
    // is the origin, which fails the comparisons with -74.
    const auto flag = [&](std::int32_t angle) {
        setUpDrawState(dc, angle);
        dc.clear();
        drawFieldWeldFlag(0.0, 0.0, 1.0, 7);
        const std::vector<gdi::RecordedCall> pole = dc.callsOf(Kind::LineTo);
        return pole.empty() ? gdi::Point{} : pole[0].points[1];
    };
    EXPECT_EQ(flag(0), (gdi::Point{0, -74}));
    const gdi::Point turned = flag(180);
    EXPECT_NEAR(turned.x, 0, 1);
    EXPECT_NEAR(turned.y, -74, 1) << "negated, so the turn sets it upright";
    const gdi::Point quarter = flag(90);
    EXPECT_NEAR(quarter.x, -74, 1) << "not negated at 90 degrees";
    EXPECT_NEAR(quarter.y, 0, 1);
}

TEST_F(Annotations, TwoRodWeldSymbolsByTheRodDistance)
{
    weldSizeText = u"6";
    set(workingView.SuspensionCode, u"D");
    const double u = H / 40.0;
    const struct
    {
        double x;
        bool side;
        int symbols;
    } cases[] = {
        {100.0 * u, false, 0}, {200.0 * u, false, 1}, {300.0 * u, false, 2},
        {100.0 * u, true, 1},  {200.0 * u, true, 2},  {300.0 * u, true, 3},
    };
    for (const auto &c : cases) {
        dc.clear();
        // Rounded up so that the whole-number position does not fall below the intended multiple
        // of u. In the side view each distance gives one symbol more.
        cursorRight.x = static_cast<std::int32_t>(std::ceil(c.x));
        workingView.SideView = c.side ? 1 : 0;
        drawWeldSymbols(H);
        EXPECT_EQ(countText(u" 6"), c.symbols) << c.x / u << "u side " << c.side;
    }
}

TEST_F(Annotations, AMountedHeightSuppressesTheStandardWeldSymbols)
{
    weldSizeText = u"6";
    addWeldSymbol({0, 5.0, 5.0, u"8"});
    set(workingView.MountedHeightText, u"1200");
    drawWeldSymbols(H);
    EXPECT_EQ(countText(u" 6"), 0);
    EXPECT_EQ(countText(u" 8"), 1) << "the list's symbols stay";
    dc.clear();
    set(workingView.MountedHeightText, u"0");
    drawWeldSymbols(H);
    EXPECT_EQ(countText(u" 6"), 1);
    dc.clear();
    set(workingView.MountedHeightText, u"12a");
    drawWeldSymbols(H);
    EXPECT_EQ(countText(u" 6"), 1) << "not a number counts as 0";
}

TEST_F(Annotations, ListWeldSymbolsByKind)
{
    weldSizeText = u"6";
    workingDimensions.Span = 1000;
    // Without a standard symbol, the one 6 counted below must come from the list entry with the
    // empty text.
    clampPlaced = 1; // no standard symbol
    const double u = H / 40.0;
    // Kind 1 only where 280u < span − (span div 2 − x) − 20, i.e. 280u < 480 + x.
    addWeldSymbol({1, 280.0 * u - 481.0, 0.0, u"1"});
    // With a span of 1000 the limit is 1000 − (500 − x) − 20 = 480 + x. At x = 280u − 481 that is
    // 280u − 1, too small; at 280u − 479 it is 280u + 1, just enough.
    addWeldSymbol({1, 280.0 * u - 479.0, 0.0, u"2"});
    addWeldSymbol({3, 0.0, 0.0, u""});
    // A kind that is not drawn is skipped even though it has a text.
    addWeldSymbol({9, 0.0, 0.0, u"9"});
    drawWeldSymbols(H);
    EXPECT_EQ(countText(u" 1"), 0);
    EXPECT_EQ(countText(u" 2"), 1);
    EXPECT_EQ(countText(u" 6"), 1) << "an empty text takes the support's weld size";
    EXPECT_EQ(countText(u" 9"), 0);
}

TEST_F(Annotations, LevelShelvesAreAtLeast100UnitsLong)
{
    EXPECT_EQ(levelShelfRight(0.0, 0.0, 40.0, 10.0), 20.0);
    EXPECT_TRUE(hasLine({0, 0}, {-12, -12}));
    EXPECT_TRUE(hasLine({20, -32}, {120, -32}));
    dc.clear();
    levelShelfRight(0.0, 0.0, 40.0, 150.0);
    EXPECT_TRUE(hasLine({20, -32}, {170, -32}));
    dc.clear();
    // Both functions return the left end of the shelf: 20 on the right side, and -20 − 100 = -120
    // on the left.
    EXPECT_EQ(levelShelfLeft(0.0, 0.0, 40.0, 0.0), -120.0);
    EXPECT_TRUE(hasLine({-20, -32}, {-120, -32}));
}

TEST_F(Annotations, LowerCaseUnitsDrawWeldsButNoLevels)
{
    entry(0, 0, 400, 400);
    weldSizeText = u"4";
    set(workingView.LevelTopLeftText, u"+12.500");
    set(workingView.LevelBottomText, u"+8.100");
    set(workingView.UnitCode, u"m");
    drawDimensions();
    EXPECT_EQ(countText(u" 4"), 1);
    EXPECT_EQ(countText(u"+12.500"), 0);
    dc.clear();
    set(workingView.UnitCode, u"M");
    drawDimensions();
    EXPECT_EQ(countText(u" 4"), 1);
    EXPECT_EQ(countText(u"+12.500"), 1);
    EXPECT_EQ(countText(u"+8.100"), 1);
    // 8 is TA_BOTTOM with left alignment, so the text starts at the reference point and stands
    // above it.
    EXPECT_EQ(findText(u"+8.100")->align, 8u) << "standing on its shelf";
}

TEST_F(Annotations, ElevationMarksOfATwoRodSupport)
{
    set(workingView.UnitCode, u"I");
    set(workingView.SuspensionCode, u"D");
    set(workingView.LevelTopLeftTextImperial, u"EL 10'");
    set(workingView.LevelTopRightTextImperial, u"EL 11'");
    twoRodStartLeft = {-300, 0};
    twoRodStartRight = {300, 0};
    drawElevationMarks(40.0, -350.0, 56.0);
    // The mark reaches from 40 left of the rod to 80 right of it, 120 in all; the same offsets
    // from 300 give 260 and 380.
    EXPECT_TRUE(hasLine({-340, 0}, {-220, 0})) << "rod mark at the left rod";
    EXPECT_TRUE(hasLine({260, 0}, {380, 0}));
    EXPECT_EQ(countText(u"EL 10'"), 1);
    EXPECT_EQ(countText(u"EL 11'"), 1);
    dc.clear();
    group74Dimension = 1;
    drawElevationMarks(40.0, -350.0, 56.0);
    // The line now starts at the rod itself and ends at -160.
    EXPECT_TRUE(hasLine({-300, 0}, {-300 + 120 + 20, 0})) << "shifted right by 120";
}

} // namespace
