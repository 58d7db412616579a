// The drawing sheet composer: the sheet's geometry in sheet units (1/360
// inch), the frame, the title block, the support data panel, the parts list
// with its totals and notes, the location plan and the support's views.

#include "common/ArrayOfChar.h"
#include "common/FormatSettings.h"
#include "common/MultiLang.h"
#include "common/ListTotals.h"
#include "common/btlname_rc.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/config/uSettings.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "platform/gdi/DeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/EXTDRAW.h"
#include "sheets/PlanPanel.h"
#include "sheets/SheetPrimitives.h"
#include "sheets/SheetTexts.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace zapra::sheets {

namespace {

/// Landscape A4: 297 ÷ 210.
constexpr double A4Ratio = 1.4142857142857;

// Holds the replaceable lookup that SetMaterialLookup writes and MaterialDesignation reads. It is
// built on first use and starts empty, and an empty function means that the WST table answers.
TMaterialLookup &MaterialLookupSlot()
{
    static TMaterialLookup lookup;
    return lookup;
}

/// The characters of a fixed field as stored; the callers trim the fields
/// the sheet shows trimmed.
template <std::size_t N>
QString Chars(const TFixedChars<N> &field)
{
    return ArrayOfCharAsStored(field);
}

// TDateTime counts days from 30 December 1899 with the time of day as its fraction, so the value
// is floored to a whole day: 1.75 gives 31 December 1899.
QString DateText(TDateTime value)
{
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(value)));
    return FormatShortDate(date);
}

/// One sheet being composed: its canvas, its scaled geometry, the rows.
class TSheet
{
public:
    // Sets the canvas and the scale; the edges and rows below stay 0 until Generate computes them,
    // so no block may be drawn before that. The canvas is held by reference and must outlive the
    // sheet.
    TSheet(gdi::DeviceContext &canvas, double pageScale) : dc(canvas), ps(pageScale) {}

    /// A layout constant at the page scale, truncated.
    std::int32_t S(double constant) const { return static_cast<std::int32_t>(std::trunc(constant * ps)); }

    // Changes a copy of the selected font and selects it again, so attributes not named here carry
    // over from the canvas. The escapement is reset because a rotated text may have gone before.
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
    // Plain and Bold take the height from fontHeight at the time of the call, so that field has to
    // be scaled before the first of them runs.
    void Plain() { Font("Courier New", fontHeight, false); }
    void Bold() { Font("Courier New", fontHeight, true); }
    void PenWidth(std::int32_t width)
    {
        gdi::Pen pen = dc.pen();
        pen.width = width;
        pen.style = gdi::PenStyle::psSolid;
        dc.setPen(pen);
    }
    void Out(std::int32_t x, std::int32_t y, const QString &text) { dc.textOut(x, y, text.toStdU16String()); }
    void Right(std::int32_t x, std::int32_t y, const QString &text) { TextOutRight(dc, x, y, text); }
    void Line(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2)
    {
        dc.moveTo(x1, y1);
        dc.lineTo(x2, y2);
    }
    std::int32_t Width(const QString &text) { return TextWidth(dc, text); }

    gdi::DeviceContext &dc;
    double ps = 1.0;
    std::int32_t fontHeight = 40;
    // W and H are the right and bottom edges of the outer border, xR and yB those of the inner
    // one. xTB is the common left edge of the title block and the parts list, and R is the height
    // of one text row.
    std::int32_t W = 0, H = 0;
    std::int32_t xR = 0, yB = 0, xTB = 0;
    std::int32_t R = 0;
    // The rows count upwards from the bottom of the sheet: Y[1] is the lowest and a higher index
    // has a smaller y. Index 0 is not a row.
    std::array<std::int32_t, 21> Y{}; // rows 1..20
    // The top edge of the title block and its separators, each half a row above the text row it is
    // named after.
    std::int32_t yTop = 0, line2 = 0, line9 = 0, line12 = 0, line15 = 0;
};

// ---- title block

