#pragma once

// The spreadsheet steps of the import form and the import protocol: make a
// workbook, choose or add a sheet, name it, put a block of cells into it,
// fit its columns, and show it. Each step answers a number (0 for success)
// and shows its own message, so that callers only test for zero.
//
// The workbook lives in memory; "showing" it writes a new .xlsx into the
// temporary folder and opens it with the desktop's program for it.

#include "platform/excel/Workbook.h"

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

/// Window states as the spreadsheet names them.
constexpr int xlMinimized = -4140;
constexpr int xlMaximized = -4137;
constexpr int xlNormal = -4143;

/// The spreadsheet program as far as the steps see it.
struct TExcelApplication
{
    bool Visible = false;
    QString ShownFile; ///< the file last written: opened, or kept
};

struct TExcelWindow
{
    int WindowState = xlNormal;
};

using TExcelData = std::vector<std::vector<QVariant>>;

// Module state, one set for the whole program.
inline std::shared_ptr<TExcelApplication> ExcelApp;
inline std::shared_ptr<zapra::excel::TWorkbook> ExcelWorkbook;
inline int ExcelSheet = 0; ///< number of the current sheet of ExcelWorkbook (from 1); 0: none
inline std::shared_ptr<TExcelWindow> ExcelWindow;
inline bool ExcelObjectsReady = false;

QString ExcelColumnLetters(int column);
QString ExcelCellAddress(int column, int row);
QString ExcelRangeAddress(int firstColumn, int firstRow, int lastColumn, int lastRow);

/// Makes a new workbook with its first sheet current; the callers pass the
/// four module variables. 0 on success (it cannot fail any more: no
/// program needs starting).
int GetExcelObjects(std::shared_ptr<TExcelApplication> &app, std::shared_ptr<zapra::excel::TWorkbook> &workbook,
                    int &sheet, std::shared_ptr<TExcelWindow> &window);
int ReleaseExcelObjects();
int SelectExcelSheet(int sheetNumber);
int SetExcelSheetName(const QString &name);
int PutExcelRange(int firstRow, int lastRow, int firstCol, int lastCol, const TExcelData &data);
int AutoFitExcelColumns();
int TransferToExcelSheet(const QString &sheetName, int firstRow, int lastRow, int firstCol, int lastCol,
                         const TExcelData &data);
int MinimizeExcelWindow();
int MaximizeExcelWindow();
/// Writes the workbook and opens it; when no program opens it, it is kept
/// in the user's folder under `name` (empty: its first sheet's name) and an
/// information box says where. −1 (with the reason in an error box) when it
/// cannot be written.
int ShowExcel(const QString &name = {});
