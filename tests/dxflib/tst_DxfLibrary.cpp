// The DXF picture library: a support drawn through the drawing library's
// entry (linked in, with product-group layouts of the test) comes back as
// DXF entities on the configured layers, in millimetres with y upwards and
// moved by the pan; measuring gives the extent those entities cover. The
// entities are read and audited by ezdxf.

#include "DrawEntryFixture.h"
#include "DxfAudit.h"
#include "SupportRecordSet.h"

#include "dxflib/DxfPicture.h"
#include "dxflib/ZapraDxf.h"
#include "draw/Rods.h"
#include "draw/SupportLayout.h"

#include <QString>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>
#include <vector>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

// An eye nut with a bolt circle, an arc, a note and a dimension line that
// only shows with the dimensions; a rod drawn dash-dot with its mirror
// image. The support is 60 wide (the dimension line at x -30 only with the
// dimensions) and 500 high.
constexpr const char *pictures = R"(
graphic 620120
  insertY 100
  heightStep 100
  markX 25
  dimensionX 60
  line -20 0 20 0
  line -20 100 20 100
  circle 0 50 10
  arc 0 50 0 90 15
  text -5 30 "M20"
  line -30 0 -30 100 mode=8
end
graphic 660420
  insertY 400
  heightStep 400
  markX 10
  dimensionX 60
  line 8 0 8 400 mode=1 style=2
end
)";

// Takes just the part number and drops the other two arguments, so one function can stand in for
// both product groups the test uses.
void placeEachPart(std::int32_t part, std::int32_t, std::int32_t) { placeTheCode(part); }

// Fills a fixed-width record field: the rest after the name is blanks, a name longer than the
// field is cut, and no terminating zero is written. CONT becomes four letters followed by blanks,
// and an empty name gives an all-blank field, which a test below uses for a layer without a name.
template <std::size_t N>
void setName(char16_t (&field)[N], std::u16string_view name)
{
    // Runs over the width of the field and not of the name, because the record starts out zeroed
    // and would otherwise keep zeros behind the name.
    for (std::size_t i = 0; i < N; ++i)
        field[i] = i < name.size() ? name[i] : u' ';
}

// The layer names differ from one another, so an entity that lands on the wrong layer shows up in
// the audit lines the tests compare.
TDxfCfgRec makeCfg()
{
    TDxfCfgRec cfg{};
    setName(cfg.LY_DWG_CONT, u"CONT");
    setName(cfg.LY_DWG_DASHDOT, u"DASHDOT");
    setName(cfg.LY_DWG_HIDDEN, u"HIDDEN");
    setName(cfg.LY_DIM, u"DIM");
    setName(cfg.LY_POSITION, u"POS");
    setName(cfg.LY_WELD, u"WELD");
    setName(cfg.LY_NOTATION, u"NOTE");
    setName(cfg.STK_LY, u"PARTS");
    // The four heights differ on purpose: a text written 4 high can have taken its height from
    // TXT_HIGH_NOT and from no other field here.
    cfg.TEXT_HIGH = 3;
    cfg.TXT_HIGH_NOT = 4;
    cfg.TXT_HIGH_DIM = 5;
    cfg.TXT_HIGH_POS = 6;
    return cfg;
}

// The layer names handed to the audit. They have to stay in step with makeCfg; its STK_LY name,
// PARTS, is not among them.
const QStringList layers = {"CONT", "DASHDOT", "HIDDEN", "DIM", "POS", "WELD", "NOTE"};

