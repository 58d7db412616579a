// The support on a page: the side-view decision, the split of the drawing
// rectangle, the page call with its clip and its 180-degree rule, the text a
// problem leaves on the page, and the millimetre conversions.

#include "SheetsTestSupport.h"

#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/EXTDRAW.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zapra;
using zapra::test::TScriptedLibrary;

namespace {

// Taking a reference to an array of nine makes the compiler accept only eight-character names with
// their terminator, so a name of the wrong length does not build.
void SetConfigurationName(const char16_t (&name)[9])
{
    // Eight UTF-16 units are copied and the terminating NUL is left out. A_NAME must therefore be
    // read by its fixed length and not as a terminated string.
    std::memcpy(T_ABHG_Rec.A_NAME.data(), name, 8 * sizeof(char16_t));
}

// Each test draws through a recording device context and a scripted library, so it can check both
// what reached the library and what reached the page. The page object takes its input from global
// records such as Uebergabe2 and KFields, which the tests set directly.
class SupportPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The records are globals and outlive a test. Without this reset a window, an angle or a
        // configuration set by one test would leak into the next.
        test::ResetDrawingState();
        fDc.setDeviceCaps(gdi::DeviceCap::HORZRES, 1000);
        fDc.setDeviceCaps(gdi::DeviceCap::VERTRES, 800);
        // GDI honours window and viewport extents only in the isotropic and anisotropic modes, and
        // the page call sets both extents.
        fDc.setMapMode(gdi::MapMode::Isotropic);
        fPage.OriginX = 40;
        fPage.OriginY = 30;
        // TDrwRect is filled in the order top, left, bottom, right, so this is 1000 wide and runs
        // from 100 down to 900. gdi::Rect uses left, top, right, bottom instead.
        fPage.DrawRect = {100.0F, 0.0F, 900.0F, 1000.0F};
        Uebergabe2.Window = {100.0F, 100.0F, 700.0F, 900.0F};
    }

    /// The DrawText calls the page got, as texts.
    std::vector<std::u16string> pageTexts() const
    {
        std::vector<std::u16string> out;
        for (const gdi::RecordedCall &call : fDc.callsOf(gdi::RecordedCall::Kind::DrawText))
            out.push_back(call.text);
        return out;
    }

    gdi::RecordingDeviceContext fDc;
    sheets::TSupportPage fPage;
    TScriptedLibrary fLibrary;
    sheets::TScopedDrawLibrary fStandIn{fLibrary.Entry()};
};

} // namespace

TEST(HasSideView, ByTheConfigurationNameAndTheAngle)
{
    struct SideCase
    {
        const char16_t (&name)[9];
        std::int32_t angle;
        bool requested;
        bool expected;
    };
    // Neighbouring rows differ in few letters to pin down which ones matter. CHHXXLAS gives no
    // side view but CXHXXLAS does, and CHHXXLDS does until its fifth letter becomes C or D. An
    // angle other than 0, or a view not requested, gives false even for a name that qualifies.
    const SideCase cases[] = {
        {u"SXHRSLXH", 0, true, true},   {u"SXHRSLXH", 0, false, false}, {u"SXHRSLXH", 90, true, false},
        {u"SXHRDLXH", 0, true, false},  {u"SXHRTLXH", 0, true, false},  {u"CHHXXLAS", 0, true, false},
        {u"CHHXXLBS", 0, true, false},  {u"CHHXXLCS", 0, true, false},  {u"CHHXCLDS", 0, true, false},
        {u"CHHXXLDS", 0, true, true},   {u"CHHXDLDS", 0, true, false},  {u"CHHXXLES", 0, true, true},
        {u"CXHXXLAS", 0, true, true},   {u"CHHXXLAS", 0, false, false}, {u"CHHXXLDS", 180, true, false},
    };
    test::ResetDrawingState();
    for (const SideCase &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.name).toStdString() + " at " + std::to_string(c.angle));
        SetConfigurationName(c.name);
        Uebergabe2.Angle = c.angle;
        EXPECT_EQ(sheets::HasSideView(c.requested), c.expected);
    }
    // A name the record never got (NUL characters) is no side view's.
    T_ABHG_Rec.A_NAME.fill(u'\0');
    // The last table row left the angle at 180, which alone would make the answer false.
    Uebergabe2.Angle = 0;
    // With eight NULs in the name, the request and angle 0 are enough for true.
    EXPECT_TRUE(sheets::HasSideView(true));
}

