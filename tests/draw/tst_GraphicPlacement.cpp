// Placing pictures into the layout: the items, marks, dimension entries,
// nut places and cursors of each placement mode and of a pair of pictures,
// the nut keys, and lists that are full.

#include "DrawEntryFixture.h"

#include "draw/GraphicPlacement.h"
#include "draw/LayoutState.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <string>

using namespace zapra::draw;

namespace {

// 620120: 100 high with a nut at 40; 610120: 60 high, nuts at 10 and 50,
// a level step of its own; 111320: the piece fitted under a body.
constexpr const char *placementPictures = R"(
graphic 620120
  insertY 100
  heightStep 100
  levelStep 7
  markX 25
  markY 4
  markYExtra 30
  dimensionX 60
  nutY2 40
  line 0 0 0 100
end
graphic 610120
  insertX 2
  insertY 60
  heightStep 60
  levelStep 3
  markX 15
  markYExtra 20
  dimensionX 40
  auxLength 33
  nutY1 10
  nutY2 50
  line 0 0 0 60
end
graphic 111320
  insertY 50
  heightStep 45
  levelStep 9
  markX 99
  dimensionX 99
  line 0 0 0 50
end
)";

// The tests share the layout state that placement reads and writes: they set wViewBed and the
// cursors, call placeGraphic or placeGraphicPair, then read the draw list, marks, dimension chain
// and sums. Placing twice without a reset adds to what is there.
class GraphicPlacement : public zapra::test::LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        // The base set-up runs before the pictures are compiled. The one part record is index 0,
        // the first argument of the placement calls below, and its text "07" is what a position
        // mark shows.
        LinkedEntryFixture::SetUp();
        compileAndOpen(placementPictures);
        copyWorkingRecords({}, {}, call.view, zapra::test::makeParts({{u"62012000", u"0000", u"07"}}));
    }

    /// Rod cursors for a span, as the layout start puts them.
    static void span(std::int32_t s)
    {
        // Halving comes before the sign, so an odd span stays symmetrical: 5 gives 2 and -2.
        // cursorMain is left alone.
        cursorRight = {s / 2, 0};
        cursorLeft = {-(s / 2), 0};
    }

    static std::string describe(const DrawListItem &item)
    {
        // The coordinates are doubles, so std::to_string writes six decimals; that is why the
        // expected strings read "200.000000".
        return std::string(item.name) + " " + item.view + " " + std::to_string(item.x) + "," + std::to_string(item.y) +
               " -> " + std::to_string(item.nextX) + "," + std::to_string(item.nextY);
    }
};

struct ModeCase
{
    // The value put in wViewBed; the other fields are what one placement must leave behind,
    // starting from a reset state.
    std::int32_t mode;
    std::vector<std::string> items;
    LayoutPoint main, right, left;
    std::int32_t marks;
    std::vector<std::int32_t> entryXs;
    std::int32_t chainLength;
};

