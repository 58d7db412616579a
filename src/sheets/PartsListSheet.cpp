/*
 * Draws the parts list of the current support as one page: a frame, a title block with a data
 * panel, and above the block a table that grows upward. No support data is loaded here: the fields
 * come from KFields and the rows from PartList and ExtraItemList, which must be filled before
 * printing. TPage wraps the device context and places output by its distance from a reference
 * point near the lower right corner. PrintPartsListSheet sets pen, brush and alignment, then runs
 * TitleBlock before Table, because the table relies on the font the block leaves selected. The
 * mapping comes from SetPartsListSheetMapping, which printing does not call itself.
 */
#include "sheets/PartsListSheet.h"

#include "common/ArrayOfChar.h"
#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/MultiLang.h"
#include "common/ListTotals.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/config/uSettings.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/SheetTexts.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace zapra::sheets {

// Named, not anonymous: the library is built as one unit, and the sheet
// composer has helpers of the same names.
namespace partslistsheet {

constexpr TResStringRec SPriceList{63527, "Price List"};

// Logical units, shared by RowLines and the text baselines in Table, so grid and text move
// together when these change.
constexpr std::int32_t RowHeight = 40;
constexpr std::int32_t TableFoot = 1014; // offset of the table's lowest row from H
constexpr std::int32_t Baseline = 34;    // a row's baseline below its top

/// The N characters of a fixed field as stored.
template <std::size_t N>
QString Chars(const TFixedChars<N> &field)
{
    return ArrayOfCharAsStored(field);
}

QString DateText(TDateTime value)
{
    // Day 0 is 30 December 1899 and the fraction is the time of day, which floor drops: 2.75 gives
    // 1 January 1900.
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
    return FormatShortDate(date);
}

/// A text cell of a fixed number of characters: padded or cut.
QString TextCell(const QString &text, int width) { return text.leftJustified(width, u' ', true); }

// Coordinates (a, b) count leftwards and upwards from the reference point (W, H), so a larger b
// lies higher on the page. The device context is held by reference and must outlive the page
// object.
class TPage
{
public:
    TPage(gdi::DeviceContext &canvas, std::int32_t w, std::int32_t h) : dc(canvas), W(w), H(h) {}

    std::int32_t X(std::int32_t a) const { return W - a; }
    std::int32_t Y(std::int32_t b) const { return H - b; }

    // Starts from the font now selected, so attributes not set here carry over. Escapement is
    // reset so that text runs horizontally whatever was selected before.
    void Font(const char *face, std::int32_t height, bool bold)
    {
        gdi::Font font = dc.font();
        font.face = face;
        font.height = height;
        font.escapement = 0;
        font.weight = bold ? 700 : 400;
        font.underline = false;
        dc.selectFont(font);
    }
    void Out(std::int32_t x, std::int32_t y, const QString &text) { dc.textOut(x, y, text.toStdU16String()); }
    /// At the position (a, b) of the reference point W, H.
    void At(std::int32_t a, std::int32_t b, const QString &text) { Out(X(a), Y(b), text); }
    void Line(std::int32_t a1, std::int32_t b1, std::int32_t a2, std::int32_t b2)
    {
        dc.moveTo(X(a1), Y(b1));
        dc.lineTo(X(a2), Y(b2));
    }
    // Continues from the current position of the device context, so it must directly follow a Line
    // or another LineOn.
    void LineOn(std::int32_t a, std::int32_t b) { dc.lineTo(X(a), Y(b)); }

    gdi::DeviceContext &dc;
    std::int32_t W;
    std::int32_t H;
};

// ---- the data panel

class TDataPanel
{
public:
    // The letter picks the unit system: B for kg, C for lbs and inches, any other value for kN.
    // Lengths and temperatures are metric for everything but C.
    TDataPanel(TPage &page, char16_t unitLetter) : p(page), letter(unitLetter) {}