TEST_F(SupportPageTest, TheRectangleSplitsIntoHalvesWithTheirGaps)
{
    // The second argument stacks the halves, the first picks the upper one. The rectangle runs
    // from 100 to 900, so its middle is 500, and 30 is kept free on either side of it: 470 ends
    // the upper half and 530 starts the lower. Left becomes 0 because it comes from DrawRect, not
    // from the window set before.
    fPage.SplitViewRect(true, true);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Top, 100.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Bottom, 470.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Left, 0.0F);
    EXPECT_EQ(Uebergabe2.ViewSplit, 2);
    fPage.SplitViewRect(false, true);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Top, 530.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Bottom, 900.0F);

    // Side by side, the middle of 0 to 1000 is 500 and the gap is 10 on either side, giving 490
    // and 510. Top and bottom return to 100 and 900 although the last split left 530 to 900, so
    // each split starts again from DrawRect.
    fPage.SplitViewRect(true, false);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Left, 0.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Right, 490.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Top, 100.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Bottom, 900.0F);
    EXPECT_EQ(Uebergabe2.ViewSplit, 1);
    fPage.SplitViewRect(false, false);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Left, 510.0F);
    EXPECT_FLOAT_EQ(Uebergabe2.Window.Right, 1000.0F);
}

TEST_F(SupportPageTest, TwoViewsDrawMainThenSideAndLeaveBothRecordsAsTheyWere)
{
    // All three flags start at 1, so a 0 seen by the library can only come from DrawTwoViews
    // switching that flag off for one of the views.
    Uebergabe2.ShowDimensions = 1;
    Uebergabe2.ShowPositions = 1;
    Uebergabe2.ShowNutPositions = 1;
    Uebergabe2.GraphicFolder[0] = u'/';
    Uebergabe3.PageScale = 0.5F;
    // Whole copies are taken before the call, because DrawTwoViews changes the global record for
    // each view and has to put everything back.
    const TUebergabe2 view = Uebergabe2;
    const TUebergabe3 dimensions = Uebergabe3;
    double mainScale = 2.0;
    double sideScale = 2.0;
    fPage.DrawTwoViews(&fDc, true, &mainScale, &sideScale, nullptr, nullptr);

    ASSERT_EQ(fLibrary.Calls.size(), 2u);
    const TUebergabe2 &main = fLibrary.Calls[0].View;
    EXPECT_EQ(main.SideView, 0);
    // The two views share the labelling: the main view keeps the dimensions and drops both kinds
    // of positions, the side view does the reverse.
    EXPECT_EQ(main.ShowPositions, 0);
    EXPECT_EQ(main.ShowNutPositions, 0);
    EXPECT_EQ(main.ShowDimensions, 1);
    EXPECT_FLOAT_EQ(main.Window.Bottom, 470.0F);
    EXPECT_EQ(main.ViewSplit, 2);
    const TUebergabe2 &side = fLibrary.Calls[1].View;
    EXPECT_EQ(side.SideView, 1);
    EXPECT_EQ(side.ShowPositions, 1);
    EXPECT_EQ(side.ShowNutPositions, 1);
    EXPECT_EQ(side.ShowDimensions, 0);
    EXPECT_FLOAT_EQ(side.Window.Top, 530.0F);
    EXPECT_TRUE(fLibrary.Calls[0].HadCanvas);
    EXPECT_FALSE(fLibrary.Calls[0].ExtentsGiven);

    // The comparison covers the whole record, so a window, split mode or flag left over from the
    // side view would fail here.
    EXPECT_TRUE(test::SameBytes(Uebergabe2, view));
    EXPECT_TRUE(test::SameBytes(Uebergabe3, dimensions));
}

