// The main road of the program over a grid of demo designs: every demo
// configuration over the catalogue's standard pipes from 21.3 to 610 mm,
// four loads a pipe of each size carries, movements to 150 mm either way,
// temperatures from -196 (cold families) or -20 to 450 degC and headrooms
// from 300 to 6,000 mm (tools/graphics/DesignGrid), in both height modes,
// is calculated as the import does; every support the calculation accepts
// is saved, read back into emptied records and drawn through the built
// drawing library with the demo graphic database. Nineteen in twenty must
// design, each must draw, in the main and in the side view, and a refusal
// must be about the input, never about a row the demo catalogue lacks; and
// what each drawing writes of its heights must add up: the lengths of its
// dimension chain reach the total height it writes (the calculated one). The
// test prints its figures: designed, refused by reason, drawn.
//
// ZAPRA_UPDATE_GOLDEN=1 also writes 24 of the drawn supports (spread over
// the configurations and sizes) as record sets into
// tests/fixtures/supports/grid/, which `make supports` draws and
// bench_DrawEntry times.

#include "DrawnPipes.h"
#include "EndToEndSupport.h"

#include "DesignGrid.h"
#include "SupportRecordSet.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/BRIDGE.h"
#include "draw/Draw.h"
#include "draw/DrawState.h"
#include "draw/LayoutState.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QDir>
#include <QFile>

#include <dlfcn.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zapra::test;

namespace {

/// The drawing library as the main program loads it.
class GridDrawLibrary
{
public:
    GridDrawLibrary()
    {
        const std::string path = (binDir() + QStringLiteral("/libDraw.so")).toStdString();
        m_handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (m_handle)
            entry = reinterpret_cast<DLLFunction2_t>(dlsym(m_handle, "DLLFunction2"));
    }
    ~GridDrawLibrary()
    {
        if (m_handle)
            dlclose(m_handle);
    }
    GridDrawLibrary(const GridDrawLibrary &) = delete;
    GridDrawLibrary &operator=(const GridDrawLibrary &) = delete;

    DLLFunction2_t entry = nullptr;

private:
    void *m_handle = nullptr;
};

struct GridDrawing
{
    std::int32_t result = -1;
    std::string message;
    /// The support's own lines are on the page.
    bool showsSupport = false;
};

GridDrawing drawGridSupport(DLLFunction2_t entry, zapra::tools::SupportRecordSet set)
{
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    GridDrawing out;
    out.result = entry(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
                       static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
    out.message = QString::fromStdU16String(message.data()).toStdString();
    if (out.result == 0 || (out.result >= 100001 && out.result <= 100003)) {
        // The answer only says the layout found its pictures: the support
        // itself, drawn without dimensions and balloons, must be on the page.
        set.view.ShowDimensions = 0;
        set.view.ShowPositions = 0;
        zapra::gdi::RecordingDeviceContext bare;
        entry(&bare, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(),
              static_cast<std::int32_t>(message.size() * sizeof(char16_t)), nullptr);
        // The calls are in logical units: the window moved by the viewport.
        const zapra::gdi::Point o = bare.viewportOrg();
        out.showsSupport =
            zapra::tools::drawingShowsTheSupport(bare.calls(), {20 - o.x, 20 - o.y, 820 - o.x, 620 - o.y});
    }
    return out;
}

zapra::tools::SupportRecordSet RecordsNow(const std::string &name)
{
    zapra::tools::SupportRecordSet set;
    set.name = name;
    set.parts = Uebergabe1;
    set.view = Uebergabe2;
    set.dimensions = Uebergabe3;
    set.rods = Uebergabe4;
    return set;
}

/// The file name of a grid support's record set.
std::string GridFileName(const zapra::tools::GridDesign &d)
{
    char text[80];
    std::snprintf(text, sizeof text, "grid-%d-D%g-%gkN-m%g-H%g", d.configuration, d.diameter, d.load, d.movement,
                  d.headroom);
    return std::string(text) + (d.choices.lowProfile ? "-low" : "");
}

/// Whether a refusal only says that the demo catalogue lacks a row (or
/// that the code chose one it should not): at the grid's ordinary inputs
/// every such refusal is a gap in the data or a fault, not a limit of the
/// family.
bool RefusalIsADataGap(int number, const std::string &text)
{
    static const int numbers[] = {2172, 2173, 2714, 2718, 2719, 2721, 2732, 2737, 2760, 2770, 2611, 2861, 2862};
    if (std::find(std::begin(numbers), std::end(numbers), number) != std::end(numbers))
        return true;
    static const char *const texts[] = {"not available", "No pipe clamp available", "No hanger", "Internal error",
                                        "Loads exceeds permissible range of clamp selection", "No components",
                                        "Wrong configuration"};
    return std::any_of(std::begin(texts), std::end(texts),
                       [&](const char *t) { return text.find(t) != std::string::npos; });
}

/// A refusal whose number also stands for a missing row, here for an input
/// the family cannot take: the standard constant hangers begin at group 9,
/// which serves only a hanger on the pipe's own rod line (fourth letter
/// "A"). A hanger (not the low-profile ones, letter "F") whose load, per
/// rod, lies below group 9's band (1.0 kN over the 15 % load reserve) and
/// moves finds none, nor one below group 10's band (1.6 kN) off its own rod
/// line that moves 50 mm or more, farther than a spring of these loads
/// follows within 25 % (2173 "No hanger selectable!").
///
/// A hanger of the low-profile family (fourth letter "F", the angulation
/// support) has springs from group 10 and low-profile constant hangers from
/// group 10, whose least load is 1.26 kN: below that over the reserve
/// nothing is selectable (2173); and the low-profile constant hangers end
/// at 100 kN, with the reserve above it none is there (2172). The same holds
/// for a hanger whose user ticked "Low profile design": where no spring
/// follows the pipe only those constant hangers are searched.
bool IsALimitOfTheFamily(const zapra::tools::GridDesign &design, int number)
{
    if (number != 2173 && number != 2172)
        return false;
    ABHGLesen(design.configuration);
    const bool hanging = ConfigurationLetter(8) == u'H';
    const bool lowProfile = ConfigurationLetter(4) == u'F' || design.choices.lowProfile;
    // Twin hangers ("I") carry half the load each.
    const double load = T_ABHG_Rec.A_BER[0] == u'I' ? design.load / 2.0 : design.load;
    if (number == 2172)
        return hanging && lowProfile && load * 1.15 > 100.0;
    if (lowProfile)
        return hanging && load < 1.26 / 0.85;
    const bool ownRodLine = ConfigurationLetter(4) == u'A';
    return hanging && ((load < 1.0 / 0.85 && design.movement != 0.0)
                       || (!ownRodLine && load < 1.6 / 0.85 && std::fabs(design.movement) >= 50.0));
}

/// What a drawing writes of its heights, laid out again by the drawing
/// library linked in: the values of its dimension chain and whether it
/// writes the total height beside them (not for a support standing on its
/// bearing, bearing code 'R').
struct PrintedHeights
{
    bool laidOut = false;
    bool totalWritten = false;
    long sum = 0;
    std::string chain;
    /// The printed lengths in the outer column (beside the total) and in
    /// the inner one.
    long outer = 0, inner = 0;
    /// The first printed length when it starts above the top (a bracket
    /// standing on the steel), else 0.
    long aboveTheTop = 0;
};

/// What a chain must add up to depends on the support it dimensions.
enum class ChainKind {
    /// The lengths reach the total height written beside them.
    ReachesTheTotal,
    /// A rod through a spring seated on the steel: the outer column holds
    /// the spring above the steel and the total under it, the inner one
    /// the rod from its nuts on the seat down to the pipe, so the inner
    /// column is the outer one plus the seat.
    RodThroughASeatedSpring,
    /// A constant hanger seated on its brackets: the chain starts with the
    /// brackets' height over the steel (the upward dimension writes the
    /// same); the hanger's own length, the rod and the clamp below it reach
    /// the total.
    HangerOnItsBrackets,
    /// A clamp on a cold bearing stands at its bearing's height; no total
    /// is written, the clamp's entry and the bearing's reach the height.
    ColdBearing,
};

struct ChainFacts
{
    ChainKind kind = ChainKind::ReachesTheTotal;
    long total = 0;
    long outer = 0, inner = 0;
    long seat = 0;     ///< the seat's length over a seated spring
    long aboveTheTop = 0; ///< the brackets' piece above a seated hanger
};

/// Whether the printed lengths keep the rule of their kind of chain.
bool HeightsAddUp(const ChainFacts &c)
{
    const long sum = c.outer + c.inner;
    switch (c.kind) {
    case ChainKind::ReachesTheTotal:
        return sum == c.total;
    case ChainKind::RodThroughASeatedSpring:
        return c.outer > 0 && c.inner == c.outer + c.total + c.seat;
    case ChainKind::HangerOnItsBrackets:
        return c.aboveTheTop > 0 && sum - c.aboveTheTop == c.total;
    case ChainKind::ColdBearing:
        return sum == c.total;
    }
    return false;
}

PrintedHeights PrintedHeightsOf(const zapra::tools::SupportRecordSet &records)
{
    zapra::tools::SupportRecordSet set = records;
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    PrintedHeights out;
    const auto bytes = static_cast<std::int32_t>(message.size() * sizeof(char16_t));
    const std::int32_t result =
        DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(), bytes, nullptr);
    out.laidOut = result == 0 || (result >= 100001 && result <= 100003);
    out.totalWritten = set.view.BearingCode[0] != u'R';
    for (std::int32_t e = 0; e < zapra::draw::dimensionChainCount; ++e) {
        const auto &entry = zapra::draw::dimensionChain[static_cast<std::size_t>(e)];
        out.sum += entry.value;
        (entry.altTextPlace1 == 1 || entry.altTextPlace2 == 1 ? out.outer : out.inner) += entry.value;
        if (e == 0 && entry.fromLength < 0 && entry.toLength <= 0)
            out.aboveTheTop = entry.value;
        out.chain += " " + std::to_string(entry.value);
    }
    return out;
}

/// One dimension line of a drawing: the column it stands in, the two
/// heights it is drawn between (layout millimetres, y downward) and the
/// number it prints. Parts are drawn at their pictures' heights, rods
/// shortened, so a segment of the chain prints the part's length, a text of
/// its own; the dimensions the dimensioning measures itself (the upward one,
/// the clamp's) print the length they are drawn over.
struct SpanLine
{
    enum Column { Outer, Inner } column = Inner;
    long from = 0, to = 0;
    long value = 0;
    /// The number is a text of its own by design (the calculated total, the
    /// sum written over a clamp on its base), not a measure of the line:
    /// it is only held against other lines over the same two points.
    bool ownText = false;
    std::string what;
};

/// Every dimension line the drawing library laid out in its last drawing,
/// as its dimensioning draws them: the total height, the clamp dimension,
/// the upward dimension of a part over the top and the chain's segments.
std::vector<SpanLine> DrawnSpanLines(const TUebergabe2 &view)
{
    using namespace zapra::draw;
    std::vector<SpanLine> lines;
    const QString total =
        QString::fromStdU16String(std::u16string(view.TotalHeightText, std::size(view.TotalHeightText)))
            .remove(QChar(0))
            .trimmed();
    if (view.BearingCode[0] != u'R')
        lines.push_back({SpanLine::Outer, 0, chainLength, total.toLong(), true, "total"});
    const std::int32_t count = std::clamp<std::int32_t>(dimensionChainCount, 0, dimensionChainCapacity);
    if (clampDimensionIndex > 0 && clampDimensionIndex < count) {
        const long v = dimensionChain[static_cast<std::size_t>(clampDimensionIndex)].value;
        const long P = pipeLevelY, D = P - v;
        if (clampPlaced == 0) {
            lines.push_back({SpanLine::Outer, 0, D, total.toLong(), true, "total over the clamp"});
            lines.push_back({SpanLine::Outer, D, P, v, false, "clamp"});
        } else if (clampPlaced == 1) {
            long sum = 0;
            for (std::int32_t i = 0; i < count; ++i)
                sum += dimensionChain[static_cast<std::size_t>(i)].value;
            lines.push_back({SpanLine::Inner, D, P, v, false, "clamp"});
            lines.push_back({SpanLine::Outer, 0, D, sum, true, "sum over the clamp"});
        }
    }
    if (upwardHeight < 0)
        lines.push_back({SpanLine::Outer, upwardHeight, 0,
                         -static_cast<long>(upwardHeight), false,
                         "upward"});
    for (std::int32_t i = 0; i < count; ++i) {
        if (clampDimensionIndex != 0 && i == clampDimensionIndex)
            continue;
        const DimensionChainEntry &e = dimensionChain[static_cast<std::size_t>(i)];
        lines.push_back({e.altTextPlace1 == 1 || e.altTextPlace2 == 1 ? SpanLine::Outer : SpanLine::Inner,
                         e.fromLength, e.toLength, e.value, true,
                         "segment " + std::to_string(i) + (e.rodLengthValue == 1 ? " (rod)" : "")});
    }
    return lines;
}

/// Where the printed numbers of a drawing contradict the spans they are
/// drawn over, empty when they do not: a number measures its line at the
/// drawing's scale (to the millimetre the layout rounds to), unless it is a
/// text of its own; and lines, or runs of consecutive lines of one column,
/// drawn between the same two points print the same length.
std::string SpanContradiction(const std::vector<SpanLine> &lines)
{
    const auto spanText = [](const SpanLine &l) {
        return l.what + " \"" + std::to_string(l.value) + "\" over " + std::to_string(l.from) + ".." +
               std::to_string(l.to);
    };
    for (const SpanLine &l : lines) {
        if (!l.ownText && std::labs(l.value - std::labs(l.to - l.from)) > 1)
            return spanText(l) + ", drawn " + std::to_string(std::labs(l.to - l.from)) + " long";
    }
    // Every run of consecutive lines of a column, downward: (top, bottom)
    // -> what it prints, and how.
    struct Run
    {
        long sum;
        std::string how;
    };
    std::map<std::pair<long, long>, std::vector<Run>> runs;
    for (const SpanLine::Column column : {SpanLine::Outer, SpanLine::Inner}) {
        std::vector<const SpanLine *> own;
        for (const SpanLine &l : lines)
            if (l.column == column && l.from != l.to)
                own.push_back(&l);
        const auto walk = [&](auto &self, long top, long at, long sum, const std::string &how, std::size_t depth)
            -> void {
            if (depth > own.size())
                return;
            for (const SpanLine *l : own) {
                const long a = std::min(l->from, l->to), b = std::max(l->from, l->to);
                if (a != at)
                    continue;
                const std::string next = how.empty() ? spanText(*l) : how + " + " + spanText(*l);
                runs[{top, b}].push_back({sum + l->value, next});
                self(self, top, b, sum + l->value, next, depth + 1);
            }
        };
        std::vector<long> tops;
        for (const SpanLine *l : own)
            tops.push_back(std::min(l->from, l->to));
        std::sort(tops.begin(), tops.end());
        tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
        for (const long top : tops)
            walk(walk, top, top, 0, {}, 0);
    }
    for (const auto &[ends, printed] : runs) {
        for (const Run &r : printed)
            if (r.sum != printed.front().sum)
                return std::to_string(ends.first) + ".." + std::to_string(ends.second) + " printed " +
                       std::to_string(printed.front().sum) + " (" + printed.front().how + ") and " +
                       std::to_string(r.sum) + " (" + r.how + ")";
    }
    return {};
}

/// ZAPRA_GRID_SETS=<folder>: writes a grid design's record set there as
/// <name>.support, for `SupportGallery build/bin <out> <folder>` and
/// scripts/remake-span-fixtures.sh.
void WriteGridSetIfAsked(const zapra::tools::SupportRecordSet &records, const std::string &title)
{
    const QString sets = qEnvironmentVariable("ZAPRA_GRID_SETS");
    if (sets.isEmpty())
        return;
    QDir().mkpath(sets);
    QFile out(sets + QLatin1Char('/') + QString::fromStdString(records.name) + QStringLiteral(".support"));
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(QByteArray::fromStdString(zapra::tools::formatSupportRecordSet(records, title)));
}

constexpr const char *notDrawnText = "not drawn: ";

/// Draws a record set's support with its dimensions in the main view or
/// the side view, as the span checks read it: whether it drew (a warning
/// that parts could overlap, 100001 to 100003, draws too), the library's
/// result and the working view the dimensions were drawn with.
struct SpanDrawing
{
    bool drawn = false;
    std::int32_t result = 0;
    TUebergabe2 view{};
};

SpanDrawing DrawForSpans(const zapra::tools::SupportRecordSet &records, bool sideView)
{
    zapra::tools::SupportRecordSet set = records;
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    set.view.SideView = sideView ? 1 : 0;
    set.view.ShowDimensions = 1;
    zapra::gdi::RecordingDeviceContext dc;
    std::vector<char16_t> message(2048, u'\0');
    const auto bytes = static_cast<std::int32_t>(message.size() * sizeof(char16_t));
    SpanDrawing out;
    out.result =
        DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(), bytes, nullptr);
    out.drawn = out.result == 0 || (out.result >= 100001 && out.result <= 100003);
    out.view = set.view;
    return out;
}

