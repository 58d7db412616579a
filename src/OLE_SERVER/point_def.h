#pragma once

// A point or vector of the automation interface.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include <memory>

namespace zapra::ole {

class TPoint : public com::TAutoObject, public virtual IPoint
{
public:
    TPoint();
    ~TPoint() override;
    void Initialize() override;

    double Get_X() override { return fX; }
    void Set_X(double Value) override { fX = Value; }
    double Get_Y() override { return fY; }
    void Set_Y(double Value) override { fY = Value; }
    double Get_Z() override { return fZ; }
    void Set_Z(double Value) override { fZ = Value; }

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IPoint::IID; }

private:
    double fX = 0;
    double fY = 0;
    double fZ = 0;
    std::unique_ptr<TLogObj> LogObj;
};

/// Writes X, Y and Z of a point.
void SetPoint(IPoint &point, double X, double Y, double Z);

} // namespace zapra::ole
