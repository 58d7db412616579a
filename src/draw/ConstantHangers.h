#pragma once

// Constant hangers and constant supports, drawn from several pictures whose
// names follow from the part's type code, and the symbols that show their
// travel position: the rod piece over the blocking length, the load
// indicators and the tube of a low support.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Group 11 parts other than the length piece, hanger upright / turned.
void layoutConstantHanger(std::int32_t partIndex);
void layoutConstantHangerRotated(std::int32_t partIndex);
/// Groups 16 (not 162) and 29: a constant support standing on the steel.
void layoutConstantSupport(std::int32_t partIndex);
/// Group 16 (not 162) with the hanger turned.
void layoutConstantSupportRotated(std::int32_t partIndex);
/// Low constant supports: `name` is the first six code characters (or what
/// a profile layout passes); the pictures are `name` + "B" and + "H", each
/// with "S" when turned. True when the support stands on the steel (its "B"
/// picture's auxLength is not 0), false when it hangs from its pin.
bool layoutLowConstantSupport(std::int32_t partIndex, const std::string &name, bool rotated);
/// Group 16 code 162, named from `typeCodeText`.
void layoutConstantSupport162(std::int32_t partIndex);

/// The whole length text of a part as a number; std::runtime_error naming
/// the part and the text when it is not one (a negative length written as
/// "00-5" included).
std::int32_t strictLengthOfPart(std::int32_t partIndex);

} // namespace zapra::draw
