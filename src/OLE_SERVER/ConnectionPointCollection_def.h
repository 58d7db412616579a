/*
 * Keeps references to connection points in a list that the automation interface reads and changes
 * by index. Add and AddWithOri take plain numbers, while AddPoint stores the caller's own
 * reference, so a later change to that point is seen through the collection too.
 */
#pragma once

// A list of connection points in insertion order. Entries are the objects
// themselves (shared, never copied); an empty reference is a valid entry.

#include "OLE_SERVER/LogObj_def.h"
#include "OLE_SERVER/ZAPRA2020_TLB.h"

#include <QList>

#include <memory>

namespace zapra::ole {

class TConnectionPointCollection : public com::TAutoObject, public virtual IConnectionPointCollection
{
public:
    TConnectionPointCollection();
    ~TConnectionPointCollection() override;
    void Initialize() override;

    // QList counts in qsizetype and the interface in 32 bits, hence the cast.
    std::int32_t Get_ItemCount() override { return static_cast<std::int32_t>(fCollection.size()); }
    ComPtr<IConnectionPoint> Get_Item(std::int32_t Index) override;
    void Add(double X, double Y, double Z) override;
    void Delete(std::int32_t Index) override;
    void Clear() override { fCollection.clear(); }
    void AddWithOri(double X, double Y, double Z, double xDirX, double xDirY, double xDirZ, double yDirX, double yDirY,
                    double yDirZ, double zDirX, double zDirY, double zDirZ) override;
    // No test for duplicates: the same point added twice takes two places.
    void AddPoint(const ComPtr<IConnectionPoint> &NewPoint) override { fCollection.append(NewPoint); }

protected:
    bool DeclaresInterface(const QUuid &iid) const override { return iid == IConnectionPointCollection::IID; }

private:
    void CheckIndex(std::int32_t Index) const;

    // The entries have the general unknown type, so Get_Item has to convert them to
    // IConnectionPoint.
    QList<com::TUnknownRef> fCollection;
    std::unique_ptr<TLogObj> LogObj;
};

} // namespace zapra::ole
