/*
 * Keeps an ordered list of part objects and turns positioned part records into new entries.
 * addPart2PartList gets an object from the part factory, copies record fields and computed values
 * into it, and appends it through Add. Reading and deleting by index share one range check.
 * Initialize creates the log object that addPart2PartList writes to, so it has to run before parts
 * are added that way.
 */
#include "OLE_SERVER/PartCollection_def.h"

#include "OLE_SERVER/OleErrors.h"
#include "OLE_SERVER/PartFactory_def.h"
#include "OLE_SERVER/point_def.h"

#include <stdexcept>

namespace zapra::ole {

TPartCollection::TPartCollection() : TAutoObject(ZapraClassInfo(QStringLiteral("PartCollection"))) {}

TPartCollection::~TPartCollection()
{
    // Without a log object Initialize has not run, so there is no counter step to take back. The
    // list is emptied before the counter goes down, so parts held only here are released first.
    if (!LogObj)
        return;
    LogObj->Log100(QStringLiteral("TPartCollection.destroy"));
    LogObj->Log100(QStringLiteral("TPartCollection.destroy: Call to fCollection.Clear"));
    fCollection.clear();
    LogObj->dec_Counter(QStringLiteral("TPartCollection.Destroy"));
}

void TPartCollection::Initialize()
{
    TAutoObject::Initialize();
    fCollection.clear();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("PartCollection counter"));
    LogObj->inc_Counter(QStringLiteral("TPartCollection.Initialize"));
}

void TPartCollection::CheckIndex(std::int32_t Index) const
{
    // Valid indexes run from 0 to size - 1; an empty list refuses every index.
    if (Index < 0 || Index >= fCollection.size())
        throw EListError(Index);
}

ComPtr<IPart> TPartCollection::Get_Item(std::int32_t Index)
{
    CheckIndex(Index);
    // The list stores the internal interface with the setters; callers get the IPart interface
    // queried from the same entry.
    return com::QueryInterface<IPart>(fCollection[Index]);
}

std::int32_t TPartCollection::Add(const ComPtr<IInternalPart> &Part)
{
    fCollection.append(Part);
    return static_cast<std::int32_t>(fCollection.size() - 1);
}

void TPartCollection::Delete(std::int32_t Index)
{
    CheckIndex(Index);
    // Later parts move down by one, so indexes that Add returned for them no longer fit.
    fCollection.removeAt(Index);
}

void TPartCollection::addPart2PartList(const T_BTLE_rec &Rec, double xPos, double yPos, double zPos, double xDirX,
                                       double xDirY, double xDirZ, double yDirX, double yDirY, double yDirZ,
                                       double zDirX, double zDirY, double zDirZ, double E_Dim, double Length,
                                       double Width, double DB_Width, double Preset, double ActTrvl)
{
    // Everything is set on the new part before it joins the list: a failure
    // on the way leaves the list as it was and releases the part.
    const ComPtr<IInternalPart> part = CreatePartForNumber(Rec.Z3D_BTL);
    part->SetOrderPartNo(Rec.OrderTyp);
    // This replaces the number the factory stored. The class was chosen from Z3D_BTL, while the
    // part reports Typ.
    part->SetPartNo(Rec.Typ);
    part->SetDescription(Rec.Description);
    part->SetDimension(Rec.Dimension);

    LogObj->Log100(QStringLiteral("addPart2PartList: Setting Part.Position"));
    const ComPtr<IPoint> position = part->Get_Position();
    position->Set_X(xPos);
    position->Set_Y(yPos);
    bool withEDim = false;
    if (Rec.Typ.startsWith(QLatin1String("29"))) {
        // The fourth character is read directly: a shorter type is a range error.
        if (Rec.Typ.size() < 4)
            throw std::out_of_range(
                QStringLiteral("Range check error: type \"%1\" has no fourth character").arg(Rec.Typ).toStdString());
        withEDim = Rec.Typ.at(3) == QLatin1Char('9');
    }
    // For a type such as "2919" the position is raised by E_Dim: zPos 1000 and E_Dim 50 give 1050.
    // With "2911", or a type not beginning with 29, it stays 1000.
    position->Set_Z(withEDim ? zPos + E_Dim : zPos);
    LogObj->Log100(QStringLiteral("addPart2PartList: Setting Part.XDir"));
    SetPoint(*part->Get_xDir(), xDirX, xDirY, xDirZ);
    LogObj->Log100(QStringLiteral("addPart2PartList: Setting Part.YDir"));
    SetPoint(*part->Get_yDir(), yDirX, yDirY, yDirZ);
    LogObj->Log100(QStringLiteral("addPart2PartList: Setting Part.ZDir"));
    SetPoint(*part->Get_zDir(), zDirX, zDirY, zDirZ);

    part->SetE_Dim(E_Dim);
    part->SetZ3D_KIPP(Rec.Z3D_KIPP);
    part->SetZ3D_DREH90(Rec.Z3D_DREH90);
    part->SetZ3D_UANSCHL(Rec.Z3D_UANSCHL);
    part->SetZ3D_ROHR(Rec.Z3D_ROHR);
    part->SetZ3D_BRT(Rec.Z3D_BRT);
    part->SetZ3D_X(Rec.Z3D_X);
    part->SetZ3D_Y(Rec.Z3D_Y_ORG);
    part->SetZ3D_Z(Rec.Z3D_Z_ORG);
    part->SetZ3D_LG(Rec.Z3D_LG);
    part->SetMaterial(Rec.Material);
    part->SetNo(Rec.No);
    part->SetWeight(Rec.Weight);

    // The class made by the factory decides which of the following values are kept: a query that
    // yields nothing skips its value. The queries are independent, so a part with preset and
    // actual travel receives both.
    if (const auto withActTrvl = com::QueryInterface<IInternalPartWithActTrvl>(part))
        withActTrvl->SetActTrvl(ActTrvl);
    if (const auto withWidth = com::QueryInterface<IInternalPartWithWidth>(part)) {
        // A width in the record takes precedence and 0 stands for none: Z3D_BRT 200 with Width 150
        // gives 200, Z3D_BRT 0 gives 150. DB_Width follows the same rule.
        withWidth->SetWidth(Rec.Z3D_BRT != 0 ? static_cast<double>(Rec.Z3D_BRT) : Width);
        withWidth->SetDB_Width(Rec.Z3D_BRT_DB != 0 ? static_cast<double>(Rec.Z3D_BRT_DB) : DB_Width);
    }
    if (const auto withPreset = com::QueryInterface<IInternalPartWithPreset>(part))
        withPreset->SetPreset(Preset);
    if (const auto withLength = com::QueryInterface<IInternalPartWithLength>(part))
        withLength->SetLength(Length);
    if (const auto withLug = com::QueryInterface<IInternalPartWithBottomLug>(part))
        withLug->SetWithLug(Rec.Z3D_UANSCHL == 1);
    Add(part);
}

} // namespace zapra::ole
