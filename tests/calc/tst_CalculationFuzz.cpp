// The calculation over a few thousand seeded inputs of the demo catalogue,
// typed as the input form and the import hand them over: loads, movements,
// temperatures, heights and dimensions, ordinary or at their limits or
// beyond any (±1e308, ±inf, NaN, 2^31). Every input outside what the
// calculation accepts is refused up front with a message naming its field;
// every other one either calculates to a support that is stored and read
// back equal, or is refused with a numbered message of its own, never with
// the text of an internal range error.

#include "EndToEndSupport.h"

#include "calc/uInputChecks.h"
#include "data/catalogue/uCatalogueTable.h"

#include <QStringList>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <vector>

using namespace zapra::test;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kTwoTo31 = 2147483648.0;

/// A number of the support record the cases vary: its column, where it
/// lives, the bounds the calculation accepts and the range of ordinary
/// values.
struct TFuzzField
{
    const char *Column;
    double TKFields::*Field;
    double Low, High;
    double OrdinaryLow, OrdinaryHigh;
    int Decimals; ///< ordinary values are rounded to these decimals
};

using namespace inputlimits;

const TFuzzField kFields[] = {
    {"K_LAST", &TKFields::K_LAST, -Load, Load, 0.5, 60.0, 2},
    {"K_LAST_DYN_2", &TKFields::K_LAST_DYN_2, -Load, Load, 0.0, 60.0, 2},
    {"K_HYDRO_LAST", &TKFields::K_HYDRO_LAST, -Load, Load, 0.0, 80.0, 2},
    {"K_WEG_X", &TKFields::K_WEG_X, -Movement, Movement, -120.0, 120.0, 0},
    {"K_WEG_Y", &TKFields::K_WEG_Y, -Movement, Movement, -120.0, 120.0, 0},
    {"K_WEG_Z", &TKFields::K_WEG_Z, -Movement, Movement, -150.0, 150.0, 1},
    {"K_TEM", &TKFields::K_TEM, TemperatureLow, TemperatureHigh, -60.0, 600.0, 0},
    {"K_HM_Q_1", &TKFields::K_HM_Q_1, -Length, Length, 300.0, 9000.0, 0},
    {"K_HM_Q_2", &TKFields::K_HM_Q_2, -Length, Length, -500.0, 1000.0, 0},
    {"K_RDM", &TKFields::K_RDM, -Dimension, Dimension, 20.0, 400.0, 1},
    {"K_DAEMMST", &TKFields::K_DAEMMST, -Dimension, Dimension, 0.0, 200.0, 0},
    {"K_BREITE", &TKFields::K_BREITE, 0.0, WidthHigh, 0.0, 1200.0, 0},
};

/// The demo supports the cases start from.
struct TFuzzBase
{
    int configuration;
    double load, movement, diameter, headroom;
    std::function<void()> complete;
};

class CalculationFuzz : public EndToEndCalcTest
{
protected:
    /// Every number, flag and text of KFields equal in `a` and `b`; the
    /// first difference named in `difference`.
    static bool SameRecord(TKFields &a, TKFields &b, const QStringList &skip, QString &difference)
    {
        for (const TKFieldInfo &f : KFieldList()) {
            const QString name = QString::fromLatin1(f.Name);
            if (skip.contains(name))
                continue;
            void *pa = f.Address(a);
            void *pb = f.Address(b);
            bool same = true;
            switch (f.Kind) {
            case TKFieldKind::SmallInt: same = *static_cast<std::int16_t *>(pa) == *static_cast<std::int16_t *>(pb); break;
            case TKFieldKind::Integer: same = *static_cast<std::int32_t *>(pa) == *static_cast<std::int32_t *>(pb); break;
            case TKFieldKind::LargeInt: same = *static_cast<std::int64_t *>(pa) == *static_cast<std::int64_t *>(pb); break;
            case TKFieldKind::Float:
            case TKFieldKind::DateTime: same = *static_cast<double *>(pa) == *static_cast<double *>(pb); break;
            case TKFieldKind::Boolean: same = *static_cast<bool *>(pa) == *static_cast<bool *>(pb); break;
            case TKFieldKind::Text: same = *static_cast<QString *>(pa) == *static_cast<QString *>(pb); break;
            case TKFieldKind::FixedText: {
                const TCharsRef ca = f.FixedChars(a), cb = f.FixedChars(b);
                same = ca.size() == cb.size() && std::equal(ca.begin(), ca.end(), cb.begin());
                break;
            }
            case TKFieldKind::SlotKeys:
                same = static_cast<TSlots<double> *>(pa)->Values == static_cast<TSlots<double> *>(pb)->Values;
                break;
            case TKFieldKind::SlotCounts:
                same = static_cast<TSlots<std::int16_t> *>(pa)->Values
                       == static_cast<TSlots<std::int16_t> *>(pb)->Values;
                break;
            }
            if (!same) {
                difference = name;
                return false;
            }
        }
        return true;
    }

