// Parts of cold supports over the cold-part rows each test puts in place
// (diameters from the demo catalogue: 114.3 mm is code 12).

#include "CalcTestSupport.h"

#include "calc/uColdPartSelect.h"
#include "common/CblTools.h"
#include "data/catalogue/DURDAT.h"

using namespace zapra::test;

namespace {

// The defaults let a row through widely: load 100 and dimensions 0 to 10000. Tests fill rows by
// position, so the order of the fields is part of every row written below, and a new field belongs
// at the end.
struct TColdRow
{
    double Key;
    double Force = 100.0;
    int DMin = 0;
    int DMax = 10000;
    double ForceS = 0.0;
    double ForceF = 0.0;
    double N = 0.0;
    double A = 0.0;
    double B = 0.0;
    double Axial = 0.0;
    QString NumberK = QStringLiteral("K00000");
};

class ColdParts : public CalcCatalogueTest
{
protected:
    void SetUp() override
    {
        CalcCatalogueTest::SetUp();
        // Emptying the table leaves only the rows a test adds itself, so a refusal cannot be
        // hidden by a demo row that happens to fit.
        catalogue().exec(QStringLiteral("DELETE FROM PGCLDSTA"));
        // Tables already loaded are let go after each SQL change, here and below, so that the next
        // selection reads the changed rows.
        zapra::data::ReleaseCatalogueTables();
    }

    // The part number is the key without its last two digits, by integer division: 52012000 and
    // 52012001 both give 520120. Weight and its companion column are fixed at 1 and 0.
    void addColdRows(std::initializer_list<TColdRow> rows)
    {
        for (const TColdRow &r : rows)
            catalogue().exec(
                QStringLiteral("INSERT INTO PGCLDSTA (CLD_NRN, CLD_L_NR, CLD_L_NR_K, CLD_KRAFT, CLD_D_MIN, CLD_D_MAX, "
                               "CLD_KRAFT_S, CLD_KRAFT_F, CLD_N, CLD_A, CLD_B, CLD_AXIAL_F, CLD_GEW, CLD_GEW_VER) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0)"),
                {r.Key, QStringLiteral("%1").arg(static_cast<qlonglong>(r.Key) / 100), r.NumberK, r.Force, r.DMin,
                 r.DMax, r.ForceS, r.ForceF, r.N, r.A, r.B, r.Axial});
        zapra::data::ReleaseCatalogueTables();
    }

    /// A cold support of 114.3 mm with its first slot `slot` being walked.
    void design(const char *name, const char *slot, double load)
    {
        // The reset comes first, since it would wipe the inputs set below. For the same reason a
        // test sets its own extra inputs only after calling this.
        ResetCalcGlobals();
        SetConfigurationName(QString::fromLatin1(name));
        KFields.K_RDM = 114.3;
        KFields.K_LAST = load;
        // Both codes are set directly and not worked out from K_RDM here. Another diameter needs
        // them changed too, along with rows whose keys carry the new code.
        Calc.TallyCode = 12;
        Calc.SizeCode2 = 12;
        // This 500 is the height that the stanchion lengths and the twin support's remaining
        // dimension are worked out from.
        Calc.LevelDistance[1] = 500;
        Calc.ConnectionPartCount = 1;
        Calc.SelectionCount = 1;
        // Five zeros bring the three-digit slot to the eight digits of a row's key: 520 becomes
        // 52000000.
        SetKey(Calc.PartKey, QString::fromLatin1(slot) + QStringLiteral("00000"));
        messages.Clear();
    }

    QString lastMessage() const { return messages.Requests().empty() ? QString() : messages.Requests().back().text; }
};

TEST_F(ColdParts, LateralAndAxialLoadsAreLimitedToThirtyPercent)
{
    addColdRows({{52012000, 200.0}});
    struct Case
    {
        double axial, lateral;
        bool refused;
    };
    // The limit is 30 for a load of 100 and is inclusive. With both loads at 30 the resultant is
    // about 42.4, below the row's 200 and its axial 50, so only the percentage decides.
    const Case cases[] = {{30, 30, false}, {30.1, 0, true}, {0, 30.1, true}};
    for (const Case &c : cases) {
        design("CXHASSEX", "520", 100);
        KFields.K_LAST_AXIAL = c.axial;
        KFields.K_LAST_LAT = c.lateral;
        catalogue().exec(QStringLiteral("UPDATE PGCLDSTA SET CLD_AXIAL_F = 50"));
        zapra::data::ReleaseCatalogueTables();
        SelectColdSupportPart();
        if (c.refused) {
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, 5701);
        } else {
            EXPECT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
            EXPECT_EQ(Calc.SelectionList[1].Key, 52012000);
        }
    }
}

