// The first walk of the dimension chain: part entries of the drawing
// records, the fill of the records after it and the result fields, over
// slots and catalogue rows written by each test.

#include "ChainTestSupport.h"

#include "calc/uDimensionChain.h"

#include <cstring>

using namespace zapra::test;

namespace {

// Drives BuildDrawingRecordEntries from end to end: a test writes catalogue rows, fills the
// numbered slots and the input globals, makes the call and reads the results back from KFields,
// Calc, Chain and the Uebergabe records. Inputs and results share these globals, so the setup has
// to stand before the call, and a second call within a test starts from what the first one left.
// Text fields have a fixed width and are padded with blanks, which is why the expected strings end
// in blanks.
class DimensionChain : public ChainCatalogueTest
{
protected:
    // Writes the columns that the standard-part tests here share. The key is what a slot refers
    // to; in these tests the entry code follows the key, while e and x supply the lengths.
    void addStd(double key, const QString &nr, int e, int x = 0)
    {
        insertRow("PGSTAT", {{"STA_NRN", key}, {"STA_L_NR", nr}, {"STA_E", e}, {"STA_X", x}});
    }

    // Takes exactly size characters, so a record field needs no terminating zero and its padding
    // blanks take part in the comparison. The cast works because QChar and char16_t are both 16
    // bits wide.
    static QString text(const char16_t *field, int size) { return QString(reinterpret_cast<const QChar *>(field), size); }
};

TEST_F(DimensionChain, AnEmptySlotListLeavesTheEntriesEmptyAndStillFillsTheRecords)
{
    KFields.K_HOEHE_GES = 1000;
    KFields.K_RDM = 168.3;
    KFields.K_BREITE = 600.7;
    KFields.K_BLOCKIER = 12;
    SetConfigurationName(QStringLiteral("SHHADLXS"));
    BuildDrawingRecordEntries();
    // No slot is set, so each of the 30 entries must hold its empty form, zeros with a closing
    // blank, and not an empty string.
    for (int e = 1; e <= 30; ++e) {
        EXPECT_EQ(entryCode(e), QStringLiteral("00000000 "));
        EXPECT_EQ(entryNumber(e), QStringLiteral("0000 "));
        EXPECT_EQ(entryPosition(e), QStringLiteral("00 "));
    }
    EXPECT_EQ(text(Uebergabe2.TotalHeightText, 7), QStringLiteral("1000   "));
    // 1000 mm / 25.4 = 39.37 inches, which is 3 feet (36 inches) and 3.37 inches.
    EXPECT_EQ(text(Uebergabe2.TotalHeightTextImperial, 12), QStringLiteral("3'-3.37\"    "));
    EXPECT_EQ(Uebergabe3.PipeDiameter, 168);
    // The fraction is cut off, not rounded: 600.7 gives 600, where rounding would give 601.
    EXPECT_EQ(Uebergabe3.Span, 600);
    EXPECT_EQ(Uebergabe3.Blocking, 12);
    // For the name SHHADLXS these are letters five and six. The riser test, with R as letter four,
    // gets letters four and five instead.
    EXPECT_EQ(text(Uebergabe2.SuspensionCode, 2), QStringLiteral("DL"));
    EXPECT_EQ(Uebergabe2.BearingCode[0], u'R');
    EXPECT_EQ(Uebergabe2.UnitCode[0], u'I');
}

TEST_F(DimensionChain, AZeroLengthPieceInTheFirstSlotLeavesTheListAndTheWalkStartsAgain)
{
    // Six parts after the piece: all move up with their counts (the sixth
    // no longer stands twice).
    addStd(29100000, QStringLiteral("291000"), 0);
    for (int i = 0; i < 6; ++i)
        addStd(11000000 + i, QStringLiteral("11000%1").arg(i), 100 + i);
    setSlot(1, 29100000, 1);
    for (int i = 0; i < 6; ++i)
        setSlot(2 + i, 11000000 + i, 1 + i);
    // Together with the row's length 0 this makes the piece in slot 1 a zero-length one.
    Calc.SectionLength[1] = 0;
    // The message is put in place beforehand so that the check for number 0 at the end shows that
    // the call cleared it. Without it that check would pass even if the call left CalcMessage
    // alone.
    SetTxtFmt(2845, QStringLiteral("Headroom dimension too small"), CalcMessage);
    BuildDrawingRecordEntries();
    // Key, count and length must move together. For example, 11000005 goes from slot 7 to slot 6,
    // keeps its count 6 and prints its length 105 as 0105.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(KFields.K_BTL_8[1 + i], 11000000 + i);
        EXPECT_EQ(KFields.K_ANZ[1 + i], 1 + i);
        EXPECT_EQ(entryCode(1 + i), QStringLiteral("1100000%1 ").arg(i));
        EXPECT_EQ(entryNumber(1 + i), QStringLiteral("010%1 ").arg(i));
    }
    // The slot freed at the end has to be emptied; a leftover key here would give the last part a
    // second entry.
    EXPECT_EQ(KFields.K_BTL_8[7], 0);
    EXPECT_EQ(entryCode(7), QStringLiteral("00000000 "));
    EXPECT_EQ(CalcMessage.NR, 0);
}

