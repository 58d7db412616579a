/*
 * Resets the four shared catalogue rows to their defaults, carrying each Cursor across.
 */
#include "export/RowBuffers.h"

#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"

#include <type_traits>
#include <utility>

void ClearRowBuffers()
{
    const auto clear = [](auto &row) {
        // Moved out first, because the fresh row assigned next would overwrite it.
        auto cursor = std::move(row.Cursor);
        row = std::remove_reference_t<decltype(row)>{};
        row.Cursor = std::move(cursor);
    };
    auto memo = T_STA_Rec.PriceMemo;
    clear(T_STA_Rec);
    T_STA_Rec.PriceMemo = memo;
    clear(T_RSL_Rec);
    clear(T_DYN_Rec);
    clear(T_CLD_Rec);
}
