// The hanger mark list and the hanger data list over chosen drawings:
// weights and prices over identical supports, kg and lbs, missing prices,
// the hanger ranges and counts, the catalogue's order numbers, the text
// files and workbooks they write, the windows and their reports.
#include "ListsFixture.h"

#include "common/FormatSettings.h"
#include "common/TextFiles.h"
#include "common/btlname_rc.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/store/KFields.h"
#include "lists/gui/MIV12.h"
#include "lists/gui/MIV14.h"
#include "lists/gui/MIV31.h"
#include "data/store/uDrawingTotals.h"
#include "lists/uExtendedTransfer.h"
#include "lists/uHangerLists.h"
#include "lists/uKeyLists.h"
#include "platform/excel/Workbook.h"
#include "platform/print/Printer.h"
#include "platform/report/Report.h"
#include "support/OutputFiles.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using zapra::lists::THangerListOptions;

namespace {

// Drawings of user 100 (keys 100000001..) and one of user 99, listed first.
constexpr qint64 Heavy = 100000001;    // 4 supports, parts 12.5 kg
constexpr qint64 Unpriced = 100000002; // a part without price
constexpr qint64 Bare = 100000003;     // no parts
constexpr qint64 Early = 99000005;     // user 99

// Sets a rate of 2.0, so a displayed price is twice the sum of the stored part prices. A test that
// expects 56.00 therefore starts from 28 in the database, and a rate that was not applied shows up
// at once. The remaining fields keep the defaults of THangerListOptions.
THangerListOptions Options(bool prices, bool metric)
{
    THangerListOptions options;
    options.prices = prices;
    options.rate = 2.0;
    options.currency = QStringLiteral("EUR");
    options.metric = metric;
    return options;
}

/// Runs Python with `script` on `file`; the printed lines.
QStringList Python(const QString &script, const QString &file)
{
    // The script is handed to Python with -c, and the file follows it as sys.argv[1], which is
    // where the scripts below read it.
    const auto result = zapra::test::runProcess(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), script, file});
    // A failing script is reported with its error output, but the function still returns. The
    // callers therefore check the number of lines before indexing, or read with value(0), which
    // gives an empty text for a missing line.
    EXPECT_EQ(result.exitCode, 0) << result.err.toStdString();
    // Trimming drops the newline after the last print, which would otherwise add an empty entry.
    // No output at all gives one empty line, not an empty list.
    return result.out.trimmed().split(u'\n');
}

// Four drawings with known supports, weights and prices, shared by the tests of the mark list. The
// derived fixtures change these rows after this SetUp, so a new value here also moves the sums
// they expect.
class HangerLists : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        auto &project = connection(zapra::data::DatabaseKind::Project);
        QList<zapra::demo::DemoDrawing> drawings;
        for (int n = 1; n <= 3; ++n) {
            zapra::demo::DemoDrawing d;
            d.runningNumber = n;
            d.hangerMark = QStringLiteral("PS-%1").arg(n);
            d.plant = QStringLiteral("P%1").arg(n);
            d.author = QStringLiteral("Author");
            d.customerDrawing = QStringLiteral("CD-%1").arg(n);
            drawings << d;
        }
        // A second user with a smaller number. The key is the user number times 1,000,000 plus the
        // running number: 99 and 5 give 99000005. The drawing is added last and must still come
        // first in the lists.
        zapra::demo::DemoDrawing early;
        early.userNumber = 99;
        early.runningNumber = 5;
        early.hangerMark = QStringLiteral("PS-E");
        drawings << early;
        zapra::demo::AddDemoDrawings(project, drawings);
        // The customer's revision 'B' and the other revision 2 differ on purpose: a list that took
        // the wrong column would print 2 where the tests look for B.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 1, K_KDN_REVIS = 'B', K_REVIS = 2"));
        // Has to follow the update of all drawings above, which would set the four supports back
        // to 1.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 4 WHERE K_F_NR_AUS = ?"), {Heavy});
        // One support of Heavy carries 10 + 2.5 = 12.5 kg at 5 + 2 = 7 before the rate.
        Part(Heavy, 1, 10.0, 5.0);
        Part(Heavy, 1, 2.5, 2.0);
        // One support of Unpriced weighs 3 + 2 × 1 = 5 kg. The price 0 stands for a missing price;
        // the second part has one, so the drawing is priced in part and its sum is 2 × 4 = 8
        // before the rate.
        Part(Unpriced, 1, 3.0, 0.0);
        Part(Unpriced, 2, 1.0, 4.0);
        Part(Early, 1, 1.0, 1.0);
        // The rows are in place before the data modules open; from here on the tests reach the
        // project database through DM_ZAPRA_PRJDB.
        OpenDataModules();
    }

    // Adds one part row to a drawing. Weight and price are those of a single piece, and the lists
    // multiply them by the quantity. A part number of 0 lies outside the hanger ranges, so the
    // part is not counted as a hanger; the data list tests pass a catalogue number where it should
    // be.
    void Part(qint64 key, int quantity, double weight, double price, qint64 partNumber = 0)
    {
        zapra::test::insertMinimalRow(connection(zapra::data::DatabaseKind::Project), "KONBTL10",
                                      {"KB_F_NR_AUS", "KB_BTL_8", "KB_KBEZ", "KB_ANZ", "KB_GEW", "KB_PRS"},
                                      {key, partNumber, QStringLiteral("36"), quantity, weight, price});
    }

    // Names Early last although it is expected first, so the order of the rows has to come from
    // the list and not from the keys. Bare is chosen as well, to show that a drawing without parts
    // drops out.
    zapra::lists::THangerMarkList MarkList(const THangerListOptions &options)
    {
        return zapra::lists::BuildHangerMarkList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, std::vector<qint64>{Heavy, Unpriced, Bare, Early},
                                                 options);
    }
};

} // namespace

