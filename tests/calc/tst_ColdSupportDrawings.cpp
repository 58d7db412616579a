// Cold supports calculated end to end over the demo catalogue and drawn
// through the linked drawing library with the demo graphic database: the
// pipe's axis stands where the design put it, at the height the chain and
// the sheet print, for every pipe and insulation; a stanchion's column is
// as long as its parts list's L (the height less the row's N, the depth of
// its saddle plate under the pipe's axis); an insulated clamp is drawn
// round the pipe and the insulation of its class, on a bearing of the
// height designed.

#include "DrawnPipes.h"
#include "EndToEndSupport.h"

#include "calc/uCalcState.h"
#include "data/catalogue/PGCOOL.h"
#include "data/store/KFields.h"
#include "draw/LayoutState.h"

#include <cmath>

using namespace zapra::test;

namespace {

class ColdSupportDrawings : public EndToEndCalcTest
{
protected:
    /// A cold support of `configuration` at -50 degC under a light load.
    void DesignCold(int configuration, double diameter, double headroom, double insulation)
    {
        Design(configuration, 2.0, 0.0, diameter, headroom);
        KFields.K_TEM = -50;
        KFields.K_DAEMMST = insulation;
    }


    /// The heights above the steel at which the drawing's pipe outlines of
    /// `diameter` lie.
    static std::vector<double> AxisHeights(const BareDrawing &d, double diameter)
    {
        std::vector<double> heights;
        for (const DrawnOutline &pipe : PipesOf(d.calls, d.scale, diameter))
            heights.push_back(-pipe.centreY);
        return heights;
    }

    /// Whether a horizontal line of the solid pen lies at `height` above the
    /// steel (to a millimetre and a half).
    static bool HorizontalLineAt(const BareDrawing &d, double height)
    {
        for (const zapra::gdi::RecordedCall &call : d.calls)
            if (call.kind == zapra::gdi::RecordedCall::Kind::LineTo && call.points.size() == 2 &&
                call.pen.style == zapra::gdi::PenStyle::psSolid && call.points[0].y == call.points[1].y &&
                call.points[0].x != call.points[1].x && std::fabs(-call.points[0].y / d.scale - height) <= 1.5)
                return true;
        return false;
    }
};

TEST_F(ColdSupportDrawings, AStanchionPutsThePipesAxisAtTheHeightAndIsAsLongAsItsListSays)
{
    // 204 stands on the steel, 112 on a spring support body: the pipe's
    // axis at the height in both views' chain, on the sheet and in the
    // drawing, whatever the pipe and its insulation; the column up to the
    // saddle plate's underside is the parts list's L = the stanchion's
    // height less its row's N.
    const struct
    {
        int configuration;
        double headroom, insulation;
    } supports[] = {{204, 500, 50}, {204, 1000, 50}, {204, 1000, 120}, {112, 1000, 50}, {112, 1500, 50}};
    for (const auto &c : supports)
        for (const double diameter : {33.7, 60.3, 168.3, 219.1, 406.4}) {
            SCOPED_TRACE(QStringLiteral("%1 at %2, D %3, insulation %4")
                             .arg(c.configuration)
                             .arg(c.headroom)
                             .arg(diameter)
                             .arg(c.insulation)
                             .toStdString());
            DesignCold(c.configuration, diameter, c.headroom, c.insulation);
            ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
            // The stanchion is the last part; its row is the cold row the
            // chain read last.
            const int last = PartList.Count;
            ASSERT_TRUE(PartList.KB_BTL[last].startsWith(QStringLiteral("58")));
            const double n = T_CLD_Rec.CLD_N;
            // Its height: the whole height standing on the steel, the height
            // the body leaves on a spring support.
            const double stanchion = c.configuration == 204 ? c.headroom : c.headroom - KFields.K_GES_E_MASS;
            EXPECT_EQ(E2eText(Uebergabe1.Items[last - 1].LengthText).trimmed().toDouble(), stanchion);
            EXPECT_EQ(PartList.KB_ZUS[last], QStringLiteral("L=%1").arg(static_cast<long>(stanchion - n), 4));
            EXPECT_EQ(KFields.K_HOEHE_GES, c.headroom);

            const BareDrawing d = DrawBare(DesignedRecordSet());
            ASSERT_EQ(d.result, 0);
            const std::vector<double> axes = AxisHeights(d, diameter);
            ASSERT_FALSE(axes.empty()) << "no pipe of its diameter drawn";
            for (const double axis : axes)
                EXPECT_NEAR(axis, c.headroom, 1.5) << "the pipe's axis";
            EXPECT_TRUE(HorizontalLineAt(d, c.headroom - n)) << "the saddle plate's underside, N under the axis";
        }
}

TEST_F(ColdSupportDrawings, AnInsulatedClampIsDrawnRoundThePipeAndTheInsulationOfItsClass)
{
    // 201 at its bearing's 600 mm, pipe 114.3: the clamp's insulation class
    // (the fifth character of its number) gives the thickness the sheet
    // prints (40, 50, 80 mm); the clamp's shell holds the pipe and that
    // insulation, 194.3, 214.3 and 274.3 across inside.
    const struct
    {
        int insulationClass;
        double thickness;
    } cases[] = {{1, 40}, {2, 50}, {3, 80}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.insulationClass);
        DesignCold(201, 114.3, 600, 0);
        KFields.K_CLD_ISO_IDX = static_cast<std::int16_t>(c.insulationClass);
        ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        ASSERT_GE(PartList.Count, 1);
        EXPECT_EQ(PartList.KB_BTL[1], QStringLiteral("5612") + QString::number(c.insulationClass) + u'1');

        const BareDrawing d = DrawBare(DesignedRecordSet());
        ASSERT_EQ(d.result, 0);
        const std::vector<double> axes = AxisHeights(d, 114.3);
        ASSERT_FALSE(axes.empty()) << "no pipe of its diameter drawn";
        for (const double axis : axes)
            EXPECT_NEAR(axis, 600, 1.5) << "the pipe's axis";
        const std::vector<double> arcs = SolidArcWidthsOf(d.calls, d.scale);
        ASSERT_FALSE(arcs.empty()) << "no clamp drawn";
        EXPECT_NEAR(arcs.front(), 114.3 + 2 * c.thickness, 2.0) << "inside the clamp";
    }
}

