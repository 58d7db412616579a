// The drawing sheet composed on a recording context of 360 pixels per inch
// (one sheet unit is one device pixel): its geometry, the title block, the
// data panel in each variant and unit, the parts list with weights, prices
// and notes, the special design's printout, the picture's margins and
// views (a scripted drawing library), and the print language.

#include "SheetsTestSupport.h"

#include "common/MultiLang.h"
#include "common/diafeld.h"
#include "data/store/KONETR.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "support/TestEnvironment.h"
#include "sheets/DrawingPage.h"
#include "sheets/SheetTexts.h"
#include "common/btlname_rc.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QSet>
#include <QFile>
#include <QTemporaryDir>
#include "platform/gdi/FontMetricsModel.h"

#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include <deque>
#include <functional>

namespace {

using namespace zapra;
using Kind = gdi::RecordedCall::Kind;

/// The sheet's geometry on an A4 landscape page at 360 dpi.
constexpr int xR = 4209 - 14 - 14;
// An A4 landscape page of 297 by 210 mm at 360 per inch is 4209 by 2976 units, so the frame ends
// at x 4181 and y 2948. The expected positions below are derived from these two corners, so a
// change of the page size in TOptions makes them wrong for that sheet.
constexpr int yB = 2976 - 14 - 14;
// The left edge of the title block, 2077 units left of the frame's right edge: 4181 - 2077 = 2104.
constexpr int xTB = xR - 2077;
constexpr int RowPitch = 43;
// Rows of the title block and data panel are counted from the bottom up, so a higher row number
// means a smaller y: Y(1) is 2948 - 52 = 2896 and Y(15) is 2896 - 14 * 43 = 2294. Tests compare y
// exactly, so a shift of one unit in the layout breaks them.
constexpr int Y(int row) { return yB - 52 - RowPitch * (row - 1); }
// Integer division matters here: 43 / 2 gives 21, so the block's top edge is Y(20) - 21 = 2079 -
// 21 = 2058.
constexpr int yTop = Y(20) - RowPitch / 2;
// The line on which the parts list writes its totals: 2058 - 184 = 1874. The list itself grows
// upwards from it.
constexpr int yA3 = yTop - 71 - 71 - 42;
// Position k is 1-based and stands 40 units above the one before: ListRow(1) is 1834 and
// ListRow(2) is 1794. Notes such as the one on prices take the first free row, which is the number
// of listed items plus one.
constexpr int ListRow(int k) { return yA3 - 40 * k; }
// Left edge of the weight column, 2104 + 1421 = 3525. Together with xP6 at 3880 it bounds the
// weights, and what starts at xP6 or further right is the material or the price.
constexpr int xP5 = xTB + 71 + 569 + 355 + 355 + 71;
constexpr int xP6 = xP5 + 355;

// The defaults describe a plain print of a spring support on A4 landscape without prices. Tests
// name just the fields they change through designated initializers, which have to follow the order
// of declaration here.
struct TOptions
{
    int width = 4209;
    int height = 2976;
    bool preview = false;
    bool prices = false;
    // Factor applied to each unit price: 10.00 at 1.1 prints as 11.00 for one piece. A rate of 0
    // switches the price columns off even when prices is true.
    double rate = 1.0;
    bool ansicht = false;
    bool spring = true;
    // Tests of the cold variant set this together with spring = false, because spring defaults to
    // true.
    bool cold = false;
    bool sideView = false;
};

// Drives the sheet composer through global records (KFields, PartList, PrintSettings, Uebergabe1)
// and reads the result back from a recording context. The flow is: change the globals, call
// Compose, then query with Find, Has, At or PanelRow. Because the inputs are global, SetUp has to
// bring each one back to a known state.
class DrawingSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The general reset comes first, since the lines after it put the values on top that this
        // fixture expects.
        test::ResetDrawingState();
        PrintSettings = TPrintSettings{};
        // Unit 'A' stands for kN and mm in the expectations below. 'B' gives kg and mm, 'C' gives
        // lbs, inch and °F.
        PrintSettings.DRCK_EH_KZ = u'A';
        PrintSettings.DRCK_GEW_KZ = true;
        PrintSettings.DRCK_DIM_KZ = true;
        ClearPartList();
        ExtraItemList = TExtraItemList{};
        CustomerLogo.clear();
        for (auto *f : {&KFields.K_OMASS_A_I, &KFields.K_OMASS_B_I, &KFields.K_OMASS_C_I, &KFields.K_OMASS_D_I,
                        &KFields.K_OMASS_X_I, &KFields.K_OMASS_Y_I, &KFields.K_OMASS_U_I, &KFields.K_OMASS_V_I})
            test::SetChars(*f, QString());
        // Two parts form the basic list. The weight 1.234 has three decimals on purpose, so that
        // rounding a single piece and rounding the product give different sums, which the weight
        // test relies on.
        AddPart(1, QStringLiteral("11"), QStringLiteral("110100"), 2, 1.234, 10.0);
        AddPart(2, QStringLiteral("11"), QStringLiteral("290300"), 1, 2.0, 20.0);
        m_settings.SetTRVL_DECIMAL(0);
        m_settings.SetWidthMain(3);
        m_settings.SetWidthHelp(1);
        // Number 1, the one AddPart enters, has a name. Any other number yields an empty string,
        // which is how a test obtains a material without a row.
        sheets::SetMaterialLookup([](std::int32_t n) { return n == 1 ? QStringLiteral("S235JR") : QString(); });
        // The scoped object registers the scripted library for the length of one test. The
        // library's lambda captures this, so the registration must not outlive the fixture.
        m_library = std::make_unique<sheets::TScopedDrawLibrary>(Library());
    }
    void TearDown() override
    {
        // Released before the fixture goes away, as the registered function refers to m_calls,
        // m_scales and m_extents.
        m_library.reset();
        sheets::SetMaterialLookup({});
        PrintSettings = TPrintSettings{};
    }

    // Fills one 1-based position and sets the list's count to that same position. Parts therefore
    // have to be added in ascending order without gaps: adding position 1 after position 2 would
    // shorten the list to one part. Both the metric and the inch text are filled, so a test can
    // tell which one was printed.
    static void AddPart(int position, const QString &kbez, const QString &type, int count, double weight,
                        double price)
    {
        PartList.Count = static_cast<std::int16_t>(position);
        PartList.KB_POS[position] = static_cast<std::int16_t>(position);
        PartList.KB_KBEZ[position] = kbez;
        PartList.KB_BTL_ZUS[position] = type;
        PartList.KB_ANZ[position] = static_cast<std::int16_t>(count);
        PartList.KB_GEW[position] = weight;
        PartList.KB_PRS[position] = price;
        PartList.KB_WST[position] = 1;
        PartList.KB_ZUS[position] = QStringLiteral("L=850");
        PartList.KB_ZUS_I[position] = QStringLiteral("L=33\"");
    }

    /// The stand-in library: each call answers the next scale of `m_scales`
    /// when asked to measure, and the extents `m_extents`.
    sheets::TDrawLibraryEntry Library()
    {
        // The call is logged before it is answered, so scaleIn holds what the composer passed in,
        // not the value handed back. A null context marks a measuring call, and its missing caller
        // state is logged as null.
        return [this](gdi::DeviceContext *dc, const TUebergabe4 *, TUebergabe3, TUebergabe2 view,
                      const TUebergabe1 *, double *scale, char16_t *, std::int32_t, TDrwRect *extents) {
            m_calls.push_back({view, dc != nullptr, scale != nullptr, scale ? *scale : 0.0,
                               dc ? dc->callerState() : nullptr});
            // A scale of 0.0 on entry is the request to measure. A drawing call that brings a
            // fixed scale such as 0.4 passes by without using up an entry, so the queue has to
            // hold one value for each measuring call, in call order. With an empty queue the scale
            // stays 0.0.
            if (scale && *scale == 0.0 && !m_scales.empty()) {
                *scale = m_scales.front();
                m_scales.pop_front();
            }
            if (extents)
                *extents = m_extents;
            return 0;
        };
    }

    // Composes on the fixture's own context, the one Find, Has, At and PanelRow read. Clearing it
    // first means each query sees the last sheet alone. The resolution of 360 in both directions
    // keeps a sheet unit equal to a device pixel.
    void Compose(const TOptions &o = {})
    {
        m_dc.clear();
        m_dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 360);
        m_dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, 360);
        m_dc.setDeviceCaps(gdi::DeviceCap::HORZRES, o.width);
        m_dc.setDeviceCaps(gdi::DeviceCap::VERTRES, o.height);
        Compose(m_dc, o);
    }
    // Composes on a context supplied by the caller and leaves m_dc untouched, so after this
    // overload the recorded calls have to be read from that context, not through Find or At. The
    // library log is restarted as well, which lets tests count calls per sheet.
    void Compose(gdi::RecordingDeviceContext &dc, const TOptions &o)
    {
        m_calls.clear();
        // Each sheet gets a fresh composer, so no layout carries over between two calls. It stays
        // in m_page after the call because one test compares the address of its layout cache with
        // what the library was given.
        sheets::TZapraDrawingPage &page = m_page.emplace();
        page.SetSettings(&m_settings);
        // The arguments are positional and mostly booleans. Two tests call Generate directly with
        // the values of the default TOptions, so a change in the parameter order has to be carried
        // over there too.
        page.Generate(dc, o.width, o.height, 0, 0, QStringLiteral("EUR"), o.rate, o.prices, true, true, true, true,
                      o.ansicht, true, o.spring, o.cold, true, o.preview, o.sideView, -1);
    }

    /// The texts written with their top-left point (trimmed).
    const gdi::RecordedCall *Find(const QString &text) const
    {
        // Returns the first match in drawing order, with blanks at both ends ignored. The pointer
        // refers to the context's recorded calls and goes stale at the next Compose, which clears
        // them, so tests finish with it before composing again.
        for (const gdi::RecordedCall &c : m_dc.calls())
            if (c.kind == Kind::TextOut && QString::fromStdU16String(c.text).trimmed() == text)
                return &c;
        return nullptr;
    }
    bool Has(const QString &text) const { return Find(text) != nullptr; }
    /// Trimmed texts written at y from x on.
    QStringList At(int y, int fromX = 0, int toX = 1 << 30) const
    {
        // The y has to match exactly and x lies in the half-open range from fromX up to but not
        // including toX, so neighbouring columns can share a boundary such as xP6. The order is
        // that of drawing, not of x. A written empty text counts as an entry, which makes {""}
        // different from an empty list.
        QStringList out;
        for (const gdi::RecordedCall &c : m_dc.callsOf(Kind::TextOut))
            if (c.points[0].y == y && c.points[0].x >= fromX && c.points[0].x < toX)
                out << QString::fromStdU16String(c.text).trimmed();
        return out;
    }
    /// Trimmed texts of the data panel's row: label, value, unit.
    QStringList PanelRow(int row) const { return At(Y(row), xTB, xR - 1366); }

    // One logged call of the drawing library. The scale is kept as two fields because a missing
    // scale pointer and a scale of 0.0 mean different things to the tests.
    struct TCall
    {
        TUebergabe2 view;
        bool canvas;
        bool scaleGiven;
        double scaleIn;
        /// What the call's device context carried for the library.
        const void *callerState;
    };

    /// The composer of the last Compose.
    std::optional<sheets::TZapraDrawingPage> m_page;

    // Holds the recorded sheet of the one-argument Compose; the tests that bring a context of
    // their own leave it as it was.
    gdi::RecordingDeviceContext m_dc;
    test::TMemorySettings m_settings;
    std::unique_ptr<sheets::TScopedDrawLibrary> m_library;
    std::vector<TCall> m_calls;
    // Entries a sheet does not use stay queued for the next one, so the tests that need scales
    // assign the whole queue before each Compose.
    std::deque<double> m_scales;
    // Wide enough that the basic two-part sheet is drawn into the full window. With a width of 800
    // instead of 1200 the same sheet is reduced to 70 percent, which would disturb the tests of
    // the margins.
    TDrwRect m_extents{0, 0, 1200, 300};
};

