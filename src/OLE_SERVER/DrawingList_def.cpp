/*
 * Looks up entries of a drawing list and builds new ones, which are filled completely before they
 * join the list.
 */
#include "OLE_SERVER/DrawingList_def.h"

#include "OLE_SERVER/DrawingListItem_def.h"
#include "OLE_SERVER/OleErrors.h"

namespace zapra::ole {

ComPtr<IDrawingListItem> TDrawingList::Get_Items(std::int32_t Index)
{
    // With 3 items, 0 to 2 pass while -1 and 3 throw; an empty list rejects every index.
    if (Index < 0 || Index >= fList.size())
        throw EArgumentOutOfRange();
    return fList[Index];
}

void TDrawingList::AddItem(const QString &HangerMark, const QString &ZapraDrwNoStr, std::uint64_t ZapraDrwNoInt)
{
    const ComPtr<TDrawingListItem> item = com::CreateDirect<TDrawingListItem>();
    item->SetZapraDrwNoInt(ZapraDrwNoInt);
    item->SetZapraDrwNoStr(ZapraDrwNoStr);
    item->SetHangerMark(HangerMark);
    Add(ComPtr<IDrawingListItem>(item.get()));
}

} // namespace zapra::ole
