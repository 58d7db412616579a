// Part prices in the project currency: the price lookups, the prices the
// readers put on the rows they read, the recalculation of a project and
// the currency of the project database.
#include "CatalogueFixture.h"

#include "support/TestEnvironment.h"

#include <QSqlQuery>

#include <functional>

using zapra::test::insertMinimalRow;
using zapra::test::Text;

namespace {

// Works on two levels: addSupport and addPart insert rows straight into the project tables, while
// the code being tested also reads through the open KONSTR and KONBTL datasets. A test that
// recalculates therefore has to insert first, then call refreshProjectTables, then recalculate,
// and finally compare with storedPrices.
class Prices : public zapra::test::CatalogueFixture
{
protected:
    // The key goes into K_F_NR_AUS, and addPart writes the same number to KB_F_NR_AUS, which is
    // how a part finds its support. A support has to carry the right projectId, because the
    // recalculation is limited to the current project.
    void addSupport(qint64 key, qint64 projectId, const QString &rdmKz)
    {
        // Some supports belong to project 2, so the project is ensured before a row refers to it.
        ensureProject(projectId);
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS", "K_RDM_KZ"},
                         {0, projectId, key, rdmKz});
    }

    // The values of a KONBTL10 row that matter for pricing. The field order matters because the
    // tests fill it by position.
    struct Part
    {
        // Holds six characters at most in these tests; longer numbers stand whole in the addition.
        const char *partNr;
        int key8;
        const char *typeCode;
        // Order text in fixed columns: a clamp suffix follows six blanks, as in "      G2P", and a
        // length can stand there too, as in "       2500". Changing the blanks changes what the
        // recalculation reads.
        const char *addition;
        // Width of the price row for clamps, such as 12; 0 where the width has to come from the
        // addition or from the part's family.
        int width2;
        bool galvanised;
        double weight;
        int count;
    };

    // The default price of 1.0 is a marker: a row still holding it after a recalculation was not
    // repriced. Tests pass 0.0 where another starting value is clearer.
    void addPart(qint64 support, const Part &p, double price = 1.0)
    {
        insertMinimalRow(project(), QStringLiteral("KONBTL10"),
                         {"ID", "KB_F_NR_AUS", "KB_BTL", "KB_BTL_8", "KB_KBEZ", "KB_BTL_ZUS", "KB_BREITE_2", "KB_HD_KZ",
                          "KB_GEW", "KB_ANZ", "KB_PRS"},
                         {0, support, QLatin1String(p.partNr), p.key8, QLatin1String(p.typeCode), QLatin1String(p.addition),
                          p.width2, p.galvanised ? 1 : 0, p.weight, p.count, price});
    }

    // Rereads both datasets after rows were inserted by SQL. Call it after the last addPart and
    // before RecalcProjectPrices, so that the recalculation works on the new rows.
    void refreshProjectTables()
    {
        DM_ZAPRA_PRJDB->KONSTR.refresh();
        DM_ZAPRA_PRJDB->KONBTL.refresh();
    }

    /// The stored prices of the support's parts in table order.
    std::vector<double> storedPrices(qint64 support)
    {
        // Reads the table and not the KONBTL dataset, so the result shows what was really written.
        // The tests list their expected prices in the order of the addPart calls, which relies on
        // IDs rising with each insert.
        QSqlQuery q = project().exec(QStringLiteral("SELECT KB_PRS FROM KONBTL10 WHERE KB_F_NR_AUS = ? ORDER BY ID"),
                                     {support});
        std::vector<double> prices;
        while (q.next())
            prices.push_back(q.value(0).toDouble());
        return prices;
    }
};

