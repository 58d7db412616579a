/*
 * Resets, checks and calculates one imported support at a time, working on the global KFields
 * record rather than on parameters. ResetImportRowFields has to run before a row's values are
 * filled in, because it clears them; the checks and CalculateImportedSupport then work on the
 * filled record. A refusal is reported by K_FMT_NR 8900 with the reason in LastMessageText, while
 * mere warnings are added to a message list and stop nothing. The configuration checks also share
 * T_ABHG_Rec, which ABHGLesen loads.
 */
#include "import/ImportBatchChecks.h"

#include "calc/Miv15Warten.h"
#include "calc/uCalcState.h"
#include "common/CommonTexts.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "data/DM_ZAPRA_GLOBDAT.h"
#include "data/DM_ZAPRA_SYSDB.h"
#include "data/catalogue/ABHGNR.h"
#include "data/config/uZapraV10Config.h"
#include "data/store/KONBTL.h"
#include "data/store/KFields.h"
#include "data/store/uHangerMarks.h"
#include "import/ImportOpt.h"
#include "import/ImportRowConversion.h"

namespace {

bool Letter(int n, char16_t c) { return ConfigurationLetter(n) == c; }

// Returns false in each case, so a check can refuse with a single return statement.
bool Refuse(const QString &reason)
{
    KFields.K_FMT_NR = 8900;
    LastMessageText = QStringLiteral("Error: ") + reason;
    return false;
}

} // namespace

bool CheckWithoutClampOption()
{
    if (!KFields.K_RSRL_OHNE)
        return true;
    // Three letter patterns need a clamp: S at 1 with R at 4 and L or X at 6; R at 4 with F at 7
    // and H at 8; or G at 1 alone.
    const bool needsClamp = (Letter(1, u'S') && Letter(4, u'R') && (Letter(6, u'L') || Letter(6, u'X')))
                            || (Letter(4, u'R') && Letter(7, u'F') && Letter(8, u'H')) || Letter(1, u'G');
    if (!needsClamp)
        return true;
    return Refuse(QStringLiteral("Option: 'Hanger supports without pipe clamps' active,can't use this configuration!"));
}

// The movement tests only add warnings, and one support can collect several of them. The two tests
// at the end refuse the row; warnings added before that stay in the list.
bool CheckMovementAndConfiguration(QStringList &messages)
{
    const TKFields &k = KFields;
    const QString attention = QStringLiteral("Attention: ");
    if (Letter(4, u'Y') && Letter(8, u'S') && !Letter(7, u'C') && (k.K_WEG_Y != 0 || k.K_WEG_X != 0))
        messages << attention + QStringLiteral("Rigid support with pipe movement?");
    if (Letter(8, u'S') && k.K_WEG_Z != 0)
        messages << attention + QStringLiteral("Rigid support with pipe movement!");
    if (Letter(4, u'R') && !k.K_RSRL_OHNE && (k.K_WEG_X != 0 || k.K_WEG_Y != 0))
        messages << attention + QStringLiteral("Pipe support with horizontal movement!");
    // All eight letters are joined because the size limit applies to one exact configuration, not
    // to a letter pattern.
    QString name;
    for (int i = 1; i <= 8; ++i)
        name += QChar(ConfigurationLetter(i));
    if (name == QLatin1String("SHHADLXS") && k.K_RDM > 80)
        return Refuse(QStringLiteral("This configuration is for pipe sizes below 80 mm (3 1/4 inch) available!"));
    if (Letter(4, u'R') && Letter(7, u'F') && Letter(8, u'H') && (k.K_TEM > 80 || k.K_TEM_I > 175))
        return Refuse(QStringLiteral("Stanchions for temperature up to  176\u00b0F or 80\u00b0C!"));
    return true;
}

bool CheckImportedConfiguration()
{
    // ResetImportRowFields sets this number to 0, so a row that brings none is refused by the
    // range test.
    const int number = KFields.K_A_NR;
    if (number < 101 || number > 399)
        return Refuse(QStringLiteral("The row names no support configuration, it is not stored!"));
    // The reader takes the next higher configuration for a missing one.
    ABHGLesen(number);
    // If 250 were asked for and 251 were the next one present, the record would hold 251; the
    // comparison keeps the row from being stored under a different configuration.
    if (T_ABHG_Rec.A_NR != number)
        return Refuse(QStringLiteral("Support configuration %1 does not exist, the row is not stored!").arg(number));
    return true;
}