void TitleBlock(TSheet &s, bool pricesAsked)
{
    // Reads the global KFields record and relies on the geometry, hollow brush and top-left text
    // alignment that Generate has set. It leaves the plain font selected for the data panel.
    const TKFields &k = KFields;
    // Product texts at the bottom left.
    const std::int32_t x = s.S(56);
    s.Font("Arial", s.S(80), true);
    s.Out(x, s.yB - s.S(185), QStringLiteral("ZAPRA"));
    s.Plain();
    s.Out(x, s.yB - s.S(85), QStringLiteral("Vers. ") + Chars(k.K_VER));
    s.Out(x, s.yB - s.S(113), QStringLiteral("©®"));
    QString catalogue = LoadLanguageString(texts::CatalogueTitle);
    if (k.K_KATA_KZ)
        catalogue += QStringLiteral(" US");
    // Depends on the caller's wish for prices alone, not on the rate: with a rate of 0 the price
    // column disappears but the price list is still named here.
    if (pricesAsked)
        catalogue += QStringLiteral(" (") + QStringLiteral("%1 %2").arg(Res(texts::PriceList), QStringLiteral("04/16")) +
                     QStringLiteral(")");
    s.Out(x, s.yB - s.S(56), catalogue);

    // Info lines at the top left: only the first one trimmed.
    const std::int32_t infoX = s.S(284);
    // A line of blanks counts as empty. Each line has its own fixed place, 43 units below the one
    // before, so an empty first line leaves a gap and does not move the others up.
    if (!TrimBlanks(k.K_INFO1).isEmpty())
        s.Out(infoX, s.S(56), TrimBlanks(k.K_INFO1));
    if (!TrimBlanks(k.K_INFO2).isEmpty())
        s.Out(infoX, s.S(99), k.K_INFO2);
    if (!TrimBlanks(k.K_INFO3).isEmpty())
        s.Out(infoX, s.S(142), k.K_INFO3);

    // Frame and lines of the block.
    const std::int32_t xRight = s.xR - s.S(683);
    // The block is 2077 units wide: two columns of 683 on the right leave 711 for the left one,
    // which holds the data panel.
    const std::int32_t xMiddle = s.xR - s.S(1366);
    // The rectangle comes after the logos, so it needs the hollow brush set in Generate; a filled
    // one would paint over them.
    s.dc.rectangle(s.xTB, s.yTop, s.xR, s.yB);
    s.Line(xRight, s.yB, xRight, s.yTop);
    s.Line(xMiddle, s.yB, xMiddle, s.yTop);
    // The separators at rows 2 and 15 cross the right and middle columns, those at rows 9 and 12
    // the right column alone. The left column stays free for the panel lines.
    s.Line(s.xR, s.line2, xMiddle, s.line2);
    s.Line(s.xR, s.line15, xMiddle, s.line15);
    s.Line(s.xR, s.line9, xRight, s.line9);
    s.Line(s.xR, s.line12, xRight, s.line12);

    // Right column: offer and drawing numbers, company, checker.
    const std::int32_t rx = xRight + s.S(28);
    const std::int32_t rEnd = s.xR - s.S(28);
    s.Out(rx, s.Y[15], Res(texts::OfferNumber));
    // The 8 is fixed text between the first two parts: 12, 345 and 6 give "12-8-345 6".
    s.Out(rx, s.Y[14],
          QStringLiteral("%1-8-%2 %3").arg(k.K_KD_KOM_NR_1).arg(k.K_KD_KOM_NR_2).arg(k.K_KD_KOM_NR_3));
    s.Out(rx, s.Y[12], Res(texts::ZapraDrawingNumber));
    s.Right(rEnd, s.Y[12], Res(texts::Revision));
    s.Out(rx, s.Y[11], FormatDrawingNumber(k.K_NR, k.K_LFD_NR) + QStringLiteral("  ") + TrimBlanks(Chars(k.K_NR_ANL)));
    s.Right(rEnd, s.Y[11], Chars(k.K_KDN_REVIS));
    s.Out(rx, s.Y[9], k.K_SCHRIFT_1);
    s.Out(rx, s.Y[8], k.K_SCHRIFT_2);
    s.Out(rx, s.Y[7], k.K_NAME);
    s.Out(rx, s.Y[6], k.K_NAME_ZU);
    s.Out(rx, s.Y[5], Res(texts::DrawingNumber));
    s.Out(rx, s.Y[4], TrimBlanks(Chars(k.K_KDN_ZNR)));
    s.Out(rx, s.Y[2], Res(texts::CheckedBy));
    // A date of 0 means none was entered; without the test it would print as 30 December 1899.
    if (k.K_DAT_PRUEF > 0)
        s.Right(rEnd, s.Y[2], DateText(k.K_DAT_PRUEF));
    s.Out(rx, s.Y[1], k.K_PRUEF);

    // Middle column: order data and editor.
    const std::int32_t mx = xMiddle + s.S(28);
    s.Out(mx, s.Y[15], Res(texts::Orderer));
    s.Out(mx, s.Y[14], k.K_BEST);
    s.Out(mx, s.Y[13], Res(texts::PlantSystem));
    s.Out(mx, s.Y[12], k.K_ANL);
    s.Out(mx, s.Y[11], k.K_SYS);
    s.Out(mx, s.Y[10], Res(texts::CommissionNumber));
    s.Out(mx, s.Y[9], k.K_BEST_KOM_NR);
    s.Out(mx, s.Y[8], Res(texts::OrderNumber));
    s.Out(mx, s.Y[7], k.K_BEST_NR);
    s.Out(mx, s.Y[5], k.K_FREI_UEBER);
    s.Out(mx, s.Y[4], k.K_FREI_TEXT);
    s.Out(mx, s.Y[2], Res(texts::Editor));
    // Works out to xRight - S(28): the date ends one inset short of the line between the middle
    // and right columns.
    s.Right(xRight + s.S(28) - 2 * s.S(28), s.Y[2], DateText(k.K_DAT_BEARB));
    s.Out(mx, s.Y[1], k.K_BEARB);

    // Left column: the hanger mark in bold.
    s.Bold();
    // Row 20 is the top row of the block, above the highest panel line (row 18). The plain font is
    // selected again straight after, since the panel lines select none of their own.
    s.Out(s.xTB + s.S(28), s.Y[20], TrimBlanks(Chars(k.K_POS_NR)));
    s.Plain();
}

// ---- support data panel

struct TUnits
{
    // 'B' gives kilograms with millimetres, 'C' pounds with inches and Fahrenheit, and any other
    // code kilonewtons with millimetres. It is set from PrintSettings.DRCK_EH_KZ.
    char16_t code;
    int travelDecimals;

    bool Inch() const { return code == u'C'; }
    QString LoadUnit() const
    {
        return Res(code == u'B' ? texts::UnitKg : code == u'C' ? texts::UnitLbs : texts::UnitKn);
    }
    QString LengthUnit() const { return Res(Inch() ? texts::UnitInch : texts::UnitMm); }
    QString RateUnit() const { return Res(Inch() ? texts::UnitLbsPerInch : texts::UnitNPerMm); }
    QString TemperatureUnit() const { return Res(Inch() ? texts::UnitFahrenheit : texts::UnitCelsius); }
    QString Load(double kN) const
    {
        // Kilonewtons become kilograms through 9.81 m/s² and then pounds: 10 kN is about 1019 kg
        // or 2247 lbs, both without decimals. Kilonewtons themselves keep two.
        if (code == u'B')
            return FloatToStrWidth(7, 0, kN * 1000.0 / 9.81);
        if (code == u'C')
            return FloatToStrWidth(7, 0, kN * 1000.0 / 9.81 * 2.20462);
        return FloatToStrWidth(6, 2, kN);
    }
    /// A movement with the user's decimals of a millimetre; an inch is 25.4 mm,
    /// so inches take two places more (0 decimals: -19 mm reads -0.75, not -1).
    QString Movement(double mm) const
    {
        return Inch() ? FloatToStrWidth(6, travelDecimals + 2, mm / 25.4) : FloatToStrWidth(6, travelDecimals, mm);
    }
    QString Temperature(double celsius) const
    {
        // The factor and offset convert a temperature reading, not a difference: 100 °C reads 212
        // °F.
        return FloatToStrWidth(6, 0, Inch() ? celsius * 1.8 + 32.0 : celsius);
    }
    QString Rate(double nPerMm) const
    {
        // A rate has one decimal more than the user's travel decimals, in both unit systems: with
        // 1 travel decimal, 10 N/mm is written with 2 decimals, in inch units as 57.08.
        return FloatToStrWidth(6, travelDecimals + 1, Inch() ? nPerMm * 5.7081 : nPerMm);
    }
    /// A length of `decimals` places in mm, 2 places of inch.
    QString Length(double mm, int decimals) const
    {
        return Inch() ? FloatToStrWidth(6, 2, mm / 25.4) : FloatToStrWidth(6, decimals, mm);
    }
    /// Whole millimetres as IntToStrWidth, 2 places of inch.
    QString WholeLength(std::int32_t mm) const
    {
        // The division by 25.4 is done in floating point, so whole millimetres keep their fraction
        // in inches: 50 mm reads 1.97.
        return Inch() ? FloatToStrWidth(6, 2, mm / 25.4) : IntToStrWidth(mm, 6);
    }
};

// The value ends at 547 and the unit starts at 562, so numbers of different length line up on the
// right in front of their units. The row must be within 1 to 20.
void PanelLine(TSheet &s, int row, const QString &label, const QString &value, const QString &unit)
{
    s.Out(s.xTB + s.S(28), s.Y[row], label);
    s.Right(s.xTB + s.S(547), s.Y[row], value);
    s.Out(s.xTB + s.S(562), s.Y[row], unit);
}