    /// Every number of the record is finite.
    static QString FirstNonFinite(TKFields &record)
    {
        for (const TKFieldInfo &f : KFieldList())
            if ((f.Kind == TKFieldKind::Float || f.Kind == TKFieldKind::DateTime)
                && !std::isfinite(*static_cast<double *>(f.Address(record))))
                return QString::fromLatin1(f.Name);
        return QString();
    }
};

TEST_F(CalculationFuzz, EveryInputIsRefusedByNameOrCalculatesToAStorableSupport)
{
    const std::vector<TFuzzBase> bases = {
        {101, 10.0, -20.0, 114.3, 2600.0, [] {}},
        {118, 10.0, -20.0, 114.3, 2600.0, [] { KFields.K_AN_GEB = 73; }},
        {120, 10.0, 0.0, 114.3, 2600.0,
         [] {
             KFields.K_AN_GEB = 78;
             KFields.K_KLM_NR = 1;
             KFields.K_KLM_HH = 200;
         }},
        {103, 10.0, 0.0, 114.3, 4100.0,
         [] {
             KFields.K_H_ZHL = 3;
             KFields.K_HM_Q_2 = KFields.K_HM_Q_1;
             KFields.K_HM_Q_3 = 0;
             KFields.K_BREITE = 400;
         }},
        {111, 15.0, 0.0, 168.3, 800.0, [] {}},
        {302, 10.0, 0.0, 168.3, 1500.0, [] { KFields.K_BREITE = 150; }},
        {202, 10.0, 0.0, 114.3, 400.0, [] { KFields.K_TEM = -50; }},
    };
    const double specials[] = {1e308, -1e308, kInf, -kInf, kNaN, kTwoTo31, -kTwoTo31, 9.2e18, 0.0, -0.0, 1e-300};

    std::mt19937 random(20261215u);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    const auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };

    const int cases = 2400;
    int calculated = 0, refusedInput = 0, refusedOther = 0;
    for (int c = 0; c < cases; ++c) {
        const TFuzzBase &base = bases[pick(bases.size())];
        Design(base.configuration, base.load, base.movement, base.diameter, base.headroom);
        base.complete();
        KFields.K_HYDTEST_KZ = pick(4) == 0;
        if (KFields.K_HYDTEST_KZ)
            KFields.K_HYDRO_LAST = 1.5 * base.load;

        // One to three fields, each ordinary, at or beyond its limits, or special.
        QStringList outside;
        QStringList changes;
        const std::size_t count = 1 + pick(3);
        for (std::size_t k = 0; k < count; ++k) {
            const TFuzzField &f = kFields[pick(std::size(kFields))];
            double value = 0.0;
            switch (pick(10)) {
            case 0:
            case 1:
            case 2: value = specials[pick(std::size(specials))]; break;
            case 3:
            case 4: {
                const double bound = pick(2) == 0 ? f.Low : f.High;
                const double step[] = {0.0, 1.0, -1.0, 1e-6};
                value = bound + (bound < 0 ? -1.0 : 1.0) * step[pick(std::size(step))];
                if (pick(2) == 0)
                    value = bound; // exactly at the limit
                break;
            }
            default: {
                const double scale = std::pow(10.0, f.Decimals);
                value = std::round(uniform(f.OrdinaryLow, f.OrdinaryHigh) * scale) / scale;
                break;
            }
            }
            // The stored pipe diameter keeps one decimal: the cases give
            // it so, as the diameter table does.
            if (f.Field == &TKFields::K_RDM && std::isfinite(value) && std::fabs(value) < 1e15)
                value = zapra::data::RoundViaFixedText(value, 1);
            KFields.*f.Field = value;
            changes << QStringLiteral("%1=%2").arg(QString::fromLatin1(f.Column)).arg(value, 0, 'g', 17);
        }
        // The profile height is held in 32 bits but stored in 16.
        if (base.configuration == 120 && pick(6) == 0) {
            const std::int32_t heights[] = {200, 32767, 32768, -32768, -32769, 2147483647, -2147483647 - 1};
            KFields.K_KLM_HH = heights[pick(std::size(heights))];
            changes << QStringLiteral("K_KLM_HH=%1").arg(KFields.K_KLM_HH);
        }
        for (const TFuzzField &f : kFields) {
            const double v = KFields.*f.Field;
            if (!std::isfinite(v) || v < f.Low || v > f.High)
                outside << QString::fromLatin1(f.Column);
        }
        if (KFields.K_KLM_HH < SmallIntLow || KFields.K_KLM_HH > SmallIntHigh)
            outside << QStringLiteral("K_KLM_HH");
        SCOPED_TRACE(QStringLiteral("case %1: %2 %3").arg(c).arg(base.configuration).arg(changes.join(QLatin1Char(' '))).toStdString());

        const int result = CalculateAsImport();
        ASSERT_FALSE(LastMessageText.contains(QStringLiteral("Range check error"))) << LastMessageText.toStdString();
        ASSERT_NE(KFields.K_FMT_NR, static_cast<std::int16_t>(calcmsg::CalculationException.Identifier))
            << LastMessageText.toStdString();
        // Levels within their bounds can still lie too far apart.
        const bool headroomOutside = outside.isEmpty() && KFields.K_FMT_NR == calcmsg::InputOutOfRange.Identifier
                          && LastMessageText.contains(QStringLiteral("(K_HOEHE_GES)"));
        if (headroomOutside) {
            ++refusedInput;
            ASSERT_EQ(result, 7);
            ASSERT_TRUE(std::fabs(KFields.K_HOEHE_GES) > Headroom) << KFields.K_HOEHE_GES;
            continue;
        }
        if (!outside.isEmpty()) {
            // Refused up front, the message naming one of the fields.
            ++refusedInput;
            ASSERT_EQ(result, 7);
            ASSERT_TRUE(KFields.K_FMT_NR == calcmsg::InputNotFinite.Identifier
                        || KFields.K_FMT_NR == calcmsg::InputOutOfRange.Identifier)
                << KFields.K_FMT_NR << " " << LastMessageText.toStdString();
            bool named = false;
            for (const QString &column : outside)
                named = named || LastMessageText.contains(QStringLiteral("(%1)").arg(column));
            ASSERT_TRUE(named) << LastMessageText.toStdString();
            ASSERT_EQ(PartList.Count, 0);
            continue;
        }
        ASSERT_TRUE(result == 0 || result == 2 || result == 5 || result == 7) << result;
        if (result == 7 || result == 5) {
            ++refusedOther;
            ASSERT_NE(KFields.K_FMT_NR, 0);
            ASSERT_FALSE(LastMessageText.isEmpty());
            ASSERT_NE(KFields.K_FMT_NR, calcmsg::InputNotFinite.Identifier);
            ASSERT_NE(KFields.K_FMT_NR, calcmsg::InputOutOfRange.Identifier);
            continue;
        }

        // Calculated: nothing infinite or undefined in the record, and it
        // is stored and read back as it was.
        ++calculated;
        ASSERT_EQ(FirstNonFinite(KFields), QString());
        QString error;
        ASSERT_TRUE(SaveSupport(TSupportSaveKind::NewDrawing, &error)) << error.toStdString();
        TKFields stored = KFields;
        const TPartList parts = PartList;
        const TUebergabe2 header = Uebergabe2;
        KFields = TKFields();
        ClearPartList();
        CurrentSupportKeyText = QString::number(stored.K_F_NR_AUS);
        ReadSupportRecord();
        LoadPartList();
        // K_TXT_PRF_B is stored from the last profile lookup of the text
        // table, by the store's own rule, not from the field.
        QString difference;
        ASSERT_TRUE(SameRecord(stored, KFields, {QStringLiteral("K_TXT_PRF_B")}, difference))
            << difference.toStdString();
        ASSERT_EQ(PartList.Count, parts.Count);
        ASSERT_EQ(std::memcmp(Uebergabe2.TotalHeightTextImperial, header.TotalHeightTextImperial,
                              sizeof header.TotalHeightTextImperial),
                  0);
    }
    std::printf("%d cases: %d calculated and stored, %d inputs refused, %d refused by the selection\n", cases,
                calculated, refusedInput, refusedOther);
    // The cases reach all three outcomes.
    EXPECT_GT(calculated, cases / 10);
    EXPECT_GT(refusedInput, cases / 10);
    EXPECT_GT(refusedOther, 0);
}

} // namespace