    QString ForceUnit() const
    {
        if (letter == u'B')
            return Res(texts::UnitKg);
        if (letter == u'C')
            return Res(texts::UnitLbs);
        return Res(texts::UnitKn);
    }
    QString LengthUnit() const { return Res(letter == u'C' ? texts::UnitInch : texts::UnitMm); }
    QString RateUnit() const { return Res(letter == u'C' ? texts::UnitLbsPerInch : texts::UnitNPerMm); }
    QString TemperatureUnit() const { return Res(letter == u'C' ? texts::UnitFahrenheit : texts::UnitCelsius); }

    // Takes kN. With f = 9.81 the result is 1000 for B, 2205 for C (2204.62 without decimals) and
    // 9.81 otherwise. ForceUnit must branch on the same letters, or number and unit would
    // disagree.
    QString Force(double f) const
    {
        if (letter == u'B')
            return FloatToStrWidth(7, 0, f * 1000.0 / 9.81);
        if (letter == u'C')
            return FloatToStrWidth(7, 0, f * 1000.0 / 9.81 * 2.20462);
        return FloatToStrWidth(6, 2, f);
    }
    QString Length(double l, int decimals) const
    {
        // Inches ignore `decimals` and show two places: 25.4 mm becomes 1.00.
        return letter == u'C' ? FloatToStrWidth(6, 2, l / 25.4) : FloatToStrWidth(6, decimals, l);
    }
    /// A length kept in whole millimetres: as an integer in mm, in inches
    /// with two decimals.
    QString WholeLength(std::int32_t mm) const
    {
        return letter == u'C' ? FloatToStrWidth(6, 2, mm / 25.4) : IntToStrWidth(mm, 6);
    }

    // The suffix is appended to the unit, not to the number, so the value column keeps its width.
    void ForceRow(std::int32_t b, const QString &label, double value, const QString &unitSuffix = QString())
    {
        p.At(1850, b, label);
        p.At(1470, b, Force(value));
        p.At(1257, b, ForceUnit() + unitSuffix);
    }
    void Row(std::int32_t b, const QString &label, const QString &value, const QString &unit)
    {
        p.At(1850, b, label);
        p.At(1450, b, value);
        p.At(1257, b, unit);
    }

