/*
 * Sets up, reads and tears down a connection point. The usable state comes from Initialize, not
 * from the constructor: it makes the log object, raises the object count and creates the
 * orientation.
 */
#include "OLE_SERVER/ConnectionPoint_def.h"

#include "OLE_SERVER/CoorSys_def.h"
#include "platform/com/ClassFactory.h"

namespace zapra::ole {

TConnectionPoint::TConnectionPoint() : TConnectionPoint(QStringLiteral("ConnectionPoint")) {}

// Lets a derived class pass its own class name to the base set-up.
TConnectionPoint::TConnectionPoint(const QString &coClassName) : TAutoObject(ZapraClassInfo(coClassName)) {}

TConnectionPoint::~TConnectionPoint()
{
    // Without Initialize nothing was counted, so the count must not be lowered here.
    if (!LogObj)
        return;
    LogObj->Log100(QStringLiteral("TConnectionPoint.Destroy"));
    LogObj->Log100(QStringLiteral("TConnectionPoint.Destroy: Set fOrientation to Nil"));
    fOrientation.reset();
    LogObj->Log100(QStringLiteral("TConnectionPoint.Destroy: Set fPosition to Nil"));
    fPosition.reset();
    LogObj->dec_Counter(QStringLiteral("TConnectionPoint.Destroy"));
}

void TConnectionPoint::Initialize()
{
    TAutoObject::Initialize();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("ConnectionPoint counter"));
    LogObj->inc_Counter(QStringLiteral("TConnectionPoint.Initialize"));
    fX = 0;
    fY = 0;
    fZ = 0;
    fOrientation = com::CreateComObject<ICoorSys>(CLASS_CoorSys);
    // Gives the axes x = (1, 0, 0), y = (0, 1, 0) and z = (0, 0, 1).
    SetAxes(*fOrientation, 1, 0, 0, 0, 1, 0, 0, 0, 1);
}

ComPtr<ICoorSys> TConnectionPoint::Get_Orientation()
{
    if (!fOrientation)
        fOrientation = com::CreateDirect<TCoorSys>();
    return fOrientation;
}

} // namespace zapra::ole
