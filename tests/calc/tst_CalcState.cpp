// The working state of the calculation: number semantics, checked tables,
// part keys, the reset routines, the tally and the own-weight rules.

#include "CalcTestSupport.h"

#include "calc/uCalcMessages.h"
#include "calc/uStdPartSelect.h"
#include "common/LanguageModules.h"
#include "support/TestEnvironment.h"
#include "data/catalogue/uCalcGlobals.h"

#include <cmath>
#include <limits>

using namespace zapra::test;

// Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. Rounding halves away from zero
// instead would shift results that lie exactly on a half.
TEST(CalcNumbers, TruncGoesTowardZeroAndRoundHalvesToEven)
{
    struct Case
    {
        long double value;
        std::int64_t trunc;
        std::int64_t round;
    };
    // The pairs just beside 2.5 show that only an exact half follows the even rule. -1e15 does not
    // fit 32 bits and so needs the 64-bit result.
    const Case cases[] = {
        {2.5L, 2, 2},   {3.5L, 3, 4},   {-2.5L, -2, -2}, {-3.5L, -3, -4}, {2.4999L, 2, 2},
        {2.5001L, 2, 3}, {-0.7L, 0, -1}, {0.5L, 0, 0},    {1.5L, 1, 2},    {-1e15L, -1000000000000000, -1000000000000000},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(Trunc(c.value), c.trunc) << static_cast<double>(c.value);
        EXPECT_EQ(Round(c.value), c.round) << static_cast<double>(c.value);
    }
    // NaN, infinity and values beyond 64 bits, such as 1e19, have no integer result. They raise an
    // error, where a bare C++ cast would be undefined behaviour.
    EXPECT_THROW(Trunc(std::numeric_limits<long double>::quiet_NaN()), ECalcRangeError);
    EXPECT_THROW(Round(std::numeric_limits<long double>::infinity()), ECalcRangeError);
    EXPECT_THROW(Trunc(1e19L), ECalcRangeError);
    // The fraction is cut off before the range is checked: -2147483648.9 becomes -2147483648, the
    // lowest 32-bit value, and passes. 2147483648 is one above the highest and raises.
    EXPECT_EQ(TruncInt(-2147483648.9L, "x"), std::numeric_limits<std::int32_t>::min());
    EXPECT_THROW(TruncInt(2147483648.0L, "x"), ECalcRangeError);
}

// Both limits pass and the next value on either side raises. A plain cast would turn 32768 into
// -32768 without a word.
TEST(CalcNumbers, SixteenBitFieldsAreNarrowedWithACheck)
{
    EXPECT_EQ(NarrowSmallInt(32767, "x"), 32767);
    EXPECT_EQ(NarrowSmallInt(-32768, "x"), -32768);
    EXPECT_THROW(NarrowSmallInt(32768, "x"), ECalcRangeError);
    EXPECT_THROW(NarrowSmallInt(-32769, "x"), ECalcRangeError);
}

// The tables count from 1, so index 0 is as wrong as one past the end. In the two-dimensional
// SectionRecord the second index is checked too.
TEST_F(CalcTest, TablesAreCheckedAtBothEndsWithTheOneErrorType)
{
    EXPECT_NO_THROW(Calc.SelectionList[1]);
    EXPECT_NO_THROW(Calc.SelectionList[40]);
    EXPECT_THROW(Calc.SelectionList[0], ECalcRangeError);
    EXPECT_THROW(Calc.SelectionList[41], ECalcRangeError);
    EXPECT_THROW(Calc.SectionLength[6], ECalcRangeError);
    EXPECT_THROW(Calc.LevelDistance[6], ECalcRangeError);
    EXPECT_THROW(Calc.TallyCodes[4], ECalcRangeError);
    EXPECT_THROW(Calc.SectionRecord[1][6], ECalcRangeError);
    // EXPECT_THROW does not hand over the exception, so the text is checked through a catch. FAIL
    // covers the case that nothing is raised.
    try {
        Calc.SelectionList[41];
        FAIL();
    } catch (const ECalcRangeError &e) {
        EXPECT_STREQ(e.what(), "Range check error: SelectionList[41] is outside 1..40");
    }
    // The driver catches range errors of the support record's slots too.
    EXPECT_TRUE((std::is_base_of_v<std::out_of_range, ECalcRangeError>));
}