TEST_F(DimensionChain, APipeRadiusEntryFollowsAHorizontalClampAndMovesTheLaterEntries)
{
    // The length is negative on purpose: the clamp's entry shows it without the sign, as 0150.
    insertRow("PGRSRSL", {{"RSL_NRN", 41020000}, {"RSL_L_NR", QStringLiteral("410200")}, {"RSL_E", -150}});
    addStd(11000000, QStringLiteral("110000"), 310);
    setSlot(1, 41020000);
    setSlot(2, 11000000);
    KFields.K_HOR_TYP = 1;
    KFields.K_RDM = 169.0; // 84.5 -> 84, the half to the even neighbour
    KFields.K_T49G_KZ = QStringLiteral("3");
    BuildDrawingRecordEntries();
    EXPECT_EQ(entryCode(1), QStringLiteral("41020000 "));
    EXPECT_EQ(entryNumber(1), QStringLiteral("0150 "));
    EXPECT_EQ(entryCode(2), QStringLiteral("80000000 "));
    EXPECT_EQ(entryNumber(2), QStringLiteral("0084 "));
    EXPECT_EQ(entryCode(3), QStringLiteral("11000000 "));
    EXPECT_EQ(entryNumber(3), QStringLiteral("0310 "));
    // The radius entry belongs to no slot, so from here on slot and entry numbers differ.
    // EntryOfSlot keeps the link: slot 2 is now found in entry 3.
    EXPECT_EQ(Chain.EntryOfSlot[2], 3);
    EXPECT_EQ(text(Uebergabe2.Type49Code, 2), QStringLiteral("3 "));
}

TEST_F(DimensionChain, UsRodsShowTheirUsLength)
{
    // The row is written directly because addStd does not fill STA_L_NR_I. Its length 2500 must
    // not appear in the entry, which shows 3048 mm, that is ten feet of 304.8 mm.
    insertRow("PGSTAT", {{"STA_NRN", 66011000}, {"STA_L_NR_I", QStringLiteral("661125")}, {"STA_E", 2500}});
    setSlot(1, 66011000);
    KFields.K_KATA_KZ = true;
    BuildDrawingRecordEntries();
    EXPECT_EQ(entryNumber(1), QStringLiteral("3048 "));
    EXPECT_EQ(entryCode(1), QStringLiteral("66001000 ")); // load group 11 recoded to 01
}

struct TWeldCase
{
    // Holds a character code such as '#' or 'K', which the test narrows to the 16-bit K_AN_GEB.
    int Connection;
    double Angle;
    // The name of the table expected to be read. Its third letter also yields the expected size:
    // SNC gives 2 + 4 = 6.
    const char *Key;
};

class WeldKeys : public DimensionChain, public ::testing::WithParamInterface<TWeldCase>
{
};

