// Hangers a user designs over the demo catalogue, drawn as the drawing
// window draws them: constant hangers (a preselected low-profile one, the
// ones movements beyond a spring's travel call for, seated on a bracket)
// and the spring hanger of the README's automation example, each with
// result 0 in the main and the side view; the nuts of a rod-hung support
// get their balloons at the nuts the pictures draw.

#include "EndToEndSupport.h"

#include "DrawnPipes.h"

#include "SupportRecordSet.h"
#include "calc/uDimensionChain.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/LayoutState.h"
#include "draw/WorkingRecords.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

/// The dimension chain of the last drawing: each entry as " from..to:value",
/// and the sum of the values it prints.
struct DrawnChain
{
    std::string text;
    std::int32_t sum = 0;
};
DrawnChain drawnChain()
{
    DrawnChain chain;
    for (std::int32_t i = 0; i < zapra::draw::dimensionChainCount; ++i) {
        const auto &entry = zapra::draw::dimensionChain[static_cast<std::size_t>(i)];
        chain.text += " " + std::to_string(entry.fromLength) + ".." + std::to_string(entry.toLength) + ":" +
                      std::to_string(entry.value);
        chain.sum += entry.value;
    }
    return chain;
}

struct HangerDrawing
{
    std::int32_t result = -1;
    std::string message;
};

/// With ZAPRA_HANGER_SETS set, the records of a drawn hanger are written
/// there as a record set, for `SupportGallery <bin> <out> <that folder>`.
void keepRecordSet(const std::string &name, const TUebergabe2 &view)
{
    const QByteArray folder = qgetenv("ZAPRA_HANGER_SETS");
    if (folder.isEmpty())
        return;
    zapra::tools::SupportRecordSet set;
    set.name = name;
    set.parts = Uebergabe1;
    set.view = view;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    QDir().mkpath(QString::fromUtf8(folder));
    QFile file(QString::fromUtf8(folder) + QStringLiteral("/") + QString::fromStdString(name) + QStringLiteral(".support"));
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(zapra::tools::formatSupportRecordSet(set)));
}

HangerDrawing drawHanger(TUebergabe2 view)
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
    HangerDrawing out;
    out.result = DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                              static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    out.message = QString::fromStdU16String(message.data()).toStdString();
    return out;
}

/// The widths in millimetres of the circles the main view draws with the
/// pipe's dash-dot-dot pen, drawn large enough for whole device units to
/// measure them to a fraction of a millimetre.
std::vector<double> pipeCircleWidths(TUebergabe2 view)
{
    view.SideView = 0;
    view.ShowDimensions = 0;
    view.ShowPositions = 0;
    zapra::tools::SupportRecordSet set;
    set.parts = Uebergabe1;
    set.view = view;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 12020.0F, 16020.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                 static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    std::vector<double> widths;
    for (const zapra::gdi::RecordedCall &call : dc.calls())
        if (call.kind == zapra::gdi::RecordedCall::Kind::Ellipse &&
            call.pen.style == zapra::gdi::PenStyle::psDashDotDot && call.points.size() >= 2)
            widths.push_back(std::abs(call.points[1].x - call.points[0].x) / zapra::draw::drawScale);
    return widths;
}

std::string partsOf(const TUebergabe1 &parts)
{
    std::string text;
    for (const TUebergabe1Item &item : parts.Items) {
        if (item.TypeCode[0] <= u'0')
            break;
        text += " " + E2eText(item.TypeCode).toStdString() + "/" + E2eText(item.PositionText).toStdString();
    }
    return text;
}

class HangerDrawings : public EndToEndCalcTest
{
};

