// The layouts of pipe clamps, U-bolts and riser clamps laid out through the
// layout driver: picture names, insulation symbols, sub-part marks and the
// values left for the annotations.

#include "DrawEntryFixture.h"

#include "draw/ClampLayouts.h"
#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

/// A picture of height `height` with the given extra index fields.
std::string clampTestPicture(const std::string &name, int height, const std::string &fields = {})
{
    // The height goes in three times, as insertY, heightStep and the end of the vertical line, so
    // heights expected in the tests trace back to this one number. The extra fields are pasted in
    // as they are, so each one must be a full line ending in its own newline or it would run into
    // the line that follows.
    return "graphic " + name + "\n  insertY " + std::to_string(height) + "\n  heightStep " + std::to_string(height) +
           "\n" + fields + "  line 0 0 0 " + std::to_string(height) + "\nend\n";
}

std::string clampTestPictures()
{
    // The numbers are chosen for the assertions below and must change together with them. The
    // auxWidth of 12345 on 401120HL has five digits on purpose, one more than the mounted height
    // text holds, while the 215 of 401120 fits.
    return clampTestPicture("352000", 40) + clampTestPicture("421120", 170, "  markX 16\n  dimensionX 150\n") +
           clampTestPicture("421120S", 170) + clampTestPicture("421127", 170, "  auxLength 30\n") +
           clampTestPicture("4211X89", 60, "  auxLength 25\n") + clampTestPicture("3611234", 150, "  auxLength 10\n") +
           clampTestPicture("3611234S", 150, "  auxLength 10\n") +
           clampTestPicture("461123-300S", 80, "  auxWidth 400\n  markYExtra 40\n") +
           clampTestPicture("461123-300", 80, "  auxWidth 400\n  markYExtra 40\n") +
           clampTestPicture("401120HL", 120, "  auxWidth 12345\n  levelStep 30\n") +
           clampTestPicture("401120", 120, "  auxWidth 215\n  levelStep 30\n") +
           clampTestPicture("441120S", 100, "  dimensionX 90\n") + clampTestPicture("451111S", 90, "  dimensionX 70\n") +
           clampTestPicture("600120", 50, "  auxWidth 50\n");
}

class ClampLayouts : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(clampTestPictures());
        installBuiltLayouts(groupLayouts);
        // This runs before each test, so 168 holds unless a test sets its own diameter, as the
        // group 36 cases do with 219. The insert mark test repeats 168 in its formula, so the two
        // must stay equal.
        call.dimensions.PipeDiameter = 168;
    }
};

TEST_F(ClampLayouts, AConnectionPlateWithoutItsOwnPositionIsNotDrawn)
{
    // The third text of a part is its position. The plate's "0" here and the blanks further down
    // both leave it out, and only "03" brings its picture 352000 in front of the clamp.
    layOut({{u"35100000", u"0000", u"0"}, {u"42112000", u"0000", u"04"}});
    ASSERT_EQ(names(), std::vector<std::string>{"421120"});
    EXPECT_EQ(drawList[0].y, 0.0) << "the clamp takes the cursor the plate would have moved";
    EXPECT_EQ(positionMarkCount, 1);

    layOut({{u"35100000", u"0000", u"  "}, {u"42112000", u"0000", u"04"}});
    EXPECT_EQ(names(), std::vector<std::string>{"421120"}) << "an empty position reads as 0";

    layOut({{u"35100000", u"0000", u"03"}, {u"42112000", u"0000", u"04"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"352000", "421120"}));
}

