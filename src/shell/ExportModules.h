#pragma once

// Gives the main window's File-menu export commands their dialogs.

class TFMIVM;

/// "D&XF", "Create Z3D files", "Create ZOF files", "Create ITM files" and
/// "Create abas ERP import file" open the export dialogs.
void InstallExportModules(TFMIVM &window);
