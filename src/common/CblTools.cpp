/*
 * Moves, reads and compares fixed-length character fields that hold text or digits, where the
 * decimal point is only a position and the sign may sit in the first character. Moves of integers
 * and floats first become plain digits, then take the same numeric path as field moves: decode the
 * sign, align at the point, edit by the picture, encode the sign again. Reading goes either
 * through a strict digit buffer that rejects non-digits, or through a lenient path that takes the
 * longest leading number. Comparisons work on blank-padded text or on those leniently read values,
 * depending on the point arguments.
 */
#include "common/CblTools.h"

#include "common/diafeld.h"

#include <QVarLengthArray>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <system_error>

namespace {

using Index = std::ptrdiff_t;
using CharBuffer = QVarLengthArray<char16_t, 64>;

/// A field's characters after which CompareCharsPadded gives up.
constexpr Index MaxComparedChars = 10001;
/// Longest number text Str2DigitChars accepts.
constexpr qsizetype MaxDigitText = 300;
/// Width of the digit buffer through which fields are read as numbers.
constexpr std::size_t NumberBufferChars = 30;
/// Width of the digit buffer with which a field is compared to an integer's digits.
constexpr std::size_t IntDigitBufferChars = 602;
/// Decimals MoveFloat2Chars keeps at most, and its significant digits.
constexpr std::size_t FloatDecimals = 18;
constexpr int FloatSignificantDigits = 15;

// A view into the string's own buffer: the string must outlive it and stay unchanged meanwhile.
TConstCharsRef Chars(const QString &text)
{
    return {reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// A picture character outside this set merely holds a place for one source character.
const TSysCharSet &EditingChars()
{
    static const TSysCharSet set = SysCharSet("*+,-./0BZ");
    return set;
}

/// The digit a sign-carrying character stands for; `positive` tells its sign.
char16_t DecodeOverpunch(char16_t c, bool &positive)
{
    // "A" to "I" are +1 to +9, "J" to "R" are -1 to -9, and the braces are zero with either sign.
    // Blanks, digits and a plain "+" or "-" all lie at or below "9" and return unchanged as
    // positive.
    positive = true;
    if (c <= u'9')
        return c;
    if (c > u'I' && c != u'{')
        positive = false;
    if (c == u'{' || c == u'}')
        return u'0';
    if (c >= u'A' && c <= u'I')
        return static_cast<char16_t>(u'1' + (c - u'A'));
    if (c >= u'J' && c <= u'R')
        return static_cast<char16_t>(u'1' + (c - u'J'));
    return c;
}

/// The character that carries `digit` with the given sign; a non-digit
/// stays as it is.
char16_t EncodeOverpunch(bool positive, char16_t digit)
{
    // The inverse of DecodeOverpunch: 5 becomes "E" when positive and "N" when negative.
    if (digit == u'0')
        return positive ? u'{' : u'}';
    if (digit >= u'1' && digit <= u'9')
        return static_cast<char16_t>((positive ? u'A' : u'J') + (digit - u'1'));
    return digit;
}

/// A picture must cover every destination position (positions beyond its
/// end would have no editing character).
void CheckPicture(const QString &picture, std::size_t destLength)
{
    // An empty picture means no editing, and a longer one is accepted with its surplus ignored.
    if (!picture.isEmpty() && static_cast<std::size_t>(picture.size()) < destLength)
        throw std::out_of_range("Edit picture is shorter than the field (" + std::to_string(picture.size()) + " < "
                                + std::to_string(destLength) + ")");
}

/// One destination position of a move: the source character edited by the
/// picture character at `destIndex`. The source index advances by `step`
/// unless the picture character inserts a character of its own.
char16_t PictureEditChar(char16_t sourceChar, Index &sourceIndex, int step, bool positive, const QString &picture,
                         Index destIndex)
{
    if (picture.isEmpty()) {
        sourceIndex += step;
        return sourceChar;
    }
    // The picture is indexed by destination and the source by its own index, so inserted
    // characters use up no source: "1234" through "99.99" gives "12.34".
    const QChar editChar = picture.at(destIndex);
    if (!CharInCharSet(editChar, EditingChars())) {
        sourceIndex += step;
        return sourceChar;
    }
    switch (editChar.unicode()) {
    case u'*':
        sourceIndex += step;
        return sourceChar == u'0' ? u'*' : sourceChar;
    case u'0':
        sourceIndex += step;
        return sourceChar == u' ' ? u'0' : sourceChar;
    case u'Z':
        sourceIndex += step;
        return sourceChar == u'0' ? u' ' : sourceChar;
    // This case and those below insert a character and leave `sourceIndex` alone, so the source
    // character waits for the next position.
    case u'+':
        return positive ? u'+' : u'-';
    case u'-':
        return positive ? u' ' : u'-';
    case u'B':
        return u' ';
    default: // , . /
        return editChar.unicode();
    }
}

/// Alphanumeric move. `source` must not overlap `dest`.
void MoveAlphaChars(TCharsRef dest, TConstCharsRef source, const QString &picture)
{
    CheckPicture(picture, dest.size());
    const Index destLength = static_cast<Index>(dest.size());
    const Index sourceLength = static_cast<Index>(source.size());
    Index s = 0;
    Index d = 0;
    for (; d < destLength && s < sourceLength; ++d)
        dest[d] = PictureEditChar(source[s], s, +1, false, picture, d);
    // The padding blanks pass through the picture too: "7" with picture "000" becomes "700".
    for (; d < destLength; ++d)
        dest[d] = PictureEditChar(u' ', s, 0, false, picture, d);
}

/// Numeric move of `source` (point `sourcePoint`) into `dest` (point
/// `destPoint`). Works on its own copy of the source, so the two may overlap.
void MoveNumericChars(TCharsRef dest, TConstCharsRef source, int destPoint, int sourcePoint, const QString &picture,
                      bool isSigned)
{
    const Index destLength = static_cast<Index>(dest.size());
    const Index sourceLength = static_cast<Index>(source.size());
    // A point is the 1-based position of the first fraction digit; 0 stands for no fraction and
    // becomes the position after the end. Source "12345" with point 4 is 123.45, and in a field of
    // six with point 5 it is stored as "012345".
    const Index dp = destPoint == 0 ? destLength + 1 : destPoint;
    const Index sp = sourcePoint == 0 ? sourceLength + 1 : sourcePoint;
    if (dp < 1 || dp > destLength + 1)
        throw std::out_of_range("Point position " + std::to_string(destPoint) + " lies outside a field of "
                                + std::to_string(destLength) + " characters");
    if (sp > sourceLength + 1)
        throw std::out_of_range("Point position " + std::to_string(sourcePoint) + " lies outside a field of "
                                + std::to_string(sourceLength) + " characters");
    CheckPicture(picture, dest.size());

    CharBuffer src(source.begin(), source.end());
    bool positive = true;
    // The sign must leave the first character before the digits are placed, since that digit may
    // move to another position or be dropped. It is decoded even for an unsigned move, because "+"
    // and "-" in the picture need it.
    if (!src.isEmpty())
        src[0] = DecodeOverpunch(src[0], positive);

    // Integer digits, right to left; those that do not fit are dropped.
    Index s = sp - 2;
    // Runs away from the point, so a field that is too short loses its highest digits. Once the
    // source is used up, zeros are supplied and `s` stays below 0.
    for (Index d = dp - 2; d >= 0; --d)
        dest[d] = s >= 0 ? PictureEditChar(src[s], s, -1, positive, picture, d)
                         : PictureEditChar(u'0', s, 0, positive, picture, d);

    // Fraction digits, left to right; those that do not fit are dropped.
    Index d = dp - 1;
    s = sp - 1;
    for (; d < destLength && s >= 0 && s < sourceLength; ++d)
        dest[d] = PictureEditChar(src[s], s, +1, positive, picture, d);
    for (; d < destLength; ++d)
        dest[d] = PictureEditChar(u'0', s, 0, positive, picture, d);

    // The sign goes on last, so that a field without integer digits keeps it.
    if (isSigned && destLength > 0)
        dest[0] = EncodeOverpunch(positive, dest[0]);
}

/// Decimal digits of `magnitude` as UTF-16.
void AppendDigits(CharBuffer &text, std::uint64_t magnitude)
{
    // Room for the 20 digits of the largest 64-bit value.
    char digits[24];
    const auto result = std::to_chars(std::begin(digits), std::end(digits), magnitude);
    for (const char *p = digits; p != result.ptr; ++p)
        text.append(static_cast<char16_t>(*p));
}

/// Fixed-point digits of the finite, non-negative `value` without a
/// separator; `integerDigits` tells how many of them stand before the point.
void FixedDigits(long double value, CharBuffer &text, Index &integerDigits)
{
    constexpr long double TwoPow64 = 18446744073709551616.0L;
    // Whole numbers below 2^64 skip the rounding to 15 significant digits and keep every digit.
    if (value < TwoPow64 && value == std::trunc(value)) {
        AppendDigits(text, static_cast<std::uint64_t>(value));
        integerDigits = text.size();
        return;
    }
    // d.dddddddddddddde[+-]x: 15 significant digits, correctly rounded.
    char buffer[64];
    // The precision counts only digits after the point, hence one less than the significant digits
    // wanted.
    const auto result = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::scientific,
                                      FloatSignificantDigits - 1);
    const char *const end = result.ptr;
    const char *const begin = buffer;
    const char *const e = std::find(begin, end, 'e');
    std::string mantissa;
    for (const char *p = begin; p != e; ++p)
        if (*p != '.')
            mantissa += *p;
    int exponent = 0;
    const char *expStart = e + 1;
    if (expStart != end && *expStart == '+')
        ++expStart;
    std::from_chars(expStart, end, exponent);

    std::string integerPart;
    std::string fraction;
    if (exponent >= 0) {
        // The exponent tells how many digits stand before the point: 123.45 has exponent 2, so
        // three digits, "123", go to the integer part and "45" with its zeros to the fraction. For
        // 1e20 all 15 digits are used and six zeros are appended.
        const std::size_t n = static_cast<std::size_t>(exponent) + 1;
        if (n >= mantissa.size()) {
            integerPart = mantissa + std::string(n - mantissa.size(), '0');
        } else {
            integerPart = mantissa.substr(0, n);
            fraction = mantissa.substr(n);
        }
    } else {
        // The single "0" keeps a first character in the text, which MoveFloat2Chars needs to carry
        // the sign.
        integerPart = "0";
        // 0.00123 has exponent -3, so two zeros go before its digits. With 18 zeros or more none
        // of its digits would survive the cut, and the fraction is zeros alone.
        const std::size_t zeros = static_cast<std::size_t>(-exponent - 1);
        fraction = zeros < FloatDecimals ? std::string(zeros, '0') + mantissa : std::string(FloatDecimals, '0');
    }
    if (fraction.size() > FloatDecimals)
        fraction.resize(FloatDecimals);
    for (char c : integerPart)
        text.append(static_cast<char16_t>(c));
    integerDigits = text.size();
    for (char c : fraction)
        text.append(static_cast<char16_t>(c));
}

/// The 30-character digit buffer of a field to be read as a number.
std::string NumberBufferDigits(TConstCharsRef source, int bufferPoint, int sourcePoint, const char *kind)
{
    TFixedChars<NumberBufferChars> buffer{};
    // Moved unsigned, so the buffer holds plain digits and the callers fetch the sign through
    // FieldIsNegative. Fraction digits follow without a separator and scale the number: "12345"
    // with source point 4 and buffer point 28 reads as 123450.
    MoveNumericChars(buffer, source, bufferPoint, sourcePoint, QString(), false);
    std::string digits;
    digits.reserve(buffer.size());
    for (char16_t c : buffer) {
        // Positions the source does not reach were filled with zeros, but a blank within the field
        // is no digit and raises the exception.
        if (c < u'0' || c > u'9') {
            const QString shown = QString::fromUtf16(buffer.data(), static_cast<qsizetype>(buffer.size()));
            throw std::invalid_argument("'" + shown.toStdString() + "' is not a valid " + kind + " value");
        }
        digits += static_cast<char>(c);
    }
    return digits;
}

// The sign sits in the first character alone, even when that digit did not fit into the number
// buffer.
bool FieldIsNegative(TConstCharsRef source)
{
    bool positive = true;
    if (!source.empty())
        DecodeOverpunch(source[0], positive);
    return !positive;
}

/// The text a leading-sign field is read from: its sign ("+" or "-"), the
/// digit of its first character, the characters after it. Characters
/// outside ASCII become a character that ends every number.
std::string LeadSignText(TConstCharsRef chars)
{
    std::string text;
    if (chars.empty())
        return text;
    text.reserve(chars.size() + 2);
    bool positive = true;
    // "J5" becomes "-15" and "A23" becomes "+123". A plain "-" is not decoded as a sign: "-12"
    // becomes "+-12", which reads as 0.
    const char16_t first = DecodeOverpunch(chars[0], positive);
    text += positive ? '+' : '-';
    const auto ascii = [](char16_t c) { return c < 128 ? static_cast<char>(c) : '\x7f'; };
    text += ascii(first);
    for (std::size_t i = 1; i < chars.size(); ++i)
        text += ascii(chars[i]);
    return text;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

/// The value of the longest leading part of `text` that forms a number
/// ([+-] digits [. digits] [e [+-] digits]); 0 when none does.
long double LeadingNumber(const std::string &text)
{
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    const std::size_t start = i;
    std::size_t digits = 0;
    // Counts digits on both sides of the point in one total, so ".5" and "5." are numbers while
    // "." alone is not.
    const auto skipDigits = [&] {
        for (; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    };
    skipDigits();
    if (i < text.size() && text[i] == '.') {
        ++i;
        skipDigits();
    }
    if (digits == 0)
        return 0.0L;
    std::size_t end = i;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        // An exponent counts only with a digit behind it; "12e" and "12e+" both read as 12.
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            end = j;
        }
    }
    // The sign is left out of the substring, as std::from_chars accepts no leading "+"; it is
    // applied to the result at the end.
    std::string number = text.substr(start, end - start);
    if (number.front() == '.')
        number.insert(number.begin(), '0');
    long double value = 0.0L;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    // On this error std::from_chars leaves `value` unchanged, so the limit has to be set here. The
    // sign of the exponent tells the cases apart: "1e-9999" becomes zero and "1e9999" infinity.
    if (result.ec == std::errc::result_out_of_range) {
        // Too large or too small for the type: infinity or zero.
        const std::size_t ePos = number.find_first_of("eE");
        const bool tiny = ePos != std::string::npos && number.size() > ePos + 1 && number[ePos + 1] == '-';
        value = tiny ? 0.0L : std::numeric_limits<long double>::infinity();
    }
    return negative ? -value : value;
}

} // namespace

// ---- moves

void MoveStr2Chars(TCharsRef dest, const QString &text, int, const QString &picture, int)
{
    // A text has no sign or point to align, so the two integer arguments are unused.
    MoveAlphaChars(dest, Chars(text), picture);
}

void MoveChars2Chars(TCharsRef dest, TConstCharsRef source, int destPoint, int sourcePoint, const QString &picture,
                     bool isSigned)
{
    // Only -1 selects the move as text, left-aligned and padded with blanks; 0 is already a
    // numeric move without fraction digits. The numeric branch needs no copy here because
    // MoveNumericChars makes its own.
    if (destPoint == -1) {
        const CharBuffer copy(source.begin(), source.end()); // the two fields may overlap
        MoveAlphaChars(dest, TConstCharsRef(copy.data(), static_cast<std::size_t>(copy.size())), picture);
    } else {
        MoveNumericChars(dest, source, destPoint, sourcePoint, picture, isSigned);
    }
}

void MoveInt2Chars(TCharsRef dest, std::int32_t value, int destPoint, int sourcePoint, const QString &picture,
                   bool isSigned)
{
    CharBuffer text;
    // Widened first, because the magnitude of -2147483648 does not fit into 32 bits.
    const std::int64_t wide = value;
    AppendDigits(text, static_cast<std::uint64_t>(wide < 0 ? -wide : wide));
    // The sign travels in the first digit and MoveNumericChars moves it to the first position of
    // the field: -15 becomes "J5" and is stored in four characters as "}015". For an unsigned move
    // only the magnitude arrives.
    if (isSigned)
        text[0] = EncodeOverpunch(value > 0, text[0]);
    MoveNumericChars(dest, TConstCharsRef(text.data(), static_cast<std::size_t>(text.size())), destPoint, sourcePoint,
                     picture, isSigned);
}

void MoveFloat2Chars(TCharsRef dest, int destPoint, long double value, int, const QString &picture, bool isSigned)
{
    // Infinity and NaN have no digits for FixedDigits to split.
    if (!std::isfinite(value))
        throw std::invalid_argument("MoveFloat2Chars: the value is not a finite number");
    CharBuffer text;
    Index integerDigits = 0;
    FixedDigits(std::fabs(value), text, integerDigits);
    if (isSigned)
        text[0] = EncodeOverpunch(value > 0, text[0]);
    // 12.5 has two integer digits, so its fraction starts at position 3.
    const int sourcePoint = static_cast<int>(integerDigits) + 1;
    MoveNumericChars(dest, TConstCharsRef(text.data(), static_cast<std::size_t>(text.size())), destPoint, sourcePoint,
                     picture, isSigned);
}

// ---- reading numbers

void Chars2SmallInt(std::int16_t &result, TConstCharsRef source, int bufferPoint, int sourcePoint, bool isSigned)
{
    const std::string digits = NumberBufferDigits(source, bufferPoint, sourcePoint, "integer");
    std::int64_t value = 0;
    for (char c : digits) {
        value = value * 10 + (c - '0');
        // Ends the loop before 30 digits could overflow the sum. The value 32768 itself must pass,
        // since with a minus sign it is the lowest 16-bit number.
        if (value > 32768)
            break; // out of range either way
    }
    if (isSigned && FieldIsNegative(source))
        value = -value;
    if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
        throw std::out_of_range("Chars2SmallInt: the value " + digits + " does not fit into 16 bits");
    // Assigned only after the checks, so `result` keeps its old value when an exception is raised.
    result = static_cast<std::int16_t>(value);
}

void Chars2Float(double &result, TConstCharsRef source, int bufferPoint, int sourcePoint, bool isSigned)
{
    const std::string digits = NumberBufferDigits(source, bufferPoint, sourcePoint, "floating point");
    // The digits are read as one whole number, so fraction positions set by `bufferPoint` scale
    // the result and the caller has to allow for them.
    double value = 0.0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (isSigned && FieldIsNegative(source))
        value = -value;
    result = value;
}

std::int32_t LeadSignChars2Int(TConstCharsRef chars)
{
    const std::string text = LeadSignText(chars);
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // One above the highest 32-bit value, so that -2147483648 stays reachable. The magnitude
    // sticks at this limit however many digits follow, and the clamp brings the positive case down
    // to 2147483647.
    constexpr std::int64_t Limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    // Reading ends at the first character that is no digit, so "12X" gives 12 and a field without
    // leading digits gives 0.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        magnitude = std::min<std::int64_t>(magnitude * 10 + (text[i] - '0'), Limit);
    const std::int64_t value = negative ? -magnitude : magnitude;
    constexpr std::int64_t Lowest = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::clamp(value, Lowest, Highest));
}

