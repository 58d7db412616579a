// Loads and temperatures: the conversion factors and formulas of the
// program (1 kg = 0.00981 kN = 2.20462262 lbs; 0 °C = 273.15 K,
// °F = °C × 1.8 + 32).
#include "common/uLoadUtils.h"
#include "common/uTemperatureUtils.h"

#include <QString>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Decodes the literal as UTF-8, so a label such as "°C", whose degree sign takes two bytes,
// becomes a two-character QString and not three.
QString Utf8Text(const char *text)
{
    return QString::fromUtf8(text);
}

// ---------------------------------------------------------------------------
// Loads

TEST(UnitsLoad, ConvertLoadUsesTheFixedFactors)
{
    // The factor is held as long double and the literals carry the L suffix. A plain literal would
    // first be rounded to double, and the exact comparisons below could then fail where long
    // double is wider.
    struct Case { TLoadUnits from, to; long double factor; };
    const Case cases[] = {
        {TLoadUnits::KG, TLoadUnits::KN, 0.00981L},
        {TLoadUnits::KG, TLoadUnits::LBS, 2.20462262L},
        {TLoadUnits::KN, TLoadUnits::KG, 101.93679918450560652L},
        {TLoadUnits::KN, TLoadUnits::LBS, 224.73217329255861366L},
        {TLoadUnits::LBS, TLoadUnits::KN, 0.004449741153431511104L},
        {TLoadUnits::LBS, TLoadUnits::KG, 0.45359237038037829803L},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ConvertLoad(c.from, c.to, 1), c.factor) << static_cast<int>(c.from) << "->" << static_cast<int>(c.to);
        // The expected value is formed with the same long double multiplication, so exact equality
        // holds only if ConvertLoad multiplies once by this factor and does not go through a third
        // unit with an extra rounding.
        EXPECT_EQ(ConvertLoad(c.from, c.to, 250), 250 * c.factor) << static_cast<int>(c.from) << "->" << static_cast<int>(c.to);
    }
}

TEST(UnitsLoad, FactorsAreQuotientsOfTheTwoBaseFactors)
{
    // Each derived factor to the precision of the 80-bit constants.
    EXPECT_NEAR(static_cast<double>(KN_TO_KG * KG_TO_KN - 1), 0, 1e-18);
    // The subtraction of 1 happens in long double, before the cast. Casting the product first
    // would round it to double, whose steps near 1 are about 2e-16, far too coarse for a limit of
    // 1e-18.
    EXPECT_NEAR(static_cast<double>(LBS_TO_KG * KG_TO_LBS - 1), 0, 1e-18);
    // KN_TO_LBS stands for KG_TO_LBS / KG_TO_KN, here 2.20462262 / 0.00981 = 224.732..., so
    // multiplying by one base factor and dividing by the other must lead back to 1.
    EXPECT_NEAR(static_cast<double>(KN_TO_LBS * KG_TO_KN / KG_TO_LBS - 1), 0, 1e-18);
    EXPECT_NEAR(static_cast<double>(LBS_TO_KN * KG_TO_LBS / KG_TO_KN - 1), 0, 1e-18);
}

TEST(UnitsLoad, ConvertLoadToTheSameUnitKeepsTheValue)
{
    // The literal 12.345 is a double, so the expected value is that double widened, not 12.345L.
    // Comparing with 12.345L could fail although nothing was converted.
    for (TLoadUnits unit : {TLoadUnits::KN, TLoadUnits::LBS, TLoadUnits::KG})
        EXPECT_EQ(ConvertLoad(unit, unit, 12.345), static_cast<long double>(12.345));
}

TEST(UnitsLoad, ConvertLoadRaisesForAnUndefinedPair)
{
    const auto other = static_cast<TLoadUnits>(7);
    for (TLoadUnits unit : {TLoadUnits::KN, TLoadUnits::LBS, TLoadUnits::KG}) {
        try {
            ConvertLoad(unit, other, 1);
            // ADD_FAILURE records the error without leaving the test, so the remaining units are
            // still tried.
            ADD_FAILURE() << "no exception for " << static_cast<int>(unit) << "->7";
        } catch (const ELoadConversionError &e) {
            EXPECT_STREQ(e.what(), "Load conversion combination not defined!");
        }
        // The undefined unit must be refused as the source as well as the target.
        EXPECT_THROW(ConvertLoad(other, unit, 1), ELoadConversionError);
    }
}

TEST(UnitsLoad, SingleConversions)
{
    // Each row holds a pointer to a conversion function, so every listed function must keep the
    // signature long double(long double).
    struct Case { long double (*convert)(long double); long double value; double expected; const char *name; };
    const Case cases[] = {
        {KG2KN, 1000, 9.81, "KG2KN"},
        {KN2KG, 9.81L, 1000, "KN2KG"},
        {KG2LBS, 1, 2.20462262, "KG2LBS"},
        {LBS2KG, 2.20462262L, 1, "LBS2KG"},
        {KN2LBS, 800, 179785.73863404689, "KN2LBS"},  // 800 / 0.00981 × 2.20462262
        {LBS2KN, 179785.73863404689L, 800, "LBS2KN"},
    };
    // The tolerance is relative: 1e-12 for an expected 1000, about 1.8e-10 for 179785.7. A row
    // expecting 0 would get a tolerance of 0 and would have to match exactly.
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(c.convert(c.value)), c.expected, std::fabs(c.expected) * 1e-15) << c.name;
}

