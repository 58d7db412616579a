/*
 * Lays out a DXF drawing sheet around a picture's extent and writes border, title block, design
 * data and parts list as entities. WriteDxfSheetEntities fixes the scale, draws frame and title
 * block, has DesignData fill the block's left column and PartsListAndNotes stack rows above it,
 * and finally calls the plan panel if one is set. Positions are mostly offsets from the right and
 * bottom edges W and H, so a larger offset lies further left or higher up. KFields, PrintSettings,
 * DxfCfg and DxfDialog must be filled beforehand. A null list runs the same steps, so measuring
 * covers the same content as writing.
 */
#include "export/DxfSheet.h"

#include "common/FormatSettings.h"
#include "common/LanguageModules.h"
#include "common/MultiLang.h"
#include "common/ListTotals.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/config/uZapraV10Config.h"
#include "common/btlname_rc.h"
#include "export/DxfDrawing.h"
#include "export/DxfSettings.h"
#include "export/EXTPORTDXF.h"
#include "platform/db/Dataset.h"
#include "sheets/SheetTexts.h"

#include <QDate>
#include <QSqlQuery>

#include <cmath>
#include <cstdlib>

namespace {

constexpr TResStringRec SSheetPlantSystem{63712, "Anlage / System :"};
constexpr TResStringRec SSheetAdjustable{63713, "Adjustable"};
constexpr TResStringRec SSheetTotalTravel{63728, "ges.Weg"};
constexpr TResStringRec SSheetBlocking{63729, "Blockng"};
constexpr TResStringRec SSheetHydroLoad{63730, "F(Hy)"};
constexpr TResStringRec SSheetSpringRate{63731, "Federr."};
constexpr TResStringRec SSheetEffectiveTravel{63732, "eff.Weg"};
constexpr TResStringRec SSheetPistonPosition{63733, "Piston Pos."};
constexpr TResStringRec SSheetTravelReserve{63734, "Tvl res dn/up"};
constexpr TResStringRec SSheetChecked{63735, "Geprueft:"};
constexpr TResStringRec SSheetNPerMm{63736, "N/mm"};
constexpr TResStringRec SSheetLbPerInch{63737, "l/in"};
// The leading star answers the star DesignData puts behind the load unit when K_VGB_KZ is set, so
// the two belong together.
constexpr TResStringRec SSheetPreselected{63739, "* Haenger wurde vorgewaehlt,"};
constexpr TResStringRec SSheetOfferNumber{63744, "TRAVIK-Angebots-Nr.:"};
constexpr TResStringRec SSheetInch{63745, "inch"};
constexpr TResStringRec SSheetMinus{63746, "-   ="};
constexpr TResStringRec SSheetPipeDiameter{63747, "Da"};
constexpr TResStringRec SSheetOrderNumber{63748, "Bestell-Nr. :"};
constexpr TResStringRec SSheetDrawingNumber{63749, "ZAPRA Zeich-Nr."};
constexpr TResStringRec SSheetRevision{63750, "Rev."};
constexpr TResStringRec SSheetCelsius{63751, "\u00b0C"};
constexpr TResStringRec SSheetTemperature{63752, "Temp."};
constexpr TResStringRec SSheetEditor{63753, "Bearbeiter:"};
constexpr TResStringRec SSheetFahrenheit{63754, "\u00b0F"};
constexpr TResStringRec SSheetInsulation{63755, "Daemm."};
constexpr TResStringRec SSheetPercent{63756, "%"};
constexpr TResStringRec SSheetLoadDeviation{63757, "d F"};
constexpr TResStringRec SSheetPresetLoad{63758, "F(Bk)"};
constexpr TResStringRec SSheetCustomerDrawing{63759, "Zeichnung-Nr.:"};
constexpr TResStringRec SSheetKn{63760, "kN"};
constexpr TResStringRec SSheetWarmLoad{63761, "F(W)"};
constexpr TResStringRec SSheetColdLoad{63762, "F(K)"};
constexpr TResStringRec SSheetLoadH{63763, "F( H)"};
constexpr TResStringRec SSheetLoadHZ{63764, "F(HZ)"};
constexpr TResStringRec SSheetLoadHS{63765, "F(HS)"};
constexpr TResStringRec SSheetHorizontal{63766, "horz."};
constexpr TResStringRec SSheetRadius{63767, "R"};
constexpr TResStringRec SSheetLbs{63768, "lbs"};
constexpr TResStringRec SSheetKg{63769, "kg"};
constexpr TResStringRec SSheetHeight{63770, "E"};
constexpr TResStringRec SSheetLateral{63771, "late."};
constexpr TResStringRec SSheetPlus{63772, "+   ="};
constexpr TResStringRec SSheetMm{63773, "mm"};
constexpr TResStringRec SSheetVertical{63774, "vert."};
constexpr TResStringRec SSheetCommission{63775, "Kommissions-Nr.:"};
constexpr TResStringRec SSheetForceVertical{63787, "F vertical"};
constexpr TResStringRec SSheetForceLateral{63788, "F lateral"};
constexpr TResStringRec SSheetForceAxial{63789, "F axial"};
constexpr TResStringRec SSheetForce{63790, "F"};
constexpr TResStringRec SSheetOrderer{63791, "Besteller:"};
constexpr TResStringRec SSheetMaterialColumn{63714, "P_Material"};
// The two stars answer the "**" that PartsListAndNotes writes in the totals band when there are
// extra items.
constexpr TResStringRec SSheetExtraItemsNote{63738, "** Stueckliste enthaelt zusaetzliche Artikel"};
constexpr TResStringRec SSheetQuantity{63792, "Anz."};
constexpr TResStringRec SSheetSupportCount{63793, "Anzahl der Halterungen :"};
constexpr TResStringRec SSheetMmColumn{63796, "[ mm ]"};
constexpr TResStringRec SSheetInchColumn{63797, "[inch]"};
constexpr TResStringRec SSheetKgColumn{63798, "[ kg ]"};
constexpr TResStringRec SSheetLbsColumn{63799, "[lbs]"};
constexpr TResStringRec SSheetViewNorth{63801, "Ansicht Nord"};
constexpr TResStringRec SSheetViewWest{63802, "Ansicht West"};
constexpr TResStringRec SSheetViewEast{63803, "Ansicht Ost"};
constexpr TResStringRec SSheetViewSouth{63804, "Ansicht S\u00fcd"};
constexpr TResStringRec SSheetPosition{63821, "Pos."};
constexpr TResStringRec SSheetDescription{63822, "Bezeichnung"};
constexpr TResStringRec SSheetType{63823, "Typ"};

/// Weights in pounds: kilograms divided by this factor.
constexpr double SheetKgPerPound = 0.4536;

// Peers read these numbers: the factors stay as they always were.
constexpr double SheetGravity = 9.81;
// Used for loads, while parts weights are divided by SheetKgPerPound. The two are not exact
// reciprocals: 1000 kg gives 2204.62 one way and 2204.59 the other, so swapping them changes
// printed figures.
constexpr double SheetPoundsPerKg = 2.20462;
// Spring rates for imperial output: 10 N/mm becomes 57.081 and prints as 57.1.
constexpr double SheetPoundsPerInchPerNPerMm = 5.7081;
constexpr double SheetMmPerInch = 25.4;

// Depends on the scale that WriteDxfSheetEntities stores in DxfSheetScale, so no offset may be
// computed before that. Each call returns a whole number, so s(1700) + s(150) can differ slightly
// from s(1850); keep split offsets split, or texts and lines may shift against each other.
std::int32_t s(double a)
{
    return DxfScale(a);
}

using zapra::sheets::Res;

// Takes all N code units and does not stop at a terminator, since the length is passed explicitly.
// Padding therefore stays in the result, and callers trim where it would show.
template <std::size_t N>
QString FixedText(const TFixedChars<N> &field)
{
    return QString::fromUtf16(field.data(), qsizetype(N));
}

// Day 0 is 30 December 1899 and the fraction is the time of day, which floor drops: 2.75 gives 1
// January 1900.
QString ShortDateOf(TDateTime days)
{
    return FormatShortDate(QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(days))));
}