// A test changes call or cfg, calls run, then reads the result through items. The configuration
// and the text pointer live here, the records and the message buffer in the fixture's call.
class DxfLibrary : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        compilePictures(pictures);
        // The layouts are indexed by the first two digits of a part's code: 62012000 goes to 62
        // and 66042000 to 66. The first six digits, 620120 and 660420, name the graphics compiled
        // above.
        groupLayouts[62] = placeEachPart;
        groupLayouts[66] = placeEachPart;
        // Without the balloons the eye nut's note is the one text expected on the notation layer.
        // Tests that need the bare outline turn the dimensions off themselves.
        call.view.ShowPositions = 0;
        call.view.ShowDimensions = 1;
        call.parts = makeParts({{u"62012000", u"0000", u"01"}, {u"66042000", u"0400", u"02"}});
    }

    // One call of the entry with the current records. With bounds null it draws and hands out the
    // text; with a rectangle it measures and leaves the text null. The result is 0 for success,
    // negative for a warning and positive for a failure.
    std::int32_t run(TDrwRect *bounds)
    {
        // Cleared before each call, so that a pointer left by an earlier run cannot pass for the
        // result of this one.
        text = nullptr;
        // The message length is given in bytes, hence twice the number of 16-bit characters.
        return DxfLibraryEntry(&call.rods, call.dimensions, call.view, &call.parts, cfg, &text,
                               call.message.data(), static_cast<std::int32_t>(call.message.size() * 2), bounds);
    }

    // The text as its lines, group codes and values in turn. It is read up to its terminating zero
    // and copied, so the list stays valid over a later run; a null text gives a single empty item.
    QStringList items() const { return QString::fromUtf16(text).split(QStringLiteral("\r\n")); }

    TDxfCfgRec cfg = makeCfg();
    const char16_t *text = nullptr;
};

// Picks the audit lines that start with the prefix, in their order. The fields are joined by bars,
// so a prefix should end in one: without it DIM would also match a layer whose name merely begins
// that way.
QStringList ofKind(const QStringList &entities, const QString &prefix)
{
    QStringList out;
    for (const QString &e : entities)
        if (e.startsWith(prefix))
            out << e;
    return out;
}

} // namespace

TEST_F(DxfLibrary, ThePictureComesBackOnItsLayersInMillimetresWithYUp)
{
    ASSERT_EQ(run(nullptr), 0) << QString::fromStdU16String(call.messageText()).toStdString();
    ASSERT_NE(text, nullptr);
    const DxfAuditResult audit = auditDxfEntities(items(), layers);
    ASSERT_EQ(audit.errors, 0) << audit.output.toStdString();

    const QStringList entities = audit.entities;
    EXPECT_TRUE(entities.contains("LINE|CONT|-20.0000|0.0000|20.0000|0.0000")) << audit.output.toStdString();
    // The graphic's y of 100 runs downwards from the top of the support, so it comes out as -100.
    EXPECT_TRUE(entities.contains("LINE|CONT|-20.0000|-100.0000|20.0000|-100.0000"));
    EXPECT_TRUE(entities.contains("CIRCLE|CONT|0.0000|-50.0000|10.0000"));
    // The prefix stops after the radius: this checks the centre and the radius of the arc but not
    // its angles.
    EXPECT_EQ(ofKind(entities, "ARC|CONT|0.0000|-50.0000|15.0000").size(), 1) << audit.output.toStdString();
    // The rod from 100 to 500 and its mirror image, dash-dot.
    EXPECT_TRUE(entities.contains("LINE|DASHDOT|8.0000|-100.0000|8.0000|-500.0000")) << audit.output.toStdString();
    // The mirror image changes the sign of x alone, from 8 to -8.
    EXPECT_TRUE(entities.contains("LINE|DASHDOT|-8.0000|-100.0000|-8.0000|-500.0000"));
    // The dimension line only shows with the dimensions and goes on their layer.
    EXPECT_TRUE(entities.contains("LINE|DIM|-30.0000|0.0000|-30.0000|-100.0000")) << audit.output.toStdString();
    const QStringList notes = ofKind(entities, "TEXT|NOTE|");
    ASSERT_EQ(notes.size(), 1) << audit.output.toStdString();
    EXPECT_TRUE(notes[0].endsWith("|M20"));
    // The fields are kind, layer, x, y, height, so index 4 is the height, here that of
    // TXT_HIGH_NOT.
    EXPECT_EQ(notes[0].section(QLatin1Char('|'), 4, 4), QStringLiteral("4.0000")) << "the notation height";

    call.view.ShowDimensions = 0;
    ASSERT_EQ(run(nullptr), 0);
    EXPECT_TRUE(ofKind(auditDxfEntities(items(), layers).entities, "LINE|DIM|").isEmpty());
}

