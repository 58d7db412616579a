// Spring hangers, shock absorbers, energy absorbers and rigid struts laid
// out through the layout driver: the names of their pictures and what is
// drawn of them.

#include "DrawEntryFixture.h"

#include "draw/LayoutState.h"
#include "draw/SupportLayout.h"
#include "draw/WorkingRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

// Lays out short part lists of spring hangers, absorbers and struts and checks which pictures
// reach the draw list, in which order, together with some marks and dimensions. Before each test
// the fixture compiles stub pictures and installs the built group layouts. A test sets fields of
// call, runs layOut and reads the outcome from names(), positionMarks and the dimension chain.
// Fields of call stay as set for later layOut calls in the same test.
std::string springTestPictures()
{
    std::string out;
    // All stubs share one shape and size, so a wrong choice of picture shows only in its name.
    for (const char *name : {"210300", "213001", "210100", "211001", "212050", "212050S", "211050", "301002", "331000", "300500", "300003",
                             "325000", "01-05-1-0", "391210", "391220", "391260", "391230"})
        out += std::string("graphic ") + name + "\n  insertY 100\n  heightStep 100\n  auxWidth 20\n"
                                                "  line 0 0 0 100\nend\n";
    return out;
}

class SpringHangers : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compileAndOpen(springTestPictures());
        installBuiltLayouts(groupLayouts);
    }
};

TEST_F(SpringHangers, TheLoadColumnNamedFromTheLoadDigits)
{
    // The load digit moves within the names: the 3 of 2123 is the fourth character of 210300 but
    // the third of 213001. With 21205000 the fifth character supplies the 5 of 212050 and 211050.
    // Turning the hanger adds the S to the first picture only.
    const struct
    {
        const char16_t *code;
        std::uint8_t turned;
        std::vector<std::string> names;
    } cases[] = {
        {u"21230000", 0, {"210300", "213001"}},
        {u"21210000", 0, {"210100", "211001"}},
        {u"21205000", 0, {"212050", "211050"}},
        {u"21205000", 1, {"212050S", "211050"}},
    };
    for (const auto &c : cases) {
        call.view.RotateHanger = c.turned;
        layOut({{c.code, u"0000", u"01"}});
        EXPECT_EQ(names(), c.names) << std::string(c.code, c.code + 8);
        EXPECT_EQ(positionMarkCount, 1) << "the column has no mark of its own";
    }
}

TEST_F(SpringHangers, AnAbsorberOnTwoRodsIsTwoPictures)
{
    call.rods.Rods[1].RestLength = 300;
    layOut({{u"30120000", u"0000", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"301002", "331000"}));
}

TEST_F(SpringHangers, AnAbsorberAndItsExtensionAreNumberedAtTheirPictures)
{
    // The absorber's part draws the extension piece (the "33" picture) and
    // the extension's part the absorber (the "30" picture with the size):
    // the balloons then read "03" at the extension and "02" at the absorber,
    // whatever the two parts' own position texts.
    call.rods.Rods[0].RestLength = 300;
    call.rods.Rods[1].RestLength = 400;
    layOut({{u"21230000", u"0000", u"01"}, {u"30120000", u"0000", u"07"}, {u"33050000", u"0000", u"08"}});
    // ASSERT rather than EXPECT, because the checks below index drawList and positionMarks and
    // would read entries that were not laid out.
    ASSERT_EQ(names(), (std::vector<std::string>{"210300", "213001", "301002", "331000", "300500", "300003"}));
    ASSERT_EQ(positionMarkCount, 3);
    EXPECT_STREQ(positionMarks[1].text, "03");
    EXPECT_EQ(positionMarks[1].y, static_cast<std::int32_t>(drawList[3].y)) << "at the extension piece 331000";
    EXPECT_STREQ(positionMarks[2].text, "02");
    EXPECT_EQ(positionMarks[2].y, static_cast<std::int32_t>(drawList[4].y)) << "at the absorber 300500";
    // The last dimension spans both rods: 300 + 400 = 700.
    EXPECT_EQ(lastDimensionEntry()->value, 300 + 400);
}

TEST_F(SpringHangers, AnEnergyAbsorberWithoutAClampBelow)
{
    layOut({{u"32500000", u"0100", u"01"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"325000", "01-05-1-0"}));
    EXPECT_EQ(positionMarkCount, 1);
}

TEST_F(SpringHangers, TheLowerEndOfAStrutByTheNextPartsPosition)
{
    call.view.RotateClamp = 1;
    call.rods.Rods[0].RestLength = 750;
    layOut({{u"39120000", u"0000", u"01"}, {u"81004001", u"0000", u"00"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"391210", "391220", "391260"}));
    ASSERT_EQ(dimensionChainCount, 1);
    EXPECT_EQ(dimensionChain[0].value, 750);
    EXPECT_EQ(dimensionChain[0].rodLengthValue, 1);

    // Only the position text of the following part changes, from "00" to "07", and with it the
    // last picture, from 391260 to 391230; the turned clamp and the rod length still apply.
    layOut({{u"39120000", u"0000", u"01"}, {u"81004001", u"0000", u"07"}});
    EXPECT_EQ(names(), (std::vector<std::string>{"391210", "391220", "391230"}));
}

} // namespace