// Builds the same list in both units. In kg the total is 4 × 12.5 for Heavy, 5 for Unpriced and 1
// for Early, 56 in all; divided by 0.4536 that is 123.46 lbs. The price must not change with the
// unit.
TEST_F(HangerLists, MarkListWeightsOfOneAndAllSupportsInKgAndLbs)
{
    struct Case
    {
        bool metric;
        double one, all;
        const char *weightText;
    } cases[] = {{true, 12.5, 50.0, "56.00"}, {false, 12.5 / 0.4536, 50.0 / 0.4536, "123.46"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        const auto list = MarkList(Options(true, c.metric));
        // Fatal, because the rows are indexed right below.
        ASSERT_EQ(list.rows.size(), 3u) << "the drawing without parts has no row";
        EXPECT_EQ(list.rows[0].K_F_NR_AUS, Early) << "ordered by user, then running number";
        EXPECT_EQ(list.rows[1].K_F_NR_AUS, Heavy);
        EXPECT_EQ(list.rows[2].K_F_NR_AUS, Unpriced);
        const auto &heavy = list.rows[1];
        EXPECT_NEAR(heavy.K_GEW_GES, c.one, 1e-9);
        EXPECT_NEAR(heavy.CALC_GEW_GES, c.all, 1e-9);
        EXPECT_EQ(heavy.K_ABHG_ANZ, 4);
        // The price covers all supports and includes the rate: 4 × 7 × 2 = 56. It only happens to
        // equal the total weight in kg.
        EXPECT_DOUBLE_EQ(heavy.CALC_PRS_TGK, 4 * (5.0 + 2.0) * 2.0);
        EXPECT_EQ(heavy.CALC_PRS_TGK_STR, QStringLiteral("56.00"));
        EXPECT_EQ(list.weightText, QString::fromLatin1(c.weightText));
    }
    // Written-out results beside the formula used above, so that the factor 0.4536 is also checked
    // against fixed numbers: 12.5 kg are 27.557 lbs and 50 kg are 110.229 lbs.
    EXPECT_NEAR(MarkList(Options(true, false)).rows[1].K_GEW_GES, 27.557, 1e-3);
    EXPECT_NEAR(MarkList(Options(true, false)).rows[1].CALC_GEW_GES, 110.229, 1e-3);
}

// One part at price 0 is enough to replace the drawing's price text, and with it the price total
// of the whole list. The number behind the text is kept: 1 support × 2 pieces × 4.0 × rate 2 = 16.
TEST_F(HangerLists, MarkListPartWithoutPriceMakesTheDrawingOnRequest)
{
    const auto list = MarkList(Options(true, true));
    const auto &unpriced = list.rows[2];
    EXPECT_EQ(unpriced.PRS_MIN, 0.0);
    // The row carries the text without a star, the list total carries it with one. The text file
    // and the workbook write the star in the row too, while the window's grid does not.
    EXPECT_EQ(unpriced.CALC_PRS_TGK_STR, QStringLiteral("a.A."));
    EXPECT_DOUBLE_EQ(unpriced.CALC_PRS_TGK, 2 * 4.0 * 2.0) << "the priced parts still count";
    EXPECT_TRUE(list.missingPrice);
    EXPECT_EQ(list.priceText, QStringLiteral("a.A.*"));
    // 56 for Heavy, 16 for Unpriced and 2 for Early make 74. With prices off the missing price
    // does not replace the sum.
    EXPECT_EQ(MarkList(Options(false, true)).priceText, QStringLiteral("74.00")) << "prices off: the plain sum";
}

// Writes one list in both forms and reads each back with an independent reader, so that
// separators, encoding, cell types and formulas are checked as another program meets them. Without
// prices the price column is gone altogether, not merely empty.
TEST_F(HangerLists, MarkListTextFileAndWorkbookWithPricesOnAndOff)
{
    QTemporaryDir dir;
    struct Case
    {
        bool prices;
        // The number of fields in a text line. It also goes into the file names, so the two passes
        // do not write over each other.
        int fields;
        const char *priceHeader;
        const char *priceTotal;
    } cases[] = {{false, 10, "None", "None"}, {true, 11, "Price [EUR]", "a.A.*"}}; // a drawing on request: no sum
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prices);
        const THangerListOptions options = Options(c.prices, true);
        const auto list = MarkList(options);
        const QString text = QDir(dir.path()).filePath(QStringLiteral("marks-%1.txt").arg(c.fields));
        zapra::SaveTextFileLines(text, zapra::lists::HangerMarkTextLines(list, options), zapra::TTextEncoding::Utf8);
        const QStringList csv = Python(
            QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),"
                           "delimiter=';'))\nprint(len(rows), sorted(set(len(r) for r in rows)))\n"
                           "print('|'.join(rows[0]))\nprint('|'.join(rows[3]))"),
            text);
        ASSERT_EQ(csv.size(), 3);
        EXPECT_EQ(csv[0], QStringLiteral("4 [%1]").arg(c.fields));
        EXPECT_TRUE(csv[1].startsWith(QStringLiteral("No.|ZAPRA-No.|Plant|Revision|Hanger mark no.|Customer drawing no.|"
                                                      "Build|Quantity|Project manager|Weight [kg]")))
            << csv[1].toStdString();
        // The text file, the workbook and the window show the customer's
        // revision under "Revision".
        EXPECT_TRUE(csv[2].startsWith(QStringLiteral("3|2-3-100|P2|B|PS-2|CD-2|"))) << csv[2].toStdString();
        // Compares two truth values: the line must end in the on-request text with prices on, and
        // must not with prices off.
        EXPECT_EQ(csv[2].endsWith(QStringLiteral("|a.A.*")), c.prices) << csv[2].toStdString();

        zapra::excel::TWorkbook book;
        zapra::lists::FillHangerMarkWorkbook(book, list, options);
        const QString xlsx = QDir(dir.path()).filePath(QStringLiteral("marks-%1.xlsx").arg(c.fields));
        // SaveAs returns the error as text; an empty text means the file was written.
        ASSERT_TRUE(book.SaveAs(xlsx).isEmpty());
        // In the sheet the title stands in row 1, the captions in row 2, the three drawings in
        // rows 3 to 5 and the totals in row 7. Row 4 is Heavy and row 5 is Unpriced. Column L is
        // the price column and reads as None when prices are off.
        const QStringList cells = Python(
            QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                           "print(ws.title, '|', ws['E1'].value)\nprint(ws['F2'].value, '|', ws['K2'].value, '|', ws['L2'].value)\n"
                           "print(ws['A4'].value, type(ws['A4'].value).__name__, ws['B4'].value, ws['D4'].value, ws['I4'].value, ws['K4'].value)\n"
                           "print(ws['L4'].value, '|', ws['L5'].value)\n"
                           "print(ws['I7'].value, ws['K7'].value, ws['L7'].value)"),
            xlsx);
        ASSERT_EQ(cells.size(), 5);
        EXPECT_EQ(cells[0], QStringLiteral("Hanger mark listing | Hanger mark listing"));
        EXPECT_EQ(cells[1], QStringLiteral("Calculation point | Weight [kg] | %1").arg(QString::fromLatin1(c.priceHeader)));
        // The consecutive number must be a real integer in the sheet, not text. The 4 is the
        // number of supports and the 50 the weight of all of them in kg.
        EXPECT_EQ(cells[2], QStringLiteral("2 int 1-3-100 B 4 50"));
        EXPECT_EQ(cells[3], c.prices ? QStringLiteral("56 | a.A.*") : QStringLiteral("None | None"));
        // The weight total is a formula over the data rows, so it follows when a user edits a
        // weight. The price total is a text here, because one of the drawings is on request.
        EXPECT_EQ(cells[4], QStringLiteral("Total: =SUM(K3:K5) %1").arg(QString::fromLatin1(c.priceTotal)));
    }
}

// Chooses more keys than one group holds and leaves gaps between them. A list that read a range of
// keys, or lost a group, would show a wrong count, a running number divisible by 3 or a wrong
// total.
TEST_F(HangerLists, ManyChosenDrawingsAreReadInOneStatementWithoutTheOthers)
{
    // 1,800 drawings with parts; every third one is not chosen.
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    QList<zapra::demo::DemoDrawing> drawings;
    for (int n = 100; n < 1900; ++n) {
        zapra::demo::DemoDrawing d;
        d.runningNumber = n;
        drawings << d;
    }
    zapra::demo::AddDemoDrawings(project, drawings);
    // The limit of 100 keeps the fixture's own drawings, with the running numbers 1, 2, 3 and 5,
    // out of the change. The catalogue number makes the new drawings hangers, so that the data
    // list takes them as well.
    project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 1, K_STA_NRN = 11010115 WHERE K_LFD_NR >= 100"));
    // Gives each of the 1,800 new drawings one part of 0.5 kg at price 1 in a single statement.
    project.exec(QStringLiteral("INSERT INTO KONBTL10 (ID, KB_F_NR_AUS, KB_POS, KB_BTL_8, KB_BTL, KB_BTL_ZUS, KB_BREITE, "
                                "KB_BREITE_2, KB_ZUS, KB_ANZ, KB_KBEZ, KB_PRS, KB_WST, KB_GEW, KB_ZUS_I, KB_HD_KZ) "
                                "SELECT 0, K_F_NR_AUS, 1, 0, '', '99', 0, 0, 'M8', 1, '36', 1, 1, 0.5, '', 0 "
                                "FROM KONSTR10 WHERE K_LFD_NR >= 100"));
    // Of the 1,800 running numbers 600 are divisible by 3, which leaves 1,200 keys. They belong to
    // user 100, hence 100000000 + n.
    std::vector<qint64> keys;
    for (int n = 100; n < 1900; ++n)
        if (n % 3 != 0)
            keys.push_back(100000000 + n);
    // Guards the test itself: if the group size grew beyond 1,200, all keys would fit into one
    // group and the checks below would no longer prove anything about several groups.
    ASSERT_GT(keys.size(), size_t(zapra::lists::KeyGroupSize));
    const auto marks = zapra::lists::BuildHangerMarkList(project, keys, Options(true, true));
    ASSERT_EQ(marks.rows.size(), keys.size());
    EXPECT_EQ(marks.rows.front().K_LFD_NR, 100);
    for (const auto &row : marks.rows)
        ASSERT_NE(row.K_LFD_NR % 3, 0) << row.K_LFD_NR << " was not chosen";
    // 1,200 drawings × 1 support × 0.5 kg.
    EXPECT_EQ(marks.weightText, QStringLiteral("600.00"));
    const auto data = zapra::lists::BuildHangerDataList(project, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, Options(true, true));
    ASSERT_EQ(data.rows.size(), keys.size());
    // 1899 is divisible by 3 and was left out, so the last chosen running number is 1898.
    EXPECT_EQ(data.rows.back().K_LFD_NR, 1898);
    EXPECT_EQ(data.rows.back().CALC_TYP_NR, QStringLiteral("110101"));
}

