/*
 * Pairs resource ids with their English texts as inline constants, so that several sources can
 * include them and share one definition.
 */
#pragma once

// Resource strings of the drawing window's input dialogs (ids 62410 to
// 62416).

#include "common/LanguageModules.h"

inline constexpr TResStringRec SInfoLineMaxSize{62410, "Max. size : 80 characters"};
inline constexpr TResStringRec SZDimNotNegative{62411, "The input value must be equal or greater than 0"};
// The %d is the place of the limit and has to survive any rewording or translation.
inline constexpr TResStringRec SZDimAboveLimit{62412, "The input value must be equal or less than %d"};
inline constexpr TResStringRec SShowWeldTable{62413, "Show table >>"};
inline constexpr TResStringRec SResizeWeldWindow{62414, "Resize window"};
