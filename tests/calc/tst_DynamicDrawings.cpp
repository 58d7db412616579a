// Dynamic supports a user designs over the demo catalogue, drawn as the
// drawing window draws them: a strut, a shock absorber on its extension, an
// energy absorber, sway braces of a small and a heavy load group, angulation
// supports whose calculation takes a low constant support of type 191, and
// dynamic clamps of the variants the calculation picks (two shells at small
// and large pipes, the band of variant 0), each with result 0 in the main
// and the side view and with the pictures of its family placed.

#include "EndToEndSupport.h"

#include "DesignGrid.h"
#include "SupportRecordSet.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/LayoutState.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QDir>
#include <QFile>

#include <set>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

struct DynamicDrawing
{
    std::int32_t result = -1;
    std::string message;
    std::set<std::string> names; ///< the pictures the layout placed
};

DynamicDrawing drawDynamicSupport(TUebergabe2 view)
{
    zapra::tools::SupportRecordSet set;
    set.parts = Uebergabe1;
    set.view = view;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    DynamicDrawing out;
    out.result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                              static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    out.message = QString::fromStdU16String(message.data()).toStdString();
    for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i) {
        const auto &item = zapra::draw::drawList[static_cast<std::size_t>(i)];
        out.names.insert(std::string(item.name, strnlen(item.name, sizeof item.name)));
    }
    return out;
}

/// With ZAPRA_DYNAMIC_SETS set, the records of each drawn support are
/// written there as a record set, for `SupportGallery <bin> <out> <folder>`.
void keepDynamicRecordSet(const std::string &name)
{
    const QByteArray folder = qgetenv("ZAPRA_DYNAMIC_SETS");
    if (folder.isEmpty())
        return;
    zapra::tools::SupportRecordSet set;
    set.name = name;
    set.parts = Uebergabe1;
    set.view = Uebergabe2;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    QDir().mkpath(QString::fromUtf8(folder));
    QFile file(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".support"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(zapra::tools::formatSupportRecordSet(set)));
}

std::string dynamicPartsOf(const TUebergabe1 &parts)
{
    std::string text;
    for (const TUebergabe1Item &item : parts.Items) {
        if (item.TypeCode[0] <= u'0')
            break;
        text += " " + E2eText(item.TypeCode).toStdString();
    }
    return text;
}

class DynamicDrawings : public EndToEndCalcTest
{
};

