// The supports of tests/fixtures/supports drawn through the built library's
// entry with the demo graphic database and the library's own group layouts:
// at the four quarter angles, in one view and split, they answer 0, and the
// recorded drawing of each equals its reviewed golden file
// (tests/draw/golden). ZAPRA_UPDATE_GOLDEN=1 writes the golden files anew
// instead of comparing; look at `make supports` before committing them.

#include "DrawEntryFixture.h"

#include "SupportRecordSet.h"
#include "draw/LayoutState.h"
#include "platform/gdi/FontMetricsModel.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "support/GoldenReview.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace zapra;

namespace {

std::string supportFixturesDir() { return (test::sourceDir() + QStringLiteral("/tests/fixtures/supports")).toStdString(); }
QString goldenDir() { return test::sourceDir() + QStringLiteral("/tests/draw/golden"); }

struct RecordSetDrawing
{
    std::int32_t result = -1;
    std::u16string message;
    std::string drawing;
};

RecordSetDrawing drawRecordSet(DLLFunction2_t entry, tools::SupportRecordSet set, std::int32_t angle,
                               std::int32_t viewSplit)
{
    tools::setGraphicFolder(set, test::binDir().toStdU16String());
    set.view.Angle = angle;
    set.view.ViewSplit = viewSplit;
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(4096, u'\0');
    TDrwRect extents{};
    RecordSetDrawing out;
    out.result = entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                       static_cast<std::int32_t>(message.size() * sizeof(char16_t)), &extents);
    out.message = message.data();
    for (const std::string &line : dc.descriptions())
        out.drawing += line + '\n';
    return out;
}

/// The texts of a recorded drawing, one a line, without their places.
std::string recordSetTexts(const std::string &drawing)
{
    std::string out;
    std::size_t start = 0;
    while (start < drawing.size()) {
        const std::size_t end = std::min(drawing.find('\n', start), drawing.size());
        const std::string line = drawing.substr(start, end - start);
        if (line.rfind("TextOut ", 0) == 0)
            out += line.substr(line.find('"')) + '\n';
        start = end + 1;
    }
    return out;
}

/// Whether the support stands on a cold bearing under its clamp (group 52
/// or 53 after the first part).
bool standsOnAColdBearing(const tools::SupportRecordSet &set)
{
    for (std::size_t i = 1; i < std::size(set.parts.Items) && set.parts.Items[i].TypeCode[0] > u'0'; ++i) {
        const std::u16string code = test::textOf(set.parts.Items[i].TypeCode);
        if (code.substr(0, 2) == u"52" || code.substr(0, 2) == u"53")
            return true;
    }
    return false;
}

/// The sum of the dimension chain's values, laid out through the linked
/// entry with the library's group layouts.
long chainSumOf(tools::SupportRecordSet set)
{
    test::resetEntryState();
    draw::installBuiltLayouts(draw::groupLayouts);
    tools::setGraphicFolder(set, test::binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(4096, u'\0');
    long sum = -1;
    if (DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                     static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr) == 0) {
        sum = 0;
        for (std::int32_t e = 0; e < draw::dimensionChainCount; ++e)
            sum += draw::dimensionChain[static_cast<std::size_t>(e)].value;
    }
    test::resetEntryState();
    draw::drawCanvas = nullptr;
    return sum;
}

/// A text of a recorded drawing and the box its letters take on the device
/// (turned with the font's escapement about the point it is written at).
struct RecordedTextBox
{
    std::u16string text;
    double left = 0, top = 0, right = 0, bottom = 0;

