#pragma once

// The four drawing records of the support being worked on, handed to the
// drawing library (their byte layout is the library's public header), and
// the fill of their header fields from the support record before a support
// is drawn, printed or exported.

#include "draw/DrawRecords.h"
#include "dxflib/ZapraDxf.h"

#include <QString>

/// The parts of the support, from the building connection down to the pipe.
inline TUebergabe1 Uebergabe1{};
/// Folder, view, codes, texts and flags of the drawing.
inline TUebergabe2 Uebergabe2{};
/// Dimensions of the support.
inline TUebergabe3 Uebergabe3{};
/// The rod runs.
inline TUebergabe4 Uebergabe4{};
/// The DXF settings handed to the DXF picture library.
inline TDxfCfgRec DxfCfg{};

/// The longest program folder the graphic folder field holds (260
/// characters, the last one kept for the terminating zero).
inline constexpr int MaxGraphicFolderLength = 259;

/// A length in whole millimetres, given as text, as feet and inches: the
/// whole feet (toward zero), "'", the rest in inches with three decimals in
/// the program's number format, and the inch mark. An empty or non-numeric
/// text counts as 0. 1000 gives 3'3.370" and -1000 gives -3'-3.370".
QString MmToFeetInchText(const QString &MmText);

/// Fills the header fields of Uebergabe2, and Uebergabe3 and Uebergabe4,
/// from KFields, PrintSettings and ProgramDir, derives an empty imperial
/// elevation text from its metric one (in KFields too), and reads the title
/// text of the drawing into TxtRecord.TXT_TEXT (empty when the text table
/// has none). The fields the record store, the dimension chain and the
/// drawing windows own are left alone; the padding bytes are zeroed.
///
/// Throws std::length_error, before anything is changed, when ProgramDir is
/// longer than MaxGraphicFolderLength; std::range_error when a dimension
/// does not fit a 32-bit integer.
void FillUebergabeRecords();