/// The design-data rows: label, value right-aligned, unit.
class DesignRows
{
public:
    // 'B' turns only the loads to kg and leaves lengths in mm; 'C' turns loads to lbs and lengths
    // to inches. Any other value gives kN and mm.
    DesignRows(TdxfStringList *list, std::int32_t W, std::int32_t H, const QString &layer)
        : fList(list), fW(W), fH(H), fLayer(layer)
    {
        fKg = PrintSettings.DRCK_EH_KZ == u'B';
        fImperial = PrintSettings.DRCK_EH_KZ == u'C';
    }
    bool Imperial() const { return fImperial; }

    // The row number is the height above the sheet's lower edge, not an index, so two rows with
    // the same number would overprint each other. The value ends at 1280 and the unit starts at
    // 1257, which keeps figures aligned whatever their length.
    void Row(int row, const QString &label, const QString &value, const QString &unit) const
    {
        const std::int32_t y = fH - s(row);
        DxfAddTextBelow(fW - s(1700) - s(150), y, fLayer, label, fList, false);
        DxfAddTextBelow(fW - s(1280), y, fLayer, value, fList, true);
        DxfAddTextBelow(fW - s(1257), y, fLayer, unit, fList, false);
    }
    // Takes kN. 10 kN prints as 10.00, as 1019 in kg (10000 / 9.81) or as 2247 in lbs. LoadUnit
    // tests the same flags, so a figure and its unit agree only when both come from the same
    // object.
    QString Load(double kn) const
    {
        if (fKg)
            return FloatToStrWidth(7, 0, kn * 1000 / SheetGravity);
        if (fImperial)
            return FloatToStrWidth(7, 0, kn * 1000 / SheetGravity * SheetPoundsPerKg);
        return FloatToStrWidth(6, 2, kn);
    }
    QString LoadUnit() const { return Res(fKg ? SSheetKg : (fImperial ? SSheetLbs : SSheetKn)); }
    QString LengthUnit() const { return Res(fImperial ? SSheetInch : SSheetMm); }
    /// A length: inches with two decimals for imperial, else mm with `decimals`.
    QString Length(double mm, int decimals) const
    {
        return fImperial ? FloatToStrWidth(6, 2, mm / SheetMmPerInch) : FloatToStrWidth(6, decimals, mm);
    }
    // For lengths held as whole millimetres: metric output shows no decimals, imperial output
    // still shows two, so 50 mm becomes 1.97.
    QString WholeLength(int mm) const
    {
        return fImperial ? FloatToStrWidth(6, 2, mm / SheetMmPerInch) : IntToStrWidth(mm, 6);
    }

private:
    TdxfStringList *fList;
    std::int32_t fW;
    std::int32_t fH;
    QString fLayer;
    bool fKg = false;
    bool fImperial = false;
};