TEST_F(ColdParts, ResultantOfLateralLoadsAgainstTheVerticalCapacity)
{
    // Capacity 50: axial 30 and lateral 40 give 50 (passes), lateral 41
    // refuses with 5702. Load 140 (30 % = 42); the stanchion of kind 1
    // carries 1000 / 500 x 1000 = 2000.
    addColdRows({{52012000, 50.0, 100, 1000, 1000.0, 0.0, 0.0, 1000.0, 0.0}});
    // Both lateral loads stay under the 42 of the percentage limit, so 5701 cannot come first.
    // With 41 the resultant is about 50.8, just over 50.
    for (double lateral : {40.0, 41.0}) {
        design("CXHASSAX", "520", 140);
        CalcInputs.StanchionIndex = 1;
        KFields.K_LAST_AXIAL = 30;
        KFields.K_LAST_LAT = lateral;
        SelectColdSupportPart();
        if (lateral == 40.0) {
            EXPECT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
            EXPECT_EQ(KFields.K_STANCHION_ZHL, 1);
        } else {
            EXPECT_EQ(ReadStatus, 1);
            EXPECT_EQ(CalcMessage.NR, 5702);
        }
    }
}

TEST_F(ColdParts, StanchionKindsCarryByTheirLength)
{
    // Kind 1: 100 / (500 - 300 + 0) x 80 = 40; kind 2 with 60: 30. A row
    // whose length would be zero (N 500) is passed over.
    addColdRows({{52120000, 1000.0, 100, 1000, 80.0, 60.0, 300.0, 100.0, 0.0}});
    struct Case
    {
        int kind;
        double load;
        int status;
        int message;
    };
    // The length is the height 500 less N 300 plus B 0, so 200, and A 100 over 200 halves the
    // force of the kind. Each limit itself still passes. Kind 0 takes 1000, the row's full force,
    // so neither stanchion limit applies to it.
    const Case cases[] = {{1, 40.0, 0, 0}, {1, 40.1, 1, 2770}, {2, 30.0, 0, 0}, {2, 30.1, 1, 2770}, {0, 1000, 0, 0}};
    for (const Case &c : cases) {
        design("CXHASSFH", "520", c.load);
        CalcInputs.StanchionIndex = c.kind;
        SelectColdSupportPart();
        EXPECT_EQ(ReadStatus, c.status) << c.kind << " " << c.load;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.kind << " " << c.load;
        if (c.status == 0) {
            EXPECT_EQ(KFields.K_STANCHION_ZHL, c.kind);
            EXPECT_EQ(Calc.SelectionList[1].Key, 52120000);
            EXPECT_EQ(Calc.DisplayNumber, QStringLiteral("521200"));
            EXPECT_EQ(KFields.K_BRT_ZAEHL, 1);
        }
    }
    // N now uses up the whole height of 500, which would make the length a divisor of zero. Even a
    // load of 1 then finds no part.
    catalogue().exec(QStringLiteral("UPDATE PGCLDSTA SET CLD_N = 500"));
    zapra::data::ReleaseCatalogueTables();
    design("CXHASSFH", "520", 1.0);
    CalcInputs.StanchionIndex = 1;
    SelectColdSupportPart();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2770);
}

TEST_F(ColdParts, RollerBearingWithLiftOffRewritesTheSlotEvenWhenRefused)
{
    design("CXHASSAH", "531", 10);
    MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("531"));
    CalcInputs.RollerBearingKind = 5;
    SelectColdSupportPart();
    // No rows were added, so the search must fail. The slot has still changed from 531 to 551, and
    // a caller cannot take a refusal to mean that the configuration is untouched.
    EXPECT_NE(ReadStatus, 0);
    EXPECT_EQ(ConfigurationSlotText(3), QStringLiteral("551"));

    design("CXHASSAH", "531", 10);
    MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("531"));
    CalcInputs.RollerBearingKind = 3;
    SelectColdSupportPart();
    EXPECT_EQ(ConfigurationSlotText(3), QStringLiteral("531"));
}

