/*
 * Checks how texts are aligned, blank-padded, measured, converted to inches and painted. The tests
 * set shared drawing state such as the angle, scale and origin, call a primitive, then read the
 * recorded device calls and the running extents. That state outlives a call, so the table-driven
 * tests set what a case depends on and, where they count calls or compare extents, clear the
 * recording or reopen the extents first. Expected sizes rest on the recording device's fixed
 * character measure, not on a real font.
 */
#include "DrawFixture.h"

#include "draw/FilledFigures.h"
#include "draw/TextPrimitives.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace zapra::draw;
using Kind = zapra::gdi::RecordedCall::Kind;

namespace {

// Adds to the drawing fixture a way to see which sides of the extents a text moved, and a reader
// for the single text a test expects.
class TextPrimitives : public zapra::test::DrawFixture
{
protected:
    // Minima start far up and maxima far down, so the first widening replaces them. A side still
    // at 1e9 or -1e9 afterwards was not touched.
    void openExtents() { runningExtents = {1e9, -1e9, 1e9, -1e9}; }

    zapra::gdi::RecordedCall onlyText() const
    {
        const auto texts = dc.callsOf(Kind::TextOut);
        EXPECT_EQ(texts.size(), 1u);
        // EXPECT does not stop the test, so an empty record is returned when no text was painted;
        // front() on an empty list would be undefined.
        return texts.empty() ? zapra::gdi::RecordedCall{} : texts.front();
    }
};

// Each unit is cut to one char, which keeps ASCII texts only. That is enough for the texts
// compared here.
std::string narrow(const std::u16string &text) { return std::string(text.begin(), text.end()); }

// The sum of drawing angle and font angle decides. 90 alone does not flip, while 90 + 90 = 180
// does, and so does -120.
TEST_F(TextPrimitives, AlignmentFlipsWithTheFont)
{
    struct Case
    {
        std::int32_t angle;
        std::int32_t extra;
        std::int32_t flags;
        std::int32_t expected;
    };
    // Flags are GDI alignment bits: 2 is right, 6 centre, 8 bottom, 24 baseline, and 0 left and
    // top. A flip swaps both directions, so 0 becomes 2 + 8 = 10. In 30 = 24 + 6 the centring 6
    // stays and 24 turns into 16, giving 22.
    const std::vector<Case> cases = {
        {0, 0, 0, 0},     // no flip at angle 0
        {0, 0, 10, 10},
        {180, 0, 0, 10},  // top-left becomes bottom-right
        {180, 0, 10, 0},
        {180, 0, 30, 22}, // centring stays, baseline 24 becomes 16
        {180, 0, 24, 18},
        {90, 0, 0, 0},    // the main font at 90 degrees is not turned
        {90, 90, 0, 10},  // the vertical font at 180 degrees is
        {-120, 0, 2, 8},
        {0, 90, 6, 6},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + "+" + std::to_string(c.extra) + " flags " + std::to_string(c.flags));
        drawAngle = c.angle;
        EXPECT_EQ(adjustTextAlignment(c.flags, c.extra), c.expected);
    }
}

TEST_F(TextPrimitives, FlippedTextsMovePaddingBlanksToTheOtherEnd)
{
    struct Case
    {
        std::int32_t angle;
        std::u16string text;
        std::string shown;
        std::uint32_t align;
    };
    const std::vector<Case> cases = {
        {0, u"    R", "    R", 24},    // flags 0: the context's alignment stands
        {180, u"    R", "R    ", 10}, // leading blanks move to the end
        {180, u"R  ", "  R", 10},     // without leading blanks, trailing ones move
        {180, u" R ", "R  ", 10},     // only one end moves
        {180, u"R", "R", 10},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.angle);
        dc.clear();
        drawAngle = c.angle;
        // A value other than the default shows both effects. Unturned, flags 0 stay 0 and the 24
        // is used; turned, they become 10, which applies to this text and is then taken back.
        dc.setTextAlign(24);
        drawText(0, 0, c.text, 0);
        const auto text = onlyText();
        EXPECT_EQ(narrow(text.text), c.shown);
        EXPECT_EQ(text.textAlign, c.align);
        EXPECT_EQ(dc.textAlign(), 24u) << "the previous alignment is restored";
        // Drawing a text also leaves a solid black pen of width 1 selected in the context.
        EXPECT_EQ(dc.pen(), (zapra::gdi::Pen{zapra::gdi::PenStyle::psSolid, 1, zapra::gdi::clBlack}));
        EXPECT_EQ(text.font, mainFont);
    }
}

