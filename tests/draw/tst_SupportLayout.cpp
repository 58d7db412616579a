// Walking a support's parts list: dispatch by product group, the end of the
// list, invalid type numbers, the start of a layout by arrangement, and the
// operations the product-group layouts share.

#include "DrawEntryFixture.h"

#include "draw/GraphicPlacement.h"
#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;
using zapra::test::makeParts;
using zapra::test::PartText;

namespace {

// Checks how a support's parts list is walked, using stub layouts that the tests enter in
// groupLayouts, so that dispatch, the end of the list and errors show without the product groups'
// own drawing. The fixture's layOut fills the working records and calls layoutSupport directly, so
// an error arrives as an exception; one test goes through draw to see it become a result and a
// message. The stubs write to two logs that are emptied before each test. The later tests call the
// shared operations on state they set by hand.
std::vector<std::string> dispatched;

/// Records the dispatch and places a balloon, so that a list of logged
/// parts is a drawing.
void logPart(std::int32_t part, std::int32_t group, std::int32_t code)
{
    // An entry reads part:group/code and then six characters of the type code, as in "0:62/620
    // 620120"; a short code shows its padding, as in "66    ".
    dispatched.push_back(std::to_string(part) + ":" + std::to_string(group) + "/" + std::to_string(code) + " " +
                         std::string(typeCodeText, 6));
    ++positionMarkCount;
}

/// Passes its part over, as group 49 does "490000".
void passPartOver(std::int32_t, std::int32_t, std::int32_t) {}

std::vector<std::int32_t> corrections;

// Gives the two cursors different heights, so that the test can tell that the two-rod start points
// are taken after the correction has run and that left and right are not swapped.
void recordCorrection(std::int32_t part)
{
    corrections.push_back(part);
    cursorRight.y = 200;
    cursorLeft.y = 0;
}

// Installs no built layouts: a group has none until a test enters one, and several tests count on
// that for group 47.
class SupportLayout : public zapra::test::LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        dispatched.clear();
        corrections.clear();
    }

    void layOut(const std::vector<PartText> &parts)
    {
        // The working records must be filled first, since the layout reads its parts, dimensions
        // and view from them.
        copyWorkingRecords({}, call.dimensions, call.view, makeParts(parts));
        layoutSupport();
    }
};

TEST_F(SupportLayout, EachPartGoesToTheLayoutOfItsGroup)
{
    groupLayouts[62] = logPart;
    groupLayouts[12] = logPart;
    groupLayouts[66] = logPart;
    // Part 1 has no layout but still counts, so the next entry is logged as part 2. The letter in
    // 12A45678 leaves no third digit, so its code is the group number 12. The last 62012000 stands
    // behind the end of the list and must not appear in the log.
    layOut({{u"62012000"}, {u"47123456"}, {u"12A45678"}, {u"66"}, {u"05000000"}, {u"62012000"}});
    const std::vector<std::string> expected = {
        "0:62/620 620120",
        "2:12/12 12A456",
        "3:66/66 66    ",
    };
    EXPECT_EQ(dispatched, expected) << "groups without a layout are passed over; a code from '0' down ends the list";
    EXPECT_EQ(drawListCount, 0);
}

TEST_F(SupportLayout, AFullListEndsAfterItsThirtiethPart)
{
    groupLayouts[62] = logPart;
    // Thirty parts leave no empty entry to end the list, so the walk has to stop by its count,
    // after index 29.
    layOut(std::vector<PartText>(30, PartText{u"62099999", u"1234", u"99"}));
    EXPECT_EQ(dispatched.size(), 30U);
    EXPECT_EQ(dispatched.back(), "29:62/620 620999");
}

TEST_F(SupportLayout, AnEmptyFirstEntryLaysOutNothing)
{
    // A layout for group 0 would log a part if the empty entry were dispatched as group 0 instead
    // of ending the list.
    groupLayouts[0] = logPart;
    layOut({});
    EXPECT_TRUE(dispatched.empty());
    EXPECT_EQ(drawListCount, 0);
}

