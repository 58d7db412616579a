#include "OLE_SERVER/ClassFactories.h"

#include "OLE_SERVER/BuildingConnectionPoint_def.h"
#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/CoorSys_def.h"
#include "OLE_SERVER/Debug_def.h"
#include "OLE_SERVER/DegreeOfFreedom_def.h"
#include "OLE_SERVER/pipe_def.h"
#include "OLE_SERVER/point_def.h"
#include "OLE_SERVER/SupportHeightCollection_def.h"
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
        {"Point", [] { return new TPoint; }},
        {"CoorSys", [] { return new TCoorSys; }},
        {"ConnectionPoint", [] { return new TConnectionPoint; }},
        {"ConnectionPointCollection", [] { return new TConnectionPointCollection; }},
        {"Pipe", [] { return new TPipe; }},
        {"SupportHeightCollection", [] { return new TSupportHeightCollection; }},
        {"DegreeOfFreedom", [] { return new TDegreeOfFreedom; }},
        {"BuildingConnectionPoint", [] { return new TBuildingConnectionPoint; }},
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
