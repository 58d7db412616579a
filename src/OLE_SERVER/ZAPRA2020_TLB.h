/*
 * Declares the contract between the COM server and its clients: GUIDs for the library and its
 * coclasses, and abstract interfaces that carry their own IIDs. A client starts at IApplication,
 * which hands out an ISupport or an IDrawingList; from a support it moves on to the part list, the
 * pipe and the building connection points, passed as ComPtr references. Extra properties of a part
 * sit in interfaces derived from IPart and are reached by QueryInterface, whose result has to be
 * tested for null. Clients rely on the GUIDs and on the member order, so neither may change for an
 * interface in use.
 */
#pragma once

// The type library ZAPRA2020 10.0: identifiers, the 24 dual interfaces as
// C++ classes (members in function-table order, getter before setter) and
// the one table that describes them for dispatch.

#include "platform/com/AutoObject.h"

#include <cstdint>

namespace zapra::ole {

using com::ComPtr;
using com::Guid;
using com::IDispatch;

// COM looks up a registered type library by GUID and version together, so these two numbers and
// the GUID below form one identity.
inline constexpr int LIBID_ZAPRA2020_MajorVersion = 10;
inline constexpr int LIBID_ZAPRA2020_MinorVersion = 0;
inline constexpr QUuid LIBID_ZAPRA2020 = Guid("{3907999E-29A1-4FB4-BCB7-497260C462F3}");

// A coclass GUID names the object a client creates, an IID names an interface that an object
// answers to. The two are separate values even for one concept: CLASS_Point and IPoint::IID cannot
// stand in for each other.
inline constexpr QUuid CLASS_PartCollection = Guid("{783EB29D-75E6-4FAD-9C10-BF3103A2E2CE}");
inline constexpr QUuid CLASS_Point = Guid("{75529BE1-166B-4077-9F34-5802EB5A36FC}");
inline constexpr QUuid CLASS_CoorSys = Guid("{10E34874-3343-4380-AAD2-9EB3879D389F}");
inline constexpr QUuid CLASS_ConnectionPoint = Guid("{CFDDF6D1-9904-4E6C-911B-B539609F9726}");
inline constexpr QUuid CLASS_ConnectionPointCollection = Guid("{8AA9938C-41B0-4C84-B1A8-AF6EBD4C6244}");
inline constexpr QUuid CLASS_Pipe = Guid("{6625CC5F-849C-4073-86BE-97C3D1951143}");
inline constexpr QUuid CLASS_SupportHeightCollection = Guid("{4011B0A0-6DC5-4BF7-9262-A231AB8D43D1}");
inline constexpr QUuid CLASS_Application = Guid("{F373AD98-33C1-46F9-B230-C352E5516F7B}");
inline constexpr QUuid CLASS_DegreeOfFreedom = Guid("{8F881C62-2929-4373-A3A9-8111621E6984}");
inline constexpr QUuid CLASS_PartWithWidth = Guid("{B81B5337-9614-45FC-8FC2-255A283AEE64}");
inline constexpr QUuid CLASS_PartWithLength = Guid("{299F0B51-D0EE-45BE-ADC8-5DA0687AFB30}");
inline constexpr QUuid CLASS_PartWithPreset = Guid("{7917ACCC-71D0-42E3-BBFA-BDE66E34780B}");
inline constexpr QUuid CLASS_Part = Guid("{9D809827-35CB-40CA-BF22-C73A43A19775}");
inline constexpr QUuid CLASS_PartWithActTrvl = Guid("{34918DC4-CD24-4DC1-9CA0-9A9AC2FED0EE}");
inline constexpr QUuid CLASS_BuildingConnectionPoint = Guid("{27243906-EDA0-4027-B8C1-0BE252E6A796}");
inline constexpr QUuid CLASS_PartWithPresetAndActTrvl = Guid("{022E78C7-AB5E-43F2-9FE6-9EAC4F9C08D9}");
inline constexpr QUuid CLASS_PartWithWidthAndPreset = Guid("{973BCB85-7BF5-47FD-8387-57DDB12DBCB8}");
inline constexpr QUuid CLASS_Debug = Guid("{4C4DF2CA-40BE-4677-9260-CE46E90EC245}");
inline constexpr QUuid CLASS_PartWithBottomLug = Guid("{975542AE-BA5E-48CB-AAB7-7969F9272571}");
inline constexpr QUuid CLASS_PartWithLengthAndBottomLug = Guid("{0006C847-353D-4636-87D2-882223AF4448}");
inline constexpr QUuid CLASS_SupportInputData = Guid("{3C845FD7-A680-4A69-9837-B1243E3CD3D6}");
inline constexpr QUuid CLASS_Support = Guid("{9A83383A-0180-4281-9C0E-0360ED121399}");
inline constexpr QUuid CLASS_DrawingListItem = Guid("{4A160A82-2468-4D59-A93A-9D8B3AD86F2C}");
inline constexpr QUuid CLASS_DrawingList = Guid("{8F3D2919-263A-4051-AB85-F46D70D6A421}");

// The interfaces refer to one another before their definitions, as IPartCollection does when it
// returns a ComPtr to IPart. Naming the classes here is enough for such declarations; calling a
// member needs the full definition further down.
class IPart;
class IPoint;
class ICoorSys;
class IConnectionPoint;
class IPipe;
class ISupport;
class IDrawingList;
class IDrawingListItem;

// Indexes run from 0 to Get_ItemCount() - 1, which is how LogPartList walks the list: with three
// parts it asks for 0, 1 and 2.
class IPartCollection : public virtual IDispatch
{
public:
    // Every interface declares an IID of its own. In a derived interface it hides the inherited
    // one; if it were left out, the name IID would still compile there but silently mean the base
    // interface.
    static constexpr QUuid IID = Guid("{3F61CF20-B121-47B7-A061-FAFC51FE628D}");
    virtual ComPtr<IPart> Get_Item(std::int32_t Index) = 0;
    virtual std::int32_t Get_ItemCount() = 0;
};

// Three doubles that serve for more than places: the axes of ICoorSys, the Movement of IPipe and
// the rotation of IDegreeOfFreedom come as an IPoint too. What X, Y and Z mean depends on the
// getter that returned the object.
class IPoint : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{B4545B5A-1FAA-4A91-86C1-1B40FB6585FD}");
    virtual double Get_X() = 0;
    virtual void Set_X(double Value) = 0;
    virtual double Get_Y() = 0;
    virtual void Set_Y(double Value) = 0;
    virtual double Get_Z() = 0;
    virtual void Set_Z(double Value) = 0;
};