QString ReserveTravel(const TUnits &u)
{
    // Joins the top and bottom reserve with a slash: 25 and 50 mm read "25/50", or "0.98/1.97" in
    // inches.
    const TKFields &k = KFields;
    if (u.Inch())
        return FloatToStrWidth(1, 2, k.K_RES_ACTUAL_S_TOP / 25.4) + QStringLiteral("/") +
               FloatToStrWidth(1, 2, k.K_RES_ACTUAL_S_BUT / 25.4);
    return QString::number(k.K_RES_ACTUAL_S_TOP) + QStringLiteral("/") + QString::number(k.K_RES_ACTUAL_S_BUT);
}

/// The type of the second position of the parts list; empty when the list
/// has fewer positions.
QString SecondPositionType()
{
    // The parts list counts from 1, so index 2 is the second position; the count is tested first
    // because an entry beyond it does not belong to the current support.
    return PartList.Count >= 2 ? PartList.KB_BTL_ZUS[2] : QString();
}

void DataPanel(TSheet &s, const TUnits &u, bool springHanger, bool coldSupport)
{
    // Chooses one of three layouts: a cold support, which returns early, a spring hanger, or the
    // dynamic loads. The last two share the rows for diameter, insulation, temperature and total
    // travel at the end. Row numbers are fixed, so a value left out leaves its row blank and moves
    // nothing.
    const TKFields &k = KFields;
    if (coldSupport) {
        // This character picks the rows: '6' and '7' show vertical, axial and lateral force and
        // the insulation, '8' shows the total height, and any other shows a single force.
        const char16_t c = Uebergabe1.Items[0].TypeCode[1];
        const bool sixOrSeven = c == u'6' || c == u'7';
        PanelLine(s, 17, Res(sixOrSeven ? texts::ForceVertical : texts::Force), u.Load(k.K_LAST), u.LoadUnit());
        if (sixOrSeven) {
            PanelLine(s, 16, Res(texts::ForceAxial), u.Load(k.K_LAST_AXIAL), u.LoadUnit());
            PanelLine(s, 15, Res(texts::ForceLateral), u.Load(k.K_LAST_LAT), u.LoadUnit());
        }
        if (k.K_RDM > 0)
            PanelLine(s, 9, Res(texts::OutsideDiameter), u.Length(k.K_RDM, 1), u.LengthUnit());
        if (sixOrSeven) {
            // Thickness of the cold insulation by its index; an index the
            // table lacks leaves the value empty.
            const int thickness = texts::ColdInsulationThickness(k.K_CLD_ISO_IDX);
            const QString value = thickness > 0 ? u.Length(thickness, 0) : QString();
            PanelLine(s, 8, Res(texts::Insulation), value, u.LengthUnit());
        }
        // Shares row 8 with the insulation. The two cannot meet, because the insulation needs '6'
        // or '7' in the same character.
        if (c == u'8')
            PanelLine(s, 8, Res(texts::TotalHeightE),
                      u.Inch() ? FloatToStrWidth(6, 2, k.K_HOEHE_GES / 25.4) : QString::number(k.K_HOEHE_GES),
                      u.LengthUnit());
        // The headroom gets a row of its own: on the insulation's row one
        // value would hide the other.
        if (k.K_HM_D_1 > 0 && c != u'8')
            PanelLine(s, 7, Res(texts::HeadRoomR), u.Length(k.K_HM_D_1, 0), u.LengthUnit());
        // The rows below belong to the other two layouts and would write over rows 7 to 9 filled
        // here.
        return;
    }

    const QString second = SecondPositionType();
    if (springHanger) {
        // K_VGB_KZ marks the load with an asterisk behind the unit and also brings up the
        // preselection note further down; the two have to go together.
        PanelLine(s, 18, Res(texts::InputLoadLabel(k.K_KALWAR_KZ)), u.Load(k.K_LAST),
                  u.LoadUnit() + (k.K_VGB_KZ ? QStringLiteral("*") : QString()));
        if (k.K_LAST_WARM_RES > 0)
            PanelLine(s, 17, Res(texts::LoadWorking), u.Load(k.K_LAST_WARM_RES), u.LoadUnit());
        if (k.K_LAST_KALT_RES > 0)
            PanelLine(s, 16, Res(texts::LoadCold), u.Load(k.K_LAST_KALT_RES), u.LoadUnit());
        if (k.K_LAST_BLOK > 0)
            PanelLine(s, 15, Res(texts::LoadBlocking), u.Load(k.K_LAST_BLOK), u.LoadUnit());
        if (k.K_HYDTEST_KZ)
            PanelLine(s, 14, Res(texts::LoadHydro), u.Load(k.K_HYDRO_LAST), u.LoadUnit());
        PanelLine(s, 13, Res(texts::MovementLateral), u.Movement(k.K_WEG_Y), u.LengthUnit());
        PanelLine(s, 12, Res(texts::MovementHorizontal), u.Movement(k.K_WEG_X), u.LengthUnit());
        PanelLine(s, 11, Res(texts::MovementVertical), u.Movement(k.K_WEG_Z), u.LengthUnit());
        // One reserve of at least 1 mm is enough here, so 0 and 20 print as "0/20". A second
        // position whose type starts with "39" changes the label to the adjustable one.
        if (k.K_RES_ACTUAL_S_TOP + k.K_RES_ACTUAL_S_BUT >= 1)
            PanelLine(s, 1, Res(second.startsWith(QLatin1String("39")) ? texts::Adjustable : texts::TravelReserve),
                      ReserveTravel(u), u.LengthUnit());
        // Notes left of the block.
        if (k.K_VGB_KZ) {
            const QString note = Res(texts::PreselectedHanger);
            // The note starts where the wider of the two texts would start, so the left edge is
            // the same whichever is printed. With widths of 300 and 420 it begins 420 units plus
            // the inset left of the title block.
            const std::int32_t widest = std::max(s.Width(note), s.Width(Res(texts::NoOwnWeights)));
            s.Out(s.xTB - s.S(14) - widest, s.Y[2], note);
        }
        // Row 1 keeps this clear of the note on row 2 and of the extra items note, which ListRows
        // puts on row 3 at the same edge.
        if (k.K_AN_GEB == u'J')
            s.Right(s.xTB - s.S(14), s.Y[1], QStringLiteral("(a) ") + Res(texts::TackWeldRecommended));
    } else {
        // K_LAST, K_WEG_X and K_WEG_Y are the same fields as in the spring hanger layout but carry
        // other labels here, so a change to one of them shows in both.
        PanelLine(s, 16, Res(texts::DynamicLoadH), u.Load(k.K_LAST), u.LoadUnit());
        PanelLine(s, 15, Res(texts::DynamicLoadHZ), u.Load(k.K_LAST_DYN_2), u.LoadUnit());
        PanelLine(s, 14, Res(texts::DynamicLoadHS), u.Load(k.K_LAST_DYN_3), u.LoadUnit());
        PanelLine(s, 12, Res(texts::MovementMinus), u.Movement(k.K_WEG_Y), u.LengthUnit());
        PanelLine(s, 11, Res(texts::MovementPlus), u.Movement(k.K_WEG_X), u.LengthUnit());
        // Both reserves must be set in this layout. The length test in the label comes first
        // because the second character is read directly and the type may be empty.
        if (k.K_RES_ACTUAL_S_TOP != 0 && k.K_RES_ACTUAL_S_BUT != 0)
            PanelLine(s, 1,
                      Res(second.size() >= 2 && second[1] == u'9' ? texts::Adjustable : texts::TravelReserve),
                      ReserveTravel(u), u.LengthUnit());
    }

    PanelLine(s, 9, Res(texts::OutsideDiameter), u.Length(k.K_RDM, 1), u.LengthUnit());
    PanelLine(s, 8, Res(texts::Insulation), u.Length(k.K_DAEMMST, 0), u.LengthUnit());
    PanelLine(s, 7, Res(texts::Temperature), u.Temperature(k.K_TEM), u.TemperatureUnit());
    // A negative travel is printed as its size after "+/-"; the record keeps it.
    const int travel = std::abs(static_cast<int>(k.K_ARBWEG));
    // A travel of -50 prints "+/-" and then 50 padded to six places, or 1.97 in inches. Inches
    // have two decimals here whatever the user's travel decimals are.
    const QString total = u.Inch() ? FloatToStrWidth(6, 2, travel / 25.4) : IntToStrWidth(travel, 6);
    PanelLine(s, 4, Res(texts::TotalTravel), (k.K_ARBWEG < 0 ? QStringLiteral("+/-") : QString()) + total,
              u.LengthUnit());
    if (springHanger) {
        PanelLine(s, 6, Res(texts::LoadDeviation), IntToStrWidth(k.K_FDIFF_EFF, 6), Res(texts::Percent));
        PanelLine(s, 5, Res(texts::SpringRate), u.Rate(k.K_FDR_RATE), u.RateUnit());
        PanelLine(s, 3, Res(texts::Blocking), u.WholeLength(k.K_BLOCKIER), u.LengthUnit());
        // Two decimals in both unit systems; the user's travel decimals do not apply to this row.
        PanelLine(s, 2, Res(texts::EffectiveTravel), FloatToStrWidth(6, 2, u.Inch() ? k.K_WEG_EFF / 25.4 : k.K_WEG_EFF),
                  u.LengthUnit());
    } else {
        // Row 3 shows the same field, K_BLOCKIER, as the blocking row of the spring hanger, under
        // another label.
        PanelLine(s, 3, Res(texts::PistonPosition), u.WholeLength(k.K_BLOCKIER), u.LengthUnit());
    }
}

