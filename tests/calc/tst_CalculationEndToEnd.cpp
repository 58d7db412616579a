// Supports calculated headless end to end through the import's entry over
// the demo catalogue as shipped, as the import does it (no windows, no
// questions), then stored and read back.

#include "ChainDrawingSupport.h"
#include "DesignGrid.h"
#include "EndToEndSupport.h"

#include "calc/uPartNumberTexts.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <vector>

using namespace zapra::test;

namespace {

/// One input of a grid: the pipe, its load and movements, the
/// temperature and the height under the steel.
struct GridInput
{
    double diameter, load, movementZ, movementX, movementY, temperature, headroom;
};

class CalculationEndToEnd : public EndToEndCalcTest
{
protected:
    /// Headroom = rigid chain + the rods of each rod line (under a spring
    /// seated on the steel: the chain and rods under the steel; the rods
    /// reach on above it through the spring and its seat). The rods stand in
    /// the slots line by line: the line's full rods at their catalogue
    /// length (as many pieces as its drawing record counts), then its rest
    /// piece, whose length is the record's rest length.
    static void ExpectHeadroomFilled(double headroom, int rodLines)
    {
        int slot = 1;
        const auto nextRod = [&slot]() -> int {
            for (; slot <= 30 && KFields.K_BTL_8[slot] != 0.0; ++slot) {
                const int type = static_cast<int>(KFields.K_BTL_8[slot] / 100000);
                if (type == 660 || type == 670)
                    return slot++;
            }
            return 0;
        };
        for (int line = 0; line < rodLines; ++line) {
            const TUebergabe4Rod &record = Uebergabe4.Rods[line];
            long rods = record.RestLength;
            for (int pieces = 0; pieces < record.FullPieces;) {
                const int full = nextRod();
                ASSERT_GT(full, 0) << "rod line " << line + 1 << ": a full rod missing";
                T_STA_Rec.STA_NRN = KFields.K_BTL_8[full];
                PGSTAT_ReadDirect();
                rods += static_cast<long>(T_STA_Rec.STA_E) * KFields.K_ANZ[full];
                pieces += KFields.K_ANZ[full];
            }
            EXPECT_GT(nextRod(), 0) << "rod line " << line + 1 << ": the rest piece missing";
            const TAboveTheSteel above = SeatedSpringAboveTheSteel();
            EXPECT_EQ(KFields.K_GES_E_MASS - above.counted + rods - above.reach, static_cast<long>(headroom))
                << "rod line " << line + 1;
        }
    }

