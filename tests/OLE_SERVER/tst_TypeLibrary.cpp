// The type library table: order, flags, versions, documentation, identity
// of every member by name and dispatch identifier, and function tables.
#include "AutomationFixture.h"

#include "OLE_SERVER/InternalInterface_defs.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"
#include "platform/com/ClassFactory.h"

#include <QSet>

using namespace zapra::com;
using namespace zapra::ole;

namespace {

// Keeps the order of the library, because the test compares whole lists and QStringList equality
// depends on order.
QStringList InterfaceNames()
{
    QStringList names;
    for (const TInterfaceDesc &d : ZAPRA2020().Interfaces())
        names << d.Name;
    return names;
}

QStringList CoClassNames()
{
    QStringList names;
    for (const TCoClassDesc &d : ZAPRA2020().CoClasses())
        names << d.Name;
    return names;
}

// Lists a function table as readable names. The getter and setter of a property share one name in
// the table, so the prefix tells them apart; methods and the fixed entries keep theirs. The
// interface name must exist, since the lookup result is dereferenced at once.
QStringList TableNames(const QString &interfaceName)
{
    QStringList names;
    const TTypeLibrary &lib = ZAPRA2020();
    for (const TFunctionEntry &e : lib.FunctionTable(*lib.FindInterface(interfaceName)))
        names << (e.EntryKind == TFunctionEntry::Setter ? QStringLiteral("Set_") + e.Name
                  : e.EntryKind == TFunctionEntry::Getter ? QStringLiteral("Get_") + e.Name
                                                           : e.Name);
    return names;
}

} // namespace

TEST(TypeLibrary, LibraryInterfacesAndCoclassesInLibraryOrder)
{
    const TTypeLibrary &lib = ZAPRA2020();
    EXPECT_EQ(lib.Name, QStringLiteral("ZAPRA2020"));
    EXPECT_EQ(lib.MajorVersion, 10);
    EXPECT_EQ(lib.MinorVersion, 0);
    EXPECT_EQ(lib.Lcid, 0x0409u);
    EXPECT_EQ(lib.HelpString, QStringLiteral("ZAPRA2020 Out-Of-Proccess OLE-server"));
    // An exact list, so an interface that is added, removed, renamed or moved fails here. The
    // counts of 24 further down have to change along with it.
    EXPECT_EQ(InterfaceNames(),
              (QStringList{"IPartCollection", "IPoint", "ICoorSys", "IConnectionPoint", "IConnectionPointCollection",
                           "IPipe", "ISupportHeightCollection", "IApplication", "IDegreeOfFreedom", "IPart",
                           "IPartWithPreset", "IPartWithWidth", "IPartWithLength", "IPartWithActTrvl",
                           "IPartWithPresetAndActTrvl", "IPartWithWidthAndPreset", "IPartWithBottomLug",
                           "IPartWithLengthAndBottomLug", "IBuildingConnectionPoint", "IDebug", "ISupportInputData",
                           "ISupport", "IDrawingListItem", "IDrawingList"}));
    EXPECT_EQ(CoClassNames(),
              (QStringList{"PartCollection", "Point", "CoorSys", "ConnectionPoint", "ConnectionPointCollection", "Pipe",
                           "SupportHeightCollection", "Application", "DegreeOfFreedom", "PartWithWidth",
                           "PartWithLength", "PartWithPreset", "Part", "PartWithActTrvl", "BuildingConnectionPoint",
                           "PartWithPresetAndActTrvl", "PartWithWidthAndPreset", "Debug", "PartWithBottomLug",
                           "PartWithLengthAndBottomLug", "SupportInputData", "Support", "DrawingListItem",
                           "DrawingList"}));

    // Identifiers: all distinct, and the ones handed out stay what they are.
    QSet<QUuid> ids{lib.LibId};
    for (const TInterfaceDesc &d : lib.Interfaces())
        ids.insert(d.Iid);
    for (const TCoClassDesc &d : lib.CoClasses())
        ids.insert(d.Clsid);
    // The internal interfaces are not in the library's own lists, so their identifiers are added
    // by hand. They must not collide with the public ones, because QueryInterface tells interfaces
    // apart by identifier alone.
    for (const QUuid &internal : {IInternalSupport::IID, IInternalPart::IID, IInternalPartWithPreset::IID,
                                  IInternalPartWithActTrvl::IID, IInternalPartWithWidth::IID,
                                  IInternalPartWithLength::IID, IInternalPartWithBottomLug::IID,
                                  IInternalPartCollection::IID, IInternalDrawingListItem::IID,
                                  IInternalDrawingList::IID})
        ids.insert(internal);
    // A set drops duplicates, so the sum is reached only if all identifiers differ: 1 library, 24
    // interfaces, 24 coclasses and 10 internal interfaces make 59. One shared identifier would
    // leave 58.
    EXPECT_EQ(ids.size(), 1 + 24 + 24 + 10);
    EXPECT_FALSE(ids.contains(QUuid()));
    // Clients bind to these values, so three of them are pinned as text: the library, one
    // interface and one coclass. QUuid prints lower-case digits, hence toUpper() before comparing.
    EXPECT_EQ(lib.LibId.toString(QUuid::WithBraces).toUpper(), QStringLiteral("{3907999E-29A1-4FB4-BCB7-497260C462F3}"));
    EXPECT_EQ(IPipe::IID.toString(QUuid::WithBraces).toUpper(), QStringLiteral("{E283056C-D338-43A0-AD34-1B29945A7FEB}"));
    EXPECT_EQ(CLASS_Application.toString(QUuid::WithBraces).toUpper(),
              QStringLiteral("{F373AD98-33C1-46F9-B230-C352E5516F7B}"));
}

