#pragma once

// The pipe-diameter reader: rows of DURDAT (standard pipe outside
// diameters, each with its diameter code and the range of diameters it
// covers) into T_DUR_Rec. Three walks:
//   "S " / "RN"  by diameter D_R_DM: the first row at or above the
//                diameter, then the following ones (not found when a
//                row's diameter is below the buffer's);
//   "S1" / "R1"  by diameter code D_R_DM_KZ ("R1" reads without a test);
//   "RX"         the first row whose upper bound D_MAX_ABS is at least the
//                diameter in D_R_DM (without a test).
// The diameter read is rounded to one decimal (114.26 reads as 114.3).

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <cstdint>

struct TDUR_Row
{
    double D_R_DM = 0.0;          ///< pipe outside diameter (key of "S ", "RN", "RX")
    double D_R_DI = 0.0;
    double D_MIN_ABS = 0.0;       ///< range of diameters the row covers
    double D_MAX_ABS = 0.0;
    std::int16_t D_R_DM_KZ = 0;   ///< diameter code (key of "S1", "R1")
    double D_EMIN_MM = 0.0;
    double D_EMAX_MM = 0.0;
    std::int16_t D_NENNWTE = 0;   ///< nominal size DN
    double D_NENN_INCH = 0.0;     ///< nominal size in inches
    TFixedChars<1> D_LG_KZ{};
    bool Positioned = false;      ///< the walk by diameter stands on the last row read
    bool PositionedKz = false;    ///< the walk by code stands on the last row read
    bool NotFound = false;
    /// The last "RN", "R1" or "RX" found no further (or no fitting) row and
    /// returned the last row (status 0 for "R1" and "RX"): a walk tests this
    /// to stop.
    bool PastEnd = false;
    /// Where the reader stands.
    zapra::data::TReaderCursor Cursor;
};

inline TDUR_Row T_DUR_Rec;

/// "S " 6, "RN" 3, "S1" 2 when not found; "R1" and "RX" always 0; 99 for
/// an unknown mode.
std::int16_t DURDAT_Dispatch(TConstCharsRef mode);

void DURDAT_Search();      ///< "S "
void DURDAT_ReadNext();    ///< "RN"
void DURDAT_SearchKz();    ///< "S1"
void DURDAT_ReadNextKz();  ///< "R1"
void DURDAT_SearchRange(); ///< "RX"