TEST_F(ClampLayouts, InsulationAroundTheClampOfGroup36)
{
    // A null symbol means that no insulation picture is expected after the clamp. The cases show
    // that insulation adds the symbol, and that turning the clamp changes both the clamp's picture
    // and the symbol's.
    const struct
    {
        std::int32_t insulation;
        std::uint8_t rotated;
        const char *clamp;
        const char *symbol;
    } cases[] = {{0, 0, "3611234", nullptr}, {30, 0, "3611234", "777777"}, {30, 1, "3611234S", "777778"}};
    for (const auto &c : cases) {
        call.dimensions.Insulation = c.insulation;
        call.dimensions.PipeDiameter = 219;
        call.view.RotateClamp = c.rotated;
        layOut({{u"36112345", u"0150", u"01"}});
        // With a symbol, levelOffsetSum is expected to be exactly 69, so taking 69 off must leave
        // 0. Without a symbol the value is computed but not checked.
        const std::int32_t levelsWithout = c.symbol ? levelOffsetSum - 69 : levelOffsetSum;
        std::vector<std::string> expected{c.clamp};
        if (c.symbol)
            expected.emplace_back(c.symbol);
        ASSERT_EQ(names(), expected) << c.insulation;
        EXPECT_EQ(sideDimensionFlag, 1);
        EXPECT_EQ(dimensionChain[0].value, 150);
        if (c.symbol) {
            // The expected 139 agrees with half the diameter of 219, rounded down to 109, plus the
            // insulation of 30.
            EXPECT_EQ(drawList[1].nextX, 139.0);
            EXPECT_EQ(drawList[1].y, 150.0 - 10.0) << "the entry's height less the picture's auxiliary length";
            EXPECT_EQ(levelsWithout, 0);
        }
        EXPECT_EQ(drawList[0].y, 10.0) << "the clamp moves down by its auxiliary length";
    }
}

TEST_F(ClampLayouts, ARiserClampNamedByItsWidthNotByItsSeventhCharacter)
{
    call.view.RotateClamp = 1;
    call.dimensions.Width2 = 300;
    call.dimensions.Span = 200;
    // The code ends in 99, yet the expected name carries the 300 from Width2. The second layout
    // ends in 00 and gets the same stem, so the last two characters have no say in the name.
    layOut({{u"46112399", u"0750", u"02"}});
    ASSERT_EQ(names(), std::vector<std::string>{"461123-300S"});
    EXPECT_EQ(referencePoint.x, 100.0);
    EXPECT_EQ(lowerDimensionFlag, 1);
    EXPECT_EQ(positionMarks[0].y, 10) << "a quarter of the picture's height";
    EXPECT_EQ(dimensionChain[0].value, 750);

    // The call record keeps its values from one layout to the next, so the turn has to be taken
    // back here, while Width2 and Span still apply.
    call.view.RotateClamp = 0;
    layOut({{u"46112300", u"0750", u"02"}});
    EXPECT_EQ(names(), std::vector<std::string>{"461123-300"});
    EXPECT_EQ(positionMarks[0].x, -100) << "unturned, the mark follows the reference point";
}

TEST_F(ClampLayouts, AClampWithInsertDrawsTwoPicturesAndKeepsOneMarkAndEntry)
{
    layOut({{u"60012000", u"0000", u"01"}, {u"42112789", u"0300", u"02"}});
    // The last two characters, 89, reappear in the insert's name 4211X89. The clamp and its insert
    // are two pictures but share one mark and one chain entry, hence three names against counts of
    // two.
    EXPECT_EQ(names(), (std::vector<std::string>{"600120", "421127", "4211X89"}));
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_STREQ(positionMarks[1].text, "02");
    ASSERT_EQ(dimensionChainCount, 2);
    // The part above is 50 high and the insert's auxLength is 25, so its entry ends at 75. The
    // clamp's own entry must start at that same 75 to leave no gap in the chain.
    EXPECT_EQ(dimensionChain[0].toLength, 50 + 25) << "the entry above gains the insert's auxiliary length";
    EXPECT_EQ(dimensionChain[1].fromLength, 75);
    EXPECT_EQ(dimensionChain[1].value, 300);
}