// The expectations are written as a rule with exceptions: an interface is hidden and has version
// 1.0 unless a list below names it. A new interface that is visible or has version 0.0 must be
// added there.
TEST(TypeLibrary, FlagsVersionsAndDocumentation)
{
    const TTypeLibrary &lib = ZAPRA2020();
    const QStringList visible{"ISupport", "IDrawingListItem", "IDrawingList"};
    const QStringList versionZero{"IDrawingListItem", "IDrawingList", "Support", "DrawingListItem", "DrawingList"};
    for (const TInterfaceDesc &d : lib.Interfaces()) {
        EXPECT_EQ(d.Hidden, !visible.contains(d.Name)) << d.Name.toStdString();
        EXPECT_TRUE(d.Dual && d.OleAutomation) << d.Name.toStdString();
        EXPECT_EQ(d.MajorVersion, versionZero.contains(d.Name) ? 0 : 1) << d.Name.toStdString();
        EXPECT_EQ(d.MinorVersion, 0);
        // The last link of the inheritance chain must derive from IDispatch, so that late-bound
        // clients can call the interface, however many bases lie between.
        EXPECT_EQ(lib.Chain(d).last()->BaseName, QStringLiteral("IDispatch")) << d.Name.toStdString();
    }
    for (const TCoClassDesc &c : lib.CoClasses()) {
        EXPECT_EQ(c.Hidden, c.Name == "PartWithPresetAndActTrvl" || c.Name == "PartWithWidthAndPreset")
            << c.Name.toStdString();
        EXPECT_TRUE(c.CanCreate);
        // Ties each coclass to its interface by name, Pipe to IPipe for example. The next check
        // makes sure that the interface really is in the library.
        EXPECT_EQ(c.DefaultInterface, QLatin1Char('I') + c.Name);
        EXPECT_TRUE(lib.FindInterface(c.DefaultInterface));
        EXPECT_EQ(c.MajorVersion, versionZero.contains(c.Name) ? 0 : 1) << c.Name.toStdString();
    }
    // A sample, chosen to cover the different wordings: the regular English text, the Debug
    // variant and the German texts. The German ones contain an umlaut, so the texts are read as
    // UTF-8, while the names are plain ASCII.
    struct Doc
    {
        const char *name;
        const char *interfaceText;
        const char *coClassText;
    } docs[] = {
        {"Pipe", "Dispatch-Interface for Pipe object", "Pipe object"},
        {"Point", "Dispatch-Interface for Point object", "Point object"},
        {"PartWithLengthAndBottomLug", "Dispatch-Interface for PartWithLengthAndBottomLug object",
         "PartWithLengthAndBottomLug object"},
        {"Debug", "Dispatch-Interface for Debug-Object", "Debug object"},
        {"DrawingListItem", "Dispatch-Interface für DrawingListItem-Objekt", "DrawingListItem Objekt"},
        {"DrawingList", "Dispatch-Interface für DrawingList-Objekt", "DrawingList Objekt"},
    };
    for (const Doc &d : docs) {
        const QString name = QString::fromLatin1(d.name);
        EXPECT_EQ(lib.FindInterface(QLatin1Char('I') + name)->DocString, QString::fromUtf8(d.interfaceText));
        EXPECT_EQ(lib.FindCoClass(name)->DocString, QString::fromUtf8(d.coClassText));
    }
}

