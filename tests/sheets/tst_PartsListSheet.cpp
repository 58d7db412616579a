// The parts-list sheet: its title block, data panel and table as written on
// a recording context of a 600-dpi A4 portrait page, and the parts-list
// window printing the sheets of chosen drawings over fresh embedded
// databases through the PDF switch.

#include "CatalogueFixture.h"
#include "SheetsTestSupport.h"

#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uPartBuffer.h"
#include "data/store/uSupportRecordStore.h"
#include "forms/LMULSELCT.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "platform/print/Printer.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListSheet.h"
#include "sheets/gui/DRUCK.h"
#include "sheets/gui/MIV7.h"
#include "support/TestEnvironment.h"

#include <QAction>
#include <QDir>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

// Named: the test files are built in units of several.
namespace parts_list_sheet_test {

using Kind = zapra::gdi::RecordedCall::Kind;
using zapra::test::SetChars;

// A4 portrait at 600 dpi: W = trunc(4960 × 0.6 × 0.75), H = trunc(7016 × 0.6 × 0.85).
constexpr int PageWidth = 4960;
constexpr int PageHeight = 7016;
// Expected positions are written as distances from W and H, the way the sheet is laid out: W - 556
// is 1676, and a larger b in H - b stands higher on the page.
constexpr int W = 2232;
constexpr int H = 3578;

// One part as Parts() enters it. Weight and Price are per piece; the sheet multiplies them by
// Count.
struct TRow
{
    int Pos;
    const char *Kbez;
    const char *Type;
    int Count;
    double Weight;
    double Price;
    int Material;
};

class PartsListSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zapra::test::ResetDrawingState();
        // The sheet is written from global records, so parts and extra items of an earlier test
        // would turn up as table rows.
        ClearPartList();
        ClearExtraItems();
        PartList.Count = 0;
        // Selects the panel rows most tests here expect. With it false the dynamic labels appear,
        // such as "F( H)" for the load.
        KFields.K_S_Y_KZ = true;
        // One support: the sheet then writes no support count and no multiplied total.
        KFields.K_ABHG_ANZ = 1;
        // Number 1 has a name and the others give an empty text, so the table test sees both a
        // filled and an empty material cell.
        zapra::sheets::SetMaterialLookup([](std::int32_t n) { return n == 1 ? QStringLiteral("S235JR") : QString(); });
    }
    // The lookup is global and would otherwise stay in force for tests after this one.
    void TearDown() override { zapra::sheets::SetMaterialLookup({}); }

    void Draw(const zapra::sheets::TPartsListSheetOptions &o = {})
    {
        // Without this a second Draw in one test would leave the first sheet's texts in the
        // recording, and At and Where would find both.
        m_dc.clear();
        // The resolution must be set before the mapping, which derives its window extent from it.
        m_dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSX, 600);
        m_dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSY, 600);
        zapra::sheets::SetPartsListSheetMapping(m_dc);
        zapra::sheets::PrintPartsListSheet(m_dc, PageWidth, PageHeight, o);
    }
    /// The texts written at y = H − b from x = W − fromA to W − toA, in order of x.
    QStringList At(int b, int fromA = 2000, int toA = -1000) const
    {
        // Keeps the x beside each text for the sorting. Passing the same number for fromA and toA
        // picks out a single column.
        std::vector<std::pair<int, QString>> found;
        for (const zapra::gdi::RecordedCall &c : m_dc.callsOf(Kind::TextOut))
            if (c.points[0].y == H - b && c.points[0].x >= W - fromA && c.points[0].x <= W - toA)
                found.emplace_back(c.points[0].x, QString::fromStdU16String(c.text));
        // Sorts by x alone. Being stable, it keeps texts that start at the same x in the order
        // they were written, so the result does not depend on the library's sort.
        std::stable_sort(found.begin(), found.end(), [](const auto &l, const auto &r) { return l.first < r.first; });
        QStringList texts;
        for (const auto &[x, text] : found)
            texts << text;
        return texts;
    }
    /// A data panel row: label, value and unit trimmed.
    QStringList Panel(int b) const
    {
        // The limits take in x from W - 1850 to W - 1257, the panel's label, value and unit
        // columns, and keep other texts at the same height out.
        QStringList row = At(b, 1850, 1257);
        for (QString &text : row)
            text = text.trimmed();
        // An empty list means the sheet has no such row, which several tests check for.
        return row;
    }
    /// The point of the first text equal to `text`.
    std::optional<zapra::gdi::Point> Where(const QString &text) const
    {
        // Compares the whole text including padding blanks, so "+/-    40" needs its four blanks.
        // Callers that dereference the result rely on the text being there.
        for (const zapra::gdi::RecordedCall &c : m_dc.callsOf(Kind::TextOut))
            if (QString::fromStdU16String(c.text) == text)
                return c.points[0];
        return std::nullopt;
    }
    static void Parts(std::initializer_list<TRow> rows)
    {
        // The part arrays are used from index 1, and the sheet is expected to read 1 to Count.
        int i = 0;
        for (const TRow &r : rows) {
            ++i;
            PartList.Count = static_cast<std::int16_t>(i);
            PartList.KB_POS[i] = static_cast<std::int16_t>(r.Pos);
            PartList.KB_KBEZ[i] = QString::fromLatin1(r.Kbez);
            PartList.KB_BTL_ZUS[i] = QString::fromLatin1(r.Type);
            PartList.KB_ANZ[i] = static_cast<std::int16_t>(r.Count);
            PartList.KB_GEW[i] = r.Weight;
            PartList.KB_PRS[i] = r.Price;
            PartList.KB_WST[i] = static_cast<std::int16_t>(r.Material);
            // The two dimension texts differ on purpose of the check: "D=1" must appear on a
            // metric sheet and "1 in" on an imperial one.
            PartList.KB_ZUS[i] = QStringLiteral("D=%1").arg(i);
            PartList.KB_ZUS_I[i] = QStringLiteral("%1 in").arg(i);
        }
    }

    zapra::gdi::RecordingDeviceContext m_dc;
};

