// Clamp bases, pipe shoes, slide plates and hanger brackets laid out
// through the layout driver: picture names, the values they leave for the
// dimensioning and the marks, the pseudo items of the pipe, and their
// errors.

#include "DrawEntryFixture.h"

#include "draw/BaseLayouts.h"
#include "draw/BasesAndBrackets.h"
#include "draw/LayoutState.h"
#include "draw/Rods.h"
#include "draw/SupportLayout.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

std::string basePicture(const std::string &name, int height, const std::string &fields = {})
{
    return "graphic " + name + "\n  insertY " + std::to_string(height) + "\n  heightStep " + std::to_string(height) +
           "\n" + fields + "  line 0 0 0 " + std::to_string(height) + "\nend\n";
}

std::string basePictures()
{
    std::string s;
    s += basePicture("491120", 60, "  dimensionX 80\n  markX 30\n  levelStep 20\n  weldSize 45\n  auxX 15\n");
    s += basePicture("491120GS", 60, "  dimensionX 80\n  guideX 140\n  levelStep 20\n");
    s += basePicture("491120FP", 60, "  dimensionX 80\n  levelStep 20\n  weldSize 45\n  auxX 15\n");
    s += basePicture("490001", 30, "  markX 25\n  weldSize 60\n");
    s += basePicture("490001O", 30, "  markX 25\n");
    s += basePicture("511120", 80, "  levelStep 40\n");
    s += basePicture("521120", 100, "  auxLength 20\n  levelStep 30\n  markX 50\n");
    s += basePicture("541120", 90, "  bodyWidth 300\n  markYExtra 40\n");
    s += basePicture("541120S", 90, "  bodyWidth 300\n  markYExtra 40\n");
    s += basePicture("541120" "0150", 90, "  bodyWidth 300\n  markYExtra 40\n");
    s += basePicture("561120", 50, "  markX 20\n  dimensionX 70\n  levelStep 10\n");
    s += basePicture("561120I", 20);
    s += basePicture("571120I", 20);
    s += basePicture("561121", 50, "  markX 100\n  dimensionX 70\n");
    s += basePicture("561121I", 20);
    s += basePicture("571110", 40, "  markX 40\n  levelStep 15\n");
    s += basePicture("571110S", 40, "  markX 40\n");
    s += basePicture("581120", 120, "  levelStep 50\n");
    s += basePicture("581130", 120, "  levelStep 50\n");
    s += basePicture("541130", 90, "  bodyWidth 300\n  markYExtra 40\n");
    s += basePicture("546120S", 90, "  bodyWidth 300\n  markYExtra 40\n");
    s += basePicture("491120G4", 60, "  dimensionX 80\n  markX 30\n  levelStep 20\n");
    s += basePicture("701121", 20);
    s += basePicture("701120", 20, "  markX 60\n  markYExtra 20\n  dimensionX 90\n");
    s += basePicture("701120O", 20);
    s += basePicture("701120Q", 20);
    s += basePicture("701120B", 20);
    s += basePicture("701120L", 20);
    s += basePicture("701120R", 20);
    s += basePicture("711200", 150, "  dimensionX 120\n  auxWidth 30\n  levelStep 60\n");
    s += basePicture("716400", 150, "  dimensionX 120\n  auxWidth 30\n  auxLength 45\n  levelStep 60\n");
    s += basePicture("716100", -300, "  dimensionX 90\n  auxWidth -150\n  auxLength 70\n  levelStep -320\n");
    s += basePicture("110090", 200, "  markX 40\n  auxLength 55\n");
    s += basePicture("111090", 40, "  auxWidth 25\n  auxLength 70\n");
    s += basePicture("112090", 60, "  levelStep 35\n  markX 16\n  dimensionX 40\n");
    return s;
}

class BaseLayouts : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(basePictures());
        installBuiltLayouts(groupLayouts);
        call.dimensions.PipeDiameter = 114;
        pipeLevelY = 0;
    }
};

