#pragma once

/// Ends the program with exit code 22 after `intervalMs`, whatever it is
/// doing then (also inside a message box). Nothing stops it once started;
/// it lives as long as the application object.
void HaltAfterTimeout(int intervalMs);
