// Positions of the parts list and their designation texts, family by
// family, over catalogue rows written by each test. Expected texts are
// worked out by hand in the comments.

#include "ChainTestSupport.h"

#include "calc/uPartNumberTexts.h"
#include "calc/uPartTexts.h"

#include <stdexcept>

using namespace zapra::test;

namespace {

// Fixture for listing parts one at a time and reading the result back. A test writes catalogue
// rows and sets shared inputs such as KFields, Calc and Chain. It then calls listSlot, which runs
// AddPartPosition, and compares the PartList arrays at that position. Nothing is reset between two
// listSlot calls of one test, so flags, lengths and the configuration name stay in force until the
// test changes them, and the order of calls matters. In the keys used here the first three digits
// give the type and the next two the load group: 16021000 is type 160, group 21.
class PartTexts : public ChainCatalogueTest
{
protected:
    /// Lists slot `slot` (part `key`, `count` pieces) as position `position`.
    void listSlot(int slot, double key, int count = 1, int position = 0)
    {
        // AddPartPosition takes no arguments, so slot, position and current key must all be in
        // place before it runs. ReadStatus goes back to 0 so that a status seen afterwards belongs
        // to this listing and not to an earlier missing row.
        setSlot(slot, key, count);
        Chain.SlotIndex = slot;
        // Position 0 stands for "same as the slot". A test passes its own position when it has to
        // tell the two indexes apart.
        Chain.PositionCount = position == 0 ? slot : position;
        SetPartKey(key);
        ReadStatus = 0;
        AddPartPosition();
    }

    void addRod(double key, const QString &nr, int length, const QString &extra = QString())
    {
        // The plain and the UNC material differ (1 and 11), so a test can tell which column was
        // used. The rod weights expected below are length in metres times 2.0; the 1.0 in STA_GEW
        // does not enter them.
        insertRow("PGSTAT", {{"STA_NRN", key}, {"STA_L_NR", nr}, {"STA_KBEZ", QStringLiteral("660")}, {"STA_E", length},
                             {"STA_GEW", 1.0}, {"STA_GEW_VER", 2.0}, {"STA_WST", 1}, {"STA_WST_UNC", 11},
                             {"STA_BTL_ZUS", extra}, {"STA_L_NR_I", nr}, {"STA_KBEZ_I", QStringLiteral("660")},
                             {"STA_GEW_UNC", 1.0}, {"STA_GEW_VER_UNC", 2.0}});
    }
};

TEST_F(PartTexts, RodsOfTheUsCatalogueTakeTheirUsLengthTextAndWeight)
{
    // 3000 mm -> 3657 mm; 3657 / 25.4 = 143.976 -> "144.0"; weight
    // 3.657 x 2.0 = 7.314. Load group 21 > 19: the hyphen and STA_BTL_ZUS.
    addRod(66021000, QStringLiteral("662130"), 3000, QStringLiteral("M24x144"));
    // The 2500 mm rod becomes 3048 mm, which is exactly 120 inches, so its inch text is "120.0".
    // The first rod's 3657 mm falls just short of 144 inches and reaches "144.0" by rounding.
    addRod(66021001, QStringLiteral("662125"), 2500, QStringLiteral("M24x120"));
    KFields.K_KATA_KZ = true;
    listSlot(1, 66021000, 1);
    listSlot(2, 66021001, 1);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("3657"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("144.0"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 3.657 * 2.0);
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("662130-M24x144"));
    // The same key and length give a second width of 3000 in the metric test below; with K_KATA_KZ
    // set it stays 0.
    EXPECT_EQ(PartList.KB_BREITE_2[1], 0);
    EXPECT_EQ(PartList.KB_WST[1], 11);
    // The designation is padded with blanks to four characters, so the row's "660" is listed with
    // a trailing blank. The position text below is likewise three characters wide.
    EXPECT_EQ(PartList.KB_KBEZ[1], QStringLiteral("660 "));
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("3048"));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("120.0"));
    EXPECT_EQ(entryPosition(1), QStringLiteral("01 "));
    EXPECT_EQ(entryPosition(2), QStringLiteral("02 "));
    EXPECT_EQ(PartList.KB_POS[2], 2);
}

TEST_F(PartTexts, MetricRodsOfAHighLoadGroupAppendTheirLengthAndSetTheSecondWidth)
{
    // Two rods of equal length that differ in load group, 21 against 11, so the appended length
    // and the second width can depend on the group alone. Both weigh 3.0 x 2.0 = 6.0.
    addRod(66021000, QStringLiteral("662130"), 3000);
    addRod(66011000, QStringLiteral("661130"), 3000);
    listSlot(1, 66021000);
    listSlot(2, 66011000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("662130-3000"));
    EXPECT_EQ(PartList.KB_BREITE_2[1], 3000);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("3000"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("118.1")); // 118.11
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 6.0);
    EXPECT_EQ(PartList.KB_BTL_ZUS[2], QStringLiteral("661130")); // group 11: nothing appended
    EXPECT_EQ(PartList.KB_BREITE_2[2], 0);
}