// The part adds its insertY 100 to each item's y. The entry lies 60 from a cursor, on a side that
// depends on the mode: mode 2 gives -200 - 60 = -260, mode 5 gives -200 + 60 = -140. Mode 3 writes
// an entry but no mark, mode 4 a mark but no entry and no chain length.
TEST_F(GraphicPlacement, EachModePlacesItsCopiesMarkEntryAndCursors)
{
    // Span 400: the rod cursors start at x 200 and -200.
    const ModeCase cases[] = {
        {0, {}, {0, 0}, {200, 0}, {-200, 0}, 0, {}, 100},
        {1, {"620120 M 0.000000,0.000000 -> 0.000000,100.000000"}, {0, 100}, {200, 0}, {-200, 0}, 1, {60}, 100},
        {2,
         {"620120 R 200.000000,0.000000 -> 200.000000,100.000000",
          "620120 L -200.000000,0.000000 -> -200.000000,100.000000"},
         {0, 100}, {200, 100}, {-200, 100}, 1, {-260}, 100},
        {3, {"620120 L -200.000000,0.000000 -> -200.000000,100.000000"}, {0, 0}, {200, 0}, {-200, 100}, 0, {-260},
         100},
        {4, {"620120 R 200.000000,0.000000 -> 200.000000,100.000000"}, {0, 0}, {200, 100}, {-200, 100}, 1, {}, 0},
        {5,
         {"620120 L -200.000000,0.000000 -> -200.000000,100.000000",
          "620120 R 200.000000,0.000000 -> 200.000000,100.000000"},
         {0, 100}, {200, 100}, {-200, 100}, 1, {-140}, 100},
        {6, {}, {0, 0}, {200, 0}, {-200, 0}, 0, {}, 100},
    };
    for (const ModeCase &c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // The reset comes before span, which sets the starting rod cursors. Without it the
        // cursorMain y of 100 left by mode 2 would carry over into mode 3, which expects 0.
        resetLayoutState();
        nutPositions.clear();
        span(400);
        wViewBed = c.mode;
        placeGraphic(0, "620120");
        std::vector<std::string> items;
        for (std::int32_t i = 0; i < drawListCount; ++i)
            items.push_back(describe(drawList[static_cast<std::size_t>(i)]));
        // Comparing whole lists checks number and order too: mode 2 places right then left, mode 5
        // left then right.
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(cursorMain, c.main);
        EXPECT_EQ(cursorRight, c.right);
        EXPECT_EQ(cursorLeft, c.left);
        EXPECT_EQ(positionMarkCount, c.marks);
        std::vector<std::int32_t> entryXs;
        for (std::int32_t i = 0; i < dimensionChainCount; ++i)
            entryXs.push_back(dimensionChain[static_cast<std::size_t>(i)].x);
        EXPECT_EQ(entryXs, c.entryXs);
        EXPECT_EQ(chainLength, c.chainLength);
        // The level step of 7 is added in every listed mode, even 0 and 6, which place no item.
        EXPECT_EQ(levelOffsetSum, 7);
    }
}

TEST_F(GraphicPlacement, TwoRodStartWithSpan400)
{
    span(400);
    wViewBed = 2;
    placeGraphic(0, "620120");
    // The entry is only read once it is known to exist; the assert ends the test otherwise.
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].fromLength, 0);
    EXPECT_EQ(dimensionChain[0].toLength, 100);
    EXPECT_EQ(dimensionChain[0].value, 100);
    ASSERT_EQ(positionMarkCount, 1);
    // At the right rod, half the part's height down; the part's own mark y
    // is left out on the rods.
    EXPECT_EQ(positionMarks[0].x, 225);
    // Half of markYExtra: 30 / 2 = 15. With markY 4 added it would be 19.
    EXPECT_EQ(positionMarks[0].y, 15);
    EXPECT_STREQ(positionMarks[0].text, "07");
    EXPECT_EQ(maxMarkX, 225);
    // The entry at -260 is less than the starting 0, so the maximum does not move.
    EXPECT_EQ(maxDimensionX, 0) << "the left rod's dimension line lies left of the axis";
    EXPECT_EQ(segmentFirstHeight, 0);
    EXPECT_EQ(segmentStartLength, 100);
}

TEST_F(GraphicPlacement, OnTheAxisTheMarkUsesMarkYAndHalfTheHeight)
{
    wViewBed = 1;
    cursorMain = {10, 20};
    placeGraphic(0, "620120");
    ASSERT_EQ(positionMarkCount, 1);
    // Offsets count from the cursor: 10 + 25 = 35 for the mark and 10 + 60 = 70 for the entry.
    // Both maxima take these absolute values, not the picture's own offsets.
    EXPECT_EQ(positionMarks[0].x, 35);
    EXPECT_EQ(positionMarks[0].y, 20 + 4 + 15);
    EXPECT_EQ(dimensionChain[0].x, 70);
    EXPECT_EQ(maxMarkX, 35);
    EXPECT_EQ(maxDimensionX, 70);
}