// A key has eight digits: three for the type, two for the group, one more, then two zeros. 254, 17
// and 3 give 254 17 3 00, and a group of 9 is padded to 09.
TEST_F(CalcTest, PartKeysAreComposedAndReadByDigits)
{
    ComposePartKey(630, 9, 0);
    EXPECT_EQ(PartKeyText(), QStringLiteral("63009000"));
    ComposePartKey(254, 17, 3);
    EXPECT_EQ(PartKeyText(), QStringLiteral("25417300"));
    // KeyDigits takes a start position counted from 1 and a length, so 4, 2 reads the fourth and
    // fifth digits.
    EXPECT_EQ(KeyDigits(Calc.PartKey, 1, 3), 254);
    EXPECT_EQ(KeyDigits(Calc.PartKey, 4, 2), 17);
    EXPECT_EQ(KeyDigits(Calc.PartKey, 6, 1), 3);
    EXPECT_DOUBLE_EQ(PartKeyValue(), 25417300.0);
    // A number with fewer than eight digits gets leading zeros, which keeps each digit at its
    // position for KeyDigits.
    SetPartKey(1230000.0);
    EXPECT_EQ(PartKeyText(), QStringLiteral("01230000"));
    // A value too long for its place raises, since a fourth type digit or a third group digit
    // would push the rest of the key along.
    EXPECT_THROW(ComposePartKey(1000, 9, 0), ECalcRangeError);
    EXPECT_THROW(ComposePartKey(630, 100, 0), ECalcRangeError);
    // Three digits from position 7 would end at position 9, past the end of the key.
    EXPECT_THROW(KeyDigits(Calc.PartKey, 7, 3), ECalcRangeError);
    // A blank inside the key makes it no number, so reading its value raises instead of yielding a
    // partial one.
    SetKey(Calc.PartKey, QStringLiteral("6300 000"));
    EXPECT_THROW(PartKeyValue(), ECalcRangeError);
}

// The values are first set to something other than their start values, so that a field the reset
// forgets fails its check.
TEST_F(CalcTest, TheCalculationResetStartsEveryWorkingValueAfresh)
{
    KFields.K_LAST = 12.5;
    Calc.SizeCode2 = 17;
    Calc.SelectionCount = 7;
    Calc.SelectionList[7] = {61020100.0, 2};
    Calc.AngleCheckOn = false;
    Calc.OffsetCounterH = 1.0;
    Calc.OffsetNoteShownL = true;
    Calc.CorrectionField = QStringLiteral("Width");
    Calc.CorrectionValue = 300.0L;
    Calc.LowTempClampChoice = u'J';
    Calc.ConstantRouteTaken = true;
    Calc.LevelDistance[3] = 99;
    CalcInputs.PreselectedHangerPartNo = QStringLiteral("254170");
    CalcInputs.BatchRun = true;
    OwnWeight = 55.0;
    PsPriceVariant = true;

    ResetCalculationState();

    // The design load does not go back to 0 but is taken from the support record's K_LAST, which
    // must therefore be filled in before the reset.
    EXPECT_DOUBLE_EQ(Calc.DesignLoad, 12.5);
    EXPECT_EQ(Calc.SizeCode2, 0);
    EXPECT_EQ(Calc.SelectionCount, 0);
    EXPECT_EQ(Calc.SelectionList[7].Key, 0.0);
    EXPECT_TRUE(Calc.AngleCheckOn);
    EXPECT_EQ(Calc.OffsetCounterH, 0.0);
    EXPECT_FALSE(Calc.OffsetNoteShownL);
    EXPECT_TRUE(Calc.CorrectionField.isEmpty());
    EXPECT_EQ(Calc.CorrectionValue, 0.0L);
    EXPECT_EQ(Calc.LowTempClampChoice, u' ');
    EXPECT_FALSE(Calc.ConstantRouteTaken);
    EXPECT_EQ(Calc.LevelDistance[3], 0);
    // Free tally slots and unused sections hold marker constants; code that looks for a free place
    // has to compare with these names.
    EXPECT_EQ(Calc.TallyCodes[1], FreeTallyCode);
    EXPECT_EQ(Calc.SectionLength[5], UnusedSectionLength);
    EXPECT_EQ(OwnWeight, 0.0);
    EXPECT_FALSE(PsPriceVariant);
    // Choices made outside the calculation stay.
    EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("254170"));
    EXPECT_TRUE(CalcInputs.BatchRun);
}

