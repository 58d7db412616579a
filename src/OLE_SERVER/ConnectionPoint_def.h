#pragma once

// A connection point: position and orientation. A new one has the identity
// orientation; its coordinate system is made through the component runtime.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/point_def.h"

#include <memory>

namespace zapra::ole {

class TConnectionPoint : public com::TAutoObject, public virtual IConnectionPoint
{
public:
    TConnectionPoint();
    ~TConnectionPoint() override;
    void Initialize() override;

    double Get_X() override { return fX; }
    void Set_X(double Value) override { fX = FiniteValue(Value, "X"); }
    double Get_Y() override { return fY; }
    void Set_Y(double Value) override { fY = FiniteValue(Value, "Y"); }
    double Get_Z() override { return fZ; }
    void Set_Z(double Value) override { fZ = FiniteValue(Value, "Z"); }
    /// Absent only after a client wrote an empty reference: then a new
    /// coordinate system (axes 0) is made directly and kept.
    ComPtr<ICoorSys> Get_Orientation() override;
    void Set_Orientation(const ComPtr<ICoorSys> &Value) override { fOrientation = Value; }

protected:
    explicit TConnectionPoint(const QString &coClassName);
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IConnectionPoint::IID; }

private:
    double fX = 0;
    double fY = 0;
    double fZ = 0;
    ComPtr<ICoorSys> fOrientation;
    ComPtr<IPoint> fPosition; ///< no operation sets it
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