TEST_F(GraphicPlacement, ModeZeroLooksUpAndCountsButWritesNothing)
{
    wViewBed = 0;
    // The lookup happens even in mode 0 and fails before any sum is touched, so the placement
    // after it starts from zero.
    EXPECT_THROW(placeGraphic(0, "999999"), part_not_found);
    EXPECT_EQ(chainLength, 0) << "a missing picture changes nothing";
    placeGraphic(0, "620120");
    EXPECT_EQ(chainLength, 100);
    EXPECT_EQ(segmentFirstHeight, 100);
    EXPECT_EQ(maxMarkX, 25);
    EXPECT_EQ(maxDimensionX, 60);
    // One sum checks three counts, as none of them goes below zero.
    EXPECT_EQ(drawListCount + positionMarkCount + dimensionChainCount, 0);
    EXPECT_TRUE(nutPositions.empty());
}

TEST_F(GraphicPlacement, NutsAreRecordedWhereThePictureIsPlaced)
{
    wViewBed = 1;
    cursorMain = {0, 100};
    placeGraphic(0, "620120");
    ASSERT_EQ(nutPositions.count('2'), 1U);
    // The nut lies at the cursor plus 5 in x and plus nutY2 in y: 100 + 40 = 140. The picture sets
    // no nutY1, and no place is recorded for it.
    EXPECT_EQ(nutPositions['2'], (nuts_t{{5, 140}}));

    span(300);
    wViewBed = 2;
    placeGraphic(0, "610120");
    // Both names give the key '2', so the new places are appended behind the old one. Only the
    // right rod's are recorded: 300 / 2 + 5 = 155, at y 10 and 50.
    EXPECT_EQ(nutPositions['2'], (nuts_t{{5, 140}, {155, 10}, {155, 50}}));
}

TEST_F(GraphicPlacement, APairPutsTheFittedPieceUnderTheBody)
{
    wViewBed = 1;
    placeGraphicPair(0, "610120", "111320");
    ASSERT_EQ(drawListCount, 2);
    EXPECT_EQ(describe(drawList[0]), "610120 M 0.000000,0.000000 -> 2.000000,60.000000");
    EXPECT_EQ(drawList[0].auxSize, 33.0);
    // The piece starts where the body ended, at 2,60, and moves on by its insertY 50 to 110.
    EXPECT_EQ(describe(drawList[1]), "111320 M 2.000000,60.000000 -> 2.000000,110.000000");
    EXPECT_EQ(drawList[1].auxSize, 0.0);
    EXPECT_EQ(cursorMain, (LayoutPoint{2, 110}));
    // Chain, mark and entry of the body only; the level grows by the piece's
    // connection height on the axis.
    EXPECT_EQ(chainLength, 60);
    // On the axis the piece adds its insertY 50, not its levelStep 9; on the rods, in the next
    // test, it adds the 9.
    EXPECT_EQ(levelOffsetSum, 3 + 50);
    ASSERT_EQ(positionMarkCount, 1);
    // A pair's mark uses 60 / 2 = 30, not half of markYExtra, which would give 10.
    EXPECT_EQ(positionMarks[0].y, 30) << "half the body's connection height";
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].x, 40);
    // The body is remembered as the previous picture although the piece was placed last. No nuts
    // are recorded, even though the body has two.
    EXPECT_EQ(std::string(previousGraphic.name), "610120");
    EXPECT_TRUE(nutPositions.empty());
}

TEST_F(GraphicPlacement, APairOnBothRods)
{
    struct Case
    {
        std::int32_t mode;
        std::vector<char> views;
        // Mode 2 moves cursorMain along with the rods, to 60 + 50 = 110; mode 5 leaves it at 0.
        std::int32_t mainY;
        std::int32_t entryX;
        std::int32_t level;
    };
    const Case cases[] = {
        {2, {'R', 'L', 'R', 'L'}, 110, -160, 3 + 9},
        {5, {'L', 'R', 'L', 'R'}, 0, -160, 3 + 9},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        resetLayoutState();
        span(400);
        wViewBed = c.mode;
        placeGraphicPair(0, "610120", "111320");
        std::vector<char> views;
        for (std::int32_t i = 0; i < drawListCount; ++i)
            views.push_back(drawList[static_cast<std::size_t>(i)].view);
        EXPECT_EQ(views, c.views);
        // The body's insertX 2 is added on both sides and not mirrored: 200 + 2 = 202 and -200 + 2
        // = -198.
        EXPECT_EQ(cursorRight, (LayoutPoint{202, 110}));
        EXPECT_EQ(cursorLeft, (LayoutPoint{-198, 110}));
        EXPECT_EQ(cursorMain.y, c.mainY);
        ASSERT_EQ(dimensionChainCount, 1);
        // For a pair the entry lies right of the left rod in both modes: -200 + 40 = -160. A
        // single picture in mode 2 goes to the left instead.
        EXPECT_EQ(dimensionChain[0].x, c.entryX);
        EXPECT_EQ(levelOffsetSum, c.level);
        EXPECT_EQ(positionMarks[0].x, 215);
    }
}

