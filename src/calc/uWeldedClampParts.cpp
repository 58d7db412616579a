/*
 * Picks the parts welded to a pipe, or the guards of a clamp base, from the catalogue tables and
 * books them in the shared build state: PartKey, ChainLength, the selection list and ReadStatus.
 * The two weld-on selections compose a key, position the table there, read forward while the
 * leading digits match and take the first row that passes their checks. Calc.ClampFailCode carries
 * the reason of the latest rejection to the failure routine that words the message. The two guards
 * work on the clamp base row in T_RSL_Rec, so that row must be loaded before they are called.
 */
#include "calc/uWeldedClampParts.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uClampRating.h"
#include "calc/uPipeClampSelect.h"
#include "calc/uStdPartSelect.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TEMDAT.h"
#include "data/catalogue/TXTTAB.h"
#include "data/store/KFields.h"

#include <cmath>
#include <numbers>

namespace {

// Takes exactly six characters without looking for an end, so the field must hold at least six.
// Blanks are kept, which is why callers trim before they test for an empty number.
QString WeldSixChars(TConstCharsRef chars)
{
    return QString(reinterpret_cast<const QChar *>(chars.data()), 6);
}

QString IncreasedDesignText(const QString &number)
{
    return ReplaceFirstOccurrence(CalcMessageText(calcmsg::OutsideIncreasedDesign), QStringLiteral("%s"), number);
}

/// The first diameter class at or above K_RDM not marked 'Y'; the walk ends
/// with the table.
bool WeldDiameterClass()
{
    T_DUR_Rec.D_R_DM = KFields.K_RDM;
    DURDAT_Search();
    if (ReadStatus != 0)
        return false;
    for (;;) {
        DURDAT_ReadNext();
        if (ReadStatus != 0 || T_DUR_Rec.PastEnd)
            return false;
        // A class reaches the pipe when its diameter plus D_EMAX_MM is at least K_RDM: 114.3 plus
        // 1.0 covers a pipe of 115.0.
        if (T_DUR_Rec.D_LG_KZ[0] != u'Y' && T_DUR_Rec.D_R_DM + T_DUR_Rec.D_EMAX_MM >= KFields.K_RDM)
            return true;
    }
}

// Turns ClampFailCode into a message and clears PartKey. ReadStatus starts at 1, and the two codes
// with a routed message, 2 and 7, raise it to 6.
void FailLugs()
{
    const QString number = WeldSixChars(T_RSL_Rec.RSL_L_NR);
    SetPartKeyText(QStringLiteral("00000000"));
    ReadStatus = 1;
    switch (Calc.ClampFailCode) {
    case 2:
        RoutedMsgInfoOk(QStringLiteral("Clamp with load group connection %1 not available!")
                            .arg(QStringLiteral("LG") + LoadGroupDesignation(Calc.TallyCode)));
        ReadStatus = 6;
        break;
    case 3: FailWith(calcmsg::ClampHydroLoadTooHigh); break;
    case 4: FailWith(calcmsg::InsulationOverBase); break;
    case 7:
        RoutedMsgInfoOk(IncreasedDesignText(number));
        ReadStatus = 6;
        break;
    case 18: FailWith(calcmsg::ClampTemperatureOutside); break;
    default: FailWith(calcmsg::ClampLoadTooHigh); break;
    }
}

// The codes have their own meaning here: 3 is a row without a K number and 4 too much load, while
// FailLugs reads 3 as hydro test load and 4 as insulation. A code set for one routine must not be
// passed to the other.
void FailWeldOnBase()
{
    SetPartKeyText(QStringLiteral("00000000"));
    switch (Calc.ClampFailCode) {
    case 3: {
        const QString text = IncreasedDesignText(WeldSixChars(T_CLD_Rec.CLD_L_NR));
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::OutsideIncreasedDesign.Identifier), text, CalcMessage);
        ReadStatus = 1;
        break;
    }
    case 4: FailWith(calcmsg::ClampLoadTooHigh); break;
    case 15: FailWith(calcmsg::WeldOnBaseTemperature); break;
    default: FailWith(calcmsg::NoPipeBasePart); break;
    }
}