// This reset is narrower than the one for the whole calculation: SizeCode1 keeps its 15. It also
// reaches beyond Calc, clearing K_RESTLAENGE_3 in the support record.
TEST_F(CalcTest, TheSelectionResetEmptiesListTallySectionsAndThePreselectionWithoutFlag)
{
    Calc.SelectionCount = 3;
    Calc.SelectionList[3] = {61020100.0, 1};
    Calc.TallyCodes[2] = 17;
    Calc.TallyAmounts[2] = 4;
    Calc.SectionRecord[2][2] = 3;
    Calc.SectionValue[4] = 12;
    Calc.SectionLength[1] = 1500;
    Calc.WorkIndex = 2;
    Calc.ConnectionPartCount = 5;
    Calc.ChainLength = 321.5L;
    Calc.RodLength = 800.0L;
    KFields.K_RESTLAENGE_3 = 44;
    Calc.SizeCode1 = 15; // not part of the selection state
    CalcInputs.PreselectedHangerPartNo = QStringLiteral("254170");
    CalcInputs.PreselectedHangerKey = 25417318;

    // While K_VGB_KZ is set, the preselected hanger survives the reset.
    KFields.K_VGB_KZ = true;
    ResetSelectionState();
    EXPECT_EQ(CalcInputs.PreselectedHangerKey, 25417318);

    EXPECT_EQ(Calc.SelectionCount, 0);
    EXPECT_EQ(Calc.SelectionList[3].Key, 0.0);
    EXPECT_EQ(Calc.TallyCodes[2], FreeTallyCode);
    EXPECT_EQ(Calc.TallyAmounts[2], 0);
    EXPECT_EQ(Calc.SectionRecord[2][2], 0);
    EXPECT_EQ(Calc.SectionValue[4], 0);
    EXPECT_EQ(Calc.SectionLength[1], UnusedSectionLength);
    EXPECT_EQ(Calc.WorkIndex, 0);
    EXPECT_EQ(Calc.ConnectionPartCount, 0);
    EXPECT_EQ(Calc.ChainLength, 0.0L);
    EXPECT_EQ(Calc.RodLength, 0.0L);
    EXPECT_EQ(KFields.K_RESTLAENGE_3, 0);
    EXPECT_EQ(Calc.SizeCode1, 15);

    // The state is already empty at this point, so the second call shows the effect of the flag
    // alone: the preselection falls back to "000000" and key 0.
    KFields.K_VGB_KZ = false;
    ResetSelectionState();
    EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("000000"));
    EXPECT_EQ(CalcInputs.PreselectedHangerKey, 0);
}

// The list ends at 40 entries. The check comes before the count is raised, so a failed append
// leaves count and last entry as they were.
TEST_F(CalcTest, AFortyFirstSelectionEntryRaisesAndChangesNothing)
{
    for (int i = 1; i <= 40; ++i)
        AppendSelectionEntry(10000000.0 + i, 1);
    EXPECT_EQ(Calc.SelectionCount, 40);
    EXPECT_THROW(AppendSelectionEntry(99999999.0, 1), ECalcRangeError);
    EXPECT_EQ(Calc.SelectionCount, 40);
    EXPECT_EQ(Calc.SelectionList[40].Key, 10000040.0);
    ResetSelectionState();
    // 40000 does not fit the 16-bit amount. This fails before the entry counts as well, so the
    // list stays empty.
    EXPECT_THROW(AppendSelectionEntry(1.0, 40000), ECalcRangeError);
    EXPECT_EQ(Calc.SelectionCount, 0);
}

TEST_F(CalcTest, TheTallyFillsTwoSlotsByCodeAndTheThirdTakesAnyFurtherCode)
{
    struct Step
    {
        std::int16_t code;
        int amount;
    };
    // Code 17 comes twice and adds 2 + 1 in slot 1, code 15 adds 4 + 2 in slot 2. Slot 3 sums 3
    // from code 12 and 5 from code 20, so its code names only the last one while its amount covers
    // both.
    const Step steps[] = {{17, 2}, {15, 4}, {17, 1}, {12, 3}, {0, 0}, {20, 5}, {15, 2}};
    for (const Step &s : steps) {
        Calc.TallyCode = s.code;
        Calc.TallyAmount = s.amount;
        TallyAccessory();
    }
    // 17 and 15 own slots 1 and 2; 12 takes slot 3, and the fourth code 20
    // replaces it there, adding to its amount; an amount of 0 counts nothing.
    EXPECT_EQ(Calc.TallyCodes[1], 17);
    EXPECT_EQ(Calc.TallyAmounts[1], 3);
    EXPECT_EQ(Calc.TallyCodes[2], 15);
    EXPECT_EQ(Calc.TallyAmounts[2], 6);
    EXPECT_EQ(Calc.TallyCodes[3], 20);
    EXPECT_EQ(Calc.TallyAmounts[3], 8);

    Calc.TallyCode = 17;
    Calc.TallyAmount = 32767;
    // 3 + 32767 is more than 16 bits hold. The error comes before the sum is stored, so the slot
    // still reads 3.
    EXPECT_THROW(TallyAccessory(), ECalcRangeError);
    EXPECT_EQ(Calc.TallyAmounts[1], 3);
}