// Checks that the box coordinates and the exchanged print values agree at a page scale of 1.0,
// where the pen widths 3 and 1 from the settings arrive unchanged. The boxes are searched by their
// description, so the order in which they are drawn is free.
TEST_F(DrawingSheetTest, FrameTitleBlockAndRowsInSheetUnits)
{
    Compose();
    const auto rectangles = m_dc.callsOf(Kind::Rectangle);
    std::vector<std::string> boxes;
    for (const auto &r : rectangles)
        boxes.push_back(r.describe());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "Rectangle 14,14 " + std::to_string(xR) + "," + std::to_string(yB)),
              boxes.end());
    EXPECT_NE(std::find(boxes.begin(), boxes.end(),
                        "Rectangle " + std::to_string(xTB) + "," + std::to_string(yTop) + " " + std::to_string(xR) +
                            "," + std::to_string(yB)),
              boxes.end());
    EXPECT_EQ(Uebergabe3.PageScale, 1.0F);
    EXPECT_EQ(Uebergabe2.PrintPenWidth, 3);
    EXPECT_EQ(Uebergabe2.PrintPenWidthOther, 1);
    EXPECT_EQ(Uebergabe2.Printing, 1);
    // Labels of the right column, row by row, 43 apart.
    const gdi::RecordedCall *offer = Find(QStringLiteral("TRAVIK-Angebots-Nr.:"));
    const gdi::RecordedCall *number = Find(QStringLiteral("ZAPRA Zeich-Nr."));
    ASSERT_TRUE(offer && number);
    EXPECT_EQ(offer->points[0], (gdi::Point{xR - 683 + 28, Y(15)}));
    // The offer number's label is on row 15 and the drawing number's three rows lower, on row 12,
    // so y grows by 3 * 43 = 129.
    EXPECT_EQ(number->points[0].y - offer->points[0].y, 3 * RowPitch);
}

// Each number is set to a distinct value so that a mix-up of fields shows in the composed text.
// The 8 in the first and the 3 in the second expected number are not set here; they do not come
// from the fields assigned at the top of this test.
TEST_F(DrawingSheetTest, TitleBlockTexts)
{
    KFields.K_KD_KOM_NR_1 = 12;
    KFields.K_KD_KOM_NR_2 = 345;
    KFields.K_KD_KOM_NR_3 = 6;
    KFields.K_NR = 4;
    KFields.K_LFD_NR = 17;
    test::SetChars(KFields.K_NR_ANL, QStringLiteral("A1"));
    KFields.K_DAT_PRUEF = 0;
    // Both lines are stored with the same two leading blanks to show the difference between them:
    // the first is written without them, the second as it is stored.
    KFields.K_INFO1 = QStringLiteral("  two");
    KFields.K_INFO2 = QStringLiteral("  two");
    test::SetChars(KFields.K_POS_NR, QStringLiteral("H-7"));
    Compose({.prices = true, .rate = 0.0});
    EXPECT_EQ(At(Y(14), xR - 683), QStringList{QStringLiteral("12-8-345 6")});
    const gdi::RecordedCall *drawing = Find(QStringLiteral("17-3-4  A1"));
    ASSERT_TRUE(drawing);
    EXPECT_EQ(drawing->points[0], (gdi::Point{xR - 683 + 28, Y(11)}));
    EXPECT_EQ(At(Y(2), xR - 683), QStringList{QStringLiteral("Geprueft:")}); // no date of checking
    // The raw recorded texts are compared here because Find and At trim and would hide the leading
    // blanks this check is about. The two lines lie one row pitch apart, 99 - 56 = 43.
    const auto info = m_dc.callsOf(Kind::TextOut);
    bool first = false, second = false;
    for (const auto &c : info) {
        first = first || (c.points[0] == gdi::Point{284, 56} && c.text == u"two");
        second = second || (c.points[0] == gdi::Point{284, 99} && c.text == u"  two");
    }
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    EXPECT_EQ(At(yB - 56, 0, 1000), QStringList{QStringLiteral("Stuvaro 2020 (Price List 04/16)")});
    // Looked up before the next Compose, since that call clears the recording this pointer refers
    // to.
    const gdi::RecordedCall *mark = Find(QStringLiteral("H-7"));
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->font.weight, 700);
    EXPECT_EQ(mark->points[0], (gdi::Point{xTB + 28, Y(20)}));

    // The catalogue flag replaces the whole version line at the foot of the sheet, so the price
    // list's name has to disappear with it. At returns the full content of that place, which
    // proves there is no second text beside it.
    KFields.K_KATA_KZ = true;
    Compose();
    EXPECT_EQ(At(yB - 56, 0, 1000), QStringList{QStringLiteral("Stuvaro 2020 US")});
}