TEST_P(WeldKeys, TheWeldSizeComesFromTheTableOfTheConnection)
{
    // Letter 4 'Y': the weld row of the dynamic load group (3).
    catalogue().exec(QStringLiteral("DELETE FROM TXTTAB WHERE TXT_KZ STARTING WITH 'SN'"));
    // Each table gets a size of its own, so the size found in the result tells which table was
    // read.
    for (const char *kind : {"SNA", "SNB", "SNC", "SND", "SNE"}) {
        const int size = QByteArray(kind).at(2) - 'A' + 4; // SNA 4 .. SNE 8
        insertRow("TXTTAB", {{"TXT_KZ", QString::fromLatin1(kind)}, {"TXT_NR", 3}, {"TXT_NUM", size},
                             {"TXT_TEXT", QStringLiteral("%1/16\"").arg(size)}});
    }
    SetConfigurationName(QStringLiteral("SHHYDLXS"));
    Calc.SizeCode4 = 3;
    KFields.K_AN_GEB = static_cast<std::int16_t>(GetParam().Connection);
    ChainInputs.DynamicPartAngle = GetParam().Angle;
    PrintSettings.DRCK_DIM_KZ = true;
    BuildDrawingRecordEntries();
    const int size = GetParam().Key[2] - 'A' + 4;
    EXPECT_EQ(KFields.K_NAHT, QString::number(size));
    EXPECT_EQ(KFields.K_NAHT_I, QStringLiteral("%1/16\"").arg(size));
    EXPECT_EQ(text(Uebergabe2.WeldSizeText, 6), QString::number(size).leftJustified(6, QLatin1Char(' ')));
    EXPECT_EQ(Uebergabe2.UnitCode[0], u'M');

    // The same support is built again with only the print setting changed. The weld text must
    // switch from the plain number to the inch text, for example from 6 to 6/16".
    PrintSettings.DRCK_DIM_KZ = false;
    BuildDrawingRecordEntries();
    EXPECT_EQ(text(Uebergabe2.WeldSizeText, 6), QStringLiteral("%1/16\"").arg(size).leftJustified(6, QLatin1Char(' ')));
}

// For '#' the angle decides: 15.0 and 15.5 lie on either side of the change from SNC to SNE, and
// 30.5 is already in the range of SND. 'K' and 'X' share the angle 40.0 and still lead to
// different tables, so there the connection decides.
INSTANTIATE_TEST_SUITE_P(Connections, WeldKeys,
                         ::testing::Values(TWeldCase{'#', 15.0, "SNC"}, TWeldCase{'#', 15.5, "SNE"},
                                           TWeldCase{'#', 30.5, "SND"}, TWeldCase{'K', 40.0, "SNB"},
                                           TWeldCase{'X', 40.0, "SNA"}));

TEST_F(DimensionChain, NoWeldWithoutAConnectionAndAnAWeldForAWeldedOne)
{
    SetConfigurationName(QStringLiteral("SHHADLXS"));
    // A stale value, so that the blank expected below proves that the call overwrites the field
    // when there is no connection.
    KFields.K_NAHT = QStringLiteral("old");
    KFields.K_AN_GEB = 'N';
    BuildDrawingRecordEntries();
    EXPECT_EQ(KFields.K_NAHT, QStringLiteral(" "));
    KFields.K_AN_GEB = 'J';
    BuildDrawingRecordEntries();
    EXPECT_EQ(KFields.K_NAHT, QStringLiteral("(a)"));
    EXPECT_EQ(text(Uebergabe2.WeldSizeText, 6), QStringLiteral("(a)   "));
}

TEST_F(DimensionChain, RiserCorrectionsOfTheInstallationDimension)
{
    SetConfigurationName(QStringLiteral("SHHRDLXS"));
    Calc.ChainTotal = 900;
    KFields.K_HM_D_1 = 1500.9;
    KFields.K_HM_Q_1 = 2000.5;
    KFields.K_HM_Q_2 = 200.0;
    KFields.K_ST_E_6 = true;
    BuildDrawingRecordEntries();
    // The correction comes from K_HM_D_1 here: 1500.9 cut to 1500, less the chain total 900. The
    // second run takes the difference of the two K_HM_Q levels instead.
    EXPECT_EQ(KFields.K_KORR_H, 600);
    EXPECT_EQ(Uebergabe2.UnitCode[0], u'i');
    EXPECT_EQ(text(Uebergabe2.SuspensionCode, 2), QStringLiteral("RD"));

    KFields.K_ST_E_6 = false;
    Calc.SelectedHangerKey = 16120000;
    BuildDrawingRecordEntries();
    EXPECT_EQ(KFields.K_KORR_H, 900); // trunc(1800.5) - 900
    EXPECT_EQ(text(Uebergabe2.LevelBottomText, 8), QStringLiteral("1100    "));
}