TEST_F(PartsListSheetTest, TheMappingGivesTheSameSheetOnEveryResolution)
{
    // 1800 ÷ (dpi ÷ 360) window units on 2000 viewport units: about 1/324 inch.
    for (const int dpi : {300, 600, 1200}) {
        m_dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSX, dpi);
        zapra::sheets::SetPartsListSheetMapping(m_dc);
        EXPECT_EQ(m_dc.mapMode(), zapra::gdi::MapMode::Anisotropic);
        // 2160, 1080 and 540 units for 300, 600 and 1200 dpi. At 600 dpi, 324 units become 324 ×
        // 2000 / 1080 = 600 pixels, which is one inch.
        EXPECT_EQ(m_dc.windowExt().cx, 1800 * 360 / dpi);
        EXPECT_EQ(m_dc.viewportExt().cx, 2000);
        // 324 units are an inch on the device.
        EXPECT_NEAR(m_dc.logicalToDevice({324.0, 0.0}).x - m_dc.logicalToDevice({0.0, 0.0}).x, dpi, 0.5) << dpi;
    }
}

TEST_F(PartsListSheetTest, DataPanelByDesignAndUnitLetter)
{
    // Chosen to convert to round figures: 9.81 kN is 1000 kg, and 1000 / 0.4536 gives 2205 lbs.
    // The lengths 25.4, 50.8, 114.3 and 127 mm are 1, 2, 4.5 and 5 inches.
    KFields.K_LAST = 9.81;
    KFields.K_LAST_AUSG = 4.9;
    KFields.K_WEG_Y = 25.4;
    KFields.K_TEM = 100;
    KFields.K_FDR_RATE = 10;
    KFields.K_RDM = 114.3;
    KFields.K_DAEMMST = 50.8;
    KFields.K_ARBWEG = 127;
    KFields.K_FDIFF_EFF = 12;
    KFields.K_BLOCKIER = 80;
    KFields.K_WEG_EFF = 46;
    // One unit letter with the label, value and unit expected in each panel row.
    struct TCase
    {
        char16_t letter;
        QStringList load, secondLoad, lateral, temperature, rate, diameter;
        // Each length in the unit its row names.
        QStringList insulation, travel, blocking, effective;
    };
    // B differs from A in the two loads alone, kg instead of kN. C converts the lengths, the
    // temperature (100 °C is 212 °F) and the spring rate as well, and lengths that are whole
    // millimetres under A get two decimals, apart from the insulation.
    const TCase cases[] = {
        {u'A', {"Input F(H) =", "9.81", "kN"}, {"F(K)", "4.90", "kN"}, {"late.", "25", "mm"}, {"Temp.", "100", "°C"},
         {"Federr.", "10.0", "N/mm"}, {"Da", "114.3", "mm"}, {"Daemm.", "51", "mm"}, {"ges.Weg", "127", "mm"},
         {"Blockng", "80", "mm"}, {"eff.Weg", "46.00", "mm"}},
        {u'B', {"Input F(H) =", "1000", "kg"}, {"F(K)", "499", "kg"}, {"late.", "25", "mm"}, {"Temp.", "100", "°C"},
         {"Federr.", "10.0", "N/mm"}, {"Da", "114.3", "mm"}, {"Daemm.", "51", "mm"}, {"ges.Weg", "127", "mm"},
         {"Blockng", "80", "mm"}, {"eff.Weg", "46.00", "mm"}},
        {u'C', {"Input F(H) =", "2205", "lbs"}, {"F(K)", "1101", "lbs"}, {"late.", "1.00", "inch"}, {"Temp.", "212", "°F"},
         {"Federr.", "57.1", "l/in"}, {"Da", "4.50", "inch"}, {"Daemm.", "2", "inch"}, {"ges.Weg", "5.00", "inch"},
         {"Blockng", "3.15", "inch"}, {"eff.Weg", "1.81", "inch"}},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(char(c.letter));
        zapra::sheets::TPartsListSheetOptions o;
        o.UnitLetter = c.letter;
        Draw(o);
        // The panel's rows stand 43 units apart, from 715 at the load down to 113 at the effective
        // travel. The argument is the row's distance b in y = H - b.
        EXPECT_EQ(Panel(715), c.load);
        EXPECT_EQ(Panel(672), c.secondLoad);
        EXPECT_EQ(Panel(543), c.lateral);
        EXPECT_EQ(Panel(328), c.temperature);
        EXPECT_EQ(Panel(242), c.rate);
        EXPECT_EQ(Panel(414), c.diameter);
        // A percentage has no unit to convert, so one expectation serves all three letters.
        EXPECT_EQ(Panel(285), (QStringList{"d F", "12", "%"}));
        EXPECT_EQ(Panel(371), c.insulation);
        EXPECT_EQ(Panel(199), c.travel);
        EXPECT_EQ(Panel(156), c.blocking);
        EXPECT_EQ(Panel(113), c.effective);
        // Force values stand 20 units left of the other values.
        EXPECT_EQ(Where(At(715, 1850, 1257).at(1))->x, W - 1470);
        // The text is taken from At and not from Panel, because Where needs it with its padding.
        EXPECT_EQ(Where(At(543, 1850, 1257).at(1))->x, W - 1450);
    }
}

