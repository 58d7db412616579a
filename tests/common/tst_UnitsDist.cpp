// Lengths: feet-inch conversions, parsing and texts. Expected values come
// from the exact factors 1 in = 25.4 mm and 1 ft = 12 in = 304.8 mm.
#include "common/uDistUtils.h"

#include <QLocale>
#include <QString>

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

QString Q(const char *text)
{
    return QString::fromUtf8(text);
}

/// Sets the program's number format for one test and restores it after.
class ScopedDefaultLocale
{
public:
    // FSaved is constructed before this body runs and a default-constructed QLocale takes the
    // current default, so it holds the old format by the time the new one is set.
    explicit ScopedDefaultLocale(const QLocale &locale) { QLocale::setDefault(locale); }
    ~ScopedDefaultLocale() { QLocale::setDefault(FSaved); }
    // A copy would restore the format a second time, possibly in the middle of another test.
    ScopedDefaultLocale(const ScopedDefaultLocale &) = delete;
    ScopedDefaultLocale &operator=(const ScopedDefaultLocale &) = delete;

private:
    QLocale FSaved;
};

// ---------------------------------------------------------------------------
// Conversions

TEST(UnitsDist, FeetInch2MMUsesExactFactors)
{
    // Feet and inches are magnitudes and the sign applies to their sum: -1 with 5 ft 3.5 in gives
    // -(1524 + 88.9) = -1612.9.
    struct Case { int sign; long double feet, inch; double mm; };
    const Case cases[] = {
        {1, 1, 0, 304.8},
        {1, 0, 1, 25.4},
        {1, 5, 3.5L, 1612.9},   // 1524 + 88.9
        {-1, 5, 3.5L, -1612.9},
        {1, 0, 0, 0},
        {1, 10, 11.75L, 3346.45}, // 3048 + 298.45
    };
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(FeetInch2MM(c.sign, c.feet, c.inch)), c.mm, 1e-12)
            << c.sign << " " << static_cast<double>(c.feet) << "' " << static_cast<double>(c.inch) << "\"";
}

TEST(UnitsDist, FeetInch2MMRoundedRoundsToDecimals)
{
    struct Case { int sign, decimals; long double feet, inch; double mm; };
    // The decimals count places of the millimetre result, not of the inches: 1 ft 1 in is 330.2 at
    // one decimal, and 1 in is 25 at none.
    const Case cases[] = {
        {1, 0, 0, 1, 25},
        {-1, 0, 0, 1, -25},
        {1, 1, 1, 1, 330.2},
        {1, 2, 0, 0.1L, 2.54},
        {1, 0, 0, 0.5L, 13},      // 12.7
        {1, 0, 5, 3.5L, 1613},    // 1612.9
    };
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(FeetInch2MMRounded(c.sign, c.decimals, c.feet, c.inch)), c.mm, 1e-12)
            << "decimals " << c.decimals << " inch " << static_cast<double>(c.inch);
}

TEST(UnitsDist, MM2FeetInchSplitsAndRounds)
{
    struct Case { int decimals; long double mm; int sign, feet; double inch; };
    // The sign comes back separately, and zero counts as positive. For -12.7 the feet are 0, so
    // only the sign output can tell that the length is negative.
    const Case cases[] = {
        {2, 1000, 1, 3, 3.37},     // 85.6 mm over 3 ft = 3.3701 in
        {2, 0, 1, 0, 0},
        {2, -12.7L, -1, 0, 0.5},
        {3, 304.8L, 1, 1, 0},
        {3, 1612.9L, 1, 5, 3.5},
        {0, 12.7L, 1, 0, 0},       // 0.5 in: halves to even
        {0, 38.1L, 1, 0, 2},       // 1.5 in
        {0, 63.5L, 1, 0, 2},       // 2.5 in
        {1, -3346.96L, -1, 10, 11.8},  // 298.96 mm = 11.770 in
    };
    for (const Case &c : cases) {
        // The outputs start at values no result can have, so one that was left unwritten is
        // noticed.
        int sign = 0;
        int feet = -1;
        long double inch = -1;
        MM2FeetInch(c.decimals, sign, feet, c.mm, inch);
        EXPECT_EQ(sign, c.sign) << static_cast<double>(c.mm);
        EXPECT_EQ(feet, c.feet) << static_cast<double>(c.mm);
        EXPECT_NEAR(static_cast<double>(inch), c.inch, 1e-12) << static_cast<double>(c.mm);
    }
}

