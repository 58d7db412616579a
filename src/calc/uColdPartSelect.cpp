/*
 * Completes a cold-part slot code to a catalogue key, walks the cold-part rows from there and
 * accepts the first row that passes the checks. Each row read replaces PartKey, and checkRow
 * answers with one of three verdicts: pass over the row, take it, or end the walk in failure. A
 * running code remembers the reason to report, and ReportColdPartFailure turns it into a message
 * and a ReadStatus. An accepted row stays in T_CLD_Rec and goes into the selection list; TallyCode
 * may have moved to its load group, which a later call can use in its key.
 */
#include "calc/uColdPartSelect.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uClampRating.h"
#include "common/CblTools.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGCOOL.h"
#include "data/store/KFields.h"

#include <algorithm>
#include <cmath>

namespace {

QString ColdDistanceText(long double mm)
{
    return DistanceDisplayText(KFields.K_EINH_KZ, true, false, mm);
}

// Positions count from 1 as in KeyDigits. The range is not checked here, so callers must stay
// within the 8 characters of PartKey.
void SetColdKeyChar(int position, QChar c)
{
    Calc.PartKey[static_cast<std::size_t>(position - 1)] = c.unicode();
}

/// Characters `first`..`first + text.size() - 1` (1-based) of PartKey.
void SetColdKeyText(int first, const QString &text)
{
    for (int i = 0; i < text.size(); ++i)
        SetColdKeyChar(first + i, text.at(i));
}

QString ColdSixChars(const TFixedChars<6> &chars)
{
    return QString(reinterpret_cast<const QChar *>(chars.data()), 6);
}

/// The diameter class of K_RDM, passing over rows without cold parts; the
/// walk ends with the table.
bool FindColdDiameterClass()
{
    // On success T_DUR_Rec is left on the row found; the caller takes the class D_R_DM_KZ from it.
    T_DUR_Rec.D_R_DM = KFields.K_RDM;
    DURDAT_Search();
    if (ReadStatus != 0)
        return false;
    for (;;) {
        DURDAT_ReadNext();
        if (ReadStatus != 0 || T_DUR_Rec.PastEnd)
            return false;
        if (T_DUR_Rec.D_LG_KZ[0] != u'Y')
            return true;
    }
}

/// The failure of the last code set: numbered, routed, or both.
void ReportColdPartFailure(int code)
{
    // The key is cleared so that no rejected row's number stays behind. Routed texts change the
    // status to 6 after the message, which is why the 1 is set first.
    SetPartKey(0.0);
    ReadStatus = 1;
    const auto routed = [](const QString &text) {
        RoutedMsgInfoOk(text);
        ReadStatus = 6;
    };
    switch (code) {
    case 1: FailWith(calcmsg::BearingNotAvailable); break;
    case 2:
    case 6:
    case 8: FailWith(calcmsg::InputLoadTooHigh); break;
    case 3: FailWith(calcmsg::NotForThisDiameter); break;
    case 4:
        routed(QStringLiteral("Insulation thickness not available!\r\nPossible range from %1 to %2 only!")
                   .arg(ColdDistanceText(T_CLD_Rec.CLD_A), ColdDistanceText(T_CLD_Rec.CLD_B)));
        break;
    case 5: {
        // Code 5 uses both ways: the row's catalogue number replaces %s, and the finished text
        // goes into CalcMessage as well as to the routed message.
        const QString text = ReplaceFirstOccurrence(CalcMessageText(calcmsg::OutsideIncreasedDesign),
                                                    QStringLiteral("%s"), ColdSixChars(T_CLD_Rec.CLD_L_NR));
        SetTxtFmt(static_cast<std::int16_t>(calcmsg::OutsideIncreasedDesign.Identifier), text, CalcMessage);
        routed(text);
        break;
    }
    case 7:
        routed(QStringLiteral("Input dimensions only from %1 to %2 available!")
                   .arg(ColdDistanceText(Calc.DimensionRangeLow), ColdDistanceText(Calc.DimensionRangeHigh)));
        break;
    case 9: FailWith(calcmsg::StandardDiametersOnly); break;
    case 10:
        routed(QStringLiteral("Radius not available!\r\nPossible range from %1 to %2 only!")
                   .arg(ColdDistanceText(Calc.DimensionRangeLow), ColdDistanceText(Calc.DimensionRangeHigh)));
        break;
    case 11: FailWith(calcmsg::ColdLateralLoadLimit); break;
    case 12: FailWith(calcmsg::ColdResultantLoad); break;
    default: FailWith(calcmsg::BearingNotAvailable); break;
    }
}

/// What a row's checks decided.
enum class TColdRowVerdict { Next, Accept, Evaluate };

} // namespace

