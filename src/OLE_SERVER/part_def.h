/*
 * Holds one part as plain values plus four point objects, with a setter for each plain value and a
 * getter for everything. Writer and reader work on the same object, through two interfaces. The
 * points have no setter here, so whoever fills one fetches it by its getter and writes the
 * coordinates into it.
 */
#pragma once

// A part of a support's positioned part list as automation clients read it.
// Clients only read; the server fills it through IInternalPart. Axes and
// position are point objects made on first read and kept.

#include "OLE_SERVER/InternalInterface_defs.h"
#include "OLE_SERVER/LogObj_def.h"

#include <memory>

namespace zapra::ole {

class TPart : public com::TAutoObject, public virtual IInternalPart
{
public:
    TPart();
    ~TPart() override;

    // A first read changes the part: PointOf puts a new point into the field. Later reads share
    // it, so coordinates written through one reference show up in the next read.
    ComPtr<IPoint> Get_xDir() override { return PointOf(fxDir); }
    ComPtr<IPoint> Get_yDir() override { return PointOf(fyDir); }
    ComPtr<IPoint> Get_zDir() override { return PointOf(fzDir); }
    QString Get_PartNo() override { return fPartNo; }
    double Get_E_Dim() override { return fE_Dim; }
    ComPtr<IPoint> Get_Position() override { return PointOf(fPosition); }
    QString Get_Description() override { return fDescription; }
    QString Get_Dimension() override { return fDimension; }
    QString Get_OrderPartNo() override { return fOrderPartNo; }
    std::int32_t Get_Z3D_KIPP() override { return fZ3D_KIPP; }
    std::int32_t Get_Z3D_DREH90() override { return fZ3D_DREH90; }
    std::int32_t Get_Z3D_UANSCHL() override { return fZ3D_UANSCHL; }
    double Get_Z3D_ROHR() override { return fZ3D_ROHR; }
    std::int32_t Get_Z3D_BRT() override { return fZ3D_BRT; }
    double Get_Z3D_X() override { return fZ3D_X; }
    double Get_Z3D_Y() override { return fZ3D_Y; }
    double Get_Z3D_Z() override { return fZ3D_Z; }
    std::int32_t Get_Z3D_LG() override { return fZ3D_LG; }
    double Get_Weight() override { return fWeight; }
    QString Get_Material() override { return fMaterial; }
    std::int32_t Get_No() override { return fNo; }

    // The setters store what they are given without a range or finiteness test, and the getter
    // returns exactly the last value set.
    void SetOrderPartNo(const QString &Value) override { fOrderPartNo = Value; }
    void SetPartNo(const QString &Value) override { fPartNo = Value; }
    void SetE_Dim(double Value) override { fE_Dim = Value; }
    void SetDescription(const QString &Value) override { fDescription = Value; }
    void SetDimension(const QString &Value) override { fDimension = Value; }
    void SetZ3D_KIPP(std::int32_t Value) override { fZ3D_KIPP = Value; }
    void SetZ3D_DREH90(std::int32_t Value) override { fZ3D_DREH90 = Value; }
    void SetZ3D_UANSCHL(std::int32_t Value) override { fZ3D_UANSCHL = Value; }
    void SetZ3D_ROHR(double Value) override { fZ3D_ROHR = Value; }
    void SetZ3D_BRT(std::int32_t Value) override { fZ3D_BRT = Value; }
    void SetZ3D_X(double Value) override { fZ3D_X = Value; }
    void SetZ3D_Y(double Value) override { fZ3D_Y = Value; }
    void SetZ3D_Z(double Value) override { fZ3D_Z = Value; }
    void SetZ3D_LG(std::int32_t Value) override { fZ3D_LG = Value; }
    void SetWeight(double Value) override { fWeight = Value; }
    void SetMaterial(const QString &Value) override { fMaterial = Value; }
    void SetNo(std::int32_t Value) override { fNo = Value; }

protected:
    /// For the variants: the coclass they serve.
    explicit TPart(const QString &coClassName);
    // A derived class that serves a further interface has to override this and keep both tests.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPart::IID || iid == IInternalPart::IID;
    }

private:
    /// The point of a field, made directly (not counted) on first read.
    ComPtr<IPoint> PointOf(ComPtr<IPoint> &field);

    QString fPartNo;
    QString fOrderPartNo;
    // Empty until the matching getter runs. The destructor clears the points one by one and logs
    // those that were made.
    ComPtr<IPoint> fxDir;
    ComPtr<IPoint> fyDir;
    ComPtr<IPoint> fzDir;
    ComPtr<IPoint> fPosition;
    // Numbers start at 0 and texts empty, so a part that is filled only partly still reads as
    // defined values.
    double fE_Dim = 0;
    QString fDescription;
    QString fDimension;
    std::int32_t fZ3D_KIPP = 0;
    std::int32_t fZ3D_DREH90 = 0;
    std::int32_t fZ3D_UANSCHL = 0;
    double fZ3D_ROHR = 0;
    std::int32_t fZ3D_BRT = 0;
    double fZ3D_X = 0;
    double fZ3D_Y = 0;
    double fZ3D_Z = 0;
    std::int32_t fZ3D_LG = 0;
    double fWeight = 0;
    QString fMaterial;
    std::int32_t fNo = 0;
    // Made in the constructor's initializer list, before the body logs, and kept for the part's
    // whole life; the destructor therefore uses it without a test.
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
