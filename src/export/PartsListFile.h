#pragma once

// The parts list file written beside every DXF drawing: one line per
// position of the support's parts list, then one per extra item, seven
// columns (number, type, description, quantity, dimension, weight,
// material) separated by the parts-list delimiter of the DXF settings;
// ".TXT" with a title line or ".STL" without. UTF-8 with byte-order mark,
// CR LF after every line, written whole.

#include <QStringList>

/// Reloads the parts list and the extra items of the support in
/// CurrentSupportKeyText and returns the file's lines (title line first
/// for ".TXT"). Reads PrintSettings.DRCK_GEW_KZ, PartsListDelimiter,
/// PartsListWithTitles, the material table and KFields.K_EINH_KZ.
QStringList PartsListFileLines();

/// ExportBaseName + ".TXT" or ".STL".
QString PartsListFileName();

/// Writes the file. Raises zapra::ETextFileError when it cannot be written
/// (the old file then stays as it was) and the errors of the type-name
/// lookup for a type code that names no product type.
void WritePartsListFile();
