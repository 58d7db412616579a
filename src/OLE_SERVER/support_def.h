/*
 * Carries a support result from the server to a client in one object: plain fields are written
 * through the setters and read back through the getters, and neither side starts a calculation.
 * Heights and part list are reached through the getters that make them; pipe and connection points
 * can also be replaced by a setter. The z direction is a plain reference that its getter does not
 * create.
 */
#pragma once

// The support result an automation client reads: values the server sets
// through IInternalSupport, and four sub-objects made on first read and
// kept (internal heights, part list, pipe, building connection points).

#include "OLE_SERVER/InternalInterface_defs.h"
#include "OLE_SERVER/LogObj_def.h"

#include <memory>

namespace zapra::ole {

class TSupport : public com::TAutoObject, public virtual IInternalSupport
{
public:
    TSupport();
    ~TSupport() override;
    void Initialize() override;

    std::int32_t Get_ConfigurationNumber() override { return fConfigurationNumber; }
    // There is no setter for this collection, so whoever fills it works on the object returned
    // here. The same goes for Get_PartList.
    ComPtr<ISupportHeightCollection> Get_InternalHeights() override;
    ComPtr<IPartCollection> Get_PartList() override;
    std::int64_t Get_ZapraDrwNo() override { return fZapraDrwNo; }
    QString Get_HangerMarkNo() override { return fHangerMarkNo; }
    double Get_HotLoad() override { return fHotLoad; }
    bool Get_InputLoadIsHotLoad() override { return fInputLoadIsHotLoad; }
    // Creates a pipe with its starting values if none was set, so a mere read can change the
    // support.
    ComPtr<IPipe> Get_Pipe() override;
    double Get_ColdLoad() override { return fColdLoad; }
    std::int32_t Get_Height() override { return fHeight; }
    QString Get_CustomerDrawingNumber() override { return fCustomerDrawingNumber; }
    double Get_Movement3D() override { return fMovement3D; }
    double Get_PresetPosition() override { return fPresetPosition; }
    double Get_SpringRate() override { return fSpringRate; }
    std::int32_t Get_RevisionNumber() override { return fRevisionNumber; }
    double Get_Width() override { return fWidth; }
    double Get_WidthDB() override { return fWidthDB; }
    ComPtr<IConnectionPointCollection> Get_BuildingConnectionPoints() override;
    QString Get_UsedCatalog() override { return fUsedCatalog; }
    std::int32_t Get_ForceDeviation() override { return fForceDeviation; }
    double Get_DYN_LOAD_Hnormal() override { return fDYN_LOAD_Hnormal; }
    double Get_DYN_LOAD_Hemergency() override { return fDYN_LOAD_Hemergency; }
    double Get_DYN_LOAD_Hfaulted() override { return fDYN_LOAD_Hfaulted; }
    double Get_DYN_WEG_POS() override { return fDYN_WEG_POS; }
    double Get_DYN_WEG_NEG() override { return fDYN_WEG_NEG; }
    double Get_DYN_TRAVEL() override { return fDYN_TRAVEL; }
    double Get_PresetLoad() override { return fPresetLoad; }
    double Get_InputLoad() override { return fInputLoad; }
    double Get_DYN_BLOCKPOS() override { return fDYN_BLOCKPOS; }
    // Returned as stored and not made on demand: it is empty until SetzDirection is called, and a
    // caller has to allow for that.
    ComPtr<IPoint> Get_zDirection() override { return fzDirection; }

