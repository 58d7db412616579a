/*
 * Runs the export functions on their shared global state: ExcelApp, ExcelWorkbook, ExcelSheet and
 * ExcelWindow, which GetExcelObjects sets up and ReleaseExcelObjects clears. A table travels from
 * TExcelData through TransferToExcelSheet or PutExcelRange into the workbook, and ShowExcel writes
 * that to a file and passes its name to the open hook. The fixture replaces the hook, so no
 * program is started, and turns the message boxes into "type:text" strings that are compared
 * together with the return codes. One test reads the written file back with openpyxl to check it
 * independently.
 */
#include "import/excel/Export2ExcelUtils.h"

#include "../../platform/excel/PythonCheck.h"
#include "common/ZA_MsgDlgBoxs.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

class Export2ExcelUtilsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The objects are global, so whatever an earlier test left is released before this one
        // starts.
        ReleaseExcelObjects();
        // Returning true tells the export that a program took the file. The recorded names are
        // used for reading the file back and for deleting it in TearDown.
        previousHook = zapra::excel::SetOpenFileHook([this](const QString &name) {
            opened << name;
            return true;
        });
    }
    void TearDown() override
    {
        ReleaseExcelObjects();
        // The hook installed in SetUp captures `this`, so it must be gone before the fixture is
        // destroyed.
        zapra::excel::SetOpenFileHook(previousHook);
        for (const QString &name : opened)
            QFile::remove(name);
    }
    int get() { return GetExcelObjects(ExcelApp, ExcelWorkbook, ExcelSheet, ExcelWindow); }
    // Lists the boxes in the order they appeared; comparing the whole list also catches an extra
    // box, not just a wrong text.
    QStringList boxes() const
    {
        QStringList texts;
        for (const auto &r : presenter.Requests())
            texts << QString::number(r.type) + QLatin1Char(':') + r.text;
        return texts;
    }

    TScriptedMessagePresenter presenter;
    TScopedMessagePresenter scope{&presenter};
    zapra::excel::TOpenFileHook previousHook;
    QStringList opened;
};

// The four-digit code of the step is appended directly to this text.
const QString notReady = QStringLiteral("ExcelObjects not initilized! Run GetExcelObjects first!\nZAPRA error code: ");

} // namespace