TEST_F(HangerDrawings, ConstantAndSpringHangersDrawInBothViews)
{
    struct Case
    {
        const char *name;
        int configuration;
        double load, movement, headroom;
        const char *preselected; ///< part number of a preselected constant hanger
        std::int32_t preselectedKey;
        const char *firstCode; ///< what the calculation chose, the first three characters
    };
    // The drawing's codes of the hanger the calculation placed: a hanger of
    // a bracket (715) is the same catalogue row as a constant hanger (110,
    // 114) by digits 1, 3 and 7, and the user may choose it as one.
    const Case cases[] = {
        {"low-profile constant hanger preselected", 101, 5.0, -120.0, 2600.0, "114125", 11412515, nullptr},
        {"README's automation example by hand", 102, 10.0, -20.0, 2600.0, nullptr, 0, nullptr},
        {"constant hanger for a long travel down", 102, 10.0, -120.0, 2600.0, nullptr, 0, nullptr},
        {"seated on a bracket, 100 mm up", 101, 10.0, 100.0, 2600.0, nullptr, 0, nullptr},
        {"seated on a bracket, 100 mm down", 101, 10.0, -100.0, 2600.0, nullptr, 0, nullptr},
        {"hung from a bracket, 100 mm down", 102, 10.0, -100.0, 2600.0, nullptr, 0, nullptr},
        // The lightest constant hangers (group 9) on the pipe's own rod line.
        {"light pipe seated on a bracket, 150 mm down", 101, 1.6, -150.0, 2600.0, nullptr, 0, nullptr},
        {"light pipe hung from a bracket, 100 mm down", 102, 1.6, -100.0, 2600.0, nullptr, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Design(c.configuration, c.load, c.movement, 114.3, c.headroom);
        if (c.configuration == 102)
            KFields.K_AN_GEB = 75; // the weld-on clevis plate its form offers first
        if (c.preselected) {
            CalcInputs.PreselectedHangerPartNo = QString::fromLatin1(c.preselected);
            CalcInputs.PreselectedHangerKey = c.preselectedKey;
            KFields.K_VGB_KZ = true;
        }
        const int result = CalculateAsImport();
        ASSERT_EQ(result, 0) << LastMessageText.toStdString();
        const std::string parts = partsOf(Uebergabe1);
        if (c.firstCode) {
            EXPECT_NE(parts.find(std::string(" ") + c.firstCode), std::string::npos) << parts;
        }
        const HangerDrawing main = drawHanger(Uebergabe2);
        EXPECT_EQ(main.result, 0) << main.message << " parts:" << parts;
        TUebergabe2 side = Uebergabe2;
        side.SideView = 1;
        const HangerDrawing sideView = drawHanger(side);
        EXPECT_TRUE(sideView.result == 0 || (sideView.result >= 100001 && sideView.result <= 100003))
            << sideView.result << " " << sideView.message << " parts:" << parts;
        std::printf("%s: %s\n", c.name, parts.c_str());
        keepRecordSet(QString::fromLatin1(c.name).replace(QLatin1Char(' '), QLatin1Char('-')).remove(QLatin1Char(',')).remove(QLatin1Char('\'')).toStdString(), Uebergabe2);
    }
}

TEST_F(HangerDrawings, TheLowProfileConstantHangerOfTheIssueDraws)
{
    // 101, 5 kN, 114.3, -120 with the constant hanger 114125 in the
    // hanger's slot, written into the drawing records by the dimension
    // chain: housing 119025 with its load bolt 111025 and turnbuckle 112020.
    Design(101, 5.0, -120.0, 114.3, 2600.0);
    ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
    KFields.K_BTL_8[1] = 11412515;
    BuildDrawingRecordEntries();
    const std::string parts = partsOf(Uebergabe1);
    ASSERT_EQ(parts.find(" 11402515"), 0u) << parts;
    const HangerDrawing main = drawHanger(Uebergabe2);
    EXPECT_EQ(main.result, 0) << main.message << " parts:" << parts;
    std::set<std::string> names;
    for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i)
        names.insert(zapra::draw::drawList[static_cast<std::size_t>(i)].name);
    for (const char *name : {"119025", "111025", "112020"})
        EXPECT_EQ(names.count(name), 1u) << name;
    TUebergabe2 side = Uebergabe2;
    side.SideView = 1;
    const HangerDrawing sideView = drawHanger(side);
    EXPECT_EQ(sideView.result, 0) << sideView.message;
    keepRecordSet("low-profile-constant-hanger-114125", Uebergabe2);
}

