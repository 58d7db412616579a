/*
 * Tests the workbook both in memory and through saved files, which a Python script reads back with
 * openpyxl and prints for comparison; these parts are skipped when openpyxl is absent. Cell
 * writes, naming, fitting and panes act on the active sheet, so their order relative to AddSheet
 * matters. Some tests swap process-wide settings such as the open hook, the kept folder, PATH or
 * the locale, and put the former values back because other tests in the same process would see
 * them.
 */
#include "platform/excel/Workbook.h"

#include "PythonCheck.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <QLocale>

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>

using namespace zapra::excel;
using zapra::test::runPython;

// Column letters count like digits without a zero: after Z (26) comes AA (27), after ZZ (26 * 26 +
// 26 = 702) comes AAA. XFD = 24 * 676 + 6 * 26 + 4 = 16384 is the last column of a sheet. Each
// pair is checked in both directions.
TEST(ExcelWorkbook, ColumnLettersAndNumbers)
{
    const struct
    {
        int column;
        const char *letters;
    } cases[] = {{1, "A"}, {26, "Z"}, {27, "AA"}, {52, "AZ"}, {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {16384, "XFD"}};
    for (const auto &c : cases) {
        EXPECT_EQ(ColumnLetters(c.column), QLatin1String(c.letters)) << c.column;
        EXPECT_EQ(ColumnNumber(QLatin1String(c.letters)), c.column) << c.letters;
    }
    // Column first, then row: 3 gives C. PutRange and the cell setters take the row first, so
    // swapped arguments compile without a warning.
    EXPECT_EQ(CellAddress(3, 7), QStringLiteral("C7"));
    // XFE would be column 16385, one past the edge; 0 is the answer for text that names no column.
    EXPECT_EQ(ColumnNumber(QStringLiteral("XFE")), 0);
    EXPECT_EQ(ColumnNumber(QStringLiteral("A1")), 0);
}

// Bracketed numbers are offsets from the cell holding the formula, a bare R or C is its own row or
// column, and plain numbers are absolute. In row 9, column 5, R[-6]C:R[-2]C is rows 3 to 7 of
// column E. Quoted text must pass unchanged even when it looks like a reference.
TEST(ExcelWorkbook, R1C1FormulasBecomeA1)
{
    const struct
    {
        const char *formula;
        int row, column;
        const char *expected;
    } cases[] = {
        {"=SUM(R[-6]C:R[-2]C)", 9, 5, "=SUM(E3:E7)"},
        {"=R1C1+RC[-1]", 2, 3, "=A1+B2"},
        {"=ROUND(RC[-1],2)", 1, 2, "=ROUND(A1,2)"},
        {"=\"R1C1\"&R2C2", 1, 1, "=\"R1C1\"&B2"},
        {"=SUM(R[-1]C)", 1, 1, "=SUM(R[-1]C)"}, // above row 1: left as written
    };
    for (const auto &c : cases)
        EXPECT_EQ(R1C1ToA1(QLatin1String(c.formula), c.row, c.column), QLatin1String(c.expected)) << c.formula;
}

// AddSheet returns the new sheet's number, counted from 1, and makes that sheet active.
// SetSheetName renames the active sheet and returns an empty string on success, otherwise the
// reason.
TEST(ExcelWorkbook, SheetsAreAddedAndNamedByTheSpreadsheetRules)
{
    TWorkbook book;
    EXPECT_EQ(book.SheetCount(), 1);
    EXPECT_EQ(book.SheetName(1), QStringLiteral("Sheet1"));
    EXPECT_EQ(book.AddSheet(), 2);
    EXPECT_EQ(book.ActiveSheet(), 2);
    EXPECT_EQ(book.SheetName(2), QStringLiteral("Sheet2"));
    EXPECT_TRUE(book.SetSheetName(QStringLiteral("Import")).isEmpty());
    // One name for each rule: not empty, no slash, no square brackets, no apostrophes at the ends,
    // not the reserved word History in whatever case, and at most 31 characters (the last has 32).
    for (const char *bad : {"", "a/b", "x[1]", "'quoted'", "history", "0123456789012345678901234567890X"})
        EXPECT_FALSE(book.SetSheetName(QString::fromUtf8(bad)).isEmpty()) << bad;
    ASSERT_TRUE(book.SelectSheet(1));
    EXPECT_FALSE(book.SetSheetName(QStringLiteral("IMPORT")).isEmpty()); // taken, whatever the case
    EXPECT_FALSE(book.SelectSheet(3));
    EXPECT_EQ(book.AddSheet(), 3);
    EXPECT_EQ(book.SheetName(3), QStringLiteral("Sheet3"));
}

// A start in row 0 is refused, as rows count from 1. A start inside the sheet is accepted and only
// the overhang is dropped: 1.0 and 2.0 land in the last two columns, while 3.0 and the second row
// with 4.0 fall outside.
TEST(ExcelWorkbook, RangesAreCutAtTheSheetEdge)
{
    TWorkbook book;
    EXPECT_FALSE(book.PutRange(0, 1, {{1.0}}));
    ASSERT_TRUE(book.PutRange(MaxRows, MaxColumns - 1, {{1.0, 2.0, 3.0}, {4.0}}));
    EXPECT_EQ(book.Cell(MaxRows, MaxColumns).number, 2.0);
    EXPECT_EQ(book.Cell(MaxRows, MaxColumns - 1).kind, TCellValue::Number);
    book.SetValue(MaxRows, MaxColumns, QVariant());
    EXPECT_EQ(book.Cell(MaxRows, MaxColumns).kind, TCellValue::Empty);
}

TEST(ExcelWorkbook, OpenpyxlReadsBackWhatIsWritten)
{
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh installs it)";
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("out.xlsx"));
    TWorkbook book;
    ASSERT_TRUE(book.SetSheetName(QStringLiteral("Hangers")).isEmpty());
    book.PutRange(1, 1, {{QStringLiteral("Hanger mark"), QStringLiteral("Load")},
                         {QStringLiteral("H-1"), 12.5},
                         {QStringLiteral("H-2 with a much longer mark than the column title"), 7},
                         {QStringLiteral("Grüße Ø"), -0.001}});
    book.SetFormulaR1C1(5, 2, QStringLiteral("=SUM(R[-3]C:R[-1]C)"));
    // Fitting measures the cells, so it comes after they are filled, and before AddSheet, which
    // would turn it to the empty second sheet.
    book.AutoFitColumns();
    // Holds one row and one column still; openpyxl reports this as B2, the first cell that
    // scrolls.
    book.FreezePanes(1, 1);
    book.AddSheet();
    // The last cell of a sheet. Reading it back as XFD1048576 pins both limits, column 16384 and
    // row 1048576.
    book.SetNumber(MaxRows, MaxColumns, 42);
    book.SplitPanes(2, 0);
    ASSERT_EQ(book.SaveAs(file), QString());

    const auto result = runPython(QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
out = {"sheets": wb.sheetnames}
ws = wb["Hangers"]
out["cells"] = [[type(c.value).__name__, c.value] for row in ws.iter_rows(min_row=1, max_row=5, max_col=2) for c in row]
out["widthA"] = ws.column_dimensions["A"].width
out["widthB"] = ws.column_dimensions["B"].width
out["freeze"] = ws.freeze_panes
ws2 = wb["Sheet2"]
out["far"] = ws2["XFD1048576"].value
out["split"] = ws2.sheet_view.pane.ySplit if ws2.sheet_view.pane else None
print(json.dumps(out))
)"),
                                  {file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
    EXPECT_EQ(out[QStringLiteral("sheets")].toArray(), (QJsonArray{QStringLiteral("Hangers"), QStringLiteral("Sheet2")}));
    // Cells arrive row by row, two columns each, so the index is (row - 1) * 2 + column - 1: 3 is
    // B2, 6 is A4, 9 is B5. Each entry is a pair of Python type name and value.
    const QJsonArray cells = out[QStringLiteral("cells")].toArray();
    ASSERT_EQ(cells.size(), 10);
    const auto cell = [&](int i) { return cells[i].toArray(); };
    EXPECT_EQ(cell(0)[1].toString(), QStringLiteral("Hanger mark"));
    EXPECT_EQ(cell(3)[0].toString(), QStringLiteral("float"));
    EXPECT_DOUBLE_EQ(cell(3)[1].toDouble(), 12.5);
    EXPECT_EQ(cell(5)[0].toString(), QStringLiteral("int"));
    EXPECT_EQ(cell(6)[1].toString(), QStringLiteral("Grüße Ø"));
    EXPECT_DOUBLE_EQ(cell(7)[1].toDouble(), -0.001);
    EXPECT_EQ(cell(9)[1].toString(), QStringLiteral("=SUM(B2:B4)"));
    EXPECT_GT(out[QStringLiteral("widthA")].toDouble(), 40.0);
    EXPECT_LT(out[QStringLiteral("widthB")].toDouble(), out[QStringLiteral("widthA")].toDouble());
    EXPECT_EQ(out[QStringLiteral("freeze")].toString(), QStringLiteral("B2"));
    EXPECT_EQ(out[QStringLiteral("far")].toInt(), 42);
    EXPECT_GT(out[QStringLiteral("split")].toDouble(), 0.0);
}

