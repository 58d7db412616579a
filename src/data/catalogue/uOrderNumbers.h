#pragma once

// The order number of the part on the current row of a catalogue reader:
// six characters of the row buffer, the variant for increased requirements
// when the support record's K_KERNTECH is set (blanks stay blanks).

#include <QString>

namespace zapra::data {

QString ColdPartOrderNo();     ///< T_CLD_Rec: CLD_L_NR / CLD_L_NR_K
QString DynamicPartOrderNo();  ///< T_DYN_Rec: DYN_L_NR / DYN_L_NR_K
QString StandardPartOrderNo(); ///< T_STA_Rec: STA_L_NR / STA_L_NR_K
QString ClampOrderNo();        ///< T_RSL_Rec: RSL_L_NR / RSL_L_NR_K

} // namespace zapra::data
