#pragma once

// The steel sections of a support: the beam of a trapeze hung from two rods
// and the sections that connect a hanger or a support to the building
// steel. Each routine places the pictures of one kind of section, named
// from fixed bases with the part's size characters copied in, and draws the
// beam itself as the symbol 333333 (or 791999) from the span and the
// profile height; in a side view the section is a picture of its own cross
// section ("-<height>S"). They rewrite the dimension chain so that the
// section's height is one segment of it, and leave the pipe level and the
// offset of the rod marks for the annotations.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Parts of code 790 to 799 (796 has none). `halfSpan` is half the span
/// between the rods, cut towards zero.
void layoutProfile790(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile791(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile792(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile793(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile794(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile795(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile797(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile798(std::int32_t partIndex, std::int32_t halfSpan);
void layoutProfile799(std::int32_t partIndex, std::int32_t halfSpan);

/// The name of a section seen along its axis: character 3 := `viewDigit`,
/// then "-", the profile height and "S".
std::string profileSideViewName(std::string name, char viewDigit, std::int32_t height);
/// The section picture of a support standing on a beam: "792000" or the
/// given base with character 5 (or 4) chosen by the size character `c`.
std::string profileSectionName(const char *base, char c);

} // namespace zapra::draw
