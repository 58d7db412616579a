// Steel sections, weld-on parts, beam adapters and clamps, the parts that
// split a support onto two rods, length pieces and marks, laid out through
// the layout driver: picture names, beams, chain rewrites and the values
// left for the annotations.

#include "DrawEntryFixture.h"

#include "draw/BeamLayouts.h"
#include "draw/DrawList.h"
#include "draw/DrawState.h"
#include "draw/PseudoSymbols.h"
#include "draw/LayoutState.h"
#include "draw/SteelProfiles.h"
#include "draw/SupportLayout.h"
#include "draw/WeldSymbols.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

/// A picture of height `height` with extra index fields.
std::string steelTestPicture(const std::string &name, int height, const std::string &fields = {})
{
    return "graphic " + name + "\n  insertY " + std::to_string(height) + "\n  heightStep " + std::to_string(height) +
           "\n" + fields + "  line 0 0 0 " + std::to_string(std::max(height, 1)) + "\nend\n";
}

std::string steelTestPictures()
{
    std::string s = steelTestPicture("150000", 50, "  markX 40\n  dimensionX 60\n");
    for (const char *name : {"792090", "792020", "792050", "210080", "211080", "6T0080", "614080",
                             "792100", "792300", "795350", "795250", "795150", "798350", "798150", "799150", "799250"})
        s += steelTestPicture(name, 40, "  markX 30\n  dimensionX 70\n  auxWidth 15\n  auxLength 60\n");
    for (const char *name : {"792040", "792140", "794140"})
        s += steelTestPicture(name, 30, "  markX 30\n  dimensionX 70\n  auxWidth 15\n");
    s += steelTestPicture("791050", 30, "  auxWidth 20\n  dimensionX 80\n  markX 20\n");
    s += steelTestPicture("791050-100S", 100, "  dimensionX 90\n  markX 35\n");
    s += steelTestPicture("792050-200S", 240, "  dimensionX 110\n");
    // The twin beam's saddle: its line in the chain is the beam's E.
    s += steelTestPicture("792150", 240, "  markX 30\n  dimensionX 70\n  auxWidth 15\n");
    s += steelTestPicture("792150S", 0, "  markX 30\n  dimensionX 70\n  auxWidth 15\n");
    s += steelTestPicture("76200000", 80, "  weldSize 40\n  markX 25\n");
    s += steelTestPicture("76200000S", 80, "  weldSize 40\n  markX 25\n");
    s += steelTestPicture("77011802S", 60, "  auxLength 350\n");
    s += steelTestPicture("77012302", 60, "  auxLength 350\n");
    s += steelTestPicture("720120", 30, "");
    s += steelTestPicture("7400D0", 20, "  markY 12\n  markX 40\n  dimensionX 50\n");
    s += steelTestPicture("7310D0", 40, "  dimensionX -25\n  weldSize 60\n");
    s += steelTestPicture("780002", 45, "");
    s += steelTestPicture("785001S", 45, "");
    return s;
}

/// Test layouts: group 15 places its code on the placement mode the test
/// chose; group 17 appends an insulation symbol below the last item;
/// group 22 moves the support axis.
std::int32_t steelTestMode = 1;
void steelTestPlace(std::int32_t i, std::int32_t, std::int32_t)
{
    wViewBed = steelTestMode;
    placeTheCode(i);
}
void steelTestInsulation(std::int32_t, std::int32_t, std::int32_t)
{
    DrawListItem &item = appendPseudoItem("777777");
    item.y = 999;
}
void steelTestShift(std::int32_t, std::int32_t, std::int32_t) { cursorMain.x = 25; }

class SteelProfiles : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(steelTestPictures());
        installBuiltLayouts(groupLayouts);
        groupLayouts[15] = steelTestPlace;
        groupLayouts[17] = steelTestInsulation;
        groupLayouts[22] = steelTestShift;
        steelTestMode = 1;
    }
};

