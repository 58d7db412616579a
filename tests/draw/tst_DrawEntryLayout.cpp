// The entry with pictures in the draw list: product-group layouts of the
// test place each part's picture, so that measuring, fitting, drawing,
// reuse of a layout, missing pictures and warnings can be followed through
// the same C entry that libDraw.so exports.

#include "DrawEntryFixture.h"

#include "draw/LayoutState.h"
#include "draw/WorkingRecords.h"
#include "platform/gdi/RecordingDeviceContext.h"

#include <QFile>

#include <gtest/gtest.h>

#include <string>

using namespace zapra::draw;
using namespace zapra::test;
namespace gdi = zapra::gdi;

namespace {

// An eye nut 40 wide and 100 high, a rod 16 wide and 400 long under it: the
// support is 40 wide and 500 high. Its picture in an 800 × 400 window is
// limited by the height: 0.8 device units per millimetre.
constexpr const char *pictures = R"(
graphic 620120
  insertY 100
  heightStep 100
  markX 25
  dimensionX 60
  line -20 0 20 0
  line -20 100 20 100
end
graphic 660420
  insertY 400
  heightStep 400
  markX 10
  dimensionX 60
  line 8 0 8 400 mode=1
end
)";

// Counts layouts, not parts. The layout table takes plain functions without captures, so the
// counter and the name below are globals that the tests set.
int layouts = 0;
std::string missingName;

// Part 0 stands for the start of a layout, so a support of two parts still counts once.
void placeEachPart(std::int32_t part, std::int32_t, std::int32_t)
{
    if (part == 0)
        ++layouts;
    placeTheCode(part);
}

// Counts before placing, so that a layout that fails on the missing picture is counted too.
void placeMissing(std::int32_t, std::int32_t, std::int32_t)
{
    ++layouts;
    placeGraphic(0, missingName);
}

// Changes a working record during the layout, which lets a test see whether a reused layout brings
// that change back.
void turnHanger(std::int32_t part, std::int32_t group, std::int32_t code)
{
    placeEachPart(part, group, code);
    workingView.RotateHanger = 1;
}

class DrawEntryLayout : public LinkedEntryFixture
{
protected:
    void SetUp() override
    {
        LinkedEntryFixture::SetUp();
        layouts = 0;
        compilePictures(pictures);
        // The table is indexed by the first two digits of the type code: 62012000 goes to 62 and
        // 66042000 to 66.
        groupLayouts[62] = placeEachPart;
        groupLayouts[66] = placeEachPart;
        // Positions and dimensions are switched off so that the recorded lines are those of the
        // pictures alone.
        call.view.ShowPositions = 0;
        call.view.ShowDimensions = 0;
        call.parts = makeParts({{u"62012000", u"0000", u"01"}, {u"66042000", u"0400", u"02"}});
    }

    // No device context and a scale of zero make the entry measure; it returns the fitted scale
    // through the pointer.
    double measure()
    {
        double scale = 0.0;
        EXPECT_EQ(draw(nullptr, &scale), 0) << std::string(call.messageText().begin(), call.messageText().end());
        return scale;
    }

    /// The recorded lines as "x1,y1 x2,y2" in logical units.
    std::vector<std::string> lines() const
    {
        std::vector<std::string> out;
        // Points 0 and 1 are the start and the end of the line.
        for (const gdi::RecordedCall &c : dc.callsOf(gdi::RecordedCall::Kind::LineTo))
            out.push_back(std::to_string(c.points[0].x) + "," + std::to_string(c.points[0].y) + " " +
                          std::to_string(c.points[1].x) + "," + std::to_string(c.points[1].y));
        return out;
    }
};

TEST_F(DrawEntryLayout, MeasuringReturnsTheFittedScaleAndTheExtents)
{
    call.message[0] = u'x';
    // The height allows 400 / 500 = 0.8 and the width 800 / 40 = 20; the smaller one fits both
    // ways.
    EXPECT_DOUBLE_EQ(measure(), 0.8);
    // Y grows downwards from the top of the eye nut, and x is measured from the axis, so the 40 of
    // width lie between -20 and 20.
    EXPECT_EQ(call.extents.Top, 0.0F);
    EXPECT_EQ(call.extents.Left, -20.0F);
    EXPECT_EQ(call.extents.Bottom, 500.0F);
    EXPECT_EQ(call.extents.Right, 20.0F);
    EXPECT_EQ(call.message[0], u'x');
    EXPECT_TRUE(dc.calls().empty());
}