    // Each row has a fixed height on the page, 43 units apart from 715 down to 68. A row that is
    // left out leaves its slot empty; the others do not move up. Three layouts exist: the short
    // one for K_S_CS_KZ, then statical and dynamic, which share the lower rows.
    void Draw()
    {
        const TKFields &k = KFields;
        // This layout ends early: the load, plus the two lengths if they are positive, and none of
        // the rows below.
        if (k.K_S_CS_KZ) {
            ForceRow(715, Res(texts::Force), k.K_LAST);
            if (k.K_RDM > 0)
                Row(414, Res(texts::OutsideDiameter), Length(k.K_RDM, 1), LengthUnit());
            if (k.K_HM_D_1 > 0)
                Row(371, Res(texts::HeadRoomR), Length(k.K_HM_D_1, 0), LengthUnit());
            return;
        }
        const bool statical = k.K_S_Y_KZ;
        if (statical) {
            const QString cold = Res(texts::LoadCold);
            const QString working = Res(texts::LoadWorking);
            // The load the user entered under the drawing sheet's label for
            // it: F(W) and F(K) name the loads the calculation found, and the
            // sheet states those under them (F(W) with the parts' own weight).
            ForceRow(715, Res(texts::InputLoadLabel(k.K_KALWAR_KZ)), k.K_LAST,
                     k.K_VGB_KZ ? QStringLiteral("*") : QString());
            // A load of zero counts as not determined and gets no row; the same holds for the
            // blocking load below.
            if (k.K_LAST_AUSG > 0)
                ForceRow(672, k.K_KALWAR_KZ ? working : cold, k.K_LAST_AUSG);
            if (k.K_LAST_BLOK > 0)
                ForceRow(629, Res(texts::LoadBlocking), k.K_LAST_BLOK);
            if (k.K_HYDTEST_KZ)
                ForceRow(586, Res(texts::LoadHydro), k.K_HYDRO_LAST);
            Row(543, Res(texts::MovementLateral), Length(k.K_WEG_Y, 0), LengthUnit());
            Row(500, Res(texts::MovementHorizontal), Length(k.K_WEG_X, 0), LengthUnit());
            Row(457, Res(texts::MovementVertical), Length(k.K_WEG_Z, 0), LengthUnit());
            // One positive reserve is enough to print the pair, so 0 and 12 read as 0/12.
            if (k.K_RES_ACTUAL_S_TOP + k.K_RES_ACTUAL_S_BUT > 0) {
                const auto reserve = [this](std::int16_t v) {
                    return letter == u'C' ? FloatToStrWidth(1, 2, v / 25.4) : QString::number(v);
                };
                const QString text = reserve(k.K_RES_ACTUAL_S_TOP) + u'/' + reserve(k.K_RES_ACTUAL_S_BUT);
                // Ends at W - 1342.
                p.At(1850, 68, Res(texts::TravelReserve));
                // Right-aligns by hand, counting 18 units a character: 10/25 has five characters
                // and starts at 1342 + 90 = 1432. A six-character value of Row, starting at 1450,
                // ends at the same 1342.
                p.At(1342 + 18 * std::int32_t(text.size()), 68, text);
                p.At(1257, 68, LengthUnit());
            }
            // Drawn at absolute page coordinates, outside the panel. The same flag puts the "*"
            // behind the unit of the first load row.
            if (k.K_VGB_KZ)
                p.Out(200, 540, Res(texts::PreselectedHanger));
        } else {
            // The dynamic layout reuses the slots of the statical one; K_WEG_Y and K_WEG_X serve
            // here as the minus and plus movement.
            ForceRow(715, Res(texts::DynamicLoadH), k.K_LAST);
            ForceRow(672, Res(texts::DynamicLoadHZ), k.K_LAST_DYN_2);
            ForceRow(629, Res(texts::DynamicLoadHS), k.K_LAST_DYN_3);
            Row(543, Res(texts::MovementMinus), Length(k.K_WEG_Y, 0), LengthUnit());
            Row(500, Res(texts::MovementPlus), Length(k.K_WEG_X, 0), LengthUnit());
        }
        Row(414, Res(texts::OutsideDiameter), Length(k.K_RDM, 1), LengthUnit());
        Row(371, Res(texts::Insulation),
            letter == u'C' ? FloatToStrWidth(6, 0, k.K_DAEMMST / 25.4) : FloatToStrWidth(6, 0, k.K_DAEMMST),
            LengthUnit());
        // Celsius to Fahrenheit for C: 100 becomes 212.
        Row(328, Res(texts::Temperature), FloatToStrWidth(6, 0, letter == u'C' ? 1.8 * k.K_TEM + 32.0 : k.K_TEM),
            TemperatureUnit());
        if (statical) {
            Row(285, Res(texts::LoadDeviation), IntToStrWidth(k.K_FDIFF_EFF, 6), Res(texts::Percent));
            Row(242, Res(texts::SpringRate),
                FloatToStrWidth(6, 1, letter == u'C' ? 5.7081 * k.K_FDR_RATE : k.K_FDR_RATE), RateUnit());
        }
        // The working travel: a negative one as "+/-" and its size, shifted left.
        const std::int32_t travel = k.K_ARBWEG;
        p.At(1850, 199, Res(texts::TotalTravel));
        // The size is formatted without its sign, as the "+/-" in front already stands for it. The
        // text starts 30 units further left to make room for those characters.
        if (travel < 0)
            p.At(1480, 199, QStringLiteral("+/-") + WholeLength(std::abs(travel)));
        else
            p.At(1450, 199, WholeLength(travel));
        p.At(1257, 199, LengthUnit());
        Row(156, Res(statical ? texts::Blocking : texts::PistonPosition), WholeLength(k.K_BLOCKIER), LengthUnit());
        Row(113, Res(texts::EffectiveTravel), Length(k.K_WEG_EFF, 2), LengthUnit());
    }

private:
    TPage &p;
    char16_t letter;
};

// ---- title block

void TitleBlock(TPage &p, std::int32_t Wf, std::int32_t Hf, const TPartsListSheetOptions &o)
{
    const TKFields &k = KFields;
    gdi::DeviceContext &dc = p.dc;
    // Only the two frame rectangles use Wf and Hf; the block itself hangs on the reference point.
    // The clear brush set by PrintPartsListSheet keeps the rectangles from filling the page.
    dc.rectangle(50, 50, Wf, Hf);
    dc.rectangle(65, 65, Wf - 15, Hf - 15);

    TZapraDrawingPage pictures;
    pictures.OutputTravikLogo(dc, p.X(552), p.Y(770), p.X(28), p.Y(670));
    // The middle cell at the top stays empty if the logo is switched off, has no bytes or cannot
    // be decoded. Otherwise the picture is stretched to the cell, 572 by 143 units, without regard
    // to its proportions.
    if (o.CustomerLogo && !o.CustomerLogoPicture.isEmpty()) {
        const gdi::Bitmap logo = DecodePictureBytes(o.CustomerLogoPicture);
        if (!logo.isNull())
            dc.stretchBitmap(gdi::Rect{p.X(1143), p.Y(785), p.X(571), p.Y(642)}, logo, gdi::RasterOp::SrcCopy);
    }

    p.Font("Arial", 80, true);
    p.Out(200, 200, QStringLiteral("ZAPRA"));
    // This font stays selected for the rest of the page, data panel and table included. Its fixed
    // pitch is what lines up cells padded with blanks, so a proportional font here would break the
    // columns.
    p.Font("Courier New", 40, true);
    p.Out(200, 300, QStringLiteral("Vers. ") + Chars(k.K_VER));
    p.Out(200, 260, QStringLiteral("\u00AE\u00A9"));
    // Under the title block, at its left edge: left of the block there is
    // no room for it between the frame and the block.
    p.Out(p.X(1865), p.Y(-10), Res(SPriceList) + QStringLiteral(" 04/16"));

    // Lines of the block.
    p.Line(1865, 15, 1865, 785);
    // These three strokes close the outline begun by the Line before them; each starts where the
    // last one ended, so nothing that moves the pen may come between.
    p.LineOn(15, 785);
    p.LineOn(15, 15);
    p.LineOn(1865, 15);
    p.Line(571, 15, 571, 785);
    p.Line(1143, 15, 1143, 785);
    p.Line(15, 642, 1143, 642);
    p.Line(15, 142, 1143, 142);
    p.Line(15, 540, 571, 540);
    p.Line(15, 435, 571, 435);

    // Right column.
    p.At(556, 639, Res(texts::OfferNumber));
    p.At(556, 596,
         QStringLiteral("%1-8-%2 %3").arg(k.K_KD_KOM_NR_1).arg(k.K_KD_KOM_NR_2).arg(k.K_KD_KOM_NR_3));
    p.At(556, 533, Res(texts::ZapraDrawingNumber));
    p.At(556, 490, FormatDrawingNumber(k.K_NR, k.K_LFD_NR));
    p.At(228, 490, Chars(k.K_NR_ANL));
    p.At(114, 490, Chars(k.K_KDN_REVIS));
    p.At(556, 424, k.K_SCHRIFT_1);
    p.At(556, 381, k.K_SCHRIFT_2);
    p.At(556, 338, k.K_NAME);
    p.At(556, 295, k.K_NAME_ZU);
    p.At(556, 252, Res(texts::DrawingNumber));
    p.At(556, 209, Chars(k.K_KDN_ZNR));
    p.At(556, 123, Res(texts::CheckedBy));
    // An unset date is 0 and would print as 30 December 1899.
    if (k.K_DAT_PRUEF > 0)
        p.At(243, 123, DateText(k.K_DAT_PRUEF));
    p.At(556, 80, k.K_PRUEF);

    // Middle column.
    p.At(1128, 639, Res(texts::Orderer));
    p.At(1128, 596, k.K_BEST);
    p.At(1128, 553, Res(texts::PlantSystem));
    p.At(1128, 510, k.K_ANL);
    p.At(1128, 467, k.K_SYS);
    p.At(1128, 424, Res(texts::CommissionNumber));
    p.At(1128, 381, k.K_BEST_KOM_NR);
    p.At(1128, 338, Res(texts::OrderNumber));
    p.At(1128, 295, k.K_BEST_NR);
    p.At(1128, 252, k.K_FREI_UEBER);
    p.At(1128, 209, k.K_FREI_TEXT);
    p.At(1128, 123, Res(texts::Editor));
    p.At(810, 123, DateText(k.K_DAT_BEARB));
    p.At(1128, 80, k.K_BEARB);

    // Left column: the hanger mark and the data panel.
    p.At(1850, 770, Chars(k.K_POS_NR));
    // The panel's units follow UnitLetter, while the table's follow Metric. The two are separate
    // settings, so one page can mix unit systems.
    TDataPanel(p, o.UnitLetter).Draw();
}

// ---- the parts table

struct TTableRow
{
    // Set for rows from ExtraItemList; they get "**" to the left of the table's edge.
    bool Extra = false;
    std::int32_t Number = 0;
    QString Description, Type, Dimension;
    std::int32_t Count = 0;
    double Weight = 0.0;
    QString Last; // price, on-request mark or material
};

// Draws the top line, left edge and column lines of row n, counted from 1 upward. The lower line
// is the top of the row before it, so rows must be drawn without gaps; row 1, from 1014 to 1054,
// stands on the header band.
void RowLines(TPage &p, std::int32_t n)
{
    const std::int32_t t = TableFoot + RowHeight * n;
    const std::int32_t l = TableFoot + RowHeight * (n - 1);
    p.Line(15, t, 1865, t);
    p.LineOn(1865, l);
    for (const std::int32_t a : {1790, 1170, 790, 491, 436, 231, 15})
        p.Line(a, t, a, l);
}

// Works in three passes: header band, then collecting the rows while summing weight and price,
// then drawing rows, notes and totals. The totals go into the header band last because they are
// known only after the collecting pass.
void Table(TPage &p, const TPartsListSheetOptions &o)
{
    const TKFields &k = KFields;
    // Stored weights are in kg and 0.4536 kg make one pound, so 10 kg print as 22.05 lbs.
    const double divisor = o.Metric ? 1.0 : 0.4536;

    // Header band: totals, titles, supports.
    p.Line(1865, 785, 1865, 1014);
    p.LineOn(15, 1014);
    p.Line(1865, 974, 15, 974);
    p.Line(1865, 870, 15, 870);
    p.Line(15, 785, 15, 1014);
    p.At(1850, 950, Res(texts::HeadingPosition));
    p.At(1720, 950, Res(texts::HeadingDescription));
    p.At(1115, 950, Res(texts::HeadingType));
    p.At(765, 950, Res(o.Metric ? texts::HeadingMm : texts::HeadingInch));
    p.At(510, 950, Res(texts::HeadingCount));
    p.At(400, 950, Res(o.Metric ? texts::HeadingKg : texts::HeadingLbs));
    if (o.Prices)
        p.At(180, 950, QStringLiteral("[") + o.PriceUnit + QStringLiteral("]"));
    else
        p.At(220, 950, Res(texts::HeadingMaterial));

    // The rows, built first: the parts list itself stays as it was loaded.
    double totalWeight = 0.0;
    // Keeps the sum and also whether an item is on request, which decides how the totals and the
    // footnote read.
    TPriceTotal totalPrice;
    const QString onRequestText = LoadLanguageString(texts::PriceOnRequest);
    std::vector<TTableRow> rows;
    // The lists are indexed from 1. The clamp keeps a bad count within 24 rows and turns a
    // negative one into an empty table.
    const int parts = std::clamp<int>(PartList.Count, 0, 24);
    for (int i = 1; i <= parts; ++i) {
        TTableRow row;
        row.Number = PartList.KB_POS[i];
        row.Description = BtlKbezIdToName(PartList.KB_KBEZ[i]);
        row.Type = PartList.KB_BTL_ZUS[i];
        row.Dimension = o.Metric ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i];
        row.Count = PartList.KB_ANZ[i];
        // Each row's weight is rounded once; the total adds the rows.
        row.Weight = RoundCents(row.Count * RoundCents(PartList.KB_GEW[i]) / divisor);
        // Adding the rounded row weights makes the total agree with the printed column. The unit
        // weight has also been through RoundCents before the multiplication, unlike that of the
        // extra items.
        totalWeight += row.Weight;
        if (o.Prices) {
            // Row price is count × rate × unit price: 2 pieces at 10.00 with rate 1.5 give 30.00.
            // The unit price goes to the total and to PriceCell as well, since the row price alone
            // does not tell them whether the item has a price.
            const double price = RoundCents(row.Count * o.Rate * PartList.KB_PRS[i]);
            totalPrice.Add(PartList.KB_PRS[i], price);
            row.Last = PriceCell(PartList.KB_PRS[i], PartsListPriceCell(price), onRequestText);
        } else {
            // Material number 0 means none and is not looked up; the cell is then nine blanks.
            row.Last = TextCell(PartList.KB_WST[i] == 0 ? QString() : MaterialDesignation(PartList.KB_WST[i]), 9);
        }
        rows.push_back(row);
    }
    const int extras = std::clamp<int>(ExtraItemList.Count, 0, TExtraItemList::MaxCount);
    if (extras > 0)
        p.Out(200, 500, Res(texts::ExtraItemsNote));
    for (int j = 1; j <= extras; ++j) {
        const T_KE_Rec &e = ExtraItemList.Entry(j);
        TTableRow row;
        row.Extra = true;
        // Extra items continue the count of rows: after 5 parts the first one is number 6,
        // whatever positions the parts carry in KB_POS.
        row.Number = std::int32_t(rows.size()) + 1;
        row.Description = e.KE_BEZ;
        row.Type = e.KE_BTL_ZUS;
        row.Dimension = e.KE_ZUS;
        row.Count = e.KE_ANZ;
        row.Weight = RoundCents(e.KE_ANZ * e.KE_GEW / divisor);
        totalWeight += row.Weight;
        if (o.Prices) {
            const double price = RoundCents(e.KE_ANZ * o.Rate * e.KE_PRS);
            // Extra items are not passed with a unit price and are printed as a number, so one
            // priced at zero shows 0.00 and not the on-request text.
            totalPrice.AddExtraItem(price);
            row.Last = PartsListPriceCell(price);
        } else {
            row.Last = TextCell(e.KE_WST, 9);
        }
        rows.push_back(row);
    }

