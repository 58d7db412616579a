/*
 * Answers questions about a type library held as two plain vectors: lookups by name or identifier,
 * inheritance chains, function tables and members. Bases are linked by name, so Chain resolves
 * them at each call, and the table and member searches are built on it. Results are pointers into
 * the vectors; adding an interface or coclass may move the elements, so the library must be filled
 * before pointers are kept.
 */
#include "platform/com/TypeInfo.h"

#include <stdexcept>

namespace zapra::com {

const TInterfaceDesc *TTypeLibrary::FindInterface(const QString &name) const
{
    for (const TInterfaceDesc &d : fInterfaces)
        if (d.Name == name)
            return &d;
    return nullptr;
}

const TInterfaceDesc *TTypeLibrary::FindInterface(const QUuid &iid) const
{
    for (const TInterfaceDesc &d : fInterfaces)
        if (d.Iid == iid)
            return &d;
    return nullptr;
}

const TCoClassDesc *TTypeLibrary::FindCoClass(const QString &name) const
{
    for (const TCoClassDesc &d : fCoClasses)
        if (d.Name == name)
            return &d;
    return nullptr;
}

const TCoClassDesc *TTypeLibrary::FindCoClass(const QUuid &clsid) const
{
    for (const TCoClassDesc &d : fCoClasses)
        if (d.Clsid == clsid)
            return &d;
    return nullptr;
}

QList<const TInterfaceDesc *> TTypeLibrary::Chain(const TInterfaceDesc &iface) const
{
    QList<const TInterfaceDesc *> chain;
    // The walk ends at the first base name the library does not describe, normally "IDispatch". A
    // misspelt base name therefore ends the chain early without an error.
    for (const TInterfaceDesc *d = &iface; d; d = FindInterface(d->BaseName)) {
        // Bases that name each other would otherwise be followed for ever.
        if (chain.contains(d) || chain.size() > 64)
            throw std::logic_error("interface chain loops");
        chain.append(d);
    }
    return chain;
}

QList<TFunctionEntry> TTypeLibrary::FunctionTable(const TInterfaceDesc &iface) const
{
    QList<TFunctionEntry> table;
    for (const char *name : {"QueryInterface", "AddRef", "Release", "GetTypeInfoCount", "GetTypeInfo",
                             "GetIDsOfNames", "Invoke"})
        table.append({TFunctionEntry::DispatchEntry, QString::fromLatin1(name), nullptr, nullptr});
    const QList<const TInterfaceDesc *> chain = Chain(iface);
    // Walks from the root down, so a base's entries keep their positions in every interface
    // derived from it. A root with a read-write property and then a method gets getter 7, setter 8
    // and method 9, after the dispatch entries 0 to 6.
    for (auto it = chain.crbegin(); it != chain.crend(); ++it) {
        for (const TMemberDesc &m : (*it)->Members) {
            if (m.Access == TAccess::Method) {
                table.append({TFunctionEntry::Method, m.Name, *it, &m});
            } else {
                table.append({TFunctionEntry::Getter, m.Name, *it, &m});
                if (m.Access == TAccess::ReadWrite)
                    table.append({TFunctionEntry::Setter, m.Name, *it, &m});
            }
        }
    }
    return table;
}

const TMemberDesc *TTypeLibrary::FindMember(const TInterfaceDesc &iface, const QString &name,
                                            const TInterfaceDesc **owner) const
{
    // The chain starts at the interface itself, so its own member hides a base's member of the
    // same name. `owner` is written only on a match.
    for (const TInterfaceDesc *d : Chain(iface))
        for (const TMemberDesc &m : d->Members)
            if (m.Name.compare(name, Qt::CaseInsensitive) == 0) {
                if (owner)
                    *owner = d;
                return &m;
            }
    return nullptr;
}

const TMemberDesc *TTypeLibrary::FindMember(const TInterfaceDesc &iface, std::int32_t dispId,
                                            const TInterfaceDesc **owner) const
{
    // Same order as the search by name: the most derived interface wins when an identifier occurs
    // twice.
    for (const TInterfaceDesc *d : Chain(iface))
        for (const TMemberDesc &m : d->Members)
            if (m.DispId == dispId) {
                if (owner)
                    *owner = d;
                return &m;
            }
    return nullptr;
}

TClassInfo ClassInfoOf(const TTypeLibrary &library, const QString &coClassName)
{
    TClassInfo info;
    // The description only borrows from the library, which must outlive it and the objects that
    // use it.
    info.Library = &library;
    info.CoClass = library.FindCoClass(coClassName);
    if (!info.CoClass)
        throw std::logic_error("coclass missing from the type library: " + coClassName.toStdString());
    info.DefaultInterface = library.FindInterface(info.CoClass->DefaultInterface);
    if (!info.DefaultInterface)
        throw std::logic_error("default interface missing from the type library: " +
                               info.CoClass->DefaultInterface.toStdString());
    return info;
}

} // namespace zapra::com