// The spring of 102 hangs from the top connection the user picks: each of
// them designs, and the drawing shows its part (its picture's name starts
// with the part's type, in the side view with its group) in the main and the
// side view.
TEST_F(HangerDrawings, EachTopConnectionOfTheHangingSpringDesignsAndDrawsItsTopPart)
{
    struct Case
    {
        int code; ///< K_AN_GEB
        const char *type; ///< the top part's type
        double load;
    };
    const Case cases[] = {
        {75, "750", 10.0}, {73, "730", 10.0}, {78, "780", 10.0}, {61, "610", 10.0}, {60, "600", 10.0},
        {75, "750", 2.0},  {73, "730", 2.0},  {78, "780", 2.0},  {61, "610", 2.0},  {60, "600", 2.0},
        {75, "750", 30.0}, {73, "730", 30.0}, {78, "780", 30.0}, {61, "610", 30.0}, {60, "600", 30.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " at " + std::to_string(c.load) + " kN");
        Design(102, c.load, -20.0, 114.3, 2600.0);
        KFields.K_AN_GEB = static_cast<std::int16_t>(c.code);
        KFields.K_OB_ANSCH = c.code == 60 || c.code == 61;
        if (c.code == 78) { // on an IPE 200
            KFields.K_KLM_NR = 1;
            KFields.K_KLM_HH = 200;
        }
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        const std::string parts = partsOf(Uebergabe1);
        EXPECT_EQ(parts.find(std::string(" ") + c.type), 0u) << parts;
        for (const int side : {0, 1}) {
            TUebergabe2 view = Uebergabe2;
            view.SideView = side;
            const HangerDrawing drawing = drawHanger(view);
            EXPECT_EQ(drawing.result, 0) << "side view " << side << ": " << drawing.message << " parts:" << parts;
            // The side view names the part turned (752 for 750, 606 for
            // 600, ...): its group's two digits.
            const std::size_t digits = side ? 2 : 3;
            bool shown = false;
            for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i)
                shown = shown ||
                        std::strncmp(zapra::draw::drawList[static_cast<std::size_t>(i)].name, c.type, digits) == 0;
            EXPECT_TRUE(shown) << "side view " << side << " draws no " << c.type << "; parts:" << parts;
        }
        keepRecordSet("hung-from-" + std::to_string(c.code) + "-" + std::to_string(int(c.load)) + "kN", Uebergabe2);
    }
}

/// The texts of the position balloons of the last layout.
std::set<std::string> balloonTexts()
{
    std::set<std::string> texts;
    for (std::int32_t i = 0; i < zapra::draw::positionMarkCount; ++i)
        texts.insert(QString::fromLatin1(zapra::draw::positionMarks[static_cast<std::size_t>(i)].text).trimmed().toStdString());
    return texts;
}

TEST_F(HangerDrawings, TheNutsOfARodHungSupportGetTheirBalloonsAtTheNutsWhenNutNumbersAreShown)
{
    struct Case
    {
        const char *name;
        int configuration;
        double load, movement;
    };
    const Case cases[] = {
        {"seated spring hanger", 101, 10.0, -20.0},
        {"spring hanger", 102, 3.0, -30.0},
        {"seated on a bracket", 101, 10.0, -100.0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Design(c.configuration, c.load, c.movement, 114.3, 2600.0);
        if (c.configuration == 102)
            KFields.K_AN_GEB = 75;
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        std::vector<std::string> nuts; // the position texts of the nuts (group 63)
        for (const TUebergabe1Item &item : Uebergabe1.Items) {
            if (item.TypeCode[0] <= u'0')
                break;
            if (item.TypeCode[0] == u'6' && item.TypeCode[1] == u'3')
                nuts.push_back(std::to_string(E2eText(item.PositionText).trimmed().toInt()));
        }
        const std::string parts = partsOf(Uebergabe1);
        ASSERT_FALSE(nuts.empty()) << "no nut in" << parts;
        for (int shown : {1, 0}) {
            TUebergabe2 view = Uebergabe2;
            view.ShowNutPositions = static_cast<std::uint8_t>(shown);
            const HangerDrawing d = drawHanger(view);
            if (shown)
                keepRecordSet(std::string("nuts-") + std::to_string(c.configuration) + "-" +
                                  std::to_string(static_cast<int>(c.movement)), view);
            ASSERT_EQ(d.result, 0) << d.message << parts;
            const std::set<std::string> texts = balloonTexts();
            for (const std::string &nut : nuts)
                EXPECT_EQ(texts.count(nut), shown ? 1u : 0u)
                    << "nut " << nut << (shown ? " without" : " with") << " a balloon; parts" << parts;
        }
    }
}

} // namespace

namespace {

struct PlacedPicture
{
    std::string name;
    double x, y;
    char view;
};

std::vector<PlacedPicture> placedPictures()
{
    std::vector<PlacedPicture> out;
    for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i) {
        const auto &item = zapra::draw::drawList[static_cast<std::size_t>(i)];
        out.push_back({std::string(item.name, strnlen(item.name, sizeof item.name)), item.x, item.y, item.view});
    }
    return out;
}

