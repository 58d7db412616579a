#pragma once

// The stored supports of a project as getDrawingList hands them out, in the
// order they were added. Keeps no log object.

#include "OLE_SERVER/InternalInterface_defs.h"

#include <QList>

namespace zapra::ole {

class TDrawingList : public com::TAutoObject, public virtual IInternalDrawingList
{
public:
    TDrawingList() : TAutoObject(ZapraClassInfo(QStringLiteral("DrawingList"))) {}

    /// "Argument außerhalb des Bereichs" outside 0..Count-1.
    ComPtr<IDrawingListItem> Get_Items(std::int32_t Index) override;
    std::int32_t Get_Count() override { return static_cast<std::int32_t>(fList.size()); }

    void Add(const ComPtr<IDrawingListItem> &Item) override { fList.append(Item); }
    /// A new item made directly, its values set in the order key, text, mark.
    void AddItem(const QString &HangerMark, const QString &ZapraDrwNoStr, std::uint64_t ZapraDrwNoInt) override;
    void Clear() override { fList.clear(); }
    void Reserved() override {}

protected:
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IDrawingList::IID || iid == IInternalDrawingList::IID;
    }

private:
    QList<ComPtr<IDrawingListItem>> fList;
};

} // namespace zapra::ole