    bool overlaps(const RecordedTextBox &other) const
    {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    std::string describe() const
    {
        char place[96];
        std::snprintf(place, sizeof place, " at %.0f,%.0f-%.0f,%.0f", left, top, right, bottom);
        return "\"" + QString::fromStdU16String(text).toStdString() + "\"" + place;
    }
};

/// The boxes of the texts the library wrote into a recording context.
/// The box is that of the font model's cell, one device unit smaller on
/// each side, so texts that merely touch do not count as lying on each other.
std::vector<RecordedTextBox> recordedTextBoxes(const gdi::RecordingDeviceContext &dc)
{
    std::vector<RecordedTextBox> boxes;
    for (const gdi::RecordedCall &call : dc.calls()) {
        if (call.kind != gdi::RecordedCall::Kind::TextOut || call.points.empty())
            continue;
        const std::u16string trimmed = QString::fromStdU16String(call.text).trimmed().toStdU16String();
        if (trimmed.empty())
            continue;
        const gdi::Size size = gdi::FontMetricsModel::extent(call.font, call.text);
        const gdi::TextMetrics metrics = gdi::FontMetricsModel::metrics(call.font);
        double u0 = 0;
        switch (gdi::horizontalAlign(call.textAlign)) {
        case gdi::HorizontalAlign::Left: break;
        case gdi::HorizontalAlign::Right: u0 = -size.cx; break;
        case gdi::HorizontalAlign::Center: u0 = -size.cx / 2.0; break;
        }
        double v0 = 0;
        switch (gdi::verticalAlign(call.textAlign)) {
        case gdi::VerticalAlign::Top: v0 = 0; break;
        case gdi::VerticalAlign::Bottom: v0 = -size.cy; break;
        case gdi::VerticalAlign::Baseline: v0 = -metrics.ascent; break;
        }
        const double angle = -call.font.escapement / 10.0 * M_PI / 180.0;
        const double c = std::cos(angle), s = std::sin(angle);
        RecordedTextBox box{trimmed, 1e300, 1e300, -1e300, -1e300};
        for (double u : {u0 + 1, u0 + size.cx - 1})
            for (double v : {v0 + 1, v0 + size.cy - 1}) {
                const double x = call.points[0].x + u * c - v * s;
                const double y = call.points[0].y + u * s + v * c;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
            }
        boxes.push_back(box);
    }
    return boxes;
}

class SupportRecordSets : public ::testing::Test
{
protected:
    test::DrawLibrary library;
};

TEST_F(SupportRecordSets, TheFixtureSupportsAreRead)
{
    const std::vector<tools::SupportRecordSet> sets = tools::readSupportRecordSets(supportFixturesDir());
    const auto named = [&](const std::string &name) -> const tools::SupportRecordSet * {
        for (const auto &set : sets)
            if (set.name == name)
                return &set;
        return nullptr;
    };
    for (const char *name : {"constant-hanger-turned", "constant-hanger", "constant-support", "constant-support-turned",
                             "constant-support-162", "constant-support-29", "constant-support-291", "energy-absorber",
                             "group-20", "group-27", "low-support-18", "low-support-19", "rigid-strut", "rod-hanger",
                             "rod-hung-rigid-side", "rod-hung-rigid", "shock-absorber", "shock-absorber-extended",
                             "spring-base", "spring-hanger", "spring-hanger-blocked", "two-rod-riser",
                             "absorber-extended-dynamic", "group-27-dynamic", "strut-dynamic-clamp"})
        EXPECT_NE(named(name), nullptr) << name;
    const tools::SupportRecordSet *rigid = named("rod-hung-rigid");
    ASSERT_NE(rigid, nullptr);
    // Type codes as the dimension chain writes them: the load group of
    // characters 4 and 5 in the drawing's code (12 -> 02).
    EXPECT_EQ(test::textOf(rigid->parts.Items[3].TypeCode), u"63002000");
    EXPECT_EQ(test::textOf(rigid->parts.Items[6].TypeCode), u"00000000") << "the rest of the list is cleared";
    EXPECT_EQ(rigid->view.ShowNutPositions, 1);
    EXPECT_EQ(rigid->rods.Rods[0].RestLength, 400);
    const tools::SupportRecordSet *spring = named("spring-hanger");
    ASSERT_NE(spring, nullptr);
    EXPECT_EQ(test::textOf(spring->view.LevelBottomTextImperial).substr(0, 13), u"EL 37'-10 1/2") << "blanks kept";
}

TEST_F(SupportRecordSets, AnUnreadableLineIsNamed)
{
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {{"part 60012000\nset Span wide\n", "2: not a whole number"},
                 {"set Colour 3\n", "1: unknown field: Colour"},
                 {"rod 5 100 0\n", "1: not a whole number from 0 to 4"},
                 {"part 600120001\n", "1: text longer than 8"},
                 {"hang 1\n", "1: cannot read: hang"}};
    for (const auto &c : cases) {
        try {
            tools::parseSupportRecordSet(c.text);
            ADD_FAILURE() << c.text;
        } catch (const std::runtime_error &e) {
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

TEST_F(SupportRecordSets, EachDrawsAtTheQuarterAnglesAndSplitWithoutAMissingPicture)
{
    ASSERT_NE(library.entry, nullptr);
    for (const tools::SupportRecordSet &set : tools::readSupportRecordSets(supportFixturesDir())) {
        for (std::int32_t split : {0, 1}) {
            for (std::int32_t angle : {0, 90, 180, 270}) {
                const RecordSetDrawing d = drawRecordSet(library.entry, set, angle, split);
                EXPECT_EQ(d.result, 0) << set.name << " at " << angle << " split " << split << ": "
                                       << QString::fromStdU16String(d.message).toStdString();
                EXPECT_FALSE(d.drawing.empty());
            }
        }
    }
}

TEST_F(SupportRecordSets, EachDrawsInInchesAtTheQuarterAnglesAndSplit)
{
    ASSERT_NE(library.entry, nullptr);
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(supportFixturesDir())) {
        const std::string metric = drawRecordSet(library.entry, set, 0, 0).drawing;
        set.view.UnitCode[0] = u'I';
        for (std::int32_t split : {0, 1}) {
            for (std::int32_t angle : {0, 90, 180, 270}) {
                const RecordSetDrawing d = drawRecordSet(library.entry, set, angle, split);
                EXPECT_EQ(d.result, 0) << set.name << " in inches at " << angle << " split " << split << ": "
                                       << QString::fromStdU16String(d.message).toStdString();
                // Its dimensions are written in inches: other texts.
                if (angle == 0 && split == 0) {
                    EXPECT_NE(recordSetTexts(d.drawing), recordSetTexts(metric)) << set.name;
                }
            }
        }
    }
}

TEST_F(SupportRecordSets, EachDrawsInSideViewAndBothViewsOfASplitSheet)
{
    ASSERT_NE(library.entry, nullptr);
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(supportFixturesDir())) {
        for (std::int32_t angle : {0, 180}) {
            // The side view alone, then both views of a split sheet: the
            // main view first, the side view after it.
            for (std::int32_t split : {0, 1}) {
                for (std::uint8_t side : {std::uint8_t{1}, std::uint8_t{0}, std::uint8_t{1}}) {
                    if (split == 0 && side == 0)
                        continue;
                    set.view.SideView = side;
                    const RecordSetDrawing d = drawRecordSet(library.entry, set, angle, split);
                    // The side view sets the span to 0: the two rods of a
                    // two-rod support meet, closer than the clamp is wide.
                    const bool rodsMeet =
                        side == 1 && set.dimensions.Span != 0 && set.view.SuspensionCode[0] == u'D';
                    EXPECT_EQ(d.result, rodsMeet ? 100001 : 0)
                        << set.name << " at " << angle << " split " << split << " side " << int(side) << ": "
                        << QString::fromStdU16String(d.message).toStdString();
                    EXPECT_FALSE(d.drawing.empty());
                }
            }
        }
    }
}

/// The balloons of a recorded drawing: each is a circle with its text,
/// drawn right after its leader, which ends at the circle's left on the
/// circle's centre line (to a device unit). Gives the leader's length and the radius.
struct RecordedBalloon
{
    std::string text;
    int leader = 0;
    int radius = 0;
};

std::vector<RecordedBalloon> recordedBalloons(const std::string &drawing)
{
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < drawing.size();) {
        const std::size_t end = std::min(drawing.find('\n', start), drawing.size());
        lines.push_back(drawing.substr(start, end - start));
        start = end + 1;
    }
    std::vector<RecordedBalloon> out;
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        int left = 0, top = 0, right = 0, bottom = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        if (std::sscanf(lines[i].c_str(), "Ellipse %d,%d %d,%d", &left, &top, &right, &bottom) != 4 ||
            lines[i + 1].rfind("TextOut ", 0) != 0 ||
            std::sscanf(lines[i - 2].c_str(), "LineTo %d,%d %d,%d", &x1, &y1, &x2, &y2) != 4)
            continue;
        // Device rounding may put the circle a unit beside the leader's end.
        if (std::abs(x2 - left) > 1 || std::abs(y2 - (top + bottom) / 2) > 1)
            continue;
        out.push_back({lines[i + 1].substr(lines[i + 1].find('"')), x2 - x1, (right - left) / 2});
    }
    return out;
}

