#include "draw/DrawList.h"

namespace zapra::draw {

std::array<DrawListItem, drawListCapacity> drawList;
std::int32_t drawListCount = 0;
ReferencePoint referencePoint;
std::int32_t holeOffset = 0;
std::int32_t hangerSymbolX = 0;
std::int16_t pieceStyle = 0;
GraphicsRecordFields graphicsRecordFields;

} // namespace zapra::draw
