// The readers of delimited text: plain tables, ALIAS, ROHR2 and AutoPIPE
// files from fixtures, their header checks with the exact boxes, the choice
// of reader by extension and the number and separator rules.

#include "ImportFixture.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

using namespace zapra::test;

// The widest line sets the width of the whole grid: with one line of five fields, the line a, b, c
// gets two empty cells and x gets four.
TEST_F(ImportReaders, ARaggedTextTableIsAsWideAsItsWidestLine)
{
    ASSERT_TRUE(read(importFixture("text_ragged.txt")));
    EXPECT_EQ(data.FileType(), ftText);
    EXPECT_EQ(data.Rows(), 3);
    EXPECT_EQ(data.Cols(), 5);
    EXPECT_EQ(table(), (QStringList{"a|b|c||", "1|2|3|4|5", "x||||"}));
    EXPECT_FALSE(data.FormatKnown());
    // Rows and columns count from 1. An index outside the grid, below or beyond it, gives an empty
    // text and no failure.
    EXPECT_EQ(data.Cells(0, 1), QString());
    EXPECT_EQ(data.Cells(9, 9), QString());
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].fileName, QStringLiteral("text_ragged.txt"));
    EXPECT_EQ(dialogs.shown[0].fileType, QStringLiteral("Text file"));
    EXPECT_TRUE(ImpOpt_ImportFileInfo.startsWith(QStringLiteral("Text file ")));
}

// With the dialog's check box set, the first line supplies the field names and is not counted as
// data. A file of one line thus has no rows and is still read successfully.
TEST_F(ImportReaders, AHeaderLineOnlyWithNamesGivesNoRows)
{
    // Set before reading, because the dialog is answered during the read.
    dialogs.firstRow = true;
    ASSERT_TRUE(read(importFixture("text_header_only.txt")));
    EXPECT_TRUE(ImpOpt_TextFieldNamesInFirstRow) << "the dialog's check box is stored";
    EXPECT_EQ(data.Rows(), 0);
    EXPECT_TRUE(data.FormatKnown());
    EXPECT_EQ(data.FieldAssociation(), (QStringList{"Hanger mark", "Load"}));
}

TEST_F(ImportReaders, TheFilterAllFilesReadsAnythingButExcelAsText)
{
    // The 8 is the filter index, the last of the eight filters counted below. It makes the reader
    // take a .csv file, an unknown type under the other filters, as text.
    ASSERT_TRUE(read(importFixture("table.csv"), 8));
    EXPECT_EQ(data.FileType(), ftText);
    // A line without contents stays in the table as a row of empty cells, and number texts such as
    // 1e-3 are kept as written.
    EXPECT_EQ(table(), (QStringList{"Hanger mark|Load|Pipe", "H-1.5|12.5|168.3", "||", "H3|1e-3|1.5E-3"}));

    // The extension is compared without regard to case. The all-files flag leaves .xlsx as Excel
    // but turns .alx into plain text, where its own filter would choose the ALIAS reader.
    const struct
    {
        const char *name;
        bool all;
        TFileType type;
    } cases[] = {{"a.xlsx", true, ftExcel},  {"a.XLSM", false, ftExcel}, {"a.csv", false, ftUnknown},
                 {"a.alx", true, ftText},    {"a.ALX", false, ftAlias},  {"a.zcd", false, ftSigma},
                 {"a.apxt", false, ftBentley}, {"a.mdb", false, ftCaesarII}, {"a.txt", false, ftText},
                 {"noext", false, ftUnknown}};
    for (const auto &c : cases)
        EXPECT_EQ(FileTypeOf(QString::fromLatin1(c.name), c.all), c.type) << c.name;
    EXPECT_EQ(ImportFileFilters().size(), 8);
    // Creating the AutoPIPE reader is enough to raise the flag; no file has been read at that
    // point.
    EXPECT_FALSE(ImpOpt_AxisFromFile);
    data.CreateImportObject(QStringLiteral("x.apxt"), false);
    EXPECT_TRUE(ImpOpt_AxisFromFile);
    EXPECT_EQ(data.CreateImportObject(QStringLiteral("x.doc"), false), nullptr);
}