// ---- parts list

struct TListColumns
{
    // Eight edges enclose seven columns: position, description, type, dimension, count, weight,
    // and price or material. Column n lies between P[n] and P[n + 1].
    std::int32_t P[8]{}; // xP0..xP6, xR
    std::int32_t inset = 14;
};

TListColumns Columns(const TSheet &s)
{
    TListColumns c;
    const double widths[6] = {71, 569, 355, 355, 71, 355};
    c.P[0] = s.xTB;
    // The six widths add up to 1776 of the 2077 units, which leaves about 301 for the price or
    // material column.
    for (int i = 0; i < 6; ++i)
        c.P[i + 1] = c.P[i] + s.S(widths[i]);
    // The last edge is pinned to the sheet's right edge and not summed, so the fractions cut off
    // from the six scaled widths end up in the last column and the list still closes with the
    // title block.
    c.P[7] = s.xR;
    c.inset = s.S(14);
    return c;
}

struct TListBands
{
    // Three lines stacked upwards from the title block: the sum band lies below yA1, the headings
    // between yA1 and yA2, the totals between yA2 and yA3. With yTop at 2000 and scale 1 they are
    // 1929, 1858 and 1816.
    std::int32_t yA1 = 0, yA2 = 0, yA3 = 0;
};

TListBands Bands(const TSheet &s)
{
    TListBands b;
    b.yA1 = s.yTop - s.S(71);
    b.yA2 = b.yA1 - s.S(71);
    b.yA3 = b.yA2 - s.S(42);
    return b;
}

void ListHeadings(TSheet &s, bool prices, const QString &currency)
{
    const TListColumns c = Columns(s);
    const TListBands b = Bands(s);
    // The weight setting also decides between millimetre and inch dimensions, here and in
    // ListRows, independently of the unit code that the data panel uses.
    const bool kg = PrintSettings.DRCK_GEW_KZ;
    const std::int32_t y = (b.yA1 + b.yA2) / 2 - s.fontHeight / 2;
    const QString pos = Res(texts::HeadingPosition);
    s.Out(c.P[0] + c.inset, y, pos);
    // The position column is only 71 units wide, so a long translated heading may run past it. The
    // description heading then moves right by that text and a blank instead of being written over
    // it.
    s.Out(std::max(c.P[1] + c.inset, c.P[0] + c.inset + s.Width(pos + QStringLiteral(" "))), y,
          Res(texts::HeadingDescription));
    s.Out(c.P[2] + c.inset, y, Res(texts::HeadingType));
    s.Out(c.P[3] + c.inset, y, Res(kg ? texts::HeadingMm : texts::HeadingInch));
    TextOutCentred(s.dc, c.P[4] + s.S(71) / 2, y, Res(texts::HeadingCount));
    s.Right(c.P[6] - c.inset, y, Res(kg ? texts::HeadingKg : texts::HeadingLbs));
    // The last column holds either prices or materials. ListRows must get the same flag, or the
    // heading would not match the cells.
    if (prices)
        s.Right(s.xR - c.inset, y, QStringLiteral("[") + currency + QStringLiteral("]"));
    else
        s.Out(c.P[6] + c.inset, y, Res(texts::HeadingMaterial));
}

void ListFrame(TSheet &s)
{
    // Frames the three bands alone. The column lines above yA3 are drawn row by row in ListRows,
    // because the number of rows is not known yet.
    const TListBands b = Bands(s);
    s.Line(s.xTB, s.yTop, s.xTB, b.yA3);
    s.Line(s.xR, s.yTop, s.xR, b.yA3);
    s.Line(s.xR, b.yA3, s.xTB, b.yA3);
    s.Line(s.xTB, b.yA2, s.xR, b.yA2);
    s.Line(s.xTB, b.yA1, s.xR, b.yA1);
}

