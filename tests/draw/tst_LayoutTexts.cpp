// The layout's small texts: weld sizes in inch fractions, position texts of
// fitted sub-parts, one character in the ANSI code page, load-group suffixes
// and integers.

#include "DrawEntryFixture.h"

#include "data/store/uPartBuffer.h"
#include "draw/LayoutTexts.h"
#include "draw/WorkingRecords.h"

#include <QString>

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace zapra::draw;
using namespace zapra::test;

namespace {

class LayoutTexts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        workingView = makeView(u"/tmp");
        workingParts = makeParts({});
        forceTextEnds(workingParts, workingView);
    }
    // Only the first character of the unit code is set; the size formatting is tested through it.
    void unit(char16_t code) { workingView.UnitCode[0] = code; }
};

TEST_F(LayoutTexts, WeldSizesAsInchFractions)
{
    const struct
    {
        double value;
        char16_t unit;
        std::u16string text;
    } cases[] = {
        // A size of 41 tenths stored in a picture arrives as 41 / 10.0, just
        // below 4.1: its extended product truncates to 40.
        {41 / 10.0, u'I', u"1/4\""},
        {4.5, u'I', u"5/16\""},
        {4.5, u'i', u"5/16\""},
        {4.5, u'M', u"4.5"},
        {6.5, u'I', u"6.5mm"},
        {45, u'I', u"45mm"},
        {45, u'M', u"45"},
        {0.05, u'I', u""},
        {0.05, u'M', u""},
        {0.0, u'M', u""},
        {3.0, u'I', u"3/16\""},
        {8.0, u'I', u"15/32\""},
        {18.0, u'I', u"1 1/16\""},
        {20.5, u'I', u"1 3/16\""},
        {30, u'M', u"30"},
        {3.3, u'M', u"3.3"},
        {10.0, u'I', u"10mm"},
        {7.0, u'X', u"7"},
    };
    for (const auto &c : cases) {
        unit(c.unit);
        EXPECT_EQ(formatInchFraction(c.value), c.text) << c.value << " " << char(c.unit);
    }
}

TEST_F(LayoutTexts, WeldSizesThatAreNoNumberGiveNoText)
{
    // Not-a-number and infinity yield an empty text, while finite values outside the table,
    // however large or negative, still take the mm fallback.
    unit(u'I');
    EXPECT_EQ(formatInchFraction(std::numeric_limits<double>::quiet_NaN()), u"");
    EXPECT_EQ(formatInchFraction(std::numeric_limits<double>::infinity()), u"");
    EXPECT_EQ(formatInchFraction(1e300), u"1e+300mm");
    EXPECT_EQ(formatInchFraction(-4.5), u"-4.5mm");
}

TEST_F(LayoutTexts, PositionTextOfAFittedSubPart)
{
    // Entry 3 has an all-zero code and serves as the end of the list, yet the entry behind it must
    // still be found. Entries 1 and 2 share a code, so the lower index decides and 07 is returned.
    workingParts = makeParts({{u"42112000", u"0000", u"04"},
                              {u"81003001", u"0000", u"07"},
                              {u"81003001", u"0000", u"09"},
                              {u"00000000", u"0000", u"00"},
                              {u"81004002", u"0000", u"12"}});
    forceTextEnds(workingParts, workingView);
    EXPECT_EQ(positionTextOfType(u"81003001"), u"07") << "the upper of two";
    // Seven characters would match as a prefix and nine would contain the code; both must fail, as
    // the comparison covers the full length.
    EXPECT_EQ(positionTextOfType(u"8100300"), u"") << "whole codes only";
    EXPECT_EQ(positionTextOfType(u"810030010"), u"");
    EXPECT_EQ(positionTextOfType(u"81004002"), u"12") << "behind the end of the list";
    EXPECT_EQ(positionTextOfType(u"81003002"), u"");
}