// Numbers inside an .xlsx file use a decimal point whatever the session's language. The same
// workbook is therefore filled and saved under a C and a German locale, and its values, widths,
// split and margin are read back each time.
TEST(ExcelWorkbook, NumbersAreWrittenInTheFilesNotationInEverySessionLanguage)
{
    if (!zapra::test::pythonHas(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh installs it)";
    // Copied into a string, because the next setlocale call may overwrite what the returned
    // pointer refers to.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
        std::setlocale(LC_ALL, before.c_str());
        GTEST_SKIP() << "the German locale is not installed (scripts/install-deps.sh makes it)";
    }
    std::setlocale(LC_ALL, before.c_str());
    // Qt's default locale is a setting apart from the C library's, so both are switched and both
    // restored.
    const QLocale defaultBefore;
    struct Session
    {
        const char *cLocale;
        QLocale numbers;
        const char *decimal; ///< as the C library prints in that session
    } sessions[] = {{"C.UTF-8", QLocale::c(), "6.07"},
                    {"de_DE.UTF-8", QLocale(QLocale::German, QLocale::Germany), "6,07"}};
    for (const Session &session : sessions) {
        SCOPED_TRACE(session.cLocale);
        ASSERT_TRUE(std::setlocale(LC_ALL, session.cLocale));
        QLocale::setDefault(session.numbers);
        char printed[16];
        // Shows that the switch took effect; otherwise the German round could pass while still
        // printing points.
        std::snprintf(printed, sizeof printed, "%.2f", 6.07);
        EXPECT_STREQ(printed, session.decimal) << "the session's own notation";

        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("numbers.xlsx"));
        TWorkbook book;
        book.PutRange(1, 1, {{QStringLiteral("Weight"), QStringLiteral("Pipe diameter of the clamp")},
                             {6.07, 114.3},
                             {-0.001, 1234567.125}});
        // Stands in A4 and sums A2:A3: 6.07 - 0.001 = 6.069, the last expected value.
        book.SetFormulaR1C1(4, 1, QStringLiteral("=SUM(R[-2]C:R[-1]C)"));
        book.AutoFitColumns();
        book.SplitPanes(1, 1);
        book.AddSheet();
        book.SetNumber(1, 1, 0.5);
        book.FreezePanes(1, 0);
        // Only held here: a failing ASSERT leaves the test at once, so both locales are put back
        // before the result is checked.
        const QString saved = book.SaveAs(file);
        std::setlocale(LC_ALL, before.c_str());
        QLocale::setDefault(defaultBefore);
        ASSERT_EQ(saved, QString());

        const auto result = runPython(QStringLiteral(R"(
import json, sys, openpyxl
wb = openpyxl.load_workbook(sys.argv[1], data_only=True)
ws = wb.worksheets[0]
print(json.dumps({"values": [c.value for row in ws.iter_rows(min_row=2, max_row=4, max_col=2) for c in row],
                  "widths": [ws.column_dimensions["A"].width, ws.column_dimensions["B"].width],
                  "split": ws.sheet_view.pane.xSplit,
                  "margin": ws.page_margins.left,
                  "second": wb.worksheets[1]["A1"].value}))
)"),
                                      {file});
        ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
        const QJsonObject out = QJsonDocument::fromJson(result.out.toUtf8()).object();
        const QJsonArray values = out[QStringLiteral("values")].toArray();
        ASSERT_EQ(values.size(), 6);
        // Five values for six cells, since B4 is empty. The script loads with data_only, which
        // gives stored values, so 6.069 is there only if saving worked out the sum.
        const double expected[] = {6.07, 114.3, -0.001, 1234567.125, 6.069};
        for (int i = 0; i < 5; ++i)
            EXPECT_DOUBLE_EQ(values[i].toDouble(), expected[i]) << i;
        const QJsonArray widths = out[QStringLiteral("widths")].toArray();
        // The writer stores widths on whole pixels: near the ones asked for.
        EXPECT_NEAR(widths[0].toDouble(), book.ColumnWidth(1, 1), 1.0);
        EXPECT_NEAR(widths[1].toDouble(), book.ColumnWidth(1, 2), 1.0);
        // A whole number has no decimal separator, so such a width would prove nothing about the
        // notation.
        EXPECT_NE(book.ColumnWidth(1, 2), std::floor(book.ColumnWidth(1, 2))) << "a width with decimals";
        EXPECT_GT(out[QStringLiteral("split")].toDouble(), 0.0);
        EXPECT_DOUBLE_EQ(out[QStringLiteral("margin")].toDouble(), 0.7);
        EXPECT_DOUBLE_EQ(out[QStringLiteral("second")].toDouble(), 0.5);
    }
}