namespace {

// Turns two of the base drawings into hangers of different kinds: Heavy has its hanger among its
// parts, Unpriced does not. Bare and Early keep their numbers and so stay out of the data list
// until a test changes them.
class HangerDataList : public HangerLists
{
protected:
    void SetUp() override
    {
        HangerLists::SetUp();
        auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        // Heavy: a spring hanger of the catalogue, its part in the list.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_STA_NRN = 11010115, K_ABHG_ANZ = 2, K_WEG_X = 50.8, "
                                    "K_WEG_Y = -12.7, K_WEG_Z = 25.4, K_LAST = 10, K_LAST_AUSG = 7, K_KALWAR_KZ = 0, "
                                    "K_LAST_BLOK = 12, K_FDR_RATE = 100, K_BLOCKIER = 5, K_ARBWEG = 100, K_FDIFF_EFF = 6, "
                                    "K_GEW_EIGEN = 18.5 WHERE K_F_NR_AUS = ?"),
                     {Heavy});
        // The parts of the mark list tests are replaced. One support now weighs 20 + 2 × 1.5 = 23
        // kg and costs 100 + 2 × 3 = 106; with the 2 supports set above that makes 46 kg and 212
        // before the rate.
        project.exec(QStringLiteral("DELETE FROM KONBTL10 WHERE KB_F_NR_AUS = ?"), {Heavy});
        // The part number equals the drawing's catalogue number and lies in a hanger range, so
        // this row is the one that counts as a hanger.
        Part(Heavy, 1, 20.0, 100.0, 11010115);
        Part(Heavy, 2, 1.5, 3.0);
        // Unpriced: a constant hanger of the other range, no hanger part.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_STA_NRN = 71509365, K_ABHG_ANZ = 3, K_KALWAR_KZ = 1, "
                                    "K_LAST = 10, K_LAST_AUSG = 8 WHERE K_F_NR_AUS = ?"),
                     {Unpriced});
        // Now neither part has a price, unlike in the mark list tests, where one of the two did.
        project.exec(QStringLiteral("UPDATE KONBTL10 SET KB_PRS = 0 WHERE KB_F_NR_AUS = ?"), {Unpriced});
    }

    // Takes the two hanger drawings unless a test names other keys. The rows come back with Heavy
    // first and Unpriced second.
    zapra::lists::THangerDataList DataList(const THangerListOptions &options, std::vector<qint64> keys = {Heavy, Unpriced})
    {
        return zapra::lists::BuildHangerDataList(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB, keys, options);
    }
};

} // namespace

// Walks over the edges of both ranges, 1 to 29999999 and 71000000 to 71999999, with the last
// number inside and the first one outside. The list and IsHangerNumber are checked against the
// same table, so the two cannot drift apart unnoticed.
TEST_F(HangerDataList, HangerRangesAndCounts)
{
    struct Case
    {
        qint64 number;
        bool listed;
    } cases[] = {{0, false},        {1, true},         {29999999, true}, {30000000, false},
                 {70999999, false}, {71000000, true},  {71999999, true}, {72000000, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        // Early is used for this because the default keys of DataList do not include it; the
        // numbers tried here leave the two rows checked after the loop alone.
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("UPDATE KONSTR10 SET K_STA_NRN = ? WHERE K_F_NR_AUS = ?"),
                                         {c.number, Early});
        const auto list = DataList(Options(true, true), {Early});
        EXPECT_EQ(list.rows.size(), c.listed ? 1u : 0u);
        EXPECT_EQ(zapra::lists::IsHangerNumber(c.number), c.listed);
    }
    const auto list = DataList(Options(true, true));
    ASSERT_EQ(list.rows.size(), 2u);
    EXPECT_EQ(list.rows[0].K_HAENGER_ANZ, 2) << "2 supports x 1 hanger part";
    // Three supports and no part that is a hanger itself: the list then assumes two per support,
    // which gives 6. Heavy has such a part, so there its quantity counts.
    EXPECT_EQ(list.rows[1].K_HAENGER_ANZ, 3 * 2) << "no hanger part in the list: two per support";
}

// Follows weight and price from the part rows to the totals. Adding the parts without quantities
// and supports would give 21.5 kg for Heavy instead of 46.
TEST_F(HangerDataList, WeightAndPriceCountQuantitiesAndSupports)
{
    const auto list = DataList(Options(true, true));
    const auto &heavy = list.rows[0];
    EXPECT_DOUBLE_EQ(heavy.K_GEW_GES, 2 * (1 * 20.0 + 2 * 1.5)) << "46 kg, not 21.5";
    // This field holds 212, the sum before the rate; the text two lines below holds 424 with the
    // rate applied.
    EXPECT_DOUBLE_EQ(heavy.K_PRS_GES, 2 * (100.0 + 2 * 3.0));
    EXPECT_EQ(heavy.CALC_GEW_GES_STR, QStringLiteral("46.00"));
    EXPECT_EQ(heavy.CALC_PRS_GES_STR, QStringLiteral("424.00")) << "rate 2";
    const auto &constant = list.rows[1];
    EXPECT_EQ(constant.CALC_GEW_GES_STR, QStringLiteral("15.00")) << "3 supports x 5 kg";
    EXPECT_EQ(constant.CALC_PRS_GES_STR, QStringLiteral("a.A.*")) << "no price at all";
    EXPECT_FALSE(list.WeightIsNull);
    EXPECT_TRUE(list.PriceIsNull);
    EXPECT_EQ(list.weightText, QStringLiteral("61.00"));
    EXPECT_EQ(list.priceText, QStringLiteral("a.A.*"));
    EXPECT_DOUBLE_EQ(list.GESAMT_GEW, 61.0);
    // The numeric total keeps the sum of the known prices, 424, although the text beside it says
    // that the price is on request.
    EXPECT_DOUBLE_EQ(list.GESAMT_PRS, 424.0);

    // Without any weight the drawing is treated like one without any price: the row and the total
    // both turn into the on-request text.
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("UPDATE KONBTL10 SET KB_GEW = 0 WHERE KB_F_NR_AUS = ?"), {Unpriced});
    const auto weightless = DataList(Options(true, true));
    EXPECT_EQ(weightless.rows[1].CALC_GEW_GES_STR, QStringLiteral("a.A.*"));
    EXPECT_TRUE(weightless.WeightIsNull);
    EXPECT_EQ(weightless.weightText, QStringLiteral("a.A.*"));
}

// Compares the same drawing in both systems. Travel is divided by 25.4 and rounded to three
// decimals, so 5 mm become 0.197 in. and 100 mm become 3.937 in. The total weight keeps two
// decimals, 46 / 0.4536 = 101.41, and the tare one, 18.5 / 0.4536 = 40.8.
TEST_F(HangerDataList, MetricAndImperialValues)
{
    struct Case
    {
        bool metric;
        double rate, x, y, z, blocking, travel, hot, blocked, weight, tare;
    } cases[] = {{true, 100.0, 50.8, -12.7, 25.4, 5.0, 100.0, 10.0, 12.0, 46.0, 18.5},
                 {false, 570.8, 2.0, -0.5, 1.0, 0.197, 3.937, 2247.3, 2696.8, 101.41, 40.8}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.metric);
        const auto &row = DataList(Options(true, c.metric)).rows[0];
        EXPECT_DOUBLE_EQ(row.CALC_FDR_RATE, c.rate);
        EXPECT_DOUBLE_EQ(row.CALC_WEG_X, c.x);
        EXPECT_DOUBLE_EQ(row.CALC_WEG_Y, c.y);
        EXPECT_DOUBLE_EQ(row.CALC_WEG_Z, c.z);
        EXPECT_DOUBLE_EQ(row.CALC_BLOCKIER, c.blocking);
        EXPECT_DOUBLE_EQ(row.CALC_ARBWEG, c.travel);
        EXPECT_DOUBLE_EQ(row.CALC_K_LAST, c.hot) << "K_LAST: the operating load without K_KALWAR_KZ";
        EXPECT_DOUBLE_EQ(row.CALC_LAST_BLOK, c.blocked);
        EXPECT_DOUBLE_EQ(row.CALC_GEW_GES, c.weight);
        EXPECT_DOUBLE_EQ(row.CALC_GEW_EIGEN, c.tare);
    }
    // With K_KALWAR_KZ the operating load is K_LAST_AUSG.
    EXPECT_DOUBLE_EQ(DataList(Options(true, true)).rows[1].CALC_K_LAST, 8.0);
    // Both values are exact in binary, so they are true ties. Rounding half up would give 0.13 and
    // 3; rounding to the even neighbour gives 0.12 and 2.
    EXPECT_EQ(zapra::lists::RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(zapra::lists::RoundHalfEven(2.5, 0), 2.0);
}