TEST_F(DxfLibrary, TheMeasuredExtentMovedByThePanIsTheBoundingBox)
{
    // With the dimensions on, the line at x -30 would widen the extent beyond the -20 expected
    // below.
    call.view.ShowDimensions = 0;
    TDrwRect measured{};
    ASSERT_EQ(run(&measured), 0);
    EXPECT_EQ(text, nullptr) << "measuring makes no text";
    // The eye nut's lines from -20 to 20 set the width, as the rod at 8 and -8 lies inside them.
    // The height is the two height steps, 100 and 400. In this rectangle y runs downwards, so
    // Bottom is the larger value.
    EXPECT_NEAR(measured.Left, -20.0, 0.01);
    EXPECT_NEAR(measured.Right, 20.0, 0.01);
    EXPECT_NEAR(measured.Top, 0.0, 0.01);
    EXPECT_NEAR(measured.Bottom, 500.0, 0.01);

    // Placed so that the picture starts at (1000, -200).
    const double X = 1000.0;
    const double Y = 200.0;
    // The pan is a whole number: 1000 - (-20) gives 1020 across and 200 - 0 gives 200 down. The
    // cast drops a fraction, so the comparison with X and Y below holds because these edges are
    // whole.
    call.view.PanX = static_cast<std::int32_t>(X - measured.Left);
    call.view.PanY = static_cast<std::int32_t>(Y - measured.Top);
    ASSERT_EQ(run(nullptr), 0);
    const DxfAuditResult audit = auditDxfEntities(items(), layers);
    ASSERT_EQ(audit.errors, 0) << audit.output.toStdString();
    // The box reads least x, least y, greatest x, greatest y with y upwards. Top and bottom
    // therefore swap: the least y is -(500 + 200) = -700 and the greatest is -200, while x runs
    // from 1000 to 1040.
    const QStringList box = audit.bbox.split(QLatin1Char('|'));
    ASSERT_EQ(box.size(), 4) << audit.output.toStdString();
    EXPECT_NEAR(box[0].toDouble(), X, 0.01);
    EXPECT_NEAR(box[1].toDouble(), -(measured.Bottom + call.view.PanY), 0.01);
    EXPECT_NEAR(box[2].toDouble(), measured.Right + call.view.PanX, 0.01);
    EXPECT_NEAR(box[3].toDouble(), -Y, 0.01);
}

/// Demo supports with their dimensions, balloons and weld texts: measured,
/// then drawn moved by the pan, every entity ezdxf reads, texts included,
/// lies in the measured extent, and the extent is no wider than that.
TEST_F(DxfLibrary, DemoSupportsLieInTheirMeasuredExtentTextsIncluded)
{
    for (const char *name : {"calc-101", "bracket-two-rods", "clamp-base-welded"}) {
        SCOPED_TRACE(name);
        zapra::tools::SupportRecordSet set = zapra::tools::readSupportRecordSet(
            (sourceDir() + QStringLiteral("/tests/fixtures/supports/%1.support").arg(QLatin1String(name))).toStdString());
        zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
        // Clears what the previous support left in the entry's state; the layouts and the two-rod
        // correction are set again after it.
        resetEntryState();
        installBuiltLayouts(groupLayouts);
        twoRodStartCorrection = correctTwoRodStart;
        // The records of the support replace all those the set-up made, the view with its graphic
        // folder included.
        call.rods = set.rods;
        call.dimensions = set.dimensions;
        call.view = set.view;
        call.parts = set.parts;
        TDrwRect measured{};
        // Warnings come back negative and still count as measured, so anything up to 0 is
        // accepted.
        ASSERT_LE(run(&measured), 0) << QString::fromStdU16String(call.messageText()).toStdString();
        ASSERT_LT(measured.Left, measured.Right);

        // These edges need not be whole. A left edge of -30.5 gives a pan of 1030 and lands at
        // 999.5, which is why the checks below add the pan to the measured edge and do not expect
        // 1000 itself.
        call.view.PanX = static_cast<std::int32_t>(1000.0 - measured.Left);
        call.view.PanY = static_cast<std::int32_t>(200.0 - measured.Top);
        ASSERT_LE(run(nullptr), 0);
        const DxfAuditResult audit = auditDxfEntities(items(), layers);
        ASSERT_EQ(audit.errors, 0) << audit.output.toStdString();
        // Without a text in the drawing the comparison below would say nothing about texts.
        ASSERT_FALSE(ofKind(audit.entities, "TEXT|").isEmpty()) << audit.output.toStdString();
        // The box that counts the texts in. Comparing all four edges from both sides catches an
        // extent that is too wide as well as one that is too narrow.
        const QStringList box = audit.textBbox.split(QLatin1Char('|'));
        ASSERT_EQ(box.size(), 4) << audit.output.toStdString();
        // ezdxf's y runs upwards.
        EXPECT_NEAR(box[0].toDouble(), measured.Left + call.view.PanX, 1.0);
        EXPECT_NEAR(box[1].toDouble(), -(measured.Bottom + call.view.PanY), 1.0);
        EXPECT_NEAR(box[2].toDouble(), measured.Right + call.view.PanX, 1.0);
        EXPECT_NEAR(box[3].toDouble(), -(measured.Top + call.view.PanY), 1.0);
    }
}