/// The span contradictions of a record set's drawing, in the main view or
/// the side view ("not drawn: <result>" when it does not draw).
std::string SpanContradictionOf(const zapra::tools::SupportRecordSet &records, bool sideView)
{
    const SpanDrawing d = DrawForSpans(records, sideView);
    const std::string view = sideView ? "side view: " : "main view: ";
    if (!d.drawn)
        return view + notDrawnText + std::to_string(d.result);
    const std::string found = SpanContradiction(DrawnSpanLines(d.view));
    if (qEnvironmentVariableIsSet("ZAPRA_SPAN_LINES"))
        for (const SpanLine &l : DrawnSpanLines(d.view))
            std::printf("  %s %s %ld..%ld \"%ld\"%s\n", l.column == SpanLine::Outer ? "outer" : "inner", l.what.c_str(),
                        l.from, l.to, l.value, l.ownText ? " own" : "");
    return found.empty() ? found : view + found;
}

/// The chain of a record set's drawing in one view, as the dimension
/// lines are drawn: each segment's two heights (layout millimetres) and
/// its number; empty when the view does not draw.
std::vector<SpanLine> ChainSegmentsOf(const zapra::tools::SupportRecordSet &records, bool sideView)
{
    const SpanDrawing d = DrawForSpans(records, sideView);
    if (!d.drawn)
        return {};
    // ZAPRA_SPAN_ITEMS=1: the pictures each view placed, to find the part
    // a segment ends at.
    if (qEnvironmentVariableIsSet("ZAPRA_SPAN_ITEMS"))
        for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i) {
            const auto &item = zapra::draw::drawList[static_cast<std::size_t>(i)];
            std::printf("  %s item %.6s %c y %.0f..%.0f x %.0f\n", sideView ? "side" : "main", item.name,
                        item.view ? item.view : '-', item.y, item.nextY, item.x);
        }
    std::vector<SpanLine> segments;
    for (const SpanLine &l : DrawnSpanLines(d.view))
        if (l.what.starts_with("segment") || l.what == "clamp")
            segments.push_back(l);
    return segments;
}

/// Where the side view splits its chain at other parts than the main view,
/// empty when it does not: both views draw the same parts one under the
/// other, so each segment of the side view's chain, by the same number,
/// runs between the same two heights as the main view's (within 2 mm).
std::string SideViewChainContradiction(const zapra::tools::SupportRecordSet &records)
{
    const std::vector<SpanLine> main = ChainSegmentsOf(records, false);
    const std::vector<SpanLine> side = ChainSegmentsOf(records, true);
    if (main.empty() || side.empty())
        return {};
    if (main.size() != side.size())
        return "side view: " + std::to_string(side.size()) + " segments, main view " + std::to_string(main.size());
    for (std::size_t i = 0; i < main.size(); ++i) {
        const SpanLine &m = main[i], &s = side[i];
        if (std::labs(m.from - s.from) > 2 || std::labs(m.to - s.to) > 2)
            return "side view: " + s.what + " \"" + std::to_string(s.value) + "\" over " + std::to_string(s.from) +
                   ".." + std::to_string(s.to) + ", main view " + std::to_string(m.from) + ".." + std::to_string(m.to);
    }
    return {};
}