// The axes have getters but no setters, so an axis object cannot be exchanged through this
// interface. IPart derives from it, which lets a caller read a part's directions straight from the
// part.
class ICoorSys : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{0674A71B-6152-4E24-AEC7-2E4F71C209DB}");
    virtual ComPtr<IPoint> Get_xDir() = 0;
    virtual ComPtr<IPoint> Get_yDir() = 0;
    virtual ComPtr<IPoint> Get_zDir() = 0;
};

// Adds an orientation to the X, Y and Z inherited from IPoint, so a connection point can be passed
// wherever a plain point is expected.
class IConnectionPoint : public virtual IPoint
{
public:
    static constexpr QUuid IID = Guid("{E52AA14C-4475-4D02-8A9E-3A7FE3192D60}");
    virtual ComPtr<ICoorSys> Get_Orientation() = 0;
    virtual void Set_Orientation(const ComPtr<ICoorSys> &Value) = 0;
};

class IConnectionPointCollection : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{F0155E92-B113-4EA3-9F6A-81662748CE62}");
    // Here the count stands before Get_Item, while IPartCollection has them the other way round.
    // The order belongs to the binary contract of each interface, so the two must not be brought
    // into line.
    virtual std::int32_t Get_ItemCount() = 0;
    virtual ComPtr<IConnectionPoint> Get_Item(std::int32_t Index) = 0;
    virtual void Add(double X, double Y, double Z) = 0;
    virtual void Delete(std::int32_t Index) = 0;
    virtual void Clear() = 0;
    // Twelve numbers in four groups of three: the position, then the x, y and z axes, each as X,
    // Y, Z. For axes parallel to the global ones the last nine are 1, 0, 0, 0, 1, 0, 0, 0, 1.
    virtual void AddWithOri(double X, double Y, double Z, double xDirX, double xDirY, double xDirZ, double yDirX,
                            double yDirY, double yDirZ, double zDirX, double zDirY, double zDirZ) = 0;
    // The parameter type also admits the interfaces derived from IConnectionPoint, so an
    // IBuildingConnectionPoint can go into the same collection along with its structure details.
    virtual void AddPoint(const ComPtr<IConnectionPoint> &NewPoint) = 0;
};