TEST_F(SteelProfiles, ABeamUnderTwoRodsReachesHalfTheSpanAndItsOverhang)
{
    steelTestMode = 2;
    call.dimensions.Span = 800;
    call.dimensions.ProfileHeight791 = 100;
    layOut({{u"15000000", u"0000", u"01"}, {u"79105000", u"0000", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"150000", "150000", "791050", "791050", "791999"}));
    const DrawListItem &beam = drawList[4];
    EXPECT_EQ(beam.x, 0.0);
    EXPECT_EQ(beam.y, 80.0) << "under the rod ends";
    EXPECT_EQ(beam.nextX, 450.0) << "half span 400 and the overhang 50";
    EXPECT_EQ(beam.nextY, 100.0);
    EXPECT_EQ(beam.auxSize, 20.0) << "the picture's auxiliary width: the intermediate line";
    EXPECT_EQ(beam.view, 0);
    EXPECT_EQ(rodMarkOffset, 50);
    EXPECT_EQ(pipeLevelY, 80);
    EXPECT_EQ(cursorRight.y, 180);
    EXPECT_EQ(cursorMain.y, 180) << "the steel connection continues under the beam";
    EXPECT_EQ(levelOffsetSum, 180);
    EXPECT_EQ(wViewBed, 1);
    EXPECT_EQ(beamAdapterPlaced, 1);
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[0].toLength, 80) << "the previous entry reaches the beam";
    EXPECT_EQ(dimensionChain[1].altTextPlace1, 1);
    EXPECT_EQ(dimensionChain[1].rodLengthValue, 0);
}

TEST_F(SteelProfiles, ABeamSeenAlongItsAxisIsAPictureNamedByItsHeight)
{
    steelTestMode = 2;
    call.dimensions.Span = 800;
    call.dimensions.ProfileHeight791 = 100;
    call.view.SideView = 1;
    layOut({{u"15000000", u"0000", u"01"}, {u"79105000", u"0000", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"150000", "150000", "791050", "791050", "791050-100S", "791050-100S"}));
    EXPECT_EQ(rodMarkOffset, -90);
    ASSERT_EQ(positionMarkCount, 2) << "one mark for the section and its end pieces";
    EXPECT_EQ(dimensionChainCount, 2);
}

TEST_F(SteelProfiles, SectionNamesFollowTheSizeCharacter)
{
    call.dimensions.ProfileHeight792 = 100;
    call.dimensions.ProfileHeight793 = 120;
    call.dimensions.ProfileHeight794 = 100;
    call.dimensions.ProfileHeight798 = 140;
    const struct
    {
        const char16_t *code;
        std::vector<std::string> names;
    } cases[] = {
        {u"79300000", {"150000", "792090", "333333"}},
        {u"7930C000", {"150000", "792020", "333333"}},
        {u"79808000", {"150000", "210080", "211080", "6T0080", "614080", "792100", "333333"}},
        // A trapeze and a spreader of one load group meet the rod from above
        // with the same piece (the trapeze at its ends, the spreader in its
        // middle); the trapeze carries the pipe's saddle in its middle, the
        // spreader hangs its rods from its ends on pieces of its own.
        {u"79204000", {"150000", "792040", "792140", "570000", "333333"}},
        {u"79404000", {"150000", "792040", "794140", "794140", "333333"}},
    };
    for (const auto &c : cases) {
        layOut({{u"15000000", u"0000", u"01"}, {c.code, u"0300", u"02"}});
        EXPECT_EQ(names(), c.names);
    }
    EXPECT_EQ(profileSectionName("7920_0", 'X'), "7920_0") << "an unknown size leaves the base";
    EXPECT_EQ(profileSectionName("792000", '9'), "792200");
    EXPECT_EQ(profileSectionName("792000", '6'), "792080");
    EXPECT_EQ(profileSideViewName("792050", '3', 240), "793050-240S");
}