TEST_F(DrawEntryLayout, AMeasuredScaleIsDrawnExactlyWhateverTheZoom)
{
    double scale = measure();
    // Fitting with this zoom would give 2.4; the scale passed in must win.
    call.view.Zoom = 3.0F;
    ASSERT_EQ(draw(&dc, &scale), 0);
    EXPECT_EQ(scale, 0.8);
    // The axis lies in the middle of the 800 wide window. The drawing fills the height, 500 × 0.8
    // = 400, so it starts at 0.
    EXPECT_EQ(dc.viewportOrg(), (gdi::Point{400, 0}));
    // The eye nut's lines and the rod with its mirror image, at 0.8.
    const std::vector<std::string> expected = {"-16,0 16,0", "-16,80 16,80", "6,80 6,400", "-6,80 -6,400"};
    // Worked at 0.8: x 20 gives 16, y 100 gives 80 and y 500 gives 400; the rod's x of 8 gives
    // 6.4, which becomes 6.
    EXPECT_EQ(lines(), expected);
    EXPECT_EQ(drawCanvas, nullptr) << "the canvas is released";
}

TEST_F(DrawEntryLayout, TheFitTableThroughTheEntry)
{
    // At a quarter turn the length of 500 lies along the window's width, so 800 / 500 = 1.6. At 45
    // degrees the limit is 400 × cos 45° = 282.84, divided by 500. Zoom multiplies the fitted
    // scale: 0.8 × 2 = 1.6.
    const struct
    {
        const char *what;
        std::int32_t angle;
        float zoom;
        double scale;
    } cases[] = {
        {"upright", 0, 1.0F, 0.8},
        {"zoom 2", 0, 2.0F, 1.6},
        {"a quarter turn", 90, 1.0F, 1.6},
        {"45 degrees", 45, 1.0F, 282.842712474619 / 500.0},
        {"three quarters", 270, 1.0F, 1.6},
        {"minus a quarter", -90, 1.0F, 1.6},
    };
    for (const auto &c : cases) {
        call.view.Angle = c.angle;
        call.view.Zoom = c.zoom;
        EXPECT_NEAR(measure(), c.scale, 1e-6) << c.what;
    }
    EXPECT_EQ(layouts, 1) << "angle and zoom never lay out again";
}

TEST_F(DrawEntryLayout, PanMovesTheDrawingByThousandthsOfTheWindow)
{
    ASSERT_EQ(draw(&dc), 0);
    const gdi::Point plain = dc.viewportOrg();
    call.view.PanX = 100;
    call.view.PanY = -1000;
    ASSERT_EQ(draw(&dc), 0);
    // 100 thousandths of 800 are 80 and 1000 thousandths of 400 are 400. The pan is subtracted
    // from the origin, so a positive PanX moves the drawing left and a negative PanY moves it
    // down.
    EXPECT_EQ(dc.viewportOrg(), (gdi::Point{plain.x - 80, plain.y + 400}));
}

TEST_F(DrawEntryLayout, TheLayoutIsMadeOncePerInput)
{
    ASSERT_EQ(draw(&dc), 0);
    ASSERT_EQ(draw(&dc), 0);
    call.view.Angle = 30;
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(layouts, 1);

    // The length goes from 0400 to 1400. The changes from here on are left in place, so each call
    // differs from the one before it in a single field.
    call.parts.Items[1].LengthText[0] = u'1';
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(layouts, 2) << "a changed length";
    call.view.Padding777 = 1;
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(layouts, 3) << "a changed padding byte";
    call.dimensions.PageScale = 0.25F;
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(layouts, 4) << "the page scale is hashed although nothing reads it";
}

TEST_F(DrawEntryLayout, AnotherGraphicFolderLaysOutAgain)
{
    ASSERT_EQ(draw(&dc), 0);
    // The same database under another name: the index offsets of one folder
    // are never used with the data of another.
    QTemporaryDir other;
    ASSERT_TRUE(QFile::copy(folder() + QStringLiteral("/graphic.idx"), other.filePath(QStringLiteral("graphic.idx"))));
    ASSERT_TRUE(QFile::copy(folder() + QStringLiteral("/graphic.dat"), other.filePath(QStringLiteral("graphic.dat"))));
    call.view = makeView(other.path().toStdU16String());
    // makeView builds a new view, so the switches that SetUp turned off are turned off again.
    call.view.ShowPositions = 0;
    call.view.ShowDimensions = 0;
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(layouts, 2);
}