TEST_F(Export2ExcelUtilsTest, EveryStepBeforeGetExcelObjectsWarnsWithItsCode)
{
    const TExcelData data{{1.0}};
    // Pairs each step with the code it reports. The lambdas give every entry the same call without
    // arguments; two of them capture `data` by reference, which outlives the table.
    const struct
    {
        const char *code;
        std::function<int()> step;
    } cases[] = {
        {"0010", MinimizeExcelWindow},
        {"0020", MaximizeExcelWindow},
        {"0030", AutoFitExcelColumns},
        {"0040", [] { return SetExcelSheetName(QStringLiteral("x")); }},
        {"0050", [&] { return TransferToExcelSheet(QStringLiteral("x"), 1, 1, 1, 1, data); }},
        {"0060", [] { return ShowExcel(); }},
        {"0080", [] { return SelectExcelSheet(1); }},
        {"0090", [&] { return PutExcelRange(1, 1, 1, 1, data); }},
    };
    for (const auto &c : cases) {
        // Boxes add up in the presenter, so without this the second case would also see the first
        // one's warning.
        presenter.Clear();
        EXPECT_EQ(c.step(), 1) << c.code;
        EXPECT_EQ(boxes(), QStringList{QString::number(mtWarning) + QLatin1Char(':') + notReady + QLatin1String(c.code)});
    }
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(Export2ExcelUtilsTest, ColumnLettersAndAddresses)
{
    // One letter covers 26 columns and two letters 26 * 26 = 676 more, so ZZ is column 702 and 703
    // is the first with three letters.
    EXPECT_EQ(ExcelColumnLetters(703), QStringLiteral("AAA"));
    EXPECT_EQ(ExcelCellAddress(3, 7), QStringLiteral("C7"));
    // Addresses take column before row, as first column, first row, last column, last row; column
    // 28 is 26 + 2, hence AB. PutExcelRange orders its numbers differently: first row, last row,
    // first column, last column.
    EXPECT_EQ(ExcelRangeAddress(1, 2, 28, 10), QStringLiteral("A2:AB10"));
}

TEST_F(Export2ExcelUtilsTest, ATableGoesToANewSheetAndIsShown)
{
    ASSERT_EQ(get(), 0);
    EXPECT_TRUE(ExcelObjectsReady);
    EXPECT_EQ(MinimizeExcelWindow(), 0);
    EXPECT_EQ(ExcelWindow->WindowState, xlMinimized);
    EXPECT_EQ(SelectExcelSheet(1), 0); // one sheet only: "more than 1" fails, so a sheet is added
    EXPECT_EQ(ExcelWorkbook->SheetCount(), 2);
    EXPECT_EQ(SelectExcelSheet(2), 0); // exactly two sheets: a third is added and used
    EXPECT_EQ(ExcelWorkbook->SheetCount(), 3);
    EXPECT_EQ(ExcelSheet, 3);
    EXPECT_EQ(SelectExcelSheet(1), 0); // three sheets: the first is used
    // Back on the first sheet, the table below goes there, and that sheet receives the name
    // "Import".
    EXPECT_EQ(ExcelSheet, 1);

    TExcelData data;
    data.push_back({QStringLiteral("Hanger mark"), QStringLiteral("Load")});
    // With the title line this makes 9 lines, which fill rows 2 to 10 exactly; the last one holds
    // 1.5 * 8 = 12.
    for (int i = 1; i <= 8; ++i)
        data.push_back({QStringLiteral("H-%1").arg(i), 1.5 * i});
    presenter.Clear();
    // The rows are passed as 10 and 2 on purpose. They are swapped with a warning, the transfer
    // still returns 0, and the title line lands in row 2.
    EXPECT_EQ(TransferToExcelSheet(QStringLiteral("Import"), 10, 2, 1, 2, data), 0);
    EXPECT_EQ(boxes(), QStringList{QString::number(mtWarning) + QStringLiteral(":FirstRow > LastRow! Values switched!")});
    EXPECT_EQ(ExcelWorkbook->Cell(2, 1).text, QStringLiteral("Hanger mark"));
    EXPECT_EQ(ExcelWorkbook->Cell(10, 2).number, 12.0);
    // 8.43 is Excel's standard column width, so the transfer must have widened the column for its
    // text.
    EXPECT_GT(ExcelWorkbook->ColumnWidth(1), 8.43);
    EXPECT_EQ(MaximizeExcelWindow(), 0);
    EXPECT_EQ(ExcelWindow->WindowState, xlMaximized);
    ASSERT_EQ(ShowExcel(), 0);
    EXPECT_TRUE(ExcelApp->Visible);
    ASSERT_EQ(opened.size(), 1);

    // Placed after the checks on the objects in memory, so these count even where openpyxl is
    // absent; only the reading back is skipped.
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed";
    const auto result = zapra::test::runPython(
        QStringLiteral("import json, sys, openpyxl\nwb = openpyxl.load_workbook(sys.argv[1])\nws = wb['Import']\n"
                       "print(json.dumps({'sheets': wb.sheetnames, 'a1': ws['A1'].value, 'a2': ws['A2'].value,"
                       " 'b10': ws['B10'].value, 'max': ws.max_row}))\n"),
        {opened.front()});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(out[QStringLiteral("sheets")].toArray(),
              (QJsonArray{QStringLiteral("Import"), QStringLiteral("Sheet2"), QStringLiteral("Sheet3")}));
    // The table starts in row 2, so A1 stays empty. A key absent from the output would be
    // undefined and not null, so this also proves that the script reported the cell.
    EXPECT_TRUE(out[QStringLiteral("a1")].isNull());
    EXPECT_EQ(out[QStringLiteral("a2")].toString(), QStringLiteral("Hanger mark"));
    EXPECT_EQ(out[QStringLiteral("b10")].toDouble(), 12.0);
    EXPECT_EQ(out[QStringLiteral("max")].toInt(), 10);

    EXPECT_EQ(ReleaseExcelObjects(), 0);
    EXPECT_FALSE(ExcelObjectsReady);
    EXPECT_EQ(ExcelWorkbook, nullptr);
}

TEST_F(Export2ExcelUtilsTest, FailuresOfTheTransferGiveTheirCodes)
{
    ASSERT_EQ(get(), 0);
    const TExcelData data{{1.0, 2.0}};
    const QString error = QString::number(mtError) + QLatin1Char(':');
    const QString warning = QString::number(mtWarning) + QLatin1Char(':');

    presenter.Clear();
    // Excel does not allow a slash in a sheet name. The naming error ends the transfer with its
    // own code, and no box about the data follows.
    EXPECT_EQ(TransferToExcelSheet(QStringLiteral("bad/name"), 1, 1, 1, 2, data), -99);
    EXPECT_EQ(boxes(), QStringList{error + QStringLiteral("Error while setting Excel Spread Sheet name!\nZAPRA error code: 0100")});

    presenter.Clear();
    // The first row lies one beyond the limit of 1048576, so nothing can be placed. The range
    // check names the reason in one box, and the transfer adds a second with its own code.
    EXPECT_EQ(TransferToExcelSheet(QStringLiteral("Rows"), 1048577, 1048578, 1, 2, data), -201);
    EXPECT_EQ(boxes(), (QStringList{error + QStringLiteral("FirstRow > 1048576 (Excel MaxRowCount)! No data transferred!"),
                                    error + QStringLiteral("Error while transferring data to Excel!\nZAPRA error code: 0200")}));

    presenter.Clear();
    // Called directly, the range function returns 1 and shows only its own box; the code 0200
    // above comes from the transfer around it.
    EXPECT_EQ(PutExcelRange(1, 1, 16385, 16386, data), 1);
    EXPECT_EQ(boxes(), QStringList{error + QStringLiteral("FirstCol > 16384 (Excel MaxColCount)! No data transferred!")});

    presenter.Clear();
    // Here only the ends lie beyond the limits, so they are cut back with warnings and the call
    // succeeds. Rows 1048576 to 1048576 and columns 16384 to 16384 remain: a single cell, which
    // takes the first value 1.0, while 2.0 has no place.
    EXPECT_EQ(PutExcelRange(1048576, 1048577, 16384, 16385, data), 0);
    EXPECT_EQ(boxes(), (QStringList{warning + QStringLiteral("LastRow > 1048576 (Excel MaxRowCount)! LastRow set to 1048576!"),
                                    warning + QStringLiteral("LastCol > 16384 (Excel MaxColCount)! LastCol set to 16384!")}));
    EXPECT_EQ(ExcelWorkbook->Cell(1048576, 16384).number, 1.0);

    // No program opens the workbook: it is written all the same, kept in the
    // user's folder under its name, and one information box says where; no
    // error follows.
    presenter.Clear();
    QTemporaryDir documents;
    const QString keptBefore = zapra::excel::SetKeptWorkbookFolder(documents.path());
    // Replaces only the active hook; `previousHook` still holds the one from before the fixture,
    // so TearDown restores the right one.
    zapra::excel::SetOpenFileHook([](const QString &) { return false; });
    EXPECT_EQ(ShowExcel(QStringLiteral("Import protocol")), 0);
    // Restored before the checks, so that a failing assertion cannot leave the global folder
    // pointing to a deleted directory.
    zapra::excel::SetKeptWorkbookFolder(keptBefore);
    const QString kept = QDir(documents.path()).filePath(QStringLiteral("Import protocol.xlsx"));
    EXPECT_EQ(ExcelApp->ShownFile, kept);
    EXPECT_TRUE(QFile::exists(kept));
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().type, mtInformation);
    EXPECT_TRUE(presenter.Requests().front().text.contains(QDir::toNativeSeparators(kept)))
        << presenter.Requests().front().text.toStdString();

    // A file that cannot be written: its reason in an error box.
    presenter.Clear();
    // On Linux /proc is a virtual file system in which no folder can be created, so the writing
    // fails whatever rights the user has.
    zapra::excel::SetKeptWorkbookFolder(QStringLiteral("/proc/zapra-cannot-be-here"));
    EXPECT_EQ(ShowExcel(), -1);
    zapra::excel::SetKeptWorkbookFolder(keptBefore);
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().type, mtError);
}