// All four numbers come from 11010115. Without either flag the type is its first six digits,
// 110101; otherwise a letter stands before the first five: K for increased requirements, U for the
// imperial catalogue and V for both together.
TEST_F(HangerDataList, OrderNumberByCatalogueAndIncreasedRequirements)
{
    struct Case
    {
        int imperialCatalogue, increased;
        const char *expected;
    } cases[] = {{0, 0, "110101"}, {0, 1, "K11010"}, {1, 0, "U11010"}, {1, 1, "V11010"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("UPDATE KONSTR10 SET K_KATA_KZ = ?, K_KERNTECH = ? WHERE K_F_NR_AUS = ?"),
                                         {c.imperialCatalogue, c.increased, Heavy});
        const auto &row = DataList(Options(true, true)).rows[0];
        EXPECT_EQ(row.CALC_TYP_NR, QString::fromLatin1(c.expected));
        EXPECT_EQ(row.CALC_BEZ, BtlKbezIdToName(QStringLiteral("110")));
        EXPECT_EQ(row.CALC_ZNR, QStringLiteral("1-3-100"));
    }
}

// The two outputs place the hanger count differently: the text file writes (2x) before the
// description, the workbook appends it to the type number, giving 110101 (2x). The list is built
// with prices and in pounds, so converted values are checked in both.
TEST_F(HangerDataList, TextFileCountsBeforeTheDescriptionWorkbookAfterTheType)
{
    QTemporaryDir dir;
    const THangerListOptions options = Options(true, false);
    const auto list = DataList(options);
    const QString text = QDir(dir.path()).filePath(QStringLiteral("data.txt"));
    zapra::SaveTextFileLines(text, zapra::lists::HangerDataTextLines(list, options), zapra::TTextEncoding::Utf8);
    const QStringList csv = Python(
        QStringLiteral("import csv,sys\nrows=list(csv.reader(open(sys.argv[1],encoding='utf-8-sig',newline=''),"
                       "delimiter=';'))\nprint(len(rows), sorted(set(len(r) for r in rows)))\n"
                       "print('|'.join(rows[0]))\nprint('|'.join(rows[1]))\nprint('|'.join(rows[2]))"),
        text);
    ASSERT_EQ(csv.size(), 4);
    // The caption line and two hangers, with 17 fields in each line.
    EXPECT_EQ(csv[0], QStringLiteral("3 [17]"));
    EXPECT_EQ(csv[1], QStringLiteral("ZAPRA-No.|Revision|Hanger mark no|Type|Description|Spring rate|H|L|V|BLCK|d F|"
                                     "Tot Tvl|F(H)|F(Bk)|Qty.|Weight/total [lbs]|Price/total [EUR]"));
    // One value of each converted kind stands in this line: 50.8 mm as 2, 10 kN as 2247.3 and 46
    // kg as 101.41. The 6 under d F is passed on as stored.
    EXPECT_EQ(csv[2], QStringLiteral("1-3-100|B|PS-1|110101|(2x)%1|570.8|2|-0.5|1|0.197|6|3.937|2247.3|2696.8|2|101.41|424.00")
                          .arg(BtlKbezIdToName(QStringLiteral("110"))));
    EXPECT_TRUE(csv[3].endsWith(QStringLiteral("|a.A.*"))) << csv[3].toStdString();

    zapra::excel::TWorkbook book;
    zapra::lists::FillHangerDataWorkbook(book, list, options);
    const QString xlsx = QDir(dir.path()).filePath(QStringLiteral("data.xlsx"));
    ASSERT_TRUE(book.SaveAs(xlsx).isEmpty());
    // The data rows are 3 and 4 and the totals are in row 6. The type of L3 is printed as well,
    // because a number written as text would look the same and yet not be usable for calculating.
    const QStringList cells = Python(
        QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                       "print(ws.title, '|', ws['F1'].value, '|', ws['Q2'].value, '|', ws['R2'].value)\n"
                       "print(ws['E3'].value, '|', ws['G3'].value, ws['L3'].value, type(ws['L3'].value).__name__, ws['R3'].value)\n"
                       "print(ws['E4'].value, '|', ws['R4'].value)\n"
                       "print(ws['N6'].value, ws['Q6'].value, ws['R6'].value)"),
        xlsx);
    ASSERT_EQ(cells.size(), 4);
    EXPECT_EQ(cells[0], QStringLiteral("Hanger data listing | Hanger data listing | Weight/total [lbs] | Price/total [EUR]"));
    EXPECT_EQ(cells[1], QStringLiteral("110101 (2x) | 570.8 6 int 424"));
    // The first six digits of 71509365, and 3 supports × 2 hangers.
    EXPECT_EQ(cells[2], QStringLiteral("715093 (6x) | a.A.*")) << "the metric catalogue's number without K_KATA_KZ";
    EXPECT_EQ(cells[3], QStringLiteral("Total: =SUM(Q3:Q4) a.A.*")) << "a drawing on request: the price total is too";
}

namespace {

// Extends the two hangers with the values that the wide table shows, and gives Early a dynamic
// configuration without making it a hanger. Each value is picked so that its way into a cell can
// be told apart from that of its neighbours.
class ExtendedTransfer : public HangerDataList
{
protected:
    void SetUp() override
    {
        HangerDataList::SetUp();
        auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        // Several values test a conversion: the blanks after A1 must go, 1234.56789 must shrink to
        // seven significant digits, and 98.1 becomes exactly 1 in the other unit system.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 101, K_ORT_1 = 'A1  ', K_HM_D_1 = 1234.56789, "
                                    "K_OMASS_1 = '350', K_HM_Q_1 = 12.5, K_HYDRO_LAST = 98.1, K_AN_GEB = 7, "
                                    "K_INFO1 = 'first', K_RSRL_OHNE = 1, K_RSRL_OHNE_NR = 3 WHERE K_F_NR_AUS = ?"),
                     {Heavy});
        // 12345678 lies in a hanger range but has no row in the catalogue, and its digits all
        // differ, which shows the characters that are picked from it.
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 102, K_STA_NRN = 12345678, K_VGB_KZ = 1, K_KNAG_KZ = 1 "
                                    "WHERE K_F_NR_AUS = ?"),
                     {Unpriced});
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_A_NR = 301, K_WEG_X = 4, K_WEG_Y = -3, K_LAST = 10, "
                                    "K_LAST_DYN_2 = 20, K_LAST_DYN_3 = 30 WHERE K_F_NR_AUS = ?"),
                     {Early});
        // An extra item outside the parts list: three pieces of 0.333 kg at 1.115. It belongs to
        // the drawing's totals here, while the mark and data lists are tested without such items.
        zapra::test::insertMinimalRow(project, "KONETR10", {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_ANZ", "KE_GEW", "KE_PRS"},
                                      {Heavy, QStringLiteral("X1"), 3, 0.333, 1.115});
        // A configuration standing upright: the vertical clamp type applies.
        DM_ZAPRA_SYSDB->ZAPRA_SYSDB.exec(QStringLiteral("UPDATE ABHGNR SET HORIZONTAL = 0 WHERE A_NR = 102"));
    }

    // The rows are ordered by user and running number, not by the keys: row 0 is Early, row 1 is
    // Heavy and row 2 is Unpriced. The tests below rely on these positions.
    std::vector<zapra::lists::TExtendedRow> Rows(const THangerListOptions &options)
    {
        return zapra::lists::BuildExtendedRows(DM_ZAPRA_PRJDB->ZAPRA_PRJDB, DM_ZAPRA_SYSDB->ZAPRA_SYSDB,
                                               std::vector<qint64>{Heavy, Unpriced, Early}, options);
    }
};

} // namespace