TEST_F(SupportLayout, ATypeCodeThatDoesNotStartWithTwoDigitsStopsTheWalk)
{
    groupLayouts[62] = logPart;
    // The colon follows '9' in the character set, so it tests the upper limit of the digit check;
    // the letters test the first and the second place.
    for (const std::u16string code : {u"A1000000", u"1A000000", u"6:000000"}) {
        dispatched.clear();
        try {
            layOut({{u"62012000"}, {code}, {u"62012000"}});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &error) {
            EXPECT_STREQ(error.what(), "draw.dll: Invalid type number!");
        }
        // The part before the bad code was already dispatched, the one after it never is.
        EXPECT_EQ(dispatched.size(), 1U);
    }
}

TEST(GroupAndCode, FromTheFirstTwoAndThreeCharacters)
{
    const std::tuple<const char *, std::int32_t, std::int32_t> cases[] = {
        {"620120", 62, 620}, {"12A456", 12, 12}, {"05", 5, 5}, {"A10000", -1, -1}, {"1A0000", -1, -1},
    };
    for (const auto &[text, group, code] : cases) {
        const GroupAndCode gc = groupAndCodeOf(text);
        EXPECT_EQ(gc.group, group) << text;
        // For a code without two leading digits only the group of -1 is checked, not what the code
        // field holds.
        if (group >= 0) {
            EXPECT_EQ(gc.code, code) << text;
        }
    }
}

TEST_F(SupportLayout, TheArrangementChoosesTheFirstPlacementMode)
{
    struct Case
    {
        std::u16string suspension;
        std::u16string bearing;
        std::u16string firstCode;
        std::int32_t mode;
        bool corrected;
    };
    // The first part matters only for 'D' with a blank bearing: group 30 starts in mode 2 without
    // a correction, group 62 in mode 0 with one. A bearing of 'R' gives mode 1 in every case here,
    // and 'D' is still corrected.
    const Case cases[] = {
        {u"T", u" ", u"62012000", 1, false}, {u"E", u" ", u"62012000", 1, false},
        {u"D", u" ", u"30012000", 2, false}, {u"D", u" ", u"62012000", 0, true},
        {u"D", u"R", u"62012000", 1, true},  {u"R", u"R", u"62012000", 1, false},
        {u"R", u" ", u"62012000", 0, false},
        // The calculation's single chains ("SS") and any other letter: drawn as 'E'.
        {u"SS", u" ", u"62012000", 1, false}, {u"S", u"R", u"62012000", 1, false},
        {u" ", u" ", u"62012000", 1, false},
    };
    twoRodStartCorrection = recordCorrection;
    groupLayouts[62] = logPart;
    groupLayouts[30] = logPart;
    call.dimensions.Span = 400;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.suspension.begin(), c.suspension.end()) + " " +
                     std::string(c.bearing.begin(), c.bearing.end()));
        corrections.clear();
        zapra::test::setPadded(call.view.SuspensionCode, c.suspension);
        zapra::test::setPadded(call.view.BearingCode, c.bearing);
        layOut({{c.firstCode}});
        EXPECT_EQ(wViewBed, c.mode);
        EXPECT_EQ(corrections.size(), c.corrected ? 1U : 0U);
        if (c.corrected) {
            EXPECT_EQ(corrections[0], 0);
            // x is half the span of 400 to either side, y is what recordCorrection left in the
            // cursors.
            EXPECT_EQ(twoRodStartRight, (LayoutPoint{200, 200}));
            EXPECT_EQ(twoRodStartLeft, (LayoutPoint{-200, 0}));
        }
    }
}

