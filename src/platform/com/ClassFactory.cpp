/*
 * Keeps a process-wide list of class factories and makes objects through them. A creation request
 * looks up a factory by identifier, which constructs, initializes and then counts the object.
 * Factories must be registered before the first request for their class.
 */
#include "platform/com/ClassFactory.h"

namespace zapra::com {

TComClassFactory::TComClassFactory(const TCoClassDesc &coClass, TConstructor constructor)
    : fCoClass(coClass), fConstructor(std::move(constructor))
{
}

TUnknownRef TComClassFactory::CreateInstance() const
{
    TAutoObject *object = fConstructor();
    if (!object)
        throw EOleError(E_OUTOFMEMORY, QStringLiteral("Cannot create an object of class %1").arg(fCoClass.Name));
    // Taken before Initialize, so that if the hook throws, unwinding destroys this reference;
    // counting comes last for the same reason.
    TUnknownRef ref(static_cast<IDispatch *>(object));
    object->Initialize();
    object->MarkCounted();
    return ref;
}

TComServer &TComServer::Instance()
{
    static TComServer server;
    return server;
}

void TComServer::RegisterFactory(std::shared_ptr<TComClassFactory> factory)
{
    // Keeps identifiers unique; a replacement goes to the end of the list. The factory must not be
    // null.
    UnregisterFactory(factory->CoClass().Clsid);
    fFactories.append(std::move(factory));
}

std::shared_ptr<TComClassFactory> TComServer::UnregisterFactory(const QUuid &clsid)
{
    for (qsizetype i = 0; i < fFactories.size(); ++i)
        if (fFactories[i]->CoClass().Clsid == clsid)
            return fFactories.takeAt(i);
    return {};
}

std::shared_ptr<TComClassFactory> TComServer::FindFactory(const QUuid &clsid) const
{
    for (const auto &f : fFactories)
        if (f->CoClass().Clsid == clsid)
            return f;
    return {};
}

std::shared_ptr<TComClassFactory> TComServer::FindFactory(const QString &coClassName) const
{
    // Names are not kept unique: the earliest in the list wins.
    for (const auto &f : fFactories)
        if (f->CoClass().Name.compare(coClassName, Qt::CaseInsensitive) == 0)
            return f;
    return {};
}

void TComServer::ObjectDestroyed()
{
    // Going from 2 to 1 is silent; 1 to 0 runs the handler inside this call.
    if (--fLiveObjects == 0 && fLastReleased)
        fLastReleased();
}

TUnknownRef CreateComObject(const QUuid &clsid)
{
    const auto factory = TComServer::Instance().FindFactory(clsid);
    if (!factory)
        throw EOleError(REGDB_E_CLASSNOTREG, QStringLiteral("Class not registered"));
    return factory->CreateInstance();
}

} // namespace zapra::com
