#include "data/catalogue/PGSTAT.h"

#include "common/diafeld.h"
#include "data/catalogue/Check_HD_Set.h"
#include "data/catalogue/uCalcGlobals.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/KFields.h"

#include <array>
#include <string_view>
#include <vector>

using namespace zapra::data;

namespace {

/// How a standard part is priced: by which width, or without one and then
/// with the slide-plate suffix when that variant is chosen.
enum class TStaPriceWidth : std::uint8_t { Breite, X, E, NoneOrSuffix };

/// A row as a keyed read copies it, worked out the first time the row is
/// read under one catalogue (metric or imperial): its columns in the row
/// buffer's form, how it is priced and its price rows. A keyed read then
/// copies one compact record instead of gathering each column from the
/// table, and prices without building texts or looking part numbers up.
struct TStaRowImage
{
    bool ready = false;
    TSTA_Row image; ///< the columns; prices, galvanising and cursor flags not set
    TStaPriceWidth width = TStaPriceWidth::NoneOrSuffix;
    TPartPriceRows plain;     ///< STA_L_NR
    TPartPriceRows variant;   ///< STA_L_NR_K
    TPartPriceRows plainPs;   ///< STA_L_NR with the slide-plate suffix
    TPartPriceRows variantPs; ///< STA_L_NR_K with the slide-plate suffix
};

struct PgstatReader
{
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byKey;
    int keyColumn = 0;
    TRowCopier<TSTA_Row> common;   ///< columns read the same under both catalogues
    TRowCopier<TSTA_Row> metric;   ///< the metric catalogue's columns
    TRowCopier<TSTA_Row> imperial; ///< the imperial catalogue's columns, into the same fields
    /// Per row, under the metric [0] and the imperial [1] catalogue: the
    /// same for every reader of this catalogue, worked out on first use.
    mutable std::vector<TStaRowImage> rows[2];
};

PgstatReader BuildPgstatReader()
{
    PgstatReader r;
    r.table = CatalogueTable(QStringLiteral("PGSTAT"));
    const TCatalogueTable &t = *r.table;
    r.keyColumn = t.Column(QStringLiteral("STA_NRN"));
    r.metric = TRowCopier<TSTA_Row>(t);
    r.metric.Add("STA_L_NR", &TSTA_Row::STA_L_NR)
        .Add("STA_L_NR_K", &TSTA_Row::STA_L_NR_K)
        .Add("STA_KBEZ", &TSTA_Row::STA_KBEZ)
        .Add("STA_B", &TSTA_Row::STA_B)
        .Add("STA_GEW", &TSTA_Row::STA_GEW)
        .Add("STA_GEW_VER", &TSTA_Row::STA_GEW_VER);
    r.imperial = TRowCopier<TSTA_Row>(t);
    r.imperial.Add("STA_L_NR_I", &TSTA_Row::STA_L_NR)
        .Add("STA_L_NR_K_I", &TSTA_Row::STA_L_NR_K)
        .Add("STA_KBEZ_I", &TSTA_Row::STA_KBEZ)
        .Add("STA_B_UNC", &TSTA_Row::STA_B)
        .Add("STA_GEW_UNC", &TSTA_Row::STA_GEW)
        .Add("STA_GEW_VER_UNC", &TSTA_Row::STA_GEW_VER);
    r.common = TRowCopier<TSTA_Row>(t);
    r.common.Add("STA_PL_L", &TSTA_Row::STA_PL_L)
        .Add("STA_PL_H", &TSTA_Row::STA_PL_H)
        .Add("STA_NRN", &TSTA_Row::STA_NRN)
        .Add("STA_WST", &TSTA_Row::STA_WST)
        .Add("STA_WST_UNC", &TSTA_Row::STA_WST_UNC)
        .Add("STA_WST_CN", &TSTA_Row::STA_WST_CN)
        .Add("STA_E", &TSTA_Row::STA_E)
        .Add("STA_X", &TSTA_Row::STA_X)
        .Add("STA_ADM", &TSTA_Row::STA_ADM)
        .Add("STA_BREITE", &TSTA_Row::STA_BREITE)
        .Add("STA_BREITE_M", &TSTA_Row::STA_BREITE_M)
        .Add("STA_BTL_ZUS", &TSTA_Row::STA_BTL_ZUS)
        .Add("STA_SM_TABLE", &TSTA_Row::STA_SM_TABLE)
        .Add("STA_HD_POSSIBLE", &TSTA_Row::STA_HD_POSSIBLE)
        .Add("STA_L_ZUS", &TSTA_Row::STA_L_ZUS);
    r.byKey = TCatalogueOrder(t, r.keyColumn);
    return r;
}

/// The reader's layout, with T_STA_Rec's cursor on it.
const PgstatReader &ThePgstatReader()
{
    return ReaderLayout(&BuildPgstatReader, T_STA_Rec.Cursor, &PgstatReader::byKey);
}

/// The rule by which a standard part is priced: parts numbered 79... by
/// their width, keys 291... by X, rod families 66020-66024 and 67020-67024
/// by E, all others without a width.
TStaPriceWidth PriceWidthRule(const TSTA_Row &row)
{
    if (row.STA_L_NR[0] == u'7' && row.STA_L_NR[1] == u'9')
        return TStaPriceWidth::Breite;
    TFixedChars<8> keyText{};
    MoveFloat2Chars(keyText, 0, static_cast<long double>(row.STA_NRN));
    const std::u16string_view key(keyText.data(), keyText.size());
    if (key.starts_with(u"291"))
        return TStaPriceWidth::X;
    const std::u16string_view family = key.substr(0, 5);
    if ((family >= u"66020" && family <= u"66024") || (family >= u"67020" && family <= u"67024"))
        return TStaPriceWidth::E;
    return TStaPriceWidth::NoneOrSuffix;
}

const TStaRowImage &RowImageOf(const PgstatReader &reader, int row)
{
    const bool imperial = KFields.K_KATA_KZ;
    std::vector<TStaRowImage> &rows = reader.rows[imperial ? 1 : 0];
    if (rows.empty()) // most runs read under one catalogue only
        rows.resize(static_cast<std::size_t>(reader.table->RowCount()));
    TStaRowImage &c = rows[static_cast<std::size_t>(row)];
    if (c.ready)
        return c;
    // A range error of a column leaves the row to be worked out again.
    TSTA_Row image;
    (imperial ? reader.imperial : reader.metric).CopyInto(row, image);
    reader.common.CopyInto(row, image);
    const TStaPriceWidth width = PriceWidthRule(image);
    const QString partNr = CharsText(image.STA_L_NR);
    const QString variantNr = CharsText(image.STA_L_NR_K);
    c.plain = FindPartPriceRows(partNr);
    c.variant = FindPartPriceRows(variantNr);
    if (width == TStaPriceWidth::NoneOrSuffix) {
        c.plainPs = FindPartPriceRows(partNr + QStringLiteral("-PS"));
        c.variantPs = FindPartPriceRows(variantNr + QStringLiteral("-PS"));
    }
    c.image = std::move(image);
    c.width = width;
    c.ready = true;
    return c;
}

} // namespace

