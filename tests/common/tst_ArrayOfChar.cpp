/*
 * Checks the helpers that carry text between strings and fixed-length UTF-16 arrays: reading with
 * or without trimming, copying with blank fill, appending, and storing with a zero terminator. The
 * tests loop over tables of inputs and expected contents. Destinations in the tables start out
 * full of '#', so a position the helper did not write, or should have left alone, can be told from
 * a blank or a zero.
 */
#include "common/ArrayOfChar.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Passes the length along, so zeros inside the array survive the conversion and count in
// comparisons.
std::string Utf8Of(std::u16string_view chars)
{
    return QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size())).toStdString();
}

TEST(ArrayOfChar, ToStringTrimsBlanksAndControlsAtBothEnds)
{
    struct Case
    {
        std::u16string chars;
        std::u16string expected;
    };
    // Entries with zeros give their length explicitly, because a plain literal would end at the
    // first zero.
    const std::vector<Case> cases = {
        {u" AB  ", u"AB"},
        {std::u16string(u"AB\0\0\0", 5), u"AB"},               // zeros after the text
        {std::u16string(u"A\0B ", 4), std::u16string(u"A\0B", 3)}, // a zero inside stays
        {u"\t\r\nA B\x1f", u"A B"},
        {u"    ", u""},
        {u"", u""},
        {u"\u00a0A", u"\u00a0A"}, // a no-break space is no blank
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArrayOfCharToString(c.chars), QString::fromStdU16String(c.expected)) << Utf8Of(c.chars);
}

// Unlike the trimming read, the result is as long as the array: four characters A, zero, B, tab
// give "A B ".
TEST(ArrayOfChar, AsStoredKeepsEveryCharacterAndDrawsControlsAsBlanks)
{
    struct Case
    {
        std::u16string chars;
        std::u16string expected;
    };
    const std::vector<Case> cases = {
        {u"B    ", u"B    "},
        {u"  B  ", u"  B  "},
        {std::u16string(u"\0\0\0\0\0", 5), u"     "}, // a field never written
        {std::u16string(u"A\0B\t", 4), u"A B "},
        {u"", u""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ArrayOfCharAsStored(c.chars), QString::fromStdU16String(c.expected)) << Utf8Of(c.chars);
}

// The result is the number of characters copied, or -1 when the source was cut; even then the
// destination holds as much as fits.
TEST(ArrayOfChar, CopyBlankFillsAndReportsTheLength)
{
    struct Case
    {
        std::u16string source;
        std::size_t destLength;
        std::u16string expected;
        int result;
    };
    const std::vector<Case> cases = {
        {u"ABC", 5, u"ABC  ", 3},
        {u"ABCDEF", 5, u"ABCDE", -1},
        {u"ABCDE", 5, u"ABCDE", 5},
        {u"", 3, u"   ", 0},
    };
    for (const Case &c : cases) {
        std::u16string dest(c.destLength, u'#');
        EXPECT_EQ(CopyArrayOfChar(dest, c.source), c.result) << Utf8Of(c.source);
        EXPECT_EQ(Utf8Of(dest), Utf8Of(c.expected)) << Utf8Of(c.source);
    }

    std::u16string buffer = u"ABCDE"; // the source may lie inside the destination
    const std::span<char16_t> all(buffer);
    // Three characters move to the front and two blanks follow. Blank filling before the copy
    // would destroy the source, which shares the same memory.
    EXPECT_EQ(CopyArrayOfChar(all, all.subspan(2)), 3);
    EXPECT_EQ(Utf8Of(buffer), "CDE  ");
}

TEST(ArrayOfChar, CopyAndAppend)
{
    struct Case
    {
        std::u16string source;
        const char *text;
        std::size_t destLength;
        std::u16string expected;
        int result;
    };
    // Results: 0 for a complete append, -1 when the source was cut, -2 when it left no blank, -3
    // when the text was cut. The text starts at the first blank, not after the last character, so
    // in "A B" the B is overwritten.
    const std::vector<Case> cases = {
        {u"AB", "CDE", 6, u"ABCDE ", 0},
        {u"AB", "CDEF", 6, u"ABCDEF", 0},
        {u"AB", "CDEFG", 6, u"ABCDEF", -3},
        {u"ABCDEF", "G", 6, u"ABCDEF", -2},  // no blank left
        {u"ABCDEFG", "H", 6, u"ABCDEF", -1}, // the source did not fit
        {u"A B", "XY", 6, u"AXY   ", 0},     // from the first blank on
        {u"AB", "", 4, u"AB  ", 0},
        {u"", "XY", 4, u"XY  ", 0},          // an empty source still takes the text
    };
    for (const Case &c : cases) {
        std::u16string dest(c.destLength, u'#');
        EXPECT_EQ(CopyArrayOfCharAppend(dest, c.source, QString::fromLatin1(c.text)), c.result)
            << Utf8Of(c.source) << " + " << c.text;
        EXPECT_EQ(Utf8Of(dest), Utf8Of(c.expected)) << Utf8Of(c.source) << " + " << c.text;
    }
}

TEST(ArrayOfChar, StringIntoArray)
{
    struct Case
    {
        const char *text;
        int length;
        std::u16string expected; // from "########"
    };
    // The length is the size the caller requires, with 0 leaving it to the text. Ten characters
    // with a required length of 5 pass the check against 8 and are then cut to 8.
    const std::vector<Case> cases = {
        {"ABC", 0, std::u16string(u"ABC\0####", 8)}, // terminated, the rest kept
        {"ABCDEFGH", 0, u"ABCDEFGH"},                 // exactly full: no terminator
        {"", 0, std::u16string(u"\0#######", 8)},
        {"ABCDEFGHIJ", 5, u"ABCDEFGH"},               // a smaller required length: cut, no error
        {"AB", 8, std::u16string(u"AB\0#####", 8)},
    };
    for (const Case &c : cases) {
        std::u16string dest(8, u'#');
        StringArrayOfChar(dest, QString::fromLatin1(c.text), c.length);
        EXPECT_EQ(dest, c.expected) << c.text << " required " << c.length;
    }
}

// With length 0 the nine characters of the text count as required; with 12 even the short "AB" is
// refused. The check has to come before the first write, as the array must still be all '#'
// afterwards.
TEST(ArrayOfChar, StringTooLongRaisesAndLeavesTheArray)
{
    struct Case
    {
        const char *text;
        int length;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"ABCDEFGHI", 0, "StringArrayOfChar: Destination array of char too small (Size = 8; required = 9) "},
        {"AB", 12, "StringArrayOfChar: Destination array of char too small (Size = 8; required = 12) "},
    };
    for (const Case &c : cases) {
        std::u16string dest(8, u'#');
        try {
            StringArrayOfChar(dest, QString::fromLatin1(c.text), c.length);
            ADD_FAILURE() << "no exception for " << c.text;
        } catch (const std::runtime_error &e) {
            // The message is compared whole, including its trailing blank.
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_EQ(dest, u"########");
    }
}

} // namespace
