/*
 * Turns one sheet of a workbook into the import's cell table. The constructor reads the whole
 * workbook into m_book, SetOptions lets the user choose the sheet and whether its first row holds
 * field names, and ReadData converts the cells for SetData. SetOptions comes before ReadData,
 * which relies on m_sheet and the global first-row setting. Without a workbook both return false.
 */
#include "import/excel/ExcelImpObj.h"
#include "common/CommonTexts.h"

#include "common/NumberText.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "import/ImportOpt.h"

namespace {

QString numberText(double value)
{
    return zapra::GeneralFloatText(value, SystemDecimalSeparator());
}

} // namespace

TExcelImpObj::TExcelImpObj(const QString &FileName) : TImportObject(FileName)
{
    FileTypeName = QStringLiteral("Excel");
    QString reason;
    m_book = zapra::excel::ReadWorkbook(FileName, reason);
    if (!m_book)
        MsgErrorOk(QStringLiteral("Excel is unable to open file !\n") + reason);
}

bool TExcelImpObj::GetFormatKnown() const
{
    // ReadData fills FieldNameList from the title row, so with titles switched off the names do
    // not count as known.
    return ImpOpt_ExcelFieldNamesInFirstRow && !FieldNameList.isEmpty();
}

bool TExcelImpObj::CheckFile()
{
    return true;
}

bool TExcelImpObj::SetOptions()
{
    if (!m_book)
        return false;
    TImportInformation information;
    information.kind = TImportInformation::Kind::Excel;
    information.choices = m_book->SheetNames();
    // A sheet number beyond the workbook's sheets preselects the first.
    information.choice = ImpOpt_ExcelSheetNo >= 1 && ImpOpt_ExcelSheetNo <= information.choices.size()
                             ? ImpOpt_ExcelSheetNo - 1
                             : 0;
    information.firstRow = ImpOpt_ExcelFieldNamesInFirstRow;
    // Set before the dialog, so the preselected sheet remains if the dialog returns a choice
    // outside the list.
    m_sheet = information.choice;
    if (!ShowInformation(information, QStringLiteral("EXCEL")))
        return false;
    if (information.choice >= 0 && information.choice < information.choices.size())
        m_sheet = information.choice;
    ImpOpt_ExcelFieldNamesInFirstRow = information.firstRow;
    return true;
}

bool TExcelImpObj::ReadData()
{
    if (!m_book || m_sheet < 0 || m_sheet >= static_cast<int>(m_book->sheets.size()))
        return false;
    const zapra::excel::TReadSheet &sheet = m_book->sheets[static_cast<size_t>(m_sheet)];
    const bool titles = ImpOpt_ExcelFieldNamesInFirstRow;
    const int first = titles ? 2 : 1;
    // With titles, a last row of 10 gives 10 - 2 + 1 = 9 data rows; a last row of 0 gives -1,
    // raised to 0.
    const int rows = std::max(sheet.lastRow - first + 1, 0);
    const QChar systemPoint = SystemDecimalSeparator();
    // Numbers stay numbers and skip the separator conversion, which is for text cells such as
    // "1,5" typed with another decimal separator than the system's.
    const auto value = [&](const zapra::excel::TSheetCell &cell) -> QVariant {
        if (cell.kind == zapra::excel::TSheetCell::Number)
            return cell.number;
        const QString text = zapra::excel::CellText(cell, numberText);
        return ImpOpt_ExcelDecimalSeparator != systemPoint
                   ? ConvertDecimalSeparator(text, ImpOpt_ExcelDecimalSeparator, systemPoint)
                   : text;
    };

    QStringList names;
    if (titles)
        for (int c = 1; c <= sheet.lastColumn; ++c) {
            const QVariant v = value(sheet.Cell(1, c));
            names << (v.typeId() == QMetaType::Double ? numberText(v.toDouble()) : v.toString());
        }

    // Only the cells the file holds are visited; each row keeps the cells
    // up to its last one.
    std::vector<TCellRow> table(static_cast<size_t>(rows));
    for (const auto &[key, cell] : sheet.cells) {
        // The key packs the row into the upper 32 bits and the column into the lower 32, both
        // counted from 1. The row index below relies on r not exceeding sheet.lastRow.
        const int r = static_cast<int>(key >> 32);
        const int c = static_cast<int>(key & 0xffffffffu);
        if (r < first)
            continue;
        TCellRow &row = table[static_cast<size_t>(r - first)];
        // Rows only grow, so the order of a row's cells does not matter. A lone cell in column 4
        // makes the row four cells long, the first three left at their default.
        if (row.size() < static_cast<size_t>(c))
            row.resize(static_cast<size_t>(c));
        row[static_cast<size_t>(c - 1)] = value(cell);
    }
    if (IImportProgress *progress = ImportProgress()) {
        progress->Begin(QStringLiteral("Reading import data from Excel"));
        // At most a hundred steps, however long the table.
        const int stride = std::max(1, rows / 100);
        for (int i = stride; i <= rows; i += stride)
            progress->Step(LoadResString(commontexts::RowOfRows).arg(i).arg(rows), stride * 100 / rows);
        progress->End();
    }
    if (titles)
        FieldNameList = names;
    // An empty sheet still counts as one column wide, and reading it succeeds with no rows.
    SetData(std::move(table), std::max(sheet.lastColumn, 1));
    return true;
}