// Checks the rows against SumPricesAndWeightsOf, a second way to the same totals, and then against
// numbers worked out by hand. Both must include the extra items and the number of supports.
TEST_F(ExtendedTransfer, WeightAndPriceAreTheDrawingTotals)
{
    const auto rows = Rows(Options(true, true));
    ASSERT_EQ(rows.size(), 3u) << "every chosen drawing, with a hanger or not";
    for (const auto &row : rows) {
        SCOPED_TRACE(row.K_F_NR_AUS);
        bool missing = false;
        double price = 0.0, weight = 0.0;
        ASSERT_TRUE(SumPricesAndWeightsOf(QString::number(row.K_F_NR_AUS), true, missing, price, weight));
        EXPECT_DOUBLE_EQ(row.K_GEW_GES, zapra::lists::RoundHalfEven(weight, 2));
        // A drawing with a missing price carries 0 here, not the sum of its known prices as in the
        // data list.
        EXPECT_DOUBLE_EQ(row.K_PRS_GES, missing ? 0.0 : zapra::lists::RoundHalfEven(price, 2));
    }
    // Heavy: 2 × (20 + 2 × 1.5) kg of parts and 2 × 3 × 0.333 kg of extra items.
    EXPECT_DOUBLE_EQ(rows[1].K_GEW_GES, 46.0 + 2.0);
    // 2 supports × 3 pieces × 1.115 = 6.69 on top of the parts' 212. The rate is not yet in this
    // field.
    EXPECT_DOUBLE_EQ(rows[1].K_PRS_GES, 212.0 + 6.69);
    EXPECT_EQ(rows[2].K_PRS_GES, 0.0) << "a part without price";
}

// Checks single cells of the three rows, which stand for a static configuration, an upright one
// and a dynamic one. The kind of configuration decides which group of columns is filled, and flags
// of the drawing decide what the clamp and type columns show.
TEST_F(ExtendedTransfer, ConfigurationsAndHangerColumns)
{
    const THangerListOptions options = Options(true, true);
    const auto rows = Rows(options);
    ASSERT_EQ(rows.size(), 3u);
    const auto early = zapra::lists::ExtendedCells(rows[0], options);
    const auto heavy = zapra::lists::ExtendedCells(rows[1], options);
    const auto unpriced = zapra::lists::ExtendedCells(rows[2], options);
    ASSERT_EQ(heavy.size(), 64u);
    // Columns are counted from 1, as in the sheet, while the vector starts at 0.
    const auto cell = [](const std::vector<QVariant> &cells, int column) { return cells[size_t(column - 1)]; };
    // A cell counts as empty when it has no value or an empty text, since both look blank in the
    // sheet.
    const auto empty = [&](const std::vector<QVariant> &cells, int column) {
        return !cell(cells, column).isValid() || cell(cells, column).toString().isEmpty();
    };
    // Configuration 1xx: "S" and the last two digits; travel columns filled.
    EXPECT_EQ(cell(heavy, 10).toString(), QStringLiteral("S01"));
    for (int column : {48, 49, 50, 54, 55, 56})
        EXPECT_FALSE(empty(heavy, column)) << column;
    for (int column : {57, 58, 59, 60, 61})
        EXPECT_TRUE(empty(heavy, column)) << column;
    // Dynamic configurations (3xx) swap them.
    EXPECT_EQ(cell(early, 10).toString(), QStringLiteral("Y01"));
    for (int column : {48, 49, 50, 54, 55, 56})
        EXPECT_TRUE(empty(early, column)) << column;
    // The columns 57 to 61 in order: the three loads 10, 20 and 30, then the movements 4 and -3
    // that were stored as K_WEG_X and K_WEG_Y.
    const double dynamic[] = {10, 20, 30, 4, -3};
    for (int column = 57; column <= 61; ++column)
        EXPECT_EQ(cell(early, column), QVariant(dynamic[column - 57])) << column;
    // Texts, 7 significant digits as text, values unchanged.
    EXPECT_EQ(cell(heavy, 1).toString(), QStringLiteral("1-3-100"));
    EXPECT_EQ(cell(heavy, 6).toString(), QStringLiteral("A1")) << "trailing blanks removed";
    EXPECT_EQ(cell(heavy, 11), QVariant(QStringLiteral("1234.568")));
    EXPECT_EQ(cell(heavy, 15), QVariant(QStringLiteral("350")));
    EXPECT_EQ(cell(heavy, 19), QVariant(QStringLiteral("12.5")));
    EXPECT_EQ(cell(heavy, 24), QVariant(QStringLiteral("98.1")));
    EXPECT_EQ(cell(heavy, 29), QVariant(QStringLiteral("7")));
    EXPECT_EQ(cell(heavy, 40), QVariant(QStringLiteral("2")));
    EXPECT_EQ(cell(heavy, 41), QVariant(QStringLiteral("3"))) << "K_RSRL_OHNE: its number";
    EXPECT_TRUE(empty(heavy, 42)) << "K_RSRL_OHNE set: no clamp type";
    EXPECT_EQ(cell(heavy, 44), QVariant(QStringLiteral("110101 (2x)")));
    EXPECT_EQ(cell(heavy, 47), QVariant(18.5)) << "Tara";
    EXPECT_EQ(cell(heavy, 53), QVariant(10.0));
    EXPECT_EQ(cell(heavy, 63), QVariant(48.0));
    EXPECT_EQ(cell(heavy, 64), QVariant(437.38)) << "(212 + 6.69) × rate 2";
    // Hanger 12345678 with K_VGB_KZ: characters 1-2 and 5-8; an upright
    // configuration with K_KNAG_KZ: "46".
    EXPECT_EQ(cell(unpriced, 43), QVariant(QStringLiteral("125678")));
    EXPECT_EQ(cell(unpriced, 42), QVariant(QStringLiteral("46")));
    EXPECT_TRUE(empty(unpriced, 44)) << "no catalogue row: no type";
    EXPECT_TRUE(empty(heavy, 43));
    // This table writes its own on-request text, O/R*, where the mark and data lists write a.A.*.
    EXPECT_EQ(cell(unpriced, 64), QVariant(QStringLiteral("O/R*")));
    // Title-block units "B": the hydro load × 1000 / 98100.
    THangerListOptions unitsB = options;
    // 98.1 × 1000 / 98100 = 1. The row itself stays the same; the unit is applied when the cells
    // are made.
    unitsB.titleUnits = u'B';
    EXPECT_EQ(cell(zapra::lists::ExtendedCells(rows[1], unitsB), 24), QVariant(QStringLiteral("1")));
    // The price is the last column, so leaving it out does not shift the others.
    EXPECT_EQ(zapra::lists::ExtendedCells(rows[1], Options(false, true)).size(), 63u) << "prices off";
}