TEST_F(SupportPageTest, MeasuringTwoViewsAsksForBothExtentsAndWritesNothing)
{
    // When drawing, this code puts a message on the page. Here it comes back from a measuring
    // call, which has no device to write on.
    fLibrary.Code = 100002;
    fLibrary.ScaleOut = 0.75;
    double mainScale = 0.0;
    double sideScale = 0.0;
    TDrwRect mainExtents{};
    TDrwRect sideExtents{};
    const TUebergabe2 view = Uebergabe2;
    fPage.DrawTwoViews(nullptr, false, &mainScale, &sideScale, &mainExtents, &sideExtents);
    ASSERT_EQ(fLibrary.Calls.size(), 2u);
    for (const test::TLibraryCall &call : fLibrary.Calls) {
        EXPECT_FALSE(call.HadCanvas);
        EXPECT_TRUE(call.ExtentsGiven);
        EXPECT_TRUE(call.ScaleGiven);
        // The scale reaches the library as the caller set it, here 0.0, and the library's answer
        // of 0.75 comes back through the same pointer.
        EXPECT_EQ(call.ScaleIn, 0.0);
    }
    EXPECT_EQ(mainScale, 0.75);
    EXPECT_EQ(sideScale, 0.75);
    EXPECT_TRUE(test::SameBytes(Uebergabe2, view));
    EXPECT_TRUE(fDc.calls().empty());
}

TEST_F(SupportPageTest, ThePageCallClipsToTheWindowAndMapsPixelsFromTheOrigin)
{
    // The fractions show that the clip is truncated, not rounded: 100.7 becomes 100, 50.9 becomes
    // 50 and 700.2 becomes 700.
    Uebergabe2.Window = {100.7F, 50.9F, 700.2F, 900.5F};
    fPage.DrawSupportOnPage(&fDc, nullptr, nullptr);
    ASSERT_EQ(fLibrary.Calls.size(), 1u);
    const test::TLibraryCall &call = fLibrary.Calls[0];
    ASSERT_TRUE(call.Clip.has_value());
    EXPECT_EQ(*call.Clip, (gdi::Rect{50, 100, 900, 700}));
    EXPECT_EQ(call.MessageSize, 32768);
    EXPECT_TRUE(call.BufferZeroed);
    // The clip exists only while the library draws. It was set during the call, as the recorded
    // value shows, and must be gone afterwards so that later output on the page is not cut off.
    EXPECT_FALSE(fDc.clipRect().has_value());
    const std::vector<std::string> expected = {"ClipRect 50,100 900,700", "ClipNone"};
    EXPECT_EQ(fDc.descriptions(), expected);
    // Equal window and viewport extents, both taken from HORZRES and VERTRES, make one logical
    // unit one pixel. Only the viewport origin then shifts the drawing, by the page's 40 and 30.
    EXPECT_EQ(fDc.windowExt(), (gdi::Size{1000, 800}));
    EXPECT_EQ(fDc.viewportExt(), (gdi::Size{1000, 800}));
    EXPECT_EQ(fDc.windowOrg(), (gdi::Point{0, 0}));
    EXPECT_EQ(fDc.viewportOrg(), (gdi::Point{40, 30}));
    EXPECT_EQ(fDc.pen().color, gdi::clBlack);
}

TEST_F(SupportPageTest, Configuration156IsDrawnTurnedOverForTheCallOnly)
{
    struct TurnCase
    {
        std::int16_t configuration;
        std::int32_t angle;
        std::int32_t drawnAt;
        std::int32_t after;
    };
    // Configurations 155 and 156 are turned from 0 to 180 for the library call, and the record
    // reads 0 again afterwards. An angle already set, such as 270, is passed on unchanged, as is
    // angle 0 for configuration 101.
    for (const TurnCase &c : {TurnCase{156, 0, 180, 0}, TurnCase{155, 0, 180, 0}, TurnCase{156, 270, 270, 270},
                              TurnCase{101, 0, 0, 0}}) {
        SCOPED_TRACE(c.configuration * 1000 + c.angle);
        KFields.K_A_NR = c.configuration;
        Uebergabe2.Angle = c.angle;
        // The recorded calls pile up over the loop, and the check below expects exactly one.
        fLibrary.Calls.clear();
        fPage.DrawSupportOnPage(&fDc, nullptr, nullptr);
        ASSERT_EQ(fLibrary.Calls.size(), 1u);
        EXPECT_EQ(fLibrary.Calls[0].View.Angle, c.drawnAt);
        EXPECT_EQ(Uebergabe2.Angle, c.after);
    }
}

