#pragma once

// A spreadsheet workbook held in memory and written as an .xlsx file. It
// offers what the program asks of a spreadsheet: sheets added, chosen and
// named by the spreadsheet's own rules, cells as numbers, texts or
// formulas, a block of values in one call, fitted column widths and split
// or frozen panes. Presenting a workbook opens it with the desktop's
// default program, or keeps it in the user's documents folder under its
// name when no program opens it.

#include <QString>
#include <QVariant>

#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace zapra::excel {

/// Size of a worksheet in the .xlsx format.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;

/// Column letters of a column from 1: 1 A, 26 Z, 27 AA, 703 AAA.
QString ColumnLetters(int column);
/// "C7" for column 3, row 7.
QString CellAddress(int column, int row);
/// Column number of the letters ("AA" 27); 0 when they are not letters or
/// the column lies beyond MaxColumns.
int ColumnNumber(const QString &letters);

/// Turns the R1C1 references of a formula written in cell (row, column)
/// into A1 references: "=SUM(R[-6]C:R[-2]C)" in E9 gives "=SUM(E3:E7)".
/// Texts in double quotes are left alone.
QString R1C1ToA1(const QString &formula, int row, int column);

/// Empty when `name` may name a sheet (1 to 31 characters, none of
/// : \ / ? * [ ], no apostrophe at either end, not "History"); else why not.
QString SheetNameError(const QString &name);

struct TCellValue
{
    enum Kind
    {
        Empty,
        Number,
        Text,
        Formula, ///< text holds the A1 formula with its "="
    };
    Kind kind = Empty;
    double number = 0.0;
    QString text;
};

/// What showing a workbook came to.
struct TShowResult
{
    QString error;       ///< not written: why; empty when written
    QString fileName;    ///< the file written
    bool opened = false; ///< a program opened it; else it was kept in KeptWorkbookFolder()
};

class TWorkbook
{
public:
    /// A new workbook of one sheet, "Sheet1", which is active.
    TWorkbook();

    int SheetCount() const { return static_cast<int>(m_sheets.size()); }
    /// Appends a sheet named "Sheet<n>" (the first free n) and makes it
    /// active; returns its number (from 1).
    int AddSheet();
    /// Makes sheet `number` (from 1) active; false when there is none.
    bool SelectSheet(int number);
    int ActiveSheet() const { return m_active + 1; }
    QString SheetName(int number) const;
    /// Renames the active sheet; empty on success, else the reason (an
    /// invalid name, or one another sheet has, compared without case).
    QString SetSheetName(const QString &name);

    /// Cells of the active sheet (rows and columns from 1). Out of range:
    /// false.
    bool SetNumber(int row, int column, double value);
    bool SetText(int row, int column, const QString &text);
    /// A formula in R1C1 notation, stored as A1.
    bool SetFormulaR1C1(int row, int column, const QString &formula);
    /// A number, a text, or empty (an invalid or null value clears).
    bool SetValue(int row, int column, const QVariant &value);
    TCellValue Cell(int row, int column) const;
    TCellValue Cell(int sheet, int row, int column) const;

    /// Puts a block of values with its top-left cell at (row, column); the
    /// block is cut at the sheet's edge. False when the corner is outside.
    bool PutRange(int row, int column, const std::vector<std::vector<QVariant>> &data);

    /// Fits every used column of the active sheet to its longest text.
    void AutoFitColumns();
    /// Width of a column of the active sheet in characters; 0: the default.
    double ColumnWidth(int column) const;
    double ColumnWidth(int sheet, int column) const;

    /// Freezes the first `rows` rows and `columns` columns of the active
    /// sheet; SplitPanes splits it there instead, without freezing.
    void FreezePanes(int rows, int columns);
    void SplitPanes(int rows, int columns);

    /// Writes the workbook as .xlsx; empty on success, else the reason.
    QString SaveAs(const QString &fileName) const;
    /// Writes the workbook and opens it with the default program. When no
    /// program opens it, it is kept in KeptWorkbookFolder() as "<name>.xlsx"
    /// ("<name> (2).xlsx" and on when taken; `name` empty: the first
    /// sheet's name), and the result says where.
    TShowResult Present(const QString &name = {}) const;
    /// The value of a sum the sheet holds ("=SUM(E3:E7)", also of several
    /// ranges): the numbers in its ranges; 0 for any other formula. Written
    /// with the formula, for readers that do not calculate on opening.
    double FormulaValue(int sheet, const QString &formula) const;

private:
    struct TSheet
    {
        QString name;
        std::map<std::pair<int, int>, TCellValue> cells; ///< (row, column)
        std::map<int, double> widths;
        int paneRows = 0;
        int paneColumns = 0;
        bool frozen = false;
    };
    bool put(int row, int column, TCellValue value);

    std::vector<TSheet> m_sheets;
    int m_active = 0;
};

/// Opens a written file for the user. The default asks the desktop
/// (QDesktopServices); unattended runs (ZAPRA_UNATTENDED=1) open nothing.
/// Tests install their own. Returns the previous hook.
/// The folder a workbook that no program opened is kept in: the user's
/// documents folder (home without one). Tests set their own; an empty
/// folder returns to the user's. Returns the previous setting.
QString KeptWorkbookFolder();
QString SetKeptWorkbookFolder(const QString &folder);

using TOpenFileHook = std::function<bool(const QString &fileName)>;
TOpenFileHook SetOpenFileHook(TOpenFileHook hook);

} // namespace zapra::excel
