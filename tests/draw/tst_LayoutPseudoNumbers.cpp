// The fixed symbols the group layouts append to the draw list (pseudo
// numbers), laid out from demo supports through the linked entry with the
// shipped pictures and the built layouts: each is filled as its layout says
// and drawn from exactly those fields (recorded at scale 1, angle 0, so a
// recorded coordinate is a world millimetre of the drawing).

#include "DrawEntryFixture.h"

#include "SupportRecordSet.h"
#include "draw/DrawList.h"
#include "draw/DrawState.h"
#include "draw/Rods.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <QFile>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace zapra;

namespace {

class LayoutPseudoNumbers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        test::resetEntryState();
        draw::installBuiltLayouts(draw::groupLayouts);
        draw::twoRodStartCorrection = draw::correctTwoRodStart;
    }
    void TearDown() override
    {
        test::resetEntryState();
        draw::drawCanvas = nullptr;
    }

    /// A demo support, with lines added to its record set.
    static tools::SupportRecordSet demoSupport(const std::string &name, const std::string &extraLines = {})
    {
        QFile file(test::sourceDir() + QStringLiteral("/tests/fixtures/supports/%1.support").arg(QString::fromStdString(name)));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        tools::SupportRecordSet set = tools::parseSupportRecordSet(file.readAll().toStdString() + "\n" + extraLines);
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        return set;
    }

    /// Lays out and draws a support at scale 1; the recorded figures.
    std::vector<std::string> drawAtScaleOne(tools::SupportRecordSet set)
    {
        dc.clear();
        double scale = 1.0;
        std::vector<char16_t> message(4096, u'\0');
        const std::int32_t result =
            DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, &scale, message.data(),
                         static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
        EXPECT_EQ(result, 0) << QString::fromStdU16String(message.data()).toStdString();
        std::vector<std::string> out;
        for (const gdi::RecordedCall &call : dc.calls())
            if (call.kind != gdi::RecordedCall::Kind::SetPixel)
                out.push_back(call.describe());
        return out;
    }

    /// The draw-list entries of a pseudo number, in list order.
    static std::vector<std::int32_t> entriesNamed(const char *name)
    {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 0; i < draw::drawListCount; ++i)
            if (std::strncmp(draw::drawList[static_cast<std::size_t>(i)].name, name, draw::graphicNameSize) == 0)
                out.push_back(i);
        return out;
    }

    gdi::RecordingDeviceContext dc;
};

/// A device coordinate as the primitives round it: toward zero.
std::string pointText(double x, double y)
{
    return std::to_string(static_cast<std::int32_t>(std::trunc(x))) + "," +
           std::to_string(static_cast<std::int32_t>(std::trunc(y)));
}

std::string lineText(double x1, double y1, double x2, double y2)
{
    return "LineTo " + pointText(x1, y1) + " " + pointText(x2, y2);
}

bool recorded(const std::vector<std::string> &figures, const std::string &figure)
{
    return std::find(figures.begin(), figures.end(), figure) != figures.end();
}

bool recordedStartingWith(const std::vector<std::string> &figures, const std::string &start)
{
    return std::any_of(figures.begin(), figures.end(), [&](const std::string &f) { return f.rfind(start, 0) == 0; });
}

/// The origin a symbol without an origin of its own draws at: the picture
/// drawn just before it.
struct LayoutPseudoOrigin
{
    double x = 0.0;
    double y = 0.0;
};
LayoutPseudoOrigin pictureBefore(std::int32_t index)
{
    const draw::DrawListItem &picture = draw::drawList.at(static_cast<std::size_t>(index - 1));
    return {picture.x, picture.y};
}