// The separator is exchanged only where the whole cell is a number or a feet-inch text. "E1,5"
// lacks leading digits, "1,5E" lacks its exponent and "2,5 kN" has a unit, so all three stay as
// they are; otherwise a hanger mark such as H-1.5 would be altered.
TEST_F(ImportReaders, HangerMarksKeepTheirPointsWhileNumbersSwitchSeparators)
{
    const struct
    {
        const char *cell;
        char file;
        char system;
        const char *result;
    } cases[] = {
        {"H-1.5", '.', ',', "H-1.5"},  {"1.5", '.', ',', "1,5"},       {"12'-6,5\"", ',', '.', "12'-6.5\""},
        {"1,5E-3", ',', '.', "1.5E-3"}, {"1,5e+3", ',', '.', "1.5e+3"}, {"E1,5", ',', '.', "E1,5"},
        {"1,5E", ',', '.', "1,5E"},     {"2,5 kN", ',', '.', "2,5 kN"},  {"-0,25", ',', '.', "-0.25"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ConvertDecimalSeparator(QString::fromLatin1(c.cell), QLatin1Char(c.file), QLatin1Char(c.system)),
                  QString::fromLatin1(c.result))
            << c.cell;
    // A separator at the end closes the last field and opens no further one: "a;b;" gives two
    // fields, "a;;" gives a and one empty field. An empty line still counts as one empty field.
    EXPECT_EQ(SplitImportFields(QStringLiteral("a;b;"), QLatin1Char(';')), (QStringList{"a", "b"}));
    EXPECT_EQ(SplitImportFields(QStringLiteral(";b"), QLatin1Char(';')), (QStringList{"", "b"}));
    EXPECT_EQ(SplitImportFields(QString(), QLatin1Char(';')), QStringList{QString()});
    EXPECT_EQ(SplitImportFields(QStringLiteral("a;;"), QLatin1Char(';')), (QStringList{"a", ""}));
}

// Texts that a parser could turn into infinity or not-a-number are refused, including 1e999, which
// exceeds the range of a double. Surrounding blanks are accepted, a comma in the C locale is not.
TEST_F(ImportReaders, OnlyFiniteNumbersAreReadAsNumbers)
{
    const struct
    {
        const char *text;
        bool number;
    } cases[] = {{" 1.5 ", true}, {"-2e3", true},  {"nan", false},  {"NaN", false}, {"inf", false},
                 {"-inf", false}, {"1e999", false}, {"-1e999", false}, {"1,5", false}, {"", false}};
    for (const auto &c : cases) {
        // A value no case produces, so that a refused text can be shown to leave the variable
        // alone.
        double value = 7.0;
        EXPECT_EQ(ParseSystemFloat(QString::fromLatin1(c.text), value), c.number) << c.text;
        if (!c.number)
            EXPECT_EQ(value, 7.0) << c.text << ": left as it was";
    }
}

TEST_F(ImportReaders, AnAliasFileReadsBelowItsHeader)
{
    ASSERT_TRUE(read(importFixture("alias_ok.alx")));
    EXPECT_EQ(data.FileType(), ftAlias);
    EXPECT_TRUE(data.FormatKnown());
    EXPECT_EQ(data.FieldAssociation().size(), 18);
    EXPECT_EQ(data.Rows(), 2);
    EXPECT_EQ(data.Cols(), 18);
    // Row 1 is the first line below the header, as the header is not part of the grid.
    EXPECT_EQ(data.Cells(1, 1), QStringLiteral("H-1.5"));
    EXPECT_EQ(data.Cells(1, 7), QStringLiteral("12.5"));
    EXPECT_EQ(data.Cells(2, 17), QStringLiteral("168.3"));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].version, QStringLiteral("1.0"));
    EXPECT_TRUE(ImpOpt_ImportFileInfo.startsWith(QStringLiteral("Alias ")));
    EXPECT_TRUE(boxes().isEmpty());
}