TEST_F(SupportRecordSets, EveryBalloonHasALeaderToItsPart)
{
    // A balloon whose part's mark lies beyond the drawing stands at the
    // mark itself: its leader, hidden under the circle, shows no part.
    ASSERT_NE(library.entry, nullptr);
    for (const tools::SupportRecordSet &set : tools::readSupportRecordSets(supportFixturesDir())) {
        const RecordSetDrawing d = drawRecordSet(library.entry, set, 0, 0);
        ASSERT_EQ(d.result, 0) << set.name;
        const std::vector<RecordedBalloon> balloons = recordedBalloons(d.drawing);
        EXPECT_FALSE(balloons.empty()) << set.name;
        for (const RecordedBalloon &balloon : balloons)
            EXPECT_GE(balloon.leader, balloon.radius) << set.name << " balloon " << balloon.text;
    }
}

/// Where a drawing is shown: the window the caller hands the library, in
/// device units, and the font the call draws its texts with.
struct ShownWindow
{
    const char *use;
    TDrwRect window; ///< top, left, bottom, right
    std::uint8_t printing;
    std::uint8_t preview;
    /// 1 or 2: with the side view, as a sheet draws the two.
    std::int32_t views;
};

/// The windows of the drawing window, of a sheet in the review and preview
/// (a sheet on a 1366 × 768 screen) and of a printed sheet (A4 landscape at
/// 600 dpi), as the sheet composer cuts them out of its page.
const ShownWindow shownWindows[] = {
    {"drawing window", {0.0F, 0.0F, 560.0F, 900.0F}, 0, 0, 0},
    {"review sheet", {18.0F, 75.0F, 542.0F, 421.0F}, 1, 1, 0},
    {"review sheet with the side view", {18.0F, 75.0F, 542.0F, 421.0F}, 1, 1, 2},
    {"printed sheet", {118.0F, 472.0F, 4548.0F, 3483.0F}, 1, 0, 0},
    {"printed sheet with the side view", {118.0F, 472.0F, 4548.0F, 3483.0F}, 1, 0, 2},
};

