/*
 * Turns the order number on the current row of four catalogue readers into text; each function
 * reads a global row buffer, so that reader must have copied its row first.
 */
#include "data/catalogue/uOrderNumbers.h"

#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/store/KFields.h"

namespace zapra::data {

namespace {

QString OrderNoText(const TFixedChars<6> &normal, const TFixedChars<6> &increased)
{
    const TFixedChars<6> &field = KFields.K_KERNTECH ? increased : normal;
    // The explicit length keeps all six characters, so a blank field gives six blanks.
    return QString::fromUtf16(field.data(), static_cast<qsizetype>(field.size()));
}

} // namespace

QString ColdPartOrderNo()
{
    return OrderNoText(T_CLD_Rec.CLD_L_NR, T_CLD_Rec.CLD_L_NR_K);
}

QString DynamicPartOrderNo()
{
    return OrderNoText(T_DYN_Rec.DYN_L_NR, T_DYN_Rec.DYN_L_NR_K);
}

QString StandardPartOrderNo()
{
    return OrderNoText(T_STA_Rec.STA_L_NR, T_STA_Rec.STA_L_NR_K);
}

QString ClampOrderNo()
{
    return OrderNoText(T_RSL_Rec.RSL_L_NR, T_RSL_Rec.RSL_L_NR_K);
}

} // namespace zapra::data
