#pragma once

// Bob Jenkins's lookup3 hash of a byte array (hashlittle, public domain):
// 32 bits, byte order little-endian, any initial value.

#include <cstddef>
#include <cstdint>

namespace zapra::draw {

std::uint32_t hashlittle(const void *key, std::size_t length, std::uint32_t initval);

} // namespace zapra::draw