TEST_F(DrawingSheetTest, TheCustomerRevisionIsDrawnAsStoredRightAlignedAtItsColumn)
{
    // The five stored characters end at the column's right edge: a one-letter
    // revision stands four blanks left of it, as the field holds it.
    const struct
    {
        QString stored;
    } cases[] = {{QStringLiteral("B    ")}, {QStringLiteral("  B  ")}, {QStringLiteral("ABCDE")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        test::SetChars(KFields.K_KDN_REVIS, c.stored);
        Compose();
        std::optional<gdi::RecordedCall> revision;
        // The drawing number stands on the same row at exactly xR - 683 + 28. The strict
        // comparison leaves it out, so what remains further right is the revision.
        for (const gdi::RecordedCall &call : m_dc.callsOf(Kind::TextOut))
            if (call.points[0].y == Y(11) && call.points[0].x > xR - 683 + 28)
                revision = call;
        ASSERT_TRUE(revision.has_value());
        EXPECT_EQ(QString::fromStdU16String(revision->text), c.stored);
        // The width is taken from the font model with the recorded font and all five characters,
        // blanks included. Trimming the text first would move the computed right edge away from xR
        // - 28 for "B    ", though the drawing is right.
        const std::int32_t width = gdi::FontMetricsModel::extent(revision->font, revision->text).cx;
        EXPECT_EQ(revision->points[0].x + width, xR - 28);
    }
}

TEST_F(DrawingSheetTest, PreviewIsCutToLandscapeA4AndScaled)
{
    struct Case
    {
        int width, height, dpi;
        int frameRight, frameBottom;
    };
    // Page scale 1000 / (360 / 25.4) / 297 = 0.2376: the inset 14 becomes 3.
    for (const Case c : {Case{1000, 1000, 360, 997, 704}, Case{1000, 700, 360, 997, 697}}) {
        gdi::RecordingDeviceContext dc;
        dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, c.dpi);
        dc.setDeviceCaps(gdi::DeviceCap::HORZRES, c.width);
        dc.setDeviceCaps(gdi::DeviceCap::VERTRES, c.height);
        Compose(dc, {.width = c.width, .height = c.height, .preview = true});
        const auto rectangles = dc.callsOf(Kind::Rectangle);
        ASSERT_FALSE(rectangles.empty());
        EXPECT_EQ(rectangles[0].describe(),
                  "Rectangle 1,1 " + std::to_string(c.frameRight) + "," + std::to_string(c.frameBottom))
            << c.width << "x" << c.height;
    }

    // 1122 pixels at 96 dpi: page scale 0.9996, a title block of 2076; the
    // weld legend keeps its box.
    gdi::RecordingDeviceContext dc;
    dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 96);
    dc.setDeviceCaps(gdi::DeviceCap::HORZRES, 1122);
    dc.setDeviceCaps(gdi::DeviceCap::VERTRES, 793);
    Compose(dc, {.width = 1122, .height = 793, .preview = true});
    const auto rectangles = dc.callsOf(Kind::Rectangle);
    ASSERT_GE(rectangles.size(), 3u);
    // The title block is the third rectangle drawn, so a new box in front of it would break this
    // index. Its width follows the page scale: 1122 pixels at 96 dpi are 296.9 mm, and 2077 *
    // 0.9995 gives 2076.
    const gdi::RecordedCall &block = rectangles[2];
    EXPECT_EQ(block.points[1].x - block.points[0].x, 2076);
    const auto bitmaps = dc.callsOf(Kind::StretchBitmap);
    ASSERT_FALSE(bitmaps.empty());
    // Just the start of the description is compared, which covers the position and size of the box
    // and the beginning of what follows.
    EXPECT_EQ(bitmaps[0].describe().substr(0, 30), "StretchBitmap 50,50 200,150 60");
}

// The same load moves between rows with the variant: row 18 for a spring, 16 without one and 17
// for a cold support. Each unit is tried in all three, so both the place and the conversion are
// covered.
TEST_F(DrawingSheetTest, DataPanelByVariantAndUnit)
{
    struct Case
    {
        char16_t unit;
        const char *value;
        const char *loadUnit;
    };
    KFields.K_LAST = 12.5;
    // The expected numbers follow from 9.81: 12.5 kN / 9.81 * 1000 = 1274.2 kg, and 1274.2 *
    // 2.2046 = 2809.1 lbs. With 9.80665 the kg value would round to 1275, so a more exact constant
    // in the conversion fails here.
    for (const Case c : {Case{u'A', "12.50", "kN"}, Case{u'B', "1274", "kg"}, Case{u'C', "2809", "lbs"}}) {
        PrintSettings.DRCK_EH_KZ = c.unit;
        Compose({.spring = true});
        EXPECT_EQ(PanelRow(18), (QStringList{QStringLiteral("Input F(H) ="), QString::fromUtf8(c.value),
                                             QString::fromUtf8(c.loadUnit)}))
            << char(c.unit);
        Compose({.spring = false});
        EXPECT_EQ(PanelRow(16), (QStringList{QStringLiteral("F( H)"), QString::fromUtf8(c.value),
                                             QString::fromUtf8(c.loadUnit)}));
        Compose({.spring = false, .cold = true});
        EXPECT_EQ(PanelRow(17), (QStringList{QStringLiteral("F"), QString::fromUtf8(c.value),
                                             QString::fromUtf8(c.loadUnit)}));
    }

    PrintSettings.DRCK_EH_KZ = u'C';
    KFields.K_TEM = 350;
    KFields.K_ARBWEG = -40;
    Compose();
    // 350 °C * 1.8 + 32 = 662 °F.
    EXPECT_EQ(PanelRow(7), (QStringList{QStringLiteral("Temp."), QStringLiteral("662"), QStringLiteral("°F")}));
    PrintSettings.DRCK_EH_KZ = u'A';
    // Composed twice to show that printing the travel without its sign works on a copy. If the
    // composer changed the stored -40, the second sheet or the check after the loop would show it.
    for (int sheet = 0; sheet < 2; ++sheet) {
        Compose();
        EXPECT_EQ(PanelRow(4), (QStringList{QStringLiteral("ges.Weg"), QStringLiteral("+/-    40"), QStringLiteral("mm")}));
    }
    EXPECT_EQ(KFields.K_ARBWEG, -40);
}

