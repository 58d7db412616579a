/*
 * Makes, counts and releases a pipe. Initialize sets up the log object that Get_Orientation and
 * the destructor use, so it has to run before a client reads the orientation. Orientation and
 * movement are created at the first read unless a client has set them, then kept.
 */
#include "OLE_SERVER/pipe_def.h"

#include "OLE_SERVER/CoorSys_def.h"
#include "OLE_SERVER/point_def.h"

namespace zapra::ole {

TPipe::TPipe() : TAutoObject(ZapraClassInfo(QStringLiteral("Pipe"))) {}

TPipe::~TPipe()
{
    // Without Initialize nothing was counted, so there is nothing to count down; the references
    // are then released with the members.
    if (!LogObj)
        return;
    // A release that fails is logged and destruction goes on (an exception
    // cannot leave a destructor here).
    const auto release = [this](auto &reference) {
        try {
            reference.reset();
        } catch (const std::exception &e) {
            LogObj->Log100(QString::fromUtf8(e.what()));
        } catch (...) {
            LogObj->Log100(QStringLiteral("Unknown exception"));
        }
    };
    LogObj->Log100(QStringLiteral("TPipe.Destroy - Start"));
    LogObj->Log100(QStringLiteral("TPipe.Destroy: Release fMovement and Set to Nil"));
    release(fMovement);
    LogObj->Log100(QStringLiteral("TPipe.Destroy: Release fOrientation and Set to Nil"));
    release(fOrientation);
    LogObj->dec_Counter(QStringLiteral("TPipe.Destroy - End"));
}

void TPipe::Initialize()
{
    TAutoObject::Initialize();
    // A repeated call keeps the existing log object.
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("Pipe counter"));
    LogObj->inc_Counter(QStringLiteral("TPipe.Initialize"));
}

ComPtr<ICoorSys> TPipe::Get_Orientation()
{
    if (!fOrientation) {
        LogObj->Log100(QStringLiteral("TPipe.Get_Orientation - TCoorSys.Create"));
        fOrientation = com::CreateDirect<TCoorSys>();
    }
    return fOrientation;
}

ComPtr<IPoint> TPipe::Get_Movement()
{
    if (!fMovement)
        fMovement = com::CreateDirect<TPoint>();
    return fMovement;
}

} // namespace zapra::ole
