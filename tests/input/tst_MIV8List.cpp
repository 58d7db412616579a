// The catalogue window's parts list without the window: designations of
// parts saved by their part number, and the material list's print rows.

#include "input/uMIV8List.h"

#include <gtest/gtest.h>

using namespace zapra::input;

namespace {

// Increased requirements come first: the K number then replaces the plain one and drops "-HD", so
// Static, 300 with every flag set gives "K60220-300". Otherwise "-HD" needs both hd and hdPossible
// and stands before the width, as in "660220-HD-300". A width of 0 or below adds no suffix.
TEST(MIV8List, APartSavedByItsNumberIsDesignatedByKindWidthAndDesignFlags)
{
    struct Case
    {
        TCataloguePartKind kind;
        double width;
        bool increased, hd, hdPossible;
        const char *expected;
    };
    const Case cases[] = {
        {TCataloguePartKind::Static, 0, false, false, false, "660220"},
        {TCataloguePartKind::Static, 0, false, true, true, "660220-HD"},
        {TCataloguePartKind::Static, 300, false, true, true, "660220-HD-300"},
        {TCataloguePartKind::Static, 300, false, true, false, "660220-300"},
        {TCataloguePartKind::Static, 300, false, false, true, "660220-300"},
        {TCataloguePartKind::Static, 300, true, true, true, "K60220-300"},
        {TCataloguePartKind::Static, 0, true, true, true, "K60220"},
        {TCataloguePartKind::Static, -5, false, false, false, "660220"},
        // A dynamic part keeps its number whatever its stroke; a cold one too.
        {TCataloguePartKind::Dynamic, 100, false, true, true, "660220"},
        {TCataloguePartKind::Dynamic, 100, true, false, false, "K60220"},
        {TCataloguePartKind::Cold, 0, false, true, true, "660220"},
        {TCataloguePartKind::Cold, 0, true, false, false, "K60220"},
    };
    // EXPECT lets the loop run on after a mismatch, so the streamed kind, width and flags are what
    // tells the failing row apart.
    for (const Case &c : cases)
        EXPECT_EQ(PartNumberDesignation(c.kind, QStringLiteral("660220"), QStringLiteral("K60220"), c.width, c.increased,
                                        c.hd, c.hdPossible)
                      .toStdString(),
                  c.expected)
            << static_cast<int>(c.kind) << " " << c.width << " " << c.increased << c.hd << c.hdPossible;
}

// The K number outranks the CN number, which outranks "-HD"; the last row sets every flag and
// still reads "K31502-250". The HD mark needs hdDesign and hdType together. The diameter letter
// appears only on the plain number: 'S' is dropped in "431502-HD" and in the K number, while the
// width is kept.
TEST(MIV8List, APartFoundByPropertyIsDesignatedByTheFlagsInTheirOrder)
{
    TPropertySelection clamp;
    clamp.isHanger = false;
    clamp.partNumber = QStringLiteral("431502");
    clamp.partNumberK = QStringLiteral("K31502");
    clamp.partNumberCN = QStringLiteral("C31502");
    struct Case
    {
        bool increased, cn, hd, hdType;
        char diameterFlag;
        double width;
        const char *expected;
    };
    const Case cases[] = {
        {false, false, false, false, ' ', 0, "431502"},
        {false, false, false, false, ' ', 250, "431502-250"},
        {false, false, false, false, 'S', 250, "431502S-250"},
        {false, false, true, true, 'S', 0, "431502-HD"},
        {false, false, true, false, ' ', 0, "431502"},
        {false, true, true, true, ' ', 0, "C31502"},
        {true, true, true, true, 'S', 250, "K31502-250"},
    };
    for (const Case &c : cases) {
        // Each case starts from a fresh copy, so no flag of the row before can leak into this one.
        TPropertySelection s = clamp;
        s.increasedRequirements = c.increased;
        s.cnNumbers = c.cn;
        s.hdDesign = c.hd;
        s.hdType = c.hdType;
        // A blank stands for no letter: ' ' with width 250 gives "431502-250", 'S' gives
        // "431502S-250".
        s.diameterFlag = QLatin1Char(c.diameterFlag);
        s.width = c.width;
        EXPECT_EQ(PropertySelectionDesignation(s).toStdString(), c.expected);
    }
    // A hanger: no CN number, no diameter letter, no width.
    TPropertySelection hanger = clamp;
    // The hanger's settings pile up from check to check. The CN flag, the letter and the width
    // stay set to the end, so each expected text also shows that they are ignored.
    hanger.isHanger = true;
    hanger.partNumber = QStringLiteral("210318");
    hanger.cnNumbers = true;
    hanger.diameterFlag = QLatin1Char('S');
    hanger.width = 250;
    EXPECT_EQ(PropertySelectionDesignation(hanger), QStringLiteral("210318"));
    hanger.hdDesign = hanger.hdType = true;
    EXPECT_EQ(PropertySelectionDesignation(hanger), QStringLiteral("210318-HD"));
    // The HD flags are still set here, so the K number wins for a hanger too. The copy kept the
    // clamp's partNumberK, hence K31502 beside 210318.
    hanger.increasedRequirements = true;
    EXPECT_EQ(PropertySelectionDesignation(hanger), QStringLiteral("K31502"));
}

// The defaults matter to the tests: price 0 is printed as on request, and material "1" is the one
// number their name functions know. The material is text here but a number in the print row.
TMIV8Row Row(const char *n6, double weight, int quantity, double price = 0.0, const char *material = "1")
{
    TMIV8Row r;
    r.STA_N6 = QString::fromLatin1(n6);
    r.KBEZ = QStringLiteral("660");
    r.WST = QString::fromLatin1(material);
    r.GEW = weight;
    r.PRS = price;
    r.UPOS = QStringLiteral("H-1");
    r.QTY = quantity;
    return r;
}

// Worked through: the weights are 2 x 2.5 = 5.0 and 4 x 1.25 = 5.0, and GES_GEW_STR carries the
// running sum, 5.00 then 10.00. The first price is 2 x 1.25 x 2.0 = 5.0.
TEST(MIV8List, ThePrintRowsCarryQuantityTimesWeightAndPriceWithRunningSums)
{
    TMIV8PrintSettings settings;
    settings.exchangeRate = 2.0;
    settings.materialName = [](int number) { return number == 1 ? QStringLiteral("S235JR") : QString(); };
    settings.typeName = [](const QString &code) { return QStringLiteral("Threaded rod ") + code; };
    const std::vector<TMIV8PrintRow> rows =
        MIV8PrintTable({Row("660220", 2.5, 2, 1.25), Row("660240", 1.25, 4, 0.0, "99")}, settings);
    // Stops the test here on a wrong count, because the lines below index both rows.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_DOUBLE_EQ(rows[0].GEW, 5.0);
    EXPECT_DOUBLE_EQ(rows[1].GEW, 5.0);
    EXPECT_EQ(rows[0].GES_GEW_STR, QStringLiteral("5.00"));
    EXPECT_EQ(rows[1].GES_GEW_STR, QStringLiteral("10.00"));
    // Quantity x price x exchange rate; a price of 0 is "on request".
    EXPECT_DOUBLE_EQ(rows[0].PRS, 5.0);
    EXPECT_EQ(rows[0].CALC_PRS_STR, QStringLiteral("5.00"));
    EXPECT_DOUBLE_EQ(rows[1].PRS, 0.0);
    EXPECT_EQ(rows[1].CALC_PRS_STR, QStringLiteral("O/R*"));
    // The running price sum stays at 5.0, as a row on request adds nothing to it.
    EXPECT_DOUBLE_EQ(rows[1].PRS_GES, 5.0);
    EXPECT_EQ(rows[0].WST, 1);
    EXPECT_EQ(rows[0].WST_BEZ, QStringLiteral("S235JR"));
    EXPECT_EQ(rows[1].WST_BEZ, QString()); // no such material
    EXPECT_EQ(rows[0].BT_NAME, QStringLiteral("Threaded rod 660"));
    EXPECT_EQ(rows[0].N6, QStringLiteral("660220"));
    EXPECT_EQ(rows[0].HangerMark, QStringLiteral("H-1"));
    EXPECT_EQ(rows[1].ANZ, 4);
}

// One kilogram is about 2.2046 pounds, printed with two decimals as "2.20". The row has the
// default price 0, so it also shows that the asterisk is appended to whatever text onRequest
// holds.
TEST(MIV8List, WeightsArePrintedInPoundsWhenTheUserPrintsNoKilograms)
{
    TMIV8PrintSettings settings;
    settings.weightsInKg = false;
    settings.onRequest = QStringLiteral("a.A.");
    const std::vector<TMIV8PrintRow> rows = MIV8PrintTable({Row("660220", 1.0, 1)}, settings);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].GES_GEW_STR, QStringLiteral("2.20"));
    EXPECT_EQ(rows[0].CALC_PRS_STR, QStringLiteral("a.A.*"));
    EXPECT_TRUE(MIV8PrintTable({}, settings).empty());
}

