#pragma once

// One stored support of a drawing list: its key, drawing number text and
// hanger mark. Keeps no log object.

#include "OLE_SERVER/InternalInterface_defs.h"

namespace zapra::ole {

class TDrawingListItem : public com::TAutoObject, public virtual IInternalDrawingListItem
{
public:
    TDrawingListItem() : TAutoObject(ZapraClassInfo(QStringLiteral("DrawingListItem"))) {}

    std::uint64_t Get_ZapraDrwNoInt() override { return fZapraDrwNoInt; }
    QString Get_ZapraDrwNoStr() override { return fZapraDrwNoStr; }
    QString Get_HangerMark() override { return fHangerMark; }
    void SetZapraDrwNoInt(std::uint64_t Value) override { fZapraDrwNoInt = Value; }
    void SetZapraDrwNoStr(const QString &Value) override { fZapraDrwNoStr = Value; }
    void SetHangerMark(const QString &Value) override { fHangerMark = Value; }

protected:
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IDrawingListItem::IID || iid == IInternalDrawingListItem::IID;
    }

private:
    QString fHangerMark;
    std::uint64_t fZapraDrwNoInt = 0;
    QString fZapraDrwNoStr;
};

} // namespace zapra::ole