TEST_F(DimensionChain, DynamicPartsTakeTheirLengthFromTheRemainingHeight)
{
    // 36: code DYN_L_NR + load group 3 + '0'; 37 of a 'YS' support counts
    // negative; 38 takes the measured length; an 'F' configuration's type-162
    // part spans the height left: 2000 - 300 - (-250) - 420 = 1530.
    insertRow("PGDYNA", {{"DYN_NRN", 36030000}, {"DYN_L_NR", QStringLiteral("360300")}, {"DYN_E", 300}, {"DYN_GEW", 9.5}});
    insertRow("PGDYNA", {{"DYN_NRN", 37030000}, {"DYN_L_NR", QStringLiteral("370300")}, {"DYN_E", 250}});
    addStd(16200000, QStringLiteral("162000"), 500);
    setSlot(1, 36030000);
    setSlot(2, 37030000);
    // This key has no catalogue row in the test; its length comes from DynamicPartLength, 420.9
    // cut to 420.
    setSlot(3, 38030000);
    setSlot(4, 16200000);
    ChainInputs.DynamicPartLength = 420.9;
    Calc.SizeCode4 = 3;
    KFields.K_HOEHE_GES = 2000;
    SetConfigurationName(QStringLiteral("SSHFDLXS"));
    BuildDrawingRecordEntries();
    EXPECT_EQ(entryCode(1), QStringLiteral("36030030 "));
    EXPECT_EQ(entryNumber(1), QStringLiteral("0300 "));
    EXPECT_EQ(entryCode(2), QStringLiteral("37030000 "));
    EXPECT_EQ(entryNumber(2), QStringLiteral("-250 "));
    EXPECT_EQ(entryCode(3), QStringLiteral("38030000 "));
    EXPECT_EQ(entryNumber(3), QStringLiteral("0420 "));
    EXPECT_EQ(Chain.RemainingHeight, 1530);
    // The row's own length 500 is replaced by the height that the three parts before it leave
    // over.
    EXPECT_EQ(entryNumber(4), QStringLiteral("1530 "));
    EXPECT_EQ(KFields.K_RSL_NRN, 38030000);
}

TEST_F(DimensionChain, ClampCodesFromTheCatalogueNumberAndTheLoadGroup)
{
    // A clamp whose catalogue number has '5' second: its load-group column
    // 2 (125 / 10 = 12) in characters 5-7.
    insertRow("PGRSRSL", {{"RSL_NRN", 44120000}, {"RSL_L_NR", QStringLiteral("451200")}, {"RSL_E", 80},
                          {"RSL_LG_2", 125}, {"RSL_GEW_SI_2", 7.5}});
    insertRow("PGRSRSL", {{"RSL_NRN", 49000000}, {"RSL_L_NR", QStringLiteral("490000")}, {"RSL_E", 40}});
    insertRow("PGRSRSL", {{"RSL_NRN", 49120000}, {"RSL_L_NR", QStringLiteral("491200")}, {"RSL_E", 60},
                          {"RSL_LG_VON", 14}});
    setSlot(1, 44120000);
    setSlot(2, 49120000);
    // Stands behind the sized clamp of slot 2, whose RSL_LG_VON 14 its entry shows in place of its
    // own length 40.
    setSlot(3, 49000000);
    KFields.K_BRT_ZAEHL = 2;
    KFields.K_T49G_KZ = QStringLiteral("2");
    BuildDrawingRecordEntries();
    // The code starts with 45 from the catalogue number, although the slot key starts with 44. The
    // load group 12 is written with three digits as 012.
    EXPECT_EQ(entryCode(1), QStringLiteral("45120120 "));
    EXPECT_EQ(entryNumber(1), QStringLiteral("0080 "));
    EXPECT_EQ(KFields.K_RSL_GEW, 0.0); // set by the sized clamp base after it
    EXPECT_EQ(entryCode(2), QStringLiteral("49120000 "));
    EXPECT_EQ(entryNumber(2), QStringLiteral("0060 "));
    EXPECT_EQ(KFields.K_RSL_NRN, 49120000);
    EXPECT_EQ(entryCode(3), QStringLiteral("49000000 "));
    EXPECT_EQ(entryNumber(3), QStringLiteral("0014 ")); // the clamp base's load group
    EXPECT_EQ(KFields.K_ANZ[3], 2);
}