TEST_F(ColdSupportDrawings, AnInsulatedClampStandsOnABearingOfTheHeightDesigned)
{
    // 201 and 203 stand the clamp on a bearing 520, 202 on a roller bearing
    // 530, each listed at the heights an engineer types (steel to the
    // pipe's axis), the height's digit the sixth character of its number
    // (600 mm is 0). Whatever the height, the bearing of that height is
    // listed, the chain (the clamp's 0 and the bearing) reaches it, the
    // pipe's axis is drawn at it and the clamp's bottom plate lies on the
    // bearing's pad, 106 under the axis.
    const struct
    {
        double height;
        char digit;
    } heights[] = {{300, '1'}, {400, '2'}, {500, '3'}, {600, '0'}, {700, '4'},
                   {800, '5'}, {1000, '6'}, {1200, '7'}, {1500, '8'}};
    for (const int configuration : {201, 202, 203})
        for (const auto &h : heights)
            for (const double diameter : {33.7, 114.3, 168.3}) {
                SCOPED_TRACE(QStringLiteral("%1 at %2, D %3").arg(configuration).arg(h.height).arg(diameter).toStdString());
                DesignCold(configuration, diameter, h.height, 0);
                KFields.K_CLD_ISO_IDX = 2;
                ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
                ASSERT_EQ(PartList.Count, 2);
                const QString bearing = PartList.KB_BTL[2];
                EXPECT_TRUE(bearing.startsWith(configuration == 202 ? QStringLiteral("530") : QStringLiteral("520")))
                    << bearing.toStdString();
                EXPECT_EQ(bearing.mid(5, 1), QString(QChar(h.digit))) << bearing.toStdString();

                const BareDrawing d = DrawBare(DesignedRecordSet());
                ASSERT_EQ(d.result, 0);
                long chain = 0;
                for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e)
                    chain += zapra::draw::dimensionChain[static_cast<std::size_t>(e)].value;
                EXPECT_EQ(chain, static_cast<long>(h.height)) << "the chain";
                const std::vector<double> axes = AxisHeights(d, diameter);
                ASSERT_FALSE(axes.empty()) << "no pipe of its diameter drawn";
                for (const double axis : axes)
                    EXPECT_NEAR(axis, h.height, 1.5) << "the pipe's axis";
                EXPECT_TRUE(HorizontalLineAt(d, h.height - 106)) << "the clamp's bottom plate on the pad";
            }
}

} // namespace