// A movement keeps the resolution the user's decimals give a millimetre:
// in inches two places more, so a small movement does not read 0 or a whole
// inch beside the effective travel's two places.
TEST_F(DrawingSheetTest, MovementsShowTheDecimalsOfTheirUnit)
{
    struct Case
    {
        char16_t unit;
        int decimals;
        double mm;
        const char *shown;
        const char *lengthUnit;
    };
    // Decimals are the user's setting for millimetres, and inches get two more. So -11 mm with 0
    // decimals is -11 / 25.4 = -0.433, shown as -0.43, and with 1 decimal as -0.433. In
    // millimetres 2.4 with 0 decimals becomes 2.
    const Case cases[] = {
        {u'C', 0, -0.75 * 25.4, "-0.75", "inch"}, {u'C', 0, -11, "-0.43", "inch"}, {u'C', 0, 1, "0.04", "inch"},
        {u'C', 0, 2, "0.08", "inch"},            {u'C', 0, -3, "-0.12", "inch"},  {u'C', 0, 0, "0.00", "inch"},
        {u'C', 1, -11, "-0.433", "inch"},         {u'C', 2, 25.4, "1.0000", "inch"}, {u'A', 0, -11, "-11", "mm"},
        {u'A', 0, 2.4, "2", "mm"},                {u'B', 1, -11, "-11.0", "mm"},   {u'A', 2, 1.25, "1.25", "mm"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << char(c.unit) << " decimals " << c.decimals << " " << c.mm << " mm");
        PrintSettings.DRCK_EH_KZ = c.unit;
        m_settings.SetTRVL_DECIMAL(c.decimals);
        // The three movements get the same value since each is expected in the same format. With a
        // spring they fill rows 11 to 13 under their direction names; without one, rows 11 and 12
        // carry the plus and minus labels.
        KFields.K_WEG_Z = c.mm;
        KFields.K_WEG_X = c.mm;
        KFields.K_WEG_Y = c.mm;
        Compose({.spring = true});
        const QString shown = QString::fromUtf8(c.shown);
        const QString unit = QString::fromUtf8(c.lengthUnit);
        EXPECT_EQ(PanelRow(11), (QStringList{QStringLiteral("vert."), shown, unit}));
        EXPECT_EQ(PanelRow(12), (QStringList{QStringLiteral("horz."), shown, unit}));
        EXPECT_EQ(PanelRow(13), (QStringList{QStringLiteral("late."), shown, unit}));
        Compose({.spring = false});
        EXPECT_EQ(PanelRow(11), (QStringList{QStringLiteral("+   ="), shown, unit}));
        EXPECT_EQ(PanelRow(12), (QStringList{QStringLiteral("-   ="), shown, unit}));
    }
    // The effective travel beside it keeps its two places in inches.
    PrintSettings.DRCK_EH_KZ = u'C';
    m_settings.SetTRVL_DECIMAL(0);
    // Uses the same -11 mm as the table, with 0 decimals set, so both lines of the panel can be
    // seen to agree at -0.43.
    KFields.K_WEG_EFF = -11;
    Compose({.spring = true});
    EXPECT_EQ(PanelRow(2), (QStringList{QStringLiteral("eff.Weg"), QStringLiteral("-0.43"), QStringLiteral("inch")}));
}

TEST_F(DrawingSheetTest, ReserveTravelLineDiffersBetweenSpringAndDynamic)
{
    // One side at zero is enough for the line to appear with a spring, where it reads 0/5.
    KFields.K_RES_ACTUAL_S_TOP = 0;
    KFields.K_RES_ACTUAL_S_BUT = 5;
    Compose({.spring = true});
    EXPECT_EQ(PanelRow(1), (QStringList{QStringLiteral("Tvl res dn/up"), QStringLiteral("0/5"), QStringLiteral("mm")}));
    Compose({.spring = false});
    EXPECT_TRUE(PanelRow(1).isEmpty());

    KFields.K_RES_ACTUAL_S_TOP = 3;
    // The label depends on the second part's type and on the variant together: 390200 reads as
    // adjustable with a spring, while 190200 does so without one and falls back to the reserve
    // travel with one.
    PartList.KB_BTL_ZUS[2] = QStringLiteral("390200");
    Compose({.spring = true});
    EXPECT_EQ(PanelRow(1).value(0), QStringLiteral("Adjustable"));
    PartList.KB_BTL_ZUS[2] = QStringLiteral("190200");
    Compose({.spring = true});
    EXPECT_EQ(PanelRow(1).value(0), QStringLiteral("Tvl res dn/up"));
    Compose({.spring = false});
    EXPECT_EQ(PanelRow(1).value(0), QStringLiteral("Adjustable"));

    // A parts list of one position has no second type: "Tvl res dn/up".
    PartList.Count = 1;
    Compose({.spring = true});
    EXPECT_EQ(PanelRow(1).value(0), QStringLiteral("Tvl res dn/up"));
}

TEST_F(DrawingSheetTest, ColdSupportRowsByTheFirstPartsType)
{
    const char16_t eight[] = u"78010000";
    // The eight code units are copied without the terminating zero, straight into the record the
    // library receives. The type in PartList stays as SetUp left it, so the first item's code is
    // what selects the rows here.
    std::memcpy(Uebergabe1.Items[0].TypeCode, eight, 8 * sizeof(char16_t));
    KFields.K_HOEHE_GES = 450;
    KFields.K_HM_D_1 = 300;
    Compose({.spring = false, .cold = true});
    EXPECT_EQ(PanelRow(8), (QStringList{QStringLiteral("E"), QStringLiteral("450"), QStringLiteral("mm")}));

    const char16_t six[] = u"76010000";
    std::memcpy(Uebergabe1.Items[0].TypeCode, six, 8 * sizeof(char16_t));
    // Index 3 is expected to print as a thickness of 80 mm. It is the class number that is stored,
    // and the sheet looks the thickness up from it.
    KFields.K_CLD_ISO_IDX = 3;
    Compose({.spring = false, .cold = true});
    EXPECT_EQ(PanelRow(17).value(0), QStringLiteral("F vertical"));
    EXPECT_EQ(PanelRow(16).value(0), QStringLiteral("F axial"));
    // Insulation and headroom each on a row of their own.
    EXPECT_EQ(PanelRow(8), (QStringList{QStringLiteral("Daemm."), QStringLiteral("80"), QStringLiteral("mm")}));
    EXPECT_EQ(PanelRow(7), (QStringList{QStringLiteral("R"), QStringLiteral("300"), QStringLiteral("mm")}));
    KFields.K_CLD_ISO_IDX = 12; // no thickness for it: the value stays empty
    KFields.K_HM_D_1 = 0;
    Compose({.spring = false, .cold = true});
    // The row is still written with its label and unit, and the value between them is an empty
    // text. An unknown class therefore leaves a visible gap instead of a wrong number.
    EXPECT_EQ(PanelRow(8), (QStringList{QStringLiteral("Daemm."), QString(), QStringLiteral("mm")}));
}

