// The parametric draw-list items the layout appends: their numbers, sizes,
// views and order, and what they do to the cursors and the chain.

#include "DrawEntryFixture.h"

#include "draw/GraphicIndex.h"
#include "draw/LayoutSearches.h"
#include "draw/LayoutState.h"
#include "draw/PseudoItems.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

// Sets up the globals that the append functions read: layout state, symbol widths, index record,
// dimensions and parts. Blocking is 500 unless a test changes it, and that is the piece length
// behind most expected values.
class PseudoItems : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetLayoutState();
        initSymbolWidths();
        indexRecord = GraphicIndexRecord{};
        workingDimensions = makeDimensions();
        workingDimensions.Blocking = 500;
        parts({});
    }
    void TearDown() override { resetLayoutState(); }

    // Replaces the whole part list; the text ends are set again because the new records overwrite
    // the old ones.
    void parts(const std::vector<PartText> &list)
    {
        workingParts = makeParts(list);
        forceTextEnds(workingParts, workingView);
    }
    static std::string name(int i) { return drawList[static_cast<std::size_t>(i)].name; }
    static const DrawListItem &item(int i) { return drawList[static_cast<std::size_t>(i)]; }
};

TEST_F(PseudoItems, RodPieceSizesByCodeCharacter)
{
    const struct
    {
        std::u16string code;
        std::int32_t inner;
        double outer;
    } cases[] = {
        {u"66030000", 60, 60}, // "30": character 4 overrides a '0' in 5
        {u"6600C000", 11, 17}, // 'C' has index 0, taken as 1
        {u"6601D000", 11, 17},
    };
    for (const auto &c : cases) {
        // Each case needs an empty list, since the entry is read at index 0 and the count must be
        // 1.
        resetLayoutState();
        wViewBed = 1;
        parts({{c.code}});
        appendSymbol444444(0, true);
        ASSERT_EQ(drawListCount, 1);
        EXPECT_EQ(item(0).dataOffset, c.inner) << std::string(c.code.begin(), c.code.end());
        EXPECT_EQ(item(0).nextX, c.outer);
        EXPECT_EQ(item(0).nextY, 500);
    }
}

TEST_F(PseudoItems, RodPieceOnTheAxisMovesChainAndCursor)
{
    parts({{u"66042000", u"0320"}});
    wViewBed = 1;
    cursorMain = {5, 100};
    chainLength = 100;
    // Gives the chain an entry to extend; the piece must change this one rather than only the
    // running totals.
    appendDimensionEntry() = {0, 0, 0, 100, 100, 0, 0, 0};
    appendSymbol444444(0, false);
    EXPECT_EQ(name(0), "444444");
    EXPECT_EQ(item(0).view, 'M');
    EXPECT_EQ(item(0).x, 5);
    EXPECT_EQ(item(0).y, 100);
    // The cursor moves down by the piece length, 100 + 500 = 600, and keeps its x. The chain
    // length grows by the same 500.
    EXPECT_EQ(cursorMain, (LayoutPoint{5, 600}));
    EXPECT_EQ(chainLength, 600);
    EXPECT_EQ(segmentStartLength, 600);
    EXPECT_EQ(levelOffsetSum, 500);
    EXPECT_EQ(dimensionChain[0].toLength, 600);
    // The part's length text 0320 gives 320, and 320 + 500 = 820.
    EXPECT_EQ(dimensionChain[0].value, 820) << "the part's length plus the piece";
}

TEST_F(PseudoItems, ViewOrders)
{
    parts({{u"66042000"}});
    cursorLeft = {-200, 0};
    cursorRight = {200, 0};
    // In mode 2 both symbols are appended once per side, but in opposite orders: 444444 left then
    // right, 505052 right then left. The order of the entries is part of the expected layout,
    // hence the string LRRL.
    wViewBed = 2;
    appendSymbol444444(0, true);
    appendSymbol505052(30, 400);
    ASSERT_EQ(drawListCount, 4);
    EXPECT_EQ(std::string() + item(0).view + item(1).view + item(2).view + item(3).view, "LRRL");
    EXPECT_EQ(item(2).x, 200);
    EXPECT_EQ(item(2).nextX, 30);
    EXPECT_EQ(item(2).nextY, 400);
    EXPECT_EQ(cursorMain.y, 500) << "the main cursor follows the left rod";
}