// The entered load stands under the drawing sheet's label for it ("Input
// F(H) =" or "Input F(C) ="): F(W) and F(K) are the loads the calculation
// found, which the drawing sheet states under those labels, so a label never
// names two values on one drawing's outputs.
TEST_F(PartsListSheetTest, ColdLoadsSwapTheLoadLabelsAndAPreselectedHangerIsMarked)
{
    KFields.K_LAST = 2;
    KFields.K_LAST_AUSG = 1;
    // Marks the entered load as the cold one: its label changes from (H) to (C), and the found
    // load's from F(K) to F(W).
    KFields.K_KALWAR_KZ = true;
    // Adds the asterisk to the unit and the note that explains it. The two belong together, and
    // the second half checks that both vanish.
    KFields.K_VGB_KZ = true;
    Draw();
    EXPECT_EQ(Panel(715), (QStringList{"Input F(C) =", "2.00", "kN*"}));
    EXPECT_EQ(Panel(672), (QStringList{"F(W)", "1.00", "kN"}));
    const auto note = Where(QStringLiteral("* Haenger wurde vorgewaehlt,"));
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(*note, (zapra::gdi::Point{200, 540}));

    // Without: no second row when it is 0, no mark, no note.
    KFields.K_KALWAR_KZ = false;
    // The same records are drawn again, so every field that caused a mark or a row has to be taken
    // back here.
    KFields.K_VGB_KZ = false;
    KFields.K_LAST_AUSG = 0;
    Draw();
    EXPECT_EQ(Panel(715), (QStringList{"Input F(H) =", "2.00", "kN"}));
    EXPECT_TRUE(Panel(672).isEmpty());
    EXPECT_FALSE(Where(QStringLiteral("* Haenger wurde vorgewaehlt,")).has_value());
}

TEST_F(PartsListSheetTest, TravelReservesEndAtTheirColumnAndANegativeTravelIsShiftedLeft)
{
    KFields.K_RES_ACTUAL_S_TOP = 12;
    KFields.K_RES_ACTUAL_S_BUT = 8;
    // The sign is not printed; the value becomes "+/-" and 40.
    KFields.K_ARBWEG = -40;
    Draw();
    // The text ends at W - 1342: four characters of 18 units each put its start 72 units further
    // left.
    EXPECT_EQ(Where(QStringLiteral("12/8"))->x, W - 1342 - 72);
    EXPECT_EQ(Where(QStringLiteral("12/8"))->y, H - 68);
    // 30 units left of the W - 1450 where an ordinary value starts.
    EXPECT_EQ(Where(QStringLiteral("+/-    40"))->x, W - 1480);

    zapra::sheets::TPartsListSheetOptions inch;
    inch.UnitLetter = u'C';
    // 254 mm and 127 mm are 10.00 and 5.00 inches. The text now has ten characters, so it starts
    // 180 units left of the same end column.
    KFields.K_RES_ACTUAL_S_TOP = 254;
    KFields.K_RES_ACTUAL_S_BUT = 127;
    Draw(inch);
    EXPECT_EQ(Where(QStringLiteral("10.00/5.00"))->x, W - 1342 - 18 * 10);

    // No reserves: no row.
    KFields.K_RES_ACTUAL_S_TOP = 0;
    KFields.K_RES_ACTUAL_S_BUT = 0;
    Draw();
    // Both reserves are 0 here; the row is left out rather than written as 0/0.
    EXPECT_TRUE(Panel(68).isEmpty());
}

