// Constant hangers, constant supports and the hanger groups around them laid
// out through the layout driver: the picture names they derive from the
// load digits, the load indicators, the rod-piece and tube symbols, and the
// chain entries they leave.

#include "DrawEntryFixture.h"

#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

std::string hangerTestPicture(const std::string &name, int height, const std::string &fields = {})
{
    return "graphic " + name + "\n  insertY " + std::to_string(height) + "\n  heightStep " + std::to_string(height) +
           "\n" + fields + "  line 0 0 0 " + std::to_string(height) + "\nend\n";
}

std::string hangerTestPictures()
{
    std::string out;
    // Group 16 "30": load digit 8, t 2.
    for (const char *name : {"161082", "110082", "111082", "160082"})
        out += hangerTestPicture(name, 100, "  auxLength 40\n");
    // Turned group 16: "40" and "0D".
    for (const char *name : {"169239BS", "169239HS", "16D219BS", "16D219HS"})
        out += hangerTestPicture(name, 100, "  auxLength 40\n");
    // Group 11 "30" and turned "50".
    for (const char *name : {"130083", "111083", "112080", "141093", "142093", "143083"})
        out += hangerTestPicture(name, 150, "  auxWidth 30\n  auxLength 20\n");
    // Low constant support 18 and its connection pictures.
    out += hangerTestPicture("181130B", 80, "  weldSize 600\n  auxX 50\n");
    out += hangerTestPicture("181130H", 60, "  auxWidth 25\n");
    out += hangerTestPicture("181120B", 80, "  weldSize 600\n");
    out += hangerTestPicture("181120H", 60);
    // The same standing on the steel (auxLength not 0): drawn upward.
    out += hangerTestPicture("181140B", 80, "  weldSize 600\n  auxX 50\n  auxLength 1\n");
    out += hangerTestPicture("181140H", 60, "  auxWidth 25\n");
    for (const char *name : {"181-1-0", "181-3-0", "181-3-A36", "181-3-A35"})
        out += hangerTestPicture(name, 30);
    // Low constant supports 19: hung 190121 and its variant 190131, standing
    // 190151 and its variant 190141 (the tube's depth below the housing's
    // top in auxX).
    for (const char *name : {"190121", "190131"}) {
        out += hangerTestPicture(std::string(name) + "B", 80, "  weldSize 600\n  auxX 50\n");
        out += hangerTestPicture(std::string(name) + "H", 60, "  auxWidth 25\n");
    }
    for (const char *name : {"190151", "190141"}) {
        out += hangerTestPicture(std::string(name) + "B", 80, "  weldSize 600\n  auxX 10\n  auxLength 1\n");
        out += hangerTestPicture(std::string(name) + "H", 60, "  auxWidth 25\n");
    }
    out += hangerTestPicture("190-1-0", 30);
    // An angulation support's low constant support, hung from its pin.
    out += hangerTestPicture("191161B", 40, "  weldSize 600\n  auxX 50\n");
    out += hangerTestPicture("191161H", 60);
    // Group 27 and the group-20 part.
    out += hangerTestPicture("271200", 100);
    out += hangerTestPicture("271900", 300);
    for (const char *name : {"205100", "202103", "203100"})
        out += hangerTestPicture(name, 100, "  auxWidth 70\n");
    return out;
}

class ConstantHangers : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(hangerTestPictures());
        installBuiltLayouts(groupLayouts);
    }
};

TEST_F(ConstantHangers, AConstantSupportNamedByItsLoadDigit)
{
    layOut({{u"16130200", u"0400", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"161082", "110082", "111082", "160082", "505050"}));
    EXPECT_EQ(workingParts.Items[0].TypeCode[4], u'8') << "the load digit goes into the working code";
    EXPECT_EQ(clampPlaced, 1);

    try {
        layOut({{u"16125200", u"0400", u"01"}});
        ADD_FAILURE() << "load group 25";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "unsupport load group");
    }
}