TEST_F(ImportReaders, ARohr2FileIsConvertedToMillimetresAndSeventeenColumns)
{
    ASSERT_TRUE(read(importFixture("rohr2_ok.zcd")));
    EXPECT_EQ(data.Rows(), 2);
    EXPECT_EQ(data.Cols(), 17);
    // Lengths are multiplied up, for example 1.5 to 1500, while the load 12.5 keeps its value.
    EXPECT_EQ(table().at(0), QStringLiteral("H1|1500|2000|250|13|168.3|50|350|1200|12.5|15|1|2|-3|0.5|0.2|21C319"));
    // A text that is no number, the x in the third column, passes through the conversion
    // unchanged, and a missing last field becomes an empty cell.
    EXPECT_EQ(table().at(1), QStringLiteral("H-1.5|123.4|x|-1000|13|114.3|0|20|900|3|4|0|0|0|0|0|"));
    // The header values are members of the ROHR2 reader itself; the cast gives null if another
    // reader was chosen.
    auto *sigma = dynamic_cast<TSigmaImpObj *>(data.ImportObject());
    ASSERT_NE(sigma, nullptr);
    EXPECT_EQ(sigma->fSystemName, QStringLiteral("Plant 4"));
    EXPECT_EQ(sigma->fCalcDate, QStringLiteral("2026-11-30 14:05"));
    EXPECT_EQ(sigma->fFileVersion, QStringLiteral("1.0"));
}

TEST_F(ImportReaders, NumbersReadBackWithTheSystemSeparator)
{
    // The locale is changed before the options are reset, to show that the file's separator stays
    // a point whatever the system uses.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ResetImportOptions();
    EXPECT_EQ(ImpOpt_SigmaDecimalSeparator, QLatin1Char('.'));
    const bool ok = read(importFixture("rohr2_ok.zcd"));
    // Put back before the assertion, so that a failed read cannot leave the German locale to the
    // tests that follow.
    QLocale::setDefault(QLocale::c());
    ASSERT_TRUE(ok);
    // The file's points became commas, except in the hanger mark.
    EXPECT_EQ(data.Cells(2, 1), QStringLiteral("H-1.5"));
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(data.Cells(2, 2), QStringLiteral("123,4"));
    EXPECT_EQ(data.Cells(1, 2), QStringLiteral("1500")) << "1,5 is a number in this locale";
    EXPECT_EQ(data.Cells(1, 6), QStringLiteral("168,3"));
    QLocale::setDefault(QLocale::c());
}

TEST_F(ImportReaders, AnAutoPipeFileSetsUnitsAndAxis)
{
    // Starts from the opposite of what the file says, so that the change and its box can be seen.
    ImpOpt_FeetInchInput = true;
    ASSERT_TRUE(read(importFixture("autopipe_ok.apxt")));
    EXPECT_FALSE(ImpOpt_FeetInchInput);
    EXPECT_FALSE(ImpOpt_ZAxisUp);
    EXPECT_TRUE(ImpOpt_AxisFromFile);
    EXPECT_EQ(boxes(), (QStringList{"Change import units to mm !", "Y-up axis is selected!"}));
    EXPECT_EQ(data.Rows(), 1);
    EXPECT_EQ(data.Cols(), 24);
    EXPECT_EQ(data.Cells(1, 7), QStringLiteral("168.3"));

    presenter.Clear();
    // Starts from what the first file left, millimetres and Y up, so both settings change again
    // and both boxes appear.
    ASSERT_TRUE(read(importFixture("autopipe_unit_blank.apxt")));
    EXPECT_TRUE(ImpOpt_FeetInchInput) << "\" METRIC\" is not metric";
    EXPECT_TRUE(ImpOpt_ZAxisUp);
    EXPECT_EQ(boxes(), (QStringList{"Change import units to unc !", "Z-up axis is selected!"}));
}