TEST_F(PartsListSheetTest, ColdAndDynamicDesignsHaveRowsOfTheirOwn)
{
    KFields.K_LAST = 3;
    // Printed as R in the row at 371, which holds the insulation on other designs.
    KFields.K_HM_D_1 = 820;
    KFields.K_WEG_Y = 5;
    // Set while K_S_Y_KZ is still true from SetUp, so this also shows that the cold design's rows
    // win over the usual ones.
    KFields.K_S_CS_KZ = true;
    Draw();
    EXPECT_EQ(Panel(715), (QStringList{"F", "3.00", "kN"}));
    EXPECT_EQ(Panel(371), (QStringList{"R", "820", "mm"}));
    EXPECT_TRUE(Panel(414).isEmpty()) << "no pipe diameter";
    EXPECT_TRUE(Panel(543).isEmpty());
    EXPECT_TRUE(Panel(199).isEmpty());

    // Both flags off gives the dynamic rows.
    KFields.K_S_CS_KZ = false;
    KFields.K_S_Y_KZ = false;
    KFields.K_LAST_DYN_2 = 4;
    Draw();
    EXPECT_EQ(Panel(715), (QStringList{"F( H)", "3.00", "kN"}));
    EXPECT_EQ(Panel(672), (QStringList{"F(HZ)", "4.00", "kN"}));
    EXPECT_EQ(Panel(543), (QStringList{"-   =", "5", "mm"}));
    // value(0) yields an empty string if the row is missing, so the comparison fails instead of
    // reading past the end.
    EXPECT_EQ(Panel(156).value(0), QStringLiteral("Piston Pos."));
    EXPECT_TRUE(Panel(285).isEmpty()) << "no load deviation";
}

TEST_F(PartsListSheetTest, TitleBlockColumnsStand572UnitsApart)
{
    KFields.K_NR = 4;
    // The printed number starts with K_LFD_NR and ends with K_NR: 17 and 4 give 17-3-4.
    KFields.K_LFD_NR = 17;
    KFields.K_BEST = QStringLiteral("Plant Builder");
    SetChars(KFields.K_POS_NR, QStringLiteral("H-1024"));
    Draw();
    EXPECT_EQ(*Where(QStringLiteral("TRAVIK-Angebots-Nr.:")), (zapra::gdi::Point{W - 556, H - 639}));
    // 1128 - 556 = 572, the distance between the two columns.
    EXPECT_EQ(*Where(QStringLiteral("Besteller:")), (zapra::gdi::Point{W - 1128, H - 639}));
    EXPECT_EQ(*Where(QStringLiteral("17-3-4")), (zapra::gdi::Point{W - 556, H - 490}));
    // Equal limits: just the text that starts exactly at W - 1850.
    EXPECT_EQ(At(770, 1850, 1850).value(0).trimmed(), QStringLiteral("H-1024"));
    // The price-list line stands inside the inner frame and clear of the
    // title block and the table above it.
    const auto priceList = Where(QStringLiteral("Price List 04/16"));
    ASSERT_TRUE(priceList.has_value());
    const zapra::gdi::Size extent = m_dc.textExtent(u"Price List 04/16");
    // These bounds keep the whole text, not just its starting point, inside the inner frame, whose
    // far corner is checked at the end.
    EXPECT_GE(priceList->x, 65);
    EXPECT_LE(priceList->x + extent.cx, 2514);
    EXPECT_LE(priceList->y + extent.cy, 3773);
    // Either place will do: ending left of x = 367, or starting below y = 3563. The test fixes the
    // absence of overlap and not the exact position.
    const bool leftOfTheBlock = priceList->x + extent.cx <= W - 1865;
    const bool belowTheBlock = priceList->y >= H - 15;
    EXPECT_TRUE(leftOfTheBlock || belowTheBlock) << priceList->x << "," << priceList->y << " " << extent.cx;
    EXPECT_EQ(*Where(QStringLiteral("ZAPRA")), (zapra::gdi::Point{200, 200}));
    EXPECT_TRUE(Where(QStringLiteral("\u00AE\u00A9")).has_value());
    // The double frame.
    const auto frames = m_dc.callsOf(Kind::Rectangle);
    // The inner frame ends 15 units inside the outer one, on both axes.
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].points[0], (zapra::gdi::Point{50, 50}));
    EXPECT_EQ(frames[0].points[1], (zapra::gdi::Point{2529, 3788}));
    EXPECT_EQ(frames[1].points[1], (zapra::gdi::Point{2514, 3773}));
}

