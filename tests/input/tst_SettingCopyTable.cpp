// The copy table between settings records and the support record, over
// fresh databases with the demo catalogue (the diameter table, steel
// profiles and hanger tables as the tests set them).

#include "calc/uCalcState.h"
#include "common/ArrayOfChar.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/CatalogueFixture.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/BRIDGE.h"
#include "data/store/KFields.h"
#include "data/store/KONBTL.h"
#include "data/store/KONETR.h"
#include "data/store/uSupportRecordStore.h"
#include "input/uSettingCopyTable.h"

#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace zapra::test;

namespace {

// Exercises the table that copies named settings records into the global support record KFields
// and back. CopySetting2Kfield and CopyKfield2Setting move one value, CopyAllSettings2Kfields
// resets the support and then copies a dictionary, and BuildSettingsFromKfields makes a dictionary
// from the support. Some choices land in CalcInputs or other globals instead, so tests set and
// check those directly and the fixture resets them around every test. Error tests run altered
// copies of the table. The last part stores supports in the database, reads them back and checks
// that a copy out and in again changes no value.
class SettingCopyTableTest : public CatalogueFixture
{
protected:
    // The reset comes after the base set-up, so a test starts from blank globals whatever that
    // set-up wrote to them.
    void SetUp() override
    {
        CatalogueFixture::SetUp();
        ResetInputState();
    }
    // Clears the globals while the fixture is still up, so the next test in the same process does
    // not inherit this one's support.
    void TearDown() override
    {
        ResetInputState();
        CatalogueFixture::TearDown();
    }

    // These are process-wide globals. Assigning a freshly built object clears all fields of a
    // record at once, but the separate variables have to be listed one by one; when the copy table
    // starts to write another global, it belongs here too.
    static void ResetInputState()
    {
        KFields = TKFields();
        CalcInputs = TCalcInputs();
        T_ABHG_Rec = TABHG_Row();
        Uebergabe2 = TUebergabe2{};
        MaxHeightIndex = 0;
        SelectedProfileName.clear();
        PreselectedPartPrefix.clear();
        PreselectedPartNumber.clear();
        TXT_PRF_B = 0;
        TXT_PRF_T = 0.0;
    }

    /// The configuration's eight letters.
    static void Letters(const char *name) { MoveStr2Chars(T_ABHG_Rec.A_NAME, QString::fromLatin1(name)); }

    // Starts from a zeroed record, so a member the routine does not fill reads as zero or blank
    // rather than as leftover memory.
    static TsettingsRecord FromKFields(QStringView name)
    {
        TsettingsRecord r = ZeroSettingsRecord();
        CopyKfield2Setting(name, r);
        return r;
    }

    /// The text of the error `work` raises; empty when it raises none.
    static QString ErrorOf(const std::function<void()> &work)
    {
        // An empty result means that nothing was thrown, so comparing with an expected message
        // also fails when the error does not occur.
        try {
            work();
        } catch (const std::exception &e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    }

    // A purely metric distance. It carries no feet-inch text, so copying one leaves the text field
    // beside the number empty, as K_HI_Q_F_2 shows further down.
    static TsettingsRecord Millimetres(double mm) { return MakeDistanceSetting(false, QString(), MakeFeetInch(true, 0, 0), mm); }

    /// Steel profiles of the test catalogue under the series texts the input
    /// shows ("HEB", "IPE"): the demo rows carry no series text.
    void NameProfileSeries()
    {
        // The row numbers return later as K_KLM_NR: 1 for an IPE profile, 3 for an HEB one. Tests
        // that choose a beam by its series must call this first, or the lookup finds no series of
        // that name.
        changeCatalogue(QStringLiteral("UPDATE TXTTAB SET TXT_TEXT = 'IPE' WHERE TXT_KZ = 'PRF' AND TXT_NR = 1"));
        changeCatalogue(QStringLiteral("UPDATE TXTTAB SET TXT_TEXT = 'HEB' WHERE TXT_KZ = 'PRF' AND TXT_NR = 3"));
    }

    /// Every box shown so far, its text.
    QStringList Boxes() const
    {
        QStringList texts;
        for (const TMessageRequest &r : messages.Requests())
            texts << r.text;
        return texts;
    }
};

// ---------------------------------------------------------------- loads, lengths, texts

TEST_F(SettingCopyTableTest, LoadsTakeTheirUnitFromTheSupportAndTheLastKeyCopiedWins)
{
    KFields.K_LAST = 10.0;
    KFields.K_LAST_I = 2248.09;
    KFields.K_KN_KG = true;
    KFields.K_KALWAR_KZ = true;
    const TsettingsRecord hotCold = FromKFields(GUI_HOTCOLD_LOAD);
    EXPECT_EQ(hotCold.DataType, dtHotColdLoad);
    EXPECT_EQ(hotCold.HotColdLoadValue.Load.ActualUnit, TLoadUnits::KG);
    // Kilograms are not stored but computed from the kilonewtons with 9.81: 10 kN is 10000 N, and
    // 10000 / 9.81 = 1019.3679918...
    EXPECT_DOUBLE_EQ(hotCold.HotColdLoadValue.Load.KGValue, 1019.3679918450560652);
    EXPECT_TRUE(hotCold.HotColdLoadValue.IsCold);
    // K_KN_KG is still true here, so this shows that the imperial flag outranks the choice of
    // kilograms.
    KFields.K_EINH_KZ = true;
    EXPECT_EQ(FromKFields(GUI_LOAD).LoadValue.ActualUnit, TLoadUnits::LBS);

    // "GUI_LOAD", "GUI_HOTCOLD_LOAD" and "GUI_LOAD_H" write one load.
    TsettingsRecord cold = ZeroSettingsRecord();
    cold.DataType = dtHotColdLoad;
    cold.HotColdLoadValue.Load = MakeLoadSetting(TLoadUnits::KN, 7.0, 1573.7, 0).LoadValue;
    // Runs both insertion orders. With loadLast false the hot-cold load is copied second and 7.0
    // stays; with true the plain load comes second and 5.0 stays. The dictionary must therefore
    // keep the order in which keys were added.
    for (const bool loadLast : {false, true}) {
        TSettingsDictionary d;
        if (loadLast)
            d.Add(GUI_HOTCOLD_LOAD, cold);
        d.Add(GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 5.0, 1124.0, 0));
        if (!loadLast)
            d.Add(GUI_HOTCOLD_LOAD, cold);
        CopyAllSettings2Kfields(d);
        EXPECT_EQ(KFields.K_LAST, loadLast ? 5.0 : 7.0);
        EXPECT_EQ(KFields.K_LAST_I, loadLast ? 1124.0 : 1573.7);
    }

