#pragma once

// The support configurations: the configuration of the support being built
// is read into T_ABHG_Rec, whose code letters steer the calculation.

#include "common/FixedField.h"

#include <cstddef>
#include <cstdint>

/// One support configuration (table ABHGNR).
struct TABHG_Row
{
    std::int16_t A_NR = 0;   ///< configuration number
    TFixedChars<8> A_NAME{}; ///< the code letters
    TFixedChars<3> A_LFD_BT1{}, A_LFD_BT2{}, A_LFD_BT3{}, A_LFD_BT4{}, A_LFD_BT5{}, A_LFD_BT6{}, A_LFD_BT7{},
        A_LFD_BT8{}, A_LFD_BT9{}, A_LFD_BT10{}, A_LFD_BT11{}, A_LFD_BT12{}, A_LFD_BT13{}, A_LFD_BT14{},
        A_LFD_BT15{}, A_LFD_BT16{}; ///< part slots as three digits ("005")
    TFixedChars<1> A_BER{};
    std::int16_t A_ANZ_D = 0;
    std::int16_t A_ANZ_Q = 0;

    /// Slot 1 to 16 (std::out_of_range otherwise).
    TFixedChars<3> &Slot(int slot);
};

/// The current support configuration.
inline TABHG_Row T_ABHG_Rec;

/// Code letter 1 to 8 of the current configuration's name.
inline char16_t ConfigurationLetter(int letter)
{
    return T_ABHG_Rec.A_NAME[static_cast<std::size_t>(letter - 1)];
}

/// Reads the first configuration whose number is at least A_NR_Search (so a
/// missing number reads the next higher one) into T_ABHG_Rec. A number
/// outside 101..399 throws std::out_of_range with the reason; a name
/// shorter than 8 letters or a number beyond 16 bits throws
/// std::out_of_range; database errors reach the caller.
void ABHGLesen(int A_NR_Search);

/// Clears T_ABHG_Rec for a new support: name and slots NUL characters,
/// A_BER a blank, the counts 0; A_NR keeps its value.
void ClearConfigurationRecord();