TEST(NarrowChar, TheWindows1252CodePage)
{
    // Written once from Python's cp1252 codec: 0x00-0x7F and 0xA0-0xFF
    // stand for themselves, and these characters for the bytes 0x80-0x9F.
    const std::map<char16_t, unsigned char> upper = {
        {0x0152, 0x8C}, {0x0153, 0x9C}, {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0178, 0x9F}, {0x017D, 0x8E},
        {0x017E, 0x9E}, {0x0192, 0x83}, {0x02C6, 0x88}, {0x02DC, 0x98}, {0x2013, 0x96}, {0x2014, 0x97},
        {0x2018, 0x91}, {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84},
        {0x2020, 0x86}, {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B},
        {0x203A, 0x9B}, {0x20AC, 0x80}, {0x2122, 0x99}};
    // The five bytes the code page leaves free: Python refuses them, the
    // system's conversion maps the control characters of the same number.
    const std::map<char16_t, unsigned char> unassigned = {
        {0x0081, 0x81}, {0x008D, 0x8D}, {0x008F, 0x8F}, {0x0090, 0x90}, {0x009D, 0x9D}};
    int differences = 0;
    // The counter is wider than char16_t because a 16-bit one would wrap from 0xFFFF to 0 and the
    // loop would not end.
    for (std::uint32_t c = 0; c <= 0xFFFF; ++c) {
        const char16_t wide = static_cast<char16_t>(c);
        // Zero stays the expected value for characters in neither table nor range, so a character
        // without a byte must give '\0', the same result as U+0000 itself.
        unsigned char expected = 0;
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
            expected = static_cast<unsigned char>(c);
        else if (upper.count(wide))
            expected = upper.at(wide);
        else if (unassigned.count(wide))
            expected = unassigned.at(wide);
        // Plain char may be signed, so the result is cast before comparing; otherwise 0x80 could
        // read as -128 and differ from the expected 128. Differences are counted to get one
        // failure instead of thousands.
        if (static_cast<unsigned char>(narrowChar(wide)) != expected)
            ++differences;
    }
    EXPECT_EQ(differences, 0);
    EXPECT_EQ(narrowChar(u'\x20AC'), static_cast<char>(0x80));
    EXPECT_EQ(narrowChar(u'\x0400'), '\0') << "Cyrillic has no byte";
    EXPECT_EQ(narrowChar(u'\xD800'), '\0') << "a lone surrogate";
}

TEST(VariantTextOfNumber, TheLoadGroupSuffixes)
{
    // Outside the special cases the text is a 0 followed by n - 10 as a signed number: 11 gives
    // 01, 25 gives 015 and 1 gives 0-9. The largest 32-bit value shows that the subtraction must
    // neither wrap nor turn negative there. 0, 9, 10, 20 and 24 have texts of their own.
    const struct
    {
        std::uint32_t n;
        std::u16string text;
    } cases[] = {{0, u""},     {9, u"0C"},  {10, u"0D"},   {11, u"01"},  {19, u"09"},
                 {20, u"10"},  {24, u"50"}, {25, u"015"},  {1, u"0-9"},  {8, u"0-2"},
                 {4294967295u, u"04294967285"}};
    for (const auto &c : cases)
        EXPECT_EQ(variantTextOfNumber(c.n), c.text) << c.n;
}

TEST(VariantTextOfNumber, AgreesWithTheDataLayersLoadGroupRecoding)
{
    // The two implementations must agree from 9 to 24. The number is padded to two digits behind
    // three sevens, so 9 becomes 09 and the recoded pair is read back from offset 3.
    for (std::uint32_t n = 9; n <= 24; ++n) {
        const QString number = QStringLiteral("777%1000").arg(n, 2, 10, QLatin1Char('0'));
        QString recoded;
        RecodeLoadGroupText(number, recoded);
        EXPECT_EQ(recoded.mid(3, 2).toStdU16String(), variantTextOfNumber(n)) << n;
    }
}

TEST(IntToText, DecimalWithoutPadding)
{
    EXPECT_EQ(intToText(0), u"0");
    EXPECT_EQ(intToText(-17), u"-17");
    EXPECT_EQ(intToText(2147483647), u"2147483647");
    // The smallest int is written as a subtraction because 2147483648 does not fit an int literal.
    // Its magnitude has no positive int either, so a conversion that negates first would overflow.
    EXPECT_EQ(intToText(-2147483647 - 1), u"-2147483648");
}

} // namespace