/// The device points a recorded call puts ink on or near (a line's ends,
/// a polygon's corners, a circle's box, points along an arc, a text's
/// box), shifted by the viewport origin the library set.
std::vector<gdi::PointF> inkedPoints(const gdi::RecordedCall &call, gdi::Point origin)
{
    std::vector<gdi::PointF> points;
    const auto add = [&](double x, double y) { points.push_back({x + origin.x, y + origin.y}); };
    switch (call.kind) {
    case gdi::RecordedCall::Kind::LineTo:
    case gdi::RecordedCall::Kind::SetPixel:
    case gdi::RecordedCall::Kind::Polygon:
    case gdi::RecordedCall::Kind::Rectangle:
    case gdi::RecordedCall::Kind::Ellipse:
        for (const gdi::Point &p : call.points)
            add(p.x, p.y);
        break;
    case gdi::RecordedCall::Kind::Arc: {
        // Counter-clockwise on the screen from the start ray to the end ray.
        const double cx = (call.points[0].x + call.points[1].x) / 2.0;
        const double cy = (call.points[0].y + call.points[1].y) / 2.0;
        const double rx = std::abs(call.points[1].x - call.points[0].x) / 2.0;
        const double ry = std::abs(call.points[1].y - call.points[0].y) / 2.0;
        const double a0 = std::atan2(-(call.points[2].y - cy), call.points[2].x - cx);
        double a1 = std::atan2(-(call.points[3].y - cy), call.points[3].x - cx);
        if (a1 <= a0)
            a1 += 2.0 * M_PI;
        for (int i = 0; i <= 32; ++i) {
            const double a = a0 + (a1 - a0) * i / 32.0;
            add(cx + rx * std::cos(a), cy - ry * std::sin(a));
        }
        break;
    }
    default:
        break;
    }
    return points;
}

/// What of a drawing lies outside its window: "a line at 10,20", up to a
/// few, and how many there are.
struct OutsideInk
{
    int count = 0;
    std::string first;
};

void collectOutside(const gdi::RecordingDeviceContext &dc, const TDrwRect &w, OutsideInk &out)
{
    // Device rounding puts a point up to a unit beside where it belongs.
    constexpr double slack = 1.0;
    const auto outside = [&](double x, double y) {
        return x < w.Left - slack || x > w.Right + slack || y < w.Top - slack || y > w.Bottom + slack;
    };
    const gdi::Point origin = dc.viewportOrg();
    const auto note = [&](const std::string &what) {
        if (++out.count <= 3)
            out.first += (out.first.empty() ? "" : "; ") + what;
    };
    for (const gdi::RecordedCall &call : dc.calls())
        for (const gdi::PointF &p : inkedPoints(call, origin))
            if (outside(p.x, p.y)) {
                note(call.describe());
                break;
            }
    for (RecordedTextBox box : recordedTextBoxes(dc)) {
        box.left += origin.x;
        box.right += origin.x;
        box.top += origin.y;
        box.bottom += origin.y;
        if (outside(box.left, box.top) || outside(box.right, box.bottom))
            note("text " + box.describe());
    }
}

