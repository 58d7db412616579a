/*
 * Walks the catalogue tables in a fixed order to choose one clamp row: diameter class first, then
 * temperature class, then the clamp rows from the key built out of both. ClampFailCode is raised
 * along the way, so that FailDynamicClamp can report the reason that stood last. The readers share
 * global row buffers and ReadStatus, so a helper that reads another row destroys the current one,
 * and the walk must be set back on its row afterwards. On success the chosen row stays in
 * T_DYN_Rec, and chain length, weight and selection list are updated from it.
 */
#include "calc/uDynamicClampSelect.h"

#include "calc/uCalcMessages.h"
#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/DURDAT.h"
#include "data/catalogue/PGDYNA.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/TEMDAT.h"
#include "data/store/KFields.h"

#include <array>
#include <cmath>
#include <numbers>

namespace {

// Takes exactly six UTF-16 units with no terminator needed; padding blanks stay in, so a test for
// emptiness has to trim first.
QString DynSixChars(TConstCharsRef chars)
{
    return QString(reinterpret_cast<const QChar *>(chars.data()), 6);
}

bool AdjustsForce()
{
    return ConfigurationLetter(4) == u'F' || ConfigurationLetter(4) == u'G' || ConfigurationLetter(1) == u'G';
}

/// The permissible force of the current row as this support rates it.
double RatedForce()
{
    // The adjustment writes DYN_KRAFT in the row buffer. With K_36_DRUCK_ONLY set it starts from
    // DYN_KRAFT itself, so a second call on the same buffer would reduce the force twice: rate a
    // row once per read.
    if (AdjustsForce())
        AdjustDynamicForce();
    return T_DYN_Rec.DYN_KRAFT;
}

/// The design load and the two dynamic load cases (force × 1, 1.33, 1.72).
constexpr std::array<double, 3> DynamicFactors{1.0, 1.33, 1.72};

std::array<double, 3> DynamicLoads()
{
    return {KFields.K_LAST, KFields.K_LAST_DYN_2, KFields.K_LAST_DYN_3};
}

bool CarriesAllCases(double force)
{
    // A force of 10 carries loads up to 10, 13.3 and 17.2; a load exactly at the limit still
    // passes.
    const auto loads = DynamicLoads();
    for (std::size_t i = 0; i < loads.size(); ++i)
        if (DynamicFactors[i] * force < loads[i])
            return false;
    return true;
}

bool ReadClass(int klasse, double &temperature)
{
    // Class 0 or below counts as failed even when the table has such a row.
    T_TEM_Rec.T_KLASSE = static_cast<std::int16_t>(klasse);
    TEMDAT_ReadDirect();
    temperature = T_TEM_Rec.T_TEMP;
    return ReadStatus == 0 && klasse > 0;
}

/// The interpolation of a row too weak at its own class: the force between
/// the row (class temperature T1) and the row of the class below (T0) at
/// K_TEM, in every load case. The class reader and the row buffer are left
/// anywhere; the caller reads the row again.
bool CarriesByInterpolation(double rowKey, double forceUp)
{
    SetPartKey(rowKey);
    const int rowClass = KeyDigits(Calc.PartKey, 5, 2);
    double t1 = 0.0, t0 = 0.0;
    // Class 1 has no class below it to interpolate with.
    if (!ReadClass(rowClass, t1) || rowClass < 2)
        return false;
    // Digits 5 and 6 hold the class, the rest stays: 36120500 leads to 36120400.
    const QString lowerKey = PartKeyText().left(4) + QStringLiteral("%1").arg(rowClass - 1, 2, 10, QLatin1Char('0')) +
                             PartKeyText().mid(6, 2);
    T_DYN_Rec.DYN_NRN = lowerKey.toDouble();
    PGDYNA_ReadDirect();
    if (ReadStatus != 0)
        return false;
    // This read replaced the upper row in the buffer, which is why its force comes in as a
    // parameter.
    const double forceLow = RatedForce();
    if (!CarriesAllCases(forceLow))
        return false;
    if (!ReadClass(rowClass - 1, t0))
        return false;
    const auto loads = DynamicLoads();
    for (std::size_t i = 0; i < loads.size(); ++i) {
        // With 20 at T0 = 100, 10 at T1 = 200 and K_TEM = 150, the first case gives 20 - 10 * 50 /
        // 100 = 15.
        const double a = DynamicFactors[i] * forceLow;
        const double b = DynamicFactors[i] * forceUp;
        // Two classes of one temperature: the row's own value holds.
        const double value = t1 == t0 ? b : a - (a - b) * (KFields.K_TEM - t0) / (t1 - t0);
        if (value < loads[i])
            return false;
    }
    return true;
}

/// The row of `key` read again (search and next) and the walk standing on
/// it; false when it is gone.
bool RereadDynamicRow(double key)
{
    // The search only positions the walk and the read after it fetches the row, so the next
    // PGDYNA_ReadNext delivers the row following `key`.
    T_DYN_Rec.DYN_NRN = key;
    PGDYNA_Search();
    if (ReadStatus != 0)
        return false;
    PGDYNA_ReadNext();
    return ReadStatus == 0 && !T_DYN_Rec.PastEnd && T_DYN_Rec.DYN_NRN == key;
}

void FailDynamicClamp()
{
    // The status starts at 1; the two routed messages, codes 4 and 5, replace it with 6 once they
    // have been shown.
    const QString number = DynSixChars(T_DYN_Rec.DYN_L_NR);
    SetPartKey(0.0);
    ReadStatus = 1;
    switch (Calc.ClampFailCode) {
    case 2: FailWith(calcmsg::ClampTemperatureOutside); break;
    case 3: FailWith(calcmsg::ClampLoadTooHigh); break;
    case 7: FailWith(calcmsg::ClampHydroLoadTooHigh); break;
    case 4:
        RoutedMsgInfoOk(QStringLiteral("Clamp with load group connection %1 not available!").arg(Calc.TallyCode));
        ReadStatus = 6;
        break;
    case 5:
        RoutedMsgInfoOk(ReplaceFirstOccurrence(CalcMessageText(calcmsg::OutsideIncreasedDesign), QStringLiteral("%s"),
                                               number));
        ReadStatus = 6;
        break;
    default: FailWith(calcmsg::NoPipeClamp); break;
    }
}

} // namespace

