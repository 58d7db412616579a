/*
 * Checks the spreadsheet reader against workbooks made on the spot by short Python scripts. The
 * fixture skips a test when the Python libraries are not installed; otherwise the test writes
 * files into a temporary directory, reads them with ReadWorkbook and compares cells, displayed
 * text or the reason for a refusal. One table saved in both formats has to read the same, while
 * hand-written packages cover forms that the libraries do not produce. The last tests damage good
 * files, by design and at random, and expect either a workbook or an explanation.
 */
#include "platform/excel/SpreadsheetReader.h"

#include "PythonCheck.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

using namespace zapra::excel;
using zapra::test::runPython;

namespace {

// Passed to CellText as its number format. Fifteen significant digits hide the rounding noise at
// the end of a double, so the product 0.1234 * 1000 in the table shows as 123.4.
QString plainNumber(double value)
{
    return QString::number(value, 'g', 15);
}

// One table, written by openpyxl as .xlsx and by xlwt as .xls, three sheets
// with the table on the second.
const char *const kSameTable = R"(
import sys, datetime, openpyxl, xlwt
rows = [["Mark", "Load", "Date", "Note"],
        ["H-1", 12.5, datetime.date(2024, 3, 1), "x"],
        ["H-2", 1e-6, datetime.date(1999, 12, 31), None],
        ["Grüße", 1.5e17, None, "1,5"],
        [None, 0.1234 * 1000, None, -7]]
wb = openpyxl.Workbook()
wb.active.title = "First"
wb.active["A1"] = "a"
ws = wb.create_sheet("Data")
for r, row in enumerate(rows, 1):
    for c, v in enumerate(row, 1):
        if v is not None:
            ws.cell(row=r, column=c, value=v)
            if isinstance(v, datetime.date):
                ws.cell(row=r, column=c).number_format = "yyyy-mm-dd"
wb.create_sheet("Third")
wb.save(sys.argv[1])
book = xlwt.Workbook(encoding="utf-8")
book.add_sheet("First").write(0, 0, "a")
sheet = book.add_sheet("Data")
dates = xlwt.easyxf(num_format_str="YYYY-MM-DD")
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is None:
            continue
        if isinstance(v, datetime.date):
            sheet.write(r, c, v, dates)
        else:
            sheet.write(r, c, v)
book.add_sheet("Third")
book.save(sys.argv[2])
)";

// A package written by hand: inline and rich strings, a formula with and
// without its stored result, an error, a boolean, dates by built-in and own
// formats and by ISO text, element names with a namespace prefix.
const char *const kHandMade = R"(
import sys, zipfile
ns = 'xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"'
files = {
 "[Content_Types].xml": '<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>',
 "_rels/.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>',
 "xl/workbook.xml": '<?xml version="1.0"?><workbook %s><sheets><sheet name="Only" sheetId="1" r:id="rId7"/></sheets></workbook>' % ns,
 "xl/_rels/workbook.xml.rels": '<?xml version="1.0"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId7" Type="x/worksheet" Target="/xl/worksheets/s.xml"/><Relationship Id="rId8" Type="x/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId9" Type="x/styles" Target="styles.xml"/></Relationships>',
 "xl/sharedStrings.xml": '<?xml version="1.0"?><sst %s><si><t>plain</t></si><si><r><t>ri</t></r><r><rPr><b/></rPr><t>ch</t></r><rPh><t>x</t></rPh></si></sst>' % ns,
 "xl/styles.xml": '<?xml version="1.0"?><styleSheet %s><numFmts count="1"><numFmt numFmtId="164" formatCode="dd/mm/yyyy;@"/><numFmt numFmtId="165" formatCode="0.00&quot;d&quot;"/></numFmts><cellXfs count="4"><xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="164"/><xf numFmtId="165"/></cellXfs></styleSheet>' % ns,
 "xl/worksheets/s.xml": '<?xml version="1.0"?><x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>'
   '<x:row r="1"><x:c r="A1" t="s"><x:v>0</x:v></x:c><x:c r="B1" t="s"><x:v>1</x:v></x:c><x:c r="C1" t="inlineStr"><x:is><x:t>inline</x:t></x:is></x:c></x:row>'
   '<x:row r="2"><x:c r="A2" t="str"><x:f>A1&amp;"!"</x:f><x:v>plain!</x:v></x:c><x:c r="B2"><x:f>1/0</x:f></x:c><x:c r="C2" t="e"><x:v>#DIV/0!</x:v></x:c><x:c r="D2" t="b"><x:v>1</x:v></x:c><x:c r="E2" t="b"><x:v>0</x:v></x:c></x:row>'
   '<x:row r="4"><x:c r="A4" s="1"><x:v>45352</x:v></x:c><x:c r="B4" s="2"><x:v>36525.5</x:v></x:c><x:c r="C4" s="3"><x:v>2.5</x:v></x:c><x:c t="d"><x:v>2024-03-01T00:00:00</x:v></x:c></x:row>'
   '</x:sheetData></x:worksheet>',
}
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    for name, text in files.items():
        z.writestr(name, text)
)";

