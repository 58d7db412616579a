/*
 * Creates, counts and releases a support result with its four on-demand sub-objects. Initialize
 * makes the log object and sets the configuration number to 0, so it belongs before any use. The
 * getters here fill a member only when it is empty, so a pipe or connection point collection set
 * from outside is returned as it is.
 */
#include "OLE_SERVER/support_def.h"

#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/PartCollection_def.h"
#include "OLE_SERVER/SupportHeightCollection_def.h"
#include "OLE_SERVER/pipe_def.h"

namespace zapra::ole {

TSupport::TSupport() : TAutoObject(ZapraClassInfo(QStringLiteral("Support"))) {}

TSupport::~TSupport()
{
    // No log object means Initialize never ran and nothing was counted; the references are then
    // released with the members.
    if (!LogObj)
        return;
    LogObj->Log100(QStringLiteral("TSupport.Destroy"));
    // Sub-objects that were neither read nor set are still empty, so the log names just those that
    // were in use.
    if (fPartList) {
        LogObj->Log100(QStringLiteral("TSupport.Destroy: Set fPartList to Nil"));
        fPartList.reset();
    }
    if (fInternalHeights) {
        LogObj->Log100(QStringLiteral("TSupport.Destroy: Set fInternalHeights to Nil"));
        fInternalHeights.reset();
    }
    if (fPipe) {
        LogObj->Log100(QStringLiteral("TSupport.Destroy: Set fPipe to Nil"));
        fPipe.reset();
    }
    if (fBuildingConnectionPoints) {
        LogObj->Log100(QStringLiteral("TSupport.Destroy: Set fBuildingConnectionPoints to Nil"));
        fBuildingConnectionPoints.reset();
    }
    LogObj->dec_Counter(QStringLiteral("TSupport.Destroy"));
    fzDirection.reset();
}

void TSupport::Initialize()
{
    TAutoObject::Initialize();
    fConfigurationNumber = 0;
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("Support counter"));
    LogObj->inc_Counter(QStringLiteral("TSupport.Initialize"));
}

ComPtr<ISupportHeightCollection> TSupport::Get_InternalHeights()
{
    if (!fInternalHeights)
        fInternalHeights = com::CreateDirect<TSupportHeightCollection>();
    return fInternalHeights;
}

ComPtr<IPartCollection> TSupport::Get_PartList()
{
    if (!fPartList)
        fPartList = com::CreateDirect<TPartCollection>();
    return fPartList;
}

ComPtr<IPipe> TSupport::Get_Pipe()
{
    if (!fPipe)
        fPipe = com::CreateDirect<TPipe>();
    return fPipe;
}

ComPtr<IConnectionPointCollection> TSupport::Get_BuildingConnectionPoints()
{
    if (!fBuildingConnectionPoints)
        fBuildingConnectionPoints = com::CreateDirect<TConnectionPointCollection>();
    return fBuildingConnectionPoints;
}

} // namespace zapra::ole