    // From here on y means the text's baseline; the headings above were placed by their top edge.
    // The totals further down rely on this too: 980 is a baseline just above the line at 974.
    p.dc.setTextAlign(gdi::TA_LEFT | gdi::TA_BASELINE);
    // Row 1 gives 1014 + 40 - 34 = 1020, six units above its lower line.
    const auto baseline = [](std::int32_t n) { return TableFoot + RowHeight * n - Baseline; };
    std::int32_t n = 0;
    for (const TTableRow &row : rows) {
        ++n;
        const std::int32_t b = baseline(n);
        if (row.Extra)
            p.At(1910, b, QStringLiteral("**"));
        p.At(1855, b, PartsListCountCell(row.Number));
        p.At(1780, b, TextCell(row.Description, 29));
        p.At(1165, b, TextCell(row.Type, 15));
        p.At(780, b, TextCell(row.Dimension, 14));
        p.At(486, b, PartsListCountCell(row.Count));
        p.At(435, b, PartsListWeightCell(row.Weight));
        p.At(221, b, row.Last);
        RowLines(p, n);
    }

    // Notes above the last row.
    std::int32_t cursor = n + 1;
    if (o.NetPricesNote) {
        p.At(1855, baseline(cursor), LoadLanguageString(texts::NetPricesNote));
        ++cursor;
    }
    // The on-request note does not advance the cursor; the surcharge note below makes up for that
    // itself.
    const bool onRequest = totalPrice.OnRequest();
    if (onRequest)
        p.At(1855, baseline(cursor), QStringLiteral("* ") + LoadLanguageString(texts::PricesOnRequestNote));
    // Shares the line above the table unless the on-request note took it; then it moves up by 34
    // units. With 3 rows and no net-prices note the on-request note sits at 1140 and this one at
    // 1174.
    if (k.K_KERNTECH)
        p.At(1855, onRequest ? baseline(cursor) + Baseline : baseline(cursor), Res(texts::NuclearSurchargeNote));

