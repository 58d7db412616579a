// The port table of the part types and its start-up check.
#include "OLE_SERVER/ZaType_Ports.h"

#include <gtest/gtest.h>

#include <vector>

using namespace zapra::ole;

// Order is sampled at the first, fifth and last row, so a row added or lost near the top already
// shows up at index 4.
TEST(PortDefinitions, TheTableHasItsSixtyRowsInOrderAndPasses)
{
    const auto table = TypePorts();
    // Fatal on purpose: the front, back and index reads below would be undefined on an empty or
    // too short table.
    ASSERT_EQ(table.size(), 60u);
    EXPECT_EQ(table.front().Code, QStringLiteral("11"));
    EXPECT_EQ(table[4].Code, QStringLiteral("16_15"));
    EXPECT_EQ(table.back().Code, QStringLiteral("79_39"));
    // Spot rows of the kinds.
    const auto row = [&](const char *code) {
        for (const TTypePorts &r : table)
            if (r.Code == QLatin1String(code))
                return r;
        // An unknown code records a failure but still returns a blank row, so the spot checks
        // after it run too.
        ADD_FAILURE() << code;
        return TTypePorts{};
    };
    EXPECT_EQ(row("30").Ports[2].PortName, QStringLiteral("BottomExThdRH"));
    EXPECT_EQ(row("30").Ports[2].PortType, TPortType::ThreadedRH);
    EXPECT_EQ(row("55").Ports[0].PortType, TPortType::Other);
    EXPECT_EQ(row("55").Ports[2].PortName, QStringLiteral("Unused2"));
    EXPECT_EQ(row("79_37").Ports[0].PortName, QStringLiteral("Left Side"));
    EXPECT_EQ(row("79_39").Ports[2].PortType, TPortType::Pined);
    EXPECT_EQ(row("62").Ports[1].PortType, TPortType::ThreadedLH);
    // One unnamed port in a row is allowed, as the full check at the end accepts this row; an
    // empty name clashes just with another empty one.
    EXPECT_EQ(row("22").Ports[2].PortName, QString());
    EXPECT_EQ(row("22").Ports[2].PortType, TPortType::Unknown);
    EXPECT_NO_THROW(CheckPortDefinitions());
}

TEST(PortDefinitions, TwoPortsNamedAlikeStopTheCheckWithTheirNames)
{
    struct Case
    {
        const char *name;
        std::vector<TTypePorts> table;
        const char *message; ///< nullptr: passes
    };
    const TPort hole{QStringLiteral("Hole"), TPortType::Pined};
    const TPort smallHole{QStringLiteral("hole"), TPortType::Pined};
    const TPort pin{QStringLiteral("Pin"), TPortType::Pined};
    // Ports are reported counting from 1, and the pair need not be adjacent. In the second case
    // row 12 clashes as well, but the message names row 11, because the check stops at the first
    // bad row.
    const Case cases[] = {
        {"two empty names", {{QStringLiteral("99"), {pin, TPort{}, TPort{}}}},
         "Port definition error : \rDifferent ports are not allowed to have the same name !\r"
         "[Type : 99, Port[2] = \"\"; Port[3] = \"\"]"},
        {"ports 1 and 3", {{QStringLiteral("11"), {pin, TPort{}, pin}}, {QStringLiteral("12"), {hole, hole, TPort{}}}},
         "Port definition error : \rDifferent ports are not allowed to have the same name !\r"
         "[Type : 11, Port[1] = \"Pin\"; Port[3] = \"Pin\"]"},
        {"case counts", {{QStringLiteral("33"), {hole, smallHole, TPort{}}}}, nullptr},
    };
    for (const Case &c : cases) {
        if (!c.message) {
            EXPECT_NO_THROW(CheckPortDefinitions(c.table)) << c.name;
            continue;
        }
        try {
            CheckPortDefinitions(c.table);
            // Reached when the check returns without throwing, which a clashing table must not do.
            ADD_FAILURE() << c.name << ": passed";
        } catch (const std::runtime_error &e) {
            EXPECT_STREQ(e.what(), c.message) << c.name;
        }
    }
}