TEST_F(BaseLayouts, ClampBasesOfGroup49ByTheirOption)
{
    layOut({{u"49000000", u"0100", u"01"}, {u"51112000", u"0000", u"02"}});
    EXPECT_EQ(names(), std::vector<std::string>{"511120"}) << "490000 draws nothing";

    const struct
    {
        char16_t option;
        const char *name;
        std::int32_t guideFlag;
        std::int32_t rightX;
    } cases[] = {{u'5', "491120GS", 1, 140}, {u'8', "491120", 0, 0}, {u'0', "491120", 0, 0}};
    for (const auto &c : cases) {
        call.view.Type49Code[0] = c.option;
        layOut({{u"49112000", u"0250", u"03"}});
        ASSERT_EQ(names(), std::vector<std::string>{c.name}) << static_cast<char>(c.option);
        EXPECT_EQ(clampGuideFlag, c.guideFlag);
        EXPECT_EQ(cursorRight.x, c.rightX);
        EXPECT_EQ(clampBaseWidth, 160);
        EXPECT_EQ(pipeDimensionX, 30);
        EXPECT_EQ(clampDimensionIndex, 0);
        EXPECT_EQ(dimensionChain[0].value, 250);
        EXPECT_EQ(clampPlaced, 1) << "no rest length";
        EXPECT_EQ(dimensionChain[0].toLength, -60);
        EXPECT_EQ(levelOffsetSum, 20) << "the level taken back, then put as the picture's";
        EXPECT_EQ(positionMarks[0].y, -40);
    }
}

TEST_F(BaseLayouts, AFixedClampBaseIsWeldedWithItsSizeInTenths)
{
    call.view.Type49Code[0] = u'6';
    pipeLevelY = 300;
    call.rods.Rods[0].RestLength = 150;
    layOut({{u"49112000", u"0250", u"03"}});
    ASSERT_EQ(names(), std::vector<std::string>{"491120FP"});
    ASSERT_EQ(weldSymbols.size(), 1U);
    EXPECT_EQ(weldSymbols[0].kind, 4);
    EXPECT_EQ(weldSymbols[0].x, 15.0);
    EXPECT_EQ(weldSymbols[0].text, u"4.5");
    EXPECT_EQ(drawList[0].y, 300.0);
    EXPECT_EQ(drawList[0].nextY, 360.0);
    EXPECT_EQ(dimensionChain[0].toLength, 300) << "a rest length keeps the entry at the pipe level";
    EXPECT_EQ(levelOffsetSum, 20 - 20);
    EXPECT_EQ(clampPlaced, 0);
}

TEST_F(BaseLayouts, AClampBaseFittedUnderThePartBefore)
{
    call.view.Type49Code[0] = u'2';
    layOut({{u"51112000", u"0000", u"01"}, {u"49000100", u"0200", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"511120", "490001", "490001O"}));
    EXPECT_EQ(referencePoint.x, -100.0);
    EXPECT_EQ(drawList[1].y, 0.0);
    EXPECT_EQ(drawList[2].y, 2 * 80.0) << "twice the connection of the part before";
    ASSERT_EQ(positionMarkCount, 3);
    EXPECT_EQ(positionMarks[1].x, 125);
    EXPECT_EQ(positionMarks[1].y, -5);
    EXPECT_EQ(positionMarks[2].y, 165);
    EXPECT_EQ(dimensionChainCount, 1) << "both entries dropped";
    ASSERT_EQ(weldSymbols.size(), 1U);
    EXPECT_EQ(weldSymbols[0].kind, 3);
    EXPECT_EQ(weldSymbols[0].x, -115.0);
    EXPECT_EQ(weldSymbols[0].text, u"60") << "the weld size as it stands";

    call.view.RotateClamp = 1;
    call.view.Type49Code[0] = u'0';
    EXPECT_THROW(layOut({{u"51112000", u"0000", u"01"}, {u"49000100", u"0200", u"02"}}), std::exception)
        << "the turned picture is missing";
    EXPECT_EQ(std::string(typeCodeText), "490001S");
}

