// ITM files of demo supports: one support of each demo configuration the
// calculation designs over the demo catalogue (tools/graphics/DesignGrid),
// written as the ITM dialog writes it. Every placed item names its symbol
// (the catalogue rows' ZP_<role>, tools/catalogue/demo_itm_symbols.py), so
// the file has no empty symbol name and the export no warning.

#include "EndToEndSupport.h"

#include "DesignGrid.h"
#include "export/itm/ItmFile.h"

#include <set>
#include <string>

using namespace zapra::test;

namespace {

class ItmDemoSupports : public EndToEndCalcTest
{
};

TEST_F(ItmDemoSupports, OneSupportOfEachFamilyNamesEverySymbol)
{
    std::set<int> written;
    std::string refused;
    for (const zapra::tools::GridConfiguration &c : zapra::tools::demoGridConfigurations()) {
        bool done = false;
        for (double diameter : {114.3, 219.1, 60.3, 406.4}) {
            for (double gridLoad : zapra::tools::demoGridLoads(diameter)) {
                const double load = gridLoad * c.loadFactor;
                for (double movement : c.movements) {
                    zapra::tools::GridDesign design{c.configuration, diameter, load, movement, c.headrooms.front(),
                                                    c.temperatures.front()};
                    const int result = zapra::tools::calculateGridSupport(design);
                    if (result != 0 && result != 2)
                        continue;
                    SCOPED_TRACE(design.label());
                    const QStringList lines = zapra::itm::ItmFileLines(false);
                    ASSERT_GT(lines.size(), 10) << "no item written";
                    for (const QString &line : lines.mid(10))
                        EXPECT_FALSE(line.contains(QStringLiteral("_2010\", \"\", "))) << line.toStdString();
                    EXPECT_EQ(zapra::itm::ItmFileWarnings(), QStringList{});
                    written.insert(c.configuration);
                    done = true;
                    break;
                }
                if (done)
                    break;
            }
            if (done)
                break;
        }
        if (!done)
            refused += " " + std::to_string(c.configuration);
    }
    std::printf("ITM files written for %zu demo configurations; none designed for:%s\n", written.size(),
                refused.c_str());
    // The hanger, standing and cold families design today; the dynamic ones
    // join when their catalogue rows do.
    for (int configuration : {101, 102, 103, 104, 110, 111, 112, 202, 203, 204})
        EXPECT_EQ(written.count(configuration), 1u) << configuration;
}

} // namespace
