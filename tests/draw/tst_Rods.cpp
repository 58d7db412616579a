// The rods: the start of a two-rod support with rods of different length,
// the start correction under a low constant support, and the threaded-rod
// parts with their pictures, pieces and dimension segments.

#include "DrawEntryFixture.h"

#include "draw/GraphicIndex.h"
#include "draw/LayoutState.h"
#include "draw/Rods.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

// A rod coupling whose connection lies 90 below its top, and rod pictures
// of the names the threaded-rod layout builds.
constexpr const char *rodPictures = R"(
graphic 640220
  insertY 90
  heightStep 90
  line 0 0 0 90
end
graphic 660420
  insertY 400
  heightStep 400
  line 0 0 0 400
end
graphic 660220
  insertY 200
  heightStep 200
  line 0 0 0 200
end
graphic 6604c0
  insertY 400
  heightStep 400
  line 0 0 0 400
end
graphic 660720
  insertY 800
  heightStep 800
  line 0 0 0 800
end
graphic 660920
  insertY 1200
  heightStep 1200
  line 0 0 0 1200
end
graphic 660620
  insertY 600
  heightStep 600
  markX 12
  markYExtra 600
  line 0 0 0 600
end
)";

// Calls the rod layout functions directly on the global working records, without a full draw() in
// most tests. The pictures above are compiled into the graphic file first, so heights and marks
// expected below can be read off them.
class Rods : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(rodPictures);
        parts({{u"60012000"}, {u"66022000"}, {u"64022000"}, {u"42112000"}});
    }
    // Rebuilds all three working records, so anything a test set in workingView or
    // workingDimensions before this call is lost. Rod lengths, cursors and the draw list are left
    // as they are.
    void parts(const std::vector<PartText> &list)
    {
        workingParts = makeParts(list);
        workingView = call.view;
        forceTextEnds(workingParts, workingView);
        workingDimensions = makeDimensions();
    }
    // Pieces and rests are kept per rod in arrays of five; the slots from the third on are cleared
    // so that only two rods have a length.
    static void rods(std::int32_t full0, std::int32_t rest0, std::int32_t full1, std::int32_t rest1)
    {
        rodFullPieces = {full0, full1, 0, 0, 0};
        rodRestLength = {rest0, rest1, 0, 0, 0};
    }
    // Copies exactly six characters without a terminator, so `six` must hold at least that many;
    // zeroing the buffer first is what ends the text.
    static void code(const char *six)
    {
        std::memset(typeCodeText, 0, sizeof typeCodeText);
        std::memcpy(typeCodeText, six, 6);
    }
};

TEST_F(Rods, TwoRodStartCases)
{
    const struct
    {
        const char *what;
        // A rod's length is its full pieces times 3000 plus its rest: 1 and 200 make 3200. With
        // RodLimitA set, the second rod counts in 2500 pieces, so 1 and 600 make 3100, equal to
        // the first rod's 3000 + 100, and neither start moves.
        std::int32_t full0, rest0, full1, rest1;
        std::int32_t limitA, limitB;
        std::int32_t leftStyle, rightStyle;
        std::int32_t leftY, rightY, chain;
    } cases[] = {
        {"2 x 3000 + 500 each: equal", 2, 500, 2, 500, 0, 0, 0, 0, 0, 0, 0},
        {"rests of 1100 only", 0, 1100, 0, 1100, 0, 0, 4, 4, 0, 0, 0},
        {"rests of 1200 only", 0, 1200, 0, 1200, 0, 0, 3, 3, 0, 0, 0},
        {"rests of 900 only", 0, 900, 0, 900, 0, 0, 5, 5, 0, 0, 0},
        {"3200 against 3500: the coupling decides the right start", 1, 200, 0, 3500, 0, 0, 3, 1, 200, 490, 200},
        {"second rod in 2500 pieces: 3100 each", 1, 100, 1, 600, 1, 0, 0, 0, 0, 0, 0},
        {"without the limits in 3000 pieces: 3600", 1, 100, 1, 600, 0, 0, 2, 1, 200, 0, 200},
        {"pieces on the second rod only", 0, 100, 2, 200, 0, 0, 2, 3, 490, 0, 200},
        {"second rod shorter", 1, 500, 1, 100, 0, 0, 1, 2, 0, 200, 0},
    };
    for (const auto &c : cases) {
        // The results land in globals, and the expected cursors are absolute, so each case has to
        // begin from a cleared layout.
        resetLayoutState();
        rods(c.full0, c.rest0, c.full1, c.rest1);
        // Both limits are written for every case; otherwise the one case that sets RodLimitA would
        // change the piece length for those after it.
        workingDimensions.RodLimitA = c.limitA;
        workingDimensions.RodLimitB = c.limitB;
        correctTwoRodStart(0);
        EXPECT_EQ(leftRodStartStyle, c.leftStyle) << c.what;
        EXPECT_EQ(rightRodStartStyle, c.rightStyle) << c.what;
        EXPECT_EQ(cursorLeft.y, c.leftY) << c.what;
        EXPECT_EQ(cursorRight.y, c.rightY) << c.what;
        EXPECT_EQ(chainLength, c.chain) << c.what;
        // These two hold whatever the lengths are: even equal rods leave the layout at step 1,
        // from which layoutThreadedRod places the left rod alone.
        EXPECT_EQ(wViewBed, 5);
        EXPECT_EQ(twoRodStep, 1);
    }
}