TEST_F(HangerDrawings, TwinHangersOnABeamDrawBothHangersTheirRodsTheBeamAndThePipeOnIt)
{
    // Configuration 103 at the loads of a user's first designs, with the
    // pin-to-pin width the input form asks for: each hanger over its own
    // end of the beam, its rods down to it, the saddle on the beam's middle;
    // the chain prints the beam's catalogue height, and no part is said to
    // overlap; the pipe lies in the saddle at the design's own diameter,
    // whatever pipe the saddle's picture was drawn for. Seen from the side
    // the two hangers stand one behind the other over the beam's end.
    const struct
    {
        double load, diameter, movement;
        const char *beam; ///< drawing code of the 792 the calculation chose, its first six characters
    } cases[] = {
        {20.0, 114.3, -150.0, "792040"}, // constant hangers on their brackets
        {20.0, 114.3, -20.0, "792040"},  // springs over the beam of load group 14
        {30.0, 168.3, -30.0, "792050"},
        {30.0, 219.1, -30.0, "792050"},
        {40.0, 323.9, 50.0, "792060"},
    };
    const double width = 600.0;
    const double half = width / 2;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.load);
        Design(103, c.load, c.movement, c.diameter, 3000.0);
        KFields.K_H_ZHL = 3; // both steel levels 3000 above the pipe
        KFields.K_HM_Q_2 = 3000.0;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = width;
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        const std::string parts = partsOf(Uebergabe1);
        ASSERT_NE(parts.find(std::string(" ") + c.beam), std::string::npos) << parts;

        const std::vector<double> pipes = pipeCircleWidths(Uebergabe2);
        ASSERT_EQ(pipes.size(), 1u) << "the pipe, once";
        EXPECT_NEAR(pipes.front(), c.diameter, std::max(1.5, 0.02 * c.diameter)) << "the pipe's width";
        const HangerDrawing main = drawHanger(Uebergabe2);
        EXPECT_EQ(main.result, 0) << main.message << " parts:" << parts;
        const std::vector<PlacedPicture> placed = placedPictures();
        std::string names;
        for (const PlacedPicture &p : placed)
            names += " " + p.name + "@" + std::to_string(static_cast<int>(p.x)) + p.view;
        SCOPED_TRACE(names);
        const auto at = [&placed](const std::string &prefix, double x, char view) {
            return std::count_if(placed.begin(), placed.end(), [&](const PlacedPicture &p) {
                return p.name.rfind(prefix, 0) == 0 && p.x == x && p.view == view;
            });
        };
        ASSERT_FALSE(placed.empty());
        const std::string hanger = placed.front().name;
        for (const double x : {-half, half}) {
            const char view = x < 0 ? 'L' : 'R';
            SCOPED_TRACE(view);
            EXPECT_EQ(at(hanger, x, view), 1) << "hanger";
            EXPECT_GE(at("66", x, view), 1) << "rod";
            EXPECT_EQ(at(c.beam, x, view), 1) << "rod's end on the beam";
        }
        std::string saddle = c.beam;
        saddle[3] = '1';
        EXPECT_EQ(at(saddle, 0, 'M'), 1) << "the beam's middle";
        // The pipe lies on the beam's top flange, the parts list holding no
        // saddle: its bottom on the beam, whatever its diameter.
        const auto pipe = std::find_if(placed.begin(), placed.end(), [](const PlacedPicture &p) { return p.name == "570000"; });
        ASSERT_NE(pipe, placed.end());
        EXPECT_NEAR(pipe->y + Uebergabe3.PipeDiameter / 2.0, 0.0, 1.0) << "the pipe lies on the beam";
        const auto beam = std::find_if(placed.begin(), placed.end(), [](const PlacedPicture &p) { return p.name == "333333"; });
        ASSERT_NE(beam, placed.end());
        EXPECT_GE(zapra::draw::drawList[static_cast<std::size_t>(beam - placed.begin())].nextX, half) << "beam too short";
        std::vector<std::int32_t> printed;
        for (std::int32_t i = 0; i < zapra::draw::dimensionChainCount; ++i)
            printed.push_back(zapra::draw::dimensionChain[static_cast<std::size_t>(i)].value);
        std::int32_t beamE = 0; // the E of the catalogue row the calculation chose
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot)
            if (static_cast<int>(KFields.K_BTL_8[slot] / 100000) == 792) {
                T_STA_Rec.STA_NRN = KFields.K_BTL_8[slot];
                PGSTAT_ReadDirect();
                beamE = T_STA_Rec.STA_E;
            }
        EXPECT_NE(std::find(printed.begin(), printed.end(), beamE), printed.end()) << "the beam's E " << beamE << " is not printed";
        // The beam's E, as the calculation counted it, runs from the rods'
        // ends (where the nuts on the beam begin, the demo's 792 c 0 N) to
        // the beam's underside.
        const auto ends = std::find_if(placed.begin(), placed.end(), [&c](const PlacedPicture &p) {
            return p.name == std::string(c.beam) + "N" && p.view == 'R';
        });
        ASSERT_NE(ends, placed.end());
        const auto &beamItem = zapra::draw::drawList[static_cast<std::size_t>(beam - placed.begin())];
        const auto beamEntry = std::find_if(zapra::draw::dimensionChain.begin(),
                                            zapra::draw::dimensionChain.begin() + zapra::draw::dimensionChainCount,
                                            [&](const auto &e) { return e.value == beamE; });
        ASSERT_NE(beamEntry, zapra::draw::dimensionChain.begin() + zapra::draw::dimensionChainCount);
        EXPECT_EQ(beamEntry->fromLength, static_cast<std::int32_t>(ends->y)) << "from the rods' ends";
        EXPECT_EQ(beamEntry->toLength, static_cast<std::int32_t>(beamItem.y + beamItem.nextY)) << "to the underside";
        EXPECT_EQ(beamEntry->toLength - beamEntry->fromLength, beamE) << "over the span it prints";

        TUebergabe2 side = Uebergabe2;
        side.SideView = 1;
        const HangerDrawing sideView = drawHanger(side);
        // The library warns for every side view of two rods (they meet
        // there); the window offers no side view of such a support.
        EXPECT_TRUE(sideView.result == 0 || sideView.result == 100001) << sideView.result << " " << sideView.message;
        std::set<std::string> sideNames;
        for (const PlacedPicture &p : placedPictures())
            sideNames.insert(p.name);
        EXPECT_TRUE(std::any_of(sideNames.begin(), sideNames.end(), [](const std::string &n) { return n.rfind("66", 0) == 0; }));
        EXPECT_EQ(sideNames.count(std::string(c.beam) + "-" + std::to_string(Uebergabe3.ProfileHeight792) + "S"), 1u);
        // Seen from the side, the pipe lies along the saddle on the beam.
        EXPECT_EQ(sideNames.count(saddle + "S"), 1u) << "the saddle from the side";
        EXPECT_EQ(sideNames.count("570001"), 1u) << "the pipe along its axis";
        const std::string kept = "twin-hangers-" + std::to_string(static_cast<int>(c.load)) + "kN-movement" +
                                 std::to_string(static_cast<int>(c.movement));
        keepRecordSet(kept, Uebergabe2);
        keepRecordSet(kept + "-side", side);
    }
}

