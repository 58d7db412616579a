/*
 * Reads rows of the PGDYNA table into the shared buffer T_DYN_Rec and prices them on the way. Each
 * named operation sends its two-character mode to PGDYNA_Dispatch, which runs the matching keyed
 * read; that read takes the table layout from ThePgdynaReader and fills the buffer through
 * CopyPgdynaRow. The buffer is input and output at once: the caller puts the key into DYN_NRN, and
 * a row that is found overwrites it. The position between calls is kept in the buffer's own
 * Cursor.
 */
#include "data/catalogue/PGDYNA.h"

#include "common/diafeld.h"
#include "data/catalogue/uCatalogueTable.h"
#include "data/catalogue/uPartPrices.h"
#include "data/store/KFields.h"

#include <array>

using namespace zapra::data;

namespace {

struct PgdynaReader
{
    // Held as long as the layout, since the order, the column numbers and the copier below are all
    // made from this table.
    std::shared_ptr<const TCatalogueTable> table;
    TCatalogueOrder byKey;
    int keyColumn = 0;
    // Kept apart from the copier because the column holds a text that CopyPgdynaRow turns into a
    // bool.
    int bkColumn = 0;
    TRowCopier<TDYN_Row> columns;
};

PgdynaReader BuildPgdynaReader()
{
    PgdynaReader r;
    r.table = CatalogueTable(QStringLiteral("PGDYNA"));
    const TCatalogueTable &t = *r.table;
    r.keyColumn = t.Column(QStringLiteral("DYN_NRN"));
    r.bkColumn = t.Column(QStringLiteral("DYN_BK_KZ"));
    r.columns = TRowCopier<TDYN_Row>(t);
    r.columns.Add("DYN_NRN", &TDYN_Row::DYN_NRN)
        .Add("DYN_KBEZ", &TDYN_Row::DYN_KBEZ)
        .Add("DYN_L_NR", &TDYN_Row::DYN_L_NR)
        .Add("DYN_L_NR_K", &TDYN_Row::DYN_L_NR_K)
        .Add("DYN_L_NR_CN", &TDYN_Row::DYN_L_NR_CN)
        .Add("DYN_WST", &TDYN_Row::DYN_WST)
        .Add("DYN_WST_UNC", &TDYN_Row::DYN_WST_UNC)
        .Add("DYN_WST_CN", &TDYN_Row::DYN_WST_CN)
        .Add("DYN_E", &TDYN_Row::DYN_E)
        .Add("DYN_GEW", &TDYN_Row::DYN_GEW)
        .Add("DYN_LG_MIN", &TDYN_Row::DYN_LG_MIN)
        .Add("DYN_LG_MAX", &TDYN_Row::DYN_LG_MAX)
        .Add("DYN_E_MIN", &TDYN_Row::DYN_E_MIN)
        .Add("DYN_E_MAX", &TDYN_Row::DYN_E_MAX)
        .Add("DYN_VERST", &TDYN_Row::DYN_VERST)
        .Add("DYN_HUB", &TDYN_Row::DYN_HUB)
        .Add("DYN_LAMBDA", &TDYN_Row::DYN_LAMBDA)
        .Add("DYN_PARA_A", &TDYN_Row::DYN_PARA_A)
        .Add("DYN_PARA_B", &TDYN_Row::DYN_PARA_B)
        .Add("DYN_KRAFT", &TDYN_Row::DYN_KRAFT)
        .Add("DYN_GEW_VER", &TDYN_Row::DYN_GEW_VER)
        .Add("DYN_M_MIN", &TDYN_Row::DYN_M_MIN)
        .Add("DYN_M_MAX", &TDYN_Row::DYN_M_MAX)
        .Add("DYN_SM_TABLE", &TDYN_Row::DYN_SM_TABLE)
        .Add("DYN_IP_NR", &TDYN_Row::DYN_IP_NR)
        .Add("DYN_IP_K", &TDYN_Row::DYN_IP_K)
        .Add("DYN_IP_CN", &TDYN_Row::DYN_IP_CN)
        .Add("DYN_IP_ANZ", &TDYN_Row::DYN_IP_ANZ)
        .Add("DYN_IP_GEW", &TDYN_Row::DYN_IP_GEW)
        .Add("DYN_VGB_KZ", &TDYN_Row::DYN_VGB_KZ)
        .Add("DYN_L_STAT", &TDYN_Row::DYN_L_STAT)
        .Add("DYN_HYDRO", &TDYN_Row::DYN_HYDRO)
        .Add("DYN_B1", &TDYN_Row::DYN_B1)
        .Add("DYN_F", &TDYN_Row::DYN_F);
    r.byKey = TCatalogueOrder(t, r.keyColumn);
    return r;
}

/// The reader's layout, with T_DYN_Rec's cursor on it.
const PgdynaReader &ThePgdynaReader()
{
    return ReaderLayout(&BuildPgdynaReader, T_DYN_Rec.Cursor, &PgdynaReader::byKey);
}

void CopyPgdynaRow(const PgdynaReader &reader, int row)
{
    // The copy starts from the whole buffer, so the cursor and the position flags survive the
    // final move, and an exception before it leaves T_DYN_Rec as it was.
    TDYN_Row b = T_DYN_Rec;
    reader.columns.CopyInto(row, b);
    b.DYN_BK_KZ = reader.table->AsString(row, reader.bkColumn) == QLatin1String("J");
    // Struts (type 33) are priced by their length; dynamic parts are never
    // galvanised.
    const std::int16_t width = CharsText(b.DYN_KBEZ).startsWith(QLatin1String("33")) ? b.DYN_E_MAX : std::int16_t{0};
    const bool useFactor = KFields.K_RDM_KZ[0] == u'S';
    // Both part numbers are priced with the same width: a type code 3350 with DYN_E_MAX 750 passes
    // 750, a type code 3050 passes 0.
    b.DYN_PRS = GetPartPrice(CharsText(b.DYN_L_NR), width, false, useFactor);
    b.DYN_PRS_K = GetPartPrice(CharsText(b.DYN_L_NR_K), width, false, useFactor);
    T_DYN_Rec = std::move(b);
}

using PgdynaModes =
    TKeyedReadModes<TDYN_Row, T_DYN_Rec, &TDYN_Row::DYN_NRN, PgdynaReader, &ThePgdynaReader, &CopyPgdynaRow, true>;

} // namespace

std::int16_t PGDYNA_Dispatch(TConstCharsRef mode)
{
    return DispatchReadMode(mode, PgdynaModes::Modes, T_DYN_Rec.NotFound);
}

void PGDYNA_Search() { ReadInMode(u"S ", PGDYNA_Dispatch); }
void PGDYNA_ReadNext() { ReadInMode(u"RN", PGDYNA_Dispatch); }
void PGDYNA_ReadDirect() { ReadInMode(u"RD", PGDYNA_Dispatch); }
