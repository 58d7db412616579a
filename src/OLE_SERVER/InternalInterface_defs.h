/*
 * Declares pure virtual setters with which the server writes values into supports, parts and
 * drawing list entries, and the calls that fill the lists holding them. Inheritance from the
 * public interfaces is virtual, so an object that combines several of these shares one copy of a
 * common virtual base. Every interface carries its own id, and an implementing class must answer
 * to it in its own interface check.
 */
#pragma once

// Internal interfaces: never in the type library, never handed to clients.
// The server fills its result objects through them. Each extends its public
// interface, so one object serves both; the setters follow the public
// members. Plain calls: no dispatch, no exception guard.

#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "common/T_BTLE_rec.h"

namespace zapra::ole {

using zapra::T_BTLE_rec;

// A class stays abstract until it defines every setter below, so adding one here means changing
// each implementation.
class IInternalSupport : public virtual ISupport
{
public:
    static constexpr QUuid IID = Guid("{8BD61DCA-285D-4D38-8C37-862BE979217C}");
    virtual void SetConfigurationNumber(std::int32_t Value) = 0;
    virtual void SetHangerMarkNo(const QString &Value) = 0;
    virtual void SetHotLoad(double Value) = 0;
    virtual void SetInputLoad(double Value) = 0;
    virtual void SetInputLoadIsHotLoad(bool Value) = 0;
    // Signed here, whereas the drawing list holds its number key as unsigned 64-bit; a negative
    // value would turn into a very large one when converted.
    virtual void SetZapraDrwNo(std::int64_t Value) = 0;
    virtual void SetPresetLoad(double Value) = 0;
    virtual void SetColdLoad(double Value) = 0;
    // A whole number, unlike the width: a double of 12.7 passed here arrives as 12.
    virtual void SetHeight(std::int32_t Value) = 0;
    virtual void SetCustomerDrawingNumber(const QString &Value) = 0;
    virtual void SetMovement3D(double Value) = 0;
    virtual void SetPresetPosition(double Value) = 0;
    virtual void SetSpringRate(double Value) = 0;
    virtual void SetRevisionNumber(std::int32_t Value) = 0;
    virtual void SetWidth(double Value) = 0;
    virtual void SetWidthDB(double Value) = 0;
    // Hands over a reference to a whole collection, not single points.
    virtual void SetBuildingConnectionPoints(const ComPtr<IConnectionPointCollection> &Value) = 0;
    virtual void SetPipe(const ComPtr<IPipe> &Value) = 0;
    virtual void SetUsedCatalog(const QString &Value) = 0;
    // Also a whole number, so a fraction is lost on the way in.
    virtual void SetForceDeviation(std::int32_t Value) = 0;
    virtual void SetDYN_LOAD_Hnormal(double Value) = 0;
    virtual void SetDYN_LOAD_Hemergency(double Value) = 0;
    virtual void SetDYN_LOAD_Hfaulted(double Value) = 0;
    virtual void SetDYN_WEG_POS(double Value) = 0;
    virtual void SetDYN_WEG_NEG(double Value) = 0;
    virtual void SetDYN_TRAVEL(double Value) = 0;
    virtual void SetDYN_BLOCKPOS(double Value) = 0;
    virtual void SetzDirection(const ComPtr<IPoint> &Value) = 0;
};

// The part list's Add accepts this type, so a part needs this interface to be appended that way.
class IInternalPart : public virtual IPart
{
public:
    static constexpr QUuid IID = Guid("{67E2FE15-4EF2-44C8-808F-5F826BA857AE}");
    virtual void SetOrderPartNo(const QString &Value) = 0;
    virtual void SetPartNo(const QString &Value) = 0;
    virtual void SetE_Dim(double Value) = 0;
    virtual void SetDescription(const QString &Value) = 0;
    virtual void SetDimension(const QString &Value) = 0;
    virtual void SetZ3D_KIPP(std::int32_t Value) = 0;
    virtual void SetZ3D_DREH90(std::int32_t Value) = 0;
    virtual void SetZ3D_UANSCHL(std::int32_t Value) = 0;
    // The Z3D values differ in type: ROHR, X, Y and Z are double, the others 32-bit integers,
    // where 2.9 would become 2.
    virtual void SetZ3D_ROHR(double Value) = 0;
    virtual void SetZ3D_BRT(std::int32_t Value) = 0;
    virtual void SetZ3D_X(double Value) = 0;
    virtual void SetZ3D_Y(double Value) = 0;
    virtual void SetZ3D_Z(double Value) = 0;
    virtual void SetZ3D_LG(std::int32_t Value) = 0;
    virtual void SetWeight(double Value) = 0;
    virtual void SetMaterial(const QString &Value) = 0;
    virtual void SetNo(std::int32_t Value) = 0;
};

// Not derived from IInternalPart, so a reference of that type does not offer SetPreset; this
// interface has to be obtained from the object first.
class IInternalPartWithPreset : public virtual IPartWithPreset
{
public:
    static constexpr QUuid IID = Guid("{C75C0386-A2C1-42A6-9324-B50466EA775E}");
    virtual void SetPreset(double Value) = 0;
};

// Kept apart from the preset, so a part can offer either value without the other.
class IInternalPartWithActTrvl : public virtual IPartWithActTrvl
{
public:
    static constexpr QUuid IID = Guid("{E00382A6-9508-4EE6-B3C2-8465C7044605}");
    virtual void SetActTrvl(double Value) = 0;
};

// Both widths belong together here: a class that takes on this interface must define both setters.
class IInternalPartWithWidth : public virtual IPartWithWidth
{
public:
    static constexpr QUuid IID = Guid("{C554A5F7-FBE2-4B95-AB8D-7D6C22B9FC21}");
    virtual void SetWidth(double Value) = 0;
    virtual void SetDB_Width(double Value) = 0;
};

class IInternalPartWithLength : public virtual IPartWithLength
{
public:
    static constexpr QUuid IID = Guid("{4D24B100-F65A-4F19-8908-F128A6AE8D89}");
    virtual void SetLength(double Value) = 0;
};

// The lug flag is not among the eighteen numbers of addPart2PartList, so it cannot be passed as
// one of them.
class IInternalPartWithBottomLug : public virtual IPartWithBottomLug
{
public:
    static constexpr QUuid IID = Guid("{846A5273-6423-4E56-8173-EA0012590CA6}");
    virtual void SetWithLug(bool Value) = 0;
};

// A caller that needs the index of the new entry uses Add, since addPart2PartList returns nothing.
// The latter takes 3 position values, 9 axis components and 6 part values, 18 doubles in a row, so
// the compiler does not notice two that are swapped.
class IInternalPartCollection : public virtual IPartCollection
{
public:
    static constexpr QUuid IID = Guid("{02CC2060-0E5D-4829-A5F8-07D82499237D}");
    virtual void Clear() = 0;
    /// Appends a part and returns its index.
    virtual std::int32_t Add(const ComPtr<IInternalPart> &Part) = 0;
    /// Builds and appends the part object of one positioned part; the
    /// eighteen values are placed by the caller.
    virtual void addPart2PartList(const T_BTLE_rec &Rec, double xPos, double yPos, double zPos, double xDirX,
                                  double xDirY, double xDirZ, double yDirX, double yDirY, double yDirZ, double zDirX,
                                  double zDirY, double zDirZ, double E_Dim, double Length, double Width,
                                  double DB_Width, double Preset, double ActTrvl) = 0;
    virtual void Delete(std::int32_t Index) = 0;
};

class IInternalDrawingListItem : public virtual IDrawingListItem
{
public:
    // Hides the id of the public interface, so an implementation compares against both, as
    // TDrawingListItem does.
    static constexpr QUuid IID = Guid("{04F59CDC-BE4F-44FE-B4A4-D0194D8FAD23}");
    virtual void SetZapraDrwNoInt(std::uint64_t Value) = 0;
    virtual void SetZapraDrwNoStr(const QString &Value) = 0;
    virtual void SetHangerMark(const QString &Value) = 0;
};

class IInternalDrawingList : public virtual IDrawingList
{
public:
    static constexpr QUuid IID = Guid("{CD99BCC1-D104-4882-B15F-4F8B97A9D90F}");
    // Takes the public item type, so the list does not depend on the setters of its entries.
    virtual void Add(const ComPtr<IDrawingListItem> &Item) = 0;
    // The order is mark, text, key, the reverse of the order in which the setters run. Mark and
    // text are both strings, so swapping them still compiles.
    virtual void AddItem(const QString &HangerMark, const QString &ZapraDrwNoStr, std::uint64_t ZapraDrwNoInt) = 0;
    virtual void Clear() = 0;
    /// Does nothing.
    virtual void Reserved() = 0;
};

} // namespace zapra::ole
