#pragma once

// The cold-part reader: rows of PGCLDSTA (cryogenic support parts) into
// T_CLD_Rec. The protocol is that of the standard-part reader (PGSTAT.h);
// past the last row "RN" reports not found.

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QString>

#include <cstdint>

struct TCLD_Row
{
    double CLD_NRN = 0.0; ///< catalogue key
    TFixedChars<4> CLD_KBEZ{};
    TFixedChars<4> CLD_KBEZ_I{};
    TFixedChars<6> CLD_L_NR{};
    TFixedChars<6> CLD_L_NR_K{};
    TFixedChars<6> CLD_L_NR_I{};
    TFixedChars<6> CLD_L_NR_K_I{};
    std::int16_t CLD_WST = 0;
    std::int16_t CLD_WST_UNC = 0;
    double CLD_PRS = 0.0;   ///< net price of CLD_L_NR
    double CLD_PRS_K = 0.0; ///< net price of CLD_L_NR_K
    double CLD_KRAFT = 0.0;
    double CLD_GEW = 0.0;
    std::int16_t CLD_D_MIN = 0;
    std::int16_t CLD_D_MAX = 0;
    double CLD_GEW_MAX = 0.0;
    double CLD_KRAFT_S = 0.0;
    double CLD_KRAFT_F = 0.0;
    double CLD_GEW_VER = 0.0;
    double CLD_N = 0.0;
    double CLD_A = 0.0;
    double CLD_B = 0.0;
    QString CLD_SM_TABLE;
    std::int32_t CLD_DENSITY = 0;
    std::int32_t CLD_E = 0;
    std::int32_t CLD_DSGN_T = 0;
    std::int32_t CLD_ISO = 0;
    double CLD_DA = 0.0;
    double CLD_AXIAL_F = 0.0;
    double CLD_GEW_G2 = 0.0;
    double CLD_GEW_G3 = 0.0;
    double CLD_GEW_G4 = 0.0;
    double CLD_KG47 = 0.0;
    double CLD_KG47G2 = 0.0;
    double CLD_KG47G3 = 0.0;
    double CLD_KG47G4 = 0.0;
    TFixedChars<6> CLD_L_NR57{};
    bool Positioned = false;
    bool NotFound = false;
    bool PastEnd = false; ///< the last "RN" ran past the last row
    /// Where the reader stands.
    zapra::data::TReaderCursor Cursor;
};

inline TCLD_Row T_CLD_Rec;

/// "S " 3, "RN" 4, "RD" 2 when not found; 99 for an unknown mode.
std::int16_t PGCOOL_Dispatch(TConstCharsRef mode);

void PGCOOL_Search();
void PGCOOL_ReadNext();
void PGCOOL_ReadDirect();