// Status 7 keeps the refusals of the guide apart from the 1 and 6 of the weld-on selections.
void RefuseGuide(const TResStringRec &message)
{
    SetCalcMessage(message);
    ReadStatus = 7;
}

} // namespace

void SelectWeldOnLugs()
{
    // Refused before the list, length or weight is touched, so nothing has to be taken back.
    if (Calc.TallyCode > 17) {
        Calc.ClampFailCode = 2;
        FailLugs();
        return;
    }
    // The step back by two positions further down needs at least two entries; a smaller count
    // would go below zero.
    if (Calc.SelectionCount < 2) {
        FailWith(calcmsg::NoConnectionPartBeforeClamp);
        SetPartKeyText(QStringLiteral("00000000"));
        return;
    }
    // The connection part appended last gives way to the lug connection
    // piece: its length and weight are taken back, its tally pieces stay.
    Calc.ChainLength -= T_STA_Rec.STA_E;
    // The weight is negated only while AddPartWeight books it, then restored. T_STA_Rec must still
    // hold the connection part appended last, otherwise the wrong length and weight are taken off.
    T_STA_Rec.STA_GEW = -T_STA_Rec.STA_GEW;
    AddPartWeight();
    T_STA_Rec.STA_GEW = -T_STA_Rec.STA_GEW;
    Calc.ColumnIndex = 1;
    Calc.SelectionCount -= 2;
    // Load group code 5 gives the key 61105000.
    SetPartKeyText(QStringLiteral("611") + TwoDigits(Calc.TallyCode) + QStringLiteral("000"));
    AppendStandardPart();
    if (ReadStatus != 0) {
        SetPartKeyText(QStringLiteral("00000000"));
        return;
    }
    SetPartKeyText(QStringLiteral("41000000"));
    // Set before the lookup, so that a failed read and a class outside 0 to 3 both end in the
    // temperature message.
    Calc.ClampFailCode = 18;
    T_TEM_Rec.T_TEMP = KFields.K_TEM;
    TEMDAT_SearchTemp();
    if (ReadStatus == 0)
        TEMDAT_ReadNextTemp();
    if (ReadStatus != 0 || T_TEM_Rec.T_KLASSE > 3 || T_TEM_Rec.T_KLASSE < 0) {
        FailLugs();
        return;
    }
    const int tempClass = T_TEM_Rec.T_KLASSE;
    // Class 2 with load group code 5 gives 41002050. Digits 4 and 5 then read 02, which the walk
    // compares with the class to notice the end of its rows.
    SetPartKeyText(QStringLiteral("4100") + QString::number(tempClass) + TwoDigits(Calc.TallyCode) +
               QStringLiteral("0"));
    T_RSL_Rec.RSL_NRN = PartKeyValue();
    PGRSRL_Search();
    if (ReadStatus != 0) {
        FailLugs();
        return;
    }
    for (;;) {
        PGRSRL_ReadNext();
        if (ReadStatus != 0 || T_RSL_Rec.PastEnd) {
            FailLugs();
            return;
        }
        SetPartKey(T_RSL_Rec.RSL_NRN);
        if (KeyDigits(Calc.PartKey, 1, 3) != 410 || KeyDigits(Calc.PartKey, 4, 2) != tempClass) {
            FailLugs();
            return;
        }
        // Skipped without a new fail code, so the reason of an earlier row stands.
        if (KFields.K_VGBRL_KZ && !T_RSL_Rec.RSL_VGB_KZ)
            continue;
        // From here each check sets its code before it tests. When the rows run out, FailLugs
        // therefore reports the check that stopped the last row tested. A non-zero ReadStatus from
        // the load check drops only this row and does not end the walk.
        Calc.ClampFailCode = 1;
        if (KFields.K_RSRL_LR != 0)
            ApplyLoadReserve();
        ApplyCnStandardFactor();
        CheckClampRowLoad();
        if (ReadStatus != 0)
            continue;
        Calc.ClampFailCode = 2;
        // The load group range counts only under one of these three conditions; otherwise a row is
        // accepted whatever its range.
        if ((Calc.OwnWeightAdded || KFields.K_VGB_KZ || ConfigurationLetter(8) == u'S') &&
            (Calc.TallyCode < T_RSL_Rec.RSL_LG_VON || Calc.TallyCode > T_RSL_Rec.RSL_LG_BIS))
            continue;
        Calc.ClampFailCode = 3;
        if (KFields.K_HYDTEST_KZ && KFields.K_HYDRO_LAST > T_RSL_Rec.RSL_HYD_LST_1)
            continue;
        Calc.ClampFailCode = 4;
        if (T_RSL_Rec.RSL_DAEMM_H < KFields.K_DAEMMST)
            continue;
        break;
    }
    // Tested after the walk: a chosen row without a K number ends the selection, and no later row
    // is tried.
    if (KFields.K_KERNTECH && WeldSixChars(T_RSL_Rec.RSL_L_NR_K).trimmed().isEmpty()) {
        Calc.ClampFailCode = 7;
        FailLugs();
        return;
    }
    Calc.DisplayNumber = KFields.K_KERNTECH ? WeldSixChars(T_RSL_Rec.RSL_L_NR_K)
                         : CnStandard       ? WeldSixChars(T_RSL_Rec.RSL_L_NR_CN)
                                            : WeldSixChars(T_RSL_Rec.RSL_L_NR);
    // With letter 4 "R" the support stands on a base, and the part's length is counted in the
    // opposite direction.
    if (ConfigurationLetter(4) == u'R')
        Calc.ChainLength -= T_RSL_Rec.RSL_E;
    else
        Calc.ChainLength += T_RSL_Rec.RSL_E;
    AppendSelectionEntry(T_RSL_Rec.RSL_NRN, T_RSL_Rec.RSL_KOP_KZ ? 2 : 1);
    KFields.K_RSRL_AN_KZ[0] = u' ';
    KFields.K_BRT_ZAEHL = 1;
    ClearTxtFmt(CalcMessage);
    // Carries the chain on by half the rounded diameter: 114.3 rounds to 114 and adds 57.
    Calc.ChainLength += Round(KFields.K_RDM) / 2.0L;
    ReadStatus = 0;
}

