// Rods of a rod section over the demo catalogue, size code 13 (7/8 in rod,
// 3.05 kg/m): 660 13 c 00 of 1500/2000/2500/3000 mm (classes 4-7), 670 13 c
// 00 of 500/1000 mm (classes 2-3), coupling 64013000 (0.37 kg), two nuts per
// rod, none per coupling.

#include "CalcTestSupport.h"

#include "calc/uRodSelect.h"

#include <vector>

using namespace zapra::test;

namespace {

// Checks how SelectRodsAndCouplings cuts a section into full rods, couplings and a rest piece, and
// what it books as accessories and weight. The fixture writes the section into the shared globals
// Calc and KFields; the selection reads its input there and leaves its result there, so a test
// sets up, calls and checks in that order. Tests that need another value overwrite it after the
// setup, which begins by resetting the calculation globals.
class Rods : public DemoCatalogueCalcTest
{
protected:
    void section(long double length, int standard = 3000, int minimumRest = 0, bool imperial = false)
    {
        ResetCalcGlobals();
        SetConfigurationName(QStringLiteral("SXHASSAH"));
        KFields.K_ZUGST_ST = static_cast<std::int16_t>(standard);
        KFields.K_KATA_KZ = imperial;
        Calc.RodLength = length;
        Calc.PartQuantity = 1;
        Calc.TallyCode = 13;
        // Size code 13 gives index 13 - 8 = 5, the same index under which the minimum rest is
        // stored below.
        Calc.ColumnIndex = 13 - 8;
        Calc.MinRestLength[5] = static_cast<std::int16_t>(minimumRest);
        Calc.SectionRecord[1][5] = 1;
    }