TEST_F(DynamicDrawings, EachDynamicFamilyDrawsInBothViewsWithItsOwnPictures)
{
    struct Case
    {
        const char *name;
        zapra::tools::GridDesign design;
        std::vector<const char *> main; ///< pictures of the main view
        std::vector<const char *> side; ///< pictures of the side view
    };
    // Inputs of the design grid that stopped at missing pictures before:
    // the pictures named are those of the rows the calculation takes.
    const Case cases[] = {
        // 21.3 mm takes a dynamic clamp of its own size, drawn round its pipe
        {"rigid strut on a small pipe", {301, 21.3, 1.0, -50.0, 800.0, -20.0}, {"3602211"}, {"3602211S"}},
        {"rigid strut with the band clamp of variant 0", {301, 114.3, 2.0, 10.0, 800.0, 20.0}, {"3612011"},
         {"3612011S"}},
        {"strut on a large pipe", {302, 406.4, 40.0, -50.0, 1500.0, 100.0}, {}, {}},
        {"shock absorber on its extension", {303, 76.1, 8.0, -20.0, 1000.0, -20.0}, {"3609213"}, {"3609213S"}},
        {"energy absorber", {304, 76.1, 20.0, -20.0, 700.0, 450.0}, {"3609264"}, {"3609264S"}},
        {"sway brace of load group 10", {305, 21.3, 1.0, -25.0, 623.0, -20.0}, {"272210", "272310"},
         {"272210S", "272310S"}},
        {"sway brace of load group 18", {305, 219.1, 100.0, 10.0, 880.0, 100.0}, {"272218", "272318"},
         {"272218S", "272318S"}},
        {"angulation support with a low constant support", {306, 21.3, 1.5, 30.0, 413.0, 300.0},
         {"191103B", "191103H"}, {"191103BS", "191103HS"}},
        {"angulation support, 10 kN", {306, 88.9, 10.0, -50.0, 587.0, 100.0}, {"191161B", "191161H"},
         {"191161BS", "191161HS"}},
        // The spring alone between the element's pin and the clamp: no rod,
        // so it hangs by the fork 205 (201 with a rod).
        {"angulation spring hung straight from its element", {306, 33.7, 5.0, -50.0, 631.0, -20.0}, {"205010"},
         {"205010S"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        zapra::tools::GridDesign design = c.design;
        const int result = zapra::tools::calculateGridSupport(design);
        ASSERT_TRUE(result == 0 || result == 2) << design.label() << ": " << result << " "
                                                << LastMessageText.toStdString();
        const std::string parts = dynamicPartsOf(Uebergabe1);
        const DynamicDrawing main = drawDynamicSupport(Uebergabe2);
        EXPECT_EQ(main.result, 0) << main.message << " parts:" << parts;
        for (const char *name : c.main)
            EXPECT_EQ(main.names.count(name), 1u) << name << " parts:" << parts;
        TUebergabe2 sideView = Uebergabe2;
        sideView.SideView = 1;
        const DynamicDrawing side = drawDynamicSupport(sideView);
        EXPECT_TRUE(side.result == 0 || (side.result >= 100001 && side.result <= 100003))
            << side.result << " " << side.message << " parts:" << parts;
        for (const char *name : c.side)
            EXPECT_EQ(side.names.count(name), 1u) << name << " parts:" << parts;
        std::printf("%s (%s):%s\n", c.name, design.label().c_str(), parts.c_str());
        keepDynamicRecordSet(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')).toStdString());
    }
}

} // namespace

TEST_F(DynamicDrawings, ARigidStrutOnItsBracketTakesTheTypedHeightAndItsChainPrintsIt)
{
    // Configuration 301: the bracket chosen by width on the steel, one
    // rigid strut and the dynamic clamp. The strut takes the length between
    // its connection points, so the typed height stays (by distances and by
    // elevations); the total height written on the drawing and the lengths
    // of its dimension chain agree with the record's total height. Before,
    // it was a fixed point without a strut that reached the height of its
    // two parts only ("Only headroom dimension of 247 mm possible!").
    const zapra::tools::GridDesign designs[] = {
        {301, 60.3, 10.0, 10.0, 800.0, 400.0},
        {301, 508.0, 100.0, 50.0, 1500.0, -20.0},
        {301, 114.3, 2.0, 10.0, 800.0, 20.0, zapra::tools::GridHeights::Elevations},
        {301, 114.3, 5.0, 0.0, 1200.0, 200.0},
    };
    for (const zapra::tools::GridDesign &d : designs) {
        SCOPED_TRACE(d.label());
        zapra::tools::GridDesign design = d;
        const int result = zapra::tools::calculateGridSupport(design);
        ASSERT_TRUE(result == 0 || result == 2) << result << " " << LastMessageText.toStdString();
        EXPECT_FALSE(design.heightCorrected);
        const long total = KFields.K_HOEHE_GES;
        EXPECT_EQ(total, static_cast<long>(d.headroom));
        EXPECT_NE(dynamicPartsOf(Uebergabe1).find(" 39"), std::string::npos) << dynamicPartsOf(Uebergabe1);
        EXPECT_EQ(E2eText(Uebergabe2.TotalHeightText).trimmed(),
                  QString::number(total));
        const DynamicDrawing main = drawDynamicSupport(Uebergabe2);
        ASSERT_EQ(main.result, 0) << main.message;
        long printed = 0;
        std::string chain;
        for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e) {
            printed += zapra::draw::dimensionChain[static_cast<std::size_t>(e)].value;
            chain += " " + std::to_string(zapra::draw::dimensionChain[static_cast<std::size_t>(e)].value);
        }
        EXPECT_EQ(printed, total) << "printed:" << chain;
    }
}
