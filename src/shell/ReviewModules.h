#pragma once

// Gives the main window's Review command and "Index of Drawings" their
// windows (the sheet review and the drawing list).

class TFMIVM;

/// "VIEW" opens the review of the project's drawings (no support current
/// yet, so it starts with the selection list); "Index of Drawings" the
/// drawing list.
void InstallReviewModules(TFMIVM &window);
