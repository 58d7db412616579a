// The summary of parts lists over chosen drawings: groups, quantities over
// identical supports, prices with the exchange rate, pounds, missing prices,
// extra items; the text file and the workbook it writes; the window.
#include "ListsFixture.h"

#include "common/TextFiles.h"
#include "common/btlname_rc.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "lists/gui/MIV4.h"
#include "lists/uSummaryOfPartsList.h"
#include "platform/db/SqlTrace.h"
#include "platform/excel/Workbook.h"
#include "platform/print/Printer.h"
#include "platform/report/Report.h"
#include "support/OutputFiles.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QStatusBar>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using zapra::lists::TSummary;
using zapra::lists::TSummaryOptions;

namespace {

// A drawing's key is 100000000 plus its running number, so these three are the drawings that SetUp
// adds with the numbers 1, 2 and 3. The larger tests build their keys by the same sum and start at
// 10 to keep clear of them.
constexpr qint64 KeyA = 100000001, KeyB = 100000002, KeyC = 100000003;

class SummaryOfPartsList : public zapra::test::ListsFixture
{
protected:
    // Lays down the smallest data that still shows each case: a group joined over two drawings, a
    // second material without a price, and an extra item. Together they give three summary rows
    // and 22.5 kg. Many expected numbers in the tests rest on these rows, so a change here moves
    // them too.
    void SetUp() override
    {
        ListsFixture::SetUp();
        auto &project = connection(zapra::data::DatabaseKind::Project);
        QList<zapra::demo::DemoDrawing> drawings;
        for (int n = 1; n <= 3; ++n) {
            zapra::demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("PS-%1").arg(n);
            drawings << d;
        }
        // The drawings have to be in the table before the two updates below, which only change
        // rows that already exist.
        zapra::demo::AddDemoDrawings(project, drawings);
        // Drawing A: three identical supports.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 3 WHERE K_F_NR_AUS = ?"), {KeyA});
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 1 WHERE K_F_NR_AUS <> ?"), {KeyA});
        // Adds one part to a drawing. Quantity counts the pieces of one support, while weight and
        // price are for one piece; the summary multiplies them by the drawing's number of
        // supports. The name code 36 is the same for all parts here, so it never splits a group.
        const auto part = [&](qint64 key, const char *type, const char *dimension, int material, int quantity,
                              double weight, double price) {
            zapra::test::insertMinimalRow(project, "KONBTL10",
                                          {"KB_F_NR_AUS", "KB_BTL_ZUS", "KB_ZUS", "KB_KBEZ", "KB_WST", "KB_ANZ", "KB_GEW",
                                           "KB_PRS"},
                                          {key, QString::fromLatin1(type), QString::fromLatin1(dimension),
                                           QStringLiteral("36"), material, quantity, weight, price});
        };
        part(KeyA, "36120", "M12", 1, 2, 1.5, 10.0);   // 6 pieces, 9 kg, 60
        part(KeyB, "36120", "M12", 1, 1, 1.5, 10.0);   // joins the row above
        part(KeyB, "36120", "M12", 2, 1, 10.0, 0.0);   // another material, no price
        // An extra item lives in its own table, with its name and material as text instead of
        // codes. It weighs 4 * 0.5 = 2 kg and costs 4 * 2.5 = 10 before the exchange rate.
        zapra::test::insertMinimalRow(project, "KONETR10",
                                      {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_ZUS", "KE_BEZ", "KE_ANZ", "KE_GEW", "KE_PRS", "KE_WST"},
                                      {KeyC, QStringLiteral("X1"), QStringLiteral("M12"), QStringLiteral("Shim plate"), 4,
                                       0.5, 2.5, QStringLiteral("S235")});
        // Build and several tests reach the databases through the data modules' pointers, so these
        // must be open before a test body runs.
        OpenDataModules();
    }

    // Summarises the fixture's three drawings and asks for no index. Tests that choose other
    // drawings call BuildSummaryOfPartsList themselves, because the keys here are fixed.
    TSummary Build(const TSummaryOptions &options)
    {
        return zapra::lists::BuildSummaryOfPartsList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB,
                                                     std::vector<qint64>{KeyA, KeyB, KeyC}, options);
    }

