#pragma once

// The reader of Excel workbooks (.xlsx, .xlsm, .xls): the used range of one
// sheet as a cell table, read from the file itself.

#include "import/ImportObject.h"
#include "platform/excel/SpreadsheetReader.h"

#include <optional>

class TExcelImpObj : public TImportObject
{
public:
    /// Reads the workbook; when it cannot be read, shows "Excel is unable
    /// to open file !" with the reason on a second line (the reader exists
    /// all the same, and reads nothing).
    explicit TExcelImpObj(const QString &FileName);

    bool GetFormatKnown() const override;
    bool CheckFile() override;
    /// The sheet and the first-row setting, chosen in the information dialog.
    bool SetOptions() override;
    bool ReadData() override;

    /// The sheet read (from 0).
    int SheetIndex() const { return m_sheet; }

private:
    std::optional<zapra::excel::TReadWorkbook> m_book;
    int m_sheet = 0;
};
