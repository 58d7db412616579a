#pragma once

// Gives the main window's Review command, "Index of Drawings" and "Parts
// list" their windows (the sheet review, the drawing list, the parts-list
// window).

class TFMIVM;

/// "VIEW" opens the review of the project's drawings (no support current
/// yet, so it starts with the selection list); "Index of Drawings" the
/// drawing list; "RUNMIV7" the parts lists of chosen drawings. Also gives
/// the drawing windows their selection list and their Preview.
void InstallReviewModules(TFMIVM &window);

/// The drawing windows' selection list (Modify) and Preview. Part of
/// InstallReviewModules; tools that show drawing windows without a main
/// window call it alone.
void InstallDrawingWindowReviewSeams();