// The limits are inclusive: 16 characters fit STA_N6 and 17 do not, 32 fit UPOS and 33 do not. An
// empty result means that every column fits.
TEST(MIV8List, ARowLongerThanItsColumnsIsNamedByTheFirstColumnItOverruns)
{
    EXPECT_EQ(MIV8OverlongColumn(Row("1234567890123456", 1, 1)), QString());
    EXPECT_EQ(MIV8OverlongColumn(Row("12345678901234567", 1, 1)), QStringLiteral("STA_N6"));
    TMIV8Row r = Row("660220", 1, 1);
    r.UPOS = QString(33, QLatin1Char('x'));
    EXPECT_EQ(MIV8OverlongColumn(r), QStringLiteral("UPOS"));
    // Each step first brings the previous column back to a fitting length; otherwise two columns
    // would be too long and the earlier one could be named.
    r.UPOS = QString(32, QLatin1Char('x'));
    r.KBEZ = QStringLiteral("66000");
    EXPECT_EQ(MIV8OverlongColumn(r), QStringLiteral("KBEZ"));
    r.KBEZ = QStringLiteral("660");
    r.WST = QStringLiteral("12345");
    EXPECT_EQ(MIV8OverlongColumn(r), QStringLiteral("WST"));
}

// The part number is cut out of the designation, "431502-HD" becoming "431502" with hdPrice set.
// The width comes from BREITE, since this designation has none in its text.
TEST(MIV8List, TheExportPricesAnHdDesignationAtTheHdPriceAndASpecialDiameterWithTheFactor)
{
    TMIV8Row r = Row("431502-HD", 1, 1);
    r.BREITE = 250;
    TMIV8PriceKey key = MIV8PriceKey(r, QLatin1Char(' '));
    EXPECT_EQ(key.partNumber, QStringLiteral("431502"));
    EXPECT_EQ(key.width, 250);
    EXPECT_TRUE(key.hdPrice);
    EXPECT_FALSE(key.withFactor);
    // The letter passed in matches the one behind the number, which is what sets withFactor; the
    // blank above leaves it unset.
    key = MIV8PriceKey(Row("431502S-250", 1, 1), QLatin1Char('S'));
    EXPECT_FALSE(key.hdPrice);
    EXPECT_TRUE(key.withFactor);
    EXPECT_FALSE(MIV8PriceKey(Row("660220", 1, 1), QLatin1Char(' ')).hdPrice);
}

