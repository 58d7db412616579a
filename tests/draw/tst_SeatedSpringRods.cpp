// The rods under a spring seated on the steel, laid out from the calculated
// demo supports through the linked entry with the shipped pictures: such a
// rod reaches from its nuts on the spring's seat through the spring and the
// steel, so its dimension runs from there to its lower end and prints the
// rod's length; the spring's own dimension stands above the steel and the
// total from the steel. A hanging spring's rod continues the chain where the
// part above it ends.

#include "DrawEntryFixture.h"

#include "SupportRecordSet.h"
#include "draw/DrawList.h"
#include "draw/LayoutState.h"
#include "draw/Rods.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <gtest/gtest.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

using namespace zapra;

namespace {

class SeatedSpringRods : public ::testing::Test
{
protected:
    void SetUp() override { start(); }
    void TearDown() override
    {
        test::resetEntryState();
        draw::drawCanvas = nullptr;
    }

    static void start()
    {
        test::resetEntryState();
        draw::installBuiltLayouts(draw::groupLayouts);
        draw::twoRodStartCorrection = draw::correctTwoRodStart;
    }

    /// Lays out the demo support `name` at scale 1.
    void layOut(const std::string &name)
    {
        QFile file(test::sourceDir() + QStringLiteral("/tests/fixtures/supports/%1.support").arg(QString::fromStdString(name)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        set = tools::parseSupportRecordSet(file.readAll().toStdString());
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        double scale = 1.0;
        std::vector<char16_t> message(4096, u'\0');
        ASSERT_EQ(DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, &scale, message.data(),
                               static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0)
            << QString::fromStdU16String(message.data()).toStdString();
    }

    /// The first draw-list item whose name begins with `prefix`.
    static const draw::DrawListItem *itemNamed(const char *prefix)
    {
        for (std::int32_t i = 0; i < draw::drawListCount; ++i)
            if (std::strncmp(draw::drawList[static_cast<std::size_t>(i)].name, prefix, std::strlen(prefix)) == 0)
                return &draw::drawList[static_cast<std::size_t>(i)];
        return nullptr;
    }

    /// Index of the first entry that prints a rod length, -1 when none.
    static std::int32_t firstRodEntry()
    {
        for (std::int32_t i = 0; i < draw::dimensionChainCount; ++i)
            if (draw::dimensionChain[static_cast<std::size_t>(i)].rodLengthValue == 1)
                return i;
        return -1;
    }

    tools::SupportRecordSet set;
    gdi::RecordingDeviceContext dc;
};

TEST_F(SeatedSpringRods, ARodUnderASeatedSpringIsDimensionedFromItsNutsOnTheSeat)
{
    const struct
    {
        const char *name;
        /// the seat picture; "flange": no seat, the rod's nuts on the
        /// spring's own flange; empty: a hanging spring
        const char *seat;
        std::int32_t spring, rod, below;
        const char *under; ///< the picture of the part under the rod
    } cases[] = {
        // 388 - blocking 25 above the steel; rod 2888 from the seat's nuts
        // (42 higher) to the clamp 117 above the pipe: 363 + 42 + 2600.
        {"calc-101", "720030", 363, 2888, 117, "431212"},
        // The low spring of load group 12 (316 - 10) under its pad plate: the
        // rod's picture is shorter than the spring is high, and is drawn on
        // to the clamp 104 above the pipe (2441 = 306 + 39 + 2200 - 104).
        {"calc-101-low", "720020", 306, 2441, 104, "431011"},
        // Without a pad plate: the rod's nuts sit on the flange, where the
        // spring's dimension starts (2846 = 363 + 2600 - 117).
        {"calc-101-flange", "flange", 363, 2846, 117, "431212"},
        // Twin springs 436 - 98; both rods 2453 from the pads down to their
        // ends on the beam (the first rod's entry stands for both, 2453 =
        // 338 + 39 + 2200 - 124), the beam's E 124 from there over its nuts
        // to its underside, 2200 under the steel.
        {"calc-103", "720020", 338, 2453, 124, "792030"},
        // A hanging spring can: the rod follows the can's entry.
        {"spring-hanger", "", 300, 400, 85, "620020"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        start();
        layOut(c.name);
        const std::int32_t r = firstRodEntry();
        ASSERT_GT(r, 0);
        const draw::DimensionChainEntry &rod = draw::dimensionChain[static_cast<std::size_t>(r)];
        const draw::DimensionChainEntry &above = draw::dimensionChain[static_cast<std::size_t>(r - 1)];
        const draw::DimensionChainEntry &below = draw::dimensionChain[static_cast<std::size_t>(r + 1)];
        EXPECT_EQ(above.value, c.spring);
        EXPECT_EQ(rod.value, c.rod);
        EXPECT_EQ(below.value, c.below);
        EXPECT_EQ(rod.toLength, below.fromLength) << "the rod ends where the part under it starts";
        if (*c.seat != '\0') {
            if (std::strcmp(c.seat, "flange") == 0) {
                EXPECT_EQ(rod.fromLength, above.fromLength) << "from the spring's flange";
            } else {
                const draw::DrawListItem *seat = itemNamed(c.seat);
                ASSERT_NE(seat, nullptr);
                EXPECT_EQ(rod.fromLength, static_cast<std::int32_t>(std::min(seat->y, seat->nextY)))
                    << "from the seat's top";
                // The seat stands on the flange: the rod, its seat's height
                // longer than the spring is high, starts above the spring.
                EXPECT_LT(rod.fromLength, above.fromLength) << "above the spring's top";
                EXPECT_LE(std::max(seat->y, seat->nextY), above.fromLength) << "the seat on the flange, not in it";
            }
            EXPECT_EQ(above.toLength, 0) << "the spring's dimension ends at the steel";
            // Drawn as dimensioned: the part under the rod hangs below the
            // steel where its dimension starts (not in the spring's can),
            // and the total height runs down from the steel.
            const draw::DrawListItem *under = itemNamed(c.under);
            ASSERT_NE(under, nullptr);
            EXPECT_EQ(static_cast<std::int32_t>(under->y), below.fromLength) << "drawn where its dimension starts";
            EXPECT_GT(under->y, 0.0) << "below the steel";
            EXPECT_GT(draw::chainLength, 0) << "the total height runs down from the steel";
        } else {
            EXPECT_EQ(rod.fromLength, above.toLength) << "the chain goes on";
        }
    }
}

TEST_F(SeatedSpringRods, TheRodReachesThePartUnderItWhateverTheSpringsHeight)
{
    // One rod picture per load group (806 high, drawn for a spring 364
    // high under a seat 42 thick) under the springs of that group, from the
    // lowest to the highest: the rod's dimension ends 400 below the steel,
    // or at the picture's end where the picture reaches further; a shorter
    // picture is drawn on by a plain rod piece; the clamp hangs where the
    // rod's dimension ends.
    const struct
    {
        const char *spring;
        std::int32_t rodEnd;   ///< where the rod's dimension ends
        bool piece;            ///< drawn on by a rod piece
    } cases[] = {
        {"2540D118", 806 - 225 - 25, false}, // 225 high: the picture ends 556 below the steel
        {"2540D318", 400, true},             // 387 high: it ends 394 below, 6 short
        {"2540D218", 806 - 330 - 25, false}, // 330 high
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.spring);
        start();
        set = tools::parseSupportRecordSet(std::string("support seated\npart ") + c.spring +
                                           " 0300 01\npart 7200D000 0030 02\npart 6600D700 3000 05\n"
                                           "part 43131200 0130 03\npart 6300D000 0010 04\nrod 0 2725 0\n"
                                           "set SuspensionCode ES\nset TotalHeightText 2600\n"
                                           "set PipeDiameter 139\nset Blocking 20\n");
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        double scale = 1.0;
        std::vector<char16_t> message(4096, u'\0');
        ASSERT_EQ(DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, &scale, message.data(),
                               static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0);
        const std::int32_t r = firstRodEntry();
        ASSERT_GT(r, 0);
        const draw::DimensionChainEntry &rod = draw::dimensionChain[static_cast<std::size_t>(r)];
        EXPECT_EQ(rod.toLength, c.rodEnd);
        const draw::DrawListItem *clamp = itemNamed("4313");
        ASSERT_NE(clamp, nullptr);
        EXPECT_EQ(static_cast<std::int32_t>(clamp->y), rod.toLength) << "the clamp hangs at the rod's end";
        const draw::DrawListItem *piece = itemNamed("300000");
        ASSERT_EQ(piece != nullptr, c.piece);
        if (piece) {
            const draw::DrawListItem *rodPicture = itemNamed("660000");
            ASSERT_NE(rodPicture, nullptr);
            EXPECT_EQ(piece->y, rodPicture->y + 806) << "from the picture's end";
            EXPECT_EQ(piece->y + piece->nextY, rod.toLength) << "to the rod's end";
        }
    }
}

} // namespace