TEST_F(SteelProfiles, ABeamsPiecesOfItsOwnAreDrawnWhereTheDatabaseHasThemAndTheStandardOnesElsewhere)
{
    // The standard names stand for more than one piece: 7920 c 0 is the
    // section a 798 stands on and the nuts at a trapeze's or spreader's rod
    // ends, 7921 c 0 a trapeze's middle and a spreader's ends. A database
    // may give the nuts (7920 c 0 N), the spreader's ends (7941 c 0) and the
    // twin beam's middle from the side (7921 c 0 S) pictures of their own;
    // one without them draws every support with the standard pictures.
    call.dimensions.ProfileHeight792 = 200;
    call.dimensions.ProfileHeight793 = 120;
    call.dimensions.ProfileHeight794 = 100;
    call.dimensions.ProfileHeight798 = 140;
    const struct
    {
        const char16_t *code;
        bool side;
        std::vector<std::string> standard, own;
    } cases[] = {
        {u"79405000", false, {"150000", "792050", "792150", "792150", "333333"},
         {"150000", "792050N", "794150", "794150", "333333"}},
        {u"7930C000", false, {"150000", "792020", "333333"}, {"150000", "792020N", "333333"}},
        {u"79205000", false, {"150000", "792050", "792150", "570000", "333333"},
         {"150000", "792050N", "792150", "570000", "333333"}},
        {u"79205000", true, {"150000", "792050-200S", "792150", "570001"},
         {"150000", "792050-200S", "792150S", "570001"}},
        {u"79808000", false, {"150000", "210080", "211080", "6T0080", "614080", "792100", "333333"},
         {"150000", "210080", "211080", "6T0080", "614080", "792100", "333333"}},
    };
    std::string standard = steelTestPictures();
    const std::string turnedMiddle = steelTestPicture("792150S", 0, "  markX 30\n  dimensionX 70\n  auxWidth 15\n");
    standard.erase(standard.find(turnedMiddle), turnedMiddle.size());
    std::string own = standard + turnedMiddle;
    for (const char *name : {"792050N", "792020N", "792100N", "794150"})
        own += steelTestPicture(name, 30, "  markX 30\n  dimensionX 70\n  auxWidth 15\n");
    for (const bool withOwn : {false, true}) {
        compileAndOpen(withOwn ? own : standard);
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(withOwn ? "own pieces, " : "standard pictures, ") + (c.side ? "side view " : "") +
                         std::string(c.code, c.code + 8));
            call.view.SideView = c.side ? 1 : 0;
            layOut({{u"15000000", u"0000", u"01"}, {c.code, u"0300", u"02"}});
            EXPECT_EQ(names(), withOwn ? c.own : c.standard);
        }
    }
}

TEST_F(SteelProfiles, TheSectionUnderASupportIsOneSegmentOfTheChain)
{
    call.dimensions.ProfileHeight793 = 120;
    call.dimensions.Span = 600;
    layOut({{u"15000000", u"0000", u"01"}, {u"79300000", u"0030", u"02"}});
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[0].toLength, 50) << "up to the top of the section picture";
    EXPECT_EQ(dimensionChain[0].value, 20) << "less the part's length";
    EXPECT_EQ(dimensionChain[1].fromLength, 0) << "from the rod cursor";
    EXPECT_EQ(dimensionChain[1].toLength, 120);
    EXPECT_EQ(dimensionChain[1].value, 120);
    const DrawListItem &beam = drawList[2];
    EXPECT_EQ(beam.nextX, 365.0) << "half span 300 and the overhang 65";
    EXPECT_EQ(beam.view, 'M');
    EXPECT_EQ(rodMarkOffset, 65);
    EXPECT_EQ(pipeLevelY, 90);
}