// Checks the layout of the sheet: captions in row 1, the three drawings in rows 2 to 4, an empty
// row 5 and the totals in row 6. The captions are compared letter by letter and in order, since
// the columns are told apart by position; "Travel-horizontal" occurs twice.
TEST_F(ExtendedTransfer, WorkbookHeadersRowsAndTotals)
{
    const THangerListOptions options = Options(true, false);
    zapra::excel::TWorkbook book;
    zapra::lists::FillExtendedWorkbook(book, Rows(options), options);
    QTemporaryDir dir;
    const QString xlsx = QDir(dir.path()).filePath(QStringLiteral("extended.xlsx"));
    ASSERT_TRUE(book.SaveAs(xlsx).isEmpty());
    // K is column 11, the first dimension, which is written as text. AU is column 47, the tare,
    // which must be a number. BI, BK and BL are the columns 61, 63 and 64.
    const QStringList lines = Python(
        QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                       "print(ws.title)\nprint('|'.join(str(c.value) for c in ws[1]))\n"
                       "print(ws['A2'].value, ws['A4'].value, ws['A5'].value)\n"
                       "print(type(ws['K3'].value).__name__, type(ws['AU3'].value).__name__, ws['AU3'].value)\n"
                       "print(ws['BI6'].value, ws['BK6'].value, ws['BL6'].value)"),
        xlsx);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], QStringLiteral("Hanger data list"));
    EXPECT_EQ(lines[1].split(u'|'),
              QStringList({"ZAPRA drawing No.", "Revision", "Hanger mark", "Calculation point", "Cust DWG No", "Axis 1",
                           "Axis 2", "Axis 3", "Axis 4", "Config No", "DIM 1", "DIM 2", "DIM 3", "DIM 4",
                           "Headroom dimension A", "Headroom dimension B", "Headroom dimension C",
                           "Headroom dimension D", "H\u00f6hen Kote 1 L", "H\u00f6hen Kote 2 R", "H\u00f6hen Kote 3",
                           "H\u00f6hen Kote 4", "H\u00f6hen Kote 5", "Hydro Load", "Insulation", "Pipe diameter",
                           "Rot Z Turn", "Temperature", "Connection part", "Width", "X Coor", "Y Coor", "Z Coor",
                           "Coordinates Axes V", "Coordinates Axes H", "Coordinates Axes L",
                           "Additional information 1", "Additional information 2", "Additional information 3", "QTY",
                           "Botton_Con", "V_Cl_Type", "HG VGB", "Typ", "Description", "Spring rate", "Tara",
                           "Travel-horizontal", "Travel-horizontal", "Travel-vertical", "BLCK", "Tot Tvl", "Load",
                           "F(H)", "F(K)", "d F", "Laod (H)", "Load (HZ)", "Load (HS)", "Positive movement",
                           "Negative movement", "Quantity", "Weight/total [lbs]", "Price/total [EUR]"}));
    EXPECT_EQ(lines[2], QStringLiteral("5-3-99 2-3-100 None")) << "data rows 2 to 4";
    EXPECT_EQ(lines[3], QStringLiteral("str float 40.8")) << "(text) as text, (value) as number: DIM 1, Tara in lbs";
    EXPECT_EQ(lines[4], QStringLiteral("Total: =SUM(BK2:BK4) O/R*")) << "total row n + 3; a drawing on request";
}

// Reads the sheet as a viewer would that does not calculate. Each load is converted by itself and
// then rounded to one decimal: 30 kN give 6742, while three times the rounded 2247.3 would be
// 6741.9.
TEST_F(ExtendedTransfer, ImperialWorkbookReadsBackWithItsTotalsAndLoadsInPounds)
{
    const THangerListOptions options = Options(true, false);
    const auto rows = Rows(options);
    zapra::excel::TWorkbook book;
    zapra::lists::FillExtendedWorkbook(book, rows, options);
    QTemporaryDir dir;
    const QString xlsx = QDir(dir.path()).filePath(QStringLiteral("extended.xlsx"));
    ASSERT_TRUE(book.SaveAs(xlsx).isEmpty());
    // The values a reader sees without calculating: the rows' weights add up
    // in the total row; every load stands in pounds beside F(H), rounded as
    // F(H) is.
    const QStringList lines = Python(
        QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1],data_only=True).worksheets[0]\n"
                       "print(ws['BA1'].value, ws['BB1'].value, ws['BE1'].value)\n"
                       "print(round(sum(ws['BK%d' % r].value for r in (2,3,4)), 2), ws['BK6'].value, ws['BL6'].value)\n"
                       "print(ws['BA3'].value, ws['BB3'].value, ws['BA4'].value, ws['BB4'].value)\n"
                       "print(ws['BA2'].value, ws['BE2'].value, ws['BF2'].value, ws['BG2'].value, ws['BB2'].value)"),
        xlsx);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Load F(H) Laod (H)"));
    const QStringList totals = lines[1].split(u' ');
    ASSERT_EQ(totals.size(), 3);
    // The three drawings weigh 1 + 48 + 15 = 64 kg, about 141 lbs. The limit of 100 fails both an
    // empty sum and weights left in kg.
    EXPECT_GT(totals[0].toDouble(), 100.0);
    EXPECT_DOUBLE_EQ(totals[1].toDouble(), totals[0].toDouble()) << "the total row holds the rows' sum, not 0";
    EXPECT_EQ(totals[2], QStringLiteral("O/R*")) << "a drawing on request";
    // 10 kN = 2247.3 lbs; the constant hanger entered cold shows its
    // operating load 8 kN under F(H) and its entered 10 kN under Load.
    EXPECT_EQ(lines[2], QStringLiteral("2247.3 2247.3 2247.3 1797.9"));
    // The dynamic drawing: 10, 20 and 30 kN; no F(H).
    EXPECT_EQ(lines[3], QStringLiteral("2247.3 2247.3 4494.6 6742 None"));

    // Index 52 is column 53, the load that stands in BA in the sheet.
    const auto metric = zapra::lists::ExtendedCells(rows[0], Options(true, true));
    EXPECT_EQ(metric[52], QVariant(10.0)) << "kN in the metric sheet";
}

using zapra::test::PdfText;
using zapra::test::ReadPdf;

// Takes the mark window through one full round: choose all drawings, start, write the text file
// and the PDF, and take the choice back. The outputs are enabled only while there is a result, so
// they are checked before, during and after it.
TEST_F(HangerLists, MarkWindowStartsAndItsOutputsFollowTheSelection)
{
    std::unique_ptr<TFMIV12> window(T_TemplateFormSelGrids::CreateForm<TFMIV12>());
    EXPECT_FALSE(window->MAKETXT->isEnabled());
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasRows());
    // Four drawings were chosen, but Bare has no parts and gets no row.
    ASSERT_EQ(window->DBGrid1->rowCount(), 3);
    EXPECT_EQ(window->DBGrid1->item(1, 0)->text(), QStringLiteral("1"));
    EXPECT_EQ(window->DBGrid1->item(1, 9)->text(), QStringLiteral("50.00"));
    EXPECT_EQ(window->DBGrid1->item(2, 10)->text(), QStringLiteral("a.A."));
    EXPECT_EQ(window->Egew->text(), QStringLiteral("56.00"));
    EXPECT_EQ(window->Eprs->text(), QStringLiteral("a.A.*"));
    // isHidden tells whether the label itself was hidden. isVisible would be false for it in any
    // case, because this test never shows the window.
    EXPECT_FALSE(window->LPrsInfo->isHidden()) << "a price is missing";
    EXPECT_TRUE(window->MAKETXT->isEnabled());
    EXPECT_TRUE(window->btnPreview->isEnabled());

    window->LPrsInfoClick();
    ASSERT_FALSE(messages.Requests().empty());
    // The message is recorded by the fixture instead of waiting for a click, so its text can be
    // compared.
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Prices are on request!\rPlease ask for details."));

    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("marks.txt"));
    // Replaces the question for a file name, which would otherwise wait for a user.
    window->ChooseTextFile = [&] { return file; };
    QTest::mouseClick(window->MAKETXT, Qt::LeftButton);
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The caption line and three drawings, each ended by CR LF, the last one included.
    EXPECT_EQ(written.readAll().count("\r\n"), 4);

    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("marks.pdf"));
    ASSERT_TRUE(window->Report().SavePdf(pdf).isEmpty());
    const PdfText read = ReadPdf(pdf);
    for (const char *expected : {"Hanger mark list", "ZAPRA Dwg No.", "Hanger mark no.", "Customer dwg. No.",
                                 "Total weight", "PS-1", "CD-2", "01.01.2026", "50.00", "Page 1 of 1"})
        EXPECT_TRUE(read.text.contains(QString::fromLatin1(expected))) << expected << "\n" << read.text.toStdString();
    // Page sizes are in points, 72 to the inch: 297 mm give 841.9 and 210 mm give 595.3.
    EXPECT_NEAR(read.width, 841.9, 1.0) << "A4 landscape";
    EXPECT_NEAR(read.height, 595.3, 1.0);

    // Taking the drawings back must clear the grid, the totals and the buttons together; otherwise
    // a file could still be written for a choice that no longer exists.
    QTest::mouseClick(window->NachLinks, Qt::LeftButton);
    EXPECT_EQ(window->DBGrid1->rowCount(), 0);
    EXPECT_FALSE(window->HasRows());
    EXPECT_FALSE(window->MAKETXT->isEnabled());
    EXPECT_TRUE(window->Egew->text().isEmpty());
}