/// Whether the support stands on a cold bearing under its clamp (product
/// group 52 or 53 after the first part): the bearing is dimensioned at its
/// picture's height, the length of the part above it on its slope.
bool StandsOnAColdBearing(const TUebergabe1 &parts)
{
    for (std::size_t i = 1; i < std::size(parts.Items) && parts.Items[i].TypeCode[0] > u'0'; ++i) {
        const char16_t *code = parts.Items[i].TypeCode;
        if (code[0] == u'5' && (code[1] == u'2' || code[1] == u'3'))
            return true;
    }
    return false;
}

/// The number a part of the list carries (its length), 0 when none has
/// the type code's beginning.
long LengthOfPart(const TUebergabe1 &parts, std::u16string_view prefix)
{
    for (const TUebergabe1Item &item : parts.Items) {
        if (item.TypeCode[0] <= u'0')
            break;
        if (std::u16string_view(item.TypeCode, 8).starts_with(prefix))
            return QString::fromStdU16String(std::u16string(item.LengthText, 4)).trimmed().toLong();
    }
    return 0;
}

bool HasPart(const TUebergabe1 &parts, std::u16string_view prefix)
{
    for (const TUebergabe1Item &item : parts.Items) {
        if (item.TypeCode[0] <= u'0')
            break;
        if (std::u16string_view(item.TypeCode, 8).starts_with(prefix))
            return true;
    }
    return false;
}

/// The rule the drawing of a designed support keeps: which kind of chain
/// it prints, read from its parts and its configuration.
ChainFacts ChainFactsOf(int configuration, const zapra::tools::SupportRecordSet &records,
                        const PrintedHeights &printed, long total)
{
    ChainFacts c;
    c.total = total;
    c.outer = printed.outer;
    c.inner = printed.inner;
    ABHGLesen(configuration);
    if (!printed.totalWritten && StandsOnAColdBearing(records.parts))
        c.kind = ChainKind::ColdBearing;
    else if (HasPart(records.parts, u"25") && printed.outer > 0) {
        // With or without a seat (72) on the spring's flange.
        c.kind = ChainKind::RodThroughASeatedSpring;
        c.seat = LengthOfPart(records.parts, u"72");
    } else if (HasPart(records.parts, u"71")) {
        c.kind = ChainKind::HangerOnItsBrackets;
        c.aboveTheTop = printed.aboveTheTop;
    }
    return c;
}

/// The widths of the pipe outlines a drawing shows, in millimetres: the
/// circles and closed polygons drawn with the pipe's thin dash-dot-dot pen
/// (a clamp's pipe is a circle, a cradle's a ring of lines), measured with
/// the scale the drawing took.
std::vector<double> PipeOutlineWidths(const std::vector<zapra::gdi::RecordedCall> &calls, double scale)
{
    std::vector<double> widths;
    for (const DrawnOutline &outline : PipeOutlinesOf(calls, scale))
        widths.push_back(outline.width);
    return widths;
}

/// Why a drawn support does not show what was designed, empty when it
/// does: the pipe at the design's diameter (seen along its axis) and a
/// balloon for every part of the parts list that carries one (nuts are
/// numbered only while their positions are shown, the two pieces of a
/// single type-27 column carry their own numbers).
std::string ShownAsDesigned(const zapra::tools::SupportRecordSet &records, double pipeDiameter)
{
    zapra::tools::SupportRecordSet set = records;
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    std::vector<char16_t> message(2048, u'\0');
    const auto bytes = static_cast<std::int32_t>(message.size() * sizeof(char16_t));
    // The balloons of the drawing as the user sees it.
    set.view.Window = {20.0F, 20.0F, 620.0F, 820.0F};
    zapra::gdi::RecordingDeviceContext dc;
    DLLFunction2(&dc, &set.rods, set.dimensions, set.view, &set.parts, nullptr, message.data(), bytes, nullptr);
    // A balloon's text is the position number, with or without its
    // leading zero.
    std::vector<int> marks;
    for (std::int32_t m = 0; m < zapra::draw::positionMarkCount; ++m) {
        const char *text = zapra::draw::positionMarks[static_cast<std::size_t>(m)].text;
        marks.push_back(QByteArray(text, static_cast<int>(strnlen(text, sizeof zapra::draw::positionMarks[0].text)))
                            .trimmed()
                            .toInt());
    }
    for (const TUebergabe1Item &item : set.parts.Items) {
        if (item.TypeCode[0] <= u'0')
            break;
        const int position = QString::fromStdU16String(std::u16string(item.PositionText, 2)).trimmed().toInt();
        const std::u16string code(item.TypeCode, 8);
        if (position == 0 || (code.starts_with(u"63") && set.view.ShowNutPositions == 0) ||
            (code.starts_with(u"27") && code[3] != u'2'))
            continue;
        if (std::find(marks.begin(), marks.end(), position) == marks.end())
            return "part " + std::to_string(position) + " (" + QString::fromStdU16String(code).toStdString() +
                   ") not placed";
    }
    // The support alone, large: its pipe, and no other, where the design
    // put it.
    const BareDrawing bare = DrawBare(records);
    const std::string pipe = PipeOutlinesUnlikeTheDesign(PipeOutlinesOf(bare.calls, bare.scale), pipeDiameter);
    if (pipe.empty())
        return {};
    std::string seen;
    for (const double w : PipeOutlineWidths(bare.calls, bare.scale))
        seen += " " + std::to_string(std::lround(w));
    return "the pipe: " + pipe + " (pipe outlines:" + (seen.empty() ? std::string(" none") : seen) + ")";
}

/// Why a support standing on the steel does not hold its pipe's axis at
/// the height it was designed on, empty when it does: every pipe outline of
/// the design's diameter the main view draws (seen along the pipe) lies
/// with its centre at that height over the steel, to a millimetre and a
/// half.
std::string AxisOffTheHeight(const zapra::tools::SupportRecordSet &records, double pipeDiameter, double height)
{
    const BareDrawing d = DrawBare(records);
    return PipeOutlinesUnlikeTheDesign(PipeOutlinesOf(d.calls, d.scale), pipeDiameter, &height);
}

struct GridDrawn
{
    zapra::tools::GridDesign design;
    zapra::tools::SupportRecordSet records;
    long total;
};

/// What one height mode of the grid gave.
struct GridFigures
{
    int tried = 0, designed = 0, corrected = 0, drawn = 0, drawnSide = 0;
    /// Refused at a limit of the family (IsALimitOfTheFamily).
    int atALimit = 0;
    /// Drawn in front complete with a warning (100001 to 100003).
    int warned = 0;
    /// Designed with a low constant hanger or support (groups 18, 19).
    int lowConstants = 0;
    /// Drawings whose front view's pipe outlines were measured, and those
    /// whose outlines are not the design's pipe alone at its place.
    int pipeChecked = 0, pipeOff = 0;
    /// "number text" -> designs refused so, with the first of them.
    std::map<std::string, std::pair<int, std::string>> refused;
    /// configuration -> designs tried, designed
    std::map<int, std::pair<int, int>> byConfiguration;
    /// configuration -> drawn designs whose heights were checked
    std::map<int, int> chainChecked;
    /// configuration -> designs whose printed lengths contradict their
    /// spans or whose side view splits its chain at other heights than the
    /// main view (not counted as drawn)
    std::map<int, int> spanContradicted;
    /// configuration -> drawn standing supports whose pipe's axis was
    /// measured
    std::map<int, int> axisChecked;
    std::vector<GridDrawn> drawnSupports;
};

class DesignGrid : public EndToEndCalcTest
{
protected:
    /// Saves the support just calculated as a new drawing and reads it
    /// back into the records the drawing library gets; false (a failure
    /// added) when it cannot be saved.
    static bool SaveAndReadBack()
    {
        QString error;
        if (!SaveSupport(TSupportSaveKind::NewDrawing, &error)) {
            ADD_FAILURE() << error.toStdString();
            return false;
        }
        const std::int64_t key = KFields.K_F_NR_AUS;
        KFields = TKFields();
        ClearPartList();
        std::memset(static_cast<void *>(&Uebergabe1), 0, sizeof Uebergabe1);
        std::memset(static_cast<void *>(&Uebergabe2), 0, sizeof Uebergabe2);
        std::memset(static_cast<void *>(&Uebergabe3), 0, sizeof Uebergabe3);
        std::memset(static_cast<void *>(&Uebergabe4), 0, sizeof Uebergabe4);
        CurrentSupportKeyText = QString::number(key);
        ReadSupportRecord();
        LoadPartList();
        FillUebergabeRecords();
        return true;
    }

