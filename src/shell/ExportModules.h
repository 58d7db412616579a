#pragma once

// Gives the main window's File-menu export commands their dialogs.

class TFMIVM;

/// "D&XF", "Create Z3D files", "Create ZOF files", "Create ITM files" and
/// "Create abas ERP import file" open the export dialogs.
void InstallExportModules(TFMIVM &window);

/// The drawing windows' Z3D and ZOF commands write the current support with
/// the batch writers (a failure is told in a box). Part of
/// InstallExportModules; tools that show drawing windows without a main
/// window call it alone.
void InstallDrawingWindowFileWriters();