TEST_F(ClampLayouts, TheInsertMarkFallsBackToTheSecondInsertCode)
{
    layOut({{u"42112000", u"0000", u"04"}, {u"81004002", u"0000", u"12"}});
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_STREQ(positionMarks[1].text, "12");
    // The mark sits on a 45 degree line, one unit outside the pipe's radius: 0.7071 * (84 + 1) is
    // about 60.1, which the cast cuts to 60. With the clamp's height of 170, the mark is expected
    // at x 60 and y 230.
    const std::int32_t o = static_cast<std::int32_t>(std::sin(std::numbers::pi / 4) * (0.5 * 168 + 1));
    EXPECT_EQ(positionMarks[1].x, o);
    EXPECT_EQ(positionMarks[1].y, 170 + o);

    // The part ending in 4001 is listed last on purpose, which shows that the code decides and not
    // the order of the parts.
    layOut({{u"42112000", u"0000", u"04"}, {u"81004002", u"0000", u"12"}, {u"81004001", u"0000", u"13"}});
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_STREQ(positionMarks[1].text, "13") << "the first insert code wins";

    // Without either insert code the count is back to 1, so marks of the previous layout must not
    // carry over.
    layOut({{u"42112000", u"0000", u"04"}});
    EXPECT_EQ(positionMarkCount, 1);
}

TEST_F(ClampLayouts, AUBoltAtThePipeLevelWritesItsMountedHeight)
{
    // A '9' in the first character selects the HL picture, and the '0' set further down selects
    // the plain one for the same part code.
    call.view.Type49Code[0] = u'9';
    layOut({{u"40112000", u"0000", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"401120HL"});
    EXPECT_EQ(std::u16string(workingView.MountedHeightText), u"9999") << "held to four characters";
    EXPECT_EQ(std::u16string(workingView.PipeCorrectionText).substr(0, 5), u"00000");

    call.view.Type49Code[0] = u'0';
    call.view.Printing = 1;
    layOut({{u"40112000", u"0000", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"401120"});
    EXPECT_EQ(std::u16string(workingView.MountedHeightText), u"215");
    EXPECT_EQ(workingDimensions.Insulation, 120);
    EXPECT_EQ(clampPlaced, 1) << "no rest length: the clamp is at the pipe";
    // The three terms are the picture's levelStep of 30 added, taken off and added again, which
    // leaves 30.
    EXPECT_EQ(levelOffsetSum, 30 - 30 + 30);
    // The entry runs downward by the picture's height of 120, so its end is negative.
    EXPECT_EQ(dimensionChain[0].toLength, -120);
}

TEST_F(ClampLayouts, ATurnedClampOfGroup44AddsItsWidthSymbol)
{
    call.view.RotateClamp = 1;
    layOut({{u"44112000", u"0200", u"01"}});
    // The width symbol 440000 follows the clamp as a picture of its own, though the part list
    // holds only one part.
    ASSERT_EQ(names(), (std::vector<std::string>{"441120S", "440000"}));
    EXPECT_EQ(pipeDimensionX, 70);
    EXPECT_EQ(dimensionChain[0].value, 200);
    EXPECT_EQ(chainLength, 100);
}

TEST_F(ClampLayouts, ATurnedRiserClampTakesTheCarriedLength)
{
    call.view.RotateClamp = 1;
    layOut({{u"45112000", u"0040", u"01"}});
    // The picture name is not the start of the part code: 45112000 leads to 451111S, so a picture
    // called 451120S would not be found by this test.
    ASSERT_EQ(names(), std::vector<std::string>{"451111S"});
    EXPECT_EQ(wViewBed, 1);
    // This is the picture's dimensionX of 70 with its sign turned, and the chainLength of 90 below
    // equals the picture's height.
    EXPECT_EQ(rodMarkOffset, -70);
    EXPECT_EQ(lowerDimensionFlag, 1);
    EXPECT_EQ(dimensionChain[0].value, -40) << "nothing carried: 0 less the length";
    EXPECT_EQ(chainLength, 90);
}

} // namespace
