/*
 * Pins down how the helpers move, read and compare numbers and text kept in fixed-length character
 * fields. Tables give field lengths, point positions, sign flags and edit pictures beside the
 * expected characters. A point position counts from 1 and names the first fraction digit, 0 means
 * no fraction, and -1 selects treatment as text. A signed field carries its sign in the first
 * character, so it needs no extra position. The last test runs such moves through GnuCOBOL as
 * well, when it is installed, and compares the results character by character.
 */
#include "common/CblTools.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// UTF-8 form of a field, for readable comparisons and messages.
std::string S(std::u16string_view chars)
{
    return QString::fromUtf16(chars.data(), static_cast<qsizetype>(chars.size())).toStdString();
}

// Maps one byte to one character, so the length of a literal in a table is the length of the
// field.
std::u16string U(const char *ascii)
{
    return QString::fromLatin1(ascii).toStdU16String();
}

QString Latin1Text(const char *ascii)
{
    return QString::fromLatin1(ascii);
}

// A destination field of `length` characters that shows unwritten positions.
std::u16string Dest(std::size_t length)
{
    return std::u16string(length, u'#');
}

// ---------------------------------------------------------------- moves

struct AlphaCase
{
    const char *text;
    std::size_t length;
    const char *picture;
    const char *expected;
};

TEST(CblToolsMove, AlphanumericMovePadsAndCuts)
{
    // Text is aligned left, filled with blanks and cut on the right. With a picture the length
    // counts the edited characters: "1234" under XX/XX needs five, because the slash takes a
    // position but no source character.
    const std::vector<AlphaCase> cases = {
        {"AB", 5, "", "AB   "},
        {"ABCDEFG", 5, "", "ABCDE"},
        {"", 3, "", "   "},
        {" A ", 5, "", " A   "}, // blanks of the text stay
        {"ABCDE", 5, "", "ABCDE"},
        // pictures: insertion characters take no source character
        {"1234", 5, "XX/XX", "12/34"},
        {"AB", 3, "XBX", "A B"},
        {"A", 4, "X000", "A000"},      // "0" turns the padding blanks into zeros
        {"0A0", 3, "Z*X", " A0"},      // Z and * act on zeros only
        {"A", 3, "X+-", "A--"},        // alphanumeric moves edit as not positive
        {"AB", 2, "XXXXX", "AB"},      // a longer picture is fine
        {"", 2, "BX", "  "},
    };
    for (const AlphaCase &c : cases) {
        std::u16string dest = Dest(c.length);
        MoveStr2Chars(dest, Latin1Text(c.text), -1, Latin1Text(c.picture), 0);
        EXPECT_EQ(S(dest), c.expected) << "'" << c.text << "' picture '" << c.picture << "'";

        // The same row is repeated with a field as source. Both points are -1, which makes this a
        // text move, so the result must match that of the string move.
        std::u16string dest2 = Dest(c.length);
        const std::u16string source = U(c.text);
        MoveChars2Chars(dest2, source, -1, -1, Latin1Text(c.picture));
        EXPECT_EQ(S(dest2), c.expected) << "field '" << c.text << "' picture '" << c.picture << "'";
    }
}

// The source is the first four characters and the destination starts one later. A plain copy from
// left to right would read characters it had just overwritten and give "AAAAA".
TEST(CblToolsMove, AlphanumericMoveBetweenOverlappingFields)
{
    std::u16string buffer = u"ABCDE";
    const std::span<char16_t> all(buffer);
    MoveChars2Chars(all.subspan(1), all.first(4));
    EXPECT_EQ(S(buffer), "AABCD");
}

// Both points are positions within their own field, and the destination's also counts the
// insertion characters of its picture: in ZZ9.99 the first fraction digit is position 5.
struct NumericCase
{
    const char *source;
    int sourcePoint;
    std::size_t length;
    int destPoint;
    bool isSigned;
    const char *picture;
    const char *expected;
};