// "ABCD" is 4 · 6 = 24 wide, so x runs from 10 to 34, and bottom alignment puts the upper edge at
// 20 - 11 = 9. At scale 2 the width is 12 and the height trunc(5.5) = 5, which gives 22 and 15.
TEST_F(TextPrimitives, TextsWidenTheExtentsByTheirAlignedSize)
{
    // Em 10: six units a character, eleven high.
    struct Case
    {
        std::int32_t flags;
        double scale;
        std::optional<double> minX;
        std::optional<double> maxX;
        std::optional<double> minY;
    };
    const std::vector<Case> cases = {
        {0, 1, 10, 34, std::nullopt},  // left top: x only
        {8, 1, 10, 34, 9},             // left bottom: y by the height too
        {24, 1, 10, 34, 9},            // baseline counts as bottom
        {2, 1, std::nullopt, std::nullopt, std::nullopt}, // right: no x
        {6, 1, std::nullopt, std::nullopt, std::nullopt}, // centred: no x
        {14, 1, std::nullopt, std::nullopt, 9},
        {8, 2, 10, 22, 15},            // width 24/2, height trunc(11/2)
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.flags) + " at scale " + std::to_string(c.scale));
        openExtents();
        drawScale = c.scale;
        drawText(10, 20, u"ABCD", c.flags);
        // A case without a value expects the side to stand where openExtents() left it. The
        // largest y is never moved by a text.
        EXPECT_EQ(runningExtents.minX, c.minX.value_or(1e9));
        EXPECT_EQ(runningExtents.maxX, c.maxX.value_or(-1e9));
        EXPECT_EQ(runningExtents.minY, c.minY.value_or(1e9));
        EXPECT_EQ(runningExtents.maxY, -1e9);
    }
    // The origin of the current graphic counts in millimetres.
    openExtents();
    drawScale = 2;
    drawOriginX = 100;
    drawOriginY = 40;
    drawText(10, 20, u"ABCD", 8);
    // 100 / 2 + 10 = 60 on the left, 60 + 12 = 72 on the right, and 40 / 2 + 20 - 5 = 35 at the
    // top.
    EXPECT_EQ(runningExtents.minX, 60);
    EXPECT_EQ(runningExtents.maxX, 72);
    EXPECT_EQ(runningExtents.minY, 35);
}

TEST_F(TextPrimitives, VerticalTextsUseTheVerticalFont)
{
    openExtents();
    drawVerticalText(10, 20, u"AB", 0);
    // Escapement counts in tenths of a degree, so 900 is a text standing at 90 degrees.
    EXPECT_EQ(onlyText().font.escapement, 900);
    EXPECT_EQ(onlyText().textAlign, 0u);
    EXPECT_EQ(runningExtents.minX, 1e9) << "untracked";

    struct Case
    {
        std::int32_t angle;
        std::int32_t flags;
        std::uint32_t shownAlign;
        double minX;
    };
    // The height of a standing text lies along x, so bottom and baseline texts reach to 10 - 11 =
    // -1. In the last case the drawing's 90 and the font's 90 make 180, flags 0 become 10, and the
    // bottom bit in it takes the height off.
    const std::vector<Case> cases = {
        {0, 0, 0, 10},      // neither bottom nor baseline: x
        {0, 2, 2, 10},
        {0, 8, 8, -1},      // bottom: x less the height 11
        {0, 24, 24, -1},
        {0, 16, 16, 1e9},   // 16 alone widens nothing
        {90, 0, 10, -1},    // turned: top-left becomes bottom-right
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.angle) + " flags " + std::to_string(c.flags));
        dc.clear();
        openExtents();
        drawAngle = c.angle;
        drawVerticalTextTracked(10, 20, u"AB", c.flags);
        EXPECT_EQ(onlyText().textAlign, c.shownAlign);
        EXPECT_EQ(runningExtents.minX, c.minX);
        EXPECT_EQ(runningExtents.maxX, -1e9);
    }
}