TEST_F(BaseLayouts, APipeShoeTakesItsOwnLengthFirstAndThePreviousOneLater)
{
    layOut({{u"52112000", u"0500", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"521120", "520000"}));
    const std::int32_t chain = static_cast<std::int32_t>(-1.064 * 500 + 20);
    EXPECT_EQ(chainLength, chain);
    EXPECT_EQ(drawList[1].y, chain);
    EXPECT_EQ(drawList[1].nextX, 500.0);
    EXPECT_EQ(dimensionChain[0].value, static_cast<std::int32_t>(500 * 1.064 - 100));
    EXPECT_EQ(dimensionChain[0].toLength, chain);
    EXPECT_EQ(positionMarks[0].y, 15);

    layOut({{u"51112000", u"0300", u"01"}, {u"52112000", u"0500", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"511120", "521120"}));
    const std::int32_t later = static_cast<std::int32_t>(-1.064 * 300 + 20);
    EXPECT_EQ(chainLength, later) << "the length of the part before";
    EXPECT_EQ(dimensionChain[1].fromLength, 0);
    EXPECT_EQ(drawList[0].y, 300.0 + later);
    EXPECT_EQ(positionMarks[0].y, -80 + 20 + 100) << "the mark below moves by the shoe's connection";
}

TEST_F(BaseLayouts, AnUndrawnFirstShoeReadsNoPartBeforeTheList)
{
    // Undrawn (two rods without their start correction), the first shoe
    // leaves no item: it reads the part before it, which is no part.
    call.view.SuspensionCode[0] = u'D';
    call.dimensions.Span = 400;
    EXPECT_THROW(layOut({{u"52112000", u"0500", u"01"}}), std::runtime_error) << "nothing placed: no drawing";
    EXPECT_EQ(drawListCount, 0);
    EXPECT_EQ(referencePoint.x, -200.0) << "a two-rod shoe moves by half the span";
    EXPECT_EQ(chainLength, 20) << "the length of an empty entry is 0";
    EXPECT_EQ(clampPlaced, 1);
}

TEST_F(BaseLayouts, APipeShoeOfGroup54ByWhatFollowsIt)
{
    // Followed by another part: the name carries the length, the entry goes.
    layOut({{u"54112000", u"0150", u"01"}, {u"49000000", u"0000", u"02"}});
    ASSERT_EQ(names(), std::vector<std::string>{"5411200150"});
    EXPECT_EQ(dimensionChainCount, 0);
    EXPECT_EQ(positionMarks[0].x, 30);
    EXPECT_EQ(positionMarks[0].balloonY, -30);
    EXPECT_EQ(maxMarkX, 150);
    EXPECT_EQ(maxDimensionX, 300);
    EXPECT_EQ(levelOffsetSum, -40);

    // Last and upright, without the length in its name: the entry stays,
    // the marks reach further.
    layOut({{u"54113000", u"0150", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"541130"});
    EXPECT_EQ(maxMarkX, 225);
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].toLength, -90);
}