namespace {

struct DxfTextBox
{
    QString text;
    double minX, minY, maxX, maxY;
};

/// The boxes of the texts on `layer` of an audit, y upwards as ezdxf reads
/// them, at the height the file writes (the box the library measures with).
std::vector<DxfTextBox> textBoxesOn(const QStringList &entities, const QString &layer)
{
    std::vector<DxfTextBox> out;
    for (const QString &e : ofKind(entities, "TEXT|" + layer + "|")) {
        const QStringList f = e.split(QLatin1Char('|'));
        zapra::dxf::Entity text;
        text.kind = zapra::dxf::Entity::Kind::Text;
        text.horizontal = f[6].toInt();
        text.vertical = f[7].toInt();
        // In DXF a text with any alignment other than left on the baseline is placed by its second
        // point, fields 8 and 9; otherwise the first point, fields 2 and 3, holds.
        const bool aligned = text.horizontal != 0 || text.vertical != 0;
        // The library's entities count y downwards, so the sign is turned on the way in and turned
        // back for the corners below.
        text.points = {{(aligned ? f[8] : f[2]).toDouble(), -(aligned ? f[9] : f[3]).toDouble()}};
        text.rotation = f[5].toDouble();
        // A text may contain bars itself. Everything from field 10 on belongs to it and is joined
        // again, so A|B does not lose its second half.
        text.text = f.mid(10).join(QLatin1Char('|')).toStdU16String();
        // The limits start inside out, so the first corner replaces all four. For a rotated text
        // the result is the upright box around its corners.
        DxfTextBox box{f.mid(10).join(QLatin1Char('|')), 1e30, 1e30, -1e30, -1e30};
        for (const zapra::gdi::PointF &p : zapra::dxf::textBox(text, f[4].toDouble())) {
            box.minX = std::min(box.minX, p.x);
            box.maxX = std::max(box.maxX, p.x);
            box.minY = std::min(box.minY, -p.y);
            box.maxY = std::max(box.maxY, -p.y);
        }
        out.push_back(box);
    }
    return out;
}

} // namespace

