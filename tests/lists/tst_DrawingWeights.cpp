// One weight per drawing: a parts list whose unit weights have more than
// two decimals (a tie rod's 5.465 kg, a half cent that rounds to even) is
// stored with its unit weights rounded once, and every output that states
// the drawing's weight (the drawing totals, the hanger data list's row,
// window and workbook, the extended transfer, the parts-list sheet and the
// parts-list workbook) states the same number; the sheet's rows add up to
// its total.
#include "ListsFixture.h"

#include "data/DM_ZAPRA_SYSDB.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uDrawingTotals.h"
#include "lists/uExtendedTransfer.h"
#include "lists/uHangerLists.h"
#include "platform/excel/Workbook.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListExport.h"
#include "sheets/PartsListSheet.h"

#include <functional>
#include <vector>

// Named: the test files are built in units of several.
namespace drawing_weights_test {

constexpr qint64 Drawing = 100000001;

class DrawingWeights : public zapra::test::ListsFixture
{
protected:
    void SetUp() override
    {
        ListsFixture::SetUp();
        auto &project = connection(zapra::data::DatabaseKind::Project);
        zapra::demo::DemoDrawing d;
        d.runningNumber = 1;
        d.hangerMark = QStringLiteral("H-1");
        zapra::demo::AddDemoDrawings(project, {d});
        project.exec(QStringLiteral("UPDATE KONSTR10 SET K_ABHG_ANZ = 3, K_STA_NRN = 11010115, K_A_NR = 101"));
        OpenDataModules();
        zapra::sheets::SetMaterialLookup([](std::int32_t) { return QString(); });
    }
    void TearDown() override
    {
        zapra::sheets::SetMaterialLookup({});
        ListsFixture::TearDown();
    }
};

QString Cents(double value)
{
    return QString::asprintf("%.2f", value);
}

/// A workbook cell's number or sum, with two decimals.
QString Shown(const zapra::excel::TWorkbook &book, int row, int column)
{
    const zapra::excel::TCellValue cell = book.Cell(row, column);
    if (cell.kind == zapra::excel::TCellValue::Formula)
        return Cents(book.FormulaValue(1, cell.text));
    if (cell.kind == zapra::excel::TCellValue::Number)
        return Cents(cell.number);
    return cell.text;
}

TEST_F(DrawingWeights, EveryOutputStatesTheWeightOfTheStoredUnitWeightsRoundedOnce)
{
    // 2 × 2.125 (a half cent: 2.12), 3 × 3.333, 1 × 0.567 and a tie rod of
    // 5.465 kg: 4.24 + 9.99 + 0.57 + 5.46 = 20.26 kg a support, 60.78 kg
    // for the three supports of the drawing. The weights as calculated
    // would give 20.281 and 60.843.
    ClearPartList();
    const struct
    {
        int count;
        double weight;
    } parts[] = {{2, 2.125}, {3, 3.333}, {1, 0.567}, {1, 5.465}};
    int i = 0;
    for (const auto &p : parts) {
        ++i;
        PartList.Count = static_cast<std::int16_t>(i);
        PartList.KB_POS[i] = static_cast<std::int16_t>(i);
        PartList.KB_BTL_8[i] = i == 1 ? 11010115 : 66020000 + i;
        PartList.KB_BTL[i] = QStringLiteral("66020%1").arg(i);
        PartList.KB_BTL_ZUS[i] = PartList.KB_BTL[i];
        PartList.KB_KBEZ[i] = i == 1 ? QStringLiteral("110") : QStringLiteral("660");
        PartList.KB_ANZ[i] = static_cast<std::int16_t>(p.count);
        PartList.KB_GEW[i] = p.weight;
        PartList.KB_PRS[i] = 10.0;
        PartList.KB_WST[i] = 1;
    }
    PartList.KB_F_NR_AUS = Drawing;
    ASSERT_TRUE(SavePartList());
    EXPECT_EQ(DM_ZAPRA_PRJDB->ZAPRA_PRJDB.scalar(QStringLiteral("SELECT KB_GEW FROM KONBTL10 WHERE KB_POS = 4")).toDouble(),
              5.46)
        << "the tie rod's unit weight as every list states it";

    // The outputs, each made as its window makes it.
    auto &project = DM_ZAPRA_PRJDB->ZAPRA_PRJDB;
    auto &system = DM_ZAPRA_SYSDB->ZAPRA_SYSDB;
    const std::vector<qint64> keys{Drawing};
    zapra::lists::THangerListOptions options;
    bool missing = false;
    double price = 0.0, weight = 0.0;
    ASSERT_TRUE(SumPricesAndWeightsOf(QString::number(Drawing), true, missing, price, weight));
    const zapra::lists::THangerDataList data = zapra::lists::BuildHangerDataList(project, system, keys, options);
    ASSERT_EQ(data.rows.size(), 1u);
    zapra::excel::TWorkbook dataBook;
    zapra::lists::FillHangerDataWorkbook(dataBook, data, options);
    const std::vector<zapra::lists::TExtendedRow> transfer =
        zapra::lists::BuildExtendedRows(project, system, keys, options);
    ASSERT_EQ(transfer.size(), 1u);
    zapra::excel::TWorkbook transferBook;
    zapra::lists::FillExtendedWorkbook(transferBook, transfer, options);

    CurrentSupportKeyText = QString::number(Drawing);
    zapra::sheets::TSupportListHead head;
    ASSERT_TRUE(zapra::sheets::LoadDrawingLists(Drawing, head));
    const auto bookRows = zapra::sheets::PartsListWorkbookRows(Drawing, head, {});
    double bookWeight = 0.0;
    for (const auto &row : bookRows)
        bookWeight += row.at(12).toDouble();
    zapra::gdi::RecordingDeviceContext dc;
    dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSX, 600);
    dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSY, 600);
    zapra::sheets::SetPartsListSheetMapping(dc);
    zapra::sheets::PrintPartsListSheet(dc, 4960, 7016, {});
    // A4 portrait at 600 dpi: W = 2232, H = 3578; weights end at W − 435
    // (rows and one support's total) and W − 470 (all supports).
    constexpr int W = 2232, H = 3578;
    double sheetRows = 0.0;
    QString sheetTotal, sheetAll;
    for (const zapra::gdi::RecordedCall &c : dc.callsOf(zapra::gdi::RecordedCall::Kind::TextOut)) {
        const QString text = QString::fromStdU16String(c.text).trimmed();
        if (c.points[0].x == W - 435 && c.points[0].y == H - 980)
            sheetTotal = text;
        else if (c.points[0].x == W - 435)
            sheetRows += text.toDouble();
        else if (c.points[0].x == W - 470 && c.points[0].y == H - 825)
            sheetAll = text;
    }

    struct TCase
    {
        const char *output;
        QString stated;
        const char *expected;
    };
    const TCase cases[] = {
        {"drawing totals", Cents(weight), "60.78"},
        {"hanger data: the drawing", data.rows.front().CALC_GEW_GES_STR, "60.78"},
        {"hanger data: window total", data.weightText, "60.78"},
        {"hanger data: workbook, the drawing", Shown(dataBook, 3, 17), "60.78"},
        {"hanger data: workbook total", Shown(dataBook, 5, 17), "60.78"},
        {"extended transfer", Shown(transferBook, 2, 63), "60.78"},
        {"parts-list workbook", Cents(bookWeight), "60.78"},
        {"parts-list sheet: one support", sheetTotal, "20.26"},
        {"parts-list sheet: its rows", Cents(sheetRows), "20.26"},
        {"parts-list sheet: all supports", sheetAll, "60.78"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(c.stated, QString::fromLatin1(c.expected));
    }
}

} // namespace drawing_weights_test
