#pragma once

// The layouts of the load-carrying bodies that stand on their own routines
// (constant hangers and supports, hanger bodies, the group-20 and group-27
// assemblies): which routine runs, the pictures placed around it and the
// corrections of chain, marks and cursors afterwards.

#include "draw/SupportLayout.h"

#include <cstdint>

namespace zapra::draw {

void layoutGroup11(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 12 to 14: hanger bodies.
void layoutHangerBody(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup16(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 18 and 19: low constant supports.
void layoutGroup18Or19(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup20(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// The group-20 part of up to four pictures, named in characters 3 and 6.
void layoutGroup20Part(std::int32_t partIndex);
void layoutGroup27(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup29(std::int32_t partIndex, std::int32_t group, std::int32_t code);
/// Groups 21, 25, 30, 32, 33 and 39: spring hangers and bases, absorbers
/// and their extensions, rigid struts.
void layoutGroup21(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup25(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup30(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup32(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup33(std::int32_t partIndex, std::int32_t group, std::int32_t code);
void layoutGroup39(std::int32_t partIndex, std::int32_t group, std::int32_t code);

/// Puts these layouts into a dispatch table.
void installHangerLayouts(std::array<GroupLayout, 100> &table);

} // namespace zapra::draw
