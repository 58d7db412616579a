// The settings record: its makers, its texts and the fixed-text copy.

#include "common/FormatSettings.h"
#include "data/store/KFields.h"
#include "input/uSettingsDictioaryType.h"

#include <QLocale>

#include "input/InputTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>

namespace {

// Checks the makers that fill a TsettingsRecord, the texts read back from it, the fixed-length
// character copy and the dictionary that holds such records. A typical test sets the global
// KFields or FormatSettings(), builds a record through a maker, then compares its members, its raw
// bytes or the result of SettingToText. Those globals and the default QLocale are shared process
// state, so the fixture resets them before and after a test. Tests of makers that leave old bytes
// alone fill the record with a known pattern first.
class SettingsRecordTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KFields = TKFields();
        FormatSettings() = TFormatSettings();
        QLocale::setDefault(QLocale::c());
    }
    void TearDown() override
    {
        // Repeats the reset from SetUp so that a test which changes the unit flags, the date
        // format or the locale doesn't affect tests of other fixtures running later in the same
        // process.
        KFields = TKFields();
        FormatSettings() = TFormatSettings();
        QLocale::setDefault(QLocale::c());
    }
};

/// The bytes of a record after DataType are all zero.
bool RestIsZero(const TsettingsRecord &r)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(&r);
    // Starts at 1 because DataType is taken to occupy only byte 0; a wider type field would make
    // this check read part of it. Padding bytes are compared too, so setting the members one by
    // one would not be enough to pass.
    for (std::size_t i = 1; i < sizeof r; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

TEST_F(SettingsRecordTest, LoadUnitFollowsTheSupportsUnitFlags)
{
    struct Case
    {
        bool imperial, inKg;
        TLoadUnits unit;
    };
    // The imperial flag wins over the kilogram flag: with both set the unit is LBS. K_KN_KG only
    // chooses between KN and KG when K_EINH_KZ is false.
    for (const Case c : {Case{false, false, TLoadUnits::KN}, Case{false, true, TLoadUnits::KG},
                         Case{true, false, TLoadUnits::LBS}, Case{true, true, TLoadUnits::LBS}}) {
        KFields.K_EINH_KZ = c.imperial;
        KFields.K_KN_KG = c.inKg;
        // The pound value is stored as passed in, while the kilogram value is derived from the kN
        // value: 10 / 0.00981 = 1019.3679918..., where 0.00980665 would give about 1019.716.
        const TsettingsRecord r = MakeLoadSettingKN(10.0, 2248.09);
        EXPECT_EQ(r.DataType, dtLoad);
        EXPECT_EQ(r.LoadValue.ActualUnit, c.unit) << c.imperial << c.inKg;
        EXPECT_EQ(LoadUnitFromFlags(c.imperial, c.inKg), c.unit);
        EXPECT_DOUBLE_EQ(r.LoadValue.KNValue, 10.0);
        EXPECT_DOUBLE_EQ(r.LoadValue.LBSValue, 2248.09);
        // The program's factor is 1 / 0.00981, not 1 / 0.00980665.
        EXPECT_DOUBLE_EQ(r.LoadValue.KGValue, 1019.3679918450560652);
    }
}

TEST_F(SettingsRecordTest, MakersThatClearLeaveNoStrayBytes)
{
    // Two records of one value made over different garbage are equal byte
    // for byte: the maker zero-filled them.
    const TsettingsRecord a = MakeTopConSetting(76, QString(), 300, 250);
    EXPECT_EQ(a.DataType, dtTopCon);
    // A null QString must leave the whole array at NUL, not just its first element, or the byte
    // comparison of equal records below would fail.
    for (char16_t c : a.TopCon.BeamType)
        EXPECT_EQ(c, u'\0');
    EXPECT_EQ(a.TopCon.BeamHeight, 300);
    EXPECT_EQ(a.TopCon.CantileverLength, 250);
    EXPECT_TRUE(SameSettingsBytes(a, MakeTopConSetting(76, QString(), 300, 250)));

    const TsettingsRecord b = MakeTopConSetting(78, QStringLiteral("HEB"), 200);
    EXPECT_EQ(FixedCharsText(b.TopCon.BeamType), QStringLiteral("HEB"));
    // The call leaves out the cantilever length, so this checks its default of 0.
    EXPECT_EQ(b.TopCon.CantileverLength, 0);
    EXPECT_FALSE(b.TopCon.IsGuide);
    EXPECT_EQ(b.TopCon.BaseType, TClampBaseType::Normal);

    // The beam of a bottom connection counts only with its profile text.
    const TsettingsRecord t = MakeBottomConHoriT49Setting(49, QStringLiteral("701234"), true, false,
                                                          TClampBaseType::G3, QString(), 300);
    // A height of 300 was passed, but the profile text is null, so the height is dropped and 0 is
    // stored.
    EXPECT_EQ(t.BottomConHoriT49.BeamHeight, 0);
    EXPECT_EQ(FixedCharsText(t.BottomConHoriT49.Type70), QStringLiteral("701234"));
    EXPECT_EQ(FixedCharsText(t.BottomConHoriT49.Type70_8), QString());
    EXPECT_EQ(t.BottomConHoriT49.GuideIdx, 0);
    EXPECT_EQ(t.BottomConHoriT49.BaseType, TClampBaseType::G3);

    const TsettingsRecord s = MakeShearlugInlayPlateSetting(2, 104);
    EXPECT_EQ(s.ShearlugInlayPlate.TamberinInlayIndex, 2);
    EXPECT_EQ(s.ShearlugInlayPlate.MaterialIndex, 104);

    const TsettingsRecord d =
        MakeDistanceSetting(true, QStringLiteral("3'-3.37\""), MakeFeetInch(true, 3, 3.37L), 1000.0);
    EXPECT_EQ(d.DistValue.ActualUnit, TDimUnits::Unc);
    EXPECT_EQ(FixedCharsText(d.DistValue.UNCstring), QStringLiteral("3'-3.37\""));
    EXPECT_EQ(d.DistValue.UNCvalue.Feet, 3.0L);

    const TsettingsRecord temp = MakeTemperatureSetting(true, 100.0, 212.0);
    EXPECT_EQ(temp.TempValue.ActualUnit, TTemperatureUnits::Fahrenheit);
    // The Kelvin value is not worked out from the 100 degrees Celsius passed in; this maker leaves
    // it at 0.
    EXPECT_EQ(temp.TempValue.KelvinValue, 0.0L);
}

TEST_F(SettingsRecordTest, UnknownRecordIsAllZeroButItsType)
{
    const TsettingsRecord r = UnknownSettingsRecord();
    EXPECT_EQ(r.DataType, dtUnknown);
    // These numbers are pinned because dtUnknown is not the last value: dtHotColdLoad follows it.
    // Inserting a type before them would shift both, and also the table in DataTypeNames.
    EXPECT_EQ(static_cast<int>(dtUnknown), 14);
    EXPECT_EQ(static_cast<int>(dtHotColdLoad), 15);
    EXPECT_TRUE(RestIsZero(r));
}

TEST_F(SettingsRecordTest, MakersThatDoNotClearKeepTheOtherBytes)
{
    TsettingsRecord r = ZeroSettingsRecord();
    // Filling with one repeated byte makes an untouched char16_t read 0x4141 whatever the byte
    // order, so the checks below can tell kept elements from written ones.
    std::memset(static_cast<void *>(&r), 0x41, sizeof r);
    MakeStringSetting(r, QStringLiteral("ab"));
    EXPECT_EQ(r.DataType, dtString);
    EXPECT_EQ(FixedCharsText(r.StringValue), QStringLiteral("ab"));
    EXPECT_EQ(r.StringValue[2], u'\0');
    EXPECT_EQ(r.StringValue[3], char16_t(0x4141)) << "the bytes after the terminator stay";

    std::memset(static_cast<void *>(&r), 0x41, sizeof r);
    // Only the first six characters of the text are stored, "21345678" becoming "213456", and no
    // terminator follows: element 6 still holds the fill pattern. Readers must therefore pass the
    // length 6 themselves, as the QString constructor below does.
    MakeHangerPreSelSetting(r, true, QStringLiteral("21345678"), 21345601);
    EXPECT_EQ(r.DataType, dtHangerPreSel);
    EXPECT_TRUE(r.HangerPreSel.xVGB_KZ);
    EXPECT_EQ(QString(reinterpret_cast<const QChar *>(r.HangerPreSel.xHG_VGB_6.data()), 6), QStringLiteral("213456"));
    EXPECT_EQ(r.HangerPreSel.xHG_VGB_6[6], char16_t(0x4141));
    EXPECT_EQ(r.HangerPreSel.xHG_VGB_8, 21345601);
    // A text shorter than six characters is padded with blanks, not NULs, so "21" also overwrites
    // the "3456" left by the previous call.
    MakeHangerPreSelSetting(r, false, QStringLiteral("21"), 0);
    EXPECT_EQ(QString(reinterpret_cast<const QChar *>(r.HangerPreSel.xHG_VGB_6.data()), 6), QStringLiteral("21    "));

    std::memset(static_cast<void *>(&r), 0x41, sizeof r);
    MakeDateSetting(r, QStringLiteral("no date"));
    EXPECT_EQ(r.DataType, dtDate);
    // Text that is no date still writes the field: the 0x41 pattern is replaced by 0.0 and no
    // exception is thrown.
    EXPECT_EQ(r.Date, 0.0);
}

TEST_F(SettingsRecordTest, TextOf160CharactersIsKeptWithoutTerminator)
{
    // 159 + 1 characters fill StringValue exactly. With "cut" appended, 163 are passed and the
    // last three are dropped silently, unlike the fixed texts of MakeDistanceSetting, which throw
    // when too long. The final 'y' shows that the last element holds text and is not given up for
    // a terminator.
    const QString text = QString(159, u'x') + u'y';
    TsettingsRecord r = ZeroSettingsRecord();
    MakeStringSetting(r, text + QStringLiteral("cut"));
    EXPECT_EQ(r.StringValue[159], u'y');
    EXPECT_EQ(FixedCharsText(r.StringValue), text);
    EXPECT_EQ(SettingToText(r), text);
}

TEST_F(SettingsRecordTest, IntegerFromText)
{
    struct Case
    {
        const char16_t *text;
        int value;
    };
    // Empty text counts as 0, and leading blanks and a plus sign are accepted. The smallest int is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit in an int.
    for (const Case c : {Case{u"", 0}, Case{u"0", 0}, Case{u"42", 42}, Case{u"  -7", -7}, Case{u"+12", 12},
                         Case{u"2147483647", 2147483647}, Case{u"-2147483648", -2147483647 - 1}}) {
        const TsettingsRecord r = MakeIntegerSettingFromText(QString::fromUtf16(c.text));
        EXPECT_EQ(r.DataType, dtInteger);
        EXPECT_EQ(r.IntValue, c.value) << QString::fromUtf16(c.text).toStdString();
    }
    // Blanks are refused after the digits although they are allowed before them. 2147483648 is one
    // above the int range, and the twenty-digit number exceeds 64 bits as well, so a check made
    // only after converting to a 64-bit integer would not be enough.
    for (const char16_t *bad : {u"12a", u"a", u"1 2", u"12 ", u"-", u"2147483648", u"99999999999999999999"}) {
        try {
            MakeIntegerSettingFromText(QString::fromUtf16(bad));
            ADD_FAILURE() << "no error for " << QString::fromUtf16(bad).toStdString();
        } catch (const std::invalid_argument &e) {
            EXPECT_EQ(std::string(e.what()), "'" + QString::fromUtf16(bad).toStdString() + "' is not a valid integer value");
        }
    }
}

TEST_F(SettingsRecordTest, DateInTheProgramsShortDateFormat)
{
    struct Case
    {
        const char *format;
        QChar separator;
        const char16_t *text;
        double date;
    };
    // Dates are day counts from 30 December 1899: 1 January 2015 is 42005, and 15 December 2026 is
    // 4018 + 348 days later, 46371. The two-digit year 26 is read as 2026, and a format without
    // separators works with a null separator. An impossible day, a wrong separator and empty text
    // all give 0.
    for (const Case c : {Case{"dd.mm.yyyy", u'.', u"15.12.2026", 46371}, Case{"dd.mm.yyyy", u'.', u"1.1.2015", 42005},
                         Case{"yyyy-mm-dd", u'-', u"2026-12-15", 46371}, Case{"mm/dd/yy", u'/', u"12/15/26", 46371},
                         Case{"ddmmyyyy", QChar(), u"15122026", 46371}, Case{"dd.mm.yyyy", u'.', u"31.02.2026", 0},
                         Case{"dd.mm.yyyy", u'.', u"15/12/2026", 0}, Case{"dd.mm.yyyy", u'.', u"", 0}}) {
        FormatSettings().ShortDateFormat = QString::fromLatin1(c.format);
        FormatSettings().DateSeparator = c.separator;
        TsettingsRecord r = ZeroSettingsRecord();
        MakeDateSetting(r, QString::fromUtf16(c.text));
        EXPECT_EQ(r.Date, c.date) << c.format << " " << QString::fromUtf16(c.text).toStdString();
    }
}

TEST_F(SettingsRecordTest, SettingToTextOfEveryType)
{
    TsettingsRecord str = ZeroSettingsRecord();
    MakeStringSetting(str, QStringLiteral("P-101"));
    TsettingsRecord hotCold = ZeroSettingsRecord();
    hotCold.DataType = dtHotColdLoad;
    hotCold.HotColdLoadValue.Load.KNValue = 5;
    TsettingsRecord flt = ZeroSettingsRecord();
    flt.DataType = dtFloat;
    // One third has no finite decimal form, so the expected text shows that floats are written
    // with 15 significant digits.
    flt.FloatValue = 1.0 / 3.0;
    TsettingsRecord date = ZeroSettingsRecord();
    MakeDateSetting(date, QStringLiteral("01.01.2015"));
    TsettingsRecord badUnit = MakeDistanceSetting(false, QString(), MakeFeetInch(true, 0, 0), 1);
    // An unhandled unit in a known data type gives empty text, which differs from the "Unknown
    // data type" returned for types without a text.
    badUnit.DistValue.ActualUnit = static_cast<TDimUnits>(7);

    struct Case
    {
        TsettingsRecord record;
        const char16_t *text;
    };
    // The numbers within a load or temperature record differ, so printing the value of the wrong
    // unit would show up, for example 12.5 instead of 2810.15 for pounds. Hot and cold loads,
    // dates and connection records have no text form even when they hold data.
    const Case cases[] = {
        {MakeDistanceSetting(false, QString(), MakeFeetInch(true, 0, 0), 114.3), u"114.3 mm"},
        // In feet and inches the text as entered, not a conversion of MMvalue.
        {MakeDistanceSetting(true, QStringLiteral("4'-6\""), MakeFeetInch(true, 4, 6), 1.0), u"4'-6\""},
        {badUnit, u""},
        {MakeLoadSetting(TLoadUnits::KN, 12.5, 2810, 1274), u"12.5 kN"},
        {MakeLoadSetting(TLoadUnits::LBS, 12.5, 2810.15, 1274), u"2810.15 Lbs"},
        {MakeLoadSetting(TLoadUnits::KG, 12.5, 2810, 1274.2), u"1274.2 kg"},
        {MakeTemperatureSetting(false, 350, 662), u"350 \u00B0C"},
        {MakeTemperatureSetting(true, 350, 662), u"662 \u00B0F"},
        {MakeTemperatureSetting(TTemperatureUnits::Kelvin, 0, 32, 273.15), u"273.15 K"},
        {MakeBooleanSetting(true), u"True"},
        {MakeBooleanSetting(false), u"False"},
        {MakeIntegerSetting(-42), u"-42"},
        {flt, u"0.333333333333333"},
        {str, u"P-101"},
        {hotCold, u"Unknown data type"},
        {MakeTopConSetting(76), u"Unknown data type"},
        {date, u"Unknown data type"},
        {UnknownSettingsRecord(), u"Unknown data type"},
        {MakeShearlugInlayPlateSetting(1, 2), u"Unknown data type"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SettingToText(c.record), QString::fromUtf16(c.text)) << DataTypeName(c.record.DataType).toStdString();
}

TEST_F(SettingsRecordTest, NumbersUseTheProgramsDecimalSeparator)
{
    // Only the locale changes here, after SetUp has already reset FormatSettings(), yet a comma is
    // expected: a separator that has not been set follows the current default locale. Setting
    // DecimalSeparator below then overrides the German locale.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(SettingToText(MakeDistanceSetting(false, QString(), MakeFeetInch(true, 0, 0), 12.5)),
              QStringLiteral("12,5 mm"));
    FormatSettings().DecimalSeparator = u'.';
    EXPECT_EQ(SettingToText(MakeLoadSetting(TLoadUnits::KN, 0.25, 0, 0)), QStringLiteral("0.25 kN"));
}

TEST_F(SettingsRecordTest, DataTypeNames)
{
    // The position in this table is the numeric value of the type, so dtUnknown stands at 14,
    // before dtHotColdLoad.
    const char *names[] = {"dtDistance",      "dtLoad",         "dtTemperature",        "dtBoolean",
                           "dtInteger",       "dtFloat",        "dtString",             "dtTopCon",
                           "dtDate",          "dtHangerPreSel", "dtShearlugInlayPlate", "dtBottomConHori",
                           "dtBottomConHoriT49", "dtBottomConHoriVert", "dtUnknown",     "dtHotColdLoad"};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(DataTypeName(static_cast<TSettingsAllDataTypes>(i)), QString::fromLatin1(names[i]));
}

TEST_F(SettingsRecordTest, FixedTextsLongerThanTheirArrayAreRefused)
{
    try {
        // The feet-and-inch text is checked for length even though the record is metric. The limit
        // is 51 characters with no room kept for a terminator, so 51 are stored and read back in
        // full further down, and 52 throw.
        MakeDistanceSetting(false, QString(52, u'1'), MakeFeetInch(true, 0, 0), 0);
        ADD_FAILURE() << "52 characters taken";
    } catch (const std::runtime_error &e) {
        EXPECT_STREQ(e.what(), "StringArrayOfChar: Destination array of char too small (Size = 51; required = 52) ");
    }
    EXPECT_THROW(MakeTopConSetting(76, QStringLiteral("12345678901"), 0), std::runtime_error);
    const TsettingsRecord full = MakeDistanceSetting(false, QString(51, u'1'), MakeFeetInch(true, 0, 0), 0);
    EXPECT_EQ(FixedCharsText(full.DistValue.UNCstring), QString(51, u'1'));
}

TEST_F(SettingsRecordTest, CopyTrimmedChars)
{
    struct Case
    {
        const char16_t *source; ///< '#' stands for NUL
        int targetSize;
        const char16_t *target; ///< '#' stands for NUL
    };
    const auto chars = [](const char16_t *text) {
        // Building the string from a pointer stops at the first NUL, so a NUL inside the test text
        // needs the '#' placeholder, swapped in afterwards.
        std::u16string s(text);
        for (char16_t &c : s)
            if (c == u'#')
                c = u'\0';
        return s;
    };
    // Blanks are trimmed at both ends but kept inside, and a NUL ends the source, so "abc#xyz"
    // yields "abc". The unused rest of the target becomes NUL, while a text that is too long is
    // cut to the target size without a terminator or an error.
    for (const Case c : {Case{u"  ab  ", 5, u"ab###"}, Case{u"abc#xyz", 5, u"abc##"}, Case{u"abcdefg", 5, u"abcde"},
                         Case{u"   ", 3, u"###"}, Case{u" a b ", 3, u"a b"}, Case{u"", 2, u"##"}}) {
        std::u16string source = chars(c.source);
        // The '?' fill exposes target elements that the copy fails to write.
        std::u16string target(static_cast<std::size_t>(c.targetSize), u'?');
        CopyTrimmedChars(TConstCharsRef(source.data(), source.size()), TCharsRef(target.data(), target.size()));
        EXPECT_EQ(target, chars(c.target)) << QString::fromUtf16(c.source).toStdString();
    }
}

TEST_F(SettingsRecordTest, DictionaryKeepsItsOrderAndRefusesDuplicates)
{
    TSettingsDictionary d;
    d.Add(GUI_HEIGHT3, MakeIntegerSetting(3));
    d.Add(GUI_HEIGHT2, MakeIntegerSetting(2));
    d.Add(GUI_ABHGNR, MakeIntegerSetting(101));
    EXPECT_EQ(d.Keys(), (QStringList{"GUI_HEIGHT3", "GUI_HEIGHT2", "GUI_ABHGNR"}));
    // The refused Add must leave the stored record alone; the lookup below still finds 2, not 9.
    EXPECT_THROW(d.Add(GUI_HEIGHT2, MakeIntegerSetting(9)), std::runtime_error);
    TsettingsRecord r = UnknownSettingsRecord();
    ASSERT_TRUE(d.TryGetValue(GUI_HEIGHT2, r));
    EXPECT_EQ(r.IntValue, 2);
    // Replacing the value of an existing key keeps its place, so GUI_HEIGHT3 is still first in the
    // key list.
    d.AddOrSetValue(GUI_HEIGHT3, MakeIntegerSetting(33));
    d.Remove(GUI_HEIGHT2);
    EXPECT_EQ(d.Keys(), (QStringList{"GUI_HEIGHT3", "GUI_ABHGNR"}));
    // Looks up the key that stood behind the removed one, which would fail if removal left stale
    // positions for later entries.
    ASSERT_TRUE(d.TryGetValue(GUI_ABHGNR, r));
    EXPECT_EQ(r.IntValue, 101);
    EXPECT_FALSE(d.TryGetValue(u"gui_abhgnr", r)) << "keys are case-sensitive";
    EXPECT_EQ(GuiValueNames().size(), 60u);
    // Fixes positions as well as the count, so adding, removing or reordering names in the list
    // has to be matched here.
    EXPECT_EQ(GuiValueNames()[25], GUI_DIFF1);
    EXPECT_EQ(GuiValueNames()[59], GUI_RollerBearingLiftOff);
}

} // namespace