TEST_F(Rods, WithoutACouplingTheShortRodStarts400Lower)
{
    // The same lengths give 490 in the table above, which is 400 plus the 90 of the coupling
    // picture. Without part 640220 only the 400 remains; adding the leftover record's 400 would
    // give 800.
    parts({{u"60012000"}, {u"66022000"}, {u"42112000"}});
    findGraphic("660420"); // a record of another part in the index buffer
    rods(1, 200, 0, 3500);
    correctTwoRodStart(0);
    EXPECT_EQ(cursorRight.y, 400);
}

TEST_F(Rods, TheScanStopsAtTheEndOfTheList)
{
    // Behind the end marker nothing is converted, not even a code that is
    // no number.
    parts({{u"60012000"}, {u"00000000"}, {u"6A000000"}});
    // 3200 against 3500 is a pair whose start depends on the coupling, so the part list has to be
    // searched.
    rods(1, 200, 0, 3500);
    EXPECT_NO_THROW(correctTwoRodStart(0));
    parts({{u"60012000"}, {u"6A000000"}});
    try {
        correctTwoRodStart(0);
        FAIL() << "no failure";
    } catch (const std::runtime_error &error) {
        // The failure names the six characters that could not be converted, not the whole
        // eight-character code.
        EXPECT_NE(std::string(error.what()).find("6A0000"), std::string::npos) << error.what();
    }
}

TEST_F(Rods, AnEmptyTwoRodSupportDrawsNothing)
{
    // Installs the correction as the hook, so that draw() can reach it with unequal rods and no
    // part to search.
    twoRodStartCorrection = correctTwoRodStart;
    call.parts = makeParts({});
    setPadded(call.view.SuspensionCode, u"D");
    call.rods.Rods[0] = {200, 1};
    call.rods.Rods[1] = {3500, 0};
    EXPECT_EQ(draw(&dc), 0) << std::string(call.messageText().begin(), call.messageText().end());
    EXPECT_EQ(drawListCount, 0);
}

TEST_F(Rods, StartCorrection)
{
    // With wViewBed 1 the correction needs one item in the draw list; an empty list is refused
    // with a logic_error.
    wViewBed = 1;
    try {
        correctStart(0, 100);
        FAIL() << "no failure";
    } catch (const std::logic_error &error) {
        EXPECT_STREQ(error.what(), "at least one part needed for start correction");
    }
    DrawListItem &item = appendDrawListEntry();
    // The item starts at 0 and moved the cursor to 300. The correction replaces that step: 0 + 120
    // gives 120, not 300 + 120.
    item.y = 0;
    item.nextY = 300;
    cursorMain.y = 300;
    correctStart(0, 120);
    EXPECT_EQ(cursorMain.y, 120) << "distance below the item's insertion point";

    wViewBed = 2;
    // wViewBed 2 needs an item for each rod, and only one has been appended so far.
    EXPECT_THROW(correctStart(0, 120), std::logic_error);
    DrawListItem &second = appendDrawListEntry();
    second.y = 0;
    second.nextY = 250;
    // The cursors stand at different heights, 300 and 250, matching the steps of the two items.
    // Both must come back to 0 - 50, and the main cursor follows them.
    cursorRight.y = 300;
    cursorLeft.y = 250;
    correctStart(0, -50);
    EXPECT_EQ(cursorRight.y, -50);
    EXPECT_EQ(cursorLeft.y, -50);
    EXPECT_EQ(cursorMain.y, -50);

    wViewBed = 4;
    try {
        correctStart(0, 1);
        FAIL() << "no failure";
    } catch (const std::runtime_error &error) {
        // The text is compared whole, so the file and line named in it are fixed parts of the
        // message and do not follow the source.
        EXPECT_STREQ(error.what(), "file:AbhgEinlesen, line:4108, option not implemented: wViewBed=4");
    }
}

TEST_F(Rods, PieceLengths)
{
    // The length depends on both the digit and the catalogue letter; a digit without a length of
    // its own yields a whole piece instead of failing.
    EXPECT_EQ(rodPieceLength('1', u'M'), 500);
    EXPECT_EQ(rodPieceLength('7', u'M'), 3000);
    EXPECT_EQ(rodPieceLength('4', u'U'), 1828);
    EXPECT_EQ(rodPieceLength('2', u'U'), 609);
    EXPECT_EQ(rodPieceLength('9', u'M'), 3000) << "no length defined: a whole piece";
    EXPECT_EQ(rodPieceLength('0', u'U'), 3048);
}