TEST_F(SteelProfiles, ATwinBeamHangsUnderTheNutsAtTheRodsEndsAndItsLengthReachesItsUnderside)
{
    // Rods ending 50 down (the two 150000), nuts 40 high on the beam's top
    // flange (792050), a beam 200 high: the part's length E = 240 runs from
    // the rods' ends to the beam's underside, in both views; the pipe lies
    // in the saddle on the beam's top, the saddle's seat 15 above it.
    steelTestMode = 2;
    call.dimensions.ProfileHeight792 = 200;
    call.dimensions.Span = 600;
    call.dimensions.PipeDiameter = 100;
    for (const bool side : {false, true}) {
        SCOPED_TRACE(side ? "side view" : "main view");
        call.view.SideView = side ? 1 : 0;
        layOut({{u"15000000", u"0000", u"01"}, {u"79205000", u"0240", u"02"}});
        ASSERT_GE(dimensionChainCount, 2);
        EXPECT_EQ(dimensionChain[0].toLength, 50) << "the rods' line ends at the rods' ends";
        EXPECT_EQ(dimensionChain[1].fromLength, 50);
        EXPECT_EQ(dimensionChain[1].toLength, 290) << "the beam's underside";
        EXPECT_EQ(dimensionChain[1].value, 240);
        const DrawListItem &pipe = drawList[static_cast<std::size_t>(drawListCount) - (side ? 1 : 2)];
        EXPECT_EQ(std::string(pipe.name, 6), side ? "570001" : "570000") << "the pipe lengthwise from the side";
        EXPECT_EQ(pipe.y, -65.0) << "half the pipe and the seat above the saddle's insertion point";
        const DrawListItem &saddle = drawList[static_cast<std::size_t>(drawListCount) - (side ? 2 : 3)];
        EXPECT_EQ(std::string(saddle.name, side ? 7 : 6), side ? "792150S" : "792150");
        EXPECT_EQ(saddle.y, 90.0) << "the saddle stands on the beam's top, under the nuts";
        if (side) {
            EXPECT_EQ(names(), (std::vector<std::string>{"150000", "150000", "792050-200S", "792050-200S", "792150S",
                                                         "570001"}));
            EXPECT_EQ(cursorMain.y, 290) << "the saddle leaves the support's axis where the section left it";
            EXPECT_EQ(rodMarkOffset, -110);
        } else {
            EXPECT_EQ(names(),
                      (std::vector<std::string>{"150000", "150000", "792050", "792050", "792150", "570000", "333333"}));
            const DrawListItem &beam = drawList[static_cast<std::size_t>(drawListCount) - 1];
            EXPECT_EQ(beam.y, 90.0) << "the beam's top, under the nuts";
            EXPECT_EQ(beam.nextY, 200.0);
            EXPECT_EQ(beam.nextX, 365.0) << "half span 300 and the overhang 65";
            EXPECT_EQ(pipeLevelY, 90);
            EXPECT_EQ(cursorRight.y, 290);
        }
    }
}

TEST_F(SteelProfiles, SectionsOnTheRodsLeaveTheAxisAtZero)
{
    call.dimensions.ProfileHeight795 = 90;
    call.dimensions.ProfileHeight798 = 90;
    call.dimensions.Span = 400;
    const struct
    {
        const char16_t *code;
        std::vector<std::string> names;
        double beamReach;
    } cases[] = {
        // The beam reaches from the axis as it was: 25 + 200 ± the mark x.
        {u"79535000", {"795350", "795250", "795150", "333333"}, 255.0},
        {u"79735000", {"798350", "798150", "798150", "333333"}, 195.0},
        {u"79915000", {"799150", "799250", "333333"}, 255.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.names[0]));
        layOut({{u"22000000"}, {c.code, u"0000", u"02"}});
        EXPECT_EQ(names(), c.names);
        EXPECT_EQ(cursorMain.x, 0);
        EXPECT_EQ(drawList[static_cast<std::size_t>(drawListCount) - 1].nextX, c.beamReach);
    }
    layOut({{u"22000000"}, {u"79105000", u"0000", u"02"}});
    EXPECT_EQ(cursorMain.x, 25) << "a beam under the rods keeps the axis where it was";
}

TEST_F(SteelProfiles, BeamAdapterOf762ShiftsItsLengthByHalfTheWeldedLength)
{
    for (const auto &[length, expected] : {std::pair{u"0200", -80.0}, std::pair{u"0030", 0.0}}) {
        layOut({{u"76200000", length, u"01"}});
        SCOPED_TRACE(expected);
        EXPECT_EQ(referencePoint.x, expected);
        EXPECT_EQ(positionMarks[0].y, -2);
        EXPECT_EQ(positionMarks[0].x, static_cast<std::int32_t>(25 - expected));
        EXPECT_TRUE(weldSizeText.empty());
        EXPECT_EQ(workingView.RotateSteelConnection, 1) << "a beam adapter turns the steel connection";
    }
    call.view.RotateClamp = 1;
    call.dimensions.ProfileTextWidth = 300;
    layOut({{u"76200000", u"0200", u"01"}});
    EXPECT_EQ(names(), std::vector<std::string>{"76200000S"});
    EXPECT_EQ(referencePoint.x, -130.0) << "the profile text width less the weld size";
}

