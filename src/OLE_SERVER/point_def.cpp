#include "OLE_SERVER/point_def.h"

namespace zapra::ole {

TPoint::TPoint() : TAutoObject(ZapraClassInfo(QStringLiteral("Point"))) {}

TPoint::~TPoint()
{
    if (LogObj)
        LogObj->dec_Counter(QStringLiteral("Tpoint.Destroy"));
}

void TPoint::Initialize()
{
    TAutoObject::Initialize();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("Point counter"));
    LogObj->inc_Counter(QStringLiteral("Tpoint.Initialize"));
    fX = 0;
    fY = 0;
    fZ = 0;
}

void SetPoint(IPoint &point, double X, double Y, double Z)
{
    point.Set_X(X);
    point.Set_Y(Y);
    point.Set_Z(Z);
}

} // namespace zapra::ole