/// The dimensions of a support are laid out for their numbers at the height
/// the file writes them, as a sheet lays them out for its font: the segment
/// column and the outer column of the total height stand far enough apart
/// that no number is crossed by a dimension line of the other column.
TEST_F(DxfLibrary, DimensionNumbersStandClearOfTheOtherColumnAtTheWrittenHeight)
{
    for (const char *name : {"calc-118", "calc-101", "bracket-two-rods"})
        for (const std::int32_t height : {5, 12}) {
            SCOPED_TRACE(std::string(name) + " at text height " + std::to_string(height));
            zapra::tools::SupportRecordSet set = zapra::tools::readSupportRecordSet(
                (sourceDir() + QStringLiteral("/tests/fixtures/supports/%1.support").arg(QLatin1String(name)))
                    .toStdString());
            zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
            resetEntryState();
            installBuiltLayouts(groupLayouts);
            twoRodStartCorrection = correctTwoRodStart;
            call.rods = set.rods;
            call.dimensions = set.dimensions;
            call.view = set.view;
            // The record's own view may differ, so the dimensions are forced on and the balloons
            // off.
            call.view.ShowDimensions = 1;
            call.view.ShowPositions = 0;
            call.parts = set.parts;
            cfg.TXT_HIGH_DIM = height;
            ASSERT_LE(run(nullptr), 0) << QString::fromStdU16String(call.messageText()).toStdString();
            const DxfAuditResult audit = auditDxfEntities(items(), layers);
            ASSERT_EQ(audit.errors, 0) << audit.output.toStdString();

            // An upright dimension line, with y1 the lower end and y2 the upper one.
            struct Vertical
            {
                double x, y1, y2;
            };
            std::vector<Vertical> lines;
            std::set<long> columns;
            for (const QString &e : ofKind(audit.entities, "LINE|DIM|")) {
                const QStringList f = e.split(QLatin1Char('|'));
                const double x1 = f[2].toDouble(), y1 = f[3].toDouble(), x2 = f[4].toDouble(), y2 = f[5].toDouble();
                // Keeps upright lines longer than 1 mm; level, slanted and very short lines are
                // passed over.
                if (std::fabs(x1 - x2) < 1e-6 && std::fabs(y1 - y2) > 1.0) {
                    lines.push_back({x1, std::min(y1, y2), std::max(y1, y2)});
                    // Columns are told apart by tenths of a millimetre, so several lines at x
                    // -60.0 count as the one column -600 in spite of small rounding differences.
                    columns.insert(std::lround(x1 * 10.0));
                }
            }
            const std::vector<DxfTextBox> numbers = textBoxesOn(audit.entities, "DIM");
            // With fewer than two columns or three numbers the search for crossings would pass
            // without having tested anything.
            ASSERT_GE(columns.size(), 2u) << audit.output.toStdString();
            ASSERT_GE(numbers.size(), 3u) << audit.output.toStdString();
            const double margin = 0.05 * height;
            std::string crossed;
            for (const DxfTextBox &t : numbers)
                for (const Vertical &l : lines) {
                    // A line counts when it lies inside the number's box by more than the margin.
                    // At height 5 the margin is 0.25: for a box from x 10 to 30 a line at 10.2
                    // only touches it, one at 10.3 crosses it. Every line is tried, those of the
                    // number's own column too.
                    const bool across = t.minX + margin < l.x && l.x < t.maxX - margin;
                    // The line and the box must also share more than the margin in y, so a line
                    // that ends at the edge of a number does not count.
                    const bool along = std::max(t.minY, l.y1) < std::min(t.maxY, l.y2) - margin;
                    if (across && along)
                        crossed += "\n  \"" + t.text.toStdString() + "\" (x " + std::to_string(t.minX) + ".." +
                                   std::to_string(t.maxX) + ") crossed by the line at x " + std::to_string(l.x) +
                                   " from y " + std::to_string(l.y1) + " to " + std::to_string(l.y2);
                }
            EXPECT_TRUE(crossed.empty()) << crossed;
        }
}

