/*
 * Writes one small workbook as xlsx and as xls with a Python script and checks that TExcelImpObj
 * turns both into the same text table. The fixture creates the files in a temporary directory,
 * puts a scripted sheet dialog in place of the real one and collects message boxes in a presenter.
 * A reader opens its file in the constructor, takes the sheet in SetOptions and fills its table in
 * ReadData, so the tests call them in that order. The import options are globals, which the
 * fixture resets before and after a test.
 */
#include "import/excel/ExcelImpObj.h"
#include "import/excel/ImportReaders.h"

#include "../../platform/excel/PythonCheck.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "import/ImportOpt.h"

#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <random>

namespace {

/// Records what the information dialog was given and answers OK, with a
/// sheet chosen by the test when `choose` is set.
class TSheetDialog : public IImportDialogs
{
public:
    TImportInformation given;
    // A negative value keeps the sheet the reader preselected; 0 and above is a zero-based index
    // into the choices.
    int choose = -1;
    bool ShowInformation(TImportInformation &information) override
    {
        // The copy is taken before the choice is overwritten, so `given.choice` shows the reader's
        // own preselection and not the test's answer.
        given = information;
        if (choose >= 0)
            information.choice = choose;
        return true;
    }
};

// Both libraries write the same three sheets: openpyxl counts rows and columns from 1, xlwt from
// 0, so "C1" and (0, 2) are the same cell. None is not written at all, which leaves real gaps in
// the last row. Dates need a date number format, because a workbook stores them as plain numbers.
// The first argument is the xlsx path, the second the xls path.
const char *const kWorkbooks = R"(
import sys, datetime, openpyxl, xlwt
rows = [["Mark", "Load", "Date", "Note"],
        ["H-1,5", 12.5, datetime.date(2024, 3, 1), "1,5"],
        ["H-2", 0.1234 * 1000, None, None]]
wb = openpyxl.Workbook()
wb.active.title = "Data"
for r, row in enumerate(rows, 1):
    for c, v in enumerate(row, 1):
        if v is not None:
            wb.active.cell(row=r, column=c, value=v)
            if isinstance(v, datetime.date):
                wb.active.cell(row=r, column=c).number_format = "yyyy-mm-dd"
wb.create_sheet("Titles")["C1"] = "only titles"
wb.create_sheet("Third")
wb.save(sys.argv[1])
book = xlwt.Workbook(encoding="utf-8")
s = book.add_sheet("Data")
for r, row in enumerate(rows):
    for c, v in enumerate(row):
        if v is not None:
            s.write(r, c, v, xlwt.easyxf(num_format_str="YYYY-MM-DD") if isinstance(v, datetime.date) else xlwt.Style.default_style)
book.add_sheet("Titles").write(0, 2, "only titles")
book.add_sheet("Third")
book.save(sys.argv[2])
)";

class ExcelReaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!zapra::test::pythonHas(QStringLiteral("openpyxl, xlwt")))
            GTEST_SKIP() << "python3-openpyxl and python3-xlwt are needed";
        ResetImportOptions();
        previous = SetImportDialogs(&dialog);
        xlsx = dir.filePath(QStringLiteral("book.xlsx"));
        xls = dir.filePath(QStringLiteral("book.xls"));
        // The list order must match sys.argv[1] and sys.argv[2] in the script. A failed script
        // ends SetUp with a fatal failure, so the test body does not run on absent files.
        const auto r = zapra::test::runPython(QString::fromUtf8(kWorkbooks), {xlsx, xls});
        ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    }
    void TearDown() override
    {
        // The global dialog pointer refers to a member of this fixture and must be put back before
        // the fixture is destroyed.
        SetImportDialogs(previous);
        ResetImportOptions();
    }
    // Flattens the table row by row so that it compares with one list; rows and columns of a
    // reader count from 1.
    static QStringList table(const TImportObject &reader)
    {
        QStringList cells;
        for (int r = 1; r <= reader.Rows(); ++r)
            for (int c = 1; c <= reader.Cols(); ++c)
                cells << reader.Cells(r, c);
        return cells;
    }

    QTemporaryDir dir;
    QString xlsx;
    QString xls;
    TSheetDialog dialog;
    IImportDialogs *previous = nullptr;
    TScriptedMessagePresenter presenter;
    // Declared after `presenter` because it takes its address; members are destroyed in reverse
    // order, so the scope ends while the presenter still exists.
    TScopedMessagePresenter scope{&presenter};
};

} // namespace

