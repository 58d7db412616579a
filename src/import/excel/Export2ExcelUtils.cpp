/*
 * Builds a workbook in memory step by step and finally writes and shows it. GetExcelObjects must
 * run first, as the other steps test ExcelObjectsReady and the object they need, and answer 1 with
 * a warning when these are missing. The steps share the module variables; ExcelSheet names the
 * sheet that naming, filling and fitting select before they act. TransferToExcelSheet chains those
 * three, ShowExcel presents the result, and ReleaseExcelObjects returns to the starting state.
 */
#include "import/excel/Export2ExcelUtils.h"

#include "common/WorkbookReport.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <algorithm>

using zapra::excel::MaxColumns;
using zapra::excel::MaxRows;

namespace {

void notReady(const char *code)
{
    // The code differs for each calling step, so the message shows where the call came too early.
    FormMsgWarningOk(nullptr, QStringLiteral("ExcelObjects not initilized! Run GetExcelObjects first!\nZAPRA error code: ")
                                  + QLatin1String(code));
}

zapra::excel::TWorkbook *book()
{
    // The pointer is borrowed from ExcelWorkbook and is null before GetExcelObjects and after
    // ReleaseExcelObjects.
    return ExcelWorkbook.get();
}

} // namespace

QString ExcelColumnLetters(int column)
{
    return zapra::excel::ColumnLetters(column);
}

QString ExcelCellAddress(int column, int row)
{
    return zapra::excel::CellAddress(column, row);
}

QString ExcelRangeAddress(int firstColumn, int firstRow, int lastColumn, int lastRow)
{
    // These address functions take the column before the row, whereas PutExcelRange takes both
    // rows first.
    return ExcelCellAddress(firstColumn, firstRow) + QLatin1Char(':') + ExcelCellAddress(lastColumn, lastRow);
}

int GetExcelObjects(std::shared_ptr<TExcelApplication> &app, std::shared_ptr<zapra::excel::TWorkbook> &workbook,
                    int &sheet, std::shared_ptr<TExcelWindow> &window)
{
    // An existing application object is reused, while the workbook is new at each call and
    // replaces the one the caller's variable held.
    if (!app)
        app = std::make_shared<TExcelApplication>();
    workbook = std::make_shared<zapra::excel::TWorkbook>();
    window = std::make_shared<TExcelWindow>();
    sheet = 1;
    // This flag is set directly, the rest through the parameters. The later steps find the objects
    // only if the caller passed the module variables.
    ExcelObjectsReady = true;
    return 0;
}

int ReleaseExcelObjects()
{
    ExcelObjectsReady = false;
    ExcelSheet = 0;
    ExcelWindow.reset();
    ExcelWorkbook.reset();
    ExcelApp.reset();
    return 0;
}

int SelectExcelSheet(int sheetNumber)
{
    if (!ExcelObjectsReady || !book()) {
        notReady("0080");
        return 1;
    }
    if (book()->SheetCount() > sheetNumber && sheetNumber >= 1) {
        ExcelSheet = sheetNumber;
    } else {
        // The new sheet's number comes from AddSheet and need not be the one asked for: with 3
        // sheets, a request for 9 adds a single sheet.
        ExcelSheet = book()->AddSheet();
    }
    if (!book()->SelectSheet(ExcelSheet)) {
        FormMsgErrorOk(nullptr, QStringLiteral("Unable to activate new Excel WorkSheet!"));
        return -2;
    }
    return 0;
}

int SetExcelSheetName(const QString &name)
{
    if (!ExcelObjectsReady || !book()) {
        notReady("0040");
        return 1;
    }
    if (!book()->SelectSheet(ExcelSheet))
        return -1;
    // SetSheetName answers with a text that is empty on success. The text is dropped here and any
    // refusal becomes -1.
    return book()->SetSheetName(name).isEmpty() ? 0 : -1;
}