TEST_F(PartTexts, RodsAfterATypeSixtyThreePartShowTheRestLengthsInTurn)
{
    addRod(66011000, QStringLiteral("661130"), 3000);
    addRod(66011001, QStringLiteral("661131"), 2000);
    addRod(66011002, QStringLiteral("661132"), 1000);
    // The text is split after five characters: "M24  " with its two blanks is the metric half,
    // "1-8UN" the US half. The blanks are part of the expected text, so the row must keep this
    // exact spacing.
    insertRow("PGSTAT", {{"STA_NRN", 63011000}, {"STA_L_NR", QStringLiteral("630110")},
                         {"STA_BTL_ZUS", QStringLiteral("M24  1-8UN")}});
    KFields.K_RESTLAENGE_1 = 1270;
    KFields.K_RESTLAENGE_2 = 508;
    // The order of these four listings is the point of the test. The rod in slot 1 comes before
    // the type-63 part and shows its own length. The rods in slots 3 and 4 come after it and use
    // up K_RESTLAENGE_1 and K_RESTLAENGE_2 in turn, in brackets: 1270 / 25.4 = 50.0 and 508 / 25.4
    // = 20.0. The index then stands at 2, the number of rest lengths used.
    listSlot(1, 66011000);
    listSlot(2, 63011000);
    listSlot(3, 66011001);
    listSlot(4, 66011002);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("3000")); // before the type-63 part
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("M24  "));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("M24  "));
    EXPECT_EQ(PartList.KB_ZUS[3], QStringLiteral("(1270)"));
    EXPECT_EQ(PartList.KB_ZUS_I[3], QStringLiteral("(50.0)"));
    EXPECT_EQ(PartList.KB_ZUS[4], QStringLiteral("(508)"));
    EXPECT_EQ(PartList.KB_ZUS_I[4], QStringLiteral("(20.0)"));
    EXPECT_EQ(Chain.RodRestLengthIndex, 2);

    // With the US catalogue the same row yields its second half, and an inch mark is added that
    // the row does not contain.
    KFields.K_KATA_KZ = true;
    listSlot(5, 63011000);
    EXPECT_EQ(PartList.KB_ZUS[5], QStringLiteral("1-8UN\""));
}

TEST_F(PartTexts, ASixthRestLengthIsARangeError)
{
    addRod(66011000, QStringLiteral("661130"), 3000);
    // Mode and index are set directly, as if five rest lengths had already been used. The next rod
    // then asks for a sixth, and the step must throw instead of reading past the last one.
    Chain.RodRestLengthMode = true;
    Chain.RodRestLengthIndex = 5;
    EXPECT_THROW(listSlot(1, 66011000), ECalcRangeError);
}

TEST_F(PartTexts, BracketTextsNameTheProfileWidthAndTheArmLength)
{
    // b stays in millimetres; 500 / 25.4 = 19.69 -> "19.7".
    addProfile(97, 200, 100);
    // K_KLM_NR and K_KLM_HH must match the first two arguments of addProfile, because the profile
    // is found by them; the third argument is the width shown as b.
    KFields.K_KLM_NR = 97;
    KFields.K_KLM_HH = 200;
    KFields.K_TRAGARM_L = 500;
    insertRow("PGSTAT", {{"STA_NRN", 76000000}, {"STA_L_NR", QStringLiteral("760000")}, {"STA_GEW", 4.0},
                         {"STA_GEW_VER", 30.0}});
    insertRow("PGSTAT", {{"STA_NRN", 76100000}, {"STA_L_NR", QStringLiteral("761000")}, {"STA_GEW", 4.0},
                         {"STA_GEW_VER", 30.0}});
    listSlot(1, 76000000);
    listSlot(2, 76100000);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("b=100; L=500"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("b=100; L=19.7"));
    // Type 760 weighs its fixed 4.0 whatever the arm length, although its row also has a weight
    // per metre. Type 761 adds the arm: 0.5 m x 30.0 + 4.0 = 19.0.
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 4.0);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 0.5 * 30.0 + 4.0);
}

TEST_F(PartTexts, TheZDimensionOfATrapezeBeam)
{
    // "120085": A 120, B 85. Without clamp Z = 85; with RSL_B 300:
    // 300 - trunc(160) = 140 > 85 and below 240.
    insertRow("PGSTAT", {{"STA_NRN", 79500000}, {"STA_L_NR", QStringLiteral("795000")},
                         {"STA_BTL_ZUS", QStringLiteral("120085")}, {"STA_L_ZUS", 60}, {"STA_GEW", 2.0},
                         {"STA_GEW_VER", 10.0}, {"STA_BREITE", 77}});
    // K_BREITE gives the length in the text and in the weight, 0.6 m x 10.0 + 2.0 = 8.0. The
    // second width is taken from K_BREITE_2, not from the row's STA_BREITE, which is 77 so that a
    // mix-up would show. In the inch text the width has one decimal and Z has two.
    KFields.K_BREITE = 600.0;
    KFields.K_BREITE_2 = 250.0;
    KFields.K_RSRL_OHNE = true;
    listSlot(1, 79500000);
    EXPECT_EQ(KFields.K_Z_MASS, 85);
    EXPECT_EQ(Chain.MinimumWidth, 60);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("600; Z=85"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("23.6; Z=3.35")); // 85 / 25.4 = 3.346
    EXPECT_EQ(PartList.KB_BREITE_2[1], 250);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 0.6 * 10.0 + 2.0);

    // Once K_RSRL_OHNE is off, the clamp width in the shared T_RSL_Rec counts, so it is filled by
    // hand here. The limits of 240 for a width of 300 and 80 for a width of 100 both equal 0.8 x
    // RSL_B.
    KFields.K_RSRL_OHNE = false;
    T_RSL_Rec.RSL_B = 300;
    listSlot(2, 79500000);
    EXPECT_EQ(KFields.K_Z_MASS, 140);
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("23.6; Z=5.51"));

    // The cap: RSL_B 100 gives 100 - 160 < 85 -> 85 > 80 -> 80.
    T_RSL_Rec.RSL_B = 100;
    // The limit is applied last: Z is first raised to B = 85 and then cut to 80, so the result may
    // be smaller than B.
    listSlot(3, 79500000);
    EXPECT_EQ(KFields.K_Z_MASS, 80);
}

TEST_F(PartTexts, AZDimensionTextThatIsNotDigitsIsAConversionError)
{
    // The letter sits in the first three characters, the A part; the B part "085" would convert.
    // The text has its full six characters, so the error comes from the content and not from the
    // length.
    insertRow("PGSTAT", {{"STA_NRN", 79500000}, {"STA_L_NR", QStringLiteral("795000")},
                         {"STA_BTL_ZUS", QStringLiteral("12A085")}});
    EXPECT_THROW(listSlot(1, 79500000), std::invalid_argument);
}