TEST_F(LayoutPseudoNumbers, OutlinePairsOfTheSupportColumnAndTheLoadIndicators)
{
    // 290000: the travel of a support column under its head, two outlines
    // at the head picture's auxiliary length, down to the head's own y.
    std::vector<std::string> figures = drawAtScaleOne(demoSupport("constant-support-291"));
    std::vector<std::int32_t> at = entriesNamed("290000");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &travel = draw::drawList[static_cast<std::size_t>(at[0])];
    const draw::DrawListItem &head = draw::drawList[static_cast<std::size_t>(at[0] - 1)];
    EXPECT_EQ(std::string(head.name), "292101");
    EXPECT_EQ(travel.nextY, head.y);
    EXPECT_EQ(travel.nextX, 40) << "the head picture's auxiliary length";
    for (double x : {travel.nextX, -travel.nextX})
        EXPECT_TRUE(recorded(figures, lineText(travel.x + x, travel.y, travel.x + x, travel.y + travel.nextY))) << x;

    // 505051: the load indicators of a turned constant support, one a spring
    // column 330 apart, each as wide as its load text ('9': 110 either side)
    // and as long as the blocking less the travel (char 6 '3': 300).
    figures = drawAtScaleOne(demoSupport("constant-support-turned"));
    at = entriesNamed("505051");
    ASSERT_EQ(at.size(), 3U);
    const double firstX = draw::drawList[static_cast<std::size_t>(at[0])].x;
    for (std::size_t k = 0; k < at.size(); ++k) {
        const draw::DrawListItem &indicator = draw::drawList[static_cast<std::size_t>(at[k])];
        EXPECT_EQ(indicator.x, firstX + 330.0 * static_cast<double>(k));
        EXPECT_EQ(indicator.nextX, 110);
        EXPECT_EQ(indicator.nextY, 60 - 300);
        for (double x : {indicator.nextX, -indicator.nextX})
            EXPECT_TRUE(recorded(figures, lineText(indicator.x + x, indicator.y, indicator.x + x,
                                                   indicator.y + indicator.nextY)))
                << k << " " << x;
    }
}

TEST_F(LayoutPseudoNumbers, ElbowRadiusAndColdShoeLinesStandOnThePictureBefore)
{
    // 520000: the bend radius over a stub under an elbow (first part): its
    // centre at the chain length -1.064 × 300 + the picture's auxiliary
    // length, the radius the part's length.
    for (const char *support : {"elbow-support", "cold-elbow-support"}) {
        SCOPED_TRACE(support);
        const std::vector<std::string> figures = drawAtScaleOne(demoSupport(support));
        const std::vector<std::int32_t> at = entriesNamed("520000");
        ASSERT_EQ(at.size(), 1U);
        const draw::DrawListItem &radius = draw::drawList[static_cast<std::size_t>(at[0])];
        EXPECT_EQ(radius.y, std::trunc(-1.064 * 300 - 146));
        EXPECT_EQ(radius.nextX, 300);
        const LayoutPseudoOrigin o = pictureBefore(at[0]);
        EXPECT_TRUE(recorded(figures, lineText(o.x - 20, o.y + radius.y, o.x + 20, o.y + radius.y)));
        const double px = 0.5 * radius.nextX;
        const double py = radius.y + 0.866 * radius.nextX;
        EXPECT_TRUE(recorded(figures, lineText(o.x, o.y + radius.y, o.x + px, o.y + py)));
    }

    // 540000: two lines across a turned cold shoe, at the part's length and
    // at its length plus 8 (size '5'), scaled by 0.1294.
    const std::vector<std::string> figures = drawAtScaleOne(demoSupport("cold-pipe-shoe-turned"));
    const std::vector<std::int32_t> at = entriesNamed("540000");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &lines = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(lines.y, 300);
    EXPECT_EQ(lines.nextX, 308);
    const LayoutPseudoOrigin o = pictureBefore(at[0]);
    for (double v : {lines.y, lines.nextX})
        EXPECT_TRUE(recorded(figures, lineText(o.x - 150, o.y - 0.1294 * v, o.x + 150, o.y - 0.1294 * v))) << v;
}

