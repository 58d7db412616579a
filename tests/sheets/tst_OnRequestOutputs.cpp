// A part priced on request on every output of a drawing's parts list and of
// the catalogue window's list that states a price: the parts-list sheet,
// the parts-list window and its text file, the parts-list workbook, the
// catalogue list's print and workbook. The part's cell and every total
// that holds it read as on request, as the drawing sheet's do; the same
// outputs over priced parts only are numbers.

#include "SheetsTestSupport.h"

#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "input/uMIV8List.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "platform/gdi/RecordingDeviceContext.h"
#include "sheets/DrawingPage.h"
#include "sheets/PartsListExport.h"
#include "sheets/PartsListSheet.h"

#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

#include <functional>

// Named: the test files are built in units of several.
namespace on_request_outputs_test {

using Kind = zapra::gdi::RecordedCall::Kind;

// A4 portrait at 600 dpi (see the parts-list sheet's tests): W and H of the sheet.
constexpr int SheetW = 2232;
constexpr int SheetH = 3578;

/// What the outputs state for the loaded parts list.
struct TOutputs
{
    std::vector<std::pair<int, QString>> sheetTexts; ///< the parts-list sheet's texts with their y
    QStringList textRow;                             ///< the text file's row of the second part
    std::vector<std::vector<QVariant>> bookRows;     ///< the parts-list workbook's rows
    std::vector<zapra::input::TMIV8PrintRow> catalogue;
    std::vector<std::vector<QVariant>> catalogueBook;

    /// The sheet's texts on the line y = H − b right of x = W − 250, trimmed.
    QStringList SheetAt(int b) const
    {
        QStringList texts;
        for (const auto &[y, text] : sheetTexts)
            if (y == SheetH - b)
                texts << text.trimmed();
        return texts;
    }
};

/// A cell as the user reads it: a text, or a number with two decimals.
QString Shown(const QVariant &cell)
{
    if (cell.typeId() == QMetaType::QString)
        return cell.toString();
    return QString::asprintf("%.2f", cell.toDouble());
}

class OnRequestOutputs : public ::testing::Test
{
protected:
    void SetUp() override
    {
        zapra::test::ResetDrawingState();
        ClearPartList();
        ClearExtraItems();
        KFields.K_S_Y_KZ = true;
        KFields.K_ABHG_ANZ = 2;
        zapra::sheets::SetMaterialLookup([](std::int32_t) { return QString(); });
    }
    void TearDown() override { zapra::sheets::SetMaterialLookup({}); }

    /// Two parts: 2 × 10.00 and 1 × `secondPrice` (0: on request).
    static void Parts(double secondPrice)
    {
        ClearPartList();
        const struct
        {
            const char *type;
            int count;
            double price;
        } parts[] = {{"11010100", 2, 10.0}, {"11010200", 1, secondPrice}};
        int i = 0;
        for (const auto &p : parts) {
            ++i;
            PartList.Count = static_cast<std::int16_t>(i);
            PartList.KB_POS[i] = static_cast<std::int16_t>(i);
            PartList.KB_BTL_8[i] = 11010100 + i;
            PartList.KB_KBEZ[i] = QStringLiteral("11");
            PartList.KB_BTL_ZUS[i] = QString::fromLatin1(p.type);
            PartList.KB_ANZ[i] = static_cast<std::int16_t>(p.count);
            PartList.KB_GEW[i] = 1.5;
            PartList.KB_PRS[i] = p.price;
        }
    }

    static TOutputs Outputs(double secondPrice)
    {
        Parts(secondPrice);
        TOutputs out;
        zapra::sheets::TPartsListSheetOptions sheet;
        sheet.Prices = true;
        sheet.PriceUnit = QStringLiteral("EUR");
        zapra::gdi::RecordingDeviceContext dc;
        dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSX, 600);
        dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSY, 600);
        zapra::sheets::SetPartsListSheetMapping(dc);
        zapra::sheets::PrintPartsListSheet(dc, 4960, 7016, sheet);
        for (const zapra::gdi::RecordedCall &c : dc.callsOf(Kind::TextOut))
            if (c.points[0].x >= SheetW - 250)
                out.sheetTexts.emplace_back(c.points[0].y, QString::fromStdU16String(c.text));

