/*
 * Stores the pipe data a client writes and returns it on request. Numbers pass through FiniteValue
 * before they reach a field, while the two object references and the flag are stored as given.
 */
#pragma once

// The pipe of a support: centre point, orientation, movement and design
// values kept exactly as the client gave them (a text stays a text).

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "OLE_SERVER/point_def.h"

#include <memory>

namespace zapra::ole {

class TPipe : public com::TAutoObject, public virtual IPipe
{
public:
    TPipe();
    ~TPipe() override;
    void Initialize() override;

    double Get_X() override { return fX; }
    // FiniteValue throws before the assignment takes place, so a refused NaN or infinity leaves
    // the previous coordinate standing.
    void Set_X(double Value) override { fX = FiniteValue(Value, "X"); }
    double Get_Y() override { return fY; }
    void Set_Y(double Value) override { fY = FiniteValue(Value, "Y"); }
    double Get_Z() override { return fZ; }
    void Set_Z(double Value) override { fZ = FiniteValue(Value, "Z"); }
    ComPtr<ICoorSys> Get_Orientation() override;
    // An empty reference is accepted too; the next Get_Orientation then creates a new coordinate
    // system in its place. Set_Movement works the same way.
    void Set_Orientation(const ComPtr<ICoorSys> &Value) override { fOrientation = Value; }
    QVariant Get_Diameter() override { return fDiameter; }
    void Set_Diameter(const QVariant &Value) override { fDiameter = FiniteValue(Value, "Diameter"); }
    QVariant Get_Temperature() override { return fTemperature; }
    void Set_Temperature(const QVariant &Value) override { fTemperature = FiniteValue(Value, "Temperature"); }
    QVariant Get_Insulation() override { return fInsulation; }
    void Set_Insulation(const QVariant &Value) override { fInsulation = FiniteValue(Value, "Insulation"); }
    ComPtr<IPoint> Get_Movement() override;
    void Set_Movement(const ComPtr<IPoint> &Value) override { fMovement = Value; }
    QVariant Get_Load() override { return fLoad; }
    void Set_Load(const QVariant &Value) override { fLoad = FiniteValue(Value, "Load"); }
    bool Get_IsHotLoad() override { return fIsHotLoad; }
    void Set_IsHotLoad(bool Value) override { fIsHotLoad = Value; }

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IPipe::IID; }

private:
    double fX = 0;
    double fY = 0;
    double fZ = 0;
    // An invalid variant until set, which lets a reader tell a value never given from a given 0.
    QVariant fDiameter;
    QVariant fInsulation;
    QVariant fTemperature;
    bool fIsHotLoad = false;
    QVariant fLoad;
    ComPtr<IPoint> fMovement;
    ComPtr<ICoorSys> fOrientation;
    // Empty until Initialize has run; the destructor tests for that.
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