    /// Calculates configuration `configuration` over `inputs` as the import
    /// does; `prepare` completes each design. Every input either calculates
    /// (result 0, no number, a parts list, the headroom filled, then
    /// `check`) or is refused with a number; returns how many calculated.
    int CalculateGrid(int configuration, const std::vector<GridInput> &inputs, int rodLines,
                      const std::function<void(const GridInput &)> &prepare,
                      const std::function<void(const GridInput &)> &check = {}, std::vector<int> *refusals = nullptr)
    {
        int calculated = 0;
        for (const GridInput &in : inputs) {
            SCOPED_TRACE(QStringLiteral("%1: D %2, %3 kN, z %4 x %5 y %6, %7 degC, H %8")
                             .arg(configuration).arg(in.diameter).arg(in.load).arg(in.movementZ).arg(in.movementX)
                             .arg(in.movementY).arg(in.temperature).arg(in.headroom).toStdString());
            Design(configuration, in.load, in.movementZ, in.diameter, in.headroom);
            KFields.K_WEG_X = in.movementX;
            KFields.K_WEG_Y = in.movementY;
            KFields.K_TEM = in.temperature;
            if (prepare)
                prepare(in);
            const int result = CalculateAsImport();
            if (result != 0) {
                EXPECT_TRUE(result == 7 || result == 5) << result;
                EXPECT_GT(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
                if (refusals)
                    refusals->push_back(KFields.K_FMT_NR);
                std::printf("refused %d: D %g %g kN z %g x %g y %g %g degC H %g: %d %s\n", configuration, in.diameter,
                            in.load, in.movementZ, in.movementX, in.movementY, in.temperature, in.headroom,
                            KFields.K_FMT_NR, qPrintable(LastMessageText.simplified()));
                continue;
            }
            ++calculated;
            EXPECT_EQ(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
            EXPECT_GT(PartList.Count, 0);
            ExpectHeadroomFilled(in.headroom, rodLines);
            if (check)
                check(in);
        }
        return calculated;
    }
};

TEST_F(CalculationEndToEnd, TheDemoHangerCalculatesOverOrdinaryInputs)
{
    const struct
    {
        double diameter;
        std::vector<double> loads;
    } pipes[] = {{60.3, {1.0, 3.0, 6.0}}, {114.3, {8.0, 15.0}}, {168.3, {15.0, 25.0}}, {323.9, {40.0}}};
    int calculated = 0, springs = 0, failed = 0;
    const int configuration = 101;
    for (const auto &pipe : pipes) {
        for (double load : pipe.loads) {
            for (double movement : {-100.0, -30.0, 0.0, 45.0, 100.0}) {
                for (double headroom : {2600.0, 4100.0, 6000.0}) {
                    SCOPED_TRACE(QStringLiteral("%1 kN, %2 mm, D %3, H %4")
                                     .arg(load).arg(movement).arg(pipe.diameter).arg(headroom).toStdString());
                    Design(configuration, load, movement, pipe.diameter, headroom);
                    const int result = CalculateAsImport();
                    if (result != 0) {
                        // Only a numbered refusal, never a silent one.
                        ++failed;
                        EXPECT_TRUE(result == 7 || result == 5) << result;
                        // Only the light pipe moving: no spring follows it
                        // and no constant hanger is that light.
                        EXPECT_EQ(load, 1.0);
                        EXPECT_NE(movement, 0.0);
                        EXPECT_EQ(KFields.K_FMT_NR, 2173);
                        EXPECT_GT(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
                        std::printf("refused %d: %g kN %g mm D %g H %g: %d %s\n", configuration, load, movement, pipe.diameter, headroom,
                                    KFields.K_FMT_NR, qPrintable(LastMessageText.simplified()));
                        continue;
                    }
                    ++calculated;
                    EXPECT_EQ(KFields.K_FMT_NR, 0) << LastMessageText.toStdString();
                    EXPECT_GT(PartList.Count, 0);
                    // Under the steel the rod and the clamp fill the headroom;
                    // a seated spring and its seat stand above it, the rod
                    // reaching up through them.
                    const TAboveTheSteel above = SeatedSpringAboveTheSteel();
                    EXPECT_EQ(KFields.K_GES_E_MASS - above.counted + RodLength() - above.reach,
                              static_cast<long>(headroom));
                    const double key = Calc.SelectedHangerKey;
                    if (key >= 20000000.0 && key < 30000000.0) {
                        ++springs;
                        const double hot = KFields.K_LAST_WARM_RES * 1000.0;
                        const double cold = KFields.K_LAST_KALT_RES * 1000.0;
                        const double c = KFields.K_FDR_RATE;
                        EXPECT_NEAR(cold - hot, c * KFields.K_WEG_EFF, 1e-6 * std::max(1.0, std::fabs(c * KFields.K_WEG_EFF)));
                        EXPECT_LE(std::fabs(hot - cold) / hot * 100.0, 25.0);
                    }
                }
            }
        }
    }
    // The demo springs and constant hangers start at the 2.5 kN group: 1 kN
    // on the small pipe designs only where it does not move.
    EXPECT_EQ(calculated, 8 * 5 * 3 - 4 * 3);
    EXPECT_GT(springs, 50);
    std::printf("calculated %d (springs %d), refused %d\n", calculated, springs, failed);
}

TEST_F(CalculationEndToEnd, Configuration101EqualsItsGoldenValuesAndIsStoredAsCalculated)
{
    Design(101, 10.0, -20.0, 114.3, 2600.0);
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();

    // Golden values checked by hand once (ZAPRA_UPDATE_GOLDEN=1 rewrites).
    ExpectGoldenSummary(Summary(result), QStringLiteral("support101"));

    // Stored under the user's next drawing number, read back, seen in the database.
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(CalculationEndToEnd, AnInputThatCannotBeCalculatedGivesSevenWithItsNumberAndNoParts)
{
    // No demo hanger carries 5,000 kN.
    Design(101, 5000.0, -20.0, 114.3, 2600.0);
    EXPECT_EQ(CalculateAsImport(), 7);
    EXPECT_GT(KFields.K_FMT_NR, 0);
    EXPECT_FALSE(LastMessageText.isEmpty());
    EXPECT_EQ(PartList.Count, 0);
    EXPECT_EQ(PartList.KB_BTL_8[1], 0);
    EXPECT_EQ(KFields.K_BTL_8[1], 0.0);
}

/// The inputs of a grid: each pipe with its loads, at each movement,
/// temperature and headroom given.
std::vector<GridInput> GridOf(const std::vector<std::pair<double, std::vector<double>>> &pipes,
                                                    const std::vector<std::array<double, 3>> &movements,
                                                    const std::vector<double> &temperatures,
                                                    const std::vector<double> &headrooms)
{
    std::vector<GridInput> inputs;
    for (const auto &[diameter, loads] : pipes)
        for (double load : loads)
            for (const auto &m : movements)
                for (double t : temperatures)
                    for (double h : headrooms)
                        inputs.push_back({diameter, load, m[0], m[1], m[2], t, h});
    return inputs;
}

/// The building connection of a grid input: the weld-on clevis with its
/// link (73) or a beam clamp on IPE 200 (78), taking turns by headroom.
void ChooseConnectionByHeadroom(const GridInput &in)
{
    const bool clamp = in.headroom > 3000 && in.headroom < 5000;
    KFields.K_AN_GEB = static_cast<std::int16_t>(clamp ? 78 : 73);
    KFields.K_KLM_NR = 1;
    KFields.K_KLM_HH = 200;
}

TEST_F(CalculationEndToEnd, TheRigidHangingSupportCalculatesOverOrdinaryInputs)
{
    // Rod-hung and rigid: no vertical movement; the rods swing with the
    // lateral ones. Every ordinary input calculates.
    const auto inputs = GridOf({{60.3, {1.0, 3.0, 10.0}},
                                {114.3, {1.0, 10.0, 25.0}},
                                {168.3, {3.0, 25.0, 40.0}},
                                {323.9, {10.0, 40.0}}},
                               {{0, 0, 0}, {0, 25, 0}, {0, 0, -25}}, {20.0, 200.0, 450.0}, {1500.0, 3500.0, 6000.0});
    const int calculated = CalculateGrid(120, inputs, 1, ChooseConnectionByHeadroom, [](const GridInput &in) {
        // No hanger: the rigid load groups' pseudo key, no spring values.
        EXPECT_EQ(Calc.SelectedHangerKey, 55555555.0);
        // The support only rises as its rods swing out with the pipe (the
        // angle is worked out by a series: to 1 in 1000).
        const double swing = std::hypot(in.movementX, in.movementY);
        const double rise = in.headroom - std::sqrt(in.headroom * in.headroom - swing * swing);
        EXPECT_NEAR(KFields.K_WEG_EFF, rise, 1e-3 * rise);
        EXPECT_EQ(KFields.K_FDR_RATE, 0.0);
        // The chosen connection hangs first; a pipe clamp of type 43 was
        // chosen and stands in the slots.
        EXPECT_EQ(static_cast<int>(KFields.K_BTL_8[1] / 1000000), KFields.K_AN_GEB);
        EXPECT_EQ(static_cast<int>(KFields.K_RSL_NRN / 1000000), 43) << in.diameter;
        bool clampInSlots = false;
        for (int slot = 1; slot <= 30; ++slot)
            clampInSlots = clampInSlots || KFields.K_BTL_8[slot] == KFields.K_RSL_NRN;
        EXPECT_TRUE(clampInSlots);
    });
    EXPECT_EQ(calculated, static_cast<int>(inputs.size()));

    // The demo clamp of the small pipe, derated at 450 degC, carries less
    // than 40 kN: refused with its number and no parts.
    Design(120, 40.0, 0.0, 114.3, 3500.0);
    KFields.K_TEM = 450;
    KFields.K_AN_GEB = 73;
    EXPECT_EQ(CalculateAsImport(), 7);
    EXPECT_EQ(KFields.K_FMT_NR, 2737) << LastMessageText.toStdString();
    EXPECT_EQ(PartList.Count, 0);
}

TEST_F(CalculationEndToEnd, Configuration120EqualsItsGoldenValuesAndIsStoredAsCalculated)
{
    // Hung from an IPE 200 by a beam clamp.
    Design(120, 10.0, 0.0, 114.3, 2600.0);
    KFields.K_AN_GEB = 78;
    KFields.K_KLM_NR = 1;
    KFields.K_KLM_HH = 200;
    const int result = CalculateAsImport();
    ASSERT_EQ(result, 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
    ExpectGoldenSummary(Summary(result), QStringLiteral("support120"));
    EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
}

TEST_F(CalculationEndToEnd, ImperialTotalHeightsFitTheirColumnAndAreStoredAsDrawn)
{
    // The total height in feet and inches keeps three decimals while it
    // fits the ten characters the support record holds, fewer beyond.
    const struct
    {
        double headroom;
        const char *text;
    } cases[] = {{2600, "8'-6.362\""}, {3944, "12'-11.28\""}, {6400, "20'-11.97\""}, {9000, "29'-6.331\""}};
    ChainDrawLibrary library;
    ASSERT_NE(library.entry, nullptr);
    const TPrintSettings print = PrintSettings;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.headroom);
        Design(120, 10.0, 0.0, 114.3, c.headroom);
        KFields.K_AN_GEB = 78;
        KFields.K_KLM_NR = 1;
        KFields.K_KLM_HH = 200;
        KFields.K_EINH_KZ = true;
        PrintSettings.DRCK_DIM_KZ = false;
        ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        const QString text = E2eText(Uebergabe2.TotalHeightTextImperial).trimmed();
        EXPECT_EQ(text, QString::fromLatin1(c.text));
        EXPECT_LE(text.size(), parttext::FeetInchTextMaxChars);

        // The drawing (unit 'I') writes the same text as its total height.
        ASSERT_EQ(Uebergabe2.UnitCode[0], u'I');
        const ChainDrawing drawing = drawChainRecords(library.entry, 0);
        EXPECT_EQ(drawing.result, 0) << drawing.message.toStdString();
        EXPECT_NE(std::find(drawing.texts.begin(), drawing.texts.end(), text), drawing.texts.end());

        // Stored, read back, and so in the project database.
        const std::int64_t key = ExpectStoredAndReadBackIdentical();
        ASSERT_GT(key, 0);
        EXPECT_EQ(E2eText(Uebergabe2.TotalHeightTextImperial).trimmed(), text) << "read back";
        const auto rows = isql(databaseFile(zapra::data::DatabaseKind::Project),
                               QStringLiteral("SET LIST ON;\nSELECT K_GES_HOEHE_I FROM KONSTR10 WHERE K_F_NR_AUS = %1;\n")
                                   .arg(key));
        EXPECT_TRUE(rows.out.simplified().contains(QStringLiteral("K_GES_HOEHE_I ") + text)) << rows.out.toStdString();
    }

    // 29,000 mm needs more than four standard rods: refused by its own rule,
    // never calculated and then refused by the store.
    Design(120, 10.0, 0.0, 114.3, 29000.0);
    KFields.K_AN_GEB = 78;
    KFields.K_KLM_NR = 1;
    KFields.K_KLM_HH = 200;
    KFields.K_EINH_KZ = true;
    EXPECT_EQ(CalculateAsImport(), 7);
    EXPECT_EQ(KFields.K_FMT_NR, 2620) << LastMessageText.toStdString();
    PrintSettings = print;
}

TEST_F(CalculationEndToEnd, AccessoriesBeyondNineInOnePlaceTakeFurtherSlotsAndOnePartsListPosition)
{
    // The support record keeps one digit a slot. Hung from connection 79 at
    // 7545 mm the rod line needs 11 nuts of 63012000; the twin springs over
    // a beam (103) up to 20 (the trapeze's nuts of both rods, those of each
    // rod of both lines). The pieces beyond nine take a further slot of the
    // same part, and the parts list adds them up into one position.
    using zapra::tools::GridDesign;
    using zapra::tools::GridHeights;
    const struct
    {
        GridDesign design;
        int nuts;
    } cases[] = {
        {{120, 114.3, 10.0, 0.0, 7545.0, 200.0, GridHeights::Distances}, 11},
        {{103, 26.9, 3.0, 20.0, 6000.0, 450.0, GridHeights::Distances}, 20},
        {{103, 101.6, 10.0, 50.0, 6000.0, 100.0, GridHeights::Elevations}, 20},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.design.label());
        ResetCalcGlobals();
        zapra::tools::designGridSupport(c.design);
        if (c.design.configuration == 120)
            KFields.K_AN_GEB = 79;
        ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        // Per nut part: pieces and slots of the record, pieces and
        // positions of the parts list.
        std::map<int, std::array<int, 4>> nuts;
        for (int slot = 1; slot <= 30; ++slot) {
            const int part = static_cast<int>(KFields.K_BTL_8[slot]);
            if (part / 100000 != 630)
                continue;
            EXPECT_LE(KFields.K_ANZ[slot], 9) << "slot " << slot;
            nuts[part][0] += KFields.K_ANZ[slot];
            nuts[part][1] += 1;
        }
        for (int p = 1; p <= PartList.Count; ++p)
            if (PartList.KB_BTL_8[p] / 100000 == 630) {
                nuts[PartList.KB_BTL_8[p]][2] += PartList.KB_ANZ[p];
                nuts[PartList.KB_BTL_8[p]][3] += 1;
            }
        int total = 0;
        for (const auto &[part, n] : nuts) {
            SCOPED_TRACE(part);
            EXPECT_EQ(n[1], (n[0] + 8) / 9) << "slots";
            EXPECT_EQ(n[2], n[0]) << "pieces listed";
            EXPECT_EQ(n[3], 1) << "positions";
            total += n[0];
        }
        EXPECT_EQ(total, c.nuts);
        EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
    }
}

/// The hanging configurations besides 101: the twin springs over a beam
/// (103, two tops and the pipe level) and the spring under a building
/// connection (118).
TEST_F(CalculationEndToEnd, TheOtherHangingConfigurationsCalculateOverOrdinaryInputs)
{
    const std::vector<std::array<double, 3>> movements = {{-100, 0, 0}, {-30, 0, 0}, {0, 0, 0}, {45, 0, 0}, {100, 0, 0}};
    const std::vector<double> headrooms = {2600.0, 4100.0, 6000.0};

    // 118: the smallest demo springs carry 2.5 kN groups, so 1 kN on the
    // small pipe finds none (2173), as with 101.
    const auto inputs118 = GridOf({{60.3, {1.0, 3.0, 6.0}}, {114.3, {8.0, 15.0}}, {168.3, {15.0, 25.0}}, {323.9, {40.0}}},
                                  movements, {200.0}, headrooms);
    const int calculated118 = CalculateGrid(118, inputs118, 1, ChooseConnectionByHeadroom, [](const GridInput &) {
        EXPECT_EQ(static_cast<int>(KFields.K_BTL_8[1] / 1000000), KFields.K_AN_GEB);
    });
    EXPECT_GE(calculated118, static_cast<int>(inputs118.size()) - 12);

    // 103: each spring carries half the load. The two rod lines take twice
    // the nuts of one; more than the nine a slot of the support record
    // holds take a further slot.
    const auto inputs103 = GridOf({{60.3, {6.0, 10.0}}, {114.3, {8.0, 15.0}}, {168.3, {15.0, 25.0}}, {323.9, {40.0}}},
                                  movements, {200.0}, headrooms);
    std::vector<int> refusals103;
    const int calculated103 = CalculateGrid(
        103, inputs103, 2,
        [](const GridInput &in) {
            KFields.K_H_ZHL = 3;
            KFields.K_HM_Q_2 = in.headroom;
            KFields.K_HM_Q_3 = 0;
            KFields.K_BREITE = 400;
        },
        {}, &refusals103);
    EXPECT_EQ(calculated103 + static_cast<int>(refusals103.size()), static_cast<int>(inputs103.size()));
    EXPECT_GT(calculated103, 0);
    EXPECT_TRUE(refusals103.empty());
    std::printf("calculated 118: %d of %zu, 103: %d of %zu\n", calculated118, inputs118.size(), calculated103,
                inputs103.size());
}

TEST_F(CalculationEndToEnd, SupportsOnAWeldedConnectionAreStoredWithTheirWeldSize)
{
    // The weld-on clevis: the weld size of the support's load group from
    // the "SNA" rows (group 12: 3 mm, 1/8"), the inch text in the drawing.
    for (const int configuration : {118, 120}) {
        SCOPED_TRACE(configuration);
        Design(configuration, 10.0, configuration == 118 ? -20.0 : 0.0, 114.3, 2600.0);
        KFields.K_AN_GEB = 73;
        ASSERT_EQ(CalculateAsImport(), 0) << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
        EXPECT_EQ(static_cast<int>(KFields.K_BTL_8[1] / 1000000), 73);
        EXPECT_EQ(KFields.K_NAHT, QStringLiteral("3"));
        EXPECT_EQ(KFields.K_NAHT_I, QStringLiteral("1/8\""));
        EXPECT_GT(ExpectStoredAndReadBackIdentical(), 0);
        EXPECT_EQ(KFields.K_NAHT_I, QStringLiteral("1/8\"")) << "read back";
    }
}

TEST_F(CalculationEndToEnd, ABuildingConnectionLeftUnchosenIsRefusedWithItsOwnMessage)
{
    Design(118, 10.0, -20.0, 114.3, 2600.0);
    KFields.K_AN_GEB = 0;
    EXPECT_EQ(CalculateAsImport(), 7);
    EXPECT_EQ(KFields.K_FMT_NR, 2863);
    EXPECT_TRUE(LastMessageText.contains(QStringLiteral("Please choose the top connection"))) << LastMessageText.toStdString();
    EXPECT_EQ(PartList.Count, 0);

    // Chosen, the same support calculates.
    Design(118, 10.0, -20.0, 114.3, 2600.0);
    KFields.K_AN_GEB = 73;
    EXPECT_EQ(CalculateAsImport(), 0) << LastMessageText.toStdString();
    EXPECT_EQ(KFields.K_FMT_NR, 0);
}

} // namespace

// The twin hangers over a beam share the load; the sheet's F(W) is the
// working load of the whole support for spring and constant hangers alike,
// as the entered load is (each hanger is chosen for half of it).
TEST_F(CalculationEndToEnd, TheTwinHangersWorkingLoadIsTheWholeSupportsForSpringsAndConstants)
{
    int springs = 0;
    int constants = 0;
    for (const double movement : {-30.0, -80.0, -150.0, -250.0}) {
        SCOPED_TRACE(movement);
        Design(103, 15.0, movement, 114.3, 4100.0);
        KFields.K_H_ZHL = 3;
        KFields.K_HM_Q_2 = 4100.0;
        KFields.K_HM_Q_3 = 0;
        KFields.K_BREITE = 400;
        if (CalculateAsImport() != 0)
            continue;
        const double key = KFields.K_STA_NRN;
        ++(key >= 20000000.0 && key < 30000000.0 ? springs : constants);
        // The entered load plus the parts' own weight, never one hanger's half.
        EXPECT_GE(KFields.K_LAST_WARM_RES, KFields.K_LAST) << "hanger " << key;
        EXPECT_LT(KFields.K_LAST_WARM_RES, 1.3 * KFields.K_LAST) << "hanger " << key;
    }
    EXPECT_GT(springs, 0);
    EXPECT_GT(constants, 0);
}
