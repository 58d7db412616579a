#pragma once

// The standard-part reader: rows of PGSTAT (springs, constants, rods and the
// other standard parts) into T_STA_Rec, priced in the project currency.
//
// Protocol of every catalogue reader: the caller puts the key into the row
// buffer and calls a named operation; the operation stores its mode in
// ReadMode and sets ReadStatus (0 found, otherwise the mode's status). The
// buffer then holds the row (its key the row's key); when nothing was found
// it keeps its previous content. "S " positions on the first row at or
// above the key without copying it; "RN" then reads that row and each
// following one; "RD" reads the row of exactly that key; "RR" the row
// before it.

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QString>

#include <cstdint>
#include <memory>

struct TStaPriceMemo;

struct TSTA_Row
{
    double STA_NRN = 0.0;      ///< catalogue key
    TFixedChars<4> STA_KBEZ{}; ///< type code
    TFixedChars<6> STA_L_NR{}; ///< part number
    TFixedChars<6> STA_L_NR_K{}; ///< part number of the variant for increased requirements
    std::int16_t STA_WST = 0;
    std::int16_t STA_WST_UNC = 0;
    std::int16_t STA_WST_CN = 0;
    double STA_PRS = 0.0;   ///< net price of STA_L_NR in the project currency
    double STA_PRS_K = 0.0; ///< net price of STA_L_NR_K
    std::int16_t STA_E = 0;
    std::int16_t STA_X = 0;
    double STA_GEW = 0.0;
    std::int16_t STA_ADM = 0;
    std::int16_t STA_BREITE = 0;
    std::int16_t STA_BREITE_M = 0;
    double STA_GEW_VER = 0.0;
    QString STA_BTL_ZUS;
    QString STA_SM_TABLE;
    std::int16_t STA_L_ZUS = 0;
    bool STA_HD_SET = false; ///< galvanising is set for the type code in the current project
    bool STA_HD_POSSIBLE = false;
    std::int16_t STA_B = 0;
    std::int32_t STA_PL_L = 0;
    std::int32_t STA_PL_H = 0;
    /// The cursor stands on the last row read, so that "RN" moves on by one.
    bool Positioned = false;
    /// The last mode found nothing.
    bool NotFound = false;
    /// The last "RN" found no further row: past the last row it returns the
    /// last row again with status 0, so a walk tests this to stop.
    bool PastEnd = false;
    /// Where the reader stands.
    zapra::data::TReaderCursor Cursor;
    /// The prices last given per row and what they were given for, so that
    /// a row read again under the same settings is not priced again.
    std::shared_ptr<TStaPriceMemo> PriceMemo;
};

inline TSTA_Row T_STA_Rec;

/// The dispatcher: runs the routine of a mode ("S ", "RN", "RD", "RR") and
/// answers the status (2 "RD", 3 "S ", 4 "RN", 5 "RR" when not found; 99
/// for an unknown mode, which changes nothing).
std::int16_t PGSTAT_Dispatch(TConstCharsRef mode);

void PGSTAT_Search();     ///< "S "
void PGSTAT_ReadNext();   ///< "RN"
void PGSTAT_ReadDirect(); ///< "RD"
void PGSTAT_ReadPrior();  ///< "RR": the row before the key's row (the first row stays the first)
