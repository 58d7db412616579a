// The layouts of groups 60 to 67 laid out through the layout driver: the
// picture names chosen from the neighbours, nut numbers, and rod lengths
// without a picture.

#include "DrawEntryFixture.h"

#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/TopConnections.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

// Small pictures in source form, compiled for each test. The numbers the tests expect come from
// here, such as the nut heights 10 and 90 of 620120, so a change here means changing those tests
// too.
constexpr const char *pictures = R"(
graphic 606120
  insertY 50
  heightStep 50
  auxWidth 20
  dimensionX 40
  line 0 0 0 50
end
graphic 612120
  insertY 60
  heightStep 60
  auxWidth 10
  line 0 0 0 60
end
graphic 605120a
  insertY 70
  heightStep 70
  line 0 0 0 70
end
graphic 605120b
  insertY 70
  heightStep 70
  line 0 0 0 70
end
graphic 605120e
  insertY 70
  heightStep 70
  line 0 0 0 70
end
graphic 600120
  insertY 50
  heightStep 50
  auxWidth 20
  line 0 0 0 50
end
graphic 614020S
  insertY 40
  heightStep 40
  line 0 0 0 40
end
graphic 620120
  insertY 100
  heightStep 100
  markX 25
  nutY1 10
  nutY2 90
  line 0 0 0 100
end
)";

class TopConnections : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(pictures);
        // Enters the top-connection layouts in the table the driver looks groups up in; it runs
        // after the base fixture has set itself up.
        installTopConnectionLayouts(groupLayouts);
    }

    /// Lays the parts out as the entry would, with the view as it is.
};

} // namespace

// The turned first part 600120 is drawn as 606120 and the 610120 after it as 612120. The layout
// then clears the switch in the library's working copy, so later parts are not turned; the
// caller's record keeps its 1.
TEST_F(TopConnections, ATurnedSteelConnectionFirstAndForNoOneAfter)
{
    call.view.RotateSteelConnection = 1;
    layOut({{u"60012000", u"0000", u"01"}, {u"61012000", u"0000", u"02"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"606120", "612120"}));
    EXPECT_EQ(workingView.RotateSteelConnection, 0);
    EXPECT_EQ(topConnectionFirst, 1);
    EXPECT_EQ(pipeDimensionX, 20);
}

// 273 is the last diameter for picture a and 274 the first for b, so the pair pins the limit. Each
// layOut() starts over, which is why one name is expected every time.
TEST_F(TopConnections, ClampConnectionByPipeDiameter)
{
    call.view.RotateClamp = 1;
    const struct
    {
        std::int32_t diameter;
        const char *name;
    } cases[] = {{273, "605120a"}, {274, "605120b"}, {559, "605120e"}};
    for (const auto &c : cases) {
        call.dimensions.PipeDiameter = c.diameter;
        layOut({{u"60512000"}});
        EXPECT_EQ(names(), std::vector<std::string>{c.name}) << c.diameter;
    }
}

// The beam part behind the connection adds no name here, while the connection takes the picture
// with the S ending.
TEST_F(TopConnections, ASideViewConnectionOverABeam)
{
    call.view.SideView = 1;
    layOut({{u"60012000"}, {u"61402000"}, {u"79400000"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"600120", "614020S"}));
}

TEST_F(TopConnections, NutNumbersAtTheRecordedNuts)
{
    call.view.ShowNutPositions = 0;
    layOut({{u"62012000", u"0000", u"01"}, {u"63012000", u"0000", u"05"}});
    // Only the mark of part 01 is there; with nut positions shown, part 05 adds one mark at each
    // recorded nut, which makes three.
    EXPECT_EQ(positionMarkCount, 1);
    EXPECT_EQ(names().size(), 1u) << "a nut draws no picture of its own";

    call.view.ShowNutPositions = 1;
    layOut({{u"62012000", u"0000", u"01"}, {u"63012000", u"0000", u"05"}});
    // Fatal, because the next lines read entries 1 and 2.
    ASSERT_EQ(positionMarkCount, 3);
    EXPECT_STREQ(positionMarks[1].text, "05");
    EXPECT_STREQ(positionMarks[2].text, "05");
    EXPECT_EQ(positionMarks[1].y, 10);
    EXPECT_EQ(positionMarks[2].y, 90);
}

TEST_F(TopConnections, ARodLengthWithoutPicture)
{
    layOut({{u"67700000", u"1500", u"03"}});
    EXPECT_EQ(drawListCount, 0);
    ASSERT_EQ(dimensionChainCount, 1);
    // The length text "1500" becomes one chain entry from 0 to 1500, though nothing goes into the
    // draw list.
    EXPECT_EQ(dimensionChain[0].fromLength, 0);
    EXPECT_EQ(dimensionChain[0].toLength, 1500);
    EXPECT_EQ(dimensionChain[0].value, 1500);
    EXPECT_EQ(dimensionChain[0].rodLengthValue, 0);
    ASSERT_EQ(positionMarkCount, 1);
    EXPECT_STREQ(positionMarks[0].text, "03");
}

TEST_F(TopConnections, ARodMarksTheNextEntryAsARodLength)
{
    // The flag is written into the slot the next append will use, before the entry exists, so the
    // append must not clear it.
    markNextEntryAsRodLength(1);
    appendDimensionEntry();
    EXPECT_EQ(dimensionChain[0].rodLengthValue, 1) << "kept by the append";
}
