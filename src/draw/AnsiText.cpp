#include "draw/AnsiText.h"

#include <array>

namespace zapra::draw {

namespace {

// Characters of the bytes 0x80 to 0x9F; the five bytes the code page leaves
// unassigned stand for the control characters of the same number, as the
// system's conversion maps them.
constexpr std::array<char16_t, 32> upperControlRange = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t wideOfByte(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return upperControlRange[byte - 0x80u];
    return byte;
}

} // namespace

std::u16string ansiToWide(const char *bytes, std::size_t size)
{
    std::u16string out;
    for (std::size_t i = 0; i < size && bytes[i] != '\0'; ++i)
        out += wideOfByte(static_cast<unsigned char>(bytes[i]));
    return out;
}

bool wideToAnsi(char16_t c, char &byte)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        byte = static_cast<char>(c);
        return true;
    }
    for (std::size_t i = 0; i < upperControlRange.size(); ++i) {
        if (upperControlRange[i] == c) {
            byte = static_cast<char>(0x80 + i);
            return true;
        }
    }
    return false;
}

} // namespace zapra::draw