// Walks every interface together with its bases, so an inherited member is checked again for each
// interface that inherits it. That shows that the lookup climbs the chain and does not stop at the
// interface itself.
TEST(TypeLibrary, EveryMemberIsFoundByNameInAnyCaseAndByItsIdentifier)
{
    const TTypeLibrary &lib = ZAPRA2020();
    int members = 0;
    for (const TInterfaceDesc &d : lib.Interfaces()) {
        // Starts empty for each interface but is kept along its chain. A dispatch identifier may
        // recur in an unrelated interface, but within one chain a repeat would make a call by
        // number ambiguous.
        QSet<std::int32_t> seen;
        for (const TInterfaceDesc *owner : lib.Chain(d)) {
            for (const TMemberDesc &m : owner->Members) {
                ++members;
                EXPECT_FALSE(seen.contains(m.DispId)) << d.Name.toStdString() << "." << m.Name.toStdString();
                seen.insert(m.DispId);
                // Automation names are not case-sensitive, so the declared, lower-case and
                // upper-case spellings must all lead to the same member.
                for (const QString &spelling : {m.Name, m.Name.toLower(), m.Name.toUpper()}) {
                    const TInterfaceDesc *found = nullptr;
                    // Compares addresses, not contents: the lookup has to return the very entry of
                    // the table. The owner must be the interface in the chain that declares the
                    // member, not the one the search began with.
                    EXPECT_EQ(lib.FindMember(d, spelling, &found), &m) << spelling.toStdString();
                    EXPECT_EQ(found, owner);
                }
                EXPECT_EQ(lib.FindMember(d, m.DispId), &m);
                // The handlers have to match the declared access. A read-only property has just
                // Get, a read-write one Get and Put, and a method just Call; a mismatch would
                // leave a member listed but not callable as declared.
                EXPECT_EQ(bool(m.Get), m.Access != TAccess::Method) << m.Name.toStdString();
                EXPECT_EQ(bool(m.Put), m.Access == TAccess::ReadWrite) << m.Name.toStdString();
                EXPECT_EQ(bool(m.Call), m.Access == TAccess::Method) << m.Name.toStdString();
                for (const TParamDesc &p : m.Params) {
                    // Types refer to interfaces by name, so a misspelt name would show up only
                    // when the type is resolved. Parameters are checked here and the member's own
                    // type below.
                    if (p.Type.Kind == TVarType::Interface) {
                        EXPECT_TRUE(lib.FindInterface(p.Type.InterfaceName)) << p.Type.InterfaceName.toStdString();
                    }
                }
                if (m.Type.Kind == TVarType::Interface) {
                    EXPECT_TRUE(lib.FindInterface(m.Type.InterfaceName)) << m.Type.InterfaceName.toStdString();
                }
            }
        }
    }
    // Guards against the loops passing because the tables are empty. Inherited members count once
    // per inheriting interface, so this is not the number of distinct members.
    EXPECT_GT(members, 150);
    // Pins two identifiers that clients may have stored, and asks for them in a different case
    // from the usual one.
    EXPECT_EQ(lib.FindMember(*lib.FindInterface(QStringLiteral("IPipe")), QStringLiteral("x"))->DispId, 1);
    EXPECT_EQ(lib.FindMember(*lib.FindInterface(QStringLiteral("ICoorSys")), QStringLiteral("XDIR"))->DispId, 201);
}