    // The hydro-test flag follows the hydro-test load.
    for (const double load : {0.0, 3.5}) {
        CopySetting2Kfield(MakeLoadSetting(TLoadUnits::KN, load, 0, 0), GUI_LOAD_HYDRO);
        EXPECT_EQ(KFields.K_HYDTEST_KZ, load != 0.0);
    }
}

TEST_F(SettingCopyTableTest, PipeDiameterIsMarkedWhenItIsNoStandardOne)
{
    struct Case
    {
        double mm;
        QChar mark;
    };
    // 114.3 is a demo row; 115 falls in its range; the reader hands over
    // diameters with one decimal, so 60.33 never equals its row's 60.3;
    // 1000 is above every row and keeps its value.
    for (const Case c : {Case{114.3, u' '}, Case{60.3, u' '}, Case{115.0, u'S'}, Case{60.33, u'S'}, Case{1000.0, u'S'}}) {
        // Every case passes the same 4.5 inches, so the mark can only come from the millimetres.
        // 115.0 gets 'S' although it lies in a row's range, which shows that the range alone does
        // not make a diameter standard.
        TsettingsRecord r = MakeDistanceSetting(false, QString(), MakeFeetInch(true, 0, 4.5L), c.mm);
        CopySetting2Kfield(r, GUI_PIPE_DIA);
        EXPECT_EQ(KFields.K_RDM, c.mm);
        EXPECT_EQ(KFields.K_RDM_I, 4.5);
        EXPECT_EQ(QChar(KFields.K_RDM_KZ[0]), c.mark) << c.mm;
    }
}

TEST_F(SettingCopyTableTest, LengthsComeBackInTheSupportsUnit)
{
    // The two fields disagree in sign although 38.1 mm is 1.5 inches. Both come back unchanged,
    // which shows that each is read from its own field and neither is converted from the other.
    KFields.K_WEG_Z = 38.1;
    KFields.K_WEG_Z_I = -1.5;
    // No inch text is set for the width, so the reading has to derive one: 254 / 25.4 = 10, shown
    // as 10.00".
    KFields.K_BREITE = 254.0;
    for (const bool imperial : {false, true}) {
        KFields.K_EINH_KZ = imperial;
        const TsettingsRecord move = FromKFields(GUI_MOVE_VERTICAL);
        EXPECT_EQ(move.DistValue.ActualUnit, imperial ? TDimUnits::Unc : TDimUnits::MM);
        EXPECT_EQ(FixedCharsText(move.DistValue.UNCstring), QStringLiteral("-1.50\""));
        // The double is widened instead of written as 38.1L: 38.1 has no exact binary form, so the
        // long double literal would be a slightly different number. -1.5 is exact in both types
        // and needs no cast.
        EXPECT_EQ(move.DistValue.MMvalue, static_cast<long double>(38.1));
        EXPECT_EQ(FeetInch2Inches(move.DistValue.UNCvalue), -1.5L);
        const TsettingsRecord width = FromKFields(GUI_DIM_WIDTH);
        EXPECT_EQ(FixedCharsText(width.DistValue.UNCstring), QStringLiteral("10.00\""));
    }
    // The imperial flag is still true from the last pass of the loop, hence Fahrenheit below; 350
    // °C is 662 °F.
    KFields.K_TEM = 350;
    KFields.K_TEM_I = 662;
    const TsettingsRecord temp = FromKFields(GUI_PIPE_TEMP);
    EXPECT_EQ(temp.TempValue.ActualUnit, TTemperatureUnits::Fahrenheit);
    EXPECT_EQ(SettingToText(temp), QStringLiteral("662 \u00B0F"));

    // Into the support: millimetres and the signed total inches.
    CopySetting2Kfield(MakeDistanceSetting(true, QStringLiteral("-1'-2\""), MakeFeetInch(false, 1, 2), -355.6),
                       GUI_MOVE_DYN_LAT);
    EXPECT_EQ(KFields.K_WEG_DYN_LAT, -355.6);
    // The first argument of MakeFeetInch carries the sign, so false, 1, 2 is -(1 * 12 + 2) = -14
    // inches, which is -355.6 mm. The movement keeps this total as a number.
    EXPECT_EQ(KFields.K_WEG_DYN_LAT_I, -14.0);
    CopySetting2Kfield(MakeDistanceSetting(true, QStringLiteral("1'-0\""), MakeFeetInch(true, 1, 0), 304.8),
                       GUI_DIM_WIDTH);
    // Unlike the movements, the width keeps its inch side as the text that was entered, not as a
    // number of inches.
    EXPECT_EQ(KFields.K_BREITE_I, QStringLiteral("1'-0\""));
}

TEST_F(SettingCopyTableTest, TextsAreTrimmedAndCutToTheirField)
{
    TsettingsRecord r = ZeroSettingsRecord();
    MakeStringSetting(r, QStringLiteral("  H-101/7  "));
    CopySetting2Kfield(r, GUI_HANGER_MARK);
    EXPECT_EQ(FixedCharsText(KFields.K_POS_NR), QStringLiteral("H-101/7"));
    // The seven characters fill indexes 0 to 6. A null at index 7 shows that the trailing blanks
    // were dropped and not copied along.
    EXPECT_EQ(KFields.K_POS_NR[7], u'\0');
    // 40 characters go into a field of 32 and the rest is cut without an error. The other
    // direction does not cut: a K field text too long for the settings record is refused, as a
    // later test shows.
    MakeStringSetting(r, QString(40, u'c'));
    CopySetting2Kfield(r, GUI_CALC_NR);
    EXPECT_EQ(FixedCharsText(KFields.K_CALC_NR), QString(32, u'c'));
    MoveStr2Chars(KFields.K_NR_ANL, QStringLiteral("A1"));
    EXPECT_EQ(SettingToText(FromKFields(GUI_PLANT_NO)), QStringLiteral("A1"));
    EXPECT_EQ(FromKFields(GUI_PLANT_NO).DataType, dtString);
}

// ---------------------------------------------------------------- levels

TEST_F(SettingCopyTableTest, TheLowestLevelIsTheHighestIndexWhateverTheOrder)
{
    Letters("SXHADSAH"); // letter 5 'D': two upper levels
    TSettingsDictionary d;
    // Added from level 3 down to level 1, so level 1 is copied last. The lowest level still has to
    // be taken from index 3, which is what MaxHeightIndex keeps track of; simply letting the last
    // copy win would put 1750.5 there.
    d.Add(GUI_HEIGHT3, MakeDistanceSetting(true, QStringLiteral("4'-0\""), MakeFeetInch(true, 4, 0), 1219.2));
    d.Add(GUI_HEIGHT2, Millimetres(1500));
    d.Add(GUI_HEIGHT1, Millimetres(1750.5));
    CopyAllSettings2Kfields(d);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'\n').toStdString();
    EXPECT_FALSE(KFields.K_ST_E_6);
    EXPECT_EQ(KFields.K_HM_Q_3, 1219.2);
    EXPECT_EQ(KFields.K_HI_Q_F_3, QStringLiteral("4'-0\""));
    EXPECT_EQ(KFields.K_HI_Q_F_2, QString());
    EXPECT_EQ(KFields.K_MHOEHE_UNTEN, QStringLiteral("1219.2"));
    EXPECT_EQ(KFields.K_IHOEHE_UNTEN, QStringLiteral("4'-0\""));
    // With two upper levels, index 2 goes to the right-hand text and index 1 to the left-hand one,
    // in millimetres without trailing zeros.
    EXPECT_EQ(KFields.K_MHOEHE_OBENR, QStringLiteral("1500"));
    EXPECT_EQ(KFields.K_MHOEHE_OBENL, QStringLiteral("1750.5"));
    EXPECT_EQ(MaxHeightIndex, 3);

    // Without letter 5 'D' the second level is no upper level.
    Letters("SXHASSAH");
    // A whole copy sets MaxHeightIndex back to 0 before it starts. Index 2 can therefore become
    // the lowest level here, although index 3 was copied just before.
    TSettingsDictionary single;
    single.Add(GUI_HEIGHT2, Millimetres(900));
    CopyAllSettings2Kfields(single);
    // The single blank is the value the reset leaves, so it shows that no upper level was written.
    EXPECT_EQ(KFields.K_MHOEHE_OBENR, QStringLiteral(" "));
    EXPECT_EQ(KFields.K_MHOEHE_UNTEN, QStringLiteral("900"));

    // Differences switch the support to differences.
    CopySetting2Kfield(Millimetres(250), GUI_DIFF4);
    // One difference value is enough to turn the flag on; the copies of heights above left it off.
    EXPECT_TRUE(KFields.K_ST_E_6);
    EXPECT_EQ(KFields.K_HM_D_4, 250.0);
}

TEST_F(SettingCopyTableTest, ADictionaryFromTheSupportHoldsTheLevelsOfItsMode)
{
    for (const bool differences : {true, false}) {
        KFields.K_ST_E_6 = differences;
        // Both modes hold a value for level 2, and the values differ, so the result tells which of
        // the two fields was read: 120 for differences, 3400 for heights.
        KFields.K_HM_D_2 = 120;
        KFields.K_HM_Q_2 = 3400;
        TSettingsDictionary d;
        BuildSettingsFromKfields(d);
        // The six level names of the mode not in use are left out, which leaves 54. The comparison
        // of the keys below also fixes their order, the order in which a later whole copy will
        // write them.
        EXPECT_EQ(d.Count(), 54);
        QStringList expected;
        for (QStringView name : GuiValueNames())
            if (!(differences ? name.startsWith(GUI_HEIGHT) : name.startsWith(GUI_DIFF)))
                expected << name.toString();
        EXPECT_EQ(d.Keys(), expected);
        TsettingsRecord level = UnknownSettingsRecord();
        ASSERT_TRUE(d.TryGetValue(differences ? GUI_DIFF2 : GUI_HEIGHT2, level));
        EXPECT_EQ(level.DistValue.MMvalue, differences ? 120.0L : 3400.0L);
    }
}

// ---------------------------------------------------------------- choices beside the K fields

