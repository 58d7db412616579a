/*
 * Builds the description of the automation library: its interfaces with their members, and the
 * coclasses that clients can create. Small helpers turn names, types and bound C++ methods into
 * descriptors, and BuildLibrary strings them together. ZAPRA2020 builds the result on first use
 * and shares it from then on, and ZapraClassInfo looks up one coclass in it for the constructors
 * of the server objects. The names, dispatch ids and types given here form the contract with
 * clients, so changing one can break programs that were written against it.
 */
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include "platform/com/Binding.h"

namespace zapra::ole {

using namespace com;

namespace {

// Shared descriptors for the types that need no name; the two empty parts are the interface and
// coclass names that Ref fills in. They are initialised at program start, so ZAPRA2020 must not be
// called from a static initialiser in another source file, which could run before them.
const TTypeDesc tInteger{TVarType::Integer, {}, {}};
const TTypeDesc tInt64{TVarType::Int64, {}, {}};
const TTypeDesc tUInt64{TVarType::UInt64, {}, {}};
const TTypeDesc tDouble{TVarType::Double, {}, {}};
const TTypeDesc tBoolean{TVarType::Boolean, {}, {}};
const TTypeDesc tString{TVarType::String, {}, {}};
const TTypeDesc tVariant{TVarType::Variant, {}, {}};
// Used as the result type of methods that return nothing.
const TTypeDesc tNone{TVarType::None, {}, {}};

// Describes a reference to an interface purely by name. Nothing is looked up here, so an interface
// may be mentioned before its own description is added. The coclass name is optional and stays
// empty when left out.
TTypeDesc Ref(const char *interfaceName, const char *coClassName = nullptr)
{
    return {TVarType::Interface, QString::fromLatin1(interfaceName),
            coClassName ? QString::fromLatin1(coClassName) : QString()};
}

// The three flags after the type are, in order: passed in, passed out, optional. The four helpers
// differ only in these and in the default value.
TParamDesc In(const char *name, const TTypeDesc &type)
{
    return {QString::fromLatin1(name), type, true, false, false, {}};
}

// An argument the caller may leave out. Give the default the same type as the parameter, as
// keyParams does with its casts.
TParamDesc Optional(const char *name, const TTypeDesc &type, const QVariant &defaultValue)
{
    return {QString::fromLatin1(name), type, true, false, true, defaultValue};
}

// Carries a result back through an argument; the value the caller had in it is not declared as
// input.
TParamDesc Out(const char *name, const TTypeDesc &type)
{
    return {QString::fromLatin1(name), type, false, true, false, {}};
}

// Both directions are set, so the caller supplies a value and may get a changed one back.
TParamDesc InOut(const char *name, const TTypeDesc &type)
{
    return {QString::fromLatin1(name), type, true, true, false, {}};
}

/// Read-only property (an indexed one takes its index as parameter).
TMemberDesc RO(const char *name, std::int32_t dispId, const TTypeDesc &type, TInvoker get,
               QList<TParamDesc> index = {})
{
    // Put and Call are left unset, so the descriptor holds a getter and nothing else.
    TMemberDesc m;
    m.Name = QString::fromLatin1(name);
    m.Access = TAccess::ReadOnly;
    m.DispId = dispId;
    m.Type = type;
    // Stays empty for a plain property. For an indexed one such as Item it holds the single Index
    // parameter.
    m.Params = std::move(index);
    m.Get = std::move(get);
    return m;
}

TMemberDesc RW(const char *name, std::int32_t dispId, const TTypeDesc &type, TInvoker get, TInvoker put)
{
    // Starts from the read-only form and then adds the setter. Access has to be overwritten,
    // because RO has already marked the member as read-only. No index is passed on, so properties
    // made this way have no parameters.
    TMemberDesc m = RO(name, dispId, type, std::move(get));
    m.Access = TAccess::ReadWrite;
    m.Put = std::move(put);
    return m;
}

TMemberDesc Method(const char *name, std::int32_t dispId, const TTypeDesc &result, QList<TParamDesc> params,
                   TInvoker call)
{
    // Methods use Call in place of Get and Put, and Type holds the result type, which is tNone
    // when there is no return value.
    TMemberDesc m;
    m.Name = QString::fromLatin1(name);
    m.Access = TAccess::Method;
    m.DispId = dispId;
    m.Type = result;
    m.Params = std::move(params);
    m.Call = std::move(call);
    return m;
}

// Fills in what the interfaces have in common, so that a call lists just what differs. The base is
// given by name, and the member list holds only the interface's own additions, not the inherited
// members. Interfaces are hidden unless the caller says otherwise; ISupport, IDrawingListItem and
// IDrawingList do so.
TInterfaceDesc Interface(const char *name, const QUuid &iid, const char *base, const QString &doc,
                         std::vector<TMemberDesc> members, bool hidden = true, int major = 1)
{
    TInterfaceDesc d;
    d.Name = QString::fromLatin1(name);
    d.Iid = iid;
    d.BaseName = QString::fromLatin1(base);
    d.MajorVersion = major;
    d.MinorVersion = 0;
    d.Hidden = hidden;
    // Dual means that clients can call through the vtable as well as through IDispatch. Both flags
    // apply to every interface of the library.
    d.Dual = true;
    d.OleAutomation = true;
    d.DocString = doc;
    d.Members = std::move(members);
    return d;
}

// Takes the coclass name without the leading I: "Point" gives "Dispatch-Interface for Point
// object".
QString InterfaceDoc(const char *coClass)
{
    return QStringLiteral("Dispatch-Interface for %1 object").arg(QString::fromLatin1(coClass));
}

TCoClassDesc CoClass(const char *name, const QUuid &clsid, const QString &doc, bool hidden = false, int major = 1)
{
    TCoClassDesc d;
    d.Name = QString::fromLatin1(name);
    d.Clsid = clsid;
    // The default interface is derived from the class name, so "Pipe" gets "IPipe". A coclass
    // whose interface does not follow this pattern cannot be described with this helper as it
    // stands.
    d.DefaultInterface = QLatin1Char('I') + d.Name;
    d.MajorVersion = major;
    d.MinorVersion = 0;
    d.Hidden = hidden;
    d.CanCreate = true;
    d.DocString = doc;
    return d;
}

// Short form for the usual case: visible, major version 1 and a text such as "Pipe object".
// Anything else needs the longer overload with its text written out.
TCoClassDesc CoClass(const char *name, const QUuid &clsid)
{
    return CoClass(name, clsid, QStringLiteral("%1 object").arg(QString::fromLatin1(name)));
}

// Adds the interfaces first and the coclasses after them. Within an inheritance chain a dispatch
// id must not be reused for a different member, so check the base interfaces before choosing a new
// one; unrelated interfaces may share ids.
TTypeLibrary BuildLibrary()
{
    TTypeLibrary lib;
    lib.Name = QStringLiteral("ZAPRA2020");
    lib.LibId = LIBID_ZAPRA2020;
    lib.MajorVersion = LIBID_ZAPRA2020_MajorVersion;
    lib.MinorVersion = LIBID_ZAPRA2020_MinorVersion;
    lib.Lcid = 0x0409;
    lib.HelpString = QStringLiteral("ZAPRA2020 Out-Of-Proccess OLE-server");
    // IDispatch, the base of many interfaces below, comes from this imported library and is
    // therefore not described here.
    lib.ImportedLibraries = {QStringLiteral("stdole2.tlb 2.0")};

    // Returns a new list on each call, so every indexed member gets its own Index parameter.
    const auto index = [] { return QList<TParamDesc>{In("Index", tInteger)}; };

    // IPart is described much further down, which works because Ref records only the name.
    lib.AddInterface(Interface("IPartCollection", IPartCollection::IID, "IDispatch", InterfaceDoc("PartCollection"),
                               {RO("Item", 1, Ref("IPart"), Bind(&IPartCollection::Get_Item), index()),
                                RO("ItemCount", 2, tInteger, Bind(&IPartCollection::Get_ItemCount))}));

    // Ids 1 to 3 are taken here for the whole chain: IConnectionPoint continues with 4, and IPipe
    // and IBuildingConnectionPoint each go on from 5.
    lib.AddInterface(Interface("IPoint", IPoint::IID, "IDispatch", InterfaceDoc("Point"),
                               {RW("X", 1, tDouble, Bind(&IPoint::Get_X), Bind(&IPoint::Set_X)),
                                RW("Y", 2, tDouble, Bind(&IPoint::Get_Y), Bind(&IPoint::Set_Y)),
                                RW("Z", 3, tDouble, Bind(&IPoint::Get_Z), Bind(&IPoint::Set_Z))}));

    // The ids do not follow the order of the list: xDir has 201, while yDir and zDir have 1 and 2.
    // Keep them as they are instead of renumbering, since IPart inherits them and starts its own
    // at 3.
    lib.AddInterface(Interface("ICoorSys", ICoorSys::IID, "IDispatch", InterfaceDoc("CoorSys"),
                               {RO("xDir", 201, Ref("IPoint"), Bind(&ICoorSys::Get_xDir)),
                                RO("yDir", 1, Ref("IPoint"), Bind(&ICoorSys::Get_yDir)),
                                RO("zDir", 2, Ref("IPoint"), Bind(&ICoorSys::Get_zDir))}));

    lib.AddInterface(Interface("IConnectionPoint", IConnectionPoint::IID, "IPoint", InterfaceDoc("ConnectionPoint"),
                               {RW("Orientation", 4, Ref("ICoorSys"), Bind(&IConnectionPoint::Get_Orientation),
                                   Bind(&IConnectionPoint::Set_Orientation))}));

    {
        using C = IConnectionPointCollection;
        // Twelve doubles: three coordinates followed by three components for each of the three
        // axes, 3 + 3 * 3. The order of the names is the order of the arguments, so it has to
        // agree with the parameters of AddWithOri.
        QList<TParamDesc> ori;
        for (const char *n : {"X", "Y", "Z", "xDirX", "xDirY", "xDirZ", "yDirX", "yDirY", "yDirZ", "zDirX", "zDirY",
                              "zDirZ"})
            ori.append(In(n, tDouble));
        // ItemCount is 1 and Item is 2 here, the reverse of IPartCollection. Ids therefore cannot
        // be carried over from one collection to another.
        lib.AddInterface(Interface(
            "IConnectionPointCollection", C::IID, "IDispatch", InterfaceDoc("ConnectionPointCollection"),
            {RO("ItemCount", 1, tInteger, Bind(&C::Get_ItemCount)),
             RO("Item", 2, Ref("IConnectionPoint"), Bind(&C::Get_Item), index()),
             Method("Add", 3, tNone, {In("X", tDouble), In("Y", tDouble), In("Z", tDouble)}, Bind(&C::Add)),
             Method("Delete", 4, tNone, index(), Bind(&C::Delete)),
             Method("Clear", 5, tNone, {}, Bind(&C::Clear)),
             Method("AddWithOri", 6, tNone, ori, Bind(&C::AddWithOri)),
             Method("AddPoint", 7, tNone, {In("NewPoint", Ref("IConnectionPoint"))}, Bind(&C::AddPoint))}));
    }

    // Continues after Orientation, which has id 4 in IConnectionPoint. A pipe thus also offers X,
    // Y, Z and Orientation without listing them again.
    lib.AddInterface(Interface(
        "IPipe", IPipe::IID, "IConnectionPoint", InterfaceDoc("Pipe"),
        {RW("Diameter", 5, tVariant, Bind(&IPipe::Get_Diameter), Bind(&IPipe::Set_Diameter)),
         RW("Temperature", 6, tVariant, Bind(&IPipe::Get_Temperature), Bind(&IPipe::Set_Temperature)),
         RW("Insulation", 7, tVariant, Bind(&IPipe::Get_Insulation), Bind(&IPipe::Set_Insulation)),
         RW("Movement", 8, Ref("IPoint"), Bind(&IPipe::Get_Movement), Bind(&IPipe::Set_Movement)),
         RW("Load", 9, tVariant, Bind(&IPipe::Get_Load), Bind(&IPipe::Set_Load)),
         RW("IsHotLoad", 10, tBoolean, Bind(&IPipe::Get_IsHotLoad), Bind(&IPipe::Set_IsHotLoad))}));

    {
        using C = ISupportHeightCollection;
        // Index is a 32-bit integer and the heights are doubles. TSupportHeightCollection
        // implements these five members and throws EListError for an index outside the list.
        lib.AddInterface(Interface("ISupportHeightCollection", C::IID, "IDispatch",
                                   InterfaceDoc("SupportHeightCollection"),
                                   {RO("ItemCount", 1, tInteger, Bind(&C::Get_ItemCount)),
                                    RO("Item", 2, tDouble, Bind(&C::Get_Item), index()),
                                    Method("Clear", 3, tNone, {}, Bind(&C::Clear)),
                                    Method("Add", 4, tNone, {In("Value", tDouble)}, Bind(&C::Add)),
                                    Method("Delete", 5, tNone, index(), Bind(&C::Delete))}));
    }

    {
        using A = IApplication;
        // GetSupportDetails and DeleteSupport identify a support by the same three optional
        // arguments, so the list is made in one place. The casts give the zero defaults an
        // unsigned 64-bit type to match tUInt64; a bare 0 would be stored as an int.
        const auto keyParams = [] {
            return QList<TParamDesc>{Optional("ProjectID", tUInt64, QVariant(qulonglong(0))),
                                     Optional("HangerMarkNo", tString, QVariant(QString())),
                                     Optional("ZapraDrwNo", tUInt64, QVariant(qulonglong(0)))};
        };
        // Results travel in different ways: GetSupportDetails and GenerateSupport return a
        // support, getDrawingList hands its list back through an out argument, and GetLastError
        // changes both of its arguments.
        lib.AddInterface(Interface(
            "IApplication", A::IID, "IDispatch", InterfaceDoc("Application"),
            {Method("GetSupportDetails", 13, Ref("ISupport"), keyParams(), Bind(&A::GetSupportDetails)),
             RO("Version", 14, tString, Bind(&A::Get_Version)),
             Method("getDrawingList", 15, tNone, {In("ProjectID", tUInt64), Out("DrawingList", Ref("IDrawingList"))},
                    Bind(&A::getDrawingList)),
             Method("GetLastError", 16, tNone, {InOut("ErrorNo", tInteger), InOut("ErrorMsg", tString)},
                    Bind(&A::GetLastError)),
             Method("GenerateSupport", 17, Ref("ISupport"), {In("SupData", tVariant)}, Bind(&A::GenerateSupport)),
             Method("DeleteSupport", 201, tInteger, keyParams(), Bind(&A::DeleteSupport))}));
    }

    // Both properties reuse IPoint to carry three numbers, one for each axis.
    lib.AddInterface(Interface("IDegreeOfFreedom", IDegreeOfFreedom::IID, "IDispatch", InterfaceDoc("DegreeOfFreedom"),
                               {RO("Translation", 1, Ref("IPoint"), Bind(&IDegreeOfFreedom::Get_Translation)),
                                RO("Rotation", 2, Ref("IPoint"), Bind(&IDegreeOfFreedom::Get_Rotation))}));

    {
        using P = IPart;
        // Inherits the three directions from ICoorSys, so ids 1, 2 and 201 are already in use. The
        // interfaces derived from IPart must also avoid 3, 4, 20, 105 to 116 and 301 to 303.
        lib.AddInterface(Interface("IPart", P::IID, "ICoorSys", InterfaceDoc("Part"),
                                   {RO("PartNo", 3, tString, Bind(&P::Get_PartNo)),
                                    RO("E_Dim", 4, tDouble, Bind(&P::Get_E_Dim)),
                                    RO("Position", 20, Ref("IPoint"), Bind(&P::Get_Position)),
                                    RO("Description", 105, tString, Bind(&P::Get_Description)),
                                    RO("Dimension", 106, tString, Bind(&P::Get_Dimension)),
                                    RO("OrderPartNo", 107, tString, Bind(&P::Get_OrderPartNo)),
                                    RO("Z3D_KIPP", 108, tInteger, Bind(&P::Get_Z3D_KIPP)),
                                    RO("Z3D_DREH90", 109, tInteger, Bind(&P::Get_Z3D_DREH90)),
                                    RO("Z3D_UANSCHL", 110, tInteger, Bind(&P::Get_Z3D_UANSCHL)),
                                    RO("Z3D_ROHR", 111, tDouble, Bind(&P::Get_Z3D_ROHR)),
                                    RO("Z3D_BRT", 112, tInteger, Bind(&P::Get_Z3D_BRT)),
                                    RO("Z3D_X", 113, tDouble, Bind(&P::Get_Z3D_X)),
                                    RO("Z3D_Y", 114, tDouble, Bind(&P::Get_Z3D_Y)),
                                    RO("Z3D_Z", 115, tDouble, Bind(&P::Get_Z3D_Z)),
                                    RO("Z3D_LG", 116, tInteger, Bind(&P::Get_Z3D_LG)),
                                    RO("Weight", 301, tDouble, Bind(&P::Get_Weight)),
                                    RO("Material", 302, tString, Bind(&P::Get_Material)),
                                    RO("No", 303, tInteger, Bind(&P::Get_No))}));
    }

    // This and the following interfaces extend IPart, directly or through one another, by one or
    // two properties. Siblings may share an id: 5 is Preset here, DB_Width in IPartWithWidth and
    // ActTrvl in IPartWithActTrvl.
    lib.AddInterface(Interface("IPartWithPreset", IPartWithPreset::IID, "IPart", InterfaceDoc("PartWithPreset"),
                               {RO("Preset", 5, tDouble, Bind(&IPartWithPreset::Get_Preset))}));
    lib.AddInterface(Interface("IPartWithWidth", IPartWithWidth::IID, "IPart", InterfaceDoc("PartWithWidth"),
                               {RO("Width", 10, tDouble, Bind(&IPartWithWidth::Get_Width)),
                                RO("DB_Width", 5, tDouble, Bind(&IPartWithWidth::Get_DB_Width))}));
    lib.AddInterface(Interface("IPartWithLength", IPartWithLength::IID, "IPart", InterfaceDoc("PartWithLength"),
                               {RO("Length", 305, tDouble, Bind(&IPartWithLength::Get_Length))}));
    lib.AddInterface(Interface("IPartWithActTrvl", IPartWithActTrvl::IID, "IPart", InterfaceDoc("PartWithActTrvl"),
                               {RO("ActTrvl", 5, tDouble, Bind(&IPartWithActTrvl::Get_ActTrvl))}));
    // ActTrvl moves to 6 because the base IPartWithPreset already uses 5 for Preset.
    lib.AddInterface(Interface("IPartWithPresetAndActTrvl", IPartWithPresetAndActTrvl::IID, "IPartWithPreset",
                               InterfaceDoc("PartWithPresetAndActTrvl"),
                               {RO("ActTrvl", 6, tDouble, Bind(&IPartWithPresetAndActTrvl::Get_ActTrvl))}));
    // Preset has id 6 here but 5 in IPartWithPreset, since DB_Width holds 5 in this chain. A
    // client that calls by id must look it up for the interface at hand.
    lib.AddInterface(Interface("IPartWithWidthAndPreset", IPartWithWidthAndPreset::IID, "IPartWithWidth",
                               InterfaceDoc("PartWithWidthAndPreset"),
                               {RO("Preset", 6, tDouble, Bind(&IPartWithWidthAndPreset::Get_Preset))}));
    lib.AddInterface(Interface("IPartWithBottomLug", IPartWithBottomLug::IID, "IPart", InterfaceDoc("PartWithBottomLug"),
                               {RO("WithLug", 306, tBoolean, Bind(&IPartWithBottomLug::Get_WithLug))}));
    // The lug property is 401 here and 306 in IPartWithBottomLug. The two interfaces are not
    // related by inheritance, so one cannot stand in for the other.
    lib.AddInterface(Interface("IPartWithLengthAndBottomLug", IPartWithLengthAndBottomLug::IID, "IPartWithLength",
                               InterfaceDoc("PartWithLengthAndBottomLug"),
                               {RO("WithLug", 401, tBoolean, Bind(&IPartWithLengthAndBottomLug::Get_WithLug))}));

    {
        using B = IBuildingConnectionPoint;
        // Ids 5 to 7 also occur in IPipe with other meanings. That does not clash, as both derive
        // from IConnectionPoint but not from each other.
        lib.AddInterface(Interface(
            "IBuildingConnectionPoint", B::IID, "IConnectionPoint", InterfaceDoc("BuildingConnectionPoint"),
            {RW("StructureDetails", 5, tVariant, Bind(&B::Get_StructureDetails), Bind(&B::Set_StructureDetails)),
             RW("Beam", 6, tString, Bind(&B::Get_Beam), Bind(&B::Set_Beam)),
             RW("ConnectionPartType", 7, tInteger, Bind(&B::Get_ConnectionPartType),
                Bind(&B::Set_ConnectionPartType))}));
    }

    // The text is written out because it does not follow the pattern of InterfaceDoc.
    lib.AddInterface(Interface(
        "IDebug", IDebug::IID, "IDispatch", QStringLiteral("Dispatch-Interface for Debug-Object"),
        {RW("LogFileName", 1, tString, Bind(&IDebug::Get_LogFileName), Bind(&IDebug::Set_LogFileName)),
         RW("LogLevel", 2, tInteger, Bind(&IDebug::Get_LogLevel), Bind(&IDebug::Set_LogLevel)),
         RW("OverrideLogFile", 3, tBoolean, Bind(&IDebug::Get_OverrideLogFile), Bind(&IDebug::Set_OverrideLogFile))}));

    {
        using S = ISupportInputData;
        // All ten properties can be read and written, unlike those of ISupport, which describes a
        // support with read-only members. ZapraDrwNo is a string here, a signed 64-bit integer in
        // ISupport and an unsigned one in the arguments of IApplication, so the types must not be
        // mixed up.
        lib.AddInterface(Interface(
            "ISupportInputData", S::IID, "IDispatch", InterfaceDoc("SupportInputData"),
            {RW("Pipe", 1, Ref("IPipe"), Bind(&S::Get_Pipe), Bind(&S::Set_Pipe)),
             RW("HangerMarkNo", 2, tString, Bind(&S::Get_HangerMarkNo), Bind(&S::Set_HangerMarkNo)),
             RW("ZapraDrwNo", 3, tString, Bind(&S::Get_ZapraDrwNo), Bind(&S::Set_ZapraDrwNo)),
             RW("CustomerDrwNo", 4, tString, Bind(&S::Get_CustomerDrwNo), Bind(&S::Set_CustomerDrwNo)),
             RW("ConfigurationNumber", 5, tInteger, Bind(&S::Get_ConfigurationNumber),
                Bind(&S::Set_ConfigurationNumber)),
             RW("BuildingConnectionPoints", 6, Ref("IConnectionPointCollection"),
                Bind(&S::Get_BuildingConnectionPoints), Bind(&S::Set_BuildingConnectionPoints)),
             RW("ProjectID", 7, tUInt64, Bind(&S::Get_ProjectID), Bind(&S::Set_ProjectID)),
             RW("Trapeze2ZOffset", 8, tDouble, Bind(&S::Get_Trapeze2ZOffset), Bind(&S::Set_Trapeze2ZOffset)),
             RW("SupportxDirection", 9, Ref("IPoint"), Bind(&S::Get_SupportxDirection),
                Bind(&S::Set_SupportxDirection)),
             RW("Width", 10, tDouble, Bind(&S::Get_Width), Bind(&S::Set_Width))}));
    }

    {
        using S = ISupport;
        // The list is not sorted by id: 208, 209 and 204 stand near the end, and 230 is not
        // assigned. Look through the whole list before choosing a number for a new property. Pipe
        // and zDirection also name a coclass in their reference; the other references give only
        // the interface.
        lib.AddInterface(Interface(
            "ISupport", S::IID, "IDispatch", InterfaceDoc("Support"),
            {RO("ConfigurationNumber", 201, tInteger, Bind(&S::Get_ConfigurationNumber)),
             RO("InternalHeights", 202, Ref("ISupportHeightCollection"), Bind(&S::Get_InternalHeights)),
             RO("PartList", 203, Ref("IPartCollection"), Bind(&S::Get_PartList)),
             RO("ZapraDrwNo", 205, tInt64, Bind(&S::Get_ZapraDrwNo)),
             RO("HangerMarkNo", 206, tString, Bind(&S::Get_HangerMarkNo)),
             RO("HotLoad", 207, tDouble, Bind(&S::Get_HotLoad)),
             RO("InputLoadIsHotLoad", 210, tBoolean, Bind(&S::Get_InputLoadIsHotLoad)),
             RO("Pipe", 211, Ref("IPipe", "Pipe"), Bind(&S::Get_Pipe)),
             RO("ColdLoad", 212, tDouble, Bind(&S::Get_ColdLoad)),
             RO("Height", 213, tInteger, Bind(&S::Get_Height)),
             RO("CustomerDrawingNumber", 214, tString, Bind(&S::Get_CustomerDrawingNumber)),
             RO("Movement3D", 215, tDouble, Bind(&S::Get_Movement3D)),
             RO("PresetPosition", 216, tDouble, Bind(&S::Get_PresetPosition)),
             RO("SpringRate", 217, tDouble, Bind(&S::Get_SpringRate)),
             RO("RevisionNumber", 218, tInteger, Bind(&S::Get_RevisionNumber)),
             RO("Width", 219, tDouble, Bind(&S::Get_Width)),
             RO("WidthDB", 220, tDouble, Bind(&S::Get_WidthDB)),
             RO("BuildingConnectionPoints", 221, Ref("IConnectionPointCollection"),
                Bind(&S::Get_BuildingConnectionPoints)),
             RO("UsedCatalog", 222, tString, Bind(&S::Get_UsedCatalog)),
             RO("ForceDeviation", 223, tInteger, Bind(&S::Get_ForceDeviation)),
             RO("DYN_LOAD_Hnormal", 224, tDouble, Bind(&S::Get_DYN_LOAD_Hnormal)),
             RO("DYN_LOAD_Hemergency", 225, tDouble, Bind(&S::Get_DYN_LOAD_Hemergency)),
             RO("DYN_LOAD_Hfaulted", 226, tDouble, Bind(&S::Get_DYN_LOAD_Hfaulted)),
             RO("DYN_WEG_POS", 227, tDouble, Bind(&S::Get_DYN_WEG_POS)),
             RO("DYN_WEG_NEG", 228, tDouble, Bind(&S::Get_DYN_WEG_NEG)),
             RO("DYN_TRAVEL", 229, tDouble, Bind(&S::Get_DYN_TRAVEL)),
             RO("PresetLoad", 208, tDouble, Bind(&S::Get_PresetLoad)),
             RO("InputLoad", 231, tDouble, Bind(&S::Get_InputLoad)),
             RO("DYN_BLOCKPOS", 209, tDouble, Bind(&S::Get_DYN_BLOCKPOS)),
             RO("zDirection", 204, Ref("IPoint", "Point"), Bind(&S::Get_zDirection))},
            /*hidden=*/false));
    }

    // Major version 0 with the fixed minor 0 makes this version 0.0. The German text goes in as a
    // QString literal, which keeps the umlaut intact; the names pass through fromLatin1 and should
    // stay plain ASCII.
    lib.AddInterface(Interface("IDrawingListItem", IDrawingListItem::IID, "IDispatch",
                               QStringLiteral("Dispatch-Interface für DrawingListItem-Objekt"),
                               {RO("ZapraDrwNoInt", 201, tUInt64, Bind(&IDrawingListItem::Get_ZapraDrwNoInt)),
                                RO("ZapraDrwNoStr", 202, tString, Bind(&IDrawingListItem::Get_ZapraDrwNoStr)),
                                RO("HangerMark", 203, tString, Bind(&IDrawingListItem::Get_HangerMark))},
                               /*hidden=*/false, /*major=*/0));
    // The members are called Items and Count here, not Item and ItemCount as in the other
    // collections.
    lib.AddInterface(Interface("IDrawingList", IDrawingList::IID, "IDispatch",
                               QStringLiteral("Dispatch-Interface für DrawingList-Objekt"),
                               {RO("Items", 201, Ref("IDrawingListItem"), Bind(&IDrawingList::Get_Items), index()),
                                RO("Count", 202, tInteger, Bind(&IDrawingList::Get_Count))},
                               /*hidden=*/false, /*major=*/0));

    // Coclasses in library order.
    lib.AddCoClass(CoClass("PartCollection", CLASS_PartCollection));
    lib.AddCoClass(CoClass("Point", CLASS_Point));
    lib.AddCoClass(CoClass("CoorSys", CLASS_CoorSys));
    lib.AddCoClass(CoClass("ConnectionPoint", CLASS_ConnectionPoint));
    lib.AddCoClass(CoClass("ConnectionPointCollection", CLASS_ConnectionPointCollection));
    lib.AddCoClass(CoClass("Pipe", CLASS_Pipe));
    lib.AddCoClass(CoClass("SupportHeightCollection", CLASS_SupportHeightCollection));
    lib.AddCoClass(CoClass("Application", CLASS_Application));
    lib.AddCoClass(CoClass("DegreeOfFreedom", CLASS_DegreeOfFreedom));
    lib.AddCoClass(CoClass("PartWithWidth", CLASS_PartWithWidth));
    lib.AddCoClass(CoClass("PartWithLength", CLASS_PartWithLength));
    lib.AddCoClass(CoClass("PartWithPreset", CLASS_PartWithPreset));
    lib.AddCoClass(CoClass("Part", CLASS_Part));
    lib.AddCoClass(CoClass("PartWithActTrvl", CLASS_PartWithActTrvl));
    lib.AddCoClass(CoClass("BuildingConnectionPoint", CLASS_BuildingConnectionPoint));
    // Uses the long form because the short one cannot hide a class. Hidden affects only how
    // browsers list it; CanCreate is still set.
    lib.AddCoClass(CoClass("PartWithPresetAndActTrvl", CLASS_PartWithPresetAndActTrvl,
                           QStringLiteral("PartWithPresetAndActTrvl object"), /*hidden=*/true));
    lib.AddCoClass(CoClass("PartWithWidthAndPreset", CLASS_PartWithWidthAndPreset,
                           QStringLiteral("PartWithWidthAndPreset object"), /*hidden=*/true));
    lib.AddCoClass(CoClass("Debug", CLASS_Debug));
    lib.AddCoClass(CoClass("PartWithBottomLug", CLASS_PartWithBottomLug));
    lib.AddCoClass(CoClass("PartWithLengthAndBottomLug", CLASS_PartWithLengthAndBottomLug));
    lib.AddCoClass(CoClass("SupportInputData", CLASS_SupportInputData));
    // The false keeps the class visible and is needed to reach the version argument. The coclass
    // has major version 0, while its interface ISupport keeps the default of 1.
    lib.AddCoClass(CoClass("Support", CLASS_Support, QStringLiteral("Support object"), false, /*major=*/0));
    lib.AddCoClass(CoClass("DrawingListItem", CLASS_DrawingListItem, QStringLiteral("DrawingListItem Objekt"), false,
                           /*major=*/0));
    lib.AddCoClass(CoClass("DrawingList", CLASS_DrawingList, QStringLiteral("DrawingList Objekt"), false,
                           /*major=*/0));
    return lib;
}

} // namespace

const TTypeLibrary &ZAPRA2020()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers. The language guarantees that threads arriving at the same time wait for a
    // single build.
    static const TTypeLibrary library = BuildLibrary();
    return library;
}

TClassInfo ZapraClassInfo(const QString &coClassName)
{
    return ClassInfoOf(ZAPRA2020(), coClassName);
}

} // namespace zapra::ole