TEST_F(PartTexts, PairedRunsCountRodsAndCouplingsTwice)
{
    addRod(67011000, QStringLiteral("671130"), 1000);
    addRod(66011000, QStringLiteral("661130"), 1000);
    insertRow("PGSTAT", {{"STA_NRN", 64011000}, {"STA_L_NR", QStringLiteral("640110")}});
    // The flag is read at each listing. With 1, the counts 1, 2 and 3 of types 671, 660 and 640
    // are listed as 2, 4 and 6; back at 0, a count of 2 stays 2.
    Chain.PairedQuantityFlag = 1;
    listSlot(1, 67011000, 1);
    listSlot(2, 66011000, 2);
    listSlot(3, 64011000, 3);
    EXPECT_EQ(PartList.KB_ANZ[1], 2);
    EXPECT_EQ(PartList.KB_ANZ[2], 4);
    EXPECT_EQ(PartList.KB_ANZ[3], 6);
    Chain.PairedQuantityFlag = 0;
    listSlot(4, 66011000, 2);
    EXPECT_EQ(PartList.KB_ANZ[4], 2);
}

TEST_F(PartTexts, AMissingRowIsListedAsNineNinesWithoutPriceOrWeight)
{
    insertRow("PGSTAT", {{"STA_NRN", 11000000}, {"STA_L_NR", QStringLiteral("110000")}, {"STA_GEW", 12.5},
                         {"STA_KBEZ", QStringLiteral("110")}});
    addPrice(QStringLiteral("110000"), 80.0);
    // A part with a price and a weight is listed first, so values left over from it would show up
    // in the next position.
    listSlot(1, 11000000);
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[1], 80.0);
    // No row is written for this key. The read ends with status 2, yet the position is still
    // created and keeps the key and the count, so the missing part remains traceable in the list.
    listSlot(2, 11100000, 3);
    EXPECT_EQ(ReadStatus, 2);
    EXPECT_EQ(PartList.KB_BTL[2], QStringLiteral("999999"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[2], QStringLiteral("999999"));
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[2], 0.0);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 0.0);
    EXPECT_EQ(PartList.KB_BTL_8[2], 11100000);
    EXPECT_EQ(PartList.KB_ANZ[2], 3);
}

TEST_F(PartTexts, TheLoadGroupTextOfTypeSeventySevenComesFromTheSlotBefore)
{
    // The part before: type 160, load group 21 (> 19): characters 3-4 of
    // its number "1612A0" -> "12"; load group 15: character 3 -> "1".
    insertRow("PGSTAT", {{"STA_NRN", 16021000}, {"STA_L_NR", QStringLiteral("1612A0")}});
    insertRow("PGSTAT", {{"STA_NRN", 16015000}, {"STA_L_NR", QStringLiteral("1612A0")}});
    insertRow("PGSTAT", {{"STA_NRN", 77210000}, {"STA_L_NR", QStringLiteral("772100")}, {"STA_GEW", 3.0}});
    listSlot(1, 16021000);
    listSlot(2, 77210000);
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("LG12"));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("LG12"));
    EXPECT_EQ(PartList.KB_BTL[2], QStringLiteral("772100"));
    // To build the text, the step has to look at the part in slot 1. These two checks make sure
    // that key and static record belong to the listed slot again afterwards, since later code
    // would otherwise work on the neighbour's row.
    EXPECT_EQ(PartKeyText(), QStringLiteral("77210000"));
    EXPECT_EQ(T_STA_Rec.STA_NRN, 77210000); // the slot's own row again
    // Slot 1 gets a new key but is not listed again, and position 1 still holds the old part. The
    // text changes to "LG1" all the same, so it follows the slot's key and not the list entry.
    setSlot(1, 16015000);
    listSlot(2, 77210000);
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("LG1"));
    EXPECT_EQ(Chain.RefusedStatus, 0);
}

TEST_F(PartTexts, TypeSeventySevenInTheFirstSlotIsRefused)
{
    insertRow("PGSTAT", {{"STA_NRN", 77210000}, {"STA_L_NR", QStringLiteral("772100")}});
    // There is no slot before the first one to take a load group from. The step reports this
    // through RefusedStatus and does not throw.
    listSlot(1, 77210000);
    EXPECT_EQ(Chain.RefusedStatus, 5);
}

TEST_F(PartTexts, ProfileClampsAndTheirVariantCount)
{
    // Type 769: weight b / 100 x GEW_VER + GEW; variant "2" sets the count
    // of the slot being listed (slot 3, position 2) to 2.
    addProfile(97, 200, 120);
    KFields.K_KLM_NR = 97;
    KFields.K_KLM_HH = 200;
    KFields.K_T49G_KZ = QStringLiteral("2");
    insertRow("PGSTAT", {{"STA_NRN", 76910000}, {"STA_L_NR", QStringLiteral("769100")}, {"STA_GEW", 1.0},
                         {"STA_GEW_VER", 5.0}});
    insertRow("PGSTAT", {{"STA_NRN", 76920000}, {"STA_L_NR", QStringLiteral("769200")}});
    MoveStr2Chars(T_RSL_Rec.RSL_L_NR, QStringLiteral("491234"));
    // Slot 2 gets a count of 7 because the part below is listed from slot 3 as position 2. If the
    // variant count were written by position instead of by slot, this 7 would be overwritten.
    setSlot(2, 12345678, 7);
    listSlot(3, 76910000, 1, 2);
    EXPECT_EQ(KFields.K_ANZ[3], 2);
    EXPECT_EQ(KFields.K_ANZ[2], 7);
    EXPECT_EQ(PartList.KB_ANZ[2], 2);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 1.2 * 5.0 + 1.0);
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("b=120"));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("b=4.7")); // 4.724

    // Type 769 with group 20 puts the clamp number and the pipe material mark in front of the
    // width, while group 10 above shows the width alone.
    MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral("S"));
    listSlot(4, 76920000);
    EXPECT_EQ(PartList.KB_ZUS[4], QStringLiteral("491234S; b=120"));

    // The design for increased requirements keeps the slot's count.
    KFields.K_KERNTECH = true;
    // The variant is still "2" here, so without K_KERNTECH this listing would count two pieces.
    listSlot(5, 76910000, 1);
    EXPECT_EQ(PartList.KB_ANZ[5], 1);
}

