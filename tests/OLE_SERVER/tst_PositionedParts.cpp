// Positioned part records: the growth of the list, the output rounding,
// the insert positions with their log lines, and the order numbers of the
// catalogue rows.
#include "AutomationFixture.h"

#include "OLE_SERVER/SP3dfuell.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/uOrderNumbers.h"
#include "data/store/KFields.h"

#include <cmath>

using namespace zapra;
using namespace zapra::ole;
using zapra::test::AutomationTest;

namespace {

// The list of positioned records is global, so it is emptied on both sides of each test; otherwise
// the sizes and indexes asserted below would depend on which test ran before.
class PositionedParts : public AutomationTest
{
protected:
    void SetUp() override
    {
        AutomationTest::SetUp();
        Z3D_BTLE.clear();
    }
    void TearDown() override
    {
        // The list is cleared while the base fixture is still set up, the reverse of the order in
        // SetUp.
        Z3D_BTLE.clear();
        AutomationTest::TearDown();
    }
};

// W is fixed at 1, and the insert position tests expect to find it unchanged in the result.
TVector4 Vec(double x, double y, double z)
{
    return {x, y, z, 1};
}

// The parameter is an array of N + 1 characters, so the compiler rejects a literal longer than the
// field. N has to be given explicitly, and the terminator is not copied: CharsOf<6> takes the
// seven elements of u"620010" and keeps six.
template <std::size_t N>
TFixedChars<N> CharsOf(const char16_t (&text)[N + 1])
{
    TFixedChars<N> field{};
    for (std::size_t i = 0; i < N; ++i)
        field[i] = text[i];
    return field;
}

} // namespace

TEST_F(PositionedParts, TheListGrowsWithLinksToNothingAndNeverShrinks)
{
    AddElements_Z3D_BTLE(1);
    ASSERT_EQ(Z3D_BTLE.size(), 1);
    for (int link : {int(Z3D_BTLE[0].Prev_Idx), int(Z3D_BTLE[0].Next_Idx), int(Z3D_BTLE[0].Prev_Idx2),
                     int(Z3D_BTLE[0].Next_Idx2)})
        EXPECT_EQ(link, -1);
    // Two values that differ from a fresh record's, so that the later growth to three records can
    // be seen to keep them.
    Z3D_BTLE[0].Z3D_BTL = QStringLiteral("720010");
    Z3D_BTLE[0].Next_Idx = 2;
    try {
        // Asking for the current size, here 1, already counts as not growing and throws; the list
        // stays as it was.
        AddElements_Z3D_BTLE(1);
        ADD_FAILURE() << "a size that does not grow the list";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "AddElements_Z3D_BTLE: Parameter newSize must be greater then current size!");
    }
    AddElements_Z3D_BTLE(3);
    ASSERT_EQ(Z3D_BTLE.size(), 3);
    EXPECT_EQ(Z3D_BTLE[0].Z3D_BTL, QStringLiteral("720010")) << "the first record is untouched";
    EXPECT_EQ(Z3D_BTLE[0].Next_Idx, 2);
    // Added records start like the first one did: a link of -1 means no neighbour, since 0 is a
    // valid index.
    EXPECT_EQ(Z3D_BTLE[2].Next_Idx2, -1);
    EXPECT_TRUE(Z3D_BTLE[2].Typ.isEmpty());
}