    // Totals. A total that holds an item on request reads as that item
    // does: the priced items alone are not the support's price.
    const auto priceTotal = [&](double total) { return totalPrice.Text(PartsListPriceCell(total), onRequestText); };
    p.At(435, 980, PartsListWeightCell(totalWeight));
    if (o.Prices && !k.K_KERNTECH) {
        p.At(222, 980, priceTotal(totalPrice.Sum()));
    } else if (o.Prices) {
        // With K_KERNTECH set, the price total is followed by "+" and ")", drawn separately in the
        // narrow space before the right edge.
        p.At(225, 980, priceTotal(totalPrice.Sum()));
        p.At(37, 980, QStringLiteral("+"));
        p.At(27, 980, QStringLiteral(")"));
    }
    // For several supports a second line shows the totals times their number: 4 supports of 12.50
    // give 50.00. The factor is applied to the sum of rounded rows, so it matches the line above.
    if (k.K_ABHG_ANZ > 1) {
        p.At(1115, 825, Res(texts::NumberOfSupports) + u' ' + QString::number(k.K_ABHG_ANZ));
        p.At(470, 825, PartsListWeightCell(k.K_ABHG_ANZ * totalWeight));
        if (o.Prices)
            p.At(222, 825, priceTotal(k.K_ABHG_ANZ * totalPrice.Sum()));
    }
    p.At(1850, 825, Chars(k.K_CALC_NR));
}

} // namespace partslistsheet

