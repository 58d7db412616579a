#pragma once

// A point or vector of the automation interface.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include <memory>

namespace zapra::ole {

/// `value` when it is a finite number; NaN and the infinities are refused
/// with the invalid-argument error naming the property: a coordinate or
/// length that is no number would only fail later, far from its cause.
double FiniteValue(double value, const char *property);
/// The same for a value given as a variant: only a number in it is checked.
const QVariant &FiniteValue(const QVariant &value, const char *property);

class TPoint : public com::TAutoObject, public virtual IPoint
{
public:
    TPoint();
    ~TPoint() override;
    void Initialize() override;

    double Get_X() override { return fX; }
    void Set_X(double Value) override { fX = FiniteValue(Value, "X"); }
    double Get_Y() override { return fY; }
    void Set_Y(double Value) override { fY = FiniteValue(Value, "Y"); }
    double Get_Z() override { return fZ; }
    void Set_Z(double Value) override { fZ = FiniteValue(Value, "Z"); }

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