    // The rate is set even when prices are off, so a price that slipped through would show up as a
    // number other than zero. With kg false the weights come in pounds.
    static TSummaryOptions Options(bool prices, bool kg)
    {
        TSummaryOptions options;
        options.prices = prices;
        options.rate = 1.5;
        options.currency = QStringLiteral("EUR");
        options.kg = kg;
        return options;
    }
};

} // namespace

// Follows the fixture's numbers through grouping, exchange rate and running totals. The rows weigh
// 10.5, 10 and 2 kg and cost 105, nothing and 15 EUR, in that order, and the running texts depend
// on that order.
TEST_F(SummaryOfPartsList, GroupsQuantitiesWeightsAndPrices)
{
    const TSummary summary = Build(Options(true, true));
    ASSERT_EQ(summary.rows.size(), 3u);
    // Ordered by part type, dimension, type code, material, ...
    const auto &joined = summary.rows[0];
    EXPECT_EQ(joined.BTL_ZUS, QStringLiteral("36120"));
    EXPECT_EQ(joined.WST, 1);
    EXPECT_EQ(joined.WST_BEZ, QStringLiteral("S235JR")) << "the catalogue's material name";
    EXPECT_EQ(joined.CALC_BEZ, BtlKbezIdToName(QStringLiteral("36")));
    // Drawing A gives 2 pieces for each of its 3 supports, drawing B gives 1. The number of
    // supports must be applied to each drawing before the group is added up; applied afterwards it
    // would give 9 instead of 7.
    EXPECT_EQ(joined.ANZ_GES, 6 + 1);
    EXPECT_DOUBLE_EQ(joined.GEW_GES, 9.0 + 1.5);
    EXPECT_DOUBLE_EQ(joined.PRS_GES, (60.0 + 10.0) * 1.5);
    EXPECT_EQ(joined.CALC_PRS_STR, QStringLiteral("105.00"));
    EXPECT_EQ(joined.PRS_TOTAL, QStringLiteral("105.00 EUR"));
    EXPECT_EQ(joined.K_PREISE, QStringLiteral("Price"));

    // Same type and dimension as the row above, but material 2, so it stays a row of its own. Its
    // price of 0 counts as missing, not as free of charge.
    const auto &unpriced = summary.rows[1];
    EXPECT_EQ(unpriced.WST, 2);
    EXPECT_EQ(unpriced.CALC_PRS_STR, QStringLiteral("O/R*"));
    EXPECT_EQ(unpriced.PRS_TOTAL, QStringLiteral("O/R*")) << "from here on the running total holds a price on request";
    // The weight runs on regardless of the missing price: 10.5 + 10 = 20.5.
    EXPECT_EQ(unpriced.GEW_TOTAL, QStringLiteral("20.50 kg"));

    const auto &extra = summary.rows[2];
    EXPECT_EQ(extra.BTL_ZUS, QStringLiteral("X1"));
    EXPECT_EQ(extra.CALC_BEZ, QStringLiteral("Shim plate"));
    EXPECT_EQ(extra.WST, 0);
    EXPECT_TRUE(extra.WST_BEZ.isEmpty()) << "extra items have no material number";
    EXPECT_EQ(extra.ANZ_GES, 4);
    EXPECT_DOUBLE_EQ(extra.PRS_GES, 4 * 2.5 * 1.5);
    // This row has a price of its own, 15.00, yet the running total stays a price on request once
    // a row before it had none.
    EXPECT_EQ(extra.PRS_TOTAL, QStringLiteral("O/R*"));
    // The number and the text part ways here: priceSum is 105 + 0 + 15, while priceText below
    // shows no sum because it would be incomplete.
    EXPECT_DOUBLE_EQ(summary.priceSum, 120.0) << "the priced rows still add up";

    EXPECT_EQ(summary.weightText, QStringLiteral("22.50"));
    EXPECT_EQ(summary.priceText, QStringLiteral("O/R*"));
}

// Covers the two switches in their other position. The pound values are compared as numbers, so
// the rounding to two decimals must be in GEW_GES itself and not just in the displayed text.
TEST_F(SummaryOfPartsList, PoundsAndPricesOff)
{
    const TSummary summary = Build(Options(false, false));
    ASSERT_EQ(summary.rows.size(), 3u);
    EXPECT_DOUBLE_EQ(summary.rows[1].GEW_GES, 22.05) << "10 kg / 0.4536 = 22.0458...";
    EXPECT_DOUBLE_EQ(summary.rows[0].GEW_GES, 23.15) << "10.5 kg / 0.4536 = 23.148...";
    EXPECT_TRUE(summary.rows[0].GEW_TOTAL.endsWith(QStringLiteral(" lbs")));
    // The first and last rows do have prices in the database. With prices off, even these must
    // leave the texts empty and the amount at zero.
    for (const auto &row : summary.rows) {
        EXPECT_TRUE(row.CALC_PRS_STR.isEmpty());
        EXPECT_TRUE(row.PRS_TOTAL.isEmpty());
        EXPECT_EQ(row.PRS_GES, 0.0);
    }
}