// The configuration name decides which slot gives up the piece. SXHAD... takes slot 2 and SXHAT...
// slot 3, and each falls back to slot 1 if its own slot is free; two of the names lose nothing.
TEST_F(CalcTest, TheTallyLosesOnePieceWithoutAPipeClamp)
{
    struct Case
    {
        const char *name;
        bool slot2Used, slot3Used;
        int expectSlot; // 0: nothing taken off
    };
    const Case cases[] = {
        {"SXHAESAH", true, true, 1},  {"SXHADSAH", true, false, 2}, {"SXHADSAH", false, false, 1},
        {"SXHATSAH", true, true, 3},  {"SXHATSAH", true, false, 1}, {"SXHADLAH", true, true, 0},
        {"SXHASSAH", true, true, 0},
    };
    for (const Case &c : cases) {
        // Clears the slots of the previous case, so that a slot not used here reads 0.
        ResetSelectionState();
        SetConfigurationName(QString::fromLatin1(c.name));
        Calc.TallyCodes[1] = 15;
        Calc.TallyAmounts[1] = 10;
        if (c.slot2Used) {
            Calc.TallyCodes[2] = 16;
            Calc.TallyAmounts[2] = 20;
        }
        if (c.slot3Used) {
            Calc.TallyCodes[3] = 17;
            Calc.TallyAmounts[3] = 30;
        }
        CorrectTallyWithoutClamp();
        // The comparisons count as 1 or 0, so one piece comes off the expected slot only: SXHADSAH
        // with slot 2 in use gives 10, 19, 0.
        const int expected[] = {10 - (c.expectSlot == 1), (c.slot2Used ? 20 : 0) - (c.expectSlot == 2),
                                (c.slot3Used ? 30 : 0) - (c.expectSlot == 3)};
        for (int s = 1; s <= 3; ++s)
            EXPECT_EQ(Calc.TallyAmounts[s], expected[s - 1]) << c.name << " slot " << s;
    }
}