TEST_F(PartTexts, SpringRateRestLengthsAndSlidePlatePricing)
{
    // The digits are read in tenths, so "1250" gives a rate of 125.0, and the trailing blanks must
    // not disturb the conversion. The rate goes to KFields and adds no text to the position, which
    // keeps its single blank.
    insertRow("PGSTAT", {{"STA_NRN", 27200000}, {"STA_L_NR", QStringLiteral("272000")},
                         {"STA_BTL_ZUS", QStringLiteral("1250  ")}});
    insertRow("PGSTAT", {{"STA_NRN", 29100000}, {"STA_L_NR", QStringLiteral("291000")}, {"STA_GEW", 2.0},
                         {"STA_GEW_VER", 4.0}});
    insertRow("PGSTAT", {{"STA_NRN", 29021000}, {"STA_L_NR", QStringLiteral("290210")}, {"STA_L_NR_K", QStringLiteral("K29021")}});
    // Three different prices show which number was looked up. With the slide plate the price is
    // found under the number with its suffix, 33.0, and not under the plain number, 30.0.
    addPrice(QStringLiteral("290210-PS"), 33.0);
    addPrice(QStringLiteral("290210"), 30.0);
    addPrice(QStringLiteral("K29021"), 44.0);

    listSlot(1, 27200000);
    EXPECT_DOUBLE_EQ(KFields.K_FDR_RATE, 125.0);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral(" "));

    // The first section length becomes the rest length, and the position text and weight follow
    // from it: 750 / 25.4 = 29.53, shown as "29.5", and 0.75 m x 4.0 + 2.0 = 5.0.
    Calc.SectionLength[1] = 750;
    listSlot(2, 29100000);
    EXPECT_EQ(KFields.K_RESTLAENGE_1, 750);
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("750"));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("29.5"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 750 * 4.0 / 1000.0 + 2.0);

    SetConfigurationName(QStringLiteral("SHHADLXS"));
    KFields.K_PTFE_KZ = true;
    listSlot(3, 29021000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[3], QStringLiteral("290210-PS"));
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[3], 33.0);
    // PsPriceVariant must be off again after the listing, or it could affect the price of the next
    // part.
    EXPECT_FALSE(PsPriceVariant);

    KFields.K_KERNTECH = true;
    listSlot(4, 29021000);
    EXPECT_EQ(PartList.KB_BTL[4], QStringLiteral("K29021"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[4], QStringLiteral("K29021-PS"));
}

TEST_F(PartTexts, ASpringRateThatIsNotANumberIsAConversionError)
{
    // Unlike the trailing blanks in the test above, a trailing letter is not skipped: the leading
    // "12" must not pass as a number.
    insertRow("PGSTAT", {{"STA_NRN", 27200000}, {"STA_L_NR", QStringLiteral("272000")},
                         {"STA_BTL_ZUS", QStringLiteral("12x")}});
    EXPECT_THROW(listSlot(1, 27200000), std::invalid_argument);
}

// ---- dynamic parts

TEST_F(PartTexts, ShockAbsorberClampsShowDiameterAndLoadGroup)
{
    // 168.3 / 25.4 = 6.626 -> "6.6".
    insertRow("PGDYNA", {{"DYN_NRN", 36030000}, {"DYN_KBEZ", QStringLiteral("360")},
                         {"DYN_L_NR", QStringLiteral("360300")}, {"DYN_L_NR_CN", QStringLiteral("C36030")},
                         {"DYN_L_NR_K", QStringLiteral("K36030")}, {"DYN_GEW", 9.0}, {"DYN_WST", 2}, {"DYN_WST_CN", 22}});
    addPrice(QStringLiteral("360300"), 70.0);
    // The load group shown comes from Calc.SizeCode4, not from the key, whose group digits are 30.
    // The price is stored under the plain number, so the "-LG3" suffix takes no part in the
    // lookup.
    Calc.SizeCode4 = 3;
    KFields.K_RDM = 168.3;
    listSlot(1, 36030000);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("D168.3,LG3"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("D6.6,LG3"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("360300-LG3"));
    EXPECT_EQ(PartList.KB_BTL[1], QStringLiteral("360300"));
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[1], 70.0);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 9.0);

    // Special pipe material, hot configuration above 350 degrees.
    MoveStr2Chars(KFields.K_RDM_KZ, QStringLiteral("S"));
    SetConfigurationName(QStringLiteral("DHHFDLXS"));
    KFields.K_TEM = 400.0;
    listSlot(2, 36030000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[2], QStringLiteral("360300-LG3STA"));

    // CN standard: its number and material.
    CnStandard = true;
    listSlot(3, 36030000);
    EXPECT_EQ(PartList.KB_BTL[3], QStringLiteral("C36030"));
    EXPECT_EQ(PartList.KB_WST[3], 22);

    // The decimal separator of the program's settings.
    FormatSettings().DecimalSeparator = QLatin1Char(',');
    // CnStandard is switched off again so that this listing differs from the first one in its
    // separator. The comma now serves both as decimal sign and as divider before "LG3".
    CnStandard = false;
    listSlot(4, 36030000);
    EXPECT_EQ(PartList.KB_ZUS[4], QStringLiteral("D168,3,LG3"));
}

