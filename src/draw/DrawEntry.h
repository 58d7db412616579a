#pragma once

// The state the library keeps between calls of its entry, and the pieces of
// the entry that tests reach directly.

#include "draw/Draw.h"
#include "draw/DrawRecords.h"

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Hash of the input of the last layout started.
extern std::uint32_t InputHash;
/// The library's own layout cache, for the calls whose device context brings
/// none; its layout lives in `layoutState` itself. Releasing it (and its
/// counters set to 0) forgets the layout, as a newly loaded library has none.
TLayoutCache &sharedLayoutCache();

/// The chained lookup3 hash over the bytes that decide the layout: all of
/// the parts, the codes, texts and flags of the view record (bytes 552 to
/// 793, padding included), the dimensions and the rods.
std::uint32_t inputHashOf(const TUebergabe1 &parts, const TUebergabe2 &view, const TUebergabe3 &dimensions,
                          const TUebergabe4 &rods);

/// The graphic folder of a view record as a path prefix: up to its NUL,
/// trailing blanks and control characters removed, ending in '/' (a final
/// backslash becomes one). Empty when nothing is left.
std::u16string graphicFolderOf(const TUebergabe2 &view);

/// Copies a text with its NUL into a caller's buffer of `size` bytes when it
/// fits; else "Msg Buffer too small" when that fits; else an empty text
/// when a NUL fits. Never writes beyond `size` bytes, nothing into a null
/// buffer.
void copyMessage(char16_t *message, std::int32_t size, const std::u16string &text);

std::int32_t maxInt(std::int32_t a, std::int32_t b);

/// The result of a picture that graphic.idx lacks: the number its name
/// begins with. A name that yields no usable number (none, 0 or less, one
/// of the warning codes, or beyond 32 bits) gives 1 and `text` names the
/// picture; otherwise `text` is the name.
std::int32_t missingGraphicResult(const std::string &name, std::u16string &text);

} // namespace zapra::draw