// Chooses the rows by support kind: K_S_CS_KZ has a short set of its own and returns early,
// K_S_Y_KZ and the remaining kind share the pipe, temperature and travel rows. Row numbers are
// reused between the kinds, which works because only one kind is written per sheet.
void DesignData(TdxfStringList *List, std::int32_t W, std::int32_t H, const QString &layer)
{
    const TKFields &k = KFields;
    const DesignRows d(List, W, H, layer);
    // The second character of the first item's type code selects the row set within the K_S_CS_KZ
    // branch.
    const QChar g = QChar(Uebergabe1.Items[0].TypeCode[1]);
    const bool sixOrSeven = g == u'6' || g == u'7';
    if (k.K_S_CS_KZ) {
        d.Row(715, Res(sixOrSeven ? SSheetForceVertical : SSheetForce), d.Load(k.K_LAST), d.LoadUnit());
        if (sixOrSeven) {
            d.Row(672, Res(SSheetForceAxial), d.Load(k.K_LAST_AXIAL), d.LoadUnit());
            d.Row(629, Res(SSheetForceLateral), d.Load(k.K_LAST_LAT), d.LoadUnit());
        }
        if (k.K_RDM > 0)
            d.Row(414, Res(SSheetPipeDiameter), d.Length(k.K_RDM, 1), d.LengthUnit());
        if (sixOrSeven) {
            // An insulation index outside 0..9 writes no insulation row.
            const int thickness = zapra::sheets::texts::ColdInsulationThickness(k.K_CLD_ISO_IDX);
            if (thickness > 0)
                d.Row(371, Res(SSheetInsulation), d.Length(thickness, 0), d.LengthUnit());
        }
        // Shares row 371 with the insulation above. They cannot collide, because insulation needs
        // '6' or '7' here and the height needs '8'.
        if (g == u'8')
            d.Row(371, Res(SSheetHeight),
                  d.Imperial() ? FloatToStrWidth(6, 2, k.K_HOEHE_GES / SheetMmPerInch) : QString::number(k.K_HOEHE_GES),
                  d.LengthUnit());
        // The headroom on a row of its own, below the insulation's.
        if (k.K_HM_D_1 > 0 && g != u'8')
            d.Row(328, Res(SSheetRadius), d.Length(k.K_HM_D_1, 0), d.LengthUnit());
        return;
    }

    // Read from PartList before PartsListAndNotes reloads it further on, so the list must already
    // hold this support's parts when DesignData runs.
    const QString secondType = PartList.KB_BTL_ZUS[2];
    // Writes both reserves as one text, top before bottom: 20 and 30 mm give "20/30". The caller
    // decides what counts as adjustable, as the two support kinds test the second part's type
    // differently.
    const auto reserveRow = [&](bool adjustable) {
        const QString label = secondType.size() >= 2 && adjustable ? LoadLanguageString(SSheetAdjustable)
                                                                    : Res(SSheetTravelReserve);
        // Width 1 keeps the inch figures from being padded, so nothing separates them from the
        // slash.
        const auto part = [&](int mm) {
            return d.Imperial() ? FloatToStrWidth(1, 2, mm / SheetMmPerInch) : QString::number(mm);
        };
        d.Row(68, label, part(k.K_RES_ACTUAL_S_TOP) + QLatin1Char('/') + part(k.K_RES_ACTUAL_S_BUT), d.LengthUnit());
    };
    if (k.K_S_Y_KZ) {
        d.Row(752, Res(zapra::sheets::texts::InputLoadLabel(k.K_KALWAR_KZ)), d.Load(k.K_LAST),
              d.LoadUnit() + (k.K_VGB_KZ ? QStringLiteral("*") : QString()));
        // The note stands at the sheet's lower edge, left of the title block, whose left border is
        // at 1865.
        if (k.K_VGB_KZ)
            DxfAddTextBelow(W - s(3000), H - s(123), layer, Res(SSheetPreselected), List, false);
        // The results below are optional. A value of zero leaves its row blank and the other rows
        // keep their places, since each has a fixed height.
        if (k.K_LAST_WARM_RES > 0)
            d.Row(715, Res(SSheetWarmLoad), d.Load(k.K_LAST_WARM_RES), d.LoadUnit());
        if (k.K_LAST_KALT_RES > 0)
            d.Row(672, Res(SSheetColdLoad), d.Load(k.K_LAST_KALT_RES), d.LoadUnit());
        if (k.K_LAST_BLOK > 0)
            d.Row(629, Res(SSheetPresetLoad), d.Load(k.K_LAST_BLOK), d.LoadUnit());
        if (k.K_HYDTEST_KZ)
            d.Row(586, Res(SSheetHydroLoad), d.Load(k.K_HYDRO_LAST), d.LoadUnit());
        d.Row(543, Res(SSheetLateral), d.Length(k.K_WEG_Y, 0), d.LengthUnit());
        d.Row(500, Res(SSheetHorizontal), d.Length(k.K_WEG_X, 0), d.LengthUnit());
        d.Row(457, Res(SSheetVertical), d.Length(k.K_WEG_Z, 0), d.LengthUnit());
        // Here one non-zero reserve is enough for the row; the other support kind below asks for
        // both to be non-zero.
        if (k.K_RES_ACTUAL_S_TOP + k.K_RES_ACTUAL_S_BUT > 0)
            reserveRow(secondType.startsWith(QLatin1String("39")));
    } else {
        d.Row(715, Res(SSheetLoadH), d.Load(k.K_LAST), d.LoadUnit());
        d.Row(672, Res(SSheetLoadHZ), d.Load(k.K_LAST_DYN_2), d.LoadUnit());
        d.Row(629, Res(SSheetLoadHS), d.Load(k.K_LAST_DYN_3), d.LoadUnit());
        d.Row(543, Res(SSheetMinus), d.Length(k.K_WEG_Y, 0), d.LengthUnit());
        d.Row(500, Res(SSheetPlus), d.Length(k.K_WEG_X, 0), d.LengthUnit());
        if (k.K_RES_ACTUAL_S_TOP != 0 && k.K_RES_ACTUAL_S_BUT != 0)
            reserveRow(secondType.size() >= 2 && secondType.at(1) == u'9');
    }
    d.Row(414, Res(SSheetPipeDiameter), d.Length(k.K_RDM, 1), d.LengthUnit());
    d.Row(371, Res(SSheetInsulation), d.Length(k.K_DAEMMST, 0), d.LengthUnit());
    // Converted from Celsius for imperial output: 100 becomes 1.8 * 100 + 32 = 212. The unit is
    // chosen by the same test.
    d.Row(328, Res(SSheetTemperature), FloatToStrWidth(6, 0, d.Imperial() ? 1.8 * k.K_TEM + 32 : k.K_TEM),
          Res(d.Imperial() ? SSheetFahrenheit : SSheetCelsius));
    d.Row(199, Res(SSheetTotalTravel), d.WholeLength(k.K_ARBWEG), d.LengthUnit());
    if (k.K_S_Y_KZ) {
        d.Row(285, Res(SSheetLoadDeviation), IntToStrWidth(k.K_FDIFF_EFF, 6), Res(SSheetPercent));
        d.Row(242, Res(SSheetSpringRate),
              FloatToStrWidth(6, 1, d.Imperial() ? SheetPoundsPerInchPerNPerMm * k.K_FDR_RATE : k.K_FDR_RATE),
              Res(d.Imperial() ? SSheetLbPerInch : SSheetNPerMm));
        d.Row(156, Res(SSheetBlocking), d.WholeLength(k.K_BLOCKIER), d.LengthUnit());
        d.Row(113, Res(SSheetEffectiveTravel), d.Length(k.K_WEG_EFF, 2), d.LengthUnit());
    } else {
        d.Row(156, Res(SSheetPistonPosition), d.WholeLength(k.K_BLOCKIER), d.LengthUnit());
    }
}