TEST_F(Rods, ThreadedRodOnBothRodsByItsRest)
{
    const struct
    {
        std::int32_t rest;
        const char *picture;
        std::int32_t extra;
    } cases[] = {{800, "660720", 800}, {801, "660920", 1200}, {200, "660220", 200}, {500, "660420", 400}};
    // The rest picks the picture by bands: 800 still takes the 800 high one, 801 the 1200 high
    // one, and 500 takes 400. The chain grows by the picture's height, not by the rest.
    for (const auto &c : cases) {
        resetLayoutState();
        cursorLeft = {-200, 0};
        cursorRight = {200, 0};
        rods(0, c.rest, 0, 0);
        wViewBed = 2;
        code("660225");
        layoutThreadedRod(1);
        // One call draws a picture on each rod but adds a single dimension entry for both, then
        // uses up the rest and moves on to the next rod index.
        ASSERT_EQ(drawListCount, 2) << c.rest;
        EXPECT_STREQ(drawList[0].name, c.picture);
        ASSERT_EQ(dimensionChainCount, 1);
        EXPECT_EQ(dimensionChain[0].toLength, dimensionChain[0].fromLength + c.extra) << c.rest;
        EXPECT_EQ(chainLength, dimensionChain[0].toLength);
        EXPECT_EQ(rodIndex, 1);
        EXPECT_EQ(rodRestLength[0], 0);
    }
}

TEST_F(Rods, ThreadedRodNamesAndPieces)
{
    // "30" in characters 4 and 5: character 5 becomes 'c'; full pieces of
    // the US catalogue with character 6 '4' count 1828 mm each.
    setPadded(workingView.CatalogueCode, u"U");
    forceTextEnds(workingParts, workingView);
    // Two full pieces and a rest need two calls: the first draws both pieces as one picture, the
    // second draws the rest.
    rods(2, 300, 0, 0);
    wViewBed = 1;
    code("660304");
    layoutThreadedRod(1);
    EXPECT_STREQ(drawList[0].name, "6604c0");
    // The printed value is the real length, 3656, while the chain advances only by the 400 of the
    // picture.
    EXPECT_EQ(dimensionChain[0].value, 2 * 1828);
    EXPECT_EQ(rodFullPieces[0], 0);
    EXPECT_EQ(rodIndex, 0) << "the rest of the same rod follows";
    EXPECT_EQ(chainLength, 400);

    code("660225");
    layoutThreadedRod(2);
    EXPECT_STREQ(drawList[1].name, "660220") << "a rest of 300 takes the short picture";
    EXPECT_EQ(restRodPlaced, 1);
    EXPECT_EQ(rodIndex, 1);
}

TEST_F(Rods, TheLeftRodOfItsOwnHasItsBalloon)
{
    // The left rod of two is placed alone without a balloon: the right
    // rod's stands for both when they share their position, but a left rod
    // listed as a part of its own gets one at its picture.
    const struct
    {
        std::vector<PartText> list;
        std::int32_t marks;
    } cases[] = {
        {{{u"66022000", u"0400", u"02"}, {u"66022000", u"0400", u"03"}}, 1},
        {{{u"66022000", u"0400", u"02"}, {u"62002000", u"0000", u"03"}, {u"67022000", u"0400", u"04"}}, 1},
        {{{u"66022000", u"0400", u"02"}, {u"66022000", u"0400", u"02"}}, 0},
        {{{u"66022000", u"0400", u"02"}, {u"67722000", u"0400", u"02"}, {u"66022000", u"0400", u"02"}}, 0},
        {{{u"66022000", u"0400", u"02"}}, 1},
    };
    for (const auto &c : cases) {
        resetLayoutState();
        parts(c.list);
        cursorLeft = {-300, 100};
        cursorRight = {300, 100};
        rods(0, 400, 0, 400);
        // Step 1 selects the left rod of the pair; the call draws just that one and advances the
        // step itself.
        twoRodStep = 1;
        wViewBed = 3;
        code("660220");
        layoutThreadedRod(0);
        ASSERT_EQ(drawListCount, 1);
        EXPECT_EQ(drawList[0].view, 'L');
        ASSERT_EQ(positionMarkCount, c.marks) << c.list.size();
        if (c.marks == 1) {
            // The mark comes from picture 660620, which has markX 12 and is 600 high: x is -300 +
            // 12, and y is 100 + 600 / 2 = 400.
            EXPECT_EQ(positionMarks[0].x, -300 + 12) << "beside the left rod";
            EXPECT_EQ(positionMarks[0].y, 100 + 300) << "half way down its picture";
            EXPECT_STREQ(positionMarks[0].text, "02");
        }
        EXPECT_EQ(twoRodStep, 2) << "the next rod part lays out the right rod";
    }
}

} // namespace