TEST_F(ImportReaders, EachHeaderFailureShowsItsBox)
{
    const struct
    {
        const char *file;
        const char *box;
    } cases[] = {
        {"alias_config_no.alx", "Alias export file error : Line 1 with wrong format !"},
        {"alias_empty.alx", "Alias export file error : Wrong version number !"},
        {"rohr2_line1.zcd", "Sigma export file error : Line 1 with wrong format !"},
        {"rohr2_version.zcd", "Sigma export file error : Wrong version number !"},
        {"rohr2_line2.zcd", "Sigma export file error : Line 2 with wrong format !"},
        {"rohr2_line3.zcd", "Sigma export file error : Line 3 with wrong format !"},
        {"rohr2_line4.zcd", "Sigma export file error : Line 4 with wrong format !"},
        {"rohr2_short.zcd", "Sigma export file error : Unknown error !"},
        {"autopipe_line1.apxt", "AutoPipe export file error : Line 1 with wrong format !"},
        {"autopipe_version.apxt", "AutoPipe export file error : Wrong version number !"},
        {"autopipe_line2.apxt", "AutoPipe export file error : Line 2 with wrong format !"},
        {"autopipe_line3.apxt", "AutoPipe export file error : Line 3 with wrong format !"},
        {"autopipe_axis.apxt", "AutoPipe export file error : Unknown axis information!"},
        {"autopipe_line4.apxt", "AutoPipe export file error : Line 4 with wrong format !"},
        {"autopipe_short.apxt", "AutoPipe export file error : Unknown error !"},
    };
    // Boxes and dialogs are cleared for each file, so a case cannot pass on what an earlier one
    // left behind.
    for (const auto &c : cases) {
        presenter.Clear();
        dialogs.shown.clear();
        EXPECT_FALSE(read(importFixture(c.file))) << c.file;
        ASSERT_FALSE(boxes().isEmpty()) << c.file;
        // Only the last box is compared, since a header line read before the faulty one may have
        // raised a box of its own.
        EXPECT_EQ(boxes().last(), QString::fromLatin1(c.box)) << c.file;
        // A file refused for its header must not reach the information dialog.
        EXPECT_TRUE(dialogs.shown.empty()) << c.file;
    }
}

TEST_F(ImportReaders, BadInputGivesABoxOrATableNeverAHalfFilledOne)
{
    EXPECT_FALSE(read(importFixture("text_bad_utf8.txt")));
    ASSERT_EQ(boxes().size(), 1);
    EXPECT_TRUE(boxes().first().startsWith(QStringLiteral("Unable to read file \"")));
    // After a failed read the grid is one empty cell and keeps nothing of the file.
    EXPECT_EQ(data.Rows(), 1) << "the one empty cell of a reader that read nothing";
    EXPECT_EQ(data.Cols(), 1);

    presenter.Clear();
    ASSERT_TRUE(read(importFixture("text_binary.txt")));
    EXPECT_GT(data.Rows(), 0);

    // A line of 100,000 fields.
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("wide.txt"));
    QFile file(wide);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("short\r\n");
    QByteArray line;
    // Writes 100000 numbers, each followed by a separator; the closing "end" makes 100001 fields,
    // and the short first line is filled up to that width.
    for (int i = 0; i < 100000; ++i)
        line += QByteArray::number(i) + ';';
    file.write(line + "end\r\n");
    file.close();
    ASSERT_TRUE(read(wide));
    EXPECT_EQ(data.Rows(), 2);
    EXPECT_EQ(data.Cols(), 100001);
    EXPECT_EQ(data.Cells(2, 100001), QStringLiteral("end"));
    EXPECT_EQ(data.Cells(1, 100001), QString());

    // Cancelling the information dialog stops the import.
    dialogs.answer = false;
    EXPECT_FALSE(read(importFixture("alias_ok.alx")));
    QString none;
    // Returning false is what a cancelled file choice looks like; with no name given, the read
    // then fails.
    data.OpenDialogImportFile = [](QString &, int &) { return false; };
    EXPECT_FALSE(data.ReadFileData(none));
    QString missing = importFixture("does_not_exist.txt");
    EXPECT_FALSE(data.ReadFileData(missing));
}
