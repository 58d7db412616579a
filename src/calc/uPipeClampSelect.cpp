/*
 * Picks the pipe clamp, clamp base or U-bolt row for a support and fits it into the selection list
 * after the connection part. Pipe diameter and temperature become an 8-digit start key; from there
 * the clamp rows are read in key order and tested until one is accepted, refused for good, or the
 * rows of that type and diameter run out. An accepted row then rewrites the entries before it, a
 * failure is turned into a message or another attempt. Everything travels through the globals
 * Calc, KFields, ReadStatus and the row records, so the connection part must already be appended,
 * with its row still in T_STA_Rec, when the selection starts.
 */
#include "calc/uPipeClampSelect.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "calc/uClampRating.h"
#include "calc/uStdPartSelect.h"
#include "calc/uWeldedClampParts.h"
#include "common/LanguageModules.h"
#include "common/ZA_MsgDlgBoxs.h"
#include "common/diafeld.h"
#include "common/uDistUtils.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/PGSTAT.h"
#include "data/catalogue/TEMDAT.h"
#include "data/store/KFields.h"

#include <QLoggingCategory>

#include <cmath>

Q_LOGGING_CATEGORY(lcClampSelect, "zapra.calc.clamp")

namespace {

// In this mode the search ends at the first row passing the load tests: no load group test, no
// insulation check, no question about low temperature, and no clamp entry in the list.
bool EstimateMode()
{
    return Calc.ClampCallMode == u'8';
}

QString SixChars(TConstCharsRef chars)
{
    // Takes exactly six characters without looking for a terminator. Padding blanks stay in, so
    // callers may rely on fixed digit positions.
    return QString(reinterpret_cast<const QChar *>(chars.data()), 6);
}

bool BlankNumber(TConstCharsRef chars)
{
    return SixChars(chars).trimmed().isEmpty();
}

void RaiseCode(int code)
{
    // Keeps the highest code over several rows: after a row that got as far as 3, a later one
    // raising 2 leaves 3. Places that assign ClampFailCode directly override this on purpose of
    // their own test.
    Calc.ClampFailCode = std::max(Calc.ClampFailCode, code);
}

/// The catalogue number the clamp is ordered by: the one for increased
/// requirements, the CN one, or the ordinary one.
QString ClampCatalogueNumber()
{
    // Asked first, so K_KERNTECH wins when CnStandard is set as well.
    if (KFields.K_KERNTECH)
        return SixChars(T_RSL_Rec.RSL_L_NR_K);
    if (CnStandard)
        return SixChars(T_RSL_Rec.RSL_L_NR_CN);
    return SixChars(T_RSL_Rec.RSL_L_NR);
}

QString FormatText(const TResStringRec &message, const QString &argument)
{
    return ReplaceFirstOccurrence(CalcMessageText(message), QStringLiteral("%s"), argument);
}

// Reject goes on to the next row, Evaluate ends the search and lets ClampFailCode decide what
// follows, Accept takes the row now in T_RSL_Rec.
enum class TRowVerdict { Accept, Reject, Evaluate, Exit };

/// The diameter class of K_RDM: the first row at or above it that is not
/// marked `skipped` and whose range reaches the diameter. The walk ends at
/// the end of the table.
bool FindDiameterClass(char16_t skipped)
{
    T_DUR_Rec.D_R_DM = KFields.K_RDM;
    DURDAT_Search();
    if (ReadStatus != 0)
        return false;
    for (;;) {
        DURDAT_ReadNext();
        // The end is tested before the row's fields, so a PastEnd row never supplies a diameter
        // class.
        if (ReadStatus != 0 || T_DUR_Rec.PastEnd)
            return false;
        if (T_DUR_Rec.D_LG_KZ[0] != skipped && T_DUR_Rec.D_R_DM + T_DUR_Rec.D_EMAX_MM >= KFields.K_RDM)
            return true;
    }
}

/// The temperature class of K_TEM (the first whose temperature reaches it).
bool FindTemperatureClass()
{
    T_TEM_Rec.T_TEMP = KFields.K_TEM;
    TEMDAT_SearchTemp();
    if (ReadStatus != 0)
        return false;
    TEMDAT_ReadNextTemp();
    // Unlike the clamp rows, a PastEnd row still counts here as long as its temperature reaches
    // K_TEM.
    return ReadStatus == 0 && !(T_TEM_Rec.PastEnd && T_TEM_Rec.T_TEMP < KFields.K_TEM);
}

/// The next clamp row; false at the end of the table.
bool ReadNextClampRow()
{
    PGRSRL_ReadNext();
    return ReadStatus == 0 && !T_RSL_Rec.PastEnd;
}

bool VariantIs11Or12(const QString &key)
{
    // The seventh and eighth digits are the variant: 49120312 gives "12".
    const QString v = key.mid(6, 2);
    return v == QLatin1String("11") || v == QLatin1String("12");
}

int ClampBaseKind()
{
    // An empty or single-blank field is also written back as "0", so this query changes KFields.
    // Text that is not a number yields 0.
    QString kind = KFields.K_T49G_KZ;
    if (kind.isEmpty() || kind == QLatin1String(" "))
        KFields.K_T49G_KZ = kind = QStringLiteral("0");
    return kind.trimmed().toInt();
}

/// The force adjustments every clamp row gets before it is rated.
void AdjustClampRow(int type)
{
    // Works in place on the row last read. Each newly read row has to pass through here before its
    // forces are compared, including the base row that CheckClampBaseInsulation reads a second
    // time.
    if (type == 49)
        RaiseBaseClampForces();
    if (KFields.K_RSRL_LR != 0)
        ApplyLoadReserve();
    ApplyCnStandardFactor();
}

/// The load group test: the connection's code within the clamp's range; a
/// smaller connection is tolerated in the second pass.
bool PassesLoadGroupTest(int type)
{
    // Raised before the test, so even a passing row leaves at least 2 behind; the steps after it
    // set 3.
    RaiseCode(2);
    const int code = Calc.TallyCode;
    if (code > T_RSL_Rec.RSL_LG_BIS)
        return false;
    // K_RSRL_AN is false throughout the first pass because SelectPipeClamp clears it, so the
    // tolerance below can only apply in the second. Type 42 never gets it.
    const bool strict = ConfigurationLetter(8) == u'S' || !KFields.K_RSRL_AN || type == 42;
    if (code >= T_RSL_Rec.RSL_LG_VON)
        return true;
    if (strict)
        return false;
    // Codes below 12 may be two steps short, the others one. With RSL_LG_VON 13, code 11 becomes
    // 13 and passes; with RSL_LG_VON 14, code 12 becomes 13 and fails.
    const int tolerated = code < 12 ? code + 2 : code + 1;
    if (tolerated < T_RSL_Rec.RSL_LG_VON)
        return false;
    // Marks that the clamp was accepted with a connection below its range.
    KFields.K_RSRL_AN_KZ[0] = u'S';
    return true;
}

bool HydroTestExceeds(int column)
{
    // A load equal to the row's value still passes.
    return KFields.K_HYDTEST_KZ && KFields.K_HYDRO_LAST > ClampRowHydroLoad(column);
}

/// The insulation clearance of a pipe clamp (type 43).
TRowVerdict CheckPipeClampInsulation()
{
    // The room left between pipe surface and connection part. RSL_E 200, diameter 100 and code 13
    // give 200 - 50 - 17 = 133, enough for insulation of 130 but not of 140.
    const double clearance = T_RSL_Rec.RSL_E - KFields.K_RDM / 2.0 - ClampConnectionDeduction(Calc.TallyCode);
    if (clearance >= KFields.K_DAEMMST)
        return TRowVerdict::Accept;
    // The user asked for a different clamp earlier in this calculation.
    if (Calc.ChosenClampKey != 0.0)
        return TRowVerdict::Reject;
    const QString number = SixChars(T_RSL_Rec.RSL_L_NR);
    // A row with its own insulation limit is decided by that limit alone. Exceeding it ends the
    // search with code 8 instead of trying the next row.
    if (T_RSL_Rec.RSL_DAEMM_H != 0) {
        if (T_RSL_Rec.RSL_DAEMM_H >= KFields.K_DAEMMST)
            return TRowVerdict::Accept;
        RoutedMsgWarningOk(QStringLiteral("Type %1 only with insulation <= %2 mm (%3 inch)!")
                               .arg(number)
                               .arg(T_RSL_Rec.RSL_DAEMM_H)
                               .arg(FloatToStrWidth(0, 2, T_RSL_Rec.RSL_DAEMM_H / 25.4)));
        Calc.ClampFailCode = 8;
        return TRowVerdict::Evaluate;
    }
    const int answer = RoutedMsgWarningYesNo(
        QStringLiteral("Connection part is within of insulation of clamp %1 !\rTry to select a different clamp?").arg(number),
        mrYes);
    if (answer == mrYes) {
        // A stored key makes later rows with too little clearance drop out without asking again.
        // Code 8 outlasts the 2 and 3 those rows raise, so an unsuccessful search reports that no
        // clamp was found.
        Calc.ChosenClampKey = T_RSL_Rec.RSL_NRN;
        Calc.AlternativeClampKey = T_RSL_Rec.RSL_NRN;
        Calc.ClampFailCode = 8;
        return TRowVerdict::Reject;
    }
    return TRowVerdict::Accept;
}

double BaseClearance()
{
    // RSL_E counts as negative for clamp bases: -200 with RSL_DAEMM_H 10 and diameter 100 gives
    // 200 - 10 - 50 = 140.
    return -T_RSL_Rec.RSL_E - T_RSL_Rec.RSL_DAEMM_H - KFields.K_RDM / 2.0;
}

/// The insulation clearance of a clamp base (type 49): an alternative base
/// of the same diameter is offered, the answer kept for the calculation
/// (and, with "All", for the batch).
TRowVerdict CheckClampBaseInsulation(int diameterCode)
{
    // Equality is not enough here, whereas the pipe clamp check accepts it.
    if (BaseClearance() > KFields.K_DAEMMST)
        return TRowVerdict::Accept;
    // Key and number are noted now because the look-ahead below overwrites T_RSL_Rec.
    Calc.FirstCandidateKey = T_RSL_Rec.RSL_NRN;
    Calc.DisplayNumber = SixChars(T_RSL_Rec.RSL_L_NR);
    Calc.AlternativeClampNumber = QStringLiteral(" ");
    double alternativeKey = 0.0;
    while (ReadNextClampRow()) {
        SetPartKey(T_RSL_Rec.RSL_NRN);
        // Rows follow in key order, so the first one of another diameter or type ends the
        // look-ahead.
        if (KeyDigits(Calc.PartKey, 3, 2) != diameterCode || KeyDigits(Calc.PartKey, 1, 2) != 49)
            break;
        if (KFields.K_VGBRL_KZ && !T_RSL_Rec.RSL_VGB_KZ)
            continue;
        if (KFields.K_RLAGER_WST_KZ && Calc.PartKey[6] == u'1')
            continue;
        AdjustClampRow(49);
        // Must follow AdjustClampRow, since the load is compared with the adjusted force.
        if (KFields.K_LAST > T_RSL_Rec.RSL_KRAFT_1)
            continue;
        if (BaseClearance() > KFields.K_DAEMMST) {
            Calc.AlternativeClampNumber = SixChars(T_RSL_Rec.RSL_L_NR);
            alternativeKey = T_RSL_Rec.RSL_NRN;
            break;
        }
    }
    const bool alternativeFound = alternativeKey != 0.0;
    double take = Calc.FirstCandidateKey;
    // An earlier answer is reused before anything is asked. "Yes" stored the same key in both
    // fields and is recognised here; "No" stored the first candidate as the chosen key and is
    // recognised by the next branch. Any other combination leads to a new message or question.
    if (Calc.ChosenClampKey != 0.0 && Calc.ChosenClampKey == Calc.AlternativeClampKey) {
        take = Calc.AlternativeClampKey;
    } else if (Calc.ChosenClampKey != 0.0 && Calc.FirstCandidateKey == Calc.ChosenClampKey) {
        take = Calc.ChosenClampKey;
    } else if (!alternativeFound) {
        RoutedMsgInfoOk(QStringLiteral("Insulation thickness overstep base dimension!"));
        // Both keys are set to the only candidate, so the message is not repeated when the same
        // base comes up again.
        Calc.ChosenClampKey = Calc.FirstCandidateKey;
        Calc.AlternativeClampKey = Calc.FirstCandidateKey;
        take = Calc.FirstCandidateKey;
    } else {
        const QString question = QStringLiteral("Insulation thickness overstep base dimension of clamp %1,\r\n"
                                                "select different base clamp %2?")
                                     .arg(Calc.DisplayNumber, Calc.AlternativeClampNumber);
        bool takeAlternative = false;
        if (CalcInputs.BatchRun) {
            // In a batch the question comes up until "All" is answered; from then on
            // LastBaseAnswer serves the remaining supports.
            if (!CalcInputs.AnswerAllGiven) {
                CalcInputs.LastBaseAnswer = RoutedMsgConfirmYesNoAll(question, mrYes);
                if (CalcInputs.LastBaseAnswer == mrAll)
                    CalcInputs.AnswerAllGiven = true;
            }
            takeAlternative = CalcInputs.LastBaseAnswer == mrYes || CalcInputs.LastBaseAnswer == mrAll;
        } else {
            takeAlternative = RoutedMsgConfirmYesNoAll(question, mrYes) == mrYes;
        }
        if (takeAlternative) {
            Calc.ChosenClampKey = alternativeKey;
            Calc.AlternativeClampKey = alternativeKey;
            take = alternativeKey;
        } else {
            Calc.ChosenClampKey = Calc.FirstCandidateKey;
            Calc.AlternativeClampKey = alternativeKey;
            take = Calc.FirstCandidateKey;
        }
    }
    // The row taken is read again and adjusted as every row is.
    T_RSL_Rec.RSL_NRN = take;
    // T_RSL_Rec holds whatever row the look-ahead stopped at. RSL_NRN is the search key, and
    // PartKey has to be renewed as well because ConnectClamp builds keys from its digits.
    PGRSRL_Search();
    if (ReadStatus != 0 || !ReadNextClampRow())
        return TRowVerdict::Evaluate;
    SetPartKey(T_RSL_Rec.RSL_NRN);
    AdjustClampRow(49);
    return TRowVerdict::Accept;
}

/// The tests of one clamp row (steps of the row loop after the filters).
TRowVerdict TestClampRow(int type, int diameterCode)
{
    // The digits come from Calc.PartKey, so the caller must have set it from this very row.
    const QString key = PartKeyText();
    if (KFields.K_P91_KZ && T_RSL_Rec.RSL_MAT == 5)
        return TRowVerdict::Reject;
    if (EstimateMode() && T_RSL_Rec.RSL_KOP_KZ)
        return TRowVerdict::Reject;
    if (KFields.K_VGBRL_KZ && !T_RSL_Rec.RSL_VGB_KZ)
        return TRowVerdict::Reject;
    if (KFields.K_RLAGER_WST_KZ && type == 49 && key.at(6) == u'1')
        return TRowVerdict::Reject;
    if (Calc.PtfeRetryCount > 0 && VariantIs11Or12(key))
        return TRowVerdict::Reject;
    if (type == 49 && ClampBaseKind() >= 1 && VariantIs11Or12(key))
        return TRowVerdict::Reject;
    AdjustClampRow(type);
    Calc.ColumnIndex = 1;
    // Clears a tolerance mark left by a rejected row. Once the low-temperature question has been
    // answered, the mark set by that answer is kept.
    if (Calc.LowTempClampChoice == u' ')
        KFields.K_RSRL_AN_KZ[0] = u' ';
    // With the special low-temperature clamp chosen, the load group no longer decides, so the
    // restarted search can take rows it refused before.
    const bool groupTestOff = EstimateMode() || Calc.LowTempClampChoice == u'+';

    if (type == 45 || type == 48) {
        // Riser clamps: the first width step at least K_BREITE wide.
        Calc.ColumnIndex = 0;
        // For steps 300, 400, 500 and K_BREITE 350, column 1 is too narrow and column 2 is taken.
        // K_BREITE 250 lies below the first step and ends the search with 300 as the minimum
        // width.
        for (;;) {
            Calc.ColumnIndex += 1;
            if (Calc.ColumnIndex == 1 && T_RSL_Rec.RSL_LG_1 > KFields.K_BREITE) {
                // Code 2 is preserved for letter 8 'S', because RunClampSelection answers that
                // pair with ReadStatus 8 instead of a width message.
                if (!(Calc.ClampFailCode == 2 && ConfigurationLetter(8) == u'S')) {
                    Calc.RiserWidth = T_RSL_Rec.RSL_LG_1;
                    Calc.ClampFailCode = 5;
                }
                return TRowVerdict::Evaluate;
            }
            Calc.ClampFailCode = 6;
            // None of the five steps is wide enough. RiserWidth then holds the last step that was
            // not zero, which the message gives as the maximum width.
            if (Calc.ColumnIndex > 5)
                return TRowVerdict::Reject;
            const double w = ClampRowStep(Calc.ColumnIndex);
            if (w != 0)
                Calc.RiserWidth = w;
            if (!(w < KFields.K_BREITE))
                break;
        }
        // A width was found, so the provisional 6 must go; otherwise a failing load check would be
        // reported as a width problem.
        Calc.ClampFailCode = 1;
        CheckClampRowLoad();
        if (ReadStatus != 0)
            return TRowVerdict::Reject;
        if (!groupTestOff && !PassesLoadGroupTest(type))
            return TRowVerdict::Reject;
        Calc.ClampFailCode = 3;
        if (HydroTestExceeds(Calc.ColumnIndex))
            return TRowVerdict::Reject;
        return TRowVerdict::Accept;
    }

    CheckClampRowLoad();
    if (ReadStatus != 0)
        return TRowVerdict::Reject;
    // Types 40 and 49 are not tied to the load group of the connection.
    if (type != 49 && type != 40 && !groupTestOff && !PassesLoadGroupTest(type))
        return TRowVerdict::Reject;
    RaiseCode(3);
    if (HydroTestExceeds(1))
        return TRowVerdict::Reject;
    if (type == 41 && T_RSL_Rec.RSL_DAEMM_H < KFields.K_DAEMMST) {
        Calc.ClampFailCode = 40;
        return TRowVerdict::Reject;
    }
    // The horizontal movement counts by amount, so its sign does not matter, and a movement equal
    // to RSL_A is already too far.
    if (ConfigurationLetter(1) == u'S' && ConfigurationLetter(4) == u'R' && ConfigurationLetter(6) == u'L' && KFields.K_RLFUEHRUNG_ZHL > 0
        && !(std::fabs(KFields.K_WEG_X) < T_RSL_Rec.RSL_A)) {
        Calc.ClampFailCode = 4;
        return TRowVerdict::Reject;
    }
    // Has to come before the insulation checks, which may open dialogs.
    if (EstimateMode())
        return TRowVerdict::Accept;
    if (type == 49)
        return CheckClampBaseInsulation(diameterCode);
    if (type == 43)
        return CheckPipeClampInsulation();
    return TRowVerdict::Accept;
}

/// Steps from the search start to the accepted row: Accept, Evaluate (the
/// failure evaluation with ClampFailCode).
TRowVerdict SearchClampRow(int type)
{
    // The starting code stands for "load too high": it is what remains if no later test sets
    // another one, also when a class lookup fails.
    Calc.ClampFailCode = 1;
    if (type == 40 && KFields.K_RDM_KZ[0] == u'S') {
        Calc.ClampFailCode = 19;
        return TRowVerdict::Evaluate;
    }
    if (!FindDiameterClass(u'Y'))
        return TRowVerdict::Evaluate;
    const int diameterCode = T_DUR_Rec.D_R_DM_KZ;
    if (!FindTemperatureClass())
        return TRowVerdict::Evaluate;
    // Type 43, diameter code 12 and class 3 give 43120300, the lowest key of that class. The loop
    // below compares only type and diameter, so rows of higher temperature classes are reached
    // too.
    QString key = TwoDigits(type) + TwoDigits(diameterCode) + TwoDigits(T_TEM_Rec.T_KLASSE) + QStringLiteral("00");
    if (type == 40) {
        const int material = CalcInputs.UBoltMaterialState;
        // The material fills a single digit of the key; 10 would make it nine digits long.
        if (material < 0 || material > 9)
            throw ECalcRangeError("Range check error: U-bolt material " + std::to_string(material));
        // U-bolts use a fixed "03" in place of the temperature class: diameter code 12 with
        // material 2 gives 40120320.
        key = key.left(4) + QStringLiteral("03") + QString::number(material) + QStringLiteral("0");
    }
    SetPartKeyText(key);
    const int tempClass = T_TEM_Rec.T_KLASSE;
    if (type == 41 && tempClass > 3) {
        Calc.ClampFailCode = 41;
        return TRowVerdict::Evaluate;
    }
    // Above class 11, type 45 is limited to diameter codes up to 6 and type 48 to codes from 7 on.
    if ((type == 45 && tempClass > 11 && diameterCode > 6) || (type == 48 && tempClass > 11 && diameterCode < 7)) {
        Calc.ClampFailCode = 18;
        return TRowVerdict::Evaluate;
    }
    T_RSL_Rec.RSL_NRN = PartKeyValue();
    PGRSRL_Search();
    if (ReadStatus != 0)
        return TRowVerdict::Evaluate;
    for (;;) {
        if (!ReadNextClampRow())
            return TRowVerdict::Evaluate;
        SetPartKey(T_RSL_Rec.RSL_NRN);
        // The rows of this type and diameter are exhausted (a row of another
        // type is never the clamp asked for, even at the same diameter code).
        if (KeyDigits(Calc.PartKey, 3, 2) != diameterCode || KeyDigits(Calc.PartKey, 1, 2) != type) {
            // Replaces the code left by the row tests, so a U-bolt search that runs out is
            // reported as a diameter outside the range.
            if (type == 40)
                Calc.ClampFailCode = 17;
            return TRowVerdict::Evaluate;
        }
        const TRowVerdict verdict = TestClampRow(type, diameterCode);
        if (verdict == TRowVerdict::Reject)
            continue;
        if (verdict == TRowVerdict::Evaluate)
            return verdict;
        // Accepted.
        Calc.ColumnIndex = std::max(Calc.ColumnIndex, 1);
        // The column is 1 for clamps without width steps and 1 to 5 for riser clamps.
        KFields.K_BRT_ZAEHL = static_cast<std::int16_t>(Calc.ColumnIndex);
        KFields.K_BREITE_2 = ClampRowStep(Calc.ColumnIndex);
        // A suitable row without a number for increased requirements ends the search; later rows
        // are not tried.
        if (KFields.K_KERNTECH && BlankNumber(T_RSL_Rec.RSL_L_NR_K)) {
            Calc.ClampFailCode = 7;
            return TRowVerdict::Evaluate;
        }
        return TRowVerdict::Accept;
    }
}

/// The tally slot counting TallyCode: the first, else the second, else the
/// third.
int TallySlotOfCode()
{
    // The last slot is returned without comparing its code, so the caller gets a valid slot even
    // if no code matches.
    for (int s = 1; s < TallySlots; ++s)
        if (Calc.TallyCodes[s] == Calc.TallyCode)
            return s;
    return TallySlots;
}

/// The connection part appended last is taken back (its tally pieces,
/// length and weight).
void UndoConnectionPart()
{
    // T_STA_Rec must still hold the connection part, so this has to run before another standard
    // part is appended.
    const int slot = TallySlotOfCode();
    Calc.TallyAmounts[slot] =
        NarrowSmallInt(static_cast<std::int64_t>(Calc.TallyAmounts[slot]) - T_STA_Rec.STA_ADM, "accessory tally");
    Calc.ChainLength -= T_STA_Rec.STA_E;
    if (Calc.OwnWeightActive)
        OwnWeight -= Calc.PartQuantity * T_STA_Rec.STA_GEW;
}

/// SelectionCount lowered by `by`; a configuration that leaves no entry to
/// step back over is refused.
bool StepBackInList(int by)
{
    // Stepping back 2 from a count of 1 is refused, and the count stays as it was. ConnectClamp
    // also calls this just to report such a case, relying on the false result.
    if (Calc.SelectionCount - by < 0) {
        FailWith(calcmsg::NoConnectionPartBeforeClamp);
        SetPartKeyText(QStringLiteral("00000000"));
        return false;
    }
    Calc.SelectionCount -= by;
    return true;
}

bool AppendConnectionKey(const QString &key)
{
    // Whatever status the failed append gave, callers see ReadStatus 1 and a zero key.
    SetPartKeyText(key);
    AppendStandardPart();
    if (ReadStatus != 0) {
        SetPartKeyText(QStringLiteral("00000000"));
        ReadStatus = 1;
        return false;
    }
    return true;
}

/// Whether the entry before the clamp's slot marks a rod section. A hanger
/// walk only looks its connection part up and leaves the section's marker
/// in that entry, where the transfer puts the section's rods; the parts
/// that the clamp brings in the connection part's place then follow the
/// marker instead of overwriting it, so the rods stay above them.
bool RodSectionBeforeClamp()
{
    const int before = Calc.SelectionCount - 1;
    if (before < 1)
        return false;
    const double key = Calc.SelectionList[before].Key;
    // Real part keys have eight digits, such as 61113000, so a key between 0 and 100 can only be a
    // marker.
    return key > 0.0 && key < 100.0;
}

/// The clamp's entry and the rewrite of the connection part before it.
bool ConnectClamp()
{
    const double clampKey = T_RSL_Rec.RSL_NRN;
    const QString clampKeyText = PartKeyText();
    const QString number = ClampCatalogueNumber();
    // Second and sixth characters of the order number choose the branch below; the number always
    // has six characters, blanks included.
    const QChar c2 = number.at(1), c6 = number.at(5);
    const bool kop = T_RSL_Rec.RSL_KOP_KZ;
    const QString code = TwoDigits(Calc.TallyCode);
    // With a rod section's marker before the clamp, one entry less is
    // stepped back over: the marker stays where the rods go.
    const int keep = RodSectionBeforeClamp() ? 1 : 0;
    // The clamp row is needed again after the appended parts were read.
    const TRSL_Row clampRow = T_RSL_Rec;
    bool companion = false;
    if ((c2 == u'2' && c6 != u'7') || c2 == u'5' || c2 == u'0' || c2 == u'9' || (c2 == u'3' && !kop)) {
        // nothing rewritten
    } else if (c2 == u'3' && kop) {
        // Tested before the connection part is undone, so a refused configuration leaves tally,
        // length and weight untouched.
        if (Calc.SelectionCount - 2 < 0)
            return StepBackInList(2);
        UndoConnectionPart();
        StepBackInList(2 - keep);
        // Code 13 gives 61113000.
        if (!AppendConnectionKey(QStringLiteral("611") + code + QStringLiteral("000")))
            return false;
        AddPartWeight();
        companion = true;
    } else if (c2 == u'4' && kop) {
        if (!StepBackInList(1))
            return false;
        if (Calc.SelectionCount < 1)
            return StepBackInList(1);
        TSelectionEntry &entry = Calc.SelectionList[Calc.SelectionCount];
        SetPartKey(entry.Key);
        // The connection part stays in its entry and only its third digit changes: 61113000
        // becomes 61513000.
        Calc.PartKey[2] = u'5';
        entry.Key = PartKeyValue();
        companion = true;
    } else {
        if (Calc.SelectionCount - (c2 == u'2' ? 1 : 2) < 0)
            return StepBackInList(2);
        UndoConnectionPart();
        // Second digit '2' gets here only with sixth digit '7'. No part replaces the connection
        // part: with count 5 the clamp moves into entry 4, or stays at 5 if entry 4 is a rod
        // section's marker.
        if (c2 == u'2') {
            StepBackInList(1 - keep);
            SetPartKeyText(clampKeyText);
            AddPartWeight();
            Calc.TallyAmount = 1;
            TallyAccessory();
        } else {
            StepBackInList(2 - keep);
            // Numbers beginning with 44 whose fifth digit is 5 take the 615 part, the rest the 611
            // part, each with the connection's code.
            const bool plate615 = number.startsWith(QLatin1String("44")) && number.at(4) == u'5';
            if (!AppendConnectionKey((plate615 ? QStringLiteral("615") : QStringLiteral("611")) + code +
                                     QStringLiteral("000")))
                return false;
            AddPartWeight();
            Calc.SelectionCount += 1;
        }
    }
    if (companion) {
        // Built from the clamp's diameter code and the last two digits of its ordinary number,
        // whichever number it is ordered by: key 43120300 with number 431217 gives 77120017.
        const QString key = QStringLiteral("77") + clampKeyText.mid(2, 2) + QStringLiteral("00") +
                            SixChars(clampRow.RSL_L_NR).mid(4, 2);
        if (!AppendConnectionKey(key))
            return false;
        Calc.SelectionCount += 1;
    }
    // Row and key are put back together, since the length below and later users need the clamp and
    // not the part appended last.
    T_RSL_Rec = clampRow;
    SetPartKey(clampKey);
    // With letter 4 'R' the length is subtracted, so a negative RSL_E lengthens the chain.
    if (ConfigurationLetter(4) == u'R')
        Calc.ChainLength -= T_RSL_Rec.RSL_E;
    else
        Calc.ChainLength += T_RSL_Rec.RSL_E;
    if (Calc.SelectionCount < 1)
        return StepBackInList(1);
    // Written last, because only now is SelectionCount final after the steps back and the appended
    // parts.
    Calc.SelectionList[Calc.SelectionCount] = TSelectionEntry{clampKey, static_cast<std::int16_t>(kop ? 2 : 1)};
    ReadStatus = 0;
    return true;
}

/// A support without its own pipe clamp: the connection part is taken back
/// or replaced by the end part the user chose.
void NoClampBranch()
{
    if (EstimateMode() || ConfigurationLetter(4) == u'R')
        return;
    if (!StepBackInList(2))
        return;
    Calc.ChainLength -= T_STA_Rec.STA_E;
    const int endType = KFields.K_RSRL_OHNE_NR;
    // With no end part and count 5, the step back leaves 3. For letter 6 'L' the connection part
    // is reinstated, count 4 and its length added again; otherwise entry 4 is cleared and the
    // count stays 3.
    if (endType == 0) {
        Calc.SelectionCount += 1;
        if (ConfigurationLetter(6) == u'L') {
            Calc.ChainLength += T_STA_Rec.STA_E;
        } else {
            Calc.SelectionList[Calc.SelectionCount] = TSelectionEntry();
            Calc.SelectionCount -= 1;
        }
        return;
    }
    if (Calc.OwnWeightActive && ConfigurationLetter(8) == u'H' && (ConfigurationLetter(5) == u'E' || ConfigurationLetter(6) != u'L'))
        OwnWeight -= Calc.PartQuantity * T_STA_Rec.STA_GEW;
    const QString code = TwoDigits(Calc.TallyCode);
    // These two end parts need a joining part first. With code 13, type 73 brings 60113000 and
    // then 73113000, type 75 brings 61113000 and then 75113000.
    if (endType == 73 || endType == 75) {
        SetPartKeyText((endType == 73 ? QStringLiteral("60") : QStringLiteral("61")) + QStringLiteral("1") + code +
                       QStringLiteral("000"));
        AppendStandardPart();
        if (ReadStatus != 0) {
            SetPartKeyText(QStringLiteral("00000000"));
            return;
        }
        SetPartKeyText(TwoDigits(endType) + QStringLiteral("000000"));
        AddPartWeight();
    }
    SetPartKeyText(TwoDigits(endType) + QStringLiteral("1") + code + QStringLiteral("000"));
    AppendStandardPart();
    // There is no clamp row in this branch, so RSL_E, zeroed at the start, takes over the end
    // part's length.
    if (ReadStatus == 0 && (endType == 73 || endType == 75))
        T_RSL_Rec.RSL_E = T_STA_Rec.STA_E;
    if (ReadStatus != 0)
        SetPartKeyText(QStringLiteral("00000000"));
    AddPartWeight();
}

/// The question for a clamp of low-temperature material; true: a special
/// clamp was chosen and the selection starts over.
bool AskForLowTemperatureClamp(int type)
{
    // Asked at most once per choice: either answer fills LowTempClampChoice. Only an accepted
    // clamp of type 43 or 48 with seventh digit '5' below temperature class 11 raises the
    // question.
    if (Calc.LowTempClampChoice != u' ' || (type != 43 && type != 48) || Calc.PartKey[6] != u'5' ||
        T_TEM_Rec.T_KLASSE >= 11)
        return false;
    int answer = mrYes;
    if (CalcInputs.TestStartAnswersYes) {
        qCInfo(lcClampSelect) << "Test start: the low-temperature clamp question for" << PartKeyText()
                              << "is answered Yes";
    } else {
        answer = RoutedMsgWarningYesNo(
            QStringLiteral("Attention: Problem with the load group area for the connection of the clamp!\r"
                           "By default, a Catalog clamp made of heat resistant material P9 is selected.\r"
                           "Lack of standard clamp of material for low temperature. Should be chosen special clamp "
                           "made of temperature-dependent material?"),
            mrYes);
    }
    if (answer == mrYes) {
        T_RSL_Rec.RSL_NRN = 0;
        SetPartKeyText(QStringLiteral("00000000"));
        Calc.LowTempClampChoice = u'+';
        KFields.K_RSRL_AN_KZ[0] = u'S';
        return true;
    }
    KFields.K_RSRL_AN_KZ[0] = u' ';
    // The accepted clamp is kept, and '-' stops the question from coming back.
    Calc.LowTempClampChoice = u'-';
    return false;
}

void ReportClampFailure(const QString &number)
{
    const auto routed = [](const QString &text) {
        RoutedMsgInfoOk(text);
        ReadStatus = 6;
    };
    // Besides giving the text, this stores the field and value for a correction of the width, so
    // it belongs to codes 5 and 6 only.
    const auto width = [] {
        Calc.CorrectionField = QStringLiteral("Width");
        Calc.CorrectionValue = Calc.RiserWidth;
        return DistanceDisplayText(KFields.K_EINH_KZ, true, false, Calc.RiserWidth);
    };
    switch (Calc.ClampFailCode) {
    case 2:
        routed(TranslatedWindowText(QStringLiteral("Clamp with load group connection %1 not available!"))
                   .arg(QStringLiteral("LG") + LoadGroupDesignation(Calc.TallyCode)));
        break;
    case 3: FailWith(calcmsg::ClampHydroLoadTooHigh); break;
    case 4: FailWith(calcmsg::HorizontalMovementBeyondGuide); break;
    case 5: routed(TranslatedWindowText(QStringLiteral("Min. width of riser clamp is %1!")).arg(width())); break;
    case 6: routed(TranslatedWindowText(QStringLiteral("Max. width of riser clamp is %1!")).arg(width())); break;
    case 7: routed(FormatText(calcmsg::OutsideIncreasedDesign, number)); break;
    case 8: FailWith(calcmsg::NoPipeClamp); break;
    case 17: FailWith(calcmsg::UBoltDiameterRange); break;
    case 18: FailWith(calcmsg::ClampTemperatureOutside); break;
    case 19: FailWith(calcmsg::StandardDiametersOnly); break;
    case 40: FailWith(calcmsg::Type41Insulation); break;
    case 41: FailWith(calcmsg::Type41Temperature); break;
    // Takes the starting code 1 and any code without a message of its own.
    default: FailWith(calcmsg::ClampLoadTooHigh); break;
    }
}

/// The clamp type of the configuration and options; 0 when the weld-on
/// clamp base takes the clamp's place.
int ChooseClampType()
{
    SetPartKeyText(QStringLiteral("00000000"));
    Calc.ClampTypeVariant = u'3';
    int type = 0;
    if (ConfigurationLetter(6) == u'L') {
        if (KFields.K_ROHRLAGER_KZ)
            return 0;
        type = 49;
    } else if (KFields.K_ROHRRI_KZ) {
        type = 43;
    } else {
        type = KFields.K_KNAG_KZ ? 45 : 48;
    }
    // The order of these three tests matters. Type 40 leaves the other two without effect, while
    // K_HOR_TYP 2 also overrides a type 42 chosen just before and resets the variant, so type 41
    // has no fallback.
    if (type == 43 && ConfigurationLetter(5) == u'X')
        type = 40;
    if (type == 43 && KFields.K_TYP_42_KZ && KFields.K_DAEMMST == 0) {
        type = 42;
        Calc.ClampTypeVariant = u'2';
    }
    if ((type == 42 || type == 43) && KFields.K_HOR_TYP == 2) {
        type = 41;
        Calc.ClampTypeVariant = u'0';
    }
    return type;
}

// Searches until a clamp is connected or a failure is final. A new attempt follows the
// low-temperature answer, a failed type 42 or a strict first pass; each changes the state that led
// to it, so the loop comes to an end.
void RunClampSelection()
{
    int type = 0;
    bool restartAtA = true;
    for (;;) {
        if (restartAtA) {
            type = ChooseClampType();
            if (type == 0) {
                SelectWeldOnBase();
                return;
            }
        }
        restartAtA = false;
        const TRowVerdict verdict = SearchClampRow(type);
        if (verdict == TRowVerdict::Accept) {
            ReadStatus = 0;
            // The result is the row left in T_RSL_Rec; the list is not touched.
            if (EstimateMode())
                return;
            if (AskForLowTemperatureClamp(type)) {
                restartAtA = true;
                continue;
            }
            ConnectClamp();
            return;
        }
        // The failure evaluation.
        if (Calc.ClampTypeVariant == u'2') {
            // Any failure of type 42 is retried as type 43. restartAtA stays false, since choosing
            // the type anew would bring 42 back.
            type = 43;
            SetPartKeyText(QStringLiteral("43000000"));
            Calc.ClampTypeVariant = u'3';
            continue;
        }
        const QString number = SixChars(T_RSL_Rec.RSL_L_NR);
        SetPartKeyText(QStringLiteral("00000000"));
        ReadStatus = 1;
        if (Calc.ClampFailCode == 2) {
            if (ConfigurationLetter(8) == u'S') {
                // No message is shown here; the status 8 alone tells the caller that the load
                // group did not fit.
                ReadStatus = 8;
                return;
            }
            // The second pass, with smaller connections tolerated, runs only if the user's option
            // allowed it, so a clamp matching exactly is always preferred.
            if (Calc.FirstPass && Calc.SavedSmallerConnection) {
                KFields.K_RSRL_AN = true;
                Calc.FirstPass = false;
                T_RSL_Rec.RSL_NRN = 0;
                T_RSL_Rec.RSL_E = 0;
                restartAtA = true;
                continue;
            }
        }
        ReportClampFailure(number);
        return;
    }
}

} // namespace

