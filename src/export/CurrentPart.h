#pragma once

// The part slot a model or macro writer is writing: the slot's number of
// K_BTL_8 as 8 digits (characters 1 to 3 the code group, 4 and 5 the size
// code, 8 the variant digit) and the slot number (1 to 30).

#include <QString>

inline QString CurrentPartCode;
inline int CurrentSlot = 0;