void AdjustDynamicForce()
{
    if (!KFields.K_36_DRUCK_ONLY)
        T_DYN_Rec.DYN_KRAFT = T_DYN_Rec.DYN_L_STAT;
    // The reserve is a percentage of the force already divided: 130 becomes 100 here, and a
    // K_RSRL_LR of 10 then leaves 90.
    if (CnStandard && ConfigurationLetter(1) == u'G')
        T_DYN_Rec.DYN_KRAFT = T_DYN_Rec.DYN_KRAFT / 1.3;
    if (AdjustsForce())
        T_DYN_Rec.DYN_KRAFT = T_DYN_Rec.DYN_KRAFT - KFields.K_RSRL_LR * T_DYN_Rec.DYN_KRAFT / 100.0;
}

void SelectDynamicClamp()
{
    KFields.K_RSRL_AN_KZ[0] = u' ';
    Calc.ClampFailCode = 1;
    Calc.ColumnIndex = 1;
    SetPartKey(0.0);
    // The letter V at position 3 takes precedence over D at position 5.
    const int type = ConfigurationLetter(3) == u'V' ? 38 : ConfigurationLetter(5) == u'D' ? 37 : 36;

    // The diameter class (rows marked 'S' have no dynamic clamp); the walk
    // ends with the table.
    T_DUR_Rec.D_R_DM = KFields.K_RDM;
    DURDAT_Search();
    bool found = ReadStatus == 0;
    while (found) {
        DURDAT_ReadNext();
        if (ReadStatus != 0 || T_DUR_Rec.PastEnd) {
            found = false;
            break;
        }
        // The first row whose diameter plus D_EMAX_MM reaches the pipe wins: 114 with an allowance
        // of 2 still takes a pipe of 116.
        if (T_DUR_Rec.D_LG_KZ[0] != u'S' && T_DUR_Rec.D_R_DM + T_DUR_Rec.D_EMAX_MM >= KFields.K_RDM)
            break;
    }
    if (!found) {
        FailDynamicClamp();
        return;
    }
    const int diameterCode = T_DUR_Rec.D_R_DM_KZ;
    Calc.ClampFailCode = 2;
    T_TEM_Rec.T_TEMP = KFields.K_TEM;
    TEMDAT_SearchTemp();
    if (ReadStatus == 0)
        TEMDAT_ReadNextTemp();
    // The diameter code has just two digits in the key; a larger one would spill into the type.
    if (ReadStatus != 0 || T_TEM_Rec.T_KLASSE > 11 || T_TEM_Rec.T_KLASSE < 0 || diameterCode > 99) {
        FailDynamicClamp();
        return;
    }
    // Type 36, diameter code 12 and class 5 give 36120500.
    const double requestKey = type * 1000000.0 + diameterCode * 10000.0 + T_TEM_Rec.T_KLASSE * 100.0;

    Calc.ClampFailCode = std::max(Calc.ClampFailCode, 3);
    T_DYN_Rec.DYN_NRN = requestKey;
    PGDYNA_Search();
    if (ReadStatus != 0) {
        FailDynamicClamp();
        return;
    }
    // Every row is read once: a row too weak at its own class gets one
    // interpolation, and the walk goes on after it.
    for (;;) {
        PGDYNA_ReadNext();
        if (ReadStatus != 0 || T_DYN_Rec.PastEnd) {
            FailDynamicClamp();
            return;
        }
        const double rowKey = T_DYN_Rec.DYN_NRN;
        SetPartKey(rowKey);
        // The class is not compared, so the walk may go on into other classes of the same type and
        // diameter, but ends where either of those changes.
        if (KeyDigits(Calc.PartKey, 3, 2) != diameterCode || KeyDigits(Calc.PartKey, 1, 2) != type) {
            FailDynamicClamp();
            return;
        }
        if (KFields.K_VGBRL_KZ && !T_DYN_Rec.DYN_VGB_KZ)
            continue;
        const double force = RatedForce();
        if (!CarriesAllCases(force)) {
            // The interpolation moves both the class reader and the clamp walk, so both are
            // restored whatever its result.
            const bool carries = CarriesByInterpolation(rowKey, force);
            // The class reader back on the design temperature, the walk back
            // on the row.
            T_TEM_Rec.T_TEMP = KFields.K_TEM;
            TEMDAT_SearchTemp();
            TEMDAT_ReadNextTemp();
            if (!RereadDynamicRow(rowKey)) {
                FailDynamicClamp();
                return;
            }
            SetPartKey(rowKey);
            // The walk stands on this row again, so going on reads the one after it instead of
            // looping.
            if (!carries)
                continue;
        }
        if (ConfigurationLetter(5) != u'D' &&
            (Calc.TallyCode < T_DYN_Rec.DYN_LG_MIN || Calc.TallyCode > T_DYN_Rec.DYN_LG_MAX)) {
            // The code outlives this row: if no later row fits, the failure names the load group
            // instead of the load.
            Calc.ClampFailCode = 4;
            continue;
        }
        // Too little hydro load ends the search at once, while the other mismatches try the next
        // row.
        if (T_DYN_Rec.DYN_HYDRO < KFields.K_HYDRO_LAST) {
            Calc.ClampFailCode = 7;
            FailDynamicClamp();
            return;
        }
        if (KFields.K_KERNTECH && DynSixChars(T_DYN_Rec.DYN_L_NR_K).trimmed().isEmpty()) {
            Calc.ClampFailCode = 5;
            continue;
        }
        break;
    }
    KFields.K_RSRL_LAST_H = 0;
    KFields.K_RSRL_LAST_HZ = 0;
    KFields.K_RSRL_LAST_HS = 0;
    KFields.K_BRT_ZAEHL = static_cast<std::int16_t>(Calc.ColumnIndex);
    KFields.K_DYN_RSBK_KZ = T_DYN_Rec.DYN_BK_KZ;
    // The slot being built is the builder's slot counter.
    const bool slot371 = Calc.ConnectionPartCount >= 1 && Calc.ConnectionPartCount <= 16 &&
                         ConfigurationSlotText(Calc.ConnectionPartCount) == QLatin1String("371");
    // The part in slot 371 shortens the chain by its E, a part in another slot lengthens it.
    if (slot371)
        Calc.ChainLength -= T_DYN_Rec.DYN_E;
    else
        Calc.ChainLength += T_DYN_Rec.DYN_E;
    if (ConfigurationLetter(4) == u'F')
        OwnWeight += T_DYN_Rec.DYN_GEW;
    Calc.SelectionList[Calc.SelectionCount] = TSelectionEntry{T_DYN_Rec.DYN_NRN, 1};
    ReadStatus = 0;
}