TEST_F(HangerDrawings, TwinHangersRefuseAPinToPinWidthTheirRodsOrBodiesCannotKeep)
{
    // Two hangers side by side: their rods pass the pipe and its insulation
    // 30 mm clear on either side, and their bodies stand clear of each
    // other. A width below that is refused with the width to take (the
    // input form offers it), never designed with the rods through the pipe.
    const struct
    {
        double load, diameter, movement, insulation, width;
        int needed; ///< 0: designed
    } cases[] = {
        {30.0, 168.3, -30.0, 0.0, 140.0, 230},  // the form's table value at 30 kN: the rods in the pipe
        {40.0, 323.9, 50.0, 0.0, 160.0, 390},
        {40.0, 323.9, 50.0, 100.0, 400.0, 590}, // the insulation's outside
        {30.0, 168.3, -30.0, 0.0, 230.0, 0},    // the least width the pipe leaves
        {40.0, 323.9, 50.0, 0.0, 600.0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.diameter << " mm, " << c.width << " mm wide");
        Design(103, c.load, c.movement, c.diameter, 3000.0);
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = 3000.0;
        KFields.K_HM_Q_3 = 0;
        KFields.K_DAEMMST = c.insulation;
        KFields.K_BREITE = c.width;
        const int result = CalculateAsImport();
        if (c.needed == 0) {
            EXPECT_EQ(result, 0) << LastMessageText.toStdString();
            EXPECT_LE(TwinHangerWidthNeeded(), c.width);
            continue;
        }
        EXPECT_EQ(result, 7);
        EXPECT_EQ(Calc.CorrectionField, QStringLiteral("Width"));
        EXPECT_EQ(static_cast<int>(Calc.CorrectionValue), c.needed);
        EXPECT_TRUE(LastMessageText.startsWith(QStringLiteral("At least a minimum width required of ")))
            << LastMessageText.toStdString();
        EXPECT_TRUE(LastMessageText.contains(QString::number(c.needed))) << LastMessageText.toStdString();
    }
}