TEST_F(SteelProfiles, Group77TurnedSplitsTheSupportOntoTwoRods)
{
    call.view.RotateClamp = 1;
    call.dimensions.ProfileHeight799 = 180;
    layOut({{u"15000000", u"0000", u"01"}, {u"77012312", u"0250", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"150000", "77011802S"}));
    EXPECT_EQ(group77State, 1);
    EXPECT_EQ(wViewBed, 2);
    EXPECT_EQ(cursorLeft, (LayoutPoint{-350, 110}));
    EXPECT_EQ(cursorRight, (LayoutPoint{350, 110}));
    EXPECT_EQ(dimensionChain[1].value, 250);
    EXPECT_EQ(positionMarks[1].y, 80) << "half way down the part";

    call.view.RotateClamp = 0;
    layOut({{u"15000000", u"0000", u"01"}, {u"77012312", u"0250", u"02"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"150000", "77012302"}));
    EXPECT_EQ(group77State, 2);
    EXPECT_EQ(wViewBed, 1);
}

TEST_F(SteelProfiles, Group77WithoutAVariantNumberStopsNamingTheCode)
{
    for (const char16_t *code : {u"770123AB", u"7701231 ", u"770123"}) {
        try {
            layOut({{u"15000000", u"0000", u"01"}, {code, u"0250", u"02"}});
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("part 2"), std::string::npos) << text;
            EXPECT_NE(text.find("770123"), std::string::npos) << text;
        }
    }
    // Through the entry: result 1 and the text for the caller.
    call.parts = makeParts({{u"15000000", u"0000", u"01"}, {u"770123AB", u"0250", u"02"}});
    compilePictures(steelTestPictures());
    zapra::gdi::RecordingDeviceContext canvas;
    EXPECT_EQ(draw(&canvas), 1);
    EXPECT_NE(call.messageText().find(u"770123AB"), std::u16string::npos);
}

/// The weld of a weld-on clevis as the entry draws it, for pictures whose
/// weld sizes lie above, on and below their decimal value as doubles: the
/// imperial text is the fraction table's (4.1 counts 40 tenths, 4.8 counts
/// 47 and is no table size), the metric text the size alone.
TEST_F(SteelProfiles, AWeldOnClevisDrawsItsWeldSizeInEitherUnitSystem)
{
    const struct
    {
        int tenths;
        std::u16string imperial;
        std::u16string metric;
    } cases[] = {
        {30, u" 3/16\"", u" 3"},   {41, u" 1/4\"", u" 4.1"}, {45, u" 5/16\"", u" 4.5"},
        {48, u" 4.8mm", u" 4.8"}, {64, u" 6.4mm", u" 6.4"},
    };
    for (const auto &c : cases) {
        std::string pictures = steelTestPictures();
        const std::string weld = "weldSize 60";
        pictures.replace(pictures.find(weld), weld.size(), "weldSize " + std::to_string(c.tenths));
        compilePictures(pictures);
        for (const char16_t unit : {u'I', u'M'}) {
            resetEntryState();
            installBuiltLayouts(groupLayouts);
            call.view = makeView(folder().toStdU16String());
            setPadded(call.view.UnitCode, std::u16string(1, unit));
            setPadded(call.view.WeldSizeText, u"");
            call.parts = makeParts({{u"7310C300", u"0000", u"01"}});
            zapra::gdi::RecordingDeviceContext canvas;
            ASSERT_EQ(draw(&canvas), 0) << std::string(call.messageText().begin(), call.messageText().end());
            std::vector<std::u16string> texts;
            for (const zapra::gdi::RecordedCall &text : canvas.callsOf(zapra::gdi::RecordedCall::Kind::TextOut))
                texts.push_back(text.text);
            const std::u16string &expected = unit == u'I' ? c.imperial : c.metric;
            EXPECT_NE(std::find(texts.begin(), texts.end(), expected), texts.end())
                << c.tenths << " " << char(unit) << ": " << std::string(expected.begin(), expected.end());
        }
    }
}