void SelectWeldOnBase()
{
    T_CLD_Rec.CLD_NRN = 0;
    Calc.ClampFailCode = 1;
    // Exactly 80 still passes; anything above is refused before a table is read.
    if (KFields.K_TEM > 80.0) {
        Calc.ClampFailCode = 15;
        FailWeldOnBase();
        return;
    }
    if (!WeldDiameterClass()) {
        FailWeldOnBase();
        return;
    }
    const int diameterCode = T_DUR_Rec.D_R_DM_KZ;
    // Diameter code 12 gives the key 57120000.
    SetPartKeyText(QStringLiteral("57") + TwoDigits(diameterCode) + QStringLiteral("0000"));
    T_CLD_Rec.CLD_NRN = PartKeyValue();
    PGCOOL_Search();
    if (ReadStatus != 0) {
        FailWeldOnBase();
        return;
    }
    for (;;) {
        PGCOOL_ReadNext();
        if (ReadStatus != 0 || T_CLD_Rec.PastEnd) {
            FailWeldOnBase();
            return;
        }
        SetPartKey(T_CLD_Rec.CLD_NRN);
        if (KeyDigits(Calc.PartKey, 1, 2) != 57 || KeyDigits(Calc.PartKey, 3, 2) != diameterCode) {
            FailWeldOnBase();
            return;
        }
        // Unlike in the lug walk, the code is set only when a row is rejected.
        if (KFields.K_KERNTECH && WeldSixChars(T_CLD_Rec.CLD_L_NR_K).trimmed().isEmpty()) {
            Calc.ClampFailCode = 3;
            continue;
        }
        if (KFields.K_LAST > T_CLD_Rec.CLD_KRAFT) {
            Calc.ClampFailCode = 4;
            continue;
        }
        // A saddle wider than the pipe has no chord on it.
        if (2.0 * T_CLD_Rec.CLD_A > KFields.K_RDM) {
            Calc.ClampFailCode = 1;
            continue;
        }
        break;
    }
    Calc.DisplayNumber = WeldSixChars(KFields.K_KERNTECH ? T_CLD_Rec.CLD_L_NR_K : T_CLD_Rec.CLD_L_NR);
    // CLD_A is half the chord, so the sine of the half angle is 2 * CLD_A / K_RDM. The width check
    // in the walk keeps it at or below 1, beyond which asin has no result.
    const double alpha = std::asin(2.0 * T_CLD_Rec.CLD_A / KFields.K_RDM);
    const double depth = std::cos(alpha) * KFields.K_RDM / 2.0;
    // Both lengths are truncated separately. With K_RDM 219.1 and CLD_A 50 the depth is 97.47;
    // CLD_N 60.7 then gives -60 - 97 = -157, or -155 with PTFE. Being negative, it shortens the
    // chain when added and lengthens it when subtracted for letter "R".
    std::int64_t e = -Trunc(T_CLD_Rec.CLD_N) - Trunc(depth);
    if (KFields.K_PTFE_KZ)
        e += 2;
    // Only the length and the number pass into the clamp record; its other fields keep their
    // content.
    T_RSL_Rec.RSL_E = static_cast<std::int32_t>(e);
    T_RSL_Rec.RSL_NRN = T_CLD_Rec.CLD_NRN;
    KFields.K_BRT_ZAEHL = 1;
    KFields.K_BREITE_2 = 0;
    KFields.K_RSRL_AN_KZ[0] = u' ';
    if (ConfigurationLetter(4) == u'R')
        Calc.ChainLength -= T_RSL_Rec.RSL_E;
    else
        Calc.ChainLength += T_RSL_Rec.RSL_E;
    // Written at the current position, counted from 1, without advancing SelectionCount.
    if (Calc.SelectionCount >= 1 && Calc.SelectionCount <= SelectionListSize)
        Calc.SelectionList[Calc.SelectionCount] = TSelectionEntry{T_CLD_Rec.CLD_NRN, 1};
    ReadStatus = 0;
}