TEST_F(PartTexts, StrutTravelsLongStrutsAndLengthMarks)
{
    insertRow("PGDYNA", {{"DYN_NRN", 32010000}, {"DYN_KBEZ", QStringLiteral("320")}, {"DYN_L_NR", QStringLiteral("320100")},
                         {"DYN_L_NR_CN", QStringLiteral("C32010")}});
    insertRow("PGDYNA", {{"DYN_NRN", 30010002}, {"DYN_KBEZ", QStringLiteral("300")}, {"DYN_L_NR", QStringLiteral("300100")},
                         {"DYN_GEW", 5.0}, {"DYN_GEW_VER", 8.0}, {"DYN_E_MAX", 1500}});
    insertRow("PGDYNA", {{"DYN_NRN", 39100000}, {"DYN_KBEZ", QStringLiteral("391")}, {"DYN_L_NR", QStringLiteral("391000")},
                         {"DYN_E", 250}});
    insertRow("PGDYNA", {{"DYN_NRN", 39200000}, {"DYN_KBEZ", QStringLiteral("3910")}, {"DYN_L_NR", QStringLiteral("392000")},
                         {"DYN_E", 250}});
    insertRow("PGDYNA", {{"DYN_NRN", 34010000}, {"DYN_KBEZ", QStringLiteral("340")}, {"DYN_L_NR", QStringLiteral("340100")},
                         {"DYN_GEW", 5.0}, {"DYN_GEW_VER", 8.0}});
    // K_WEG_Y_N is shown first and K_WEG_X_N second. In millimetres 150.7 is rounded to three
    // significant digits and then written with one decimal, hence "151.0".
    KFields.K_WEG_Y_N = 150.7;
    KFields.K_WEG_X_N = 25.4;
    KFields.K_RESTLAENGE_2 = 1200;
    KFields.K_BREITE = 500.0;
    ChainInputs.DynamicInstallLength = 254;
    CnStandard = true;

    listSlot(1, 32010000);
    // 150.7 / 25.4 = 5.933 -> 2 digits 5.9 -> "5.90"; 1.0 -> "1.00".
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("t1/2=151.0/25.4"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("t1/2=5.90/1.00"));
    EXPECT_EQ(PartList.KB_BTL[1], QStringLiteral("C32010"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("320100")); // the plain number also under CN
    CnStandard = false;

    listSlot(2, 30010002);
    // The rest length sets the weight, 1.2 m x 8.0 + 5.0 = 14.6, and the bracketed text. The
    // second width comes from DYN_E_MAX instead.
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 1200 * 8.0 / 1000.0 + 5.0);
    EXPECT_EQ(PartList.KB_BREITE_2[2], 1500);
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("(1200)"));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("(47.2)"));

    listSlot(3, 39100000);
    // The length mark is the row's DYN_E of 250, while the bracketed text is the installation
    // length of 254 mm, or 10.0 inches. The two values differ so that they cannot be confused. The
    // 392 part below has the same DYN_E but gets no mark.
    EXPECT_EQ(PartList.KB_BTL[3], QStringLiteral("391000-L250"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[3], QStringLiteral("391000-L250"));
    EXPECT_EQ(PartList.KB_ZUS[3], QStringLiteral("(254)"));
    EXPECT_EQ(PartList.KB_ZUS_I[3], QStringLiteral("(10.0)"));

    listSlot(4, 39200000);
    EXPECT_EQ(PartList.KB_BTL[4], QStringLiteral("392000"));
    EXPECT_EQ(PartList.KB_ZUS[4], QStringLiteral("(254)"));

    listSlot(5, 34010000);
    // Type 340 takes its length from K_BREITE: 0.5 m x 8.0 + 5.0 = 9.0. The rest length of 1200 is
    // still set and must not be used.
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[5], 0.5 * 8.0 + 5.0);
}

// ---- pipe clamps and clamp bases

struct TClampWidthCase
{
    // Held as a double because the span may have a fraction, as in the 850.5 case.
    double Width;
    const char *Name;
    const char *Expected;
};

// Adds a parameter to the PartTexts fixture, so the cases can use listSlot and the catalogue
// helpers.
class ClampWidthTexts : public PartTexts, public ::testing::WithParamInterface<TClampWidthCase>
{
};

TEST_P(ClampWidthTexts, TheSpanIsAppendedUnlessTheConfigurationIsHorizontal)
{
    insertRow("PGRSRSL", {{"RSL_NRN", 43010000}, {"RSL_KBEZ", QStringLiteral("430")}, {"RSL_L_NR", QStringLiteral("430100")},
                          {"RSL_GEW_SI_1", 6.5}});
    // The step selects the weight column, here RSL_GEW_SI_1. It has to be set in each clamp test,
    // since values outside 1 to 5 throw.
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_BREITE = GetParam().Width;
    SetConfigurationName(QString::fromLatin1(GetParam().Name));
    listSlot(1, 43010000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QString::fromLatin1(GetParam().Expected));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 6.5);
}

// The whole part of the span is filled with zeros to four digits and a fraction is kept: 850 gives
// "0850", 850.5 gives "0850.5". The last case differs from the first in the third letter of the
// name, H instead of V, and loses the span.
INSTANTIATE_TEST_SUITE_P(Widths, ClampWidthTexts,
                         ::testing::Values(TClampWidthCase{850, "SVVADLXS", "430100-0850"},
                                           TClampWidthCase{1200, "SVVADLXS", "430100-1200"},
                                           TClampWidthCase{850.5, "SVVADLXS", "430100-0850.5"},
                                           TClampWidthCase{850, "SVHADLXS", "430100"}));

