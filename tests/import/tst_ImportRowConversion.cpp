// Rows of the import grid converted into the support record over a fresh
// catalogue, in the C locale and in a German one: configuration numbers,
// pipe slope, loads, lengths and feet-inch texts, temperatures, pipe
// diameters, connection codes, axes, and the row messages.

#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "data/store/uSupportRecordStore.h"
#include "import/ImportConsts.h"
#include "import/ImportOpt.h"
#include "import/ImportRowConversion.h"
#include "support/DataModulesFixture.h"

#include <QLocale>

#include <functional>
#include <limits>
#include <utility>
#include <vector>


namespace {

using TCells = std::vector<std::pair<const char *, const char *>>;

// Fixture that runs each test twice, with false for the C locale and true for the German one.
// convert() builds a grid row and the table saying which cell holds which field, hands both to the
// converter, and the tests read the result from the global support record and the converter's
// messages. The record, the calculation inputs, the import options and the default locale are
// shared by the whole program, so TearDown returns them to their initial state.
class ImportRowConversion : public zapra::test::DataModulesFixture, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        DataModulesFixture::SetUp();
        german = GetParam();
        // Set before the options are reset and the run is started, so that both already see the
        // locale of the run.
        QLocale::setDefault(german ? QLocale(QLocale::German, QLocale::Germany) : QLocale::c());
        ResetImportOptions();
        converter.StartRun();
    }

    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        ResetImportOptions();
        // Both are globals; a value left here would show up in the next test.
        KFields = TKFields{};
        CalcInputs = TCalcInputs{};
        DataModulesFixture::TearDown();
    }

    /// A number text in the locale of the run ("12.5" -> "12,5").
    QString local(const char *text) const
    {
        // Replaces every point, so it suits number texts only. convert() sends each cell through
        // it but leaves the captions alone, as "Config. No" has a point of its own.
        QString s = QString::fromUtf8(text);
        if (german)
            s.replace(QLatin1Char('.'), QLatin1Char(','));
        return s;
    }

    /// Converts one row whose cells are given by caption, after the reset
    /// the batch makes before each row.
    void convert(const TCells &cells, bool imperialUser = false)
    {
        // Cleared before each row, so that a field the row does not give cannot keep the value of
        // the row before.
        ClearSupportRecord();
        ClearConfigurationRecord();
        // "000000" and key 0 mean that no hanger is preselected; a row with a wrong hanger type
        // must end with the same number.
        CalcInputs.PreselectedHangerPartNo = QStringLiteral("000000");
        CalcInputs.PreselectedHangerKey = 0;
        KFields.K_EINH_KZ = imperialUser;
        // Two cells come before the data, so the first given cell gets index 2. That leaves 0 in
        // the column table free for fields the row does not have.
        QStringList row{QStringLiteral("1"), QStringLiteral("true")};
        std::array<int, 122> columns{};
        for (const auto &[caption, text] : cells) {
            const int field = ImportFieldIndex(QString::fromUtf8(caption));
            // Index 0 means an unknown caption. A misspelt one would otherwise silently write to
            // the first slot.
            ASSERT_NE(field, 0) << caption;
            // The size before appending is the index the cell is about to get.
            columns[static_cast<std::size_t>(field)] = static_cast<int>(row.size());
            row << local(text);
        }
        converter.ConvertImportRow(row, columns);
    }

    bool german = false;
    TImportRowConverter converter;
};

const QString rangeMessage =
    QStringLiteral("Support configuration number are allowed between 1 and 99 or 101 and 399 only!");

} // namespace