// The print states what the window states, row by row: the drawing number
// as the lists write it, the customer's revision, the date in the user's
// format, the weight and the price of the drawing, and the window's totals
// under their columns; the footer's date is in the user's format too.
TEST_F(HangerLists, MarkPrintStatesWhatTheWindowStates)
{
    // A day above 12 cannot be read as a month, so a date printed in the wrong order does not
    // pass.
    connection(zapra::data::DatabaseKind::Project)
        .exec(QStringLiteral("UPDATE KONSTR10 SET K_DAT_BEARB = '2026-12-17'"));
    std::unique_ptr<TFMIV12> window(T_TemplateFormSelGrids::CreateForm<TFMIV12>());
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasRows());
    const zapra::report::TReport &report = window->Report();
    ASSERT_EQ(report.Columns.size(), 11u) << "a price column with prices on";
    // Must hold before the loop, which uses the grid's row numbers to index the report's rows.
    ASSERT_EQ(int(report.Rows.size()), window->DBGrid1->rowCount());
    const auto grid = [&](int row, int column) { return window->DBGrid1->item(row, column)->text(); };
    for (int r = 0; r < window->DBGrid1->rowCount(); ++r) {
        SCOPED_TRACE(r);
        const QStringList &printed = report.Rows[std::size_t(r)];
        // The grid keeps the two parts of the drawing number in separate columns, running number
        // first; the print joins them. The other columns are also arranged differently, so each
        // check names its own pair.
        EXPECT_EQ(printed.at(1), FormatDrawingNumber(grid(r, 1).toInt(), grid(r, 0).toInt()));
        EXPECT_EQ(printed.at(2), grid(r, 4)) << "hanger mark";
        EXPECT_EQ(printed.at(4), grid(r, 2)) << "revision";
        EXPECT_EQ(printed.at(7), grid(r, 6)) << "date";
        EXPECT_EQ(printed.at(7), QStringLiteral("17.12.2026"));
        EXPECT_EQ(printed.at(9), grid(r, 9)) << "weight";
        EXPECT_EQ(printed.at(10), grid(r, 10)) << "price";
    }
    ASSERT_EQ(report.FooterColumnTexts.size(), 11);
    EXPECT_EQ(report.FooterColumnTexts.at(9), window->Egew->text());
    EXPECT_EQ(report.FooterColumnTexts.at(10), window->Eprs->text());
    EXPECT_TRUE(report.FooterDate.startsWith(FormatShortDate(QDate::currentDate()))) << report.FooterDate.toStdString();
}

// Two of the four chosen drawings have no hanger, so the window first reports that and then lists
// the other two. The test then removes all hangers and starts again, to see that a failed start
// does not leave the old result behind.
TEST_F(HangerDataList, WindowStartsWithItsBoxesAndReport)
{
    std::unique_ptr<TFMIV14> window(T_TemplateFormSelGrids::CreateForm<TFMIV14>());
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_FALSE(messages.Requests().empty());
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("Hangers are not included in each selected drawing !"));
    ASSERT_TRUE(window->HasRows());
    ASSERT_EQ(window->DBGrid1->rowCount(), 2);
    EXPECT_EQ(window->DBGrid1->item(0, 2)->text(), QStringLiteral("110101"));
    EXPECT_EQ(window->DBGrid1->item(1, 13)->text(), QStringLiteral("a.A.*"));
    EXPECT_EQ(window->EditGESAMT_GEW->text(), QStringLiteral("61.00"));
    EXPECT_EQ(window->EditGESAMT_PRS->text(), QStringLiteral("a.A.*"));
    EXPECT_TRUE(window->STARTEXCEL->isEnabled());

    QTemporaryDir dir;
    const QString pdf = QDir(dir.path()).filePath(QStringLiteral("hangers.pdf"));
    ASSERT_TRUE(window->Report().SavePdf(pdf).isEmpty());
    const PdfText read = ReadPdf(pdf);
    for (const char *expected : {"Hanger list", "Spring Rate", "Horizontal", "F(Bk)", "Weight/Total", "Preis/Total",
                                 "1-3-100", "110101", "50.8", "61.00", "a.A.*", "Page 1 of 1"})
        EXPECT_TRUE(read.text.contains(QString::fromLatin1(expected))) << expected << "\n" << read.text.toStdString();
    EXPECT_NEAR(read.width, 841.9, 1.0) << "A4 landscape";

    const QString file = QDir(dir.path()).filePath(QStringLiteral("hangers.txt"));
    // Stands in for the file dialog, so the click on MAKETXT can run through without a user.
    window->ChooseTextFile = [&] { return file; };
    QTest::mouseClick(window->MAKETXT, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(file));

    // No hanger in any chosen drawing: the box, and the outputs stay off.
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.exec(QStringLiteral("UPDATE KONSTR10 SET K_STA_NRN = 0"));
    QTest::mouseClick(window->START, Qt::LeftButton);
    EXPECT_EQ(messages.Requests().back().text, QStringLiteral("No hangers are included in the selected drawings !"));
    EXPECT_FALSE(window->HasRows());
    EXPECT_FALSE(window->STARTEXCEL->isEnabled());
}

TEST_F(HangerDataList, PrintIsOneLandscapeJobOfTheProgramsPrinter)
{
    // Print goes to the program's printer: with the PDF switch on, the
    // list's pages become one landscape document.
    QTemporaryDir dir;
    // Set before the window is created, so that its print button already names the PDF printer in
    // its tool tip.
    zapra::print::SetPdfFolder(dir.path());
    std::unique_ptr<TFMIV14> window(T_TemplateFormSelGrids::CreateForm<TFMIV14>());
    window->show();
    EXPECT_EQ(window->DRUCK->toolTip(), QStringLiteral("Printer : PDF"));
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_TRUE(window->HasRows());
    QTest::mouseClick(window->DRUCK, Qt::LeftButton);
    // The folder setting outlives this test, so it is switched back before the checks on the file,
    // where a failing ASSERT leaves the function at once.
    zapra::print::SetPdfFolder(QString());
    const QString pdf = zapra::print::Printer().LastPdfFile();
    ASSERT_TRUE(pdf.startsWith(dir.path())) << pdf.toStdString();
    const PdfText read = ReadPdf(pdf);
    // As many pages in the file as the report has: the pages were collected in one document
    // instead of one file per page.
    EXPECT_EQ(read.pages, window->Report().PageCount());
    EXPECT_TRUE(read.text.contains(QStringLiteral("110101"))) << read.text.toStdString();
    EXPECT_NEAR(read.width, 841.9, 1.0) << "A4 landscape";
    EXPECT_NEAR(read.height, 595.3, 1.0);
}

// This window has no text file output; a start fills the grid and hands the workbook straight to
// the program that opens it. All four drawings appear, including Bare, which has neither parts nor
// a hanger.
TEST_F(ExtendedTransfer, WindowSendsEveryChosenDrawingToTheWorkbookAtStart)
{
    QString opened;
    bool opens = true;
    // The hook takes the place of the program that would open the file and notes the name it is
    // given. Returning true reports success. The previous hook is kept, to be put back at the end.
    const auto previous = zapra::excel::SetOpenFileHook([&](const QString &file) {
        opened = file;
        return opens;
    });
    std::unique_ptr<TFMIV31> window(T_TemplateFormSelGrids::CreateForm<TFMIV31>());
    EXPECT_TRUE(window->MAKETXT->isHidden());
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    QTest::mouseClick(window->START, Qt::LeftButton);
    EXPECT_EQ(window->DBGrid1->rowCount(), 4);
    ASSERT_FALSE(opened.isEmpty()) << "the workbook is shown at once";
    const QStringList lines = Python(
        QStringLiteral("import openpyxl,sys\nws=openpyxl.load_workbook(sys.argv[1]).worksheets[0]\n"
                       "print(len([c for c in ws[1] if c.value]), ws['A5'].value, ws['BI7'].value, ws['BK7'].value)"),
        opened);
    // Four drawings fill the rows 2 to 5, so the totals move to row 7.
    EXPECT_EQ(lines.value(0), QStringLiteral("64 3-3-100 Total: =SUM(BK2:BK5)"));
    // After a successful opening the file stays on disk for the program that shows it; here nobody
    // else would remove it.
    QFile::remove(opened);

    zapra::excel::SetOpenFileHook(previous);
}