TEST_F(ConstantHangers, TurnedConstantSupportsCarryOneLoadIndicatorPerSpring)
{
    call.view.RotateHanger = 1;
    layOut({{u"16140200", u"0400", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"169239BS", "169239HS", "505051", "505051", "505051"}));
    EXPECT_EQ(drawList[2].x, -330.0);
    EXPECT_EQ(drawList[3].x, 0.0);
    EXPECT_EQ(drawList[4].x, 330.0);
    EXPECT_EQ(cursorMain.x, 0) << "restored";

    layOut({{u"1610D200", u"0400", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"16D219BS", "16D219HS", "505051"}));
    EXPECT_EQ(drawList[2].x, 0.0);
}

TEST_F(ConstantHangers, ALengthTextThatIsNoNumberStopsTheSupportWithItsText)
{
    try {
        layOut({{u"16130200", u"00-5", u"01"}});
        ADD_FAILURE() << "no number";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "LengthText of part 1 is not a number: \"00-5\"");
    }
}

TEST_F(ConstantHangers, ConstantHangerNamesFromTheLoadDigits)
{
    layOut({{u"11230300", u"0200", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"130083", "111083", "112080"}));
    ASSERT_GE(dimensionChainCount, 1);
    EXPECT_EQ(lastDimensionEntry()->value, 200) << "length plus blocking 0";

    call.view.RotateHanger = 1;
    layOut({{u"11250300", u"0200", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"141093", "142093", "143083"}));
    EXPECT_EQ(pieceStyle, 5);
    EXPECT_EQ(hangerSymbolX, 0);
}

TEST_F(ConstantHangers, ALengthPieceIsASegmentWithoutPicture)
{
    layOut({{u"11100000", u"0250", u"01"}});
    EXPECT_EQ(drawListCount, 0);
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].fromLength, 0);
    EXPECT_EQ(dimensionChain[0].toLength, 250);
    EXPECT_EQ(dimensionChain[0].value, 250);
    EXPECT_EQ(dimensionChain[0].x, 0);
}

TEST_F(ConstantHangers, ALowSupportOnItsTubeAndItsClampConnection)
{
    call.dimensions.Blocking = 120;
    layOut({{u"18112000", u"0300", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"181120B", "505052", "181120H"})) << "character 5 '2': no connection";
    EXPECT_EQ(drawList[1].nextX, 60.0) << "tube width from the weld size";
    EXPECT_EQ(drawList[1].nextY, 120.0) << "no auxiliary length: the blocking length";

    // Character 5 '3' or '4': the connection to the clamp below is a picture
    // of its own, whether the support hangs or stands and whatever follows
    // it; its name says how the clamp is turned and what it is.
    const struct
    {
        std::vector<PartText> parts;
        bool clampTurned;
        std::vector<std::string> expected;
        const char *how;
    } cases[] = {
        {{{u"18113000", u"0300", u"01"}}, false, {"181130B", "505052", "181130H", "181-1-0"}, "hung"},
        {{{u"18114000", u"0300", u"01"}}, false, {"181140B", "505052", "181140H", "181-1-0"}, "standing"},
        {{{u"18114000", u"0300", u"01"}}, true, {"181140B", "505052", "181140H", "181-3-0"}, "clamp turned"},
        {{{u"18114000", u"0300", u"01"}, {u"36000000", u"0000", u"02"}},
         true,
         {"181140B", "505052", "181140H", "181-3-A36"},
         "clamp turned, a group-36 clamp next"},
        {{{u"18113000", u"0300", u"01"}, {u"35000000", u"0000", u"02"}},
         true,
         {"181130B", "505052", "181130H", "181-3-A35"},
         "clamp turned, a bracket 35 next"},
        {{{u"19014100", u"0300", u"01"}, {u"27110000", u"0260", u"02"}},
         false,
         {"190141B", "505052", "190141H", "190-1-0", "271200", "271900"},
         "standing, carrying a part"},
    };
    for (const auto &c : cases) {
        call.view.RotateClamp = c.clampTurned ? 1 : 0;
        try {
            layOut(c.parts);
        } catch (const std::exception &) {
            // A part after the support without pictures of its own here ends
            // the layout; the support's pictures are placed by then.
        }
        const std::vector<std::string> placed = names();
        EXPECT_EQ(std::vector<std::string>(placed.begin(),
                                           placed.begin() + std::min(placed.size(), c.expected.size())),
                  c.expected)
            << c.how;
        if (c.parts.size() == 1) {
            EXPECT_EQ(dimensionChainCount, 1) << c.how << ": the connection picture adds no line";
            EXPECT_EQ(positionMarkCount, 1) << c.how << ": nor a balloon";
        }
    }
}

