#pragma once

// The layouts of the parts that hold the pipe (product groups 34 to 38, 40
// to 46 and 48): pipe clamps, U-bolts and riser clamps. They place the
// clamp picture, draw the insulation around the pipe, mark fitted sub-parts
// that the parts list carries as items of their own, and leave the
// dimensioning flags for the annotations.

#include "draw/SupportLayout.h"

#include <cstdint>

namespace zapra::draw {

void layoutGroup34(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup35(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 36 and 37: clamps with fitted inserts.
void layoutGroup36Or37(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup38(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Group 40: U-bolts.
void layoutGroup40(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup41(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 42 and 43: pipe clamps hanging from a pin.
void layoutGroup42Or43(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup44(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Group 45: riser clamp carried by a top connection.
void layoutGroup45(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 46 and 48: riser clamps named by their width.
void layoutGroup46Or48(std::int32_t partIndex, std::int32_t group, std::int32_t code);

/// Puts the layouts of the clamp groups into a dispatch table.
void installClampLayouts(std::array<GroupLayout, 100> &table);

} // namespace zapra::draw