// GetPartPrice wants an exact width, with one exception: width 0 for 790100 yields the row of
// width 300, whereas 350, which lies between two rows, yields 0. Blank, empty and unknown numbers
// and currency 3 also give 0 and no error.
TEST_F(Prices, APriceIsTheRowOfTheProjectCurrencyPartAndWidth)
{
    const struct
    {
        int currency;
        const char *partNr;
        std::int16_t width;
        // Switches from CUR_PRS to CUR_PRS_HD, and with useFactor also from CUR_PRS_FACTOR to
        // CUR_PRS_HD_FACTOR, so a price is multiplied by the factor of its own column.
        bool galvanised;
        bool useFactor;
        // A function, so that the catalogue is queried inside the loop, where a failure is
        // reported with the trace of its case.
        std::function<double()> expected;
    } cases[] = {
        {1, "210101", 0, false, false, [this] { return storedPrice(1, "210101", 0); }},
        {2, "210101", 0, false, false, [this] { return storedPrice(2, "210101", 0); }},
        {1, "210101", 0, true, false, [this] { return storedPrice(1, "210101", 0, "CUR_PRS_HD"); }},
        {2, "210101", 0, false, true,
         [this] { return storedPrice(2, "210101", 0) * storedPrice(2, "210101", 0, "CUR_PRS_FACTOR"); }},
        {1, "210101", 0, true, true,
         [this] {
             return storedPrice(1, "210101", 0, "CUR_PRS_HD") * storedPrice(1, "210101", 0, "CUR_PRS_HD_FACTOR");
         }},
        {1, "790100", 400, false, false, [this] { return storedPrice(1, "790100", 400); }},
        {1, "790100 ", 400, false, false, [this] { return storedPrice(1, "790100", 400); }},
        {1, "790100", 0, false, false, [this] { return storedPrice(1, "790100", 300); }},
        {1, "790100", 350, false, false, [] { return 0.0; }},
        {1, "      ", 0, false, false, [] { return 0.0; }},
        {1, "", 0, false, false, [] { return 0.0; }},
        {1, "999999", 0, false, false, [] { return 0.0; }},
        {3, "210101", 0, false, false, [] { return 0.0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.partNr) + " width " + std::to_string(c.width) + " currency " + std::to_string(c.currency));
        // GetPartPrice has no currency parameter; it takes the currency from this global, which
        // must be set before the call.
        ProjectCurrency = c.currency;
        const double expected = c.expected();
        EXPECT_DOUBLE_EQ(GetPartPrice(QLatin1String(c.partNr), c.width, c.galvanised, c.useFactor), expected);
    }
    // Makes sure the two price lists differ. With equal prices, the cases for currency 2 would
    // pass even if the currency were ignored.
    EXPECT_GT(storedPrice(2, "210101", 0), storedPrice(1, "210101", 0));
}

// Unlike GetPartPrice, this lookup rounds the width up to the next row: 350 gives the 400 row and
// 401 the 500 row, while 400 matches itself. Widths from 0 to 300 give the first row, and 501 lies
// above the widest one, so the price is 0.
TEST_F(Prices, PriceByWidthTakesTheNextWidthAtOrAboveTheRequestedOne)
{
    for (int currency : {1, 2}) {
        ProjectCurrency = currency;
        const struct
        {
            int width;
            int rowWidth; ///< 0: no price
        } cases[] = {{350, 400}, {400, 400}, {401, 500}, {300, 300}, {1, 300}, {0, 300}, {501, 0}};
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.width) + " currency " + std::to_string(currency));
            // The last argument is the key of a support, needed only for prices per weight; 0
            // names none.
            EXPECT_DOUBLE_EQ(GetPartPriceByWidth(QStringLiteral("790100"), c.width, false, false, 0),
                             c.rowWidth ? storedPrice(currency, "790100", c.rowWidth) : 0.0);
        }
    }
}

