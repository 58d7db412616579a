/*
 * Keeps an ordered list of connection points, addressed by an index from 0, and counts its own
 * instances in a log object. New points are made through COM rather than directly, so the
 * ConnectionPoint factory has to be registered before the first Add. AddWithOri builds on Add and
 * then replaces the identity orientation.
 */
#include "OLE_SERVER/ConnectionPointCollection_def.h"

#include "OLE_SERVER/CoorSys_def.h"
#include "OLE_SERVER/OleErrors.h"
#include "OLE_SERVER/point_def.h"
#include "platform/com/ClassFactory.h"

namespace zapra::ole {

TConnectionPointCollection::TConnectionPointCollection()
    : TAutoObject(ZapraClassInfo(QStringLiteral("ConnectionPointCollection")))
{
}

// Without a log object Initialize never got as far as counting this instance, so there is nothing
// to log or count down; the list is then released by its own destructor.
TConnectionPointCollection::~TConnectionPointCollection()
{
    if (!LogObj)
        return;
    LogObj->Log100(QStringLiteral("TConnectionPointCollection.Destroy"));
    LogObj->Log100(QStringLiteral("TConnectionPointCollection.Destroy: Call fCollection.Clear"));
    fCollection.clear();
    LogObj->Log100(QStringLiteral("TConnectionPointCollection.Destroy: Call FreeAndNil(fCollection)"));
    LogObj->dec_Counter(QStringLiteral("TConnectionPointCollection.Destroy"));
}

void TConnectionPointCollection::Initialize()
{
    TAutoObject::Initialize();
    // Made by the first instance only; later ones raise the same counter, which the destructor
    // lowers.
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("ConnectionPointCollection counter"));
    LogObj->inc_Counter(QStringLiteral("TConnectionPointCollection.Initialize"));
    fCollection.clear();
}

// With three points, 0 to 2 pass, while -1 and 3 throw; in an empty list each index throws.
void TConnectionPointCollection::CheckIndex(std::int32_t Index) const
{
    if (Index < 0 || Index >= fCollection.size())
        throw EListError(Index);
}

ComPtr<IConnectionPoint> TConnectionPointCollection::Get_Item(std::int32_t Index)
{
    CheckIndex(Index);
    return com::QueryInterface<IConnectionPoint>(fCollection[Index]);
}

void TConnectionPointCollection::Add(double X, double Y, double Z)
{
    const ComPtr<IConnectionPoint> point = com::CreateComObject<IConnectionPoint>(CLASS_ConnectionPoint);
    SetPoint(*point, X, Y, Z);
    // The three axes of the identity: x (1, 0, 0), y (0, 1, 0), z (0, 0, 1).
    SetAxes(*point->Get_Orientation(), 1, 0, 0, 0, 1, 0, 0, 0, 1);
    // Appended last, so an exception in the steps above leaves the list as it was.
    fCollection.append(point);
}

void TConnectionPointCollection::Delete(std::int32_t Index)
{
    CheckIndex(Index);
    fCollection.removeAt(Index);
}

void TConnectionPointCollection::AddWithOri(double X, double Y, double Z, double xDirX, double xDirY, double xDirZ,
                                            double yDirX, double yDirY, double yDirZ, double zDirX, double zDirY,
                                            double zDirZ)
{
    // A direction that is no number is refused, not taken for the identity.
    const char *const names[] = {"xDirX", "xDirY", "xDirZ", "yDirX", "yDirY", "yDirZ", "zDirX", "zDirY", "zDirZ"};
    // All twelve numbers are checked before Add, so a refused call adds no point.
    const double values[] = {xDirX, xDirY, xDirZ, yDirX, yDirY, yDirZ, zDirX, zDirY, zDirZ};
    for (int i = 0; i < 9; ++i)
        FiniteValue(values[i], names[i]);
    FiniteValue(X, "X");
    FiniteValue(Y, "Y");
    FiniteValue(Z, "Z");
    Add(X, Y, Z);
    // Add appends at the end, so the new point has the last index.
    const ComPtr<IConnectionPoint> added = Get_Item(Get_ItemCount() - 1);
    const ComPtr<ICoorSys> orientation = added->Get_Orientation();
    try {
        SetAxes(*orientation, xDirX, xDirY, xDirZ, yDirX, yDirY, yDirZ, zDirX, zDirY, zDirZ);
    } catch (const std::exception &) {
        // Not reported: the point keeps the identity orientation.
        SetAxes(*orientation, 1, 0, 0, 0, 1, 0, 0, 0, 1);
    }
}

} // namespace zapra::ole