/// A text's box follows its alignment and rotation as ezdxf's does.
TEST(DxfEntities, TextBoxesFollowAlignmentAndRotation)
{
    TDxfCfgRec cfg = makeCfg();
    // At height 2 the two descents are about 0.67 and 0.92, so a tolerance of 0.3 covers the
    // difference. It grows with the height, and a larger value here would need a wider tolerance.
    cfg.TXT_HIGH_NOT = 2;
    const struct
    {
        int horizontal, vertical;
        double rotation;
    } cases[] = {{0, 0, 0.0}, {0, 1, 0.0}, {1, 1, 0.0}, {2, 0, 0.0}, {2, 3, 90.0}, {1, 3, 90.0}, {0, 0, 30.0}};
    QStringList items;
    std::vector<zapra::dxf::Entity> entities;
    for (const auto &c : cases) {
        zapra::dxf::Entity text;
        text.kind = zapra::dxf::Entity::Kind::Text;
        text.line = zapra::dxf::LineKind::Text;
        text.points = {{10.0, -20.0}};
        text.text = u"ABCD";
        text.horizontal = c.horizontal;
        text.vertical = c.vertical;
        text.rotation = c.rotation;
        const TDrwRect ours = zapra::dxf::extentOf({text}, cfg);
        const DxfAuditResult audit = auditDxfEntities(
            QString::fromStdU16String(zapra::dxf::entityText({text}, cfg, 0.0, 0.0)).split(QStringLiteral("\r\n")),
            layers);
        const QStringList box = audit.textBbox.split(QLatin1Char('|'));
        ASSERT_EQ(box.size(), 4) << audit.output.toStdString();
        const std::string trace = std::to_string(c.horizontal) + "/" + std::to_string(c.vertical) + "/" +
                                  std::to_string(c.rotation);
        // ezdxf puts the descent a third of the height below the baseline,
        // the drawings' face 0.46: 0.25 mm apart at this height.
        EXPECT_NEAR(box[0].toDouble(), ours.Left, 0.3) << trace;
        EXPECT_NEAR(box[1].toDouble(), -ours.Bottom, 0.3) << trace;
        EXPECT_NEAR(box[2].toDouble(), ours.Right, 0.3) << trace;
        EXPECT_NEAR(box[3].toDouble(), -ours.Top, 0.3) << trace;
    }
}

TEST_F(DxfLibrary, FailuresGiveTheirRangesAndTexts)
{
    // An all-blank folder counts as no folder.
    std::fill(std::begin(call.view.GraphicFolder), std::end(call.view.GraphicFolder), u' ');
    EXPECT_EQ(run(nullptr), 1);
    EXPECT_EQ(call.messageText(), u"Path not set!");

    // A fresh view with a folder that does not exist. The result is 1 again, so it is the message
    // that tells the two failures apart.
    call.view = makeView((folder() + QStringLiteral("/nothing-here")).toStdU16String());
    EXPECT_EQ(run(nullptr), 1);
    EXPECT_NE(call.messageText().find(u"graphic database not found"), std::u16string::npos);

    call.view = makeView(folder().toStdU16String());
    // The first part still has its graphic; the second asks for 660990, which the compiled
    // pictures do not contain.
    call.parts = makeParts({{u"62012000", u"0000", u"01"}, {u"66099000", u"0400", u"02"}});
    const std::int32_t missing = run(nullptr);
    EXPECT_GE(missing, 100000);
    EXPECT_LE(missing, 600000);
    EXPECT_EQ(call.messageText(), u"graphic not found: 660990");
}

TEST_F(DxfLibrary, TheDrawingLibrarysWarningsAreSuccess)
{
    // Two rods 1 mm apart: the width warning. The fixture's layouts have no
    // two-rod start, so the parts are placed in the main view (bearing code
    // R); a support of which nothing is placed would be a failure.
    call.view.SuspensionCode[0] = u'D';
    call.view.BearingCode[0] = u'R';
    call.dimensions.Span = 1;
    const std::int32_t result = run(nullptr);
    EXPECT_EQ(result, -100001);
    // A warning still hands out the drawing, so a caller has to look at the sign of the result and
    // not just at whether it is 0.
    EXPECT_NE(text, nullptr);
}