TEST_F(HangerDrawings, TwinSeatedHangersAtTheDesignGridsWidthDrawWithoutOverlap)
{
    // A width too narrow is refused with the width to take (the one the
    // input form then offers), never narrower than the hanger's body: the
    // seated spring, the seated constant hanger or the brackets it stands
    // on, as wide as its catalogue row. At the design grid's width for the
    // pipe (400 mm or the least one) the drawing says nothing about parts
    // that could overlap: the pictures draw each body as wide as its row.
    const struct
    {
        double load, diameter, movement;
        bool brackets;
        const char *hanger; ///< first characters of the hanger's part number
    } cases[] = {
        {3.0, 21.3, -150.0, true, "715"},  // constant hangers on their brackets
        {20.0, 60.3, -150.0, true, "715"},
        {60.0, 114.3, -150.0, true, "715"},
        {100.0, 323.9, -150.0, true, "715"},
        {20.0, 60.3, -150.0, false, "114"}, // seated constant hangers without brackets
        {160.0, 60.3, -20.0, true, "254"}, // seated springs on pad plates
        {20.0, 114.3, -20.0, true, "254"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.load << " kN, " << c.diameter << " mm, " << c.hanger);
        const auto design = [&](double width) {
            Design(103, c.load, c.movement, c.diameter, 3000.0);
            KFields.K_H_ZHL = 3;
            KFields.K_HM_Q_2 = 3000.0;
            KFields.K_HM_Q_3 = 0;
            KFields.K_AUFLAGER_KZ = c.brackets;
            KFields.K_BREITE = width;
            return CalculateAsImport();
        };
        ASSERT_EQ(design(10.0), 7) << LastMessageText.toStdString();
        ASSERT_EQ(Calc.CorrectionField, QStringLiteral("Width"));
        const double least = Calc.CorrectionValue;
        ASSERT_EQ(design(least), 0) << LastMessageText.toStdString();
        EXPECT_GE(least, Calc.HangerBodyWidth);
        const double width = std::max(400.0, least);
        ASSERT_EQ(design(width), 0) << LastMessageText.toStdString();
        const std::string parts = partsOf(Uebergabe1);
        ASSERT_EQ(parts.rfind(std::string(" ") + c.hanger, 0), 0u) << parts;
        const HangerDrawing main = drawHanger(Uebergabe2);
        EXPECT_EQ(main.result, 0) << main.message << " at " << width << " mm, parts:" << parts;
    }
}

TEST_F(HangerDrawings, TwinHangersKeepTheirBodiesApart)
{
    // A small pipe under heavy springs: the springs' cans, not the pipe, set
    // the least width (the can's catalogue width, in whole tens); 10 mm
    // less is refused, that width designs.
    const auto design = [this](double width) {
        Design(103, 160.0, -20.0, 60.3, 3000.0);
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = 3000.0;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = width;
        return CalculateAsImport();
    };
    ASSERT_EQ(design(130.0), 7) << LastMessageText.toStdString();
    ASSERT_EQ(Calc.CorrectionField, QStringLiteral("Width"));
    const int needed = static_cast<int>(Calc.CorrectionValue);
    EXPECT_GT(needed, 130) << "the pipe alone needs 130";
    EXPECT_EQ(needed, static_cast<int>(std::ceil(Calc.HangerBodyWidth / 10.0) * 10.0));
    const std::string parts = partsOf(Uebergabe1);
    EXPECT_EQ(parts.rfind(" 254", 0), 0u) << "seated springs: " << parts;
    EXPECT_EQ(design(needed - 10.0), 7);
    EXPECT_EQ(design(needed), 0) << LastMessageText.toStdString();
}