TEST(CblToolsMove, NumericMoveAlignsOnThePoint)
{
    // Digits are lined up on the point, then filled with zeros or cut on either side. With source
    // point 4, "12345" is 123.45; four characters with point 3 have room for 23.45 and give
    // "2345".
    const std::vector<NumericCase> cases = {
        // 123.45 into fields of different shapes: zero fill and cut on both sides
        {"12345", 4, 4, 3, false, "", "2345"},
        {"12345", 4, 6, 4, false, "", "123450"},
        {"12345", 4, 7, 5, false, "", "0123450"},
        {"12345", 4, 3, 1, false, "", "450"},     // no integer positions
        {"12345", 0, 3, 0, false, "", "345"},     // 0: no fraction
        {"12345", 6, 7, 0, false, "", "0012345"}, // point just after the last digit
        // overpunched source: the sign is read even on unsigned moves
        {"J23", 0, 4, 0, false, "", "0123"},
        {"J23", 0, 4, 0, true, "", "}123"},
        {"A23", 0, 2, 0, true, "", "B3"},
        {"{", 0, 3, 0, true, "", "{00"}, // a positive zero stays positive
        {"1 3", 0, 4, 0, false, "", "01 3"}, // characters are not validated
        // pictures
        {"1 3", 0, 3, 0, false, "000", "103"},
        {"J2", 0, 4, 0, false, "999-", "012-"},
        {"12", 0, 4, 0, false, "999-", "012 "},
        {"12345", 4, 6, 5, false, "ZZ9.99", "123.45"},
        {"55", 2, 6, 5, false, "ZZ9.99", "  5.50"},
        {"1234", 0, 5, 0, false, "99/99", "12/34"},
        {"1234", 0, 5, 0, false, "99B99", "12 34"},
        {"123", 0, 3, 0, false, "X9A", "123"}, // no editing characters
    };
    for (const NumericCase &c : cases) {
        std::u16string dest = Dest(c.length);
        const std::u16string source = U(c.source);
        // The call takes the destination's point before the source's, the reverse of the order in
        // the table.
        MoveChars2Chars(dest, source, c.destPoint, c.sourcePoint, Latin1Text(c.picture), c.isSigned);
        EXPECT_EQ(S(dest), c.expected) << "'" << c.source << "' point " << c.sourcePoint << " -> " << c.length
                                       << " chars point " << c.destPoint << (c.isSigned ? " signed" : "")
                                       << " picture '" << c.picture << "'";
    }
}

TEST(CblToolsMove, SignedFieldWithoutIntegerPositionsKeepsItsSign)
{
    // -0.5 into a field holding only two fraction digits: the sign rides on
    // the first fraction digit.
    std::u16string dest = Dest(2);
    // The first character is a negative zero and the point follows it, so the value is -0.5. The
    // destination has no integer position, and its fraction digits 50 become "N0", N being a
    // negative 5.
    const std::u16string source = u"}5"; // -0.5 with point 2
    MoveChars2Chars(dest, source, 1, 2, QString(), true);
    EXPECT_EQ(S(dest), "N0");
    std::int16_t back = 0;
    // Read back without a point, the two digits are the whole number -50, which shows that the
    // sign survived the move.
    Chars2SmallInt(back, dest, 0, 0, true);
    EXPECT_EQ(back, -50);
}

TEST(CblToolsMove, OverpunchRoundTrip)
{
    // The index in these strings is the digit: C is a positive 3 and L a negative 3.
    const std::u16string positive = u"{ABCDEFGHI";
    const std::u16string negative = u"}JKLMNOPQR";
    for (int digit = 0; digit <= 9; ++digit) {
        const char16_t digitChar = static_cast<char16_t>(u'0' + digit);
        // One punched character goes through four paths: an unsigned move strips it to the plain
        // digit, a signed move keeps it, reading gives the signed value, and writing that value
        // gives the same character again.
        for (const bool isPositive : {true, false}) {
            const char16_t punched = (isPositive ? positive : negative)[static_cast<std::size_t>(digit)];
            const std::u16string field(1, punched);
            const int value = isPositive ? digit : -digit;

            std::u16string plain = Dest(1);
            MoveChars2Chars(plain, field, 0, 0);
            EXPECT_EQ(plain[0], digitChar) << S(field);

            std::u16string signedCopy = Dest(1);
            MoveChars2Chars(signedCopy, field, 0, 0, QString(), true);
            EXPECT_EQ(signedCopy[0], punched) << S(field);

            EXPECT_EQ(LeadSignChars2Int(field), value) << S(field);

            // An integer 0 has no sign to tell the two zeros apart, so the positive "{" could not
            // come back from this path.
            if (digit != 0) { // a zero value is written as negative zero
                std::u16string fromInt = Dest(1);
                MoveInt2Chars(fromInt, value, 0, 0, QString(), true);
                EXPECT_EQ(fromInt[0], punched) << value;
            }
        }
        // A digit without a sign counts as positive, so a signed move turns 3 into C.
        std::u16string unsignedDigit = Dest(1);
        MoveChars2Chars(unsignedDigit, std::u16string(1, digitChar), 0, 0, QString(), true);
        EXPECT_EQ(unsignedDigit[0], positive[static_cast<std::size_t>(digit)]) << "plain digit reads positive";
    }
}

struct IntCase
{
    std::int32_t value;
    std::size_t length;
    int destPoint;
    int sourcePoint;
    bool isSigned;
    const char *picture;
    const char *expected;
};