/// Draws a record set into a window as its caller does and tells what of
/// it lies outside.
OutsideInk outsideInkOf(DLLFunction2_t entry, tools::SupportRecordSet set, const ShownWindow &shown,
                        std::int32_t angle)
{
    tools::setGraphicFolder(set, test::binDir().toStdU16String());
    set.view.Angle = angle;
    set.view.Printing = shown.printing;
    set.view.Preview = shown.preview;
    std::vector<char16_t> message(4096, u'\0');
    const auto call = [&](gdi::DeviceContext *dc, double *scale) {
        return entry(dc, &set.rods, set.dimensions, set.view, &set.parts, scale, message.data(),
                     static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    };
    OutsideInk out;
    if (shown.views == 0) {
        set.view.ViewSplit = 0;
        set.view.Window = shown.window;
        gdi::RecordingDeviceContext dc;
        if (call(&dc, nullptr) != 0)
            return {1, "no drawing: " + QString::fromStdU16String(message.data()).toStdString()};
        collectOutside(dc, shown.window, out);
        return out;
    }
    // Two views as a sheet draws them: each in its half of the window,
    // beside or above each other, whichever gives the larger drawing, at
    // the smaller of the two scales their fits find, the main view first.
    const TDrwRect &w = shown.window;
    const auto halvesOf = [&](std::int32_t split) {
        std::array<TDrwRect, 2> halves = {w, w};
        if (split == 2) {
            const float middle = (w.Top + w.Bottom) / 2;
            halves[0].Bottom = middle - 30;
            halves[1].Top = middle + 30;
        } else {
            const float middle = (w.Left + w.Right) / 2;
            halves[0].Right = middle - 10;
            halves[1].Left = middle + 10;
        }
        return halves;
    };
    const std::uint8_t positions = set.view.ShowPositions;
    const std::uint8_t dimensions = set.view.ShowDimensions;
    const auto prepare = [&](std::int32_t split, int view) {
        set.view.ViewSplit = split;
        set.view.SideView = static_cast<std::uint8_t>(view);
        set.view.ShowPositions = view == 0 ? 0 : positions;
        set.view.ShowDimensions = view == 0 ? dimensions : 0;
        set.view.Window = halvesOf(split)[static_cast<std::size_t>(view)];
    };
    double common[3] = {0.0, 0.0, 0.0};
    for (std::int32_t split : {1, 2}) {
        double scales[2] = {0.0, 0.0};
        for (int view : {0, 1}) {
            prepare(split, view);
            if (call(nullptr, &scales[view]) != 0)
                return {1, "no scale: " + QString::fromStdU16String(message.data()).toStdString()};
        }
        common[split] = std::min(scales[0], scales[1]);
    }
    const std::int32_t split = common[2] >= common[1] ? 2 : 1;
    for (int view : {0, 1}) {
        prepare(split, view);
        double scale = common[split];
        gdi::RecordingDeviceContext dc;
        const std::int32_t result = call(&dc, &scale);
        if (result != 0 && result != 100001)
            return {1, "no drawing: " + QString::fromStdU16String(message.data()).toStdString()};
        const int before = out.count;
        collectOutside(dc, halvesOf(split)[static_cast<std::size_t>(view)], out);
        if (out.count > before)
            out.first += split == 2 ? (view == 0 ? " (upper view)" : " (lower view)")
                                    : (view == 0 ? " (left view)" : " (right view)");
    }
    return out;
}

TEST_F(SupportRecordSets, EveryLineTextAndBalloonStaysInsideItsWindow)
{
    // The fit leaves room for the dimensions and balloons at the scale it
    // draws at: their texts keep their size on the device however small
    // the drawing, so a window that shrinks the support needs more room
    // for them than the support's size in it.
    ASSERT_NE(library.entry, nullptr);
    std::vector<tools::SupportRecordSet> sets = tools::readSupportRecordSets(supportFixturesDir());
    for (tools::SupportRecordSet &set : tools::readSupportRecordSets(supportFixturesDir() + "/grid"))
        sets.push_back(std::move(set));
    int cases = 0;
    int failed = 0;
    for (const tools::SupportRecordSet &set : sets)
        for (const ShownWindow &shown : shownWindows)
            for (std::int32_t angle : {0, 90, 180, 270}) {
                ++cases;
                const OutsideInk out = outsideInkOf(library.entry, set, shown, angle);
                if (out.count == 0)
                    continue;
                ++failed;
                ADD_FAILURE() << set.name << " in the " << shown.use << " at " << angle << ": " << out.count
                              << " outside, " << out.first;
            }
    EXPECT_EQ(failed, 0) << "of " << cases << " drawings";
}

TEST_F(SupportRecordSets, EachDrawingEqualsItsGoldenFile)
{
    ASSERT_NE(library.entry, nullptr);
    const bool update = std::getenv("ZAPRA_UPDATE_GOLDEN") != nullptr;
    // The review pictures of an earlier run would show drawings that pass now.
    QDir(test::goldenReviewDir()).removeRecursively();
    // A support with a part whose group layout is still missing gets its
    // golden files once the layout is there (list them here).
    std::vector<std::string> withGolden = {
        "constant-hanger", "constant-hanger-turned", "rigid-strut", "rod-hanger", "rod-hung-rigid",
        "rod-hung-rigid-side", "shock-absorber", "spring-hanger", "two-rod-riser", "constant-support",
        "constant-support-turned", "constant-support-162", "constant-support-29", "constant-support-291",
        "energy-absorber", "group-20", "group-27", "low-support-18", "low-support-19", "shock-absorber-extended",
        "spring-base", "spring-hanger-blocked", "absorber-extended-dynamic", "group-27-dynamic",
        "strut-dynamic-clamp"};
    withGolden.insert(withGolden.end(), {"beam-clamp-hanger", "weld-on-eye-plate"});
    withGolden.insert(withGolden.end(), {"clamp-base-welded", "clamp-base-welded-turned", "pipe-shoe-guided",
                                         "pipe-shoe-guided-turned", "pipe-saddle", "pipe-saddle-turned",
                                         "elbow-support", "constant-support-clamp-base",
                                         "constant-support-clamp-base-turned", "constant-support-slide-plates",
                                         "constant-support-slide-plates-turned", "bracket-constant-hanger",
                                         "rod-hung-rigid-top-mark"});
    withGolden.insert(withGolden.end(), {"trapeze", "trapeze-turned", "profile-790", "profile-792", "profile-793",
                                         "profile-794", "profile-795", "profile-797", "profile-798", "profile-799",
                                         "weld-on-clevis", "weld-on-plate", "weld-on-plate-741", "beam-adapter",
                                         "beam-adapter-turned", "group-77", "group-77-turned", "group-72-80-91",
                                         "weld-on-clevis-turned"});
    // The supports the calculation wrote (calc-*, made by test_calc) all have them.
    const auto calculated = [](const std::string &name) { return name.rfind("calc-", 0) == 0; };
    withGolden.insert(withGolden.end(), {"cold-pipe-block", "cold-elbow-support", "cold-pipe-shoe",
                                         "cold-pipe-shoe-turned", "bracket-two-rods"});
    withGolden.insert(withGolden.end(), {"bracket-two-rods-turned"});
    withGolden.insert(withGolden.end(), {"heavy-clamp-41", "riser-clamp-48", "strut-dynamic-clamp-37", "u-bolt-40",
                                         "hanger-body-12", "hanger-body-13", "hanger-body-14", "rod-end-piece-65",
                                         "energy-absorber-lug-35", "clamp-by-width-38", "riser-clamp-on-tube-45"});
    for (const tools::SupportRecordSet &set : tools::readSupportRecordSets(supportFixturesDir())) {
        if (!calculated(set.name) && std::find(withGolden.begin(), withGolden.end(), set.name) == withGolden.end())
            continue;
        for (std::int32_t angle : {0, 90, 180, 270}) {
            const RecordSetDrawing d = drawRecordSet(library.entry, set, angle, 0);
            const QString path = goldenDir() + QStringLiteral("/%1-%2.txt").arg(QString::fromStdString(set.name)).arg(angle);
            QFile file(path);
            if (update) {
                QDir().mkpath(goldenDir());
                ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                file.write(QByteArray::fromStdString(d.drawing));
                continue;
            }
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString() << " missing";
            const std::string golden = file.readAll().toStdString();
            if (golden != d.drawing)
                ADD_FAILURE() << path.toStdString() << " differs at "
                              << test::writeGoldenReview(QStringLiteral("%1-%2").arg(QString::fromStdString(set.name)).arg(angle),
                                                         golden, d.drawing)
                              << "; ZAPRA_UPDATE_GOLDEN=1 writes it anew";
        }
    }
}

TEST_F(SupportRecordSets, ThePdfOfEachHoldsItsTotalHeightAndBalloonTexts)
{
    ASSERT_NE(library.entry, nullptr);
    QTemporaryDir folder;
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(supportFixturesDir())) {
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        set.view.Window = {50.0F, 50.0F, 750.0F, 780.0F};
        const QString path = folder.filePath(QString::fromStdString(set.name) + QStringLiteral(".pdf"));
        std::vector<char16_t> message(4096, u'\0');
        {
            gdi::PdfDeviceContext pdf(path, QPageSize(QPageSize::A4), 100);
            EXPECT_EQ(library.entry(&pdf, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                                    static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                      0)
                << set.name;
            ASSERT_TRUE(pdf.finish());
        }
        const test::ProcessResult text =
            test::runProcess(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
        ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
        const QString words = text.out;
        // A support standing on the steel (bearing code 'R') has no total
        // height: its own dimension stands for it (length less blocking).
        // A section standing on the steel (group 79 first) dimensions the
        // whole height it carries.
        QString total = QString::fromStdU16String(test::textOf(set.view.TotalHeightText)).trimmed();
        // A clamp on a cold bearing stands at the bearing's own height,
        // whatever the bearing's range let the design take: that height
        // (the chain's sum) is written beside the clamp's dimension, the
        // design's total is not.
        const bool onColdBearing = set.view.BearingCode[0] == u'R' && standsOnAColdBearing(set);
        if (onColdBearing) {
            const QString own = QString::number(chainSumOf(set));
            EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(own))))
                << set.name << " bearing's own height " << own.toStdString();
            if (own != total) {
                EXPECT_FALSE(words.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(total))))
                    << set.name << " total " << total.toStdString() << " beside the bearing's " << own.toStdString();
            }
            total = own;
        }
        // A standing part of one height (no length of its own) shows it.
        const bool hasLength = QString::fromStdU16String(test::textOf(set.parts.Items[0].LengthText)).toInt() != 0;
        const bool sectionFirst = test::textOf(set.parts.Items[0].TypeCode).substr(0, 2) == u"79";
        if (set.view.BearingCode[0] == u'R' && !sectionFirst && hasLength && !onColdBearing) {
            const int length = QString::fromStdU16String(test::textOf(set.parts.Items[0].LengthText)).toInt();
            // A further support body (group 29) and the low constant support
            // of an angulation support (191, its length counting the
            // blocking) are dimensioned at their length whatever the blocking.
            const std::u16string code = test::textOf(set.parts.Items[0].TypeCode);
            const bool keepsItsLength = code.substr(0, 2) == u"29" || code.substr(0, 3) == u"191";
            // The type-19 variant (fifth code character 3 or 4) stands its
            // load part the blocking out of the housing.
            const bool variant19 = code.substr(0, 2) == u"19" && (code[4] == u'3' || code[4] == u'4');
            total = QString::number(length + (keepsItsLength ? 0
                                              : variant19    ? set.dimensions.Blocking
                                                             : -set.dimensions.Blocking));
        }
        EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(total))))
            << set.name << " total " << total.toStdString();
        for (const TUebergabe1Item &item : set.parts.Items) {
            if (item.TypeCode[0] <= u'0')
                break;
            // Balloons show the position number without its leading zero. A
            // part on the left rod alone (the longer rod of the two-rod
            // support, laid out first) has none: its rod pair is numbered at
            // the right rod.
            const QString position = QString::number(QString::fromStdU16String(test::textOf(item.PositionText)).toInt());
            if (position == QStringLiteral("0"))
                continue; // "00": a part without a balloon
            if ((set.name == "two-rod-riser" && position == QStringLiteral("3")) ||
                (set.name.starts_with("bracket-two-rods") && position == QStringLiteral("2")))
                continue;
            // The two pictures of a type-27 column (not a pair: character 4
            // not '2') carry balloons 3 and 2 instead of the part's own.
            const std::u16string code = test::textOf(item.TypeCode);
            // A nut's number stands at the nuts of the pictures above it,
            // only while nut positions are shown.
            if (code.substr(0, 2) == u"63" && set.view.ShowNutPositions == 0)
                continue;
            if (code.substr(0, 2) == u"27" && code[3] != u'2') {
                for (const char *sub : {"3", "2"})
                    EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(QLatin1String(sub)))))
                        << set.name << " balloon " << sub;
                continue;
            }
            EXPECT_TRUE(words.contains(QRegularExpression(QStringLiteral("\\b%1\\b").arg(position))))
                << set.name << " balloon " << position.toStdString();
        }
    }
}