TEST_F(SettingCopyTableTest, ChoicesKeptBesideTheSupportRecord)
{
    // A value passes through three stages that need not agree: what is copied in, what the global
    // then holds (read through `stored`) and what a reading returns.
    struct Case
    {
        const char *what;
        QStringView name;
        int value;
        bool usCatalogue;
        std::function<int()> stored;
        int expectedStored;
        int readBack;
    };
    const auto liftOff = [] { return CalcInputs.RollerBearingKind; };
    const auto uBolt = [] { return int(CalcInputs.UBoltMaterialState); };
    // Lift-off is kept as 5 or 3, so 7 comes back as 1. The U-bolt material is kept as one of four
    // states that combine material and catalogue: 4 and 3 read back as 1, 2 and 1 as 0. For the
    // slide plates only a flag is checked as stored, yet the 2 itself comes back, so the number is
    // kept beside the flag.
    const Case cases[] = {
        {"lift-off 7", GUI_RollerBearingLiftOff, 7, false, liftOff, 5, 1},
        {"lift-off 0", GUI_RollerBearingLiftOff, 0, false, liftOff, 3, 0},
        // Stainless in the US catalogue stays stainless when read back.
        {"U-bolt 1, US", GUI_UBOLT_MATERIAL_IDX, 1, true, uBolt, 4, 1},
        {"U-bolt 1", GUI_UBOLT_MATERIAL_IDX, 1, false, uBolt, 3, 1},
        {"U-bolt 0, US", GUI_UBOLT_MATERIAL_IDX, 0, true, uBolt, 2, 0},
        {"U-bolt 5 changes nothing", GUI_UBOLT_MATERIAL_IDX, 5, false, uBolt, 1, 0},
        {"stanchion", GUI_Stanchion, 2, false, [] { return CalcInputs.StanchionIndex; }, 2, 2},
        {"cold clamp base", GUI_CRYO_TYPE, 3, false, [] { return KFields.K_T49G_KZ.toInt(); }, 3, 3},
        {"inlay", GUI_InlayTamberin, 2, false, [] { return KFields.K_INLAYTAMBERIN; }, 2, 2},
        {"slide plates", GUI_SPRING_SUP_PTFE, 2, false, [] { return KFields.K_PTFE_KZ ? 1 : 0; }, 1, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The U-bolt index 5 must leave the state alone, and that shows only against the default
        // of 1, not against what the case before it stored.
        CalcInputs = TCalcInputs();
        KFields.K_KATA_KZ = c.usCatalogue;
        CopySetting2Kfield(MakeIntegerSetting(c.value), c.name);
        EXPECT_EQ(c.stored(), c.expectedStored);
        const TsettingsRecord back = FromKFields(c.name);
        EXPECT_EQ(back.DataType, dtInteger);
        EXPECT_EQ(back.IntValue, c.readBack);
    }
    // A blank mark, which is what a reset support holds, counts as 0 and raises no error.
    KFields.K_T49G_KZ = QStringLiteral(" ");
    EXPECT_EQ(FromKFields(GUI_CRYO_TYPE).IntValue, 0);

    CopySetting2Kfield(MakeBooleanSetting(true), GUI_SPRING_SUP_TELE);
    EXPECT_TRUE(CalcInputs.LowProfileSupport);
    // One record fills two fields: the inlay plate index and the material number.
    CopySetting2Kfield(MakeShearlugInlayPlateSetting(2, 104), GUI_Inlay_Shearlog);
    EXPECT_EQ(KFields.K_INLAYSHEARLOG, 2);
    EXPECT_EQ(KFields.K_SHEAR_LUG_MATERIAL, 104);
    KFields.K_49TEMP_GRAD = 4;
    KFields.K_T49G_KZ = QStringLiteral("X");
    CopySetting2Kfield(MakeIntegerSetting(9), GUI_T49TEMP_GRAD); // read only: nothing written
    EXPECT_EQ(FromKFields(GUI_T49TEMP_GRAD).IntValue, 4);
    KFields.K_LFD_NR = 17;
    KFields.K_NR = 3;
    // Read-only keys take an integer without complaint and write nothing, so a whole copy can
    // carry them. A record of another type is still refused for them, as the refusal tests show.
    CopySetting2Kfield(MakeIntegerSetting(99), GUI_LFD_NR);
    EXPECT_EQ(KFields.K_LFD_NR, 17);
    EXPECT_EQ(FromKFields(GUI_KDN_NR).IntValue, 3);
}

// ---------------------------------------------------------------- connections

TEST_F(SettingCopyTableTest, TopConnections)
{
    NameProfileSeries();
    // Fills the profile fields with values no case expects, so that a field which was cleared can
    // be told from one that was never touched. The cantilever gets 111 and is checked separately,
    // because it follows a rule of its own.
    const auto presetProfile = [] {
        KFields.K_KLM_NR = 9;
        KFields.K_KLM_HH = 9;
        KFields.K_KLM_TXT = QStringLiteral("old");
        TXT_PRF_B = 9;
        TXT_PRF_T = 9;
        SelectedProfileName = QStringLiteral("old");
        KFields.K_TRAGARM_L = 111;
    };
    const auto profileCleared = [] {
        return KFields.K_KLM_NR == 0 && KFields.K_KLM_HH == 0 && KFields.K_KLM_TXT.isEmpty() && TXT_PRF_B == 0 &&
               TXT_PRF_T == 0.0 && SelectedProfileName.isEmpty();
    };

    presetProfile();
    // The record brings a beam and a cantilever of 500, but 7271 is no beam connection. The old
    // profile is cleared and neither value is taken over.
    CopySetting2Kfield(MakeTopConSetting(7271, QStringLiteral("HEB"), 200, 500), GUI_TOP_CON);
    EXPECT_EQ(KFields.K_AN_GEB, 7271);
    EXPECT_TRUE(KFields.K_AUFLAGER_KZ);
    EXPECT_FALSE(KFields.K_OB_ANSCH);
    EXPECT_TRUE(profileCleared());
    EXPECT_EQ(KFields.K_TRAGARM_L, 111) << "only a beam connection takes a cantilever";

    // The two flags are worked out anew from each part: 7271 turns K_AUFLAGER_KZ on, 61 turns it
    // off again and K_OB_ANSCH on.
    CopySetting2Kfield(MakeTopConSetting(61), GUI_TOP_CON);
    EXPECT_TRUE(KFields.K_OB_ANSCH);
    EXPECT_FALSE(KFields.K_AUFLAGER_KZ);

    // A beam the text table does not know (nor a text built to widen a
    // filter): no profile, but the cantilever.
    for (const char *beam : {"HEX", "HEB' OR '1'='1", ""}) {
        presetProfile();
        // left(10) shortens the longest text to HEB' OR '1, quotes included. It has to be compared
        // as plain text and must not match the HEB row.
        CopySetting2Kfield(MakeTopConSetting(76, QString::fromLatin1(beam).left(10), 200, 450), GUI_TOP_CON);
        EXPECT_TRUE(profileCleared()) << beam;
        EXPECT_EQ(KFields.K_TRAGARM_L, 450);
    }

    // A known beam: the profile row of that series and height.
    CopySetting2Kfield(MakeTopConSetting(78, QStringLiteral("HEB"), 200, 300), GUI_TOP_CON);
    // 3 is the number of the HEB row in the text table. Together with the height 200 it finds the
    // profile, which then supplies the name, the width and the thickness.
    EXPECT_EQ(KFields.K_KLM_NR, 3);
    EXPECT_EQ(KFields.K_KLM_HH, 200);
    EXPECT_EQ(KFields.K_KLM_TXT, QStringLiteral("HEB 200"));
    EXPECT_EQ(TXT_PRF_B, 200);
    EXPECT_EQ(TXT_PRF_T, 15.0);
    EXPECT_EQ(SelectedProfileName, QStringLiteral("HEB 200"));
    const TsettingsRecord back = FromKFields(GUI_TOP_CON);
    // The reading puts the record together from several fields: the part from K_AN_GEB, the beam
    // from the profile fields and the cantilever from K_TRAGARM_L.
    EXPECT_EQ(back.TopCon.ConPart, 78);
    EXPECT_EQ(FixedCharsText(back.TopCon.BeamType), QStringLiteral("HEB"));
    EXPECT_EQ(back.TopCon.BeamHeight, 200);
    EXPECT_EQ(back.TopCon.CantileverLength, 300);

    // The height compares with the profile's own height (HEA 200 is 190).
    changeCatalogue(QStringLiteral("UPDATE TXTTAB SET TXT_TEXT = 'HEA' WHERE TXT_KZ = 'PRF' AND TXT_NR = 2"));
    CopySetting2Kfield(MakeTopConSetting(76, QStringLiteral("HEA"), 190, 0), GUI_TOP_CON);
    EXPECT_EQ(KFields.K_KLM_TXT, QStringLiteral("HEA 200"));
    EXPECT_EQ(KFields.K_KLM_HH, 200);
    // Read back, the beam is the one chosen: the height the frames list
    // (190), also for a support that holds only the profile's number and
    // nominal height, as the calculation reads them.
    for (const QString &name : {QStringLiteral("HEA 200"), QString()}) {
        KFields.K_KLM_TXT = name;
        const TsettingsRecord beam = FromKFields(GUI_TOP_CON);
        EXPECT_EQ(FixedCharsText(beam.TopCon.BeamType), QStringLiteral("HEA")) << name.toStdString();
        EXPECT_EQ(beam.TopCon.BeamHeight, 190) << name.toStdString();
    }

    // The profile fields still hold HEA 200 from above. The record comes back without a beam
    // because the connection part decides whether the profile is looked at.
    KFields.K_AN_GEB = 60;
    const TsettingsRecord plain = FromKFields(GUI_TOP_CON);
    EXPECT_EQ(plain.TopCon.BeamHeight, 0);
    EXPECT_EQ(FixedCharsText(plain.TopCon.BeamType), QString());
}

TEST_F(SettingCopyTableTest, BottomConnectionsOfPipeRuns)
{
    struct Case
    {
        QStringView name;
        int part;
        bool without;
        int withoutNr;
        int horType;
        bool lug;
        int readBack;
    };
    // 74 and 60 keep their own number in K_RSRL_OHNE_NR. 66 sets the flag but stores 0, so the
    // flag with number 0 is what reads back as 66. 411 and 41 are told apart by K_HOR_TYP 2 and 1,
    // and 46 by the lug flag.
    const Case cases[] = {
        {GUI_BOTTOM_CON_HORI, 411, false, 0, 2, false, 411}, {GUI_BOTTOM_CON_HORI, 41, false, 0, 1, false, 41},
        {GUI_BOTTOM_CON_HORI, 43, false, 0, 0, false, 43},   {GUI_BOTTOM_CON_HORI, 66, true, 0, 0, false, 66},
        {GUI_BOTTOM_CON_HORI, 74, true, 74, 0, false, 74},   {GUI_BOTTOM_CON_VERT, 46, false, 0, 0, true, 46},
        {GUI_BOTTOM_CON_VERT, 48, false, 0, 0, false, 48},   {GUI_BOTTOM_CON_VERT, 60, true, 60, 0, false, 60},
        {GUI_BOTTOM_CON_VERT, 66, true, 0, 0, false, 66},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toString().toStdString() + " " + std::to_string(c.part));
        // Values another kind of connection would have left. Copying a bottom connection has to
        // clear them, or the support would keep guides, a clamp base and a lift-off that no longer
        // belong to it.
        KFields.K_RLFUEHRUNG_ZHL = 3;
        KFields.K_T49G_KZ = QStringLiteral("2");
        CalcInputs.RollerBearingKind = 5;
        TsettingsRecord r = ZeroSettingsRecord();
        // Both keys fill the same BottomConHori member; only the data type differs, and the
        // reading has to return the one that fits its key.
        r.DataType = c.name == GUI_BOTTOM_CON_HORI ? dtBottomConHori : dtBottomConHoriVert;
        r.BottomConHori.ConPart = c.part;
        CopySetting2Kfield(r, c.name);
        EXPECT_EQ(KFields.K_RSRL_OHNE, c.without);
        EXPECT_EQ(KFields.K_RSRL_OHNE_NR, c.withoutNr);
        EXPECT_EQ(KFields.K_HOR_TYP, c.horType);
        EXPECT_EQ(KFields.K_KNAG_KZ, c.lug);
        EXPECT_EQ(KFields.K_RLFUEHRUNG_ZHL, 0);
        EXPECT_EQ(KFields.K_T49G_KZ, QStringLiteral(" "));
        // 3 is the state that a lift-off of 0 stores, so copying a connection switches lift-off
        // off. A lift-off setting must be copied after the connection to last.
        EXPECT_EQ(CalcInputs.RollerBearingKind, 3);
        const TsettingsRecord back = FromKFields(c.name);
        EXPECT_EQ(back.DataType, r.DataType);
        EXPECT_EQ(back.BottomConHori.ConPart, c.readBack);
    }
    // A part outside the list resets, but leaves the clamp flag.
    KFields.K_RSRL_OHNE = true;
    TsettingsRecord other = ZeroSettingsRecord();
    other.BottomConHori.ConPart = 12;
    CopySetting2Kfield(other, GUI_BOTTOM_CON_HORI);
    // Part 12 raises no error here; the flag simply keeps the value it had.
    EXPECT_TRUE(KFields.K_RSRL_OHNE);
}