// Each test gets a fresh temporary directory, removed with the fixture, so the same file names can
// be used in several tests without one seeing the files of another.
class SpreadsheetReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Both libraries are asked for in one import, so the absence of either skips the test. A
        // skip in SetUp also keeps the test body from running.
        if (!zapra::test::pythonHas(QStringLiteral("openpyxl, xlwt")))
            GTEST_SKIP() << "python3-openpyxl and python3-xlwt are needed (scripts/install-deps.sh installs them)";
        ASSERT_TRUE(dir.isValid());
    }
    QString path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    void makeSameTable()
    {
        // The two paths arrive in the script as sys.argv[1] and sys.argv[2], so their order
        // decides which library writes which file.
        const auto r = runPython(QString::fromUtf8(kSameTable), {path("table.xlsx"), path("table.xls")});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    QTemporaryDir dir;
};

// First compares the two workbooks with each other, cell by cell, and then checks some cells
// against known values, since two readers could agree on the same wrong answer.
TEST_F(SpreadsheetReaderTest, XlsxAndXlsOfOneTableReadToIdenticalCells)
{
    makeSameTable();
    QString error;
    const auto xlsx = ReadWorkbook(path("table.xlsx"), error);
    ASSERT_TRUE(xlsx) << error.toStdString();
    const auto xls = ReadWorkbook(path("table.xls"), error);
    ASSERT_TRUE(xls) << error.toStdString();
    const QStringList names{QStringLiteral("First"), QStringLiteral("Data"), QStringLiteral("Third")};
    EXPECT_EQ(xlsx->SheetNames(), names);
    EXPECT_EQ(xls->SheetNames(), names);
    for (size_t s = 0; s < 3; ++s) {
        const TReadSheet &a = xlsx->sheets[s];
        const TReadSheet &b = xls->sheets[s];
        EXPECT_EQ(a.lastRow, b.lastRow) << s;
        EXPECT_EQ(a.lastColumn, b.lastColumn) << s;
        EXPECT_EQ(a.cells.size(), b.cells.size()) << s;
        // Going through one side is enough: the cell counts are equal, and each key of the first
        // sheet must be found in the second, so neither can have a cell that the other lacks.
        for (const auto &[key, cell] : a.cells) {
            const auto other = b.cells.find(key);
            // A key holds the row in its upper 32 bits and the column in the lower ones, which the
            // message takes apart again.
            ASSERT_NE(other, b.cells.end()) << "row " << (key >> 32) << " column " << (key & 0xffffffffu);
            EXPECT_EQ(cell.kind, other->second.kind) << "row " << (key >> 32) << " column " << (key & 0xffffffffu);
            EXPECT_DOUBLE_EQ(cell.number, other->second.number);
            EXPECT_EQ(cell.text, other->second.text);
        }
    }
    const TReadSheet &data = xlsx->sheets[1];
    EXPECT_EQ(data.lastRow, 5);
    EXPECT_EQ(data.lastColumn, 4);
    EXPECT_EQ(data.Cell(4, 1).text, QStringLiteral("Grüße"));
    // The script skips None, so this cell was never written. Asking for it gives an empty cell and
    // not an error, although it lies within the used range.
    EXPECT_EQ(data.Cell(5, 1).kind, TSheetCell::Empty);
    EXPECT_EQ(CellText(data.Cell(2, 3), plainNumber), QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat));
    EXPECT_EQ(CellText(data.Cell(5, 2), plainNumber), QStringLiteral("123.4"));
    EXPECT_EQ(CellText(data.Cell(5, 4), plainNumber), QStringLiteral("-7"));
    // The third sheet has no cells. Rows count from 1, so a last row of 0 means that there are
    // none.
    EXPECT_EQ(xlsx->sheets[2].lastRow, 0);
}