/// A row text of a fixed field, taken without outer blanks: cut to the field
/// (strings keep their first characters).
QString FieldText(const QString &text, int width)
{
    // Cuts first and trims afterwards, so leading blanks use up part of the width: with width 5, "
    // ABCD" gives "ABC".
    return text.left(width).trimmed();
}

/// Position and quantity: two digits, a leading zero shown as nothing.
QString TwoDigitText(int value)
{
    // Sign and hundreds are dropped: 7 gives "7", 12 gives "12", 112 gives "12". Zero still shows
    // as "0", because only the first digit is blanked.
    QString text = QStringLiteral("%1").arg(std::abs(value) % 100, 2, 10, QLatin1Char('0'));
    if (text.startsWith(QLatin1Char('0')))
        text[0] = QLatin1Char(' ');
    return text.trimmed();
}

// The defaults mean a list without prices; rate is the factor applied to each unit price.
struct SheetPricing
{
    bool prices = false;
    QString unit;
    double rate = 0;
};

// Reads the price switch, unit and rate for the configured program number. If no row matches, the
// defaults stand and the list shows materials instead of prices.
SheetPricing ReadPricing()
{
    SheetPricing pricing;
    // Leaves before PrintSettings.PREISE is touched, so without the data module the global keeps
    // its former value.
    if (DM_ZAPRA_GLOBDAT == nullptr)
        return pricing;
    QSqlQuery q = DM_ZAPRA_GLOBDAT->ZAPRA_GLBDB.exec(
        QStringLiteral("SELECT F_PREISE, F_PRS_EINHEIT, F_TGKURS FROM FIRDAT WHERE F_NR = ?"),
        {ZapraConfig().User().GetProgramNumber()});
    if (q.next()) {
        pricing.prices = q.value(0).toInt() != 0;
        pricing.unit = q.value(1).toString();
        pricing.rate = q.value(2).toDouble();
    }
    q.finish();
    // Passes the switch on to the shared print settings, so this read has an effect beyond the DXF
    // sheet.
    PrintSettings.PREISE = pricing.prices;
    return pricing;
}