// The insulation lists the input offers name each class by the thickness
// the sheet prints for it: the class the user picks by its text comes back
// on the sheet as that text's thickness.
TEST(ColdInsulationClasses, EveryListedClassNamesTheThicknessTheSheetPrints)
{
    for (const char *table : {"CRYOISO", "CRYOISOX"}) {
        QFile file(test::sourceDir() + QStringLiteral("/assets/catalogue/%1.csv").arg(QLatin1String(table)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << table;
        QTextStream in(&file);
        in.readLine(); // the header
        int rows = 0;
        // The description has to begin with the thickness, as in "t = 80 mm". Digits are captured
        // up to the unit, so text after it is free, while a decimal value would not match.
        const QRegularExpression thickness(QStringLiteral("^t = (\\d+) mm"));
        while (!in.atEnd()) {
            const QStringList fields = in.readLine().split(QLatin1Char(','));
            // Blank or short lines are passed over. The row count further down guards against a
            // table that yields no usable line at all, which would otherwise pass without a
            // comparison.
            if (fields.size() < 3)
                continue;
            ++rows;
            const QRegularExpressionMatch m = thickness.match(fields.at(2));
            ASSERT_TRUE(m.hasMatch()) << table << " " << fields.join(QLatin1Char(',')).toStdString();
            // Field 1 is the class number and field 2 the text the user sees, both counted from
            // zero.
            EXPECT_EQ(m.captured(1).toInt(), sheets::texts::ColdInsulationThickness(fields.at(1).toInt()))
                << table << " " << fields.join(QLatin1Char(',')).toStdString();
        }
        EXPECT_GT(rows, 0) << table;
    }
}

TEST_F(DrawingSheetTest, PartsListWeightsPricesAndTotals)
{
    const auto weights = [this](int row) { return At(row, xP5, xP6); };
    Compose();
    // A piece is rounded before it is multiplied: 1.234 becomes 1.23, times 2 gives 2.46. Rounding
    // the product 2.468 would give 2.47, and the printed total of 4.46 would then no longer be the
    // sum of the printed rows.
    EXPECT_EQ(weights(ListRow(1)), QStringList{QStringLiteral("2.46")});
    EXPECT_EQ(weights(ListRow(2)), QStringList{QStringLiteral("2.00")});
    EXPECT_EQ(weights(yA3), QStringList{QStringLiteral("4.46")});
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 1.234); // the parts list keeps its weight
    EXPECT_EQ(At(ListRow(1), xP6), QStringList{QStringLiteral("S235JR")});
    EXPECT_TRUE(Has(QStringLiteral("Material")));

    PrintSettings.DRCK_GEW_KZ = false;
    Compose();
    // 2.00 kg * 2.2046 = 4.409, printed as 4.41. The expected additional text changes to the inch
    // version along with the weight unit.
    EXPECT_EQ(weights(ListRow(2)), QStringList{QStringLiteral("4.41")});
    EXPECT_TRUE(Has(QStringLiteral("[lbs]")));
    EXPECT_TRUE(Has(QStringLiteral("L=33\"")));
    PrintSettings.DRCK_GEW_KZ = true;

    ClearPartList();
    AddPart(1, QStringLiteral("11"), QStringLiteral("110100"), 3, 1.0, 10.0);
    AddPart(2, QStringLiteral("11"), QStringLiteral("110200"), 1, 1.0, 0.0);
    Compose({.prices = true, .rate = 1.1});
    // 3 pieces * 10.00 * 1.1 = 33.00. The second part has the price 0, which for a catalogue part
    // means on request.
    EXPECT_EQ(At(ListRow(1), xP6), QStringList{QStringLiteral("33.00")});
    EXPECT_EQ(At(ListRow(2), xP6), QStringList{QStringLiteral("(a.A.)*")});
    EXPECT_EQ(At(yA3, xP6), QStringList{QStringLiteral("(a.A.)*")}) << "the total holds the part on request";
    // Two parts are listed, so the note stands on the third row.
    EXPECT_EQ(At(ListRow(3)), QStringList{QStringLiteral("* Prices on request")});
    EXPECT_TRUE(Has(QStringLiteral("[EUR]")));

    // A zero rate switches the prices off.
    Compose({.prices = true, .rate = 0.0});
    EXPECT_FALSE(Has(QStringLiteral("[EUR]")));
    EXPECT_FALSE(Has(QStringLiteral("* Prices on request")));

    // Numbers keep every digit; a material without a row prints nothing.
    PartList.KB_GEW[1] = 100000.0;
    PartList.KB_ANZ[1] = 1;
    PartList.KB_WST[1] = 7;
    Compose();
    EXPECT_EQ(weights(ListRow(1)), QStringList{QStringLiteral("100000.00")});
    // One empty text is expected, not an empty list: the cell is written even when the material
    // number 7 has no name.
    EXPECT_EQ(At(ListRow(1), xP6), QStringList{QString()});
}

TEST_F(DrawingSheetTest, PriceTotalsThatHoldAPartOnRequestReadAsOnRequest)
{
    // 3 × 10.00 and 1 × 5.00 at the rate 1.1; the second part on request or
    // priced; one or two supports; nuclear or not.
    struct Case
    {
        double secondPrice;
        int supports;
        bool nuclear;
        const char *total;
        const char *band; ///< the price of all supports; "" none
    } cases[] = {
        {0.0, 1, false, "(a.A.)*", ""},
        {0.0, 2, false, "(a.A.)*", "(a.A.)*"},
        {0.0, 2, true, "(a.A.)*+)", "(a.A.)*"},
        {5.0, 2, false, "38.50", "77.00"},
        {5.0, 2, true, "38.50+)", "77.00"},
    };
    // The middle of the band above the title block's top edge, less 20 for the text: (2058 + 2058
    // - 71) / 2 = 2022 by integer division, then 2002.
    const int ySum = (yTop + yTop - 71) / 2 - 20;
    // Priced, the total is 33.00 + 5.50 = 38.50 and the band for two supports 77.00. The nuclear
    // surcharge mark "+)" goes to the total alone, and one part on request makes both sums read as
    // on request.
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.secondPrice << " " << c.supports << " " << c.nuclear);
        ClearPartList();
        AddPart(1, QStringLiteral("11"), QStringLiteral("110100"), 3, 1.0, 10.0);
        AddPart(2, QStringLiteral("11"), QStringLiteral("110200"), 1, 1.0, c.secondPrice);
        KFields.K_ABHG_ANZ = static_cast<std::int16_t>(c.supports);
        KFields.K_KERNTECH = c.nuclear;
        Compose({.prices = true, .rate = 1.1});
        EXPECT_EQ(At(yA3, xP6), QStringList{QString::fromLatin1(c.total)});
        EXPECT_EQ(At(ySum, xP6), c.band[0] ? QStringList{QString::fromLatin1(c.band)} : QStringList{});
        EXPECT_EQ(Has(QStringLiteral("* Prices on request")), c.secondPrice == 0.0);
    }
}