QString LoadGroupDesignation(int code)
{
    // Code 13 gives "3", 20 gives "10" and 22 gives (22 - 19) * 10 = "30". A code outside 9 to 24
    // gives an empty text.
    if (code == 9)
        return QStringLiteral("C");
    if (code == 10)
        return QStringLiteral("D");
    if (code >= 11 && code <= 19)
        return QString::number(code - 10);
    if (code == 20)
        return QStringLiteral("10");
    if (code >= 21 && code <= 24)
        return QString::number((code - 19) * 10);
    return QString();
}

int ClampConnectionDeduction(int code)
{
    // Millimetres taken off the clamp's clearance. The values do not rise steadily, 76 at code 22
    // but 46 at 23, so they cannot be interpolated; unlisted codes deduct nothing.
    switch (code) {
    case 9: case 10: return 11;
    case 11: case 12: return 13;
    case 13: return 17;
    case 14: return 24;
    case 15: return 27;
    case 16: return 33;
    case 17: return 41;
    case 18: return 46;
    case 19: return 51;
    case 20: return 61;
    case 21: case 22: return 76;
    case 23: return 46;
    case 24: return 56;
    default: return 0;
    }
}

void SelectPipeClamp()
{
    // Number and length start at zero so that ways out without a clamp row leave no values of an
    // earlier support. ChosenClampKey is not reset here, which lets earlier answers carry over to
    // a repeated selection.
    T_RSL_Rec.RSL_NRN = 0;
    T_RSL_Rec.RSL_E = 0;
    Calc.FirstPass = true;
    Calc.SavedSmallerConnection = KFields.K_RSRL_AN;
    KFields.K_RSRL_AN = false;
    // Every way out puts the user's option back.
    struct TRestoreSmallerConnection
    {
        // Being a destructor, it also runs when a range error leaves the selection.
        ~TRestoreSmallerConnection() { KFields.K_RSRL_AN = Calc.SavedSmallerConnection; }
    } restore;
    // Tested first, so a support without a clamp never gets weld-on lugs, whatever K_HOR_TYP says.
    if (KFields.K_RSRL_OHNE) {
        NoClampBranch();
        return;
    }
    if (KFields.K_HOR_TYP == 1) {
        SelectWeldOnLugs();
        return;
    }
    RunClampSelection();
}