TEST_F(ExcelReaderTest, BothFormatsReadToTheSameTableWithTitles)
{
    ImpOpt_ExcelFieldNamesInFirstRow = true;
    ImpOpt_ExcelSheetNo = 5; // beyond the three sheets: the first is preselected
    // With a comma as separator the text "1,5" is expected as "1.5", while "H-1,5" is no number
    // and has to keep its comma.
    ImpOpt_ExcelDecimalSeparator = QLatin1Char(',');
    // The expected date is built with the default locale's short format, so the test does not
    // depend on the regional settings of the machine.
    const QString date = QLocale().toString(QDate(2024, 3, 1), QLocale::ShortFormat);
    // Two rows of four cells; the two None values of the last row appear as empty strings, so the
    // row keeps its full width.
    const QStringList expected = {"H-1,5", "12.5", date, "1.5", "H-2", "123.4", "", ""};
    for (const QString &file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        TExcelImpObj reader(file);
        EXPECT_EQ(reader.TypeName(), QStringLiteral("Excel"));
        ASSERT_TRUE(reader.SetOptions());
        EXPECT_EQ(dialog.given.choices, (QStringList{"Data", "Titles", "Third"}));
        EXPECT_EQ(dialog.given.choice, 0);
        EXPECT_TRUE(dialog.given.firstRow);
        EXPECT_TRUE(ImpOpt_ImportFileInfo.startsWith(QLatin1String("EXCEL ")));
        ASSERT_TRUE(reader.ReadData());
        EXPECT_EQ(reader.FieldAssociation(), (QStringList{"Mark", "Load", "Date", "Note"}));
        EXPECT_TRUE(reader.FormatKnown());
        // Three rows are filled in the sheet, and the first one went into the field names.
        EXPECT_EQ(reader.Rows(), 2);
        EXPECT_EQ(reader.Cols(), 4);
        EXPECT_EQ(table(reader), expected);
    }
    EXPECT_TRUE(presenter.Requests().empty());
}

TEST_F(ExcelReaderTest, ALastCellInRowOneWithTitlesGivesNoRows)
{
    ImpOpt_ExcelFieldNamesInFirstRow = true;
    // "Titles" has its only cell in C1. The title row takes up the whole sheet, leaving 0 rows,
    // and the empty columns A and B still count as two empty names before "only titles".
    dialog.choose = 1;
    TExcelImpObj reader(xlsx);
    ASSERT_TRUE(reader.SetOptions());
    EXPECT_EQ(reader.SheetIndex(), 1);
    ASSERT_TRUE(reader.ReadData());
    EXPECT_EQ(reader.Rows(), 0);
    EXPECT_EQ(reader.FieldAssociation(), (QStringList{"", "", "only titles"}));

    // Without a title row the count of 0 comes from the sheet itself and not from a row taken
    // away.
    ImpOpt_ExcelFieldNamesInFirstRow = false;
    dialog.choose = 2; // an empty sheet
    TExcelImpObj empty(xls);
    ASSERT_TRUE(empty.SetOptions());
    ASSERT_TRUE(empty.ReadData());
    EXPECT_EQ(empty.Rows(), 0);
    EXPECT_FALSE(empty.FormatKnown());
}