TEST(CblToolsMove, IntegerMove)
{
    // The magnitude of this value, 2147483648, does not fit into 32 bits, so it cannot simply be
    // negated in its own type. Signed, its leading 2 becomes K.
    constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();
    // High digits are dropped before the sign is placed: -1234 in three characters leaves 234, and
    // the negative 2 gives "K34". An integer shows a minus in its picture only when the move is
    // signed, while a field such as "J2" in the numeric table shows it under 999- without that
    // flag.
    const std::vector<IntCase> cases = {
        {1234, 3, 0, 0, false, "", "234"},
        {-12, 5, 0, 0, false, "", "00012"},
        {0, 3, 0, 0, true, "", "}00"},
        {5, 3, 0, 0, true, "", "{05"},
        {-1234, 3, 0, 0, true, "", "K34"},
        {Min, 10, 0, 0, false, "", "2147483648"},
        {Min, 10, 0, 0, true, "", "K147483648"},
        {12345, 4, 3, 4, false, "", "2345"}, // the source point makes 123.45
        {7, 1, 1, 0, false, "", "0"},        // no room for integer digits
        {1234, 6, 0, 0, false, "ZZ,ZZZ", " 1,234"},
        {1034, 6, 0, 0, false, "ZZ,ZZZ", " 1, 34"}, // Z blanks every zero
        {1234, 6, 0, 0, false, "**,***", "*1,234"},
        {12, 5, 0, 0, false, "+9999", "+0012"},
        {-12, 5, 0, 0, false, "+9999", "+0012"}, // unsigned: the sign is not carried
        {-12, 5, 0, 0, true, "+9999", "-0012"},
    };
    for (const IntCase &c : cases) {
        std::u16string dest = Dest(c.length);
        MoveInt2Chars(dest, c.value, c.destPoint, c.sourcePoint, Latin1Text(c.picture), c.isSigned);
        EXPECT_EQ(S(dest), c.expected) << c.value << " -> " << c.length << " chars point " << c.destPoint
                                       << (c.isSigned ? " signed" : "") << " picture '" << c.picture << "'";
    }
}

struct FloatCase
{
    long double value;
    std::size_t length;
    int destPoint;
    bool isSigned;
    const char *picture;
    const char *expected;
};

TEST(CblToolsMove, FloatMove)
{
    // The closest double below 3. Cutting its digits straight away would give 299, yet 300 is
    // expected, so the binary error has to be removed before the cut.
    const double almostThree = 2.9999999999999996; // 3 - 1 ulp
    // Excess decimals are cut, not rounded: 12.345 with two decimals gives "001234". High digits
    // are dropped as in the other moves, so 1e20 leaves eight zeros. Both floating zeros are
    // written as negative zero in a signed field.
    const std::vector<FloatCase> cases = {
        {12.345, 6, 5, false, "", "001234"},
        {219.1, 4, 4, false, "", "2191"},  // 219.09999... in binary
        {219.1, 5, 4, false, "", "21910"},
        {4.35, 3, 2, false, "", "435"},    // 4.3499999... in binary
        {0.29, 2, 1, false, "", "29"},
        {almostThree, 3, 2, false, "", "300"},
        {79012345.0, 8, 0, false, "", "79012345"},
        {-12.5, 4, 4, true, "", "}125"},
        {-12.5, 4, 4, false, "", "0125"},
        {-0.5, 2, 1, true, "", "N0"},
        {0.0, 3, 0, true, "", "}00"},
        {-0.0, 3, 0, true, "", "}00"},
        {0.0001234, 6, 1, false, "", "000123"},
        {1.5e-20, 4, 1, false, "", "0000"},  // beyond 18 decimals
        {1e20, 8, 0, false, "", "00000000"}, // high digits dropped
        {1234567890123456789.0L, 19, 0, false, "", "1234567890123456789"}, // whole numbers stay exact
        {5.5, 6, 5, false, "ZZ9.99", "  5.50"},
    };
    for (const FloatCase &c : cases) {
        std::u16string dest = Dest(c.length);
        MoveFloat2Chars(dest, c.destPoint, c.value, 0, Latin1Text(c.picture), c.isSigned);
        EXPECT_EQ(S(dest), c.expected) << static_cast<double>(c.value) << " -> " << c.length << " chars point "
                                       << c.destPoint << (c.isSigned ? " signed" : "");
    }
}