    /// Calculates, stores, reads back and draws every design of a grid (one
    /// height mode, maybe with form choices); prints and answers its figures.
    GridFigures RunGrid(const std::vector<zapra::tools::GridDesign> &designs, const char *mode)
    {
        GridDrawLibrary library;
        GridFigures f;
        std::vector<std::string> gaps;
        std::map<std::string, std::pair<int, std::string>> notDrawn;
        /// configuration -> drawings whose heights do not add up, the first
        std::map<int, std::pair<int, std::string>> chainFailures;
        /// configuration -> standing supports whose pipe's axis is drawn
        /// off the designed height, the first
        std::map<int, std::pair<int, std::string>> axisFailures;
        if (library.entry == nullptr) {
            ADD_FAILURE() << dlerror();
            return f;
        }
        // ZAPRA_GRID_ONLY=<configuration>: that configuration's designs
        // only, each refusal printed.
        const int only = qEnvironmentVariableIntValue("ZAPRA_GRID_ONLY");
        for (zapra::tools::GridDesign design : designs) {
            if (only != 0 && design.configuration != only)
                continue;
            ++f.tried;
            ++f.byConfiguration[design.configuration].first;
            const int result = zapra::tools::calculateGridSupport(design);
            SCOPED_TRACE(design.label());
            if (result != 0 && result != 2) {
                // Refused with its number, never silently, and for the input.
                const std::string text = LastMessageText.toStdString();
                EXPECT_NE(KFields.K_FMT_NR, 0) << result << " " << text;
                if (only != 0)
                    std::printf("  %s: %d %s\n", design.label().c_str(), KFields.K_FMT_NR, text.c_str());
                auto &reason = f.refused[std::to_string(KFields.K_FMT_NR) + " " + text];
                if (reason.first++ == 0)
                    reason.second = design.label();
                const std::string gap = std::to_string(KFields.K_FMT_NR) + " " + text;
                if (IsALimitOfTheFamily(design, KFields.K_FMT_NR))
                    ++f.atALimit;
                if (RefusalIsADataGap(KFields.K_FMT_NR, text) && !IsALimitOfTheFamily(design, KFields.K_FMT_NR) &&
                    std::find(gaps.begin(), gaps.end(), gap) == gaps.end())
                    gaps.push_back(gap);
                continue;
            }
            ++f.designed;
            ++f.byConfiguration[design.configuration].second;
            if (HasPart(Uebergabe1, u"18") || HasPart(Uebergabe1, u"19"))
                ++f.lowConstants;
            if (design.heightCorrected)
                ++f.corrected;
            const long total = KFields.K_HOEHE_GES;
            const TUebergabe1 calculated = Uebergabe1;

            if (!SaveAndReadBack())
                continue;
            EXPECT_EQ(std::memcmp(&Uebergabe1, &calculated, sizeof calculated), 0) << "the parts read back";

            const zapra::tools::SupportRecordSet records = RecordsNow(GridFileName(design));
            WriteGridSetIfAsked(records, "Grid design " + design.label());
            const GridDrawing d = drawGridSupport(library.entry, records);
            // Parts wider than the span the user gave (twin hangers on their
            // brackets) draw completely and warn that they could overlap
            // (100001 to 100003): drawn, counted apart.
            const bool answered = d.result == 0 || (d.result >= 100001 && d.result <= 100003);
            // Drawn means drawn as designed: the pipe at its diameter and
            // every part of the list in its place.
            const std::string unlike = answered && d.showsSupport ? ShownAsDesigned(records, design.diameter) : "";
            if (answered && d.showsSupport && (unlike.empty() || unlike.starts_with("the pipe: "))) {
                ++f.pipeChecked;
                f.pipeOff += unlike.empty() ? 0 : 1;
            }
            // And every printed length over the span it is drawn on, in
            // both views.
            std::string contradiction;
            if (answered && d.showsSupport && unlike.empty()) {
                contradiction = SpanContradictionOf(records, false);
                if (contradiction.empty()) {
                    // A side view that does not draw is counted below.
                    contradiction = SpanContradictionOf(records, true);
                    if (contradiction.find(notDrawnText) != std::string::npos)
                        contradiction.clear();
                }
                // Both views draw the same parts one under the other: the
                // side view splits its chain at the main view's heights.
                if (contradiction.empty())
                    contradiction = SideViewChainContradiction(records);
                if (!contradiction.empty()) {
                    ++f.spanContradicted[design.configuration];
                    auto &failure = notDrawn[std::to_string(design.configuration) +
                                             ": a printed length contradicts its span"];
                    if (failure.first++ == 0)
                        failure.second = design.label() + ": " + contradiction;
                }
            }
            const bool drawn = answered && d.showsSupport && unlike.empty() && contradiction.empty();
            if (answered && !d.showsSupport) {
                auto &failure = notDrawn["blank page: " + std::to_string(d.result)];
                if (failure.first++ == 0)
                    failure.second = design.label();
            } else if (answered && !drawn && contradiction.empty()) {
                const bool pipe = unlike.starts_with("the pipe: ");
                auto &failure = notDrawn[std::to_string(design.configuration) +
                                         (pipe ? ": pipe not as designed" : ": a part not placed")];
                if (failure.first++ == 0)
                    failure.second = design.label() + ": " + unlike;
            } else if (!answered) {
                auto &failure = notDrawn[std::to_string(d.result) + " " + d.message];
                if (failure.first++ == 0)
                    failure.second = design.label();
            }
            // The side view turns hanger, steel connection and clamp: other
            // pictures of the same parts.
            zapra::tools::SupportRecordSet side = records;
            side.view.SideView = 1;
            // A twin support seen from the side may be wider than its span:
            // the drawing is complete and warns (100001 to 100003).
            const GridDrawing s = drawGridSupport(library.entry, side);
            const bool sideAnswered = s.result == 0 || (s.result >= 100001 && s.result <= 100003);
            const bool sideDrawn = sideAnswered && s.showsSupport;
            if (sideAnswered && !sideDrawn) {
                auto &failure = notDrawn["side view: blank page: " + std::to_string(s.result)];
                if (failure.first++ == 0)
                    failure.second = design.label();
            } else if (!sideDrawn) {
                auto &failure = notDrawn["side view: " + std::to_string(s.result) + " " + s.message];
                if (failure.first++ == 0)
                    failure.second = design.label();
            }
            if (drawn) {
                ++f.drawn;
                if (d.result != 0)
                    ++f.warned;
                f.drawnSupports.push_back({design, records, total});
                // What the drawing writes of its heights adds up: with the
                // total height written, the chain reaches it; standing on
                // the steel (no total written), the chain still reaches the
                // support's height, a cold bearing's as well (it stands at
                // the height of its row and picture under the clamp).
                const PrintedHeights printed = PrintedHeightsOf(records);
                ++f.chainChecked[design.configuration];
                const bool adds = HeightsAddUp(ChainFactsOf(design.configuration, records, printed, total));
                if (!printed.laidOut || !adds) {
                    auto &failure = chainFailures[design.configuration];
                    if (failure.first++ == 0)
                        failure.second = design.label() + (printed.totalWritten ? ": writes the total " : ": height ") +
                                         std::to_string(total) + ", chain" + printed.chain + " = " +
                                         std::to_string(printed.sum);
                }
                // A support standing on the steel holds the pipe's axis at
                // the height it was designed on (its pipe, seen along its
                // axis, drawn at that height over the steel).
                if (records.view.BearingCode[0] == u'R') {
                    ++f.axisChecked[design.configuration];
                    const std::string off = AxisOffTheHeight(records, design.diameter, design.headroom);
                    if (!off.empty()) {
                        auto &failure = axisFailures[design.configuration];
                        if (failure.first++ == 0)
                            failure.second = design.label() + ": " + off;
                    }
                }
            }
            if (sideDrawn)
                ++f.drawnSide;
        }
        std::printf("%s: designs tried %d, designed %d (%.1f%%; %d of them on the height the calculation proposed), "
                    "at a limit of the family %d, drawn %d (%d of them warning that parts could overlap), drawn in "
                    "the side view %d; %d designed with a low constant hanger or support\n",
                    mode, f.tried, f.designed, f.tried > 0 ? 100.0 * f.designed / f.tried : 0.0, f.corrected,
                    f.atALimit, f.drawn, f.warned, f.drawnSide, f.lowConstants);
        for (const auto &[configuration, counts] : f.byConfiguration)
            std::printf("  %d: designed %d of %d\n", configuration, counts.second, counts.first);
        std::vector<std::pair<int, std::string>> reasons;
        for (const auto &[reason, count] : f.refused)
            reasons.emplace_back(count.first, reason + "  (first: " + count.second + ")");
        std::sort(reasons.rbegin(), reasons.rend());
        for (const auto &[count, reason] : reasons)
            std::printf("  refused %5d  %s\n", count, reason.c_str());
        for (const auto &[failure, count] : notDrawn)
            std::printf("  not drawn %5d  %s  (first: %s)\n", count.first, failure.c_str(), count.second.c_str());
        for (const auto &[configuration, checked] : f.chainChecked)
            std::printf("  %d: heights checked on %d drawings, %d more drawn with a length that contradicts its "
                        "span or the main view's heights\n",
                        configuration, checked, f.spanContradicted[configuration]);
        for (const auto &[configuration, failure] : chainFailures)
            ADD_FAILURE() << mode << ": " << configuration << ": " << failure.first
                          << " drawings whose heights do not add up, the first " << failure.second;
        std::printf("  pipe outlines measured on %d drawings, %d not the design's pipe alone on its axis\n",
                    f.pipeChecked, f.pipeOff);
        for (const auto &[configuration, checked] : f.axisChecked)
            std::printf("  %d: pipe's axis measured on %d standing supports, %d off their height\n", configuration,
                        checked, axisFailures[configuration].first);
        for (const auto &[configuration, failure] : axisFailures)
            if (failure.first > 0)
                ADD_FAILURE() << mode << ": " << configuration << ": " << failure.first
                              << " standing supports whose pipe's axis is drawn off their height, the first "
                              << failure.second;
        // Every configuration that designs has its drawings checked.
        for (const auto &[configuration, counts] : f.byConfiguration) {
            if (counts.second > 0) {
                EXPECT_GT(f.chainChecked[configuration], 0) << mode << ": " << configuration;
            }
        }
        // A refusal says what is wrong with the input, never that the demo
        // catalogue lacks a row; what is designed draws in both views.
        for (const std::string &gap : gaps)
            ADD_FAILURE() << mode << ": refused for a missing catalogue row or by a fault: " << gap;
        EXPECT_TRUE(notDrawn.empty()) << mode << ": " << notDrawn.size() << " reasons of supports not drawn";
        // Nineteen in twenty design at these ordinary inputs or meet a limit
        // of their family; every design draws.
        EXPECT_GE((f.designed + f.atALimit) * 20, f.tried * 19) << mode;
        EXPECT_EQ(f.drawn, f.designed) << mode;
        EXPECT_EQ(f.drawnSide, f.designed) << mode;
        return f;
    }
};

