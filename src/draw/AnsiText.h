#pragma once

// Texts of the graphic files are 8-bit ANSI text in the Windows-1252 code
// page; the drawing works on UTF-16.

#include <cstddef>
#include <string>

namespace zapra::draw {

/// The UTF-16 text of at most `size` bytes, ending at the first NUL.
std::u16string ansiToWide(const char *bytes, std::size_t size);

/// The Windows-1252 byte of a character; false when the code page has none.
bool wideToAnsi(char16_t c, char &byte);

} // namespace zapra::draw