TEST_F(DrawingSheetTest, ExtraItemsNumberedOnNotesAndTheSumBand)
{
    // Added on top of the two parts from SetUp, so the extra items continue the numbering at 5 and
    // 6 and the surcharge note lands on row 7.
    AddPart(3, QStringLiteral("11"), QStringLiteral("110300"), 1, 1.0, 1.0);
    AddPart(4, QStringLiteral("11"), QStringLiteral("110400"), 1, 1.0, 1.0);
    ExtraItemList.Count = 2;
    ExtraItemList.Entry(1).KE_BEZ = QStringLiteral("Paint");
    ExtraItemList.Entry(1).KE_ANZ = 1;
    // A price of zero on an extra item is a real 0.00, unlike on a catalogue part, where it means
    // on request. The totals below depend on this difference.
    ExtraItemList.Entry(1).KE_PRS = 0;
    ExtraItemList.Entry(2).KE_BEZ = QStringLiteral("Name plate with a description longer than its column ever is");
    ExtraItemList.Entry(2).KE_ANZ = 2;
    ExtraItemList.Entry(2).KE_GEW = 0.25;
    KFields.K_KERNTECH = true;
    KFields.K_ABHG_ANZ = 3;
    Compose({.prices = true, .rate = 1.0});
    EXPECT_EQ(At(ListRow(5), 0, xTB), (QStringList{QStringLiteral("**")}));
    EXPECT_EQ(At(ListRow(5), xTB, xTB + 71), (QStringList{QStringLiteral("5")}));
    EXPECT_EQ(At(ListRow(6), xTB, xTB + 71), (QStringList{QStringLiteral("6")}));
    EXPECT_TRUE(Has(ExtraItemList.Entry(2).KE_BEZ)); // never cut
    // The extra item the user added without a price costs 0.00: only a
    // catalogue part is priced on request, so no note and the totals stay
    // numbers.
    EXPECT_EQ(At(ListRow(5), xP6), QStringList{QStringLiteral("0.00")});
    EXPECT_EQ(At(Y(3), 0, xTB), QStringList{QStringLiteral("** Stueckliste enthaelt zusaetzliche Artikel")});
    EXPECT_FALSE(Has(QStringLiteral("* Prices on request")));
    EXPECT_EQ(At(ListRow(7)), QStringList{QStringLiteral("+ zuzüglich kerntechnischen Aufschlag auf Anfrage")});
    // Totals: 2 × 1.23 + 2.00 + 1 + 1 + 0.50; prices 20 + 20 + 1 + 1.
    EXPECT_EQ(At(yA3, xP5, xP6), QStringList{QStringLiteral("6.96")});
    EXPECT_EQ(At(yA3, xP6), QStringList{QStringLiteral("42.00+)")});
    const int ySum = (yTop + yTop - 71) / 2 - 20;
    // The band multiplies the totals of one support by their number: 6.96 * 3 = 20.88 and 42.00 *
    // 3 = 126.00. The last entry is empty but still written, so it belongs in the expected list.
    EXPECT_EQ(At(ySum), (QStringList{QStringLiteral("Anzahl der Halterungen : 3"), QStringLiteral("20.88"),
                                     QStringLiteral("126.00"), QString()}));
    // With the extra items priced: 20 + 20 + 1 + 1 + 0.50 + 2 × 0.25.
    ExtraItemList.Entry(1).KE_PRS = 0.5;
    ExtraItemList.Entry(2).KE_PRS = 0.25;
    // The plate is counted twice, 2 * 0.25 = 0.50, and the paint once at 0.50, so the total rises
    // from 42.00 to 43.00 and the band to 129.00.
    Compose({.prices = true, .rate = 1.0});
    EXPECT_EQ(At(ListRow(5), xP6), QStringList{QStringLiteral("0.50")});
    EXPECT_FALSE(Has(QStringLiteral("* Prices on request")));
    EXPECT_EQ(At(yA3, xP6), QStringList{QStringLiteral("43.00+)")});
    EXPECT_EQ(At(ySum), (QStringList{QStringLiteral("Anzahl der Halterungen : 3"), QStringLiteral("20.88"),
                                     QStringLiteral("129.00"), QString()}));

    KFields.K_ABHG_ANZ = 1;
    Compose({.prices = true, .rate = 1.0});
    EXPECT_EQ(At(ySum), QStringList{QString()}); // only the (empty) calculation number
}

TEST_F(DrawingSheetTest, AnUnknownDescriptionEndsTheSheetWithItsText)
{
    // A description is stored as a number in text form. "4x" starts with a digit, so this also
    // shows that a partly numeric text is refused and not read as 4.
    PartList.KB_KBEZ[2] = QStringLiteral("4x");
    try {
        Compose();
        FAIL() << "no exception";
    } catch (const std::invalid_argument &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("BtlKbezIdToName: Parameter kBezStr string \"4x\" isn't a number!"));
    }
    // The print language's strings are switched on while a sheet is composed. They have to be
    // released on the way out through the exception too, or later texts of the program would
    // appear in the wrong language.
    EXPECT_FALSE(LanguageResStringsActive());
}

TEST_F(DrawingSheetTest, SpecialDesignGetsItsSettingsInsteadOfRowsPlanAndPicture)
{
    // The title block and the list's headings stay, while the rows and the picture give way to the
    // settings. The empty call log shows that the library is not even asked to measure.
    KFields.K_KONST_KZ[0] = u'X';
    Compose();
    EXPECT_TRUE(Has(QStringLiteral("Input data request special design")));
    EXPECT_TRUE(Has(QStringLiteral("TRAVIK-Angebots-Nr.:")));
    EXPECT_TRUE(Has(QStringLiteral("Bezeichnung")));
    EXPECT_FALSE(Has(QStringLiteral("2.46")));
    EXPECT_FALSE(Has(QStringLiteral("PA")));
    EXPECT_TRUE(m_calls.empty());
}

TEST_F(DrawingSheetTest, LookingDirectionAndInfoLinesMoveThePicturesMargins)
{
    // Reads the window of the last library call, which is the drawing one. The lambda looks at
    // m_calls anew each time, so it refers to the latest Compose.
    const auto window = [this] { return m_calls.back().view.Window; };
    Compose();
    const TDrwRect plain = window();
    // Millimetres are turned into units with 360 / 25.4 = 14.17 and cut, not rounded: 20 mm is
    // 283.46 and gives 283, 5 mm is 70.87 and gives 70.
    EXPECT_FLOAT_EQ(plain.Left, 283.0F);  // 20 mm
    EXPECT_FLOAT_EQ(plain.Top, 70.0F);    // 5 mm
    EXPECT_FLOAT_EQ(plain.Bottom, 2976.0F - 127.0F); // 9 mm

    test::SetChars(KFields.K_LOOK_KZ, QStringLiteral("N"));
    Compose({.ansicht = true});
    EXPECT_TRUE(Has(QStringLiteral("Ansicht Nord")));
    const TDrwRect withLabel = window();
    EXPECT_LT(withLabel.Bottom, plain.Bottom);
    test::SetChars(KFields.K_LOOK_KZ, QStringLiteral(" "));
    Compose({.ansicht = true});
    EXPECT_FALSE(Has(QStringLiteral("Ansicht Nord")));
    // A blank direction writes no label, yet the room for it stays reserved. The option decides
    // the margin, not the letter.
    EXPECT_FLOAT_EQ(window().Bottom, withLabel.Bottom);

    KFields.K_INFO3 = QStringLiteral("third");
    Compose();
    EXPECT_FLOAT_EQ(window().Left, 283.0F);
    EXPECT_FLOAT_EQ(window().Top, 90.0F); // two text heights of 40 and 10: 6.35 mm

    // Cleared so that the width alone accounts for the margins that follow.
    KFields.K_INFO3.clear();
    KFields.K_BREITE = 600;
    Compose();
    EXPECT_FLOAT_EQ(window().Left, 70.0F);  // 5 mm
    EXPECT_FLOAT_EQ(window().Top, 184.0F);  // 13 mm
}

TEST_F(DrawingSheetTest, ASmallSupportIsDrawnIntoTheMiddle70Percent)
{
    // Together with two parts this width of 800 triggers the reduction. The two later sheets
    // change one condition each: a third part with the same extents, then a single part with a
    // width of 1200, and both keep the full window.
    m_extents = TDrwRect{0, 0, 800, 300};
    Compose();
    ASSERT_EQ(m_calls.size(), 2u);
    // The first call measures without a canvas and the second draws, so comparing their windows
    // shows what the measurement led to.
    EXPECT_FALSE(m_calls[0].canvas);
    const TDrwRect measured = m_calls[0].view.Window;
    const TDrwRect drawn = m_calls[1].view.Window;
    EXPECT_NEAR(drawn.Right - drawn.Left, 0.7 * (measured.Right - measured.Left), 1.0);
    EXPECT_NEAR(drawn.Bottom - drawn.Top, 0.7 * (measured.Bottom - measured.Top), 1.0);
    // Equal sums of left and right mean the same horizontal centre. The tolerance of 1 covers the
    // cut to whole units.
    EXPECT_NEAR(drawn.Left + drawn.Right, measured.Left + measured.Right, 1.0);

    AddPart(3, QStringLiteral("11"), QStringLiteral("110300"), 1, 1.0, 1.0);
    Compose();
    EXPECT_FLOAT_EQ(m_calls[1].view.Window.Left, m_calls[0].view.Window.Left);
    ClearPartList();
    AddPart(1, QStringLiteral("11"), QStringLiteral("110100"), 1, 1.0, 1.0);
    m_extents = TDrwRect{0, 0, 1200, 300};
    Compose();
    EXPECT_FLOAT_EQ(m_calls[1].view.Window.Bottom, m_calls[0].view.Window.Bottom);
}