TEST_F(SupportPageTest, ASupportReadInWithErrorsIsNeitherDrawnNorMeasured)
{
    // With this value in K_FMT_NR the call ends before the library is reached, so the caller's
    // scale and extents keep what they held.
    KFields.K_FMT_NR = 3;
    double scale = 0.0;
    TDrwRect extents{1.0F, 2.0F, 3.0F, 4.0F};
    fPage.DrawSupportOnPage(nullptr, &scale, &extents);
    fPage.DrawSupportOnPage(&fDc, nullptr, nullptr);
    EXPECT_TRUE(fLibrary.Calls.empty());
    EXPECT_EQ(scale, 0.0);
    EXPECT_FLOAT_EQ(extents.Right, 4.0F);
    EXPECT_TRUE(pageTexts().empty());
}

TEST_F(SupportPageTest, AProblemOfTheLibraryIsWrittenInTheLowerHalfOfTheWindow)
{
    fDc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 600);
    // An alignment other than the default is set so that the last check can tell whether the text
    // output put it back.
    fDc.setTextAlign(gdi::TA_RIGHT | gdi::TA_BOTTOM);
    fLibrary.Code = 100002;
    fPage.DrawSupportOnPage(&fDc, nullptr, nullptr);
    const auto texts = fDc.callsOf(gdi::RecordedCall::Kind::DrawText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].text == u"DrawDll return value = 100002\r\nAttention! Clamp base could overlap rods!");
    // Window 100/100 .. 900/700: from 10 inside its sides, the middle down
    // to 10 above its bottom, in device pixels from the page's corner.
    EXPECT_EQ(texts[0].points[0], (gdi::Point{110, 400}));
    EXPECT_EQ(texts[0].points[1], (gdi::Point{890, 690}));
    EXPECT_EQ(texts[0].format, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_WORDBREAK);
    EXPECT_EQ(texts[0].font.height, 100); // 12 points at 600 pixels per inch
    // The text rectangle is in device pixels from the page's corner, so the origin of 40 and 30
    // used for the drawing must not shift it.
    EXPECT_EQ(fDc.viewportOrg(), (gdi::Point{0, 0}));
    EXPECT_EQ(fDc.textAlign(), gdi::TA_RIGHT | gdi::TA_BOTTOM);
}

TEST(PageDrawResultText, HeadLineAndTheMessageOfEachCode)
{
    struct PageCase
    {
        std::int32_t code;
        const char *expected;
    };
    // Code 0 gives no text at all. The library's own text appears for 1, 100000 and 700000. Other
    // codes below 100000, negative ones included, report a file that cannot be opened, while
    // 100001 and 100003 have fixed warnings of their own.
    const PageCase cases[] = {
        {0, ""},
        {1, "DrawDll return value = 1\r\nlibrary text"},
        {2, "DrawDll return value = 2\r\nError # 2 detected!\r\nUnable to open file."},
        {-7, "DrawDll return value = -7\r\nError # -7 detected!\r\nUnable to open file."},
        {99999, "DrawDll return value = 99999\r\nError # 99999 detected!\r\nUnable to open file."},
        {100000, "DrawDll return value = 100000\r\nError # 100000 (library text) detected! Drawing impossible"},
        {100001, "DrawDll return value = 100001\r\nParts could overlap! \r\nIncrease Pin-to-pin dimension if "
                 "necessary."},
        {100003, "DrawDll return value = 100003\r\nAttention! Rods inside of insulation!"},
        {600001, "DrawDll return value = 600001\r\nError # 600001 detected!\r\nCheck input dimensions."},
        {700000, "DrawDll return value = 700000\r\nError # 700000 (library text) detected! Drawing impossible"},
    };
    for (const PageCase &c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(sheets::PageDrawResultText(c.code, QStringLiteral("library text")), QString::fromUtf8(c.expected));
    }
}