/// The rows, notes, totals and sum band; answers yList.
std::int32_t ListRows(TSheet &s, bool prices, double rate, bool priceNote)
{
    // Rows are built from the bottom up, so the list grows away from the title block and y is the
    // top of the next free row. The totals go into bands below the rows and are written last, once
    // the sums are complete. Expects the bold font and top alignment from Generate.
    const TKFields &k = KFields;
    const TListColumns c = Columns(s);
    const TListBands b = Bands(s);
    const bool kg = PrintSettings.DRCK_GEW_KZ;
    // Weights are stored in kilograms and divided by f: 10 kg stay 10.00 or become 22.05 lbs.
    const double f = kg ? 1.0 : 0.4536;
    const std::int32_t h = s.fontHeight;
    double totalWeight = 0.0;
    TPriceTotal totalPrice;
    const QString onRequestText = Res(texts::PriceOnRequest);
    std::int32_t lastPosition = 0;
    // The first row rests on yA3, the top line of the totals band, and each later row sits one
    // font height higher.
    std::int32_t y = b.yA3 - h;

    // Draws the top line and the eight vertical strokes of a row. Its bottom line is the top line
    // of the row below, or yA3 for the first row.
    const auto rowLines = [&](std::int32_t top) {
        s.Line(s.xR, top, c.P[0], top);
        for (const std::int32_t x : c.P)
            s.Line(x, top, x, top + h);
    };

    for (int i = 1; i <= std::min<int>(PartList.Count, 24); ++i) {
        // Remembered for the extra items, which continue the numbering: after position 5 they are
        // 6, 7 and so on.
        lastPosition = PartList.KB_POS[i];
        // The unit weight is printed rounded; the parts list keeps its own.
        const double unitWeight = RoundCents(PartList.KB_GEW[i]);
        // Each row's weight is rounded once; the total adds the rows.
        const double w = RoundCents(PartList.KB_ANZ[i] * unitWeight / f);
        // Adds the printed figure, so the total agrees with the column. Three parts of 1.234 kg
        // count as 3 × 1.23 = 3.69, not 3.70.
        totalWeight += w;
        if (prices) {
            // Count × rate × unit price is rounded per row, and the total takes this rounded
            // amount, so adding up the printed column gives the printed sum.
            const double p = RoundCents(PartList.KB_ANZ[i] * rate * PartList.KB_PRS[i]);
            totalPrice.Add(PartList.KB_PRS[i], p);
            s.Right(s.xR - c.inset, y, PriceCell(PartList.KB_PRS[i], FloatToStrWidth(6, 2, p), onRequestText));
        } else {
            s.Out(c.P[6] + c.inset, y, MaterialDesignation(PartList.KB_WST[i]));
        }
        s.Right(c.P[1] - c.inset, y, QString::number(PartList.KB_POS[i]));
        QString kbez = PartList.KB_KBEZ[i];
        // Only trailing blanks go before the name lookup; TrimBlanks is not used here, and a
        // leading blank stays part of the key.
        while (!kbez.isEmpty() && kbez.back() == u' ')
            kbez.chop(1);
        QString description = BtlKbezIdToName(kbez);
        // The room is the column less an inset on both sides, 569 - 28 = 541 units at scale 1.
        // Characters are cut from the end until the text fits, measured in the font now selected,
        // so changing the font later would spoil the fit.
        const std::int32_t room = (c.P[2] - c.inset) - (c.P[1] + c.inset);
        while (!description.isEmpty() && s.Width(description) > room)
            description.chop(1);
        s.Out(c.P[1] + c.inset, y, description);
        s.Out(c.P[2] + c.inset, y, TrimBlanks(PartList.KB_BTL_ZUS[i]));
        s.Out(c.P[3] + c.inset, y, TrimBlanks(kg ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i]));
        s.Right(c.P[5] - c.inset, y, QString::number(PartList.KB_ANZ[i]));
        s.Right(c.P[6] - c.inset, y, FloatToStrWidth(5, 2, w));
        rowLines(y);
        y -= h;
    }

    if (ExtraItemList.Count > 0) {
        // Explains the "**" that each extra item carries left of the list. Generate widens the
        // picture's right and bottom margins for these marks and this note.
        s.Right(s.xTB - c.inset, s.Y[3], Res(texts::ExtraItemsNote));
        for (int i = 1; i <= std::min<int>(ExtraItemList.Count, TExtraItemList::MaxCount); ++i) {
            const T_KE_Rec &e = ExtraItemList.Entry(i);
            const double w = RoundCents(e.KE_ANZ * e.KE_GEW / f);
            totalWeight += w;
            if (prices) {
                const double p = RoundCents(e.KE_ANZ * rate * e.KE_PRS);
                // Extra items have no on-request price: their amount is added as it is and printed
                // as a number.
                totalPrice.AddExtraItem(p);
                s.Right(s.xR - c.inset, y, FloatToStrWidth(6, 2, p));
            } else {
                s.Out(c.P[6] + c.inset, y, e.KE_WST);
            }
            s.Right(c.P[0] - c.inset, y, QStringLiteral("**"));
            s.Right(c.P[1] - c.inset, y, QString::number(lastPosition + i));
            s.Out(c.P[1] + c.inset, y, TrimBlanks(e.KE_BEZ));
            s.Out(c.P[2] + c.inset, y, TrimBlanks(e.KE_BTL_ZUS));
            s.Out(c.P[3] + c.inset, y, TrimBlanks(e.KE_ZUS));
            s.Right(c.P[5] - c.inset, y, QString::number(e.KE_ANZ));
            s.Right(c.P[6] - c.inset, y, FloatToStrWidth(5, 2, w));
            rowLines(y);
            y -= h;
        }
    }

    // Follows its own setting and not the price flag. Each note takes one row and moves y up, so a
    // note left out leaves no gap.
    if (priceNote) {
        s.Out(c.P[0] + c.inset, y, Res(texts::NetPricesNote));
        y -= h;
    }
    if (prices && totalPrice.OnRequest()) {
        s.Out(c.P[0] + c.inset, y, QStringLiteral("* ") + Res(texts::PricesOnRequestNote));
        y -= h;
    }
    // This note explains the "+)" that the price total gets below; both hang on K_KERNTECH.
    if (k.K_KERNTECH) {
        s.Out(c.P[0] + c.inset, y, Res(texts::NuclearSurchargeNote));
        y -= h;
    }
    // Taken after the notes, so it is the upper limit of everything in the list. Generate ends the
    // location plan there.
    const std::int32_t yList = y;

    // Totals of one support. A total that holds a part on request reads as
    // that part does: the priced parts alone are not the support's price.
    s.Right(c.P[6] - c.inset, b.yA3, FloatToStrWidth(5, 2, totalWeight));
    if (prices) {
        QString text = totalPrice.Text(FloatToStrWidth(6, 2, totalPrice.Sum()), onRequestText);
        // The padded number is trimmed first so that the mark follows the text directly, as in
        // "123.50+)".
        if (k.K_KERNTECH)
            text = TrimBlanks(text) + QStringLiteral("+)");
        s.Right(s.xR - c.inset, b.yA3, text);
    }

    // Sum band: the number of supports and their totals, the calculation
    // number.
    const std::int32_t ySum = (s.yTop + b.yA1) / 2 - s.fontHeight / 2;
    // A single support has no sum line, since it would repeat the totals above. Four supports of
    // 12.50 kg show 50.00.
    if (k.K_ABHG_ANZ >= 2) {
        s.Right(c.P[5] - c.inset, ySum, Res(texts::NumberOfSupports) + QStringLiteral(" ") + QString::number(k.K_ABHG_ANZ));
        s.Right(c.P[6] - c.inset, ySum, FloatToStrWidth(5, 2, k.K_ABHG_ANZ * totalWeight));
        if (prices)
            s.Right(s.xR - c.inset, ySum,
                    totalPrice.Text(FloatToStrWidth(6, 2, k.K_ABHG_ANZ * totalPrice.Sum()), onRequestText));
    }
    // Ends the bold font that Generate selected before the list. The calculation number is written
    // plain, and the info lines and marks are measured in this font later for the picture's
    // margins.
    s.Plain();
    s.Out(s.xTB + s.S(28), ySum, TrimBlanks(Chars(k.K_CALC_NR)));
    return yList;
}