// Gives 2,500 drawings one identical part each. However the keys are divided up for reading, the
// partial sums must meet in a single row: 2500 * 1 piece and 2500 * 0.5 kg = 1250 kg. Partial
// results placed side by side would show as extra rows.
TEST_F(SummaryOfPartsList, ManyDrawingsInKeyGroupsAddUpToOneRowPerGroup)
{
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QList<zapra::demo::DemoDrawing> drawings;
    for (int n = 10; n < 2510; ++n) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = n;
        drawings << d;
    }
    zapra::demo::AddDemoDrawings(project, drawings);
    // The limit on the running number leaves the fixture's own drawings alone; drawing A keeps its
    // three supports.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 1 WHERE K_LFD_NR >= 10"));
    // One statement gives each new drawing its part by selecting from the drawings themselves,
    // which saves 2,500 separate inserts. It must come after AddDemoDrawings, or it would find no
    // drawings to select.
    project.exec(QStringLiteral("INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, "
                                "KB_BREITE_2, KB_ZUS, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
                                "SELECT 0, K_F_NR_AUS, 1, 0, '', '99', 0, 0, 'M8', 1, '36', 1, 1, 0.5, '', 0 "
                                "FROM KONSTR10 WHERE K_LFD_NR >= 10"));
    std::vector<qint64> keys;
    for (int n = 10; n < 2510; ++n)
        keys.push_back(100000000 + n);
    const TSummary summary = zapra::lists::BuildSummaryOfPartsList(project, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys,
                                                                   Options(true, true));
    ASSERT_EQ(summary.rows.size(), 1u);
    EXPECT_EQ(summary.rows[0].ANZ_GES, 2500);
    EXPECT_DOUBLE_EQ(summary.rows[0].GEW_GES, 1250.0);
}

TEST_F(SummaryOfPartsList, ChosenDrawingsBetweenOthersCountByTheirOwnNumberOfSupports)
{
    // 1,500 drawings with 1, 2 or 3 supports; every second one chosen, so
    // that each chosen drawing stands between two that are not (250 separate
    // runs of each number of supports, more than one statement takes), plus
    // a key that no drawing has.
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QList<zapra::demo::DemoDrawing> drawings;
    for (int n = 10; n < 1510; ++n) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = n;
        drawings << d;
    }
    zapra::demo::AddDemoDrawings(project, drawings);
    // Neighbouring drawings get different numbers of supports: 10 gets 2, 11 gets 3, 12 gets 1. A
    // read that took in a neighbour or used its number would therefore change the totals.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 1 + MOD(K_LFD_NR, 3) WHERE K_LFD_NR >= 10"));
    project.exec(QStringLiteral("INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, "
                                "KB_BREITE_2, KB_ZUS, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
                                "SELECT 0, K_F_NR_AUS, 1, 0, '', '99', 0, 0, 'M8', 2, '36', 1.25, 1, 0.5, '', 0 "
                                "FROM KONSTR10 WHERE K_LFD_NR >= 10"));
    // The key without a drawing comes first. It must add nothing and must not stop the keys after
    // it from being counted.
    std::vector<qint64> keys{100999999};
    int supports = 0;
    // Steps through the even numbers from high to low, so the keys are also out of ascending
    // order. The 750 drawings fall evenly on 1, 2 and 3 supports, which makes 250 * (1 + 2 + 3) =
    // 1500 supports.
    for (int n = 1508; n >= 10; n -= 2) {
        keys.push_back(100000000 + n);
        // Must stay the same formula as the MOD in the update above, as the expected sums are
        // built from it.
        supports += 1 + n % 3;
    }
    const TSummary summary = zapra::lists::BuildSummaryOfPartsList(project, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys,
                                                                   Options(true, true));
    ASSERT_EQ(summary.rows.size(), 1u);
    // With 1500 supports this is 3000 pieces, and below it 1500 kg and 3000 * 1.25 * 1.5 = 5625
    // EUR.
    EXPECT_EQ(summary.rows[0].ANZ_GES, 2 * supports);
    EXPECT_DOUBLE_EQ(summary.rows[0].GEW_GES, supports * 2 * 0.5);
    EXPECT_DOUBLE_EQ(summary.rows[0].PRS_GES, supports * 2 * 1.25 * 1.5);
    EXPECT_FALSE(project.inTransaction()) << "the summary's reading transaction has ended";
}