TEST_F(PartsListSheetTest, TheCustomerRevisionIsItsFiveStoredCharacters)
{
    // The blanks stand in different places, so trimming or realigning the field would fail one of
    // the two.
    for (const QString &stored : {QStringLiteral("B    "), QStringLiteral("  B  ")}) {
        SetChars(KFields.K_KDN_REVIS, stored);
        Draw();
        // Compared untrimmed, for the blanks are what is being tested.
        EXPECT_EQ(At(490, 114, 114), QStringList{stored});
    }
}

TEST_F(PartsListSheetTest, TableRowsCellsTotalsAndNotes)
{
    // The second weight, 2.125, shows how weights are rounded: it becomes 2.12 before the count is
    // applied, so the row reads 2 × 2.12 = 4.24 and not 4.25.
    Parts({{7, "11", "11010100", 10, 1.0, 0.0, 1}, {12, "11", "11010200", 2, 2.125, 2.5, 0}});
    ExtraItemList.Count = 1;
    // Printed after the parts, numbered on from them as 3 and marked with "**". Its weight is 2 ×
    // 0.5 = 1.00.
    ExtraItemList.Entry(1) = T_KE_Rec{"PAINT-2", "Paint", 0.5, 0.0, 2, "E1", "1.4301"};
    // One set of options with the cells it must produce, each list in order of x.
    struct TCase
    {
        bool metric, prices, nuclear;
        int supports;
        QStringList row1, row2, extra, totals, supportsLine;
        QStringList notes;
    };
    // The sheet prints this text for the description id "11"; the id itself does not appear.
    const QString rod = QStringLiteral("Constant hanger");
    const TCase cases[] = {
        // Prices at 1.1: 10 × 0.0 and 2 × 1.1 × 2.5; the part without a
        // price is on request, the extra item the user left at 0 costs 0.00.
        {true, true, false, 1,
         {" 7", rod, "11010100", "D=1", "10", "   10.00", "(a.A.)*"},
         {"12", rod, "11010200", "D=2", " 2", "    4.24", "     5.50"},
         {"**", " 3", "Paint", "PAINT-2", "E1", " 2", "    1.00", "     0.00"},
         {"   15.24", "(a.A.)*"}, // the total holds the part on request
         {"4000000"},
         {"* Prices on request"}},
        // Imperial without prices: weights ÷ 0.4536, materials; 3 supports; nuclear.
        {false, false, true, 3,
         {" 7", rod, "11010100", "1 in", "10", "   22.05", "S235JR"},
         {"12", rod, "11010200", "2 in", " 2", "    9.35", ""},
         {"**", " 3", "Paint", "PAINT-2", "E1", " 2", "    2.20", "1.4301"},
         {"   33.60"},
         {"4000000", "Anzahl der Halterungen : 3", "  100.80"}, // 3 × the total of the rows
         {"+ zuzüglich kerntechnischen Aufschlag auf Anfrage"}},
        // Nuclear with prices: "+" and ")" after the total price.
        {true, true, true, 2,
         {" 7", rod, "11010100", "D=1", "10", "   10.00", "(a.A.)*"},
         {"12", rod, "11010200", "D=2", " 2", "    4.24", "     5.50"},
         {"**", " 3", "Paint", "PAINT-2", "E1", " 2", "    1.00", "     0.00"},
         {"   15.24", "(a.A.)*", "+", ")"},
         {"4000000", "Anzahl der Halterungen : 2", "   30.48", "(a.A.)*"},
         {"* Prices on request", "+ zuzüglich kerntechnischen Aufschlag auf Anfrage"}},
    };
    // Expected in the line at 825 in all cases, alone when there is one support.
    SetChars(KFields.K_CALC_NR, QStringLiteral("4000000"));
    for (const TCase &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.metric << c.prices << c.nuclear);
        // Read from the support's record and not from the options, so it is set before Draw.
        KFields.K_KERNTECH = c.nuclear;
        KFields.K_ABHG_ANZ = static_cast<std::int16_t>(c.supports);
        // Metric chooses the weight unit and the dimension text. With Prices off, the last column
        // shows the material instead.
        zapra::sheets::TPartsListSheetOptions o;
        o.Metric = c.metric;
        o.Prices = c.prices;
        o.Rate = 1.1;
        o.PriceUnit = QStringLiteral("EUR");
        Draw(o);
        // Text cells are padded to their widths: compared without the blanks
        // on the right.
        const auto row = [this](int n) {
            // Row n stands at b = 980 + 40 × n, so the table grows up the page: row 1 at 1020, row
            // 3 at 1100.
            QStringList cells = At(1014 + 40 * n - 34, 1910, 0);
            // Blanks on the left are kept, because they show that the numbers are right-aligned.
            for (QString &cell : cells)
                while (cell.endsWith(u' '))
                    cell.chop(1);
            return cells;
        };
        EXPECT_EQ(row(1), c.row1);
        EXPECT_EQ(row(2), c.row2);
        EXPECT_EQ(row(3), c.extra);
        // The imperial total is 22.05 + 9.35 + 2.20 = 33.60; the metric one is 10.00 + 4.24 + 1.00
        // = 15.24.
        EXPECT_EQ(At(980, 435, 0), c.totals);
        QStringList supports = At(825, 1850, 0);
        for (QString &text : supports)
            while (text.endsWith(u' '))
                text.chop(1);
        // The multiplied total builds on the printed one: 3 × 33.60 = 100.80 and 2 × 15.24 =
        // 30.48.
        EXPECT_EQ(supports, c.supportsLine);
        // Notes from the first free row up.
        QStringList notes = At(1014 + 40 * 4 - 34, 1855, 1855) + At(1014 + 40 * 5 - 34, 1855, 1855) +
                            At(1014 + 40 * 4, 1855, 1855);
        // The three heights are read one after the other and joined, so the list gives the notes
        // in that order: prices first, then the nuclear surcharge.
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(Where(QStringLiteral("** Stueckliste enthaelt zusaetzliche Artikel")),
                  std::optional<zapra::gdi::Point>(zapra::gdi::Point{200, 500}));
        // The last heading follows the column's content: the price unit in brackets, or the word
        // for the material.
        EXPECT_EQ(At(950, 1850, 0).last(), c.prices ? QStringLiteral("[EUR]") : QStringLiteral("Material"));
    }
    // The parts list is as it was loaded.
    EXPECT_EQ(PartList.Count, 2);
    // The rounding to 2.12 must not be written back, or the next output from this list would start
    // from a changed weight.
    EXPECT_EQ(PartList.KB_GEW[2], 2.125);
}