// Inherits position and orientation from IConnectionPoint, so the pipe is itself a connection
// point and needs no separate member for its location.
class IPipe : public virtual IConnectionPoint
{
public:
    static constexpr QUuid IID = Guid("{E283056C-D338-43A0-AD34-1B29945A7FEB}");
    // Diameter, temperature, insulation and load travel as variants, so the type of the value is
    // not fixed by the signature; code that reads one has to check what it holds before converting
    // it.
    virtual QVariant Get_Diameter() = 0;
    virtual void Set_Diameter(const QVariant &Value) = 0;
    virtual QVariant Get_Temperature() = 0;
    virtual void Set_Temperature(const QVariant &Value) = 0;
    virtual QVariant Get_Insulation() = 0;
    virtual void Set_Insulation(const QVariant &Value) = 0;
    virtual ComPtr<IPoint> Get_Movement() = 0;
    virtual void Set_Movement(const ComPtr<IPoint> &Value) = 0;
    virtual QVariant Get_Load() = 0;
    virtual void Set_Load(const QVariant &Value) = 0;
    virtual bool Get_IsHotLoad() = 0;
    virtual void Set_IsHotLoad(bool Value) = 0;
};

// The items are bare doubles, not objects: Get_Item returns a copy, and there is no setter, so a
// value is changed by deleting it and adding another.
class ISupportHeightCollection : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{133DD21A-4FEE-476B-A884-66A24AA2FD69}");
    virtual std::int32_t Get_ItemCount() = 0;
    virtual double Get_Item(std::int32_t Index) = 0;
    virtual void Clear() = 0;
    virtual void Add(double Value) = 0;
    virtual void Delete(std::int32_t Index) = 0;
};

class IApplication : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{DA794DCA-11E6-4EB3-BBAC-76A40F7FD2D8}");
    // Needs a hanger mark or a drawing number; an empty mark and a number of 0 count as not given,
    // and ProjectID 0 stands for the current project. The result is null when no single support
    // matches, so it must be tested before use.
    virtual ComPtr<ISupport> GetSupportDetails(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                               std::uint64_t ZapraDrwNo) = 0;
    virtual QString Get_Version() = 0;
    // The list comes back through the reference parameter. A project without supports yields an
    // empty list rather than null.
    virtual void getDrawingList(std::uint64_t ProjectID, ComPtr<IDrawingList> &DrawingList) = 0;
    // Hands out the number and text stored by the last failing call: 1 for missing search values,
    // 2 for nothing found, 3 for more than one match, 99 for a failed deletion. Ask after a call
    // has reported failure, since a successful lookup or deletion does not touch the pair.
    virtual void GetLastError(std::int32_t &ErrorNo, QString &ErrorMsg) = 0;
    virtual ComPtr<ISupport> GenerateSupport(const QVariant &SupData) = 0;
    // Returns 0 on success and otherwise the same number that GetLastError reports, so a caller
    // can branch on the result without a second call.
    virtual std::int32_t DeleteSupport(std::uint64_t ProjectID, const QString &HangerMarkNo,
                                       std::uint64_t ZapraDrwNo) = 0;
};

class IDegreeOfFreedom : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{48126250-36E8-4E10-87D5-6E49170C8E9F}");
    virtual ComPtr<IPoint> Get_Translation() = 0;
    virtual ComPtr<IPoint> Get_Rotation() = 0;
};

// A part is its own coordinate system: the directions are inherited from ICoorSys, while the place
// comes separately from Get_Position. The derived interfaces below add properties that not every
// part has.
class IPart : public virtual ICoorSys
{
public:
    static constexpr QUuid IID = Guid("{4A6D38DD-3D22-4160-9610-3BFE7A5030F5}");
    virtual QString Get_PartNo() = 0;
    virtual double Get_E_Dim() = 0;
    virtual ComPtr<IPoint> Get_Position() = 0;
    virtual QString Get_Description() = 0;
    virtual QString Get_Dimension() = 0;
    virtual QString Get_OrderPartNo() = 0;
    virtual std::int32_t Get_Z3D_KIPP() = 0;
    virtual std::int32_t Get_Z3D_DREH90() = 0;
    virtual std::int32_t Get_Z3D_UANSCHL() = 0;
    // A double among mostly integer Z3D values; LogPartList cuts it to a whole number for its
    // column, so 60.3 appears there as 60.
    virtual double Get_Z3D_ROHR() = 0;
    virtual std::int32_t Get_Z3D_BRT() = 0;
    virtual double Get_Z3D_X() = 0;
    virtual double Get_Z3D_Y() = 0;
    virtual double Get_Z3D_Z() = 0;
    virtual std::int32_t Get_Z3D_LG() = 0;
    virtual double Get_Weight() = 0;
    virtual QString Get_Material() = 0;
    virtual std::int32_t Get_No() = 0;
};