// 934100 is priced per kilogram, and the weight comes from another part of the same support. Only
// the first part whose number starts with 4, 36 or 37 counts, as its weight times its count.
TEST_F(Prices, APricePerWeightCoversTheFirstPartOfItsSupportFrom4Or36Or37)
{
    // 210101 comes first but does not qualify, so 361201 decides: 9.5 * 2 = 19 kg. 431201 would
    // qualify too, but stands later and adds nothing.
    addSupport(1000001, 1, QStringLiteral(" "));
    addPart(1000001, {"210101", 21010118, "210", "", 0, false, 7.1, 1});
    addPart(1000001, {"361201", 36120100, "36", "", 0, false, 9.5, 2});
    addPart(1000001, {"431201", 43120100, "43", "", 0, false, 4.1, 1});
    // Holds no part from 4, 36 or 37, so the lookup falls back to the bare price per kilogram.
    addSupport(1000002, 1, QStringLiteral(" "));
    addPart(1000002, {"210101", 21010118, "210", "", 0, false, 7.1, 1});
    addPart(1000002, {"910100", 91010000, "910", "", 0, false, 0.7, 4});

    const double perKg = storedPrice(1, "934100", 0);
    EXPECT_DOUBLE_EQ(GetPartPriceByWidth(QStringLiteral("934100"), 0, false, false, 1000001), perKg * 9.5 * 2);
    EXPECT_DOUBLE_EQ(GetPartPriceByWidth(QStringLiteral("934100"), 0, false, false, 1000002), perKg);
    // Without a support key there is no weight to multiply by, so GetPartPrice returns the price
    // per kilogram.
    EXPECT_DOUBLE_EQ(GetPartPrice(QStringLiteral("934100"), 0, false, false), perKg);
}

// The reader picks the width of the price row itself, from a field that depends on the part's
// family. The expected widths below are those field values; a family without a width rule uses the
// row of width 0.
TEST_F(Prices, StandardPartsArePricedByTheirFamilysWidth)
{
    const struct
    {
        // A double because STA_NRN is compared and set as a number; the values are whole
        // eight-digit keys.
        double key;
        bool ptfe;
        const char *partNr;
        int width;
        const char *variantNr; ///< nullptr: no price for the variant
    } cases[] = {
        {79010000, false, "790100", 400, nullptr},    // part numbers 79...: by STA_BREITE
        {79010000, true, "790100", 400, nullptr},     // the width rule comes before the slide plate
        {29110100, false, "291101", 250, nullptr},    // keys 291...: by STA_X
        {66022400, false, "660224", 2500, nullptr},   // keys 66020 to 66024: by STA_E
        {67024300, false, "670243", 3000, nullptr},   // keys 67020 to 67024: by STA_E
        {66025400, false, "660254", 0, nullptr},      // beyond 66024: no width
        {21010118, false, "210101", 0, "K21010"},
        {91010000, true, "910100-PS", 0, nullptr},    // with a slide plate
        {93410000, false, "934100", 0, nullptr},
    };
    for (int currency : {1, 2}) {
        ProjectCurrency = currency;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::to_string(c.key) + " currency " + std::to_string(currency));
            // Asks for the slide plate price, kept under the number with "-PS". 790100 has the
            // flag set as well and still gets its plain price by width.
            PsPriceVariant = c.ptfe;
            // The key in the global record is the input of PGSTAT_ReadDirect, which then fills the
            // prices of the same record. Set the currency and the variant flag beforehand, since
            // the prices are worked out during the read.
            T_STA_Rec.STA_NRN = c.key;
            PGSTAT_ReadDirect();
            ASSERT_EQ(ReadStatus, 0);
            EXPECT_DOUBLE_EQ(T_STA_Rec.STA_PRS, storedPrice(currency, QLatin1String(c.partNr), c.width));
            // The variant price stands under a number of its own, here K21010 for 210101. Without
            // such a row the field has to be 0, not the value left by the previous case.
            EXPECT_DOUBLE_EQ(T_STA_Rec.STA_PRS_K, c.variantNr ? storedPrice(currency, QLatin1String(c.variantNr), c.width) : 0.0);
        }
    }
}