TEST_F(SupportLayout, ASupportNoneOfWhosePartsCanBeDrawnIsAnError)
{
    // Test layouts: 62 passes its part over, 55 places only a balloon, 11
    // only a dimension, 22 a picture; 47 has no layout.
    groupLayouts[62] = passPartOver;
    // Raising a single counter is enough for the support to count as drawn; the stub needs no real
    // balloon, dimension or picture.
    groupLayouts[55] = [](std::int32_t, std::int32_t, std::int32_t) { ++positionMarkCount; };
    groupLayouts[11] = [](std::int32_t, std::int32_t, std::int32_t) { ++dimensionChainCount; };
    groupLayouts[22] = [](std::int32_t, std::int32_t, std::int32_t) { appendDrawListEntry(); };
    const struct
    {
        const char *what;
        std::vector<PartText> parts;
        // Null means that the layout must succeed. Otherwise the text names the first part of the
        // list, whether it was passed over or has no layout.
        const char *error;
    } cases[] = {
        {"no part has a layout", {{u"47123456"}, {u"05000000"}}, "draw.dll: no drawing for part type 47123456"},
        {"its layout passes the part over", {{u"62012000"}}, "draw.dll: no drawing for part type 62012000"},
        {"passed over and without a layout", {{u"62012000"}, {u"47123456"}},
         "draw.dll: no drawing for part type 62012000"},
        {"a balloon is placed", {{u"47123456"}, {u"55000000"}}, nullptr},
        {"a dimension is placed", {{u"62012000"}, {u"11100000"}}, nullptr},
        {"a picture is placed", {{u"47123456"}, {u"22000000"}}, nullptr},
        {"nothing asked", {}, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        try {
            layOut(c.parts);
            EXPECT_EQ(c.error, nullptr) << "no error";
        } catch (const std::runtime_error &e) {
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_STREQ(e.what(), c.error);
        }
    }

    // Through the entry: result 1 with the text.
    groupLayouts[62] = nullptr;
    // Group 92 has no layout here, so the exception of the walk comes back from draw as result 1,
    // with its text in the caller's message.
    call.parts = makeParts({{u"92000000"}});
    compilePictures("graphic P\n  line 0 0 0 10\nend\n");
    zapra::gdi::RecordingDeviceContext canvas;
    EXPECT_EQ(draw(&canvas), 1);
    EXPECT_EQ(call.messageText(), u"draw.dll: no drawing for part type 92000000");
}

TEST_F(SupportLayout, TheRodCursorsStartHalfTheSpanFromTheAxis)
{
    // Odd spans pin down the rounding: half of -501 is cut toward zero to -250, where a shift to
    // the right would give -251. A negative span swaps the sides of the two cursors.
    for (const auto &[span, right] : {std::pair{501, 250}, std::pair{-501, -250}, std::pair{0, 0}}) {
        call.dimensions.Span = span;
        layOut({});
        EXPECT_EQ(cursorRight.x, right) << span;
        EXPECT_EQ(cursorLeft.x, -right) << span;
    }
}

TEST_F(SupportLayout, TheStartClearsWhatThePreviousSupportLeft)
{
    // Each value differs from its cleared state, so a field that the start forgets to reset is
    // noticed.
    referencePoint = {3.0, 40.0};
    nutPositions['2'].push_back({5, 140});
    addWeldSymbol({0, 1.0, 2.0, u"5"});
    upperLength = 77;
    restRodPlaced = 1;
    clampBaseWidth = 90;
    // This text goes in through the view, not the working state: the start must replace
    // weldSizeText with it, stripped of its blanks.
    zapra::test::setPadded(call.view.WeldSizeText, u" a5 ");
    layOut({});
    EXPECT_EQ(referencePoint.x, 0.0);
    EXPECT_EQ(referencePoint.y, 0.0);
    EXPECT_TRUE(nutPositions.empty());
    EXPECT_TRUE(weldSymbols.empty());
    EXPECT_EQ(upperLength, 0);
    EXPECT_EQ(restRodPlaced, 0);
    EXPECT_EQ(clampBaseWidth, 90) << "kept from the reset before the layout";
    EXPECT_EQ(weldSizeText, u"a5");
}

// ---- shared operations

TEST_F(SupportLayout, LengthCorrectionDrawsThePictureAtItsRealLength)
{
    compileAndOpen(R"(
graphic 620120
  insertY 100
  heightStep 100
  levelStep 7
  line 0 0 0 100
end
)");
    copyWorkingRecords({}, {}, call.view, makeParts({{u"62012000", u"60", u"01"}}));
    // During a walk the type code and the placement mode are set before a layout runs; called on
    // its own, placeTheCode needs both set by hand.
    std::strcpy(typeCodeText, "620120");
    wViewBed = 1;
    placeTheCode(0);
    // The picture is 100 high and the part 60 long, so the reference point moves down by 100 - 60
    // = 40 and the picture ends at 60. The level sum takes the same 40 off the picture's step of
    // 7, giving -33.
    lengthCorrection(lengthTextNumber(0));
    EXPECT_EQ(referencePoint.x, 0.0);
    EXPECT_EQ(referencePoint.y, 40.0);
    EXPECT_EQ(drawList[0].nextY, 60.0);
    EXPECT_EQ(dimensionChain[0].value, 60);
    EXPECT_EQ(dimensionChain[0].toLength, 60);
    EXPECT_EQ(cursorMain.y, 60);
    EXPECT_EQ(levelOffsetSum, 7 - 40);
    EXPECT_EQ(segmentStartLength, 60);
    EXPECT_EQ(chainLength, 60);
}

TEST_F(SupportLayout, DropMergeAndCloseNeverLeaveTheLists)
{
    // On empty lists these calls must leave the counts at 0 and not take them below it.
    dropMark();
    dropEntry();
    mergeEntry();
    EXPECT_EQ(positionMarkCount, 0);
    EXPECT_EQ(dimensionChainCount, 0);

    segmentStartLength = 100;
    chainLength = 300;
    segmentFirstHeight = 50;
    // The segment runs from 100 to 300, yet its value is the first height of 50 and not the
    // difference of 200. Closing uses that height up and starts the next segment at 300.
    closeSegment();
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].fromLength, 100);
    EXPECT_EQ(dimensionChain[0].toLength, 300);
    EXPECT_EQ(dimensionChain[0].value, 50);
    EXPECT_EQ(segmentFirstHeight, 0);
    EXPECT_EQ(segmentStartLength, 300);
    mergeEntry();
    EXPECT_EQ(dimensionChainCount, 1) << "one entry has nothing to merge into";

    chainLength = 450;
    closeSegment();
    // The second segment, 300 to 450, is folded into the first, which now reaches 450.
    mergeEntry();
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].toLength, 450);
    dropEntry();
    dropEntry();
    EXPECT_EQ(dimensionChainCount, 0);
}