TEST_F(PartsListSheetTest, TwentyFourPartsAndTenExtrasFitBelowTheHeader)
{
    // Together with the ten extra items this makes 34 rows, the fullest table tested here.
    for (int i = 1; i <= 24; ++i) {
        PartList.Count = static_cast<std::int16_t>(i);
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_KBEZ[i] = QStringLiteral("11");
        PartList.KB_ANZ[i] = 1;
    }
    ExtraItemList.Count = 10;
    for (int j = 1; j <= 10; ++j)
        ExtraItemList.Entry(j) = T_KE_Rec{"X", "Extra", 1.0, 1.0, 1, "", ""};
    Draw();
    // Row 34, the highest, stays below the product header and the notes at 500.
    const auto last = At(1014 + 40 * 34 - 34, 1855, 1855);
    // One text in the first column at that height, so the extra items are numbered on without a
    // gap after the 24 parts.
    EXPECT_EQ(last, QStringList{"34"});
    // 3578 - 2374 = 1204, well below 540, where the lowest of the product notes is written.
    EXPECT_GT(H - (1014 + 40 * 34), 540);
    // At least seven cells for each of the 34 rows, besides the headings and the title block.
    EXPECT_EQ(m_dc.callsOf(Kind::TextOut).size() > 34u * 7u, true);
}

// ---- printing from the parts-list window

class PartsListSheetPrintTest : public zapra::test::CatalogueFixture
{
protected:
    void SetUp() override
    {
        // Comes first: Store saves into the databases the base fixture sets up.
        CatalogueFixture::SetUp();
        ProgramDir = QStringLiteral("/opt/zapra/bin/");
        ASSERT_TRUE(m_pdf.isValid());
        // Sends print jobs to PDF files in this folder, so the tests need no printer and can read
        // the pages back.
        zapra::print::SetPdfFolder(m_pdf.path());
        for (int lfd = 1; lfd <= 3; ++lfd)
            Store(lfd);
    }
    void TearDown() override
    {
        // These are globals, put back before the base fixture is taken down, so that later tests
        // neither print into a deleted folder nor inherit keys or settings.
        zapra::print::SetPdfFolder(QString());
        MultiSelectionKeys.reset();
        CurrentSupportKeyText.clear();
        PrintSettings = TPrintSettings{};
        CatalogueFixture::TearDown();
    }
    /// Stores drawing `lfd`; `more` sets further fields before the save.
    static void Store(int lfd, const std::function<void()> &more = {})
    {
        // SaveSupport stores what the global records hold, so whatever the previous drawing left
        // there would be saved with this one.
        zapra::test::ResetDrawingState();
        ClearPartList();
        ClearExtraItems();
        ClearPartBuffer();
        KFields.K_NR = 4;
        KFields.K_LFD_NR = lfd;
        // Number 4 and drawing 1 make the key 4000001, the form in which the tests choose
        // drawings.
        KFields.K_F_NR_AUS = ComposeSupportKey(4, lfd);
        KFields.K_A_NR = 101;
        KFields.K_ABHG_ANZ = 1;
        KFields.K_S_Y_KZ = true;
        KFields.K_LAST = 9.81;
        SetChars(KFields.K_POS_NR, QStringLiteral("H-%1").arg(lfd));
        PartList.Count = 1;
        PartList.KB_POS[1] = 7;
        PartList.KB_BTL_8[1] = 11010100;
        PartList.KB_BTL[1] = QStringLiteral("110101");
        // Drawing 2 alone gets an id that is no number. It can be stored like the others and fails
        // when its sheet is written.
        PartList.KB_KBEZ[1] = lfd == 2 ? QStringLiteral("4x") : QStringLiteral("11");
        PartList.KB_BTL_ZUS[1] = QStringLiteral("11010100");
        PartList.KB_ANZ[1] = 10;
        PartList.KB_GEW[1] = 1.5;
        // Runs after the defaults and before the save, so it can overwrite any of them.
        if (more)
            more();
        QString error;
        // The assertion is fatal, but it ends just this function; the caller goes on to its next
        // statement.
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();
    }
    std::unique_ptr<TFMIV7> Window(const QStringList &keys)
    {
        auto window = std::make_unique<TFMIV7>();
        // Takes the place of the selection dialog and must be set before SelectBClick, which runs
        // it. The keys are captured by value, since the callback outlives this function's
        // arguments.
        window->RunSelection = [keys](TFMIV7 &) { *MultiSelectionKeys = keys; };
        window->SelectBClick();
        window->SelectOnActivate = false;
        return window;
    }
    QStringList PdfFiles() const
    {
        // Sorted by name; the numbers in the names have leading zeros, so this is the order of
        // printing.
        return QDir(m_pdf.path()).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    }
    QString Run(const char *tool, QStringList args, const QString &file) const
    {
        // The closing "-" makes pdftotext write to standard output, where runProcess picks the
        // text up. pdfinfo takes no output argument, so it is removed again below.
        args << QDir(m_pdf.path()).filePath(file) << QStringLiteral("-");
        if (QLatin1String(tool) == QLatin1String("pdfinfo"))
            args.removeLast();
        return zapra::test::runProcess(QString::fromLatin1(tool), args).out;
    }

