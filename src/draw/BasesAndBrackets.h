#pragma once

// Parts whose place follows from the parts laid out before them rather than
// from the stacking cursor: the clamp base that carries the pipe at the
// height its length gives, the slide plates under and beside a clamp base,
// and the bracket that carries a hanger (upright or turned). They place
// their pictures, write their own marks and dimension entries and add the
// weld symbols of the welded seams.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// A clamp base at the pipe level named `name` (the part's first six code
/// characters; "S" is added when the clamp is turned), with the pipe drawn
/// the part's length above it.
void layoutClampBase(std::int32_t partIndex, const std::string &name);

/// The slide plates of a clamp base: below it, and over, beside or under
/// the pipe as the clamp-base option says.
void layoutSlidePlate(std::int32_t partIndex);

/// A bracket carrying a hanger body with its load bolt and turnbuckle, the
/// hanger upright.
void layoutBracket(std::int32_t partIndex);

/// A bracket carrying a turned hanger (the side view, or the hanger
/// turned): the bracket and the hanger are one picture.
void layoutBracketRotated(std::int32_t partIndex);

} // namespace zapra::draw