TEST_F(SettingCopyTableTest, ClampBaseConnection)
{
    NameProfileSeries();
    TsettingsRecord r = MakeBottomConHoriT49Setting(49, QStringLiteral("701234"), true, true, TClampBaseType::G3,
                                                    QStringLiteral("IPE"), 200);
    // MakeBottomConHoriT49Setting takes neither the eight-digit number nor the guide index, so
    // both are added to the finished record by hand.
    StringArrayOfChar(r.BottomConHoriT49.Type70_8, QStringLiteral("70123401"));
    r.BottomConHoriT49.GuideIdx = 2;
    KFields.K_RSRL_OHNE = true;
    CopySetting2Kfield(r, GUI_BOTTOM_CON_HORI_T49);
    // Guide and lift-off share this one field: with both set it holds 3, while a setting built
    // from the part number alone leaves 0. The reading splits the 3 into the two flags again.
    EXPECT_EQ(KFields.K_RLFUEHRUNG_ZHL, 3);
    EXPECT_EQ(KFields.K_SEITL_FHRG_ZHL, 2);
    EXPECT_EQ(KFields.K_KLM_TXT, QStringLiteral("IPE 200"));
    EXPECT_EQ(KFields.K_KLM_NR, 1);
    EXPECT_FALSE(KFields.K_RSRL_OHNE);
    EXPECT_FALSE(KFields.K_ROHRLAGER_KZ);
    EXPECT_TRUE(KFields.K_PTFE_KZ);
    EXPECT_EQ(KFields.K_T49G_KZ, QStringLiteral("3"));
    // The type-70 numbers have no K field. They are kept in two globals, and the reading below
    // gets them from there, so anything that clears those globals also loses the preselection.
    EXPECT_EQ(PreselectedPartPrefix, QStringLiteral("701234"));
    EXPECT_EQ(PreselectedPartNumber, QStringLiteral("70123401"));

    const TsettingsRecord back = FromKFields(GUI_BOTTOM_CON_HORI_T49);
    const TBottomConHoriT49Record &b = back.BottomConHoriT49;
    EXPECT_EQ(back.DataType, dtBottomConHoriT49);
    EXPECT_EQ(b.ConPart, 49);
    EXPECT_TRUE(b.IsGuide);
    EXPECT_TRUE(b.IsLiftOff);
    EXPECT_EQ(b.BaseType, TClampBaseType::G3);
    EXPECT_EQ(b.GuideIdx, 2);
    EXPECT_EQ(FixedCharsText(b.BeamType), QStringLiteral("IPE"));
    EXPECT_EQ(b.BeamHeight, 200);
    EXPECT_EQ(FixedCharsText(b.Type70), QStringLiteral("701234"));
    EXPECT_EQ(FixedCharsText(b.Type70_8), QStringLiteral("70123401"));

    // Without type-70 part no slide plate; 57 and 99.
    for (const int part : {49, 57, 99}) {
        // The part itself is held in two flags: 99 sets K_RSRL_OHNE, 57 sets K_ROHRLAGER_KZ and 49
        // sets neither. Each copy must therefore clear the flag it does not need, or the reading
        // would return the part copied before.
        CopySetting2Kfield(MakeBottomConHoriT49Setting(part), GUI_BOTTOM_CON_HORI_T49);
        EXPECT_EQ(KFields.K_RSRL_OHNE, part == 99);
        EXPECT_EQ(KFields.K_ROHRLAGER_KZ, part == 57);
        EXPECT_EQ(KFields.K_RLFUEHRUNG_ZHL, 0);
        EXPECT_EQ(FromKFields(GUI_BOTTOM_CON_HORI_T49).BottomConHoriT49.ConPart, part);
    }
    EXPECT_FALSE(KFields.K_PTFE_KZ);
    EXPECT_EQ(PreselectedPartPrefix, QString());
}

