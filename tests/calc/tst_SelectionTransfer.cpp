// The selection list into the part slots of the support record: markers
// take their section's rods, 999 is skipped, the entries after the rods
// follow up to a count of 0.

#include "CalcTestSupport.h"

#include "calc/uStdPartSelect.h"

#include <utility>
#include <vector>

using namespace zapra::test;

namespace {

using Entries = std::vector<std::pair<double, int>>;

// Checks how TransferSelectionToKFields turns the flat selection list into the numbered part
// slots. Each test builds a list in a fixed order: the entries before the rods, with small keys as
// section markers among them, then the rods section by section, then the accessories.
// RodBlockStart tells how many entries come before the rods and SectionRecord[n][2] how many rod
// entries section n owns; both must match the list before the transfer runs.
void BuildList(const Entries &entries)
{
    ResetSelectionState();
    for (const auto &[key, count] : entries)
        AppendSelectionEntry(key, count);
}

// Reads up to the first empty slot, so a leftover behind a gap would not show here; slot 30 is
// checked directly where that matters.
Entries Slots()
{
    Entries filled;
    for (int s = 1; s <= 30 && KFields.K_BTL_8[s] != 0.0; ++s)
        filled.emplace_back(KFields.K_BTL_8[s], KFields.K_ANZ[s]);
    return filled;
}

} // namespace

TEST_F(CalcTest, TransferPutsTheRodsOfASectionInPlaceOfItsMarker)
{
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    BuildList({{25417300, 1}, {1, 1}, {43050100, 1}, // before the rods
               {66017400, 1}, {64017000, 1},         // the rods of section 1
               {63017000, 4}});                     // accessories
    // Three entries precede the rods, the marker included, so section 1 owns list entries 4 and 5.
    Calc.RodBlockStart = 3;
    Calc.SectionRecord[1][2] = 2;
    KFields.K_BTL_8[30] = 12345678.0; // cleared first
    KFields.K_ANZ[30] = 9;

    TransferSelectionToKFields();

    const Entries expected{{25417300, 1}, {66017400, 1}, {64017000, 1}, {43050100, 1}, {63017000, 4}};
    EXPECT_EQ(Slots(), expected);
    EXPECT_EQ(KFields.K_BTL_8[30], 0.0);
    EXPECT_EQ(KFields.K_ANZ[30], 0);
    // The transfer moves this index on to the last list entry it copied: 3 before the rods, 2 rods
    // and 1 accessory make 6.
    EXPECT_EQ(Calc.RodBlockStart, 6);
}

TEST_F(CalcTest, TransferSkipsPlaceholdersAndEndsTheTailAtCountZero)
{
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    BuildList({{78017000, 1}, {999, 1}, {1, 1}, {25417300, 1}, {2, 1}, {43050100, 1}, // before the rods
               {66017400, 1}, {66017200, 1},                                         // section 1
               {66017100, 1},                                                        // section 2
               {63017000, 6}, {63015000, 0}, {61000000, 1}});
    Calc.RodBlockStart = 6;
    Calc.SectionRecord[1][2] = 2;
    Calc.SectionRecord[2][2] = 1;

    TransferSelectionToKFields();

    const Entries expected{{78017000, 1}, {66017400, 1}, {66017200, 1}, {25417300, 1},
                           {66017100, 1}, {43050100, 1}, {63017000, 6}};
    EXPECT_EQ(Slots(), expected);
    // This is a position in the list, not a slot: 7 slots are filled, but the last entry copied is
    // the tenth, because the placeholder and both markers take no slot.
    EXPECT_EQ(Calc.RodBlockStart, 10);
}

TEST_F(CalcTest, TransferOfTwinRodsTakesBothLinesAtTheFirstMarker)
{
    SetConfigurationName(QStringLiteral("SXHADSAH"));
    // Variant D opens sections 1 and 2 at one marker; the next marker is 3.
    BuildList({{78017000, 2}, {1, 1}, {79817100, 1}, {3, 1}, {43050100, 1}, // before the rods
               {66017400, 1}, {66017300, 1}, {66017200, 1},                 // sections 1, 2, 3
               {63017000, 8}});
    Calc.RodBlockStart = 5;
    // One rod entry per section: marker 1 takes those of sections 1 and 2, marker 3 that of
    // section 3.
    for (int section = 1; section <= 3; ++section)
        Calc.SectionRecord[section][2] = 1;

    TransferSelectionToKFields();

    const Entries expected{{78017000, 2}, {66017400, 1}, {66017300, 1}, {79817100, 1},
                           {66017200, 1}, {43050100, 1}, {63017000, 8}};
    EXPECT_EQ(Slots(), expected);
}

TEST_F(CalcTest, TransferStopsAtAnEmptyEntryAndCopiesEverythingWithoutRodBlock)
{
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    BuildList({{61020100, 1}, {62020100, 2}});
    Calc.RodBlockStart = 5; // beyond the end of the list
    TransferSelectionToKFields();
    EXPECT_EQ(Slots(), (Entries{{61020100, 1}, {62020100, 2}}));

    BuildList({{61020100, 1}, {62020100, 2}, {63020000, 3}});
    // With 0 entries before the rods the whole list is copied as the tail.
    Calc.RodBlockStart = 0;
    TransferSelectionToKFields();
    EXPECT_EQ(Slots(), (Entries{{61020100, 1}, {62020100, 2}, {63020000, 3}}));
    EXPECT_EQ(Calc.RodBlockStart, 3);
}

TEST_F(CalcTest, TransferRaisesWhenTheRodBlockNeedsAThirtyFirstSlotButCutsTheTail)
{
    SetConfigurationName(QStringLiteral("SXHASSAH"));
    ResetSelectionState();
    for (int i = 1; i <= 31; ++i)
        AppendSelectionEntry(10000000.0 + i, 1);
    // All 31 entries count as lying before the rods, and there are only 30 slots.
    Calc.RodBlockStart = 31;
    EXPECT_THROW(TransferSelectionToKFields(), ECalcRangeError);

    ResetSelectionState();
    for (int i = 1; i <= 35; ++i)
        AppendSelectionEntry(10000000.0 + i, 1);
    Calc.RodBlockStart = 0;
    EXPECT_NO_THROW(TransferSelectionToKFields());
    EXPECT_EQ(Slots().size(), 30u);
    // The first 30 entries are kept in order and the last five are dropped without an error.
    EXPECT_EQ(KFields.K_BTL_8[30], 10000030.0);
}