TEST_F(SpreadsheetReaderTest, StringKindsFormulasErrorsBooleansAndDates)
{
    // The package puts its parts together in less usual ways: the sheet is linked by an absolute
    // path and the shared strings by a relative one, and the sheet's elements carry a namespace
    // prefix. Reading it at all depends on handling these.
    const auto r = runPython(QString::fromUtf8(kHandMade), {path("hand.xlsx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QString error;
    const auto book = ReadWorkbook(path("hand.xlsx"), error);
    ASSERT_TRUE(book) << error.toStdString();
    ASSERT_EQ(book->SheetNames(), QStringList{QStringLiteral("Only")});
    const TReadSheet &s = book->sheets[0];
    const QLocale locale;
    // The expected text follows from the markup. B1 joins the runs "ri" and "ch" but leaves out
    // the phonetic "x". The serial 45352 is 1 March 2024, and 36525.5 is noon on 31 December 1999;
    // a time is shown only where the number has a fraction. The last cell of row 4 has no
    // reference of its own and takes the column after C4.
    const struct
    {
        int row, column;
        QString text;
    } cases[] = {
        {1, 1, QStringLiteral("plain")},
        {1, 2, QStringLiteral("rich")},
        {1, 3, QStringLiteral("inline")},
        {2, 1, QStringLiteral("plain!")},
        {2, 2, QString()}, // a formula without its stored result
        {2, 3, QStringLiteral("#DIV/0!")},
        {2, 4, QStringLiteral("True")},
        {2, 5, QStringLiteral("False")},
        {4, 1, locale.toString(QDate(2024, 3, 1), QLocale::ShortFormat)},
        {4, 2, locale.toString(QDate(1999, 12, 31), QLocale::ShortFormat) + QStringLiteral(" 12:00:00")},
        {4, 3, QStringLiteral("2.5")}, // a quoted "d" does not make a date
        {4, 4, locale.toString(QDate(2024, 3, 1), QLocale::ShortFormat)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CellText(s.Cell(c.row, c.column), plainNumber), c.text) << c.row << "," << c.column;
    // Row 3 does not appear in the file, yet it counts in the numbering, so the last row is 4. The
    // last column comes from E2, because row 4 reaches only to D.
    EXPECT_EQ(s.lastRow, 4);
    EXPECT_EQ(s.lastColumn, 5);
}

// openpyxl writes a formula it cannot calculate with an empty stored
// result ("<f>1+1</f><v></v>"); the other empty values are put into its
// sheet beside it: a boolean, a shared text index, a text formula and an
// inline string without a value.
const char *const kEmptyValues = R"(
import sys, zipfile, openpyxl
wb = openpyxl.Workbook()
ws = wb.active
ws.title = "Loads"
ws["A1"] = "=1+1"
ws["B1"] = "after"
ws["C1"] = True
ws["A2"] = 3.5
wb.save(sys.argv[1])
src = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], "w", zipfile.ZIP_DEFLATED) as z:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename == "xl/worksheets/sheet1.xml":
            text = data.decode()
            assert "<f>1+1</f><v></v>" in text, text
            text = text.replace('<c r="C1" t="b"><v>1</v></c>', '<c r="C1" t="b"><v>1</v></c>'
                                '<c r="D1" t="b"><v/></c><c r="E1" t="s"><v></v></c>'
                                '<c r="F1" t="str"><f>B1&amp;""</f><v/></c><c r="G1" t="inlineStr"><is/></c>')
            data = text.encode()
        z.writestr(item, data)
)";

TEST_F(SpreadsheetReaderTest, CellsWithAnEmptyValueReadEmptyAndTheSheetReadsOn)
{
    // The first file is the one openpyxl saved and the second is a copy with four more cells put
    // in. The script asserts that openpyxl still writes the empty result this test is about, and a
    // failed assertion shows up in the exit code.
    const auto r = runPython(QString::fromUtf8(kEmptyValues), {path("openpyxl.xlsx"), path("empty-values.xlsx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Both files share one list of expectations, and the value in row 2 proves that reading went
    // on past the empty ones in row 1.
    for (const char *file : {"openpyxl.xlsx", "empty-values.xlsx"}) {
        QString error;
        const auto book = ReadWorkbook(path(file), error);
        ASSERT_TRUE(book) << file << ": " << error.toStdString();
        const TReadSheet &s = book->sheets[0];
        const struct
        {
            int row, column;
            QString text;
        } cases[] = {
            {1, 1, QString()}, // a formula without its result
            {1, 2, QStringLiteral("after")},
            {1, 3, QStringLiteral("True")},
            {1, 4, QString()}, // an empty boolean
            {1, 5, QString()}, // an empty shared text index
            {1, 6, QString()}, // a text formula without its result
            {1, 7, QString()}, // an inline string without text
            {2, 1, QStringLiteral("3.5")},
        };
        for (const auto &c : cases) {
            // Columns after C have cells only in the patched copy. The string_view makes this a
            // comparison of the characters, where two plain pointers would be compared by address.
            if (c.column > 3 && std::string_view(file) == "openpyxl.xlsx")
                continue;
            EXPECT_EQ(CellText(s.Cell(c.row, c.column), plainNumber), c.text) << file << " " << c.row << "," << c.column;
        }
        EXPECT_EQ(s.lastRow, 2) << file;
    }
}

TEST_F(SpreadsheetReaderTest, ASparseSheetCostsItsValuesNotItsRange)
{
    const auto r = runPython(QStringLiteral("import sys, openpyxl\nwb = openpyxl.Workbook()\nws = wb.active\n"
                                            "ws['A1'] = 1\nws['XFD1048576'] = 'far'\nwb.save(sys.argv[1])\n"),
                             {path("sparse.xlsx")});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    QString error;
    const auto book = ReadWorkbook(path("sparse.xlsx"), error);
    ASSERT_TRUE(book) << error.toStdString();
    const TReadSheet &s = book->sheets[0];
    // XFD1048576 is the last cell of the xlsx grid. With A1 it spans 1048576 * 16384 positions,
    // about 17 billion, so a reader that reserved room for the range could not finish; the two
    // stored cells show that only values are kept.
    EXPECT_EQ(s.lastRow, 1048576);
    EXPECT_EQ(s.lastColumn, 16384);
    EXPECT_EQ(s.cells.size(), 2u);
    EXPECT_EQ(s.Cell(1048576, 16384).text, QStringLiteral("far"));
}

// Each damaged file fails at a different stage, and the message has to say which one. Accepting a
// broken file and refusing it without a fitting reason both count as failures.
TEST_F(SpreadsheetReaderTest, BrokenFilesGiveTheirReason)
{
    makeSameTable();
    QFile::copy(path("table.xlsx"), path("renamed.xls"));
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    QFile xlsx(path("table.xlsx"));
    ASSERT_TRUE(xlsx.open(QIODevice::ReadOnly));
    const QByteArray xlsxBytes = xlsx.readAll();
    QFile xls(path("table.xls"));
    ASSERT_TRUE(xls.open(QIODevice::ReadOnly));
    const QByteArray xlsBytes = xls.readAll();
    write("empty.xlsx", {});
    write("text.xls", "Mark;Load\nH-1;2\n");
    // A zip archive keeps its directory at the end, so the first half alone still begins like a
    // package but cannot be opened as one.
    write("cut.xlsx", xlsxBytes.left(xlsxBytes.size() / 2));
    write("cut.xls", xlsBytes.left(1024));
    // Both files are intact archives, so the fault lies further in. In the first, the sheet Data
    // stops in the middle of its XML; in the second, the workbook still lists that sheet but the
    // part itself is gone.
    const auto bad = runPython(QStringLiteral(R"(
import sys, zipfile
src = zipfile.ZipFile(sys.argv[1])
with zipfile.ZipFile(sys.argv[2], "w") as z:
    for item in src.infolist():
        data = src.read(item.filename)
        if item.filename == "xl/worksheets/sheet2.xml":
            data = data[:len(data) // 2]
        z.writestr(item.filename, data)
with zipfile.ZipFile(sys.argv[3], "w") as z:
    for item in src.infolist():
        if item.filename != "xl/worksheets/sheet2.xml":
            z.writestr(item.filename, src.read(item.filename))
)"),
                               {path("table.xlsx"), path("badxml.xlsx"), path("nosheet.xlsx")});
    ASSERT_EQ(bad.exitCode, 0) << bad.err.toStdString();

    const struct
    {
        const char *file;
        // A fragment that the message must contain, not the whole of it. For cut.xls it is just a
        // full stop, so there the test asks for a sentence without fixing its wording.
        const char *reason;
    } cases[] = {
        {"missing.xlsx", "cannot be opened"},     {"empty.xlsx", "empty"},
        {"text.xls", "neither"},                  {"cut.xlsx", "not a readable workbook"},
        {"cut.xls", "."},                         {"badxml.xlsx", "not valid XML"},
        {"nosheet.xlsx", "missing"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ReadWorkbook(path(c.file), error)) << c.file;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.file << ": " << error.toStdString();
    }
    // A renamed file is read by its content.
    QString error;
    // The file is a package in spite of its .xls name, so it reads only if the content and not the
    // extension chooses the format.
    EXPECT_TRUE(ReadWorkbook(path("renamed.xls"), error)) << error.toStdString();
    // No member is unpacked past the limit.
    TReadLimits small;
    // The same table.xlsx that reads under the default limits is refused here, which shows that
    // the limit causes the refusal and not the file.
    small.maxMemberBytes = 200;
    EXPECT_FALSE(ReadWorkbook(path("table.xlsx"), error, small));
    EXPECT_TRUE(error.contains(QLatin1String("unpacks to more than"))) << error.toStdString();
}

// Damages a good file 150 times for each format. No particular outcome is expected from a run,
// only that the reader returns, with a workbook or with a reason.
TEST_F(SpreadsheetReaderTest, SeededMutationsEndInAWorkbookOrAReason)
{
    makeSameTable();
    for (const char *name : {"table.xlsx", "table.xls"}) {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        // The generator starts anew for each file with a fixed seed, so a run number from a
        // failure message leads to the same damage again as long as the original bytes are the
        // same.
        std::mt19937 random(20241214);
        for (int run = 0; run < 150; ++run) {
            QByteArray bytes = original;
            // Runs 9, 19 and so on up to 149 cut the file short, to anything from nothing to one
            // byte less than its size. The others keep the length and overwrite one to eight
            // bytes.
            if (run % 10 == 9) {
                bytes.truncate(static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size())));
            } else {
                const int changes = 1 + static_cast<int>(random() % 8);
                for (int i = 0; i < changes; ++i)
                    bytes[static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size()))] =
                        static_cast<char>(random() & 0xff);
            }
            // Dropping the five letters of "table" leaves the extension, so the damaged copy keeps
            // the ending of its original.
            const QString mutated = path("mutated") + QString::fromLatin1(name).mid(5);
            QFile out(mutated);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            // Closing writes out what is still buffered; otherwise the reader could open a file
            // that is not yet complete.
            out.close();
            QString error;
            const auto book = ReadWorkbook(mutated, error);
            // A run fails here when there is neither a workbook nor a message, which would leave a
            // user without any explanation.
            EXPECT_TRUE(book.has_value() || !error.isEmpty()) << name << " run " << run;
        }
    }
}

} // namespace