// Covers what happens when the opening fails: the workbook is saved in the folder for kept files
// under a readable name, a second one gets a number, and a message gives the path. At the end the
// folder itself cannot be made, which has to be an error and not a message of success.
TEST_F(ExtendedTransfer, AWorkbookNoProgramOpensIsKeptUnderItsNameAndTheUserToldWhere)
{
    QTemporaryDir documents;
    const QString before = zapra::excel::SetKeptWorkbookFolder(documents.path());
    QStringList opened;
    const auto previous = zapra::excel::SetOpenFileHook([&](const QString &file) {
        opened << file;
        // False reports that no program took the file, which leads to the saving under a lasting
        // name.
        return false;
    });
    std::unique_ptr<TFMIV31> window(T_TemplateFormSelGrids::CreateForm<TFMIV31>());
    QTest::mouseClick(window->NachRechts, Qt::LeftButton);
    const QString first = QDir(documents.path()).filePath(QStringLiteral("Hanger data list.xlsx"));
    const QString second = QDir(documents.path()).filePath(QStringLiteral("Hanger data list (2).xlsx"));
    // Two starts in the same window. The second must find the first name taken and move on to (2).
    for (const QString &expected : {first, second}) {
        SCOPED_TRACE(expected.toStdString());
        // Cleared for each pass, so that the count of 1 below refers to this start alone.
        messages.Clear();
        QTest::mouseClick(window->START, Qt::LeftButton);
        ASSERT_EQ(messages.Requests().size(), 1u);
        const auto &box = messages.Requests().back();
        EXPECT_EQ(box.type, mtInformation) << "written is no error";
        EXPECT_EQ(box.text, QStringLiteral("The workbook has been saved as \"%1\".\nNo program to open it was found.")
                                .arg(QDir::toNativeSeparators(expected)));
        EXPECT_EQ(window->LastWorkbook, expected);
        ASSERT_TRUE(QFileInfo(expected).isFile()) << "an earlier one is not overwritten";
        EXPECT_EQ(Python(QStringLiteral("import openpyxl,sys\nprint(openpyxl.load_workbook(sys.argv[1]).worksheets[0]['A5'].value)"),
                         expected)
                      .value(0),
                  QStringLiteral("3-3-100"));
    }
    // The hook was given other paths than the kept files; those must be gone once the workbook has
    // its lasting name.
    for (const QString &file : opened)
        EXPECT_FALSE(QFileInfo::exists(file)) << "the way to the program is not left behind: " << file.toStdString();

    // A folder that cannot be made: nothing written, an error names why.
    QFile blocker(QDir(documents.path()).filePath(QStringLiteral("blocked")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A plain file stands where the path needs a folder, so "inside" cannot be created below it.
    zapra::excel::SetKeptWorkbookFolder(blocker.fileName() + QStringLiteral("/inside"));
    messages.Clear();
    QTest::mouseClick(window->START, Qt::LeftButton);
    ASSERT_EQ(messages.Requests().size(), 1u);
    EXPECT_EQ(messages.Requests().back().type, mtError);
    EXPECT_TRUE(messages.Requests().back().text.startsWith(QStringLiteral("Copy data to Excel!\n")))
        << messages.Requests().back().text.toStdString();
    // The name from the successful start before must be cleared, or the window would point to a
    // workbook this start did not write.
    EXPECT_TRUE(window->LastWorkbook.isEmpty());
    zapra::excel::SetOpenFileHook(previous);
    zapra::excel::SetKeptWorkbookFolder(before);
}

// The fields below the grid are placed in parts of the panel's width: the weight starts at a tenth
// and is four tenths wide, the price starts at the middle. For a panel of 1000 that is 100 to 500
// and then 500, cut down to whole pixels.
TEST_F(HangerLists, TotalsFollowThePanelAtTheWindowsSize)
{
    std::unique_ptr<TFMIV12> marks(T_TemplateFormSelGrids::CreateForm<TFMIV12>());
    std::unique_ptr<TFMIV14> data(T_TemplateFormSelGrids::CreateForm<TFMIV14>());
    // Both windows are handled through their common base class; only the caption of the price has
    // a different name in each, so it is paired with its window here.
    const std::pair<THangerListWindow *, QLabel *> windows[] = {{marks.get(), marks->Label2}, {data.get(), data->Label3}};
    for (const auto &[window, priceLabel] : windows) {
        SCOPED_TRACE(window->objectName().toStdString());
        window->resize(1200, 800);
        window->show();
        // Lets the pending resize events run, since the positions are compared right after.
        QApplication::processEvents();
        const int w = window->Panel7->width();
        EXPECT_EQ(window->WeightEdit->geometry(), QRect(int(w * 0.1), 24, int(w * 0.4), 22));
        EXPECT_EQ(window->PriceEdit->x(), int(w * 0.5));
        EXPECT_EQ(priceLabel->x(), window->PriceEdit->x());
        EXPECT_LE(window->LgewKZ->geometry().right(), priceLabel->x()) << "the captions stay apart";
    }
    // The hint on missing prices belongs to the mark window and stands 3 pixels to the right of
    // its price field.
    EXPECT_EQ(marks->LPrsInfo->x(), marks->Eprs->x() + marks->Eprs->width() + 3);
}

// The settings come from the user's record instead of THangerListOptions: F_PREISE 0 takes the
// prices away and F_DRCK_GEW_KZ 0 selects pounds. Both must be stored before the windows are
// created, since columns and captions are already right before the first start.
TEST_F(HangerDataList, WindowsWithPricesOffAndPounds)
{
    auto &user = DM_ZAPRA_GLOBDAT->FIRDAT;
    user.edit();
    user.setValue(QStringLiteral("F_PREISE"), 0);
    user.setValue(QStringLiteral("F_DRCK_GEW_KZ"), 0);
    user.post();
    std::unique_ptr<TFMIV12> marks(T_TemplateFormSelGrids::CreateForm<TFMIV12>());
    EXPECT_EQ(marks->DBGrid1->columnCount(), 10) << "no price column";
    EXPECT_TRUE(marks->Eprs->isHidden());
    EXPECT_TRUE(marks->Label2->isHidden());
    EXPECT_EQ(marks->LgewKZ->text(), QStringLiteral("[lbs]"));
    QTest::mouseClick(marks->NachRechts, Qt::LeftButton);
    QTest::mouseClick(marks->START, Qt::LeftButton);
    ASSERT_TRUE(marks->HasRows());
    // The marks do contain a drawing without prices, but with prices off the hint would refer to a
    // column that is not there.
    EXPECT_TRUE(marks->LPrsInfo->isHidden()) << "prices off: no hint on missing prices";
    EXPECT_EQ(marks->DBGrid1->item(1, 9)->text(), QStringLiteral("101.41")) << "46 kg in lbs";

    std::unique_ptr<TFMIV14> data(T_TemplateFormSelGrids::CreateForm<TFMIV14>());
    EXPECT_EQ(data->DBGrid1->columnCount(), 13);
    EXPECT_TRUE(data->EditGESAMT_PRS->isHidden());
    QTest::mouseClick(data->NachRechts, Qt::LeftButton);
    QTest::mouseClick(data->START, Qt::LeftButton);
    ASSERT_TRUE(data->HasRows());
    EXPECT_EQ(data->DBGrid1->item(0, 5)->text(), QStringLiteral("2")) << "50.8 mm in inches";
    // With the price column gone, the weight in column 12 is the last one: 46 kg / 0.4536 = 101.41
    // lbs.
    EXPECT_EQ(data->DBGrid1->item(0, 12)->text(), QStringLiteral("101.41"));
}
