/*
 * Connects the names of coclasses with functions that construct the matching C++ objects, and
 * registers a factory for each pair. RegisterClassFactories walks the table once, looks up each
 * name in the ZAPRA2020 library description and hands the server a factory made of that
 * description and the constructing function. No object of the table's classes is made here; that
 * happens when a factory calls its function.
 */
#include "OLE_SERVER/ClassFactories.h"

#include "OLE_SERVER/BuildingConnectionPoint_def.h"
#include "OLE_SERVER/ConnectionPointCollection_def.h"
#include "OLE_SERVER/CoorSys_def.h"
#include "OLE_SERVER/Debug_def.h"
#include "OLE_SERVER/DegreeOfFreedom_def.h"
#include "OLE_SERVER/DrawingListItem_def.h"
#include "OLE_SERVER/DrawingList_def.h"
#include "OLE_SERVER/PartCollection_def.h"
#include "OLE_SERVER/PartWithActTrvl_def.h"
#include "OLE_SERVER/PartWithBottomLug_def.h"
#include "OLE_SERVER/PartWithLengthAndBottomLug_def.h"
#include "OLE_SERVER/PartWithLength_def.h"
#include "OLE_SERVER/PartWithPresetAndActTrvl_def.h"
#include "OLE_SERVER/PartWithPreset_def.h"
#include "OLE_SERVER/PartWithWidthAndPreset_def.h"
#include "OLE_SERVER/PartWithWidth_def.h"
#include "OLE_SERVER/SupportInputData_def.h"
#include "OLE_SERVER/application_def.h"
#include "OLE_SERVER/part_def.h"
#include "OLE_SERVER/support_def.h"
#include "OLE_SERVER/pipe_def.h"
#include "OLE_SERVER/point_def.h"
#include "OLE_SERVER/SupportHeightCollection_def.h"
#include "OLE_SERVER/LogObj_def.h"
#include "platform/com/ClassFactory.h"

#include <functional>
#include <memory>

namespace zapra::ole {

namespace {

// Construct returns a new object through a plain pointer, so whoever calls it takes charge of the
// object.
struct TClassBinding
{
    const char *CoClass;
    std::function<com::TAutoObject *()> Construct;
};

/// Coclass -> class, for every class the server implements so far.
const QList<TClassBinding> &ClassBindings()
{
    // Built on the first call and kept for the life of the process. To offer another class, add
    // its header above and a line here; the name has to be that of its coclass in ZAPRA2020.
    static const QList<TClassBinding> bindings{
        {"Point", [] { return new TPoint; }},
        {"Part", [] { return new TPart; }},
        {"PartWithPreset", [] { return new TPartWithPreset; }},
        {"PartWithActTrvl", [] { return new TPartWithActTrvl; }},
        {"PartWithWidth", [] { return new TPartWithWidth; }},
        {"PartWithLength", [] { return new TPartWithLength; }},
        {"PartWithPresetAndActTrvl", [] { return new TPartWithPresetAndActTrvl; }},
        {"PartWithWidthAndPreset", [] { return new TPartWithWidthAndPreset; }},
        {"PartWithBottomLug", [] { return new TPartWithBottomLug; }},
        {"PartWithLengthAndBottomLug", [] { return new TPartWithLengthAndBottomLug; }},
        {"PartCollection", [] { return new TPartCollection; }},
        {"CoorSys", [] { return new TCoorSys; }},
        {"ConnectionPoint", [] { return new TConnectionPoint; }},
        {"ConnectionPointCollection", [] { return new TConnectionPointCollection; }},
        {"Pipe", [] { return new TPipe; }},
        {"SupportHeightCollection", [] { return new TSupportHeightCollection; }},
        {"SupportInputData", [] { return new TSupportInputData; }},
        {"Support", [] { return new TSupport; }},
        {"DrawingListItem", [] { return new TDrawingListItem; }},
        {"DrawingList", [] { return new TDrawingList; }},
        {"DegreeOfFreedom", [] { return new TDegreeOfFreedom; }},
        {"BuildingConnectionPoint", [] { return new TBuildingConnectionPoint; }},
        {"Debug", [] { return new TDebug; }},
        {"Application", [] { return new TApplication; }},
    };
    return bindings;
}

} // namespace

void RegisterClassFactories()
{
    // Called for its effect alone, ahead of the factories, so that logging is set up before any of
    // them can make an object.
    LogWriter();
    for (const TClassBinding &b : ClassBindings()) {
        // The result is dereferenced below without a test for null, so each name in the table has
        // to be one that FindCoClass knows.
        const com::TCoClassDesc *coClass = ZAPRA2020().FindCoClass(QString::fromLatin1(b.CoClass));
        com::TComServer::Instance().RegisterFactory(std::make_shared<com::TComClassFactory>(*coClass, b.Construct));
    }
}

} // namespace zapra::ole
