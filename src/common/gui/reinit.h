#pragma once

// Switching the user-interface language while the program runs: after
// LoadLanguageResourceModule (LanguageModules.h) has made a module the
// resource module, ReloadAllForms brings every open window to it.

#include "common/LanguageModules.h"

/// Every open window re-reads its texts from the current resource module
/// (TTemplateFormMultiLang::ReadFormTexts; any other window by its own texts,
/// ReadPlainWindowTexts), then every widget gets a
/// QEvent::LanguageChange for the texts it builds itself. A window keeps its
/// normal bounds, its window state and its visibility.
void ReloadAllForms();