// Checks the index rows from both sources, the summary's optional output and SummaryIndexRows,
// against one expected list, and counts in the SQL trace how often the drawings were read.
TEST_F(SummaryOfPartsList, IndexComesWithTheStartInOneReadInTheListsOrder)
{
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QList<zapra::demo::DemoDrawing> drawings;
    for (int n = 10; n < 1510; ++n) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = n;
        d.hangerMark = QStringLiteral("H%1").arg(n);
        drawings << d;
    }
    zapra::demo::AddDemoDrawings(project, drawings);
    // The list's order: not the keys' order, a key twice, a key of no
    // drawing, and 1,200 drawings between the smallest and largest key that
    // are not chosen.
    std::vector<qint64> keys{KeyC, 100001500, 100999999, KeyA};
    // The running numbers expected, in the order of the keys. The key 100999999 has no entry here,
    // since a key without a drawing gives no index row.
    std::vector<int> running{3, 1500, 1};
    // Takes every seventh number from 1400 down to 14, 199 drawings in all. With the three above,
    // 202 rows are expected.
    for (int n = 1400; n >= 10; n -= 7) {
        keys.push_back(100000000 + n);
        running.push_back(n);
    }
    // No running number is added for this second KeyC: a repeated key keeps its first place and
    // gives no second row.
    keys.push_back(KeyC);

    QTemporaryDir dir;
    const QString tracePath = QDir(dir.path()).filePath(QStringLiteral("trace.log"));
    // Counts the reads of the drawings in the whole trace so far, so a later count includes the
    // earlier ones. A trace that can't be opened gives -1, which fails the check for one read
    // instead of passing as none.
    const auto drawingReads = [&tracePath] {
        QFile file(tracePath);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count(QStringLiteral("FROM KONSTR10")) : -1;
    };
    // Switched on after the drawings are in place, so that preparing them is not counted.
    zapra::db::SqlTrace::enableToFile(tracePath);
    std::vector<zapra::lists::TSummaryIndexRow> index;
    // Only the index is of interest, so the returned summary is dropped.
    zapra::lists::BuildSummaryOfPartsList(project, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, Options(true, true), &index);
    const int startReads = drawingReads();
    const std::vector<zapra::lists::TSummaryIndexRow> alone = zapra::lists::SummaryIndexRows(project, keys);
    const int aloneReads = drawingReads() - startReads;
    // Tracing is switched off before the checks, because a failing ASSERT leaves the test at once
    // and would leave it running into a folder that is about to be deleted.
    zapra::db::SqlTrace::disable();
    EXPECT_EQ(startReads, 1) << "the index comes with the summary's one read of the drawings";
    EXPECT_EQ(aloneReads, 1);

    // The as_const makes both pointers the same type; without it the braced list would mix const
    // and non-const pointers and not compile.
    for (const std::vector<zapra::lists::TSummaryIndexRow> *rows : {&std::as_const(index), &alone}) {
        ASSERT_EQ(rows->size(), running.size());
        for (size_t i = 0; i < running.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ((*rows)[i].running, running[i]);
            // The key holds both numbers: 100001500 is user 100 with running number 1500.
            EXPECT_EQ((*rows)[i].user, 100);
            // Numbers up to 3 are the fixture's drawings with their PS marks, the others carry the
            // H marks given above.
            EXPECT_EQ((*rows)[i].hangerMark, running[i] <= 3 ? QStringLiteral("PS-%1").arg(running[i])
                                                             : QStringLiteral("H%1").arg(running[i]));
        }
    }
    // Reading the first rows is sound because the ASSERT on the size in the loop has already ended
    // the test if either list were short.
    EXPECT_EQ(index[0].date, alone[0].date);
    EXPECT_FALSE(index[0].date.isEmpty());
}