bool CheckImportedHangerMark(std::int64_t ownKey)
{
    if (!ZapraConfig().CurrentProject().GetUniqueHangerMarkRequired())
        return true;
    const QString mark = ImportedText(KFields.K_POS_NR);
    // An empty mark is accepted even where unique marks are required, so several supports can go
    // without one.
    if (mark.isEmpty() || !HangerMarkTakenElsewhere(mark, ownKey))
        return true;
    // Set directly instead of through Refuse, which would put "Error: " in front of the text.
    KFields.K_FMT_NR = 8900;
    LastMessageText = LoadResString(commontexts::HangerMarkExists).replace(QLatin1String("%s"), mark);
    return false;
}

// Expects four digits, a dash, one digit, a dash and five digits: "0123-4-00056" gives running
// number 123 and user number 56. The single digit in the middle is checked but not returned. Both
// output values are written only for Valid, so callers must not use them after another result.
// Blank text is None, which is not an error.
TImportDrawingNumber ParseImportDrawingNumber(const QString &text, std::int32_t &runningNumber, std::int32_t &userNumber)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TImportDrawingNumber::None;
    if (t.size() != 12)
        return TImportDrawingNumber::WrongLength;
    if (t.at(4) != QLatin1Char('-') || t.at(6) != QLatin1Char('-'))
        return TImportDrawingNumber::ConversionError;
    bool okRunning = false;
    bool okUser = false;
    const int running = t.left(4).toInt(&okRunning);
    const int user = t.right(5).toInt(&okUser);
    // toInt alone would accept a sign, as in "+123", so each place other than the dashes must be a
    // digit.
    for (const qsizetype at : {qsizetype(0), qsizetype(1), qsizetype(2), qsizetype(3), qsizetype(5), qsizetype(7),
                               qsizetype(8), qsizetype(9), qsizetype(10), qsizetype(11)})
        if (!t.at(at).isDigit())
            return TImportDrawingNumber::ConversionError;
    if (!okRunning || !okUser)
        return TImportDrawingNumber::ConversionError;
    runningNumber = running;
    userNumber = user;
    return TImportDrawingNumber::Valid;
}

QString ImportDrawingNumberMessage(TImportDrawingNumber result)
{
    switch (result) {
    case TImportDrawingNumber::WrongLength:
        return QStringLiteral("ZAPRA drawing number has the wrong length; support will be saved with a new number !");
    case TImportDrawingNumber::ConversionError:
        return QStringLiteral("ZAPRA drawing number conversion error !");
    // None and Valid have nothing to report and give an empty text.
    default:
        return QString();
    }
}

// Clears what the previous row left behind, so that a column missing from the next row cannot take
// over its value. Returns K_KALWAR_KZ as it was before the import option replaced it, which lets
// the caller put it back.
bool ResetImportRowFields(const TImportRunDefaults &defaults)
{
    TKFields &k = KFields;
    k.K_STA_NRN = k.K_RSL_NRN = 0;
    k.K_LAST = k.K_LAST_I = k.K_HYDRO_LAST = k.K_HYDRO_LAST_I = 0;
    k.K_HM_D_1 = k.K_HM_D_2 = k.K_HM_D_3 = k.K_HM_D_4 = 0;
    k.K_HM_Q_1 = k.K_HM_Q_2 = k.K_HM_Q_3 = k.K_HM_Q_4 = k.K_HM_Q_5 = 0;
    k.K_WEG_X = k.K_WEG_X_I = k.K_WEG_Y = k.K_WEG_Y_I = k.K_WEG_Z = k.K_WEG_Z_I = 0;
    k.K_RDM = k.K_RDM_I = k.K_DAEMMST = k.K_TEM = k.K_TEM_I = 0;
    k.K_KOOR_X = k.K_KOOR_Y = k.K_KOOR_Z = 0;
    k.K_A_NR = 0;
    k.K_BREITE = 0;
    const QString zero = QStringLiteral("0'-0.0\"");
    for (QString *text : {&k.K_HI_D_F_1, &k.K_HI_D_F_2, &k.K_HI_D_F_3, &k.K_HI_D_F_4, &k.K_HI_Q_F_1, &k.K_HI_Q_F_2,
                          &k.K_HI_Q_F_3, &k.K_HI_Q_F_4, &k.K_HI_Q_F_5})
        *text = zero;
    // Empty as the input form leaves an empty mark, not 32 blanks.
    SetImportedText(k.K_POS_NR, QString());
    k.K_OMASS_1.fill(u' ');
    k.K_OMASS_2.fill(u' ');
    k.K_OMASS_3.fill(u' ');
    k.K_OMASS_4.fill(u' ');
    SetImportedText(k.K_CALC_NR, QString());
    SetImportedText(k.K_KDN_ZNR, QString());
    // Starts as "without clamps"; unless the row changes it, CheckWithoutClampOption refuses
    // configurations that need a clamp.
    k.K_RSRL_OHNE = true;
    k.K_RSRL_OHNE_NR = 0;
    k.K_AN_GEB = 75;
    k.K_OB_ANSCH = false;
    k.K_ABHG_ANZ = 1;
    k.K_KNAG_KZ = true;
    CalcInputs.PreselectedHangerPartNo = QStringLiteral("000000");
    CalcInputs.PreselectedHangerKey = 0;
    k.K_VGB_KZ = false;
    k.K_STANCHION_ZHL = defaults.K_STANCHION_ZHL;
    k.K_AUFLAGER_KZ = defaults.K_AUFLAGER_KZ;
    k.K_ROHRLAGER_KZ = defaults.K_ROHRLAGER_KZ;
    const bool coldLoad = k.K_KALWAR_KZ;
    k.K_KALWAR_KZ = ImpOpt_LoadIsCold;
    // Removes the 8900 of a refused earlier row, which would otherwise mark this one as refused
    // too.
    k.K_FMT_NR = 0;
    return coldLoad;
}