TEST_F(SteelProfiles, ALengthPieceAddsItsSegmentAndTwiceItsLevel)
{
    layOut({{u"15000000", u"0000", u"01"}, {u"80000000", u"0500", u"02"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"150000", "800000"}));
    EXPECT_EQ(drawList[1].y, 550.0);
    EXPECT_EQ(drawList[1].nextX, 500.0);
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[1].value, 500);
    EXPECT_EQ(dimensionChain[1].fromLength, 50);
    EXPECT_EQ(dimensionChain[1].toLength, 550);
    EXPECT_EQ(chainLength, 550);
    EXPECT_EQ(levelOffsetSum, 1000);
    call.view.RotateClamp = 1;
    layOut({{u"15000000", u"0000", u"01"}, {u"80000000", u"0500", u"02"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"150000", "800090"}));
}

TEST_F(SteelProfiles, TheMarkOfGroup91StandsAtThePictureBeforeTheInsulation)
{
    for (const auto &[insulation, y] : {std::pair{0, 999}, std::pair{40, 0}}) {
        call.dimensions.Insulation = insulation;
        layOut({{u"15000000", u"0000", u"01"}, {u"17000000"}, {u"91000000", u"0000", u"07"}});
        ASSERT_EQ(positionMarkCount, 2);
        EXPECT_EQ(positionMarks[1].x, 35);
        EXPECT_EQ(positionMarks[1].y, y);
        EXPECT_EQ(positionMarks[1].balloonY, y - 25);
        EXPECT_EQ(std::string(positionMarks[1].text), "07");
    }
}

TEST_F(SteelProfiles, WeldOnAndClampPartsRenameAndWeld)
{
    // A weld-on plate on the axis: its weld at the plate's edge, the chain
    // entry upward by the mark height.
    layOut({{u"7400C300", u"0070", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"7400D0"});
    ASSERT_EQ(weldSymbols.size(), 1U);
    EXPECT_EQ(weldSymbols[0].kind, 0);
    EXPECT_EQ(weldSymbols[0].x, 50.0);
    EXPECT_EQ(dimensionChain[0].fromLength, 12);
    EXPECT_EQ(dimensionChain[0].toLength, 0);
    EXPECT_EQ(dimensionChain[0].value, 70);
    EXPECT_EQ(levelOffsetSum, -12);
    EXPECT_EQ(positionMarks[0].y, -10);
    EXPECT_EQ(group74Dimension, 1);
    EXPECT_EQ(beamClampPlaced, 1);

    // A weld-on clevis over a rod end: the weld with the picture's size.
    layOut({{u"7310C300", u"0000", u"01"}});
    ASSERT_EQ(names(), std::vector<std::string>{"7310D0"});
    ASSERT_EQ(weldSymbols.size(), 1U);
    EXPECT_EQ(weldSymbols[0].kind, 4);
    EXPECT_EQ(weldSymbols[0].x, -25.0);
    EXPECT_EQ(weldSymbols[0].y, 40.0);
    EXPECT_EQ(weldSymbols[0].text, u"6");
    EXPECT_EQ(rodMarkOffset, 25);

    // Beam clamps: size 'C' as '0', the variant by its range.
    layOut({{u"7810C600", u"0000", u"01"}});
    EXPECT_EQ(names(), std::vector<std::string>{"780002"});
    call.view.ShowProfiles = 1;
    call.view.RotateSteelConnection = 1;
    layOut({{u"7810C300", u"0110", u"01"}});
    EXPECT_EQ(names(), std::vector<std::string>{"785001S"});
    EXPECT_EQ(dimensionChain[0].x, -10);
    EXPECT_EQ(dimensionChain[0].value, 110);
    EXPECT_EQ(positionMarks[0].y, 45);
    EXPECT_EQ(topConnectionFirst, 1);
}

} // namespace

