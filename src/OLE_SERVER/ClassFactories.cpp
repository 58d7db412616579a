#include "OLE_SERVER/ClassFactories.h"

#include "OLE_SERVER/Debug_def.h"
#include "OLE_SERVER/LogObj_def.h"
#include "platform/com/ClassFactory.h"

#include <functional>
#include <memory>

namespace zapra::ole {

namespace {

struct TClassBinding
{
    const char *CoClass;
    std::function<com::TAutoObject *()> Construct;
};

/// Coclass -> class, for every class the server implements so far.
const QList<TClassBinding> &ClassBindings()
{
    static const QList<TClassBinding> bindings{
        {"Debug", [] { return new TDebug; }},
    };
    return bindings;
}

} // namespace

void RegisterClassFactories()
{
    LogWriter();
    for (const TClassBinding &b : ClassBindings()) {
        const com::TCoClassDesc *coClass = ZAPRA2020().FindCoClass(QString::fromLatin1(b.CoClass));
        com::TComServer::Instance().RegisterFactory(std::make_shared<com::TComClassFactory>(*coClass, b.Construct));
    }
}

} // namespace zapra::ole