TEST_F(DrawEntryLayout, AMissingPictureAnswersWithTheNumberItsNameBeginsWith)
{
    // Leading blanks are skipped and the digits that follow become the result. Where they give no
    // usable number, the result is 1 with a prefixed message: no digits, zero (which would read as
    // success), a negative number, 100002 (which is also a warning code) or a value beyond 32
    // bits. The last row shows a Latin-1 byte turning into its UTF-16 character.
    const struct
    {
        std::string name;
        std::int32_t result;
        std::u16string message;
    } cases[] = {
        {"792000-500S", 792000, u"792000-500S"},
        {"  620999", 620999, u"  620999"},
        {"1-X", 1, u"1-X"},
        {"ABC", 1, u"graphic not found: ABC"},
        {"0000", 1, u"graphic not found: 0000"},
        {"-62", 1, u"graphic not found: -62"},
        {"100002", 1, u"graphic not found: 100002"},
        {"99999999999", 1, u"graphic not found: 99999999999"},
        {"79\xE9", 79, u"79\u00E9"},
    };
    groupLayouts[62] = placeMissing;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        missingName = c.name;
        layouts = 0;
        // Cleared so that a text from the previous case cannot satisfy this one.
        call.message.assign(call.message.size(), u'\0');
        EXPECT_EQ(draw(&dc), c.result);
        EXPECT_EQ(call.messageText(), c.message);
        EXPECT_EQ(layoutResultCode, c.result);
        // The same input again: a kept layout would leave the counter at 1.
        draw(&dc);
        EXPECT_EQ(layouts, 2) << "a missing picture makes the next call lay out again";
    }
    EXPECT_TRUE(dc.calls().empty()) << "nothing drawn";
}

TEST_F(DrawEntryLayout, ANewLayoutIsMeasuredEvenWhenItsFirstCallFailedLater)
{
    EXPECT_DOUBLE_EQ(measure(), 0.8);
    const QString data = folder() + QStringLiteral("/graphic.dat");
    const QByteArray bytes = readAll(data);
    ASSERT_TRUE(QFile::remove(data));
    // A support half as high: laid out, but graphic.dat is missing.
    call.parts = makeParts({{u"62012000", u"0000", u"01"}});
    // This call lays out the shorter support and then fails, so the layout is new while the last
    // measured extents still belong to the old one.
    EXPECT_EQ(draw(nullptr, nullptr), 1);
    QFile file(data);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    // 400 / 100 = 4.0; extents left over from the first measurement would give 0.8 again.
    EXPECT_DOUBLE_EQ(measure(), 4.0) << "the eye nut alone, 100 high";
    EXPECT_EQ(call.extents.Bottom, 100.0F);
    // One layout from the first measurement and one from the failed call; the last measurement
    // reuses the latter.
    EXPECT_EQ(layouts, 2);
}

TEST_F(DrawEntryLayout, AReusedLayoutDrawsWithTheRecordsAsTheLayoutLeftThem)
{
    groupLayouts[62] = turnHanger;
    ASSERT_EQ(draw(&dc), 0);
    // The caller's view does not set this; the value comes from turnHanger by way of the working
    // view.
    EXPECT_EQ(graphicsRecordFields.RotateHanger, 1);
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(layouts, 1);
    // No layout function ran in this call, so the value must have been kept along with the layout.
    EXPECT_EQ(graphicsRecordFields.RotateHanger, 1) << "the second call draws what the first drew";
}

TEST_F(DrawEntryLayout, AnEmptyDrawingDrawsNothing)
{
    call.parts = makeParts({});
    EXPECT_EQ(draw(&dc), 0);
    EXPECT_TRUE(dc.calls().empty());
    EXPECT_EQ(call.extents.Right - call.extents.Left, 0.0F);
    double scale = 0.0;
    EXPECT_EQ(draw(nullptr, &scale), 0);
    // An empty drawing has no extent to fit to the window, so the scale is reported as 1.
    EXPECT_EQ(scale, 1.0);
}

