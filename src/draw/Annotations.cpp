#include "draw/Annotations.h"

namespace zapra::draw {

// The dimensioning and the balloons are not written yet: until they are,
// a drawing carries neither and the fit reserves no room for them.

void drawDimensions() {}

void drawPositionBalloons() {}

} // namespace zapra::draw
