/*
 * Handles the start and end of a support description: Initialize takes a count on the log object,
 * and the destructor returns it and lets go of the three held references.
 */
#include "OLE_SERVER/SupportInputData_def.h"

namespace zapra::ole {

TSupportInputData::TSupportInputData() : TAutoObject(ZapraClassInfo(QStringLiteral("SupportInputData"))) {}

TSupportInputData::~TSupportInputData()
{
    // Null when Initialize never ran; there is then no count to return.
    if (LogObj)
        LogObj->dec_Counter(QStringLiteral("TSupportInputData.Destroy"));
    fPipe.reset();
    fBuildingConnectionPoints.reset();
    fSupportxDirection.reset();
}

void TSupportInputData::Initialize()
{
    TAutoObject::Initialize();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("SupportInpitData counter"));
    LogObj->inc_Counter(QStringLiteral("TSupportInputData.Initialize"));
}

} // namespace zapra::ole