using namespace partslistsheet;

// Reads in layers: PrintSettings first, then currency, rate and price switch from the FIRDAT
// record if there is one. Units come from PrintSettings alone.
TPartsListSheetOptions TPartsListSheetOptions::FromUser()
{
    TPartsListSheetOptions o;
    // A zero character means no choice was stored and falls back to A, which the data panel treats
    // as kN and mm.
    o.UnitLetter = PrintSettings.DRCK_EH_KZ == 0 ? u'A' : PrintSettings.DRCK_EH_KZ;
    o.Metric = PrintSettings.DRCK_GEW_KZ;
    o.Prices = PrintSettings.PREISE;
    o.PriceUnit = PrintSettings.PRS_EINHEIT;
    o.Rate = PrintSettings.TGKURS;
    if (DM_ZAPRA_GLOBDAT != nullptr) {
        try {
            zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
            if (!user.isEmpty()) {
                o.PriceUnit = user.field(QStringLiteral("F_PRS_EINHEIT")).asString().trimmed();
                o.Rate = user.field(QStringLiteral("F_TGKURS")).asFloat();
                o.Prices = user.field(QStringLiteral("F_PREISE")).asBoolean();
            }
        } catch (const std::exception &) {
            // The options read with the user's defaults stand.
        }
    }
    try {
        // The note is optional: if the configuration cannot be read, the sheet prints with the
        // member's default.
        o.NetPricesNote = ZapraConfig().Settings().GetPNote();
    } catch (const std::exception &) {
    }
    o.CustomerLogo = CompanyLogoFlag;
    // The :: is required, since inside this member function the plain name means the options' own
    // CustomerLogo flag.
    o.CustomerLogoPicture = ::CustomerLogo;
    return o;
}