TEST_F(SupportLayout, MarksAndPseudoItems)
{
    copyWorkingRecords({}, {}, call.view, makeParts({{u"62012000", u"0000", u"12"}}));
    addMark(0, 35, 70);
    ASSERT_EQ(positionMarkCount, 1);
    EXPECT_EQ(positionMarks[0].x, 35);
    EXPECT_STREQ(positionMarks[0].text, "12");
    // Index 31 lies beyond the thirty parts, so there is no position text to read and the mark
    // gets "00".
    addMark(31, 0, 0);
    EXPECT_STREQ(positionMarks[1].text, "00");

    // The returned reference is the new entry in the draw list, which starts with no data offset
    // and no view; the caller fills in its geometry.
    DrawListItem &item = appendPseudoItem("444444");
    item.nextX = 12.0;
    EXPECT_STREQ(drawList[0].name, "444444");
    EXPECT_EQ(drawList[0].dataOffset, 0);
    EXPECT_EQ(drawList[0].view, '\0');
    EXPECT_EQ(drawListCount, 1);
}

TEST_F(SupportLayout, LengthTextNumbers)
{
    // Leading blanks are skipped and text without a number counts as 0. Index 30 is the first one
    // past the list and also gives 0.
    copyWorkingRecords({}, {}, call.view,
                       makeParts({{u"66", u"350"}, {u"66", u"  12"}, {u"66", u"abc"}, {u"66", u"9999"}}));
    EXPECT_EQ(lengthTextNumber(0), 350);
    EXPECT_EQ(lengthTextNumber(1), 12);
    EXPECT_EQ(lengthTextNumber(2), 0);
    EXPECT_EQ(lengthTextNumber(3), 9999);
    EXPECT_EQ(lengthTextNumber(30), 0);
}

} // namespace