// The letter picks the hundred: S12 gives 112, C5 gives 205, Y7 gives 307, and a bare 12 counts as
// S. A number that already has its hundred is taken as it is, but a letter from another group
// (S203, Y102) is refused. The flags follow the letter even then: Y102 gives number 0 with the Y
// flag already cleared.
TEST_P(ImportRowConversion, ConfigurationNumbers)
{
    const struct
    {
        const char *text;
        int number;
        bool cold, staticOrCold;
        QStringList messages;
    } cases[] = {
        {"S12", 112, false, true, {}},       {"s 12", 112, false, true, {}}, {"12", 112, false, true, {}},
        {"C5", 205, true, true, {}},         {"Y7", 307, false, false, {}},  {"X12", 0, false, true, {QStringLiteral("nonum_K_A_NR")}},
        // The program's own numbers, as the form and the configuration list
        // name them, with or without their group's letter.
        {"102", 102, false, true, {}},       {"104", 104, false, true, {}},  {"S150", 150, false, true, {}},
        {"C 203", 203, true, true, {}},      {"303", 303, false, false, {}},
        // Numbers that name no configuration: none, never another one.
        {"S0", 0, false, true, {rangeMessage}},   {"100", 0, false, true, {rangeMessage}},
        {"400", 0, false, true, {rangeMessage}},  {"S203", 0, false, true, {rangeMessage}},
        {"Y102", 0, false, false, {rangeMessage}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        convert({{"Config. No", c.text}});
        EXPECT_EQ(KFields.K_A_NR, c.number);
        EXPECT_EQ(KFields.K_S_CS_KZ, c.cold);
        EXPECT_EQ(KFields.K_S_Y_KZ, c.staticOrCold);
        EXPECT_EQ(converter.Messages, c.messages);
    }
    // A row without a configuration cell gets 101.
    convert({});
    EXPECT_EQ(KFields.K_A_NR, 101);
}

// The direction of the pipe overrides the configuration in the row: "20" alone would give 120. A
// rise of 52 over 1000 is about 3 degrees and counts as horizontal (113); a purely vertical pipe
// gives 132, or 135 with one hanger. A pipe running along Y is also turned by 90.
TEST_P(ImportRowConversion, PipeSlope)
{
    const struct
    {
        const char *dx, *dy, *dz, *hangers;
        int number;
        double turn;
        QStringList messages;
    } cases[] = {
        {"1000", "0", "52", nullptr, 113, 0, {}},
        {"0", "0", "1000", nullptr, 132, 0, {}},
        {"0", "0", "1000", "1", 135, 0, {}},
        {"0", "1000", "10", nullptr, 113, 90, {}},
        // 4.0005 degrees with the constant 3.14 (3.998 with pi): outside.
        {"0", "10000", "699", nullptr, 0, 0, {QStringLiteral("Pipe slope outside permissble range (> 4\u00b0)")}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.dx, c.dy, c.dz).toStdString());
        TCells cells{{"Delta_X_Pipe", c.dx}, {"Delta_Y_Pipe", c.dy}, {"Delta_Z_Pipe", c.dz}, {"Config. No", "20"}};
        // A null pointer leaves the column out of the row altogether, which is not the same as an
        // empty cell.
        if (c.hangers)
            cells.push_back({"Qty_Hgs", c.hangers});
        convert(cells);
        EXPECT_EQ(KFields.K_A_NR, c.number);
        EXPECT_EQ(KFields.K_DREH_Z, c.turn);
        EXPECT_EQ(converter.Messages, c.messages);
    }
    // A direction too large for the integer arithmetic is refused with a
    // reason, never wrapped round.
    EXPECT_THROW(convert({{"Delta_X_Pipe", "60000"}, {"Delta_Y_Pipe", "0"}, {"Delta_Z_Pipe", "0"}}),
                 EImportConversionError);
}

TEST_P(ImportRowConversion, LoadsAndTheirUnits)
{
    // Both signs are dropped, but only the main load reports it; the axial load becomes 3 without
    // a message.
    convert({{"Load", "-12.5"}, {"Load_Axial_h", "-3"}});
    EXPECT_DOUBLE_EQ(KFields.K_LAST, 12.5);
    EXPECT_DOUBLE_EQ(converter.AxialLoadH, 3);
    EXPECT_EQ(converter.Messages, QStringList{QStringLiteral("neg_K_Last")});

    // The unit of the file and the unit of the user are independent. This option makes 1000 pounds
    // into 4.45 kN, while the pounds field stays 0 because the user is metric.
    ImpOpt_FeetInchInput = true;
    convert({{"Load", "1000"}});
    EXPECT_DOUBLE_EQ(KFields.K_LAST, 4.45);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_I, 0);
    ImpOpt_FeetInchInput = false;
    // Now the file is metric and the user imperial: 10 kN stays as it is and the pounds field is
    // filled with 2247.3.
    convert({{"Load", "10"}}, true);
    EXPECT_DOUBLE_EQ(KFields.K_LAST, 10);
    EXPECT_DOUBLE_EQ(KFields.K_LAST_I, 2247.3);
    convert({{"Load", "ten"}});
    EXPECT_EQ(converter.Messages, QStringList{QStringLiteral("nonum_K_Last")});
}