TEST_F(SettingCopyTableTest, HangerPreselectionIsRebuiltFromTheHangerTables)
{
    // STA_NRN is the key of the listed hanger, with 1 as its second digit; the other columns hold
    // the six-digit part number for each way the hanger can be used.
    changeCatalogue(QStringLiteral("INSERT INTO HAENGER (STA_NRN, STA_L_NR, STA_L_NR_20, STA_L_NR_25, STA_L_NR_29) "
                                   "VALUES (21123401, '211234', '201234', '251234', '291234')"));
    changeCatalogue(QStringLiteral("INSERT INTO HAENGER_SH (STA_NRN, STA_L_NR, STA_L_NR_20, STA_L_NR_25, STA_L_NR_29) "
                                   "VALUES (21555501, '215555', '205555', '255555', '295555')"));
    // The key of the row above now exists in both tables. 999999 is expected by no case, so it
    // would show at once if the wrong table won.
    changeCatalogue(QStringLiteral("INSERT INTO HAENGER (STA_NRN, STA_L_NR) VALUES (21555501, '999999')"));
    // Two constant-hanger families of one load group and range: the low one
    // (type digit 1) and the standard one (5).
    changeCatalogue(QStringLiteral("INSERT INTO HAENGER (STA_NRN, STA_L_NR, STA_L_NR_20, STA_L_NR_25, STA_L_NR_29) "
                                   "VALUES (11044411, '180444', '191444', '180444', '196444')"));
    changeCatalogue(QStringLiteral("INSERT INTO HAENGER (STA_NRN, STA_L_NR, STA_L_NR_20, STA_L_NR_25, STA_L_NR_29) "
                                   "VALUES (11044415, '110444', '162444', '114444', '161444')"));
    // `key` is what the support holds, `partNo` and `nrn` what the reading has to find. With
    // SXHFSSXH the key 20123401 leads to the row 21123401, which differs only in the second digit,
    // and to its column STA_L_NR_20, 201234. With SXHRSSXH the key 29123401 leads to the same row
    // but to STA_L_NR_29, 291234. Letters that fit no column, as in SXHXSSXX, leave the part
    // number blank and still find the row.
    struct Case
    {
        const char *letters;
        double key;
        const char *partNo;
        int nrn;
    };
    for (const Case c : {Case{"SXHFSSXH", 20123401, "201234", 21123401}, Case{"SXHRSSXH", 29123401, "291234", 21123401},
                         Case{"SXHASSAH", 25123401, "251234", 21123401}, Case{"SXHASSCH", 21123401, "211234", 21123401},
                         // the spring hanger table is read last and wins
                         Case{"SXHFSSXH", 20555501, "205555", 21555501}, Case{"SXHXSSXX", 20123401, "", 21123401},
                         Case{"SXHFSSXH", 20999901, "", 0},
                         // a variant beyond the second digit (hanger on a base
                         // plate): the listed hanger of its load group and range
                         Case{"SXHASSAH", 25423401, "251234", 21123401},
                         // ... of its own family: a standard constant support
                         // on a slide plate, a low one on the steel
                         Case{"SXHRSSXH", 16144415, "161444", 11044415}, Case{"SXHRSSXH", 19644411, "196444", 11044411}}) {
        SCOPED_TRACE(c.letters);
        Letters(c.letters);
        // Set again for every case. A hanger that no table lists, 20999901, reads back with the
        // flag on and the key 0, whereas a support holding no hanger at all has its flag turned
        // off further down.
        KFields.K_VGB_KZ = true;
        KFields.K_STA_NRN = c.key;
        const TsettingsRecord r = FromKFields(HANGER_PRE_SEL);
        EXPECT_EQ(r.DataType, dtHangerPreSel);
        EXPECT_TRUE(r.HangerPreSel.xVGB_KZ);
        // Exactly six characters are taken from the array instead of reading up to a terminator. A
        // missing part number therefore has to compare as six blanks, which leftJustified
        // supplies.
        EXPECT_EQ(QString(reinterpret_cast<const QChar *>(r.HangerPreSel.xHG_VGB_6.data()), 6),
                  QString::fromLatin1(c.partNo).leftJustified(6));
        EXPECT_EQ(r.HangerPreSel.xHG_VGB_8, c.nrn);
        // Reading has a side effect: it also stores the key it found in CalcInputs. Code that only
        // wants to look at the setting still changes the preselection.
        EXPECT_EQ(CalcInputs.PreselectedHangerKey, c.nrn);
    }
    // No hanger chosen: the flag goes off.
    KFields.K_STA_NRN = 0;
    // The returned record is of no interest; the call is made for what it does to K_VGB_KZ.
    FromKFields(HANGER_PRE_SEL);
    EXPECT_FALSE(KFields.K_VGB_KZ);

    TsettingsRecord chosen = ZeroSettingsRecord();
    MakeHangerPreSelSetting(chosen, true, QStringLiteral("201234"), 21123401);
    CopySetting2Kfield(chosen, HANGER_PRE_SEL);
    EXPECT_TRUE(KFields.K_VGB_KZ);
    EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("201234"));
    EXPECT_EQ(CalcInputs.PreselectedHangerKey, 21123401);
}

// ---------------------------------------------------------------- the reset of a whole copy

TEST_F(SettingCopyTableTest, AWholeCopyStartsFromAResetSupport)
{
    struct Case
    {
        const char *letters;
        std::int16_t connection;
    };
    // The reset takes the top connection from the configuration's letters: the three codes
    // beginning with D give 35, the others 0 or 7271. K_AN_GEB starts at 7271, so 35 and 0 can
    // only come from the reset.
    for (const Case c : {Case{"DXHFSSXH", 35}, Case{"DXHYSSXX", 35}, Case{"DXHGSSXX", 35}, Case{"SXHRSLXS", 0},
                         Case{"SXHASSAH", 0}, Case{"CXHASLXH", 7271}, Case{"SXHBSSBS", 7271}}) {
        SCOPED_TRACE(c.letters);
        Letters(c.letters);
        KFields.K_AN_GEB = 7271;
        KFields.K_LAST = 5;
        // Index 30 lies well inside the array, so a reset that cleared just the first entries
        // would be noticed.
        KFields.K_BTL_8[30] = 29210001;
        KFields.K_ANZ[1] = 2;
        KFields.K_Z_MASS = 400;
        KFields.K_BLECH_NR = QStringLiteral("B1");
        KFields.K_KLM_NR = 3; // no input field: kept
        KFields.K_INLAYTAMBERIN = 1;
        CalcInputs.LowProfileSupport = true;
        MaxHeightIndex = 5;
        Uebergabe2.RotateHanger = 1;
        KFields.K_DREHUNG_KH = true;
        MoveStr2Chars(Uebergabe2.MountedHeightText, QStringLiteral("1234"));
        PartList.Count = 3;
        ExtraItemList.Count = 2;
        // The dictionary is empty, so everything checked below is the work of the reset alone.
        CopyAllSettings2Kfields(TSettingsDictionary());
        EXPECT_EQ(KFields.K_AN_GEB, c.connection);
        EXPECT_EQ(KFields.K_LAST, 0.0);
        EXPECT_EQ(KFields.K_BTL_8[30], 0.0);
        EXPECT_EQ(KFields.K_ANZ[1], 0);
        // Not every field goes back to zero: the mass becomes -1, several texts become a single
        // blank, and the mounted height becomes four zeros followed by a blank. Code that asks
        // whether a value was entered has to compare with these.
        EXPECT_EQ(KFields.K_Z_MASS, -1);
        EXPECT_EQ(KFields.K_BLECH_NR, QString());
        EXPECT_EQ(KFields.K_KLM_NR, 3);
        EXPECT_EQ(KFields.K_INLAYTAMBERIN, 0);
        EXPECT_FALSE(CalcInputs.LowProfileSupport);
        EXPECT_EQ(MaxHeightIndex, 0);
        EXPECT_EQ(Uebergabe2.RotateHanger, 0);
        EXPECT_FALSE(KFields.K_DREHUNG_KH);
        EXPECT_EQ(Text(Uebergabe2.MountedHeightText), QStringLiteral("0000 "));
        EXPECT_EQ(Text(Uebergabe2.SuspensionCode), QStringLiteral("  "));
        EXPECT_EQ(Text(KFields.K_RDM_KZ), QStringLiteral(" "));
        EXPECT_EQ(KFields.K_MHOEHE_UNTEN, QStringLiteral(" "));
        EXPECT_EQ(KFields.K_TRAGARM_L_I, QStringLiteral("0"));
        EXPECT_EQ(PreselectedPartPrefix, QStringLiteral(" "));
        EXPECT_EQ(PartList.Count, 0);
        EXPECT_EQ(ExtraItemList.Count, 0);
    }
    // The dictionary's own top connection wins over the configuration's.
    Letters("DXHFSSXH");
    TSettingsDictionary d;
    d.Add(GUI_TOP_CON, MakeTopConSetting(60));
    CopyAllSettings2Kfields(d);
    EXPECT_EQ(KFields.K_AN_GEB, 60);
}

// ---------------------------------------------------------------- refusals