    QTemporaryDir m_pdf;
};

TEST_F(PartsListSheetPrintTest, EveryChosenDrawingIsAPortraitJobTitledZapra)
{
    // Drawings 1 and 3, leaving out 2, whose sheet cannot be written.
    auto window = Window({QStringLiteral("4000001"), QStringLiteral("4000003")});
    window->PRINTEN->click();
    // One job and one file per drawing, not one job with two pages.
    ASSERT_EQ(PdfFiles(), (QStringList{"job-0001.pdf", "job-0002.pdf"}));
    int lfd = 1;
    for (const QString &file : PdfFiles()) {
        const QString info = Run("pdfinfo", {}, file);
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Title:\\s+ZAPRA\\n")))) << info.toStdString();
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))));
        EXPECT_TRUE(info.contains(QStringLiteral("595 x 842 pts"))) << info.toStdString();
        const QString text = Run("pdftotext", {QStringLiteral("-layout")}, file);
        EXPECT_TRUE(text.contains(QStringLiteral("%1-3-4").arg(lfd))) << text.toStdString();
        EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral(" 7\\s+Constant hanger")))) << text.toStdString();
        // 10 pieces of 1.5 each.
        EXPECT_TRUE(text.contains(QStringLiteral("15.00")));
        // The second file belongs to drawing 3, not 2.
        lfd += 2;
    }
    // The right and the middle column of the title block: 572 units, 127.1 pt.
    const QString boxes = Run("pdftotext", {QStringLiteral("-bbox")}, QStringLiteral("job-0001.pdf"));
    // Gives the left edge of a word in points from the bounding-box output, or -1 if the word is
    // not found. The pattern needs the label to be a single word.
    const auto xMin = [&boxes](const QString &word) {
        const QRegularExpression re(QStringLiteral("<word xMin=\"([0-9.]+)\"[^>]*>%1</word>").arg(QRegularExpression::escape(word)));
        const QRegularExpressionMatch m = re.match(boxes);
        return m.hasMatch() ? m.captured(1).toDouble() : -1.0;
    };
    ASSERT_GT(xMin(QStringLiteral("Besteller:")), 0.0) << boxes.toStdString();
    // 572 units at 324 to the inch are 1.765 inches, and × 72 that is 127.1 points.
    EXPECT_NEAR(xMin(QStringLiteral("TRAVIK-Angebots-Nr.:")) - xMin(QStringLiteral("Besteller:")), 127.1, 0.3);
    EXPECT_TRUE(messages.Requests().empty());
    EXPECT_TRUE(window->ToolBar1->isEnabled());
}