TEST_F(DimensionChain, ColdPartsWriteTheirOwnEntry)
{
    insertRow("PGCLDSTA", {{"CLD_NRN", 54010000}, {"CLD_L_NR", QStringLiteral("541234")}, {"CLD_GEW", 3.5}});
    insertRow("PGCLDSTA", {{"CLD_NRN", 56010000}, {"CLD_L_NR", QStringLiteral("560100")}, {"CLD_E", 45}});
    setSlot(1, 54010000);
    setSlot(2, 56010000);
    Calc.LevelDistance[1] = 480;
    BuildDrawingRecordEntries();
    EXPECT_EQ(entryCode(1), QStringLiteral("54123400 "));
    // The row has no length of its own; the 480 is the level distance set above.
    EXPECT_EQ(entryNumber(1), QStringLiteral("0480 "));
    EXPECT_EQ(entryCode(2), QStringLiteral("56010000 "));
    // The text -45 is filled up to four characters with a zero in front of the sign. A value such
    // as -250 already has four and gets none.
    EXPECT_EQ(entryNumber(2), QStringLiteral("0-45 "));
    EXPECT_EQ(KFields.K_RSL_NRN, 56010000); // the last cold part whose code's second digit is not 5
    // The weight 3.5 of the first cold part does not survive, because the second one, whose row
    // names no weight, is taken after it.
    EXPECT_DOUBLE_EQ(KFields.K_RSL_GEW, 0.0);
}

TEST_F(DimensionChain, ProfileHeightsAndTheRodTable)
{
    addStd(79100000, QStringLiteral("791000"), 0, 140);
    addStd(79500000, QStringLiteral("795000"), 0, 160);
    setSlot(1, 79100000);
    setSlot(2, 79500000);
    KFields.K_BREITE = 700;
    KFields.K_RESTLAENGE_2 = 333;
    Calc.SectionRecord[1].Lgr() = 12;
    Calc.SectionRecord[2].Lgr() = 16;
    Calc.SectionRecord[2].Saz() = 3;
    SetConfigurationName(QStringLiteral("DHHADLXS"));
    BuildDrawingRecordEntries();
    EXPECT_EQ(KFields.K_PROFIL_H791, 140);
    EXPECT_EQ(Uebergabe3.ProfileHeight791, 140);
    EXPECT_EQ(KFields.K_PROFIL_H795, 160);
    EXPECT_EQ(Uebergabe3.ProfileHeight795, 160);
    EXPECT_EQ(entryNumber(1), QStringLiteral("0140 ")); // letter 1 'D': E 0 + X 140
    // The larger of the two sections' values 12 and 16.
    EXPECT_EQ(KFields.K_LG_MAX, 16);
    // The second section's rod data arrives in Rods[1]: the rest length from K_RESTLAENGE_2 and
    // the three full pieces from its Saz.
    EXPECT_EQ(Uebergabe4.Rods[1].RestLength, 333);
    EXPECT_EQ(Uebergabe4.Rods[1].FullPieces, 3);
}

TEST_F(DimensionChain, ASecondCallGivesTheSameBytes)
{
    addStd(11000000, QStringLiteral("110000"), 310);
    insertRow("PGRSRSL", {{"RSL_NRN", 41020000}, {"RSL_L_NR", QStringLiteral("410200")}, {"RSL_E", 150}});
    setSlot(1, 11000000);
    setSlot(2, 41020000);
    // Makes the clamp add a radius entry that has no slot, so a repeated call that added it twice
    // or shifted entries would show in the bytes.
    KFields.K_HOR_TYP = 1;
    KFields.K_RDM = 100;
    KFields.K_HOEHE_GES = 1500;
    BuildDrawingRecordEntries();
    // Copies are needed because the next call writes into the same global records.
    const TUebergabe1 first1 = Uebergabe1;
    const TUebergabe2 first2 = Uebergabe2;
    const TUebergabe3 first3 = Uebergabe3;
    BuildDrawingRecordEntries();
    // Comparing whole records also covers the padding of the texts and the entries behind the last
    // part, which checks of single fields would miss.
    EXPECT_EQ(std::memcmp(&first1, &Uebergabe1, sizeof first1), 0);
    EXPECT_EQ(std::memcmp(&first2, &Uebergabe2, sizeof first2), 0);
    EXPECT_EQ(std::memcmp(&first3, &Uebergabe3, sizeof first3), 0);
}

} // namespace