TEST_F(DrawingSheetTest, ThePagesDrawTheSupportThroughTheComposersOwnLayoutCache)
{
    // One view takes a measuring and a drawing call. Two views take four measuring calls, a pair
    // for each arrangement, and two drawing calls.
    for (const bool sideView : {false, true}) {
        m_scales = {0.5, 0.4, 0.3, 0.6};
        Compose({.sideView = sideView});
        ASSERT_EQ(m_calls.size(), sideView ? 6u : 2u);
        const void *own = &m_page->LayoutCache();
        for (const TCall &call : m_calls)
            EXPECT_EQ(call.callerState, call.canvas ? own : nullptr) << "side view " << sideView;
        // The state belongs to the composer, so the canvas must not keep a pointer to it once the
        // library call is over; the composer may be gone while the canvas lives on.
        EXPECT_EQ(m_dc.callerState(), nullptr) << "the sheet's canvas does not keep the cache after the call";
    }
}

TEST_F(DrawingSheetTest, TwoViewsShareTheLargerCommonScaleOrAreFittedAlone)
{
    // Measured: upper/lower main 0.5, side 0.4; left/right main 0.3, side 0.6.
    m_scales = {0.5, 0.4, 0.3, 0.6};
    Compose({.sideView = true});
    // Both views need one scale, so each arrangement is worth the smaller of its two: min(0.5,
    // 0.4) = 0.4 for upper and lower, min(0.3, 0.6) = 0.3 for left and right. The larger, 0.4,
    // wins and is passed to both drawing calls.
    ASSERT_EQ(m_calls.size(), 6u);
    EXPECT_EQ(m_calls[4].view.ViewSplit, 2);
    EXPECT_TRUE(m_calls[4].scaleGiven && m_calls[5].scaleGiven);
    EXPECT_DOUBLE_EQ(m_calls[4].scaleIn, 0.4);
    EXPECT_DOUBLE_EQ(m_calls[5].scaleIn, 0.4);

    // A scale of 0.0 makes an arrangement worth nothing: min(0.5, 0.0) = 0 loses to min(0.3, 0.2)
    // = 0.2, so the views are split left and right.
    m_scales = {0.5, 0.0, 0.3, 0.2};
    Compose({.sideView = true});
    ASSERT_EQ(m_calls.size(), 6u);
    EXPECT_EQ(m_calls[4].view.ViewSplit, 1);
    EXPECT_DOUBLE_EQ(m_calls[4].scaleIn, 0.2);

    // Both arrangements come to 0, so there is no common scale to hand over. The drawing calls
    // then get no scale pointer and each view is fitted by itself.
    m_scales = {0.5, 0.0, 0.0, 0.2};
    Compose({.sideView = true});
    EXPECT_EQ(m_calls[4].view.ViewSplit, 2); // a tie chooses upper and lower
    EXPECT_FALSE(m_calls[4].scaleGiven);
    EXPECT_FALSE(m_calls[5].scaleGiven);
}

TEST_F(DrawingSheetTest, AMinimisedPreviewDrawsNothing)
{
    // Zero in either direction and negative sizes are tried. The whole recording has to be empty,
    // which also rules out calls that would set up the canvas without drawing.
    for (const auto &size : {std::pair{0, 500}, std::pair{500, 0}, std::pair{-3, -3}}) {
        gdi::RecordingDeviceContext dc;
        dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, 96);
        Compose(dc, {.width = size.first, .height = size.second, .preview = true});
        EXPECT_TRUE(dc.calls().empty());
    }
}

TEST_F(DrawingSheetTest, GermanPrintLanguageHoldsUnderAnEnglishInterface)
{
    QTemporaryDir dir;
    const QString program = QDir(dir.path()).filePath(QStringLiteral("ZapraV10"));
    // The module's name is the program file's name with the language code as its extension, so
    // both have to match for the module to be found.
    QFile module(program + QStringLiteral(".DE"));
    ASSERT_TRUE(module.open(QIODevice::WriteOnly));
    QTextStream out(&module);
    out << "ZAPRA language module\nFileVersion=10.0.0.0\nProductVersion=10.0.0.0\n[Strings]\n"
        << "50011=Konstanthänger\n63795=Preise auf Anfrage\n63744=Angebots-Nr.:\n";
    // Closed before it is loaded, so that the buffered text has reached the file.
    module.close();
    const QString before = LanguageModuleProgramFile();
    // The program file is set before the language, since the module is looked up next to it. Both
    // are put back straight after Compose and before the checks, so a failed check cannot leave
    // German active for the tests that follow.
    SetLanguageModuleProgramFile(program);
    SetLanguageModule(QStringLiteral("DE"));

    PartList.KB_PRS[2] = 0;
    Compose({.prices = true, .rate = 1.0});
    SetLanguageModule(QString());
    SetLanguageModuleProgramFile(before);

    EXPECT_TRUE(Has(QStringLiteral("Angebots-Nr.:")));
    EXPECT_TRUE(Has(QStringLiteral("Konstanthänger")));
    // Written after the first description: still German.
    EXPECT_TRUE(Has(QStringLiteral("* Preise auf Anfrage")));
    EXPECT_FALSE(LanguageResStringsActive());
}

// A part priced on request reads in the print language: "(O/R)*" on an
// English sheet, as the lists give "O/R*", and "(a.A.)*" on a German one.
TEST_F(DrawingSheetTest, APartOnRequestIsMarkedInThePrintLanguage)
{
    const struct
    {
        const char *language;
        const char *shown;
        const char *notShown;
    } cases[] = {{"EN", "(O/R)*", "(a.A.)*"}, {"DE", "(a.A.)*", "(O/R)*"}};
    const QString before = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(zapra::test::binDir() + QStringLiteral("/ZapraV10"));
    for (const auto &c : cases) {
        SetLanguageModule(QString::fromLatin1(c.language));
        // A price of 0 puts the second part on request; without it neither marker would appear on
        // the sheet.
        PartList.KB_PRS[2] = 0;
        Compose({.prices = true, .rate = 1.0});
        EXPECT_TRUE(Has(QString::fromLatin1(c.shown))) << c.language;
        EXPECT_FALSE(Has(QString::fromLatin1(c.notShown))) << c.language;
    }
    SetLanguageModule(QString());
    SetLanguageModuleProgramFile(before);
}

/// A painter's context that keeps the texts it writes: the sheet measured
/// with the shipped fonts as a print or a preview paints it.
class TextKeepingPainterContext : public gdi::QPainterDeviceContext
{
public:
    using gdi::QPainterDeviceContext::QPainterDeviceContext;
    QSet<QString> texts;

protected:
    // The text is noted as it reaches the painter, after the list has cut it to its column, and is
    // then painted as usual. A shortened name therefore shows up as a missing entry in the set.
    void paintText(gdi::Point at, const std::u16string &text) override
    {
        texts.insert(QString::fromStdU16String(text).trimmed());
        gdi::QPainterDeviceContext::paintText(at, text);
    }
};

