/*
 * Reads rows of the PGRSRSL table into the shared buffer T_RSL_Rec and works out prices for two
 * part numbers over five load steps. A named operation sends its mode to PGRSRL_Dispatch, which
 * first settles which rows are visible and then runs the keyed read; a row that is found goes
 * through CopyPgrsrlRow. There the columns are copied first, then the type code and the suffix are
 * derived, and the prices come last because they depend on both. Project settings and variant
 * globals are read again for each row copied.
 */
#include "data/catalogue/PGRSRL.h"

#include "common/diafeld.h"
#include "data/catalogue/Check_HD_Set.h"
#include "data/catalogue/uCalcGlobals.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/KFields.h"

#include <array>

using namespace zapra::data;

namespace {

using LoadStep = std::int16_t TRSL_Row::*;
using Amount = double TRSL_Row::*;

// The three arrays run in parallel, with index 0 for step 1: index 2 pairs RSL_LG_3 with RSL_PRS_3
// and RSL_PRS_K_3. Keep their order and length equal, since the pricing loop takes its bound from
// LoadGroups alone.
constexpr std::array<LoadStep, 5> LoadGroups = {&TRSL_Row::RSL_LG_1, &TRSL_Row::RSL_LG_2, &TRSL_Row::RSL_LG_3,
                                                &TRSL_Row::RSL_LG_4, &TRSL_Row::RSL_LG_5};
constexpr std::array<Amount, 5> Prices = {&TRSL_Row::RSL_PRS_1, &TRSL_Row::RSL_PRS_2, &TRSL_Row::RSL_PRS_3,
                                          &TRSL_Row::RSL_PRS_4, &TRSL_Row::RSL_PRS_5};
constexpr std::array<Amount, 5> VariantPrices = {&TRSL_Row::RSL_PRS_K_1, &TRSL_Row::RSL_PRS_K_2, &TRSL_Row::RSL_PRS_K_3,
                                                 &TRSL_Row::RSL_PRS_K_4, &TRSL_Row::RSL_PRS_K_5};

// Holds what depends on the table and not on the current settings: both row orders and both unit
// sets are prepared, so a read merely chooses between them.
struct PgrsrlReader
{
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder allRows;      ///< by key
    TCatalogueOrder standardRows; ///< by key, without the extended load range
    int keyColumn = 0;
    TRowCopier<TRSL_Row> common;
    TRowCopier<TRSL_Row> metric;
    TRowCopier<TRSL_Row> imperial;
};

PgrsrlReader BuildPgrsrlReader()
{
    PgrsrlReader r;
    r.table = CatalogueTable(QStringLiteral("PGRSRSL"));
    const TCatalogueTable &t = *r.table;
    r.keyColumn = t.Column(QStringLiteral("RSL_NRN"));
    // Needed only while building, because the outcome of the filter is kept in standardRows.
    const int extra = t.Column(QStringLiteral("RSL_EXTRA"));
    // The metric and imperial copiers fill the same seven fields from different columns, so a read
    // applies just one of them. A field added to one needs its counterpart in the other; otherwise
    // the buffer would keep the previous row's value under that catalogue.
    r.metric = TRowCopier<TRSL_Row>(t);
    r.metric.Add("RSL_GEW_SI_1", &TRSL_Row::RSL_GEW_1)
        .Add("RSL_GEW_SI_2", &TRSL_Row::RSL_GEW_2)
        .Add("RSL_GEW_SI_3", &TRSL_Row::RSL_GEW_3)
        .Add("RSL_GEW_SI_4", &TRSL_Row::RSL_GEW_4)
        .Add("RSL_GEW_SI_5", &TRSL_Row::RSL_GEW_5)
        .Add("RSL_A", &TRSL_Row::RSL_A)
        .Add("RSL_B", &TRSL_Row::RSL_B);
    r.imperial = TRowCopier<TRSL_Row>(t);
    r.imperial.Add("RSL_GEW_UNC_1", &TRSL_Row::RSL_GEW_1)
        .Add("RSL_GEW_UNC_2", &TRSL_Row::RSL_GEW_2)
        .Add("RSL_GEW_UNC_3", &TRSL_Row::RSL_GEW_3)
        .Add("RSL_GEW_UNC_4", &TRSL_Row::RSL_GEW_4)
        .Add("RSL_GEW_UNC_5", &TRSL_Row::RSL_GEW_5)
        .Add("RSL_A_I", &TRSL_Row::RSL_A)
        .Add("RSL_B_I", &TRSL_Row::RSL_B);
    r.common = TRowCopier<TRSL_Row>(t);
    r.common.Add("RSL_NRN", &TRSL_Row::RSL_NRN)
        .Add("RSL_KBEZ", &TRSL_Row::RSL_KBEZ)
        .Add("RSL_L_NR", &TRSL_Row::RSL_L_NR)
        .Add("RSL_L_NR_K", &TRSL_Row::RSL_L_NR_K)
        .Add("RSL_L_NR_CN", &TRSL_Row::RSL_L_NR_CN)
        .Add("RSL_WST", &TRSL_Row::RSL_WST)
        .Add("RSL_WST_UNC", &TRSL_Row::RSL_WST_UNC)
        .Add("RSL_WST_CN", &TRSL_Row::RSL_WST_CN)
        .Add("RSL_E", &TRSL_Row::RSL_E)
        .Add("RSL_LG_VON", &TRSL_Row::RSL_LG_VON)
        .Add("RSL_LG_BIS", &TRSL_Row::RSL_LG_BIS)
        .Add("RSL_HD_POSSIBLE", &TRSL_Row::RSL_HD_POSSIBLE)
        .Add("RSL_LG_1", &TRSL_Row::RSL_LG_1)
        .Add("RSL_KRAFT_1", &TRSL_Row::RSL_KRAFT_1)
        .Add("RSL_LG_2", &TRSL_Row::RSL_LG_2)
        .Add("RSL_KRAFT_2", &TRSL_Row::RSL_KRAFT_2)
        .Add("RSL_LG_3", &TRSL_Row::RSL_LG_3)
        .Add("RSL_KRAFT_3", &TRSL_Row::RSL_KRAFT_3)
        .Add("RSL_LG_4", &TRSL_Row::RSL_LG_4)
        .Add("RSL_KRAFT_4", &TRSL_Row::RSL_KRAFT_4)
        .Add("RSL_LG_5", &TRSL_Row::RSL_LG_5)
        .Add("RSL_KRAFT_5", &TRSL_Row::RSL_KRAFT_5)
        .Add("RSL_KOP_KZ", &TRSL_Row::RSL_KOP_KZ)
        .Add("RSL_DAEMM_H", &TRSL_Row::RSL_DAEMM_H)
        .Add("RSL_KRAFT_INT_1", &TRSL_Row::RSL_KRAFT_INT_1)
        .Add("RSL_HYD_LST_1", &TRSL_Row::RSL_HYD_LST_1)
        .Add("RSL_KRAFT_INT_2", &TRSL_Row::RSL_KRAFT_INT_2)
        .Add("RSL_HYD_LST_2", &TRSL_Row::RSL_HYD_LST_2)
        .Add("RSL_KRAFT_INT_3", &TRSL_Row::RSL_KRAFT_INT_3)
        .Add("RSL_HYD_LST_3", &TRSL_Row::RSL_HYD_LST_3)
        .Add("RSL_KRAFT_INT_4", &TRSL_Row::RSL_KRAFT_INT_4)
        .Add("RSL_HYD_LST_4", &TRSL_Row::RSL_HYD_LST_4)
        .Add("RSL_KRAFT_INT_5", &TRSL_Row::RSL_KRAFT_INT_5)
        .Add("RSL_HYD_LST_5", &TRSL_Row::RSL_HYD_LST_5)
        .Add("RSL_SM_TABLE", &TRSL_Row::RSL_SM_TABLE)
        .Add("RSL_VGB_KZ", &TRSL_Row::RSL_VGB_KZ)
        .Add("RSL_IP_NR", &TRSL_Row::RSL_IP_NR)
        .Add("RSL_IP_K", &TRSL_Row::RSL_IP_K)
        .Add("RSL_IP_CN", &TRSL_Row::RSL_IP_CN)
        .Add("RSL_IP_ANZ", &TRSL_Row::RSL_IP_ANZ)
        .Add("RSL_IP_GEW", &TRSL_Row::RSL_IP_GEW)
        .Add("RSL_IP_WST", &TRSL_Row::RSL_IP_WST)
        .Add("TMBRX_NR", &TRSL_Row::TMBRX_NR)
        .Add("TMBRX_L", &TRSL_Row::TMBRX_L)
        .Add("RSL_MAT", &TRSL_Row::RSL_MAT)
        .Add("RSL_MM", &TRSL_Row::RSL_MM);
    r.allRows = TCatalogueOrder(t, r.keyColumn);
    // As the filter "RSL_EXTRA = 0": a row without a value is left out too.
    r.standardRows = TCatalogueOrder(t, r.keyColumn, [&t, extra](int row) {
        // A value of 0 keeps the row, while 1 or null drops it.
        return !t.IsNull(row, extra) && t.AsInteger(row, extra) == 0;
    });
    return r;
}

/// The reader's layout, with T_RSL_Rec's cursor on it.
const PgrsrlReader &ThePgrsrlReader()
{
    return ReaderLayout(&BuildPgrsrlReader, T_RSL_Rec.Cursor, &PgrsrlReader::allRows);
}

/// The part-number suffix and type code of a clamp-base variant.
void ApplyClampVariant(TRSL_Row &row, QString &suffix)
{
    static const struct
    {
        char16_t code;
        const char *suffix;
        const char *typeCode;
    } variants[] = {{u'4', "G4", "494"}, {u'3', "G3", "493"}, {u'2', "G2P", "4920"}, {u'1', "G2A", "4921"}};
    // Cleared first because the caller's string is an output and the price variant below appends
    // to it.
    suffix.clear();
    const QString code = ClampVariantCode.trimmed();
    // Only a single character can name a variant: code 3 gives the suffix G3 and the type code
    // 493. An empty code, a longer one such as 12 or an unlisted character leaves the row's own
    // type code in place.
    if (code.size() == 1) {
        for (const auto &variant : variants)
            if (code.at(0) == QChar(variant.code)) {
                suffix = QString::fromLatin1(variant.suffix);
                row.RSL_KBEZ = QString::fromLatin1(variant.typeCode);
            }
    }
    // Applies with or without a clamp variant: code 2 gives G2P-SP, no code gives -SP alone.
    if (PsPriceVariant)
        suffix += QStringLiteral("-SP");
}

void CopyPgrsrlRow(const PgrsrlReader &reader, int row)
{
    // Starting from the whole buffer carries the cursor and the position flags over, but also the
    // previous row's prices, so each price field must be written again below.
    TRSL_Row b = T_RSL_Rec;
    (KFields.K_KATA_KZ ? reader.imperial : reader.metric).CopyInto(row, b);
    reader.common.CopyInto(row, b);
    // Asked with the type code from the table, before ApplyClampVariant may replace it. In the
    // other order the lookup would see 493, for example, instead of the row's own code.
    b.RSL_HD_SET = IsHdSetForType(b.RSL_KBEZ);
    QString suffix;
    ApplyClampVariant(b, suffix);

    // The project setting alone is not enough: the type code must be set for galvanising and the
    // row must allow it. The result applies to all ten prices of the row.
    const bool galvanised = KFields.K_HD_KZ && b.RSL_HD_SET && b.RSL_HD_POSSIBLE;
    const bool useFactor = KFields.K_RDM_KZ[0] == u'S';
    const QString partNr = CharsText(b.RSL_L_NR);
    const QString variantNr = CharsText(b.RSL_L_NR_K);
    // The suffix belongs to the first load step; the others price the plain
    // part numbers, and a step without load group has no price.
    b.RSL_PRS_1 = GetPartPrice(partNr + suffix, b.RSL_LG_1, galvanised, useFactor);
    // Unlike the loop below, step 1 has no test for load group 0, so a row without load groups
    // still asks for a price, with width 0.
    b.RSL_PRS_K_1 = GetPartPrice(variantNr + suffix, b.RSL_LG_1, galvanised, useFactor);
    // Starts at index 1 because step 1 is already priced. With RSL_LG_2 = 40 and RSL_LG_3 = 0,
    // step 2 is priced with width 40 and step 3 gets 0.0.
    for (std::size_t step = 1; step < LoadGroups.size(); ++step) {
        const std::int16_t group = b.*LoadGroups[step];
        b.*Prices[step] = group == 0 ? 0.0 : GetPartPrice(partNr, group, galvanised, useFactor);
        b.*VariantPrices[step] = group == 0 ? 0.0 : GetPartPrice(variantNr, group, galvanised, useFactor);
    }
    // The buffer changes only here, so a failure in copying or pricing leaves the last row intact.
    T_RSL_Rec = std::move(b);
}

using PgrsrlModes =
    TKeyedReadModes<TRSL_Row, T_RSL_Rec, &TRSL_Row::RSL_NRN, PgrsrlReader, &ThePgrsrlReader, &CopyPgrsrlRow, true>;

} // namespace

std::int16_t PGRSRL_Dispatch(TConstCharsRef mode)
{
    // Fetched before the cursor is touched, because this call also puts T_RSL_Rec's cursor on the
    // layout whose standardRows are used below.
    const PgrsrlReader &reader = ThePgrsrlReader();
    TReaderCursor &position = T_RSL_Rec.Cursor;
    // A one-way switch: nothing here sets StandardRowsOnly back, so turning ExtendedLoadRangeFlag
    // on afterwards does not bring the extended rows back.
    if (!position.StandardRowsOnly && !ExtendedLoadRangeFlag) {
        // Setting this keeps the block to a single run. If it ran on each call, First would send
        // the cursor back before every "RN" and a walk could not advance.
        position.StandardRowsOnly = true;
        position.Cursor.SetOrder(reader.standardRows);
        position.Cursor.First();
    }
    return DispatchReadMode(mode, PgrsrlModes::Modes, T_RSL_Rec.NotFound);
}

void PGRSRL_Search() { ReadInMode(u"S ", PGRSRL_Dispatch); }
void PGRSRL_ReadNext() { ReadInMode(u"RN", PGRSRL_Dispatch); }
void PGRSRL_ReadDirect() { ReadInMode(u"RD", PGRSRL_Dispatch); }
