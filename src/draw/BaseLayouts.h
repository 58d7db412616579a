#pragma once

// The layouts of the parts at the pipe level of a support seen from below
// (product groups 49 and 51 to 58): clamp bases and their guides, pipe
// shoes and the mark of the support's top; and the slide plates and hanger
// brackets (groups 70 and 71) placed by what lies before them. They stand
// at the pipe level the supports under them leave, set the flags the
// dimensioning reads for the clamp, and add the weld and insulation symbols
// of the pipe.

#include "draw/SupportLayout.h"

#include <cstdint>

namespace zapra::draw {

/// Group 49: clamp bases, guided or fitted to the part before them.
void layoutGroup49(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup51(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 52 and 53: pipe shoes whose height follows the length of the
/// part (or of the part before them).
void layoutGroup52Or53(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup54(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Group 55: the mark at the top of the support.
void layoutGroup55(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 56 and 57: clamp bases and pipe shoes with their guides.
void layoutGroup56Or57(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup58(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Group 70: the slide plates of the clamp base before them (or, for a
/// plain 700 after a constant support, only its mark).
void layoutGroup70(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Group 71: a bracket with its hanger, upright or turned; the rod starts
/// of a two-rod support move to the bracket.
void layoutGroup71(std::int32_t partIndex, std::int32_t group, std::int32_t code);

/// Puts these layouts into a dispatch table.
void installBaseLayouts(std::array<GroupLayout, 100> &table);

} // namespace zapra::draw