TEST_P(ImportRowConversion, LengthsAndFeetInchTexts)
{
    ImpOpt_FeetInchInput = true;
    // 10 feet 6 inches are 126 inches, times 25.4 is 3200.4, stored as 3200. Rounding a converted
    // text raises no message, unlike the 10.4 below.
    convert({{"DIM 1", "10'-6\""}});
    EXPECT_EQ(KFields.K_HM_D_1, 3200);
    EXPECT_TRUE(converter.Messages.isEmpty()) << converter.Messages.join(QLatin1Char('|')).toStdString();
    // 150.5 inches make 3822.7 mm, stored as 3823. For an imperial user the text is kept too, with
    // the fraction 1/2 written as a decimal in the run's locale.
    convert({{"DIM 1", "12'-6 1/2\""}}, true);
    EXPECT_EQ(KFields.K_HM_D_1, 3823);
    EXPECT_EQ(KFields.K_HI_D_F_1, local("12'-6.5\""));
    ImpOpt_FeetInchInput = false;
    convert({{"DIM 1", "10.4"}});
    EXPECT_EQ(KFields.K_HM_D_1, 10);
    // The user is metric here, so the feet-inch text stays at zero and is not derived from the 10
    // mm.
    EXPECT_EQ(KFields.K_HI_D_F_1, local("0'-0.0\""));
    EXPECT_EQ(converter.Messages, QStringList{QStringLiteral("round_K_HM_D1")});
    // The sign of DIM 1 is not lost: the length is stored as 500, and the minus changes the
    // configuration from 120 to 129 and sets the mark.
    convert({{"DIM 1", "-500"}, {"Config. No", "20"}});
    EXPECT_EQ(KFields.K_HM_D_1, 500);
    EXPECT_EQ(KFields.K_A_NR, 129);
    EXPECT_TRUE(KFields.K_ST_E_6);
}

TEST_P(ImportRowConversion, Temperatures)
{
    const QString outOfBounds = QStringLiteral("Temperature value out of bounds! Reset to 0\u00b0C (32\u00b0F)");
    // The highest of the given temperatures counts, whichever column it stands in.
    convert({{"Temp9", "120"}, {"Temp8", "80"}, {"Temp", "90"}});
    EXPECT_EQ(KFields.K_TEM, 120);
    convert({{"Temp", "700"}});
    EXPECT_EQ(KFields.K_TEM, 0);
    // The Fahrenheit field follows the reset to 0 degrees Celsius, so it reads 32.
    EXPECT_EQ(KFields.K_TEM_I, 32);
    EXPECT_EQ(converter.Messages, QStringList{outOfBounds});
    convert({{"Temp", "-20"}});
    EXPECT_EQ(KFields.K_TEM, 0);
    // 100 degrees Celsius times 1.8 plus 32 gives 212.
    convert({{"Temp", "100"}}, true);
    EXPECT_EQ(KFields.K_TEM_I, 212);
}

TEST_P(ImportRowConversion, PipeDiameters)
{
    // 115 is no pipe diameter of the catalogue; the row gets 114.3, which is 4.5 inches.
    convert({{"Pipe", "115"}});
    EXPECT_DOUBLE_EQ(KFields.K_RDM, 114.3);
    EXPECT_DOUBLE_EQ(KFields.K_RDM_I, 4.5);
    EXPECT_FALSE(KFields.K_RSRL_OHNE);
    // A diameter of 0 is accepted and means a support without a pipe clamp.
    convert({{"Pipe", "0"}});
    EXPECT_TRUE(KFields.K_RSRL_OHNE);
}

