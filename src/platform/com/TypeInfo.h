#pragma once

// Description of a type library: interfaces with their members (names,
// access, dispatch identifiers, types, parameters), coclasses, versions,
// flags and documentation strings. Each member row also carries the calls
// that serve it, so one table drives dispatch (and, later, what the bus
// publishes).

#include "platform/com/Unknown.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace zapra::com {

enum class TVarType {
    None,      ///< no value (methods without result)
    Integer,   ///< 32-bit signed
    Int64,
    UInt64,
    Double,
    Boolean,   ///< the automation Boolean (0 / -1), carried as bool
    String,
    Variant,   ///< any value, passed as it is
    Interface, ///< reference to the interface named in TTypeDesc::InterfaceName
};

struct TTypeDesc
{
    TVarType Kind = TVarType::None;
    /// For Interface: the interface expected (a coclass type names its
    /// default interface here and the coclass in CoClassName).
    QString InterfaceName;
    QString CoClassName;
};

enum class TAccess { ReadOnly, ReadWrite, Method };

struct TParamDesc
{
    QString Name;
    TTypeDesc Type;
    bool In = true;
    bool Out = false;
    bool Optional = false;
    QVariant DefaultValue; ///< used when an optional argument is left off
};

/// Serves one function-table entry of a member: `self` is the object (its
/// IUnknown), `args` the arguments already converted to the declared types.
/// Output parameters are written back into `args`.
using TInvoker = std::function<QVariant(IUnknown *self, QVariantList &args)>;

struct TMemberDesc
{
    QString Name;
    TAccess Access = TAccess::Method;
    std::int32_t DispId = 0;
    TTypeDesc Type;              ///< property type, or method result (None: no result)
    QList<TParamDesc> Params;    ///< method parameters, or the index of an indexed property
    bool Hidden = false;
    TInvoker Get;                ///< properties
    TInvoker Put;                ///< read-write properties; the value is the last argument
    TInvoker Call;               ///< methods
};

struct TInterfaceDesc
{
    QString Name;
    QUuid Iid;
    QString BaseName; ///< "IDispatch" at the root of a chain
    int MajorVersion = 1;
    int MinorVersion = 0;
    bool Hidden = false;
    bool Dual = true;
    bool OleAutomation = true;
    QString DocString;
    std::vector<TMemberDesc> Members;
};

struct TCoClassDesc
{
    QString Name;
    QUuid Clsid;
    QString DefaultInterface;
    int MajorVersion = 1;
    int MinorVersion = 0;
    bool Hidden = false;
    bool CanCreate = true;
    QString DocString;
};

/// One entry of an interface's function table.
struct TFunctionEntry
{
    enum Kind { DispatchEntry, Getter, Setter, Method };
    Kind EntryKind = DispatchEntry;
    QString Name;                          ///< member name, or the IUnknown/IDispatch entry's
    const TInterfaceDesc *Owner = nullptr; ///< null for the seven IDispatch entries
    const TMemberDesc *Member = nullptr;
};

class TTypeLibrary
{
public:
    QString Name;
    QUuid LibId;
    int MajorVersion = 1;
    int MinorVersion = 0;
    std::uint32_t Lcid = 0;
    QString HelpString;
    QStringList ImportedLibraries;

    void AddInterface(TInterfaceDesc desc) { fInterfaces.push_back(std::move(desc)); }
    void AddCoClass(TCoClassDesc desc) { fCoClasses.push_back(std::move(desc)); }

    const std::vector<TInterfaceDesc> &Interfaces() const { return fInterfaces; }
    const std::vector<TCoClassDesc> &CoClasses() const { return fCoClasses; }

    const TInterfaceDesc *FindInterface(const QString &name) const;
    const TInterfaceDesc *FindInterface(const QUuid &iid) const;
    const TCoClassDesc *FindCoClass(const QString &name) const;
    const TCoClassDesc *FindCoClass(const QUuid &clsid) const;

    /// The interface and its bases up to (not including) IDispatch, the
    /// interface itself first.
    QList<const TInterfaceDesc *> Chain(const TInterfaceDesc &iface) const;
    /// The seven IUnknown/IDispatch entries, then the members of the chain
    /// from the root down, a read-write property as getter then setter.
    QList<TFunctionEntry> FunctionTable(const TInterfaceDesc &iface) const;

    /// A member of the interface or its bases by name, without regard to
    /// case; the interface that declares it in `owner`.
    const TMemberDesc *FindMember(const TInterfaceDesc &iface, const QString &name,
                                  const TInterfaceDesc **owner = nullptr) const;
    const TMemberDesc *FindMember(const TInterfaceDesc &iface, std::int32_t dispId,
                                  const TInterfaceDesc **owner = nullptr) const;

private:
    std::vector<TInterfaceDesc> fInterfaces;
    std::vector<TCoClassDesc> fCoClasses;
};

/// The class description an object serves its dispatch from.
struct TClassInfo
{
    const TTypeLibrary *Library = nullptr;
    const TCoClassDesc *CoClass = nullptr;
    const TInterfaceDesc *DefaultInterface = nullptr;
};

/// Looks a coclass up (and its default interface); throws std::logic_error
/// when the library lacks either, which is a programming error.
TClassInfo ClassInfoOf(const TTypeLibrary &library, const QString &coClassName);

} // namespace zapra::com
