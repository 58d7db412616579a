#pragma once

// The layouts of the parts between a support and the building steel and of
// the marks that stand for parts drawn elsewhere: slide plates, hanger
// brackets, connection pieces, weld-on clevises, plates and eye plates,
// beam adapters, the parts that split a support onto two rods, beam
// clamps, steel sections, length pieces and the plain mark.

#include "draw/SupportLayout.h"

#include <array>
#include <cstdint>

namespace zapra::draw {

void layoutGroup72(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup73(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup74(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// The weld-on plate of codes 740 and 749 (placement by the mode, weld
/// symbols at its edges).
void layoutGroup74Part(std::int32_t partIndex);
void layoutGroup75(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup76(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// std::runtime_error naming the code when its characters 7 and 8 are no
/// number.
void layoutGroup77(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup78(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Steel sections: the routine of the code and the flags of the steel
/// connection it leaves.
void layoutGroup79(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup80(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup91(std::int32_t partIndex, std::int32_t group, std::int32_t code);

/// Puts these layouts into a dispatch table.
void installBeamLayouts(std::array<GroupLayout, 100> &table);

} // namespace zapra::draw