int PutExcelRange(int firstRow, int lastRow, int firstCol, int lastCol, const TExcelData &data)
{
    if (!ExcelObjectsReady || !book()) {
        notReady("0090");
        return 1;
    }
    // Swapping comes before the limit checks, which take the first value to be the smaller one.
    if (lastRow < firstRow) {
        FormMsgWarningOk(nullptr, QStringLiteral("FirstRow > LastRow! Values switched!"));
        std::swap(firstRow, lastRow);
    }
    if (lastCol < firstCol) {
        FormMsgWarningOk(nullptr, QStringLiteral("FirstCol > LastCol! Values switched!"));
        std::swap(firstCol, lastCol);
    }
    // A range starting beyond the limit transfers nothing, while one that merely ends beyond it is
    // cut at the limit below.
    if (firstRow > MaxRows) {
        FormMsgErrorOk(nullptr, QStringLiteral("FirstRow > %1 (Excel MaxRowCount)! No data transferred!").arg(MaxRows));
        return 1;
    }
    if (firstCol > MaxColumns) {
        FormMsgErrorOk(nullptr, QStringLiteral("FirstCol > %1 (Excel MaxColCount)! No data transferred!").arg(MaxColumns));
        return 1;
    }
    if (lastRow > MaxRows) {
        FormMsgWarningOk(nullptr, QStringLiteral("LastRow > %1 (Excel MaxRowCount)! LastRow set to %1!").arg(MaxRows));
        lastRow = MaxRows;
    }
    if (lastCol > MaxColumns) {
        FormMsgWarningOk(nullptr, QStringLiteral("LastCol > %1 (Excel MaxColCount)! LastCol set to %1!").arg(MaxColumns));
        lastCol = MaxColumns;
    }
    // Numbers below 1 or a sheet that cannot be selected give -1 without a message from this step.
    if (firstRow < 1 || firstCol < 1 || !book()->SelectSheet(ExcelSheet))
        return -1;
    // The block takes the range's size; cells the data does not reach stay
    // empty.
    for (int r = firstRow; r <= lastRow; ++r) {
        // The data counts from 0 at the range's first cell: for rows 5 to 7, data row 0 goes to
        // row 5 and data row 3 is ignored.
        const size_t dataRow = static_cast<size_t>(r - firstRow);
        for (int c = firstCol; c <= lastCol; ++c) {
            const size_t dataCol = static_cast<size_t>(c - firstCol);
            if (dataRow < data.size() && dataCol < data[dataRow].size())
                book()->SetValue(r, c, data[dataRow][dataCol]);
            else
                book()->SetValue(r, c, QVariant());
        }
    }
    return 0;
}

int AutoFitExcelColumns()
{
    if (!ExcelObjectsReady || !book()) {
        notReady("0030");
        return 1;
    }
    if (!book()->SelectSheet(ExcelSheet))
        return -1;
    book()->AutoFitColumns();
    return 0;
}

int TransferToExcelSheet(const QString &sheetName, int firstRow, int lastRow, int firstCol, int lastCol,
                         const TExcelData &data)
{
    if (!ExcelObjectsReady || !book()) {
        notReady("0050");
        return 1;
    }
    if (const int r = SetExcelSheetName(sheetName); r != 0) {
        FormMsgErrorOk(nullptr, QStringLiteral("Error while setting Excel Spread Sheet name!\nZAPRA error code: 0100"));
        // The offset tells which step failed: a result of 1 gives -101 here and -201 for the
        // transfer, while -1 gives -99 and -199. Steps already done are not undone.
        return -100 - r;
    }
    if (const int r = PutExcelRange(firstRow, lastRow, firstCol, lastCol, data); r != 0) {
        FormMsgErrorOk(nullptr, QStringLiteral("Error while transferring data to Excel!\nZAPRA error code: 0200"));
        return -200 - r;
    }
    if (const int r = AutoFitExcelColumns(); r != 0) {
        FormMsgErrorOk(nullptr, QStringLiteral("Error while fitting Excel cell sizes!\nZAPRA error code: 0300"));
        return -300 - r;
    }
    return 0;
}

int MinimizeExcelWindow()
{
    if (!ExcelObjectsReady || !ExcelWindow) {
        notReady("0010");
        return 1;
    }
    // This records the state in the window object; no program is called.
    ExcelWindow->WindowState = xlMinimized;
    return 0;
}

int MaximizeExcelWindow()
{
    if (!ExcelObjectsReady || !ExcelWindow) {
        notReady("0020");
        return 1;
    }
    ExcelWindow->WindowState = xlMaximized;
    return 0;
}

int ShowExcel(const QString &name)
{
    if (!ExcelObjectsReady || !book() || !ExcelApp) {
        notReady("0060");
        return 1;
    }
    const zapra::excel::TShowResult shown = book()->Present(name);
    if (!shown.error.isEmpty()) {
        FormMsgErrorOk(nullptr, shown.error);
        return -1;
    }
    ExcelApp->Visible = true;
    // Set whether or not a program opened the file, so callers can find it in both cases.
    ExcelApp->ShownFile = shown.fileName;
    // Written is shown: a workbook no program opened is where the box says.
    if (!shown.opened)
        ReportKeptWorkbook(nullptr, shown.fileName);
    return 0;
}