// A tie goes to the even cent: 62.5 cents become 62, but 63.5 become 64. Rounding half up would
// give 0.63 for 0.625 and 0.13 for 0.125. Negative values mirror the positive ones.
TEST(MIV8List, CentsAreRoundedHalfToEven)
{
    const std::pair<double, double> cases[] = {{0.625, 0.62}, {0.635, 0.64}, {0.125, 0.12}, {2.5, 2.5},
                                               {1.005, 1.0}, {-0.625, -0.62}, {10.0, 10.0}};
    for (const auto &[value, expected] : cases)
        EXPECT_DOUBLE_EQ(RoundHalfEvenToCents(value), expected) << value;
}

// Unlike the print rows, the sheet shows weight and price per piece beside the quantity: with
// quantity 2, the weight 0.625 appears as 0.62 and the price 3.145 as 3.14, both rounded half to
// even.
TEST(MIV8List, TheSheetHasTitlesAndThirteenColumnsOrTwelveWithoutPrices)
{
    TMIV8Row r = Row("660220-300", 0.625, 2, 3.145, "99");
    r.BREITE = 300;
    r.RDM = 168.3;
    r.LAST_BETRIEB = 12.346;
    r.BLOCKLAST = 1.5;
    r.BLOCKIERUNG = 3;
    // The "T:" prefix proves that the headings went through the title function.
    const auto title = [](const char *text) { return QStringLiteral("T:") + QString::fromLatin1(text); };
    const auto material = [](int number) { return number == 1 ? QStringLiteral("S235JR") : QString(); };
    const auto type = [](const QString &code) { return QStringLiteral("Rod ") + code; };
    const auto sheet = MIV8SheetRows({Row("660220", 2.5, 2), r}, true, title, material, type);
    // Row 0 holds the titles, so two parts make three rows and the second part is sheet[2].
    ASSERT_EQ(sheet.size(), 3u);
    ASSERT_EQ(sheet[0].size(), 13u);
    EXPECT_EQ(sheet[0][0].toString(), QStringLiteral("T:No."));
    EXPECT_EQ(sheet[0][12].toString(), QStringLiteral("T:Price"));
    const std::vector<QVariant> &second = sheet[2];
    ASSERT_EQ(second.size(), 13u);
    EXPECT_EQ(second[0].toInt(), 2);
    EXPECT_EQ(second[1].toString(), QStringLiteral("H-1"));
    EXPECT_EQ(second[2].toString(), QStringLiteral("Rod 660"));
    EXPECT_EQ(second[3].toString(), QStringLiteral("660220-300"));
    EXPECT_EQ(second[4].toInt(), 2);
    EXPECT_DOUBLE_EQ(second[5].toDouble(), 0.62);
    EXPECT_FALSE(second[6].isValid()) << "no material 99: the cell stays empty";
    EXPECT_EQ(sheet[1][6].toString(), QStringLiteral("S235JR"));
    EXPECT_EQ(second[7].toString(), QStringLiteral("300"));
    EXPECT_DOUBLE_EQ(second[8].toDouble(), 168.3);
    EXPECT_DOUBLE_EQ(second[9].toDouble(), 12.35);
    EXPECT_DOUBLE_EQ(second[10].toDouble(), 1.5);
    EXPECT_EQ(second[11].toInt(), 3);
    EXPECT_DOUBLE_EQ(second[12].toDouble(), 3.14);

    // The price is the last column, so leaving it out shifts no other cell; titles and data rows
    // must shrink together.
    const auto withoutPrices = MIV8SheetRows({r}, false, title, material, type);
    ASSERT_EQ(withoutPrices.size(), 2u);
    EXPECT_EQ(withoutPrices[0].size(), 12u);
    EXPECT_EQ(withoutPrices[1].size(), 12u);
}

} // namespace
