/*
 * Adjusts the permissible forces of the clamp row buffered in T_RSL_Rec and decides whether that
 * row carries the design load. The column accessors hand out references into the shared row
 * buffer, so an adjustment changes what the later check reads. The check takes the column from
 * Calc.ColumnIndex and, for a load between the two stored forces, reads the temperature table for
 * the row's class and the class below. The verdict goes out through ReadStatus.
 */
#include "calc/uClampRating.h"

#include "calc/uCalcState.h"
#include "common/diafeld.h"
#include "data/catalogue/ABHGNR.h"
#include "data/catalogue/PGCOOL.h"
#include "data/catalogue/PGRSRL.h"
#include "data/catalogue/TEMDAT.h"
#include "data/store/KFields.h"

#include <string>

namespace {

[[noreturn]] void ColumnOutOfRange(int column)
{
    throw ECalcRangeError("Range check error: clamp column " + std::to_string(column) + " is outside 1..5");
}

template <typename T>
T &ColumnOf(int column, T &c1, T &c2, T &c3, T &c4, T &c5)
{
    switch (column) {
    case 1: return c1;
    case 2: return c2;
    case 3: return c3;
    case 4: return c4;
    case 5: return c5;
    default: ColumnOutOfRange(column);
    }
}

/// v − v × percent / 100 in place.
void LowerBy(double &value, int percent)
{
    value = value - value * percent / 100.0;
}

/// The permissible force for `load` interpolated between the row's class
/// (K at T1) and the class below (KI at T0); nullopt-like false when a
/// class is missing. The class reader and PartKey are put back afterwards.
bool InterpolatedForce(double k, double ki, double &force)
{
    // The class is two digits of the part number: from position 4 in keys starting 410, from
    // position 5 in others.
    const bool lugKey = PartKeyText().startsWith(QLatin1String("410"));
    const int classPos = lugKey ? 4 : 5;
    const int rowClass = KeyDigits(Calc.PartKey, classPos, 2);
    T_TEM_Rec.T_KLASSE = static_cast<std::int16_t>(rowClass);
    TEMDAT_ReadDirect();
    if (ReadStatus != 0)
        return false;
    const double t1 = T_TEM_Rec.T_TEMP;
    T_TEM_Rec.T_KLASSE = static_cast<std::int16_t>(rowClass - 1);
    TEMDAT_ReadDirect();
    const bool belowFound = ReadStatus == 0 && rowClass > 0;
    // T0 must be copied now, because RestoreTemperatureClass below overwrites T_TEMP with the
    // design temperature.
    const double t0 = T_TEM_Rec.T_TEMP;
    // The key's class characters are only borrowed for the read: the key
    // stays that of the row.
    SetPartKey(T_RSL_Rec.RSL_NRN);
    RestoreTemperatureClass();
    if (!belowFound)
        return false;
    // Two classes of one temperature leave nothing to interpolate: the
    // row's own value holds.
    if (t1 == t0)
        force = k;
    else
        force = ki - (KFields.K_TEM - t0) * (ki - k) / (t1 - t0);
    return true;
}

/// load ≤ K passes; load > KI fails; in between the interpolated force
/// must reach the load.
bool CarriesLoad(double load, double k, double ki)
{
    if (load <= k)
        return true;
    if (load > ki)
        return false;
    // With K 80 at 200 degrees, KI 100 at 100 degrees and a design temperature of 150, the force
    // is 100 - 50 × 20 / 100 = 90: load 85 passes, load 95 fails.
    double force = 0.0;
    return InterpolatedForce(k, ki, force) && force >= load;
}

} // namespace

double &ClampRowForce(int column)
{
    TRSL_Row &r = T_RSL_Rec;
    return ColumnOf(column, r.RSL_KRAFT_1, r.RSL_KRAFT_2, r.RSL_KRAFT_3, r.RSL_KRAFT_4, r.RSL_KRAFT_5);
}

double &ClampRowForceBelow(int column)
{
    TRSL_Row &r = T_RSL_Rec;
    return ColumnOf(column, r.RSL_KRAFT_INT_1, r.RSL_KRAFT_INT_2, r.RSL_KRAFT_INT_3, r.RSL_KRAFT_INT_4,
                    r.RSL_KRAFT_INT_5);
}

double &ClampRowHydroLoad(int column)
{
    TRSL_Row &r = T_RSL_Rec;
    return ColumnOf(column, r.RSL_HYD_LST_1, r.RSL_HYD_LST_2, r.RSL_HYD_LST_3, r.RSL_HYD_LST_4, r.RSL_HYD_LST_5);
}

