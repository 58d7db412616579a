/*
 * Defines the import settings as plain global variables and puts them back to their start values.
 * The initialisers hold from program load until ResetImportOptions first runs, and that function
 * repeats the same list by assignment, so a new or changed default belongs in both places. Only
 * the five decimal separators can differ between the two: they are initialised to a comma, but a
 * reset derives them from the program's number format.
 */
#include "import/ImportOpt.h"
#include "common/FormatSettings.h"

#include <QLocale>

bool ImpOpt_UseDefaultHeight = false;
double ImpOpt_DefaultHeight = 2000.0;
bool ImpOpt_UseDefaultWidth = false;
bool ImpOpt_FixedWidth = true;
double ImpOpt_DefaultWidth = 1000.0;
int ImpOpt_VertClampType = 46;
bool ImpOpt_FeetInchInput = false;
QString ImpOpt_FeetSymbol = QStringLiteral("'-");
QString ImpOpt_InchSymbol = QStringLiteral("\"");
bool ImpOpt_ExcelFieldNamesInFirstRow = false;
int ImpOpt_ExcelSheetNo = 1;
QChar ImpOpt_ExcelDecimalSeparator = QLatin1Char(',');
QChar ImpOpt_AliasDecimalSeparator = QLatin1Char(',');
QChar ImpOpt_SigmaDecimalSeparator = QLatin1Char(',');
QChar ImpOpt_BentleyDecimalSeparator = QLatin1Char(',');
QChar ImpOpt_TextDecimalSeparator = QLatin1Char(',');
QChar ImpOpt_AliasFieldSeparator = QLatin1Char(';');
QChar ImpOpt_SigmaFieldSeparator = QLatin1Char(';');
QChar ImpOpt_BentleyFieldSeparator = QLatin1Char(';');
QChar ImpOpt_TextFieldSeparator = QLatin1Char(';');
bool ImpOpt_TextFieldNamesInFirstRow = false;
bool ImpOpt_CaesarAxialLateral = true;
QString ImpOpt_CaesarConfigNo = QStringLiteral("13");
bool ImpOpt_ZAxisUp = true;
bool ImpOpt_AxisFromFile = false;
bool ImpOpt_LoadIsCold = false;
QString ImpOpt_ImportFileInfo;

QChar SystemDecimalSeparator()
{
    return ProgramDecimalSeparator();
}

void ResetImportOptions()
{
    ImpOpt_UseDefaultHeight = false;
    ImpOpt_DefaultHeight = 2000.0;
    ImpOpt_UseDefaultWidth = false;
    ImpOpt_FixedWidth = true;
    ImpOpt_DefaultWidth = 1000.0;
    ImpOpt_VertClampType = 46;
    ImpOpt_FeetInchInput = false;
    ImpOpt_FeetSymbol = QStringLiteral("'-");
    ImpOpt_InchSymbol = QStringLiteral("\"");
    ImpOpt_ExcelFieldNamesInFirstRow = false;
    ImpOpt_ExcelSheetNo = 1;
    // Worked out once per call, so a later change of the program's number format leaves the five
    // separators as they are until the next reset.
    const QChar opposite = SystemDecimalSeparator() == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
    ImpOpt_ExcelDecimalSeparator = opposite;
    ImpOpt_AliasDecimalSeparator = opposite;
    ImpOpt_SigmaDecimalSeparator = opposite;
    ImpOpt_BentleyDecimalSeparator = opposite;
    ImpOpt_TextDecimalSeparator = opposite;
    ImpOpt_AliasFieldSeparator = QLatin1Char(';');
    ImpOpt_SigmaFieldSeparator = QLatin1Char(';');
    ImpOpt_BentleyFieldSeparator = QLatin1Char(';');
    ImpOpt_TextFieldSeparator = QLatin1Char(';');
    ImpOpt_TextFieldNamesInFirstRow = false;
    ImpOpt_CaesarAxialLateral = true;
    ImpOpt_CaesarConfigNo = QStringLiteral("13");
    ImpOpt_ZAxisUp = true;
    ImpOpt_AxisFromFile = false;
    ImpOpt_LoadIsCold = false;
    // The row conversion writes this text into K_CALC_NR when field 55 has no column, so a
    // leftover would label rows with an earlier file.
    ImpOpt_ImportFileInfo.clear();
}