void SelectColdSupportPart()
{
    const char16_t letter1 = ConfigurationLetter(1);
    const char16_t letter7 = ConfigurationLetter(7);
    const char16_t letter8 = ConfigurationLetter(8);
    const int slotNumber = Calc.ConnectionPartCount;
    T_CLD_Rec.CLD_NRN = 0.0;
    int code = 1;
    // Raising keeps the higher code: once a row has failed on load with 6, a later insulation
    // mismatch asking for 4 leaves 6. Direct assignments to code override that order.
    const auto raise = [&code](int to) { code = std::max(code, to); };
    Calc.DimensionRangeLow = 0.0L;

    // K_LAST 10 allows an axial and a lateral load of up to 3 each; this is settled before any
    // table is read.
    if (letter8 == u'X' && (0.3 * KFields.K_LAST < KFields.K_LAST_AXIAL || 0.3 * KFields.K_LAST < KFields.K_LAST_LAT)) {
        ReportColdPartFailure(11);
        return;
    }
    const int type = KeyDigits(Calc.PartKey, 1, 2);
    if ((type == 54 || type == 56 || type == 58) && KFields.K_RDM_KZ[0] == u'S') {
        ReportColdPartFailure(9);
        return;
    }
    // A roller bearing with the lift-off option is the lift-off variant in
    // this configuration from now on.
    if (PartKeyText().left(3) == QLatin1String("531") && CalcInputs.RollerBearingKind == 5)
        MoveStr2Chars(T_ABHG_Rec.Slot(3), QStringLiteral("551"));

    // Parts found by load group skip the diameter search. TallyCode fills digits 4-5 instead, and
    // a failed search then reports the load rather than the diameter.
    if (letter1 == u'C' && (letter7 < u'D' || slotNumber > 1)) {
        SetColdKeyText(4, TwoDigits(Calc.TallyCode));
        code = 2;
    } else {
        if (!FindColdDiameterClass()) {
            ReportColdPartFailure(code);
            return;
        }
        // Type 56 keeps the diameter class in digits 3-4 and the insulation index in digit 5:
        // class 12 with index 3 gives 56123100. Other types take the class in digits 4-5, so slot
        // 541 becomes 54112000.
        if (type == 56) {
            SetColdKeyText(3, TwoDigits(T_DUR_Rec.D_R_DM_KZ));
            SetColdKeyText(5, QString::number(KFields.K_CLD_ISO_IDX % 10));
            SetColdKeyText(6, QStringLiteral("100"));
        } else {
            SetColdKeyText(4, TwoDigits(T_DUR_Rec.D_R_DM_KZ));
        }
        code = 3;
    }
    const int diameterCode = T_DUR_Rec.D_R_DM_KZ;

    T_CLD_Rec.CLD_NRN = PartKeyValue();
    PGCOOL_Search();
    if (ReadStatus != 0) {
        ReportColdPartFailure(code);
        return;
    }
    Calc.RequestedPartKey = Calc.PartKey;
    const int requestedType = KeyDigits(Calc.RequestedPartKey, 1, 3);

    // Next passes over the row, Accept takes it, and Evaluate ends the walk and reports the code
    // gathered so far. Evaluate is used where the row no longer matches the type, size or range
    // asked for.
    const auto checkRow = [&]() -> TColdRowVerdict {
        const int rowType = KeyDigits(Calc.PartKey, 1, 2);
        const int rowSize = KeyDigits(Calc.PartKey, 4, 2);
        if (letter7 < u'D' && KeyDigits(Calc.PartKey, 1, 3) != requestedType)
            return TColdRowVerdict::Evaluate;
        if (letter7 == u'A' && rowSize != Calc.TallyCode)
            return TColdRowVerdict::Evaluate;
        // Searched with group 4, a row of group 5 sets TallyCode and SizeCode2 to 5, even before
        // its loads are checked.
        if (letter1 == u'C' && (letter7 == u'B' || letter7 == u'C' || slotNumber > 1) && rowSize != Calc.TallyCode) {
            // The load group follows the part.
            Calc.TallyCode = static_cast<std::int16_t>(rowSize);
            Calc.SizeCode2 = static_cast<std::int16_t>(rowSize);
        }
        if ((rowType == 54 || rowType == 58) && rowSize != diameterCode)
            return TColdRowVerdict::Evaluate;
        if (rowType == 56) {
            const int rowDiameter = KeyDigits(Calc.PartKey, 3, 2);
            const int rowInsulation = KeyDigits(Calc.PartKey, 5, 1);
            if (KFields.K_RDM > 100.0) {
                if (rowDiameter != diameterCode)
                    return TColdRowVerdict::Evaluate;
            } else if (rowDiameter != diameterCode) {
                // At diameters up to 100, a row of another class still counts as an insulation
                // failure if CLD_N equals the class searched.
                if (diameterCode == T_CLD_Rec.CLD_N)
                    raise(4);
                return TColdRowVerdict::Evaluate;
            }
            if (rowInsulation != KFields.K_CLD_ISO_IDX) {
                raise(4);
                return TColdRowVerdict::Evaluate;
            }
        }
        if (KFields.K_KERNTECH && ColdSixChars(T_CLD_Rec.CLD_L_NR_K).trimmed().isEmpty()) {
            code = 5;
            return TColdRowVerdict::Next;
        }
        // From here on the row matches the request, so running out of rows means the load was too
        // high unless a higher code is set.
        raise(6);

        // Loads.
        if (letter7 != u'F' && KFields.K_RSRL_LR != 0)
            ApplyLoadReserve();
        if (letter7 != u'F' && letter8 != u'X') {
            if (KFields.K_LAST > T_CLD_Rec.CLD_KRAFT)
                return TColdRowVerdict::Next;
        } else if (letter7 == u'E' && letter8 == u'X') {
            if (KFields.K_LAST > T_CLD_Rec.CLD_KRAFT || KFields.K_LAST_AXIAL > T_CLD_Rec.CLD_AXIAL_F)
                return TColdRowVerdict::Next;
        } else {
            if (letter8 == u'X' &&
                std::sqrt(KFields.K_LAST_AXIAL * KFields.K_LAST_AXIAL + KFields.K_LAST_LAT * KFields.K_LAST_LAT) >
                    T_CLD_Rec.CLD_KRAFT) {
                code = 12;
                return TColdRowVerdict::Next;
            }
            int stanchion = CalcInputs.StanchionIndex;
            const long double level = Calc.LevelDistance[1];
            if (letter1 == u'C') {
                if (level < T_CLD_Rec.CLD_D_MIN || level > T_CLD_Rec.CLD_D_MAX) {
                    code = 7;
                    Calc.DimensionRangeLow = T_CLD_Rec.CLD_D_MIN;
                    Calc.DimensionRangeHigh = T_CLD_Rec.CLD_D_MAX;
                    return TColdRowVerdict::Evaluate;
                }
            } else if (letter1 == u'D') {
                // The CLD_D limits hold for the level distance less the chain length. The message
                // adds that length again, so the user sees input values: limits 300 to 500 with a
                // chain length of 200 are shown as 500 to 700.
                const long double d = level - Calc.ChainLength;
                if (d < T_CLD_Rec.CLD_D_MIN || d > T_CLD_Rec.CLD_D_MAX) {
                    code = 7;
                    Calc.DimensionRangeLow = T_CLD_Rec.CLD_D_MIN + Calc.ChainLength;
                    Calc.DimensionRangeHigh = T_CLD_Rec.CLD_D_MAX + Calc.ChainLength;
                    return TColdRowVerdict::Evaluate;
                }
                stanchion = 0;
            }
            raise(8);
            if (KFields.K_RSRL_LR != 0)
                ApplyLoadReserve();
            if (stanchion == 0) {
                if (KFields.K_LAST > T_CLD_Rec.CLD_KRAFT)
                    return TColdRowVerdict::Next;
            } else {
                // A stanchion carries by its length; a row whose geometry
                // leaves no length is passed over.
                const long double divisor = level - T_CLD_Rec.CLD_N + T_CLD_Rec.CLD_B;
                if (divisor <= 0.0L)
                    return TColdRowVerdict::Next;
                // CLD_A 200, level 500, CLD_N 150 and CLD_B 50 give 200 / 400, so the row carries
                // half its force for the stanchion kind.
                const double kindForce = stanchion == 1 ? T_CLD_Rec.CLD_KRAFT_S : T_CLD_Rec.CLD_KRAFT_F;
                if (T_CLD_Rec.CLD_A / divisor * kindForce < KFields.K_LAST)
                    return TColdRowVerdict::Next;
            }
            KFields.K_STANCHION_ZHL = static_cast<std::int16_t>(stanchion);
        }

        // Installation dimension by type.
        const long double level = Calc.LevelDistance[1];
        const bool outside = level < T_CLD_Rec.CLD_D_MIN || level > T_CLD_Rec.CLD_D_MAX;
        if ((rowType == 52 || rowType == 53 || rowType == 55) && outside) {
            code = 10;
            // The low limit stays that of the first row passed over and the high limit follows the
            // latest: rows 100 to 200 and 200 to 300 are reported as 100 to 300.
            if (Calc.DimensionRangeLow == 0.0L)
                Calc.DimensionRangeLow = T_CLD_Rec.CLD_D_MIN;
            Calc.DimensionRangeHigh = T_CLD_Rec.CLD_D_MAX;
            return TColdRowVerdict::Next;
        }
        // Type 54 stops at its first row outside the range, with that row's own limits; a third
        // digit 3 is exempt.
        if (rowType == 54 && Calc.PartKey[2] != u'3' && outside) {
            code = 10;
            Calc.DimensionRangeLow = T_CLD_Rec.CLD_D_MIN;
            Calc.DimensionRangeHigh = T_CLD_Rec.CLD_D_MAX;
            return TColdRowVerdict::Evaluate;
        }
        return TColdRowVerdict::Accept;
    };

    for (;;) {
        PGCOOL_ReadNext();
        if (ReadStatus != 0 || T_CLD_Rec.PastEnd) {
            ReportColdPartFailure(code);
            return;
        }
        // The row's number has to be in PartKey first: checkRow and ApplyLoadReserve both read the
        // type from it.
        SetPartKey(T_CLD_Rec.CLD_NRN);
        const TColdRowVerdict verdict = checkRow();
        if (verdict == TColdRowVerdict::Next)
            continue;
        if (verdict == TColdRowVerdict::Evaluate) {
            ReportColdPartFailure(code);
            return;
        }
        break;
    }

    Calc.DisplayNumber = ColdSixChars(KFields.K_KERNTECH ? T_CLD_Rec.CLD_L_NR_K : T_CLD_Rec.CLD_L_NR);
    const int entry = letter1 == u'D' ? 2 : Calc.SelectionCount;
    Calc.SelectionList[entry] = TSelectionEntry{T_CLD_Rec.CLD_NRN, 1};
    KFields.K_RSRL_AN_KZ[0] = u' ';
    KFields.K_BRT_ZAEHL = 1;
    ClearTxtFmt(CalcMessage);
    ReadStatus = 0;
}