TEST_F(ColdParts, EachFailureCodeGivesItsMessage)
{
    // Two bearings of group 12 for radii 100..200 and 300..400; a 54 with
    // its insulation class; a 56 for code 12 and insulation class 1.
    addColdRows({{52012000, 100.0, 100, 200}, {52012001, 100.0, 300, 400}, {56121100, 100.0}, {54012000, 5.0}});
    struct Case
    {
        const char *name;
        const char *slot;
        double load;
        int status;
        int message;
        // Text expected among the message requests. Null means that only the status and number are
        // checked.
        const char *routed;
    };
    // In this table status 6 goes with a routed text and number 0, status 1 with a number. The
    // radius range runs from the lowest minimum to the highest maximum of both bearings, so 100 to
    // 400 also spans the gap between 200 and 300.
    const Case cases[] = {
        {"CXHASSAH", "520", 10, 6, 0, "Radius not available!\r\nPossible range from 100 mm to 400 mm only!"},
        {"CXHASSAH", "520", 101, 1, 2770, nullptr},
        {"CXHASSAH", "530", 10, 1, 2770, nullptr}, // no type 53 of group 12: code 2
        {"CXHASSDH", "560", 10, 6, 0, "Insulation thickness not available!\r\nPossible range from 0 mm to 0 mm only!"},
        {"CXHASSDH", "570", 10, 1, 2766, nullptr}, // by diameter: no row
        {"CXHASSFH", "520", 10, 6, 0, "Input dimensions only from 100 mm to 200 mm available!"},
    };
    for (const Case &c : cases) {
        design(c.name, c.slot, c.load);
        // Index 0 does not match the 56 row, whose key carries insulation class 1, which leads to
        // the insulation message.
        KFields.K_CLD_ISO_IDX = 0;
        SelectColdSupportPart();
        EXPECT_EQ(ReadStatus, c.status) << c.name << " " << c.slot;
        EXPECT_EQ(CalcMessage.NR, c.message) << c.name << " " << c.slot;
        if (c.routed) {
            EXPECT_EQ(lastMessage(), QString::fromLatin1(c.routed)) << c.name << " " << c.slot;
        }
    }

    // A non-standard diameter for types 54, 56, 58.
    design("CXHASSDH", "540", 10);
    // The load of 10 is also above the 5 of the 54 row, yet the diameter mark is what gets
    // reported.
    KFields.K_RDM_KZ[0] = u'S';
    SelectColdSupportPart();
    EXPECT_EQ(ReadStatus, 1);
    EXPECT_EQ(CalcMessage.NR, 2728);

    // A support for increased requirements needs the row's own number.
    catalogue().exec(QStringLiteral("UPDATE PGCLDSTA SET CLD_L_NR_K = NULL"));
    zapra::data::ReleaseCatalogueTables();
    // A load of 1 is within the row's 5, so the missing number is the reason for the refusal.
    design("CXHASSAH", "540", 1);
    T_DUR_Rec.D_R_DM_KZ = 12; // the class of the diameter, from an earlier search
    KFields.K_KERNTECH = true;
    SelectColdSupportPart();
    // Here status 6 does come with a message number, unlike the cases in the table above.
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(CalcMessage.NR, 2729);
}

TEST_F(ColdParts, TwinColdSupportWritesTheSecondEntry)
{
    // Letter 1 'D': the dimension below the chain (500 - 200) must lie in
    // 100..600, the part goes to entry 2.
    addColdRows({{52120000, 100.0, 100, 600}});
    design("DXHASSFH", "520", 10);
    Calc.ChainLength = 200;
    // Entry 5 would be the target if the count were followed. The checks below show that the twin
    // part goes to entry 2 regardless and leaves entry 5 empty.
    Calc.SelectionCount = 5;
    SelectColdSupportPart();
    ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
    EXPECT_EQ(Calc.SelectionList[2].Key, 52120000);
    EXPECT_EQ(Calc.SelectionList[5].Key, 0.0);

    design("DXHASSFH", "520", 10);
    // Only 500 - 450 = 50 remains, below the row's 100. The message gives the limits as total
    // dimensions with the chain added back: 100 + 450 = 550 and 600 + 450 = 1050.
    Calc.ChainLength = 450;
    SelectColdSupportPart();
    EXPECT_EQ(ReadStatus, 6);
    EXPECT_EQ(lastMessage(), QStringLiteral("Input dimensions only from 550 mm to 1050 mm available!"));
}

} // namespace
