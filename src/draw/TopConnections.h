#pragma once

// The layouts of the top connections, nuts and rods (product groups 60 to
// 67): picture variants chosen from the neighbouring parts, the chain
// lengths of the upper connection, nut numbers at the recorded nuts, and
// the threaded rods.

#include "draw/SupportLayout.h"

#include <cstdint>

namespace zapra::draw {

void layoutGroup60(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup61(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup62(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup63(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup64(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup65(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 66 and 67: threaded rods and tie rods.
void layoutRodGroup(std::int32_t partIndex, std::int32_t group, std::int32_t code);

/// Puts the layouts of groups 60 to 67 into a dispatch table.
void installTopConnectionLayouts(std::array<GroupLayout, 100> &table);

} // namespace zapra::draw