TEST_F(PositionedParts, OutputRoundingGoesToThreeDecimalsTiesToEvenAndDropsHundredths)
{
    // The log settings come before the writer's restart, and the messages are read back from this
    // file at the end of the test.
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("round.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    // 0.0625 and 0.1875 are exact in binary and so are true ties: 62.5 thousandths go to the even
    // 62, 187.5 to the even 188. Magnitudes below 0.01 become 0, while 0.01 itself is kept.
    const struct
    {
        double in, out;
    } cases[] = {{0.0049, 0}, {-0.009, 0}, {12.3456, 12.346}, {0.0625, 0.062}, {0.1875, 0.188}, {-2.5005, -2.5},
                 {0.01, 0.01}, {1000.0, 1000.0}};
    for (const auto &c : cases) {
        const double r = MyOutputRound(c.in);
        EXPECT_EQ(r, c.out) << c.in;
        // A comparison treats -0.0 and 0.0 as equal, so the sign bit must be looked at separately;
        // -0.009 is the input that could leave one.
        EXPECT_FALSE(std::signbit(r) && r == 0) << c.in << " gives a negative zero";
    }
    // The plain rounding shares the tie rule but has no lower cut: 0.0049 gives 0.005 here and 0
    // in MyOutputRound.
    EXPECT_EQ(RoundTo3Decimals(0.0049), 0.005);
    EXPECT_EQ(RoundTo3Decimals(0.0625), 0.062);
    EXPECT_NEAR(RoundTo3Decimals(0.0001), 0.0, 1e-12) << "no threshold";
    const QStringList messages = Messages(DecodedLines(TempPath(QStringLiteral("round.log"))));
    // The log prints two decimals, so 12.3456 and its result 12.346 look the same. For -0.009 the
    // line shows -0.01 going in and 0.00 coming out, which means the input is logged before the
    // small value is dropped.
    EXPECT_TRUE(messages.contains(QStringLiteral("MyOutputRound : In = 12.35; Out = 12.35")));
    EXPECT_TRUE(messages.contains(QStringLiteral("MyOutputRound : In = 0.00; Out = 0.00")));
    EXPECT_TRUE(messages.contains(QStringLiteral("MyOutputRound : In = -0.01; Out = 0.00")));
}

// The part sits at Z 500 with an E dimension of 120 and an X offset of 10. The two variants mirror
// each other: variant 1 goes back along e by E unless the part is turned over (500 - 120 = 380),
// variant 2 goes forward by E only if it is turned over (500 + 120 = 620).
TEST_F(PositionedParts, InsertPositionsFollowTheTurnFlagTheOffsetsAndTheTypeSeventyTwo)
{
    SetLogSettings(QStringLiteral("100"), TempPath(QStringLiteral("insert.log")), QStringLiteral("1"));
    ole::RestartLogWriter();
    AddElements_Z3D_BTLE(3);
    Z3D_BTLE[0].Z3D_E = 40;
    Z3D_BTLE[1].Z3D_E = 120;
    Z3D_BTLE[1].Z3D_X = 10;
    Z3D_BTLE[1].Z3D_BTL = QStringLiteral("630010");
    // Copied before record 1 is turned over below, so record 2 keeps the flag at 0 along with the
    // same E of 120 and X of 10.
    Z3D_BTLE[2] = Z3D_BTLE[1];
    Z3D_BTLE[2].Z3D_BTL = QStringLiteral("720010");
    // Links to record 0, whose E is 40. The type 72 correction uses that value and not the part's
    // own 120, giving 500 + 40 = 540.
    Z3D_BTLE[2].Prev_Idx = 0;
    const TVector4 position = Vec(0, 0, 500), x = Vec(1, 0, 0), y = Vec(0, 1, 0), e = Vec(0, 0, 1);
    const auto expectAt = [](const TVector4 &p, double px, double py, double pz, const char *what) {
        EXPECT_NEAR(p.X, px, 1e-9) << what;
        EXPECT_NEAR(p.Y, py, 1e-9) << what;
        EXPECT_NEAR(p.Z, pz, 1e-9) << what;
        EXPECT_EQ(p.W, 1) << what;
    };
    TVector4 insert;
    calculateInsertPos1(1, position, x, y, e, insert);
    expectAt(insert, 10, 0, 380, "variant 1, normal part");
    calculateInsertPos2(1, position, x, y, e, insert);
    expectAt(insert, 10, 0, 500, "variant 2, normal part");
    // From here on record 1 counts as turned over, which swaps the results of the two variants:
    // one now moves and the other stays.
    Z3D_BTLE[1].Z3D_KIPP = 1;
    calculateInsertPos2(1, position, x, y, e, insert);
    expectAt(insert, 10, 0, 620, "variant 2, turned over");
    calculateInsertPos1(1, position, x, y, e, insert);
    expectAt(insert, 10, 0, 500, "variant 1, turned over");
    calculateInsertPos2(2, position, x, y, e, insert);
    expectAt(insert, 10, 0, 540, "type 72: one E dimension of the part above higher");

    // Outside the list, and a type 72 without a part above: range errors.
    EXPECT_THROW(calculateInsertPos1(3, position, x, y, e, insert), std::out_of_range);
    // With the link at -1 the E dimension of the part above cannot be looked up, and the call has
    // to throw instead of reading outside the list.
    Z3D_BTLE[2].Prev_Idx = -1;
    EXPECT_THROW(calculateInsertPos2(2, position, x, y, e, insert), std::out_of_range);

    const QStringList messages = Messages(DecodedLines(TempPath(QStringLiteral("insert.log"))));
    // The lines follow the order of the five successful calls. Offsets add up, so the Y line still
    // shows the 10 from X. The list ends within the fifth call, at its X offset line.
    const QStringList expectedStart{
        QStringLiteral("calculateInsertPos1 : Z3D_KIPP = 0 => Correct Insert position by E dimension"),
        QStringLiteral("calculateInsertPos1 : Position       ( 0.000; 0.000; 380.000 )"),
        QStringLiteral("calculateInsertPos1 : Insert Position( 0.000; 0.000; 380.000 )"),
        QStringLiteral("calculateInsertPos1 : Position (+ X offset) ( 10.000; 0.000; 380.000 )"),
        QStringLiteral("calculateInsertPos1 : Position  (+ Y offset) ( 10.000; 0.000; 380.000 )"),
        QStringLiteral("calculateInsertPos2 : Z3D_KIPP = 0 => Insert position = Original position"),
        QStringLiteral("calculateInsertPos2 : Position       ( 0.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos2 : Position (+ X offset) ( 10.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos2 : Position  (+ Y offset) ( 10.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos2 : Z3D_KIPP = 1 => Correct Insert position by E dimension"),
        QStringLiteral("calculateInsertPos2 : Insert Position( 0.000; 0.000; 620.000 )"),
        QStringLiteral("calculateInsertPos2 : Position (+ X offset) ( 10.000; 0.000; 620.000 )"),
        QStringLiteral("calculateInsertPos2 : Position  (+ Y offset) ( 10.000; 0.000; 620.000 )"),
        QStringLiteral("calculateInsertPos : Z3D_KIPP = 1 => Insert position = Original position"),
        QStringLiteral("calculateInsertPos1 : Position       ( 0.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos1 : Position (+ X offset) ( 10.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos1 : Position  (+ Y offset) ( 10.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos2 : Z3D_KIPP = 0 => Insert position = Original position"),
        QStringLiteral("calculateInsertPos2 : Position       ( 0.000; 0.000; 500.000 )"),
        QStringLiteral("calculateInsertPos2 : Position correction type 72   ( 0.000; 0.000; 540.000 )"),
        QStringLiteral("calculateInsertPos2 : Position (+ X offset) ( 10.000; 0.000; 540.000 )"),
    };
    QStringList insertLines;
    // The prefix leaves out the variant number because one of the expected messages is written
    // without it.
    for (const QString &m : messages)
        if (m.startsWith(QLatin1String("calculateInsertPos")))
            insertLines << m;
    ASSERT_GE(insertLines.size(), expectedStart.size());
    // Only the start is compared; lines after it, such as those of the calls that threw, may
    // differ.
    EXPECT_EQ(insertLines.mid(0, expectedStart.size()), expectedStart);
}

TEST_F(PositionedParts, OrderNumbersAreSixCharactersOfTheRowOrItsIncreasedRequirementsVariant)
{
    // The flag and the catalogue rows are globals that the fixture does not save, so the test
    // keeps copies and puts them back itself. The loop uses non-fatal expectations so that a
    // mismatch still reaches the restore.
    const TKFields savedK = KFields;
    const auto savedSta = T_STA_Rec;
    const auto savedRsl = T_RSL_Rec;
    const auto savedDyn = T_DYN_Rec;
    const auto savedCld = T_CLD_Rec;
    T_STA_Rec.STA_L_NR = CharsOf<6>(u"620010");
    T_STA_Rec.STA_L_NR_K = CharsOf<6>(u"620K10");
    T_RSL_Rec.RSL_L_NR = CharsOf<6>(u"410020");
    // A variant number of six blanks is returned as six blanks: the accessor neither trims it nor
    // falls back to the normal number 410020.
    T_RSL_Rec.RSL_L_NR_K = BlankChars<6>();
    T_DYN_Rec.DYN_L_NR = CharsOf<6>(u"300100");
    T_DYN_Rec.DYN_L_NR_K = CharsOf<6>(u"30K100");
    T_CLD_Rec.CLD_L_NR = CharsOf<6>(u"570300");
    T_CLD_Rec.CLD_L_NR_K = CharsOf<6>(u"57K300");
    const struct
    {
        bool kerntech;
        QString (*accessor)();
        const char *expected;
    } cases[] = {
        {false, &data::StandardPartOrderNo, "620010"}, {true, &data::StandardPartOrderNo, "620K10"},
        {false, &data::ClampOrderNo, "410020"},        {true, &data::ClampOrderNo, "      "},
        {false, &data::DynamicPartOrderNo, "300100"},  {true, &data::DynamicPartOrderNo, "30K100"},
        {false, &data::ColdPartOrderNo, "570300"},     {true, &data::ColdPartOrderNo, "57K300"},
    };
    // The accessors take no arguments and read the flag when called, so switching it just before
    // each call is enough.
    for (const auto &c : cases) {
        KFields.K_KERNTECH = c.kerntech;
        EXPECT_EQ(c.accessor(), QLatin1String(c.expected)) << c.expected;
    }
    KFields = savedK;
    T_STA_Rec = savedSta;
    T_RSL_Rec = savedRsl;
    T_DYN_Rec = savedDyn;
    T_CLD_Rec = savedCld;
}