long double LeadSignChars2Extended(TConstCharsRef chars, int point)
{
    std::string text = LeadSignText(chars);
    // The sign at index 0 makes up for the 1-based point: "12345" with point 4 is "+12345" and
    // becomes "+123.45". A point past the end is put after the last character, and 0 or less
    // inserts none.
    if (point > 0)
        text.insert(std::min(static_cast<std::size_t>(point), text.size()), 1, '.');
    return LeadingNumber(text);
}

// Leaves only the digits, left-aligned and padded with blanks: "-12.5" becomes "125". The sign is
// lost, and a buffer that is too short keeps the first digits.
void Str2DigitChars(const QString &number, TCharsRef buffer)
{
    if (number.size() > MaxDigitText)
        throw std::out_of_range("Str2DigitChars: the text is longer than " + std::to_string(MaxDigitText)
                                + " characters");
    QString text = number;
    const qsizetype separator = text.indexOf(u'.');
    if (separator >= 0)
        text.remove(separator, 1);
    const TConstCharsRef chars = Chars(text);
    const std::size_t from = !chars.empty() && chars[0] == u'-' ? 1 : 0;
    const std::size_t count = std::min(chars.size() - from, buffer.size());
    std::copy_n(chars.begin() + static_cast<Index>(from), count, buffer.begin());
    std::fill(buffer.begin() + static_cast<Index>(count), buffer.end(), u' ');
}

