#pragma once

// The preset (blocking) position of a preselected constant hanger: after
// the selection the user may see the optimized position with its permissible
// working range and enter another. The window belongs to the GUI: it sets
// the hook; without one (batch runs, tests, the automation server) nothing
// is shown and K_BLOCKIER keeps the computed position.

#include <functional>

/// Shows the preset-position window modally; it reads and writes the
/// support record and the calculation's preset values.
using TPresetPositionDialogHook = std::function<void()>;

/// Sets the window's hook (empty: none); answers the previous one.
TPresetPositionDialogHook SetPresetPositionDialogHook(TPresetPositionDialogHook hook);

/// Offers the window once per calculation, from the second selection pass
/// on, for a constant hanger with a preset position when the user asked for
/// a special preset position (K_BLOCK_VOR); shown only while
/// InteractiveMessages is on.
void OpenPresetPositionDialog();
