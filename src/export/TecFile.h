#pragma once

// The TEC data file written beside every DXF drawing: the support's title
// block and technical data, one value per line at a fixed line number so
// that a reader finds a value by its number. Version 1.0 holds the data
// lines alone (67 lines); version 2.0 frames them, adds the loads in kg and
// a comments section naming every line (146 lines). UTF-8 with byte-order
// mark, CR LF after every line, written whole.

#include <QStringList>

/// The lines of version 1.0 or 2.0 (`version2`) for the support in KFields.
QStringList TecFileLines(bool version2);

/// Write ExportBaseName + ".TEC". Raise zapra::ETextFileError when the file
/// cannot be written (the old file then stays as it was).
void WriteTecFileV1();
void WriteTecFileV2();