// Writes the file with and without prices and lets Python's csv reader judge it, so that field
// count and separators are checked by a reader that shares no code with the writer.
TEST_F(SummaryOfPartsList, TextFileHasSevenOrEightFieldsWithTheDimensionAndReadsAsCsv)
{
    QTemporaryDir dir;
    struct Case
    {
        bool prices;
        int fields;
    } cases[] = {{false, 7}, {true, 8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prices);
        const TSummaryOptions options = Options(c.prices, true);
        const QString file = QDir(dir.path()).filePath(QStringLiteral("summary-%1.txt").arg(c.fields));
        // The same options go to the summary and to the lines, since both depend on whether prices
        // are wanted.
        zapra::SaveTextFileLines(file, zapra::lists::SummaryTextLines(Build(options), options), zapra::TTextEncoding::Utf8);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // A heading and three rows make four line ends. Equal counts of CRLF and of LF show that
        // no bare LF is left and that the last line is closed too.
        EXPECT_EQ(bytes.count("\r\n"), 4);
        EXPECT_EQ(bytes.count('\n'), 4);
        // The utf-8-sig encoding takes off the byte order mark, which would otherwise stick to the
        // first heading, and newline='' leaves the line ends to the csv reader. The set of row
        // lengths prints as a single number only if all rows are equally long.
        const auto result = zapra::test::runProcess(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),"
                            "delimiter=';'))\nprint(len(rows), sorted(set(len(r) for r in rows)), rows[0][0], rows[1][6], "
                            "rows[3][1], rows[0][3], rows[1][3])"),
             file});
        EXPECT_EQ(result.out.trimmed(), QStringLiteral("4 [%1] No. S235JR Shim plate Dimension M12").arg(c.fields))
            << result.err.toStdString();
    }
}

TEST_F(SummaryOfPartsList, WorkbookTotalsAndIndexSheet)
{
    // Five rows: three of the fixture and two more extra items.
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    // The long text is there for the column widths: it sits in column B, which must come out wider
    // than column A.
    for (const char *type : {"X2", "X3"})
        zapra::test::insertMinimalRow(project, "KONETR10", {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_BEZ", "KE_ANZ", "KE_GEW"},
                                      {KeyC, QString::fromLatin1(type), QStringLiteral("A long description of the item"), 1, 1.0});
    const TSummaryOptions options = Options(true, true);
    const TSummary summary = Build(options);
    ASSERT_EQ(summary.rows.size(), 5u);
    zapra::excel::TWorkbook book;
    // The index is made apart from the summary, here for two of the three drawings, and handed to
    // the workbook as a second sheet.
    const auto index = zapra::lists::SummaryIndexRows(project, std::vector<qint64>{KeyA, KeyB});
    zapra::lists::FillSummaryWorkbook(book, summary, options, &index);
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("summary.xlsx"));
    // SaveAs returns the reason for a failure, so an empty text means that the file was written.
    ASSERT_TRUE(book.SaveAs(file).isEmpty());
    // The sheet has its title in row 1, headings in row 2 and data from row 3. Five data rows end
    // at row 7, and the totals stand in row 9. The cells named in the script move if that layout
    // or the number of rows changes.
    const auto result = zapra::test::runProcess(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import openpyxl,sys\nwb=openpyxl.load_workbook(sys.argv[1])\nws=wb.worksheets[0]\n"
                        "print(wb.sheetnames)\nprint(ws['C1'].value, ws['E2'].value, ws['G2'].value)\n"
                        "print(ws['A3'].value, type(ws['A3'].value).__name__, ws['D3'].value, ws['E3'].value)\n"
                        "print(ws['D9'].value, ws['E9'].value, ws['G9'].value)\n"
                        "print(ws.column_dimensions['B'].width > ws.column_dimensions['A'].width)\n"
                        "ix=wb.worksheets[1]\nprint(ix['C1'].value, ix['A2'].value, ix['A3'].value, ix['C4'].value)"),
         file});
    const QStringList lines = result.out.trimmed().split(u'\n');
    // The script prints six lines. If it stops early there are fewer, and its error output is
    // shown here before a missing line is accessed.
    ASSERT_EQ(lines.size(), 6) << result.out.toStdString() << result.err.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("['Summary of parts list', 'Index of dwgs.']"));
    EXPECT_EQ(lines[1], QStringLiteral("Summary of parts list Weight [kg] Price [EUR]"));
    // The type is printed as well to show that the row number is stored as a number and not as
    // text.
    EXPECT_EQ(lines[2], QStringLiteral("1 int 7 10.5"));
    // openpyxl returns the formula itself, not its result. The weight is thus a live sum in the
    // sheet, while the price is the last row's running text, which may be a price on request.
    EXPECT_EQ(lines[3], QStringLiteral("Total: =SUM(E3:E7) %1").arg(summary.rows.back().PRS_TOTAL));
    EXPECT_EQ(lines[4], QStringLiteral("True")) << "columns fitted to their texts";
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Selected drawings ZAPRA drawing no. "))) << lines[5].toStdString();
}

