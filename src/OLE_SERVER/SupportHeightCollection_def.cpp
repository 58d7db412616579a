/*
 * Creates, bounds-checks and tears down the height list. Initialize empties the list and takes one
 * count on the log object, and the destructor gives that count back.
 */
#include "OLE_SERVER/SupportHeightCollection_def.h"

#include "OLE_SERVER/OleErrors.h"

namespace zapra::ole {

TSupportHeightCollection::TSupportHeightCollection()
    : TAutoObject(ZapraClassInfo(QStringLiteral("SupportHeightCollection")))
{
}

TSupportHeightCollection::~TSupportHeightCollection()
{
    fCollection.clear();
    // LogObj stays null until Initialize has run, so an object destroyed before that leaves the
    // counter alone.
    if (LogObj)
        LogObj->dec_Counter(QStringLiteral("TSupportHeightCollection.Destroy"));
}

void TSupportHeightCollection::Initialize()
{
    TAutoObject::Initialize();
    if (!LogObj)
        LogObj = std::make_unique<TLogObj>(QStringLiteral("SupportHeightCollection counter"));
    LogObj->inc_Counter(QStringLiteral("TSupportHeightCollection.Initialize"));
    fCollection.clear();
}

double TSupportHeightCollection::Get_Item(std::int32_t Index)
{
    // Indexes are zero-based: with three heights, 0 to 2 pass, while -1 and 3 throw.
    if (Index < 0 || Index >= fCollection.size())
        throw EListError(Index);
    return fCollection[Index];
}

void TSupportHeightCollection::Delete(std::int32_t Index)
{
    if (Index < 0 || Index >= fCollection.size())
        throw EListError(Index);
    // Later heights move down by one, so a caller deleting several should go from the highest
    // index to the lowest.
    fCollection.removeAt(Index);
}

} // namespace zapra::ole