TEST_F(DrawingSheetTest, EveryTypeNameFitsTheDescriptionColumnInBothLanguages)
{
    // The list cuts a description to its column; every name of a part type
    // must stand whole, in the print and in previews of any size, in the
    // program's own language and in the shipped German module.
    const QString before = LanguageModuleProgramFile();
    SetLanguageModuleProgramFile(test::binDir() + QStringLiteral("/ZapraV10"));
    struct Sheet
    {
        int width, height, dpi;
        bool preview;
    };
    std::vector<Sheet> sheets{{4209, 2976, 360, false}};
    // The steps of 3 from 260 to 1700 give 481 previews beside the print. Rounding of fonts and
    // columns differs from size to size, so a name may fit at one width and be cut at the next.
    for (int width = 260; width <= 1700; width += 3) // page scales 0.23 to 1.5 at 96 dpi
        sheets.push_back({width, width * 707 / 1000, 96, true});
    // A few sizes are painted for real as well, since the recording context measures with a font
    // model and the painter with the fonts themselves. Painting is done for five sizes, recording
    // for the whole range.
    const std::vector<Sheet> painted{{4209, 2976, 360, false}, {1122, 793, 96, true}, {842, 595, 96, true},
                                     {560, 396, 96, true}, {340, 240, 96, true}};

    std::map<QString, QString> cut; // name -> the first sheet that cuts it
    for (const QString &language : {QString(), QStringLiteral("DE")}) {
        SetLanguageModule(language);
        ASSERT_TRUE(language.isEmpty() || PrintLanguageModule != nullptr);
        const auto names = ProductTypeNames();
        // The names are spread over sheets of 24 parts, and the last one takes what is left. The
        // list is cleared for each group because AddPart sets the count to the position it fills.
        for (std::size_t first = 0; first < names.size(); first += 24) {
            ClearPartList();
            QStringList expected;
            for (std::size_t i = first; i < std::min(names.size(), first + 24); ++i) {
                AddPart(int(i - first) + 1, QString::number(names[i].Code), QStringLiteral("123456"), 1, 1.0, 1.0);
                expected << ProductTypeName(names[i].Code);
            }
            for (const Sheet &sheet : sheets) {
                gdi::RecordingDeviceContext dc;
                dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSX, sheet.dpi);
                dc.setDeviceCaps(gdi::DeviceCap::LOGPIXELSY, sheet.dpi);
                dc.setDeviceCaps(gdi::DeviceCap::HORZRES, sheet.width);
                dc.setDeviceCaps(gdi::DeviceCap::VERTRES, sheet.height);
                Compose(dc, {.width = sheet.width, .height = sheet.height, .preview = sheet.preview});
                QSet<QString> written;
                for (const gdi::RecordedCall &c : dc.callsOf(Kind::TextOut))
                    written.insert(QString::fromStdU16String(c.text).trimmed());
                // try_emplace keeps the first sheet that cuts a name, so the report lists each
                // name once with the size at which the trouble begins.
                for (const QString &name : expected)
                    if (!written.contains(name))
                        cut.try_emplace(name, QStringLiteral("%1 px at %2 dpi").arg(sheet.width).arg(sheet.dpi));
            }
            for (const Sheet &sheet : painted) {
                QImage image(sheet.width, sheet.height, QImage::Format_RGB32);
                // An image holds its resolution in dots per metre: 96 / 0.0254 rounds to 3780 and
                // 360 / 0.0254 to 14173. The painter takes its dpi from this, so it has to be set
                // before the painter is opened.
                image.setDotsPerMeterX(int(std::lround(sheet.dpi / 0.0254)));
                image.setDotsPerMeterY(int(std::lround(sheet.dpi / 0.0254)));
                image.fill(Qt::white);
                QPainter painter(&image);
                TextKeepingPainterContext dc(painter);
                sheets::TZapraDrawingPage &page = m_page.emplace();
                page.SetSettings(&m_settings);
                // Called directly, as Compose accepts a recording context alone. The values are
                // those of the default options apart from size and preview.
                page.Generate(dc, sheet.width, sheet.height, 0, 0, QStringLiteral("EUR"), 1.0, false, true, true,
                              true, true, false, true, true, false, true, sheet.preview, false, -1);
                for (const QString &name : expected)
                    if (!dc.texts.contains(name))
                        cut.try_emplace(name, QStringLiteral("%1 px at %2 dpi, painted").arg(sheet.width).arg(sheet.dpi));
            }
        }
    }
    SetLanguageModule(QString());
    SetLanguageModuleProgramFile(before);
    std::string report;
    for (const auto &[name, where] : cut)
        report += "\n  \"" + name.toStdString() + "\" (" + where.toStdString() + ")";
    EXPECT_TRUE(cut.empty()) << cut.size() << " type names cut on the sheet:" << report;
}

TEST_F(DrawingSheetTest, APdfPageAt360DpiReadBackByPoppler)
{
    KFields.K_KD_KOM_NR_1 = 12;
    KFields.K_KD_KOM_NR_2 = 345;
    KFields.K_KD_KOM_NR_3 = 6;
    KFields.K_NR = 4;
    KFields.K_LFD_NR = 17;
    test::SetChars(KFields.K_NR_ANL, QStringLiteral("A1"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sheet.pdf"));
    {
        // This block ends the painter and the writer before the file is read; the PDF is complete
        // only then. The margins are zero so that the drawing area is the full page.
        QPdfWriter pdf(path);
        pdf.setResolution(360);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF()));
        QPainter painter(&pdf);
        gdi::QPainterDeviceContext dc(painter);
        sheets::TZapraDrawingPage &page = m_page.emplace();
        page.SetSettings(&m_settings);
        page.Generate(dc, pdf.width(), pdf.height(), 0, 0, QStringLiteral("EUR"), 1.0, false, true, true, true, true,
                      false, true, true, false, true, false, false, -1);
    }

    // One pixel per sheet unit: the frame's left edge at 14, the title
    // block's at 14 + 2077 left of the frame's right edge.
    const test::ProcessResult ppm = test::runProcess(
        QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("360"), QStringLiteral("-gray"),
                                     QStringLiteral("-png"), QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("sheet"))});
    ASSERT_EQ(ppm.exitCode, 0) << ppm.err.toStdString();
    const QImage image(dir.filePath(QStringLiteral("sheet.png")));
    ASSERT_FALSE(image.isNull());
    // A pixel below half brightness counts as part of a line. The frame and the block's edge are
    // looked for in two neighbouring columns because the renderer may place a thin line on either
    // side, and a point beside each is checked to be blank.
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(14, 1000) || dark(15, 1000));
    EXPECT_FALSE(dark(30, 1000));
    // The height 2500 lies within the title block, which reaches from 2058 to 2948, while 1000
    // above is in the picture area and meets the frame alone.
    EXPECT_TRUE(dark(xTB, 2500) || dark(xTB + 1, 2500));
    EXPECT_FALSE(dark(xTB - 10, 2500));

    // Words in points (one sheet unit is 0.2 pt).
    const test::ProcessResult text =
        test::runProcess(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    ASSERT_EQ(text.exitCode, 0) << text.err.toStdString();
    QMap<QString, QPointF> words;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" yMax=\"[0-9.]+\">([^<]*)</word>"));
    for (auto it = word.globalMatch(text.out); it.hasNext();) {
        const auto m = it.next();
        // Keeps the first occurrence of a word, so the checks below should use words that are
        // unique on the sheet. Texts are split at blanks, which is why "12-8-345 6" is looked up
        // without its last part.
        if (!words.contains(m.captured(3)))
            words.insert(m.captured(3), QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()));
    }
    ASSERT_TRUE(words.contains(QStringLiteral("12-8-345")) && words.contains(QStringLiteral("17-3-4")) &&
                words.contains(QStringLiteral("TRAVIK-Angebots-Nr.:")))
        << text.out.toStdString();
    // 72 points per inch over 360 units gives 0.2, so the column at 3526 units lies at 705.2
    // points. The rows follow the same factor: 3 * 43 * 0.2 = 25.8 points between the two numbers
    // and 8.6 for one row.
    const double column = (xR - 683 + 28) * 0.2;
    EXPECT_NEAR(words[QStringLiteral("12-8-345")].x(), column, 1.0);
    EXPECT_NEAR(words[QStringLiteral("17-3-4")].x(), column, 1.0);
    EXPECT_NEAR(words[QStringLiteral("17-3-4")].y() - words[QStringLiteral("12-8-345")].y(), 3 * RowPitch * 0.2, 0.5);
    EXPECT_NEAR(words[QStringLiteral("12-8-345")].y() - words[QStringLiteral("TRAVIK-Angebots-Nr.:")].y(),
                RowPitch * 0.2, 0.5);
    EXPECT_TRUE(words.contains(QStringLiteral("A1")));
}

} // namespace
