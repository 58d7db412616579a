// The lengths a drawing prints along its dimension chain, for supports the
// calculation designs from the demo catalogue. A hanger's chain (top
// connection, rod line, clamp) runs from the steel to the pipe: its lengths
// add up to the total height written beside them. A spring seated on the
// steel is the exception the layout makes on purpose: its rod reaches from
// its nuts on the spring's seat down through the spring and the steel, and
// the chain prints the rod's own length; there the outer column (the
// spring above the steel, the total under it) and the inner one (the rod,
// the clamp) differ by the seat.

#include "EndToEndSupport.h"

#include "SupportRecordSet.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/LayoutState.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <functional>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

class PrintedChains : public EndToEndCalcTest
{
protected:
    /// Lays the calculated support out through the linked library (whose
    /// chain the test reads); fails the test when it does not draw.
    void LayOut()
    {
        zapra::tools::SupportRecordSet set;
        set.parts = Uebergabe1;
        set.view = Uebergabe2;
        set.dimensions = Uebergabe3;
        set.rods = Uebergabe4;
        zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        zapra::gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(2048, u'\0');
        ASSERT_EQ(DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                               static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0)
            << QString::fromStdU16String(message.data()).toStdString();
    }

    static const zapra::draw::DimensionChainEntry &Entry(std::int32_t i)
    {
        return zapra::draw::dimensionChain[static_cast<std::size_t>(i)];
    }

    /// The printed lengths, " 75 26 2382 117".
    static std::string Printed()
    {
        std::string out;
        for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e)
            out += " " + std::to_string(Entry(e).value);
        return out;
    }

    /// The length the calculation gave the parts list item whose type code
    /// begins with `prefix`, 0 when there is none.
    static int LengthOfPart(const char16_t *prefix)
    {
        const std::u16string wanted(prefix);
        for (const TUebergabe1Item &item : Uebergabe1.Items)
            if (std::u16string(item.TypeCode, 8).compare(0, wanted.size(), wanted) == 0)
                return E2eText(item.LengthText).trimmed().toInt();
        return 0;
    }
};

struct HangerChainCase
{
    const char *what;
    int configuration;
    double load, movement, diameter, headroom;
    std::function<void()> prepare;
};

TEST_F(PrintedChains, AHangersPrintedLengthsAddUpToItsTotalHeight)
{
    const auto topConnection = [](std::int16_t group) {
        return [group] {
            KFields.K_AN_GEB = group;
            KFields.K_OB_ANSCH = group == 60 || group == 61;
            KFields.K_KLM_NR = 1;
            KFields.K_KLM_HH = 200;
        };
    };
    const HangerChainCase cases[] = {
        // The eye plate of load group 12 prints its picture's height: the
        // picture must stand at the row's E (75), which the calculation counts.
        {"rod hanger under a welded eye plate", 120, 10.0, -20.0, 114.3, 2600.0, topConnection(75)},
        {"the same, load group 14", 120, 25.0, 0.0, 168.3, 1500.0, topConnection(75)},
        {"rod hanger under a weld-on clevis", 120, 10.0, -20.0, 114.3, 2600.0, topConnection(73)},
        {"rod hanger under a beam clamp", 120, 10.0, -20.0, 114.3, 2600.0, topConnection(78)},
        {"rod hanger under a beam clamp, two rod pieces", 120, 25.0, 0.0, 168.3, 3500.0, topConnection(78)},
        {"spring hanger under a beam clamp", 118, 8.0, 30.0, 114.3, 4100.0, topConnection(78)},
        // The hanging spring of 102 under each top connection its form offers.
        {"hanging spring under a weld-on clevis plate", 102, 10.0, -20.0, 114.3, 2600.0, topConnection(75)},
        {"hanging spring under a weld-on eye plate", 102, 10.0, -20.0, 114.3, 2600.0, topConnection(73)},
        {"hanging spring under a beam clamp", 102, 10.0, -20.0, 114.3, 2600.0, topConnection(78)},
        {"hanging spring under a clevis", 102, 10.0, -20.0, 114.3, 2600.0, topConnection(61)},
        {"hanging spring under a connecting link", 102, 10.0, -20.0, 114.3, 2600.0, topConnection(60)},
        {"light hanging spring under a weld-on clevis plate", 102, 3.0, 30.0, 88.9, 1800.0, topConnection(75)},
        {"heavy hanging spring under a beam clamp", 102, 25.0, -50.0, 168.3, 3500.0, topConnection(78)},
    };
    for (const HangerChainCase &c : cases) {
        SCOPED_TRACE(c.what);
        Design(c.configuration, c.load, c.movement, c.diameter, c.headroom);
        c.prepare();
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        ASSERT_EQ(KFields.K_HOEHE_GES, c.headroom);
        LayOut();
        long sum = 0;
        for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e)
            sum += Entry(e).value;
        EXPECT_EQ(sum, static_cast<long>(c.headroom)) << "printed:" << Printed();
    }
}

struct SeatedChainCase
{
    const char *what;
    double load, movement, diameter, headroom, temperature;
};

TEST_F(PrintedChains, ARodThroughASeatedSpringPrintsItsOwnLength)
{
    const SeatedChainCase cases[] = {
        {"the automation example's support", 10.0, -20.0, 114.3, 2600.0, 200.0},
        {"a low spring hanger on its pad plate", 6.0, -10.0, 88.9, 2200.0, 100.0},
    };
    for (const SeatedChainCase &c : cases) {
        SCOPED_TRACE(c.what);
        Design(101, c.load, c.movement, c.diameter, c.headroom);
        KFields.K_TEM = c.temperature;
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        LayOut();
        // Outer column: the spring above the steel, the total under it.
        // Inner column: the rod from its nuts on the seat, the clamp.
        ASSERT_EQ(zapra::draw::dimensionChainCount, 3) << "printed:" << Printed();
        const auto &spring = Entry(0);
        const auto &rod = Entry(1);
        const auto &clamp = Entry(2);
        EXPECT_EQ(spring.altTextPlace2, 1) << "the spring's height stands in the outer column";
        EXPECT_EQ(spring.value, LengthOfPart(u"25") - Uebergabe3.Blocking);
        EXPECT_EQ(rod.rodLengthValue, 1);
        EXPECT_EQ(rod.value, RodLength()) << "the rod's own length";
        EXPECT_EQ(rod.value + clamp.value, spring.value + LengthOfPart(u"72") + static_cast<long>(c.headroom))
            << "the rod reaches from its seat, the seat's thickness above the spring; printed:" << Printed();
        EXPECT_EQ(rod.toLength, clamp.fromLength);
    }
}

} // namespace