/// Whether the catalogue's configurations have their elevation levels: a
/// hanging support needs the top and the pipe at least.
bool CatalogueHasElevationLevels()
{
    for (const zapra::tools::GridConfiguration &c : zapra::tools::demoGridConfigurations()) {
        ABHGLesen(c.configuration);
        if (T_ABHG_Rec.A_ANZ_Q >= 2)
            return true;
    }
    return false;
}

TEST(DesignGridChains, EachKindOfChainKeepsItsOwnRuleAndCatchesAWrongOne)
{
    // Printed lengths of grid designs, each beside the same chain broken:
    // a rod hanger (101 D76.1 4kN m-20 H1200 on a seated spring: spring
    // 341 beside the total, rod 1479 and clamp 98 from its seat of 36), an
    // angulation support whose low constant support (blocking 165, length
    // 210 with it) fills the 413 mm left by its element (120) and clamp
    // (83), and prints its own length as every other part does.
    const struct
    {
        const char *what;
        ChainFacts chain;
        bool holds;
    } cases[] = {
        {"a hanger's lengths reach its total", {ChainKind::ReachesTheTotal, 2600, 0, 2600}, true},
        {"a hanger's lengths fall short of its total", {ChainKind::ReachesTheTotal, 2600, 0, 2575}, false},
        {"a rod through a seated spring, its own length", {ChainKind::RodThroughASeatedSpring, 1200, 341, 1479 + 98, 36},
         true},
        {"the rod printed as a piece of the total", {ChainKind::RodThroughASeatedSpring, 1200, 341, 1102 + 98, 36}, false},
        {"the rod printed without its seat", {ChainKind::RodThroughASeatedSpring, 1200, 341, 1443 + 98, 36}, false},
        {"the spring not written beside the total", {ChainKind::RodThroughASeatedSpring, 1200, 0, 1479 + 98, 36}, false},
        {"a low constant support at its length", {ChainKind::ReachesTheTotal, 413, 0, 120 + 210 + 83}, true},
        {"a low constant support with its blocking added again",
         {ChainKind::ReachesTheTotal, 413, 0, 120 + 375 + 83}, false},
        {"a low constant support with its blocking taken off", {ChainKind::ReachesTheTotal, 413, 0, 120 + 45 + 83},
         false},
        {"a low constant support printed at its catalogue length",
         {ChainKind::ReachesTheTotal, 413, 0, 120 + 275 + 83}, false},
        // 101 D406.4 100kN m100 H2600: brackets 400 over the steel, hanger
        // 932, rod 1385, clamp 283.
        {"a seated constant hanger on its brackets",
         {ChainKind::HangerOnItsBrackets, 2600, 0, 400 + 932 + 1385 + 283, 0, 400}, true},
        {"a seated constant hanger printed at another hanger's length",
         {ChainKind::HangerOnItsBrackets, 2600, 0, 400 + 1106 + 1385 + 283, 0, 400}, false},
        {"the brackets' piece not above the top", {ChainKind::HangerOnItsBrackets, 2600, 0, 932 + 1385 + 283, 0, 0},
         false},
        // 201 D114.3 H1000: the clamp's entry 0 and the bearing's 1000; the
        // bearing of 600 under a design of 1000 falls short.
        {"a clamp on a cold bearing of its height", {ChainKind::ColdBearing, 1000, 0, 0 + 1000}, true},
        {"a clamp on a cold bearing of another height", {ChainKind::ColdBearing, 1000, 0, 0 + 600}, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(HeightsAddUp(c.chain), c.holds) << c.what;
}

TEST(DesignGridSpans, ALengthMeasuresItsLineAndLinesOverTheSamePointsPrintTheSameAndAWrongOneIsCaught)
{
    // Dimension lines of hangers drawn by the grid, each beside the same
    // drawing broken: a rod hanger (101 D114.3 5kN H2600: spring 400, rod
    // 2200) and a constant hanger seated on its brackets (101 D406.4 100kN
    // H2600: the brackets' 20 over the top, hanger 932, rod 1385, clamp 283).
    using L = SpanLine;
    const auto total = [](long from, long to, long value) { return L{L::Outer, from, to, value, true, "total"}; };
    const auto outer = [](long from, long to, long value) { return L{L::Outer, from, to, value, false, "outer"}; };
    // A segment prints its part's length, drawn at its picture's height.
    const auto inner = [](long from, long to, long value) { return L{L::Inner, from, to, value, true, "inner"}; };
    const auto measured = [](long from, long to, long value) { return L{L::Inner, from, to, value, false, "clamp"}; };
    const struct
    {
        const char *what;
        std::vector<SpanLine> lines;
        bool contradicts;
    } cases[] = {
        {"a rod hanger's segments reach its total",
         {total(0, 2600, 2600), inner(0, 400, 400), inner(400, 2600, 2200)},
         false},
        {"a clamp dimension a millimetre off its line, as the layout rounds",
         {total(0, 2600, 2600), inner(0, 400, 400), inner(400, 2499, 2100), measured(2499, 2600, 100)},
         false},
        {"a rod drawn shortened prints its length",
         {total(0, 2600, 2600), inner(0, 400, 400), inner(400, 800, 2100), inner(800, 900, 100)},
         false},
        {"the total written over a span the segments measure shorter",
         {total(0, 2575, 2600), inner(0, 400, 400), inner(400, 2575, 2175)},
         true},
        {"a clamp dimension printing more than its line measures",
         {total(0, 2600, 2600), inner(0, 400, 400), inner(400, 2500, 2100), measured(2500, 2600, 125)},
         true},
        {"a rod dimensioned from another point than the total, printing the height the lug takes",
         {total(0, 1022, 6000), inner(0, 90, 90), inner(90, 111, 21), inner(90, 511, 3000), inner(511, 911, 2778),
          inner(911, 1022, 111)},
         true},
        {"a seated constant hanger: the brackets' piece and the total over the hanger's chain",
         {outer(-20, 0, 20), total(0, 2600, 2600), inner(-20, 0, 20), inner(0, 932, 932), inner(932, 2317, 1385),
          inner(2317, 2600, 283)},
         false},
        {"the brackets' piece printed as the hanger's upper length (400 + 2600 over 20 + 1061 + 1389 + 150)",
         {outer(-20, 0, 400), total(0, 2600, 2600), inner(-20, 0, 20), inner(0, 1061, 1061),
          inner(1061, 2450, 1389), inner(2450, 2600, 150)},
         true},
        {"an outer piece over the same points as an inner one, printed otherwise",
         {outer(0, 400, 400), outer(400, 2600, 2200), inner(0, 400, 400), inner(400, 2600, 2200),
          L{L::Outer, 0, 2600, 2814, true, "total"}},
         true},
        {"lines over other points print their own lengths",
         {total(0, 2600, 2600), inner(0, 1000, 1000), inner(1000, 2600, 1600), outer(-341, 0, 341)},
         false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(!SpanContradiction(c.lines).empty(), c.contradicts) << c.what << ": " << SpanContradiction(c.lines);
}

TEST(DesignGridSpans, EachLineOfTheDesignsOnceContradictedMeasuresItsSpan)
{
    // Grid designs whose drawings printed lengths over other spans than
    // they measure, as their record sets (scripts/remake-span-fixtures.sh
    // makes them anew from the grid): a constant hanger seated on its
    // brackets (its side view printed the hanger over the wrong points),
    // one hung from the beam (103), a rigid hanger whose rod hangs from a
    // lug (120), angulation supports whose low constant support or trapeze
    // printed another length than drawn (306), and a low-profile constant
    // hanger whose line left out the blocking it spans (102, "Low profile
    // design" ticked); each in both views.
    const QString debugFolder = qEnvironmentVariable("ZAPRA_SPAN_DEBUG");
    if (!debugFolder.isEmpty()) {
        std::map<std::string, int> count;
        for (const auto &set : zapra::tools::readSupportRecordSets(debugFolder.toStdString()))
            for (const bool side : {false, true}) {
                std::string c = SpanContradictionOf(set, side);
                if (c.empty() && side)
                    c = SideViewChainContradiction(set);
                if (!c.empty()) {
                    const std::string cfg = set.name.substr(5, 3) + (side ? " side" : " main");
                    if (count[cfg]++ < 3)
                        std::printf("%s: %s\n", set.name.c_str(), c.c_str());
                }
            }
        for (const auto &[k, v] : count)
            std::printf("%s %d\n", k.c_str(), v);
        return;
    }
    const std::vector<zapra::tools::SupportRecordSet> sets =
        zapra::tools::readSupportRecordSets(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/supports/spans");
    ASSERT_FALSE(sets.empty());
    for (const zapra::tools::SupportRecordSet &set : sets) {
        for (const bool side : {false, true}) {
            SCOPED_TRACE(set.name + (side ? " side view" : " main view"));
            EXPECT_EQ(SpanContradictionOf(set, side), "");
        }
    }
}

TEST(DesignGridSpans, EachSupportIsSplitAtTheSameHeightsInItsSideView)
{
    // Seen from the side the brackets' hanger is turned, not shortened: its
    // housing, load bolt, blocking and turnbuckle, the rod and the clamp
    // stand at the heights of the main view, so each dimension line of the
    // side view runs over the same parts (the side view once ended the
    // hanger's line just under the steel and hung the rod from there). The
    // twin beam of 103 is seen end-on under its nuts, its line from the
    // rods' ends to its underside as in front (it once ran from the beam's
    // middle, printed as the beam's E, on under the beam).
    int sets = 0;
    for (const zapra::tools::SupportRecordSet &set :
         zapra::tools::readSupportRecordSets(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/supports/spans")) {
        ++sets;
        SCOPED_TRACE(set.name);
        EXPECT_EQ(SideViewChainContradiction(set), "");
    }
    EXPECT_GE(sets, 5);
}

TEST(DesignGridPipe, APipeIsACircleOrRingDrawnWithThePipesPenAndMeasuredAtTheDrawingsScale)
{
    using zapra::gdi::PenStyle;
    using zapra::gdi::RecordedCall;
    const auto call = [](RecordedCall::Kind kind, std::vector<zapra::gdi::Point> points,
                         PenStyle style = PenStyle::psDashDotDot) {
        RecordedCall c;
        c.kind = kind;
        c.points = std::move(points);
        c.pen.style = style;
        return c;
    };
    // A ring of lines, each from where the last ended, round to its start.
    const auto ring = [&](int cx, int cy, int r, bool closed) {
        std::vector<RecordedCall> calls;
        const int n = 36;
        for (int i = 0; i < (closed ? n : n - 3); ++i) {
            const auto at = [&](int k) {
                const double a = 2.0 * 3.14159265358979 * k / n;
                return zapra::gdi::Point{cx + static_cast<int>(std::lround(r * std::cos(a))),
                                         cy + static_cast<int>(std::lround(r * std::sin(a)))};
            };
            calls.push_back(call(RecordedCall::Kind::LineTo, {at(i), at(i + 1)}));
        }
        return calls;
    };
    using K = RecordedCall::Kind;
    const struct
    {
        const char *drawing;
        std::vector<RecordedCall> calls;
        double scale;
        std::vector<double> widths;
    } cases[] = {
        {"a clamp's pipe, 114 mm at 2 units a millimetre", {call(K::Ellipse, {{100, 100}, {328, 328}})}, 2.0, {114.0}},
        {"a cradle's ring of lines, 60 mm at 10 units", ring(500, 500, 300, true), 10.0, {60.0}},
        {"the same ring left open", ring(500, 500, 300, false), 10.0, {}},
        {"a bolt drawn solid", {call(K::Ellipse, {{0, 0}, {20, 20}}, PenStyle::psSolid)}, 1.0, {}},
        {"an oval is no pipe", {call(K::Ellipse, {{0, 0}, {200, 100}})}, 1.0, {}},
    };
    for (const auto &c : cases) {
        const std::vector<double> widths = PipeOutlineWidths(c.calls, c.scale);
        ASSERT_EQ(widths.size(), c.widths.size()) << c.drawing;
        for (std::size_t i = 0; i < widths.size(); ++i)
            EXPECT_NEAR(widths[i], c.widths[i], 0.2) << c.drawing;
    }
}

TEST(DesignGridPipe, OnlyTheDesignsPipeAtItsPlacePassesAndASecondWrongPipeBesideItIsCaught)
{
    // The grid's drawings at 2 units a millimetre, y downward from the
    // steel: the design's pipe of 114.3 mm on the axis, 500 mm over the
    // steel (the circle of a clamp), alone or with another pipe drawn
    // beside it. A drawing that shows the right pipe and a wrong one does
    // not show what was designed.
    using zapra::gdi::PenStyle;
    using zapra::gdi::RecordedCall;
    const auto pipe = [](double diameter, double x, double y) {
        RecordedCall c;
        c.kind = RecordedCall::Kind::Ellipse;
        const auto at = [](double v) { return static_cast<int>(std::lround(2.0 * v)); };
        c.points = {{at(x - diameter / 2), at(y - diameter / 2)}, {at(x + diameter / 2), at(y + diameter / 2)}};
        c.pen.style = PenStyle::psDashDotDot;
        return c;
    };
    const RecordedCall right = pipe(114.3, 0.0, -500.0);
    const double height = 500.0;
    const struct
    {
        const char *drawing;
        std::vector<RecordedCall> calls;
        bool standing; ///< checked at its height over the steel too
        const char *reason;  ///< empty: shown as designed
    } cases[] = {
        {"the pipe alone", {right}, true, ""},
        {"the pipe drawn twice over itself (clamp and pipe symbol)", {right, right}, true, ""},
        {"a hanger's pipe, its height not checked", {pipe(114.3, 0.0, 2600.0)}, false, ""},
        {"the pipe and a 168.3 pipe beside it", {right, pipe(168.3, 300.0, -500.0)}, false, "168 mm wide"},
        {"the pipe round a 60.3 pipe", {pipe(60.3, 0.0, -500.0), right}, false, "60 mm wide"},
        {"a second pipe of the size off the axis", {right, pipe(114.3, 250.0, -500.0)}, false, "beside the axis"},
        {"a second pipe of the size under the first", {right, pipe(114.3, 0.0, -300.0)}, false, "two pipes"},
        {"the pipe alone, 100 mm low", {pipe(114.3, 0.0, -400.0)}, true, "400 over the steel"},
        {"no pipe", {}, false, "no pipe drawn"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.drawing);
        const std::vector<DrawnOutline> outlines = PipeOutlinesOf(c.calls, 2.0);
        const std::string unlike = PipeOutlinesUnlikeTheDesign(outlines, 114.3, c.standing ? &height : nullptr);
        if (std::string(c.reason).empty())
            EXPECT_EQ(unlike, "");
        else
            EXPECT_NE(unlike.find(c.reason), std::string::npos) << unlike;
    }
}

TEST_F(DesignGrid, InputsOnceRefusedForMissingRowsOrByFaultsDesign)
{
    // Each was refused by a message that contradicted its input: a rigid
    // rod hanger whose pipe moves down ("Internal error! Wrong component
    // selected."), an insulated clamp on its bearing at 800 mm ("Input load
    // to high!" at 0.5 kN), a rigid strut on its bracket by width that took
    // its refusal from the pipe size ("Wrong configuration! ... no place for
    // the strut ..."), and the same at 20 kN ("Clamp with load group
    // connection 4 not available!"), a strut at twice the largest pipe's
    // load, an angulation spring between its own adjustment and its shortest
    // extension; also the twin springs over a beam, whose two long rod lines need more nuts of one
    // size than a slot of the support record holds ("Too many parts!").
    using zapra::tools::GridDesign;
    using zapra::tools::GridHeights;
    const struct
    {
        GridDesign design;
        double vertical;    ///< K_WEG_Z after the grid's design, mm
        int topConnection;  ///< K_AN_GEB, 0: the grid's
    } cases[] = {
        // The weld-on plate the form offers first as the top connection.
        {{120, 114.3, 10.0, 0.0, 2600.0, 200.0, GridHeights::Distances}, -20.0, 75},
        {{201, 33.7, 0.5, 0.0, 600.0, -50.0, GridHeights::Distances}, 0.0, 0},
        // The rigid strut on its bracket by width at 800 mm.
        {{301, 168.3, 4.0, 50.0, 800.0, 200.0, GridHeights::Distances}, 0.0, 0},
        {{301, 114.3, 20.0, 50.0, 800.0, 200.0, GridHeights::Distances}, 0.0, 0},
        {{301, 219.1, 20.0, 50.0, 800.0, 200.0, GridHeights::Distances}, 0.0, 0},
        // A strut on the largest pipes carries 200 kN, more than any strut
        // of the groups the other dynamic parts end with ("Input load to
        // high!"): the strut of the next group is taken.
        {{302, 355.6, 200.0, -20.0, 1500.0, -20.0, GridHeights::Distances}, 0.0, 0},
        {{302, 610.0, 200.0, 10.0, 2500.0, 450.0, GridHeights::Elevations}, 0.0, 0},
        // An angulation spring whose headroom lies just above the spring
        // alone ("Extension size not adjustable!"): the spring's adjustment
        // and the shortest extension meet.
        {{306, 457.0, 50.0, -50.0, 1000.0, -20.0, GridHeights::Distances}, -50.0, 0},
        {{306, 610.0, 25.0, 10.0, 1000.0, 300.0, GridHeights::Distances}, 10.0, 0},
        {{103, 26.9, 3.0, 20.0, 6000.0, 450.0, GridHeights::Distances}, 20.0, 0},
        {{103, 406.4, 100.0, 100.0, 6000.0, 300.0, GridHeights::Elevations}, 100.0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.design.label());
        zapra::tools::designGridSupport(c.design);
        KFields.K_WEG_Z = c.vertical;
        if (c.topConnection != 0)
            KFields.K_AN_GEB = static_cast<std::int16_t>(c.topConnection);
        EXPECT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        EXPECT_EQ(KFields.K_FMT_NR, 0);
        EXPECT_GT(PartList.Count, 0);
    }
}

TEST_F(DesignGrid, LightLoadsOnSmallPipesDesignAndDrawInBothViews)
{
    // The lightest hangers the family takes on small pipes. Without
    // movement a spring of group 9 (2.5 kN) carries 1 kN; a pipe moving
    // farther than a spring follows takes a constant hanger of group 9 on
    // its own rod line, 2.5 kN x 0.4 over the 15 % load reserve: from 1.18
    // kN. The twin hangers over a beam (103) carry half the load each: 2 kN
    // is 1 kN a spring, 4 kN moving 40 or 100 mm 2 kN a constant hanger.
    using zapra::tools::GridDesign;
    using zapra::tools::GridHeights;
    const struct
    {
        int configuration;
        double diameter, load, movement;
    } cases[] = {
        {101, 33.7, 1.0, 0.0},  {101, 60.3, 1.5, 40.0},  {102, 33.7, 1.0, 0.0},  {102, 60.3, 1.5, -100.0},
        {103, 33.7, 2.0, 0.0},  {103, 60.3, 2.0, 0.0},   {103, 60.3, 4.0, 40.0}, {103, 60.3, 4.0, -100.0},
    };
    GridDrawLibrary library;
    ASSERT_NE(library.entry, nullptr) << dlerror();
    for (const auto &c : cases)
        for (const GridHeights heights : {GridHeights::Distances, GridHeights::Elevations}) {
            GridDesign design{c.configuration, c.diameter, c.load, c.movement, 1800.0, 20.0, heights};
            SCOPED_TRACE(design.label());
            const int result = zapra::tools::calculateGridSupport(design);
            ASSERT_TRUE(result == 0 || result == 2) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
            ASSERT_TRUE(SaveAndReadBack());
            const zapra::tools::SupportRecordSet records = RecordsNow(GridFileName(design));
            const GridDrawing front = drawGridSupport(library.entry, records);
            EXPECT_TRUE(front.result == 0 || (front.result >= 100001 && front.result <= 100003))
                << front.result << " " << front.message;
            EXPECT_TRUE(front.showsSupport);
            EXPECT_EQ(ShownAsDesigned(records, c.diameter), "");
            zapra::tools::SupportRecordSet side = records;
            side.view.SideView = 1;
            const GridDrawing turned = drawGridSupport(library.entry, side);
            EXPECT_TRUE(turned.result == 0 || (turned.result >= 100001 && turned.result <= 100003))
                << turned.result << " " << turned.message;
            EXPECT_TRUE(turned.showsSupport);
            if (heights == GridHeights::Distances && c.movement == 0.0) {
                // ZAPRA_GRID_SETS=<folder>: the record sets, for pictures.
                if (const QString sets = qEnvironmentVariable("ZAPRA_GRID_SETS"); !sets.isEmpty()) {
                    QDir().mkpath(sets);
                    QFile out(sets + QLatin1Char('/') + QString::fromStdString(records.name) + QStringLiteral(".support"));
                    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        out.write(QByteArray::fromStdString(
                            zapra::tools::formatSupportRecordSet(records, "Light load " + design.label())));
                }
            }
        }
}

/// Where a support hung from the coupled clamp draws a part out of its
/// place, empty when each is where the design puts it: the clamp round the
/// pipe's axis (in front, where the pipe is seen along its axis; from the
/// side its two halves stand one beside the other), its plate and yoke
/// above the clamp, every rod piece above the plate and the hanger above
/// the clamp's pin (a spring's rod runs into its housing). Heights are the
/// layout's millimetres, downward.
std::string CoupledClampOutOfPlace(const zapra::tools::SupportRecordSet &records, double diameter, bool sideView)
{
    const BareDrawing d = DrawBare(records, sideView);
    if (d.result != 0)
        return "not drawn: " + std::to_string(d.result);
    struct Span
    {
        std::string name;
        double top, bottom;
    };
    std::vector<Span> clamps, plates, yokes, rods, hangers;
    std::string names;
    for (std::int32_t i = 0; i < zapra::draw::drawListCount; ++i) {
        const auto &item = zapra::draw::drawList[static_cast<std::size_t>(i)];
        const std::string name(item.name, strnlen(item.name, sizeof item.name));
        const Span span{name, std::min(item.y, item.nextY), std::max(item.y, item.nextY)};
        names += " " + name + " " + std::to_string(std::lround(span.top)) + ".." +
                 std::to_string(std::lround(span.bottom));
        if (name.starts_with("43"))
            clamps.push_back(span);
        else if (name.starts_with("61"))
            plates.push_back(span);
        else if (name.starts_with("77"))
            yokes.push_back(span);
        else if (name.starts_with("66") || name.starts_with("67") || name.starts_with("68"))
            rods.push_back(span);
        else if ((name.size() >= 6 && (name[0] == '1' || name[0] == '2') && std::isdigit(name[1]) != 0) ||
                 name.starts_with("71"))
            hangers.push_back(span); // a turned bracket is one picture with its hanger
    }
    const std::string drawn = " (drawn:" + names + ")";
    if (clamps.empty() || plates.size() != 1 || yokes.size() != 1 || rods.empty() || hangers.empty())
        return "not a clamp, one plate and yoke, rods and a hanger" + drawn;
    const Span &clamp = clamps[0], &plate = plates[0], &yoke = yokes[0];
    constexpr double near = 2.0;
    for (const Span &half : clamps)
        if (std::fabs(half.top - clamp.top) > near || std::fabs(half.bottom - clamp.bottom) > near)
            return "the clamp's halves at other heights" + drawn;
    if (!sideView) {
        const std::vector<DrawnOutline> pipes = PipesOf(d.calls, d.scale, diameter);
        if (pipes.size() != 1)
            return std::to_string(pipes.size()) + " pipes of the design's diameter" + drawn;
        if (std::fabs(pipes[0].centreY - clamp.bottom) > near || clamp.top >= clamp.bottom)
            return "the clamp " + std::to_string(std::lround(clamp.top)) + ".." +
                   std::to_string(std::lround(clamp.bottom)) + " not round the pipe's axis at " +
                   std::to_string(std::lround(pipes[0].centreY)) + drawn;
    }
    if (plate.bottom > clamp.top + near || plate.top >= plate.bottom)
        return "the plate not above the clamp" + drawn;
    if (yoke.top < plate.top - near || yoke.bottom > clamp.top + near)
        return "the yoke not between plate and clamp" + drawn;
    for (const Span &rod : rods)
        if (rod.bottom > plate.top + near)
            return "the rod " + rod.name + " not above the plate" + drawn;
    // A spring's load tube ends where its picture ends, which may lie a
    // little below a short rod's end; no part of the hanger reaches the
    // clamp's pin.
    for (const Span &hanger : hangers)
        if (hanger.bottom > yoke.top + near)
            return "the hanger " + hanger.name + " reaches the clamp" + drawn;
    return {};
}

TEST_F(DesignGrid, AHeavyHotPipeHangsFromItsCoupledClampUnderThePlateYokeAndRod)
{
    // 200 kN on a 406.4 mm pipe at 200 degC takes the coupled clamp, which
    // brings a connection plate and a yoke in place of the connection part
    // under the rod. Under a constant hanger (moving 100 mm) and a spring
    // (10 mm) each hanger designs, is saved, read back and drawn in both
    // views as the grid draws (one chain in both), its parts list and its
    // drawing top-down: hanger, rod, plate, yoke, clamp round the pipe (the
    // rod once followed the clamp, drawn through the pipe).
    std::vector<zapra::tools::GridDesign> designs;
    for (int configuration : {101, 102, 118})
        for (double movement : {-100.0, -10.0})
            designs.push_back({configuration, 406.4, 200.0, movement, 2600.0, 200.0});
    const GridFigures f = RunGrid(designs, "coupled clamp");
    EXPECT_EQ(f.designed, static_cast<int>(designs.size()));
    for (const GridDrawn &g : f.drawnSupports) {
        SCOPED_TRACE(g.design.label());
        std::vector<std::string> codes;
        for (const TUebergabe1Item &item : g.records.parts.Items) {
            if (item.TypeCode[0] <= u'0')
                break;
            codes.push_back(QString::fromStdU16String(std::u16string(item.TypeCode, 3)).toStdString());
        }
        const auto at = [&](const char *prefix) {
            const auto it = std::find_if(codes.begin(), codes.end(),
                                         [&](const std::string &c) { return c.starts_with(prefix); });
            return it == codes.end() ? -1 : static_cast<int>(it - codes.begin());
        };
        std::string list;
        for (const std::string &c : codes)
            list += " " + c;
        EXPECT_GE(at("66"), 0) << list;
        EXPECT_LT(at("66"), at("611")) << list;
        EXPECT_LT(at("611"), at("772")) << list;
        EXPECT_LT(at("772"), at("43")) << list;
        for (bool sideView : {false, true})
            EXPECT_EQ(CoupledClampOutOfPlace(g.records, g.design.diameter, sideView), "")
                << (sideView ? "side view" : "main view");
    }
}

TEST_F(DesignGrid, RefusalsAtAFamilysLimitAreAboutTheInputAndAStepInsideDesigns)
{
    // The grid's refusals that are the family's own limit, each beside the
    // same support a step inside it: a rigid rod of 300 mm whose pipe moves
    // 50 mm sideways swings 4.8 degrees even when preset by half the
    // movement (more than the 4 allowed; without a dialog the question
    // "Redesign?" is answered yes), an angulation support below its least
    // load (its springs and constant hangers begin at group 10), and one
    // at 100 kN moving 50 mm (the spring's load difference is over 25 %,
    // the constant hangers of the family end at 100 kN with the reserve),
    // light pipes moving 100 or 150 mm (no spring follows them, and the
    // constant hangers begin at 2.5 kN).
    using zapra::tools::GridDesign;
    using zapra::tools::GridHeights;
    const struct
    {
        GridDesign refused;
        int number;
        GridDesign inside;
    } cases[] = {
        {{120, 21.3, 1.5, 50.0, 300.0, 20.0, GridHeights::Distances},
         1625,
         {120, 21.3, 1.5, 50.0, 600.0, 20.0, GridHeights::Distances}},
        {{306, 21.3, 0.5, -50.0, 1000.0, -20.0, GridHeights::Distances},
         2173,
         {306, 21.3, 1.5, -50.0, 1000.0, -20.0, GridHeights::Distances}},
        {{306, 406.4, 100.0, 50.0, 1000.0, 300.0, GridHeights::Distances},
         2172,
         {306, 406.4, 100.0, 10.0, 1000.0, 300.0, GridHeights::Distances}},
        {{101, 21.3, 0.5, -150.0, 1200.0, -20.0, GridHeights::Distances},
         2173,
         {101, 21.3, 2.0, -150.0, 1200.0, -20.0, GridHeights::Distances}},
        {{102, 88.9, 1.0, -100.0, 2600.0, 200.0, GridHeights::Elevations},
         2173,
         {102, 88.9, 2.0, -100.0, 2600.0, 200.0, GridHeights::Elevations}},
        {{103, 60.3, 0.5, -150.0, 1800.0, 450.0, GridHeights::Distances},
         2173,
         {103, 60.3, 4.0, -150.0, 1800.0, 450.0, GridHeights::Distances}},
    };
    for (const auto &c : cases) {
        GridDesign refused = c.refused;
        SCOPED_TRACE(refused.label());
        EXPECT_EQ(zapra::tools::calculateGridSupport(refused), 7);
        EXPECT_EQ(KFields.K_FMT_NR, c.number) << LastMessageText.toStdString();
        GridDesign inside = c.inside;
        const int result = zapra::tools::calculateGridSupport(inside);
        EXPECT_TRUE(result == 0 || result == 2) << inside.label() << ": " << KFields.K_FMT_NR << " "
                                                << LastMessageText.toStdString();
    }
}

TEST_F(DesignGrid, ElevationsTakeTheHeightTheCalculationProposesAsDistancesDo)
{
    // Too low for the parts: by distances the calculation asks for at least
    // a height in the first field, by elevations for the pipe's elevation
    // at most so much ("2. Input value too big!"); the user takes either,
    // and the same support designs. The last needs a second proposal a
    // millimetre above the first.
    using zapra::tools::GridDesign;
    using zapra::tools::GridHeights;
    const GridDesign designs[] = {
        {101, 101.6, 20.0, 150.0, 1200.0, 200.0},
        {120, 88.9, 10.0, 0.0, 300.0, 100.0},
        {118, 355.6, 50.0, 50.0, 1200.0, 100.0},
    };
    for (const GridDesign &d : designs) {
        SCOPED_TRACE(d.label());
        double headroom[2] = {0.0, 0.0};
        for (GridHeights heights : {GridHeights::Distances, GridHeights::Elevations}) {
            GridDesign design = d;
            design.heights = heights;
            EXPECT_EQ(zapra::tools::calculateGridSupport(design), 0)
                << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
            EXPECT_TRUE(design.heightCorrected);
            EXPECT_GT(design.headroom, d.headroom);
            headroom[heights == GridHeights::Elevations] = design.headroom;
        }
        EXPECT_EQ(headroom[1], headroom[0]);
    }
}

TEST_F(DesignGrid, HeightsAsElevationsDesignAndDraw)
{
    // A catalogue whose configurations hold one elevation level each has
    // nothing to design by elevations: that is a fault of the catalogue.
    ASSERT_TRUE(CatalogueHasElevationLevels()) << "no configuration holds two elevation levels";
    RunGrid(zapra::tools::demoGrid(zapra::tools::GridHeights::Elevations), "elevations");
}

// The configurations whose form offers "Low profile design", over the grid's
// inputs with it ticked, through the same checks: where no spring follows the
// pipe the low-profile constant hanger is designed (hung from the steel or
// standing on it), and its drawing must show it in its place with every
// length over its span. The pass must reach those hangers, not only springs.
TEST_F(DesignGrid, WithLowProfileDesignTickedEverySupportIsDrawnAsDesigned)
{
    const GridFigures f =
        RunGrid(zapra::tools::demoLowProfileGrid(zapra::tools::GridHeights::Distances), "low profile, distances");
    EXPECT_GT(f.lowConstants, 0);
}

TEST_F(DesignGrid, WithLowProfileDesignTickedHeightsAsElevationsDesignAndDraw)
{
    const GridFigures f =
        RunGrid(zapra::tools::demoLowProfileGrid(zapra::tools::GridHeights::Elevations), "low profile, elevations");
    EXPECT_GT(f.lowConstants, 0);
}

TEST_F(DesignGrid, ALowProfileConstantHangersLinesAddUpToItsHeight)
{
    // "Low profile design" ticked where no spring follows the pipe: a hanger
    // hung from a top connection (102 at 10 kN moving 120 mm printed 95 +
    // 300 + 2040 + 150 = 2585 over the 2600 it spans: its line left out the
    // 15 mm blocking), one under a building connection (118) and one standing
    // on a clamp base (111). Each is drawn, in both views, with its lengths
    // over their spans and adding up to its height.
    using zapra::tools::GridDesign;
    const struct
    {
        int configuration;
        double diameter, load, movement, headroom;
    } cases[] = {
        {102, 114.3, 10.0, -120.0, 2600.0},
        {118, 114.3, 10.0, -120.0, 2600.0},
        {111, 114.3, 10.0, 100.0, 800.0},
    };
    for (const auto &c : cases) {
        GridDesign design{c.configuration, c.diameter, c.load, c.movement, c.headroom, 20.0};
        design.choices.lowProfile = true;
        SCOPED_TRACE(design.label());
        const int result = zapra::tools::calculateGridSupport(design);
        ASSERT_TRUE(result == 0 || result == 2) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        const long total = KFields.K_HOEHE_GES;
        ASSERT_TRUE(HasPart(Uebergabe1, u"18") || HasPart(Uebergabe1, u"19")) << "a low-profile constant hanger";
        ASSERT_TRUE(SaveAndReadBack());
        const zapra::tools::SupportRecordSet records = RecordsNow(GridFileName(design));
        WriteGridSetIfAsked(records, "Low profile " + design.label());
        EXPECT_EQ(SpanContradictionOf(records, false), "");
        EXPECT_EQ(SpanContradictionOf(records, true), "");
        const PrintedHeights printed = PrintedHeightsOf(records);
        EXPECT_TRUE(printed.laidOut);
        EXPECT_TRUE(HeightsAddUp(ChainFactsOf(c.configuration, records, printed, total)))
            << "height " << total << ", chain" << printed.chain;
    }
}

TEST_F(DesignGrid, EveryLowProfileLoadGroupOfTheDemoIsDrawnAndDimensionedAlike)
{
    // The demo's low-profile load groups (TXTTAB "LGI") over their loads,
    // hung from a top connection (102, type 180) and standing on a clamp
    // base (111, type 190): each design is drawn in both views with its
    // lengths over their spans and adding up to its height, and none of the
    // demo's low constant hangers is the type-19 variant that a fifth key
    // digit 3 or 4 stands for (the blocking on the other side, a connection
    // picture of its own).
    using zapra::tools::GridDesign;
    std::set<int> groups;
    QFile table(QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/assets/catalogue/TXTTAB.csv"));
    ASSERT_TRUE(table.open(QIODevice::ReadOnly));
    for (const QByteArray &line : table.readAll().split('\n'))
        if (line.startsWith("LGI,"))
            groups.insert(line.split(',')[1].toInt());
    ASSERT_FALSE(groups.empty());
    for (int group : groups)
        EXPECT_FALSE(group % 10 == 3 || group % 10 == 4) << "LGI group " << group;
    // The largest group carries no load the one below it does not (the
    // calculation takes no more than 100 kN); groups below 10 serve only a
    // configuration whose fourth letter is "A" (102 "SXHAESBH", not 111
    // "SXHRSLXH").
    const auto reachableFrom = [&](int least) {
        std::set<int> out(groups.lower_bound(least), std::prev(groups.end()));
        return out;
    };

    const struct
    {
        int configuration;
        double diameter, movement, headroom;
        const char16_t *type;
        int leastGroup;
    } cases[] = {
        {102, 114.3, -120.0, 2600.0, u"180", 9},
        {111, 323.9, 100.0, 1000.0, u"190", 10},
    };
    for (const auto &c : cases) {
        std::set<int> drawn;
        for (double load = 1.3; load < 100.0; load *= 1.08) {
            GridDesign design{c.configuration, c.diameter, load, c.movement, c.headroom, 20.0};
            design.choices.lowProfile = true;
            SCOPED_TRACE(design.label());
            const int result = zapra::tools::calculateGridSupport(design);
            if (result != 0 && result != 2)
                continue;
            const TUebergabe1Item *low = nullptr;
            for (const TUebergabe1Item &item : Uebergabe1.Items)
                if (std::u16string_view(item.TypeCode, 8).starts_with(c.type))
                    low = &item;
            if (low == nullptr)
                continue; // a spring still follows the pipe
            const std::u16string_view code(low->TypeCode, 8);
            const int group = (code[3] - u'0') * 10 + (code[4] - u'0');
            EXPECT_TRUE(code[4] != u'3' && code[4] != u'4') << "group " << group;
            const long total = KFields.K_HOEHE_GES;
            ASSERT_TRUE(SaveAndReadBack());
            const zapra::tools::SupportRecordSet records = RecordsNow(GridFileName(design));
            EXPECT_EQ(SpanContradictionOf(records, false), "") << "group " << group;
            EXPECT_EQ(SpanContradictionOf(records, true), "") << "group " << group;
            const PrintedHeights printed = PrintedHeightsOf(records);
            EXPECT_TRUE(printed.laidOut) << "group " << group;
            EXPECT_TRUE(HeightsAddUp(ChainFactsOf(c.configuration, records, printed, total)))
                << "group " << group << ", height " << total << ", chain" << printed.chain;
            drawn.insert(group);
        }
        EXPECT_EQ(drawn, reachableFrom(c.leastGroup)) << "configuration " << c.configuration;
    }
}

TEST_F(DesignGrid, EverySupportTheCalculationAcceptsIsSavedReadBackAndDrawn)
{
    const GridFigures f = RunGrid(zapra::tools::demoGrid(zapra::tools::GridHeights::Distances), "distances");
    const std::vector<GridDrawn> &drawnSupports = f.drawnSupports;

    if (qEnvironmentVariableIntValue("ZAPRA_UPDATE_GOLDEN") == 1) {
        // 24 of them, round the configurations, each time another size.
        const QString folder = QStringLiteral(ZAPRA_TEST_SOURCE_DIR "/tests/fixtures/supports/grid");
        QDir().mkpath(folder);
        std::map<int, std::vector<const GridDrawn *>> byConfiguration;
        for (const GridDrawn &s : drawnSupports)
            byConfiguration[s.design.configuration].push_back(&s);
        std::vector<const GridDrawn *> chosen;
        for (std::size_t round = 0; chosen.size() < 24; ++round) {
            bool any = false;
            for (auto &[configuration, list] : byConfiguration) {
                if (chosen.size() == 24)
                    break;
                // Spread over the list: the middle first, then the quarters.
                static const double at[] = {0.5, 0.15, 0.85, 0.3, 0.7};
                if (round >= std::size(at))
                    continue;
                const GridDrawn *pick = list[static_cast<std::size_t>(at[round] * static_cast<double>(list.size() - 1))];
                if (std::find(chosen.begin(), chosen.end(), pick) != chosen.end())
                    continue;
                chosen.push_back(pick);
                any = true;
            }
            if (!any && round >= 5)
                break;
        }
        for (const GridDrawn *s : chosen) {
            const std::string comment = "Grid design " + s->design.label() + ": configuration " +
                                        std::to_string(s->design.configuration) + " calculated, saved and read back.";
            QFile out(folder + QLatin1Char('/') + QString::fromStdString(s->records.name) + QStringLiteral(".support"));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(QByteArray::fromStdString(zapra::tools::formatSupportRecordSet(s->records, comment)));
        }
    }
}

} // namespace
