#pragma once

// The dynamic-part reader: rows of PGDYNA (shock absorbers, struts, energy
// absorbers, dynamic pipe clamps) into T_DYN_Rec. The protocol is that of
// the standard-part reader (PGSTAT.h); past the last row "RN" reports not
// found.

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QString>

#include <cstdint>

struct TDYN_Row
{
    double DYN_NRN = 0.0; ///< catalogue key
    TFixedChars<4> DYN_KBEZ{};
    TFixedChars<6> DYN_L_NR{};
    TFixedChars<6> DYN_L_NR_K{};
    TFixedChars<6> DYN_L_NR_CN{};
    std::int16_t DYN_WST = 0;
    std::int16_t DYN_WST_UNC = 0;
    std::int16_t DYN_WST_CN = 0;
    std::int16_t DYN_E = 0;
    double DYN_GEW = 0.0;
    double DYN_PRS = 0.0;   ///< net price of DYN_L_NR
    double DYN_PRS_K = 0.0; ///< net price of DYN_L_NR_K
    bool DYN_BK_KZ = false; ///< the column holds "J"
    std::int16_t DYN_LG_MIN = 0;
    std::int16_t DYN_LG_MAX = 0;
    std::int16_t DYN_E_MIN = 0;
    std::int16_t DYN_E_MAX = 0;
    std::int16_t DYN_VERST = 0;
    std::int16_t DYN_HUB = 0;
    std::int16_t DYN_LAMBDA = 0;
    double DYN_PARA_A = 0.0;
    double DYN_PARA_B = 0.0;
    double DYN_KRAFT = 0.0;
    std::int32_t DYN_L_STAT = 0;
    std::int32_t DYN_HYDRO = 0;
    double DYN_GEW_VER = 0.0;
    std::int16_t DYN_M_MIN = 0;
    std::int16_t DYN_M_MAX = 0;
    QString DYN_SM_TABLE;
    TFixedChars<9> DYN_IP_NR{};
    TFixedChars<9> DYN_IP_CN{};
    TFixedChars<9> DYN_IP_K{};
    std::int16_t DYN_IP_ANZ = 0;
    double DYN_IP_GEW = 0.0;
    bool DYN_VGB_KZ = false;
    std::int32_t DYN_B1 = 0;
    std::int32_t DYN_F = 0;
    bool Positioned = false;
    bool NotFound = false;
    bool PastEnd = false; ///< the last "RN" ran past the last row
    /// Where the reader stands.
    zapra::data::TReaderCursor Cursor;
};

inline TDYN_Row T_DYN_Rec;

/// "S " 3, "RN" 4, "RD" 2 when not found; 99 for an unknown mode.
std::int16_t PGDYNA_Dispatch(TConstCharsRef mode);

void PGDYNA_Search();
void PGDYNA_ReadNext();
void PGDYNA_ReadDirect();