void SheetMapping(gdi::DeviceContext &dc, std::int32_t originX, std::int32_t originY)
{
    // Makes 360 logical units one inch on any device. At 600 dpi the window extent is 1080 units
    // for 1800 pixels, so 360 units cover 600 pixels. The resolution must not be 0, which Generate
    // checks first.
    const std::int32_t dpi = dc.deviceCaps(gdi::DeviceCap::LOGPIXELSX);
    const std::int32_t extent = static_cast<std::int32_t>(std::trunc(1800.0 * 360.0 / dpi));
    // The mode comes before the extents, which GDI ignores in its fixed modes, and in isotropic
    // mode the window extent has to precede the viewport extent.
    dc.setMapMode(gdi::MapMode::Isotropic);
    dc.setWindowExt(extent, extent);
    dc.setViewportExt(1800, 1800);
    dc.setWindowOrg(0, 0);
    dc.setViewportOrg(originX, originY);
}

} // namespace

// Replaces the lookup for the whole program. Passing an empty function brings the WST table back.
void SetMaterialLookup(TMaterialLookup lookup) { MaterialLookupSlot() = std::move(lookup); }

QString MaterialDesignation(std::int32_t number)
{
    // Number 0 stands for no material and is answered before any lookup, so a replaced one is
    // never asked for it.
    if (number == 0)
        return {};
    if (const TMaterialLookup &lookup = MaterialLookupSlot())
        return lookup(number);
    if (!DM_ZAPRA_SYSDB)
        return {};
    db::Dataset &wst = DM_ZAPRA_SYSDB->WST;
    // Searching moves the current row of the shared WST data set, and the designation is then read
    // from that row. A number not found gives an empty text.
    if (!wst.locate({QStringLiteral("W_NR")}, {number}))
        return {};
    return wst.value(QStringLiteral("W_BZ")).toString();
}

ISettings &TZapraDrawingPage::Settings() const { return fSettings ? *fSettings : ZapraConfig().Settings(); }

