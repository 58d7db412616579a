// A part of load group 9 of the rod-line families whose layouts draw group
// 9 with group 10's picture (type codes "..0C.." drawn as "..0D..": beam
// lugs 600, clevises 61x, connection pieces 62, weld-on clevises 730,
// weld-on eye plates 750) is one body with its group-10 part: the drawing
// prints group 10's height for it, so the catalogue row must give the
// calculation the same height E, or the printed dimension chain misses the
// calculated total height by the difference (a 75 kN eye plate of 60 mm
// against the 65 mm picture made a 1500 mm hanger print 1505).

#include "EndToEndSupport.h"

#include "DesignGrid.h"
#include "SupportRecordSet.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/LayoutState.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QFile>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

class LowLoadGroupChain : public EndToEndCalcTest
{
};

/// The PGSTAT rows of the demo catalogue by key: E per key.
std::map<QString, int> DemoHeights()
{
    QFile file(sourceDir() + QStringLiteral("/assets/catalogue/PGSTAT.csv"));
    std::map<QString, int> heights;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return heights;
    const QStringList header = QString::fromLatin1(file.readLine()).trimmed().split(u',');
    const qsizetype e = header.indexOf(QStringLiteral("STA_E"));
    while (!file.atEnd()) {
        const QStringList row = QString::fromLatin1(file.readLine()).trimmed().split(u',');
        if (e >= 0 && row.size() > e)
            heights[row[0]] = row[e].toInt();
    }
    return heights;
}

TEST_F(LowLoadGroupChain, GroupNineRowsOfTheFoldedFamiliesHaveGroupTensHeight)
{
    const std::map<QString, int> heights = DemoHeights();
    ASSERT_GT(heights.size(), 1000u);
    int compared = 0;
    for (const auto &[key, e] : heights) {
        const QString type = key.left(2);
        if (type != u"60" && type != u"61" && type != u"62" && type != u"73" && type != u"75")
            continue;
        if (key.mid(3, 2) != u"09")
            continue;
        const auto groupTen = heights.find(key.left(3) + QStringLiteral("10") + key.mid(5));
        if (groupTen == heights.end())
            continue;
        ++compared;
        EXPECT_EQ(e, groupTen->second) << key.toStdString();
    }
    EXPECT_GE(compared, 8);
}

struct ChainCase
{
    int configuration;
    double diameter, load, movement, headroom, temperature;
    const char *groupNinePart; ///< the part of load group 9 the design selects
};

TEST_F(LowLoadGroupChain, PrintedChainOfAGroupNineHangerReachesTheTotalHeight)
{
    // A spring hanger under a beam lug and a rigid rod hanger under a
    // weld-on eye plate, both of load group 9.
    const ChainCase cases[] = {
        {118, 21.3, 1.5, -20.0, 2600.0, 300.0, "6000C000"},
        {120, 48.3, 0.5, 0.0, 1500.0, 400.0, "7500C000"},
    };
    for (const ChainCase &c : cases) {
        zapra::tools::GridDesign design;
        design.configuration = c.configuration;
        design.diameter = c.diameter;
        design.load = c.load;
        design.movement = c.movement;
        design.headroom = c.headroom;
        design.temperature = c.temperature;
        SCOPED_TRACE(design.label());
        ASSERT_EQ(zapra::tools::calculateGridSupport(design), 0) << LastMessageText.toStdString();
        ASSERT_EQ(KFields.K_HOEHE_GES, c.headroom);

        zapra::tools::SupportRecordSet set;
        set.parts = Uebergabe1;
        set.view = Uebergabe2;
        set.dimensions = Uebergabe3;
        set.rods = Uebergabe4;
        bool selected = false;
        for (const TUebergabe1Item &item : set.parts.Items)
            selected = selected || QString::fromUtf16(item.TypeCode, 8) == QLatin1String(c.groupNinePart);
        EXPECT_TRUE(selected) << "the design no longer selects " << c.groupNinePart;

        zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        zapra::gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(2048, u'\0');
        ASSERT_EQ(DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                               static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0);
        long printed = 0;
        std::string chain;
        for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e) {
            printed += zapra::draw::dimensionChain[static_cast<std::size_t>(e)].value;
            chain += " " + std::to_string(zapra::draw::dimensionChain[static_cast<std::size_t>(e)].value);
        }
        EXPECT_EQ(printed, static_cast<long>(c.headroom)) << "printed:" << chain;
    }
}

} // namespace
