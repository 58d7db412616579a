/*
 * Checks numbers for finiteness and gives points their life cycle: Initialize zeroes the
 * coordinates and counts the point, and the destructor counts it out if Initialize ever ran.
 */
#include "OLE_SERVER/point_def.h"

#include <cmath>

namespace zapra::ole {

double FiniteValue(double value, const char *property)
{
    if (!std::isfinite(value))
        throw com::EOleError(com::E_INVALIDARG, QStringLiteral("%1 must be a finite number, not %2")
                                                    .arg(QString::fromLatin1(property), QString::number(value)));
    return value;
}

const QVariant &FiniteValue(const QVariant &value, const char *property)
{
    const int type = value.metaType().id();
    // Integers need no test, and a text is not parsed: "nan" as a string passes.
    if (type == QMetaType::Double || type == QMetaType::Float)
        FiniteValue(value.toDouble(), property);
    return value;
}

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
    // On a TPoint, a NaN for Y throws after X is stored, leaving the new X beside the old Y and Z.
    point.Set_X(X);
    point.Set_Y(Y);
    point.Set_Z(Z);
}

} // namespace zapra::ole