TEST_F(GraphicPlacement, APairInAnotherModeDoesNothing)
{
    for (std::int32_t mode : {0, 3, 4}) {
        wViewBed = mode;
        // The names match no picture, so not throwing shows that these modes return before any
        // lookup. A single placement in mode 0 does throw for an unknown name.
        EXPECT_NO_THROW(placeGraphicPair(0, "nothing", "neither")) << mode;
        EXPECT_EQ(drawListCount, 0);
        EXPECT_EQ(chainLength, 0);
    }
}

TEST_F(GraphicPlacement, AppendDrawListItemMovesNoCursor)
{
    findGraphic("610120");
    appendDrawListItem("610120", 30, 40);
    ASSERT_EQ(drawListCount, 1);
    EXPECT_STREQ(drawList[0].name, "610120");
    // The view stays the null character, so the fields are compared one by one; describe would put
    // that character into its string.
    EXPECT_EQ(drawList[0].view, '\0');
    EXPECT_EQ(drawList[0].x, 30.0);
    EXPECT_EQ(drawList[0].y, 40.0);
    // The end point is the given point plus the picture's insert offsets: 30 + 2 = 32 and 40 + 60
    // = 100.
    EXPECT_EQ(drawList[0].nextX, 32.0);
    EXPECT_EQ(drawList[0].nextY, 100.0);
    EXPECT_EQ(cursorMain, (LayoutPoint{}));
    EXPECT_EQ(chainLength, 0);
}

TEST(NutKey, TieRodsAreKeyedByTheirEnds)
{
    // In most rows the key is the fifth character, as '2' in "610120". Names starting with 66 have
    // cases of their own: "66430X" gives 'c', "66470X" gives '0'.
    const std::pair<const char *, char> cases[] = {
        {"66430X", 'c'}, {"66410X", 'a'}, {"66460X", 'f'}, {"66470X", '0'}, {"66??C0", '0'},
        {"66??D0", '0'}, {"66??E0", 'E'}, {"60??20", '2'}, {"610120", '2'}, {"6101C0", 'C'},
    };
    for (const auto &[name, key] : cases)
        EXPECT_EQ(nutKeyOfName(name), key) << name;
    // Four characters are too few for a key, so a short name throws instead of giving a default.
    EXPECT_THROW(nutKeyOfName("6612"), std::out_of_range);
    EXPECT_THROW(nutKeyOfName(""), std::out_of_range);
}

TEST_F(GraphicPlacement, FullListsFailInsteadOfWritingPastTheirEnd)
{
    wViewBed = 1;
    for (int i = 0; i < 40; ++i)
        placeGraphic(0, "620120");
    // Each call adds one item and one mark, so the draw list holds only 40 of its 60 entries when
    // the marks run out.
    EXPECT_EQ(positionMarkCount, 40);
    EXPECT_THROW(placeGraphic(0, "620120"), std::runtime_error);
    EXPECT_EQ(positionMarkCount, 40);

    resetLayoutState();
    for (int i = 0; i < 60; ++i)
        appendDrawListEntry();
    try {
        appendDrawListEntry();
        // FAIL records the failure and returns from the test without throwing here, so the handler
        // below cannot take it for the expected error.
        FAIL() << "the 61st item";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "draw list full");
    }
    EXPECT_EQ(drawListCount, 60);
}

} // namespace
