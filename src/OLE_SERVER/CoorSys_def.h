#pragma once

// A coordinate system of three axis vectors; its three points are made
// through the component runtime and kept, so writes through them change it.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include <memory>

namespace zapra::ole {

class TCoorSys : public com::TAutoObject, public virtual ICoorSys
{
public:
    TCoorSys();
    ~TCoorSys() override;
    void Initialize() override;

    ComPtr<IPoint> Get_xDir() override { return fxDir; }
    ComPtr<IPoint> Get_yDir() override { return fyDir; }
    ComPtr<IPoint> Get_zDir() override { return fzDir; }

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == ICoorSys::IID; }

private:
    ComPtr<IPoint> fxDir;
    ComPtr<IPoint> fyDir;
    ComPtr<IPoint> fzDir;
    std::unique_ptr<TLogObj> LogObj;
};

/// Writes the three axes of a coordinate system, one component at a time.
void SetAxes(ICoorSys &system, double xDirX, double xDirY, double xDirZ, double yDirX, double yDirY, double yDirZ,
             double zDirX, double zDirY, double zDirZ);

} // namespace zapra::ole
