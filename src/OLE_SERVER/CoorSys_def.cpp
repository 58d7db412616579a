/*
 * Creates the three axis points of a coordinate system, releases them again and offers a helper
 * that writes their components. The axes exist only after Initialize; before that the getters
 * return empty references, which SetAxes rejects.
 */
#include "OLE_SERVER/CoorSys_def.h"

#include "OLE_SERVER/point_def.h"
#include "platform/com/ClassFactory.h"

namespace zapra::ole {

TCoorSys::TCoorSys() : TAutoObject(ZapraClassInfo(QStringLiteral("CoorSys"))) {}

TCoorSys::~TCoorSys()
{
    // The log object is made in Initialize, so its absence means this object was never counted.
    if (!LogObj)
        return;
    LogObj->Log100(QStringLiteral("TCoorSys.Destroy"));
    LogObj->Log100(QStringLiteral("TCoorSys.Destroy: Set fxDir to Nil"));
    fxDir.reset();
    LogObj->Log100(QStringLiteral("TCoorSys.Destroy: Set fyxDir to Nil"));
    fyDir.reset();
    LogObj->Log100(QStringLiteral("TCoorSys.Destroy: Set fzDir to Nil"));
    fzDir.reset();
    LogObj->dec_Counter(QStringLiteral("TCoorSys.Destroy"));
}

void TCoorSys::Initialize()
{
    TAutoObject::Initialize();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("Co-ordinate system counter"));
    LogObj->inc_Counter(QStringLiteral("TCoorSys.Initialize"));
    fxDir = com::CreateComObject<IPoint>(CLASS_Point);
    fyDir = com::CreateComObject<IPoint>(CLASS_Point);
    fzDir = com::CreateComObject<IPoint>(CLASS_Point);
}

void SetAxes(ICoorSys &system, double xDirX, double xDirY, double xDirZ, double yDirX, double yDirY, double yDirZ,
             double zDirX, double zDirY, double zDirZ)
{
    const auto set = [](const ComPtr<IPoint> &axis, double X, double Y, double Z) {
        // Tested just before each axis is written, so the write is not undone on failure: if only
        // the y axis is absent, x already holds its new values when the error is thrown.
        if (!axis)
            throw com::EOleError(com::E_POINTER, QStringLiteral("Invalid pointer"));
        SetPoint(*axis, X, Y, Z);
    };
    set(system.Get_xDir(), xDirX, xDirY, xDirZ);
    set(system.Get_yDir(), yDirX, yDirY, yDirZ);
    set(system.Get_zDir(), zDirX, zDirY, zDirZ);
}

} // namespace zapra::ole