// One destination serves all the failing calls, so the single comparison after them shows that
// none wrote anything before raising. For a field of N characters the points run from -1 to N + 1:
// five characters accept 6 but not 7, and the three of the source accept 4 but not 5. A picture
// has to cover the whole destination.
TEST(CblToolsMove, ErrorsLeaveTheFieldUnchanged)
{
    const std::u16string source = u"123";
    std::u16string dest = Dest(5);
    EXPECT_THROW(MoveStr2Chars(dest, Latin1Text("AB"), -1, Latin1Text("XXX")), std::out_of_range);     // picture too short
    EXPECT_THROW(MoveInt2Chars(dest, 12, 0, 0, Latin1Text("9999")), std::out_of_range);       // picture too short
    EXPECT_THROW(MoveChars2Chars(dest, source, 7, 0), std::out_of_range);            // past N + 1
    EXPECT_THROW(MoveChars2Chars(dest, source, -2, 0), std::out_of_range);           // before the field
    EXPECT_THROW(MoveChars2Chars(dest, source, 0, 5), std::out_of_range);            // source point past N + 1
    EXPECT_THROW(MoveFloat2Chars(dest, 0, std::numeric_limits<long double>::quiet_NaN()), std::invalid_argument);
    EXPECT_THROW(MoveFloat2Chars(dest, 0, std::numeric_limits<long double>::infinity()), std::invalid_argument);
    EXPECT_EQ(S(dest), "#####");

    // Point 6 in a field of five lies behind the last digit, so all five positions are integer
    // digits, as with point 0.
    MoveChars2Chars(dest, source, 6, 0); // N + 1 is the last valid point
    EXPECT_EQ(S(dest), "00123");
}

// ---------------------------------------------------------------- reading

struct ReadCase
{
    const char *field;
    int bufferPoint;
    int sourcePoint;
    bool isSigned;
    double expected;
};

TEST(CblToolsRead, FieldsReadAsWholeNumbers)
{
    // The table keeps only a pointer to these characters, so the string has to stay alive and
    // unchanged until the loop is done.
    const std::string longField = std::string("9") + std::string(25, '0') + "00012"; // 31 characters
    // With source point 4, "12345" is 123.45. Buffer point 0 leaves no fraction positions, so 123
    // is read. Buffer point 29 leaves positions 29 and 30 for the fraction, and the digits read
    // are 12345.
    const std::vector<ReadCase> cases = {
        {"00123", 0, 0, false, 123},
        {"J23", 0, 0, false, 123},
        {"J23", 0, 0, true, -123},
        {"A23", 0, 0, true, 123},
        {"32767", 0, 0, false, 32767},
        {"}32768", 0, 0, true, -32768},
        {longField.c_str(), 0, 0, false, 12}, // the leftmost digit does not fit into 30
        {"12345", 0, 4, false, 123},          // the buffer holds no fraction
        {"12345", 29, 4, false, 12345},       // its digits are read as a whole number
    };
    // Both readers take the same row, so its expected value has to fit into 16 bits; larger values
    // are tried with the floating reader alone below.
    for (const ReadCase &c : cases) {
        const std::u16string field = U(c.field);
        std::int16_t small = 0;
        Chars2SmallInt(small, field, c.bufferPoint, c.sourcePoint, c.isSigned);
        EXPECT_EQ(small, c.expected) << c.field;
        double real = 0;
        Chars2Float(real, field, c.bufferPoint, c.sourcePoint, c.isSigned);
        EXPECT_EQ(real, c.expected) << c.field;
    }

    double key = 0;
    Chars2Float(key, std::u16string(u"79012345"), 0, 0, false);
    EXPECT_EQ(key, 79012345.0);
    Chars2Float(key, std::u16string(u"123456789012"), 0, 0, false);
    EXPECT_EQ(key, 123456789012.0);
}

// These readers refuse anything but digits behind the optional sign character, so blanks, a
// decimal point and a written minus all raise. Moves do not validate and carry a blank along, so a
// bad field may only be noticed here.
TEST(CblToolsRead, BadFieldsRaise)
{
    std::int16_t small = 0;
    double real = 0;
    for (const char *field : {"12A", "12 ", " 12", "1.5", "-12"}) {
        EXPECT_THROW(Chars2SmallInt(small, U(field)), std::invalid_argument) << field;
        EXPECT_THROW(Chars2Float(real, U(field)), std::invalid_argument) << field;
    }
    // One past either limit raises instead of wrapping, and so does a number of twenty digits.
    EXPECT_THROW(Chars2SmallInt(small, U("32768")), std::out_of_range);
    EXPECT_THROW(Chars2SmallInt(small, U("}32769"), 0, 0, true), std::out_of_range);
    EXPECT_THROW(Chars2SmallInt(small, U("99999999999999999999")), std::out_of_range);
}

