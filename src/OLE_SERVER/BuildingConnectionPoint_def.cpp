/*
 * Names the coclass for the base class and, on Initialize, resets part type and beam after the
 * base.
 */
#include "OLE_SERVER/BuildingConnectionPoint_def.h"

namespace zapra::ole {

TBuildingConnectionPoint::TBuildingConnectionPoint() : TConnectionPoint(QStringLiteral("BuildingConnectionPoint")) {}

void TBuildingConnectionPoint::Initialize()
{
    TConnectionPoint::Initialize();
    fConnectionPartType = 0;
    fBeam.clear();
}

} // namespace zapra::ole
