// A clamp base on a support standing on the steel (111) calculated end to
// end over the demo catalogue and drawn through the linked drawing library:
// with a PTFE slide plate under the base (every low constant support carries
// one) the chain counts the plate's 2 mm with the base, and the drawing
// stands the base on the plate, so the pipe's axis is drawn at the height
// the design was made for; the same base without a plate stands on the
// support itself.

#include "DrawnPipes.h"
#include "EndToEndSupport.h"

#include "data/store/KFields.h"

using namespace zapra::test;

namespace {

class SlidePlateDrawings : public EndToEndCalcTest
{
protected:
    /// The number the chain gives the clamp base (group 49), -1 without one.
    static int ClampBaseNumber()
    {
        for (const auto &item : Uebergabe1.Items)
            if (E2eText(item.TypeCode).startsWith(QStringLiteral("49")))
                return E2eText(item.LengthText).trimmed().toInt();
        return -1;
    }
};

TEST_F(SlidePlateDrawings, AClampBaseOnItsSlidePlateHoldsThePipesAxisAtTheHeight)
{
    // Pairs of one pipe, load, movement and temperature: with "Low profile
    // design" the low constant support 190 carries a slide plate under the
    // base, without it a spring or constant support takes the base bare.
    // The clamp base of 114.3 (491286) is the same part in both.
    const struct
    {
        double diameter, load, movement, temperature, headroom;
        bool lowProfile;
        const char *base;
        int number;
    } cases[] = {
        {21.3, 1.5, -50, 20, 263, true, "490251", 113},   {114.3, 10, 50, 450, 412, true, "491286", 209},
        {114.3, 10, 50, 450, 689, false, "491286", 207}, {21.3, 5, 150, 450, 263, true, "490286", 163},
        {168.3, 10, 50, -20, 389, true, "491551", 186},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("111 D%1 %2 kN at %3%4")
                         .arg(c.diameter)
                         .arg(c.load)
                         .arg(c.headroom)
                         .arg(c.lowProfile ? " low profile" : "")
                         .toStdString());
        Design(111, c.load, c.movement, c.diameter, c.headroom);
        KFields.K_TEM = c.temperature;
        KFields.K_CONSTANT_DESIGN_KZ = c.lowProfile;
        const int result = CalculateAsImport();
        // 2: designed, with the note of the slide plate's temperature range.
        ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_PTFE_KZ, c.lowProfile);
        EXPECT_EQ(KFields.K_HOEHE_GES, c.headroom);
        ASSERT_GE(PartList.Count, 2);
        EXPECT_EQ(PartList.KB_BTL[2], QString::fromLatin1(c.base));
        EXPECT_EQ(ClampBaseNumber(), c.number) << "the base, with the plate's 2 mm where it has one";
        EXPECT_EQ(PartList.KB_BTL_ZUS[2].endsWith(QStringLiteral("-SP")), c.lowProfile) << "the base with its plate";

        const BareDrawing d = DrawBare(DesignedRecordSet());
        ASSERT_EQ(d.result, 0);
        const std::vector<DrawnOutline> pipes = PipesOf(d.calls, d.scale, c.diameter);
        ASSERT_FALSE(pipes.empty()) << "no pipe of its diameter drawn";
        for (const DrawnOutline &pipe : pipes)
            EXPECT_NEAR(-pipe.centreY, c.headroom, 1.5) << "the pipe's axis over the steel";
    }
}

} // namespace