// Errors decide the message type even when there are warnings as well. The last value is true
// exactly when the text refers to the protocol.
TImportRunEnd ImportRunEndMessage(bool errors, bool warnings)
{
    if (errors && warnings)
        return {mtError, QStringLiteral("Errors and Warnings occours while importing\rDetails see protocol!"), true};
    if (errors)
        return {mtError, QStringLiteral("Errors occours while importing\rDetails see protocol!"), true};
    if (warnings)
        return {mtInformation, QStringLiteral("Warnings occours while importing\rDetails see protocol!"), true};
    return {mtInformation, QStringLiteral("Finished\rImported without errors.!"), false};
}

// Returns nothing: after a refusal by the checks the calculation is skipped, and the caller learns
// of it from K_FMT_NR and LastMessageText.
void CalculateImportedSupport(QStringList &messages)
{
    TKFields &k = KFields;
    k.K_FDIFF_EFF = 0;
    k.K_RSL_NRN = 0;
    ClearPartList();
    if (DM_ZAPRA_GLOBDAT != nullptr) {
        zapra::db::Dataset &user = DM_ZAPRA_GLOBDAT->FIRDAT;
        // Without a user row K_WINKEL_KZ keeps its present value.
        if (!user.isEmpty())
            k.K_WINKEL_KZ = user.field(QStringLiteral("F_WINKEL_KZ")).asBoolean();
    }
    // The calculation's own working state (input-load copy, intermediate
    // results and flags) is reset by the driver at its start.
    ABHGLesen(k.K_A_NR);
    // Needs the record ABHGLesen has just loaded; K_ST_E_6 decides which of its two counts
    // applies.
    k.K_H_ZHL = k.K_ST_E_6 ? T_ABHG_Rec.A_ANZ_D : T_ABHG_Rec.A_ANZ_Q;
    // A catalogue without the width column says nothing about widths.
    if (DM_ZAPRA_SYSDB != nullptr && DM_ZAPRA_SYSDB->ABHGDB.hasField(QStringLiteral("BX"))) {
        zapra::db::Dataset &table = DM_ZAPRA_SYSDB->ABHGDB;
        // BX below 1 means that the configuration takes no width. A row with K_BREITE 500 and BX 0
        // is calculated with width 0 and gets a message instead of being refused.
        if (table.locate({QStringLiteral("A_NR")}, {int(T_ABHG_Rec.A_NR)}) && table.value(QStringLiteral("BX")).toInt() < 1
            && k.K_BREITE != 0) {
            k.K_BREITE = 0;
            k.K_BREITE_I = ImportFeetInchText(0);
            messages << QStringLiteral("Width value set but not required");
        }
    }
    if (!CheckWithoutClampOption() || !CheckMovementAndConfiguration(messages))
        return;
    // The destructor clears BatchRun on every way out, including an exception from the
    // calculation, so the flag cannot stay on for later calculations. It sets false rather than
    // the earlier value, so such runs must not be nested.
    struct TBatchRun
    {
        TBatchRun() { CalcInputs.BatchRun = true; }
        ~TBatchRun() { CalcInputs.BatchRun = false; }
    } batch;
    CalculateSupportBatch(nullptr, nullptr, 0, 0, k.K_A_NR);
}