TEST_F(PartTexts, ClampBasesWithoutLoadGroupGetTheirVariantOnlyInTheIncreasedDesign)
{
    insertRow("PGRSRSL", {{"RSL_NRN", 49000000}, {"RSL_KBEZ", QStringLiteral("490")}, {"RSL_L_NR", QStringLiteral("490000")},
                          {"RSL_L_NR_K", QStringLiteral("K49000")}, {"RSL_GEW_SI_1", 1.0}, {"RSL_GEW_SI_2", 2.0},
                          {"RSL_GEW_SI_3", 3.0}, {"RSL_GEW_SI_4", 4.0}, {"RSL_GEW_SI_5", 5.0}});
    insertRow("PGRSRSL", {{"RSL_NRN", 49120000}, {"RSL_KBEZ", QStringLiteral("490")}, {"RSL_L_NR", QStringLiteral("491200")},
                          {"RSL_GEW_SI_1", 1.0}, {"RSL_GEW_SI_3", 3.0}});
    addPrice(QStringLiteral("491200G2P"), 120.0);
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_BREITE = 850;
    KFields.K_RDM = 168.3;
    KFields.K_T49G_KZ = QStringLiteral("2");
    SetConfigurationName(QStringLiteral("SVVADLXS"));

    // Variant "2" is set, but the key has load group 00, so the number stays without a variant and
    // the weight comes from the first column.
    listSlot(1, 49000000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("490000-0850"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 1.0);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral(" ")); // no load group: no diameter

    // With load group 20 the variant takes effect. "G2P" follows the span in the designation, but
    // the price is looked up without the span, as "491200G2P". The weight moves from column 1 to
    // column 3, and the row's "490" is listed as "4920".
    listSlot(2, 49120000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[2], QStringLiteral("491200-0850G2P"));
    EXPECT_EQ(PartList.KB_KBEZ[2], QStringLiteral("4920"));
    EXPECT_DOUBLE_EQ(PartList.KB_PRS[2], 120.0);
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 3.0);
    EXPECT_EQ(PartList.KB_ZUS[2], QStringLiteral("D168.3"));
    EXPECT_EQ(PartList.KB_ZUS_I[2], QStringLiteral("D6.6"));
    // The variant code must be empty once the part is listed, so that it does not carry over to a
    // following part.
    EXPECT_TRUE(ClampVariantCode.isEmpty());

    SetConfigurationName(QStringLiteral("DVVRDLXS"));
    KFields.K_PTFE_KZ = true;
    listSlot(3, 49120000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[3], QStringLiteral("491200-0850G2P-SP"));
    EXPECT_FALSE(PsPriceVariant);

    KFields.K_PTFE_KZ = false;
    KFields.K_KERNTECH = true;
    // The part without load group from slot 1 again: with K_KERNTECH it now gets the K number, the
    // variant and the weight of column 3.
    listSlot(4, 49000000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[4], QStringLiteral("K49000-0850G2P"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[4], 3.0);
}

TEST_F(PartTexts, AClampOnASpecialConnectionNamesTheConnectionsLoadGroup)
{
    // No load group: ",LG" follows the single blank of the cleared list.
    insertRow("PGRSRSL", {{"RSL_NRN", 43000000}, {"RSL_KBEZ", QStringLiteral("430")}, {"RSL_L_NR", QStringLiteral("430000")}});
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_BREITE = 1000;
    MoveStr2Chars(KFields.K_RSRL_AN_KZ, QStringLiteral("S"));
    // The connection is not listed in this test. Its record is filled by hand, as if it had been
    // read earlier: group 21 is above 19, so characters 3 and 4 of "1612A0" give "12". The key
    // must still be that of the clamp afterwards.
    T_STA_Rec.STA_NRN = 16021000;
    MoveStr2Chars(T_STA_Rec.STA_L_NR, QStringLiteral("1612A0"));
    listSlot(1, 43000000);
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral(" ,LG12"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral(" ,LG12"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("430000-1000S"));
    EXPECT_EQ(PartKeyText(), QStringLiteral("43000000"));
}

TEST_F(PartTexts, AClampStepOutsideOneToFiveIsARangeError)
{
    insertRow("PGRSRSL", {{"RSL_NRN", 43000000}, {"RSL_L_NR", QStringLiteral("430000")}});
    // The two values lie just outside the range on either side. The row exists, so the error comes
    // from the step and not from a missing part.
    for (int step : {0, 6}) {
        KFields.K_BRT_ZAEHL = static_cast<std::int16_t>(step);
        EXPECT_THROW(listSlot(1, 43000000), ECalcRangeError) << step;
    }
}

// ---- cold parts

TEST_F(PartTexts, ColdPartTextsAndWeights)
{
    insertRow("PGCLDSTA", {{"CLD_NRN", 53210000}, {"CLD_KBEZ", QStringLiteral("532")}, {"CLD_L_NR", QStringLiteral("532100")},
                           {"CLD_GEW", 2.0}, {"CLD_GEW_VER", 3.0}, {"CLD_WST", 5}, {"CLD_WST_UNC", 15}});
    insertRow("PGCLDSTA", {{"CLD_NRN", 54010000}, {"CLD_L_NR", QStringLiteral("540100")}, {"CLD_GEW", 4.0},
                           {"CLD_GEW_MAX", 10.0}, {"CLD_D_MIN", 100}, {"CLD_D_MAX", 300}});
    insertRow("PGCLDSTA", {{"CLD_NRN", 54110000}, {"CLD_L_NR", QStringLiteral("541100")}, {"CLD_GEW", 4.0},
                           {"CLD_GEW_MAX", 4.0}, {"CLD_D_MIN", 100}, {"CLD_D_MAX", 300}});
    insertRow("PGCLDSTA", {{"CLD_NRN", 58010000}, {"CLD_L_NR", QStringLiteral("580100")}, {"CLD_L_NR_K", QStringLiteral("K58010")},
                           {"CLD_GEW", 1.0}, {"CLD_GEW_VER", 2.0}, {"CLD_N", 100.0}});
    KFields.K_BREITE = 50;
    KFields.K_BREITE_I = QStringLiteral("2\"");
    KFields.K_RDM = 168.3;
    Calc.LevelDistance[1] = 200;
    Calc.SectionLength[1] = 900;
    KFields.K_KATA_KZ = true;

    listSlot(1, 53210000);
    // The millimetre text uses K_BREITE, while the inch text takes K_BREITE_I as it was entered,
    // without converting.
    EXPECT_EQ(PartList.KB_ZUS[1], QStringLiteral("S= 50"));
    EXPECT_EQ(PartList.KB_ZUS_I[1], QStringLiteral("S=2\""));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 3.0 * 50 / 100.0 + 2.0);
    EXPECT_EQ(PartList.KB_WST[1], 15);
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("532100"));

    // The weight falls in a straight line from CLD_GEW_MAX at the smallest diameter to CLD_GEW at
    // the largest. A level distance of 200 lies halfway between 100 and 300, hence halfway between
    // 10 and 4.
    listSlot(2, 54010000); // 10 - (200 - 100) x 6 / 200 = 7
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 7.0);

    listSlot(3, 54110000);
    EXPECT_EQ(PartList.KB_ZUS[3], QStringLiteral("R= 200"));
    EXPECT_EQ(PartList.KB_ZUS_I[3], QStringLiteral("R=7.9"));

    // 84.15 is half the pipe diameter of 168.3. The weight uses the level distance less this
    // radius, whereas the length text uses the section length less CLD_N. With K_KERNTECH, below,
    // the text switches to the first of these lengths.
    listSlot(4, 58010000); // (200 - 84.15) / 1000 x 2 + 1; L = 900 - 100
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[4], (200 - 84.15) / 1000.0 * 2.0 + 1.0);
    EXPECT_EQ(PartList.KB_ZUS[4], QStringLiteral("L= 800"));
    EXPECT_EQ(PartList.KB_ZUS_I[4], QStringLiteral("L=31.5"));

    KFields.K_KERNTECH = true; // L = 200 - 84.15 = 115.85
    listSlot(5, 58010000);
    EXPECT_EQ(PartList.KB_ZUS[5], QStringLiteral("L= 116"));
    EXPECT_EQ(PartList.KB_ZUS_I[5], QStringLiteral("L=4.6"));
    EXPECT_EQ(PartList.KB_BTL_ZUS[5], QStringLiteral("K58010"));
}