TEST_F(BaseLayouts, ATurnedPipeShoeOfGroup54AddsItsBeamSymbol)
{
    call.view.RotateClamp = 1;
    layOut({{u"54112000", u"0150", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"541120S"});
    EXPECT_EQ(referencePoint.y, 60.0);
    EXPECT_EQ(chainLength, -150);
    EXPECT_EQ(dimensionChain[0].value, 150);
    EXPECT_EQ(dimensionChain[0].toLength, -90 - 60);

    layOut({{u"54612000", u"0150", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"546120S", "540000"}));
    EXPECT_EQ(drawList[1].y, 150.0);
    EXPECT_EQ(drawList[1].nextX, 160.0);
}

TEST_F(BaseLayouts, TheTopMarkStandsAboveTheSupport)
{
    layOut({{u"51112000", u"0000", u"01"}, {u"55000000", u"0000", u"02"}});
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_EQ(positionMarks[1].x, 0);
    EXPECT_EQ(positionMarks[1].y, -50);
    EXPECT_STREQ(positionMarks[1].text, "02");
    EXPECT_EQ(positionMarks[0].balloonY, -60 + 30) << "30 below its mark";

    // Undrawn (mode 0) the mark takes the axis, as a rod length's mark.
    call.view.SuspensionCode[0] = u'E';
    call.dimensions.Span = 400;
    layOut({{u"55000000", u"0000", u"02"}});
    ASSERT_EQ(positionMarkCount, 1);
    EXPECT_EQ(positionMarks[0].x, 0);
}

TEST_F(BaseLayouts, ClampBasesOfGroups56And57)
{
    layOut({{u"56112000", u"0180", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"561120", "561120I"}));
    const double e = 0.25 * 114.3;
    EXPECT_EQ(positionMarkCount, 1);
    EXPECT_EQ(positionMarks[0].x, 20) << "inside the pipe's reach the mark keeps its x";
    EXPECT_EQ(positionMarks[0].y, static_cast<std::int32_t>(50 + e));
    EXPECT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].value, 180);
    EXPECT_EQ(dimensionChain[0].toLength, -180);
    EXPECT_EQ(clampBaseWidth, 140);
    EXPECT_EQ(levelOffsetSum, 10 - 10);

    layOut({{u"56112100", u"0180", u"01"}});
    EXPECT_EQ(positionMarks[0].x, static_cast<std::int32_t>(std::sqrt(100.0 * 100.0 - e * e)));

    layOut({{u"57112000", u"0180", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"561120", "571120I"})) << "the pipe shoe shares the base";

    // The calculation writes a blank (and an empty record holds 0) when no
    // base option was chosen: the standard base, as '0'.
    for (const char16_t standard : {u' ', u'\0'}) {
        call.view.Type49Code[0] = standard;
        layOut({{u"56112000", u"0180", u"01"}});
        EXPECT_EQ(names(), (std::vector<std::string>{"561120", "561120I"})) << int{standard};
    }

    call.view.Type49Code[0] = u'9';
    try {
        layOut({{u"56112000", u"0180", u"01"}});
        FAIL() << "no error";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "unsupported configuration on type 56/57");
    }
}

TEST_F(BaseLayouts, ABearingUnderAnInsulatedClampReadsAnyNegativeClampNumberAsZero)
{
    // The calculation writes minus the clamp's E as the cold clamp's number:
    // "0-50" for -50 (four characters, the sign counted), "-100" from -100
    // on. Its own entry starts at the steel and the bearing after it takes
    // that number as its own n; read as 0 (the length reader takes digits
    // only), the bearing reaches the pipe by its picture alone, however the
    // negative number is written. A positive clamp height would lengthen
    // the bearing by 1.064 times it.
    const auto chainOf = [this](const char16_t *clampNumber) {
        layOut({{u"56112000", clampNumber, u"01"}, {u"52112000", u"0500", u"02"}});
        std::vector<std::int32_t> chain;
        for (std::int32_t i = 0; i < dimensionChainCount; ++i)
            chain.insert(chain.end(), {dimensionChain[i].fromLength, dimensionChain[i].toLength,
                                       dimensionChain[i].value});
        chain.insert(chain.end(), {chainLength, static_cast<std::int32_t>(drawList[1].y)});
        return chain;
    };
    const std::vector<std::int32_t> zero = chainOf(u"0000");
    ASSERT_EQ(names(), (std::vector<std::string>{"561120", "561120I", "521120"}));
    EXPECT_EQ(zero, (std::vector<std::int32_t>{0, 0, 0, 0, 20, -100, 20, 20}))
        << "clamp 0..0 of 0; bearing from the steel, -insertY; the insert at the bearing's top";
    const std::pair<const char16_t *, const char *> negatives[] = {
        {u"0-50", "-50"}, {u"00-5", "-5"}, {u"-100", "-100"}, {u"-999", "-999"}};
    for (const auto &[text, number] : negatives)
        EXPECT_EQ(chainOf(text), zero) << number;
    EXPECT_NE(chainOf(u"0106"), zero);
}