TEST_P(ImportRowConversion, ConnectionsAndClamps)
{
    convert({{"Top Con", "42"}});
    EXPECT_EQ(KFields.K_AN_GEB, 75);
    EXPECT_EQ(converter.Messages, QStringList{QStringLiteral("Wrong number top con (42) -> type 75 as default")});
    // 7271 also ends at type 75, but as a valid code: it sets a flag of its own and gives no
    // message, where 42 above fell back to 75 with one.
    convert({{"Top Con", "7271"}});
    EXPECT_EQ(KFields.K_AN_GEB, 75);
    EXPECT_TRUE(KFields.K_AUFLAGER_KZ);
    EXPECT_TRUE(converter.Messages.isEmpty());
    // Three wrong values in one row: each gets its default and its own message, and none stops the
    // others. The wrong clamp type 47 still switches the clamp on.
    convert({{"Botton Con", "62"}, {"Qty", "0"}, {"V_Cl_Type", "47"}});
    EXPECT_EQ(KFields.K_RSRL_OHNE_NR, 60);
    EXPECT_EQ(KFields.K_ABHG_ANZ, 1);
    EXPECT_TRUE(KFields.K_KNAG_KZ);
    EXPECT_EQ(converter.Messages, (QStringList{QStringLiteral("Wrong number botton con -> type 60 as default"),
                                               QStringLiteral("Quantity of supports reset to one"),
                                               QStringLiteral("Wrong vertical clamp type, use type 46 as default !")}));
    // An empty cell means no vertical clamp, not a wrong type, so there is no message.
    convert({{"V_Cl_Type", ""}});
    EXPECT_FALSE(KFields.K_KNAG_KZ);
    EXPECT_TRUE(converter.Messages.isEmpty());
}

TEST_P(ImportRowConversion, AFileWithYUp)
{
    // Both settings are needed: the axis has to come from the file, and the file has to have Y
    // pointing up.
    ImpOpt_AxisFromFile = true;
    ImpOpt_ZAxisUp = false;
    // The two movements change places and keep their signs, while the Z coordinate becomes Y with
    // its sign turned: 1000 gives -1000.
    convert({{"Move Y", "5"}, {"Move Z", "2"}, {"Z_Coor", "1000"}});
    EXPECT_EQ(KFields.K_WEG_Y, 2);
    EXPECT_EQ(KFields.K_WEG_Z, 5);
    EXPECT_EQ(KFields.K_KOOR_Y, -1000);
    EXPECT_EQ(KFields.K_KRZ_BEZ_V, QStringLiteral("+Y"));
    // Only one of the two movements: the one without its source is 0.
    convert({{"Move Y", "5"}});
    EXPECT_EQ(KFields.K_WEG_Y, 0);
}

TEST_P(ImportRowConversion, TheUpperRightLevelFollowsTheRowsOwnConfiguration)
{
    // A row of configuration 103 (letter 5 "D") after one of 101: the level
    // goes to the upper right, decided by this row's configuration.
    convert({{"Config. No", "1"}, {"Elev 2/R", "2500"}});
    EXPECT_EQ(KFields.K_MHOEHE_UNTEN, QStringLiteral("2500"));
    EXPECT_TRUE(KFields.K_MHOEHE_OBENR.trimmed().isEmpty());
    ABHGLesen(101);
    convert({{"Config. No", "3"}, {"Elev 2/R", "2500"}});
    // Confirms that the configuration now loaded really has the D in fifth place; without it the
    // two checks below would prove nothing about the upper right level.
    ASSERT_EQ(ConfigurationLetter(5), u'D');
    EXPECT_EQ(KFields.K_MHOEHE_OBENR, QStringLiteral("2500"));
    EXPECT_TRUE(KFields.K_MHOEHE_UNTEN.trimmed().isEmpty());
}

// Gives 42 columns a text they cannot use. Messages must neither be capped nor merged: at least 42
// have to arrive, and the nine temperature columns produce the same one nine times.
TEST_P(ImportRowConversion, EveryMessageOfARowIsKept)
{
    TCells cells;
    const char *const many[] = {"DIM 1", "Load", "Hydro Load", "DIM 2", "DIM 3", "DIM 4", "Elev 1/L", "Elev 3", "Elev 4",
                                "Elev 5", "Move X", "Pipe", "Insul", "Rot_Z_Turn", "Width", "Top Con", "Temp9",
                                "Temp8", "Temp7", "Temp6", "Temp5", "Temp4", "Temp3", "Temp2", "Temp",
                                "Load_Axial_h", "Load_Axial_l", "Config. No", "FDIFF", "BEWEGBER", "Qty",
                                "Botton Con", "Stanchion Feet att.", "Clamp base type", "Type 11/25 feet/plate",
                                "V_Cl_Type", "Hng_Type", "Def_Axis_H", "Def_Axis_L", "Def_Axis_V", "Move Y",
                                "Move Z"};
    for (const char *caption : many)
        cells.push_back({caption, QByteArray(caption).startsWith("Def_Axis") ? "xyz" : "x?"});
    convert(cells);
    EXPECT_GT(converter.Messages.size(), 41);
    EXPECT_EQ(converter.Messages.count(QStringLiteral("noNum_K_TEM")), 9);
}