// Walks through the window as a user does: choose drawings, start, write the text file, then
// change the choice. The outputs must be enabled exactly while there is a summary that matches the
// right list.
TEST_F(SummaryOfPartsList, WindowStartsAndOutputsFollowTheSelection)
{
    std::unique_ptr<TFMIV4> window(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
    EXPECT_FALSE(window->MAKETXT->isEnabled());
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    ASSERT_TRUE(window->START->isEnabled());
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasSummary());
    // Three rows can only come about if this one click took over both drawing B and drawing C,
    // which hold the second and third row.
    EXPECT_EQ(window->DBGrid1->rowCount(), 3);
    EXPECT_EQ(window->DBGrid1->item(0, 0)->text(), QStringLiteral("36120"));
    EXPECT_FALSE(window->Egew->text().isEmpty());
    EXPECT_TRUE(window->MAKETXT->isEnabled());
    EXPECT_TRUE(window->STARTEXCEL->isEnabled());

    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("ZAPRA_SUMMARY.txt"));
    // Replaces the question for a file name, so that no dialog waits for an answer. The function
    // refers to the local file name and may be called only while this test runs.
    window->ChooseTextFile = [&] { return file; };
    QTest::mouseClick(window->MAKETXT, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(window->StatusBar1->currentMessage(), QStringLiteral("File ZAPRA_SUMMARY.txt has been created !"));

    // Any change of the right list empties the table and the outputs.
    QTest::mouseClick(window->NachLinks, Qt::LeftButton);
    EXPECT_EQ(window->DBGrid1->rowCount(), 0);
    EXPECT_FALSE(window->HasSummary());
    EXPECT_FALSE(window->MAKETXT->isEnabled());
}

TEST_F(SummaryOfPartsList, ReportPdfHasTheRowsTotalsAndTheIndexPages)
{
    std::unique_ptr<TFMIV4> window(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
    // This box adds the index pages; the page counts of 2 here and in the printing test depend on
    // it.
    window->DRK_MIT_REF->setChecked(true);
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasSummary());
    EXPECT_TRUE(window->btnPreview->isEnabled());
    EXPECT_EQ(window->Report().PageCount(), 2) << "the summary's page and the index page";
    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("summary.pdf"));
    ASSERT_TRUE(window->Report().SavePdf(pdf).isEmpty());
    const zapra::test::PdfText text = zapra::test::ReadPdf(pdf);
    EXPECT_EQ(text.pages, 2);
    for (const char *expected : {"Summary of Parts Lists", "Typ", "Bezeichnung", "Dimension", "Material", "Anzahl",
                                 "Gewicht", "36120", "Shim plate", "S235JR", "22.50 kg", "Page 1 of 2", "Page 2 of 2",
                                 "Summary of parts list - supports reference list", "ZAPRA Dwg No.", "Hanger mark",
                                 "PS-1"})
        EXPECT_TRUE(text.text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.text.toStdString();
    // A missing text would give position -1 and could pass this comparison, so it relies on the
    // loop above having found both texts.
    EXPECT_LT(text.text.indexOf(QStringLiteral("Page 1 of 2")), text.text.indexOf(QStringLiteral("supports reference list")))
        << "the index follows the summary";
    // The maker's logo in the summary's page header, none in the index's.
    EXPECT_FALSE(window->Report().HeaderPicture.isNull());
    const auto images = zapra::test::runProcess(QStringLiteral("/usr/bin/pdfimages"), {QStringLiteral("-list"), pdf});
    ASSERT_EQ(images.exitCode, 0) << images.err.toStdString();
    QStringList pagesWithImages;
    // The list from pdfimages starts with two heading lines, which are skipped; the first column
    // of each following line is the page number.
    for (const QString &line : images.out.split(u'\n').mid(2))
        if (!line.trimmed().isEmpty())
            pagesWithImages << line.simplified().section(u' ', 0, 0);
    pagesWithImages.removeDuplicates(); // a picture and its alpha mask
    EXPECT_EQ(pagesWithImages, QStringList{QStringLiteral("1")}) << images.out.toStdString();
    // PDF sizes are in points of 1/72 inch: 210 mm is 595.3 and 297 mm is 841.9.
    EXPECT_NEAR(text.width, 595.3, 1.0) << "A4 portrait";
    EXPECT_NEAR(text.height, 841.9, 1.0);
}