// The type digits at the front of the part key choose the rule. The weights in the records differ
// from one another, so a value read from the wrong record or column shows in the sum.
TEST_F(CalcTest, OwnWeightFollowsTheFirstMatchingRule)
{
    T_RSL_Rec.RSL_GEW_1 = 1.0;
    T_RSL_Rec.RSL_GEW_3 = 3.0;
    T_STA_Rec.STA_GEW = 2.5;
    T_STA_Rec.STA_GEW_VER = 4.0;
    // Millimetres: the rod rule divides by 1000, so 750 at 4.0 per metre weighs 3.0.
    T_STA_Rec.STA_E = 750;
    T_CLD_Rec.CLD_GEW = 7.25;
    T_DYN_Rec.DYN_GEW = 11.5;
    KFields.K_BREITE = 600.0;

    struct Case
    {
        const char *key;
        bool kop;
        int column;
        int quantity;
        double added;
    };
    // Not every rule uses the quantity. The rod with quantity 2 still adds 3.0, while three pieces
    // of "790" add 7.5. With K_BREITE at 600, the body 791 adds 0.6 x 4.0 + 2.5 = 4.9.
    const Case cases[] = {
        {"43050100", false, 3, 1, 3.0},            // clamp: weight of its load column
        {"43050100", true, 3, 1, 2 * 3.0 + 2.5},   // clamp with KOP: twice the clamp + the standard part
        {"43050100", false, 1, 2, 1.0},            // the clamp's weight does not depend on PartQuantity
        {"66017400", false, 0, 2, 0.75 * 4.0},     // rod: E metres x weight per metre
        {"67017200", false, 0, 1, 0.75 * 4.0},
        {"52100100", false, 0, 1, 7.25},           // cold part
        {"39050000", false, 0, 1, 11.5},           // dynamic part
        {"79117000", false, 0, 1, 0.6 * 4.0 + 2.5}, // bodies above "790": width x weight per metre + weight
        {"79017000", false, 0, 3, 3 * 2.5},        // "790" itself is not above "790"
        {"63017000", false, 0, 4, 4 * 2.5},        // otherwise: pieces x weight
        {"00017000", false, 0, 4, 0.0},            // type "000": nothing
    };
    for (const Case &c : cases) {
        // Starting from 100 shows that the weight is added to OwnWeight and does not replace it.
        OwnWeight = 100.0;
        Calc.OwnWeightActive = true;
        T_RSL_Rec.RSL_KOP_KZ = c.kop;
        Calc.ColumnIndex = c.column;
        Calc.PartQuantity = c.quantity;
        SetKey(Calc.PartKey, QString::fromLatin1(c.key));
        AddPartWeight();
        EXPECT_NEAR(OwnWeight - 100.0, c.added, 1e-12) << c.key;
    }

    OwnWeight = 0.0;
    // With the switch off the call adds nothing, even for a key that has a weight.
    Calc.OwnWeightActive = false;
    SetKey(Calc.PartKey, QStringLiteral("63017000"));
    AddPartWeight();
    EXPECT_EQ(OwnWeight, 0.0);

    Calc.OwnWeightActive = true;
    SetKey(Calc.PartKey, QStringLiteral("43050100"));
    // The clamp rule needs a valid load column, and 0 and 6 lie outside. The other rules above ran
    // with column 0 because they don't read it.
    for (int column : {0, 6}) {
        Calc.ColumnIndex = column;
        EXPECT_THROW(AddPartWeight(), ECalcRangeError) << column;
    }
}

TEST_F(CalcTest, TheNumberedMessagesAreResourceStringsOfTheLanguageModules)
{
    const TResStringRec all[] = {calcmsg::SelectionCanceled,     calcmsg::WeldOnBracketAngle,
                                 calcmsg::HeadroomBelowTravel,   calcmsg::InputFieldEmpty,
                                 calcmsg::NoComponents,          calcmsg::WrongComponent,
                                 calcmsg::PartMissing,           calcmsg::NotInIncreasedDesign,
                                 calcmsg::HeadroomTooSmallForAngle, calcmsg::LevelCountNegative,
                                 calcmsg::TooManyLevelDistances,   calcmsg::NoLoadGroup,
                                 calcmsg::NoHangerSelectable,      calcmsg::LoadTooSmallForSpring,
                                 calcmsg::LoadTooSmallForConstant, calcmsg::NoHangerAvailable,
                                 calcmsg::TravelTooLong,           calcmsg::SpringLoadOutsideRange,
                                 calcmsg::ConstantLoadOutsideRange, calcmsg::ConstantTravelTooShort,
                                 calcmsg::MovementBeyondSprings};
    SetLanguageModuleProgramFile(binDir() + QStringLiteral("/ZapraV10"));
    // An ASSERT, because the lines below use the module through its pointer and must not run if
    // loading failed.
    ASSERT_TRUE(LoadLanguageResourceModule(QStringLiteral("DE")));
    const auto module = CurrentResourceModule();
    for (const TResStringRec &message : all) {
        QString text;
        EXPECT_TRUE(module->FindString(message.Identifier, text) && !text.isEmpty()) << message.Identifier;
        // The German text keeps the English one's placeholders.
        EXPECT_EQ(text.count(QStringLiteral("%s")), message.OwnText().count(QStringLiteral("%s"))) << message.Identifier;
    }
    // FailWith stores number and text and also sets ReadStatus to 1. The text comes from the
    // language module loaded at that moment.
    FailWith(calcmsg::NoComponents);
    EXPECT_EQ(CalcMessage.NR, 2718);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("Keine Bauteile für die geforderten Daten vorhanden!"));
    EXPECT_EQ(ReadStatus, 1);
    // Once the module is unloaded, the same message gives its built-in English text. Unloading
    // also keeps German from reaching later tests that compare English messages.
    UnloadLanguageResourceModule();
    SetCalcMessage(calcmsg::NoComponents);
    EXPECT_EQ(CalcMessage.Msg, QStringLiteral("No components available for required data!"));
}
