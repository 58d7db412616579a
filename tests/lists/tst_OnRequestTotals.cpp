// A price total that holds a part priced on request: the summary, the hanger
// mark list, the hanger data list and the extended transfer, in their
// windows' totals, their rows, text files and workbooks, all read as on
// request; the same outputs over priced drawings only are numbers.
#include "ListsFixture.h"

#include "data/DM_ZAPRA_SYSDB.h"
#include "lists/uExtendedTransfer.h"
#include "lists/uHangerLists.h"
#include "lists/uSummaryOfPartsList.h"
#include "platform/excel/Workbook.h"
#include "support/TestEnvironment.h"

#include <functional>

namespace {

// Two drawings with the same spring hanger and clamp; the clamp of the
// first is priced on request, its other parts add up to 166.23.
constexpr qint64 WithClamp = 100000001;
constexpr qint64 Priced = 100000002;
// A support the calculation refused, stored without parts.
constexpr qint64 WithoutParts = 100000003;

/// What the lists give for one choice of drawings, each output made as the
/// windows make it.
struct TOutputs
{
    zapra::lists::TSummary summary;
    QStringList summaryText;
    zapra::excel::TWorkbook summaryBook;
    zapra::lists::THangerMarkList marks;
    QStringList marksText;
    zapra::excel::TWorkbook marksBook;
    zapra::lists::THangerDataList data;
    QStringList dataText;
    zapra::excel::TWorkbook dataBook;
    std::vector<zapra::lists::TExtendedRow> transfer;
    zapra::excel::TWorkbook transferBook;
};

/// A cell as the user reads it: a text, a number or a sum's value with two
/// decimals.
QString Shown(const zapra::excel::TWorkbook &book, int row, int column)
{
    const zapra::excel::TCellValue cell = book.Cell(row, column);
    switch (cell.kind) {
    case zapra::excel::TCellValue::Text:
        return cell.text;
    case zapra::excel::TCellValue::Number:
        return QString::asprintf("%.2f", cell.number);
    case zapra::excel::TCellValue::Formula:
        return QString::asprintf("%.2f", book.FormulaValue(1, cell.text));
    case zapra::excel::TCellValue::Empty:
        break;
    }
    return {};
}

class OnRequestTotals : public zapra::test::ListsFixture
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
            d.hangerMark = QStringLiteral("H-%1").arg(n);
            drawings << d;
        }
        zapra::demo::AddDemoDrawings(project, drawings);
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 1, K_STA_NRN = 11010115, K_A_NR = 101"));
        const auto part = [&](qint64 key, qint64 number, const char *kbez, const char *type, double weight, double price) {
            zapra::test::insertMinimalRow(project, "KONBTL10",
                                          {"KB_F_NR_AUS", "KB_BTL_8", "KB_KBEZ", "KB_BTL_ZUS", "KB_ZUS", "KB_WST",
                                           "KB_ANZ", "KB_GEW", "KB_PRS"},
                                          {key, number, QString::fromLatin1(kbez), QString::fromLatin1(type),
                                           QStringLiteral("M12"), 1, 1, weight, price});
        };
        part(WithClamp, 11010115, "110", "110101", 20.0, 100.0);
        part(WithClamp, 0, "36", "36120", 1.5, 0.0); // the clamp: on request
        part(WithClamp, 0, "39", "39120", 2.0, 66.23);
        part(Priced, 11010115, "110", "110101", 20.0, 100.0);
        part(Priced, 0, "36", "36120", 1.5, 10.0);
        OpenDataModules();
    }

    /// An extra item the user added to `key` without a price.
    void AddUnpricedExtraItem(qint64 key)
    {
        zapra::test::insertMinimalRow(connection(zapra::data::DatabaseKind::Project), "KONETR10",
                                      {"KE_F_NR_AUS", "KE_BTL_ZUS", "KE_BEZ", "KE_ZUS", "KE_ANZ", "KE_GEW", "KE_PRS",
                                       "KE_WST"},
                                      {key, QStringLiteral("X-1"), QStringLiteral("Shim"), QStringLiteral("M12"), 2, 0.5,
                                       0.0, QStringLiteral("A2")});
    }

    std::unique_ptr<TOutputs> Outputs(std::vector<qint64> keys)
    {
        auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
        auto &system = DM_ZAPRA_SYSDB->ZAPRA_SYSDB;
        zapra::lists::TSummaryOptions summaryOptions;
        summaryOptions.prices = true;
        summaryOptions.currency = QStringLiteral("EUR");
        zapra::lists::THangerListOptions options;
        options.prices = true;
        options.currency = QStringLiteral("EUR");
        auto out = std::make_unique<TOutputs>();
        out->summary = zapra::lists::BuildSummaryOfPartsList(project, system, keys, summaryOptions);
        out->summaryText = zapra::lists::SummaryTextLines(out->summary, summaryOptions);
        zapra::lists::FillSummaryWorkbook(out->summaryBook, out->summary, summaryOptions, nullptr);
        out->marks = zapra::lists::BuildHangerMarkList(project, keys, options);
        out->marksText = zapra::lists::HangerMarkTextLines(out->marks, options);
        zapra::lists::FillHangerMarkWorkbook(out->marksBook, out->marks, options);
        out->data = zapra::lists::BuildHangerDataList(project, system, keys, options);
        out->dataText = zapra::lists::HangerDataTextLines(out->data, options);
        zapra::lists::FillHangerDataWorkbook(out->dataBook, out->data, options);
        out->transfer = zapra::lists::BuildExtendedRows(project, system, keys, options);
        zapra::lists::FillExtendedWorkbook(out->transferBook, out->transfer, options);
        return out;
    }
};

} // namespace