/// A picture the graphic database lacks, named by the library with the
/// number its name begins with, is named on the page as missing whatever
/// the number's range.
TEST(PageDrawResultText, AMissingPictureIsNamedAsSuch)
{
    EXPECT_EQ(sheets::PageDrawResultText(630020, QStringLiteral("630020")),
              QStringLiteral("DrawDll return value = 630020\r\nError # 630020 (graphic not found: 630020) detected! "
                             "Drawing impossible"));
    EXPECT_EQ(sheets::PageDrawResultText(780311, QStringLiteral("780311S")),
              QStringLiteral("DrawDll return value = 780311\r\nError # 780311 (graphic not found: 780311S) detected! "
                             "Drawing impossible"));
    // The same code with a text that does not begin with its number falls back to the message of
    // its range.
    EXPECT_EQ(sheets::PageDrawResultText(630020, QStringLiteral("library text")),
              QStringLiteral("DrawDll return value = 630020\r\nError # 630020 detected!\r\nCheck input dimensions."));
}

TEST_F(SupportPageTest, MeasuringWritesNoTextWhateverTheCode)
{
    // Each of these codes has a message when drawing, so an empty page here is due to the missing
    // device and not to the code.
    for (std::int32_t code : {1, 2, 100002, 700000}) {
        fLibrary.Code = code;
        double scale = 0.0;
        TDrwRect extents{};
        fPage.DrawSupportOnPage(nullptr, &scale, &extents);
        sheets::ReportDrawResultOnPage(nullptr, code, QStringLiteral("x"));
    }
    EXPECT_EQ(fLibrary.Calls.size(), 4u);
    EXPECT_TRUE(fDc.calls().empty());
}

TEST_F(SupportPageTest, BadWindowsAndAZeroSizeDeviceDoNotCrash)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = std::numeric_limits<float>::infinity();
    // An error code makes each window go through the text output as well as the clip, so both
    // rectangles are worked out from the bad values.
    fLibrary.Code = 2;
    // Converting NaN or an infinite float to an integer is undefined in C++, so such window values
    // must be caught before they become pixel coordinates.
    for (const TDrwRect window : {TDrwRect{nan, nan, nan, nan}, TDrwRect{-huge, -huge, huge, huge},
                                  TDrwRect{0.0F, 0.0F, 0.0F, 0.0F}}) {
        Uebergabe2.Window = window;
        // A fresh context for each window keeps the count of texts at one per pass.
        gdi::RecordingDeviceContext empty; // HORZRES and VERTRES 0
        fPage.DrawSupportOnPage(&empty, nullptr, nullptr);
        EXPECT_EQ(empty.callsOf(gdi::RecordedCall::Kind::DrawText).size(), 1u);
    }
}

TEST(MillimetresAndDevicePixels, TruncatedByTheHorizontalResolution)
{
    gdi::RecordingDeviceContext printer;
    printer.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 600);
    printer.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 300);
    // 10 mm at 600 pixels per inch is 10 * 600 / 25.4 = 236.2, cut to 236. The vertical 300 would
    // give 118, so the result also shows which resolution is used.
    EXPECT_EQ(sheets::MmToDevice(printer, 10.0), 236);
    // 600 pixels are one inch, 25.4 mm, and the scale of 2 divides that to 12.7.
    EXPECT_DOUBLE_EQ(sheets::DeviceToMm(printer, 600.0, 2.0), 12.7);
    gdi::RecordingDeviceContext screen;
    EXPECT_EQ(sheets::MmToDevice(screen, 4.0), 15);
    // 4 mm come to 15.1 pixels at 96 per inch. The negative value is cut towards zero to -15,
    // where rounding down would give -16.
    EXPECT_EQ(sheets::MmToDevice(screen, -4.0), -15);
}
