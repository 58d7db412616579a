// The checks of a converted row before its calculation, by the letters of
// its configuration, and the drawing number a row brings along.

#include "calc/uCalcState.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "import/ImportOpt.h"
#include "data/catalogue/ABHGNR.h"
#include "data/store/KFields.h"
#include "import/ImportBatchChecks.h"

#include <gtest/gtest.h>

namespace {

// The checks read and write the globals KFields, T_ABHG_Rec and LastMessageText; resetting them
// after each test keeps a refusal in one test from reaching the next.
class ImportBatchChecks : public ::testing::Test
{
protected:
    void TearDown() override
    {
        KFields = TKFields{};
        T_ABHG_Rec = TABHG_Row{};
        LastMessageText.clear();
    }
    // Sets the configuration letters directly in the global catalogue record, without a catalogue
    // lookup. `name` must have at least eight characters, as exactly eight are copied without a
    // length check.
    static void configuration(const char *name)
    {
        for (int i = 0; i < 8; ++i)
            T_ABHG_Rec.A_NAME[static_cast<std::size_t>(i)] = static_cast<char16_t>(name[i]);
    }
};

const QString noClamp = QStringLiteral("Error: Option: 'Hanger supports without pipe clamps' active,can't use this configuration!");

} // namespace

TEST_F(ImportBatchChecks, ASupportWithoutClampNeedsAConfigurationWithoutOne)
{
    // The last two rows are the counterparts: SXHASSAH differs from the refused GXHASSAH only in
    // its first letter, and SXHRSLXS, refused in the first row, passes once the option is off.
    const struct
    {
        const char *name;
        bool withoutClamp;
        bool passes;
    } cases[] = {{"SXHRSLXS", true, false}, {"SXHRSXXS", true, false}, {"DXHRSLFH", true, false},
                 {"GXHASSAH", true, false}, {"SXHASSAH", true, true},  {"SXHRSLXS", false, true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A refused case leaves its error number and its message in the globals, so both are
        // cleared before the next case.
        KFields = TKFields{};
        LastMessageText.clear();
        configuration(c.name);
        KFields.K_RSRL_OHNE = c.withoutClamp;
        EXPECT_EQ(CheckWithoutClampOption(), c.passes);
        // A refusal shows in three places that must agree: the return value, the error number 8900
        // and the message text. A pass leaves the last two empty.
        EXPECT_EQ(KFields.K_FMT_NR, c.passes ? 0 : 8900);
        EXPECT_EQ(LastMessageText, c.passes ? QString() : noClamp);
    }
}

TEST_F(ImportBatchChecks, MovementsAndConfigurations)
{
    // Two kinds of outcome are told apart. An attention note goes into `messages` and the row
    // still passes; an error goes into LastMessageText, sets 8900 and fails. The pairs of rows
    // bracket the limits: pipe 88.9 is refused and 60.3 passes, temperature 90 is refused and
    // exactly 80 passes, `tempI` 180 is refused and 175 passes.
    const struct
    {
        const char *name;
        double x, y, z, pipe, temp, tempI;
        // Goes into K_RSRL_OHNE. With it set, SXHRSLXS with the same movement of 3 in y gives no
        // note about horizontal movement.
        bool clampless;
        bool passes;
        QStringList messages;
        const char *reason;
    } cases[] = {
        {"SXHYSSAS", 1, 0, 0, 100, 20, 0, false, true, {QStringLiteral("Attention: Rigid support with pipe movement?")}, ""},
        {"SXHYSSCS", 1, 0, 0, 100, 20, 0, false, true, {}, ""},
        {"SXHBSSBS", 0, 0, 2, 100, 20, 0, false, true, {QStringLiteral("Attention: Rigid support with pipe movement!")}, ""},
        {"SXHRSLXS", 0, 3, 0, 100, 20, 0, false, true, {QStringLiteral("Attention: Pipe support with horizontal movement!")}, ""},
        {"SXHRSLXS", 0, 3, 0, 100, 20, 0, true, true, {}, ""},
        {"SHHADLXS", 0, 0, 0, 88.9, 20, 0, false, false, {},
         "Error: This configuration is for pipe sizes below 80 mm (3 1/4 inch) available!"},
        {"SHHADLXS", 0, 0, 0, 60.3, 20, 0, false, true, {}, ""},
        {"DXHRSLFH", 0, 0, 0, 100, 90, 0, false, false, {}, "Error: Stanchions for temperature up to  176\u00b0F or 80\u00b0C!"},
        {"DXHRSLFH", 0, 0, 0, 100, 20, 180, false, false, {}, "Error: Stanchions for temperature up to  176\u00b0F or 80\u00b0C!"},
        {"DXHRSLFH", 0, 0, 0, 100, 80, 175, false, true, {}, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KFields = TKFields{};
        LastMessageText.clear();
        configuration(c.name);
        KFields.K_WEG_X = c.x;
        KFields.K_WEG_Y = c.y;
        KFields.K_WEG_Z = c.z;
        KFields.K_RDM = c.pipe;
        KFields.K_TEM = c.temp;
        KFields.K_TEM_I = c.tempI;
        KFields.K_RSRL_OHNE = c.clampless;
        // A fresh list for each case, because the check hands its notes back through this
        // argument.
        QStringList messages;
        EXPECT_EQ(CheckMovementAndConfiguration(messages), c.passes);
        EXPECT_EQ(messages, c.messages);
        // The stanchion text holds a degree sign, which takes two bytes in UTF-8; reading it as
        // Latin-1 would give two wrong characters.
        EXPECT_EQ(LastMessageText, QString::fromUtf8(c.reason));
        EXPECT_EQ(KFields.K_FMT_NR, c.passes ? 0 : 8900);
    }
}

TEST(ImportDrawingNumbers, OnlyTwelveCharactersOfDigitsAndDashes)
{
    // The accepted form is four digits, a dash, one digit, a dash and five digits. "0012-3-00007"
    // gives running 12 and user 7, and the middle digit is not returned. Blanks around the text
    // are ignored: " 9999-3-99999 " has 14 characters and is still valid. "+012-3-00007" has the
    // right length, but a sign, which a plain number conversion would take, counts as an error.
    const struct
    {
        const char *text;
        TImportDrawingNumber result;
        int running, user;
    } cases[] = {
        {"0012-3-00007", TImportDrawingNumber::Valid, 12, 7},
        {" 9999-3-99999 ", TImportDrawingNumber::Valid, 9999, 99999},
        {"", TImportDrawingNumber::None, 0, 0},
        {"12-3-7", TImportDrawingNumber::WrongLength, 0, 0},
        {"0012-3-000070", TImportDrawingNumber::WrongLength, 0, 0},
        {"00a2-3-00007", TImportDrawingNumber::ConversionError, 0, 0},
        {"0012x3-00007", TImportDrawingNumber::ConversionError, 0, 0},
        {"+012-3-00007", TImportDrawingNumber::ConversionError, 0, 0},
    };
    for (const auto &c : cases) {
        // Both start at 0 and must still be 0 after a rejected text, so no half-read number
        // reaches the caller.
        std::int32_t running = 0, user = 0;
        EXPECT_EQ(ParseImportDrawingNumber(QString::fromLatin1(c.text), running, user), c.result) << c.text;
        EXPECT_EQ(running, c.running) << c.text;
        EXPECT_EQ(user, c.user) << c.text;
    }
    EXPECT_EQ(ImportDrawingNumberMessage(TImportDrawingNumber::WrongLength),
              QStringLiteral("ZAPRA drawing number has the wrong length; support will be saved with a new number !"));
    EXPECT_EQ(ImportDrawingNumberMessage(TImportDrawingNumber::ConversionError),
              QStringLiteral("ZAPRA drawing number conversion error !"));
    // A valid number needs no message, so the text is empty.
    EXPECT_TRUE(ImportDrawingNumberMessage(TImportDrawingNumber::Valid).isEmpty());
}

TEST_F(ImportBatchChecks, EachRowStartsFromTheResetImportFields)
{
    // The fields get values that differ from the expected ones, so a field the reset forgets shows
    // up below.
    KFields.K_LAST = 5;
    KFields.K_A_NR = 113;
    KFields.K_HI_Q_F_3 = QStringLiteral("x");
    KFields.K_POS_NR[0] = u'H';
    KFields.K_AN_GEB = 60;
    KFields.K_VGB_KZ = true;
    KFields.K_KALWAR_KZ = true;
    KFields.K_FMT_NR = 8080;
    CalcInputs.PreselectedHangerKey = 7;
    ImpOpt_LoadIsCold = false;
    const bool saved = ResetImportRowFields({2, true, false});
    EXPECT_TRUE(saved);
    EXPECT_EQ(KFields.K_LAST, 0);
    EXPECT_EQ(KFields.K_A_NR, 0);
    // Not everything goes back to zero: this text, the 75 in K_AN_GEB and the 1 in K_ABHG_ANZ are
    // starting values of their own.
    EXPECT_EQ(KFields.K_HI_Q_F_3, QStringLiteral("0'-0.0\""));
    // Compares the whole fixed array, so characters left behind the first position would be
    // noticed too.
    EXPECT_EQ(KFields.K_POS_NR, TFixedChars<32>{}) << "empty, as the input form leaves it";
    EXPECT_EQ(KFields.K_AN_GEB, 75);
    EXPECT_TRUE(KFields.K_RSRL_OHNE);
    EXPECT_TRUE(KFields.K_KNAG_KZ);
    EXPECT_FALSE(KFields.K_VGB_KZ);
    EXPECT_EQ(KFields.K_ABHG_ANZ, 1);
    EXPECT_EQ(KFields.K_STANCHION_ZHL, 2);
    EXPECT_TRUE(KFields.K_AUFLAGER_KZ);
    EXPECT_FALSE(KFields.K_KALWAR_KZ);
    EXPECT_EQ(KFields.K_FMT_NR, 0);
    EXPECT_EQ(CalcInputs.PreselectedHangerPartNo, QStringLiteral("000000"));
    EXPECT_EQ(CalcInputs.PreselectedHangerKey, 0);
    // TearDown of this fixture does not touch the calculation inputs or the import options, so the
    // test puts them back itself.
    CalcInputs = TCalcInputs{};
    ResetImportOptions();
}

TEST(ImportRunEnd, TheBoxOfTheFlags)
{
    // Errors outrank warnings: with both flags set the box is an error box and its text names
    // both. The protocol is offered as soon as one flag is set, and a run with neither gives a
    // plain information box. The texts are compared letter by letter, so a change of wording has
    // to be made here as well.
    const struct
    {
        bool errors, warnings;
        int type;
        const char *text;
        bool viewer;
    } cases[] = {
        {true, true, mtError, "Errors and Warnings occours while importing\rDetails see protocol!", true},
        {true, false, mtError, "Errors occours while importing\rDetails see protocol!", true},
        {false, true, mtInformation, "Warnings occours while importing\rDetails see protocol!", true},
        {false, false, mtInformation, "Finished\rImported without errors.!", false},
    };
    for (const auto &c : cases) {
        const TImportRunEnd end = ImportRunEndMessage(c.errors, c.warnings);
        EXPECT_EQ(end.type, c.type);
        EXPECT_EQ(end.text, QString::fromLatin1(c.text));
        EXPECT_EQ(end.showProtocol, c.viewer);
    }
}
