#pragma once

// The temperature-class reader: rows of TEMDAT (the class of temperatures
// up to T_TEMP) into T_TEM_Rec. "RD" reads a class by its number; "S1" and
// "R1" walk the classes by temperature: "S1" positions on the first class
// whose temperature is at least T_TEMP, "R1" then reads it and each
// following one.

#include "common/FixedField.h"
#include "data/catalogue/uCatalogueTable.h"

#include <cstdint>

struct TTEM_Row
{
    std::int16_t T_KLASSE = 0; ///< temperature class (key of "RD")
    double T_TEMP = 0.0;       ///< its upper temperature (key of "S1" and "R1")
    bool Positioned = false;
    bool PositionedTemp = false; ///< the walk by temperature stands on the last class read
    bool NotFound = false;
    /// The last "R1" found no further class: past the last one it reads the
    /// last class again with status 0, so a walk tests this to stop.
    bool PastEnd = false;
    /// Where the reader stands.
    zapra::data::TReaderCursor Cursor;
};

inline TTEM_Row T_TEM_Rec;

/// "RD" 1, "S1" 2 when not found; "R1" always 0; 99 for an unknown mode.
std::int16_t TEMDAT_Dispatch(TConstCharsRef mode);

void TEMDAT_ReadDirect();   ///< "RD" by T_KLASSE
void TEMDAT_SearchTemp();   ///< "S1" by T_TEMP
void TEMDAT_ReadNextTemp(); ///< "R1"