TEST(UnitsDist, MM2FeetInchCarriesTwelveInchesIntoFeet)
{
    // 304.79 mm = 11.99961 in; 609.59 mm = 1 ft 11.99961 in: with two
    // decimals the inches reach 12 and become a foot.
    struct Case { int decimals; long double mm; int sign, feet; };
    const Case cases[] = {
        {2, 304.79L, 1, 1},
        {2, -304.79L, -1, 1},
        {2, 609.59L, 1, 2},
        {0, 3342.64L, 1, 11},  // 10 ft 11.6 in rounds to 12 at 0 decimals
    };
    for (const Case &c : cases) {
        int sign = 0;
        int feet = 0;
        long double inch = -1;
        MM2FeetInch(c.decimals, sign, feet, c.mm, inch);
        EXPECT_EQ(sign, c.sign) << static_cast<double>(c.mm);
        EXPECT_EQ(feet, c.feet) << static_cast<double>(c.mm);
        // Compared exactly, since after the carry the inches have to be a true zero and not a tiny
        // remainder.
        EXPECT_EQ(inch, 0.0L) << static_cast<double>(c.mm);
    }
    // The text shows the carried foot and not 0 ft 12 in.
    EXPECT_EQ(MM2FeetInchText(true, 2, 304.79L), Q("1'0\""));
}

TEST(UnitsDist, MM2FeetInchStaysWithinHalfAStepOfTheLength)
{
    // Over a sweep of lengths and precisions: the inches stay in [0, 12),
    // and feet × 304.8 + inch × 25.4 differs from |mm| by at most half a
    // step of the last decimal (in mm).
    for (int decimals = 0; decimals <= 3; ++decimals) {
        // One step of the last inch decimal in millimetres: two decimals give 0.01 in = 0.254 mm,
        // so the result may be off by 0.127 mm.
        const double step = std::pow(10.0, -decimals) * 25.4;
        for (int k = -20000; k <= 20000; ++k) {
            // The sweep covers about 20 ft on both sides of zero. The spacing is slightly more
            // than a thousandth of a foot, so the samples shift against the foot marks: 1000 steps
            // make 304.9 mm, not 304.8.
            const long double mm = k * 0.3049L;
            int sign = 0;
            int feet = -1;
            long double inch = -1;
            MM2FeetInch(decimals, sign, feet, mm, inch);
            ASSERT_EQ(sign, mm >= 0 ? 1 : -1);
            ASSERT_GE(feet, 0);
            ASSERT_GE(inch, 0.0L) << static_cast<double>(mm);
            // Exactly 12 is not allowed either, which catches a carry that was left out.
            ASSERT_LT(inch, 12.0L) << static_cast<double>(mm) << " decimals " << decimals;
            const double back = sign * (feet * 304.8 + static_cast<double>(inch) * 25.4);
            // Half a step is the most that correct rounding can lose. The extra 1e-9 only covers
            // floating-point error.
            ASSERT_NEAR(back, static_cast<double>(mm), step / 2 + 1e-9) << "decimals " << decimals;
        }
    }
}

TEST(UnitsDist, MM2InchRounded)
{
    struct Case { int decimals; long double mm; double inch; };
    // Here the inches are not split into feet, so 304.8 mm stays 12, and the sign is part of the
    // result.
    const Case cases[] = {
        {2, 1000, 39.37},
        {3, 1000, 39.370},
        {0, 12.7L, 0},   // 0.5: halves to even
        {0, 38.1L, 2},   // 1.5
        {1, -25.4L, -1},
        {0, 304.8L, 12},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(MM2InchRounded(c.decimals, c.mm)), c.inch, 1e-12)
            << static_cast<double>(c.mm);
}