// Makes a logical unit about 1/324 inch at any resolution. At 600 dpi s is 1080, so 1080 units
// span 2000 pixels. The horizontal resolution serves both axes, and max() prevents a division by
// zero if the device reports none.
void SetPartsListSheetMapping(gdi::DeviceContext &dc)
{
    const std::int32_t dpi = std::max<std::int32_t>(1, dc.deviceCaps(gdi::DeviceCap::LOGPIXELSX));
    const auto s = static_cast<std::int32_t>(std::trunc(1800.0 / (dpi / 360.0)));
    // The mode must come first: GDI ignores window and viewport extents in the fixed mapping
    // modes.
    dc.setMapMode(gdi::MapMode::Anisotropic);
    dc.setWindowExt(s, s);
    dc.setViewportExt(2000, 2000);
}

void PrintPartsListSheet(gdi::DeviceContext &dc, std::int32_t pageWidth, std::int32_t pageHeight,
                         const TPartsListSheetOptions &options)
{
    // Scales the page size to 360 units an inch before taking the fractions. A width of 4960 at
    // 600 dpi becomes 2976, which puts the frame's right edge at 2529 and the reference point at
    // 2232.
    const double f = 360.0 / std::max<std::int32_t>(1, dc.deviceCaps(gdi::DeviceCap::LOGPIXELSX));
    const auto Wf = static_cast<std::int32_t>(std::trunc(pageWidth * f * 0.85));
    const auto Hf = static_cast<std::int32_t>(std::trunc(pageHeight * f * 0.9));
    const auto W = static_cast<std::int32_t>(std::trunc(pageWidth * f * 0.75));
    const auto H = static_cast<std::int32_t>(std::trunc(pageHeight * f * 0.85));

    dc.setBrush(gdi::Brush{gdi::BrushStyle::bsClear, gdi::clWhite});
    dc.setPen(gdi::Pen{gdi::PenStyle::psSolid, 2, gdi::clBlack});
    // Must be set for each page, because Table leaves baseline alignment selected and the title
    // block is laid out by the top edge of its text.
    dc.setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);
    TPage page(dc, W, H);
    page.Font("Arial", 40, false);
    TitleBlock(page, Wf, Hf, options);
    Table(page, options);
}

// The sign is dropped and the cell is two characters wide: 7 gives a blank and 7, 12 stays 12, and
// 0 keeps its last digit.
QString PartsListCountCell(std::int32_t value)
{
    // Two digits; a leading zero is a blank.
    QString cell = QString::number(std::abs(value) % 100).rightJustified(2, u'0');
    if (cell.startsWith(u'0'))
        cell[0] = u' ';
    return cell;
}

// Padded to eight characters so that the decimals line up in the fixed-pitch font: 12.5 becomes
// 12.50 with three blanks in front. A longer number is not cut.
QString PartsListWeightCell(double value) { return FloatToStrWidth(5, 2, value).rightJustified(8, u' '); }

// As the weight cell, but nine characters wide; row prices and both price totals use it, so they
// align alike.
QString PartsListPriceCell(double value) { return FloatToStrWidth(6, 2, value).rightJustified(9, u' '); }

} // namespace zapra::sheets
