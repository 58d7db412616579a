// A seated constant hanger is listed as its support brackets (the 715 row
// the selection chose) and its housing (the basic row 110 the parts list
// adds after it). The housing carries the hanger's weight and price, the
// brackets only their own, so the hanger counts once in every total.

#include "EndToEndSupport.h"

#include "../sheets/SheetsTestSupport.h"
#include "SupportRecordSet.h"
#include "platform/gdi/QPainterDeviceContext.h"
#include "sheets/DrawingPage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <map>

using namespace zapra::test;

namespace {

class SeatedConstantHangers : public EndToEndCalcTest
{
};

/// The fields of one demo catalogue table by its first column.
std::map<QString, QStringList> DemoRows(const QString &table, QStringList &header)
{
    std::map<QString, QStringList> rows;
    QFile file(sourceDir() + QStringLiteral("/assets/catalogue/") + table + QStringLiteral(".csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return rows;
    QTextStream in(&file);
    header = in.readLine().split(u',');
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().split(u',');
        rows[fields.front()] = fields;
    }
    return rows;
}

/// The housing of a seated hanger's brackets: digits 1, 3 and 7 made 1, 0, 1.
QString HousingKey(QString key)
{
    key[0] = u'1';
    key[2] = u'0';
    key[6] = u'1';
    return key;
}

/// With ZAPRA_SHEET_PNG set, the calculated support's drawing sheet (the
/// real drawing library, parts list with prices) is saved there as
/// `name`.png, for a person to look at.
void KeepSheet(const QString &name)
{
    const QString folder = qEnvironmentVariable("ZAPRA_SHEET_PNG");
    if (folder.isEmpty())
        return;
    zapra::tools::SupportRecordSet set;
    set.view = Uebergabe2;
    zapra::tools::setGraphicFolder(set, binDir().toStdU16String());
    Uebergabe2 = set.view;
    zapra::test::TMemorySettings settings;
    settings.SetWidthMain(3);
    settings.SetWidthHelp(1);
    QImage image(3508, 2480, QImage::Format_RGB32);
    image.setDotsPerMeterX(11811);
    image.setDotsPerMeterY(11811);
    image.fill(Qt::white);
    {
        zapra::gdi::QPainterDeviceContext dc(image);
        zapra::sheets::TZapraDrawingPage page;
        page.SetSettings(&settings);
        page.Generate(dc, image.width(), image.height(), 0, 0, QStringLiteral("EUR"), 1.0, true, true, true, true,
                      true, true, true, true, false, true, false, false, -1);
    }
    QDir().mkpath(folder);
    image.save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

TEST_F(SeatedConstantHangers, EveryBracketsRowWeighsAndCostsOnlyItsBrackets)
{
    QStringList header, priceHeader;
    const auto rows = DemoRows(QStringLiteral("PGSTAT"), header);
    const int number = header.indexOf(QStringLiteral("STA_L_NR")), numberK = header.indexOf(QStringLiteral("STA_L_NR_K"));
    const int weight = header.indexOf(QStringLiteral("STA_GEW")), length = header.indexOf(QStringLiteral("STA_E"));
    // Prices by currency and part number.
    std::map<std::pair<QString, QString>, double> prices;
    {
        QFile file(sourceDir() + QStringLiteral("/assets/catalogue/PGCURE.csv"));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
        QTextStream in(&file);
        priceHeader = in.readLine().split(u',');
        while (!in.atEnd()) {
            const QStringList f = in.readLine().split(u',');
            prices[{f.at(0), f.at(1)}] = f.at(3).toDouble();
        }
    }
    int brackets = 0;
    for (const auto &[key, row] : rows) {
        if (!key.startsWith(QLatin1String("715")))
            continue;
        ++brackets;
        SCOPED_TRACE(key.toStdString());
        const auto housing = rows.find(HousingKey(key));
        ASSERT_NE(housing, rows.end());
        const QStringList &h = housing->second;
        EXPECT_LT(row.at(weight).toDouble(), h.at(weight).toDouble() / 2);
        // The seated hanger is as long as its housing: the chain measures it so.
        EXPECT_EQ(row.at(length), h.at(length));
        for (const QString &currency : {QStringLiteral("1"), QStringLiteral("2")})
            for (const auto &[own, ofHousing] : {std::pair{row.at(number), h.at(number)}, std::pair{row.at(numberK), h.at(numberK)}}) {
                SCOPED_TRACE((currency + QLatin1Char(' ') + own).toStdString());
                ASSERT_EQ(prices.count({currency, own}), 1u);
                ASSERT_EQ(prices.count({currency, ofHousing}), 1u) << "the housing carries the hanger's price";
                const double bracketsPrice = prices[{currency, own}], housingPrice = prices[{currency, ofHousing}];
                EXPECT_LT(bracketsPrice, housingPrice / 2);
            }
    }
    EXPECT_EQ(brackets, 77);
}

TEST_F(SeatedConstantHangers, ThePartsListCountsTheHangerOnce)
{
    // Configuration 101 moving far: a seated constant hanger (brackets 715 GG
    // T 65) and its housing (110 GG T 15) as two positions, the weight and
    // price of the hanger with the housing (the sheet, the summary, the
    // workbook and the ERP file add the positions up).
    struct TCase
    {
        double load, movement, diameter;
        int bracketsKey, housingKey;
    };
    for (const TCase &c : {TCase{2.0, 100.0, 60.3, 71510265, 11010215}, TCase{20.0, -120.0, 168.3, 71514365, 11014315},
                           TCase{40.0, 150.0, 219.1, 71516365, 11016315}}) {
        SCOPED_TRACE(std::to_string(c.load) + " kN");
        Design(101, c.load, c.movement, c.diameter, 2600.0);
        ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        int brackets = 0, housing = 0;
        for (int p = 1; p <= PartList.Count; ++p) {
            if (PartList.KB_BTL_8[p] == c.bracketsKey)
                brackets = p;
            if (PartList.KB_BTL_8[p] == c.housingKey)
                housing = p;
        }
        std::string keys;
        for (int p = 1; p <= PartList.Count; ++p)
            keys += " " + std::to_string(static_cast<long long>(PartList.KB_BTL_8[p]));
        ASSERT_NE(brackets, 0) << keys;
        ASSERT_NE(housing, 0) << keys;
        EXPECT_LT(PartList.KB_GEW[brackets], PartList.KB_GEW[housing] / 2);
        EXPECT_LT(PartList.KB_PRS[brackets], PartList.KB_PRS[housing] / 2);
        EXPECT_GT(PartList.KB_PRS[housing], 0.0) << "the housing is priced";
        KeepSheet(QStringLiteral("seated-constant-hanger-%1kN").arg(c.load));
    }
}