// A part gets its CUR_PRS_HD price only if three things agree: the support has K_HD_KZ set, the
// project has the flag for the type code, and the type itself can be galvanised. Each case that
// ends with CUR_PRS lacks at least one of them.
TEST_F(Prices, GalvanisedPricesNeedTheSupportTheProjectAndThePart)
{
    // 110 and 33 are flagged on purpose although their parts stay at CUR_PRS: this shows that the
    // project flag alone is not enough. 291 is left unflagged for the opposite case.
    setHdFlag(1, QStringLiteral("210"), true);
    setHdFlag(1, QStringLiteral("110"), true);
    setHdFlag(1, QStringLiteral("33"), true);
    const struct
    {
        double key;
        bool supportHd;
        // "S" multiplies the price by the factor of the column used; a blank leaves it
        // unmultiplied.
        const char *rdmKz;
        const char *column;
        const char *factor; ///< nullptr: no factor
    } cases[] = {
        {21010118, true, " ", "CUR_PRS_HD", nullptr},
        {21010118, false, " ", "CUR_PRS", nullptr},
        {21010118, true, "S", "CUR_PRS_HD", "CUR_PRS_HD_FACTOR"},
        {21011118, false, "S", "CUR_PRS", "CUR_PRS_FACTOR"},
        {11010115, true, " ", "CUR_PRS", nullptr}, // the type allows no galvanising
        {29110100, true, " ", "CUR_PRS", nullptr}, // not asked for in this project
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.key) + (c.supportHd ? " HD " : " ") + c.rdmKz);
        KFields.K_HD_KZ = c.supportHd;
        MoveStr2Chars(KFields.K_RDM_KZ, QLatin1String(c.rdmKz));
        T_STA_Rec.STA_NRN = c.key;
        PGSTAT_ReadDirect();
        ASSERT_EQ(ReadStatus, 0);
        // The part number is taken from the record just read, so this line has to follow the read.
        const QString partNr = Text(T_STA_Rec.STA_L_NR);
        // Keys 291... are priced by width, and this part's row has width 250; the other parts here
        // use width 0.
        const int width = c.key == 29110100 ? 250 : 0;
        double expected = storedPrice(1, partNr, width, c.column);
        if (c.factor)
            expected *= storedPrice(1, partNr, width, c.factor);
        EXPECT_DOUBLE_EQ(T_STA_Rec.STA_PRS, expected);
    }

    // Dynamic parts are never priced galvanised; struts go by their length.
    KFields.K_HD_KZ = true;
    // A blank keeps the factor out, so the prices below are compared with plain CUR_PRS although
    // K_HD_KZ is set.
    MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral(" "));
    T_DYN_Rec.DYN_NRN = 33050000;
    PGDYNA_ReadDirect();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_DOUBLE_EQ(T_DYN_Rec.DYN_PRS, storedPrice(1, "330500", 800));
    T_DYN_Rec.DYN_NRN = 30030100;
    PGDYNA_ReadDirect();
    EXPECT_DOUBLE_EQ(T_DYN_Rec.DYN_PRS, storedPrice(1, "300301", 0));
    T_CLD_Rec.CLD_NRN = 56120100;
    PGCOOL_ReadDirect();
    EXPECT_DOUBLE_EQ(T_CLD_Rec.CLD_PRS, storedPrice(1, "561201", 0));
    EXPECT_DOUBLE_EQ(T_CLD_Rec.CLD_PRS_K, 0.0);
}

