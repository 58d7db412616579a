#pragma once

// The import settings: they steer the readers, the row conversion and the
// batch generation for the run of the program, start from fixed values at
// every start and are stored nowhere. The dialog that edits them is
// import/gui/ImportOptionsForm.

#include <QChar>
#include <QString>

extern bool ImpOpt_UseDefaultHeight;
extern double ImpOpt_DefaultHeight; ///< mm
extern bool ImpOpt_UseDefaultWidth;
extern bool ImpOpt_FixedWidth; ///< false: width plus pipe diameter
extern double ImpOpt_DefaultWidth; ///< mm
extern int ImpOpt_VertClampType;   ///< 46 or 48
extern bool ImpOpt_FeetInchInput;
extern QString ImpOpt_FeetSymbol;
extern QString ImpOpt_InchSymbol;
extern bool ImpOpt_ExcelFieldNamesInFirstRow;
extern int ImpOpt_ExcelSheetNo;
extern QChar ImpOpt_ExcelDecimalSeparator;
extern QChar ImpOpt_AliasDecimalSeparator;
extern QChar ImpOpt_SigmaDecimalSeparator;
extern QChar ImpOpt_BentleyDecimalSeparator;
extern QChar ImpOpt_TextDecimalSeparator;
extern QChar ImpOpt_AliasFieldSeparator;
extern QChar ImpOpt_SigmaFieldSeparator;
extern QChar ImpOpt_BentleyFieldSeparator;
extern QChar ImpOpt_TextFieldSeparator;
extern bool ImpOpt_TextFieldNamesInFirstRow;
extern bool ImpOpt_CaesarAxialLateral; ///< movements vertical + axial + lateral
extern QString ImpOpt_CaesarConfigNo;
extern bool ImpOpt_ZAxisUp;
extern bool ImpOpt_AxisFromFile;
extern bool ImpOpt_LoadIsCold;
extern QString ImpOpt_ImportFileInfo;

/// The decimal separator of the program's number format.
QChar SystemDecimalSeparator();

/// Puts every setting back to its start value; the five decimal separators
/// start opposite the system's (',' when the system uses '.', else '.').
/// Called at program start (the settings hold the same values before it
/// when the system separator is '.').
void ResetImportOptions();