TEST_F(HangerDrawings, TwinSeatedConstantHangersStandOnTheSteelAndTheirChainCountsFromIt)
{
    // Configurations 103 (two hangers over a beam) and 101 (one over its
    // clamp) "without base plate / brackets", moving too far for a spring:
    // seated constant hangers (114). Each housing stands on its base plate
    // on the steel the support hangs from (the top level, y 0), as wide as
    // its catalogue row and as high as the mounted height the layout takes
    // from its picture; its load bolt reaches down through the steel. The
    // chain counts from the steel, as the calculation does: its lines
    // follow one another from there and add up to the total (the rods drawn
    // shortened), which ends at the beam's underside, the pipe lying on the
    // beam between the rods, or at the pipe's axis in the clamp.
    const struct
    {
        int configuration;
        double load, diameter;
    } cases[] = {{103, 20.0, 60.3}, {103, 20.0, 114.3}, {103, 30.0, 168.3}, {101, 10.0, 114.3}, {101, 5.0, 60.3}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.configuration << ", " << c.load << " kN, " << c.diameter << " mm");
        const bool twin = c.configuration == 103;
        const double width = 400.0, half = twin ? width / 2 : 0.0;
        Design(c.configuration, c.load, -150.0, c.diameter, 3000.0);
        if (twin) {
            KFields.K_H_ZHL = 3;
            KFields.K_HM_Q_2 = 3000.0;
            KFields.K_HM_Q_3 = 0;
        } else {
            KFields.K_HM_Q_2 = 0.0;
        }
        KFields.K_AUFLAGER_KZ = false;
        if (twin)
            KFields.K_BREITE = width;
        ASSERT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
        const std::string parts = partsOf(Uebergabe1);
        ASSERT_EQ(parts.rfind(" 114", 0), 0u) << parts;
        double rowWidth = 0.0;
        for (int slot = 1; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot)
            if (static_cast<int>(KFields.K_BTL_8[slot] / 100000) == 114) {
                T_STA_Rec.STA_NRN = KFields.K_BTL_8[slot];
                PGSTAT_ReadDirect();
                rowWidth = T_STA_Rec.STA_B;
            }
        ASSERT_GT(rowWidth, 0.0);

        zapra::tools::SupportRecordSet set;
        set.parts = Uebergabe1;
        set.view = Uebergabe2;
        set.dimensions = Uebergabe3;
        set.rods = Uebergabe4;
        const BareDrawing bare = DrawBare(set);
        ASSERT_EQ(bare.result, 0);
        const int mounted = QString::fromStdU16String(std::u16string(zapra::draw::workingView.MountedHeightText,
                                                                     std::size(zapra::draw::workingView.MountedHeightText)))
                                .remove(QChar(u'\0'))
                                .toInt();
        EXPECT_GT(mounted, 0.5 * rowWidth) << "the housing's height over the steel";
        // The solid ink over the steel, each side: the housing over its base
        // plate.
        for (const double centre : {-half, half}) {
            SCOPED_TRACE(centre);
            const double reach = twin ? half - 1.0 : rowWidth;
            double left = 1e9, right = -1e9, top = 0.0, plateLeft = 1e9, plateRight = -1e9;
            for (const zapra::gdi::RecordedCall &call : bare.calls) {
                if (call.pen.style != zapra::gdi::PenStyle::psSolid || call.kind == zapra::gdi::RecordedCall::Kind::TextOut)
                    continue;
                for (const zapra::gdi::Point &p : call.points) {
                    const double x = p.x / bare.scale, y = p.y / bare.scale;
                    if (y > -1.0 || std::fabs(x - centre) > reach)
                        continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    if (y > -25.0) {
                        plateLeft = std::min(plateLeft, x);
                        plateRight = std::max(plateRight, x);
                    }
                }
            }
            EXPECT_NEAR(2.0 * std::min(centre - left, right - centre), rowWidth, 2.0) << "the housing";
            EXPECT_NEAR(plateRight - plateLeft, rowWidth, 2.0) << "the base plate on the steel";
            EXPECT_NEAR(-top, mounted, 2.0) << "the housing's top";
        }
        // The chain from the steel to the beam's underside.
        ASSERT_GT(zapra::draw::dimensionChainCount, 1);
        const auto [chain, sum] = drawnChain();
        for (std::int32_t i = 1; i < zapra::draw::dimensionChainCount; ++i) {
            EXPECT_EQ(zapra::draw::dimensionChain[static_cast<std::size_t>(i)].fromLength,
                      zapra::draw::dimensionChain[static_cast<std::size_t>(i - 1)].toLength)
                << chain;
        }
        EXPECT_EQ(zapra::draw::dimensionChain[0].fromLength, 0) << chain;
        EXPECT_EQ(sum, static_cast<std::int32_t>(KFields.K_HOEHE_GES)) << chain;
        const auto &last = zapra::draw::dimensionChain[static_cast<std::size_t>(zapra::draw::dimensionChainCount - 1)];
        const std::vector<DrawnOutline> pipes = PipeOutlinesOf(bare.calls, bare.scale);
        ASSERT_EQ(pipes.size(), 1u);
        EXPECT_EQ(PipeOutlinesUnlikeTheDesign(pipes, c.diameter), "");
        if (twin) {
            const double beamHeight = Uebergabe3.ProfileHeight792;
            EXPECT_NEAR(pipes.front().centreY + c.diameter / 2, last.toLength - beamHeight, 1.5)
                << "the pipe lies on the beam" << chain;
        } else {
            EXPECT_NEAR(pipes.front().centreY, last.toLength, 1.5) << "the pipe's axis where the total ends" << chain;
        }
        keepRecordSet("seated-constants-" + std::to_string(c.configuration) + "-" +
                          std::to_string(static_cast<int>(c.diameter)),
                      Uebergabe2);
    }
}