// ---- key records

void FillKey(std::span<std::byte> key, std::span<const std::byte> source, int keySize, int sourceSize)
{
    // The negative test comes first, since the cast would turn a negative size into a huge one.
    if (keySize < 0 || static_cast<std::size_t>(keySize) > key.size())
        throw std::out_of_range("FillKey: key size " + std::to_string(keySize) + " exceeds the key of "
                                + std::to_string(key.size()) + " bytes");
    if (sourceSize < 0 || static_cast<std::size_t>(sourceSize) > source.size())
        throw std::out_of_range("FillKey: source size " + std::to_string(sourceSize) + " exceeds the source of "
                                + std::to_string(source.size()) + " bytes");
    // Clearing before the copy makes a short source end in zero bytes, so equal texts give equal
    // keys whatever the key held before. Bytes beyond `keySize` are not touched.
    std::fill_n(key.begin(), keySize, std::byte{0});
    std::copy_n(source.begin(), std::min(keySize, sourceSize), key.begin());
}

void Str2Key(std::span<std::byte> key, const QString &text, int keySize)
{
    QVarLengthArray<std::byte, 64> bytes;
    bytes.reserve(text.size() * 2);
    for (const QChar c : text) {
        // Low byte first whatever the byte order of the machine: "A" is stored as 0x41, 0x00.
        bytes.append(static_cast<std::byte>(c.unicode() & 0xFF));
        bytes.append(static_cast<std::byte>(c.unicode() >> 8));
    }
    // `keySize` counts bytes, two per character: a key of 6 takes three characters and a longer
    // text is cut.
    FillKey(key, std::span<const std::byte>(bytes.data(), static_cast<std::size_t>(bytes.size())), keySize,
            static_cast<int>(std::min<qsizetype>(bytes.size(), std::numeric_limits<int>::max())));
}

