#pragma once

// Class factories by coclass name and identifier, creation "through the
// component runtime", and the count of live objects (objects made by a
// factory) with a notice when it falls to zero, on which a server can end.

#include "platform/com/AutoObject.h"

#include <functional>
#include <memory>

namespace zapra::com {

class TComClassFactory
{
public:
    using TConstructor = std::function<TAutoObject *()>;

    TComClassFactory(const TCoClassDesc &coClass, TConstructor constructor);

    const TCoClassDesc &CoClass() const { return fCoClass; }
    /// Constructs the object, runs its Initialize hook and counts it among
    /// the live objects. Failures propagate (an Initialize that throws
    /// leaves nothing counted).
    TUnknownRef CreateInstance() const;

private:
    TCoClassDesc fCoClass;
    TConstructor fConstructor;
};

/// The factories of this process (a function-local static).
class TComServer
{
public:
    static TComServer &Instance();

    /// Registers a factory, replacing one of the same class identifier.
    void RegisterFactory(std::shared_ptr<TComClassFactory> factory);
    /// Takes a factory away (tests, unregistration); returns it.
    std::shared_ptr<TComClassFactory> UnregisterFactory(const QUuid &clsid);
    std::shared_ptr<TComClassFactory> FindFactory(const QUuid &clsid) const;
    std::shared_ptr<TComClassFactory> FindFactory(const QString &coClassName) const;
    QList<std::shared_ptr<TComClassFactory>> Factories() const { return fFactories; }

    int LiveObjectCount() const { return fLiveObjects; }
    /// Called each time the count of live objects falls to zero.
    void SetLastObjectReleasedHandler(std::function<void()> handler) { fLastReleased = std::move(handler); }

private:
    friend class TAutoObject;
    friend class TComClassFactory;
    void ObjectCreated() { ++fLiveObjects; }
    void ObjectDestroyed();

    QList<std::shared_ptr<TComClassFactory>> fFactories;
    int fLiveObjects = 0;
    std::function<void()> fLastReleased;
};

/// Creates a coclass by its identifier through its registered factory (a
/// counted object). Throws EOleError REGDB_E_CLASSNOTREG ("Class not
/// registered") when no factory serves it.
TUnknownRef CreateComObject(const QUuid &clsid);

/// As above, asking the new object for interface T (EOleError E_NOINTERFACE
/// when it does not answer it).
template <class T>
ComPtr<T> CreateComObject(const QUuid &clsid)
{
    TUnknownRef object = CreateComObject(clsid);
    ComPtr<T> result = QueryInterface<T>(object);
    if (!result)
        throw EOleError(E_NOINTERFACE, QStringLiteral("Interface not supported"));
    return result;
}

} // namespace zapra::com