void ComputeInclinedOffsets()
{
    const double a = KFields.K_T9_WINKEL;
    const double e = T_RSL_Rec.RSL_E;
    const double radians = a * std::numbers::pi / 180.0;
    // At 90 degrees the cosine is practically zero and 1 / cos would exceed the small integer, so
    // E itself is taken. At 60 degrees an E of 100 gives -100, and K_WKL_SINUS becomes about 86.6.
    if (a == 90.0)
        KFields.K_WKL_VOR = NarrowSmallInt(static_cast<std::int64_t>(e), "K_WKL_VOR");
    else
        KFields.K_WKL_VOR = NarrowSmallInt(-Round((1.0 / std::cos(radians) - 1.0) * e), "K_WKL_VOR");
    KFields.K_WKL_SINUS = std::sin(radians) * e;
    // The flag is set here but not cleared, so a smaller angle leaves an earlier one standing.
    if (a > 4.0)
        Calc.InclinationFlag = true;
}

void ComputeInclinedHeight()
{
    const double a = KFields.K_T9_WINKEL;
    if (a == 90.0) {
        KFields.K_WKL_VOR = NarrowSmallInt(T_RSL_Rec.RSL_E, "K_WKL_VOR");
        return;
    }
    const double radians = (90.0 - a) * std::numbers::pi / 180.0;
    const long double section = Calc.SectionLength[1];
    // Just the part beyond the first section is scaled: at 60 degrees the sine of 30 is 0.5, so a
    // level of 1000 with a section of 200 becomes 600.
    const long double scaled = std::sin(radians) * (Calc.LevelDistance[1] - section) + section;
    Calc.LevelDistance[1] = TruncInt(static_cast<long double>(Round(scaled)), "LevelDistance");
}