TEST_F(DrawEntryLayout, FailuresOfALayoutBecomeResultOne)
{
    // The text of a standard exception becomes the message; a thrown value of another type, as
    // below, gets a fixed text.
    groupLayouts[66] = [](std::int32_t, std::int32_t, std::int32_t) { throw std::logic_error("rod layout failed"); };
    EXPECT_EQ(draw(&dc), 1);
    EXPECT_EQ(call.messageText(), u"rod layout failed");
    groupLayouts[66] = [](std::int32_t, std::int32_t, std::int32_t) { throw 42; };
    // The input is unchanged, and the new layout function still runs because the failed layout was
    // not kept.
    EXPECT_EQ(draw(&dc), 1);
    EXPECT_EQ(call.messageText(), u"draw.dll: Unknown error occured!");
    // The canvas and both file pointers are globals; an exception must not leave them set for the
    // next call.
    EXPECT_EQ(drawCanvas, nullptr);
    EXPECT_EQ(graphicIndexFile, nullptr);
    EXPECT_EQ(graphicDataFile, nullptr);
}

TEST_F(DrawEntryLayout, Warnings)
{
    // The eye nut's mark lies 25 right of its rod, its dimension line 60
    // beside the left rod: overlap when 0.9 × span < 2 × 25 + ... − span.
    const struct
    {
        const char *what;
        const char16_t *suspension;
        const char16_t *bearing;
        std::int32_t span;
        std::uint8_t printing;
        std::int32_t clampBase;
        std::int32_t insulation;
        std::int32_t result;
    } cases[] = {
        {"parts could overlap", u"D", u" ", 40, 0, 0, 0, 100001},
        {"printing: no warning", u"D", u" ", 40, 1, 0, 0, 0},
        {"one rod: no warning", u"T", u" ", 40, 0, 0, 0, 0},
        {"wide enough", u"D", u" ", 400, 0, 0, 0, 0},
        {"clamp base over the rods", u"D", u"R", 400, 0, -400, 0, 100002},
        {"rods inside the insulation", u"D", u"R", 400, 0, 0, 100, 100003},
        {"clamp base clear", u"D", u"R", 400, 0, 0, 0, 0},
    };
    // Static, so that the lambda below can read it without a capture, which the layout table would
    // not accept.
    static std::int32_t clampBase = 0;
    groupLayouts[62] = [](std::int32_t part, std::int32_t, std::int32_t) {
        wViewBed = 2;
        placeTheCode(part);
        clampBaseWidth = clampBase;
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        setPadded(call.view.SuspensionCode, c.suspension);
        setPadded(call.view.BearingCode, c.bearing);
        call.dimensions.Span = c.span;
        call.dimensions.Insulation = c.insulation;
        call.view.Printing = c.printing;
        // This value is not part of the entry's input, so changing it alone would not cause a new
        // layout. The rows that change it also change the bearing code or the insulation.
        clampBase = c.clampBase;
        call.parts = makeParts({{u"62012000", u"0000", u"01"}});
        EXPECT_EQ(draw(&dc), c.result);
        double scale = 0.0;
        // The same input that drew with a warning must measure with result 0.
        EXPECT_EQ(draw(nullptr, &scale), 0) << "measuring warns of nothing";
    }
}

TEST_F(DrawEntryLayout, ASideViewBesideItsMainViewKeepsItsHeight)
{
    call.view.ViewSplit = 1;
    ASSERT_EQ(draw(&dc), 0);
    // The main view is drawn first to get the height that the side view has to match.
    const std::int32_t mainY = dc.viewportOrg().y;
    call.view.SideView = 1;
    // Without the split this pan would shift the origin by 400 × 500 / 1000 = 200 device units.
    call.view.PanY = 500;
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(dc.viewportOrg().y, mainY);
}

TEST_F(DrawEntryLayout, ASideViewTurnsTheRotatablePartsAndHasNoSpan)
{
    call.view.SideView = 1;
    // The three switches cover both directions: 0 must become 1, and 1 must become 0. The 7 also
    // becomes 0, so any value but zero counts as set.
    call.view.RotateHanger = 0;
    call.view.RotateClamp = 1;
    call.view.RotateSteelConnection = 7;
    call.view.ShowProfiles = 1;
    call.dimensions.Span = 400;
    ASSERT_EQ(draw(&dc), 0);
    EXPECT_EQ(workingView.RotateHanger, 1);
    EXPECT_EQ(workingView.RotateClamp, 0);
    EXPECT_EQ(workingView.RotateSteelConnection, 0);
    // Not a rotation switch, so it passes through unchanged.
    EXPECT_EQ(workingView.ShowProfiles, 1);
    EXPECT_EQ(workingDimensions.Span, 0);
    // The turned value must also reach the record that the graphics are drawn with, not just the
    // working view.
    EXPECT_EQ(graphicsRecordFields.RotateHanger, 1);
    EXPECT_EQ(call.view.RotateHanger, 0) << "the caller's record stays";
}

} // namespace