TEST_P(ImportRowConversion, HangerPreselection)
{
    // The type is only the beginning of the part number; the catalogue supplies the rest and the
    // key.
    convert({{"Hng_Type", "1101"}});
    EXPECT_TRUE(KFields.K_VGB_KZ);
    EXPECT_TRUE(CalcInputs.PreselectedHangerPartNo.startsWith(QStringLiteral("1101")));
    EXPECT_NE(CalcInputs.PreselectedHangerKey, 0);
    // An unknown type leaves the preselection as convert() reset it, so the automatic choice
    // remains in force.
    convert({{"Hng_Type", "9999"}});
    EXPECT_FALSE(KFields.K_VGB_KZ);
    EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("000000"));
    EXPECT_EQ(converter.Messages,
              QStringList{QStringLiteral("Wrong hanger pre selection, use automatic hanger selection !")});
}

// The names generated for the parameter make a failure show at once which locale it belongs to.
INSTANTIATE_TEST_SUITE_P(Locales, ImportRowConversion, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &locale) { return locale.param ? "German" : "C"; });

// The result code tells which part was at fault: 1 for a text without feet that is no number, 2
// for the feet, 3 for the inches, including a fraction with denominator 0. A number without any
// marks is read as inches, and feet without inches are complete.
TEST(ImportNumbers, FeetInchTextsAndConversions)
{
    const struct
    {
        const char *text;
        int result;
        double inches;
        int feet;
    } cases[] = {{"12'-6 1/2\"", 0, 6.5, 12}, {"6.5\"", 0, 6.5, 0}, {"12'-", 0, 0, 12}, {"7.25", 0, 7.25, 0},
                 {"x", 1, 0, 0},              {"a'-6\"", 2, 0, 0},   {"1'-b\"", 3, 0, 0}, {"1'-6 1/0\"", 3, 0, 0}};
    for (const auto &c : cases) {
        // Both start at -1, which no valid case gives, so a result of 0 shows that it was really
        // written.
        double inches = -1;
        std::int32_t feet = -1;
        EXPECT_EQ(ParseFeetInch(QString::fromUtf8(c.text), QStringLiteral("'-"), QStringLiteral("\""), inches, feet),
                  c.result)
            << c.text;
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(inches, c.inches) << c.text;
            EXPECT_EQ(feet, c.feet) << c.text;
        }
    }
    // Inches come first and feet second here; MMToFeetInch below takes them the other way round.
    EXPECT_EQ(FeetInchToMM(6, 10), 3200);
    // The largest feet value gives more millimetres than a 32-bit integer holds, so the conversion
    // throws and does not wrap round.
    EXPECT_THROW(FeetInchToMM(0, std::numeric_limits<std::int32_t>::max()), EImportConversionError);
    std::int32_t feet = 0;
    double inches = 0;
    MMToFeetInch(3823, feet, inches);
    EXPECT_EQ(feet, 12);
    // 3823 mm are about 150.512 inches; less 144 for the 12 feet, 6.512 remain, rounded to three
    // places.
    EXPECT_DOUBLE_EQ(inches, 6.512);
    EXPECT_DOUBLE_EQ(MMToInch(1000), 39.37);
    EXPECT_DOUBLE_EQ(LbsToKN(1000), 4.45);
    // The two load factors are rounded separately, so there and back is not exact: 4.45 kN at this
    // rate are about 1000.05 pounds.
    EXPECT_DOUBLE_EQ(KNToLbs(10), 2247.3);
    bool fraction = false, ok = false;
    // Halves to even.
    EXPECT_EQ(ImportTextToInt(QStringLiteral("2.5"), false, fraction, ok), 2);
    EXPECT_EQ(ImportTextToInt(QStringLiteral("3.5"), false, fraction, ok), 4);
    EXPECT_TRUE(fraction);
    // Too large for an integer: the result is 0, and only the last argument tells it from a real
    // zero.
    EXPECT_EQ(ImportTextToInt(QStringLiteral("1e30"), false, fraction, ok), 0);
    EXPECT_FALSE(ok);
}
