#pragma once

// The pipe clamp reader: rows of PGRSRSL (pipe clamps, clamp bases, U-bolts,
// riser clamps) into T_RSL_Rec, with the prices of each load step. Keys:
// type (2 digits), diameter code, temperature class, variant. The protocol
// is that of the standard-part reader (PGSTAT.h); past the last row "RN"
// reports not found.
//
// Clamps of the extended load range (RSL_EXTRA) are read only while
// ExtendedLoadRangeFlag is on: the first read with the flag off hides them
// for the rest of the run.

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QString>

#include <cstdint>

struct TRSL_Row
{
    double RSL_NRN = 0.0; ///< catalogue key
    QString RSL_KBEZ;     ///< type code (a clamp-base variant replaces it)
    TFixedChars<6> RSL_L_NR{};
    TFixedChars<6> RSL_L_NR_K{};
    TFixedChars<6> RSL_L_NR_CN{};
    std::int16_t RSL_WST = 0;
    std::int16_t RSL_WST_UNC = 0;
    std::int16_t RSL_WST_CN = 0;
    std::int32_t RSL_E = 0;
    std::int16_t RSL_A = 0;
    std::int16_t RSL_B = 0;
    std::int16_t RSL_LG_VON = 0;
    std::int16_t RSL_LG_BIS = 0;
    /// Load groups (riser clamps: widths) of the five temperature steps.
    std::int16_t RSL_LG_1 = 0, RSL_LG_2 = 0, RSL_LG_3 = 0, RSL_LG_4 = 0, RSL_LG_5 = 0;
    double RSL_KRAFT_1 = 0.0, RSL_KRAFT_2 = 0.0, RSL_KRAFT_3 = 0.0, RSL_KRAFT_4 = 0.0, RSL_KRAFT_5 = 0.0;
    /// Weights of the five steps (the imperial catalogue's under K_KATA_KZ).
    double RSL_GEW_1 = 0.0, RSL_GEW_2 = 0.0, RSL_GEW_3 = 0.0, RSL_GEW_4 = 0.0, RSL_GEW_5 = 0.0;
    /// Net prices of RSL_L_NR and RSL_L_NR_K per load step.
    double RSL_PRS_1 = 0.0, RSL_PRS_2 = 0.0, RSL_PRS_3 = 0.0, RSL_PRS_4 = 0.0, RSL_PRS_5 = 0.0;
    double RSL_PRS_K_1 = 0.0, RSL_PRS_K_2 = 0.0, RSL_PRS_K_3 = 0.0, RSL_PRS_K_4 = 0.0, RSL_PRS_K_5 = 0.0;
    bool RSL_KOP_KZ = false;
    std::int16_t RSL_DAEMM_H = 0;
    double RSL_KRAFT_INT_1 = 0.0, RSL_KRAFT_INT_2 = 0.0, RSL_KRAFT_INT_3 = 0.0, RSL_KRAFT_INT_4 = 0.0,
           RSL_KRAFT_INT_5 = 0.0;
    double RSL_HYD_LST_1 = 0.0, RSL_HYD_LST_2 = 0.0, RSL_HYD_LST_3 = 0.0, RSL_HYD_LST_4 = 0.0, RSL_HYD_LST_5 = 0.0;
    QString RSL_SM_TABLE;
    TFixedChars<9> RSL_IP_NR{};
    std::int16_t RSL_IP_ANZ = 0;
    TFixedChars<9> RSL_IP_K{};
    TFixedChars<9> RSL_IP_CN{};
    double RSL_IP_GEW = 0.0;
    std::int16_t RSL_IP_WST = 0;
    bool RSL_VGB_KZ = false;
    bool RSL_HD_SET = false; ///< galvanising is set for the type code in the current project
    bool RSL_HD_POSSIBLE = false;
    TFixedChars<6> TMBRX_NR{};
    std::int32_t TMBRX_L = 0;
    std::int16_t RSL_MAT = 0;
    std::int32_t RSL_MM = 0;
    bool Positioned = false;
    bool NotFound = false;
    bool PastEnd = false; ///< the last "RN" ran past the last row
    /// Where the reader stands.
    zapra::data::TReaderCursor Cursor;
};

inline TRSL_Row T_RSL_Rec;

/// "S " 3, "RN" 4, "RD" 2 when not found; 99 for an unknown mode.
std::int16_t PGRSRL_Dispatch(TConstCharsRef mode);

void PGRSRL_Search();
void PGRSRL_ReadNext();
void PGRSRL_ReadDirect();