namespace {

using SteelKind = zapra::gdi::RecordedCall::Kind;

class SteelPseudoNumbers : public SteelProfiles
{
protected:
    /// The lines drawn by the whole list, at scale 1 from the origin.
    std::vector<std::string> drawnLines()
    {
        dc.clear();
        drawOriginX = 0;
        drawOriginY = 0;
        graphicsRecordFields.PipeDiameter = workingDimensions.PipeDiameter;
        drawDrawList();
        std::vector<std::string> out;
        for (const auto &c : dc.calls())
            if (c.kind == SteelKind::LineTo || c.kind == SteelKind::Ellipse)
                out.push_back(c.describe());
        return out;
    }
    static bool holds(const std::vector<std::string> &lines, const std::string &line)
    {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

} // namespace

TEST_F(SteelPseudoNumbers, BeamsAndPipesAreDrawnFromTheFieldsTheLayoutsFill)
{
    // 791999: the beam under the rods, with its intermediate line at the
    // picture's auxiliary width.
    steelTestMode = 2;
    call.dimensions.Span = 800;
    call.dimensions.ProfileHeight791 = 100;
    layOut({{u"15000000", u"0000", u"01"}, {u"79105000", u"0000", u"02"}});
    std::vector<std::string> lines = drawnLines();
    for (const char *line : {"LineTo 0,80 450,80", "LineTo 0,100 450,100", "LineTo 0,180 450,180",
                             "LineTo 450,80 450,180", "LineTo -450,80 -450,180", "LineTo 0,100 -450,100"})
        EXPECT_TRUE(holds(lines, line)) << line;

    // 333333: the beam of a section under a support, 10 deep flanges.
    steelTestMode = 1;
    call.dimensions.Span = 600;
    call.dimensions.ProfileHeight793 = 120;
    layOut({{u"15000000", u"0000", u"01"}, {u"79300000", u"0030", u"02"}});
    lines = drawnLines();
    for (const char *line : {"LineTo 0,0 365,0", "LineTo 0,10 365,10", "LineTo 0,110 365,110", "LineTo 0,120 365,120",
                             "LineTo 365,0 365,120", "LineTo -365,0 -365,120"})
        EXPECT_TRUE(holds(lines, line)) << line;

    // 800000 / 800090: the pipe of a length piece, its centre the piece's
    // length under the last connection.
    call.dimensions.PipeDiameter = 101;
    layOut({{u"15000000", u"0000", u"01"}, {u"80000000", u"0500", u"02"}});
    lines = drawnLines();
    EXPECT_TRUE(holds(lines, "Ellipse -50,500 50,600")) << "radius 50 about y 550";
    call.view.RotateClamp = 1;
    layOut({{u"15000000", u"0000", u"01"}, {u"80000000", u"0500", u"02"}});
    const std::vector<std::string> broken = drawnLines();
    EXPECT_FALSE(holds(broken, "Ellipse -50,500 50,600")) << "a pipe seen from its side";
    EXPECT_GT(broken.size(), 1U);
}

namespace {

/// A part above that leaves the chain 70 short of where its picture ends
/// (as a weld-on clevis followed straight by a rod does).
void steelTestShortChain(std::int32_t, std::int32_t, std::int32_t) { chainLength -= 70; }

TEST_F(SteelProfiles, AWeldOnClevisOnThePipeEndsTheChainAtThePipe)
{
    groupLayouts[23] = steelTestShortChain;
    layOut({{u"15000000", u"0000", u"01"}, {u"23000000", u"0000", u"02"}, {u"7310C300", u"0000", u"03"}});
    ASSERT_EQ(names(), (std::vector<std::string>{"150000", "7310D0"}));
    const DrawListItem &clevis = drawList[1];
    EXPECT_EQ(clevis.nextY, 90.0) << "its connection point: the pipe's centre";
    EXPECT_EQ(chainLength, 90) << "the total height and the lower level mark end there";
    ASSERT_EQ(dimensionChainCount, 2);
    EXPECT_EQ(dimensionChain[1].toLength, 90);
    EXPECT_EQ(dimensionChain[1].value, 40) << "its own height stays its text";
}

} // namespace