// Opens the material table on first use and leaves it open. The lookup moves the cursor of the
// shared WST dataset, so callers must not count on its position.
QString MaterialName(int number)
{
    zapra::db::Dataset &wst = DM_ZAPRA_SYSDB->WST;
    if (!wst.isActive())
        wst.open();
    // A number without a row names no material.
    if (number == 0 || !wst.locate({QStringLiteral("W_NR")}, {number}))
        return QString();
    return wst.value(QStringLiteral("W_BZ")).toString();
}

// Builds the list from the bottom up: a band for count and calculation number (785 to 870), the
// column titles (870 to 974), the totals (974 to 1014), and above that one row of 40 units per
// item. The totals lie below the rows but are written last, when the sums are complete.
void PartsListAndNotes(TdxfStringList *List, std::int32_t W, std::int32_t H, const QString &stk)
{
    const SheetPricing pricing = ReadPricing();
    const bool metric = PrintSettings.DRCK_GEW_KZ;
    // Divisor from kilograms to the printed unit: 3 kg gives 3 / 0.4536 = 6.61 lbs, or stays 3.00
    // when metric. The same switch also selects mm or inch for the dimension column.
    const double f = metric ? 1.0 : SheetKgPerPound;
    const auto t = [&](std::int32_t x, std::int32_t y, const QString &text, bool right = false) {
        DxfAddText(x, y, stk, text, List, right);
    };
    const std::int32_t left = W - s(1715) - s(150);

    // Header.
    const std::int32_t hy = H - s(950);
    t(W - s(1700) - s(150), hy, Res(SSheetPosition));
    t(W - s(1570) - s(150), hy, Res(SSheetDescription));
    t(W - s(1115), hy, Res(SSheetType));
    t(W - s(765), hy, Res(metric ? SSheetMmColumn : SSheetInchColumn));
    t(W - s(485), hy, Res(SSheetQuantity));
    t(W - s(265), hy, Res(metric ? SSheetKgColumn : SSheetLbsColumn), true);
    // The last column serves two purposes: prices right-aligned at 50, or material names starting
    // at about 220. Title and rows must take the same branch.
    if (pricing.prices)
        t(W - s(50), hy, QStringLiteral("[ ") + pricing.unit.trimmed() + QStringLiteral(" ]"), true);
    else
        t(W - s(220), hy, LoadLanguageString(SSheetMaterialColumn));
    DxfAddLine(left, H - s(785), left, H - s(1014), stk, List);
    DxfAddLine(left, H - s(1014), W - s(15), H - s(1014), stk, List);
    DxfAddLine(left, H - s(974), W - s(15), H - s(974), stk, List);
    DxfAddLine(left, H - s(870), W - s(15), H - s(870), stk, List);
    DxfAddLine(W - s(15), H - s(785), W - s(15), H - s(1014), stk, List);

    const std::int32_t r = s(40);
    // Holds the upper edge of the next row. Each row written moves it up by r, in step with the
    // row number given to rowLines.
    std::int32_t b = H - s(1014) - r;
    // Draws the upper border of row n and the eight vertical strokes down to row n - 1. Row 1
    // stands directly on the line at 1014, so n must count from 1 without gaps or the grid breaks
    // open.
    const auto rowLines = [&](int n) {
        const std::int32_t y = (H - s(1014)) - r * n;
        const std::int32_t below = (H - s(1014)) - r * (n - 1);
        DxfAddLine(W - s(15), y, left, y, stk, List);
        for (std::int32_t x : {left, W - s(1640) - s(150), W - s(1120), W - s(790), W - s(491), W - s(436), W - s(231),
                               W - s(15)})
            DxfAddLine(x, y, x, below, stk, List);
    };
    double weightTotal = 0;
    zapra::TPriceTotal priceTotal;
    const QString onRequestText = Res(zapra::sheets::texts::PriceOnRequest);
    // Each row is rounded before it is added, so the total matches the printed rows: 3 pieces at
    // 12.50 with rate 1.1 give 41.25. The unit price goes along to both the total and the cell, as
    // they can show the on-request text instead of a figure.
    const auto rowPrice = [&](int quantity, double unitPrice) {
        const double price = zapra::RoundCents(quantity * pricing.rate * unitPrice);
        priceTotal.Add(unitPrice, price);
        return zapra::PriceCell(unitPrice, FloatToStrWidth(6, 2, price), onRequestText);
    };
    // Extra items always print their figure and add just the amount to the total, without the
    // on-request handling of the regular parts.
    const auto extraItemPrice = [&](int quantity, double unitPrice) {
        const double price = zapra::RoundCents(quantity * pricing.rate * unitPrice);
        priceTotal.AddExtraItem(price);
        return FloatToStrWidth(6, 2, price);
    };

    LoadPartList();
    // Kept separately because PartList.Count is raised further down for the extra items.
    const int parts = PartList.Count;
    for (int i = 1; i <= parts; ++i) {
        // The rounded unit weight is written back to the shared PartList and is what the quantity
        // multiplies, so later readers of the list see the rounded value too.
        PartList.KB_GEW[i] = zapra::RoundCents(PartList.KB_GEW[i]);
        // Each row's weight is rounded once; the total adds the rows.
        const double weight = zapra::RoundCents(PartList.KB_ANZ[i] * PartList.KB_GEW[i] / f);
        weightTotal += weight;
        // Puts the text 34 units below the row's upper edge, 6 above its lower line: for row 1
        // that is about H - s(1020), between the lines at 1054 and 1014.
        const std::int32_t y = s(34) + b;
        if (pricing.prices)
            t(W - s(50), y, FieldText(rowPrice(PartList.KB_ANZ[i], PartList.KB_PRS[i]), 9), true);
        else
            t(W - s(221), y, FieldText(MaterialName(PartList.KB_WST[i]), 9));
        t(W - s(1705) - s(100), y, TwoDigitText(PartList.KB_POS[i]), true);
        t(W - s(1630) - s(150), y, QLatin1Char(' ') + FieldText(BtlKbezIdToName(PartList.KB_KBEZ[i]), 31));
        t(W - s(1115), y, QLatin1Char(' ') + FieldText(PartList.KB_BTL_ZUS[i], 15));
        t(W - s(780), y, QLatin1Char(' ') + FieldText(metric ? PartList.KB_ZUS[i] : PartList.KB_ZUS_I[i], 12));
        t(W - s(450), y, TwoDigitText(PartList.KB_ANZ[i]), true);
        t(W - s(265), y, FloatToStrWidth(5, 2, weight), true);
        rowLines(i);
        b -= r;
    }

    LoadExtraItems();
    // The loader gives an inch-input support's weights in pounds.
    const double toKilograms = KFields.K_EINH_KZ ? ExtraItemLbsToKg : 1.0;
    // The marker goes into the totals band and the note it refers to stands outside the title
    // block, at the sheet's lower edge.
    if (ExtraItemList.Count > 0) {
        t(W - s(1700) - s(150), H - s(980), QStringLiteral("**"));
        t(W - s(3000) - s(150), H - s(166), Res(SSheetExtraItemsNote));
    }
    // Entries count from 1. The second limit stops at the list's capacity even if Count is larger;
    // entries beyond it would add neither a row nor weight.
    for (int j = 1; j <= ExtraItemList.Count && j <= TExtraItemList::MaxCount; ++j) {
        const T_KE_Rec &item = ExtraItemList.Entry(j);
        // Continues the numbering of the regular parts, so after 12 parts the first extra item is
        // position 13. This changes the shared PartList: its Count now includes the extra items,
        // though their data is not stored in it.
        PartList.Count = std::int16_t(PartList.Count + 1);
        const int n = PartList.Count;
        // Goes through kilograms in every case and then to the printed unit, so inch-input
        // supports and metric ones can both be printed either way.
        const double weight = zapra::RoundCents(item.KE_ANZ * item.KE_GEW * toKilograms / f);
        weightTotal += weight;
        const std::int32_t y = s(34) + b;
        if (pricing.prices)
            t(W - s(50), y, FieldText(extraItemPrice(item.KE_ANZ, item.KE_PRS), 9), true);
        else
            t(W - s(221), y, FieldText(item.KE_WST, 9));
        t(W - s(1705) - s(150), y, TwoDigitText(n));
        t(W - s(1630) - s(150), y, FieldText(item.KE_BEZ, 31));
        t(W - s(1115), y, FieldText(item.KE_BTL_ZUS, 15));
        t(W - s(780), y, FieldText(item.KE_ZUS, 12));
        t(W - s(450), y, TwoDigitText(item.KE_ANZ), true);
        t(W - s(265), y, FloatToStrWidth(5, 2, weight), true);
        rowLines(n);
        b -= r;
    }

    // Totals and notes.
    const TKFields &k = KFields;
    t(W - s(265), H - s(980), FloatToStrWidth(5, 2, weightTotal), true);
    if (pricing.prices)
        t(W - s(50), H - s(980), priceTotal.Text(FloatToStrWidth(6, 2, priceTotal.Sum()), onRequestText), true);
    // With several identical supports the lower band repeats the totals multiplied: 3 supports of
    // 12.40 each show 37.20. For a single support this line is left out.
    if (k.K_ABHG_ANZ > 1) {
        t(W - s(1705) - s(150), H - s(825), Res(SSheetSupportCount) + QLatin1Char(' ') + QString::number(k.K_ABHG_ANZ));
        t(W - s(265), H - s(825), FloatToStrWidth(5, 2, k.K_ABHG_ANZ * weightTotal), true);
        if (pricing.prices) {
            t(W - s(50), H - s(825),
              priceTotal.Text(FloatToStrWidth(5, 2, k.K_ABHG_ANZ * priceTotal.Sum()), onRequestText), true);
            if (k.K_KERNTECH) {
                t(W - s(37), H - s(980), QStringLiteral("+"));
                t(W - s(27), H - s(980), QStringLiteral(")"));
            }
        }
    }
    DxfAddTextBelow(W - s(1700) - s(150), H - s(825), stk, FixedText(k.K_CALC_NR), List, false);
    if (DxfDialog.Ansicht1) {
        // The stored letters are German, so "O" is east. Any other content, also an empty field,
        // writes no view text.
        const QString look = FixedText(k.K_LOOK_KZ).trimmed();
        const TResStringRec *view = look == QLatin1String("N")   ? &SSheetViewNorth
                                    : look == QLatin1String("W") ? &SSheetViewWest
                                    : look == QLatin1String("S") ? &SSheetViewSouth
                                    : look == QLatin1String("O") ? &SSheetViewEast
                                                                  : nullptr;
        if (view != nullptr)
            t(s(900), H - s(338), Res(*view));
    }
}

} // namespace