/// Calls counted by the last routine of a test table.
int LastRoutineCalls = 0;

// Takes the place of the table's last routine, counts the call and passes it on, so the copy
// behaves as usual while the test can see whether the loop got to the end. It fetches the routine
// from SettingCopyTable() and not from the altered copy, where position 59 would lead straight
// back here.
bool CountingRollerBearingRoutine(TsettingsRecord &s, QStringView requested, QStringView entry, bool toSetting)
{
    ++LastRoutineCalls;
    return SettingCopyTable()[59].CopyFunc(s, requested, entry, toSetting);
}

TEST_F(SettingCopyTableTest, NamesServedByNoneOrByTwoRoutinesAreRefusedAfterAllRan)
{
    // `auto` makes a copy, so the changes stay in this test and the real table is not touched.
    auto table = SettingCopyTable();
    table[59].CopyFunc = &CountingRollerBearingRoutine;

    LastRoutineCalls = 0;
    EXPECT_EQ(ErrorOf([&] { CopySetting2Kfield(MakeIntegerSetting(1), u"GUI_NOTHING", table); }),
              QStringLiteral("CopySetting2Kfield - Check error: No function resonpds to \"GUI_NOTHING\" !"));
    // The last routine ran although no name matched: the check comes after the whole loop. The
    // counter is not set back, so the next failing copy brings it to 2.
    EXPECT_EQ(LastRoutineCalls, 1);
    EXPECT_EQ(ErrorOf([&] {
                  TsettingsRecord r = ZeroSettingsRecord();
                  CopyKfield2Setting(u"GUI_HEIGHT7", r, table);
              }),
              QStringLiteral("CopyKfield2Setting - Check error: No function resonpds to \"GUI_HEIGHT7\" !"));
    EXPECT_EQ(LastRoutineCalls, 2);

    // A corrupted table serving "GUI_LOAD" at positions 2 and 4: both wrote.
    auto twice = SettingCopyTable();
    // Indexes 1 and 3 counted from 0 are the positions 2 and 4 in the message.
    twice[3] = twice[1];
    twice[59].CopyFunc = &CountingRollerBearingRoutine;
    EXPECT_EQ(ErrorOf([&] { CopySetting2Kfield(MakeLoadSetting(TLoadUnits::KN, 4, 0, 0), GUI_LOAD, twice); }),
              QStringLiteral("CopySetting2Kfield - Check error: Functions with indexes 2, 4 reponds to \"GUI_LOAD\" !"));
    // The value was written before the error was raised. A refusal for a doubled name does not
    // undo the copy, so the caller must not take the error to mean that the support is unchanged.
    EXPECT_EQ(KFields.K_LAST, 4.0);
    EXPECT_EQ(LastRoutineCalls, 3);
    EXPECT_EQ(ErrorOf([&] {
                  TsettingsRecord r = ZeroSettingsRecord();
                  CopyKfield2Setting(GUI_LOAD, r, twice);
              }),
              QStringLiteral("CopyKfield2Setting - Check error: Functions with indexes 2, 4 reponds to \"GUI_LOAD\" !"));

    // A routine under another entry's name fails every copy.
    auto swapped = SettingCopyTable();
    // Only the functions change places, the names stay. Each of the two is now called with an
    // entry name that is not its own and refuses it, whatever key was asked for.
    std::swap(swapped[4].CopyFunc, swapped[5].CopyFunc);
    EXPECT_EQ(ErrorOf([&] { CopySetting2Kfield(MakeIntegerSetting(101), GUI_ABHGNR, swapped); }),
              QStringLiteral("Wrong GuiValueName parameter"));
}

TEST_F(SettingCopyTableTest, RecordsOfTheWrongTypeOrValuesTooLargeAreRefusedNamingTheKey)
{
    // Valid values to start with, so that the checks after the loop can tell a refused write from
    // one that went through.
    KFields.K_A_NR = 101;
    KFields.K_CLD_ISO_IDX = 1;
    const TsettingsRecord load = MakeLoadSetting(TLoadUnits::KN, 1, 0, 0);
    struct Case
    {
        QStringView name;
        TsettingsRecord record;
        const char *error;
    };
    // The messages are compared word for word. Wrong types are reported by the type that was
    // expected, while range errors name the key, the K field and the value. The three range cases
    // aim at fields of 16 bits.
    const Case cases[] = {
        {GUI_DATE, MakeIntegerSetting(1), "Settings data not of type dtDate!"},
        {GUI_ABHGNR, load, "Settings data not of type dtInteger!"},
        {GUI_LFD_NR, load, "Settings data not of type dtXXX!"},
        {GUI_HEIGHT2, load, "Settings data not of type Distance!"},
        {GUI_DIFF5, load, "Settings data not of type Distance!"},
        {GUI_DIM_WIDTH, load, "Settings data not of type dtXXX!"},
        {GUI_COLD_MOVE, load, "Settings data not of type dtDistance!"},
        {GUI_SPRING_SUP_EXT, load, "Settings data not of type dtBoolean!"},
        {GUI_CONSTANT_DESIGN, load, "Settings data not of type dtXXX!"},
        {HANGER_PRE_SEL, load, "Settings data not of type dtHangerPreSel!"},
        {GUI_Inlay_Shearlog, load, "Settings data not of type dtTamberinInlayPlate!"},
        {GUI_TOP_CON, load, "Top connection data not of type dtTopCon!"},
        {GUI_UBOLT_MATERIAL_IDX, load, "Settings data not of type dtXXX!"},
        {GUI_ABHGNR, MakeIntegerSetting(40000), "Range check error: GUI_ABHGNR -> K_A_NR 40000 is outside -32768..32767"},
        {GUI_CRYOISO, MakeIntegerSetting(-40000),
         "Range check error: GUI_CRYOISO -> K_CLD_ISO_IDX -40000 is outside -32768..32767"},
        {GUI_TOP_CON, MakeTopConSetting(70000), "Range check error: GUI_TOP_CON -> K_AN_GEB 70000 is outside -32768..32767"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ErrorOf([&] { CopySetting2Kfield(c.record, c.name); }), QString::fromLatin1(c.error))
            << c.name.toString().toStdString();
    }
    // Cut down to 16 bits, 40000 would turn into 40000 - 65536 = -25536; the field must keep 101
    // instead.
    EXPECT_EQ(KFields.K_A_NR, 101) << "never a wrapped value";
    EXPECT_EQ(KFields.K_CLD_ISO_IDX, 1);

    // An index outside 1..6, reached by calling the routine itself.
    TsettingsRecord level = Millimetres(1);
    // An ordinary copy finds no entry for this name and stops with another message. Passing the
    // name both as the request and as the entry gets past the name match to the index check, and
    // false selects the direction into the support.
    EXPECT_EQ(ErrorOf([&] { SettingCopyTable()[31].CopyFunc(level, u"GUI_HEIGHT7", u"GUI_HEIGHT7", false); }),
              QStringLiteral("Range check error: GUI_HEIGHT7 names no level index 1 to 6"));
    // A text longer than the record's array.
    KFields.K_BREITE_I = QString(60, u'1');
    EXPECT_EQ(ErrorOf([] { FromKFields(GUI_COLD_MOVE); }),
              QStringLiteral("GUI_COLD_MOVE: StringArrayOfChar: Destination array of char too small (Size = 51; "
                             "required = 60) "));
    KFields.K_ST_E_6 = false;
    // 52 characters are just one more than the 51 the record's array holds.
    KFields.K_HI_Q_F_4 = QString(52, u'2');
    EXPECT_EQ(ErrorOf([] { FromKFields(GUI_HEIGHT4); }),
              QStringLiteral("GUI_HEIGHT4: StringArrayOfChar: Destination array of char too small (Size = 51; "
                             "required = 52) "));
    TSettingsDictionary d;
    // The long texts set above are still in KFields. Unlike the copy into the support, which shows
    // a box and goes on, the build lets the first error through to its caller.
    EXPECT_THROW(BuildSettingsFromKfields(d), std::length_error) << "the build catches nothing";
}

