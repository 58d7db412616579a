#include "draw/WeldSymbols.h"

namespace zapra::draw {

std::vector<WeldingSymbol> weldSymbols;

void addWeldSymbol(const WeldingSymbol &symbol) { weldSymbols.push_back(symbol); }

void clearWeldSymbols() { weldSymbols.clear(); }

} // namespace zapra::draw