TEST_F(SupportRecordSets, TwoRodsCloserThanTheClampIsWideAreWarnedOf)
{
    ASSERT_NE(library.entry, nullptr);
    tools::SupportRecordSet set = tools::readSupportRecordSet(supportFixturesDir() + "/two-rod-riser.support");
    EXPECT_EQ(drawRecordSet(library.entry, set, 0, 0).result, 0);
    set.dimensions.Span = 300;
    EXPECT_EQ(drawRecordSet(library.entry, set, 0, 0).result, 100001);
    set.view.Printing = 1;
    EXPECT_EQ(drawRecordSet(library.entry, set, 0, 0).result, 0) << "not when printing";
}

TEST_F(SupportRecordSets, NoTwoNumbersOfADrawingLieOnEachOther)
{
    // The whole numbers of a drawing (the total height and the lengths of
    // the dimension chain in their two columns left of the support, the
    // balloons' position numbers, the sizes written at the parts) must each
    // stand free: a total written beside a segment's length at the same
    // height, or the lengths of neighbouring segments on each other, read as
    // one number. A text the library writes twice at one place is one text
    // to the reader.
    ASSERT_NE(library.entry, nullptr);
    const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(supportFixturesDir())) {
        SCOPED_TRACE(set.name);
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(4096, u'\0');
        TDrwRect extents{};
        ASSERT_EQ(library.entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                                static_cast<std::int32_t>(message.size() * sizeof(char16_t)), &extents),
                  0);
        std::vector<RecordedTextBox> numbers;
        for (const RecordedTextBox &box : recordedTextBoxes(dc)) {
            if (!wholeNumber.match(QString::fromStdU16String(box.text)).hasMatch())
                continue;
            const bool again = std::any_of(numbers.begin(), numbers.end(), [&](const RecordedTextBox &seen) {
                return seen.text == box.text && std::abs(seen.left - box.left) <= 2 && std::abs(seen.top - box.top) <= 2;
            });
            if (!again)
                numbers.push_back(box);
        }
        EXPECT_GE(numbers.size(), 1U);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            for (std::size_t j = i + 1; j < numbers.size(); ++j)
                EXPECT_FALSE(numbers[i].overlaps(numbers[j])) << numbers[i].describe() << " on " << numbers[j].describe();
    }
}

