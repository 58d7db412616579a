#pragma once

// Reading back what the program wrote, as another program would: the text
// of a PDF (pdftotext -layout) with its page count and size, and the cells
// of every sheet of a workbook (openpyxl).

#include "support/TestEnvironment.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace zapra::test {

/// pdftotext -layout of a PDF, its number of pages and the size of its
/// first page in points.
struct PdfText
{
    QString text;
    int pages = 0;
    double width = 0, height = 0;
};

inline PdfText ReadPdf(const QString &pdf)
{
    PdfText result;
    const ProcessResult text = runProcess(QStringLiteral("/usr/bin/pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    EXPECT_EQ(text.exitCode, 0) << pdf.toStdString() << ": " << text.err.toStdString();
    result.text = text.out;
    const ProcessResult info = runProcess(QStringLiteral("/usr/bin/pdfinfo"), {pdf});
    const QRegularExpressionMatch size =
        QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info.out);
    EXPECT_TRUE(size.hasMatch()) << info.out.toStdString();
    result.width = size.captured(1).toDouble();
    result.height = size.captured(2).toDouble();
    result.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info.out).captured(1).toInt();
    return result;
}

/// One sheet of a workbook: its name and its cells row by row from row 1,
/// column by column from A, as Python prints them (a number 7 or 10.5, a
/// formula with its "=", an empty cell as "").
struct WorkbookSheet
{
    QString name;
    QList<QStringList> rows;
    /// The cell at row and column from 1 ("" outside the used range).
    QString Cell(int row, int column) const { return rows.value(row - 1).value(column - 1); }
};

/// Every sheet of an .xlsx file, read with openpyxl; empty (and a failure)
/// when it cannot be read.
inline std::vector<WorkbookSheet> ReadWorkbook(const QString &file)
{
    const QString python =
        QFileInfo::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3") : QStringLiteral("python3");
    const ProcessResult read = runProcess(
        python, {QStringLiteral("-c"),
                 QStringLiteral("import json,sys,openpyxl\n"
                                "wb=openpyxl.load_workbook(sys.argv[1])\n"
                                "print(json.dumps([{'name':ws.title,'rows':[['' if v is None else str(v) for v in row]"
                                " for row in ws.iter_rows(values_only=True)]} for ws in wb.worksheets]))"),
                 file});
    std::vector<WorkbookSheet> sheets;
    const QJsonDocument json = QJsonDocument::fromJson(read.out.toUtf8());
    EXPECT_TRUE(read.exitCode == 0 && json.isArray()) << file.toStdString() << ": " << read.err.toStdString();
    for (const QJsonValue &s : json.array()) {
        WorkbookSheet sheet;
        sheet.name = s.toObject().value(QStringLiteral("name")).toString();
        for (const QJsonValue &row : s.toObject().value(QStringLiteral("rows")).toArray()) {
            QStringList cells;
            for (const QJsonValue &cell : row.toArray())
                cells << cell.toString();
            sheet.rows << cells;
        }
        sheets.push_back(sheet);
    }
    return sheets;
}

} // namespace zapra::test
