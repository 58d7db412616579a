#pragma once

// The places where the layout welds parts to the steel, collected while it
// lays a support out and kept with the rest of the layout, and the marks
// the dimensioning draws first: weld symbols with their weld size and the
// elevation marks with the support's level texts. Every mark is scaled to
// the height H of "X" in the main font (its unit u is H / 40) and drawn in
// colour class 7 with the origin of the current item at (0, 0).

#include "draw/LayoutState.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zapra::draw {

// The weld symbols collected are `weldSymbols` of the layout state.

void addWeldSymbol(const WeldingSymbol &symbol);
void clearWeldSymbols();

/// The standard weld symbols of the arrangement and those of the list.
void drawWeldSymbols(double H);
/// One weld symbol at the welded point (x, y), its reference line to the
/// left or to the right; nothing at all when the text is empty.
void drawWeldSymbolLeft(double x, double y, const std::u16string &text, double H);
void drawWeldSymbolRight(double x, double y, const std::u16string &text, double H);
/// The flag of a weld made on site; turned so that it stands upright when
/// the drawing is turned by more than a quarter.
void drawFieldWeldFlag(double x, double y, double u, std::int32_t colourClass);

/// The level arrow at (x, y) and the shelf for a text w wide (at least
/// 100u); the x where the text starts.
double levelShelfRight(double x, double y, double H, double w);
double levelShelfLeft(double x, double y, double H, double w);

void drawTopLevelMark(double x, double y, double H);
void drawTopLevelMarkShiftedRight(double x, double y, double H);
void drawTopLevelMarkShiftedLeft(double x, double y, double H);
void drawBottomLevelMark(double x, double y, double H);
void drawTopLevelMarkLeft(double x, double y, double H);
void drawRodLevelMarkRight(double x, double y, double H);
void drawRodLevelMarkLeft(double x, double y, double H);

/// The elevation marks of the support (upper-case unit codes only); minX0
/// is the draw list's minimum x, a the unit of the dimension columns.
void drawElevationMarks(double H, double minX0, double a);

} // namespace zapra::draw