TEST_F(BaseLayouts, AClampBaseOfGroup57CarriesThePipeAtItsLength)
{
    // Standing on the steel (level 0): the chain ends 250 above it.
    layOut({{u"57111000", u"0250", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"571110", "570000"}));
    EXPECT_EQ(drawList[1].y, -250.0);
    EXPECT_EQ(dimensionChain[0].toLength, -250);
    EXPECT_EQ(chainLength, -250);

    // Standing on a beam whose top lies at 400 (a trapeze): the pipe, and
    // with it the chain, ends 250 above the beam, not above the steel.
    pipeLevelY = 400;
    layOut({{u"57111000", u"0250", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"571110", "570000"}));
    EXPECT_EQ(drawList[0].y, 400.0);
    EXPECT_EQ(drawList[1].y, -250.0) << "relative to the base picture";
    EXPECT_EQ(drawList[1].nextX, 40.0);
    EXPECT_EQ(dimensionChain[0].value, 250);
    EXPECT_EQ(dimensionChain[0].toLength, 150);
    EXPECT_EQ(chainLength, 150);
    EXPECT_EQ(positionMarks[0].x, 40);
    EXPECT_EQ(positionMarks[0].y, 380);
    EXPECT_EQ(pipeDimensionX, -57);
    EXPECT_EQ(clampPlaced, 1);
    EXPECT_EQ(levelOffsetSum, 40 - 2 * 114);

    call.view.RotateClamp = 1;
    call.dimensions.PipeDiameter = 20;
    layOut({{u"57111000", u"0250", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"571110S", "570001"}));
    EXPECT_EQ(levelOffsetSum, 0) << "the picture's level step is 0 as well";
}