TEST_F(OnRequestTotals, EveryTotalThatHoldsAPartOnRequestReadsAsOnRequest)
{
    const std::unique_ptr<TOutputs> both = Outputs({WithClamp, Priced});
    const std::unique_ptr<TOutputs> priced = Outputs({Priced});
    ASSERT_EQ(both->summary.rows.size(), 3u);
    ASSERT_EQ(priced->summary.rows.size(), 2u);
    ASSERT_EQ(both->data.rows.size(), 2u);
    ASSERT_EQ(both->transfer.size(), 2u);
    const auto last = [](const QStringList &lines) { return lines.back().section(u';', -1); };
    const auto clampGroup = [](const TOutputs &o) {
        for (const auto &row : o.summary.rows)
            if (row.BTL_ZUS == QStringLiteral("36120"))
                return row.CALC_PRS_STR;
        return QString();
    };
    struct Case
    {
        const char *output;
        std::function<QString(const TOutputs &)> read;
        const char *onRequest; ///< with the clamp on request among the drawings
        const char *allPriced; ///< the priced drawing alone
    };
    const Case cases[] = {
        // The summary: a group where one clamp of its kind is on request,
        // the window's total, the preview footer's running total, the file's
        // row and the workbook's total.
        {"summary: clamp row", clampGroup, "O/R*", "10.00"},
        {"summary: window total", [](const TOutputs &o) { return o.summary.priceText; }, "O/R*", "110.00"},
        {"summary: footer total", [](const TOutputs &o) { return o.summary.rows.back().PRS_TOTAL; }, "O/R*",
         "110.00 EUR"},
        {"summary: text file, clamp row",
         [&](const TOutputs &o) {
             for (const QString &line : o.summaryText)
                 if (line.contains(QStringLiteral(";36120;")))
                     return line.section(u';', -1);
             return QString();
         },
         "O/R*", "10.00"},
        {"summary: workbook total",
         [](const TOutputs &o) { return Shown(o.summaryBook, int(o.summary.rows.size()) + 4, 7); }, "O/R*",
         "110.00 EUR"},
        // The hanger mark list: the drawing, the window, file and workbook.
        {"hanger marks: window total", [](const TOutputs &o) { return o.marks.priceText; }, "a.A.*", "110.00"},
        {"hanger marks: text file, first drawing", [&](const TOutputs &o) { return o.marksText.at(1).section(u';', -1); },
         "a.A.*", "110.00"},
        {"hanger marks: workbook total",
         [](const TOutputs &o) { return Shown(o.marksBook, int(o.marks.rows.size()) + 4, 12); }, "a.A.*", "110.00"},
        // The hanger data list: the drawing's price, the window's total (also
        // the report's footer), the file's row, the workbook's row and total.
        {"hanger data: first drawing", [](const TOutputs &o) { return o.data.rows.front().CALC_PRS_GES_STR; }, "a.A.*",
         "110.00"},
        {"hanger data: window total", [](const TOutputs &o) { return o.data.priceText; }, "a.A.*", "110.00"},
        {"hanger data: text file, first drawing", [&](const TOutputs &o) { return o.dataText.at(1).section(u';', -1); },
         "a.A.*", "110.00"},
        {"hanger data: text file, last drawing", [&](const TOutputs &o) { return last(o.dataText); }, "110.00", "110.00"},
        {"hanger data: workbook, first drawing", [](const TOutputs &o) { return Shown(o.dataBook, 3, 18); }, "a.A.*",
         "110.00"},
        {"hanger data: workbook total",
         [](const TOutputs &o) { return Shown(o.dataBook, int(o.data.rows.size()) + 4, 18); }, "a.A.*", "110.00"},
        // The extended transfer: the drawing's cell and the total row.
        {"transfer: first drawing", [](const TOutputs &o) { return Shown(o.transferBook, 2, 64); }, "O/R*", "110.00"},
        {"transfer: workbook total",
         [](const TOutputs &o) { return Shown(o.transferBook, int(o.transfer.size()) + 3, 64); }, "O/R*", "110.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(c.read(*both), QString::fromLatin1(c.onRequest));
        EXPECT_EQ(c.read(*priced), QString::fromLatin1(c.allPriced));
    }
    // The priced parts still add up where the lists keep their sums.
    EXPECT_DOUBLE_EQ(both->summary.priceSum, 200.0 + 10.0 + 66.23);
    EXPECT_DOUBLE_EQ(both->data.rows.front().K_PRS_GES, 166.23);
}

// Only a catalogue part priced on request puts a price on request: an extra
// item the user added with price 0 costs 0.00, and a drawing without parts
// (a support the calculation refused) has nothing on request; every total
// over them stays a number.
TEST_F(OnRequestTotals, ExtraItemsWithoutPriceAndDrawingsWithoutPartsAreNotOnRequest)
{
    AddUnpricedExtraItem(Priced);
    const std::unique_ptr<TOutputs> o = Outputs({Priced, WithoutParts});
    ASSERT_EQ(o->data.rows.size(), 2u);
    ASSERT_EQ(o->transfer.size(), 2u);
    ASSERT_EQ(o->marks.rows.size(), 1u) << "a drawing without parts has no row in the hanger mark list";
    const auto extraItemRow = [](const TOutputs &out) {
        for (const auto &row : out.summary.rows)
            if (row.BTL_ZUS == QStringLiteral("X-1"))
                return row.CALC_PRS_STR;
        return QStringLiteral("no row");
    };
    struct Case
    {
        const char *output;
        std::function<QString(const TOutputs &)> read;
        const char *expected;
    };
    const Case cases[] = {
        {"summary: extra item row", extraItemRow, "0.00"},
        {"summary: window total", [](const TOutputs &out) { return out.summary.priceText; }, "110.00"},
        {"summary: workbook total",
         [](const TOutputs &out) { return Shown(out.summaryBook, int(out.summary.rows.size()) + 4, 7); },
         "110.00 EUR"},
        {"hanger marks: window total", [](const TOutputs &out) { return out.marks.priceText; }, "110.00"},
        {"hanger marks: workbook total",
         [](const TOutputs &out) { return Shown(out.marksBook, int(out.marks.rows.size()) + 4, 12); }, "110.00"},
        {"hanger data: drawing without parts, price",
         [](const TOutputs &out) { return out.data.rows.back().CALC_PRS_GES_STR; }, "0.00"},
        {"hanger data: drawing without parts, weight",
         [](const TOutputs &out) { return out.data.rows.back().CALC_GEW_GES_STR; }, "0.00"},
        {"hanger data: window price total", [](const TOutputs &out) { return out.data.priceText; }, "110.00"},
        {"hanger data: window weight total", [](const TOutputs &out) { return out.data.weightText; }, "21.50"},
        {"hanger data: text file, drawing without parts",
         [](const TOutputs &out) { return out.dataText.back().section(u';', -1); }, "0.00"},
        {"hanger data: workbook, drawing without parts", [](const TOutputs &out) { return Shown(out.dataBook, 4, 18); },
         "0.00"},
        {"hanger data: workbook total",
         [](const TOutputs &out) { return Shown(out.dataBook, int(out.data.rows.size()) + 4, 18); }, "110.00"},
        {"transfer: drawing with the extra item", [](const TOutputs &out) { return Shown(out.transferBook, 2, 64); },
         "110.00"},
        {"transfer: drawing without parts", [](const TOutputs &out) { return Shown(out.transferBook, 3, 64); }, "0.00"},
        {"transfer: workbook total",
         [](const TOutputs &out) { return Shown(out.transferBook, int(out.transfer.size()) + 3, 64); }, "110.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(c.read(*o), QString::fromLatin1(c.expected));
    }
}
