/*
 * Reads cold parts by catalogue key into the global buffer T_CLD_Rec and adds their prices. The
 * search and read modes come from the shared template TKeyedReadModes, which is given this
 * reader's buffer, key field, layout and copy function. The key is taken from CLD_NRN in the
 * buffer, and the cursor and walk flags are kept there between calls, so reads depend on what was
 * called before.
 */
#include "data/catalogue/PGCOOL.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/KFields.h"

#include <array>

using namespace zapra::data;

namespace {

struct PgcoolReader
{
    // Held together with the order and the column copier, which refer to this table's columns, so
    // that the table lives as long as they do.
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byKey;
    int keyColumn = 0;
    TRowCopier<TCLD_Row> columns;
};

PgcoolReader BuildPgcoolReader()
{
    PgcoolReader r;
    r.table = CatalogueTable(QStringLiteral("PGCLDSTA"));
    const TCatalogueTable &t = *r.table;
    r.keyColumn = t.Column(QStringLiteral("CLD_NRN"));
    r.columns = TRowCopier<TCLD_Row>(t);
    // Pairs each column name with the buffer field it fills. CLD_PRS and CLD_PRS_K are absent
    // because they are computed after the copy; a new column needs both a field in TCLD_Row and an
    // entry here.
    r.columns.Add("CLD_NRN", &TCLD_Row::CLD_NRN)
        .Add("CLD_KBEZ", &TCLD_Row::CLD_KBEZ)
        .Add("CLD_KBEZ_I", &TCLD_Row::CLD_KBEZ_I)
        .Add("CLD_L_NR", &TCLD_Row::CLD_L_NR)
        .Add("CLD_L_NR_K", &TCLD_Row::CLD_L_NR_K)
        .Add("CLD_L_NR_I", &TCLD_Row::CLD_L_NR_I)
        .Add("CLD_L_NR_K_I", &TCLD_Row::CLD_L_NR_K_I)
        .Add("CLD_WST", &TCLD_Row::CLD_WST)
        .Add("CLD_WST_UNC", &TCLD_Row::CLD_WST_UNC)
        .Add("CLD_KRAFT", &TCLD_Row::CLD_KRAFT)
        .Add("CLD_GEW", &TCLD_Row::CLD_GEW)
        .Add("CLD_D_MIN", &TCLD_Row::CLD_D_MIN)
        .Add("CLD_D_MAX", &TCLD_Row::CLD_D_MAX)
        .Add("CLD_GEW_MAX", &TCLD_Row::CLD_GEW_MAX)
        .Add("CLD_KRAFT_S", &TCLD_Row::CLD_KRAFT_S)
        .Add("CLD_KRAFT_F", &TCLD_Row::CLD_KRAFT_F)
        .Add("CLD_GEW_VER", &TCLD_Row::CLD_GEW_VER)
        .Add("CLD_N", &TCLD_Row::CLD_N)
        .Add("CLD_A", &TCLD_Row::CLD_A)
        .Add("CLD_B", &TCLD_Row::CLD_B)
        .Add("CLD_SM_TABLE", &TCLD_Row::CLD_SM_TABLE)
        .Add("CLD_L_NR57", &TCLD_Row::CLD_L_NR57)
        .Add("CLD_DENSITY", &TCLD_Row::CLD_DENSITY)
        .Add("CLD_E", &TCLD_Row::CLD_E)
        .Add("CLD_DSGN_T", &TCLD_Row::CLD_DSGN_T)
        .Add("CLD_ISO", &TCLD_Row::CLD_ISO)
        .Add("CLD_DA", &TCLD_Row::CLD_DA)
        .Add("CLD_AXIAL_F", &TCLD_Row::CLD_AXIAL_F)
        .Add("CLD_GEW_G2", &TCLD_Row::CLD_GEW_G2)
        .Add("CLD_GEW_G3", &TCLD_Row::CLD_GEW_G3)
        .Add("CLD_GEW_G4", &TCLD_Row::CLD_GEW_G4)
        .Add("CLD_KG47", &TCLD_Row::CLD_KG47)
        .Add("CLD_KG47G2", &TCLD_Row::CLD_KG47G2)
        .Add("CLD_KG47G3", &TCLD_Row::CLD_KG47G3)
        .Add("CLD_KG47G4", &TCLD_Row::CLD_KG47G4);
    r.byKey = TCatalogueOrder(t, r.keyColumn);
    return r;
}

/// The reader's layout, with T_CLD_Rec's cursor on it.
const PgcoolReader &ThePgcoolReader()
{
    return ReaderLayout(&BuildPgcoolReader, T_CLD_Rec.Cursor, &PgcoolReader::byKey);
}

void CopyPgcoolRow(const PgcoolReader &reader, int row)
{
    // Starts from the current buffer so that the cursor and flags, which no column fills, are
    // carried over. The buffer is replaced only after both prices are known: if a price lookup
    // throws, the previous row stays whole.
    TCLD_Row b = T_CLD_Rec;
    reader.columns.CopyInto(row, b);
    // Cold parts are priced without width and never galvanised.
    const bool useFactor = KFields.K_RDM_KZ[0] == u'S';
    // The prices depend on the part numbers just copied into b, so they must follow CopyInto. The
    // factor is chosen from KFields at the time of reading: a row already in the buffer keeps its
    // old prices when K_RDM_KZ changes, until it is read again.
    b.CLD_PRS = GetPartPrice(CharsText(b.CLD_L_NR), 0, false, useFactor);
    b.CLD_PRS_K = GetPartPrice(CharsText(b.CLD_L_NR_K), 0, false, useFactor);
    T_CLD_Rec = std::move(b);
}

using PgcoolModes =
    TKeyedReadModes<TCLD_Row, T_CLD_Rec, &TCLD_Row::CLD_NRN, PgcoolReader, &ThePgcoolReader, &CopyPgcoolRow, true>;

} // namespace

std::int16_t PGCOOL_Dispatch(TConstCharsRef mode)
{
    // NotFound is handed over with the mode table, as the result for a missed row depends on the
    // mode used.
    return DispatchReadMode(mode, PgcoolModes::Modes, T_CLD_Rec.NotFound);
}

// These return no status; callers check NotFound, and after "RN" also PastEnd, in T_CLD_Rec.
void PGCOOL_Search() { ReadInMode(u"S ", PGCOOL_Dispatch); }
void PGCOOL_ReadNext() { ReadInMode(u"RN", PGCOOL_Dispatch); }
void PGCOOL_ReadDirect() { ReadInMode(u"RD", PGCOOL_Dispatch); }