class IPartWithPreset : public virtual IPart
{
public:
    static constexpr QUuid IID = Guid("{58F91FDC-54AA-4EF3-8F05-4A8720E9F932}");
    virtual double Get_Preset() = 0;
};

// The part interfaces derive virtually, so a class implementing several of them holds one IPart
// and one IDispatch, and a conversion to either stays unambiguous. The price is that static_cast
// cannot go from such a base down to a derived interface; use QueryInterface.
class IPartWithWidth : public virtual IPart
{
public:
    static constexpr QUuid IID = Guid("{34AFACD0-BE30-48C7-9906-367D76C95A51}");
    virtual double Get_Width() = 0;
    // A second width beside Get_Width. LogPartList prints the two in neighbouring columns, so
    // neither may be dropped in favour of the other.
    virtual double Get_DB_Width() = 0;
};

class IPartWithLength : public virtual IPart
{
public:
    static constexpr QUuid IID = Guid("{FAA87190-83B2-456A-B9F9-FA8DD552DF2F}");
    virtual double Get_Length() = 0;
};

class IPartWithActTrvl : public virtual IPart
{
public:
    static constexpr QUuid IID = Guid("{5A7A8560-9F9B-48CD-A7A1-80834876113C}");
    virtual double Get_ActTrvl() = 0;
};

// Extends IPartWithPreset and declares Get_ActTrvl itself. It is no IPartWithActTrvl by type,
// although the member has the same name and signature; the two have different IIDs and must be
// asked for separately.
class IPartWithPresetAndActTrvl : public virtual IPartWithPreset
{
public:
    static constexpr QUuid IID = Guid("{E22461CF-9354-4C6D-9637-08023331D84A}");
    virtual double Get_ActTrvl() = 0;
};

// Built on the width interface, with Get_Preset declared afresh. A pointer to it converts to
// IPartWithWidth, but not to IPartWithPreset.
class IPartWithWidthAndPreset : public virtual IPartWithWidth
{
public:
    static constexpr QUuid IID = Guid("{C84D5D23-B4E0-4280-A3DC-488D6533F7AC}");
    virtual double Get_Preset() = 0;
};

class IPartWithBottomLug : public virtual IPart
{
public:
    static constexpr QUuid IID = Guid("{0CC6F704-978E-4A89-A7EB-C0558D38E243}");
    virtual bool Get_WithLug() = 0;
};

// Follows the same pattern: the length is inherited and Get_WithLug is declared here, so this
// interface does not convert to IPartWithBottomLug.
class IPartWithLengthAndBottomLug : public virtual IPartWithLength
{
public:
    static constexpr QUuid IID = Guid("{2FEC2899-2D47-425A-BE28-5FFFB833AC6C}");
    virtual bool Get_WithLug() = 0;
};

// A connection point that also describes what it is fastened to. The structure details are a
// variant, so their inner form is not settled by this declaration.
class IBuildingConnectionPoint : public virtual IConnectionPoint
{
public:
    static constexpr QUuid IID = Guid("{AE61535D-BC8B-4753-8746-4A733F7D14E0}");
    virtual QVariant Get_StructureDetails() = 0;
    virtual void Set_StructureDetails(const QVariant &Value) = 0;
    virtual QString Get_Beam() = 0;
    virtual void Set_Beam(const QString &Value) = 0;
    virtual std::int32_t Get_ConnectionPartType() = 0;
    virtual void Set_ConnectionPartType(std::int32_t Value) = 0;
};

class IDebug : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{5623FE38-6D92-4B94-91F3-960C871F3251}");
    virtual QString Get_LogFileName() = 0;
    virtual void Set_LogFileName(const QString &Value) = 0;
    virtual std::int32_t Get_LogLevel() = 0;
    virtual void Set_LogLevel(std::int32_t Value) = 0;
    virtual bool Get_OverrideLogFile() = 0;
    virtual void Set_OverrideLogFile(bool Value) = 0;
};

class IConnectionPointCollection;