// A clamp has one price per load step, stored under widths 12, 13 and 14. Variant and slide plate
// add a suffix to the number for the first step only: variant 2 with a slide plate reads
// 491201G2P-SP at width 12, while steps 2 and 3 stay with 491201. Variant 7 has no suffix and
// behaves like an empty code.
TEST_F(Prices, ClampVariantsPriceTheFirstLoadStepWithTheirSuffixAndTakeTheirTypeCode)
{
    const struct
    {
        const char *variant;
        bool ptfe;
        const char *suffix;
        const char *typeCode;
    } cases[] = {
        {"", false, "", "49"},         {"1", false, "G2A", "4921"}, {"2", false, "G2P", "4920"},
        {"3", false, "G3", "493"},     {"4", false, "G4", "494"},   {"7", false, "", "49"},
        {"", true, "-SP", "49"},       {"2", true, "G2P-SP", "4920"},
    };
    // Flagged for 49 only. RSL_HD_SET must still be true when the variant turns the type code into
    // 4920 or 4921, so the flag has to be looked up before the code is replaced.
    setHdFlag(1, QStringLiteral("49"), true);
    for (int currency : {1, 2}) {
        ProjectCurrency = currency;
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string("variant '") + c.variant + "' " + c.suffix + " currency " + std::to_string(currency));
            ClampVariantCode = QLatin1String(c.variant);
            PsPriceVariant = c.ptfe;
            T_RSL_Rec.RSL_NRN = 49120135;
            PGRSRL_ReadDirect();
            ASSERT_EQ(ReadStatus, 0);
            EXPECT_EQ(T_RSL_Rec.RSL_KBEZ, QLatin1String(c.typeCode));
            EXPECT_TRUE(T_RSL_Rec.RSL_HD_SET); // of the type code as read
            EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_1, storedPrice(currency, QStringLiteral("491201") + QLatin1String(c.suffix), 12));
            EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_2, storedPrice(currency, "491201", 13));
            EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_3, storedPrice(currency, "491201", 14));
            // This part has three load steps; the unused price fields must come out as 0.
            EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_4, 0.0);
            EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_5, 0.0);
            EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_K_1, 0.0);
        }
    }
    // Galvanised when the support asks for it.
    ClampVariantCode.clear();
    // These globals still hold the last case of the loop, a slide plate in currency 2, and would
    // otherwise change the prices read below.
    PsPriceVariant = false;
    ProjectCurrency = 1;
    KFields.K_HD_KZ = true;
    T_RSL_Rec.RSL_NRN = 49120135;
    PGRSRL_ReadDirect();
    EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_2, storedPrice(1, "491201", 13, "CUR_PRS_HD"));
    KFields.K_HD_KZ = false;
    T_RSL_Rec.RSL_NRN = 43120100;
    PGRSRL_ReadDirect();
    // The variant number here is K31201 for 431201, with K in place of the first digit, whereas
    // 210101 has K21010. Both rules end in six characters.
    EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_K_1, storedPrice(1, "K31201", 12));
    EXPECT_DOUBLE_EQ(T_RSL_Rec.RSL_PRS_K_3, storedPrice(1, "K31201", 14));
}

// Each part of support 1000001 takes a different route to its price: suffix from the addition,
// length from the addition, width by family, price per weight, and galvanised. The other two
// supports cover the factor and a project that must stay untouched.
TEST_F(Prices, RecalculationPricesEveryPartOfTheCurrentProjectByItsFamily)
{
    addSupport(1000001, 1, QStringLiteral(" "));
    addPart(1000001, {"491201", 49120135, "49", "      -SP", 12, false, 6.0, 1});
    addPart(1000001, {"491201", 49120135, "49", "      G2P", 12, false, 6.0, 1});
    // The trailing blank is not part of the number: the price comes from 491201G4.
    addPart(1000001, {"491201", 49120135, "49", "      G4 ", 12, false, 6.0, 1});
    // The row has no width of its own; 2500 is read from the addition and selects the price row.
    addPart(1000001, {"660224", 66022400, "660", "       2500", 0, false, 9.3, 1});
    addPart(1000001, {"794101", 79410100, "794", "", 0, false, 34.0, 1});
    // Priced by the first qualifying part of the support, the first 491201 with 6.0 kg and a count
    // of 1, hence the factor 6.0 in the expected list. Putting another part from 4, 36 or 37 ahead
    // of it would change this price.
    addPart(1000001, {"934100", 93410000, "934", "", 0, false, 0.0, 1});
    addPart(1000001, {"210101", 21010118, "210", "", 0, true, 7.1, 1});
    addSupport(1000002, 1, QStringLiteral("S"));
    addPart(1000002, {"210101", 21010118, "210", "", 0, false, 7.1, 1});
    addSupport(2000001, 2, QStringLiteral(" "));
    // Belongs to project 2, which is not the current one, so the 0.0 has to survive the
    // recalculation.
    addPart(2000001, {"210101", 21010118, "210", "", 0, false, 7.1, 1}, 0.0);
    refreshProjectTables();

    RecalcProjectPrices();

    // Compares doubles exactly and in row order, so a missing, extra or swapped row fails as well
    // as a wrong price.
    EXPECT_EQ(storedPrices(1000001), (std::vector<double>{
                                         storedPrice(1, "491201-SP", 12),
                                         storedPrice(1, "491201G2P", 12),
                                         storedPrice(1, "491201G4", 12),
                                         storedPrice(1, "660224", 2500),
                                         storedPrice(1, "794101", 600),
                                         storedPrice(1, "934100", 0) * 6.0,
                                         storedPrice(1, "210101", 0, "CUR_PRS_HD"),
                                     }));
    EXPECT_EQ(storedPrices(1000002),
              (std::vector<double>{storedPrice(1, "210101", 0) * storedPrice(1, "210101", 0, "CUR_PRS_FACTOR")}));
    EXPECT_EQ(storedPrices(2000001), (std::vector<double>{0.0}));
    // The recalculation leaves KONSTR filtered to the two supports of the current project, but has
    // to remove the filter it needs on KONBTL.
    EXPECT_TRUE(DM_ZAPRA_PRJDB->KONSTR.isFiltered());
    EXPECT_EQ(DM_ZAPRA_PRJDB->KONSTR.recordCount(), 2);
    EXPECT_FALSE(DM_ZAPRA_PRJDB->KONBTL.isFiltered());
}

