#pragma once

// The design-code note of the drawing sheets.

/// Which design-code note a sheet prints: 0 none, 1 "Support designed
/// according VGB", 2 "... ASME". Nothing sets 1 or 2 yet, so no sheet
/// prints a note.
inline int DesignCodeNote = 0;

/// DesignCodeNote := 0; called before each sheet is shown, printed or
/// exported.
void ResetDesignCodeNote();