// ---------------------------------------------------------------------------
// Fractions and feet-inch texts read

TEST(UnitsDist, FractionText2FloatReadsNumbersAndFractions)
{
    struct Case { const char *text; double value; };
    // A text is a number, a fraction, or a whole number, a blank and a fraction: "12 3/16" is 12 +
    // 0.1875. Blanks may also stand around the slash, and an exponent or a leading minus is read
    // as part of the number.
    const Case cases[] = {
        {"3.5", 3.5},
        {"3 1/2", 3.5},
        {"1/4", 0.25},
        {"12 3/16", 12.1875},
        {"3 1 / 2 ", 3.5},
        {" 3 1/2", 3.5},   // blanks around the text do not count
        {"  7  ", 7},
        {"2e1", 20},
        {"-3", -3},
    };
    for (const Case &c : cases)
        EXPECT_NEAR(static_cast<double>(FractionText2Float(Q(c.text))), c.value, 1e-15) << c.text;
}

TEST(UnitsDist, FractionText2FloatRaisesForBadParts)
{
    // These texts cannot be read as numbers. A blank only separates a whole number from its
    // fraction, so "1 000" is not a thousand, and "1,5" fails as long as the point is the decimal
    // separator.
    for (const char *text : {"", "x", "3 a/2", "1/", "/2", "1,5", "3 1/2/3", "1 000", "inf"})
        EXPECT_THROW(FractionText2Float(Q(text)), std::invalid_argument) << text;
    // The parts can be read but the denominator is zero, which raises a different type, even for
    // 0/0.
    for (const char *text : {"1/0", "3 0/0"})
        EXPECT_THROW(FractionText2Float(Q(text)), std::domain_error) << text;
}

// One call of ParseFeetInchText with the values it should hand back; feet and inch are magnitudes.
struct ParseCase
{
    const char *text;
    // Asks for full dozens of inches to be carried into the feet. Without it 1'30" keeps its 30
    // inches.
    bool normalise;
    // Zero means the text was read; the other values are error codes.
    int result;
    int sign;
    int feet;
    double inch;
};

TEST(UnitsDist, ParseFeetInchTextReadsValidTexts)
{
    // A number without any mark counts as inches. A part of a foot moves to the inches even
    // without normalising, so 5.5' is 5 ft 6 in. With normalising, 2.5'18" becomes 2 ft and 6 + 18
    // = 24 in, which makes 4 ft 0 in.
    const ParseCase cases[] = {
        {"5'-3 1/2\"", false, 0, 1, 5, 3.5},
        {"-2'", false, 0, -1, 2, 0},
        {"+5'", false, 0, 1, 5, 0},
        {"  5'-3\"  ", false, 0, 1, 5, 3},
        {"5' - 3\"", false, 0, 1, 5, 3},
        {"5.5'", false, 0, 1, 5, 6},        // half a foot goes to the inches
        {"3\"", false, 0, 1, 0, 3},
        {"3 1/2\"", false, 0, 1, 0, 3.5},
        {"1/4", false, 0, 1, 0, 0.25},
        {"-5'-6.25\"", false, 0, -1, 5, 6.25},
        {"5' 3 1/2\"", false, 0, 1, 5, 3.5}, // a blank instead of the "-"
        {"1'30\"", false, 0, 1, 1, 30},
        {"1'30\"", true, 0, 1, 3, 6},
        {"2.5'18\"", true, 0, 1, 4, 0},
        {"0'11.5\"", true, 0, 1, 0, 11.5},
    };
    for (const ParseCase &c : cases) {
        int sign = 0;
        int feet = -1;
        long double inch = -1;
        EXPECT_EQ(ParseFeetInchText(Q(c.text), u'\'', u'"', c.normalise, sign, feet, inch), c.result) << c.text;
        EXPECT_EQ(sign, c.sign) << c.text;
        EXPECT_EQ(feet, c.feet) << c.text;
        EXPECT_NEAR(static_cast<double>(inch), c.inch, 1e-15) << c.text;
    }
}