        zapra::sheets::TPartsListOptions list;
        list.Prices = true;
        list.PriceUnit = QStringLiteral("EUR");
        zapra::sheets::TSupportListHead head;
        head.PosNr = QStringLiteral("H-1");
        head.AbhgAnz = KFields.K_ABHG_ANZ;
        zapra::sheets::TPartsListTextTable text(list);
        text.AddDrawingTextRows(100000001, head);
        out.textRow = text.Rows().at(2);
        out.bookRows = zapra::sheets::PartsListWorkbookRows(100000001, head, list);

        std::vector<zapra::input::TMIV8Row> catalogue(2);
        for (int i = 0; i < 2; ++i) {
            catalogue[i].STA_N6 = PartList.KB_BTL_ZUS[i + 1];
            catalogue[i].QTY = PartList.KB_ANZ[i + 1];
            catalogue[i].GEW = PartList.KB_GEW[i + 1];
            catalogue[i].PRS = PartList.KB_PRS[i + 1];
        }
        out.catalogue = zapra::input::MIV8PrintTable(catalogue, {});
        out.catalogueBook = zapra::input::MIV8SheetRows(catalogue, true, {}, {}, {});
        return out;
    }
};

TEST_F(OnRequestOutputs, ThePartAndEveryTotalThatHoldsItReadAsOnRequest)
{
    const TOutputs onRequest = Outputs(0.0);
    const TOutputs priced = Outputs(5.0);
    struct TCase
    {
        const char *output;
        std::function<QString(const TOutputs &)> read;
        const char *withPartOnRequest;
        const char *allPriced;
    };
    const auto sheetRow = [](int n) { return 1014 + 40 * n - 34; };
    const TCase cases[] = {
        {"parts-list sheet: the part", [&](const TOutputs &o) { return o.SheetAt(sheetRow(2)).join(u'|'); }, "(a.A.)*",
         "5.00"},
        {"parts-list sheet: total", [](const TOutputs &o) { return o.SheetAt(980).join(u'|'); }, "(a.A.)*", "25.00"},
        {"parts-list sheet: both supports", [](const TOutputs &o) { return o.SheetAt(825).join(u'|'); }, "(a.A.)*",
         "50.00"},
        {"parts-list window and text file: the part", [](const TOutputs &o) { return o.textRow.at(10).trimmed(); },
         "(a.A.)*", "5.00"},
        {"parts-list workbook: the part", [](const TOutputs &o) { return Shown(o.bookRows.at(1).at(10)); }, "(a.A.)*",
         "5.00"},
        {"parts-list workbook: the part on both supports", [](const TOutputs &o) { return Shown(o.bookRows.at(1).at(13)); },
         "(a.A.)*", "10.00"},
        {"catalogue print: the part", [](const TOutputs &o) { return o.catalogue.at(1).CALC_PRS_STR; }, "O/R*", "5.00"},
        {"catalogue print: footer total", [](const TOutputs &o) { return o.catalogue.back().PRS_GES_STR; }, "O/R*",
         "25.00"},
        {"catalogue workbook: the part", [](const TOutputs &o) { return Shown(o.catalogueBook.at(2).at(12)); }, "O/R*",
         "5.00"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(c.read(onRequest), QString::fromLatin1(c.withPartOnRequest));
        EXPECT_EQ(c.read(priced), QString::fromLatin1(c.allPriced));
    }
    // For a person to look at: the parts-list sheet with the part on request.
    if (const QString folder = qEnvironmentVariable("ZAPRA_SCREENSHOT_DIR"); !folder.isEmpty()) {
        Parts(0.0);
        QImage image(1240, 1754, QImage::Format_RGB32); // A4 at 150 dpi
        image.setDotsPerMeterX(5906);
        image.setDotsPerMeterY(5906);
        image.fill(Qt::white);
        {
            zapra::gdi::QPainterDeviceContext dc(image);
            zapra::sheets::SetPartsListSheetMapping(dc);
            zapra::sheets::TPartsListSheetOptions sheet;
            sheet.Prices = true;
            sheet.PriceUnit = QStringLiteral("EUR");
            zapra::sheets::PrintPartsListSheet(dc, image.width(), image.height(), sheet);
        }
        EXPECT_TRUE(image.save(QDir(folder).filePath(QStringLiteral("parts_list_sheet_on_request.png"))));
    }
    // The running total of the catalogue print is on request from the part
    // on; the rows before it keep their sum.
    EXPECT_EQ(onRequest.catalogue.front().PRS_GES_STR, QStringLiteral("20.00"));
    EXPECT_TRUE(onRequest.catalogue.back().PRS_GES_ON_REQUEST);
}

// An extra item carries the price the user gave it: 0 prints 0.00 on the
// parts-list sheet, the parts-list window's text file and workbook, and the
// totals over it stay numbers (only a catalogue part is priced on request).
TEST_F(OnRequestOutputs, AnExtraItemWithoutPriceCostsNothingAndLeavesTheTotalsNumbers)
{
    Parts(5.0);
    ExtraItemList.Count = 1;
    T_KE_Rec &item = ExtraItemList.Entry(1);
    item.KE_BEZ = QStringLiteral("Shim");
    item.KE_BTL_ZUS = QStringLiteral("X-1");
    item.KE_ANZ = 2;
    item.KE_GEW = 0.5;
    item.KE_PRS = 0.0;

    zapra::sheets::TPartsListSheetOptions sheet;
    sheet.Prices = true;
    sheet.PriceUnit = QStringLiteral("EUR");
    zapra::gdi::RecordingDeviceContext dc;
    dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSX, 600);
    dc.setDeviceCaps(zapra::gdi::DeviceCap::LOGPIXELSY, 600);
    zapra::sheets::SetPartsListSheetMapping(dc);
    zapra::sheets::PrintPartsListSheet(dc, 4960, 7016, sheet);
    TOutputs out;
    for (const zapra::gdi::RecordedCall &c : dc.callsOf(Kind::TextOut))
        if (c.points[0].x >= SheetW - 250)
            out.sheetTexts.emplace_back(c.points[0].y, QString::fromStdU16String(c.text));
    zapra::sheets::TPartsListOptions list;
    list.Prices = true;
    list.PriceUnit = QStringLiteral("EUR");
    zapra::sheets::TSupportListHead head;
    head.PosNr = QStringLiteral("H-1");
    head.AbhgAnz = KFields.K_ABHG_ANZ;
    zapra::sheets::TPartsListTextTable text(list);
    text.AddDrawingTextRows(100000001, head);
    const std::vector<std::vector<QVariant>> book = zapra::sheets::PartsListWorkbookRows(100000001, head, list);
    ASSERT_GE(text.Rows().size(), 4);
    ASSERT_GE(book.size(), 3u);

    const auto sheetRow = [](int n) { return 1014 + 40 * n - 34; };
    EXPECT_EQ(out.SheetAt(sheetRow(3)).join(u'|'), QStringLiteral("0.00"));
    EXPECT_EQ(out.SheetAt(980).join(u'|'), QStringLiteral("25.00"));
    EXPECT_EQ(out.SheetAt(825).join(u'|'), QStringLiteral("50.00"));
    EXPECT_EQ(text.Rows().at(3).at(10).trimmed(), QStringLiteral("0.00"));
    EXPECT_EQ(Shown(book.at(2).at(10)), QStringLiteral("0.00"));
    EXPECT_EQ(Shown(book.at(2).at(13)), QStringLiteral("0.00"));
}

} // namespace on_request_outputs_test
