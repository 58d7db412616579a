#pragma once

// The part objects of one support result in the order they were added.
// Clients read Item and ItemCount; the server fills the list, chiefly with
// addPart2PartList (one positioned part record and its computed values).

#include "OLE_SERVER/InternalInterface_defs.h"
#include "OLE_SERVER/LogObj_def.h"

#include <QList>

#include <memory>

namespace zapra::ole {

class TPartCollection : public com::TAutoObject, public virtual IInternalPartCollection
{
public:
    TPartCollection();
    ~TPartCollection() override;
    void Initialize() override;

    ComPtr<IPart> Get_Item(std::int32_t Index) override;
    std::int32_t Get_ItemCount() override { return static_cast<std::int32_t>(fCollection.size()); }

    void Clear() override { fCollection.clear(); }
    std::int32_t Add(const ComPtr<IInternalPart> &Part) override;
    void addPart2PartList(const T_BTLE_rec &Rec, double xPos, double yPos, double zPos, double xDirX, double xDirY,
                          double xDirZ, double yDirX, double yDirY, double yDirZ, double zDirX, double zDirY,
                          double zDirZ, double E_Dim, double Length, double Width, double DB_Width, double Preset,
                          double ActTrvl) override;
    void Delete(std::int32_t Index) override;

protected:
    bool DeclaresInterface(const QUuid &iid) const override
    {
        return iid == IPartCollection::IID || iid == IInternalPartCollection::IID;
    }

private:
    void CheckIndex(std::int32_t Index) const;

    QList<ComPtr<IInternalPart>> fCollection;
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