TEST(UnitsDist, ParseFeetInchTextReportsErrorsWithZeroOutputs)
{
    // The code tells what is wrong: a foot mark with nothing before it (254), text after the inch
    // mark (253), a second foot mark (252), a dash in a text without marks (251), a dash in the
    // wrong place (250), unreadable feet (249) or inches (248). A zero denominator, for which
    // FractionText2Float raises, comes back here as 248.
    const ParseCase cases[] = {
        {"'3", false, 254, 0, 0, 0},
        {"3\"5", false, 253, 0, 0, 0},
        {"5'6'", false, 252, 0, 0, 0},
        {"5-3", false, 251, 0, 0, 0},
        {"5-3'2\"", false, 250, 0, 0, 0},
        {"5-3\"", false, 250, 0, 0, 0},     // the 5 would be lost
        {"5'3-1/2\"", false, 250, 0, 0, 0}, // the 3 would be lost
        {"x'3\"", false, 249, 0, 0, 0},
        {"1e30'", false, 249, 0, 0, 0},     // beyond the range of whole feet
        {"5'y\"", false, 248, 0, 0, 0},
        {"5'3 1/0\"", false, 248, 0, 0, 0},
        {"5'-3,5\"", false, 248, 0, 0, 0},
    };
    for (const ParseCase &c : cases) {
        int sign = 0;
        // Feet and inch start at 99, so the zeros below prove that a failed call clears them.
        int feet = 99;
        long double inch = 99;
        EXPECT_EQ(ParseFeetInchText(Q(c.text), u'\'', u'"', c.normalise, sign, feet, inch), c.result) << c.text;
        EXPECT_EQ(feet, 0) << c.text;
        EXPECT_EQ(inch, 0.0L) << c.text;
    }
}

TEST(UnitsDist, ParseFeetInchTextOfAnEmptyTextLeavesTheSign)
{
    for (const char *text : {"", "   "}) {
        // The 7 has to survive: an empty text sets feet and inch to zero but does not touch the
        // sign. Blanks alone count as empty, and both cases return 255.
        int sign = 7;
        int feet = 99;
        long double inch = 99;
        EXPECT_EQ(ParseFeetInchText(Q(text), u'\'', u'"', true, sign, feet, inch), 255) << '"' << text << '"';
        EXPECT_EQ(sign, 7);
        EXPECT_EQ(feet, 0);
        EXPECT_EQ(inch, 0.0L);
    }
}

TEST(UnitsDist, ParseFeetInchTextReadsTheProgramsOwnTexts)
{
    // Every text written for a length reads back as the same length.
    struct Case { int sign, feet; long double inch; };
    // The inches are multiples of a quarter, so both the fraction and the three-decimal text hold
    // them without loss: 7.75 is written as 7 3/4 and as 7.75. The last case has no feet, so its
    // minus sign has to survive without them.
    const Case cases[] = {{1, 5, 3.5L}, {-1, 2, 0.25L}, {1, 0, 7.75L}, {1, 12, 0}, {-1, 0, 0.5L}};
    for (const Case &c : cases) {
        // Covers both separators between feet and inches, the dash and the blank.
        for (bool dash : {true, false}) {
            for (const QString &text : {FeetInchFractionText(c.sign, c.feet, dash, c.inch),
                                        FeetInchDecimalText(c.sign, c.feet, dash, c.inch, 3)}) {
                int sign = 0;
                int feet = -1;
                long double inch = -1;
                ASSERT_EQ(ParseFeetInchText(text, u'\'', u'"', false, sign, feet, inch), 0) << text.toStdString();
                EXPECT_EQ(sign, c.sign) << text.toStdString();
                EXPECT_EQ(feet, c.feet) << text.toStdString();
                EXPECT_NEAR(static_cast<double>(inch), static_cast<double>(c.inch), 1e-15) << text.toStdString();
            }
        }
    }
}