TEST_F(PseudoItems, PieceStylesOnTheAxisOnly)
{
    parts({{u"55542000"}});
    pieceStyle = 4;
    wViewBed = 1;
    appendSymbol555555(0);
    EXPECT_EQ(item(0).nextX, 60);
    // The fifth character of the code, 2, selects the width that applies when the style does not
    // override it.
    const double own = symbolWidthAt(symbolWidths.pieceHalfWidth, sizeIndexOfCodeChar('2'));
    // Mode 5 appends two entries per call. Style 4, which gave 60 in mode 1, leaves the table
    // width in both; style 2 then gives 100 in the same mode.
    wViewBed = 5;
    appendSymbol555555(0);
    EXPECT_EQ(item(1).nextX, own);
    EXPECT_EQ(item(2).nextX, own);
    pieceStyle = 2;
    appendSymbol555555(0);
    EXPECT_EQ(item(3).nextX, 100);
}

TEST_F(PseudoItems, TubesInAModeWithoutThemFail)
{
    // The failure text ends with the mode, so it is compared in full for modes 3 and 0. The list
    // must still be empty afterwards: the mode is refused before an entry is added.
    wViewBed = 3;
    try {
        appendSymbol505053(0, 10, 20, 100, 1);
        FAIL() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "file:AbhgEinlesen, line:3833, option not implemented: wViewBed=3");
    }
    wViewBed = 0;
    try {
        appendSymbol505052(10, 100);
        FAIL() << "no failure";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "file:AbhgEinlesen, line:3785, option not implemented: wViewBed=0");
    }
    EXPECT_EQ(drawListCount, 0);
    appendSymbol444444(0, true);
    EXPECT_EQ(drawListCount, 0) << "rod pieces append nothing, throw nothing";
}

TEST_F(PseudoItems, ArcWidthFromThePreviousLoadGroup)
{
    // auxX is the distance upwards from the clamp, 100 - 30 = 70, and weldSize becomes the entry's
    // nextX.
    indexRecord.auxX = 30;
    indexRecord.weldSize = 7;
    const struct
    {
        std::vector<PartText> list;
        std::int32_t part;
        double width;
    } cases[] = {
        {{{u"4210D000"}, {u"44000000"}}, 1, 9},
        {{{u"42125000"}, {u"44000000"}}, 1, 12},
        {{{u"42107000"}, {u"44000000"}}, 1, 36},
        {{{u"42130000"}, {u"44000000"}}, 1, 55},
        {{{u"44000000"}}, 0, 12},
    };
    for (const auto &c : cases) {
        resetLayoutState();
        parts(c.list);
        // The arc takes its place from the entry before it in the draw list, so one must exist
        // before the call.
        DrawListItem &clamp = appendDrawListEntry();
        clamp.x = 4;
        clamp.y = 100;
        appendSymbol440000(c.part);
        ASSERT_EQ(drawListCount, 2);
        EXPECT_EQ(item(1).nextY, c.width);
        EXPECT_EQ(item(1).nextX, 7);
        EXPECT_EQ(item(1).x, 4);
        EXPECT_EQ(item(1).y, 70);
    }
}

TEST_F(PseudoItems, LoadIndicatorOutsideItsTables)
{
    // The second code has an X where the first has a 9: an unknown size falls back to the width of
    // '0', and a missing travel subtracts nothing from Blocking.
    parts({{u"16049200"}, {u"1604X000"}});
    cursorMain = {12, 300};
    appendSymbol505050(0, 80);
    // The y is the negated second argument; the cursor's 300 plays no part in it, and the cursor
    // stays where it was after both calls.
    EXPECT_EQ(item(0).y, -80);
    EXPECT_EQ(item(0).x, 12);
    EXPECT_EQ(item(0).nextX, 110);
    EXPECT_EQ(item(0).nextY, 500 - 150);
    appendSymbol505050(1, 80);
    EXPECT_EQ(item(1).nextX, 35) << "the half-width of '0'";
    EXPECT_EQ(item(1).nextY, 500) << "no travel";
    EXPECT_EQ(cursorMain, (LayoutPoint{12, 300}));
}

TEST_F(PseudoItems, PistonRodAndHugeLengths)
{
    parts({{u"30300000"}});
    cursorMain = {0, 10};
    appendSymbol300000(0, 250);
    EXPECT_EQ(item(0).view, 0);
    EXPECT_EQ(item(0).nextX, symbolWidthAt(symbolWidths.bodyHalfWidth, 2));
    // The rod moves the cursor by its length, 10 + 250 = 260, but unlike the rod pieces it adds
    // nothing to the chain.
    EXPECT_EQ(cursorMain.y, 260);
    EXPECT_EQ(chainLength, 0);

    // The first piece already brings the chain from 0 to the largest 32-bit value, so the second
    // addition would overflow and has to stop at the limit.
    workingDimensions.Blocking = std::numeric_limits<std::int32_t>::max();
    wViewBed = 1;
    appendSymbol444444(0, true);
    appendSymbol444444(0, true);
    EXPECT_EQ(chainLength, std::numeric_limits<std::int32_t>::max()) << "held, never wrapped";
}

} // namespace