void AppendLiftOffGuard()
{
    // The remainder keeps the key at eight digits: RSL_LG_BIS 4 gives 49000004. The guard's number
    // then replaces that of the clamp base in T_RSL_Rec.
    SetPartKeyText(QStringLiteral("4900000") + QString::number(std::abs(T_RSL_Rec.RSL_LG_BIS) % 10));
    T_RSL_Rec.RSL_NRN = PartKeyValue();
    PGRSRL_ReadDirect();
    if (ReadStatus != 0)
        return;
    AppendSelectionEntry(T_RSL_Rec.RSL_NRN, Calc.PartQuantity);
}

void AppendLateralGuide()
{
    // The sixth character of the clamp base's number decides whether it can take a guide.
    const char16_t sixth = T_RSL_Rec.RSL_L_NR[5];
    if (sixth != u'3' && sixth != u'4' && sixth != u'5') {
        RefuseGuide(calcmsg::LateralGuideNotForBase);
        return;
    }
    // The kind fills the last digit of the key, so it must be a single digit: K_RLFUEHRUNG_ZHL 2
    // with kind 3 gives 76910003.
    const int side = KFields.K_SEITL_FHRG_ZHL;
    if (side < 0 || side > 9)
        throw ECalcRangeError("Range check error: lateral guide kind " + std::to_string(side));
    SetPartKeyText(QStringLiteral("769") + (KFields.K_RLFUEHRUNG_ZHL == 2 ? QStringLiteral("1") : QStringLiteral("2")) +
               QStringLiteral("000") + QString::number(side));
    FindStandardPart();
    if (ReadStatus != 0)
        return;
    // Both flange checks come before the tally and the chain length, so a refusal changes neither.
    // A flange exactly at the limit passes.
    if (T_STA_Rec.STA_BREITE_M < TXT_PRF_T) {
        RefuseGuide(calcmsg::FlangeThicknessTooHigh);
        return;
    }
    if (TXT_PRF_B < T_STA_Rec.STA_X) {
        RefuseGuide(calcmsg::FlangeWidthTooSmall);
        return;
    }
    if (T_STA_Rec.STA_ADM != 0) {
        Calc.TallyAmount = T_STA_Rec.STA_ADM * Calc.PartQuantity;
        TallyAccessory();
    }
    Calc.ChainLength += T_STA_Rec.STA_E;
    AppendSelectionEntry(T_STA_Rec.STA_NRN, Calc.PartQuantity);
}