TEST_F(ExcelReaderTest, AnUnreadableFileSaysWhy)
{
    const QString bad = dir.filePath(QStringLiteral("bad.xlsx"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes start with the signature of a zip entry, which xlsx files carry, but no
        // archive follows. The inner block closes the file, so the content is on disk before the
        // reader opens it.
        f.write("PK\x03\x04 not really a zip");
    }
    TExcelImpObj reader(bad);
    // The constructor alone has already reported the failure; the two calls below only return
    // false.
    ASSERT_EQ(presenter.Requests().size(), 1u);
    EXPECT_EQ(presenter.Requests().front().type, mtError);
    EXPECT_TRUE(presenter.Requests().front().text.startsWith(QLatin1String("Excel is unable to open file !\n")));
    // The fixed first line has 31 characters with its line break, so more than 32 means that a
    // reason of at least two characters follows.
    EXPECT_GT(presenter.Requests().front().text.size(), 32);
    EXPECT_FALSE(reader.SetOptions());
    EXPECT_FALSE(reader.ReadData());
}

namespace {

/// Writes `bytes` with a few seeded bytes changed into `file`.
void writeMutatedWorkbook(const QString &file, QByteArray bytes, std::mt19937 &random)
{
    // Gives 1 to 12 changes. A position can be drawn twice and a new byte can equal the old one,
    // so fewer bytes may really differ.
    const int changes = 1 + static_cast<int>(random() % 12);
    for (int i = 0; i < changes; ++i)
        bytes[static_cast<qsizetype>(random() % static_cast<unsigned>(bytes.size()))] = static_cast<char>(random() & 0xff);
    QFile out(file);
    // The same file name serves for the runs of one format, so the previous content is cut off
    // first.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(bytes);
}

} // namespace

TEST_F(ExcelReaderTest, TheImportChoosesTheReaderByExtensionAndReadsTheFile)
{
    // Registration has to come before ReadFileData, which picks the reader for the file; the cast
    // below proves that both extensions lead to TExcelImpObj.
    RegisterSpreadsheetImportReaders();
    ImpOpt_ExcelFieldNamesInFirstRow = true;
    for (const QString &file : {xlsx, xls}) {
        SCOPED_TRACE(file.toStdString());
        TImportData data;
        QString name = file;
        ASSERT_TRUE(data.ReadFileData(name));
        EXPECT_EQ(data.FileType(), ftExcel);
        ASSERT_NE(dynamic_cast<TExcelImpObj *>(data.ImportObject()), nullptr);
        EXPECT_EQ(data.Rows(), 2);
        EXPECT_EQ(data.Cells(1, 1), QStringLiteral("H-1,5"));
        EXPECT_EQ(data.FieldAssociation().front(), QStringLiteral("Mark"));
    }
}

TEST_F(ExcelReaderTest, SeededDamageEndsInATableOrTheMessageWithItsReason)
{
    // A fixed seed repeats the same sequence of draws. One generator serves both formats, so
    // another number of xlsx runs would also change the damage done to the xls file.
    std::mt19937 random(3601);
    for (const QString &source : {xlsx, xls}) {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Keeps the extension of the source, so the damaged copy is still named as the format it
        // came from.
        const QString damaged = dir.filePath(QStringLiteral("damaged.") + QFileInfo(source).suffix());
        for (int run = 0; run < 25; ++run) {
            writeMutatedWorkbook(damaged, bytes, random);
            // Must happen before the reader is constructed, as the constructor is what reports a
            // file it cannot open.
            presenter.Clear();
            TExcelImpObj reader(damaged);
            if (presenter.Requests().empty()) {
                // Read: the rest of the import goes on without a crash.
                if (reader.SetOptions())
                    reader.ReadData();
            } else {
                ASSERT_EQ(presenter.Requests().size(), 1u) << source.toStdString() << " run " << run;
                const QString text = presenter.Requests().front().text;
                EXPECT_TRUE(text.startsWith(QLatin1String("Excel is unable to open file !\n"))) << text.toStdString();
                EXPECT_GT(text.size(), 32) << "no reason: run " << run;
            }
        }
    }
}
