#include "data/PGSTAT.h"

#include "common/diafeld.h"
#include "data/Check_HD_Set.h"
#include "data/KFields.h"
#include "data/uCalcGlobals.h"
#include "data/uCatalogueTable.h"
#include "data/uPartPrices.h"

#include <array>

using namespace zapra::data;

namespace {

struct Reader
{
    std::uint64_t generation = 0;
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byKey;
    TCatalogueCursor cursor;
    int keyColumn = 0;
    TRowCopier<TSTA_Row> common;   ///< columns read the same under both catalogues
    TRowCopier<TSTA_Row> metric;   ///< the metric catalogue's columns
    TRowCopier<TSTA_Row> imperial; ///< the imperial catalogue's columns, into the same fields
};

Reader &TheReader()
{
    static Reader reader;
    const std::uint64_t generation = CatalogueGeneration();
    if (reader.generation == generation)
        return reader;
    Reader r;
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
    r.generation = generation;
    reader = std::move(r);
    // The copiers and the cursor refer to the table and order now in place.
    reader.cursor = TCatalogueCursor();
    reader.cursor.SetOrder(reader.byKey);
    return reader;
}

/// The width by which a standard part is priced; `psSuffix` tells whether
/// its part numbers carry the slide-plate suffix.
std::int16_t PriceWidth(const TSTA_Row &row, const QString &keyText, bool &psSuffix)
{
    psSuffix = false;
    if (CharsText(row.STA_L_NR).startsWith(QLatin1String("79")))
        return row.STA_BREITE;
    if (keyText.startsWith(QLatin1String("291")))
        return row.STA_X;
    const QString family = keyText.left(5);
    if ((family >= QLatin1String("66020") && family <= QLatin1String("66024"))
        || (family >= QLatin1String("67020") && family <= QLatin1String("67024")))
        return row.STA_E;
    psSuffix = PsPriceVariant;
    return 0;
}

void CopyRow(const Reader &reader, int row)
{
    // Read into a copy, so that a range error leaves the buffer as it was.
    TSTA_Row b = T_STA_Rec;
    (KFields.K_KATA_KZ ? reader.imperial : reader.metric).CopyInto(row, b);
    reader.common.CopyInto(row, b);
    b.STA_HD_SET = IsHdSetForType(CharsText(b.STA_KBEZ).left(4));

    const QString keyText = KeyText8(b.STA_NRN);
    const bool galvanised = KFields.K_HD_KZ && b.STA_HD_SET && b.STA_HD_POSSIBLE;
    const bool useFactor = KFields.K_RDM_KZ[0] == u'S';
    bool psSuffix = false;
    const std::int16_t width = PriceWidth(b, keyText, psSuffix);
    const QString suffix = psSuffix ? QStringLiteral("-PS") : QString();
    b.STA_PRS = GetPartPrice(CharsText(b.STA_L_NR) + suffix, width, galvanised, useFactor);
    b.STA_PRS_K = GetPartPrice(CharsText(b.STA_L_NR_K) + suffix, width, galvanised, useFactor);
    T_STA_Rec = b;
}

void Search()
{
    Reader &reader = TheReader();
    T_STA_Rec.Positioned = false;
    T_STA_Rec.PastEnd = false;
    if (!SearchKey(*reader.table, reader.cursor, reader.keyColumn, T_STA_Rec.STA_NRN))
        T_STA_Rec.NotFound = true;
}

void ReadNext()
{
    Reader &reader = TheReader();
    // Past the last row the cursor stays on it and its key still passes: the
    // last row is read again with status 0 (a walk tests PastEnd).
    const int row = ReadNextKey(*reader.table, reader.cursor, reader.keyColumn, T_STA_Rec.STA_NRN, T_STA_Rec.Positioned,
                                T_STA_Rec.PastEnd, false);
    if (row < 0) {
        T_STA_Rec.NotFound = true;
        return;
    }
    CopyRow(reader, row);
}

void ReadDirect()
{
    Reader &reader = TheReader();
    if (!reader.cursor.FindKey(T_STA_Rec.STA_NRN)) {
        T_STA_Rec.NotFound = true;
        return;
    }
    CopyRow(reader, reader.cursor.Row());
}

void ReadPrior()
{
    Reader &reader = TheReader();
    if (!reader.cursor.FindKey(T_STA_Rec.STA_NRN)) {
        T_STA_Rec.NotFound = true;
        return;
    }
    reader.cursor.Prior();
    CopyRow(reader, reader.cursor.Row());
}

constexpr std::array<TReaderMode, 4> Modes = {{
    {{u'R', u'D'}, &ReadDirect, 2},
    {{u'S', u' '}, &Search, 3},
    {{u'R', u'N'}, &ReadNext, 4},
    {{u'R', u'R'}, &ReadPrior, 5},
}};

} // namespace

std::int16_t PGSTAT_Dispatch(TConstCharsRef mode)
{
    return DispatchReadMode(mode, Modes, T_STA_Rec.NotFound);
}

void PGSTAT_Search()
{
    SetReadMode(u"S ");
    ReadStatus = PGSTAT_Dispatch(ReadMode);
}

void PGSTAT_ReadNext()
{
    SetReadMode(u"RN");
    ReadStatus = PGSTAT_Dispatch(ReadMode);
}

void PGSTAT_ReadDirect()
{
    SetReadMode(u"RD");
    ReadStatus = PGSTAT_Dispatch(ReadMode);
}

void PGSTAT_ReadPrior()
{
    SetReadMode(u"RR");
    ReadStatus = PGSTAT_Dispatch(ReadMode);
}