void TZapraDrawingPage::Generate(gdi::DeviceContext &ACanvas, std::int32_t DrawWidth, std::int32_t DrawHeight,
                                 std::int32_t OriginX, std::int32_t OriginY, const QString &_PRS_EINHEIT,
                                 double _TGKURS, bool _K_PREISE, bool showLageplan, bool showKoordinatenkreuz,
                                 bool showVorspannung, bool showNordpfeil, bool showAnsicht, bool showUmrandung,
                                 bool _S_Y_KZ, bool _S_CS_KZ, bool _TC2_ist_printer, bool _TC2_ist_preview,
                                 bool bShowSideView, gdi::Color FillColor)
{
    // A minimised preview has no room for a sheet.
    if (DrawWidth <= 0 || DrawHeight <= 0)
        return;
    // Read before anything is drawn, because the unit factor and the mapping both divide by it.
    const std::int32_t dpi = ACanvas.deviceCaps(gdi::DeviceCap::LOGPIXELSX);
    if (dpi <= 0)
        return;

    // 1, 2: the record fields of the page.
    Uebergabe2.Printing = _TC2_ist_printer ? 1 : 0;
    Uebergabe2.Preview = _TC2_ist_preview ? 1 : 0;
    Uebergabe2.BackgroundColor = FillColor;
    // Clears the preview in device pixels, so it has to run before the sheet mapping is set, and
    // with the canvas's own brush, so before that brush is made hollow. Without a clip rectangle
    // the whole device area is filled.
    if (_TC2_ist_preview) {
        const gdi::Rect area = ACanvas.clipRect().value_or(
            gdi::Rect{0, 0, ACanvas.deviceCaps(gdi::DeviceCap::HORZRES), ACanvas.deviceCaps(gdi::DeviceCap::VERTRES)});
        const gdi::Point corners[4] = {{area.left, area.top}, {area.right, area.top}, {area.right, area.bottom},
                                       {area.left, area.bottom}};
        const gdi::Region region = gdi::Region::polygon(corners, 4, gdi::ALTERNATE);
        ACanvas.fillRgn(&region, ACanvas.brush());
    }
    ISettings &settings = Settings();
    Uebergabe2.PrintPenWidth = settings.GetWidthMain();
    Uebergabe2.PrintPenWidthOther = settings.GetWidthHelp();
    const int travelDecimals = settings.GetTRVL_DECIMAL();
    const bool priceNote = settings.GetPNote();

    // 3: every text of the sheet in the print language.
    TLanguageResStringsScope printLanguage;

    // 4, 5: sheet units and the page scale.
    const double unitFactor = 360.0 / dpi;
    SheetMapping(ACanvas, OriginX, OriginY);
    // The record gets the sheet units per pixel, 0.6 at 600 dpi. The local pageScale is a
    // different value, which stays 1 outside the preview.
    Uebergabe3.PageScale = static_cast<float>(unitFactor);
    double pageScale = 1.0;
    if (_TC2_ist_preview) {
        const double r = static_cast<double>(DrawWidth) / DrawHeight;
        const double q = r / A4Ratio;
        // Within 10 percent of A4 the window is used as it is. Otherwise the longer side is cut:
        // 1000 × 1000 pixels has a ratio of 1, about 0.71 of A4's, and becomes 1000 × 707.
        if (q < 0.9 || q > 1.1) {
            if (r >= A4Ratio)
                DrawWidth = static_cast<std::int32_t>(std::trunc(DrawHeight * A4Ratio));
            else
                DrawHeight = static_cast<std::int32_t>(std::trunc(DrawWidth / A4Ratio));
        }
        // The drawn width in millimetres over the 297 of A4. At 96 dpi, 561 pixels are about 148.4
        // mm and give a scale just under 0.5, so the font constant 40 becomes 19 after truncation.
        pageScale = DrawWidth / (dpi / 25.4) / 297.0;
    }

    // 6 to 8: geometry.
    TSheet s(ACanvas, pageScale);
    // The font height comes first because the row height and all the rows are derived from it.
    s.fontHeight = s.S(40);
    // An A4 page of 7016 × 4961 pixels at 600 dpi gives W = 4209 - 14 = 4195 and H = 2976 - 14 =
    // 2962. From these follow xR = 4181, yB = 2948 and xTB = 2104.
    s.W = static_cast<std::int32_t>(std::trunc(DrawWidth * unitFactor)) - s.S(14);
    s.H = static_cast<std::int32_t>(std::trunc(DrawHeight * unitFactor)) - s.S(14);
    const std::int32_t Wh = s.W / 2;
    const std::int32_t Hh = s.H / 2;
    s.xR = s.W - s.S(14);
    s.yB = s.H - s.S(14);
    s.xTB = s.xR - s.S(2077);
    s.R = s.fontHeight + 3;
    // The lowest row stands 1.2 rows above the inner edge. In the A4 case at 600 dpi R is 43, so
    // Y[1] = 2948 - 52 = 2896, Y[20] = 2079 and yTop = 2079 - 21 = 2058.
    s.Y[1] = s.yB - RoundHalfEven(1.2 * s.R);
    for (int i = 2; i <= 20; ++i)
        s.Y[i] = s.Y[i - 1] - s.R;
    s.yTop = s.Y[20] - s.R / 2;
    s.line2 = s.Y[2] - s.R / 2;
    s.line9 = s.Y[9] - s.R / 2;
    s.line12 = s.Y[12] - s.R / 2;
    s.line15 = s.Y[15] - s.R / 2;

    gdi::Brush brush = ACanvas.brush();
    // The rectangles drawn from here on must not fill their inside, where the logos and the weld
    // legend already are.
    brush.style = gdi::BrushStyle::bsClear;
    ACanvas.setBrush(brush);
    s.PenWidth(2);
    s.Plain();
    ACanvas.setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);

    // 9, 10: weld legend (its box is not scaled) and logos.
    OutputWeldSymbol(ACanvas, 50, 50, 200, 150);
    // The logo boxes stay 2 units inside the lines of the title block, Travik in the right column
    // and the customer in the middle one, both above line15.
    OutputTravikLogo(ACanvas, s.xR - s.S(683) + s.S(2), s.yTop + s.S(2), s.xR - s.S(2), s.line15 - s.S(2));
    OutputCustomerLogo(ACanvas, CustomerLogo, s.xR - s.S(1366) + s.S(2), s.yTop + s.S(2), s.xR - s.S(683) - s.S(2),
                       s.line15 - s.S(2));

    // 11: frame.
    if (showUmrandung) {
        s.PenWidth(2);
        ACanvas.rectangle(1, 1, s.W, s.H);
        ACanvas.rectangle(s.S(14), s.S(14), s.xR, s.yB);
        // The title block and the parts list set no pen of their own, so the width left here
        // carries over to their lines.
        s.PenWidth(1);
    }

    // 12, 13: title block and support data panel.
    TitleBlock(s, _K_PREISE);
    // The cold layout wins when both flags are set. With neither, the panel shows the dynamic
    // loads.
    DataPanel(s, TUnits{PrintSettings.DRCK_EH_KZ, travelDecimals}, _S_Y_KZ && !_S_CS_KZ, _S_CS_KZ);

    // 14, 15: parts-list heading and frame; a zero rate switches prices off.
    const bool prices = _K_PREISE && _TGKURS != 0.0;
    ListHeadings(s, prices, _PRS_EINHEIT);
    // Bold and baseline are set before the special-design branch because Output_Settings writes
    // with the font and alignment it finds. The headings had to be written before this; the parts
    // rows keep the bold font but go back to top alignment.
    s.Bold();
    ACanvas.setTextAlign(gdi::TA_LEFT | gdi::TA_BASELINE);
    ListFrame(s);

    // 16: a special design gets its settings instead of parts and picture.
    if (KFields.K_KONST_KZ[0] == u'X') {
        Output_Settings(ACanvas);
        return;
    }
    ACanvas.setTextAlign(gdi::TA_LEFT | gdi::TA_TOP);

    // 17: parts, extra items, notes, totals.
    const std::int32_t yList = ListRows(s, prices, _TGKURS, priceNote);

    // 18: banner of a support read in with findings.
    if (KFields.K_KONST_KZ[0] == u'A' && KFields.K_FMT_NR != 0)
        AngleTextOut(&ACanvas, Res(texts::ReadInWithErrorsBanner), 28, Wh, Hh, 45.0, 2, QStringLiteral("Courier New"));

    // 19: the location plan above the parts list, right of xTB.
    DxfSheetMode = false;
    PlanAngle = static_cast<float>(KFields.K_ALPHA);
    // The plan is placed in device pixels while the list is laid out in sheet units, hence the
    // division: an xTB of 2104 at 0.6 units per pixel is pixel 3506.
    const std::int32_t xTBd = static_cast<std::int32_t>(std::trunc(s.xTB / unitFactor));
    const std::int32_t yListd = static_cast<std::int32_t>(std::trunc(yList / unitFactor));
    const std::int32_t gap = MmToDevice(ACanvas, 4.0);
    // Applies to this page alone: the parameter is a copy, and it is switched off when neither the
    // _S_CS_KZ nor the _S_Y_KZ flag is set.
    if (!_S_CS_KZ && !_S_Y_KZ)
        showVorspannung = false;
    DrawPlanAndAxes(&ACanvas, OriginX + xTBd, OriginY + yListd, DrawWidth - xTBd - gap, yListd - gap, showLageplan,
                    showKoordinatenkreuz, showVorspannung, showNordpfeil, showAnsicht);
    // Texts are measured in sheet units again.
    SheetMapping(ACanvas, OriginX, OriginY);

    // 20: margins of the picture (mm).
    const auto mm = [&](double sheetUnits) { return DeviceToMm(ACanvas, sheetUnits, unitFactor); };
    double top = 5, left = 20, bottom = 9, right = 1;
    if (KFields.K_BREITE > 0) {
        top = 13;
        left = 5;
        bottom = 15;
        right = 1;
    }
    const QString infos[3] = {KFields.K_INFO1, KFields.K_INFO2, KFields.K_INFO3};
    const int infoGaps[3] = {4, 7, 10};
    // The top margin must clear the lowest info line in use, so the largest value wins. The first
    // line, 40 units high, needs 2 × 40 + 4 = 84 units, about 5.9 mm, which is more than the
    // default 5.
    for (int n = 0; n < 3; ++n) {
        if (TrimBlanks(infos[n]).isEmpty())
            continue;
        const double h = mm(2.0 * ACanvas.textExtent(infos[n].toStdU16String()).cy + infoGaps[n]);
        if (h > top) {
            top = h;
            left = 20;
        }
    }
    if (ExtraItemList.Count > 0) {
        // Keeps the picture above row 4, and so clear of the extra items note on row 3. On the A4
        // page at 600 dpi that is 182 units, about 12.8 mm, in place of the default 9. The right
        // margin makes room for the "**" marks.
        const double h = mm((s.yB - s.Y[4]) + 1);
        if (h > bottom)
            bottom = h;
        right = std::round(mm(s.Width(QStringLiteral("**")))) + 2;
    }
    // Makes room for the looking direction under the picture and is added to whatever margin was
    // reached above, so it has to come after the comparisons.
    if (showAnsicht)
        bottom += mm(3.0 * s.fontHeight);
    // With wide margins above and below, the picture may use the left side again. This also takes
    // back the 20 mm that an info line may have set.
    if (top >= 13 && bottom >= 15)
        left = 5;

    // 21: the picture's rectangle (device pixels).
    const float pictureLeft = static_cast<float>(MmToDevice(ACanvas, left) + OriginX);
    const float pictureTop = static_cast<float>(MmToDevice(ACanvas, top) + OriginY);
    // Measured from the left edge of the title block, not from the page: the picture fills the
    // area left of the title block and the parts list.
    const float pictureRight = static_cast<float>(OriginX + xTBd - MmToDevice(ACanvas, right));
    const float pictureBottom = static_cast<float>(OriginY + DrawHeight - MmToDevice(ACanvas, bottom));

    // 22, 23: side view and the looking direction.
    bShowSideView = HasSideView(bShowSideView);
    if (showAnsicht) {
        const std::int32_t width = ACanvas.deviceCaps(gdi::DeviceCap::HORZRES);
        const std::int32_t height = ACanvas.deviceCaps(gdi::DeviceCap::VERTRES);
        // Equal extents make one unit one pixel, because the picture's rectangle is held in
        // pixels.
        ACanvas.setWindowExt(width, height);
        ACanvas.setViewportExt(width, height);
        ACanvas.setWindowOrg(0, 0);
        ACanvas.setViewportOrg(OriginX, OriginY);
        QString label;
        // 'O' is east. Any other letter leaves the label empty, and then nothing is written.
        switch (KFields.K_LOOK_KZ[0]) {
        case u'N':
            label = Res(texts::ViewNorth);
            break;
        case u'W':
            label = Res(texts::ViewWest);
            break;
        case u'S':
            label = Res(texts::ViewSouth);
            break;
        case u'O':
            label = Res(texts::ViewEast);
            break;
        default:
            break;
        }
        if (!label.isEmpty())
            AngleTextOut(&ACanvas, label, 0, std::trunc((pictureLeft + pictureRight) / 2.0),
                         std::trunc(pictureBottom + 1.5 * s.fontHeight), 0.0, 1, QStringLiteral("Courier New"));
    }

    // 24, 25: the support.
    TSupportPage page;
    // The cache belongs to the composer and the page object is local, so a layout is still there
    // when the next page is generated.
    page.LayoutCache = &fLayoutCache;
    page.OriginX = OriginX;
    page.OriginY = OriginY;
    // TDrwRect is filled in the order top, left, bottom, right, unlike gdi::Rect, which starts
    // with left.
    page.DrawRect = TDrwRect{pictureTop, pictureLeft, pictureBottom, pictureRight};
    if (!bShowSideView) {
        Uebergabe2.Window = page.DrawRect;
        Uebergabe2.SideView = 0;
        Uebergabe2.ViewSplit = 0;
        double scale = 0.0;
        TDrwRect extents{};
        // The call without a canvas only measures. Its extents decide on the window below before
        // the second call draws.
        page.DrawSupportOnPage(nullptr, &scale, &extents);
        // A small support with fewer than three parts would look oversized, so 15 percent is taken
        // off each side: a window 1000 wide shrinks to 700 around the same centre. The change goes
        // into the shared record, and page.DrawRect keeps the full rectangle.
        if (PartList.Count < 3 && extents.Bottom - extents.Top < 1000) {
            TDrwRect &w = Uebergabe2.Window;
            const float dx = (w.Right - w.Left) * 0.15F;
            const float dy = (w.Bottom - w.Top) * 0.15F;
            w = TDrwRect{w.Top + dy, w.Left + dx, w.Bottom - dy, w.Right - dx};
        }
        page.DrawSupportOnPage(&ACanvas, nullptr, nullptr);
        return;
    }
    double ulMain = 0.0, ulSide = 0.0, lrMain = 0.0, lrSide = 0.0;
    TDrwRect mainExtents{}, sideExtents{};
    // Measures both arrangements without drawing, views one above the other first and side by side
    // second. The extents are cleared in between so that the second run does not start from the
    // first one's values.
    page.DrawTwoViews(nullptr, true, &ulMain, &ulSide, &mainExtents, &sideExtents);
    mainExtents = sideExtents = TDrwRect{};
    page.DrawTwoViews(nullptr, false, &lrMain, &lrSide, &mainExtents, &sideExtents);
    // An arrangement is as good as its smaller view. Scales of 0.5 and 0.3 lose to 0.4 and 0.35,
    // because 0.3 is below 0.35; a tie goes to one above the other.
    const bool upperLower = std::min(ulMain, ulSide) >= std::min(lrMain, lrSide);
    const double mainScale = upperLower ? ulMain : lrMain;
    const double sideScale = upperLower ? ulSide : lrSide;
    // A scale of 0 means that a view gave no measure, and a common scale of 0 would be of no use,
    // so the drawing call gets none.
    if (mainScale == 0.0 || sideScale == 0.0) {
        page.DrawTwoViews(&ACanvas, upperLower, nullptr, nullptr, nullptr, nullptr);
    } else {
        // Both views get the smaller scale so that their sizes can be compared on paper: 0.4 and
        // 0.35 are both drawn at 0.35.
        double common = std::min(mainScale, sideScale);
        double commonSide = common;
        page.DrawTwoViews(&ACanvas, upperLower, &common, &commonSide, nullptr, nullptr);
    }
}

} // namespace zapra::sheets