TEST_F(PartTexts, ColdPartsOfEqualDiameterBoundsAreRefused)
{
    // The weight formula divides by the difference of the two bounds, which is zero here; the step
    // must throw instead of dividing.
    insertRow("PGCLDSTA", {{"CLD_NRN", 54010000}, {"CLD_L_NR", QStringLiteral("540100")}, {"CLD_D_MIN", 200},
                           {"CLD_D_MAX", 200}});
    EXPECT_THROW(listSlot(1, 54010000), std::domain_error);
}

TEST_F(PartTexts, ColdClampBasesNameTheirVariantAndDensity)
{
    insertRow("PGCLDSTA", {{"CLD_NRN", 56010000}, {"CLD_L_NR", QStringLiteral("560100")}, {"CLD_L_NR57", QStringLiteral("570100")},
                           {"CLD_DENSITY", 160}, {"CLD_GEW", 1.0}, {"CLD_GEW_G2", 2.0}, {"CLD_GEW_G3", 3.0},
                           {"CLD_GEW_G4", 4.0}, {"CLD_KG47", 11.0}, {"CLD_KG47G2", 12.0}, {"CLD_KG47G3", 13.0},
                           {"CLD_KG47G4", 14.0}});
    insertRow("PGCLDSTA", {{"CLD_NRN", 57010000}, {"CLD_L_NR", QStringLiteral("570100")}});
    KFields.K_T49G_KZ = QStringLiteral("3");
    SetConfigurationName(QStringLiteral("CVVADLXS"));
    listSlot(1, 56010000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[1], QStringLiteral("560100G3-160"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[1], 3.0);
    EXPECT_EQ(Uebergabe2.Type49Code[0], u'3');

    // The last letter of the name, X instead of S, switches to the number in CLD_L_NR57 and to the
    // CLD_KG47 weights. Variant "1" is written "G2A" and takes the G2 weight of 12.0.
    SetConfigurationName(QStringLiteral("CVVADLXX"));
    KFields.K_T49G_KZ = QStringLiteral("1");
    listSlot(2, 56010000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[2], QStringLiteral("570100G2A-160"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[2], 12.0);

    KFields.K_T49G_KZ.clear();
    listSlot(3, 56010000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[3], QStringLiteral("570100-160"));
    EXPECT_DOUBLE_EQ(PartList.KB_GEW[3], 11.0);
    // With no variant set, the code handed on is a blank, so the "3" from the first listing does
    // not remain.
    EXPECT_EQ(Uebergabe2.Type49Code[0], u' ');

    KFields.K_PTFE_KZ = true;
    // This row has no density, so no density is appended, and the slide plate suffix follows the
    // number directly.
    listSlot(4, 57010000);
    EXPECT_EQ(PartList.KB_BTL_ZUS[4], QStringLiteral("570100-SP"));
}

// ---- number texts (expected values from Python's '%*.*f', which rounds
// the binary value exactly, halves to even)

struct TFixedCase
{
    double Value;
    // Expected text with a decimal point; the comma form is derived from it in the loop.
    const char *F1;
};

TEST(PartNumberTexts, OneDecimalTextsFollowPrintfRounding)
{
    // 0.25 is stored exactly, so it is a true half and goes to the even digit, "0.2". 0.35 and
    // 0.95 are stored slightly below their written value and round down, while 1.05 and 99.95 are
    // stored slightly above and round up.
    const TFixedCase cases[] = {{0.25, "0.2"},   {0.35, "0.3"},     {1.05, "1.1"},          {2.675, "2.7"},
                                {-0.05, "-0.1"}, {0.0, "0.0"},      {168.3, "168.3"},       {-12.345, "-12.3"},
                                {0.95, "0.9"},   {99.95, "100.0"},  {1234.5678, "1234.6"}, {6.625984251968505, "6.6"}};
    for (const TFixedCase &c : cases) {
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        EXPECT_EQ(parttext::F1Text(c.Value), QString::fromLatin1(c.F1)) << c.Value;
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        EXPECT_EQ(parttext::F1Text(c.Value), QString::fromLatin1(c.F1).replace(QLatin1Char('.'), QLatin1Char(',')))
            << c.Value;
    }
    FormatSettings().DecimalSeparator = QLatin1Char('.');
    EXPECT_EQ(parttext::FixedText(85 / 25.4, 2, 2), QStringLiteral("3.35"));
    // The width is a minimum: short numbers are filled with blanks on the left and longer ones are
    // not cut. 2.5 is an exact half and becomes 2.
    EXPECT_EQ(parttext::W0Text(50, 3), QStringLiteral(" 50"));
    EXPECT_EQ(parttext::W0Text(2.5, 3), QStringLiteral("  2"));
    EXPECT_EQ(parttext::W0Text(12345, 3), QStringLiteral("12345"));
    EXPECT_EQ(parttext::GenText(850), QStringLiteral("850"));
    EXPECT_EQ(parttext::GenText(850.5), QStringLiteral("850.5"));
}

struct TTravelCase
{
    double Value;
    // Number of significant digits, but a 1 here still gives two digits: 5.93 becomes 5.9, not 6.
    // Decimals then sets how many places are written, filled with zeros if needed.
    int Precision;
    int Decimals;
    const char *Expected;
};

TEST(PartNumberTexts, TravelTextsRoundToSignificantDigitsOrDecimals)
{
    // When the rounded value has more digits before the point than are significant, the text
    // changes to exponent form and Decimals no longer applies. 999.6 rounds to 1000, four digits
    // against three, and gives "1.00E+3"; 99.95 rounds to 100, which still fits, and gives
    // "100.0".
    const TTravelCase cases[] = {{25.4, 3, 1, "25.4"},    {150.7, 3, 1, "151.0"},   {1.9685, 1, 2, "2.00"},
                                 {0.3937, 1, 2, "0.39"},  {11.81, 1, 2, "12.00"},   {0.25, 3, 2, "0.25"},
                                 {0.125, 2, 3, "0.120"},  {99.95, 3, 1, "100.0"},   {5.93, 1, 2, "5.90"},
                                 {-150.7, 3, 1, "-151.0"}, {2.5, 1, 1, "2.5"},      {0.0, 3, 1, "0.0"},
                                 {999.6, 3, 1, "1.00E+3"}, {1000, 3, 1, "1.00E+3"}, {123.0, 1, 2, "1.2E+2"}};
    for (const TTravelCase &c : cases) {
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        EXPECT_EQ(parttext::TravelText(c.Value, c.Precision, c.Decimals), QString::fromLatin1(c.Expected)) << c.Value;
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        EXPECT_EQ(parttext::TravelText(c.Value, c.Precision, c.Decimals),
                  QString::fromLatin1(c.Expected).replace(QLatin1Char('.'), QLatin1Char(',')))
            << c.Value;
    }
    // The separator is a shared setting, so it is put back to the point for the tests that follow.
    FormatSettings().DecimalSeparator = QLatin1Char('.');
}

TEST(PartNumberTexts, FeetAndInchesRoundTheInchesToThousandthsHalvesToEvenWithinTheStoredWidth)
{
    struct
    {
        double Mm;
        // Trailing zeros of the inches are dropped. For 3944 mm, 12 feet leave 286.4 mm = 11.276
        // inches; with three decimals the text would have eleven characters, so it becomes 11.28.
        // For negative heights feet and inches each carry a sign, which costs another place: -5000
        // keeps one decimal.
        const char *Expected;
    } cases[] = {{1000, "3'-3.37\""}, {2500, "8'-2.425\""}, {304.8, "1'-0\""},  {12.7, "0'-0.5\""},
                 {0, "0'-0\""},       {1234, "4'-0.583\""}, {5000, "16'-4.85\""},
                 // Three decimals as long as ten characters hold them, then fewer.
                 {3042, "9'-11.764\""}, {3944, "12'-11.28\""}, {6400, "20'-11.97\""}, {29000, "95'-1.732\""},
                 {99999, "328'-0.97\""}, {-5000, "-16'--4.9\""},
                 // 109 ft 11.961 in: one decimal rounds the inches up to the next foot.
                 {33527, "110'-0\""}};
    for (const auto &c : cases) {
        FormatSettings().DecimalSeparator = QLatin1Char('.');
        EXPECT_EQ(parttext::FeetInchText(c.Mm), QString::fromLatin1(c.Expected)) << c.Mm;
        FormatSettings().DecimalSeparator = QLatin1Char(',');
        EXPECT_EQ(parttext::FeetInchText(c.Mm), QString::fromLatin1(c.Expected).replace(QLatin1Char('.'), QLatin1Char(',')))
            << c.Mm;
    }
    // The loop below runs with the point again. It includes negative heights because their two
    // signs use up width, and it stops at the first height that does not fit instead of reporting
    // thousands.
    FormatSettings().DecimalSeparator = QLatin1Char('.');
    // Every whole height up to 100 m fits the column.
    for (int mm = -30000; mm <= 100000; ++mm)
        ASSERT_LE(parttext::FeetInchText(mm).size(), parttext::FeetInchTextMaxChars) << mm;
}

} // namespace
