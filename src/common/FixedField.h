#pragma once

#include <array>
#include <cstddef>
#include <span>

/// A fixed field: N UTF-16 characters without terminator or length, the form
/// of the support record, the catalogue row buffers and the drawing records.
template <std::size_t N>
using TFixedChars = std::array<char16_t, N>;

/// A fixed field handed to a helper (its size is its high index + 1).
using TCharsRef = std::span<char16_t>;
using TConstCharsRef = std::span<const char16_t>;

/// A field of N blanks.
template <std::size_t N>
constexpr TFixedChars<N> BlankChars()
{
    TFixedChars<N> field{};
    field.fill(u' ');
    return field;
}