// Early-bound clients call by position in the function table, so the order is part of the
// contract. Inserting or moving a member shifts every entry after it.
TEST(TypeLibrary, FunctionTablesPutGettersBeforeSettersAndKeepTheTableOrder)
{
    // Three entries of IUnknown and four of IDispatch come first, then the ten properties, each
    // with its getter directly before its setter: 7 + 20 = 27 entries.
    EXPECT_EQ(TableNames(QStringLiteral("IPipe")),
              (QStringList{"QueryInterface", "AddRef", "Release", "GetTypeInfoCount", "GetTypeInfo", "GetIDsOfNames",
                           "Invoke", "Get_X", "Set_X", "Get_Y", "Set_Y", "Get_Z", "Set_Z", "Get_Orientation",
                           "Set_Orientation", "Get_Diameter", "Set_Diameter", "Get_Temperature", "Set_Temperature",
                           "Get_Insulation", "Set_Insulation", "Get_Movement", "Set_Movement", "Get_Load", "Set_Load",
                           "Get_IsHotLoad", "Set_IsHotLoad"}));
    // Skips 28 entries, the seven fixed ones included. Without a length mid() runs to the end, so
    // the check also proves that nothing follows Get_Preset and that these three properties have
    // no setters.
    EXPECT_EQ(TableNames(QStringLiteral("IPartWithWidthAndPreset")).mid(7 + 3 + 18),
              (QStringList{"Get_Width", "Get_DB_Width", "Get_Preset"}));

    // ISupport.PresetLoad: identifier 208, near the end of the table.
    const TTypeLibrary &lib = ZAPRA2020();
    const QList<TFunctionEntry> support = lib.FunctionTable(*lib.FindInterface(QStringLiteral("ISupport")));
    // An assertion, not an expectation, because the lines below index up to 36, the last of 37
    // entries.
    ASSERT_EQ(support.size(), 7 + 30);
    EXPECT_EQ(support[33].Name, QStringLiteral("PresetLoad"));
    EXPECT_EQ(support[33].Member->DispId, 208);
    EXPECT_EQ(support[35].Member->DispId, 209); // DYN_BLOCKPOS
    EXPECT_EQ(support[36].Name, QStringLiteral("zDirection"));
    // Identifier 204 stands after 209: the position in the table does not follow the numbers, so
    // sorting by identifier would break the layout.
    EXPECT_EQ(support[36].Member->DispId, 204);
    EXPECT_EQ(support[36].Member->Type.CoClassName, QStringLiteral("Point"));

    const TMemberDesc *details = lib.FindMember(*lib.FindInterface(QStringLiteral("IApplication")),
                                                QStringLiteral("getsupportdetails"));
    ASSERT_EQ(details->Params.size(), 3);
    for (const TParamDesc &p : details->Params)
        EXPECT_TRUE(p.Optional);
    const TMemberDesc *lastError =
        lib.FindMember(*lib.FindInterface(QStringLiteral("IApplication")), QStringLiteral("GetLastError"));
    // In and out at once: the caller passes a variable that the call can read and write back.
    EXPECT_TRUE(lastError->Params[0].In && lastError->Params[0].Out);
}

// The tests above only read the table. This one creates an object and calls it, so it needs the
// automation fixture.
class TypeLibraryDispatch : public zapra::test::AutomationTest
{
};

TEST_F(TypeLibraryDispatch, DebugMembersByNameAndByIdentifierAgree)
{
    const TUnknownRef debug = CreateComObject(CLASS_Debug);
    const TTypeLibrary &lib = ZAPRA2020();
    const TInterfaceDesc &iface = *lib.FindInterface(QStringLiteral("IDebug"));
    // Paired by position with the members of IDebug, so the order and types must follow the table,
    // and a further member needs a further value. The path comes from TempPath, so that no real
    // log is touched.
    const QVariantList values{TempPath(QStringLiteral("d.log")), 30, true};
    int i = 0;
    for (const TMemberDesc &m : iface.Members) {
        // Writes by upper-case name, then reads by lower-case name and by number. All three routes
        // must reach the same property. A failed write stops the test, since the reads would then
        // prove nothing.
        ASSERT_TRUE(DispPut(debug.get(), m.Name.toUpper(), values[i]).Ok()) << m.Name.toStdString();
        const TDispResult byName = DispGet(debug.get(), m.Name.toLower());
        const TDispResult byId = DispatchInvoke(debug.get(), m.DispId, DispatchPropertyGet);
        ASSERT_TRUE(byName.Ok() && byId.Ok());
        EXPECT_EQ(byName.Value, values[i]) << m.Name.toStdString();
        EXPECT_EQ(byId.Value, byName.Value) << m.Name.toStdString();
        ++i;
    }
    // The object has to report its own coclass and answer for the interface it implements. The
    // refusal of IPoint shows that QueryInterface does not simply accept everything.
    const ComPtr<IProvideClassInfo> info = QueryInterface<IProvideClassInfo>(debug);
    EXPECT_EQ(info->GetClassInfo()->Clsid, CLASS_Debug);
    EXPECT_TRUE(QueryInterface<IDebug>(debug));
    EXPECT_FALSE(QueryInterface<IPoint>(debug));
}