TEST_F(SettingCopyTableTest, AWholeCopyShowsEachFailingKeyAndGoesOn)
{
    TSettingsDictionary d;
    d.Add(GUI_ABHGNR, MakeLoadSetting(TLoadUnits::KN, 1, 0, 0));
    d.Add(GUI_LOAD, MakeLoadSetting(TLoadUnits::KN, 5, 0, 0));
    d.Add(u"GUI_UNKNOWN", MakeIntegerSetting(1));
    d.Add(GUI_CRYOISO, MakeIntegerSetting(2));
    CopyAllSettings2Kfields(d);
    // The first and third keys fail and are reported in dictionary order. The second and fourth
    // are copied all the same, as the checks of K_LAST and K_CLD_ISO_IDX below show.
    EXPECT_EQ(Boxes(), (QStringList{"Settings data not of type dtInteger!",
                                    "CopySetting2Kfield - Check error: No function resonpds to \"GUI_UNKNOWN\" !"}));
    ASSERT_EQ(messages.Requests().size(), 2u);
    EXPECT_EQ(messages.Requests()[0].type, mtCustom) << "a plain box";
    EXPECT_EQ(KFields.K_LAST, 5.0);
    EXPECT_EQ(KFields.K_CLD_ISO_IDX, 2);

    // One value added from the support; a key already there is shown and
    // changes nothing.
    messages.Clear();
    KFields.K_LFD_NR = 42;
    TSettingsDictionary single;
    AddLfdNrSetting(single);
    // The support now holds 43, so a second adding that replaced the entry would be seen; 42 has
    // to stay.
    KFields.K_LFD_NR = 43;
    AddLfdNrSetting(single);
    EXPECT_EQ(Boxes(), QStringList{"Duplicates not allowed"});
    TsettingsRecord r = UnknownSettingsRecord();
    ASSERT_TRUE(single.TryGetValue(GUI_LFD_NR, r));
    EXPECT_EQ(r.IntValue, 42);
    AddSettingFromKfields(u"GUI_NONE", single);
    EXPECT_EQ(single.Count(), 1);
    // The unknown name adds one more box to the one for the duplicate, and no entry to the
    // dictionary.
    EXPECT_EQ(Boxes().size(), 2);
}

// ---------------------------------------------------------------- round trips over stored supports

/// A support as the input form leaves it before it is stored. A dictionary
/// built from the support holds all 54 keys, so each bottom connection is
/// copied and the vertical one, copied last, resets what the others set
/// (K_HOR_TYP, K_RLFUEHRUNG_ZHL, the type-70 part): the input form's own
/// dictionary holds only the connection its configuration shows. The
/// supports here have none of those values; the levels' texts
/// K_MHOEHE_* follow the highest index copied and are checked on their own.
struct TDemoSupport
{
    const char *name;
    int configuration;
    // Called after the record was cleared and the user's defaults were loaded, so it needs to
    // state only the values that matter to its support and may override a default.
    std::function<void()> fill;
};

void FillStatic()
{
    KFields.K_LAST = 12.5;
    KFields.K_LAST_I = 2810.15;
    KFields.K_HYDRO_LAST = 18;
    KFields.K_HYDRO_LAST_I = 4046.6;
    KFields.K_HYDTEST_KZ = true;
    KFields.K_RDM = 114.3;
    KFields.K_RDM_I = 4.5;
    KFields.K_DAEMMST = 80;
    KFields.K_DAEMMST_I = 3.15;
    KFields.K_TEM = 350;
    KFields.K_TEM_I = 662;
    KFields.K_WEG_X = 12;
    KFields.K_WEG_X_I = 0.47;
    KFields.K_WEG_Y = -8;
    KFields.K_WEG_Y_I = -0.31;
    KFields.K_WEG_Z = 40;
    KFields.K_WEG_Z_I = 1.57;
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("H-101"));
    MoveStr2Chars(KFields.K_KDN_ZNR, QStringLiteral("ISO-4711-01"));
    MoveStr2Chars(KFields.K_NR_ANL, QStringLiteral("A1"));
    MoveStr2Chars(KFields.K_CALC_NR, QStringLiteral("N 120"));
    // 78 is a beam connection, which is why the profile and the cantilever below survive the copy.
    // Number 3 and height 200 fit the HEB row that NameProfileSeries names; with any other pair
    // the lookup would clear or replace them.
    KFields.K_AN_GEB = 78;
    KFields.K_KLM_NR = 3;
    KFields.K_KLM_HH = 200;
    KFields.K_KLM_TXT = QStringLiteral("HEB 200");
    KFields.K_TRAGARM_L = 300;
    KFields.K_FH_TRV_KZ = true;
    KFields.K_ST_E_6 = false;
    KFields.K_HM_Q_1 = 3000;
    KFields.K_HM_Q_2 = 2500;
    KFields.K_MHOEHE_OBENL = QStringLiteral("3000");
    KFields.K_MHOEHE_UNTEN = QStringLiteral("2500");
    KFields.K_BREITE = 400;
    KFields.K_FH_GLPT_ZHL = 2;
    KFields.K_PTFE_KZ = true;
    KFields.K_CONSTANT_DESIGN_KZ = true;
    KFields.K_INLAYTAMBERIN = 1;
    KFields.K_INLAYSHEARLOG = 2;
    KFields.K_SHEAR_LUG_MATERIAL = 104;
    // For CalcInputs only values that the copy itself would write can come back equal: 3 is what
    // U-bolt material 1 stores outside the US catalogue, and 3 below is what a lift-off of 0
    // stores.
    CalcInputs.UBoltMaterialState = 3;
    CalcInputs.RollerBearingKind = 3;
    KFields.K_ROHRLAGER_KZ = false;
}

void FillDynamic()
{
    KFields.K_EINH_KZ = true;
    KFields.K_LAST = 40;
    KFields.K_LAST_I = 8989.3;
    KFields.K_LAST_DYN_2 = 30;
    KFields.K_LAST_I_DYN_2 = 6742;
    KFields.K_LAST_DYN_3 = 20;
    KFields.K_LAST_I_DYN_3 = 4494.6;
    KFields.K_RDM = 168.3;
    KFields.K_RDM_I = 6.63;
    KFields.K_WEG_X = 25.4;
    KFields.K_WEG_X_I = 1;
    KFields.K_WEG_Y = -50.8;
    KFields.K_WEG_Y_I = -2;
    KFields.K_WEG_DYN_LAT = 10;
    KFields.K_WEG_DYN_LAT_I = 0.39;
    KFields.K_WEG_DYN_HOR = 5;
    KFields.K_WEG_DYN_HOR_I = 0.2;
    MoveStr2Chars(KFields.K_POS_NR, QStringLiteral("SN-7"));
    KFields.K_AN_GEB = 60;
    KFields.K_OB_ANSCH = true;
    KFields.K_ST_E_6 = true;
    // Number and text state the same length, since both are compared after the copy: 609.6 / 25.4
    // = 24 inches = 2'-0".
    KFields.K_HM_D_1 = 609.6;
    KFields.K_HI_D_F_1 = QStringLiteral("2'-0\"");
    KFields.K_HM_D_2 = 304.8;
    KFields.K_HI_D_F_2 = QStringLiteral("1'-0\"");
    // The flag together with 74 is exactly what copying the bottom connection 74 writes, so it
    // reads back as that part and is written the same way again.
    KFields.K_RSRL_OHNE = true;
    KFields.K_RSRL_OHNE_NR = 74;
    KFields.K_CONSTANT_DESIGN_KZ = false;
    KFields.K_ROHRLAGER_KZ = false;
    CalcInputs.RollerBearingKind = 3;
}

void FillCold()
{
    KFields.K_KN_KG = true;
    KFields.K_KALWAR_KZ = true;
    KFields.K_LAST = 8;
    KFields.K_LAST_I = 1798;
    KFields.K_LAST_AXIAL = 2;
    KFields.K_LAST_AXIAL_I = 449.6;
    KFields.K_LAST_LAT = 1.5;
    KFields.K_LAST_LAT_I = 337.2;
    KFields.K_RDM = 88.9;
    KFields.K_TEM = -160;
    KFields.K_TEM_I = -256;
    KFields.K_CLD_ISO_IDX = 2;
    // Copying a bottom connection blanks this mark, so the 1 comes back only because the clamp
    // base key is copied after the connections.
    KFields.K_T49G_KZ = QStringLiteral("1");
    KFields.K_BREITE = 25;
    KFields.K_BREITE_I = QStringLiteral("1\"");
    // With K_RSRL_OHNE off, this flag makes the clamp base connection read back as part 57.
    KFields.K_ROHRLAGER_KZ = true;
    KFields.K_RSRL_OHNE = false;
    KFields.K_ST_E_6 = false;
    KFields.K_HM_Q_1 = 800;
    KFields.K_MHOEHE_OBENL = QStringLiteral("800");
    KFields.K_MHOEHE_UNTEN = QStringLiteral("800");
    CalcInputs.StanchionIndex = 2;
    // Each bottom connection sets this to 3, so the 5 survives only as long as the lift-off key is
    // copied after them.
    CalcInputs.RollerBearingKind = 5;
    CalcInputs.UBoltMaterialState = 1;
}