TEST(UnitsLoad, BothOtherUnits)
{
    // Both results come back through reference arguments, in the order in which the function name
    // lists the units.
    double a = 0;
    double b = 0;
    KN2KGAndLBS(800, a, b);
    EXPECT_NEAR(a, 81549.439347604485, 1e-9);
    EXPECT_NEAR(b, 179785.73863404689, 1e-9);

    // The variables still hold the results of the previous call, so both must be overwritten:
    // 2204.62262 lbs are 1000 kg, and these are 9.81 kN.
    LBS2KNAndKG(2204.62262, a, b);
    EXPECT_NEAR(a, 9.81, 1e-12);
    EXPECT_NEAR(b, 1000, 1e-10);

    KG2KNAndLBS(1000, a, b);
    EXPECT_NEAR(a, 9.81, 1e-12);
    EXPECT_NEAR(b, 2204.62262, 1e-10);
}

TEST(UnitsLoad, LoadUnitLabels)
{
    EXPECT_EQ(LoadUnitLabel(TLoadUnits::KN), Utf8Text("KN"));
    EXPECT_EQ(LoadUnitLabel(TLoadUnits::LBS), Utf8Text("LBS"));
    EXPECT_EQ(LoadUnitLabel(TLoadUnits::KG), Utf8Text("KG"));
    // A value outside the enumeration gives a placeholder text here, whereas ConvertLoad throws
    // for one.
    EXPECT_EQ(LoadUnitLabel(static_cast<TLoadUnits>(3)), Utf8Text("<Unknown LoadUnits>"));
}

// ---------------------------------------------------------------------------
// Temperatures

TEST(UnitsTemperature, ConvertTemperatureForEveryPair)
{
    using U = TTemperatureUnits;
    struct Case { U from, to; long double x; double expected; };
    // The rows include fixed points of the scales: -40 is the same in °C and °F (-40 × 1.8 + 32 =
    // -40), and -459.67 °F is absolute zero, (-459.67 - 32) / 1.8 + 273.15 = 0 K.
    const Case cases[] = {
        {U::Celsius, U::Fahrenheit, 100, 212},
        {U::Celsius, U::Fahrenheit, -40, -40},
        {U::Fahrenheit, U::Celsius, 212, 100},
        {U::Fahrenheit, U::Celsius, 32, 0},
        {U::Celsius, U::Kelvin, 0, 273.15},
        {U::Kelvin, U::Celsius, 373.15L, 100},
        {U::Fahrenheit, U::Kelvin, 32, 273.15},
        {U::Fahrenheit, U::Kelvin, -459.67L, 0},
        {U::Kelvin, U::Fahrenheit, 273.15L, 32},
        {U::Kelvin, U::Fahrenheit, 0, -459.67},
        {U::Celsius, U::Celsius, 12.5L, 12.5},
        {U::Fahrenheit, U::Fahrenheit, -3, -3},
        {U::Kelvin, U::Kelvin, 300, 300},
    };
    // The tolerance is absolute because several expected values are 0, where a relative one would
    // shrink to nothing.
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(ConvertTemperature(c.from, c.to, c.x)), c.expected, 1e-12)
            << static_cast<int>(c.from) << "->" << static_cast<int>(c.to) << " of " << static_cast<double>(c.x);
}

TEST(UnitsTemperature, SingleFormulas)
{
    EXPECT_NEAR(static_cast<double>(C2F(37)), 98.6, 1e-12);
    EXPECT_NEAR(static_cast<double>(F2C(98.6L)), 37, 1e-12);
    EXPECT_NEAR(static_cast<double>(C2K(-273.15L)), 0, 1e-12);
    EXPECT_NEAR(static_cast<double>(K2C(0)), -273.15, 1e-12);
    // Fahrenheit to Kelvin combines two steps: (212 - 32) / 1.8 = 100, then 100 + 273.15 = 373.15.
    EXPECT_NEAR(static_cast<double>(F2K(212)), 373.15, 1e-12);
    EXPECT_NEAR(static_cast<double>(K2F(373.15L)), 212, 1e-12);
}

TEST(UnitsTemperature, UndefinedPairGivesNaN)
{
    const auto other = static_cast<TTemperatureUnits>(9);
    // An undefined unit yields NaN instead of an exception, unlike the load conversion, so callers
    // have to test the result. NaN is unequal even to itself, which is why isnan is used and not a
    // comparison.
    EXPECT_TRUE(std::isnan(ConvertTemperature(TTemperatureUnits::Celsius, other, 1)));
    EXPECT_TRUE(std::isnan(ConvertTemperature(other, TTemperatureUnits::Kelvin, 1)));
}

TEST(UnitsTemperature, TemperatureUnitLabels)
{
    EXPECT_EQ(TemperatureUnitLabel(TTemperatureUnits::Celsius), Utf8Text("°C"));
    EXPECT_EQ(TemperatureUnitLabel(TTemperatureUnits::Fahrenheit), Utf8Text("°F"));
    EXPECT_EQ(TemperatureUnitLabel(TTemperatureUnits::Kelvin), Utf8Text("K"));
    // An unknown temperature unit has an empty label, not a placeholder. Qt treats null and empty
    // strings as equal, so either would pass.
    EXPECT_EQ(TemperatureUnitLabel(static_cast<TTemperatureUnits>(9)), QString());
}

} // namespace