// ---- comparisons

int CompareCharsPadded(TConstCharsRef first, TConstCharsRef second)
{
    const std::size_t span = std::max(first.size(), second.size());
    if (span == 0)
        return 0;
    if (span > static_cast<std::size_t>(MaxComparedChars))
        throw std::out_of_range("CompareCharsPadded: " + std::to_string(span) + " positions exceed "
                                + std::to_string(MaxComparedChars));
    for (std::size_t i = 0; i < span; ++i) {
        // The shorter field is continued with blanks, so "AB" equals "AB  ". Characters are
        // ordered by their code, which puts digits before letters and a zero character before a
        // blank.
        const char16_t a = i < first.size() ? first[i] : u' ';
        const char16_t b = i < second.size() ? second[i] : u' ';
        if (a != b)
            return a < b ? -1 : 1;
    }
    return 0;
}

int CompareFloats(long double a, long double b)
{
    // An exact comparison without tolerance; two infinities count as equal.
    if (a > b)
        return 1;
    if (a < b)
        return -1;
    return 0;
}

int CompareChars(TConstCharsRef a, TConstCharsRef b, int pointA, int pointB)
{
    // One negative point is enough to compare both as text. "012" and "12" are equal with points
    // 0, but as text the first is smaller.
    if (pointA < 0 || pointB < 0)
        return CompareCharsPadded(a, b);
    return CompareFloats(LeadSignChars2Extended(a, pointA), LeadSignChars2Extended(b, pointB));
}

int CompareChars2Int(TConstCharsRef field, std::int32_t value, int point, int)
{
    // Only -1 means text here; other negative points are read as a number without a fraction. As
    // text the value's digits stand left-aligned without sign, so "12" matches both 12 and -12,
    // while "012" matches neither.
    if (point == -1) {
        TFixedChars<IntDigitBufferChars> digits{};
        Str2DigitChars(QString::number(value), digits);
        return CompareCharsPadded(field, digits);
    }
    return CompareFloats(LeadSignChars2Extended(field, point), static_cast<long double>(value));
}

int CompareInt2Chars(std::int32_t value, TConstCharsRef field, int, int point)
{
    // Swapping the operands only turns the sign, as the results are limited to -1, 0 and 1.
    return -CompareChars2Int(field, value, point);
}

int CompareChars2Str(TConstCharsRef field, const QString &text, int)
{
    // Compared as text even when both sides are digits: "5  " equals "5", but "05" does not.
    return CompareCharsPadded(field, Chars(text));
}
