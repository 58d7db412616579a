// The draw list: pseudo entries drawn as fixed symbols (chosen by the
// leading number of the name), pictures from graphic.dat, and the origin
// each symbol draws at. Device coordinates at scale 1 and angle 0.

#include "GraphicDatabaseFixture.h"

#include "draw/DrawState.h"
#include "draw/PseudoSymbols.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

using namespace zapra::draw;
using Kind = zapra::gdi::RecordedCall::Kind;
using Strings = std::vector<std::string>;

namespace {

struct Item
{
    std::string name;
    double x = 0, y = 0, a = 0, b = 0, c = 0, d = 0, e = 0;
    std::int32_t n = 0;
    std::uint8_t flag = 0;
};

class SpecialSymbols : public zapra::test::GraphicDatabaseFixture
{
protected:
    void put(std::size_t slot, const Item &item)
    {
        DrawListItem &entry = drawList.at(slot);
        entry = DrawListItem{};
        item.name.copy(entry.name, graphicNameSize);
        entry.x = item.x;
        entry.y = item.y;
        entry.nextX = item.a;
        entry.nextY = item.b;
        entry.auxSize = item.c;
        entry.extraA = item.d;
        entry.extraB = item.e;
        entry.dataOffset = item.n;
        entry.symbolFlag = item.flag;
        drawListCount = std::max<std::int32_t>(drawListCount, static_cast<std::int32_t>(slot) + 1);
    }

