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
    // Low constant support 18 and its clamp connection.
    out += hangerTestPicture("181130B", 80, "  weldSize 600\n  auxX 50\n");
    out += hangerTestPicture("181130H", 60, "  auxWidth 25\n");
    out += hangerTestPicture("181120B", 80, "  weldSize 600\n");
    out += hangerTestPicture("181120H", 60);
    // The same standing on the steel (auxLength not 0): drawn upward.
    out += hangerTestPicture("181140B", 80, "  weldSize 600\n  auxX 50\n  auxLength 1\n");
    out += hangerTestPicture("181140H", 60, "  auxWidth 25\n");
    out += hangerTestPicture("181-1-0", 30);
    // Low constant supports 19 of load groups ending in 2 and 3 hung, 5 and
    // 4 standing.
    for (const char *name : {"190121", "190131"}) {
        out += hangerTestPicture(std::string(name) + "B", 80, "  weldSize 600\n  auxX 50\n");
        out += hangerTestPicture(std::string(name) + "H", 60, "  auxWidth 25\n");
    }
    for (const char *name : {"190151", "190141"}) {
        out += hangerTestPicture(std::string(name) + "B", 80, "  weldSize 600\n  auxX 50\n  auxLength 1\n");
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
    layOut({{u"18113000", u"0300", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"181130B", "505052", "181130H"}))
        << "hung from its pin: the rod hangs in its fork, no saddle under it";
    EXPECT_EQ(drawList[1].nextX, 60.0) << "tube width from the weld size";
    EXPECT_EQ(drawList[1].nextY, 120.0) << "no auxiliary length: the blocking length";

    layOut({{u"18112000", u"0300", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"181120B", "505052", "181120H"})) << "character 5 '2': no connection";

    layOut({{u"18114000", u"0300", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"181140B", "505052", "181140H", "181-1-0"}))
        << "standing on the steel, character 5 '4': the saddle on its load plate";

    // A part standing on the support (here a group-27 column) carries the
    // pipe there: no saddle, which the parts list would not hold, under it.
    layOut({{u"19014100", u"0300", u"01"}, {u"27110000", u"0260", u"02"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"190141B", "505052", "190141H", "271200", "271900"}))
        << "standing, character 5 '4', carrying a part";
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

TEST_F(ConstantHangers, ALowSupportsFifthCodeCharacterMovesNeitherItsPartsNorItsLine)
{
    // Characters 4 and 5 are the load group: a group ending in 3 or 4 is
    // drawn, and its line drawn and printed, as any other, the blocking on
    // the same side of the housing.
    const struct
    {
        const char16_t *plain, *other;
        const char *how;
    } cases[] = {
        {u"19012100", u"19013100", "hung"},
        {u"19015100", u"19014100", "standing"},
    };
    call.dimensions.Blocking = 120;
    const auto laidOut = [&](const char16_t *code) {
        layOut({{code, u"0300", u"01"}});
        // The housing, the blocking and the load part (a saddle the code
        // may add after them is a picture of its own).
        std::vector<std::int32_t> out;
        for (std::int32_t i = 0; i < std::min<std::int32_t>(drawListCount, 3); ++i) {
            out.push_back(static_cast<std::int32_t>(drawList[static_cast<std::size_t>(i)].y));
            out.push_back(static_cast<std::int32_t>(drawList[static_cast<std::size_t>(i)].nextY));
        }
        for (std::int32_t i = 0; i < dimensionChainCount; ++i) {
            out.push_back(dimensionChain[static_cast<std::size_t>(i)].fromLength);
            out.push_back(dimensionChain[static_cast<std::size_t>(i)].toLength);
            out.push_back(dimensionChain[static_cast<std::size_t>(i)].value);
        }
        out.push_back(pipeLevelY);
        out.push_back(upperLength);
        return out;
    };
    for (const auto &c : cases) {
        const std::vector<std::int32_t> plain = laidOut(c.plain);
        EXPECT_FALSE(plain.empty()) << c.how;
        EXPECT_EQ(laidOut(c.other), plain) << c.how;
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
