/*
 * Defines the single program-wide copy of these fields.
 */
#include "draw/DrawList.h"

namespace zapra::draw {

// Filled after layout or its restore, before measuring.
GraphicsRecordFields graphicsRecordFields;

} // namespace zapra::draw
