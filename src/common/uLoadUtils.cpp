/*
 * Converts loads between kilonewtons, pounds and kilograms and gives the units their labels.
 * ConvertLoad takes one direct factor for a pair chosen at run time, while the fixed-pair
 * functions use kilograms as the hub between the other two units. The three procedures with two
 * results build on those functions in long double and narrow to double only at the end.
 */
#include "common/uLoadUtils.h"

#include <QCoreApplication>

long double ConvertLoad(TLoadUnits fromUnit, TLoadUnits toUnit, double value)
{
    if (fromUnit == toUnit)
        return value;
    const long double x = value;
    switch (fromUnit) {
    case TLoadUnits::KG:
        if (toUnit == TLoadUnits::KN)
            return x * KG_TO_KN;
        if (toUnit == TLoadUnits::LBS)
            return x * KG_TO_LBS;
        break;
    case TLoadUnits::KN:
        if (toUnit == TLoadUnits::KG)
            return x * KN_TO_KG;
        if (toUnit == TLoadUnits::LBS)
            return x * KN_TO_LBS;
        break;
    case TLoadUnits::LBS:
        if (toUnit == TLoadUnits::KN)
            return x * LBS_TO_KN;
        if (toUnit == TLoadUnits::KG)
            return x * LBS_TO_KG;
        break;
    }
    // All six pairs of different units have returned by now, so only a value outside the
    // enumeration gets here.
    throw ELoadConversionError(QCoreApplication::translate("uLoadUtils", "Load conversion combination not defined!"));
}

long double KG2KN(long double kg)
{
    return kg * KG_TO_KN;
}

long double KN2KG(long double kn)
{
    return kn * KN_TO_KG;
}

long double KG2LBS(long double kg)
{
    return kg * KG_TO_LBS;
}

long double LBS2KG(long double lbs)
{
    return lbs * LBS_TO_KG;
}

long double KN2LBS(long double kn)
{
    // 1 kN becomes about 101.937 kg and then about 224.732 lbs; the last digits may differ from
    // ConvertLoad, which multiplies once by KN_TO_LBS.
    return KG2LBS(KN2KG(kn));
}

long double LBS2KN(long double lbs)
{
    return KG2KN(LBS2KG(lbs));
}

void KN2KGAndLBS(double kn, double &kg, double &lbs)
{
    // The input is a copy, so writing kg first cannot disturb the second conversion.
    kg = static_cast<double>(KN2KG(kn));
    lbs = static_cast<double>(KN2LBS(kn));
}

void LBS2KNAndKG(double lbs, double &kn, double &kg)
{
    kn = static_cast<double>(LBS2KN(lbs));
    kg = static_cast<double>(LBS2KG(lbs));
}

void KG2KNAndLBS(double kg, double &kn, double &lbs)
{
    kn = static_cast<double>(KG2KN(kg));
    lbs = static_cast<double>(KG2LBS(kg));
}

QString LoadUnitLabel(TLoadUnits unit)
{
    switch (unit) {
    case TLoadUnits::KN:
        return QCoreApplication::translate("uLoadUtils", "KN");
    case TLoadUnits::LBS:
        return QCoreApplication::translate("uLoadUtils", "LBS");
    case TLoadUnits::KG:
        return QCoreApplication::translate("uLoadUtils", "KG");
    }
    return QCoreApplication::translate("uLoadUtils", "<Unknown LoadUnits>");
}
