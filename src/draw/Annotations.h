#pragma once

// The annotations drawn around the draw list: the dimensions (with the weld
// and elevation marks) and the position balloons. Each widens the running
// extents like the draw list does, so the fit can reserve room for them.

#include <cstdint>
#include <string>

namespace zapra::draw {

/// Total height, segment chain, clamp, upward and span dimensions, after
/// the weld symbols and elevation marks; in world millimetres with the
/// origin of the current item at (0, 0).
void drawDimensions();
/// A column of numbered circles right of the drawing, one per position
/// mark, pushed apart where they would overlap, each with a leader to its
/// part. Sized in device units; `drawScale` is put back however it ends.
void drawPositionBalloons();
/// The same balloons with their column right of `rightmostX` (world
/// millimetres at `drawScale`) whatever the running extents hold: the fit
/// measures the balloons alone with it.
void drawPositionBalloonsRightOf(double rightmostX);

/// The slanted stroke at the end of a dimension line.
void drawDimensionTick(double x, double y, double ta, double tb, std::int32_t colourClass);
/// A length in millimetres as the dimensioning writes it: on imperial
/// drawings feet and inches, both with two decimals ("3.00'-3.37"), else
/// the whole millimetres.
std::u16string formatFeetInch(std::int32_t length);

} // namespace zapra::draw