TEST_F(BaseLayouts, APipeSaddleOfGroup58DrawnAtItsLength)
{
    layOut({{u"58112000", u"0300", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"581120"});
    EXPECT_EQ(referencePoint.x, 0.0);
    EXPECT_EQ(referencePoint.y, 180.0);
    EXPECT_EQ(chainLength, -300);
    EXPECT_EQ(dimensionChain[0].value, 300);
    EXPECT_EQ(dimensionChain[0].toLength, -300);
    EXPECT_EQ(positionMarks[0].y, -80) << "character 5 is '2'";
    EXPECT_EQ(levelOffsetSum, 50 - 180);

    layOut({{u"58113000", u"0300", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"581130"});
    EXPECT_EQ(positionMarks[0].y, 25);
}

TEST_F(BaseLayouts, AStanchionOnASupportBodyHasItsBalloonAtItsOwnFoot)
{
    // A support body under the stanchion leaves the pipe level at its load
    // plate, 340 above the steel: picture and balloon stand there, the
    // stanchion's own length is dimensioned from there (clamp entry).
    const struct
    {
        const char16_t *code;
        std::int32_t markY;
    } cases[] = {{u"58112000", -340 - 80}, {u"58113000", -340 + 25}};
    for (const auto &c : cases) {
        pipeLevelY = -340;
        layOut({{c.code, u"0660", u"02"}});
        ASSERT_EQ(drawListCount, 1);
        EXPECT_EQ(drawList[0].y, -340.0);
        EXPECT_EQ(referencePoint.y, 660.0 - 120.0);
        EXPECT_EQ(positionMarks[0].y, c.markY);
        EXPECT_EQ(dimensionChain[0].value, 660);
        EXPECT_EQ(clampPlaced, 1);
    }
}

TEST_F(BaseLayouts, SlidePlatesByTheClampBaseOption)
{
    const struct
    {
        char16_t option;
        std::uint8_t turned;
        const char16_t *plate;
        std::vector<std::string> plates;
    } cases[] = {
        {u'0', 0, u"70112000", {"701120"}},
        {u'0', 0, u"70112400", {"701121"}},
        {u'2', 0, u"70112000", {"701120", "701120O"}},
        {u'3', 0, u"70112000", {"701120", "701120L", "701120R"}},
        {u'3', 1, u"70112000", {"701120Q", "701120B"}},
        {u'9', 0, u"70112000", {}},
    };
    for (const auto &c : cases) {
        call.view.Type49Code[0] = c.option;
        call.view.RotateClamp = c.turned;
        layOut({{u"51112000", u"0000", u"01"}, {c.plate, u"0000", u"02"}});
        std::vector<std::string> expected{"511120"};
        expected.insert(expected.end(), c.plates.begin(), c.plates.end());
        EXPECT_EQ(names(), expected) << static_cast<char>(c.option) << int{c.turned};
    }
}

TEST_F(BaseLayouts, SlidePlatePlacesAroundTheBase)
{
    call.dimensions.Insulation = 40;
    pipeLevelY = 500;
    call.rods.Rods[0].RestLength = 10;
    call.view.Type49Code[0] = u'4';
    layOut({{u"49112000", u"0100", u"01"}, {u"70112000", u"0000", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"491120G4", "777777", "701120", "701120O", "701120L", "701120R"}));
    // The base stands at 500 with a height of 100: the pipe at 400.
    EXPECT_EQ(drawList[2].y, 520.0) << "below: under the base, not under the insulation";
    EXPECT_EQ(drawList[3].y, 400.0 - 100 - 20);
    EXPECT_EQ(drawList[4].x, -120.0);
    EXPECT_EQ(drawList[4].y, 400.0);
    EXPECT_EQ(drawList[5].x, 120.0);
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_EQ(positionMarks[0].x, 30 - 10) << "the base's balloon gives way";
    EXPECT_EQ(positionMarks[1].x, 60);
    EXPECT_EQ(positionMarks[1].y, 520 - 10);
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[1].x, -90);
    EXPECT_EQ(dimensionChain[1].fromLength, 520);
    EXPECT_EQ(dimensionChain[1].toLength, 500);
    EXPECT_EQ(dimensionChain[1].value, 20);
}

TEST_F(BaseLayouts, ABracketCarriesItsHanger)
{
    call.dimensions.Blocking = 0;
    layOut({{u"71140000", u"0000", u"01"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"711200", "110090", "111090", "112090"}));
    EXPECT_EQ(leftTopMarkFlag, 1);
    EXPECT_EQ(upwardHeight, 150);
    EXPECT_EQ(connectionHeight, 25);
    EXPECT_EQ(holeOffset, 70);
    EXPECT_EQ(rotatedHangerOffset, 35);
    EXPECT_EQ(upperLength, static_cast<std::int32_t>(drawList[2].nextY));
    ASSERT_EQ(weldSymbols.size(), 1U);
    EXPECT_EQ(weldSymbols[0].kind, 0);
    EXPECT_EQ(weldSymbols[0].x, 120.0);
    EXPECT_TRUE(weldSymbols[0].text.empty());
    ASSERT_EQ(positionMarkCount, 1) << "the hanger's and the turnbuckle's marks dropped";
    EXPECT_EQ(positionMarks[0].y, 30);
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[0].fromLength, 150);
    EXPECT_EQ(dimensionChain[0].toLength, dimensionChain[1].fromLength);
    EXPECT_EQ(dimensionChain[0].value, dimensionChain[1].fromLength - 150);
    EXPECT_EQ(chainLength, dimensionChain[1].toLength);

    // A designed hanger (its length in the record): the brackets' height
    // over the steel, and the hanger's length from the steel.
    layOut({{u"71140000", u"0572", u"01"}});
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[0].fromLength, 150);
    EXPECT_EQ(dimensionChain[0].toLength, 0);
    EXPECT_EQ(dimensionChain[0].value, 150);
    EXPECT_EQ(dimensionChain[1].fromLength, 0);

    layOut({{u"71140000", u"0000", u"01"}, {u"81001100", u"0000", u"07"}});
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_STREQ(positionMarks[1].text, "07");
    EXPECT_EQ(positionMarks[1].x, 40 - 70);
}