TEST_F(PartsListSheetPrintTest, EveryLengthIsPrintedInTheUnitItsRowNames)
{
    // Blocking 80 mm, effective travel 46 mm, total travel 127 mm.
    Store(5, [] {
        KFields.K_BLOCKIER = 80;
        KFields.K_WEG_EFF = 46;
        KFields.K_ARBWEG = 127;
        KFields.K_WEG_Z = 25.4;
    });
    // The expected figures for one unit letter; 80 / 25.4 is 3.15 and 46 / 25.4 is 1.81.
    const struct
    {
        char16_t letter;
        const char *blocking, *effective, *total, *vertical, *unit;
    } cases[] = {{u'A', "80", "46.00", "127", "25", "mm"}, {u'C', "3.15", "1.81", "5.00", "1.00", "inch"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        // The second pass expects job-0001.pdf as the sole file, so the first pass's page has to
        // go.
        for (const QString &file : PdfFiles())
            QFile::remove(QDir(m_pdf.path()).filePath(file));
        // The user's unit of the title block, as the options store it.
        auto &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        // The letter is put both into the user's stored record and into the settings in memory, so
        // the two agree whichever the window reads.
        user.edit();
        user.setValue(QStringLiteral("F_DRCK_EH_KZ"), QString(QChar(c.letter)));
        user.post();
        PrintSettings.DRCK_EH_KZ = c.letter;
        auto window = Window({QStringLiteral("4000005")});
        window->PRINTEN->click();
        ASSERT_EQ(PdfFiles(), QStringList{"job-0001.pdf"});
        const QString text = Run("pdftotext", {QStringLiteral("-layout")}, QStringLiteral("job-0001.pdf"));
        // Demands label, value and unit side by side, so a right number with the wrong unit fails.
        // Label and value are escaped because of their dots, and \b keeps the unit from matching
        // the start of a longer word.
        const auto row = [&](const char *label, const char *value) {
            return QRegularExpression(QStringLiteral("%1\\s+%2\\s+%3\\b")
                                          .arg(QRegularExpression::escape(QString::fromLatin1(label)),
                                               QRegularExpression::escape(QString::fromLatin1(value)),
                                               QString::fromLatin1(c.unit)));
        };
        EXPECT_TRUE(text.contains(row("Blockng", c.blocking))) << text.toStdString();
        EXPECT_TRUE(text.contains(row("eff.Weg", c.effective))) << text.toStdString();
        EXPECT_TRUE(text.contains(row("ges.Weg", c.total))) << text.toStdString();
        EXPECT_TRUE(text.contains(row("vert.", c.vertical))) << text.toStdString();
        // Saves the page as a picture when the variable names a folder. Nothing is checked here,
        // and without the variable the test runs the same.
        if (const QString shots = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR"); !shots.isEmpty()) {
            QDir().mkpath(shots);
            zapra::test::runProcess(QStringLiteral("/usr/bin/pdftoppm"),
                                    {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("90"),
                                     QDir(m_pdf.path()).filePath(QStringLiteral("job-0001.pdf")),
                                     QDir(shots).filePath(QStringLiteral("parts-list-sheet-%1").arg(QString::fromLatin1(c.unit)))});
        }
    }
}

TEST_F(PartsListSheetPrintTest, AnAbortOrAFailingSheetEndsThePrintingWithTheWindowUsable)
{
    struct TCase
    {
        QStringList keys;
        int abortAt; // 0: none
        int files;
        int messages;
    };
    // Drawing 2 has a description id that is no number: its sheet fails.
    const TCase cases[] = {
        {{"4000001", "4000003", "4000001"}, 2, 1, 0},
        {{"4000001", "4000002", "4000003"}, 0, 1, 1},
        {{"4000009", "4000001"}, 0, 0, 1},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.keys.join(u' ').toStdString());
        for (const QString &file : PdfFiles())
            QFile::remove(QDir(m_pdf.path()).filePath(file));
        // Messages are counted per case, so those of the case before are dropped.
        messages.Clear();
        auto window = Window(c.keys);
        int steps = 0;
        // Called during the printing. It captures locals by reference, which holds because
        // trigger() returns before they go out of scope.
        window->AfterProgressStep = [&](int i) {
            ++steps;
            // The progress window exists while printing runs; its button is how the user aborts.
            ASSERT_NE(window->PrintInfo(), nullptr);
            if (i == c.abortAt)
                window->PrintInfo()->Button1->click();
        };
        // Prints through the menu action, where the tests above use the button.
        window->Drucken1->trigger();
        EXPECT_EQ(PdfFiles().size(), c.files);
        // The step that ends the run is counted too. With a failure at the second drawing, one
        // file and two steps result; a third step would mean that printing went on.
        EXPECT_EQ(steps, c.abortAt > 0 ? c.abortAt : c.files + 1) << "nothing printed after the end";
        EXPECT_EQ(static_cast<int>(messages.Requests().size()), c.messages);
        // The progress window, the printer and the controls must be back at rest after each kind
        // of ending, or the user could not print again.
        EXPECT_EQ(window->PrintInfo(), nullptr);
        EXPECT_FALSE(zapra::print::Printer().Printing());
        EXPECT_TRUE(window->ToolBar1->isEnabled());
        EXPECT_TRUE(window->Drucken1->isEnabled());
    }
}

} // namespace parts_list_sheet_test