    // Entries count from 1 up to SelectionCount. Their order is part of the result: full rods
    // first, then couplings, then the rest piece.
    std::vector<std::pair<double, int>> list() const
    {
        std::vector<std::pair<double, int>> entries;
        for (int i = 1; i <= Calc.SelectionCount; ++i)
            entries.emplace_back(Calc.SelectionList[i].Key, Calc.SelectionList[i].Count);
        return entries;
    }
};

TEST_F(Rods, ASectionIsSplitIntoStandardRodsCouplingsAndARestPiece)
{
    using List = std::vector<std::pair<double, int>>;
    struct Case
    {
        const char *what;
        long double length;
        int standard, minimumRest;
        bool imperial;
        List list;
        // The rod count covers only the full rods before the rest piece. A section made of a
        // single piece therefore has 0 rods and its whole length as the rest, even when it is
        // exactly one standard length.
        int rodCount, rest;
    };
    const Case cases[] = {
        {"one standard length", 3000, 3000, 0, false, {{66013700, 1}}, 0, 3000},
        // 7500 = 2 x 3000 + 1500: the rest is a long rod of class 4
        {"2.5 lengths", 7500, 3000, 0, false, {{66013700, 2}, {64013000, 2}, {66013400, 1}}, 2, 1500},
        // rest 0 below the minimum: 6000 / 2500 = 2 shortened rods, rest 1000
        {"shortened", 6000, 3000, 100, false, {{66013600, 2}, {64013000, 2}, {67013300, 1}}, 2, 1000},
        {"shorter than one rod", 2000, 3000, 0, false, {{66013500, 1}}, 0, 2000},
        {"short rest", 400, 3000, 0, false, {{67013200, 1}}, 0, 400},
        {"length 0", 0, 3000, 0, false, {{67013200, 1}}, 0, 0},
        {"2500 rods", 5600, 2500, 0, false, {{66013600, 2}, {64013000, 2}, {67013300, 1}}, 2, 600},
        // imperial 2000 is 2438: 2 x 2438 + 700 (above 609: class 3)
        {"imperial", 5576, 2000, 0, true, {{66013500, 2}, {64013000, 2}, {67013300, 1}}, 2, 700},
        {"imperial, one rod", 2438, 2000, 0, true, {{66013500, 1}}, 0, 2438},
        // imperial shortened: 2438 - 609 = 1829; 4876 / 1829 = 2, rest 1218
        {"imperial shortened", 4876, 2000, 1, true, {{66013400, 2}, {64013000, 2}, {67013300, 1}}, 2, 1218},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        section(c.length, c.standard, c.minimumRest, c.imperial);
        SelectRodsAndCouplings();
        ASSERT_EQ(ReadStatus, 0) << CalcMessage.Msg.toStdString();
        EXPECT_EQ(list(), c.list);
        EXPECT_EQ(Calc.RodCount, c.rodCount);
        EXPECT_EQ(Calc.RodRest, c.rest);
        // Field 2 is the number of list lines, not of pieces: 7500 mm gives 3 lines for 2 rods, 2
        // couplings and 1 rest piece. TransferSelectionToKFields relies on it to know how many
        // entries belong to the section.
        EXPECT_EQ(Calc.SectionRecord[1][2], static_cast<int>(c.list.size()));
        EXPECT_EQ(Calc.SectionRecord[1][3], c.rodCount);
    }
}

TEST_F(Rods, TooManyRodsAndAnUnknownStandardLengthAreRefused)
{
    const struct
    {
        long double length;
        // Four full rods are the limit: 14999 / 3000 = 4 passes with a rest of 2999, 15000 / 3000
        // = 5 is refused. The message number follows the configured standard length, so 12500
        // split into shortened 2500 rods still reports 2620, while a standard length of 2500
        // reports 3620.
        int standard, minimumRest, message;
    } cases[] = {{14999, 3000, 0, 0},     {15000, 3000, 0, 2620}, {12500, 2500, 0, 3620}, {10000, 2000, 0, 3621},
                 // 12000 = 4 x 3000 with rest 0 below the minimum: 12000 / 2500 = 4
                 {12000, 3000, 1, 0},     {12499, 3000, 1, 0},
                 // rest 500 below 600: 12500 / 2500 = 5 shortened rods
                 {12500, 3000, 600, 2620},
                 {3000, 0, 0, 2853},      {3000, 2700, 0, 2853}};
    for (const auto &c : cases) {
        section(c.length, c.standard, c.minimumRest);
        SelectRodsAndCouplings();
        if (c.message == 0) {
            EXPECT_EQ(ReadStatus, 0) << static_cast<double>(c.length) << " " << CalcMessage.Msg.toStdString();
        } else {
            EXPECT_EQ(ReadStatus, 1) << static_cast<double>(c.length);
            EXPECT_EQ(CalcMessage.NR, c.message);
            // A refused section must not leave part of its rods in the list.
            EXPECT_EQ(Calc.SelectionCount, 0);
        }
    }
}

TEST_F(Rods, AccessoriesCountTimesTheSectionsPieces)
{
    // Two rod lines: 2 rods x 2 nuts x 2, couplings none, rest 2 x 2.
    section(7500);
    // Has to follow section(), which sets a single rod line here.
    Calc.SectionRecord[1][5] = 2;
    SelectRodsAndCouplings();
    ASSERT_EQ(ReadStatus, 0);
    EXPECT_EQ(Calc.TallyCodes[1], 13);
    EXPECT_EQ(Calc.TallyAmounts[1], 8 + 0 + 4);
}

TEST_F(Rods, RodWeightsCountByTheConfigurationLetters)
{
    // 7500 mm: rods 3 m x 3.05 kg/m x 2 = 18.3 kg, couplings 2 x 0.37; the
    // rest piece weighs nothing here. One addition: 19.04 kg.
    const struct
    {
        const char *name;
        int section;
        bool seated;
        int additions;
    } cases[] = {
        {"SXHASSAS", 1, false, 0}, {"SXHAESCH", 1, false, 0}, {"SXHAESCH", 2, false, 1}, {"SXHAESAH", 1, false, 1},
        {"SXHADSFH", 3, false, 0}, {"SXHADSFH", 4, false, 1}, {"SXHADSCH", 2, false, 0}, {"SXHADSCH", 3, false, 2},
        {"SXHADSAH", 1, false, 1}, {"SXHATSHH", 3, false, 0}, {"SXHATSEH", 3, false, 2}, {"SXHATSCH", 1, false, 0},
        {"SXHATSAH", 1, false, 1}, {"SXHATSAH", 2, false, 1}, {"SXHATSAH", 2, true, 2},  {"SXHATSHH", 4, false, 1},
    };
    for (const auto &c : cases) {
        section(7500);
        // Has to follow section(), which sets a name of its own.
        SetConfigurationName(QString::fromLatin1(c.name));
        KFields.K_AUFLAGER_KZ = c.seated;
        Calc.PartQuantity = c.section;
        Calc.SectionRecord[c.section][5] = 1;
        // Cleared so that the check sees the weight of this call alone; two additions give 38.08
        // kg.
        OwnWeight = 0.0;
        SelectRodsAndCouplings();
        ASSERT_EQ(ReadStatus, 0);
        EXPECT_NEAR(OwnWeight, c.additions * 19.04, 1e-9) << c.name << " section " << c.section;
    }
}

} // namespace
