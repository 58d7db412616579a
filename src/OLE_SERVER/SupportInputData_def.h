/*
 * Holds the values a client sets before asking for a support. Each property is a plain getter and
 * setter pair over one field, with no checks and no dependence between them, so they can be
 * written in any order. The object shares its pipe, connection points and direction with the
 * client instead of copying them, so later changes to those objects show through here.
 */
#pragma once

// The support a client describes for GenerateSupport. References are handed
// out and stored as they are (none when unset); ProjectID keeps what was
// written, so a generation can use the client's project.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include <memory>

namespace zapra::ole {

class TSupportInputData : public com::TAutoObject, public virtual ISupportInputData
{
public:
    TSupportInputData();
    ~TSupportInputData() override;
    void Initialize() override;

    ComPtr<IPipe> Get_Pipe() override { return fPipe; }
    // Assigning a null pointer unsets the pipe and gives up this object's reference to the old
    // one.
    void Set_Pipe(const ComPtr<IPipe> &Value) override { fPipe = Value; }
    QString Get_HangerMarkNo() override { return fHangerMarkNo; }
    void Set_HangerMarkNo(const QString &Value) override { fHangerMarkNo = Value; }
    // The drawing number is text here, whereas TSupportDataRec stores it as a 64-bit integer, so a
    // transfer between them needs a conversion.
    QString Get_ZapraDrwNo() override { return fZapraDrwNo; }
    void Set_ZapraDrwNo(const QString &Value) override { fZapraDrwNo = Value; }
    QString Get_CustomerDrwNo() override { return fCustomerDrwNo; }
    void Set_CustomerDrwNo(const QString &Value) override { fCustomerDrwNo = Value; }
    std::int32_t Get_ConfigurationNumber() override { return fConfigurationNumber; }
    void Set_ConfigurationNumber(std::int32_t Value) override { fConfigurationNumber = Value; }
    ComPtr<IConnectionPointCollection> Get_BuildingConnectionPoints() override { return fBuildingConnectionPoints; }
    // The collection itself is shared: a point the client adds after this call is also seen
    // through Get_BuildingConnectionPoints.
    void Set_BuildingConnectionPoints(const ComPtr<IConnectionPointCollection> &Value) override
    {
        fBuildingConnectionPoints = Value;
    }
    // Unsigned here but signed in TSupportDataRec, so values above the signed 64-bit maximum do
    // not keep their value there.
    std::uint64_t Get_ProjectID() override { return fProjectID; }
    void Set_ProjectID(std::uint64_t Value) override { fProjectID = Value; }
    double Get_Trapeze2ZOffset() override { return fTrapeze2ZOffset; }
    void Set_Trapeze2ZOffset(double Value) override { fTrapeze2ZOffset = Value; }
    ComPtr<IPoint> Get_SupportxDirection() override { return fSupportxDirection; }
    void Set_SupportxDirection(const ComPtr<IPoint> &Value) override { fSupportxDirection = Value; }
    double Get_Width() override { return fWidth; }
    void Set_Width(double Value) override { fWidth = Value; }

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == ISupportInputData::IID; }

private:
    // Null until Initialize runs; the destructor relies on this to tell whether a count was taken.
    std::unique_ptr<TLogObj> LogObj;
    ComPtr<IPipe> fPipe;
    QString fHangerMarkNo;
    QString fZapraDrwNo;
    QString fCustomerDrwNo;
    // The numbers start at zero, so a getter cannot tell a property that was never set from one
    // set to zero.
    std::int32_t fConfigurationNumber = 0;
    ComPtr<IConnectionPointCollection> fBuildingConnectionPoints;
    QString fProjectDirectory; ///< never used
    double fTrapeze2ZOffset = 0;
    ComPtr<IPoint> fSupportxDirection;
    double fWidth = 0;
    std::uint64_t fProjectID = 0;
};

} // namespace zapra::ole