TEST_F(Prices, PositionsOfTheirOwnNumberArePricedByTheWholeNumber)
{
    // The part number column keeps six characters; the inlay plate's,
    // the shear lug's and the inlay strip's whole numbers are their order
    // texts, and their prices are kept under those.
    const struct
    {
        Part part;
        const char *number;
        // The price of one piece: IP4301 has a count of 2 and is still stored at 12.75.
        double price;
    } cases[] = {
        {{"IP3600", 81003001, "370", "IP3600S", 0, false, 0.8, 1}, "IP3600S", 41.5},
        {{"3L3456", 81003002, "369", "3L3456-02", 0, false, 0.0, 1}, "3L3456-02", 87.25},
        {{"IP4301", 81004002, "370", "IP4301", 0, false, 0.4, 2}, "IP4301", 12.75},
        {{"TMB990", 81004001, "420", "TMB990", 0, false, 0.0, 1}, "TMB990", 9.5},
    };
    addSupport(1000001, 1, QStringLiteral(" "));
    for (const auto &c : cases) {
        addPart(1000001, c.part, 0.0);
        // Both factors are 1 and the galvanised price equals the plain one, so only the number
        // used for the lookup can make a difference.
        catalogue().exec(QStringLiteral("INSERT INTO PGCURE (CUR_IDX, CUR_L_NR, CUR_BRT, CUR_PRS, CUR_PRS_FACTOR, "
                                        "CUR_PRS_HD, CUR_PRS_HD_FACTOR, CUR_RABAT) VALUES (1, ?, 0, ?, 1, ?, 1, 1)"),
                         {QLatin1String(c.number), c.price, c.price});
    }
    // Comes after the inserts, so that the recalculation does not go on with catalogue tables
    // opened before the new price rows existed.
    zapra::data::ReleaseCatalogueTables();
    refreshProjectTables();
    ProjectCurrency = 1;

    RecalcProjectPrices();

    std::vector<double> expected;
    for (const auto &c : cases) {
        expected.push_back(c.price);
        EXPECT_EQ(StoredRowPriceNumber(QLatin1String(c.part.partNr), QLatin1String(c.part.addition), c.part.key8),
                  QLatin1String(c.number));
    }
    EXPECT_EQ(storedPrices(1000001), expected);
    // A catalogue part is priced by its part number, whatever its order text.
    EXPECT_EQ(StoredRowPriceNumber(QStringLiteral("491201"), QStringLiteral("491201-SP"), 49120135),
              QStringLiteral("491201"));
}