// GoogleTest finds this through the parameter's namespace and prints the name. Without it a
// failing case would be shown as the raw bytes of the struct.
void PrintTo(const TDemoSupport &support, std::ostream *os)
{
    *os << support.name;
}

// The base is already a fixture, so only the parameter interface is added, not TestWithParam,
// which would bring in a second testing::Test.
class StoredSupportRoundTrip : public SettingCopyTableTest, public ::testing::WithParamInterface<TDemoSupport>
{
};

/// A support's values that the copy table writes, as text (sides of the
/// comparison).
QStringList CopiedValues()
{
    // 17 significant digits tell any two different doubles apart, so comparing the texts is as
    // strict as comparing the numbers.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    const auto chars = [](TConstCharsRef c) { return FixedCharsText(c).trimmed(); };
    const TKFields &k = KFields;
    // The two lists are compared by position, so their length and order must not depend on the
    // support. The position is also what a failure prints: the doubles come first, and value 8,
    // for example, is K_RDM.
    QStringList v;
    for (double x : {k.K_LAST, k.K_LAST_I, k.K_HYDRO_LAST, k.K_HYDRO_LAST_I, k.K_LAST_DYN_3, k.K_LAST_I_DYN_3,
                     k.K_LAST_DYN_2, k.K_LAST_I_DYN_2, k.K_RDM, k.K_RDM_I, k.K_DAEMMST, k.K_DAEMMST_I, k.K_TEM,
                     k.K_TEM_I, k.K_WEG_X, k.K_WEG_X_I, k.K_WEG_Y, k.K_WEG_Y_I, k.K_WEG_Z, k.K_WEG_Z_I,
                     k.K_DAT_BEARB, k.K_BREITE, k.K_WEG_DYN_LAT, k.K_WEG_DYN_LAT_I, k.K_WEG_DYN_HOR,
                     k.K_WEG_DYN_HOR_I, k.K_LAST_AXIAL, k.K_LAST_AXIAL_I, k.K_LAST_LAT, k.K_LAST_LAT_I})
        v << n(x);
    for (int x : {int(k.K_A_NR), int(k.K_AN_GEB), int(k.K_KLM_NR), k.K_KLM_HH, k.K_TRAGARM_L,
                  int(k.K_RLFUEHRUNG_ZHL), int(k.K_SEITL_FHRG_ZHL), int(k.K_RSRL_OHNE_NR), int(k.K_HOR_TYP),
                  k.K_INLAYSHEARLOG, k.K_SHEAR_LUG_MATERIAL, k.K_INLAYTAMBERIN, int(k.K_FH_GLPT_ZHL),
                  int(k.K_CLD_ISO_IDX), k.K_LFD_NR, k.K_NR, CalcInputs.StanchionIndex, CalcInputs.RollerBearingKind,
                  int(CalcInputs.UBoltMaterialState),
                  // a blank clamp-base mark reads back as the number 0
                  k.K_T49G_KZ.trimmed().toInt()})
        v << QString::number(x);
    for (bool x : {k.K_KALWAR_KZ, k.K_HYDTEST_KZ, k.K_AUFLAGER_KZ, k.K_OB_ANSCH, k.K_RSRL_OHNE, k.K_KNAG_KZ,
                   k.K_ROHRLAGER_KZ, k.K_FH_TRV_KZ, k.K_ST_E_6, k.K_ZUG_DRUCK_KZ, k.K_VGB_KZ, k.K_CONSTANT_DESIGN_KZ,
                   k.K_EINH_KZ, k.K_KN_KG, k.K_PTFE_KZ, CalcInputs.LowProfileSupport})
        v << (x ? QStringLiteral("T") : QStringLiteral("F"));
    // Texts compare without the blanks the store pads them with (a blank
    // profile name of a support without beam connection comes back empty).
    v << chars(k.K_POS_NR) << chars(k.K_KDN_ZNR) << chars(k.K_NR_ANL) << chars(k.K_CALC_NR) << k.K_KLM_TXT.trimmed()
      << k.K_BREITE_I;
    // The levels of the support's mode; a metric level carries no feet-inch
    // text (the blank the store keeps comes back empty).
    for (int i = 0; i < 6; ++i) {
        // The six levels are separate fields, not an array; the pointer tables let one loop reach
        // them by index.
        const double *levels[] = {&k.K_HM_Q_1, &k.K_HM_Q_2, &k.K_HM_Q_3, &k.K_HM_Q_4, &k.K_HM_Q_5, &k.K_HM_Q_6};
        const double *diffs[] = {&k.K_HM_D_1, &k.K_HM_D_2, &k.K_HM_D_3, &k.K_HM_D_4, &k.K_HM_D_5, &k.K_HM_D_6};
        const QString *levelTexts[] = {&k.K_HI_Q_F_1, &k.K_HI_Q_F_2, &k.K_HI_Q_F_3,
                                       &k.K_HI_Q_F_4, &k.K_HI_Q_F_5, &k.K_HI_Q_F_6};
        const QString *diffTexts[] = {&k.K_HI_D_F_1, &k.K_HI_D_F_2, &k.K_HI_D_F_3,
                                      &k.K_HI_D_F_4, &k.K_HI_D_F_5, &k.K_HI_D_F_6};
        // Only the fields of the mode in use are listed, because a dictionary holds only those
        // levels. Each level adds a number and a text, twelve entries in either mode.
        v << n(k.K_ST_E_6 ? *diffs[i] : *levels[i]) << (k.K_ST_E_6 ? *diffTexts[i] : *levelTexts[i]).trimmed();
    }
    return v;
}

TEST_P(StoredSupportRoundTrip, EveryCopiedColumnComesBackEqual)
{
    const TDemoSupport &support = GetParam();
    NameProfileSeries();
    ProgramDir = QStringLiteral("/opt/zapra/bin/");
    ClearPartList();
    ClearExtraItems();
    ABHGLesen(support.configuration);
    ClearSupportRecord();
    LoadUserDefaults();
    KFields.K_A_NR = static_cast<std::int16_t>(support.configuration);
    // Has to follow LoadUserDefaults, which would otherwise overwrite what the support states.
    support.fill();
    // The flags the input derives (the user's defaults hold others).
    KFields.K_AUFLAGER_KZ = KFields.K_AN_GEB == 7271;
    KFields.K_OB_ANSCH = KFields.K_AN_GEB == 60 || KFields.K_AN_GEB == 61 || KFields.K_AN_GEB == 63;
    KFields.K_HYDTEST_KZ = KFields.K_HYDRO_LAST != 0;
    KFields.K_PTFE_KZ = KFields.K_FH_GLPT_ZHL > 0;
    // Built from the two numbers as they stand after the defaults and the fill, so it has to come
    // after both.
    KFields.K_F_NR_AUS = ComposeSupportKey(KFields.K_NR, KFields.K_LFD_NR);
    QString error;
    ASSERT_TRUE(SaveSupport(TSupportSaveKind::Overwrite, &error)) << error.toStdString();

    // Set aside because these choices are kept beside the support record; they are put back once
    // the support has been read.
    const TCalcInputs inputs = CalcInputs;
    // Taken before KFields is emptied, since the key text for the reading is made from it.
    const qint64 key = KFields.K_F_NR_AUS;
    // An emptied record makes sure that what is compared later came out of the database and is not
    // left over from the fill.
    KFields = TKFields();
    CurrentSupportKeyText = QString::number(key);
    ReadSupportRecord();
    CalcInputs = inputs;
    // Taken after the reading and not before the saving, so anything the store pads or rounds is
    // already included and the comparison judges the copy table alone.
    const QStringList before = CopiedValues();

    TSettingsDictionary settings;
    BuildSettingsFromKfields(settings);
    EXPECT_EQ(settings.Count(), 54);
    // This resets the support before it copies, so a value that the dictionary does not carry
    // shows up as a difference.
    CopyAllSettings2Kfields(settings);
    EXPECT_TRUE(messages.Requests().empty());
    const QStringList after = CopiedValues();
    // Stops the test if the lengths differ, because the loop uses one index for both lists.
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(after[i], before[i]) << "value " << i;
}

// The three supports cover different modes: metric heights with a beam connection, imperial
// differences, and kilograms with a cold load. The last argument turns each name into a part of
// the test's name, so the names must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Demo, StoredSupportRoundTrip,
                         ::testing::Values(TDemoSupport{"Static", 101, &FillStatic},
                                           TDemoSupport{"Dynamic", 302, &FillDynamic},
                                           TDemoSupport{"Cold", 202, &FillCold}),
                         [](const ::testing::TestParamInfo<TDemoSupport> &p) { return std::string(p.param.name); });

} // namespace
