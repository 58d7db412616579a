#pragma once

// The places where the layout welds parts to the steel, collected while it
// lays a support out and kept with the rest of the layout.

#include <cstdint>
#include <string>
#include <vector>

namespace zapra::draw {

struct WeldingSymbol
{
    std::int32_t kind = 0;
    double x = 0.0;
    double y = 0.0;
    /// Weld size to write; empty: the support's weld size text.
    std::u16string text;
};

extern std::vector<WeldingSymbol> weldSymbols;

void addWeldSymbol(const WeldingSymbol &symbol);
void clearWeldSymbols();

} // namespace zapra::draw