TEST_F(BaseLayouts, ATurnedBracketIsOnePictureAndItsRodHangsAsInFront)
{
    // Turned (the side view, or the hanger turned) the bracket and its
    // hanger are one picture, character 3 '6' of the code (no size
    // recoding of the heavy groups), welded at its dimension line; the
    // first entry is kept for the upward dimension over the brackets'
    // height (levelStep), the picture's entry runs from where the rod
    // starts (the blocking less auxWidth) to the picture's height. The rod
    // after it is laid out as under the hanger seen from the front: no
    // clamp on the steel, its line ending auxLength lower, and the twin
    // hangers' blocking counted by the rods; the rod hangs the blocking
    // below the picture's connection point.
    const struct
    {
        const char16_t *code;
        const char16_t *suspension;
        std::int32_t blocking;
        const char *name;
        std::int32_t height, levelStep, auxWidth, auxLength, dimensionX;
        std::int32_t blockingLevel;
    } cases[] = {
        {u"71140000", u"S", 40, "716400", 150, 60, 30, 45, 120, 0},
        {u"71140000", u"D", 40, "716400", 150, 60, 30, 45, 120, 40},
        {u"71140000", u"S", 0, "716400", 150, 60, 30, 45, 120, 0},
        {u"71110000", u"D", 25, "716100", -300, -320, -150, 70, 90, 25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name + std::string(" blocking ") + std::to_string(c.blocking) +
                     (c.suspension[0] == u'D' ? " D" : " S"));
        const bool twin = c.suspension[0] == u'D';
        call.view.RotateHanger = 1;
        call.view.SuspensionCode[0] = c.suspension[0];
        call.dimensions.Blocking = c.blocking;
        // Twin hangers hang on two rods of one length, half the span apart.
        twoRodStartCorrection = twin ? correctTwoRodStart : nullptr;
        call.dimensions.Span = twin ? 400 : 0;
        call.rods.Rods[0].RestLength = twin ? 400 : 0;
        call.rods.Rods[1].RestLength = twin ? 400 : 0;
        layOut({{c.code, u"0000", u"01"}});
        // The blocking piece under the picture, on each rod.
        std::vector<std::string> placed(twin ? 2 : 1, c.name);
        if (c.blocking > 0)
            placed.insert(placed.end(), twin ? 2 : 1, "555555");
        ASSERT_EQ(names(), placed);
        if (c.blocking > 0)
            EXPECT_EQ(drawList[drawListCount - 1].y, c.height);
        EXPECT_EQ(leftTopMarkFlag, 1);
        ASSERT_EQ(weldSymbols.size(), 1U);
        EXPECT_EQ(weldSymbols[0].kind, 0);
        const DrawListItem &bracket = drawList[twin ? 1 : 0];
        EXPECT_EQ(weldSymbols[0].x, bracket.x + c.dimensionX);
        EXPECT_EQ(weldSymbols[0].y, bracket.y);
        EXPECT_EQ(upwardHeight, c.levelStep);
        EXPECT_EQ(levelOffsetSum, -c.levelStep);
        ASSERT_EQ(positionMarkCount, 1);
        EXPECT_EQ(positionMarks[0].y, c.levelStep / 2);

        const std::int32_t upper = c.blocking - c.auxWidth;
        EXPECT_EQ(upperLength, upper);
        EXPECT_EQ(rotatedHangerOffset, c.auxLength);
        EXPECT_EQ(blockingLevel, c.blockingLevel);
        EXPECT_EQ(beamClampPlaced, 0) << "the rod is not hung from a clamp on the steel";
        EXPECT_EQ(cursorMain.y, c.height + c.blocking);
        if (twin) {
            EXPECT_EQ(cursorLeft.y, c.height + c.blocking);
            EXPECT_EQ(cursorRight.y, c.height + c.blocking);
        }

        ASSERT_EQ(dimensionChainCount, 2);
        const DimensionChainEntry &upward = dimensionChain[0], &picture = dimensionChain[1];
        EXPECT_EQ(upwardDimensionEndX, picture.x);
        EXPECT_EQ(picture.fromLength, upper);
        EXPECT_EQ(picture.toLength, c.height);
        EXPECT_EQ(picture.value, upper - c.height);
        EXPECT_EQ(upward.x, picture.x);
        EXPECT_EQ(upward.fromLength, c.levelStep);
        EXPECT_EQ(upward.toLength, c.height);
        EXPECT_EQ(upward.value, c.height - c.levelStep);
        EXPECT_EQ(chainLength, upper);
        EXPECT_EQ(segmentStartLength, upper);
    }

    // The hanger's balloon beside the picture (not beside the blocking
    // piece under it).
    call.view.SuspensionCode[0] = u'S';
    call.dimensions.Blocking = 30;
    call.dimensions.Span = 0;
    call.rods.Rods[0].RestLength = call.rods.Rods[1].RestLength = 0;
    twoRodStartCorrection = nullptr;
    layOut({{u"71140000", u"0000", u"01"}, {u"81001100", u"0000", u"07"}});
    ASSERT_EQ(positionMarkCount, 2);
    EXPECT_STREQ(positionMarks[1].text, "07");
    EXPECT_EQ(positionMarks[1].x, 0 - 20);
    EXPECT_EQ(positionMarks[1].y, 60 + 0 + 20);

    // A designed hanger's length, with the blocking, as the calculation
    // counts it into the support's height, from the steel to where its rod
    // starts, as the front view prints it; the reserved entry over the
    // brackets' height beside it.
    call.dimensions.Blocking = 400;
    layOut({{u"71140000", u"0572", u"01"}});
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[1].fromLength, 0);
    EXPECT_EQ(dimensionChain[1].toLength, 370);
    EXPECT_EQ(dimensionChain[1].value, 572 + 400);
    EXPECT_EQ(dimensionChain[0].fromLength, 60);
    EXPECT_EQ(dimensionChain[0].toLength, 0);
    EXPECT_EQ(dimensionChain[0].value, 60);
}