TEST(DxfEntities, LayerNamesAndTextsCannotBreakTheGroupPairs)
{
    TDxfCfgRec cfg = makeCfg();
    // The outer blanks are dropped, while the carriage return and the line feed each become a
    // blank: that gives NO and TE with two blanks between them.
    setName(cfg.LY_NOTATION, u" NO\r\nTE ");
    zapra::dxf::Entity text;
    text.kind = zapra::dxf::Entity::Kind::Text;
    text.line = zapra::dxf::LineKind::Text;
    text.points = {{1.0, 2.0}};
    // The length is given because the string holds a zero, at which a plain literal would end: 14
    // characters before it, the zero itself and 3 after it make 18.
    text.text = std::u16string(u"two\r\nlines\tand\0nul", 18);
    // Kind and line are left at their defaults, which give a line on the layer of LY_DWG_CONT.
    // That name is blank here, and the entity goes to layer 0, which every DXF drawing has.
    zapra::dxf::Entity blankLayer;
    blankLayer.points = {{0.0, 0.0}, {1.0, 1.0}};
    setName(cfg.LY_DWG_CONT, u"");
    const std::u16string out = zapra::dxf::entityText({text, blankLayer}, cfg, 0.0, 0.0);
    // A line break left in a name or a text would add an item to this list and shift each later
    // code and value against the other.
    const DxfAuditResult audit =
        auditDxfEntities(QString::fromStdU16String(out).split(QStringLiteral("\r\n")), {"NO  TE"});
    ASSERT_EQ(audit.errors, 0) << audit.output.toStdString();
    ASSERT_EQ(audit.entities.size(), 2) << audit.output.toStdString();
    EXPECT_TRUE(audit.entities[0].startsWith("TEXT|NO  TE|1.0000|-2.0000|")) << audit.output.toStdString();
    EXPECT_TRUE(audit.entities[0].endsWith("|two  lines and nul"));
    EXPECT_TRUE(audit.entities[1].startsWith("LINE|0|"));
}

TEST(DxfLibraryBinary, ExportsOnlyItsEntryAndAnswersWithoutAFolder)
{
    const std::string path = (binDir() + QStringLiteral("/libZapraDxf.so")).toStdString();
    // RTLD_NOW resolves the library's functions at once, so a missing one fails here and not in
    // the middle of the call. RTLD_LOCAL keeps its names apart from the entry linked into this
    // program.
    void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto entry = reinterpret_cast<DxfLibraryEntry_t>(dlsym(handle, "DxfLibraryEntry"));
    ASSERT_NE(entry, nullptr);
    TUebergabe1 parts{};
    TUebergabe2 view{};
    TUebergabe3 dimensions{};
    TUebergabe4 rods{};
    char16_t message[64] = {};
    // Starts out not null, so that the null found afterwards shows the entry has cleared it.
    const char16_t *text = u"x";
    // All records are zeroed, so the folder is zeros here and not blanks, and the answer is the
    // same. The message length is again in bytes, 128 for 64 characters.
    EXPECT_EQ(entry(&rods, dimensions, view, &parts, makeCfg(), &text, message, sizeof message, nullptr), 1);
    EXPECT_EQ(std::u16string(message), u"Path not set!");
    EXPECT_EQ(text, nullptr);
    // The function pointer must not be used after this; the checks that follow read the file
    // itself.
    dlclose(handle);

    const ProcessResult nm =
        runProcess(QStringLiteral("nm"), {QStringLiteral("-D"), QStringLiteral("--defined-only"), QString::fromStdString(path)});
    QStringList exported;
    // A line of nm holds address, type and name. T marks a global function, so other kinds of
    // symbol do not enter the comparison.
    for (const QString &line : nm.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        if (line.section(QLatin1Char(' '), 1, 1) == QLatin1String("T"))
            exported << line.section(QLatin1Char(' '), 2);
    EXPECT_EQ(exported, QStringList{QStringLiteral("DxfLibraryEntry")}) << nm.out.toStdString();

    const ProcessResult readelf = runProcess(QStringLiteral("readelf"), {QStringLiteral("-d"), QString::fromStdString(path)});
    EXPECT_FALSE(readelf.out.contains(QStringLiteral("Qt6"))) << readelf.out.toStdString();
    // This also guards the check before it: if readelf gave no output, the absence of Qt would
    // pass, but this line would fail.
    EXPECT_TRUE(readelf.out.contains(QStringLiteral("libDraw.so"))) << readelf.out.toStdString();
}
