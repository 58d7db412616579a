// Price and weight totals of a set of drawings on a fresh project database.
#include "common/ProgramExit.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/DM_ZAPRA_PRJDB.h"
#include "data/DataModules.h"
#include "data/store/uDrawingTotals.h"
#include "support/DataModulesFixture.h"
#include "support/TestEnvironment.h"

using zapra::data::DatabaseKind;
using zapra::test::insertMinimalRow;

namespace {

class DrawingTotals : public zapra::test::DataModulesFixture
{
protected:
    void SetUp() override
    {
        // The base class runs first, because the inserts below need the project database it
        // provides.
        DataModulesFixture::SetUp();
        // Two drawings: 1000001 for one support, 1000002 for three.
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS", "K_ABHG_ANZ"}, {0, 1, 1000001, 1});
        insertMinimalRow(project(), QStringLiteral("KONSTR10"), {"ID", "K_PRJINF_ID", "K_F_NR_AUS", "K_ABHG_ANZ"}, {0, 1, 1000002, 3});
    }

    zapra::db::Connection &project() { return connection(DatabaseKind::Project); }

    // The price is a QVariant so that a test can store NULL, which is not the same as a price of
    // 0.
    void addPart(qint64 key, int quantity, const QVariant &price, double weight)
    {
        insertMinimalRow(project(), QStringLiteral("KONBTL10"), {"ID", "KB_F_NR_AUS", "KB_ANZ", "KB_PRS", "KB_GEW"},
                         {0, key, quantity, price, weight});
    }

    void addExtraItem(qint64 key, int quantity, const QVariant &price, double weight)
    {
        insertMinimalRow(project(), QStringLiteral("KONETR10"), {"ID", "KE_F_NR_AUS", "KE_ANZ", "KE_PRS", "KE_GEW"},
                         {0, key, quantity, price, weight});
    }

    struct Result
    {
        bool ok;
        bool missing;
        double price;
        double weight;
    };

    // Gathers the output arguments of SumPricesAndWeights into one value, so that a test can
    // compare several runs.
    Result sum(const QStringList &keys, bool round = false)
    {
        Result r{};
        r.ok = SumPricesAndWeights(keys, round, r.missing, r.price, r.weight);
        return r;
    }
};

TEST_F(DrawingTotals, PartsAndExtraItemsTimesTheSupportsOfTheirDrawing)
{
    addPart(1000001, 2, 10.0, 1.5);
    addPart(1000002, 1, 4.0, 2.0);
    addExtraItem(1000002, 2, 5.0, 0.25);
    // The blanks around the second key are deliberate: keys are accepted with them.
    const Result r = sum({QStringLiteral("1000001"), QStringLiteral(" 1000002 ")});
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.missing);
    // Quantity times value times the supports of the drawing: 20 + 12 + 30 = 62, and for the
    // weight 3 + 6 + 1.5 = 10.5.
    EXPECT_DOUBLE_EQ(r.price, 2 * 10.0 + 3 * 4.0 + 3 * 2 * 5.0);
    EXPECT_DOUBLE_EQ(r.weight, 2 * 1.5 + 3 * 2.0 + 3 * 2 * 0.25);
}

TEST_F(DrawingTotals, AnExtraItemWithoutPriceMarksThePricesMissing)
{
    addPart(1000001, 1, 10.0, 1.0);
    // An extra item priced 0 counts as having no price, although the part beside it has one.
    addExtraItem(1000001, 1, 0.0, 1.0);
    EXPECT_TRUE(sum({QStringLiteral("1000001")}).missing);
    addPart(1000002, 1, QVariant(), 1.0); // a part without any price
    EXPECT_TRUE(sum({QStringLiteral("1000002")}).missing);
}

TEST_F(DrawingTotals, RoundingToCentsHalvesToEvenPerTotal)
{
    // These values are exact in binary, so they are true halves. Parts and extra items are rounded
    // separately and then added: 0.12 + 0.62 = 0.74, whereas rounding the sum 0.75 would change
    // nothing.
    addPart(1000001, 1, 0.125, 0.375);     // 0.12 and 0.38 after rounding
    addExtraItem(1000001, 1, 0.625, 1.0);  // 0.62
    const Result exact = sum({QStringLiteral("1000001")});
    EXPECT_DOUBLE_EQ(exact.price, 0.75);
    const Result rounded = sum({QStringLiteral("1000001")}, true);
    EXPECT_DOUBLE_EQ(rounded.price, 0.12 + 0.62);
    EXPECT_DOUBLE_EQ(rounded.weight, 0.38 + 1.0);
}

TEST_F(DrawingTotals, EmptyLongAndBadKeyListsGiveTheRightAnswerOrAFailure)
{
    addPart(1000001, 1, 10.0, 1.0);
    addPart(1000002, 1, 20.0, 2.0);
    const Result empty = sum({});
    EXPECT_TRUE(empty.ok);
    EXPECT_FALSE(empty.missing);
    EXPECT_EQ(empty.price, 0.0);

    // More keys than Firebird takes in one IN list.
    QStringList many;
    for (int i = 0; i < 2000; ++i)
        many << QString::number(5000000 + i);
    // The two real drawings stand at the end, so leaving out the last keys would show. The 2000
    // others match no drawing and add nothing: 10 + 3 * 20 = 70.
    many << QStringLiteral("1000001") << QStringLiteral("1000002");
    const Result all = sum(many);
    EXPECT_TRUE(all.ok);
    EXPECT_DOUBLE_EQ(all.price, 10.0 + 3 * 20.0);

    // One key that is not a number fails the whole call, even though the first key is good.
    const Result bad = sum({QStringLiteral("1000001"), QStringLiteral("1000002) OR (1=1")});
    EXPECT_FALSE(bad.ok);
    bool missing = false;
    // Starting from -1 shows that the price is really set by the call.
    double price = -1;
    double weight = -1;
    EXPECT_TRUE(SumPricesAndWeightsOf(QStringLiteral("1000001"), false, missing, price, weight));
    EXPECT_DOUBLE_EQ(price, 10.0);
}

TEST_F(DrawingTotals, AFailingQueryIsReportedNotSummedAsZero)
{
    addPart(1000001, 1, 10.0, 1.0);
    // With the connection closed the query cannot run. The call must return false with a text, and
    // also mark prices as missing, so that a total of 0 is not taken for a real one.
    DM_ZAPRA_PRJDB->ZAPRA_PRJDB.close();
    QString error;
    bool missing = false;
    double price = 0;
    double weight = 0;
    EXPECT_FALSE(SumPricesAndWeights({QStringLiteral("1000001")}, false, missing, price, weight, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(missing);
}

} // namespace