struct TStaPriceMemo
{
    /// The prices a row was last given and what they were given for.
    struct TRowPrice
    {
        bool priced = false;
        std::int32_t currency = 0;
        bool ps = false, galvanised = false, factor = false;
        double price = 0.0, variantPrice = 0.0;
    };

    /// The layout whose rows these are.
    std::shared_ptr<const void> layout;
    /// Per row, under the metric [0] and the imperial [1] catalogue.
    std::vector<TRowPrice> rows[2];
};

namespace {

/// The memo entry of a row in T_STA_Rec's price memo (a new memo when it
/// was made for another layout).
TStaPriceMemo::TRowPrice &PriceMemoOf(int row)
{
    std::shared_ptr<TStaPriceMemo> &memo = T_STA_Rec.PriceMemo;
    if (!memo || memo->layout != T_STA_Rec.Cursor.Layout) {
        memo = std::make_shared<TStaPriceMemo>();
        memo->layout = T_STA_Rec.Cursor.Layout;
    }
    std::vector<TStaPriceMemo::TRowPrice> &rows = memo->rows[KFields.K_KATA_KZ ? 1 : 0];
    if (rows.size() <= static_cast<std::size_t>(row))
        rows.resize(static_cast<std::size_t>(row) + 1);
    return rows[static_cast<std::size_t>(row)];
}

void CopyPgstatRow(const PgstatReader &reader, int row)
{
    const TStaRowImage &c = RowImageOf(reader, row);
    // Into a copy, so that a failure leaves the buffer as it was.
    TSTA_Row b = c.image;
    b.Positioned = T_STA_Rec.Positioned;
    b.NotFound = T_STA_Rec.NotFound;
    b.PastEnd = T_STA_Rec.PastEnd;
    b.STA_HD_SET = IsHdSetForType(QStringView(b.STA_KBEZ.data(), b.STA_KBEZ.size()));

    const bool galvanised = KFields.K_HD_KZ && b.STA_HD_SET && b.STA_HD_POSSIBLE;
    const bool useFactor = KFields.K_RDM_KZ[0] == u'S';
    const bool psSuffix = c.width == TStaPriceWidth::NoneOrSuffix && PsPriceVariant;
    TStaPriceMemo::TRowPrice &p = PriceMemoOf(row);
    if (!p.priced || p.currency != ProjectCurrency || p.ps != psSuffix || p.galvanised != galvanised
        || p.factor != useFactor) {
        std::int16_t width = 0;
        switch (c.width) {
        case TStaPriceWidth::Breite: width = b.STA_BREITE; break;
        case TStaPriceWidth::X: width = b.STA_X; break;
        case TStaPriceWidth::E: width = b.STA_E; break;
        case TStaPriceWidth::NoneOrSuffix: break;
        }
        p.price = GetPartPrice(psSuffix ? c.plainPs : c.plain, width, galvanised, useFactor);
        p.variantPrice = GetPartPrice(psSuffix ? c.variantPs : c.variant, width, galvanised, useFactor);
        p.currency = ProjectCurrency;
        p.ps = psSuffix;
        p.galvanised = galvanised;
        p.factor = useFactor;
        p.priced = true;
    }
    b.STA_PRS = p.price;
    b.STA_PRS_K = p.variantPrice;
    b.Cursor = std::move(T_STA_Rec.Cursor);
    b.PriceMemo = std::move(T_STA_Rec.PriceMemo);
    T_STA_Rec = std::move(b);
}

using PgstatModes = TKeyedReadModes<TSTA_Row, T_STA_Rec, &TSTA_Row::STA_NRN, PgstatReader, &ThePgstatReader,
                                    &CopyPgstatRow, false>;

/// "S " 3, "RN" 4, "RD" 2, "RR" 5 when not found.
constexpr std::array<TReaderMode, 4> PgstatModesAndPrior = {{
    PgstatModes::Modes[0],
    PgstatModes::Modes[1],
    PgstatModes::Modes[2],
    {{u'R', u'R'}, &PgstatModes::ReadPrior, 5},
}};

} // namespace

std::int16_t PGSTAT_Dispatch(TConstCharsRef mode)
{
    return DispatchReadMode(mode, PgstatModesAndPrior, T_STA_Rec.NotFound);
}

void PGSTAT_Search() { ReadInMode(u"S ", PGSTAT_Dispatch); }
void PGSTAT_ReadNext() { ReadInMode(u"RN", PGSTAT_Dispatch); }
void PGSTAT_ReadDirect() { ReadInMode(u"RD", PGSTAT_Dispatch); }
void PGSTAT_ReadPrior() { ReadInMode(u"RR", PGSTAT_Dispatch); }