// These two readers do not raise on the inputs below. They take the number at the start, stop at
// the first character that does not belong to it, and give 0 when there is none; the integer
// reader stops at the 32-bit limits when the value is too large.
TEST(CblToolsRead, LeadSignFields)
{
    struct IntRead
    {
        const char16_t *field;
        std::int32_t expected;
    };
    for (const IntRead &c : std::vector<IntRead>{{u"0123", 123},
                                                  {u"J23", -123},
                                                  {u"{", 0},
                                                  {u"12 4", 12}, // what follows the number is ignored
                                                  {u"", 0},
                                                  {u"99999999999", std::numeric_limits<std::int32_t>::max()},
                                                  {u"R9999999999", std::numeric_limits<std::int32_t>::min()}})
        EXPECT_EQ(LeadSignChars2Int(std::u16string(c.field)), c.expected) << S(c.field);

    struct ExtendedRead
    {
        const char16_t *field;
        int point;
        long double expected;
    };
    // The point splits the digits: "L5" with point 2 is a negative 3 followed by 5, so -3.5. A
    // point beyond the field is ignored, as "12" with 9 shows. An exponent is understood, but
    // leading blanks end the number before it starts. The comparison is exact, so the result needs
    // full long double precision.
    for (const ExtendedRead &c : std::vector<ExtendedRead>{{u"12345", 4, 123.45L},
                                                            {u"L5", 2, -3.5L},
                                                            {u"123", 0, 123.0L},
                                                            {u"123", 1, 0.123L},
                                                            {u"12", 9, 12.0L},
                                                            {u"1E3", 0, 1000.0L},
                                                            {u"  12", 0, 0.0L},
                                                            {u"12A", 0, 12.0L}})
        EXPECT_EQ(LeadSignChars2Extended(std::u16string(c.field), c.point), c.expected)
            << S(c.field) << " point " << c.point;
}

// The sign and the first decimal point are taken out and the rest is aligned left, with blanks
// behind it or a cut on the right. Only one point goes: "1.2.3" becomes "12.3 ".
TEST(CblToolsRead, DigitCharsOfANumberText)
{
    struct DigitCase
    {
        const char *text;
        std::size_t length;
        const char *expected;
    };
    for (const DigitCase &c : std::vector<DigitCase>{{"-12.5", 6, "125   "},
                                                      {"1.2.3", 5, "12.3 "},
                                                      {"120", 3, "120"},
                                                      {"123456", 4, "1234"},
                                                      {"", 2, "  "}}) {
        std::u16string buffer = Dest(c.length);
        Str2DigitChars(Latin1Text(c.text), buffer);
        EXPECT_EQ(S(buffer), c.expected) << c.text;
    }
    // The limit of 300 characters belongs to the text and not to the buffer, which would have room
    // for 400.
    std::u16string buffer = Dest(400);
    EXPECT_NO_THROW(Str2DigitChars(QString(300, u'1'), buffer));
    EXPECT_THROW(Str2DigitChars(QString(301, u'1'), buffer), std::out_of_range);
}

// ---------------------------------------------------------------- keys