TEST_F(ConstantHangers, ALowSupportPrintsItsLengthWithTheBlockingTheSupportsHeightCounts)
{
    // The catalogue length 300 and a blocking of 120: hung from its pin the
    // load part hangs the blocking lower, standing it holds the pipe the
    // blocking lower; an angulation support's low constant support (191)
    // takes the height left to it, blocking and all.
    const struct
    {
        const char16_t *code;
        std::int32_t printed;
        const char *how;
    } cases[] = {
        {u"18113000", 420, "hung: its length and the blocking"},
        {u"18114000", 180, "standing: its length less the blocking"},
        {u"19116100", 300, "the angulation support's: its length as it is"},
    };
    call.dimensions.Blocking = 120;
    for (const auto &c : cases) {
        layOut({{c.code, u"0300", u"01"}});
        ASSERT_GE(dimensionChainCount, 1) << c.how;
        EXPECT_EQ(dimensionChain[0].value, c.printed) << c.how;
    }
}

TEST_F(ConstantHangers, AType19SupportOfFifthCharacter3Or4TurnsTheBlockingsSide)
{
    // The variant stands its load part the blocking out of the housing where
    // the plain support sinks it in: the load part, the line, the level
    // above and the printed length move by the blocking the other way, and
    // a hung variant's tube is what the blocking leaves of the housing's
    // depth (50 - 30).
    const struct
    {
        const char16_t *code;
        std::int32_t loadPartY, chainEnd, tube, printed, upper;
        const char *how;
    } cases[] = {
        {u"19012100", 30, 80 + 30, 30, 300 + 30, 60, "hung"},
        {u"19013100", -30, 80 - 30, 50 - 30, 300 - 30, 60, "hung variant"},
        {u"19015100", 30, -80 + 30, 30 - 10, 300 - 30, 60, "standing"},
        {u"19014100", -30, -80 - 30, 30 - 10, 300 + 30, 60, "standing variant"},
    };
    call.dimensions.Blocking = 30;
    for (const auto &c : cases) {
        layOut({{c.code, u"0300", u"01"}});
        ASSERT_GE(drawListCount, 3) << c.how;
        EXPECT_EQ(drawList[2].y, c.loadPartY) << c.how;
        EXPECT_EQ(drawList[1].nextY, c.tube) << c.how;
        ASSERT_EQ(dimensionChainCount, 1) << c.how;
        EXPECT_EQ(dimensionChain[0].toLength, c.chainEnd) << c.how;
        EXPECT_EQ(dimensionChain[0].value, c.printed) << c.how;
        EXPECT_EQ(upperLength, c.upper) << c.how;
    }
}

TEST_F(ConstantHangers, Group27IsSkippedWithoutLengthAndDrawnAtItsLength)
{
    EXPECT_THROW(layOut({{u"27110000", u"0000", u"01"}}), std::runtime_error) << "alone it is no drawing";
    EXPECT_EQ(drawListCount, 0);

    layOut({{u"27110000", u"0260", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"271200", "271900"}));
    EXPECT_EQ(referencePoint.y, 40.0);
    EXPECT_EQ(drawList[1].nextY, 100.0 + 260.0);
    EXPECT_EQ(lastDimensionEntry()->value, 260);
    EXPECT_STREQ(positionMarks[0].text, "03");
    EXPECT_STREQ(positionMarks[1].text, "02");
}

TEST_F(ConstantHangers, TheGroup20PartWithoutAFirstRod)
{
    call.rods.Rods[0].RestLength = 0;
    call.rods.Rods[1].RestLength = 400;
    layOut({{u"20210300", u"0000", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"205100", "202103", "203100"}));
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].value, 70 + 400) << "only the second rod, with the auxiliary width";
}

} // namespace
