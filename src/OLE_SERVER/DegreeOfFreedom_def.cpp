/*
 * Creates the translation and rotation points of a degree of freedom when they are first asked
 * for. Later reads return the same point, so a client that writes to it changes this object.
 */
#include "OLE_SERVER/DegreeOfFreedom_def.h"

#include "OLE_SERVER/point_def.h"
#include "platform/com/ClassFactory.h"

namespace zapra::ole {

TDegreeOfFreedom::TDegreeOfFreedom() : TAutoObject(ZapraClassInfo(QStringLiteral("DegreeOfFreedom"))) {}

TDegreeOfFreedom::~TDegreeOfFreedom()
{
    // No log object means Initialize never ran and no count was raised.
    if (!LogObj)
        return;
    LogObj->Log100(QStringLiteral("TDegreeOfFreedom.Destroy: Set fRotation to Nil"));
    fRotation.reset();
    LogObj->Log100(QStringLiteral("TDegreeOfFreedom.Destroy: Set fTranslation to Nil"));
    fTranslation.reset();
    LogObj->dec_Counter(QStringLiteral("TDegreeOfFreedom.Destroy"));
}

void TDegreeOfFreedom::Initialize()
{
    TAutoObject::Initialize();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("Degree Of Freedom counter"));
    LogObj->inc_Counter(QStringLiteral("TDegreeOfFreedom.Initialize"));
}

ComPtr<IPoint> TDegreeOfFreedom::Get_Translation()
{
    if (!fTranslation)
        fTranslation = com::CreateDirect<TPoint>();
    return fTranslation;
}

ComPtr<IPoint> TDegreeOfFreedom::Get_Rotation()
{
    // Tested apart from the translation, so reading one point does not create the other.
    if (!fRotation)
        fRotation = com::CreateComObject<IPoint>(CLASS_Point);
    return fRotation;
}

} // namespace zapra::ole