// FormulaValue works out a plain SUM of cells and ranges and gives 0 for the other formulas tried
// here. Rows 2 to 6 of column E hold 12.5, a text, 7.25, nothing and -0.75, which makes 19.
TEST(ExcelWorkbook, SumsCarryTheirValuesForReadersThatDoNotCalculate)
{
    TWorkbook book;
    // The empty inner list still takes up row 5, so -0.75 lands in E6.
    book.PutRange(2, 5, {{12.5}, {QStringLiteral("O/R*")}, {7.25}, {}, {-0.75}});
    book.SetNumber(3, 6, 100.0);
    struct Case
    {
        const char *formula;
        double value;
    } cases[] = {
        {"=SUM(E2:E6)", 19.0},        // texts and empty cells do not count
        {"=SUM(E6:E2)", 19.0},        // corners in any order
        {"=SUM(E2:F3)", 112.5},       // a block
        {"=SUM(E2,E4,F3)", 119.75},   // single cells
        {"=sum($E$2:$E$4)", 19.75},   // absolute references, any case
        {"=SUM(G1:G9)", 0.0},         // nothing there
        {"=AVERAGE(E2:E6)", 0.0},     // not a sum: left to the reader
        {"=SUM(E2:E6)*2", 0.0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(book.FormulaValue(1, QString::fromLatin1(c.formula)), c.value) << c.formula;
    // An unknown sheet gives 0 too, so a caller cannot tell it from a sum that really is zero.
    EXPECT_DOUBLE_EQ(book.FormulaValue(2, QStringLiteral("=SUM(E2:E6)")), 0.0) << "no such sheet";

    if (!zapra::test::pythonHas(QStringLiteral("openpyxl")))
        GTEST_SKIP() << "python3-openpyxl is not installed (scripts/install-deps.sh installs it)";
    // Written with the file: a reader that takes the stored values (as a
    // spreadsheet that does not calculate on opening) sees the sum, not 0.
    book.SetFormulaR1C1(8, 5, QStringLiteral("=SUM(R[-6]C:R[-2]C)"));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sums.xlsx"));
    ASSERT_EQ(book.SaveAs(file), QString());
    // Loads the file twice: by default openpyxl gives the formula's text, with data_only the value
    // stored beside it. From E8, R[-6] to R[-2] is E2:E6.
    const auto result = runPython(QStringLiteral("import sys, openpyxl\n"
                                                 "print(openpyxl.load_workbook(sys.argv[1])['Sheet1']['E8'].value)\n"
                                                 "print(openpyxl.load_workbook(sys.argv[1], data_only=True)['Sheet1']['E8'].value)"),
                                  {file});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_EQ(result.out.trimmed().split(u'\n'), (QStringList{QStringLiteral("=SUM(E2:E6)"), QStringLiteral("19")}));
}

// Present writes to the temporary folder and hands that file to the open hook. When the hook
// returns true the file stays there; when it returns false the workbook ends up in the kept folder
// under a readable name.
TEST(ExcelWorkbook, PresentOpensOrKeepsTheWorkbookUnderItsNameInTheUsersFolder)
{
    QTemporaryDir documents;
    // This subfolder does not exist yet, so Present has to make it. The call returns the former
    // setting, needed again at the end.
    const QString before = SetKeptWorkbookFolder(documents.filePath(QStringLiteral("Documents")));
    bool opens = true;
    QStringList handed;
    // Captures by reference, so changing opens later changes the answer of the installed hook. The
    // hook must be replaced before these locals go out of scope.
    const TOpenFileHook previous = SetOpenFileHook([&](const QString &name) {
        handed << name;
        return opens;
    });
    TWorkbook book;
    ASSERT_TRUE(book.SetSheetName(QStringLiteral("Hanger data list")).isEmpty());
    book.SetText(1, 1, QStringLiteral("x"));

    // A program opens it: it goes there from the temporary folder.
    const TShowResult opened = book.Present();
    EXPECT_TRUE(opened.error.isEmpty());
    EXPECT_TRUE(opened.opened);
    EXPECT_EQ(handed, QStringList{opened.fileName});
    EXPECT_TRUE(opened.fileName.startsWith(QDir::tempPath()));
    QFile::remove(opened.fileName);

    // None: kept in the user's folder (made when missing) under the sheet's
    // name or the one given, never over an earlier one; characters a file
    // name cannot hold become blanks.
    opens = false;
    // The order counts: the first case leaves a file behind, so the second, with the same name,
    // becomes (2). In "Summary: 3/4" the colon and the blank after it become one blank. "../.."
    // leaves nothing usable and gives the fallback name, inside the same folder.
    struct Case
    {
        QString name;
        QString file;
    } cases[] = {{QString(), QStringLiteral("Hanger data list.xlsx")},
                 {QString(), QStringLiteral("Hanger data list (2).xlsx")},
                 {QStringLiteral("Summary: 3/4"), QStringLiteral("Summary 3 4.xlsx")},
                 {QStringLiteral("../.."), QStringLiteral("ZAPRA.xlsx")}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        handed.clear();
        const TShowResult kept = book.Present(c.name);
        EXPECT_TRUE(kept.error.isEmpty()) << kept.error.toStdString();
        EXPECT_FALSE(kept.opened);
        EXPECT_EQ(kept.fileName, documents.filePath(QStringLiteral("Documents/") + c.file));
        EXPECT_TRUE(QFile::exists(kept.fileName));
        ASSERT_EQ(handed.size(), 1);
        EXPECT_FALSE(QFile::exists(handed.front())) << "nothing is left in the temporary folder";
    }

    // A folder that cannot be made: the reason, nothing written.
    SetKeptWorkbookFolder(QStringLiteral("/proc/zapra-cannot-be-here"));
    // The hook still returns false, so Present tries to keep the file, and /proc takes no new
    // folders.
    const TShowResult refused = book.Present();
    EXPECT_FALSE(refused.error.isEmpty());
    EXPECT_TRUE(refused.fileName.isEmpty());
    SetOpenFileHook(previous);
    SetKeptWorkbookFolder(before);
    // An empty setting stands for the user's documents folder, so the getter returns that path
    // instead.
    EXPECT_EQ(KeptWorkbookFolder(), before.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                                                     : before);
}

// An unchanged workbook still gets a new file for each call, so a program that has the first one
// open does not find it overwritten. The hook reports success, which leaves both files for the
// test to remove.
TEST(ExcelWorkbook, EveryPresentWritesANewFileAndHandsThatToTheDesktop)
{
    QStringList opened;
    const TOpenFileHook previous = SetOpenFileHook([&](const QString &name) {
        opened << name;
        return true;
    });
    TWorkbook book;
    book.SetText(1, 1, QStringLiteral("x"));
    const TShowResult first = book.Present();
    const TShowResult second = book.Present();
    SetOpenFileHook(previous);
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened, (QStringList{first.fileName, second.fileName}));
    EXPECT_NE(first.fileName, second.fileName);
    EXPECT_TRUE(first.fileName.endsWith(QLatin1String(".xlsx")));
    EXPECT_TRUE(QFile::exists(first.fileName));
    for (const QString &name : {first.fileName, second.fileName})
        QFile::remove(name);
}

namespace {

/// Stands for the desktop's opener (xdg-open): it takes every file, as
/// xdg-open starts whether or not a program for the file follows.
class TDesktopOpenerStandIn : public QObject
{
    Q_OBJECT
public:
    QStringList opened;
public slots:
    // Qt finds this slot by its name at run time and passes one QUrl, so a rename would still
    // compile. Q_OBJECT in a .cpp file needs the .moc include at the end.
    void open(const QUrl &url) { opened << url.toLocalFile(); }
};

} // namespace

// With an empty hook, Present asks xdg-mime for a default program and, given one, goes through
// QDesktopServices. The first call gets an empty answer and keeps the file; the second gets a
// program and hands the file over.
TEST(ExcelWorkbook, PresentAsksTheDesktopForAProgramAndKeepsTheFileWithoutOne)
{
    // xdg-mime first on PATH, answering what the desktop's table holds.
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    QFile script(bin.filePath(QStringLiteral("xdg-mime")));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // Logs its arguments for the check at the end and answers with whatever FAKE_DEFAULT_PROGRAM
    // holds at that moment.
    script.write(QStringLiteral("#!/bin/sh\necho \"$@\" >> '%1/asked'\nprintf '%s' \"$FAKE_DEFAULT_PROGRAM\"\n")
                     .arg(bin.path())
                     .toUtf8());
    script.close();
    // Without the execute bit the search along PATH would pass over this script.
    script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toUtf8() + ':' + path);
    TDesktopOpenerStandIn opener;
    // Catches file URLs inside this process, so no real program starts. It has to be unset while
    // opener still exists.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    const TOpenFileHook previous = SetOpenFileHook({});
    QTemporaryDir documents;
    const QString keptBefore = SetKeptWorkbookFolder(documents.path());

    TWorkbook book;
    book.SetText(1, 1, QStringLiteral("x"));
    qputenv("FAKE_DEFAULT_PROGRAM", "");
    const TShowResult kept = book.Present(QStringLiteral("Hanger mark list"));
    qputenv("FAKE_DEFAULT_PROGRAM", "spreadsheet.desktop");
    const TShowResult shown = book.Present(QStringLiteral("Hanger mark list"));

    // Everything global goes back before the checks, as a failed ASSERT below would skip the rest.
    SetOpenFileHook(previous);
    SetKeptWorkbookFolder(keptBefore);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    qputenv("PATH", path);
    qunsetenv("FAKE_DEFAULT_PROGRAM");

    // Without a program: kept in the user's folder under its name, as every
    // workbook the program writes.
    EXPECT_TRUE(kept.error.isEmpty()) << kept.error.toStdString();
    EXPECT_FALSE(kept.opened);
    EXPECT_EQ(kept.fileName, QDir(documents.path()).filePath(QStringLiteral("Hanger mark list.xlsx")));
    EXPECT_TRUE(QFile::exists(kept.fileName)) << "the workbook stays where the result says";
    EXPECT_TRUE(shown.error.isEmpty()) << shown.error.toStdString();
    EXPECT_TRUE(shown.opened);
    EXPECT_EQ(opener.opened, QStringList{shown.fileName}) << "only a file the desktop has a program for is handed over";
    QFile asked(bin.filePath(QStringLiteral("asked")));
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    // Two equal lines, one question for each call of Present.
    EXPECT_EQ(QString::fromUtf8(asked.readAll()).split(u'\n', Qt::SkipEmptyParts),
              QStringList(2, QStringLiteral("query default application/vnd.openxmlformats-officedocument.spreadsheetml.sheet")));
    QFile::remove(shown.fileName);
}

// SaveAs does not make the missing folder; the failure comes back as text, where success gives an
// empty string.
TEST(ExcelWorkbook, AnUnwritableFileGivesItsReason)
{
    TWorkbook book;
    book.SetNumber(1, 1, 1);
    EXPECT_FALSE(book.SaveAs(QStringLiteral("/nonexistent-folder/x.xlsx")).isEmpty());
}

#include "tst_Workbook.moc"