TEST_F(SummaryOfPartsList, PrintGoesToTheProgramsPrinterOrSaysThereIsNone)
{
    // With the PDF switch on, Print writes the summary's and the index's
    // pages as one document; without any printer the user is told so and
    // nothing is printed.
    QTemporaryDir dir;
    zapra::print::SetPdfFolder(dir.path());
    std::unique_ptr<TFMIV4> window(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
    window->show();
    EXPECT_EQ(window->DRUCK->toolTip(), QStringLiteral("Printer : PDF"));
    window->DRK_MIT_REF->setChecked(true);
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasSummary());
    QTest::mouseClick(window->DRUCK, Qt::LeftButton);
    // The PDF folder is a setting of the whole program, so it is taken back here. The second click
    // on Print below then has to look for a printer.
    zapra::print::SetPdfFolder(QString());
    const QString pdf = zapra::print::Printer().LastPdfFile();
    // The folder belongs to this test alone, so the path shows that the file comes from this print
    // and not from an earlier one.
    ASSERT_TRUE(pdf.startsWith(dir.path())) << pdf.toStdString();
    const zapra::test::PdfText text = zapra::test::ReadPdf(pdf);
    EXPECT_EQ(text.pages, 2);
    for (const char *expected : {"Summary of Parts Lists", "36120", "Shim plate", "supports reference list", "PS-1"})
        EXPECT_TRUE(text.text.contains(QString::fromLatin1(expected))) << expected << "\n" << text.text.toStdString();
    EXPECT_NEAR(text.width, 595.3, 1.0) << "A4 portrait";

    // Stands in for the system's printers with an empty list and an empty name. The setter hands
    // back the previous functions, which are put back after the click.
    const auto directory = zapra::print::SetPrinterDirectory({[] { return QStringList(); }, [] { return QString(); }});
    QStringList notices;
    // Collects the notice instead of showing it. As it writes to a local list, the former notice
    // must be restored before the test ends.
    const auto notice = zapra::print::SetNoPrinterNotice([&](const QString &said) { notices << said; });
    const qsizetype files = QDir(dir.path()).entryList(QDir::Files).size();
    QTest::mouseClick(window->DRUCK, Qt::LeftButton);
    zapra::print::SetNoPrinterNotice(notice);
    zapra::print::SetPrinterDirectory(directory);
    // Comparing with a list of one text also catches a notice given twice.
    EXPECT_EQ(notices, QStringList{zapra::print::NoPrinterText()});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), files);
}

TEST_F(SummaryOfPartsList, FooterFollowsThePanelAtTheWindowsSize)
{
    std::unique_ptr<TFMIV4> window(T_TemplateFormSelGrids::CreateForm<TFMIV4>());
    // The second size shows that the footer is laid out again on each resize and not just when the
    // window first appears.
    for (const QSize size : {QSize(1200, 800), QSize(900, 600)}) {
        SCOPED_TRACE(size.width());
        window->resize(size);
        window->show();
        // Lets the pending show and resize events run first; without this the positions could
        // still be those of the former size.
        QApplication::processEvents();
        const int w = window->Panel6->width();
        // The fraction is cut off, not rounded: a panel 1185 wide gives 118 here and 592 for the
        // price field. The window has to cut it the same way.
        EXPECT_EQ(window->Egew->x(), int(w * 0.1));
        EXPECT_EQ(window->Eprs->x(), int(w * 0.5));
        EXPECT_EQ(window->Label1->x(), window->Eprs->x());
        EXPECT_FALSE(window->Label2->geometry().intersects(window->Label1->geometry()))
            << "the weight and price captions stay apart";
        EXPECT_LE(window->LgewKZ->geometry().right(), window->Label1->x());
    }
}