// The writable counterpart of ISupport: what a client fills in has getters and setters here,
// whereas ISupport offers results through getters alone.
class ISupportInputData : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{A38A1299-96E8-4F4F-9EC3-6A0711E86532}");
    virtual ComPtr<IPipe> Get_Pipe() = 0;
    virtual void Set_Pipe(const ComPtr<IPipe> &Value) = 0;
    virtual QString Get_HangerMarkNo() = 0;
    virtual void Set_HangerMarkNo(const QString &Value) = 0;
    // The drawing number is text here, a signed 64-bit integer in ISupport and an unsigned one in
    // the calls of IApplication. Code that moves it between them has to convert and mind the
    // range.
    virtual QString Get_ZapraDrwNo() = 0;
    virtual void Set_ZapraDrwNo(const QString &Value) = 0;
    virtual QString Get_CustomerDrwNo() = 0;
    virtual void Set_CustomerDrwNo(const QString &Value) = 0;
    virtual std::int32_t Get_ConfigurationNumber() = 0;
    virtual void Set_ConfigurationNumber(std::int32_t Value) = 0;
    virtual ComPtr<IConnectionPointCollection> Get_BuildingConnectionPoints() = 0;
    virtual void Set_BuildingConnectionPoints(const ComPtr<IConnectionPointCollection> &Value) = 0;
    virtual std::uint64_t Get_ProjectID() = 0;
    virtual void Set_ProjectID(std::uint64_t Value) = 0;
    virtual double Get_Trapeze2ZOffset() = 0;
    virtual void Set_Trapeze2ZOffset(double Value) = 0;
    virtual ComPtr<IPoint> Get_SupportxDirection() = 0;
    virtual void Set_SupportxDirection(const ComPtr<IPoint> &Value) = 0;
    virtual double Get_Width() = 0;
    virtual void Set_Width(double Value) = 0;
};

class ISupportHeightCollection;

class ISupport : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{5E77C66F-366A-4853-8F99-924512F47AA7}");
    virtual std::int32_t Get_ConfigurationNumber() = 0;
    virtual ComPtr<ISupportHeightCollection> Get_InternalHeights() = 0;
    virtual ComPtr<IPartCollection> Get_PartList() = 0;
    // Signed, unlike the ZapraDrwNo parameter of IApplication. A number above 9223372036854775807
    // fits the parameter but not this type, and the lookup answers it as not found.
    virtual std::int64_t Get_ZapraDrwNo() = 0;
    virtual QString Get_HangerMarkNo() = 0;
    virtual double Get_HotLoad() = 0;
    virtual bool Get_InputLoadIsHotLoad() = 0;
    virtual ComPtr<IPipe> Get_Pipe() = 0;
    virtual double Get_ColdLoad() = 0;
    virtual std::int32_t Get_Height() = 0;
    virtual QString Get_CustomerDrawingNumber() = 0;
    virtual double Get_Movement3D() = 0;
    virtual double Get_PresetPosition() = 0;
    virtual double Get_SpringRate() = 0;
    virtual std::int32_t Get_RevisionNumber() = 0;
    virtual double Get_Width() = 0;
    virtual double Get_WidthDB() = 0;
    virtual ComPtr<IConnectionPointCollection> Get_BuildingConnectionPoints() = 0;
    virtual QString Get_UsedCatalog() = 0;
    virtual std::int32_t Get_ForceDeviation() = 0;
    virtual double Get_DYN_LOAD_Hnormal() = 0;
    virtual double Get_DYN_LOAD_Hemergency() = 0;
    virtual double Get_DYN_LOAD_Hfaulted() = 0;
    virtual double Get_DYN_WEG_POS() = 0;
    virtual double Get_DYN_WEG_NEG() = 0;
    virtual double Get_DYN_TRAVEL() = 0;
    virtual double Get_PresetLoad() = 0;
    virtual double Get_InputLoad() = 0;
    virtual double Get_DYN_BLOCKPOS() = 0;
    virtual ComPtr<IPoint> Get_zDirection() = 0;
};

// getDrawingList gives an item the support key and the drawing number text made from that key. The
// integer is the form that GetSupportDetails and DeleteSupport expect, so a client can pass it
// straight on.
class IDrawingListItem : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{7AB39709-B7D4-486E-8B97-612D58916496}");
    virtual std::uint64_t Get_ZapraDrwNoInt() = 0;
    virtual QString Get_ZapraDrwNoStr() = 0;
    virtual QString Get_HangerMark() = 0;
};

// Filled in ascending order of the support key, so key 9 comes before key 10 whatever order the
// table delivers its rows in.
class IDrawingList : public virtual IDispatch
{
public:
    static constexpr QUuid IID = Guid("{3A63ECB3-956B-4DD0-9070-DD27D31DE33A}");
    virtual ComPtr<IDrawingListItem> Get_Items(std::int32_t Index) = 0;
    virtual std::int32_t Get_Count() = 0;
};

/// The type library: 24 interfaces in library order, 24 coclasses in
/// library order (a function-local static, complete before first use).
const com::TTypeLibrary &ZAPRA2020();

/// The class description of a coclass of ZAPRA2020 for an object's base.
com::TClassInfo ZapraClassInfo(const QString &coClassName);

} // namespace zapra::ole