// ---------------------------------------------------------------------------
// Feet-inch texts written

TEST(UnitsDist, MM2FeetInchText)
{
    struct Case { bool dash; int decimals; long double mm; const char *text; };
    // Parts that are zero drop out: without feet only the inches are written, and without inches
    // the separator goes but 0" stays after the feet. A length that rounds to nothing is a plain
    // "0" without sign or mark. Trailing zeros are not written, so 3.5 stays 3.5 at three
    // decimals.
    const Case cases[] = {
        {true, 2, 1000, "3'-3.37\""},
        {false, 2, 1000, "3' 3.37\""},
        {true, 2, -1000, "-3'-3.37\""},
        {true, 2, 0, "0"},
        {true, 2, -12.7L, "-0.5\""},
        {true, 3, 1524, "5'0\""},
        {true, 3, 1612.9L, "5'-3.5\""},
        {true, 0, 12.7L, "0"},   // 0.5 in rounds to 0
    };
    for (const Case &c : cases)
        EXPECT_EQ(MM2FeetInchText(c.dash, c.decimals, c.mm), Q(c.text)) << static_cast<double>(c.mm);
}

TEST(UnitsDist, FeetPartText)
{
    struct Case { int sign, feet; bool dash; long double inch; const char *text; };
    // The inches decide about the separator and, when there are no feet, about the sign: -1 with 0
    // ft gives "-" for half an inch but nothing for zero inches.
    const Case cases[] = {
        {1, 0, true, 0, ""},
        {-1, 0, true, 0, ""},
        {-1, 0, true, 0.5L, "-"},
        {1, 5, true, 3, "5'-"},
        {1, 5, false, 3, "5' "},
        {-1, 5, true, 0, "-5'"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FeetPartText(c.sign, c.feet, c.dash, c.inch), Q(c.text));
}

TEST(UnitsDist, FeetInchDecimalText)
{
    EXPECT_EQ(FeetInchDecimalText(1, 0, true, 3.5L, 3), Q("3.5\""));
    // Ties go to the even digit here: 0.125 gives 0.12 and, in the next check, 0.375 gives 0.38.
    EXPECT_EQ(FeetInchDecimalText(1, 2, true, 0.125L, 2), Q("2'-0.12\""));
    EXPECT_EQ(FeetInchDecimalText(-1, 2, false, 0.375L, 2), Q("-2' 0.38\""));
    EXPECT_EQ(FeetInchDecimalText(1, 0, true, 0, 2), Q("0"));
}

TEST(UnitsDist, NearestFractionNumerator)
{
    struct Case { int denominator; long double value; int numerator; };
    // Finds the k for which k/denominator lies nearest to the value: 0.2 in eighths is 1.6, so 2.
    // The numerator may reach the denominator, as 0.99 in 32nds is 31.68 and gives 32.
    const Case cases[] = {
        {2, 0.25L, 0},  // a tie keeps the smaller numerator
        {2, 0.75L, 1},
        {4, 0.3L, 1},
        {8, 0.2L, 2},
        {32, 0.99L, 32},
        {64, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NearestFractionNumerator(c.denominator, c.value), c.numerator)
            << c.denominator << " " << static_cast<double>(c.value);
}

TEST(UnitsDist, NearestInchFraction)
{
    struct Case { int largest; long double value; int numerator, denominator; };
    // Denominators are powers of two from 2 upwards, so zero is 0/2 and a whole inch 2/2. Among
    // equally near fractions the smallest denominator wins: 0.03 gives 1/32 and not 2/64.
    const Case cases[] = {
        {32, 0.5L, 1, 2},
        {32, 0.99L, 2, 2},
        {32, 0.25L, 1, 4},
        {32, 0.3125L, 5, 16},
        {64, 1.0L / 64, 1, 64},
        {32, 1.0L / 64, 0, 2},  // halfway between 0 and 1/32
        {64, 0.03L, 1, 32},
        {1, 0.3L, 1, 2},        // a largest denominator below 2 counts as 2
        {4, 0.9L, 2, 2},        // 4/4 is no nearer than 2/2
    };
    for (const Case &c : cases) {
        int numerator = -1;
        int denominator = -1;
        NearestInchFraction(c.largest, numerator, denominator, c.value);
        EXPECT_EQ(numerator, c.numerator) << c.largest << " " << static_cast<double>(c.value);
        EXPECT_EQ(denominator, c.denominator) << c.largest << " " << static_cast<double>(c.value);
    }
}

TEST(UnitsDist, NearestInchFractionIsNearestWithTheSmallestDenominator)
{
    // Against a search over every k/d: no binary fraction up to the largest
    // denominator is nearer, and no smaller denominator reaches as near.
    const auto bestDistance = [](int d, double v) {
        // Starts above any possible distance, since both the fraction and the value lie between 0
        // and 1.
        double best = 2;
        for (int k = 0; k <= d; ++k)
            best = std::min(best, std::fabs(static_cast<double>(k) / d - v));
        return best;
    };
    for (int largest = 2; largest <= 64; largest *= 2) {
        for (int step = 0; step < 1000; ++step) {
            const double v = step / 1000.0;
            int numerator = -1;
            int denominator = -1;
            NearestInchFraction(largest, numerator, denominator, v);
            ASSERT_LE(denominator, largest);
            const double got = std::fabs(static_cast<double>(numerator) / denominator - v);
            for (int d = 2; d <= largest; d *= 2) {
                // The tolerance absorbs floating-point error, so that an equally near fraction
                // does not count as nearer.
                ASSERT_LE(got, bestDistance(d, v) + 1e-12) << v << " largest " << largest << " d " << d;
                if (d < denominator) {
                    // A smaller denominator has to be truly farther away; if it came equally near,
                    // it should have been the one returned.
                    ASSERT_GT(bestDistance(d, v), got + 1e-12) << v << " largest " << largest << " d " << d;
                }
            }
        }
    }
}

TEST(UnitsDist, InchFractionText)
{
    struct Case { long double value; const char *text; };
    // A fraction that rounds to zero gives no text. For 0.01 the nearest 64th would be 1/64, so
    // the empty result shows that the search ends at 32nds.
    const Case cases[] = {
        {0.5L, "1/2"}, {0.99L, "2/2"}, {0, ""}, {0.01L, ""}, {0.3125L, "5/16"}, {0.03125L, "1/32"}, {0.75L, "3/4"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InchFractionText(c.value), Q(c.text)) << static_cast<double>(c.value);
}

TEST(UnitsDist, FeetInchFractionText)
{
    struct Case { int sign, feet; bool dash; long double inch; const char *text; };
    // Whole inches and fraction are written separately and nothing is carried between them: 11.99
    // becomes 11 2/2, not 12 or a foot. A fraction without whole inches gets a leading 0, and
    // whole inches without a fraction stand alone.
    const Case cases[] = {
        {1, 0, true, 5.25L, "5 1/4\""},
        {-1, 2, true, 3.5L, "-2'-3 1/2\""},
        {1, 2, false, 3.5L, "2' 3 1/2\""},
        {1, 0, true, 0, "0"},
        {1, 3, true, 0, "3'0\""},
        {1, 0, true, 0.5L, "0 1/2\""},
        {1, 0, true, 7, "7\""},
        {1, 0, true, 11.99L, "11 2/2\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FeetInchFractionText(c.sign, c.feet, c.dash, c.inch), Q(c.text)) << c.text;
}

TEST(UnitsDist, FeetInchRecordsAndTotalInches)
{
    const TFeetInch positive = MakeFeetInch(true, 2, 3.5L);
    EXPECT_TRUE(positive.IsPositive);
    EXPECT_EQ(positive.Feet, 2.0L);
    EXPECT_EQ(positive.Inch, 3.5L);
    // 2 × 12 + 3.5 = 27.5. These values are exact in binary, so they can be compared without a
    // tolerance.
    EXPECT_EQ(FeetInch2Inches(positive), 27.5L);
    EXPECT_EQ(FeetInch2Inches(MakeFeetInch(false, 2, 3.5L)), -27.5L);
    // The flag carries the sign, so it also works when the feet are zero.
    EXPECT_EQ(SignedTotalInches(false, 0, 0.25L), -0.25L);
    EXPECT_EQ(SignedTotalInches(true, 10, 0), 120.0L);
}

TEST(UnitsDist, MM2InchText)
{
    struct Case { int decimals; long double mm; const char *text; };
    // The feet stay in the inch total, so 304.79 mm is 12.00" and not a foot. The decimals are
    // written out in full, zeros included.
    const Case cases[] = {
        {3, 1000, "39.370\""},
        {2, -12.7L, "-0.50\""},
        {0, 25.4L, "1\""},
        {2, 304.79L, "12.00\""},
        {1, 3346.96L, "131.8\""},  // 10 ft 11.770 in
    };
    for (const Case &c : cases)
        EXPECT_EQ(MM2InchText(c.decimals, c.mm), Q(c.text)) << static_cast<double>(c.mm);
}

TEST(UnitsDist, InchDecimalText)
{
    struct Case { int sign, feet, decimals; long double inch; bool strip, mark; const char *text; };
    // The text shows feet × 12 + inch. Stripping removes zeros only behind the decimal separator,
    // and the separator with them: 100 ft 0.04 in is 1200.0 at one decimal and becomes 1200, not
    // 12.
    const Case cases[] = {
        {1, 0, 3, 3.5L, true, false, "3.5"},
        {1, 0, 3, 3.5L, false, false, "3.500"},
        {-1, 1, 2, 0.5L, false, true, "-12.50\""},
        {1, 1, 0, 0.4L, false, false, "12"},
        {1, 0, 2, 3, true, true, "3\""},
        {1, 0, 2, 0.125L, false, false, "0.13"},  // fixed-point text: a 5 rounds up
        {1, 0, 2, 0, false, false, "0.00"},
        {1, 100, 1, 0.04L, true, false, "1200"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(InchDecimalText(c.sign, c.feet, c.decimals, c.inch, c.strip, c.mark), Q(c.text)) << c.text;
}

TEST(UnitsDist, DistanceDisplayText)
{
    struct Case { bool feetInch, withFeetInch, withInches; long double mm; const char *text; };
    // Millimetres are cut off towards zero and not rounded: 99.9 gives 99 and -99.9 gives -99. For
    // feet and inches the two flags choose the parts, with the inch total in parentheses when both
    // are shown. With neither flag set the feet-inch text still appears, so the result is not
    // empty.
    const Case cases[] = {
        {false, true, true, 99.9L, "99 mm"},
        {false, false, false, -99.9L, "-99 mm"},
        {false, false, false, 0, "0 mm"},
        {true, true, true, 1000, "3'-3.37\" ( 39.370\" )"},
        {true, false, true, 1000, "39.370\""},
        {true, true, false, 1000, "3'-3.37\""},
        {true, false, false, 1000, "3'-3.37\""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DistanceDisplayText(c.feetInch, c.withFeetInch, c.withInches, c.mm), Q(c.text)) << c.text;
}

TEST(UnitsDist, DimUnitLabels)
{
    EXPECT_EQ(DimUnitLabel(TDimUnits::MM), Q("mm"));
    EXPECT_EQ(DimUnitLabel(TDimUnits::Unc), Q("In"));
    // A value outside the known units gets a placeholder text and no error.
    EXPECT_EQ(DimUnitLabel(static_cast<TDimUnits>(5)), Q("<Unknown>"));
    EXPECT_EQ(DimUnitLabelOf(false), Q("mm"));
    EXPECT_EQ(DimUnitLabelOf(true), Q("In"));
}

// ---------------------------------------------------------------------------
// Number text

TEST(UnitsNumberText, RoundedFloatText)
{
    struct Case { int decimals; bool strip; long double value; const char *text; };
    // The value is rounded to the decimals first and then shown with at most 15 significant
    // digits, so 20 decimals of 1/3 still end after 15. Very large and very small results take an
    // exponent, and here 0.00001 already does, unlike in GeneralFloatText. A result of zero has no
    // minus sign: -0.4 gives 0.
    const Case cases[] = {
        {1, true, 2.25L, "2.2"},        // halves to even
        {2, false, 1.5L, "1.5"},        // the general format shows no trailing zeros
        {2, true, 0.125L, "0.12"},
        {2, true, 0.375L, "0.38"},
        {-1, true, 2.25L, "2.2"},       // a negative count counts as its absolute value
        {0, false, 2.5L, "2"},
        {0, false, 3.5L, "4"},
        {0, false, -0.4L, "0"},
        {0, true, 100, "100"},
        {3, false, 1234.5678L, "1234.568"},
        {2, false, -1612.9L, "-1612.9"},
        {20, false, 1.0L / 3, "0.333333333333333"},
        {20, false, 123456789012345.0L, "123456789012345"},
        {20, false, 1e15L, "1E15"},
        {4, false, 0.0001L, "0.0001"},
        {6, true, 0.00001L, "1E-5"},
        {11, true, 1.5e-10L, "1.5E-10"}, // the exponent's zero stays
        {0, false, 1234567, "1234567"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RoundedFloatText(c.decimals, c.strip, c.value), Q(c.text)) << c.text;
}

TEST(UnitsNumberText, RoundedFloatTextRangeOfDecimals)
{
    // Twenty decimals is the limit in both directions, since a negative count is taken as its
    // absolute value; 21 raises an error.
    EXPECT_NO_THROW(RoundedFloatText(20, true, 1));
    EXPECT_NO_THROW(RoundedFloatText(-20, true, 1));
    EXPECT_THROW(RoundedFloatText(21, true, 1), std::out_of_range);
    EXPECT_THROW(RoundedFloatText(-21, true, 1), std::out_of_range);
}

TEST(UnitsNumberText, TextsFollowTheProgramsDecimalSeparator)
{
    // German writes a decimal comma. As a local object it puts the old format back when the test
    // ends, so later tests see the point again.
    const ScopedDefaultLocale comma(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(RoundedFloatText(2, true, 1.5L), Q("1,5"));
    EXPECT_EQ(RoundedFloatText(2, true, 3), Q("3"));
    // Only the decimal separator is taken from the locale; thousands are not grouped.
    EXPECT_EQ(RoundedFloatText(0, false, 1234567), Q("1234567"));
    EXPECT_EQ(MM2FeetInchText(true, 2, 1000), Q("3'-3,37\""));
    EXPECT_EQ(InchDecimalText(1, 0, 2, 3.5L, false, true), Q("3,50\""));
    // When the zeros of 3,00 are stripped, the comma has to go with them.
    EXPECT_EQ(InchDecimalText(1, 0, 2, 3, true, false), Q("3"));
    EXPECT_EQ(FractionText2Float(Q("3,5")), 3.5L);
    EXPECT_EQ(FractionText2Float(Q("3 1/2")), 3.5L);
    // With the comma in force the point is no longer accepted, so a text has to use the current
    // separator.
    EXPECT_THROW(FractionText2Float(Q("3.5")), std::invalid_argument);

    int sign = 0;
    int feet = 0;
    long double inch = 0;
    EXPECT_EQ(ParseFeetInchText(Q("5,5'-3,25\""), u'\'', u'"', false, sign, feet, inch), 0);
    EXPECT_EQ(feet, 5);
    // The half foot adds 6 in to the 3.25 in that were read.
    EXPECT_EQ(inch, 9.25L);
}

} // namespace
