#include "draw/Lookup3.h"

#include <bit>

namespace zapra::draw {

namespace {

struct State
{
    std::uint32_t a;
    std::uint32_t b;
    std::uint32_t c;
};

/// Mixes three words reversibly, so that every input bit affects every
/// output bit of the next block.
void mix(State &s)
{
    s.a -= s.c;
    s.a ^= std::rotl(s.c, 4);
    s.c += s.b;
    s.b -= s.a;
    s.b ^= std::rotl(s.a, 6);
    s.a += s.c;
    s.c -= s.b;
    s.c ^= std::rotl(s.b, 8);
    s.b += s.a;
    s.a -= s.c;
    s.a ^= std::rotl(s.c, 16);
    s.c += s.b;
    s.b -= s.a;
    s.b ^= std::rotl(s.a, 19);
    s.a += s.c;
    s.c -= s.b;
    s.c ^= std::rotl(s.b, 4);
    s.b += s.a;
}

/// Final mixing of the last block into c.
void finalMix(State &s)
{
    s.c ^= s.b;
    s.c -= std::rotl(s.b, 14);
    s.a ^= s.c;
    s.a -= std::rotl(s.c, 11);
    s.b ^= s.a;
    s.b -= std::rotl(s.a, 25);
    s.c ^= s.b;
    s.c -= std::rotl(s.b, 16);
    s.a ^= s.c;
    s.a -= std::rotl(s.c, 4);
    s.b ^= s.a;
    s.b -= std::rotl(s.a, 14);
    s.c ^= s.b;
    s.c -= std::rotl(s.b, 24);
}

/// Up to four bytes as a little-endian word (missing high bytes zero).
std::uint32_t word(const unsigned char *k, std::size_t count)
{
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < count && i < 4; ++i)
        value |= static_cast<std::uint32_t>(k[i]) << (8 * i);
    return value;
}

} // namespace

std::uint32_t hashlittle(const void *key, std::size_t length, std::uint32_t initval)
{
    const auto *k = static_cast<const unsigned char *>(key);
    const std::uint32_t start = 0xdeadbeefu + static_cast<std::uint32_t>(length) + initval;
    State s{start, start, start};

    while (length > 12) {
        s.a += word(k, 4);
        s.b += word(k + 4, 4);
        s.c += word(k + 8, 4);
        mix(s);
        length -= 12;
        k += 12;
    }
    // The last block (1 to 12 bytes) is added byte by byte; an empty input
    // skips the final mix.
    if (length == 0)
        return s.c;
    s.a += word(k, length);
    if (length > 4)
        s.b += word(k + 4, length - 4);
    if (length > 8)
        s.c += word(k + 8, length - 8);
    finalMix(s);
    return s.c;
}

} // namespace zapra::draw