TEST(CblToolsKey, KeysAreZeroFilledThenCopied)
{
    using Key = std::array<std::byte, 12>;
    // Positions without a listed value keep the filler 0xAB. An expected key therefore also states
    // which bytes must stay untouched: eight values in a key of twelve leave the last four as they
    // were.
    const auto bytes = [](std::initializer_list<int> values) {
        Key key;
        key.fill(std::byte{0xAB});
        std::size_t i = 0;
        for (int v : values)
            key[i++] = static_cast<std::byte>(v);
        return key;
    };
    struct KeyCase
    {
        const char *text;
        int keySize;
        Key expected;
    };
    // The key size counts bytes, and a character takes two, low byte first. Twelve bytes hold six
    // characters, so "ABCDEFGHIJ" ends after F; an odd size of 3 keeps only the low byte of the
    // second character.
    const std::vector<KeyCase> cases = {
        {"", 12, bytes({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"AB", 12, bytes({0x41, 0, 0x42, 0, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"ABCDEFGHIJ", 12, bytes({0x41, 0, 0x42, 0, 0x43, 0, 0x44, 0, 0x45, 0, 0x46, 0})},
        {"AB", 8, bytes({0x41, 0, 0x42, 0, 0, 0, 0, 0})}, // bytes past the key size untouched
        {"AB", 3, bytes({0x41, 0, 0x42})},
    };
    for (const KeyCase &c : cases) {
        Key key;
        key.fill(std::byte{0xAB});
        Str2Key(key, Latin1Text(c.text), c.keySize);
        EXPECT_EQ(key, c.expected) << c.text << " size " << c.keySize;
    }

    Key key;
    key.fill(std::byte{0xAB});
    Str2Key(key, QString(QChar(0x20AC)), 12); // the euro sign: AC 20
    EXPECT_EQ(key[0], std::byte{0xAC});
    EXPECT_EQ(key[1], std::byte{0x20});

    const std::array<std::byte, 4> source{std::byte{1}, std::byte{2}, std::byte{3}, std::byte{4}};
    key.fill(std::byte{0xAB});
    // Three source bytes are copied and the rest of the six-byte key is zeroed; the six bytes
    // beyond it keep their filler.
    FillKey(key, source, 6, 3);
    EXPECT_EQ(key, bytes({1, 2, 3, 0, 0, 0}));
    // Raises because the key size is larger than the twelve-byte buffer; the next call asks for
    // five bytes of a source that has four.
    EXPECT_THROW(FillKey(key, source, 13, 4), std::out_of_range);
    EXPECT_THROW(FillKey(key, source, 12, 5), std::out_of_range);
    EXPECT_THROW(Str2Key(key, Latin1Text("AB"), 13), std::out_of_range);
}

// ---------------------------------------------------------------- comparisons

TEST(CblToolsCompare, PaddedAndTextComparisons)
{
    struct TextCase
    {
        const char16_t *field;
        const char *text;
        int expected;
    };
    // The shorter side counts as filled with blanks, so "AB " equals "AB". A tab is lower than a
    // blank in character order, which makes "AB" the greater one beside "AB" with a tab.
    for (const TextCase &c : std::vector<TextCase>{{u"LGB", "LGA", 1},
                                                    {u"LGB", "LGB", 0},
                                                    {u"LGB", "LGC", -1},
                                                    {u"AB ", "AB", 0},
                                                    {u"AB", "AB C", -1},
                                                    {u"AB", "AB\t", 1}, // tab sorts below a blank
                                                    {u"", "", 0},
                                                    {u"", " ", 0},
                                                    {u"a", "B", 1}}) // ordinal, case-sensitive
        EXPECT_EQ(CompareChars2Str(std::u16string(c.field), Latin1Text(c.text)), c.expected) << S(c.field) << " / " << c.text;

    // 10001 characters are the longest field accepted; one more raises instead of being cut.
    const std::u16string longest(10001, u'A');
    EXPECT_EQ(CompareCharsPadded(longest, std::u16string(u"A")), 1);
    EXPECT_THROW(CompareCharsPadded(std::u16string(10002, u'A'), std::u16string(u"A")), std::out_of_range);
}

TEST(CblToolsCompare, NumericComparisons)
{
    struct FieldsCase
    {
        const char16_t *a;
        const char16_t *b;
        int pointA;
        int pointB;
        int expected;
    };
    // As numbers "0120" and "120" are equal, but as text the first is lower, because '0' comes
    // before '1'. Numeric comparison needs both points at 0 or above. Lining up on the point makes
    // "1234" with point 3 the value 12.34, lower than 123.
    for (const FieldsCase &c : std::vector<FieldsCase>{{u"0120", u"120", 0, 0, 0},
                                                        {u"0120", u"120", -1, -1, -1},
                                                        {u"0120", u"120", 0, -1, -1}, // either negative: text
                                                        {u"J2", u"05", 0, 0, -1},      // -12 < 5
                                                        {u"1234", u"123", 3, 0, -1},   // 12.34 < 123
                                                        {u"1230", u"123", 4, 0, 0},    // 123.0 = 123
                                                        {u"}", u"{", 0, 0, 0}})        // -0 = +0
        EXPECT_EQ(CompareChars(std::u16string(c.a), std::u16string(c.b), c.pointA, c.pointB), c.expected)
            << S(c.a) << " / " << S(c.b) << " points " << c.pointA << ", " << c.pointB;

    struct IntCompareCase
    {
        const char16_t *field;
        std::int32_t value;
        int point;
        int expected;
    };
    // With point -1 the integer is turned into its digits without a sign and compared as text.
    // That is why 120 differs from "0120", and why -12 equals "12".
    for (const IntCompareCase &c : std::vector<IntCompareCase>{{u"0120", 120, 0, 0},
                                                                {u"J20", -120, 0, 0},
                                                                {u"0120", 121, 0, -1},
                                                                {u"0120", -5, 0, 1},
                                                                {u"120", 120, -1, 0},
                                                                {u"0120", 120, -1, -1}, // as text
                                                                {u"12", -12, -1, 0}}) { // the sign is dropped
        const std::u16string field(c.field);
        EXPECT_EQ(CompareChars2Int(field, c.value, c.point), c.expected) << S(c.field) << " / " << c.value;
        // Swapping the two sides must only turn the sign of the result, so the expected value is
        // negated.
        EXPECT_EQ(CompareInt2Chars(c.value, field, 0, c.point), -c.expected) << c.value << " / " << S(c.field);
    }

    EXPECT_EQ(CompareFloats(1.0L, 2.0L), -1);
    EXPECT_EQ(CompareFloats(2.0L, 1.0L), 1);
    EXPECT_EQ(CompareFloats(0.1L, 0.1L), 0);
    // The two values differ in the last bit of a long double at 1.0. A tolerance, or a detour
    // through the narrower double, would make them equal.
    EXPECT_EQ(CompareFloats(1.0L, 1.0L + std::numeric_limits<long double>::epsilon()), -1); // 80-bit precision
}

// ---------------------------------------------------------------- GnuCOBOL

// The same MOVEs done by GnuCOBOL, an independent implementation of the
// record language whose rules the helpers follow. Its leading embedded sign
// with -fsign=EBCDIC is the overpunch used here; the one known difference,
// a zero value written "{" there and "}" here, is kept out of the table.

struct CobolField
{
    const char *pic;     // PICTURE (and SIGN) clause
    std::size_t length;  // characters
    int point;           // point position
    bool isSigned;
    const char *picture; // our edit picture
};

// For a Field case the literal is the starting value of a declared source field; for the other
// kinds the MOVE names the literal itself.
struct CobolCase
{
    enum Kind { Field, Int, Float, Alpha } kind;
    const char *literal; // the source's VALUE, or the literal moved
    CobolField from;     // used by Field only
    CobolField to;
};

TEST(CblToolsOracle, MovesAgreeWithGnuCobol)
{
    const QString cobc = QStandardPaths::findExecutable(QStringLiteral("cobc"));
    // Without the compiler the test is reported as skipped, not as failed.
    if (cobc.isEmpty())
        GTEST_SKIP() << "cobc (GnuCOBOL) is not installed";

    const CobolField none{"", 0, 0, false, ""};
    const CobolField s3v2{"S9(3)V99 SIGN LEADING", 5, 4, true, ""};
    // Example: -12.34 in the five-character source is stored as "}1234". Moved to S9(2)V9 it keeps
    // 12.3, and the sign goes to the new first digit, giving "J23".
    const std::vector<CobolCase> cases = {
        {CobolCase::Field, "-12.34", s3v2, {"S9(2)V9 SIGN LEADING", 3, 3, true, ""}},
        {CobolCase::Field, "12.34", s3v2, {"9(5)V9", 6, 6, false, ""}},
        {CobolCase::Field, "1234", {"9(4)", 4, 0, false, ""}, {"S9(3)V9(3) SIGN LEADING", 6, 4, true, ""}},
        {CobolCase::Field, "-1234.5678", {"S9(4)V9(4) SIGN LEADING", 8, 5, true, ""}, {"9(2)V9(2)", 4, 3, false, ""}},
        {CobolCase::Field, "-1.5", {"S9(2)V9 SIGN LEADING", 3, 3, true, ""}, {"SV99 SIGN LEADING", 2, 1, true, ""}},
        {CobolCase::Field, "-7", {"S9(3) SIGN LEADING", 3, 0, true, ""}, {"S9(5) SIGN LEADING", 5, 0, true, ""}},
        {CobolCase::Field, "-12.34", s3v2, {"+999", 4, 0, false, "+999"}},
        {CobolCase::Field, "-12.34", s3v2, {"999.99-", 7, 5, false, "999.99-"}},
        {CobolCase::Field, "12.34", s3v2, {"999.99+", 7, 5, false, "999.99+"}},
        {CobolCase::Field, "12.34", s3v2, {"999.99-", 7, 5, false, "999.99-"}},
        {CobolCase::Field, "1234.5", {"9(4)V9", 5, 5, false, ""}, {"99,999.99", 9, 8, false, "99,999.99"}},
        {CobolCase::Field, "1234", {"9(4)", 4, 0, false, ""}, {"99/99", 5, 0, false, "99/99"}},
        {CobolCase::Field, "1234", {"9(4)", 4, 0, false, ""}, {"99B99", 5, 0, false, "99B99"}},
        {CobolCase::Int, "-1234", none, {"S9(3) SIGN LEADING", 3, 0, true, ""}},
        {CobolCase::Int, "1234", none, {"9(3)", 3, 0, false, ""}},
        {CobolCase::Int, "-12", none, {"9(5)", 5, 0, false, ""}},
        {CobolCase::Int, "5", none, {"S9(3) SIGN LEADING", 3, 0, true, ""}},
        {CobolCase::Int, "-2147483648", none, {"S9(10) SIGN LEADING", 10, 0, true, ""}},
        {CobolCase::Float, "219.1", none, {"9(3)V9", 4, 4, false, ""}},
        {CobolCase::Float, "12.345", none, {"9(4)V99", 6, 5, false, ""}},
        {CobolCase::Float, "-12.5", none, {"S9(3)V9 SIGN LEADING", 4, 4, true, ""}},
        {CobolCase::Float, "79012345", none, {"9(8)", 8, 0, false, ""}},
        {CobolCase::Float, "4.35", none, {"9V99", 3, 2, false, ""}},
        {CobolCase::Float, "0.29", none, {"V99", 2, 1, false, ""}},
        {CobolCase::Float, "-0.5", none, {"SV99 SIGN LEADING", 2, 1, true, ""}},
        {CobolCase::Alpha, "ABCDEFG", none, {"X(5)", 5, 0, false, ""}},
        {CobolCase::Alpha, "AB", none, {"X(5)", 5, 0, false, ""}},
    };

    QString data;
    QString code;
    // A case adds its declarations to the data part and one MOVE with one DISPLAY to the code
    // part. The index in the names keeps them distinct, and the output has one line per case in
    // table order.
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CobolCase &c = cases[i];
        const QString n = QString::number(i);
        const bool alpha = c.kind == CobolCase::Alpha;
        const QString literal = alpha ? QStringLiteral("\"%1\"").arg(Latin1Text(c.literal)) : Latin1Text(c.literal);
        if (c.kind == CobolCase::Field) {
            // The second name redefines the field as plain characters. Displaying that one shows
            // the stored characters, with the sign still in the first of them, where displaying
            // the numeric field would format its value.
            data += QStringLiteral("01 S%1 PIC %2 VALUE %3.\n01 S%1X REDEFINES S%1 PIC X(%4).\n")
                        .arg(n, Latin1Text(c.from.pic), literal)
                        .arg(c.from.length);
            // The bar behind the destination marks its end, so trailing blanks stay visible. The
            // source comes first on the line because the helper is given these same characters
            // later.
            code += QStringLiteral("MOVE S%1 TO D%1\nDISPLAY S%1X \"|\" D%1X \"|\"\n").arg(n);
        } else {
            code += QStringLiteral("MOVE %2 TO D%1\nDISPLAY \"|\" D%1X \"|\"\n").arg(n, literal);
        }
        data += QStringLiteral("01 D%1 PIC %2.\n01 D%1X REDEFINES D%1 PIC X(%3).\n")
                    .arg(n, Latin1Text(c.to.pic))
                    .arg(c.to.length);
    }
    const QString program = QStringLiteral("IDENTIFICATION DIVISION.\nPROGRAM-ID. MOVES.\nDATA DIVISION.\n"
                                           "WORKING-STORAGE SECTION.\n%1PROCEDURE DIVISION.\n%2STOP RUN.\n")
                                .arg(data, code);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile file(dir.filePath(QStringLiteral("moves.cob")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(program.toLatin1());
    // Closing writes out what is still buffered; the compiler opens the file by name and has to
    // find it complete.
    file.close();

    QProcess compile;
    compile.setWorkingDirectory(dir.path());
    // Puts the compiler's diagnostics into the same stream as its output, so the failure message
    // below can show both.
    compile.setProcessChannelMode(QProcess::MergedChannels);
    // Free format is needed because the generated lines start in the first column, which the fixed
    // format reserves.
    compile.start(cobc, {QStringLiteral("-x"), QStringLiteral("-free"), QStringLiteral("-fsign=EBCDIC"),
                         QStringLiteral("-o"), QStringLiteral("moves"), QStringLiteral("moves.cob")});
    ASSERT_TRUE(compile.waitForFinished(120000));
    ASSERT_EQ(compile.exitCode(), 0) << compile.readAll().toStdString() << "\n" << program.toStdString();

    QProcess run;
    run.start(dir.filePath(QStringLiteral("moves")), {});
    ASSERT_TRUE(run.waitForFinished(60000));
    ASSERT_EQ(run.exitCode(), 0);
    // A case always prints at least a bar, so skipping empty parts removes only the piece behind
    // the last line break.
    const QStringList lines = QString::fromLatin1(run.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    // Lines are matched to cases by position alone, so one missing or extra line would shift all
    // those after it.
    ASSERT_EQ(static_cast<std::size_t>(lines.size()), cases.size()) << run.readAllStandardOutput().toStdString();

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const CobolCase &c = cases[i];
        const QStringList parts = lines[static_cast<qsizetype>(i)].split(u'|');
        ASSERT_GE(parts.size(), 2) << lines[static_cast<qsizetype>(i)].toStdString();
        // Starting from the characters COBOL stored, not from a field built here, gives both sides
        // the same source. The part is empty for cases that move a literal.
        const std::u16string sourceField = parts[0].toStdU16String();
        const std::string cobol = parts[1].toStdString();

        std::u16string dest = Dest(c.to.length);
        const QString picture = Latin1Text(c.to.picture);
        switch (c.kind) {
        case CobolCase::Field:
            MoveChars2Chars(dest, sourceField, c.to.point, c.from.point, picture, c.to.isSigned);
            break;
        case CobolCase::Int:
            // The literal must fit into an int; the lowest one in the table is exactly the 32-bit
            // minimum.
            MoveInt2Chars(dest, std::stoi(c.literal), c.to.point, 0, picture, c.to.isSigned);
            break;
        case CobolCase::Float: {
            // The text is parsed as a double and independent of the locale. A value such as 219.1
            // thus brings its binary error with it, while COBOL moves the exact decimal literal,
            // so equal results show that the helper removes that error.
            double value = 0;
            const std::string text = c.literal;
            std::from_chars(text.data(), text.data() + text.size(), value);
            MoveFloat2Chars(dest, c.to.point, value, 0, picture, c.to.isSigned);
            break;
        }
        case CobolCase::Alpha:
            MoveStr2Chars(dest, Latin1Text(c.literal));
            break;
        }
        EXPECT_EQ(S(dest), cobol) << "MOVE " << c.literal << " (" << S(sourceField) << ") TO PIC " << c.to.pic;
    }
}

} // namespace
