#pragma once

// The annotations drawn around the draw list: the dimensions (with the weld
// and elevation marks) and the position balloons. Each widens the running
// extents like the draw list does, so the fit can reserve room for them.

namespace zapra::draw {

void drawDimensions();
void drawPositionBalloons();

} // namespace zapra::draw