TEST_F(TextPrimitives, MeasuringSkipsANullOutput)
{
    // Both start at -1 so that an output that was not written would show.
    double height = -1;
    double width = -1;
    measureText(u"ABC", 2.0, nullptr, &width);
    EXPECT_EQ(width, 9.0);
    measureText(u"ABC", 2.0, &height, nullptr);
    // The measured height is 11 / 2 = 5.5 and keeps its fraction, unlike the height used for the
    // extents, which is truncated.
    EXPECT_EQ(height, 5.5);
    verticalFont.height = -20;
    measureVerticalText(u"ABC", 1.0, &height, &width);
    EXPECT_EQ(height, 23.0);
    EXPECT_EQ(width, 36.0);
    // Measuring selects the vertical font in the context and leaves it there, but paints nothing.
    EXPECT_EQ(dc.font(), verticalFont);
    EXPECT_TRUE(dc.calls().empty());
}

// The selector says where a text belongs: 0 on both kinds of drawing, 1 only on metric and 2 only
// on imperial ones. Numbers of selector 0 are divided by 25.4 on imperial drawings: 150 gives
// 5.906, and M20 loses its letter and gives 0.787.
TEST_F(TextPrimitives, TextElementsOnMetricAndImperialDrawings)
{
    struct Case
    {
        bool imperial;
        std::int32_t selector;
        // From 1.0 on the text is centred, which adds 6 to the baseline's 24 and gives 30; 0.999
        // is still left-aligned.
        double centring;
        std::u16string text;
        std::optional<std::string> shown;
        std::uint32_t align;
    };
    const std::vector<Case> cases = {
        {true, 0, 0.0, u"150", "5.906", 24},
        {true, 0, 1.0, u"M20", "0.787", 30},
        {true, 0, 0.0, u"(12)", "(12)", 24},  // a parenthesis anywhere: as it is
        {true, 0, 0.0, u"Da", "Da", 24},      // second character a or d: as it is
        {true, 0, 0.0, u"Md5", "Md5", 24},
        {true, 0, 0.0, u"", "", 24},
        {true, 2, 0.0, u"150", "150", 24},    // imperial-only texts are never converted
        {true, 1, 0.0, u"150", std::nullopt, 24}, // metric-only: not on imperial drawings
        {true, 3, 0.0, u"150", std::nullopt, 24},
        {false, 0, 0.0, u"150", "150", 24},
        {false, 1, 0.999, u"150", "150", 24},
        {false, 1, 1.0, u"150", "150", 30},
        {false, 2, 0.0, u"150", std::nullopt, 24},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(narrow(c.text) + (c.imperial ? " imperial " : " metric ") + std::to_string(c.selector));
        dc.clear();
        if (c.imperial)
            drawTextImperial(0, 0, c.selector, c.centring, c.text);
        else
            drawTextMetric(0, 0, c.selector, c.centring, c.text);
        const auto texts = dc.callsOf(Kind::TextOut);
        // No expected text means no call at all, which differs from the empty text: that one is
        // still painted, as an empty TextOut.
        if (!c.shown) {
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(narrow(texts[0].text), *c.shown);
        EXPECT_EQ(texts[0].textAlign, c.align);
    }
}

TEST_F(TextPrimitives, TextsArePaintedEvenWhileAFigureIsOpen)
{
    // With a figure open, lines and arcs may be collected for filling. A text must go straight to
    // the device and leave the figure list of the open region empty.
    fillFigure(7, 15, fillFigureOpen);
    drawText(0, 0, u"A", 0);
    EXPECT_EQ(dc.callsOf(Kind::TextOut).size(), 1u);
    EXPECT_TRUE(regionStack.top().figures.empty());
}

TEST_F(TextPrimitives, DeviceTextAppliesNonZeroFlagsForThatTextOnly)
{
    dc.setTextAlign(6);
    drawDeviceText(3, 4, u"X", 0);
    drawDeviceText(3, 4, u"Y", 10);
    const auto texts = dc.callsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].textAlign, 6u);
    EXPECT_EQ(texts[1].textAlign, 10u);
    // The position arrives unchanged, as device units: no scale, origin or angle is applied.
    EXPECT_EQ(texts[1].points[0], (zapra::gdi::Point{3, 4}));
    EXPECT_EQ(dc.textAlign(), 6u);
}

} // namespace