TEST_F(LayoutPseudoNumbers, ThePipeOfAClampBaseFollowsItsBase)
{
    // 570000: the pipe seen along its axis, its centre the part's length
    // above the base's insertion point, drawn from the pipe diameter.
    std::vector<std::string> figures = drawAtScaleOne(demoSupport("clamp-base-welded"));
    std::vector<std::int32_t> at = entriesNamed("570000");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &pipe = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(std::string(draw::drawList[static_cast<std::size_t>(at[0] - 1)].name), "571010");
    EXPECT_EQ(pipe.y, -250);
    EXPECT_EQ(pipe.nextX, 100) << "the base picture's mark x";
    LayoutPseudoOrigin o = pictureBefore(at[0]);
    const double r = 114 / 2;
    EXPECT_TRUE(recorded(figures, "Ellipse " + pointText(o.x - r, o.y + pipe.y - r) + " " +
                                      pointText(o.x + r, o.y + pipe.y + r)));
    EXPECT_TRUE(recorded(figures, lineText(o.x - r, o.y + pipe.y, o.x + r + 10, o.y + pipe.y)));

    // 570001: the pipe seen from its side, as long as the base is wide.
    figures = drawAtScaleOne(demoSupport("clamp-base-welded-turned"));
    at = entriesNamed("570001");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &side = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(std::string(draw::drawList[static_cast<std::size_t>(at[0] - 1)].name), "571010S");
    EXPECT_EQ(side.y, -250);
    o = pictureBefore(at[0]);
    const double half = side.nextX + 0.25 * 114;
    for (double y : {side.y - 57, side.y + 57})
        EXPECT_TRUE(recorded(figures, lineText(o.x - half, o.y + y, o.x + half, o.y + y))) << y;
}

TEST_F(LayoutPseudoNumbers, InsulationRoundAndAcrossThePipe)
{
    // 777777: the insulation round the pipe of a clamp base, its radius the
    // pipe's half diameter and the insulation, its centre the base's height
    // above the base.
    std::vector<std::string> figures = drawAtScaleOne(demoSupport("constant-support-clamp-base", "set Insulation 40\n"));
    std::vector<std::int32_t> at = entriesNamed("777777");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &round = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(round.y, -200) << "minus the base picture's height";
    EXPECT_EQ(round.nextX, 57 + 40);
    LayoutPseudoOrigin o = pictureBefore(at[0]);
    const double A = round.nextX;
    EXPECT_TRUE(recordedStartingWith(figures, "Arc " + pointText(o.x - A, o.y + round.y - A) + " " +
                                                  pointText(o.x + A, o.y + round.y + A) + " "));

    // The same under a pipe clamp of a rod hanger: centred on the clamp.
    figures = drawAtScaleOne(demoSupport("rod-hanger", "set Insulation 40\n"));
    at = entriesNamed("777777");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &clampRound = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(clampRound.nextX, 84 + 40);
    o = pictureBefore(at[0]);
    EXPECT_TRUE(recordedStartingWith(figures, "Arc " + pointText(o.x - 124, o.y + clampRound.y - 124) + " " +
                                                  pointText(o.x + 124, o.y + clampRound.y + 124) + " "));

    // 777778: turned, the insulation's edges as hatched lines along the pipe,
    // on the support's axis.
    figures = drawAtScaleOne(demoSupport("constant-support-clamp-base-turned"));
    at = entriesNamed("777778");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &edges = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(edges.nextX, 57 + 40);
    o = pictureBefore(at[0]);
    const double top = edges.y + edges.nextX;
    for (double y : {top, top - 2 * edges.nextX})
        EXPECT_TRUE(recorded(figures, lineText(-210, o.y + y, 210, o.y + y))) << y;

    // 888888: across the pipe of a riser clamp on two rods, from the clamp
    // picture's mark y and level step.
    figures = drawAtScaleOne(demoSupport("two-rod-riser", "set Insulation 40\n"));
    at = entriesNamed("888888");
    ASSERT_EQ(at.size(), 1U);
    const draw::DrawListItem &across = draw::drawList[static_cast<std::size_t>(at[0])];
    EXPECT_EQ(across.x, 273 / 2);
    EXPECT_EQ(across.nextX, 273 / 2 + 40);
    o = pictureBefore(at[0]);
    const double lo = across.y - across.x / 2;
    const double hi = across.x / 2 + across.nextY;
    EXPECT_TRUE(recorded(figures, lineText(o.x + across.nextX, o.y + lo, o.x + across.nextX, o.y + hi)));
    EXPECT_TRUE(recorded(figures, lineText(o.x - across.nextX, o.y + hi, o.x - across.nextX, o.y + lo)));
}

} // namespace