// A heavy pipe hangs from the coupled clamp, whose connection plate (611
// in the constant design, 616 with a spring) joins the clamp's pin and the
// part above it: the hanger designs, draws whole with the plate right
// between them, and the drawn chain adds up to the support's height.
TEST_F(HangerDrawings, TheCoupledClampsConnectionPlateIsDrawnBetweenClampAndRod)
{
    struct Case
    {
        const char *name;
        double movement;
        const char *plate; ///< the plate's part number, first three digits
    };
    // The coupled clamp brings its plate 611 with either hanger.
    const Case cases[] = {
        {"constant hanger, 100 mm down", -100.0, "611"},
        {"spring hanger, 10 mm down", -10.0, "611"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Design(102, 200.0, c.movement, 406.4, 2600.0);
        KFields.K_AN_GEB = 75; // the weld-on clevis plate its form offers first
        const int result = CalculateAsImport();
        ASSERT_EQ(result, 0) << LastMessageText.toStdString();
        const std::string parts = partsOf(Uebergabe1);
        ASSERT_NE(parts.find(std::string(" ") + c.plate), std::string::npos) << parts;
        {
            const HangerDrawing drawing = drawHanger(Uebergabe2);
            ASSERT_EQ(drawing.result, 0) << drawing.message << " parts:" << parts;
            // The plate hangs from the rod's end and carries the clamp on
            // its connection point.
            std::string names;
            std::int32_t plate = -1;
            for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i) {
                const auto &item = zapra::draw::drawList[static_cast<std::size_t>(i)];
                names += std::string(" ") + item.name;
                if (std::strncmp(item.name, "61", 2) == 0)
                    plate = i;
            }
            ASSERT_GT(plate, 0) << names;
            ASSERT_LT(plate + 1, zapra::draw::drawListCount) << names;
            const auto &above = zapra::draw::drawList[static_cast<std::size_t>(plate - 1)];
            const auto &plateItem = zapra::draw::drawList[static_cast<std::size_t>(plate)];
            const auto &below = zapra::draw::drawList[static_cast<std::size_t>(plate + 1)];
            // The yoke of the coupled clamp (E 0) lies on the pin between them.
            const auto &clamp = std::strncmp(below.name, "772", 3) == 0 && plate + 2 < zapra::draw::drawListCount
                                    ? zapra::draw::drawList[static_cast<std::size_t>(plate + 2)]
                                    : below;
            EXPECT_EQ(std::string(clamp.name).substr(0, 2), "43") << "the clamp under the plate:" << names;
            EXPECT_NEAR(plateItem.y, above.nextY, 0.5) << names;
            EXPECT_NEAR(below.y, plateItem.nextY, 0.5) << names;
            EXPECT_NEAR(clamp.y, plateItem.nextY, 0.5) << names;
            EXPECT_GT(plateItem.nextY, plateItem.y) << names;
            // The chain from the top to the pipe's axis.
            ASSERT_GT(zapra::draw::dimensionChainCount, 1);
            const auto [chain, sum] = drawnChain();
            EXPECT_EQ(zapra::draw::dimensionChain[0].fromLength, 0) << chain;
            EXPECT_EQ(sum, static_cast<std::int32_t>(KFields.K_HOEHE_GES)) << chain << " parts:" << parts;
            std::printf("%s:%s\n  chain%s\n", c.name, names.c_str(), chain.c_str());
        }
    }
}

} // namespace