TEST_F(SupportRecordSets, NoNumberOfTheDimensionColumnsIsStruckThroughByALine)
{
    // A length written along its dimension line stands in the gap of its
    // own line; a reference line drawn across the columns (the steel's at
    // the top of a hanger) must not run through it: "2441" with the steel
    // through its middle reads as nothing.
    ASSERT_NE(library.entry, nullptr);
    const QRegularExpression wholeNumber(QStringLiteral("^-?[0-9]+$"));
    for (tools::SupportRecordSet set : tools::readSupportRecordSets(supportFixturesDir())) {
        SCOPED_TRACE(set.name);
        tools::setGraphicFolder(set, test::binDir().toStdU16String());
        set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
        set.view.ShowPositions = 0;
        gdi::RecordingDeviceContext dc;
        std::vector<char16_t> message(4096, u'\0');
        ASSERT_EQ(library.entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                                static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr),
                  0);
        for (const RecordedTextBox &box : recordedTextBoxes(dc)) {
            // Lengths written along their line: taller than wide. A "0"
            // has no line of its own to stand in (a cold clamp's foot).
            if (!wholeNumber.match(QString::fromStdU16String(box.text)).hasMatch() || box.text == u"0" ||
                box.bottom - box.top <= box.right - box.left)
                continue;
            for (const gdi::RecordedCall &line : dc.callsOf(gdi::RecordedCall::Kind::LineTo)) {
                const gdi::Point a = line.points[0], b = line.points[1];
                const double middle = 0.5 * (box.left + box.right);
                const bool across = a.y == b.y && a.y > box.top + 1 && a.y < box.bottom - 1 &&
                                    std::min(a.x, b.x) <= middle && std::max(a.x, b.x) >= middle;
                EXPECT_FALSE(across) << box.describe() << " struck through by " << line.describe();
            }
        }
    }
}

} // namespace