    /// The figures drawn, without the end pixels of lines.
    Strings shapes() const
    {
        Strings out;
        for (const auto &call : dc.calls())
            if (call.kind != Kind::SetPixel)
                out.push_back(call.describe());
        return out;
    }
};

TEST(DrawListKeys, LeadingNumberReadsANameAsAtolDoes)
{
    struct Case
    {
        std::string name;
        long key;
    };
    const std::vector<Case> cases = {
        {"444444", 444444},   {"444444-1", 444444},  {"  +505050x", 505050},
        {"\t-12", -12},       {"ABC", 0},            {"", 0},
        {"-", 0},             {"12 34", 12},         {"0444444", 444444},
        {"99999999999999999999999", LONG_MAX},       {"-99999999999999999999999", LONG_MIN},
    };
    for (const Case &c : cases)
        EXPECT_EQ(leadingNumber(c.name.c_str(), c.name.size() + 1), c.key) << c.name;
    // Never beyond the field.
    EXPECT_EQ(leadingNumber("444444", 3), 444);
    const char full[32] = {'7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7',
                           '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7', '7'};
    EXPECT_EQ(leadingNumber(full, sizeof full), LONG_MAX);
}

TEST_F(SpecialSymbols, EveryPseudoNumberDrawsASymbolAndNoPicture)
{
    closeFiles(); // a picture would need graphic.dat
    graphicsRecordFields.PipeDiameter = 100;
    graphicsRecordFields.Blocking = 150;
    holeOffset = 100;
    for (long number : pseudoNumbers) {
        SCOPED_TRACE(number);
        dc.clear();
        drawListCount = 0;
        put(0, {std::to_string(number) + "-A", 10, 20, 30, 40, 5, 60, 80, 25, 1});
        EXPECT_NO_THROW(drawDrawList());
        EXPECT_FALSE(shapes().empty());
    }
    EXPECT_FALSE(isPseudoNumber(0));
    EXPECT_FALSE(isPseudoNumber(444445));
}

TEST_F(SpecialSymbols, SymbolsDrawTheirGeometry)
{
    graphicsRecordFields.PipeDiameter = 101; // half of it is 50, whole
    graphicsRecordFields.Blocking = 150;
    holeOffset = 100;
    hangerSymbolX = 60;
    struct Case
    {
        Item item;
        std::uint8_t rotateHanger;
        std::int16_t style;
        Strings shapes;
    };
    const std::vector<Case> cases = {
        // An outline pair at ±A, from the entry's position down by B.
        {{"290000", 100, 50, 20, 30}, 0, 0, {"LineTo 120,50 120,80", "LineTo 80,50 80,80"}},
        // Pair at ±A/2 and a centre line.
        {{"505052", 0, 0, 40, 100}, 0, 0, {"LineTo 20,0 20,100", "LineTo -20,0 -20,100", "LineTo 0,0 0,100"}},
        // Two pairs for the diameters D and E; the centre line by the flag.
        {{"505053", 0, 10, 0, 100, 0, 40, 60, 0, 1},
         0,
         0,
         {"LineTo 20,10 20,110", "LineTo -20,10 -20,110", "LineTo 30,10 30,110", "LineTo -30,10 -30,110",
          "LineTo 0,10 0,110"}},
        {{"505053", 0, 10, 0, 100, 0, 40, 60, 0, 0},
         0,
         0,
         {"LineTo 20,10 20,110", "LineTo -20,10 -20,110", "LineTo 30,10 30,110", "LineTo -30,10 -30,110"}},
        // Pairs at ±A and ±N, and the double circle at Blocking − holeOffset
        // unless the hanger is turned.
        {{"444444", 0, 0, 50, 200, 0, 0, 0, 30},
         0,
         0,
         {"LineTo 50,0 50,200", "LineTo -50,0 -50,200", "LineTo 30,0 30,200", "LineTo -30,0 -30,200",
          "Ellipse -4,46 4,54", "Ellipse -3,47 3,53"}},
        {{"444444", 0, 0, 50, 200, 0, 0, 0, 30},
         1,
         0,
         {"LineTo 50,0 50,200", "LineTo -50,0 -50,200", "LineTo 30,0 30,200", "LineTo -30,0 -30,200"}},
        // Turned hanger: side rectangles at ±hangerSymbolX for style 0, an
        // extra pair for style 1, nothing more for an unknown style.
        {{"555555", 0, 0, 50, 200},
         1,
         0,
         {"LineTo 50,0 50,200", "LineTo -50,0 -50,200", "Polygon 60,50 70,50 70,70 60,70",
          "Polygon -70,50 -60,50 -60,70 -70,70"}},
        {{"555555", 0, 0, 50, 200},
         1,
         1,
         {"LineTo 50,0 50,200", "LineTo -50,0 -50,200", "LineTo 170,0 170,200", "LineTo -170,0 -170,200"}},
        {{"555555", 0, 0, 50, 200}, 1, 7, {"LineTo 50,0 50,200", "LineTo -50,0 -50,200"}},
        {{"555555", 0, 0, 50, 200},
         0,
         7,
         {"LineTo 50,0 50,200", "LineTo -50,0 -50,200", "Ellipse -10,40 10,60", "Ellipse -5,45 5,55"}},
        // A pipe circle of the pipe diameter with centre lines; the origin
        // moves only in y.
        {{"800000", 999, 300}, 0, 0, {"Ellipse -50,250 50,350", "LineTo 0,250 0,340", "LineTo -50,300 60,300"}},
        // A half circle whose opening would be wider than its diameter has
        // no arcs.
        {{"440000", 0, 0, 50, 120}, 0, 0, {}},
        {{"440000", 0, 0, 50, 0}, 0, 0, {"Arc -50,-50 50,50 50,0 0,-50", "Arc -50,-50 50,50 0,-50 -50,0"}},
        {{"440000", 0, 0, 0, 0}, 0, 0, {}},
        // Two long lines at −0.1294 of Y and of A, kept origin.
        {{"540000", 0, 1000, 500}, 0, 0, {"LineTo -150,-129 150,-129", "LineTo -150,-64 150,-64"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item.name + " " + std::to_string(c.item.a) + " style " + std::to_string(c.style));
        dc.clear();
        drawOriginX = 0;
        drawOriginY = 0;
        drawListCount = 0;
        graphicsRecordFields.RotateHanger = c.rotateHanger;
        pieceStyle = c.style;
        put(0, c.item);
        drawDrawList();
        EXPECT_EQ(shapes(), c.shapes);
    }
}

TEST_F(SpecialSymbols, TheRadiusMarkWritesItsTextAtHalfTheArrow)
{
    put(0, {"520000", 0, 100, 40});
    drawDrawList();
    const auto texts = dc.callsOf(Kind::TextOut);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, u"    R");
    // (0.25·A, Y + 0.433·A) = (10, 117.32)
    EXPECT_EQ(texts[0].describe(), "TextOut 10,117 \"    R\"");
    EXPECT_EQ(dc.callsOf(Kind::LineTo).size(), 5u);
    EXPECT_EQ(dc.callsOf(Kind::Arc).size(), 1u);
}

TEST_F(SpecialSymbols, TheBrokenCircleWidensTheExtentsByTheWholeCircle)
{
    runningExtents = {1e9, -1e9, 1e9, -1e9};
    put(0, {"777777", 0, 200, 50});
    drawDrawList();
    EXPECT_EQ(dc.callsOf(Kind::Arc).size(), 8u);
    EXPECT_DOUBLE_EQ(runningExtents.minX, -50);
    EXPECT_DOUBLE_EQ(runningExtents.maxX, 50);
    EXPECT_DOUBLE_EQ(runningExtents.minY, 150);
    EXPECT_DOUBLE_EQ(runningExtents.maxY, 250);
}

TEST_F(SpecialSymbols, KeptSymbolsDrawAtTheOriginTheEntryBeforeLeft)
{
    compileAndOpen("graphic P\nline 0 0 0 10\nend\n");
    graphicsRecordFields.PipeDiameter = 100;

    // First in the list: the origin as the caller left it.
    drawOriginX = 7;
    drawOriginY = 9;
    put(0, {"570000", 500, 300});
    drawDrawList();
    EXPECT_EQ(dc.callsOf(Kind::Ellipse).at(0).describe(), "Ellipse -43,259 57,359");

    // After a picture at (100, 200): relative to its insertion point.
    dc.clear();
    putPicture(0, "P", 100, 200);
    put(1, {"570000", 500, 300});
    drawDrawList();
    EXPECT_EQ(dc.callsOf(Kind::Ellipse).at(0).describe(), "Ellipse 50,450 150,550");

    // 777778 sets only the x of the origin to 0, for the entries after it
    // too.
    dc.clear();
    put(1, {"777778", 500, 10, 5});
    put(2, {"570000", 500, 300});
    drawDrawList();
    EXPECT_EQ(dc.callsOf(Kind::Ellipse).at(0).describe(), "Ellipse -50,450 50,550");
    EXPECT_EQ(drawOriginX, 0.0);
}

TEST_F(SpecialSymbols, NamesWithoutASymbolNumberAreDrawnFromGraphicData)
{
    compileAndOpen("graphic ABC\nline 0 0 0 10\nend\ngraphic 42-1\nline 0 0 5 0\nend\n");
    putPicture(0, "ABC", 0, 0);
    putPicture(1, "42-1", 0, 20);
    // A name that begins with a symbol number is that symbol, whatever
    // follows the number.
    put(2, {"290000-1", 0, 40, 3, 4, 0, 0, 0, 9999});
    drawDrawList();
    EXPECT_EQ(shapes(), (Strings{"LineTo 0,0 0,10", "LineTo 0,20 5,20", "LineTo 3,40 3,44", "LineTo -3,40 -3,44"}));
}

TEST_F(SpecialSymbols, TheListIsDrawnOnlyUpToItsCapacity)
{
    for (std::size_t i = 0; i < drawListCapacity; ++i)
        put(i, {"505051", 0, static_cast<double>(i), 1, 1});
    drawListCount = static_cast<std::int32_t>(drawListCapacity) + 5;
    drawDrawList();
    EXPECT_EQ(dc.callsOf(Kind::LineTo).size(), 2 * drawListCapacity);

    dc.clear();
    drawListCount = -3;
    drawDrawList();
    EXPECT_TRUE(dc.calls().empty());
}

TEST_F(SpecialSymbols, ADamagedPictureStopsTheListWithItsName)
{
    compileAndOpen("graphic P\nline 0 0 0 10\nend\n");
    putPicture(0, "P", 0, 0);
    drawList[0].dataOffset = 1000;
    put(1, {"290000", 0, 0, 1, 1});
    try {
        drawDrawList();
        ADD_FAILURE() << "no error";
    } catch (const zapra::draw::graphic_data_error &error) {
        EXPECT_EQ(std::string(error.what()).rfind("P: ", 0), 0u) << error.what();
    }
}

} // namespace