TEST_F(BaseLayouts, ASlidePlateNeedsAPartBeforeIt)
{
    try {
        layOut({{u"70102000", u"0000", u"01"}});
        FAIL() << "no error";
    } catch (const std::runtime_error &error) {
        EXPECT_STREQ(error.what(), "unexpected part type 70");
    }
}

TEST_F(BaseLayouts, APlainSlidePlateAfterAConstantSupportIsOnlyItsMark)
{
    // The constant support's own layout is left out: only its code counts.
    groupLayouts[16] = nullptr;
    pipeLevelY = -300;
    layOut({{u"16110215", u"0560", u"01"}, {u"70005000", u"0000", u"02"}});
    EXPECT_EQ(drawListCount, 0);
    ASSERT_EQ(positionMarkCount, 1);
    EXPECT_EQ(positionMarks[0].x, 35);
    EXPECT_EQ(positionMarks[0].y, -300);
    EXPECT_EQ(positionMarks[0].balloonY, -320) << "the balloon 20 higher";
    EXPECT_STREQ(positionMarks[0].text, "02");

    layOut({{u"51112000", u"0000", u"01"}, {u"70005000", u"0000", u"02"}});
    EXPECT_EQ(positionMarkCount, 1) << "after any other part nothing at all";
}

TEST_F(BaseLayouts, ABracketMovesTheRodStartsOfTwoRods)
{
    call.dimensions.Blocking = 0;
    layOut({{u"71140000", u"0000", u"01"}});
    EXPECT_EQ(twoRodStartLeft.x, 16) << "the turnbuckle's mark x, the last picture looked up";
    EXPECT_EQ(twoRodStartRight.x, -40) << "less its dimension x";
}

} // namespace