// The recalculation is all or nothing. The good part stands before the bad one on purpose: its
// price can already be worked out when the second part throws, and must still not be kept.
TEST_F(Prices, AFailedRecalculationChangesNoPrice)
{
    addSupport(1000001, 1, QStringLiteral(" "));
    addPart(1000001, {"210101", 21010118, "210", "", 0, false, 7.1, 1});
    addPart(1000001, {"660224", 66022400, "660", "      abcd", 0, false, 9.3, 1}); // no length in the addition
    refreshProjectTables();

    EXPECT_THROW(RecalcProjectPrices(), std::invalid_argument);
    EXPECT_EQ(storedPrices(1000001), (std::vector<double>{1.0, 1.0}));
    zapra::db::Dataset &parts = DM_ZAPRA_PRJDB->KONBTL;
    // The filter has to be removed on the way out through the exception too, or later readers
    // would see only part of the table.
    EXPECT_FALSE(parts.isFiltered());
    // Checks the open dataset as well as the table, since a new price could be undone in the
    // database and still linger in the dataset.
    for (parts.first(); !parts.eof(); parts.next())
        EXPECT_DOUBLE_EQ(parts.field(QStringLiteral("KB_PRS")).asFloat(), 1.0);
}

// The database stores its own codes, 23 for currency 2 and 17 for currency 1. Other stored values,
// such as 0 or 1, mean that the default of the system's language applies.
TEST_F(Prices, TheProjectDatabaseKeepsItsCurrency)
{
    const struct
    {
        int stored;
        int currency; ///< 0: the default of the system's language
    } reads[] = {{23, 2}, {17, 1}, {0, 0}, {1, 0}};
    for (const auto &r : reads) {
        SCOPED_TRACE(r.stored);
        project().exec(QStringLiteral("UPDATE PRJINF10 SET PRJ_WAEHRUNG = ?"), {r.stored});
        const int expected = r.currency ? r.currency : DefaultCurrencyByLanguage();
        EXPECT_EQ(GetProjectCurrency(), expected);
        // Reading has a side effect: GetProjectCurrency also puts its result into the global
        // ProjectCurrency.
        EXPECT_EQ(ProjectCurrency, expected);
    }

    const struct
    {
        int currency;
        int stored;
    } writes[] = {{2, 23}, {1, 17}, {5, 0}};
    for (const auto &w : writes) {
        SCOPED_TRACE(w.currency);
        ProjectCurrency = 1;
        EXPECT_TRUE(SetProjectCurrency(w.currency));
        // Writing does not touch the global: it stays at 1 after currency 2 was stored. Only the
        // next GetProjectCurrency brings it up to date.
        EXPECT_EQ(ProjectCurrency, 1);
        EXPECT_EQ(project().scalar(QStringLiteral("SELECT PRJ_WAEHRUNG FROM PRJINF10")).toInt(), w.stored);
    }
    SetProjectCurrency(2);
    EXPECT_EQ(GetProjectCurrency(), 2);

    // With no project row there is nothing to update, which is reported as false.
    project().exec(QStringLiteral("DELETE FROM PRJINF10"));
    EXPECT_FALSE(SetProjectCurrency(1));
}

// Language and territory count together: English in Canada gives 2 but French in Canada gives 1,
// and Spanish gives 2 for Mexico but 1 for Spain. It needs no database, so it runs without the
// fixture.
TEST(ProjectCurrency, TheSecondPriceListIsTheDefaultOfUsMexicanAndCanadianLocales)
{
    const struct
    {
        QLocale::Language language;
        QLocale::Territory territory;
        int currency;
    } cases[] = {
        {QLocale::English, QLocale::UnitedStates, 2}, {QLocale::Spanish, QLocale::Mexico, 2},
        {QLocale::English, QLocale::Canada, 2},       {QLocale::German, QLocale::Germany, 1},
        {QLocale::English, QLocale::UnitedKingdom, 1}, {QLocale::French, QLocale::Canada, 1},
        {QLocale::Spanish, QLocale::Spain, 1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DefaultCurrencyForLanguage(QLocale(c.language, c.territory)), c.currency)
            << QLocale(c.language, c.territory).name().toStdString();
}

} // namespace