// Returns a reference so that the composer can assign its function. Being a local static, it is
// constructed on first use and can be set from other start-up code regardless of initialisation
// order.
TDxfLocationPlan &DxfLocationPlan()
{
    static TDxfLocationPlan plan;
    return plan;
}

// Needs DM_ZAPRA_GLOBDAT with DXF_CFG open on the settings row, because the paper width and height
// are read from there.
void WriteDxfSheetEntities(TdxfStringList *List, bool LocationPlan, bool CoordinateAxes, bool Preset, bool NorthArrow,
                           bool ShowView, TDrwRect &Extent)
{
    DxfTrackingOn = true;
    DxfExtent = Extent;
    // Ends tracking and hands the widened extent back on every way out, also when an exception
    // passes. It copies DxfExtent, so switching tracking off early does not lose what was measured
    // until then.
    struct TrackingOff
    {
        TDrwRect &extent;
        ~TrackingOff()
        {
            DxfTrackingOn = false;
            extent = DxfExtent;
        }
    } trackingOff{Extent};

    zapra::db::Dataset &cfg = DM_ZAPRA_GLOBDAT->DXF_CFG;
    // Extent still has the caller's value here, as drawing widens only DxfExtent. The sheet size
    // therefore follows the picture and not the sheet's own border.
    const TDxfSheetSize size = DxfSheetSizeOf(Extent, cfg.field(QStringLiteral("P_B")).asFloat(),
                                              cfg.field(QStringLiteral("P_H")).asFloat());
    // Must precede the first s() below. W and H are already in drawing units and are not passed
    // through s() again.
    DxfSheetScale = size.Scale;
    const std::int32_t W = size.W;
    const std::int32_t H = size.H;
    const TKFields &k = KFields;
    const QString frame = QString::fromLatin1(FixedLayerNames[0]);
    const QString info = QString::fromLatin1(FixedLayerNames[2]);
    const QString stk = QString::fromUtf16(DxfCfg.STK_LY, 50).trimmed();

    if (DxfDialog.Umrandung1) {
        DxfAddRectangle(s(1), s(1), W, H, frame, List);
        DxfAddRectangle(s(15), s(15), W - s(15), H - s(15), frame, List);
    }

    DxfAddText(s(50), H - s(200), info, QStringLiteral("ZAPRA"), List, false);
    DxfAddText(s(50), H - s(100), info, QStringLiteral("Vers. ") + FixedText(k.K_VER), List, false);
    DxfAddText(s(50), H - s(140), info, QStringLiteral("(c)(R)"), List, false);
    DxfAddText(s(350), s(100), info, k.K_INFO1, List, false);
    DxfAddText(s(350), s(140), info, k.K_INFO2, List, false);
    DxfAddText(s(350), s(180), info, k.K_INFO3, List, false);

    // The title block at the lower right corner.
    const std::int32_t left = W - s(1715) - s(150);
    // The block has three columns, divided at 1143 and 571. The left one stays free for
    // DesignData; the cross lines at 642 and 142 run only through the other two.
    DxfAddLine(left, H - s(15), left, H - s(785), stk, List);
    DxfAddLine(left, H - s(785), W - s(15), H - s(785), stk, List);
    DxfAddLine(W - s(15), H - s(785), W - s(15), H - s(15), stk, List);
    DxfAddLine(W - s(15), H - s(15), left, H - s(15), stk, List);
    DxfAddLine(W - s(571), H - s(15), W - s(571), H - s(785), stk, List);
    DxfAddLine(W - s(1143), H - s(15), W - s(1143), H - s(785), stk, List);
    DxfAddLine(W - s(15), H - s(642), W - s(1143), H - s(642), stk, List);
    DxfAddLine(W - s(15), H - s(142), W - s(1143), H - s(142), stk, List);

    const auto tb = [&](std::int32_t x, std::int32_t y, const QString &text) { DxfAddTextBelow(x, y, stk, text, List, false); };
    tb(W - s(556), H - s(639), Res(SSheetOfferNumber));
    // The fixed "- 8 -" joins the first two numbers and a blank sets off the third: 12, 345 and 6
    // give "12- 8 -345 6".
    tb(W - s(556), H - s(596),
       QString::number(k.K_KD_KOM_NR_1) + QStringLiteral("- 8 -") + QString::number(k.K_KD_KOM_NR_2) + QLatin1Char(' ')
           + QString::number(k.K_KD_KOM_NR_3));
    DxfAddLine(W - s(15), H - s(540), W - s(571), H - s(540), stk, List);
    tb(W - s(556), H - s(533), Res(SSheetDrawingNumber));
    tb(W - s(556), H - s(490), FormatDrawingNumber(k.K_NR, k.K_LFD_NR) + QStringLiteral("  ") + FixedText(k.K_NR_ANL).trimmed());
    tb(W - s(228), H - s(533), Res(SSheetRevision));
    tb(W - s(228), H - s(490), FixedText(k.K_KDN_REVIS).trimmed());
    DxfAddLine(W - s(15), H - s(435), W - s(571), H - s(435), stk, List);
    tb(W - s(556), H - s(424), k.K_SCHRIFT_1);
    tb(W - s(556), H - s(381), k.K_SCHRIFT_2);
    tb(W - s(556), H - s(338), k.K_NAME);
    tb(W - s(556), H - s(295), k.K_NAME_ZU);
    tb(W - s(556), H - s(252), Res(SSheetCustomerDrawing));
    tb(W - s(556), H - s(209), FixedText(k.K_KDN_ZNR));
    tb(W - s(556), H - s(123), Res(SSheetChecked));
    tb(W - s(556), H - s(80), k.K_PRUEF);
    // A zero date means none was entered; without the test it would print as day 0 of the
    // calendar, in 1899.
    if (k.K_DAT_PRUEF > 0)
        tb(W - s(243), H - s(123), ShortDateOf(k.K_DAT_PRUEF));
    tb(W - s(1128), H - s(639), Res(SSheetOrderer));
    tb(W - s(1128), H - s(596), k.K_BEST);
    tb(W - s(1128), H - s(553), Res(SSheetPlantSystem));
    tb(W - s(1128), H - s(510), k.K_ANL);
    tb(W - s(1128), H - s(467), k.K_SYS);
    tb(W - s(1128), H - s(424), Res(SSheetCommission));
    tb(W - s(1128), H - s(381), k.K_BEST_KOM_NR);
    tb(W - s(1128), H - s(338), Res(SSheetOrderNumber));
    tb(W - s(1128), H - s(295), k.K_BEST_NR);
    tb(W - s(1128), H - s(252), k.K_FREI_UEBER);
    tb(W - s(1128), H - s(209), k.K_FREI_TEXT);
    tb(W - s(1128), H - s(123), Res(SSheetEditor));
    tb(W - s(1128), H - s(80), k.K_BEARB);
    tb(W - s(815), H - s(123), ShortDateOf(k.K_DAT_BEARB));
    tb(W - s(1700) - s(150), H - s(775), FixedText(k.K_POS_NR).trimmed());
    tb(W - s(1700) - s(150), H - s(770), FixedText(k.K_POS_NR).trimmed());

    DesignData(List, W, H, stk);
    PartsListAndNotes(List, W, H, stk);

    // The location plan does not widen the returned extent.
    DxfTrackingOn = false;
    // An empty function means no plan, and calling it would throw, so it is tested first. The
    // panel gets a third of the sheet in each direction, and the preset is passed on only for the
    // two support kinds named here.
    if (DxfDialog.UseOptionen && DxfLocationPlan()) {
        const bool preset = Preset && (k.K_S_CS_KZ || k.K_S_Y_KZ);
        DxfLocationPlan()(List, W, H, W / 3, H / 3, LocationPlan, CoordinateAxes, preset, NorthArrow, ShowView);
    }
}