std::int16_t &ClampRowStep(int column)
{
    TRSL_Row &r = T_RSL_Rec;
    return ColumnOf(column, r.RSL_LG_1, r.RSL_LG_2, r.RSL_LG_3, r.RSL_LG_4, r.RSL_LG_5);
}

double ClampRowWeight(int column)
{
    TRSL_Row &r = T_RSL_Rec;
    return ColumnOf(column, r.RSL_GEW_1, r.RSL_GEW_2, r.RSL_GEW_3, r.RSL_GEW_4, r.RSL_GEW_5);
}

void RaiseBaseClampForces()
{
    // With letter 4 'R' the raise applies only when letter 1 is not 'S' and K_PTFE_KZ is set.
    // Repeated calls on one buffered row compound: 100 becomes 140, then 196.
    const char16_t l1 = ConfigurationLetter(1), l4 = ConfigurationLetter(4);
    if ((l1 == u'S' && l4 == u'R') || (l4 == u'R' && !KFields.K_PTFE_KZ))
        return;
    if (Calc.PartKey[6] <= u'1')
        return;
    for (double *v : {&T_RSL_Rec.RSL_HYD_LST_1, &T_RSL_Rec.RSL_KRAFT_1, &T_RSL_Rec.RSL_KRAFT_INT_1})
        *v = *v + *v * 40.0 / 100.0;
}

void ApplyLoadReserve()
{
    const int r = KFields.K_RSRL_LR;
    const QString key = PartKeyText();
    if (key.startsWith(QLatin1Char('4'))) {
        // Clamp numbers with second digit 5 or 8 have five columns lowered, the others one. The
        // hydro load stays as read.
        const bool riser = key.at(1) == u'5' || key.at(1) == u'8';
        const int columns = riser ? 5 : 1;
        for (int c = 1; c <= columns; ++c) {
            LowerBy(ClampRowForce(c), r);
            LowerBy(ClampRowForceBelow(c), r);
        }
    } else if (key.startsWith(QLatin1String("58"))) {
        LowerBy(T_CLD_Rec.CLD_KRAFT_S, r);
        LowerBy(T_CLD_Rec.CLD_KRAFT_F, r);
    }
}

void ApplyCnStandardFactor()
{
    if (!CnStandard || ConfigurationLetter(8) != u'S')
        return;
    Calc.DisplayNumber = QString(reinterpret_cast<const QChar *>(T_RSL_Rec.RSL_L_NR_CN.data()), 6);
    const char16_t second = T_RSL_Rec.RSL_L_NR_CN[1];
    const bool allColumns = second == u'6' || second == u'8' || second == u'5';
    // The divisor only marks the rows that are halved as well: with second character '5', 260
    // becomes 200 and then 100.
    const double divisor = second == u'5' ? 1.3 * 2.0 : 1.3;
    const int columns = allColumns ? 5 : 1;
    for (int c = 1; c <= columns; ++c) {
        for (double *v : {&ClampRowForce(c), &ClampRowHydroLoad(c), &ClampRowForceBelow(c)}) {
            *v = *v / 1.3;
            if (divisor != 1.3)
                *v = *v / 2.0;
        }
    }
}

void CheckClampRowLoad()
{
    ReadStatus = 0;
    const int c = Calc.ColumnIndex;
    const double k = ClampRowForce(c);
    const double ki = ClampRowForceBelow(c);
    const double hydro = ClampRowHydroLoad(c);
    const bool spring = Calc.SelectedHangerKey >= 20000000.0 && Calc.SelectedHangerKey <= 29999999.0;
    bool passes = false;
    if (!spring) {
        passes = CarriesLoad(KFields.K_LAST, k, ki);
    } else if (!KFields.K_KALWAR_KZ) {
        // A hanger number starting with 2 has two loads to pass. Here K_LAST is held against the
        // rated forces and K_LAST_AUSG against the hydro load divided by 1.01; the branch below
        // swaps the two loads.
        passes = CarriesLoad(KFields.K_LAST, k, ki) && hydro / 1.01 >= KFields.K_LAST_AUSG;
    } else {
        passes = !(hydro / 1.01 < KFields.K_LAST) && CarriesLoad(KFields.K_LAST_AUSG, k, ki);
    }
    // Set last, since the table reads of the interpolation change ReadStatus themselves.
    ReadStatus = passes ? 0 : 1;
}

void RestoreTemperatureClass()
{
    // T_TEMP is the search key, so it is set before the search and the read that bring the record
    // back.
    T_TEM_Rec.T_TEMP = KFields.K_TEM;
    TEMDAT_SearchTemp();
    TEMDAT_ReadNextTemp();
}