    // Belongs after Initialize, which sets this number back to 0 but leaves the other values
    // alone.
    void SetConfigurationNumber(std::int32_t Value) override { fConfigurationNumber = Value; }
    void SetHangerMarkNo(const QString &Value) override { fHangerMarkNo = Value; }
    void SetHotLoad(double Value) override { fHotLoad = Value; }
    // Input load, its flag and the hot load are independent fields: setting one does not adjust
    // the others, so each has to be set itself.
    void SetInputLoad(double Value) override { fInputLoad = Value; }
    void SetInputLoadIsHotLoad(bool Value) override { fInputLoadIsHotLoad = Value; }
    // 64 bits wide, while the other whole numbers here have 32; code that passes it on through a
    // 32-bit variable can change the number.
    void SetZapraDrwNo(std::int64_t Value) override { fZapraDrwNo = Value; }
    void SetPresetLoad(double Value) override { fPresetLoad = Value; }
    void SetColdLoad(double Value) override { fColdLoad = Value; }
    // The height is a whole number although both widths are floating point. A double passed here
    // loses its fraction, 120.7 becoming 120, so round first if that matters.
    void SetHeight(std::int32_t Value) override { fHeight = Value; }
    void SetCustomerDrawingNumber(const QString &Value) override { fCustomerDrawingNumber = Value; }
    void SetMovement3D(double Value) override { fMovement3D = Value; }
    void SetPresetPosition(double Value) override { fPresetPosition = Value; }
    void SetSpringRate(double Value) override { fSpringRate = Value; }
    void SetRevisionNumber(std::int32_t Value) override { fRevisionNumber = Value; }
    void SetWidth(double Value) override { fWidth = Value; }
    void SetWidthDB(double Value) override { fWidthDB = Value; }
    // Replaces a collection that may already have been handed out; whoever holds the old one keeps
    // it and does not see the new one. After an empty reference the next getter call makes a fresh
    // collection. SetPipe behaves alike.
    void SetBuildingConnectionPoints(const ComPtr<IConnectionPointCollection> &Value) override
    {
        fBuildingConnectionPoints = Value;
    }
    void SetPipe(const ComPtr<IPipe> &Value) override { fPipe = Value; }
    void SetUsedCatalog(const QString &Value) override { fUsedCatalog = Value; }
    void SetForceDeviation(std::int32_t Value) override { fForceDeviation = Value; }
    void SetDYN_LOAD_Hnormal(double Value) override { fDYN_LOAD_Hnormal = Value; }
    void SetDYN_LOAD_Hemergency(double Value) override { fDYN_LOAD_Hemergency = Value; }
    void SetDYN_LOAD_Hfaulted(double Value) override { fDYN_LOAD_Hfaulted = Value; }
    void SetDYN_WEG_POS(double Value) override { fDYN_WEG_POS = Value; }
    void SetDYN_WEG_NEG(double Value) override { fDYN_WEG_NEG = Value; }
    void SetDYN_TRAVEL(double Value) override { fDYN_TRAVEL = Value; }
    void SetDYN_BLOCKPOS(double Value) override { fDYN_BLOCKPOS = Value; }
    void SetzDirection(const ComPtr<IPoint> &Value) override { fzDirection = Value; }

protected:
    // One object answers to both ids, which is how the writing and the reading side share the same
    // values.
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == ISupport::IID || iid == IInternalSupport::IID;
    }

private:
    std::int32_t fConfigurationNumber = 0;
    // The getters take an empty reference as the sign that the sub-object has yet to be made, so
    // these four must start empty.
    ComPtr<ISupportHeightCollection> fInternalHeights;
    ComPtr<IPartCollection> fPartList;
    ComPtr<IPipe> fPipe;
    ComPtr<IConnectionPointCollection> fBuildingConnectionPoints;
    // Released last in the destructor, after the count has gone down.
    ComPtr<IPoint> fzDirection;
    // A 0 can be a result or a value that was never set; reading does not tell the two apart. This
    // holds for the other numbers too.
    double fColdLoad = 0;
    QString fHangerMarkNo;
    double fHotLoad = 0;
    double fInputLoad = 0;
    bool fInputLoadIsHotLoad = false;
    std::int64_t fZapraDrwNo = 0;
    double fPresetLoad = 0;
    std::int32_t fHeight = 0;
    QString fCustomerDrawingNumber;
    double fMovement3D = 0;
    double fPresetPosition = 0;
    double fSpringRate = 0;
    std::int32_t fRevisionNumber = 0;
    double fWidth = 0;
    double fWidthDB = 0;
    std::int32_t fForceDeviation = 0;
    QString fUsedCatalog;
    double fDYN_LOAD_Hnormal = 0;
    double fDYN_LOAD_Hemergency = 0;
    double fDYN_LOAD_Hfaulted = 0;
    double fDYN_WEG_POS = 0;
    double fDYN_WEG_NEG = 0;
    double fDYN_TRAVEL = 0;
    double fDYN_BLOCKPOS = 0;
    // Made by Initialize, not by the constructor; the destructor skips its logging when it is
    // missing.
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
